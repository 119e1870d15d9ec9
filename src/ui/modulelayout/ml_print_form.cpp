/*
 * Runs a dialog that edits a layout's print pages in place. The layout's ActualMLPrintPage is the
 * state shared by all parts: bindings, lists and plot reach the page on show through it, so it is
 * set before they are filled or refreshed. A change of choice, page, orientation or zoom ends in
 * StoreVariables, which rebuilds the page's selection and redraws. Zooming and dragging change the
 * plot's axes, and RecordWindow copies these back to the page. A copy taken in the constructor
 * serves Cancel, while LeavePrintMode restores the layout's own display state whichever way the
 * dialog ends.
 */
#include "ui/modulelayout/ml_print_form.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "plot/modulelayout/ml_tables_plot.h"
#include "project/modulelayout/ml_print_page.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul.h"
#include "report/document/print.h"
#include "report/variant/ml_report_page.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/ui_text.h"
#include "ui/modulelayout/ml_print_rules.h"
#include "ui/framework/orientation_views.h"
#include "ui/report/report_preview_form.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

constexpr int kMLPObjectRole = Qt::UserRole;  // the table or input a row stands for (0: a header)

// Null when the variant has no scene or one of another type, so the result is tested before use.
const TShdScene* MlpfScene(TVCalcul& aVariant) { return dynamic_cast<const TShdScene*>(aVariant.Scene()); }

// The lowest byte is red and the third is blue: 0x0000FF gives QColor(255, 0, 0), and 0xFF0000
// gives QColor(0, 0, 255).
QColor MlpfColour(uint32_t aBgr) { return QColor(aBgr & 0xFF, (aBgr >> 8) & 0xFF, (aBgr >> 16) & 0xFF); }

// The numbers come in row order. Rows whose number is 0 are left out, and with nothing selected
// the result is empty.
std::vector<int32_t> MlpfChosenObjects(const QListWidget* aList) {
  std::vector<int32_t> chosen;
  for (int i = 0; i < aList->count(); ++i)
    if (const QListWidgetItem* it = aList->item(i); it->isSelected() && it->data(kMLPObjectRole).toInt() > 0)
      chosen.push_back(it->data(kMLPObjectRole).toInt());
  return chosen;
}

// The layout's print pages as the report's object; the layout keeps drawing the dialog's page afterwards.
class TMLPrintFormDocument final : public IPrintable {
 public:
  // Holds a reference only, so the layout must outlive the document.
  explicit TMLPrintFormDocument(TModuleLayout& bLayout) : fLayout(bLayout) {}
  TPrintOptions GetPrintOptions() const override { return {}; }
  std::string GetPrintTitle() const override { return T("ModuleLayout", toCapital); }
  void Print(TPrint& aPrint, const TPrintOptions&, TPrintBlock* aParentBlock) override {
    // A page is opened only for a print that has none yet; one that already has pages is continued
    // where it stands.
    if (aPrint.PageCount() == 0) aPrint.AddPage("ModuleLayout", {}, true);
    (void)PrintModuleLayout(fLayout, aPrint, aParentBlock);
  }

 private:
  TModuleLayout& fLayout;
};

}  // namespace

TModuleLayoutPrintForm::TModuleLayoutPrintForm(QWidget* aParent, TVCalcul& bVariant)
    : TFormAnc(aParent, QStringLiteral("MLPrintForm")), fVariant(bVariant), fLayout(*bVariant.ModuleLayout) {
  SetPrefSection(QStringLiteral("MLPrintForm"));  // keeps its window between openings
  // What Cancel gives back. The dialog never writes the scene: it is not copied.
  fPrintIN = std::make_unique<TModuleLayout>(&fVariant);
  // Taken before OnExecute can add a first page to an empty layout, so Cancel takes that page away
  // again too.
  fPrintIN->CopyPrint(fLayout);
  // Kept apart from the copy because the orientation goes back after OK as well as after Cancel.
  fNoOrientSelIN = fLayout.NoOrientSel;
  fPlot = std::make_unique<TMLTablesPlot>(tPlotMode::pmImage, &fLayout);
  // The plot and the layout each have a flag of this name. The plot's ends with the dialog that
  // owns it; the layout's outlives it and is cleared in LeavePrintMode.
  fPlot->PaintFromPrintForm = true;
  fPlot->SetPlotOrig = DefaultMLPlotOrigSetter();  // the tables placed as the report places them
  fLayout.PaintFromPrintForm = true;
  SetCaption(this, "MLPrint");
  // Comes after the plot is made, since the view built here takes a reference to it.
  BuildWindow();
}

