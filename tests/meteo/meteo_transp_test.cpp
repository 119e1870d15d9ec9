#include "meteo/meteo_transp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "simvars/var_simul.h"
#include "site/horizon.h"
#include "site/sun_position.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

constexpr double kDeg = 0.01745329;

// A site in solar time on the Greenwich meridian.
TGeoSite& MakeSite(TGeoSite& site, double latitudeDeg) {
  site.SiteName = "Testville";
  site.Country = "Nowhere";
  site.Latitude = latitudeDeg * kDegToRad;
  site.Longitude = 0;
  site.TimeZone = 0;
  site.HLeg = false;
  return site;
}

// An hourly variable over [begin, end] holding aValueMJ in every hour (MJ/m2).
std::unique_ptr<TVarSimul> MakeVar(TVarIdent id, const TDate& begin, const TDate& end, double aValueMJ) {
  auto v = std::make_unique<TVarSimul>(nullptr, nullptr, id);
  v->StandardInit(begin, end);
  for (int h = 1; h <= v->NValHor; ++h) v->SetValHorSingle(h, aValueMJ);
  return v;
}

TEST(MeteoTransp, Grids) {
  struct Case {
    int Resol, NTilt, NAzim;
    double First, AzStep, TiltStep;
  };
  const Case cases[] = {{1, 10, 13, -90, 15, 10}, {2, 19, 25, -90, 7.5, 5}, {3, 19, 25, -180, 15, 5}};
  for (const Case& c : cases) {
    int nt = 0, na = 0;
    double first = 0, az = 0, tilt = 0;
    ASSERT_TRUE(TMeteoTransp::GridOfResol(c.Resol, nt, na, first, az, tilt));
    EXPECT_EQ(nt, c.NTilt);
    EXPECT_EQ(na, c.NAzim);
    EXPECT_EQ(first, c.First);
    EXPECT_EQ(az, c.AzStep);
    EXPECT_EQ(tilt, c.TiltStep);
  }
  int nt = 0, na = 0;
  double first = 0, az = 0, tilt = 0;
  EXPECT_FALSE(TMeteoTransp::GridOfResol(4, nt, na, first, az, tilt));
  EXPECT_EQ(TMeteoTransp().TypeResol, 2);
}

// Behind a wall of 89 deg all around, the sun never shows: the horizon takes the beam out of the whole sun time of
// each hour, sunrise and sunset hours included, and every hour keeps only its diffuse (30 of 100 W/m2; at a sun
// under 1 deg the whole global counts as diffuse).
TEST(MeteoTransp, AWallOfHorizonLeavesOnlyTheDiffuse) {
  TGeoSite site;
  const TDate begin{90, 1, 1, 0, 0, 0}, end{90, 1, 10, 23, 0, 0};
  auto glob = MakeVar(viGlobHor, begin, end, 0.36);
  auto diff = MakeVar(viDiffHor, begin, end, 0.108);
  TMeteoTransp mt;
  mt.TypeResol = 1;
  mt.Calcul |= 4;  // the beam behind the horizon is taken out
  auto wall = std::make_unique<TStoredHorizon>();
  wall->Horizon.SetLine({{-179 * kDeg, 89 * kDeg}, {0, 89 * kDeg}, {179 * kDeg, 89 * kDeg}});
  wall->Horizon.Calcul = 1;
  mt.Horizon = std::move(wall);
  ASSERT_TRUE(mt.AccumulationFromVars(MakeSite(site, 45), glob.get(), diff.get(), 0, false));
  ASSERT_GT(mt.fGeoSite.GlobalM[1], 0);
  EXPECT_NEAR(mt.fGeoSite.GlobalM[1], mt.fGeoSite.DiffusM[1], 1e-9);
}

