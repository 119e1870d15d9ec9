#!/usr/bin/env python3
"""Writes DataRO/Images/Logo_Tarvik_small_600dpi.png, the program's small logo at the top left of every report
page: the sun and the module of the cover page's word mark, without the word, 300 pixels high (12.7 mm at 600 dpi,
the height of the page header's logo box). Run from this folder; standard library only."""
import math

from picture_tools import Picture

ORANGE, NAVY, WHITE = (242, 155, 0), (21, 52, 108), (255, 255, 255)


def parallelogram(p, x0, y0, w, h, slant, c):
    """A cell leaning right: its bottom edge from (x0, y0 + h) to (x0 + w, y0 + h), its top shifted by slant."""
    for y in range(y0, y0 + h + 1):
        shift = round(slant * (y0 + h - y) / h)
        for x in range(x0 + shift, x0 + w + shift + 1):
            p.dot(x, y, c)


def main():
    p = Picture(360, 300)
    cx, cy, r = 100, 100, 56
    p.disc(cx, cy, r, ORANGE)
    for k in range(12):
        a = k * math.pi / 6
        x0, y0 = cx + round((r + 14) * math.cos(a)), cy + round((r + 14) * math.sin(a))
        x1, y1 = cx + round((r + 38) * math.cos(a)), cy + round((r + 38) * math.sin(a))
        p.thick_line(x0, y0, x1, y1, ORANGE, 11)
    # The module: three rows of four cells over the sun's lower half, each row a little further left.
    cw, ch, gap, slant = 50, 44, 6, 22
    for row in range(3):
        for col in range(4):
            x = 106 + col * (cw + gap) - row * slant
            y = 126 + row * (ch + gap)
            parallelogram(p, x, y - 4, cw, ch, slant, NAVY)
    p.save_png("DataRO/Images/Logo_Tarvik_small_600dpi.png")


if __name__ == "__main__":
    main()
