// The PV field of the older untagged variant files, read through the array: the byte layouts of the versions
// that change it, the sub-fields with their own headers, the IAM's compact block and the wiring's record, the
// conversion into sub-arrays, and blocks cut short or damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "array_fakes.h"
#include "common/legacy_bytes.h"
#include "components/pv_module/iam.h"
#include "project/array/legacy_pv_field.h"
#include "project/vendor/array_parts.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

namespace lb = tarvik_testing::legacy;
using lb::CLN;
using lb::Header;
using lb::LE16;
using lb::LE32;
using lb::Real48;

std::string Reals(std::initializer_list<double> values) {
  std::string s;
  for (double v : values) s += Real48(v);
  return s;
}
std::string Ints(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += LE16(v);
  return s;
}

// The values of step 5 that the tests vary; the others are fixed.
struct Body {
  double areaSizing = 50, pNomSizing = 6000;
  int nSub = 0, nModSerie = 15, oldStrings = 3, nInverter = 1;
  int acWireNoSect = 0, hetero1 = 0, hetero2 = 0, heteroM = 0, nStrOrient1 = 0, noOrientation = 1;
  int calcul2 = 0;
  int32_t nStringCh = 2;
  double vOutTransfo = 15000, kTh = 29, alpha = 0.75, acWireLength = 35, soiling = 0.03125;
  double qualU = 1, qualI = 2, pNomACInMPPT = 0.0625, lid = 1.5;
};

// Step 5 of a 4.5.1 or later file: counts, flags, reals, then (from 6.0.8) LID and six reserved reals.
std::string Step5(const Body& b, bool from608) {
  std::string s = Reals({b.areaSizing, b.pNomSizing});
  s += Ints({b.nSub, 0, b.nModSerie, b.oldStrings, b.nInverter});
  s += Ints({1, 0, b.acWireNoSect, b.hetero1, b.hetero2, b.heteroM, b.nStrOrient1, b.noOrientation, b.calcul2});
  s += LE32(b.nStringCh);
  s += Reals({0, b.vOutTransfo, 0, 0, b.kTh, 0, b.alpha, 10, b.acWireLength, 0, 0, b.soiling, b.qualU, b.qualI, 0, 0,
              0, 0, 2, 4, b.pNomACInMPPT, 1});
  if (from608) s += Reals({b.lid, 0, 0, 0, 0, 0, 0, 0});
  return s;
}

// The IAM's compact block without profile: the flag byte, b0, the line end.
std::string IAMPartial(double b0) { return lb::U8(0) + Real48(b0) + "\r\n"; }

// The wiring's binary record: layout, metal, the five counts, lengths, resistivity, target, prices, currency,
// section numbers, reserved integers, line end.
std::string WiringRecord(int nPannS, int nPannP, int nGroupS, int nGroupP, int nMPPT, int noSect1) {
  std::string s = Ints({2, 1, nPannS, nPannP, nGroupS, nGroupP, nMPPT});
  s += Reals({25, 12.5, 40, 18.75, 0.015625});
  for (int n = 1; n <= 16; ++n) s += Real48(n);
  s += lb::ShortStr("XYZ", 5);
  s += LE32(noSect1) + LE32(3) + LE32(4) + LE32(0) + LE32(0) + LE32(0);
  return s + CLN();
}

class LegacyPVFieldUntagged : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterArrayParts();
    variant_.System = std::make_unique<TSysteme>();
    variant_.System->SystemType = stGrid;
    variant_.Plane = std::make_unique<TPlanCapteurs>();
    variant_.Plane->FieldType = ftFixedPlane;
  }
  tErrorRec Read(const std::string& bytes, TMainArray& a) {
    in_ = TDOSStr::FromBytes(bytes);
    return a.Read(*in_);
  }
  static std::string WiringText(const TSubArray& sa) {
    auto out = TDOSStr::FromString("", dosCreate);
    sa.WiringResistance->NSPIndent = 2;
    sa.WiringResistance->Write(*out);
    return out->Text();
  }

  testing::FakeArrayVariant variant_;
  std::unique_ptr<TDOSStr> in_;
};

