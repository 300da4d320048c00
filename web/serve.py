#!/usr/bin/env python3
"""Serves the browser build on loopback: serve.py [--port N] FOLDER

Prints the page's address as its first line (port 0 picks a free port). Files go out gzip-compressed
to browsers that accept it, as a web server in front of the game would send them; the compressed
copies are made once per file version and kept in memory.
"""
import argparse
import gzip
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".txt": "text/plain; charset=utf-8",
    ".json": "application/json",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    cache = {}
    lock = threading.Lock()

    def log_message(self, fmt, *args):  # quiet: the page's console is what matters
        pass

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "not found")
            return
        stat = os.stat(path)
        kind = TYPES.get(os.path.splitext(path)[1], "application/octet-stream")
        with open(path, "rb") as f:
            body = f.read()
        encoding = None
        if "gzip" in self.headers.get("Accept-Encoding", ""):
            key = (path, stat.st_mtime_ns, stat.st_size)
            with self.lock:
                packed = self.cache.get(key)
                if packed is None:
                    packed = gzip.compress(body, 6)
                    self.cache[key] = packed
            body, encoding = packed, "gzip"
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("folder")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit(f"serve.py: {args.folder} holds no index.html; build it first with tools/web")
    folder = os.path.abspath(args.folder)

    def handler(*a, **kw):
        return Handler(*a, directory=folder, **kw)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
