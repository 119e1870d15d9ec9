#include "ui/tools/ageing_form.h"

#include <algorithm>
#include <exception>
#include <string>
#include <thread>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "plot/content/curve_set_plot.h"
#include "project/array/main_array.h"
#include "project/losses/ageing.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_ident.h"
#include "tools/ageing/aging_file.h"
#include "tools/ageing/aging_report.h"
#include "tools/ageing/aging_runs.h"
#include "tools/runs/tool_run.h"
#include "report/document/print.h"
#include "report/variant/variant_print.h"
#include "report/variant/variant_report_inputs.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "ui/report/report_preview_form.h"
#include "util/core/log.h"
#include "util/core/worker_thread.h"
#include "util/files/file_utils.h"
#include "util/text/units.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/losses/detailed_losses_form.h"
#include "util/core/error_codes.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

QString AgeQ(const std::string& aText) { return QString::fromStdString(aText); }

// The variables a study keeps, offered for its table and first plot.
constexpr TVarIdent kAgingVars[] = {viE_Grid, viEUseful, viEArray, viE_User, viE_Solar, viEUnused, viGlobInc, viGlobEff};

}  // namespace

TAgingToolForm::TAgingToolForm(QWidget* aParent, TVCalcul& bVariant)
    : TFormAnc(aParent, QStringLiteral("AgingToolForm")), fVariant(bVariant) {
  SetHelpScreen(kAgingHelpTopic);
  TMainArray* array = fVariant.GetMainArray();
  if (!fVariant.AgingTool.IsEmpty()) (void)ReadAgingToolBlock(fVariant.AgingTool, fTool, array);
  // A study that was run had its degradation defined.
  fOwnDegradation = fTool.HasValidResults();
  fMeteoName = fVariant.Projet != nullptr ? fVariant.Projet->NomFMeteo : std::string();
  fGridStorage = fVariant.Systeme != nullptr && fVariant.GetSystemType() == stGrid && fVariant.usesGridStorage();
  // A study run before gives its years; a new one 25 years every 5.
  if (fTool.fNYearsSimul > 0) {
    SetAgingNYears(fYears, fTool.fNYearsSimul);
    SetAgingGap(fYears, fTool.fGapYearSimul);
  }
  if (fGridStorage) SetAgingGap(fYears, 1);  // a battery's wear is carried year after year: every year is run
  fNYearsShown = fYears.NYears;
  fGapShown = fYears.Gap;

  auto* h = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  h->addLayout(left, 3);
  h->addLayout(right, 2);
  auto* params = new QGroupBox(this);
  params->setObjectName(QStringLiteral("AgingParamsGroupB"));
  SetCaption(params, {"AgeingToolParameters", toCapital});
  auto* pg = new QGridLayout(params);
  const auto yearRow = [&](int aRow, const char* aKey, const QString& aName, QLineEdit*& bEdit, QToolButton*& bUp,
                           QToolButton*& bDown) {
    auto* l = new QLabel(params);
    SetCaption(l, {aKey, toCapital});
    bEdit = NewEdit(aName, 4, params);
    l->setBuddy(bEdit);
    pg->addWidget(l, aRow, 0);
    pg->addWidget(bEdit, aRow, 1);
    pg->addWidget(UpDownColumn(params, (aName + QStringLiteral("UpDown")).toLatin1().constData(), bUp, bDown), aRow, 2);
  };
  yearRow(0, "YearsSimulated", QStringLiteral("YearNbEdit"), fNYears, fNYearsUp, fNYearsDown);
  yearRow(1, "EveryXYears", QStringLiteral("YearGapEdit"), fGap, fGapUp, fGapDown);
  fGapInfo = new QLabel(params);
  fGapInfo->setObjectName(QStringLiteral("YearGapInfoLabel"));
  SetCaption(fGapInfo, {"WithStorage_SimulContinuous"});
  fGapInfo->setWordWrap(true);
  pg->addWidget(fGapInfo, 2, 0, 1, 4);
  fDegradation = new QPushButton(params);
  fDegradation->setObjectName(QStringLiteral("DegradParamsBtn"));
  pg->addWidget(fDegradation, 3, 0, 1, 3, Qt::AlignLeft);
  pg->setColumnStretch(3, 1);
  left->addWidget(params);
  auto* meteo = new QGroupBox(this);
  meteo->setObjectName(QStringLiteral("MeteoPanel"));
  SetCaption(meteo, {"MeteoAndSimulParams", toCapital});
  auto* ml = new QVBoxLayout(meteo);
  fTree = new QTreeWidget(meteo);
  fTree->setObjectName(QStringLiteral("MeteoTreeView"));
  fTree->setColumnCount(3);
  ml->addWidget(fTree);
  left->addWidget(meteo, 1);

  auto* info = new QGroupBox(this);
  SetCaption(info, {"Information", toCapital});
  auto* il = new QVBoxLayout(info);
  fStatus = new QLabel(info);
  fStatus->setObjectName(QStringLiteral("StatusLabel"));
  fStatus->setAlignment(Qt::AlignCenter);
  fStatus->setWordWrap(true);
  fStatus->setMinimumHeight(40);
  fStatus->setStyleSheet(QStringLiteral("QLabel { background: #DEE8F8; }"));
  il->addWidget(fStatus);
  fRun = new QPushButton(info);
  fRun->setObjectName(QStringLiteral("RunSimulBtn"));
  SetCaption(fRun, {"SimulationRun", toCapital});
  il->addWidget(fRun);
  right->addWidget(info);
  auto* results = new QGroupBox(this);
  results->setObjectName(QStringLiteral("ResultsPanel"));
  SetCaption(results, {"ResultsTablePlots", toCapital});
  auto* rl = new QVBoxLayout(results);
  auto* varRow = new QHBoxLayout;
  auto* varLabel = new QLabel(results);
  SetCaption(varLabel, {"ResultVariables", toCapital});
  fVariable = new QComboBox(results);
  fVariable->setObjectName(QStringLiteral("ResVariables1ComboB"));
  for (const TVarIdent v : kAgingVars) fVariable->addItem(AgeQ(VarLibelle(v)), static_cast<int>(v));
  varLabel->setBuddy(fVariable);
  varRow->addWidget(varLabel);
  varRow->addWidget(fVariable, 1);
  rl->addLayout(varRow);
  // Two more columns of the table; the third offered once the second is chosen.
  auto* moreRow = new QHBoxLayout;
  auto* moreLabel = new QLabel(results);
  moreLabel->setObjectName(QStringLiteral("ResVarChoiceLabel"));
  SetCaption(moreLabel, {"AgingResChoices"});
  moreRow->addWidget(moreLabel);
  for (QComboBox*& c : fMoreVariables) {
    c = new QComboBox(results);
    c->setObjectName(&c == &fMoreVariables[0] ? QStringLiteral("ResVariables2ComboB") : QStringLiteral("ResVariables3ComboB"));
    c->addItem(UiText("Undefined", toCapital), static_cast<int>(viNone));
    for (const TVarIdent v : kAgingVars) c->addItem(AgeQ(VarLibelle(v)), static_cast<int>(v));
    moreRow->addWidget(c, 1);
  }
  moreLabel->setBuddy(fMoreVariables[0]);
  rl->addLayout(moreRow);
  auto* unitRow = new QHBoxLayout;
  auto* unitLabel = new QLabel(results);
  unitLabel->setObjectName(QStringLiteral("ResUnitsLabel"));
  SetCaption(unitLabel, {"Units", toCapital});
  fUnit = new QComboBox(results);
  fUnit->setObjectName(QStringLiteral("ResultsUnitComboB"));
  fUnit->addItem(UiText("Automatic_Short", toCapital), static_cast<int>(uiNone));
  for (const tUnitIdent u : {uikWh, uiMWh, uiGWh}) fUnit->addItem(AgeQ(TUnits::UName(u)), static_cast<int>(u));
  unitLabel->setBuddy(fUnit);
  unitRow->addWidget(unitLabel);
  unitRow->addWidget(fUnit);
  unitRow->addStretch(1);
  rl->addLayout(unitRow);
  fTable = new QTableWidget(results);
  fTable->setObjectName(QStringLiteral("TableImage"));
  fTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fTable->verticalHeader()->hide();
  fTable->setMinimumHeight(220);
  rl->addWidget(fTable, 1);
  auto* buttons = new QHBoxLayout;
  const auto button = [&](QPushButton*& bButton, const QString& aName, const char* aKey) {
    bButton = new QPushButton(results);
    bButton->setObjectName(aName);
    SetCaption(bButton, {aKey, toCapital});
    buttons->addWidget(bButton);
  };
  button(fPlot, QStringLiteral("Plot1Btn"), "Graph");
  button(fPlotPR, QStringLiteral("Plot2Btn"), "PR");
  button(fCopy, QStringLiteral("CopyToClipBBtn"), "CopyTable");
  button(fReport, QStringLiteral("ReportBtn"), "Report");
  buttons->addStretch(1);
  rl->addLayout(buttons);
  right->addWidget(results, 1);

  auto* v = new QVBoxLayout(this);
  v->addLayout(h, 1);
  AddButtonRow(v, brOKCancel | brHelp);
  connect(fRun, &QPushButton::clicked, this, [this] { OnRun(); });
  connect(fDegradation, &QPushButton::clicked, this, [this] { OnDegradation(); });
  connect(fPlot, &QPushButton::clicked, this, [this] { OnPlot(false); });
  connect(fPlotPR, &QPushButton::clicked, this, [this] { OnPlot(true); });
  connect(fCopy, &QPushButton::clicked, this, [this] { OnCopyTable(); });
  connect(fReport, &QPushButton::clicked, this, [this] { OnReport(); });
  connect(fVariable, &QComboBox::activated, this, [this] { FillTable(); });
  for (QComboBox* c : fMoreVariables) connect(c, &QComboBox::activated, this, [this] { Refresh(); });
  connect(fUnit, &QComboBox::activated, this, [this] { FillTable(); });
  connect(fTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* aRow, int aColumn) {
    if (aRow->parent() != nullptr && aColumn == 2) {
      const int y = aRow->data(1, Qt::UserRole).toInt();
      std::erase(fSaveVariantYears, y);
      if (aRow->checkState(2) == Qt::Checked) fSaveVariantYears.push_back(y);
    }
    Refresh();
  });
  resize(1000, 600);
}

