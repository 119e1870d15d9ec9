#pragma once
// Small builders of the battery dialog's pages: every control named as the dialog's code and tests find it.
#include <initializer_list>

#include <QString>

#include "ui/framework/ui_text.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace tarvik::ui {

class TFormAnc;

QLabel* BattLabel(QWidget* aParent, const char* aName);
QCheckBox* BattCheck(QWidget* aParent, const char* aName);
QRadioButton* BattRadio(QWidget* aParent, const char* aName);
QComboBox* BattCombo(QWidget* aParent, const char* aName);
QPushButton* BattButton(QWidget* aParent, const char* aName);
QGroupBox* BattGroup(QWidget* aParent, const char* aName);
// An edit row of the battery pages: the framework's row (caption, edit, unit), its labels under the names the
// dialog and its tests have always found them by, and (when named) the value's default box in the fourth column.
// The units change with the display mode: the dialog writes them (no unit: a row without unit label).
struct TBattEditRow {
  const char* Label;
  const char* Edit;
  const char* Unit;
  TTextKey Caption;
  const char* Check = nullptr;
};
// The rows aRows of aGrid from row aFirstRow on, made by aForm's row builder.
void BattEditRows(TFormAnc& aForm, QGridLayout* aGrid, int aFirstRow, std::initializer_list<TBattEditRow> aRows);
// The caption of the control named aName below aRoot (a label, a group box or a button).
void BattCaption(QWidget* aRoot, const char* aName, const QString& aText);
// The same hint on several controls.
void BattHint(QWidget* aRoot, std::initializer_list<const char*> aNames, const QString& aHint);

}  // namespace tarvik::ui
