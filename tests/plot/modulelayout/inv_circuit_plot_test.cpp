// The inverter input's curves plot on the recording canvas, on a row of ten demo modules (Voc 40.9 V, Isc 10.3 A
// at 1000 W/m² and 25 °C) with a strip of shade along the bottom: the axes from the datasheet's figures, the
// display of powers by the inverter's size, the stacked string curves and the sub-module legend of the detailed
// mode only, the operating point at an inverter voltage above the shaded maximum, a paint inside a paint
// ignored, and the input's results left as its computation gave them; the labels' places beside their points
// (offsets in mm), the legend of a Maxim input by modules, the developer's test output and test date.
#include "common/layout_fixtures.h"
#include "plot/modulelayout/inv_circuit_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "components/pv_module/pv_module.h"
#include "plot/engine/recording_canvas.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "util/core/texts.h"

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
  // The second title names the input: the inverter and its number.
  EXPECT_EQ(plot->Tit2.rfind(T("Inverter", toCapital | toSpaceAfter) + " #0, ", 0), 0u) << plot->Tit2;
  plot->PlotIVMode = pmIVSimple;
  Paint();
  EXPECT_LT(canvas.OfKind(TRecordedKind::rkPolyline).size(), detailed);
  for (const std::string& s : canvas.Texts()) EXPECT_FALSE(s.starts_with("20 ")) << s;
  // The bypass diodes' segment of the resultant, a single dark-green line beside its double one, in the current
  // modes only.
  const auto thinGreen = [&] {
    size_t n = 0;
    for (const TRecordedPrimitive* p : canvas.OfKind(TRecordedKind::rkPolyline))
      if (p->Pen.Color == 0x004000 && p->Pen.Width <= 1) ++n;
    return n;
  };
  EXPECT_GT(thinGreen(), 0u);
  plot->PlotIVMode = pmPVSimple;
  Paint();
  EXPECT_EQ(thinGreen(), 0u);
}

