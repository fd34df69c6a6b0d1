# Sourced by the benchmarks: the 2 GiB OpenDML AVI they time, and their timing helpers.

# make_opendml_avi FILE makes FILE, once, as a 2.3 GB OpenDML DV AVI (RIFF AVIX): 60
# loops of a 10 s PAL clip with sound, 15000 frames.
make_opendml_avi() {
  local big=$1 dir
  if [ ! -s "$big" ]; then
    dir=$(dirname "$big")
    mkdir -p "$dir"
    echo "Making $big (once) ..." >&2
    ffmpeg -nostdin -hide_banner -loglevel error -y \
      -f lavfi -i testsrc=size=720x576:rate=25 \
      -f lavfi -i sine=frequency=1000:sample_rate=48000 -t 10 \
      -c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ac 2 \
      -metadata creation_time=2003-12-25T14:30:05Z -f dv "$dir/source.dv"
    ffmpeg -nostdin -hide_banner -loglevel error -y -stream_loop 59 -i "$dir/source.dv" \
      -c copy -f avi "$big.part"
    mv "$big.part" "$big"
    rm -f "$dir/source.dv"
  fi
  if [ "$(stat -c %s "$big")" -lt $((2 * 1024 * 1024 * 1024)) ]; then
    echo "$big is smaller than 2 GiB" >&2
    exit 1
  fi
}

# make_raw_dv FILE makes FILE, once, as raw DV of the same frames as make_opendml_avi's
# AVI: 60 loops of the same 10 s PAL clip with sound, 15000 frames, 2.16 GB.
make_raw_dv() {
  local raw=$1 dir
  if [ ! -s "$raw" ]; then
    dir=$(dirname "$raw")
    mkdir -p "$dir"
    echo "Making $raw (once) ..." >&2
    ffmpeg -nostdin -hide_banner -loglevel error -y \
      -f lavfi -i testsrc=size=720x576:rate=25 \
      -f lavfi -i sine=frequency=1000:sample_rate=48000 -t 10 \
      -c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ac 2 \
      -metadata creation_time=2003-12-25T14:30:05Z -f dv "$dir/source-raw.dv"
    ffmpeg -nostdin -hide_banner -loglevel error -y -stream_loop 59 -i "$dir/source-raw.dv" \
      -c copy -f dv "$raw.part"
    mv "$raw.part" "$raw"
    rm -f "$dir/source-raw.dv"
  fi
}

# /usr/bin/time, for the peak memory of a command.
need_time() { bash "$(dirname "${BASH_SOURCE[0]}")/../scripts/ensure-deps.sh" time >&2; }

seconds() {  # runs the command, prints its wall-clock time in seconds
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
