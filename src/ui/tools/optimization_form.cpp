/*
 * Runs the optimisation window: one page sets up and runs a scan of up to three parameters of a
 * variant, the other shows the kept scans as 1D or 2D plots. The rows of the first page are stored
 * in fEditSet, which OnRun expands into steps, simulates on several threads and adds to fScans
 * with their results. SetCurrentScan leads to the second page: it loads results when needed,
 * refills the controls and redraws. KeepScans writes the list back into the variant after each
 * change. While code fills controls it sets fFilling, which the change handlers test before
 * acting.
 */
#include "ui/tools/optimization_form.h"

#include "base/environment/analytics.h"
#include "simulation/output/simul_analytics.h"
#include "ui/tools/edit_spin_track.h"
#include "plot/optimizer/parameter_sketch.h"
#include "site/geo_site.h"
#include <QToolButton>
#include <QHBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <thread>

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/environment/workspace.h"
#include "plot/optimizer/opti_viewer_plot.h"
#include "project/variant/vcalcul.h"
#include "simvars/var_ident.h"
#include "tools/scans/scan_list.h"
#include "tools/scans/scan_runs.h"
#include "util/core/system_folders.h"
#include "util/core/ui_bridge.h"
#include "ui/framework/button_row.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/tools/optimization_rename_form.h"
#include "ui/tools/optimization_rules.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

QString OptQ(const std::string& aText) { return QString::fromStdString(aText); }

// The colours of the message line: an error, a warning, an advice.
constexpr const char* kMsgRed = "color: red";
constexpr const char* kMsgOrange = "color: #FF8000";
constexpr const char* kMsgBlue = "color: blue";
// The variant's last simulation time when it was never simulated (ms): no estimate. A fast run, even of a few
// milliseconds, gives one.
constexpr uint32_t kNoEstimateMs = 0;

}  // namespace

// Only builds the controls: the scans are read and the parameter rows filled in OnExecute. The
// variant is held by reference and must outlive the window. An empty folder stands for the user's
// optimisation folder, which is where the result files are then read and written.
TOptimizationToolForm::TOptimizationToolForm(QWidget* aParent, TVCalcul& bVariant, std::string aFolder)
    : TFormAnc(aParent, QStringLiteral("OptimizationToolForm")),
      fVariant(bVariant),
      fFolder(aFolder.empty() ? UserOptimizationDir() : std::move(aFolder)) {
  setObjectName(QStringLiteral("TOptimizationToolForm"));
  SetHelpScreen(kOptimizationHelpTopic);
  SetCaption(this, "Opt_Title");
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl1"));
  fPages->addTab(BuildNewScanPage(), QString());
  fPages->addTab(BuildViewPage(), QString());
  SetTabCaption(fPages, 0, "Opt_NewScan");
  SetTabCaption(fPages, 1, "Opt_ViewResults");
  layout->addWidget(fPages, 1);
  auto* file = new QHBoxLayout;
  fResultFile = new QLabel(this);
  fResultFile->setObjectName(QStringLiteral("ResultFilenameLabel"));
  auto* fileCaption = new QLabel(this);
  fileCaption->setObjectName(QStringLiteral("ResultFileLabel"));
  SetCaption(fileCaption, {"BatchResultsOutFile", toCapital});
  file->addWidget(fileCaption);
  file->addWidget(fResultFile, 1);
  layout->addLayout(file);
  AddButtonRow(layout, brOKCancel | brHelp);
  setMinimumSize(970, 700);
  resize(970, 700);
}

// The members go before the base class deletes the child widgets, so the view would for a while
// point to a plot already destroyed. Taking the plot away from it first prevents that.
TOptimizationToolForm::~TOptimizationToolForm() { ReleasePlot(); }

// The base class goes first, and the axis captions are then written over with their letter, which
// the plain caption key does not carry. The Z caption is looked up by name because no member keeps
// it.
void TOptimizationToolForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  RowCaption(fXAxis)->setText(OptQ(T("XYZAxis", {"X"})));
  RowCaption(fYAxis)->setText(OptQ(T("XYZAxis", {"Y"})));
  if (auto* z = findChild<QLabel*>(QStringLiteral("ZAxisLabel"))) z->setText(OptQ(T("XYZAxis", {"Z"})));
}

// The rows made here are empty: OnExecute fills the combo boxes, and OnChangeParSelection then
// enables the edits of the rows in use. The object names count from 1 while the arrays count from
// 0, so fPar[0] is "Par1ComboB".
QWidget* TOptimizationToolForm::BuildNewScanPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("NewScanTabSheet"));
  auto* v = new QVBoxLayout(page);
  auto* name = new QHBoxLayout;
  fName = new QLineEdit(page);
  fName->setObjectName(QStringLiteral("ScanNameEdit"));
  fName->setText(QStringLiteral("New Scan"));
  auto* nameLabel = new QLabel(page);
  nameLabel->setObjectName(QStringLiteral("ScanNameLabel"));
  SetCaption(nameLabel, "Opt_ScanName");
  nameLabel->setBuddy(fName);
  name->addWidget(nameLabel);
  name->addWidget(fName, 1);
  v->addLayout(name);
  auto* grid = new QGridLayout;
  const std::pair<const char*, TTextKey> heads[4] = {{"ParameterLabel", "Parameter"},
                                                     {"MinLabel", "Minimum_Short"},
                                                     {"MaxLabel", "Maximum_Short"},
                                                     {"StepLabel", "Steps"}};
  for (int c = 0; c < 4; ++c) {
    auto* l = new QLabel(page);
    l->setObjectName(QLatin1String(heads[c].first));
    SetCaption(l, heads[c].second);
    grid->addWidget(l, 0, c);
  }
  for (int r = 0; r < 3; ++r) {
    const QString n = QString::number(r + 1);
    fPar[r] = new QComboBox(page);
    fPar[r]->setObjectName(QStringLiteral("Par%1ComboB").arg(n));
    fPar[r]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    grid->addWidget(fPar[r], r + 1, 0);
    fMin[r] = NewEdit(QStringLiteral("Par%1MinEdit").arg(n), 8, page);
    fMax[r] = NewEdit(QStringLiteral("Par%1MaxEdit").arg(n), 8, page);
    fSteps[r] = NewEdit(QStringLiteral("Par%1StepEdit").arg(n), 5, page);
    fUnit[r] = new QLabel(page);
    fUnit[r]->setObjectName(QStringLiteral("Par%1UnitLabel").arg(n));
    grid->addWidget(fMin[r], r + 1, 1);
    grid->addWidget(fMax[r], r + 1, 2);
    grid->addWidget(fSteps[r], r + 1, 3);
    grid->addWidget(fUnit[r], r + 1, 4);
    // The activated signal comes only from a choice by the user, so refilling the box in code does
    // not come back here.
    connect(fPar[r], &QComboBox::activated, this, [this] { OnChangeParSelection(); });
    // Leaving any edit stores all three rows again. ReadParSpecs has to come first, as the
    // estimate and the sketches are computed from fEditSet and not from the text. The message line
    // is left out because it depends only on which parameters are chosen and on the duration of
    // the last simulation.
    for (QLineEdit* e : {fMin[r], fMax[r], fSteps[r]})
      connect(e, &QLineEdit::editingFinished, this, [this] {
        ReadParSpecs();
        UpdateTimeEstimate();
        UpdateSketches();
      });
  }
  grid->setColumnStretch(5, 1);
  v->addLayout(grid);
  // What each scanned parameter means and the range it covers, one picture a row.
  auto* sketches = new QHBoxLayout;
  for (int r = 0; r < 3; ++r) {
    // The form owns the sketch and the view receives a plain pointer to it, so a sketch must not
    // be replaced while its view is in use. UpdateSketches changes the sketch in place and then
    // repaints the view.
    fSketch[r] = std::make_unique<TParameterSketch>(tPlotMode::pmBitMap, 5, 5, 5, 5);
    fSketchView[r] = new TPlotView(page, fSketch[r].get());
    fSketchView[r]->setObjectName(QStringLiteral("Image%1").arg(r + 1));
    fSketchView[r]->setMinimumSize(200, 150);
    fSketchView[r]->setMaximumSize(300, 200);
    fSketchView[r]->hide();
    sketches->addWidget(fSketchView[r], 1);
  }
  sketches->addStretch(1);
  v->addLayout(sketches);
  auto* run = new QHBoxLayout;
  // Reset to the default ranges: kept, never shown.
  auto* clear = new QPushButton(page);
  clear->setObjectName(QStringLiteral("ClearBitBtn"));
  SetCaption(clear, "Reset");
  clear->hide();
  run->addWidget(clear);
  connect(clear, &QPushButton::clicked, this, [this] { OnClear(); });
  fRun = new QPushButton(page);
  fRun->setObjectName(QStringLiteral("RunBitBtn"));
  SetCaption(fRun, "Run");
  run->addWidget(fRun);
  fEstimate = new QLabel(page);
  fEstimate->setObjectName(QStringLiteral("TimeEstimateLabel"));
  run->addWidget(fEstimate, 1);
  v->addLayout(run);
  // While a scan runs: the parameter values of the step last started, one label a row.
  fCurrentPanel = new QWidget(page);
  fCurrentPanel->setObjectName(QStringLiteral("CurrentPanel"));
  auto* current = new QHBoxLayout(fCurrentPanel);
  current->setContentsMargins(0, 0, 0, 0);
  auto* currentCaption = new QLabel(fCurrentPanel);
  currentCaption->setObjectName(QStringLiteral("CurrentLabel"));
  SetCaption(currentCaption, "Opt_Current");
  current->addWidget(currentCaption);
  for (int r = 0; r < 3; ++r) {
    fCurrentPar[r] = new QLabel(fCurrentPanel);
    fCurrentPar[r]->setObjectName(QStringLiteral("CurrentPar%1Label").arg(r + 1));
    QFont bold = fCurrentPar[r]->font();
    bold.setBold(true);
    fCurrentPar[r]->setFont(bold);
    current->addWidget(fCurrentPar[r]);
  }
  current->addStretch(1);
  fCurrentPanel->hide();
  v->addWidget(fCurrentPanel);
  fMessage = new QLabel(page);
  fMessage->setObjectName(QStringLiteral("MessageLabel"));
  fMessage->setWordWrap(true);
  fMessage->setAlignment(Qt::AlignCenter);
  v->addWidget(fMessage);
  v->addStretch(1);
  connect(fRun, &QPushButton::clicked, this, [this] { OnRun(); });
  return page;
}

