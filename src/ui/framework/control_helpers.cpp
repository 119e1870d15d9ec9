/*
 * Writes to Qt widgets from code while their change signals are held back, and gathers other
 * helpers for finding, showing, cloning and repainting controls and for filling text edits. The
 * setters put a QSignalBlocker on the widget for the length of the write, so that showing a value
 * is not mistaken for the user's edit. The rich-text part works in both directions: lines are read
 * into paragraphs and runs and inserted with a cursor, and the document's blocks and fragments are
 * turned back into lines. The helpers share no state; what they remember lives in the widgets and,
 * for text, in the edit's caret.
 */
#include "ui/framework/control_helpers.h"

#include <algorithm>
#include <cmath>

#include <QAbstractSlider>
#include <QDateEdit>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QTimeEdit>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QWidget>

#include "base/environment/env_manager.h"
#include "report/document/rich_text.h"
#include "ui/framework/labeled_edit.h"
#include "util/core/log.h"
#include "util/text/dates.h"

namespace tarvik::ui {

// The buttons take their object names from aName: "Hour" gives "HourUp" and "HourDown". The frame
// owns both and aParent owns the frame, so the caller deletes none of them, but must place the
// frame itself.
QWidget* UpDownColumn(QWidget* aParent, const char* aName, QToolButton*& bUp, QToolButton*& bDown) {
  auto* frame = new QWidget(aParent);
  frame->setObjectName(QLatin1String(aName));
  auto* l = new QVBoxLayout(frame);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  const QString n = QLatin1String(aName);
  bUp = new QToolButton(frame);
  bUp->setObjectName(n + QStringLiteral("Up"));
  bUp->setArrowType(Qt::UpArrow);
  bDown = new QToolButton(frame);
  bDown->setObjectName(n + QStringLiteral("Down"));
  bDown->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {bUp, bDown}) {
    // With no margins or spacing, two buttons 11 pixels high make a column of 22.
    b->setFixedSize(16, 11);
    l->addWidget(b);
  }
  return frame;
}

// Swaps the edit in its parent's layout for a new widget that holds the edit and the buttons side
// by side. The returned widget is the button column, not that pair. aEdit must not be null.
QWidget* UpDownBesideEdit(QLineEdit* aEdit, const char* aName, QToolButton*& bUp, QToolButton*& bDown) {
  QWidget* parent = aEdit->parentWidget();
  auto* pair = new QWidget(parent);
  // replaceWidget hands back the layout item that held the edit, or null when the layout does not
  // contain it; a parent without a layout ends the same way.
  QLayoutItem* old = parent != nullptr && parent->layout() != nullptr ? parent->layout()->replaceWidget(aEdit, pair)
                                                                       : nullptr;
  if (old == nullptr) {
    // With no layout slot to take over, the edit stays where it is and the column becomes a plain
    // child of the parent, to be positioned by the caller.
    delete pair;
    return UpDownColumn(parent, aName, bUp, bDown);
  }
  // The replaced item belongs to the caller of replaceWidget. Deleting it frees the layout's
  // entry, not the edit.
  delete old;
  auto* l = new QHBoxLayout(pair);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(1);
  // Adding the edit here also moves it under the pair as its parent; the stretch of 1 gives it the
  // width the buttons do not need.
  l->addWidget(aEdit, 1);
  QWidget* column = UpDownColumn(pair, aName, bUp, bDown);
  l->addWidget(column, 0, Qt::AlignVCenter);
  return column;
}

// Sets a least width that shows aChars digits whole. With digits 7 pixels wide and 10 pixels of
// margins, 5 characters ask for 5 * 7 + 10 = 45.
void EditKeepValueRoom(QLineEdit* aEdit, int aChars) {
  if (aEdit == nullptr || aChars <= 0) return;
  const QFontMetrics fm = aEdit->fontMetrics();
  // The frame and the inner margins: what the edit's own smallest size adds to its widest character.
  const int margins = std::max(0, aEdit->minimumSizeHint().width() - fm.maxWidth());
  const int least = fm.horizontalAdvance(QString(aChars, QLatin1Char('0'))) + margins;
  aEdit->setMinimumWidth(least);
  // A smaller maximum is raised too, so that the two limits do not contradict each other.
  if (aEdit->maximumWidth() < least) aEdit->setMaximumWidth(least);
}

