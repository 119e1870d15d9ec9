// The output plot of the DC optimizer dialog on its channels, for the buck-only (Tigo) and SolarEdge families, on
// the demo 330 W module (60 cells, 3 bypass diodes, Voc 40.9 V).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "components/converters/converter.h"
#include "components/converters/optimizer.h"
#include "components/iv_shading/iv_shading_fixture.h"
#include "plot/engine/plot_axis.h"
#include "plot/engine/recording_canvas.h"
#include "plot/optimizer/optimizer_output_plot.h"
#include "plot/optimizer/optimizer_plots.h"
#include "plot/optimizer/optimizer_plot_fixture.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

class OptimizerOutputPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(iv_testing::ReadDemoModule(Module));
    Opt.SetPVModule(&Module, true);
    opt_plot_testing::SetTestConverter(Opt, opNone);
  }
  TOptimizerOutputPlot& Make(tOptimizerType aKind) {
    Opt.OptimizType = aKind;
    Plot = std::make_unique<TOptimizerOutputPlot>(Opt, Module);
    Plot->POper = {0, 300, 280, 260, 240};
    Plot->PlotModule = true;
    return *Plot;
  }
  std::vector<const TContentChannel*> Channels(int aNumber) const {
    std::vector<const TContentChannel*> r;
    for (const TContentChannel& c : Plot->Content.Channels)
      if (c.Number == aNumber) r.push_back(&c);
    return r;
  }
  static double MaxPower(const TContentChannel& c) {
    double p = 0;
    for (const TContentPoint& q : c.Points) p = std::max(p, q.X * q.Y);
    return p;
  }
  static double OptPlotMaxYOf(const TContentChannel& c) {
    double y = 0;
    for (const TContentPoint& q : c.Points) y = std::max(y, q.Y);
    return y;
  }
  static double MaxX(const TContentChannel& c) {
    double x = 0;
    for (const TContentPoint& q : c.Points) x = std::max(x, q.X);
    return x;
  }
  TPVModule Module;
  TOptimizer Opt;
  std::unique_ptr<TOptimizerOutputPlot> Plot;
};

TEST_F(OptimizerOutputPlotTest, BuckOnlyOptimizerFollowsItsModule) {
  TOptimizerOutputPlot& p = Make(opTigo);
  p.Paint();
  // One module at the input: no best-module curves, one module curve, one output for that module's MPP power.
  EXPECT_TRUE(Channels(5).empty());
  ASSERT_EQ(Channels(4).size(), 1u);
  ASSERT_EQ(Channels(3).size(), 1u);
  const TContentChannel& module = *Channels(4)[0];
  const TContentChannel& out = *Channels(3)[0];
  EXPECT_EQ(out.Title, T("OptimizerOutputCurve"));
  // The module works at 300 W; the optimizer passes on at most that, and never above the module's voltage.
  EXPECT_NEAR(MaxPower(module), 300, 3);
  EXPECT_LE(MaxPower(out), 300 * 1.001);
  EXPECT_GT(MaxPower(out), 300 * 0.9);
  // The optimizer finds its module's irradiance again from the power, within the search's 2e-4 of the power: its
  // input's open-circuit voltage may stand a millivolt off the module curve's.
  EXPECT_LE(MaxX(out), MaxX(module) + 1e-3);
  // The X axis: one module's Voc with 5 %; the first paint set up the Y axis (15 A + 5 %).
  EXPECT_NEAR(p.Content.AxisX.ValMax, Module.Voc * 1.05, 1e-9);
  EXPECT_NEAR(p.Content.AxisY.ValMax, 15.75, 1e-9);
}

TEST_F(OptimizerOutputPlotTest, BuckOnlyChainIsAlwaysFourOptimizers) {
  TOptimizerOutputPlot& p = Make(opHuawei);
  p.PlotNModule = 2;
  p.Paint();
  const auto outs = Channels(3);
  ASSERT_EQ(outs.size(), 4u);
  for (int k = 1; k <= 4; ++k)
    EXPECT_NE(outs[static_cast<size_t>(k - 1)]->Title.find("#" + std::to_string(k)), std::string::npos);
  EXPECT_EQ(outs[3]->Line, TContentLine::clDouble);
  // Four optimizers at 300, 280, 260 and 240 W in series: at most their sum.
  EXPECT_LE(MaxPower(*outs[3]), 1080 * 1.001);
  EXPECT_GT(MaxPower(*outs[3]), 1080 * 0.9);
  // Two optimizers' X range although four are drawn.
  EXPECT_NEAR(p.Content.AxisX.ValMax, 2 * Module.Voc * 1.05, 1e-9);
}

