// The project's report section and the P50/P90 distribution plot as content.
#include <gtest/gtest.h>

#include <cmath>

#include "project/project/p50_p90_plot.h"
#include "project/project/project_report.h"
#include "project/project_fakes.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

TEST(ProjectReport, AlbedoOneLineOrMonthly) {
  TProjet p(false);
  p.Albedo.fill(0.2);
  TReportBlockContent s = ProjectReportSection(p, {TPrintOption::proPrjAlbedo});
  EXPECT_EQ(s.Name, "PrjSummary");
  const TReportBlockContent* b = s.Find("PrjAlbedo");
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->Lines.size(), 1u);
  EXPECT_EQ(b->Lines[0].Value, " 0.20");  // width 5, two decimals
  p.Albedo[7] = 0.35;
  s = ProjectReportSection(p, {TPrintOption::proPrjAlbedo});
  // One row under the months, its label first, drawn as a table the width of the page.
  ASSERT_TRUE(s.Find("PrjAlbedo")->Image.has_value());
  EXPECT_EQ(s.Find("PrjAlbedo")->Image->ColumnsInParent, 99);
  const auto& table = s.Find("PrjAlbedo")->Table;
  ASSERT_EQ(table.size(), 2u);
  ASSERT_EQ(table[1].size(), 13u);
  EXPECT_EQ(table[1][0], "Albedo");
  EXPECT_EQ(table[0][7], MonthName(7, 4, true));
  EXPECT_EQ(table[1][7], " 0.35");
  // Under a parent block the blocks go into it and nothing is returned.
  TReportBlockContent parent;
  EXPECT_TRUE(ProjectReportSection(p, {TPrintOption::proPrjAlbedo}, &parent).Children.empty());
  EXPECT_NE(parent.Find("PrjAlbedo"), nullptr);
}

// The site's location with the project's albedo prints one albedo, the project's; alone, the site's own.
TEST(ProjectReport, OneAlbedoWithTheLocation) {
  TProjet p(false);
  p.Albedo.fill(0.25);
  TGeoSite site;
  site.Albedo = 0.2;
  TReportBlockContent both =
      ProjectReportSection(p, site, nullptr, {TPrintOption::proPrjLocation, TPrintOption::proPrjAlbedo});
  EXPECT_NE(both.Find("SiteLocation"), nullptr);
  EXPECT_EQ(both.Find("SiteAlbedo"), nullptr);
  ASSERT_NE(both.Find("PrjAlbedo"), nullptr);
  EXPECT_EQ(both.Find("PrjAlbedo")->Lines[0].Value, " 0.25");
  TReportBlockContent located = ProjectReportSection(p, site, nullptr, {TPrintOption::proPrjLocation});
  ASSERT_NE(located.Find("SiteAlbedo"), nullptr);
  EXPECT_EQ(located.Find("SiteAlbedo")->Lines[0].Value, "0.20");
}

struct PlotFixture {
  PlotFixture() : p(&variant) {
    variant.validResults = true;
    variant.usefulEnergy = 1'000'000;  // kWh, shown in MWh
    p.MeteoAnnualVariab = 5;
    p.PVModelVariab = p.InverterVariab = p.SoilingVariab = p.DegradVariab = p.CustomVariab = 0;
  }
  testing::FakeVariant variant;
  TP50_P90 p;
};

TEST(P50P90Plot, DensityAndCumulative) {
  PlotFixture f;
  // sigma 5 %: the axis spans P50 (1 -+ 2.8 x 0.05) = 860 .. 1140 MWh.
  TCurveSetContent plot = P50_P90Plot(f.p, false, false);
  EXPECT_NEAR(plot.AxisX.ValMin, 860, 1e-6);
  EXPECT_NEAR(plot.AxisX.ValMax, 1140, 1e-6);
  double peak = 0;
  for (const TContentPoint& pt : plot.Channels[0].Points) peak = std::max(peak, pt.Y);
  EXPECT_LE(peak, 0.3989422804014327);
  EXPECT_GT(peak, 0.398);  // 60 points: the nearest is within half a step of the P50
  ASSERT_EQ(plot.Marks.size(), 4u);
  EXPECT_NEAR(plot.Marks[0].At.Y, 0.3989422804014327, 1e-9);  // 1 / sqrt(2 pi)
  EXPECT_EQ(plot.AxisY.ValMax, 0.5);  // the frame above the curve's top
  EXPECT_EQ(plot.AxisY.MainDiv, 0.05);
  // P90 at P50 (1 - 1.2816 sigma): 935.9 MWh.
  EXPECT_NEAR(plot.Marks[1].At.X, 1000 * (1 - 1.2816 * 0.05), 0.1);
  f.p.PlotKind = 2;
  plot = P50_P90Plot(f.p, false, false);
  EXPECT_EQ(plot.AxisY.ValMax, 1.1);
  EXPECT_NEAR(plot.Marks[0].At.Y, 0.5, 1e-6);
  EXPECT_NEAR(plot.Marks[1].At.Y, 0.10, 2e-3);
  // In the report without the custom point: P50, P90 and the simulated energy.
  f.p.PxxReport = false;
  EXPECT_EQ(P50_P90Plot(f.p, true, false).Marks.size(), 3u);
}

// The simulated energy's text: under the P50's point its value and its label take a line each, on either side of
// the P50; left of the P50 (and on the cumulative curve) the text ends left of the point. On the P50's point (no
// climate correction) it stays one text of its own beside the point, under the P50's text, within the frame (the
// axis reaches 0.5 above the density's top of 0.4).
TEST(P50P90Plot, TheSimulatedEnergysTextUnderTheP50) {
  struct Case {
    double climate;  // % on the P50: -3 puts the simulated energy right of it, +3 left
    int kind, texts, posHor;
    bool joined = false;
  } const cases[] = {{-3, 1, 5, 0}, {3, 1, 5, 2}, {-3, 2, 4, 2}, {0, 1, 4, 0}, {0, 2, 4, 2}};
  for (const Case& c : cases) {
    PlotFixture f;
    f.p.MeteoKind = mkTMY;
    f.p.ClimateChange = c.climate;
    f.p.PlotKind = c.kind;
    const TCurveSetContent plot = P50_P90Plot(f.p, false, false);
    SCOPED_TRACE(::testing::Message() << c.climate << " kind " << c.kind);
    ASSERT_EQ(plot.Texts.size(), static_cast<size_t>(c.texts));
    EXPECT_EQ(plot.Texts.back().PosHor, c.posHor);
    EXPECT_EQ(plot.Texts[0].Text.find("E_Grid simul") != std::string::npos, c.joined) << plot.Texts[0].Text;
    if (c.texts == 5 && c.kind == 1) {
      EXPECT_EQ(plot.Texts[3].OffsetYmm, -2);
      EXPECT_EQ(plot.Texts[4].Text, "E_Grid simul = ");
    }
  }
}

}  // namespace
}  // namespace tarvik
