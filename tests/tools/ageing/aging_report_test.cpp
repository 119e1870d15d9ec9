// The ageing study as the report shows it: the result table of a series (the years not simulated interpolated,
// the PR and its yearly loss against the PR extrapolated back to the start), the energy unit chosen or forced, the
// bars of the simulated and interpolated years, and the section's blocks under their options.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "simvars/var_ident.h"
#include "tools/ageing/aging_report.h"
#include "tools/ageing/aging_tool.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

TSimulSpec YearRun(uint32_t aSerie, int32_t aYear, double aPR, double aEUseful) {
  TSimulSpec s;
  s.fSerieID = aSerie;
  s.fYearSim = aYear;
  s.fMeteoName = "Greensboro_USA_TMY3.MET";
  s.PR = aPR;
  s.EUseful = aEUseful;
  s.E_Grid = aEUseful;
  return s;
}

// Years 1, 6 and 11 at PR 0.80, 0.78 and 0.76: year 3 is 0.80 - 0.02 x 2/5 = 0.792. With years 1 and 2 at 0.80 and
// 0.79 the PR at the start is 0.805, and year 2 has lost (0.79 - 0.805) / 0.805 = -1.86 %.
TEST(AgingReport, TableOfASeriesWithInterpolatedYearsAndThePRLoss) {
  TAgingTool t;
  t.fNYearsSimul = 11;
  t.fSimulSpecList = {YearRun(1, 1, 0.80, 9000), YearRun(1, 6, 0.78, 8800), YearRun(1, 11, 0.76, 8600)};
  const auto rows = AgingTableRows(t, {}, 1);
  ASSERT_EQ(rows.size(), 2u + 11u);  // names, units, years 1..11
  ASSERT_EQ(rows[0].size(), 4u);     // year, useful energy, PR, PR loss
  EXPECT_EQ(rows[0][1], "EUseful");
  EXPECT_EQ(rows[1][1], TUnits::UName(uiMWh));  // 9000 kWh shown in MWh
  // Every year's number alone, interpolated (3) or simulated (1, 6).
  EXPECT_EQ(rows[2 + 2][0], "3");
  EXPECT_EQ(rows[2 + 0][0], "1");
  EXPECT_EQ(rows[2 + 5][0], "6");
  EXPECT_EQ(rows[2 + 2][2], "79.20");
  EXPECT_EQ(rows[2 + 2][1], "8.92");  // 9000 - 200 x 2/5 = 8920 kWh
  TAgingTool two;
  two.fSimulSpecList = {YearRun(1, 1, 0.80, 900), YearRun(1, 2, 0.79, 890)};
  const auto r2 = AgingTableRows(two, {{viE_Grid, viEUseful}, uiNone}, 1);
  ASSERT_EQ(r2[0].size(), 5u);
  EXPECT_EQ(r2[0][1], "E Grid");
  EXPECT_EQ(r2[3][4], "-1.86");
  // 900 kWh stays in kWh; a forced unit shows every energy in MWh whatever its size.
  EXPECT_EQ(AgingUnitsAff(two, viEUseful).UName, TUnits::UName(uikWh));
  EXPECT_EQ(AgingValueStr(two, viEUseful, 1, 1, true, uiMWh), "0.90 " + TUnits::UName(uiMWh));
}