TAgingToolForm::~TAgingToolForm() = default;

bool TAgingToolForm::Run(QWidget* aParent, TVCalcul& bVariant) {
  if (!bVariant.HasValidResults()) {
    UiMessages().Tell(aParent, UiText("ExecuteSimulBeforeAging"), UiText("Warning", toCapital), mtWarning);
    return false;
  }
  TAgingToolForm dlg(aParent, bVariant);
  return dlg.Execute() == mrOk;
}

void TAgingToolForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  SetCaption(this, {"AgingToolForm", toCapital});
  fDegradation->setText(UiText("UiAgeingDegradation", toCapital));
  fTree->setHeaderLabels(
      {UiText("MeteoFile", toCapital), UiText("YearOfOperation", toCapital), UiText("GenVariant", toCapital)});
}

void TAgingToolForm::OnExecute() {
  TTransferController& c = TransferController();
  // The bound values go through the rules: a gap above the number of years raises it, and the reverse.
  c.AttachUpDown(c.AddRecInt(kAgingNYearsId, 1, kAgingMaxYears, fNYearsShown, fNYears), fNYearsUp, fNYearsDown, 1,
                 true);
  c.AttachUpDown(c.AddRecInt(kAgingGapId, 1, kAgingMaxGap, fGapShown, fGap), fGapUp, fGapDown, 1, true);
  c.OnVariableChanged = [this] {
    const QWidget* s = TransferController().ActualSender();
    if (s == fGap || s == fGapUp || s == fGapDown)
      SetAgingGap(fYears, fGapShown);
    else
      SetAgingNYears(fYears, fNYearsShown);
    if (fGridStorage) SetAgingGap(fYears, 1);
    fNYearsShown = fYears.NYears;
    fGapShown = fYears.Gap;
    FillTree();
    Refresh();
  };
  FillTree();
  Refresh();
}

