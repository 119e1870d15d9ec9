#include "ui/economics/eco_evaluation_form.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <tuple>

#include <QApplication>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QTreeWidgetItemIterator>
#include <QFile>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "base/environment/env_manager.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/economics/currencies.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "plot/simulation/var_simul_plot.h"
#include "simvars/hourly_params.h"
#include "plot/editing/hour_def_plot.h"
#include "plot/economics/fin_results.h"
#include "ui/components/controller/sa_controller_form.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/pump/pump_form.h"
#include "ui/components/pumpcontroller/pump_controller_form.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/components/storage/battery_form.h"
#include "ui/components/storage/generator_form.h"
#include "ui/components/common/currencies_form.h"
#include "ui/components/common/currency_combo.h"
#include "ui/economics/eco_cost_item_form.h"
#include "ui/economics/eco_provision_form.h"
#include "ui/economics/price_list_form.h"
#include "ui/economics/sale_tariff_rules.h"
#include "ui/framework/captioned_widgets.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/enum_combo.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/tabl_view.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/summary_window.h"
#include "util/core/error_codes.h"
#include "util/core/runtime_env.h"
#include "util/files/file_utils.h"
#include "util/text/enum_info.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// The hint of a cell shown whole (none when empty).
constexpr int kUncutHintRole = Qt::UserRole + 2;

// A cell whose text its column cuts tells the whole text as its hint; a cell shown whole has its own hint, if any.
void TipCutCells(QTreeWidget& bTree) {
  // A hint set here is item data: with the tree's signals on it would reach the edit handler as if typed.
  const QSignalBlocker quiet(&bTree);
  const auto tip = [&bTree](QTreeWidgetItem* aItem, int aDepth, const auto& aSelf) -> void {
    for (int c = 0; c < bTree.columnCount(); ++c) {
      const QString text = aItem->text(c);
      const int room = bTree.columnWidth(c) - (c == 0 ? bTree.indentation() * (aDepth + 1) : 0) - 8;
      aItem->setToolTip(c, !text.isEmpty() && QFontMetrics(aItem->font(c)).horizontalAdvance(text) > room
                               ? text
                               : aItem->data(c, kUncutHintRole).toString());
    }
    for (int k = 0; k < aItem->childCount(); ++k) aSelf(aItem->child(k), aDepth + 1, aSelf);
  };
  for (int r = 0; r < bTree.topLevelItemCount(); ++r) tip(bTree.topLevelItem(r), 0, tip);
}

// Columns of the cost trees.
enum : int { kInvName = 0, kInvQuantity, kInvUnitPrice, kInvSign, kInvTotal, kInvUnit, kInvColumns };
enum : int { kOpeName = 0, kOpeSign, kOpeTotal, kOpeUnit, kOpeColumns };
// The item a row shows: the model's item, kept on the row.
constexpr int kEcoItemRole = Qt::UserRole + 1;

QString Q(const std::string& aText) { return QString::fromStdString(aText); }


QString Money(double aValue) { return Q(ReStrN(aValue, 2)); }
QString Amount(double aValue) { return Q(EcoAmountText(aValue)); }

// The platform colour value (red in the low byte) as a style sheet colour.
QString EcoColour(uint32_t aColour) {
  return QStringLiteral("#%1%2%3")
      .arg(aColour & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((aColour >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((aColour >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

QLabel* ValueLabel(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aName));
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setMinimumWidth(80);
  return l;
}

// Which cells of the cost trees the user may type into: rows without sub-items; in the investment tree neither the
// quantity of a component (the variant gives it) or of a component's installation, nor the total of a percentage
// item (its rate and base give it), nor the quantity and unit price while the figures are shown per Wp or per m².
bool InvCellEditable(const TInvestmentCost& aItem, int aColumn, bool aPerUnit) {
  if (!aItem.Subcosts.empty()) return false;
  if (aColumn == kInvTotal) return aItem.ValueType == valAmount;
  if (aColumn != kInvQuantity && aColumn != kInvUnitPrice) return false;
  if (aPerUnit) return false;
  if (aColumn == kInvQuantity && (aItem.IsComponent || aItem.CostIdent == invPVModuleInstall ||
                                  aItem.CostIdent == invInverterInstall || aItem.CostIdent == invBatteryInstall))
    return false;
  return aItem.ValueType == valAmount || aItem.ValueType == valPercentage;
}

// An editor only in the cells the rules allow.
inline constexpr int kTreeRowHeight = 25;
inline constexpr int kTreeHeaderHeight = 23;

// The cost trees' rows are 25 pixels high; a font whose text needs more keeps its own height.
class TRowHeightDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    QSize s = QStyledItemDelegate::sizeHint(aOption, aIndex);
    s.setHeight(std::max(s.height(), kTreeRowHeight));
    return s;
  }
};

// The trees' header is 23 pixels high; titles in a font that needs more keep their own height.
class TTreeHeader : public QHeaderView {
 public:
  explicit TTreeHeader(QWidget* aParent) : QHeaderView(Qt::Horizontal, aParent) {
    setSectionsMovable(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStretchLastSection(true);
  }
  QSize sizeHint() const override {
    QSize s = QHeaderView::sizeHint();
    s.setHeight(std::max(s.height(), kTreeHeaderHeight));
    return s;
  }
};

// A tree's columns at their widths, kept within their limits when the user drags them.
struct TColumnWidth {
  int Column;
  int Width;
  int Min;
  int Max;
};
void SetColumnWidths(QTreeWidget& bTree, const std::vector<TColumnWidth>& aColumns) {
  QHeaderView* h = bTree.header();
  for (const TColumnWidth& c : aColumns) {
    bTree.setColumnWidth(c.Column, c.Width);
    if (c.Min == c.Max) h->setSectionResizeMode(c.Column, QHeaderView::Fixed);
  }
  QObject::connect(h, &QHeaderView::sectionResized, &bTree, [h, aColumns](int aColumn, int, int aSize) {
    for (const TColumnWidth& c : aColumns)
      if (c.Column == aColumn && (aSize < c.Min || aSize > c.Max)) h->resizeSection(aColumn, std::clamp(aSize, c.Min, c.Max));
  });
}

// The left edge of a tree's column in aPanel's coordinates (a sibling of the tree).
int ColumnLeftIn(const QTreeWidget& aTree, int aColumn, const QWidget& aPanel) {
  const QPoint p = aTree.viewport()->mapTo(aTree.window(), QPoint(aTree.header()->sectionViewportPosition(aColumn), 0));
  return aPanel.mapFrom(aTree.window(), p).x();
}

// A totals panel kept under its tree: the tree no higher than its rows, so that while the list is short the panel
// follows its last row (6 pixels under it, 5 under the header of an empty tree), and 6 pixels under the tree once it
// scrolls. aAlign puts the panel's figures under the columns they total, each time the columns move.
class TTotalPanelPlacer : public QObject {
 public:
  TTotalPanelPlacer(QTreeWidget& bTree, QBoxLayout& bPair, std::function<void()> aAlign)
      : QObject(&bTree), fTree(bTree), fPair(bPair), fAlign(std::move(aAlign)) {
    bTree.installEventFilter(this);
    connect(&bTree, &QTreeWidget::itemExpanded, this, [this] { Place(); });
    connect(&bTree, &QTreeWidget::itemCollapsed, this, [this] { Place(); });
    connect(bTree.header(), &QHeaderView::sectionResized, this, [this] { Align(); });
    connect(bTree.header(), &QHeaderView::geometriesChanged, this, [this] { Align(); });
  }
  void Place() {
    int rows = 0;
    bool any = false;
    const QAbstractItemModel* m = fTree.model();
    for (QModelIndex i = m->rowCount() > 0 ? m->index(0, 0) : QModelIndex(); i.isValid(); i = fTree.indexBelow(i)) {
      rows += fTree.visualRect(i).height();
      any = true;
    }
    int h = 2 * fTree.frameWidth() + fTree.header()->sizeHint().height() + rows;
    if (fTree.horizontalScrollBar()->isVisible()) h += fTree.horizontalScrollBar()->sizeHint().height();
    fTree.setMaximumHeight(h);
    fPair.setSpacing(any ? 6 : 5);
    Align();
  }
  void Align() {
    if (fAlign) fAlign();
  }

 protected:
  bool eventFilter(QObject* aObject, QEvent* aEvent) override {
    if (aObject == &fTree && (aEvent->type() == QEvent::Resize || aEvent->type() == QEvent::Show)) Align();
    return false;
  }

 private:
  QTreeWidget& fTree;
  QBoxLayout& fPair;
  std::function<void()> fAlign;
};

// A totals grid (an indent, captions, figures, units in columns 0-3) under its tree's columns: the captions, left
// aligned, end 5 pixels before aSignColumn, the figures 5 pixels before aUnitColumn, and the units begin 10 pixels
// after that column's left edge.
void AlignTotals(const QTreeWidget& aTree, QWidget& bPanel, QGridLayout& bGrid, int aSignColumn, int aUnitColumn) {
  const int sign = ColumnLeftIn(aTree, aSignColumn, bPanel);
  const int unit = ColumnLeftIn(aTree, aUnitColumn, bPanel);
  int captions = 0;
  for (int r = 0; r < bGrid.rowCount(); ++r) {
    if (QLayoutItem* it = bGrid.itemAtPosition(r, 1); it != nullptr && it->widget() != nullptr)
      captions = std::max(captions, it->widget()->sizeHint().width());
    if (QLayoutItem* it = bGrid.itemAtPosition(r, 3); it != nullptr && it->widget() != nullptr)
      it->widget()->setContentsMargins(15, 0, 0, 0);
  }
  bGrid.setColumnMinimumWidth(0, std::max(0, sign - 5 - captions));
  bGrid.setColumnMinimumWidth(2, std::max(0, unit - sign));
}

// A cost tree with its totals panel under it, in a layout of their own within the group (the panel follows the
// tree's last row while the list is short). The caller fills the grid, then hands it to PlaceTotalsUnder.
struct TTreeTotals {
  QVBoxLayout* Pair = nullptr;
  QWidget* Panel = nullptr;
  QGridLayout* Grid = nullptr;
};
TTreeTotals TreeOverTotals(QVBoxLayout& bGroup, QTreeWidget& bTree, QWidget* aParent, const char* aPanelName) {
  TTreeTotals t;
  t.Pair = new QVBoxLayout;
  t.Pair->setContentsMargins(0, 0, 0, 0);
  bGroup.addLayout(t.Pair, 1);
  bGroup.addStretch(0);
  t.Pair->addWidget(&bTree, 1);
  t.Panel = new QWidget(aParent);
  t.Panel->setObjectName(QLatin1String(aPanelName));
  // Its width follows the tree's columns and never widens the box (which would move the columns again).
  t.Panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  t.Grid = new QGridLayout(t.Panel);
  t.Grid->setContentsMargins(0, 0, 0, 0);
  t.Grid->setHorizontalSpacing(0);
  return t;
}
// The filled totals under their tree, kept under its columns and its last row; the returned placing runs again
// after every refill of the tree.
std::function<void()> PlaceTotalsUnder(QTreeWidget& bTree, const TTreeTotals& aTotals, int aSignColumn,
                                       int aUnitColumn) {
  aTotals.Grid->setColumnStretch(4, 1);
  aTotals.Pair->addWidget(aTotals.Panel);
  auto* placer = new TTotalPanelPlacer(bTree, *aTotals.Pair, [&bTree, aTotals, aSignColumn, aUnitColumn] {
    AlignTotals(bTree, *aTotals.Panel, *aTotals.Grid, aSignColumn, aUnitColumn);
  });
  return [placer] { placer->Place(); };
}

class TCostDelegate : public TRowHeightDelegate {
 public:
  TCostDelegate(QObject* aParent, std::function<bool(const QModelIndex&)> aEditable)
      : TRowHeightDelegate(aParent), fEditable(std::move(aEditable)) {}
  QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem& aOption,
                        const QModelIndex& aIndex) const override {
    if (!fEditable(aIndex)) return nullptr;
    return QStyledItemDelegate::createEditor(aParent, aOption, aIndex);
  }

 private:
  std::function<bool(const QModelIndex&)> fEditable;
};

// The hint of a component row's price button; none for a kind without its dialog.
const char* ComponentPriceHint(tInvestmentCostIdent aIdent) {
  switch (aIdent) {
    case invPVModule: return "DefinePVModulePriceInDB";
    case invInverter: return "DefineInverterPriceInDB";
    case invBattery: return "DefineBatteryPriceInDB";
    case invPump: return "DefinePumpPriceInDB";
    case invControllerStAlone:
    case invControllerPumping: return "DefineControllerPriceInDB";
    case invGenerator: return "DefineGeneratorPriceInDB";
    default: return nullptr;
  }
}

QTreeWidget* NewCostTree(QWidget* aParent, const char* aName, int aColumns) {
  // A plain tree widget: its cost cells are edited in place through the cost trees' own delegate (TCostDelegate),
  // which decides which cells take an edit, not the shared value editor and edit frame.
  auto* t = new QTreeWidget(aParent);
  t->setObjectName(QLatin1String(aName));
  t->setHeader(new TTreeHeader(t));
  t->setColumnCount(aColumns);
  t->setRootIsDecorated(true);
  t->setSelectionMode(QAbstractItemView::ExtendedSelection);
  t->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                     QAbstractItemView::EditKeyPressed);
  t->header()->setStretchLastSection(true);
  t->header()->setMinimumSectionSize(20);
  return t;
}

}  // namespace

