#!/usr/bin/env bash
# Builds the Debian package of Tembrix, tembrix_VERSION-REVISION_ARCH.deb, from a Release
# build with Debian's hardening flags in build-package/, and copies it into DIR (default:
# the repository). Prints the package's path.
#   scripts/package.sh [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath "${1:-.}")
bash scripts/ensure-deps.sh >&2

# The flags Debian builds its packages with: stack protector, fortified functions,
# read-only relocations bound at start (without -g: the package is stripped). Strict
# warnings are not errors here: GCC 12 warns falsely of fortified string copies at -O3.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS | sed 's/\(^\| \)-g\( \|$\)/ /')"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMBRIX_BUILD_TESTS=OFF \
  -DTEMBRIX_WERROR=OFF >&2
cmake --build build-package >&2
rm -rf build-package/package
cpack --config build-package/CPackConfig.cmake -B build-package/package >&2
package=$(find build-package/package -maxdepth 1 -name 'tembrix_*.deb')
cp "$package" "$out/"
echo "$out/$(basename "$package")"
