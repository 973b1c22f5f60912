#!/usr/bin/env bash
# Installs the Debian packages (and the npm packages of the browser tests) that this machine lacks.
# Usage: scripts/deps.sh [--web-tests] [--fuzz]
#   --fuzz: also clang and its libFuzzer runtime, for the ORVALE_FUZZ build (fuzz/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."

WEB_TESTS=0
FUZZ=0
for arg in "$@"; do
  case "$arg" in
    --web-tests) WEB_TESTS=1 ;;
    --fuzz) FUZZ=1 ;;
    *) echo "usage: scripts/deps.sh [--web-tests] [--fuzz]" >&2; exit 2 ;;
  esac
done

PACKAGES=(cmake ninja-build g++ pkg-config python3 git
          libglfw3-dev libgles-dev libegl-dev libstb-dev nlohmann-json3-dev libsqlite3-dev
          libopenal-dev libmeshoptimizer-dev libgtest-dev libgmock-dev libbenchmark-dev
          fonts-noto-cjk fonttools librsvg2-bin pngquant zopfli brotli emscripten xvfb xauth chromium nodejs npm valgrind clang-format
          python3-matplotlib)
if ((FUZZ)); then PACKAGES+=(clang libclang-rt-14-dev); fi

missing=()
for p in "${PACKAGES[@]}"; do
  # Node.js and npm may come from elsewhere than Debian (their own packages bundle npm): a working
  # command is enough.
  case "$p" in
    nodejs) command -v node >/dev/null 2>&1 && continue ;;
    npm) command -v npm >/dev/null 2>&1 && continue ;;
  esac
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "==> installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ((WEB_TESTS)) && [ -f tests/web/package.json ]; then
  if [ ! -d tests/web/node_modules/playwright-core ]; then
    echo "==> installing the browser-test packages (npm)"
    (cd tests/web && if [ -f package-lock.json ]; then npm ci --no-audit --no-fund; else npm install --no-audit --no-fund; fi)
  fi
fi