bool TAgingToolForm::DegradationDefined() const {
  const TMainArray* array = fVariant.GetMainArray();
  return fOwnDegradation || fTool.Aging() != nullptr || (array != nullptr && array->UsesDegradation());
}

bool TAgingToolForm::SeriesSelected() const {
  return fTree->topLevelItemCount() > 0 && fTree->topLevelItem(0)->checkState(0) == Qt::Checked;
}

QTreeWidgetItem* TAgingToolForm::YearRow(int aYear) const {
  if (fTree->topLevelItemCount() == 0) return nullptr;
  QTreeWidgetItem* top = fTree->topLevelItem(0);
  for (int i = 0; i < top->childCount(); ++i)
    if (top->child(i)->data(1, Qt::UserRole).toInt() == aYear) return top->child(i);
  return nullptr;
}

void TAgingToolForm::FillTree() {
  const QSignalBlocker quiet(fTree);
  const bool checked = fTree->topLevelItemCount() == 0 || fTree->topLevelItem(0)->checkState(0) == Qt::Checked;
  fTree->clear();
  if (fMeteoName.empty()) return;
  // The project's meteo, one series, its years of operation under it.
  auto* top = new QTreeWidgetItem(fTree, {AgeQ(fMeteoName)});
  top->setFlags(top->flags() | Qt::ItemIsUserCheckable);
  top->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
  for (const int y : AgingSimulatedYears(fYears.NYears, fYears.Gap)) {
    auto* row = new QTreeWidgetItem(top, {QString(), QString::number(y)});
    row->setData(1, Qt::UserRole, y);
    // Whether the year's aged variant is saved, kept over a change of the years.
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    const bool save = std::find(fSaveVariantYears.begin(), fSaveVariantYears.end(), y) != fSaveVariantYears.end();
    row->setCheckState(2, save ? Qt::Checked : Qt::Unchecked);
  }
  fTree->expandAll();
  fTree->resizeColumnToContents(0);
}