// Replaces the text but keeps caret and selection as far as the new text allows, so that a refresh
// does not disturb someone working in the field. Equal text returns early and leaves the edit
// untouched.
void EditSetTextNoEvent(QLineEdit* aEdit, const QString& aText) {
  if (aEdit == nullptr || aEdit->text() == aText) return;
  const QSignalBlocker blocker(aEdit);
  // Read before setText, which moves the caret to the end and drops the selection.
  const int pos = aEdit->cursorPosition();
  const int selStart = aEdit->selectionStart();
  const int selLength = aEdit->selectedText().size();
  aEdit->setText(aText);
  const int size = static_cast<int>(aText.size());
  // A selection survives only if it starts inside the new text. With 3 characters selected from 2
  // and a new text of 4, the end becomes min(2 + 3, 4) = 4 and characters 2 and 3 stay selected.
  if (selStart >= 0 && selLength > 0 && selStart < size) {
    // The selection runs from its start to where the caret stood (either end).
    const int end = std::min(selStart + selLength, size);
    // A negative length selects backwards and leaves the caret at the left end: setSelection(4,
    // -2) covers 2 to 4 with the caret at 2.
    if (pos <= selStart) aEdit->setSelection(end, selStart - end);
    else aEdit->setSelection(selStart, end - selStart);
  } else {
    aEdit->setCursorPosition(std::min(pos, size));
  }
}

// Unlike EditSetTextNoEvent, this does not put caret or selection back.
void LabeledEditSetTextNoEvent(TLabeledEdit* aEdit, const QString& aText) {
  if (aEdit == nullptr || aEdit->text() == aText) return;
  const QSignalBlocker blocker(aEdit);
  aEdit->setText(aText);
}

void CheckBoxSetCheckedNoEvent(QCheckBox* aBox, bool aChecked) {
  if (aBox == nullptr) return;
  const QSignalBlocker blocker(aBox);
  aBox->setChecked(aChecked);
}

// An index outside the list selects nothing instead of being ignored, so the old choice does not
// stay on show.
void ComboBoxSetItemIndexNoEvent(QComboBox* aCombo, int aIndex) {
  if (aCombo == nullptr) return;
  const QSignalBlocker blocker(aCombo);
  if (aIndex < -1 || aIndex >= aCombo->count()) aIndex = -1;
  aCombo->setCurrentIndex(aIndex);
  // The edit line then shows the entry's own caption, whatever had been typed there.
  if (aIndex >= 0 && aCombo->isEditable()) aCombo->setEditText(aCombo->itemText(aIndex));
}

// An editable combo takes any text. A fixed one can only select an entry with exactly this text,
// case included; findText gives -1 for no match, which clears the choice.
void ComboBoxSetTextNoEvent(QComboBox* aCombo, const QString& aText) {
  if (aCombo == nullptr) return;
  const QSignalBlocker blocker(aCombo);
  if (aCombo->isEditable()) aCombo->setEditText(aText);
  else aCombo->setCurrentIndex(aCombo->findText(aText));
}

void RadioButtonSetCheckedNoEvent(QRadioButton* aButton, bool aChecked) {
  if (aButton == nullptr) return;
  const QSignalBlocker blocker(aButton);
  // Turning a button on, or off when it is off already, meets no resistance from the exclusive
  // set; only unchecking the checked one needs the detour below.
  if (aChecked || !aButton->isChecked()) {
    aButton->setChecked(aChecked);
    return;
  }
  // The checked button of an exclusive set refuses to be turned off as such: a value that no button stands for
  // must show none on, not the last one shown.
  QButtonGroup* group = aButton->group();
  // Two separate mechanisms can hold the button on: its QButtonGroup, and autoExclusive among
  // buttons of the same parent. Both are remembered and lifted, then put back as they were once
  // the button is off.
  const bool groupExclusive = group != nullptr && group->exclusive();
  const bool autoExclusive = aButton->autoExclusive();
  if (groupExclusive) group->setExclusive(false);
  aButton->setAutoExclusive(false);
  aButton->setChecked(false);
  aButton->setAutoExclusive(autoExclusive);
  if (groupExclusive) group->setExclusive(true);
}

