#!/usr/bin/env bash
# Builds the Windows (x64) SDK that tembrix.exe and tembrix-cli.exe are cross-built on:
# zlib, FreeType, FriBidi, HarfBuzz, libass, x264, FFmpeg and QtBase, each from Debian's
# own source package of the exact version below, compiled with Debian's mingw-w64
# (the -posix compilers: C++20 threads need that thread model).
#
#   scripts/windows-sdk.sh            builds what is missing, prints the SDK's folder
#   scripts/windows-sdk.sh --print    prints the folder without building
#
# The SDK goes into a cache folder outside the checkout, named by a digest of this
# script, so a second run on the same machine only prints the folder, and any change to
# a version, a digest or a configuration builds a new SDK beside the old one:
# ${TEMBRIX_WINDOWS_SDK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tembrix}/windows-sdk-DIGEST.
# Progress and the compilers' output go to stderr and to build.log in that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
project_root=$PWD

# Source packages: name, version, SHA-256 of the .dsc (which holds the digests of the
# tarballs; dpkg-source checks those when it unpacks).
packages=(
  "zlib 1:1.2.13.dfsg-1+deb12u1 6c230384154d40549de3514d9eb4456def3dc65e9fe24ff07449f5fa72ac1907"
  "freetype 2.12.1+dfsg-5+deb12u4 eead829b4bc79107e8e79c4da006110dffe264f9d48b3ba02f76cf7e84b64389"
  "fribidi 1.0.8-2.1 7efd56752103ca3ea6190bbc3ee49b613bc131cd7551fb64c6e9d233d4496553"
  "harfbuzz 6.0.0+dfsg-3 a03b89402656feb6e9b1439f69b55f3cfbd7b1c70a71e18819f0396d1a6fd607"
  "libass 1:0.17.1-1+deb12u1 5c4c02e00f3ab9c65ed2934752921c9d47013632a0ca7f56007693616a7d52d4"
  "x264 2:0.164.3095+gitbaee400-3 ff07057854b87d9b6751e2de93bb131739faff3ac079f35db2a371e89e876f2a"
  "ffmpeg 7:5.1.9-0+deb12u1 055f82fca9a92f1d47216be2c2488d09373c7ca154806fbc36b0127c191d5104"
  "qt6-base 6.4.2+dfsg-10 1b4b5c8610a553d4211fa81e268b1a3b0a6339ae5444fdb7e60d7616da651970"
)

digest=$(cat "$0" cmake/mingw-w64-x86_64.cmake | sha256sum | cut -c1-12)
cache_root=${TEMBRIX_WINDOWS_SDK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tembrix}
sdk=$cache_root/windows-sdk-$digest
if [ "${1:-}" = --print ] || [ -f "$sdk/.complete" ]; then
  echo "$sdk"
  exit 0
fi

host=x86_64-w64-mingw32
jobs=$(nproc)

