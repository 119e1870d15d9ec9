// Plot content of the fixed-voltage optimisation: which curves are drawn where, their sampling and legends, the
// points of MPP operation and of the chosen voltage.
#include <gtest/gtest.h>

#include "project/array_report/fixed_voltage_plot.h"

#include <algorithm>
#include <string>
#include <vector>

#include "project/array_operation/array_fixtures.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

// Seven voltages 210 .. 390 V (30 V MPP x 10 modules); the year's curve a parabola of 1000 W at 300 V, the one
// after wiring 10 % lower; average MPP operation 1050 W at 305 V.
TFixedVoltageOptimisation Parabolas() {
  TFixedVoltageOptimisation o;
  for (size_t j = 0; j < 7; ++j) {
    o.Voltages[j] = 210 + 30.0 * static_cast<double>(j);
    const double d = o.Voltages[j] - 300;
    for (size_t k = 0; k < 3; ++k) o.Power[k][j] = 1000 - d * d / 20;
    for (size_t k = 3; k < 6; ++k) o.Power[k][j] = 0.9 * (1000 - d * d / 20);
  }
  for (size_t k = 0; k < 6; ++k) {
    o.ValueVMax[k] = 300;
    o.ValuePMax[k] = k < 3 ? 1000 : 900;
  }
  o.ValuePmpp = {1050, 1050, 1050, 0, 0, 0};
  o.ValueVmpp = {305, 305, 305, 0, 0, 0};
  return o;
}

TEST(FixedVoltagePlot, YearCurveSampledOverTheVoltageRange) {
  double pOper = -1;
  const TCurveSetContent c = FixedVoltagePlotContent(Parabolas(), {}, pOper);
  const TContentChannel* year = c.Channel(1);
  ASSERT_NE(year, nullptr);
  ASSERT_EQ(year->Points.size(), 50u);
  EXPECT_DOUBLE_EQ(year->Points.front().X, 210);
  EXPECT_NEAR(year->Points.back().X, 390, 1e-9);
  EXPECT_NEAR(year->Points.front().Y, 1000 - 90.0 * 90 / 20, 1);
  EXPECT_EQ(year->Title, "Year, Optimal voltage = 300.0 V");
  EXPECT_DOUBLE_EQ(c.AxisY.ValMax, 1050 * 1.05);
  // The MPP point gains 5 % over the best fixed voltage.
  const TContentChannel* mpp = c.Channel(5);
  ASSERT_NE(mpp, nullptr);
  EXPECT_EQ(mpp->Points[0].X, 305);
  EXPECT_EQ(mpp->Title, T("AverMppOperXX", {PercentStr(5, 0, 1)}));
  EXPECT_EQ(pOper, -1);
  // Small points, the curves' optima being dots of 0.8.
  EXPECT_EQ(mpp->Kind, TContentCurveKind::ckPoints);
  EXPECT_DOUBLE_EQ(mpp->PointRadiusMm, 0.5);
}

// Each curve's optimum is a dot in its curve's colour; a curve without optimum leaves the percentage written last.
TEST(FixedVoltagePlot, OptimaInTheirCurvesColourAndThePercentageKept) {
  double pOper = 0;
  TFixedVoltagePlotOptions both;
  both.ShowRes = true;
  const TCurveSetContent c = FixedVoltagePlotContent(Parabolas(), both, pOper);
  ASSERT_EQ(c.Marks.size(), 2u);
  ASSERT_NE(c.Channel(1), nullptr);
  ASSERT_NE(c.Channel(2), nullptr);
  EXPECT_NE(c.Channel(1)->Color, c.Channel(2)->Color);
  EXPECT_EQ(c.Marks[0].Color, c.Channel(1)->Color);
  EXPECT_EQ(c.Marks[1].Color, c.Channel(2)->Color);

  TFixedVoltageOptimisation o = Parabolas();
  o.ValuePMax[3] = 0;  // the curve after wiring has no optimum
  both.ShowOper = true;
  both.VOper = 330;
  const TCurveSetContent k = FixedVoltagePlotContent(o, both, pOper);
  EXPECT_EQ(k.Channels.back().Title, T("ChoosenOperVoltageXX", {PercentStr(5, 0, 1)}));
}

