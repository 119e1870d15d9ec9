// The cover page on display-list pages with fixed text metrics: titles, wrapped variant line, contacts as the
// settings ask, the custom text; and the document's language, in force only while it is generated.
#include <gtest/gtest.h>

#include "../../shading/shading_log_capture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <functional>
#include <string>

#include "base/objects/contact.h"
#include "common/shipped_texts.h"
#include "common/temp_folder.h"
#include "report/document/print.h"
#include "report/variant/cover_page.h"
#include "util/core/runtime_env.h"

namespace tarvik {
namespace {

bool HasText(const TPageCanvas& page, std::string_view t) { return page.FindText(t) != nullptr; }

TEST(CoverPage, ContactsAsTheSettingsAsk) {
  TClient client;
  client.Comment = "Client Company";
  TClient user;
  user.Comment = "Author Company";
  user.Person = "A. Author";
  struct TCase {
    bool PrintClient;
    const TClient* Client;
    bool ClientShown;
  } cases[] = {{true, &client, true}, {false, &client, false}, {true, nullptr, false}};
  for (const TCase& c : cases) {
    TPrint p;
    p.Settings.PrintClient = c.PrintClient;
    p.Settings.PrintClientCompany = true;
    p.Settings.PrintUserCompany = true;
    p.Settings.PrintUserName = true;
    p.Settings.UserSignatureBox = true;
    p.Settings.ClientDesignation = "Client";
    p.Settings.UserDesignation = "Author";
    TCoverPage cover;
    cover.Client = c.Client;
    cover.User = &user;
    cover.SystemTypeStr = "Grid-connected system";
    p.SetPrintObject(&cover, {});
    p.Generate();
    ASSERT_EQ(p.PageCount(), 1);
    const TPageCanvas& page = p.Page(1);
    EXPECT_EQ(HasText(page, "Client Company"), c.ClientShown);
    EXPECT_EQ(HasText(page, "Client"), c.ClientShown);
    EXPECT_TRUE(HasText(page, "Author Company"));
    EXPECT_TRUE(HasText(page, "A. Author"));
    EXPECT_TRUE(HasText(page, "___________________"));
    EXPECT_TRUE(HasText(page, "Grid-connected system"));
    EXPECT_EQ(p.CoverPageIndex(), 0);
    // The cover page shows no number unless the settings ask for one.
    for (const std::string& t : page.Texts()) EXPECT_EQ(t.find("1/1"), std::string::npos) << t;
  }
}

// The author's column only with something to show under its title.
TEST(CoverPage, AuthorColumnOnlyWithLinesToShow) {
  TClient user;
  user.Person = "A. Author";
  const TClient empty;
  struct TCase {
    const TClient* User;
    bool Signature;
    bool AuthorShown;
  } cases[] = {{nullptr, false, false}, {&empty, false, false}, {&user, false, true}, {nullptr, true, true}};
  for (const TCase& c : cases) {
    TPrint p;
    p.Settings.PrintUserName = true;
    p.Settings.UserSignatureBox = c.Signature;
    TCoverPage cover;
    cover.User = c.User;
    p.SetPrintObject(&cover, {});
    p.Generate();
    const TPageCanvas& page = p.Page(1);
    EXPECT_EQ(HasText(page, p.Tr("Author", true)), c.AuthorShown) << c.Signature;
  }
}

TEST(CoverPage, LongVariantLineWrapsAndCustomTextReplacesThePicture) {
  TPrint p;
  p.Settings.CoverPImgReplaceByTxt = true;
  p.Settings.CoverPageImageName = "picture.png";
  p.Settings.CoverPageCustomTexts = {"First custom line", "Second custom line"};
  TCoverPage cover;
  // 12 pt at 600 px/in: 100 px high, 50 px (2.1 mm) a character; 120 characters are 254 mm, wider than 188.
  std::string name;
  for (int i = 0; i < 20; ++i) name += "word" + std::to_string(i % 10) + " ";
  name.pop_back();
  cover.SystemVCNameStr = name;
  p.SetPrintObject(&cover, {});
  p.Generate();
  const TPageCanvas& page = p.Page(1);
  std::vector<const TPageItem*> variantLines;
  for (const TPageItem& it : page.Items)
    if (it.Kind == TRecordedKind::rkText && it.Text.starts_with("word")) variantLines.push_back(&it);
  ASSERT_EQ(variantLines.size(), 2u);
  EXPECT_NEAR(p.Ymm(variantLines[1]->Points[0].Y) - p.Ymm(variantLines[0]->Points[0].Y), 1.5 * p.Interligne, 0.05);
  EXPECT_TRUE(HasText(page, "First custom line"));
  EXPECT_TRUE(HasText(page, "Second custom line"));
}

// A variant's comment of thousands of characters takes a few lines of the cover, the last cut with an ellipsis,
// and the system kind is written below the last of them, not over it; a project comment as long stays one line.
TEST(CoverPage, AVariantLineOfThousandsOfCharactersTakesAFewLines) {
  TPrint p;
  TCoverPage cover;
  cover.SystemVCNameStr = std::string(5000, 'x');
  cover.SystemPJNameStr = std::string(5000, 'y');
  cover.SystemKindStr = "No 3D scene defined";
  p.SetPrintObject(&cover, {});
  p.Generate();
  const TPageCanvas& page = p.Page(1);
  std::vector<const TPageItem*> variantLines, projectLines;
  const TPageItem* kind = nullptr;
  for (const TPageItem& it : page.Items) {
    if (it.Kind != TRecordedKind::rkText) continue;
    if (it.Text.starts_with("xxx")) variantLines.push_back(&it);
    if (it.Text.starts_with("yyy")) projectLines.push_back(&it);
    if (it.Text == "No 3D scene defined") kind = &it;
  }
  ASSERT_EQ(variantLines.size(), kUserTextMaxLines);
  EXPECT_TRUE(variantLines.back()->Text.ends_with("\xE2\x80\xA6"));
  ASSERT_EQ(projectLines.size(), 1u);
  EXPECT_TRUE(projectLines.back()->Text.ends_with("\xE2\x80\xA6"));
  ASSERT_NE(kind, nullptr);
  // Below the last line by more than the line's own height.
  EXPECT_GE(p.Ymm(kind->Points[0].Y) - p.Ymm(variantLines.back()->Points[0].Y), 1.5 * p.Interligne - 0.05);
}

// The titles end on the location line: the custom text's band starts 1.5 lines under it and the text 2 lines
// further down, 3.5 lines in all (within the two fonts' different heights; a line more is 4.5).
TEST(CoverPage, TheBandUnderTheTitlesStartsUnderTheLocationLine) {
  const auto firstLineY = [](TPrint& p, std::string_view aText) {
    for (const TPageItem& it : p.Page(1).Items)
      if (it.Kind == TRecordedKind::rkText && it.Text == aText) return p.Ymm(it.Points[0].Y);
    ADD_FAILURE() << aText;
    return 0.0;
  };
  TPrint p;
  p.Settings.CoverPImgReplaceByTxt = true;
  p.Settings.CoverPageCustomTexts = {"First custom line"};
  TCoverPage cover;
  cover.SystemLocationStr = "Geneva - Switzerland";
  p.SetPrintObject(&cover, {});
  p.Generate();
  const double below = firstLineY(p, "First custom line") - firstLineY(p, "Geneva - Switzerland");
  EXPECT_NEAR(below, 3.5 * p.Interligne, 0.1 * p.Interligne);
}

TEST(CoverPage, PictureAndLogosAsTheSettingsAsk) {
  const std::string picture =
      (std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "../fuzz/corpus/picture_file/rgb.png").string();
  TClient client;
  client.Comment = "Client Company";
  client.Logo = picture;
  TClient user;
  user.Comment = "Author Company";
  user.Logo = (std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "no_such_logo.png").string();
  struct TCase {
    bool ReplaceByText, ClientLogo;
    int Images;
  } cases[] = {{false, true, 2}, {false, false, 1}, {true, true, 1}};
  for (const TCase& c : cases) {
    TPrint p;
    p.Settings.CoverPImgReplaceByTxt = c.ReplaceByText;
    p.Settings.CoverPageImageName = picture;
    p.Settings.PrintClient = true;
    p.Settings.PrintClientCompany = true;
    p.Settings.ClientShowLogo = c.ClientLogo;
    p.Settings.UserShowLogo = true;  // a logo file that does not exist: nothing, and nothing to tell
    TCoverPage cover;
    cover.Client = &client;
    cover.User = &user;
    p.SetPrintObject(&cover, {});
    p.Generate();
    int images = 0;
    for (const TPageItem& it : p.Page(1).Items) images += it.Kind == TRecordedKind::rkImage;
    EXPECT_EQ(images, c.Images) << c.ReplaceByText << c.ClientLogo;
    EXPECT_TRUE(p.Warnings.empty());
    EXPECT_EQ(user.Logo.empty(), false);  // the contact keeps its logo's name
  }
}

// The program's logo at the top left, 75 mm wide, as installed in the program's "Images" folder; a missing or broken
// one is told and leaves the band of an empty logo; with no program folder known there is no logo to look for.
TEST(CoverPage, TheProgramsLogoAndAMissingOrBrokenOneTold) {
  const test::TShippedTexts texts;
  const TRuntimeEnv saved = RuntimeEnv();
  const test::TTempFolder folder;
  const std::filesystem::path& scratch = folder.Path();
  std::filesystem::create_directories(scratch / "broken" / "Images");
  std::filesystem::create_directories(scratch / "missing");
  {
    std::ofstream(scratch / "broken" / "Images" / TCoverPage::kCoverLogoFileName) << "not a picture";
  }
  struct TCase {
    const char* Name;
    std::string DataRO;
    bool Drawn;
    bool Told;
    const char* Logged;  // a method named in the log beside the TGraphic line, or none
  } cases[] = {
      {"no program folder", "", false, false, nullptr},
      {"installed", std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/", true, false, nullptr},
      {"missing", (scratch / "missing").string(), false, true, "PrintPage"},
      {"broken", (scratch / "broken").string(), false, true, "ShowImage"},
  };
  double bandNoLogo = 0;
  for (const TCase& c : cases) {
    RuntimeEnv().DataROPath = c.DataRO;
    TPrint p;
    TCoverPage cover;
    cover.SystemTypeStr = "Grid-connected system";
    p.SetPrintObject(&cover, {});
    {
      shading_test::TLogCapture log("cover_logo");
      p.Generate();
      const std::string text = log.Text();
      EXPECT_EQ(text.find(": can not load file as TGraphic") != std::string::npos, c.Logged != nullptr) << c.Name << text;
      if (c.Logged != nullptr) {
        EXPECT_NE(text.find(c.Logged), std::string::npos) << c.Name << text;
      }
    }
    const TPageItem* logo = nullptr;
    for (const TPageItem& it : p.Page(1).Items)
      if (it.Kind == TRecordedKind::rkImage) logo = &it;
    EXPECT_EQ(logo != nullptr, c.Drawn) << c.Name;
    if (logo != nullptr) {
      ASSERT_EQ(logo->Points.size(), 2u);
      EXPECT_NEAR(p.Xmm(logo->Points[0].X), p.MargeG, 0.2) << c.Name;
      EXPECT_NEAR(p.Xmm(logo->Points[1].X) - p.Xmm(logo->Points[0].X), 75, 0.2) << c.Name;
      EXPECT_NEAR(p.Ymm(logo->Points[1].Y) - p.Ymm(logo->Points[0].Y), 75.0 / 4, 0.2) << c.Name;  // a 4:1 picture
    }
    ASSERT_EQ(p.Warnings.size(), c.Told ? 1u : 0u) << c.Name;
    if (c.Told) {
      EXPECT_NE(p.Warnings[0].find("missing or damaged"), std::string::npos) << p.Warnings[0];
      EXPECT_NE(p.Warnings[0].find("Logo_Tarvik"), std::string::npos) << p.Warnings[0];
    }
    // The titles start under the logo's band: an empty logo's is 40 mm, the installed one's as high as it is.
    const TPageItem* title = p.Page(1).FindText("Grid-connected system");
    ASSERT_NE(title, nullptr) << c.Name;
    const double at = p.Ymm(title->Points[0].Y);
    if (!c.Drawn && bandNoLogo == 0) bandNoLogo = at;
    if (c.Drawn) EXPECT_NEAR(at, bandNoLogo - (40 - 75.0 / 4), 0.5) << c.Name;
    else EXPECT_NEAR(at, bandNoLogo, 1e-6) << c.Name;
  }
  RuntimeEnv() = saved;
}

// The program's logos failing in a way of no file and no image (efGEN_Err) end the document with that error: the
// cover's logo stops the objects after it, the page header's logo a document of its own; a broken file, or a
// stream that fails, is told and printing goes on.
TEST(CoverPage, TheProgramsLogoFailingOfNoKnownKindEndsTheDocument) {
  const test::TShippedTexts texts;
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().DataROPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";
  using TReader = std::function<bool(const std::string&, TPlotImage&, std::string&, tImageFileFailure*)>;
  struct TCase {
    const char* Name;
    TReader Reader;
    int32_t Code;
  } cases[] = {
      {"unforeseen", [](const std::string&, TPlotImage&, std::string&, tImageFileFailure*) -> bool {
         throw std::logic_error("unforeseen");
       }, efGEN_Err},
      {"stream", [](const std::string&, TPlotImage&, std::string&, tImageFileFailure*) -> bool {
         throw std::ios_base::failure("stream");
       }, 0},
      {"broken", [](const std::string&, TPlotImage&, std::string& bWhy, tImageFileFailure* bKind) {
         bWhy = "not a picture";
         *bKind = ifDecoding;
         return false;
       }, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPrint p;
    p.PictureReader = c.Reader;
    TCoverPage cover, second;
    cover.SystemTypeStr = "First cover";
    second.SystemTypeStr = "Second cover";
    p.AddPrintObject(&cover, {});
    p.AddPrintObject(&second, {});
    EXPECT_EQ(p.Generate().ErrCode, c.Code);
    EXPECT_FALSE(p.Warnings.empty());
    int covers = 0;
    for (int i = 1; i <= p.PageCount(); ++i)
      for (const char* t : {"First cover", "Second cover"}) covers += p.Page(i).FindText(t) != nullptr;
    EXPECT_EQ(covers, c.Code == 0 ? 2 : 1);
    // A document without objects: its first page's header logo.
    TPrint alone;
    alone.PictureReader = c.Reader;
    EXPECT_EQ(alone.Generate().ErrCode, c.Code);
  }
  RuntimeEnv() = saved;
}

// Under the client's column its logo and, beside it, its signature box; without a logo the box stands first, at
// the column's left.
TEST(CoverPage, TheContactsLogoAndSignatureBoxSideBySide) {
  const std::string picture =
      (std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "../fuzz/corpus/picture_file/rgb.png").string();
  TClient client;
  client.Comment = "Client Company";
  client.Logo = picture;
  for (const bool logo : {true, false}) {
    TPrint p;
    p.Settings.PrintClient = true;
    p.Settings.PrintClientCompany = true;
    p.Settings.ClientShowLogo = logo;
    p.Settings.ClientSignatureBox = true;
    p.Settings.ClientDesignation = "Client";
    TCoverPage cover;
    cover.Client = &client;
    p.SetPrintObject(&cover, {});
    p.Generate();
    const TPageCanvas& page = p.Page(1);
    const TPageItem* image = nullptr;
    for (const TPageItem& it : page.Items)
      if (it.Kind == TRecordedKind::rkImage) image = &it;
    const TPageItem* line = page.FindText("___________________");
    const TPageItem* column = page.FindText("Client Company");
    ASSERT_EQ(p.PageCount(), 1) << logo;
    ASSERT_NE(line, nullptr) << logo;
    ASSERT_NE(column, nullptr) << logo;
    ASSERT_EQ(image != nullptr, logo);
    if (logo) {
      EXPECT_GT(line->Points[0].X, image->Points[1].X);  // beside the logo
      EXPECT_NEAR(p.Xmm(image->Points[0].X), p.Xmm(column->Points[0].X), 1.5);  // at the column's left edge
      EXPECT_LT(p.Ymm(line->Points[0].Y), p.Ymm(image->Points[1].Y) + 5);
      EXPECT_GT(p.Ymm(line->Points[0].Y), p.Ymm(image->Points[0].Y));
    } else {
      EXPECT_NEAR(p.Xmm(line->Points[0].X), p.Xmm(column->Points[0].X), 1);
    }
    EXPECT_GT(line->Points[0].Y, column->Points[0].Y);  // under the column's lines
  }
}

class TLanguageProbe final : public IPrintable {
 public:
  TPrintOptions GetPrintOptions() const override { return {TPrintOption::proVCSummary}; }
  std::string GetPrintTitle() const override { return {}; }
  void Print(TPrint& p, const TPrintOptions&, TPrintBlock*) override {
    Seen = CurrentLanguage();
    p.AddPage("S", {}, true);
  }
  tLanguage Seen = lgNone;
};

TEST(CoverPage, TheDocumentsLanguageHoldsOnlyWhileItIsGenerated) {
  const tLanguage before = CurrentLanguage();
  const tLanguage other = before == lgFrench ? lgGerman : lgFrench;
  TLanguageProbe probe;
  TPrint p;
  p.Settings.Lang = other;
  p.SetPrintObject(&probe);
  p.Generate();
  EXPECT_EQ(probe.Seen, other);
  EXPECT_EQ(CurrentLanguage(), before);
}

}  // namespace
}  // namespace tarvik
