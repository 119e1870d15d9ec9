// The report's page geometry, text primitives, pages and layout blocks on display-list pages with fixed text
// metrics (every character half the font's pixel height wide), so that positions can be worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/objects/contact.h"
#include "common/shipped_texts.h"
#include "report/document/block_content.h"
#include "report/document/print.h"
#include "report/document/print_block.h"
#include "report/document/print_options.h"
#include "report/document/table_print.h"
#include "plot/engine/plot_axis.h"
#include "plot/engine/plot_base.h"
#include "plot/results/result_tables.h"
#include "plot/simulation/loss_diagram_plot.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "tarvik/build_info.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "util/tables/report_table.h"

namespace tarvik {
namespace {

// A printable object that adds one titled page per section name.
class TSectionsObject final : public IPrintable {
 public:
  explicit TSectionsObject(std::vector<std::string> aSections) : fSections(std::move(aSections)) {}
  TPrintOptions GetPrintOptions() const override { return {TPrintOption::proVCSummary}; }
  std::string GetPrintTitle() const override { return "sections"; }
  void Print(TPrint& p, const TPrintOptions&, TPrintBlock*) override {
    for (const std::string& s : fSections) p.AddPage(s, {}, true);
  }

 private:
  std::vector<std::string> fSections;
};

TEST(PrintGeometry, A4PageInDevicePixelsAndClampedConversions) {
  TPrint p;
  p.InitDimPrn(210, 297);
  EXPECT_EQ(p.DXPixPage, 4961);  // 210 mm at 600 px/in: 4960.6 rounded
  EXPECT_EQ(p.DYPixPage, 7016);
  EXPECT_EQ(p.XPix(210), 4961);
  EXPECT_EQ(p.XPix(-3), 0);
  EXPECT_EQ(p.XPix(500), 4961);
  EXPECT_EQ(p.YPix(297), 7016);
  EXPECT_NEAR(p.Xmm(4961), 210.0, 1e-9);
  EXPECT_EQ(p.XPix(25.4), 600);
}

// The pixel helpers: the right and bottom margins as widths, a form of 640 screen pixels over the printable
// width (190 mm of A4: 0.296875 mm a form pixel at scale 1), and a generation sets the form to the page's width.
TEST(PrintGeometry, PixelHelpersAndTheFormCoordinates) {
  TPrint p;
  p.InitDimPrn(210, 297);
  p.MargeG = p.MargeD = p.MargeH = p.MargeB = 10;
  p.YPos = 25.4;
  EXPECT_EQ(p.MarginLeftPx(), p.XPix(10));
  EXPECT_EQ(p.MarginRightPx(), p.XPix(10));  // 10 mm wide, not the position 200 mm
  EXPECT_EQ(p.MarginBottomPx(), p.YPix(10));
  EXPECT_EQ(p.YPosPx(), 600);
  EXPECT_EQ(p.InterlinePx(), p.YPix(4.23));
  EXPECT_NEAR(p.PixmmForm(), 190.0 / 640, 1e-12);
  EXPECT_EQ(p.XPixForm(10 + 190.0 / 2), 320);
  EXPECT_EQ(p.YPixForm(10), 0);
  EXPECT_NEAR(p.XmmPage(640), 200, 1e-9);
  EXPECT_NEAR(p.YmmPage(64), 10 + 19, 1e-9);
  EXPECT_NEAR(TPrint::DimMm(96), 25.4, 1e-9);
  EXPECT_EQ(TPrint::FontSize(8), 8);
  p.SetFormWidth(12);
  EXPECT_EQ(p.FormWidth(), 12);
  ASSERT_TRUE(p.Generate().HasNoFatalError());
  EXPECT_EQ(p.FormWidth(), p.DXPixPage);
}

TEST(PrintGeometry, TabPresetsShiftedByTheLeftMargin) {
  TPrint p;
  p.MargeG = 10;
  p.SetTabs(3);
  const std::array<double, 10> three{12, 130, 142, 143, 168, 169, 0, 0, 0, 0};
  EXPECT_EQ(p.TabC, three);
  p.SetTabs(6);  // outside the presets: nothing changes
  EXPECT_EQ(p.TabC, three);
  p.SetTabs(1);
  EXPECT_DOUBLE_EQ(p.TabC[8], 200);
  EXPECT_DOUBLE_EQ(p.TabC[9], 0);
}

TEST(PrintGeometry, ScaleFitsThePrintableWidthNeverAboveTheMaximum) {
  TPrint p;  // printable width 190 mm
  // 640 screen pixels of 0.2646 mm are 169.3 mm: the whole width needs 190 / 169.34 = 1.122.
  EXPECT_NEAR(p.SetScale(640, 480, -1, 0, 0, 5), 190 / (640 * 0.2646), 1e-9);
  EXPECT_DOUBLE_EQ(p.SetScale(640, 480, -1, 0, 0, 1), 1);
}

TEST(PrintText, AtMarksMakeBoldAndLargerAndAdvanceByAlignment) {
  TPrint p;
  p.Generate();
  p.SetFontType(tFontType::ftBodyText);  // 8 pt at 600 px/in: 67 px high, 33 px a character
  const TPageCanvas& page = p.Page(1);
  const size_t before = page.Items.size();
  p.TextOutPr(0, "@");
  EXPECT_EQ(page.Items.size(), before);  // "@" alone writes nothing

  struct TCase {
    int PosH;
    std::string Text;
    std::string Written;
    bool Bold;
    int Size;
    double Advance;  // in character widths of the written font
  } cases[] = {
      {0, "abcd", "abcd", false, 8, 4},
      {1, "abcd", "abcd", false, 8, 2},
      {2, "abcd", "abcd", false, 8, 0},
      {0, "@abcd", "abcd", true, 8, 4},
      {0, "@@abcd", "abcd", true, 10, 4},  // 8 x 1.2 = 9.6, rounded
  };
  for (const TCase& c : cases) {
    p.XPos = 50;
    p.YPos = 100;
    p.TextOutPr(c.PosH, c.Text);
    const TPageItem& t = page.Items.back();
    EXPECT_EQ(t.Text, c.Written) << c.Text;
    EXPECT_EQ(t.Font.Bold, c.Bold) << c.Text;
    EXPECT_EQ(t.Font.Size, c.Size) << c.Text;
    const int widthPx = 4 * (FontPixelHeight(c.Size, 600) / 2);  // four characters, each half the height
    EXPECT_NEAR(p.XPos - 50, c.Advance / 4 * widthPx * p.DimPixPr(), 1e-9) << c.Text;
    EXPECT_EQ(p.Canvas->Font.Size, 8) << "font restored after " << c.Text;
    EXPECT_FALSE(p.Canvas->Font.Bold) << "font restored after " << c.Text;
  }
}

// A text of the user's in lines of n characters: cut at a space, inside a word longer than the line, never
// inside a character; at most the lines asked for, the cut then marked by an ellipsis.
TEST(PrintText, UserTextsWrapIntoAFewLinesBrokenInsideLongWords) {
  const struct {
    std::string Text;
    size_t N, MaxLines;
    std::vector<std::string> Lines;
  } cases[] = {
      {"a bb ccc", 4, SIZE_MAX, {"a bb", "ccc"}},
      {"xxxxxxxxxx", 4, SIZE_MAX, {"xxxx", "xxxx", "xx"}},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 4, SIZE_MAX, {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}},
      {"ab cd ef gh", 5, 2, {"ab cd", "ef gh"}},
      {"ab cd ef gh ij", 5, 2, {"ab cd", "ef g\xE2\x80\xA6"}},
      {std::string(5000, 'x'), 4, 3, {"xxxx", "xxxx", "xxx\xE2\x80\xA6"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapAtSpaces(c.Text, c.N, c.MaxLines), c.Lines) << c.Text.substr(0, 20);
}

// A title's quoted part stays whole on its line while a blank outside it can take the cut; a quoted part longer
// than a line is cut as any text.
TEST(PrintText, TitlesWrapOutsideTheirQuotedParts) {
  const struct {
    std::string Text;
    size_t N;
    std::vector<std::string> Lines;
  } cases[] = {
      {"Variant \"my new one\"", 16, {"Variant", "\"my new one\""}},
      {"Variant \"ab\" cd ef", 16, {"Variant \"ab\" cd", "ef"}},
      {"\"aaaa bbbb cccc\"", 8, {"\"aaaa", "bbbb", "cccc\""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrapAtSpaces(c.Text, c.N, SIZE_MAX, true), c.Lines) << c.Text;
  }
  EXPECT_EQ(WrapAtSpaces("Variant \"my new one\"", 16), (std::vector<std::string>{"Variant \"my new", "one\""}));
}

// Every page's header holds the project's and the variant's names: a comment of thousands of characters takes a
// few lines of it, as one of a few hundred does, and the pages keep their room.
TEST(PrintPages, AVariantNameOfThousandsOfCharactersTakesAFewHeaderLines) {
  const auto printAreaTop = [](const std::string& aVariantName, int& bHeaderLines) {
    TPrint p;
    p.ProjectName = "Demo";
    p.VariantName = aVariantName;
    TSectionsObject o({"Summary"});
    p.SetPrintObject(&o);
    EXPECT_TRUE(p.Generate().IsEmpty());
    const std::vector<std::string> texts = p.Page(1).Texts();
    bHeaderLines = static_cast<int>(
        std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.find("xxx") != std::string::npos; }));
    return p.YPosBegPrintArea;
  };
  int shortLines = 0, longLines = 0, longestLines = 0;
  const double shortTop = printAreaTop(std::string(400, 'x'), shortLines);
  const double longTop = printAreaTop(std::string(5000, 'x'), longLines);
  const double longestTop = printAreaTop(std::string(50000, 'x'), longestLines);
  EXPECT_GE(shortLines, 2);
  EXPECT_LE(shortLines, static_cast<int>(kUserTextMaxLines));
  EXPECT_EQ(longLines, shortLines);
  EXPECT_EQ(longestLines, shortLines);
  EXPECT_DOUBLE_EQ(longTop, shortTop);
  EXPECT_DOUBLE_EQ(longestTop, shortTop);
  EXPECT_LT(longestTop, 297.0 / 4);  // of an A4 page
}

// A text on at most two lines of the width given: each cut at its last blank within the characters that fit, a
// rest that the two lines cannot hold marked by an ellipsis.
TEST(PrintText, ATextOnTwoLinesIsCutAtItsBlanks) {
  TPrint p;
  p.Generate();
  p.SetFontType(tFontType::ftBodyText);  // every character 33 px wide
  const double tenChars = 10 * (FontPixelHeight(8, 600) / 2) * p.DimPixPr();
  struct TCase {
    std::string Text;
    std::vector<std::string> Lines;
  } const cases[] = {
      {"Total yearly", {"Total", "yearly"}},
      {"Total yearly energy produced", {"Total", "yearly\xE2\x80\xA6"}},
      {"Irradiation", {"Irradiatio", "n"}},  // no blank: cut hard
      {"Short", {"Short"}},
  };
  for (const TCase& c : cases) {
    const size_t before = p.Page(p.PageCount()).Texts().size();
    p.XPos = p.MargeG;
    p.TextOut2LignesPrLn(0, c.Text, tenChars);
    const std::vector<std::string> texts = p.Page(p.PageCount()).Texts();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end()), c.Lines)
        << c.Text;
  }
}

