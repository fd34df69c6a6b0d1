#!/usr/bin/env bash
# Times `tembrix-cli stamp --mkv` on a warm OpenDML DV AVI of at least 2 GiB against
# what a user would run without it (extract, subtitles --format srt, ffmpeg -c copy into
# Matroska) and against the I/O limit (cat of the input to /dev/null, then cp of it);
# reports medians, ratios and the peak memory of stamp. Removes what it made unless
# KEEP=1.
#   bench/stamp.sh [TEMBRIX_CLI]        (default: build/cli/tembrix-cli)
#   BENCH_DIR  where the files are made (default: $TMPDIR or /tmp, tembrix-bench-stamp)
#   ROUNDS     timed rounds of each command (default: 3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/cli/tembrix-cli}
dir=${BENCH_DIR:-${TMPDIR:-/tmp}/tembrix-bench-stamp}
rounds=${ROUNDS:-3}

source "$here/bench_support.sh"
need_time

mkdir -p "$dir"
cleanup() {
  rm -rf "$dir/stamp" "$dir/two-step" "$dir/copy.avi"
  if [ "${KEEP:-0}" != 1 ]; then rm -rf "$dir"; fi
}
trap cleanup EXIT
big=$dir/opendml-2g.avi
make_opendml_avi "$big"
size=$(stat -c %s "$big")

# Each timed command ends with sync: its output has reached the disk when the time is taken.
# The two-step alternative writes SRT where the program has it, MicroDVD otherwise.
format=srt
if ! "$cli" subtitles --help | grep -q '\bsrt\b'; then format=microdvd; fi

stamp() {
  rm -rf "$dir/stamp" && mkdir "$dir/stamp"
  "$cli" stamp --quiet --mkv -d "$dir/stamp" "$big"
  sync
}
two_step() {
  rm -rf "$dir/two-step" && mkdir "$dir/two-step"
  "$cli" extract --quiet "$big" -o "$dir/two-step/in.dvdt"
  "$cli" subtitles "$dir/two-step/in.dvdt" --format "$format" -o "$dir/two-step/in.$format" >/dev/null
  # Matroska cannot hold MicroDVD as it is: ffmpeg turns it into SRT on the way.
  local subtitle_input=() subtitle_codec=()
  if [ "$format" = microdvd ]; then subtitle_input=(-f microdvd -r 25) subtitle_codec=(-c:s subrip); fi
  ffmpeg -nostdin -hide_banner -loglevel error -y -i "$big" "${subtitle_input[@]}" \
    -i "$dir/two-step/in.$format" -map 0 -map 1 -c copy "${subtitle_codec[@]}" "$dir/two-step/out.mkv"
  sync
}
io_limit() {
  cat "$big" >/dev/null
  cp "$big" "$dir/copy.avi"
  sync  # before the copy is removed
  rm -f "$dir/copy.avi"
}

cat "$big" >/dev/null  # warm the page cache
stamp_times=()
two_step_times=()
io_times=()
for ((r = 1; r <= rounds; r++)); do
  t=$(seconds stamp) || exit 1
  stamp_times+=("$t")
  rm -rf "$dir/stamp"
  t=$(seconds two_step) || exit 1
  two_step_times+=("$t")
  rm -rf "$dir/two-step"
  t=$(seconds io_limit) || exit 1
  io_times+=("$t")
done
rm -rf "$dir/stamp" && mkdir "$dir/stamp"
peak_kb=$(/usr/bin/time -v "$cli" stamp --quiet --mkv -d "$dir/stamp" "$big" 2>&1 >/dev/null |
  awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
frames=$(ffprobe -v error -count_packets -select_streams v -show_entries stream=nb_read_packets -of csv=p=0 "$dir/stamp/opendml-2g.mkv")

stamp_median=$(printf '%s\n' "${stamp_times[@]}" | median)
two_step_median=$(printf '%s\n' "${two_step_times[@]}" | median)
io_median=$(printf '%s\n' "${io_times[@]}" | median)
printf 'file              %s (%.2f GiB); the MKV holds %s video frames\n' "$big" \
  "$(awk -v s="$size" 'BEGIN { print s / 1073741824 }')" "$frames"
printf 'stamp rounds      %s\n' "${stamp_times[*]}"
printf 'two-step rounds   %s (subtitles as %s)\n' "${two_step_times[*]}" "$format"
printf 'cat + cp rounds   %s\n' "${io_times[*]}"
printf 'stamp median      %.3f s\n' "$stamp_median"
printf 'two-step median   %.3f s\n' "$two_step_median"
printf 'cat + cp median   %.3f s\n' "$io_median"
printf 'against two-step  %.3f (goal <= 0.6)\n' "$(awk -v a="$stamp_median" -v b="$two_step_median" 'BEGIN { print a / b }')"
printf 'against cat + cp  %.3f (goal <= 1.5)\n' "$(awk -v a="$stamp_median" -v b="$io_median" 'BEGIN { print a / b }')"
printf 'peak memory       %.1f MiB (goal < 100 MiB)\n' "$(awk -v k="$peak_kb" 'BEGIN { print k / 1024 }')"
