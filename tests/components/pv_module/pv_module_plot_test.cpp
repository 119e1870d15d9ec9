// The module characteristic plot's families (I-V, P-V, efficiency against irradiance and temperature, series and
// shunt resistances) against the module's datasheet and first-order hand figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "components/pv_module/pv_module_report.h"
#include "components/test_modules.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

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

// With the running temperature, the I-V family's scale is read at the ambient temperature it is given (the
// coolest the cells can be), and the efficiency family of cell temperatures still writes its table, each row at
// its irradiance's running temperature.
TEST_F(PVModulePlotTest, RunningTemperatureScaleAndTable) {
  TPVModuleIVPlotSettings set;
  set.TempIrrad = true;
  set.Param1 = 20;
  set.Param2 = 29;
  const TCurveSetContent iv = PVModuleIVPlotContent(m, set);
  EXPECT_NEAR(iv.AxisX.ValMax, m.CaractV(1000, 20, 0, 1, 1e-5) * 1.05, 1e-6);
  set.PlotType = 3;
  set.ParamType = 2;
  set.ParamP = {10, 40, 70, 0, 0};
  const TCurveSetContent eff = PVModuleIVPlotContent(m, set);
  const std::string temp = T("Temp_Short");
  int rows = 0;
  for (const std::string& line : eff.ColumnLines)
    if (line.find(" W/m") != std::string::npos && line.find(temp) != std::string::npos) ++rows;
  EXPECT_GE(rows, 4);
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

// The default plot: five I-V curves each named on the curve at a fifth of the voltage axis (where the current is
// still nearly the short-circuit current, 10.5 A x G / 1000), a dot and the power at each maximum, the cell
// temperature once in the text column. One non-zero entry draws one curve.
TEST_F(PVModulePlotTest, DefaultFamilyNamesItsIrradiancesOnTheCurves) {
  const TCurveSetContent p = PVModuleIVPlotContent(m);
  ASSERT_EQ(p.Channels.size(), 5u);
  ASSERT_EQ(p.Marks.size(), 5u);
  ASSERT_EQ(p.Texts.size(), 10u);
  ASSERT_EQ(p.ColumnLines.size(), 1u);
  EXPECT_NE(p.ColumnLines[0].find("25"), std::string::npos) << p.ColumnLines[0];
  const double gs[] = {1000, 800, 600, 400, 200};
  for (size_t i = 0; i < 5; ++i) {
    const TContentText& power = p.Texts[2 * i];
    const TContentText& named = p.Texts[2 * i + 1];
    EXPECT_NEAR(LastNumber(power.Text), p.Marks[i].At.Y * p.Marks[i].At.X, 0.051) << power.Text;
    EXPECT_EQ(named.Text, T("IncidentIrrad", toCapital | toEqualAfter) + ReStr(gs[i], 0, 0) + " " +
                              TUnits::UName(uiW_m2));
    EXPECT_NEAR(named.At.X, 0.2 * p.AxisX.ValMax, 1e-9);
    EXPECT_NEAR(named.At.Y, 10.5 * gs[i] / 1000, 0.02 * 10.5 * gs[i] / 1000) << gs[i];
    EXPECT_EQ(named.OffsetYmm, 3);
  }
  TPVModuleIVPlotSettings one;
  one.ParamP = {1000, 0, 0, 0, 0};
  EXPECT_EQ(PVModuleIVPlotContent(m, one).Channels.size(), 1u);
}

// The curve drawer's texts by option bit, against the datasheet (Voc 49.5 V, Isc 10.5 A, 9.9 A at 40.404 V).
TEST_F(PVModulePlotTest, CurveDrawerTextsByOption) {
  TCurveSetContent p;
  p.AxisX.ValMax = 52;
  p.AxisY.ValMax = 11.5;
  TPVModuleIVPlotState st;
  const size_t at = DrawsIVCurve(p, m, st, 2, (1u << 2) | (1u << 3) | (1u << 6) | (1u << 20) | (1u << 21), 5, 0xFF);
  ASSERT_EQ(p.ColumnLines.size(), 3u);
  EXPECT_NEAR(LastNumber(p.ColumnLines[0]), 400.0, 1.0) << p.ColumnLines[0];
  EXPECT_NE(p.ColumnLines[1].find("49.50"), std::string::npos) << p.ColumnLines[1];
  EXPECT_NE(p.ColumnLines[1].find("10.50"), std::string::npos) << p.ColumnLines[1];
  EXPECT_NEAR(LastNumber(p.ColumnLines[2]), 9.9, 0.011) << p.ColumnLines[2];
  EXPECT_NEAR(m.VMax, 40.404, 0.3);
  EXPECT_NE(p.ColumnLines[2].find(ReStr(m.VMax, 0, 2) + " "), std::string::npos) << p.ColumnLines[2];
  // Two curve titles: the curve's own legend entry and one more without values.
  ASSERT_EQ(p.Channels.size(), 2u);
  EXPECT_EQ(at, 0u);
  EXPECT_EQ(p.Channels[0].Line, TContentLine::clDotLineS);
  EXPECT_EQ(p.Channels[0].Title, p.ColumnLines[0]);
  EXPECT_TRUE(p.Channels[1].Points.empty());
  EXPECT_TRUE(p.Channels[1].LegendWhenEmpty);
  EXPECT_NE(p.Channels[1].Title.find("1000"), std::string::npos);
  EXPECT_TRUE(p.Marks.empty() && p.Texts.empty());
  // Bit 14: the curve begins on its reverse-bias segment; without it at 0 V.
  TCurveSetContent rev;
  rev.AxisX.ValMin = -10;
  rev.AxisX.ValMax = 52;
  rev.AxisY.ValMax = 11.5;
  DrawsIVCurve(rev, m, st, 1, 1u << 14, 1, 0);
  DrawsIVCurve(rev, m, st, 2, 0, 1, 0);
  EXPECT_LT(rev.Channels[0].Points.front().X, -1e-3);
  EXPECT_GE(rev.Channels[1].Points.front().X, -1e-9);
}

// The relative-efficiency table by option: headings (relative to STC or to 1000 W/m²), the reference line with the
// efficiency at 1000 W/m² (400 W on 2 m²: 20.00 %), the rows at 800 to 200 W/m².
TEST_F(PVModulePlotTest, RelativeEfficiencyTableByOption) {
  struct Case {
    int options;
    std::vector<std::string> starts;  // the lines' beginnings; "*" for a row
  };
  const std::string stc = T("WithRespectToSTC"), to1000 = T("WithRespectTo1000Wm2");
  const std::string heading = T("RelativeEfficiency", toCapital);
  const Case cases[] = {{1, {"800", "600", "400", "200"}},
                        {2, {heading, stc}},
                        {4, {heading, to1000}},
                        {8, {"1000"}},
                        {11, {heading, stc, "1000", "800", "600", "400", "200"}}};
  const TPVModuleIVPlotState st;
  for (const Case& c : cases) {
    TCurveSetContent p;
    RelativeEfficTable(p, m, st, c.options, 25);
    ASSERT_EQ(p.ColumnLines.size(), c.starts.size()) << c.options;
    for (size_t k = 0; k < c.starts.size(); ++k)
      EXPECT_EQ(p.ColumnLines[k].rfind(c.starts[k], 0), 0u) << c.options << ": " << p.ColumnLines[k];
    if ((c.options & 8) != 0) {
      const std::string& ref = p.ColumnLines[(c.options & 6) != 0 ? 2 : 0];
      EXPECT_NEAR(LastNumber(ref), 20.0, 0.04) << ref;
    }
  }
  // A row at 200 W/m²: the efficiency there against the one at 1000 W/m², both at 25 °C.
  TCurveSetContent p;
  RelativeEfficTable(p, m, st, 1, 25);
  const double rel = (m.PMaxPV(200, 25, 1, 1e-5) / 200 / (m.PMaxPV(1000, 25, 1, 1e-5) / 1000) - 1) * 100;
  EXPECT_NEAR(LastNumber(p.ColumnLines[3]), rel, 0.051) << p.ColumnLines[3];
}

// The model page's plot: the curves for the module's own, the smallest and the largest series resistance all pass
// through the datasheet's Isc, Vmpp/Impp and Voc; the own curve solves the one-diode equation of the fitted
// parameters (an independent bisection); the module's model comes back unchanged.
TEST_F(PVModulePlotTest, ModelPlotThroughTheDatasheetPoints) {
  m.RSMax = m.CalculRSMax_Vco();
  ASSERT_GT(m.RSMax, m.Rserie);
  const double rs = m.Rserie, iph = m.IPhRef, i0 = m.I0Ref, gamma = m.Gamma, pMax = m.PMax;
  for (int kind : {1, 2}) {
    const TCurveSetContent p = PVModuleModelPlotContent(m, kind);
    EXPECT_EQ(m.Rserie, rs);
    EXPECT_EQ(m.IPhRef, iph);
    EXPECT_EQ(m.I0Ref, i0);
    EXPECT_EQ(m.Gamma, gamma);
    EXPECT_EQ(m.PMax, pMax);
    ASSERT_EQ(p.Channels.size(), 3u);
    const double rsOf[] = {rs, 0, m.RSMax};
    const uint32_t colorOf[] = {0x000000, 0x00FF00, 0xFF0000};
    for (size_t c = 0; c < 3; ++c) {
      const TContentChannel& ch = p.Channels[c];
      EXPECT_EQ(ch.Color, colorOf[c]);
      EXPECT_NEAR(LastNumber(ch.Title), rsOf[c], 0.0006) << ch.Title;
      ASSERT_GT(ch.Points.size(), 20u) << ch.Title;
      // Short circuit 10.5 A, open circuit 49.5 V, 400 W at the top.
      if (kind == 1) {
        EXPECT_NEAR(ch.Points.front().Y, 10.5, 0.01) << ch.Title;
      }
      EXPECT_NEAR(ch.Points.back().X, 49.5, 0.05) << ch.Title;
      double top = 0, vTop = 0;
      for (const TContentPoint& q : ch.Points) {
        const double pw = kind == 1 ? q.X * q.Y : q.Y;
        if (pw > top) top = pw, vTop = q.X;
      }
      EXPECT_NEAR(top, 400, 0.004 * 400) << ch.Title;
      EXPECT_NEAR(vTop, 40.404, 1.5) << ch.Title;
    }
    // Red datasheet points: Voc, then Isc and the maximum power point (I-V) or the maximum power (P-V).
    ASSERT_EQ(p.Marks.size(), kind == 1 ? 3u : 2u);
    EXPECT_DOUBLE_EQ(p.Marks[0].At.X, 49.5);
    EXPECT_NEAR(p.Marks.back().At.Y, kind == 1 ? 9.9 : 9.9 * 40.404, 1e-9);
    for (const TContentMark& k : p.Marks) EXPECT_EQ(k.Color, 0x0000FFu);
    EXPECT_EQ(p.Straights.empty(), kind == 2);
    if (kind == 1) {
      // The shunt slope from Isc: -1/500 A/V, its text at the X axis's end.
      EXPECT_DOUBLE_EQ(p.Straights[0].Slope, -1.0 / 500);
      EXPECT_DOUBLE_EQ(p.Straights[0].Intercept, 10.5);
      ASSERT_EQ(p.Texts.size(), 1u);
      EXPECT_EQ(p.Texts[0].Text.rfind("Rsh= 500 ", 0), 0u) << p.Texts[0].Text;
      EXPECT_DOUBLE_EQ(p.Texts[0].At.X, p.AxisX.ValMax);
      // The own curve against the one-diode equation of the fitted parameters.
      testing_modules::TDiodeOracle o;
      o.Iph = iph;
      o.I0 = i0 * 1e-9;
      o.Gamma = gamma;
      o.Rs = rs;
      o.Rsh = m.RShuntEff(1000);
      o.NCelS = 72;
      for (const TContentPoint& q : p.Channels[0].Points)
        if (q.X > 0.5 && q.X < 48) {
          EXPECT_NEAR(q.Y, o.Current(q.X), 0.01) << q.X;
        }
    }
  }
  // A largest series resistance that admits no model: the blue legend entry says so, the others are drawn.
  m.RSMax = 3;
  const TCurveSetContent p = PVModuleModelPlotContent(m, 1);
  EXPECT_EQ(m.RSMax, 3);
  EXPECT_EQ(m.Rserie, rs);
  ASSERT_EQ(p.Channels.size(), 3u);
  EXPECT_TRUE(p.Channels[2].Points.empty());
  EXPECT_NE(p.Channels[2].Title.find(": " + T("Impossible")), std::string::npos) << p.Channels[2].Title;
  EXPECT_FALSE(p.Channels[0].Points.empty());
  EXPECT_FALSE(p.Channels[1].Points.empty());
}

// The relative efficiency at 25 °C whatever the reference temperature; the subtitle names the reference.
TEST_F(PVModulePlotTest, ModelPlotRelativeEfficiencyAt25) {
  m.TRef = 40;
  const TCurveSetContent p = PVModuleModelPlotContent(m, 5);
  ASSERT_EQ(p.TitleLines.size(), 2u);
  EXPECT_EQ(p.TitleLines[1], T("CellsTemp") + " = 40 " + TUnits::UName(uiDegC)) << p.TitleLines[1];
  // The other kinds name the irradiance first and the temperature after it, as written.
  const TCurveSetContent iv = PVModuleModelPlotContent(m, 1);
  ASSERT_EQ(iv.TitleLines.size(), 2u);
  const std::string temp = ",  " + T("CellsTemp") + " = 40 " + TUnits::UName(uiDegC);
  EXPECT_EQ(iv.TitleLines[1].substr(iv.TitleLines[1].size() - temp.size()), temp) << iv.TitleLines[1];
  ASSERT_EQ(p.Channels.size(), 1u);
  const auto& pts = p.Channels[0].Points;
  ASSERT_EQ(pts.size(), 50u);
  EXPECT_NEAR(pts.back().Y, 0, 1e-9);
  const double e1000 = m.PMaxPV(1000, 25, 1, 1e-5) / 1000;
  const double at200 = (m.PMaxPV(200, 25, 1, 1e-5) / 200 / e1000 - 1) * 100;
  EXPECT_NEAR(pts[9].Y, at200, 1e-6);
  // At 40 °C the low-light loss differs: the curve is not that of the reference temperature.
  const double at200T40 = (m.PMaxPV(200, 40, 1, 1e-5) / 200 / (m.PMaxPV(1000, 40, 1, 1e-5) / 1000) - 1) * 100;
  EXPECT_GT(std::abs(at200 - at200T40), 0.05);
  ASSERT_EQ(p.Marks.size(), 5u);
  EXPECT_NEAR(p.Marks[0].At.Y, at200, 1e-6);
  ASSERT_EQ(p.ColumnLines.size(), 4u);
  EXPECT_NEAR(LastNumber(p.ColumnLines[3]), at200, 0.051) << p.ColumnLines[3];
  ASSERT_EQ(p.Straights.size(), 1u);
  EXPECT_EQ(p.Straights[0].Slope, 0);
  EXPECT_EQ(p.Straights[0].Intercept, 0);
}

// The shunt resistance against irradiance: the law through 2000 Ohm at 0 W/m² and the reference 500 Ohm at
// 1000 W/m² with its exponent 5.5 (hand figure at 205.1 W/m²: base (500 - 2000 e^-5.5) / (1 - e^-5.5) = 493.84,
// 493.84 + 1506.16 e^-(5.5 x 0.2051) = 981.26 Ohm), the reference point, and the measured points when there are.
TEST_F(PVModulePlotTest, ShuntResistanceLawAndPoints) {
  TCurveSetContent p = PVModuleRShuntPlotContent(m);
  ASSERT_EQ(p.Channels.size(), 2u);
  const auto& law = p.Channels[0].Points;
  ASSERT_EQ(law.size(), 40u);
  EXPECT_NEAR(law.front().Y, 2000, 0.5);
  EXPECT_NEAR(law.back().Y, 500, 0.5);
  EXPECT_NEAR(law[8].X, 8000.0 / 39, 1e-9);
  EXPECT_NEAR(law[8].Y, 981.26, 0.05);
  EXPECT_NEAR(p.AxisY.ValMax, 2100, 1e-9);
  EXPECT_EQ(p.Channels[1].Points.size(), 1u);
  EXPECT_NE(p.Channels[1].Title.find("500"), std::string::npos) << p.Channels[1].Title;
  EXPECT_EQ(p.Channels[1].PointRadiusMm, 0.9);
  // Two measured points 100 Ohm off the law on either side: a root mean square of 100 Ohm; the law is the one
  // fitted when it equals RP0Fit and RPExpFit.
  m.RpMesure = std::make_unique<TProfile>(3, 2);
  m.RpMesure->AddPoint(200, m.RShuntEff(200) + 100);
  m.RpMesure->AddPoint(600, m.RShuntEff(600) - 100);
  m.RP0Fit = m.RShunt_0;
  m.RPExpFit = m.RShuntExp;
  p = PVModuleRShuntPlotContent(m);
  ASSERT_EQ(p.Channels.size(), 3u);
  EXPECT_EQ(p.Channels[2].Points.size(), 2u);
  // Among measured points every point is of 0.8 mm.
  EXPECT_EQ(p.Channels[1].PointRadiusMm, 0.8);
  EXPECT_EQ(p.Channels[2].PointRadiusMm, 0.8);
  EXPECT_EQ(p.Channels[2].Title.rfind(T("FitOverPoints", toCapital), 0), 0u) << p.Channels[2].Title;
  EXPECT_NE(p.Channels[2].Title.find("Chi2=100 "), std::string::npos) << p.Channels[2].Title;
  m.RPExpFit = m.RShuntExp + 0.1;
  p = PVModuleRShuntPlotContent(m);
  EXPECT_EQ(p.Channels[2].Title.rfind(T("MeasuredPoints", toCapital), 0), 0u) << p.Channels[2].Title;
}

// Voc, Vmpp and Pmpp against module temperature: the reference is the sweep point nearest 25 °C (10 + 10 x 60/39 =
// 25.38 °C), the coefficients are the central differences of its neighbours, and the Voc coefficient matches the
// diode's hand figure -(Ns Eg / q - Voc + 3 n Ns kT / q) / T.
TEST_F(PVModulePlotTest, TemperatureCoefficientsAtTheReference) {
  const double pMax = m.PMax, vMax = m.VMax;
  const TCurveSetContent p = PVModuleTempCoeffPlotContent(m);
  EXPECT_EQ(m.PMax, pMax);
  EXPECT_EQ(m.VMax, vMax);
  ASSERT_EQ(p.Channels.size(), 5u);
  ASSERT_TRUE(p.AxisY2.has_value());
  const double tRef = 10 + 10 * 60.0 / 39, tLow = 10 + 9 * 60.0 / 39, tUp = 10 + 11 * 60.0 / 39;
  const TContentChannel& dot = p.Channels[4];
  ASSERT_EQ(dot.Points.size(), 1u);
  EXPECT_NEAR(dot.Points[0].X, tRef, 1e-9);
  EXPECT_TRUE(dot.SecondaryAxis);
  // The reference dot: 0.7 mm, two pixels thick.
  EXPECT_EQ(dot.PointRadiusMm, 0.7);
  EXPECT_EQ(dot.Line, TContentLine::clDouble);
  const double dVoc = (m.CaractV(1000, tUp, 0, 1, 1e-5) - m.CaractV(1000, tLow, 0, 1, 1e-5)) / (tUp - tLow);
  const double kTq = 1.38e-23 * 298.16 / 1.602e-19;
  EXPECT_NEAR(dVoc, -(72 * 1.12 - 49.5 + 3 * m.Gamma * 72 * kTq) / 298.16, 0.01);
  // "Voc: -123.4 mV/K (-0.25 %/K)": the millivolts, then the share of Voc at the reference.
  const std::string& vocTitle = p.Channels[0].Title;
  const double vocRef = m.CaractV(1000, tRef, 0, 1, 1e-5);
  EXPECT_NEAR(std::stod(vocTitle.substr(vocTitle.find(' ') + 1)), dVoc * 1000, 0.051) << vocTitle;
  EXPECT_NEAR(LastNumber(vocTitle), dVoc * 100 / vocRef, 0.0051) << vocTitle;
  // Pmpp: a few tenths of a percent per kelvin lost, as crystalline silicon does.
  const std::string& pTitle = p.Channels[2].Title;
  const double pRef = m.PMaxPV(1000, tRef, 1, 1e-5);
  const double dP = (m.PMaxPV(1000, tUp, 1, 1e-5) - m.PMaxPV(1000, tLow, 1, 1e-5)) / (tUp - tLow);
  m.PMax = pMax;
  EXPECT_NEAR(std::stod(pTitle.substr(pTitle.find(' ') + 1)), dP, 0.0006) << pTitle;
  EXPECT_NEAR(LastNumber(pTitle), dP * 100 / pRef, 0.0051) << pTitle;
  EXPECT_LT(LastNumber(pTitle), -0.2);
  EXPECT_GT(LastNumber(pTitle), -0.6);
  EXPECT_TRUE(p.Channels[2].SecondaryAxis);
  // The reference power's dotted line to the right end of the axis, its value written there, ending 1.5 mm before
  // the end and 2 mm above the line (the power falls as the module warms), read on the power axis.
  const TContentChannel& line = p.Channels[3];
  EXPECT_TRUE(line.Title.empty());
  ASSERT_EQ(p.Texts.size(), 1u);
  const TContentText& pRefText = p.Texts[0];
  EXPECT_EQ(pRefText.Text, "PRef=" + ReStr(pRef, 0, 1) + " " + TUnits::UName(uiWp));
  EXPECT_DOUBLE_EQ(pRefText.At.X, 70);
  EXPECT_NEAR(pRefText.At.Y, pRef, 1e-9);
  EXPECT_EQ(pRefText.PosHor, 2);
  EXPECT_EQ(pRefText.OffsetXmm, -1.5);
  EXPECT_EQ(pRefText.OffsetYmm, 2);
  EXPECT_TRUE(pRefText.SecondaryAxis);
  ASSERT_EQ(line.Points.size(), 2u);
  EXPECT_DOUBLE_EQ(line.Points[1].X, 70);
  EXPECT_NEAR(line.Points[1].Y, pRef, 1e-9);
  // The voltage axis reaches from 0.7 x the lowest Vmpp (at 70 °C) to the highest Voc (at 10 °C).
  EXPECT_NEAR(p.AxisY.ValMax, p.Channels[0].Points.front().Y, 1e-12);
  EXPECT_NEAR(p.AxisY.ValMin, 0.7 * p.Channels[1].Points.back().Y, 1e-12);
}

}  // namespace
}  // namespace tarvik
