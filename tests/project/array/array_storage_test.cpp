// The array's block of a variant file: what a new array writes, round trips, the post-processing of sub-arrays
// read, and the conversions of blocks of older versions.
#include <gtest/gtest.h>

#include <string>

#include "array_fakes.h"
#include "components/converters/optimizer.h"
#include "project/array/legacy_pv_field.h"
#include "project/array/main_array.h"
#include "project/vendor/array_parts.h"
#include "project/array/sub_array.h"
#include "project/array/wire_sections.h"
#include "project/losses/ageing.h"
#include "base/objects/tag_pv_object.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"

namespace tarvik {
namespace {

using testing::AddModuleSubArray;
using testing::FakeArrayVariant;

std::string Text(TMainArray& a) {
  auto out = TDOSStr::FromString("", dosCreate);
  a.Write(*out);
  return out->Text();
}

// Reads a block as the variant does: the array's version is the variant's.
tErrorRec ReadInto(TMainArray& a, const std::string& aText) {
  auto in = TDOSStr::FromString(aText);
  return a.Read(*in);
}

// The block of a, written without its own version line (a variant's block).
std::string VariantBlock(TMainArray& a) {
  a.TagOptions |= kObjPVOptNoComment | kObjPVOptNoVersion;
  return Text(a);
}

// A variant that stores its array as the embedded object "PVMainArray", as the variant file does.
class VariantWithArray : public FakeArrayVariant {
 public:
  void SetTagList(int aOptions) override {
    TObjPV::SetTagList(aOptions);
    TagList->AddNew<TTagPVObject>("PVMainArray", &Array, TagList->NSPIndent, pvMainArray,
                                  kObjPVOptNoComment | kObjPVOptNoVersion | (1 << 12), this);
  }
  std::unique_ptr<TObjPV> Array;
};

TEST(ArrayStorage, ArrayEmbeddedInItsVariantIsPostProcessed) {
  VariantWithArray v;
  v.Array = std::make_unique<TMainArray>(&v);
  auto* a = static_cast<TMainArray*>(v.Array.get());
  for (int i = 0; i < 2; ++i) AddModuleSubArray(*a, "A", 300, 10, 2);
  a->SubArray(2)->SubArrayID = 0;  // as older files leave it
  a->SubArray(1)->PQualityModU = 2;
  a->SubArray(1)->PQualityModI = 4;
  auto out = TDOSStr::FromString("", dosCreate);
  v.Write(*out);
  std::string text = out->Text();
  EXPECT_NE(text.find("PVObject_PVMainArray=pvMainArray"), std::string::npos) << text;
  // The file of a recent version (the tests run without a program version of their own).
  const auto pos = text.find("Version=");
  ASSERT_NE(pos, std::string::npos);
  text.replace(pos, text.find_first_of("\r\n", pos) - pos, "Version=8.2.0");

  VariantWithArray back;
  auto in = TDOSStr::FromString(text);
  const tErrorRec rec = back.Read(*in);
  EXPECT_FALSE(rec.NotEmpty()) << rec.EMessage;
  auto* b = dynamic_cast<TMainArray*>(back.Array.get());
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->NSubArrays(), 2);
  EXPECT_EQ(b->SubArray(2)->SubArrayID, 2);  // its position
  EXPECT_EQ(b->SubArray(2)->MainArray(), b);
  EXPECT_EQ(b->SubArray(2)->NoSubArray(), 2);
  EXPECT_EQ(b->NoSubArrayEff(), 1);
  EXPECT_DOUBLE_EQ(b->SubArray(1)->PQualityModP, 3);  // the mean of voltage and current quality
}

TEST(ArrayStorage, LegacyPVFieldBecomesSubArrays) {
  // A 6.5 file: a main field with three sub-fields in the array's place.
  VariantWithArray v;
  auto field = std::make_unique<TLegacyChampPV>(&v);
  field->Calcul |= 1u << 8;
  field->KTh = 29;
  field->SoilingLoss = 0.03;
  field->VOutTransfo = 15000;
  for (int i = 1; i <= 3; ++i) {
    auto sub = std::make_unique<TLegacyChampPV>(field.get());
    sub->Calcul |= 1u << 9;
    sub->Comment = "Field " + std::to_string(i);
    sub->NomFPann = "Mod" + std::to_string(i) + ".PAN";
    sub->NModSerie = static_cast<int16_t>(10 + i);
    sub->NStringCh = 2 * i;
    sub->NoOrientation = static_cast<int16_t>(i == 3 ? 2 : 1);
    sub->PNomAC_InMPPT = 5;
    field->SousChamps.push_back(std::move(sub));
  }
  v.Array = std::move(field);
  auto out = TDOSStr::FromString("", dosCreate);
  v.Write(*out);
  std::string text = out->Text();
  const auto pos = text.find("Version=");
  ASSERT_NE(pos, std::string::npos);
  text.replace(pos, text.find_first_of("\r\n", pos) - pos, "Version=6.5.0");

  VariantWithArray back;
  back.Array = std::make_unique<TMainArray>(&back);
  auto in = TDOSStr::FromString(text);
  const tErrorRec rec = back.Read(*in);
  EXPECT_FALSE(rec.NotEmpty()) << rec.EMessage;
  auto* a = dynamic_cast<TMainArray*>(back.Array.get());
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->NSubArrays(), 3);
  for (int32_t i = 1; i <= 3; ++i) {
    const TSubArray* sa = a->SubArray(i);
    EXPECT_EQ(sa->SubArrayID, i);
    EXPECT_EQ(sa->Comment, "Field " + std::to_string(i));
    EXPECT_EQ(sa->NomFPann, "Mod" + std::to_string(i) + ".PAN");
    EXPECT_EQ(sa->NModSerie, 10 + i);
    EXPECT_EQ(sa->NStringCh, 2 * i);
    EXPECT_EQ(sa->MainArray(), a);
  }
  EXPECT_EQ(a->SubArray(3)->NoOrientation, 2);
  EXPECT_EQ(a->NoSubArrayEff(), 1);
  EXPECT_DOUBLE_EQ(a->KTh, 29);
  EXPECT_DOUBLE_EQ(a->SoilingLoss, 0.03);
  EXPECT_DOUBLE_EQ(a->VAC_Trf_MV, 15000);
  EXPECT_FALSE(a->CalculBit(8));  // the main-field flag has no meaning in the array
}

