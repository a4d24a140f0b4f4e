#!/usr/bin/python3
"""Serves the page's folder on 127.0.0.1 with the headers the page needs.

    web-serve.py DIR PORT [--exit-with-stdin]

--exit-with-stdin: stop when standard input closes (the browser tests hold it open, so a test
runner that dies takes its server with it).

The page is cross-origin isolated (its threads share memory), which asks the server for the
opener and embedder policies on every answer; the service worker keeps them with what it
caches. Compressed copies are not made: the answers go as the files are.
"""
import functools
import http.server
import os
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        # The service worker decides what is fresh; the browser's own cache stays out of it.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    if "--exit-with-stdin" in sys.argv[3:]:
        threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    handler = functools.partial(Handler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    # Port 0 takes a free one; the line names it (the browser tests read it).
    port = server.server_address[1]
    print(f"upmerge: serving {folder} on http://127.0.0.1:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
