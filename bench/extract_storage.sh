#!/usr/bin/env bash
# A scan straight from the storage: `tembrix-cli extract --quiet` against `cat` of the
# same file to /dev/null, in pairs, with the page cache dropped before every run (cold)
# and with the file in memory (warm). For each run: the wall-clock time and the bytes the
# process had the storage read (read_bytes of /proc/PID/io). Reading by heads (the
# default) and with the sequential read forced (TEMBRIX_SEQUENTIAL_READ=1), on the 2 GiB
# OpenDML AVI of bench_support.sh and on raw DV of the same frames.
#
# The cold runs need root (echo 3 > /proc/sys/vm/drop_caches); without it only the warm
# figures are given. After each drop, both programs are run once on nothing (--version,
# /dev/null), so that what is measured is the reading of the file, not the loading of
# the programs and their libraries from the same disk.
#
# With bench_storage_floor (the target of bench/storage_floor.cpp) the cold runs also
# give what no scan here can go below: the start-up of a program with the media libraries
# alone, the container's open (header, index, first frame) and the frames' 15000 head
# pages read straight from the storage at the scan's depth, each after its own drop.
#   bench/extract_storage.sh [TEMBRIX_CLI [BENCH_STORAGE_FLOOR]]
#     (defaults: build/cli/tembrix-cli, build/bench/bench_storage_floor when built)
#   BENCH_DIR  where the big files are made once (default: $TMPDIR or /tmp, tembrix-bench)
#   ROUNDS     paired rounds of each measure (default: 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/cli/tembrix-cli}
floor=${2:-$here/../build/bench/bench_storage_floor}
[ -x "$floor" ] || floor=
dir=${BENCH_DIR:-${TMPDIR:-/tmp}/tembrix-bench}
rounds=${ROUNDS:-5}

source "$here/bench_support.sh"

mkdir -p "$dir"
avi=$dir/opendml-2g.avi
raw=$dir/raw-2g.dv
make_opendml_avi "$avi"
make_raw_dv "$raw"

cold=0
if [ "$(id -u)" = 0 ] && { echo 3 >/proc/sys/vm/drop_caches; } 2>/dev/null; then cold=1; fi
if [ "$cold" = 0 ]; then echo "Not root, or the page cache cannot be dropped: warm figures only." >&2; fi

drop_caches() {
  sync
  echo 3 >/proc/sys/vm/drop_caches
  "$cli" --version >/dev/null
  cat /dev/null
  if [ -n "$floor" ]; then "$floor" --nothing; fi
}

# measure COMMAND...: runs it with its output thrown away, prints "SECONDS BYTES": its
# wall-clock time and the bytes read from the storage on its behalf.
measure() {
  bash -c '
    io() { local key value; while read -r key value; do
      [ "$key" = read_bytes: ] && echo "$value"; done </proc/$$/io; }
    before=$(io); start=$EPOCHREALTIME
    "$@" >/dev/null
    end=$EPOCHREALTIME; after=$(io)
    echo "$start $end $before $after"' measure "$@" |
    awk '{ printf "%.4f %.0f\n", $2 - $1, $4 - $3 }'
}

extract_heads() { env -u TEMBRIX_SEQUENTIAL_READ "$cli" extract --quiet "$1" -o "$dir/bench.dvdt"; }
extract_sequential() { TEMBRIX_SEQUENTIAL_READ=1 "$cli" extract --quiet "$1" -o "$dir/bench.dvdt"; }
cat_file() { cat "$1"; }
startup() { "$cli" --version; }  # loading the program and its libraries
floor_startup() { "$floor" --nothing; }
export cli dir floor
export -f extract_heads extract_sequential cat_file startup floor_startup

# pairs STATE FILE: ROUNDS rounds of cat, extract by heads and extract in order, each
# after dropping the cache (cold) or with the file in memory (warm); prints one line per
# command with the median time and bytes and their ratio to cat's.
pairs() {
  local state=$1 file=$2 r command
  local -A times=() bytes=()
  [ "$state" = warm ] && cat "$file" >/dev/null
  for ((r = 1; r <= rounds; r++)); do
    for command in cat_file extract_heads extract_sequential; do
      [ "$state" = cold ] && drop_caches
      read -r t b < <(measure "$command" "$file")
      times[$command]+="$t "
      bytes[$command]+="$b "
    done
    read -r t b < <(measure startup)
    times[startup]+="$t "
    if [ -n "$floor" ] && [ "$state" = cold ]; then
      read -r t b < <(measure floor_startup)
      times[floor_startup]+="$t "
      drop_caches
      times[floor_open]+="$("$floor" --open "$file") "
      drop_caches
      times[floor_heads]+="$("$floor" --heads "$file" 15000) "
    fi
  done
  local size cat_time
  size=$(stat -c %s "$file")
  cat_time=$(printf '%s\n' ${times[cat_file]} | median)
  for command in cat_file extract_heads extract_sequential; do
    local t b
    t=$(printf '%s\n' ${times[$command]} | median)
    b=$(printf '%s\n' ${bytes[$command]} | median)
    printf '%-5s %-16s %-19s %8.3f s  %6.3fx cat  %9.1f MB read  %6.2f %% of the file  (%s)\n' \
      "$state" "$(basename "$file")" "$command" "$t" \
      "$(awk -v a="$t" -v c="$cat_time" 'BEGIN { print (c > 0 ? a / c : 0) }')" \
      "$(awk -v b="$b" 'BEGIN { print b / 1e6 }')" \
      "$(awk -v b="$b" -v s="$size" 'BEGIN { print 100 * b / s }')" "${times[$command]% }"
  done
  local startup_time heads_time
  startup_time=$(printf '%s\n' ${times[startup]} | median)
  heads_time=$(printf '%s\n' ${times[extract_heads]} | median)
  printf '%-5s %-16s start-up %.3f s (tembrix-cli --version); scan by heads less start-up: %.3fx cat\n' \
    "$state" "$(basename "$file")" "$startup_time" \
    "$(awk -v e="$heads_time" -v s="$startup_time" -v c="$cat_time" 'BEGIN { print (c > 0 ? (e - s) / c : 0) }')"
  if [ -n "${times[floor_heads]:-}" ]; then
    local floor_startup floor_open floor_heads
    floor_startup=$(printf '%s\n' ${times[floor_startup]} | median)
    floor_open=$(printf '%s\n' ${times[floor_open]} | median)
    floor_heads=$(printf '%s\n' ${times[floor_heads]} | median)
    printf '%-5s %-16s floor: start-up with the media libraries alone %.3f s, open %.3f s, 15000 head pages %.3f s (%s); sum %.3fx cat\n' \
      "$state" "$(basename "$file")" "$floor_startup" "$floor_open" "$floor_heads" "${times[floor_heads]% }" \
      "$(awk -v a="$floor_startup" -v b="$floor_open" -v h="$floor_heads" -v c="$cat_time" 'BEGIN { print (c > 0 ? (a + b + h) / c : 0) }')"
  fi
}

printf 'tembrix-cli %s, %d paired rounds; medians\n' "$cli" "$rounds"
for file in "$avi" "$raw"; do
  printf '%s: %.2f GiB\n' "$file" "$(awk -v s="$(stat -c %s "$file")" 'BEGIN { print s / 1073741824 }')"
done
for file in "$avi" "$raw"; do
  if [ "$cold" = 1 ]; then pairs cold "$file"; fi
  pairs warm "$file"
done
echo "goals: cold <= 0.15x cat and <= 4 % of the file read; warm <= 0.25x cat"
