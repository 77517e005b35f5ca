#!/usr/bin/env python3
"""Draws the toolbar bitmap: 16 x 16 pixels, 24 bits per pixel, blue wavy
lines on white with a circled play triangle at the lower right.

    make_toolbar_bitmap.py [OUT.bmp] [--preview OUT.png]

Writes toolbar.bmp beside this script by default; --preview also writes the
picture enlarged twenty times as a PNG, for looking at it. Each pixel is
sampled 8 x 8 times, so edges are smooth and the output is the same on every
run. Python 3 standard library only.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 16
SAMPLES = 8
WHITE = (255, 255, 255)
WAVE = (56, 132, 230)    # the wavy lines
BADGE = (18, 78, 190)    # the circle behind the play triangle
CENTRE = (11.0, 11.0)
RADIUS = 4.6


def wave_y(x, base, phase):
    return base + 1.2 * math.sin(x * 0.8 + phase)


def colour_at(x, y):
    """The colour of one sample point, in pixel coordinates (y downward)."""
    dx, dy = x - CENTRE[0], y - CENTRE[1]
    distance = math.hypot(dx, dy)
    if distance <= RADIUS:
        # The play triangle, pointing right; its centroid sits a little right
        # of the centre, which makes it look centred.
        if dx >= -1.7 and abs(dy) <= (3.0 - dx) * 0.52:
            return WHITE
        return BADGE
    if distance <= RADIUS + 0.9:
        return WHITE  # a white ring keeps the badge apart from the waves
    for base, phase in ((3.0, 0.0), (7.5, 0.0), (12.0, 0.0)):
        if abs(y - wave_y(x, base, phase)) <= 0.95:
            return WAVE
    return WHITE


def draw():
    """Rows top to bottom, each pixel (r, g, b)."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            total = [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    for k in range(3):
                        total[k] += c[k]
            n = SAMPLES * SAMPLES
            row.append(tuple((t + n // 2) // n for t in total))
        rows.append(row)
    return rows


def bmp_bytes(rows):
    """A Windows bitmap: file header, 40-byte info header, bottom-up BGR rows
    padded to four bytes, no compression."""
    width, height = len(rows[0]), len(rows)
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        pixels += line
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    offset = 14 + len(info)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + bytes(pixels)


def png_bytes(rows, scale):
    width, height = len(rows[0]) * scale, len(rows) * scale
    raw = bytearray()
    for row in rows:
        line = bytearray(b"\0")
        for pixel in row:
            line += bytes(pixel) * scale
        raw += bytes(line) * scale

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main(argv):
    out = Path(__file__).with_name("toolbar.bmp")
    preview = None
    args = list(argv)
    while args:
        arg = args.pop(0)
        if arg == "--preview" and args:
            preview = Path(args.pop(0))
        elif arg in ("-h", "--help"):
            print(__doc__.strip())
            return 0
        elif not arg.startswith("-"):
            out = Path(arg)
        else:
            print(f"make_toolbar_bitmap.py: unknown option {arg}", file=sys.stderr)
            return 2
    rows = draw()
    out.write_bytes(bmp_bytes(rows))
    if preview:
        preview.write_bytes(png_bytes(rows, 20))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
