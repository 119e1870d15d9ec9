#include "ui/tools/ageing_form.h"

#include "base/environment/analytics.h"
#include "base/environment/env_manager.h"
#include "simulation/output/simul_analytics.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QMouseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "plot/simulation/simul_plot_paint.h"
#include "base/environment/params.h"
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
#include "base/environment/workspace.h"
#include "report/document/print.h"
#include "report/pdf/report_pdf.h"
#include "report/pdf/unattended_report.h"
#include "tarvik/build_info.h"
#include "report/variant/variant_print.h"
#include "report/variant/variant_report_inputs.h"
#include "simulation/engine/simulate_variant.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simulation/output/simul_plot.h"
#include "simulation/output/simul_plot_store.h"
#include "ui/report/report_preview_form.h"
#include "util/core/log.h"
#include "util/core/worker_thread.h"
#include "util/files/file_utils.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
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

// A tree row's data: its level, the meteo file, its year of operation (single-year series) and whether it is a
// file of a multi-year series.
constexpr int kRoleLevel = Qt::UserRole;
constexpr int kRoleFile = Qt::UserRole + 1;
constexpr int kRoleYear = Qt::UserRole + 2;
constexpr int kRoleMulti = Qt::UserRole + 3;

// The degradation button's status picture: a green dot once the degradation is defined, a red one before.
QIcon DegradationStatusIcon(bool aDefined) {
  QPixmap dot(16, 16);
  dot.fill(Qt::transparent);
  QPainter p(&dot);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(aDefined ? QColor(0, 192, 0) : QColor(255, 0, 0));
  p.drawEllipse(2, 2, 12, 12);
  return QIcon(dot);
}

// A check box's picture for a header: headers draw no box of their own.
QIcon HeaderCheckIcon(const QWidget* aWidget, Qt::CheckState aState) {
  const int size = aWidget->style()->pixelMetric(QStyle::PM_IndicatorWidth);
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter painter(&pm);
  QStyleOptionButton o;
  o.rect = QRect(0, 0, size, size);
  o.state = QStyle::State_Enabled | (aState == Qt::Checked          ? QStyle::State_On
                                     : aState == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                                      : QStyle::State_Off);
  aWidget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &painter, aWidget);
  return QIcon(pm);
}

}  // namespace

TAgingToolForm::TAgingToolForm(QWidget* aParent, TVCalcul& bVariant)
    : TFormAnc(aParent, QStringLiteral("AgingToolForm")), fVariant(bVariant) {
  fTool.SetParentObj(&fVariant);
  SetHelpScreen(kAgingHelpTopic);
  PrepareStudy();

  auto* h = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  h->addLayout(left, 5);
  h->addLayout(right, 2);
  left->addWidget(BuildParamsGroup());
  left->addWidget(BuildMeteoGroup(), 1);
  right->addWidget(BuildInfoGroup());
  right->addWidget(BuildSimGroup());
  right->addWidget(BuildResultsGroup(), 1);

  auto* v = new QVBoxLayout(this);
  v->addLayout(h, 1);
  AddButtonRow(v, brOKCancel | brHelp);
  FillVariableChoices();
  ConnectControls();
  setMinimumSize(1180, 700);
  resize(1180, 700);
}

void TAgingToolForm::FillVariableChoices() {
  fOnChangeVarCBEnable = false;
  (void)fTool.SetAvailVarList();
  std::vector<TVarIdent> offered;
  for (const TVarIdent v : fTool.fAvailVarList)
    if (fTool.IsPertinentVariable(v, 2)) offered.push_back(v);
  const auto fill = [&offered](QComboBox* aBox, bool aWithNone) {
    const QVariant was = aBox->currentData();
    const QSignalBlocker quiet(aBox);
    aBox->clear();
    if (aWithNone) aBox->addItem(UiText("Undefined", toCapital), static_cast<int>(viNone));
    for (const TVarIdent v : offered) aBox->addItem(AgeQ(VarLibelle(v)), static_cast<int>(v));
    const int i = was.isValid() ? aBox->findData(was) : -1;
    aBox->setCurrentIndex(std::max(i, 0));
  };
  fill(fVariable, false);
  for (QComboBox* c : fMoreVariables) fill(c, true);
  fOnChangeVarCBEnable = true;
}

void TAgingToolForm::LogOffered() const {
  WriteLogMsg("SimulSpecListDlg = " + fTool.DisplayStr(2, fOffered), "TAgingToolForm", "FillSimulSpecListDlg", ltNorm);
}

void TAgingToolForm::PrepareStudy() {
  (void)AgingToolOfVariant(fVariant, fTool);
  // A study that was run had its degradation defined.
  if (fTool.HasValidResults()) fTool.fInitialized = true;
  fMeteoName = fVariant.Projet != nullptr ? fVariant.Projet->NomFMeteo : std::string();
  fGridStorage = fVariant.Systeme != nullptr && fVariant.GetSystemType() == stGrid && fVariant.usesGridStorage();
  // Series as independent years only for the runs of a study that was run so: a new choice starts without.
  fForceSingleYearDlg = !fTool.fSimulSpecList.empty() && fTool.ForceSingleYear();
  // The full-year meteo files near the site, the project's first.
  const auto fillMeteo = [this] {
    if (fVariant.Projet == nullptr) return;
    fMeteoError = fTool.FillMeteoList(AgingMeteoFilesOf(fVariant.Projet->CheminS), AgingMeteoSearchOf(*fVariant.Projet));
    fForcedSeries.clear();
    if (!fForceSingleYearDlg) return;
    // The series of each file, but for a file listed on its own before (the project's file of a series): that one
    // keeps its own row, as the single year it is listed as first.
    for (const tMeteoRec& m : fMeteoList) {
      const std::string name = UpperCaseStr(TrimSpaces(m.FileName));
      const bool listed = std::any_of(fForcedSeries.begin(), fForcedSeries.end(),
                                      [&name](const auto& f) { return f.first == name; });
      if (!listed) fForcedSeries.emplace_back(name, m.isMultYear ? m.MultiSerie : 0u);
    }
    AgingMeteoAsSingleYears(fMeteoList);
  };
  fillMeteo();
  // A study run before gives its years and its choices, when its meteo files are still offered; else 25 years
  // every 5 on the project's meteo.
  if (fTool.fNYearsSimul > 0) {
    SetAgingNYears(fYears, fTool.fNYearsSimul);
    SetAgingGap(fYears, fTool.fGapYearSimul);
  }
  if (fGridStorage) SetAgingGap(fYears, 1);  // a battery's wear is carried year after year: every year is run
  fOffered = AgingOfferedRuns(fMeteoList, fYears.NYears, fYears.Gap, fForceSingleYearDlg);
  LogOffered();
  if (!fTool.fSimulSpecList.empty()) {
    std::string missing;
    const auto logLists = [this](const char* aMethod) {
      WriteLogMsg(fTool.DisplayStr(2, fTool.fSimulSpecList) + "\r\n" + fTool.DisplayStr(2, fOffered),
                  "GetSimulSpecList", aMethod, ltNorm);
    };
    logLists("FromListSimul_ToDlg IN");
    const bool taken = AgingTakeOverRuns(fTool.fSimulSpecList, fOffered, &missing);
    logLists("FromListSimul_ToDlg");
    if (!taken) {
      WriteLogMsg("Errors when importing: " + missing + "\r\n=>  executes  FillSimulSpecListDlg", "TAgingToolForm",
                  "OnExecute", ltWarn);
      fYears = TAgingYears{};
      if (fGridStorage) SetAgingGap(fYears, 1);
      if (fForceSingleYearDlg) {
        fForceSingleYearDlg = false;
        fillMeteo();  // the series whole again
      }
      fOffered = AgingOfferedRuns(fMeteoList, fYears.NYears, fYears.Gap, fForceSingleYearDlg);
      LogOffered();
    }
  }
  fTool.SetDefaultSelection();
  fNYearsShown = fYears.NYears;
  fGapShown = fYears.Gap;
}