TModuleLayoutPrintForm::~TModuleLayoutPrintForm() {
  // Covers a dialog destroyed without passing through done; after done this call does nothing.
  LeavePrintMode();
  // The view paints the plot this dialog owns: it goes first.
  delete fView;
}

void TModuleLayoutPrintForm::BuildWindow() {
  auto* root = new QHBoxLayout(this);
  auto* options = new QWidget(this);
  options->setObjectName(QStringLiteral("PrintOptionsPanel"));
  auto* oBox = new QVBoxLayout(options);
  oBox->setContentsMargins(0, 0, 0, 0);
  options->setMinimumWidth(340);  // the rows of the lists read whole
  root->addWidget(options);

  auto* pageLine = new QHBoxLayout;
  fPages = new QComboBox(options);
  fPages->setObjectName(QStringLiteral("PageComboB"));
  // Qt sends activated only for a user's choice, not for setCurrentIndex. Code that moves the
  // combo itself must therefore call OnChangePage too, as adding and removing a page do.
  connect(fPages, &QComboBox::activated, this, [this](int) { OnChangePage(); });
  pageLine->addWidget(fPages, 1);
  fPagesBar = new QToolBar(options);
  fPagesBar->setObjectName(QStringLiteral("MLPagesToolBar"));
  fAddPage = fPagesBar->addAction(QStringLiteral("+"));
  fAddPage->setObjectName(QStringLiteral("AddPageAction"));
  fRemovePage = fPagesBar->addAction(QStringLiteral("-"));
  fRemovePage->setObjectName(QStringLiteral("RemovePageAction"));
  connect(fAddPage, &QAction::triggered, this, [this] { AddPageActionExecute(); });
  connect(fRemovePage, &QAction::triggered, this, [this] { RemovePageActionExecute(); });
  pageLine->addWidget(fPagesBar);
  oBox->addLayout(pageLine);

  fChoiceGroup = new QGroupBox(options);
  fChoiceGroup->setObjectName(QStringLiteral("MLPrintChoiceGroupB"));
  SetCaption(fChoiceGroup, "MLPrintOption");
  auto* cBox = new QVBoxLayout(fChoiceGroup);
  auto* orientLine = new QHBoxLayout;
  fOrientLabel = new QLabel(fChoiceGroup);
  fOrientLabel->setObjectName(QStringLiteral("ShowOrientLabel"));
  SetCaption(fOrientLabel, {"Orientation", toCapital});
  fOrient = new QComboBox(fChoiceGroup);
  fOrient->setObjectName(QStringLiteral("OrientComboB"));
  connect(fOrient, &QComboBox::activated, this, [this](int) { OnChangeOrient(); });
  orientLine->addWidget(fOrientLabel);
  orientLine->addWidget(fOrient, 1);
  cBox->addLayout(orientLine);
  // Left without a caption here: its text depends on the number of orientations and is set in
  // SetTextLanguage. The three choice buttons share one parent, which is what makes Qt keep them
  // exclusive.
  fByOrient = new QRadioButton(fChoiceGroup);
  fByOrient->setObjectName(QStringLiteral("ByOrientationRadioB"));
  cBox->addWidget(fByOrient);
  fByTable = new QRadioButton(fChoiceGroup);
  fByTable->setObjectName(QStringLiteral("ByTableRadioB"));
  SetCaption(fByTable, "PrintSelTables");
  cBox->addWidget(fByTable);
  const auto list = [this](const char* aName) {
    auto* l = new QListWidget(fChoiceGroup);
    l->setObjectName(QLatin1String(aName));
    l->setSelectionMode(QAbstractItemView::MultiSelection);
    l->setMinimumHeight(90);
    // Unlike activated on the combos, this signal also comes when code selects a row, so the two
    // fill methods block it while they work.
    connect(l, &QListWidget::itemSelectionChanged, this, [this] { StoreVariables(); });
    return l;
  };
  fTablesList = list("MLTablesListBox");
  cBox->addWidget(fTablesList, 1);
  fByMPPT = new QRadioButton(fChoiceGroup);
  fByMPPT->setObjectName(QStringLiteral("ByMPPTRadioB"));
  SetCaption(fByMPPT, "PrintSelMPPT");
  cBox->addWidget(fByMPPT);
  fInputsList = list("MPPTListBox");
  cBox->addWidget(fInputsList, 1);
  oBox->addWidget(fChoiceGroup, 1);

  fViewGroup = new QGroupBox(options);
  fViewGroup->setObjectName(QStringLiteral("ViewSelectGroupB"));
  SetCaption(fViewGroup, "ViewOfPage");
  auto* vBox = new QVBoxLayout(fViewGroup);
  // This pair has a group box of its own as parent, so that choosing a view does not clear one of
  // the three choices above.
  fWholeView = new QRadioButton(fViewGroup);
  fWholeView->setObjectName(QStringLiteral("WholeViewRadioB"));
  SetCaption(fWholeView, "WholeView");
  fPartialView = new QRadioButton(fViewGroup);
  fPartialView->setObjectName(QStringLiteral("PartialViewRadioB"));
  SetCaption(fPartialView, "PartialZoomView");
  vBox->addWidget(fWholeView);
  vBox->addWidget(fPartialView);
  oBox->addWidget(fViewGroup);

  fReportGroup = new QGroupBox(options);
  fReportGroup->setObjectName(QStringLiteral("FinalReportGroupB"));
  SetCaption(fReportGroup, "FinalReportOption");
  auto* rBox = new QVBoxLayout(fReportGroup);
  fIncludeOnReport = new QCheckBox(fReportGroup);
  fIncludeOnReport->setObjectName(QStringLiteral("IncludeOnReportCheckB"));
  SetCaption(fIncludeOnReport, "IncludeMLonReport");
  rBox->addWidget(fIncludeOnReport);
  oBox->addWidget(fReportGroup);

  fPrint = AddButtonRow(oBox, brOKCancel)->AddButton(QStringLiteral("PrintBtn"), {"Print", toCapital},
                                                     [this] { OnClickPrint(); });

  auto* image = new QWidget(this);
  image->setObjectName(QStringLiteral("ImagePanel"));
  auto* iBox = new QVBoxLayout(image);
  iBox->setContentsMargins(0, 0, 0, 0);
  fPlotBar = new QToolBar(image);
  fPlotBar->setObjectName(QStringLiteral("PlotToolBar"));
  fZoomIn = fPlotBar->addAction(QStringLiteral("+"));
  fZoomIn->setObjectName(QStringLiteral("ZoomInAction"));
  fZoomOut = fPlotBar->addAction(QStringLiteral("-"));
  fZoomOut->setObjectName(QStringLiteral("ZoomOutAction"));
  connect(fZoomIn, &QAction::triggered, this, [this] { OnClickZoomIn(); });
  connect(fZoomOut, &QAction::triggered, this, [this] { OnClickZoomOut(); });
  iBox->addWidget(fPlotBar);
  fView = new TOrientDrawView(image, *fPlot);
  fView->setObjectName(QStringLiteral("MLTablesImage"));
  fView->setMinimumSize(480, 360);
  // Mouse events of the view pass through eventFilter first, which turns them into drags of the
  // window.
  fView->installEventFilter(this);
  iBox->addWidget(fView, 1);
  root->addWidget(image, 1);
}

