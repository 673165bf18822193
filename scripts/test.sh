#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, short fuzz runs, and the install layout.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== tests"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVEKKURA_SANITIZE=ON >/dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

if [ -f fuzz/run.sh ]; then
  echo "== fuzz smoke runs"
  bash fuzz/run.sh 5
fi

if [ -f data/validate.sh ]; then
  echo "== install layout"
  rm -rf build/install-check
  cmake --install build/test --prefix "$PWD/build/install-check" >/dev/null
  bash data/validate.sh "$PWD/build/install-check"
fi
echo "== all checks passed"
