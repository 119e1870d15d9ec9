// The module characteristic plot's families (I-V, P-V, efficiency against irradiance and temperature, series and
// shunt resistances) against the module's datasheet and first-order hand figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "components/pv_module/pv_module_report.h"
#include "components/test_modules.h"

namespace tarvik {
namespace {

// The made-up 400 Wp module (72 cells, Impp 9.9 A at Vmpp 40.404 V, 1.0 x 2.0 m).
class PVModulePlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_modules::Fill400WpModule(m);
    m.Commercial->Largeur = 1.0;
    m.Commercial->Hauteur = 2.0;
    ASSERT_FALSE(m.CalculModele(false, true, false).HasFatalError());
    ASSERT_TRUE(m.IsValidModel());
  }
  static double LastNumber(const std::string& s) {
    const size_t end = s.find_last_of("0123456789");
    size_t beg = end;
    while (beg > 0 && (std::isdigit(static_cast<unsigned char>(s[beg - 1])) || s[beg - 1] == '.' ||
                       s[beg - 1] == '-' || s[beg - 1] == '+'))
      --beg;
    return std::stod(s.substr(beg, end - beg + 1));
  }
  static double Top(const TContentChannel& c) {
    double top = 0;
    for (const TContentPoint& q : c.Points) top = std::max(top, q.Y);
    return top;
  }
  TPVModule m;
};

TEST_F(PVModulePlotTest, PowerCurvesReachTheDatasheetMaximum) {
  TPVModuleIVPlotSettings set;
  set.PlotType = 2;
  const TCurveSetContent p = PVModuleIVPlotContent(m, set);
  ASSERT_EQ(p.Channels.size(), 5u);
  EXPECT_NE(p.AxisY.Title.find("ower"), std::string::npos);
  // 9.9 A x 40.404 V = 400.0 W at 1000 W/m², 25 °C: the curve's top and its maximum-power dot.
  EXPECT_NEAR(Top(p.Channels[0]), 400.0, 0.004 * 400);
  EXPECT_NEAR(p.Marks[0].At.Y, 400.0, 0.002 * 400);
  EXPECT_NEAR(p.Marks[0].At.X, 40.404, 0.01 * 40.404);
  EXPECT_NEAR(p.AxisY.ValMax, 1.05 * 400, 0.01 * 400);
  const double gs[] = {1000, 800, 600, 400, 200};
  for (size_t i = 0; i < 5; ++i) {
    // Nearly proportional to the irradiance, a little less than proportional below.
    EXPECT_NEAR(p.Marks[i].At.Y, 400 * gs[i] / 1000, 0.06 * 400 * gs[i] / 1000) << gs[i];
    // The P-V family names its irradiance in the legend, not on the curve.
    EXPECT_NE(p.Channels[i].Title.find(std::to_string(static_cast<int>(gs[i]))), std::string::npos);
  }
}

// The resistance families change only the curve's resistance: near the maximum power point a series resistance
// larger by dR costs about Impp² dR, a shunt resistance going from R1 to R2 about Vmpp² (1/R2 - 1/R1); the module
// keeps its own resistances afterwards.
TEST_F(PVModulePlotTest, SeriesAndShuntFamiliesAgainstFirstOrderLosses) {
  struct Case {
    int param;
    double values[3];
  };
  const double rs0 = m.Rserie, rsh0 = m.Rshunt;
  const Case cases[] = {{3, {rs0 * 1000, rs0 * 1000 + 100, rs0 * 1000 + 200}}, {4, {rsh0, 200, 100}}};
  for (const Case& c : cases) {
    TPVModuleIVPlotSettings set;
    set.PlotType = 2;
    set.ParamType = c.param;
    set.Param1 = 1000;
    set.ParamP = {c.values[0], c.values[1], c.values[2], 0, 0};
    const double pMax = m.PMax;
    const TCurveSetContent p = PVModuleIVPlotContent(m, set);
    EXPECT_EQ(m.Rserie, rs0);
    EXPECT_EQ(m.Rshunt, rsh0);
    EXPECT_EQ(m.PMax, pMax);
    ASSERT_EQ(p.Channels.size(), 3u);
    const double p0 = p.Marks[0].At.Y;
    EXPECT_NEAR(p0, 400, 0.003 * 400);
    for (size_t i = 1; i < 3; ++i) {
      const double loss = c.param == 3 ? 9.9 * 9.9 * (c.values[i] - c.values[0]) / 1000
                                       : 40.404 * 40.404 * (1 / c.values[i] - 1 / c.values[0]);
      EXPECT_NEAR(p0 - p.Marks[i].At.Y, loss, 0.15 * loss) << c.param << " " << c.values[i];
      // The legend entry names the curve's maximum power.
      EXPECT_NEAR(LastNumber(p.Channels[i].Title), p.Marks[i].At.Y, 0.051) << p.Channels[i].Title;
    }
  }
}

