#!/usr/bin/env bash
# A stored full island opened by the native game, this build against another one, in one session:
# the launch-to-playable wall time (the process started, the content read, the island rebuilt, the
# splash gone) and the peak resident memory of the whole process, rendering offscreen on the
# machine's GL (Mesa llvmpipe here) at the given size.
#
# Usage: bench/native_load.sh BEFORE_BUILD AFTER_BUILD [WxH] [SAMPLES] [ROUNDS]
#   each build tree holds app/native/orvale (Release); AFTER_BUILD also bench/bench_load, whose
#   --record=2499 writes the stored game (every cell of the board but the castle's).
#   WxH 1080x1920 by default, SAMPLES the multisampling (4, as the offscreen default), ROUNDS 3.
#
# The offscreen front end steps the game by 1/60 s a frame, so the frames until the island is
# playable follow from the game time the load takes: FRAMES_BEFORE / FRAMES_AFTER (environment)
# say how many to render; by default the frames the load needs at 16 tiles a frame (the old
# loader) and what the after build's own log line reports.
set -euo pipefail
BEFORE=${1:?before build dir}
AFTER=${2:?after build dir}
SIZE=${3:-1080x1920}
SAMPLES=${4:-4}
ROUNDS=${5:-3}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null

"$AFTER/bench/bench_load" --record=2499 > "$OUT/record.json"
python3 - "$OUT/record.json" "$OUT/store.jsonl" << 'EOF'
import json, sys
rec = open(sys.argv[1]).read()
with open(sys.argv[2], "w") as f:
    f.write(json.dumps({"cmd": "store_set", "key": "Dt_", "value": rec}) + "\n")
    f.write(json.dumps({"cmd": "load", "scene": 1}) + "\n")
    f.write(json.dumps({"cmd": "step", "frames": 400}) + "\n")
EOF

# A data folder holding the full island, as the game saved it on quitting (fresh for every run:
# each run saves again on its way out).
fresh_store() {  # build dir
  rm -rf "$OUT/data"
  "$1/app/native/orvale" --developer --data-dir "$OUT/data" --script "$OUT/store.jsonl" \
    --screenshot "$OUT/made.png" --size 390x844 > /dev/null 2>&1
}

run() {  # tag build frames round
  fresh_store "$2"
  /usr/bin/time -f "%e %M" -o "$OUT/$1.$4.time" "$2/app/native/orvale" --data-dir "$OUT/data" \
    --screenshot "$OUT/$1.png" --frames "$3" --size "$SIZE" --samples "$SAMPLES" --stats \
    > "$OUT/$1.$4.out" 2> "$OUT/$1.$4.err"
}

# Frames to the playable island: 0.1 s of game time, the rebuild's frames, one more.
wait_frames=6
before_frames=${FRAMES_BEFORE:-$((wait_frames + (2499 + 15) / 16 + 1))}
if [ -z "${FRAMES_AFTER:-}" ]; then
  run probe "$AFTER" 40 0
  rebuilt=$(grep -o 'rebuilt in [0-9]* frames' "$OUT/probe.0.err" | awk '{print $3}' | tail -1)
  FRAMES_AFTER=$((wait_frames + ${rebuilt:-1} + 1))
fi

for r in $(seq "$ROUNDS"); do
  run before "$BEFORE" "$before_frames" "$r"
  run after "$AFTER" "$FRAMES_AFTER" "$r"
done
grep -h 'rebuilt in' "$OUT"/after.*.err | sed 's/^/after: /' | tail -"$ROUNDS" || true

best() {  # tag column (1 seconds, 2 KB)
  cat "$OUT/$1".*.time | awk -v c="$2" '{ v = $c + 0; if (b == "" || v < b) b = v } END { print b }'
}
printf '%-8s %8s %14s %16s\n' build frames "playable s" "peak RSS MB"
for tag in before after; do
  frames=$([ "$tag" = before ] && echo "$before_frames" || echo "$FRAMES_AFTER")
  printf '%-8s %8s %14s %16s\n' "$tag" "$frames" "$(best "$tag" 1)" "$(awk -v k="$(best "$tag" 2)" 'BEGIN { printf "%.0f", k / 1024 }')"
done
cp "$OUT/before.png" "${SHOTS:-/tmp}/native_load_before.png" 2> /dev/null || true
cp "$OUT/after.png" "${SHOTS:-/tmp}/native_load_after.png" 2> /dev/null || true
