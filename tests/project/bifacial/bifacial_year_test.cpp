// The bifacial model's year over the demo's hourly meteo file (Greensboro TMY3): the horizontal month sums are the
// file's own, rows that let everything through put the whole horizontal global on the ground, the year is the sum
// of its months, a tilted plane gains over the horizontal, and nothing is recomputed while the geometry stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/bit_digest.h"
#include "common/test_paths.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "site/geo_site.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "util/text/dates.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

void ByrRows(TBiFacial& b) {
  b.fBifacialModelKind = bmSheds2D;
  b.GroundAlbedo = 0.25;
  b.CreateModels();
  TOrientParams& o = b.GetBifiModel()->OrientParams();
  o.Pitch = 5;
  o.CollectorWidth = 2;
  o.TopBandWidth = o.BottomBandWidth = o.LeftBandWidth = o.RightBandWidth = 0;
  o.InstTilt = o.Tilt = 25 * 0.01745329;
  b.GetBifiModel()->HeightGr = 1.5;
}

TEST(BifacialYear, MonthlySumsOfTheMeteoFile) {
  TMeteo met;
  ASSERT_EQ(met.ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Meteo/Greensboro_USA_TMY3.MET"), 0)
      << met.LastReadError.EMessage;
  // The file's own monthly global, kWh/m2 (its hours in MJ/m2).
  std::vector<double> g;
  std::vector<TDate> dates;
  met.VarMeteo->VarSimulByIdent(viGlobHor)->HourValues(uiNone, g, &dates);
  double month[13] = {};
  for (size_t i = 0; i < g.size(); ++i) month[dates[i].Month] += g[i] / 3.6;
  TBiFacial b;
  ByrRows(b);
  b.CalculYearHourly(&met, &met.SiteMet, true);
  double year = 0;
  for (int m = 1; m <= 12; ++m) {
    EXPECT_NEAR(b.GlobHorMonth[static_cast<size_t>(m)], month[m], 0.002 * month[m] + 0.05) << m;
    EXPECT_LT(b.GlobGndMonth[static_cast<size_t>(m)], b.GlobHorMonth[static_cast<size_t>(m)]) << m;
    EXPECT_GT(b.DiffBackMonth[static_cast<size_t>(m)] + b.GlobBackMonth[static_cast<size_t>(m)], 0) << m;
    year += b.GlobGndMonth[static_cast<size_t>(m)];
  }
  EXPECT_NEAR(b.GlobGndMonth[13], year, 1e-9 * year);
  EXPECT_GT(b.GlobIncMonth[13], 1.05 * b.GlobHorMonth[13]);
  // Nothing moved: the sums stay as they are (one emptied month stays empty) until a recomputation is asked.
  b.GlobHorMonth[1] = 0;
  b.CalculYearHourly(&met, &met.SiteMet, false);
  EXPECT_EQ(b.GlobHorMonth[1], 0);
  // Rows that let all the light through: the ground gets the whole horizontal global, but for the hours of 5 W/m2
  // or less, which the ground counts as dark (at most a few tenths of a kWh/m2 a month).
  b.ShedTransparentFrac = 1;
  b.CalculYearHourly(&met, &met.SiteMet, true);
  for (int m = 1; m <= 13; ++m) {
    EXPECT_LE(b.GlobGndMonth[static_cast<size_t>(m)], b.GlobHorMonth[static_cast<size_t>(m)] + 1e-9) << m;
    EXPECT_NEAR(b.GlobGndMonth[static_cast<size_t>(m)], b.GlobHorMonth[static_cast<size_t>(m)], m == 13 ? 1.0 : 0.1) << m;
  }
  // Without meteo: the sums are empty.
  b.CalculYearHourly(nullptr, &met.SiteMet, true);
  EXPECT_EQ(b.GlobHorMonth[13], 0);
}

// The plane's global is transposed by the variant's model: Hay in a variant that simulates with Hay, Perez in one
// that simulates with Perez, as outside a variant.
TEST(BifacialYear, ThePlaneTakesTheVariantsTransposition) {
  TMeteo met;
  ASSERT_EQ(met.ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Meteo/Greensboro_USA_TMY3.MET"), 0)
      << met.LastReadError.EMessage;
  TBiFacial alone;
  ByrRows(alone);
  alone.CalculYearHourly(&met, &met.SiteMet, true);
  TVCalcul v(std::make_shared<TProjet>(false));
  auto owned = std::make_unique<TBiFacial>(v.MainArray());
  TBiFacial& b = *owned;
  v.MainArray()->BiFacial = std::move(owned);
  ByrRows(b);
  ASSERT_EQ(b.VCalcul(), &v);
  v.PerezUsedInSimul = true;
  b.CalculYearHourly(&met, &met.SiteMet, true);
  EXPECT_DOUBLE_EQ(b.GlobIncMonth[13], alone.GlobIncMonth[13]);
  v.PerezUsedInSimul = false;
  b.CalculYearHourly(&met, &met.SiteMet, true);
  EXPECT_GT(std::fabs(b.GlobIncMonth[13] - alone.GlobIncMonth[13]), 0.005 * alone.GlobIncMonth[13]);
  EXPECT_DOUBLE_EQ(b.GlobHorMonth[13], alone.GlobHorMonth[13]);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

using TBitDigest = test::TBitDigest;

// The stage's year for the demo's rows (pitch 5 m, width 2 m, lower edge 1.5 m), as sheds at 25 degrees or as
// trackers turning toward the sun, under a year of sun positions at Greensboro with a clear-sky-like split: every
// hour's ground, reflected, rear and total values folded into one digest. A speed-up of the stage changes how they
// are reached, never a bit of them; a change meant to move them records the new digests (and says why).
uint64_t StageYearDigest(bool aTrackers) {
  TBiFacial b;
  b.fBifacialModelKind = aTrackers ? bmTrackers2D : bmSheds2D;
  b.GroundAlbedo = 0.25;
  b.fBiFacialityFactor = 0.7;
  b.CreateModels();
  TBiFacialShedModel* m = b.GetBifiModel();
  TOrientParams& o = m->OrientParams();
  o.Pitch = 5;
  o.CollectorWidth = 2;
  o.TopBandWidth = o.BottomBandWidth = o.LeftBandWidth = o.RightBandWidth = 0;
  o.InstTilt = aTrackers ? 0 : 25 * 0.01745329;
  m->HeightGr = 1.5;
  b.SimulInitialize(false, false, true);
  TGeoSite site;
  site.Latitude = 36.1 * 0.017453292519943295;
  site.Longitude = -79.95 * 0.017453292519943295;
  site.TimeZone = -5;
  TDate d{90, 1, 1, 0, 30, 0};
  TSunGeom sun(site, d);
  TBitDigest digest;
  TBifacialHourOut out;
  for (int h = 0; h < 8760; ++h) {
    sun.SetDate(d);
    TBifacialHourIn in;
    in.HSol = sun.HSolR;
    in.AzSol = sun.AzSolR;
    const double s = std::max(std::sin(in.HSol), 0.0);
    in.GlobH = 900 * s;
    in.DiffH = 120 * s;
    in.BeamH = in.GlobH - in.DiffH;
    in.GlobEff = in.GlobH;
    in.DifITrp = in.DiffH * 0.9;
    in.AlbTrp = in.GlobH * 0.01;
    in.Month = d.Month;
    in.HasPlane = true;
    in.InclPlR = aTrackers ? 0 : 25 * 0.01745329;
    in.NRows = 0;
    if (aTrackers && in.HSol > 0)
      in.PhiAng = TOrientCalc::PhiUnlimTrackerExt(o, ProfileAngle(in.HSol, in.AzSol, o.AxisAzim - kBifiHalfPi), true);
    digest.Add(b.CalculBifacial(in, out));
    for (double v : {out.GlobEff, out.GlobGnd, out.ReflLss, out.BkVFLss, out.DifSBak, out.BmIncBk, out.BmSFBak,
                     out.BIAMFBk, out.BeamBak, out.BackShd, out.GlobBak, out.ReflFrt, out.ReflBck, out.GlobEffTot})
      digest.Add(v);
    TDateAddHours(d, 1);
  }
  return digest.H;
}

TEST(BifacialYear, StageYearOfShedsAndTrackersUnchangedToTheLastBit) {
  EXPECT_EQ(StageYearDigest(false), 0x67502a5131b64da7ull);
  EXPECT_EQ(StageYearDigest(true), 0xd385f023baf18632ull);
}

}  // namespace
}  // namespace tarvik
