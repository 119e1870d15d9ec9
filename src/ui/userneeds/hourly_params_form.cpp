#include "ui/userneeds/hourly_params_form.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>
#include <filesystem>
#include <system_error>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "plot/viewers/text_file_viewer.h"
#include "project/needs/user_needs.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simvars/hourly_params.h"
#include "simvars/var_simul.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/ui_text.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/userneeds/needs_graph.h"
#include "ui/userneeds/needs_widgets.h"
#include "util/core/runtime_env.h"
#include "util/tags/units_display.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

constexpr std::array<tUnitIdent, 3> kHourlyGraphUnits{uiW, uikW, uiMW};

constexpr std::array<tUnitIdent, 9> kHourlyRescaleUnits{uiNone,   uikWh_y, uiMWh_y, uiGWh_y, uiTWh_y,
                                                         uikWh_m, uiMWh_m, uiGWh_m, uiTWh_m};

// How a figure of the year is shown: decimals and unit chosen by thresholds b, 10b ... 100000b on the value in aUnit.
tUnitsAff HourlyAff(double aValue, tUnitIdent aUnit, double aBase) {
  tUnitsAff aff;
  UnitsAffByThresholds(aff, aValue, aUnit, aBase, 10 * aBase, 100 * aBase, 1000 * aBase, 10000 * aBase,
                       100000 * aBase);
  return aff;
}

// The scroll bars take the ranges and positions of the file view.
void HourlyFileBarsFollow(const TShowFile& aView, QScrollBar* aScrollV, QScrollBar* aScrollH) {
  for (const auto& [bar, range] : {std::pair{aScrollV, &aView.ScrollV}, std::pair{aScrollH, &aView.ScrollH}}) {
    if (bar == nullptr) continue;
    const QSignalBlocker block(bar);
    bar->setRange(range->Min, std::max(range->Max, range->Min));
    bar->setPageStep(std::max(range->LargeChange, 1));
    bar->setSingleStep(std::max(range->SmallChange, 1));
    bar->setValue(range->Position);
  }
}

}  // namespace

tErrorRec ReadFromFile(THourlyParams& bParams, TPlotView* aImage, QScrollBar* aScrollV, QScrollBar* aScrollH,
                       std::unique_ptr<TShowFile>& bView) {
  tErrorRec result = bParams.VerifFileToRead();
  if (result.NotEmpty()) return result;
  if (aImage != nullptr) aImage->SetPlot(nullptr);
  bView.reset();
  bParams.ShowFile.reset();
  if (bParams.StoreMode == 0 || bParams.StoreMode == 1) bParams.PathName = UserHourlyParamsDir();
  bView = std::make_unique<TShowFile>(bParams.FileName, bParams.PathName);
  result = bView->ReadFile(0);
  // The values are read from the lines the view read and shows.
  auto lines = std::make_unique<THourlyFileLines>();
  lines->Lines = bView->Lines;
  lines->FirstDataLine = bView->FirstDataLine;
  lines->Separ = bView->Separ;
  lines->FileDate = bView->FileDate;
  bParams.ShowFile = std::move(lines);
  if (aImage != nullptr) {
    TShowFile* view = bView.get();
    aImage->SetPlot(view);
    aImage->Drawn = [view, aScrollV, aScrollH] { HourlyFileBarsFollow(*view, aScrollV, aScrollH); };
    // The bars of the view before this one move this one.
    for (QScrollBar* bar : {aScrollV, aScrollH}) {
      if (bar == nullptr) continue;
      QObject::disconnect(bar, &QScrollBar::valueChanged, aImage, nullptr);
      TScrollRange* range = bar == aScrollV ? &view->ScrollV : &view->ScrollH;
      QObject::connect(bar, &QScrollBar::valueChanged, aImage, [range, aImage](int aValue) {
        range->Position = aValue;
        aImage->Invalidate();
      });
    }
    HourlyFileBarsFollow(*view, aScrollV, aScrollH);
  }
  if (result.HasNoErrorOrWarning()) {
    // A file of too few data lines to tell its separator keeps the one of the parameter (';').
    if (bView->Separ != '\0') bParams.fCSVCar = bView->Separ;
    result = bParams.GetParSimulFromLines();
  }
  return result;
}

double HourlyRescaleFactor(int aUnitIdx) {
  static constexpr std::array<double, 4> kFactors{1, 1e3, 1e6, 1e9};
  return kFactors[static_cast<size_t>((std::clamp(aUnitIdx, 1, 8) - 1) % 4)];
}

bool HourlyRescaleMonthly(int aUnitIdx) { return aUnitIdx > 4; }

namespace {
const QSize kHourlyPreviewSize(240, 180);
}  // namespace

int HourlyRescaleUnitFor(double aKWh) { return aKWh >= 1e10 ? 4 : aKWh >= 1e7 ? 3 : aKWh >= 1e4 ? 2 : 1; }

tUnitIdent HourlyGraphUnitFor(double aKWh) { return aKWh >= 1e7 ? uiMW : aKWh >= 1e4 ? uikW : uiW; }

