#!/usr/bin/env bash
# Installs what is missing, builds Release into build/, then starts Tembrix.
# With arguments it runs tembrix-cli with them; without, it opens the window.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/ensure-deps.sh >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMBRIX_BUILD_TESTS=OFF >&2
cmake --build build >&2
if [ $# -gt 0 ]; then
  exec build/cli/tembrix-cli "$@"
elif [ -x build/app/tembrix ]; then
  exec build/app/tembrix
else
  exec build/cli/tembrix-cli --help
fi
