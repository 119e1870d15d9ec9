// The RTF subset of the report's formatted texts, read by hand-written examples, and the rich-text block over
// pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "report/document/print.h"
#include "report/document/print_block.h"
#include "report/document/rich_text.h"

namespace tarvik {
namespace {

TEST(RichText, RunsCarryTheirFormatting) {
  const TRichText t = ReadRichText(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
      "\\fs20 Plain {\\b bold} {\\i it}{\\ul u}\\ulnone  {\\cf2 blue}\\par {\\fs32 Big}\\par}");
  // The text ends in \par, yet only two paragraphs are expected: a closing \par must not open an
  // empty third one. The assert also stops the test before Paragraphs[0] is indexed.
  ASSERT_EQ(t.Paragraphs.size(), 2u);
  const std::vector<TRichRun>& r = t.Paragraphs[0].Runs;
  struct TExpect {
    std::string Text;
    bool Bold, Italic, Underline;
    // Colours hold blue in the high byte and red in the low one. The table's first entry is the
    // empty one before the first semicolon, so \cf2 picks \red0\green0\blue255, expected as
    // 0xFF0000.
    TPlotColor Color;
    int Size;
  } expect[] = {
      {"Plain ", false, false, false, kClBlack, 10}, {"bold", true, false, false, kClBlack, 10},
      {" ", false, false, false, kClBlack, 10},      {"it", false, true, false, kClBlack, 10},
      {"u", false, false, true, kClBlack, 10},       {" ", false, false, false, kClBlack, 10},
      {"blue", false, false, false, 0xFF0000, 10},
  };
  // A fatal check, since the loop indexes both arrays by the same i.
  ASSERT_EQ(r.size(), std::size(expect));
  for (size_t i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i].Text, expect[i].Text) << i;
    EXPECT_EQ(r[i].Bold, expect[i].Bold) << i;
    EXPECT_EQ(r[i].Italic, expect[i].Italic) << i;
    EXPECT_EQ(r[i].Underline, expect[i].Underline) << i;
    EXPECT_EQ(r[i].Color, expect[i].Color) << i;
    EXPECT_EQ(r[i].SizePt, expect[i].Size) << i;
  }
  EXPECT_EQ(t.Paragraphs[1].Runs.at(0).SizePt, 16);
}

TEST(RichText, CharactersAndSkippedGroups) {
  struct TCase {
    std::string In;
    std::vector<std::string> Lines;
  } cases[] = {
      {"{\\rtf1 Caf\\'e9 \\u8364? \\u-3913?}", {"Café € \xEF\x82\xB7"}},  // -3913 + 65536 = U+F0B7
      {"{\\rtf1\\uc0 \\u65\\u66 C}", {"ABC"}},
      {"{\\rtf1{\\*\\unknown hidden}{\\info{\\title T}}shown\\line next}", {"shown", "next"}},
      {"{\\rtf1 a\\{b\\}c\\\\d\\tab e}", {"a{b}c\\d e"}},
      {"{\\rtf1 \\'80\\'92\\'99}", {"€’™"}},
      {"line one\r\nline two", {"line one", "line two"}},
      {"{\\rtf1 unclosed {\\b group", {"unclosed group"}},
  };
  for (const TCase& c : cases) EXPECT_EQ(ReadRichText(c.In).PlainLines(), c.Lines) << c.In;
}

// The deep text is dropped, but its closing braces must still be matched: if the reader lost count
// while skipping, " end" would be lost or misplaced.
TEST(RichText, NestingBeyondTheLimitIsSkipped) {
  std::string s = "{\\rtf1 top";
  for (int i = 0; i < 200; ++i) s += "{";
  s += "deep";
  for (int i = 0; i < 200; ++i) s += "}";
  s += " end}";
  EXPECT_EQ(ReadRichText(s).PlainLines(), (std::vector<std::string>{"top end"}));
}

