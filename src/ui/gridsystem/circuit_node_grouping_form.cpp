/*
 * Splits a fixed number of elements into groups, from either the number of groups or the group
 * size. Execute copies both numbers from the caller's grouping, OnExecute binds them to the edits,
 * and Refresh hands a changed number to the grouping and reads both back. The edits therefore act
 * on the caller's object while the dialog is still open.
 */
#include "ui/gridsystem/circuit_node_grouping_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvik::ui {

TCircuitNodeGroupingForm::TCircuitNodeGroupingForm(QWidget* aParent)
    : TFormAnc(aParent, QStringLiteral("CircuitNodeGroupingForm")) {
  SetHelpScreen(kGroupingHelpTopic);
  SetCaption(this, {"Grouping", toCapital});
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  fNElem = AddRow(grid, 0, {"Elements", toCapital}, new QLabel(this), {}, QStringLiteral("NElemVLabel"));
  fNGroupsEdit = AddEditRow(grid, 1, {"Groups", toCapital}, {}, QStringLiteral("NGroupsEdit"), 8);
  fNElemPerGroupEdit = AddEditRow(grid, 2, {"ElemPerGroup", toCapital}, {}, QStringLiteral("NElemPerGroupEdit"), 8);
  auto* split = new QGridLayout;
  auto* title = new QLabel(this);
  title->setObjectName(QStringLiteral("GroupingLabel"));
  SetCaption(title, {"Grouping", toCapital});
  split->addWidget(title, 0, 0, 1, 3);
  fNGroup1 = new QLabel(this);
  fNGroup1->setObjectName(QStringLiteral("NGroups1Label"));
  fMult1 = new QLabel(QStringLiteral("x"), this);
  fMult1->setObjectName(QStringLiteral("Mult1Label"));
  fNElem1 = new QLabel(this);
  fNElem1->setObjectName(QStringLiteral("NElem1Label"));
  fNGroup2 = new QLabel(this);
  fNGroup2->setObjectName(QStringLiteral("NGroups2Label"));
  fMult2 = new QLabel(QStringLiteral("x"), this);
  fMult2->setObjectName(QStringLiteral("Mult2Label"));
  fNElem2 = new QLabel(this);
  fNElem2->setObjectName(QStringLiteral("NElem2Label"));
  split->addWidget(fNGroup1, 1, 0);
  split->addWidget(fMult1, 1, 1);
  split->addWidget(fNElem1, 1, 2);
  split->addWidget(fNGroup2, 2, 0);
  split->addWidget(fMult2, 2, 1);
  split->addWidget(fNElem2, 2, 2);
  layout->addLayout(grid);
  layout->addLayout(split);
  AddButtonRow(layout, brOKCancel);
  // Each entry rewrites the whole split: Cancel gives the grouping back whole.
  KeepWholeCopy(fGrouping);
  TransferController().OnVariableChanged = [this] { Refresh(); };
}

// The pointer and both entries are set before the base call, because the bindings made in
// OnExecute read through fGrouping. The grouping must outlive the modal run.
int TCircuitNodeGroupingForm::Execute(TElementGrouping& bGrouping) {
  fGrouping = &bGrouping;
  fNGroups = bGrouping.GetNGroups();
  fNElemPerGroup = bGrouping.GetNElemPerGroup();
  return TFormAnc::Execute();
}

// The two entries are bound to the form's own integers, since the grouping can only be changed
// through its setters. The five labels read the grouping through getters, so they need no copies.
void TCircuitNodeGroupingForm::OnExecute() {
  TTransferController& c = TransferController();
  c.AddRecInt(kGroupingNGroupsId, 1, 1000000, fNGroups, fNGroupsEdit);
  c.AddRecInt(kGroupingNElemPerGroupId, 1, 1000000, fNElemPerGroup, fNElemPerGroupEdit);
  c.AddRecInt(kGroupingNElemId, 0, 0, [this] { return fGrouping->GetNElemTot(); }, fNElem);
  c.AddRecInt(kGroupingNGroup1Id, 0, 0, [this] { return fGrouping->GetNGroup1(); }, fNGroup1);
  c.AddRecInt(kGroupingNGroup2Id, 0, 0, [this] { return fGrouping->GetNGroup2(); }, fNGroup2);
  c.AddRecInt(kGroupingNElem1Id, 0, 0, [this] { return fGrouping->GetNElem1(); }, fNElem1);
  c.AddRecInt(kGroupingNElem2Id, 0, 0, [this] { return fGrouping->GetNElem2(); }, fNElem2);
  Refresh();
}

// isHidden tells whether the label itself was hidden, so the answer holds even while the dialog is
// not on screen, where isVisible would be false.
bool TCircuitNodeGroupingForm::SecondLineShown() const { return !fNElem2->isHidden(); }

void TCircuitNodeGroupingForm::Refresh() {
  // The flag stops a nested call, should writing the controls below report a change again.
  if (fInRefresh || fGrouping == nullptr) return;
  fInRefresh = true;
  TTransferController& c = TransferController();
  // The entry the user changed decides; the other one follows from the split.
  if (c.ActualSender() == fNElemPerGroupEdit) fGrouping->SetNElemPerGroup(fNElemPerGroup);
  else if (c.ActualSender() == fNGroupsEdit) fGrouping->SetNGroups(fNGroups);
  // Both numbers are read back after either setter, so the edits show what the grouping settled
  // on, including the entry just typed.
  fNGroups = fGrouping->GetNGroups();
  fNElemPerGroup = fGrouping->GetNElemPerGroup();
  const bool second = !fGrouping->SingleGroupSize();
  SetControlsVisible({fNGroup2, fMult2, fNElem2}, second);
  // Must follow the read-back above, or the edits would show the old numbers.
  c.StoreVariables();
  fInRefresh = false;
}

}  // namespace tarvik::ui
