#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVEKKURA_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
exec ./build/release/app/vekkura
