// The monthly transposition tool against hand figures: the horizontal stage gives the site's months back, a
// missing diffuse comes from the clearness index, polar night stays 0, the horizon and the rows take their share.
#include "meteo/meteo_mens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "site/horizon.h"
#include "site/sun_position.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

// Monthly global and diffuse horizontal irradiation of a mid-latitude site (MJ/m2; Greensboro, North Carolina,
// rounded), in solar time on its meridian.
constexpr double kGlob[13] = {0, 300, 370, 520, 620, 690, 700, 690, 620, 510, 420, 310, 260};
constexpr double kDiff[13] = {0, 120, 150, 200, 240, 270, 280, 270, 240, 190, 150, 120, 110};

TGeoSite& MakeSite(TGeoSite& site, double aLatitudeDeg) {
  site.SiteName = "Testville";
  site.Latitude = aLatitudeDeg * kDegToRad;
  site.Longitude = 0;
  site.TimeZone = 0;
  site.HLeg = false;
  for (int m = 1; m <= 12; ++m) {
    site.GlobalM[m] = kGlob[m];
    site.DiffusM[m] = kDiff[m];
  }
  site.SetSiteOption(lgoGlobMDef, true);
  site.SetSiteOption(lgoDiffusMDef, true);
  return site;
}

TEST(MeteoMens, IAMAshraeFigures) {
  struct Case {
    double B0, Theta, Expected;
  } const cases[] = {{0.05, 0.0, 1.0}, {0.05, 1.5, 0.0}, {0.05, kPi / 3, 0.95}, {0.05, -0.2, 1.0}, {0.5, 1.4, 0.0}};
  for (const Case& c : cases) EXPECT_NEAR(IAMAshrae(c.B0, c.Theta), c.Expected, 1e-12) << c.Theta;
}

// The periods' diagnostic: at 36.1 N summer is April to September, and the orientation's winter months here are
// November to February (bits 0, 1, 10, 11: C03); June is summer and not a winter month, January the reverse, and
// option 5 is no period. In the south the seasons swap.
// The attenuation of the IAM sky integral is the object's own: the IAM of its b0 at the cosine's angle.
TEST(MeteoMens, IAMAttenuationOfTheObject) {
  TMeteoMens tool;
  tool.B0IAM = 0.05;
  EXPECT_NEAR(tool.GetIAMFunc(0.5, 1, 2), 0.95, 1e-12);
  tool.B0IAM = 0.1;
  EXPECT_NEAR(tool.GetIAMFunc(0.5, 1, 2), 0.9, 1e-12);
  EXPECT_NEAR(tool.GetIAMFunc(1.0, 0, 0), 1.0, 1e-12);
}

TEST(MeteoMens, PeriodsDiagnostic) {
  TGeoSite site;
  TMeteoMens tool;
  tool.SetSite(MakeSite(site, 36.1));
  tool.OrientParams().WinterMonths = 0xC03;
  const std::string s = tool.CheckActiveMois();
  EXPECT_EQ(s.rfind("Check activeMonth, , Latitude = 36.10\r\n, fOrient.WinterMonths = C03\r\n", 0), 0u) << s;
  EXPECT_NE(s.find("\r\nJun    True   False    True   False   False\r\n"), std::string::npos) << s;
  EXPECT_NE(s.find("\r\nJan   False    True   False    True   False\r\n"), std::string::npos) << s;
  TGeoSite south;
  TMeteoMens other;
  other.SetSite(MakeSite(south, -33.9));
  EXPECT_NE(other.CheckActiveMois().find("\r\nJun   False    True    True   False   False\r\n"), std::string::npos);
}

