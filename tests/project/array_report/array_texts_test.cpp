// Diagnostic and summary texts of the PV array.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "project/array/array_fakes.h"
#include "project/array_operation/array_fixtures.h"
#include "project/array_report/array_texts.h"
#include "project/array_settings/array_ac_values.h"
#include "util/text/number_format.h"
#include "project/orientation/coll_plane.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

using testing::AddModuleSubArray;

// Counts overlapping matches too, since each search resumes one character after the last hit. An
// empty search text would match at every position and give the text's length plus one.
size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(ArrayTexts, AlwaysOneSharingLinePerSubArray) {
  TMainArray a;
  AddModuleSubArray(a, "M", 300, 10, 2)->PNomAC_InMPPT = 5;
  AddModuleSubArray(a, "M", 300, 10, 2);
  // With mask 0 no optional section is requested, so whatever is printed here appears for every
  // mask.
  const std::string t = ArrayDisplayStr(a, 0);
  EXPECT_EQ(Occurrences(t, "SubArray #"), 2u);
  // The run of spaces belongs to the expectation: the value is right-aligned in a fixed width with
  // one decimal.
  EXPECT_NE(t.find("SubArray #1, PNomAC_InMPPT =    5.0"), std::string::npos) << t;
}

TEST(ArrayTexts, CommentsAreCutOrPaddedToFifteen) {
  TMainArray a;
  AddModuleSubArray(a, "M", 300, 10, 2)->Comment = "A rather long comment";
  AddModuleSubArray(a, "M", 300, 10, 2)->Comment = "Short";
  const std::string t = ArrayDisplayStr(a, 1u << 12);
  // "A rather long c" is exactly 15 characters, and "Short" needs ten spaces to reach the same
  // width, so the comma falls in the same column for both.
  EXPECT_NE(t.find("A rather long c, UsesPNomSharing"), std::string::npos) << t;
  EXPECT_NE(t.find("Short          , UsesPNomSharing"), std::string::npos) << t;
}

TEST(ArrayTexts, ACSectionZeroPrintsNoSection) {
  TMainArray a;
  AddModuleSubArray(a, "M", 300, 10, 2);
  a.SetResACDefined(true);
  a.ACWireLength = 40;
  // The length stays at 40 in both calls, so the section number alone decides whether the wire
  // section is printed.
  a.ACWireNoSect = 0;
  EXPECT_EQ(ArrayDisplayStr(a, 1u << 13).find("mm²"), std::string::npos);
  a.ACWireNoSect = 2;
  EXPECT_NE(ArrayDisplayStr(a, 1u << 13).find("ACWireNoSect = 2 (2.5 mm²)"), std::string::npos);
}

TEST(ArrayTexts, SummaryOfOneOrSeveralSubArrays) {
  TMainArray a;
  TSubArray* s = AddModuleSubArray(a, "M", 300, 10, 2);
  TArrayRichText one = ArrayShowParams(a, 30);
  const std::string several = T("XXSubArraysDefined", {"2"}, toCapital);
  // The counted heading must be absent for a single sub-array, even with a count of 1.
  for (const TArrayTextRun& r : one) EXPECT_NE(r.Text, T("XXSubArraysDefined", {"1"}, toCapital));
  // Without an inverter the summary says so in orange, and nothing else of that sub-array.
  bool missing = false;
  // Text and colour must match in the same run; 33023 is 0x0080FF with red in the low byte, hence
  // orange.
  for (const TArrayTextRun& r : one) missing |= r.Text == T("InverterNotDef", toCapital) && r.Color == 33023;
  EXPECT_TRUE(missing);
  s->Inverter = testing_array::Inverter10kW();
  AddModuleSubArray(a, "M", 300, 10, 2)->Inverter = testing_array::Inverter10kW();
  TArrayRichText two = ArrayShowParams(a, 30);
  bool found = false;
  for (const TArrayTextRun& r : two) found |= r.Text == several;
  EXPECT_TRUE(found);
}

// The variant's system check closes the summary when it is fatal or blocking, in its severity's colour; a warning
// says nothing there, nor does any check while the array's modification bit 7 is set.
TEST(ArrayTexts, SummaryEndsWithTheSystemsFatalVerdict) {
  TMainArray a;
  AddModuleSubArray(a, "M", 300, 10, 2)->Inverter = testing_array::Inverter10kW();
  tErrorRec fatal;
  fatal.SetError(efGEN_UndefInstance, {}, "TSysteme");
  // The severities are asserted first because the checks below would prove nothing if either
  // record changed its class.
  ASSERT_GE(fatal.GetSeverity(), esFatal);
  tErrorRec warning;
  warning.SetError(ewMAT_IVLastPointNotNull, {});
  ASSERT_LT(warning.GetSeverity(), esSerious);
  // The array is captured by reference and the summary rebuilt on each call, so the modification
  // bit set later takes effect through the same lambda.
  const auto last = [&](const tErrorRec* rec) { return ArrayShowParams(a, 30, rec).back(); };
  EXPECT_EQ(last(&fatal).Text, fatal.EMessage);
  EXPECT_EQ(last(&fatal).Color, GetErrorColor(fatal.ErrCode, 13434880));
  EXPECT_NE(last(&warning).Text, warning.EMessage);
  // Equal sizes show that the warning adds no run anywhere, which comparing the last run alone
  // would not.
  EXPECT_EQ(ArrayShowParams(a, 30, nullptr).size(), ArrayShowParams(a, 30, &warning).size());
  a.SetModifBit(7);
  EXPECT_NE(last(&fatal).Text, fatal.EMessage);
}