// A 6.4.1 main field (monthly soiling) with two sub-fields of a grid system, each with its inverter line, its
// IAM block and its wiring record.
std::string MainFieldWithTwoSubFields() {
  Body main;
  main.nSub = 2;
  main.acWireNoSect = 7;
  std::string s = Header("Array", "PV field", "6.41", (1u << 8) | (1u << 5));
  s += "Main.PAN;00/00/00\r\n";
  s += Step5(main, true);
  for (int m = 1; m <= 12; ++m) s += Real48(m / 64.0);
  s += CLN();
  for (int i = 1; i <= 2; ++i) {
    Body sub;
    sub.nModSerie = 14 + i;
    sub.nStringCh = 2 * i;
    sub.noOrientation = i;
    s += Header("Array", i == 1 ? "Roof east" : "Roof west", "6.41", (1u << 9) | (1u << 1));
    s += "Mod" + std::to_string(i) + ".PAN;12/05/14 10:00\r\n";
    s += "Inv" + std::to_string(i) + ".OND;12/05/14 10:00\r\n";
    s += Step5(sub, true) + CLN();
    s += IAMPartial(i / 16.0);
    s += WiringRecord(sub.nModSerie, 1, 1, sub.nStringCh, 1, 512);
  }
  s += IAMPartial(0.05);
  return s;
}

TEST_F(LegacyPVFieldUntagged, MainFieldWithSubFieldsOfA6_4File) {
  const std::string bytes = MainFieldWithTwoSubFields() + "NEXT";
  TMainArray a(&variant_);
  const tErrorRec rec = Read(bytes, a);
  ASSERT_TRUE(rec.IsEmpty()) << rec.EMessage << " / " << in_->ErrorBuf;
  EXPECT_EQ(in_->IOError, 0);
  EXPECT_EQ(in_->ReadTest(4), "NEXT");  // the block ends exactly where the next begins
  EXPECT_FALSE(a.UsesTags);
  EXPECT_EQ(a.Comment, "PV field");
  EXPECT_DOUBLE_EQ(a.KTh, 29);
  EXPECT_DOUBLE_EQ(a.Alpha, 0.75);
  EXPECT_DOUBLE_EQ(a.SoilingLoss, 0.03125);
  EXPECT_DOUBLE_EQ(a.SoilingLossM[1], 1 / 64.0);
  EXPECT_DOUBLE_EQ(a.SoilingLossM[12], 12 / 64.0);
  EXPECT_DOUBLE_EQ(a.VAC_Trf_MV, 15000);
  EXPECT_DOUBLE_EQ(a.LIDLoss, 1.5);
  EXPECT_FALSE(a.CalculBit(8));
  ASSERT_EQ(a.NSubArrays(), 2);
  EXPECT_EQ(a.NoSubArrayEff(), 1);
  for (int32_t i = 1; i <= 2; ++i) {
    const TSubArray& sa = *a.SubArray(i);
    EXPECT_EQ(sa.SubArrayID, i);
    EXPECT_EQ(sa.Comment, i == 1 ? "Roof east" : "Roof west");
    EXPECT_EQ(sa.NomFPann, "Mod" + std::to_string(i) + ".PAN");
    EXPECT_EQ(sa.DateFPann.Year % 100, 14);
    EXPECT_EQ(sa.NomFInverter, "Inv" + std::to_string(i) + ".OND");
    EXPECT_EQ(sa.NModSerie, 14 + i);
    EXPECT_EQ(sa.NStringCh, 2 * i);
    EXPECT_EQ(sa.NoOrientation, i);
    EXPECT_DOUBLE_EQ(sa.IAM->B0_IAM, i / 16.0);
    EXPECT_DOUBLE_EQ(sa.PQualityModP, 1.5);  // (1 + 2) / 2
    ASSERT_TRUE(sa.WiringResistance);
    const std::string w = WiringText(sa);
    EXPECT_NE(w.find("NPannS=" + std::to_string(14 + i)), std::string::npos) << w;
    EXPECT_NE(w.find("LongChamp=40"), std::string::npos) << w;
  }
}

// A 4.5.0 single field whose inverters were spread on the orientations (Calcul bit 4): one sub-array per
// orientation that has inverters; the mixed ones take both parts' strings.
struct SpreadCase {
  int nOnd1, nStr1, nOnd2, nStr2, nOndMix, nStrMix1, nStrMix2;
  std::vector<std::vector<int>> expected;  // per sub-array: orientation, inverters, strings, NStrOrient1, mixed
};

