#pragma once
// Small builders of the battery dialog's pages: every control named as the dialog's code and tests find it.
#include <QString>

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

QLabel* BattLabel(QWidget* aParent, const char* aName);
QCheckBox* BattCheck(QWidget* aParent, const char* aName);
QRadioButton* BattRadio(QWidget* aParent, const char* aName);
QComboBox* BattCombo(QWidget* aParent, const char* aName);
QPushButton* BattButton(QWidget* aParent, const char* aName);
QGroupBox* BattGroup(QWidget* aParent, const char* aName);
// A row of aGrid: label, edit, unit label and (when named) a default box.
QLineEdit* BattRow(QWidget* aParent, QGridLayout* aGrid, int aRow, const char* aLabel, const char* aEdit,
                   const char* aUnit, const char* aCheck = nullptr);
// The caption of the control named aName below aRoot (a label, a group box or a button).
void BattCaption(QWidget* aRoot, const char* aName, const QString& aText);
// The same hint on several controls.
void BattHint(QWidget* aRoot, std::initializer_list<const char*> aNames, const QString& aHint);

}  // namespace tarvik::ui
