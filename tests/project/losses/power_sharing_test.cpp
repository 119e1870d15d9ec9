// Sharing of a multi-MPPT inverter between sub-arrays.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "project/losses/power_sharing.h"

namespace tarvik {
namespace {

struct TFakeSharing : TSharingSubArray {
  std::string Name = "SA", File = "Inv4.OND", Model = "Inv 100";
  int32_t NbMPPT = 4, NInv = 2, Id = -1;
  double PConv = 100, PNomDC = 50, PAC = 25;
  bool Sharing = false, Invalid = false, Allows = true;
  std::string Comment() const override { return Name; }
  std::string NomFInverter() const override { return File; }
  bool HasInverter() const override { return true; }
  std::string InverterModel() const override { return Model; }
  int32_t InverterNbMPPT() const override { return NbMPPT; }
  double InverterPNomConv() const override { return PConv; }
  int32_t NInvMPPT() const override { return NInv; }
  bool UsesMultiMPPT() const override { return NInv > 1; }
  double PNomPV() const override { return PNomDC; }
  double PNomAC_InMPPT() const override { return PAC; }
  void SetPNomAC_InMPPT(double v) override { PAC = v; }
  void SetPNomAC_InMPPT_Default() override { PAC = NbMPPT > 0 ? PConv / NbMPPT : 0; }
  int32_t PNomSharingConfigId() const override { return Id; }
  void SetPNomSharingConfigId(int32_t v) override { Id = v; }
  void SetPNomSharing(bool on) override { Sharing = on; }
  void InValidatePnomSharing() override { Invalid = true; }
  bool AllowsPNomSharing(bool) const override { return Allows; }
};

std::vector<TSharingSubArray*> Refs(std::vector<TFakeSharing>& v) {
  std::vector<TSharingSubArray*> r;
  for (auto& s : v) r.push_back(&s);
  return r;
}

TEST(PowerSharing, ConfigurationChecks) {
  struct TCase {
    double pac1, pac2;
    int32_t n1, n2;
    TErrorCode expected;
    tErrorSeverity severity;
  };
  // Two sub-arrays on a 4-input 100 kW model, id 0: one inverter; the shares of its AC power must add up to 1.
  // 8 inputs in all make two inverters, so each sub-array must use an even number of inputs (2 + 6 passes,
  // 3 + 5 does not: 3 inputs cannot be split evenly over the two inverters).
  const TCase cases[] = {
      {25, 25, 2, 2, ecNone, esNone},
      {30, 25, 2, 2, efPWS_TotalPowerShareLargerOne, esFatal},
      {20, 25, 2, 2, efPWS_TotalPowerShareSmallerOne, esFatal},
      {25, 25, 3, 2, efPWS_MPPTInputsInConfigNotMultiple, esFatal},
      {25, 25, 2, 6, ecNone, esNone},
      {25, 25, 3, 5, efPWS_MPPTInputsInConfigNotInvMultiple, esFatal},
      {25, 25, 6, 2, ecNone, esNone},
  };
  for (const TCase& c : cases) {
    std::vector<TFakeSharing> sa(2);
    sa[0].PAC = c.pac1;
    sa[1].PAC = c.pac2;
    sa[0].NInv = c.n1;
    sa[1].NInv = c.n2;
    sa[0].Id = sa[1].Id = 0;
    TPowerSharing ps(Refs(sa));
    const tErrorRec rec = ps.VerifyConfId("Inv4.OND", 0);
    EXPECT_EQ(rec.ErrCode, c.expected) << c.pac1 << " " << c.n1 << " " << c.n2;
    EXPECT_EQ(rec.GetSeverity(), c.severity) << c.pac1 << " " << c.n1 << " " << c.n2;
  }
}

TEST(PowerSharing, EachSubArraySpreadsEvenlyOverTheInverters) {
  // 5 + 7 inputs of a 4-input model: three inverters, and 5 inputs cannot be spread evenly over them.
  std::vector<TFakeSharing> sa(2);
  sa[0].Name = "East";
  sa[1].Name = "West";
  sa[0].NInv = 5;
  sa[1].NInv = 7;
  sa[0].Id = sa[1].Id = 0;
  const tErrorRec rec = TPowerSharing(Refs(sa)).VerifyConfId("Inv4.OND", 0);
  EXPECT_EQ(rec.ErrCode, efPWS_MPPTInputsInConfigNotInvMultiple);
  // 6 + 6 on the same three inverters: two inputs of each inverter for each sub-array.
  sa[0].NInv = sa[1].NInv = 6;
  EXPECT_EQ(TPowerSharing(Refs(sa)).VerifyConfId("Inv4.OND", 0).ErrCode, ecNone);
}

TEST(PowerSharing, ConfigurationMixingInverterModelsIsRefused) {
  // A sub-array changed to another inverter model after its configuration was grouped.
  std::vector<TFakeSharing> sa(2);
  sa[0].Id = sa[1].Id = 0;
  TPowerSharing ps(Refs(sa));
  sa[1].File = "Inv6.OND";
  const tErrorRec rec = ps.VerifyConfId("Inv4.OND", 0);
  EXPECT_EQ(rec.ErrCode, efPWS_InverterTypesDontMatch);
  EXPECT_EQ(rec.GetSeverity(), esFatal);
}

TEST(PowerSharing, GlobalCheckNeedsWholeInverters) {
  std::vector<TFakeSharing> sa(2);
  sa[0].NInv = 3;
  sa[1].NInv = 2;
  TPowerSharing ps(Refs(sa));
  EXPECT_EQ(ps.Verify().ErrCode, efPWS_MPPTInputsNotMultiple);
  sa[0].NInv = 2;
  sa[0].Id = sa[1].Id = 0;
  sa[0].PAC = 40;
  const tErrorRec rec = TPowerSharing(Refs(sa)).Verify();
  EXPECT_EQ(rec.ErrCode, efPWS_TotalPowerShareLargerOne);
  EXPECT_EQ(rec.EMessage.rfind("Inv 100, ", 0), 0u);
}

TEST(PowerSharing, ReIndexKeepsOrderAndEquality) {
  std::vector<TFakeSharing> sa(4);
  const int32_t ids[] = {5, -1, 2, 5};
  for (size_t k = 0; k < 4; ++k) sa[k].Id = ids[k];
  TPowerSharing ps(Refs(sa));
  ps.ReIndexConfigId("");
  EXPECT_EQ(sa[0].Id, 1);
  EXPECT_EQ(sa[1].Id, -1);
  EXPECT_EQ(sa[2].Id, 0);
  EXPECT_EQ(sa[3].Id, 1);
}

TEST(PowerSharing, EqualDcAcRatio) {
  std::vector<TFakeSharing> sa(2);
  sa[0].PNomDC = 60;
  sa[1].PNomDC = 40;
  sa[0].Id = sa[1].Id = 0;
  TPowerSharing ps(Refs(sa));
  ps.SetEqualPnom("Inv4.OND", -1);
  // 100 kW DC on the 100 kW of AC of the four inputs: ratio 1.
  EXPECT_NEAR(sa[0].PAC, 30, 1e-9);
  EXPECT_NEAR(sa[1].PAC, 20, 1e-9);
  // One sub-array alone is left as it is; an inverter without inputs invalidates the sharing.
  std::vector<TFakeSharing> one(1);
  one[0].PAC = 7;
  TPowerSharing::SetEqualPnomGroup(Refs(one));
  EXPECT_EQ(one[0].PAC, 7);
  sa[0].NbMPPT = 0;
  sa[1].PAC = 3;
  TPowerSharing::SetEqualPnomGroup(Refs(sa));
  EXPECT_TRUE(sa[0].Invalid);
  EXPECT_EQ(sa[1].PAC, 25);  // back to its default
}

// Giving a sub-array a configuration: a negative id switches sharing off; an id held by a member whose inverter
// was changed since the grouping is refused and the id left as it was; a sub-array whose inverter has no group is
// left alone.
TEST(PowerSharing, ConfigurationIdGivenToASubArray) {
  struct Case {
    const char* name;
    int32_t id;
    const char* changedFile;  // the second member's inverter after grouping ("" unchanged)
    const char* ownFile;      // the first sub-array's inverter when the id is given
    TErrorCode expected;
    int32_t idAfter;
    bool sharingAfter;
  } const cases[] = {
      {"shared", 3, "", "Inv4.OND", ecNone, 3, true},
      {"switched off", -1, "", "Inv4.OND", ecNone, -1, false},
      {"member changed", 3, "Inv6.OND", "Inv4.OND", efPWS_InverterTypesDontMatch, 7, false},
      {"changed member of another id", 4, "Inv6.OND", "Inv4.OND", ecNone, 4, true},
      {"no group", 3, "", "Other.OND", ecNone, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TFakeSharing> sa(2);
    sa[0].Id = 7;
    sa[1].Id = 3;
    TPowerSharing ps(Refs(sa));
    if (*c.changedFile != '\0') sa[1].File = c.changedFile;
    sa[0].File = c.ownFile;
    const tErrorRec rec = ps.SetInverterConfigId(sa[0], c.id);
    EXPECT_EQ(rec.ErrCode, c.expected);
    EXPECT_EQ(sa[0].Id, c.idAfter);
    EXPECT_EQ(sa[0].Sharing, c.sharingAfter);
  }
}

TEST(PowerSharing, IdsFromOlderFiles) {
  std::vector<TFakeSharing> sa(2);
  sa[0].PAC = 30;  // not the per-input power: shared
  sa[1].PAC = 25;
  TPowerSharing ps(Refs(sa));
  ps.ConvertFromOldFormat();
  EXPECT_EQ(sa[0].Id, 0);
  EXPECT_TRUE(sa[0].Sharing);
  EXPECT_EQ(sa[1].Id, 0);
  EXPECT_EQ(ps.GetUsedConfigIds("Inv4.OND"), std::vector<int32_t>{0});
  EXPECT_TRUE(ps.GetUsedConfigIds("Other.OND").empty());
}

}  // namespace
}  // namespace tarvik