TEcoEvaluationForm::TEcoEvaluationForm(QWidget* aParent, TVCalcul& bVariant)
    : TFormAnc(aParent, QStringLiteral("EcoEvaluationForm")) {
  SetHelpScreen(kEcoHelpTopic);
  SetCaption(this, {"EconomicEvaluation", toCapital});
  fReadError = fSession.Open(bVariant);

  auto* layout = new QVBoxLayout(this);
  // Thin margins above and below: on a 768-pixel screen the pages get the height the yearly table of a 25-year
  // project needs.
  layout->setContentsMargins(layout->contentsMargins().left(), 4, layout->contentsMargins().right(), 4);
  layout->setSpacing(4);
  auto* top = new QHBoxLayout;
  // The system.
  auto* sys = NewCaptioned<QGroupBox>(*this, this, "SystemGroupB", {"SystemSummary", toCapital});
  auto* sysGrid = new QGridLayout(sys);
  // The summaries only show figures: tight rows, so that the pages below keep their room on a small screen.
  sysGrid->setVerticalSpacing(2);
  fProjectV = new QLabel(sys);
  fProjectV->setObjectName(QStringLiteral("ProjectVLabel"));
  fPNomV = new QLabel(sys);
  fPNomV->setObjectName(QStringLiteral("PNomArrayVLabel"));
  fSystemV = new QLabel(sys);
  fSystemV->setObjectName(QStringLiteral("SystemVLabel"));
  sysGrid->addWidget(fProjectV, 0, 0, 1, 3);
  sysGrid->addWidget(fPNomV, 1, 0, 1, 3);
  sysGrid->addWidget(fSystemV, 2, 0, 1, 3);
  fUsedEnergyCaption = new QLabel(sys);
  fUsedEnergyV = ValueLabel(sys, "UsedEnergyVLabel");
  fUsedEnergyU = new QLabel(sys);
  fExcessCaption = new QLabel(sys);
  fExcessV = ValueLabel(sys, "ExcessEnergyVLabel");
  fExcessU = new QLabel(sys);
  sysGrid->addWidget(fUsedEnergyCaption, 3, 0);
  sysGrid->addWidget(fUsedEnergyV, 3, 1);
  sysGrid->addWidget(fUsedEnergyU, 3, 2);
  sysGrid->addWidget(fExcessCaption, 4, 0);
  sysGrid->addWidget(fExcessV, 4, 1);
  sysGrid->addWidget(fExcessU, 4, 2);
  top->addWidget(sys, 2);
  // The financial summary, or the water cost of a pumping system, in the same place.
  fFinSummary = NewCaptioned<QGroupBox>(*this, this, "FinancialSummaryGroupB", {"FinancialSummary", toCapital});
  auto* fin = new QGridLayout(fFinSummary);
  fin->setVerticalSpacing(2);
  const auto finRow = [&](int aRow, const char* aKey, const char* aName, QLabel*& bValue, QLabel*& bUnit) {
    bValue = AddRow(fin, aRow, {aKey, toCapital}, ValueLabel(fFinSummary, aName), TRowUnit::Later(),
                    QLatin1String(aName));
    bUnit = RowUnit(bValue);
  };
  finRow(0, "TotalYearlyCost", "EnYearlyCostVLabel", fYearlyCostV, fYearlyCostU);
  finRow(1, "Lcoe", "EnergyCostVLabel", fLcoeV, fLcoeU);
  fLcoeCaption = RowCaption(fLcoeV);
  finRow(2, "TotalInstallCost", "InstallCostVLabel", fInstallV, fInstallU);
  finRow(3, "PaybackPeriod", "PaybackSummaryVLabel", fPaybackV, fPaybackU);
  // What the summary's figures are: the costs' help, as the cost tool bars give it.
  auto* summaryHelp = new QPushButton(fFinSummary);
  summaryHelp->setObjectName(QStringLiteral("SummaryHelpBtn"));
  summaryHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  summaryHelp->setToolTip(UiText("Help", toCapital));
  connect(summaryHelp, &QPushButton::clicked, this, [this] { WHelp(kEcoCostsHelpTopic); });
  // Over the four rows, not in the first alone: the button is taller than a row, and a taller summary would take
  // the room of the yearly table below on a small screen.
  fin->addWidget(summaryHelp, 0, 3, 4, 1, Qt::AlignRight | Qt::AlignTop);
  top->addWidget(fFinSummary, 2);
  fWaterSummary = NewCaptioned<QGroupBox>(*this, this, "WaterCostGroupB", {"WaterCost", toCapital});
  auto* water = new QGridLayout(fWaterSummary);
  water->setVerticalSpacing(2);
  fWaterUsedV = AddRow(water, 0, {"WaterPumped", toCapital}, ValueLabel(fWaterSummary, "WaterUsedVLabel"),
                       TRowUnit::Later(), QStringLiteral("WaterUsedVLabel"));
  fWaterCostV = AddRow(water, 1, {"TotalYearlyCost", toCapital}, ValueLabel(fWaterSummary, "WaterTotCostVLabel"),
                       TRowUnit::Later(), QStringLiteral("WaterTotCostVLabel"));
  fWaterM3V = AddRow(water, 2, {"WaterCost", toCapital}, ValueLabel(fWaterSummary, "Waterm3CostVLabel"),
                     TRowUnit::Later(), QStringLiteral("Waterm3CostVLabel"));
  top->addWidget(fWaterSummary, 2);
  fWarning = new QLabel(this);
  fWarning->setObjectName(QStringLiteral("WarningLabel"));
  fWarning->setWordWrap(true);
  fWarning->setAlignment(Qt::AlignCenter);
  fWarning->setMinimumWidth(260);
  fWarning->setMargin(6);
  top->addWidget(fWarning, 2);
  layout->addLayout(top);

  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl"));
  fPages->addTab(BuildCostsPage(), QString());
  fPages->addTab(BuildFinancialPage(), QString());
  fPages->addTab(BuildSalePage(), QString());
  fPages->addTab(BuildConsumptionPage(), QString());
  fPages->addTab(BuildResultsPage(), QString());
  fPages->addTab(BuildCarbonPage(), QString());
  SetTabCaption(fPages, 0, {"InvestmentAndCharges", toCapital});
  SetTabCaption(fPages, 1, {"FinancialParameters", toCapital});
  SetTabCaption(fPages, 2, {IsOpenPumping() ? "WaterSale" : "ElectricitySale", toCapital});
  SetTabCaption(fPages, 3, {"SelfConsSaving", toCapital});
  SetTabCaption(fPages, 4, {"FinancialResults", toCapital});
  SetTabCaption(fPages, 5, {"CarbonBalance", toCapital});
  // The price of the energy no longer bought: only for a variant that consumes its own energy.
  fPages->setTabVisible(static_cast<int>(tEcoPage::Economy),
                        fSession.IsOpen() && fSession.Variant().UsesSelfConsumption() &&
                            fSession.Variant().SelfConsumptionDefined());
  layout->addWidget(fPages, 1);
  WatchPageControl(fPages);

  AddButtonRow(layout, brOKCancel | brHelp);
  QPushButton* overview = ButtonRow()->AddButton(QStringLiteral("SystemOverviewBtn"), "SystemOverview", [this] {
    if (TransferController().RestoreVariables() != 0) return;
    Refresh();
    ShowSummaryWindow(this);
  });
  ButtonRow()->OkButton()->setToolTip(UiText("Save_Infin"));
  const tSystemType kind = fSession.IsOpen() ? fSession.Variant().GetSystemType() : stNone;
  overview->setVisible(kind == stGrid || kind == stDCGrid);
  // The carbon balance is that of the energy a grid system injects.
  fPages->setTabVisible(static_cast<int>(tEcoPage::Carbon), kind == stGrid || kind == stDCGrid);
  connect(fPages, &QTabWidget::currentChanged, this, [this] { Refresh(); });
  // The hints keep Qt's own pauses: Qt has no application-wide pause before a hint nor one before it hides (the
  // style gives the first, the length of the text the second), and a style put over the whole application by this
  // dialog would change every window's look.
  // Room for the yearly table of a project's usual life where the screen has it; a small screen's work area
  // takes the window down to its pages' least height, which fits there.
  resize(1160, 900);
}

TEcoEvaluationForm::~TEcoEvaluationForm() = default;

bool TEcoEvaluationForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (fPages != nullptr && aWatched == fPages->tabBar() && aEvent->type() == QEvent::MouseButtonPress) {
    const int at = fPages->tabBar()->tabAt(static_cast<QMouseEvent*>(aEvent)->position().toPoint());
    const QWidget* page = at >= 0 ? fPages->widget(at) : nullptr;
    if (page != nullptr && !page->isEnabledTo(fPages)) {
      UiMessages().Tell(this, UiText("DefineInvestmentAndOpCosts"), UiText("Warning", toCapital), mtWarning);
      return true;
    }
  }
  return TFormAnc::eventFilter(aWatched, aEvent);
}

bool TEcoEvaluationForm::IsOpenPumping() const {
  return fSession.IsOpen() && fSession.Variant().GetSystemType() == stPumping;
}

bool TEcoEvaluationForm::Run(QWidget* aParent, TVCalcul& bVariant) {
  TEcoEvaluationForm dlg(aParent, bVariant);
  if (!dlg.ReadError().IsEmpty()) {
    UiMessages().Tell(aParent, Q(dlg.ReadError().EMessage), UiText("Error", toCapital), mtError);
    return false;
  }
  dlg.Execute();
  return dlg.WroteChange();
}

// ---- Pages ----

QWidget* TEcoEvaluationForm::BuildCostsPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("CostsTab"));
  auto* v = new QVBoxLayout(page);
  auto* row = new QHBoxLayout;
  auto* currencyBox = new QGroupBox(page);
  SetCaption(currencyBox, {"Currency", toCapital});
  auto* cl = new QHBoxLayout(currencyBox);
  fCurrency = new QComboBox(currencyBox);
  fCurrency->setObjectName(QStringLiteral("CurrencyComboB"));
  fCurrency->setMinimumWidth(180);
  cl->addWidget(fCurrency);
  fRates = NewCaptioned<QPushButton>(*this, currencyBox, "RatesButton", {"Rates", toCapital});
  fRates->setToolTip(UiText("ShowDefineExchRates"));
  // The evaluation's amounts stay in their currency whatever rates the list gets: only the offer of the box follows.
  connect(fRates, &QPushButton::clicked, this, [this] { OnClickRates(); });
  cl->addWidget(fRates);
  row->addWidget(currencyBox);
  fValuesFrame = NewCaptioned<QGroupBox>(*this, page, "ValuesRadioGr", {"Values", toCapital});
  auto* vl = new QHBoxLayout(fValuesFrame);
  fValues = new QButtonGroup(fValuesFrame);
  for (const auto& [kind, key, name] : {std::tuple{pkGlobal, "Global", "valuesGlobal"},
                                        std::tuple{pkByWp, "ByWp", "valuesByWp"},
                                        std::tuple{pkBySqm, "BySqm", "valuesBySqm"}}) {
    auto* b = NewCaptioned<QRadioButton>(*this, fValuesFrame, name, {key, toCapital});
    fValues->addButton(b, static_cast<int>(kind));
    vl->addWidget(b);
  }
  row->addWidget(fValuesFrame);
  row->addStretch(1);
  v->addLayout(row);
  connect(fCurrency, &QComboBox::activated, this, [this](int i) { OnCurrencyChosen(i); });

  auto* trees = new QHBoxLayout;
  auto* inv = NewCaptioned<QGroupBox>(*this, page, "InstallCostsGroupB", {"InstallCosts", toCapital});
  auto* il = new QVBoxLayout(inv);
  fInvTree = NewCostTree(inv, "InvestmentCostsTree", kInvColumns);
  fInvTree->setItemDelegate(new TCostDelegate(fInvTree, [this](const QModelIndex& aIndex) {
    const auto* item = reinterpret_cast<const TInvestmentCost*>(aIndex.siblingAtColumn(0).data(kEcoItemRole).value<quintptr>());
    return item != nullptr && InvCellEditable(*item, aIndex.column(), fDisplay.PerUnit);
  }));
  // The unit column, the last, takes the width the others leave: no blank strip beside it in a wide window.
  SetColumnWidths(*fInvTree, {{kInvName, 200, 140, 350}, {kInvQuantity, 80, 70, 180}, {kInvUnitPrice, 100, 76, 150},
                              {kInvSign, 25, 25, 25}, {kInvTotal, 120, 75, 200}});
  AddCostToolbar(il, true);
  const TTreeTotals invTotals = TreeOverTotals(*il, *fInvTree, inv, "TotalPanel");
  QGridLayout* totals = invTotals.Grid;
  fTotalInstallV = AddRow(totals, 0, {"TotalInstallCost", toCapital}, ValueLabel(inv, "TotalInstallCostPLabel"),
                          TRowUnit::Later(), QStringLiteral("TotalInstallCostPLabel"), 1);
  fDepreciableV = AddRow(totals, 1, {"DepreciablePart", toCapital}, ValueLabel(inv, "DepreciablePartPLabel"),
                         TRowUnit::Later(), QStringLiteral("DepreciablePartPLabel"), 1);
  // What the depreciable part is: the help of the financial parameters, where the depreciation is set.
  auto* deprecHelp = new QPushButton(inv);
  deprecHelp->setObjectName(QStringLiteral("DepreciationHelpBtn"));
  deprecHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  deprecHelp->setFlat(true);
  deprecHelp->setToolTip(UiText("Help", toCapital));
  connect(deprecHelp, &QPushButton::clicked, this, [this] { WHelp(kEcoFinancialHelpTopic); });
  // At the sign column's left edge, before the figure (which ends at the unit column).
  totals->addWidget(deprecHelp, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
  fPlaceTotals.push_back(PlaceTotalsUnder(*fInvTree, invTotals, kInvSign, kInvUnit));
  trees->addWidget(inv, 55);
  auto* ope = NewCaptioned<QGroupBox>(*this, page, "OperatingCostsGroupB", {"OpeCosts", toCapital});
  auto* ol = new QVBoxLayout(ope);
  fOpeTree = NewCostTree(ope, "OperatingCostsTree", kOpeColumns);
  fOpeTree->setItemDelegate(new TCostDelegate(fOpeTree, [](const QModelIndex& aIndex) {
    const auto* item = reinterpret_cast<const TOperatingCost*>(aIndex.siblingAtColumn(0).data(kEcoItemRole).value<quintptr>());
    return item != nullptr && item->Subcosts.empty() && aIndex.column() == kOpeTotal;
  }));
  fOpeTree->setColumnWidth(kOpeName, 169);
  // The unit column as wide as the currency it shows. The yearly total's unit under it (currency/year) is wider: the
  // total's figure then moves left to leave it room, rather than the names giving up theirs on a narrow window.
  fOpeTree->header()->setSectionResizeMode(kOpeUnit, QHeaderView::ResizeToContents);
  SetColumnWidths(*fOpeTree, {{kOpeSign, 27, 27, 27}, {kOpeTotal, 138, 30, 200}});
  // The names take the room the figures leave ("Provision for inverter replacement" whole).
  fOpeTree->header()->setStretchLastSection(false);
  fOpeTree->header()->setSectionResizeMode(kOpeName, QHeaderView::Stretch);

  AddCostToolbar(ol, false);
  const TTreeTotals opeTotals = TreeOverTotals(*ol, *fOpeTree, ope, "YearlyCostTotalPanel");
  fYearlyOpeV = AddRow(opeTotals.Grid, 0, {"YearlyCost", toCapital}, ValueLabel(ope, "YearlyCostVLabel"), TRowUnit::Later(),
                       QStringLiteral("YearlyCostVLabel"), 1);
  fPlaceTotals.push_back(PlaceTotalsUnder(*fOpeTree, opeTotals, kOpeSign, kOpeUnit));
  trees->addWidget(ope, 45);
  v->addLayout(trees, 1);
  connect(fInvTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int c) { OnCostEdited(i, c); });
  connect(fOpeTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int c) { OnCostEdited(i, c); });
  for (QTreeWidget* t : {fInvTree, fOpeTree}) {
    connect(t, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateCostActions(); });
    connect(t->header(), &QHeaderView::sectionResized, this, [t] { TipCutCells(*t); });
    // Delete removes the selected rows, as the tool bar's button does.
    auto* del = new QShortcut(QKeySequence::Delete, t, nullptr, nullptr, Qt::WidgetShortcut);
    const bool investment = t == fInvTree;
    connect(del, &QShortcut::activated, this, [this, investment] { OnRemoveCosts(investment); });
  }
  return page;
}