TEST(ArrayStorage, NewArrayWritesItsAlwaysTagsOnly) {
  TMainArray a;
  const std::string t = Text(a);
  for (const char* tag : {"Flags2=", "UFactor=", "Alpha=", "UFAverEffic=", "SoilingLoss=", "MVNbTransfos=1",
                          "UseSpectralCorr="})
    EXPECT_NE(t.find(tag), std::string::npos) << tag << "\n" << t;
  for (const char* tag : {"UVFactor=", "SubArrays=", "ACWireNoSect=", "VOutTransfo=", "TrfIronLossFrac=",
                          "NoYearSimul="})
    EXPECT_EQ(t.find(tag), std::string::npos) << tag;
  // An undefined HV voltage is not written even with the HV transformer.
  a.SetHVTransfoDefined(true);
  const std::string hv = Text(a);
  EXPECT_NE(hv.find("HVWireNoSect="), std::string::npos);
  EXPECT_EQ(hv.find("VOutHVTransfo="), std::string::npos);
}

TEST(ArrayStorage, RoundTripKeepsSubArraysAndSettings) {
  FakeArrayVariant v;
  TMainArray a(&v);
  AddModuleSubArray(a, "A", 300, 12, 4)->SubArrayID = 5;
  AddModuleSubArray(a, "B", 400, 10, 2)->NoOrientation = 2;
  a.KTh = 25;
  a.KThVent = 1.2;
  a.SetMonthlySoiling(true);
  a.SoilingLossM[3] = 0.025;
  a.SetResACDefined(true);
  a.ACWireNoSect = 9;
  a.ACWireLength = 42;
  a.ACWireMetal = wmAluminium;
  const std::string t = VariantBlock(a);
  EXPECT_NE(t.find("ACWireMetal=Aluminium"), std::string::npos) << t;

  FakeArrayVariant v2;
  TMainArray b(&v2);
  const tErrorRec rec = ReadInto(b, t);
  EXPECT_FALSE(rec.NotEmpty()) << rec.EMessage;
  ASSERT_EQ(b.NSubArrays(), 2);
  EXPECT_EQ(b.SubArray(1)->SubArrayID, 5);
  EXPECT_EQ(b.SubArray(1)->MainArray(), &b);
  EXPECT_EQ(b.NoSubArrayEff(), 1);
  EXPECT_EQ(b.SubArray(2)->NoOrientation, 2);
  EXPECT_DOUBLE_EQ(b.KTh, 25);
  EXPECT_DOUBLE_EQ(b.KThVent, 1.2);
  EXPECT_DOUBLE_EQ(b.SoilingLossM[3], 0.025);
  EXPECT_EQ(b.ACWireMetal, wmAluminium);
  EXPECT_EQ(b.ACWireNoSect, 9);
  // Components are loaded by the system after reading: compare what is stored.
  for (int32_t i = 1; i <= 2; ++i) b.SubArray(i)->PVModule = testing::MakeModule(i == 1 ? "A" : "B", i == 1 ? 300 : 400);
  EXPECT_EQ(b.IsEqual(a) & ~(1u << 0), 0u) << std::hex << b.IsEqual(a);
}

