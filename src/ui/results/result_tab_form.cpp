#include "ui/results/result_tab_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "plot/results/result_tables.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "ui/framework/tabl_form.h"
#include "ui/project/project_session.h"
#include "ui/results/result_tab_rules.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

QString TQ(const std::string& s) { return QString::fromStdString(s); }

constexpr int kHourTableRow = -2;  // the list's data of the month-by-hour table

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
  SetCaption(this, "UiResTablesTitle");
  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  layout->addLayout(columns, 1);
  auto* left = new QVBoxLayout;
  auto* choose = new QLabel(this);
  SetCaption(choose, "UiResTablesChoose");
  left->addWidget(choose);
  fTables = new QListWidget(this);
  fTables->setObjectName(QStringLiteral("TablesListB"));
  choose->setBuddy(fTables);
  connect(fTables, &QListWidget::currentRowChanged, this, [this] { OnTableChosen(); });
  connect(fTables, &QListWidget::itemDoubleClicked, this, [this] { ShowTable(); });
  left->addWidget(fTables, 1);
  columns->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  fParams = new QListWidget(this);
  fParams->setObjectName(QStringLiteral("ParamListB"));
  fParams->setSelectionMode(QAbstractItemView::NoSelection);
  right->addWidget(fParams, 1);
  fHourGroup = new QGroupBox(this);
  fHourGroup->setObjectName(QStringLiteral("MonthHourGroupB"));
  SetCaption(fHourGroup, "UiResTablesHourly");
  auto* hg = new QVBoxLayout(fHourGroup);
  fHourVariable = new QLabel(fHourGroup);
  fHourVariable->setObjectName(QStringLiteral("VariableLabel"));
  hg->addWidget(fHourVariable);
  const char* kinds[] = {"UiResTablesSums", "UiResTablesAverages", "UiResTablesMaxima", "UiResTablesMinima"};
  const char* names[] = {"HourlySumsRadioB", "HourlyAverRadioB", "HourlyMaxRadioB", "HourlyMinRadioB"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(fHourGroup);
    b->setObjectName(QString::fromLatin1(names[i]));
    SetCaption(b, kinds[i]);
    hg->addWidget(b);
  }
  fHideNullBox = new QCheckBox(fHourGroup);
  fHideNullBox->setObjectName(QStringLiteral("HideNullCheckB"));
  SetCaption(fHideNullBox, "UiResTablesHideNull");
  hg->addWidget(fHideNullBox);
  right->addWidget(fHourGroup);
  columns->addLayout(right, 1);
  TButtonRow* row = AddButtonRow(layout, brHelp);
  row->AddButton(QStringLiteral("TableButton"), "UiResTablesTable", [this] { ShowTable(); });
  row->AddButton(QStringLiteral("CloseBtn"), "UiClose", [this] { accept(); });
  resize(720, 460);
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
  const TVarIdent hourVar =
      HourTableVariable(InitVar ? InitVar->HourMthTabVal : std::string(), o->SystemKind, *v->VarList);
  fHourTable = std::make_unique<TResultMensHorTab>(tmForm, hourVar, *v->VarList, TabInputs(fSession));
  fHourTable->Accumule();
  fHourTable->SetUnits_NDec(kHorTabAutoUnit | kHorTabDecimals | kHorTabColumns);
  fTypeHorTab = fHourTable->TypeHorTab;
  fHideNull = fHourTable->SupprNull;
  auto* hourItem = new QListWidgetItem(TQ(VarIdentToStr(hourVar) + " " + T("UiResTablesHourAverages")), fTables);
  hourItem->setData(Qt::UserRole, kHourTableRow);
  const char* names[] = {"HourlySumsRadioB", "HourlyAverRadioB", "HourlyMaxRadioB", "HourlyMinRadioB"};
  for (int i = 0; i < 4; ++i)
    TransferController().AddRecInt(kResTabHourSumsId + i, i + 1, fTypeHorTab,
                                   Named<QRadioButton>(QString::fromLatin1(names[i])));
  TransferController().AddRecBoolean(kResTabHideNullId, fHideNull, fHideNullBox);
  TransferController().OnVariableChanged = [this] {
    if (!fHourTable) return;
    const bool kind = fHourTable->TypeHorTab != fTypeHorTab;
    const bool hide = fHourTable->SupprNull != fHideNull;
    fHourTable->TypeHorTab = fTypeHorTab;
    fHourTable->SupprNull = fHideNull;
    if (kind) fHourTable->SetUnits_NDec(kHorTabAutoUnit | kHorTabDecimals);
    if (hide) fHourTable->SetUnits_NDec(kHorTabColumns);
  };
  fHourVariable->setText(TQ(VarIdentToStr(hourVar)) + QStringLiteral(" - ") +
                         TQ(v->VarList->Contains(hourVar)
                                ? v->VarList->VarSimulByIdent(hourVar)->Libelle(o->SystemKind, false, false)
                                : std::string()));
  fTables->setCurrentRow(0);
  OnTableChosen();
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
  fParams->setVisible(!hourly);
  fHourGroup->setVisible(hourly);
  fParams->clear();
  TVCalcul* v = fSession.Variant();
  if (hourly || t == mtbNone || v == nullptr || !v->VarList) return;
  const TMonthTable& table = SharedMonthTable(t);
  const tSystemType kind = v->GetSystemType();
  for (int c = 1; c <= kMonthTableColumns; ++c) {
    const TVarIdent var = table.Column(c);
    if (var == viNone || !v->VarList->Contains(var)) continue;
    TVarSimul* s = v->VarList->VarSimulByIdent(var);
    fParams->addItem(TQ(VarIdentToStr(var) + " - " + s->Libelle(kind, false, false)));
  }
}

void TResultTabForm::ShowTable() {
  TVCalcul* v = fSession.Variant();
  const tMonthTableIdent t = Chosen();
  if (v == nullptr || !v->VarList || t == mtbNone) return;
  TTablForm& window = SharedTablForm();
  std::unique_ptr<TResultTab> monthly;
  if (t == mtHourlyAver) {
    if (!fHourTable) return;
    fHourTable->SetTabMode(tmForm, 0, 0);
    window.Tableau = fHourTable.get();
  } else {
    monthly = std::make_unique<TResultTab>(tmForm, SharedMonthTable(t), *v->VarList, TabInputs(fSession), true, true);
    window.Tableau = monthly.get();
  }
  if (OnTableWindow) OnTableWindow(window);
  window.Execute(this);
  window.Tableau = nullptr;
}

}  // namespace tarvik::ui