QWidget* TEcoEvaluationForm::BuildFinancialPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("FinancialTab"));
  auto* h = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  const TRowUnit perYear = TRowUnit::Text(QStringLiteral("%/") + UiText("Year"));
  auto* period = new QGroupBox(page);
  SetCaption(period, {"SimulationPeriod", toCapital});
  auto* pg = new QGridLayout(period);
  AddEditRow(pg, 0, {"ProjectLifeTime", toCapital}, "Years", QStringLiteral("ProjectLifeEdit"), 5);
  AddEditRow(pg, 1, {"StartYear", toCapital}, {}, QStringLiteral("YearDebEdit"), 5);
  pg->setRowStretch(2, 1);
  // The period beside the expenses on one row: the page fits below the summaries of a small screen.
  auto* top = new QHBoxLayout;
  top->addWidget(period);
  left->addLayout(top);
  fVariationsBox =
      NewCaptioned<QGroupBox>(*this, page, "ProjectedVariationsGroupB", {"ProjectedVariations", toCapital});
  auto* vg = new QGridLayout(fVariationsBox);
  AddEditRow(vg, 0, {"Inflation", toCapital}, perYear, QStringLiteral("InflationRateEdit"), 6);
  AddEditRow(vg, 1, {"DiscountRate", toCapital}, perYear, QStringLiteral("DiscountRateEdit"), 6);
  auto* prodFrame = new QWidget(fVariationsBox);
  prodFrame->setObjectName(QStringLiteral("ProdVariationFrame"));
  auto* pl = new QGridLayout(prodFrame);
  pl->setContentsMargins(0, 0, 0, 0);
  auto* prodGroup = new QButtonGroup(prodFrame);
  fProdLinear = NewCaptioned<QRadioButton>(*this, prodFrame, "ProdVariationLinearRadio", {"ProdVariation", toCapital});
  fProdAging = NewCaptioned<QRadioButton>(*this, prodFrame, "ProdVariationAgingRadio", {"AgeToolResults", toCapital});
  prodGroup->addButton(fProdLinear, static_cast<int>(redLinear));
  prodGroup->addButton(fProdAging, static_cast<int>(redAging));
  pl->addWidget(fProdLinear, 0, 0);
  pl->addWidget(NewEdit(QStringLiteral("ProdVariationEdit"), 6, prodFrame), 0, 1);
  pl->addWidget(new QLabel(perYear.Text(), prodFrame), 0, 2);
  pl->addWidget(fProdAging, 1, 0, 1, 3);
  vg->addWidget(prodFrame, 2, 0, 1, 3);
  left->addWidget(fVariationsBox);
  auto* expenses = new QGroupBox(page);
  SetCaption(expenses, {"IncomeDependentExpenses", toCapital});
  auto* eg = new QGridLayout(expenses);
  AddEditRow(eg, 0, {"Dividends", toCapital}, perYear, QStringLiteral("DividendRateEdit"), 6);
  AddEditRow(eg, 1, {"IncomeTax", toCapital}, perYear, QStringLiteral("IncomeTaxEdit"), 6);
  AddEditRow(eg, 2, {"OtherIncomeTax", toCapital}, perYear, QStringLiteral("IncomeTax2Edit"), 6);
  top->addWidget(expenses);
  auto* deprec = new QGroupBox(page);
  SetCaption(deprec, {"Depreciation", toCapital});
  auto* dl = new QVBoxLayout(deprec);
  // A plain tree widget: the depreciable assets, read only.
  fDeprecTree = new QTreeWidget(deprec);
  fDeprecTree->setObjectName(QStringLiteral("DepreciableAssetsTree"));
  fDeprecTree->setColumnCount(4);
  fDeprecTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fDeprecTree->setColumnWidth(0, 220);
  // Every head whole ("Depreciation period"); the names take the rest.
  fDeprecTree->header()->setStretchLastSection(false);
  fDeprecTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c < 4; ++c) fDeprecTree->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  connect(fDeprecTree->header(), &QHeaderView::sectionResized, this, [this] { TipCutCells(*fDeprecTree); });
  fDeprecTree->setItemDelegate(new TRowHeightDelegate(fDeprecTree));
  auto* deprecPair = new QVBoxLayout;
  deprecPair->setContentsMargins(0, 0, 0, 0);
  dl->addLayout(deprecPair, 1);
  dl->addStretch(0);
  deprecPair->addWidget(fDeprecTree, 1);
  auto* deprecPanel = new QWidget(deprec);
  deprecPanel->setObjectName(QStringLiteral("TotalDepreciableAssetPanel"));
  deprecPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  auto* deprecTotal = new QHBoxLayout(deprecPanel);
  deprecTotal->setContentsMargins(0, 0, 0, 0);
  fTotalDeprecV = ValueLabel(deprecPanel, "TotalDepreciableVLabel");
  fTotalDeprecV->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  deprecTotal->addWidget(fTotalDeprecV);
  deprecTotal->addStretch(1);
  deprecPair->addWidget(deprecPanel);
  // The total under the depreciable column, 5 pixels in from its left edge.
  auto* deprecPlacer = new TTotalPanelPlacer(*fDeprecTree, *deprecPair, [this, deprecPanel, deprecTotal] {
    deprecTotal->setContentsMargins(std::max(0, ColumnLeftIn(*fDeprecTree, 3, *deprecPanel) + 5), 0, 0, 0);
  });
  fPlaceTotals.push_back([deprecPlacer] { deprecPlacer->Place(); });
  left->addWidget(deprec, 1);
  h->addLayout(left, 1);

  auto* financing = NewCaptioned<QGroupBox>(*this, page, "FinancingGroupB", {"Financing", toCapital});
  auto* fg = new QVBoxLayout(financing);
  auto* fgGrid = new QGridLayout;
  fInvestmentV = AddRow(fgGrid, 0, {"Investment", toCapital}, ValueLabel(financing, "TotalInvestmentVLabel"),
                        TRowUnit::Later(), QStringLiteral("TotalInvestmentVLabel"));
  AddEditRow(fgGrid, 1, {"OwnFunds", toCapital}, TRowUnit::Later(), QStringLiteral("OwnFundsEdit"), 14);
  AddEditRow(fgGrid, 2, {"Subsidies", toCapital}, TRowUnit::Later(), QStringLiteral("SubsidiesEdit"), 14);
  fg->addLayout(fgGrid);
  auto* loansHead = new QHBoxLayout;
  auto* loansCaption = new QLabel(financing);
  SetCaption(loansCaption, {"Loans", toCapital});
  loansHead->addWidget(loansCaption);
  // A picture with its words as the hint, as the cost tool bars' add button.
  fAddLoan = new QPushButton(financing);
  fAddLoan->setObjectName(QStringLiteral("AddLoanBtn"));
  fAddLoan->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  loansHead->addWidget(fAddLoan);
  loansHead->addStretch(1);
  fg->addLayout(loansHead);
  auto* loans = new QWidget(financing);
  loans->setObjectName(QStringLiteral("LoansPanel"));
  fLoanGrid = new QGridLayout(loans);
  fLoanGrid->setContentsMargins(0, 0, 0, 0);
  fLoanGrid->setColumnStretch(8, 1);
  fg->addWidget(loans);
  auto* balance = new QHBoxLayout;
  fBalanceCaption = new QLabel(financing);
  fBalanceCaption->setObjectName(QStringLiteral("FinancingBalanceLabel"));
  fBalanceV = ValueLabel(financing, "FinancingBalanceVLabel");
  balance->addWidget(fBalanceCaption);
  balance->addWidget(fBalanceV);
  balance->addStretch(1);
  fg->addLayout(balance);
  fFinancingView = new TPlotView(financing);
  fFinancingView->setObjectName(QStringLiteral("FinancingChart"));
  fFinancingView->setMinimumSize(300, 180);
  fg->addWidget(fFinancingView, 1);
  fg->addStretch(1);
  auto* help = NewCaptioned<QPushButton>(*this, financing, "FinancialParametersHelpBtn", {"Help", toCapital});
  connect(help, &QPushButton::clicked, this, [this] { WHelp(kEcoFinancialHelpTopic); });
  fg->addWidget(help, 0, Qt::AlignRight);
  h->addWidget(financing, 1);
  connect(fAddLoan, &QPushButton::clicked, this, [this] { OnAddLoan(); });
  return page;
}

QWidget* TEcoEvaluationForm::BuildResultsPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("ResultsTab"));
  auto* h = new QHBoxLayout(page);
  // Thin margins above and below, as in the detailed group: the yearly table of a 25-year project fits a 768-pixel
  // screen (29 rows of 17.2 pixels).
  h->setContentsMargins(h->contentsMargins().left(), 2, h->contentsMargins().right(), 2);
  auto* left = new QVBoxLayout;
  auto* print = NewCaptioned<QCheckBox>(*this, page, "PrintReport2CheckB", {"ShowAnalysisInReport", toCapital});
  left->addWidget(print);
  const auto group = [&](const char* aName, const TTextKey& aKey,
                         std::initializer_list<std::pair<const char*, const char*>> aRows) {
    auto* g = NewCaptioned<QGroupBox>(*this, page, aName, aKey);
    auto* grid = new QGridLayout(g);
    int r = 0;
    for (const auto& [key, name] : aRows)
      AddRow(grid, r++, {key, toCapital}, ValueLabel(g, name), TRowUnit::Later(), QLatin1String(name));
    left->addWidget(g);
  };
  group("InstallCostResultsGroupB", {"InstallCosts", toCapital},
        {{"TotalInstallCost", "InstallCost2VLabel"}, {"DepreciablePart", "DepreciablePart2VLabel"}});
  group("FinancingResultsGroupB", {"Financing", toCapital},
        {{"OwnFunds", "OwnFunds2VLabel"},
         {"Subsidies", "Subsidies2VLabel"},
         {"Loans", "Loan2VLabel"},
         {"TotalFinancing", "TotalFinancingVLabel"}});
  group("ExpensesResultsGroupB", {"Expenses", toCapital},
        {{"LoanAnnuities", "LoanAnnuitiesVLabel"},
         {"OpeCosts", "OpexVLabel"},
         {"TotalYearlyCost", "TotalExpensesVLabel"},
         {IsOpenPumping() ? "WaterCost" : "Lcoe", "LcoeVLabel"}});
  group("SummaryGroupB", {"ReturnOnInvest", toCapital},
        {{"PaybackPeriod", "PaybackPeriodVLabel"},
         {"ReturnOnInvest", "RoiVLabel"},
         {"InternalRateOfReturn", "IRRVLabel"},
         {"NetPresentValue", "NpvVLabel"}});
  left->addStretch(1);
  h->addLayout(left);
  auto* detail = NewCaptioned<QGroupBox>(*this, page, "ChartGroupB", {"Detailed", toCapital});
  auto* dl = new QVBoxLayout(detail);
  dl->setContentsMargins(dl->contentsMargins().left(), 2, dl->contentsMargins().right(), 2);
  dl->setSpacing(2);
  // The four views of the results: the yearly table, the yearly and the cumulative cash flows, the use of income.
  auto* views = new QHBoxLayout;
  fResultViews = new QButtonGroup(detail);
  for (const auto& [view, name, key] : {std::tuple{1, "DetailedResultsBtn", "DetailedResults"},
                                        std::tuple{2, "YearlyCashFlowGraphBtn", "YearlyCashFlow"},
                                        std::tuple{3, "CumulCashFlowGraphBtn", "CumulativeCashFlow"},
                                        std::tuple{4, "IncomeAllocationButton", "IncomeAllocation"}}) {
    auto* b = NewCaptioned<QPushButton>(*this, detail, name, {key, toCapital});
    b->setCheckable(true);
    b->setChecked(view == 1);
    fResultViews->addButton(b, view);
    views->addWidget(b);
  }
  // The year of the use of income and the help on the buttons' row, not on rows of their own below: the yearly
  // table keeps the height of a project's usual life on a small screen.
  fExpensesYearLabel = new QLabel(detail);
  fExpensesYearLabel->setObjectName(QStringLiteral("ExpensesYearLabel"));
  SetCaption(fExpensesYearLabel, {"Year", toCapital});
  fExpensesYear = new QComboBox(detail);
  fExpensesYear->setObjectName(QStringLiteral("ExpensesYearComboB"));
  fExpensesYearLabel->setBuddy(fExpensesYear);
  views->addSpacing(12);
  views->addWidget(fExpensesYearLabel);
  views->addWidget(fExpensesYear);
  views->addStretch(1);
  auto* help = NewCaptioned<QPushButton>(*this, detail, "ResultsHelpBtn", {"Help", toCapital});
  connect(help, &QPushButton::clicked, this, [this] { WHelp(kEcoResultsHelpTopic); });
  views->addWidget(help);
  connect(fResultViews, &QButtonGroup::idClicked, this, [this](int aView) { ShowResultView(aView); });
  dl->addLayout(views);
  // The yearly results table, painted from the row of its scroll bar on.
  auto* tableRow = new QHBoxLayout;
  fDetailView = new TTablView(detail);
  fDetailView->setObjectName(QStringLiteral("DetailedTableImage"));
  fDetailView->setMinimumSize(360, 260);
  tableRow->addWidget(fDetailView, 1);
  fDetailScroll = new QScrollBar(Qt::Vertical, detail);
  fDetailScroll->setObjectName(QStringLiteral("ResultsTabScrollbar"));
  fDetailScroll->hide();
  tableRow->addWidget(fDetailScroll);
  dl->addLayout(tableRow, 1);
  connect(fDetailScroll, &QScrollBar::valueChanged, this, [this](int aRow) {
    if (!fDetailTable || fResultView != 1) return;
    fDetailTable->ScrollBar.Position = aRow;
    fDetailView->update();
  });
  fResultPlotView = new TPlotView(detail);
  fResultPlotView->setObjectName(QStringLiteral("PlotImage"));
  fResultPlotView->setMinimumSize(360, 260);
  fResultPlotView->hide();
  dl->addWidget(fResultPlotView, 1);
  h->addWidget(detail, 1);
  return page;
}

