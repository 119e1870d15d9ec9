// The meteo plot: its period, time curves moved by the data's time shift, histogram bins by variable kind, and
// the clear-sky model over irradiance curves.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/engine/recording_canvas.h"
#include "plot/meteo/meteo_plot.h"
#include "plot/meteo/meteo_plot_fixture.h"
#include "util/core/texts.h"

namespace tarvik::test {
namespace {

class MeteoPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
    meteo = GenevaMeteo({90, 1, 1, 0, 0, 0}, {90, 12, 31, 23, 0, 0});
  }
  void TearDown() override { PlotSettings() = saved; }
  // Paints a plot of the meteo's present plot parameters on a 640 x 480 recording canvas.
  std::unique_ptr<TMeteoPlot> Paint(bool clearSky = false) {
    auto p = std::make_unique<TMeteoPlot>(*meteo);
    p->ModeleCCInd = clearSky;
    p->SetCanvas(&canvas, tPlotMode::pmBitMap);
    p->Paint();
    return p;
  }
  TPlotSettings saved;
  std::unique_ptr<TMeteo> meteo;
  TRecordingCanvas canvas{640, 480};
};

// The meteo margins: max(8 %, 20 mm) and max(6 %, 12 mm) on both sides. 640 x 480 pixels of 0.2646 mm are
// 169.344 x 127.008 mm: 20 mm and 12 mm, frames 129.344 and 103.008 mm.
TEST_F(MeteoPlotTest, Margins) {
  TMeteoPlot p(*meteo);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  EXPECT_NEAR(p.MargeX, 20, 1e-9);
  EXPECT_NEAR(p.MargeY, 12, 1e-9);
  EXPECT_NEAR(p.CadreX, 169.344 - 40, 1e-9);
  EXPECT_NEAR(p.CadreY, 127.008 - 24, 1e-9);
}

// The window sets its day bar through the curve plot: browsing the clear days, the bar runs over them (the days
// of the data would let it wander over days that are not clear).
TEST_F(MeteoPlotTest, TheWindowsDayBarRunsOverTheClearDaysWhenBrowsingThem) {
  TMeteoPlot p(*meteo, tPlotMode::pmForm);
  p.Params.TypeGraphSpec = 2;
  meteo->DatesKTCSMin = 3;
  meteo->DatesKTCSMax = 17;
  TScrollRange bar;
  p.JoursScrollB = &bar;
  TPlotCourbe& window = p;
  window.SetJoursScrollB();
  EXPECT_EQ(bar.Min, 3);
  EXPECT_EQ(bar.Max, 17);
  EXPECT_TRUE(bar.Visible);
  p.JoursScrollB = nullptr;
}

// A period shorter than a day becomes one day from its start, which goes back to the start of its hour.
TEST_F(MeteoPlotTest, ShortPeriodBecomesOneDay) {
  AddHourlyVar(*meteo, viGlobHor, [](int, const TDate& d) { return d.Hour == 12 ? 2.0 : 0.0; });
  ShowVariables(*meteo, {viGlobHor}, vaHour);
  meteo->PlotParams.TypeGraphique = 1;
  meteo->PlotParams.DateDebP = {90, 6, 10, 5, 30, 0};
  meteo->PlotParams.DateFinP = {90, 6, 10, 9, 0, 0};
  auto p = Paint();
  EXPECT_EQ(p->Params.DateDebP, (TDate{90, 6, 10, 5, 0, 0}));
  EXPECT_EQ(p->NPlotVal[1], 24);
  // The meteo object's own parameters are never written.
  EXPECT_EQ(meteo->PlotParams.DateFinP, (TDate{90, 6, 10, 9, 0, 0}));
  // 2 MJ/m2 at noon: 555.6 W/m2, drawn on the hours axis at hour 12 of the day.
  const float x12 = p->XPl[1][7];  // 05:00 + 7 hours
  EXPECT_NEAR(p->YPl[1][7], 2.0 / 0.0036, 0.1);
  EXPECT_NEAR(x12, p->AxeX->ValSujDate({90, 6, 10, 12, 0, 0}, 1), 1e-3);
}

