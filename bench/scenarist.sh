#!/usr/bin/env bash
# Scenarist pictures benchmark: one hour of subtitles (3600) in text-area mode and in
# full-screen 720x576 mode, then ImageMagick's convert making comparable pictures one
# by one (text with two outlines, 4-bit BMP) for comparison; last the same hour as
# spumux PNG pictures.
#
#   bench/scenarist.sh [SUBTITLES] [IMAGEMAGICK_SAMPLES]
set -euo pipefail
cd "$(dirname "$0")/.."
subtitles=${1:-3600}
samples=${2:-100}

bash scripts/ensure-deps.sh imagemagick time >&2
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMBRIX_BUILD_TESTS=OFF \
  -DTEMBRIX_BUILD_BENCH=ON >&2
cmake --build build-bench -j2 --target bench_scenarist >&2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
font=/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc
convert=/usr/bin/convert  # ImageMagick itself

value() { sed -n "s/^$1=//p" "$2"; }

for mode in text-area full-screen; do
  out="$work/$mode"
  echo "== Tembrix, $mode, $subtitles subtitles"
  build-bench/bench/bench_scenarist "$mode" "$out" "$subtitles" | tee "$work/$mode.txt"
  echo "pictures_bytes=$(du -sb "$out/pictures" | cut -f1)"
  ours_ms=$(value ms_per_picture "$work/$mode.txt")
  width=$(value picture_width "$work/$mode.txt")
  height=$(value picture_height "$work/$mode.txt")
  left=$(value text_left "$work/$mode.txt")
  top=$(value text_top "$work/$mode.txt")
  rm -rf "$out/pictures"

  # The same two lines, 24 points at 96 dpi, unsmoothed, at the same places, then the
  # inner and outer borders grown by dilating the text by 1 and 2 pixels (square), laid
  # under it, and a 4-bit BMP written.
  mkdir -p "$work/im-$mode"
  x=$((left + 4)); y1=$((top + 2 + 32)); y2=$((y1 + 49))
  echo "== ImageMagick convert, $mode, $samples pictures one by one"
  # im_picture NUMBER PALETTE [COMMAND...]: PALETTE "-type Palette" makes the 4-bit BMP
  # asked for; "-depth 8" lets ImageMagick pick its own BMP (8-bit), which skips its slow
  # reduction to 16 colours and gives the conservative comparison.
  im_picture() {
    local t
    t=$(printf '10:%02d:%02d' $(($1 / 60 % 60)) $(($1 % 60)))
    "${@:3}" "$convert" -size "${width}x${height}" xc:white +antialias -font "$font" \
      -density 96 -pointsize 24 -fill black -annotate "+$x+$y1" "$t" -annotate "+$x+$y2" "2003.06.15" \
      \( -clone 0 -morphology Erode Square:2 -fill blue -opaque black \) \
      \( -clone 0 -morphology Erode Square:1 -fill red -opaque black \) \
      \( -clone 0 \) -delete 0 -transparent white -background white -flatten \
      $2 "BMP3:$work/im-$mode/$1.bmp"
  }
  for palette in "-type Palette" "-depth 8"; do
    start=$(date +%s.%N)
    for ((i = 0; i < samples; i++)); do im_picture "$i" "$palette"; done
    end=$(date +%s.%N)
    im_ms=$(awk -v s="$start" -v e="$end" -v n="$samples" 'BEGIN { print (e - s) * 1000 / n }')
    echo "-- convert ... $palette: $(identify -format '%m %wx%h %z-bit' "$work/im-$mode/0.bmp")"
    im_picture "$samples" "$palette" /usr/bin/time -f "imagemagick_peak_rss_kb=%M" 2>&1 | tail -1
    printf 'imagemagick_ms_per_picture=%.2f\n' "$im_ms"
    printf 'tembrix_ms_per_picture=%.4f\n' "$ours_ms"
    awk -v im="$im_ms" -v ours="$ours_ms" 'BEGIN { printf "speedup=%.0fx\n", im / ours }'
  done
done

# The same hour as spumux PNG pictures with their XML file.
for mode in spumux-text-area spumux-full-screen; do
  echo "== Tembrix, $mode, $subtitles subtitles"
  build-bench/bench/bench_scenarist "$mode" "$work/$mode" "$subtitles"
  echo "pictures_bytes=$(du -sb "$work/$mode/pictures" | cut -f1)"
done
