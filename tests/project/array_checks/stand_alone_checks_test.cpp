#include "project/array_checks/stand_alone_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "util/core/texts.h"

namespace tarvik {
namespace {

// Two strings of two 36-cell modules on a 24 V battery through an MPPT controller of 0.5 kW (window 30..100 V,
// 120 V maximum). Vmpp 15 V at 60 °C, 19 V at 20 °C, Voc 23 V at -10 °C.
TStandAloneCheckInputs Sound() {
  TStandAloneCheckInputs x;
  x.HasModuleFile = x.HasModule = x.ModuleValid = true;
  x.ModuleAreaEff = 0.7;
  x.ISC = 6;
  x.VMppTMax = 15;
  x.VmppTMin = 19;
  x.VocMax = 23;
  x.VSMax = 1000;
  x.NCelS = 36;
  x.HasController = true;
  x.Coupling = tCoupling::MPPT;
  x.CnvVAbsMax = 120;
  x.CnvVMPPMax = 100;
  x.CnvVMppMin = 30;
  x.CnvVmppNom = 34;
  x.CnvPNomConv = 0.5;
  x.NBattElemR = 12;
  x.IMax_DischSpec = 20;
  x.HasBattery = true;
  x.BattFamily = tBattFamily::LeadAcid;
  x.ControlsLA = true;
  x.VNomBatt = 24;
  x.NBattElem = 12;
  x.NModSerie = 2;
  x.NStringCh = 2;
  x.PNomPV = 0.6;  // 1.2 x the controller
  x.OverloadLossPC = 0;
  return x;
}

TEST(StandAloneChecks, FirstProblemFound) {
  struct Case {
    const char* what;
    std::function<void(TStandAloneCheckInputs&)> change;
    TErrorCode code;
  };
  const Case cases[] = {
      {"sound", [](TStandAloneCheckInputs&) {}, ecNone},
      {"no module file", [](TStandAloneCheckInputs& x) { x.HasModuleFile = x.HasModule = false; },
       ebSAR_PVModuleNotDefined},
      {"no controller", [](TStandAloneCheckInputs& x) { x.HasController = false; }, ebSAR_ControllerNotDefined},
      {"controller not for lithium",
       [](TStandAloneCheckInputs& x) { x.BattFamily = tBattFamily::Lithium; }, efSAB_CtrlDoesNotControlBatt},
      {"cells of the battery differ", [](TStandAloneCheckInputs& x) { x.NBattElemR = 6; },
       efSAB_VOutConv_NE_VBattery},
      // A lithium pack: the controller follows the pack voltage, no finding.
      {"lithium pack, other cell count",
       [](TStandAloneCheckInputs& x) {
         x.BattFamily = tBattFamily::Lithium;
         x.ControlsLI = true;
         x.NBattElemR = 6;
       },
       ecNone},
      {"back-up wanted without generator", [](TStandAloneCheckInputs& x) { x.WantsBackUp = true; },
       ebSYB_GensetNotDefined},
      {"fewer strings than controllers", [](TStandAloneCheckInputs& x) { x.NInverter = 3; }, efSAB_NStringPerInput},
      // 6 x 23 = 138 V above 120 V.
      {"Voc above controller", [](TStandAloneCheckInputs& x) { x.NModSerie = 6; }, efSAB_VOCTMin_GT_VAbsMax},
      // 0.2 kWp on 0.5 kW: 0.4 < 0.5.
      {"controller far too large", [](TStandAloneCheckInputs& x) { x.PNomPV = 0.2; }, efSAB_ConvStrongOversized},
      {"controller a bit large", [](TStandAloneCheckInputs& x) { x.PNomPV = 0.5; }, ewSAB_ConvSlightOversized},
      // 5 x 19 = 95 V on a 80 V maximum: 1.19 > 1.1. (5 x 23 = 115 V stays below 120 V.)
      {"Vmpp far above window",
       [](TStandAloneCheckInputs& x) {
         x.NModSerie = 5;
         x.CnvVMPPMax = 80;
         x.PNomPV = 1.5;
         x.CnvPNomConv = 1.2;
       },
       efSAB_VmppStrongOversized},
      // 2 x 15 = 30 V on a 35 V minimum: 0.857 < 0.9.
      {"Vmpp far below window", [](TStandAloneCheckInputs& x) { x.CnvVMppMin = 35; }, efSAB_VmppStrongUndersized},
      {"Vmpp slightly below window", [](TStandAloneCheckInputs& x) { x.CnvVMppMin = 31; },
       ewSAB_VmppSlightUndersized},
      {"discharge current undefined", [](TStandAloneCheckInputs& x) { x.IMax_DischSpec = -9999; },
       efSAB_IMaxDischUndef},
      {"no discharge current without a battery (a pump controller)",
       [](TStandAloneCheckInputs& x) {
         x.IMax_DischSpec = -9999;
         x.HasBattery = false;
       },
       ecNone},
      {"pumping or DC-grid kinds are not checked here",
       [](TStandAloneCheckInputs& x) {
         x.IsStandAlone = false;
         x.HasController = false;
       },
       ecNone},
  };
  for (const Case& c : cases) {
    TStandAloneCheckInputs x = Sound();
    c.change(x);
    EXPECT_EQ(VerifSubArrayBattery(x, {}, ecNone).ErrCode, c.code) << c.what;
  }
}

// Code and severity of each finding, with the inputs just inside and just outside its limit.
TEST(StandAloneChecks, SeverityOfEachFinding) {
  struct Case {
    const char* what;
    std::function<void(TStandAloneCheckInputs&)> change;
    TErrorCode code;
    tErrorSeverity severity;
  };
  // A DC-DC controller: middle MPP voltage (19 + 15) / 2 x 2 = 34 V against its nominal voltage.
  auto dcdc = [](TStandAloneCheckInputs& x, double vNom) {
    x.Coupling = tCoupling::DCDC;
    x.CnvVmppNom = vNom;
  };
  // One 36-cell module straight on a 12 V battery: operating voltage = hot Vmpp - 0.7 V of diode.
  auto direct = [](TStandAloneCheckInputs& x, double vMppHot) {
    x.Coupling = tCoupling::Direct;
    x.VNomBatt = 12;
    x.NBattElem = x.NBattElemR = 6;
    x.NModSerie = 1;
    x.VMppTMax = vMppHot;
  };
  const Case cases[] = {
      {"module area below 0.01 m2", [](TStandAloneCheckInputs& x) { x.ModuleAreaEff = 0.009; },
       efSAR_PVModuleSizesNotDef, esFatal},
      // 2 x 23 = 46 V against the module's maximum system voltage (the controller takes 120 V).
      {"Voc above module maximum", [](TStandAloneCheckInputs& x) { x.VSMax = 45.9; }, efSAB_VOCTMin_GT_VMaxModule,
       esFatal},
      {"Voc at module maximum", [](TStandAloneCheckInputs& x) { x.VSMax = 46; }, ecNone, esNone},
      {"module maximum unknown", [](TStandAloneCheckInputs& x) { x.VSMax = 1; }, ecNone, esNone},
      // 34 / 28 = 1.21 > 1.2; 34 / 28.4 = 1.197 > 1.1.
      {"Vm far above controller voltage", [&](TStandAloneCheckInputs& x) { dcdc(x, 28); }, efSAB_VmppStrongOverVNom,
       esFatal},
      {"Vm slightly above controller voltage", [&](TStandAloneCheckInputs& x) { dcdc(x, 28.4); },
       ewSAB_VmppSlightOverVNom, esWarning},
      // 34 / 38 = 0.895 < 0.9; 34 / 37.5 = 0.907 and 34 / 36 = 0.944 < 0.96; 34 / 35 = 0.971.
      {"Vm far below controller voltage", [&](TStandAloneCheckInputs& x) { dcdc(x, 38); },
       efSAB_VmppStrongUnderVNom, esFatal},
      {"Vm just above the strong limit", [&](TStandAloneCheckInputs& x) { dcdc(x, 37.5); },
       ewSAB_VmppSlightUnderVNom, esWarning},
      {"Vm slightly below controller voltage", [&](TStandAloneCheckInputs& x) { dcdc(x, 36); },
       ewSAB_VmppSlightUnderVNom, esWarning},
      {"Vm near controller voltage", [&](TStandAloneCheckInputs& x) { dcdc(x, 35); }, ecNone, esNone},
      {"back-up current undefined",
       [](TStandAloneCheckInputs& x) { x.WantsBackUp = x.HasGenset = true; }, efSAB_IMaxBackUpUndef, esFatal},
      {"back-up current given",
       [](TStandAloneCheckInputs& x) {
         x.WantsBackUp = x.HasGenset = true;
         x.IMax_BackUpSpec = 15;
       },
       ecNone, esNone},
      {"back-up driven by the controller's own control",
       [](TStandAloneCheckInputs& x) { x.WantsBackUp = x.HasGenset = x.HasBackUpControl = true; }, ecNone, esNone},
      {"generator without back-up wanted", [](TStandAloneCheckInputs& x) { x.HasGenset = true; }, ecNone, esNone},
      // Overload loss against 0.6 % and 3 %.
      {"overload loss 1 %", [](TStandAloneCheckInputs& x) { x.OverloadLossPC = 1; }, ewSAB_ConvSlightUndersized,
       esWarning},
      {"overload loss at 0.6 %", [](TStandAloneCheckInputs& x) { x.OverloadLossPC = 0.6; }, ecNone, esNone},
      {"overload loss 3.5 %", [](TStandAloneCheckInputs& x) { x.OverloadLossPC = 3.5; }, efSAB_ConvStrongUndersized,
       esFatal},
      // Cold Vmpp 2 x 19 = 38 V: on 36 V 1.056 > 1.0, on 38 V exactly 1.0, on 34 V 1.118 > 1.1.
      {"Vmpp slightly above window", [](TStandAloneCheckInputs& x) { x.CnvVMPPMax = 36; }, ewSAB_VmppSlightOversized,
       esWarning},
      {"Vmpp at window maximum", [](TStandAloneCheckInputs& x) { x.CnvVMPPMax = 38; }, ecNone, esNone},
      {"Vmpp above the strong limit", [](TStandAloneCheckInputs& x) { x.CnvVMPPMax = 34; },
       efSAB_VmppStrongOversized, esFatal},
      // Direct on 12 V: 14.0 / 12 = 1.167 and 12.8 / 12 = 1.067 (between 1.06 and 1.18), 12.6 / 12 = 1.05,
      // 14.2 / 12 = 1.183, 17.1 / 12 = 1.425 (between 1.4 and 1.5), 18.1 / 12 = 1.508.
      {"direct, slightly low for charging", [&](TStandAloneCheckInputs& x) { direct(x, 14.7); },
       ewSAB_VmppSlightUnderVBatt, esWarning},
      {"direct, just above the strong limit", [&](TStandAloneCheckInputs& x) { direct(x, 13.5); },
       ewSAB_VmppSlightUnderVBatt, esWarning},
      {"direct, too low for charging", [&](TStandAloneCheckInputs& x) { direct(x, 13.3); },
       efSAB_VmppStrongUnderVBatt, esFatal},
      {"direct, just enough for charging", [&](TStandAloneCheckInputs& x) { direct(x, 14.9); }, ecNone, esNone},
      {"direct, slightly high", [&](TStandAloneCheckInputs& x) { direct(x, 17.8); }, ewSAB_VmppSlightOverVBatt,
       esWarning},
      {"direct, far too high", [&](TStandAloneCheckInputs& x) { direct(x, 18.8); }, efSAB_VmppStrongOverVBatt,
       esFatal},
  };
  for (const Case& c : cases) {
    TStandAloneCheckInputs x = Sound();
    c.change(x);
    const tErrorRec r = VerifSubArrayBattery(x, {}, ecNone);
    EXPECT_EQ(r.ErrCode, c.code) << c.what;
    EXPECT_EQ(r.GetSeverity(), c.severity) << c.what;
  }
}

TEST(StandAloneChecks, DirectCouplingToTheBattery) {
  // One 36-cell module per string on 12 V: Vmpp 15 V hot, diode at least 0.7 V, no wiring resistance.
  TStandAloneCheckInputs x = Sound();
  x.Coupling = tCoupling::Direct;
  x.VNomBatt = 12;
  x.NBattElem = x.NBattElemR = 6;
  x.NModSerie = 1;
  x.VDiodeSerie = 0.5;
  EXPECT_NEAR(DirectOperVoltage(x), 15 - 0.7, 1e-9);
  // 14.3 / 12 = 1.19: above the 1.18 warning floor, nothing to say.
  EXPECT_TRUE(VerifSubArrayBattery(x, {}, ecNone).IsEmpty());
  // Two modules on 12 V: 29.3 / 12 = 2.44 > 1.5, and 72 cells on 12 V earn the 36-cell advice.
  x.NModSerie = 2;
  tErrorRec r = VerifSubArrayBattery(x, {}, ecNone);
  EXPECT_EQ(r.ErrCode, efSAB_VmppStrongOverVBatt);
  tErrorRec advice;
  advice.SetError(eiSAB_Direct12V_36Cells);
  EXPECT_NE(r.EMessage.find(advice.EMessage), std::string::npos);
  // A hot module of 13 V: 12.3 / 12 = 1.025 < 1.06.
  x.NModSerie = 1;
  x.VMppTMax = 13;
  EXPECT_EQ(VerifSubArrayBattery(x, {}, ecNone).ErrCode, efSAB_VmppStrongUnderVBatt);
  // Current of the array above the controller's charge current: 2 x 6 A on 10 A.
  x.VMppTMax = 15;
  x.IMax_ChargeSpec = 10;
  EXPECT_EQ(VerifSubArrayBattery(x, {}, ecNone).ErrCode, efSAB_IChamp_GT_IMaxControl);
}

// What a check settles in its sub-array: the least diode drop of a direct coupling, and a lithium pack's voltage at
// the converter's output with no finding; a step already failed, or no module, settles nothing of the table's.
TEST(StandAloneChecks, WhatTheCheckSettles) {
  struct Case {
    const char* what;
    std::function<void(TStandAloneCheckInputs&)> change;
    bool diode;
    double vDiode;
    bool vOut;
  };
  const Case cases[] = {
      {"MPPT on lead-acid", [](TStandAloneCheckInputs&) {}, false, 0, false},
      {"direct coupling, 0.5 V diode", [](TStandAloneCheckInputs& x) {
         x.Coupling = tCoupling::Direct;
         x.VDiodeSerie = 0.5;
       }, true, 0.7, false},
      {"direct coupling, 1.2 V diode", [](TStandAloneCheckInputs& x) {
         x.Coupling = tCoupling::Direct;
         x.VDiodeSerie = 1.2;
       }, true, 1.2, false},
      {"lithium", [](TStandAloneCheckInputs& x) {
         x.BattFamily = tBattFamily::Lithium;
         x.ControlsLI = true;
         x.NBattElemR = 4;  // no cell count to match
       }, false, 0, true},
      {"lithium, controller not for it", [](TStandAloneCheckInputs& x) { x.BattFamily = tBattFamily::Lithium; },
       false, 0, false},
      {"lithium, universal controller", [](TStandAloneCheckInputs& x) {
         x.BattFamily = tBattFamily::Lithium;
         x.ControlsLI = x.Universal = true;
       }, false, 0, false},
      {"no module", [](TStandAloneCheckInputs& x) {
         x.HasModule = false;
         x.Coupling = tCoupling::Direct;
       }, false, 0, false},
  };
  for (const Case& c : cases) {
    TStandAloneCheckInputs x = Sound();
    c.change(x);
    TStandAloneWrites w;
    w.VOutConv = -1;
    const tErrorRec r = VerifSubArrayBattery(x, {}, ecNone, &w);
    EXPECT_EQ(w.SetsVDiodeSerie, c.diode) << c.what;
    if (c.diode) {
      EXPECT_NEAR(w.VDiodeSerie, c.vDiode, 1e-12) << c.what;
    }
    EXPECT_EQ(w.SetsVOutConv, c.vOut) << c.what;
    if (c.vOut) {
      EXPECT_EQ(w.VOutConv, 24) << c.what;
      EXPECT_TRUE(r.IsEmpty()) << c.what << ": " << r.EMessage;
    }
  }
}

TEST(StandAloneChecks, ControllerFindingsAndOptions) {
  TStandAloneCheckInputs x = Sound();
  x.ControllerOutcome.SetError(ewSAB_VmppSlightOverVNom);  // a warning of its own: discarded
  EXPECT_TRUE(VerifSubArrayBattery(x, {}, ecNone).IsEmpty());
  x.ControllerOutcome.SetError(efSAB_IMaxDischUndef);  // a fatal one ends the checks
  EXPECT_EQ(VerifSubArrayBattery(x, {}, ecNone).ErrCode, efSAB_IMaxDischUndef);
  x = Sound();
  x.WantsBackUp = true;
  EXPECT_EQ(VerifSubArrayBattery(x, {}, ecNone).ErrCode, ebSYB_GensetNotDefined);
  EXPECT_TRUE(VerifSubArrayBattery(x, {eoDialog, eoNotErr1}, ecNone).IsEmpty());
}

// The slightly high direct coupling as the dashboard shows it: a sentence from its first word, the voltages in their
// brackets, one full stop, then what it means (it read "(array operating voltage (17.1 V) greater than the battery
// charging voltage (13.5 V).), ").
TEST(StandAloneChecks, TheSlightlyHighDirectCouplingReadsAsSentences) {
  std::unique_ptr<TTexts> saved = std::move(GlobalTexts);
  GlobalTexts = std::make_unique<TTexts>();
  ASSERT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  TStandAloneCheckInputs x = Sound();
  x.Coupling = tCoupling::Direct;
  x.VNomBatt = 12;
  x.NBattElem = x.NBattElemR = 6;
  x.NModSerie = 1;
  x.VDiodeSerie = 0.5;
  x.VMppTMax = 17.8;
  const tErrorRec r = VerifSubArrayBattery(x, {}, ecNone);
  ASSERT_EQ(r.ErrCode, ewSAB_VmppSlightOverVBatt);
  const std::string first = r.EMessage.substr(0, r.EMessage.find('\r'));
  EXPECT_EQ(first.rfind("The array operating voltage (17.1 V) is greater than the battery charging voltage (", 0), 0u)
      << r.EMessage;
  EXPECT_EQ(first.substr(first.size() - 4), " V).") << r.EMessage;
  EXPECT_EQ(r.EMessage.find(".)"), std::string::npos) << r.EMessage;
  EXPECT_EQ(r.EMessage.find("),"), std::string::npos) << r.EMessage;
  GlobalTexts = std::move(saved);
}

}  // namespace
}  // namespace tarvik
