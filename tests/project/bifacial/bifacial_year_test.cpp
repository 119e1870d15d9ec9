// The bifacial model's year over the demo's hourly meteo file (Greensboro TMY3): the horizontal month sums are the
// file's own, rows that let everything through put the whole horizontal global on the ground, the year is the sum
// of its months, a tilted plane gains over the horizontal, and nothing is recomputed while the geometry stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_paths.h"
#include "meteo/meteo.h"
#include "project/bifacial/bifacial.h"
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

}  // namespace
}  // namespace tarvik
