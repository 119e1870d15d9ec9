// The ageing study as the report shows it: the result table of a series (the years not simulated interpolated,
// the PR and its yearly loss against the PR extrapolated back to the start), the energy unit chosen or forced, the
// bars of the simulated and interpolated years, and the section's blocks under their options.
#include <gtest/gtest.h>

#include <utility>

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
  // Year 3 interpolated, marked; years 1 and 6 simulated, not.
  EXPECT_EQ(rows[2 + 2][0], std::string("3") + kAgingInterpolatedMark);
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
  ASSERT_EQ(c.Channels.size(), 2u);
  EXPECT_EQ(c.Channels[0].Points.size(), 3u);  // years 1, 6, 11
  EXPECT_EQ(c.Channels[1].Points.size(), 8u);  // the others
  EXPECT_NE(c.Channels[0].Color, c.Channels[1].Color);
  EXPECT_DOUBLE_EQ(c.AxisX.ValMax, 12);
  // The year numbers stand upright beyond 25 years, where side by side they would run into each other.
  for (const auto& [years, dir] : {std::pair{11, 0}, {25, 0}, {26, 90}}) {
    TAgingTool longer;
    longer.fSimulSpecList = {YearRun(1, 1, 0.80, 9000), YearRun(1, years, 0.70, 8000)};
    EXPECT_EQ(AgingPlotContent(longer, viPR, 1, 0).AxisX.GradDir, dir) << years << " years";
  }
  bool year3 = false;
  for (const TContentPoint& p : c.Channels[1].Points)
    if (p.X == 3) {
      year3 = true;
      EXPECT_NEAR(p.Y, 79.2, 1e-9);  // the PR in percent
    }
  EXPECT_TRUE(year3);
  // The note on the lighter bars goes with them: a study whose years were all simulated has neither.
  ASSERT_EQ(c.ColumnLines.size(), 1u);
  EXPECT_EQ(c.ColumnLines[0], T("PlotInterpData"));
  TAgingTool every;
  every.fNYearsSimul = 3;
  every.fSimulSpecList = {YearRun(1, 1, 0.80, 9000), YearRun(1, 2, 0.79, 8900), YearRun(1, 3, 0.78, 8800)};
  const TCurveSetContent all = AgingPlotContent(every, viPR, 1, 0);
  ASSERT_EQ(all.Channels.size(), 1u);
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
  const TReportBlockContent* table = all.Find("AgingTable");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Children.size(), 2u);  // the series' table, then the note that years are taken at mid-year
  EXPECT_EQ(table->Children[0].Table.size(), 2u + 29u);
  EXPECT_EQ(table->Children[1].Name, "AgingMidYearNote");
  // The mid-year note, then the note on the marked rows of the interpolated years.
  ASSERT_EQ(table->Children[1].Lines.size(), 2u);
  EXPECT_EQ(table->Children[1].Lines[1].Title, T("AgeingInterpolatedYears"));
  TReportBlockContent graphsOnly;
  AgingReportContent(t, nullptr, {}, {TPrintOption::proAgingGraphs}, graphsOnly);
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
}

}  // namespace
}  // namespace tarvik
