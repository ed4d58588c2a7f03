#!/usr/bin/env python3
"""Puts screenshots side by side, each halved, into one PNG: the before-and-after pictures in
docs/. Plain Python (zlib), for the 8-bit RGB and RGBA PNGs the game's --screenshot writes.
With --crop, each keeps only that part of itself, at full size or blown up `zoom` times, for
details far off.

    tools/look/side_by_side.py [--crop x,y,width,height[,zoom]] out.png before.png after.png
"""
import struct
import sys
import zlib

GAP = 6  # dark pixels between the pictures


def read_png(path, crop=None):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(path + ": not a PNG")
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                raise SystemExit(path + ": only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(line))
        previous = line
    if crop:
        x0, y0, w, h, zoom = (crop + [1])[:5]
        out = []
        for y in range(y0, y0 + h):
            line = bytearray()
            for x in range(x0, x0 + w):
                line += rows[y][x * channels:x * channels + 3] * zoom
            out += [line] * zoom
        return w * zoom, h * zoom, out
    # To RGB, halved: each output pixel is the mean of a 2 x 2 block.
    half = []
    for y in range(0, height - 1, 2):
        a, b = rows[y], rows[y + 1]
        out = bytearray()
        for x in range(0, width - 1, 2):
            for c in range(3):
                i, j = x * channels + c, (x + 1) * channels + c
                out.append((a[i] + a[j] + b[i] + b[j] + 2) // 4)
        half.append(out)
    return width // 2, height // 2, half


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    args = sys.argv[1:]
    crop = None
    if args[:1] == ["--crop"]:
        crop = [int(v) for v in args[1].split(",")]
        args = args[2:]
    if len(args) < 3:
        raise SystemExit(__doc__)
    pictures = [read_png(p, crop) for p in args[1:]]
    height = max(h for _, h, _ in pictures)
    width = sum(w for w, _, _ in pictures) + GAP * (len(pictures) - 1)
    rows = []
    for y in range(height):
        row = bytearray()
        for n, (w, h, picture) in enumerate(pictures):
            if n:
                row += bytes([16, 16, 16]) * GAP
            row += picture[y] if y < h else bytes(3 * w)
        rows.append(row)
    write_png(args[0], width, height, rows)


if __name__ == "__main__":
    main()
