// The plots of the DC optimizer dialog on their channel data: the input window of the converter with the demo
// 330 W module's STC curve, and the output of strings of SolarEdge optimizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "components/converters/converter.h"
#include "components/converters/optimizer.h"
#include "components/iv_shading/iv_shading_fixture.h"
#include "plot/engine/plot_axis.h"
#include "plot/engine/recording_canvas.h"
#include "plot/optimizer/optimizer_plots.h"
#include "plot/optimizer/optimizer_plot_fixture.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

using opt_plot_testing::SetTestConverter;

double OptPlotMaxY(const TContentChannel& c) {
  double m = -1e30;
  for (const TContentPoint& p : c.Points) m = std::max(m, p.Y);
  return m;
}

TEST(OptimizerInputPlot, ConverterWindowAndModuleCurves) {
  TPVModule m;
  ASSERT_TRUE(iv_testing::ReadDemoModule(m));
  TOptimizer o;
  SetTestConverter(o, opTigo);
  TOptimizerInputPlot plot(o, m);
  plot.BuildContent();
  const TCurveSetContent& c = plot.Content;
  // The legend starts 11 mm above the frame's bottom.
  ASSERT_TRUE(c.LegendPlace.has_value());
  EXPECT_TRUE(c.LegendPlace->YFromMarge && !c.LegendPlace->YFromFrameEnd);
  EXPECT_DOUBLE_EQ(c.LegendPlace->YMm, 11);
  const TContentChannel* lim = c.Channel(1);
  ASSERT_NE(lim, nullptr);
  // 350 W at 12 A is reached at 29.17 V, below 60 V: the constant-power curve takes 20 points.
  ASSERT_EQ(lim->Points.size(), 23u);
  EXPECT_NEAR(lim->Points[1].X, 350.0 / 12, 1e-9);
  EXPECT_NEAR(lim->Points[2].X, 29.1667 + 0.05 * (60 - 29.1667), 1e-3);
  EXPECT_NEAR(lim->Points[2].Y, 350 / 30.7083, 1e-3);
  EXPECT_NEAR(lim->Points[21].Y, 350.0 / 60, 1e-9);
  EXPECT_DOUBLE_EQ(lim->Points[22].X, 60);
  EXPECT_DOUBLE_EQ(lim->Points[22].Y, 0);
  // The MPP range at 8 V is cut at 12 A, at 48 V it is 350 / 48.
  const TContentChannel* mpp = c.Channel(2);
  ASSERT_NE(mpp, nullptr);
  EXPECT_DOUBLE_EQ(mpp->Points[0].Y, 12);
  EXPECT_NEAR(mpp->Points[3].Y, 7.2917, 1e-4);
  // One module at the input: its STC curve carries the legend, from its Isc (10.3 A) to its Voc (40.9 V).
  const TContentChannel* one = c.Channel(3);
  ASSERT_NE(one, nullptr);
  EXPECT_FALSE(one->Title.empty());
  EXPECT_EQ(c.Channel(4), nullptr);
  EXPECT_NEAR(one->Points.front().Y, 10.3, 0.1);
  EXPECT_NEAR(one->Points.back().X, 40.9, 0.3);
  // Axes: never below the converter's 60 V and 12 A, with 5 % above.
  EXPECT_NEAR(c.AxisX.ValMax, 63, 1e-9);
  EXPECT_NEAR(c.AxisY.ValMax, 12.6, 1e-9);

  // Two modules in series: the pair carries the legend, the single curve none; the X axis now follows the pair's
  // open-circuit voltage at the design minimum, above twice the STC Voc.
  o.NModINSerie = 2;
  plot.BuildContent();
  ASSERT_NE(plot.Content.Channel(4), nullptr);
  EXPECT_TRUE(plot.Content.Channel(3)->Title.empty());
  EXPECT_FALSE(plot.Content.Channel(4)->Title.empty());
  EXPECT_NEAR(plot.Content.Channel(4)->Points.back().X, 2 * 40.9, 0.6);
  EXPECT_GT(plot.Content.AxisX.ValMax, 1.05 * 2 * 40.9);

  // 800 W at 12 A would need 66.7 V: the limit line is three points.
  o.Converter->PNomConv = 0.8;
  plot.BuildContent();
  const TContentChannel* lim3 = plot.Content.Channel(1);
  ASSERT_EQ(lim3->Points.size(), 3u);
  EXPECT_DOUBLE_EQ(lim3->Points[1].X, 60);
  EXPECT_DOUBLE_EQ(lim3->Points[1].Y, 12);
}

