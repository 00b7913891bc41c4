#!/usr/bin/env python3
"""Writes a Windows icon file that holds the given PNG images as they are (an icon may store PNG).

Usage: make_icon.py OUTPUT.ico IMAGE.png...   each PNG square, 1 to 256 pixels a side
"""
import struct
import sys


def png_size(data, name):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit(f"make_icon.py: {name} is no PNG image")
    width, height = struct.unpack(">II", data[16:24])
    if width != height or not 1 <= width <= 256:
        sys.exit(f"make_icon.py: {name} is {width} x {height}; an icon image is square, 1 to 256 a side")
    return width


def main(output, images):
    pngs = []
    for name in images:
        with open(name, "rb") as f:
            data = f.read()
        pngs.append((png_size(data, name), data))
    pngs.sort(key=lambda image: image[0])
    header = struct.pack("<HHH", 0, 1, len(pngs))
    offset = len(header) + 16 * len(pngs)
    entries, bodies = b"", b""
    for size, data in pngs:
        side = size % 256  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        bodies += data
        offset += len(data)
    with open(output, "wb") as f:
        f.write(header + entries + bodies)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
