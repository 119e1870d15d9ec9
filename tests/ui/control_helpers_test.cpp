// The setters that fire no signal, the copies of controls, the text search in a combo box and the rich edit's selection size, used as a user does.
#include <functional>

#include <QAction>
#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QComboBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "report/document/rich_text.h"

#include <gtest/gtest.h>

#include "ui/framework/control_helpers.h"
#include "ui/framework/free_and_nil.h"
#include "ui/framework/labeled_edit.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

// Drives real Qt widgets through the control helpers, then reads the state back from the widgets
// themselves. Each test first calls EnsureUiApp, because a QWidget cannot be created before the
// application object exists. Two kinds of check recur: a QSignalSpy attached after the setup
// proves that a programmatic write stayed silent, and QTest key presses or clicks prove that the
// user's own input still works afterwards. Many tests walk a table of cases over one shared
// widget, so a row may start from the state the previous row left. Helpers that accept null are
// also called with it, and must then return a neutral result or do nothing.
TEST(ControlHelpersTest, TheTextSearchOfAComboBox) {
  tarvik_testing::EnsureUiApp();
  QComboBox combo;
  // The order matters: "Enriched" contains "rich" and stands before the item "rich", so the loose
  // search stops at 1 while the exact one goes on to 2.
  combo.addItems({QStringLiteral("Poor"), QStringLiteral("Enriched"), QStringLiteral("rich"), QStringLiteral("x")});
  struct TCase {
    const char* Text;
    bool Exact;
    int Index;
  };
  const TCase cases[] = {
      {"rich", false, 1},  // contained, in any case
      {"RICH", false, 1},
      {"rich", true, 2},   // equal only
      {"Rich", true, -1},  // case counts when exact
      {"ric", true, -1},
      {"none", false, -1},
  };
  for (const TCase& k : cases) {
    EXPECT_EQ(ComboBoxIndexOfText(&combo, QString::fromUtf8(k.Text), k.Exact), k.Index) << k.Text << k.Exact;
    // On a miss the two searches differ: this one answers with the item count, here 4, where
    // ComboBoxIndexOfText answers -1. A caller must test for the count, not for a negative index.
    EXPECT_EQ(ComboBoxGetIndexContainingStr(&combo, QString::fromUtf8(k.Text), k.Exact), k.Index < 0 ? 4 : k.Index)
        << k.Text << k.Exact;
  }
  EXPECT_EQ(ComboBoxIndexOfText(nullptr, QStringLiteral("a"), false), -1);

  // A text typed into an editable box, and a name given twice.
  combo.setEditable(true);
  // Matches "Poor" only after the outer spaces are dropped and case is ignored, which sets up the
  // doubled name below.
  combo.addItem(QStringLiteral(" POOR "));
  struct TTyped {
    const char* Text;
    bool Changed, Doubled;
  };
  // Changed asks whether no item equals the text exactly; Doubled asks whether more than one item
  // equals it after trimming and ignoring case. "Poor" is item 0 as it stands, so it is unchanged,
  // yet it also meets " POOR " and is doubled. "Rich" differs from "rich" in case, so it is
  // changed, but it meets that one item alone.
  for (const TTyped& t : {TTyped{"rich", false, false}, TTyped{"Rich", true, false}, TTyped{"Poor", false, true},
                          TTyped{" poor", true, true}, TTyped{"new", true, false}}) {
    combo.setFocus();
    // Without this the keys would be added to the text left by the previous row.
    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), QString::fromLatin1(t.Text));
    EXPECT_EQ(ComboTextChanged(&combo), t.Changed) << t.Text;
    EXPECT_EQ(ComboTextDoubled(&combo), t.Doubled) << t.Text;
  }
  EXPECT_FALSE(ComboTextChanged(nullptr));
  EXPECT_FALSE(ComboTextDoubled(nullptr));
}

