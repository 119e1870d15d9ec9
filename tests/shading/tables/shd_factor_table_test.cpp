#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "shading/tables/shd_factor_table.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kTabDeg = 0.01745329;

TEST(ShdFactorTable, GridsByPrecision) {
  struct Case {
    int precision, nAz, nH;
    double top;
  } cases[] = {{1, 19, 10, 90}, {2, 13, 7, 90}, {3, 10, 5, 80}, {0, 1, 1, 0}};
  for (const Case& c : cases) {
    TShdFactorTable t;
    t.InitInstance(foLinear, 1, c.precision, 30 * kTabDeg, 0);
    EXPECT_EQ(t.NBinAz, c.nAz) << c.precision;
    EXPECT_EQ(t.NBinH, c.nH) << c.precision;
    EXPECT_NEAR(t.SFTable->YFin, c.top, 1e-9) << c.precision;
    EXPECT_EQ(t.Element(1, 1), kShdTableNotComputed) << c.precision;
    EXPECT_FALSE(t.IsFullyDefined()) << c.precision;
  }
  TShdFactorTable t;
  t.InitInstance(foLinear, 1, 1, 30 * kTabDeg, 0);
  EXPECT_NEAR(t.GetSunHeight(1), 2 * kTabDeg, 1e-12) << "the bottom row is computed at 2 degrees";
  EXPECT_NEAR(t.GetSunHeight(4), 30 * kTabDeg, 1e-12);
  EXPECT_NEAR(t.GetSunAzimuth(1), -180 * kTabDeg, 1e-12);
  EXPECT_NEAR(t.GetSunAzimuth(19), 180 * kTabDeg, 1e-12);
}

TEST(ShdFactorTable, CellsBehindThePlane) {
  // Tilt 45 deg facing azimuth 0: in the column of azimuth 180 the sun is behind the plane below 45 deg, rows 1 to 5.
  TShdFactorTable t;
  t.InitInstance(foLinear, 1, 1, 45 * kTabDeg, 0);
  for (int h = 1; h <= t.NBinH; ++h)
    for (int a = 1; a <= t.NBinAz; ++a) t.SetFOElement(a, h, 0.2);
  t.SetFOElement(19, 6, 0.4);
  t.SetFOElement(19, 7, 0.3);
  t.SetFOElement(10, 3, 1.7);  // out of range: clamped
  for (int h = t.NBinH; h >= 1; --h)
    for (int a = 1; a <= t.NBinAz; ++a) t.CheckFOElement(a, h);
  EXPECT_NEAR(t.Element(19, 5), 0.5, 1e-12) << "extrapolated from the two rows above: 2 x 0.4 - 0.3";
  for (int h = 1; h <= 4; ++h) EXPECT_EQ(t.Element(19, h), kShdTableBehindPlane) << h;
  EXPECT_EQ(t.Element(19, 6), 0.4);
  EXPECT_EQ(t.Element(10, 3), 1.0);
  EXPECT_TRUE(t.IsFullyDefined());
  EXPECT_NEAR(t.FactOmbrageTab(1 * kTabDeg, 180 * kTabDeg), 1 - kShdTableBehindPlane, 1e-12);

  // A plane tilted 120 deg facing azimuth 0 turns away from a sun above 60 deg: the top row behind the plane gives 1,
  // the rows under it 1.0001.
  TShdFactorTable v;
  v.InitInstance(foLinear, 1, 1, 120 * kTabDeg, 0);
  for (int h = 1; h <= v.NBinH; ++h) v.SetFOElement(10, h, 0.3);
  for (int h = v.NBinH; h >= 1; --h) v.CheckFOElement(10, h);
  EXPECT_EQ(v.Element(10, 10), 1.0);
  EXPECT_EQ(v.Element(10, 9), kShdTableBehindPlane);
  EXPECT_EQ(v.Element(10, 8), kShdTableBehindPlane);
  EXPECT_EQ(v.Element(10, 7), 0.3);
  // A table of trackers has no cell behind its plane.
  TShdFactorTable tr;
  tr.InitInstance(foLinear, 1, 1, 45 * kTabDeg, 0);
  tr.Tracking = true;
  EXPECT_FALSE(tr.IsBehindPlane(19, 1));
}