TEST(MeteoMens, HorizontalStageGivesTheSiteMonthsBack) {
  TMeteoMens tool;
  TGeoSite site;
  tool.SetSite(MakeSite(site, 36.1));
  tool.OrientParams().Tilt = tool.OrientParams().InstTilt = 0;
  // An odd count of steps uses every instant of the clear day, sunset included: the scaling then returns the
  // month's beam and diffuse exactly.
  tool.CalculAnnee(21);
  double year = 0;
  for (int m = 1; m <= 12; ++m) {
    EXPECT_NEAR(tool.Global(1, m - 1), kGlob[m], 1e-9 * kGlob[m]) << m;
    EXPECT_NEAR(tool.Diffus(1, m - 1), kDiff[m], 1e-9 * kDiff[m]) << m;
    // A horizontal plane gets the horizontal global, the low sun of the day's ends aside.
    EXPECT_NEAR(tool.Global(3, m - 1), kGlob[m], 0.01 * kGlob[m]) << m;
    year += kGlob[m];
  }
  EXPECT_NEAR(tool.Global(1, 12), year, 1e-9 * year);
  EXPECT_TRUE(tool.YearComplete);
  EXPECT_FALSE(tool.Tilted);
  // Without the shading and IAM switches the last stages repeat the transposition.
  EXPECT_DOUBLE_EQ(tool.Global(5, 12), tool.Global(3, 12));
}

// The month's diagnostic text from stage sums set by hand (MJ/m2; 3.6 MJ to the kWh): each stage's global, beam and
// diffuse and the change of the global from the stage before, none after a stage without irradiation.
TEST(MeteoMens, MonthDiagnosticText) {
  TMeteoMens tool;
  const double beam[5] = {18, 14.4, 0, 0, 0}, diffuse[5] = {18, 18, 0, 0, 0};
  for (int k = 0; k < 5; ++k) tool.DirectMens[k][0] = beam[k], tool.DiffusMens[k][0] = diffuse[k];
  EXPECT_EQ(tool.DisplayStr(0, 1), "");
  const std::string expected = std::string("Values for month #1\r\n") + std::string(24, ' ') +
                               "Global    Beam   Diffuse  (kWh/m2/month)\r\n" +
                               "Horizontal                10.0     5.0     5.0   0.00%\r\n" +
                               "After Horizon              9.0     4.0     5.0 -10.00%\r\n" +
                               "After transposition        0.0     0.0     0.0-100.00%\r\n" +
                               "After sheds shadings       0.0     0.0     0.0   0.00%\r\n" +
                               "After IAM                  0.0     0.0     0.0   0.00%\r\n";
  EXPECT_EQ(tool.DisplayStr(1, 1), expected);
}

// The plane's day as the solar parameters give it: tilted 45 degrees toward the equator at 45 N, the plane sees the
// sky of the equator, whose solstice day lasts 12 h from 6 h (solar time).
TEST(MeteoMens, DayOnThePlane) {
  TMeteoMens tool;
  TGeoSite site;
  tool.SetSite(MakeSite(site, 45));
  tool.OrientParams().InstTilt = 45 * kDegToRad;
  double rise = 0, set = 0;
  const TDate day = MakeTDate(26, 6, 21, 12, 0, 0);
  EXPECT_NEAR(tool.DayDurationOnPlane(day, rise, set), 12.0, 0.05);
  EXPECT_NEAR(rise, 6.0, 0.03);
  EXPECT_NEAR(tool.CosIncCB(day, rise), 0.0, 0.005);
  // At noon the sun stands at 90 - 45 + 23.44 degrees, 23.44 degrees off the plane's normal.
  EXPECT_NEAR(tool.CosIncCB(day, 12), std::cos(23.44 * kDegToRad), 2e-3);
  tool.B0IAM = 0.05;
  const std::string title = tool.TitrePlan(8);
  EXPECT_EQ(title.substr(title.size() - 5), "=0.05");
  EXPECT_EQ(title.find(", ") != std::string::npos, true);
  EXPECT_EQ(tool.TitrePlan(0).find("=0.05"), std::string::npos);
}

TEST(MeteoMens, TiltedTowardTheEquatorGainsOverTheYear) {
  TMeteoMens tool;
  TGeoSite site;
  tool.SetSite(MakeSite(site, 36.1));
  tool.OrientParams().Tilt = tool.OrientParams().InstTilt = 30 * kDegToRad;
  tool.CalculAnnee(20);
  // Published clear-climate figures at about 36 degrees north: a plane at 30 degrees toward the equator receives
  // some 10 to 15 % more than the horizontal over the year, more in winter, less in summer.
  const double factor = tool.Global(3, 12) / tool.Global(1, 12);
  EXPECT_GT(factor, 1.07);
  EXPECT_LT(factor, 1.18);
  EXPECT_GT(tool.Global(3, 11) / tool.Global(1, 11), 1.3);  // December
  EXPECT_LT(tool.Global(3, 5) / tool.Global(1, 5), 1.0);    // June
  EXPECT_TRUE(tool.Tilted);
}