TEST(ArrayTexts, MixedOrientationSummaryNamesBothAndLeavesTheCheckItsMark) {
  // Declared before the array so that it is destroyed after it, as the array is built on its
  // address.
  testing::FakeArrayVariant v;
  v.Plane = std::make_unique<TPlanCapteurs>();
  v.Plane->FieldType = ftMultiOrient;
  TMainArray a(&v);
  TSubArray* s = AddModuleSubArray(a, "M", 300, 10, 5);
  s->Inverter = testing_array::Inverter10kW();
  s->SetMixedOrientation(true);
  s->NStrOrient1 = 2;
  // Starts at neither 1 nor -1, so the -1 found at the end can only come from the summary call,
  // which writes to the sub-array it describes.
  s->NoOrientation = 3;
  TArrayRichText t;
  SubArrayShowParams(*s, t, 30);
  int orientations = 0;
  // rfind from position 0 tests for a prefix. Exactly two such runs, together with both names
  // found below, mean one heading per orientation.
  for (const TArrayTextRun& r : t) orientations += r.Text.rfind(T("Orientation", toCapital) + " #", 0) == 0 ? 1 : 0;
  EXPECT_EQ(orientations, 2);
  // Named from orientation 1, then marked -1 for the grid check.
  bool first = false, second = false;
  for (const TArrayTextRun& r : t) {
    first |= r.Text == T("Orientation", toCapital) + " #1";
    second |= r.Text == T("Orientation", toCapital) + " #2";
  }
  EXPECT_TRUE(first && second);
  EXPECT_EQ(s->NoOrientation, -1);
}

// The sub-array's own transformer is described by the fractions it is costed with: from its data sheet, referred
// to the sub-array's reference power, when the array's transformers are given by data sheets.
TEST(ArrayTexts, SubArrayTransformerFractionsAsCosted) {
  TMainArray a;
  TSubArray* s = AddModuleSubArray(a, "M", 300, 10, 2);
  s->Inverter = testing_array::Inverter10kW();
  s->NInverter = 1;
  s->SetMVTransfoDefined(true);
  // These two fractions differ from what the data sheet gives, so the text shows which source was
  // used.
  s->MVTrfIronLossFrac = 0.002;
  s->MVTrfResLossFrac = 0.01;
  s->MVTrfDSNomPower = 20;
  s->MVTrfDSIronLoss = 0.05;
  s->MVTrfDSCopperLoss = 0.3;
  a.SetMVTrfFromDataSheets(true);
  const TArrayAC ac = ArrayACValues(a);
  ASSERT_EQ(ac.SubArrays.size(), 1u);
  const double pr = GetPAC_Ref(ac, ac.SubArrays[0]);
  // Guards the division by pr below.
  ASSERT_GT(pr, 1);
  const std::string text = SubArrayDisplayStr(*s, 1u << 13);
  EXPECT_NE(text.find("MVTrfIronLossFrac = " + ReStr(0.05 / pr, 0, 4)), std::string::npos) << text;
  // Copper loss grows with the square of the load: 0.3 x (pr / 20)² divided by pr is 0.3 x pr /
  // 400. At a reference of 10 this would give 0.0075, and the iron fraction 0.05 / 10 = 0.005.
  EXPECT_NE(text.find("MVTrfResLossFrac = " + ReStr(0.3 * pr / 400, 0, 4)), std::string::npos) << text;
}

TEST(ArrayTexts, SubArraySectionsByBit) {
  TMainArray a;
  TSubArray* s = AddModuleSubArray(a, "M", 300, 10, 2);
  EXPECT_NE(SubArrayDisplayStr(*s, 1u << 2).find(", Not assigned"), std::string::npos);
  s->NInverter = 3;
  s->PNomAC_InMPPT = 2.5;
  // The power is the total over the inverters: 3 x 2.5 = 7.5 kW.
  EXPECT_NE(SubArrayDisplayStr(*s, 1u << 16).find("PNomAC =   7.5 kW"), std::string::npos)
      << SubArrayDisplayStr(*s, 1u << 16);
  s->SetCalcul2Bit(sa_bits::kSpecSOCThresholds, true);
  // A result of 0 means the section opens with this sentence, not merely that it contains it.
  EXPECT_EQ(SubArrayDisplayStr(*s, 1u << 12).rfind("Thresholds specified as SOC", 0), 0u);
}

}  // namespace
}  // namespace tarvik
