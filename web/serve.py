#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 only, with the headers a threaded build needs.

Cross-origin isolation (COOP and COEP) lets the page use SharedArrayBuffer, which worker threads
need; where it is missing the page loads the build without threads. A file with a precompressed
.gz beside it goes out compressed to a browser that accepts gzip.

For the page's tests: --no-isolation leaves the isolation headers out, --delay NAME=SECONDS
holds back the answer for the file NAME (a slow network for one package), and --hold NAME holds
it back until the page asks for /release/NAME (a package that comes when the test says).
"""
import argparse
import functools
import http.server
import os
import threading
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    isolation = True
    delays = {}
    holds = {}  # file name: the event that lets it go
    longest_hold = 600  # seconds: a test that never lets go fails rather than hangs

    def do_GET(self):
        parts = self.path.split("?")[0].split("/")
        if len(parts) == 3 and parts[1] == "release" and parts[2] in self.holds:
            self.holds[parts[2]].set()
            self.send_response(204)
            self.end_headers()
            return
        super().do_GET()

    def end_headers(self):
        if self.isolation:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        name = os.path.basename(self.path.split("?")[0])
        delay = self.delays.get(name)
        if delay:
            time.sleep(delay)
        if name in self.holds:
            self.holds[name].wait(self.longest_hold)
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
    parser.add_argument("--hold", action="append", default=[], metavar="NAME")
    args = parser.parse_args()
    Handler.isolation = not args.no_isolation
    Handler.delays = {name: float(seconds) for name, seconds in (d.split("=", 1) for d in args.delay)}
    Handler.holds = {name: threading.Event() for name in args.hold}
    handler = functools.partial(Handler, directory=args.dir)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
