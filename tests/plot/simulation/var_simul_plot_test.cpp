// The time plot of a simulation variable on the recording canvas: a year of hours at 100 W/m2 shown by hours, days
// and months with the window's total in the legend (2.4 kWh/m2 a day, 876 kWh/m2 a year, by hand), the window
// moved by days, months and the day scroll bar and kept inside the data, and the clear-sky curves with their
// physics (nothing at night, a summer noon near 1000 W/m2, the diffuse below the global).
#include "plot/simulation/var_simul_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plot/engine/recording_canvas.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

constexpr double kDegRad = 3.14159265358979323846 / 180;

class VarSimulPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
    // 2023: every hour at 100 W/m2 (0.36 MJ/m2 stored per hour).
    irrad.StandardInit(TDate{23, 1, 1, 0, 0, 0}, TDate{23, 12, 31, 23, 0, 0});
    for (int h = 1; h <= irrad.NValHor; ++h) irrad.SetValHorSingle(h, 0.36);
    irrad.AccumAllData();
    plot.VarSimulP[1] = &irrad;
    plot.SetCanvas(&canvas, tPlotMode::pmForm);
  }
  void TearDown() override { PlotSettings() = fSaved; }
  static std::string Day(const TDate& d) { return IntStr(d.Month) + "-" + IntStr(d.Day) + " " + IntStr(d.Hour); }

  TVarSimul irrad{nullptr, nullptr, viGlobHor};
  TRecordingCanvas canvas{1000, 600};
  TVarSimulPlot plot{tPlotMode::pmForm, 3};

 private:
  TPlotSettings fSaved;
};

// The window over hours, days and months: its values, their count and the legend's total or daily mean.
TEST_F(VarSimulPlotTest, ValuesAndTotalsOfTheWindow) {
  const std::string perDay = TUnits::UName(TUnits::UnitDay(uiW_m2));
  const std::string perYear = TUnits::UName(TUnits::UnitGlob(uiW_m2));
  const struct {
    const char* Name;
    tVarAcc Acc;
    int Days;
    tCurveType Kind;
    int Drawn;
    double Y;  // each value in its display unit
    std::string Total;
  } cases[] = {
      // Points at the half hours: 23 inside one day; steps: 24. The day's 2400 Wh/m2.
      {"a day of mid-hour points", vaHour, 1, tCurveType::ctCurve, 23, 100, "2.400 " + perDay},
      {"a day of steps", vaHour, 1, tCurveType::ctPaliers, 24, 100, "2.400 " + perDay},
      // Thirty days: the window's sum divided by its 30 days.
      {"thirty days", vaDay, 30, tCurveType::ctHisto, 30, 0, "2.400 " + perDay},
      // The whole year by months: 8760 h x 100 W/m2.
      {"the year by months", vaMonth, 1, tCurveType::ctHisto, 12, 0, "876.0 " + perYear}};
  for (const auto& c : cases) {
    plot.TypeValP = c.Acc;
    plot.NDaysPlot = c.Days;
    plot.CurveType[1] = c.Kind;
    canvas.Clear();
    plot.Paint();
    EXPECT_EQ(plot.DrawnValues[1], c.Drawn) << c.Name;
    if (c.Y > 0) {
      EXPECT_NEAR(plot.YPl[1][0], c.Y, 1e-3) << c.Name;
    }
    const std::string& legend = plot.Legend[1];
    EXPECT_NE(legend.find(",  " + c.Total), std::string::npos) << c.Name << ": " << legend;
    EXPECT_EQ(plot.CurveType[1], c.Kind) << c.Name;
    // The axis from zero to the data's largest value and a little more.
    EXPECT_EQ(plot.AxeY->ValMin, 0) << c.Name;
  }
  // Hidden legends.
  plot.HideCurveTitles = true;
  plot.Paint();
  EXPECT_TRUE(plot.Legend[1].empty());
}

// The channels reserved at creation are flagged on their own bits (channel c on bit c - 1), so that the channel
// storage knows which arrays it made.
TEST_F(VarSimulPlotTest, ReservedChannelsOnTheirBits) {
  EXPECT_EQ(plot.ResInterne, 0x07);
  const TVarSimulPlot five(tPlotMode::pmBitMap, 5);
  EXPECT_EQ(five.ResInterne, 0x1F);
}