// Sets the texts that SetCaption does not cover. The page actions lose their provisional + and -
// to words, while the zoom actions keep the signs and get only tool tips.
void TModuleLayoutPrintForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // With one orientation the first choice prints every table.
  fByOrient->setText(UiText(fLayout.NOrientEff() < 2 ? "PrintAll" : "PrintAllInOrientation"));
  fZoomIn->setToolTip(UiText("ZoomIn"));
  fZoomOut->setToolTip(UiText("ZoomOut"));
  fAddPage->setText(UiText("AddPage"));
  fRemovePage->setText(UiText("RemovePage"));
  fAddPage->setToolTip(fAddPage->text());
  fRemovePage->setToolTip(fRemovePage->text());
}

TMLPrintPage* TModuleLayoutPrintForm::Page() const { return fLayout.ActualMLPrintPage; }

void TModuleLayoutPrintForm::BindFields() {
  TTransferController& c = TransferController();
  // The page's bindings reach the page on show, whichever it is.
  const long long choices[] = {mlpOrient, mlpTable, mlpInvMPPT};
  QRadioButton* choiceButtons[] = {fByOrient, fByTable, fByMPPT};
  // The ids must stay consecutive and in the order of both arrays: i = 2 gives 103, which is
  // kMLPByMPPTId, with fByMPPT and mlpInvMPPT.
  for (int i = 0; i < 3; ++i)
    c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(
        kMLPByOrientId + i, choiceButtons[i], choices[i],
        [this] { return Page() != nullptr ? static_cast<long long>(Page()->MLPageChoice) : 0LL; },
        [this](long long aV) {
          if (Page() != nullptr) Page()->MLPageChoice = static_cast<tMLPrintChoice>(aV);
        }));
  // Bound straight to the field, as the switch belongs to the layout and not to a page.
  c.AddRecBoolean(kMLPIncludeOnReportId, fLayout.EnablePrintOnReport, fIncludeOnReport);
  QRadioButton* viewButtons[] = {fWholeView, fPartialView};
  // Both buttons work on the one flag: i = 0 is id 111 with the value 1 (whole view), i = 1 is id
  // 112 with the value 0 (partial view).
  for (int i = 0; i < 2; ++i)
    c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(
        kMLPWholeViewId + i, viewButtons[i], i == 0 ? 1 : 0,
        [this] { return Page() != nullptr && Page()->PrintWholeView ? 1LL : 0LL; },
        [this](long long aV) {
          if (Page() != nullptr) Page()->PrintWholeView = aV != 0;
        }));
}

