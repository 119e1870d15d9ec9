#include "ui/results/result_tab_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QToolButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>
#include <utility>

#include "base/environment/init_var.h"
#include "plot/results/result_tables.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/variant_run.h"
#include "report/document/print.h"
#include "report/variant/variant_print.h"
#include "simvars/var_simul.h"
#include "simvars/var_list_texts.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/tabl_form.h"
#include "ui/session/project_session.h"
#include "ui/results/result_tab_rules.h"
#include "ui/results/unit_entries.h"
#include "util/core/texts.h"
#include "util/files/path_utils.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

QString TQ(const std::string& s) { return QString::fromStdString(s); }

constexpr int kHourTableRow = -2;  // the list's data of the month-by-hour table

// A predefined table as the variant set it for its context (its grid storage, self-consumption, concentrating array
// and the user's free columns); the custom table is the dialog's own.
const TMonthTable& VariantMonthTable(TVCalcul& aVariant, tMonthTableIdent aTable) {
  if (aTable == mtGDPB_Custom || aTable >= kMonthTableCount) return SharedMonthTable(aTable);
  aVariant.SetContextMonthTables(false);
  return aVariant.MonthTables[static_cast<size_t>(aTable)];
}

QString VarItemText(TVarSimul& aVar) { return TQ(aVar.Acronym + " - " + aVar.Libelle(stNone, false, false)); }

void AddTreeNodes(QTreeWidgetItem* aParent, QTreeWidget* aTree, const std::vector<TVarTreeNode>& aNodes,
                  const TVarSimulList& aList, bool aHourlyOnly) {
  for (const TVarTreeNode& n : aNodes) {
    const TVarSimul* v = aList.VarSimulByIdent(n.Data);
    const bool group = !n.Children.empty() || (v != nullptr && v->VarStore == vsGroup);
    if (!group && aHourlyOnly && (v == nullptr || v->VarAcc != vaHour)) continue;
    auto* item = aParent != nullptr ? new QTreeWidgetItem(aParent) : new QTreeWidgetItem(aTree);
    item->setText(0, TQ(n.Text));
    item->setData(0, Qt::UserRole, static_cast<int>(n.Data));
    AddTreeNodes(item, aTree, n.Children, aList, aHourlyOnly);
    // A group left without a variable is no use.
    if (group && item->childCount() == 0) delete item;
  }
}

// The running header of the table's report, as the variant's own report has it: the project's and the variant's
// comments, and the variant's file extension with the date (and version) of its simulation.
void SetVariantPrintHeader(TPrint& bPrint, const TProjectSession& aSession, const TVCalcul& aVariant) {
  const std::vector<std::string>& files = aSession.VariantFiles();
  const int cur = aSession.CurrentVariant();
  const std::string ext =
      cur >= 0 && cur < static_cast<int>(files.size()) ? UpperCaseStr(ExtensionFich(files[static_cast<size_t>(cur)])) : "";
  const std::string simulation = VariantSimulationText(aVariant);
  bPrint.SimDateAndVersion = ext.empty() || simulation.empty() ? ext + simulation : ext + ", " + simulation;
  if (aSession.Project() != nullptr) bPrint.ProjectName = aSession.Project()->Comment;
  bPrint.VariantName = aVariant.Comment;
}

TResultTabInputs TabInputs(const TProjectSession& aSession) {
  TResultTabInputs in;
  const TRunObjects* o = aSession.RunObjects();
  if (o == nullptr) return in;
  in.Comment = o->Comment;
  in.SystemKind = o->SystemKind;
  in.UsesBackUp = o->Systeme != nullptr && o->Systeme->UsesBackUp();
  in.MeteoWithoutYear = aSession.MeteoWithoutYear();
  return in;
}

}  // namespace