// The ageing of the simulated year is saved as the run used it: the mismatch factor the random curves gave (0.1794 %)
// reads back to 1e-4 %, where two decimals (0.18) made the command line's run of the saved file another year than
// the window's.
TEST(ArrayStorage, TheAgeingFactorsOfTheYearReadBackAsTheRunUsedThem) {
  FakeArrayVariant v;
  TMainArray a(&v);
  AddModuleSubArray(a, "A", 300, 12, 4);
  a.SetDegradation(true);
  a.NoYearSimul = 5;
  a.DegradLossFactor = 2.7;
  a.DegradMismFactor = 0.1794;
  const std::string t = VariantBlock(a);
  FakeArrayVariant v2;
  TMainArray b(&v2);
  ASSERT_FALSE(ReadInto(b, t).NotEmpty()) << t;
  EXPECT_NEAR(b.DegradMismFactor, 0.1794, 1e-6) << t;
  EXPECT_NEAR(b.DegradLossFactor, 2.7, 1e-6);
}

TEST(ArrayStorage, SubArraysWithoutIdsAndOnTrackers) {
  FakeArrayVariant v;
  v.SetVersion(TVersion{7, 3, 0});
  TMainArray a(&v);
  for (int i = 0; i < 3; ++i) AddModuleSubArray(a, "A", 300, 1, 1)->NoOrientation = 1;
  std::string t = VariantBlock(a);
  for (const char* id : {"SubArrayId=1", "SubArrayId=2", "SubArrayId=3"}) {
    const auto pos = t.find(id);
    ASSERT_NE(pos, std::string::npos);
    t.replace(pos, std::string(id).size(), "SubArrayId=0");
  }
  const struct {
    TFieldType plane;
    int16_t orientation;
  } cases[] = {{ftUnlimTracking, 1}, {ftTrackTwoAxis, 0}, {ftFixedPlane, 1}};
  for (const auto& c : cases) {
    v.Plane = std::make_unique<TPlanCapteurs>();
    v.Plane->FieldType = c.plane;
    TMainArray b(&v);
    ReadInto(b, t);
    ASSERT_EQ(b.NSubArrays(), 3);
    for (int32_t i = 1; i <= 3; ++i) {
      EXPECT_EQ(b.SubArray(i)->SubArrayID, i);
      EXPECT_EQ(b.SubArray(i)->NoOrientation, c.orientation) << c.plane;
    }
  }
}

