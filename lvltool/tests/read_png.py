#!/usr/bin/env python3
"""Reads a PNG picture with nothing but Python's standard library and writes
it as a binary PPM (P6), so tests check lvltool's pictures with a reader that
shares no code with the writer.

    read_png.py picture.png picture.ppm
"""
import struct
import sys
import zlib


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at, idat, palette = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0]:
            raise ValueError("bad CRC in " + kind.decode())
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, length, 3)]
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    if colour != 3 or interlace != 0 or palette is None:
        raise ValueError("only non-interlaced palette pictures are expected here")
    raw = zlib.decompress(idat)
    stride = (width * depth + 7) // 8
    step = max(1, depth // 8)
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            line[i] = (line[i] + [0, left, up, (left + up) // 2, paeth(left, up, corner)][kind]) & 0xFF
        rows.append(line)
        previous = line
    per_byte, mask = 8 // depth, (1 << depth) - 1
    pixels = bytearray()
    for line in rows:
        for x in range(width):
            index = (line[x // per_byte] >> ((per_byte - 1 - x % per_byte) * depth)) & mask
            pixels += bytes(palette[index])
    return width, height, bytes(pixels)


def main():
    with open(sys.argv[1], "rb") as f:
        width, height, pixels = read_png(f.read())
    with open(sys.argv[2], "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height) + pixels)


if __name__ == "__main__":
    main()