TResultTabForm::TResultTabForm(QWidget* aParent, TProjectSession& bSession)
    : TFormAnc(aParent, QStringLiteral("ResultTabForm")), fSession(bSession) {
  setObjectName(QStringLiteral("ResultTabForm"));
  SetHelpScreen(kResultTabHelpTopic);
  SetCaption(this, {"SimulationResultsMonthlyTable", toCapital});
  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  layout->addLayout(columns, 1);
  auto* left = new QVBoxLayout;
  fChoose = new QLabel(this);
  fChoose->setObjectName(QStringLiteral("ChooseLabel"));
  fChoose->setText(UiText("PleaseChooseTable", toCapital));
  left->addWidget(fChoose);
  fTables = new QListWidget(this);
  fTables->setObjectName(QStringLiteral("TablesListB"));
  fChoose->setBuddy(fTables);
  connect(fTables, &QListWidget::currentRowChanged, this, [this] { OnTableChosen(); });
  connect(fTables, &QListWidget::itemDoubleClicked, this, [this] { ShowTable(); });
  left->addWidget(fTables, 1);
  // The variables to add, in the tables' place while it is open.
  // A plain tree widget without header: the variables to add, chosen by a click, read only.
  fTree = new QTreeWidget(this);
  fTree->setObjectName(QStringLiteral("ParamTreeV"));
  fTree->setHeaderHidden(true);
  fTree->hide();
  connect(fTree, &QTreeWidget::itemClicked, this, [this] { OnTreeClicked(); });
  left->addWidget(fTree, 1);
  columns->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  auto* titleRow = new QHBoxLayout;
  auto* titleLabel = new QLabel(this);
  titleLabel->setObjectName(QStringLiteral("TitreTabLabel"));
  SetCaption(titleLabel, "UiResTabCustomTitle");
  fTitle = NewEdit(QStringLiteral("TitreTabEdit"), 30);
  titleLabel->setBuddy(fTitle);
  titleRow->addWidget(titleLabel);
  titleRow->addWidget(fTitle, 1);
  right->addLayout(titleRow);
  fParamLabel = new QLabel(this);
  fParamLabel->setObjectName(QStringLiteral("ParamLabel"));
  right->addWidget(fParamLabel);
  fParams = new QListWidget(this);
  fParams->setObjectName(QStringLiteral("ParamListB"));
  fParams->setSelectionMode(QAbstractItemView::SingleSelection);
  // The custom table's variables are reordered by dragging them.
  fParams->setDragDropMode(QAbstractItemView::InternalMove);
  fParams->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(fParams->model(), &QAbstractItemModel::rowsMoved, this, [this] {
    fCustom.clear();
    for (int i = 0; i < fParams->count(); ++i)
      fCustom.push_back(static_cast<TVarIdent>(fParams->item(i)->data(Qt::UserRole).toInt()));
  });
  // A right click removes the variable under the mouse, and the preferences take the list at once.
  connect(fParams, &QListWidget::customContextMenuRequested, this, [this](const QPoint& aAt) {
    if (Chosen() != mtGDPB_Custom) return;
    if (QListWidgetItem* item = fParams->itemAt(aAt)) OnRemoveVariable(fParams->row(item));
    StoreCustomizedTable();
  });
  right->addWidget(fParams, 1);
  fParamGroup = new QGroupBox(this);
  fParamGroup->setObjectName(QStringLiteral("ParamGroupB"));
  SetCaption(fParamGroup, {"CustomizedTableVariables", toCapital});
  auto* pg = new QHBoxLayout(fParamGroup);
  fAddBtn = new QPushButton(fParamGroup);
  fAddBtn->setObjectName(QStringLiteral("AddParamBtn"));
  fAddBtn->setText(UiText("AddVariable", toCapital));
  connect(fAddBtn, &QPushButton::clicked, this, [this] { OnAddVariable(); });
  pg->addWidget(fAddBtn);
  auto* del = new QPushButton(fParamGroup);
  del->setObjectName(QStringLiteral("DeleteParamBtn"));
  SetCaption(del, {"SupressVariable", toCapital});
  del->setToolTip(UiText("YouCanClickRightButton", toCapital));
  connect(del, &QPushButton::clicked, this, [this] {
    if (fParams->currentRow() < 0) {
      UiMessages().Tell(this, UiText("SuppressVariableInfo", toCapital), UiText("Info", toCapital), mtInformation);
      return;
    }
    OnRemoveVariable(fParams->currentRow());
  });
  pg->addWidget(del);
  pg->addStretch(1);
  right->addWidget(fParamGroup);
  // The display units of the monthly tables (the program's own): head and pumped volume for pumping only.
  fUnitsGroup = new QGroupBox(this);
  fUnitsGroup->setObjectName(QStringLiteral("UnitsGroupB"));
  SetCaption(fUnitsGroup, {"Units", toCapital});
  auto* ug = new QGridLayout(fUnitsGroup);
  const std::pair<const char*, const char*> unitRows[] = {{"Irradiance", "IrradUnitsComboB"},
                                                         {"Energy", "EnergyUnitsComboB"},
                                                         {"Head", "HeadUnitsComboB"},
                                                         {"FlowR_Short", "FlowRUnitsComboB"}};
  for (int i = 0; i < 4; ++i)
    fUnitCombos[static_cast<size_t>(i)] = AddRow(ug, i, {unitRows[i].first, toCapital}, new QComboBox(fUnitsGroup),
                                                 {}, QString::fromLatin1(unitRows[i].second));
  right->addWidget(fUnitsGroup);
  fHourGroup = new QGroupBox(this);
  fHourGroup->setObjectName(QStringLiteral("MonthHourGroupB"));
  SetCaption(fHourGroup, {"MonthHoursTable", toCapital});
  auto* hg = new QVBoxLayout(fHourGroup);
  fHourVariable = new QLabel(fHourGroup);
  fHourVariable->setObjectName(QStringLiteral("VariableLabel"));
  hg->addWidget(fHourVariable);
  auto* change = new QPushButton(fHourGroup);
  change->setObjectName(QStringLiteral("ChangeVarHourBtn"));
  SetCaption(change, {"ChangeVariable", toCapital});
  connect(change, &QPushButton::clicked, this, [this] { OnAddVariable(); });
  hg->addWidget(change, 0, Qt::AlignLeft);
  auto* hourInfo = new QLabel(fHourGroup);
  hourInfo->setObjectName(QStringLiteral("HourVarInfoLabel"));
  hourInfo->setWordWrap(true);
  SetCaption(hourInfo, {"AvailableVarHourly", toCapital});
  hg->addWidget(hourInfo);
  const char* kinds[] = {"HourlySumsPerMonth", "HourlyAverages", "MaximumValues", "MinimumValues"};
  const char* names[] = {"HourlySumsRadioB", "HourlyAverRadioB", "HourlyMaxRadioB", "HourlyMinRadioB"};
  auto* values = new QGroupBox(fHourGroup);
  values->setObjectName(QStringLiteral("HourValuesGroupB"));
  SetCaption(values, {"Values", toCapital});
  auto* vg = new QVBoxLayout(values);
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(values);
    b->setObjectName(QString::fromLatin1(names[i]));
    SetCaption(b, {kinds[i], toCapital});
    vg->addWidget(b);
  }
  hg->addWidget(values);
  fHideNullBox = new QCheckBox(fHourGroup);
  fHideNullBox->setObjectName(QStringLiteral("HideNullCheckB"));
  SetCaption(fHideNullBox, {"HideNullColumns", toCapital});
  hg->addWidget(fHideNullBox);
  // An energy's table in kWh or MWh, and the decimals of its cells.
  fHourUnitsGroup = new QGroupBox(fHourGroup);
  fHourUnitsGroup->setObjectName(QStringLiteral("HourUnitsGroupB"));
  SetCaption(fHourUnitsGroup, {"Units", toCapital});
  auto* hu = new QHBoxLayout(fHourUnitsGroup);
  for (const auto& [name, unit] : {std::pair{"HourkWhRadioB", uikWh}, std::pair{"HourMWhRadioB", uiMWh}}) {
    auto* b = new QRadioButton(fHourUnitsGroup);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(TQ(TUnits::UName(unit)));
    hu->addWidget(b);
  }
  hu->addStretch(1);
  hg->addWidget(fHourUnitsGroup);
  auto* decimals = new QHBoxLayout;
  auto* decLabel = new QLabel(fHourGroup);
  decLabel->setObjectName(QStringLiteral("DecimalsLabel"));
  SetCaption(decLabel, "Decimals");
  fDecimalsEdit = NewEdit(QStringLiteral("DecimalsEdit"), 3, fHourGroup);
  decLabel->setBuddy(fDecimalsEdit);
  decimals->addWidget(decLabel);
  decimals->addWidget(fDecimalsEdit);
  decimals->addWidget(UpDownColumn(fHourGroup, "DecimalyUpDown", fDecimalsUp, fDecimalsDown));
  decimals->addStretch(1);
  hg->addLayout(decimals);
  right->addWidget(fHourGroup);
  columns->addLayout(right, 1);
  TButtonRow* row = AddButtonRow(layout, brHelp);
  row->AddButton(QStringLiteral("TableButton"), {"Table", toCapital}, [this] { ShowTable(); });
  row->AddButton(QStringLiteral("CloseBtn"), {"Close", toCapital}, [this] { accept(); });
  resize(820, 460);  // the longest predefined table title whole
}