// An overcast sky (diffuse equal to global) has no beam and no circumsolar part: every plane of tilt b receives
// (1 + cos b) / 2 of the sky and 0.2 (1 - cos b) / 2 of the ground, whatever its azimuth and the hour.
TEST(MeteoTransp, OvercastSkyAgainstHandComputation) {
  TGeoSite site;
  const TDate begin{90, 1, 1, 0, 0, 0}, end{90, 1, 10, 23, 0, 0};
  auto glob = MakeVar(viGlobHor, begin, end, 0.36);  // 100 W/m2
  auto diff = MakeVar(viDiffHor, begin, end, 0.36);
  TMeteoTransp mt;
  mt.TypeResol = 1;
  ASSERT_TRUE(mt.AccumulationFromVars(MakeSite(site, 45), glob.get(), diff.get(), 0, false));
  EXPECT_EQ(mt.Calcul & 1u, 1u);
  for (double tiltDeg : {0.0, 30.0, 60.0, 90.0}) {
    const double cb = std::cos(tiltDeg * kDeg);
    const double expected = (1 + cb) / 2 + 0.2 * (1 - cb) / 2;
    for (double azim : {-90.0, -45.0, 0.0, 60.0, 90.0})
      EXPECT_NEAR(mt.FacteurTransp(1, 0, tiltDeg, azim), expected, 1e-4) << tiltDeg << " " << azim;
  }
  EXPECT_NEAR(mt.FacteurTransp(1, 0, 90, 0), 0.6, 1e-4);
  // Irradiations back in MJ/m2: 100 W/m2 during each sunny hour of January, nothing in the other months.
  EXPECT_GT(mt.fGeoSite.GlobalM[1], 0);
  EXPECT_NEAR(mt.fGeoSite.GlobalM[1], mt.fGeoSite.DiffusM[1], 1e-9);
  EXPECT_NEAR(std::fmod(mt.fGeoSite.GlobalM[1] / 0.36 + 1e-6, 1.0), 0, 1e-5);  // a whole number of hours
  EXPECT_NEAR(mt.GlobalA, mt.fGeoSite.GlobalM[1], 1e-9);
  EXPECT_EQ(mt.fGeoSite.GlobalM[2], 0);
  EXPECT_EQ(mt.NomF, "Testville.TFT");
}

// Whatever the sky, the horizontal plane receives the horizontal global: factor 1.
TEST(MeteoTransp, HorizontalPlaneFactorIsOne) {
  TGeoSite site;
  const TDate begin{90, 6, 1, 0, 0, 0}, end{90, 6, 5, 23, 0, 0};
  auto glob = MakeVar(viGlobHor, begin, end, 2.0);  // 555 W/m2
  auto diff = MakeVar(viDiffHor, begin, end, 0.6);
  for (bool perez : {false, true}) {
    TMeteoTransp mt;
    mt.TypeResol = 1;
    ASSERT_TRUE(mt.AccumulationFromVars(MakeSite(site, 45), glob.get(), diff.get(), 0, perez));
    for (double azim : {-90.0, 0.0, 45.0})
      EXPECT_NEAR(mt.FacteurTransp(6, 0, 0, azim), 1.0, 1e-6) << perez;
    // In June a vertical south-facing plane gets less than one tilted at 30 degrees.
    EXPECT_LT(mt.FacteurTransp(6, 0, 90, 0), mt.FacteurTransp(6, 0, 30, 0));
    // Two-axis tracking receives at least what any fixed plane receives.
    EXPECT_GE(mt.FacteurTransp(6, kTranspTwoAxes, 0, 0) + 1e-9, mt.FacteurTransp(6, 0, 30, 0));
    EXPECT_GE(mt.FacteurTransp(6, kTranspTwoAxes, 0, 0) + 1e-9, mt.FacteurTransp(6, kTranspNSAxisHoriz, 0, 0));
  }
}

// A missing hour (-99) never enters the sums.
TEST(MeteoTransp, MissingHoursAreLeftOut) {
  TGeoSite site;
  const TDate begin{90, 1, 1, 0, 0, 0}, end{90, 1, 3, 23, 0, 0};
  auto glob = MakeVar(viGlobHor, begin, end, 0.36);
  auto diff = MakeVar(viDiffHor, begin, end, 0.36);
  TMeteoTransp full;
  full.TypeResol = 1;
  ASSERT_TRUE(full.AccumulationFromVars(MakeSite(site, 45), glob.get(), diff.get(), 0, false));
  glob->SetValHorSingle(13, -99);  // 1 January 12:00
  diff->SetValHorSingle(13, -99);
  TMeteoTransp gap;
  gap.TypeResol = 1;
  ASSERT_TRUE(gap.AccumulationFromVars(MakeSite(site, 45), glob.get(), diff.get(), 0, false));
  EXPECT_NEAR(gap.fGeoSite.GlobalM[1], full.fGeoSite.GlobalM[1] - 0.36, 1e-6);  // single-precision values
  EXPECT_NEAR(gap.FacteurTransp(1, 0, 90, 0), 0.6, 1e-4);
}

