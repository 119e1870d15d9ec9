// The inverter input's curves plot on the recording canvas, on a row of ten demo modules (Voc 40.9 V, Isc 10.3 A
// at 1000 W/m² and 25 °C) with a strip of shade along the bottom: the axes from the datasheet's figures, the
// display of powers by the inverter's size, the stacked string curves and the sub-module legend of the detailed
// mode only, the operating point at an inverter voltage above the shaded maximum, a paint inside a paint
// ignored, and the input's results left as its computation gave them.
#include "common/layout_fixtures.h"
#include "plot/modulelayout/inv_circuit_plot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/test_paths.h"
#include "components/pv_module/pv_module.h"
#include "plot/engine/recording_canvas.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_table.h"

namespace tarvik {
namespace {

class InvCircuitPlotRow : public ::testing::Test {
 protected:
  void SetUp() override {
    TPVModule m;
    ASSERT_TRUE(testing_layout::LoadDemo330Module(m));
    testing_layout::FillRowOfTen(t, moLandScape);
    c = std::make_unique<TInvCircuit>(1, 1, 10);
    c->SetPVModule(m);
    for (int k = 1; k <= 10; ++k) ASSERT_TRUE(c->AttributeModule(*t.Module(k), 1, k));
    c->GlobPlEff = 1000;
    c->BeamPlane = 850;
    c->DiffShaded = 150;
    c->TempModEff = 25;
    TPoly2D s(4);
    for (const auto& [x, y] : {std::pair{-1.0, -1.0}, {t.MainWidth + 1, -1.0}, {t.MainWidth + 1, 0.12}, {-1.0, 0.12}})
      s.AddXY(x, y);
    t.Shades.push_back(s);
    t.SetShadesToModules();
    c->RegistersShadedSubModules();
    plot = std::make_unique<TInvCircuitPlot>(tPlotMode::pmBitMap, c.get());
    plot->SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot->Inverter.HasInverter = true;
    plot->Inverter.PNomConv = 3;
    plot->Inverter.VMppMin = 150;
    plot->Inverter.VMppMax = 500;
    plot->Inverter.VmppNom = 300;
  }
  void Paint() {
    canvas.Clear();
    plot->NPaint = 0;
    plot->Paint();
  }
  // Polylines drawn in a colour.
  size_t PolylinesIn(TPlotColor aColor) const {
    size_t n = 0;
    for (const TRecordedPrimitive* p : canvas.OfKind(TRecordedKind::rkPolyline))
      if (p->Pen.Color == aColor) ++n;
    return n;
  }
  TMLTable t;
  std::unique_ptr<TInvCircuit> c;
  TRecordingCanvas canvas{1200, 800};
  std::unique_ptr<TInvCircuitPlot> plot;
};

TEST(InvCircuitPlotPowers, DisplayByInverterSize) {
  struct Case {
    double PNomkW, Mult;
    int32_t NDec;
  } const cases[] = {{5, 1, 0}, {5.5, 1000, 2}, {49.9, 1000, 2}, {50, 1000, 1}, {120, 1000, 1}, {499, 1000, 1},
                     {500, 1000, 0}, {600, 1000, 0}};
  for (const Case& k : cases) {
    const TIVPowerDisplay d = IVPowerDisplay(k.PNomkW);
    EXPECT_EQ(d.Mult, k.Mult) << k.PNomkW;
    EXPECT_EQ(d.NDec, k.NDec) << k.PNomkW;
  }
}

TEST_F(InvCircuitPlotRow, AxesFromTheModulesFigures) {
  Paint();
  // Ten modules of 40.9 V open circuit, the current range 1.1 x Isc for one string.
  EXPECT_NEAR(plot->VocArr, 40.9, 0.2);
  EXPECT_NEAR(plot->IscMod, 10.3, 0.05);
  EXPECT_NEAR(plot->AxeX->ValMax, 10 * plot->VocArr, 1e-9);
  EXPECT_NEAR(plot->AxeX->ValMin, -10 * plot->VocArr / 7, 1e-9);
  EXPECT_NEAR(plot->AxeY->ValMax, 1.1 * plot->IscMod, 1e-9);
  EXPECT_EQ(plot->MultPmpp, 1);
  // A SolarEdge input: 1.18 times the inverter's nominal voltage.
  c->CircOptimizType = opSolarEdge;
  plot->Inverter.VmppNom = 400;
  plot->Inverter.HasOptimizer = true;
  plot->Inverter.IMaxAC = 15;
  Paint();
  EXPECT_NEAR(plot->AxeX->ValMax, 472, 1e-9);
  EXPECT_NEAR(plot->AxeY->ValMax, 1.05 * 15, 1e-9);
}

TEST_F(InvCircuitPlotRow, DetailedModeStacksTheStringsAndNamesTheClasses) {
  Paint();
  // The shaded strings' curves in the partial colours, the unshaded curve in dark blue, the resultant in dark
  // green; the legend: 20 unshaded sub-modules and 10 with two shaded corners.
  EXPECT_GT(canvas.OfKind(TRecordedKind::rkPolyline).size(), 3u);
  EXPECT_GT(PolylinesIn(0x004000), 0u);  // dark green (0, 64, 0)
  bool unshaded = false, twoCorners = false;
  for (const std::string& s : canvas.Texts()) {
    unshaded = unshaded || s.starts_with("20 ");
    twoCorners = twoCorners || s.starts_with("10 ");
  }
  EXPECT_TRUE(unshaded);
  EXPECT_TRUE(twoCorners);
  const size_t detailed = canvas.OfKind(TRecordedKind::rkPolyline).size();
  plot->PlotIVMode = pmIVSimple;
  Paint();
  EXPECT_LT(canvas.OfKind(TRecordedKind::rkPolyline).size(), detailed);
  for (const std::string& s : canvas.Texts()) EXPECT_FALSE(s.starts_with("20 ")) << s;
}

TEST_F(InvCircuitPlotRow, InverterVoltageAboveTheShadedMaximum) {
  // The bypassed sub-modules leave the maximum near two thirds of the string's voltage (about 230 V); an inverter
  // that cannot go below 300 V works on the curve at 300 V.
  ASSERT_TRUE(c->CalculPMaxShadings(nullptr, 0, 0).HasNoErrorOrWarning());
  const double pmpp = c->PmppShaded, vmpp = c->VmppShaded;
  ASSERT_LT(vmpp, 300);
  plot->Inverter.VMppMin = 300;
  Paint();
  EXPECT_EQ(c->PmppShaded, pmpp);  // the paint shows the window's maximum, it does not write it into the input
  EXPECT_EQ(c->VmppShaded, vmpp);
  EXPECT_NEAR(plot->VOper, 300, 1e-9);
  EXPECT_LT(plot->POper, pmpp);
  EXPECT_GT(plot->POper, 0);
  EXPECT_GE(plot->VmppWindow, 300 - 1e-6);
  EXPECT_GE(plot->PmppWindow, plot->POper - 1e-6);
  EXPECT_NE(canvas.FindText("Inverter VmppMin"), nullptr);
  // Below the shaded maximum: only the line and its label.
  plot->Inverter.VMppMin = 150;
  Paint();
  EXPECT_EQ(plot->POper, 0);
  EXPECT_NE(canvas.FindText("Inverter VmppMin"), nullptr);
}

TEST_F(InvCircuitPlotRow, APaintInsideAPaintIsIgnored) {
  plot->Painting = true;
  Paint();
  EXPECT_TRUE(canvas.Items.empty());
  plot->Painting = false;
  plot->InvCircuit = nullptr;
  Paint();
  EXPECT_TRUE(canvas.Items.empty());
}

}  // namespace
}  // namespace tarvik
