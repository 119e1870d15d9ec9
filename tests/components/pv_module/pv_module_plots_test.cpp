// The module dialog's plots of the model against the user's data and of its correction factors: the operating
// points and a measured curve against the independent diode oracle, the Sandia, spectral and concentrator factors
// against their polynomials and slopes worked out by hand, and the open-circuit voltage family against the
// datasheet and the fit it must allow.
#include "components/pv_module/pv_module_plots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "components/pv_module/meas_points.h"
#include "components/pv_module/oper_points.h"
#include "components/pv_module/pv_module.h"
#include "components/pv_module/sandia_module.h"
#include "components/test_modules.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

using testing_modules::FillFromOracle;
using testing_modules::TDiodeOracle;

// A module fitted with the oracle's own series resistance, so that its model is the oracle's circuit at 25 °C.
class PVModulePointsPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillFromOracle(mod, oracle);
    mod.RSMax = mod.CalculRSMax_Vco();
    mod.Rserie = oracle.Rs;
    ASSERT_FALSE(mod.CalculModele(false, true, false).HasFatalError());
    ASSERT_TRUE(mod.IsValidModel());
  }
  double OracleRelEffic(double g) const { return (oracle.Pmax(g) / g / (oracle.Pmax(1000) / 1000) - 1) * 100; }
  TOperPoints& Points() {
    mod.OperPoints.reset(new TOperPoints(&mod));
    TOperPoints& ops = *mod.OperPoints;
    ops.CreateWorkModule();
    ops.CreateSTCFromModule();
    for (double g : {800.0, 400.0, 200.0}) {
      TOperPoint* p = ops.AddPoint();
      p->OPGRef = g, p->OPTRef = 25, p->OPRelEffic = OracleRelEffic(g);
    }
    TOperPoint* hot = ops.AddPoint();
    hot->OPGRef = 600, hot->OPTRef = 50, hot->OPRelEffic = -1;
    return ops;
  }
  TDiodeOracle oracle;
  TPVModule mod;
};

