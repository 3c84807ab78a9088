#!/usr/bin/env python3
"""Serves the browser game's folder as a web server should: each file's precompressed
copy (.br, else .gz, whichever the browser accepts) with its Content-Encoding, the right
Content-Type, and caching by name: a file asked for with its build's version (`?v=`)
never changes and is cached for a year, everything else (the page, the service worker,
the manifest) is revalidated on every load.

Usage: serve-web.py [--port N] [--bind ADDRESS] FOLDER"""

import argparse
import email.utils
import functools
import http.server
import os
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".pack": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
LONG = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"


class GameHandler(http.server.SimpleHTTPRequestHandler):
    # Keep-alive: the page's files come over the same few connections, one handshake each.
    protocol_version = "HTTP/1.1"
    quiet = True

    def log_message(self, *args):
        if not self.quiet:
            super().log_message(*args)

    def do_GET(self):
        self.serve(body=True)

    def do_HEAD(self):
        self.serve(body=False)

    def serve(self, body):
        url = urllib.parse.urlsplit(self.path)
        name = urllib.parse.unquote(url.path).lstrip("/") or "index.html"
        if name.endswith("/"):
            name += "index.html"
        root = os.path.realpath(self.directory)
        path = os.path.realpath(os.path.join(root, name))
        if not path.startswith(root + os.sep) or not os.path.isfile(path):
            self.send_error(404)
            return
        accepted = {part.split(";")[0].strip() for part in self.headers.get("Accept-Encoding", "").split(",")}
        sent, encoding = path, None
        for suffix, coding in ((".br", "br"), (".gz", "gzip")):
            if coding in accepted and os.path.isfile(path + suffix) and \
                    os.path.getmtime(path + suffix) >= os.path.getmtime(path):
                sent, encoding = path + suffix, coding
                break
        stamp = os.path.getmtime(sent)
        versioned = "v=" in url.query
        since = self.headers.get("If-Modified-Since")
        if since and not versioned:
            try:
                if int(stamp) <= email.utils.parsedate_to_datetime(since).timestamp():
                    self.send_response(304)
                    self.send_header("Cache-Control", REVALIDATE)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
            except (TypeError, ValueError, OverflowError):
                pass
        with open(sent, "rb") as f:
            data = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(data)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", LONG if versioned else REVALIDATE)
        self.send_header("Last-Modified", email.utils.formatdate(stamp, usegmt=True))
        if name == "crashroads-sw.js":
            self.send_header("Service-Worker-Allowed", "/")
        self.end_headers()
        if body:
            self.wfile.write(data)


def serve(folder, port=0, bind="127.0.0.1", quiet=True):
    """Starts a server on a thread of its own; returns it (its address names the port)."""
    handler = functools.partial(GameHandler, directory=folder)
    GameHandler.quiet = quiet
    server = http.server.ThreadingHTTPServer((bind, port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("folder")
    args = parser.parse_args()
    server = serve(args.folder, args.port, args.bind, quiet=False)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