// A clone takes the source's content, look and position, but gets the parent and the Tag number
// passed in. The sources sit on the form and the clones on a panel inside it, so a clone that
// landed on the source's parent would be noticed.
TEST(ControlHelpersTest, CopiesOfLabelsEditsAndComboBoxes) {
  tarvik_testing::EnsureUiApp();
  QWidget form;
  form.resize(400, 300);
  // Declared after the form so that it is destroyed first and leaves the form's child list; in the
  // other order the form would delete a stack object.
  QWidget panel(&form);
  panel.setGeometry(0, 100, 400, 200);
  auto* label = new QLabel(QStringLiteral("Tilt"), &form);
  label->setGeometry(10, 20, 60, 18);
  label->setAlignment(Qt::AlignRight);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  auto* edit = new QLineEdit(QStringLiteral("30"), &form);
  edit->setGeometry(80, 20, 50, 22);
  edit->setAlignment(Qt::AlignRight);
  auto* combo = new QComboBox(&form);
  combo->setGeometry(140, 40, 90, 22);
  combo->addItem(QStringLiteral("South"), 0);
  combo->addItem(QStringLiteral("East"), -90);
  combo->setCurrentIndex(1);

  QLabel* l = CloneLabel(label, &panel, 7);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->parentWidget(), &panel);
  EXPECT_EQ(l->text(), QStringLiteral("Tilt"));
  // The numbers are copied unconverted and count from the new parent: the panel starts at y 100,
  // so this label appears at y 120 of the form.
  EXPECT_EQ(l->geometry(), QRect(10, 20, 60, 18));
  EXPECT_EQ(l->alignment(), Qt::AlignRight);
  EXPECT_TRUE(l->font().bold());
  // The tag is kept as a dynamic Qt property, so it is read by name and not through a member.
  EXPECT_EQ(l->property("Tag").toInt(), 7);
  QLineEdit* e = CloneEdit(edit, &panel, 8);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->text(), QStringLiteral("30"));
  EXPECT_EQ(e->geometry(), QRect(80, 20, 50, 22));
  EXPECT_EQ(e->alignment(), Qt::AlignRight);
  EXPECT_FALSE(e->font().bold());
  QComboBox* c = CloneComboBox(combo, &panel, 9);
  ASSERT_NE(c, nullptr);
  // Stops the test here on a wrong count, since the next lines read item 1.
  ASSERT_EQ(c->count(), 2);
  EXPECT_EQ(c->itemData(1).toInt(), -90);
  EXPECT_EQ(c->currentText(), QStringLiteral("East"));
  EXPECT_EQ(c->x(), 140);
  EXPECT_EQ(c->y(), 0);  // its own top, not the source's
  EXPECT_EQ(c->property("Tag").toInt(), 9);
  EXPECT_EQ(CloneLabel(nullptr, &panel, 1), nullptr);

  // The copies are controls of their own: the user's typing and choice leave the sources alone.
  form.show();
  // The clones were created before the form was shown and so appear with it; a child added to a
  // visible parent would stay hidden until shown itself.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  e->setFocus();
  // Puts the caret behind "30", so that the typed 5 gives "305" wherever the caret was before.
  QTest::keyClick(e, Qt::Key_End);
  QTest::keyClicks(e, QStringLiteral("5"));
  EXPECT_EQ(e->text(), QStringLiteral("305"));
  EXPECT_EQ(edit->text(), QStringLiteral("30"));
  c->setFocus();
  QTest::keyClick(c, Qt::Key_Up);
  EXPECT_EQ(c->currentText(), QStringLiteral("South"));
  EXPECT_EQ(combo->currentText(), QStringLiteral("East"));
}

// The target's own items are replaced, not added to, and data of other roles such as the tooltip
// travels along with the user data.
TEST(ControlHelpersTest, ACopyOfComboItemsTakesTheirDataAndTheSelectionSilently) {
  tarvik_testing::EnsureUiApp();
  QComboBox source, target;
  source.addItem(QStringLiteral("Sandia"), 7);
  source.addItem(QStringLiteral("One-diode"), 9);
  source.setItemData(1, QStringLiteral("the usual model"), Qt::ToolTipRole);
  source.setCurrentIndex(1);
  target.addItems({QStringLiteral("old 1"), QStringLiteral("old 2"), QStringLiteral("old 3")});
  // Attached after the target was filled, because adding the first items already changes the
  // current index. An unblocked copy would signal as the index goes from 0 to -1 on clearing and
  // then on to 1.
  QSignalSpy changed(&target, &QComboBox::currentIndexChanged);
  CopyComboItems(&source, &target);
  ASSERT_EQ(target.count(), 2);
  EXPECT_EQ(target.itemText(0), QStringLiteral("Sandia"));
  EXPECT_EQ(target.itemData(0).toInt(), 7);
  EXPECT_EQ(target.itemData(1).toInt(), 9);
  EXPECT_EQ(target.itemData(1, Qt::ToolTipRole).toString(), QStringLiteral("the usual model"));
  EXPECT_EQ(target.currentIndex(), 1);
  EXPECT_EQ(changed.count(), 0);
  // Copying a box onto itself has to return early: clearing the target first would also empty the
  // source.
  CopyComboItems(&target, &target);  // the same box: nothing
  CopyComboItems(nullptr, &target);
  EXPECT_EQ(target.count(), 2);
}

