#!/usr/bin/env bash
# Remakes the seed files of the container and DV frame corpora: two-frame DV files of a
# flat picture (small, and they pack well) in every container the reader knows. Run on
# demand; the seeds are kept in fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff=(ffmpeg -nostdin -hide_banner -loglevel error -y)
audio=(-f lavfi -i sine=frequency=1000:sample_rate=48000)
encode=(-c:a pcm_s16le -ac 2 -c:v dvvideo -f dv)
"${ff[@]}" -f lavfi -i color=c=gray:size=720x576:rate=25 "${audio[@]}" -t 0.08 -pix_fmt yuv420p \
  -metadata creation_time=2003-12-25T14:30:05Z "${encode[@]}" "$work/pal.dv"
"${ff[@]}" -f lavfi -i color=c=gray:size=720x480:rate=30000/1001 "${audio[@]}" -t 0.066 \
  -pix_fmt yuv411p -metadata creation_time=2019-02-28T23:59:58Z "${encode[@]}" "$work/ntsc.dv"
for f in pal ntsc; do
  "${ff[@]}" -i "$work/$f.dv" -c copy "$work/${f}_type2.avi"
  "${ff[@]}" -i "$work/$f.dv" -c copy "$work/$f.mov"
  "${ff[@]}" -i "$work/$f.dv" -c copy "$work/$f.mkv"
done
# Type-1 AVI (one interleaved "iavs" stream): ffmpeg cannot write it; the tests' writer can.
cat > "$work/type1.cpp" <<'CPP'
#include "tests/support/type1_avi_writer.h"
int main(int, char** argv) { tembrix::testing::WriteType1Avi(argv[1], argv[2], {.open_dml_index = argv[3][0] == '1'}); }
CPP
c++ -std=c++20 -I. -o "$work/type1" "$work/type1.cpp" tests/support/type1_avi_writer.cpp \
  tests/support/test_support.cpp -DTEMBRIX_SOURCE_DIR=\"\" -DTEMBRIX_CLI_PATH=\"\" -lgtest
"$work/type1" "$work/pal.dv" "$work/pal_type1_odml.avi" 1
"$work/type1" "$work/ntsc.dv" "$work/ntsc_type1.avi" 0

out=fuzz/corpus/container
for f in pal.dv ntsc.dv pal_type2.avi ntsc_type2.avi pal.mov ntsc.mov pal.mkv ntsc.mkv \
         pal_type1_odml.avi ntsc_type1.avi; do
  cp "$work/$f" "$out/seed_$f"
done
# One frame of each system for the frame decoder.
head -c 144000 "$work/pal.dv" > fuzz/corpus/dv_frame/seed_pal_frame
head -c 120000 "$work/ntsc.dv" > fuzz/corpus/dv_frame/seed_ntsc_frame