TEST(OptimizerInputPlot, ConverterBDrawsItsOwnString) {
  TPVModule m;
  ASSERT_TRUE(iv_testing::ReadDemoModule(m));
  TOptimizer o;
  SetTestConverter(o, opAmptStr);
  o.NModINSerie = 3;
  o.NModINSerieB = 2;
  TOptimizerInputPlot plot(o, m);
  // The input's string ends at its count times the module's STC Voc (40.9 V); the other converter's count is not
  // read, and the optimizer's own counts stay as they were.
  struct TCase {
    int NoInput;
    double VocString;
  };
  for (const TCase& k : {TCase{1, 3 * 40.9}, TCase{2, 2 * 40.9}}) {
    plot.NoInput = k.NoInput;
    plot.BuildContent();
    const TContentChannel* all = plot.Content.Channel(4);
    ASSERT_NE(all, nullptr) << "input " << k.NoInput;
    EXPECT_NEAR(all->Points.back().X, k.VocString, 0.9) << "input " << k.NoInput;
    EXPECT_EQ(o.NModINSerie, 3);
    EXPECT_EQ(o.NModINSerieB, 2);
  }
}

TEST(OptimizerInputPlot, VocAtTheDesignMinimumWithOrWithoutProject) {
  TPVModule m;
  ASSERT_TRUE(iv_testing::ReadDemoModule(m));
  TOptimizer o;
  SetTestConverter(o, opTigo);
  TOptimizerInputPlot plot(o, m);
  // No project: the hidden parameters' design minimum, and the plot still paints.
  plot.BuildContent();
  EXPECT_DOUBLE_EQ(plot.TMin, TPVModule::TProjectDesign().DesignTempMin);
  TPVModule::TProjectDesign cold;
  cold.DesignTempMin = -20;
  plot.Design = &cold;
  plot.BuildContent();
  EXPECT_DOUBLE_EQ(plot.TMin, -20);
  ASSERT_FALSE(plot.Content.Texts.empty());
  EXPECT_NE(plot.Content.Texts[0].Text.find("(-20"), std::string::npos);
  // Colder than STC: the open-circuit voltage is above the datasheet's 40.9 V.
  EXPECT_GT(plot.VocTMinInput, 41.5);
  EXPECT_DOUBLE_EQ(plot.Content.Marks.back().At.X, plot.VocTMinInput);
}

// The height on the page (mm from the bottom, Y upwards) of the top of a written text.
double OptPlotTextTopMm(const TPlot& plot, const TRecordingCanvas& canvas, const std::string& text) {
  const TRecordedPrimitive* p = canvas.FindText(text);
  return p == nullptr ? -1 : plot.YObjP(p->Points[0].Y);
}

TEST(OptimizerInputPlot, TheColdVocLabelStandsJustAboveTheFramesBottom) {
  TPVModule m;
  ASSERT_TRUE(iv_testing::ReadDemoModule(m));
  TOptimizer o;
  SetTestConverter(o, opTigo);
  o.NModINSerie = 2;
  TOptimizerInputPlot plot(o, m);
  TRecordingCanvas canvas(900, 600);
  plot.SetCanvas(&canvas, tPlotMode::pmImage);
  plot.Paint();
  // The top of the MPP range right at the label, its vertical line 1 A high: the line crosses the label's place.
  o.Converter->VMPPMax = plot.VocTMinInput;
  o.Converter->PNomConv = plot.VocTMinInput / 1000;
  canvas.Clear();
  plot.Paint();
  ASSERT_FALSE(plot.Content.Texts.empty());
  const double top = OptPlotTextTopMm(plot, canvas, plot.Content.Texts[0].Text);
  ASSERT_GE(top, 0);
  // 2.5 mm above the bottom for the text's middle: its top within a line of that.
  EXPECT_GT(top, plot.MargeY + 2.5);
  EXPECT_LT(top, plot.MargeY + 2.5 + 5);
}

TEST(OptimizerInputPlot, MaximShowsOneSubModule) {
  TPVModule m;
  ASSERT_TRUE(iv_testing::ReadDemoModule(m));
  TOptimizer o;
  SetTestConverter(o, opMaxim);
  ASSERT_EQ(o.NOptPerModule(), 3);  // one Maxim optimizer per sub-module (no module of its own here)
  const int nOpt = o.NOptPerModule();
  TOptimizerInputPlot plot(o, m);
  plot.BuildContent();
  EXPECT_EQ(plot.Content.TitleLines[0], T("MaximOptimizeurInput"));
  EXPECT_NEAR(plot.Content.Channel(3)->Points.back().X, 40.9 / nOpt, 0.3 / nOpt + 1e-9);
}

class SolarEdgeStringPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(iv_testing::ReadDemoModule(Module));
    SetTestConverter(Opt, opSolarEdge);
    Plot = std::make_unique<TSolarEdgeStringPlot>(Opt, nullptr, Module);
  }
  TPVModule Module;
  TOptimizer Opt;
  std::unique_ptr<TSolarEdgeStringPlot> Plot;
};