TResultTabForm::~TResultTabForm() = default;

void TResultTabForm::OnExecute() {
  TVCalcul* v = fSession.Variant();
  const TRunObjects* o = fSession.RunObjects();
  if (v == nullptr || o == nullptr || !v->VarList) return;
  v->SetContextMonthTables(false);
  fTables->clear();
  fIds = PredefinedTablesOf(o->SystemKind);
  for (const tMonthTableIdent id : fIds) {
    auto* item = new QListWidgetItem(TQ(SharedMonthTable(id).Title()), fTables);
    item->setData(Qt::UserRole, static_cast<int>(id));
  }
  std::string& title = CustomTitle();
  if (title.empty()) title = SharedMonthTable(mtGDPB_Custom).Title();
  TransferController().AddRecString(kResTabTitleId, 50, title, fTitle);
  fCustom = ReadCustomColumns(InitVar ? InitVar->ResultTabVal : std::string());
  auto* custom = new QListWidgetItem(
      title.empty() ? UiText("PleaseDefineTheTitle") : UiText("CustomTable") + QStringLiteral(":  ") + TQ(title),
      fTables);
  custom->setData(Qt::UserRole, static_cast<int>(mtGDPB_Custom));
  const TVarIdent hourVar =
      HourTableVariable(InitVar ? InitVar->HourMthTabVal : std::string(), o->SystemKind, *v->VarList);
  fHourTable = std::make_unique<TResultMensHorTab>(tmForm, hourVar, *v->VarList, TabInputs(fSession));
  fHourTable->Accumule();
  fHourTable->SetUnits_NDec(kHorTabAutoUnit | kHorTabDecimals | kHorTabColumns);
  fTypeHorTab = fHourTable->TypeHorTab;
  fHideNull = fHourTable->SupprNull;
  auto* hourItem = new QListWidgetItem(TQ(VarIdentToStr(hourVar) + " " + T("HourlyAverages")), fTables);
  hourItem->setData(Qt::UserRole, kHourTableRow);
  const char* names[] = {"HourlySumsRadioB", "HourlyAverRadioB", "HourlyMaxRadioB", "HourlyMinRadioB"};
  for (int i = 0; i < 4; ++i)
    TransferController().AddRecInt(kResTabHourSumsId + i, i + 1, fTypeHorTab,
                                   Named<QRadioButton>(QString::fromLatin1(names[i])));
  TransferController().AddRecBoolean(kResTabHideNullId, fHideNull, fHideNullBox);
  TakeHourTableFormat();
  for (const auto& [id, unit, name] : {std::tuple{kResTabHourkWhId, uikWh, "HourkWhRadioB"},
                                       std::tuple{kResTabHourkWhId + 1, uiMWh, "HourMWhRadioB"}})
    TransferController().AddRecAdaptor<tUnitIdent>(
        id, unit, [this] { return fHourUnit; }, [this](tUnitIdent u) { fHourUnit = u; },
        Named<QRadioButton>(QString::fromLatin1(name)));
  TransferController().AttachUpDown(TransferController().AddRecInt(kResTabDecimalsId, 0, 3, fDecimals, fDecimalsEdit),
                                    fDecimalsUp, fDecimalsDown, 1, true);
  // The monthly tables' units are the program's display units: one the user chooses shows in every later table.
  // The lists offer the units of monthly values; the unit shown for one the lists do not offer (a flow per day)
  // is the dialog's own, and the program's unit changes only when the user chooses another.
  if (GlobalUnits != nullptr) {
    tUnitIdent TUnits::* const fields[] = {&TUnits::IrradUnit, &TUnits::EnergyUnit, &TUnits::HeadUnit,
                                            &TUnits::VolPmpUnit};
    for (size_t i = 0; i < std::size(fields); ++i) {
      tUnitIdent TUnits::* const f = fields[i];
      fShownUnits[i] = (*GlobalUnits).*f;
      fUnitAdaptors[i] = TransferController().AddRecAdaptor<tUnitIdent>(
          kResTabIrradUnitId + static_cast<int>(i), [this, i] { return fShownUnits[i]; },
          [this, i, f](tUnitIdent u) {
            if (u == fShownUnits[i]) return;
            fShownUnits[i] = u;
            (*GlobalUnits).*f = u;
          },
          fUnitCombos[i]);
    }
    FillUnitCombos();
  }
  SetRowVisible(fUnitCombos[2], o->SystemKind == stPumping);
  SetRowVisible(fUnitCombos[3], o->SystemKind == stPumping);
  TransferController().OnVariableChanged = [this] {
    // The custom entry reads the title itself once the user edited it.
    if (TransferController().ActualSender() == fTitle)
      for (int i = 0; i < fTables->count(); ++i)
        if (fTables->item(i)->data(Qt::UserRole).toInt() == static_cast<int>(mtGDPB_Custom))
          fTables->item(i)->setText(TQ(CustomTitle()));
    if (!fHourTable) return;
    TResultMensHorTab& h = *fHourTable;
    const bool kind = h.TypeHorTab != fTypeHorTab;
    const bool hide = h.SupprNull != fHideNull;
    const bool unit = h.UnitEDlg != fHourUnit;
    const bool decimals = h.NDecTab != fDecimals;
    h.TypeHorTab = fTypeHorTab;
    h.SupprNull = fHideNull;
    // Another kind of values: the unit and the decimals are chosen again; the user's unit keeps its decimals
    // fitted to it; the user's decimals are taken as they are.
    if (kind) {
      h.SetUnits_NDec(kHorTabAutoUnit | kHorTabDecimals);
    } else if (unit) {
      h.UnitEDlg = fHourUnit;
      h.SetUnits_NDec(kHorTabUserUnit | kHorTabDecimals);
    } else if (decimals) {
      h.NDecTab = fDecimals;
    }
    if (hide) h.SetUnits_NDec(kHorTabColumns);
    TakeHourTableFormat();
  };
  SetHourVariable(hourVar);
  fTables->setCurrentRow(0);
  OnTableChosen();
}

