#!/usr/bin/env python3
"""The browser game's budgets, measured and checked; exits 1 when one is missed, 77
(skipped) without Chromium or a browser build:

- the download: what the server sends a fresh browser (the precompressed copies), at
  most 3 MB;
- the first menu frame of a fresh page over a throttled network (9 Mbit/s, 60 ms round
  trips, Chromium's own emulation), within 3 s;
- the busiest level's frame rate at the phone profile (390 x 844 CSS px, device scale
  3, touch, the quality a phone starts with, its cars moving), at least 30 fps;
- an offline reload: with the server gone and the network off, the page comes back
  from the service worker's copy and plays a level; before that, a new build served
  (another version) takes over the worker's cache and the old one is removed."""

import argparse
import os
import shutil
import tempfile
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import browser_test  # noqa: E402
import headless  # noqa: E402
from phone_profile import frame_rate_at_phone_profile  # noqa: E402

serve_web = __import__("serve-web")

SKIP = 77
DOWNLOAD_BUDGET = 3.0e6
FIRST_FRAME_BUDGET_MS = 3000
FRAME_RATE_BUDGET = 30
# The level with the most to draw (render_bench's pick): LEVEL 100.
BUSIEST_LEVEL = 99
THROTTLE = {"latency": 60, "download": 9e6 / 8, "upload": 9e6 / 8}
# What the page downloads for its first menu frame.
DOWNLOADED = ("index.html", "crashroads-page.js", "crashroads.js", "crashroads.wasm", "crashroads.data",
              "levels.pack", "sounds.pack")

# What the site holds for the server (beside emscripten's and CMake's own files).
SERVED = (".html", ".js", ".wasm", ".data", ".pack", ".webmanifest", ".png", ".br", ".gz")

missed = []


def check(ok, what):
    print("budget: %s %s" % ("ok    " if ok else "MISSED", what))
    if not ok:
        missed.append(what)


def download_size(site):
    total = 0
    for name in DOWNLOADED:
        path = os.path.join(site, name)
        sent = next((path + s for s in (".br", ".gz") if os.path.exists(path + s)), path)
        size = os.path.getsize(sent)
        print("download: %-20s %9d bytes, %9d sent (%s)" %
              (name, os.path.getsize(path), size, os.path.splitext(sent)[1].lstrip(".") or "raw"))
        total += size
    check(total <= DOWNLOAD_BUDGET, "download %.2f MB (at most %.1f MB)" % (total / 1e6, DOWNLOAD_BUDGET / 1e6))


def open_browser(chromium, width, height, scale=1, touch=False):
    browser = headless.Browser(chromium, width, height)
    browser.set_viewport(width, height, scale=scale, touch=touch)
    return browser


def first_menu_frame(chromium, url, runs):
    times, live = [], []
    for _ in range(runs):
        browser = open_browser(chromium, 540, 960)
        try:
            browser.set_network(**THROTTLE)
            page = browser_test.Page(browser, url)
            browser.goto(url)
            page.wait("the menu", lambda s: s["screen"] == "menu", 120)
            times.append(browser.evaluate("crashroadsTest.firstFrameMs"))
            deadline = time.time() + 60
            while browser.evaluate("crashroadsTest.levelsReadyMs") is None and time.time() < deadline:
                time.sleep(0.05)
            live.append(browser.evaluate("crashroadsTest.levelsReadyMs") or float("nan"))
        finally:
            browser.close()
    print("first menu frame at 9 Mbit/s, 60 ms: min %.0f ms, median %.0f ms; levels in at median %.0f ms" %
          (min(times), statistics.median(times), statistics.median(live)))
    check(statistics.median(times) <= FIRST_FRAME_BUDGET_MS,
          "first menu frame %.0f ms throttled (at most %d ms)" % (statistics.median(times), FIRST_FRAME_BUDGET_MS))


def served_copy(site):
    """The files the server sends, copied, so a test can serve a changed build."""
    copy = tempfile.mkdtemp(prefix="crashroads-site-")
    for name in os.listdir(site):
        path = os.path.join(site, name)
        if os.path.isfile(path) and (name.endswith(SERVED) or name == "version.txt"):
            shutil.copy2(path, copy)
    shutil.copytree(os.path.join(site, "sounds"), os.path.join(copy, "sounds"))
    return copy