void TModuleLayoutPrintForm::OnExecute() {
  // The next line takes front(), which needs at least one page.
  if (fLayout.MLPrintPages.empty()) (void)MLAddPrintPage(fLayout);
  fLayout.ActualMLPrintPage = fLayout.MLPrintPages.front().get();
  fPlot->Zoom = Page()->Zoom;
  // Noted before the first StoreVariables, so that opening the dialog does not count as a change
  // of view.
  fWholeViewA = Page()->PrintWholeView;
  FillPageCombo();
  BindFields();
  TransferController().OnVariableChanged = [this] { StoreVariables(); };
  fByOrient->setEnabled(true);
  FillOrientCombo();
  fOrient->setEnabled(fLayout.NOrientEff() > 1);
  // Orientations count from 1, so a page holding 0 is shown as orientation 1. The combo counts
  // from 0: orientation 3 is entry 2, and a number beyond the entries falls back to entry 0.
  fLayout.NoOrientSel = std::max<int32_t>(Page()->NoOrientSel, 1);
  fOrient->setCurrentIndex(fLayout.NoOrientSel - 1 < fOrient->count() ? fLayout.NoOrientSel - 1 : 0);
  // With a single table or a single input there is nothing to choose between, so its button and
  // list are disabled and the list is not filled here.
  const bool tables = fLayout.NMLTables() > 1, inputs = fLayout.InvCircuits.size() > 1;
  SetControlsEnabled({fByTable, fTablesList}, tables);
  SetControlsEnabled({fByMPPT, fInputsList}, inputs);
  if (tables) FillTablesList();
  if (inputs) FillInputsList();
  StoreVariables();
}

