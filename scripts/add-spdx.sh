#!/usr/bin/env bash
# Puts the licence line "// SPDX-License-Identifier: GPL-3.0-or-later" first in every C++
# source and header of the repository (committed or new, outside the fuzz inputs in
# fuzz/corpus/ and fuzz/regressions/) that does not begin with it. Running it again
# changes nothing, so it can follow every merge.
set -euo pipefail
cd "$(dirname "$0")/.."
line='// SPDX-License-Identifier: GPL-3.0-or-later'
changed=0
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  if [ "$(head -n 1 "$file")" != "$line" ]; then
    contents=$(cat "$file"; echo x)
    printf '%s\n%s' "$line" "${contents%x}" >"$file"
    changed=$((changed + 1))
  fi
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
  grep -zvE '^fuzz/(corpus|regressions)/')
echo "add-spdx: $changed file(s) given the licence line"