TEST_F(PVModulePointsPlotTest, OperatingPointsAgainstTheModel) {
  Points();
  // Efficiencies: one curve per temperature, the 25 °C curve ending at the oracle's efficiency at 1000 W/m².
  TCurveSetContent p = PVModuleOperPointsPlotContent(mod, 1);
  ASSERT_EQ(p.Channels.size(), 2u);
  EXPECT_EQ(p.Channels[0].Title, "25.0 " + TUnits::UName(uiDegC));
  EXPECT_EQ(p.Channels[1].Title, "50.0 " + TUnits::UName(uiDegC));
  EXPECT_EQ(p.Channels[0].Color, 0x008000u);
  EXPECT_EQ(p.Channels[1].Color, 0x000080u);
  EXPECT_EQ(p.LegendLineMm, 5);
  ASSERT_EQ(p.Channels[0].Points.size(), 50u);
  EXPECT_DOUBLE_EQ(p.Channels[0].Points.front().X, 50);
  EXPECT_DOUBLE_EQ(p.Channels[0].Points.back().X, 1000);
  const double eff1000 = oracle.Pmax(1000) * 100 / (1000 * mod.ModuleAreaEff());
  EXPECT_NEAR(p.Channels[0].Points.back().Y, eff1000, 0.003 * eff1000);
  // Hotter is less efficient; the 50 °C point is drawn in that curve's colour.
  EXPECT_LT(p.Channels[1].Points.back().Y, p.Channels[0].Points.back().Y - 0.5);
  const auto hotMark = std::find_if(p.Marks.begin(), p.Marks.end(), [](const TContentMark& k) { return k.At.X == 600; });
  ASSERT_NE(hotMark, p.Marks.end());
  EXPECT_EQ(hotMark->Color, 0x000080u);

  // Relative efficiencies: the 25 °C curve is the oracle's relative efficiency wherever the points lie.
  p = PVModuleOperPointsPlotContent(mod, 2);
  for (const TContentPoint& q : p.Channels[0].Points) {
    if (q.X >= 200) { EXPECT_NEAR(q.Y, OracleRelEffic(q.X), 0.15) << q.X; }
  }
  // The reference dot at (1000, 0) and the model's table at 800..200 W/m².
  const auto ref = std::find_if(p.Marks.begin(), p.Marks.end(), [](const TContentMark& k) { return k.RadiusMm == 1.5; });
  ASSERT_NE(ref, p.Marks.end());
  EXPECT_EQ(ref->At.X, 1000);
  EXPECT_NEAR(ref->At.Y, 0, 1e-9);
  ASSERT_EQ(p.ColumnLines.size(), 5u);
  const std::string& row200 = p.ColumnLines[4];
  EXPECT_EQ(row200.rfind("200 ", 0), 0u) << row200;
  EXPECT_NEAR(std::stod(row200.substr(row200.find(", ") + 2)), OracleRelEffic(200), 0.15) << row200;

  // Model minus points: the 25 °C points were given the oracle's values, so their errors are near 0; the 50 °C
  // point has no 1000 W/m² point of its temperature to be relative to and is left out.
  p = PVModuleOperPointsPlotContent(mod, 3);
  ASSERT_EQ(p.Channels.size(), 1u);
  EXPECT_EQ(p.Channels[0].Points.size(), 4u);
  // Points of 1 mm, legend lines of 3 mm.
  EXPECT_EQ(p.Channels[0].PointRadiusMm, 1);
  EXPECT_EQ(p.LegendLineMm, 3);
  for (const TContentPoint& q : p.Channels[0].Points) EXPECT_NEAR(q.Y, 0, 0.15) << q.X;
  EXPECT_EQ(p.AxisY.ValMin, -3);
  // The errors are read against a heavy zero line.
  ASSERT_EQ(p.Straights.size(), 1u);
  EXPECT_EQ(p.Straights[0].Slope, 0);
  EXPECT_EQ(p.Straights[0].Intercept, 0);
  EXPECT_EQ(p.Straights[0].Line, TContentLine::clTriple);
  EXPECT_EQ(p.Straights[0].Color, kContentPenColor);  // in the pen of the points drawn last
}

TEST_F(PVModulePointsPlotTest, IscCheckLeavesOutWhatCannotBeComputed) {
  TOperPoints& ops = Points();
  // 2 % more current than proportional at 800 W/m²; the other low-light points have no Isc.
  ops.OperPoint(2)->OPIsc = 1.02 * ops.OperPoint(1)->OPIsc * 0.8;
  ops.OperPoint(2)->RelEfficCalc = true;
  const TCurveSetContent p = PVModuleOperPointsPlotContent(mod, 4);
  ASSERT_EQ(p.Channels.size(), 1u);
  ASSERT_EQ(p.Channels[0].Points.size(), 2u);  // the STC point and the 800 W/m² one
  EXPECT_NEAR(p.Channels[0].Points[1].X, 800, 1e-9);
  EXPECT_NEAR(p.Channels[0].Points[1].Y, 2.0, 0.01);
  // Without a list only the axes.
  mod.OperPoints.reset();
  EXPECT_TRUE(PVModuleOperPointsPlotContent(mod, 1).Channels.empty());
}

