#!/usr/bin/env python3
"""Writes the system schema pictures of DataRO/Images (24-bit BMP): SysResDC.BMP, a PV array feeding a DC grid through
a DC-DC converter, with the grid's loads. Drawn with lines and boxes only, so that no language is written into it.
Run from this folder; standard library only."""
import struct

W, H = 400, 200
WHITE, BLUE, DARK, GREY, RED = (255, 255, 255), (40, 80, 200), (20, 20, 20), (190, 190, 190), (200, 40, 40)


class Picture:
    def __init__(self):
        self.px = [[WHITE] * W for _ in range(H)]

    def dot(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x, y = round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps)
            for d in range(-(width // 2), width - width // 2):
                self.dot(x if x0 != x1 else x + d, y if y0 != y1 else y + d, c)

    def box(self, x0, y0, x1, y1, c, fill=None, width=2):
        if fill:
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    self.dot(x, y, fill)
        for a, b, e, f in ((x0, y0, x1, y0), (x1, y0, x1, y1), (x1, y1, x0, y1), (x0, y1, x0, y0)):
            self.line(a, b, e, f, c, width)

    def save(self, name):
        row = (W * 3 + 3) // 4 * 4
        data = bytearray()
        for y in range(H - 1, -1, -1):
            line = bytearray()
            for r, g, b in self.px[y]:
                line += bytes((b, g, r))
            data += line + bytes(row - len(line))
        header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(name, "wb") as f:
            f.write(header + info + data)


p = Picture()
# The PV array: modules of cells.
for col in range(3):
    for r in range(2):
        x, y = 20 + col * 26, 60 + r * 40
        p.box(x, y, x + 22, y + 34, DARK, fill=BLUE, width=1)
        for k in range(1, 3):
            p.line(x + 1, y + k * 11, x + 21, y + k * 11, WHITE)
# DC line to the converter: a box split by its diagonal.
p.line(100, 100, 160, 100, BLUE, 2)
p.box(160, 75, 210, 125, DARK, fill=WHITE)
p.line(160, 125, 210, 75, DARK, 2)
p.line(166, 86, 178, 86, DARK, 2)
p.line(194, 114, 206, 114, DARK, 2)
# The DC grid's bus and its loads.
p.line(210, 100, 270, 100, RED, 2)
p.line(270, 30, 270, 170, RED, 4)
for y in (45, 100, 155):
    p.line(270, y, 320, y, RED, 2)
    p.box(320, y - 14, 370, y + 14, DARK, fill=GREY)
p.save("DataRO/Images/SysResDC.BMP")
