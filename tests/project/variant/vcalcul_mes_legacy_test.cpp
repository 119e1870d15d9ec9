// Measured-data variants and comparisons of the older binary form: the block after the variant's own (the
// measured data's name, the comparisons), and the comparison record by version (legacy indices or names, the two
// forms of the elimination settings, the series).
//
// Legacy indices by the variables' table: GlobHor 2, GlobInc 17.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/environment/app_version.h"
#include "common/legacy_bytes.h"
#include "project/variant/compare_mes.h"
#include "project/variant/vcalcul_mes.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

namespace lb = tarvik_testing::legacy;

// The variant's own block of a 2.9 file without results (no flag bits): items 1 to 8 and no result record read.
std::string OldVariantBlock(const std::string& kind) {
  std::string s = lb::Header(kind, "Measured 1995", "2.90", 0);
  s += lb::Date6(95, 6, 1) + lb::Date6(95, 6, 30, 23);
  for (int i = 0; i < 8; ++i) s += lb::LE16(i == 1 || i == 2 || i == 5 || i == 6 ? 2 : 0);
  s += lb::CLN();
  s += lb::Bytes({0, 0, 0, 0, 0, 0, 0}) + lb::CLN();
  s += lb::Date6(95, 7, 2);
  for (int i = 0; i < 4; ++i) s += lb::Real48(1);
  return s + lb::CLN();
}

// An hourly comparison of GlobInc under a GlobHor condition, with its elimination settings (2.9 form) and two
// values.
std::string OldComparison299() {
  std::string s = lb::Header("CompareMes", "GlobInc hourly", "2.90", 0x3);
  s += lb::LE16(17) + lb::U8(1) + lb::U8(0) + lb::LE32(5) + lb::LE16(2) + lb::U8(1);
  s += lb::Real48(20) + lb::Real48(600);
  s += lb::Date6(95, 6, 1) + lb::Date6(95, 6, 30);
  s += lb::U8(0x14) + lb::U8(1) + lb::U8(2) + lb::Real48(-5) + lb::Real48(600) + lb::Real48(12);
  s += lb::LE16(2) + lb::CLN();
  s += lb::Date6(95, 6, 1, 11) + lb::Date6(95, 6, 1, 12) + lb::CLN();
  s += lb::Real48(600) + lb::Real48(12) + lb::CLN();
  s += lb::Real48(1) + lb::Real48(2) + lb::CLN();
  return s;
}

// A daily comparison without values or elimination settings.
std::string OldComparisonPlain() {
  std::string s = lb::Header("CompareMes", "GlobHor daily", "2.90", 0);
  s += lb::LE16(2) + lb::U8(2) + lb::U8(0) + lb::LE32(1) + lb::LE16(17) + lb::U8(2);
  s += lb::Real48(0) + lb::Real48(0) + lb::Date6(95, 6, 1) + lb::Date6(95, 6, 30);
  return s + lb::LE16(0) + lb::CLN();
}

class LegacyMeasuredVariant : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRuntimeVersion(kAppVersion);
    ThreadGlobalVars().ReadVariantWithResults = true;
  }
  void TearDown() override { SetRuntimeVersion(fSaved); }
  TVersion fSaved = RuntimeVersion();
};

TEST_F(LegacyMeasuredVariant, OldFileWithShortNameAndTwoComparisons) {
  std::string bytes = OldVariantBlock("VCalculMes");
  bytes += lb::ShortStr("MEAS95.DAM", 12) + lb::U8(2) + lb::U8(0) + lb::CLN();
  bytes += OldComparison299() + OldComparisonPlain();
  TVCalculMes v;
  auto in = TDOSStr::FromBytes(bytes);
  const tErrorRec rec = v.Read(*in);
  // The measured data are not there: that is the one error.
  EXPECT_EQ(rec.ErrCode, ebIOF_FileNotFound) << rec.EMessage;
  EXPECT_EQ(v.NomDataMes, "MEAS95.DAM");
  ASSERT_EQ(v.CompareMesList.size(), 2u);
  const TCompareMes* c = v.CompareMes(1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Comment, "GlobInc hourly");
  EXPECT_EQ(c->VarIdentC, viGlobInc);
  EXPECT_EQ(c->VarAccC, vaHour);
  EXPECT_EQ(c->Conditions, 5u);
  EXPECT_EQ(c->VarIDCond, viGlobHor);
  EXPECT_EQ(c->TypeVarCond, 1);
  EXPECT_DOUBLE_EQ(c->CondMinMax[0], 20);
  EXPECT_DOUBLE_EQ(c->CondMinMax[1], 600);
  EXPECT_EQ(c->DatesC[1].Day, 30);
  EXPECT_EQ(c->MaskElimC, 0x14);
  EXPECT_EQ(c->ElimAffC, 1);
  EXPECT_DOUBLE_EQ(c->ElimMinC[0], -5);
  EXPECT_DOUBLE_EQ(c->ElimSeuilC[0], 12);
  ASSERT_EQ(c->NValeurs, 2);
  ASSERT_EQ(c->DateMes.size(), 2u);
  EXPECT_EQ(c->DateMes[1].Hour, 12);
  EXPECT_DOUBLE_EQ(c->ValMes[0], 600);
  EXPECT_DOUBLE_EQ(c->ValSimul[1], 2);
  // Files of this age memorise their eliminations in the variant.
  EXPECT_EQ(c->ElimMemC, 2);
  const TCompareMes* d = v.CompareMes(2);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->VarIdentC, viGlobHor);
  EXPECT_EQ(d->VarAccC, vaDay);
  EXPECT_EQ(d->NValeurs, 0);
}