TEST_F(PVModulePointsPlotTest, MeasuredCurveAgainstTheModel) {
  TMeasPoints meas(&mod, 0);
  const double voc = oracle.Voc();
  for (double v = 0; v < 30.5; v += 2) meas.AddItem(v, oracle.Current(v));
  for (double v = 31; v < voc; v += 0.5) meas.AddItem(v, oracle.Current(v));
  meas.AddItem(voc, 0.0);
  meas.SetCubicProfile();
  ASSERT_LT(meas.Count(), 40);
  // The shunt slope from Isc: the oracle's 400 Ohm.
  TCurveSetContent p = PVModuleMeasPointsPlotContent(meas, false);
  const TContentChannel* shunt = p.Channel(3);
  ASSERT_NE(shunt, nullptr);
  ASSERT_EQ(shunt->Points.size(), 2u);
  const double slope = (shunt->Points[1].Y - shunt->Points[0].Y) / (shunt->Points[1].X - shunt->Points[0].X);
  EXPECT_NEAR(-1 / slope, oracle.Rsh, 0.05 * oracle.Rsh);
  EXPECT_EQ(p.Channel(1)->Points.size(), static_cast<size_t>(meas.Count()));
  // The resistance is written in from the frame's right side (the axis 3 % beyond the last point), level with the
  // line's end.
  ASSERT_EQ(p.Texts.size(), 1u);
  EXPECT_EQ(p.Texts[0].Text.rfind("Rsh = ", 0), 0u);
  EXPECT_NEAR(p.Texts[0].At.X, 1.03 * voc, 1e-9);
  EXPECT_EQ(p.Texts[0].At.Y, shunt->Points[1].Y);
  EXPECT_EQ(p.Texts[0].OffsetXmm, -22);
  EXPECT_TRUE(p.Texts[0].XFromFrameEnd);
  EXPECT_EQ(p.Channel(1)->PointRadiusMm, 0.6);
  // With the model: the measuring module fitted with the oracle's resistance gives back the oracle's curve, on
  // at least 40 values; the measured maximum power is the oracle's.
  meas.PVModuleMeas->Rserie = oracle.Rs;
  ASSERT_FALSE(meas.PVModuleMeas->CalculModele(false, true, false).HasFatalError());
  p = PVModuleMeasPointsPlotContent(meas, true);
  const TContentChannel* model = p.Channel(2);
  ASSERT_NE(model, nullptr);
  EXPECT_GE(model->Points.size(), 40u);
  for (const TContentPoint& q : model->Points) {
    if (q.X > 0 && q.X < voc) { EXPECT_NEAR(q.Y, oracle.Current(q.X), 0.03) << q.X; }
  }
  EXPECT_EQ(p.Channel(3), nullptr);
  ASSERT_EQ(p.Marks.size(), 3u);
  ASSERT_EQ(p.Texts.size(), 1u);
  const std::string& pm = p.Texts[0].Text;
  EXPECT_NEAR(std::stod(pm.substr(pm.find("= ") + 2)), oracle.Pmax(), 0.005 * oracle.Pmax()) << pm;
}

// The Sandia factors: the spectral polynomial weighted by half lies half-way between 1 and the polynomial; an
// incidence polynomial 1 - 0.0002 x² crosses 0 at 70.7 deg and its curve ends at the first point past it (71.5 deg);
// the module's own IAM is drawn beside it.
TEST(PVModuleFactorPlots, SandiaSpectralAndIncidence) {
  TPVModule m;
  EXPECT_TRUE(PVModuleSandiaParamPlotContent(m, 1).Channels.empty());
  m.SandiaModule.reset(new TSandiaPanneauPV(&m));
  TSandiaPanneauPV& s = *m.SandiaModule;
  s.A0 = 0.94, s.A1 = 0.05, s.A2 = -0.009, s.A3 = 0.0009, s.A4 = -0.00003;
  s.B0 = 1, s.B1 = 0, s.B2 = -0.0002, s.B3 = s.B4 = s.B5 = 0;
  m.SandiaAMCorr = 50;
  m.SetCalculBit(kPVMPlotOption, true);
  TCurveSetContent p = PVModuleSandiaParamPlotContent(m, 1);
  ASSERT_EQ(p.Channels.size(), 1u);
  ASSERT_EQ(p.Channels[0].Points.size(), 40u);
  for (const TContentPoint& q : p.Channels[0].Points) {
    const double am = q.X, f = 0.94 + am * (0.05 + am * (-0.009 + am * (0.0009 + am * -0.00003)));
    EXPECT_NEAR(q.Y, 1 - 0.5 * (1 - f), 1e-12) << am;
  }
  EXPECT_LT(p.AxisY.ValMin, p.Channels[0].Points.front().Y);
  p = PVModuleSandiaParamPlotContent(m, 2);
  ASSERT_EQ(p.Channels.size(), 2u);
  const auto& inc = p.Channels[0].Points;
  ASSERT_EQ(inc.size(), 32u);
  EXPECT_NEAR(inc.back().X, 31 * 90.0 / 39, 1e-9);
  EXPECT_LT(inc.back().Y, 0);
  EXPECT_GT(inc[30].Y, 0);
  // The module's own IAM, from 1 at normal incidence to 0 at grazing incidence, never negative.
  const auto& own = p.Channels[1].Points;
  ASSERT_EQ(own.size(), 40u);
  EXPECT_NEAR(own.front().Y, 1, 1e-9);
  EXPECT_EQ(own.back().Y, 0);
  // Without it, the Sandia curve alone.
  m.IAM.reset();
  EXPECT_EQ(PVModuleSandiaParamPlotContent(m, 2).Channels.size(), 1u);
}

