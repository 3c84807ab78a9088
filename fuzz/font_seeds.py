#!/usr/bin/env python3
"""Writes the font fuzz target's seeds to fuzz/corpus/font/: three small TrueType fonts
of four glyphs (empty, a square, curves in two contours, a component glyph of both),
one per character map format we read most (4, 12, 13), kerned through GPOS (pair
formats 1 and 2) or a 'kern' table, with short and long glyph locations."""
import os
import struct

def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF

def simple(contours):
    """A glyph of contours of (x, y, on-curve) points."""
    pts = [p for c in contours for p in c]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    flags, xdata, ydata, px, py = [], b"", b"", 0, 0
    for x, y, on in pts:
        f = 1 if on else 0
        dx, dy = x - px, y - py
        if dx == 0: f |= 16
        elif abs(dx) < 256: f |= 2 | (16 if dx > 0 else 0); xdata += bytes([abs(dx)])
        else: xdata += struct.pack(">h", dx)
        if dy == 0: f |= 32
        elif abs(dy) < 256: f |= 4 | (32 if dy > 0 else 0); ydata += bytes([abs(dy)])
        else: ydata += struct.pack(">h", dy)
        flags.append(f)
        px, py = x, y
    fb, i = b"", 0
    while i < len(flags):  # runs of one flag use the repeat count
        n = 1
        while i + n < len(flags) and flags[i + n] == flags[i] and n < 255: n += 1
        fb += bytes([flags[i] | 8, n - 1]) if n > 1 else bytes([flags[i]])
        i += n
    return out + fb + xdata + ydata

def glyphs():
    square = simple([[(100, 0, 1), (600, 0, 1), (600, 700, 1), (100, 700, 1)]])
    curves = simple([[(100, 0, 1), (300, -100, 0), (500, 0, 1), (500, 400, 0), (100, 400, 0)],
                     [(200, 100, 1), (400, 100, 1), (300, 300, 1)]])
    comp = struct.pack(">hhhhh", -1, 60, -30, 600, 700)
    comp += struct.pack(">HHhh", 1 | 2 | 32, 1, 0, 0)              # the square, words, more to come
    comp += struct.pack(">HHbbh", 2 | 8, 2, 10, 20, 8192)          # the curves at half size
    return [b"", square, curves, comp]

def cmap(fmt):
    # Glyph of each code point: A-Z the square, a-z the curves, 192-255 the component.
    ranges = [(65, 90, 1), (97, 122, 2), (192, 255, 3)]
    if fmt == 4:
        segs = ranges + [(0xFFFF, 0xFFFF, 0)]
        n = len(segs)
        ends = b"".join(struct.pack(">H", s[1]) for s in segs)
        starts = b"".join(struct.pack(">H", s[0]) for s in segs)
        deltas = b"".join(struct.pack(">H", 1 if s[0] == 0xFFFF else 0) for s in segs)
        offsets, ids, k = b"", b"", 0
        for i, (a, b, g) in enumerate(segs):
            if a == 0xFFFF:
                offsets += struct.pack(">H", 0)
                continue
            offsets += struct.pack(">H", 2 * (n - i) + 2 * k)
            ids += struct.pack(">H", g) * (b - a + 1)
            k += b - a + 1
        body = struct.pack(">HHHH", 2 * n, 8, 2, 2 * n - 8) + ends + b"\0\0" + starts + deltas + offsets + ids
        sub = struct.pack(">HHH", 4, 6 + len(body), 0) + body
    else:
        groups = b"".join(struct.pack(">III", a, b, g if fmt == 13 else g) for a, b, g in ranges)
        if fmt == 12:  # 12 counts up from the first glyph: keep each range to one glyph
            groups = b"".join(struct.pack(">III", c, c, g) for a, b, g in ranges for c in range(a, b + 1))
        sub = struct.pack(">HHIII", fmt, 0, 16 + len(groups), 0, len(groups) // 12) + groups
    return struct.pack(">HHHHI", 0, 1, 3, 10 if fmt != 4 else 1, 12) + sub

def gpos():
    cov1 = struct.pack(">HHH", 1, 1, 1)
    pairset = struct.pack(">HHhHh", 2, 1, -50, 2, -30)
    pf1 = struct.pack(">HHHHHH", 1, 12, 4, 0, 1, 12 + len(cov1)) + cov1 + pairset
    cov2 = struct.pack(">HHHHH", 2, 1, 2, 3, 0)
    cd1 = struct.pack(">HHHHH", 1, 2, 2, 1, 1)
    cd2 = struct.pack(">HHHHH", 2, 1, 1, 3, 1)
    recs = struct.pack(">hhhh", 0, 0, 0, -40)
    head = 16 + len(recs)
    pf2 = struct.pack(">HHHHHHHH", 2, head, 4, 0, head + len(cov2), head + len(cov2) + len(cd1), 2, 2) + recs + cov2 + cd1 + cd2
    lookup = struct.pack(">HHHHH", 2, 0, 2, 10, 10 + len(pf1)) + pf1 + pf2
    lookups = struct.pack(">HH", 1, 4) + lookup
    return struct.pack(">HHHHH", 1, 0, 0, 0, 10) + lookups

def kern():
    pairs = [(1, 1, -50), (1, 2, -30), (2, 3, -40)]
    sub = struct.pack(">HHHHHHH", 0, 14 + 6 * len(pairs), 1, len(pairs), 6, 1, 0)
    sub += b"".join(struct.pack(">HHh", *p) for p in pairs)
    return struct.pack(">HH", 0, 1) + sub

def font(fmt, long_loca, kerning):
    data = [g + b"\0" * (len(g) % 2) for g in glyphs()]
    glyf, loca, at = b"", [], 0
    for g in data:
        loca.append(at); glyf += g; at += len(g)
    loca.append(at)
    loca_bytes = b"".join(struct.pack(">I" if long_loca else ">H", v if long_loca else v // 2) for v in loca)
    tables = {
        b"cmap": cmap(fmt),
        b"glyf": glyf,
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0, 1000, 0, 0,
                             60, -100, 600, 700, 0, 8, 2, 1 if long_loca else 0, 0),
        b"hhea": struct.pack(">Ihhh" + "H" + "hhhhhh" + "hhhh" + "hH", 0x10000, 800, -200, 0, 700,
                             0, 0, 600, 1, 0, 0, 0, 0, 0, 0, 0, 3),
        b"hmtx": struct.pack(">HhHhHhh", 500, 0, 700, 100, 650, 100, 60),
        b"loca": loca_bytes,
        b"maxp": struct.pack(">IH", 0x5000, len(data)),
        kerning: gpos() if kerning == b"GPOS" else kern(),
    }
    tags = sorted(tables)
    out = struct.pack(">IHHHH", 0x10000, len(tags), 64, 2, len(tags) * 16 - 64)
    offset = 12 + 16 * len(tags)
    body = b""
    for t in tags:
        d = tables[t]
        out += t + struct.pack(">III", checksum(d), offset + len(body), len(d))
        body += d + b"\0" * (-len(d) % 4)
    return out + body

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "font")
os.makedirs(here, exist_ok=True)
for name, args in {"format4-gpos.ttf": (4, False, b"GPOS"), "format12-kern.ttf": (12, True, b"kern"),
                   "format13-gpos.ttf": (13, True, b"GPOS")}.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(font(*args))