// Comparisons missing from a block that announces them are an error, not a shorter list passed over.
TEST_F(LegacyMeasuredVariant, MissingComparisonIsAnError) {
  std::string bytes = OldVariantBlock("VCalculMes");
  bytes += lb::ShortStr("MEAS95.DAM", 12) + lb::U8(3) + lb::U8(0) + lb::CLN();
  bytes += OldComparison299();
  TVCalculMes v;
  auto in = TDOSStr::FromBytes(bytes);
  const tErrorRec rec = v.Read(*in);
  EXPECT_TRUE(rec.HasErrorOrWarning());
  EXPECT_NE(rec.ErrCode, ebIOF_FileNotFound) << rec.EMessage;
  EXPECT_EQ(v.CompareMesList.size(), 1u);
}

// Newer records name their variables; the conditions keep their low 16 bits, the top one standing for the high
// half; the elimination settings hold pairs and end with a record end.
TEST_F(LegacyMeasuredVariant, ComparisonRecordByName) {
  std::string s = lb::Header("CompareMes", "E_Grid daily", "4.50", 0x3);
  s += "E_Grid;Day;GlobInc;98309\r\n";  // 0x18005: 0x8005 kept, bit 15 repeated upward
  s += lb::Real48(1) + lb::Real48(2) + lb::Date6(99, 1, 1) + lb::Date6(99, 12, 31);
  s += lb::LE16(0x94) + lb::U8(3) + lb::U8(3);
  for (double x : {1.0, 2.0, 12.0, 20.0, 600.0, -5.0}) s += lb::Real48(x);
  s += lb::CLN();
  s += lb::LE16(1) + lb::CLN() + lb::Date6(99, 1, 1) + lb::CLN() + lb::Real48(20) + lb::CLN() + lb::Real48(12) +
       lb::CLN();
  TCompareMes c;
  auto in = TDOSStr::FromBytes(s);
  const tErrorRec rec = c.Read(*in);
  EXPECT_EQ(rec.ErrCode, ecNone) << rec.EMessage;
  EXPECT_EQ(c.VarIdentC, viE_Grid);
  EXPECT_EQ(c.VarAccC, vaDay);
  EXPECT_EQ(c.VarIDCond, viGlobInc);
  EXPECT_EQ(c.Conditions, 0xFFFF8005u);
  EXPECT_EQ(c.MaskElimC, 0x94);
  EXPECT_DOUBLE_EQ(c.ElimMinC[1], 2);
  EXPECT_DOUBLE_EQ(c.ElimMaxC[0], 12);
  EXPECT_DOUBLE_EQ(c.ElimSeuilC[1], -5);
  ASSERT_EQ(c.NValeurs, 1);
  EXPECT_DOUBLE_EQ(c.ValMes[0], 20);
  EXPECT_DOUBLE_EQ(c.ValSimul[0], 12);
  EXPECT_TRUE(in->EndFile());
}

TEST_F(LegacyMeasuredVariant, TruncatedComparisonRecordIsAnError) {
  const std::string full = OldComparison299();
  for (size_t cut : {full.size() - 5, full.size() - 30, full.size() / 2}) {
    SCOPED_TRACE(cut);
    TCompareMes c;
    auto in = TDOSStr::FromBytes(full.substr(0, cut));
    EXPECT_TRUE(c.Read(*in).HasErrorOrWarning());
    EXPECT_EQ(static_cast<size_t>(c.NValeurs), c.DateMes.size());
  }
}

}  // namespace
}  // namespace tarvik
