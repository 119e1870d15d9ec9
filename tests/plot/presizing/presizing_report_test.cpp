// The pre-sizing report blocks: each block under its option, the summary's figures as the models hold them (the
// grid's specific yield is the yearly energy over the power), the table as a table block of 15 rows, and a
// pumping report with only its table prints the title block and the table.
#include <gtest/gtest.h>

#include "plot/presizing/presizing_report.h"
#include "tools/presizing/dimens_grid.h"
#include "tools/presizing/dimens_isole.h"
#include "tools/presizing/dimens_pump.h"
#include "project/needs/water_use.h"
#include "util/core/texts.h"
#include "util/text/units.h"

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

// The shipped texts for one test (the others read the bare keys of a program without texts).
struct TShippedTexts {
  TShippedTexts() : Own(!GlobalTexts) {
    if (Own) {
      GlobalTexts = std::make_unique<TTexts>();
      GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv");
    }
  }
  ~TShippedTexts() {
    if (Own) GlobalTexts.reset();
  }
  bool Own;
};

TEST(PresizingReport, ChoicesInWordsAndWaterInTheUsersUnits) {
  const TShippedTexts texts;
  TDimensGrid g;
  g.TypeModule = 2, g.Technology = 2, g.Mounting = 2, g.Ventilation = 1;
  const TReportBlockContent grid = DimensGridReportContent(g, {TPrintOption::proDimGridSystemCarac});
  const struct {
    const char* title;
    const char* want;
  } choices[] = {{"ModuleType", "Semi-transparent, custom"},
                 {"Technology", "polycrystalline cells"},
                 {"SupportsForModules", "facade or tilted roof"},
                 {"VentilationProperty", "free standing"}};
  for (const auto& c : choices) {
    const TReportLine* l = LineTitled(grid, T(c.title));
    ASSERT_NE(l, nullptr) << c.title;
    EXPECT_EQ(l->Value, c.want) << c.title;
  }

  // 1000 US gallons a day over a year of 365 days, 10 m3 missing, a head of 1 bar shown in mbar.
  TDimensPump p;
  TWaterUse& w = *p.WaterUse;
  w.UnitVolPmp = uiGalUS_d, w.UnitHead = uimbar;
  w.FlowModul = w.HeadModul = umYearly;
  w.FlowAn = 3.785412, w.HeadAn = 1;
  p.WLossLoad[13] = 10 * 3.785412;
  const TReportBlockContent pump = DimensPumpReportContent(p, {TPrintOption::proDimPmpSystemCarac});
  const TReportLine* daily = LineTitled(pump, T("Daily"));
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(std::stod(daily->Value), 1000);
  EXPECT_EQ(daily->Unit, TUnits::UName(uiGalUS_d));
  const TReportLine* yearly = LineTitled(pump, T("Yearly_male"));
  ASSERT_NE(yearly, nullptr);
  EXPECT_EQ(yearly->Value, "365");
  EXPECT_EQ(yearly->Unit, TUnits::UName(uikGalUS));
  EXPECT_EQ(LineTitled(pump, T("MissingWater"))->Value, "10");
  const TReportLine* head = LineTitled(pump, T("Average_fem"));
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(std::stod(head->Value), 1000);
  EXPECT_EQ(head->Unit, TUnits::UName(uimbar));
}

}  // namespace
}  // namespace tarvik
