#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 only, with the headers a threaded build needs.

Cross-origin isolation (COOP and COEP) lets the page use SharedArrayBuffer, which worker threads
need; where it is missing the page loads the build without threads. A file with a precompressed
.gz beside it goes out compressed to a browser that accepts gzip.

For the page's tests: --no-isolation leaves the isolation headers out, and --delay NAME=SECONDS
holds back the answer for the file NAME (a slow network for one package).
"""
import argparse
import functools
import http.server
import os
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    isolation = True
    delays = {}

    def end_headers(self):
        if self.isolation:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        delay = self.delays.get(os.path.basename(self.path.split("?")[0]))
        if delay:
            time.sleep(delay)
        path = self.translate_path(self.path)
        gz = path + ".gz"
        if "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(gz):
            try:
                f = open(gz, "rb")
            except OSError:
                return super().send_head()
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.end_headers()
            return f
        return super().send_head()

    def log_message(self, fmt, *args):
        if os.environ.get("LD_WEB_LOG"):
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--port", type=int, default=8642)
    parser.add_argument("--no-isolation", action="store_true")
    parser.add_argument("--delay", action="append", default=[], metavar="NAME=SECONDS")
    args = parser.parse_args()
    Handler.isolation = not args.no_isolation
    Handler.delays = {name: float(seconds) for name, seconds in (d.split("=", 1) for d in args.delay)}
    handler = functools.partial(Handler, directory=args.dir)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
