// The pump's characteristic plots: the parameter values chosen from the pump (nice steps), the curves of a family
// against the pump's straight F(P) lines, efficiency labels from rho g Q H, limit lines, and the report's data
// curve plots by curve model.
#include "components/pumping/pump_plot_data.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "components/pumping/pump.h"
#include "components/pumping/pump_fixtures.h"
#include "components/pumping/pump_report.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

constexpr double kM = kBarPerMWater;  // heads are shown in metres of water

// Y of a channel at x, between its two neighbouring points; -1 outside.
double YAt(const TContentChannel& c, double x) {
  for (size_t i = 1; i < c.Points.size(); ++i) {
    const TContentPoint& a = c.Points[i - 1];
    const TContentPoint& b = c.Points[i];
    if (x >= a.X && x <= b.X) return b.X > a.X ? a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X) : a.Y;
  }
  return -1;
}

TEST(PumpPlot, HeadParametersAreNiceSteps) {
  TPump p;
  test::MakeFlowPower(p);
  // Heads 10 m to 50 m: a step of 40 / 5 rounded to 2 is 8, the top 50 rounded to 3 is 51.
  p.Head_Min = 10 * kM, p.Head_Max = 50 * kM;
  for (tPumpPlotType kind : {ppPlotF_P_H, ppPlotE_F_H, ppPlotV_P_H}) {
    TPumpPlot plot(p, kind);
    plot.SetParametres();
    EXPECT_EQ(plot.ParamType, 3);
    const double want[5] = {19, 27, 35, 43, 51};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(plot.ParamP[i] / kM, want[i], 1e-9) << "kind " << int(kind) << " " << i;
    EXPECT_EQ(plot.NomParam, T("Head", toCapital | toEqualAfter));
  }
}

TEST(PumpPlot, VoltageAndPowerParameters) {
  TPump p;
  test::MakeFlowPower(p);
  TPumpPlot iv(p, ppPlotI_F_V);
  iv.SetParametres();
  // 48 V nominal: steps of 48 / 6 = 8 V around it; channel 1 holds the nominal head.
  EXPECT_DOUBLE_EQ(iv.ParamP[0], p.Head_Nom);
  EXPECT_DOUBLE_EQ(iv.ParamP[1], 40);
  EXPECT_DOUBLE_EQ(iv.ParamP[2], 48);
  EXPECT_DOUBLE_EQ(iv.ParamP[3], 56);
  EXPECT_DOUBLE_EQ(iv.ParamP[4], 64);
  // F(P) curves from 200 to 1000 W: the step N(1000 / 20) = 50, the top 1000, the bottom 200, the power step
  // 800 / 5 = 160 rounded to N(40) = 50 is 150.
  TPumpPlot hf(p, ppPlotH_F_P);
  hf.SetParametres();
  EXPECT_EQ(hf.ParamType, 2);
  const double want[5] = {1000, 850, 700, 550, 400};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(hf.ParamP[i], want[i]) << i;
}

TEST(PumpPlot, FlowPowerFamilyFollowsTheCurves) {
  TPump p;
  test::MakeFlowPower(p);  // 4 bar: F = 0.006 (P - 200); 2 bar: F = 0.01 (P - 100)
  ASSERT_TRUE(p.VerifPump().HasNoErrorOrWarning());
  TPumpPlot plot(p, ppPlotF_P_H);
  plot.SetParametres();
  plot.ParamP = {4, 2, 0, 0, 0};
  plot.SetUnits_Titres();
  ASSERT_TRUE(plot.SetCurves());
  EXPECT_EQ(plot.NCurves, 2);
  EXPECT_NEAR(plot.XMinTrace[0], 200, 1);  // the threshold power: no flow below it
  EXPECT_NEAR(plot.XMinTrace[1], 100, 1);
  EXPECT_DOUBLE_EQ(plot.XMaxP, 900);        // the largest nominal power
  EXPECT_NEAR(plot.YMaxP, 8.0, 0.01);       // 0.01 x (900 - 100) at 2 bar
  const TCurveSetContent c = plot.Content();
  const TContentChannel* c1 = c.Channel(1);
  const TContentChannel* c2 = c.Channel(2);
  ASSERT_NE(c1, nullptr);
  ASSERT_NE(c2, nullptr);
  EXPECT_EQ(c.Channel(3), nullptr);  // parameter 0: no curve
  EXPECT_NEAR(YAt(*c1, 600), 2.4, 0.01);
  EXPECT_NEAR(YAt(*c2, 600), 5.0, 0.01);
  EXPECT_EQ(c1->Title, T("Head", toCapital | toEqualAfter) + ReStr(4 / kM, 0, 1) + " " + TUnits::UName(uimeterW));
  // Efficiency labels at 100, 300, 500, 700, 900 W of the 2 bar curve: at 500 W, 4 m3/h x 2 bar = 222.2 W of
  // water, 44.4 %; at 900 W, 8 m3/h: 49.4 %.
  auto hasText = [&c](const std::string& s) {
    return std::any_of(c.Texts.begin(), c.Texts.end(), [&s](const TContentText& t) { return t.Text == s; });
  };
  const std::string pc = " " + TUnits::UName(uiPCent);
  EXPECT_TRUE(hasText("44.4" + pc));
  EXPECT_TRUE(hasText("49.4" + pc));
}

