#!/usr/bin/env python3
"""Writes the screen cursors of DataRO/Images/cursors: 32 x 32 PNG pictures, black lines on a white outline, their
hot spot in the text fields "HotSpotX" and "HotSpotY". Run from this folder; standard library only."""
import math
import struct
import zlib

SIZE = 32


class Picture:
    def __init__(self):
        self.ink = set()

    def dot(self, x, y):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.ink.add((x, y))

    def line(self, x0, y0, x1, y1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps))

    def rect(self, x0, y0, x1, y1):
        self.line(x0, y0, x1, y0); self.line(x1, y0, x1, y1)
        self.line(x1, y1, x0, y1); self.line(x0, y1, x0, y0)

    def circle(self, cx, cy, r, start=0.0, end=360.0):
        for i in range(int(start), int(end) + 1, 3):
            a = math.radians(i)
            self.dot(round(cx + r * math.cos(a)), round(cy + r * math.sin(a)))

    def cross(self):
        self.line(0, 7, 14, 7); self.line(7, 0, 7, 14)

    def pixels(self):
        rows = []
        for y in range(SIZE):
            row = bytearray([0])
            for x in range(SIZE):
                if (x, y) in self.ink:
                    row += bytes([0, 0, 0, 255])
                elif any((x + dx, y + dy) in self.ink for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                    row += bytes([255, 255, 255, 255])
                else:
                    row += bytes([0, 0, 0, 0])
            rows.append(bytes(row))
        return b"".join(rows)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def write(name, picture, hot_x, hot_y):
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"tEXt", b"HotSpotX\0" + str(hot_x).encode())
    png += chunk(b"tEXt", b"HotSpotY\0" + str(hot_y).encode())
    png += chunk(b"IDAT", zlib.compress(picture.pixels(), 9)) + chunk(b"IEND", b"")
    with open("DataRO/Images/cursors/" + name + ".png", "wb") as f:
        f.write(png)


def arrow(p):
    p.line(1, 1, 1, 17); p.line(1, 1, 12, 12); p.line(1, 17, 5, 13); p.line(5, 13, 12, 12); p.line(5, 13, 9, 20)


def cursors():
    p = Picture(); arrow(p); yield "pointer", p, 1, 1
    p = Picture(); p.circle(15, 15, 10, 20, 340); p.line(25, 18, 28, 13); p.line(25, 18, 21, 14)
    p.rect(11, 11, 19, 19); yield "rotate_camera", p, 15, 15
    p = Picture(); p.cross(); yield "cross", p, 7, 7
    p = Picture(); p.cross(); p.rect(14, 14, 26, 24); yield "cross_rect", p, 7, 7
    p = Picture(); p.cross(); p.rect(14, 14, 26, 24); p.line(17, 19, 23, 19); p.line(20, 16, 20, 22)
    yield "cross_rect_plus", p, 7, 7
    p = Picture(); p.cross(); p.rect(14, 14, 26, 24); p.line(17, 19, 23, 19); yield "cross_rect_minus", p, 7, 7
    poly = [(15, 16), (27, 14), (24, 27), (13, 25)]

    def polygon(p):
        for a, b in zip(poly, poly[1:] + poly[:1]):
            p.line(*a, *b)

    p = Picture(); p.cross(); polygon(p); yield "cross_poly", p, 7, 7
    p = Picture(); p.cross(); polygon(p); p.line(17, 20, 23, 20); p.line(20, 17, 20, 23)
    yield "cross_poly_plus", p, 7, 7
    p = Picture(); p.cross(); polygon(p); p.line(17, 20, 23, 20); yield "cross_poly_minus", p, 7, 7
    p = Picture(); p.cross(); p.circle(20, 20, 6); p.line(24, 24, 29, 29); yield "cross_zoom", p, 7, 7
    p = Picture()
    for x0, y0, x1, y1, hx, hy in ((15, 3, 15, 27, 0, 1), (3, 15, 27, 15, 1, 0)):
        p.line(x0, y0, x1, y1)
        for s in (-1, 1):
            p.line(x0, y0, x0 + 3 * (s * hy + hx), y0 + 3 * (s * hx + hy))
            p.line(x1, y1, x1 - 3 * (hx - s * hy), y1 - 3 * (hy - s * hx))
    p.rect(12, 12, 18, 18); yield "pan_camera", p, 15, 15
    p = Picture()
    p.line(15, 2, 15, 28); p.line(2, 15, 28, 15)
    for a, b, c, d in ((15, 2, 12, 5), (15, 2, 18, 5), (15, 28, 12, 25), (15, 28, 18, 25), (2, 15, 5, 12),
                       (2, 15, 5, 18), (28, 15, 25, 12), (28, 15, 25, 18)):
        p.line(a, b, c, d)
    yield "move", p, 15, 15
    p = Picture(); p.circle(15, 15, 10, 200, 500); p.line(6, 12, 4, 7); p.line(6, 12, 10, 8)
    yield "rotate", p, 15, 15


if __name__ == "__main__":
    for name, picture, hx, hy in cursors():
        write(name, picture, hx, hy)
