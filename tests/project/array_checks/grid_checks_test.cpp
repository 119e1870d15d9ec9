#include "project/array_checks/grid_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "util/core/error_messages.h"
#include "util/core/texts.h"

#include "project/orientation/coll_plane.h"
#include "common/shipped_texts.h"

namespace tarvik {
namespace {

// A sound sub-array: 10 strings of 20 modules on 2 inverters. Voc at -10 °C 45 V (900 V per string against
// 1000 V), Vmpp 37 V at 20 °C (740 V in a 200..800 V window) and 31 V at 60 °C (620 V).
TGridCheckInputs Sound() {
  TGridCheckInputs x;
  x.HasModule = x.ModuleValid = true;
  x.ModuleAreaEff = 2;
  x.ISC = 10;
  x.PNom = 400;
  x.VMppTMax = 31;
  x.VmppTMin = 37;
  x.VocDesignMin = 45;
  x.VSMax = 1000;
  x.HasInverter = true;
  x.VAbsMax = 1000;
  x.VMPPMax = 800;
  x.VMppMin = 200;
  x.IMaxDCConvRef = 60;
  x.PMaxDCConvRef = 60;
  x.NInverterEff = 2;
  x.NModSerie = 20;
  x.NStringCh = 10;
  x.NInverter = 2;
  x.PNomPV = 80;
  x.PNomRatio = 1.2;
  x.OverloadLossPC = 0.1;
  return x;
}

TEST(GridChecks, FirstProblemFound) {
  struct Case {
    const char* what;
    std::function<void(TGridCheckInputs&)> change;
    TErrorCode code;
  };
  const Case cases[] = {
      {"sound", [](TGridCheckInputs&) {}, ecNone},
      {"fixed plane without orientation", [](TGridCheckInputs& x) { x.NoOrientation = 0; }, efORI_OrientNotDefined},
      {"tracking has no orientation number",
       [](TGridCheckInputs& x) {
         x.NoOrientation = 0;
         x.IsTracking = true;
       },
       ecNone},
      {"no module", [](TGridCheckInputs& x) { x.HasModule = false; }, ebSAR_PVModuleNotDefined},
      {"module without model", [](TGridCheckInputs& x) { x.ModuleValid = false; }, efSAR_PVModuleInvalid},
      {"no inverter", [](TGridCheckInputs& x) { x.HasInverter = false; }, ebSAG_InverterNotDefined},
      {"fewer strings than inputs", [](TGridCheckInputs& x) { x.NMPPTInputs = 12; }, efSAG_NbStrings_LT_NbMPPT},
      // 23 x 45 = 1035 V above the inverter's 1000 V (and the module's): the inverter is reported first.
      {"Voc above inverter maximum", [](TGridCheckInputs& x) { x.NModSerie = 23; }, efSAG_VOCTMin_GT_VAbsMax},
      // 21 x 45 = 945 V: fine for the inverter, above a 900 V module.
      {"Voc above module maximum",
       [](TGridCheckInputs& x) {
         x.NModSerie = 21;
         x.VSMax = 900;
       },
       efSAG_VOCTMin_GT_VMaxModule},
      {"module voltage unknown is not reported",
       [](TGridCheckInputs& x) {
         x.NModSerie = 21;
         x.VSMax = 1;
       },
       ecNone},
      // 740 V on a 650 V window maximum: 1.14 > 1.1.
      {"Vmpp far above window", [](TGridCheckInputs& x) { x.VMPPMax = 650; }, efSAG_VmppVeryOversized},
      // 740 V on 720 V: 1.03, a warning.
      {"Vmpp slightly above window", [](TGridCheckInputs& x) { x.VMPPMax = 720; }, ewSAG_VmppSlightlyOversized},
      // 620 V on a 700 V minimum: 0.886 < 0.9.
      {"Vmpp far below window", [](TGridCheckInputs& x) { x.VMppMin = 700; }, efSAG_VmppVeryUndersized},
      {"Vmpp slightly below window", [](TGridCheckInputs& x) { x.VMppMin = 650; }, ewSAG_VmppSlightlyUndersized},
      {"Vmpp below full-power voltage", [](TGridCheckInputs& x) { x.Vmpp_PMax = 640; }, ewSAG_Vmpp_LT_VmppForPMax},
      {"inverter strongly oversized", [](TGridCheckInputs& x) { x.PNomRatio = 0.6; }, efSAG_InvStronglyOversized},
      // No inverter power at all (no inverter counted): nothing of the PV power can be delivered.
      {"no inverter power", [](TGridCheckInputs& x) { x.PNomRatio = 0; }, efSAG_InvStronglyOversized},
      {"inverter slightly oversized", [](TGridCheckInputs& x) { x.PNomRatio = 0.9; }, ewSAG_InvSlightlyOversized},
      // Secondary input of an unbalanced inverter: limits 0.49 and 0.7.
      {"secondary input of an unbalanced inverter",
       [](TGridCheckInputs& x) {
         x.PNomRatio = 0.6;
         x.InvUnbalanced = x.UsesSecondaryInput = true;
       },
       ewSAG_InvSlightlyOversized},
      {"overload loss high", [](TGridCheckInputs& x) { x.OverloadLossPC = 4; }, efSAG_InvStronglyUndersized},
      {"overload loss moderate", [](TGridCheckInputs& x) { x.OverloadLossPC = 1; }, ewSAG_InvSlightlyUndersized},
      // 7 strings on 2 inverters: 0.5 x 2 / 7 = 0.14 > 0.1.
      {"uneven strings", [](TGridCheckInputs& x) { x.NStringCh = 7; }, ewSAG_NStrings_on_NInv},
      // 20 strings on 3 inverters: 0.333 x 3 / 20 = 0.05.
      {"nearly even strings",
       [](TGridCheckInputs& x) {
         x.NStringCh = 20;
         x.NInverter = x.NInverterEff = 3;
         x.ISC = 8;
         x.PNomPV = 160;
       },
       ecNone},
      // At the edge: 19 strings on 7 inverters, 2.714 each: 0.286 x 7 / 19 = 0.105 > 0.1; 31 on 7, 4.429 each:
      // 0.429 x 7 / 31 = 0.097.
      {"uneven strings at the edge",
       [](TGridCheckInputs& x) {
         x.NStringCh = 19;
         x.NInverter = x.NInverterEff = 7;
         x.PNomPV = 152;
       },
       ewSAG_NStrings_on_NInv},
      {"even enough at the edge",
       [](TGridCheckInputs& x) {
         x.NStringCh = 31;
         x.NInverter = x.NInverterEff = 7;
         x.PNomPV = 248;
       },
       ecNone},
      // 10 strings x 10 A = 100 A on 2 x 45 A.
      {"current above contractual limit",
       [](TGridCheckInputs& x) {
         x.IMaxDCConvRef = 45;
         x.InvIMaxContract = true;
       },
       efSAG_ISC_GT_IMaxDCInv},
      {"current above non-contractual limit", [](TGridCheckInputs& x) { x.IMaxDCConvRef = 45; },
       eiSAG_ISC_GT_IMaxDCInv},
      {"power above contractual DC limit",
       [](TGridCheckInputs& x) {
         x.PMaxDCConvRef = 35;
         x.InvPMaxContract = true;
       },
       efSAG_ISC_GT_PMaxDCInv},
      {"master-slave groups", [](TGridCheckInputs& x) {
         x.MasterSlave = true;
         x.NInvSlave = 2;
       },
       efSAG_NbStrings_MasterSlave},
      {"stand-alone system is not checked here", [](TGridCheckInputs& x) {
         x.IsGrid = false;
         x.HasModule = false;
       },
       ecNone},
  };
  for (const Case& c : cases) {
    TGridCheckInputs x = Sound();
    c.change(x);
    EXPECT_EQ(VerifSubArrayGrid(x, {}, ecNone).ErrCode, c.code) << c.what;
  }
}

// Components that must go together (vendor architectures, modules with their own electronics), the inverter's
// file and the optimizer's voltages.
TEST(GridChecks, ArchitecturesAndComponentPairs) {
  struct Case {
    const char* what;
    std::function<void(TGridCheckInputs&)> change;
    TErrorCode code;
  };
  auto seArray = [](TGridCheckInputs& x) {
    x.SolarEdgeArch = x.InvSolarEdge = x.HasOptimizer = true;
    x.OptimizerType = opSolarEdge;
    x.HasSEList = x.SEListHasInputs = true;
  };
  const Case cases[] = {
      {"inverter file under the new-object name", [](TGridCheckInputs& x) { x.InvNewName = true; },
       efSAG_InverterNewName},
      {"inverter never saved", [](TGridCheckInputs& x) { x.InvNeverSaved = true; }, efSAG_InverterInvalid},
      {"inverter's own check fatal", [](TGridCheckInputs& x) { x.InvOutcome.SetError(efGEN_Error); },
       efSAG_InverterInvalid},
      {"inverter's own check a warning only", [](TGridCheckInputs& x) { x.InvOutcome.SetError(ewSAG_NStrings_on_NInv); },
       ecNone},
      {"SolarEdge without optimizer",
       [&](TGridCheckInputs& x) {
         seArray(x);
         x.HasOptimizer = false;
       },
       efSAG_SEPowerBoxNotDef},
      {"SolarEdge inverter without the architecture", [](TGridCheckInputs& x) { x.InvSolarEdge = true; },
       efSAG_SEInv_NoPowerbox},
      {"SolarEdge architecture on another inverter",
       [&](TGridCheckInputs& x) {
         seArray(x);
         x.InvSolarEdge = false;
       },
       efSAG_SEPowerbox_NoInv},
      {"SolarEdge without inverter list",
       [&](TGridCheckInputs& x) {
         seArray(x);
         x.SEListHasInputs = false;
       },
       efSAO_SEInvListNotInit},
      {"SolarEdge association refused",
       [&](TGridCheckInputs& x) {
         seArray(x);
         x.SEValidAssoc = false;
       },
       efSAG_SEConvNotCompatible},
      {"old SolarEdge definition is an information",
       [&](TGridCheckInputs& x) {
         seArray(x);
         x.OldSolarEdge = true;
       },
       eiSAO_SEOldConfig},
      {"SolarEdge on two orientations",
       [&](TGridCheckInputs& x) {
         seArray(x);
         x.MixedOrientation = true;
       },
       efSAG_SENoMixedOrient},
      {"SolarEdge: another sub-array without inverter",
       [&](TGridCheckInputs& x) {
         seArray(x);
         x.AllInvertersOutcome.SetError(efSAG_OneInvNotDefined, {}, "Roof B");
       },
       efSAG_OneInvNotDefined},
      {"Huawei optimizers on another inverter",
       [](TGridCheckInputs& x) {
         x.HuaweiArch = true;
         x.OptimizerType = opHuawei;
       },
       efSAG_HuaweiConvNotInv},
      {"Huawei pair without rule",
       [](TGridCheckInputs& x) {
         x.HuaweiArch = x.InvHuawei = x.HasHWList = true;
         x.OptimizerType = opHuawei;
         x.HWAllowed = 1;
       },
       efSAG_SEConvNotCompatible},
      {"Maxim module without its optimizers", [](TGridCheckInputs& x) { x.MaximModule = true; },
       efSAO_MaximMod_NoOptimizer},
      {"Maxim module with another optimizer",
       [](TGridCheckInputs& x) {
         x.MaximModule = true;
         x.OptimizerType = opMaxim;
         x.MaximOptimizer = "MAX20800";
         x.OptModel = "MAX20801";
       },
       efSAO_MaximOpt_NotSuited},
      {"Maxim module with its optimizer (case and blanks ignored)",
       [](TGridCheckInputs& x) {
         x.MaximModule = true;
         x.OptimizerType = opMaxim;
         x.MaximOptimizer = "MAX20800";
         x.OptModel = " max20800 ";
       },
       ecNone},
      {"AC module on another inverter",
       [](TGridCheckInputs& x) {
         x.ACModule = true;
         x.ACModInvModel = "Micro 300";
         x.ACModInvManuf = "Acme";
         x.InvModel = "Micro 250";
         x.InvManufacturer = "Acme";
       },
       efSAO_ACModule_Req_Inverter},
      {"inverter for AC modules with another module",
       [](TGridCheckInputs& x) {
         x.InvForACModule = true;
         x.InvACModModel = "AC-300";
         x.InvACModManuf = "Acme";
         x.ModuleModel = "DC-400";
         x.ModuleManufacturer = "Acme";
       },
       efSAO_ACModule_Req_Module},
      // Clipped at 50 V per optimizer: 20 x 50 = 1000 V is not above the inverter's 1000 V, while the modules'
      // 20 x 52 = 1040 V would be.
      {"clipping optimizers keep the string below the inverter maximum",
       [](TGridCheckInputs& x) {
         x.NModSerie = x.NOptSerie = 20;
         x.VocDesignMin = 52;
         x.OptimizerType = opTigo;
         x.OptClipsVoltage = true;
         x.OptClippedVOutMax = 50;
       },
       ecNone},
      // A module with the recombination term keeps 8 % more Voc at first: 45.5 x 1.08 x 20 = 983 V < 1000 V, but
      // 21 modules give 1032 V above the inverter's 1000 V while their 21 x 45 = 945 V is below.
      {"initial Voc above the inverter maximum",
       [](TGridCheckInputs& x) {
         x.RecombD2MuTau = true;
         x.VocMax = 45.5;
         x.VInitDegrad = 8;
         x.NModSerie = 21;
       },
       ewSAG_VocNotDegraded_GT_VMax},
      {"bifacial modules on a plane without bifacial model",
       [](TGridCheckInputs& x) {
         x.BiFacial = true;
         x.AllowedBiFacial = bmNotUsed;
       },
       efSAG_BiFacial_FixedPlane},
      {"bifacial array with a monofacial sub-array",
       [](TGridCheckInputs& x) {
         x.BiFacial = true;
         x.AllowedBiFacial = bmSheds2D;
         x.AllBiFacial = false;
       },
       efSAG_BiFacial_AllSubArrays},
      {"amorphous modules on a transformerless inverter",
       [](TGridCheckInputs& x) {
         x.Amorphous = x.InvWithoutTransfo = true;
       },
       ewSAG_AmorphousWithoutTransfo},
      {"multi-MPPT string inverter",
       [](TGridCheckInputs& x) {
         x.StringInverter = x.UsesMultiMPPT = true;
         x.NMPPTInputs = 4;
         x.NInvMPPT = 5;
         x.NInverterEff = 5;
       },
       ewSAG_StringInv_MultiMPPT},
      // Clipped optimizers: the array's highest voltage 850 V above the 800 V window.
      {"clipped voltage above the MPPT window",
       [](TGridCheckInputs& x) {
         x.NOptSerie = 20;
         x.OptimizerType = opTigo;
         x.OptClipsVoltage = true;
         x.OptClippedVOutMax = 40;
         x.VAbsMaxArray = 850;
       },
       ewSAG_OptVClippedGTVmppMax},
  };
  for (const Case& c : cases) {
    TGridCheckInputs x = Sound();
    c.change(x);
    EXPECT_EQ(VerifSubArrayGrid(x, {}, ecNone).ErrCode, c.code) << c.what;
  }
}

// Outcome code, its severity and the advice a dialog gets, each row just inside or outside its limit.
TEST(GridChecks, SeverityAndAdviceOfEachFinding) {
  struct Case {
    const char* what;
    std::function<void(TGridCheckInputs&)> change;
    tErrOptions options;
    TErrorCode code;
    tErrorSeverity severity;
    TErrorCode advice;  // ecNone: no advice
  };
  auto seArray = [](TGridCheckInputs& x) {
    x.SolarEdgeArch = x.InvSolarEdge = x.HasOptimizer = true;
    x.OptimizerType = opSolarEdge;
    x.HasSEList = x.SEListHasInputs = true;
  };
  const Case cases[] = {
      {"module area below 0.01 m2", [](TGridCheckInputs& x) { x.ModuleAreaEff = 0.009; }, {},
       efSAR_PVModuleSizesNotDef, esFatal, ecNone},
      {"module area just above 0.01 m2", [](TGridCheckInputs& x) { x.ModuleAreaEff = 0.011; }, {}, ecNone, esNone,
       ecNone},
      // 200 modules x 2 m2 = 400 m2.
      {"array larger than the planned area",
       [](TGridCheckInputs& x) {
         x.UsesPlannedArea = true;
         x.AreaSizing = 399;
         x.ModulesArea = 400;
       },
       {}, efSAG_Area_GT_Available, esFatal, ecNone},
      {"array fills the planned area exactly",
       [](TGridCheckInputs& x) {
         x.UsesPlannedArea = true;
         x.AreaSizing = x.ModulesArea = 400;
       },
       {}, ecNone, esNone, ecNone},
      {"area not planned: not compared",
       [](TGridCheckInputs& x) {
         x.AreaSizing = 399;
         x.ModulesArea = 400;
       },
       {}, ecNone, esNone, ecNone},
      // Overload loss against the 3 % limit.
      {"overload loss 3.1 %, in a dialog", [](TGridCheckInputs& x) { x.OverloadLossPC = 3.1; }, eoDialog,
       efSAG_InvStronglyUndersized, esFatal, eiSAG_InvStronglyUndersized},
      {"overload loss 3.1 %, outside a dialog", [](TGridCheckInputs& x) { x.OverloadLossPC = 3.1; }, {},
       efSAG_InvStronglyUndersized, esFatal, ecNone},
      {"overload loss at the 3 % limit", [](TGridCheckInputs& x) { x.OverloadLossPC = 3; }, eoDialog,
       ewSAG_InvSlightlyUndersized, esWarning, ecNone},
      {"SolarEdge without inverter list, in a dialog",
       [&](TGridCheckInputs& x) {
         seArray(x);
         x.HasSEList = false;
       },
       eoDialog, efSAO_SEInvListNotInit, esFatal, eiSAO_SEInvListNotInit},
      {"SolarEdge without inverter list, outside a dialog",
       [&](TGridCheckInputs& x) {
         seArray(x);
         x.HasSEList = false;
       },
       {}, efSAO_SEInvListNotInit, esFatal, ecNone},
      // The old definition ends the checks: neither the missing list, the mixed orientation nor the undersized
      // inverter after it are reported, and the outcome is an information.
      {"old SolarEdge definition ends the checks",
       [&](TGridCheckInputs& x) {
         seArray(x);
         x.OldSolarEdge = x.MixedOrientation = true;
         x.HasSEList = false;
         x.OverloadLossPC = 5;
       },
       {}, eiSAO_SEOldConfig, esInfo, ecNone},
      // 80 kWp on 2 x 35 kW of DC input, no contractual limit: an information only.
      {"power above non-contractual DC limit", [](TGridCheckInputs& x) { x.PMaxDCConvRef = 35; }, {},
       eiSAG_ISC_GT_PMaxDCInv, esInfo, ecNone},
      {"power at the non-contractual DC limit", [](TGridCheckInputs& x) { x.PMaxDCConvRef = 40; }, {}, ecNone,
       esNone, ecNone},
      {"DC power limit unknown", [](TGridCheckInputs& x) { x.PMaxDCConvRef = 0; }, {}, ecNone, esNone, ecNone},
  };
  for (const Case& c : cases) {
    TGridCheckInputs x = Sound();
    x.HasModuleFile = true;  // a dialog would otherwise ask for a planned power first
    c.change(x);
    const tErrorRec r = VerifSubArrayGrid(x, c.options, ecNone);
    EXPECT_EQ(r.ErrCode, c.code) << c.what;
    EXPECT_EQ(r.GetSeverity(), c.severity) << c.what;
    EXPECT_EQ(r.EAdvice, c.advice == ecNone ? std::string() : GetErrorMessage(c.advice)) << c.what;
  }
}

TEST(GridChecks, DialogOnlyStepsAndAdvice) {
  TGridCheckInputs x = Sound();
  x.UsesPlannedPower = true;
  // Nothing planned: only a dialog asks for a power or an area.
  EXPECT_TRUE(VerifSubArrayGrid(x, {}, ecNone).IsEmpty());
  EXPECT_EQ(VerifSubArrayGrid(x, eoDialog, ecNone).ErrCode, efSAG_PNom_Area_Sizing);
  // A module rated below 1010 V (here 900 V) is advised to be replaced by a high-voltage one, a 1500 V module
  // gets the advice to shorten the strings.
  x = Sound();
  x.NModSerie = 21;
  x.VSMax = 900;
  const tErrorRec low = VerifSubArrayGrid(x, {}, ecNone);
  ASSERT_EQ(low.ErrCode, efSAG_VOCTMin_GT_VMaxModule);
  EXPECT_EQ(low.EAdvice, GetErrorMessage(eiSAG_ConsiderChoosingHVModule));
  x.VSMax = 1500;
  x.NModSerie = 34;  // 34 x 45 = 1530 V, below the inverter's 2000 V
  x.VAbsMax = 2000;
  const tErrorRec high = VerifSubArrayGrid(x, {}, ecNone);
  ASSERT_EQ(high.ErrCode, efSAG_VOCTMin_GT_VMaxModule);
  EXPECT_EQ(high.EAdvice, GetErrorMessage(eiSAG_ConsiderDecrNbModules));
}

// The multi-MPPT warning counts the inputs and the strings in words that agree with them: one of either in the
// singular.
TEST(GridChecks, MultiMPPTWarningCountsOneInTheSingular) {
  const tarvik::test::TShippedTexts texts;
  struct Case {
    int InputsFew, StringsFew, InputsMany, StringsMany;
    const char* Said;
  };
  for (const Case& c : {Case{6, 1, 1, 2, "6 inputs with 1 string, 1 input with 2 strings"},
                        Case{2, 2, 2, 3, "2 inputs with 2 strings, 2 inputs with 3 strings"}}) {
    TGridCheckInputs x = Sound();
    x.StringInverter = x.UsesMultiMPPT = true;
    x.NMPPTInputs = 4;
    x.NInvMPPT = 5;
    x.NInverterEff = 5;
    x.NMPPTMinStr = c.InputsFew;
    x.NStrMin = c.StringsFew;
    x.NMPPTMaxStr = c.InputsMany;
    x.NStrMax = c.StringsMany;
    const tErrorRec r = VerifSubArrayGrid(x, {}, ecNone);
    ASSERT_EQ(r.ErrCode, ewSAG_StringInv_MultiMPPT) << c.Said;
    EXPECT_NE(r.EMessage.find(c.Said), std::string::npos) << r.EMessage;
  }
}

// The DC power message names the inverter's own limit, not the share of one input that the check compares.
TEST(GridChecks, DCPowerMessageNamesTheInvertersLimit) {
  const tarvik::test::TShippedTexts texts;
  for (const bool contractual : {true, false}) {
    TGridCheckInputs x = Sound();
    x.InvPMaxContract = contractual;
    x.PMaxDCConvRef = 10;  // one of four inputs of a 40 kW inverter, two inverters: 20 kW below 80 kWp
    x.InvPMaxDC = 40;
    const tErrorRec r = VerifSubArrayGrid(x, {}, ecNone);
    ASSERT_EQ(r.ErrCode, contractual ? efSAG_ISC_GT_PMaxDCInv : eiSAG_ISC_GT_PMaxDCInv);
    EXPECT_NE(r.EMessage.find("40.0 kW/"), std::string::npos) << r.EMessage;
  }
}

TEST(GridChecks, ListGivesEveryFinding) {
  TGridCheckInputs x = Sound();
  x.NStringCh = 7;         // uneven on 2 inverters: a warning
  x.PNomRatio = 0.6;       // a fatal error
  x.IMaxDCConvRef = 30;    // 7 x 10 A above 2 x 30 A: an information
  const tErrorRec first = VerifSubArrayGrid(x, {}, ecNone);
  EXPECT_EQ(first.ErrCode, efSAG_InvStronglyOversized);
  std::vector<TErrorCode> codes;
  for (const tErrorRec& r : ListSubArrayGridFindings(x, {}, ecNone)) codes.push_back(r.ErrCode);
  // The strongly oversized inverter is also slightly oversized.
  const std::vector<TErrorCode> expected = {efSAG_InvStronglyOversized, ewSAG_InvSlightlyOversized,
                                            ewSAG_NStrings_on_NInv, eiSAG_ISC_GT_IMaxDCInv};
  EXPECT_EQ(codes, expected);
  EXPECT_TRUE(ListSubArrayGridFindings(Sound(), {}, ecNone).empty());
}

TEST(GridChecks, StartingCodeSkipsGatedSteps) {
  TGridCheckInputs x = Sound();
  x.HasInverter = false;
  EXPECT_EQ(VerifSubArrayGrid(x, {}, ecNone).ErrCode, ebSAG_InverterNotDefined);
  // A caller that already knows about the inverter: nothing else needs one, the rest is sound.
  EXPECT_TRUE(VerifSubArrayGrid(x, {}, static_cast<TErrorCode>(625)).IsEmpty());
  // A later problem is still found.
  x.NStringCh = 0;
  EXPECT_EQ(VerifSubArrayGrid(x, {}, static_cast<TErrorCode>(625)).ErrCode, efSAG_NbStrings_LT_NbMPPT);
}

TEST(GridChecks, StateBitsFollowSeverity) {
  tErrorRec r;
  EXPECT_EQ(CheckStateBits(r), 0u);
  r.SetError(ewSAG_NStrings_on_NInv);
  EXPECT_EQ(CheckStateBits(r), 1u << 3);
  r.SetError(ebSAG_InverterNotDefined);
  EXPECT_EQ(CheckStateBits(r), 1u << 4);
  r.SetError(eiSAG_ISC_GT_IMaxDCInv);
  EXPECT_EQ(CheckStateBits(r), 0u);
}

// The bifacial model's own check: a 2D model checks itself from the start (fatal part, no starting code) before
// the plane and the other sub-arrays are looked at; any model of a bifacial array checks itself again at the
// end with the caller's starting code.
TEST(GridChecks, BifacialModelChecksItself) {
  // The model's own finding stands for any code its check returns.
  constexpr TErrorCode kModelFinding = ewSAG_InvSlightlyOversized;
  constexpr auto kCallerCode = static_cast<TErrorCode>(601);
  struct Case {
    const char* what;
    tBifacialModelKind kind;
    bool usesBifacial, arrayHas;
    bool findsAtStart;  // the model reports its finding when called without a starting code
    TErrorCode expected;
    std::vector<TErrorCode> startingCodes;  // of the model's checks, in order
  };
  const Case cases[] = {
      {"2D sheds model with a finding: reported before the plane test", bmSheds2D, true, true, true, kModelFinding,
       {ecNone}},
      {"2D trackers model, clean at first, then with the caller's code", bmTrackers2D, true, true, false,
       kModelFinding, {ecNone, kCallerCode}},
      {"3D model: only the final check", bmShadings3D, true, true, true, kModelFinding, {kCallerCode}},
      {"array flagged bifacial, sub-array not modelled: final check only", bmSheds2D, false, true, true,
       kModelFinding, {kCallerCode}},
      {"no bifacial flag on the array: the model is not asked", bmSheds2D, false, false, true, ecNone, {}},
  };
  for (const Case& c : cases) {
    TGridCheckInputs x = Sound();
    x.BiFacial = c.usesBifacial;
    x.AllowedBiFacial = bmSheds2D;
    x.ArrayHasBiFacial = c.arrayHas;
    x.BifacialModelKind = c.kind;
    std::vector<TErrorCode> codes;
    x.BifacialCheck = [&](tErrOptions aOptions, TErrorCode aCodeBeg) {
      EXPECT_TRUE(aOptions.Contains(eoFatal)) << c.what;
      codes.push_back(aCodeBeg);
      tErrorRec r;
      // With the caller's starting code the model always finds something; from the start only when asked.
      if (aCodeBeg != ecNone || c.findsAtStart) r.SetError(kModelFinding);
      return r;
    };
    EXPECT_EQ(VerifSubArrayGrid(x, {}, kCallerCode).ErrCode, c.expected) << c.what;
    EXPECT_EQ(codes, c.startingCodes) << c.what;
  }
  // Without a model object nothing replaces the outcome: the plane test decides.
  TGridCheckInputs x = Sound();
  x.BiFacial = x.ArrayHasBiFacial = true;
  x.BifacialModelKind = bmSheds2D;
  x.AllowedBiFacial = bmNotUsed;
  EXPECT_EQ(VerifSubArrayGrid(x, {}, ecNone).ErrCode, efSAG_BiFacial_FixedPlane);
}

TEST(GridChecks, OrientationNumberOnThePlane) {
  struct Case {
    TFieldType kind;
    int nOrient, stored, expected;
  };
  const Case cases[] = {
      {ftMultiOrient, 2, -1, 1},  // not chosen yet: the first
      {ftMultiOrient, 2, 3, 0},   // beyond the plane's orientations
      {ftMultiOrient, 2, 2, 2},
      {ftFixedPlane, 1, 0, 1},
      {ftSheds, 1, 3, 1},
      {ftTrackHorizNSAxis, 1, 1, 0},
      {ftHeteroPlanes, 1, 5, 5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OrientationForCheck(c.kind, c.nOrient, c.stored), c.expected) << c.kind << " " << c.stored;
}

}  // namespace
}  // namespace tarvik
