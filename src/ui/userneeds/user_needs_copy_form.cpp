/*
 * Each of the two dialogs here offers one period as the source and a multi-selection list of
 * periods as destinations, then copies values between them in the caller's object. Execute stores
 * that object and runs the base dialog, OnExecute fills both lists in the same order, and the Copy
 * button turns list rows into 1-based period numbers before it copies and closes. The first dialog
 * hands the copy to a function, either the caller's or one made for the needs' own series; the
 * second copies household appliance sets itself. The objects are referenced, not owned, and must
 * outlive the dialog.
 */
#include "ui/userneeds/user_needs_copy_form.h"

#include <algorithm>
#include <vector>

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "project/needs/household.h"
#include "project/needs/user_needs.h"
#include "ui/framework/button_row.h"
#include "ui/framework/ui_text.h"
#include "ui/userneeds/user_needs_rules.h"
#include "util/text/dates.h"

namespace tarvik::ui {

TUserNeedsCopyForm::TUserNeedsCopyForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("UserNeedsCopyForm")) {
  setObjectName(QStringLiteral("UserNeedsCopyForm"));
  auto* layout = new QVBoxLayout(this);
  fGroup = new QGroupBox(this);
  fGroup->setObjectName(QStringLiteral("GroupBox"));
  auto* g = new QVBoxLayout(fGroup);
  auto* row = new QHBoxLayout;
  fSourceLabel = new QLabel(fGroup);
  fSourceLabel->setObjectName(QStringLiteral("SourceValuesLabel"));
  fSource = new QComboBox(fGroup);
  fSource->setObjectName(QStringLiteral("SourceComboB"));
  fSourceLabel->setBuddy(fSource);
  row->addWidget(fSourceLabel);
  row->addWidget(fSource, 1);
  g->addLayout(row);
  fDest = new QListWidget(fGroup);
  fDest->setObjectName(QStringLiteral("DestBox"));
  fDest->setSelectionMode(QAbstractItemView::MultiSelection);
  g->addWidget(fDest);
  layout->addWidget(fGroup);
  TButtonRow* buttons = AddButtonRow(layout, brCancel);
  fCopy = buttons->AddButton(QStringLiteral("CopyBtn"), {"Copy", toCapital}, [this] { OnClickCopy(); });
  fCancel = buttons->CancelButton();
}

// The result is held in a local because both lists are emptied once the dialog has closed. A
// caller that wants the source or destinations after Execute finds nothing in them.
int TUserNeedsCopyForm::Execute(TUserNeeds& bNeeds) {
  fNeeds = &bNeeds;
  const int result = TFormAnc::Execute();
  fSource->clear();
  fDest->clear();
  return result;
}

void TUserNeedsCopyForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("CopyingValuesInOtherMonths", toCapital));
  fSourceLabel->setText(UiText("SourceValues", toCapital | toSpaceColonAfter));
}

// The names and the copy function belong together: row k of the lists is passed to the function as
// period k + 1. An empty function makes OnExecute fall back on the needs' own series, which then
// must have been set.
void TUserNeedsCopyForm::SetChoices(std::vector<std::string> aNames, int aShown, TCopy aCopy) {
  fNames = std::move(aNames);
  fShown = aShown;
  fCopyFn = std::move(aCopy);
}

void TUserNeedsCopyForm::OnExecute() {
  if (!fCopyFn) {
    fNames = NeedsSeriesNames(*fNeeds);
    // Monthly sets are listed as the twelve months: the month shown (NoMois) is the source offered, since NoValAff
    // counts the curves drawn there, not the months.
    fShown = fNeeds->UsesModul == umMonthly ? fNeeds->NoMois : fNeeds->NoValAff;
    fCopyFn = [this](int aSource, const std::vector<int>& aDests) { CopyNeedsSeries(*fNeeds, aSource, aDests); };
  }
  const std::vector<std::string>& names = fNames;
  fSource->clear();
  fDest->clear();
  for (const std::string& n : names) {
    fSource->addItem(QString::fromStdString(n));
    fDest->addItem(QString::fromStdString(n));
  }
  // The index is held inside the list: with 4 names, a shown period of 0 selects the first and 7
  // the fourth. The inner max keeps the upper bound at 1 for an empty list, since clamp needs its
  // bounds in order.
  fSource->setCurrentIndex(std::clamp(fShown, 1, std::max(1, static_cast<int>(names.size()))) - 1);
}

