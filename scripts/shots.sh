#!/usr/bin/env bash
# Renders every scripted screenshot (tests/app/native/shots/**/*.jsonl) offscreen into OUT_DIR,
# each script in a fresh data folder, so two builds can be compared picture for picture:
#   scripts/shots.sh OUT_DIR [BINARY] [WxH]     (default 780x1688, the phone at 2x)
# A script whose name ends in _en or _zh plays in that language.
#   cmp -s before/x.png after/x.png   (or: scripts/shots.sh --compare BEFORE AFTER)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [[ "${1:-}" == "--compare" ]]; then
  before="$2" after="$3" same=0 differ=0
  while IFS= read -r f; do
    rel="${f#"$before"/}"
    if cmp -s "$f" "$after/$rel"; then same=$((same + 1)); else differ=$((differ + 1)); echo "differs: $rel"; fi
  done < <(find "$before" -name '*.png' | sort)
  echo "$same identical, $differ different"
  [[ $differ == 0 ]]
  exit
fi
out="$(mkdir -p "$1" && cd "$1" && pwd)"
bin="$(realpath "${2:-$here/build/release/app/native/orvale}")"
size="${3:-780x1688}"
export ALSOFT_DRIVERS=null
fail=0
while IFS= read -r script; do
  rel="${script#"$here"/tests/app/native/shots/}"
  dir="$out/${rel%.jsonl}"
  data="$(mktemp -d)"
  mkdir -p "$dir"
  # A script named ..._zh.jsonl (or _en) plays in that language.
  language=()
  if [[ "$script" =~ _(en|zh)\.jsonl$ ]]; then language=(--language "${BASH_REMATCH[1]}"); fi
  if ! (cd "$dir" && "$bin" --developer --data-dir "$data" "${language[@]}" --script "$script" --screenshot last.png --size "$size" >answers.jsonl 2>log.txt); then
    echo "failed: $rel (see $dir/log.txt)"
    fail=1
  fi
  rm -rf "$data"
done < <(find "$here/tests/app/native/shots" -name '*.jsonl' | sort)
echo "pictures in $out: $(find "$out" -name '*.png' | wc -l)"
exit $fail
