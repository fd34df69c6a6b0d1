#!/usr/bin/env bash
# Makes the compressed manual page of PROGRAM with help2man from its --help and --version,
# with the sections of INCLUDE added. With --commands, every command the program's help
# lists gets its own subsection made from `PROGRAM COMMAND --help`, so the page says
# what the program says and cannot drift from it.
#   make-man-page.sh [--commands] PROGRAM "SHORT DESCRIPTION" INCLUDE OUTPUT.gz
set -euo pipefail
commands=0
if [ "$1" = --commands ]; then
  commands=1
  shift
fi
program=$1 description=$2 include=$3 output=$4
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cp "$include" "$scratch/include.h2m"
if [ $commands = 1 ]; then
  {
    echo "[COMMANDS]"
    # The commands are the first words of the lines under "Commands:" in the help.
    "$program" --help | awk '/^Commands:/ { on = 1; next }
                             on && /^  [a-z]/ && $1 !~ /-/ { print $1 }' |
      while read -r command; do
        "$program" "$command" --help | perl "$here/help-to-man.pl" "$(basename "$program") $command"
      done
  } >>"$scratch/include.h2m"
fi
help2man --no-info --section=1 --name="$description" --include="$scratch/include.h2m" \
  --output="$scratch/page.1" "$program"
# The page's date is the build's own when SOURCE_DATE_EPOCH is not set.
gzip -9n -c "$scratch/page.1" >"$output.tmp"
mv "$output.tmp" "$output"