// Spectral corrections: flat at 1 for crystalline silicon; for an amorphous module relative to air mass 1.5, the
// 0.2 clearness curve starts at 1.0689 at air mass 1 and the clear sky is 1 near the reference.
TEST(PVModuleFactorPlots, SpectralCorrectionCurves) {
  TPVModule m;
  m.Technol = mtSiMono;
  TCurveSetContent p = PVModuleSpectralCorrPlotContent(m);
  ASSERT_EQ(p.Channels.size(), 6u);
  for (const TContentChannel& c : p.Channels) {
    ASSERT_EQ(c.Points.size(), 6u);
    for (const TContentPoint& q : c.Points) EXPECT_EQ(q.Y, 1.0);
  }
  m.Technol = mtasiH_Single;
  m.AirMassRef = 1.5;
  p = PVModuleSpectralCorrPlotContent(m);
  EXPECT_NE(p.Channels[0].Title.find(T("Cloudy")), std::string::npos);
  EXPECT_NEAR(p.Channels[1].Points[0].Y, 1.0689, 5e-5);
  EXPECT_NE(p.Channels[5].Title.find("1.0"), std::string::npos);
  // The Y range is that of the five clearness curves, the clear sky drawn over them.
  double lo = 1e9, up = -1e9;
  for (size_t c = 0; c < 5; ++c)
    for (const TContentPoint& q : p.Channels[c].Points) lo = std::min(lo, q.Y), up = std::max(up, q.Y);
  EXPECT_EQ(p.AxisY.ValMin, lo);
  EXPECT_EQ(p.AxisY.ValMax, up);
  bool beyond = false;
  for (const TContentPoint& q : p.Channels[5].Points) beyond = beyond || q.Y < lo || q.Y > up;
  EXPECT_TRUE(beyond);
}

// The utilisation factor against DNI with the air mass and the temperature at their limits: weights 0.5, 0.3,
// 0.2, DNI limit 0.7 kW/m² with slopes 0.4 below and 0.1 above: 0.5 (1 - 0.7 x 0.4) + 0.5 = 0.86 at 0, 1 at the
// limit, 0.5 (1 + 0.3 x 0.1) + 0.5 = 1.015 at 1000 W/m².
TEST(PVModuleFactorPlots, ConcentratorUtilisationFactor) {
  TPVModule m;
  m.SetCalculBit(kPVMConcentrating, true);
  const double c[13] = {0, 0.4, 0.1, 0.7, 0.5, 0.2, -0.1, 1.5, 0.3, 0.01, -0.02, 20, 0.2};
  for (int i = 1; i <= 12; ++i) m.ConcParams[static_cast<size_t>(i)] = c[i];
  const TCurveSetContent p = PVModuleCPVUtilisFactorPlotContent(m, 1);
  EXPECT_FALSE(m.CalculBit(kPVMCPVUFactor));
  ASSERT_EQ(p.Channels.size(), 1u);
  const auto& q = p.Channels[0].Points;
  ASSERT_EQ(q.size(), 3u);
  const double want[3][2] = {{0, 0.86}, {700, 1.0}, {1000, 1.015}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(q[i].X, want[i][0], 1e-9);
    EXPECT_NEAR(q[i].Y, want[i][1], 1e-12);
  }
  // Against air mass: the limit 1.5, slopes 0.2 below and -0.1 above, weight 0.3.
  const TCurveSetContent a = PVModuleCPVUtilisFactorPlotContent(m, 2);
  EXPECT_NEAR(a.Channels[0].Points[2].Y, 0.5 + 0.3 * ((8 - 1.5) * -0.1 + 1) + 0.2, 1e-12);
  EXPECT_EQ(a.Channels[0].Color, 0x800000u);
  EXPECT_EQ(a.Channels[0].Line, TContentLine::clTriple);  // the broken line drawn heavy
}