QGroupBox* TAgingToolForm::BuildParamsGroup() {
  auto* params = new QGroupBox(this);
  params->setObjectName(QStringLiteral("AgingParamsGroupB"));
  SetCaption(params, {"AgeingToolParameters", toCapital});
  auto* pg = new QGridLayout(params);
  const auto yearRow = [&](int aRow, const char* aKey, const QString& aName, QLineEdit*& bEdit, QToolButton*& bUp,
                           QToolButton*& bDown, QLabel*& bLabel) {
    bEdit = AddEditRow(pg, aRow, {aKey, toCapital}, {}, aName, 4);
    bLabel = RowCaption(bEdit);
    pg->addWidget(UpDownColumn(params, (aName + QStringLiteral("UpDown")).toLatin1().constData(), bUp, bDown), aRow, 2);
  };
  yearRow(0, "YearsSimulated", QStringLiteral("YearNbEdit"), fNYears, fNYearsUp, fNYearsDown, fNYearsLabel);
  yearRow(1, "EveryXYears", QStringLiteral("YearGapEdit"), fGap, fGapUp, fGapDown, fGapLabel);
  fGapInfo = new QLabel(params);
  fGapInfo->setObjectName(QStringLiteral("YearGapInfoLabel"));
  SetCaption(fGapInfo, {"WithStorage_SimulContinuous"});
  fGapInfo->setWordWrap(true);
  pg->addWidget(fGapInfo, 2, 0, 1, 4);
  fSingleYear = new QCheckBox(params);
  fSingleYear->setObjectName(QStringLiteral("SingleYearCheckB"));
  SetCaption(fSingleYear, {"MeteoSeriesIndependent", toCapital});
  fSingleYear->hide();
  pg->addWidget(fSingleYear, 3, 0, 1, 4);
  fDegradation = new QPushButton(params);
  fDegradation->setObjectName(QStringLiteral("DegradParamsBtn"));
  pg->addWidget(fDegradation, 4, 0, 1, 3, Qt::AlignLeft);
  pg->setColumnStretch(3, 1);
  return params;
}

QGroupBox* TAgingToolForm::BuildMeteoGroup() {
  auto* meteo = new QGroupBox(this);
  meteo->setObjectName(QStringLiteral("MeteoPanel"));
  fMeteoPanel = meteo;
  SetCaption(meteo, {"MeteoAndSimulParams", toCapital});
  auto* ml = new QVBoxLayout(meteo);
  // The tree of the meteo files and years, or the results table in its place.
  fStack = new QStackedWidget(meteo);
  // A plain tree widget: the meteo files to tick, read only otherwise; a click on a column's head ticks or resets
  // that whole column (its own header icons), where a filter's funnel would stand.
  fTree = new QTreeWidget(fStack);
  fTree->setObjectName(QStringLiteral("MeteoTreeView"));
  fTree->setColumnCount(kColumns);
  fTree->setColumnHidden(kColNo, true);
  fTree->header()->setSectionsClickable(true);
  fTree->header()->setMinimumHeight(48);
  fTree->setMinimumWidth(560);
  fStack->addWidget(fTree);
  ml->addWidget(fStack, 1);
  fShowParams = new QPushButton(meteo);
  fShowParams->setObjectName(QStringLiteral("ShowParamsBtn"));
  ml->addWidget(fShowParams, 0, Qt::AlignRight);
  return meteo;
}

QGroupBox* TAgingToolForm::BuildInfoGroup() {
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
  return info;
}

QGroupBox* TAgingToolForm::BuildSimGroup() {
  auto* sim = new QGroupBox(this);
  sim->setObjectName(QStringLiteral("SimPanel"));
  SetCaption(sim, {"AgeingSim", toCapital});
  auto* sl = new QVBoxLayout(sim);
  fRun = new QPushButton(sim);
  fRun->setObjectName(QStringLiteral("RunSimulBtn"));
  SetCaption(fRun, {"SimulationRun", toCapital});
  sl->addWidget(fRun);
  fParallel = new QCheckBox(sim);
  fParallel->setObjectName(QStringLiteral("ParallelCheckB"));
  SetCaption(fParallel, {"AgingRunInParallel"});
  sl->addWidget(fParallel);
  return sim;
}

QGroupBox* TAgingToolForm::BuildResultsGroup() {
  auto* results = new QGroupBox(this);
  results->setObjectName(QStringLiteral("ResultsPanel"));
  fResultsPanel = results;
  // Its title joins two texts: set at each texting (SetTextLanguage).
  auto* rl = new QVBoxLayout(results);
  auto* varRow = new QHBoxLayout;
  auto* varLabel = new QLabel(results);
  SetCaption(varLabel, {"ResultVariables", toCapital});
  fVariable = new QComboBox(results);
  fVariable->setObjectName(QStringLiteral("ResVariables1ComboB"));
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
  auto* seriesGroup = new QGroupBox(results);
  seriesGroup->setObjectName(QStringLiteral("ResShowSerieGroupB"));
  SetCaption(seriesGroup, {"UiAgingSeriesShown", toCapital});
  auto* sl = new QVBoxLayout(seriesGroup);
  fSerie1 = new QCheckBox(seriesGroup);
  fSerie1->setObjectName(QStringLiteral("ResShowSerie1CheckB"));
  fSerie1->setChecked(true);
  fSerie2 = new QCheckBox(seriesGroup);
  fSerie2->setObjectName(QStringLiteral("ResShowSerie2CheckB"));
  sl->addWidget(fSerie1);
  sl->addWidget(fSerie2);
  fSeriesGroup = seriesGroup;
  rl->addWidget(seriesGroup);
  // The results over the meteo tree: the table on the left, the variable's and the PR's plots on the right.
  auto* plotPanel = new QGroupBox(fStack);
  plotPanel->setObjectName(QStringLiteral("PlotPanel"));
  SetCaption(plotPanel, {"ResultsTablePlots", toCapital});
  auto* pl = new QHBoxLayout(plotPanel);
  // A plain table: the results shown read only, no value to filter or edit.
  fTable = new QTableWidget(plotPanel);
  fTable->setObjectName(QStringLiteral("TableImage"));
  fTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fTable->verticalHeader()->hide();
  pl->addWidget(fTable, 1);
  auto* plots = new QVBoxLayout;
  for (TPlotView*& v : {std::ref(fPlot1Image), std::ref(fPlot2Image)}) {
    v = new TPlotView(plotPanel);
    v->setObjectName(&v == &fPlot1Image ? QStringLiteral("Plot1Image") : QStringLiteral("Plot2Image"));
    v->setMinimumSize(402, 228);
    plots->addWidget(v, 1);
  }
  pl->addLayout(plots, 1);
  fPlotPanel = plotPanel;
  fStack->addWidget(plotPanel);
  auto* buttons = new QHBoxLayout;
  const auto button = [&](QPushButton*& bButton, const QString& aName, const char* aKey) {
    bButton = new QPushButton(results);
    bButton->setObjectName(aName);
    SetCaption(bButton, {aKey, toCapital});
    buttons->addWidget(bButton);
  };
  button(fCopy, QStringLiteral("CopyToClipBBtn"), "CopyTable");
  button(fReport, QStringLiteral("ReportBtn"), "Report");
  button(fSaveVariant, QStringLiteral("SaveVariantBtn"), "SaveVariant");
  fSaveVariant->hide();  // the variant is saved by OK's question
  buttons->addStretch(1);
  rl->addLayout(buttons);
  rl->addStretch(1);
  return results;
}