void TResultTabForm::TakeHourTableFormat() {
  if (!fHourTable) return;
  // An energy's table is in kWh or MWh (its extremes in kW or MW, the same choice).
  fHourUnit = fHourTable->UnitEDlg == uiMWh || fHourTable->UnitEDlg == uiMW ? uiMWh : uikWh;
  fDecimals = std::clamp(fHourTable->NDecTab, 0, 3);
  fHourTable->NDecTab = fDecimals;
}

void TResultTabForm::FillUnitCombos() {
  if (GlobalUnits == nullptr || fUnitAdaptors[0] == nullptr) return;
  FillUnitEntries(*fUnitAdaptors[0], tUnitVarType::vtIrrad, vaMonth, fShownUnits[0]);
  FillUnitEntries(*fUnitAdaptors[1], tUnitVarType::vtEnergy, vaMonth, fShownUnits[1]);
  FillUnitEntries(*fUnitAdaptors[2], tUnitVarType::vtHead, vaNone, fShownUnits[2]);
  FillUnitEntries(*fUnitAdaptors[3], tUnitVarType::vtVolPmp, vaMonth, fShownUnits[3]);
}

std::string& TResultTabForm::CustomTitle() { return InitVar ? InitVar->ResultTabTitle : fTitleWithoutPrefs; }

