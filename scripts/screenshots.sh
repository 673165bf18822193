#!/usr/bin/env bash
# Makes the README's pictures of the window (docs/*.png) in a real X server (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
cmake -S . -B build/tools -DCMAKE_BUILD_TYPE=Release -DVEKKURA_TOOLS=ON -DVEKKURA_TESTS=OFF >/dev/null
cmake --build build/tools -j "$(nproc)" --target make_screenshots
mkdir -p docs
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" ./build/tools/tools/make_screenshots docs
