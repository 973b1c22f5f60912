#!/usr/bin/env bash
# Benchmarks: builds a Release headless tree, runs every bench/* program with Google Benchmark
# (short timings, for a feel), then runs each program's fixed-work mode under callgrind and prints
# instructions per unit of work (frame, operation), which are stable from run to run.
#
# Usage: scripts/bench.sh [options]
#   --build DIR      build tree to use (default build/bench)
#   --baseline DIR   also measure the programs of another build tree (for example a copy of the
#                    sources before a change, built the same way) and print both side by side
#   --only NAME      only this program (repeatable), e.g. --only bench_engine_frame
#   --no-timings     skip the Google Benchmark runs
#   --no-callgrind   skip the callgrind runs
#   --min-time S     Google Benchmark minimum time per benchmark, seconds (default 0.05)
#
# Callgrind runs go in parallel (one per core); the slowest (the reference registry) takes minutes.
# A program without a fixed-work mode this script knows gets timings only.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=build/bench
BASELINE=""
ONLY=()
TIMINGS=1
CALLGRIND=1
MIN_TIME=0.05
while (($#)); do
  case "$1" in
    --build) BUILD="$2"; shift 2 ;;
    --baseline) BASELINE="$2"; shift 2 ;;
    --only) ONLY+=("$2"); shift 2 ;;
    --no-timings) TIMINGS=0; shift ;;
    --no-callgrind) CALLGRIND=0; shift ;;
    --min-time) MIN_TIME="$2"; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) echo "unknown option: $1 (see --help)" >&2; exit 2 ;;
  esac
done

JOBS=$(nproc)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALE_GRAPHICS=OFF -DORVALE_TESTS=OFF \
      -DORVALE_BENCH=ON > /dev/null

