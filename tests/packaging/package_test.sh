#!/usr/bin/env bash
# The Debian package of a build tree, unpacked with dpkg-deb and checked through the
# programs that read its parts: the binaries themselves, man, bash-completion,
# update-mime-database, appstreamcli, desktop-file-validate, dpkg-parsechangelog.
#   package_test.sh BUILD_DIR
# Exit status 77 (skipped) when a tool it needs is not installed.
set -euo pipefail
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
build=$(realpath "$1")

for tool in cpack dpkg-deb dpkg-parsechangelog man xmllint appstreamcli desktop-file-validate \
  update-mime-database file; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/ensure-deps.sh installs it)"
    exit 77
  fi
done
bash_completion=/usr/share/bash-completion/bash_completion
if [ ! -f $bash_completion ]; then
  echo "SKIP: bash-completion is not installed"
  exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
expect_eq() {  # WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then fail "$1: expected [$2], got [$3]"; fi
}

# The package. Compressed with gzip here: xz, the release's choice, takes longer and
# changes nothing that is checked.
if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" \
  -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  echo "FAIL: cpack" >&2
  exit 1
fi
debs=("$scratch"/out/tembrix_*.deb)
expect_eq "packages made" 1 "${#debs[@]}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
upstream=${version%-*}
expect_eq "file name" "tembrix_${version}_$(dpkg --print-architecture).deb" "$(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in fonts-wqy-zenhei qt6-translations-l10n libqt6widgets6 libavformat59; do
  [[ $depends == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done
[ -n "$(dpkg-deb -f "$deb" Description | sed -n 2p)" ] || fail "no extended description"

root=$scratch/root
dpkg-deb -x "$deb" "$root"

# The binaries run from the unpacked tree, stripped, with the package's version.
for program in tembrix-cli tembrix; do
  binary=$root/usr/bin/$program
  expect_eq "$program --version" "$program $upstream" "$("$binary" --version | head -n 1)"
  [[ $(file -b "$binary") == *", stripped"* ]] || fail "$program is not stripped: $(file -b "$binary")"
done
cli=$root/usr/bin/tembrix-cli

# The manual pages render without a groff warning; every command and every option its
# help names is on the tembrix-cli page; the version is the package's.
for page in tembrix-cli tembrix; do
  file=$root/usr/share/man/man1/$page.1.gz
  if ! LC_ALL=C MANWIDTH=80 man -l "$file" >"$scratch/$page.txt" 2>"$scratch/$page.err"; then
    fail "man -l $page"
  fi
  LC_ALL=C man --warnings -l "$file" 2>"$scratch/$page.warnings" >/dev/null || true
  [ -s "$scratch/$page.warnings" ] && fail "groff warnings for $page: $(cat "$scratch/$page.warnings")"
  grep -q "^$page $upstream " "$scratch/$page.txt" || fail "$page(1) is not of version $upstream"
  grep -q "^SYNOPSIS" "$scratch/$page.txt" || fail "$page(1) has no synopsis"
done
grep -q "tembrix \[FILE\]" "$scratch/tembrix.txt" || fail "tembrix(1) lacks the file argument"
for section in "EXIT STATUS" COMMANDS EXAMPLES; do
  grep -q "^$section" "$scratch/tembrix-cli.txt" || fail "tembrix-cli(1) lacks $section"
done
commands=$("$cli" --help | awk '/^Commands:/ { on = 1; next } on && /^  [a-z]/ && $1 !~ /-/ { print $1 }')
[ -n "$commands" ] || fail "no commands in tembrix-cli --help"
for command in $commands; do
  grep -q "^   tembrix-cli $command\$" "$scratch/tembrix-cli.txt" ||
    fail "tembrix-cli(1) has no section for $command"
  for option in $("$cli" "$command" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
    grep -q -- "$option" "$scratch/tembrix-cli.txt" || fail "tembrix-cli(1) lacks $command $option"
  done
done

# The completion, loaded as bash-completion loads it, in a child shell in a folder of a
# few files. complete_words WORDS... prints what Tab offers for the last word.
completion=$root/usr/share/bash-completion/completions/tembrix-cli
mkdir -p "$scratch/files/pics"
touch "$scratch/files/"{tape.dvdt,tape.avi,mine.ini,notes.txt}
complete_words() {
  (cd "$scratch/files" && PATH="$root/usr/bin:$PATH" bash --norc --noprofile -c '
    source "$1"
    source "$2"
    shift 2
    complete -p tembrix-cli >/dev/null || exit 1
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    function=$(complete -p tembrix-cli | sed -n "s/.*-F \([^ ]*\) .*/\1/p")
    "$function" tembrix-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' \
    completion $bash_completion "$completion" "$@" 2>/dev/null)
}
expect_eq "complete -p" "complete -F _tembrix_cli tembrix-cli" \
  "$(bash --norc --noprofile -c 'source "$1"; source "$2"; complete -p tembrix-cli' \
    completion $bash_completion "$completion")"
expect_eq "tembrix-cli st<Tab>" "stamp " "$(complete_words tembrix-cli st)"
expect_eq "tembrix-cli subtitles --fo<Tab>" "--font-face --font-size --font-style --format " \
  "$(complete_words tembrix-cli subtitles --fo)"
expect_eq "tembrix-cli subtitles <Tab>" "pics tape.dvdt " "$(complete_words tembrix-cli subtitles '')"
expect_eq "tembrix-cli extract <Tab>" "pics tape.avi " "$(complete_words tembrix-cli extract '')"
expect_eq "tembrix-cli stamp --preset <Tab>" "mine.ini pics " \
  "$(complete_words tembrix-cli stamp --preset '')"
expect_eq "tembrix-cli preset <Tab>" "save show " "$(complete_words tembrix-cli preset '')"
expect_eq "tembrix-cli preset save <Tab>" "mine.ini pics " \
  "$(complete_words tembrix-cli preset save '')"
expect_eq "tembrix-cli subtitles tape.dvdt --format=s<Tab>" "scenarist spumux srt " \
  "$(complete_words tembrix-cli subtitles tape.dvdt --format=s)"
# The words offered for an option are the words the program takes: its error for a
# wrong one lists them.
while read -r command option operands; do
  accepted=$(cd "$scratch/files" && { "$cli" $command $operands --$option @ 2>&1 >/dev/null || true; } |
    sed -n "s/.*option --$option takes \(.*\), not '@'.*/\1/p" | tr '|' '\n' | sort | tr '\n' ' ')
  [ -n "$accepted" ] || fail "tembrix-cli $command $operands --$option @ names no values"
  expect_eq "tembrix-cli $command --$option <Tab>" "$accepted" \
    "$(complete_words tembrix-cli $command --$option '')"
done <<'PAIRS'
subtitles format missing.dvdt
stamp format missing.avi
recordings format missing.dvdt
report format missing.avi
preview format missing.dvdt
preview size missing.dvdt
subtitles tv-type missing.dvdt
stamp tv-type missing.avi
subtitles unit missing.dvdt
subtitles undated missing.dvdt
subtitles picture-size missing.dvdt
subtitles display-start missing.dvdt
subtitles end-times missing.dvdt
preset item save missing.ini
PAIRS
[ -e "$scratch/files/missing.ini" ] && fail "a refused preset option wrote the file"

# The file type: update-mime-database reads it into a database of its own, which then
# knows *.dvdt and its names; the desktop entry opens that type with the window.
mime=$root/usr/share/mime/packages/tembrix.xml
xmllint --noout "$mime" || fail "xmllint $mime"
mkdir -p "$scratch/mime/packages"
cp "$mime" "$scratch/mime/packages/"
update-mime-database "$scratch/mime" >/dev/null 2>&1 || fail "update-mime-database"
grep -qx "50:text/x-dvdt:\*.dvdt" "$scratch/mime/globs2" || fail "*.dvdt is not text/x-dvdt"
for lang in "" zh_CN; do
  comment=$(xmllint --xpath "string(//*[local-name()='comment'][$([ -z "$lang" ] &&
    echo "not(@xml:lang)" || echo "@xml:lang='$lang'")])" "$scratch/mime/text/x-dvdt.xml")
  [ -n "$comment" ] || fail "text/x-dvdt has no comment for language '${lang:-C}'"
done
desktop=$root/usr/share/applications/tembrix.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
grep -qx "MimeType=.*text/x-dvdt;.*" "$desktop" || fail "the desktop entry does not open text/x-dvdt"
grep -qx "Exec=tembrix %f" "$desktop" || fail "the desktop entry does not pass the file"
for key in "Name" "Name\[zh_CN\]" "Comment" "Comment\[zh_CN\]"; do
  grep -q "^$key=" "$desktop" || fail "the desktop entry has no $key"
done

# The software centre's entry: valid, of this version, launching this desktop entry.
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
xmllint --noout "${metainfo[0]}" || fail "xmllint ${metainfo[0]}"
appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli validate ${metainfo[0]}"
expect_eq "metainfo release" "$upstream" \
  "$(xmllint --xpath 'string(//releases/release[1]/@version)' "${metainfo[0]}")"
expect_eq "metainfo launchable" "tembrix.desktop" \
  "$(xmllint --xpath 'string(//launchable[@type="desktop-id"])' "${metainfo[0]}")"

# The copyright file is machine-readable and GPL-3+; the changelog is of this version.
doc=$root/usr/share/doc/tembrix
expect_eq "copyright format" \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  "$(head -n 1 "$doc/copyright")"
grep -qx "License: GPL-3+" "$doc/copyright" || fail "copyright names no GPL-3+"
zcat "$doc/changelog.Debian.gz" >"$scratch/changelog"
expect_eq "changelog version" "$version" "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)"

if [ $failures -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package $(basename "$deb") checked"