THourlyParamsForm::THourlyParamsForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("HourlyParamsForm")) {
  setObjectName(QStringLiteral("HourlyParamsForm"));
  // A file read or a template chosen rewrites the needs' hourly load: Cancel gives the needs back whole.
  KeepWholeCopy(fNeeds);
  auto* outer = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fFileTab = new QWidget(fPages);
  fFileTab->setObjectName(QStringLiteral("FileDefinitionTab"));
  fPages->addTab(fFileTab, QString());
  outer->addWidget(fPages, 1);
  auto* layout = new QVBoxLayout(fFileTab);
  auto* top = new QHBoxLayout;
  fChoiceGroup = new QGroupBox(this);
  fChoiceGroup->setObjectName(QStringLiteral("FileChoiceGroupB"));
  auto* choice = new QGridLayout(fChoiceGroup);
  fPath = AddRow(choice, 0, {"Path", toCapital}, new QLabel(fChoiceGroup), {}, QStringLiteral("PathNameVLabel"));
  fFile = AddRow(choice, 1, {"File", toCapital}, new QLabel(fChoiceGroup), {}, QStringLiteral("FileNameVLabel"));
  fDate = AddRow(choice, 2, {"Date", toCapital}, new QLabel(fChoiceGroup), {}, QStringLiteral("FileDateVLabel"));
  NameRowLabels(*this, fPath, QStringLiteral("Path"));
  NameRowLabels(*this, fFile, QStringLiteral("File"));
  fBrowse = new QPushButton(fChoiceGroup);
  fBrowse->setObjectName(QStringLiteral("FileChooseBtn"));
  fTemplates = new QComboBox(fChoiceGroup);
  fTemplates->setObjectName(QStringLiteral("TemplatesComboB"));
  fReloadTemplates = new QPushButton(fChoiceGroup);
  fReloadTemplates->setObjectName(QStringLiteral("TemplRelBtn"));
  // A long path runs on under the Browse button's column.
  choice->removeWidget(fPath);
  choice->addWidget(fPath, 0, 1, 1, 2);
  choice->addWidget(fBrowse, 1, 2);
  fHelpBtn = ComponentHelpButton(fChoiceGroup, *this, kHourlyParamsHelpTopic, "HelpBtn");
  choice->addWidget(fHelpBtn, 2, 2, Qt::AlignLeft);
  choice->addWidget(fTemplates, 3, 0, 1, 2);
  choice->addWidget(fReloadTemplates, 3, 2);
  choice->setColumnStretch(1, 1);
  top->addWidget(fChoiceGroup, 1);
  // The file's time step: a load is always read hour by hour, so the group shows only for other variables.
  fTimeStepGroup = new QGroupBox(this);
  fTimeStepGroup->setObjectName(QStringLiteral("TimeStepGroupB"));
  auto* timeStep = new QVBoxLayout(fTimeStepGroup);
  fHourlyValues = new QRadioButton(fTimeStepGroup);
  fHourlyValues->setObjectName(QStringLiteral("HourlyValuesRadioB"));
  fDailyValues = new QRadioButton(fTimeStepGroup);
  fDailyValues->setObjectName(QStringLiteral("DailyValuesRadioB"));
  timeStep->addWidget(fHourlyValues);
  timeStep->addWidget(fDailyValues);
  timeStep->addStretch(1);
  top->addWidget(fTimeStepGroup);
  fStorageGroup = new QGroupBox(this);
  fStorageGroup->setObjectName(QStringLiteral("StorageModeGroupB"));
  auto* storage = new QVBoxLayout(fStorageGroup);
  fReadFile = new QRadioButton(fStorageGroup);
  fReadFile->setObjectName(QStringLiteral("ReadFileRadioB"));
  fStore = new QRadioButton(fStorageGroup);
  fStore->setObjectName(QStringLiteral("InternalStorageRadioB"));
  storage->addWidget(fReadFile);
  storage->addWidget(fStore);
  storage->addStretch(1);
  top->addWidget(fStorageGroup);
  layout->addLayout(top);
  fTextGroup = new QGroupBox(this);
  fTextGroup->setObjectName(QStringLiteral("ASCIISourceGroupB"));
  auto* text = new QGridLayout(fTextGroup);
  fFileView = new TPlotView(fTextGroup);
  fFileView->setObjectName(QStringLiteral("ASCIIFileImage"));
  fFileView->setMinimumSize(240, 120);
  fFileScrollV = new QScrollBar(Qt::Vertical, fTextGroup);
  fFileScrollV->setObjectName(QStringLiteral("FileVerticalScrollB"));
  fFileScrollH = new QScrollBar(Qt::Horizontal, fTextGroup);
  fFileScrollH->setObjectName(QStringLiteral("FileHorizontalScrollB"));
  for (QScrollBar* bar : {fFileScrollV, fFileScrollH}) bar->setRange(1, 1);
  text->addWidget(fFileView, 0, 0);
  text->addWidget(fFileScrollV, 0, 1);
  text->addWidget(fFileScrollH, 1, 0);
  layout->addWidget(fTextGroup, 1);
  fInfoPanel = NeedsMessagePanel(this, "InfoPanel", {{&fInfo1, "Info1Label"}, {&fInfo2, "Info2Label"}});
  layout->addWidget(fInfoPanel);
  fLoadGroup = new QGroupBox(this);
  fLoadGroup->setObjectName(QStringLiteral("ELoadGroupB"));
  auto* load = new QGridLayout(fLoadGroup);
  // The figures of the values read, each a row of caption, value and unit; the unit follows the value's size
  // (Refresh).
  auto figure = [this, load](const char* aKey, const char* aName, int aRow, int aCol) {
    return AddRow(load, aRow, {aKey, toCapital}, new QLabel(fLoadGroup), TRowUnit::Later(), QLatin1String(aName), aCol);
  };
  fAnnual = figure("AnnualNeeds", "YearlyNeedsVLabel", 0, 0);
  fAverage = figure("AverageLoad", "AverageLoadVLabel", 1, 0);
  fMaxLoad = figure("MaximalLoad", "MaxLoadVLabel", 2, 0);
  // The current's caption tells the battery's voltage, written with the value (Refresh).
  fMaxCurrentTitle = new QLabel(fLoadGroup);
  fMaxCurrentTitle->setObjectName(QStringLiteral("MaxCurrentLabel"));
  fMaxCurrent = new QLabel(fLoadGroup);
  fMaxCurrent->setObjectName(QStringLiteral("MaxCurrentVLabel"));
  fMaxCurrentUnit = new QLabel(fLoadGroup);
  fMaxCurrentUnit->setObjectName(QStringLiteral("MaxCurrentULabel"));
  load->addWidget(fMaxCurrentTitle, 0, 3);
  load->addWidget(fMaxCurrent, 0, 4);
  load->addWidget(fMaxCurrentUnit, 0, 5);
  fPnom = figure("InstalledPnomPV", "PNomPVVLabel", 1, 3);
  // A ratio of powers has no unit of its own: its row says that it is one.
  fRatio = AddRow(load, 2, {"PnomPV_AverLoad", toCapital}, new QLabel(fLoadGroup), TRowUnit("Ratio"),
                  QStringLiteral("PNomRatioVLabel"), 3);
  auto* rescale = new QHBoxLayout;
  fRescale = new QCheckBox(fLoadGroup);
  fRescale->setObjectName(QStringLiteral("UserNeedsRenormCheckB"));
  fRescaleValue = NeedsNumberEdit(fLoadGroup, QStringLiteral("UserNeedsRenormEdit"), "00000000000");
  fRescaleUnit = new QComboBox(fLoadGroup);
  fRescaleUnit->setObjectName(QStringLiteral("YearlySumUnitsComboB"));
  fRescaleMonthLabel = new QLabel(fLoadGroup);
  fRescaleMonthLabel->setObjectName(QStringLiteral("RenormMonthLabel"));
  fRescaleMonth = new QComboBox(fLoadGroup);
  fRescaleMonth->setObjectName(QStringLiteral("RenormMonthComboB"));
  rescale->addWidget(fRescale);
  rescale->addWidget(fRescaleValue);
  rescale->addWidget(fRescaleUnit);
  rescale->addWidget(fRescaleMonthLabel);
  rescale->addWidget(fRescaleMonth);
  rescale->addStretch(1);
  load->addLayout(rescale, 3, 0, 1, 6);
  auto* figures = new QHBoxLayout;
  figures->addWidget(fLoadGroup, 1);
  // A small picture of the values, the graph page showing them at full size.
  fPreviewGroup = new QGroupBox(fFileTab);
  fPreviewGroup->setObjectName(QStringLiteral("GraphPreviewGroupB"));
  auto* preview = new QVBoxLayout(fPreviewGroup);
  // The plot's texts are sized for a full page: the preview is a full picture made smaller.
  fPreview = std::make_unique<TNeedsGraph>(fPreviewGroup, "GraphPreviewPlot", "GraphPreviewDaysScrollB");
  fPreview->Pane()->hide();
  fPreview->DayScroll()->hide();
  fPreviewImage = new QLabel(fPreviewGroup);
  fPreviewImage->setObjectName(QStringLiteral("GraphPreviewImage"));
  fPreviewImage->setFixedSize(kHourlyPreviewSize);
  preview->addWidget(fPreviewImage);
  figures->addWidget(fPreviewGroup);
  layout->addLayout(figures);
  BuildGraphPage();
  fButtons = AddButtonRow(outer, brOKCancel);
  connect(fBrowse, &QPushButton::clicked, this, [this] { OnClickChooseFile(); });
  connect(fReloadTemplates, &QPushButton::clicked, this, [this] { TemplRelBtnClick(); });
  connect(fTemplates, &QComboBox::activated, this, [this](int i) { TemplatesComboBChange(i); });
  SetHelpScreen(kHourlyParamsHelpTopic);
  TemplatesFolder = TemplatesDir();
  ShippedTemplatesFolder = (std::filesystem::path(RuntimeEnv().DataROPath) / kDataFolderCurrent / "Templates").string();
  WorkspaceFolder = UserHourlyParamsDir();
  ChooseFile = [this]() -> std::string {
    // The dialog opens on the needs' current file, in the last folder used.
    const std::filesystem::path folder(InitVar && !InitVar->HParamsPath.empty() ? InitVar->HParamsPath : WorkspaceFolder);
    const QString start =
        QString::fromStdString((folder / (fParams->FileName.empty() ? std::string("*.CSV") : fParams->FileName)).string());
    return QFileDialog::getOpenFileName(this, UiText("ParametersSourceFile", toCapital), start,
                                        UiText("ParameterFiles", toCapital) + QStringLiteral(" (*.CSV *.csv)"))
        .toStdString();
  };
  Ask = [this](const QString& aText) {
    return QMessageBox::question(this, UiText("Information", toCapital), aText) == QMessageBox::Yes;
  };
  Tell = [this](const QString& aCaption, const QString& aText) { QMessageBox::information(this, aCaption, aText); };
  Warn = [this](const QString& aCaption, const QString& aText) { QMessageBox::warning(this, aCaption, aText); };
}

