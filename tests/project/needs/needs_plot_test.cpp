// The user needs' drawings: monthly energies as mean powers, the report's load curve of one day of a daily
// profile, the dialog's load curve in the unit chosen, the household histogram and table, and plots that leave the
// needs unchanged.
#include "project/needs/needs_plot_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/shipped_texts.h"
#include "project/needs/needs_report.h"
#include "project/needs/user_needs.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

TEST(NeedsPlot, MonthlyEnergiesAsMeanPower) {
  TUserNeeds n;
  n.LoadType = ltMonthly;
  n.UnitIdCh = uiW;
  // 744 kWh in January (31 days): 1000 W; 336 kWh in February (28 days): 500 W.
  n.ValMens.assign(13, 0.0);
  n.ValMens[0] = 744 * 3.6;
  n.ValMens[1] = 336 * 3.6;
  const TCurveSetContent c = NeedsProfilePlotContent(n, false);
  ASSERT_EQ(c.Channels.size(), 1u);
  const TContentChannel& ch = c.Channels[0];
  ASSERT_EQ(ch.Points.size(), 12u);
  EXPECT_EQ(ch.Kind, TContentCurveKind::ckHisto);
  EXPECT_NEAR(ch.Points[0].Y, 1000, 1e-9);
  EXPECT_NEAR(ch.Points[1].Y, 500, 1e-9);
  EXPECT_NEAR(ch.Points[1].X, 1.5, 1e-12);
  // The months of 1990 on a dated axis, whose labels name them.
  EXPECT_EQ(c.AxisX.Time, TContentTimeAxis::ctMonths);
  EXPECT_EQ(c.AxisX.TimeStart.Year, 90);
  EXPECT_EQ(c.AxisX.TimeStart.Month, 1);
  EXPECT_EQ(c.AxisX.TimeEnd.Month, 12);
  EXPECT_EQ(c.AxisX.TimeEnd.Day, 31);
  EXPECT_EQ(c.AxisX.Title, "");
}

TEST(NeedsPlot, DailyProfileOfTheReportAndUnitKept) {
  TUserNeeds n;
  n.LoadType = ltDailyProfile;
  n.UnitIdCh = uiPCent;
  std::vector<double>& s = n.ValHoraire.GetSeries(1);
  s.assign(25, 0.0);
  s[20] = 0.036;  // 10 Wh at 20 h: 10 W; the day is 0.036 MJ
  s[24] = 0.036;
  n.SetCalcul();
  TNeedsPlotSettings set;
  set.NoJourDeb = 152;
  set.NJoursPl = 1;
  const TCurveSetContent c = NeedsLoadPlotContent(n, set);
  ASSERT_EQ(c.Channels.size(), 1u);
  const TContentChannel& ch = c.Channels[0];
  ASSERT_EQ(ch.Points.size(), 25u);  // 24 hours and the closing step
  EXPECT_EQ(ch.Kind, TContentCurveKind::ckSteps);
  EXPECT_NEAR(ch.Points[20].Y, 10, 1e-9);
  EXPECT_NEAR(ch.Points[19].Y, 0, 1e-12);
  // A day below 0.1 MJ is drawn in kW, but the needs keep their own unit.
  const TCurveSetContent p = NeedsProfilePlotContent(n, true);
  ASSERT_EQ(p.Channels.size(), 1u);
  EXPECT_NEAR(p.Channels[0].Points[20].Y, 0.01, 1e-12);
  EXPECT_EQ(n.UnitIdCh, uiPCent);
}

// The probability page's picture: twelve bins of the series' width (0.1 kW) in the unit the page writes them in,
// under an axis whose title says that unit.
TEST(NeedsPlot, ProbabilityBinsInThePagesUnit) {
  TUserNeeds n;
  n.LoadType = ltProbability;
  std::vector<double>& s = n.ValHoraire.GetSeries(1);
  s.assign(15, 0.0);
  s[0] = 45, s[1] = 25, s[2] = 30;
  s[14] = 0.1;
  for (auto [unit, width, name] : {std::tuple{uiW, 100.0, "[W]"}, std::tuple{uikW, 0.1, "[kW]"}}) {
    n.UnitIdCh = unit;
    const TCurveSetContent c = NeedsProfilePlotContent(n, true);
    EXPECT_NE(c.AxisX.Title.find(name), std::string::npos) << c.AxisX.Title;
    EXPECT_NEAR(c.AxisX.ValMax, 12 * width, 1e-9);
    ASSERT_EQ(c.Channels.size(), 1u);
    ASSERT_EQ(c.Channels[0].Points.size(), 12u);
    EXPECT_NEAR(c.Channels[0].Points[1].X, 1.5 * width, 1e-9);
    EXPECT_NEAR(c.Channels[0].Points[1].Y, 25, 1e-9);
  }
}

