#include "project/array_checks/grid_checks.h"

#include <gtest/gtest.h>

#include <functional>

#include "project/orientation/coll_plane.h"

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