void TModuleLayoutPrintForm::FillOrientCombo() {
  const QSignalBlocker quiet(fOrient);
  fOrient->clear();
  const TShdScene* scene = MlpfScene(fVariant);
  // The combo stays empty without a shading scene or with one orientation; OnChangeOrient and
  // OnChangePage both allow for that.
  if (scene == nullptr || scene->NOrient() <= 1) return;
  // Turns radians into degrees (180 / pi): a tilt of 0.5236 is shown as 30.
  constexpr double toDeg = 57.29577951308232;
  const QString degree = QStringLiteral("°");
  // Orientations beyond kMLNOrient are not offered. Each entry carries its number, counted from 1,
  // as item data, which OnChangeOrient reads back.
  for (int i = 1; i <= std::min(scene->NOrient(), TModuleLayout::kMLNOrient); ++i)
    fOrient->addItem(UiText("Orient_Short", toCapital) + QStringLiteral(" #") + QString::number(i) +
                         QStringLiteral(", ") + UiText("Tilt_Short") + QLatin1Char(' ') +
                         QString::fromStdString(ReStrN(scene->OrientTilt(i) * toDeg, 1)) + degree +
                         QStringLiteral(", ") + UiText("Azimuth_Short") + QLatin1Char(' ') +
                         QString::fromStdString(ReStrN(scene->OrientAzim(i) * toDeg, 1)) + degree,
                     i);
}

// Entry i stands for page i of the layout, in the same order; OnChangePage and
// RemovePageActionExecute use the combo's index directly as the page's index. Refill after any
// change to the pages.
void TModuleLayoutPrintForm::FillPageCombo() {
  const QSignalBlocker quiet(fPages);
  fPages->clear();
  int shown = 0;
  for (size_t i = 0; i < fLayout.MLPrintPages.size(); ++i) {
    fPages->addItem(QString::fromStdString(fLayout.MLPrintPages[i]->PageName));
    if (fLayout.MLPrintPages[i].get() == Page()) shown = static_cast<int>(i);
  }
  fPages->setCurrentIndex(shown);
}

void TModuleLayoutPrintForm::FillTablesList() {
  // Without the blocker the first setSelected would run StoreVariables on a half-filled list, and
  // the page's selection would be overwritten with the few rows present so far.
  const QSignalBlocker quiet(fTablesList);
  fTablesList->clear();
  if (Page() == nullptr) return;
  for (const TMLPrintRow& r : MLPrintTableRows(fLayout, Page()->NoOrientSel)) {
    // Created inside the list, because an item can only be selected once it belongs to one.
    auto* it = new QListWidgetItem(QString::fromStdString(r.Text), fTablesList);
    it->setData(kMLPObjectRole, r.Object);
    it->setSelected(MLPrintTableRowChosen(*Page(), r.Object));
  }
}

void TModuleLayoutPrintForm::FillInputsList() {
  // Blocked for the same reason as in FillTablesList: the page's choice must not be rebuilt while
  // rows are still being added.
  const QSignalBlocker quiet(fInputsList);
  fInputsList->clear();
  if (Page() == nullptr) return;
  for (const TMLPrintRow& r : MLPrintInputRows(fLayout, Page()->NoOrientSel)) {
    auto* it = new QListWidgetItem(QString::fromStdString(r.Text), fInputsList);
    it->setData(kMLPObjectRole, r.Object);
    if (r.Header()) {
      // A sub-array's line names the inputs under it: drawn in its colour, it chooses nothing.
      it->setFlags(Qt::ItemIsEnabled);
      it->setBackground(MlpfColour(kMLPrintHeaderColour));
      continue;
    }
    it->setSelected(MLPrintInputRowChosen(fLayout, *Page(), r.Object));
  }
}

