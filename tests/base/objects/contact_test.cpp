#include "base/objects/contact.h"

#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "base/objects/user_contact.h"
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

// A client of an older untagged project file reads its lines and leaves the project's next line unread.
TEST(Contact, OlderUntaggedClientKeepsTheOwnersLinesInPlace) {
  const std::string body =
      "pvClient;Sun & Co\r\nVersion=2.90;Flags=00000000;0;0\r\n"
      "l1\r\nl2\r\nl3\r\nSwitzer;land\r\nm1\r\nm2\r\nm3\r\nm4\r\nGood client\r\n01/02/05;\r\n";
  TClient c;
  auto r = TDOSStr::FromString(body);
  EXPECT_FALSE(c.Read(*r).HasFatalError());
  EXPECT_EQ(c.Comment, "Sun & Co");
  EXPECT_EQ(c.Country, "Switzerland");
  EXPECT_EQ(c.Remark, "Good client");
  EXPECT_EQ(r->ReadLn(), "01/02/05;");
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

namespace tarvik {
namespace {

// The user's own identity lives in the settings, which hold one line per value: every field, a remark of several
// lines with a backslash in it, and the logo come back from the settings text as they were given.
TEST(UserContact, EveryFieldSurvivesTheSettingsFile) {
  TClient me;
  me.Comment = "Sunwise Engineering";
  me.Person = "Ada Martin";
  me.Address = "12 rue du Lac";
  me.Address2 = "Bat. B";
  me.City = "Lausanne";
  me.Zipcode = "1007";
  me.Country = "Switzerland";
  me.Telephone = "+41 21 000 00 00";
  me.FAX = "+41 21 000 00 01";
  me.E_mail = "ada@example.org";
  me.URL_Addr = "https://example.org";
  me.FiscalId = "CHE-123";
  me.Remark = "first line\nC:\\new\\folder\n\\n stays literal";
  me.Logo = "/data/UserImages/logo.png";
  TInitVar written;
  SetUserContact(written, me);
  TInitVar read;
  read.ReadIniText(written.IniText());
  TClient back;
  GetUserContact(&read, back);
  EXPECT_EQ(back.IsEqual(me), 0u) << std::hex << back.IsEqual(me);
  EXPECT_EQ(back.Remark, "first line\nC:\\new\\folder\n\\n stays literal");
  EXPECT_EQ(back.ObjPVType, pvClient);
  GetUserContact(nullptr, back);
  EXPECT_EQ(back.IsEqual(TClient()), 0u);
}

}  // namespace
}  // namespace tarvik