TEST(MeteoTransp, NoSunNoFactor) {
  TGeoSite site;
  // 80 degrees north in December: the sun never rises.
  const TDate begin{90, 12, 1, 0, 0, 0}, end{90, 12, 3, 23, 0, 0};
  auto glob = MakeVar(viGlobHor, begin, end, 0.36);
  auto diff = MakeVar(viDiffHor, begin, end, 0.36);
  TMeteoTransp mt;
  mt.TypeResol = 1;
  ASSERT_TRUE(mt.AccumulationFromVars(MakeSite(site, 80), glob.get(), diff.get(), 0, false));
  EXPECT_EQ(mt.fGeoSite.GlobalM[12], 0);
  EXPECT_EQ(mt.FacteurTransp(12, 0, 30, 0), 0);
  EXPECT_EQ(mt.ValSpeciales[12][kTranspTwoAxes], 0);
  // Without variables no hour counts, and the run still ends as computed.
  TMeteoTransp none;
  ASSERT_TRUE(none.AccumulationFromVars(MakeSite(site, 45), nullptr, nullptr, 0, false));
  EXPECT_EQ(none.GlobalA, 0);
  EXPECT_EQ(none.Calcul & 1u, 1u);
}

TEST(MeteoTransp, PeriodIsWeightedByMonthlyGlobal) {
  TMeteoTransp mt;
  for (int m = 1; m <= 12; ++m) {
    mt.TableTranspos[m]->InitInst(13, 10, -90, 15, 0, 10);
    std::fill(mt.TableTranspos[m]->Table.begin(), mt.TableTranspos[m]->Table.end(), 0.0);
  }
  std::fill(mt.TableTranspos[1]->Table.begin(), mt.TableTranspos[1]->Table.end(), 2.0);
  std::fill(mt.TableTranspos[7]->Table.begin(), mt.TableTranspos[7]->Table.end(), 1.0);
  mt.ValSpeciales[1][1] = 2.0;
  mt.ValSpeciales[7][1] = 1.0;
  mt.fGeoSite.GlobalM[1] = 100;
  mt.fGeoSite.GlobalM[7] = 300;
  mt.MoisAff.fill(false);
  mt.MoisAff[1] = mt.MoisAff[7] = true;
  mt.AddFTMensuels();
  EXPECT_NEAR(mt.FacteurTransp(kTranspPeriod, 0, 30, 15), 1.25, 1e-12);
  EXPECT_NEAR(mt.FacteurTransp(kTranspPeriod, kTranspTwoAxes, 0, 0), 1.25, 1e-12);
  double azMax = 0;
  EXPECT_NEAR(mt.PeriodMaximum(azMax), 1.25, 1e-9);
  mt.SetIsoLevels();
  EXPECT_NEAR(mt.ValCourbes[1], 1.20, 1e-9);  // the maximum lies less than 0.02 above 1.25: one step lower
  EXPECT_NEAR(mt.ValCourbes[2], 1.15, 1e-9);

  // No month with a global: an empty period table.
  mt.MoisAff.fill(false);
  mt.MoisAff[3] = true;
  mt.AddFTMensuels();
  EXPECT_TRUE(mt.TableTranspos[kTranspPeriod]->Table.empty());
  EXPECT_THROW(mt.FacteurTransp(14, 0, 0, 0), std::out_of_range);
  EXPECT_THROW(mt.FacteurTransp(0, 0, 0, 0), std::out_of_range);
}