// A tool made under preferences that choose Hay transposes by Hay, one made under Perez by Perez (and before any
// preferences are read, by Perez); the two give different plane values for a tilted plane.
TEST(MeteoMens, TranspositionModelOfThePreferences) {
  std::unique_ptr<TInitVar> saved = std::move(InitVar);
  TGeoSite site;
  MakeSite(site, 36.1);
  double plane[2] = {};
  for (const bool perez : {false, true}) {
    InitVar = std::make_unique<TInitVar>();
    perez ? InitVar->SetPerez() : InitVar->SetHay();
    TMeteoMens tool;
    EXPECT_EQ(tool.UsesPerez, perez);
    tool.SetSite(site);
    tool.OrientParams().Tilt = tool.OrientParams().InstTilt = 40 * kDegToRad;
    tool.CalculAnnee(20);
    plane[perez ? 1 : 0] = tool.Global(3, 12);
  }
  EXPECT_GT(std::fabs(plane[1] - plane[0]), 0.003 * plane[0]);
  InitVar.reset();
  EXPECT_TRUE(TMeteoMens().UsesPerez);
  InitVar = std::move(saved);
}

// The clear day that shapes a month is the site's: with the program's Linke factor outside its accepted range, the
// site's monthly turbidity decides it, and a hazier sky sends less of the month onto a steep plane.
TEST(MeteoMens, ClearDayTakesTheSitesTurbidityRule) {
  const TParams kept = GlobalParams();
  TParams params = kept;
  ASSERT_TRUE(params.Add(pi_LinkeTurbidity, 9));
  SetGlobalParams(params);
  ASSERT_EQ(GlobalParams().GetVal(pi_LinkeTurbidity, 3.5), 9);
  double plane[2] = {};
  for (int k = 0; k < 2; ++k) {
    TGeoSite site;
    MakeSite(site, 36.1);
    for (int m = 1; m <= 12; ++m) site.LinkeM[m] = k == 0 ? 2.5 : 6.5;
    site.SetSiteOption(lgoLinkeMDef, true);
    TMeteoMens tool;
    tool.SetSite(site);
    tool.OrientParams().Tilt = tool.OrientParams().InstTilt = 60 * kDegToRad;
    tool.CalculAnnee(20);
    plane[k] = tool.Global(3, 12);
    EXPECT_NEAR(tool.Global(1, 12), 6010, 1e-6);
  }
  SetGlobalParams(kept);
  EXPECT_GT(plane[0], plane[1] * 1.002);
}

TEST(MeteoMens, MissingDiffuseFromTheClearnessIndex) {
  TGeoSite site;
  MakeSite(site, 36.1);
  site.SetSiteOption(lgoDiffusMDef, false);
  site.SetSiteOption(lgoExtraTerrMDef, true);
  for (int m = 1; m <= 12; ++m) site.ExtraterrM[m] = 2 * kGlob[m];  // clearness index 0.5
  TMeteoMens tool;
  tool.SetSite(site);
  tool.CalculAnnee(20);
  for (int m = 1; m <= 12; ++m) EXPECT_NEAR(tool.Site().DiffusM[m], 0.45 * kGlob[m], 1e-9) << m;
  EXPECT_TRUE(tool.Site().isDiffusMDefined());

  // Without the extraterrestrial values either, they are computed: at 36.1 degrees north January receives 547
  // MJ/m2 at the top of the atmosphere (the daily formula of Duffie and Beckman, eq. 1.10.3, with Cooper's
  // declination, summed by hand over the 31 days), so 300 MJ/m2 gives a clearness index of 0.548 and a diffuse of
  // (0.9 - 0.9 x 0.548) x 300 = 122 MJ/m2.
  TGeoSite bare;
  MakeSite(bare, 36.1);
  bare.SetSiteOption(lgoDiffusMDef, false);
  TMeteoMens tool2;
  tool2.SetSite(bare);
  tool2.CalculAnnee(20);
  EXPECT_NEAR(tool2.Site().ExtraterrM[1], 547, 4);
  EXPECT_NEAR(tool2.Site().DiffusM[1], 122, 2);
}

