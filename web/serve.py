#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 trafocalc developers <trafocalc@users.noreply.github.com>
# SPDX-License-Identifier: MIT
"""Serves the browser edition's static site on this machine only.

    serve.py SITE_DIR [PORT]

Listens on 127.0.0.1 (PORT 8080 by default; 0 takes any free port), prints the
address as its first line, once it listens, and serves until interrupted. Types are set here,
not taken from the machine's mime.types, so .wasm is always application/wasm,
which browsers need to compile it while it downloads.
"""
import errno
import functools
import http.server
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {"": "application/octet-stream", **TYPES}
    # Keeps the connection open for the page's other files.
    protocol_version = "HTTP/1.1"

    def end_headers(self):
        # Always ask again, so a rebuilt site is seen at once; the service
        # worker, not the HTTP cache, keeps the page for use offline.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that drops a connection (a page left mid-load) is no
        # fault of the server's: no traceback for it.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8080
    handler = functools.partial(Handler, directory=site)
    try:
        server = Server(("127.0.0.1", port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            advice = "it is in use; stop what uses it, or give another port"
        elif error.errno == errno.EACCES:
            advice = "ports below 1024 need root; give a port from 1024 up"
        else:
            advice = error.strerror
        print(f"serve.py: cannot listen on 127.0.0.1 port {port}: {advice}", file=sys.stderr)
        sys.exit(1)
    with server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        # Said only now that it listens, never before a refusal.
        print("serving the site there; Ctrl+C stops", file=sys.stderr, flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