TEST(ArrayStorage, WireSectionsOfOlderVersions) {
  // Before 7.2.1 the section table had no entry 17: numbers from 17 on move up by one.
  const struct {
    TVersion version;
    int32_t stored, expected;
  } cases[] = {{{7, 2, 0}, 17, 18}, {{7, 2, 0}, 16, 16}, {{7, 2, 1}, 17, 17}};
  for (const auto& c : cases) {
    FakeArrayVariant v;
    TMainArray a(&v);
    a.SetResACDefined(true);
    a.ACWireNoSect = c.stored;
    AddModuleSubArray(a, "A", 300, 1, 1)->ACWireNoSect = c.stored;
    a.SubArray(1)->NInverter = 2;
    const std::string t = VariantBlock(a);
    v.SetVersion(c.version);
    TMainArray b(&v);
    ReadInto(b, t);
    EXPECT_EQ(b.ACWireNoSect, c.expected) << c.stored;
    EXPECT_EQ(b.SubArray(1)->ACWireNoSect, c.expected) << c.stored;
  }
  // Before 7.1.0 the array's AC wire of one sub-array with 4 inverters moves to the sub-array, each inverter taking
  // a quarter of the section (16 mm2 x 0.99 / 4 = 3.96 mm2: the 4 mm2 section); from 7.1.0 on the array's wire stays
  // the array's.
  const struct {
    TVersion version;
    bool moved;
  } gates[] = {{{6, 9, 0}, true}, {{7, 0, 9}, true}, {{7, 1, 0}, false}};
  for (const auto& c : gates) {
    FakeArrayVariant v;
    TMainArray a(&v);
    a.SetResACDefined(true);
    a.SetResACByInverter(false);  // one wire for the whole array
    a.ACWireNoSect = WireNoSectionSup(16);
    a.ACWireLength = 35;
    AddModuleSubArray(a, "A", 300, 1, 4)->NInverter = 4;
    const std::string t = VariantBlock(a);
    v.SetVersion(c.version);
    TMainArray b(&v);
    ReadInto(b, t);
    SCOPED_TRACE(std::to_string(c.version.Major) + "." + std::to_string(c.version.Minor) + "." +
                 std::to_string(c.version.Release));
    EXPECT_EQ(b.SubArray(1)->ACWireNoSect, c.moved ? WireNoSectionSup(4) : 0);
    EXPECT_DOUBLE_EQ(b.SubArray(1)->ACWireLength, c.moved ? 35 : 0);
    EXPECT_EQ(b.ACWireNoSect, c.moved ? 0 : WireNoSectionSup(16));
    EXPECT_DOUBLE_EQ(b.ACWireLength, c.moved ? 0 : 35);
    EXPECT_EQ(b.IsResACByInverter(), c.moved);
  }
}

TEST(ArrayStorage, OwnFilesAreNotConvertedAgain) {
  // The program's own version may be older than the format conversions: its own files keep their sections.
  const TVersion kept = RuntimeVersion();
  SetRuntimeVersion(TVersion{7, 0, 0});
  FakeArrayVariant v;
  v.SetVersion(TVersion{7, 0, 0});
  TMainArray a(&v);
  a.SetResACDefined(true);
  a.ACWireNoSect = 17;
  AddModuleSubArray(a, "A", 300, 1, 1)->ACWireNoSect = 20;
  const std::string t = VariantBlock(a);
  TMainArray b(&v);
  ReadInto(b, t);
  SetRuntimeVersion(kept);
  EXPECT_EQ(b.ACWireNoSect, 17);
  EXPECT_EQ(b.SubArray(1)->ACWireNoSect, 20);
  EXPECT_TRUE(b.IsAutoEqualPnom());
}

TEST(ArrayStorage, TransformerFractionsSurviveReadAndWrite) {
  FakeArrayVariant v;
  v.SetVersion(TVersion{8, 1, 0});
  TMainArray a(&v);
  a.SetMVTransfoDefined(true);
  a.MVTrfIronLossFrac = 0.0012;
  a.MVTrfResLossFrac = 0.0133;
  a.StoreTrfFractions(100, 100);
  TSubArray* sa = AddModuleSubArray(a, "A", 300, 1, 1);
  sa->SetMVTransfoDefined(true);
  sa->MVTrfResLossFrac_STC = sa->MVTrfResLossFrac = 0.0177;
  const std::string t = VariantBlock(a);
  TMainArray b(&v);
  ReadInto(b, t);
  EXPECT_NEAR(b.MVTrfIronLossFrac, 0.0012, 1e-9);
  EXPECT_NEAR(b.MVTrfResLossFrac, 0.0133, 1e-9);
  EXPECT_NEAR(b.SubArray(1)->MVTrfResLossFrac, 0.0177, 1e-9);
  // With the reference powers of the variant the stored fractions come back to the model's.
  b.StoreTrfFractions(120, 100);
  const double ironStored = b.MVTrfIronLossFrac_STC, resStored = b.MVTrfResLossFrac_STC;
  b.SetTrfFractionsFromStored(120, 100);
  EXPECT_NEAR(b.MVTrfIronLossFrac, 0.0012, 1e-12);
  EXPECT_NEAR(b.MVTrfResLossFrac, 0.0133, 1e-12);
  EXPECT_NEAR(ironStored, 0.0012 * 100 / 120, 1e-12);
  EXPECT_NEAR(resStored, 0.0133 * 120 / 100, 1e-12);
}

