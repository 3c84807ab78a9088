"""Headless Chromium for the browser tests: driver.js runs it through puppeteer-core
(installed by scripts/bootstrap --web into node_modules/ here) and answers one JSON
command a line; this side sends them and waits for the answers."""

import base64
import json
import os
import select
import shutil
import subprocess
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DRIVER = os.path.join(HERE, "driver.js")


def find_chromium():
    for name in (os.environ.get("CRASHROADS_CHROMIUM", ""), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


def missing_driver():
    """Why the driver cannot run (a line to skip with), or None."""
    if not shutil.which("node"):
        return "no node on PATH (scripts/bootstrap --web installs it)"
    if not os.path.isdir(os.path.join(HERE, "node_modules", "puppeteer-core")):
        return "no puppeteer-core in tests/web/node_modules (scripts/bootstrap --web installs it)"
    return None


class Browser:
    """A page of its own in a new Chromium whose window is `width` x `height`."""

    def __init__(self, chromium, width, height):
        self.process = subprocess.Popen(["node", DRIVER, chromium, "%dx%d" % (width, height)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.buffer = b""
        self.next_id = 0
        self.console = []
        started = self._read_line(60)
        if "error" in started:
            self.close()
            raise RuntimeError(started["error"])

    def close(self):
        try:
            self.process.stdin.close()
            self.process.wait(timeout=20)
        except Exception:
            self.process.kill()
            self.process.wait()

    def _read_line(self, timeout):
        deadline = time.time() + timeout
        while b"\n" not in self.buffer:
            left = deadline - time.time()
            if left <= 0:
                raise TimeoutError("no answer from Chromium")
            ready, _, _ = select.select([self.process.stdout], [], [], min(left, 0.5))
            if ready:
                chunk = os.read(self.process.stdout.fileno(), 1 << 20)
                if not chunk:
                    raise RuntimeError("the browser driver ended (exit status %s)" % self.process.poll())
                self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return json.loads(line)

    def command(self, op, timeout=60, **params):
        self.next_id += 1
        self.process.stdin.write(json.dumps(dict(params, id=self.next_id, op=op)).encode() + b"\n")
        self.process.stdin.flush()
        while True:
            answer = self._read_line(timeout)
            self.console += answer.get("said", [])
            if answer.get("id") == self.next_id:  # a late answer to a command given up on is dropped
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (op, answer["error"]))
                return answer["value"]

    def take_console(self):
        lines, self.console = self.console, []
        return lines

    def set_viewport(self, width, height, scale=1, touch=False):
        """A phone's screen: CSS pixels, device pixels per CSS pixel, touch or not."""
        self.command("viewport", width=width, height=height, scale=scale, touch=touch)

    def goto(self, url):
        self.command("goto", timeout=150, url=url)

    def reload(self):
        self.command("reload", timeout=150)

    def evaluate(self, expression, timeout=60, tries=1):
        """The expression's value (a promise's, awaited); `tries` > 1 asks again when an
        answer is late (a busy or navigating page may be slow to give one)."""
        for attempt in range(tries):
            try:
                return self.command("evaluate", timeout=timeout, expression=expression)
            except TimeoutError:
                if attempt + 1 == tries:
                    raise

    def tap(self, x, y):
        """A finger down and up at a point of the page (CSS pixels from the top-left)."""
        self.command("tap", x=x, y=y)

    def press_key(self, key):
        self.command("key", key=key)

    def screenshot(self):
        return base64.b64decode(self.command("screenshot"))

    def set_network(self, latency=0, download=-1, upload=-1, offline=False):
        """Chromium's network emulation: round trip in ms, bytes a second (-1: unthrottled)."""
        self.command("network", latency=latency, download=download, upload=upload, offline=offline)