// Efficiency against irradiance for one temperature, with the table of relative efficiencies at low light.
TEST_F(PVModulePlotTest, EfficiencyAndRelativeEfficiencyTable) {
  TPVModuleIVPlotSettings set;
  set.PlotType = 3;
  set.ParamType = 2;
  set.ParamP = {25, 0, 0, 0, 0};
  const TCurveSetContent p = PVModuleIVPlotContent(m, set);
  ASSERT_EQ(p.Channels.size(), 1u);
  const auto& pts = p.Channels[0].Points;
  ASSERT_EQ(pts.size(), 50u);
  EXPECT_DOUBLE_EQ(pts.front().X, 20);
  EXPECT_DOUBLE_EQ(pts.back().X, 1000);
  // 400 W on 2 m² under 1000 W/m²: 20.0 %.
  EXPECT_NEAR(pts.back().Y, 20.0, 0.002 * 20);
  // Two heading lines, the reference line with its 20.00 %, then 800 to 200 W/m², each the curve's efficiency
  // there against 20 %, one decimal, a plus sign before a gain.
  ASSERT_EQ(p.ColumnLines.size(), 7u);
  EXPECT_NEAR(LastNumber(p.ColumnLines[2]), 20.0, 0.04);
  const size_t at[] = {39, 29, 19, 9};  // the curve's points at 800, 600, 400 and 200 W/m²
  for (size_t k = 0; k < 4; ++k) {
    const std::string& row = p.ColumnLines[k + 3];
    const double rel = (pts[at[k]].Y / pts.back().Y - 1) * 100;
    EXPECT_NEAR(LastNumber(row), rel, 0.051) << row;
    EXPECT_EQ(row.find('+') != std::string::npos, rel > 0.05) << row;
  }
}

TEST_F(PVModulePlotTest, KindsByTheirAxesAndCurves) {
  struct Case {
    int plotType, paramType;
    bool tempIrrad;
    size_t channels;
    double xMax, yMin;
  };
  const Case cases[] = {{1, 1, false, 5, 0, 0},  {1, 2, false, 3, 0, 0}, {3, 2, true, 1, 1000, 0},
                        {4, 1, false, 3, 80, 0}, {5, 1, false, 0, 1000, -6}};
  for (const Case& c : cases) {
    TPVModuleIVPlotSettings set;
    set.PlotType = c.plotType;
    set.ParamType = c.paramType;
    set.TempIrrad = c.tempIrrad;
    if (c.paramType == 2) {
      set.Param1 = 1000;
      set.ParamP = {10, 40, 70, 0, 0};
    }
    if (c.plotType == 4) set.ParamP = {1000, 600, 200, 0, 0};
    if (c.tempIrrad) {
      set.Param1 = 20;
      set.Param2 = 29;
    }
    const TCurveSetContent p = PVModuleIVPlotContent(m, set);
    EXPECT_EQ(p.Channels.size(), c.channels) << c.plotType << c.paramType;
    if (c.xMax > 0) {
      EXPECT_DOUBLE_EQ(p.AxisX.ValMax, c.xMax) << c.plotType;
    }
    EXPECT_DOUBLE_EQ(p.AxisY.ValMin, c.yMin) << c.plotType;
  }
  // Cell temperatures 10, 40 and 70 °C: the I-V curves' open-circuit voltages fall with temperature.
  TPVModuleIVPlotSettings set;
  set.ParamType = 2;
  set.Param1 = 1000;
  set.ParamP = {10, 40, 70, 0, 0};
  const TCurveSetContent p = PVModuleIVPlotContent(m, set);
  ASSERT_EQ(p.Channels.size(), 3u);
  // The diode's open-circuit voltage falls by (Ns Eg / q - Voc + 3 n Ns kT / q) / T per kelvin: silicon's 1.12 eV,
  // 72 cells, 49.5 V, about 3.7 V for 30 K around 25 °C.
  const double kTq = 1.38e-23 * 298.16 / 1.602e-19;
  const double perK = (72 * 1.12 - 49.5 + 3 * m.Gamma * 72 * kTq) / 298.16;
  EXPECT_NEAR(p.Channels[0].Points.back().X - p.Channels[1].Points.back().X, 30 * perK, 0.3);
  EXPECT_GT(p.Channels[1].Points.back().X, p.Channels[2].Points.back().X);
}

}  // namespace
}  // namespace tarvik