TEST(FixedVoltagePlot, ChannelsOfTheSeasonsAndTheWiring) {
  double pOper = 0;
  TFixedVoltagePlotOptions both;
  both.ShowRes = true;
  both.ShowOper = true;
  both.VOper = 330;
  const TCurveSetContent c = FixedVoltagePlotContent(Parabolas(), both, pOper);
  ASSERT_NE(c.Channel(2), nullptr);
  EXPECT_EQ(c.Channel(2)->Title, "After wiring and diode, Optimal = 300.0 V");
  // 330 V on the curve after wiring: 0.9 x (1000 - 30^2 / 20) = 859.5 W, a loss of 4.5 %.
  EXPECT_NEAR(pOper, 859.5, 1);
  EXPECT_EQ(c.Channels.back().Title, T("ChoosenOperVoltageXX", {PercentStr(100 - pOper / 9, 0, 1)}));
  EXPECT_DOUBLE_EQ(c.Channels.back().PointRadiusMm, 0.5);

  TFixedVoltagePlotOptions seasons;
  seasons.ShowSeason = {false, true, true};
  const TCurveSetContent s = FixedVoltagePlotContent(Parabolas(), seasons, pOper);
  EXPECT_EQ(s.Channel(1), nullptr);
  ASSERT_NE(s.Channel(2), nullptr);
  EXPECT_EQ(s.Channel(2)->Title.rfind("Summer", 0), 0u);
  EXPECT_EQ(s.Channel(3)->Title.rfind("Winter", 0), 0u);

  TFixedVoltagePlotOptions none;
  none.ShowArray = false;
  const TCurveSetContent n = FixedVoltagePlotContent(Parabolas(), none, pOper);
  ASSERT_EQ(n.Channels.size(), 1u);  // no curve, the MPP point still
  EXPECT_EQ(n.Channels[0].Number, 5);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

TEST(FixedVoltagePlot, ReportPageTextsAndItsFourPlots) {
  const auto mod = testing_array::Module400();
  TFixedVoltageOptimisation o;
  o.NPSerie = 10;
  o.NPParall = 2;
  o.WireRes = 0.12;
  // A day of hours from 100 to 900 W/m2 at 20 C, in summer and in winter.
  std::vector<TFixedVoltageHour> hours;
  for (int season : {1, 3})
    for (double g = 100; g <= 900; g += 100) hours.push_back({g, 20, season});
  TFixedVoltagePageData d;
  d.MeteoComment = "Clear year";
  d.SiteName = "Geneva";
  d.Country = "Switzerland";
  d.Tilt = 0.5235987;
  d.ModuleModel = "M400";
  d.ModuleManufacturer = "Maker";
  d.WireLength = 25;
  d.NoWire = 3;
  const TReportBlockContent page = FixedVoltageReportPage(o, *mod, hours, d);
  EXPECT_NE(page.FindLine("and an array of 2 strings of 10 units of the following PV module:"), nullptr);
  EXPECT_NE(page.FindLine("@at  Geneva  (Switzerland)"), nullptr);
  EXPECT_NE(page.FindLine("@M400    from    Maker"), nullptr);
  EXPECT_NE(page.FindLine("( Circuit 25 meter of wire 4 mm², i.e. 120 mOhm )"), nullptr);
  // The headings centred in 14 points, the texts at the margin in 11, the module's line centred; a separation line
  // under it, then the texts (the seasons' and the wiring's captions centred in 8 points) and plots in reading order.
  struct TStyle {
    const char* Name;
    bool Centred;
    double Size;
  };
  for (const TStyle& s : {TStyle{"FixedVoltageTitle", true, 14}, TStyle{"FixedVoltageIntro", false, 11},
                          TStyle{"FixedVoltageMeteo", true, 11}, TStyle{"FixedVoltagePlane", false, 11},
                          TStyle{"FixedVoltageModule", true, 11}, TStyle{"FixedVoltageSeasonsText", true, 8},
                          TStyle{"FixedVoltageWiringText", true, 8}}) {
    const TReportBlockContent* b = page.Find(s.Name);
    ASSERT_NE(b, nullptr) << s.Name;
    EXPECT_EQ(b->TextCentred, s.Centred) << s.Name;
    EXPECT_EQ(b->TextSizePt, s.Size) << s.Name;
  }
  EXPECT_EQ(page.Find("FixedVoltageTitle")->Lines.front().Title, "@PV array used at Fixed voltage :");
  EXPECT_EQ(page.Find("FixedVoltageSubtitle")->Lines.front().Title, "@Optimization of the operating voltage");
  EXPECT_EQ(page.Find("FixedVoltageIntro")->Lines.front().Title,
            "Gives the average array power when used at a given fixed voltage,");
  // Under the page's half line between blocks: 1.5 lines down to the second heading, four to the introduction,
  // half a line to the meteo file.
  EXPECT_EQ(page.Find("FixedVoltageTitle")->SpaceBelowLines + 0.5, 1.5);
  EXPECT_EQ(page.Find("FixedVoltageSubtitle")->SpaceBelowLines + 0.5, 4);
  EXPECT_EQ(page.Find("FixedVoltageIntro")->SpaceBelowLines + 0.5, 0.5);
  ASSERT_GE(page.Children.size(), 11u);
  EXPECT_EQ(page.Children[6].Name, "LineSeparator");
  EXPECT_TRUE(page.Children[6].Lines.empty());
  EXPECT_EQ(page.Children[7].Lines.at(0).Title, "Array performance according to seasons");
  EXPECT_EQ(page.Children[9].Lines.at(0).Title, "User operating voltage after wiring resistance");
  // The four plots in two pairs side by side: each pair one full-width row of two columns, a plot in each.
  const auto pairOf = [&](size_t aRow, const char* aLeft, const char* aRight) {
    SCOPED_TRACE(aLeft);
    const TReportBlockContent& row = page.Children.at(aRow);
    EXPECT_EQ(row.BlockWidth, 99);
    EXPECT_EQ(row.ChildColumns, 2);
    ASSERT_EQ(row.Children.size(), 2u);
    EXPECT_EQ(row.Children[0].Name, aLeft);
    EXPECT_EQ(row.Children[1].Name, aRight);
    for (const TReportBlockContent& c : row.Children) {
      ASSERT_TRUE(c.Image.has_value());
      EXPECT_EQ(c.BlockWidth, 1);
      EXPECT_EQ(c.Image->ColumnsInParent, 1);
    }
  };
  pairOf(8, "FixedVoltageSeasonsW", "FixedVoltageSeasonsPC");
  pairOf(10, "FixedVoltageYearWiring", "FixedVoltageSummerWiring");
  // The relative plot peaks at 100 % for every season it draws.
  const TCurveSetContent& pc = page.Find("FixedVoltageSeasonsPC")->Image->Plot;
  ASSERT_NE(pc.Channel(1), nullptr);
  double top = 0;
  for (const TContentPoint& p : pc.Channel(1)->Points) top = std::max(top, p.Y);
  EXPECT_NEAR(top, 100, 1.5);
}

}  // namespace
}  // namespace tarvik
