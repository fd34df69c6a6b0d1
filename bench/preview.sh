#!/usr/bin/env bash
# What the preview costs: decoding a frame and drawing the subtitle (median of ROUNDS),
# PAL and NTSC, per format; and the memory of the open preview window (under Xvfb).
#   bench/preview.sh [BUILD_DIR]     (default: build/, configured with TEMBRIX_BUILD_BENCH=ON)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
rounds=${ROUNDS:-50}
cli=$build/cli/tembrix-cli
bench=$build/bench/bench_preview
command -v xvfb-run >/dev/null || bash "$here/../scripts/ensure-deps.sh" xvfb xauth
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=720x576:rate=25 -t 60 -c:v dvvideo \
  -pix_fmt yuv420p -metadata creation_time=2003-12-25T14:30:05Z -f dv "$work/pal.dv"
ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc2=size=720x480:rate=30000/1001 -t 60 \
  -c:v dvvideo -pix_fmt yuv411p -metadata creation_time=2019-02-28T23:59:58Z -f dv "$work/ntsc.dv"
ffmpeg -nostdin -loglevel error -y -i "$work/pal.dv" -c copy "$work/pal.avi"
for tape in pal.dv ntsc.dv pal.avi; do
  "$cli" extract "$work/$tape" -o "$work/${tape%.*}.dvdt" --quiet
  echo "== $tape"
  xvfb-run -a -s "-screen 0 1024x768x24" "$bench" "$work/$tape" "$work/${tape%.*}.dvdt" "$rounds" 2>/dev/null
done
echo "== open preview window (pal.avi)"
cp "$work/pal.dvdt" "$work/pal-window.dvdt" && ln -s "$work/pal.avi" "$work/pal-window.avi"
xvfb-run -a -s "-screen 0 1024x768x24" "$bench" window "$work/pal-window.avi" "$work/pal-window.dvdt" 2>/dev/null
