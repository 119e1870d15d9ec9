// The voltage sizing of a sub-array of demo modules (72 cells) on the demo 5 kW inverter (MPP 160 to 800 V,
// 1000 V absolute, 13 A and 5.5 kW DC): the string's curves and its cold open-circuit voltage where the module's
// own model puts them, a bipolar array at half the voltage, the inverter's DC power hyperbola, and the absolute
// maximum drawn beside the module's maximum voltage when both coincide.
#include "plot/array/voltage_sizing_plot.h"

#include <cmath>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include "../../common/temp_folder.h"
#include "../../project/array/array_fakes.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_operation/array_fixtures.h"
#include "project/vendor/array_parts.h"
#include "project/vendor/huawei.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

class VoltageSizingPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string demo = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/";
    Sub.PVModule = std::make_unique<TPVModule>();
    TDOSStr m(demo + "PVModules/Tarvik_TarvikDemo400M.pan", dosRead);
    ASSERT_TRUE(Sub.PVModule->Read(m).HasNoFatalError());
    if (!Sub.PVModule->IsValidModel()) Sub.PVModule->SetFullModele();
    Sub.Inverter = std::make_unique<TGridInverter>();
    TDOSStr i(demo + "Inverters/Generic_Grid_5kW.OND", dosRead);
    ASSERT_TRUE(Sub.Inverter->Read(i).HasNoFatalError());
    ASSERT_NE(Sub.Inverter->Converter, nullptr);
    Sub.NModSerie = 16;
    Sub.NStringCh = 1;
    Sub.NInverter = 1;
  }
  static const TContentMark* MarkOfColour(const TCurveSetContent& c, uint32_t aColour) {
    for (const TContentMark& m : c.Marks)
      if (m.Color == aColour) return &m;
    return nullptr;
  }
  TSubArray Sub;
  TSizingTemps Temps;
};

TEST_F(VoltageSizingPlot, CurvesAndColdVocStandWhereTheModuleSaysAndABipolarArrayAtHalf) {
  TPVModule& mod = *Sub.PVModule;
  const double vocCold = mod.CaractV(1000, Temps.DesignTempMin, 0, 1, 1e-5);
  const double vocCool = mod.CaractV(1000, Temps.TempOperMin, 0, 1, 1e-5);
  for (const int bipolar : {1, 2}) {
    Sub.BiPolarFactor = bipolar;
    const int ns = 16 / bipolar;
    const TCurveSetContent c = VoltageSizingContent(Sub, Temps);
    const TContentMark* voc = MarkOfColour(c, 0xFF00FF);
    ASSERT_NE(voc, nullptr);
    EXPECT_NEAR(voc->At.X, vocCold * ns, 0.01 * vocCold * ns) << bipolar;
    const TContentChannel* cool = c.Channel(1);
    ASSERT_NE(cool, nullptr);
    ASSERT_FALSE(cool->Points.empty());
    EXPECT_NEAR(cool->Points.back().X, vocCool * ns, 0.01 * vocCool * ns);
    // The cool curve's MPP dot carries about the module's Pmpp times the string.
    const double pmpp = mod.MppPoint(1000, Temps.TempOperMin, 1, 1e-5).P;
    EXPECT_NEAR(c.Marks.front().At.X * c.Marks.front().At.Y, pmpp * ns, 0.01 * pmpp * ns);
  }
}

TEST_F(VoltageSizingPlot, DCPowerHyperbolaAndAbsoluteMaximumBesideTheModulesMaximum) {
  TCurveSetContent c = VoltageSizingContent(Sub, Temps);
  const TContentChannel* hyper = c.Channel(3);
  ASSERT_NE(hyper, nullptr);
  for (const TContentPoint& p : hyper->Points) EXPECT_NEAR(p.X * p.Y, 5500, 1e-6);
  EXPECT_NEAR(hyper->Points.front().Y, c.AxisY.ValMax, 1e-9);
  // Twenty points, equally spaced in voltage up to the axis' end.
  ASSERT_EQ(hyper->Points.size(), 20u);
  EXPECT_NEAR(hyper->Points.back().X, c.AxisX.ValMax, 1e-9);
  EXPECT_NEAR(hyper->Points[1].X - hyper->Points[0].X, hyper->Points[19].X - hyper->Points[18].X, 1e-9);
  // An inverter that takes 50 kW DC: its hyperbola lies beyond the voltage axis at the top current.
  Sub.Inverter->Converter->PMaxDC = 50;
  c = VoltageSizingContent(Sub, Temps);
  EXPECT_EQ(c.Channel(3), nullptr);
  // The inverter's absolute maximum equal to the module's maximum system voltage: moved aside by half a step.
  Sub.Inverter->Converter->VAbsMax = Sub.PVModule->VSMax();
  c = VoltageSizingContent(Sub, Temps);
  double fuchsiaX = 0, darkGreenX = 0;
  for (const TContentChannel& ch : c.Channels) {
    if (ch.Color == 0xFF00FF && !ch.Points.empty()) fuchsiaX = ch.Points.front().X;
    if (ch.Color == 0x004000 && !ch.Points.empty()) darkGreenX = ch.Points.front().X;
  }
  EXPECT_DOUBLE_EQ(darkGreenX, Sub.PVModule->VSMax());
  // Half the voltage axis' division step, the step of a horizontal axis over this range (2, 5 or 10 times a power
  // of ten, at least four divisions), which the plot draws.
  const double range = c.AxisX.ValMax - c.AxisX.ValMin;
  const double p10 = std::pow(10.0, std::floor(std::log10(range / 4)));
  const double m = range / 4 / p10;
  const double step = (m >= 5 ? 5 : m >= 2 ? 2 : 1) * p10;
  EXPECT_DOUBLE_EQ(c.AxisX.MainDiv, step);
  EXPECT_NEAR(darkGreenX - fuchsiaX, 0.5 * step, 1e-9);
  // The nominal MPP voltage is a heavy dotted purple line.
  const TContentChannel* nominal = nullptr;
  for (const TContentChannel& ch : c.Channels)
    if (ch.Color == 0x800080 && !ch.Points.empty() && ch.Points.front().X == Sub.Inverter->Converter->VmppNom) nominal = &ch;
  ASSERT_NE(nominal, nullptr);
  EXPECT_EQ(nominal->Line, TContentLine::clDottedH);
  EXPECT_EQ(LineFmtOfContent(TContentLine::clDottedH), TLineFmt::lfDottedH);
}

// The vertical lines' names read upwards beside them: the MPP window's centred at mid-height, the module's maximum
// voltage from the frame's bottom up.
TEST_F(VoltageSizingPlot, TheVerticalLinesNamesReadUpwardsBesideThem) {
  Sub.Inverter->Converter->VAbsMax = Sub.PVModule->VSMax();  // the voltage axis then reaches the module's maximum
  const TCurveSetContent c = VoltageSizingContent(Sub, Temps);
  const double mid = 0.5 * (c.AxisY.ValMin + c.AxisY.ValMax);
  const TContentText* vmppMin = nullptr;
  const TContentText* vsMax = nullptr;
  for (const TContentText& t : c.Texts) {
    if (t.Text == "Vmpp " + T("Minimum_Short")) vmppMin = &t;
    if (t.Text == T("PVModuleVMax")) vsMax = &t;
  }
  ASSERT_NE(vmppMin, nullptr);
  EXPECT_EQ(vmppMin->Dir, 90);
  EXPECT_EQ(vmppMin->PosHor, 1);
  EXPECT_DOUBLE_EQ(vmppMin->At.Y, mid);
  EXPECT_LT(vmppMin->OffsetXmm, -0.8);
  ASSERT_NE(vsMax, nullptr);
  EXPECT_EQ(vsMax->Dir, 90);
  EXPECT_EQ(vsMax->PosHor, 0);
  EXPECT_DOUBLE_EQ(vsMax->At.Y, c.AxisY.ValMin);
  EXPECT_DOUBLE_EQ(vsMax->OffsetYmm, 1);
}

// Buck-only optimizers, one per module, 16 in series: at the modules' maximum power point the optimizers pass the
// power on (16 x the module's Pmpp at that temperature), below it they hold at most that power; the current axis
// takes the larger of the inverter's 13 A and the optimizers' 15 A, plus 5 %. A SolarEdge string runs at the
// inverter's fixed voltage: the voltage axis spans half to 1.3 times it, the line stands there, and no MPP window
// is drawn.
TEST_F(VoltageSizingPlot, OptimizersDrawTheirOutputAndTheirOwnWindow) {
  Sub.SetCalculBit(sa_bits::kOptimizer, true);
  Sub.OptimizerType = opTigo;
  Sub.Optimizer = std::make_unique<TOptimizer>();
  TOptimizer& o = *Sub.Optimizer;
  ASSERT_NE(o.Converter, nullptr);
  o.OptimizType = opTigo;
  o.SetCalculBit(kOptBitBuckOnly, true);
  o.Converter->IMaxAC = 15;
  o.Converter->VOutMax = 0;
  Sub.NOptSerie = 16;
  Sub.OptIN_NModSerie = 1;
  TCurveSetContent c = VoltageSizingContent(Sub, Temps);
  EXPECT_NEAR(c.AxisY.ValMax, 1.05 * 15, 1e-9);
  const double temps[2] = {Temps.TempOperMin, Temps.TempOperMax};
  for (int j = 1; j <= 2; ++j) {
    const TContentChannel* ch = c.Channel(j);
    ASSERT_NE(ch, nullptr) << j;
    ASSERT_GT(ch->Points.size(), 4u);
    const double pmpp = 16 * Sub.PVModule->MppPoint(1000, temps[j - 1], 1, 1e-5).P;
    double pMax = 0;
    for (const TContentPoint& p : ch->Points) pMax = std::max(pMax, p.X * p.Y);
    EXPECT_NEAR(pMax, pmpp, 0.01 * pmpp) << j;
  }

  Sub.OptimizerType = opSolarEdge;
  o.OptimizType = opSolarEdge;
  const double vNom = Sub.Inverter->Converter->VmppNom;
  ASSERT_GT(vNom, 0);
  c = VoltageSizingContent(Sub, Temps);
  EXPECT_DOUBLE_EQ(c.AxisX.ValMin, 0.5 * vNom);
  EXPECT_DOUBLE_EQ(c.AxisX.ValMax, 1.3 * vNom);
  EXPECT_NEAR(c.AxisY.ValMax, 1.2 * 15, 1e-9);
  ASSERT_NE(c.Channel(12), nullptr);
  EXPECT_DOUBLE_EQ(c.Channel(12)->Points.front().X, vNom);
  EXPECT_EQ(c.Channel(12)->Line, TContentLine::clTriple);  // the fixed voltage stands out from the curves
  EXPECT_EQ(c.Channel(10), nullptr);  // no MPP window
  for (const TContentMark& m : c.Marks) EXPECT_NE(m.Color, 0xFF00FFu);  // nor cold open-circuit voltage
}

// A Huawei long string: the vendor's rules allow 1080 V per string, the 30 modules of 49.5 V Voc give 1485 V, so
// the MERC optimizers work at a duty cycle r = 1080 / 1485. The string's MPP stands at r times its modules' voltage
// and 1 / r times their current, the cold open-circuit voltage reaches the axis only at r times the string's, and
// each optimizer curve carries its temperature, as the array's own curves do. A SUN optimizer keeps r = 1.
TEST(VoltageSizingPlotHuawei, ALongStringStandsAtItsOptimizersDutyCycle) {
  RegisterArrayParts();
  test::TTempFolder dir;
  std::ofstream(dir.File("h.csv")) << "Inverter;NMPPT;Kinds;...\n"
                                      "SUN2000-10KTL;4;7;6;50;1;3;13000;1080;0;0;0;0;1.3;1.3;1.4;1.4\n";
  testing::FakeArrayVariant v;
  TMainArray a(&v);
  TSubArray& s = *testing::AddModuleSubArray(a, "M", 400, 30, 2);
  s.PVModule = testing_array::Module400();
  s.Inverter = testing_array::Inverter10kW();
  s.Inverter->Converter->VAbsMax = 1100;
  s.Inverter->Commercial->Model = "SUN2000-10KTL-M1";
  s.NInverter = 1;
  s.Optimizer = std::make_unique<TOptimizer>();
  s.Optimizer->OptimizType = opHuawei;
  s.Optimizer->SetCalculBit(kOptBitBuckOnly, true);
  s.Optimizer->Converter->IMaxAC = 100;
  s.OptimizerType = opHuawei;
  s.NOptSerie = 30;
  s.OptIN_NModSerie = 1;
  s.SetCalculBit(sa_bits::kOptimizer, true);
  a.HWInverterList = CreateArrayPart(apHWInverterList, &a);
  ASSERT_NE(a.HWInverterList, nullptr);
  a.HWInverterList->HWList()->ReadHWRulesFrom(dir.File("h.csv"));
  const TSizingTemps temps;
  const double vocCold = s.PVModule->Voc_TMin(temps.DesignTempMin);
  for (const auto& [model, ratio] :
       {std::pair{"MERC-1300W-P", 1080 / (49.5 * 30)}, std::pair{"SUN2000-450W-P2", 1.0}}) {
    s.Optimizer->Commercial->Model = model;
    ASSERT_NEAR(s.HWLongStringRatio(), ratio, 1e-9) << model;
    const TCurveSetContent c = VoltageSizingContent(s, temps);
    EXPECT_NEAR(c.AxisX.ValMax, 1.03 * std::max(1100.0, vocCold * 30 * ratio), 1e-6) << model;
    const double t[2] = {temps.TempOperMin, temps.TempOperMax};
    int dots = 0;
    for (const TContentMark& m : c.Marks)
      if (m.Color == 0x008000 && dots < 2) {
        const TPVModule::TMppPoint mpp = s.PVModule->MppPoint(1000, t[dots], 1, 1e-5);
        EXPECT_NEAR(m.At.X, mpp.V * 30 * ratio, 1e-6) << model << " " << dots;
        EXPECT_NEAR(m.At.Y, mpp.I * 2 / ratio, 1e-6) << model << " " << dots;
        ++dots;
      }
    EXPECT_EQ(dots, 2) << model;
    int labels = 0;
    for (const TContentText& x : c.Texts)
      if (x.Text.rfind(T("T_Short") + "=", 0) == 0) ++labels;
    EXPECT_EQ(labels, 2) << model;
  }
}

}  // namespace
}  // namespace tarvik