# The host tools: the cross compilers, the Debian tools that fetch and unpack source
# packages, the assemblers of x264 and FFmpeg, Qt's host tools (moc, rcc, uic) from the
# Linux Qt the native build uses.
bash scripts/ensure-deps.sh mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
  dpkg-dev nasm xz-utils bzip2

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
# apt-get source needs the deb-src entries of the release this machine runs.
if ! apt-get source --print-uris zlib >/dev/null 2>&1 ||
  [ -z "$(apt-get source --print-uris zlib 2>/dev/null | grep "'")" ]; then
  echo "Adding deb-src entries for Debian 12 (/etc/apt/sources.list.d/tembrix-deb-src.sources)" >&2
  "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/tembrix-deb-src.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  "${sudo_cmd[@]}" apt-get update
fi

work=$sdk.build
rm -rf "$work" "$sdk"
mkdir -p "$work/src" "$sdk"
log=$sdk/build.log
exec 3>&2
exec > >(tee -a "$log" >&3) 2>&1
step() { echo "== $(date +%T) $*" >&3; }

# Fetches one source package and unpacks it (with Debian's patches) into $work/NAME.
fetch() {
  local name=$1 version=$2 dsc_digest=$3
  step "fetching $name $version"
  (cd "$work/src" && apt-get source --download-only "$name=$version" >/dev/null)
  local dsc
  dsc=$(ls "$work/src/${name}_${version#*:}.dsc")
  echo "$dsc_digest  $dsc" | sha256sum --check --quiet
  dpkg-source --no-check -x "$dsc" "$work/$name" >/dev/null
}

for entry in "${packages[@]}"; do
  # shellcheck disable=SC2086
  fetch $entry
done

export PKG_CONFIG_LIBDIR=$sdk/lib/pkgconfig
export PKG_CONFIG_PATH=
cross_env=(CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-ar RANLIB=$host-ranlib
  STRIP=$host-strip WINDRES=$host-windres RC=$host-windres)
autotools_common=(--host=$host --prefix="$sdk" --enable-static --disable-shared)

step "zlib"
# (Debian's zlib source leaves out the win32 makefiles: the library is its C files.)
(cd "$work/zlib" && mkdir -p win-objects &&
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
    inflate inftrees trees uncompr zutil; do
    $host-gcc-posix -O2 -c $c.c -o win-objects/$c.o
  done && $host-ar rcs libz.a win-objects/*.o &&
  install -D -m644 libz.a "$sdk/lib/libz.a" &&
  install -D -m644 zlib.h "$sdk/include/zlib.h" && install -D -m644 zconf.h "$sdk/include/zconf.h")
mkdir -p "$sdk/lib/pkgconfig"
cat >"$sdk/lib/pkgconfig/zlib.pc" <<EOF
prefix=$sdk
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: zlib
Description: zlib compression library
Version: 1.2.13
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
EOF

step "freetype"
(cd "$work/freetype" && env "${cross_env[@]}" ./configure "${autotools_common[@]}" \
  --with-zlib=yes --with-png=no --with-bzip2=no --with-brotli=no --with-harfbuzz=no &&
  make -j"$jobs" && make install)

step "fribidi"
(cd "$work/fribidi" && env "${cross_env[@]}" ./configure "${autotools_common[@]}" \
  --disable-docs && make -j"$jobs" -C lib && make -C lib install &&
  install -D -m644 fribidi.pc "$sdk/lib/pkgconfig/fribidi.pc")

step "harfbuzz"
(cd "$work/harfbuzz" && env "${cross_env[@]}" ./configure "${autotools_common[@]}" \
  --with-freetype=yes --with-glib=no --with-gobject=no --with-cairo=no --with-icu=no \
  --with-graphite2=no --with-uniscribe=no --with-directwrite=no --with-gdi=no \
  --disable-gtk-doc --disable-introspection &&
  make -j"$jobs" -C src libharfbuzz.la && make -C src install-libLTLIBRARIES \
  install-pkgincludeHEADERS install-nodist_pkgincludeHEADERS install-pkgconfigDATA)

step "libass"
(cd "$work/libass" && env "${cross_env[@]}" ./configure "${autotools_common[@]}" \
  --disable-fontconfig --disable-require-system-font-provider --disable-directwrite \
  --disable-libunibreak && make -j"$jobs" && make install)

step "x264"
(cd "$work/x264" && ./configure --host=$host --cross-prefix=$host- --prefix="$sdk" \
  --enable-static --disable-cli --disable-opencl --enable-strip &&
  sed -i "s/^CC=$host-gcc$/CC=$host-gcc-posix/" config.mak &&
  make -j"$jobs" && make install-lib-static)

# FFmpeg: what media/ uses and nothing else. The readers open files only, through the
# file protocol; the demuxers are the containers a DV tape comes in; the encoders and
# muxers are those of the archives; the filters those of the burn-in and the preview.
step "ffmpeg"
(cd "$work/ffmpeg" && ./configure --prefix="$sdk" --target-os=mingw32 --arch=x86_64 \
  --cross-prefix=$host- --cc=$host-gcc-posix --cxx=$host-g++-posix \
  --pkg-config=pkg-config --pkg-config-flags=--static \
  --enable-shared --disable-static --enable-gpl --disable-autodetect --enable-w32threads \
  --disable-programs --disable-doc --disable-network --disable-everything \
  --disable-avdevice --disable-postproc \
  --enable-zlib --enable-libx264 --enable-libass --enable-libfreetype --enable-libfribidi \
  --enable-protocol=file,pipe \
  --enable-demuxer=avi,dv,mov,matroska,srt,webvtt,ass,microdvd \
  --enable-muxer=matroska,mp4,mov,srt,webvtt,ass,dv,avi \
  --enable-decoder=dvvideo,pcm_s16le,pcm_s16be,pcm_s32le,pcm_u8,srt,subrip,webvtt,ass,ssa,mov_text,microdvd,h264,aac,png,rawvideo \
  --enable-encoder=dvvideo,libx264,aac,pcm_s16le,subrip,srt,webvtt,ass,ssa,movtext,png,rawvideo \
  --enable-parser=dvd_nav,h264,aac \
  --enable-bsf=h264_mp4toannexb,aac_adtstoasc \
  --enable-filter=ass,subtitles,bwdif,yadif,scale,format,setsar,setdar,aresample,null,anull,buffer,buffersink,abuffer,abuffersink,fps,aformat &&
  make -j"$jobs" && make install)

# QtBase: Core, Gui and Widgets with the Windows platform and style plugins. Fonts are
# drawn by FreeType, as on Linux, so that pictures come out the same.
step "qtbase"
qt_build=$work/qt6-base-build
cmake -S "$work/qt6-base" -B "$qt_build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$project_root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$sdk" \
  -DCMAKE_PREFIX_PATH="$sdk" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DBUILD_WITH_PCH=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON -DFEATURE_opengl=OFF \
  -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=ON \
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=ON -DFEATURE_harfbuzz=ON \
  -DFEATURE_system_harfbuzz=ON -DFEATURE_system_zlib=ON -DFEATURE_png=ON \
  -DFEATURE_system_png=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_sql_sqlite=OFF \
  -DFEATURE_pcre2=ON -DFEATURE_system_pcre2=OFF -DFEATURE_icu=OFF \
  -DFEATURE_accessibility=ON
cmake --build "$qt_build" --parallel "$jobs"
cmake --install "$qt_build"

# The runtime of the -posix compilers, which every DLL and program here imports.
for dll in libwinpthread-1.dll libstdc++-6.dll libgcc_s_seh-1.dll; do
  found=$($host-g++-posix -print-file-name=$dll)
  [ -f "$found" ] || found=$(find /usr/lib/gcc/$host /usr/$host/lib -name $dll | head -1)
  install -D -m644 "$found" "$sdk/bin/$dll"
done

rm -rf "$work"
touch "$sdk/.complete"
step "done: $sdk"
echo "$sdk" >&3