TEST(ArrayStorage, OldSystemFlagsMoveToTheFirstSubArray) {
  FakeArrayVariant v;
  v.SetVersion(TVersion{6, 3, 9});
  TMainArray a(&v);
  a.SubArrayEff();
  TSysteme sys;
  sys.SystemType = stBattery;
  sys.Calcul = (1u << 2) | (1u << 4) | (1u << 7);
  a.SubArray(1)->SetCalcul2Bit(sa_bits::kUniversalController, false);
  a.TransferOldFlagsfromSystem(sys);
  EXPECT_TRUE(a.SubArray(1)->UsesMPPTConverter());
  EXPECT_FALSE(a.SubArray(1)->UsesDCDCConverter());
  EXPECT_TRUE(a.SubArray(1)->UsesUniversalController());
  EXPECT_EQ(sys.Calcul, 1u << 7);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A tagged field of an older file keeps its sub-fields' own names, and on a tracker its sub-fields lose their
// orientation number; the read is labelled by the field it is about.
TEST(ArrayStorage, TaggedLegacyFieldKeepsItsNamesAndTrackerOrientation) {
  for (const bool tracker : {false, true}) {
    SCOPED_TRACE(tracker ? "tracker" : "fixed plane");
    VariantWithArray v;
    v.Plane = std::make_unique<TPlanCapteurs>();
    v.Plane->FieldType = tracker ? ftTrackHorizNSAxis : ftFixedPlane;
    auto field = std::make_unique<TLegacyChampPV>(&v);
    field->Calcul |= 1u << 8;
    for (int i = 1; i <= 2; ++i) {
      auto sub = std::make_unique<TLegacyChampPV>(field.get());
      sub->Calcul |= 1u << 9;
      sub->Comment = "Roof " + std::to_string(i);
      sub->NoOrientation = 1;
      field->SousChamps.push_back(std::move(sub));
    }
    v.Array = std::move(field);
    auto out = TDOSStr::FromString("", dosCreate);
    v.Write(*out);
    std::string text = out->Text();
    const auto pos = text.find("Version=");
    ASSERT_NE(pos, std::string::npos);
    text.replace(pos, text.find_first_of("\r\n", pos) - pos, "Version=6.1.0");

    VariantWithArray back;
    back.Plane = std::make_unique<TPlanCapteurs>();
    back.Plane->FieldType = v.Plane->FieldType;
    back.Array = std::make_unique<TMainArray>(&back);
    auto in = TDOSStr::FromString(text);
    const tErrorRec rec = back.Read(*in);
    EXPECT_FALSE(rec.NotEmpty()) << rec.EMessage;
    auto* a = dynamic_cast<TMainArray*>(back.Array.get());
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->NSubArrays(), 2);
    for (int32_t i = 1; i <= 2; ++i) {
      EXPECT_EQ(a->SubArray(i)->Comment, "Roof " + std::to_string(i));
      EXPECT_EQ(a->SubArray(i)->NoOrientation, tracker ? 0 : 1);
    }
    // The field read on its own, as the conversion receives it.
    auto* written = static_cast<TLegacyChampPV*>(v.Array.get());
    auto fout = TDOSStr::FromString("", dosCreate);
    written->Write(*fout);
    TLegacyChampPV f(&back);
    auto fin = TDOSStr::FromString(fout->Text());
    const tErrorRec frec = f.Read(*fin);
    EXPECT_EQ(frec.EContext, "Main PV Array");
    ASSERT_EQ(f.NSousChamps(), 2);
    EXPECT_EQ(f.SousChamp(2)->NoOrientation, tracker ? 0 : 1);
  }
}

// An older field's ageing model comes over to the array whole, as its own kind, parented by the array.
TEST(LegacyPVField, AgeingModelComesOverToTheArray) {
  FakeArrayVariant v;
  TLegacyChampPV field(&v);
  auto ageing = std::make_unique<TAgeing>(&field);
  ageing->SetModulesRMSYearISC(0.7);
  field.Ageing = std::move(ageing);
  TMainArray a(&v);
  a.ConvertLegacyField(field);
  const auto* kept = dynamic_cast<const TAgeing*>(a.Ageing.get());
  ASSERT_NE(kept, nullptr);
  EXPECT_DOUBLE_EQ(kept->GetModulesRMSYearISC(), 0.7);
  EXPECT_EQ(kept->GetParentObj(), &a);
}

