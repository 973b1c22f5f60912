#!/usr/bin/env bash
# The kill test: the store saving a growing island as fast as it can is killed with SIGKILL at
# random moments; after every kill the next start must find a valid island no older than the last
# save that was confirmed before the kill. A run in which no save was ever confirmed fails: its
# checks would have compared nothing.
#
# Usage: scripts/kill-test.sh STRESS_BINARY [KILLS (default 20)] [SEED]
#   STRESS_BINARY is orvale_store_stress from a build (e.g. build/asan/app/headless/orvale_store_stress)
set -euo pipefail
BIN=${1:?usage: kill-test.sh STRESS_BINARY [KILLS] [SEED]}
KILLS=${2:-20}
RANDOM=${3:-$$}
DIR=$(mktemp -d "${TMPDIR:-/tmp}/orvale-kill.XXXXXX")
trap 'rm -rf "$DIR"' EXIT
OUT="$DIR/out.txt"
fail=0
confirmedMax=0
runsWithASave=0
started=$(date +%s)
for ((k = 1; k <= KILLS; k++)); do
  : >"$OUT"
  "$BIN" --data-dir "$DIR/data" >"$OUT" 2>>"$DIR/err.txt" &
  pid=$!
  # 5 to 300 ms into the run: during opening, recovery, a save, a flush or a backup.
  sleep "0.$(printf '%03d' $((5 + RANDOM % 296)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  confirmed=$(grep -o '^saved [0-9]*$' "$OUT" | tail -n 1 | cut -d' ' -f2 || true)
  confirmed=${confirmed:-0}
  ((confirmed > 0)) && runsWithASave=$((runsWithASave + 1))
  ((confirmed > confirmedMax)) && confirmedMax=$confirmed
  if ! got=$("$BIN" --data-dir "$DIR/data" --check 2>>"$DIR/err.txt"); then
    echo "kill $k: the store is not valid: $got"
    fail=$((fail + 1))
    continue
  fi
  seq=0
  [[ $got == seq\ * ]] && seq=${got#seq }
  if ((seq < confirmedMax)); then
    echo "kill $k: the store holds save $seq, older than the confirmed save $confirmedMax"
    fail=$((fail + 1))
  fi
done
elapsed=$(($(date +%s) - started))
echo "kill test: $KILLS kills ($runsWithASave after a confirmed save), last confirmed save $confirmedMax, $fail failures, ${elapsed}s"
if ((confirmedMax == 0)); then
  echo "kill test: no save was ever confirmed, so nothing was checked"
  tail -n 5 "$DIR/err.txt" 2>/dev/null || true
  exit 1
fi
if ((fail > 0)); then
  echo "$((KILLS - fail)) passed, $fail failed"
  exit 1
fi