// Control characters of a text (a comment pasted from elsewhere) are neither drawn nor measured, whatever drew the
// text: a page replayed onto its device, and the measuring of the report's texts, see them left out, a tab drawn as
// a space; the page keeps the text as it was given.
TEST(PrintText, ControlCharactersAreNeitherDrawnNorMeasured) {
  TPrint p;
  p.Generate();
  p.SetFontType(tFontType::ftBodyText);
  const std::string given = "a\x01\x1b" "b\tc\x7f" "d\xC2\x85\xC3\xA9";
  p.TextOutPr(0, given);
  TRecordingCanvas device(p.DXPixPage, p.DYPixPage);
  ReplayPage(p.Page(1), device);
  const std::vector<std::string> drawn = device.Texts();
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "ab cd\xC3\xA9"), drawn.end());
  EXPECT_EQ(p.Page(1).Texts().back(), given);
  // Measured through the same view: 2500 pairs of control characters measure as nothing.
  TRecordingCanvas measure(100, 100);
  TDrawableTextCanvas seen(measure);
  EXPECT_EQ(seen.TextExtent(std::string(5000, '\x01')).Width, 0);
  EXPECT_EQ(seen.TextExtent("a\x01" "b").Width, measure.TextExtent("ab").Width);
}

TEST(PrintText, UniqueKeysNumberRepeatedTexts) {
  TPrint p;
  EXPECT_EQ(p.GetUniqueTextKey("Blk-ColValue"), "Blk-ColValue");
  p.SendToDictionnary("Blk-ColValue", "a");
  EXPECT_EQ(p.GetUniqueTextKey("Blk-ColValue"), "Blk-ColValue;line1");
  p.SendToDictionnary("Blk-ColValue", "b");
  EXPECT_EQ(p.GetUniqueTextKey("Blk-ColValue"), "Blk-ColValue;line2");
  p.SendToDictionnary("Blk-ColValue", "c");
  EXPECT_EQ(p.Texts().at("Blk-ColValue;line2"), "c");
}

TEST(PrintPages, BookmarksNumbersAndGoToPage) {
  TPrint p;
  TSectionsObject o({"Summary", "Summary", "Summary"});
  p.SetPrintObject(&o);
  ASSERT_TRUE(p.Generate().IsEmpty());
  ASSERT_EQ(p.PageCount(), 3);
  ASSERT_EQ(p.Outlines().size(), 3u);
  EXPECT_EQ(p.Outlines()[0].Destination, "Summary");
  EXPECT_EQ(p.Outlines()[1].Destination, "Summary-1");
  EXPECT_EQ(p.Outlines()[2].Destination, "Summary-2");
  for (int i = 1; i <= 3; ++i) {
    const std::vector<std::string> texts = p.Page(i).Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), p.Tr("Page", true) + " " + std::to_string(i) + "/3"),
              texts.end()) << "page " << i;
  }
  p.GoToPage(2);
  EXPECT_EQ(p.CurrentPage(), 2);
  p.GoToPage(0);
  p.GoToPage(4);
  EXPECT_EQ(p.CurrentPage(), 2);
}

// A titled section that runs over three pages: its next pages are listed in the outline by its title, never by
// the bookmark names of the pages a block adds; an untitled page of its own keeps its name.
class TLongSection final : public IPrintable {
 public:
  TPrintOptions GetPrintOptions() const override { return {TPrintOption::proVCSummary}; }
  std::string GetPrintTitle() const override { return "long"; }
  void Print(TPrint& p, const TPrintOptions&, TPrintBlock*) override {
    p.AddPage("VCFinancialBalance", "Financial analysis", true);
    p.AddPage("VCFinancialBalance", {}, true);
    p.AddPage("VCFinancialBalance", {}, true);
    p.AddCoverPage({});
    p.AddPage("Loose", {}, true);
  }
};

TEST(PrintPages, PagesGoingOnWithASectionAreListedByItsTitle) {
  TPrint p;
  TLongSection o;
  p.SetPrintObject(&o);
  ASSERT_TRUE(p.Generate().IsEmpty());
  std::vector<std::string> titles, destinations;
  for (const TPrintOutline& ol : p.Outlines()) {
    titles.push_back(ol.Title);
    destinations.push_back(ol.Destination);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Financial analysis", "Financial analysis (2)", "Financial analysis (3)", "Loose"}));
  EXPECT_EQ(destinations, (std::vector<std::string>{"VCFinancialBalance", "VCFinancialBalance-1", "VCFinancialBalance-2", "Loose"}));
}

// A landscape picture page between two A4 pages: its own size, its section bookmark only, the version block
// over the picture, and the page number written inside it when it goes back to the page for the numbers.
class TPicturePageObject final : public IPrintable {
 public:
  TPrintOptions GetPrintOptions() const override { return {TPrintOption::proVCSummary}; }
  std::string GetPrintTitle() const override { return "picture"; }
  void Print(TPrint& p, const TPrintOptions&, TPrintBlock*) override {
    p.AddPage("Before", {}, true);
    p.GeneralTitle = "Sheet";
    p.AddImagePage([this](TPlotCanvas& cv) {
      DrawnOn = {cv.Width(), cv.Height()};
      cv.Brush.Color = 0x00FF00;
      cv.FillRect(0, 0, cv.Width(), cv.Height());
    }, "Diagram", 297, 210, true);
    p.GeneralTitle.clear();
    p.AddPage("After", {}, true);
  }
  TTextSize DrawnOn;
};

TEST(PrintPages, LandscapePicturePageKeepsItsOwnGeometry) {
  TPrint p;
  TPicturePageObject o;
  p.SetPrintObject(&o);
  ASSERT_TRUE(p.Generate().IsEmpty());
  ASSERT_EQ(p.PageCount(), 3);
  // 297 x 210 mm at 600 px/in.
  EXPECT_EQ(p.Page(2).Width(), 7016);
  EXPECT_EQ(p.Page(2).Height(), 4961);
  EXPECT_EQ(o.DrawnOn.Width, 7016);
  EXPECT_EQ(o.DrawnOn.Height, 4961);
  EXPECT_EQ(p.Page(3).Width(), 4961);
  std::vector<std::string> outlines;
  for (const TPrintOutline& ol : p.Outlines()) outlines.push_back(ol.Title);
  EXPECT_EQ(outlines, (std::vector<std::string>{"Before", "Sheet", "After"}));
  // The picture first, then the version block over it.
  const std::vector<TPageItem>& items = p.Page(2).Items;
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front().Kind, TRecordedKind::rkFillRect);
  const std::vector<std::string> texts = p.Page(2).Texts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("Tarvik V"); }));
  const TPageItem* number = p.Page(2).FindText(p.Tr("Page", true) + " 2/3");
  ASSERT_NE(number, nullptr);
  // Right-aligned 11.5 mm inside the landscape page's right edge, near its bottom.
  EXPECT_LT(number->Points.front().X, 7016 - p.XPix(11.5) + 5);
  EXPECT_GT(number->Points.front().X, 4961);
  EXPECT_GT(number->Points.front().Y, 4961 - p.YPix(20));
  EXPECT_LT(number->Points.front().Y, 4961);
  // Going back to an A4 page gives its geometry back.
  p.GoToPage(1);
  EXPECT_EQ(p.DXPixPage, 4961);
  EXPECT_DOUBLE_EQ(p.DYmmPage, 297);
}

// Every page says the day the report was made and, under the header's line, the user's name or person as the
// settings ask; a typed comment only when there is one.
TEST(PrintPages, TheHeaderCarriesTheDayAndTheUsersOwnLine) {
  TClient me;
  me.Comment = "Sunny Works Ltd";
  me.Person = "Ada Lovelace";
  const auto texts = [&](int aDisplay, const std::string& aFooter) {
    TPrint p;
    p.SetUserContact(me);
    p.Settings.FirstCommentDisplay = aDisplay;
    p.FooterDate = aFooter;
    TSectionsObject o({"Summary", "Results"});
    p.SetPrintObject(&o);
    EXPECT_TRUE(p.Generate().IsEmpty());
    std::vector<std::string> all = p.Page(1).Texts();
    for (const std::string& t : p.Page(2).Texts()) all.push_back(t);
    return all;
  };
  const auto has = [](const std::vector<std::string>& aTexts, const std::string& aText) {
    return std::count(aTexts.begin(), aTexts.end(), aText);
  };
  const std::string today = DateStr(GetTDateNow(), "dd/mm/yy");
  const std::vector<std::string> byName = texts(0, {});
  EXPECT_EQ(has(byName, "Sunny Works Ltd"), 2);
  EXPECT_EQ(has(byName, "Ada Lovelace"), 0);
  EXPECT_EQ(has(byName, today), 2);
  const std::vector<std::string> byPerson = texts(1, "31/12/26");
  EXPECT_EQ(has(byPerson, "Ada Lovelace"), 2);
  EXPECT_EQ(has(byPerson, "31/12/26"), 2);
  EXPECT_EQ(has(texts(2, {}), "Sunny Works Ltd") + has(texts(2, {}), "Ada Lovelace"), 0);
}

TEST(PrintPages, PageWithoutNumberAndDefaultNames) {
  TPrint p;
  EXPECT_EQ(p.DocumentTitle, "Tarvik document");
  EXPECT_EQ(p.FileName(), "TempFile");
  p.Generate();
  p.AddPage("Extra", {}, false);
  const std::vector<std::string> texts = p.Page(2).Texts();
  for (const std::string& t : texts) EXPECT_EQ(t.find(p.Tr("Page", true) + " "), std::string::npos) << t;
}