namespace {

// setValue clamps to the current range, so the range must be set before the position: 50 on a
// range of 0 to 10 becomes 10.
void ControlHelpersSliderPosition(QAbstractSlider* aSlider, int aPosition) {
  if (aSlider == nullptr) return;
  const QSignalBlocker blocker(aSlider);
  aSlider->setValue(aPosition);
}

// Qt keeps the range ordered at each step: going from 0..10 to 20..30, the minimum first gives
// 20..20, then the maximum 20..30. A position outside the new range is moved into it, also without
// a signal.
void ControlHelpersSliderMinMax(QAbstractSlider* aSlider, int aMin, int aMax) {
  if (aSlider == nullptr) return;
  const QSignalBlocker blocker(aSlider);
  aSlider->setMinimum(aMin);
  aSlider->setMaximum(aMax);
}

// Formats the raw fields without going through QDate, so that a date refused as invalid can still
// be written to the log: day 31, month 2, year 24, 8:05 gives "31/02/24 08:05".
QString ControlHelpersTDateText(const TDate& aDate) {
  return QString::asprintf("%02d/%02d/%02d %02d:%02d", aDate.Day, aDate.Month, aDate.Year, aDate.Hour, aDate.Minute);
}

}  // namespace

// aIndex is the position in the group's button list, not a button id; anything outside the list
// leaves no button on. The group and each of its buttons are blocked, since each can signal for
// itself.
void RadioGroupSetItemIndexNoEvent(QButtonGroup* aGroup, int aIndex) {
  if (aGroup == nullptr) return;
  const QList<QAbstractButton*> buttons = aGroup->buttons();
  QAbstractButton* chosen = aIndex >= 0 && aIndex < buttons.size() ? buttons[aIndex] : nullptr;
  // An exclusive group cannot uncheck its last button: it is made non-exclusive for the time of the write.
  const QSignalBlocker groupBlock(aGroup);
  const bool exclusive = aGroup->exclusive();
  aGroup->setExclusive(false);
  for (QAbstractButton* b : buttons) {
    const QSignalBlocker block(b);
    b->setChecked(b == chosen);
  }
  // Exclusivity returns only after the loop, when at most one button is checked.
  aGroup->setExclusive(exclusive);
}

void TrackBarSetPositionNoEvent(QSlider* aSlider, int aPosition) { ControlHelpersSliderPosition(aSlider, aPosition); }
void TrackBarSetMinMaxNoEvent(QSlider* aSlider, int aMin, int aMax) { ControlHelpersSliderMinMax(aSlider, aMin, aMax); }
void ScrollBarSetPositionNoEvent(QScrollBar* aBar, int aPosition) { ControlHelpersSliderPosition(aBar, aPosition); }
void ScrollBarSetMinMaxNoEvent(QScrollBar* aBar, int aMin, int aMax) { ControlHelpersSliderMinMax(aBar, aMin, aMax); }

// A page that is not in aTabs, a null one included, changes nothing.
void PageControlSetActivePageNoEvent(QTabWidget* aTabs, QWidget* aPage) {
  if (aTabs == nullptr || aTabs->indexOf(aPage) < 0) return;
  const QSignalBlocker blocker(aTabs);
  aTabs->setCurrentWidget(aPage);
}

void DatePickerSetDateNoEvent(QDateTimeEdit* aPicker, const TDate& aDate) {
  if (aPicker == nullptr) return;
  // Checked before the picker's kind is looked at, so a time-only picker also keeps its value when
  // the date is refused.
  if (!TDateValid(aDate)) {
    WriteLogMsg(("Invalid TDate value: " + ControlHelpersTDateText(aDate) + ". Picker not updated").toStdString(),
                "", "DatePickerSetDateNoEvent", ltDev);
    return;
  }
  const QDate day(FullYear(aDate.Year), aDate.Month, aDate.Day);
  const QTime time(aDate.Hour, aDate.Minute, aDate.Second);
  const QSignalBlocker blocker(aPicker);
  // QTimeEdit and QDateEdit both derive from QDateTimeEdit, so they are tested first and receive
  // only their own part; any other picker receives date and time together.
  if (qobject_cast<QTimeEdit*>(aPicker) != nullptr) aPicker->setTime(time);
  else if (qobject_cast<QDateEdit*>(aPicker) != nullptr) aPicker->setDate(day);
  else aPicker->setDateTime(QDateTime(day, time));
}

// Writes both parts whatever the picker's kind. An invalid value is logged and the picker keeps
// what it shows.
void DatePickerSetDateTimeNoEvent(QDateTimeEdit* aPicker, const QDateTime& aValue) {
  if (aPicker == nullptr) return;
  if (!aValue.isValid()) {
    WriteLogMsg("Invalid date value. Picker not updated", "", "DatePickerSetDateTimeNoEvent", ltDev);
    return;
  }
  const QSignalBlocker blocker(aPicker);
  aPicker->setDateTime(aValue);
}

