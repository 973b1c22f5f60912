#!/bin/sh
# Fuzzes the game record's reader and checks with libFuzzer (clang), from the seeds in
# fuzz/corpus/fuzz_game_record, in the ORVALE_FUZZ build of fuzz/CMakeLists.txt (build/fuzz).
# Usage: scripts/fuzz_game_record.sh [SECONDS] (default 60).
# Any crash, sanitizer report or broken round trip stops it with the input in ./crash-*. New inputs
# land in a temporary folder (printed); fuzz/CMakeLists.txt says how to merge the ones that matter
# into the checked-in corpus.
set -e
cd "$(dirname "$0")/.."
JOBS=${JOBS:-4}
BUILD=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVALE_FUZZ=ON -DORVALE_SANITIZE=ON \
    -DORVALE_GRAPHICS=OFF -DORVALE_TESTS=OFF -DORVALE_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target fuzz_game_record
work=$(mktemp -d "${TMPDIR:-/tmp}/orvale_fuzz_game_record.XXXXXX")
echo "new inputs: $work"
"$BUILD/fuzz/fuzz_game_record" -max_total_time="${1:-60}" -max_len=65536 "$work" fuzz/corpus/fuzz_game_record
