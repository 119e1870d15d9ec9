// The loss objects and vendor lists as parts of the real PV array and sub-array.
#include <gtest/gtest.h>

#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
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

}  // namespace
}  // namespace tarvik