TEST(MeteoMens, EstimatesFollowTheCurrentGlobalAndLeaveTheCallersSite) {
  TGeoSite site;
  MakeSite(site, 36.1);
  site.SetSiteOption(lgoDiffusMDef, false);
  TMeteoMens tool;
  tool.SetSite(site);
  tool.CalculAnnee(21);
  EXPECT_FALSE(site.isDiffusMDefined()) << "the caller's site is not written";
  // The global of the tool's site edited after a first computation: the diffuse follows it, as in a new tool.
  tool.Site().GlobalM[1] = 1.2 * kGlob[1];
  tool.CalculAnnee(21);
  TGeoSite edited;
  edited.CopyInst(site);
  edited.GlobalM[1] = 1.2 * kGlob[1];
  TMeteoMens fresh;
  fresh.SetSite(edited);
  fresh.CalculAnnee(21);
  EXPECT_NEAR(tool.Diffus(1, 0), fresh.Diffus(1, 0), 1e-9);
  EXPECT_NEAR(tool.Global(3, 0), fresh.Global(3, 0), 1e-9);
}

TEST(MeteoMens, PolarNightKeepsZero) {
  TGeoSite site;
  MakeSite(site, 80);
  site.GlobalM[12] = 1.0;
  TMeteoMens tool;
  tool.SetSite(site);
  tool.CalculAnnee(20);
  for (int k = 1; k <= TMeteoMens::kNStages; ++k) EXPECT_EQ(tool.Global(k, 11), 0.0) << k;
  EXPECT_GT(tool.Global(1, 5), 0.0);
}

TEST(MeteoMens, HorizonHidesTheBeam) {
  TMeteoMens tool;
  TGeoSite site;
  tool.SetSite(MakeSite(site, 36.1));
  tool.OrientParams().Tilt = tool.OrientParams().InstTilt = 0;
  THorizon wall;
  // A skyline at 80 degrees all around: the sun at 36.1 degrees north never rises above 77.4 degrees, and a
  // horizontal plane sees the isotropic sky only within 10 degrees of the zenith, sin^2(10 deg) = 3.0 % of it.
  wall.SetLine({{-3.0, 80 * kDegToRad}, {0.0, 80 * kDegToRad}, {3.0, 80 * kDegToRad}});
  tool.Horizon = &wall;
  tool.TypeCalcul[2] = true;
  tool.CalculAnnee(20);
  EXPECT_EQ(tool.Direct(2, 12), 0.0);
  EXPECT_NEAR(tool.Diffus(2, 12) / tool.Diffus(1, 12), 0.0302, 0.006);
  EXPECT_NEAR(tool.FHPDiffus, 0.0302, 0.006);

  THorizon flat;
  flat.SetLine({{-3.0, 0.0}, {3.0, 0.0}});
  tool.Horizon = &flat;
  tool.CalculAnnee(20);
  EXPECT_NEAR(tool.Direct(2, 12), tool.Direct(1, 12), 0.005 * tool.Direct(1, 12));
}

TEST(MeteoMens, RowsShadeWinterMoreThanSummer) {
  TMeteoMens tool;
  TGeoSite site;
  tool.SetSite(MakeSite(site, 36.1));
  TOrientParams& o = tool.OrientParams();
  o.SetFieldType(ftSheds);
  o.Tilt = o.InstTilt = 30 * kDegToRad;
  o.CollectorWidth = 2.0;
  o.Pitch = 4.0;  // ground cover ratio 0.5
  o.NSheds = 10;
  tool.TypeCalcul[4] = true;
  tool.CalculAnnee(20);
  const auto loss = [&](int pos) { return 1.0 - tool.Direct(4, pos) / tool.Direct(3, pos); };
  EXPECT_GT(loss(11), loss(5));  // December against June
  EXPECT_GE(loss(5), 0.0);
  EXPECT_LT(tool.FShedDiffus, 1.0);
  EXPECT_LT(tool.Diffus(4, 12), tool.Diffus(3, 12));
  // The IAM takes its share of what is left.
  tool.TypeCalcul[6] = true;
  tool.CalculAnnee(20);
  EXPECT_LT(tool.Global(5, 12), tool.Global(4, 12));
  EXPECT_GT(tool.Global(5, 12), 0.9 * tool.Global(4, 12));
}

