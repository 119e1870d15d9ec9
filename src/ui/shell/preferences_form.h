#pragma once
// The preferences: the number format of texts and tables (decimal, thousands and list separators, US dates), the
// energy and irradiance units, the reference of the AC losses and the language of the texts. OK writes them into
// "Tarvik.ini" and gives them to the running program (the windows, built in the language they were opened in,
// take a new language at the next start: the dialog says so); a file that cannot be written is said and the dialog
// stays open. Each choice is written into the preferences as soon as it is made (the units follow at once, so that
// what the other windows show can be seen); Cancel, Escape and the close box give every value back as it was when
// the dialog opened, the units with them.
#include <functional>

#include <QString>

#include "ui/framework/form_anc.h"
#include "util/text/units.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tarvik {
class TInitVar;
}

namespace tarvik::ui {

// The help topic of the dialog.
inline constexpr int kPreferencesHelpTopic = 4308;
// The bindings' ids.
inline constexpr int kPrefDecimalId = 1;
inline constexpr int kPrefThousandId = 2;
inline constexpr int kPrefListId = 3;
inline constexpr int kPrefUSDatesId = 4;
inline constexpr int kPrefEnergyUnitId = 5;
inline constexpr int kPrefIrradUnitId = 6;
inline constexpr int kPrefACLossesId = 7;
inline constexpr int kPrefLanguageId = 8;

class TPreferencesForm : public TFormAnc {
 public:
  // aPrefs and aUnits are the program's (InitVar, GlobalUnits); aIniPath the preferences file.
  TPreferencesForm(QWidget* aParent, TInitVar& aPrefs, TUnits& aUnits, const QString& aIniPath);

  QComboBox* DecimalCombo() const { return fDecimal; }
  QComboBox* ThousandCombo() const { return fThousand; }
  QComboBox* ListCombo() const { return fList; }
  QCheckBox* USDatesBox() const { return fUSDates; }
  QButtonGroup* EnergyGroup() const { return fEnergy; }
  QButtonGroup* IrradGroup() const { return fIrrad; }
  QButtonGroup* ACLossesGroup() const { return fACLosses; }
  QComboBox* LanguageCombo() const { return fLanguage; }
  QLabel* LanguageLabel() const { return RowCaption(fLanguage); }
  QPushButton* OkButton() const { return fOk; }
  QPushButton* CancelButton() const { return fCancel; }
  // Says why the preferences could not be written (default: a box).
  std::function<void(const QString&)> Tell;
  // Says that a new language is taken at the next start (default: a box).
  std::function<void(const QString&)> Inform;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;

 private:
  TInitVar& fPrefs;
  TUnits& fUnits;
  QString fIniPath;
  QGroupBox* fNumbersBox = nullptr;
  // The labels of the decimal, thousands and list separators and of the language.
  QComboBox* fDecimal = nullptr;
  QComboBox* fThousand = nullptr;
  QComboBox* fList = nullptr;
  QComboBox* fLanguage = nullptr;
  QCheckBox* fUSDates = nullptr;
  QGroupBox* fEnergyBox = nullptr;
  QGroupBox* fIrradBox = nullptr;
  QGroupBox* fACLossesBox = nullptr;
  QButtonGroup* fEnergy = nullptr;
  QButtonGroup* fIrrad = nullptr;
  QButtonGroup* fACLosses = nullptr;
  QPushButton* fOk = nullptr;
  QPushButton* fCancel = nullptr;
};

}  // namespace tarvik::ui
