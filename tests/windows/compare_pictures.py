#!/usr/bin/env python3
"""Compares two 8-bit RGB or RGBA PNG pictures pixel by pixel.

usage: compare_pictures.py A.png B.png MAX_FRACTION
Prints how many pixels differ in any channel; exits 1 when their share of all pixels is above
MAX_FRACTION (0 asks for identical pictures) or the sizes differ.

usage: compare_pictures.py --drawn A.png
Exits 1 unless at least 5 % of the pixels differ from the lower left one, the background.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, color, _, _, interlace = header
    if depth != 8 or color not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlace")
    channels = 3 if color == 2 else 4
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + pred) & 255
        rows.append(bytes(row))
        previous = row
    pixels = [tuple(r[x * channels:x * channels + 3]) for r in rows for x in range(width)]
    return width, height, pixels


def drawn(path):
    width, height, pixels = read_png(path)
    background = pixels[(height - 1) * width]
    fraction = sum(1 for p in pixels if p != background) / len(pixels)
    print(f"{path}: {width}x{height}, {100 * fraction:.1f} % of the pixels drawn")
    return 0 if fraction >= 0.05 else 1


def main():
    if sys.argv[1] == "--drawn":
        return drawn(sys.argv[2])
    a_path, b_path, max_fraction = sys.argv[1], sys.argv[2], float(sys.argv[3])
    wa, ha, a = read_png(a_path)
    wb, hb, b = read_png(b_path)
    if (wa, ha) != (wb, hb):
        print(f"size {wa}x{ha} against {wb}x{hb}")
        return 1
    differing = sum(1 for p, q in zip(a, b) if p != q)
    fraction = differing / len(a)
    print(f"{differing} of {len(a)} pixels differ ({100 * fraction:.3f} %, "
          f"at most {100 * max_fraction:.3f} % allowed)")
    return 0 if fraction <= max_fraction else 1


if __name__ == "__main__":
    sys.exit(main())