// Only the time changes; the picker's date part stays.
void DatePickerSetTimeNoEvent(QDateTimeEdit* aPicker, const QTime& aValue) {
  if (aPicker == nullptr) return;
  if (!aValue.isValid()) {
    WriteLogMsg("Invalid time value. Picker not updated", "", "DatePickerSetTimeNoEvent", ltDev);
    return;
  }
  const QSignalBlocker blocker(aPicker);
  aPicker->setTime(aValue);
}

// findChildren goes down through all levels, so grandchildren are set as well; aControl's own flag
// is not touched.
void SetChildrenEnabled(QWidget* aControl, bool aEnabled) {
  if (aControl == nullptr) return;
  // Each widget's own flag is set, so that a child stays as asked when its parent's state changes later.
  for (QWidget* c : aControl->findChildren<QWidget*>()) c->setEnabled(aEnabled);
}

// isEnabled is the effective state: when an ancestor of aControl is disabled, the children are
// disabled too, even if aControl was never disabled itself.
void PropagateEnabled(QWidget* aControl) {
  if (aControl != nullptr) SetChildrenEnabled(aControl, aControl->isEnabled());
}

// repaint draws at once, before the call returns, unlike InvalidateAll, whose update calls wait
// for the event loop and can be merged.
void RepaintChildren(QWidget* aControl) {
  if (aControl == nullptr) return;
  for (QWidget* c : aControl->findChildren<QWidget*>())
    if (c->isVisible()) c->repaint();
}

void InvalidateAll(QWidget* aControl) {
  if (aControl == nullptr) return;
  const QList<QWidget*> children = aControl->findChildren<QWidget*>();
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->update();
  aControl->update();
}

// Setting the same default action again makes the button copy the action's text, icon, tooltip and
// state once more.
void RefreshChildActions(QWidget* aControl) {
  if (aControl == nullptr) return;
  for (QToolButton* b : aControl->findChildren<QToolButton*>())
    if (QAction* a = b->defaultAction()) b->setDefaultAction(a);
}

// True when the current text equals no entry. Case counts and nothing is trimmed, so "oak" is a
// change when the list holds "Oak".
bool ComboTextChanged(const QComboBox* aCombo) {
  return aCombo != nullptr && aCombo->findText(aCombo->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0;
}

// True when at least two entries match the current text, ignoring case and outer blanks: "Oak" and
// " oak " both match "OAK". A single match is just the entry itself, and counting stops at the
// second.
bool ComboTextDoubled(const QComboBox* aCombo) {
  if (aCombo == nullptr) return false;
  const QString text = aCombo->currentText().trimmed();
  int same = 0;
  for (int i = 0; i < aCombo->count() && same < 2; ++i)
    if (aCombo->itemText(i).trimmed().compare(text, Qt::CaseInsensitive) == 0) ++same;
  return same > 1;
}

// QTabWidget keeps its pages in an inner QStackedWidget, so a page is a widget whose parent is
// such a stack and whose grandparent is the tab widget. The innermost page wins, aControl itself
// may be it, and pages of a plain stack are passed over.
QWidget* ParentTabSheet(const QWidget* aControl) {
  for (const QWidget* w = aControl; w != nullptr && !w->isWindow(); w = w->parentWidget())
    if (auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget()))
      if (qobject_cast<const QTabWidget*>(stack->parentWidget()) != nullptr) return const_cast<QWidget*>(w);
  return nullptr;
}

bool IsControlShowing(const QWidget* aControl) {
  if (aControl == nullptr) return false;
  const QWidget* window = aControl->window();
  // isVisibleTo asks whether the control would be visible if the window were shown, so it also
  // works before the window opens. It fails when the control or a parent below the window is
  // hidden.
  if (aControl != window && !aControl->isVisibleTo(window)) return false;
  // A page of a tab or stacked widget that is not current is hidden by its owner; the walk also covers windows
  // not yet shown, whose pages have not been hidden yet.
  for (const QWidget* w = aControl; w != nullptr && w != window; w = w->parentWidget()) {
    if (const auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget()))
      if (stack->currentWidget() != w) return false;
  }
  return true;
}

