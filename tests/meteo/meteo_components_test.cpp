// Derived irradiance components, clearness index and monthly values of hourly meteo data.
#include <gtest/gtest.h>

#include <cmath>

#include "meteo/meteo.h"
#include "meteo_test_data.h"
#include "site/sun_position.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using meteo_test::AddHourly;
using meteo_test::SetGeneva;
using meteo_test::SetPeriod;

constexpr double kW = 0.0036;  // MJ/m2 per hour of 1 W/m2

// Two days of June at Geneva: global 500 W/m2 and diffuse 200 W/m2 every hour, but 600 W/m2 of diffuse at 15:00
// of the first day.
void FillJune(TMeteo& m) {
  SetGeneva(m.SiteMet);
  SetPeriod(m, {90, 6, 21, 0, 0, 0}, {90, 6, 22, 23, 0, 0});
  AddHourly(m, viGlobHor, [](int, const TDate&) { return 500 * kW; });
  AddHourly(m, viDiffHor, [](int h, const TDate&) { return (h == 16 ? 600 : 200) * kW; });
}

// The sun at the middle of a wholly sunny hour, computed here from the site directly.
TSunGeom SunAtHalfPast(const TMeteo& m, int hour) {
  TSunGeom sun(m.SiteMet, TDate{90, 6, 21, static_cast<uint8_t>(hour), 30, 0}, true);
  return sun;
}

TEST(MeteoComponents, BeamHorizontal) {
  TMeteo m;
  FillJune(m);
  m.SetBeamHor();
  TVarSimul* b = m.VarMeteo->VarSimulByIdent(viBeamHor);
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->ValueN(13, vaHour, uiW_m2), 300.0, 0.1);  // 12:00
  EXPECT_NEAR(b->ValueN(16, vaHour, uiW_m2), 0.0, 0.1);    // diffuse above global
  EXPECT_NEAR(b->ValueN(2, vaHour, uiW_m2), 0.0, 0.1);     // 01:00, night
}

TEST(MeteoComponents, BeamNormalAndClearnessIndex) {
  TMeteo m;
  FillJune(m);
  m.SetBeamNor();
  m.SetKT();
  TVarSimul* bn = m.VarMeteo->VarSimulByIdent(viBeamNor);
  TVarSimul* ge = m.VarMeteo->VarSimulByIdent(viGlobExt);
  TVarSimul* kt = m.VarMeteo->VarSimulByIdent(viKT);
  ASSERT_TRUE(bn && ge && kt);
  for (int hour : {9, 12, 16}) {
    const TSunGeom sun = SunAtHalfPast(m, hour);
    ASSERT_GT(sun.SinHSol, 0.3);
    EXPECT_NEAR(bn->ValueN(hour + 1, vaHour, uiW_m2), 300.0 / sun.SinHSol, 0.5) << hour;
    const double extra = sun.SolarConst * sun.SinHSol;  // W/m2 over the whole sunny hour
    EXPECT_NEAR(ge->ValueN(hour + 1, vaHour, uiW_m2), extra, 0.5) << hour;
    EXPECT_NEAR(kt->ValueN(hour + 1, vaHour), 500.0 / extra, 2e-3) << hour;
  }
  EXPECT_NEAR(bn->ValueN(1, vaHour), 0.0, 1e-6);  // midnight
  EXPECT_NEAR(ge->ValueN(1, vaHour), 0.0, 1e-6);
}

TEST(MeteoComponents, PlaneOfArrayOnTheHorizontal) {
  TMeteo m;
  FillJune(m);
  m.InclPlan = 0.0;
  m.AzimPlan = 0.0;
  EXPECT_FALSE(m.SetGlobInc(false, 1));
  TVarSimul* gi = m.VarMeteo->VarSimulByIdent(viGlobInc);
  ASSERT_NE(gi, nullptr);
  EXPECT_EQ(m.VarMeteo->IndexOf(gi), 1);
  EXPECT_FALSE(m.UsesPerez);
  EXPECT_NEAR(gi->ValueN(13, vaHour, uiW_m2), 500.0, 1.0);
  EXPECT_NEAR(gi->ValueN(2, vaHour, uiW_m2), 0.0, 1e-3);
  // The same arguments again: nothing to recompute, the values stay.
  EXPECT_FALSE(m.SetGlobInc(false, 1));
  EXPECT_NEAR(gi->ValueN(13, vaHour, uiW_m2), 500.0, 1.0);
  // Model 3 keeps the object's model.
  EXPECT_FALSE(m.SetGlobInc(false, 3));
  EXPECT_FALSE(m.UsesPerez);
}

// A measured plane on a tracker: the plane follows the sun hour by hour, and its frame takes the plane's angles.
TEST(MeteoComponents, PlaneOfArrayOnAMeasuringTrackerCarriesTheFrame) {
  TMeteo m;
  FillJune(m);
  AddHourly(m, viGlPMeas, [](int, const TDate&) { return 600 * kW; });
  m.ImportedOrientRW().SetFieldType(ftTrackHorizNSAxis);
  EXPECT_FALSE(m.SetGlobInc(false, 1));
  const TOrientParams& o = m.OrientParams();
  EXPECT_EQ(o.fFieldType, ftTrackHorizNSAxis);
  EXPECT_GT(std::fabs(o.InstTilt), 0.1);  // the last sunny hour, evening: turned toward the west
  EXPECT_DOUBLE_EQ(o.InstFrameTilt, o.InstTilt);
  EXPECT_DOUBLE_EQ(o.InstFramePhi, o.InstAzim);
}