TEST(MeteoTransp, PeriodTitles) {
  TMeteoTransp mt;
  MakeSite(mt.fGeoSite, 45);
  mt.MoisAff.fill(false);
  for (int m = 4; m <= 9; ++m) mt.MoisAff[m] = true;
  EXPECT_NE(mt.TitrePeriode_Global().find(T("Summer_Apr_Sep")), std::string::npos);
  EXPECT_EQ(mt.TypeAff, 2);
  mt.fGeoSite.Latitude = -30 * kDegToRad;
  EXPECT_NE(mt.TitrePeriode_Global().find(T("Winter_Apr_Sep")), std::string::npos);
  mt.MoisAff.fill(false);
  mt.MoisAff[1] = mt.MoisAff[2] = true;
  const std::string two = mt.TitrePeriode_Global();
  EXPECT_EQ(mt.TypeAff, 4);
  EXPECT_NE(two.find(MonthName(1, 0, true) + " - " + MonthName(2, 0, true)), std::string::npos);
  mt.MoisAff.fill(true);
  EXPECT_NE(mt.TitrePeriode_Global().find(T("WholeYear")), std::string::npos);
  EXPECT_EQ(mt.TypeAff, 1);
  EXPECT_NE(mt.TitreGeneral().find("(Nowhere)"), std::string::npos);
  // With its horizon, the second line tells the horizon's mean height instead of the country.
  auto horizon = std::make_unique<TStoredHorizon>();
  horizon->Horizon.SetLine({{-kPi / 2, 0.1}, {0, 0.1}, {kPi / 2, 0.1}, {kPi, 0.1}});
  const std::string height = horizon->Horizon.HauteurMoyStr(1);
  mt.Horizon = std::move(horizon);
  mt.Calcul |= 4;
  EXPECT_EQ(mt.TitreGeneral(), T("TranspoFactForXX", {mt.fGeoSite.SiteName}) + "\r\n" + height);
  EXPECT_NE(height.find(" 5.7"), std::string::npos) << height;
}

TEST(MeteoTransp, FileRoundTrip) {
  TGeoSite site;
  const TDate begin{90, 1, 1, 0, 0, 0}, end{90, 1, 3, 23, 0, 0};
  auto glob = MakeVar(viGlobHor, begin, end, 0.72);
  auto diff = MakeVar(viDiffHor, begin, end, 0.36);
  TMeteoTransp mt;
  mt.TypeResol = 1;
  ASSERT_TRUE(mt.AccumulationFromVars(MakeSite(site, 45), glob.get(), diff.get(), 0, false));
  auto out = TDOSStr::FromString({}, dosCreate);
  mt.Write(*out);
  const std::string text = out->Text();
  EXPECT_NE(text.find("TransposTable_Jan"), std::string::npos);
  EXPECT_NE(text.find("SpecialValues_Dec"), std::string::npos);

  TMeteoTransp back;
  auto in = TDOSStr::FromString(text, dosRead);
  const tErrorRec err = back.Read(*in);
  EXPECT_FALSE(err.HasFatalError()) << err.DisplayStr(0);
  EXPECT_EQ(back.TypeResol, 1);
  EXPECT_EQ(back.fGeoSite.SiteName, "Testville");
  EXPECT_NEAR(back.GlobalA, mt.GlobalA, 0.2);  // kWh/m2 with one decimal
  for (double tilt : {0.0, 30.0, 90.0})
    EXPECT_NEAR(back.FacteurTransp(1, 0, tilt, 15), mt.FacteurTransp(1, 0, tilt, 15), 1e-3) << tilt;
  EXPECT_NEAR(back.ValSpeciales[1][kTranspTwoAxes], mt.ValSpeciales[1][kTranspTwoAxes], 1e-3);
  EXPECT_EQ(back.TypeAff, 1);
  EXPECT_TRUE(back.MoisAff[7]);
}