// Makes current every page that aControl lies on, from the innermost outwards, then gives it the
// focus. With nested tabs both levels are turned.
void BringControlToView(QWidget* aControl) {
  if (aControl == nullptr) return;
  for (QWidget* w = aControl; w != nullptr && !w->isWindow(); w = w->parentWidget())
    if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) {
      // A tab widget's inner stack must be switched through the tab widget.
      if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
        tabs->setCurrentWidget(w);  // the tab bar follows
      else
        stack->setCurrentWidget(w);
    }
  // A frame that takes no focus (the box around radio buttons) hands it to its first control that does.
  QWidget* target = aControl;
  // If no child qualifies, the focus request goes to aControl itself.
  if (aControl->focusPolicy() == Qt::NoFocus)
    for (QWidget* c : aControl->findChildren<QWidget*>())
      if (c->focusPolicy() != Qt::NoFocus && c->isVisibleTo(aControl)) {
        target = c;
        break;
      }
  // Comes last because a widget on a page that is still hidden cannot take the keyboard focus.
  target->setFocus(Qt::OtherFocusReason);
}

// Returns the first match: with aExact the whole caption including case, otherwise any caption
// containing aText in either case. An empty aText without aExact matches the first entry.
int ComboBoxIndexOfText(const QComboBox* aCombo, const QString& aText, bool aExact) {
  if (aCombo == nullptr) return -1;
  for (int i = 0; i < aCombo->count(); ++i) {
    const QString item = aCombo->itemText(i);
    if (aExact ? item == aText : item.contains(aText, Qt::CaseInsensitive)) return i;
  }
  return -1;
}

// No match gives the number of entries, one past the last, instead of -1: a list of 4 answers 4.
// Callers test against count(); ComboBoxSetItemIndexNoEvent turns such an index into no choice.
int ComboBoxGetIndexContainingStr(const QComboBox* aCombo, const QString& aText, bool aExact) {
  const int i = ComboBoxIndexOfText(aCombo, aText, aExact);
  return i >= 0 ? i : (aCombo != nullptr ? aCombo->count() : 0);
}

namespace {

// What every copy takes from its source: size and place, the font's style, its tag.
void ControlHelpersCopyFrame(const QWidget* aSource, QWidget* aCopy, QWidget* aPanel, int aTag, bool aKeepTop) {
  // Comes first: the position is relative to the parent, the font read below already includes what
  // the panel passes on, and setParent hides the widget, so visibility has to be set at the end.
  aCopy->setParent(aPanel);
  aCopy->setGeometry(aSource->x(), aKeepTop ? aCopy->y() : aSource->y(), aSource->width(), aSource->height());
  aCopy->setContentsMargins(aSource->contentsMargins());
  QFont font = aCopy->font();
  // Only the style is taken over; family and size remain those the copy has on its panel.
  const QFont& from = aSource->font();
  font.setBold(from.bold());
  font.setItalic(from.italic());
  font.setUnderline(from.underline());
  font.setStrikeOut(from.strikeOut());
  aCopy->setFont(font);
  aCopy->setProperty("Tag", aTag);
  // isHidden tells whether the source itself was hidden, so a source on a page not currently shown
  // still gives a visible copy.
  aCopy->setVisible(!aSource->isHidden());
}

}  // namespace

// The panel owns the copy. With a null panel it has no parent and belongs to the caller.
QLabel* CloneLabel(const QLabel* aSource, QWidget* aPanel, int aTag) {
  if (aSource == nullptr) return nullptr;
  auto* copy = new QLabel(aSource->text());
  copy->setAlignment(aSource->alignment());
  ControlHelpersCopyFrame(aSource, copy, aPanel, aTag, false);
  return copy;
}

// Text, alignment and margins are taken over; a validator, length limit or read-only flag is not.
QLineEdit* CloneEdit(const QLineEdit* aSource, QWidget* aPanel, int aTag) {
  if (aSource == nullptr) return nullptr;
  auto* copy = new QLineEdit(aSource->text());
  copy->setAlignment(aSource->alignment());
  copy->setTextMargins(aSource->textMargins());
  ControlHelpersCopyFrame(aSource, copy, aPanel, aTag, false);
  return copy;
}

QComboBox* CloneComboBox(const QComboBox* aSource, QWidget* aPanel, int aTag) {
  if (aSource == nullptr) return nullptr;
  auto* copy = new QComboBox;
  copy->setEditable(aSource->isEditable());
  for (int i = 0; i < aSource->count(); ++i) copy->addItem(aSource->itemText(i), aSource->itemData(i));
  copy->setCurrentIndex(aSource->currentIndex());
  // Must follow setCurrentIndex, which writes the entry's caption into the edit line and would
  // replace text typed in the source.
  if (aSource->isEditable()) copy->setEditText(aSource->currentText());
  ControlHelpersCopyFrame(aSource, copy, aPanel, aTag, true);
  return copy;
}

