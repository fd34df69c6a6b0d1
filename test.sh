#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-tests/, and runs them all (the test programs
# carry their own sanitizer options: tests/sanitizer_options.cpp).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/ensure-deps.sh
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTEMBRIX_SANITIZE=ON -DTEMBRIX_WERROR=ON
cmake --build build-tests
export QT_QPA_PLATFORM=offscreen
cd build-tests
ctest --output-on-failure -j2