TEST_F(SolarEdgeStringPlotTest, StringsAddTheirVoltagesAtEachCurrent) {
  Plot->NOptSerie = 5;
  Plot->NOptMin = 1;
  Plot->NOptMax = 50;
  const double vmax = Module.VMax;
  Plot->Paint();
  EXPECT_DOUBLE_EQ(Module.VMax, vmax);  // the dialog's module keeps its MPP summary
  const TCurveSetContent& c = Plot->Content;
  // Five strings and the inverter's voltage line; the fifth string dark green, the X axis to 5 x 60 V + 3 %.
  ASSERT_EQ(c.Channels.size(), 6u);
  EXPECT_EQ(c.Channels[4].Color, kOptPlotDarkGreen);
  EXPECT_EQ(c.Channels[3].Color, kOptPlotGreen);
  EXPECT_NEAR(c.AxisX.ValMax, 309, 1e-9);
  EXPECT_NEAR(c.AxisY.ValMax, 16.5, 1e-9);
  // At 800 W/m2 and 40 degrees the 330 W module gives some 250 W, one optimizer's working power.
  EXPECT_GT(Plot->POper, 230);
  EXPECT_LT(Plot->POper, 270);
  // Every sampled current: the string of i optimizers has i times the voltage of one.
  for (int i = 2; i <= 5; ++i)
    for (size_t k = 3; k < c.Channels[0].Points.size(); ++k) {
      EXPECT_NEAR(c.Channels[i - 1].Points[k].X, i * c.Channels[0].Points[k].X, 1e-6) << i << " " << k;
      EXPECT_NEAR(c.Channels[i - 1].Points[k].Y, c.Channels[0].Points[k].Y, 1e-9);
    }
  // The first optimizer's curve starts at its current at 0 V and ends at 60 V without current.
  EXPECT_DOUBLE_EQ(c.Channels[0].Points[2].X, 0);
  EXPECT_NEAR(c.Channels[0].Points.back().X, 60, 1e-6);
  EXPECT_NEAR(c.Channels[0].Points.back().Y, 0, 1e-9);
  // The inverter's fixed voltage, 350 V by default, from 0 to the top of the Y axis.
  EXPECT_DOUBLE_EQ(c.Channels[5].Points[0].X, 350);
  EXPECT_DOUBLE_EQ(c.Channels[5].Points[1].Y, c.AxisY.ValMax);
  // The strings thin with their points marked, the inverter's voltage a triple line.
  EXPECT_EQ(c.Channels[0].PointStyle, 1);
  EXPECT_EQ(c.Channels[0].Line, TContentLine::clSingle);
  EXPECT_EQ(c.Channels[5].Line, TContentLine::clTriple);
}

TEST_F(SolarEdgeStringPlotTest, PowerCurvesPeakAtTheStringsPower) {
  Plot->NOptSerie = 4;
  Plot->PlotKind = 2;
  Plot->Paint();
  const TCurveSetContent& c = Plot->Content;
  for (int i = 1; i <= 4; ++i) {
    const TContentChannel& ch = c.Channels[static_cast<size_t>(i - 1)];
    EXPECT_DOUBLE_EQ(ch.Points[0].X, 0);
    EXPECT_DOUBLE_EQ(ch.Points[0].Y, 0);
    EXPECT_DOUBLE_EQ(ch.Points[1].Y, 0);
    // Each optimizer holds its power constant on its plateau: i of them give i times that power.
    EXPECT_NEAR(OptPlotMaxY(ch), i * Plot->POper, 0.005 * i * Plot->POper) << i;
  }
  EXPECT_NEAR(c.AxisY.ValMax, 4 * Plot->POper * 1.05, 1e-6);
}

TEST_F(SolarEdgeStringPlotTest, LengthsTheInverterRefusesAreOrange) {
  struct Case {
    int N, Min, Max;
    std::vector<int> Orange;  // 1-based string lengths drawn orange
  };
  const Case cases[] = {
      {5, 8, 12, {1, 2, 3, 4, 5}},          // shorter than the shortest accepted: every curve
      {15, 8, 12, {13, 14, 15}},            // longer than the longest: the longer ones only
      {6, 0, 0, {1, 2, 3, 4, 5, 6}},        // no SolarEdge inverter list: nothing accepted
      {10, 1, 25, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.N);
    Plot->NOptSerie = k.N;
    Plot->NOptMin = k.Min;
    Plot->NOptMax = k.Max;
    Plot->Paint();
    for (int i = 1; i <= k.N; ++i) {
      const bool orange = std::find(k.Orange.begin(), k.Orange.end(), i) != k.Orange.end();
      const uint32_t expected = orange ? kOptPlotOrange : i % 5 == 0 ? kOptPlotDarkGreen : kOptPlotGreen;
      EXPECT_EQ(Plot->Content.Channels[static_cast<size_t>(i - 1)].Color, expected) << i;
    }
  }
}

