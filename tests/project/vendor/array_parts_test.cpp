// The loss objects and vendor lists as parts of the real PV array and sub-array.
#include <gtest/gtest.h>

#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/losses/ageing.h"
#include "project/vendor/array_parts.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

TEST(ArrayParts, ArrayHoldsTheListsAndTheCorrection) {
  RegisterArrayParts();
  TMainArray a;
  ASSERT_TRUE(a.HWInverterList);
  ASSERT_TRUE(a.SGInverterList);
  EXPECT_EQ(a.HWInverterList->ClassName(), "THWInverterList");
  EXPECT_EQ(a.HWInverterList->NInverters(), 0);
  std::unique_ptr<TArrayPart> se = CreateArrayPart(apSEInverterList, &a);
  ASSERT_TRUE(se);
  EXPECT_EQ(se->NInverters(), 0);
  TMainArray b;
  std::unique_ptr<TArrayPart> copy = se->Clone(&b);
  EXPECT_EQ(copy->IsEqualPart(*se), 0u);
  std::unique_ptr<TArrayPart> spect = CreateArrayPart(apSpectralCorrection, &a);
  std::unique_ptr<TArrayPart> spect2 = spect->Clone(&b);
  EXPECT_EQ(spect->IsEqualPart(*spect2), 0u);
  TPVModule cdte;
  cdte.Technol = mtCdTe;
  spect->SetDefaultCoeffSetFor(cdte);
  EXPECT_NE(spect->IsEqualPart(*spect2), 0u);
}

TEST(ArrayParts, SubArrayWiringIsStoredThroughItsPart) {
  RegisterArrayParts();
  TSubArray s;
  std::unique_ptr<TArrayPart> w = CreateArrayPart(apWiringResistance, &s);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->ClassName(), "TWiringResistance");
  auto out = TDOSStr::FromString("", dosCreate);
  w->Write(*out);
  const std::string text = out->Text();
  EXPECT_NE(text.find("TypeLayout"), std::string::npos) << text;
  std::unique_ptr<TArrayPart> r = CreateArrayPart(apWiringResistance, &s);
  auto in = TDOSStr::FromString(text);
  r->Read(*in);
  EXPECT_EQ(r->IsEqualPart(*w), 0u);
  EXPECT_EQ(r->ResGlobal(), w->ResGlobal());
}

TEST(ArrayParts, AgeingTakesTheArrayDesign) {
  // Two sub-arrays, 12 x 2 and 15 x 4 modules of 400 W: the means are weighted by the nominal powers
  // (9.6 and 24 kWp): 14.14 modules in series and 3.43 strings, rounded to 14 and 3.
  TMainArray a;
  for (int i = 1; i <= 2; ++i) {
    auto fresh = std::make_unique<TSubArray>(&a);
    TSubArray* sa = fresh.get();
    sa->PVModule = std::make_unique<TPVModule>();
    sa->PVModule->PNom = 400;
    sa->PVModule->SetParentObj(sa);
    sa->NModSerie = i == 1 ? 12 : 15;
    sa->NStringCh = i == 1 ? 2 : 4;
    a.AddSubArray(std::move(fresh));
  }
  TAgeing ageing;
  UpdateFromMainArray(ageing, &a);
  EXPECT_EQ(ageing.NSerieM, 14);
  EXPECT_EQ(ageing.NParallM, 3);
  ASSERT_TRUE(ageing.PVModuleObj());
  EXPECT_DOUBLE_EQ(ageing.PVModuleObj()->PNom, 400);
  // Without an array nothing changes.
  UpdateFromMainArray(ageing, nullptr);
  EXPECT_EQ(ageing.NSerieM, 14);
}

// Modules behind power optimizers age without dispersion of their yearly rates: a study made for such an array
// starts with both at 0, another keeps the hidden parameters' 0.4 %/year.
TEST(ArrayParts, AgeingDefaultsOfAnArrayWithOptimizers) {
  RegisterArrayParts();
  TMainArray a;
  TSubArray* sa = a.SubArrayEff();
  TAgeing plain;
  SetAgeingDefaultsOf(plain, a);
  EXPECT_DOUBLE_EQ(plain.GetModulesRMSYearISC(), 0.4);
  EXPECT_DOUBLE_EQ(plain.GetModulesRMSYearVoc(), 0.4);
  sa->SetCalculBit(sa_bits::kOptimizer, true);
  sa->OptimizerType = opTigo;
  ASSERT_TRUE(a.UsesOptimizer());
  TAgeing ageing;
  SetAgeingDefaultsOf(ageing, a);
  EXPECT_EQ(ageing.GetModulesRMSYearISC(), 0);
  EXPECT_EQ(ageing.GetModulesRMSYearVoc(), 0);
}

// The array's ageing model is valid only while it belongs to an array that uses the degradation model and holds
// its basic curve: a copy (no parent) is not, until it is given one again; the debug text names the parent.
TEST(ArrayParts, AgeingIsValidOnlyInAnArrayThatUsesIt) {
  RegisterArrayParts();
  TMainArray a;
  std::unique_ptr<TObjPV> obj;
  ASSERT_EQ(CreateObjPVOfType(pvAgeing, obj).ErrCode, ecNone);
  auto& ageing = dynamic_cast<TAgeing&>(*obj);
  (void)ageing.CreateAlldata(1);
  ageing.SetParentObj(&a);
  struct Case {
    bool uses;
    bool curve;
    bool valid;
  };
  for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    a.SetDegradation(c.uses);
    if (!c.curve) ageing.AgeingLossPure.reset();
    EXPECT_EQ(ageing.IsValidAgeing(), c.valid) << c.uses << c.curve;
  }
  (void)ageing.CreateAlldata(1);
  a.SetDegradation(true);
  std::unique_ptr<TTaggedObject> fresh = ageing.NewInstance();
  auto& copy = dynamic_cast<TAgeing&>(*fresh);
  copy.CopyInst(ageing);
  EXPECT_FALSE(copy.IsValidAgeing());
  EXPECT_NE(copy.DisplayStr(4).find("ParentObj = nil  is MainArray = False"), std::string::npos) << copy.DisplayStr(4);
  copy.SetParentObj(&a);
  EXPECT_TRUE(copy.IsValidAgeing());
  EXPECT_NE(copy.DisplayStr(4).find("  is MainArray = True"), std::string::npos) << copy.DisplayStr(4);
}

}  // namespace
}  // namespace tarvik
