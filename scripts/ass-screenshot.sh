#!/usr/bin/env bash
# Makes docs/ass-burned-in.png: on the left a frame of a test video with the ASS
# subtitle burned in by FFmpeg's libass "subtitles" filter, on the right the same frame
# with the Scenarist picture of the same second laid over it at its Display_Area, its
# key colours turned into the palette colours the DVD player would show (the window's
# defaults: white text, black inner border at contrast 12, black outer border at 9). The
# ASS subtitle is one event: its one ring is as wide as both borders, in the outer
# border's black at contrast 9.
#
#   scripts/ass-screenshot.sh [path/to/tembrix-cli]   (default build-dev/cli/tembrix-cli)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build-dev/cli/tembrix-cli}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '00000001 03 06 15 10 15 58\r\n00000026 03 06 15 10 15 59\r\n00000051 03 06 15 10 16 00\r\n00000076 03 06 15 10 16 01\r\n00000100' \
  > "$work/tape.dvdt"
font=(--font-face "WenQuanYi Zen Hei")
"$cli" subtitles "$work/tape.dvdt" --format ass "${font[@]}" -o "$work/tape.ass" >/dev/null
mkdir "$work/pics"
"$cli" subtitles "$work/tape.dvdt" --format scenarist "${font[@]}" --pictures "$work/pics" \
  -o "$work/tape.sst" >/dev/null

# The third subtitle (list frames 51 to 75, 10:16:00) is on the frame at 2.5 s.
read -r left top _ < <(sed -n 's/^Display_Area (\([0-9]*\) \([0-9]*\) .*/\1 \2 x/p' "$work/tape.sst")
picture=$(ls "$work/pics"/*.3.bmp)
ffmpeg -nostdin -v error -y -f lavfi -i "testsrc2=size=720x576:rate=25:duration=4" -i "$picture" \
  -filter_complex "
    [0]split[a][b];
    [a]subtitles=filename=$work/tape.ass[ass];
    [1]format=rgba,geq=
      r='if(lt(r(X,Y)+g(X,Y)+b(X,Y),30),255,0)':
      g='if(lt(r(X,Y)+g(X,Y)+b(X,Y),30),255,0)':
      b='if(lt(r(X,Y)+g(X,Y)+b(X,Y),30),255,0)':
      a='if(gt(r(X,Y)+g(X,Y)+b(X,Y),700),0,if(lt(r(X,Y)+g(X,Y)+b(X,Y),30),255,if(gt(r(X,Y),200),204,153)))'[pic];
    [b][pic]overlay=$left:$top[sst];
    [ass][sst]hstack" \
  -ss 2.5 -frames:v 1 docs/ass-burned-in.png
echo "docs/ass-burned-in.png"
