#!/usr/bin/env python3
"""Lays PNG screenshots side by side, a few to a row, scaled down, into one PNG.

    contact_sheet.py OUT.png COLUMNS SCALE IN1.png IN2.png ...

Reads and writes 8-bit RGB/RGBA PNGs with the standard library only (zlib), so that the
contact sheet needs nothing beyond Python."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                raise SystemExit(f"{path}: only 8-bit RGB/RGBA, not interlaced")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        ftype, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 5:
        raise SystemExit(__doc__)
    out, columns, scale, paths = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
    images = [read_png(p) for p in paths]
    cell_w = max(w for w, _, _, _ in images) // scale
    cell_h = max(h for _, h, _, _ in images) // scale
    gap = 8
    rows_n = (len(images) + columns - 1) // columns
    width = columns * cell_w + (columns + 1) * gap
    height = rows_n * cell_h + (rows_n + 1) * gap
    sheet = [bytearray(b"\x28\x22\x1c" * width) for _ in range(height)]
    for n, (w, h, ch, rows) in enumerate(images):
        ox = gap + (n % columns) * (cell_w + gap)
        oy = gap + (n // columns) * (cell_h + gap)
        for y in range(h // scale):
            src = rows[y * scale]
            dst = sheet[oy + y]
            for x in range(w // scale):
                s = x * scale * ch
                d = (ox + x) * 3
                dst[d:d + 3] = src[s:s + 3]
    write_png(out, width, height, sheet)


if __name__ == "__main__":
    main()
