#!/usr/bin/env python3
"""Draws the game's icon: a blue rounded square with a white parking "P" and a yellow bay
line under it, as packaging/icons/bayline.svg and as PNGs of 48, 128 and 256 pixels
(app.bayline.Bayline-<size>.png), the same shapes in both. No image library is needed.
Run from anywhere: python3 packaging/make_icons.py   (--check: fail when a file differs)
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "icons")
CHECK = "--check" in sys.argv[1:]
SIZES = (48, 128, 256)

BLUE = (34, 112, 214)
WHITE = (255, 255, 255)
YELLOW = (255, 206, 48)

# Shapes on a 0..1 square, y down. Each: a signed distance (negative inside) and a colour.


def rounded_box(x, y, cx, cy, hw, hh, r):
    dx, dy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - r


def p_letter(x, y):
    stem = rounded_box(x, y, 0.40, 0.47, 0.06, 0.25, 0.02)
    ring = abs(math.hypot(x - 0.52, y - 0.37) - 0.115) - 0.06
    bowl = max(ring, 0.40 - x)  # only the right of the stem
    return min(stem, bowl)


SHAPES = [
    (lambda x, y: rounded_box(x, y, 0.5, 0.5, 0.46, 0.46, 0.12), BLUE),
    (p_letter, WHITE),
    (lambda x, y: rounded_box(x, y, 0.5, 0.84, 0.26, 0.035, 0.03), YELLOW),
]

SVG = """<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs><clipPath id="right"><rect x="102.4" y="0" width="153.6" height="256"/></clipPath></defs>
  <rect x="10.24" y="10.24" width="235.52" height="235.52" rx="30.72" fill="#2270d6"/>
  <rect x="87.04" y="56.32" width="30.72" height="128" rx="5.12" fill="#ffffff"/>
  <circle cx="133.12" cy="94.72" r="29.44" fill="none" stroke="#ffffff" stroke-width="30.72" clip-path="url(#right)"/>
  <rect x="61.44" y="206.08" width="133.12" height="17.92" rx="7.68" fill="#ffce30"/>
</svg>
"""


def render(size):
    rows = []
    ss = 4  # samples per pixel side
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    x = (px + (sx + 0.5) / ss) / size
                    y = (py + (sy + 0.5) / ss) / size
                    col, a = None, 0.0
                    for sdf, c in SHAPES:
                        if sdf(x, y) < 0:
                            col, a = c, 1.0
                    if col:
                        for i in range(3):
                            acc[i] += col[i]
                        acc[3] += a
            n = ss * ss
            alpha = acc[3] / n
            if acc[3] > 0:
                rgb = [int(round(acc[i] / acc[3])) for i in range(3)]
            else:
                rgb = [0, 0, 0]
            row += bytes(rgb + [int(round(alpha * 255))])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def put(path, data):
    mode = "rb" if isinstance(data, bytes) else "r"
    if CHECK:
        try:
            with open(path, mode) as f:
                same = f.read() == data
        except OSError:
            same = False
        if not same:
            print("out of date (run packaging/make_icons.py):", os.path.relpath(path, HERE))
        return same
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb" if isinstance(data, bytes) else "w") as f:
        f.write(data)
    return True


def main():
    ok = put(os.path.join(OUT, "app.bayline.Bayline.svg"), SVG)
    for s in SIZES:
        ok = put(os.path.join(OUT, "app.bayline.Bayline-%d.png" % s), render(s)) and ok
    if not ok:
        sys.exit(1)


if __name__ == "__main__":
    main()