void TResultTabForm::SetHourVariable(TVarIdent aVar) {
  TVCalcul* v = fSession.Variant();
  const TRunObjects* o = fSession.RunObjects();
  if (v == nullptr || o == nullptr || !v->VarList) return;
  if (fHourTable && fHourTable->Varident != aVar) {
    // Another variable: its own table, with the options the user chose.
    fHourTable = std::make_unique<TResultMensHorTab>(tmForm, aVar, *v->VarList, TabInputs(fSession));
    fHourTable->TypeHorTab = fTypeHorTab;
    fHourTable->SupprNull = fHideNull;
    fHourTable->Accumule();
    fHourTable->SetUnits_NDec(kHorTabAutoUnit | kHorTabDecimals | kHorTabColumns);
    TakeHourTableFormat();
    for (int i = 0; i < fTables->count(); ++i)
      if (fTables->item(i)->data(Qt::UserRole).toInt() == kHourTableRow)
        fTables->item(i)->setText(TQ(VarIdentToStr(aVar) + " " + T("HourlyAverages")));
  }
  fHourVariable->setText(TQ(VarIdentToStr(aVar)) + QStringLiteral(" - ") +
                         TQ(v->VarList->Contains(aVar)
                                ? v->VarList->VarSimulByIdent(aVar)->Libelle(o->SystemKind, false, false)
                                : std::string()));
}

