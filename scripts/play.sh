#!/usr/bin/env bash
# Plays the game: a native window when a display is available, otherwise the web build served on
# 127.0.0.1 on the first free port from 8080, whose address it prints, for a phone or desktop
# browser (ORVALE_WEB=1 forces the web build).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${ORVALE_WEB:-0}" != "1" ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALE_TESTS=OFF -DORVALE_BENCH=OFF >/dev/null
  cmake --build build/release --target orvale -j "$(nproc)"
  exec build/release/app/native/orvale "$@"
fi

echo "No display here: building the web version."
scripts/build-web.sh
exec scripts/serve-web.sh
