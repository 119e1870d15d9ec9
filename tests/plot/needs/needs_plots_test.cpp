// The user needs' plot objects: the appliances table's columns, frames and cells, the report's load curve scaled
// to the needs' yearly peak, its probability histogram's class width in the unit drawn, the profile of the
// definition in a window and as an image.
#include "plot/needs/needs_plots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "project/needs/household.h"
#include "plot/engine/recording_canvas.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

// Four 10 W lamps from 19 h and a 2 W stand-by all day: one period.
void LampsAndStandBy(THouseAppliances& a) {
  a.NApp[1] = 4, a.AppPower[1] = 10;
  a.SetHourDefault(1);
  a.NApp[9] = 2, a.AppPower[9] = 2;
}

TEST(NeedsPlots, AppliancesTableColumnsFramesAndCells) {
  THouseHoldUses h;
  LampsAndStandBy(*h.HouseAppls[1]);
  THouseUsesTab t("Year", 1, 0, h, tmImage);
  EXPECT_EQ(t.NCol, 5);
  EXPECT_EQ(t.NLig, 5);  // 4 and the lamps (the stand-by is not counted)
  // The name column five times the number column, the power 1.1 times the use, the energy 0.85 times it.
  EXPECT_NEAR(double(t.Col(1).Dimension) / t.Col(2).Dimension, 5.0, 0.1);
  EXPECT_NEAR(double(t.Col(3).Dimension) / t.Col(4).Dimension, 1.1, 0.03);
  EXPECT_NEAR(double(t.Col(5).Dimension) / t.Col(4).Dimension, 0.85, 0.03);
  EXPECT_GT(t.Lig(1).Dimension, t.Lig(2).Dimension) << "the header row is higher";
  for (int k : {3, 4, 5}) EXPECT_EQ(t.Lig(k).Cadre, 1) << k;
  const std::string text = t.CopyToString(';');
  EXPECT_NE(text.find(T("TotalDailyEnergy")), std::string::npos) << text;
  EXPECT_NE(text.find("10/" + T("Lamp")), std::string::npos) << text;
  // Two months side by side; a first period without profile draws nothing.
  h.ChangeModul(umMonthly);
  LampsAndStandBy(*h.HouseAppls[1]);
  THouseUsesTab two("Jan", 1, 2, h, tmImage);
  EXPECT_EQ(two.NCol, 9);
  h.HouseAppls[3].reset();
  THouseUsesTab none("Mar", 3, 0, h, tmImage);
  EXPECT_EQ(none.CopyToString(';').find(T("TotalDailyEnergy")), std::string::npos);
}

// A monthly modulated daily profile: 10 W at 20 h for a 0.036 MJ day, January twice as large as that day over
// its 31 days. One day of June is drawn against the year's peak (January's), with 20 % above it.
TEST(NeedsPlots, ReportLoadCurveScaledToTheYearsPeak) {
  TUserNeeds n;
  n.LoadType = ltDailyProfile;
  n.UsesModul = umMonthly;
  std::vector<double>& s = n.ValHoraire.GetSeries(1);
  s.assign(25, 0.0);
  s[20] = s[24] = 0.036;
  n.ValMens.assign(13, 0.0);
  for (int m = 0; m < 12; ++m) n.ValMens[size_t(m)] = 0.036 * 30;
  n.ValMens[0] = 2 * 0.036 * 31;
  n.SetCalcul();
  TUserNeedsPlot p(n);
  EXPECT_EQ(p.VarDisp, vaHour);
  EXPECT_EQ(p.NJoursPl, 7) << "a monthly modulation shows a week";
  EXPECT_EQ(p.UnitAff, uiW);
  p.NoJourDeb = 152;
  p.NJoursPl = 1;
  p.Paint();
  ASSERT_EQ(p.Content.Channels.size(), 1u);
  double shown = 0;
  for (const TContentPoint& pt : p.Content.Channels[0].Points) shown = std::max(shown, pt.Y);
  const double peak = p.UserNeeds().MaxValHor / 0.0036 * 2;  // the hourly maximum times January's factor
  EXPECT_GT(peak, shown * 1.5) << "June is lower than January";
  EXPECT_NEAR(p.Content.AxisY.ValMax, 1.2 * peak, 1e-6 * peak);
}

