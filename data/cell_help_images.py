#!/usr/bin/env python3
"""Writes the cell technologies' help pictures of DataRO/Images (24-bit BMP, shown stretched by the pre-sizing's
cells help): for monocrystalline, polycrystalline and amorphous modules, a module seen from the front (..1.bmp) and one
cell or strip close up (..2.bmp). Shapes and colours only, so that no language is written into them.
Run from this folder; standard library only."""
import random

from picture_tools import Picture

W, H = 130, 122
WHITE, SILVER, DARK = (255, 255, 255), (200, 200, 205), (18, 22, 40)


def save(px, name):
    p = Picture(W, H)
    p.px = px
    p.save("DataRO/Images/" + name)


def blank(c=WHITE):
    return [[c] * W for _ in range(H)]


def cells(px, size, gap, colour_at, corner):
    """Square cells of `size` pixels `gap` apart, each pixel coloured by colour_at(cell, x, y); `corner` pixels cut
    off each corner (the pseudo-square of a cell sawn from a round ingot); busbars every third of a cell."""
    n_x, n_y = (W - gap) // (size + gap), (H - gap) // (size + gap)
    x0, y0 = (W - n_x * (size + gap) + gap) // 2, (H - n_y * (size + gap) + gap) // 2
    for j in range(n_y):
        for i in range(n_x):
            for v in range(size):
                for u in range(size):
                    du, dv = min(u, size - 1 - u), min(v, size - 1 - v)
                    if du + dv < corner:
                        continue
                    c = colour_at((i, j), u, v)
                    if size >= 12 and u in (size // 3, 2 * size // 3):
                        c = SILVER
                    elif size >= 40 and v % 4 == 0:
                        c = tuple(min(255, k + 60) for k in c)  # the thin fingers
                    px[y0 + j * (size + gap) + v][x0 + i * (size + gap) + u] = c


def grains(seed, n, size):
    rnd = random.Random(seed)
    pts = [(rnd.uniform(0, size), rnd.uniform(0, size), rnd.randint(-28, 28)) for _ in range(n)]

    def shade(cell, u, v):
        best = min(pts, key=lambda p: (p[0] - u) ** 2 + (p[1] - v) ** 2)
        base = (35, 70, 160)
        return tuple(max(0, min(255, k + best[2] + (cell[0] * 7 + cell[1] * 3) % 11)) for k in base)
    return shade


# Monocrystalline: uniform dark cells with cut corners.
mono = blank()
cells(mono, 26, 4, lambda c, u, v: DARK, 5)
save(mono, "Help_mono1.bmp")
mono = blank()
cells(mono, 104, 6, lambda c, u, v: (24, 28, 52), 18)
save(mono, "Help_mono2.bmp")
# Polycrystalline: square blue cells showing their grains.
poly = blank()
cells(poly, 26, 4, grains(3, 14, 26), 0)
save(poly, "Help_poly1.bmp")
poly = blank()
cells(poly, 104, 6, grains(7, 40, 104), 0)
save(poly, "Help_poly2.bmp")
# Amorphous: a brown glass plate cut into narrow strips.
for name, pitch in (("Help_amorph1.bmp", 5), ("Help_amorph2.bmp", 16)):
    px = blank((90, 60, 45))
    for y in range(H):
        for x in range(W):
            if x < 4 or x >= W - 4 or y < 4 or y >= H - 4:
                px[y][x] = SILVER
            elif (x - 4) % pitch == 0:
                px[y][x] = (150, 120, 95)
    save(px, name)