void TAgingToolForm::ConnectControls() {
  connect(fRun, &QPushButton::clicked, this, [this] { OnRun(); });
  connect(fDegradation, &QPushButton::clicked, this, [this] { OnDegradation(); });
  connect(fCopy, &QPushButton::clicked, this, [this] { OnCopyTable(); });
  connect(fReport, &QPushButton::clicked, this, [this] { OnReport(); });
  for (QComboBox* c : {fVariable, fMoreVariables[0], fMoreVariables[1], fUnit}) {
    connect(c, &QComboBox::activated, this, [this] { OnChangeVarCombo(); });
    c->installEventFilter(this);
  }
  fMeteoPanel->installEventFilter(this);
  fResultsPanel->installEventFilter(this);
  connect(fShowParams, &QPushButton::clicked, this, [this] {
    fHidePlot = !fHidePlot;
    Refresh();
  });
  connect(fTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* aRow, int aColumn) {
    if (aColumn == kColMeteo) OnTreeChecked(aRow);
  });
  connect(fTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* aRow, int aColumn) { OnCellClicked(aRow, aColumn); });
  connect(fTree, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* aRow, int aColumn) { OnCellDoubleClicked(aRow, aColumn); });
  connect(fTree->header(), &QHeaderView::sectionClicked, this, [this](int aColumn) { OnHeaderClicked(aColumn); });
}

bool TAgingToolForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::MouseButtonPress) {
    // The meteo panel's own area (its title, its margins: the tree or the results fill the rest); the results
    // panel wherever a click reaches it (labels and groups pass theirs on) and its combo boxes.
    if (aWatched == fMeteoPanel && fMeteoPanel->childAt(static_cast<QMouseEvent*>(aEvent)->position().toPoint()) == nullptr)
      OnClickMeteoPanel();
    else if (aWatched == fResultsPanel || aWatched == fVariable || aWatched == fUnit || aWatched == fMoreVariables[0] ||
             aWatched == fMoreVariables[1])
      OnClickResultsPanel();
  }
  return TFormAnc::eventFilter(aWatched, aEvent);
}

void TAgingToolForm::OnClickMeteoPanel() {
  if (!ResultsShown()) return;
  fHidePlot = true;
  Refresh();
}

void TAgingToolForm::OnClickResultsPanel() {
  if (!fHidePlot) return;
  fHidePlot = false;
  Refresh();
}

void TAgingToolForm::OnChangeVarCombo() {
  if (!fOnChangeVarCBEnable) return;
  fHidePlot = false;
  Refresh();
}

TAgingToolForm::~TAgingToolForm() = default;

bool TAgingToolForm::Run(QWidget* aParent, TVCalcul& bVariant, const std::function<void(TAgingToolForm&)>& aPrepare) {
  if (!bVariant.HasValidResults()) {
    UiMessages().Tell(aParent, UiText("ExecuteSimulBeforeAging"), UiText("Warning", toCapital), mtWarning);
    return false;
  }
  TAgingToolForm dlg(aParent, bVariant);
  if (aPrepare) aPrepare(dlg);
  return dlg.Execute() == mrOk;
}

void TAgingToolForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  SetCaption(this, {"AgingToolForm", toCapital});
  // "Ageing - Degradation" by a key of its own: "DetailedLosses" reads "the detailed losses ({1})", the form the
  // grid system's auxiliary-losses note fills in, so "DetailedLosses - Ageing" would show its placeholder.
  fDegradation->setText(UiText("UiAgeingDegradation", toCapital));
  Named<QGroupBox>(QStringLiteral("ResultsPanel"))->setTitle(UiText("Results", toCapital) + QStringLiteral(": ") +
                                                             UiText("PlotAndReport"));
  // The narrow columns' titles on two lines (the header is high enough for them).
  const auto twoLines = [](QString aText) {
    const qsizetype blank = aText.indexOf(QLatin1Char(' '));
    if (blank > 0) aText[blank] = QLatin1Char('\n');
    return aText;
  };
  fTree->setHeaderLabels({UiText("MeteoFile", toCapital) + QStringLiteral("\n(") + UiText("ClickResetDef") +
                              QStringLiteral(")"),
                          twoLines(UiText("MeteoDates", toCapital)), QStringLiteral("No"),
                          twoLines(UiText("YearOfOperation", toCapital)), twoLines(UiText("GenReport", toCapital)),
                          twoLines(UiText("GenVariant", toCapital)), twoLines(UiText("GenOutputFile", toCapital)),
                          UiText("Comment_Descr", toCapital)});
  for (int k = 0; k < 3; ++k)
    fTree->headerItem()->setIcon(kColReport + k, HeaderCheckIcon(fTree, fHeaderChecks[static_cast<size_t>(k)]));
  TreeTexts();
}

void TAgingToolForm::OnExecute() {
  TTransferController& c = TransferController();
  // The bound values go through the rules: a gap above the number of years raises it, and the reverse.
  c.AttachUpDown(c.AddRecInt(kAgingNYearsId, 1, kAgingMaxYears, fNYearsShown, fNYears), fNYearsUp, fNYearsDown, 1,
                 true);
  c.AttachUpDown(c.AddRecInt(kAgingGapId, 1, kAgingMaxGap, fGapShown, fGap), fGapUp, fGapDown, 1, true);
  c.AddRecBoolean(kAgingSingleYearId, fForceSingleYearDlg, fSingleYear);
  c.AddRecBoolean(kAgingShowSerie1Id, fShowSerie1, fSerie1);
  c.AddRecBoolean(kAgingShowSerie2Id, fShowSerie2, fSerie2);
  // Debug mode only: the years one after the other when the box is clear (see OnRun).
  fParallel->setVisible(TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug());
  c.OnVariableChanged = [this] {
    const QWidget* s = TransferController().ActualSender();
    if (s == fSerie1 || s == fSerie2) {
      Refresh();
      return;
    }
    if (s == fSingleYear) {
      RebuildOffered();
      FillTree();
      Refresh();
      return;
    }
    if (s == fGap || s == fGapUp || s == fGapDown)
      SetAgingGap(fYears, fGapShown);
    else
      SetAgingNYears(fYears, fNYearsShown);
    if (fGridStorage) SetAgingGap(fYears, 1);
    fNYearsShown = fYears.NYears;
    fGapShown = fYears.Gap;
    RebuildOffered();
    Refresh();
  };
  FillTree();
  Refresh();
  // The meteo search's failure, told once the dialog shows (the tree then stays empty).
  if (fMeteoError.HasFatalError())
    QTimer::singleShot(0, this, [this] {
      UiMessages().Tell(this, AgeQ(fMeteoError.EMessage), UiText("Error", toCapital), mtWarning);
    });
}

bool TAgingToolForm::DegradationDefined() const {
  const TMainArray* array = fVariant.GetMainArray();
  return fTool.fInitialized || fTool.Aging() != nullptr || (array != nullptr && array->UsesDegradation());
}

bool TAgingToolForm::HasOutputDef() const { return fVariant.isSimulFichDefined() && !fVariant.SimulFich.IsEmpty(); }

bool TAgingToolForm::ResultsShown() const { return fStack->currentWidget() == fPlotPanel; }

QTreeWidgetItem* TAgingToolForm::FileRow(const std::string& aFile) const {
  const std::string file = aFile.empty() ? fMeteoName : aFile;
  for (int t = 0; t < fTree->topLevelItemCount(); ++t) {
    QTreeWidgetItem* top = fTree->topLevelItem(t);
    for (int i = 0; i < top->childCount(); ++i)
      if (SameTextTrimmed(top->child(i)->data(kColMeteo, kRoleFile).toString().toStdString(), file))
        return top->child(i);
  }
  return nullptr;
}

