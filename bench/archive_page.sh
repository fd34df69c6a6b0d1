#!/usr/bin/env bash
# A batch of four DV files through the window's page "3. 归档" against `tembrix-cli
# stamp` with the same choices (MicroDVD, SRT, Matroska with the date track shown by
# default), alternating, warm page cache; medians and their ratio. Runs the window under
# Xvfb. The outputs of the two are compared byte for byte, the Matroska files by their
# packets.
#   bench/archive_page.sh [BUILD_DIR]   (default: build/, configured with TEMBRIX_BUILD_BENCH=ON)
#   BENCH_DIR  where the files are made (default: $TMPDIR or /tmp, tembrix-bench-archive)
#   ROUNDS     timed rounds of each (default: 5)
#   SECONDS_PER_FILE  length of each file (default: 60, about 216 MB of PAL DV)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
dir=${BENCH_DIR:-${TMPDIR:-/tmp}/tembrix-bench-archive}
rounds=${ROUNDS:-5}
length=${SECONDS_PER_FILE:-60}
cli=$build/cli/tembrix-cli
bench=$build/bench/bench_archive_page
command -v xvfb-run >/dev/null || bash "$here/../scripts/ensure-deps.sh" xvfb xauth
source "$here/bench_support.sh"

mkdir -p "$dir/in"
trap 'rm -rf "$dir/window" "$dir/cli"; [ "${KEEP:-0}" = 1 ] || rm -rf "$dir"' EXIT
inputs=()
for n in 1 2 3 4; do
  f=$dir/in/tape$n.avi
  if [ ! -s "$f" ]; then
    ffmpeg -nostdin -hide_banner -loglevel error -y \
      -f lavfi -i testsrc=size=720x576:rate=25 \
      -f lavfi -i sine=frequency=$((500 * n)):sample_rate=48000 -t "$length" \
      -c:v dvvideo -pix_fmt yuv420p -c:a pcm_s16le -ac 2 \
      -metadata creation_time=2003-12-2${n}T14:30:05Z -f avi "$f"
  fi
  inputs+=("$f")
done

xvfb() { xvfb-run -a -s "-screen 0 800x600x24" "$@" 2>/dev/null; }
window_round() {
  rm -rf "$dir/window" && mkdir "$dir/window"
  xvfb "$bench" "$dir/window" "${inputs[@]}" | awk '{ print $2 }'
}
cli_round() {
  rm -rf "$dir/cli" && mkdir "$dir/cli"
  seconds "$cli" stamp -q -d "$dir/cli" --format microdvd --format srt --mkv \
    --mkv-subtitles-default --undated show "${inputs[@]}"
}

cat "${inputs[@]}" >/dev/null  # warm the page cache
window_round >/dev/null  # and the program's libraries
window=() cli_times=()
for ((r = 1; r <= rounds; r++)); do
  window+=("$(window_round)")
  cli_times+=("$(cli_round)")
done
# A Matroska file as FFmpeg reads it (its bytes hold a random segment identity).
as_read() {
  case $1 in
    *.mkv) ffmpeg -nostdin -v error -i "$1" -map 0 -c copy -f framemd5 - ;;
    *) cat "$1" ;;
  esac
}
for f in "$dir"/cli/*; do
  cmp -s <(as_read "$f") <(as_read "$dir/window/$(basename "$f")") ||
    { echo "$(basename "$f") differs" >&2; exit 1; }
done
w=$(printf '%s\n' "${window[@]}" | median)
c=$(printf '%s\n' "${cli_times[@]}" | median)
printf 'files            4 x %s s of PAL DV, %s MB in all\n' "$length" \
  "$(du -cm "${inputs[@]}" | tail -1 | cut -f1)"
printf 'window rounds    %s\n' "${window[*]}"
printf 'cli rounds       %s\n' "${cli_times[*]}"
printf 'window median    %.3f s (start to summary)\n' "$w"
printf 'cli median       %.3f s (whole process)\n' "$c"
printf 'window / cli     %.3f (goal <= 1.05)\n' "$(awk -v a="$w" -v b="$c" 'BEGIN { print a / b }')"
