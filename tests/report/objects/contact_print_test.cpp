// A contact's lines in a report block as the options choose them, plain or labelled.
#include "report/objects/contact_print.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/objects/contact.h"
#include "common/shipped_texts.h"
#include "report/document/print.h"

namespace tarvik {
namespace {

bool PageHolds(const TPageCanvas& page, std::string_view part) {
  for (const std::string& t : page.Texts())
    if (t.find(part) != std::string::npos) return true;
  return false;
}

TEST(ContactPrint, LinesAsTheOptionsAskPlainOrLabelled) {
  test::TShippedTexts texts;
  TClient c;
  c.Comment = "Sun & Co";
  c.Person = "A. Soleil";
  c.City = "Geneva";
  c.Zipcode = "1200";
  c.Telephone = "+41 22 000";
  c.FAX = "+41 22 001";
  using enum TPrintOption;
  const struct {
    TPrintOptions Options;
    std::vector<std::string> Shown, NotShown;
  } cases[] = {
      // Plain: only the chosen lines, the phone and the fax one under the other.
      {{proAddrCompanyName, proAddrCity, proAddrPhone},
       {"Sun & Co", "1200 Geneva", "+41 22 000", "+41 22 001"},
       {"A. Soleil", "phone"}},
      // Labelled with the options' captions; a line without text keeps its label.
      {{proContact, proAddrCompanyName, proAddrPhone, proAddrEmail},
       {"Company", "Sun & Co", "phone/fax", "+41 22 000 / +41 22 001", "e-mail address"},
       {"1200 Geneva"}},
      // ... unless only the filled lines are asked for.
      {{proContact, proAddrPrintFilledOnly, proAddrPhone, proAddrEmail}, {"phone/fax"}, {"e-mail address"}},
  };
  for (const auto& k : cases) {
    TPrint p;
    TContactPrint contact(c);
    p.SetPrintObject(&contact, k.Options);
    for (TPrintOption o : k.Options.Codes()) p.Options().SetEnabledObjOpt(&contact, o, true);
    p.Generate();
    ASSERT_GE(p.PageCount(), 1);
    const TPageCanvas& page = p.Page(1);
    for (const std::string& t : k.Shown) EXPECT_TRUE(PageHolds(page, t)) << t;
    for (const std::string& t : k.NotShown) EXPECT_FALSE(PageHolds(page, t)) << t;
  }
}

}  // namespace
}  // namespace tarvik