// The yearly factor of a plane by a plain computation of the year, for the brute-force grid.
double YearFactor(TMeteoMens& tool, double aTiltDeg, double aAzimDeg) {
  tool.OrientParams().InstTilt = aTiltDeg * kDegToRad;
  tool.OrientParams().InstAzim = aAzimDeg * kDegToRad;
  tool.CalculAnnee(16);
  return tool.Global(3, 12) / tool.Global(1, 12);
}

TEST(MeteoMens, OptimumAgainstABruteForceGrid) {
  TGeoSite site;
  TMeteoMens grid;
  grid.SetSite(MakeSite(site, 36.1));
  double best = 0, bestTilt = 0, bestAzim = 0;
  for (int t = 0; t <= 60; t += 2)
    for (int a = -40; a <= 40; a += 5) {
      const double f = YearFactor(grid, t, a);
      if (f > best) best = f, bestTilt = t, bestAzim = a;
    }
  TMeteoMens tool;
  tool.SetSite(site);
  tool.OrientParams().InstTilt = 10 * kDegToRad;
  tool.OrientParams().InstAzim = 20 * kDegToRad;
  const std::array<bool, 9> switches = tool.TypeCalcul;
  const double opt = tool.CalculFTOptimum(0);
  // The search reaches the grid's best within its resolution; the orientation found is the grid's (the factor is
  // flat near its top: a few degrees of tilt, some more of azimuth).
  EXPECT_GT(opt, best - 0.002);
  EXPECT_LT(opt, best + 0.01);
  EXPECT_NEAR(tool.InclOptimum / kDegToRad, bestTilt, 4);
  EXPECT_NEAR(tool.AzimOptimum / kDegToRad, bestAzim, 8);
  EXPECT_NEAR(YearFactor(grid, tool.InclOptimum / kDegToRad, tool.AzimOptimum / kDegToRad), opt, 0.003);
  // The tool is left as it was, and a second call gives the kept optimum without moving it.
  EXPECT_DOUBLE_EQ(tool.OrientParams().InstTilt, 10 * kDegToRad);
  EXPECT_DOUBLE_EQ(tool.OrientParams().InstAzim, 20 * kDegToRad);
  EXPECT_EQ(tool.TypeCalcul, switches);
  const double incl = tool.InclOptimum;
  EXPECT_EQ(tool.CalculFTOptimum(0), opt);
  EXPECT_EQ(tool.InclOptimum, incl);
  tool.OptimumValid = false;
  EXPECT_NEAR(tool.CalculFTOptimum(0), opt, 1e-12);
}