void TModuleLayoutPrintForm::StoreVariables() {
  TMLPrintPage* page = Page();
  if (page == nullptr) return;
  // The bound controls are brought in step with the page before its choice is acted on below.
  TransferController().StoreVariables();
  fRemovePage->setEnabled(fLayout.MLPrintPages.size() > 1);
  const bool tables = fLayout.NMLTables() > 1, inputs = fLayout.InvCircuits.size() > 1;
  // A copy, since the selection is replaced below and then compared with what it was.
  const std::vector<int32_t> before = page->MLTablesSelected;
  switch (page->MLPageChoice) {
    case mlpTable:
      // A list not filled at opening is filled when its choice is first made. This has to precede
      // the rebuilding of the selection below, which reads the selected rows.
      if (fTablesList->count() == 0) FillTablesList();
      fTablesList->setEnabled(tables);
      fInputsList->setEnabled(false);
      break;
    case mlpInvMPPT:
      if (fInputsList->count() == 0) FillInputsList();
      fTablesList->setEnabled(false);
      fInputsList->setEnabled(inputs);
      break;
    // Printing by orientation needs no rows, so both lists are disabled; their rows and selections
    // stay for a return to the other choices.
    default:
      fTablesList->setEnabled(false);
      fInputsList->setEnabled(false);
      break;
  }
  page->MLTablesSelected =
      MLPrintSelection(fLayout, *page, MlpfChosenObjects(fTablesList), MlpfChosenObjects(fInputsList));
  // Other tables, or the other view: the drawing is made afresh for them.
  if (MLSelectionDiffers(before, page->MLTablesSelected) || page->PrintWholeView != fWholeViewA) fPlot->NPaint = 0;
  // Remembers the view just handled for the next comparison. With the same tables and the same
  // view NPaint keeps its count, so the refresh after a drag is not treated as a first drawing.
  fWholeViewA = page->PrintWholeView;
  fLayout.ActualMLPrintPage = page;
  fLayout.PaintFromPrintForm = true;
  // The page's orientation is put on the layout again at each refresh, because printing and other
  // pages may have left another one there.
  fLayout.NoOrientSel = std::max<int32_t>(page->NoOrientSel, 1);
  fPlot->PaintFrom = "Module layout print";
  fView->Redraw();
  if (fPlot->AxeX != nullptr) fZoomIn->setEnabled(fPlot->AxeX->ValUp - fPlot->AxeX->ValLow > kMLPrintZoomInMinWidth);
  // The two limits differ in kind: zooming in stops when the window's width is down to
  // kMLPrintZoomInMinWidth, zooming out when the zoom factor reaches kMLPrintZoomMax.
  fZoomOut->setEnabled(fPlot->Zoom < kMLPrintZoomMax);
}

// Axes to page, never the other way. Call it after the axes have changed, or the page keeps its
// former window; before the axes exist it does nothing.
void TModuleLayoutPrintForm::RecordWindow() {
  TMLPrintPage* page = Page();
  if (page == nullptr || fPlot->AxeX == nullptr || fPlot->AxeY == nullptr) return;
  page->AxeXValLow = fPlot->AxeX->ValLow;
  page->AxeXValUp = fPlot->AxeX->ValUp;
  page->AxeYValLow = fPlot->AxeY->ValLow;
  page->AxeYValUp = fPlot->AxeY->ValUp;
  page->Zoom = fPlot->Zoom;
}

void TModuleLayoutPrintForm::FitView() {
  // Resize events can arrive while the dialog is still being set up, before there is a page to
  // draw.
  if (!FormReady() || Page() == nullptr) return;
  fPlot->NPaint = 0;
  // The order matters: the count is reset, the refresh draws with it, and only then does
  // RecordWindow take the resulting window.
  StoreVariables();
  RecordWindow();
}

void TModuleLayoutPrintForm::showEvent(QShowEvent* aEvent) {
  TFormAnc::showEvent(aEvent);
  // Once the dialog is ready (queued after the framework's own filling) the view is fitted to its place.
  QPointer<TModuleLayoutPrintForm> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->FitView();
  });
}

void TModuleLayoutPrintForm::resizeEvent(QResizeEvent* aEvent) {
  TFormAnc::resizeEvent(aEvent);
  FitView();
}

void TModuleLayoutPrintForm::OnChangeOrient() {
  TMLPrintPage* page = Page();
  if (page == nullptr) return;
  // An empty combo has no current data, which reads as 0; the orientation is then left alone.
  const int32_t o = fOrient->currentData().toInt();
  if (o >= 1) {
    fLayout.NoOrientSel = o;
    // Set before the lists are filled, as their rows are those of the page's orientation.
    // StoreVariables then reads the selection back from the new rows.
    page->NoOrientSel = o;
  }
  FillInputsList();
  FillTablesList();
  StoreVariables();
}