void TAgingToolForm::Refresh() {
  const TAgingReadiness r = AgingReadiness(DegradationDefined(), SeriesSelected(), fYears, fTool, fMeteoName);
  QString text = UiText(r.Key);
  if (r.Changed) text += QStringLiteral(" - ") + UiText("ReadyForSimulation");
  fStatus->setText(text);
  fStatus->setStyleSheet(QStringLiteral("QLabel { background: #DEE8F8; color: %1; }")
                             .arg(r.Blocking ? QStringLiteral("#FF0000") : QStringLiteral("#0000CD")));
  fRun->setEnabled(!r.Blocking);
  // Every year is run for a grid storage: its gap stays 1.
  fGap->setEnabled(!fGridStorage);
  fGapUp->setEnabled(!fGridStorage);
  fGapDown->setEnabled(!fGridStorage);
  fGapInfo->setVisible(fGridStorage);
  const bool results = fTool.HasValidResults();
  for (QWidget* w : {static_cast<QWidget*>(fTable), static_cast<QWidget*>(fVariable), static_cast<QWidget*>(fPlot),
                     static_cast<QWidget*>(fPlotPR), static_cast<QWidget*>(fCopy),
                     static_cast<QWidget*>(fMoreVariables[0]), static_cast<QWidget*>(fMoreVariables[1]),
                     static_cast<QWidget*>(fUnit)})
    w->setEnabled(results);
  fMoreVariables[1]->setVisible(fMoreVariables[0]->currentIndex() > 0);
  // The variant's report is there to see before a study as well: it then has no page of the study.
  fReport->setEnabled(results || fVariant.HasValidResults());
  FillTable();
  TransferController().StoreVariables();
}

void TAgingToolForm::FillTable() {
  fTable->clear();
  if (!fTool.HasValidResults()) {
    fTable->setRowCount(0);
    fTable->setColumnCount(0);
    return;
  }
  const std::vector<std::vector<std::string>> rows = AgingTableRows(fTool, Display(), 1);
  if (rows.size() < 2) return;
  const int columns = static_cast<int>(rows[0].size());
  fTable->setColumnCount(columns);
  QStringList heads;
  for (int c = 0; c < columns; ++c)
    heads << AgeQ(rows[0][static_cast<size_t>(c)] +
                  (rows[1].size() > static_cast<size_t>(c) && !rows[1][static_cast<size_t>(c)].empty()
                       ? "\n" + rows[1][static_cast<size_t>(c)]
                       : std::string()));
  fTable->setHorizontalHeaderLabels(heads);
  fTable->setRowCount(static_cast<int>(rows.size()) - 2);
  for (size_t r = 2; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size() && c < static_cast<size_t>(columns); ++c) {
      auto* item = new QTableWidgetItem(AgeQ(rows[r][c]));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      fTable->setItem(static_cast<int>(r) - 2, static_cast<int>(c), item);
    }
  fTable->resizeColumnsToContents();
}

TAgingDisplay TAgingToolForm::Display() const {
  // The columns chosen, in the boxes' order (the second's third only while the second is chosen), and the unit.
  TAgingDisplay d;
  d.Vars.push_back(static_cast<TVarIdent>(fVariable->currentData().toInt()));
  const auto chosen = [](const QComboBox* aBox) { return static_cast<TVarIdent>(aBox->currentData().toInt()); };
  if (chosen(fMoreVariables[0]) != viNone) {
    d.Vars.push_back(chosen(fMoreVariables[0]));
    if (chosen(fMoreVariables[1]) != viNone) d.Vars.push_back(chosen(fMoreVariables[1]));
  }
  d.UnitE = static_cast<tUnitIdent>(fUnit->currentData().toInt());
  return d;
}