TEST_F(InvCircuitPlotRow, InverterVoltageAboveTheShadedMaximum) {
  // The bypassed sub-modules leave the maximum near two thirds of the string's voltage (about 230 V); an inverter
  // that cannot go below 300 V works on the curve at 300 V.
  ASSERT_TRUE(c->CalculPMaxShadings(nullptr, 0, 0).HasNoErrorOrWarning());
  const double pmpp = c->PmppShaded, vmpp = c->VmppShaded;
  ASSERT_LT(vmpp, 300);
  plot->Inverter.VMppMin = 300;
  Paint();
  // The window's maximum becomes the input's shaded point, below the curve's own maximum lower down.
  EXPECT_LT(c->PmppShaded, pmpp);
  EXPECT_EQ(c->PmppShaded, plot->PmppWindow);
  EXPECT_EQ(c->VmppShaded, plot->VmppWindow);
  EXPECT_NEAR(c->PmppShaded, c->VmppShaded * c->ImppShaded, 1e-9 * pmpp);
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

// The anchor of a recorded text: where TextOutmm was asked to write it (its alignment undone).
TPixPoint IcptAnchor(TRecordingCanvas& aCanvas, const TRecordedPrimitive& aText, int aPosHor, int aPosVer) {
  const TCanvasFont font = aCanvas.Font;
  aCanvas.Font = aText.Font;
  const TTextSize ext = aCanvas.TextExtent(aText.Text);
  aCanvas.Font = font;
  return {aText.Points[0].X + (ext.Width / 2) * aPosHor, aText.Points[0].Y + (2 - aPosVer) * (ext.Height / 2)};
}

// The centres of the dots (filled circles) drawn in a colour, in drawing order.
std::vector<TPixPoint> IcptDots(const TRecordingCanvas& aCanvas, TPlotColor aColor) {
  std::vector<TPixPoint> r;
  for (const TRecordedPrimitive* p : aCanvas.OfKind(TRecordedKind::rkEllipse))
    if (p->Brush.Color == aColor && p->Points.size() == 2)
      r.push_back({(p->Points[0].X + p->Points[1].X) / 2, (p->Points[0].Y + p->Points[1].Y) / 2});
  return r;
}

std::vector<const TRecordedPrimitive*> IcptTexts(const TRecordingCanvas& aCanvas, TPlotColor aColor,
                                                 const std::string& aStart) {
  std::vector<const TRecordedPrimitive*> r;
  for (const TRecordedPrimitive* p : aCanvas.OfKind(TRecordedKind::rkText))
    if (p->Font.Color == aColor && p->Text.starts_with(aStart)) r.push_back(p);
  return r;
}

TEST_F(InvCircuitPlotRow, LabelsStandBesideTheirPoints) {
  plot->Inverter.VMppMin = 300;  // above the shaded maximum: the operating point is drawn
  Paint();
  const auto mmX = [&](double mm) { return plot->XPix(mm, true) - plot->XPix(0, true); };
  const auto mmY = [&](double mm) { return plot->YPix(0, true) - plot->YPix(mm, true); };  // up is positive
  const auto near = [](const TPixPoint& a, const TPixPoint& b) { return std::abs(a.X - b.X) <= 1 && std::abs(a.Y - b.Y) <= 1; };
  // Unshaded maximum: the dark-blue dot, its blue label centred 2 mm right of it and 3 mm above.
  const auto blue = IcptDots(canvas, 0xA00000);
  ASSERT_EQ(blue.size(), 1u);
  const auto unshaded = IcptTexts(canvas, 0xFF0000, "Pmpp = ");
  ASSERT_EQ(unshaded.size(), 1u);
  EXPECT_TRUE(near(IcptAnchor(canvas, *unshaded[0], 1, 1), {blue[0].X + mmX(2), blue[0].Y - mmY(3)}));
  // Shaded maximum (the first dark-green dot): three dark-green lines ending 1 mm right of it, the first 3 mm
  // below it, each next 4 mm lower.
  const auto green = IcptDots(canvas, 0x004000);
  ASSERT_GE(green.size(), 1u);
  const std::vector<std::string> starts{"Pmpp = ", "Irrad", "Elec"};
  for (size_t i = 0; i < starts.size(); ++i) {
    const auto t = IcptTexts(canvas, 0x004000, starts[i]);
    ASSERT_FALSE(t.empty()) << starts[i];
    EXPECT_TRUE(near(IcptAnchor(canvas, *t[0], 2, 1),
                     {green[0].X + mmX(1), green[0].Y + mmY(3 + 4 * static_cast<double>(i))}))
        << starts[i];
  }
  // Operating point at 300 V: its violet label begins 2 mm right of the violet dot, 3 mm above it but at least
  // 3 mm below the unshaded maximum's dot.
  const auto violet = IcptDots(canvas, 0xFF0080);
  ASSERT_EQ(violet.size(), 1u);
  const auto oper = IcptTexts(canvas, 0xFF0080, "Poper = ");
  ASSERT_EQ(oper.size(), 1u);
  const int y = std::max(violet[0].Y - mmY(3), blue[0].Y + mmY(3));
  EXPECT_TRUE(near(IcptAnchor(canvas, *oper[0], 0, 1), {violet[0].X + mmX(2), y}));
  // The inverter's line label, written upwards, ends 2 mm left of the line at 300 V.
  const auto inv = IcptTexts(canvas, 0xFF0000, "Inverter VmppMin");
  ASSERT_EQ(inv.size(), 1u);
  EXPECT_EQ(inv[0]->Angle, 90);
}

TEST_F(InvCircuitPlotRow, MaximLegendCountsModulesByTheirShadedSubModules) {
  // The strip along the bottom reaches the first four modules only (4 x 1.675 + 3 x 0.02 = 6.76 m, the fifth
  // begins at 6.78 m), and module 10 gets a shade up to half its height: its two lower sub-modules (each a third of
  // its 0.996 m) have shaded corners.
  t.Shades.clear();
  TPoly2D strip(4), high(4);
  for (const auto& [x, y] : {std::pair{-1.0, -1.0}, {6.77, -1.0}, {6.77, 0.12}, {-1.0, 0.12}}) strip.AddXY(x, y);
  const double x10 = t.Module(10)->GetOrigX();
  for (const auto& [x, y] : {std::pair{x10 - 0.005, -1.0}, {x10 + 1.7, -1.0}, {x10 + 1.7, 0.5}, {x10 - 0.005, 0.5}})
    high.AddXY(x, y);
  t.Shades = {strip, high};
  t.SetShadesToModules();
  c->RegistersShadedSubModules();
  c->CircOptimizType = opMaxim;
  plot->Inverter.HasOptimizer = true;
  plot->Inverter.IMaxAC = 15;
  ASSERT_EQ(c->NSubMod(), 3);
  struct Case {
    int32_t K, Count;
  } const cases[] = {{0, 5}, {1, 4}, {2, 1}, {3, 0}};
  for (const Case& k : cases) EXPECT_EQ(c->NModWitNSubModShd(k.K), k.Count) << k.K;
  Paint();
  EXPECT_NE(canvas.FindText("5 " + T("UnshadedModules")), nullptr);
  EXPECT_NE(canvas.FindText("4 " + T("ModulesWith1SubModShd")), nullptr);
  EXPECT_NE(canvas.FindText("1 " + T("ModulesWithXXSubModShd", {"2"})), nullptr);
  // No class without modules, and not the sub-module classes of an input without optimizers.
  for (const std::string& s : canvas.Texts()) {
    EXPECT_FALSE(s.starts_with("0 ")) << s;
    EXPECT_EQ(s.find(T("UnshadedSubModules")), std::string::npos) << s;
  }
  // In the simple mode no legend.
  plot->PlotIVMode = pmIVSimple;
  Paint();
  EXPECT_EQ(canvas.FindText("5 " + T("UnshadedModules")), nullptr);
}

TEST_F(InvCircuitPlotRow, TestModeDrawsTheStringCurvesAgainAsPoints) {
  TModuleLayout layout;
  plot->ModuleLayout = &layout;
  Paint();
  const size_t plain = canvas.OfKind(TRecordedKind::rkEllipse).size();
  layout.TestML = 4;
  Paint();
  // Every point of the shaded string's curve (at least its knee and both ends) as a dot.
  EXPECT_GE(canvas.OfKind(TRecordedKind::rkEllipse).size(), plain + 3);
  EXPECT_EQ(plot->RayonPt, 2);  // the plot's point size is its own again
}

TEST_F(InvCircuitPlotRow, TheModulesTestDrawingNamesItsCurvesOnThePlot) {
  Paint();
  TPVModuleShd* shd = c->ModuleShd();
  ASSERT_NE(shd, nullptr);
  canvas.Clear();
  (void)shd->PlotTest_ShdSubMod_IVProfiles(plot.get(), *c);
  EXPECT_NE(canvas.FindText("Submod. not shaded"), nullptr);
  bool shadedCells = false;
  for (const std::string& s : canvas.Texts()) shadedCells = shadedCells || s.ends_with(" cells shaded");
  EXPECT_TRUE(shadedCells);
  EXPECT_TRUE(plot->TitC[1].empty()) << "the drawing ends with no curve title left on the plot";
  // Its last call clears the title: the computation's own string curves stay unnamed.
  canvas.Clear();
  Paint();
  EXPECT_EQ(canvas.FindText("Submod. not shaded"), nullptr);
  for (const std::string& s : canvas.Texts()) EXPECT_FALSE(s.ends_with(" cells shaded")) << s;
}

TEST(ModuleLayoutTestDate, WithinTheHoursAfterTheTestDate) {
  struct Case {
    int32_t TestML;
    TDate Shading;
    double NHeures;
    bool Expected;
  } const cases[] = {
      {0, {12, 1, 2, 17, 30, 0}, 1, false},  // the test date switched off
      {1, {12, 1, 2, 17, 30, 0}, 1, true},   // the test date itself
      {1, {12, 1, 2, 18, 29, 0}, 1, true},
      {1, {12, 1, 2, 18, 30, 0}, 1, false},  // one hour after: outside
      {1, {12, 1, 2, 18, 30, 0}, 0, false},  // at least one hour
      {1, {12, 1, 2, 19, 0, 0}, 3, true},
      {1, {12, 1, 2, 17, 0, 0}, 3, false},   // before it
      {1, {20, 1, 2, 17, 45, 0}, 1, true},   // another year: the test date takes the shading hour's
  };
  for (const Case& k : cases) {
    TModuleLayout l;
    l.TestML = k.TestML;
    l.DateOmbreTest = {12, 1, 2, 17, 30, 0};
    l.DateOmbreM = k.Shading;
    EXPECT_EQ(l.TestDate(k.NHeures), k.Expected)
        << int(k.Shading.Year) << " " << int(k.Shading.Hour) << ":" << int(k.Shading.Minute) << " " << k.NHeures;
  }
}

}  // namespace
}  // namespace tarvik
