#!/usr/bin/env bash
# Times the sharing outputs of `tembrix-cli stamp` on a warm 10-minute PAL DV AVI of three
# recordings (testsrc and a sine, made once with ffmpeg), each command pinned to the
# same two cores, rounds interleaved:
#   - `stamp --mp4` against the ffmpeg command line a user would write for the same MP4
#     (bwdif, libx264 at the same CRF and preset, AAC at the same rate, mov_text from
#     stamp's own SRT, chapters from `recordings --format ffmetadata`, the creation time,
#     faststart). ffmpeg is timed alone: its SRT and chapter file are made beforehand.
#   - `stamp --split` (Matroska copies, one per recording) against `cp` of the input.
# Prints medians and ratios.
#   bench/share.sh [TEMBRIX_CLI]   (default: build/cli/tembrix-cli, a Release build)
#   BENCH_DIR  where the files are made (default: /tmp/share-bench; the tape is kept)
#   ROUNDS     timed rounds of each command (default: 3)
#   CORES      the cores every timed command is pinned to (default: 0,1)
#   CRF, PRESET  the encoder's settings on both sides (default: 20, medium)
#   ONLY       mp4 or split: time only that pair (default: both)
# Each timed command ends when its outputs are on the disk (fsync of each, `sync FILE`):
# a global sync would also wait for what other programs of the machine wrote.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=$(realpath "${1:-$here/../build/cli/tembrix-cli}")
dir=${BENCH_DIR:-/tmp/share-bench}
rounds=${ROUNDS:-3}
cores=${CORES:-0,1}
crf=${CRF:-20}
preset=${PRESET:-medium}
only=${ONLY:-}

source "$here/bench_support.sh"

mkdir -p "$dir"
tape=$dir/tape.avi
if [ ! -s "$tape" ]; then
  echo "Making $tape (once) ..." >&2
  starts=(2003-12-25T14:30:05Z 2003-12-25T16:00:00Z 2004-01-01T10:00:00Z)
  for i in 0 1 2; do
    ffmpeg -nostdin -hide_banner -loglevel error -y \
      -f lavfi -i testsrc=size=720x576:rate=25 \
      -f lavfi -i sine=frequency=1000:sample_rate=48000 -t 200 \
      -c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ac 2 \
      -metadata creation_time="${starts[$i]}" -f dv "$dir/part$i.dv"
  done
  cat "$dir/part0.dv" "$dir/part1.dv" "$dir/part2.dv" >"$dir/tape.dv"
  rm -f "$dir"/part?.dv
  ffmpeg -nostdin -hide_banner -loglevel error -y -i "$dir/tape.dv" -c copy "$tape.part.avi"
  mv "$tape.part.avi" "$tape"
  rm -f "$dir/tape.dv"
fi
cleanup() { rm -rf "$dir/stamp-mp4" "$dir/ffmpeg" "$dir/stamp-split" "$dir/copy.avi"; }
trap cleanup EXIT

# The user's inputs for ffmpeg: our SRT and our chapters, made once, untimed.
rm -rf "$dir/ffmpeg" && mkdir "$dir/ffmpeg"
"$cli" stamp --quiet --format srt -d "$dir/ffmpeg" "$tape"
"$cli" recordings "$dir/ffmpeg/tape.dvdt" --format ffmetadata >"$dir/ffmpeg/chapters.txt"
creation=$(ffprobe -v error -show_entries format_tags=creation_time -of csv=p=0 "$tape" || true)

pinned() { taskset -c "$cores" "$@"; }
stamp_mp4() {
  rm -rf "$dir/stamp-mp4" && mkdir "$dir/stamp-mp4"
  pinned "$cli" stamp --quiet --mp4 --crf "$crf" --encoder-preset "$preset" --format srt \
    --time-zone UTC -d "$dir/stamp-mp4" "$tape"
  sync "$dir"/stamp-mp4/*
}
ffmpeg_mp4() {
  rm -f "$dir/ffmpeg/tape.mp4"
  pinned ffmpeg -nostdin -hide_banner -loglevel error -y -i "$tape" -i "$dir/ffmpeg/tape.srt" \
    -i "$dir/ffmpeg/chapters.txt" -map 0:v -map 0:a -map 1 -map_chapters 2 \
    -vf bwdif=mode=send_frame:parity=auto:deint=all -c:v libx264 -crf "$crf" -preset "$preset" \
    -pix_fmt yuv420p -c:a aac -b:a 192k -c:s mov_text -metadata creation_time="$creation" \
    -movflags +faststart "$dir/ffmpeg/tape.mp4"
  sync "$dir/ffmpeg/tape.mp4"
}
stamp_split() {
  rm -rf "$dir/stamp-split" && mkdir "$dir/stamp-split"
  pinned "$cli" stamp --quiet --split --time-zone UTC -d "$dir/stamp-split" "$tape"
  sync "$dir"/stamp-split/* "$dir"/stamp-split/tape/*
}
copy() {
  pinned cp "$tape" "$dir/copy.avi"
  sync "$dir/copy.avi"
}

cat "$tape" >/dev/null  # warm the page cache
echo "load before: $(uptime)"
mp4=() ff=() split=() cp_times=()
for ((r = 1; r <= rounds; r++)); do
  line="round $r:"
  if [ "$only" != split ]; then
    mp4+=("$(seconds stamp_mp4)")
    ff+=("$(seconds ffmpeg_mp4)")
    line+=" stamp --mp4 ${mp4[-1]} s, ffmpeg ${ff[-1]} s;"
  fi
  if [ "$only" != mp4 ]; then
    split+=("$(seconds stamp_split)")
    cp_times+=("$(seconds copy)")
    rm -f "$dir/copy.avi"
    line+=" stamp --split ${split[-1]} s, cp ${cp_times[-1]} s;"
  fi
  echo "$line $(uptime | sed 's/.*load/load/')"
done
echo "frames: $(ffprobe -v error -select_streams v -show_entries stream=nb_frames -of csv=p=0 "$tape")," \
  "$(stat -c %s "$tape") bytes, cores $cores, CRF $crf, preset $preset, medians of $rounds"
if [ "$only" != split ]; then
  m_mp4=$(printf '%s\n' "${mp4[@]}" | median)
  m_ff=$(printf '%s\n' "${ff[@]}" | median)
  echo "stamp --mp4      $m_mp4 s"
  echo "ffmpeg (same)    $m_ff s"
  awk -v a="$m_mp4" -v b="$m_ff" 'BEGIN { printf "ratio            %.3f (goal <= 1.05)\n", a / b }'
fi
if [ "$only" != mp4 ]; then
  m_split=$(printf '%s\n' "${split[@]}" | median)
  m_cp=$(printf '%s\n' "${cp_times[@]}" | median)
  echo "stamp --split    $m_split s"
  echo "cp               $m_cp s"
  awk -v a="$m_split" -v b="$m_cp" 'BEGIN { printf "ratio            %.3f (goal <= 1.5)\n", a / b }'
fi
echo "load after: $(uptime)"
