// The input/output diagram of measured data: the variables it takes and the points of the chosen period only.
#include "plot/meteo/measured_plots.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "meteo/data_mes.h"
#include "plot/meteo/meteo_plot_fixture.h"

namespace tarvik {
namespace {

TEST(MeasuredInOutPlot, VariablesAndPointsOfThePeriod) {
  auto d = test::GenevaMeasured<TDataMes>({90, 6, 1, 0, 0, 0}, {90, 6, 3, 23, 0, 0});
  TMeasuredInOutVars vars = MeasuredInOutVars(*d);
  EXPECT_EQ(vars.In, viGlobHor);
  EXPECT_EQ(vars.Out, viE_Grid);

  // The second day, hour by hour: 24 points; at noon 1 kWh/m2 gave 10 kWh.
  TStandardPlot plot;
  EXPECT_EQ(FillMeasuredInOutPlot(plot, *d, vaHour, {90, 6, 2, 0, 0, 0}, {90, 6, 2, 23, 0, 0}, uikWh_m2, uikWh), 24);
  ASSERT_EQ(plot.NPlotVal[1], 24);
  const auto maxX = *std::max_element(plot.XPl[1].begin(), plot.XPl[1].begin() + 24);
  EXPECT_NEAR(maxX, 1.0, 1e-3);
  for (int i = 0; i < 24; ++i) EXPECT_NEAR(plot.YPl[1][static_cast<size_t>(i)], 10.0 * plot.XPl[1][static_cast<size_t>(i)], 1e-3);
  EXPECT_EQ(plot.Tit1, "Hourly Input/Output diagram");

  // Daily values of the last two days: two points; the day's triangle sums to 7 kWh/m2 (1 + 2 x 21/7).
  EXPECT_EQ(FillMeasuredInOutPlot(plot, *d, vaDay, {90, 6, 2, 0, 0, 0}, {90, 6, 3, 23, 0, 0}, uikWh_m2, uikWh), 2);
  EXPECT_NEAR(plot.XPl[1][0], 7.0, 1e-3);
  EXPECT_NEAR(plot.YPl[1][0], 70.0, 1e-2);

  // The plane irradiation comes first; without an output energy there is no diagram.
  test::AddHourlyVar(*d, viGlobInc, [](int, const TDate&) { return 1.0; });
  d->VarMeteo->RemoveVariable(viE_Grid);
  vars = MeasuredInOutVars(*d);
  EXPECT_EQ(vars.In, viGlobInc);
  EXPECT_EQ(vars.Out, viNone);
  EXPECT_EQ(FillMeasuredInOutPlot(plot, *d, vaHour, d->DateDebF, d->DateFinF, uiNone, uiNone), 0);
}

}  // namespace
}  // namespace tarvik