// The class width is kept in the unit drawn: 50 W for classes of 0.05 kW (the largest power 0.6 kW), 0.5 kW for
// classes of 0.5 kW.
TEST(NeedsPlots, ProbabilityClassWidthInTheUnitDrawn) {
  for (auto [width, kept] : {std::pair{0.05, 50.0}, std::pair{0.5, 0.5}}) {
    TUserNeeds n;
    n.LoadType = ltProbability;
    std::vector<double>& s = n.ValHoraire.GetSeries(1);
    s.assign(15, 0.0);
    s[0] = 60, s[1] = 40;
    s[14] = width;
    TUserNeedsPlot p(n);
    p.ModeProb = 2;
    p.Paint();
    EXPECT_NEAR(p.UserNeeds().PasPuissance, kept, 1e-9) << width;
    ASSERT_EQ(p.Content.Channels.size(), 1u);
    EXPECT_NEAR(p.Content.Channels[0].Points[1].X, 1.5 * kept, 1e-9);
    EXPECT_NEAR(n.PasPuissance, 0.1, 1e-12) << "the needs shown keep theirs";
  }
}

// A seasonal daily profile: four curves in a window, the series shown alone as an image, in the image's layout.
TEST(NeedsPlots, ProfileInAWindowAndAsAnImage) {
  TUserNeeds n;
  n.LoadType = ltDailyProfile;
  n.UsesModul = umSeasonal;
  n.UnitIdCh = uiW;
  for (int k = 1; k <= 4; ++k) {
    std::vector<double>& s = n.ValHoraire.GetSeries(k);
    s.assign(25, 0.0);
    s[12] = s[24] = 0.0036 * k;
  }
  n.NoValAff = 3;
  TCurveSetPlot window(TCurveSetContent{}, tPlotMode::pmBitMap);
  PlotProfil(n, window, ltDailyProfile);
  EXPECT_EQ(window.Content.Channels.size(), 4u);
  EXPECT_FALSE(window.PageLayout.has_value());
  TCurveSetPlot image(TCurveSetContent{}, tPlotMode::pmImage);
  PlotProfil(n, image, ltDailyProfile);
  ASSERT_EQ(image.Content.Channels.size(), 1u);
  EXPECT_NEAR(image.Content.Channels[0].Points[12].Y, 3, 1e-9) << "series 3: 3 W at noon";
  ASSERT_TRUE(image.PageLayout.has_value());
  EXPECT_EQ(image.PageLayout->RightInset, 15);
  // The monthly energies of the same definition.
  PlotProfil(n, window, ltMonthly);
  EXPECT_EQ(window.Content.Channels.size(), 1u);
  EXPECT_EQ(window.Content.Channels[0].Points.size(), 12u);
}

