#!/usr/bin/env bash
# Builds the browser version into <build dir>/out (default build/web/out):
#   orvale.html, orvale.js, orvale.wasm, orvale.data, manifest.webmanifest, icon.svg, icon-*.png,
#   and sw.js, the offline copy's worker, stamped with this build's files (app/web/stamp-worker.sh);
# and beside each file that compresses, its brotli (.br) and gzip (.gz) copy for the server.
# Usage: scripts/build-web.sh [build dir]     (JOBS=n limits the parallel compiles; default: all cores)
# Built with warnings as errors, like the native build.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/web}
OUT="$BUILD/out"
# emscripten's optimiser needs the Debian node modules (acorn).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The cross toolchain re-roots file searches into its sysroot, where the system CJK font is not:
# name it for the font subset step.
EXTRA=()
CJK=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
if [ -f "$CJK" ]; then EXTRA+=("-DORVALE_CJK_FONT=$CJK"); fi
# Optimised for size, across the whole program (-flto), compiled and linked alike: the download is
# what a phone waits for. Against -O3: the wasm 2.05 MB -> 1.26 MB, 718 KB -> 494 KB gzip.
# The page runs one thread: function-local statics need no guards against another thread.
OPT="-Oz -flto -DNDEBUG -fno-threadsafe-statics"
emcmake cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALE_WERROR=ON -DORVALE_TESTS=OFF \
  -DORVALE_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELEASE=$OPT" "-DCMAKE_C_FLAGS_RELEASE=$OPT" "${EXTRA[@]}" >/dev/null
cmake --build "$BUILD" --target orvale_web -j "${JOBS:-$(nproc)}"

mkdir -p "$OUT"
for f in orvale.html orvale.js orvale.data manifest.webmanifest icon.svg; do
  cp "$BUILD/app/web/$f" "$OUT/"
done
# One more size pass over the linked wasm: with the whole program in view it finds what the link's
# own pass left (-6.6 KB, -4.1 KB gzip). Imports, exports and the function table stay as they are.
if command -v wasm-opt >/dev/null; then
  wasm-opt -Oz "$BUILD/app/web/orvale.wasm" -o "$OUT/orvale.wasm"
else
  cp "$BUILD/app/web/orvale.wasm" "$OUT/"
fi
# Home-screen icons: the art's own when built, else drawn from the page's SVG icon.
for size in 192 512; do
  if [ -f "$BUILD/assets/icon-$size.png" ]; then
    cp "$BUILD/assets/icon-$size.png" "$OUT/"
  elif command -v rsvg-convert >/dev/null; then
    rsvg-convert -w $size -h $size app/web/icon.svg -o "$OUT/icon-$size.png"
  fi
done
# The offline copy's worker, last: it holds the hash of every file above.
app/web/stamp-worker.sh "$OUT"
# Compressed once here, at the strongest settings, so the server only picks a file. The PNG icons
# are compressed already. A copy left from an earlier build would go out stale: remove them first.
rm -f "$OUT"/*.br "$OUT"/*.gz
# gzip's copies come from zopfli when it is installed (package zopfli): the same format, 4-5 %
# smaller than gzip -9 (the wasm 520 -> 497 KB), in a few seconds.
if ! command -v zopfli >/dev/null; then echo "zopfli not found (package zopfli): gzip -9 copies made" >&2; fi
for f in orvale.html orvale.js orvale.wasm orvale.data manifest.webmanifest icon.svg sw.js; do
  if command -v zopfli >/dev/null; then
    zopfli --i15 -c "$OUT/$f" >"$OUT/$f.gz"
    gzip -dc "$OUT/$f.gz" | cmp -s - "$OUT/$f" || { echo "$f.gz does not unpack to $f" >&2; exit 1; }
  else
    gzip -9 -n -k -f "$OUT/$f"
  fi
  if command -v brotli >/dev/null; then
    brotli -q 11 -k -f "$OUT/$f"
  else
    echo "brotli not found (package brotli): only gzip copies made" >&2
  fi
done
echo "web build: $OUT"
ls -l "$OUT" | awk 'NR > 1 { printf "  %-26s %10d bytes\n", $9, $5 }'
# What a first visit downloads: the page and what it asks for, and what the offline copy's worker
# fetches when it installs (the home-screen icons too). A file without a compressed copy goes out
# as it is.
size() { if [ -f "$1" ]; then stat -c %s "$1"; else echo "$2"; fi; }
printf '  %-22s %10s %10s %10s\n' "first visit" raw gzip brotli
total_raw=0 total_gz=0 total_br=0
for f in orvale.html orvale.js orvale.wasm orvale.data manifest.webmanifest icon.svg sw.js icon-192.png icon-512.png; do
  [ -f "$OUT/$f" ] || continue
  raw=$(size "$OUT/$f" 0)
  gz=$(size "$OUT/$f.gz" "$raw")
  br=$(size "$OUT/$f.br" "$gz")
  printf '  %-22s %10d %10d %10d\n' "$f" "$raw" "$gz" "$br"
  total_raw=$((total_raw + raw)) total_gz=$((total_gz + gz)) total_br=$((total_br + br))
done
printf '  %-22s %10d %10d %10d\n' total "$total_raw" "$total_gz" "$total_br"
