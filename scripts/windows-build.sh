#!/usr/bin/env bash
# Cross-builds Tembrix for Windows x64 on the SDK of scripts/windows-sdk.sh and, with
# --test, tests it under Wine: the unit suites built for Windows (ctest, Wine as CMake's
# cross-compiling emulator), then tembrix-cli.exe's outputs against the Linux build's on
# the container fixtures of fuzz/corpus/container and on a file in a folder with Chinese
# characters and blanks in its name: the list of `extract` and each subtitle format of
# `subtitles` must be the same bytes.
#
#   scripts/windows-build.sh           builds build-windows/ (Release)
#   scripts/windows-build.sh --test    and tests it (a Linux tembrix-cli is built in
#                                      build-windows-reference/ to compare with)
#
# Wine runs in a prefix of its own, build-windows/wine-prefix. Each part's time is
# printed at the end. Exits non-zero when a build fails, a suite fails, or an output
# differs from the Linux build's.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
test=false
case "${1:-}" in
  --test) test=true ;;
  "") ;;
  *)
    echo "usage: $0 [--test]" >&2
    exit 2
    ;;
esac
jobs=${TEMBRIX_JOBS:-$(nproc)}
build=$root/build-windows
reference=$root/build-windows-reference
timings=()
timed() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  timings+=("$(printf '%-28s %4d s' "$name" $((SECONDS - start)))")
}

sdk=$(bash scripts/windows-sdk.sh)
# Debian's Wine runs the tests (its loader is not on PATH).
if $test; then bash scripts/ensure-deps.sh wine64 >&2; fi
export WINEPATH="$sdk/bin" WINEDEBUG=-all WINEPREFIX=$build/wine-prefix
wine=/usr/lib/wine/wine64

configure() {
  PKG_CONFIG_LIBDIR=$sdk/lib/pkgconfig cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTEMBRIX_WERROR=ON -DTEMBRIX_BUILD_TESTS=$([ $test = true ] && echo ON || echo OFF) \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_PREFIX_PATH="$sdk" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
}
timed "configure" configure
mkdir -p "$WINEPREFIX"
# The test programs' test lists are read under Wine at build time: a prefix first.
timed "wine prefix" "$wine" cmd /c exit
timed "build (Windows)" cmake --build "$build" -j "$jobs" --target tembrix-cli tembrix
status=0
if [ $test = false ]; then
  printf '%s\n' "${timings[@]}"
  exit 0
fi

timed "build tests (Windows)" cmake --build "$build" -j "$jobs"
run_suites() { (cd "$build" && ctest -j "$jobs" --timeout 300 --output-on-failure) || status=1; }
timed "unit suites under Wine" run_suites

build_reference() {
  cmake -S . -B "$reference" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMBRIX_BUILD_TESTS=OFF \
    >/dev/null
  cmake --build "$reference" -j "$jobs" --target tembrix-cli
}
timed "build (Linux reference)" build_reference

# make_outputs CLI FOLDER: extract and every subtitle format of each fixture, in FOLDER.
outputs=$build/system-test
rm -rf "$outputs"
make_outputs() {
  local cli=$1 folder=$2 input name
  for input in fuzz/corpus/container/* "cn"; do
    name=$(basename "$input")
    local dir="$folder/$name"
    if [ "$input" = cn ]; then
      # A folder and a file with Chinese characters and blanks in their names.
      dir="$folder/家庭 录像/第一 盘"
      mkdir -p "$dir"
      cp fuzz/corpus/container/seed_pal.dv "$dir/春节 录像.dv"
      name="春节 录像.dv"
    else
      mkdir -p "$dir"
      cp "$input" "$dir/$name"
    fi
    (
      cd "$dir"
      $cli extract "$name" -o list.dvdt --quiet >/dev/null 2>&1 || echo "extract failed" >failed
      rm -f "$name"
      [ -f list.dvdt ] || exit 0
      for format in microdvd srt webvtt ass spumux scenarist; do
        mkdir -p "$format"
        $cli subtitles list.dvdt --format "$format" -o "$format/$name.$format" >/dev/null 2>&1 ||
          echo "$format failed" >>failed
      done
    )
  done
}
timed "outputs (Linux)" make_outputs "$reference/cli/tembrix-cli" "$outputs/linux"
timed "outputs (Wine)" make_outputs "$wine $build/cli/tembrix-cli.exe" "$outputs/windows"

# spumux names its pictures by their absolute path, which differs between the two runs'
# folders (and systems): compared without it.
same_folders() {
  case "$1" in
    *.spumux) sed -E 's#image="[^"]*[/\\]([^/\\"]+)"#image="\1"#' "$1" ;;
    *) cat "$1" ;;
  esac
}
echo "tembrix-cli.exe against the Linux build ($outputs):"
for kind in list microdvd srt webvtt ass spumux scenarist; do
  if [ $kind = list ]; then
    files=$(cd "$outputs/linux" && find . -name list.dvdt | sort)
  else
    files=$(cd "$outputs/linux" && find . -path "*/$kind/*" -type f | sort)
  fi
  same=0 differ=0 missing=0
  while IFS= read -r file; do
    [ -n "$file" ] || continue
    if [ ! -f "$outputs/windows/$file" ]; then
      missing=$((missing + 1))
    elif cmp -s <(same_folders "$outputs/linux/$file") <(same_folders "$outputs/windows/$file"); then
      same=$((same + 1))
    else
      differ=$((differ + 1))
    fi
  done <<<"$files"
  printf '  %-9s %3d files the same, %3d differ, %3d missing\n' $kind $same $differ $missing
  [ $differ -eq 0 ] && [ $missing -eq 0 ] || status=1
done
if [ -n "$(cd "$outputs" && find . -name failed)" ]; then
  echo "failed runs:" && (cd "$outputs" && grep -r . --include=failed)
  status=1
fi
printf '%s\n' "${timings[@]}"
exit $status
