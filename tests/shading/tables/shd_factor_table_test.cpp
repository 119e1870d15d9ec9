#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "shading/tables/shd_factor_table.h"
#include "site/sun_position.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"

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

// A fixed plane's orientation record (the integrals' plane stays the table's own).
TOrientParams FixedPlaneRecord(double tiltDeg, double azimDeg) {
  TOrientParams o;
  o.Tilt = o.InstTilt = tiltDeg * kTabDeg;
  o.Azim = o.InstAzim = azimDeg * kTabDeg;
  return o;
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
    EXPECT_EQ(t.CalculFODiffus(), 0.0) << "without an orientation record nor a scene";
    t.SetOrient(FixedPlaneRecord(c.tiltDeg, 0));
    EXPECT_NEAR(t.CalculFODiffus(), c.diffuse, 2e-3) << c.tiltDeg;
    EXPECT_NEAR(t.CalculFOAlbedo(), c.albedo, 2e-3) << c.tiltDeg;
    // A copy takes the cells, not the record.
    TShdFactorTable copy;
    copy.CopyInst(t);
    EXPECT_FALSE(copy.UsesOrient());
    EXPECT_EQ(copy.CalculFOAlbedo(), 0.0);
  }
}

// An unshaded plane keeps all its diffuse light; a horizon band fully lost up to 20 degrees, fading linearly to
// nothing at 30 (the table's rows of 20 and 30 degrees), on a horizontal plane that sees the sky point at height h
// with the weight cos h sin h: by hand the loss is sin^2 a + [(b - a) cos 2a / 2 + (sin 2a - sin 2b) / 4] / (b - a)
// with a = 20 and b = 30 degrees, 0.1802.
TEST(ShdFactorTable, DiffuseLossOfAHorizonBandAgainstTheHandIntegral) {
  const double a = 20 * M_PI / 180, b = 30 * M_PI / 180;
  const double band = std::pow(std::sin(a), 2) +
                      ((b - a) * std::cos(2 * a) / 2 + (std::sin(2 * a) - std::sin(2 * b)) / 4) / (b - a);
  ASSERT_NEAR(band, 0.1802, 1e-4);
  struct Case {
    const char* name;
    double tiltDeg, bandTopDeg, diffuse;
  } cases[] = {{"unshaded tilted plane", 30, -1, 0.0}, {"band on a horizontal plane", 0, 20, band}};
  for (const Case& c : cases) {
    TShdFactorTable t;
    t.InitInstance(foLinear, 1, 1, c.tiltDeg * kTabDeg, 0);
    t.SetOrient(FixedPlaneRecord(c.tiltDeg, 0));
    for (int h = 1; h <= t.NBinH; ++h)
      for (int az = 1; az <= t.NBinAz; ++az) t.SetFOElement(az, h, (h - 1) * t.HBin <= c.bandTopDeg ? 1.0 : 0.0);
    EXPECT_NEAR(t.CalculFODiffus(), c.diffuse, 2e-3) << c.name;
  }
}

// A tracking table is stored flat: its integrals take the plane the tracker turns to at its site's sun. A
// horizontal N-S axis faces a sun due west at height h with a tilt of 90 - h toward the west, and one due east
// toward the east: the figures of fixed tables on those planes. The loss grows from east to west.
TEST(ShdFactorTable, FlatTrackingTableTurnsToTheSitesSun) {
  auto fill = [](TShdFactorTable& t) {
    for (int h = 1; h <= t.NBinH; ++h)
      for (int az = 1; az <= t.NBinAz; ++az) t.SetFOElement(az, h, 0.8 * (az - 1) / (t.NBinAz - 1));
  };
  TOrientParams tracker;
  tracker.SetFieldType(ftTrackHorizNSAxis);
  TSunGeom sun(45.0, 0.0, 0.0, 0.0, TDate{23, 6, 21, 12, 0, 0});
  sun.HSolR = 50 * kTabDeg;
  struct Case {
    double sunAzDeg, planeAzDeg;
  } cases[] = {{90, 90}, {-90, -90}};
  double west = 0.0;
  for (const Case& c : cases) {
    sun.AzSolR = c.sunAzDeg * kTabDeg;
    TShdFactorTable t, fixed;
    t.InitInstance(foLinear, 0, 1, 0.0, 0.0);
    t.SetOrient(tracker);
    t.SetSite(&sun);
    fixed.InitInstance(foLinear, 1, 1, 40 * kTabDeg, c.planeAzDeg * kTabDeg);
    fixed.SetOrient(FixedPlaneRecord(40, c.planeAzDeg));
    fill(t);
    fill(fixed);
    EXPECT_NEAR(t.CalculFODiffus(), fixed.CalculFODiffus(), 1e-6) << c.sunAzDeg;
    EXPECT_NEAR(t.CalculFOAlbedo(), fixed.CalculFOAlbedo(), 1e-6) << c.sunAzDeg;
    EXPECT_EQ(t.InclPTable, 0.0) << "the table's stored plane stays flat";
    if (c.sunAzDeg > 0) west = t.CalculFODiffus();
    else EXPECT_LT(t.CalculFODiffus(), west - 0.05);
  }
}

