#!/usr/bin/env bash
# Writes the offline copy's worker (sw.js) into a built web folder: the worker of app/web/sw.js
# with the SHA-256 of every file of the build it keeps, and the build's version, a hash of those
# hashes and of the worker itself. The same files give the same worker; any change to one of them
# gives a new worker, which the browser installs as a new build.
# Usage: app/web/stamp-worker.sh <built web folder>
set -euo pipefail
DIR=${1:?usage: stamp-worker.sh <built web folder>}
TEMPLATE="$(dirname "$0")/sw.js"
# The files an installed game needs to start and play; the icons only when the build has them.
REQUIRED=(orvale.html orvale.js orvale.wasm orvale.data manifest.webmanifest)
OPTIONAL=(icon.svg icon-192.png icon-512.png)

files=()
for f in "${REQUIRED[@]}"; do
  if [ ! -f "$DIR/$f" ]; then
    echo "stamp-worker: $DIR/$f is missing: not a web build" >&2
    exit 1
  fi
  files+=("$f")
done
for f in "${OPTIONAL[@]}"; do
  if [ -f "$DIR/$f" ]; then files+=("$f"); fi
done

list=$(cd "$DIR" && sha256sum -- "${files[@]}")
json=$(awk '{ printf "%s\n  \"%s\": \"%s\"", (NR > 1 ? "," : ""), $2, $1 } END { print "" }' <<<"$list")
build=$( (printf '%s\n' "$list"; cat "$TEMPLATE") | sha256sum | cut -c1-16)

python3 - "$TEMPLATE" "$DIR/sw.js" "$build" "{$json}" <<'PY'
import sys

template, target, build, files = sys.argv[1:5]
text = open(template, encoding="utf-8").read()
for mark, value in (("@ORVALE_BUILD@", build), ("/*@ORVALE_FILES@*/ {}", files)):
    if text.count(mark) != 1:
        sys.exit(f"stamp-worker: {template} must hold {mark} once")
    text = text.replace(mark, value)
with open(target + ".tmp", "w", encoding="utf-8") as out:
    out.write(text)
PY
mv "$DIR/sw.js.tmp" "$DIR/sw.js"
echo "offline copy: build $build (${#files[@]} files)"
