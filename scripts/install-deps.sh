#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing, and only those.
#   install-deps.sh run    what building and running the program needs (scripts/packages/run.txt)
#   install-deps.sh test   that, and what the tests, benchmarks and fuzz runs need (test.txt)
set -euo pipefail
cd "$(dirname "$0")/packages"
lists=(run.txt)
[ "${1:-test}" = run ] || lists+=(test.txt)

mapfile -t packages < <(grep -hv '^\s*\(#\|$\)' "${lists[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
