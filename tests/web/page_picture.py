#!/usr/bin/env python3
"""A picture of the browser game as headless Chromium shows it, for looking at: a fresh
page at a device's size (CSS pixels), scale and touch, optionally on a level and after
taps at points of the page (CSS pixels from the top-left), after a wait.

    page_picture.py --site build-web --size 390x844 --scale 3 --out menu.png
    page_picture.py --site build-web --level 99 --wait 5 --out level.png
    page_picture.py --site build-web --size 540x960 --scale 1 --tap 270,890 --out skins.png"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import browser_test  # noqa: E402
import headless  # noqa: E402

serve_web = __import__("serve-web")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default="build-web")
    parser.add_argument("--size", default="390x844", help="CSS pixels, WxH")
    parser.add_argument("--scale", type=float, default=3, help="device pixels per CSS pixel")
    parser.add_argument("--level", type=int, help="level index to start from the menu")
    parser.add_argument("--tap", action="append", default=[], help="X,Y in CSS pixels from the top-left")
    parser.add_argument("--wait", type=float, default=2, help="seconds before the picture")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    server = serve_web.serve(args.site)
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    browser = headless.Browser(headless.find_chromium(), width, height)
    try:
        browser.set_viewport(width, height, scale=args.scale, touch=True)
        page = browser_test.Page(browser, url)
        browser.goto(url)
        page.wait("the menu", lambda s: s["screen"] == "menu" and s["time"] > 0.5, 120)
        if args.level is not None and not browser.evaluate("Module._crashroads_start_level(%d)" % args.level):
            browser_test.fail("no level %d to start" % args.level)
        for tap in args.tap:
            x, y = (float(v) for v in tap.split(","))
            browser.tap(x, y)
            time.sleep(0.5)
        time.sleep(args.wait)
        with open(args.out, "wb") as f:
            f.write(browser.screenshot())
        print("page_picture: %s (%s)" % (args.out, page.state()["screen"]))
        return 0
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