TEST_F(OptimizerOutputPlotTest, PartialShadingsBuildTheInputSubModuleBySubModule) {
  TOptimizerOutputPlot& p = Make(opTigo);
  p.MismatchKind = 2;
  p.Paint();
  // Three sub-modules, none shaded: the chain drawn three times, the last with "0" shaded sub-modules.
  const auto chain = Channels(4);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[2]->Title, "0 " + T("SubmodWithShadedCells"));
  EXPECT_TRUE(chain[0]->Title.empty());
  // Each sub-module adds about a third of the module's open-circuit voltage.
  EXPECT_NEAR(MaxX(*chain[0]) * 3, MaxX(*chain[2]), 0.05 * MaxX(*chain[2]));
  // Shading two sub-modules lowers the input's power.
  const double unshaded = MaxPower(*chain[2]);
  p.ShadedMat[1][1] = p.ShadedMat[1][2] = true;
  p.Paint();
  EXPECT_EQ(Channels(4)[2]->Title, "2 " + T("SubmodWithShadedCells"));
  EXPECT_LT(MaxPower(*Channels(4)[2]), 0.8 * unshaded);
}

TEST_F(OptimizerOutputPlotTest, ChainViewNeverShadesTheFirstModuleWhole) {
  TOptimizerOutputPlot& p = Make(opTigo);
  p.PlotNModule = 4;
  p.ShadedMat[1][1] = p.ShadedMat[1][2] = p.ShadedMat[1][3] = true;  // all three sub-modules of module 1
  p.ShadedMat[3][1] = true;
  EXPECT_EQ(p.NSubModShaded(1), 2);
  EXPECT_FALSE(p.ShadedMat[1][3]);
  EXPECT_EQ(p.NSubModShaded(1), 2);  // stays cleared
  EXPECT_EQ(p.NSubModShaded(2), 0);
  EXPECT_EQ(p.NSubModShaded(3), 1);
  // One optimizer: rows 1 and 2 count when two modules are at its input.
  p.PlotNModule = 1;
  p.ShadedMat[2][1] = true;
  EXPECT_EQ(p.NSubModShaded(1), 2);
  Opt.NModINSerie = 2;
  EXPECT_EQ(p.NSubModShaded(1), 3);
}

TEST_F(OptimizerOutputPlotTest, KindsAndTitles) {
  // No kind: the frame with its title's suffix, no curve.
  TOptimizerOutputPlot& none = Make(opNone);
  none.Paint();
  EXPECT_TRUE(none.Content.Channels.empty());
  EXPECT_EQ(none.Content.TitleLines[0], T("OutputCurve"));
  // A buck-only SolarEdge optimizer is drawn by the buck-only family.
  Opt.SetCalculBit(kOptBitBuckOnly, true);
  TOptimizerOutputPlot& buck = Make(opSolarEdge);
  buck.Paint();
  ASSERT_EQ(Channels(3).size(), 1u);
  EXPECT_EQ(Channels(3)[0]->Title, T("OptimizerOutputCurve"));
}

TEST_F(OptimizerOutputPlotTest, SolarEdgeOutputAtTheInputsPower) {
  TOptimizerOutputPlot& p = Make(opSolarEdge);
  // Two modules in series: the single module's curve, then the pair.
  Opt.NModINSerie = 2;
  p.POper[1] = 150;
  p.Paint();
  ASSERT_EQ(Channels(5).size(), 2u);
  EXPECT_NEAR(MaxX(*Channels(5)[1]), 2 * MaxX(*Channels(5)[0]), 1e-6);
  // The output (blue) holds the pair's MPP power on its plateau: 2 x 150 W.
  const TContentChannel& out = *Channels(3)[0];
  EXPECT_EQ(out.Color, kOptPlotBlue);
  EXPECT_NEAR(MaxPower(out), 300, 3);
  // Its limit parts overdrawn in black on channel 4, the second titled.
  ASSERT_EQ(Channels(4).size(), 2u);
  EXPECT_FALSE(Channels(4)[0]->Title.empty());
  // Each limit part keeps all its points of positive voltage, the first two included.
  TProfile conv(1, 60), part(1, 60);
  (void)Opt.SetSolarEdge_IVProfile(300, 15, conv);
  const auto positive = [](const TProfile& aProfile) {
    size_t n = 0;
    for (int32_t k = 1; k <= aProfile.NPtsEff; ++k) n += aProfile.P(k).X >= 0 ? 1 : 0;
    return n;
  };
  part.CopyInst(&conv);
  part.ElimBegUntilX(Opt.Plateau.VMax, 0);
  EXPECT_EQ(Channels(4)[0]->Points.size(), positive(part));
  part.CopyInst(&conv);
  part.ElimEndFromX(Opt.Plateau.Vmin, 0);
  EXPECT_EQ(Channels(4)[1]->Points.size(), positive(part));
  // Two in parallel: only the scaled pair.
  Opt.NModINSerie = 1;
  Opt.NModINParall = 2;
  p.Paint();
  EXPECT_EQ(Channels(5).size(), 1u);
  EXPECT_NEAR(MaxPower(*Channels(3)[0]), 300, 3);
}

