// The monthly transposition tool's report block: the options choose the children, the horizon's average height
// and the IAM's b0 are printed, the table and graph blocks are image blocks the report fills from their names.
#include "plot/solar/meteo_mens_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "site/horizon.h"
#include "site/sun_position.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

// The shipped texts for this test only (others rely on the bare keys of a program without texts).
struct TMmrTexts {
  // Own is fixed before anything is loaded, so it records whether the global texts were absent;
  // texts already in place are neither replaced nor released here.
  TMmrTexts() : Own(!GlobalTexts) {
    if (Own) {
      GlobalTexts = std::make_unique<TTexts>();
      GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv");
    }
  }
  // Only the instance that loaded the texts clears them, so tests that run later in the same
  // program find the bare keys again.
  ~TMmrTexts() {
    if (Own) GlobalTexts.reset();
  }
  bool Own;
};

// Each case pairs a set of options and two calculation switches with the blocks expected in the
// report. The texts object is needed because titles and line labels are compared as shipped
// wording, not as keys.
TEST(MeteoMensReport, BlocksByOption) {
  const TMmrTexts texts;
  TGeoSite site;
  site.SiteName = "Testville";
  site.Latitude = 36.1 * kDegToRad;
  // Months count from 1, so slot 0 stays untouched; January gets 330 and December 660.
  for (int m = 1; m <= 12; ++m) site.GlobalM[m] = 300 + 30 * m;
  site.SetSiteOption(lgoGlobMDef, true);
  THorizon wall;
  // A skyline at 12 degrees all around: its average height is 12.0 degrees.
  wall.SetLine({{-3.0, 12 * 0.01745329}, {0.0, 12 * 0.01745329}, {3.0, 12 * 0.01745329}});
  // Horizon and IAM are inputs, and the flags after them are expected results. A horizon or IAM
  // block needs both its switch and the orientation option: "graph only" has both switches on and
  // still expects neither block. The table or the graph alone is enough for the TableGraph block.
  struct Case {
    const char* Name;
    TPrintOptions Opt;
    bool Horizon, IAM;
    bool Additional, HorizonBlock, IAMBlock, TableGraph, Table, Graph;
  } const cases[] = {
      {"all", MeteoMensPrintOptions(), true, true, true, true, true, true, true, true},
      {"all, no switches", MeteoMensPrintOptions(), false, false, true, false, false, true, true, true},
      {"orientation only", {TPrintOption::proPCOrientation}, true, true, true, true, true, false, false, false},
      {"graph only", {TPrintOption::proMetMGraph}, true, true, false, false, false, true, false, true},
      {"table only", {TPrintOption::proMetMTable}, false, false, false, false, false, true, true, false},
  };
  for (const Case& c : cases) {
    // A fresh tool for each case keeps switches from carrying over; the horizon is passed by
    // address, so wall is declared outside the loop.
    TMeteoMens tool;
    tool.SetSite(site);
    tool.SetSharedHorizon(&wall);
    tool.TypeCalcul[2] = c.Horizon;
    tool.TypeCalcul[6] = c.IAM;
    tool.B0IAM = 0.05;
    const TReportBlockContent b = MeteoMensReportContent(tool, c.Opt);
    EXPECT_EQ(b.Name, "MeteoMensPrint") << c.Name;
    EXPECT_EQ(b.Find("MeteoMensPCOrientationAdditionnal") != nullptr, c.Additional) << c.Name;
    EXPECT_EQ(b.Find("MeteoMensPCOrientHorizon") != nullptr, c.HorizonBlock) << c.Name;
    EXPECT_EQ(b.Find("MeteoMensPCOrientIAM") != nullptr, c.IAMBlock) << c.Name;
    EXPECT_EQ(b.Find("MeteoMensTableGraph") != nullptr, c.TableGraph) << c.Name;
    const TReportBlockContent* t = b.Find("MeteoMensTable");
    const TReportBlockContent* g = b.Find("MeteoMensGraph");
    EXPECT_EQ(t != nullptr, c.Table) << c.Name;
    EXPECT_EQ(g != nullptr, c.Graph) << c.Name;
    if (t != nullptr) {
      EXPECT_TRUE(t->Image.has_value()) << c.Name;
      EXPECT_EQ(t->BlockWidth, 99);
    }
    if (g != nullptr) {
      // This one is an assertion because the next line dereferences the image.
      ASSERT_TRUE(g->Image.has_value()) << c.Name;
      EXPECT_NEAR(g->Image->AspectRatio, 4.0 / 3.0, 1e-12);
    }
    if (c.HorizonBlock) {
      EXPECT_EQ(b.Find("MeteoMensPCOrientHorizon")->Title, "Far shadings by the horizon");
      const TReportLine* l = b.FindLine("Average height");
      ASSERT_NE(l, nullptr) << c.Name;
      EXPECT_EQ(l->Value, "12.0") << c.Name;
    }
    if (c.IAMBlock) {
      const TReportLine* l = b.FindLine("Parameter b0");
      ASSERT_NE(l, nullptr) << c.Name;
      EXPECT_EQ(l->Value, "0.05") << c.Name;
    }
    if (c.TableGraph) {
      const TReportBlockContent* tg = b.Find("MeteoMensTableGraph");
      EXPECT_EQ(tg->BlockWidth, 99);
      // A result of 0 means that the title starts with this text; whatever follows it is left
      // open.
      EXPECT_EQ(tg->Title.rfind("monthly meteo at Testville", 0), 0u) << tg->Title;
    }
  }
}

TEST(MeteoMensReport, ViewsOfTheImageBlocks) {
  TGeoSite site;
  site.SiteName = "Testville";
  site.Latitude = 36.1 * kDegToRad;
  for (int m = 1; m <= 12; ++m) site.GlobalM[m] = 300 + 30 * m;
  site.SetSiteOption(lgoGlobMDef, true);
  TMeteoMens tool;
  tool.SetSite(site);
  tool.NSelect = 3;
  // The selection also counts from 1, and NSelect tells how many slots are in use.
  tool.SelectList[1] = 1, tool.SelectList[2] = 3, tool.SelectList[3] = 21;
  const auto table = MakeMeteoMensReportTable(tool);
  // Three selected rows plus the column of row labels give 4.
  EXPECT_EQ(table->NCol, 4);
  // Heads, units, twelve months and the year: 1 + 1 + 12 + 1 = 15.
  EXPECT_EQ(table->NLig, 15);
  EXPECT_TRUE(table->TitTab1.empty());
  const auto plot = MakeMeteoMensReportPlot(tool);
  EXPECT_FALSE(plot->fPrintTitle);
  EXPECT_EQ(plot->NSelPlot, 3);
}

}  // namespace
}  // namespace tarvik