// FreeAndNilObj sets the caller's pointer to null in both cases, but deletes a child at once and a
// top-level window later. The QPointers go null when the object is really destroyed, which makes
// the difference visible.
TEST(ControlHelpersTest, AFreedWindowLivesUntilItsQueuedEventsAreHandled) {
  tarvik_testing::EnsureUiApp();
  auto* window = new QDialog;
  QPointer<QDialog> windowAlive(window);
  QWidget parent;
  auto* child = new QWidget(&parent);
  QPointer<QWidget> childAlive(child);
  FreeAndNilObj(window);
  FreeAndNilObj(child);
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(child, nullptr);
  EXPECT_TRUE(childAlive.isNull());  // a control inside a window goes at once
  EXPECT_FALSE(windowAlive.isNull());  // the events already queued for it still find it
  // Naming the DeferredDelete type delivers the postponed deletion right here, without an event
  // loop having to run.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(windowAlive.isNull());
}

// The asked size is clamped: 50 becomes 36, 2 becomes 6, and 12 passes unchanged.
TEST(ControlHelpersTest, TheRichEditSelectionSizeStaysWithinSixAndThirtySix) {
  tarvik_testing::EnsureUiApp();
  QTextEdit edit;
  for (const auto& [asked, got] : {std::pair{50.0, 36.0}, std::pair{2.0, 6.0}, std::pair{12.0, 12.0}}) {
    // Nothing is selected, so the size goes into the format at the caret rather than into existing
    // characters.
    RichEditSetSelSize(&edit, asked);
    EXPECT_DOUBLE_EQ(RichEditGetSelSize(&edit), got) << asked;
    QTest::keyClicks(&edit, QStringLiteral("a"));  // what the user types next takes that size
    EXPECT_DOUBLE_EQ(edit.currentCharFormat().fontPointSize(), got) << asked;
  }
}

TEST(ControlHelpersTest, TheProgramsChoicesFireNoSignal) {
  tarvik_testing::EnsureUiApp();
  QComboBox combo;
  combo.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  combo.setCurrentIndex(0);
  // One spy covers all the calls on this box, including the switch to editable; it starts after
  // the first choice so that this one is not counted.
  QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
  ComboBoxSetItemIndexNoEvent(&combo, 5);  // past the last item: nothing chosen
  EXPECT_EQ(combo.currentIndex(), -1);
  ComboBoxSetItemIndexNoEvent(&combo, -3);
  EXPECT_EQ(combo.currentIndex(), -1);
  combo.setEditable(true);
  ComboBoxSetItemIndexNoEvent(&combo, 1);  // an editable box shows the item's text
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_EQ(combo.currentText(), QStringLiteral("b"));
  ComboBoxSetTextNoEvent(&combo, QStringLiteral("typed"));
  EXPECT_EQ(combo.currentText(), QStringLiteral("typed"));
  EXPECT_EQ(changed.count(), 0);

  // A track bar and a scroll bar alike.
  QSlider slider(Qt::Horizontal);
  QScrollBar bar(Qt::Horizontal);
  // Wraps each control's setters and its user gesture in functions, so that the loop below runs
  // the same checks on both kinds.
  struct TSliderCase {
    QAbstractSlider* Control;
    std::function<void(int, int)> SetMinMax;
    std::function<void(int)> SetPosition;
    std::function<void()> UserStep;  // the key on a track bar, a click on a scroll bar's arrow
  };
  const TSliderCase sliders[] = {
      {&slider, [&](int a, int b) { TrackBarSetMinMaxNoEvent(&slider, a, b); },
       [&](int p) { TrackBarSetPositionNoEvent(&slider, p); }, [&] { QTest::keyClick(&slider, Qt::Key_Left); }},
      {&bar, [&](int a, int b) { ScrollBarSetMinMaxNoEvent(&bar, a, b); },
       [&](int p) { ScrollBarSetPositionNoEvent(&bar, p); },
       [&] { QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(3, bar.height() / 2)); }},
  };
  // The mouse click needs a real size and a shown window for its point, 3 pixels from the left at
  // half height, to land on the arrow. The slider is driven by a key and is not shown.
  bar.resize(200, 20);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  for (const TSliderCase& k : sliders) {
    QSignalSpy moved(k.Control, &QAbstractSlider::valueChanged);
    QSignalSpy ranged(k.Control, &QAbstractSlider::rangeChanged);
    // Both controls start at value 0, so a minimum of 10 also pushes the value up to 10. Range and
    // value signals must therefore both be held back.
    k.SetMinMax(10, 20);
    EXPECT_EQ(k.Control->minimum(), 10);
    EXPECT_EQ(k.Control->maximum(), 20);
    k.SetPosition(15);
    EXPECT_EQ(k.Control->value(), 15);
    k.SetPosition(99);  // kept within its range
    EXPECT_EQ(k.Control->value(), 20);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(ranged.count(), 0);
    // The user's own move does signal.
    k.Control->setFocus();
    k.UserStep();
    // The last position was clamped to 20, and one single step down gives 19 with exactly one
    // signal. This also shows that the setters unblocked the signals again.
    EXPECT_EQ(k.Control->value(), 19);
    EXPECT_EQ(moved.count(), 1);
  }

  QTabWidget tabs;
  auto* second = new QWidget;
  tabs.addTab(new QWidget, QStringLiteral("1"));
  tabs.addTab(second, QStringLiteral("2"));
  // Adding the first tab makes it current and signals, so the spy is attached after both pages are
  // in.
  QSignalSpy paged(&tabs, &QTabWidget::currentChanged);
  PageControlSetActivePageNoEvent(&tabs, second);
  EXPECT_EQ(tabs.currentWidget(), second);
  EXPECT_EQ(paged.count(), 0);
}