TEST(NeedsPlot, TheDialogsUnitFollowsTheValuesShown) {
  struct TCase {
    tVarAcc Acc;
    tUnitIdent Chosen, Unit;
    bool Offered;  // the chosen unit's button is enabled for these values
  };
  const std::vector<TCase> cases = {
      {vaHour, uiNone, uiW, false},   {vaDay, uiNone, uikWh, false},  {vaMonth, uiNone, uiMWh, false},
      {vaHour, uiW, uiW, true},       {vaHour, uikW, uikW, true},     {vaHour, uikWh, uiW, false},
      {vaHour, uiMWh, uikW, false},   {vaDay, uiW, uiW, true},        {vaDay, uikW, uikW, true},
      {vaDay, uikWh, uikWh, true},    {vaDay, uiMWh, uiMWh, true},    {vaMonth, uiW, uikWh, false},
      {vaMonth, uikW, uiMWh, false},  {vaMonth, uikWh, uikWh, true},  {vaMonth, uiMWh, uiMWh, true},
      {vaHour, uiMJ_h, uiW, false},  // not one of the dialog's units: as if none were chosen
      // MW is the hourly load file's, for hours only; the needs' dialog offers no button for it.
      {vaHour, uiMW, uiMW, false},    {vaDay, uiMW, uikWh, false},    {vaMonth, uiMW, uiMWh, false},
  };
  for (const TCase& c : cases) {
    const std::string name = std::to_string(static_cast<int>(c.Acc)) + " " + TUnits::UName(c.Chosen);
    EXPECT_EQ(NeedsGraphUnit(c.Acc, c.Chosen), c.Unit) << name;
    EXPECT_EQ(NeedsGraphUnitOffered(c.Acc, c.Chosen), c.Offered) << name;
  }
}

TEST(NeedsPlot, TheDialogsLoadCurveInTheUnitChosen) {
  const test::TShippedTexts texts;
  // A steady 1.5 kW: 1500 W in each hour, 36 kWh a day (1500 W on average), 1116 kWh in January's 744 hours,
  // 1008 kWh in February's 672.
  TUserNeeds n;
  n.LoadType = ltConstant;
  n.ChargeCte = 1.5;
  struct TCase {
    tVarAcc Acc;
    tUnitIdent Chosen;
    double First, Second;  // the first two hours, days or months
    const char* Title;
  };
  const std::vector<TCase> cases = {
      {vaHour, uiW, 1500, 1500, "Load power [W]"},
      {vaHour, uikW, 1.5, 1.5, "Load power [kW]"},
      {vaHour, uiMWh, 1.5, 1.5, "Load power [kW]"},  // an energy for hours: its power
      {vaDay, uikWh, 36, 36, "Load energy [kWh/day]"},
      {vaDay, uiMWh, 0.036, 0.036, "Load energy [MWh/day]"},
      {vaDay, uiW, 1500, 1500, "Load power [W]"},  // the day's average power
      {vaDay, uikW, 1.5, 1.5, "Load power [kW]"},
      {vaMonth, uikWh, 1116, 1008, "Load energy [kWh/mth]"},
      {vaMonth, uiMWh, 1.116, 1.008, "Load energy [MWh/mth]"},
      {vaMonth, uiW, 1116, 1008, "Load energy [kWh/mth]"},  // a power for months: its energy
  };
  for (const TCase& c : cases) {
    const std::string name = std::to_string(static_cast<int>(c.Acc)) + " " + TUnits::UName(c.Chosen);
    TNeedsPlotSettings set;
    set.VarDispMin = c.Acc;
    set.NJoursPl = 2;
    set.UnitEnergy = c.Chosen;
    const TCurveSetContent p = NeedsLoadPlotContent(n, set);
    ASSERT_EQ(p.Channels.size(), 1u) << name;
    ASSERT_GE(p.Channels[0].Points.size(), 2u) << name;
    EXPECT_NEAR(p.Channels[0].Points[0].Y, c.First, 1e-9 * c.First) << name;
    EXPECT_NEAR(p.Channels[0].Points[1].Y, c.Second, 1e-9 * c.Second) << name;
    EXPECT_EQ(p.AxisY.Title, c.Title) << name;
  }
}