tMonthTableIdent TResultTabForm::Chosen() const {
  const QListWidgetItem* item = fTables->currentItem();
  if (item == nullptr) return mtbNone;
  const int data = item->data(Qt::UserRole).toInt();
  return data == kHourTableRow ? mtHourlyAver : static_cast<tMonthTableIdent>(data);
}

void TResultTabForm::OnTableChosen() {
  const tMonthTableIdent t = Chosen();
  const bool hourly = t == mtHourlyAver;
  fParams->clear();
  Refresh();
  TVCalcul* v = fSession.Variant();
  if (hourly || t == mtbNone || v == nullptr || !v->VarList) return;
  if (t == mtGDPB_Custom) {
    FillCustomList();
    return;
  }
  const TMonthTable& table = VariantMonthTable(*v, t);
  const tSystemType kind = v->GetSystemType();
  for (int c = 1; c <= kMonthTableColumns; ++c) {
    const TVarIdent var = table.Column(c);
    if (var == viNone || !v->VarList->Contains(var)) continue;
    TVarSimul* s = v->VarList->VarSimulByIdent(var);
    auto* item = new QListWidgetItem(TQ(s->Acronym + " - " + s->Libelle(kind, false, false)), fParams);
    item->setData(Qt::UserRole, static_cast<int>(var));
  }
  Refresh();
}

void TResultTabForm::Refresh() {
  const tMonthTableIdent t = Chosen();
  const bool custom = t == mtGDPB_Custom, hourly = t == mtHourlyAver, tree = fTree->isVisible();
  fParams->setEnabled(custom);
  SetControlsVisible({Named<QLabel>(QStringLiteral("TitreTabLabel")), fTitle}, custom && !tree);
  fParamGroup->setVisible(custom);
  fTables->setVisible(!tree);
  fParams->setVisible(!hourly);
  fParamLabel->setVisible(!hourly);
  fHourGroup->setVisible(hourly);
  fUnitsGroup->setVisible(!hourly);
  // kWh or MWh for an energy only (an irradiance's table is in kWh/m2 or W/m2, another variable in its own unit).
  fHourUnitsGroup->setVisible(hourly && fHourTable && VarTypeOf(fHourTable->Varident) == tUnitVarType::vtEnergy);
  fParamLabel->setText(fParams->count() > 0
                           ? TQ(T("XXParameterDefinedTable", {std::to_string(fParams->count())}))
                           : TQ(T("PleaseChooseParametersMaxXX", {std::to_string(kCustomTableMax)}, toCapital)));
}

void TResultTabForm::FillCustomList() {
  TVCalcul* v = fSession.Variant();
  fParams->clear();
  if (v == nullptr || !v->VarList) return;
  // Every column of the custom table, an absent one by its bare name: the table is the user's own, kept in the
  // preferences for every variant, and the rows are its columns (a drag stores them back), so a variable this
  // variant does not hold, left out here, would be dropped from the table of the variants that hold it.
  for (TVarIdent var : fCustom) {
    TVarSimul* s = v->VarList->VarSimulByIdent(var);
    auto* item = new QListWidgetItem(s != nullptr ? VarItemText(*s) : TQ(VarIdentToStr(var)), fParams);
    item->setData(Qt::UserRole, static_cast<int>(var));
  }
  Refresh();
}

void TResultTabForm::FillTree(bool aHourlyOnly) {
  fTree->clear();
  TVCalcul* v = fSession.Variant();
  if (v == nullptr || !v->VarList) return;
  TVarTreeModel model;
  v->VarList->FillTreeView(&model, false);
  AddTreeNodes(nullptr, fTree, model.Nodes, *v->VarList, aHourlyOnly);
}

void TResultTabForm::ShowTree(bool aShow) {
  fTree->setVisible(aShow);
  fChoose->setText(UiText(aShow ? "PleaseChooseVariable" : "PleaseChooseTable", toCapital));
  fAddBtn->setText(UiText(aShow ? "Close" : "AddVariable", toCapital));
  Refresh();
}