// A tagged older variant whose main field uses degradation keeps its ageing model when it is opened.
TEST(LegacyPVField, ATaggedFieldsAgeingModelIsRead) {
  RegisterArrayParts();
  VariantWithArray v;
  v.Plane = std::make_unique<TPlanCapteurs>();
  auto field = std::make_unique<TLegacyChampPV>(&v);
  field->Calcul |= 1u << 8;
  field->Calcul2 |= 1u << 20;
  auto sub = std::make_unique<TLegacyChampPV>(field.get());
  sub->Calcul |= 1u << 9;
  field->SousChamps.push_back(std::move(sub));
  auto ageing = std::make_unique<TAgeing>(field.get());
  ageing->SetModulesRMSYearISC(0.7);
  field->Ageing = std::move(ageing);
  v.Array = std::move(field);
  auto out = TDOSStr::FromString("", dosCreate);
  v.Write(*out);
  std::string text = out->Text();
  ASSERT_NE(text.find("Ageing"), std::string::npos);
  const auto pos = text.find("Version=");
  ASSERT_NE(pos, std::string::npos);
  text.replace(pos, text.find_first_of("\r\n", pos) - pos, "Version=6.1.0");
  VariantWithArray back;
  back.Plane = std::make_unique<TPlanCapteurs>();
  back.Array = std::make_unique<TMainArray>(&back);
  auto in = TDOSStr::FromString(text);
  const tErrorRec rec = back.Read(*in);
  EXPECT_FALSE(rec.NotEmpty()) << rec.EMessage;
  auto* a = dynamic_cast<TMainArray*>(back.Array.get());
  ASSERT_NE(a, nullptr);
  const auto* kept = dynamic_cast<const TAgeing*>(a->Ageing.get());
  ASSERT_NE(kept, nullptr);
  EXPECT_DOUBLE_EQ(kept->GetModulesRMSYearISC(), 0.7);
}

// The queries of a field: sub-fields by number, the current one, the main field, and the optimizer kind taken
// from the DC converter (the last kind bit set) or from a sub-field.
TEST(LegacyPVField, SubFieldQueriesAndOptimizerKind) {
  FakeArrayVariant v;
  TLegacyChampPV main(&v);
  EXPECT_EQ(main.ChampEff(1), &main);  // a single field is its own
  main.CreateFirstSousChamp();
  ASSERT_TRUE(main.IsMultiChamp());
  ASSERT_EQ(main.NSousChamps(), 1);
  EXPECT_TRUE(main.SousChamp(1)->IsSousChamp());
  EXPECT_EQ(main.SousChamp(1)->Comment, T("PVArray"));
  main.CreateFirstSousChamp();  // only when there is none
  EXPECT_EQ(main.NSousChamps(), 1);
  auto second = std::make_unique<TLegacyChampPV>(&main);
  second->Calcul |= 1u << 9;
  TLegacyChampPV* sf2 = second.get();
  main.SousChamps.push_back(std::move(second));
  struct TCase {
    int32_t asked;
    int32_t current;
  } const cases[] = {{2, 2}, {-1, 2}, {9, 2}, {0, 1}, {-1, 1}};
  for (const TCase& c : cases) {
    EXPECT_EQ(main.ChampEff(c.asked), main.SousChamp(c.current)) << c.asked;
    EXPECT_EQ(main.NoSousChamp, c.current) << c.asked;
  }
  EXPECT_EQ(main.SousChamp(0), nullptr);
  EXPECT_EQ(main.SousChamp(3), nullptr);
  EXPECT_EQ(sf2->ChampPVParent(), &main);
  EXPECT_EQ(main.ChampPVParent(), nullptr);
  EXPECT_EQ(sf2->ParentOrientParams(), v.Plane.get());

  EXPECT_FALSE(main.UsesOptimizer());
  sf2->Calcul |= 1u << 14;
  EXPECT_TRUE(sf2->UsesOptimizer());
  EXPECT_EQ(sf2->OptimizerType, opNone);  // no converter loaded: the kind is not known
  sf2->DCConverter = std::make_unique<TOptimizer>();
  sf2->DCConverter->SetCalculBit(15, true);
  sf2->DCConverter->SetCalculBit(17, true);
  EXPECT_TRUE(main.UsesOptimizer());
  EXPECT_EQ(main.OptimizerType, opAmptStr);
  sf2->DCConverter->SetCalculBit(17, false);
  EXPECT_TRUE(sf2->UsesOptimizer());
  EXPECT_EQ(sf2->OptimizerType, opTigo);
  main.FreeSousChamps();
  EXPECT_EQ(main.NSousChamps(), 0);
  EXPECT_EQ(main.ChampEff(1), nullptr);
}

}  // namespace
}  // namespace tarvik
