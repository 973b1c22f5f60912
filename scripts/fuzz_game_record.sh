#!/bin/sh
# Fuzzes the game record's reader and checks with libFuzzer (clang), from the seeds in
# fuzz/corpus/game_record. Usage: scripts/fuzz_game_record.sh [SECONDS] (default 60).
# Any crash, sanitizer report or broken round trip stops it with the input in ./crash-*.
set -e
cd "$(dirname "$0")/.."
out=${TMPDIR:-/tmp}/orvale_fuzz_game_record
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. fuzz/fuzz_game_record.cpp \
    game/persistence/SaveData.cpp game/board/HexCoordinates.cpp platform/store/SaveRecord.cpp \
    platform/services/Log.cpp -o "$out"
work=$(mktemp -d)
cp fuzz/corpus/game_record/* "$work/"
"$out" -max_total_time="${1:-60}" -max_len=65536 "$work"