// The water needs' twelve volumes on a standard plot as an image: the image's page, the needs' title, the plot's
// error bit 3 cleared, the caller's marks added to the content before the plot paints it.
TEST(NeedsPlots, WaterNeedsProfileOnAStandardPlot) {
  TUserNeeds n;
  n.LoadType = ltWaterNeeds;
  n.WaterUse = std::make_unique<TWaterUse>();
  n.WaterUse->FlowModul = umMonthly;
  for (size_t m = 0; m < 12; ++m) n.WaterUse->FlowMois[m] = 10.0 + static_cast<double>(m);
  TContentStandardPlot plot(TCurveSetContent{}, tPlotMode::pmImage);
  TRecordingCanvas canvas{400, 300};
  plot.SetCanvas(&canvas, tPlotMode::pmImage);
  ThreadGlobalVars().PlotErrMessage = 0xFFFF;
  int finished = 0;
  PlotProfil(n, plot, ltWaterNeeds, [&finished](TCurveSetContent& bContent) {
    ++finished;
    TContentChannel points = bContent.Channels.at(0);
    points.Number = 2;
    points.Kind = TContentCurveKind::ckPoints;
    bContent.Channels.push_back(std::move(points));
  });
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(ThreadGlobalVars().PlotErrMessage & (1u << 3), 0u);
  EXPECT_EQ(ThreadGlobalVars().PlotErrMessage | (1u << 3), 0xFFFFu);
  EXPECT_EQ(plot.Tit1, n.FullTitleStr());
  EXPECT_EQ(plot.NPlotVal[1], 12);
  EXPECT_EQ(plot.NPlotVal[2], 12);
  ASSERT_TRUE(plot.PageLayout.has_value());
  EXPECT_DOUBLE_EQ(plot.MargeX, 10);
  // The frame from the page less 15 mm, narrowed at most by what the last month's label needs on so small a page.
  EXPECT_LE(plot.CadreX, plot.PageX - 15 + 1e-9);
  EXPECT_GT(plot.CadreX, plot.PageX - 15 - 3);
  // A window's plot keeps the engine's page.
  TContentStandardPlot window(TCurveSetContent{}, tPlotMode::pmBitMap);
  PlotProfil(n, window, ltWaterNeeds);
  EXPECT_FALSE(window.PageLayout.has_value());
}

// The water needs' and heads' months on the standard plot, as an image and in a window: the X axis is one of months
// (the twelve bars over January to December), labelled with the months' names rather than numbers.
TEST(NeedsPlots, WaterMonthsOnAStandardPlotReadOnAMonthAxis) {
  TUserNeeds n;
  n.WaterUse = std::make_unique<TWaterUse>();
  n.WaterUse->FlowModul = umMonthly;
  n.WaterUse->HeadModul = umMonthly;
  for (size_t m = 0; m < 12; ++m) n.WaterUse->FlowMois[m] = 10.0 + static_cast<double>(m);
  for (size_t m = 0; m < 12; ++m) n.WaterUse->HeadMois[m] = 20.0 + static_cast<double>(m);
  for (const tPlotMode mode : {tPlotMode::pmImage, tPlotMode::pmBitMap})
    for (const tLoadType kind : {ltWaterNeeds, ltWaterHead}) {
      n.LoadType = kind;
      TContentStandardPlot plot(TCurveSetContent{}, mode);
      TRecordingCanvas canvas{600, 400};
      plot.SetCanvas(&canvas, mode);
      PlotProfil(n, plot, kind);
      ASSERT_NE(plot.AxeX, nullptr);
      EXPECT_EQ(plot.AxeX->AxeType(), tAxeType::atMonths) << int(kind);
      EXPECT_DOUBLE_EQ(plot.AxeX->ValLow, 0);
      EXPECT_DOUBLE_EQ(plot.AxeX->ValUp, 12);
      const std::vector<std::string> texts = canvas.Texts();
      const auto drawn = [&texts](const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
      };
      EXPECT_TRUE(drawn(MonthName(1, 3, true))) << int(kind);
      EXPECT_TRUE(drawn(MonthName(12, 3, true))) << int(kind);
    }
  // The same plot given plain values afterwards reads them on a plain axis again.
  TContentStandardPlot plot(TCurveSetContent{}, tPlotMode::pmBitMap);
  TRecordingCanvas canvas{600, 400};
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  n.LoadType = ltWaterNeeds;
  PlotProfil(n, plot, ltWaterNeeds);
  TCurveSetContent plain;
  plain.AxisX = {std::string(), 0, 24, 2, 1, true};
  plot.SetContent(plain);
  plot.Paint();
  EXPECT_EQ(plot.AxeX->AxeType(), tAxeType::atHoriz);
  EXPECT_DOUBLE_EQ(plot.AxeX->ValUp, 24);
}

}  // namespace
}  // namespace tarvik