QTreeWidgetItem* TAgingToolForm::YearRow(int aYear, const std::string& aFile) const {
  QTreeWidgetItem* file = FileRow(aFile);
  if (file == nullptr) return nullptr;
  if (file->data(kColMeteo, kRoleMulti).toBool()) return RunOfRow(file) >= 0 && fOffered[static_cast<size_t>(RunOfRow(file))].fYearSim == aYear ? file : nullptr;
  for (int i = 0; i < file->childCount(); ++i)
    if (file->child(i)->data(kColMeteo, kRoleYear).toInt() == aYear) return file->child(i);
  return nullptr;
}

int TAgingToolForm::RunOfRow(const QTreeWidgetItem* aRow) const {
  if (aRow == nullptr) return -1;
  const int level = aRow->data(kColMeteo, kRoleLevel).toInt();
  const std::string file = aRow->data(kColMeteo, kRoleFile).toString().toStdString();
  if (level == 1 && aRow->data(kColMeteo, kRoleMulti).toBool()) return AgingRunIndex(fOffered, file, 0, 2);
  if (level == 2) return AgingRunIndex(fOffered, file, aRow->data(kColMeteo, kRoleYear).toInt(), 1);
  return -1;
}

bool TAgingToolForm::RowActive(const QTreeWidgetItem* aRow) const {
  const int run = RunOfRow(aRow);
  return run >= 0 && fOffered[static_cast<size_t>(run)].fSelected;
}

void TAgingToolForm::RebuildOffered() {
  // The choices of the files stay over a change of the years: a file chosen keeps its whole series, the years that
  // stay keep their report, variant and output file choices.
  const std::vector<TSimulSpec> before = fOffered;
  fOffered = AgingOfferedRuns(fMeteoList, fYears.NYears, fYears.Gap, fForceSingleYearDlg);
  LogOffered();
  for (TSimulSpec& s : fOffered) {
    const int same = AgingRunIndex(before, s.fMeteoName, s.fYearSim, s.fMultYear ? 2 : 1);
    const int file = AgingRunIndex(before, s.fMeteoName, 0, s.fMultYear ? 2 : 1);
    if (file >= 0) s.fSelected = before[static_cast<size_t>(file)].fSelected;
    if (same >= 0) {
      const TSimulSpec& b = before[static_cast<size_t>(same)];
      s.fSelected = b.fSelected;
      s.fSaveReport = b.fSaveReport;
      s.fSaveVCalcul = b.fSaveVCalcul;
      s.fOutputFile = b.fOutputFile;
    }
  }
  // The run chosen to use the project's own meteo stays so while it is still offered.
  const auto prj = std::find_if(before.begin(), before.end(), [](const TSimulSpec& b) { return b.fMeteoPrj; });
  if (prj != before.end()) {
    const int same = AgingRunIndex(fOffered, prj->fMeteoName, prj->fYearSim, prj->fMultYear ? 2 : 1);
    if (same >= 0)
      for (size_t i = 0; i < fOffered.size(); ++i) fOffered[i].fMeteoPrj = static_cast<int>(i) == same;
  }
  fTool.SetDefaultSelection();
  FillTree();
}

