#!/bin/sh
# Builds the fuzz targets with clang and runs each for the given seconds (default 5), starting
# from the seeds in fuzz/seeds. Corpora and crash inputs stay in the build folder.
#   fuzz/run.sh [seconds]        build folder: $VEKKURA_FUZZ_BUILD, else build/fuzz
set -eu
secs=${1:-5}
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${VEKKURA_FUZZ_BUILD:-$repo/build/fuzz}

cmake -S "$repo" --preset fuzz -B "$build" >/dev/null
# The whole build, as `cmake --workflow --preset fuzz` makes it: everything else that links the
# instrumented libraries must link too.
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

status=0
for name in puzzle_file settings text_to_int picture_header; do
    corpus="$build/corpus/$name"
    artifacts="$build/artifacts"
    mkdir -p "$corpus" "$artifacts"
    cp "$repo/fuzz/seeds/$name/"* "$corpus/"
    echo "== fuzz_$name for ${secs}s"
    if ! "$build/fuzz/fuzz_$name" -max_total_time="$secs" -max_len=65536 -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$artifacts/$name-" -print_final_stats=1 "$corpus"; then
        echo "fuzz_$name found a problem; see $artifacts" >&2
        status=1
    fi
done
exit $status
