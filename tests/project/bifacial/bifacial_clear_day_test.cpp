// The clear day on the rows: the day's horizontal irradiation against a fine integration of the same clear sky,
// and the ground's shares under horizontal plates, where geometry alone gives them: each plate of width w shades w
// of every pitch P whatever the sun, and the sky's isotropic diffuse that crosses the plates' level through the
// gaps, (P - w) / P of it, all reaches the ground.
#include <gtest/gtest.h>

#include <cmath>

#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_clear_day.h"
#include "project/bifacial/bifacial_model.h"
#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"

namespace tarvik {
namespace {

constexpr double kCdDeg = 0.017453292519943295;

void Greensboro(TGeoSite& site) {
  site.Latitude = 36.1 * kCdDeg;
  site.Longitude = -79.95 * kCdDeg;
  site.TimeZone = -5;
  site.Altitude = 270;
}

void Rows(TBiFacial& b, double aTiltDeg) {
  b.fBifacialModelKind = bmSheds2D;
  b.GroundAlbedo = 0.25;
  b.CreateModels();
  TBiFacialShedModel* m = b.GetBifiModel();
  TOrientParams& o = m->OrientParams();
  o.Pitch = 5;
  o.CollectorWidth = 2;
  o.TopBandWidth = o.BottomBandWidth = o.LeftBandWidth = o.RightBandWidth = 0;
  o.InstTilt = o.Tilt = aTiltDeg * kCdDeg;
  m->HeightGr = 1.5;
  b.SimulInitialize(false, true, false);
}

TEST(BifacialClearDay, TheDaysIrradiationIsTheClearSkysIntegral) {
  TGeoSite site;
  Greensboro(site);
  for (const int month : {6, 12}) {
    const TDate day{90, static_cast<uint8_t>(month), 21, 0, 0, 0};
    // Minute by minute over the whole day.
    double fine = 0, fineDiffuse = 0;
    TSunGeom sun(site, day, site.HLeg);
    for (int minute = 0; minute < 24 * 60; ++minute) {
      sun.SetDateHour(1990, month, 21, (minute + 0.5) / 60);
      if (sun.HSolR <= 0) continue;
      const TClearSky cs = ClearSkyEsra(sun.HSolR, site.Altitude, 3.5, sun.SolarConst);
      fine += cs.Global / 60 / 1000;
      fineDiffuse += cs.Diffuse / 60 / 1000;
    }
    const TClearSkyDay d = GlobalCielClairJour(site, day, 3.5);
    EXPECT_NEAR(d.Global, fine, 0.01 * fine) << month;
    EXPECT_NEAR(d.Diffuse, fineDiffuse, 0.02 * fineDiffuse) << month;
    EXPECT_NEAR(d.Beam, d.Global - d.Diffuse, 1e-12) << month;
    // A clear June day at 36 degrees north brings about 8 kWh/m2, a December one about half as much or less.
    if (month == 6) {
      EXPECT_GT(d.Global, 7.0);
      EXPECT_LT(d.Global, 9.0);
    } else {
      EXPECT_LT(d.Global, 0.5 * GlobalCielClairJour(site, {90, 6, 21, 0, 0, 0}, 3.5).Global);
    }
  }
}

TEST(BifacialClearDay, HorizontalPlatesLetThroughTheirGapsShareOfTheDay) {
  TGeoSite site;
  Greensboro(site);
  TBiFacial b;
  Rows(b, 0);
  for (const int month : {3, 6, 12}) {
    const TDate day{90, static_cast<uint8_t>(month), 21, 0, 0, 0};
    EXPECT_NEAR(BeamOnGroundCSDayFraction(b, site, day, 3.5), 0.6, 1e-6) << month;
    EXPECT_NEAR(GlobOnGroundCSDayFraction(b, site, day, 3.5), 0.6, 0.02) << month;
  }
}

// Tilted rows shade more of the ground at a low sun: the day's beam share lies within the instants' shares, and
// the winter day, with its lower sun, lets less beam through than the summer one.
TEST(BifacialClearDay, TiltedRowsShareOfTheDayLiesWithinTheInstantsAndFollowsTheSeason) {
  TGeoSite site;
  Greensboro(site);
  TBiFacial b;
  Rows(b, 25);
  const TDate june{90, 6, 21, 0, 0, 0}, december{90, 12, 21, 0, 0, 0};
  TSunGeom sun(site, june, site.HLeg);
  double low = 1, high = 0;
  for (int minute = 6 * 60; minute <= 20 * 60; minute += 10) {
    sun.SetDateHour(1990, 6, 21, minute / 60.0);
    if (sun.HSolR <= 0) continue;
    const double f = b.BeamOnGroundFraction(sun.HSolR, sun.AzSolR);
    low = std::min(low, f);
    high = std::max(high, f);
  }
  const double dayShare = BeamOnGroundCSDayFraction(b, site, june, 3.5);
  EXPECT_GT(dayShare, low);
  EXPECT_LT(dayShare, high);
  EXPECT_LT(BeamOnGroundCSDayFraction(b, site, december, 3.5), dayShare);
  // Without a model of rows nothing reaches a ground there is none of.
  TBiFacial none;
  EXPECT_EQ(BeamOnGroundCSDayFraction(none, site, june, 3.5), 0);
  EXPECT_EQ(GlobOnGroundCSDayFraction(none, site, june, 3.5), 0);
}

// Trackers turned to each step's sun through the day are given back at the rotation they had; the day's beam share
// lies within the instants' shares; the caller's site is left as it was; without a site there is no day.
TEST(BifacialClearDay, TrackersAreGivenBackAndTheSiteLeftAlone) {
  TGeoSite site;
  Greensboro(site);
  TBiFacial b;
  b.fBifacialModelKind = bmTrackers2D;
  b.GroundAlbedo = 0.25;
  b.CreateModels();
  TBiFacialShedModel& m = *b.GetBifiModel();
  TOrientParams& o = m.OrientParams();
  o.Pitch = 5;
  o.CollectorWidth = 2;
  o.TopBandWidth = o.BottomBandWidth = o.LeftBandWidth = o.RightBandWidth = 0;
  o.MinPhi = -60 * kCdDeg, o.MaxPhi = 60 * kCdDeg;
  m.HeightGr = 1.5;
  b.SimulInitialize(false, true, false);
  o.InstPhi = 0.2, o.InstTilt = 0.2, o.InstAzim = 1.0;
  const TDate june{90, 6, 21, 0, 0, 0};
  const double beam = m.BeamOnGroundCSDayFraction(&site, june, 3.5);
  const double glob = m.GlobOnGroundCSDayFraction(&site, june, 3.5);
  EXPECT_EQ(o.InstPhi, 0.2);
  EXPECT_EQ(o.InstTilt, 0.2);
  EXPECT_EQ(o.InstAzim, 1.0);
  EXPECT_GT(beam, 0.2);
  EXPECT_LT(beam, 1.0);
  EXPECT_GT(glob, 0.2);
  EXPECT_LT(glob, 1.0);
  EXPECT_EQ(site.DateMI, TGeoSite{}.DateMI);
  EXPECT_EQ(m.BeamOnGroundCSDayFraction(nullptr, june), 0);
  EXPECT_EQ(m.GlobOnGroundCSDayFraction(nullptr, june), 0);
}

}  // namespace
}  // namespace tarvik