class LegacySpread : public LegacyPVFieldUntagged, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(LegacySpread, SingleFieldSpreadByInverter) {
  const SpreadCase& c = GetParam();
  Body b;
  b.oldStrings = 14;
  std::string s = Header("Array", "Field", "4.50", (1u << 4) | (1u << 16));
  s += "Mod.PAN;\r\n";
  s += Reals({b.areaSizing, b.pNomSizing});
  s += Ints({0, 0, 18, b.oldStrings, 3});
  s += Reals({0, 400, 0, 0, 29, 0, 0.75, 10, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 2, 4, 0.0625, 1});
  s += Real48(0) + LE16(0);
  s += Ints({c.nOnd1, c.nOnd2, c.nOndMix, c.nStr1, c.nStr2, c.nStrMix1, c.nStrMix2});
  s += CLN();
  TMainArray a(&variant_);
  const tErrorRec rec = Read(s, a);
  ASSERT_TRUE(rec.IsEmpty()) << rec.EMessage << " / " << in_->ErrorBuf;
  EXPECT_EQ(in_->Position(), in_->Size());
  EXPECT_DOUBLE_EQ(a.VAC_Trf_MV, 20000);  // files up to 5.1.2: the transformer voltage of the settings
  EXPECT_TRUE(a.CalculBit(25));          // the old flag 16 of files before 5.1.0
  EXPECT_FALSE(a.CalculBit(16));
  ASSERT_EQ(a.NSubArrays(), static_cast<int32_t>(c.expected.size()));
  for (size_t i = 0; i < c.expected.size(); ++i) {
    const TSubArray& sa = *a.SubArray(static_cast<int32_t>(i + 1));
    const std::vector<int>& e = c.expected[i];
    EXPECT_EQ(sa.NoOrientation, e[0]) << i;
    EXPECT_EQ(sa.NInverter, e[1]) << i;
    EXPECT_EQ(sa.NStringCh, e[2]) << i;
    EXPECT_EQ(sa.NStrOrient1, e[3]) << i;
    EXPECT_EQ(sa.IsMixedOrientation(), e[4] != 0) << i;
    EXPECT_EQ(sa.NModSerie, 18);
    EXPECT_EQ(sa.NomFPann, "Mod.PAN");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacySpread,
    ::testing::Values(SpreadCase{2, 10, 1, 4, 0, 0, 0, {{1, 2, 10, 0, 0}, {2, 1, 4, 0, 0}}},
                      SpreadCase{2, 10, 1, 4, 1, 3, 2, {{1, 2, 10, 0, 0}, {2, 1, 4, 0, 0}, {-1, 1, 5, 3, 1}}},
                      SpreadCase{0, 0, 3, 6, 0, 0, 0, {{2, 3, 6, 0, 0}}}));

TEST_F(LegacyPVFieldUntagged, OldestSingleFieldTakesItsCountsFromTheWiring) {
  // 2.9.0: 9 modules x 2 groups in series, 2 x 3 in parallel, 1 input: 18 in series, 6 strings.
  std::string s = Header("Array", "Old", "2.90", 0);
  s += "Mod.PAN;01/02/99\r\n";
  s += Real48(0) + Ints({9, 2, 2, 3, 1, 7, 0, 2});
  s += Reals({0, 400, 0, 0, 29, 0, 0.75, 10, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 2, 4, 0, 1, 0, 0});
  s += std::string(204, '\x01');
  s += CLN();
  TMainArray a(&variant_);
  const tErrorRec rec = Read(s + "NEXT", a);
  ASSERT_TRUE(rec.IsEmpty()) << rec.EMessage << " / " << in_->ErrorBuf;
  EXPECT_EQ(in_->ReadTest(4), "NEXT");
  ASSERT_EQ(a.NSubArrays(), 1);
  const TSubArray& sa = *a.SubArray(1);
  EXPECT_EQ(sa.NModSerie, 18);
  EXPECT_EQ(sa.NStringCh, 6);
  ASSERT_TRUE(sa.WiringResistance);      // bit 1: the wiring travels with the counts
  const std::string w = WiringText(sa);
  EXPECT_NE(w.find("NPannS=9"), std::string::npos) << w;
  EXPECT_NE(w.find("NGroupP=3"), std::string::npos) << w;
}

TEST_F(LegacyPVFieldUntagged, SubFieldsOfA5_5FileTakeTheirOrientationsFromTheMainField) {
  Body main;
  main.nSub = 3;
  main.hetero1 = 1;
  main.hetero2 = 2;
  main.heteroM = 3;
  std::string s = Header("Array", "PV field", "5.50", 1u << 8);
  s += "\r\n" + Step5(main, false) + CLN();
  for (int i = 1; i <= 3; ++i) {
    Body sub;
    sub.noOrientation = 1;
    sub.nStrOrient1 = i == 3 ? 2 : 0;
    sub.pNomACInMPPT = i / 32.0;  // where files before 5.9.2 kept the IAM's b0
    s += Header("Array", "x", "5.50", 1u << 9);
    s += "Mod.PAN;\r\nInv.OND;\r\n" + Step5(sub, false) + CLN();
  }
  TMainArray a(&variant_);
  const tErrorRec rec = Read(s, a);
  ASSERT_TRUE(rec.IsEmpty()) << rec.EMessage << " / " << in_->ErrorBuf;
  EXPECT_EQ(in_->Position(), in_->Size());
  ASSERT_EQ(a.NSubArrays(), 3);
  EXPECT_EQ(a.SubArray(1)->Comment, "Sub-array #1");
  EXPECT_EQ(a.SubArray(2)->Comment, "Sub-array #2");
  EXPECT_EQ(a.SubArray(3)->Comment, "Mixed sub-array");
  EXPECT_EQ(a.SubArray(1)->NoOrientation, 1);
  EXPECT_EQ(a.SubArray(2)->NoOrientation, 2);
  EXPECT_EQ(a.SubArray(3)->NoOrientation, 1);
  EXPECT_FALSE(a.SubArray(1)->IsMixedOrientation());
  EXPECT_TRUE(a.SubArray(3)->IsMixedOrientation());
  for (int32_t i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(a.SubArray(i)->IAM->B0_IAM, i / 32.0) << i;
}

TEST_F(LegacyPVFieldUntagged, SubFieldsOnATrackerHaveNoOrientationNumber) {
  variant_.Plane->FieldType = ftTrackTiltedAxis;
  Body main;
  main.nSub = 1;
  std::string s = Header("Array", "PV field", "6.11", 1u << 8) + "\r\n" + Step5(main, true) + CLN();
  s += Header("Array", "x", "6.11", 1u << 9) + "Mod.PAN;\r\nInv.OND;\r\n" + Step5(Body{}, true) + CLN();
  s += IAMPartial(0.05) + IAMPartial(0.05);
  TMainArray a(&variant_);
  const tErrorRec rec = Read(s, a);
  ASSERT_TRUE(rec.IsEmpty()) << rec.EMessage << " / " << in_->ErrorBuf;
  ASSERT_EQ(a.NSubArrays(), 1);
  EXPECT_EQ(a.SubArray(1)->NoOrientation, 0);
}

// The IAM of a sub-field: files up to 5.9.1 flag a user profile with Calcul bit 0 and keep its points after the
// field (old profile layout: a word, then one byte each for mode and counts); later files hold it in the IAM's
// compact block (three 32-bit integers). Each profile: (0°, 1) and (60°, 0.875) as stored, with no coefficients.
std::string ProfilePoints() { return Reals({0, 1, 0, 0, 0, 1.046875, 0.875, 0, 0, 0}); }

TEST_F(LegacyPVFieldUntagged, UserIAMProfileOfOldAndNewFiles) {
  for (const char* version : {"5.50", "6.41"}) {
    const bool old = std::string(version) == "5.50";
    Body main;
    main.nSub = 1;
    std::string s = Header("Array", "PV field", version, 1u << 8) + "\r\n" + Step5(main, !old) + CLN();
    s += Header("Array", "x", version, (1u << 9) | (old ? 1u : 0u));
    s += "Mod.PAN;\r\nInv.OND;\r\n" + Step5(Body{}, !old) + CLN();
    if (old)
      s += LE16(0) + lb::U8(3) + lb::U8(2) + lb::U8(2) + ProfilePoints();
    else
      s += lb::U8(1) + Real48(0.0625) + LE32(3) + LE32(2) + LE32(2) + ProfilePoints() + "\r\n" + IAMPartial(0.05);
    TMainArray a(&variant_);
    const tErrorRec rec = Read(s + "NEXT", a);
    ASSERT_TRUE(rec.IsEmpty()) << version << ": " << rec.EMessage << " / " << in_->ErrorBuf;
    EXPECT_EQ(in_->ReadTest(4), "NEXT") << version;
    ASSERT_EQ(a.NSubArrays(), 1);
    const TIAM& iam = *a.SubArray(1)->IAM;
    EXPECT_EQ(iam.IAMMode, imUserProfile) << version;
    ASSERT_GE(iam.IAMProfile->Pts.size(), 2u) << version;
    EXPECT_DOUBLE_EQ(iam.IAMProfile->Pts[1].X, 1.046875) << version;
    EXPECT_DOUBLE_EQ(iam.IAMProfile->Pts[1].Y, 0.875) << version;
    EXPECT_FALSE(a.SubArray(1)->CalculBit(0)) << version;
  }
}

TEST_F(LegacyPVFieldUntagged, DamagedCountsAndAMissingSubFieldHeader) {
  // Counts whose products overflow 32 bits are held to the fields' ranges.
  std::string s = Header("Array", "Old", "2.90", 0) + "\r\n" + Real48(0) + Ints({30000, 30000, 30000, 30000, 30000, 0, 0, 1});
  s += Reals({0, 400, 0, 0, 29, 0, 0.75, 10, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 2, 4, 0, 1, 0, 0}) + std::string(204, '\0');
  TMainArray a(&variant_);
  EXPECT_TRUE(Read(s + CLN(), a).IsEmpty()) << in_->ErrorBuf;
  ASSERT_EQ(a.NSubArrays(), 1);
  EXPECT_EQ(a.SubArray(1)->NModSerie, 32767);
  EXPECT_EQ(a.SubArray(1)->NStringCh, 2147483647);
  // A main field announcing three sub-fields, then an end line where the second header belongs: the reader
  // stops there (it once stepped back over the line and tried again for every sub-field announced).
  Body main;
  main.nSub = 30000;
  std::string m = Header("Array", "PV field", "6.41", 1u << 8) + "\r\n" + Step5(main, true) + CLN();
  m += Header("Array", "x", "6.41", 1u << 9) + "Mod.PAN;\r\nInv.OND;\r\n" + Step5(Body{}, true) + CLN() + IAMPartial(0.05);
  m += "End of PV field\r\n";
  TMainArray b(&variant_);
  EXPECT_TRUE(Read(m, b).NotEmpty());
  EXPECT_NE(in_->IOError, 0);
  EXPECT_EQ(b.NSubArrays(), 0);
}

// Every cut of a block, and damaged bytes: an error that stops the enclosing reader, never a crash, and never a
// block taken as read.
TEST_F(LegacyPVFieldUntagged, CutOrDamagedBlocks) {
  const std::string full = MainFieldWithTwoSubFields();
  const size_t header = full.find("Main.PAN");
  // The last two bytes are the final line end, which a reader at the end of the stream does not need.
  for (size_t cut = header; cut + 2 < full.size(); ++cut) {
    TMainArray a(&variant_);
    const tErrorRec rec = Read(full.substr(0, cut), a);
    EXPECT_TRUE(rec.NotEmpty()) << cut;
    EXPECT_NE(in_->IOError, 0) << cut;
    EXPECT_NE(in_->ErrorBuf.find("Error reading TLegacyChampPV, PosInt = "), std::string::npos) << cut;
    EXPECT_EQ(a.NSubArrays(), 0) << cut;
  }
  for (size_t at = header; at < full.size(); at += 3) {
    std::string damaged = full;
    damaged[at] = static_cast<char>(damaged[at] ^ 0xA5);
    TMainArray a(&variant_);
    (void)Read(damaged, a);
  }
}

TEST_F(LegacyPVFieldUntagged, ADamagedSubFieldHeaderStopsTheRead) {
  std::string bytes = MainFieldWithTwoSubFields();
  const size_t second = bytes.find("pvArray;Roof west");
  bytes.replace(second, 7, "garbage");
  TMainArray a(&variant_);
  const tErrorRec rec = Read(bytes, a);
  EXPECT_TRUE(rec.NotEmpty());
  EXPECT_NE(in_->IOError, 0);
  EXPECT_EQ(a.NSubArrays(), 0);
}

}  // namespace
}  // namespace tarvik
