#!/usr/bin/env python3
"""The browser game played in headless Chromium as a phone player would: waits for the
menu, touches PLAY and then level 1's recorded taps at the same screen points, checks
that the win screen follows and the reward is kept over a reload, and compares the
menu with the desktop renderer's picture of it at the same material quality (low: a
fresh phone profile's). Exits 77 (skipped) with one line when
Chromium, its driver or the browser build is missing."""

import argparse
import importlib.util
import math
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import headless  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
serve_web = __import__("serve-web")

SKIP = 77
WIDTH, HEIGHT = 540, 960


CONSOLE = []


def fail(message):
    print("web: FAILED: " + message)
    for line in CONSOLE[-30:]:
        print("web: page said: " + line)
    sys.exit(1)


class Page:
    def __init__(self, browser, url):
        self.browser = browser
        self.url = url

    def state(self):
        CONSOLE.extend(self.browser.take_console())
        return self.browser.evaluate(
            "window.crashroadsTest && crashroadsTest.firstFrameMs !== null ? crashroadsTest.state() : null",
            timeout=20, tries=4)

    def hold_at(self, frame):
        """The game waits after the level's frame `frame` (-1: runs on)."""
        self.browser.evaluate("Module._crashroads_hold_at(%d)" % frame)

    def wait(self, what, test, timeout):
        deadline = time.time() + timeout
        last = None
        while time.time() < deadline:
            last = self.state()
            if last and test(last):
                return last
            time.sleep(0.05)
        fail("waited %.0f s for %s; the game's state was %s" % (timeout, what, last))

    def touch(self, x, y):
        """A finger down and up at a screen point of the game (pixels from the bottom-left)."""
        self.browser.tap(x, HEIGHT - y)

    def press(self, state, button):
        if button not in state["buttons"]:
            fail("no %s button to press on the %s screen" % (button, state["screen"]))
        self.touch(*state["buttons"][button])

    def screenshot(self):
        return self.browser.screenshot()


def read_replay(path):
    """The taps (seconds from the level's start, x, y) and the moves the replay's win took."""
    taps, moves = [], None
    with open(path) as f:
        for line in f:
            if line.startswith("tap "):
                time_text, point = line[4:].strip().split(":")
                x, y = point.split(",")
                taps.append((float(time_text), float(x), float(y)))
            elif line.startswith("expect "):
                words = line.split()
                moves = int(words[words.index("moves") + 1])
    return taps, moves


def link_from_replay(path):
    """A solution link (the text after "#play=") of a replay file's level, seed and taps."""
    level, seed, size = None, None, None
    with open(path) as f:
        for line in f:
            words = line.split()
            if words[:1] == ["level"]:
                level = int(words[1])
            elif words[:1] == ["seed"]:
                seed = int(words[1])
            elif words[:1] == ["size"]:
                size = [int(v) for v in words[1].split("x")]
    taps = ["%d.%d.%d" % (max(1, math.ceil(at * 60 - 1e-6)), round(x / size[0] * 10000), round(y / size[1] * 10000))
            for at, x, y in read_replay(path)[0]]
    return "1-%d-%x-%s" % (level, seed, "_".join(taps))


def open_link(browser, page, url, text):
    """Opens the page on a solution link as a new page would."""
    browser.goto("about:blank")
    browser.goto(url + "#play=" + text)
    return page.wait("the page on a link", lambda s: s["screen"] != "loading", 90)


def notice(browser):
    return browser.evaluate("document.getElementById('notice').textContent")


def serve(folder):
    """The site as scripts/serve-web.py serves it: compressed, with its caching headers."""
    return serve_web.serve(folder)


def mean_difference(path_a, path_b):
    """Mean absolute difference of the RGB channels of two pictures of one size, 0 to 255."""
    from PIL import Image, ImageChops, ImageStat
    with Image.open(path_a) as a, Image.open(path_b) as b:
        if a.size != b.size:
            raise ValueError("pictures of different sizes: %dx%d and %dx%d" % (a.size + b.size))
        return sum(ImageStat.Stat(ImageChops.difference(a.convert("RGB"), b.convert("RGB"))).mean) / 3