// A time shift of 30 minutes moves every point by 0.5 on an hours axis (3 days) and by 30 / 1440 on a days axis
// (4 days and more).
TEST_F(MeteoPlotTest, TimeShiftMovesPoints) {
  AddHourlyVar(*meteo, viGlobHor, [](int, const TDate&) { return 1.0; });
  meteo->TimeShift = 30;
  meteo->SetTimeShiftUsed(true);
  for (auto [days, axis, dx] : {std::tuple{3, tAxeType::atHours, 0.5}, std::tuple{4, tAxeType::atDays, 30 / 1440.0}}) {
    ShowVariables(*meteo, {viGlobHor}, vaHour);
    TMeteoPlotParams& pp = meteo->PlotParams;
    pp.TypeGraphique = 1;
    pp.TypeDate = 2;
    pp.NDays = days;
    pp.DateDebP = {90, 3, 1, 0, 0, 0};
    auto p = Paint();
    EXPECT_EQ(p->AxeX->AxeType(), axis);
    EXPECT_EQ(p->NPlotVal[1], 24 * days);
    EXPECT_NEAR(p->XPl[1][0] - p->AxeX->ValSujDate({90, 3, 1, 0, 0, 0}, 1), dx, 1e-6) << days;
  }
}

// An irradiance histogram in W/m2 takes 20 W/m2 bins and leaves out the hours at or below 10 W/m2; the
// cumulated one takes 10 W/m2 bins and each bar holds the hours at and above its lower edge.
TEST_F(MeteoPlotTest, IrradianceHistogramBins) {
  // Hours cycling through 0, 5, 15, 25 and 510 W/m2.
  static constexpr double kW[5] = {0, 5, 15, 25, 510};
  AddHourlyVar(*meteo, viGlobHor, [](int h, const TDate&) { return kW[(h - 1) % 5] * 0.0036; });
  ShowVariables(*meteo, {viGlobHor}, vaHour);
  TMeteoPlotParams& pp = meteo->PlotParams;
  pp.TypeGraphique = 2;
  pp.UnitPlot = uiW_m2;
  pp.DateDebP = {90, 1, 1, 0, 0, 0};
  pp.DateFinP = {91, 1, 1, 0, 0, 0};  // the period ends before this date
  auto p = Paint();
  EXPECT_DOUBLE_EQ(p->PasHisto, 20);
  EXPECT_NEAR(p->SeuilHisto, 10, 1e-9);
  // Bins 1 (15), 2 (25) and 26 (510): 26 bins drawn from 0 W/m2; 8760 / 5 = 1752 hours each.
  ASSERT_EQ(p->NPlotVal[1], 26);
  EXPECT_FLOAT_EQ(p->XPl[1][0], 0);
  EXPECT_FLOAT_EQ(p->XPl[1][25], 500);
  EXPECT_FLOAT_EQ(p->YPl[1][0], 1752);
  EXPECT_FLOAT_EQ(p->YPl[1][1], 1752);
  EXPECT_FLOAT_EQ(p->YPl[1][2], 0);
  EXPECT_FLOAT_EQ(p->YPl[1][25], 1752);

  pp.TypeGraphique = 3;
  auto c = Paint();
  EXPECT_DOUBLE_EQ(c->PasHisto, 10);
  // 10 W/m2 bins: 15 in bin 2, 25 in bin 3, 510 in bin 51; the first bar holds all three.
  ASSERT_EQ(c->NPlotVal[1], 51);
  EXPECT_FLOAT_EQ(c->YPl[1][0], 3 * 1752);
  EXPECT_FLOAT_EQ(c->YPl[1][2], 2 * 1752);
  EXPECT_FLOAT_EQ(c->YPl[1][3], 1752);
}

// The clear-sky menu left on over a histogram draws no model curve: its points stand at dates, not at values.
TEST_F(MeteoPlotTest, NoClearSkyModelOverAHistogram) {
  AddHourlyVar(*meteo, viGlobHor, [](int h, const TDate&) { return (h % 7) * 0.1; });
  ShowVariables(*meteo, {viGlobHor}, vaHour);
  TMeteoPlotParams& pp = meteo->PlotParams;
  pp.TypeGraphique = 2;
  pp.VarTypeLeft = tUnitVarType::vtIrrad;
  pp.UnitPlot = uiW_m2;
  auto p = Paint(true);
  EXPECT_EQ(p->NPlotVal[4], 0);
  EXPECT_TRUE(p->TitC[4].empty());
  for (const TRecordedPrimitive* l : canvas.OfKind(TRecordedKind::rkPolyline)) EXPECT_NE(l->Pen.Color, 0xFF0000u);
}

