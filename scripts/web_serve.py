#!/usr/bin/env python3
"""Serves the web build (build/web/) as static files, compressed for browsers that take gzip.

    web_serve.py [--dir build/web] [--host 0.0.0.0] [--port 8080]

By default it listens on every interface, so a phone on the same network can open the page,
and prints the addresses to open. --port 0 picks a free port; the first line printed is always
"serving http://HOST:PORT/" with the address it listens on.

Files are sent gzip-compressed to a browser that accepts it (pictures as they are, being
compressed already); each is compressed once and kept until it changes on disk, and is tagged with its content's digest, so
a browser that asks again with the tag gets "not modified" unless the file changed.
"""
import argparse
import functools
import gzip
import hashlib
import http.server
import threading
import os
import subprocess
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
    }
    compressed_types = (".html", ".js", ".wasm", ".data", ".webmanifest", ".json")
    packed = {}  # path -> (mtime, size, gzip bytes, tag)
    packed_lock = threading.Lock()

    def do_GET(self):
        self.send_compressed(True) or super().do_GET()

    def do_HEAD(self):
        self.send_compressed(False) or super().do_HEAD()

    def send_compressed(self, with_body):
        """Sends the file gzip-compressed when that suits it; False leaves it to the plain path."""
        accepts = self.headers.get("Accept-Encoding", "")
        if "gzip" not in [a.split(";")[0].strip() for a in accepts.split(",")]:
            return False
        path = self.translate_path(self.path)
        if not path.endswith(self.compressed_types) or not os.path.isfile(path):
            return False
        body, tag = self.gzip_of(path)
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.end_headers()
            return True
        self.send_response(200)
        self.send_header("ETag", tag)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        if with_body:
            self.wfile.write(body)
        return True

    def gzip_of(self, path):
        stat = os.stat(path)
        with self.packed_lock:
            kept = self.packed.get(path)
            if kept and kept[:2] == (stat.st_mtime_ns, stat.st_size):
                return kept[2:]
        with open(path, "rb") as f:
            data = f.read()
        body = gzip.compress(data, compresslevel=9, mtime=0)
        tag = '"' + hashlib.sha256(data).hexdigest()[:32] + '-gz"'
        with self.packed_lock:
            self.packed[path] = (stat.st_mtime_ns, stat.st_size, body, tag)
        return body, tag

    def end_headers(self):
        # Always the files of the latest build, never a stale copy.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("WEB_SERVE_QUIET") != "1":
            super().log_message(format, *args)


def network_addresses():
    """The machine's own IPv4 addresses, as the system lists them (nothing is sent)."""
    try:
        out = subprocess.run(["hostname", "-I"], capture_output=True, text=True, timeout=5).stdout
    except (OSError, subprocess.SubprocessError):
        return []
    return [a for a in out.split() if "." in a and not a.startswith("127.")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", default="build/web")
    parser.add_argument("--host", default="0.0.0.0")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        sys.exit(f"web_serve: no page in {args.dir} (run make web first)")

    handler = functools.partial(Handler, directory=args.dir)
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    host, port = server.server_address[:2]
    shown = "127.0.0.1" if host == "0.0.0.0" else host
    print(f"serving http://{shown}:{port}/", flush=True)
    if host == "0.0.0.0":
        for address in network_addresses():
            print(f"  on a phone in the same network: http://{address}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
