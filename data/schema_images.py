#!/usr/bin/env python3
"""Writes the system schema pictures of DataRO/Images (24-bit BMP): SysResDC.BMP, a PV array feeding a DC grid through
a DC-DC converter, with the grid's loads. Drawn with lines and boxes only, so that no language is written into it.
Run from this folder; standard library only."""
from picture_tools import Picture

W, H = 400, 200
WHITE, BLUE, DARK, GREY, RED = (255, 255, 255), (40, 80, 200), (20, 20, 20), (190, 190, 190), (200, 40, 40)

p = Picture(W, H)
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
