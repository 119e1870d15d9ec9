// The pump's characteristic plot on the page: where its legend starts by the plot's kind, before the frame checks
// that it fits.
#include "plot/editing/pump_profile_plot.h"

#include <gtest/gtest.h>

#include "components/pumping/pump.h"
#include "components/pumping/pump_fixtures.h"
#include "components/pumping/pump_plot_data.h"
#include "plot/engine/recording_canvas.h"
#include "plot/engine/plot_axis.h"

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

}  // namespace
}  // namespace tarvik