PROGRAMS=()
for src in bench/*.cpp; do
  name=$(basename "$src" .cpp)
  if ((${#ONLY[@]})) && [[ ! " ${ONLY[*]} " =~ " $name " ]]; then continue; fi
  PROGRAMS+=("$name")
done
if ((${#PROGRAMS[@]} == 0)); then echo "no benchmark programs to run" >&2; exit 2; fi
cmake --build "$BUILD" -j "$JOBS" --target "${PROGRAMS[@]}"

if ((TIMINGS)); then
  for name in "${PROGRAMS[@]}"; do
    echo
    echo "==> $name (Google Benchmark, min time ${MIN_TIME} s)"
    "$BUILD/bench/$name" --benchmark_min_time="$MIN_TIME"
  done
fi
((CALLGRIND)) || exit 0
if ! command -v valgrind > /dev/null; then
  echo "valgrind is not installed; skipping the instruction counts (scripts/deps.sh installs it)" >&2
  exit 1
fi

# ---- fixed-work runs: "program|label|program arguments|valgrind options|units|unit name"
# units "-" means: read the count from the program's own line "<n> <op> operations measured".
RUNS=()
for name in "${PROGRAMS[@]}"; do
  src="bench/$name.cpp"
  found=0
  # A frame loop: --frames=N runs N frames inside RunFrames, which is what gets counted.
  if grep -q -- '--frames=' "$src" && grep -q 'RunFrames' "$src"; then
    RUNS+=("$name|--frames=300|--frames=300|--toggle-collect=*RunFrames*|300|frame")
    if grep -q -- '--taps' "$src"; then
      RUNS+=("$name|--frames=300 --taps|--frames=300 --taps|--toggle-collect=*RunFrames*|300|frame")
    fi
    if grep -q -- '--game' "$src"; then
      RUNS+=("$name|--frames=300 --game|--frames=300 --game|--toggle-collect=*RunGameFrames*|300|frame")
    fi
    found=1
  fi
  # Measured operations: --measure=<impl>:<op> toggles collection around each operation itself.
  if grep -q -- '--measure=' "$src" && grep -q 'CALLGRIND_TOGGLE_COLLECT' "$src"; then
    for op in placement turn removal; do
      for impl in ours reference; do
        grep -q "\b$impl\b" "$src" || continue
        RUNS+=("$name|$impl:$op|--measure=$impl:$op|--collect-atstart=no|-|op")
      done
    done
    found=1
  fi
  ((found)) || echo "($name has no fixed-work mode; timings only)"
done
((${#RUNS[@]})) || exit 0

OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

# Runs one fixed-work run of one tree under callgrind; leaves <key>.out (stdout) and <key>.err.
run_one() {  # tree-tag build-dir index
  local tag=$1 dir=$2 i=$3
  IFS='|' read -r name label args vopts units unit <<< "${RUNS[$i]}"
  local exe="$dir/bench/$name" key="$OUT/$tag.$i"
  if [ ! -x "$exe" ]; then
    echo "missing $exe" > "$key.err"
    return 0
  fi
  # shellcheck disable=SC2086
  valgrind --tool=callgrind $vopts --callgrind-out-file="$key.cg" "$exe" $args > "$key.out" 2> "$key.err" || true
}
export -f run_one
export OUT
# Arrays cannot be exported; hand the list over as lines.
printf '%s\n' "${RUNS[@]}" > "$OUT/runs"
jobs_list() {
  for i in "${!RUNS[@]}"; do
    echo "cur $BUILD $i"
    if [ -n "$BASELINE" ]; then echo "base $BASELINE $i"; fi
  done
}
echo
echo "==> callgrind: ${#RUNS[@]} fixed-work runs${BASELINE:+ (and the same on $BASELINE)}, $JOBS at a time"
jobs_list | xargs -P "$JOBS" -L 1 bash -c 'mapfile -t RUNS < "$OUT/runs"; run_one "$@"' _

# Instructions collected, from valgrind's summary line; units, from the arguments or the output.
collected() { grep -o 'Collected : [0-9]*' "$1" 2> /dev/null | awk '{print $3}' | tail -1; }
units_of() {  # units-field stdout-file
  if [ "$1" != "-" ]; then echo "$1"; return; fi
  grep -o '[0-9]* [a-z]* operations measured' "$2" 2> /dev/null | awk '{print $1}' | tail -1
}
per_unit() {  # instructions units
  if [ -z "$1" ] || [ -z "$2" ] || [ "$2" = 0 ]; then echo "n/a"; return; fi
  awk -v i="$1" -v u="$2" 'BEGIN { printf "%.0f", i / u }'
}
group() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }  # 1234567 -> 1,234,567

echo
if [ -n "$BASELINE" ]; then
  printf '%-20s %-22s %8s %16s %16s %8s\n' program run units "Ir/unit" "baseline Ir/unit" change
else
  printf '%-20s %-22s %8s %16s\n' program run units "Ir/unit"
fi
status=0
for i in "${!RUNS[@]}"; do
  IFS='|' read -r name label args vopts units unit <<< "${RUNS[$i]}"
  n=$(units_of "$units" "$OUT/cur.$i.out")
  ir=$(collected "$OUT/cur.$i.err")
  cur=$(per_unit "$ir" "$n")
  [ "$cur" = "n/a" ] && status=1
  curs=$([ "$cur" = "n/a" ] && echo n/a || group "$cur")
  if [ -n "$BASELINE" ]; then
    bn=$(units_of "$units" "$OUT/base.$i.out")
    base=$(per_unit "$(collected "$OUT/base.$i.err")" "$bn")
    bases=$([ "$base" = "n/a" ] && echo n/a || group "$base")
    change=n/a
    if [ "$cur" != "n/a" ] && [ "$base" != "n/a" ] && [ "$base" != 0 ]; then
      change=$(awk -v c="$cur" -v b="$base" 'BEGIN { printf "%+.1f%%", (c - b) * 100 / b }')
    fi
    printf '%-20s %-22s %8s %16s %16s %8s\n' "$name" "$label" "${n:-?} $unit" "$curs" "$bases" "$change"
  else
    printf '%-20s %-22s %8s %16s\n' "$name" "$label" "${n:-?} $unit" "$curs"
  fi
done
echo
echo "Program summaries (this tree):"
for i in "${!RUNS[@]}"; do
  IFS='|' read -r name label _ <<< "${RUNS[$i]}"
  line=$(tail -1 "$OUT/cur.$i.out" 2> /dev/null || true)
  [ -n "$line" ] || line=$(grep -v '^==' "$OUT/cur.$i.err" | tail -1 || true)
  echo "  $name $label: $line"
done
exit $status