void TAgingToolForm::OnRun() {
  if (TransferController().RestoreVariables() != 0) return;
  const TAgingReadiness ready = AgingReadiness(DegradationDefined(), SeriesSelected(), fYears, fTool, fMeteoName);
  if (ready.Blocking) return;
  // The study just computed: asked before it is run again.
  if (fTool.HasValidResults() && AgingSameRuns(fTool, fMeteoName, fYears) &&
      !UiMessages().Ask(this, UiText("ThisConfigComputed") + QStringLiteral("\r\n") + UiText("DoYouWishSimulAgain"),
                        UiText("Warning", toCapital)))
    return;
  const TAgingTool computed = fTool;
  TAgingTool study = fTool;
  BuildAgingSeries(study, fMeteoName, fYears, fSaveVariantYears);
  TAgingStudyResult outcome;
  TThreadProgressForm progress(this, UiText("AgingToolForm", toCapital));
  if (WhileRunning) progress.OnRefresh = WhileRunning;
  const int result = progress.Run([&](TProgressSink& aSink) {
    TAgingRunOptions o;
    o.Threads = Threads > 0 ? Threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    o.AbortRequested = [&aSink] { return aSink.AbortRequested(); };
    o.RunDone = [&aSink](int aDone, int aCount) {
      (void)aSink.Update(static_cast<double>(aDone) / std::max(aCount, 1),
                         std::to_string(aDone) + " / " + std::to_string(aCount));
    };
    // The variant is only read: every year runs on its own copy.
    outcome = RunAgingStudy(fVariant, study, o);
    return outcome.Result.HasNoFatalError();
  });
  const bool aborted = result == trAborted || outcome.Result.ErrCode == efGEN_Abort;
  if (aborted || outcome.Result.HasFatalError() || !study.HasValidResults()) {
    // The results there were stay.
    fTool = computed;
    UiMessages().Tell(this,
                      aborted ? UiText("SimulationAborted")
                              : UiText("SimulationFailed") + QStringLiteral("\r\n") + AgeQ(outcome.Result.EMessage),
                      UiText("Warning", toCapital), mtWarning);
  } else {
    fTool = std::move(study);
    // The aged variants saved beside the project's: said, so that the user finds them.
    QStringList saved;
    for (const TAgingRunOutcome& o : outcome.Runs)
      if (!o.SavedName.empty()) saved << AgeQ(o.SavedName);
    if (!saved.isEmpty()) UiMessages().Tell(this, UiText("AgingVariantsSaved") + QStringLiteral("\n") + saved.join(QStringLiteral(", ")));
  }
  Refresh();
}

void TAgingToolForm::OnDegradation() {
  if (TransferController().RestoreVariables() != 0) return;
  int rc = mrCancel;
  if (RunDegradation) {
    rc = RunDegradation(this);
  } else {
    // The study's own degradation parameters, from the array's when the study has none yet.
    std::unique_ptr<TObjPV> own = fTool.Aging() != nullptr ? CopyAgeingModel(fTool.Aging()) : nullptr;
    if (!own && fVariant.GetMainArray() != nullptr) own = CopyAgeingModel(fVariant.GetMainArray()->Ageing.get());
    auto* ageing = dynamic_cast<TAgeing*>(own.get());
    if (ageing == nullptr) return;
    TDetailedLossesForm dlg(this, fVariant, ageing);
    rc = dlg.Execute();
    if (rc == mrOk) fTool.SetAging(std::move(own));
  }
  // Only an OK defines them: a dialog left by Cancel defines nothing.
  if (rc == mrOk) fOwnDegradation = true;
  Refresh();
}

void TAgingToolForm::OnPlot(bool aPR) {
  if (!fTool.HasValidResults()) return;
  const TVarIdent var = aPR ? viPR : static_cast<TVarIdent>(fVariable->currentData().toInt());
  TCurveSetPlot plot(AgingPlotContent(fTool, var, 1, 0, aPR ? uiNone : Display().UnitE));
  TPlotForm& form = SharedPlotForm();
  form.Plot = &plot;
  form.setWindowTitle(UiText("AgingToolForm", toCapital) + QStringLiteral(" - ") + AgeQ(VarLibelle(var)));
  // The window forgets the plot whatever happens in it: the plot dies with this call.
  struct TLoan {
    TPlotForm& Form;
    ~TLoan() {
      if (Form.View() != nullptr) Form.View()->SetPlot(nullptr);
      Form.Plot = nullptr;
      Form.ClearPrint();
      Form.hide();
    }
  } loan{form};
  if (WhilePlotOpen) {
    form.PrepareShow();
    form.show();
    WhilePlotOpen(form, plot);
  } else {
    form.Execute(this);
  }
}