TEST(PumpPlot, EfficiencyAgainstPowerAndHeadLimits) {
  TPump p;
  test::MakeFlowPower(p);
  TPumpPlot e(p, ppPlotE_P_H);
  e.SetParametres();
  e.ParamP = {2, 0, 0, 0, 0};
  e.SetUnits_Titres();
  ASSERT_TRUE(e.SetCurves());
  // rho g Q H / P at 2 bar and 600 W: 5 m3/h x 2 bar / 36 x 1000 = 277.8 W, 46.3 %, shown in %.
  const TCurveSetContent c = e.Content();
  ASSERT_NE(c.Channel(1), nullptr);
  EXPECT_NEAR(YAt(*c.Channel(1), 600), 46.3, 0.5);
  EXPECT_EQ(c.AxisY.Title, T("GlobalEfficiency", toCapital) + " [" + TUnits::UName(uiPCent) + "]");

  TPumpPlot h(p, ppPlotH_F_P);
  h.SetParametres();
  h.SetUnits_Titres();
  h.SetCurves();
  const TCurveSetContent hc = h.Content();
  // Head minimum and maximum as dotted lines at 0.5 and 4 bar in metres.
  ASSERT_EQ(hc.Straights.size(), 2u);
  EXPECT_NEAR(hc.Straights[0].Intercept, 0.5 / kM, 1e-9);
  EXPECT_NEAR(hc.Straights[1].Intercept, 4.0 / kM, 1e-9);
}

TEST(PumpPlot, DataCurvesAndReportPlots) {
  TPump p;
  test::MakeFlowPower(p);
  TPumpPlot d(p, ppPlotH_F_P_Data);
  d.SetParametres();
  d.SetUnits_Titres();
  EXPECT_FALSE(d.SetCurves());  // no computed family
  const TCurveSetContent c = d.Content();
  // Two F-P curves, each a line and its three measured points labelled with the efficiency.
  ASSERT_EQ(c.Channels.size(), 4u);
  EXPECT_EQ(c.Channels[1].Points.size(), 3u);
  EXPECT_EQ(c.Texts.size(), 6u);
  // The H-F data plot of a pump without H-F curves draws none and takes the computed family's heads, a
  // hundredth above the maximum head (not the F-P curves' largest head).
  TPump h;
  test::MakeFlowPower(h);
  h.Head_Max = 4.5;
  TPumpPlot t(h, ppPlotH_F_P_Test);
  t.SetParametres();
  t.SetUnits_Titres();
  t.SetCurves();
  const TCurveSetContent tc = t.Content();
  EXPECT_TRUE(tc.Channels.empty());
  EXPECT_NEAR(tc.AxisY.ValMax, 4.5 * 1.01 / kM, 1e-9);
  EXPECT_EQ(PumpPlotTypeOfName("E_P_H"), ppPlotE_P_H);
  EXPECT_EQ(PumpPlotTypeOfName("nonsense"), pplNone);

  // The report: one data plot for an F(P) pump, two for the others.
  TPumpReport r = PumpReportContent(p, PumpPrintOptions(p));
  const TReportBlockContent* graphs = nullptr;
  for (const TReportBlockContent& b : r.Block.Children)
    if (b.Title == T("PumpParameterGraphs")) graphs = &b;
  ASSERT_NE(graphs, nullptr);
  ASSERT_EQ(graphs->Children.size(), 1u);
  ASSERT_TRUE(graphs->Children[0].Image.has_value());
  const TCurveSetContent& fp = graphs->Children[0].Image->Plot;
  const TContentChannel* pts = fp.Channel(1);  // points of the first curve: (200, 0), (600, 2.4), (1000, 4.8)
  ASSERT_NE(pts, nullptr);
  ASSERT_EQ(pts->Points.size(), 3u);
  EXPECT_DOUBLE_EQ(pts->Points[1].X, 600);
  EXPECT_DOUBLE_EQ(pts->Points[1].Y, 2.4);
  TPump q;
  test::MakeCentrifugal(q);
  r = PumpReportContent(q, PumpPrintOptions(q));
  int nPlots = 0;
  for (const TReportBlockContent& b : r.Block.Children)
    if (b.Title == T("PumpParameterGraphs")) nPlots = static_cast<int>(b.Children.size());
  EXPECT_EQ(nPlots, 2);
}

}  // namespace
}  // namespace tarvik
