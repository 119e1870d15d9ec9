#pragma once
// Setters that change what a control shows without firing its change or click signals (a value written by the
// program never starts a read-back), and the test of whether a control is showing: visible with all its parents
// up to its window, on the current page of every tab or stacked widget on the way.
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace tarvik::ui {

void EditSetTextNoEvent(QLineEdit* aEdit, const QString& aText);
void CheckBoxSetCheckedNoEvent(QCheckBox* aBox, bool aChecked);
void ComboBoxSetIndexNoEvent(QComboBox* aCombo, int aIndex);

bool IsControlShowing(const QWidget* aControl);
// Makes every page on the way to aControl the current one (so that it can show), then gives it the focus.
void BringControlToView(QWidget* aControl);

}  // namespace tarvik::ui