QWidget* TEcoEvaluationForm::DetailedTableView() const { return fDetailView; }

void TEcoEvaluationForm::resizeEvent(QResizeEvent* aEvent) {
  TFormAnc::resizeEvent(aEvent);
  // The table's rows that fit follow the page's height: once the layout has given the table its new size too.
  if (FormReady() && ActivePage() == tEcoPage::Results) UpdateResultsPage();
  QTimer::singleShot(0, this, [this] {
    if (FormReady() && ActivePage() == tEcoPage::Results) UpdateResultsPage();
  });
}

void TEcoEvaluationForm::ShowResultView(int aView) {
  if (aView < 1 || aView > 4) return;
  fResultView = aView;
  if (QAbstractButton* b = fResultViews->button(aView)) b->setChecked(true);
  if (!FormReady() || TransferController().RestoreVariables() != 0) return;
  Refresh();
}

QLabel* TEcoEvaluationForm::ResultLabel(const char* aName) const {
  return findChild<QLabel*>(QLatin1String(aName));
}

// ---- Bindings ----

void TEcoEvaluationForm::OnExecute() {
  if (!fSession.IsOpen()) return;
  TTransferController& c = TransferController();
  TEcoEvaluation& e = fSession.Eco();
  AddRecRadioEnumT<tPriceKind>(c, kEcoPriceKindId, [&e] { return e.PriceKind; },
                               [&e](tPriceKind k) { e.PriceKind = k; }, fValuesFrame, fValues);
  BindFinancial();
  BindSale();
  BindConsumption();
  BindResults();
  BindCarbon();
  FillCurrencies(true);
  c.OnVariableChanged = [this] { Refresh(); };
  Refresh();
}

void TEcoEvaluationForm::BindFinancial() {
  TTransferController& c = TransferController();
  TEcoEvaluation& e = fSession.Eco();
  AddRecIntVar(c, kEcoProjectLifeId, 1, kEcoMaxYears, e.ProjectLife, Named<QLineEdit>("ProjectLifeEdit"));
  AddRecIntVar(c, kEcoStartYearId, 2000, 2100, e.StartYear, Named<QLineEdit>("YearDebEdit"));
  // Inflation within ±100 % and a loan's rate from 0 to 100 %: the evaluation's check refuses any other rate, so the
  // edit refuses it where it is typed rather than at OK.
  c.AddRecReal(kEcoInflationId, {.NCar = 5, .NDec = 2, .Min = -100, .Max = 100, .Mult = 100, .Options = tcoElimRounded}, e.InflationRate,
               Named<QLineEdit>("InflationRateEdit"));
  c.AddRecReal(kEcoDiscountRateId,
               {.NCar = 5, .NDec = 2, .Min = kEcoDiscountRateMin * 100, .Max = 100, .Mult = 100, .Options = tcoElimRounded}, e.DiscountRate,
               Named<QLineEdit>("DiscountRateEdit"));
  c.AddRecReal(kEcoOwnFundsId, {.NCar = 22, .NDec = 2, .Min = 0, .Max = kEcoMaxAmount, .Options = tcoElimRounded | tcoMoney}, e.OwnFunds,
               Named<QLineEdit>("OwnFundsEdit"));
  c.AddRecReal(kEcoSubsidiesId, {.NCar = 22, .NDec = 2, .Min = 0, .Max = kEcoMaxAmount, .Options = tcoElimRounded | tcoMoney}, e.Subsidies,
               Named<QLineEdit>("SubsidiesEdit"));
  c.AddRecReal(kEcoDividendRateId, {.NCar = 6, .NDec = 2, .Min = 0, .Max = 100, .Mult = 100}, e.DividendRate,
               Named<QLineEdit>("DividendRateEdit"));
  c.AddRecReal(kEcoIncomeTaxId, {.NCar = 6, .NDec = 2, .Min = 0, .Max = 100, .Mult = 100}, e.ProfitTaxRate,
               Named<QLineEdit>("IncomeTaxEdit"));
  c.AddRecReal(kEcoIncomeTax2Id, {.NCar = 6, .NDec = 2, .Min = 0, .Max = 100, .Mult = 100}, e.ProfitTax2Rate,
               Named<QLineEdit>("IncomeTax2Edit"));
  c.AddRecReal(kEcoProdVariationId, {.NCar = 6, .NDec = 2, .Min = -100, .Max = 100, .Mult = 100}, e.ProdReduction,
               Named<QLineEdit>("ProdVariationEdit"));
  // One binding a button, not a choice of the pair: a new evaluation's production variation (none) leaves both
  // off, and nothing chosen there yet is no wrong entry that would hold the page, its loans and the other tabs.
  for (const auto& [id, button, type] : {std::tuple{kEcoProdLinearId, fProdLinear, redLinear},
                                         std::tuple{kEcoProdAgingId, fProdAging, redAging}})
    c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(
        id, button, static_cast<long long>(type), [&e] { return static_cast<long long>(e.ProdReductionType); },
        [&e](long long v) { e.ProdReductionType = static_cast<tProdRecutionType>(v); }));
  BuildLoanRows();
}

void TEcoEvaluationForm::BuildLoanRows() {
  TEcoEvaluation& e = fSession.Eco();
  for (size_t i = 0; i < e.LoanList.size() && i < kEcoMaxLoans; ++i) AddLoanRow(*e.LoanList[i]);
  TransferController().StoreValues();
}

int TEcoEvaluationForm::NextFreeLoanId() {
  int id = kEcoLoanFirstId;
  while (TransferController().GetTransferControl(id) != nullptr) ++id;
  return id;
}

void TEcoEvaluationForm::AddLoanRow(TLoan& bLoan) {
  TTransferController& c = TransferController();
  QWidget* panel = fLoanGrid->parentWidget();
  const int row = static_cast<int>(fLoanRows.size());
  TLoanRow r;
  r.Loan = &bLoan;
  // The row's controls are named after its first ID: the scripted design runs find a row's edits by it.
  r.FirstId = NextFreeLoanId();
  const QString n = QString::number(r.FirstId);
  r.Type = new QComboBox(panel);
  r.Type->setObjectName(QStringLiteral("LoanTypeCBox") + n);
  for (const auto& [t, key] : {std::pair{ltFixedAnnuity, "FixedAnnuityLoan"},
                               std::pair{ltFixedAmortization, "FixedAmortizationLoan"}, std::pair{ltInFine, "InFineLoan"}})
    r.Type->addItem(UiText(key, toCapital), static_cast<int>(t));
  // The list drops down wider than the box: the types' names are long.
  r.Type->view()->setMinimumWidth(200);
  r.Amount = NewEdit(QStringLiteral("LoanAmountEdit") + n, 14, panel);
  r.Currency = new QLabel(panel);
  r.Duration = NewEdit(QStringLiteral("LoanDurationEdit") + n, 4, panel);
  r.Years = new QLabel(UiText("Years"), panel);
  r.Rate = NewEdit(QStringLiteral("LoanRateEdit") + n, 6, panel);
  r.Percent = new QLabel(QStringLiteral("%"), panel);
  r.Delete = new QPushButton(QStringLiteral("\u2715"), panel);
  r.Delete->setObjectName(QStringLiteral("DeleteLoanBtn") + n);
  r.Delete->setToolTip(UiText("UiEcoDeleteLoan"));
  r.Delete->setMaximumWidth(32);
  PlaceLoanRow(r, row);
  // Shown now, not at the layout's next turn: a row added is there to be typed into at once.
  for (QWidget* w : r.Widgets()) w->setVisible(true);
  TLoan* loan = &bLoan;
  connect(r.Delete, &QPushButton::clicked, this, [this, loan] { OnDeleteLoan(loan); });
  c.AddRecEnum(NextFreeLoanId(), [loan] { return static_cast<int>(loan->LoanType); },
               [loan](int v) { loan->LoanType = static_cast<tLoanTypeIdent>(v); }, r.Type);
  c.AddRecReal(NextFreeLoanId(), {.NCar = 22, .NDec = 2, .Min = 0, .Max = kEcoMaxAmount, .Options = tcoElimRounded | tcoMoney},
               bLoan.Amount, r.Amount);
  AddRecIntVar(c, NextFreeLoanId(), 1, kEcoMaxYears, bLoan.Duration, r.Duration);
  // A loan's rate: the same bounds as the evaluation's check (see the inflation's binding).
  c.AddRecReal(NextFreeLoanId(), {.NCar = 5, .NDec = 2, .Min = 0, .Max = 100, .Mult = 100, .Options = tcoElimRounded},
               bLoan.Rate, r.Rate);
  fLoanRows.push_back(r);
}

void TEcoEvaluationForm::PlaceLoanRow(const TLoanRow& aRow, int aIndex) {
  int col = 0;
  for (QWidget* w : aRow.Widgets()) fLoanGrid->addWidget(w, aIndex, col++);
}

std::vector<QWidget*> TEcoEvaluationForm::TLoanRow::Widgets() const {
  return {Type, Amount, Currency, Duration, Years, Rate, Percent, Delete};
}

void TEcoEvaluationForm::OnAddLoan() {
  TEcoEvaluation& e = fSession.Eco();
  if (TransferController().RestoreVariables() != 0 || e.LoanList.size() >= kEcoMaxLoans) return;
  e.LoanList.push_back(std::make_unique<TLoan>(ltFixedAnnuity, 0.0, e.ProjectLife, 0.0));
  AddLoanRow(*e.LoanList.back());
  Refresh();
}

void TEcoEvaluationForm::OnDeleteLoan(const TLoan* aLoan) {
  TEcoEvaluation& e = fSession.Eco();
  const auto row = std::find_if(fLoanRows.begin(), fLoanRows.end(), [aLoan](const TLoanRow& r) { return r.Loan == aLoan; });
  const auto loan = std::find_if(e.LoanList.begin(), e.LoanList.end(), [aLoan](const auto& l) { return l.get() == aLoan; });
  if (row == fLoanRows.end() || loan == e.LoanList.end()) return;
  // The row's bindings go before their loan; its controls with it (its delete button once its click is over). The
  // rows below keep their IDs and move up; the IDs freed go to the next loan added.
  TTransferController& c = TransferController();
  for (QWidget* w : row->Widgets()) {
    c.RemoveTransferControl(w);
    fLoanGrid->removeWidget(w);
    w->setObjectName(QString());
    w->hide();
    w->deleteLater();
  }
  const int at = static_cast<int>(row - fLoanRows.begin());
  fLoanRows.erase(row);
  for (int i = at; i < static_cast<int>(fLoanRows.size()); ++i) {
    for (QWidget* w : fLoanRows[static_cast<size_t>(i)].Widgets()) fLoanGrid->removeWidget(w);
    PlaceLoanRow(fLoanRows[static_cast<size_t>(i)], i);
  }
  e.LoanList.erase(loan);
  Refresh();
}

QPushButton* TEcoEvaluationForm::DeleteLoanButton(int aRow) const {
  return aRow >= 0 && aRow < static_cast<int>(fLoanRows.size()) ? fLoanRows[static_cast<size_t>(aRow)].Delete
                                                                 : nullptr;
}