TEST(MeteoMens, FactorProfiles) {
  TGeoSite site;
  TMeteoMens tool;
  tool.SetSite(MakeSite(site, 36.1));
  tool.OrientParams().InstTilt = 30 * kDegToRad;
  tool.OrientParams().InstAzim = 0;
  tool.CalculAnnee(33);
  const double before = tool.Global(3, 12);
  // Points 4 to 10: 20 asked give 10 (tilts every 10 degrees), 2 give 4.
  tool.CalculFTProfil(11, 20);
  ASSERT_EQ(tool.FTProfil->NPtsEff, 10);
  EXPECT_DOUBLE_EQ(tool.FTProfil->Pts[9].X, 90);
  tool.CalculFTProfil(11, 2);
  EXPECT_EQ(tool.FTProfil->NPtsEff, 4);
  // Flat: the factor is 1 within the day's ends; the azimuth profile of a tilted plane is symmetric about the
  // equator, which it faces at its maximum.
  const double fmax = tool.CalculFTProfil(1, 7);
  EXPECT_NEAR(tool.FTProfil->Pts[0].Y, tool.FTProfil->Pts[6].Y, 0.01);
  EXPECT_NEAR(tool.ProfileXMax, 0, 5);
  EXPECT_GT(fmax, 1.05);
  EXPECT_NEAR(tool.FTProfil->Pts[3].Y, fmax, 0.005);
  tool.CalculFTProfil(12, 7);
  EXPECT_NEAR(tool.FTProfil->Pts[0].Y, 1.0, 0.01);
  // With the rows (pitch 5 m, width 2 m) the shaded factor lies below the free one and its own profile is filled.
  tool.OrientParams().Pitch = 5;
  tool.OrientParams().CollectorWidth = 2;
  tool.OrientParams().NSheds = 10;
  const double shaded = tool.CalculFTProfil(13, 7);
  ASSERT_TRUE(tool.FOLProfil);
  EXPECT_EQ(tool.FOLProfil->NPtsEff, 7);
  EXPECT_LT(shaded, tool.CalculFTProfil(12, 7));
  // The tool's plane, switches and sums are as before.
  EXPECT_DOUBLE_EQ(tool.OrientParams().InstTilt, 30 * kDegToRad);
  EXPECT_EQ(tool.OrientParams().FieldType(), ftFixedPlane);
  EXPECT_FALSE(tool.TypeCalcul[4]);
  EXPECT_EQ(tool.Global(3, 12), before);
}

TEST(MeteoMens, ValueListKinds) {
  // Row -> value kind, as the list gives them (the "Shed" and "SunS" rows of a group share a kind).
  constexpr int kKinds[37] = {0,  1,  2,  3,  4,  4,  5,  6,  7,  8,  9,  9,  10, 11, 12, 13, 14, 14, 15, 16,
                              17, 18, 19, 19, 20, 21, 22, 23, 24, 24, 25, 26, 27, 28, 29, 29, 30};
  for (int row = 1; row <= TMeteoMens::kNValueRows; ++row) EXPECT_EQ(TMeteoMens::NoValeurMens(row), kKinds[row]) << row;
  EXPECT_EQ(TMeteoMens::ValueRowShort(21), "Tilt GF");
  EXPECT_EQ(TMeteoMens::ValueRowLong(1), "Global on horizontal plane");
  EXPECT_EQ(TMeteoMens::ValueRowLong(19), "");
  EXPECT_EQ(TMeteoMens::ValueRowText(37), "");
}

TEST(MeteoMens, ValuesRatiosAndPeriods) {
  TGeoSite site;
  TMeteoMens tool;
  tool.SetSite(MakeSite(site, 36.1));
  tool.OrientParams().InstTilt = 0;
  // The horizontal global of a month in kWh/m2, the rows "Shed" and "SunS" alike, a flat plane's factor 1.
  EXPECT_NEAR(tool.ValeurMens(1, 1, 33, uikWh_m2), kGlob[1] / 3.6, 1e-6);
  EXPECT_EQ(tool.ValeurMens(6, TMeteoMens::NoValeurMens(4), 33, uiNone),
            tool.ValeurMens(6, TMeteoMens::NoValeurMens(5), 33, uiNone));
  EXPECT_NEAR(tool.ValeurMens(13, 18, 33, uiNone), 1.0, 0.01);
  EXPECT_NEAR(tool.ValeurMens(13, 33, 33, uiNone), tool.ValeurMens(13, 3, 33, uiNone) / tool.ValeurMens(13, 1, 33, uiNone),
              1e-12);
  for (int kind : {16, 21, 26, 31, 36, 40}) EXPECT_EQ(tool.ValeurMens(13, kind, 33, uiNone), 0) << kind;
  // The year is the sum of the months.
  double sum = 0;
  for (int m = 1; m <= 12; ++m) sum += tool.ValeurMens(m, 3, 33, uiNone);
  EXPECT_NEAR(tool.ValeurMens(13, 3, 33, uiNone), sum, 1e-9 * sum);
  // Summer in the south is October to March.
  TGeoSite south;
  TMeteoMens austral;
  austral.SetSite(MakeSite(south, -33.9));
  austral.OrientParams().InstTilt = 0;
  austral.TypeMois = 1;
  double summer = 0;
  for (int m : {10, 11, 12, 1, 2, 3}) summer += kGlob[m];
  EXPECT_NEAR(austral.SeasonalValues(1, 33, uiNone), summer, 1e-6 * summer);
  austral.TypeMois = 2;
  EXPECT_NEAR(austral.SeasonalValues(1, 33, uiNone), 6010 - summer, 1e-6 * 6010);
  // A polar night month: every stage and ratio 0, the year's ratio still defined.
  TGeoSite arctic;
  TMeteoMens polar;
  polar.SetSite(MakeSite(arctic, 80));
  polar.OrientParams().InstTilt = 30 * kDegToRad;
  EXPECT_EQ(polar.ValeurMens(12, 1, 33, uiNone), 0);
  EXPECT_EQ(polar.ValeurMens(12, 18, 33, uiNone), 0);
  // December asked first completes no year: the year is computed whole.
  EXPECT_FALSE(polar.YearComplete);
  EXPECT_GT(polar.ValeurMens(13, 18, 33, uiNone), 0.9);
  EXPECT_TRUE(polar.YearComplete);
}


