#!/usr/bin/env bash
# Makes the README's pictures of the window (docs/*.png) in a real X server (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
cmake --preset tools >/dev/null
cmake --build --preset screenshots -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
mkdir -p docs
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" ./build/tools/tools/screenshots/make_screenshots docs