// Plain setText drops the selection and moves the caret to the end. The helper has to save both,
// write the text and put them back, cut to the new length.
TEST(ControlHelpersTest, AnEditKeepsTheUsersSelectionWhenTheProgramWritesIt) {
  tarvik_testing::EnsureUiApp();
  QLineEdit edit(QStringLiteral("123456789"));
  struct TCase {
    int Start, Length;
    bool CaretAtStart;
    const char* Text;
    int NewStart, NewLength;
  };
  // In the third row the old selection covers 4 to 8, but "98765" ends at 5, so one character
  // stays selected. In the last row 0 to 9 shrinks to 0 to 2.
  const TCase cases[] = {
      {4, 2, false, "987654321", 4, 2},  // the same selection, caret after it
      {4, 2, true, "987654321", 4, 2},   // selected backwards
      {4, 4, false, "98765", 4, 1},      // as far as the shorter text allows
      {0, 9, false, "42", 0, 2},         // all of it
  };
  for (const TCase& k : cases) {
    EditSetTextNoEvent(&edit, QStringLiteral("123456789"));
    // A negative length selects backwards: from 6 by -2 marks characters 4 and 5 and leaves the
    // caret at 4 instead of 6.
    if (k.CaretAtStart) edit.setSelection(k.Start + k.Length, -k.Length);
    else edit.setSelection(k.Start, k.Length);
    // Created anew for each row, after the text was reset, so it counts the write under test
    // alone.
    QSignalSpy changed(&edit, &QLineEdit::textChanged);
    EditSetTextNoEvent(&edit, QString::fromLatin1(k.Text));
    EXPECT_EQ(edit.text(), QString::fromLatin1(k.Text));
    EXPECT_EQ(edit.selectionStart(), k.NewStart) << k.Text;
    EXPECT_EQ(edit.selectedText().size(), k.NewLength) << k.Text;
    EXPECT_EQ(edit.cursorPosition(), k.CaretAtStart ? k.NewStart : k.NewStart + k.NewLength) << k.Text;
    EXPECT_EQ(changed.count(), 0);
  }
  TLabeledEdit labeled(QStringLiteral("Tilt"));
  QSignalSpy typed(&labeled, &QLineEdit::textChanged);
  LabeledEditSetTextNoEvent(&labeled, QStringLiteral("30"));
  EXPECT_EQ(labeled.text(), QStringLiteral("30"));
  EXPECT_EQ(typed.count(), 0);
}

