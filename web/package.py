#!/usr/bin/env python3
"""Packs the browser game for serving, beside emscripten's output in the site folder:

- levels.pack: the level templates (levels/Level*.json), byte for byte, in one file,
  which brotli packs to a few percent across files;
- sounds.pack: the sounds (sounds/*.wav) as Ogg Vorbis (Debian's oggenc), which the page
  decodes back to the same kind of WAV before the game starts, and the WAV files beside
  it in sounds/ for a browser that cannot decode Vorbis;
- index.html and crashroads-sw.js with the build's version, which also names every
  downloaded file (`?v=`), so those can be cached for good and the page revalidated;
- crashroads.webmanifest and the icons it names, drawn here;
- a .br (where Debian's brotli is installed) and a .gz copy of each file that compresses,
  which the server (scripts/serve-web.py) sends as they stand.

Usage: package.py --site DIR --content DIR --web DIR"""

import argparse
import gzip
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

PACK_MAGIC = b"CRLEVELS1\n"
SOUND_MAGIC = b"CRSOUNDS1\n"
# Vorbis quality (0-10): 3 keeps the game's short effects and music clean at a fifth of the WAV.
VORBIS_QUALITY = "3"
# Downloaded by the page, named with the version.
VERSIONED = ["crashroads-page.js", "crashroads.js", "crashroads.wasm", "crashroads.data", "levels.pack", "sounds.pack"]
COMPRESSED = VERSIONED + ["index.html", "crashroads-sw.js", "crashroads.webmanifest"]
ICON_SIZES = (192, 512)


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)
    return True


def level_pack(content):
    """The header line (JSON: [[name, bytes], ...]) and the files one after the other."""
    folder = os.path.join(content, "levels")
    names = sorted(n for n in os.listdir(folder) if n.startswith("Level") and n.endswith(".json"))
    blobs = []
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            blobs.append(f.read())
    header = json.dumps([[n, len(b)] for n, b in zip(names, blobs)], separators=(",", ":")).encode()
    return PACK_MAGIC + header + b"\n" + b"".join(blobs)


def wav_format(data):
    """(rate, channels, bits) of a PCM WAV file's fmt chunk."""
    at = 12
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if kind == b"fmt ":
            _, channels, rate = struct.unpack("<HHI", data[at + 8:at + 16])
            bits = struct.unpack("<H", data[at + 22:at + 24])[0]
            return rate, channels, bits
        at += 8 + size + (size & 1)
    raise ValueError("no fmt chunk")


def sound_pack(content, site):
    """Vorbis where oggenc is installed and the file is 16-bit PCM, else the WAV as it is;
    the header line names each file, its codec and its WAV format. Copies the WAV files
    to the site's sounds/ folder too."""
    folder = os.path.join(content, "sounds")
    spare = os.path.join(site, "sounds")
    os.makedirs(spare, exist_ok=True)
    oggenc = shutil.which("oggenc")
    entries, blobs = [], []
    for name in sorted(n for n in os.listdir(folder) if n.endswith(".wav")):
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            wav = f.read()
        write_if_changed(os.path.join(spare, name), wav)
        codec, blob = "wav", wav
        try:
            rate, channels, bits = wav_format(wav)
        except (ValueError, struct.error):
            rate, channels, bits = 0, 0, 0
        if oggenc and bits == 16:
            codec = "vorbis"
            # A serial of the name's own, so the same sound packs to the same bytes every build.
            serial = str(zlib.crc32(name.encode()) & 0x7FFFFFFF)
            blob = subprocess.run([oggenc, "-Q", "-q", VORBIS_QUALITY, "-s", serial, "-o", "-", path], check=True,
                                  stdout=subprocess.PIPE).stdout
        entries.append([name, len(blob), codec, rate, channels])
        blobs.append(blob)
    header = json.dumps(entries, separators=(",", ":")).encode()
    return SOUND_MAGIC + header + b"\n" + b"".join(blobs)


