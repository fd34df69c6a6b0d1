#!/usr/bin/env bash
# The window's start-up time to first paint, and the frame rate of an extraction run
# started from the window against `tembrix-cli extract --quiet` on the same file (the
# 2 GiB OpenDML AVI of bench/extract.sh, made once). Runs the window under Xvfb.
#   bench/window.sh [BUILD_DIR]         (default: build/, configured with TEMBRIX_BUILD_BENCH=ON)
#   BENCH_DIR  where the big file is made once (default: $TMPDIR or /tmp, tembrix-bench)
#   ROUNDS     timed rounds of each measure (default: 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
dir=${BENCH_DIR:-${TMPDIR:-/tmp}/tembrix-bench}
rounds=${ROUNDS:-5}
cli=$build/cli/tembrix-cli
bench=$build/bench/bench_window
command -v xvfb-run >/dev/null || bash "$here/../scripts/ensure-deps.sh" xvfb xauth

big=$dir/opendml-2g.avi
source "$here/bench_support.sh"
make_opendml_avi "$big"

xvfb() { xvfb-run -a -s "-screen 0 800x600x24" "$@" 2>/dev/null; }

cat "$big" >/dev/null  # warm the page cache
paint=() exec_paint=() window=() cli_times=() cli_startup=()
for ((r = 1; r <= rounds; r++)); do
  out=$(xvfb "$bench" startup)
  paint+=("$(awk '/main_to_first_paint_s/ { print $2 }' <<<"$out")")
  exec_paint+=("$(awk '/exec_to_first_paint_s/ { print $2 }' <<<"$out")")
  window+=("$(xvfb "$bench" extract "$big" "$dir/window.dvdt" | awk '{ print $2 }')")
  cli_times+=("$(seconds "$cli" extract --quiet "$big" -o "$dir/cli.dvdt")")
  cli_startup+=("$(seconds "$cli" --version)")  # loading the program and its libraries
done
cmp -s "$dir/window.dvdt" "$dir/cli.dvdt" || { echo "the two lists differ" >&2; exit 1; }
frames=$(tail -c 20 "$dir/cli.dvdt" | tr '\r\n' '  ' | awk '{ print $NF + 0 }')
window_median=$(printf '%s\n' "${window[@]}" | median)
cli_median=$(printf '%s\n' "${cli_times[@]}" | median)
startup_median=$(printf '%s\n' "${cli_startup[@]}" | median)
printf 'file                   %s (%s frames)\n' "$big" "$frames"
printf 'first paint (main)     %s s median of %s\n' "$(printf '%s\n' "${paint[@]}" | median)" "${paint[*]}"
printf 'first paint (exec)     %s s median (10 ms resolution)\n' "$(printf '%s\n' "${exec_paint[@]}" | median)"
printf 'window extract rounds  %s\n' "${window[*]}"
printf 'cli extract rounds     %s\n' "${cli_times[*]}"
awk -v f="$frames" -v w="$window_median" -v c="$cli_median" -v s="$startup_median" 'BEGIN {
  printf "window frame rate      %.0f frames/s (start to the queued end)\n", f / w
  printf "cli frame rate         %.0f frames/s (whole process)\n", f / c
  printf "cli scan frame rate    %.0f frames/s (less its start-up, %.3f s)\n", f / (c - s), s
  printf "window / cli scan rate %.3f (goal >= 0.95)\n", (c - s) / w
}'
