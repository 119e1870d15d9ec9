#include "ui/simulation/result_export_form.h"

#include <algorithm>

#include <QClipboard>
#include <QPushButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/button_row.h"
#include "ui/framework/result_var_selector.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/text/separated_fields.h"

namespace tarvik::ui {

TResultExportForm::TResultExportForm(QWidget* aParent, TVCalcul& bVariant, tUnitIdent aEnergyUnit)
    : TFormAnc(aParent, QStringLiteral("ResultExportForm")), fVariant(bVariant), fEnergy(aEnergyUnit == uiMWh ? 1 : 0) {
  setObjectName(QStringLiteral("TResultExportForm"));
  SetHelpScreen(kResultExportHelpTopic);
  SetCaption(this, "UiRexTitle");
  auto* layout = new QVBoxLayout(this);
  auto* kinds = new QGroupBox(this);
  kinds->setObjectName(QStringLiteral("CopyKindGroupB"));
  SetCaption(kinds, "UiRexDataChoice");
  auto* kindRow = new QHBoxLayout(kinds);
  int n = 0;
  for (const char* key : {"UiRexYearly", "UiRexMonthly", "UiRexLossDiagram", "UiRexLossValues"}) {
    auto* r = new QRadioButton(kinds);
    r->setObjectName(QStringLiteral("CopyKind%1RadioB").arg(++n));
    SetCaption(r, key);
    r->setChecked(n == 1);
    // Only the yearly results are built so far.
    r->setEnabled(n == 1);
    if (n > 1) r->setToolTip(UiText("UiSimToolNotAvailable"));
    kindRow->addWidget(r);
  }
  layout->addWidget(kinds);

  auto* panes = new QHBoxLayout;
  auto* vars = new QGroupBox(this);
  vars->setObjectName(QStringLiteral("VariablesGroupB"));
  SetCaption(vars, "UiRexVariables");
  auto* varLayout = new QHBoxLayout(vars);
  fTree = new QTreeWidget(vars);
  fTree->setObjectName(QStringLiteral("VarTreeView"));
  varLayout->addWidget(fTree, 3);
  auto* chosenCol = new QVBoxLayout;
  auto* count = new QLabel(vars);
  chosenCol->addWidget(count);
  fChosen = new QListWidget(vars);
  fChosen->setObjectName(QStringLiteral("VarListB"));
  chosenCol->addWidget(fChosen, 1);
  varLayout->addLayout(chosenCol, 2);
  fSelector = new TResultVarSelector(fTree, fChosen, count);
  panes->addWidget(vars, 3);
  auto* right = new QVBoxLayout;
  auto* params = new QGroupBox(this);
  params->setObjectName(QStringLiteral("ParameterGroupB"));
  SetCaption(params, "UiRexParameters");
  auto* paramLayout = new QVBoxLayout(params);
  fParams = new QListWidget(params);
  fParams->setObjectName(QStringLiteral("ParameterListB"));
  fParams->setSelectionMode(QAbstractItemView::MultiSelection);
  paramLayout->addWidget(fParams);
  right->addWidget(params, 1);
  auto* unitsBox = new QGroupBox(this);
  unitsBox->setObjectName(QStringLiteral("UnitsGroupB"));
  SetCaption(unitsBox, "UiRexUnits");
  auto* unitsGrid = new QGridLayout(unitsBox);
  fKWh = new QRadioButton(QString::fromStdString(TUnits::UName(uikWh)), unitsBox);
  fKWh->setObjectName(QStringLiteral("kWhRadioB"));
  fMWh = new QRadioButton(QString::fromStdString(TUnits::UName(uiMWh)), unitsBox);
  fMWh->setObjectName(QStringLiteral("MWhRadioB"));
  unitsGrid->addWidget(fKWh, 0, 0);
  unitsGrid->addWidget(fMWh, 0, 1);
  fSignif = AddEditRow(unitsGrid, 1, "UiRexSignif", {}, QStringLiteral("NSignifCarEdit"), 3);
  right->addWidget(unitsBox);
  panes->addLayout(right, 2);
  layout->addLayout(panes, 1);
  AddButtonRow(layout, brCancel | brHelp);
  ButtonRow()->AddButton(QStringLiteral("CopyButton"), "UiRexCopy", [this] { accept(); })->setDefault(true);
  resize(900, 600);
}

void TResultExportForm::OnExecute() {
  TransferController().AddRecInt(kRexKWhId, 0, fEnergy, fKWh);
  TransferController().AddRecInt(kRexMWhId, 1, fEnergy, fMWh);
  TransferController().AddRecInt(kRexSignifId, 4, 7, fNSignif, fSignif);
  if (fVariant.VarList) fSelector->InitializeTree(*fVariant.VarList);
  // The choices of the last copy; variables this variant does not hold are dropped.
  TVarIdentSet remembered;
  for (TVarIdent v : VarNamesFromField(InitVar ? InitVar->ExportSelVar : std::string()))
    if (fVariant.VarList && fVariant.VarList->Contains(v)) remembered.push_back(v);
  fSelector->SetSelection(remembered);
  const std::vector<tParIdent> chosen = ParNamesFromField(InitVar ? InitVar->ExportSelParams : std::string());
  fOffered = ExportableParams(fVariant);
  for (tParIdent p : fOffered) {
    TParSimul def(p);
    def.SetDefinitions();
    auto* item = new QListWidgetItem(QString::fromStdString(def.CheckBLabel), fParams);
    // The comment names the line: always chosen at first.
    item->setSelected(p == piComment || std::find(chosen.begin(), chosen.end(), p) != chosen.end());
  }
}

TResultExportChoice TResultExportForm::Choice() const {
  TResultExportChoice c;
  for (int i = 0; i < fParams->count(); ++i)
    if (fParams->item(i)->isSelected()) c.Params.push_back(fOffered[static_cast<size_t>(i)]);
  c.Vars = fSelector->GetVarIdents();
  c.NSignif = fNSignif;
  c.EnergyUnit = fEnergy == 1 ? uiMWh : uikWh;
  return c;
}

QString TResultExportForm::ExportText() const {
  return QString::fromStdString(YearlyResultsLines(fVariant, Choice(), GetSeparCar()));
}

int TResultExportForm::CanClose() {
  const TResultExportChoice c = Choice();
  const QString text = ExportText();
  if (ToClipboard)
    ToClipboard(text);
  else
    QGuiApplication::clipboard()->setText(text);
  if (InitVar) {
    InitVar->ExportSelVar = VarNamesField(c.Vars);
    InitVar->ExportSelParams = ParNamesField(c.Params);
    InitVar->ExportMode = 1;
  }
  UiMessages().Tell(this, UiText("UiRexCopied"), UiText("UiRexTitle"), mtInformation);
  return mrOk;
}

}  // namespace tarvik::ui