TEST(PrintOptionsOrder, ObjectsEnumerateInTheHashTablesOrder) {
  const std::vector<std::vector<int>> orders{
      {0}, {1, 0}, {2, 1, 0}, {2, 1, 0, 3}, {2, 4, 1, 0, 3}, {2, 5, 4, 1, 0, 3}, {5, 4, 6, 1, 0, 3, 2},
      {5, 4, 7, 6, 1, 0, 3, 2}};
  for (size_t n = 1; n <= orders.size(); ++n) EXPECT_EQ(ObjectOrder(static_cast<int>(n)), orders[n - 1]) << n;
  EXPECT_EQ(Fnv1aOfKey(0), 0x4B95F515u);  // FNV-1a of four zero bytes
}

TEST(PrintOptionsOrder, CodesKeepTheirStoredNumbers) {
  EXPECT_EQ(static_cast<int>(TPrintOption::proCoverPage), 64);
  EXPECT_EQ(static_cast<int>(TPrintOption::proVCNotes), 70);
  EXPECT_EQ(static_cast<int>(TPrintOption::proVCPredefPlot), 86);
  EXPECT_EQ(static_cast<int>(TPrintOption::proInvDiagram), 165);
  EXPECT_EQ(static_cast<int>(TPrintOption::proLn29), 247);
  EXPECT_EQ(kPrintOptionCount, 249);
  TPrintOptions s{TPrintOption::proUndefined, TPrintOption::proGlbNewPage};
  EXPECT_TRUE(s.Has(TPrintOption::proUndefined));
  EXPECT_FALSE(s.Has(TPrintOption::proLn29));
  s.Exclude(TPrintOption::proGlbNewPage);
  EXPECT_FALSE(s.Empty());
  s.Exclude(TPrintOption::proUndefined);
  EXPECT_TRUE(s.Empty());
}

TEST(PrintOptionsOrder, StoredSectionsFollowTheObjectsAndAscendingCodes) {
  TPrint p;
  TSectionsObject a({}), b({});
  p.AddPrintObject(&a, {TPrintOption::proVCMainRes, TPrintOption::proVCSummary});
  p.AddPrintObject(&b, {TPrintOption::proCoverPage});
  p.Options().SetEnabledObjOpt(&a, TPrintOption::proVCMainRes, false);
  p.StoreOptions();
  // Objects in table order (keys 1, 0): b first.
  EXPECT_EQ(p.Settings.PrintedSections, (std::vector<int32_t>{64, 69}));
  // The cover page is b's: a, visited after it, holds no such option and leaves it on.
  EXPECT_TRUE(p.Settings.PrintCoverPage);
  p.Options().SetEnabledObjOpt(&b, TPrintOption::proCoverPage, false);
  p.StoreOptions();
  EXPECT_FALSE(p.Settings.PrintCoverPage);
}

// The working copy the report options edit: a copy is equal to its document, each option the dialog changes makes
// it differ, and copied back the document holds it; the data's own dates are carried but are no option.
TEST(PrintOptionsOrder, AWorkingCopyDiffersByEachOptionAndCarriesItBack) {
  TSectionsObject a({});
  const auto document = [&a](TPrint& p) {
    p.GeneralTitle = "Table";
    p.MinDate = TDate{90, 1, 1, 0, 0, 0};
    p.MaxDate = TDate{90, 12, 31, 23, 0, 0};
    p.StartDate = TDate{90, 6, 1, 0, 0, 0};
    p.EndDate = TDate{90, 6, 3, 0, 0, 0};
    p.DatesOptions = 21;
    p.VarStepPr = vaHour;
    p.AddPrintObject(&a, {TPrintOption::proMetHourTable, TPrintOption::proSitSunPath});
  };
  struct TCase {
    const char* Name;
    std::function<void(TPrint&)> Edit;
  };
  const std::vector<TCase> cases = {
      {"start date", [](TPrint& p) { p.StartDate.Day = 2; }},
      {"end date's hour", [](TPrint& p) { p.EndDate.Hour = 5; }},
      {"number of date steps", [](TPrint& p) { p.NDateSteps = 3; }},
      {"date choices", [](TPrint& p) { p.DatesOptions = 25; }},
      {"a setting", [](TPrint& p) { p.Settings.HeaderShowLogo = !p.Settings.HeaderShowLogo; }},
      {"a section unticked", [&a](TPrint& p) { p.Options().SetEnabledObjOpt(&a, TPrintOption::proSitSunPath, false); }},
      {"page numbers", [](TPrint& p) { p.DrawPageNumbers = false; }},
      {"frame switch", [](TPrint& p) { p.DrawFrame = false; }},
      {"title switch", [](TPrint& p) { p.DrawTitle = false; }},
      {"title", [](TPrint& p) { p.GeneralTitle = "Other"; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPrint doc("Table-print");
    document(doc);
    TPrint work("Table-print");
    work.CopyInst(doc);
    EXPECT_TRUE(work.IsEqual(doc));
    EXPECT_EQ(work.MinDate, doc.MinDate);
    EXPECT_EQ(work.MaxDate, doc.MaxDate);
    c.Edit(work);
    EXPECT_FALSE(work.IsEqual(doc));
    doc.CopyInst(work);
    EXPECT_TRUE(doc.IsEqual(work));
  }
  // The data's dates are the data's: another range of data is the same options.
  TPrint doc, other;
  document(doc);
  other.CopyInst(doc);
  other.MaxDate = TDate{90, 6, 30, 23, 0, 0};
  EXPECT_TRUE(other.IsEqual(doc));
}

// A variant's report options taken over by another variant: the options it offers among those enabled, the cover
// page only when the settings print it; any other source is copied whole.
class TVariantLike final : public IPrintable {
 public:
  explicit TVariantLike(TPrintOptions aOffered) : fOffered(std::move(aOffered)) {}
  TPrintOptions GetPrintOptions() const override { return fOffered; }
  std::string GetPrintTitle() const override { return "variant"; }
  void Print(TPrint&, const TPrintOptions&, TPrintBlock*) override {}
  bool IsCalculVariant() const override { return true; }

 private:
  TPrintOptions fOffered;
};

TEST(PrintOptionsOrder, AnotherVariantTakesTheOptionsItOffers) {
  TVariantLike first({TPrintOption::proVCSummary, TPrintOption::proSitSunPath, TPrintOption::proCoverPage});
  TVariantLike second({TPrintOption::proVCSummary, TPrintOption::proMetHourTable});
  for (const bool cover : {false, true}) {
    SCOPED_TRACE(cover ? "cover page printed" : "no cover page");
    TPrint source;
    source.Settings.PrintCoverPage = cover;
    source.AddPrintObject(&first, {TPrintOption::proVCSummary, TPrintOption::proSitSunPath, TPrintOption::proCoverPage});
    TPrint work;
    work.CopyInst(source, &second);
    ASSERT_EQ(work.Options().GetObjects(), std::vector<IPrintable*>{&second});
    const TPrintOptions got = work.Options().GetEnabledObjOpts(&second);
    EXPECT_TRUE(got.Has(TPrintOption::proVCSummary));
    EXPECT_FALSE(got.Has(TPrintOption::proSitSunPath));  // not offered by the second variant
    EXPECT_EQ(got.Has(TPrintOption::proCoverPage), cover);
  }
  // A source of two objects is copied as it is.
  TSectionsObject other({});
  TPrint two;
  two.AddPrintObject(&first, {TPrintOption::proVCSummary});
  two.AddPrintObject(&other, {TPrintOption::proVCSummary});
  TPrint work;
  work.CopyInst(two, &second);
  EXPECT_EQ(work.Options().GetObjects().size(), 2u);
  EXPECT_TRUE(work.IsEqual(two));
}

// The list compared with its source answers whether it holds everything the source holds: what only it holds does
// not matter, an entry or object the source has and it lacks does.
TEST(PrintOptionsOrder, AListEqualsASourceWhenItHoldsAllTheSourceHolds) {
  TSectionsObject a({}), b({});
  TPrtObjOptList source;
  source.AddObjOpts(&a, {TPrintOption::proMetHourTable});
  source.Add(TPrintOption::proGlbNewPage, true);
  TPrtObjOptList more = source;
  more.AddObjOpts(&b, {TPrintOption::proSitSunPath});
  more.Add(TPrintOption::proObjNameAndComment, false);
  EXPECT_TRUE(more.IsEqual(source));
  EXPECT_FALSE(source.IsEqual(more));
  TPrtObjOptList changed = source;
  changed.SetEnabledGlobOpt(TPrintOption::proGlbNewPage, false);
  EXPECT_FALSE(changed.IsEqual(source));
}

// A cover page, a titled page and a picture page: the program's logo at the top left of the two last, as high as
// the header's logo box less 2 mm, the version block under that box; switched off, no logo. The progress window
// is told each page's number with its quoted title.
class TPagesObject final : public IPrintable {
 public:
  TPrintOptions GetPrintOptions() const override { return {TPrintOption::proVCSummary}; }
  std::string GetPrintTitle() const override { return "pages"; }
  void Print(TPrint& p, const TPrintOptions&, TPrintBlock*) override {
    p.AddCoverPage("Cover");
    p.AddPage("Summary", "Main results", true);
    p.AddImagePage(nullptr, "Diagram", 297, 210, true);
  }
};

class TPageProgressBridge : public THeadlessUiBridge {
 public:
  TPageProgressBridge() { SetUiBridge(this); }
  ~TPageProgressBridge() override { SetUiBridge(nullptr); }
  void ProgressMessage(uint32_t aMessage, const TProgressGlobals& aState) override {
    if (aMessage == kWMUpdateForm) Details.push_back(aState.Details);
  }
  std::vector<std::string> Details;
};

// A picture is drawn stretched over its rectangle; one that cannot be drawn is said in a box naming it (none
// without a name), logged, and skipped.
TEST(PrintPages, APictureIsDrawnOverItsRectangleOrToldAndSkipped) {
  const test::TShippedTexts texts;
  struct TBoxes : THeadlessUiBridge {
    TBoxes() { SetUiBridge(this); }
    ~TBoxes() override { SetUiBridge(nullptr); }
    int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t aStyle) override {
      Told.push_back(aText + "|" + aCaption + "|" + std::to_string(aStyle));
      return 1;
    }
    std::vector<std::string> Told;
  } boxes;
  // Boxes are shown in the program's window only, not at the command line.
  const TRunContext context = RuntimeEnv().RunContext;
  RuntimeEnv().RunContext = rcGUI;
  class TDrawn final : public TPlotCanvas {
   public:
    int Width() const override { return 100; }
    int Height() const override { return 100; }
    void Line(TPixPoint, TPixPoint) override {}
    void Polyline(std::span<const TPixPoint>) override {}
    void Polygon(std::span<const TPixPoint>) override {}
    void FillRect(int, int, int, int) override {}
    void Ellipse(int, int, int, int) override {}
    void SetPixel(int, int, TPlotColor) override {}
    void TextOut(int, int, std::string_view, int) override {}
    TTextSize TextExtent(std::string_view) override { return {0, 11}; }
    void DrawImage(int x1, int y1, int x2, int y2, const TPlotImage&) override { Rects.push_back({x1, y1, x2, y2}); }
    void SetClip(int, int, int, int) override {}
    void ClearClip() override {}
    std::vector<std::array<int, 4>> Rects;
  } canvas;
  TPrint p;
  TPlotImage good;
  good.Width = 2;
  good.Height = 1;
  good.Pixels = {kClWhite, kClWhite};
  EXPECT_TRUE(p.DrawImage(&canvas, good, 10, 20, 30, 40, "logo.png"));
  ASSERT_EQ(canvas.Rects.size(), 1u);
  EXPECT_EQ(canvas.Rects[0], (std::array<int, 4>{10, 20, 40, 60}));
  TPlotImage damaged = good;
  damaged.Pixels.pop_back();
  for (const TPlotImage& bad : {TPlotImage{}, damaged}) EXPECT_FALSE(p.DrawImage(&canvas, bad, 0, 0, 5, 5, "logo.png"));
  EXPECT_FALSE(p.DrawImage(&canvas, TPlotImage{}, 0, 0, 5, 5, ""));
  RuntimeEnv().RunContext = context;
  EXPECT_EQ(canvas.Rects.size(), 1u) << "nothing drawn of a picture that cannot be";
  ASSERT_EQ(boxes.Told.size(), 2u) << "a box for each named picture only";
  EXPECT_NE(boxes.Told[0].find(" - Can not load"), std::string::npos) << boxes.Told[0];
  EXPECT_NE(boxes.Told[0].find("logo.png|" + T("Image", toCapital) + "|48"), std::string::npos) << boxes.Told[0];
}

TEST(PrintPages, ProgramLogoAtTheTopLeftAndEachPageTold) {
  const test::TShippedTexts texts;
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().DataROPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";
  TPagesObject o;
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    TPageProgressBridge bridge;
    TPrint p;
    p.DrawTarvikLogo = on;
    p.GeneralTitle = "Report";
    p.SetPrintObject(&o, {});
    p.Generate();
    ASSERT_EQ(p.PageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
      const TPageItem* logo = nullptr;
      for (const TPageItem& it : p.Page(page).Items)
        if (it.Kind == TRecordedKind::rkImage) logo = &it;
      EXPECT_EQ(logo != nullptr, on && page > 1) << page;
      if (logo == nullptr) continue;
      EXPECT_NEAR(p.Xmm(logo->Points[0].X), p.MargeG, 0.1);
      EXPECT_NEAR(p.Ymm(logo->Points[0].Y), p.MargeH, 0.1);
      EXPECT_NEAR(p.Ymm(logo->Points[1].Y) - p.Ymm(logo->Points[0].Y), p.Interligne * 3, 0.1);
    }
    const TPageItem* version = p.Page(2).FindText(std::string("Tarvik V") + build_info::kVersion);
    ASSERT_NE(version, nullptr);
    EXPECT_NEAR(p.Ymm(version->Points[0].Y), p.MargeH + p.Interligne * 3 + 2, 0.1);
    const std::vector<std::string> told = {"Printing page 1 \"cover page\"", "Printing page 2 \"Main results\"",
                                           "Printing page 3 \"Report\""};
    EXPECT_EQ(bridge.Details, told);
  }
  RuntimeEnv() = saved;
}

