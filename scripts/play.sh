#!/usr/bin/env bash
# Plays the game: a native window when a display is available, otherwise the web build served on
# 127.0.0.1 for a phone or desktop browser.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${ORVALE_WEB:-0}" != "1" ]; then
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALE_TESTS=OFF -DORVALE_BENCH=OFF
  cmake --build build/release -j "$(nproc)"
  if [ -x build/release/app/native/orvale ]; then
    exec build/release/app/native/orvale "$@"
  fi
  echo "The native window is not built yet; running the headless demo instead."
  exec build/release/app/headless/orvale_demo "$@"
fi

if [ -x scripts/build-web.sh ]; then
  scripts/build-web.sh
  exec scripts/serve-web.sh
fi
echo "No display and no web build yet; running the headless demo instead."
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALE_TESTS=OFF -DORVALE_BENCH=OFF -DORVALE_GRAPHICS=OFF
cmake --build build/release -j "$(nproc)"
exec build/release/app/headless/orvale_demo "$@"
