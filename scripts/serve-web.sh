#!/usr/bin/env bash
# Serves the browser build on 127.0.0.1 and prints the address. The port is the first free one
# from the given port on (8080 unless told): a port that is taken is skipped, not an error.
# Usage: scripts/serve-web.sh [folder, default build/web/out] [first port, default 8080]
# A file with a compressed copy beside it (name.br, name.gz, made by scripts/build-web.sh) goes out
# compressed to a browser that accepts it, brotli first, with the plain file's type; else plain.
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
import os
import socketserver
import sys

directory, first = sys.argv[1], int(sys.argv[2])


def accepted_encodings(header):
    """The content codings an Accept-Encoding header allows (q above 0) and those it refuses (q=0);
    "*" stands for any coding not named."""
    allowed, refused = set(), set()
    for item in header.split(","):
        name, _, params = item.strip().partition(";")
        name, q = name.strip().lower(), 1.0
        for p in params.split(";"):
            key, _, value = p.strip().partition("=")
            if key.strip().lower() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name:
            (allowed if q > 0 else refused).add(name)
    return allowed, refused


class Precompressed:
    """Answers with name.br or name.gz when it exists and the browser accepts that coding."""
    codings = (("br", ".br"), ("gzip", ".gz"))

    def send_head(self):
        self._vary = False
        path = self.translate_path(self.path)
        if not os.path.isfile(path):
            return super().send_head()
        # A copy older than its file is left from an earlier build: never serve it.
        plain = os.stat(path).st_mtime
        present = [(coding, path + ext) for coding, ext in self.codings
                   if os.path.isfile(path + ext) and os.stat(path + ext).st_mtime >= plain]
        allowed, refused = accepted_encodings(self.headers.get("Accept-Encoding", ""))
        for coding, copy in present:
            if coding in allowed or ("*" in allowed and coding not in refused):
                f = open(copy, "rb")
                try:
                    size = os.fstat(f.fileno()).st_size
                    self.send_response(200)
                    self.send_header("Content-Type", self.guess_type(path))
                    self.send_header("Content-Encoding", coding)
                    self.send_header("Content-Length", str(size))
                    self.send_header("Last-Modified", self.date_time_string(plain))
                    self.send_header("Vary", "Accept-Encoding")
                    self.end_headers()
                    return f
                except Exception:
                    f.close()
                    raise
        self._vary = bool(present)
        return super().send_head()

    def end_headers(self):
        # The plain answer of a file that also goes out compressed differs by Accept-Encoding too.
        if getattr(self, "_vary", False):
            self.send_header("Vary", "Accept-Encoding")
            self._vary = False
        super().end_headers()


class Handler(Precompressed, http.server.SimpleHTTPRequestHandler):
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
