// The monthly transposition tool against hand figures: the horizontal stage gives the site's months back, a
// missing diffuse comes from the clearness index, polar night stays 0, the horizon and the rows take their share.
#include "meteo/meteo_mens.h"

#include <gtest/gtest.h>

#include <cmath>

#include "site/horizon.h"
#include "site/sun_position.h"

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

}  // namespace
}  // namespace tarvik