// The view and the red message label share the same place: ShowScan shows one and hides the other.
// The controls stay without content until a scan is made current.
QWidget* TOptimizationToolForm::BuildViewPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ViewScanTabSheet"));
  auto* v = new QVBoxLayout(page);
  auto* box = new QGroupBox(page);
  box->setObjectName(QStringLiteral("OptiScanGroupBox"));
  SetCaption(box, "Opt_ScanSelection");
  auto* bv = new QVBoxLayout(box);
  auto* h = new QHBoxLayout;
  fSelectScan = new QComboBox(box);
  fSelectScan->setObjectName(QStringLiteral("SelectScan"));
  h->addWidget(fSelectScan, 1);
  // Creates one button beside the scan box and stores it in the member passed by reference; the
  // click handlers are connected at the end, when all the controls exist.
  const auto button = [&](QPushButton*& bButton, const char* aName, TTextKey aCaption) {
    bButton = new QPushButton(box);
    bButton->setObjectName(QLatin1String(aName));
    SetCaption(bButton, aCaption);
    h->addWidget(bButton);
  };
  button(fDelete, "DeleteScanBitBtn", "Opt_DeleteScan");
  button(fRename, "RenameScanBitBtn", "Opt_RenameScan");
  button(fCopyFrom, "CopyFromScanBitBtn", "Opt_NewScan");
  bv->addLayout(h);
  // The shown scan's parameters: name, range, unit and steps.
  auto* rows = new QGridLayout;
  const std::pair<const char*, TTextKey> heads[5] = {{"ParDisplayLabel", "Parameter"},
                                                     {"MinDisplayLabel", "Minimum_Short"},
                                                     {"MaxDisplayLabel", "Maximum_Short"},
                                                     {"UnitDisplayLabel", "Unit"},
                                                     {"StepsDisplayLabel", "Steps"}};
  for (int c = 0; c < 5; ++c) {
    auto* l = new QLabel(box);
    l->setObjectName(QLatin1String(heads[c].first));
    SetCaption(l, heads[c].second);
    rows->addWidget(l, 0, c);
  }
  const char* cells[5] = {"Par%1DisplayLabel", "Min%1DisplayLabel", "Max%1DisplayLabel", "Unit%1DisplayLabel",
                          "Steps%1DisplayLabel"};
  // All three rows of cells exist from the start. ShowScanParameters fills those the scan needs
  // and hides the rest, so no label is created or deleted when the scan changes.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) {
      fParCell[r][c] = new QLabel(box);
      fParCell[r][c]->setObjectName(QString::fromLatin1(cells[c]).arg(r + 1));
      rows->addWidget(fParCell[r][c], r + 1, c);
    }
  rows->setColumnStretch(5, 1);
  bv->addLayout(rows);
  v->addWidget(box);
  auto* body = new QHBoxLayout;
  body->addWidget(BuildPlotControls(page));
  fView = new TPlotView(page);
  fView->setObjectName(QStringLiteral("PlotImage"));
  fView->setMinimumSize(360, 240);
  fNoPlot = new QLabel(page);
  fNoPlot->setObjectName(QStringLiteral("MessageLabel2"));
  fNoPlot->setStyleSheet(QLatin1String(kMsgRed));
  fNoPlot->setAlignment(Qt::AlignCenter);
  fNoPlot->setWordWrap(true);
  fNoPlot->hide();
  auto* right = new QVBoxLayout;
  fPlotTitle = new QLabel(page);
  fPlotTitle->setObjectName(QStringLiteral("ParameterSetLabel"));
  QFont bold = fPlotTitle->font();
  bold.setBold(true);
  bold.setUnderline(true);
  fPlotTitle->setFont(bold);
  right->addWidget(fPlotTitle);
  right->addWidget(fView, 1);
  right->addWidget(fNoPlot, 1);
  body->addLayout(right, 1);
  v->addLayout(body, 1);
  // The chosen scan goes through the box's binding to SetCurrentScan.
  connect(fSelectScan, &QComboBox::activated, this,
          [this] { (void)TransferController().RestoreVariable(kOptSelectScanId, true); });
  connect(fDelete, &QPushButton::clicked, this, [this] { OnDeleteScan(); });
  connect(fRename, &QPushButton::clicked, this, [this] { OnRenameScan(); });
  connect(fCopyFrom, &QPushButton::clicked, this, [this] { OnCopyFromScan(); });
  return page;
}