TEST_F(OptimizerOutputPlotTest, SolarEdgeChainAddsOneOptimizerAtATime) {
  TOptimizerOutputPlot& p = Make(opSolarEdge);
  p.PlotNModule = 4;
  p.POper = {0, 200, 200, 200, 200};
  p.Paint();
  const auto outs = Channels(3);
  ASSERT_EQ(outs.size(), 4u);
  // Equal powers: each input is the module at its own irradiance scaled once; the string of k gives k x 200 W.
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(MaxPower(*outs[static_cast<size_t>(k - 1)]), 200 * k, 2 * k) << k;
  EXPECT_NEAR(MaxX(*outs[3]), 4 * 60, 1e-6);
  EXPECT_NEAR(p.Content.AxisX.ValMax, 4 * 60 * 1.05, 1e-9);
}

TEST_F(OptimizerOutputPlotTest, SolarEdgeChainScalesEachInputOnce) {
  // Two modules in series at each optimizer, all at the same power: every input adds one pair of modules.
  TOptimizerOutputPlot& p = Make(opSolarEdge);
  Opt.NModINSerie = 2;
  p.PlotNModule = 4;
  p.POper = {0, 150, 150, 150, 150};
  p.Paint();
  const auto inputs = Channels(4);
  ASSERT_EQ(inputs.size(), 4u);
  for (int k = 1; k <= 4; ++k) {
    const TContentChannel& in = *inputs[static_cast<size_t>(k - 1)];
    EXPECT_NEAR(MaxPower(in), 300 * k, 3 * k) << k;
    EXPECT_NEAR(MaxX(in), k * MaxX(*inputs[0]), 0.01 * k) << k;
    EXPECT_EQ(in.Line, TContentLine::clDottedL);
  }
  // The pair at 40 degrees: a little under twice the module's Voc at 25.
  EXPECT_GT(MaxX(*inputs[0]), 1.7 * Module.Voc);
  EXPECT_LT(MaxX(*inputs[0]), 2 * Module.Voc);
}

TEST_F(OptimizerOutputPlotTest, LegendStartsWhereEachViewPlacesIt) {
  struct Case {
    tOptimizerType Kind;
    int Mismatch, NModule, Kind2;
    double XMm, XFrame, YMm;
    bool FromTop;
    double Step;
  };
  const Case cases[] = {
      {opTigo, 1, 1, 1, 5, 0, 14, false, 4},          {opTigo, 2, 1, 2, 20, 0, -4, true, 4},
      {opTigo, 1, 4, 2, 45, 0, 22, false, 4},         {opSolarEdge, 1, 1, 1, 4, 0, 12, false, 4},
      {opSolarEdge, 2, 1, 1, 0, 0.45, -10, true, -4}, {opSolarEdge, 2, 4, 1, 0, 0.44, -14, true, -3.5},
      {opSolarEdge, 2, 4, 2, 40, 0, -8, true, -3.5},  {opAmpt, 1, 4, 1, 5, 0, 20, false, 4},
      {opMaxim, 1, 4, 1, 5, 0, 8, false, -4},
  };
  for (const Case& c : cases) {
    TOptimizerOutputPlot& p = Make(c.Kind);
    p.MismatchKind = c.Mismatch;
    p.PlotNModule = c.NModule;
    p.PlotKind = c.Kind2;
    p.Paint();
    const std::string at = std::to_string(static_cast<int>(c.Kind)) + "/" + std::to_string(c.Mismatch) + "/" +
                           std::to_string(c.NModule) + "/" + std::to_string(c.Kind2);
    ASSERT_TRUE(p.Content.LegendPlace.has_value()) << at;
    const TContentLegendPlace& l = *p.Content.LegendPlace;
    EXPECT_TRUE(l.XFromMarge && l.YFromMarge) << at;
    EXPECT_DOUBLE_EQ(l.XMm, c.XMm) << at;
    EXPECT_DOUBLE_EQ(l.XFrame, c.XFrame) << at;
    EXPECT_DOUBLE_EQ(l.YMm, c.YMm) << at;
    EXPECT_EQ(l.YFromFrameEnd, c.FromTop) << at;
    EXPECT_DOUBLE_EQ(l.StepMm, c.Step) << at;
  }
}

