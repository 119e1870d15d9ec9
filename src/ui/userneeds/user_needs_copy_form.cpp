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

#include "project/needs/user_needs.h"
#include "ui/framework/button_row.h"
#include "ui/framework/ui_text.h"
#include "ui/userneeds/user_needs_rules.h"

namespace tarvik::ui {

TUserNeedsCopyForm::TUserNeedsCopyForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("UserNeedsCopyForm")) {
  setObjectName(QStringLiteral("UserNeedsCopyForm"));
  auto* layout = new QVBoxLayout(this);
  fGroup = new QGroupBox(this);
  auto* g = new QVBoxLayout(fGroup);
  auto* row = new QHBoxLayout;
  fSourceLabel = new QLabel(fGroup);
  fSource = new QComboBox(fGroup);
  fSource->setObjectName(QStringLiteral("source"));
  fSourceLabel->setBuddy(fSource);
  row->addWidget(fSourceLabel);
  row->addWidget(fSource, 1);
  g->addLayout(row);
  fDest = new QListWidget(fGroup);
  fDest->setObjectName(QStringLiteral("destinations"));
  fDest->setSelectionMode(QAbstractItemView::MultiSelection);
  g->addWidget(fDest);
  layout->addWidget(fGroup);
  TButtonRow* buttons = AddButtonRow(layout, brCancel);
  fCopy = buttons->AddButton(QStringLiteral("copy"), {"Copy", toCapital}, [this] { OnClickCopy(); });
  fCancel = buttons->CancelButton();
}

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
  fSource->setCurrentIndex(std::clamp(fShown, 1, std::max(1, static_cast<int>(names.size()))) - 1);
}

void TUserNeedsCopyForm::OnClickCopy() {
  std::vector<int> dests;
  for (int k = 0; k < fDest->count(); ++k)
    if (fDest->item(k)->isSelected()) dests.push_back(k + 1);
  fCopyFn(fSource->currentIndex() + 1, dests);
  accept();
}

}  // namespace tarvik::ui