TEST(ShdFactorTable, LookUpInterpolatesBetweenGridPoints) {
  TShdFactorTable t;
  t.InitInstance(foLinear, 1, 1, 30 * kTabDeg, 0);
  // Loss = azimuth / 1000 + height / 100 (degrees), exact under bilinear interpolation.
  for (int h = 1; h <= t.NBinH; ++h)
    for (int a = 1; a <= t.NBinAz; ++a)
      t.SetFOElement(a, h, (-180 + 20.0 * (a - 1) + 180) / 1000 + 10.0 * (h - 1) / 100);
  struct Case {
    const char* name;
    double hDeg, azRad, factor;
  } cases[] = {
      {"on a grid point", 30, 0, 1 - (0.18 + 0.3)},
      {"between points", 35, 10 * kTabDeg, 1 - (0.19 + 0.35)},
      {"azimuth past 180 read at -170", 20, 3.316, 1 - ((3.316 / kTabDeg - 360 + 180) / 1000 + 0.2)},
      {"below the horizon reads the bottom row", -5, 0, 1 - 0.18},
  };
  for (const Case& c : cases) EXPECT_NEAR(t.FactOmbrageTab(c.hDeg * kTabDeg, c.azRad), c.factor, 1e-6) << c.name;
  TShdFactorTable coarse;
  coarse.InitInstance(foLinear, 1, 3, 30 * kTabDeg, 0);
  for (double& v : coarse.SFTable->Table) v = 0.5;
  EXPECT_EQ(coarse.FactOmbrageTab(85 * kTabDeg, 0), 1.0) << "above the coarse grid's top row (80 deg)";
  EXPECT_NEAR(coarse.FactOmbrageTab(75 * kTabDeg, 0), 0.5, 1e-12);
}

TEST(ShdFactorTable, DiffuseAndAlbedoOfAUniformLoss) {
  // A loss of 0.3 everywhere costs 0.3 of any sky or ground the plane sees; a horizontal plane sees no ground.
  struct Case {
    double tiltDeg, diffuse, albedo;
  } cases[] = {{30, 0.3, 0.3}, {60, 0.3, 0.3}, {0, 0.3, 0.0}};
  for (const Case& c : cases) {
    TShdFactorTable t;
    t.InitInstance(foLinear, 1, 1, c.tiltDeg * kTabDeg, 0);
    for (double& v : t.SFTable->Table) v = 0.3;
    EXPECT_NEAR(t.CalculFODiffus(), c.diffuse, 2e-3) << c.tiltDeg;
    EXPECT_NEAR(t.CalculFOAlbedo(), c.albedo, 2e-3) << c.tiltDeg;
  }
}

// The table as text: its kind and plane in degrees, the columns' azimuths, then the rows from the top down, the
// bottom one labelled 2 degrees (where it is computed). The coarsest grid: 40 deg by 20 deg, up to 80 deg.
TEST(ShdFactorTable, DescriptionRowsFromTheTop) {
  TShdFactorTable t;
  t.InitInstance(foModules, 2, 3, 30 * kTabDeg, -10 * kTabDeg);
  for (int h = 1; h <= t.NBinH; ++h)
    for (int a = 1; a <= t.NBinAz; ++a) t.SetFOElement(a, h, 0);
  t.SetFOElement(1, 1, 0.25);
  t.SetFOElement(10, 5, 0.5);
  std::string zeros;
  for (int i = 0; i < 9; ++i) zeros += " 0.000";
  const std::string expected =
      "Shading Factor Table for FOCalcul = Modules\r\n"
      "NoOrientPC = 2, InclPTable = 30.0, AzimPTable = -10.0, PhiP = 0.0, ThetaP = 0.0\r\n"
      "Azim   -180  -140  -100   -60   -20    20    60   100   140   180\r\n"
      "80\u00b0: " + zeros + " 0.500\r\n"
      "60\u00b0: " + zeros + " 0.000\r\n"
      "40\u00b0: " + zeros + " 0.000\r\n"
      "20\u00b0: " + zeros + " 0.000\r\n"
      " 2\u00b0:  0.250" + zeros;
  EXPECT_EQ(t.DisplayStr(), expected);
}

TEST(ShdFactorTable, StoredFormReadsBackEqual) {
  TShdFactorTable t;
  t.InitInstance(foModules, 2, 1, 25 * kTabDeg, -10 * kTabDeg);
  for (size_t i = 0; i < t.SFTable->Table.size(); ++i) t.SFTable->Table[i] = double(i % 7) / 7.0;
  auto out = TDOSStr::FromString("", dosCreate);
  t.Write(*out);
  const std::string text = out->TakeText();
  TShdFactorTable back;
  auto in = TDOSStr::FromString(text, dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoErrorOrWarning()) << text;
  EXPECT_EQ(back.IsEqual(t), 0u) << text;
  EXPECT_EQ(back.NBinAz, 19);
  EXPECT_EQ(back.FOCalcul, foModules);
  TShdFactorTable copy;
  copy.CopyInst(t);
  EXPECT_EQ(copy.IsEqual(t), 0u);
  copy.SFTable->Table[5] += 0.01;
  EXPECT_EQ(copy.IsEqual(t), 8u);
  // Plane angles, held in radians, compare within 0.1 degree.
  struct Case {
    double dTiltDeg;
    uint32_t bits;
  } cases[] = {{0.05, 0u}, {0.2, 4u}, {-0.3, 4u}};
  for (const Case& c : cases) {
    TShdFactorTable o;
    o.CopyInst(t);
    o.InclPTable += c.dTiltDeg * kTabDeg;
    EXPECT_EQ(o.IsEqual(t), c.bits) << c.dTiltDeg;
  }
}

}  // namespace
}  // namespace tarvik