// The index counts the buttons in the order they were added, whatever their ids: index 1 is the
// second button, which has id 10.
TEST(ControlHelpersTest, ARadioGroupIsChosenByPositionWithoutItsClick) {
  tarvik_testing::EnsureUiApp();
  QWidget frame;
  QButtonGroup group;
  for (int id : {30, 10, 20}) group.addButton(new QRadioButton(&frame), id);  // ids are no positions
  // idToggled also fires when code changes the checked button, whereas idClicked would not, so
  // this signal can reveal a setter that is not silent.
  QSignalSpy clicked(&group, &QButtonGroup::idToggled);
  struct TCase {
    int Index;
    int CheckedId;  // -1: none
  };
  // Any index outside 0 to 2 clears the choice. The rows alternate between chosen and cleared, so
  // that clearing starts from a checked button and choosing also starts from none.
  const TCase cases[] = {{1, 10}, {2, 20}, {0, 30}, {3, -1}, {1, 10}, {-2, -1}, {-1, -1}};
  for (const TCase& k : cases) {
    RadioGroupSetItemIndexNoEvent(&group, k.Index);
    EXPECT_EQ(group.checkedId(), k.CheckedId) << k.Index;
    // Qt refuses to uncheck the checked button of an exclusive group, so clearing means lifting
    // exclusivity for a moment. It must be back afterwards, or several buttons could be checked
    // together.
    EXPECT_TRUE(group.exclusive());
  }
  // Counted before the click below, which does toggle a button and would add to the count.
  EXPECT_EQ(clicked.count(), 0);
  // The user's click still chooses one alone.
  group.button(10)->click();
  EXPECT_EQ(group.checkedId(), 10);
}

// A picker that shows only the day or only the time still holds a full date and time. The part it
// does not show must survive the write.
TEST(ControlHelpersTest, APickerTakesTheModelsDateInThePartItShows) {
  tarvik_testing::EnsureUiApp();
  QDateTimeEdit both(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)));
  QDateEdit day(QDate(2020, 5, 6));
  // Sets the hidden time to a value that can be recognised, so the table can tell an untouched
  // part from a default one.
  day.setTime(QTime(7, 8, 9));
  QTimeEdit time(QTime(7, 8, 9));
  time.setDate(QDate(2020, 5, 6));
  // The year is given as 21 and shows up as 2021 in the picker.
  const TDate when{21, 2, 28, 13, 14, 15};
  struct TCase {
    QDateTimeEdit* Picker;
    TDate Date;
    QDateTime Shown;
  };
  const TCase cases[] = {
      {&both, when, QDateTime(QDate(2021, 2, 28), QTime(13, 14, 15))},
      {&day, when, QDateTime(QDate(2021, 2, 28), QTime(7, 8, 9))},   // the day alone
      {&time, when, QDateTime(QDate(2020, 5, 6), QTime(13, 14, 15))},  // the time of day alone
      // A day that does not exist leaves every picker as it was.
      {&both, TDate{21, 2, 29, 1, 0, 0}, QDateTime(QDate(2021, 2, 28), QTime(13, 14, 15))},
      {&day, TDate{21, 13, 1, 1, 0, 0}, QDateTime(QDate(2021, 2, 28), QTime(7, 8, 9))},
      {&time, TDate{21, 1, 1, 24, 0, 0}, QDateTime(QDate(2020, 5, 6), QTime(13, 14, 15))},
  };
  // The order of the rows matters: the last three write invalid values (29 February 2021, month
  // 13, hour 24) and expect exactly what the first three left behind.
  for (const TCase& k : cases) {
    QSignalSpy changed(k.Picker, &QDateTimeEdit::dateTimeChanged);
    DatePickerSetDateNoEvent(k.Picker, k.Date);
    EXPECT_EQ(k.Picker->dateTime(), k.Shown) << k.Picker->metaObject()->className();
    EXPECT_EQ(changed.count(), 0);
  }
  QSignalSpy changed(&both, &QDateTimeEdit::dateTimeChanged);
  // Replaces the time of day and keeps 28 February 2021 from the table above.
  DatePickerSetTimeNoEvent(&both, QTime(22, 0, 0));
  EXPECT_EQ(both.dateTime(), QDateTime(QDate(2021, 2, 28), QTime(22, 0, 0)));
  DatePickerSetDateTimeNoEvent(&both, QDateTime(QDate(2022, 1, 2), QTime(3, 4, 5)));
  EXPECT_EQ(both.dateTime(), QDateTime(QDate(2022, 1, 2), QTime(3, 4, 5)));
  // An invalid QDateTime is ignored, so the value of the line before stays.
  DatePickerSetDateTimeNoEvent(&both, QDateTime());
  EXPECT_EQ(both.dateTime(), QDateTime(QDate(2022, 1, 2), QTime(3, 4, 5)));
  EXPECT_EQ(changed.count(), 0);
}

