#!/usr/bin/env python3
"""Writes the pre-sizing hub's pictures of DataRO/Images/dimens (PNG, 640 x 400): the sketch of the system kind being
pre-sized, a grid-connected system (Tarvik_reseau.png), a stand-alone one with its battery (Tarvik_autonome.png) and a
pumping one (Tarvik_pompage.png). Lines and shapes only, so that no language is written into them.
Run from this folder; standard library only."""
import math

from picture_tools import Picture

W, H = 640, 400
WHITE, SKY, SUN = (255, 255, 255), (232, 242, 252), (250, 200, 40)
BLUE, DARK, GREY, RED = (40, 80, 200), (30, 30, 40), (170, 170, 175), (200, 50, 40)
WATER, BROWN = (90, 160, 230), (150, 110, 70)


class Sketch(Picture):
    """The sky, the sun and the PV array cabled to its converter (an inverter with `wave`, else a DC one)."""
    def __init__(self, wave):
        super().__init__(W, H)
        self.px = [[SKY if y < 300 else (225, 215, 195) for _ in range(W)] for y in range(H)]
        self.sun()
        self.array(40, 150)
        self.line(200, 240, 260, 240, RED)
        self.converter(260, 210, wave)

    def line(self, x0, y0, x1, y1, c, width=3):
        self.thick_line(x0, y0, x1, y1, c, width)

    def box(self, x0, y0, x1, y1, fill, edge=DARK):
        super().box(x0, y0, x1, y1, edge, fill=fill)

    def array(self, x0, y0):
        """A tilted PV array on its stand: a parallelogram of cells."""
        for j in range(60):
            for i in range(150):
                x, y = x0 + i + j // 2, y0 + j
                self.dot(x, y, DARK if i % 25 == 0 or j % 15 == 0 else BLUE)
        self.line(x0 + 30, y0 + 60, x0 + 30, y0 + 100, GREY, 4)
        self.line(x0 + 150, y0 + 60, x0 + 150, y0 + 100, GREY, 4)

    def sun(self):
        self.disc(60, 55, 28, SUN)
        for k in range(8):
            a = k * math.pi / 4
            self.line(60 + round(36 * math.cos(a)), 55 + round(36 * math.sin(a)),
                      60 + round(50 * math.cos(a)), 55 + round(50 * math.sin(a)), SUN, 4)

    def converter(self, x0, y0, wave=True):
        self.box(x0, y0, x0 + 60, y0 + 60, WHITE)
        self.line(x0, y0 + 60, x0 + 60, y0, DARK, 2)
        self.line(x0 + 8, y0 + 14, x0 + 24, y0 + 14, DARK, 2)
        if wave:
            for i in range(20):
                self.dot(x0 + 36 + i, y0 + 46 + round(5 * math.sin(i * math.pi / 10)), DARK)
        else:
            self.line(x0 + 36, y0 + 46, x0 + 54, y0 + 46, DARK, 2)

    def house(self, x0, y0):
        self.box(x0, y0, x0 + 90, y0 + 70, (240, 230, 210))
        for i in range(51):
            self.line(x0 - 6 + i, y0 - round(i * 0.8), x0 + 96 - i, y0 - round(i * 0.8), RED, 1)
        self.box(x0 + 35, y0 + 30, x0 + 55, y0 + 70, BROWN)


# Grid-connected: the array, the inverter, the house and the grid's pylon.
p = Sketch(wave=True)
p.line(320, 240, 390, 240, RED)
p.house(390, 210)
p.line(480, 250, 560, 250, DARK)
for x in (560, 600):
    p.line(x, 300, x + 20 if x == 560 else x - 20, 120, DARK, 3)
p.line(555, 150, 605, 150, DARK, 3)
p.line(550, 180, 610, 180, DARK, 3)
p.line(605, 150, 635, 160, DARK, 2)
p.save_png("DataRO/Images/dimens/Tarvik_reseau.png")

# Stand-alone: the array, the charge controller, the battery and the loads.
p = Sketch(wave=False)
p.line(290, 270, 290, 320, RED)
p.box(255, 320, 325, 380, (90, 90, 100))
p.box(268, 312, 280, 320, GREY)
p.box(300, 312, 312, 320, GREY)
p.line(320, 240, 390, 240, RED)
p.house(390, 210)
p.disc(435, 245, 10, SUN)
p.save_png("DataRO/Images/dimens/Tarvik_autonome.png")

# Pumping: the array, the controller, the pump down the well and the tank it fills.
p = Sketch(wave=False)
p.line(320, 240, 360, 240, RED)
p.line(360, 240, 360, 370, RED, 2)
for x in (340, 400):
    p.line(x, 300, x, 395, DARK, 4)
p.box(342, 345, 398, 395, WATER, WATER)
p.box(352, 360, 388, 385, GREY)
p.line(380, 360, 380, 160, BLUE, 4)
p.line(380, 160, 500, 160, BLUE, 4)
p.box(480, 150, 600, 230, WATER)
for x in (490, 590):
    p.line(x, 230, x, 300, DARK, 4)
p.save_png("DataRO/Images/dimens/Tarvik_pompage.png")
