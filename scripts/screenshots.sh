#!/usr/bin/env bash
# Starts the real window under Xvfb and saves a picture of each page into docs/, in
# Chinese and in English (the English ones end in "-en.png"): page 1, page 2 with option
# pages 1 and 2, the Scenarist page's three tabs, page 3 and the about page.
#   scripts/screenshots.sh [OUT_DIR]     (default: docs/)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs}
bash scripts/ensure-deps.sh xvfb xauth >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMBRIX_BUILD_TESTS=OFF >&2
cmake --build build --target tembrix-screenshots >&2
mkdir -p "$out"
for language in zh en; do
  xvfb-run -a -s "-screen 0 800x600x24" build/app/tembrix-screenshots "$out" "$language"
done
