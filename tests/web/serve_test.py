#!/usr/bin/env python3
"""The browser game's server and packer without a browser: the packer's compressed
copies are the ones the server sends (by the browser's Accept-Encoding, with the
file's own Content-Type), a stale copy is never sent, versioned names are cached for
good and the page is revalidated, and nothing outside the folder is served."""

import gzip
import os
import shutil
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "web"))
serve_web = __import__("serve-web")
import package  # noqa: E402


def get(url, encoding=None, headers=None):
    request = urllib.request.Request(url, headers=dict(headers or {}, **({"Accept-Encoding": encoding} if encoding else {})))
    try:
        with urllib.request.urlopen(request) as response:
            return response.status, response.headers, response.read()
    except urllib.error.HTTPError as error:
        return error.code, error.headers, b""


class ServerTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="crashroads-serve-")
        self.page = b"<!doctype html><title>x</title>" + b"crash " * 400
        self.code = bytes(range(256)) * 64
        for name, data in (("index.html", self.page), ("crashroads.wasm", self.code)):
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(data)
            package.compress(os.path.join(self.folder, name), shutil.which("brotli"))
        with open(os.path.join(os.path.dirname(self.folder), "secret.txt"), "w") as f:
            f.write("not served")
        self.server = serve_web.serve(self.folder)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.folder, ignore_errors=True)
        os.remove(os.path.join(os.path.dirname(self.folder), "secret.txt"))

    def test_sends_the_packers_copy_the_browser_accepts(self):
        brotli = shutil.which("brotli")
        cases = [("gzip, deflate, br", "br" if brotli else "gzip"), ("gzip, deflate", "gzip"), ("identity", None), (None, None)]
        for accepted, expected in cases:
            with self.subTest(accepted=accepted):
                status, headers, body = get(self.url + "crashroads.wasm?v=1", accepted)
                self.assertEqual(status, 200)
                self.assertEqual(headers.get("Content-Encoding"), expected)
                self.assertEqual(headers["Content-Type"], "application/wasm")
                self.assertEqual(headers["Vary"], "Accept-Encoding")
                self.assertEqual(int(headers["Content-Length"]), len(body))
                if expected == "gzip":
                    self.assertEqual(gzip.decompress(body), self.code)
                elif expected is None:
                    self.assertEqual(body, self.code)

    def test_a_copy_older_than_its_file_is_not_sent(self):
        path = os.path.join(self.folder, "crashroads.wasm")
        later = time.time() + 5
        os.utime(path, (later, later))
        _, headers, body = get(self.url + "crashroads.wasm?v=1", "gzip, br")
        self.assertIsNone(headers.get("Content-Encoding"))
        self.assertEqual(body, self.code)

    def test_versioned_names_are_kept_and_the_page_revalidated(self):
        _, versioned, _ = get(self.url + "crashroads.wasm?v=abc", "gzip")
        self.assertIn("immutable", versioned["Cache-Control"])
        status, page, _ = get(self.url, "gzip")
        self.assertEqual(status, 200)
        self.assertEqual(page["Cache-Control"], "no-cache")
        self.assertTrue(page["Content-Type"].startswith("text/html"))
        status, _, body = get(self.url + "index.html", "gzip", {"If-Modified-Since": page["Last-Modified"]})
        self.assertEqual((status, body), (304, b""))

    def test_serves_nothing_outside_its_folder(self):
        for path in ("../secret.txt", "%2e%2e/secret.txt", "missing.js"):
            with self.subTest(path=path):
                self.assertEqual(get(self.url + path)[0], 404)


if __name__ == "__main__":
    unittest.main()
