#!/usr/bin/env python3
"""Writes the small pictures beside the grid pre-sizing's module choices, in DataRO/Images/dimens (24-bit BMP,
100 x 41): the module type (standard, translucent with spaced cells, not yet defined), the mounting (flat roof, facade
or tilted roof, ground) and the ventilation (free standing, ventilated, none). Shapes and colours only, so that no
language is written into them. Run from this folder; standard library only."""
from picture_tools import Picture

W, H = 100, 41
WHITE, BLUE, DARK, GREY, RED, GROUND, AIR = ((255, 255, 255), (40, 80, 200), (30, 30, 40), (160, 160, 165),
                                              (190, 60, 40), (170, 140, 100), (120, 180, 230))


def module(p, x0, y0, x1, y1, cell=BLUE, back=BLUE, gap=0):
    p.box(x0, y0, x1, y1, DARK, fill=back, width=1)
    if gap:
        for y in range(y0 + 2, y1 - 1, 6):
            for x in range(x0 + 2, x1 - 1, 6):
                p.box(x, y, x + 6 - gap, y + 6 - gap, cell, fill=cell, width=1)


def tilted(p, x0, y0, length, rise, c=BLUE):
    for k in range(4):
        p.thick_line(x0, y0 - k, x0 + length, y0 - rise - k, c, 1)


pictures = {}
p = Picture(W, H)
module(p, 20, 6, 80, 34)
pictures["PreSys_Module1.bmp"] = p
p = Picture(W, H)
module(p, 20, 6, 80, 34, back=(225, 235, 245), gap=3)
pictures["PreSys_Module2.bmp"] = p
p = Picture(W, H)
for x in range(20, 81, 6):
    p.line(x, 6, x + 3, 6, GREY)
    p.line(x, 34, x + 3, 34, GREY)
for y in range(6, 35, 6):
    p.line(20, y, 20, y + 3, GREY)
    p.line(80, y, 80, y + 3, GREY)
pictures["PreSys_Module3.bmp"] = p
# Mounting: racks on a flat roof, a module on a tilted roof, a stand on the ground.
p = Picture(W, H)
p.box(5, 30, 95, 40, DARK, fill=GREY, width=1)
for x in (15, 45, 75):
    tilted(p, x, 28, 18, 10)
pictures["PreSys_Mounting1.bmp"] = p
p = Picture(W, H)
p.thick_line(5, 40, 60, 5, RED, 3)
p.thick_line(60, 5, 95, 40, RED, 3)
for k in range(5):
    p.thick_line(18 + k, 28, 42 + k, 13, BLUE, 1)
pictures["PreSys_Mounting2.bmp"] = p
p = Picture(W, H)
p.box(0, 36, 99, 40, GROUND, fill=GROUND, width=1)
tilted(p, 25, 22, 50, 14)
p.line(35, 22, 35, 36, DARK, 2)
p.line(70, 12, 70, 36, DARK, 2)
pictures["PreSys_Mounting3.bmp"] = p
# Ventilation: air all round, air in a gap behind the modules, no air.
for k, (gap, air) in enumerate(((14, 3), (5, 1), (0, 0)), start=1):
    p = Picture(W, H)
    p.box(5, 34, 95, 40, DARK, fill=RED if gap < 14 else GROUND, width=1)
    p.box(15, 34 - gap - 5, 85, 34 - gap, DARK, fill=BLUE, width=1)
    for a in range(air):
        y = 34 - gap + 2 + 4 * a if gap >= 14 else 34 - gap + 2
        p.line(10, min(y, 33), 90, min(y, 33), AIR, 1)
        p.line(85, min(y, 33) - 2, 90, min(y, 33), AIR, 1)
    pictures["PreSys_Ventil%d.bmp" % k] = p
for name, pic in pictures.items():
    pic.save("DataRO/Images/dimens/" + name)
