// Efficiency curves, axes, point drag and temperature derating of the converter plots, against hand values of
// a linear hand profile.
#include "components/converters/converter_plot_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "base/objects/obj_pv.h"
#include "components/converters/optimizer.h"

namespace tarvik {
namespace {

// Hand profile (input W, output W), linear between the nodes:
// (20, 0) - (120, 100) - (520, 500) - (1020, 980); slope 1 between 120 and 520, 0.96 between 520 and 1020.
void FillHand(TProfile& p, double scaleOut = 1) {
  p.RAZTableC(0);
  p.AddPoint(20, 0);
  p.AddPoint(120, 100 * scaleOut);
  p.AddPoint(520, 500 * scaleOut);
  p.AddPoint(1020, 980 * scaleOut);
  ASSERT_TRUE(p.Compile(141));
}

struct PlotFixture : ::testing::Test {
  TObjPV owner{pvGInverter, nullptr};
  TConverter conv{&owner};
  void SetUp() override {
    conv.PNomConv = 1;
    conv.PThresh = 20;
    conv.CompPMax = clLim;
    conv.UnitAff = uiW;
    conv.VMppMin = 200;
    conv.VMPPMax = 600;
    FillHand(*conv.ProfilPIO);
  }
};

TEST_F(PlotFixture, EfficiencyVersusInputCurveAtHandPoints) {
  // a = (540 - 20) / (60 - 8) = 10, the first nine steps 20/9 each: X(10) = 40, X(i) = 40 + 10 (i - 10).
  std::vector<TContentPoint> pts;
  ComputeEfficCurve(conv, {caEfficf_PIn, 1, 20, 540}, 2, 60, kConvPlotNoTemp, 1, pts);
  ASSERT_EQ(pts.size(), 60u);
  EXPECT_DOUBLE_EQ(pts[0].X, 20);
  EXPECT_NEAR(pts[1].X, 20 + 20.0 / 9, 1e-9);
  EXPECT_NEAR(pts[9].X, 40, 1e-9);
  EXPECT_NEAR(pts[10].X, 50, 1e-9);
  EXPECT_NEAR(pts[59].X, 540, 1e-9);
  EXPECT_NEAR(pts[17].X, 120, 1e-9);
  EXPECT_NEAR(pts[17].Y, 100.0 / 120 * 100, 1e-6);  // 83.33 %
  EXPECT_NEAR(pts[37].X, 320, 1e-9);
  EXPECT_NEAR(pts[37].Y, 300.0 / 320 * 100, 1e-6);  // 93.75 %
  EXPECT_NEAR(pts[59].Y, (500 + 20 * 0.96) / 540 * 100, 1e-6);
  // In kW the abscissae are display values and the efficiencies do not change.
  ComputeEfficCurve(conv, {caEfficf_PIn, 1000, 0.02, 0.54}, 2, 60, kConvPlotNoTemp, 1, pts);
  EXPECT_NEAR(pts[37].X, 0.32, 1e-12);
  EXPECT_NEAR(pts[37].Y, 93.75, 1e-6);
}

TEST_F(PlotFixture, OutputAndEfficiencyVersusOutputCurves) {
  std::vector<TContentPoint> pts;
  // Output against input: a = (1020 - 20) / 59, no dense start.
  ComputeEfficCurve(conv, {caPOutf_PIn, 1, 20, 1020}, 2, 60, kConvPlotNoTemp, 1, pts);
  ASSERT_EQ(pts.size(), 60u);
  EXPECT_NEAR(pts[59].X, 1020, 1e-9);
  EXPECT_NEAR(pts[59].Y, 980, 1e-9);
  EXPECT_NEAR(pts[1].X, 20 + 1000.0 / 59, 1e-9);
  // Efficiency against output: the abscissae end at the nominal output, a = 1000 / 52.
  ComputeEfficCurve(conv, {caEfficf_POut, 1, 0, 0}, 2, 60, kConvPlotNoTemp, 1, pts);
  ASSERT_EQ(pts.size(), 60u);
  EXPECT_NEAR(pts[59].X, 1000, 1e-9);
  EXPECT_NEAR(pts[33].X, 500, 1e-9);
  EXPECT_NEAR(pts[33].Y, 500.0 / 520 * 100, 1e-3);
  // 1000 W out needs 1020 + 20 / 0.96 W in (the last slope extended).
  EXPECT_NEAR(pts[59].Y, 1000 / (1020 + 20 / 0.96) * 100, 1e-3);
  EXPECT_EQ(pts[0].Y, 0);
  // An invalid profile draws no curve.
  conv.ProfilState = 6;
  ComputeEfficCurve(conv, {caEfficf_POut, 1, 0, 0}, 2, 60, kConvPlotNoTemp, 1, pts);
  EXPECT_TRUE(pts.empty());
}

TEST_F(PlotFixture, TemperatureLimitsTheMainCurve) {
  // Limitation from 1 kW at 50 degC to 0.8 kW at 60 degC.
  owner.Calcul |= 1u << kConvBitTempLimitation;
  conv.TPNom = 50;
  conv.TPLim1 = 60;
  conv.PLim1 = 0.8;
  conv.TPLimAbs = 70;
  conv.PLimAbs = 0;
  std::vector<TContentPoint> pts;
  ComputeEfficCurve(conv, {caPOutf_PIn, 1, 20, 1020}, 2, 60, 60, 1, pts);
  EXPECT_NEAR(pts[59].Y, 800, 1e-9);
  ComputeEfficCurve(conv, {caPOutf_PIn, 1, 20, 1020}, 2, 60, 60, 0.9, pts);
  EXPECT_NEAR(pts[59].Y, 720, 1e-9);
  ComputeEfficCurve(conv, {caPOutf_PIn, 1, 20, 1020}, 2, 60, 55, 1, pts);
  EXPECT_NEAR(pts[59].Y, 900, 1e-9);
  EXPECT_NEAR(pts[1].Y, conv.POutBrute(pts[1].X, clNone, 0, 0), 1e-12);
}

TEST_F(PlotFixture, PaintSetsAxesAndKeepsTheUsersOrdinate) {
  conv.ModeAff = caEfficf_PIn;
  TConvertPlot plot(&conv, false);
  TCurveSetContent c;
  ASSERT_TRUE(plot.Paint(c));
  EXPECT_DOUBLE_EQ(c.AxisX.ValMin, 20);
  // max(PNom / eta_last, PIn_last) with eta_last = 980 / 1020.
  EXPECT_NEAR(c.AxisX.ValMax, 1000 / (980.0 / 1020), 1e-9);
  EXPECT_EQ(c.AxisY.ValMin, 0);
  EXPECT_EQ(c.AxisY.ValMax, 105);
  ASSERT_NE(c.Channel(2), nullptr);
  EXPECT_NEAR(c.Channel(2)->Points.back().X, c.AxisX.ValMax, 1e-9);
  ASSERT_NE(c.Channel(1), nullptr);
  ASSERT_EQ(c.Channel(1)->Points.size(), 4u);
  EXPECT_NEAR(c.Channel(1)->Points[1].Y, 83.33, 1e-4);  // stored with 2 decimals
  EXPECT_EQ(c.Channel(1)->Color, 0x0000FFu);
  ASSERT_EQ(c.Straights.size(), 1u);  // reference line at 100 only on screen
  EXPECT_EQ(c.Straights[0].Intercept, 100);

  // Without a temperature the user's range survives the next paints as well.
  plot.SetOrdinateRange(50, 101);
  ASSERT_TRUE(plot.Paint(c));
  EXPECT_EQ(c.AxisY.ValMin, 50);
  ASSERT_TRUE(plot.Paint(c));
  EXPECT_EQ(c.AxisY.ValMax, 101);
  // Setting a temperature is a change of setting; then the user's range survives until a setting changes.
  plot.Temp_Pnom = 25;
  ASSERT_TRUE(plot.Paint(c));
  EXPECT_EQ(c.AxisY.ValMin, 0);
  plot.SetOrdinateRange(50, 101);
  ASSERT_TRUE(plot.Paint(c));
  EXPECT_EQ(c.AxisY.ValMin, 50);
  EXPECT_EQ(c.AxisY.ValMax, 101);
  conv.UnitAff = uikW;
  ASSERT_TRUE(plot.Paint(c));
  EXPECT_EQ(c.AxisY.ValMin, 0);
  EXPECT_NEAR(c.AxisX.ValMin, 0.02, 1e-12);
  EXPECT_EQ(c.AxisY.ValMax, 105);

  // Printing: reference lines at 20..80 too.
  TConvertPlot printed(&conv, true);
  ASSERT_TRUE(printed.Paint(c));
  EXPECT_EQ(c.Straights.size(), 5u);
  EXPECT_EQ(c.Channel(1)->Color, 0u);
  EXPECT_EQ(c.Channel(1)->PointStyle, 21);
}

TEST_F(PlotFixture, ProfileWithoutEfficiencyStopsAfterFrame) {
  conv.ProfilPIO->P(4).Y = 0;
  TConvertPlot plot(&conv, false);
  TCurveSetContent c;
  EXPECT_FALSE(plot.Paint(c));
  EXPECT_TRUE(c.Channels.empty());
}

TEST_F(PlotFixture, ThreeVoltageCurves) {
  owner.Calcul |= 1u << kConvBit3Voltages;
  conv.VNomEff = {0, 200, 400, 600};
  conv.NoVEff = 2;
  for (int k = 1; k <= 3; ++k) FillHand(*conv.NewVoltageProfile(k), 0.97 + 0.01 * k);
  conv.ModeAff = caEfficf_PIn;
  TConvertPlot screen(&conv, false);
  TCurveSetContent c;
  ASSERT_TRUE(screen.Paint(c));
  EXPECT_EQ(c.AxisY.ValMin, 80);
  EXPECT_EQ(c.AxisY.ValMax, 100);
  for (int ch = 3; ch <= 5; ++ch) {
    const TContentChannel* p = c.Channel(ch);
    ASSERT_NE(p, nullptr);
    const double scale = 0.97 + 0.01 * (ch - 2);
    EXPECT_EQ(p->Color, EfficCurveColors[static_cast<size_t>(ch - 2)]);
    EXPECT_EQ(p->Title, "Eff. for U = " + std::to_string(200 * (ch - 2)) + " V");
    // At 320 W in: 300 W out on the unscaled profile, times the voltage's scale.
    const double x0 = c.AxisX.ValMin, a = (c.AxisX.ValMax - x0) / 52;
    const double x = x0 + 2 * a + 11 * a;  // point 21
    EXPECT_NEAR(p->Points[20].X, x, 1e-9);
    const double out = x <= 520 ? (x - 20) : 500 + (x - 520) * 0.96;
    EXPECT_NEAR(p->Points[20].Y, out * scale / x * 100, 1e-6);
  }
  // On screen the main curve is the working profile, with the selected voltage in its title.
  ASSERT_NE(c.Channel(2), nullptr);
  EXPECT_EQ(c.Channel(2)->Title, "400 V");
  EXPECT_TRUE(owner.Calcul & (1u << kConvBit3Voltages));  // switched on again
  // Printed: only the three voltage curves.
  TConvertPlot printed(&conv, true);
  ASSERT_TRUE(printed.Paint(c));
  EXPECT_EQ(c.Channel(2), nullptr);
  EXPECT_EQ(c.Channel(1), nullptr);
  EXPECT_NE(c.Channel(5), nullptr);
}

TEST_F(PlotFixture, DragKeepsOrderAndOutputWithinInput) {
  conv.ModeAff = caPOutf_PIn;
  owner.Calcul |= 1u << kConvBitCECEffic;
  TConvertPlot plot(&conv, false);
  plot.TitXL = "PIn";
  plot.TitYL = "POut";
  plot.OnButtonDown(121, 100.5, 1, 1);  // within 1.5 mm of (120, 100)
  ASSERT_EQ(plot.NoPointDrag, 2);
  EXPECT_TRUE(plot.ButtonDown);
  const TProfile& p = *conv.ProfilPIO;
  EXPECT_NEAR(p.P(2).X, 121, 1e-9);
  // Left of its predecessor: 2 W above it; output clamped to the input.
  ASSERT_TRUE(plot.OnMouseMove(5, 50));
  EXPECT_NEAR(p.P(2).X, 22, 1e-9);
  EXPECT_NEAR(p.P(2).Y, 22, 1e-9);
  // Past its successor: 1 W below it.
  ASSERT_TRUE(plot.OnMouseMove(700, 300));
  EXPECT_NEAR(p.P(2).X, 519, 1e-9);
  EXPECT_NEAR(p.P(2).Y, 300, 1e-9);
  EXPECT_EQ(p.NPtsEff, 4);
  const std::vector<std::string> lines = plot.ReadOut(2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "POut=  300");
  EXPECT_EQ(lines[1], "PIn=  519");
  const TConvertPlot::TReadOut under = plot.ReadOutAt(520, 299.5, 1, 1);
  EXPECT_EQ(under.NoPoint, 2);
  EXPECT_EQ(under.Lines, lines);
  EXPECT_EQ(plot.ReadOutAt(400, 100, 1, 1).NoPoint, 0);
  EXPECT_TRUE(plot.ReadOutAt(400, 100, 1, 1).Lines.empty());
  // The CEC option stays off after a drag.
  EXPECT_FALSE(owner.Calcul & (1u << kConvBitCECEffic));
  plot.OnButtonUp();
  EXPECT_EQ(plot.NoPointDrag, 0);
  EXPECT_FALSE(plot.OnMouseMove(300, 200));
  // Nothing within 1.5 mm: no drag.
  plot.OnButtonDown(300, 100, 1, 1);
  EXPECT_EQ(plot.NoPointDrag, 0);
  EXPECT_FALSE(plot.ButtonDown);
}

TEST_F(PlotFixture, DragInOutputModeBoundsTheOutput) {
  conv.ModeAff = caEfficf_POut;
  TConvertPlot plot(&conv, false);
  // Point 3 shows (500 W, 96.15 %); move it to 50 W out at 10 % (500 W in): the output is raised to 2 W above
  // its predecessor's 100 W.
  plot.OnButtonDown(500, 96.15, 1, 1);
  ASSERT_EQ(plot.NoPointDrag, 3);
  ASSERT_TRUE(plot.OnMouseMove(50, 10));
  EXPECT_NEAR(conv.ProfilPIO->P(3).X, 500, 1e-9);
  EXPECT_NEAR(conv.ProfilPIO->P(3).Y, 102, 1e-9);
  EXPECT_EQ(plot.NDecY, 2);
}

TEST(ConvertTempPlot, DeratingCurveEnds) {
  TObjPV owner{pvGInverter, nullptr};
  TConverter conv{&owner};
  conv.PNomConv = 10;
  conv.PMaxOUT = 11;
  conv.TPMax = 24;
  conv.TPNom = 40;
  conv.TPLim1 = 50;
  conv.PLim1 = 8;
  conv.TPLimAbs = 60;
  conv.PLimAbs = 5;
  // Neither overload nor limitation: a flat line over 20..80 and the two texts.
  TCurveSetContent c = ConvertTempPlotContent(conv);
  EXPECT_EQ(c.AxisX.ValMin, 20);
  EXPECT_EQ(c.AxisX.ValMax, 80);
  ASSERT_EQ(c.Channels.size(), 1u);
  EXPECT_EQ(c.Channels[0].Points.front().X, 20);
  EXPECT_EQ(c.Channels[0].Points.back().X, 80);
  EXPECT_EQ(c.Channels[0].Points.back().Y, 10);
  ASSERT_EQ(c.Texts.size(), 2u);

  owner.Calcul |= (1u << kConvBitPnomOverload) | (1u << kConvBitTempLimitation);
  c = ConvertTempPlotContent(conv);
  EXPECT_EQ(c.AxisX.ValMin, 10);  // overload and TPMax <= 24
  // The drawn segments agree with the converter's derating at their ends.
  const TContentChannel& over = c.Channels[1];
  ASSERT_EQ(over.Points.size(), 3u);
  EXPECT_EQ(over.Points[0].X, 10);
  EXPECT_EQ(over.Points[0].Y, 11);
  EXPECT_DOUBLE_EQ(conv.PNomEffTemp(over.Points[1].X), 11);
  EXPECT_DOUBLE_EQ(conv.PNomEffTemp(over.Points[2].X), 10);
  const TContentChannel& lim = c.Channels.back();
  EXPECT_EQ(lim.Color, 0x0080FFu);
  ASSERT_EQ(lim.Points.size(), 3u);
  EXPECT_EQ(lim.Points[0].X, 40);
  EXPECT_EQ(lim.Points[2].X, 60);
  EXPECT_EQ(lim.Points[2].Y, 5);
  EXPECT_DOUBLE_EQ(conv.PNomEffTemp(50), 8);
  EXPECT_DOUBLE_EQ(conv.PNomEffTemp(55), 6.5);  // halfway between 8 kW at 50 and 5 kW at 60
  ASSERT_EQ(c.Marks.size(), 2u);
  EXPECT_EQ(c.Marks[1].At.X, 24);
  EXPECT_EQ(c.Marks[1].At.Y, 11);
  conv.TPMax = 25;
  EXPECT_EQ(ConvertTempPlotContent(conv).AxisX.ValMin, 20);
}

// The three curves' titles are placed by their kind: voltages of an inverter (or of a Huawei optimizer) at 0.2 of
// the page's width, written upwards from 0.6 of its height against the input power or from 6 mm above the frame's
// foot in the efficiency modes; boost ratios at 0.45 of the width from 12 mm above the foot, written downwards.
TEST(ConvertPlotLegend, ThreeCurveTitlesPlacedByTheirKind) {
  const struct {
    bool Inverter;
    tOptimizerType Kind;
    tConvertAffMode Mode;
    TContentLegendPlace Place;
  } cases[] = {
      {true, opNone, caPOutf_PIn, {0.2, 0.6, false, 0, -4.5}},
      {true, opNone, caEfficf_PIn, {0.2, 0, true, 6, -4.5}},
      {true, opNone, caEfficf_POut, {0.2, 0, true, 6, -4.5}},
      {false, opHuawei, caEfficf_PIn, {0.2, 0, true, 6, -4.5}},
      {false, opAmpt, caEfficf_PIn, {0.45, 0, true, 12, 4.5}},
      {false, opTigo, caPOutf_PIn, {0.45, 0, true, 12, 4.5}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.Inverter << " " << static_cast<int>(k.Kind) << " " << static_cast<int>(k.Mode));
    TObjPV inverter{pvGInverter, nullptr};
    TOptimizer optimizer;
    optimizer.OptimizType = k.Kind;
    TObjPV& owner = k.Inverter ? inverter : static_cast<TObjPV&>(optimizer);
    TConverter conv{&owner};
    conv.PNomConv = 1;
    conv.PThresh = 20;
    conv.UnitAff = uiW;
    conv.ModeAff = k.Mode;
    FillHand(*conv.ProfilPIO);
    TCurveSetContent c;
    TConvertPlot plain(&conv, false);
    ASSERT_TRUE(plain.Paint(c));
    EXPECT_FALSE(c.LegendPlace.has_value());  // one curve: the plot's own place
    owner.Calcul |= 1u << (k.Inverter ? kConvBit3Voltages : kConvBit3BuckRatios);
    conv.VNomEff = {0, 1.0, 1.2, 1.4};
    for (int v = 1; v <= 3; ++v) FillHand(*conv.NewVoltageProfile(v), 0.97 + 0.01 * v);
    TConvertPlot three(&conv, false);
    ASSERT_TRUE(three.Paint(c));
    ASSERT_TRUE(c.LegendPlace.has_value());
    EXPECT_DOUBLE_EQ(c.LegendPlace->XPage, k.Place.XPage);
    EXPECT_DOUBLE_EQ(c.LegendPlace->YPage, k.Place.YPage);
    EXPECT_EQ(c.LegendPlace->YFromMarge, k.Place.YFromMarge);
    EXPECT_DOUBLE_EQ(c.LegendPlace->YMm, k.Place.YMm);
    EXPECT_DOUBLE_EQ(c.LegendPlace->StepMm, k.Place.StepMm);
  }
}

}  // namespace
}  // namespace tarvik