TEST(RichText, WrittenTextReadsBackToTheSameRuns) {
  TRichText t;
  TRichParagraph p1;
  // Braces and the backslash are RTF syntax, so the writer has to escape them for this run to
  // survive.
  p1.Runs.push_back(TRichRun{.Text = "Plain {braces} \\ back"});
  p1.Runs.push_back(TRichRun{.Text = "bold red 12", .Bold = true, .Color = 0x0000FF, .SizePt = 12});
  TRichParagraph p2;  // an empty paragraph between two
  TRichParagraph p3;
  // Two-byte and three-byte UTF-8 characters, the last one outside Windows-1252. This run shares
  // its colour with the next, which must not add a second table entry.
  p3.Runs.push_back(TRichRun{.Text = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD", .Italic = true, .Underline = true, .Color = 0x00FF00});
  p3.Runs.push_back(TRichRun{.Text = "green again", .Color = 0x00FF00, .SizePt = 9});
  t.Paragraphs = {p1, p2, p3};
  const std::string rtf = WriteRichText(t);
  EXPECT_TRUE(IsRichText(rtf));
  // Two distinct colours in the table, past the automatic entry.
  EXPECT_NE(rtf.find("{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green255\\blue0;}"), std::string::npos) << rtf;
  const TRichText back = ReadRichText(rtf);
  ASSERT_EQ(back.Paragraphs.size(), 3u) << rtf;
  // Compares whole runs, so text, flags, colour and size must all survive; p2 must come back with
  // no runs.
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(back.Paragraphs[k].Runs, t.Paragraphs[k].Runs) << k << "\n" << rtf;
}

// Strike-out, highlight, alignment and bullets come back as written; a paragraph's properties end at the next
// paragraph that has none, as a rich edit reads them.
TEST(RichText, ParagraphPropertiesStrikeOutAndHighlightReadBack) {
  TRichText t;
  TRichParagraph centred, bullet, plain, right;
  centred.Align = TRichAlign::raCenter;
  centred.Runs.push_back(TRichRun{.Text = "struck", .Strike = true});
  centred.Runs.push_back(TRichRun{.Text = "marked", .Color = 0x0000FF, .Back = 0x00FFFF});
  bullet.Bullet = true;
  bullet.Runs.push_back(TRichRun{.Text = "a point"});
  // Follows a bulleted paragraph and precedes a right-aligned one, so a bullet or alignment
  // leaking from a neighbour shows up here.
  plain.Runs.push_back(TRichRun{.Text = "back to plain"});
  right.Align = TRichAlign::raRight;
  right.Bullet = true;
  right.Runs.push_back(TRichRun{.Text = "right point"});
  t.Paragraphs = {centred, bullet, plain, right};
  const std::string rtf = WriteRichText(t);
  const TRichText back = ReadRichText(rtf);
  ASSERT_EQ(back.Paragraphs.size(), 4u) << rtf;
  // Compares the paragraphs themselves, not just their runs, so Align and Bullet count too.
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(back.Paragraphs[k], t.Paragraphs[k]) << k << "\n" << rtf;
  EXPECT_EQ(back.PlainLines(), (std::vector<std::string>{"struckmarked", "a point", "back to plain", "right point"}));
  // What another writer puts around a bullet (its shown glyph in a \pntext group) is not text.
  const TRichText other = ReadRichText(
      "{\\rtf1{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}\\qc one\\par two}");
  ASSERT_EQ(other.Paragraphs.size(), 2u);
  EXPECT_EQ(other.PlainLines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(other.Paragraphs[0].Bullet && other.Paragraphs[1].Bullet);  // until \pard
  // \qc was given once, before the first \par, and stays in force for the second paragraph just as
  // the bullet does.
  EXPECT_EQ(other.Paragraphs[1].Align, TRichAlign::raCenter);
}

TEST(RichTextBlock, LongTextContinuesOnPagesWithTheTitle) {
  TPrint p;
  p.Generate();
  std::string text = "{\\rtf1 ";
  for (int i = 0; i < 150; ++i) text += "Paragraph " + std::to_string(i) + " of the notes\\par ";
  text += "}";
  TRichEditBlock b(p, "VCNotes", "Notes");
  ASSERT_TRUE(b.SetTextForRichEdit(text));
  b.Print();
  // Page 1 comes from Generate and the block starts on page 2, so at least three pages are needed
  // to exercise a continuation.
  ASSERT_GE(p.PageCount(), 3);
  int paragraphs = 0;
  for (int pg = 2; pg <= p.PageCount(); ++pg) {
    const std::vector<std::string> t = p.Page(pg).Texts();
    EXPECT_NE(std::find(t.begin(), t.end(), "Notes"), t.end()) << pg;
    for (const std::string& s : t) paragraphs += s.starts_with("Paragraph ") ? 1 : 0;
  }
  // The sum over the pages shows a paragraph lost or printed twice at a page break.
  EXPECT_EQ(paragraphs, 150);
}

TEST(RichTextBlock, EmptyTextPrintsNothingAndTextAtThePageEndStartsAPage) {
  TPrint p;
  p.Generate();
  TRichEditBlock empty(p, "Notes", "Notes");
  EXPECT_FALSE(empty.SetTextForRichEdit("{\\rtf1 }"));
  // Taken before printing: a block without text must neither move the position nor add a page,
  // although blocks start on a new page unless told otherwise.
  const double y = p.YPos;
  empty.Print();
  EXPECT_EQ(p.PageCount(), 1);
  EXPECT_DOUBLE_EQ(p.YPos, y);
  // One page only, and no room left on it: the text is printed on the next page rather than dropped.
  TRichEditBlock late(p, "Notes", "Notes");
  late.SetStartOnNewPage(false);
  late.SetMultiPage(false);
  late.SetTextForRichEdit("a short note");
  // Leaves two line spacings plus 1 above the bottom margin, too little for the block.
  p.YPos = p.DYmmPage - p.MargeB - 2 * p.Interligne - 1;
  late.Print();
  ASSERT_EQ(p.PageCount(), 2);
  const std::vector<std::string> t = p.Page(2).Texts();
  EXPECT_NE(std::find(t.begin(), t.end(), "a short note"), t.end());
}

// A text block made under a section's block belongs to the section's report and is keyed under it: handed to the
// section, it prints within it and records its lines under that key.
TEST(RichTextBlock, ABlockMadeUnderASectionPrintsWithinIt) {
  TPrint p;
  p.Generate();
  p.AddPage("Sec", {}, true);
  TPrintBlock section(p, "Report", "Report");
  // Built from the section rather than from the report; the report is reached through it, and the
  // key becomes the section's key, a dash and its own: "Report-Notes".
  auto notes = std::make_unique<TRichEditBlock>(section, "Notes", std::string());
  EXPECT_EQ(&notes->GetPrint(), &p);
  EXPECT_FALSE(notes->IsMain());
  EXPECT_EQ(notes->GetBlockKey(), "Report-Notes");
  notes->SetStartOnNewPage(false);
  ASSERT_TRUE(notes->SetTextForRichEdit("a note of the section"));
  // Ownership passes to the section here and notes becomes null, so everything asked of the block
  // directly has to come before this line.
  ASSERT_TRUE(section.AddChildBlock(std::move(notes)));
  section.Print();
  const std::vector<std::string> t = p.Page(p.PageCount()).Texts();
  EXPECT_NE(std::find(t.begin(), t.end(), "a note of the section"), t.end());
  const auto& texts = p.Texts();
  // Matches the key by prefix, so whatever is appended to "Report-Notes" for a single line does
  // not matter.
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const auto& e) {
    return e.first.starts_with("Report-Notes") && e.second == "a note of the section";
  }));
}

}  // namespace
}  // namespace tarvik