void CopyComboItems(const QComboBox* aSource, QComboBox* aTarget) {
  // Source and target must differ, since clearing the target would empty the source before it is
  // read.
  if (aSource == nullptr || aTarget == nullptr || aSource == aTarget) return;
  const QSignalBlocker quiet(aTarget);
  aTarget->clear();
  for (int i = 0; i < aSource->count(); ++i) {
    // Creates the row that setItemData then fills.
    aTarget->addItem(aSource->itemText(i));
    // Every role of the item (its attached data, icon, tooltip ...) goes with it.
    aTarget->model()->setItemData(aTarget->model()->index(i, aTarget->modelColumn()),
                                  aSource->model()->itemData(aSource->model()->index(i, aSource->modelColumn())));
  }
  aTarget->setCurrentIndex(aSource->currentIndex());
}

void RichEditSetSelSize(QTextEdit* aEdit, double aSize) {
  if (aEdit == nullptr) return;
  aEdit->setFontPointSize(std::clamp(aSize, kRichEditMinSize, kRichEditMaxSize));
}

double RichEditGetSelSize(const QTextEdit* aEdit) { return aEdit != nullptr ? aEdit->fontPointSize() : 0.0; }

namespace {

// Red goes into the low byte and blue into the third: red 255, green 128, blue 0 gives 0x000080FF.
// Alpha is dropped; ControlHelpersColor does the reverse and ignores the top byte.
uint32_t ControlHelpersColorCode(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

QColor ControlHelpersColor(uint32_t aCode) {
  return QColor(static_cast<int>(aCode & 0xFF), static_cast<int>((aCode >> 8) & 0xFF), static_cast<int>((aCode >> 16) & 0xFF));
}

// A paragraph left-aligned without indents or tab stops, the first line indented like the others.
QTextBlockFormat ControlHelpersPlainBlock(int aIndent) {
  QTextBlockFormat f;
  f.setAlignment(Qt::AlignLeft);
  f.setLeftMargin(aIndent);
  f.setTextIndent(0);
  f.setRightMargin(0);
  f.setTabPositions({});
  return f;
}

QTextCharFormat ControlHelpersRunFormat(const QColor& aColor, const TRichFontStyle& aStyle, double aSize) {
  QTextCharFormat f;
  f.setForeground(aColor);
  f.setFontWeight(aStyle.Bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(aStyle.Italic);
  f.setFontUnderline(aStyle.Underline);
  f.setFontStrikeOut(aStyle.StrikeOut);
  // A size of 0 or less leaves the property unset, so the text follows the document's font.
  if (aSize > 0) f.setFontPointSize(std::clamp(aSize, kRichEditMinSize, kRichEditMaxSize));
  return f;
}

}  // namespace

// Replaces the whole content. Lines that IsRichText does not recognise are shown as they are;
// otherwise each paragraph and run is rebuilt with the cursor. RichEditSaveLines is the way back.
void RichEditLoadLines(QTextEdit* aEdit, const QStringList& aLines) {
  if (aEdit == nullptr) return;
  const std::string text = aLines.join(QLatin1Char('\n')).toStdString();
  if (!IsRichText(text)) {
    aEdit->setPlainText(QString::fromStdString(text));
    return;
  }
  const TRichText rich = ReadRichText(text);
  aEdit->clear();
  QTextCursor c(aEdit->document());
  // Taken while the document is empty, so that each paragraph and run starts from the same formats
  // instead of inheriting those of the text before it.
  const QTextCharFormat base = c.charFormat();
  const QTextBlockFormat baseBlock = c.blockFormat();
  for (size_t k = 0; k < rich.Paragraphs.size(); ++k) {
    const TRichParagraph& para = rich.Paragraphs[k];
    QTextBlockFormat bf = baseBlock;
    bf.setAlignment(para.Align == TRichAlign::raCenter  ? Qt::AlignHCenter
                    : para.Align == TRichAlign::raRight ? Qt::AlignRight
                                                         : Qt::AlignLeft);
    // A cleared document still holds one empty block. The first paragraph uses it; inserting a
    // block there would leave a blank line on top.
    if (k > 0) c.insertBlock(bf);
    else c.setBlockFormat(bf);
    if (para.Bullet) c.createList(QTextListFormat::ListDisc);
    for (const TRichRun& r : para.Runs) {
      QTextCharFormat f = base;
      f.setFontWeight(r.Bold ? QFont::Bold : QFont::Normal);
      f.setFontItalic(r.Italic);
      f.setFontUnderline(r.Underline);
      f.setFontStrikeOut(r.Strike);
      f.setForeground(ControlHelpersColor(r.Color));
      if (r.Back) f.setBackground(ControlHelpersColor(*r.Back));
      if (r.SizePt > 0) f.setFontPointSize(r.SizePt);
      c.insertText(QString::fromStdString(r.Text), f);
    }
  }
}

// Each block becomes a paragraph and each fragment, a stretch of text in one format, becomes a
// run.
QStringList RichEditSaveLines(const QTextEdit* aEdit) {
  if (aEdit == nullptr) return {};
  TRichText rich;
  for (QTextBlock b = aEdit->document()->begin(); b.isValid(); b = b.next()) {
    TRichParagraph p;
    const Qt::Alignment a = b.blockFormat().alignment();
    // Whatever is neither centred nor right-aligned, justified text included, is saved as left.
    p.Align = (a & Qt::AlignHCenter) ? TRichAlign::raCenter : (a & Qt::AlignRight) ? TRichAlign::raRight : TRichAlign::raLeft;
    p.Bullet = b.textList() != nullptr;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const QTextCharFormat f = frag.charFormat();
      TRichRun r;
      r.Text = frag.text().toStdString();
      // Weights are reduced to a flag: semi-bold is saved as normal, anything heavier than bold as
      // bold.
      r.Bold = f.fontWeight() >= QFont::Bold;
      r.Italic = f.fontItalic();
      r.Underline = f.fontUnderline();
      r.Strike = f.fontStrikeOut();
      // Back is filled only for a background that was really set, so plain text does not acquire a
      // colour by being saved.
      if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        r.Back = ControlHelpersColorCode(f.background().color());
      r.Color = f.hasProperty(QTextFormat::ForegroundBrush) ? ControlHelpersColorCode(f.foreground().color()) : kClBlack;
      // Sizes are saved as whole points, 10.5 becoming 11. 0 stands for no size of its own, and
      // RichEditLoadLines then leaves the base size.
      r.SizePt = f.hasProperty(QTextFormat::FontPointSize) ? static_cast<int>(std::lround(f.fontPointSize())) : 0;
      p.Runs.push_back(std::move(r));
    }
    rich.Paragraphs.push_back(std::move(p));
  }
  QStringList lines = QString::fromStdString(WriteRichText(rich)).split(QLatin1Char('\n'));
  for (QString& l : lines) l.remove(QLatin1Char('\r'));
  return lines;
}

void RichEditSetSelBackColor(QTextEdit* aEdit, const QColor& aColor) {
  if (aEdit != nullptr) aEdit->setTextBackgroundColor(aColor);
}

void RichEditSetSelFont(QTextEdit* aEdit, const QFont& aFont, const QColor& aColor) {
  if (aEdit == nullptr) return;
  aEdit->setCurrentFont(aFont);
  aEdit->setTextColor(aColor);
}

void RichEditResetFormat(QTextEdit* aEdit) {
  if (aEdit == nullptr) return;
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Tahoma")});
  f.setFontPointSize(8);
  f.setFontWeight(QFont::Normal);
  f.setFontItalic(false);
  f.setFontUnderline(false);
  f.setFontStrikeOut(false);
  f.setVerticalAlignment(QTextCharFormat::AlignNormal);
  f.setForeground(QColor(Qt::black));
  // This is a background that is set, not the absence of one, so RichEditSaveLines records white
  // for such text.
  f.setBackground(QColor(Qt::white));
  QTextCursor c = aEdit->textCursor();
  c.setBlockFormat(ControlHelpersPlainBlock(0));
  // A bullet comes from the list the block belongs to, so the caret's paragraph is also taken out
  // of any list it is still in.
  if (c.currentList() != nullptr) c.currentList()->remove(c.block());
  c.setCharFormat(f);
  aEdit->setTextCursor(c);
  // Makes text typed next use the reset format as well, even when nothing was selected.
  aEdit->setCurrentCharFormat(f);
}

// Moving without keeping the anchor drops the selection; the text stays.
void RichEditResetSelection(QTextEdit* aEdit) {
  if (aEdit == nullptr) return;
  QTextCursor c = aEdit->textCursor();
  c.movePosition(QTextCursor::Start);
  aEdit->setTextCursor(c);
}

int RichEditCaretToStart(QTextEdit* aEdit) {
  RichEditResetSelection(aEdit);
  return 0;
}

// append decides from the text whether it is HTML, so markup in aText may be interpreted;
// RichEditAddLine inserts it literally.
void RichEditAddLineNoEvent(QTextEdit* aEdit, const QString& aText) {
  if (aEdit == nullptr) return;
  const QSignalBlocker blocker(aEdit);
  aEdit->append(aText);
}

// Writes at the caret, replacing a selection, and leaves the caret behind the text so that the
// next call continues there. The text is shortened from its end until it fits aWidth; a width of 1
// or less, or a size of 0 or less, means no limit.
void RichEditAddText(QTextEdit* aEdit, const QString& aText, bool aLineBreak, const QColor& aColor,
                     const TRichFontStyle& aStyle, double aWidth, double aSize) {
  if (aEdit == nullptr) return;
  const QTextCharFormat f = ControlHelpersRunFormat(aColor, aStyle, aSize);
  QString text = aText;
  if (aWidth > 1 && aSize > 0) {
    // The width is given in pixels for a size of 8 points on an unscaled screen: a larger text gets
    // proportionally less room, a larger screen scale more.
    QFont font = aEdit->font();
    // Taken from the run format, so the text is measured at the clamped size it will be drawn in.
    font.setPointSizeF(f.fontPointSize());
    font.setBold(aStyle.Bold);
    font.setItalic(aStyle.Italic);
    const QFontMetricsF m(font);
    const TEnvManager* env = TEnvManager::Instance();
    const double scale = env != nullptr && env->ScreenScale() > 0 ? env->ScreenScale() : 1.0;
    // A width of 200 at 10 points on a scale of 1.5 leaves 200 * 8 / 10 * 1.5 = 240 pixels.
    const double room = aWidth * 8.0 / aSize * scale;
    while (!text.isEmpty() && m.horizontalAdvance(text) > room) text.chop(1);
  }
  QTextCursor c = aEdit->textCursor();
  c.setBlockFormat(ControlHelpersPlainBlock(0));
  c.insertText(text, f);
  if (aLineBreak) c.insertBlock(ControlHelpersPlainBlock(0), f);
  aEdit->setTextCursor(c);
}

// Adds at the end of the document wherever the caret stands, then moves the caret there, so a
// following RichEditAddText continues this line.
void RichEditAddLine(QTextEdit* aEdit, int aIndent, const QString& aText, const QColor& aColor,
                     const TRichFontStyle& aStyle, double aSize, const QColor& aBackColor) {
  if (aEdit == nullptr) return;
  const QSignalBlocker blocker(aEdit);
  QTextCharFormat f = ControlHelpersRunFormat(aColor, aStyle, aSize);
  f.setBackground(aBackColor);
  QTextCursor c(aEdit->document());
  c.movePosition(QTextCursor::End);
  // An empty document already has its first block, which is formatted instead of adding a second.
  if (!aEdit->document()->isEmpty()) c.insertBlock(ControlHelpersPlainBlock(aIndent), f);
  else c.setBlockFormat(ControlHelpersPlainBlock(aIndent));
  c.insertText(aText, f);
  aEdit->setTextCursor(c);
}

void RichEditAddText(QTextEdit* aEdit, const QString& aText, bool aLineBreak, const QColor& aColor, bool aBold,
                     double aWidth, double aSize) {
  RichEditAddText(aEdit, aText, aLineBreak, aColor, TRichFontStyle{.Bold = aBold}, aWidth, aSize);
}

void RichEditAddLine(QTextEdit* aEdit, int aIndent, const QString& aText, const QColor& aColor, bool aBold,
                     double aSize, const QColor& aBackColor) {
  RichEditAddLine(aEdit, aIndent, aText, aColor, TRichFontStyle{.Bold = aBold}, aSize, aBackColor);
}

// Recomputes the layout of a maximized window without changing its size; false means the window
// was null or not maximized and nothing was done.
bool RefreshMaximized(QWidget* aWindow) {
  if (aWindow == nullptr || !aWindow->isMaximized()) return false;
  if (QLayout* layout = aWindow->layout()) {
    layout->invalidate();
    // Lays out at once instead of at the next pass of the event loop.
    layout->activate();
  }
  aWindow->updateGeometry();
  return true;
}

void ClearClient(QPainter& aPainter, const QSize& aClient, const QColor& aColor) {
  const QBrush kept = aPainter.brush();
  // One pixel more each way: a client of 100 by 50 is filled from 0 to 100 and from 0 to 50
  // inclusive.
  aPainter.fillRect(QRect(0, 0, aClient.width() + 1, aClient.height() + 1), QBrush(aColor, Qt::SolidPattern));
  aPainter.setBrush(kept);
}

}  // namespace tarvik::ui