void TAgingToolForm::FillTree() {
  const QSignalBlocker quiet(fTree);
  fTree->clear();
  QTreeWidgetItem* top = nullptr;
  uint32_t topSerie = 0;
  const auto row = [](QTreeWidgetItem* aParent, int aLevel, const tMeteoRec& aMeteo) {
    auto* r = new QTreeWidgetItem(aParent);
    r->setData(kColMeteo, kRoleLevel, aLevel);
    r->setData(kColMeteo, kRoleFile, AgeQ(aMeteo.FileName));
    r->setData(kColMeteo, kRoleMulti, aMeteo.isMultYear);
    return r;
  };
  // The series a file belongs to: its own, or the one it had before the series were made independent years.
  const auto serieOf = [this](const tMeteoRec& aMeteo) -> uint32_t {
    if (aMeteo.isMultYear) return aMeteo.MultiSerie;
    const std::string name = UpperCaseStr(TrimSpaces(aMeteo.FileName));
    for (const auto& [file, serie] : fForcedSeries)
      if (file == name) return serie;
    return 0;
  };
  for (const tMeteoRec& p : fMeteoList) {
    // A single year: its own top row; a multi-year series: one top row (named after its first file) over its files,
    // which stay together when they are simulated as independent years (each a single-year row with its years).
    const uint32_t serie = serieOf(p);
    if (serie == 0 || top == nullptr || topSerie != serie) {
      top = new QTreeWidgetItem(fTree);
      top->setData(kColMeteo, kRoleLevel, 0);
      top->setData(kColMeteo, kRoleFile, AgeQ(p.FileName));
      top->setData(kColMeteo, kRoleMulti, p.isMultYear);
      if (serie != 0) top->setFlags(top->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
      topSerie = serie;
    }
    QTreeWidgetItem* file = row(top, 1, p);
    file->setFlags(file->flags() | Qt::ItemIsUserCheckable);
    file->setCheckState(kColMeteo, Qt::Unchecked);
    if (p.isMultYear) continue;
    for (const TSimulSpec& s : fOffered)
      if (!s.fMultYear && SameTextTrimmed(s.fMeteoName, p.FileName)) {
        QTreeWidgetItem* y = row(file, 2, p);
        y->setData(kColMeteo, kRoleYear, s.fYearSim);
      }
  }
  SyncTreeChecks();
  fTree->expandAll();
  TreeTexts();
  int checked = 0;
  for (QTreeWidgetItemIterator it(fTree); *it != nullptr; ++it)
    if ((*it)->checkState(kColMeteo) == Qt::Checked) ++checked;
  WriteLogMsg("NSelected = " + std::to_string(checked), "TAgingToolForm", "FillTreeView_Simul", ltDev);
  fTree->resizeColumnToContents(kColMeteo);
  for (int c = kColDates; c < kColComment; ++c) fTree->resizeColumnToContents(c);
}

void TAgingToolForm::SyncTreeChecks() {
  const QSignalBlocker quiet(fTree);
  for (int t = 0; t < fTree->topLevelItemCount(); ++t) {
    QTreeWidgetItem* top = fTree->topLevelItem(t);
    for (int i = 0; i < top->childCount(); ++i) {
      QTreeWidgetItem* file = top->child(i);
      const bool multi = file->data(kColMeteo, kRoleMulti).toBool();
      const int run = AgingRunIndex(fOffered, file->data(kColMeteo, kRoleFile).toString().toStdString(), 0, multi ? 2 : 1);
      const bool chosen = run >= 0 && fOffered[static_cast<size_t>(run)].fSelected;
      file->setCheckState(kColMeteo, chosen ? Qt::Checked : Qt::Unchecked);
    }
  }
  WriteLogMsg(TreeDisplayStr(4), "SetSimulSpecStates", "ListDlgToTree OUT", ltDev);
}

void TAgingToolForm::OnTreeChecked(QTreeWidgetItem* aRow) {
  // Every file of the row's top read back at once: a series' box checks or clears its files one after the other.
  QTreeWidgetItem* top = aRow->data(kColMeteo, kRoleLevel).toInt() == 0 ? aRow : aRow->parent();
  if (top == nullptr) return;
  for (int i = 0; i < top->childCount(); ++i) {
    const QTreeWidgetItem* row = top->child(i);
    const bool on = row->checkState(kColMeteo) == Qt::Checked;
    const std::string file = row->data(kColMeteo, kRoleFile).toString().toStdString();
    const bool multi = row->data(kColMeteo, kRoleMulti).toBool();
    for (TSimulSpec& s : fOffered)
      if (s.fMultYear == multi && SameTextTrimmed(s.fMeteoName, file)) s.fSelected = on;
  }
  const auto multiNotSelected = std::count_if(fOffered.begin(), fOffered.end(),
                                              [](const TSimulSpec& s) { return s.fMultYear && !s.fSelected; });
  // A series left out of a file or two is run whole; the boxes say so.
  AgingCompleteMultiYear(fOffered);
  std::string runs;
  for (const TSimulSpec& s : fOffered)
    runs += "\r\n" + FixLengthLeft(s.fMeteoName, 30) + " YearSim " + std::to_string(s.fYearSim) + " Selected " +
            BoolStr(s.fSelected) + " MultYear " + BoolStr(s.fMultYear) + " MeteoPrj " + BoolStr(s.fMeteoPrj) +
            " Report " + BoolStr(s.fSaveReport) + " VCalcul " + BoolStr(s.fSaveVCalcul) + " Output " +
            BoolStr(s.fOutputFile);
  WriteLogMsg(TreeDisplayStr(4) + "\r\nlNMultiNotSel = " + std::to_string(multiNotSelected) + runs,
              "GetSimulSpecStates", "FromTreeToListDlg OUT", ltDev);
  QTimer::singleShot(0, this, [this] {
    SyncTreeChecks();
    TreeTexts();
    Refresh();
  });
}

// No guard against a click arriving while an earlier one's refresh runs: here each click is handled to its end
// before the next one is delivered.
void TAgingToolForm::OnCellClicked(QTreeWidgetItem* aRow, int aColumn) {
  WriteLogMsg(TreeDisplayStr(4), "TAgingToolForm", "TreeViewNodeClick IN", ltDev);
  const int run = RunOfRow(aRow);
  if (run < 0 || !RowActive(aRow)) return;
  TSimulSpec& s = fOffered[static_cast<size_t>(run)];
  const int k = aColumn - kColReport;
  if (aColumn == kColReport) {
    s.fSaveReport = !s.fSaveReport;
  } else if (aColumn == kColVariant) {
    s.fSaveVCalcul = s.fMeteoPrj || !s.fSaveVCalcul;  // the project's own run is the variant itself
  } else if (aColumn == kColOutput && HasOutputDef()) {
    s.fOutputFile = !s.fOutputFile;
  } else {
    return;
  }
  fHeaderChecks[static_cast<size_t>(k)] = Qt::PartiallyChecked;
  fTree->headerItem()->setIcon(aColumn, HeaderCheckIcon(fTree, Qt::PartiallyChecked));
  WriteLogMsg(TreeDisplayStr(4), "TAgingToolForm", "TreeViewNodeClick OUT", ltDev);
  TreeTexts();
  Refresh();
}

void TAgingToolForm::OnCellDoubleClicked(QTreeWidgetItem* aRow, int aColumn) {
  const int run = RunOfRow(aRow);
  if (aColumn == kColVariant && run >= 0 && RowActive(aRow))
    for (size_t i = 0; i < fOffered.size(); ++i) fOffered[i].fMeteoPrj = static_cast<int>(i) == run;
  TreeTexts();
  Refresh();
}

std::string TAgingToolForm::TreeDisplayStr(int aOptions) const {
  const auto line = [this](const QTreeWidgetItem* aRow) {
    const int run = RunOfRow(aRow);
    const TSimulSpec* s = run >= 0 ? &fOffered[static_cast<size_t>(run)] : nullptr;
    return FixLengthLeft(aRow->data(kColMeteo, kRoleFile).toString().toStdString(), 25) + " " +
           std::to_string(aRow->data(kColMeteo, kRoleLevel).toInt()) + " " +
           BoolStr(aRow->checkState(kColMeteo) == Qt::Checked) + " " + BoolStr(s != nullptr && s->fMeteoPrj) + " " +
           std::to_string(aRow->data(kColMeteo, kRoleYear).toInt()) + " " +
           std::to_string(s != nullptr ? s->fYearSim : 0) + " " +
           BoolStr(aRow->data(kColMeteo, kRoleMulti).toBool()) + " " + BoolStr(s != nullptr && s->fSaveVCalcul) +
           " " + BoolStr(s != nullptr && s->fSaveReport);
  };
  std::string out;
  if ((aOptions & 4) != 0) {
    std::string rows;
    int n = 0;
    for (QTreeWidgetItemIterator it(fTree); *it != nullptr; ++it)
      if ((*it)->checkState(kColMeteo) == Qt::Checked) {
        rows += "\r\n" + line(*it);
        ++n;
      }
    out += n == 0 ? std::string("No node seleced")
                  : std::to_string(n) + " nodes selected\r\nNameMet                   Level Check PrjMet YearM YearS "
                                        "MultY  Calc Report" + rows;
  }
  if ((aOptions & 16) != 0) {
    out += (out.empty() ? "" : "\r\n") + std::string("Contents of the TreeView");
    for (QTreeWidgetItemIterator it(fTree); *it != nullptr; ++it) out += "\r\n" + line(*it);
  }
  return out;
}

// Each header click counts, the second of a quick pair too: the header reports a click once, so no time is kept
// to drop a repeat of it.
void TAgingToolForm::OnHeaderClicked(int aColumn) {
  if (aColumn == kColMeteo) {
    // Back to the default: the project's own meteo alone.
    for (TSimulSpec& s : fOffered) s.fSelected = false;
    fTool.SetDefaultSelection();
    SyncTreeChecks();
  } else if (aColumn >= kColReport && aColumn <= kColOutput) {
    if (aColumn == kColOutput && !HasOutputDef()) return;
    Qt::CheckState& state = fHeaderChecks[static_cast<size_t>(aColumn - kColReport)];
    state = state == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    fTree->headerItem()->setIcon(aColumn, HeaderCheckIcon(fTree, state));
    const bool on = state == Qt::Checked;
    for (TSimulSpec& s : fOffered) {
      if (aColumn == kColReport) s.fSaveReport = on;
      else if (aColumn == kColVariant) s.fSaveVCalcul = on || s.fMeteoPrj;
      else s.fOutputFile = on;
    }
  } else {
    return;
  }
  WriteLogMsg(TreeDisplayStr(4), "TAgingToolForm", "TreeViewHeaderClick IN", ltDev);
  TreeTexts();
  Refresh();
  WriteLogMsg(TreeDisplayStr(4), "TAgingToolForm", "TreeViewHeaderClick OUT", ltDev);
}

void TAgingToolForm::TreeTexts() {
  if (fTree == nullptr) return;
  const QSignalBlocker quiet(fTree);
  const bool output = HasOutputDef();
  const QColor own(0xEE, 0xEE, 0xEE), set(0x70, 0xFF, 0x70), cleared(0xE0, 0xE0, 0xE0);
  const auto yesNo = [](bool aOn) { return UiText(aOn ? "Yes" : "No", toCapital); };
  const auto dateYear = [](const TDate& aDate) { return AgeQ(YearStr(aDate.Year)); };
  QTreeWidgetItemIterator it(fTree);
  for (; *it != nullptr; ++it) {
    QTreeWidgetItem* r = *it;
    const int level = r->data(kColMeteo, kRoleLevel).toInt();
    const std::string file = r->data(kColMeteo, kRoleFile).toString().toStdString();
    const bool multi = r->data(kColMeteo, kRoleMulti).toBool();
    const int run = RunOfRow(r);
    const TSimulSpec* s = run >= 0 ? &fOffered[static_cast<size_t>(run)] : nullptr;
    const bool active = RowActive(r);
    TSimulSpec names;
    const StringI meteo = names.MeteoName(level == 0 && multi ? 7 : 3, file);
    const auto rec = std::find_if(fMeteoList.begin(), fMeteoList.end(),
                                  [&](const tMeteoRec& m) { return SameTextTrimmed(m.FileName, file); });
    bool prj = false;
    QString dates;
    if (level == 0) {
      r->setText(kColMeteo, AgeQ(TrimSpaces(meteo.S)));
      if (multi && r->childCount() > 0) {
        const auto last = std::find_if(fMeteoList.begin(), fMeteoList.end(), [&](const tMeteoRec& m) {
          return SameTextTrimmed(m.FileName, r->child(r->childCount() - 1)->data(kColMeteo, kRoleFile).toString().toStdString());
        });
        if (rec != fMeteoList.end() && last != fMeteoList.end())
          dates = dateYear(rec->DateBeg) + QStringLiteral(" ") + UiText("To") + QStringLiteral(" ") + dateYear(last->DateEnd);
      }
      prj = rec != fMeteoList.end() && rec->PrjMeteo && !multi;
    } else if (level == 1) {
      r->setText(kColMeteo, AgeQ(meteo.S));
      if (rec != fMeteoList.end()) dates = rec->YearMeteo != 0 ? dateYear(rec->DateBeg) : UiText("GenericYear");
      prj = rec != fMeteoList.end() && rec->PrjMeteo;
    } else {
      r->setText(kColMeteo, QString());
      prj = s != nullptr && s->fMeteoPrj;
    }
    r->setText(kColDates, dates);
    r->setText(kColYear, s != nullptr ? QString::number(s->fYearSim) : QString());
    r->setText(kColReport, active ? yesNo(s->fSaveReport) : QString());
    r->setText(kColVariant, !active                          ? QString()
                            : s->fSaveVCalcul && s->fMeteoPrj ? UiText("SimulationVariant", toCapital)
                                                              : yesNo(s->fSaveVCalcul));
    r->setText(kColOutput, active && output ? yesNo(s->fOutputFile) : QString());
    r->setText(kColComment, level == 1 && prj && !r->isSelected() && r->checkState(kColMeteo) != Qt::Checked
                                ? UiText("MeteoUsedForVariant")
                                : QString());
    // The project's own meteo on grey; a chosen year's choices green when set, grey when not.
    for (int c = 0; c < kColumns; ++c) r->setBackground(c, prj ? QBrush(own) : QBrush());
    if (active && !prj)
      for (const auto& [c, on] : {std::pair{kColReport, s->fSaveReport}, std::pair{kColVariant, s->fSaveVCalcul},
                                  std::pair{kColOutput, s->fOutputFile}})
        if (c != kColOutput || output) r->setBackground(c, QBrush(on ? set : cleared));
  }
}

void TAgingToolForm::Refresh() {
  const tErrorRec r = VerifReadyForSimul(DegradationDefined(), fOffered, fYears, fTool);
  fStatus->setText(QString::fromStdString(r.EMessage));
  const uint32_t bgr = r.FColor(0xCD0000);  // $00BBGGRR: #0000CD for information
  fStatus->setStyleSheet(QStringLiteral("QLabel { background: #DEE8F8; color: %1; }")
                             .arg(QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                                         static_cast<int>((bgr >> 16) & 0xFF))
                                      .name(QColor::HexRgb)
                                      .toUpper()));
  fRun->setEnabled(r.HasNoFatalError());
  const bool defined = DegradationDefined();
  fDegradation->setIcon(DegradationStatusIcon(defined));
  fDegradation->setProperty("status", defined ? QStringLiteral("StatusGreenOn") : QStringLiteral("StatusRedOn"));
  fTree->setEnabled(defined);
  const bool results = fTool.HasValidResults();
  const bool showResults = results && !fHidePlot;
  fStack->setCurrentWidget(showResults ? fPlotPanel : static_cast<QWidget*>(fTree));
  fShowParams->setVisible(results);
  SetCaption(fShowParams, {showResults ? "ShowParameter" : "ShowResults", toCapital});
  // The years: only for single-year series, edited with the tree in view; every year is run for a grid storage.
  const bool years = fTool.IsSingleExisting() || fMeteoList.empty();
  for (QWidget* w : {static_cast<QWidget*>(fNYearsLabel), static_cast<QWidget*>(fNYears),
                     static_cast<QWidget*>(fNYearsUp), static_cast<QWidget*>(fNYearsDown),
                     static_cast<QWidget*>(fGapLabel), static_cast<QWidget*>(fGap), static_cast<QWidget*>(fGapUp),
                     static_cast<QWidget*>(fGapDown)})
    w->setVisible(years);
  for (QWidget* w : {static_cast<QWidget*>(fNYears), static_cast<QWidget*>(fNYearsUp), static_cast<QWidget*>(fNYearsDown)})
    w->setEnabled(!showResults);
  for (QWidget* w : {static_cast<QWidget*>(fGap), static_cast<QWidget*>(fGapUp), static_cast<QWidget*>(fGapDown),
                     static_cast<QWidget*>(fGapLabel)})
    w->setEnabled(!showResults && !fGridStorage);
  fGapInfo->setVisible(fGridStorage && years);
  for (QWidget* w : {static_cast<QWidget*>(fTable), static_cast<QWidget*>(fVariable), static_cast<QWidget*>(fCopy),
                     static_cast<QWidget*>(fMoreVariables[0]), static_cast<QWidget*>(fMoreVariables[1]),
                     static_cast<QWidget*>(fUnit), fSeriesGroup})
    w->setEnabled(results);
  fMoreVariables[1]->setVisible(fMoreVariables[0]->currentIndex() > 0);
  // Two series computed: which ones the table and the plots show, each box named after its series.
  const bool two = fTool.NSeriesSim() > 1;
  fSeriesGroup->setVisible(two);
  if (!two || (!fShowSerie1 && !fShowSerie2)) {
    fShowSerie1 = true;  // the box follows at the StoreVariables below
  }
  if (two) {
    fSerie1->setText(AgeQ(AgingSerieName(fTool, 1)));
    fSerie2->setText(AgeQ(AgingSerieName(fTool, 2)));
  }
  // The variant's report is there to see before a study as well: it then has no page of the study.
  fReport->setEnabled(results || fVariant.HasValidResults());
  FillTable();
  TransferController().StoreVariables();
}

