#include "base/objects/contact.h"

#include <gtest/gtest.h>

#include "util/files/dos_str.h"

namespace tarvik {
namespace {

TEST(Contact, RoundTripKeepsMultiLineRemark) {
  TSeller s;
  s.Comment = "Sun & Co";
  s.Person = "A. Martin";
  s.City = "Geneva";
  s.Country = "Switzerland";
  s.Remark = "First line\r\nSecond; with 100% care\nThird";
  s.Logo = "sun.png";
  s.Calcul = (1u << 4) | (1u << 8);
  auto w = TDOSStr::FromString({}, dosCreate);
  s.Write(*w);
  const std::string text = w->TakeText();
  EXPECT_EQ(text.rfind("PVObject_=pvAddress\r\n", 0), 0u);
  EXPECT_NE(text.find("  Comment=Sun & Co\r\n"), std::string::npos);

  TSeller back;
  auto r = TDOSStr::FromString(text);
  ASSERT_FALSE(back.Read(*r).HasFatalError());
  EXPECT_EQ(back.IsEqual(s), 0u);
  EXPECT_EQ(back.Remark, s.Remark);
  EXPECT_EQ(back.Calcul, s.Calcul);

  TClient client;
  auto r2 = TDOSStr::FromString(text);
  EXPECT_EQ(client.Read(*r2).ErrCode, efIOE_UnexpectedPVObject);
}

TEST(Contact, DifferenceBitsAndSelection) {
  TClient empty, c;
  EXPECT_EQ(c.IsEqual(empty), 0u);
  c.Comment = "Town hall";
  c.Zipcode = "1200";
  c.Logo = "x.png";
  EXPECT_EQ(c.IsEqual(empty), (1u << 0) | (1u << 5) | (1u << 13));
  c.Calcul = 0xFFFF;  // not compared
  EXPECT_EQ(c.IsEqual(empty), (1u << 0) | (1u << 5) | (1u << 13));

  TSeller s;
  EXPECT_TRUE(s.MatchesSelection(1u << 9));  // no category: always shown
  s.Calcul = (1u << 5) | (1u << 8);           // retailer of PV modules
  EXPECT_TRUE(s.MatchesSelection((1u << 5) | (1u << 8)));
  EXPECT_FALSE(s.MatchesSelection((1u << 5) | (1u << 9)));
  EXPECT_FALSE(s.MatchesSelection((1u << 4) | (1u << 8)));
}

}  // namespace
}  // namespace tarvik
