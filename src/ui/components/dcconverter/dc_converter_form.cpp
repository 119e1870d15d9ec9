/*
 * Builds the DC converter dialog, binds it to one optimizer and refreshes it after each change.
 * Prepare stores the caller's objects and takes the copies Cancel needs, OnExecute binds the
 * variables and chooses the pages to show, and StoreVariables then runs at each edit or page
 * change. That refresh writes the module counts into the sub-array, checks it, shows the result
 * and updates the current page only. fRefreshing keeps a refresh from starting another one. The
 * optimizer, the module and the sub-array belong to the caller and are edited in place.
 */
#include "ui/components/dcconverter/dc_converter_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/converter_plot_data.h"
#include "components/converters/dc_converter_edit.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "plot/content/curve_set_plot.h"
#include "plot/optimizer/optimizer_output_plot.h"
#include "plot/optimizer/optimizer_plots.h"
#include "project/array/sub_array.h"
#include "project/array_checks/optimizer_checks.h"
#include "project/project/project.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/components/common/effic_profile_editor.h"
#include "ui/components/common/effic_profile_widget.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

// The pages in tab order, by object name.
constexpr const char* kDCCPageNames[] = {"MainParamTab", "InputModulesTab", "OutputPlotTab", "SolarEdgeOutTab",
                                         "EfficiencyTab", "SizesTab",        "CommercialTab"};

}  // namespace

TDCConverterForm::TDCConverterForm(QWidget* aParent) : TComponentForm(aParent, QStringLiteral("DCConverterForm")) {
  setObjectName(QStringLiteral("DCConverterForm"));
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(fPages, 1);
  // The pages must exist under their object names before the Build methods run, since those find
  // their page through Page().
  for (const char* n : kDCCPageNames) {
    auto* p = new QWidget;
    p->setObjectName(QLatin1String(n));
    fPageList.push_back(p);
    fPages->addTab(p, QString());
  }
  fPageShown.assign(fPageList.size(), true);
  BuildMainPage();
  BuildInputPage();
  BuildOutputPage();
  BuildStringPage();
  BuildEfficiencyPage();
  BuildOtherPages();
  WatchPageControl(fPages);
  // Connected once the tabs are in place, because adding the first tab already emits
  // currentChanged. A page is refreshed only while it is the current one, so turning to it has to
  // run a refresh, or it would show old values.
  connect(fPages, &QTabWidget::currentChanged, this, [this] {
    TransferController().ClearActualSender();
    if (FormReady()) StoreVariables();
  });
  AddComponentBar(layout, {}, false);
  resize(860, 640);
  // The pages change the converter's profile in use and its display settings: Cancel gives it back whole (its
  // sub-array stays its parent, the copy keeps it).
  KeepComponentCopy(Optimizer);
}

// The plots and the editor are members, destroyed right after this body, while the child widgets
// live on until the QWidget base is destroyed. What draws them is therefore deleted or detached
// here.
TDCConverterForm::~TDCConverterForm() {
  // The widget draws the editor's plot: it goes first.
  delete fEffWidget;
  fEffWidget = nullptr;
  // The panes outlive the plots they draw (they are children of the pages).
  for (TComponentPlotPane* p : {fInputPane, fOutputPane, fStringPane})
    if (p != nullptr) p->SetPlot(nullptr);
}

QWidget* TDCConverterForm::Page(const char* aObjectName) const {
  for (QWidget* p : fPageList)
    if (p->objectName() == QLatin1String(aObjectName)) return p;
  return nullptr;
}

void TDCConverterForm::SetActivePage(const char* aObjectName) {
  if (QWidget* p = Page(aObjectName)) fPages->setCurrentWidget(p);
}

// An unknown name gives a null page, for which indexOf returns -1: the page then counts as not
// shown, and SetPageShown does nothing.
bool TDCConverterForm::PageShown(const char* aObjectName) const {
  const int i = fPages->indexOf(Page(aObjectName));
  return i >= 0 && fPages->isTabVisible(i);
}

void TDCConverterForm::SetPageShown(const char* aObjectName, bool aShown) {
  const int i = fPages->indexOf(Page(aObjectName));
  if (i >= 0) fPages->setTabVisible(i, aShown);
}

// Must run before OnExecute, whose DefVarInput already writes the counts into the optimizer: the
// copies taken here have to hold the state before that.
void TDCConverterForm::Prepare(int aOpenTab, TOptimizer& aDCConverter, TPVModule* aPVModule, TSubArray* aSubArray) {
  Optimizer = &aDCConverter;
  PVModule = aPVModule;
  SubArray = aSubArray;
  fOpenTab = aOpenTab;
  TakeComponentCopy();
  // The input page writes the module counts into the sub-array, outside the converter's copy: Cancel gives them
  // back too.
  if (SubArray != nullptr) {
    fNModSerieIN = SubArray->OptIN_NModSerie;
    fNModParallIN = SubArray->OptIN_NModParall;
  }
}

