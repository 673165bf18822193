#!/usr/bin/env bash
# For reviewers: what has outgrown the sizes the project keeps to. Prints the folders that hold
# more than 15 files of their own (files in their subfolders not counted), the product's C++
# files of more than 450 lines and its functions of more than 80 lines, largest first. The
# product is every folder but tests/; --tests takes the tests' files and functions in too.
#
#   bash scripts/sizes.sh [--tests] [FOLDER…]
#
# Looks at the files git knows or would add (the build trees are ignored), in the whole tree or
# the folders given. The limits can be changed: MAX_FILES=15 MAX_LINES=450 MAX_FUNCTION=80.
# Needs Universal Ctags for the functions (package universal-ctags). It only reports: the exit
# code is 0 whatever it finds.
set -euo pipefail
cd "$(dirname "$0")/.."

maxFiles=${MAX_FILES:-15}
maxLines=${MAX_LINES:-450}
maxFunction=${MAX_FUNCTION:-80}
tests=false
if [[ ${1:-} == --tests ]]; then
  tests=true
  shift
fi

files=$(mktemp)
trap 'rm -f "$files"' EXIT
git ls-files --cached --others --exclude-standard -- "$@" | while read -r f; do
  [[ -f $f ]] && printf '%s\n' "$f"
done >"$files"

# The C++ sources that the line and function limits apply to.
sources() {
  grep -E '\.(cpp|h)$' "$files" | if $tests; then cat; else grep -v '^tests/' || true; fi
}

# A heading, then the lines of standard input, or "  none".
section() {
  echo "$1"
  local any=false line
  while IFS= read -r line; do
    any=true
    echo "  $line"
  done
  $any || echo "  none"
}

awk -F/ -v max="$maxFiles" '
  { folder = NF > 1 ? $0 : "."; sub("/[^/]*$", "", folder); count[folder]++ }
  END { for (f in count) if (count[f] > max) printf "%5d  %s\n", count[f], f }
' "$files" | sort -k1,1nr -k2 | section "folders of more than $maxFiles files:"

sources | while read -r f; do
  n=$(wc -l <"$f")
  if ((n > maxLines)); then printf '%5d  %s\n' "$n" "$f"; fi
done | sort -k1,1nr -k2 | section "files of more than $maxLines lines:"

if ! command -v ctags >/dev/null || ! ctags --version 2>/dev/null | grep -q Universal; then
  echo "functions of more than $maxFunction lines: not checked (Universal Ctags is not installed)"
  exit 0
fi
# One tag per function definition, with its first line, its last line and the class it is in.
# Lambdas are tagged as functions of their own ("__anon…"): they count within the function
# around them.
sources | ctags --languages=C++ --langmap=C++:+.h --c++-kinds=f --fields=+ne -L - -f - |
  awk -F'\t' -v max="$maxFunction" '
    $1 !~ /^__anon/ {
      start = 0; end = 0; owner = ""
      for (i = 4; i <= NF; i++) {
        if ($i ~ /^line:/) start = substr($i, 6)
        else if ($i ~ /^end:/) end = substr($i, 5)
        else if ($i ~ /^(class|struct):/) { owner = $i; sub("^[a-z]+:", "", owner); sub(".*::", "", owner) }
      }
      lines = end - start + 1
      if (end && lines > max) printf "%5d  %s:%d  %s%s\n", lines, $2, start, owner ? owner "::" : "", $1
    }
  ' | sort -k1,1nr -k2 | section "functions of more than $maxFunction lines:"