// The widgets nest as form, tabs, page, group, inner, edit, with a second edit beside the tabs.
// This gives the helpers a control several levels below its page and one that has no page.
TEST(ControlHelpersTest, ChildrenEnabledDisabledAndTheirTabSheet) {
  tarvik_testing::EnsureUiApp();
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* tabs = new QTabWidget;
  layout->addWidget(tabs);
  auto* page = new QWidget;
  tabs->addTab(page, QStringLiteral("Page"));
  auto* pageLayout = new QVBoxLayout(page);
  auto* group = new QGroupBox(QStringLiteral("Group"));
  pageLayout->addWidget(group);
  auto* inner = new QWidget;  // a frame inside the group
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(inner);
  auto* edit = new QLineEdit(inner);
  auto* outside = new QLineEdit;
  layout->addWidget(outside);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  // The search climbs through the parents and starts with the control itself, which is why a page
  // is its own answer.
  EXPECT_EQ(ParentTabSheet(edit), page);
  EXPECT_EQ(ParentTabSheet(page), page);
  EXPECT_EQ(ParentTabSheet(outside), nullptr);
  EXPECT_EQ(ParentTabSheet(nullptr), nullptr);

  DisableChildren(group);
  EXPECT_TRUE(group->isEnabled());  // the group itself stays
  // Disabling inner is enough to block the edit in it, as Qt treats every child of a disabled
  // widget as disabled.
  EXPECT_FALSE(inner->isEnabled());
  QTest::keyClicks(edit, QStringLiteral("12"));  // the user cannot type into the nested edit
  EXPECT_TRUE(edit->text().isEmpty());
  EnableChildren(group);
  edit->setFocus();
  QTest::keyClicks(edit, QStringLiteral("12"));
  EXPECT_EQ(edit->text(), QStringLiteral("12"));

  group->setEnabled(false);
  group->setEnabled(true);
  // A widget disabled explicitly stays so when its parent is enabled, so only the helper can bring
  // this one back.
  inner->setEnabled(false);
  PropagateEnabled(group);  // the group's own state (enabled) given to every child
  EXPECT_TRUE(inner->isEnabled());
  EXPECT_TRUE(edit->isEnabled());
  SetChildrenEnabled(nullptr, true);
  RepaintChildren(&form);  // every shown child painted again, without any state change
  InvalidateAll(&form);
  EXPECT_TRUE(edit->isEnabled());
}

// A tool button copies text, tooltip and enabled state from its default action, and direct writes
// to the button then hide them. The refresh must search all levels below the given control and
// take the action's values again.
TEST(ControlHelpersTest, ButtonsShowTheirActionAgainAtAnyDepth) {
  tarvik_testing::EnsureUiApp();
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* group = new QGroupBox(QStringLiteral("Group"));
  layout->addWidget(group);
  auto* groupLayout = new QVBoxLayout(group);
  auto* inner = new QWidget;
  groupLayout->addWidget(inner);
  QAction run(QStringLiteral("Run"));
  run.setToolTip(QStringLiteral("Runs the variant"));
  auto* nested = new QToolButton(inner);  // two levels down
  nested->setDefaultAction(&run);
  auto* plain = new QToolButton;  // no action: left as it is
  plain->setText(QStringLiteral("plain"));
  layout->addWidget(plain);
  // What a dialog wrote into the button itself, past its action.
  nested->setText(QStringLiteral("stale"));
  nested->setEnabled(false);
  nested->setToolTip(QString());
  RefreshChildActions(&form);
  EXPECT_EQ(nested->text(), QStringLiteral("Run"));
  EXPECT_TRUE(nested->isEnabled());
  EXPECT_EQ(nested->toolTip(), QStringLiteral("Runs the variant"));
  EXPECT_EQ(plain->text(), QStringLiteral("plain"));
  // Below the control only: a button beside it is not touched.
  nested->setText(QStringLiteral("stale"));
  // The plain button has no children, so nothing is refreshed, and the nested button keeps its
  // stale text.
  RefreshChildActions(plain);
  EXPECT_EQ(nested->text(), QStringLiteral("stale"));
  RefreshChildActions(nullptr);
}

