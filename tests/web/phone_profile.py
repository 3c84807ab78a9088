#!/usr/bin/env python3
"""The browser game as a phone player meets it: headless Chromium (software WebGL 2)
emulating a 390 x 844 CSS pixel phone at device scale 3 with touch, at the quality a
phone starts with. frame_rate_at_phone_profile() measures a level's frames per second
there; run as a program it checks the layout with safe-area insets, measures the busiest
levels and fails below the floor, and
with --shots it saves pictures of the menu and a level at phone and landscape sizes."""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test  # noqa: E402
import headless  # noqa: E402

PHONE = (390, 844, 3)
#: The frame rate a phone must hold on the busiest level.
FLOOR_FPS = 30
#: The busiest levels (indices from 0: LEVEL 100 and LEVEL 80).
BUSIEST = (99, 79)


def open_phone(chromium, url, width=PHONE[0], height=PHONE[1], scale=PHONE[2], insets=None):
    """A page on an emulated phone, on its menu; returns (browser, page)."""
    browser = headless.Browser(chromium, width, height)
    browser.set_viewport(width, height, scale=scale, touch=True)
    page = browser_test.Page(browser, url)
    browser.goto(url)
    page.wait("the menu", lambda s: s["screen"] == "menu" and "play" in s["buttons"], 120)
    if insets is not None:
        browser.evaluate("crashroadsTest.setInsets(%s)" % list(insets))
    return browser, page


def start_level(browser, page, level):
    if not browser.evaluate("Module._crashroads_start_level(%d)" % level):
        browser_test.fail("no level %d to start" % (level + 1))
    return page.wait("LEVEL %d" % (level + 1), lambda s: s["screen"] == "level", 60)


def frame_rate_at_phone_profile(chromium, url, level=BUSIEST[0], seconds=10.0, settle=4.0,
                                width=PHONE[0], height=PHONE[1], scale=PHONE[2]):
    """Frames drawn per second of `level` on the emulated phone, after `settle` seconds in
    which the scene's resolution finds its level. Returns a dict: fps, the game time that
    passed per real second (cars move: about 1; a frozen level: 0), the quality, the
    scene's resolution scale at the end, the canvas and the play area's box."""
    browser, page = open_phone(chromium, url, width, height, scale)
    try:
        start_level(browser, page, level)
        time.sleep(settle)
        start = page.state()
        began = time.time()
        time.sleep(seconds)
        end = page.state()
        wall = time.time() - began
        return {
            "level": level,
            "fps": (end["drawn"] - start["drawn"]) / wall,
            "game_per_second": (end["time"] - start["time"]) / wall,
            "quality": end.get("quality"),
            "scene_scale": end.get("sceneScale", 1.0),
            "surface": end.get("surface"),
            "box": end.get("box"),
            "screen": end["screen"],
        }
    finally:
        browser.close()


def layout_problems(chromium, url, width, height, insets):
    """The page's layout on an emulated phone whose safe-area insets (CSS px, left, right,
    top, bottom) are `insets`: the picture must fill the canvas and the play area lie
    inside the safe area at 9:16, centred, touching two of its sides. Returns what is wrong."""
    browser, page = open_phone(chromium, url, width, height, PHONE[2], insets)
    try:
        state = page.wait("the new layout", lambda s: s.get("surface") and s["surface"][1] > 0, 10)
        time.sleep(0.3)
        state = page.state()
        canvas = browser.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
    finally:
        browser.close()
    problems = []
    surface, (x, y, w, h) = state["surface"], state["box"]
    if surface != canvas:
        problems.append("the game draws %s on a canvas of %s" % (surface, canvas))
    ratio = canvas[0] / float(width)
    left, right, top, bottom = (round(v * ratio) for v in insets)
    if x < left - 1 or y < bottom - 1 or x + w > canvas[0] - right + 1 or y + h > canvas[1] - top + 1:
        problems.append("the play area %s leaves the safe area of %s with insets %s" % (state["box"], canvas, insets))
    if abs((x - left) - (canvas[0] - right - x - w)) > 1 or abs((y - bottom) - (canvas[1] - top - y - h)) > 1:
        problems.append("the play area %s is not centred in the safe area of %s with insets %s" %
                        (state["box"], canvas, insets))
    if abs(w * 16 - h * 9) > 16:
        problems.append("the play area %s is not 9:16" % state["box"])
    if abs(w - (canvas[0] - left - right)) > 1 and abs(h - (canvas[1] - top - bottom)) > 1:
        problems.append("the play area %s is not the largest in the safe area" % state["box"])
    return problems


def describe(result):
    return ("LEVEL %d at %dx%d CSS px, scale %d, touch, quality %s: %.1f frames per second, game time %.2f s "
            "per s, scene drawn at %.2f of canvas %s (play area %s)" %
            (result["level"] + 1, PHONE[0], PHONE[1], PHONE[2], result["quality"], result["fps"],
             result["game_per_second"], result["scene_scale"], result["surface"], result["box"]))


def save_shots(chromium, url, folder, level):
    os.makedirs(folder, exist_ok=True)
    for width, height in ((390, 844), (412, 915), (844, 390)):
        browser, page = open_phone(chromium, url, width, height, 3)
        try:
            page.wait("a second of the menu", lambda s: s["time"] >= 1.0, 30)
            for name, wanted in (("menu", None), ("level", level)):
                if wanted is not None:
                    start_level(browser, page, wanted)
                    time.sleep(3)
                path = os.path.join(folder, "web-%s-%dx%d.png" % (name, width, height))
                with open(path, "wb") as f:
                    f.write(page.screenshot())
                print("shot: %s" % path)
        finally:
            browser.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", default="build-web")
    parser.add_argument("--level", type=int, action="append", help="level index (default: the busiest)")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--shots", help="a folder for pictures of the menu and a level")
    parser.add_argument("--shot-level", type=int, default=4)
    args = parser.parse_args()
    chromium = browser_test.chromium_and_build(args.site)
    if not chromium:
        return browser_test.SKIP
    server = browser_test.serve(args.site)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    failed = False
    try:
        if args.shots:
            save_shots(chromium, url, args.shots, args.shot_level)
            return 0
        for width, height, insets in ((390, 844, (0, 0, 47, 34)), (844, 390, (47, 47, 0, 21)), (412, 915, (0, 0, 0, 0))):
            problems = layout_problems(chromium, url, width, height, insets)
            print("phone: layout at %dx%d, insets %s: %s" % (width, height, insets, "; ".join(problems) or "fits"))
            failed = failed or bool(problems)
        for level in args.level or BUSIEST:
            result = frame_rate_at_phone_profile(chromium, url, level, args.seconds)
            print("phone: " + describe(result))
            if result["game_per_second"] < 0.5:
                print("phone: LEVEL %d's cars hardly move: no measure of a playing level" % (level + 1))
                failed = True
            if result["fps"] < FLOOR_FPS:
                print("phone: LEVEL %d below %d frames per second" % (level + 1, FLOOR_FPS))
                failed = True
    finally:
        server.shutdown()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