// A month-by-hour table of 20 hour columns prints as 13 then 7 columns, both slices from 20 mm, the second below
// the first; one of 13 columns in one slice.
class THourPeriod : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 1, 2, 23, 0, 0}; }
};

TEST(PrintPages, MonthByHourTableInSlicesOfThirteenColumns) {
  THourPeriod period;
  TVarSimulList list(&period);
  TVarSimul* e = list.CreateAndAddVarSimul(viE_Grid, vaHour, vsSimul, smSingle);
  e->ValHorSingle[12] = 3.6f;
  list.AccumValuesFromHours();
  for (const int last : {20, 13}) {
    SCOPED_TRACE(last);
    TResultMensHorTab table(tmForm, viE_Grid, list, {});
    table.Accumule();
    table.NoColDeb = 1;
    table.NoColEnd = last;
    TTablePrint printed(table);
    TPrint p;
    p.SetPrintObject(&printed, {});
    p.Generate();
    const TPageCanvas& page = p.Page(p.PageCount());
    const auto header = [&](int aHour) { return page.FindText(std::to_string(aHour) + "H"); };
    ASSERT_NE(header(0), nullptr);
    ASSERT_NE(header(last - 1), nullptr);
    EXPECT_EQ(header(last), nullptr);
    const auto months = page.FindText(MonthName(1, 0, true));
    ASSERT_NE(months, nullptr);
    EXPECT_NEAR(p.Xmm(months->Points[0].X), 20, 3);
    if (last == 20) {
      EXPECT_GT(header(13)->Points[0].Y, header(12)->Points[0].Y);
      EXPECT_LT(header(13)->Points[0].X, header(12)->Points[0].X);
    }
    EXPECT_EQ(table.NoColDeb, 1);  // the table itself is left as it was
    EXPECT_EQ(table.NoColEnd, last);
  }
}

// ---- blocks ----

TEST(PrintBlocks, GridReorderFillsRows) {
  TPrint p;
  struct TCase {
    std::vector<int> Widths;
    std::vector<int> FixedAt;  // 0: free
    std::vector<int> Order;    // former indices in the new order
    std::vector<int> Positions;
  } cases[] = {
      {{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 1, 2, 3}, {1, 2, 3, 1}},
      {{2, 2, 1}, {0, 0, 0}, {0, 2, 1}, {1, 3, 1}},
      {{1, 1}, {0, 3}, {0, 1}, {1, 3}},
  };
  for (const TCase& c : cases) {
    TPrintBlock main(p, "Main", "Title");
    for (size_t i = 0; i < c.Widths.size(); ++i) {
      TPrintBlock& b = main.CreateChildBlock({}, "B" + std::to_string(i));
      b.SetNColInParent(c.Widths[i]);
      if (c.FixedAt[i] > 0) b.SetPosition(c.FixedAt[i], true);
    }
    main.ReorderBlocksInGrid();
    for (size_t i = 0; i < c.Widths.size(); ++i) {
      EXPECT_EQ(main.Child(static_cast<int>(i)).Name(), "B" + std::to_string(c.Order[i])) << i;
      EXPECT_EQ(main.Child(static_cast<int>(i)).Position(), c.Positions[i]) << i;
    }
  }
}

// A content block's place in its parent's grid reaches the printed block: a second block held at column 1 of a
// two-column parent starts a new row, where one left to the layout stands beside the first.
TEST(PrintBlocks, ContentGridPositionsReachTheLayout) {
  TPrint p;
  struct TCase {
    int At;
    bool Fixed;
    int Position;
  } const cases[] = {{0, false, 2}, {1, true, 1}, {2, true, 2}};
  for (const TCase& c : cases) {
    TReportBlockContent content;
    content.Name = "Main";
    content.ChildColumns = 2;
    content.AddChild({}, "A").AddLine("a");
    content.AddChild({}, "B").SetPosition(c.At, c.Fixed);
    content.Children.back().AddLine("b");
    TPrintBlock main(p, "Main", {});
    main.SetChildNColumns(2);
    FillBlockFromContent(main, content, nullptr);
    main.ReorderBlocksInGrid();
    ASSERT_EQ(main.GetChildrenCount(), 2);
    EXPECT_EQ(main.Child(1).Position(), c.Position) << c.At;
  }
}

// A plot given a page height takes the parent block's width less 2 mm over that height, whatever column it spans.
TEST(PrintBlocks, PlotOnAPageOfTheParentsWidth) {
  TPrint p;
  TReportBlockContent content;
  content.Name = "Main";
  content.ChildColumns = 2;
  TReportImageSlot slot;
  slot.PageHeightMm = 80;
  slot.AspectRatio = 3;  // not read beside a page height
  content.AddChild("Plot", "G").Image = slot;
  TPrintBlock main(p, "Main", {});
  main.SetChildNColumns(2);
  FillBlockFromContent(main, content, nullptr);
  ASSERT_EQ(main.GetChildrenCount(), 1);
  auto* img = dynamic_cast<TPrintImageBlock*>(&main.Child(0));
  ASSERT_NE(img, nullptr);
  EXPECT_DOUBLE_EQ(img->Ratio(), (main.BlockWidthMM() - 2) / 80);
}

// Room asked under a content block, in lines, lengthens its block and the rows of its parent by as much.
TEST(PrintBlocks, ContentSpaceBelowLengthensTheBlock) {
  TPrint p;
  std::vector<double> mainHeights;
  for (const double space : {0.0, 1.5}) {
    TReportBlockContent content;
    content.Name = "Main";
    content.AddChild({}, "A").AddLine("a");
    content.Children.back().SpaceBelowLines = space;
    content.AddChild({}, "B").AddLine("b");
    TPrintBlock main(p, "Main", {});
    FillBlockFromContent(main, content, nullptr);
    ASSERT_EQ(main.GetChildrenCount(), 2);
    EXPECT_DOUBLE_EQ(main.Child(0).GetHeightInLines(4.23), 1 + space);
    mainHeights.push_back(main.GetHeightInLines(4.23));
  }
  EXPECT_DOUBLE_EQ(mainHeights[1] - mainHeights[0], 1.5);
}

