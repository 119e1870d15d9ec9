// A comparison of measured and simulated values: its stored form, its comparison and the day flags of hourly
// series.
#include <gtest/gtest.h>

#include <string>

#include "project/variant/compare_mes.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

std::string Text(TCompareMes& c) {
  auto out = TDOSStr::FromString("", dosCreate);
  c.Write(*out);
  return out->Text();
}

TEST(CompareMes, StoredFormRoundTrips) {
  TCompareMes fresh;
  const std::string plain = Text(fresh);
  EXPECT_NE(plain.find("Conditions=$"), std::string::npos) << plain;
  EXPECT_EQ(fresh.Calcul & 1u, 0u);
  // The transient elimination bit is not stored.
  fresh.MaskElimC = 0x80;
  Text(fresh);
  EXPECT_EQ(fresh.MaskElimC, 0);
  EXPECT_EQ(fresh.Calcul & 2u, 0u);

  TCompareMes c;
  c.Comment = "Daily array energy";
  c.VarIdentC = viEArray;
  c.VarAccC = vaHour;
  c.CondMinMax = {50, 1100};
  c.MaskElimC = 0x05;
  c.ElimMinC = {0.5, 0};
  for (int h = 0; h < 30; ++h) c.AddValue(TDate{23, 5, static_cast<uint8_t>(1 + h / 24), static_cast<uint8_t>(h % 24), 0, 0},
                                          12.5 + h, 12.0 + h);
  const std::string text = Text(c);
  EXPECT_EQ(c.Calcul & 3u, 3u);
  TCompareMes back;
  auto in = TDOSStr::FromString(text);
  ASSERT_TRUE(back.Read(*in).HasNoFatalError());
  EXPECT_EQ(back.NValeurs, 30);
  ASSERT_EQ(back.ValMes.size(), 30u);
  EXPECT_NEAR(back.ValMes[29], 41.5, 1e-3);
  EXPECT_NEAR(back.ValSimul[0], 12.0, 1e-3);
  EXPECT_EQ(back.DateMes[25], c.DateMes[25]);
  EXPECT_EQ(back.Compare(c), 0u);
  EXPECT_EQ(Text(back), text);
}

TEST(CompareMes, DefinitionDifferences) {
  TCompareMes a, b;
  b.CondMinMax[0] = 1e-10;
  EXPECT_EQ(a.Compare(b), 0u);
  b.CondMinMax[0] = 1e-3;
  EXPECT_EQ(a.Compare(b), 1u << 5);
  TCompareMes filled;
  filled.AddValue(TDate{23, 1, 1, 0, 0, 0}, 1, 1);
  EXPECT_EQ(a.Compare(filled), 1u << 0);
  EXPECT_EQ(filled.Compare(a), 1u << 1);
}

TEST(CompareMes, DayFlagsOfHourlySeries) {
  TCompareMes c;
  c.VarAccC = vaHour;
  // Day 1: one hour kept; day 2: all 24 hours eliminated, the last of the series included.
  for (int d = 1; d <= 2; ++d)
    for (int h = 0; h < 24; ++h) {
      TDate t{23, 6, static_cast<uint8_t>(d), static_cast<uint8_t>(h), 0, 0};
      t.Second = (d == 2 || h != 12) ? 0x04 : 0x00;
      c.AddValue(t, 0, 0);
    }
  SetFlagsDay_InDateMes(c);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(c.DateMes[i].Second & kCompareDayElimBit, 0) << i;
  for (int i = 24; i < 48; ++i) EXPECT_NE(c.DateMes[i].Second & kCompareDayElimBit, 0) << i;
  // Daily series never get day flags.
  c.VarAccC = vaDay;
  c.DateMes[0].Second = 0x04;
  for (auto& d : c.DateMes) d.Second = 0x04;
  SetFlagsDay_InDateMes(c);
  EXPECT_EQ(c.DateMes[0].Second, 0x04);
}

// The flags' listing starts at the first value of the day asked for and shows each value's own flag byte.
TEST(CompareMes, FlagsListingOfADay) {
  TCompareMes c;
  EXPECT_EQ(c.DisplayFlags(1, 3), "");  // nothing stored, nothing listed
  c.Comment = "Array energy";
  c.VarAccC = vaHour;
  for (int h = 0; h < 48; ++h) {
    TDate t{23, 5, static_cast<uint8_t>(1 + h / 24), static_cast<uint8_t>(h % 24), 0, 0};
    t.Second = h == 25 ? 0x84 : 0;
    c.AddValue(t, 1, 1);
  }
  EXPECT_EQ(c.DisplayFlags(2, 1),
            "Array energy\r\nCompareMes Hour, aNoDay=2\r\n25: 02/05/23 00:00 Flags=00\r\n"
            "26: 02/05/23 01:00 Flags=84\r\n27: 02/05/23 02:00 Flags=00\r\n");
  // A day past the values lists none of them.
  EXPECT_EQ(c.DisplayFlags(3, 1), "Array energy\r\nCompareMes Hour, aNoDay=3\r\n");
}

}  // namespace
}  // namespace tarvik