TEST(ControlHelpersTest, RichTextLoadedShownAndSavedBack) {
  tarvik_testing::EnsureUiApp();
  QTextEdit edit;
  // The parts form one RTF document split over three lines. Colour 1 of the table is red, and fs
  // counts half points, so fs24 means 12 points.
  const QStringList stored = {QStringLiteral("{\\rtf1\\ansi{\\colortbl ;\\red255\\green0\\blue0;}"),
                              QStringLiteral("{\\b Bold} plain {\\cf1\\fs24 red}\\par"),
                              QStringLiteral("second \\u233? line}")};
  RichEditLoadLines(&edit, stored);
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("Bold plain red\nsecond \u00e9 line"));
  QTextCursor c(edit.document());
  // A cursor reports the format of the character before it, so position 1 describes the "B".
  // Likewise 13 describes the "e" of "red", which covers characters 11 to 13.
  c.setPosition(1);  // in "Bold"
  EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
  c.setPosition(13);  // in "red"
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));
  EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 12.0);

  // The user adds a word; what is saved reads back to the text with its formatting.
  edit.moveCursor(QTextCursor::End);
  QTest::keyClicks(&edit, QStringLiteral(" more"));
  const QStringList saved = RichEditSaveLines(&edit);
  for (const QString& l : saved) EXPECT_FALSE(l.contains(QLatin1Char('\r')));
  // Reads the saved lines with the report's own parser instead of the edit, so the test also
  // proves that both sides agree on the format.
  const TRichText back = ReadRichText(saved.join(QLatin1Char('\n')).toStdString());
  EXPECT_EQ(back.PlainLines(), (std::vector<std::string>{"Bold plain red", "second \xC3\xA9 line more"}));
  ASSERT_FALSE(back.Paragraphs.empty());
  // The runs are "Bold", " plain " and "red"; the count is asserted because the next lines index
  // into them.
  ASSERT_EQ(back.Paragraphs[0].Runs.size(), 3u);
  EXPECT_TRUE(back.Paragraphs[0].Runs[0].Bold);
  // The colour holds red in its lowest byte, so RGB 255, 0, 0 reads as 0x0000FF.
  EXPECT_EQ(back.Paragraphs[0].Runs[2].Color, 0x0000FFu);
  EXPECT_EQ(back.Paragraphs[0].Runs[2].SizePt, 12);

  // Lines that are no rich text are plain text.
  RichEditLoadLines(&edit, {QStringLiteral("{not rtf"), QStringLiteral("b")});
  // An opening brace alone does not make rich text, and loading replaces the former content.
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("{not rtf\nb"));
}

TEST(ControlHelpersTest, RichEditLinesTextsAndTheirFormat) {
  tarvik_testing::EnsureUiApp();
  QTextEdit edit;
  QSignalSpy changed(&edit, &QTextEdit::textChanged);
  RichEditAddLine(&edit, 20, QStringLiteral("first"), QColor(0, 0, 255), true, 10, QColor(255, 255, 0));
  RichEditAddLineNoEvent(&edit, QStringLiteral("second"));
  EXPECT_EQ(changed.count(), 0);
  // The line break comes between the lines: no empty line before the first, none after the last.
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("first\nsecond"));
  const QTextBlock first = edit.document()->begin();
  EXPECT_DOUBLE_EQ(first.blockFormat().leftMargin(), 20.0);
  EXPECT_DOUBLE_EQ(first.blockFormat().textIndent(), 0.0);
  QTextCursor c(first);
  c.setPosition(2);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(0, 0, 255));
  EXPECT_EQ(c.charFormat().background().color(), QColor(255, 255, 0));
  EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);

  // Texts cut to the room given at 8 points: twice the size leaves half the room.
  const QString longText(200, QLatin1Char('m'));
  // The width is meant for 8 points and scales by 8 / size: 120 stays 120 at 8 points and becomes
  // 60 at 16.
  for (const double size : {8.0, 16.0}) {
    QTextEdit e;
    RichEditAddText(&e, longText, true, Qt::black, false, 120, size);
    const QString shown = e.document()->begin().text();
    EXPECT_LT(shown.size(), longText.size()) << size;
    // Measures with the edit's own font at the tested size, since another family would give other
    // widths.
    QFont f = e.font();
    f.setPointSizeF(size);
    const QFontMetricsF m(f);
    const double room = 120 * 8 / size;
    EXPECT_LE(m.horizontalAdvance(shown), room) << size;
    EXPECT_GT(m.horizontalAdvance(shown + QLatin1Char('m')), room) << size;  // no more than needed was cut
    EXPECT_EQ(e.document()->blockCount(), 2) << size;                      // the line break
  }
  QTextEdit whole;
  RichEditAddText(&whole, longText, false, Qt::red, true, 0, 9);  // no width: the whole text
  EXPECT_EQ(whole.toPlainText(), longText);
  // A style beyond bold: italic, underlined and struck out as asked, on the text and the line alike.
  QTextEdit styled;
  RichEditAddText(&styled, QStringLiteral("ab"), false, Qt::black, TRichFontStyle{.Italic = true, .Underline = true},
                  0, 8);
  RichEditAddLine(&styled, 0, QStringLiteral("cd"), Qt::black, TRichFontStyle{.Bold = true, .StrikeOut = true}, 8,
                  Qt::white);
  QTextCursor run(styled.document()->begin());
  run.setPosition(1);
  EXPECT_TRUE(run.charFormat().fontItalic());
  EXPECT_TRUE(run.charFormat().fontUnderline());
  EXPECT_FALSE(run.charFormat().fontStrikeOut());
  EXPECT_EQ(run.charFormat().fontWeight(), QFont::Normal);
  QTextCursor line(styled.document()->lastBlock());
  // One past the block's start, so that the format read is that of the "c" and not of the line
  // break before it.
  line.setPosition(styled.document()->lastBlock().position() + 1);
  EXPECT_TRUE(line.charFormat().fontStrikeOut());
  // The italic of the text added before must not carry over into the new line.
  EXPECT_FALSE(line.charFormat().fontItalic());
  EXPECT_EQ(line.charFormat().fontWeight(), QFont::Bold);

  // The text was added red, bold and 9 points, so each of the three values below has to change.
  RichEditResetFormat(&whole);
  EXPECT_EQ(whole.currentCharFormat().fontPointSize(), 8.0);
  EXPECT_EQ(whole.currentCharFormat().fontWeight(), QFont::Normal);
  EXPECT_EQ(whole.currentCharFormat().foreground().color(), QColor(Qt::black));
  EXPECT_EQ(RichEditCaretToStart(&whole), 0);
  EXPECT_EQ(whole.textCursor().position(), 0);
  EXPECT_FALSE(whole.textCursor().hasSelection());
}