// A block moved between parents: taken in only from the same report and never into its own subtree, taken out
// without being freed and usable again, its depth and key following its new place.
TEST(PrintBlocks, BlocksAddedAndExtractedKeepTheTreeSound) {
  TPrint p, other;
  TPrintBlock main(p, "Main", "Title");
  TPrintBlock& a = main.CreateChildBlock("A", "A");
  TPrintBlock& b = main.CreateChildBlock("B", "B");
  b.AddLine("line");
  EXPECT_EQ(main.GetFirstChild(), &a);
  EXPECT_FALSE(a.HasChildren());
  auto moved = std::make_unique<TPrintBlock>(p, "Moved", "Moved");
  moved->CreateChildBlock({}, "Inner").AddLine("x");
  auto foreign = std::make_unique<TPrintBlock>(other, "Foreign", std::string());
  struct TCase {
    const char* Name;
    TPrintBlock* Into;
    std::unique_ptr<TPrintBlock>* Block;
    bool Taken;
  } cases[] = {
      {"a block of the report", &a, &moved, true},
      {"a block of another report", &a, &foreign, false},
  };
  for (const TCase& c : cases) {
    TPrintBlock* const raw = c.Block->get();
    EXPECT_EQ(c.Into->AddChildBlock(std::move(*c.Block)), c.Taken) << c.Name;
    EXPECT_EQ(*c.Block == nullptr, c.Taken) << c.Name;  // refused: still the caller's
    EXPECT_EQ(c.Into->GetFirstChild() == raw, c.Taken) << c.Name;
  }
  TPrintBlock* inner = a.GetFirstChild()->GetFirstChild();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetDepth(), 3);
  EXPECT_EQ(&inner->GetMainParentBlock(), &main);
  EXPECT_FALSE(main.AddChildBlock(nullptr));
  // Back out of the tree: whole, a block of its own, and once only.
  std::unique_ptr<TPrintBlock> out = a.ExtractChildBlock(a.GetFirstChild());
  ASSERT_NE(out, nullptr);
  EXPECT_FALSE(a.HasChildren());
  EXPECT_EQ(a.ExtractChildBlock(out.get()), nullptr);
  EXPECT_EQ(main.ExtractChildBlock(inner), nullptr);  // a grandchild is not a child
  EXPECT_EQ(inner->GetDepth(), 1);
  EXPECT_EQ(&out->GetPrint(), &p);
  EXPECT_EQ(out->GetBlockKey(), "Moved");
  // A block cannot take in a block that holds it.
  std::unique_ptr<TPrintBlock> self = std::move(out);
  EXPECT_FALSE(self->GetFirstChild()->AddChildBlock(std::move(self)));
  ASSERT_NE(self, nullptr);
  EXPECT_TRUE(b.AddChildBlock(std::move(self)));
  EXPECT_EQ(b.GetChildrenCount(), 1);
  EXPECT_EQ(b.GetFirstChild()->GetBlockKey(), "B-Moved");
  EXPECT_EQ(inner->GetDepth(), 3);
  // One column of the parent's grid in the report's pixels.
  EXPECT_EQ(a.GetWidthPix(), static_cast<int>(std::lround(a.GetWidthMM() / p.DimPixPr())));
  EXPECT_GT(a.GetWidthPix(), 0);
  a.AppendLine("first");
  a.AppendLineWithRef("second", "Results");
  EXPECT_EQ(a.Lines(), (std::vector<std::string>{"first", "second"}));
}

TEST(PrintBlocks, HeightsInInterlines) {
  TPrint p;
  TPrintBlock main(p, "Main", "Title");
  TPrintBlock& b = main.CreateChildBlock("Sub", "Sub");
  b.AddLine("one");
  b.AddLine("two", "2", "kWh");
  b.AddLine("three");
  EXPECT_DOUBLE_EQ(b.GetHeightInLines(4.23), 4);  // three lines and the title
  // The main block: its row of one child, plus title, spacing and frame.
  EXPECT_DOUBLE_EQ(main.GetHeightInLines(4.23), 4 + 3);
  TPrintBlock& lr = main.CreateChildBlock({}, "Next");
  lr.AddLine("x");
  lr.ForceLineReturn(true);
  // The block forcing the line return ends its own row (it sits at column 2 beside "Sub"): one row of 4, and
  // the half interline after a row of a main block.
  EXPECT_DOUBLE_EQ(main.GetHeightInLines(4.23), 4 + 0.5 + 3);
  TPrintBlock& after = main.CreateChildBlock({}, "After");
  after.AddLine("y");
  EXPECT_DOUBLE_EQ(main.GetHeightInLines(4.23), 4 + 0.5 + 1 + 3);
}

TEST(PrintBlocks, ImageBlockHeightAndMaxSize) {
  TPrint p;
  TPrintBlock main(p, "Main", {});
  main.SetChildNColumns(1);
  TPrintImageBlock& img = main.CreateChildImageBlock({}, "Img");
  img.SetRatio(2);
  img.SetFixedWidthMM(170);
  // 170 / 2 = 85 mm, 20.09 interlines of 4.23 mm: 21 lines.
  EXPECT_DOUBLE_EQ(img.GetHeightInLines(4.23), 21);
  img.SetMaxSize(1);
  EXPECT_EQ(img.MaxSize(), 3);
  EXPECT_DOUBLE_EQ(img.GetHeightInLines(4.23), 3);
  img.SetMaxSize(100);
  EXPECT_EQ(img.MaxSize(), 55);
}

// A picture block of its own on the report: where its box, its title and a line and a half do not fit above the
// page's foot (3 mm above the bottom margin) it starts a new page under its key, framed and titled there; where
// they fit it stays.
TEST(PrintBlocks, AMainImageBlockStartsAPageWhenItsBoxDoesNotFit) {
  for (const double past : {-0.1, 0.1}) {
    TPrint p;
    p.Generate();
    p.AddPage("Sec", {}, true);
    TPrintImageBlock img(p, "Photo", "Site photo");
    TPlotImage picture;
    picture.Width = picture.Height = 10;
    picture.Pixels.assign(100, kClBlack);
    img.SetImage(picture);
    img.SetMaxSize(12);
    EXPECT_TRUE(img.IsMain());
    const double h = img.GetHeightInLines(p.Interligne);
    EXPECT_DOUBLE_EQ(h, 12);
    p.YPos = p.DYmmPage - p.MargeBFixed - 3 - (h + 1.5) * p.Interligne + past;
    const int before = p.PageCount();
    img.Print();
    EXPECT_EQ(p.PageCount(), before + (past > 0 ? 1 : 0)) << past;
    const TPageCanvas& page = p.Page(p.PageCount());
    const auto image = std::find_if(page.Items.begin(), page.Items.end(),
                                    [](const TPageItem& i) { return i.Kind == TRecordedKind::rkImage; });
    ASSERT_NE(image, page.Items.end()) << past;
    const std::vector<std::string> t = page.Texts();
    EXPECT_NE(std::find(t.begin(), t.end(), "Site photo"), t.end()) << past;
    if (past > 0) {
      EXPECT_EQ(p.Outlines().back().Destination, "Photo");
      // Title and spacing under the top of the print area, then the box.
      EXPECT_GT(p.Ymm(image->Points[0].Y), p.YPosBegPrintArea + 1.5 * p.Interligne);
      EXPECT_NEAR(p.YPos, p.YPosBegPrintArea + h * p.Interligne, 1e-9);
    }
  }
}

// A picture narrower than its block (held to 3 lines high) stands at the block's left, its right or its middle.
TEST(PrintBlocks, ImageBlockAlignsItsContent) {
  using A = TPrintImageBlock::tAlignment;
  double left[3] = {};
  const A kinds[3] = {A::taLeftJustify, A::taCenter, A::taRightJustify};
  for (int k = 0; k < 3; ++k) {
    TPrint p;
    p.Generate();
    p.AddPage("Sec", {}, true);
    TPrintBlock main(p, "Main", {});
    main.SetChildNColumns(1);
    TPrintImageBlock& img = main.CreateChildImageBlock({}, "Img");
    TPlotImage picture;
    picture.Width = picture.Height = 10;
    picture.Pixels.assign(100, kClBlack);
    img.SetImage(picture);
    img.SetMaxSize(3);
    img.SetAlignment(kinds[k]);
    main.Print();
    const TPageCanvas& page = p.Page(p.PageCount());
    const auto it = std::find_if(page.Items.begin(), page.Items.end(),
                                 [](const TPageItem& i) { return i.Kind == TRecordedKind::rkImage; });
    ASSERT_NE(it, page.Items.end());
    left[k] = p.Xmm(it->Points[0].X);
  }
  const double shift = left[1] - left[0];
  EXPECT_GT(shift, 50);  // a square a few lines high in a block across the page
  EXPECT_NEAR(left[2] - left[0], 2 * shift, 0.1);
}

// A table handed to an image block: 4 mm margins unless given, a width held to the parent's columns, and without
// a ratio a box as high as its rows at the table's scale; a given ratio stands; forgotten, the table stays the
// caller's.
TEST(PrintBlocks, ATableBlockTakesItsBoxFromItsRowsOrTheGivenRatio) {
  TPrint p;
  TPrintBlock main(p, "Main", {});
  main.SetChildNColumns(20);
  const auto table = std::make_shared<TDynamicReportTable>(tmPrint, 3, 2, 500, 200);
  // Two top offsets of 8 screen pixels and four rows of 16: 80 pixels at 96 per inch, 500 page pixels at 600.
  table->YT = 8;
  for (TCellule& row : table->Ligne) row.Dimension = 0;
  table->NLig = 4;
  for (int i = 1; i <= 4; ++i) table->Ligne[static_cast<size_t>(i)].Dimension = 16;
  const double heightMm = 500 * p.DimPixPr();
  const struct {
    int Columns;
    double Margin, Ratio, Scale;
    int HeldColumns;
    double HeldMargin, HeldRatio;
  } cases[] = {
      {99, -1, 0, 0.5, 20, 4, (main.BlockWidthMM() - 8) / (heightMm * 0.5)},  // all the parent's columns
      {20, 0, 0, 1, 20, 0, 190 / heightMm},                                    // 190 mm at most
      {1, 2, 0, 1, 1, 2, 10 / heightMm},                                       // 10 mm at least
      {0, -1, 3, 1, 1, 4, 3},                                                  // a given ratio stands
  };
  for (const auto& c : cases) {
    TPrintImageBlock& img = main.CreateChildImageBlock({}, "Table");
    img.SetTable(table, c.Scale, c.Ratio, c.Columns, c.Margin);
    EXPECT_EQ(img.NColInParent(), c.HeldColumns) << c.Columns;
    EXPECT_DOUBLE_EQ(img.ImageMargin(), c.HeldMargin) << c.Columns;
    EXPECT_NEAR(img.Ratio(), c.HeldRatio, 1e-9) << c.Columns;
    EXPECT_EQ(img.Table(), table.get());
    img.ResetTable();
    EXPECT_EQ(img.Table(), nullptr);
  }
  EXPECT_EQ(table.use_count(), 1);
}

