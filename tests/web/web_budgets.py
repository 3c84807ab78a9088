#!/usr/bin/env python3
"""The browser game's budgets, measured: the download as a server would send it
(gzip), the time from opening the page to the first menu frame in headless Chromium,
and the frames per second of a level there (SwiftShader, software WebGL 2)."""

import argparse
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402
import devtools  # noqa: E402


def download_size(site):
    total = 0
    for name in ("index.html", "crashroads-page.js", "crashroads.js", "crashroads.wasm", "crashroads.data"):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9))
        print("download: %-20s %9d bytes, %9d gzip" % (name, len(data), packed))
        total += packed
    print("download: total %.2f MB gzip" % (total / 1e6))


def open_page(chromium, url, width, height):
    browser = devtools.Browser(chromium, width, height)
    browser.attach_page()
    browser.send("Runtime.enable")
    browser.send("Page.enable")
    browser.send("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})
    page = browser_test.Page(browser, url)
    browser.send("Page.navigate", {"url": url})
    page.wait("the menu", lambda s: s["screen"] == "menu", 120)
    return browser, page


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", default="build-web")
    parser.add_argument("--level", type=int, default=0, help="level index whose frame rate is measured")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=10)
    args = parser.parse_args()
    download_size(args.site)
    chromium = devtools.find_chromium()
    server = browser_test.serve(args.site)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    first = []
    for _ in range(args.runs):
        browser, page = open_page(chromium, url, 540, 960)
        first.append(browser.evaluate("crashroadsTest.firstFrameMs"))
        browser.close()
    print("first menu frame: min %.0f ms, median %.0f ms over %d page loads" %
          (min(first), statistics.median(first), len(first)))
    for width, height in ((540, 960), (1080, 1920)):
        browser, page = open_page(chromium, url, width, height)
        if not browser.evaluate("Module._crashroads_start_level(%d)" % args.level):
            browser_test.fail("no level %d to start" % args.level)
        page.wait("the level", lambda s: s["screen"] == "level", 30)
        time.sleep(1)
        start = page.state()
        began = time.time()
        time.sleep(args.seconds)
        end = page.state()
        seconds = time.time() - began
        print("level %d at %dx%d: %.1f frames per second (game time %.1f s in %.1f s)" %
              (args.level + 1, width, height, (end["drawn"] - start["drawn"]) / seconds,
               end["time"] - start["time"], seconds))
        browser.close()
    server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