void TModuleLayoutPrintForm::OnChangePage() {
  fRemovePage->setEnabled(fLayout.MLPrintPages.size() > 1);
  const int k = fPages->currentIndex();
  // The index is -1 when the combo has no entry.
  if (k < 0 || static_cast<size_t>(k) >= fLayout.MLPrintPages.size()) return;
  TMLPrintPage* page = fLayout.MLPrintPages[static_cast<size_t>(k)].get();
  fLayout.ActualMLPrintPage = page;
  // Plot state left from the former page is replaced before the refresh: the drawing starts
  // afresh, with this page's zoom and its view as the one to compare with.
  fPlot->NPaint = 0;
  fPlot->Zoom = page->Zoom;
  fWholeViewA = page->PrintWholeView;
  fLayout.NoOrientSel = std::max<int32_t>(page->NoOrientSel, 1);
  if (fLayout.NoOrientSel - 1 < fOrient->count()) {
    const QSignalBlocker quiet(fOrient);
    fOrient->setCurrentIndex(fLayout.NoOrientSel - 1);
  }
  // Both lists show the new page's choice: its own tables, never those chosen for the page before.
  FillInputsList();
  FillTablesList();
  StoreVariables();
}

void TModuleLayoutPrintForm::AddPageActionExecute() {
  (void)MLAddPrintPage(fLayout);
  FillPageCombo();
  // Shows the last entry, taken to be the page just added. Moving the combo by code sends no
  // activated signal, hence the direct call that follows.
  fPages->setCurrentIndex(fPages->count() - 1);
  OnChangePage();
}

void TModuleLayoutPrintForm::RemovePageActionExecute() {
  const int k = fPages->currentIndex();
  if (k >= 0) (void)MLRemovePrintPage(fLayout, static_cast<size_t>(k));
  // The removal may leave no page on show; the first one stands in, so that the combo can be
  // refilled.
  if (fLayout.ActualMLPrintPage == nullptr && !fLayout.MLPrintPages.empty())
    fLayout.ActualMLPrintPage = fLayout.MLPrintPages.front().get();
  FillPageCombo();
  // Goes to the page before the removed one: removing entry 2 shows entry 1, while removing entry
  // 0 shows the page that has moved up into its place.
  fPages->setCurrentIndex(std::max(k - 1, 0));
  OnChangePage();
}

void TModuleLayoutPrintForm::Zoom(double aNewZoom) {
  TMLPrintPage* page = Page();
  // The former zoom is needed further down for the axes, after the plot's own value has been
  // overwritten.
  const double z = fPlot->Zoom;
  // An unchanged factor means there is nothing to do, and without both axes there is no window to
  // scale.
  if (page == nullptr || aNewZoom == z || fPlot->AxeX == nullptr || fPlot->AxeY == nullptr) return;
  page->Zoom = aNewZoom;
  fPlot->Zoom = aNewZoom;
  // The setter may be empty, so it is tested. It runs with the new zoom already in the plot and
  // before the axes are scaled.
  if (fPlot->SetPlotOrig) fPlot->SetPlotOrig(fLayout, fLayout.NoOrientSel, nullptr);
  MLPrintZoomAxis(z, aNewZoom, fPlot->AxeX->ValLow, fPlot->AxeX->ValUp);
  MLPrintZoomAxis(z, aNewZoom, fPlot->AxeY->ValLow, fPlot->AxeY->ValUp);
  // Done before the refresh, so that the page already holds the new window when the view is
  // redrawn.
  RecordWindow();
  StoreVariables();
}

void TModuleLayoutPrintForm::OnClickZoomIn() {
  if (fPlot->AxeX == nullptr) return;
  Zoom(MLPrintZoomedIn(fPlot->Zoom, fPlot->AxeX->ValUp - fPlot->AxeX->ValLow));
}

void TModuleLayoutPrintForm::OnClickZoomOut() { Zoom(MLPrintZoomedOut(fPlot->Zoom)); }