int TDCConverterForm::Execute(int aOpenTab, TOptimizer& aDCConverter, TPVModule* aPVModule, TSubArray* aSubArray) {
  Prepare(aOpenTab, aDCConverter, aPVModule, aSubArray);
  return TFormAnc::Execute();
}

// The base class gives back the component; the two input counts live in the sub-array and are put
// back here from the values Prepare kept. Without a sub-array nothing was written, so nothing is
// restored.
void TDCConverterForm::RevertComponent() {
  TComponentForm::RevertComponent();
  if (SubArray != nullptr) {
    SubArray->OptIN_NModSerie = fNModSerieIN;
    SubArray->OptIN_NModParall = fNModParallIN;
  }
}

// mrNone keeps the dialog open when the displayed prices do not pass their check.
int TDCConverterForm::CanClose() { return CheckDisplayedPrices() ? mrOk : mrNone; }

void TDCConverterForm::keyPressEvent(QKeyEvent* aEvent) {
  SetHelpScreen(kDCCHelp);
  TComponentForm::keyPressEvent(aEvent);
}

// ---------------------------------------------------------------------------------------------------------------
// Opening

void TDCConverterForm::OnExecute() {
  CommercialDlg = Optimizer->Commercial.get();
  Component = Optimizer;
  CopySize = 0;
  TComponentForm::OnExecute();
  DefVarMain();
  const TOptimizerGroup group = OptimizerGroupOf(Optimizer->OptimizType);
  // The input modules page: a sub-array with a module, the optimizer's module with a valid model.
  const TPVModule* m = Optimizer->PVModule();
  // DefVarInput uses SubArray without testing it, so it may only be called under this condition.
  const bool input = SubArray != nullptr && SubArray->PVModule && m != nullptr && m->IsValidModel();
  SetPageShown("InputModulesTab", input);
  if (input) DefVarInput();
  SetPageShown("OutputPlotTab", group != TOptimizerGroup::None);
  DefVarOutput();
  // Remembers that the string page belongs to this device at all: StoreVariables hides and shows
  // the page by the check's result only when this is set, so other kinds never get it.
  fStringPageAtOpening = Optimizer->OptimizType == opSolarEdge;
  SetPageShown("SolarEdgeOutTab", fStringPageAtOpening);
  if (fStringPageAtOpening) DefVarString();
  DefVarEfficiency();
  // Comes after the pages have been shown or hidden, since a plot is made only for a page that
  // shows.
  MakePlots();
  fSizes->DefVar(*Optimizer->Commercial);
  {
    // Shown only: the remarks are edited with the manufacturer's data, not here.
    QStringList lines;
    for (const std::string& l : Optimizer->Commercial->Remarks) lines << QString::fromStdString(l);
    const QSignalBlocker block(fRemarks);
    fRemarks->setPlainText(lines.join(QLatin1Char('\n')));
  }
  fCommercial->DefVar(*Optimizer->Commercial);
  {
    // Signals are blocked because changing the page would start a refresh through currentChanged
    // while the opening is still under way. A request for tab 2 falls back to the main page when
    // the input page is hidden.
    const QSignalBlocker block(fPages);
    SetActivePage(fOpenTab == 2 && input ? "InputModulesTab" : "MainParamTab");
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Refresh

void TDCConverterForm::ShowWarning(const tErrorRec& aRec) {
  const QString text = QString::fromStdString(aRec.EMessage);
  const QColor color = ComponentSeverityColor(aRec);
  // The same message goes to the input page and to the four kind panels, of which at most one is
  // visible. An empty text hides the panels again, so a corrected count also clears the warning.
  auto show = [&](QLabel* aLabel, QWidget* aPanel) {
    if (aLabel == nullptr) return;
    aLabel->setText(text);
    QPalette pal = aLabel->palette();
    pal.setColor(QPalette::WindowText, color);
    aLabel->setPalette(pal);
    aPanel->setVisible(!text.isEmpty());
  };
  show(fInWarning, fInWarningPanel);
  for (int k = 0; k < 4; ++k) show(fKindWarnings[k], fKindWarningPanels[k]);
}

void TDCConverterForm::StoreVariables() {
  // While the dialog opens, or when a setter below calls back into this method, only the base
  // class part runs. The flag stays raised until the base call at the end has returned.
  if (Optimizer == nullptr || fRefreshing || !FormReady()) {
    TComponentForm::StoreVariables();
    return;
  }
  fRefreshing = true;
  const tOptimizerType kind = Optimizer->OptimizType;
  // The chosen converter of a dual-string optimizer shows its stored count.
  if (SenderIs("NoStringConvComboB") && kind == opAmptStr && SubArray != nullptr) {
    // The count is read back from the sub-array before the write further down. Otherwise the write
    // could store a stale count under the converter just chosen.
    if (NoConvString == 1)
      Optimizer->NModINSerie = SubArray->OptIN_NModSerieEff(1, kOptINFirstInput);
    else
      Optimizer->NModINSerieB = SubArray->OptIN_NModSerieEff(1, kOptINSecondInput);
  }
  const QString descr = QString::fromStdString(Optimizer->Commercial->Manufacturer + ", model " +
                                               Optimizer->Commercial->Model);
  for (const char* n : {"IMDescriptionVLabel", "IVDescriptionVLabel", "SEDescriptionVLabel", "EffDescriptionVLabel",
                        "SizeDescriptionVLabel", "CommDescriptionVLabel"})
    if (auto* l = findChild<QLabel*>(QLatin1String(n))) l->setText(descr);
  QString clipping;
  if (Optimizer->UsesVoltageClipping()) {
    // Kind opMaxim shows three times its stored limit: a VOutMax of 12 V is announced as 36 V, for
    // other kinds as 12 V.
    const double v = Optimizer->Converter->VOutMax * (kind == opMaxim ? 3 : 1);
    clipping = QString::fromStdString(T("SpecialDeviceVoltageClippingXX", {ReStr(v, 0, 1) + " " + TUnits::UName(uiV)}));
  }
  for (const char* n : {"IMSpecificitiesLabel", "IVSpecificitiesLabel"})
    if (auto* l = findChild<QLabel*>(QLatin1String(n))) l->setText(clipping);
  // The cells are divided among the bypass diodes: 60 cells with 3 diodes give 20 a sub-module, 72
  // cells with 3 give 24. The NDiode test also prevents a division by zero.
  if (kind == opMaxim)
    if (auto* l = findChild<QLabel*>(QStringLiteral("MaximInfo3Label"))) {
      // 20 cells a sub-module without a module, and for a module that gives no bypass diodes to divide by.
      const int n = PVModule != nullptr && PVModule->NDiode > 0 ? PVModule->NCelS / PVModule->NDiode : 20;
      l->setText(QString::fromStdString(T("DeviceOneSubModXXCells", {std::to_string(n)})));
    }
  tErrorRec err;
  if (SubArray != nullptr) {
    // Only the string being edited is handed over; the old stored value goes along so that the
    // other string can be kept. With A = 12 and B = 10 the stored count is 12 + 50 x 10 = 512.
    const int32_t serie = kind == opAmptStr && NoConvString == 2 ? Optimizer->NModINSerieB : Optimizer->NModINSerie;
    SubArray->OptIN_NModSerie = OptimizerStoredNModSerie(kind, SubArray->OptIN_NModSerie, NoConvString, serie);
    SubArray->OptIN_NModParall = Optimizer->NModINParall;
    // The check reads the sub-array, so it has to follow the two writes above. Without a sub-array
    // err keeps its initial state.
    err = VerifSubArrayOptimizer(OptCheckInputsOf(*SubArray), tErrOptions{}, ecNone);
  }
  ShowWarning(err);
  QWidget* active = fPages->currentWidget();
  const QString name = active != nullptr ? active->objectName() : QString();
  if (name == QLatin1String("MainParamTab")) StoreVarMainParam();
  if (name == QLatin1String("InputModulesTab")) StoreVarInputModules();
  if (name == QLatin1String("OutputPlotTab")) StoreVarOutputPlotTab();
  // The string study needs a sub-array its optimizers suit: hidden while the check complains, back once it is
  // clean (a warning seen once does not take the page away for the rest of the dialog).
  if (fStringPageAtOpening) SetPageShown("SolarEdgeOutTab", err.HasNoErrorOrWarning());
  // The name was taken before the check could hide this page, hence the second test.
  if (name == QLatin1String("SolarEdgeOutTab") && PageShown("SolarEdgeOutTab")) StoreVarSolarEdgeOut();
  if (name == QLatin1String("EfficiencyTab")) StoreVarEfficiency();
  if (name == QLatin1String("CommercialTab")) fCommercial->StoreVar(false);
  TComponentForm::StoreVariables();
  fRefreshing = false;
}

}  // namespace tarvik::ui