TEST(NeedsPlot, HouseholdHistogramAndTable) {
  THouseHoldUses h;
  THouseAppliances& a = *h.HouseAppls[1];
  a.NApp[1] = 4, a.AppPower[1] = 10;
  a.SetHourDefault(1);  // lamps: 5 hours from 19 h
  a.NApp[9] = 2, a.AppPower[9] = 2;
  const TCurveSetContent c = HouseAppliancesPlotContent(a);
  ASSERT_EQ(c.Channels.size(), 1u);
  const auto& pts = c.Channels[0].Points;
  ASSERT_EQ(pts.size(), 24u);
  EXPECT_NEAR(pts[18].Y, 2, 1e-9);   // stand-by only
  EXPECT_NEAR(pts[19].Y, 42, 1e-9);  // 4 x 10 W and the stand-by
  EXPECT_NEAR(pts[23].Y, 42, 1e-9);
  EXPECT_NE(c.AxisY.Title.find(TUnits::UName(uiW)), std::string::npos);
  // The hours of one day from the default date.
  EXPECT_EQ(c.AxisX.Time, TContentTimeAxis::ctHours);
  EXPECT_EQ(c.AxisX.TimeStart.Year, 80);
  EXPECT_EQ(c.AxisX.TimeEnd.Day, 2);
  // Over 1000 W the histogram is in kW.
  a.AppPower[1] = 300;
  EXPECT_NEAR(HouseAppliancesPlotContent(a).Channels[0].Points[20].Y, 1.202, 1e-9);
  a.AppPower[1] = 10;
  // The household over the year: the same working day.
  EXPECT_NEAR(HouseHoldUsesPlotContent(h).Channels[0].Points[20].Y, 42, 1e-9);

  const TNeedsTable t = HouseUsesTable(h, 1, 0);
  // Header, units, the lamps, the stand-by (no count, all day every day), the total.
  ASSERT_EQ(t.Rows.size(), 5u);
  ASSERT_EQ(t.Rows[2].size(), 5u);
  EXPECT_EQ(t.Rows[2][1], "4");
  EXPECT_EQ(t.Rows[2][2], "10/" + T("Lamp"));
  EXPECT_EQ(t.Rows[2][4], "200");
  EXPECT_EQ(t.Rows[3][1], "");
  EXPECT_EQ(t.Rows[3][3], "24.0, 7 " + T("Days") + "/7");
  EXPECT_EQ(t.Rows[4][4], "248");
  // The report: the year's table and the hourly distribution; by month, six tables of two months.
  TReportBlockContent r;
  h.Print(&r);
  ASSERT_EQ(r.Children.size(), 2u);
  EXPECT_EQ(r.Children[0].Name, "HouseHoldUsesAnnualTable");
  EXPECT_EQ(r.Children[0].Table.size(), 5u);
  // A period's table is a picture 345 wide and 200 high, with a margin of 2 mm; two periods are 690 wide and span
  // the parent.
  ASSERT_TRUE(r.Children[0].Image.has_value());
  EXPECT_EQ(r.Children[0].Image->TableWidth, 345);
  EXPECT_EQ(r.Children[0].Image->TableHeight, 200);
  EXPECT_EQ(r.Children[0].Image->MarginMm, 2);
  EXPECT_LT(r.Children[0].Image->AspectRatio, 0);
  EXPECT_TRUE(r.Children[1].Image.has_value());
  h.UsesModul = umMonthly;
  TReportBlockContent m;
  h.Print(&m);
  h.Print(nullptr);  // no block: nothing
  ASSERT_EQ(m.Children.size(), 7u);
  EXPECT_EQ(m.Children[5].Name, "HouseHoldUsesMonthTables6");
  EXPECT_EQ(m.Children[0].Table[0].size(), 9u);  // two months side by side
  ASSERT_TRUE(m.Children[0].Image.has_value());
  EXPECT_EQ(m.Children[0].Image->TableWidth, 690);
  EXPECT_EQ(m.Children[0].Image->ColumnsInParent, 99);
  EXPECT_LT(m.Children[0].Image->MarginMm, 0);
  h.HouseAppls[5].reset();
  EXPECT_TRUE(HouseUsesTable(h, 5, 0).Rows.empty());  // no day profile in period 5
  EXPECT_TRUE(HouseUsesTable(h, 13, 0).Rows.empty());
}

TEST(NeedsPlot, WaterNeedsOfEveryModulation) {
  TUserNeeds n;
  n.LoadType = ltWaterNeeds;
  n.WaterUse = std::make_unique<TWaterUse>();
  n.WaterUse->FlowModul = umSeasonal;
  n.WaterUse->FlowSais = {12, 8, 4, 8};  // summer, autumn, winter, spring (northern) in m3/day
  const TCurveSetContent c = NeedsProfilePlotContent(n, true);
  ASSERT_EQ(c.Channels.size(), 1u);
  ASSERT_EQ(c.Channels[0].Points.size(), 12u);
  EXPECT_NEAR(c.Channels[0].Points[6].Y, 12, 1e-9);  // July
  EXPECT_NEAR(c.Channels[0].Points[0].Y, 4, 1e-9);   // January
  EXPECT_NEAR(c.Channels[0].Points[3].Y, 8, 1e-9);   // April
  // In m3 a month each month counts its own days: 4 m3 a day is 124 m3 in January, 112 in February.
  n.WaterUse->UnitVolPmp = uim3_month;
  const TCurveSetContent perMonth = NeedsProfilePlotContent(n, true);
  EXPECT_NEAR(perMonth.Channels[0].Points[0].Y, 124, 1e-9);
  EXPECT_NEAR(perMonth.Channels[0].Points[1].Y, 112, 1e-9);
}

