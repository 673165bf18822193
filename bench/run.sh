#!/usr/bin/env bash
# Builds the benchmarks in Release, runs them and prints each figure beside its baseline and goal.
# Every benchmark runs REPS times (7 unless set), interleaved at random with the others, so that a
# figure and its baseline see the same load of a shared machine; the report gives the median and
# the spread.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
out=$(mktemp)
./build/bench/bench/vekkura_bench --benchmark_format=json --benchmark_out="$out" \
  --benchmark_out_format=json --benchmark_repetitions="${REPS:-7}" \
  --benchmark_enable_random_interleaving=true "$@" >/dev/null 2>&1
python3 bench/report.py "$out"
rm -f "$out"
echo
echo "picture import (bench/import/import_bench.cpp), on typefaces held out of the digit reader's training:"
# The pictures are drawn in the typefaces of tools/pictures/typefaces.txt, unpacked (not installed)
# by scripts/fetch-fonts.sh unless VEKKURA_FONTS names a folder that holds them already.
VEKKURA_FONTS=${VEKKURA_FONTS:-$(bash scripts/fetch-fonts.sh)} \
  ./build/bench/bench/vekkura_import_bench ${IMPORT_COUNT:+--count "$IMPORT_COUNT"} 2>/dev/null
