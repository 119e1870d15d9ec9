#pragma once
// The copy of one season's, month's or period's values of the user needs into others: the daily profile, the
// power distribution or the household appliance set of the source chosen goes to every destination selected
// (the source itself, when selected, stays as it is). The copy is made in the needs when Copy is pressed, and the
// dialog closes with OK; Cancel closes without copying. The needs' own dialog is what gives them back on its
// Cancel.
#include <functional>
#include <string>
#include <vector>

#include "ui/framework/form_anc.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace tarvik {
class THouseHoldUses;
class TUserNeeds;
}

namespace tarvik::ui {

class TUserNeedsCopyForm : public TFormAnc {
 public:
  explicit TUserNeedsCopyForm(QWidget* aParent);
  int Execute(TUserNeeds& bNeeds);
  using TFormAnc::Execute;
  void SetNeeds(TUserNeeds& bNeeds) { fNeeds = &bNeeds; }
  // Any list of periods instead of the needs' series: their names, the one shown (1-based), and the copy of one
  // period into others (the household's appliance sets of the domestic use dialog).
  using TCopy = std::function<void(int aSource, const std::vector<int>& aDests)>;
  void SetChoices(std::vector<std::string> aNames, int aShown, TCopy aCopy);

  QComboBox* SourceCombo() const { return fSource; }
  QListWidget* DestinationList() const { return fDest; }
  QPushButton* CopyButton() const { return fCopy; }
  QPushButton* CancelButton() const { return fCancel; }

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  // The copy works in place and is undone by the caller: nothing to give back here.
  void RevertModel() override {}

 private:
  void OnClickCopy();

  TUserNeeds* fNeeds = nullptr;
  std::vector<std::string> fNames;
  int fShown = 1;
  TCopy fCopyFn;
  QGroupBox* fGroup = nullptr;
  QLabel* fSourceLabel = nullptr;
  QComboBox* fSource = nullptr;
  QListWidget* fDest = nullptr;
  QPushButton* fCopy = nullptr;
  QPushButton* fCancel = nullptr;
};

// The copy of one season's or month's appliance set of a household into others: the set of the source chosen goes
// to every destination selected (the source itself, when selected, stays as it is), on the stored sets of the
// household uses. Copy copies and closes with OK; Cancel closes without copying. The domestic use dialog, which
// opens it, is what gives the uses back on its own Cancel.
class TDomesticUseCopyForm : public TFormAnc {
 public:
  explicit TDomesticUseCopyForm(QWidget* aParent);
  // Stores the household uses, runs the dialog and gives its result; both lists are emptied afterwards.
  int Execute(QWidget* aParentForm, THouseHoldUses& bHouseHoldUses);
  using TFormAnc::Execute;
  // For a window shown without Execute.
  void SetHouseHoldUses(THouseHoldUses& bHouseHoldUses) { HouseHoldUses = &bHouseHoldUses; }

  int NoVAff = 1;                          // the source offered, 1-based
  THouseHoldUses* HouseHoldUses = nullptr;  // not owned

  QComboBox* SourceCombo() const { return fSource; }
  QListWidget* DestinationList() const { return fDest; }
  QPushButton* CopyButton() const { return fCopy; }
  QPushButton* CancelButton() const { return fCancel; }

 protected:
  void SetTextLanguage() override;
  void OnExecute() override;
  // The copy works in place and is undone by the caller: nothing to give back here.
  void RevertModel() override {}

 private:
  void OnClickCopy();

  QGroupBox* fGroup = nullptr;
  QLabel* fSourceLabel = nullptr;
  QComboBox* fSource = nullptr;
  QListWidget* fDest = nullptr;
  QPushButton* fCopy = nullptr;
  QPushButton* fCancel = nullptr;
};

}  // namespace tarvik::ui
