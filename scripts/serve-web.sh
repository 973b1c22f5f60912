#!/usr/bin/env bash
# Serves the browser build on 127.0.0.1 and prints the address. The port is the first free one
# from the given port on (8080 unless told): a port that is taken is skipped, not an error.
# Usage: scripts/serve-web.sh [folder, default build/web/out] [first port, default 8080]
set -euo pipefail
cd "$(dirname "$0")/.."
DIR=${1:-build/web/out}
PORT=${2:-8080}
if [ ! -f "$DIR/orvale.html" ]; then
  echo "no web build in $DIR; run scripts/build-web.sh first" >&2
  exit 1
fi
if ! [[ "$PORT" =~ ^[0-9]+$ ]] || ((PORT < 1 || PORT > 65535)); then
  echo "not a port: $PORT (1 to 65535)" >&2
  exit 2
fi
# One process finds the port and keeps it: nothing can take it between the search and the serving.
exec python3 - "$DIR" "$PORT" <<'PY'
import errno
import functools
import http.server
import socketserver
import sys

directory, first = sys.argv[1], int(sys.argv[2])


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
        ".svg": "image/svg+xml",
    }

    # The page, its manifest and the offline copy's worker are asked for again every time, so a
    # new build is seen at once; the worker itself checks the other files against their hashes.
    def end_headers(self):
        name = self.path.split("?", 1)[0].rsplit("/", 1)[-1]
        if name in ("sw.js", "manifest.webmanifest") or name.endswith(".html") or name == "":
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()


class Server(http.server.ThreadingHTTPServer):
    # Address reuse lets a restart take its port back at once; a port that another server listens
    # on still refuses the bind.
    def server_bind(self):
        # The socket server's bind, without the HTTP server's look-up of the host's full name,
        # which can stall on a machine without a network.
        socketserver.TCPServer.server_bind(self)
        self.server_name, self.server_port = self.server_address[:2]


handler = functools.partial(Handler, directory=directory)
server = None
for port in range(first, 65536):
    try:
        server = Server(("127.0.0.1", port), handler)
        break
    except OSError as e:
        if e.errno not in (errno.EADDRINUSE, errno.EACCES):
            raise
if server is None:
    print(f"no free port from {first} to 65535", file=sys.stderr)
    sys.exit(1)
if port != first:
    print(f"port {first} is taken; serving on {port}", flush=True)
print(f"Orvale: http://127.0.0.1:{port}/orvale.html", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
finally:
    server.server_close()
PY