TEST(AgingReport, BarsOfTheSimulatedAndTheInterpolatedYears) {
  TAgingTool t;
  t.fSimulSpecList = {YearRun(1, 1, 0.80, 9000), YearRun(1, 6, 0.78, 8800), YearRun(1, 11, 0.76, 8600)};
  const TCurveSetContent c = AgingPlotContent(t, viPR, 1, 0);
  ASSERT_EQ(c.Channels.size(), 1u);
  ASSERT_EQ(c.Channels[0].Points.size(), 11u);  // a bar a year, each on its year
  ASSERT_EQ(c.Channels[0].BarColors.size(), 11u);
  for (int y = 1; y <= 11; ++y) {
    EXPECT_EQ(c.Channels[0].Points[y - 1].X, y);
    const bool simulated = y == 1 || y == 6 || y == 11;
    EXPECT_EQ(c.Channels[0].BarColors[y - 1] == c.Channels[0].Color, simulated) << "year " << y;
  }
  EXPECT_DOUBLE_EQ(c.AxisX.ValMax, 12);
  EXPECT_TRUE(c.TitleLines.empty());
  // The bars' layout: one series in 70 % of its year (its bar at 70 % of that beyond 20 years), two series side
  // by side in 90 %, a bar each at half its place; each year's bars centred on it. The legend from 35 % of the
  // frame in the dialog, 45 % on the page, 4 mm under the frame's top.
  ASSERT_TRUE(c.Bins.has_value());
  EXPECT_EQ(c.Bins->TotalWidth, 0.7);
  EXPECT_EQ(c.Bins->WidthFrac, 1.0);
  EXPECT_EQ(c.Bins->Shift, -0.5);
  ASSERT_TRUE(c.LegendPlace.has_value());
  EXPECT_EQ(c.LegendPlace->XFrame, 0.35);
  EXPECT_EQ(c.LegendPlace->YMm, -4);
  EXPECT_TRUE(c.LegendPlace->XFromMarge && c.LegendPlace->YFromMarge && c.LegendPlace->YFromFrameEnd);
  const TCurveSetContent printed = AgingPlotContent(t, viPR, 1, 0, uiNone, true, true);
  EXPECT_EQ(printed.LegendPlace->XFrame, 0.45);
  EXPECT_EQ(printed.TitleLines, std::vector<std::string>{VarLibelle(viPR)});
  EXPECT_EQ(printed.TitleSize, 20);
  // The year numbers stand upright beyond 25 years, where side by side they would run into each other.
  for (const auto& [years, dir] : {std::pair{11, 0}, {25, 0}, {26, 90}}) {
    TAgingTool longer;
    longer.fSimulSpecList = {YearRun(1, 1, 0.80, 9000), YearRun(1, years, 0.70, 8000)};
    const TCurveSetContent l = AgingPlotContent(longer, viPR, 1, 0);
    EXPECT_EQ(l.AxisX.GradDir, dir) << years << " years";
    EXPECT_EQ(l.Bins->WidthFrac, years > 20 ? 0.7 : 1.0) << years << " years";
    EXPECT_EQ(l.Bins->NBins, years > 20 ? 1 : 0) << years << " years";
  }
  EXPECT_NEAR(c.Channels[0].Points[2].Y, 79.2, 1e-9);  // year 3: the PR in percent
  // The note on the lighter bars goes with them: a study whose years were all simulated has neither.
  ASSERT_EQ(c.ColumnLines.size(), 1u);
  EXPECT_EQ(c.ColumnLines[0], T("PlotInterpData"));
  TAgingTool every;
  every.fNYearsSimul = 3;
  every.fSimulSpecList = {YearRun(1, 1, 0.80, 9000), YearRun(1, 2, 0.79, 8900), YearRun(1, 3, 0.78, 8800)};
  const TCurveSetContent all = AgingPlotContent(every, viPR, 1, 0);
  ASSERT_EQ(all.Channels.size(), 1u);
  for (uint32_t color : all.Channels[0].BarColors) EXPECT_EQ(color, all.Channels[0].Color);
  EXPECT_TRUE(all.ColumnLines.empty());
  EXPECT_EQ(all.Channels[0].Title, "Greensboro_USA_TMY3.MET");
  // Two series: each bar set is titled by its series' meteo, a multi-year series by its name and years.
  TAgingTool two = every;
  const char* files[] = {"My_Site_2010.MET", "My_Site_2011.MET", "My_Site_2012.MET"};
  for (int y = 1; y <= 3; ++y) {
    TSimulSpec s = YearRun(2, y, 0.80, 9000);
    s.fMeteoName = files[y - 1];
    s.fMultYear = true;
    two.fSimulSpecList.push_back(s);
  }
  const TCurveSetContent both = AgingPlotContent(two, viPR, 1, 2);
  ASSERT_EQ(both.Channels.size(), 2u);
  EXPECT_EQ(both.Channels[0].Title, "Greensboro_USA_TMY3.MET");
  EXPECT_EQ(both.Channels[1].Title, "My Site : 2010 " + T("To") + " 2012");
  EXPECT_EQ(both.Bins->TotalWidth, 0.9);
  // A series keeps its colour when shown alone: series 2 by itself is drawn as beside series 1.
  EXPECT_NE(both.Channels[0].Color, both.Channels[1].Color);
  EXPECT_EQ(AgingPlotContent(two, viPR, 2, 0).Channels[0].Color, both.Channels[1].Color);
  EXPECT_EQ(both.Bins->NBins, 2);
  EXPECT_EQ(both.Bins->WidthFrac, 0.5);
  EXPECT_EQ(both.Bins->Shift, -0.5);
  // In the report the two series' tables stand side by side, half as wide, each under a line naming its series.
  const TAgingTableLayout shared = AgingTableLayout(two, true);
  EXPECT_EQ(shared.Width, 345);
  EXPECT_EQ(shared.HeaderLines, 3);
  EXPECT_EQ(shared.Height, std::lround((3 + 3 + 0.25) * 16));
  const auto second = AgingTableRows(two, {}, 2, true);
  ASSERT_EQ(second.size(), 3u + 3u);
  EXPECT_EQ(second[0][0].rfind("#2 ", 0), 0u) << second[0][0];
  EXPECT_EQ(second[3][0], "1");
  EXPECT_EQ(AgingTableLayout(two, false).HeaderLines, 2);
  EXPECT_EQ(AgingTableRows(two, {}, 2, false).size(), 2u + 3u);
}

