// The second converters of the sub-arrays' inverters and the pairing of main and secondary inputs of unbalanced
// inverters, on the worked examples of a 10 kW inverter whose inputs take 75 % and 25 % of its current.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "project/array/array_fakes.h"
#include "project/array_operation/array_fixtures.h"
#include "project/array_settings/converter_efficiency.h"

namespace tarvik {
namespace {

struct TUnbalancedArray {
  TUnbalancedArray() {
    v.System = std::make_unique<TSysteme>();
    v.System->SystemType = stGrid;
    a = std::make_unique<TMainArray>(&v);
  }
  // A sub-array on the main (or secondary) inputs: aInputs inputs of aKWPerInput kW DC each (250 W modules, one
  // string per input).
  TSubArray& Add(bool aMain, int aInputs, double aKWPerInput, const std::string& aFile = "Unbal.OND") {
    TSubArray* s = testing::AddModuleSubArray(*a, "M", 250, static_cast<int>(aKWPerInput * 4), aInputs);
    s->NomFInverter = aFile;
    s->Inverter = testing_array::Inverter10kW();
    s->Inverter->NomF = aFile;
    s->Inverter->NbMPPT = 4;
    s->Inverter->SetMultiMPPT(true);
    s->Inverter->SetUnbalanced(true);
    s->Inverter->IscMaxMain = 30;
    s->Inverter->IscMaxSec = 10;
    s->SetCalculBit(sa_bits::kMultiMPPT, true);
    s->SetMainInput(aMain);
    s->NInvMPPT = aInputs;
    s->PNomAC_InMPPT = 2.5;
    return *s;
  }
  testing::FakeArrayVariant v;
  std::unique_ptr<TMainArray> a;
};

TEST(ConverterEfficiency, MainAndSecondaryShareTheInverterByDCPower) {
  TUnbalancedArray u;
  TSubArray& m = u.Add(true, 4, 5);
  TSubArray& s = u.Add(false, 4, 2);
  EXPECT_EQ(u.a->SetConverterEff(), 0);
  EXPECT_NEAR(m.PNomAC_InMPPT, 10 * 5.0 / 7, 1e-9);
  EXPECT_NEAR(s.PNomAC_InMPPT, 10 * 2.0 / 7, 1e-9);
  ASSERT_NE(m.Inverter->ConverterEff, nullptr);
  EXPECT_NEAR(m.Inverter->ConverterEff->PNomConv, 10 * 5.0 / 7, 1e-9);
  // The second converter is the inverter's, rescaled: its limits follow its nominal power.
  EXPECT_NEAR(m.Inverter->ConverterEff->PMaxOUT, 10 * 5.0 / 7, 1e-9);
  EXPECT_NEAR(s.Inverter->ConverterEff->PThresh, 50 * 2.0 / 7, 1e-9);
  EXPECT_EQ(m.Inverter->Converter->PNomConv, 10);
}

TEST(ConverterEfficiency, InputsWithoutPartnerAreCounted) {
  struct Case {
    int mainInputs, secInputs, expected;
  };
  for (const Case& c : {Case{6, 4, 2}, Case{4, 6, -2}, Case{4, 4, 0}, Case{3, 0, 3}}) {
    TUnbalancedArray u;
    TSubArray& m = u.Add(true, c.mainInputs, 5);
    if (c.secInputs > 0) u.Add(false, c.secInputs, 2);
    EXPECT_EQ(u.a->SetConverterEff(), c.expected) << c.mainInputs << " / " << c.secInputs;
    // A main sub-array alone keeps its share by current: 10 kW x 30 / 40.
    if (c.secInputs == 0) {
      EXPECT_NEAR(m.PNomAC_InMPPT, 7.5, 1e-9);
    }
  }
}

TEST(ConverterEfficiency, AnyPairedSubArrayStartsThePairingNotOnlyTheLast) {
  TUnbalancedArray u;
  u.Add(true, 6, 5);
  u.Add(false, 4, 2);
  // A last sub-array on an ordinary inverter must not hide the unmatched main inputs.
  TSubArray* plain = testing::AddModuleSubArray(*u.a, "M", 250, 20, 2);
  plain->Inverter = testing_array::Inverter10kW();
  plain->PNomAC_InMPPT = 10;
  EXPECT_EQ(u.a->SetConverterEff(), 2);
  EXPECT_NEAR(plain->PNomAC_InMPPT, 10, 1e-12);
}

TEST(ConverterEfficiency, SecondaryInputNotUsedTakesTheWholeInverter) {
  TUnbalancedArray u;
  TSubArray& m = u.Add(true, 4, 5);
  m.SetSecondaryNotUsed(true);
  EXPECT_EQ(u.a->SetConverterEff(), 0);
  EXPECT_NEAR(m.PNomAC_InMPPT, 10, 1e-12);
}

TEST(ConverterEfficiency, OnlyGridSystemsAreSet) {
  TUnbalancedArray u;
  u.v.System->SystemType = stBattery;
  TSubArray& m = u.Add(true, 4, 5);
  u.Add(false, 4, 2);
  EXPECT_EQ(u.a->SetConverterEff(), 0);
  EXPECT_EQ(m.PNomAC_InMPPT, 2.5);
  EXPECT_EQ(u.a->MatchMainSecondary(), 0);
}

TEST(ConverterEfficiency, MatchingPerInverterFile) {
  TUnbalancedArray u;
  u.Add(true, 3, 5, "A.OND");
  u.Add(false, 2, 2, "B.OND");
  EXPECT_EQ(u.a->MatchMainSecondary(), 3);
  TUnbalancedArray same;
  same.Add(true, 3, 5);
  same.Add(false, 5, 2);
  EXPECT_EQ(same.a->MatchMainSecondary(), -2);
  TUnbalancedArray even;
  even.Add(true, 2, 5, "A.OND");
  even.Add(false, 2, 2, "B.OND");
  EXPECT_EQ(even.a->MatchMainSecondary(), 0);
}

}  // namespace
}  // namespace tarvik
