#!/usr/bin/env python3
"""Plays a level of crashroads through --play-stdin: taps a waiting car when a moving car
closes in on it, the tutorial's car while a tutorial waits, and a waiting car anyway after
10 s with nothing to read.

    tools/players/junction_reader.py build/crashroads --level 4
"""
import math, subprocess, sys

game = subprocess.Popen([sys.argv[1], "--headless", "--play-stdin", *sys.argv[2:]],
                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
fields = lambda line: dict(word.split("=", 1) for word in line.split()[1:])
before, last_tap = {}, 0.0
for line in game.stdout:
    print(line, end="")
    if not line.startswith("state"):
        continue
    state = fields(line)
    lines = [game.stdout.readline() for _ in range(int(state["cars"]))]
    print(*lines, sep="", end="")
    cars = [fields(car) for car in lines]
    if state["ended"] == "1" or state["moves"] == "0":
        game.stdin.write("wait\n" if state["ended"] == "0" else "")
        game.stdin.flush()
        continue
    at = {c["id"]: (float(c["x"]), float(c["y"])) for c in cars}
    waiting = [c for c in cars if c["waiting"] == "1" and c["tapped"] == "0"]
    moving = [c for c in cars if float(c["speed"]) > 0 and c["wrecked"] == "0"]
    gap = lambda a, b, seen: math.dist(seen[a["id"]], at[b["id"]])
    pick = next((w for w in waiting for m in moving if m["id"] in before and
                 gap(m, w, at) < 90 and gap(m, w, at) < gap(m, w, before)), None)
    if state["tutorial"] != "0":  # the tutorial's hand shows the one car it takes
        pick = next((c for c in cars if c["id"] == state["tutorial"]), None)
    elif pick is None and waiting and float(state["time"]) - last_tap > 10:
        pick = waiting[0]
    command = f"tap car {pick['id']}" if pick else "wait"
    if pick:
        last_tap = float(state["time"])
        print("#", command)
    game.stdin.write(command + "\n")
    game.stdin.flush()
    before = at
sys.exit(game.wait())
