#pragma once
// Setters that change what a control shows without firing its change or click signals (a value written by the
// program never starts a read-back), and the test of whether a control is showing: visible with all its parents
// up to its window, on the current page of every tab or stacked widget on the way.
#include <cstdint>

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <QSize>
#include <QStringList>
#include <QTime>

#include "util/text/date_type.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPainter;
class QRadioButton;
class QScrollBar;
class QSlider;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QWidget;

namespace tarvik::ui {

// A colour of the model ($BBGGRR, red in the low byte) as the widgets take it.
inline QColor QColorOfBgr(uint32_t aBgr) {
  return QColor(static_cast<int>(aBgr & 0xFF), static_cast<int>((aBgr >> 8) & 0xFF), static_cast<int>((aBgr >> 16) & 0xFF));
}

// An edit squeezed by its layout keeps room for a value of aChars characters and its own margins: narrower, it
// scrolls the value out of sight ("30.(" for 30.0). Its largest width, when smaller, grows to that. Called as the
// edit is made (TFormAnc::NewEdit does): a window whose content grew once shown would grow while the window manager
// frames it.
inline constexpr int kEditValueRoomChars = 6;  // what an edit keeps unless its form asks for more
void EditKeepValueRoom(QLineEdit* aEdit, int aChars);
// The caret and the selection stay where they were, as far as the new text allows.
void EditSetTextNoEvent(QLineEdit* aEdit, const QString& aText);
class TLabeledEdit;
void LabeledEditSetTextNoEvent(TLabeledEdit* aEdit, const QString& aText);
void CheckBoxSetCheckedNoEvent(QCheckBox* aBox, bool aChecked);
// An index below -1 or past the last item selects nothing; an editable box shows the chosen item's text.
void ComboBoxSetItemIndexNoEvent(QComboBox* aCombo, int aIndex);
void ComboBoxSetTextNoEvent(QComboBox* aCombo, const QString& aText);
// Turning off the checked button of an exclusive set leaves the whole set off.
void RadioButtonSetCheckedNoEvent(QRadioButton* aButton, bool aChecked);
// The button at position aIndex of the group (in the order they were added) checked; an index below -1 or past the
// last button leaves them all off.
void RadioGroupSetItemIndexNoEvent(QButtonGroup* aGroup, int aIndex);
void TrackBarSetPositionNoEvent(QSlider* aSlider, int aPosition);
void TrackBarSetMinMaxNoEvent(QSlider* aSlider, int aMin, int aMax);
void ScrollBarSetPositionNoEvent(QScrollBar* aBar, int aPosition);
void ScrollBarSetMinMaxNoEvent(QScrollBar* aBar, int aMin, int aMax);
void PageControlSetActivePageNoEvent(QTabWidget* aTabs, QWidget* aPage);
// A model date into a picker: the day alone into a date-only picker, the time of day alone into a time-only one,
// both into a date-time picker. A date that does not exist leaves the picker as it is and is logged.
void DatePickerSetDateNoEvent(QDateTimeEdit* aPicker, const TDate& aDate);
// An invalid date-time leaves the picker as it is (and is logged).
void DatePickerSetDateTimeNoEvent(QDateTimeEdit* aPicker, const QDateTime& aValue);
// The time of day alone; the picker keeps its day.
void DatePickerSetTimeNoEvent(QDateTimeEdit* aPicker, const QTime& aValue);

// An up-down beside an edit: a small column of two arrow buttons (aName + "Up" above aName + "Down") in a widget
// named aName, for TTransferController::AttachUpDown.
QWidget* UpDownColumn(QWidget* aParent, const char* aName, QToolButton*& bUp, QToolButton*& bDown);
// The same column put at the right of aEdit, the two taking the edit's place in its layout (a grid's cell, a form's
// field, a box's slot); returns the column. An edit in no layout gets the column as a sibling only.
QWidget* UpDownBesideEdit(QLineEdit* aEdit, const char* aName, QToolButton*& bUp, QToolButton*& bDown);

// Every child control of aControl, and theirs in turn, enabled or disabled (aControl itself is left as it is);
// PropagateEnabled gives them aControl's own state. Null does nothing.
void SetChildrenEnabled(QWidget* aControl, bool aEnabled);
void PropagateEnabled(QWidget* aControl);
inline void EnableChildren(QWidget* aControl) { SetChildrenEnabled(aControl, true); }
inline void DisableChildren(QWidget* aControl) { SetChildrenEnabled(aControl, false); }
// Every child of aControl repainted at once (children first for InvalidateAll, which then schedules aControl's own
// paint); null does nothing.
void RepaintChildren(QWidget* aControl);
void InvalidateAll(QWidget* aControl);
// Every tool button inside aControl, at any depth, given its own action again, so that the action's text, icon,
// tooltip, checked and enabled state show anew (after they were changed with the action's signals blocked, or a
// language change); null does nothing.
void RefreshChildActions(QWidget* aControl);
// The nearest page of a tab widget that holds aControl (or is it), null when none.
QWidget* ParentTabSheet(const QWidget* aControl);

bool IsControlShowing(const QWidget* aControl);

// A maximized window lays its frame out again at once (after its menu bar or tool bars came or went); false, and
// nothing done, for a window that is not maximized or none.
bool RefreshMaximized(QWidget* aWindow);
// A window's client area of size aClient, one pixel more each way so that no edge stays, filled with aColor; the
// painter keeps its own brush.
void ClearClient(QPainter& aPainter, const QSize& aClient, const QColor& aColor);
// Makes every page on the way to aControl the current one (so that it can show), then gives it the focus.
void BringControlToView(QWidget* aControl);

// The first item equal to aText (aExact: case-sensitive) or, not exact, the first one that contains it in any case;
// -1 when none.
int ComboBoxIndexOfText(const QComboBox* aCombo, const QString& aText, bool aExact);
// The same search answering the number of items when none matches (null: 0).
int ComboBoxGetIndexContainingStr(const QComboBox* aCombo, const QString& aText, bool aExact);

// Whether an editable combo box holds a text the user typed rather than chose: none of its items is that text
// (exactly); and whether more than one item is that text, in any case and without the blanks around (a name
// given twice).
bool ComboTextChanged(const QComboBox* aCombo);
bool ComboTextDoubled(const QComboBox* aCombo);

// Copies of a label, an edit or a combo box set in aPanel, with aTag as their "Tag" property: text, size, place
// (a combo box keeps its own top), alignment, margins and the font's style; a combo box takes its editable style
// and every item with its data, in order. Null for a null source.
QLabel* CloneLabel(const QLabel* aSource, QWidget* aPanel, int aTag);
QLineEdit* CloneEdit(const QLineEdit* aSource, QWidget* aPanel, int aTag);
QComboBox* CloneComboBox(const QComboBox* aSource, QWidget* aPanel, int aTag);

// The target's items become a copy of the source's (texts with their data, in order) and the target selects the
// source's selected index, without firing the target's signals; nothing when either is null or both are the same.
void CopyComboItems(const QComboBox* aSource, QComboBox* aTarget);

// The font size of a rich edit's selection (what is typed next when nothing is selected), kept within 6 .. 36.
inline constexpr double kRichEditMinSize = 6.0, kRichEditMaxSize = 36.0;
void RichEditSetSelSize(QTextEdit* aEdit, double aSize);
double RichEditGetSelSize(const QTextEdit* aEdit);

// The rich edit's content from stored lines joined by line feeds: read as rich text (RTF) when they are, as plain
// text otherwise; and back as RTF lines (the list emptied first, carriage returns removed).
void RichEditLoadLines(QTextEdit* aEdit, const QStringList& aLines);
QStringList RichEditSaveLines(const QTextEdit* aEdit);
// The selection's background colour, or its font (family, size, style) and colour.
void RichEditSetSelBackColor(QTextEdit* aEdit, const QColor& aColor);
void RichEditSetSelFont(QTextEdit* aEdit, const QFont& aFont, const QColor& aColor);
// What is typed next: "Tahoma" 8 black on white without style; the paragraph left-aligned without indents.
void RichEditResetFormat(QTextEdit* aEdit);
void RichEditResetSelection(QTextEdit* aEdit);
int RichEditCaretToStart(QTextEdit* aEdit);
// The text appended as a new line without the change signal.
void RichEditAddLineNoEvent(QTextEdit* aEdit, const QString& aText);
// The style of a run of text in a rich edit.
struct TRichFontStyle {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
};
// The text inserted at the caret in a colour, a style and a size, in a left-aligned paragraph without indents;
// with aWidth > 1 it is shortened until it fits aWidth x 8 / aSize x the screen scale pixels (aWidth is the room at
// 8 points on an unscaled screen); a line break after it when asked.
void RichEditAddText(QTextEdit* aEdit, const QString& aText, bool aLineBreak, const QColor& aColor,
                     const TRichFontStyle& aStyle, double aWidth, double aSize);
// A new line indented by aIndent pixels (first line too) in a colour, style, size and background colour.
void RichEditAddLine(QTextEdit* aEdit, int aIndent, const QString& aText, const QColor& aColor,
                     const TRichFontStyle& aStyle, double aSize, const QColor& aBackColor);
// The same with bold or plain text, as most callers ask.
void RichEditAddText(QTextEdit* aEdit, const QString& aText, bool aLineBreak, const QColor& aColor, bool aBold,
                     double aWidth, double aSize);
void RichEditAddLine(QTextEdit* aEdit, int aIndent, const QString& aText, const QColor& aColor, bool aBold,
                     double aSize, const QColor& aBackColor);

}  // namespace tarvik::ui
