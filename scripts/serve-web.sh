#!/usr/bin/env bash
# Serves the browser build on 127.0.0.1 and prints the address.
# Usage: scripts/serve-web.sh [folder, default build/web/out] [port, default 8080]
set -euo pipefail
cd "$(dirname "$0")/.."
DIR=${1:-build/web/out}
PORT=${2:-8080}
if [ ! -f "$DIR/orvale.html" ]; then
  echo "no web build in $DIR; run scripts/build-web.sh first" >&2
  exit 1
fi
echo "Orvale: http://127.0.0.1:$PORT/orvale.html"
exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$DIR"