// The window's day scroll bar goes under the frame, 4 pixels above the window's bottom; a plot drawn elsewhere than
// in a window of its own, or a window without the bar, leaves it be.
TEST_F(VarSimulPlotTest, DayScrollBarUnderTheFrame) {
  plot.Paint();
  const auto r = plot.OnResize(600, 17, true);
  ASSERT_TRUE(r.Place);
  EXPECT_EQ(r.Top, 600 - 4 - 17);
  EXPECT_EQ(r.Left, std::lround(plot.MargeX / plot.DimPixX));
  EXPECT_EQ(r.Width, std::lround(plot.CadreX / plot.DimPixX));
  EXPECT_GT(r.Left, 0);
  EXPECT_LT(r.Left + r.Width, 1000);
  EXPECT_FALSE(plot.OnResize(600, 17, false).Place);
  TRecordingCanvas image{400, 300};
  TVarSimulPlot onImage(tPlotMode::pmImage, 1);
  onImage.SetCanvas(&image, tPlotMode::pmImage);
  onImage.Paint();
  EXPECT_FALSE(onImage.OnResize(300, 17, true).Place);
}

// Day and month steps, the window kept inside the data's year.
TEST_F(VarSimulPlotTest, NavigationStaysInsideTheData) {
  plot.TypeValP = vaHour;
  plot.NDaysPlot = 1;
  plot.Paint();  // the default start lies before the data: the first day
  EXPECT_EQ(Day(plot.DateBegP), "1-1 0");
  EXPECT_EQ(Day(plot.DateEndP), "1-1 23");
  const struct {
    const char* Name;
    void (TVarSimulPlot::*Step)();
    int Days;
    std::string Begin, End;
  } steps[] = {{"next day", &TVarSimulPlot::OnClickNextDay, 1, "1-2 0", "1-2 23"},
               {"previous day", &TVarSimulPlot::OnClickPreviousDay, 1, "1-1 0", "1-1 23"},
               {"no day before the data", &TVarSimulPlot::OnClickPreviousDay, 1, "1-1 0", "1-1 23"},
               {"next month", &TVarSimulPlot::OnClickNextMonth, 1, "2-1 0", "2-1 23"},
               {"previous month", &TVarSimulPlot::OnClickPreviousMonth, 1, "1-1 0", "1-1 23"},
               {"no month before the data", &TVarSimulPlot::OnClickPreviousMonth, 1, "1-1 0", "1-1 23"}};
  for (const auto& s : steps) {
    plot.NDaysPlot = s.Days;
    (plot.*s.Step)();
    EXPECT_EQ(Day(plot.DateBegP), s.Begin) << s.Name;
    EXPECT_EQ(Day(plot.DateEndP), s.End) << s.Name;
  }
  // A week from the 15th of December: the next month would end in January, so the week ends with the year.
  plot.NDaysPlot = 7;
  plot.DateBegP = TDate{23, 12, 15, 0, 0, 0};
  plot.OnClickNextMonth();
  EXPECT_EQ(Day(plot.DateBegP), "12-25 0");
  EXPECT_EQ(Day(plot.DateEndP), "12-31 23");
  // The last day, then one more: pulled back to the last day.
  plot.NDaysPlot = 1;
  plot.DateBegP = TDate{23, 12, 31, 0, 0, 0};
  plot.OnClickNextDay();
  EXPECT_EQ(Day(plot.DateBegP), "12-31 0");
  EXPECT_EQ(Day(plot.DateEndP), "12-31 23");
  // Daily values: a month back starts on the first of the month before.
  plot.TypeValP = vaDay;
  plot.NDaysPlot = 28;
  plot.DateBegP = TDate{23, 3, 15, 0, 0, 0};
  plot.OnClickPreviousMonth();
  EXPECT_EQ(Day(plot.DateBegP), "2-1 0");
  EXPECT_EQ(Day(plot.DateEndP), "2-28 23");
}

