#!/usr/bin/env python3
"""The browser game's analytics delivered: headless Chromium opens the page with
?collector= naming a crashroads-collector on the loopback address (another origin, so
the page's fetch goes through the CORS preflight), starts level 1 and the collector
stores its "level_start". Exits 77 (skipped) with one line when Chromium, the browser
build or the collector is missing."""

import argparse
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless  # noqa: E402
from browser_test import Page, chromium_and_build, fail, serve  # noqa: E402

SKIP = 77


def stored_events(db):
    if not os.path.exists(db):
        return []
    with sqlite3.connect("file:%s?mode=ro" % db, uri=True) as connection:
        return connection.execute("SELECT name, level FROM events ORDER BY seq").fetchall()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True, help="the browser build's folder (build-web)")
    parser.add_argument("--collector", required=True, help="the crashroads-collector executable")
    args = parser.parse_args()

    chromium = chromium_and_build(args.site)
    if not chromium:
        return SKIP
    if not os.path.exists(args.collector):
        print("web: skipped: no collector at %s (the desktop build makes it)" % args.collector)
        return SKIP

    folder = tempfile.mkdtemp(prefix="crashroads-web-analytics-")
    db = os.path.join(folder, "events.db")
    log = open(os.path.join(folder, "collector.log"), "w+")
    collector = subprocess.Popen([args.collector, "--port", "0", "--db", db], stdout=log, stderr=log)
    port = 0
    for _ in range(500):
        log.seek(0)
        text = log.read()
        if "http://127.0.0.1:" in text:
            port = int(text.split("http://127.0.0.1:")[1].split("/")[0])
            break
        time.sleep(0.01)
    if not port:
        collector.kill()
        fail("the collector did not start: " + text)

    server = serve(args.site)
    url = "http://127.0.0.1:%d/index.html?collector=http://127.0.0.1:%d/" % (server.server_address[1], port)
    browser = headless.Browser(chromium, 540, 960)
    try:
        page = Page(browser, url)
        browser.goto(url)
        page.wait("the menu", lambda s: s["screen"] == "menu", 90)
        if not browser.evaluate("Module._crashroads_start_level(0)"):
            fail("level 1 could not be started from the menu")
        page.wait("level 1", lambda s: s["screen"] == "level", 30)
        deadline = time.time() + 20
        events = []
        while time.time() < deadline and ("level_start", 0) not in events:
            events = stored_events(db)
            time.sleep(0.1)
        log.seek(0)
        if ("level_start", 0) not in events:
            fail("the collector stored %s, no level_start of level 1; its log: %s" % (events, log.read()))
        if "refused" in log.read():
            fail("the collector refused a post of the page")
        print("web: the page's events reached the collector: %s" % events)
    finally:
        browser.close()
        server.shutdown()
        collector.kill()
        collector.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
