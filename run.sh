#!/usr/bin/env bash
# Installs what is missing, builds Release into build/, then starts Tembrix.
# With arguments it runs tembrix-cli with them; without, it opens the window.
set -euo pipefail
cd "$(dirname "$0")"
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); use the command line instead: ./run.sh --help runs tembrix-cli" >&2
  exit 1
fi
bash scripts/ensure-deps.sh >&2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMBRIX_BUILD_TESTS=OFF >&2
cmake --build build >&2
if [ $# -gt 0 ]; then
  exec build/cli/tembrix-cli "$@"
fi
exec build/app/tembrix
