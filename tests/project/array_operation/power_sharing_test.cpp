// Counts of an inverter type's inputs and the check that shared nominal powers fill whole inverters.
#include "project/array_operation/power_sharing.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvik {
namespace {

TPowerSharingEntry Entry(int32_t inputs, double perInput) {
  TPowerSharingEntry e;
  e.NomFInverter = "Maker_Inv50.OND";
  e.InverterModel = "Inv 50";
  e.UsesMultiMPPT = true;
  e.NInvMPPT = inputs;
  e.PNomAC_InMPPT = perInput;
  e.PNomConv = 50;
  e.NbMPPT = 2;
  return e;
}

TEST(PowerSharing, InputsMustFillWholeInverters) {
  // 7 inputs of 2-input inverters: 4 inverters, one input unused.
  std::vector<TPowerSharingEntry> e{Entry(3, 25), Entry(4, 25)};
  tErrorRec r;
  VerifPNomSharing(e, {}, " maker_inv50.ond ", 0, r);
  EXPECT_EQ(r.ErrCode, efSAG_NotAllMPPTDefined);
  // 8 inputs sharing 200 kW +- 0.1 kW: no error; 1 kW off: the shares do not match.
  struct Case {
    double a, b;
    TErrorCode code;
  };
  for (const Case c : {Case{20, 30.025, ecNone}, Case{20, 30.25, efSAG_PnomSharedDontMatch}}) {
    e = {Entry(4, c.a), Entry(4, c.b)};
    tErrorRec r2;
    VerifPNomSharing(e, {}, "Maker_Inv50.OND", 0, r2);
    EXPECT_EQ(r2.ErrCode, c.code) << c.b;
  }
  // A record already holding a warning gets nothing more.
  tErrorRec w;
  w.SetError(ewSIM_PmppLTPThresh);
  VerifPNomSharing(std::vector<TPowerSharingEntry>{Entry(3, 25)}, {}, "Maker_Inv50.OND", 0, w);
  EXPECT_EQ(w.ErrCode, ewSIM_PmppLTPThresh);
}

TEST(PowerSharing, CountsOfAnInverterType) {
  std::vector<TPowerSharingEntry> e{Entry(4, 25), Entry(3, 25)};
  e[1].NoOrientation = 2;
  TPowerSharingEntry se = Entry(25, 5);
  se.IsSolarEdge = true;
  TPowerSharingEntry whole = Entry(0, 0);
  whole.UsesMultiMPPT = false;
  whole.NInverter = 2;
  e.push_back(se);
  e.push_back(whole);
  // 4 + 3 inputs, 25 SolarEdge inputs counting 3, and 2 inverters used whole.
  EXPECT_EQ(GetNMPPTInv_Orient(e, "Maker_Inv50.OND", 0, false), 4 + 3 + 3 + 2);
  EXPECT_EQ(GetNMPPTInv_Orient(e, "Maker_Inv50.OND", 2, false), 3);
  EXPECT_NEAR(GetPNomInv_Orient(e, "Maker_Inv50.OND", 1, false), (4 + 25) * 25.0, 1e-9);
  EXPECT_EQ(GetNMPPTInv_Orient(e, "Other.OND", 0, false), 0);
}

}  // namespace
}  // namespace tarvik