// Rows 0 and 2 selected are passed on as {1, 3}. With nothing selected the function still runs, on
// an empty list, and the dialog closes with OK.
void TUserNeedsCopyForm::OnClickCopy() {
  std::vector<int> dests;
  for (int k = 0; k < fDest->count(); ++k)
    if (fDest->item(k)->isSelected()) dests.push_back(k + 1);
  fCopyFn(fSource->currentIndex() + 1, dests);
  accept();
}

TDomesticUseCopyForm::TDomesticUseCopyForm(QWidget* aParent)
    : TFormAnc(aParent, QStringLiteral("DomesticUseCopyForm")) {
  setObjectName(QStringLiteral("DomesticUseCopyForm"));
  auto* layout = new QVBoxLayout(this);
  fGroup = new QGroupBox(this);
  fGroup->setObjectName(QStringLiteral("GroupBox"));
  auto* g = new QVBoxLayout(fGroup);
  auto* row = new QHBoxLayout;
  fSourceLabel = new QLabel(fGroup);
  fSourceLabel->setObjectName(QStringLiteral("SourceValuesLabel"));
  fSource = new QComboBox(fGroup);
  fSource->setObjectName(QStringLiteral("SourceComboB"));
  fSourceLabel->setBuddy(fSource);
  row->addWidget(fSourceLabel);
  row->addWidget(fSource, 1);
  g->addLayout(row);
  fDest = new QListWidget(fGroup);
  fDest->setObjectName(QStringLiteral("DestListBox"));
  fDest->setSelectionMode(QAbstractItemView::MultiSelection);
  g->addWidget(fDest);
  layout->addWidget(fGroup);
  TButtonRow* buttons = AddButtonRow(layout, brCancel);
  fCopy = buttons->AddButton(QStringLiteral("CopyBtn"), {"Copy", toCapital}, [this] { OnClickCopy(); });
  fCancel = buttons->CancelButton();
  fCancel->setObjectName(QStringLiteral("CancelBtn"));
}

int TDomesticUseCopyForm::Execute(QWidget* aParentForm, THouseHoldUses& bHouseHoldUses) {
  (void)aParentForm;  // the owner given at construction is the parent form
  HouseHoldUses = &bHouseHoldUses;
  const int result = TFormAnc::Execute();
  fSource->clear();
  fDest->clear();
  return result;
}

void TDomesticUseCopyForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("CopyingValuesInOtherMonths", toCapital));
  fSourceLabel->setText(UiText("SourceValues", toCapital | toSpaceColonAfter));
  fCancel->setText(UiText("Cancel", toCapital));
  fCopy->setText(UiText("Copy", toCapital));
}

// Only seasonal and monthly uses have periods to list. With any other modulation both lists stay
// empty, the combo has no current row, and OnClickCopy then sees source 0 and copies nothing.
void TDomesticUseCopyForm::OnExecute() {
  fSource->clear();
  fDest->clear();
  if (HouseHoldUses == nullptr) return;
  QStringList names;
  if (HouseHoldUses->UsesModul == umSeasonal)
    for (int s = 1; s <= 4; ++s) names << QString::fromStdString(SeasonMonthsName(s, HouseHoldUses->SgnLat));
  else if (HouseHoldUses->UsesModul == umMonthly)
    for (int m = 1; m <= 12; ++m) names << QString::fromStdString(MonthName(m, 0, true));
  fSource->addItems(names);
  fDest->addItems(names);
  if (!names.isEmpty()) fSource->setCurrentIndex(std::clamp(NoVAff, 1, static_cast<int>(names.size())) - 1);
}

void TDomesticUseCopyForm::OnClickCopy() {
  const int s = fSource->currentIndex() + 1;
  if (HouseHoldUses != nullptr && s >= 1)
    for (int k = 0; k < fDest->count(); ++k) {
      const int d = k + 1;
      if (!fDest->item(k)->isSelected() || d == s) continue;  // the source itself stays as it is
      // The sets are numbered from 1, so list row 0 is HouseAppls[1]. A missing set on either side
      // skips that destination; no set is created here.
      THouseAppliances* to = HouseHoldUses->HouseAppls[static_cast<size_t>(d)].get();
      const THouseAppliances* from = HouseHoldUses->HouseAppls[static_cast<size_t>(s)].get();
      if (to == nullptr || from == nullptr) continue;
      to->CopyInst(from);
    }
  if (HouseHoldUses != nullptr) HouseHoldUses->SetSimulParEdited();
  accept();
}

}  // namespace tarvik::ui
