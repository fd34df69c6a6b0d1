#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format (.clang-format) makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | grep -vE '^fuzz/(corpus|regressions)/' | xargs clang-format --dry-run --Werror
echo "clang-format: every C++ file is formatted"