// A series simulated every second year over 30 years: its years need a second line.
TEST(AgingReport, SectionBlocksUnderTheirOptions) {
  TAgingTool t;
  t.fNYearsSimul = 29;
  for (int y = 1; y <= 29; y += 2) t.fSimulSpecList.push_back(YearRun(1, y, 0.80 - 0.002 * y, 9000 - 20 * y));
  TReportBlockContent all;
  AgingReportContent(t, nullptr, {},
                     {TPrintOption::proAgingParams, TPrintOption::proAgingGraphs, TPrintOption::proAgingTable}, all);
  ASSERT_NE(all.Find("AgingParams"), nullptr);
  const TReportBlockContent* met = all.Find("AgingMet#1");
  ASSERT_NE(met, nullptr);
  ASSERT_EQ(met->Lines.size(), 3u);  // years, simulated years, their rest
  EXPECT_EQ(met->Lines[1].Value, "1,3,5,7,9,11,13,15,17,19");  // 24 characters
  EXPECT_EQ(met->Lines[2].Value, ",21,23,25,27,29");
  const TReportBlockContent* graphs = all.Find("AgingGraphs");
  ASSERT_NE(graphs, nullptr);
  ASSERT_TRUE(graphs->Image.has_value());
  EXPECT_EQ(graphs->Image->ColumnsInParent, 99);  // more than 20 years: across the page
  // Titled by the variable's translated name, on a page 80 mm high beside four blocks of parameters.
  EXPECT_EQ(graphs->Title, VarLibelle(viEUseful));
  EXPECT_EQ(graphs->Image->PageHeightMm, 80);
  const TReportBlockContent* table = all.Find("AgingTable");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Children.size(), 1u);  // the one series' table
  EXPECT_EQ(table->Children[0].Table.size(), 2u + 29u);
  // Drawn 690 wide, 16 a line with its two header lines, at full scale below 42 years.
  ASSERT_TRUE(table->Children[0].Image.has_value());
  EXPECT_EQ(table->Children[0].Image->TableWidth, 690);
  EXPECT_EQ(table->Children[0].Image->TableHeight, std::lround((29 + 2 + 0.25) * 16));
  EXPECT_EQ(table->Children[0].Image->TableHeaderLines, 2);
  EXPECT_EQ(table->Children[0].Image->Scale, 1.0);
  TReportBlockContent graphsOnly;
  t.fYpage = 120;
  AgingReportContent(t, nullptr, {}, {TPrintOption::proAgingGraphs}, graphsOnly);
  EXPECT_EQ(t.fYpage, 0);  // the plots start from the page's top
  EXPECT_EQ(graphsOnly.Find("AgingParams"), nullptr);
  EXPECT_EQ(graphsOnly.Find("AgingTable"), nullptr);
  EXPECT_EQ(graphsOnly.Children.size(), 2u);  // the first variable and the PR
}

// The meteo of each series in the parameters: a multi-year series by its shared name and the calendar years its
// files are named by (whatever its runs' dates), a single year by its file's year, a typical year as such.
TEST(AgingReport, TheMeteoOfEachSeries) {
  TAgingTool t;
  t.fNYearsSimul = 3;
  t.fSimulSpecList.push_back(YearRun(1, 1, 0.80, 9000));
  const char* files[] = {"My_Site_2010.MET", "My_Site_2011.MET", "My_Site_2012.MET"};
  for (int y = 1; y <= 3; ++y) {
    TSimulSpec s = YearRun(2, y, 0.80, 9000);
    s.fMeteoName = files[y - 1];
    s.fMultYear = true;
    t.fSimulSpecList.push_back(s);
  }
  TSimulSpec single = YearRun(3, 1, 0.80, 9000);
  single.fMeteoName = "Geneva_2015.MET";
  t.fSimulSpecList.push_back(single);
  TReportBlockContent all;
  AgingReportContent(t, nullptr, {}, {TPrintOption::proAgingParams}, all);
  struct Case {
    const char* Block;
    std::string Title, Years;
  };
  for (const Case& c : {Case{"AgingMet#1", "#1 Greensboro USA TMY3", T("ReferenceYear")},
                        Case{"AgingMet#2", "#2 My Site ", "2010 " + T("To") + " 2012"},
                        Case{"AgingMet#3", "#3 Geneva ", "2015"}}) {
    const TReportBlockContent* b = all.Find(c.Block);
    ASSERT_NE(b, nullptr) << c.Block;
    EXPECT_EQ(b->Title, c.Title) << c.Block;
    ASSERT_FALSE(b->Lines.empty()) << c.Block;
    EXPECT_EQ(b->Lines[0].Value, c.Years) << c.Block;
  }
  // Judged against the whole study's three years: the one-year series list their year, the series running every
  // year lists none.
  EXPECT_EQ(all.Find("AgingMet#1")->Lines.size(), 2u);
  EXPECT_EQ(all.Find("AgingMet#1")->Lines[1].Value, "1");
  EXPECT_EQ(all.Find("AgingMet#2")->Lines.size(), 1u);
  EXPECT_EQ(t.GapYearSimul(2), 1);
  EXPECT_GT(t.GapYearSimul(3), 1);
}

}  // namespace
}  // namespace tarvik