// The day scroll bar: line steps move one window (a month's page in daily values becomes the next month), page
// steps a month, a drag goes to its day; the window never leaves the year and the bar follows.
TEST_F(VarSimulPlotTest, DayScrollBar) {
  TScrollRange bar;
  plot.DaysScrollBar = &bar;
  plot.TypeValP = vaDay;
  plot.NDaysPlot = 31;
  plot.Paint();
  const struct {
    const char* Name;
    int Position;
    std::string Begin;
    int Days, BarPosition;
  } cases[] = {
      {"a line step from January", 2, "2-1 0", 28, 32},             // February, 28 days
      {"a page step", 32 + 28, "3-1 0", 31, 60},                    // March
      {"a drag to day 100", 100, "4-10 0", 31, 100},                // 10 April
      {"a drag past the end", 360, "12-1 0", 31, 335},              // the last 31 days
  };
  for (const auto& c : cases) {
    plot.OnChangeDayScrollB(c.Position, true);
    EXPECT_EQ(Day(plot.DateBegP), c.Begin) << c.Name;
    EXPECT_EQ(plot.NDaysPlot, c.Days) << c.Name;
    EXPECT_EQ(bar.Position, c.BarPosition) << c.Name;
    // The bar's range ends where the window's last day is the year's: 365 + 1 - days.
    EXPECT_EQ(bar.Max, 366 - c.Days) << c.Name;
  }
}

// Clear-sky curves: none without a site; with one, the global and the diffuse over the data's hours, added as
// curves with their own titles, at most five curves.
TEST_F(VarSimulPlotTest, ClearSkyCurves) {
  plot.SetClearSkyCurves(kClearSkyGlobHor, nullptr, nullptr);
  plot.AddClearSkyCurve(kClearSkyGlobHor, 1);
  EXPECT_EQ(plot.GlobHorCS, nullptr);
  EXPECT_EQ(plot.NCurves, 1);

  TGeoSite site;
  site.Latitude = 45 * kDegRad;
  site.Longitude = 0;
  site.TimeZone = 0;
  site.Altitude = 0;
  plot.SetClearSkyCurves(kClearSkyGlobHor | kClearSkyDiffHor, &site, nullptr);
  ASSERT_NE(plot.GlobHorCS, nullptr);
  ASSERT_NE(plot.DiffHorCS, nullptr);
  EXPECT_EQ(plot.GlobIncCS, nullptr);  // no plane given
  ASSERT_EQ(plot.GlobHorCS->NValHor, 8760);
  // 21 June (day 172) at noon solar time, 45 degrees north: the sun 68.4 degrees high, about 900 W/m2 of clear
  // sky on the horizontal; midnight nothing.
  const int noon = 171 * 24 + 13;  // the hour 12:00 - 13:00 of 21 June; its middle at 12:30
  const double g = plot.GlobHorCS->GetValHorSingle(noon) / 0.0036;
  const double d = plot.DiffHorCS->GetValHorSingle(noon) / 0.0036;
  EXPECT_GT(g, 750);
  EXPECT_LT(g, 1100);
  EXPECT_GT(d, 0);
  EXPECT_LT(d, 0.3 * g);
  EXPECT_EQ(plot.GlobHorCS->GetValHorSingle(171 * 24 + 1), 0);

  plot.AddClearSkyCurve(kClearSkyGlobHor, 1);
  plot.AddClearSkyCurve(kClearSkyDiffHor, 1);
  ASSERT_EQ(plot.NCurves, 3);
  EXPECT_EQ(plot.CurveTitle[2], T("HorizGlobal", toCapital) + ", " + T("ClearSky"));
  EXPECT_EQ(plot.CurveTitle[3], T("HorizDiffuse", toCapital) + ", " + T("ClearSky"));
  plot.TypeValP = vaHour;
  plot.NDaysPlot = 1;
  plot.DateBegP = TDate{23, 6, 21, 0, 0, 0};
  plot.Paint();
  EXPECT_EQ(plot.DrawnValues[2], 23);
  EXPECT_EQ(plot.Legend[2].rfind(plot.CurveTitle[2] + ",  ", 0), 0u) << plot.Legend[2];
  // The clear-sky curve's noon point: the hour's value in W/m2.
  EXPECT_NEAR(plot.YPl[2][12], g, 0.01);
  // Five curves at most.
  plot.AddClearSkyCurve(kClearSkyGlobHor, 1);
  plot.AddClearSkyCurve(kClearSkyGlobHor, 1);
  plot.AddClearSkyCurve(kClearSkyGlobHor, 1);
  EXPECT_EQ(plot.NCurves, 5);
}

