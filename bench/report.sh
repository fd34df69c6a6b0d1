#!/usr/bin/env bash
# Times `tembrix-cli report` (every frame read whole, one picture a recording) on the
# 2 GiB OpenDML DV AVI of the benchmarks (15000 frames; its 10 s clip looped 60 times, so
# the dates go back at each loop: 60 recordings) against cat of the same file to
# /dev/null, warm (the file in the page cache) and cold (this file's pages dropped from
# the cache first, with dd's nocache: the rest of the cache stays). Also without
# pictures, to tell what they cost. Prints medians, ratios and the load (uptime).
#   bench/report.sh [TEMBRIX_CLI]        (default: build/cli/tembrix-cli)
#   BENCH_DIR  where the file is made (default: $TMPDIR or /tmp, tembrix-bench-report)
#   ROUNDS     timed rounds of each command (default: 3)
#   KEEP=1     keep the file
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/cli/tembrix-cli}
dir=${BENCH_DIR:-${TMPDIR:-/tmp}/tembrix-bench-report}
rounds=${ROUNDS:-3}

source "$here/bench_support.sh"

mkdir -p "$dir"
cleanup() {
  rm -f "$dir/report.html" "$dir/report.json"
  if [ "${KEEP:-0}" != 1 ]; then rm -rf "$dir"; fi
}
trap cleanup EXIT
big=$dir/opendml-2g.avi
make_opendml_avi "$big"

drop_file_cache() { dd if="$big" iflag=nocache count=0 status=none; }
report_html() { "$cli" report "$big" -o "$dir/report.html"; }
report_bare() { "$cli" report "$big" --no-thumbnails --format json -o "$dir/report.json"; }
read_all() { cat "$big" >/dev/null; }

time_rounds() {  # time_rounds warm|cold COMMAND: the median of the rounds
  local mode=$1 i
  shift
  for ((i = 0; i < rounds; i++)); do
    if [ "$mode" = cold ]; then drop_file_cache; else read_all; fi
    seconds "$@"
  done | median
}

echo "file: $big ($(stat -c %s "$big") bytes), $rounds rounds"
uptime
for mode in warm cold; do
  cat_s=$(time_rounds "$mode" read_all)
  html_s=$(time_rounds "$mode" report_html)
  bare_s=$(time_rounds "$mode" report_bare)
  recordings=$(grep -c '<tr class="recording"' "$dir/report.html" || true)
  awk -v m="$mode" -v c="$cat_s" -v h="$html_s" -v b="$bare_s" -v n="$recordings" 'BEGIN {
    printf "%s: cat %.3f s, report %.3f s (%.2fx cat), without pictures %.3f s (%.2fx cat); ", m, c, h, h / c, b, b / c
    printf "%d recordings, pictures %.3f s a recording\n", n, (h - b) / (n > 0 ? n : 1) }'
done
uptime