def missing_pillow():
    """Why this Python cannot read pictures, or None."""
    if importlib.util.find_spec("PIL") is None:
        return "%s has no Pillow (python3-pil; scripts/bootstrap --web installs it)" % sys.executable
    return None


def chromium_and_build(site):
    """Chromium's path when it, its driver and the browser build in `site` are there; else
    None, having said in one line which is missing (the caller skips)."""
    chromium = headless.find_chromium()
    if not chromium:
        print("web: skipped: no Chromium on PATH (scripts/bootstrap --web installs it)")
        return None
    if headless.missing_driver():
        print("web: skipped: " + headless.missing_driver())
        return None
    if not os.path.exists(os.path.join(site, "crashroads.wasm")):
        print("web: skipped: no browser build in %s (scripts/web --build makes it)" % site)
        return None
    return chromium


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True, help="the browser build's folder (build-web)")
    parser.add_argument("--replay", required=True, help="level 1's replay file")
    parser.add_argument("--desktop", help="the desktop crashroads executable, for the picture comparison")
    parser.add_argument("--content", help="the desktop executable's content folder")
    parser.add_argument("--pictures", help="folder to keep the pictures in")
    args = parser.parse_args()

    chromium = chromium_and_build(args.site)
    if not chromium:
        return SKIP
    if args.desktop and os.path.exists(args.desktop) and missing_pillow():
        fail(missing_pillow())

    server = serve(args.site)
    url = "http://127.0.0.1:%d/index.html" % server.server_address[1]
    browser = headless.Browser(chromium, WIDTH, HEIGHT)
    pictures = args.pictures or tempfile.mkdtemp(prefix="crashroads-web-")
    os.makedirs(pictures, exist_ok=True)
    try:
        browser.set_viewport(WIDTH, HEIGHT, scale=1, touch=True)
        page = Page(browser, url)
        loaded = time.time()
        browser.goto(url)
        menu = page.wait("the menu", lambda s: s["screen"] == "menu" and "play" in s["buttons"], 90)
        first_frame = browser.evaluate("crashroadsTest.firstFrameMs")
        print("web: menu after %.0f ms (first frame at %.0f ms of the page's life)" %
              ((time.time() - loaded) * 1000, first_frame))
        if menu["furthest"] != 0 or menu["gold"] != 0:
            fail("a fresh browser profile opened on level %d with %d gold" % (menu["furthest"] + 1, menu["gold"]))
        # A phone that never chose draws at low quality.
        if menu.get("quality") != "low":
            fail("a fresh phone profile draws at %s quality, not low" % menu.get("quality"))

        # The skins and win screens show the cars' pictures, drawn on WebGL 2.
        if browser.evaluate("Module._crashroads_car_picture()") != 1:
            fail("no car picture could be drawn in the page")

        # The menu beside the desktop renderer's picture of it, two seconds in.
        page.wait("two seconds of the menu", lambda s: s["time"] >= 2.0, 30)
        web_picture = os.path.join(pictures, "web-menu.png")
        with open(web_picture, "wb") as f:
            f.write(page.screenshot())
        if args.desktop and os.path.exists(args.desktop):
            desktop_picture = os.path.join(pictures, "desktop-menu.png")
            command = [args.desktop, "--screenshot", desktop_picture, "--time", "2", "--size", "%dx%d" % (WIDTH, HEIGHT),
                       "--quality", menu["quality"]]
            if args.content:
                command += ["--content", args.content]
            subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
            difference = mean_difference(web_picture, desktop_picture)
            print("web: menu differs from the desktop picture by %.1f of 255 on average" % difference)
            if difference > 16:
                fail("the browser's menu is far from the desktop's (%.1f); pictures in %s" % (difference, pictures))
        else:
            print("web: no desktop executable given: picture comparison skipped")

        # PLAY, then level 1's recorded taps by touch, each at its time from the level's start.
        browser.evaluate("crashroadsTest.resetLongestFrame()")
        taps, expected_moves = read_replay(args.replay)
        # A replay's tap comes in the first frame whose start is at or past its time.
        frames = [max(1, math.ceil(at * 60 - 1e-6)) for at, _, _ in taps]
        page.hold_at(frames[0] - 1)
        page.press(menu, "play")
        page.wait("level 1", lambda s: s["screen"] == "level" and s["levelTime"] >= 0, 30)
        for number, ((at, x, y), frame) in enumerate(zip(taps, frames)):
            page.wait("frame %d of the level (%.2f s)" % (frame, at),
                      lambda s, f=frame: s["screen"] != "level" or s["levelFrames"] >= f - 1, 60)
            page.touch(x, y)
            page.hold_at(frames[number + 1] - 1 if number + 1 < len(frames) else -1)
        win = page.wait("the win screen", lambda s: s["screen"] in ("win", "lose"), 60)
        if win["screen"] != "win":
            fail("level 1 was lost after its recorded taps: %s" % win)
        if win["moves"] != expected_moves:
            fail("the replay's win took %s moves, the touches %d: one touch must be one tap" %
                 (expected_moves, win["moves"]))
        print("web: level 1 won by touch: moves %d, crashes %d; longest frame from PLAY to the win %.0f ms" %
              (win["moves"], win["crashes"], browser.evaluate("crashroadsTest.longestFrameMs")))
        deadline = time.time() + 5
        solution = ""
        while not solution and time.time() < deadline:
            solution = browser.evaluate("crashroadsTest.solutionUrl")
            time.sleep(0.1)
        if "#play=" not in solution:
            fail("the win screen offers no link to the solution")
        print("web: the win screen offers %s" % solution[solution.index("#"):])
        win = page.wait("the COLLECT button", lambda s: "get" in s["buttons"], 30)
        browser.evaluate("crashroadsTest.resetLongestFrame()")
        page.press(win, "get")
        paid = page.wait("the reward and the next level", lambda s: s["gold"] > 0 and s["furthest"] >= 1, 90)
        gold = paid["gold"]
        page.wait("level 2 to start", lambda s: s["screen"] == "level", 90)
        print("web: level 2 started after the reward; longest frame from the win to it %.0f ms" %
              browser.evaluate("crashroadsTest.longestFrameMs"))
        deadline = time.time() + 20
        while not browser.evaluate("crashroadsTest.persistIdle() && crashroadsTest.persisted > 0"):
            if time.time() > deadline:
                fail("the save was never copied to IndexedDB")
            time.sleep(0.1)

        browser.reload()
        again = page.wait("the menu after a reload", lambda s: s["screen"] == "menu", 90)
        if again["furthest"] != 1 or again["gold"] != gold:
            fail("after a reload the menu shows level %d with %d gold; expected level 2 with %d" %
                 (again["furthest"] + 1, again["gold"], gold))
        print("web: progress kept over a reload: level %d, gold %d" % (again["furthest"] + 1, again["gold"]))

        # The shared solution plays itself back to the win, keeps nothing, then it is the player's turn.
        # Opened as a new page would be (a fragment alone would not load the page again).
        browser.goto("about:blank")
        browser.goto(solution)
        page.wait("the shared solution to play", lambda s: s["playback"] and s["screen"] == "level", 90)
        shown = page.wait("the shared solution to end", lambda s: s["screen"] in ("win", "lose") or not s["playback"], 120)
        if shown["screen"] != "win" or not shown["playback"]:
            fail("the shared solution did not play back to the win: %s" % shown)
        turn = page.wait("the player's turn", lambda s: not s["playback"] and s["screen"] == "level", 90)
        if turn["level"] != 0 or turn["gold"] != gold or turn["furthest"] != 1:
            fail("after the shared solution: level %d, gold %d, furthest %d" %
                 (turn["level"] + 1, turn["gold"], turn["furthest"] + 1))
        print("web: the shared solution played back to the win; the player's level and gold are as they were")
        browser.goto("about:blank")
        browser.goto(url + "#play=1-999-1-5.10.10")
        page.wait("the menu after a bad link", lambda s: s["screen"] == "menu", 90)
        words = browser.evaluate("document.getElementById('notice').textContent")
        if "does not fit" not in words:
            fail("a link to a level the game lacks said: %r" % words)
        print("web: a bad link is refused: %s" % words)

        # A link to a level the viewer has not reached plays back to its win and hands nothing over.
        before = page.state()
        third = link_from_replay(os.path.join(os.path.dirname(args.replay), "Level02.txt"))
        open_link(browser, page, url, third)
        page.wait("LEVEL 3's solution to play", lambda s: s["playback"] and s["level"] == 2, 60)
        shown = page.wait("LEVEL 3's solution to end", lambda s: s["screen"] in ("win", "lose") or not s["playback"], 120)
        if shown["screen"] != "win":
            fail("LEVEL 3's replay as a link did not win: %s" % shown)
        after = page.wait("the viewer's own game", lambda s: not s["playback"], 60)
        if after["screen"] != "menu" or after["furthest"] != before["furthest"] or after["gold"] != before["gold"]:
            fail("a solution of a level not reached handed it over: %s" % after)
        print("web: LEVEL 3's solution played back to the win; the viewer stays on LEVEL %d: %s" %
              (after["furthest"] + 1, notice(browser)))

        # A link that never ends its level: Escape pauses it, MENU leaves it.
        endless = "1-49-1-10.5000.5000"
        open_link(browser, page, url, endless)
        page.wait("the endless link to play", lambda s: s["playback"] and s["screen"] == "level" and s["levelFrames"] > 30, 60)
        browser.press_key("Escape")
        paused = page.wait("Escape to pause the playback", lambda s: s["paused"], 30)
        frames = paused["levelFrames"]
        time.sleep(1)
        if page.state()["levelFrames"] != frames:
            fail("the paused playback's level frames ran on")
        page.press(page.wait("the pause panel's MENU", lambda s: "menu" in s["buttons"], 30), "menu")
        left = page.wait("the playback to be left", lambda s: not s["playback"], 30)
        if left["screen"] != "menu" or left["furthest"] != before["furthest"]:
            fail("leaving the playback by MENU showed %s" % left)
        print("web: Escape paused the playback and MENU left it")
        # Left alone, it stops at the level's limit, soon after its last tap.
        open_link(browser, page, url, endless)
        page.wait("the endless link to play", lambda s: s["playback"], 60)
        stopped = page.wait("the endless link to stop", lambda s: not s["playback"], 90)
        if stopped["furthest"] != before["furthest"] or "ran out of time" not in notice(browser):
            fail("the endless link stopped as %s, saying %r" % (stopped, notice(browser)))
        print("web: the endless link stopped by itself: %s" % notice(browser))
        # A tap ten minutes in is past any level's limit: refused at once.
        refused = open_link(browser, page, url, "1-0-1-36000.5000.5000")
        if refused["playback"] or "time limit" not in notice(browser):
            fail("a tap ten minutes in was not refused: %s, %r" % (refused, notice(browser)))
        print("web: a late tap is refused: %s" % notice(browser))

        # A long address value is quoted cut short.
        browser.goto(url + "?quality=" + "x" * 5000)
        page.wait("the menu after a long quality", lambda s: s["screen"] == "menu", 90)
        words = notice(browser)
        if "is not high or low" not in words or len(words) > 200:
            fail("the notice of a long quality says %d characters: %r" % (len(words), words[:300]))
        print("web: a long quality is quoted short: %s" % words)
        errors = browser.evaluate("crashroadsTest.errors")
        if errors:
            fail("the page reported: %s" % errors)
        print("web: passed")
        return 0
    finally:
        browser.close()
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