void TEcoEvaluationForm::BindResults() {
  TTransferController& c = TransferController();
  TEcoEvaluation& e = fSession.Eco();
  fIncomeChart = std::make_unique<TFinIncomeChart>(e);
  c.AddRecBoolean(kEcoResultsPrintId, e.PrintFinancial, Named<QCheckBox>("PrintReport2CheckB"));
  // The use of income is shown over the whole project when the dialog opens.
  e.ExpensesChartYear = 0;
  FillExpensesYears();
  AddRecComboVar(c, kEcoExpensesYearId, e.ExpensesChartYear, fExpensesYear);
  // Shown without decimals above a million.
  const auto funds = [](const double& aValue) {
    return [&aValue] { return ReStrN(aValue, EcoFundsDecimals(aValue)); };
  };
  c.AddRecLabel(kEcoResultsOwnFundsId, funds(e.OwnFunds), Named<QLabel>("OwnFunds2VLabel"));
  c.AddRecLabel(kEcoResultsSubsidiesId, funds(e.Subsidies), Named<QLabel>("Subsidies2VLabel"));
}

// ---- Currency ----

namespace {
// The number of the currency whose code is exactly aCode (the box's own matching), 0 when none is.
int ExactCurrencyNb(const TCurrencies& aList, const std::string& aCode) {
  for (int i = aList.Count(); i >= 1; --i)
    if (aList.CurrencyCode(i) == aCode) return i;
  return 0;
}
}  // namespace

void TEcoEvaluationForm::FillCurrencies(bool aAskUnknown) {
  TEcoEvaluation& e = fSession.Eco();
  bool known = false;
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    TCurrencies& cur = ProgramCurrencies();
    // The first dialog that shows a price reads the currencies (the user's list, else the default one).
    if (cur.Count() == 0)
      (void)TCurrencies::Init(cur, AddChemin(ResolveSystemFolders().DataPath, "Other"), RuntimeEnv().DataROPath);
    known = ExactCurrencyNb(cur, e.Currency) > 0;
  }
  // A code the list lacks is offered for adding once, at opening; the evaluation's currency is made the current one.
  SetCurrencyList(this, fCurrency, true, known || aAskUnknown ? e.Currency : std::string());
  std::lock_guard lock(ProgramCurrenciesLock());
  const int nb = ExactCurrencyNb(ProgramCurrencies(), e.Currency);
  if (nb > 0 && fCurrency->currentData().toInt() == nb) return;
  // A currency the box does not show (not in the list, or just added to it) stays the evaluation's own, shown as it
  // is (relabelling it would put its amounts in another currency unconverted).
  const QSignalBlocker blocker(fCurrency);
  fCurrency->addItem(Q(e.Currency), 0);
  fCurrency->setCurrentIndex(fCurrency->count() - 1);
}

void TEcoEvaluationForm::ShowEvaluationCurrency(int aCurrencyNb) {
  const int at = aCurrencyNb > 0 ? fCurrency->findData(aCurrencyNb) : -1;
  ComboBoxSetItemIndexNoEvent(fCurrency, at >= 0 ? at : fCurrency->count() - 1);
}

void TEcoEvaluationForm::OnClickRates() {
  if (TransferController().RestoreVariables() != 0) return;
  TEcoEvaluation& e = fSession.Eco();
  int from = 0;
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    TCurrencies& cur = ProgramCurrencies();
    from = ExactCurrencyNb(cur, e.Currency);
    // The factor the dialog leaves is from the currency current at its opening: the evaluation's, when the list
    // has it.
    if (from > 0) cur.SetCurrentCurrency(e.Currency);
  }
  if (TCurrenciesForm::Run(this) != mrOk) return;
  double factor = 1.0;
  std::string code;
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    TCurrencies& cur = ProgramCurrencies();
    code = cur.CurrencyCode(cur.CurrentCurrencyNb);
    factor = cur.ChangeFactor;
    cur.ChangeFactor = 1;
  }
  // The amounts follow the currency made current and its rate. Amounts in a currency the list lacks have no rate
  // to convert them by: they stay as they are, in their own currency.
  if (from > 0 && !code.empty()) e.ChangeCurrency(code, factor);
  FillCurrencies();
  Refresh();
}

void TEcoEvaluationForm::OnCurrencyChosen(int aIndex) {
  if (TransferController().RestoreVariables() != 0) return;
  const int nb = fCurrency->itemData(aIndex).toInt();
  TEcoEvaluation& e = fSession.Eco();
  int from = 0;
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    TCurrencies& cur = ProgramCurrencies();
    from = ExactCurrencyNb(cur, e.Currency);
    if (nb <= 0 || nb == from) return;
    if (from > 0 && !cur.Valid(from)) {
      // The amounts are in a currency without a rate: nothing to convert them by, they stay as they are.
      ShowEvaluationCurrency(from);
      Tell(UiText("UiEcoNoRate"), mtWarning);
      return;
    }
    // The factor the list gives is from its current currency: the evaluation's, when the list has it.
    if (from > 0) cur.SetCurrentCurrency(e.Currency);
  }
  ComboBoxSetItemIndexNoEvent(fCurrency, nb - 1);
  if (!ChangeCurrency(this, fCurrency, true)) {
    // Told; the box shows the evaluation's currency again (its own entry when the list lacks it).
    ShowEvaluationCurrency(from);
    OnClickRates();
    return;
  }
  double factor = 1.0;
  std::string code;
  {
    std::lock_guard lock(ProgramCurrenciesLock());
    TCurrencies& cur = ProgramCurrencies();
    code = cur.CurrencyCode(cur.CurrentCurrencyNb);
    // Amounts in a currency the list lacks have no rate: the new code relabels them.
    if (from > 0) factor = cur.ChangeFactor;
    cur.ChangeFactor = 1;
  }
  e.ChangeCurrency(code, factor);
  if (from == 0) FillCurrencies();  // the evaluation's own entry goes: its currency is one of the list now
  Refresh();
}

// ---- Cost trees ----

void TEcoEvaluationForm::FillTrees() {
  fFilling = true;
  TEcoEvaluation& e = fSession.Eco();
  const double m = fDisplay.Mult;
  const QString unit = Q(fDisplay.Unit);
  fInvTree->clear();
  const auto invRow = [&](QTreeWidgetItem* aRow, TInvestmentCost& aItem, bool aChild) {
    QString name = Q(e.InvestmentCostName(aItem.CostIdent, aItem.Name));
    if (aItem.ValueType == valPercentage) name += QStringLiteral(" (") + Q(TUnits::UName(uiPCent)) + QLatin1Char(')');
    aRow->setText(kInvName, (aChild ? QStringLiteral("   ") : QString()) + name);
    aRow->setData(kInvName, kEcoItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(&aItem)));
    if (aItem.Subcosts.empty() && !fDisplay.PerUnit) {
      if (aItem.ValueType == valAmount || aItem.ValueType == valPercentage) {
        const TInvestmentCellTexts t = InvestmentCellTexts(aItem, m, fDisplay.Unit, UniversalBattery());
        aRow->setText(kInvQuantity, Q(t.Quantity));
        aRow->setText(kInvUnitPrice, Q(t.UnitPrice));
      }
    }
    aRow->setText(kInvSign, aItem.CostCredit == incCredit ? QStringLiteral("-") : QString());
    aRow->setText(kInvTotal, Money(aItem.Total(false) * m));
    aRow->setText(kInvUnit, unit);
    for (int col : {kInvQuantity, kInvUnitPrice, kInvTotal}) aRow->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    QFont f = aRow->font(kInvName);
    f.setBold(!aChild);
    aRow->setFont(kInvName, f);
    // A credit's sign stands out; the figures the user cannot type into are grey.
    QFont sign = aRow->font(kInvSign);
    sign.setBold(true);
    sign.setPointSize(12);
    aRow->setFont(kInvSign, sign);
    if (aItem.Subcosts.empty())
      for (int col : {kInvQuantity, kInvUnitPrice, kInvTotal})
        aRow->setForeground(col, InvCellEditable(aItem, col, fDisplay.PerUnit) ? QBrush(Qt::black)
                                                                               : QBrush(QColor(0x80, 0x80, 0x80)));
    aRow->setFlags(aRow->flags() | Qt::ItemIsEditable);
    // A component's quantity is the system's, not typed here: the cell says where it comes from.
    if (aItem.IsComponent && aItem.Subcosts.empty()) aRow->setData(kInvQuantity, kUncutHintRole, UiText("CmpQuantityWarning"));
  };
  // A component's price is taken from its dialog's price list, by a button in its row; only while the figures are
  // shown whole, as the price written is one piece's.
  const auto componentButton = [this](QTreeWidgetItem* aRow, const TInvestmentCost& aItem) {
    if (!aItem.IsComponent || !aItem.Subcosts.empty() || fDisplay.PerUnit) return;
    const tInvestmentCostIdent ident = aItem.CostIdent;
    const int sub = aItem.SubFieldNb;
    auto* b = new QPushButton(QStringLiteral("\u2026"));
    b->setObjectName(QStringLiteral("componentPrice%1_%2").arg(static_cast<int>(ident)).arg(sub));
    b->setMaximumWidth(26);
    if (const char* hint = ComponentPriceHint(ident)) {
      b->setToolTip(UiText(hint));
      connect(b, &QPushButton::clicked, this, [this, ident, sub] { OnOpenComponent(ident, sub); });
    }
    fInvTree->setItemWidget(aRow, kInvSign, b);
  };
  for (auto& item : e.InvestmentCostList) {
    auto* top = new QTreeWidgetItem(fInvTree);
    invRow(top, *item, false);
    componentButton(top, *item);
    for (auto& sub : item->Subcosts) {
      auto* row = new QTreeWidgetItem(top);
      invRow(row, *sub, true);
      componentButton(row, *sub);
    }
  }
  fInvTree->expandAll();
  fOpeTree->clear();
  const auto opeRow = [&](QTreeWidgetItem* aRow, TOperatingCost& aItem, bool aChild) {
    aRow->setText(kOpeName, Q(e.OperatingCostName(aItem.CostIdent, aItem.Name)));
    aRow->setData(kOpeName, kEcoItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(&aItem)));
    aRow->setText(kOpeSign, aItem.CostCredit == incCredit ? QStringLiteral("-") : QString());
    aRow->setText(kOpeTotal, Money(aItem.Total() * m));
    aRow->setTextAlignment(kOpeTotal, Qt::AlignRight | Qt::AlignVCenter);
    aRow->setText(kOpeUnit, unit);
    QFont f = aRow->font(kOpeName);
    f.setBold(!aChild);
    aRow->setFont(kOpeName, f);
    // A provision is its component's investment over its lifetime, computed at every refresh: its figure is not
    // typed but set through its dialog's lifetime.
    if (ReplacedComponent(aItem.CostIdent) == invNone) aRow->setFlags(aRow->flags() | Qt::ItemIsEditable);
  };
  // The provisions and the fuel are computed in their dialogs, opened by a button in the row.
  // The fuel only at the top: a fuel sub-item is a share the user types.
  const auto computedButton = [this](QTreeWidgetItem* aRow, tOperatingCostIdent aIdent, bool aTop) {
    if (ReplacedComponent(aIdent) == invNone && (aIdent != opeFuel || !aTop)) return;
    auto* b = new QPushButton(QStringLiteral("\u2026"));
    b->setObjectName(QStringLiteral("computeCost%1").arg(static_cast<int>(aIdent)));
    const tInvestmentCostIdent replaced = ReplacedComponent(aIdent);
    b->setToolTip(UiText(aIdent == opeFuel                 ? "FuelForBackUpGen"
                         : replaced == invPump             ? "ProvForPumpReplacement"
                         : replaced == invBattery          ? "ProvForBatteryReplacement"
                                                           : "ProvForInverterReplacement",
                         toCapital));
    b->setMaximumWidth(26);
    connect(b, &QPushButton::clicked, this, [this, aIdent] { OnComputedCost(aIdent); });
    fOpeTree->setItemWidget(aRow, kOpeSign, b);
  };
  for (auto& item : e.OperatingCostList) {
    auto* top = new QTreeWidgetItem(fOpeTree);
    opeRow(top, *item, false);
    computedButton(top, item->CostIdent, true);
    for (auto& sub : item->Subcosts) {
      auto* row = new QTreeWidgetItem(top);
      opeRow(row, *sub, true);
      computedButton(row, sub->CostIdent, false);
    }
  }
  fOpeTree->expandAll();
  TipCutCells(*fInvTree);
  TipCutCells(*fOpeTree);
  fFilling = false;
}

int TEcoEvaluationForm::OpenComponentDialog(tInvestmentCostIdent aIdent, int aSubField) {
  TVCalcul& v = fSession.Variant();
  TMainArray* array = v.GetMainArray();
  TSubArray* subArray = array != nullptr && aSubField >= 1 && aSubField <= array->NSubArrays() ? array->SubArray(aSubField)
                                                                                                : nullptr;
  TSysteme* sys = v.Systeme.get();
  // The module and the inverter open on their prices, and ask before saving a changed component, as the pump does.
  switch (aIdent) {
    case invPVModule:
      if (subArray != nullptr && subArray->PVModule)
        return TPVModuleForm::Run(this, *subArray->PVModule, kPVModuleEdit | kPVModuleOpenCommercial | kPVModuleAskSave);
      break;
    case invInverter:
      if (subArray != nullptr && subArray->Inverter)
        return TGridInverterForm::Run(this, *subArray->Inverter,
                                      kGInverterEdit | kGInverterOpenCommercial | kGInverterAskSave);
      break;
    case invBattery:
      if (auto* b = sys != nullptr ? dynamic_cast<TBattery*>(sys->Batterie.get()) : nullptr)
        return TBatteryForm::Run(this, *b, kBatteryEdit);
      break;
    case invPump:
      if (auto* p = sys != nullptr ? dynamic_cast<TPump*>(sys->Pump.get()) : nullptr)
        return TPumpForm::Run(this, *p, kPumpEdit | kPumpOpenCommercial | kPumpAskSave);
      break;
    case invGenerator:
      if (auto* g = sys != nullptr ? dynamic_cast<TGenerator*>(sys->Generatrice.get()) : nullptr)
        return TGeneratorForm::Run(this, *g);
      break;
    case invControllerStAlone:
      if (TSAController* c = sys != nullptr ? sys->Controller(1) : nullptr) return TSAControllerForm::Run(this, &v, c);
      break;
    case invControllerPumping:
      if (auto* c = sys != nullptr ? dynamic_cast<TPmpController*>(sys->Controller(1)) : nullptr)
        return TPumpControllerForm::Run(this, *c, &v);
      break;
    default: break;
  }
  return mrCancel;
}