// The power of a maximum power point is written 2 mm above its dot, even where the curve runs through that place.
TEST_F(OptimizerOutputPlotTest, TheMppPowerStandsJustAboveItsDot) {
  struct Case {
    tOptimizerType Kind;
    int NModule, Mismatch, PlotKind;
  };
  for (const Case& c : {Case{opAmpt, 4, 1, 1}, Case{opAmpt, 4, 1, 2}, Case{opMaxim, 1, 1, 1}, Case{opMaxim, 1, 2, 2}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Kind)) + "/" + std::to_string(c.Mismatch) + "/" +
                 std::to_string(c.PlotKind));
    TOptimizerOutputPlot& p = Make(c.Kind);
    TRecordingCanvas canvas(900, 600);
    p.SetCanvas(&canvas, tPlotMode::pmImage);
    p.MismatchKind = c.Mismatch;
    p.PlotNModule = c.NModule;
    p.PlotKind = c.PlotKind;
    p.Paint();
    const TContentText* label = nullptr;
    for (const TContentText& t : p.Content.Texts)
      for (const TContentMark& m : p.Content.Marks)
        if (t.OffsetYmm == 2 && t.At.X == m.At.X && t.At.Y == m.At.Y) label = &t;
    ASSERT_NE(label, nullptr);
    const TRecordedPrimitive* drawn = canvas.FindText(label->Text);
    ASSERT_NE(drawn, nullptr);
    const double top = p.YObjP(drawn->Points[0].Y), dot = p.AxeY->ValObj(label->At.Y);
    EXPECT_GT(top, dot + 2);
    EXPECT_LT(top, dot + 2 + 5);
  }
}

TEST_F(OptimizerOutputPlotTest, AmptLimitLinesAddToTheChannelsLastCurve) {
  TOptimizerOutputPlot& p = Make(opAmpt);
  p.PlotKind = 2;
  p.PaintAmptCurrLimit(200, false, false);
  p.PaintAmptCurrLimit(200, false, true);
  p.PaintAmptVoltLimit(200, false, false);
  p.PaintAmptVoltLimit(200, false, true);
  p.PaintAmptMPPcurve(200, false, false);
  p.PaintAmptMPPcurve(200, false, true);
  for (int c = 1; c <= 3; ++c) {
    const auto ch = Channels(c);
    ASSERT_EQ(ch.size(), 2u) << c;
    ASSERT_EQ(ch[0]->Points.size(), 20u) << c;
    ASSERT_EQ(ch[1]->Points.size(), 20u) << c;
    // Two optimizers in series at the same power: twice the voltage and, in P-V, twice the power.
    for (size_t i = 0; i < 20; ++i) {
      EXPECT_NEAR(ch[1]->Points[i].X, 2 * ch[0]->Points[i].X, 1e-9) << c << " " << i;
      EXPECT_NEAR(ch[1]->Points[i].Y, 2 * ch[0]->Points[i].Y, 1e-9) << c << " " << i;
    }
  }
  EXPECT_GT(Channels(3)[0]->Points[5].X, 0);
}

TEST_F(OptimizerOutputPlotTest, YRangeStaysUntilTheKindOrTheCountChanges) {
  TOptimizerOutputPlot& p = Make(opTigo);
  p.PlotKind = 2;
  p.Paint();
  EXPECT_NEAR(p.Content.AxisY.ValMax, 300 * 1.05, 1e-9);
  p.POper[1] = 200;
  p.Paint();
  EXPECT_NEAR(p.Content.AxisY.ValMax, 300 * 1.05, 1e-9);
  p.PlotNModule = 2;
  p.Paint();
  EXPECT_NEAR(p.Content.AxisY.ValMax, (200 + 280) * 1.05, 1e-9);
}