def new_build(folder, version):
    """Serves `folder` as a new build would be: the page and the worker name another version."""
    with open(os.path.join(folder, "version.txt")) as f:
        old = f.read().strip()
    for name in ("index.html", "crashroads-sw.js"):
        path = os.path.join(folder, name)
        with open(path) as f:
            text = f.read().replace(old, version)
        with open(path, "w") as f:
            f.write(text)
        for suffix in (".br", ".gz"):
            if os.path.exists(path + suffix):
                os.remove(path + suffix)


def wait_kept(browser, cache):
    deadline = time.time() + 60
    while browser.evaluate("caches.keys()") != [cache]:
        if time.time() > deadline:
            return False
        time.sleep(0.2)
    return True


def offline_reload(chromium, site):
    folder = served_copy(site)
    server = serve_web.serve(folder)
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    browser = open_browser(chromium, 390, 844, touch=True)
    try:
        page = browser_test.Page(browser, url)
        browser.goto(url)
        page.wait("the menu", lambda s: s["screen"] == "menu", 120)
        deadline = time.time() + 60
        while not browser.evaluate("crashroadsTest.offlineReady"):
            if time.time() > deadline:
                browser_test.fail("the service worker never kept the game for offline play")
            time.sleep(0.1)
        old = "crashroads-" + browser.evaluate("crashroadsTest.version")
        new_build(folder, "0123456789ab")
        browser.reload()
        page.wait("the menu of the new build", lambda s: s["screen"] == "menu", 120)
        check(wait_kept(browser, "crashroads-0123456789ab"),
              "a new build's worker keeps it and removes %s (caches: %s)" % (old, browser.evaluate("caches.keys()")))
        # Offline for good: the network off and the server gone.
        server.shutdown()
        server.server_close()
        browser.set_network(**dict(THROTTLE, offline=True, latency=0))
        browser.reload()
        page.wait("the menu offline", lambda s: s["screen"] == "menu", 120)
        deadline = time.time() + 60
        while not browser.evaluate("Module._crashroads_start_level(1)"):
            if time.time() > deadline:
                browser_test.fail("offline, no level could start")
            time.sleep(0.1)
        played = page.wait("LEVEL 2 to play offline", lambda s: s["screen"] == "level" and s["levelFrames"] >= 300, 120)
        check(played["time"] > 0, "offline reload plays LEVEL 2 (%d frames)" % played["levelFrames"])
    finally:
        browser.close()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", default="build-web")
    parser.add_argument("--level", type=int, default=BUSIEST_LEVEL, help="level index whose frame rate is measured")
    parser.add_argument("--runs", type=int, default=3, help="throttled page loads")
    parser.add_argument("--seconds", type=float, default=10)
    args = parser.parse_args()
    chromium = browser_test.chromium_and_build(args.site)
    if not chromium:
        return SKIP
    download_size(args.site)
    server = serve_web.serve(args.site)
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    try:
        first_menu_frame(chromium, url, args.runs)
        measured = frame_rate_at_phone_profile(chromium, url, level=args.level, seconds=args.seconds)
        fps = measured["fps"]
        print("phone profile: LEVEL %d, quality %s, %.1f fps, scene scale %.2f, game time %.2f s a second" %
              (args.level + 1, measured["quality"], fps, measured["scene_scale"], measured["game_per_second"]))
        check(measured["game_per_second"] > 0.5, "LEVEL %d's cars move while measured" % (args.level + 1))
        check(fps >= FRAME_RATE_BUDGET, "LEVEL %d at the phone profile %.1f fps (at least %d)" %
              (args.level + 1, fps, FRAME_RATE_BUDGET))
    finally:
        server.shutdown()
    offline_reload(chromium, args.site)
    if missed:
        print("web: FAILED: %d budget(s) missed: %s" % (len(missed), "; ".join(missed)))
        return 1
    print("web: every budget kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
