#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Lists every source, script and CMake file that lacks the licence line and
# fails when there is one; with --add, inserts the line where it is missing
# (running it again changes nothing).
#
# Which files carry it, and where:
#   .c .cpp .h                       "// SPDX-License-Identifier: MIT" as the first line
#   .py .sh .cmake CMakeLists.txt    "# SPDX-License-Identifier: MIT" as the first line,
#   and any other file that starts       or the second after a "#!" line
#   with "#!"
# Everything else is data or a template, not a source: .in files (their
# outputs are generated), .desktop, .ini, .dat, .txt lists, pictures, .qrc,
# .dot, Markdown, the package's documents and the fuzz corpus.
#
# Usage: tools/check-spdx.sh [--add] [folder]   (the folder defaults to the checkout's root)
set -euo pipefail
add=0
if [ "${1:-}" = "--add" ]; then
  add=1
  shift
fi
root="$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)"
readonly identifier="SPDX-License-Identifier: MIT"

# The files of the checkout, new ones included; for a folder that is not a
# checkout's root, every file but the build folders.
list_files() {
  if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
    git -C "$root" ls-files -z --cached --others --exclude-standard
  else
    (cd "$root" && find . -path './build*' -prune -o -type f -printf '%P\0')
  fi
}

# The comment mark of the file's kind, or nothing for a file that carries no line.
comment_mark() {
  case "$1" in
    *.in) ;;
    *.c | *.cpp | *.h) echo "//" ;;
    *.py | *.sh | *.cmake | CMakeLists.txt | */CMakeLists.txt) echo "#" ;;
    *) if [ "$(head -c 2 "$root/$1")" = "#!" ]; then echo "#"; fi ;;
  esac
}

# The number of the line that must hold the identifier: the second after a "#!" line.
line_number() {
  if [ "$(head -c 2 "$root/$1")" = "#!" ]; then echo 2; else echo 1; fi
}

missing=()
while IFS= read -r -d '' path; do
  [ -f "$root/$path" ] && [ ! -L "$root/$path" ] || continue
  mark="$(comment_mark "$path")"
  [ -n "$mark" ] || continue
  line="$(line_number "$path")"
  wanted="$mark $identifier"
  [ "$(sed -n "${line}p" "$root/$path")" = "$wanted" ] && continue
  if [ "$add" -eq 0 ]; then
    missing+=("$path")
  elif [ ! -s "$root/$path" ]; then
    printf '%s\n' "$wanted" >"$root/$path"
  elif [ "$line" -eq 2 ]; then
    sed -i "1a\\$wanted" "$root/$path"
  else
    sed -i "1i\\$wanted" "$root/$path"
  fi
done < <(list_files)

if [ ${#missing[@]} -gt 0 ]; then
  echo "These files lack the line \"$identifier\" (tools/check-spdx.sh --add inserts it):" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi
