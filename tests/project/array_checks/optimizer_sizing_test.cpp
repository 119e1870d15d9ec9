#include "project/array_checks/optimizer_sizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "../../common/temp_folder.h"
#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_operation/array_fixtures.h"
#include "project/vendor/array_parts.h"
#include "project/vendor/huawei.h"
#include "project/vendor/sungrow_rules.h"

namespace tarvik {
namespace {

// One 400 W module per optimizer (Vmpp 30 V hot, 37 V cold, Voc 45 V cold) on a 5 kW inverter with a
// 200..800 V window and 1000 V maximum.
TOptSizingInputs Base(tOptimizerType aKind) {
  TOptSizingInputs s;
  s.OptimizerType = aKind;
  s.UsesOptimizer = s.HasOptimizer = s.HasModule = s.HasInverter = true;
  s.PNom = 400;
  s.VocMax = 45;
  s.VocDesignMin = 45;
  s.VMppTMax = 30;
  s.VmppTMin = 37;
  s.Isc = 10;
  s.OptPNomConv = 0.7;
  s.OptIMaxDC = 15;
  s.InvPNomConv = 5;
  s.InvVMppMin = 200;
  s.InvVMPPMax = 800;
  s.InvVAbsMax = 1000;
  return s;
}

TEST(OptimizerSizing, DualInputModuleCounts) {
  TOptSizingInputs s = Base(opAmptStr);
  s.OptIN_NModSerie = {1208, 305, 10};  // 8 + 24, 5 + 6, 10 + 0 modules
  s.NOptSerie = 1;
  EXPECT_EQ(OptIN_NModSerieEff(s, 1, 16), 8);
  EXPECT_EQ(OptIN_NModSerieEff(s, 1, 32), 24);
  EXPECT_EQ(OptIN_NModSerieEff(s, 1, 0), 32);
  EXPECT_EQ(OptIN_NModSerieEff(s, 0, 0), 32);
  // Four optimizers: the fourth takes the first one's layout. 32 + 11 + 10 + 32 = 85.
  s.NOptSerie = 4;
  EXPECT_EQ(OptIN_NModSerieEff(s, 0, 0), 85);
  EXPECT_EQ(OptIN_NModSerieEff(s, 0, 1), 32);
  EXPECT_EQ(OptIN_NModSerieEff(s, 0, 2), 24);
  EXPECT_EQ(OptIN_NModSerieEff(s, 0, 4), 21);  // 85 / 4 = 21.25
  // Single-input kinds: the same count at every optimizer.
  s = Base(opTigo);
  s.OptIN_NModSerie = {2, 0, 0};
  s.NOptSerie = 5;
  EXPECT_EQ(OptIN_NModSerieEff(s, 3, 0), 2);
  EXPECT_EQ(OptIN_NModSerieEff(s, 0, 0), 10);
}

TEST(OptimizerSizing, OptimizersInSeries) {
  struct Case {
    const char* what;
    tOptimizerType kind;
    double vOutMax;
    int min, max, nom;
  };
  const Case cases[] = {
      // 200 / 30 = 6.7 -> 7; max(800 / 37 = 21.6, 1000 / 45 = 22.2) -> 21; 7 + 0.8 x 14 = 18.2.
      {"Tigo following the module", opTigo, 0, 7, 21, 18},
      // A fixed 60 V output: 1000 / 60 = 16; 7 + 0.8 x 9 = 14.2.
      {"Tigo with fixed output", opTigo, 60, 7, 16, 14},
      // 200 V at 150 V per optimizer: one is not enough, two are. Four optimizers of one module each leave
      // 4 x 45 = 180 V on the string; the proposal is 1000 / 150 -> 6.
      {"dual-input, 150 V", opAmptStr, 150, 2, 4, 6},
      {"dual-input, exact", opAmptStr, 100, 2, 4, 10},
      {"dual-input without output voltage", opAmptStr, 0, kOptUndef, 4, kOptUndef},
      // Sub-module optimizers: 200 / 30 -> 7, 1000 / 45 -> 22.
      {"sub-module", opMaxim, 0, 7, 22, kOptUndef},
  };
  for (const Case& c : cases) {
    TOptSizingInputs s = Base(c.kind);
    s.OptVOutMax = c.vOutMax;
    EXPECT_EQ(NOptSerieMin(s), c.min) << c.what;
    EXPECT_EQ(NOptSerieMax(s), c.max) << c.what;
    EXPECT_EQ(NOptSerieNom(s), c.nom) << c.what;
  }
  // Dual-input optimizers of 5 + 6 modules: 11 x 45 = 495 V each, so two (990 V) fit 1000 V, three do not.
  TOptSizingInputs d = Base(opAmptStr);
  d.OptIN_NModSerie = {305, 305, 305};
  EXPECT_EQ(NOptSerieMax(d), 2);
  d.InvVAbsMax = 400;
  EXPECT_EQ(NOptSerieMax(d), 1);
  // No least count (a module without its hot maximum-power voltage): the proposal is 80 % of the most, 0.8 x 21
  // = 16.8 -> 17, not a count below zero.
  TOptSizingInputs u = Base(opTigo);
  u.VMppTMax = 0;
  EXPECT_EQ(NOptSerieMin(u), kOptUndef);
  EXPECT_EQ(NOptSerieMax(u), 21);
  EXPECT_EQ(NOptSerieNom(u), 17);
  // Without inverter nothing is defined.
  TOptSizingInputs s = Base(opTigo);
  s.HasInverter = false;
  EXPECT_EQ(NOptSerieMin(s), kOptUndef);
  EXPECT_EQ(NOptSerieMax(s), kOptUndef);
}

TEST(OptimizerSizing, VendorRules) {
  TOptSizingInputs s = Base(opSolarEdge);
  EXPECT_EQ(NOptSerieMin(s), kOptUndef);  // no list
  s.Rules.HasSEList = true;
  s.Rules.SENOptSerieMin = 8;
  s.Rules.SENOptSerieMax = 25;
  EXPECT_EQ(NOptSerieMin(s), 8);
  EXPECT_EQ(NOptSerieMax(s), 25);
  // 25 x 400 W = 10 kW above 1.25 x 5 kW: 6250 / 400 = 15.6 -> 16 optimizers.
  EXPECT_EQ(NOptSerieNom(s), 16);
  // Huawei: the rule's count, lowered by the string power limit (8 x 400 W within 3.5 kW).
  s = Base(opHuawei);
  EXPECT_EQ(NOptSerieMax(s), 25);  // default without rules
  s.Rules.HasVendorRules = true;
  s.Rules.NOptMinPerString = 0;
  s.Rules.NOptMaxPerString = 20;
  s.Rules.MaxPowerPerString = 3500;
  s.NModSerieMin = 6;
  EXPECT_EQ(NOptSerieMax(s), 8);
  EXPECT_EQ(NOptSerieMin(s), 6);  // 0 in the rules: the module string minimum

  // The option bits: bit 0 frees a Huawei string from the power per string and holds a Sungrow one to it; bit 2
  // frees a Huawei S string from the absolute voltage (20 x 45 V = 900 V, so 1000 V is lowered to 800 V here).
  const struct {
    const char* what;
    tOptimizerType kind;
    bool huaweiS;
    int32_t option, most;
  } cases[] = {
      {"Huawei, power held", opHuawei, false, 0, 8},
      {"Huawei, power freed", opHuawei, false, 1, 20},
      {"Huawei S, voltage held", opHuawei, true, 1, 17},  // 17 x 45 = 765 V, 18 x 45 = 810 V
      {"Huawei S, voltage freed", opHuawei, true, 5, 20},
      {"Sungrow, power free", opSungrow, false, 0, 20},
      {"Sungrow, power held", opSungrow, false, 1, 8},
  };
  for (const auto& c : cases) {
    TOptSizingInputs v = Base(c.kind);
    v.HuaweiS = c.huaweiS;
    v.InvVAbsMax = 800;
    v.Rules.HasVendorRules = true;
    v.Rules.NOptMinPerString = 6;
    v.Rules.NOptMaxPerString = 20;
    v.Rules.MaxPowerPerString = 3500;
    EXPECT_EQ(NOptSerieMax(v, c.option), c.most) << c.what;
  }
}

TEST(OptimizerSizing, StringsOnTheInputs) {
  // 10 optimizers of 400 W per string, 2 inputs; strings that fill both inputs at a ratio 1: PNomAC / 2.
  struct Case {
    double pNomACInMPPT;
    int expected;
  };
  const Case cases[] = {{10, 4}, {18, 9}, {3, 2}, {12.5, 6}};
  for (const Case& c : cases) {
    TOptSizingInputs s = Base(opTigo);
    s.NMPPTInputs = 2;
    s.PNomAC_InMPPT = c.pNomACInMPPT;
    EXPECT_EQ(NOptParallMin(s, 10), c.expected) << c.pNomACInMPPT;
  }
  // SolarEdge: 80 % of the planned optimizers per string count; 40 kW of 400 W optimizers in strings of 20.
  TOptSizingInputs s = Base(opSolarEdge);
  s.UsesPlannedPower = true;
  s.PNomSizing = 40;
  EXPECT_EQ(NOptimizerSizing(s), 100);
  EXPECT_EQ(NOptParallMin(s, 20), 4);
}

TEST(OptimizerSizing, StringPowerRatioUsesTheSubArraysRule) {
  // 20 x 400 W = 8 kW on a 5 kW inverter.
  TOptSizingInputs s = Base(opSolarEdge);
  s.NOptSerie = 20;
  EXPECT_NEAR(POptString_PInv_Ratio(s), 8 / (5 * 1.25), 1e-9);  // no list: the nominal ratio
  s.Rules.HasSEList = true;
  s.Rules.SEPNomRatioMax = 1.5;
  EXPECT_NEAR(POptString_PInv_Ratio(s), 8 / 7.5, 1e-9);
  s.Rules.SEPNomRatioMax = 1.2;
  EXPECT_NEAR(POptString_PInv_Ratio(s), 8 / 6.0, 1e-9);
  // Other kinds with several MPPT inputs: the power of one input.
  s = Base(opTigo);
  s.NOptSerie = 20;
  s.MultiMPPT = true;
  s.InvNbMPPT = 2;
  EXPECT_NEAR(POptString_PInv_Ratio(s), 8 / (5 * 1.25 / 2), 1e-9);
  // Huawei: likewise until an inverter of the array's list holds the sub-array; then that inverter's own ratio
  // (1.2) over the inputs it uses (3): 5 kW x 1.2 / 3 = 2 kW per input.
  s.OptimizerType = opHuawei;
  EXPECT_NEAR(POptString_PInv_Ratio(s), 8 / (5 * 1.25 / 2), 1e-9);
  s.Rules.HWPNomRatio = 1.2;
  s.Rules.HWNMPPTUsed = 3;
  EXPECT_NEAR(POptString_PInv_Ratio(s), 8 / 2.0, 1e-9);
  s.HasInverter = false;
  EXPECT_EQ(POptString_PInv_Ratio(s), 0);
}

TEST(OptimizerSizing, LargestLayoutAtOneInput) {
  // 400 W modules, 37 V Vmpp when hot, 45 V Voc when cold. By the optimizer's own kind.
  struct Case {
    const char* what;
    tOptimizerType ownKind;
    const char* model;
    double vmppMax, vAbsMax, pNomConv;
    bool present, module;
    int expected;
  };
  const Case cases[] = {
      // 80 V window: 2 x 37 = 74 fits, 3 x 37 = 111 does not; 125 V > 2 x 45; 800 W <= 850 W.
      {"window", opSolarEdge, "", 80, 125, 0.85, true, true, 2},
      {"power", opSolarEdge, "", 80, 125, 0.7, true, true, 1},       // 800 W > 700 W
      {"cold voltage", opHuawei, "", 80, 80, 0.85, true, true, 1},   // 2 x 45 = 90 V > 80 V
      {"wide window", opAmptStr, "", 200, 250, 2.0, true, true, 5},  // 5 x 37 = 185, 5 x 45 = 225, 2000 W
      {"no module", opSolarEdge, "", 80, 125, 0.85, true, false, 1},
      {"no optimizer", opSolarEdge, "", 80, 125, 0.85, false, true, 1},
      {"other kind", opAmpt, "", 80, 125, 0.85, true, true, 1},
      {"dual Tigo", opTigo, " ts4-r-o-duo ", 0, 0, 0, true, true, 2},
      {"dual Tigo 75", opTigo, "MM-2ES75", 0, 0, 0, true, true, 2},
      {"single Tigo", opTigo, "TS4-R-O", 0, 0, 0, true, true, 1},
  };
  for (const Case& c : cases) {
    TOptSizingInputs s = Base(opSolarEdge);
    s.OptOwnKind = c.ownKind;
    s.OptModel = c.model;
    s.OptVMPPMax = c.vmppMax;
    s.OptVAbsMax = c.vAbsMax;
    s.OptPNomConv = c.pNomConv;
    s.OptPresent = c.present;
    s.HasModule = c.module;
    EXPECT_EQ(OptIN_MaxModSerie(s), c.expected) << c.what;
  }
  // Modules in parallel at one input: 2 kW over 400 W is 5, 5 x 10 A within 60 A. An optimizer whose own check
  // fails is still there to size against; without optimizer or module, one.
  const struct {
    const char* what;
    bool present, checked, module;
    double iMaxDC;
    int expected;
  } parallel[] = {
      {"power", true, true, true, 60, 5},
      {"current", true, true, true, 35, 3},
      {"check failed", true, false, true, 60, 5},
      {"no optimizer", false, false, true, 60, 1},
      {"no module", true, true, false, 60, 1},
  };
  for (const auto& c : parallel) {
    TOptSizingInputs s = Base(opTigo);
    s.OptPNomConv = 2.0;
    s.OptIMaxDC = c.iMaxDC;
    s.OptPresent = c.present;
    s.HasOptimizer = c.checked;
    s.HasModule = c.module;
    EXPECT_EQ(OptIN_MaxModParall(s), c.expected) << c.what;
  }
}

TEST(OptimizerSizing, MostAndProposedStrings) {
  // Huawei: the list allows 4 inputs per inverter; 2 inputs; strings of 10 x 400 W optimizers.
  struct Case {
    const char* what;
    bool plannedPower;
    double pNomSizing;
    int expected;
  };
  // Least 2 (2.5 kW per input fills not even one string pair), most 4 x 2 = 8.
  const Case cases[] = {
      {"planned 40 kWp", true, 40, 10},  // 100 optimizers -> 10 strings: 2 + nint(8 / 2) x 2
      {"planned 16 kWp", true, 16, 4},   // 4 strings: 2 above the least -> one step of 2 inputs
      {"planned 12 kWp", true, 12, 4},   // 3 strings: 1 above the least
      {"planned 10 kWp", true, 10, 2},   // 25 optimizers -> 2.5 strings, halves to even: 2
      {"no plan", false, 0, 8},          // 0.85 x 8 = 6.8 -> 7: 5 above the least -> 2 + 3 x 2
  };
  for (const Case& c : cases) {
    TOptSizingInputs s = Base(opHuawei);
    s.OptPresent = true;
    s.NMPPTInputs = 2;
    s.PNomAC_InMPPT = 2.5;
    s.Rules.NMPPTMaxPerInverter = 4;
    s.UsesPlannedPower = c.plannedPower;
    s.PNomSizing = c.pNomSizing;
    EXPECT_EQ(NOptParallMin(s, 10), 2) << c.what;
    EXPECT_EQ(NOptParallMax(s, 10), 8) << c.what;
    EXPECT_EQ(NOptParallNom(s, 10), c.expected) << c.what;
  }
  TOptSizingInputs s = Base(opHuawei);
  s.OptPresent = true;
  s.NMPPTInputs = 2;
  s.Rules.NMPPTMaxPerInverter = 4;
  s.MultiMPPT = true;
  s.InvNbMPPT = 2;
  EXPECT_EQ(NOptParallMax(s, 10), 4);  // counted by input: 4 x 2 / 2

  // Other kinds: as many strings as inputs, unless a ratio of 1.35 asks fewer than the least.
  s = Base(opTigo);
  s.NMPPTInputs = 2;
  s.PNomAC_InMPPT = 10;  // least: trunc(10 kW x 2 / 4 kW) = 5 -> 4; most: trunc(6.75) = 6 >= 4 -> 2
  EXPECT_EQ(NOptParallMin(s, 10), 4);
  EXPECT_EQ(NOptParallMax(s, 10), 2);
  EXPECT_EQ(NOptParallNom(s, 10), 4);  // the most below the least: the least
  s.PNomAC_InMPPT = 2.5;               // least 2; most trunc(1.6875) = 1 < 2 -> 2
  EXPECT_EQ(NOptParallMax(s, 10), 2);
  EXPECT_EQ(NOptParallNom(s, 10), 2);

  // SolarEdge: 80 % and 120 % of the planned optimizers per string, the proposal as planned.
  s = Base(opSolarEdge);
  s.UsesPlannedPower = true;
  s.PNomSizing = 40;  // 100 optimizers
  EXPECT_EQ(NOptParallMin(s, 10), 8);
  EXPECT_EQ(NOptParallMax(s, 10), 12);
  EXPECT_EQ(NOptParallNom(s, 10), 10);
  s.UsesPlannedPower = false;
  s.UsesPlannedArea = true;
  s.AreaSizing = 50;
  s.ModuleAreaEff = 2;  // 25 modules, one per optimizer: 2 .. 3 strings of 10, 2 proposed (truncated)
  EXPECT_EQ(NOptParallMin(s, 10), 2);
  EXPECT_EQ(NOptParallMax(s, 10), 3);
  EXPECT_EQ(NOptParallNom(s, 10), 2);
  s.UsesPlannedArea = false;  // nothing planned: one optimizer
  EXPECT_EQ(NOptParallMax(s, 10), 2);
}

TEST(OptimizerSizing, BestSeriesParallelPair) {
  // Tigo on the 400 W module: series 7 .. 21, nominal 18 (see OptimizersInSeries); one module per optimizer.
  struct Case {
    const char* what;
    double plannedkWp;
    int32_t nInverter;
    double wInverter, wVmppNom;
    int32_t series, strings;
  };
  const Case cases[] = {
      // 100 optimizers: 5 strings of 20 fit exactly (21 x 5 = 105, 19 x 5 = 95, 17 x 6 = 102).
      {"exact at 20", 40, 1, 1, 1, 20, 5},
      // 90 optimizers: 5 strings of 18 fit exactly.
      {"exact at the nominal", 36, 1, 1, 0.5, 18, 5},
      // Two inverters that favour even string counts strongly: 4 strings of 21 (84, error 6 x 0.04 = 0.24) beat
      // the exact 5 x 18 that does not split evenly over them (0.3); 22 x 4 = 88 is no better than 0.24.
      {"even over two inverters", 36, 2, 0.04, 1, 21, 4},
  };
  for (const Case& c : cases) {
    TOptSizingInputs s = Base(opTigo);
    s.UsesPlannedPower = true;
    s.PNomSizing = c.plannedkWp;
    s.NInverter = c.nInverter;
    int32_t strings = 0;
    EXPECT_EQ(NOptSerieParallOpt_SizingReq(s, c.wInverter, c.wVmppNom, strings), c.series) << c.what;
    EXPECT_EQ(strings, c.strings) << c.what;
  }
  // Bipolar inputs take even series counts only: of 95 optimizers the search keeps 5 strings of 20 (18 x 5 = 90
  // is no nearer), and the walk toward the planned total must not settle on the exact but odd 19 x 5.
  {
    TOptSizingInputs s = Base(opTigo);
    s.UsesPlannedPower = true;
    s.PNomSizing = 38;
    int32_t strings = 0;
    EXPECT_EQ(NOptSerieParallOpt_SizingReq(s, 1, 1, strings), 19) << "one pole: the exact count";
    s.BiPolarFactor = 2;
    EXPECT_EQ(NOptSerieParallOpt_SizingReq(s, 1, 1, strings), 20);
    EXPECT_EQ(strings, 5);
  }
  // SolarEdge: the nominal series count (16, see VendorRules) and its proposed strings, 100 / 16 = 6.25 -> 6.
  TOptSizingInputs s = Base(opSolarEdge);
  s.Rules.HasSEList = true;
  s.Rules.SENOptSerieMin = 8;
  s.Rules.SENOptSerieMax = 25;
  s.UsesPlannedPower = true;
  s.PNomSizing = 40;
  int32_t strings = 0;
  EXPECT_EQ(NOptSerieParallOpt_SizingReq(s, 1, 1, strings), 16);
  EXPECT_EQ(strings, 6);
  // Two planned optimizers: far below any series count, yet one string, never none (no string would be nearer).
  s = Base(opTigo);
  s.UsesPlannedPower = true;
  s.PNomSizing = 0.8;
  EXPECT_GE(NOptSerieParallOpt_SizingReq(s, 1, 1, strings), 1);
  EXPECT_EQ(strings, 1);
  // Without inverter: one optimizer, one string.
  s = Base(opTigo);
  s.HasInverter = false;
  EXPECT_EQ(NOptSerieParallOpt_SizingReq(s, 1, 1, strings), 1);
  EXPECT_EQ(strings, 1);
  // Modules per optimizer times those in parallel: 2 x 3 at one optimizer, 10 x 3 over a string of 5.
  s = Base(opTigo);
  s.OptIN_NModSerie = {2, 0, 0};
  s.OptIN_NModParall = 3;
  s.NOptSerie = 5;
  EXPECT_EQ(OptIN_NModTotEff(s, 1), 6);
  EXPECT_EQ(OptIN_NModTotEff(s, 0), 30);
}

// The Huawei rules of the array give the inputs per inverter for the sub-array's own inverter and optimizer:
// SUN optimizers read column 2 (2 inputs), the others column 7 (3 inputs); a pair without rule falls back on the
// generic count (as many strings as inputs).
TEST(OptimizerSizing, HuaweiStringsFromTheArraysRules) {
  RegisterArrayParts();
  test::TTempFolder dir;
  std::string rules = "Inverter;NMPPT;Kinds;...\n"
                      "SUN2000-10KTL;2;3;4;25;1;2;10000;600;0.5;0.6;0.7;0.8;0;1.2;1.3;1.4\n"
                      "SUN2000-10KTL;4;4;6;50;1;3;13000;1080;0;0;0;0;1.3;1.3;1.4;1.4\n";
  for (int k = 0; k < 30; ++k) rules += "SUN9999-FILLER;2;7;4;25;1;2;10000;600;0;0;0;0;0;0;0;0\n";
  std::ofstream(dir.File("h.csv")) << rules;

  TMainArray main;
  auto owned = std::make_unique<TSubArray>();
  TSubArray& sa = *owned;
  main.AddSubArray(std::move(owned));
  sa.NomFInverter = "Huawei10.OND";
  sa.Inverter = std::make_unique<TGridInverter>();
  sa.Inverter->Commercial->Model = "SUN2000-10KTL-M1";
  sa.Inverter->NbMPPT = 2;
  sa.Inverter->Converter->PNomConv = 10;
  sa.NomFOptimizer = "Huawei.OPT";
  sa.Optimizer = std::make_unique<TOptimizer>();
  sa.Optimizer->OptimizType = opHuawei;
  sa.OptimizerType = opHuawei;
  sa.SetCalculBit(sa_bits::kOptimizer, true);
  sa.NInverter = 2;  // two inputs
  sa.PNomAC_InMPPT = 0;
  main.HWInverterList = CreateArrayPart(apHWInverterList, &main);
  ASSERT_NE(main.HWInverterList, nullptr);
  ASSERT_NE(main.HWInverterList->HWList(), nullptr);
  main.HWInverterList->HWList()->ReadHWRulesFrom(dir.File("h.csv"));
  ASSERT_EQ(main.HWInverterList->NInverters(), 0);

  const struct {
    const char* optimizer;
    int32_t inputsPerInverter;  // -9999: no rule
    int32_t most;
  } cases[] = {
      {"SUN2000-450W-P2", 2, 4},   // 2 inputs per inverter x 2 inputs
      {"MERC-1300W-P", 3, 6},      // 3 x 2
      {"Other", -9999, 2},         // no rule: the generic count, one string per input
  };
  for (const auto& c : cases) {
    sa.Optimizer->Commercial->Model = c.optimizer;
    const TOptRuleValues r = OptRuleValuesOf(sa);
    EXPECT_EQ(r.NMPPTMaxPerInverter, c.inputsPerInverter) << c.optimizer;
    EXPECT_EQ(NOptParallMax(OptSizingInputsOf(sa, r), 10), c.most) << c.optimizer;
  }
  // Until the list's inverters are made no inverter holds the sub-array; then its two 4 kW strings go to one
  // 10 kW inverter on two inputs: a PV/AC ratio of 0.8, two inputs used.
  EXPECT_EQ(OptRuleValuesOf(sa).HWNMPPTUsed, 0);
  sa.Optimizer->Commercial->Model = "SUN2000-450W-P2";
  sa.PVModule = std::make_unique<TPVModule>();
  sa.PVModule->PNom = 400;
  sa.NOptSerie = 10;
  sa.NStringCh = 2;
  THWInverterList& hw = *main.HWInverterList->HWList();
  hw.CreateHWStringsList();
  hw.SortHWStringsList();
  hw.CreateHWInverterList();
  ASSERT_EQ(hw.NInverters(), 1);
  const TOptRuleValues r = OptRuleValuesOf(sa);
  EXPECT_NEAR(r.HWPNomRatio, 0.8, 1e-9);
  EXPECT_EQ(r.HWNMPPTUsed, 2);
}

// The Sungrow rules of the array give a Sungrow sub-array its fewest and most optimizers per string for its own
// inverter and optimizer (the shipped rules: 6..25 for the SP600S on an SG10RS). A pair without a line, or an
// inverter of another maker, gets no limits; a short rules file (20 lines or fewer) still gives the fewest, never
// the most, and a line's 0 fewest stands for the module string's minimum.
TEST(OptimizerSizing, SungrowStringsFromTheArraysRules) {
  RegisterArrayParts();
  test::TTempFolder dir;
  std::ofstream(dir.File("short.csv")) << "Inverter;Optimizer;NOpt min;NOpt max;PMax;VMax\n"
                                          "SG10RS;SP600S;0;18;7.5;600\n";
  const std::string shipped = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Sungrow_Rules.csv";

  TMainArray main;
  auto owned = std::make_unique<TSubArray>();
  TSubArray& sa = *owned;
  main.AddSubArray(std::move(owned));
  sa.NomFInverter = "Sungrow10.OND";
  sa.Inverter = std::make_unique<TGridInverter>();
  sa.Inverter->NbMPPT = 2;
  sa.NomFOptimizer = "Sungrow.OPT";
  sa.Optimizer = std::make_unique<TOptimizer>();
  sa.Optimizer->OptimizType = opSungrow;
  sa.OptimizerType = opSungrow;
  sa.SetCalculBit(sa_bits::kOptimizer, true);
  main.SGInverterList = CreateArrayPart(apSGInverterList, &main);
  ASSERT_NE(SungrowRules(main), nullptr);

  const struct {
    const char* file;
    const char* maker;
    const char* optimizer;
    bool hasRules;
    int32_t least, most;  // NOptSerieMin, NOptSerieMax of the sub-array
  } cases[] = {
      {"shipped", "Sungrow", "SP600S", true, 6, 25},
      {"shipped", "Sungrow", "Other", false, kOptUndef, kOptUndef},
      {"shipped", "Other", "SP600S", false, kOptUndef, kOptUndef},
      {"short", "Sungrow", "SP600S", false, 4, kOptUndef},  // 0 -> NModSerieMin 4
  };
  for (const auto& c : cases) {
    const std::string file = std::string(c.file) == "shipped" ? shipped : dir.File("short.csv");
    SungrowRules(main)->ReadCSVFileFrom(file);
    sa.Inverter->Commercial->Model = "SG10RS";
    sa.Inverter->Commercial->Manufacturer = c.maker;
    sa.Optimizer->Commercial->Model = c.optimizer;
    const TOptRuleValues r = OptRuleValuesOf(sa);
    EXPECT_EQ(r.HasVendorRules, c.hasRules) << c.file << " " << c.maker << " " << c.optimizer;
    TOptSizingInputs s = Base(opSungrow);
    s.NModSerieMin = 4;
    s.Rules = r;
    EXPECT_EQ(NOptSerieMin(s), c.least) << c.file << " " << c.maker << " " << c.optimizer;
    EXPECT_EQ(NOptSerieMax(s), c.most) << c.file << " " << c.maker << " " << c.optimizer;
  }
  // The string power limit of the rules comes along with them, in W.
  SungrowRules(main)->ReadCSVFileFrom(shipped);
  sa.Inverter->Commercial->Manufacturer = "Sungrow";
  sa.Optimizer->Commercial->Model = "SP600S";
  EXPECT_DOUBLE_EQ(OptRuleValuesOf(sa).MaxPowerPerString, 7500);
  // The module string minimum a 0 rule stands for is the sub-array's own: the inverter's 200 V over the module's
  // hot MPP voltage.
  sa.NomFPann = "M400.PAN";
  sa.PVModule = testing_array::Module400();
  sa.PVModule->MiseAJourPMax(1000, 25, nullptr);
  ASSERT_TRUE(sa.IsValidModule());
  sa.Inverter->Converter->VMppMin = 200;
  const double hot = sa.PVModule->VMppTMax;
  ASSERT_GT(hot, 10);
  for (const tOptimizerType kind : {opSungrow, opHuawei}) {
    sa.OptimizerType = kind;
    EXPECT_EQ(OptSizingInputsOf(sa, OptRuleValuesOf(sa)).NModSerieMin, static_cast<int32_t>(std::ceil(200 / hot)))
        << kind << ", " << hot << " V";
  }
}

}  // namespace
}  // namespace tarvik
