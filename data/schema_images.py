#!/usr/bin/env python3
"""Writes the system schema pictures of DataRO/Images (24-bit BMP): SysResDC.BMP, a PV array feeding a DC grid through
a DC-DC converter, with the grid's loads; SysIsole.BMP, a stand-alone system: the PV array charging the battery
through its controller, the user's loads on the controller's output, a back-up generator able to charge the battery.
Drawn with lines and boxes only, so that no language is written into them. Run from this folder; standard library
only."""
from picture_tools import Picture

WHITE, BLUE, DARK, GREY, RED = (255, 255, 255), (40, 80, 200), (20, 20, 20), (190, 190, 190), (200, 40, 40)
GREEN = (40, 150, 60)


def pv_array(p, top):
    """The PV array: two rows of three modules of cells, from x 20 and y top."""
    for col in range(3):
        for r in range(2):
            x, y = 20 + col * 26, top + r * 40
            p.box(x, y, x + 22, y + 34, DARK, fill=BLUE, width=1)
            for k in range(1, 3):
                p.line(x + 1, y + k * 11, x + 21, y + k * 11, WHITE)


def converter(p, x, y):
    """A DC-DC converter (or a controller) fed at height y from the array: a box split by its diagonal at x."""
    p.line(100, y, x, y, BLUE, 2)
    p.box(x, y - 25, x + 50, y + 25, DARK, fill=WHITE)
    p.line(x, y + 25, x + 50, y - 25, DARK, 2)
    p.line(x + 6, y - 14, x + 18, y - 14, DARK, 2)
    p.line(x + 34, y + 14, x + 46, y + 14, DARK, 2)


def loads(p, feed, bus, top, bottom, rows):
    """A bus at x bus from top to bottom, fed at the height of its middle load from x feed, a load at each of rows."""
    p.line(feed, rows[len(rows) // 2], bus, rows[len(rows) // 2], RED, 2)
    p.line(bus, top, bus, bottom, RED, 4)
    for y in rows:
        p.line(bus, y, bus + 50, y, RED, 2)
        p.box(bus + 50, y - 14, bus + 100, y + 14, DARK, fill=GREY)


# ---- The DC grid: the array, its DC-DC converter, the grid's bus and its loads ----
p = Picture(400, 200)
pv_array(p, 60)
converter(p, 160, 100)
loads(p, 210, 270, 30, 170, (45, 100, 155))
p.save("DataRO/Images/SysResDC.BMP")

# ---- The stand-alone system ----
p = Picture(480, 260)
pv_array(p, 40)
# The controller, the battery under it (a box with its two terminals, + and -).
converter(p, 170, 80)
p.line(195, 105, 195, 170, RED, 2)
p.box(160, 170, 230, 230, DARK, fill=GREY)
p.box(170, 162, 182, 170, DARK, fill=DARK, width=1)
p.box(208, 162, 220, 170, DARK, fill=DARK, width=1)
p.line(172, 190, 180, 190, DARK, 2)
p.line(176, 186, 176, 194, DARK, 2)
p.line(206, 190, 214, 190, DARK, 2)
# The user's loads on the controller's output.
loads(p, 220, 300, 30, 130, (40, 80, 120))
# The back-up generator: a disc with a wave, its dashed line to the battery.
p.disc(330, 200, 22, DARK)
p.disc(330, 200, 19, WHITE)
for k, x in enumerate((318, 324, 330, 336)):
    up = k % 2 == 0
    p.line(x, 204 if up else 196, x + 6, 196 if up else 204, DARK, 2)
for x in range(232, 306, 12):
    p.line(x, 200, x + 6, 200, GREEN, 2)
p.save("DataRO/Images/SysIsole.BMP")