// The loss diagram's block counts its height on the diagram's own 180 mm, whatever the block's width.
TEST(PrintBlocks, ALossDiagramCountsItsOwnWidth) {
  TPrint p;
  TPrintBlock main(p, "Main", {});
  main.SetChildNColumns(1);
  TPrintImageBlock& img = main.CreateChildImageBlock({}, "Loss");
  img.SetPlot(std::make_shared<TLossPlot>(TLossTree{}, TLossTreeFacts{}), 1, 2, 1, -1);
  ASSERT_GT(main.BlockWidthMM(), 185);
  // 180 / 2 = 90 mm, 21.28 interlines of 4.23 mm: 22 lines (23 on the block's own width).
  EXPECT_DOUBLE_EQ(img.GetHeightInLines(4.23), 22);
}

// A plot printed in an image block gets the report's frame before it paints: 15 mm left (and half of what the block
// has beyond 160 mm on each side), 5 mm right, 10 mm under it for an x axis title (else 5), 10 / 5 / 2 mm above it
// for two / one / no titles, at the block's scale of the page's 600 pixels per inch.
TEST(PrintBlocks, APlotInABlockIsFramedForTheReport) {
  struct TFrameProbe final : TPlot {
    void Paint() override {
      Seen = {PageX, MargeX, CadreX, MargeY, CadreY, PageY, Scaling};
      TPlot::Paint();
    }
    std::array<double, 7> Seen{};
  };
  const struct {
    int Columns;  // of 2
    bool AxisTitle;
    int Titles;
    double Scale, Left, RightLoss, Below, Above;
  } cases[] = {
      {2, true, 2, 1, 15 + 15, 5 + 15, 10, 10},  // 190 mm wide: 15 mm more on each side
      {1, false, 0, 0.8, 15, 5, 5, 2},           // half the page
      {1, true, 1, 1, 15, 5, 10, 5},
  };
  for (const auto& c : cases) {
    TPrint p;
    p.Generate();
    p.AddPage("Sec", {}, true);
    TPrintBlock main(p, "Main", {});
    main.SetChildNColumns(2);
    auto probe = std::make_shared<TFrameProbe>();
    probe->InitDimPlot();
    probe->AxeX->Title = c.AxisTitle ? "x" : "";
    probe->Tit1 = c.Titles >= 1 ? "one" : "";
    probe->Tit2 = c.Titles >= 2 ? "two" : "";
    TPrintImageBlock& img = main.CreateChildImageBlock({}, "Plot");
    img.SetPlot(probe, c.Scale, 1.5, c.Columns, -1);
    const double w = img.BlockWidthMM();
    main.Print();
    const auto& [pageX, margeX, cadreX, margeY, cadreY, pageY, scaling] = probe->Seen;
    EXPECT_NEAR(pageX * c.Scale, w, 0.5) << c.Columns;  // the page is the content, at the block's scale
    EXPECT_DOUBLE_EQ(margeX, c.Left) << c.Columns;
    EXPECT_NEAR(pageX - margeX - cadreX, c.RightLoss, 1e-9) << c.Columns;
    EXPECT_DOUBLE_EQ(margeY, c.Below) << c.Columns;
    EXPECT_NEAR(pageY - margeY - cadreY, c.Above, 1e-9) << c.Columns;
    EXPECT_DOUBLE_EQ(scaling, c.Scale * 6.25) << c.Columns;
  }
}

// A left-justified line's leading blanks are its indent: the items of a group stand right of its heading, their
// texts printed without the blanks.
TEST(PrintBlocks, LeadingBlanksIndentALeftJustifiedLine) {
  TPrint p;
  p.Generate();
  p.AddPage("Sec", {}, true);
  TPrintBlock main(p, "Assets", "Depreciable assets");
  main.SetChildNColumns(1);
  main.AddLine("Modules", "1", "");
  main.AddLine(std::string(7, ' ') + "Modules 1", "2", "");
  main.AddLine("  12.5", "3", "");  // a number padded to its width
  main.Print();
  const TPageItem* heading = p.Page(p.PageCount()).FindText("Modules");
  const TPageItem* item = p.Page(p.PageCount()).FindText("Modules 1");
  ASSERT_NE(heading, nullptr);
  ASSERT_NE(item, nullptr);
  p.SetFontType(tFontType::ftBodyText);
  EXPECT_NEAR(p.Xmm(item->Points[0].X) - p.Xmm(heading->Points[0].X), p.TextWidthmm(std::string(7, ' ')), 0.1);
  EXPECT_GT(p.TextWidthmm(std::string(7, ' ')), 1.0);
  const TPageItem* number = p.Page(p.PageCount()).FindText("12.5");
  ASSERT_NE(number, nullptr);
  EXPECT_NEAR(number->Points[0].X, heading->Points[0].X, 1e-9);
}

TEST(PrintBlocks, ColumnsAndKeysOfPrintedLines) {
  TPrint p;
  p.Generate();
  p.AddPage("Sec", {}, true);
  const double y0 = p.YPos;
  TPrintBlock main(p, "PrjMetData", "Meteo");
  main.SetChildNColumns(1);
  main.AddLine("Site", "Geneva", "");
  main.AddLine("Latitude", "46.2", "°N");
  main.Print();
  EXPECT_EQ(p.Texts().at("PrjMetData-ColTitle"), "Site");
  EXPECT_EQ(p.Texts().at("PrjMetData-ColTitle;line1"), "Latitude");
  EXPECT_EQ(p.Texts().at("PrjMetData-ColValue;line1"), "46.2");
  // Title, its spacing, two lines and the frame: 2 + 3 interlines below the block's start.
  EXPECT_NEAR(p.YPos - y0, (2 + 3) * p.Interligne, 1e-9);
  // The value column is right-aligned on the block's right edge (full printable width of 190 mm: the 95 columns
  // become 190, so the value column ends at mm 10 + 70 - 0.5).
  const TPageItem* v = p.Page(p.PageCount()).FindText("46.2");
  ASSERT_NE(v, nullptr);
  const int w = 4 * (FontPixelHeight(8, 600) / 2);
  EXPECT_NEAR(p.Xmm(v->Points[0].X + w), 10 + 70 - 0.5, 0.05);
}

TEST(PrintBlocks, RowsThatDoNotFitContinueOnANewPageWithTheTitle) {
  TPrint p;
  p.Generate();
  p.AddPage("Sec", {}, true);
  TPrintBlock main(p, "Long", "Long section");
  main.SetChildNColumns(1);
  for (int i = 0; i < 20; ++i) {
    TPrintBlock& b = main.CreateChildBlock({}, "Row" + std::to_string(i));
    for (int k = 0; k < 5; ++k) b.AddLine("row " + std::to_string(i) + " line " + std::to_string(k));
  }
  main.Print();
  // 20 rows of 5 lines (+0.5 between rows) do not fit one page of about 60 interlines.
  ASSERT_GE(p.PageCount(), 3);
  for (int pg = 2; pg <= p.PageCount(); ++pg) {
    const std::vector<std::string> t = p.Page(pg).Texts();
    EXPECT_NE(std::find(t.begin(), t.end(), "Long section"), t.end()) << "page " << pg;
  }
  // Every line printed exactly once, and none below the bottom margin.
  int lines = 0;
  for (int pg = 1; pg <= p.PageCount(); ++pg)
    for (const TPageItem& it : p.Page(pg).Items)
      if (it.Kind == TRecordedKind::rkText && it.Text.starts_with("row ")) {
        ++lines;
        EXPECT_LT(p.Ymm(it.Points[0].Y), p.DYmmPage - p.MargeBFixed) << it.Text;
      }
  EXPECT_EQ(lines, 100);
  // Pages: the document's first, "Sec", then the section's continuations "Long", "Long-1", ...
  const int continuations = p.PageCount() - 2;
  EXPECT_EQ(p.Outlines().back().Destination,
            continuations == 1 ? std::string("Long") : "Long-" + std::to_string(continuations - 1));
}

// A block of two rows that does not fit where it begins, though room for its first row is left: it starts the next
// page whole, not its last row alone under its title repeated.
TEST(PrintBlocks, AShortBlockOfRowsIsNotSplitAcrossPages) {
  TPrint p;
  p.Generate();
  p.AddPage("Sec", {}, true);
  p.YPos = p.DYmmPage - p.MargeBFixed - 14 * p.Interligne;
  TPrintBlock main(p, "Losses", "Short section");
  main.SetChildNColumns(3);
  for (int i = 0; i < 5; ++i) {
    TPrintBlock& b = main.CreateChildBlock({}, "Item" + std::to_string(i));
    for (int k = 0; k < 6; ++k) b.AddLine("item " + std::to_string(i) + " line " + std::to_string(k));
  }
  const int before = p.PageCount();
  main.Print();
  ASSERT_EQ(p.PageCount(), before + 1);
  int onLast = 0;
  for (const TPageItem& it : p.Page(p.PageCount()).Items)
    if (it.Kind == TRecordedKind::rkText && it.Text.starts_with("item ")) ++onLast;
  EXPECT_EQ(onLast, 30);
}

TEST(PrintBlocks, TableOfContentsLinesBecomeLinks) {
  TPrint p;
  p.Generate();
  p.AddPage("Summary", {}, true);
  TPrintBlock toc(p, "Contents", "Contents");
  toc.SetChildNColumns(1);
  toc.SetTableOfContent(true);
  toc.AddLine("Main results", "3", "", "MainResults");
  toc.Print();
  // The title and the page number are both links.
  ASSERT_EQ(p.Links().size(), 2u);
  for (const TPrintLink& l : p.Links()) {
    EXPECT_EQ(l.Destination, "MainResults");
    EXPECT_EQ(l.Page, 2);
    EXPECT_LT(l.X1, l.X2);
  }
}