void TEcoEvaluationForm::OnOpenComponent(tInvestmentCostIdent aIdent, int aSubField) {
  if (TransferController().RestoreVariables() != 0) return;
  const int rc = RunComponentDialog ? RunComponentDialog(aIdent, aSubField) : OpenComponentDialog(aIdent, aSubField);
  // OK, or the component saved by its dialog: its price may have changed in the price list.
  if (rc == mrOk || rc == 13 || rc == 14) {
    TEcoEvaluation& e = fSession.Eco();
    FillCurrencies();  // the component dialog may have made another currency the current one
    (void)TakeComponentPrice(e, aIdent, aSubField);
  }
  Refresh();
}

QTreeWidgetItem* TEcoEvaluationForm::CostRow(QTreeWidget* aTree, int aIdent, int aIndex) const {
  const bool investment = aTree == fInvTree;
  int n = 0;
  for (QTreeWidgetItemIterator it(aTree); *it != nullptr; ++it) {
    const quintptr p = (*it)->data(0, kEcoItemRole).value<quintptr>();
    if (p == 0) continue;
    const int ident = investment ? static_cast<int>(reinterpret_cast<const TInvestmentCost*>(p)->CostIdent)
                                 : static_cast<int>(reinterpret_cast<const TOperatingCost*>(p)->CostIdent);
    if (ident == aIdent && n++ == aIndex) return *it;
  }
  return nullptr;
}

void TEcoEvaluationForm::EditInvestmentCostPrice(tInvestmentCostIdent aIdent, double aPrice, int aIndex) {
  if (QTreeWidgetItem* row = CostRow(fInvTree, static_cast<int>(aIdent), aIndex))
    row->setText(kInvUnitPrice, Q(ReStrN(aPrice, 2)));
}

void TEcoEvaluationForm::EditInvestmentCostQuantity(tInvestmentCostIdent aIdent, double aQuantity) {
  if (QTreeWidgetItem* row = CostRow(fInvTree, static_cast<int>(aIdent), 0))
    row->setText(kInvQuantity, Q(ReStr(aQuantity, 0, 3)));
}

void TEcoEvaluationForm::EditInvestmentCostRate(tInvestmentCostIdent aIdent, double aRate, double aBase) {
  if (QTreeWidgetItem* row = CostRow(fInvTree, static_cast<int>(aIdent), 0)) {
    row->setText(kInvQuantity, Q(ReStr(aRate, 0, 2)));
    row->setText(kInvUnitPrice, Q(ReStr(aBase, 0, 2)));
  }
}

void TEcoEvaluationForm::EditOperatingCostPrice(tOperatingCostIdent aIdent, double aPrice) {
  if (QTreeWidgetItem* row = CostRow(fOpeTree, static_cast<int>(aIdent), 0))
    row->setText(kOpeTotal, Q(ReStrN(aPrice, 2)));
}

bool TEcoEvaluationForm::UniversalBattery() const {
  return fSession.IsOpen() && fSession.Variant().Systeme != nullptr &&
         fSession.Variant().Systeme->usesUniversalBattery();
}

void TEcoEvaluationForm::OnCostEdited(QTreeWidgetItem* aItem, int aColumn) {
  if (fFilling || aItem == nullptr) return;
  const quintptr p = aItem->data(0, kEcoItemRole).value<quintptr>();
  // An investment cell may still hold the unit or the words it is shown with: only its figure is read.
  TCostCellDecoration decoration;
  if (aItem->treeWidget() == fInvTree && p != 0 && (aColumn == kInvQuantity || aColumn == kInvUnitPrice))
    decoration = InvestmentCellDecoration(*reinterpret_cast<const TInvestmentCost*>(p), aColumn == kInvUnitPrice,
                                          fDisplay.Unit, UniversalBattery());
  const std::optional<double> typed = ParseInvestmentCell(aItem->text(aColumn).toStdString(), decoration);
  const double m = fDisplay.Mult > 0.0 ? fDisplay.Mult : 1.0;
  if (!typed) {
    Tell(UiText("UiEcoCostNotANumber").arg(aItem->text(aColumn)), mtWarning);
  } else if (aItem->treeWidget() == fInvTree) {
    auto* item = reinterpret_cast<TInvestmentCost*>(p);
    const double v = *typed;
    if (item != nullptr && InvCellEditable(*item, aColumn, fDisplay.PerUnit)) {
      const bool amount = item->ValueType == valAmount;
      if (aColumn == kInvQuantity) {
        (amount ? item->Quantity : item->PercentageRate) = v;
      } else if (aColumn == kInvUnitPrice) {
        if (amount) {
          item->UnitPrice = v / m;
          if (item->Quantity == 0.0 && v > 0.0) item->Quantity = 1.0;
        } else {
          item->PercentageBase = v / m;
        }
      } else if (aColumn == kInvTotal) {
        if (amount) {
          if (item->Quantity > 0.0) {
            item->UnitPrice = v / item->Quantity / m;
          } else {
            item->Quantity = 1.0;
            item->UnitPrice = v / m;
          }
        } else {
          item->PercentageBase = item->PercentageRate > 0.0 ? v / item->PercentageRate * 100.0 / m : 0.0;
        }
      }
    }
  } else if (auto* item = reinterpret_cast<TOperatingCost*>(p); item != nullptr && item->Subcosts.empty()) {
    item->Price = *typed / m;
  }
  // The trees are filled again once the edit is over (not inside the tree's own change).
  QTimer::singleShot(0, this, [this] { Refresh(); });
}

// ---- Cost actions ----

void TEcoEvaluationForm::AddCostToolbar(QLayout* aLayout, bool aInvestment) {
  auto* bar = new QHBoxLayout;
  bar->setObjectName(aInvestment ? QStringLiteral("InvestmentCostsToolbar") : QStringLiteral("OperatingCostsToolbar"));
  // Each button a picture, its hint the action's words; an empty name stands for a separator.
  const struct {
    const char* Name;
    const char* Key;
    QStyle::StandardPixmap Icon;
    std::function<void()> Run;
  } buttons[] = {
      {"selectAll", "SelectAll", QStyle::SP_DialogYesButton, [this, aInvestment] { TreeOf(aInvestment)->selectAll(); }},
      {"unselectAll", "UnselectAll", QStyle::SP_DialogNoButton,
       [this, aInvestment] { TreeOf(aInvestment)->clearSelection(); }},
      {"", "", QStyle::SP_CustomBase, {}},
      {"upCost", "UpCost", QStyle::SP_ArrowUp, [this, aInvestment] { OnMoveCosts(aInvestment, true); }},
      {"downCost", "DownCost", QStyle::SP_ArrowDown, [this, aInvestment] { OnMoveCosts(aInvestment, false); }},
      {"updateCost", "UpdateCost", QStyle::SP_FileDialogDetailedView, [this, aInvestment] { OnEditCost(aInvestment); }},
      {"addCost", "AddCost", QStyle::SP_FileIcon, [this, aInvestment] { OnAddCost(aInvestment); }},
      {"removeCost", "RemoveCost", QStyle::SP_TrashIcon, [this, aInvestment] { OnRemoveCosts(aInvestment); }},
      {"restoreCosts", "RestoreCosts", QStyle::SP_BrowserReload, [this, aInvestment] { OnRestoreCosts(aInvestment); }},
      {"loadTemplate", "LoadCostTemplate", QStyle::SP_DialogOpenButton, [this, aInvestment] { OnLoadTemplate(aInvestment); }},
      {"saveTemplate", "SaveCostTemplate", QStyle::SP_DialogSaveButton, [this, aInvestment] { OnSaveTemplate(aInvestment); }},
      {"helpCosts", "Help", QStyle::SP_DialogHelpButton, [this] { WHelp(kEcoCostsHelpTopic); }},
  };
  for (const auto& b : buttons) {
    if (*b.Name == 0) {
      bar->addSpacing(12);
      continue;
    }
    auto* button = new QPushButton(aLayout->parentWidget());
    button->setObjectName(QLatin1String(b.Name) + (aInvestment ? QStringLiteral("Inv") : QStringLiteral("Ope")));
    button->setIcon(style()->standardIcon(b.Icon));
    button->setToolTip(UiText(b.Key, toCapital));
    connect(button, &QPushButton::clicked, this, b.Run);
    bar->addWidget(button);
    fCostButtons.push_back(button);
    fCostButtonKeys.push_back(b.Key);
  }
  bar->addStretch(1);
  if (auto* box = qobject_cast<QBoxLayout*>(aLayout)) box->addLayout(bar);
}

QPushButton* TEcoEvaluationForm::CostButton(bool aInvestment, const char* aName) const {
  return findChild<QPushButton*>(QLatin1String(aName) + (aInvestment ? QStringLiteral("Inv") : QStringLiteral("Ope")));
}

void TEcoEvaluationForm::UpdateCostActions() {
  for (const bool investment : {true, false}) {
    const QTreeWidget* t = TreeOf(investment);
    const bool rows = t->topLevelItemCount() > 0;
    const bool selected = !t->selectedItems().isEmpty();
    for (const char* n : {"unselectAll", "upCost", "downCost", "removeCost"})
      if (QPushButton* b = CostButton(investment, n)) b->setEnabled(selected);
    if (QPushButton* b = CostButton(investment, "selectAll")) b->setEnabled(rows);
    if (QPushButton* b = CostButton(investment, "updateCost")) b->setEnabled(t->selectedItems().size() == 1);
  }
}

TCostItemSet TEcoEvaluationForm::SelectedItems(bool aInvestment) const {
  TCostItemSet items;
  for (const QTreeWidgetItem* row : TreeOf(aInvestment)->selectedItems())
    items.insert(reinterpret_cast<const void*>(row->data(kInvName, kEcoItemRole).value<quintptr>()));
  return items;
}

void TEcoEvaluationForm::OnAddCost(bool aInvestment) {
  if (TransferController().RestoreVariables() != 0) return;
  // The parent proposed: the one row selected, when it is a top-level row.
  const QList<QTreeWidgetItem*> sel = TreeOf(aInvestment)->selectedItems();
  const void* proposed = sel.size() == 1 && sel.first()->parent() == nullptr
                             ? reinterpret_cast<const void*>(sel.first()->data(kInvName, kEcoItemRole).value<quintptr>())
                             : nullptr;
  TEcoEvaluation& e = fSession.Eco();
  int result = mrCancel;
  if (aInvestment) {
    TEcoInvestmentCostForm dlg(this, e, nullptr, static_cast<const TInvestmentCost*>(proposed));
    result = dlg.Execute();
  } else {
    TEcoOperatingCostForm dlg(this, e, nullptr, static_cast<const TOperatingCost*>(proposed));
    result = dlg.Execute();
  }
  if (result == mrOk) Refresh();
}

void TEcoEvaluationForm::OnEditCost(bool aInvestment) {
  if (TransferController().RestoreVariables() != 0) return;
  EditSelectedCost(aInvestment);
}

int TEcoEvaluationForm::CostTreeNamed(const QString& aTreeName) {
  if (aTreeName == QLatin1String("InvestmentCostsTree")) return 1;
  if (aTreeName == QLatin1String("OperatingCostsTree")) return 0;
  return -1;
}

void TEcoEvaluationForm::UpdateCostFromTests(const QString& aTreeName) {
  if (const int t = CostTreeNamed(aTreeName); t >= 0) EditSelectedCost(t == 1);
}

void TEcoEvaluationForm::SaveCostTemplateFromTests(const QString& aTreeName) {
  if (const int t = CostTreeNamed(aTreeName); t >= 0) SaveCostsAsTemplate(t == 1);
}

void TEcoEvaluationForm::LoadCostTemplateFromTests(const QString& aTreeName) {
  if (const int t = CostTreeNamed(aTreeName); t >= 0) LoadCostsFromTemplate(t == 1);
}

void TEcoEvaluationForm::EditSelectedCost(bool aInvestment) {
  const QList<QTreeWidgetItem*> sel = TreeOf(aInvestment)->selectedItems();
  if (sel.size() != 1) {
    UiMessages().Tell(this, UiText("SelectOnlyOneCost"), UiText("Warning", toCapital), mtWarning);
    return;
  }
  void* item = reinterpret_cast<void*>(sel.first()->data(kInvName, kEcoItemRole).value<quintptr>());
  int result = mrCancel;
  if (aInvestment) {
    TEcoInvestmentCostForm dlg(this, fSession.Eco(), static_cast<TInvestmentCost*>(item));
    result = dlg.Execute();
  } else {
    TEcoOperatingCostForm dlg(this, fSession.Eco(), static_cast<TOperatingCost*>(item));
    result = dlg.Execute();
  }
  if (result == mrOk) Refresh();
}

