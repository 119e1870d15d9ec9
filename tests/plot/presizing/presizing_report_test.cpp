// The pre-sizing report blocks: each block under its option, the summary's figures as the models hold them (the
// grid's specific yield is the yearly energy over the power), the table as a table block of 15 rows, and a
// pumping report with only its table prints the title block and the table.
#include <gtest/gtest.h>

#include "plot/presizing/presizing_report.h"
#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"

namespace tarvik {
namespace {

const TReportLine* LineTitled(const TReportBlockContent& b, const std::string& aTitle) {
  for (const TReportLine& l : b.Lines)
    if (l.Title == aTitle) return &l;
  for (const TReportBlockContent& c : b.Children)
    if (const TReportLine* l = LineTitled(c, aTitle)) return l;
  return nullptr;
}

TEST(PresizingReport, GridSummaryAndTable) {
  TDimensGrid g;
  g.Site.SiteName = "Greensboro";
  g.ArrayPNom = 10, g.SurfActive = 95.24, g.AnnualYield = 13.42, g.Technology = 2, g.Mounting = 3;
  const TReportBlockContent all = DimensGridReportContent(g, DimensGridPrintOptions());
  ASSERT_NE(all.Find("TDimensGrid"), nullptr);
  ASSERT_NE(all.Find("SystemSummary"), nullptr);
  const TReportLine* yield = LineTitled(all, "SpecificProd");
  ASSERT_NE(yield, nullptr);
  EXPECT_EQ(yield->Value, "1342");
  const TReportLine* area = LineTitled(all, "TotalArea");
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->Value, "95");
  const TReportBlockContent* table = all.Find("TDimensGridTab");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Table.size(), 15u);
  // The two plots side by side, as image slots the report draws from the model.
  const TReportBlockContent* graphs = all.Find("TDimensGridPlots");
  ASSERT_NE(graphs, nullptr);
  EXPECT_EQ(graphs->ChildColumns, 2);
  for (const char* name : {"TDimensGridPlot1", "TDimensGridPlot2"}) {
    const TReportBlockContent* plot = all.Find(name);
    ASSERT_NE(plot, nullptr) << name;
    ASSERT_TRUE(plot->Image.has_value()) << name;
    EXPECT_NEAR(plot->Image->AspectRatio, 16.0 / 9.0, 1e-12);
  }
  const TReportBlockContent tableOnly = DimensGridReportContent(g, {TPrintOption::proDimGridTable});
  EXPECT_EQ(tableOnly.Find("SystemSummary"), nullptr);
  EXPECT_EQ(tableOnly.Find("TDimensGrid"), nullptr);
  EXPECT_EQ(tableOnly.Find("TDimensGridPlots"), nullptr);
}

TEST(PresizingReport, StandAloneAndPumping) {
  TDimensIsole d;
  d.UBatterie = 24, d.CBatteries = 400, d.fPNomPV = 520, d.TLossLoad[13] = 18.25;
  const TReportBlockContent s = DimensIsoleReportContent(d, DimensIsolePrintOptions());
  ASSERT_NE(s.Find("BatteryStorage"), nullptr);
  EXPECT_EQ(LineTitled(s, "Capacity")->Value, "400");
  EXPECT_EQ(LineTitled(s, "TimeFractionShort")->Value, "5.0");  // 18.25 days of 365
  EXPECT_EQ(LineTitled(s, "NominalCurrent")->Value, "17");       // 520 / (24 x 1.3)

  TDimensPump p;
  const TReportBlockContent t = DimensPumpReportContent(p, {TPrintOption::proDimPmpTable});
  EXPECT_NE(t.Find("TDimensPump"), nullptr);  // the title block always
  EXPECT_NE(t.Find("TDimensPumpTab"), nullptr);
  EXPECT_EQ(t.Find("SystemSummary"), nullptr);
  EXPECT_EQ(t.Children.size(), 2u);
}

}  // namespace
}  // namespace tarvik
