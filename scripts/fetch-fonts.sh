#!/usr/bin/env bash
# Unpacks the typefaces of tools/pictures/typefaces.txt into a private folder, for drawing the
# picture import's training and benchmark pictures; nothing is installed, so the machine's own
# font configuration stays as it is. Prints the folder; the font files lie under its usr/share/fonts.
#   bash scripts/fetch-fonts.sh [FOLDER]     (default: build/fonts)
set -euo pipefail
cd "$(dirname "$0")/.."
dest=$(realpath -m "${1:-build/fonts}")
list=tools/pictures/typefaces.txt
mkdir -p "$dest/debs"
mapfile -t packages < <(grep -v '^#' "$list" | awk 'NF == 3 { print $3 }' | sort -u)
missing=()
for p in "${packages[@]}"; do
  [ -e "$dest/debs/$p.done" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  (cd "$dest/debs" && apt-get download "${missing[@]}" >/dev/null 2>&1) || {
    echo "fetch-fonts: apt-get download failed (run apt-get update first?)" >&2
    exit 1
  }
  for p in "${missing[@]}"; do
    for deb in "$dest/debs/${p}"_*.deb; do
      dpkg -x "$deb" "$dest"
    done
    touch "$dest/debs/$p.done"
  done
fi
echo "$dest"