void TEcoEvaluationForm::OnComputedCost(tOperatingCostIdent aIdent) {
  if (TransferController().RestoreVariables() != 0) return;
  TEcoEvaluation& e = fSession.Eco();
  int result = mrCancel;
  if (aIdent == opeFuel) {
    TEcoFuelCostForm dlg(this, e);
    result = dlg.Execute();
  } else {
    if (e.InvestmentCostAmount(ReplacedComponent(aIdent)) == 0.0) {
      const char* key = aIdent == opeBatteryReplacement ? "DefineBatteryPrice"
                        : aIdent == opePumpReplacement  ? "DefinePumpPrice"
                                                        : "DefineInverterPrice";
      UiMessages().Tell(this, UiText(key), UiText("Warning", toCapital), mtWarning);
      return;
    }
    TEcoReplacementProvisionForm dlg(this, e, aIdent);
    result = dlg.Execute();
  }
  // The refresh fills the tree again, this row's button included: once the button's click is over.
  if (result == mrOk) QTimer::singleShot(0, this, [this] { Refresh(); });
}

void TEcoEvaluationForm::OnRemoveCosts(bool aInvestment) {
  const TCostItemSet items = SelectedItems(aInvestment);
  if (items.empty() || !UiMessages().Ask(this, UiText("CostDeleteConfirm"), UiText("Delete", toCapital))) return;
  RemoveCostItems(fSession.Eco(), aInvestment, items);
  Refresh();
}

void TEcoEvaluationForm::OnMoveCosts(bool aInvestment, bool aUp) {
  const TCostItemSet items = SelectedItems(aInvestment);
  if (items.empty()) return;
  MoveCostItems(fSession.Eco(), aInvestment, items, aUp);
  Refresh();
  // The moved rows stay selected, so that a second press moves them on.
  QTreeWidget* t = TreeOf(aInvestment);
  for (QTreeWidgetItemIterator it(t); *it != nullptr; ++it)
    (*it)->setSelected(items.contains(reinterpret_cast<const void*>((*it)->data(kInvName, kEcoItemRole).value<quintptr>())));
}

void TEcoEvaluationForm::OnRestoreCosts(bool aInvestment) {
  if (!UiMessages().Ask(this, UiText("CostRestoreConfirm"), UiText("Delete", toCapital))) return;
  if (aInvestment)
    fSession.Eco().InitInvestmentCostList();
  else
    fSession.Eco().InitOperatingCostList();
  Refresh();
}

namespace {

QString EcoModelsFolder() { return Q(AddChemin(ResolveSystemFolders().DataPath, "Models")); }

QString ChooseTemplateByDialog(QWidget* aOwner, bool aSave, bool aInvestment) {
  const QString mask = aInvestment ? QStringLiteral("*.inv") : QStringLiteral("*.ope");
  const QString types = UiText(aInvestment ? "UiEcoInvTemplates" : "UiEcoOpeTemplates") + QStringLiteral(" (") + mask +
                        QLatin1Char(')');
  if (aSave) {
    TCustomSaveDialogVista dlg(aOwner);
    dlg.Title = UiText(aInvestment ? "SaveInvTemplate" : "SaveOpeTemplate");
    dlg.DefaultFolder = EcoModelsFolder();
    dlg.FileName = aInvestment ? QStringLiteral("InvestmentTemplate.inv") : QStringLiteral("OpeCostsTemplate.ope");
    dlg.FileTypes = types;
    dlg.DefaultExtension = mask.mid(2);
    return dlg.Execute() ? dlg.FileName : QString();
  }
  TCustomOpenDialogVista dlg(aOwner);
  dlg.Title = UiText(aInvestment ? "LoadInvTemplate" : "LoadOpeTemplate");
  dlg.DefaultFolder = EcoModelsFolder();
  dlg.FileTypes = types;
  return dlg.Execute() ? dlg.FileName : QString();
}

}  // namespace

void TEcoEvaluationForm::OnSaveTemplate(bool aInvestment) {
  if (TransferController().RestoreVariables() != 0) return;
  SaveCostsAsTemplate(aInvestment);
}

void TEcoEvaluationForm::SaveCostsAsTemplate(bool aInvestment) {
  const QString file = ChooseTemplateFile ? ChooseTemplateFile(true, aInvestment)
                                          : ChooseTemplateByDialog(this, true, aInvestment);
  if (file.isEmpty()) return;
  // Written whole or not at all: a failed save leaves the file as it was.
  QSaveFile out(file);
  const QByteArray text = QByteArray::fromStdString(fSession.Eco().CostTemplateText(aInvestment));
  if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit())
    UiMessages().Tell(this, UiText("UiEcoTemplateNotWritten").arg(file), UiText("Error", toCapital), mtError);
}

void TEcoEvaluationForm::OnLoadTemplate(bool aInvestment) {
  if (TransferController().RestoreVariables() != 0) return;
  LoadCostsFromTemplate(aInvestment);
}

void TEcoEvaluationForm::LoadCostsFromTemplate(bool aInvestment) {
  const QString file = ChooseTemplateFile ? ChooseTemplateFile(false, aInvestment)
                                          : ChooseTemplateByDialog(this, false, aInvestment);
  if (file.isEmpty()) return;
  if (fSession.EcoChanged() && !UiMessages().Ask(this, UiText("CostLoadConfirm"), UiText("Load", toCapital))) return;
  QFile in(file);
  // A template is a few hundred lines; a file far larger is no template.
  constexpr qint64 kMaxTemplateBytes = 4 * 1024 * 1024;
  tErrorRec rec;
  if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxTemplateBytes) {
    rec.SetError(efIOE_TagNotFound, {}, "", "");
  } else {
    TEcoEvaluation& e = fSession.Eco();
    rec = e.ReadCostTemplate(in.readAll().toStdString(), aInvestment);
    if (rec.HasNoErrorOrWarning()) {
      // The template's items brought in line with this variant (its components and provisions).
      if (aInvestment)
        e.UpdateInvestmentCostList();
      else
        e.UpdateOperatingCostList();
    }
  }
  if (!rec.HasNoErrorOrWarning()) {
    UiMessages().Tell(this, UiText("CostTemplateFileError"), UiText("Error", toCapital), mtWarning);
    return;
  }
  Refresh();
}

// ---- Refresh ----

tEcoPage TEcoEvaluationForm::ActivePage() const { return static_cast<tEcoPage>(fPages->currentIndex()); }

void TEcoEvaluationForm::Refresh() {
  if (!fSession.IsOpen()) return;
  const tErrorRec& check = fSession.Recompute(SenderOfTariff());
  fDisplay = fSession.CostDisplay();
  // The lists whose items follow the evaluation hold them on every page: a hidden one is checked by OK too.
  FillExpensesYears();
  FillTimeChangeDays();
  switch (ActivePage()) {
    case tEcoPage::Costs: UpdateCostsPage(); break;
    case tEcoPage::Financial: UpdateFinancialPage(); break;
    case tEcoPage::Sale: UpdateSalePage(); break;
    case tEcoPage::Economy: UpdateConsumptionPage(); break;
    case tEcoPage::Results: UpdateResultsPage(); break;
    case tEcoPage::Carbon: UpdateCarbonPage(); break;
  }
  if (check.ErrCode != 0 && !check.EMessage.empty()) {
    const uint32_t colour = GetErrorColor(check.ErrCode, 13434880);
    fWarning->setText(Q(check.EMessage));
    fWarning->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; color: %1; background: %2; }")
                                .arg(EcoColour(colour), EcoColour(16312542)));
    fWarning->setVisible(true);
  } else {
    fWarning->clear();
    fWarning->setVisible(false);
  }
  UpdateSummary();
  TransferController().StoreVariables();
  ButtonRow()->OkButton()->setEnabled(fSession.Changed());
}

tUnitIdent TEcoEvaluationForm::WaterVolumeUnit() {
  return GlobalUnits != nullptr ? TUnits::UnitGlob(GlobalUnits->VolPmpUnit) : uim3;
}

void TEcoEvaluationForm::UpdateSummary() {
  TVCalcul& v = fSession.Variant();
  TEcoEvaluation& e = fSession.Eco();
  const tSystemType kind = v.GetSystemType();
  const bool pumping = kind == stPumping;
  const bool meaningful = TEcoEvaluation::IndicatorsMeaningful(fSession.Check());
  fFinSummary->setVisible(!pumping);
  fWaterSummary->setVisible(pumping);
  fProjectV->setText(UiText("Project_", toCapital) + QStringLiteral(": ") +
                     (v.Projet ? Q(v.Projet->Comment) : QString()));
  fPNomV->setText(UiText("PVArray") + QStringLiteral(", ") + UiText("PNom") + QStringLiteral(" = ") +
                  (v.GetMainArray() != nullptr ? Q(v.GetMainArray()->PNomPVStr()) : QString()));
  fSystemV->setText(v.Systeme ? Q(v.Systeme->SystemTypeLStr(0)) : QString());
  const QString perYear = QLatin1Char('/') + UiText("Year");
  if (!pumping) {
    const TEnergySummary en = fSession.Energies();
    const QString eu = Q(TUnits::UName(en.MWh ? uiMWh : uikWh)) + perYear;
    const bool standAlone = kind == stDCGrid || kind == stBattery;
    const bool selfCons = standAlone || fSession.HasLoadAndExcess();
    fUsedEnergyCaption->setText(selfCons ? UiText("Selfconsumption", toCapital) : UiText("ProducedEnergy", toCapital));
    fExcessCaption->setText(standAlone ? UiText("ExcessEnergy", toCapital)
                                       : UiText("SoldEnergy", toCapital) + QLatin1Char(' ') + UiText("ToGrid"));
    fUsedEnergyV->setText(Q(en.Used));
    fUsedEnergyU->setText(eu);
    fExcessV->setText(Q(en.Excess));
    fExcessU->setText(eu);
    SetControlsVisible({fExcessCaption, fExcessV, fExcessU}, selfCons);
    fLcoeCaption->setText(standAlone ? UiText("UsedEnergyCost", toCapital) : UiText("Lcoe", toCapital));
    fYearlyCostV->setText(Money(e.YearlyAvgTotalCosts() * fDisplay.Mult));
    fYearlyCostU->setText(Q(fDisplay.Unit) + perYear);
    fLcoeV->setText(meaningful ? Q(ReStr(e.Lcoe(), 0, 4)) : QString());
    fLcoeU->setText(Q(e.Currency + "/" + TUnits::UName(uikWh)));
  } else {
    // The pumped water in the user's volume unit, as a whole: its yearly counterpart (m³ for m³/day, gallons for
    // gallons a day). It is not written back into the units: their pumping unit stays the daily one other windows
    // show.
    const tUnitIdent vol = WaterVolumeUnit();
    fWaterUsedV->setText(Q(ReStr(e.VolumePumped(vol), 0, 2)));
    RowUnit(fWaterUsedV)->setText(Q(TUnits::UName(vol)) + perYear);
    fWaterCostV->setText(Money(e.YearlyAvgTotalCosts() * fDisplay.Mult));
    RowUnit(fWaterCostV)->setText(Q(fDisplay.Unit) + perYear);
    fWaterM3V->setText(meaningful ? Q(e.WaterCostText(vol)) : QString());
    RowUnit(fWaterM3V)->setText(Q(e.Currency + "/" + TUnits::UName(vol)));
  }
  SetControlsVisible({fUsedEnergyCaption, fUsedEnergyV, fUsedEnergyU}, !pumping);
  if (pumping) SetControlsVisible({fExcessCaption, fExcessV, fExcessU}, false);
  fInstallV->setText(Money(e.TotalInstallCost() * fDisplay.Mult));
  fInstallU->setText(Q(fDisplay.Unit));
  const double payback = e.PaybackPeriod();
  if (!meaningful) {
    // Nothing invested yet, or the financing short of the investment: no payback to show, good or bad.
    fPaybackV->clear();
    fPaybackU->setVisible(false);
  } else if (payback != -1.0) {
    fPaybackV->setText(Q(ReStr(payback, 0, 1)));
    fPaybackV->setStyleSheet(QStringLiteral("color: %1;").arg(EcoColour(16384)));
    fPaybackU->setText(UiText("Years"));
    fPaybackU->setVisible(true);
  } else {
    fPaybackV->setText(UiText("Unprofitable", toCapital));
    fPaybackV->setStyleSheet(QStringLiteral("color: %1;").arg(EcoColour(255)));
    fPaybackU->setVisible(false);
  }
}

void TEcoEvaluationForm::UpdateCostsPage() {
  TEcoEvaluation& e = fSession.Eco();
  const QString unit = Q(fDisplay.Unit);
  fTotalInstallV->setText(Money(e.TotalInstallCost() * fDisplay.Mult));
  RowUnit(fTotalInstallV)->setText(unit);
  fDepreciableV->setText(Money(e.TotalDepreciable() * fDisplay.Mult));
  RowUnit(fDepreciableV)->setText(unit);
  fYearlyOpeV->setText(Money(e.YearlyOperatingCost(1) * fDisplay.Mult));
  RowUnit(fYearlyOpeV)->setText(unit + QLatin1Char('/') + UiText("Year"));
  FillTrees();
  PlaceTotals();
  UpdateCostActions();
}

void TEcoEvaluationForm::PlaceTotals() {
  for (const auto& place : fPlaceTotals) place();
}