// A curve on the right-hand axis gives that axis its scale buttons beside the left one's.
TEST_F(VarSimulPlotTest, ARightHandCurveHasItsAxisScaleButtons) {
  TGeoSite site;
  site.Latitude = 45 * kDegRad;
  site.TimeZone = 0;
  plot.SetClearSkyCurves(kClearSkyGlobHor, &site, nullptr);
  plot.AddClearSkyCurve(kClearSkyGlobHor, 2);
  ASSERT_EQ(plot.NCurves, 2);
  plot.TypeValP = vaHour;
  plot.NDaysPlot = 1;
  plot.DateBegP = TDate{23, 6, 21, 0, 0, 0};
  plot.Paint();
  ASSERT_TRUE(plot.HasAxeZ);
  EXPECT_TRUE(plot.ScaleButtons[1].Visible);
  EXPECT_TRUE(plot.ScaleButtons[2].Visible);
  EXPECT_FALSE(plot.ScaleButtons[5].Visible);
}

// A window of 367 days of hours asks 8808 values of channels that hold 8784 (a leap year's hours): the paint
// stops with the error, the curve is not drawn and nothing is written past the channel; the data's year draws.
TEST_F(VarSimulPlotTest, AWindowLongerThanItsChannelIsAnError) {
  plot.TypeValP = vaHour;
  plot.CurveType[1] = tCurveType::ctPaliers;
  plot.NDaysPlot = 365;
  plot.Paint();
  EXPECT_FALSE(plot.LastFrameError.HasErrorOrWarning()) << plot.LastFrameError.EMessage;
  EXPECT_EQ(plot.DrawnValues[1], 8760);
  plot.NDaysPlot = 367;
  plot.Paint();
  EXPECT_TRUE(plot.LastFrameError.HasErrorOrWarning());
  EXPECT_NE(plot.LastFrameError.EMessage.find(T("PlotValuesPastChannel", {"8808", "8784"})), std::string::npos)
      << plot.LastFrameError.EMessage;
  EXPECT_EQ(plot.DrawnValues[1], 0);
  EXPECT_EQ(plot.NPlotVal[1], 0);
  EXPECT_EQ(plot.XPl[1].size(), 8784u);
  EXPECT_EQ(plot.YPl[1].size(), 8784u);
}

// The units may be set before the first paint, when the plot has no axes yet: the multipliers are set and the
// titles come with the paint; a curve number past the five curves is refused.
TEST_F(VarSimulPlotTest, UnitsSetBeforeTheFirstPaintAndCurvesPastFiveRefused) {
  TVarSimulPlot fresh(tPlotMode::pmBitMap, 1);
  fresh.VarSimulP[1] = &irrad;
  fresh.UnitIrrad = uiMJ_m2_h;
  ASSERT_EQ(fresh.AxeY, nullptr);
  fresh.SetMultAndUnits(0);
  EXPECT_EQ(fresh.UnitV[1], uiMJ_m2_h);
  EXPECT_DOUBLE_EQ(fresh.FMultV[1], TUnits::Mult(uiMJ_m2_h, vaHour, 4, 1.0));
  const auto units = fresh.UnitV;
  const auto mults = fresh.FMultV;
  fresh.SetMultAndUnits(6);
  fresh.SetMultAndUnits(-1);
  EXPECT_EQ(fresh.UnitV, units);
  EXPECT_EQ(fresh.FMultV, mults);
  TRecordingCanvas image{400, 300};
  fresh.SetCanvas(&image, tPlotMode::pmBitMap);
  fresh.Paint();
  ASSERT_NE(fresh.AxeY, nullptr);
  EXPECT_NE(fresh.AxeY->Title.find(TUnits::UName(uiMJ_m2_h, true)), std::string::npos) << fresh.AxeY->Title;
}

}  // namespace
}  // namespace tarvik
