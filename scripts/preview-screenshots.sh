#!/usr/bin/env bash
# Pictures of the preview for the documentation, into docs/ (or OUT_DIR): the preview
# window under Xvfb with a Scenarist and an ASS setting, and what tembrix-cli preview
# writes for Scenarist, ASS and SRT. The video is made here: 10 s of PAL DV with
# FFmpeg's Mandelbrot source, recorded from 2003-12-25 14:30:05 on.
#   scripts/preview-screenshots.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs}
bash scripts/ensure-deps.sh xvfb xauth >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMBRIX_BUILD_TESTS=OFF >&2
cmake --build build --target tembrix-preview-screenshots tembrix-cli >&2
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ffmpeg -nostdin -loglevel error -y -f lavfi -i mandelbrot=size=720x576:rate=25 -t 10 \
  -c:v dvvideo -pix_fmt yuv420p -metadata creation_time=2003-12-25T14:30:05Z -f dv "$work/tape.dv"
build/cli/tembrix-cli extract "$work/tape.dv" -o "$work/tape.dvdt" --quiet
xvfb-run -a -s "-screen 0 1024x768x24" build/app/tembrix-preview-screenshots "$out" "$work/tape.dvdt"
cli=build/cli/tembrix-cli
"$cli" preview "$work/tape.dvdt" --record 4 --format scenarist -o "$out/preview-cli-scenarist.png"
"$cli" preview "$work/tape.dvdt" --record 4 --format ass --colors 2,2,7,4 --font-size 28 \
  -o "$out/preview-cli-ass.png"
"$cli" preview "$work/tape.dvdt" --record 4 --format srt --template "{Y}-{NN}-{DD} {HH}:{MM}:{SS}" \
  -o "$out/preview-cli-srt.png"