// The open-circuit voltage family: Voc at 1000 W/m² passes through the datasheet's Voc at 25 °C (between the
// sweep's 23.3 and 29.2 °C), the coefficient curve is the slope of the Voc curve, and the largest series
// resistance for each shunt resistance is the largest that still fits through Voc.
TEST(PVModuleFactorPlots, OpenCircuitVoltageFamily) {
  TDiodeOracle oracle;
  TPVModule m;
  FillFromOracle(m, oracle);
  TCurveSetContent p = PVModuleVcoPlotContent(m, 1);
  EXPECT_EQ(p.TitleLines.front(), T("ModelNotComputed"));
  EXPECT_TRUE(p.Channels.empty());
  m.RSMax = m.CalculRSMax_Vco();
  m.Rserie = oracle.Rs;
  ASSERT_FALSE(m.CalculModele(false, true, false).HasFatalError());
  p = PVModuleVcoPlotContent(m, 1);
  ASSERT_EQ(p.Channels.size(), 4u);
  const auto& voc = p.Channels[0].Points;
  ASSERT_EQ(voc.size(), 13u);
  EXPECT_NEAR(voc[4].X, 4 * 70.0 / 12, 1e-9);
  const double at25 = voc[4].Y + (voc[5].Y - voc[4].Y) * (25 - voc[4].X) / (voc[5].X - voc[4].X);
  EXPECT_NEAR(at25, oracle.Voc(), 0.02);
  EXPECT_LT(p.Channels[3].Points[4].Y, voc[4].Y - 3);  // 100 W/m²: several volts lower
  const TCurveSetContent mu = PVModuleVcoPlotContent(m, 2);
  for (size_t k = 1; k + 1 < 13; ++k)
    EXPECT_NEAR(mu.Channels[0].Points[k].Y, (voc[k + 1].Y - voc[k - 1].Y) / (voc[k + 1].X - voc[k - 1].X) * 1000, 1.0);
  const TCurveSetContent pm = PVModuleVcoPlotContent(m, 3);
  EXPECT_LT(pm.Channels[0].Points[4].Y, -0.2);
  EXPECT_GT(pm.Channels[0].Points[4].Y, -0.6);

  const double rsh = m.Rshunt;
  const TCurveSetContent r = PVModuleVcoPlotContent(m, 4);
  EXPECT_EQ(m.Rshunt, rsh);
  EXPECT_TRUE(m.IsValidModel());
  ASSERT_EQ(r.Channels.size(), 1u);
  const auto& rs = r.Channels[0].Points;
  ASSERT_EQ(rs.size(), 13u);
  EXPECT_NEAR(rs.front().X, 0.8 * rsh, 1e-9);
  EXPECT_NEAR(rs.back().X, 2.5 * rsh, 1e-9);
  for (size_t k : {size_t{0}, size_t{6}, size_t{12}}) {
    ASSERT_GT(rs[k].Y, 0.1) << k;
    for (double f : {0.99, 1.01}) {
      m.PushModel();
      m.Rshunt = rs[k].X;
      m.Rserie = f * rs[k].Y;
      m.RSMax = 1e9;  // the bound found for the module's own shunt resistance does not hold here
      const bool fits = !m.CalculModele(false, false, false).HasErrorOrWarning() &&
                        m.CaractV(m.GRef, m.TRef, 0, 1, 1e-5) >= m.Voc - 0.002;
      m.PopModel();
      EXPECT_EQ(fits, f < 1) << rs[k].X << " " << f * rs[k].Y;
    }
  }
}

}  // namespace
}  // namespace tarvik
