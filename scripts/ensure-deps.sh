#!/usr/bin/env bash
# Installs the Debian packages Tembrix needs to build, test and run, when any is missing.
# Sourced by run.sh and test.sh; does nothing when everything is present.
set -euo pipefail

TEMBRIX_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev zlib1g-dev
  libavformat-dev libavcodec-dev libavfilter-dev libavutil-dev libswscale-dev libass-dev liburing-dev
  libgtest-dev libgmock-dev
  googletest  # its sources: GoogleTest built for Windows (scripts/windows-build.sh)
  ffmpeg libimage-exiftool-perl mpv
  iso-codes
  ccache
  dvdauthor
  chromium
  fonts-wqy-zenhei
  clang-14 libclang-rt-14-dev clang-format
  qt6-translations-l10n qt6-l10n-tools qt6-tools-dev
  dpkg-dev fakeroot file lintian help2man man-db groff-base bash-completion
  appstream desktop-file-utils shared-mime-info libxml2-utils
  python3-jsonschema
)

missing=()
for pkg in "${TEMBRIX_PACKAGES[@]}" "$@"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}" >&2
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