void TAgingToolForm::OnCopyTable() {
  if (!fTool.HasValidResults()) return;
  QString text;
  for (const std::vector<std::string>& row : AgingTableRows(fTool, Display(), 1)) {
    QStringList cells;
    for (const std::string& c : row) cells << AgeQ(c);
    text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  QApplication::clipboard()->setText(text);
  UiMessages().Tell(this, UiText("PasteTableInEXCEL"), UiText("Info", toCapital));
}

namespace {

// The report's simulation stops when the progress window's abort is pressed.
struct TAgingReportAbort {
  TProgressSink* Sink = nullptr;
  TProgressState Check(double, double, const std::string&, const std::string&) {
    return Sink != nullptr && Sink->AbortRequested() ? prsAbort : prsContinue;
  }
};

}  // namespace

void TAgingToolForm::OnReport() {
  if (TransferController().RestoreVariables() != 0) return;
  // The report is made of a run's objects: the variant's year is simulated again, in memory on a copy of its own
  // under the progress window, so that the variant, its results and its files stay as they are.
  TToolCopy copy = ToolCopyOf(fVariant);
  if (!copy.Variant || !copy.Projet) return;
  TVCalcul& v = *copy.Variant;
  TVariantRunSource source;
  TSimulPlotSet plots;
  tErrorRec failed;
  TThreadProgressForm progress(this, UiText("Report", toCapital));
  if (WhileRunning) progress.OnRefresh = WhileRunning;
  const int result = progress.Run([&](TProgressSink& aSink) {
    failed = PrepareVariantRun(v, source);
    if (!failed.HasNoFatalError() || source.Objects.VarList == nullptr) return false;
    source.Objects.OutputDef = nullptr;  // a report's run writes no hourly file
    (void)ReadSimulPlotsBlock(v.SimulPlots, plots, &v);
    source.Objects.Plots = &plots;
    source.Objects.PlotsParent = &v;
    TVariantRun run(source.Objects);
    TSimulation sim(run);
    TAgingReportAbort watch{&aSink};
    sim.SetDoubleProgressHandler(TDoubleProgressEvent(&watch, &TAgingReportAbort::Check));
    const tErrorRec end = sim.ExecSimulation();
    if (end.HasFatalError()) failed = end;
    return run.ErrorList().HasNoFatalError() && sim.HoursSimulated() > 0 && !end.HasFatalError();
  });
  if (result != trDone || source.Objects.VarList == nullptr) {
    if (result != trAborted)
      UiMessages().Tell(this, UiText("SimulationFailed") + QStringLiteral("\r\n") + AgeQ(failed.EMessage),
                        UiText("Warning", toCapital), mtWarning);
    return;
  }
  const std::string projectName = NomFichSansChemin(v.Projet->NomF);
  TVariantPrintInputs in = VariantPrintInputsOf(v, source.Objects, *source.Objects.VarList, copy.Projet.get(), projectName);
  SetVariantPrintAging(in, &fTool);
  TVariantPrint report(in);
  const std::string variantName = NomFichSansChemin(fVariant.NomF);
  TPrint print(variantName, variantName);
  print.ProjectName = projectName;
  print.VariantName = fVariant.Comment.empty() ? variantName : fVariant.Comment;
  InitVariantPrint(print, report, in, &copy.Projet->PrintSettings);
  TReportPreviewForm preview(this);
  if (OnReportPreview) OnReportPreview(preview, print);
  try {
    preview.Execute(this, print, &fVariant);
  } catch (const std::exception& e) {
    WriteLogMsg(std::string("PrintPreviewForm: ") + e.what(), "TAgingToolForm", "OnClickReport", ltErr);
    throw;
  }
}

int TAgingToolForm::CanClose() {
  // The study and its results kept in the variant, flagged only when they changed.
  const TOpaqueBlock block = WriteAgingToolBlock(fTool, 2);
  if (block.Lines != fVariant.AgingTool.Lines) {
    fVariant.AgingTool = block;
    fVariant.SetBit(kVCBitAgingTool, fTool.HasValidResults());
    fVariant.SetObjectEdited();
  }
  return mrOk;
}

}  // namespace tarvik::ui
