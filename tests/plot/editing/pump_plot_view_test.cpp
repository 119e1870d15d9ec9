// The pump's characteristic plot on the page: where its legend starts by the plot's kind, before the frame checks
// that it fits.
#include "plot/editing/pump_profile_plot.h"

#include <gtest/gtest.h>

#include "components/pumping/pump.h"
#include "components/pumping/pump_curve_edit.h"
#include "components/pumping/pump_fixtures.h"
#include "components/pumping/pump_plot_data.h"
#include "plot/engine/recording_canvas.h"
#include "plot/engine/plot_axis.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

struct LegendCase {
  tPumpPlotType Kind;
  bool Right, Low;  // legend in the right half, in the lower half of the frame
};

TEST(PumpPlotView, LegendStartsWhereTheFamilyLeavesRoom) {
  const TPlotSettings saved = PlotSettings();
  PlotSettings().ScreenPixDim = 0.2646;
  PlotSettings().RefPixelSize = 0.2646;
  // Head against flow: lower left; flow against power: upper left; current and efficiency families: lower right.
  for (const LegendCase& c : {LegendCase{ppPlotH_F_P, false, true}, LegendCase{ppPlotF_P_H, false, false},
                              LegendCase{ppPlotE_F_H, true, true}, LegendCase{ppPlotI_V_H, true, true}}) {
    TPump p;
    test::MakeCentrifugal(p);
    TPumpPlot plot(p, c.Kind);
    plot.SetParametres();
    plot.SetUnits_Titres();
    ASSERT_TRUE(plot.SetCurves()) << int(c.Kind);
    TRecordingCanvas canvas(800, 600);
    TPumpPlotView view(plot);
    view.SetCanvas(&canvas, tPlotMode::pmBitMap);
    view.Paint();
    const TContentChannel* ch = view.Content.Channel(1);
    ASSERT_NE(ch, nullptr) << int(c.Kind);
    const TRecordedPrimitive* t = canvas.FindText(ch->Title);
    ASSERT_NE(t, nullptr) << ch->Title;
    const int midX = view.XPix(view.MargeX + view.CadreX / 2, true);
    const int midY = view.YPix(view.MargeY + view.CadreY / 2, true);
    EXPECT_EQ(t->Points[0].X > midX, c.Right) << int(c.Kind) << " " << ch->Title;
    EXPECT_EQ(t->Points[0].Y > midY, c.Low) << int(c.Kind) << " " << ch->Title;
  }
  PlotSettings() = saved;
}

// A press picks the edited curve's point within 1.5 mm of it, and none farther.
TEST(PumpProfilePlot, PicksAPointWithinOneAndAHalfMillimetres) {
  const TPlotSettings saved = PlotSettings();
  PlotSettings().ScreenPixDim = 0.2646;
  PlotSettings().RefPixelSize = 0.2646;
  TPump p;
  test::MakeCentrifugal(p);
  TPumpCurveSession session(p);
  session.Open(ppH_F_UParam, ppP_F_UParam);
  ASSERT_NE(session.EditProfile, nullptr);
  TRecordingCanvas canvas(800, 600);
  TPumpProfilePlot plot(session);
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  const TProfilePoint& q = session.EditProfile->Pts[2];
  const int px = plot.AxeX->ValPixS(q.X * session.Axes.MultX, false);
  const int py = plot.AxeY->ValPixS(q.Y * session.Axes.MultY, false);
  ASSERT_EQ(plot.PointNear(px, py), 3);
  EXPECT_EQ(plot.PointNear(px, py + 5), 3);  // 1.3 mm below
  EXPECT_EQ(plot.PointNear(px, py + 7), 0);  // 1.85 mm below
  PlotSettings() = saved;
}

// The other curves of the family in grey, line and points; the edited curve's points in the plot's point colour,
// style 1 on screen and style 21 in black in print; the drag read-out under the short names.
TEST(PumpProfilePlot, OtherCurvesGreyAndTheDragReadOut) {
  TPump p;
  test::MakeFlowPower(p);
  TPumpCurveSession session(p);
  session.Open(ppF_P_HParam, ppNone);
  ASSERT_NE(session.EditProfile, nullptr);
  for (const tPlotMode mode : {tPlotMode::pmBitMap, tPlotMode::pmPrint}) {
    TRecordingCanvas canvas(800, 600);
    TPumpProfilePlot plot(session);
    plot.SetCanvas(&canvas, mode);
    plot.Paint();
    const uint32_t pointColour = mode == tPlotMode::pmPrint ? 0x000000u : 0x808080u;
    int otherPoints = 0, greyLines = 0;
    const TContentChannel* edited = nullptr;
    for (const TContentChannel& c : plot.Content.Channels) {
      if (c.Number == 1) edited = &c;
      else if (c.Kind == TContentCurveKind::ckPoints) otherPoints += c.Color == pointColour && !c.Points.empty();
      else greyLines += c.Color == 0x808080u;
    }
    EXPECT_EQ(otherPoints, 1);
    EXPECT_EQ(greyLines, 1);
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->PointStyle, mode == tPlotMode::pmPrint ? 21 : 1);
    EXPECT_EQ(edited->Color, mode == tPlotMode::pmPrint ? 0x000000u : plot.ColorPoint);
    plot.OnButtonDown(2);
    const TProfilePoint& q = session.EditProfile->Pts[1];
    const std::array<std::string, 2> lines = plot.MouseLabelLines();
    EXPECT_EQ(lines[0], session.Axes.TitYL + "=" + ReStrSignif(q.Y * session.Axes.MultY, 0, 3, 3));
    EXPECT_EQ(lines[1], session.Axes.TitXL + "=" + ReStrSignif(q.X * session.Axes.MultX, 0, 3, 3));
    plot.OnButtonUp();
  }
}

}  // namespace
}  // namespace tarvik