// A tilted axis south of the equator: its 20 degree axis rises away from the equator (azimuth 0 there is due
// north), the sun due west at 50 degrees. The plane facing the sun is normal to the sun's direction less its part
// along the axis: in (toward the equator, west, up) the sun is (0, cos h, sin h), the axis (-cos a, 0, sin a),
// the normal (sin h sin a cos a, cos h, sin h cos^2 a) = (0.2462, 0.6428, 0.6764): a tilt of 45.50 degrees
// facing 69.04 degrees west of the equator. The table stored flat takes that plane's figures.
TEST(ShdFactorTable, TiltedAxisTrackerSouthOfTheEquator) {
  TOrientParams tracker;
  tracker.SetFieldType(ftTrackTiltedAxis);
  tracker.AxisTilt = 20 * kTabDeg;
  tracker.AxisAzim = 0;
  tracker.MinPhi = -90 * kTabDeg;
  tracker.MaxPhi = 90 * kTabDeg;
  TSunGeom sun(-30.0, 0.0, 0.0, 0.0, TDate{23, 12, 21, 15, 0, 0});
  sun.HSolR = 50 * kTabDeg;
  sun.AzSolR = 90 * kTabDeg;
  auto fill = [](TShdFactorTable& t) {
    for (int h = 1; h <= t.NBinH; ++h)
      for (int az = 1; az <= t.NBinAz; ++az) t.SetFOElement(az, h, 0.8 * (az - 1) / (t.NBinAz - 1));
  };
  TShdFactorTable t, fixed;
  t.InitInstance(foLinear, 0, 1, 0.0, 0.0);
  t.SetOrient(tracker);
  t.SetSite(&sun);
  fixed.InitInstance(foLinear, 1, 1, 45.50 * kTabDeg, 69.04 * kTabDeg);
  fixed.SetOrient(FixedPlaneRecord(45.50, 69.04));
  fill(t);
  fill(fixed);
  EXPECT_NEAR(t.CalculFODiffus(), fixed.CalculFODiffus(), 2e-4);
  EXPECT_NEAR(t.CalculFOAlbedo(), fixed.CalculFOAlbedo(), 2e-4);
}

// Debug mode shows an integral past its bounds: cells all behind the plane (1.0001) lose 1.0001 of the light.
TEST(ShdFactorTable, LossesClampedOutsideDebugMode) {
  TShdFactorTable t;
  t.InitInstance(foLinear, 1, 1, 30 * kTabDeg, 0);
  t.SetOrient(FixedPlaneRecord(30, 0));
  for (double& v : t.SFTable->Table) v = kShdTableBehindPlane;
  const bool debug = RuntimeEnv().Debug;
  for (bool d : {false, true}) {
    RuntimeEnv().Debug = d;
    const double expected = d ? kShdTableBehindPlane : 1.0;
    EXPECT_NEAR(t.CalculFODiffus(), expected, 1e-9) << d;
    EXPECT_NEAR(t.CalculFOAlbedo(), expected, 1e-9) << d;
  }
  RuntimeEnv().Debug = debug;
}

// Cell by cell sums and differences; a cell not computed in either stays not computed; another grid changes
// nothing.
TEST(ShdFactorTable, SumAndDifferenceOfTables) {
  TShdFactorTable b;
  b.InitInstance(foLinear, 1, 3, 30 * kTabDeg, 0);
  for (double& v : b.SFTable->Table) v = 0.25;
  b.SetFOElement(2, 1, kShdTableNotComputed);
  struct Case {
    bool add;
    double cell;
  } cases[] = {{true, 0.75}, {false, 0.25}};
  for (const Case& c : cases) {
    TShdFactorTable a;
    a.InitInstance(foModules, 1, 3, 30 * kTabDeg, 0);
    for (double& v : a.SFTable->Table) v = 0.5;
    a.SetFOElement(3, 1, kShdTableNotComputed);
    ASSERT_TRUE(c.add ? a.AddCells(b) : a.SubtractCells(b));
    EXPECT_EQ(a.Element(1, 1), c.cell) << c.add;
    EXPECT_EQ(a.Element(10, 5), c.cell) << c.add;
    EXPECT_EQ(a.Element(2, 1), kShdTableNotComputed) << c.add;
    EXPECT_EQ(a.Element(3, 1), kShdTableNotComputed) << c.add;
    TShdFactorTable finer;
    finer.InitInstance(foLinear, 1, 1, 30 * kTabDeg, 0);
    EXPECT_FALSE(c.add ? a.AddCells(finer) : a.SubtractCells(finer));
    EXPECT_EQ(a.Element(1, 1), c.cell) << "unchanged";
  }
}