// The stored form: the site, the eight switches and the horizon (the tool's own or a shared one written as a
// copy), read back into a fresh tool that owns the horizon and computes the same year.
TEST(MeteoMens, StoredFormRoundTrip) {
  THorizon hills;
  hills.SetLine({{-3.0, 20 * kDegToRad}, {0.0, 5 * kDegToRad}, {3.0, 20 * kDegToRad}});
  struct Case {
    const char* Name;
    bool HorizonSwitch, OwnHorizon;
  } const cases[] = {{"shared horizon", true, false}, {"own horizon", true, true}, {"no horizon", false, false}};
  for (const Case& c : cases) {
    TGeoSite site;
    TMeteoMens tool;
    tool.SetSite(MakeSite(site, 36.1));
    tool.Site().Comment = "Testville";
    tool.OrientParams().InstTilt = 30 * kDegToRad;
    tool.TypeCalcul[1] = true;
    tool.TypeCalcul[2] = c.HorizonSwitch;
    tool.TypeCalcul[6] = true;
    tool.TypeCalcul[8] = true;
    if (c.OwnHorizon) tool.SetOwnHorizon(hills);
    else tool.SetSharedHorizon(&hills);
    tool.ShedsElectrical = true;
    auto out = TDOSStr::FromString({}, dosCreate);
    tool.Write(*out);
    const std::string text = out->Text();
    EXPECT_EQ(text.rfind("PVObject_=pvMeteoMonth", 0), 0u) << c.Name << "\n" << text;
    EXPECT_NE(text.find("  PVObject_LieuGeogr=pvSite"), std::string::npos) << c.Name;
    EXPECT_NE(text.find(std::string("  CalculType=True,") + (c.HorizonSwitch ? "True" : "False") +
                        ",True,False,False,True,False,True,"),
              std::string::npos)
        << c.Name << "\n" << text;
    EXPECT_EQ(text.find("PVObject_Horizon=pvHorizon") != std::string::npos, c.HorizonSwitch) << c.Name;
    EXPECT_NE(text.find("End of PVObject pvMeteoMonth"), std::string::npos) << c.Name;

    TMeteoMens back;
    auto in = TDOSStr::FromBytes(text);
    const tErrorRec rec = back.Read(*in);
    EXPECT_FALSE(rec.HasFatalError()) << c.Name << " " << rec.DisplayStr(0);
    EXPECT_EQ(back.TypeCalcul, tool.TypeCalcul) << c.Name;
    EXPECT_EQ(back.OwnsHorizon(), c.HorizonSwitch) << c.Name;
    EXPECT_EQ(back.Horizon != nullptr, c.HorizonSwitch) << c.Name;
    EXPECT_TRUE(back.ShedsElectrical) << c.Name;
    EXPECT_NEAR(back.Site().Latitude, 36.1 * kDegToRad, 1e-6) << c.Name;
    for (int m = 1; m <= 12; ++m) EXPECT_NEAR(back.Site().GlobalM[m], kGlob[m], 1e-3) << c.Name << " " << m;
    if (c.HorizonSwitch) {
      ASSERT_EQ(back.Horizon->HorizonLine().size(), 3u) << c.Name;
      EXPECT_NEAR(back.Horizon->Hauteur(0.0), 5 * kDegToRad, 1e-4) << c.Name;
    }
    // The orientation is not stored: the caller sets it, and both tools then compute the same year.
    back.OrientParams().InstTilt = tool.OrientParams().InstTilt;
    tool.CalculAnnee(22);
    back.CalculAnnee(22);
    EXPECT_NEAR(back.Global(5, 12), tool.Global(5, 12), 2e-4 * tool.Global(5, 12)) << c.Name;
    if (c.HorizonSwitch) {
      EXPECT_LT(back.Direct(2, 12), 0.99 * back.Direct(1, 12)) << c.Name;
    }

    // A copy shares a shared horizon and copies an own one.
    TMeteoMens copy;
    copy.CopyInst(tool);
    EXPECT_EQ(copy.OwnsHorizon(), c.OwnHorizon) << c.Name;
    if (c.OwnHorizon) {
      EXPECT_NE(copy.Horizon, tool.Horizon) << c.Name;
    } else {
      EXPECT_EQ(copy.Horizon, &hills) << c.Name;
    }
    EXPECT_EQ(copy.Global(5, 12), tool.Global(5, 12)) << c.Name;
  }
}

