#pragma once
// Setters that change what a control shows without firing its change or click signals (a value written by the
// program never starts a read-back), and the test of whether a control is showing: visible with all its parents
// up to its window, on the current page of every tab or stacked widget on the way.
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTextEdit;
class QWidget;

namespace tarvik::ui {

void EditSetTextNoEvent(QLineEdit* aEdit, const QString& aText);
void CheckBoxSetCheckedNoEvent(QCheckBox* aBox, bool aChecked);
void ComboBoxSetIndexNoEvent(QComboBox* aCombo, int aIndex);

bool IsControlShowing(const QWidget* aControl);
// Makes every page on the way to aControl the current one (so that it can show), then gives it the focus.
void BringControlToView(QWidget* aControl);

// The first item equal to aText (aExact: case-sensitive) or, not exact, the first one that contains it in any case;
// -1 when none.
int ComboBoxIndexOfText(const QComboBox* aCombo, const QString& aText, bool aExact);
// The same search answering the number of items when none matches (null: 0).
int ComboBoxGetIndexContainingStr(const QComboBox* aCombo, const QString& aText, bool aExact);

// Copies of a label, an edit or a combo box set in aPanel, with aTag as their "Tag" property: text, size, place
// (a combo box keeps its own top), alignment, margins and the font's style; a combo box takes its editable style
// and every item with its data, in order. Null for a null source.
QLabel* CloneLabel(const QLabel* aSource, QWidget* aPanel, int aTag);
QLineEdit* CloneEdit(const QLineEdit* aSource, QWidget* aPanel, int aTag);
QComboBox* CloneComboBox(const QComboBox* aSource, QWidget* aPanel, int aTag);

// The font size of a rich edit's selection (what is typed next when nothing is selected), kept within 6 .. 36.
inline constexpr double kRichEditMinSize = 6.0, kRichEditMaxSize = 36.0;
void RichEditSetSelSize(QTextEdit* aEdit, double aSize);
double RichEditGetSelSize(const QTextEdit* aEdit);

}  // namespace tarvik::ui