TEST_F(SolarEdgeStringPlotTest, AxesAreRebuiltOnlyByTheSettingsThatFixThem) {
  Plot->NOptSerie = 10;
  Plot->Paint();
  const TContentAxis x0 = Plot->Content.AxisX, y0 = Plot->Content.AxisY;
  // The inverter's voltage and the irradiance leave both ranges.
  Plot->InvVoltage = 420;
  Plot->GlobalP = 400;
  Plot->Paint();
  EXPECT_DOUBLE_EQ(Plot->Content.AxisX.ValMax, x0.ValMax);
  EXPECT_DOUBLE_EQ(Plot->Content.AxisY.ValMax, y0.ValMax);
  // Another length: X follows (12 x 60 V + 3 %), Y stays in I-V.
  Plot->NOptSerie = 12;
  Plot->Paint();
  EXPECT_NEAR(Plot->Content.AxisX.ValMax, 741.6, 1e-9);
  EXPECT_DOUBLE_EQ(Plot->Content.AxisY.ValMax, y0.ValMax);
  // P-V: Y rebuilt, and rebuilt again with the length.
  Plot->PlotKind = 2;
  Plot->Paint();
  const double p12 = Plot->Content.AxisY.ValMax;
  EXPECT_NEAR(p12, 12 * Plot->POper * 1.05, 1e-6);
  Plot->NOptSerie = 6;
  Plot->Paint();
  EXPECT_NEAR(Plot->Content.AxisY.ValMax, p12 / 2, 1e-6);
}

TEST_F(SolarEdgeStringPlotTest, AnInvalidModelWorksAtItsNominalPower) {
  Module.SetCalculBit(kPVMValidModel, false);
  ASSERT_FALSE(Module.IsValidModel());
  for (const double g : {200.0, 1000.0}) {
    Plot->GlobalP = g;
    Plot->Paint();
    EXPECT_DOUBLE_EQ(Plot->POper, Module.PNom);
  }
}


TEST_F(SolarEdgeStringPlotTest, TheVoltageLinesLabelStaysBesideItOverTheCurves) {
  // The shipped texts: the label's two lines are the text's (the others read the bare keys).
  struct Texts {
    Texts() : Own(!GlobalTexts) {
      if (Own) {
        GlobalTexts = std::make_unique<TTexts>();
        GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv");
      }
    }
    ~Texts() {
      if (Own) GlobalTexts.reset();
    }
    bool Own;
  } texts;
  TRecordingCanvas canvas(900, 600);
  Plot->SetCanvas(&canvas, tPlotMode::pmImage);
  struct Case {
    int Kind;
    double InvVoltage;
  };
  // Voltages where the longer strings' curves pass at 90 % of the axis.
  for (const Case& k : {Case{1, 350}, Case{2, 350}, Case{1, 200}, Case{2, 600}}) {
    SCOPED_TRACE(k.InvVoltage);
    canvas.Clear();
    Plot->PlotKind = k.Kind;
    Plot->InvVoltage = k.InvVoltage;
    Plot->Paint();
    ASSERT_GE(Plot->Content.Texts.size(), 2u);
    const double l1 = OptPlotTextTopMm(*Plot, canvas, Plot->Content.Texts[0].Text);
    const double l2 = OptPlotTextTopMm(*Plot, canvas, Plot->Content.Texts[1].Text);
    const double at = Plot->AxeY->ValObj(0.9 * Plot->AxeY->ValUp);
    EXPECT_GT(l1, at);
    EXPECT_LT(l1, at + 5);
    EXPECT_NEAR(l1 - l2, 3.5, 0.2);
  }
}

TEST_F(SolarEdgeStringPlotTest, AScaleStepSurvivesRepaintsUntilThePlotKindChanges) {
  TRecordingCanvas canvas(900, 600);
  Plot->SetCanvas(&canvas, tPlotMode::pmImage);
  Plot->NOptSerie = 10;
  Plot->Paint();
  const double before = Plot->AxeY->ValUp;
  // The scale button steps the Y axis up: the next repaint (another irradiance) keeps the new range.
  Plot->OnClickScaleUpDown(Plot->AxeY, true);
  const double stepped = Plot->AxeY->ValUp;
  ASSERT_GT(stepped, before);
  Plot->GlobalP = 600;
  Plot->Paint();
  EXPECT_DOUBLE_EQ(Plot->Content.AxisY.ValMax, stepped);
  // Switching to P-V sets the Y axis up again from the settings.
  Plot->PlotKind = 2;
  Plot->Paint();
  EXPECT_NEAR(Plot->Content.AxisY.ValMax, 10 * Plot->POper * 1.05, 1e-6);
}

}  // namespace
}  // namespace tarvik
