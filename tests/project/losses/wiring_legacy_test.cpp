// The wiring's record in the older binary PV-field layout (nesting level 0): counts, lengths and sections are
// read, the file's prices and currency give way to the preferences', section numbers stored shifted by bytes
// come back, and a record cut short is a stream error.
#include <gtest/gtest.h>

#include <string>

#include "common/legacy_bytes.h"
#include "project/losses/wiring_resistance.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

namespace lb = tarvik_testing::legacy;

std::string Record(int noSect1) {
  std::string s;
  for (int v : {2, 2, 12, 1, 1, 4, 2}) s += lb::LE16(v);  // group layout, aluminium, 12 x 1, 1 x 4 groups, 2 inputs
  for (double v : {25.0, 12.5, 40.0, 28.25, 0.015625}) s += lb::Real48(v);
  for (int n = 1; n <= 16; ++n) s += lb::Real48(100 * n);  // prices in the file's currency
  s += lb::ShortStr("XYZ", 5);
  for (int v : {noSect1, 3, 5, 77, 78, 79}) s += lb::LE32(v);
  return s + lb::CLN();
}

TEST(WiringLegacy, RecordAtLevelZero) {
  TWiringResistance w;
  w.NSPIndent = 0;
  auto in = TDOSStr::FromBytes(Record(512) + "NEXT");
  const tErrorRec rec = w.Read(*in);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(in->IOError, 0);
  EXPECT_EQ(in->ReadTest(4), "NEXT");
  EXPECT_EQ(w.TypeLayout, 2);
  EXPECT_EQ(w.TypeMetal, 2);
  EXPECT_EQ(w.NPannS, 12);
  EXPECT_EQ(w.NPannP, 1);
  EXPECT_EQ(w.NGroupS, 1);
  EXPECT_EQ(w.NGroupP, 4);
  EXPECT_EQ(w.NMPPTEff, 2);
  EXPECT_DOUBLE_EQ(w.LongString, 25);
  EXPECT_DOUBLE_EQ(w.LongGroup, 12.5);
  EXPECT_DOUBLE_EQ(w.LongChamp, 40);
  EXPECT_DOUBLE_EQ(w.Resistivity, 28.25);
  EXPECT_DOUBLE_EQ(w.TargetLoss, 0.015625);
  // 512 was 2 shifted by one byte.
  EXPECT_EQ(w.NoSect[1], 2);
  EXPECT_EQ(w.NoSect[2], 3);
  EXPECT_EQ(w.NoSect[3], 5);
  const TWiringResistance fresh;
  EXPECT_EQ(w.NomMonnWires, fresh.NomMonnWires);
  EXPECT_EQ(w.Price, fresh.Price);
  // Level 3, 40 m of 10 mm² (number 5) at 28.25 mΩ·mm²/m: 113 mΩ per wire.
  EXPECT_NEAR(w.Resistance(5, 40), 40 * 28.25 / 10, 1e-9);
}

TEST(WiringLegacy, CutRecordIsAStreamError) {
  const std::string full = Record(2);
  for (size_t cut : {size_t{0}, size_t{5}, size_t{60}, full.size() - 4}) {
    TWiringResistance w;
    w.NSPIndent = 0;
    auto in = TDOSStr::FromBytes(full.substr(0, cut) + std::string(cut == 0 ? 1 : 0, '\x01'));
    const tErrorRec rec = w.Read(*in);
    EXPECT_TRUE(rec.NotEmpty()) << cut;
    EXPECT_EQ(in->IOError, 9) << cut;
  }
}

TEST(WiringLegacy, TaggedTextAtLevelZeroStaysTagged) {
  TWiringResistance w;
  w.TypeLayout = 2;
  w.LongString = 12.5;
  auto out = TDOSStr::FromString("", dosCreate);
  w.Write(*out);
  TWiringResistance r;
  auto in = TDOSStr::FromString(out->Text());
  r.Read(*in);
  EXPECT_EQ(r.IsEqual(w), 0u);
}

}  // namespace
}  // namespace tarvik
