#!/usr/bin/env python3
"""Writes the system schema pictures of DataRO/Images (24-bit BMP): SysResDC.BMP, a PV array feeding a DC grid through
a DC-DC converter, with the grid's loads; SysIsole.BMP, a stand-alone system: the PV array charging the battery
through its controller, the user's loads on the controller's output, a back-up generator able to charge the battery.
Drawn with lines and boxes only, so that no language is written into them. Run from this folder; standard library
only."""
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

# ---- The stand-alone system ----
W, H = 480, 260
GREEN = (40, 150, 60)
p = Picture(W, H)
# The PV array.
for col in range(3):
    for r in range(2):
        x, y = 20 + col * 26, 40 + r * 40
        p.box(x, y, x + 22, y + 34, DARK, fill=BLUE, width=1)
        for k in range(1, 3):
            p.line(x + 1, y + k * 11, x + 21, y + k * 11, WHITE)
# DC line to the controller: a box split by its diagonal.
p.line(100, 80, 170, 80, BLUE, 2)
p.box(170, 55, 220, 105, DARK, fill=WHITE)
p.line(170, 105, 220, 55, DARK, 2)
p.line(176, 66, 188, 66, DARK, 2)
p.line(204, 94, 216, 94, DARK, 2)
# The battery under the controller: a box with its two terminals, + and -.
p.line(195, 105, 195, 170, RED, 2)
p.box(160, 170, 230, 230, DARK, fill=GREY)
p.box(170, 162, 182, 170, DARK, fill=DARK, width=1)
p.box(208, 162, 220, 170, DARK, fill=DARK, width=1)
p.line(172, 190, 180, 190, DARK, 2)
p.line(176, 186, 176, 194, DARK, 2)
p.line(206, 190, 214, 190, DARK, 2)
# The user's loads on the controller's output.
p.line(220, 80, 300, 80, RED, 2)
p.line(300, 30, 300, 130, RED, 4)
for y in (40, 80, 120):
    p.line(300, y, 350, y, RED, 2)
    p.box(350, y - 14, 400, y + 14, DARK, fill=GREY)
# The back-up generator: a disc with a wave, its dashed line to the battery.
p.disc(330, 200, 22, DARK)
p.disc(330, 200, 19, WHITE)
p.line(318, 204, 324, 196, DARK, 2)
p.line(324, 196, 330, 204, DARK, 2)
p.line(330, 204, 336, 196, DARK, 2)
p.line(336, 196, 342, 204, DARK, 2)
for x in range(232, 306, 12):
    p.line(x, 200, x + 6, 200, GREEN, 2)
p.save("DataRO/Images/SysIsole.BMP")