uint32_t TAgingToolForm::TableSerie() const {
  return fShowSerie1 || fTool.NSeriesSim() < 2 ? 1 : 2;
}

void TAgingToolForm::FillTable() {
  FillTableOf(Display(), TableSerie());
  FillPlots();
}

void TAgingToolForm::SaveResultsForTests(int aNoEntry) {
  (void)aNoEntry;
  TAgingDisplay d;
  d.Vars = {viEUseful};
  d.UnitE = static_cast<tUnitIdent>(fUnit->currentData().toInt());
  FillTableOf(d, 1);
}

void TAgingToolForm::FillTableOf(const TAgingDisplay& aDisplay, uint32_t aSerie) {
  fTable->clear();
  if (!fTool.HasValidResults()) {
    fTable->setRowCount(0);
    fTable->setColumnCount(0);
    return;
  }
  const std::vector<std::vector<std::string>> rows = AgingTableRows(fTool, aDisplay, aSerie);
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
  for (size_t r = 2; r < rows.size(); ++r) {
    // A year not simulated: its row greyed, its interpolation told.
    const bool interpolated = !fTool.IsYearSimulated(static_cast<int32_t>(r) - 1, aSerie);
    for (size_t c = 0; c < rows[r].size() && c < static_cast<size_t>(columns); ++c) {
      auto* item = new QTableWidgetItem(AgeQ(rows[r][c]));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (interpolated) {
        item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        item->setToolTip(UiText("AgeingInterpolatedYears"));
      }
      fTable->setItem(static_cast<int>(r) - 2, static_cast<int>(c), item);
    }
  }
  fTable->resizeColumnsToContents();
  // The line spacing lowered a pixel at a time until the years and their two header lines fit the table's height;
  // never below the text's own height (a longer study then scrolls).
  const int lines = fTable->rowCount();
  int spacing = fTable->verticalHeader()->defaultSectionSize();
  const int least = fTable->fontMetrics().height() + 2;
  while (spacing > least && std::lround((lines + 2 + 0.5) * spacing) > fTable->height()) --spacing;
  for (int r = 0; r < lines; ++r) fTable->setRowHeight(r, spacing);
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
  WriteLogMsg("SimulSpecListDlg:  Count = " + std::to_string(fOffered.size()) + "\r\n" + fTool.DisplayStr(2, fOffered),
              "GetSimulSpecStates", "OnClickSimul IN", ltNorm);
  if (TransferController().RestoreVariables() != 0) return;
  if (!VerifReadyForSimul(DegradationDefined(), fOffered, fYears, fTool).HasNoFatalError()) return;
  // The study just computed: asked before it is run again.
  if (fTool.HasValidResults() &&
      fTool.IsEqualParams(fYears.NYears, fYears.Gap) == 0 &&
      !UiMessages().Ask(this, UiText("ThisConfigComputed") + QStringLiteral("\r\n") + UiText("DoYouWishSimulAgain"),
                        UiText("Warning", toCapital)))
    return;
  const TAgingTool computed = fTool;
  TAgingTool study = fTool;
  study.fSimulSpecList = AgingRunListOf(fOffered);
  WriteLogMsg(study.DisplayStr(2, fOffered) + "\r\n" + study.DisplayStr(2, study.fSimulSpecList), "SetSimulSpecList",
              "FromListDlg_ToSimul", ltNorm);
  // The project's own run is the variant itself: it saves no copy of it.
  for (TSimulSpec& s : study.fSimulSpecList)
    if (s.fMeteoPrj) s.fSaveVCalcul = false;
  study.fSimCount = static_cast<uint32_t>(study.fSimulSpecList.size());
  study.fFirstYear = fYears.FirstYear;
  study.Flags = fForceSingleYearDlg ? (study.Flags | 2u) : (study.Flags & ~2u);
  study.fNYearsSimul = fYears.NYears;
  study.fGapYearSimul = fYears.Gap;
  WriteLogMsg("New calculation: " + study.DisplayStr(2, study.fSimulSpecList), "TAgingToolForm", "OnClickSimulation",
              ltNorm);
  fHidePlot = true;
  if (TAnalytics* a = GlobalAnalytics()) (void)a->AddEvent("Aging", "Aging_Start");
  RecordRunStart(GlobalAnalytics(), fVariant, "StartAging");
  TAgingStudyResult outcome;
  std::vector<std::string> reportsFailed;  // filled one report at a time
  const bool parallel = fParallel->isChecked();
  TThreadProgressForm progress(this, UiText("AgingToolForm", toCapital));
  if (WhileRunning) progress.OnRefresh = WhileRunning;
  const int result = [&] {
    const TBusyCursor busy;
    return progress.Run([&](TProgressSink& aSink) {
      TAgingRunOptions o;
      // The years run side by side on every core, as the command line runs them; in debug mode a clear
      // ParallelCheckB runs them one after the other, for a run that can be followed. Side by side is the default,
      // not the debugging choice: every year works on its own copies and the battery's carried state is chained in
      // the study itself, so the results are the same whatever the threads, and a study of 25 years ends in a
      // fraction of the time.
      const bool debug = TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug();
      o.Threads = Threads > 0               ? Threads
                  : debug && !parallel ? 1
                                       : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
      o.AbortRequested = [&aSink] { return aSink.AbortRequested(); };
      // Two bars: the running year's simulation, then the study. The runs report from their threads into the
      // sink, which the window reads at each of its refreshes.
      o.RunProgress = [&aSink](double aRun, double aStudy, const std::string& aText, const std::string& aText2) {
        (void)aSink.Update2(aRun, aStudy, aText, aText2);
      };
      o.RunDone = [&aSink](int aDone, int aCount, const TSimulSpec&) {
        const double study = static_cast<double>(aDone) / std::max(aCount, 1);
        (void)aSink.Update2(aSink.Fraction(), std::max(aSink.Fraction2(), study));
      };
      o.OutputFolder = OutputFolder.empty() ? AddChemin(ObjPVTypeDataRoot(), "UserHourly/") : OutputFolder;
      o.Version = build_info::kVersion;
      // A year's report, made of its own run on the run's thread (one at a time), as a PDF file beside the others.
      const std::string reports = ReportFolder.empty() ? UserDataDir() : ReportFolder;
      const TProjet* projet = fVariant.Projet.get();
      o.PrintRunReport = [reports, projet, &reportsFailed, &aSink](const std::string& aName, TVCalcul& aWork,
                                                                  const TRunObjects& aRun, TVarSimulList& aResults,
                                                                  std::string& bPath) {
        // Said under the report's name (its run and year): the years run side by side, so the caption shown is the
        // last year that ended, not necessarily this report's.
        (void)aSink.Update2(aSink.Fraction(), aSink.Fraction2(), {}, aName + " - " + T("SavingReport"));
        tErrorRec rec;
        std::error_code ec;
        std::filesystem::create_directories(reports, ec);
        const std::string path = AddChemin(reports, aName + ".pdf");
        const std::string projectName = projet != nullptr ? NomFichSansChemin(projet->NomF) : std::string();
        const TReportPdfResult r = WriteUnattendedRunReport(aWork, aRun, aResults, projet, projectName, aName, path);
        if (!r.Ok) {
          rec.SetError(efGEN_Error, {});
          rec.EMessage = "the report " + path + " cannot be written: " + r.Why;
          reportsFailed.push_back(rec.EMessage);
        } else {
          bPath = path;
        }
        return rec;
      };
      // The variant is only read: every year runs on its own copy. The years run on the study's threads rather than
      // one simulation thread (TSimulationHandling) after the other, and the abort is asked by the runs themselves.
      outcome = RunAgingStudy(fVariant, study, o);
      return outcome.Result.HasNoFatalError();
    }, true, true);
  }();
  const bool aborted = result == trAborted || outcome.Result.ErrCode == efGEN_Abort;
  if (TAnalytics* a = GlobalAnalytics()) {
    (void)a->AddAction(aborted ? "AbortAging" : "EndAging");
    (void)a->AddEvent("Aging", aborted ? "Aging_Abort" : "Aging_End");
  }
  // A year that failed keeps its former values and the study stands: only an abort or a study where no year ran
  // brings the former one back.
  if (aborted || outcome.Result.HasFatalError()) {
    // The results there were stay.
    fTool = computed;
    WriteLogMsg("After RunSimulation, error = " + (aborted && outcome.Result.EMessage.empty() ? std::string("aborted") : outcome.Result.EMessage) +
                    "\r\n => reload old calculation if existing",
                "TAgingToolForm", "OnClickSimul B", ltErr);
    // Told in a box as well: the run behind the progress window ended without the results the user waited for,
    // and the table keeping the earlier ones would otherwise pass for this run's.
    UiMessages().Tell(this,
                      aborted ? UiText("SimulationAborted")
                              : UiText("SimulationFailed") + QStringLiteral("\r\n") + AgeQ(outcome.Result.EMessage),
                      UiText("Warning", toCapital), mtWarning);
  } else {
    fTool = std::move(study);
    fHidePlot = false;
    FillVariableChoices();
    // The aged variants saved beside the project's: said, so that the user finds them.
    QStringList saved, files, failed;
    for (const std::string& why : reportsFailed) failed << AgeQ(why);
    for (size_t i = 0; i < outcome.Runs.size() && i < fTool.fSimulSpecList.size(); ++i)
      if (const TAgingRunOutcome& o = outcome.Runs[i]; !o.Simulated)
        failed << AgeQ(T("AgingYearNotSimulated", {std::to_string(fTool.fSimulSpecList[i].fYearSim),
                                                   AgingRunFailure(o).EMessage}));
    for (const TAgingRunOutcome& o : outcome.Runs) {
      if (!o.SavedName.empty()) {
        saved << AgeQ(o.SavedName);
        if (VariantSaved) VariantSaved(o.SavedName);
      }
      if (!o.ReportPath.empty()) files << AgeQ(o.ReportPath);
      if (!o.OutputPath.empty()) files << AgeQ(o.OutputPath);
    }
    if (!saved.isEmpty()) UiMessages().Tell(this, UiText("AgingVariantsSaved") + QStringLiteral("\n") + saved.join(QStringLiteral(", ")));
    // The reports and output files where the user finds them; a report that could not be written, said.
    if (!files.isEmpty()) UiMessages().Tell(this, UiText("UiAgingFilesWritten") + QStringLiteral("\n") + files.join(QLatin1Char('\n')));
    if (!failed.isEmpty()) UiMessages().Tell(this, failed.join(QLatin1Char('\n')), UiText("Warning", toCapital), mtWarning);
  }
  Refresh();
}