// The sum and the difference as new tables, parented like the first and leaving both alone; none for other grids.
TEST(ShdFactorTable, SumAndDifferenceAsNewTables) {
  TObjPV owner;
  TShdFactorTable a(&owner), b;
  a.InitInstance(foModules, 2, 3, 30 * kTabDeg, 0);
  b.InitInstance(foLinear, 2, 3, 30 * kTabDeg, 0);
  for (double& v : a.SFTable->Table) v = 0.5;
  for (double& v : b.SFTable->Table) v = 0.125;
  b.SetFOElement(4, 2, 0.375);
  const struct {
    bool add;
    double cell, changed;
  } cases[] = {{true, 0.625, 0.875}, {false, 0.375, 0.125}};
  for (const auto& c : cases) {
    const std::unique_ptr<TShdFactorTable> r = c.add ? a.Add(b) : a.Subtract(b);
    ASSERT_NE(r, nullptr) << c.add;
    EXPECT_EQ(r->GetParentObj(), &owner) << c.add;
    EXPECT_EQ(r->FOCalcul, foModules) << "a copy of the first";
    EXPECT_EQ(r->NoOrientPC, 2);
    EXPECT_EQ(r->Element(1, 1), c.cell) << c.add;
    EXPECT_EQ(r->Element(4, 2), c.changed) << c.add;
    EXPECT_EQ(a.Element(4, 2), 0.5) << "the first unchanged";
    EXPECT_EQ(b.Element(4, 2), 0.375) << "the second unchanged";
    TShdFactorTable finer;
    finer.InitInstance(foLinear, 2, 1, 30 * kTabDeg, 0);
    EXPECT_EQ(c.add ? a.Add(finer) : a.Subtract(finer), nullptr) << c.add;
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
  // With an orientation the dump ends with the losses of the diffuse and the albedo, and the integral's own log
  // line is left out: a dump goes to the log itself.
  namespace fs = std::filesystem;
  const std::string dir = (fs::temp_directory_path() / ("tarvik_sft_" + std::to_string(::getpid()))).string();
  fs::remove_all(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir, 16, 20, 5, 5));
  const std::string file = GlobalLogFileName();
  t.FOCalcul = foLinear;
  for (double& v : t.SFTable->Table) v = 0.3;
  t.SetOrient(FixedPlaneRecord(30, -10));
  const std::string dump = t.DisplayStr();
  const auto logText = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string line = "Calculation TOrientCalc.IntegraleDiffus for fSite.HSolR = ";
  EXPECT_EQ(logText().find(line), std::string::npos);
  // The grid stops at 80 degrees: the sky above it is not lost.
  const double d = t.CalculFODiffus();
  EXPECT_LT(d, 0.3 - 0.003);
  const std::string log = logText();
  CloseGlobalLog();
  const std::string last = "\r\nFODiffus = " + ReStr(d, 0, 3) + ", FOAlbedo = 0.300";
  ASSERT_GE(dump.size(), last.size());
  EXPECT_EQ(dump.substr(dump.size() - last.size()), last);
  EXPECT_EQ(dump.find("FODiffus"), dump.rfind("FODiffus"));
  for (const std::string& part : {line + "0.0, fSite.AzSolR = 0.0", std::string("InclPlR = 30.0, AzPlR = -10.0"),
                                  "Result FO on Diffus = " + ReStr(d, 0, 4), std::string("CalculFODiffus")})
    EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
  fs::remove_all(dir);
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
  t.CalculON = true;
  TShdFactorTable copy;
  copy.CopyInst(t);
  EXPECT_EQ(copy.IsEqual(t), 0u);
  EXPECT_TRUE(copy.CalculON);
  // The older form: its line, then the grid's binary record, read back whole.
  t.PhiP = 5 * kTabDeg;
  auto older = TDOSStr::FromString("", dosCreate);
  EXPECT_GT(t.WriteOlderForm(*older), 0);
  const std::string bytes = older->TakeText();
  EXPECT_EQ(bytes.rfind("Modules;2;25.00;-10.00;5.00;0.00;\r\n", 0), 0u) << bytes.substr(0, 60);
  TShdFactorTable old;
  auto oldIn = TDOSStr::FromString(bytes, dosRead);
  ASSERT_TRUE(old.ReadOlderForm(*oldIn, TVersion{6, 2, 0}).HasNoFatalError());
  EXPECT_EQ(old.NoOrientPC, 2);
  EXPECT_NEAR(old.InclPTable, 25 * kTabDeg, 1e-6);
  EXPECT_NEAR(old.AzimPTable, -10 * kTabDeg, 1e-6);
  EXPECT_NEAR(old.PhiP, 5 * kTabDeg, 1e-6);
  EXPECT_EQ(old.NBinAz, 19);
  ASSERT_EQ(old.SFTable->Table.size(), t.SFTable->Table.size());
  for (size_t k = 0; k < t.SFTable->Table.size(); ++k)
    EXPECT_NEAR(old.SFTable->Table[k], t.SFTable->Table[k], 1e-9) << k;  // the stream's six-byte reals
  t.PhiP = 0;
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
