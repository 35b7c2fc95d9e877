#!/usr/bin/env python3
"""Packs PNG images into one Windows icon (.ico) for the Windows build's exe.

Usage: make_ico.py OUT.ico IN.png [IN.png ...]

Each image is stored whole as a PNG entry, which Windows reads since Vista; Explorer and the
taskbar pick the size nearest to what they show and scale it.
"""

import struct
import sys


def png_size(data, name):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise SystemExit(f"{name}: not a PNG file")
    width, height = struct.unpack(">II", data[16:24])
    if not (1 <= width <= 256 and 1 <= height <= 256):
        raise SystemExit(f"{name}: an icon is at most 256 x 256, not {width} x {height}")
    return width, height


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__.strip().splitlines()[2])
    images = []
    for name in argv[2:]:
        with open(name, "rb") as f:
            data = f.read()
        images.append((png_size(data, name), data))
    # ICONDIR, one ICONDIRENTRY per image (256 is written as 0), then the images.
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (width, height), data in images:
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    with open(argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv)