// The seasonal-tilt switch: only the months of the period are computed, the orientation's winter months at its
// winter tilt (never its tracker limit MaxTilt), the others 0, so that the year is the period's sum.
TEST(MeteoMens, SeasonalTiltSwitch) {
  TGeoSite site;
  MakeSite(site, 36.1);
  auto monthAt = [&](double aTiltDeg, int aMonth) {
    TMeteoMens plain;
    plain.SetSite(site);
    plain.OrientParams().InstTilt = aTiltDeg * kDegToRad;
    plain.CalculAnnee(22);
    return plain.Global(3, aMonth - 1);
  };
  TMeteoMens tool;
  tool.SetSite(site);
  TOrientParams& o = tool.OrientParams();
  o.InstTilt = 20 * kDegToRad;
  o.WinterTilt = 60 * kDegToRad;
  o.MaxTilt = 10 * kDegToRad;
  o.WinterMonths = 0xC03;  // January, February, November, December
  tool.TypeCalcul[7] = true;
  tool.TypeMois = 2;  // winter: October to March in the north
  // Stale values of another plane in every month: none may survive into the result.
  for (int k = 0; k < TMeteoMens::kNStages; ++k) tool.DirectMens[k].fill(999), tool.DiffusMens[k].fill(999);
  tool.CalculAnnee(22);
  EXPECT_TRUE(tool.YearComplete);
  EXPECT_NEAR(tool.OrientParams().InstTilt, 20 * kDegToRad, 1e-12);
  double period = 0;
  for (int m = 1; m <= 12; ++m) {
    const bool active = m >= 10 || m <= 3;
    const bool winter = m <= 2 || m >= 11;
    const double expected = !active ? 0.0 : monthAt(winter ? 60 : 20, m);
    EXPECT_NEAR(tool.Global(3, m - 1), expected, 1e-9 * (1 + expected)) << m;
    period += expected;
  }
  EXPECT_NEAR(tool.Global(3, 12), period, 1e-9 * period);
  EXPECT_NEAR(tool.SeasonalValues(3, 22, uiNone), period, 1e-9 * period);
  // Switched off, the same tool computes every month at its own tilt.
  tool.TypeCalcul[7] = false;
  tool.CalculAnnee(22);
  EXPECT_NEAR(tool.Global(3, 0), monthAt(20, 1), 1e-9 * monthAt(20, 1));
  EXPECT_GT(tool.Global(3, 6), 100);
}

}  // namespace
}  // namespace tarvik