void TAgingToolForm::OnDegradation() {
  if (TransferController().RestoreVariables() != 0) return;
  if (RunDegradation) {
    (void)RunDegradation(this);
  } else {
    // The study's own degradation parameters, from the array's when the study has none yet.
    std::unique_ptr<TObjPV> own = fTool.Aging() != nullptr ? CopyAgeingModel(fTool.Aging()) : nullptr;
    if (!own && fVariant.GetMainArray() != nullptr) own = CopyAgeingModel(fVariant.GetMainArray()->Ageing.get());
    auto* ageing = dynamic_cast<TAgeing*>(own.get());
    if (ageing == nullptr) return;
    TDetailedLossesForm dlg(this, fVariant, ageing);
    if (dlg.Execute() == mrOk) fTool.SetAging(std::move(own));
  }
  const auto* aging = dynamic_cast<const TAgeing*>(fTool.Aging());
  if (aging == nullptr && fVariant.GetMainArray() != nullptr)
    aging = dynamic_cast<const TAgeing*>(fVariant.GetMainArray()->Ageing.get());
  WriteLogMsg("Aging =\r\n" + (aging != nullptr ? aging->DisplayStr(1) : std::string()), "TAgingToolForm",
              "OnClickDetailedLss", ltNorm);
  // The dialog seen defines them, whichever way it was left (Cancel keeps the parameters it showed, which the run
  // then takes from the study's or the array's model).
  fTool.fInitialized = true;
  Refresh();
}