TEST(NeedsPlot, DailyCurveOfAMonthShowsEveryDay) {
  // A month is 31 days: the daily curve holds all of them (and the closing step), each the day's energy in kWh.
  TUserNeeds n;
  n.LoadType = ltConstant;
  n.ChargeCte = 0.5;  // 12 kWh a day
  TNeedsPlotSettings set;
  set.VarDispMin = vaDay;
  const TCurveSetContent c = NeedsLoadPlotContent(n, set);
  ASSERT_EQ(c.Channels.size(), 1u);
  ASSERT_EQ(c.Channels[0].Points.size(), 32u);
  EXPECT_NEAR(c.Channels[0].Points[30].Y, 12, 1e-9);
  EXPECT_DOUBLE_EQ(c.AxisX.ValMax, 31);
  // As bars, one per day centred on it and no closing step; hours stay steps.
  set.DayAndMonthBars = true;
  const TCurveSetContent bars = NeedsLoadPlotContent(n, set);
  ASSERT_EQ(bars.Channels[0].Points.size(), 31u);
  EXPECT_EQ(bars.Channels[0].Kind, TContentCurveKind::ckHisto);
  EXPECT_NEAR(bars.Channels[0].Points[0].X, 0.5, 1e-12);
  EXPECT_NEAR(bars.Channels[0].Points[30].X, 30.5, 1e-12);
  set.VarDispMin = vaHour;
  EXPECT_EQ(NeedsLoadPlotContent(n, set).Channels[0].Kind, TContentCurveKind::ckSteps);
}

// The report's load curves lie on a time axis of dates counted from the first of the first month shown (the curves'
// year is a leap year: day 152 is 31 May): one day in hours 720..744 of May, a week from 30 May in days 29..36, a
// month of days, the year in months.
TEST(NeedsPlot, ReportCurvesOnATimeAxis) {
  TUserNeeds n;
  n.LoadType = ltConstant;
  n.ChargeCte = 0.5;
  struct Case {
    const char* name;
    tVarAcc acc;
    int firstDay, days;
    TContentTimeAxis time;
    double firstX, lastX;
  } const cases[] = {
      {"one day in hours", vaHour, 152, 1, TContentTimeAxis::ctHours, 720, 744},
      {"a week in days", vaHour, 151, 7, TContentTimeAxis::ctDays, 29, 36},
      {"a month of days", vaDay, 152, 31, TContentTimeAxis::ctDays, 30, 61},
      {"the year", vaMonth, 1, 0, TContentTimeAxis::ctMonths, 0, 12},
  };
  for (const Case& c : cases) {
    TNeedsPlotSettings set;
    set.VarDispMin = c.acc;
    set.NoJourDeb = c.firstDay;
    set.NJoursPl = c.days;
    set.DateAxis = true;
    const TCurveSetContent p = NeedsLoadPlotContent(n, set);
    EXPECT_EQ(p.AxisX.Time, c.time) << c.name;
    EXPECT_EQ(p.AxisX.Title, "") << c.name << ": the dates say what the axis counts";
    ASSERT_FALSE(p.Channels.empty()) << c.name;
    EXPECT_NEAR(p.Channels[0].Points.front().X, c.firstX, 1e-9) << c.name;
    EXPECT_NEAR(p.AxisX.ValMax, c.lastX, 1e-9) << c.name;
  }
}

TEST(NeedsPlot, ReportPlacesTablesAndPlots) {
  TUserNeeds n;
  n.LoadType = ltMonthly;
  n.ValMens.assign(13, 100.0);
  n.SetCalcul();
  const TReportBlockContent b = NeedsReportContent(n, NeedsPrintOptions(n));
  const TReportBlockContent* t = b.Find("UserNeedsHourlyTable");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->Table.size(), 2u);
  ASSERT_EQ(t->Table[1].size(), 14u);  // twelve months, the year and the unit
  const TReportBlockContent* p = b.Find("UserNeedsHourlyProfile");
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->Image.has_value());
  ASSERT_EQ(p->Image->Plot.Channels.size(), 1u);
  EXPECT_EQ(p->Image->Plot.Channels[0].Points.size(), 13u);  // twelve months and the closing step
}

}  // namespace
}  // namespace tarvik