// The handlers connected at the end share one pattern: update the controls that depend on the
// change, then call RefreshPlot, which hands the state of the controls to the plot.
QWidget* TOptimizationToolForm::BuildPlotControls(QWidget* aPage) {
  auto* panel = new QWidget(aPage);
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(0, 0, 0, 0);
  auto* type = new QGroupBox(panel);
  type->setObjectName(QStringLiteral("PlotTypeGroupBox"));
  SetCaption(type, "Opt_PlotType");
  auto* th = new QHBoxLayout(type);
  fPlot1D = new QRadioButton(type);
  fPlot1D->setObjectName(QStringLiteral("Plot1DRadioButton"));
  SetCaption(fPlot1D, "Opt_Plot1D");
  fPlot2D = new QRadioButton(type);
  fPlot2D->setObjectName(QStringLiteral("Plot2DRadioButton"));
  SetCaption(fPlot2D, "Opt_Plot2D");
  // A third dimension is not drawn: its button and axis are there, never shown.
  auto* plot3D = new QRadioButton(type);
  plot3D->setObjectName(QStringLiteral("Plot3DRadioButton"));
  SetCaption(plot3D, "Opt_Plot3D");
  plot3D->hide();
  fPlot1D->setChecked(true);
  th->addWidget(fPlot1D);
  th->addWidget(fPlot2D);
  th->addWidget(plot3D);
  v->addWidget(type);
  auto* axes = new QGroupBox(panel);
  axes->setObjectName(QStringLiteral("AxesGroupBox"));
  SetCaption(axes, "Opt_Axes");
  auto* ag = new QGridLayout(axes);
  // The captions keep their names of before the rows.
  // Their captions take the axis' letter (SetTextLanguage).
  fXAxis = AddRow(ag, 0, "XYZAxis", new QComboBox(axes), {}, QStringLiteral("XAxisComboBox"));
  RowCaption(fXAxis)->setObjectName(QStringLiteral("XAxisLabel"));
  fYAxis = AddRow(ag, 1, "XYZAxis", new QComboBox(axes), {}, QStringLiteral("YAxisComboBox"));
  fYAxisLabel = RowCaption(fYAxis);
  fYAxisLabel->setObjectName(QStringLiteral("YAxisLabel"));
  auto* zAxis = AddRow(ag, 2, "XYZAxis", new QComboBox(axes), {}, QStringLiteral("ZAxisComboBox"));
  RowCaption(zAxis)->setObjectName(QStringLiteral("ZAxisLabel"));
  zAxis->hide();
  RowCaption(zAxis)->hide();
  v->addWidget(axes);
  auto* nd = new QGroupBox(panel);
  nd->setObjectName(QStringLiteral("NonDispParGroupBox"));
  SetCaption(nd, "Opt_OtherPar");
  auto* nv = new QVBoxLayout(nd);
  for (int k = 0; k < 2; ++k) {
    fNDPanel[k] = new QWidget(nd);
    fNDPanel[k]->setObjectName(QStringLiteral("NDPar%1Panel").arg(k + 1));
    auto* g = new QGridLayout(fNDPanel[k]);
    g->setContentsMargins(0, 0, 0, 0);
    fNDLabel[k] = new QLabel(fNDPanel[k]);
    fNDLabel[k]->setObjectName(QStringLiteral("NDPar%1Label").arg(k + 1));
    fNDEdit[k] = new QLineEdit(fNDPanel[k]);
    fNDEdit[k]->setObjectName(QStringLiteral("NDPar%1Edit").arg(k + 1));
    fNDEdit[k]->setMaximumWidth(fNDEdit[k]->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    fNDUp[k] = new QToolButton(fNDPanel[k]);
    fNDUp[k]->setObjectName(QStringLiteral("NDPar%1Up").arg(k + 1));
    fNDUp[k]->setArrowType(Qt::UpArrow);
    fNDDown[k] = new QToolButton(fNDPanel[k]);
    fNDDown[k]->setObjectName(QStringLiteral("NDPar%1Down").arg(k + 1));
    fNDDown[k]->setArrowType(Qt::DownArrow);
    fNDValue[k] = new QLabel(fNDPanel[k]);
    fNDValue[k]->setObjectName(QStringLiteral("NDPar%1UnitLabel").arg(k + 1));
    fNDTrack[k] = new QSlider(Qt::Horizontal, fNDPanel[k]);
    fNDTrack[k]->setObjectName(QStringLiteral("NDPar%1TrackBar").arg(k + 1));
    fNDTrack[k]->setPageStep(1);
    fNDLabel[k]->setBuddy(fNDEdit[k]);
    auto* pick = new QHBoxLayout;
    pick->addWidget(fNDEdit[k]);
    pick->addWidget(fNDUp[k]);
    pick->addWidget(fNDDown[k]);
    pick->addWidget(fNDValue[k]);
    // The ends of the parameter's values are reached by the track bar: these buttons are never shown.
    for (const auto& [end, key] : {std::pair{"Min", "Minimum_Short"}, std::pair{"Max", "Maximum_Short"}}) {
      auto* b = new QPushButton(fNDPanel[k]);
      b->setObjectName(QStringLiteral("NDPar%1%2Button").arg(k + 1).arg(QLatin1String(end)));
      SetCaption(b, {key, toCapital});
      b->hide();
      pick->addWidget(b);
    }
    pick->addStretch(1);
    g->addWidget(fNDLabel[k], 0, 0);
    g->addLayout(pick, 0, 1);
    g->addWidget(fNDTrack[k], 1, 0, 1, 2);
    nv->addWidget(fNDPanel[k]);
    fNDPanel[k]->hide();
    // The picker refers to these four controls without owning them. A move of its slider ends in
    // RefreshPlot, which reads the slider's position and not the text of the edit.
    fNDPicker[k] = std::make_unique<TEditSpinTrack>(*fNDEdit[k], *fNDUp[k], *fNDDown[k], *fNDTrack[k]);
    fNDPicker[k]->OnSpinTrack = [this] { RefreshPlot(); };
  }
  nd->hide();  // until a scan leaves a parameter off the axes
  v->addWidget(nd);
  auto* varLabel = new QLabel(panel);
  varLabel->setObjectName(QStringLiteral("VariableLabel"));
  SetCaption(varLabel, "Variable");
  fVariable = new QComboBox(panel);
  fVariable->setObjectName(QStringLiteral("VariableComboBox"));
  varLabel->setBuddy(fVariable);
  v->addWidget(varLabel);
  v->addWidget(fVariable);
  auto* options = new QGroupBox(panel);
  options->setObjectName(QStringLiteral("AdditionalSetGroupBox"));
  SetCaption(options, "Options");
  auto* ov = new QVBoxLayout(options);
  fMarkMax = new QCheckBox(options);
  fMarkMax->setObjectName(QStringLiteral("MarkMaxCheckBox"));
  SetCaption(fMarkMax, "Maximum");
  fFullRange = new QCheckBox(options);
  fFullRange->setObjectName(QStringLiteral("FullRangeCheckBox"));
  SetCaption(fFullRange, {"Opt_FullRangeScale", toCapital});
  fMarkMax->setChecked(true);
  fFullRange->setChecked(true);
  ov->addWidget(fMarkMax);
  ov->addWidget(fFullRange);
  v->addWidget(options);
  v->addStretch(1);
  // The order matters: the plot type decides whether there is a Y axis, the axes decide which
  // parameters are left over, and the plot needs the pinned values of those.
  const auto typeChanged = [this] {
    if (fFilling) return;
    UpdateAxisControls();
    UpdateNonDisplayedParameters();
    RefreshPlot();
  };
  // The radio buttons have the same parent and so exclude each other: the 1D button toggles at
  // each switch between 1D and 2D, and this one connection is enough.
  connect(fPlot1D, &QRadioButton::toggled, this, typeChanged);
  // A change of axis can move a parameter between the axes and the pinned ones, so the pickers are
  // set up again before the redraw. This puts their values back to the middle.
  const auto axisChanged = [this] {
    if (fFilling) return;
    UpdateNonDisplayedParameters();
    RefreshPlot();
  };
  connect(fXAxis, &QComboBox::activated, this, axisChanged);
  connect(fYAxis, &QComboBox::activated, this, axisChanged);
  connect(fVariable, &QComboBox::activated, this, [this] {
    if (fFilling || fCurrent < 0) return;
    const auto id = static_cast<TVarIdent>(fVariable->currentData().toInt());
    // The box carries only the identifier, so the full TVarSpec is looked up in the scan:
    // RefreshPlot passes the whole of it to the plot.
    for (const TVarSpec& s : fScans[static_cast<size_t>(fCurrent)].ResultVarIDs)
      if (s.VarID == id) fSelectedVar = s;
    RefreshPlot();
    UpdatePlotTitle();
  });
  // Without a plot the click changes nothing yet, and ShowScan reads the box when it makes the
  // next plot.
  connect(fMarkMax, &QCheckBox::toggled, this, [this](bool aOn) {
    if (fPlot) fPlot->MarkMaximum = aOn;
    RefreshPlot();
  });
  connect(fFullRange, &QCheckBox::toggled, this, [this](bool aOn) {
    if (fPlot) fPlot->FullRangeScale = aOn;
    RefreshPlot();
  });
  return panel;
}

// The view must let go of the plot before the plot is destroyed. Call this before anything that
// moves or replaces the results being drawn, as OnRun and OnDeleteScan do; calling it with no plot
// does nothing.
void TOptimizationToolForm::ReleasePlot() {
  if (fView != nullptr) fView->SetPlot(nullptr);
  fPlot.reset();
}

// The pointer leads into fRanges and holds only until ShowScan fills that list again. A parameter
// the scan does not vary gives null, and so does piNone for an unused slot, which callers take as
// "nothing to show".
const std::vector<double>* TOptimizationToolForm::RangeOf(tParIdent aPar) const {
  for (const auto& [p, values] : fRanges)
    if (p == aPar) return &values;
  return nullptr;
}

// An empty box has no current index and gives piNone, which lets the callers run before a scan has
// filled the axes.
tParIdent TOptimizationToolForm::AxisParameter(const QComboBox* aAxis) const {
  return aAxis->currentIndex() >= 0 ? static_cast<tParIdent>(aAxis->currentData().toInt()) : piNone;
}

// Makes one scan current and brings the whole second page in line with it. An index outside the
// list becomes -1, meaning no scan, and the page then shows its message instead of a plot.
void TOptimizationToolForm::SetCurrentScan(int aIndex) {
  fCurrent = aIndex >= 0 && aIndex < static_cast<int>(fScans.size()) ? aIndex : -1;
  // The default message is set in advance; a failed load below replaces it with the name of the
  // file. ShowScan only decides whether the label is visible.
  fNoPlot->setText(UiText("Opt_NoScanToShow"));
  if (fCurrent >= 0) {
    TOptimizationScan& scan = fScans[static_cast<size_t>(fCurrent)];
    // Results are read the first time a scan is shown and then stay in memory. A scan just run
    // already has them and does not go through its file.
    if (!scan.HasResults) {
      ReleasePlot();
      if (scan.LoadResults(fFolder).HasFatalError())
        fNoPlot->setText(UiText("CantOpenFile") + QLatin1Char(' ') + OptQ(scan.ResultFilename));
    }
  }
  ShowScans();
  ShowScan();
  ShowScanParameters();
}

// Rebuilds the plot and its controls from the current scan. What belonged to the former scan is
// dropped first, so the early return leaves no plot, range or variable of it behind.
void TOptimizationToolForm::ShowScan() {
  ReleasePlot();
  fRanges.clear();
  fSelectedVar = {};
  const TOptimizationScan* scan = fCurrent >= 0 ? &fScans[static_cast<size_t>(fCurrent)] : nullptr;
  if (scan != nullptr)
    for (const auto& [p, range] : scan->ParameterSet.Definitions())
      if (range.Active) fRanges.emplace_back(p, TParameterSet::GetSequence(range));
  // Any one of these leaves nothing to draw: no scan, no active parameter, results not loaded, or
  // results without a step.
  if (scan == nullptr || fRanges.empty() || !scan->HasResults || scan->Results.empty()) {
    fView->hide();
    fNoPlot->show();
    fPlotTitle->clear();
    return;
  }
  // The plot is given the results held in fScans, so it has to be released before that list
  // changes.
  fPlot = std::make_unique<TOptiViewerPlot>(scan->Results, tPlotMode::pmImage);
  // The option boxes are the user's: each scan drawn takes them as they stand rather than setting them from a
  // new plot's defaults.
  fPlot->MarkMaximum = fMarkMax->isChecked();
  fPlot->FullRangeScale = fFullRange->isChecked();
  // Filling the boxes and checking a plot type would otherwise start redraws with half of the
  // controls set. The updates skipped this way are made by hand once the flag is cleared.
  fFilling = true;
  // The variables the steps hold, the grid's injection first when there.
  fVariable->clear();
  for (const TVarSpec& s : scan->ResultVarIDs) {
    // A variable the scan lists but its steps do not hold is left out, so it cannot be chosen for
    // a plot.
    if (!scan->ResultsContain(s.VarID)) continue;
    fVariable->addItem(OptQ(VarIdentToStr(s.VarID)), static_cast<int>(s.VarID));
    if (s.VarID == viE_Grid) fSelectedVar = s;
  }
  // fSelectedVar has been set at this point only if the loop met viE_Grid. Otherwise the first
  // item of the box is taken and its TVarSpec is searched by identifier.
  if (fSelectedVar.VarID != viNone) {
    fVariable->setCurrentIndex(fVariable->findData(static_cast<int>(viE_Grid)));
  } else if (fVariable->count() > 0) {
    for (const TVarSpec& s : scan->ResultVarIDs)
      if (static_cast<int>(s.VarID) == fVariable->itemData(0).toInt()) fSelectedVar = s;
  }
  // Both axes offer the same parameters in the order of fRanges, so an index in a box is also an
  // index in that list.
  for (QComboBox* axis : {fXAxis, fYAxis}) {
    axis->clear();
    for (const auto& [p, values] : fRanges) axis->addItem(OptQ(ParIdentToStr(p)), static_cast<int>(p));
  }
  fXAxis->setCurrentIndex(0);
  // With two or more parameters X starts on the first and Y on the second, and the 2D plot is
  // chosen. With a single one both boxes stand on it, but Y is hidden and the plot is 1D.
  fYAxis->setCurrentIndex(fRanges.size() >= 2 ? 1 : 0);
  fPlot2D->setVisible(fRanges.size() >= 2);
  (fRanges.size() >= 2 ? fPlot2D : fPlot1D)->setChecked(true);
  // The flag must be cleared before the calls below, because RefreshPlot returns at once while it
  // is set.
  fFilling = false;
  fView->SetPlot(fPlot.get());
  UpdatePlotTitle();
  UpdateAxisControls();
  UpdateNonDisplayedParameters();
  fView->show();
  fNoPlot->hide();
  RefreshPlot();
}

// Fills the table from the parameter set alone, so a scan whose results could not be read still
// shows what it varied. With two active parameters the third row is hidden.
void TOptimizationToolForm::ShowScanParameters() {
  const TOptimizationScan* scan = fCurrent >= 0 ? &fScans[static_cast<size_t>(fCurrent)] : nullptr;
  std::vector<std::pair<tParIdent, TParSpec>> active;
  if (scan != nullptr)
    for (const auto& [p, range] : scan->ParameterSet.Definitions())
      if (range.Active) active.emplace_back(p, range);
  for (int r = 0; r < 3; ++r) {
    const bool on = r < static_cast<int>(active.size());
    for (QLabel* l : fParCell[r]) l->setVisible(on);
    if (!on) continue;
    const auto& [p, range] = active[static_cast<size_t>(r)];
    fParCell[r][0]->setText(OptQ(ParIdentToStr(p)));
    fParCell[r][1]->setText(OptQ(ScanFigure(range.Min)));
    fParCell[r][2]->setText(OptQ(ScanFigure(range.Max)));
    fParCell[r][3]->setText(OptQ(ScanParameterUnitText(p)));
    fParCell[r][4]->setText(QString::number(range.NSteps));
  }
  const bool withSet = !active.empty();
  // Copying needs only the parameter set, not the results, so a scan without its results can still
  // serve as the model for a new one.
  fCopyFrom->setEnabled(withSet);
  fVariable->setEnabled(withSet);
}

// Gives the scan's title followed by the variable and its unit, as "Title (variable [unit])".
// Without a scan, a variable or a plot the label is emptied.
void TOptimizationToolForm::UpdatePlotTitle() {
  if (fCurrent < 0 || fSelectedVar.VarID == viNone || !fPlot) {
    fPlotTitle->clear();
    return;
  }
  // The unit is the one the plot chose at its last paint; a first paint comes before the title is read.
  fPlotTitle->setText(OptQ(fScans[static_cast<size_t>(fCurrent)].Title + " (" + VarIdentToStr(fSelectedVar.VarID) +
                           " [" + UnitIdentStr(fPlot->PlotUnits) + "])"));
}

bool TOptimizationToolForm::ShowsGrid() const {
  // From the scan, not from what is on screen: a scan made current while another page shows is drawn all the same.
  return fRanges.size() >= 2 && fPlot2D->isChecked();
}

void TOptimizationToolForm::UpdateAxisControls() {
  const bool twoD = ShowsGrid();
  fYAxis->setVisible(twoD);
  fYAxisLabel->setVisible(twoD);
}

// Finds the parameters that are not on an axis and sets up a picker for each. A scan of three
// parameters leaves two for a 1D plot and one for a 2D plot, which is why two slots are enough.
void TOptimizationToolForm::UpdateNonDisplayedParameters() {
  std::vector<tParIdent> keys;
  for (const auto& [p, values] : fRanges) keys.push_back(p);
  const tParIdent y = ShowsGrid() ? AxisParameter(fYAxis) : piNone;
  const std::vector<tParIdent> rest = NonDisplayedParameters(keys, AxisParameter(fXAxis), y, piNone);
  // SetValues moves the slider and so calls RefreshPlot, possibly with only one of the two pickers
  // ready. The flag stops that, and the callers redraw afterwards.
  fFilling = true;
  for (int k = 0; k < 2; ++k) {
    // Slots beyond the leftover parameters get piNone, for which RangeOf gives null: the panel is
    // hidden here and RefreshPlot adds no constraint for it.
    fNDPar[k] = k < static_cast<int>(rest.size()) ? rest[static_cast<size_t>(k)] : piNone;
    const std::vector<double>* r = RangeOf(fNDPar[k]);
    fNDPanel[k]->setVisible(r != nullptr);
    if (r == nullptr) continue;
    fNDLabel[k]->setText(OptQ(ParIdentToStr(fNDPar[k])));
    fNDValue[k]->setText(OptQ(TUnits::UName(ParIdentUnit(fNDPar[k]))));
    // The pinned value starts in the middle of the scan's values.
    fNDPicker[k]->SetValues(r);
  }
  fFilling = false;
  // A full-range scale means something only when a slice of the scan is shown.
  fNDPanel[0]->parentWidget()->setVisible(fNDPar[0] != piNone);
  // The first slot is always filled before the second, so testing it alone tells whether any
  // parameter is pinned.
  fFullRange->setVisible(fNDPar[0] != piNone);
}

// The one place where the controls are carried over to the plot: its type, axes, variable, pinned
// values and unit. It reads the controls afresh each time, so a handler only has to change its
// control and call this.
void TOptimizationToolForm::RefreshPlot() {
  if (!fPlot || fFilling) return;
  const bool twoD = ShowsGrid();
  fPlot->PlotType = twoD ? TOptiPlotType::pt2D : TOptiPlotType::pt1D;
  // The 2D indexer is also a TIndexer1D, so the X range, the constraints and the unit are set
  // through one reference for both types. Only the Y range needs the 2D type itself.
  TIndexer1D& ix = twoD ? static_cast<TIndexer1D&>(fPlot->Indexer2D) : fPlot->Indexer1D;
  const tParIdent x = AxisParameter(fXAxis);
  ix.SetXRange(x, RangeOf(x));
  if (twoD) {
    const tParIdent y = AxisParameter(fYAxis);
    fPlot->Indexer2D.SetYRange(y, RangeOf(y));
  }
  fPlot->SetVariable(fSelectedVar);
  // The indexer lives as long as the plot and keeps its constraints from one refresh to the next.
  // Without clearing them, the value pinned before would stay beside the new one.
  ix.ClearConstraints();
  for (int k = 0; k < 2; ++k) {
    const std::vector<double>* r = RangeOf(fNDPar[k]);
    if (r == nullptr) continue;
    // The slider's position is the index of the pinned value in the range. The indexer receives a
    // window around that value and not the bare number.
    const auto [lo, hi] = PinnedWindow(*r, fNDTrack[k]->value());
    ix.AddConstraint(fNDPar[k], lo, hi);
  }
  // The display unit comes from all steps: known before the paint, for the title.
  fPlot->PlotUnits = ix.GetBestUnit();
  UpdatePlotTitle();
  fView->Invalidate();
}

// Works on the entry in fScans itself, and the dialog also gets the whole list. Nothing is written
// when the user cancels or when RestoreVariables reports a problem.
void TOptimizationToolForm::OnRenameScan() {
  if (fCurrent < 0 || TransferController().RestoreVariables() != 0) return;
  TOptimizationToolRenameForm dlg(this, fScans[static_cast<size_t>(fCurrent)], fScans);
  if (dlg.Execute() == mrCancel) return;
  // The title lives in the variant's list of scans: without writing it back the new title would be lost.
  KeepScans();
  ShowScans();
  UpdatePlotTitle();
}

// Puts the active parameters of fEditSet into the rows in two passes. The first gives each box
// only "no parameter" and its own one, so that RowParameter can read the choice back; the second
// builds the full lists from these choices.
void TOptimizationToolForm::SelectParameters() {
  // The rows take the set's active parameters, in its order (a fourth is left out).
  std::vector<tParIdent> active;
  for (const auto& [p, range] : fEditSet.Definitions())
    if (range.Active) active.push_back(p);
  fFilling = true;
  for (int r = 0; r < 3; ++r) {
    fPar[r]->clear();
    fPar[r]->addItem(UiText("NoParameter", toCapital), static_cast<int>(piNone));
    if (r < static_cast<int>(active.size())) {
      fPar[r]->addItem(OptQ(ParIdentToStr(active[static_cast<size_t>(r)])),
                       static_cast<int>(active[static_cast<size_t>(r)]));
      fPar[r]->setCurrentIndex(1);
    }
  }
  // Cleared here because FillParameterCombos sets and clears the flag itself.
  fFilling = false;
  // Refilled again, so that each row offers what the others leave it.
  FillParameterCombos();
  ShowParSpecs();
}

void TOptimizationToolForm::OnClear() {
  ReadParSpecs();
  fEditSet.InitDefaults();
  SelectParameters();
  UpdateTimeEstimate();
}

// Starts a new scan from the shown one: its parameter set is copied, a free name is proposed and
// the first page comes up. The kept scan is not changed, as fEditSet holds a copy.
void TOptimizationToolForm::OnCopyFromScan() {
  if (fCurrent >= 0) {
    const TOptimizationScan& scan = fScans[static_cast<size_t>(fCurrent)];
    fEditSet = scan.ParameterSet;
    // The search ignores case, as the comparison in OnRun does, so the name proposed is not
    // refused there as already taken. NextScanName is applied again until no item of the box
    // matches.
    std::string name = scan.Title;
    while (fSelectScan->findText(OptQ(name), Qt::MatchFixedString) >= 0) name = NextScanName(name);
    SelectParameters();
    fName->setText(OptQ(name));
    fPages->setCurrentIndex(0);
  }
  // SelectParameters fills the rows but does not enable their edits or the Run button; this call
  // does, and also renews the estimate, the sketches and the message.
  OnChangeParSelection();
}

// Order counts here: the scans are read before the adaptor that points into them, and the rows are
// filled before a scan is shown. A variant without readable results stays on the first page with
// fCurrent at -1.
void TOptimizationToolForm::OnExecute() {
  fScans = ReadScanList(fVariant.OptimizationScans);
  fScanAdaptor = TransferController().AddRecAdaptor<const TOptimizationScan*>(
      kOptSelectScanId,
      [this]() -> const TOptimizationScan* { return fCurrent >= 0 ? &fScans[static_cast<size_t>(fCurrent)] : nullptr; },
      [this](const TOptimizationScan* aScan) {
        // The adaptor deals in pointers to entries of fScans, turned back into indexes here. An
        // unchanged index is skipped, which spares a reload and a new plot for the same scan.
        const int k = ScanIndex(aScan);
        if (k != fCurrent) SetCurrentScan(k);
      },
      fSelectScan);
  // The parameters this variant can scan, with their default ranges.
  for (tParIdent p : ScannableParIdents())
    if (fVariant.IsPertinent(p)) fEditSet.Definition(p);
  fEditSet.InitDefaults();
  fFilling = true;
  for (QComboBox* c : fPar) c->addItem(UiText("NoParameter", toCapital), static_cast<int>(piNone));
  // Has to be cleared before the next call, which does nothing while the flag is set.
  fFilling = false;
  OnChangeParSelection();
  // The first scan whose results can be read is shown.
  for (size_t k = 0; k < fScans.size() && fCurrent < 0; ++k)
    if (fScans[k].HasResults || fScans[k].LoadResults(fFolder).HasNoFatalError()) {
      // Set directly because the boxes are not filled yet; SetCurrentScan below does the display.
      // The loop condition ends the search here, so later scans are read only when chosen.
      fCurrent = static_cast<int>(k);
      fPages->setCurrentIndex(1);
    }
  ShowScans();
  SetCurrentScan(fCurrent);
}

// Item 0 of each row is "no parameter", so index 0 and the -1 of an empty box both give piNone.
tParIdent TOptimizationToolForm::RowParameter(int aRow) const {
  return fPar[aRow]->currentIndex() > 0 ? static_cast<tParIdent>(fPar[aRow]->currentData().toInt()) : piNone;
}

// Builds the lists of the three rows together, since a choice in one row changes what the others
// offer. The edits are not touched: ShowParSpecs fills them afterwards.
void TOptimizationToolForm::FillParameterCombos() {
  std::vector<tParIdent> candidates;
  for (const auto& [p, range] : fEditSet.Definitions()) candidates.push_back(p);
  // Read before the boxes are cleared, as clearing loses their current item.
  const std::array<tParIdent, 3> selected = {RowParameter(0), RowParameter(1), RowParameter(2)};
  const auto rows = ScanRowChoices(candidates, selected);
  fFilling = true;
  for (int r = 0; r < 3; ++r) {
    fPar[r]->clear();
    fPar[r]->addItem(UiText("NoParameter", toCapital), static_cast<int>(piNone));
    for (tParIdent p : rows[static_cast<size_t>(r)]) fPar[r]->addItem(OptQ(ParIdentToStr(p)), static_cast<int>(p));
    // The position of a parameter can differ in the new list, so it is found again by its value.
    // If it is no longer offered, findData gives -1 and the row falls back to item 0, "no
    // parameter".
    const int at = fPar[r]->findData(static_cast<int>(selected[static_cast<size_t>(r)]));
    fPar[r]->setCurrentIndex(std::max(at, 0));
  }
  fFilling = false;
}

// Writes the stored range of each chosen parameter into its row and empties the rows without one.
// This also brings back the range a parameter had when it was last chosen, since ReadParSpecs does
// not erase it.
void TOptimizationToolForm::ShowParSpecs() {
  for (int r = 0; r < 3; ++r) {
    const TParSpec* s = RowParameter(r) != piNone ? fEditSet.FindDefinition(RowParameter(r)) : nullptr;
    fMin[r]->setText(s != nullptr ? OptQ(ReStrCompact(s->Min, 6)) : QString());
    fMax[r]->setText(s != nullptr ? OptQ(ReStrCompact(s->Max, 6)) : QString());
    fSteps[r]->setText(s != nullptr ? QString::number(s->NSteps) : QString());
    fUnit[r]->setText(s != nullptr ? OptQ(TUnits::UName(ParIdentUnit(RowParameter(r)))) : QString());
  }
}

// The counterpart of ShowParSpecs: stores the text of the rows in fEditSet. It must run only when
// the edits belong to the chosen parameters.
void TOptimizationToolForm::ReadParSpecs() {
  // All parameters are switched off first and the chosen ones on again, so one removed from its
  // row leaves the scan. Only Active changes here; its range stays in the set.
  for (const auto& [p, range] : fEditSet.Definitions()) fEditSet.Definition(p).Active = false;
  for (int r = 0; r < 3; ++r) {
    const tParIdent p = RowParameter(r);
    if (p == piNone) continue;
    TParSpec& s = fEditSet.Definition(p);
    s.Min = ValR(fMin[r]->text().toStdString());
    s.Max = ValR(fMax[r]->text().toStdString());
    s.NSteps = ValInt(fSteps[r]->text().toStdString());
    s.Active = true;
  }
}

// Brings the page in line after a new choice in a row. Showing comes before reading: just after
// the choice the edits still hold the former parameter's range, and reading first would store it
// under the new one.
void TOptimizationToolForm::OnChangeParSelection() {
  if (fFilling) return;
  FillParameterCombos();
  ShowParSpecs();
  bool any = false;
  for (int r = 0; r < 3; ++r) {
    const bool on = fPar[r]->currentIndex() > 0;
    for (QWidget* w : {static_cast<QWidget*>(fMin[r]), static_cast<QWidget*>(fMax[r]),
                       static_cast<QWidget*>(fSteps[r]), static_cast<QWidget*>(fUnit[r])})
      w->setEnabled(on);
    any = any || on;
  }
  // A scan needs at least one parameter; with all rows at "no parameter" the Run button is
  // disabled and UpdateMessages says why.
  fRun->setEnabled(any);
  ReadParSpecs();
  UpdateTimeEstimate();
  UpdateSketches();
  UpdateMessages();
}

// Draws the range of each row against the variant as it stands. The variant is only read here, so
// the pictures follow the edits without any simulation.
void TOptimizationToolForm::UpdateSketches() {
  const bool tracking = fVariant.HasTracking();
  const TGeoSite* site = fVariant.GetSiteEff();
  const double tilt = fVariant.GetTilt(), pitch = fVariant.GetPitch(0, 0).R;
  // A variant without rows has no collector width: the pictures draw tables of 1 m, their shape being all they show.
  const double width = fVariant.GetWidth(false).R > 0 ? fVariant.GetWidth(false).R : 1.0;
  for (int r = 0; r < 3; ++r) {
    const tParIdent p = RowParameter(r);
    TParameterSketch& s = *fSketch[r];
    s.SketchType = tracking ? TSketchType::sktTracker : TSketchType::sktFixedTilt;
    // The sign of the latitude comes from the variant's site; without a site 1 is used.
    s.SgnLat = site != nullptr ? site->SgnLat() : 1;
    const TParSpec* def = p != piNone ? fEditSet.FindDefinition(p) : nullptr;
    // The view appears as soon as a parameter is chosen, even one that has no picture. Such a
    // parameter gets skNone through the default case and an empty view.
    fSketchView[r]->setVisible(fPar[r]->currentIndex() > 0);
    if (def == nullptr) {
      s.Show(TSketchKind::skNone, {}, 0);
    } else {
      switch (p) {
        case piTilt: s.Show(TSketchKind::skTilt, *def, tilt); break;
        case piAzimuth: s.Show(TSketchKind::skAzimuth, *def, fVariant.GetAzimuth() / 0.01745329); break;
        case piPitch: s.Show(TSketchKind::skPitch, *def, pitch, pitch, tilt, width); break;
        case piGCR: s.Show(TSketchKind::skGCR, *def, pitch, pitch, tilt, width); break;
        case piHeight: s.Show(TSketchKind::skHeight, *def, fVariant.GetHeightBiFi(), pitch, tilt, width); break;
        default: s.Show(TSketchKind::skNone, {}, 0); break;
      }
    }
    fSketchView[r]->Invalidate();
  }
}

// Multiplies the number of steps by the duration of the variant's last simulation: 27 steps at
// 2000 ms give 54000 ms. It reads fEditSet, so ReadParSpecs must have run before.
void TOptimizationToolForm::UpdateTimeEstimate() {
  const bool any = RowParameter(0) != piNone || RowParameter(1) != piNone || RowParameter(2) != piNone;
  fEstimate->setVisible(any);
  if (!any) return;
  if (fVariant.SimDuration <= kNoEstimateMs) {
    fEstimate->setText(UiText("Opt_TimeEstNotAvail"));
    return;
  }
  const uint64_t n = fEditSet.GetTotNSteps();
  // The product is tested by division before it is made, so a huge number of steps gives the
  // largest value instead of wrapping round to a small one. The divisor is not zero, as that case
  // has returned above.
  const uint64_t ms = n > UINT64_MAX / fVariant.SimDuration ? UINT64_MAX : n * fVariant.SimDuration;
  fEstimate->setText(UiText("Opt_EstimatedTime") + QStringLiteral(": ") + OptQ(ScanDurationText(ms)));
}

void TOptimizationToolForm::UpdateMessages() {
  const bool any = RowParameter(0) != piNone || RowParameter(1) != piNone || RowParameter(2) != piNone;
  // The most severe advice shows: no parameter, then a long simulation, then how to go on.
  if (!any) {
    fMessage->setText(UiText("BatchDefAtLeastOneParam"));
    fMessage->setStyleSheet(QLatin1String(kMsgRed));
  } else if (fVariant.SimDuration / 1000 > 3600) {
    // The limit concerns one simulation, not the whole scan. The division drops the milliseconds,
    // so the advice starts at 3601 s and a run of exactly one hour does not show it.
    fMessage->setText(UiText("BatchDurationGTOneHour"));
    fMessage->setStyleSheet(QLatin1String(kMsgOrange));
  } else if (fVariant.SimDuration <= kNoEstimateMs) {
    fMessage->setText(UiText("BatchDurationEvaluation"));
    fMessage->setStyleSheet(QLatin1String(kMsgBlue));
  } else {
    fMessage->setText(UiText("BatchPressRunForStarting"));
    fMessage->setStyleSheet(QLatin1String(kMsgBlue));
  }
}

// Compares addresses, not contents, so it finds only pointers into the present fScans. Null or a
// pointer from elsewhere gives -1, which stands for no scan.
int TOptimizationToolForm::ScanIndex(const TOptimizationScan* aScan) const {
  for (size_t k = 0; k < fScans.size(); ++k)
    if (&fScans[k] == aScan) return static_cast<int>(k);
  return -1;
}

// Refills the box from fScans. It must run after each change of the list, because the entries are
// pointers to its elements and these can move when it grows or shrinks.
void TOptimizationToolForm::ShowScans() {
  // An index beyond the end moves to the last scan, and an empty list gives -1.
  if (fCurrent >= static_cast<int>(fScans.size())) fCurrent = static_cast<int>(fScans.size()) - 1;
  {
    // Emptying and refilling the box changes its current item; blocked signals keep these steps
    // from being taken for a choice of scan.
    const QSignalBlocker block(fSelectScan);
    if (fScanAdaptor != nullptr) {
      fScanAdaptor->Clear();
      for (const TOptimizationScan& s : fScans) fScanAdaptor->AddEntry(OptQ(s.Title), &s);
      fScanAdaptor->SetControlValue(fCurrent >= 0 ? &fScans[static_cast<size_t>(fCurrent)] : nullptr);
    }
  }
  fDelete->setEnabled(fCurrent >= 0);
  fRename->setEnabled(fCurrent >= 0);
  fResultFile->setText(fCurrent >= 0 ? OptQ(fScans[static_cast<size_t>(fCurrent)].ResultFilename) : QString());
}

// Stores the whole list in the variant and marks it as edited. fModified remembers the change for
// CanClose, which then asks whether to save.
void TOptimizationToolForm::KeepScans() {
  fVariant.OptimizationScans = WriteScanList(fScans, 2);
  fVariant.SetObjectEdited();
  fModified = true;
}

// Checks the name and the parameters, runs the steps under a progress window, reports the outcome
// and keeps the scan with whatever results it has. Each check returns before anything is changed
// in the variant or its list. Later code relies on the steps staying in place until the run is
// over, since the callbacks refer to them.
void TOptimizationToolForm::OnRun() {
  const QString title = fName->text().trimmed();
  if (title.isEmpty()) {
    Tell(UiText("Opt_MsgChooseScanName"));
    return;
  }
  // Titles must differ by more than case: "Scan A" is refused when "scan a" exists. The title also
  // goes into the name of the results file.
  for (const TOptimizationScan& s : fScans)
    if (OptQ(s.Title).compare(title, Qt::CaseInsensitive) == 0) {
      Tell(UiText("Opt_MsgNameAlreadyExists"));
      return;
    }
  // The rows are read once more, so the scan is made from the text as it stands at the click.
  ReadParSpecs();
  std::vector<TOptiScanStep> steps;
  if (const tErrorRec r = fEditSet.GetParameterList(steps); r.HasFatalError()) {
    Tell(OptQ(r.EMessage), mtWarning);
    return;
  }
  // The first check covers the set by itself, this one covers it together with the variant.
  if (const tErrorRec r = CheckScanParameters(fVariant, fEditSet); r.HasFatalError()) {
    Tell(OptQ(r.EMessage), mtWarning);
    return;
  }
  const std::vector<TVarSpec> vars = ScanResultVars();
  RecordRunStart(GlobalAnalytics(), fVariant, "StartOptimization");
  TScanRunResult outcome;
  fMessage->clear();
  const uint64_t startTick = TickCount64();
  TThreadProgressForm progress(this, UiText("Opt_Title"));
  progress.AbortCaption = UiText("Simulation");
  const size_t count = steps.size();
  // hardware_concurrency may return 0 when the number of cores is not known, so at least one
  // worker is used. A positive Threads takes precedence.
  const int threads = Threads > 0 ? Threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const auto runStart = std::chrono::steady_clock::now();
  // The steps run side by side on the processor's cores, each on its own copy (a scan of many steps takes a
  // fraction of the time one after the other would): the whole scan's bar counts the steps done, the second bar
  // and the current values follow the step last started.
  const tParIdent rows[3] = {RowParameter(0), RowParameter(1), RowParameter(2)};
  for (int r = 0; r < 3; ++r) {
    fCurrentPar[r]->setText(rows[r] != piNone ? QString() : QStringLiteral("---"));
    fCurrentPar[r]->setStyleSheet(rows[r] != piNone ? QStringLiteral("color: #0000FF;") : QStringLiteral("color: #000000;"));
  }
  fCurrentPanel->show();
  // Guards shownStep, which the callbacks of the run write and the refresh of the window reads.
  // SIZE_MAX means that no step has started yet.
  std::mutex shownLock;
  size_t shownStep = SIZE_MAX;
  size_t started = 0;
  // Sets labels, so it has to run on the window's own thread, which is why the step callbacks only
  // leave a step number for it. The number is copied under the lock and the texts are made after
  // it is released, so the workers are not held up.
  progress.OnRefresh = [&](TThreadProgressForm&) {
    size_t step = SIZE_MAX;
    {
      std::lock_guard<std::mutex> lock(shownLock);
      step = shownStep;
    }
    if (step >= count) return;
    for (int r = 0; r < 3; ++r) {
      if (rows[r] == piNone) continue;
      // A step without a value for this parameter gives NaN, shown as an empty label.
      const double value = steps[step].Parameter(rows[r]);
      fCurrentPar[r]->setText(std::isnan(value) ? QString()
                                                : OptQ(ReStrCompact(value, 1) + TUnits::UName(ParIdentUnit(rows[r]))));
    }
  };
  const int result = progress.Run(
      [&](TProgressSink& aSink) {
        TScanRunOptions o;
        o.Threads = threads;
        // Passes the Abort button of the progress window on to the scan, which asks for it through
        // this function.
        o.AbortRequested = [&aSink] { return aSink.AbortRequested(); };
        const auto start = std::chrono::steady_clock::now();
        size_t doneSteps = 0;
        // Before a step is done the time left comes from the variant's last simulation, shared by the workers
        // that run side by side.
        const uint64_t perStep = fVariant.SimDuration > kNoEstimateMs
                                     ? fVariant.SimDuration / static_cast<uint64_t>(std::min<size_t>(threads, std::max<size_t>(count, 1)))
                                     : 0;
        // This text stays the same between two finished steps: StepProgress sends it again as it
        // is, and StepDone renews it. For the first estimate, a last simulation of 8000 ms with 8
        // threads and 100 steps gives perStep = 1000; with only 3 steps the divisor is 3, giving
        // 2666.
        std::string whole = T("Opt_StepXOfY", {"0", std::to_string(count)}) + "   " + T("Opt_TimeLeft") + ": " +
                            ScanDurationText(ScanTimeLeftMs(0, 0, count, perStep));
        (void)aSink.Update2(0, 0, whole);
        o.StepStarted = [&](size_t aStep) {
          ++started;
          std::lock_guard<std::mutex> lock(shownLock);
          shownStep = aStep;
        };
        o.StepProgress = [&](size_t aStep, double aFraction) {
          size_t shown = SIZE_MAX;
          {
            std::lock_guard<std::mutex> lock(shownLock);
            shown = shownStep;
          }
          // Several steps report at once. Only the one started last moves the second bar, which
          // would otherwise jump between their fractions.
          if (aStep != shown) return;
          (void)aSink.Update2(static_cast<double>(doneSteps) / static_cast<double>(std::max<size_t>(count, 1)), aFraction,
                              whole, T("Opt_StepXOfY", {std::to_string(aStep + 1), std::to_string(count)}) + ":");
        };
        o.StepDone = [&](size_t aDone, size_t aCount) {
          // Stored for StepProgress, which needs the same count for the first bar: 25 steps done
          // of 100 put it at 0.25.
          doneSteps = aDone;
          const auto elapsed =
              std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
          const uint64_t left = ScanTimeLeftMs(static_cast<uint64_t>(elapsed.count()), aDone, aCount, perStep);
          whole = T("Opt_StepXOfY", {std::to_string(aDone), std::to_string(aCount)}) + "   " + T("Opt_TimeLeft") + ": " +
                  ScanDurationText(left);
          (void)aSink.Update2(static_cast<double>(aDone) / static_cast<double>(std::max<size_t>(aCount, 1)),
                              aSink.Fraction2(), whole);
        };
        outcome = RunScanSteps(fVariant, steps, vars, o);
        // An error of the run as a whole ends the progress window as failed. Errors of single
        // steps are collected in StepErrors and reported further down.
        return outcome.Result.HasNoFatalError();
      },
      true, true);
  UiBridge().DebugOutput("Simulation time: " + ElapsedSecStr(startTick, 3));
  fCurrentPanel->hide();
  // The message line emptied for the run says again what the rows come to.
  UpdateMessages();
  // The statistics see the scan's end, whatever it came to, as they saw its start.
  if (TAnalytics* a = GlobalAnalytics()) (void)a->AddAction("EndOptimization");
  // A step counts as successful when it holds results, which also works after an abort, when some
  // of the steps were never run.
  size_t succeeded = 0;
  for (const TOptiScanStep& s : steps)
    if (!s.Results.empty()) ++succeeded;
  // The steps simulated the variant: a variant never simulated on its own takes their time for one run (wall time
  // over the steps, each worker running one at a time), so that the next scan's time can be estimated.
  if (succeeded > 0 && fVariant.SimDuration <= kNoEstimateMs) {
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - runStart);
    // Example: 10000 ms of wall time with 4 workers and 20 successful steps give 10000 * 4 / 20 =
    // 2000 ms a run. With fewer steps than threads the number of steps is taken, as the other
    // workers had nothing to do.
    const uint64_t perRun = static_cast<uint64_t>(wall.count()) * static_cast<uint64_t>(std::min<size_t>(threads, count)) /
                            succeeded;
    // At least 1 ms is stored because 0 means "never simulated"; the upper bound is what the
    // 32-bit field can hold.
    fVariant.SimDuration = static_cast<uint32_t>(std::clamp<uint64_t>(perRun, 1, UINT32_MAX));
    UpdateTimeEstimate();
  }
  // An abort can be told by the progress window or by the error code of the scan itself, and
  // either is enough.
  const bool aborted = result == trAborted || outcome.Result.ErrCode == efGEN_Abort;
  if (aborted) {
    Tell(UiText("Opt_MsgScanAborted"), mtWarning);
  } else if (succeeded == count) {
    Tell(UiText("Opt_MsgScanFinished"));
  } else {
    // The steps' fatal errors as one list: at most 5 messages and 20 lines.
    TErrorList all;
    for (const TErrorList& e : outcome.StepErrors)
      for (const tErrorRec& r : e) all.Add(r);
    Tell(UiText("SimulationFailed") + QStringLiteral("\r\n") + UiText("ExhDetailsMessage", toColonAfter) +
             OptQ(all.MessagesStr(esFatal, "\r\n", 5, 20)));
  }
  // Without a single result nothing is kept. A scan that was aborted or failed in part goes on
  // from here and is stored with the steps it has.
  if (succeeded == 0) return;
  TOptimizationScan scan(title.toStdString(), ScanResultsFileName(fVariant.NomF, title.toStdString()));
  scan.ParameterSet = fEditSet;
  // The steps are moved, not copied, so the local list must not be used after this line.
  scan.Results = std::move(steps);
  // Lets SetCurrentScan draw the results from memory, even if writing the file below fails.
  scan.HasResults = true;
  // Kept all the same (its results are shown), the scan's file not written is said: it will be missing later.
  if (const tErrorRec saved = scan.SaveResults(fFolder); saved.HasFatalError())
    Tell(OptQ(T("UiImportFileNotWritten", {scan.ResultFilename, saved.EMessage})), mtWarning);
  // The plot reads the shown scan's steps in place: let it go before the list may move them.
  ReleasePlot();
  fScans.push_back(std::move(scan));
  KeepScans();
  fCurrent = static_cast<int>(fScans.size()) - 1;
  // Called directly and not through the box: it refills the box with the grown list, selects the
  // new scan and draws it.
  SetCurrentScan(fCurrent);
  fPages->setCurrentIndex(1);
}

