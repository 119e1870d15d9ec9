#include "ui/simulation/hourly_values_form.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "project/variant/vcalcul.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/button_row.h"
#include "ui/framework/result_var_selector.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

THourlyValuesForm::THourlyValuesForm(QWidget* aParent, TVCalcul& bVariant)
    : TFormAnc(aParent, QStringLiteral("SimulVarHourlyForm")), fVariant(bVariant) {
  SetPrefSection(QStringLiteral("SimulVarHourlyForm"));  // keeps its window between openings
  setObjectName(QStringLiteral("THourlyValuesForm"));
  SetHelpScreen(kHourlyValuesHelpTopic);
  SetCaption(this, "ResultVarSelection");
  auto* layout = new QVBoxLayout(this);
  for (const char* key : {"ResultVarDialogueInfo1", "ResultVarDialogueInfo2"}) {
    auto* info = new QLabel(this);
    info->setObjectName(QLatin1String(key == std::string_view("ResultVarDialogueInfo1") ? "InfoLabel" : "InfoLabel2"));
    info->setWordWrap(true);
    SetCaption(info, key);
    layout->addWidget(info);
  }
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ActionToolBar1"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  layout->addWidget(bar);

  auto* panes = new QHBoxLayout;
  // A plain tree widget: the variables' tree of the shared variable selector, which builds and ticks its items.
  fTree = new QTreeWidget(this);
  fTree->setObjectName(QStringLiteral("ResultVarTreeView"));
  fTree->setMinimumWidth(420);
  panes->addWidget(fTree, 3);
  auto* right = new QVBoxLayout;
  fCount = new QLabel(this);
  fCount->setObjectName(QStringLiteral("ResultVarCountLabel"));
  right->addWidget(fCount);
  fList = new QListWidget(this);
  fList->setObjectName(QStringLiteral("ResultVarListView"));
  right->addWidget(fList, 1);
  panes->addLayout(right, 2);
  layout->addLayout(panes, 1);
  fSelector = new TResultVarSelector(fTree, fList, fCount);

  auto add = [this, bar](const char* aName, const char* aKey, std::function<void()> aRun) {
    auto* a = new QAction(this);
    a->setObjectName(QLatin1String(aName));
    SetCaption(a, aKey);
    connect(a, &QAction::triggered, this, std::move(aRun));
    bar->addAction(a);
    if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a))) b->setObjectName(QLatin1String(aName) + QStringLiteral("Btn"));
  };
  add("SelectAllAction", "ResultVarSelectAll", [this] { fSelector->SelectAll(); });
  add("UnselectAllAction", "ResultVarUnselectAll", [this] { fSelector->UnselectAll(); });
  add("ExpandAllAction", "ResultVarExpandAll", [this] { fSelector->ExpandAll(); });
  add("CollapseAllAction", "ResultVarCollapseAll", [this] { fSelector->CollapseAll(); });
  add("ResetDefaultAction", "ResultVarResetDefault",
      [this] { fSelector->SetSelection(TVarSimulList::DefaultHourlyVars(fVariant.GetSystemType())); });
  add("LoadFromTemplateAction", "ResultVarLoadTemplate", [this] { fSelector->LoadFromTemplate(this); });
  add("SaveAsTemplateAction", "ResultVarSaveTemplate", [this] { fSelector->SaveAsTemplate(this); });
  // Help stands with the tools, its hint saying so.
  auto* help = new QAction(this);
  help->setObjectName(QStringLiteral("HelpAction"));
  SetCaption(help, {"Help", toCapital});
  help->setToolTip(UiText("Help", toCapital));
  connect(help, &QAction::triggered, this, [this] { WHelp(0); });
  bar->addAction(help);
  if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(help))) b->setObjectName(QStringLiteral("HelpActionBtn"));
  // Every tool in sight: none folded away behind the bar's extension arrow.
  bar->setMinimumWidth(bar->sizeHint().width());
  AddButtonRow(layout, brOKCancel);
  setMinimumSize(800, 600);
  resize(800, 600);
}

QAction* THourlyValuesForm::Action(const char* aName) const { return findChild<QAction*>(QLatin1String(aName)); }

void THourlyValuesForm::OnExecute() {
  // The tree and the ticks are the variant's at opening; nothing reaches the variant before OK.
  if (fVariant.VarList) fSelector->InitializeTree(*fVariant.VarList);
  fAtOpening = fVariant.GetHourlyVars();
  fSelector->SetSelection(fAtOpening);
  fSelector->SetTextLanguage();
}

void THourlyValuesForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  if (fSelector != nullptr) fSelector->SetTextLanguage();
}

int THourlyValuesForm::CanClose() {
  // The ticks as they opened leave the variant as it is: the hourly variables the tree does not show (those of the
  // full list only, such as the horizontal diffuse's parts) were never in the user's hands, and OK on the ticks
  // shown must not drop them.
  TVarIdentSet chosen = fSelector->GetVarIdents();
  TVarIdentSet shown;
  for (TVarIdent id : fAtOpening)
    if (fSelector->Offers(id)) shown.push_back(id);
  std::sort(chosen.begin(), chosen.end());
  std::sort(shown.begin(), shown.end());
  if (chosen != shown) fVariant.SetHourlyVars(fSelector->GetVarIdents());
  return mrOk;
}

}  // namespace tarvik::ui