TEST(ControlHelpersTest, AMaximizedWindowLaysOutItsFrameAgainAtOnce) {
  tarvik_testing::EnsureUiApp();
  for (const bool maximized : {true, false}) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new QLabel(QStringLiteral("bar"), &window);
    auto* client = new QLabel(QStringLiteral("client"), &window);
    layout->addWidget(bar);
    layout->addWidget(client);
    // Takes up the spare height, so the labels keep their natural size and the client moves down
    // when the bar grows.
    layout->addStretch();
    if (maximized)
      window.showMaximized();
    else
      window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window system may apply the state after the window is exposed, so this polls until it
    // holds.
    QTRY_COMPARE(window.isMaximized(), maximized);
    // Lets pending layout requests run, so that the position taken next is settled.
    QTest::qWait(20);
    const int before = client->y();
    // The bar grows; without a new layout the client would stay under it until the next turn of the event loop.
    bar->setText(QStringLiteral("bar\nwith\nthree lines"));
    // No events may be processed between the new text and the checks, or Qt's own delayed layout
    // would move the client in the normal window too.
    EXPECT_EQ(RefreshMaximized(&window), maximized);
    EXPECT_EQ(client->y() > before, maximized) << maximized;
    if (maximized) {
      // QRect's bottom is top + height - 1, hence the 1: a bar at 9 with height 20 has bottom 28,
      // and the next free row is 29.
      EXPECT_EQ(client->y(), bar->geometry().bottom() + 1 + layout->spacing());
    }
  }
  EXPECT_FALSE(RefreshMaximized(nullptr));
}

TEST(ControlHelpersTest, ClearingTheClientAreaKeepsThePaintersBrush) {
  tarvik_testing::EnsureUiApp();
  QImage picture(12, 8, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  const QBrush hatch(Qt::blue, Qt::DiagCrossPattern);
  painter.setBrush(hatch);
  // Filling exactly 11 x 7 would leave column 11 and row 7 black, which the pixel loop below would
  // report.
  ClearClient(painter, QSize(11, 7), QColor(200, 30, 40));
  // The fill needs a brush of its own colour, but the caller's hatched one must be in place again
  // afterwards.
  EXPECT_EQ(painter.brush(), hatch);
  painter.end();
  // The client of 11 x 7 and one pixel more each way: the whole picture.
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) ASSERT_EQ(picture.pixelColor(x, y), QColor(200, 30, 40)) << x << "," << y;
}

}  // namespace
}  // namespace tarvik::ui
