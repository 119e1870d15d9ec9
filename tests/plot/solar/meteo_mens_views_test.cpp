// The monthly transposition views: the plot's five channels of the chosen rows with the site's months as bars,
// the table's eight columns, the factor rows' decimals and empty unit, and the rows that share a value.
#include "plot/solar/meteo_mens_views.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/shipped_texts.h"
#include "common/table_text.h"
#include "plot/engine/recording_canvas.h"
#include "site/sun_position.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

constexpr double kMmvGlob[13] = {0, 300, 370, 520, 620, 690, 700, 690, 620, 510, 420, 310, 260};

void MmvTool(TMeteoMens& tool, TGeoSite& site) {
  site.SiteName = "Testville";
  site.Latitude = 36.1 * kDegToRad;
  site.Longitude = 0;
  site.TimeZone = 0;
  site.HLeg = false;
  for (int m = 1; m <= 12; ++m) site.GlobalM[m] = kMmvGlob[m];
  site.SetSiteOption(lgoGlobMDef, true);
  tool.SetSite(site);
  tool.OrientParams().InstTilt = 30 * kDegToRad;
  tool.OrientParams().InstAzim = 0;
}

std::vector<std::vector<std::string>> MmvRows(const std::string& aText) { return test::TableTextRows(aText); }

TEST(MeteoMensViews, PlotChannelsAndLegends) {
  TGeoSite site;
  TMeteoMens tool;
  MmvTool(tool, site);
  tool.UnitAff = uikWh_m2;
  tool.NSelect = 7;
  const int rows[8] = {0, 1, 3, 21, 4, 5, 6, 7};
  for (int k = 1; k <= 7; ++k) tool.SelectList[static_cast<size_t>(k)] = rows[k];
  TMeteoMensPlot p(tool);
  TRecordingCanvas canvas(800, 500);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  EXPECT_EQ(p.NSelPlot, 5);
  EXPECT_EQ(p.NPlotVal[5], 12);
  // The horizontal global of January in kWh/m2 (the site's month), the year of the plane above it.
  EXPECT_NEAR(p.YPl[1][0], kMmvGlob[1] / 3.6, 1e-3);
  EXPECT_EQ(p.TitC[1].substr(0, 26), "Global on horizontal plane");
  EXPECT_NE(p.TitC[1].find(" 1669 "), std::string::npos);  // 6010 MJ/m2 / 3.6, no decimals
  // The factor row: three decimals and the ratio unit.
  const size_t at = p.TitC[3].rfind("  ");
  ASSERT_NE(at, std::string::npos);
  const std::string value = p.TitC[3].substr(at + 2, p.TitC[3].find(' ', at + 2) - at - 2);
  EXPECT_EQ(value.size() - value.find('.') - 1, 3u);
  EXPECT_NE(p.TitC[3].find(TUnits::UName(uiRatio)), std::string::npos);
  // "Shed" and "SunS" draw the same bars.
  for (int m = 0; m < 12; ++m) EXPECT_EQ(p.YPl[4][static_cast<size_t>(m)], p.YPl[5][static_cast<size_t>(m)]);
  // Bars: one polygon per month and channel.
  EXPECT_GE(canvas.OfKind(TRecordedKind::rkPolygon).size(), 60u);
}

TEST(MeteoMensViews, TableColumns) {
  TGeoSite site;
  TMeteoMens tool;
  MmvTool(tool, site);
  tool.UnitAff = uikWh_m2;
  tool.NSelect = 10;
  for (int k = 1; k <= 10; ++k) tool.SelectList[static_cast<size_t>(k)] = k == 2 ? 21 : k;
  TMeteoMensTab tab(tmBitMap, 800, 600, tool, false);
  EXPECT_EQ(tool.NSelect, 8);
  EXPECT_EQ(tab.NCol, 9);
  // The legend lines under the table lie within the table's page: room for the 8 lines and one more.
  EXPECT_EQ(tab.HClient - (tab.YT + tab.HT), 9 * tab.Interligne);
  EXPECT_LE(tab.YP[4 + 8] + tab.Interligne / 2, tab.HClient);
  const auto rows = MmvRows(tab.CopyToString(';'));
  ASSERT_GE(rows.size(), 15u);
  const size_t h = rows.size() - 15;  // the heads, the units, 12 months and the year
  EXPECT_EQ(rows[h][1], "Horiz. Glob");
  EXPECT_EQ(rows[h][2], "Tilt GF");
  EXPECT_EQ(rows[h + 1][1], TUnits::UName(uikWh_m2));
  EXPECT_TRUE(rows[h + 1][2].empty());
  // January in kWh/m2 with one decimal, the factor with three, the year last.
  EXPECT_NEAR(std::stod(rows[h + 2][1]), kMmvGlob[1] / 3.6, 0.05);
  EXPECT_EQ(rows[h + 2][1].substr(rows[h + 2][1].find('.') + 1).size(), 1u);
  EXPECT_EQ(rows[h + 2][2].substr(rows[h + 2][2].find('.') + 1).size(), 3u);
  EXPECT_NEAR(std::stod(rows[h + 14][1]), 6010 / 3.6, 0.05);
  // "Shed" and "SunS" (rows 4 and 5) alike.
  for (size_t r = h + 2; r < rows.size(); ++r) EXPECT_EQ(rows[r][4], rows[r][5]) << r;
}

// In its window the plot names the window after the tool and the site, and paints under the hourglass; the
// table's file name keeps whole characters of the site's name.
TEST(MeteoMensViews, WindowCaptionBusyCursorAndFileName) {
  const test::TShippedTexts texts;
  TGeoSite site;
  TMeteoMens tool;
  MmvTool(tool, site);
  tool.UnitAff = uikWh_m2;
  tool.NSelect = 1;
  tool.SelectList[1] = 1;
  TMeteoMensPlot shown(tool, tPlotMode::pmForm);
  EXPECT_EQ(shown.FormCaption.rfind(T("MeteoMonthlyComputations") + " ", 0), 0u) << shown.FormCaption;
  EXPECT_NE(shown.FormCaption.find(tool.Site().TitreLieu()), std::string::npos) << shown.FormCaption;
  EXPECT_TRUE(TMeteoMensPlot(tool).FormCaption.empty());
  class TCursorBridge : public THeadlessUiBridge {
   public:
    void SetBusyCursor(bool aBusy) override { Calls.push_back(aBusy); }
    std::vector<bool> Calls;
  } bridge;
  SetUiBridge(&bridge);
  MarkMainThread();
  TRecordingCanvas canvas(800, 500);
  shown.SetCanvas(&canvas, tPlotMode::pmBitMap);
  shown.Paint();
  SetUiBridge(nullptr);
  EXPECT_EQ(bridge.Calls, (std::vector<bool>{true, false}));
  // Twelve characters of the name, the twelfth a two-byte letter cut by a byte count.
  site.SiteName = "X";
  for (int i = 0; i < 13; ++i) site.SiteName += "\xC3\x89";  // E acute
  tool.SetSite(site);
  TMeteoMensTab tab(tmBitMap, 800, 600, tool, false);
  std::string expected = "X";
  for (int i = 0; i < 11; ++i) expected += "\xC3\x89";
  EXPECT_EQ(tab.NomFTab, expected + "_0.CSV");
}

}  // namespace
}  // namespace tarvik
