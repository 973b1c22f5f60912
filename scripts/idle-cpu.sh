#!/usr/bin/env bash
# CPU of a still island in a native window: the share of one core the game process takes
# (utime + stime from /proc/PID/stat) over SECONDS seconds, after SETTLE seconds of start-up.
# The island is the one tests/app/native/shots/island.jsonl builds (eleven tiles round the castle),
# played offscreen once into a store, then opened in a window on Mesa llvmpipe under Xvfb.
#
#   scripts/idle-cpu.sh [BIN ...]          default build/release/app/native/orvale
#   SECONDS_MEASURED=30 SETTLE=10 SIZE=540x960 scripts/idle-cpu.sh build/release/app/native/orvale /tmp/before/orvale
# REDUCED_MOTION=1 turns the player's "reduced motion" on first (no birds fly, nothing spins): the
# island with nothing moving at all.
set -euo pipefail
cd "$(dirname "$0")/.."
BINS=("$@")
((${#BINS[@]})) || BINS=(build/release/app/native/orvale)
MEASURE=${SECONDS_MEASURED:-30}
SETTLE=${SETTLE:-10}
SIZE=${SIZE:-540x960}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null
(grep -v '^#' tests/app/native/shots/island.jsonl | grep -v '"screenshot"'
 if [[ "${REDUCED_MOTION:-0}" == 1 ]]; then
   echo '{"cmd":"settings_open","direct":true}'
   echo '{"cmd":"settings_toggle","setting":"reducedMotion"}'
 fi
 echo '{"cmd":"advance","seconds":3}'
 echo '{"cmd":"app_quit"}') > "$WORK/island.jsonl"
TICK=$(getconf CLK_TCK)
for bin in "${BINS[@]}"; do
  dir="$WORK/$(echo "$bin" | tr '/' '_')"
  mkdir -p "$dir"
  "$bin" --developer --data-dir "$dir" --script "$WORK/island.jsonl" --screenshot "$dir/island.png" --size "$SIZE" > /dev/null 2>&1
  xvfb-run -a -s "-screen 0 1280x1024x24" "$bin" --data-dir "$dir" --size "$SIZE" > "$dir/out.txt" 2>&1 &
  runner=$!
  sleep "$SETTLE"
  pid=$(pgrep -P "$runner" -f "$bin" | head -1 || true)
  [[ -z "$pid" ]] && pid=$(pgrep -f "^$bin --data-dir $dir" | head -1)
  read -r u0 s0 < <(awk '{print $14, $15}' "/proc/$pid/stat")
  sleep "$MEASURE"
  read -r u1 s1 < <(awk '{print $14, $15}' "/proc/$pid/stat")
  kill "$pid" 2> /dev/null || true
  wait "$runner" 2> /dev/null || true
  python3 -c "import sys; t=(($u1+$s1)-($u0+$s0))/$TICK; print('%s: %.2f CPU s in %d s = %.1f %% of one core' % (sys.argv[1], t, $MEASURE, 100*t/$MEASURE))" "$bin"
done
