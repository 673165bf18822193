#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the layers below the window without Qt, short
# fuzz runs, and the install layout. The builds are the presets of CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$CMAKE_BUILD_PARALLEL_LEVEL}

echo "== tests"
cmake --workflow --preset test
echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --workflow --preset sanitize
echo "== the layers below the window, built and tested without Qt"
cmake --workflow --preset no-qt
echo "== fuzz smoke runs"
bash fuzz/run.sh 5
echo "== install layout and desktop integration"
bash tests/desktop_install_test.sh build/test
echo "== all checks passed"