void TEcoEvaluationForm::UpdateFinancialPage() {
  TEcoEvaluation& e = fSession.Eco();
  const bool pumping = fSession.Variant().GetSystemType() == stPumping;
  Named<QWidget>("ProdVariationFrame")->setVisible(!pumping);
  Named<QLineEdit>("ProdVariationEdit")->setEnabled(e.ProdReductionType == redLinear);
  fDeprecTree->clear();
  const double m = fDisplay.Mult;
  const QString unit = Q(fDisplay.Unit);
  const auto deprecRow = [&](QTreeWidgetItem* aRow, const TInvestmentCost& aItem, bool aChild) {
    aRow->setText(0, (aChild ? QStringLiteral("   ") : QString()) + Q(e.InvestmentCostName(aItem.CostIdent, aItem.Name)));
    QFont f = aRow->font(0);
    f.setBold(!aChild);
    aRow->setFont(0, f);
    if (!aItem.Subcosts.empty()) return;
    aRow->setText(1, Q(aItem.DepreciationTypeString()));
    aRow->setText(2, QString::number(aItem.DepreciationDuration) + QLatin1Char(' ') + UiText("Years"));
    aRow->setText(3, Money(aItem.Total(true) * m) + QLatin1Char(' ') + unit);
  };
  const auto qualifies = [](const TInvestmentCost& aItem) {
    return aItem.DepreciationType != deNone && aItem.Total(true) > 0.0;
  };
  for (const auto& item : e.InvestmentCostList) {
    QTreeWidgetItem* top = nullptr;
    if (qualifies(*item)) deprecRow(top = new QTreeWidgetItem(fDeprecTree), *item, false);
    for (const auto& sub : item->Subcosts) {
      if (!qualifies(*sub)) continue;
      if (top == nullptr) {
        top = new QTreeWidgetItem(fDeprecTree);
        top->setText(0, Q(e.InvestmentCostName(item->CostIdent, item->Name)));
        QFont f = top->font(0);
        f.setBold(true);
        top->setFont(0, f);
      }
      deprecRow(new QTreeWidgetItem(top), *sub, true);
    }
  }
  fDeprecTree->expandAll();
  TipCutCells(*fDeprecTree);
  PlaceTotals();
  fTotalDeprecV->setText(Money(e.TotalDepreciable() * m) + QLatin1Char(' ') + unit);
  const QString cur = Q(e.Currency);
  fInvestmentV->setText(Money(e.TotalInstallCost()));
  RowUnit(fInvestmentV)->setText(cur);
  RowUnit(Named<QLineEdit>("OwnFundsEdit"))->setText(cur);
  RowUnit(Named<QLineEdit>("SubsidiesEdit"))->setText(cur);
  for (TLoanRow& r : fLoanRows) r.Currency->setText(cur);
  fAddLoan->setEnabled(e.LoanList.size() < kEcoMaxLoans);
  const double install = e.TotalInstallCost();
  const double financing = e.TotalFinancing();
  const double balance = std::fabs(install - financing);
  if (std::round(financing) < std::round(install)) {
    fBalanceCaption->setText(UiText("MissingFunds", toCapital));
  } else if (financing > install) {
    fBalanceCaption->setText(UiText("ExcessFunds", toCapital));
  } else {
    fBalanceCaption->clear();
  }
  const bool shown = !fBalanceCaption->text().isEmpty();
  fBalanceV->setText(shown ? Money(balance) + QLatin1Char(' ') + cur : QString());
  fBalanceCaption->setStyleSheet(QStringLiteral("color: %1;").arg(EcoColour(255)));
  SetControlsVisible({fBalanceCaption, fBalanceV}, shown);
  // The financing's pie, drawn anew from the figures; nothing to draw without any financing.
  if (!fFinancingChart) {
    fFinancingChart = std::make_unique<TFinIncomeChart>(e);
    TEcoEvaluation* eco = &e;
    fFinancingChart->SliceSource = [eco] { return FinancingSlices(*eco); };
    fFinancingView->SetPlot(fFinancingChart.get());
  }
  fFinancingView->setVisible(financing > 0.0);
  fFinancingView->Invalidate();
}

void TEcoEvaluationForm::FillExpensesYears() {
  TEcoEvaluation& e = fSession.Eco();
  // A year the project no longer has gives the average back.
  if (e.ExpensesChartYear < 0 || e.ExpensesChartYear > e.ProjectLife) e.ExpensesChartYear = 0;
  const QString last = QString::number(e.StartYear + e.ProjectLife - 1);
  if (fExpensesYear->count() == e.ProjectLife + 1 && fExpensesYear->itemText(e.ProjectLife) == last) return;
  const QSignalBlocker quiet(fExpensesYear);
  fExpensesYear->clear();
  fExpensesYear->addItem(UiText("AvgOnProjectLife", toCapital), 0);
  for (int n = 1; n <= e.ProjectLife; ++n) fExpensesYear->addItem(QString::number(e.StartYear + n - 1), n);
}

void TEcoEvaluationForm::UpdateResultsPage() {
  TEcoEvaluation& e = fSession.Eco();
  const QString cur = Q(e.Currency);
  const QString perYear = cur + QLatin1Char('/') + UiText("Year");
  const auto show = [&](const char* aName, const QString& aValue, const QString& aUnit) {
    auto* l = Named<QLabel>(aName);
    l->setText(aValue);
    if (QLabel* u = RowUnit(l)) u->setText(aUnit);
  };
  show("InstallCost2VLabel", Amount(e.TotalInstallCost()), cur);
  show("DepreciablePart2VLabel", Amount(e.TotalDepreciable()), cur);
  if (QLabel* u = RowUnit(Named<QLabel>("OwnFunds2VLabel"))) u->setText(cur);
  if (QLabel* u = RowUnit(Named<QLabel>("Subsidies2VLabel"))) u->setText(cur);
  show("Loan2VLabel", Amount(e.TotalLoan()), cur);
  show("TotalFinancingVLabel", Amount(e.TotalFinancing()), cur);
  show("LoanAnnuitiesVLabel", Amount(e.LoanAnnuityAmount(1)), perYear);
  show("OpexVLabel", Amount(e.YearlyAvgOperatingCosts()), perYear);
  show("TotalExpensesVLabel", Amount(e.YearlyAvgTotalCosts()), perYear);
  // Before any investment, or while the financing does not cover it, the indicators mean nothing: left blank.
  const bool meaningful = TEcoEvaluation::IndicatorsMeaningful(fSession.Check());
  const auto figure = [meaningful](const QString& aText) { return meaningful ? aText : QString(); };
  if (fSession.Variant().GetSystemType() == stPumping)
    show("LcoeVLabel", figure(Q(e.WaterCostText(WaterVolumeUnit()))),
         cur + QLatin1Char('/') + Q(TUnits::UName(WaterVolumeUnit())));
  else
    show("LcoeVLabel", figure(Q(ReStrN(e.Lcoe(), 4))), cur + QLatin1Char('/') + Q(TUnits::UName(uikWh)));
  const double payback = e.PaybackPeriod();
  show("PaybackPeriodVLabel",
       figure(payback != -1.0 ? Q(ReStr(payback, 0, 1)) : UiText("Unprofitable", toCapital)),
       meaningful && payback != -1.0 ? UiText("Years") : QString());
  show("RoiVLabel", figure(Q(ReStr(e.ROI(), 0, 1))), QStringLiteral("%"));
  show("IRRVLabel", figure(Q(e.IRRText(2))), meaningful && e.HasIRR() ? QStringLiteral("%") : QString());
  show("NpvVLabel", figure(Amount(e.NPV())), cur);
  // A gain in dark green; nothing gained (zero included) or a loss in red. So is the payback.
  const auto colour = [&](const char* aName, bool aFavourable) {
    const QString style = QStringLiteral("color: %1;").arg(EcoColour(aFavourable ? 16384 : 255));
    auto* l = Named<QLabel>(aName);
    l->setStyleSheet(style);
    if (QLabel* u = RowUnit(l)) u->setStyleSheet(style);
  };
  colour("NpvVLabel", e.NPV() > 0.0);
  colour("IRRVLabel", e.IRR() > 0.0 || e.IRRBeyondRange() > 0);
  colour("RoiVLabel", e.ROI() > 0.0);
  colour("PaybackPeriodVLabel", payback != -1.0);
  // The yearly results table, made anew as the evaluation it reads changed; the rows the surface cannot hold are
  // reached by the scroll bar.
  fDetailView->Table = nullptr;
  fDetailTable = std::make_unique<TFinResultsTab>(tmForm, 0, 0, e, fSession.FinInputs(), true);
  const int scrollMax = EcoResultsScrollMax(e.ProjectLife, fDetailView->height());
  {
    const QSignalBlocker quiet(fDetailScroll);
    fDetailScroll->setRange(0, scrollMax);
    fDetailScroll->setPageStep(std::max(1, e.ProjectLife + 4 - scrollMax));
  }
  fDetailTable->ScrollBar.Attached = true;
  fDetailTable->ScrollBar.Max = scrollMax;
  fDetailTable->ScrollBar.Position = fDetailScroll->value();
  fDetailView->Table = fDetailTable.get();
  fDetailView->Relayout();
  fDetailView->update();
  fDetailScroll->setVisible(fResultView == 1 && scrollMax > 0);

  // The chosen view; the plots are made anew, as the evaluation they read changed.
  fDetailView->setVisible(fResultView == 1);
  fResultPlotView->setVisible(fResultView != 1);
  SetControlsVisible({fExpensesYearLabel, fExpensesYear}, fResultView == 4);
  fResultPlotView->SetPlot(nullptr);
  fResultPlot.reset();
  if (fResultView == 2 || fResultView == 3)
    fResultPlot = std::make_unique<TFinCashFlowPlot>(e, fSession.FinInputs(), fResultView, true);
  fResultPlotView->SetPlot(ResultPlot());
  fResultPlotView->Invalidate();
}

TPlot* TEcoEvaluationForm::ResultPlot() const {
  return fResultView == 4 ? static_cast<TPlot*>(fIncomeChart.get()) : fResultPlot.get();
}

// ---- Closing ----

int TEcoEvaluationForm::CanClose() {
  tErrorRec check = fSession.Eco().VerifyEvaluation();
  const tErrorSeverity s = check.GetSeverity();
  if (s == esWarning && fSession.EcoChanged()) {
    UiMessages().Tell(this, Q(check.EMessage), UiText("Warning", toCapital), mtInformation);
  } else if (s >= esFatal) {
    if (!UiMessages().Ask(this, Q(check.EMessage) + QStringLiteral("\n\n") + UiText("ForceCloseEcoConfirm"),
                          UiText("Error", toCapital)))
      return mrNone;
  }
  return mrOk;
}

void TEcoEvaluationForm::OnAccepted() { fWrote = fSession.Commit(); }

void TEcoEvaluationForm::reject() {
  // An edit still open in a tree is taken first.
  for (QTreeWidget* t : {fInvTree, fOpeTree})
    if (QWidget* f = QApplication::focusWidget(); t != nullptr && f != nullptr && f != t && t->isAncestorOf(f))
      t->setFocus();  // the editor's focus lost commits it
  if (FormReady()) {
    // The valid entries are read back; one refused entry does not spare the question, the earlier edits would go.
    TransferController().RestoreVariables();
    if (fSession.Changed() && !UiMessages().Ask(this, UiText("CancelEcoConfirm"), UiText("Warning", toCapital)))
      return;  // the user keeps the dialog and every edit
  }
  TFormAnc::reject();
}

void TEcoEvaluationForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_F1) SetHelpScreen(kEcoHelpTopic);
  TFormAnc::keyPressEvent(aEvent);
}

void TEcoEvaluationForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  for (size_t k = 0; k < fCostButtons.size() && k < fCostButtonKeys.size(); ++k)
    fCostButtons[k]->setToolTip(UiText(fCostButtonKeys[k], toCapital));
  fInvTree->setHeaderLabels({UiText("Description", toCapital), UiText("Quantity", toCapital),
                             UiText("UnitPrice", toCapital), QString(), UiText("Total", toCapital), QString()});
  fOpeTree->setHeaderLabels({UiText("Description", toCapital), QString(), UiText("YearlyCost", toCapital), QString()});
  fDeprecTree->setHeaderLabels({UiText("Asset", toCapital), UiText("Type", toCapital),
                                UiText("DeprecPeriod", toCapital), UiText("Depreciable", toCapital)});
  // What the summary's yearly cost and energy cost stand for.
  // The cost boxes name what they hold: yearly operating costs, the OPEX and the CAPEX of the statements.
  if (auto* ope = findChild<QGroupBox*>(QStringLiteral("OperatingCostsGroupB")))
    ope->setTitle(UiText("OpeCosts", toCapital) + QStringLiteral(" (") + UiText("Yearly_male") + QLatin1Char(')'));
  if (QLabel* opex = fYearlyOpeV != nullptr ? RowCaption(fYearlyOpeV) : nullptr) opex->setText(UiText("OpeCosts", toCapital) + QStringLiteral(" (OPEX)"));
  // The results' yearly operating costs, as the costs page names them (with its blank before the bracket).
  if (auto* opex = findChild<QLabel*>(QStringLiteral("OpexLabel")))
    opex->setText(UiText("OpeCosts", toCapital) + QStringLiteral(" (OPEX)"));
  if (auto* capex = findChild<QGroupBox*>(QStringLiteral("InstallCostResultsGroupB")))
    capex->setTitle(UiText("InstallCosts", toCapital) + QStringLiteral(" (CAPEX)"));
  // The return figures with their usual abbreviations.
  for (const auto& [value, key, abbreviation] : {std::tuple{"IRRVLabel", "InternalRateOfReturn", UiText("IRR")},
                                                 std::tuple{"NpvVLabel", "NetPresentValue", UiText("NPV")},
                                                 std::tuple{"RoiVLabel", "ReturnOnInvest", QStringLiteral("ROI")}})
    if (QLabel* caption = RowCaption(findChild<QLabel*>(QLatin1String(value))))
      caption->setText(UiText(key, toCapital) + QStringLiteral(" (") + abbreviation + QLatin1Char(')'));
  fAddLoan->setToolTip(UiText("UiEcoAddLoan"));
  const QString yearly = UiText("TotalYearlyCostHint"), energy = UiText("EnergyCostHint");
  for (QWidget* w : {static_cast<QWidget*>(RowCaption(fYearlyCostV)), static_cast<QWidget*>(fYearlyCostV)})
    if (w != nullptr) w->setToolTip(yearly);
  for (QWidget* w : {static_cast<QWidget*>(fLcoeCaption), static_cast<QWidget*>(fLcoeV), static_cast<QWidget*>(fPaybackV)})
    if (w != nullptr) w->setToolTip(energy);
  if (FormReady()) Refresh();
}

}  // namespace tarvik::ui