THourlyParamsForm::~THourlyParamsForm() {
  // The view is freed before the widget that draws it.
  fFileView->SetPlot(nullptr);
}

void THourlyParamsForm::BuildGraphPage() {
  fPlotTab = new QWidget(fPages);
  fPlotTab->setObjectName(QStringLiteral("PlotTab"));
  fPages->addTab(fPlotTab, QString());
  auto* v = new QVBoxLayout(fPlotTab);
  fValuesGroup = new QGroupBox(fPlotTab);
  fValuesGroup->setObjectName(QStringLiteral("PlotValuesGroupB"));
  auto* row = new QHBoxLayout(fValuesGroup);
  static constexpr std::array<const char*, 4> kNames{"", "HourlyRadioB", "DailyRadioB", "MonthlyRadioB"};
  for (size_t k = 1; k <= 3; ++k) {
    fSteps[k] = new QRadioButton(fValuesGroup);
    fSteps[k]->setObjectName(QLatin1String(kNames[k]));
    row->addWidget(fSteps[k]);
  }
  fNDaysEdit = NeedsNumberEdit(fValuesGroup, QStringLiteral("NDaysPlotEdit"), "000000");
  fNDaysLabel = new QLabel(fValuesGroup);
  fNDaysLabel->setBuddy(fNDaysEdit);
  row->addWidget(fNDaysEdit);
  UpDownBesideEdit(fNDaysEdit, "NDaysPlotUpDown", fNDaysUp, fNDaysDown);
  row->addWidget(fNDaysLabel);
  row->addStretch(1);
  fUnitsGroup = new QGroupBox(fPlotTab);
  fUnitsGroup->setObjectName(QStringLiteral("UnitsGroupB"));
  auto* units = new QHBoxLayout(fUnitsGroup);
  static constexpr std::array<const char*, 3> kUnitNames{"Units1RadioB", "Units2RadioB", "Units3RadioB"};
  for (size_t k = 0; k < fUnitButtons.size(); ++k) {
    fUnitButtons[k] = new QRadioButton(fUnitsGroup);
    fUnitButtons[k]->setObjectName(QLatin1String(kUnitNames[k]));
    units->addWidget(fUnitButtons[k]);
  }
  auto* top = new QHBoxLayout;
  top->addWidget(fValuesGroup, 1);
  top->addWidget(fUnitsGroup);
  v->addLayout(top);
  fGraph = std::make_unique<TNeedsGraph>(fPlotTab, "PlotImage");
  // Hours as steps, days and months as bars, on the page and in its preview.
  fGraph->DayAndMonthBars = fPreview->DayAndMonthBars = true;
  fGraph->Pane()->setMinimumHeight(260);
  auto* plotLine = new QHBoxLayout;
  plotLine->addWidget(fGraph->Pane(), 1);
  plotLine->addWidget(fGraph->DayScroll());
  v->addLayout(plotLine, 1);
  // The developer's line: where the day bar stands, in debug mode only.
  fTestLabel = new QLabel(fPlotTab);
  fTestLabel->setObjectName(QStringLiteral("TestLabel"));
  fTestLabel->hide();
  v->addWidget(fTestLabel);
  fGraph->Scrolled = [this](int aDay) {
    TTransferController& c = TransferController();
    if (c.RestoreVariables() != 0) return;
    fFirstDay = std::clamp(aDay, 1, 365);
    RefreshGraph();
  };
}