void TResultTabForm::OnAddVariable() {
  if (fTree->isVisible()) {
    ShowTree(false);
    return;
  }
  const bool hourly = Chosen() == mtHourlyAver;
  if (!hourly && static_cast<int>(fCustom.size()) >= kCustomTableMax) {
    UiMessages().Tell(this, TQ(T("MaxVariableXXDefined", {std::to_string(kCustomTableMax)})), UiText("Warning", toCapital),
                      mtWarning);
    return;
  }
  FillTree(hourly);
  ShowTree(true);
}

void TResultTabForm::OnTreeClicked() {
  TVCalcul* v = fSession.Variant();
  const QTreeWidgetItem* item = fTree->currentItem();
  if (v == nullptr || !v->VarList || item == nullptr) return;
  const int data = item->data(0, Qt::UserRole).toInt();
  if (data < 1 || data >= static_cast<int>(viLast)) return;
  const auto var = static_cast<TVarIdent>(data);
  const TVarSimul* s = v->VarList->VarSimulByIdent(var);
  if (s == nullptr || s->VarStore == vsGroup) return;  // a group heading: the tree stays open
  if (Chosen() == mtHourlyAver) {
    if (InitVar) InitVar->HourMthTabVal = VarIdentToStr(var);
    SetHourVariable(var);
    TransferController().StoreVariables();
    Refresh();
    return;
  }
  if (Chosen() != mtGDPB_Custom) return;
  if (!InsertCustomVariable(fCustom, var, fParams->currentRow())) return;
  FillCustomList();
  StoreCustomizedTable();
  if (static_cast<int>(fCustom.size()) >= kCustomTableMax) ShowTree(false);
}

void TResultTabForm::OnRemoveVariable(int aRow) {
  if (aRow < 0 || aRow >= static_cast<int>(fCustom.size())) return;
  fCustom.erase(fCustom.begin() + aRow);
  FillCustomList();
}

void TResultTabForm::StoreCustomizedTable() {
  if (InitVar) InitVar->ResultTabVal = CustomColumnsText(fCustom);
  TMonthTable& table = SharedMonthTable(mtGDPB_Custom);
  table.VarMonth.fill(viNone);
  for (size_t i = 0; i < fCustom.size(); ++i) table.SetColumn(static_cast<int>(i) + 1, fCustom[i]);
  table.NColEff = static_cast<int32_t>(fCustom.size());
  table.TitleCustom = CustomTitle();
}

void TResultTabForm::ShowTable() {
  TVCalcul* v = fSession.Variant();
  const tMonthTableIdent t = Chosen();
  if (v == nullptr || !v->VarList || t == mtbNone) return;
  // A bound control holding an invalid value stops every table, not only the custom one.
  if (TransferController().RestoreVariables() != 0) return;
  TTablForm& window = SharedTablForm();
  // The shared window gets back its own place and width after the wide month-by-hour table.
  const QRect kept = window.geometry();
  std::unique_ptr<TResultTab> monthly;
  if (t == mtHourlyAver) {
    if (!fHourTable) return;
    fHourTable->SetTabMode(tmForm, 0, 0);
    fHourTable->MinClientWidth = kHourTableClientWidth;
    const QRect area = GetActualScreenWorkareaRect();
    window.move(HourTableWindowLeft(frameGeometry().left(), area.left(), area.width()), window.y());
    window.Tableau = fHourTable.get();
  } else {
    if (t == mtGDPB_Custom) StoreCustomizedTable();
    monthly = std::make_unique<TResultTab>(tmForm, VariantMonthTable(*v, t), *v->VarList, TabInputs(fSession), true, false);
    // The window names the variant whose months it shows.
    monthly->Caption = T("SimulationVariant", toCapital) + " :  " + v->Comment;
    window.Tableau = monthly.get();
  }
  // The table's report carries the variant's header (project, variant, simulation date). The variant is not made
  // the document's object with no options: the variant's report prints its summary when asked nothing (the command
  // line relies on that), which would put a summary page before the table.
  TPrint& print = window.InitPrint();
  SetVariantPrintHeader(print, fSession, *v);
  window.AddTablePrint(*window.Tableau);
  if (OnTableWindow) OnTableWindow(window);
  // The wide hour table keeps the left edge given above; the shared window's own rule comes back after it.
  const int posX = window.PosX;
  if (t == mtHourlyAver) window.PosX = 0;
  window.Execute(this);
  window.PosX = posX;
  window.Tableau = nullptr;
  if (t == mtHourlyAver) window.setGeometry(kept);
  TransferController().StoreVariables();
}

}  // namespace tarvik::ui