TEST_F(OptimizerOutputPlotTest, MaximSubModuleOptimizersAddUpToTheModule) {
  TOptimizerOutputPlot& p = Make(opMaxim);
  ASSERT_EQ(Opt.NOptPerModule(), 3);  // the demo module's three bypass diodes
  p.Paint();
  // The module unperturbed for reference, then its three sub-modules at 300, 280 and 260 W module powers.
  ASSERT_EQ(Channels(5).size(), 1u);
  EXPECT_EQ(Channels(5)[0]->Title, T("IVCurvesUnperturbated"));
  const auto subs = Channels(4);
  ASSERT_EQ(subs.size(), 3u);
  EXPECT_EQ(subs[0]->Title, T("BestSubModule"));
  EXPECT_EQ(subs[2]->Title, T("WorstSubModule"));
  // One sub-module at 300 W of module power: a third of it, at a third of the module's voltage.
  EXPECT_NEAR(MaxPower(*subs[0]), 100, 2);
  const auto outs = Channels(3);
  ASSERT_EQ(outs.size(), 3u);
  EXPECT_EQ(outs[2]->Title, T("MaximOptimizerOutput"));
  EXPECT_EQ(outs[2]->Line, TContentLine::clDouble);
  // The three optimizers in series give at most (300 + 280 + 260) / 3 = 280 W.
  EXPECT_LE(MaxPower(*outs[2]), 280 * 1.001);
  EXPECT_GT(MaxPower(*outs[2]), 280 * 0.9);
  // The chain of four modules: each module's output is its three optimizers, 1080 W in all at most.
  p.PlotNModule = 4;
  p.Paint();
  const auto chain = Channels(4);
  ASSERT_EQ(chain.size(), 4u);
  EXPECT_NE(chain[3]->Title.find("#4"), std::string::npos);
  EXPECT_LE(MaxPower(*chain[3]), 1080 * 1.001);
  EXPECT_GT(MaxPower(*chain[3]), 1080 * 0.9);
  // The normal string without optimizers grows module by module, its MPP in the last legend.
  const auto normal = Channels(5);
  ASSERT_EQ(normal.size(), 4u);
  EXPECT_FALSE(normal[3]->Title.empty());
}

TEST_F(OptimizerOutputPlotTest, AmptLimitsAndConstantPowerCurve) {
  TOptimizerOutputPlot& p = Make(opAmpt);
  p.PlotKind = 2;
  p.Paint();
  ASSERT_EQ(Channels(1).size(), 1u);
  EXPECT_EQ(Channels(1)[0]->Points.size(), 20u);
  ASSERT_EQ(Channels(2).size(), 1u);
  EXPECT_EQ(Channels(2)[0]->Points.size(), 20u);
  // Between the limits the output holds the operating power, at most the converter's limit.
  const double pLim = std::min(300.0, Opt.AmptPLimit(false));
  for (const TContentPoint& q : Channels(3)[0]->Points) EXPECT_NEAR(q.Y, pLim, 1e-6 * pLim);
  // The lime dot lies on the input modules' power curve, at its top.
  ASSERT_FALSE(p.Content.Marks.empty());
  EXPECT_NEAR(p.Content.Marks.back().At.Y, OptPlotMaxYOf(*Channels(5)[0]), 0.01 * p.Content.Marks.back().At.Y);
}

TEST_F(OptimizerOutputPlotTest, AmptDualChainCutsThePowerInTheLegend) {
  TOptimizerOutputPlot& p = Make(opAmptStr);
  Opt.NModINSerie = 1;
  Opt.NModINSerieB = 1;
  p.PlotNModule = 2;
  p.Paint();
  const auto outs = Channels(4);
  ASSERT_EQ(outs.size(), 2u);
  // 300 W on one converter of a 350 W optimizer: cut to 175 W in the legend.
  EXPECT_NE(outs[0]->Title.find("#A"), std::string::npos);
  EXPECT_NE(outs[0]->Title.find("175"), std::string::npos);
  EXPECT_NE(outs[0]->Title.find(T("PowerLimited")), std::string::npos);
  EXPECT_NE(outs[1]->Title.find("#B"), std::string::npos);
}

TEST_F(OptimizerOutputPlotTest, AmptDualShadedDrawsEachStringOfBothConverters) {
  TOptimizerOutputPlot& p = Make(opAmptStr);
  Opt.NModINSerie = 1;
  Opt.NModINSerieB = 1;
  Opt.NModINParall = 2;
  p.MismatchKind = 2;
  p.PlotNModule = 2;
  p.Paint();
  std::vector<const TContentChannel*> a, b;
  for (const TContentChannel* c : Channels(3)) (c->Color == kOptPlotGreen ? b : a).push_back(c);
  // Two strings at each converter, drawn as each joins; B's on top of output A, titled at the last one.
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_TRUE(b[0]->Title.empty());
  EXPECT_FALSE(b[1]->Title.empty());
  EXPECT_GT(MaxX(*b[0]), MaxX(*a[1]));
  EXPECT_GT(MaxPower(*b[1]), MaxPower(*b[0]));
}

}  // namespace
}  // namespace tarvik
