#!/usr/bin/env bash
# Times `tembrix-cli extract --quiet` against reading the same file once with cat, on a
# warm OpenDML DV AVI of at least 2 GiB, and reports medians, their ratio and the peak
# memory of the scan.
#   bench/extract.sh [TEMBRIX_CLI]      (default: build/cli/tembrix-cli)
#   BENCH_DIR  where the big file is made once (default: $TMPDIR or /tmp, tembrix-bench)
#   ROUNDS     timed rounds of each command (default: 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/cli/tembrix-cli}
dir=${BENCH_DIR:-${TMPDIR:-/tmp}/tembrix-bench}
rounds=${ROUNDS:-5}

source "$here/bench_support.sh"
need_time

mkdir -p "$dir"
big=$dir/opendml-2g.avi
list=$dir/opendml-2g.dvdt
make_opendml_avi "$big"
size=$(stat -c %s "$big")

cat "$big" >/dev/null  # warm the page cache
cat_times=()
extract_times=()
startup_times=()
for ((r = 1; r <= rounds; r++)); do
  cat_times+=("$(seconds sh -c 'cat "$1" >/dev/null' sh "$big")")
  extract_times+=("$(seconds "$cli" extract --quiet "$big" -o "$list")")
  startup_times+=("$(seconds "$cli" --version)")  # loading the program and its libraries
done
startup_median=$(printf '%s\n' "${startup_times[@]}" | median)
cat_median=$(printf '%s\n' "${cat_times[@]}" | median)
extract_median=$(printf '%s\n' "${extract_times[@]}" | median)
peak_kb=$(/usr/bin/time -v "$cli" extract --quiet "$big" -o "$list" 2>&1 >/dev/null |
  awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')

printf 'file            %s (%.2f GiB, %s frames)\n' "$big" "$(awk -v s="$size" 'BEGIN { print s / 1073741824 }')" \
  "$(tail -c 20 "$list" | tr '\r\n' '  ' | awk '{ print $NF + 0 }')"
printf 'cat rounds      %s\n' "${cat_times[*]}"
printf 'extract rounds  %s\n' "${extract_times[*]}"
printf 'cat median      %.3f s\n' "$cat_median"
printf 'extract median  %.3f s\n' "$extract_median"
printf 'ratio           %.3f (goal <= 1.0, stretch <= 0.25)\n' "$(awk -v e="$extract_median" -v c="$cat_median" 'BEGIN { print e / c }')"
printf 'start-up median %.3f s (tembrix-cli --version)\n' "$startup_median"
printf 'scan ratio      %.3f (extract less start-up, against cat)\n' \
  "$(awk -v e="$extract_median" -v s="$startup_median" -v c="$cat_median" 'BEGIN { print (e - s) / c }')"
printf 'peak memory     %.1f MiB (goal < 64 MiB)\n' "$(awk -v k="$peak_kb" 'BEGIN { print k / 1024 }')"