void THourlyParamsForm::OnChangeNDaysPlot() {
  // Hours and days keep a count of days each: a week of hours, a month of days.
  if (fStep != fStepShown) {
    if (fStepShown == 1) fNDaysHourly = fNDays;
    if (fStepShown == 2) fNDaysDaily = fNDays;
    if (fStep == 1) fNDays = fNDaysHourly;
    if (fStep == 2) fNDays = fNDaysDaily;
    fStepShown = fStep;
  }
  RefreshGraph();
}

void THourlyParamsForm::RefreshGraph() {
  const THourlyParams& p = *fParams;
  const bool values = p.ParSimulH != nullptr && p.DataState > 0;
  SetControlsVisible({fNDaysEdit, fNDaysUp, fNDaysDown, fNDaysLabel}, fStep != 3);
  // The unit chosen is that of the hours; days and months take the energy that reads best.
  fUnitsGroup->setEnabled(fStep == 1);
  // The debug label is there in debug mode whatever was read; it tells the day shown once there are values.
  fTestLabel->setVisible(TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug());
  if (!values) {
    // Nothing read (or a reading that failed): the plots show nothing.
    for (TNeedsGraph* g : {fGraph.get(), fPreview.get()}) g->Clear();
    fGraph->DayScroll()->hide();
    fTestLabel->clear();
    fPreviewImage->clear();
    return;
  }
  fTestLabel->setText(QString::number(fFirstDay));
  const tUnitIdent unit = fStep == 1 ? static_cast<tUnitIdent>(fGraphUnit) : uiNone;
  fGraph->Show(*fNeeds, fStep, fFirstDay, fNDays, true, unit);
  fPreview->Show(*fNeeds, fStep, fFirstDay, fNDays, false, unit);
  fPreview->DayScroll()->hide();
  const QImage full = fPreview->Pane()->View()->Render(kHourlyPreviewSize.width() * 2, kHourlyPreviewSize.height() * 2);
  fPreviewImage->setPixmap(QPixmap::fromImage(full.scaled(kHourlyPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

QAbstractButton* THourlyParamsForm::OkButton() const { return fButtons->OkButton(); }
QAbstractButton* THourlyParamsForm::CancelButton() const { return fButtons->CancelButton(); }

void THourlyParamsForm::SetNeeds(TUserNeeds& bNeeds) {
  fNeeds = &bNeeds;
  if (!bNeeds.HourlyLoad) bNeeds.HourlyLoad = std::make_unique<THourlyParams>(&bNeeds, viELoadIN);
  fParams = bNeeds.HourlyLoad.get();
}

int THourlyParamsForm::Execute(TUserNeeds& bNeeds) {
  SetNeeds(bNeeds);
  return TFormAnc::Execute();
}

void THourlyParamsForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("ReadHourlyParamsCSV", toCapital));
  fChoiceGroup->setTitle(UiText("TarvikStandardFile", toCapital));
  fBrowse->setText(UiText("Browse", toCapital));
  fReloadTemplates->setText(UiText("WksReloadTemplates", toCapital));
  // A list box shows no text of its own: the list's text is its placeholder, read while nothing is chosen.
  fTemplates->setPlaceholderText(UiText("ResultVarLoadTemplate"));
  fLoadGroup->setTitle(UiText("HourlyUsersNeeds", toCapital));
  fRescale->setText(UiText("RescaleTo", toCapital));
  fRescaleMonthLabel->setText(UiText("For2"));
  fTextGroup->setTitle(UiText("CSVSourceFile", toCapital));
  fStorageGroup->setTitle(UiText("StorageForSimul", toCapital));
  fTimeStepGroup->setTitle(UiText("TimeStep", toCapital));
  fHourlyValues->setText(UiText("Hourly values", toCapital));
  fDailyValues->setText(UiText("Daily values", toCapital));
  fReadFile->setText(UiText("ReadTheFile", toCapital));
  fStore->setText(UiText("StoreInternally", toCapital));
  {
    const QSignalBlocker block(fRescaleUnit);
    fRescaleUnit->clear();
    for (size_t u = 1; u < kHourlyRescaleUnits.size(); ++u) fRescaleUnit->addItem(ComponentUnit(kHourlyRescaleUnits[u]));
  }
  {
    const QSignalBlocker block(fRescaleMonth);
    fRescaleMonth->clear();
    for (int m = 1; m <= 12; ++m) fRescaleMonth->addItem(QString::fromStdString(MonthName(m, 0, true)));
  }
  fPages->setTabText(fPages->indexOf(fFileTab), UiText("FileDefinitions", toCapital));
  fPages->setTabText(fPages->indexOf(fPlotTab), UiText("Graph", toCapital));
  fPreviewGroup->setTitle(UiText("GraphPreview", toCapital));
  fValuesGroup->setTitle(UiText("Values", toCapital));
  fSteps[1]->setText(UiText("Hourly", toCapital));
  fSteps[2]->setText(UiText("Daily", toCapital));
  fSteps[3]->setText(UiText("Monthly", toCapital));
  fNDaysLabel->setText(UiText("Days", toCapital));
  fUnitsGroup->setTitle(UiText("Units", toCapital));
  for (size_t k = 0; k < fUnitButtons.size(); ++k) fUnitButtons[k]->setText(ComponentUnit(kHourlyGraphUnits[k]));
}

double THourlyParamsForm::RescaleShown() const { return fNeeds->fYearlySum / HourlyRescaleFactor(fUnitIdx); }

void THourlyParamsForm::SetRescaleShown(double aValue) {
  fGraphUnit = HourlyGraphUnitFor(aValue * HourlyRescaleFactor(fUnitIdx));
  fNeeds->SetYearlySum(aValue * HourlyRescaleFactor(fUnitIdx));
}

void THourlyParamsForm::OnExecute() {
  TTransferController& c = TransferController();
  fUnitIdx = fUnitIdxShown = HourlyRescaleUnitFor(fNeeds->fYearlySum);
  // A stored month's target opens in the monthly unit of its size: in a yearly one its month box would be hidden
  // and the number would read as a year's energy although it is that month's.
  if (fNeeds->fRenormMonth >= moJanuary && fNeeds->fRenormMonth <= moDecember) {
    fUnitIdx = fUnitIdxShown = fUnitIdx + 4;
    fMonthIdx = static_cast<int>(fNeeds->fRenormMonth);
  }
  for (int k = 0; k < 2; ++k) {
    const tVarAcc acc = k == 0 ? vaHour : vaDay;
    c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(
        kHpHourlyValuesId + k, k == 0 ? fHourlyValues : fDailyValues, static_cast<long long>(acc),
        [this] { return static_cast<long long>(fParams->VarAccFile); },
        [this](long long aV) { fParams->VarAccFile = static_cast<tVarAcc>(aV); }));
  }
  fTimeStepGroup->setVisible(fParams->ParIdentH != viELoadIN);
  c.AddRecByte(kHpReadFileId, 1, fParams->StoreMode, fReadFile);
  c.AddRecByte(kHpStoreId, 2, fParams->StoreMode, fStore);
  c.AddRecBoolean(kHpRescaleId, [this] { return fNeeds->GetRenormYear(); },
                  [this](bool aValue) { fNeeds->SetRenormYear(aValue); }, fRescale);
  c.AddRecReal(kHpRescaleValueId, 8, 1, 0, -9999, 1, [this] { return RescaleShown(); },
               [this](double aValue) { SetRescaleShown(aValue); }, fRescaleValue, tcoElimRounded);
  c.AddRecInt(kHpRescaleUnitId, fUnitIdx, fRescaleUnit);
  c.AddRecInt(kHpRescaleMonthId, fMonthIdx, fRescaleMonth);
  fStep = fStepShown = 1;
  fNDaysHourly = 7, fNDaysDaily = 30;
  fNDays = fNDaysHourly;
  fFirstDay = 1;
  for (int k = 1; k <= 3; ++k) c.AddRecInt(kHpStep1Id + k - 1, k, fStep, fSteps[static_cast<size_t>(k)]);
  c.AttachUpDown(c.AddRecInt(kHpNDaysId, 1, 93, fNDays, fNDaysEdit), fNDaysUp, fNDaysDown, 1.0, true);
  fGraphUnit = uiW;
  for (size_t k = 0; k < fUnitButtons.size(); ++k)
    c.AddRecInt(kHpUnit1Id + static_cast<int>(k), static_cast<int>(kHourlyGraphUnits[k]), fGraphUnit, fUnitButtons[k]);
  c.OnVariableChanged = [this] { OnUnitChanged(); };
  fPages->setCurrentWidget(fFileTab);
  fTemplateList.Initialize(TemplatesFolder);
  FillTemplatesList();
  Refresh();
}

void THourlyParamsForm::OnUnitChanged() {
  TUserNeeds& n = *fNeeds;
  // A new unit reads the number shown in it (5 MWh then kWh: 5 kWh); the month follows a monthly unit.
  if (fUnitIdx != fUnitIdxShown) {
    n.SetYearlySum(n.GetYearlySum() / HourlyRescaleFactor(fUnitIdxShown) * HourlyRescaleFactor(fUnitIdx));
    fUnitIdxShown = fUnitIdx;
    fGraphUnit = HourlyGraphUnitFor(n.GetYearlySum());
  }
  // From a yearly unit to a monthly one the month starts at January; between monthly units it stays.
  if (HourlyRescaleMonthly(fUnitIdx) && n.GetRenormMonth() == moYear) fMonthIdx = 1;
  n.SetRenormMonth(HourlyRescaleMonthly(fUnitIdx) ? static_cast<tMonth>(std::clamp(fMonthIdx, 1, 12)) : moYear);
  Refresh();
}

void THourlyParamsForm::FillTemplatesList() {
  const bool none = fTemplateList.NoTemplatesAvailable();
  fTemplates->setVisible(!none);
  fReloadTemplates->setVisible(none);
  if (none) return;
  const QSignalBlocker block(fTemplates);
  fTemplates->clear();
  fTemplates->addItem(QStringLiteral("*") + UiText("UserNeedsNoTemplateLoaded") + QStringLiteral("*"));
  for (const std::string& name : fTemplateList.Names()) fTemplates->addItem(QString::fromStdString(name));
  fTemplates->setCurrentIndex(0);
}

void THourlyParamsForm::TemplatesComboBChange(int aIndex) {
  if (aIndex <= 0) return;  // the starred entry reads nothing
  const std::string file = fTemplateList.GetFullFilename(fTemplates->itemText(aIndex).toStdString());
  if (file.empty()) return;
  if (InitVar) InitVar->HParamsPath = TemplatesFolder;
  LoadSourceFile((std::filesystem::path(TemplatesFolder) / file).string());
}

void THourlyParamsForm::OnClickChooseFile() {
  if (TransferController().RestoreVariables() != 0) return;
  const std::string path = ChooseFile();
  if (path.empty()) return;
  if (InitVar) InitVar->HParamsPath = std::filesystem::path(path).parent_path().string();
  LoadSourceFile(path);
  const QSignalBlocker block(fTemplates);
  fTemplates->setCurrentIndex(0);
}

void THourlyParamsForm::TemplRelBtnClick() {
  // A template of the workspace that the user changed is asked about before the shipped one replaces it, rather
  // than overwritten unasked: the user's own profile would be lost without a word. An unchanged copy is replaced
  // silently.
  std::string error;
  const int copied = fTemplateList.ReloadTemplates(
      ShippedTemplatesFolder, TemplatesFolder,
      [this](const std::string& aName) {
        return Ask(UiText("TheFile") + QStringLiteral(" \"") + QString::fromStdString(aName) + QStringLiteral("\" ") +
                   UiText("AlreadyExists") + QStringLiteral("\n\n") + UiText("DoYouWantOverwrite"));
      },
      &error);
  if (copied < 0) Warn(UiText("Error", toCapital), QString::fromStdString(error));
  FillTemplatesList();
}

void THourlyParamsForm::LoadSourceFile(const std::string& aPath) {
  namespace fs = std::filesystem;
  const TBusyCursor busy;  // a year of values may take a while to read
  // The file chosen is the one read: a trial object reads it where it lies, and only a reading that succeeded
  // replaces the needs' load.
  THourlyParams trial(fNeeds, viELoadIN);
  trial.StoreMode = 2;
  trial.PathName = fs::path(aPath).parent_path().string();
  trial.FileName = fs::path(aPath).filename().string();
  // The file is shown as it was read, also when its values cannot be taken.
  tErrorRec r = ReadFromFile(trial, fFileView, fFileScrollV, fFileScrollH, fShownFile);
  if (r.HasFatalError()) {
    r.EMessage = aPath + ": " + r.EMessage;
    fErrorRec = r;
    Refresh();
    TransferController().StoreVariables();
    return;
  }
  fErrorRec = r;
  const uint8_t mode = fParams->StoreMode;
  fParams->CopyInst(&trial);
  fParams->StoreMode = mode;
  fParams->PathName = trial.PathName;
  fParams->FileName = trial.FileName;
  fParams->FileDate = trial.FileDate;
  fParams->DataState = 1;
  fParams->ShowFile = std::move(trial.ShowFile);
  if (fNeeds->GetRenormYear()) {
    fNeeds->RenormHourlyFile();
  } else {
    fNeeds->fYearlySum = fParams->YearlySum();
    fNeeds->fRenormMonth = moYear;
  }
  fUnitIdx = fUnitIdxShown = HourlyRescaleUnitFor(fNeeds->fYearlySum);
  fGraphUnit = fNeeds->fYearlySum >= 1e4 ? uikW : uiW;
  // A view of an earlier opening is no longer the needs' reading.
  if (!fParams->ShowFile) {
    fFileView->SetPlot(nullptr);
    fShownFile.reset();
  }
  fNeeds->SetSimulParEdited();
  TransferController().ClearActualSender();
  Refresh();
  TransferController().StoreVariables();
}

void THourlyParamsForm::Refresh() {
  const THourlyParams& p = *fParams;
  fPath->setText(p.FileName.empty() ? QString()
                 : QString::fromStdString(p.StoreMode < 2 ? WorkspaceFolder : p.PathName));
  fPath->setToolTip(fPath->text());
  fFile->setText(QString::fromStdString(p.FileName));
  fDate->setText(p.FileName.empty() ? QString() : QString::fromStdString(DateStr(p.FileDate, "dd/mm/yy hh:nn", false, '/', ':')));
  if (!fErrorRec.IsEmpty()) {
    fInfo1->setText(QString::fromStdString(fErrorRec.EMessage));
    // Only the errors that ask for a file (none given, none there) stand out; the reading of an hourly load says
    // them with its own codes too (a file name missing, a file not found), so those are bold as well.
    const TErrorCode e = fErrorRec.ErrCode;
    const bool bold = e == ebIOF_PleaseDefineFile || e == ebIOF_FileNotExists || e == ebIOF_FileNotFound ||
                      e == efHPA_PleaseDefineFile;
    fInfo1->setStyleSheet(QStringLiteral("color: %1;%2").arg(ComponentSeverityColor(fErrorRec).name(),
                                                              bold ? QStringLiteral(" font-weight: bold;") : QString()));
  } else if (p.DataState == 1) {
    fInfo1->setText(UiText("DataReadWithSuccess", toCapital));
    fInfo1->setStyleSheet(QStringLiteral("color: green; font-weight: bold;"));
  } else {
    fInfo1->clear();
  }
  fInfo1->setToolTip(fInfo1->text());
  static constexpr std::array<const char*, 3> kStateKeys{"DataNotYetDefined", "DataLoadedFromFile",
                                                         "DataReadyStoredinMemory"};
  QString state = UiText(kStateKeys[std::min<size_t>(p.DataState, 2)], toCapital);
  state += p.DataState == 0 ? QStringLiteral("\n\n") + UiText("PleaseChoose__SourceFile")
                            : QStringLiteral("\n") + UiText("YouCanSeeOnGraphPage", toCapital);
  fInfo2->setText(state);
  // The year's figures of the load.
  const bool values = p.ParSimulH != nullptr && p.DataState > 0;
  const double sum = values ? p.YearlySum() : 0.0, maxW = values ? p.MaxValue() : 0.0, averW = values ? p.YearlyAver() : 0.0;
  // Each figure's number in its value label and the unit its size chose in the unit label beside it.
  const auto show = [this](QLabel* aValue, QLabel* aUnit, double aNumber, const tUnitsAff& aAff) {
    aValue->setText(QString::fromStdString(UnitsAffFormat(aNumber, aAff, false)));
    aUnit->setText(QString::fromStdString(aAff.UName));
  };
  show(fAnnual, RowUnit(fAnnual), sum, HourlyAff(sum, uikWh, 50));
  // The average reads beside the maximum in its unit and decimals.
  const tUnitsAff loadAff = HourlyAff(maxW, uiW, 50);
  show(fMaxLoad, RowUnit(fMaxLoad), maxW, loadAff);
  show(fAverage, RowUnit(fAverage), averW, loadAff);
  const auto* variant = dynamic_cast<const TVCalcul*>(fNeeds->GetParentObj());
  const TSysteme* sys = variant != nullptr ? variant->Systeme.get() : nullptr;
  const double v = sys != nullptr ? sys->VNomBatt() : 0.0;
  SetControlsVisible({fMaxCurrentTitle, fMaxCurrent, fMaxCurrentUnit}, v > 0.1);
  if (v > 0.1) {
    // Without a battery the voltage is only the default one: no current to tell, and no voltage in the title.
    const bool battery = sys->UsesBattery();
    fMaxCurrentTitle->setText(battery ? UiText("MaxCurrent", toCapital) + QStringLiteral(" (") +
                                            QString::fromStdString(ReStrCompact(v, 1)) + QLatin1Char(' ') +
                                            ComponentUnit(uiV) + QLatin1Char(')')
                                      : UiText("MaximumCurrent", toCapital));
    if (battery) {
      show(fMaxCurrent, fMaxCurrentUnit, maxW / v, HourlyAff(maxW / v, uiA, 20));
    } else {
      fMaxCurrent->setText(UiText("N_A"));
      fMaxCurrentUnit->setText(ComponentUnit(uiA));
    }
  }
  const double pnomWp = variant != nullptr ? variant->PNomPV() * 1000 : 0.0;
  const bool array = sys != nullptr && sys->MainArray() != nullptr;
  SetRowVisible(fPnom, array);
  SetRowVisible(fRatio, array);
  show(fPnom, RowUnit(fPnom), pnomWp, HourlyAff(pnomWp, uiWp, 20));
  fRatio->setText(averW > 0.1 ? ComponentNum(pnomWp / averW, 2) : QString());
  SetControlsEnabled({fRescaleValue, fRescaleUnit}, fNeeds->fRenormalizeYear);
  SetControlsVisible({fRescaleMonth, fRescaleMonthLabel}, HourlyRescaleMonthly(fUnitIdx));
  OnChangeNDaysPlot();
}

int THourlyParamsForm::CanClose() {
  namespace fs = std::filesystem;
  THourlyParams& p = *fParams;
  std::error_code ec;
  const fs::path folder(WorkspaceFolder);
  // The load kept is always one read without a fatal error (a failed reading replaces nothing): it is the one
  // brought into the workspace, whatever the last reading said.
  if (p.DataState > 0 && p.StoreMode == 1 && !p.FileName.empty() && !p.PathName.empty() &&
      fs::weakly_canonical(p.PathName, ec) != fs::weakly_canonical(folder, ec)) {
    const fs::path target = folder / p.FileName;
    if (fs::exists(target, ec)) {
      if (Ask(UiText("TheFile") + QStringLiteral(" \"") + QString::fromStdString(target.string()) +
              QStringLiteral("\" ") + UiText("AlreadyExists") + QStringLiteral("\n\n") + UiText("DoYouWantOverwrite") +
              QStringLiteral("\n\n") + UiText("IfNoSimulWillUseOriginalFile")))
        fs::remove(target, ec);
      else
        p.StoreMode = 2;
    }
    if (p.StoreMode == 1) {
      fs::create_directories(folder, ec);
      const fs::path source = fs::path(p.PathName) / p.FileName;
      const auto when = fs::last_write_time(source, ec);
      if (fs::copy_file(source, target, ec)) {
        fs::last_write_time(target, when, ec);
        Tell(UiText("Information", toCapital),
             QString::fromStdString(T("YourFileXXIsNowCopiedToWorkspaceYY", {p.FileName, "UserHourlyParams"})) +
                 QStringLiteral("\n\n") + UiText("WillBeUsedInSimulation"));
      } else {
        Warn(UiText("Error", toCapital),
             QString::fromStdString(T("CopyingTheFileXXToYourWorkspaceYYFailed", {p.FileName, "UserHourlyParams"})) +
                 QLatin1Char('\n') + QString::fromStdString(ec.message()));
        p.StoreMode = 2;
      }
    }
  }
  if (p.StoreMode == 1) p.PathName.clear();  // the simulation reads the workspace's copy
  p.ShowFile.reset();
  return mrOk;
}

void THourlyParamsForm::RevertModel() {
  TFormAnc::RevertModel();
  // The file shown is the dialog's own reading, not part of the needs.
  if (fParams != nullptr) fParams->ShowFile.reset();
}

void THourlyParamsForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_F1) SetHelpScreen(kHourlyParamsHelpTopic);
  TFormAnc::keyPressEvent(aEvent);
}

}  // namespace tarvik::ui
