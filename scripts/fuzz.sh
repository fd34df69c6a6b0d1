#!/usr/bin/env bash
# scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
# Builds the libFuzzer targets with clang into build-fuzz/ and fuzzes one of them for
# SECONDS, starting from its seeds (fuzz/corpus/TARGET). New inputs go to
# build-fuzz/corpus/TARGET, crashes to build-fuzz/artifacts/TARGET/; copy a crash into
# fuzz/corpus/TARGET once it is fixed (a large or slow one into fuzz/regressions/TARGET),
# so ./test.sh keeps it fixed.
# Targets: dv_frame list ini font_params template text_codec container.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
bash scripts/ensure-deps.sh
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTEMBRIX_BUILD_FUZZERS=ON -DTEMBRIX_BUILD_TESTS=OFF > /dev/null
cmake --build build-fuzz --target "${target}_fuzzer"
work=build-fuzz/corpus/$target
artifacts=build-fuzz/artifacts/$target
mkdir -p "$work" "$artifacts"
# The large reproducers of once slow cases (fuzz/regressions/TARGET) are no seeds: a
# session that starts from them stays at full input size, a few runs a second. Inputs
# are cut to 16 KiB, except for the container reader, whose seeds are whole DV frames.
# A -max_len given after SECONDS wins.
max_len=16384
if [ "$target" = container ]; then max_len=400000; fi
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1
exec "build-fuzz/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
  -max_len="$max_len" \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" "$work" "fuzz/corpus/$target"
