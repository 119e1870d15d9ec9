// The project's report settings: reset from the user's defaults, compared, and stored in the project file only
// when they differ from the defaults, reading back as stored.
#include <gtest/gtest.h>

#include "base/environment/init_var.h"
#include "project/project/print_settings.h"
#include "project/project/project.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

std::string PrintSettingsText(TProjet& p) {
  auto out = TDOSStr::FromString("", dosCreate);
  p.Write(*out);
  return out->Text();
}

TEST(PrintSettings, ResetFromTheUserDefaults) {
  TPrintPrefs prefs;
  prefs.FirstCommentDisplay = 1;
  prefs.FirstComment = "Own header";
  prefs.PrintedSections = "3;x;7;";
  prefs.EnergyUnit = 99;  // not an energy unit of the loss diagram
  TPrintDefaults d{&prefs, "Acme Solar", "J. Doe"};
  TPrintSettings s;
  s.RazOptions(true, d);
  EXPECT_EQ(s.FirstCommentText, "J. Doe");  // the user's contact person, not the default's text
  EXPECT_EQ(s.PrintedSections, (std::vector<int32_t>{3, 7}));
  EXPECT_EQ(s.EnergyUnit, uikWh);
  EXPECT_EQ(s.ClientDesignation, T("Client", toCapital));
  EXPECT_EQ(s.UserDesignation, T("Author", toCapital));
  TPrintSettings defaults;
  defaults.SetUserDefaults(d);
  EXPECT_TRUE(s.IsEqual(&defaults));
  EXPECT_FALSE(s.IsEqual(nullptr));

  struct Case {
    const char* what;
    void (*change)(TPrintSettings&);
    bool equal;
  };
  const Case cases[] = {
      {"header text while the header shows the contact", [](TPrintSettings& x) { x.FirstCommentText = "x"; }, true},
      {"header text shown", [](TPrintSettings& x) { x.FirstCommentDisplay = 2, x.FirstCommentText = "x"; }, false},
      {"sections in another order", [](TPrintSettings& x) { x.PrintedSections = {7, 3}; }, false},
      {"cover text", [](TPrintSettings& x) { x.CoverPageCustomTexts = {"Line"}; }, false},
      {"client's e-mail", [](TPrintSettings& x) { x.PrintClientEmail = true; }, false},
  };
  for (const Case& c : cases) {
    TPrintSettings x;
    x.CopyInst(s);
    c.change(x);
    EXPECT_EQ(x.IsEqual(&s), c.equal) << c.what;
  }
}

TEST(PrintSettings, StoredWithTheProjectOnlyWhenChanged) {
  TProjet p;
  EXPECT_EQ(PrintSettingsText(p).find("PrintSettings="), std::string::npos);
  // Settings a reader starting from the defaults could mistake for "not written": zero, empty, first values.
  p.PrintSettings.PrintColors = false;
  p.PrintSettings.PCNDec = 0;
  p.PrintSettings.FirstCommentDisplay = 2;
  p.PrintSettings.FirstCommentText.clear();
  p.PrintSettings.EnergyUnit = uiMWh;
  p.PrintSettings.CoverPageCustomTexts = {"First line", "Second line"};
  p.PrintSettings.PrintedSections = {12, 4};
  p.PrintSettings.PrintClient = p.PrintSettings.PrintClientCityZip = true;
  const std::string text = PrintSettingsText(p);
  const size_t at = text.find("PrintSettings=TPrintSettings");
  ASSERT_NE(at, std::string::npos);
  EXPECT_LT(at, text.find("ProjectDate="));
  EXPECT_NE(text.find("EndTags", at), std::string::npos);

  TProjet q;
  auto in = TDOSStr::FromString(text);
  q.Read(*in);
  EXPECT_TRUE(q.PrintSettings.IsEqual(&p.PrintSettings));
  EXPECT_EQ(q.PrintSettings.CoverPageCustomTexts.size(), 2u);
  EXPECT_EQ(q.IsEqualProject(p, 0xFFFFFFFFu) & (1u << 21), 0u);
  // The project comparison sees a change of the settings; a copy takes them.
  q.PrintSettings.PrintVariantNotes = true;
  EXPECT_NE(q.IsEqualProject(p, 0xFFFFFFFFu) & (1u << 21), 0u);
  TProjet r;
  r.CopyInst(q);
  EXPECT_TRUE(r.PrintSettings.PrintVariantNotes);
}

}  // namespace
}  // namespace tarvik