TEST(PrintBlocks, DifferencesAreHighlighted) {
  const auto report = [](const std::string& value, const TPrint* compared) {
    auto p = std::make_unique<TPrint>();
    p->ComparedPrint = compared;
    p->ShowDifferences = compared != nullptr;
    p->Generate();
    p->AddPage("S", {}, true);
    TPrintBlock b(*p, "Blk", "T");
    b.AddLine("Energy", value, "kWh");
    b.AddLine("Same", "1", "");
    b.Print();
    return p;
  };
  const auto first = report("100", nullptr);
  const auto second = report("120", first.get());
  int yellow = 0;
  for (const TPageItem& it : second->Page(2).Items)
    if (it.Kind == TRecordedKind::rkFillRect && it.Brush.Color == 0x00FFFF) ++yellow;
  EXPECT_EQ(yellow, 1);  // "120" differs, "1" does not
}

// Two variants of one project: the header's project line is the same in both and stays plain on every page, the
// variant's line differs and is marked, whatever the number of pages of each report.
TEST(PrintBlocks, TheHeadersSameProjectIsNotADifference) {
  const auto report = [](const std::string& aVariant, int aPages, const TPrint* aCompared) {
    auto p = std::make_unique<TPrint>();
    p->ComparedPrint = aCompared;
    p->ShowDifferences = aCompared != nullptr;
    p->ProjectName = "Greensboro_Demo";
    p->VariantName = aVariant;
    p->Generate();
    for (int i = 0; i < aPages; ++i) p->AddPage("S" + std::to_string(i), {}, true);
    return p;
  };
  const auto first = report("VC0", 2, nullptr);
  const auto second = report("VC2", 3, first.get());
  for (int pg = 1; pg <= second->PageCount(); ++pg) {
    int marked = 0;
    for (const TPageItem& it : second->Page(pg).Items)
      if (it.Kind == TRecordedKind::rkFillRect && it.Brush.Color == 0x00FFFF) ++marked;
    EXPECT_EQ(marked, 1) << "page " << pg;  // the variant's line only
  }
}

TEST(PrintPages, WideTablesPrintInSlicesOfThirteenColumns) {
  using TSlices = std::vector<std::pair<int, int>>;
  EXPECT_EQ(ResultTableSlices(1, 20), (TSlices{{1, 13}, {14, 7}}));
  EXPECT_EQ(ResultTableSlices(0, 12), (TSlices{{0, 13}}));
  EXPECT_EQ(ResultTableSlices(3, 7), (TSlices{{3, 5}}));
  EXPECT_TRUE(ResultTableSlices(5, 4).empty());
}

TEST(PrintBlocks, ContentIsOnlyReadByTheLayout) {
  // A section long enough to be split over pages: its content stays as the object made it.
  TReportBlockContent root;
  TReportBlockContent& sec = root.AddChild("Section", "Sec");
  sec.ChildColumns = 2;
  for (int i = 0; i < 30; ++i) {
    TReportBlockContent& b = sec.AddChild("Block " + std::to_string(i), "B" + std::to_string(i));
    for (int k = 0; k < 6; ++k) b.AddLine("label " + std::to_string(k), std::to_string(i + k), "kWh");
  }
  const std::vector<std::string> before = [&] {
    std::vector<std::string> v;
    for (const TReportBlockContent& b : sec.Children) v.push_back(b.Name + ":" + std::to_string(b.Lines.size()));
    return v;
  }();
  TPrint p;
  p.Generate();
  PrintContentBlocks(p, root);
  EXPECT_GE(p.PageCount(), 3);
  ASSERT_EQ(sec.Children.size(), 30u);
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(sec.Children[i].Name + ":" + std::to_string(sec.Children[i].Lines.size()), before[i]);
  // Every value printed once.
  int values = 0;
  for (int pg = 1; pg <= p.PageCount(); ++pg)
    for (const TPageItem& it : p.Page(pg).Items)
      if (it.Kind == TRecordedKind::rkText && it.Text == "kWh") ++values;
  EXPECT_EQ(values, 30 * 6);
}

// A separator between main blocks is a line of space, not an empty frame: the page draws what it draws without
// it, the next block an interline lower.
TEST(PrintContent, SeparatorBetweenMainBlocksIsSpace) {
  const auto layout = [](bool aSeparator, int& bDrawn, double& bYOfB) {
    TReportBlockContent root;
    root.AddChild("A", "A").AddLine("line of A");
    if (aSeparator) root.AddChild({}, "LineSeparator");
    root.AddChild("B", "B").AddLine("line of B");
    TPrint p;
    p.Generate();
    PrintContentBlocks(p, root);
    bDrawn = 0;
    for (const TPageItem& it : p.Page(p.PageCount()).Items) {
      bDrawn += it.Kind != TRecordedKind::rkText;
      if (it.Kind == TRecordedKind::rkText && it.Text == "line of B") bYOfB = p.Ymm(it.Points[0].Y);
    }
    return p.Interligne;
  };
  int drawnWith = 0, drawnWithout = 0;
  double yWith = 0, yWithout = 0;
  const double interline = layout(true, drawnWith, yWith);
  layout(false, drawnWithout, yWithout);
  ASSERT_GT(yWithout, 0);
  EXPECT_EQ(drawnWith, drawnWithout);
  EXPECT_NEAR(yWith - yWithout, interline, 25.4 / 600);  // within a device pixel
}

// A block's lines centred in their own size: the heading sits in the middle of the page in 14 points and the next
// line starts 14/8 of a body line lower; the plain block's line starts at the margin in the body's 8 points.
TEST(PrintContent, CentredLinesInTheirOwnSize) {
  TReportBlockContent root;
  TReportBlockContent& page = root.AddChild({}, "Page");
  TReportBlockContent& head = page.AddChild({}, "Head");
  head.BlockWidth = 99;
  head.LineColumns = {93, 1, 1};
  head.TextCentred = true;
  head.TextSizePt = 14;
  head.AddLine("Heading");
  head.AddLine("Second");
  TReportBlockContent& body = page.AddChild({}, "Body");
  body.BlockWidth = 99;
  body.LineColumns = {93, 1, 1};
  body.AddLine("Body line");
  TPrint p;
  p.Generate();
  PrintContentBlocks(p, root);
  double xHead = -1, yHead = 0, ySecond = 0, xBody = -1, sizeHead = 0, sizeBody = 0, wHead = 0;
  for (const TPageItem& it : p.Page(p.PageCount()).Items) {
    if (it.Kind != TRecordedKind::rkText) continue;
    if (it.Text == "Heading") {
      xHead = p.Xmm(it.Points[0].X);
      yHead = p.Ymm(it.Points[0].Y);
      sizeHead = it.Font.Size;
    }
    if (it.Text == "Second") ySecond = p.Ymm(it.Points[0].Y);
    if (it.Text == "Body line") {
      xBody = p.Xmm(it.Points[0].X);
      sizeBody = it.Font.Size;
    }
  }
  ASSERT_GE(xHead, 0);
  ASSERT_GE(xBody, 0);
  EXPECT_EQ(sizeHead, 14);
  EXPECT_EQ(sizeBody, 8);
  p.SetFontType(tFontType::ftBodyText);
  p.Canvas->Font.Size = 14;
  wHead = p.TextWidthmm("Heading");
  // The heading's middle is near the page's middle, well right of the body's margin.
  EXPECT_NEAR(xHead + wHead / 2, p.DXmmPage / 2, 12);
  EXPECT_GT(xHead, xBody + 40);
  EXPECT_NEAR(ySecond - yHead, p.Interligne * 14 / 8, 0.1);
}

// Lines of a large-text block keep their label, value and unit shares of a block wider than 95 mm; the others take
// the shares as millimetres.
TEST(PrintContent, LargeTextLinesKeepTheirSharesOfAWideBlock) {
  for (bool large : {true, false}) {
    TReportBlockContent root;
    TReportBlockContent& page = root.AddChild({}, "Page");
    TReportBlockContent& b = page.AddChild({}, "Thresholds");
    b.BlockWidth = 99;
    b.LineColumns = {170, 15, 15};
    b.LargeText = large;
    b.AddLine("Threshold", "300", "Wm2");
    TPrint p;
    p.Generate();
    PrintContentBlocks(p, root);
    double xTitle = -1, xUnit = -1;
    for (const TPageItem& it : p.Page(p.PageCount()).Items) {
      if (it.Kind != TRecordedKind::rkText) continue;
      if (it.Text == "Threshold") xTitle = p.Xmm(it.Points[0].X);
      if (it.Text == "Wm2") xUnit = p.Xmm(it.Points[0].X);
    }
    ASSERT_GE(xTitle, 0);
    ASSERT_GE(xUnit, 0);
    // 190 mm of printable width: the unit column begins 185/200 of it from the left edge. Taken as millimetres, the
    // 200 of the shares do not fit the block's 190 and the unit goes elsewhere.
    if (large)
      EXPECT_NEAR(xUnit - 10, 190.0 * 185 / 200, 1.5);
    else
      EXPECT_GT(std::abs(xUnit - 10 - 190.0 * 185 / 200), 5);
  }
}

// A table's columns are as wide as their texts ask in characters (a unit's "²" is one), none narrower than two
// grid columns while the grid holds them: no heading runs into the next one.
TEST(PrintContent, TableHeadingsKeepApart) {
  TReportBlockContent root;
  TReportBlockContent& t = root.AddChild("Table", "T");
  t.BlockWidth = 99;
  t.Table.push_back({"", "GlobHor", "DiffHor", "T_Amb", "GlobInc", "GlobEff", "EArray", "E_Grid", "PR"});
  t.Table.push_back({"", "kWh/m²/mth", "kWh/m²/mth", "°C", "kWh/m²/mth", "kWh/m²/mth", "kWh/mth", "kWh/mth", "ratio"});
  t.Table.push_back({"September", "132.8", "60.04", "20.08", "152.0", "148.8", "808.6", "791.4", "0.868"});
  TPrint p;
  p.Generate();
  PrintContentBlocks(p, root);
  std::vector<std::pair<double, std::string>> heads;
  for (const TPageItem& it : p.Page(p.PageCount()).Items)
    if (it.Kind == TRecordedKind::rkText && it.Text.size() > 1 && std::string("GlobHor DiffHor T_Amb GlobInc GlobEff EArray E_Grid PR").find(it.Text) != std::string::npos)
      heads.emplace_back(p.Xmm(it.Points[0].X), it.Text);
  ASSERT_EQ(heads.size(), 8u);
  std::sort(heads.begin(), heads.end());
  for (size_t i = 0; i + 1 < heads.size(); ++i)
    EXPECT_GT(heads[i + 1].first - heads[i].first, 1.15 * p.TextWidthmm(heads[i].second)) << heads[i].second;
}