void TAgingToolForm::FillPlots() {
  for (TPlotView* v : {fPlot1Image, fPlot2Image}) v->SetPlot(nullptr);
  fPlot1.reset();
  fPlot2.reset();
  if (!fTool.HasValidResults()) return;
  // The series ticked: both, or the one.
  const bool both = fTool.NSeriesSim() > 1 && fShowSerie1 && fShowSerie2;
  // The frame's height is not cut to the page's less 7 mm above it: the engine's frame room (AutoFrameRoom) keeps
  // the room above the frame for its titles at each size of the window.
  const auto plot = [&](TVarIdent aVar, tUnitIdent aUnit) {
    return std::make_unique<TContentStandardPlot>(AgingPlotContent(fTool, aVar, TableSerie(), both ? 2 : 0, aUnit),
                                                  tPlotMode::pmImage);
  };
  const auto first = static_cast<TVarIdent>(fVariable->currentData().toInt());
  fPlot1 = plot(first != viNone ? first : viEUseful, Display().UnitE);
  fPlot2 = plot(viPR, uiNone);
  fPlot1Image->SetPlot(fPlot1.get());
  fPlot2Image->SetPlot(fPlot2.get());
}

void TAgingToolForm::OnCopyTable() {
  if (!fTool.HasValidResults()) return;
  QString text;
  for (const std::vector<std::string>& row : AgingTableRows(fTool, Display(), TableSerie())) {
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
    // A report's run writes no hourly file.
    TVariantRunOptions options;
    options.Plots = &plots;
    TAgingReportAbort watch{&aSink};
    options.Progress = TDoubleProgressEvent(&watch, &TAgingReportAbort::Check);
    const TVariantRunOutcome run = SimulateVariant(v, source, options);
    failed = run.Prepared;
    if (run.End == tVariantRunEnd::NotPrepared) return false;
    // An abort is the run's fatal end.
    if (run.Finished.HasFatalError()) failed = run.Finished;
    return run.Simulated();
  });
  if (result != trDone || source.Objects.VarList == nullptr) {
    if (result != trAborted)
      UiMessages().Tell(this, UiText("SimulationFailed") + QStringLiteral("\r\n") + AgeQ(failed.EMessage),
                        UiText("Warning", toCapital), mtWarning);
    return;
  }
  const std::string projectName = NomFichSansChemin(v.Projet->NomF);
  TVariantPrintInputs in = VariantPrintInputsOf(v, source.Objects, *source.Objects.VarList, copy.Projet.get(), projectName);
  // The report's table and first plot are those the dialog shows.
  SetAgingDisplay(fTool, Display());
  SetVariantPrintAging(in, &fTool);
  TVariantPrint report(in);
  const std::string variantName = NomFichSansChemin(fVariant.NomF);
  TPrint print(variantName + "-Report");
  print.ProjectName = projectName;
  print.VariantName = fVariant.Comment.empty() ? variantName : fVariant.Comment;
  InitVariantPrint(print, report, in, &copy.Projet->PrintSettings);
  TReportPreviewForm preview(this);
  // A report that fails while it is laid out or shown is said; the study and the dialog stay (an exception let
  // through the event loop would end the program).
  try {
    if (OnReportPreview) OnReportPreview(preview, print);
    preview.Execute(this, print, &fVariant);
  } catch (const std::exception& e) {
    WriteLogMsg(std::string("PrintPreviewForm: ") + e.what(), "TAgingToolForm", "OnClickReport", ltErr);
    if (preview.isVisible()) preview.close();
    UiMessages().Tell(this, UiText("UiRoReportNotMade") + QStringLiteral("\n") + AgeQ(e.what()),
                      UiText("Error", toCapital), mtWarning);
  }
}

int TAgingToolForm::CanClose() {
  // The study and its results kept in the variant, flagged only when they changed.
  const TOpaqueBlock block = WriteAgingToolBlock(fTool, 2);
  const bool changed = block.Lines != fVariant.AgingTool.Lines;
  // Asked before anything is written: Cancel leaves the dialog open and the variant as it was.
  bool save = false;
  if (SaveVariant && (changed || (VariantNeedsSaving && VariantNeedsSaving()))) {
    const QString text = UiText("Simulation", toCapital) + QLatin1Char(' ') + UiText("NotSaved") +
                         QLatin1Char('\n') + UiText("DoYouWantToSaveItNow");
    switch (UiMessages().AskOrCancel(this, text, UiText("Warning", toCapital))) {
      case tUiAnswer::Yes: save = true; break;
      case tUiAnswer::No: break;
      default: return mrNone;
    }
  }
  if (changed) {
    fVariant.AgingTool = block;
    fVariant.SetBit(kVCBitAgingTool, fTool.HasValidResults());
    fVariant.SetObjectEdited();
  }
  // A save that fails has said why; the study stays in the variant, still to be saved with the project.
  if (save) (void)SaveVariant();
  return mrOk;
}

}  // namespace tarvik::ui