TEST(MeteoComponents, PlaneOfArrayNeedsGlobalAndDiffuse) {
  TMeteo m;
  SetGeneva(m.SiteMet);
  SetPeriod(m, {90, 6, 21, 0, 0, 0}, {90, 6, 22, 23, 0, 0});
  AddHourly(m, viGlobHor, [](int, const TDate&) { return 500 * kW; });
  EXPECT_TRUE(m.SetGlobInc(false, 1));
  EXPECT_FALSE(m.Contains(viGlobInc));
  m.SetBeamHor();
  EXPECT_FALSE(m.Contains(viBeamHor));
}

TEST(MeteoComponents, ValidityOfTheMainVariables) {
  TMeteo m;
  EXPECT_EQ(m.IsValidGlobHor(), 1);
  EXPECT_EQ(m.IsValidT_Amb(), 1);
  FillJune(m);
  EXPECT_EQ(m.IsValidGlobHor(), 0);
  AddHourly(m, viT_Amb, [](int, const TDate&) { return 0.0; });
  EXPECT_EQ(m.IsValidT_Amb(), 4);
}

// A small year: every hour of month M holds M hundredths of MJ/m2 of global and M degrees; 15 January has no sun.
void FillSmallYear(TMeteo& m) {
  SetGeneva(m.SiteMet);
  SetPeriod(m, {90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0});
  AddHourly(m, viGlobHor, [](int, const TDate& d) { return d.Month == 1 && d.Day == 15 ? 0.0 : 0.01 * d.Month; });
  AddHourly(m, viT_Amb, [](int, const TDate& d) { return 1.0 * d.Month; });
}

TEST(MeteoComponents, MonthlyValuesOfTheSite) {
  const int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  TMeteo m;
  FillSmallYear(m);
  m.SetValMens(true, false);
  double yearSum = 0.0, tempSum = 0.0;
  for (int month = 1; month <= 12; ++month) {
    const int hours = 24 * (days[month] - (month == 1 ? 1 : 0));
    EXPECT_NEAR(m.SiteMet.GlobalM[month], 0.01 * month * hours, 0.02) << month;
    EXPECT_NEAR(m.SiteMet.TempM[month], month, 1e-3) << month;
    yearSum += 0.01 * month * hours;
    tempSum += month * 24.0 * days[month];
  }
  EXPECT_NEAR(m.SiteMet.GlobalM[13], yearSum, 0.1);
  EXPECT_NEAR(m.SiteMet.TempM[13], tempSum / 8760.0, 1e-3);
  EXPECT_TRUE(m.SiteMet.GetSiteOption(lgoGlobMDef));
  EXPECT_TRUE(m.SiteMet.GetSiteOption(lgoTempMDef));
  EXPECT_FALSE(m.SiteMet.GetSiteOption(lgoWindMDef));
  // Counting measured days: January has 30 days of global out of 31 and stays cleared.
  TMeteo c;
  FillSmallYear(c);
  c.SetValMens(true, true);
  EXPECT_EQ(c.SiteMet.GlobalM[1], 0.0);
  EXPECT_NEAR(c.SiteMet.GlobalM[2], 0.02 * 24 * 28, 0.02);
  EXPECT_NEAR(c.SiteMet.TempM[1], 1.0, 1e-3);
  // The list's measured-time variable is given back.
  EXPECT_EQ(c.VarMeteo->VarSimulTMeas, c.VarMeteo->VarSimulByIdent(viTMeas));
}

// January with the global of its first `missing` days at zero: those days count as not measured.
void FillJanuary(TMeteo& m, int missing) {
  SetGeneva(m.SiteMet);
  SetPeriod(m, {90, 1, 1, 0, 0, 0}, {90, 1, 31, 23, 0, 0});
  AddHourly(m, viGlobHor, [missing](int, const TDate& d) { return d.Day <= missing ? 0.0 : 0.05; });
}

TEST(MeteoComponents, IncompleteMonthsAreCompletedFromFiveMissingDaysOn) {
  // Exactly 5 missing days are accepted (the default of the hidden parameter); 6 are not.
  TMeteo five;
  FillJanuary(five, 5);
  EXPECT_FALSE(five.CompleteValMensWithMN(false));
  TMeteo six;
  FillJanuary(six, 6);
  six.SiteMet.GlobalM[1] = 123.0;
  EXPECT_TRUE(six.CompleteValMensWithMN(false));
  // Without a generator the flagged month keeps its value.
  EXPECT_DOUBLE_EQ(six.SiteMet.GlobalM[1], 123.0);
}

TEST(MeteoComponents, ExportedSiteSourceText) {
  TMeteo m;
  FillJanuary(m, 0);
  m.NomF = "Geneva_1990.MET";
  m.NomFSource = "geneva.csv";
  m.SiteMet.SourceValM = "GENEVA.CSV -- Own station";
  std::unique_ptr<TGeoSite> site = m.ExportSiteMetSecurely(false);
  ASSERT_TRUE(site);
  EXPECT_EQ(site->SourceValM, "Own station");
  EXPECT_EQ(site->NomF, site->NomFDefault());
  EXPECT_EQ(m.SiteMet.SourceValM, "GENEVA.CSV -- Own station");  // the meteo object itself is left alone
  m.SiteMet.SourceValM = "";
  EXPECT_EQ(m.ExportSiteMetSecurely(false)->SourceValM, "Meteo File Geneva_1990.MET");
}

}  // namespace
}  // namespace tarvik