// A file written before the tags: two text lines, the yearly global and the resolution, the site, twelve monthly
// tables and their special values, read in that order (January's table tilts from 1.0 flat to 0.8 upright).
TEST(MeteoTransp, AFileWrittenBeforeTheTagsIsRead) {
  const auto real = [](double v) {
    uint8_t b[6];
    EXPECT_TRUE(DoubleToReal48(v, b));
    return std::string(reinterpret_cast<const char*>(b), 6);
  };
  const auto table = [&real](double upright) {
    std::string t{'\0', '\0', '\2', '\2'};
    for (double v : {-90.0, 180.0, 90.0, 0.0, 90.0, 90.0}) t += real(v);
    t += std::string{'\0', '\0'} + "/\r\n";  // the two extrapolation bytes, a record
    for (double v : {1.0, 1.0, upright, upright}) t += real(v);
    return t + "/\r\n";  // the record end of a table
  };
  std::string text = "pvMeteoTransp;Old table\r\nVersion=3.38;Flags=$0;0;0\r\nGeneva.MET\r\nGeneva, old data\r\n";
  text += real(4320.0) + std::string(1, '\2');
  text += "PVObject_=pvSite\r\n  Version=3.3.8\r\n  Flags=$00000000\r\n  SiteName=Geneva\r\n  Latitude=46.200\r\n"
          "  Longitude=6.150\r\n  Altitude=400\r\n  TimeZone=1.00\r\nEnd of PVObject pvSite\r\n";
  for (int m = 1; m <= 12; ++m) text += table(m == 1 ? 0.8 : 1.0);
  for (int m = 1; m <= 12; ++m)
    for (int i = 1; i <= 5; ++i) text += real(m == 1 ? 1 + i / 10.0 : 1.0);
  TMeteoTransp mt;
  auto in = TDOSStr::FromBytes(text);
  const tErrorRec rec = mt.Read(*in);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_FALSE(mt.UsesTags);
  EXPECT_EQ(mt.NomMeteoHor, "Geneva.MET");
  EXPECT_EQ(mt.MeteoComment, "Geneva, old data");
  EXPECT_DOUBLE_EQ(mt.GlobalA, 4320.0);
  EXPECT_EQ(mt.TypeResol, 2);
  EXPECT_EQ(mt.fGeoSite.SiteName, "Geneva");
  EXPECT_NEAR(mt.FacteurTransp(1, 0, 45, 0), 0.9, 1e-9);
  EXPECT_NEAR(mt.FacteurTransp(12, 0, 45, 0), 1.0, 1e-9);
  EXPECT_NEAR(mt.FacteurTransp(1, kTranspNSAxisLat, 0, 0), 1.4, 1e-9);
  EXPECT_EQ(mt.Horizon, nullptr);
  EXPECT_EQ(mt.TypeAff, 1);
  EXPECT_TRUE(mt.MoisAff[1]);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A run stopped part-way leaves the table as it was: a table that held factors keeps them (and its flag), one that
// held none still holds none, so that nothing half-summed can be saved.
TEST(MeteoTransp, AnAbortedRunLeavesTheTableAsItWas) {
  TGeoSite site;
  const TDate begin{90, 1, 1, 0, 0, 0}, end{90, 3, 31, 23, 0, 0};
  auto glob = MakeVar(viGlobHor, begin, end, 0.36);
  auto diff = MakeVar(viDiffHor, begin, end, 0.108);
  for (const bool heldFactors : {true, false}) {
    TMeteoTransp mt;
    mt.TypeResol = 1;
    if (heldFactors) {
      ASSERT_TRUE(mt.AccumulationFromVars(MakeSite(site, 45), glob.get(), diff.get(), 0, false));
    }
    const std::vector<double> before = mt.TableTranspos[2]->Table;
    const double globBefore = mt.fGeoSite.GlobalM[2];
    const std::string nameBefore = mt.NomF;
    auto brighter = MakeVar(viGlobHor, begin, end, 0.72);
    int reports = 0;
    mt.Progress = [&](double, const std::string&) { return ++reports < 40; };  // stopped in February
    mt.TypeResol = 3;
    EXPECT_FALSE(mt.AccumulationFromVars(MakeSite(site, 30), brighter.get(), diff.get(), 0, true))
        << "held factors " << heldFactors;
    EXPECT_EQ(reports, 40);
    EXPECT_EQ(mt.TableTranspos[2]->Table, before) << "held factors " << heldFactors;
    EXPECT_EQ(mt.fGeoSite.GlobalM[2], globBefore);
    EXPECT_EQ(mt.NomF, nameBefore);
    EXPECT_EQ((mt.Calcul & 1) != 0, heldFactors);
    EXPECT_EQ(mt.TypeResol, 3);  // the user's choice stays for the next run
  }
}

}  // namespace
}  // namespace tarvik