// A temperature histogram starts at -30 degrees with 0.5 degree bins, counts every hour above -40, and drops the
// empty bins at both ends.
TEST_F(MeteoPlotTest, TemperatureHistogramTrimmed) {
  AddHourlyVar(*meteo, viT_Amb, [](int h, const TDate&) { return h % 2 ? 10.2 : 11.3; });
  ShowVariables(*meteo, {viT_Amb}, vaHour);
  TMeteoPlotParams& pp = meteo->PlotParams;
  pp.TypeGraphique = 2;
  pp.DateDebP = {90, 1, 1, 0, 0, 0};
  pp.DateFinP = {91, 1, 1, 0, 0, 0};
  auto p = Paint();
  EXPECT_DOUBLE_EQ(p->XDebHisto, -30);
  EXPECT_DOUBLE_EQ(p->PasHisto, 0.5);
  // 10.2 in the bin from 10.0, 11.3 in the bin from 11.0: bins 10.0, 10.5, 11.0.
  ASSERT_EQ(p->NPlotVal[1], 3);
  EXPECT_FLOAT_EQ(p->XPl[1][0], 10.0f);
  EXPECT_FLOAT_EQ(p->YPl[1][0], 4380);
  EXPECT_FLOAT_EQ(p->YPl[1][1], 0);
  EXPECT_FLOAT_EQ(p->YPl[1][2], 4380);
}

// The daily clear-sky model over 40 days is drawn every 4 days (11 points).
TEST_F(MeteoPlotTest, DailyClearSkyStep) {
  AddHourlyVar(*meteo, viGlobHor, [](int, const TDate& d) { return d.Hour >= 8 && d.Hour <= 16 ? 1.5 : 0.0; });
  ShowVariables(*meteo, {viGlobHor}, vaDay);
  TMeteoPlotParams& pp = meteo->PlotParams;
  pp.TypeGraphique = 1;
  pp.VarTypeLeft = tUnitVarType::vtIrrad;
  pp.DateDebP = {90, 5, 1, 0, 0, 0};
  pp.DateFinP = {90, 6, 10, 0, 0, 0};
  pp.UnitPlot = uikWh_m2;
  auto p = Paint(true);
  EXPECT_EQ(p->NPlotVal[4], 11);
  EXPECT_EQ(p->Params.UnitPlot, uikWh_m2_d);
  // A clear day at 46 N in May and June brings about 7 to 8.5 kWh/m2 on the horizontal.
  for (int k = 0; k < p->NPlotVal[4]; ++k) {
    EXPECT_GT(p->YPl[4][static_cast<size_t>(k)], 6.5f);
    EXPECT_LT(p->YPl[4][static_cast<size_t>(k)], 9.0f);
  }
}

// The hourly clear-sky model of 21 June at Geneva: 40 points from sunrise to sunset, their sum in the legend.
// Extraterrestrial figures at 46.2 N on 21 June (declination 23.44, sunset hour angle 116.7 degrees, distance
// factor 0.969): 11.66 kWh/m2 over the day, 1223 W/m2 at noon (sun height 67.2 degrees). A clear sky lets 65 to
// 80 % of the day and 72 to 85 % of the noon irradiance through.
TEST_F(MeteoPlotTest, HourlyClearSkyDay) {
  AddHourlyVar(*meteo, viGlobHor, [](int, const TDate&) { return 0.0; });
  ShowVariables(*meteo, {viGlobHor}, vaHour);
  TMeteoPlotParams& pp = meteo->PlotParams;
  pp.TypeGraphique = 1;
  pp.VarTypeLeft = tUnitVarType::vtIrrad;
  pp.UnitPlot = uiW_m2;
  pp.UnitGlob = uikWh_m2;
  pp.DateDebP = {90, 6, 21, 0, 0, 0};
  pp.DateFinP = {90, 6, 22, 0, 0, 0};
  auto p = Paint(true);
  ASSERT_EQ(p->NPlotVal[4], 40);
  float peak = 0;
  for (int k = 0; k < 40; ++k) peak = std::max(peak, p->YPl[4][static_cast<size_t>(k)]);
  EXPECT_GT(peak / 1223, 0.72);
  EXPECT_LT(peak / 1223, 0.85);
  const std::string& t = p->TitC[4];
  const size_t eq = t.find(" =");
  ASSERT_NE(eq, std::string::npos) << t;
  const double sum = std::stod(t.substr(eq + 2));
  EXPECT_GT(sum / 11.66, 0.65);
  EXPECT_LT(sum / 11.66, 0.80);
  // The model curve is drawn in blue inside the frame.
  int blue = 0;
  for (const TRecordedPrimitive* l : canvas.OfKind(TRecordedKind::rkPolyline)) blue += l->Pen.Color == 0xFF0000;
  EXPECT_GT(blue, 0);
}

}  // namespace
}  // namespace tarvik::test
