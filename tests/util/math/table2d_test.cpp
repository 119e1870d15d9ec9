#include "util/math/table2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

namespace tarvik {
namespace {

// A grid filled from a function of (x, y).
struct Grid : TInterpole2D {
  Grid(uint8_t nx, uint8_t ny, double x0, double dx, double y0, double dy,
       const std::function<double(double, double)>& f)
      : TInterpole2D(nx, ny, x0, dx, y0, dy) {
    for (int row = 1; row <= ny; ++row)
      for (int col = 1; col <= nx; ++col)
        Table[static_cast<size_t>(Indice(row, col) - 1)] = f(x0 + (col - 1) * dx, y0 + (row - 1) * dy);
  }
};

// Values along Y (the same at every X).
struct AlongY : Grid {
  explicit AlongY(const std::vector<double>& v)
      : Grid(3, static_cast<uint8_t>(v.size()), 0, 1, 0, 1,
             [v](double, double y) { return v[static_cast<size_t>(std::lround(y))]; }) {}
};

TEST(Table2D, GridAndBilinearInterpolation) {
  Grid t(4, 3, 10, 2, -1, 0.5, [](double x, double y) { return x + 10 * y + x * y; });
  EXPECT_EQ(t.XFin, 16);
  EXPECT_EQ(t.YFin, 0);
  EXPECT_EQ(t.NValDefTable(), 12);
  EXPECT_EQ(t.Indice(2, 3), 7);
  EXPECT_EQ(t.Element(2, 3), t.Table[6]);
  // Grid points give their values; bilinear is exact for x + 10 y + x y.
  EXPECT_DOUBLE_EQ(t.Interpole(12, -0.5), 12 - 5 - 6);
  EXPECT_DOUBLE_EQ(t.Interpole(13, -0.25), 13 - 2.5 - 3.25);
  // One step beyond XFin continues the last column pair; clamped with ExtX = 2.
  EXPECT_DOUBLE_EQ(t.Interpole(18, 0), 18);
  t.ExtX = 2;
  EXPECT_DOUBLE_EQ(t.Interpole(18, 0), 16);
  // InitInst keeps the values present and resets the options.
  t.InitInst(4, 3, 0, 1, 0, 1);
  EXPECT_EQ(t.ExtX, 0);
  EXPECT_EQ(t.Element(1, 1), 10 - 10 - 10);
}

TEST(Table2D, InverseSearchesAlongY) {
  struct Case {
    std::vector<double> values;
    uint8_t ext;
    double z;
    double result;
    int32_t nInter;
  };
  const std::vector<Case> cases = {
      {{0, 1, 2}, 0, 1.5, 1.5, 1},
      {{0, 2, 0}, 0, 1, 0.5, 2},
      {{0, 1, 2}, 2, 5, 2, 0},  // no solution: the end of the range
      {{0, 1, 2}, 1, 5, 5, 1},  // solution on the extension above the grid
      {{0, 1, 2}, 0, 5, 0, 0},
      {{0, 1, 2}, 1, -3, -3, 1},  // extension below the grid
      {{1, 1, 1}, 0, 1, 0.5, 2},  // every step starts at a zero: its midpoint
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    std::vector<double> v = c.values;
    Grid t(3, static_cast<uint8_t>(v.size()), 0, 1, 0, 1,
                          [v](double, double y) { return v[static_cast<size_t>(std::lround(y))]; });
    t.ExtY = c.ext;
    int32_t no = 0, n = -1;
    EXPECT_DOUBLE_EQ(t.InterpoleInvY(1, c.z, no, n), c.result) << "case " << k;
    EXPECT_EQ(n, c.nInter) << "case " << k;
    EXPECT_EQ(no, 2) << "case " << k;
  }
  AlongY hump({0, 2, 0});
  int32_t no = 0, n = 0;
  hump.InterpoleInvY(0.5, 1, no, n);
  EXPECT_DOUBLE_EQ(hump.InterpoleInvY(0.5, 1, no, n), 1.5);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(no, 3);
  // A wanted solution that does not exist gives 0 (and a warning with a name).
  EXPECT_EQ(hump.InterpoleInvY(0.5, 1, no, n, "Hump"), 0);
}

TEST(Table2D, InverseSearchAlongX) {
  Grid t(5, 2, 0, 10, 0, 1, [](double x, double y) { return x * (1 + y); });
  int32_t no = 0, n = 0;
  EXPECT_DOUBLE_EQ(t.InterpoleInvX(0, 25, no, n), 25);
  EXPECT_EQ(n, 1);
  no = 0;
  EXPECT_DOUBLE_EQ(t.InterpoleInvX(1, 25, no, n), 12.5);
}

TEST(Table2D, ValeurMax) {
  // 10 - (x - 1.2)^2 - 2 (y - 0.8)^2 on x = 0..3, y = 0..2: the grid maximum 9.88 at (1, 1); the parabola along X
  // gives 9.92 at +0.2, along Y 9.96 at -0.2. Y wins and the anti-diagonal parabola (5.68, 9.88, 8.08, step
  // sqrt 2, vertex 10 at 0.2 sqrt 2) is above 9.92: X moves by 0.2 / 2, Y by (-0.2 - 0.2) / 2.
  Grid t(4, 3, 0, 1, 0, 1, [](double x, double y) {
    return 10 - (x - 1.2) * (x - 1.2) - 2 * (y - 0.8) * (y - 0.8);
  });
  double x = 0, y = 0;
  EXPECT_NEAR(t.ValeurMax(x, y), 9.96, 1e-12);
  EXPECT_NEAR(x, 1.1, 1e-12);
  EXPECT_NEAR(y, 0.8, 1e-12);
  // A maximum on the edge keeps its grid position along that axis.
  Grid e(3, 3, 0, 1, 0, 1, [](double xx, double yy) { return xx - (yy - 1) * (yy - 1); });
  EXPECT_NEAR(e.ValeurMax(x, y), 2, 1e-12);
  EXPECT_EQ(x, 2);
  EXPECT_NEAR(y, 1, 1e-12);
}

TEST(Table2D, IsoValueCurvesCloseALoop) {
  // A cone of height 10 centred on (5, 5): the iso-value 6 is the circle of radius 4.
  Grid t(11, 11, 0, 1, 0, 1, [](double x, double y) { return 10 - std::hypot(x - 5, y - 5); });
  TIsoCurveChannels ch;
  EXPECT_EQ(t.IsoValuesCurve(1, 0, 10, 6, ch), 2);
  ASSERT_GE(ch[0].size(), 9u);
  // The loop is closed at both ends on one point shared by the two channels, near x = 1 and x = 9.
  EXPECT_EQ(ch[0].front(), ch[1].front());
  EXPECT_EQ(ch[0].back(), ch[1].back());
  EXPECT_NEAR(ch[0].front().first, 1, 0.3);
  EXPECT_NEAR(ch[0].back().first, 9, 0.3);
  EXPECT_TRUE(ch[2].empty());
  // The closing points lie between the branches, where they meet (y = 5), also when the table clamps beyond its
  // rows and a search without crossing answers the grid's end (10) or start (0).
  for (uint8_t ext : {uint8_t{0}, kI2DClamp}) {
    Grid c(11, 11, 0, 1, 0, 1, [](double x, double y) { return 10 - std::hypot(x - 5, y - 5); });
    c.ExtY = ext;
    ASSERT_EQ(c.IsoValuesCurve(1, 0, 10, 6, ch), 2);
    for (const auto& p : {ch[0].front(), ch[0].back()}) EXPECT_NEAR(p.second, 5, 1) << int(ext);
  }
}

TEST(Table2D, DisplayStr) {
  Grid t(2, 2, 0, 1, 0, 1, [](double x, double y) { return x + 2 * y; });
  const std::string s = t.DisplayStr();
  EXPECT_EQ(s.substr(0, s.find("\r\n")), "Interpole2D: NBinX = 2, NBinY = 2,  ExtX=0,  ExtY=0");
  EXPECT_NE(s.find("\r\n  1.000|  2.000  3.000\r\n  0.000|  0.000  1.000\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tarvik