// Removes the scan from the box first and from fScans second. The box's entries are pointers into
// the list, so they must be read while the list is still whole.
void TOptimizationToolForm::OnDeleteScan() {
  if (fCurrent < 0 || fSelectScan->currentIndex() < 0) return;
  if (!UiMessages().Ask(this, UiText("Opt_MsgWantToDeleteScan"), UiText("Opt_MsgDeleteScan"))) return;
  // The results file stays where it is: it is the user's.
  ReleasePlot();
  // Its item goes; the scan the box then shows (the next one, or the one before the last) is the new current one.
  {
    // Without the blocker the box could announce its new item while the deleted scan is still in
    // the list.
    const QSignalBlocker block(fSelectScan);
    fScanAdaptor->RemoveEntry(&fScans[static_cast<size_t>(fCurrent)]);
  }
  int next = ScanIndex(fScanAdaptor->GetControlValue());
  // Example: with scans 0 to 3 and scan 1 deleted, the box shows the former scan 2, which becomes
  // index 1 after the erase. If scan 3 is deleted the box shows scan 2, whose index does not
  // change.
  if (next > fCurrent) --next;  // the list below it moves up one
  fScans.erase(fScans.begin() + fCurrent);
  // Comes after the erase, so that the variant receives the shortened list.
  KeepScans();
  fCurrent = next;
  // With no scan left there is nothing to view, so the page for a new scan comes up.
  if (fScans.empty()) fPages->setCurrentIndex(0);
  // The scan that takes the deleted one's place is loaded and drawn at once: an empty plot under a scan the box
  // shows as chosen would leave the user to choose it again.
  SetCurrentScan(fCurrent);
}

// Returns mrOk to let the window close and mrNone to keep it open. The question comes only when
// the list of scans has changed and the caller has given a SaveVariant function.
int TOptimizationToolForm::CanClose() {
  // Without a way to save here, the edited variant is saved with the project as any other change.
  if (!fModified || !SaveVariant) return mrOk;
  QString text = UiText("Opt_MsgScansChanged") + QLatin1Char('\n') +
                 OptQ(T("DoYouWantToSaveTheVariantXX", {fVariant.Comment}));
  switch (UiMessages().AskOrCancel(this, text, UiText("Warning", toCapital))) {
    case tUiAnswer::Yes:
      if (SaveVariant) SaveVariant();
      return mrOk;
    // Answering No closes without saving but does not undo anything: the variant in memory keeps
    // the changed list and stays marked as edited.
    case tUiAnswer::No: return mrOk;
    default: return mrNone;
  }
}

}  // namespace tarvik::ui
