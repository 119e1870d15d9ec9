// The rich-text window as its user works it: the caller's lines come in as plain text or rich text, the tool bars
// format the selection, OK gives the text back as rich text and Cancel gives back nothing. The same bars serve the
// summary window's notebooks (summary_form_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <QToolBar>

#include "ui_test_app.h"
#include "user_actions.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/rich_edit_form.h"
#include "ui/framework/rich_text_tools.h"

namespace tarvik::ui {
namespace {

using tarvik_testing::Press;

// Runs the dialog on aText; aWhile acts on the open dialog, then aButton closes it.
int RunEditor(std::vector<std::string>& bText, const std::function<void(TRichEditForm&)>& aWhile,
              const QString& aButton) {
  // The application has to exist before the dialog does, since Qt cannot build a widget without
  // one.
  tarvik_testing::EnsureUiApp();
  TRichEditForm dlg(nullptr);
  // A zero timer fires only from a running event loop, so it is set before Execute, which then
  // blocks until the button is pressed. An ASSERT failing inside aWhile returns from aWhile alone;
  // the press still follows and the dialog does not stay open.
  QTimer::singleShot(0, &dlg, [&] {
    aWhile(dlg);
    Press(dlg, aButton);
  });
  return dlg.Execute(bText);
}

// Goes through the bar's own action rather than the editor's selectAll, so the command itself is
// exercised too.
void SelectAll(TRichEditForm& aDlg) { aDlg.Tools().Command("SelectAll")->trigger(); }

TEST(RichEditForm, PlainLinesComeBackAsRichTextOnOkAndCancelLeavesThemAlone) {
  const std::vector<std::string> plain = {"First line", "Second line"};
  std::vector<std::string> text = plain;
  // Typing before Cancel gives the dialog an edit to throw away. The same vector then serves the
  // OK run, which therefore still starts from the two plain lines.
  EXPECT_EQ(RunEditor(text, [](TRichEditForm& d) { QTest::keyClicks(d.Editor(), "typed "); }, "CancelBtn"),
            mrCancel);
  EXPECT_EQ(text, plain);  // untouched, not even rewritten as rich text

  EXPECT_EQ(RunEditor(text, [](TRichEditForm& d) {
              EXPECT_EQ(d.Editor()->toPlainText(), QStringLiteral("First line\nSecond line"));
              // Keys go in at the caret, so it is moved to the end first; the added words then
              // belong to the second line.
              d.Editor()->moveCursor(QTextCursor::End);
              QTest::keyClicks(d.Editor(), " and more");
            }, "OKBtn"),
            mrOk);
  // Guards the front() below, which is undefined on an empty vector.
  ASSERT_FALSE(text.empty());
  // rfind with position 0 can match only at the very start: 0 means the prefix is there, npos that
  // it is not.
  EXPECT_EQ(text.front().rfind("{\\rtf", 0), 0u) << text.front();  // rich text now
  // The lines are compared through a fresh editor because the rich text holds markup around the
  // words.
  QTextEdit back;
  QStringList lines;
  for (const std::string& l : text) lines << QString::fromStdString(l);
  RichEditLoadLines(&back, lines);
  EXPECT_EQ(back.toPlainText(), QStringLiteral("First line\nSecond line and more"));
}

// Each bar's format survives the way out as rich text and back in, as the report reads it later.
TEST(RichEditForm, EveryFormatOfTheBarsMakesTheRoundTrip) {
  // One row for each command: the name given to Command(), and the check that its format is still
  // there after reloading.
  struct TCase {
    const char* Command;
    std::function<bool(const QTextEdit&)> Holds;  // on the text loaded back, first character selected
  };
  // A cursor's charFormat() describes the character before it, so position 1 reads the first
  // letter of the text.
  const auto charFormat = [](const QTextEdit& e) {
    QTextCursor c(e.document());
    c.setPosition(1);
    return c.charFormat();
  };
  // The size row starts from 10, so a size left unchanged fails the 10.5 bound. Both colour rows
  // expect the colour that the ChooseColor hook returns below.
  const std::vector<TCase> cases = {
      {"Bold", [&](const QTextEdit& e) { return charFormat(e).fontWeight() >= QFont::Bold; }},
      {"Italic", [&](const QTextEdit& e) { return charFormat(e).fontItalic(); }},
      {"Underline", [&](const QTextEdit& e) { return charFormat(e).fontUnderline(); }},
      {"Strikeout", [&](const QTextEdit& e) { return charFormat(e).fontStrikeOut(); }},
      {"IncreaseFontSize", [&](const QTextEdit& e) { return charFormat(e).fontPointSize() > 10.5; }},
      {"FontColor", [&](const QTextEdit& e) { return charFormat(e).foreground().color() == QColor(200, 0, 0); }},
      {"BackgroundColor",
       [&](const QTextEdit& e) { return charFormat(e).background().color() == QColor(200, 0, 0); }},
      {"BulletPoints", [](const QTextEdit& e) { return e.document()->firstBlock().textList() != nullptr; }},
      {"CenterAlignment",
       [](const QTextEdit& e) { return e.document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter; }},
      {"RightAlignment",
       [](const QTextEdit& e) { return e.document()->firstBlock().blockFormat().alignment() & Qt::AlignRight; }},
  };
  // Each row gets its own dialog and text, so one command's format cannot pass for another's.
  for (const TCase& c : cases) {
    std::vector<std::string> text = {"Formatted words"};
    RunEditor(text, [&](TRichEditForm& d) {
      // The hook answers in place of a user's choice; it is set for every row, though only the two
      // colour commands have a use for it.
      d.Tools().ChooseColor = [](const QColor&) { return QColor(200, 0, 0); };
      RichEditSetSelSize(d.Editor(), 10);
      SelectAll(d);
      // Set again now that the whole text is selected, so that IncreaseFontSize starts from a
      // known 10 on every character.
      RichEditSetSelSize(d.Editor(), 10);
      d.Tools().Command(c.Command)->trigger();
    }, "OKBtn");
    QTextEdit back;
    QStringList lines;
    for (const std::string& l : text) lines << QString::fromStdString(l);
    RichEditLoadLines(&back, lines);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Formatted words")) << c.Command;
    EXPECT_TRUE(c.Holds(back)) << c.Command;
  }
}

TEST(RichEditForm, FontSizeStaysWithinSixToThirtySixAndClearingResetsIt) {
  std::vector<std::string> text = {"Some words"};
  RunEditor(text, [](TRichEditForm& d) {
    SelectAll(d);
    // At the upper limit one more increase leaves 36, and at the lower one a decrease leaves 6.
    // The increase from 6 to 7 then shows that a size at its limit can still move the other way,
    // by one.
    RichEditSetSelSize(d.Editor(), 36);
    d.Tools().Command("IncreaseFontSize")->trigger();
    EXPECT_EQ(RichEditGetSelSize(d.Editor()), 36);
    RichEditSetSelSize(d.Editor(), 6);
    d.Tools().Command("DecreaseFontSize")->trigger();
    EXPECT_EQ(RichEditGetSelSize(d.Editor()), 6);
    d.Tools().Command("IncreaseFontSize")->trigger();
    EXPECT_EQ(RichEditGetSelSize(d.Editor()), 7);
    // A cancelled colour choice changes nothing.
    d.Tools().ChooseColor = [](const QColor&) { return QColor(); };
    // The hook now returns a default QColor, which is invalid; the command has to take that as no
    // choice and not apply it as a colour.
    const QColor before = d.Editor()->textColor();
    d.Tools().Command("FontColor")->trigger();
    EXPECT_EQ(d.Editor()->textColor(), before);
  }, "CancelBtn");
}

// The window keeps at least 800 x 690; the selection bar runs Select all, Deselect, Undo, Delete; every command but
// the two colour choices has its picture.
TEST(RichEditForm, TheWindowsLeastSizeTheSelectionBarsOrderAndThePictures) {
  tarvik_testing::EnsureUiApp();
  TRichEditForm dlg(nullptr);
  EXPECT_EQ(dlg.minimumSize(), QSize(800, 690));
  QStringList order;
  // actions() lists them in the order they stand on the bar, and the list comparison fails on a
  // swapped, missing or extra one.
  for (QAction* a : dlg.Tools().SelectionBar()->actions()) order << a->objectName();
  EXPECT_EQ(order, (QStringList{QStringLiteral("SelectAllAction"), QStringLiteral("DeselectAllAction"),
                                QStringLiteral("UndoAction"), QStringLiteral("DeleteAction")}));
  for (QToolBar* bar : dlg.Tools().Bars())
    for (QAction* a : bar->actions()) {
      const bool colour = a->objectName() == QStringLiteral("FontColorAction") || a->objectName() == QStringLiteral("BackgroundColorAction");
      // Checked both ways: a colour command must have no image name, all others must have one. A
      // separator added to a bar would fail here, being an action without a picture.
      EXPECT_EQ(a->property("ImageName").toString().isEmpty(), colour) << a->objectName().toStdString();
    }
  EXPECT_EQ(dlg.Tools().Command("Undo")->property("ImageName").toString(), QStringLiteral("Undo"));
  // The picture's name need not be the command's: Strikeout has one of its own.
  EXPECT_EQ(dlg.Tools().Command("Strikeout")->property("ImageName").toString(), QStringLiteral("FontStrikethroughAB"));
}

TEST(RichEditForm, TheBarsStandFortyPixelsHighOnTheGreyPanelBesideTheBlueStrip) {
  tarvik_testing::EnsureUiApp();
  TRichEditForm dlg(nullptr);
  auto* flow = dlg.findChild<QWidget*>(QStringLiteral("FlowPanel"));
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->palette().color(QPalette::Window), QColor(0xE1, 0xE1, 0xE1));
  EXPECT_EQ(dlg.findChild<QWidget*>(QStringLiteral("ColorPanel"))->palette().color(QPalette::Window),
            QColor(0xB3, 0xD2, 0xFF));
  for (QToolBar* bar : dlg.Tools().Bars()) {
    EXPECT_EQ(bar->parentWidget(), flow);
    // Equal minimum and maximum fix the height, so the layout can neither stretch nor squeeze a
    // bar.
    EXPECT_EQ(bar->minimumHeight(), 40);
    EXPECT_EQ(bar->maximumHeight(), 40);
  }
}

TEST(RichEditForm, ANarrowBarShowsTheFirstCharactersOfItsCaption) {
  // With 60 as the second argument, the limit lies between 69 and 70: 70 keeps the whole caption,
  // 69 cuts it to five letters and three dots.
  EXPECT_EQ(FitToolBarCaption(QStringLiteral("Paragraph"), 60, 100), QStringLiteral("Paragraph"));
  EXPECT_EQ(FitToolBarCaption(QStringLiteral("Paragraph"), 60, 69), QStringLiteral("Parag..."));
  EXPECT_EQ(FitToolBarCaption(QStringLiteral("Paragraph"), 60, 70), QStringLiteral("Paragraph"));
  std::vector<std::string> text;
  RunEditor(text, [](TRichEditForm& d) {
    EXPECT_EQ(d.BarCaption(3), QStringLiteral("Paragraph"));  // the dialog's bars are wide enough
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit the text"));
  }, "CancelBtn");
}

TEST(RichEditForm, AClickOnAWebAddressOpensIt) {
  std::vector<std::string> text = {"See www.example.org for more."};
  QString opened;
  RunEditor(text, [&](TRichEditForm& d) {
    // Records the address instead of opening it, so the test depends on no browser.
    d.Tools().OpenLink = [&](const QString& aUrl) { opened = aUrl; };
    d.show();
    QTextCursor c(d.Editor()->document());
    // The address covers positions 4 to 18, so 8 falls well inside it, just before "example".
    c.setPosition(8);
    const QPoint at = d.Editor()->cursorRect(c).center();
    // cursorRect is in viewport coordinates, hence the click on the viewport and not on the
    // editor.
    QTest::mouseClick(d.Editor()->viewport(), Qt::LeftButton, {}, at);
  }, "CancelBtn");
  EXPECT_EQ(opened, QStringLiteral("www.example.org"));
}

// The format commands show pressed as the text at the caret is formatted: bold, italic, underline, strike-out,
// bullets and the paragraph's alignment follow the caret, and a command given shows its own state at once.
TEST(RichEditForm, TheFormatCommandsShowTheFormatAtTheCaret) {
  // Every case is checked against all eight, so a command that stays pressed wrongly is caught as
  // well as one that fails to show.
  const char* const kFormats[8] = {"Bold",         "Italic",        "Underline",       "Strikeout",
                                   "BulletPoints", "LeftAlignment", "CenterAlignment", "RightAlignment"};
  std::vector<std::string> text = {"x"};
  RunEditor(text, [&](TRichEditForm& d) {
    QTextEdit* e = d.Editor();
    e->clear();
    QTextCursor c(e->document());
    QTextCharFormat plain, bold, slanted, struck;
    bold.setFontWeight(QFont::Bold);
    slanted.setFontItalic(true);
    slanted.setFontUnderline(true);
    struck.setFontStrikeOut(true);
    c.insertText(QStringLiteral("plain "), plain);
    c.insertText(QStringLiteral("strong"), bold);
    QTextBlockFormat centred, right;
    centred.setAlignment(Qt::AlignHCenter);
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(centred);
    c.insertText(QStringLiteral("slanted"), slanted);
    c.insertBlock(right);
    c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("listed"), struck);
    // Offsets count within the block. The first holds "plain strong", where 3 is inside "plain"
    // and 9 inside "strong". The last case returns to plain text after the struck, bulleted one,
    // so the commands must also release.
    const struct {
      int Block, Offset;
      std::vector<std::string> Pressed;
    } cases[] = {
        {0, 3, {"LeftAlignment"}},
        {0, 9, {"Bold", "LeftAlignment"}},
        {1, 4, {"Italic", "Underline", "CenterAlignment"}},
        {2, 3, {"Strikeout", "BulletPoints", "RightAlignment"}},
        {0, 2, {"LeftAlignment"}},
    };
    for (const auto& k : cases) {
      QTextCursor at(e->document());
      // Turns block and offset into a document position: the first block has 12 characters and its
      // end mark, so the second starts at 13 and its offset 4 is 17.
      at.setPosition(e->document()->findBlockByNumber(k.Block).position() + k.Offset);
      e->setTextCursor(at);
      for (const char* f : kFormats) {
        const bool pressed = std::find(k.Pressed.begin(), k.Pressed.end(), f) != k.Pressed.end();
        EXPECT_TRUE(d.Tools().Command(f)->isCheckable()) << f;
        EXPECT_EQ(d.Tools().Command(f)->isChecked(), pressed) << f << " at " << k.Block << "," << k.Offset;
      }
    }
    // Bold given to the plain word shows at once; given again it shows released.
    QTextCursor word(e->document());
    word.setPosition(0);
    // Positions 0 to 5 select "plain" without the space after it; none of it is bold, so the first
    // trigger turns bold on and the second off.
    word.setPosition(5, QTextCursor::KeepAnchor);
    e->setTextCursor(word);
    d.Tools().Command("Bold")->trigger();
    EXPECT_TRUE(d.Tools().Command("Bold")->isChecked());
    d.Tools().Command("Bold")->trigger();
    EXPECT_FALSE(d.Tools().Command("Bold")->isChecked());
  }, "CancelBtn");
}

}  // namespace
}  // namespace tarvik::ui
