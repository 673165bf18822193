#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing, and only those.
#   install-deps.sh run    what building and running the program needs (scripts/packages/run.txt)
#   install-deps.sh test   that, and what the tests, benchmarks and fuzz runs need (test.txt)
# What is installed is read from dpkg's status file, so a run that finds everything in place
# starts no package tool, asks for no root rights and prints nothing.
set -euo pipefail
cd "$(dirname "$0")/packages"
lists=(run.txt)
[ "${1:-test}" = run ] || lists+=(test.txt)

# The listed packages with no installed entry in dpkg's status file (for any architecture).
status=/var/lib/dpkg/status
[ -r "$status" ] || status=/dev/null
mapfile -t missing < <(awk -v status="$status" '
  FILENAME == status {
    if ($1 == "Package:") p = $2; else if ($1 == "Status:" && / ok installed$/) ok[p] = 1
    next
  }
  /^[[:space:]]*(#|$)/ { next }
  !($1 in ok) && !seen[$1]++ { print $1 }
' "$status" "${lists[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
