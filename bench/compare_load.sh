#!/usr/bin/env bash
# The island load and the save, this build against another one, in one session: Google Benchmark
# timings of both builds taken in turns (so both see the same machine load), then callgrind
# instruction counts of one rebuild of each size (stable from run to run).
#
# Usage: bench/compare_load.sh BEFORE_BUILD AFTER_BUILD [ROUNDS]
#   each build tree holds bench/bench_load and bench/bench_save (Release), e.g.
#   cmake --preset release && cmake --build build/release --target bench_load bench_save
#   ROUNDS: how many times each build's timings are taken (default 3); the least is reported.
set -euo pipefail
BEFORE=${1:?before build dir}
AFTER=${2:?after build dir}
ROUNDS=${3:-3}
SIZES=(250 1250 2500)
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

for r in $(seq "$ROUNDS"); do
  for tag in before after; do
    dir=$([ "$tag" = before ] && echo "$BEFORE" || echo "$AFTER")
    "$dir/bench/bench_load" --benchmark_format=csv 2> /dev/null > "$OUT/$tag.load.$r.csv"
    "$dir/bench/bench_save" --benchmark_filter='BM_SaveRecord' --benchmark_format=csv 2> /dev/null \
      > "$OUT/$tag.save.$r.csv"
  done
done

# Least real time in ms over the rounds for the benchmark of that exact name.
best() {  # tag kind name/arg
  cat "$OUT/$1.$2".*.csv | awk -F, -v n="\"$3\"" '$1 == n { t = $3 + 0; u = $5;
      gsub(/"/, "", u); if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3;
      if (b == "" || t < b) b = t } END { if (b == "") print "n/a"; else printf "%.1f", b }'
}

for n in "${SIZES[@]}"; do
  for tag in before after; do
    dir=$([ "$tag" = before ] && echo "$BEFORE" || echo "$AFTER")
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$OUT/$tag.$n.cg" \
      "$dir/bench/bench_load" --measure="$n" > /dev/null 2> "$OUT/$tag.$n.err" &
  done
done
wait
ir() { grep -o 'Collected : [0-9]*' "$OUT/$1.$2.err" | awk '{print $3}' | tail -1; }
group() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }

printf '%-6s %12s %12s %16s %16s %8s\n' tiles "before ms" "after ms" "before Ir" "after Ir" "Ir"
for n in "${SIZES[@]}"; do
  b=$(ir before "$n")
  a=$(ir after "$n")
  change=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%+.0f%%", (a - b) * 100 / b }')
  printf '%-6s %12s %12s %16s %16s %8s\n' "$n" "$(best before load "BM_RebuildStoredTiles/$n/iterations:3")" \
    "$(best after load "BM_RebuildStoredTiles/$n/iterations:3")" "$(group "$b")" "$(group "$a")" "$change"
done
echo
printf '%-6s %12s %12s   (save: the record written as text and checked)\n' tiles "before ms" "after ms"
for n in 250 1250 2499; do
  printf '%-6s %12s %12s\n' "$n" "$(best before save "BM_SaveRecord/$n")" "$(best after save "BM_SaveRecord/$n")"
done