// An image block holding a table that no drawer draws as a picture prints its lines and then its table's texts.
TEST(PrintContent, AnUndrawnTableImageKeepsItsLines) {
  TReportBlockContent root;
  TReportBlockContent& sec = root.AddChild("Section", "Sec");
  TReportBlockContent& pf = sec.AddChild("Power factor", "PF");
  pf.AddLine("Average cos(phi)", "0.950", {});
  pf.Image = TReportImageSlot{{}, 1.0, -1.0, 99, -1.0};
  pf.Table = {{"", "Jan", "Feb"}, {"Cos(phi)", "0.800", "0.900"}};
  TPrint p;
  p.Generate();
  PrintContentBlocks(p, root);
  std::vector<std::string> texts;
  for (const TPageItem& it : p.Page(p.PageCount()).Items)
    if (it.Kind == TRecordedKind::rkText) texts.push_back(it.Text);
  for (const char* t : {"Average cos(phi)", "0.950", "Jan", "0.800", "0.900"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
}

// A report table block given the compared variant's same table shows the cells that differ from it (a value, or a
// line the other lacks) on their highlight; without one nothing is highlighted.
TEST(PrintContent, AReportTableBlockHighlightsWhatDiffersFromTheComparedTable) {
  const auto highlighted = [](bool aCompared) {
    TReportBlockContent root;
    TReportBlockContent& sec = root.AddChild("Costs", "Sec");
    sec.BlockWidth = 99;
    TReportBlockContent& t = sec.AddChild({}, "CostTable");
    t.BlockWidth = 99;
    t.Table = {{"@Item", "@Total"}, {"", "@EUR"}, {"Modules", "1000"}, {"Inverter", "400"}, {"Cables", "50"}};
    t.DrawTableAsReportTable(2);
    if (aCompared)
      t.Image->ComparedTable = {{"Item", "Total"}, {"", "EUR"}, {"Modules", "1000"}, {"Inverter", "450"}};
    TPrint p;
    p.Generate();
    PrintContentBlocks(p, root);
    std::vector<std::string> texts;
    for (const TPageItem& it : p.Page(p.PageCount()).Items)
      if (it.Kind == TRecordedKind::rkText && !it.TransparentText) texts.push_back(it.Text);
    std::sort(texts.begin(), texts.end());
    return texts;
  };
  EXPECT_EQ(highlighted(true), (std::vector<std::string>{"400", "50", "Cables"}));
  EXPECT_TRUE(highlighted(false).empty());
}

// A table image given its size in pixels is drawn as a report table: its texts on the page with the table's
// frame lines, where the same table without a size is printed as texts alone.
TEST(PrintContent, ATableImageOfAGivenSizeIsDrawnAsATable) {
  const auto print = [](int aWidth, int aHeight, std::vector<std::string>& bTexts) {
    TReportBlockContent root;
    TReportBlockContent& sec = root.AddChild("Section", "Sec");
    TReportBlockContent& t = sec.AddChild({}, "Points");
    t.Image = TReportImageSlot{{}, 1, 0, 1, -1};
    t.Image->TableWidth = aWidth;
    t.Image->TableHeight = aHeight;
    t.Table = {{"", "Low", "High", ""}, {"Flow", "1.25", "3.50", "m3/h"}};
    TPrint p;
    p.Generate();
    PrintContentBlocks(p, root);
    int lines = 0;
    for (const TPageItem& it : p.Page(p.PageCount()).Items) {
      if (it.Kind == TRecordedKind::rkText) bTexts.push_back(it.Text);
      if (it.Kind == TRecordedKind::rkLine || it.Kind == TRecordedKind::rkPolyline) ++lines;
    }
    return lines;
  };
  std::vector<std::string> drawn, plain;
  const int drawnLines = print(345, 68, drawn), plainLines = print(0, 0, plain);
  for (const char* t : {"Low", "High", "Flow", "1.25", "3.50", "m3/h"})
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), t), drawn.end()) << t;
  EXPECT_GT(drawnLines, plainLines);
}

// A block's table drawn as a report table: its header lines (the captions and the units under them) bold, their
// bold marks gone, the rows plain; columns past the page width go into a band below that repeats the row labels.
TEST(PrintContent, AReportTableBlockHasItsHeaderLinesAndItsBands) {
  struct TCase {
    int Columns;
    int LabelsAtLeast;
  };
  for (const TCase c : {TCase{3, 1}, TCase{16, 2}}) {
    SCOPED_TRACE(c.Columns);
    TReportBlockContent root;
    TReportBlockContent& sec = root.AddChild("Costs", "Sec");
    sec.BlockWidth = 99;
    TReportBlockContent& t = sec.AddChild({}, "CostTable");
    t.BlockWidth = 99;
    std::vector<std::string> head{"@Item"}, units{""}, row{"Inverter"};
    for (int k = 1; k <= c.Columns; ++k) {
      head.push_back("@Yearly cost " + std::to_string(k));
      units.push_back("EUR/yr");
      row.push_back(std::to_string(1000 + k));
    }
    t.Table = {head, units, row};
    t.DrawTableAsReportTable(2);
    TPrint p;
    p.Generate();
    PrintContentBlocks(p, root);
    int labels = 0, boldUnits = 0, plainValues = 0;
    std::set<std::string> texts;
    for (const TPageItem& it : p.Page(p.PageCount()).Items) {
      if (it.Kind != TRecordedKind::rkText) continue;
      texts.insert(it.Text);
      labels += it.Text == "Inverter";
      boldUnits += it.Text == "EUR/yr" && it.Font.Bold;
      plainValues += it.Text == "1001" && !it.Font.Bold;
    }
    EXPECT_TRUE(texts.count("Item"));
    EXPECT_FALSE(texts.count("@Item"));
    EXPECT_TRUE(texts.count("Yearly cost " + std::to_string(c.Columns)));
    EXPECT_TRUE(texts.count(std::to_string(1000 + c.Columns)));
    EXPECT_GE(boldUnits, 1);
    EXPECT_EQ(plainValues, 1);
    EXPECT_GE(labels, c.LabelsAtLeast);
  }
}

// A table of more columns than the block's grid holds loses none: its columns wrap into bands below, each band
// repeating the row labels.
TEST(PrintContent, WideTableKeepsEveryColumnInBands) {
  TReportBlockContent root;
  TReportBlockContent& t = root.AddChild("Table", "T");
  t.BlockWidth = 99;
  std::vector<std::string> head{""}, row{"Label"};
  for (int c = 1; c <= 24; ++c) {
    head.push_back("Heading " + std::to_string(c));
    row.push_back(std::to_string(100 + c));
  }
  t.Table = {head, row};
  TPrint p;
  p.Generate();
  PrintContentBlocks(p, root);
  int labels = 0;
  std::set<std::string> texts;
  for (const TPageItem& it : p.Page(p.PageCount()).Items)
    if (it.Kind == TRecordedKind::rkText) {
      texts.insert(it.Text);
      labels += it.Text == "Label";
    }
  for (size_t c = 1; c < head.size(); ++c) {
    EXPECT_TRUE(texts.count(head[c])) << head[c];
    EXPECT_TRUE(texts.count(row[c])) << row[c];
  }
  EXPECT_GE(labels, 2);
}

}  // namespace
}  // namespace tarvik

#include "report/document/content_print.h"

namespace tarvik {
namespace {

TEST(PrintContent, OwnPageOrTheParentsBlock) {
  int made = 0;
  TPrintOptions seen;
  TContentPrint obj("Module", "PV module", {TPrintOption::proPannSTCPower}, [&](const TPrintOptions& o) {
    ++made;
    seen = o;
    TReportBlockContent c;
    c.Name = "PVModule";
    c.Title = "PV module";
    c.AddLine("Nominal power", "400", "Wp");
    return c;
  });
  TPrint p;
  p.SetPrintObject(&obj);
  p.Generate();
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(seen.Has(TPrintOption::proPannSTCPower));
  ASSERT_EQ(p.PageCount(), 1);
  EXPECT_EQ(p.Outlines().front().Destination, "Module");
  EXPECT_NE(p.Page(1).FindText("400"), nullptr);
  // Inside another object's block: its lines join that block, no page is added.
  TPrint q;
  q.Generate();
  TPrintBlock parent(q, "Parent", "Parent");
  obj.Print(q, {}, &parent);
  EXPECT_EQ(q.PageCount(), 1);
  parent.Print();
  EXPECT_EQ(q.Texts().at("Parent-ColValue"), "400");
}

// A slot holding a cell table draws that table (with the block's lines), not the block's texts.
TEST(PrintContent, ASlotsCellTableIsDrawnInPlaceOfItsTexts) {
  class TOneCell final : public TTableau {
   public:
    TOneCell() : TTableau(tmPrint, {}, 690, 120) {
      NCol = 2;
      NLig = 1;
      SetupStandard();
      SetupCadres(6);
    }
    void Paint() override {
      TTableau::Paint();
      TextCell("drawn cell", 2, 1);
    }
  };
  TReportBlockContent root;
  TReportBlockContent& sec = root.AddChild("Section", "Sec");
  TReportBlockContent& b = sec.AddChild({}, "Cells");
  b.AddLine("line of the block");
  b.Table = {{"text only"}};
  b.Image = TReportImageSlot{{}, 1.0, -1.0, 99, -1.0};
  b.Image->CellTable = std::make_shared<TOneCell>();
  TPrint p;
  p.Generate();
  PrintContentBlocks(p, root);
  std::set<std::string> texts;
  for (int pg = 1; pg <= p.PageCount(); ++pg)
    for (const TPageItem& it : p.Page(pg).Items)
      if (it.Kind == TRecordedKind::rkText) texts.insert(it.Text);
  EXPECT_TRUE(texts.count("drawn cell"));
  EXPECT_TRUE(texts.count("line of the block"));
  EXPECT_FALSE(texts.count("text only"));
}

}  // namespace
}  // namespace tarvik
