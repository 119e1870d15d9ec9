// Editing an inverter's efficiency curve with the mouse on the canvas: a point grabbed at its pixel and dragged
// down takes the efficiency under the mouse.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/objects/obj_pv.h"
#include "components/component_registry.h"
#include "components/converters/efficiency_curve_edit.h"
#include "components/converters/optimizer.h"
#include "plot/content/curve_set_plot.h"
#include "plot/engine/recording_canvas.h"
#include "util/core/global_vars.h"

namespace tarvik::test {
namespace {

TEST(EfficiencyCurveView, DragPointDown) {
  TObjPV owner{pvGInverter, nullptr};
  TConverter conv{&owner};
  conv.PNomConv = 1;
  conv.PThresh = 20;
  conv.UnitAff = uiW;
  conv.ModeAff = caEfficf_PIn;
  TProfile& p = *conv.ProfilPIO;
  p.RAZTableC(0);
  p.AddPoint(20, 0);
  // Outputs 50 .. 1000 W at efficiencies 90 .. 96.5 %.
  const double nodes[][2] = {{50, 0.90}, {100, 0.93}, {200, 0.95}, {300, 0.96}, {500, 0.97}, {750, 0.968}, {1000, 0.965}};
  for (const auto& n : nodes) p.AddPoint(n[0] / n[1], n[0]);
  ASSERT_TRUE(p.Compile(141));

  TConvertPlotNew edit(&conv, false);
  TEfficiencyCurveView view(edit);
  TRecordingCanvas canvas(800, 500);
  view.SetCanvas(&canvas, tPlotMode::pmImage);
  view.Paint();
  ASSERT_FALSE(view.Content.Channels.empty());
  // Point 6 (500 W out at 97 %): its pixel, then 7 efficiency points lower.
  const double xIn = 500 / 0.97;
  const int px = view.AxeX->ValPixS(xIn, false), py = view.AxeY->ValPixS(97, false);
  view.OnButtonDown(false, px, py);
  EXPECT_EQ(edit.NoPointDrag, 6);
  const int pyLow = view.AxeY->ValPixS(90, false);
  EXPECT_TRUE(view.OnMouseMove(px, pyLow));
  view.OnButtonUp();
  const double effic = p.P(6).Y / p.P(6).X * 100;
  EXPECT_NEAR(effic, 90, 0.5);  // within a pixel of the mouse
  EXPECT_FALSE(canvas.Items.empty());
}

// The view draws the profile's points small, and starts without a plot error left by an earlier plot.
TEST(EfficiencyCurveView, SmallPointsAndNoFormerPlotError) {
  TObjPV owner{pvGInverter, nullptr};
  TConverter conv{&owner};
  TConvertPlotNew edit(&conv, false);
  ThreadGlobalVars().PlotErrMessage = 3;
  TEfficiencyCurveView view(edit);
  EXPECT_DOUBLE_EQ(view.RayonPt, 0.7);
  EXPECT_EQ(ThreadGlobalVars().PlotErrMessage, 0);
}

// The titles of the three curves stand where the curves leave room, by the converter's owner: a grid inverter's
// voltages from 0.6 of the page's height (output against input) or from the frame's foot (efficiency) upwards, at
// 0.2 of the page's width; a DC converter's boost ratios at 0.45 of the width, downwards.
TEST(EfficiencyCurveView, ThreeCurveTitlesStandByTheOwner) {
  RegisterComponentClasses();  // an optimizer's kind answered for its converter
  const struct {
    bool Inverter;
    tConvertAffMode Mode;
    double XPage, YPage;  // YPage < 0: from the frame's foot (not checked in height)
    double StepMm;        // from one title to the next, downwards
  } cases[] = {{true, caPOutf_PIn, 0.2, 0.6, -4.5},
               {true, caEfficf_PIn, 0.2, -1, -4.5},
               {true, caEfficf_POut, 0.2, -1, -4.5},
               {false, caEfficf_PIn, 0.45, -1, 4.5}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.Inverter << " " << static_cast<int>(k.Mode));
    TObjPV inverter{pvGInverter, nullptr};
    TOptimizer optimizer;
    optimizer.OptimizType = opAmpt;
    TObjPV& owner = k.Inverter ? inverter : static_cast<TObjPV&>(optimizer);
    TConverter conv{&owner};
    conv.PNomConv = 1;
    conv.PThresh = 20;
    conv.UnitAff = uiW;
    conv.ModeAff = k.Mode;
    conv.VNomEff = k.Inverter ? std::array<double, 4>{0, 200, 400, 600} : std::array<double, 4>{0, 1.0, 1.2, 1.4};
    conv.NoVEff = 1;  // the profile edited
    owner.Calcul |= 1u << (k.Inverter ? kConvBit3Voltages : kConvBit3BuckRatios);
    for (int v = 0; v <= 3; ++v) {
      TProfile& p = v == 0 ? *conv.ProfilPIO : *conv.NewVoltageProfile(v);
      p.RAZTableC(0);
      p.AddPoint(20, 0);
      for (double out : {100.0, 300.0, 600.0, 1000.0}) p.AddPoint(out / (0.95 + 0.005 * v), out);
      ASSERT_TRUE(p.Compile(141));
    }
    TConvertPlotNew edit(&conv, false);
    TEfficiencyCurveView view(edit);
    TRecordingCanvas canvas(800, 500);
    view.SetCanvas(&canvas, tPlotMode::pmImage);
    view.Paint();
    std::vector<const TRecordedPrimitive*> titles;
    for (int ch = 3; ch <= 5; ++ch) {
      const TContentChannel* c = view.Content.Channel(ch);
      ASSERT_NE(c, nullptr);
      ASSERT_FALSE(c->Title.empty());
      const TRecordedPrimitive* t = canvas.FindText(c->Title);
      ASSERT_NE(t, nullptr) << c->Title;
      titles.push_back(t);
    }
    const int x0 = view.XPix(k.XPage * view.PageX + view.TitCL + view.TitCDX);
    const double stepPix = k.StepMm / view.DimPixY;
    for (size_t i = 0; i < titles.size(); ++i) {
      EXPECT_NEAR(titles[i]->Points[0].X, x0, 2);
      if (i > 0) {
        EXPECT_NEAR(titles[i]->Points[0].Y - titles[i - 1]->Points[0].Y, stepPix, 2);
      }
    }
    if (k.YPage >= 0) {
      // The title's line is centred there: its top within half its height.
      EXPECT_NEAR(titles[0]->Points[0].Y, view.YPix(k.YPage * view.PageY), 1.5 / view.DimPixY);
    }
  }
}

// The inverter's derating plot in the inverter dialog's geometry (margins 12 and 10 mm, the frame the page less 18
// and 15 mm, axis titles at 12 and 13 pt, the Y one 2 mm from the page's edge), drawn from the converter as it is
// at each paint.
TEST(ConvertTempPlot, PageLayoutAndTheConvertersDerating) {
  TObjPV owner{pvGInverter, nullptr};
  TConverter conv{&owner};
  conv.PNomConv = 10;
  conv.PMaxOUT = 11;
  TConvertTempPlot plot(conv);
  TRecordingCanvas canvas(800, 500);
  plot.SetCanvas(&canvas, tPlotMode::pmImage);
  plot.AutoFrameRoom = false;
  plot.Paint();
  EXPECT_DOUBLE_EQ(plot.MargeX, 12);
  EXPECT_DOUBLE_EQ(plot.MargeY, 10);
  EXPECT_DOUBLE_EQ(plot.CadreX, plot.PageX - 18);
  EXPECT_DOUBLE_EQ(plot.CadreY, plot.PageY - 15);
  EXPECT_EQ(plot.AxeX->TitleStyle.Size, 12);
  EXPECT_EQ(plot.AxeY->TitleStyle.Size, 13);
  EXPECT_DOUBLE_EQ(plot.AxeY->TitleStyle.X, 2);
  ASSERT_EQ(plot.Content.Channels.size(), 1u);
  owner.Calcul |= 1u << kConvBitTempLimitation;
  conv.TPNom = 40, conv.TPLim1 = 50, conv.PLim1 = 8, conv.TPLimAbs = 60, conv.PLimAbs = 5;
  plot.Paint();
  EXPECT_GT(plot.Content.Channels.size(), 1u);
}

}  // namespace
}  // namespace tarvik::test