def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def icon(size):
    """Two roads crossing on the page's night blue, a yellow car racing into a red one
    at the junction: the game in one picture. Full bleed, so it also serves as maskable."""
    night, road, line = (29, 35, 48, 255), (70, 76, 92, 255), (230, 230, 230, 255)
    yellow, red, spark = (245, 184, 46, 255), (214, 64, 52, 255), (255, 244, 200, 255)

    def pixel(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        # The cars: one coming up the vertical road, one standing across it.
        if 0.44 <= u <= 0.56 and 0.50 <= v <= 0.72:
            return yellow
        if 0.30 <= u <= 0.52 and 0.37 <= v <= 0.47:
            return red
        if (u - 0.53) ** 2 + (v - 0.48) ** 2 < 0.0025:
            return spark
        on_vertical, on_horizontal = abs(u - 0.5) < 0.16, abs(v - 0.42) < 0.16
        if on_vertical or on_horizontal:
            dashed = (on_vertical and not on_horizontal and abs(u - 0.5) < 0.012 and int(v * 14) % 2 == 0) or \
                     (on_horizontal and not on_vertical and abs(v - 0.42) < 0.012 and int(u * 14) % 2 == 0)
            return line if dashed else road
        return night

    return png(size, size, pixel)


def manifest():
    return json.dumps({
        "name": "Crashroads",
        "short_name": "Crashroads",
        "description": "Tap the cars, cause the crashes: a puzzle game about traffic at road junctions.",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "background_color": "#1d2330",
        "theme_color": "#1d2330",
        "icons": [{"src": "icon-%d.png" % s, "sizes": "%dx%d" % (s, s), "type": "image/png",
                   "purpose": "any maskable"} for s in ICON_SIZES],
    }, indent=2).encode() + b"\n"


def compress(path, brotli):
    """Fresh .gz and .br beside `path`, unless they are newer than it already."""
    stamp = os.path.getmtime(path)
    outputs = [(path + ".gz", None)] + ([(path + ".br", brotli)] if brotli else [])
    for out, tool in outputs:
        if os.path.exists(out) and os.path.getmtime(out) >= stamp:
            continue
        if tool:
            # A 16 MB window reaches across levels, which share most of their text; -n: a
            # fresh time stamp, not the source's, so the copy shows as up to date.
            subprocess.run([tool, "-f", "-n", "-q", "11", "-w", "24", "-o", out + ".tmp", path], check=True)
        else:
            with open(path, "rb") as f, open(out + ".tmp", "wb") as g:
                g.write(gzip.compress(f.read(), 9, mtime=0))
        os.chmod(out + ".tmp", 0o644)  # brotli -n leaves its output private to its user
        os.replace(out + ".tmp", out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--site", required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("--web", required=True)
    args = parser.parse_args()

    write_if_changed(os.path.join(args.site, "levels.pack"), level_pack(args.content))
    write_if_changed(os.path.join(args.site, "sounds.pack"), sound_pack(args.content, args.site))
    with open(os.path.join(args.web, "crashroads-page.js"), "rb") as f:
        write_if_changed(os.path.join(args.site, "crashroads-page.js"), f.read())
    digest = hashlib.sha256()
    for name in VERSIONED:
        with open(os.path.join(args.site, name), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    version = digest.hexdigest()[:12]

    icons = ["icon-%d.png" % s for s in ICON_SIZES]
    for name, size in zip(icons, ICON_SIZES):
        write_if_changed(os.path.join(args.site, name), icon(size))
    write_if_changed(os.path.join(args.site, "crashroads.webmanifest"), manifest())
    # What the service worker keeps for offline play: the page and everything it loads.
    kept = ["./", "crashroads.webmanifest"] + icons + ["%s?v=%s" % (n, version) for n in VERSIONED]
    for name, words in (("index.html", {"@VERSION@": version}),
                        ("crashroads-sw.js", {"@VERSION@": version, "@FILES@": json.dumps(kept)})):
        with open(os.path.join(args.web, name)) as f:
            text = f.read()
        for key, value in words.items():
            text = text.replace(key, value)
        write_if_changed(os.path.join(args.site, name), text.encode())

    brotli = shutil.which("brotli")
    spares = ["sounds/" + n for n in sorted(os.listdir(os.path.join(args.site, "sounds")))
              if n.endswith(".wav")]
    for name in COMPRESSED + spares:
        compress(os.path.join(args.site, name), brotli)
    write_if_changed(os.path.join(args.site, "version.txt"), (version + "\n").encode())
    sizes = {n: os.path.getsize(os.path.join(args.site, n + (".br" if brotli else ".gz"))) for n in COMPRESSED}
    print("web: version %s, %.2f MB to download (%s)" % (version, sum(sizes.values()) / 1e6, "brotli" if brotli else "gzip"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