// Returning true ends an event here and the view never gets it; events not dealt with go on to the
// base class.
bool TModuleLayoutPrintForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched != fView) return TFormAnc::eventFilter(aWatched, aEvent);
  switch (aEvent->type()) {
    case QEvent::MouseButtonPress: {
      // A drag converts pixels through the axes, so it cannot begin before they exist and the plot
      // has been painted once. The press is still swallowed.
      if (fPlot->AxeX == nullptr || fPlot->AxeY == nullptr || fPlot->NPaint < 1) return true;
      fMouseDown = true;
      fPlot->MouseTool = tMouseTool::mtSceneDragging;
      fDragAt = static_cast<QMouseEvent*>(aEvent)->position().toPoint();
      // Each move is measured from this starting window and not from the previous move, so
      // rounding does not add up along a drag.
      fDragLowX = fPlot->AxeX->ValLow;
      fDragLowY = fPlot->AxeY->ValLow;
      fView->setCursor(Qt::SizeAllCursor);
      return true;
    }
    case QEvent::MouseMove: {
      if (!fMouseDown) return true;
      auto* e = static_cast<QMouseEvent*>(aEvent);
      if ((e->buttons() & (Qt::LeftButton | Qt::RightButton)) == 0) {
        // The button went up outside the view: the drag ends there, as at a release.
        fMouseDown = false;
        fPlot->MouseTool = tMouseTool::mtNone;
        StoreVariables();
        return true;
      }
      // The window follows the pointer; it is drawn again once the button goes up.
      const QPoint p = e->position().toPoint();
      TPlotAxe& x = *fPlot->AxeX;
      TPlotAxe& y = *fPlot->AxeY;
      // Both points are converted through the same axis as it stands now. On a linear axis the
      // shift already given to the window cancels out: at 0.1 per pixel, 30 pixels from the press
      // give a distance of 3, however far the window has moved.
      const double movedX = x.ValSujP(p.x()) - x.ValSujP(fDragAt.x());
      const double movedY = y.ValSujP(p.y()) - y.ValSujP(fDragAt.y());
      MLPrintDragAxis(fDragLowX, movedX, x.ValLow, x.ValUp);
      MLPrintDragAxis(fDragLowY, movedY, y.ValLow, y.ValUp);
      // The page follows at each move, so it already has the final window when the release
      // triggers the redraw.
      RecordWindow();
      return true;
    }
    case QEvent::MouseButtonRelease:
      // A release without an accepted press, such as one made before the first painting, changes
      // nothing.
      if (fMouseDown) {
        fMouseDown = false;
        fPlot->MouseTool = tMouseTool::mtNone;
        StoreVariables();
      }
      return true;
    case QEvent::Leave: fMouseDown = false; break;
    default: break;
  }
  return TFormAnc::eventFilter(aWatched, aEvent);
}

void TModuleLayoutPrintForm::OnClickPrint() {
  // A result other than 0 stops the printing before any report is built.
  if (TransferController().RestoreVariables() != 0) return;
  TPrint print(fVariant.NomF + "-ModuleLayout", T("ModuleLayout", toCapital));
  TMLPrintFormDocument document(fLayout);
  // The print keeps a pointer to the document. Both are declared before the preview and so are
  // destroyed after it.
  print.SetPrintObject(&document);
  TReportPreviewForm preview(this);
  try {
    (void)preview.Execute(this, print, &fVariant);
  } catch (const std::exception& e) {
    ReportError(std::string("PrintPreviewForm: ") + e.what(), "TModuleLayoutPrintForm", "OnClickPrint");
    throw;
  }
  // The printing went through every page: the dialog's page is drawn again.
  fPlot->NPaint = 0;
  // Besides redrawing, this sets the layout's orientation and print-form flag again from the page
  // on show.
  StoreVariables();
}

int TModuleLayoutPrintForm::CanClose() {
  (void)MLDropInvalidPrintPages(fLayout);
  // Closing is never held back. From here on the layout may have no page left, which is why the
  // methods above test Page() for null.
  return mrOk;
}

void TModuleLayoutPrintForm::RevertModel() {
  // The pages and the report switch are given back whole (the pages' bindings follow the page on show).
  fLayout.CopyPrint(*fPrintIN);
}

void TModuleLayoutPrintForm::done(int aResult) {
  TFormAnc::done(aResult);
  // OK and Cancel both come through here, so the layout leaves print mode in either case.
  LeavePrintMode();
}

void TModuleLayoutPrintForm::LeavePrintMode() {
  if (fLeft) return;
  // Makes a second call harmless: done runs first and the destructor later, and by then the layout
  // may show another orientation that must not be overwritten.
  fLeft = true;
  fLayout.NoOrientSel = fNoOrientSelIN;
  fLayout.PaintFromPrintForm = false;
}

}  // namespace tarvik::ui
