#include "ui/modulelayout/module_layout_form.h"

#include <algorithm>
#include <cstdio>
#include <vector>
#include <string>

#include <QAction>
#include <QApplication>
#include <QStringList>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QStyledItemDelegate>
#include <QFrame>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include "base/environment/init_var.h"
#include "plot/modulelayout/inv_circuit_plot.h"
#include "plot/modulelayout/ml_tables_plot.h"
#include "components/pv_module/pv_module.h"
#include "ui/components/common/component_texts.h"
#include "plot/qt/qpainter_canvas.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/module_layout.h"
#include "project/modulelayout/strings_attrib.h"
#include "project/variant/vcalcul.h"
#include "report/document/print.h"
#include "report/variant/ml_report_page.h"
#include "ui/framework/screen_fit.h"
#include "ui/report/report_preview_form.h"
#include "project/modulelayout/ml_display.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "project/modulelayout/ml_print_page.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/summary_window.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/components/pvmodule/shaded_module_form.h"
#include "ui/modulelayout/ml_print_form.h"
#include "ui/modulelayout/ml_string_edits.h"
#include "ui/modulelayout/ml_strings_attrib_form.h"
#include "ui/framework/orientation_views.h"
#include "util/core/error_messages.h"
#include "util/core/error_rec.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// The editor's left column (the array, the tables and the pages) on a screen too low for it (a laptop's 768
// pixels): scrolled up and down, so that the tables plot and the buttons stay in view. It never scrolls sideways:
// it is as wide as its content and its scroll bar.
class TMLSideScroll : public QScrollArea {
 public:
  explicit TMLSideScroll(QWidget* aParent) : QScrollArea(aParent) {
    setObjectName(QStringLiteral("LeftPanelScroll"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  QSize sizeHint() const override {
    if (widget() == nullptr) return QScrollArea::sizeHint();
    return widget()->sizeHint() + QSize(verticalScrollBar()->sizeHint().width(), 0);
  }
  QSize minimumSizeHint() const override {
    if (widget() == nullptr) return QScrollArea::minimumSizeHint();
    return {widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width(), 120};
  }

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    // A page or a group shown or hidden in the column: its width asked again.
    if (aWatched == widget() && aEvent->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(aWatched, aEvent);
  }
};

// The pale blue of the info panel and the colours of the general lines (Qt's #RRGGBB).
const QString kMLFormInfoPanel = QStringLiteral("#dee8f8");

QString MLFormLineColour(tMLLineColour aColour) {
  switch (aColour) {
    case tMLLineColour::Green: return QStringLiteral("#008000");
    case tMLLineColour::Orange: return QStringLiteral("#ff8000");
    case tMLLineColour::Red: break;
  }
  return QStringLiteral("#ff0000");
}

void MLFormColourLabel(QLabel* aLabel, const QString& aColour) {
  aLabel->setStyleSheet(QStringLiteral("color: %1;").arg(aColour));
}

QString MLFormLineText(const TMLInfoLine& aLine) {
  const QString text = UiText(aLine.Key);
  if (aLine.Count == 0) return text + QStringLiteral(". ");
  // "XX..." keys carry their count in the sentence; the others follow it.
  if (text.contains(QStringLiteral("{1}"))) return QString(text).replace(QStringLiteral("{1}"), QString::number(aLine.Count));
  return QString::number(aLine.Count) + QLatin1Char(' ') + text;
}

TShdScene* MLFormScene(TVCalcul& aVariant) { return dynamic_cast<TShdScene*>(aVariant.Scene()); }

QString MLFormMetres(double aA, double aB) {
  return QString::fromStdString(ReStrN(aA, 3)) + QStringLiteral(" x ") + QString::fromStdString(ReStrN(aB, 3)) +
         QStringLiteral(" m");
}

// A row keeps what it stands for (TNodeData) as numbers, not as the record's references: the inputs are rebuilt
// by every attribution while the tree stays, and a number finds the input of now (or none) where a reference
// would be left dangling.
constexpr int kMLTreeInputRole = Qt::UserRole;       // the input's number in the layout (1-based)
constexpr int kMLTreeStringRole = Qt::UserRole + 1;  // a string node's global string number (0: an input)
// A string node's squares: modules in the string, those attributed, their colour, faded (another orientation).
constexpr int kMLTreeModulesRole = Qt::UserRole + 2;
constexpr int kMLTreeAttributedRole = Qt::UserRole + 3;
constexpr int kMLTreeColourRole = Qt::UserRole + 4;
constexpr int kMLTreeFadedRole = Qt::UserRole + 5;
constexpr int kMLTreePlacesRole = Qt::UserRole + 6;  // per place of the string, '1' when a module holds it
// The string's name before its squares, which start this far from the row's left.
constexpr int kMLTreeNameWidth = 30;

QColor MLTreeColour(uint32_t aBgr) { return QColor(aBgr & 0xFF, (aBgr >> 8) & 0xFF, (aBgr >> 16) & 0xFF); }

// A string's modules as squares, rows of them as the tree's width allows; white for a module not attributed yet.
class TMLTreeSquaresDelegate : public QStyledItemDelegate {
 public:
  explicit TMLTreeSquaresDelegate(QTreeWidget* aTree) : QStyledItemDelegate(aTree), fTree(aTree) {}
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    const bool squares = aIndex.column() == 1 && aIndex.data(kMLTreeStringRole).toInt() >= 1;
    const QBrush fill = aIndex.data(Qt::BackgroundRole).value<QBrush>();
    if (squares) {
      if (fill.style() != Qt::NoBrush) aPainter->fillRect(aOption.rect, fill);
      PaintSquares(aPainter, aOption, aIndex);
    } else {
      QStyledItemDelegate::paint(aPainter, aOption, aIndex);
    }
    aPainter->save();
    const QRect r = aOption.rect;
    // A flagged input, or the chosen string, is framed in black around its fill: one frame over the whole row.
    if (fill.style() != Qt::NoBrush) {
      aPainter->setPen(QPen(Qt::black, 1));
      aPainter->drawLine(r.topLeft(), r.topRight());
      aPainter->drawLine(r.bottomLeft(), r.bottomRight());
      const bool first = aIndex.column() == 0, last = first ? fTree->isFirstColumnSpanned(aIndex.row(), aIndex.parent())
                                                            : aIndex.column() == fTree->columnCount() - 1;
      if (first) aPainter->drawLine(r.topLeft(), r.bottomLeft());
      if (last) aPainter->drawLine(r.topRight(), r.bottomRight());
    }
    // An inverter input's row ends in a dotted line, which sets its strings apart from the next input's.
    if (!aIndex.parent().isValid()) {
      aPainter->setPen(QPen(fTree->palette().color(QPalette::Disabled, QPalette::Text), 1, Qt::DotLine));
      aPainter->drawLine(QPoint(aOption.rect.left(), r.bottom()), QPoint(aOption.rect.right(), r.bottom()));
    }
    aPainter->restore();
  }
  void PaintSquares(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const {
    const int n = aIndex.data(kMLTreeModulesRole).toInt();
    const int attributed = aIndex.data(kMLTreeAttributedRole).toInt();
    const int perRow = MLStringSquaresPerRow(fTree->viewport()->width());
    if (perRow < 1) return;  // no room for a square
    const bool faded = aIndex.data(kMLTreeFadedRole).toBool();
    const QColor colour = aIndex.data(kMLTreeColourRole).value<QColor>();
    aPainter->save();
    aPainter->setPen(faded ? QColor(Qt::lightGray) : QColor(Qt::black));
    const int left = aOption.rect.left(), top = aOption.rect.top();
    const QByteArray places = aIndex.data(kMLTreePlacesRole).toByteArray();
    for (int k = 0; k < n; ++k) {
      const QRect square(left + (k % perRow) * 12, top + 3 + (k / perRow) * 12, 10, 10);
      // Each place its own square: a place freed inside the string shows white where it lies.
      const bool held = k < places.size() ? places[k] == '1' : k < attributed;
      aPainter->fillRect(square, held ? colour : QColor(Qt::white));
      aPainter->drawRect(square);
    }
    aPainter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    if (aIndex.data(kMLTreeStringRole).toInt() < 1) return QStyledItemDelegate::sizeHint(aOption, aIndex);
    return {0, MLStringNodeHeight(fTree->viewport()->width(), aIndex.data(kMLTreeModulesRole).toInt())};
  }

 private:
  QTreeWidget* fTree;
};


}  // namespace

TModuleLayoutForm::TModuleLayoutForm(QWidget* aParent, TVCalcul& bVariant)
    : TFormAnc(aParent, QStringLiteral("ModuleLayoutForm")), fVariant(bVariant), fLayout(*bVariant.ModuleLayout) {
  // The copies that Cancel gives back: the layout as it was, the scene as it was, before the opening's state below.
  fScene = MLFormScene(fVariant);
  fLayoutCopy = &KeepWholeCopy(fLayout, [this] { return std::make_unique<TModuleLayout>(&fVariant); });
  fSceneCopy = &KeepWholeCopy(fScene);
  TakeWholeCopies();
  // Shading results are not carried into the editor: they are computed again from what it shows.
  fLayout.ModLayoutGlobState = MLStateOnOpening(fLayout.ModLayoutGlobState);
  fPlot = std::make_unique<TMLTablesPlot>(tPlotMode::pmImage, &fLayout);
  View3DMaker = RegisteredView3DMaker();
  SetHelpScreen(530);
  SetCaption(this, "DefOfModuleLayoutOn3D");
  BuildWindow();
}

TModuleLayoutForm::~TModuleLayoutForm() {
  // The attribution window works on the layout's attribution settings, which go back into the preferences as the
  // editor closes (the layout may outlive the preferences).
  delete fStringsAttribForm;
  fLayout.StringsAttrib.reset();
  // The drawings' views paint the plots this dialog owns: they go before the plots do.
  delete fTablesView;
  delete fIVView;
  delete fDayView;
}

void TModuleLayoutForm::BuildWindow() {
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top, 1);

  auto* left = new QVBoxLayout;
  top->addLayout(left);
  left->addWidget(BuildGeneralBox());
  left->addWidget(BuildTablesBox());

  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl"));
  left->addWidget(fPages, 1);
  const char* names[] = {"MechanicalTab", "ElectricalTab", "Shadings3DTab", "IVCurveTab"};
  for (size_t i = 0; i < fPageWidgets.size(); ++i) {
    fPageWidgets[i] = new QWidget(fPages);
    fPageWidgets[i]->setObjectName(QLatin1String(names[i]));
    fPageWidgets[i]->hide();  // shown by the page control once the state opens it
  }

  BuildMechanicalPage();
  BuildElectricalPage();
  BuildShadingPages();

  // The tables plot with its tool bar, and the info panel under it.
  auto* right = new QVBoxLayout;
  top->addLayout(right, 1);
  right->addWidget(BuildTablesToolBar());
  BuildNamesGroup(right);
  auto* orientLine = new QHBoxLayout;
  fShowOrientLabel = new QLabel(this);
  fShowOrientLabel->setObjectName(QStringLiteral("ShowOrientLabel"));
  SetCaption(fShowOrientLabel, {"Orientation", toCapital});
  fShowOrient = new QComboBox(this);
  fShowOrient->setObjectName(QStringLiteral("ShowOrientComboB"));
  connect(fShowOrient, &QComboBox::activated, this, [this](int aIndex) { OnChangeOrientCombo(aIndex); });
  orientLine->addWidget(fShowOrientLabel);
  orientLine->addWidget(fShowOrient, 1);
  right->addLayout(orientLine);
  fTablesInfo = new QLabel(this);
  fTablesInfo->setObjectName(QStringLiteral("TablesInfoLabel"));
  right->addWidget(fTablesInfo);
  BuildDrawings(right);
  right->addWidget(BuildInfoPanel());

  // The editor's own buttons left of OK and Cancel; its procedures' help among them.
  AddButtons(root);
  ConnectPages();
}


QGroupBox* TModuleLayoutForm::BuildGeneralBox() {
  auto* general = new QGroupBox(this);
  general->setObjectName(QStringLiteral("GeneralArrayGroupB"));
  SetCaption(general, {"GeneralPVSystem", toCapital});
  auto* gForm = new QFormLayout(general);
  const auto value = [this, general, gForm](const char* aKey, const char* aName, tTextOptions aOptions = 0) {
    return AddRow(gForm, TTextKey(aKey, aOptions), new QLabel(general), {}, QLatin1String(aName));
  };
  fPVModule = value("PVModule", "PVModuleVLabel", toCapital);
  fModSize = value("WxH", "PVModSizeVLabel");
  fNModSerie = value("NbModulesInSeries", "NModSerieVLabel", toCapital);
  fNModParall = value("TotalNbOfStrings", "NModParallVLabel", toCapital);
  fNModTot = value("TotalNbOfModules", "NModTotVLabel", toCapital);
  fTotalPower = value("TotalPower", "TotalPowerVLabel", toCapital);
  fTotalArea = value("TotalArea", "TotalAreaVLabel", toCapital);
  fTileModule = new QLabel(general);
  fTileModule->setObjectName(QStringLiteral("TileModuleLabel"));
  SetCaption(fTileModule, {"TileModule", toCapital});
  gForm->addRow(fTileModule);
  fToBePositioned = new QLabel(general);
  fToBePositioned->setObjectName(QStringLiteral("ToBePositionedLabel"));
  gForm->addRow(fToBePositioned);
  fNModAssigned = value("ModulesAssignedToStrings", "NModTotAssignedVLabel");
  fToBeAssigned = new QLabel(general);
  fToBeAssigned->setObjectName(QStringLiteral("ToBeAssignedLabel"));
  gForm->addRow(fToBeAssigned);
  return general;
}

// A page's explanation in words, word-wrapped to the page's width.
QLabel* TModuleLayoutForm::InfoLabel(QWidget* aParent, const char* aName, const char* aKey) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aName));
  l->setWordWrap(true);
  SetCaption(l, aKey);
  return l;
}

void TModuleLayoutForm::BuildMechanicalPage() {
  auto* mech = new QVBoxLayout(fPageWidgets[0]);
  mech->addWidget(InfoLabel(fPageWidgets[0], "MechanicalTabInfoLabel", "MechanicalArrtInfo"));
  auto* tableInfo = new QGroupBox(fPageWidgets[0]);
  tableInfo->setObjectName(QStringLiteral("TableInfoGroupB"));
  SetCaption(tableInfo, "SelectedTableInfo");
  auto* tForm = new QFormLayout(tableInfo);
  const auto tableValue = [this, tableInfo, tForm](const char* aKey, const char* aName, tTextOptions aOptions = 0) {
    return AddRow(tForm, TTextKey(aKey, aOptions), new QLabel(tableInfo), {}, QLatin1String(aName));
  };
  fTableName = tableValue("Name", "TableNameVLabel", toCapital);
  fTablePosition = tableValue("PositionInML", "PositionVLabel");
  fTableSizes = tableValue("TableSize", "TableSizesVLabel");
  fTableArea = tableValue("Area", "TableAreaVLabel", toCapital);
  fModuleSizes = tableValue("ModuleSize", "ModuleSizesVLabel", toCapital);
  fNModTable = tableValue("TotalOnThisTable", "NModTableVLabel");
  mech->addWidget(tableInfo);
  auto* arrangement = new QGroupBox(fPageWidgets[0]);
  arrangement->setObjectName(QStringLiteral("StringArrtGroupB"));
  SetCaption(arrangement, {"ModuleArrangement", toCapital});
  auto* arrBox = new QVBoxLayout(arrangement);
  fSetModulesPages = new QTabWidget(arrangement);
  fSetModulesPages->setObjectName(QStringLiteral("SetModulesPageControl"));
  for (const tMLFillScope scope : {tMLFillScope::All, tMLFillScope::Selection, tMLFillScope::Orientation})
    BuildFillPage(scope);
  arrBox->addWidget(fSetModulesPages);
  connect(fSetModulesPages, &QTabWidget::currentChanged, this, [this](int) { OnChangeSetModulesPageControl(); });
  mech->addWidget(arrangement);
  auto* match = new QGroupBox(fPageWidgets[0]);
  match->setObjectName(QStringLiteral("MatchTo3DGroupB"));
  SetCaption(match, "MatchTheTableToModules");
  auto* mBox = new QVBoxLayout(match);
  mBox->addWidget(InfoLabel(match, "MatchInfoLabel", "ResizeTablesInfo"));
  fMatchSel = new QPushButton(match);
  fMatchSel->setObjectName(QStringLiteral("Match3DSelectionBtn"));
  SetCaption(fMatchSel, "MatchSelection");
  mBox->addWidget(fMatchSel);
  connect(fMatchSel, &QPushButton::clicked, this, [this] { OnClickMatchTablesToModulesSel(); });
  fMatchAll = new QPushButton(match);
  fMatchAll->setObjectName(QStringLiteral("Match3DAllAreaBtn"));
  SetCaption(fMatchAll, "MatchAllTables");
  mBox->addWidget(fMatchAll);
  connect(fMatchAll, &QPushButton::clicked, this, [this] { OnClickMatchTablesToModulesAll(); });
  mech->addWidget(match);
  mech->addStretch(1);
  mech->addWidget(ComponentHelpButton(fPageWidgets[0], *this, kMLMechanicalHelpTopic, "MechanicalHelpBtn"), 0,
                  Qt::AlignLeft);
}

void TModuleLayoutForm::BuildElectricalPage() {
  auto* elec = new QVBoxLayout(fPageWidgets[1]);
  elec->addWidget(InfoLabel(fPageWidgets[1], "ElectricalInfoLabel", "EachModuleAttribInfo"));
  auto* modProps = new QGroupBox(fPageWidgets[1]);
  modProps->setObjectName(QStringLiteral("ModulePropertiesGroupB"));
  SetCaption(modProps, "ModuleProperties");
  auto* mpForm = new QFormLayout(modProps);
  fNbSubmodules = AddRow(mpForm, "NbSubModules_Diodes", new QLabel(modProps), {}, QStringLiteral("NbSubmodulesVLabel"));
  fSubModLayout = AddRow(mpForm, "Arrangement", new QLabel(modProps), {}, QStringLiteral("SubModLayoutVLabel"));
  elec->addWidget(modProps);
  fShowStringNumbers = new QCheckBox(fPageWidgets[1]);
  fShowStringNumbers->setObjectName(QStringLiteral("ShowStringNumbersCheckB"));
  SetCaption(fShowStringNumbers, "ShowStringNumbers");
  elec->addWidget(fShowStringNumbers);
  fAutoAttr = new QPushButton(fPageWidgets[1]);
  fAutoAttr->setObjectName(QStringLiteral("AutoStringAttrBtn"));
  SetCaption(fAutoAttr, "AutoAttribution");
  {
    auto* row = new QHBoxLayout;
    row->addWidget(fAutoAttr);
    row->addWidget(ComponentHelpButton(fPageWidgets[1], *this, kMLAutoAttribHelpTopic, "AutoAttribHelpBtn"));
    row->addStretch(1);
    row->addWidget(ComponentHelpButton(fPageWidgets[1], *this, kMLElectricalHelpTopic, "ElectricalHelpBtn"));
    elec->addLayout(row);
  }
  connect(fAutoAttr, &QPushButton::clicked, this, [this] { OnClickAutoAttribution(); });
  // What the tree below is for: a string chosen there is the one the clicks on the plot attribute to.
  auto* attr = new QLabel(fPageWidgets[1]);
  attr->setObjectName(QStringLiteral("StringAttrLabel"));
  SetCaption(attr, "StringsAttribution");
  elec->addWidget(attr);
  elec->addWidget(InfoLabel(fPageWidgets[1], "StringAttrInfoLabel", "PleaseChooseAString"));
  fStringsTreeTitle = new QLabel(fPageWidgets[1]);
  fStringsTreeTitle->setObjectName(QStringLiteral("StringsTreeFirstLineLabel"));
  elec->addWidget(fStringsTreeTitle);
  // A plain tree widget: its rows are drawn by the strings' own delegate (the colour squares), never edited in place
  // or filtered.
  fStringsTree = new QTreeWidget(fPageWidgets[1]);
  fStringsTree->setObjectName(QStringLiteral("StringsTree"));
  fStringsTree->setColumnCount(2);
  fStringsTree->setHeaderHidden(true);
  fStringsTree->setColumnWidth(0, kMLTreeNameWidth);
  fStringsTree->setItemDelegate(new TMLTreeSquaresDelegate(fStringsTree));
  fStringsTree->viewport()->installEventFilter(this);
  fStringsTree->setRootIsDecorated(false);
  fStringsTree->setIndentation(0);  // a string's name keeps its column
  fStringsTree->setSelectionMode(QAbstractItemView::SingleSelection);
  fStringsTree->setExpandsOnDoubleClick(false);
  elec->addWidget(fStringsTree, 1);
  // A line over the tree's first row that names the inverter input of the strings shown, once its own row has
  // scrolled out of sight.
  fStringsTreeHeader = new QFrame(fStringsTree);
  fStringsTreeHeader->setObjectName(QStringLiteral("StringsTreeFirstLinePanel"));
  fStringsTreeHeader->setStyleSheet(
      QStringLiteral("QFrame#StringsTreeFirstLinePanel { background: white; border-bottom: 1px solid gray; }"));
  fStringsTreeHeader->setFixedHeight(18);
  auto* headerLine = new QHBoxLayout(fStringsTreeHeader);
  headerLine->setContentsMargins(4, 1, 0, 0);
  fStringsTreeHeaderLabel = new QLabel(fStringsTreeHeader);
  headerLine->addWidget(fStringsTreeHeaderLabel, 1);
  fStringsTreeHeader->hide();
  connect(fStringsTree->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { StringsTreeAfterPaint(); });
  connect(fStringsTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* aItem, int) { StringsTreeNodeClick(aItem); });
  connect(fStringsTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) { StringsTreeDblClick(); });
}

QToolBar* TModuleLayoutForm::BuildTablesToolBar() {
  fToolBar = new QToolBar(this);
  fToolBar->setObjectName(QStringLiteral("MLTablesActionBar"));
  fZoomIn = fToolBar->addAction(QStringLiteral("+"));
  fZoomIn->setObjectName(QStringLiteral("ZoomInAction"));
  fZoomOut = fToolBar->addAction(QStringLiteral("-"));
  fZoomOut->setObjectName(QStringLiteral("ZoomOutAction"));
  fSaveImage = fToolBar->addAction(QString());
  fSaveImage->setObjectName(QStringLiteral("SaveImageAction"));
  SetCaption(fSaveImage, "UiSaveImage");
  fSwapModules = fToolBar->addAction(QString());
  fSwapModules->setObjectName(QStringLiteral("SwapModulesAction"));
  SetCaption(fSwapModules, "SwapModules");
  fSwapModules->setCheckable(true);
  connect(fSwapModules, &QAction::triggered, this, [this] { OnClickDragModuleAttrib(); });
  fDeselectAll = fToolBar->addAction(QString());
  fDeselectAll->setObjectName(QStringLiteral("DeselectAllAction"));
  SetCaption(fDeselectAll, "DeselectAll");
  connect(fDeselectAll, &QAction::triggered, this, [this] { DeselectAllActionExecute(); });
  connect(fZoomIn, &QAction::triggered, this, [this] { OnClickZoomAv(); });
  connect(fZoomOut, &QAction::triggered, this, [this] { OnClickZoomArr(); });
  connect(fSaveImage, &QAction::triggered, this, [this] { OnClickSavePictureBtn(); });
  return fToolBar;
}

void TModuleLayoutForm::BuildDrawings(QVBoxLayout* aRight) {
  fTablesView = new TOrientDrawView(this, *fPlot);
  fTablesView->setObjectName(QStringLiteral("MLTablesImage"));
  fTablesView->setMinimumSize(420, 320);
  fTablesView->installEventFilter(this);
  fTablesView->setMouseTracking(true);  // the module under the pointer is labelled
  fMouseLabelBox = new QLabel(fTablesView);
  fMouseLabelBox->setObjectName(QStringLiteral("MLTablesMouseLabel"));
  {
    const uint32_t c = fMouseLabel.Colorlabel;  // blue, green, red from the high byte down
    fMouseLabelBox->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3); border: 1px solid black;")
                                      .arg(c & 0xFF).arg(c >> 8 & 0xFF).arg(c >> 16 & 0xFF));
  }
  fMouseLabelBox->setAttribute(Qt::WA_TransparentForMouseEvents);
  fMouseLabelBox->hide();
  {
    auto* grid = new QGridLayout;
    grid->setSpacing(0);
    fTablesHScroll = new QScrollBar(Qt::Horizontal, this);
    fTablesHScroll->setObjectName(QStringLiteral("MLTablesPlotHScrollB"));
    fTablesVScroll = new QScrollBar(Qt::Vertical, this);
    fTablesVScroll->setObjectName(QStringLiteral("MLTablesPlotVScrollB"));
    fTablesHScroll->hide();
    fTablesVScroll->hide();
    grid->addWidget(fTablesView, 0, 0);
    grid->addWidget(fTablesVScroll, 0, 1);
    grid->addWidget(fTablesHScroll, 1, 0);
    connect(fTablesHScroll, &QScrollBar::valueChanged, this, [this] { OnChangeMLTablesPlotScrollB(false); });
    connect(fTablesVScroll, &QScrollBar::valueChanged, this, [this] { OnChangeMLTablesPlotScrollB(true); });
    aRight->addLayout(grid, 1);
  }
  // The IV curves of one inverter input take the drawing's place on the IV page.
  fIVPlot = std::make_unique<TInvCircuitPlot>(tPlotMode::pmImage, nullptr);
  fIVPlot->ModuleLayout = &fLayout;
  fIVView = new TOrientDrawView(this, *fIVPlot);
  fIVView->setObjectName(QStringLiteral("InvCircuitImage"));
  fIVView->setMinimumSize(420, 320);
  fIVView->hide();
  fIVView->installEventFilter(this);
  aRight->addWidget(fIVView, 1);
}

QWidget* TModuleLayoutForm::BuildInfoPanel() {
  auto* warning = new QWidget(this);
  warning->setObjectName(QStringLiteral("WarningPanel"));
  warning->setAutoFillBackground(true);
  warning->setStyleSheet(QStringLiteral("#WarningPanel { background: %1; }").arg(kMLFormInfoPanel));
  auto* wBox = new QVBoxLayout(warning);
  fGeneralInfo = new QLabel(warning);
  fGeneralInfo->setObjectName(QStringLiteral("GeneralInfoLabel"));
  fGeneralInfo->setWordWrap(true);
  fWarning = new QLabel(warning);
  fWarning->setObjectName(QStringLiteral("WarningLabel"));
  fWarning->setWordWrap(true);
  wBox->addWidget(fGeneralInfo);
  wBox->addWidget(fWarning);
  return warning;
}

void TModuleLayoutForm::AddButtons(QVBoxLayout* aRoot) {
  TButtonRow* buttons = AddButtonRow(aRoot, brOKCancel);
  fErase = buttons->AddButton(QStringLiteral("EraseBtn"), {"EraseDef", toCapital}, [this] { OnClickErase(); });
  fPrint = buttons->AddButton(QStringLiteral("PrintBtn"), {"Print", toCapital}, [this] { OnClickPrint(); });
  fOpen3D = buttons->AddButton(QStringLiteral("Open3DSceneBtn"), "PerspOpen", [this] { OnClickOpen3DScene(); });
  buttons->AddButton(QStringLiteral("ProceduresHelpBtn"), "UiMLProceduresHelp",
                     [this] { WHelp(kMLProceduresHelpTopic); });
  fOverview = buttons->AddButton(QStringLiteral("SystemOverviewBtn"), {"SystemOverview", toCapital},
                                 [this] { OnClickOverview(); });
}

void TModuleLayoutForm::ConnectPages() {
  connect(fPages, &QTabWidget::currentChanged, this, [this](int) {
    const tMLPage from = fPageA;
    fPageA = ActivePage();
    if (!FormReady()) return;
    fFromPageControl = true;
    tMLPage back = from;
    if (!OnChangePage(from, fPageA, back)) {
      {
        const QSignalBlocker quiet(fPages);
        fPages->setCurrentWidget(Page(back));
      }
      fPageA = back;
      StoreVariables();
      fFromPageControl = false;
      return;
    }
    OnPageEntered();
    // The IV page draws its plot afresh for the input its combo holds.
    if (ActivePage() == tMLPage::IVCurve) {
      fIVPlot->NPaint = 0;
      OnChangeInvCircuitsCombo(fInvCircuits);
      // In the developer's test mode the page shows the test step at once.
      if ((fLayout.TestML & 1) != 0) OnChangeHour(nullptr);
      fFromPageControl = false;
      return;
    }
    StoreVariables();
    fFromPageControl = false;
  });
}

void TModuleLayoutForm::OnPageEntered() {
  (void)fLayout.GetModLayoutGlobState(true);
  if (TMLTable* t = fLayout.MLTableSel(); t != nullptr && t->ModLayoutState == mlPlotShades)
    t->ModLayoutState = mlDefShades;
}

void TModuleLayoutForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // The pages come and go with the layout's state: their titles are kept for the tabs shown.
  fPageTitles = {UiText("Mechanical", toCapital), UiText("Electrical", toCapital), UiText("Shadings3D"), UiText("IVCurve")};
  for (size_t i = 0; i < fPageWidgets.size(); ++i) {
    const int at = fPages->indexOf(fPageWidgets[i]);
    if (at >= 0) fPages->setTabText(at, fPageTitles[i]);
  }
  // The tool bar's hints.
  fZoomIn->setToolTip(UiText("ZoomIn", toCapital));
  fZoomOut->setToolTip(UiText("ZoomOut", toCapital));
  fSaveImage->setToolTip(UiText("SaveAsImage"));
  fSwapModules->setToolTip(UiText("SwapModules"));
  fDeselectAll->setToolTip(UiText("DeselectAll"));
  fPrint->setToolTip(fPrint->text());
  SetNamesTexts();
  SetComposedCaptions();
  fStringsTreeTitle->setText(UiText("UiInverterInputsStrings") + QStringLiteral(" (") + UiText("UiModulesAttributed") +
                             QLatin1Char(')'));
}

void TModuleLayoutForm::BindFields() {
  TTransferController& c = TransferController();
  // The arrangement's fields are bound to the all-tables page first; each refresh moves them to the inner page
  // shown (BindFillPage).
  const TMLFillControls& all = fFill[static_cast<size_t>(tMLFillScope::All)];
  c.AddRecReal(kMLSpacingXId, {.NCar = 7, .NDec = 2}, fLayout.ModSpacingXDlg, all.SpacingX);
  c.AddRecReal(kMLSpacingYId, {.NCar = 7, .NDec = 2}, fLayout.ModSpacingYDlg, all.SpacingY);
  // The module orientation is an enumeration: its two buttons read and write it through its number.
  for (int i = 0; i < 2; ++i) {
    const long long v = i == 0 ? moLandScape : moPortrait;
    c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(
        kMLLandscapeId + i, all.Orient[static_cast<size_t>(i)], v,
        [this] { return static_cast<long long>(fLayout.ModOrientDlg); },
        [this](long long aV) { fLayout.ModOrientDlg = static_cast<tModuleOrient>(aV); }));
  }
  for (int i = 0; i < 3; ++i) {
    AddRecRadioButtonVar(c, kMLFromLeftId + i, static_cast<uint8_t>(i + 1), fLayout.XFillPosDlg,
                         all.Fill[static_cast<size_t>(i)]);
    AddRecRadioButtonVar(c, kMLFromBottomId + i, static_cast<uint8_t>(i + 1), fLayout.YFillPosDlg,
                         all.Fill[static_cast<size_t>(i) + 3]);
  }
  // The row shift lives on the selection page only.
  c.AddRecReal(kMLRowPaddingId, {.NCar = 7, .NDec = 2}, fLayout.RowPaddingDlg,
               fFill[static_cast<size_t>(tMLFillScope::Selection)].RowPadding);
  BindNamesGroup();
  c.AddRecBoolean(kMLShowStringNumbersId, fLayout.ShowNoStringDlg, fShowStringNumbers);
  c.AddRecDate(
      kMLShdDateId, [this] { return fLayout.DateombreMI; }, [this](const TDate& aDate) { fLayout.DateombreMI = aDate; },
      fShdDate, TDate{80, 1, 1, 0, 0, 0}, TDate{59, 12, 31, 23, 0, 0});
  // Shading factors while the bit is clear, relative losses while it is set.
  c.AddRecBit(kMLShowShdFactId, kMLBitRelativeLosses, fLayout.Calcul, fShowShdFact, tcoInvert);
  c.AddRecBit(kMLShowRelLossId, kMLBitRelativeLosses, fLayout.Calcul, fShowRelLoss);
  c.AddRecBit(kMLLinShdCornersId, TModuleLayout::kBitLinShadings, fLayout.Calcul, fLinShdCorners, tcoInvert);
  c.AddRecBit(kMLLinShdGeometricId, TModuleLayout::kBitLinShadings, fLayout.Calcul, fLinShdGeometric);
}

void TModuleLayoutForm::OnExecute() {
  // The system summary is written for grid-connected and DC-grid systems.
  const tSystemType kind = fVariant.GetSystemType();
  fOverview->setVisible(kind == stGrid || kind == stDCGrid);
  fLayout.SetFlagBit(TModuleLayout::kBitSimulation, false);
  if (TShdScene* s = MLFormScene(fVariant)) {
    TMLShdSceneLink link(*s);
    (void)fLayout.InitializeFromSystem(2, &link);
  }
  if (fLayout.NMLTables() == 0) {
    TMLTable& t = fLayout.AddMLTable();
    if (TShdScene* s = MLFormScene(fVariant)) {
      TMLShdSceneLink link(*s);
      t.InitInstSF(1, &link);
    } else {
      t.InitInstSF(1);
    }
    // Without a scene the table stands for the whole array: it takes the first orientation, where the layout
    // counts the array's modules (an orientation 0 would never count as placed).
    if (t.NoOrient3D == 0 && fLayout.NOrientations >= 1) t.NoOrient3D = 1;
    // The table made for the whole array gets a name a user reads; an empty one too, which would leave a blank
    // line in the tables' list.
    const QString comment = QString::fromStdString(t.Comment).trimmed();
    if (comment.contains(QStringLiteral("subfield"), Qt::CaseInsensitive) || comment.isEmpty())
      t.Comment = "Main area for mounting modules";
    t.NoMLTable = 1;
  }
  if (const TMLTable* t = fLayout.MLTable(1)) fLayout.NoOrientSel = t->NoOrient3D;
  FillMLTablesComboB(1);
  fLayout.NoMLTableSelA = 0;
  fLayout.NoMLTableSelAA = 0;
  fLayout.ShowNoStringDlg = true;
  {
    const TShdScene* s = MLFormScene(fVariant);
    fLayout.SetTestConditions(s != nullptr && !s->DayShadingFactors.Results.empty());
  }
  fStateA = fLayout.ModLayoutGlobState;
  // The report's placing: plain scene positions, then the lines of tables kept 5 mm apart at the plot's scale.
  fPlot->SetPlotOrig = DefaultMLPlotOrigSetter();

  // The strings checked before the opening page is chosen: attributions no inverter input holds are dropped.
  (void)fLayout.VerifStrAttributed(tErrOptions::FromBits(130), ecNone);
  // The pages a state opens, and the one the editor opens on.
  const tModLayoutState state = fLayout.GetModLayoutGlobState(false);
  fLayout.ModLayoutGlobState = state;
  const TMLPagesShown shown = MLPagesShown(state);
  fPages->clear();
  fPages->addTab(fPageWidgets[0], fPageTitles[0]);
  SetPageShown(tMLPage::Electrical, shown.Electrical);
  SetPageShown(tMLPage::Shadings3D, shown.Shadings3D);
  SetPageShown(tMLPage::IVCurve, shown.IVCurve);
  const int at = fPages->indexOf(Page(MLOpeningPage(state)));
  fPages->setCurrentIndex(std::max(at, 0));

  // No string is chosen at opening: a click attributes nothing until the user picks one in the tree.
  fLayout.InvCircuits.NoStrElecSel = 0;
  fLayout.InvCircuits.NoSubAElecSel = 0;
  // Without a scene the inverter inputs are not made above: the strings tree needs them.
  if (fLayout.InvCircuits.empty()) (void)fLayout.DefInvCircuits_FromMainArray();
  FillStringsTree();
  FillInvCircuitsComboB();
  FillShowOrientCombo();
  // The editor shows the exact shaded areas, as the simulation uses them; the copy taken at opening keeps the mode
  // the layout came with, for Cancel, and OK does not count this as the user's change.
  fLayout.SetUsesLinShadings(true);
  fLinShadingsShown = true;
  BindFields();
  TransferController().OnVariableChanged = [this] {
    if (fLayout.UsesLinShadings() != fLinShadingsShown) OnChangeLinShadings();
    StoreVariables();
  };
  StoreVariables();
  HoldTheWidestPage();
  // Once the pages are shown (the next turn of the event loop, before the window is filled and fitted).
  QTimer::singleShot(0, this, [this] { ScrollSideColumnIfTooHigh(); });
}

void TModuleLayoutForm::HoldTheWidestPage() {
  // The page control as wide as the widest of its pages, those the state opens later too: a page that opens (the
  // electrical one, once every module is placed) does not widen the window under the user's eyes.
  int widest = 0;
  for (QWidget* p : fPageWidgets) widest = std::max(widest, p->minimumSizeHint().width());
  // The tabs' own room around a page: their hint counts either the widest page already (pages not yet hidden by
  // the stack) or the page shown only; counted twice, the window would grow past a small screen.
  const QWidget* current = fPages->currentWidget();
  const int tabs = fPages->minimumSizeHint().width();
  const int frame = tabs >= widest ? tabs - widest : tabs - (current ? current->minimumSizeHint().width() : 0);
  fPages->setMinimumWidth(widest + std::max(frame, 0));
}

void TModuleLayoutForm::ScrollSideColumnIfTooHigh() {
  auto* root = qobject_cast<QVBoxLayout*>(layout());
  auto* top = root != nullptr && root->count() > 0 ? qobject_cast<QHBoxLayout*>(root->itemAt(0)->layout()) : nullptr;
  auto* left = top != nullptr && top->count() > 0 ? qobject_cast<QVBoxLayout*>(top->itemAt(0)->layout()) : nullptr;
  const QSize room = MaxClientSizeOnScreen(*this);
  if (left == nullptr || !room.isValid() || root->totalMinimumSize().height() <= room.height()) return;
  (void)top->takeAt(0);  // the column itself, now without a parent
  auto* side = new TMLSideScroll(this);
  auto* panel = new QWidget(side);
  panel->setObjectName(QStringLiteral("LeftPanel"));
  left->setContentsMargins(0, 0, 0, 0);  // as it was in the window's row
  panel->setLayout(left);
  side->setWidget(panel);
  top->insertWidget(0, side);
  side->show();
  root->activate();
  // As high as the screen lets it: the column scrolls, the plot takes the rest.
  resize(std::max(width(), minimumSizeHint().width()), room.height());
}

bool TModuleLayoutForm::PageShown(tMLPage aPage) const { return fPages->indexOf(Page(aPage)) >= 0; }

tMLPage TModuleLayoutForm::ActivePage() const {
  for (size_t i = 0; i < fPageWidgets.size(); ++i)
    if (fPages->currentWidget() == fPageWidgets[i]) return static_cast<tMLPage>(i + 1);
  return tMLPage::Mechanical;
}

void TModuleLayoutForm::SetPageShown(tMLPage aPage, bool aShown) {
  QWidget* page = Page(aPage);
  const int at = fPages->indexOf(page);
  if (aShown == (at >= 0)) return;
  const QSignalBlocker quiet(fPages);
  if (!aShown) {
    fPages->removeTab(at);
    page->hide();
    return;
  }
  // Pages keep their order: the new one goes after the last shown page that comes before it.
  int insertAt = 0;
  for (size_t i = 0; i + 1 < static_cast<size_t>(aPage); ++i)
    if (fPages->indexOf(fPageWidgets[i]) >= 0) ++insertAt;
  fPages->insertTab(insertAt, page, fPageTitles[static_cast<size_t>(aPage) - 1]);
}

void TModuleLayoutForm::StoreVariables() {
  const tMLPage before = ActivePage();
  const tModLayoutState state = fLayout.GetModLayoutGlobState(true);
  fLayout.ModLayoutGlobState = state;
  for (const auto& owned : fLayout.MLTables)
    if (auto* t = dynamic_cast<TMLTable*>(owned.get())) t->ShowNoString = fLayout.ShowNoStringDlg;
  const int nArray = fLayout.NModInMainArray();
  const int nPlaced = fLayout.NModDefined(0);

  // The construction check's line: green when the layout is ready, red (advice in dark blue) otherwise.
  tErrorRec check;
  if (TShdScene* s = MLFormScene(fVariant)) {
    TMLShdSceneLink link(*s);
    check = link.VerifMLConstruction(fLayout, tErrOptions{eoParam1, eoParam3, eoInfo}, ecNone);
  }
  fFromShadings3D->setEnabled(check.ErrCode != efMLC_Scene3DNotDefined);
  // Placed modules still to attribute are no fault on the mechanical page: it says they are all placed.
  if (check.ErrCode == efMLC_ModulesNotAttributed && ActivePage() == tMLPage::Mechanical) {
    check.SetError(eiMLC_AllModulesPositioned, tErrOptions{});
    check.EAdvice = GetErrorMessage(eiMLC_PassToElectricalPage);
  }
  // A layout built right may still hold strings that do not add up: the electrical page says so.
  if (check.HasNoErrorOrWarning() && ActivePage() == tMLPage::Electrical)
    check.KeepFirstError(fLayout.VerifStrAttributed(tErrOptions::FromBits(2), ecNone));
  fGeneralInfo->setText(QString::fromStdString(check.EMessage));
  {
    const TMLTable* named = fLayout.MLTable(check.ErrParam);
    fWarning->setText(QString::fromStdString(MLWarningText({check.EAdvice, check.EContext, check.ErrParam,
                                                            fLayout.NMLTables(), named != nullptr ? named->Comment : ""})));
  }
  const bool ready = check.ErrCode == eiMLC_ModuleLayoutReady || check.ErrCode == eiMLC_AllModulesPositioned;
  fGeneralInfo->setToolTip(fGeneralInfo->text());
  fWarning->setToolTip(fWarning->text());
  // Ready is green, anything else red; the advice under a fault is dark blue.
  MLFormColourLabel(fGeneralInfo, ready ? QStringLiteral("#008000") : QStringLiteral("#ff0000"));
  MLFormColourLabel(fWarning, ready ? QStringLiteral("#000000") : QStringLiteral("#0000a0"));

  const bool clean = state < mlDefStrings || fLayout.VerifStrAttributed(tErrOptions{}, ecNone).HasNoErrorOrWarning();
  const TMLPagesShown shown = MLPagesShown(state, nArray == nPlaced, clean);
  SetPageShown(tMLPage::Electrical, shown.Electrical);
  SetPageShown(tMLPage::Shadings3D, shown.Shadings3D);
  SetPageShown(tMLPage::IVCurve, shown.IVCurve);
  // Placement faults send the user to the mechanical page, strings undone on the Shadings 3D page to the
  // electrical page; once every module is placed the editor moves on by itself.
  const TMLRefreshPage go = MLRefreshPage({before, shown, check.ErrCode, fErrCodeA, fFromPageControl, fStateA, state});
  if (go.ShowElectrical) SetPageShown(tMLPage::Electrical, true);
  if (go.Page != ActivePage()) {
    const QSignalBlocker quiet(fPages);
    fPages->setCurrentWidget(Page(go.Page));
  }
  fErrCodeA = check.ErrCode;
  if (go.Page != before) OnPageEntered();
  fLayout.ActivePge = static_cast<int32_t>(ActivePage());

  // The selected table and its buttons.
  const TMLTable* sel = fLayout.MLTableSel();
  const bool canEdit = state > mlDefRect || (sel != nullptr && sel->ModLayoutState == mlSetModules);
  StoreVarFillPages(canEdit);
  fMatchAll->setEnabled(nPlaced == nArray);
  fMatchSel->setEnabled(nPlaced == nArray);
  fMatchAll->setVisible(fLayout.NMLTables() > 1);
  if (sel != nullptr) {
    fTableSizes->setText(MLFormMetres(sel->MainWidth, sel->MainHeight));
    fNModTable->setText(QString::number(sel->NModulesDef()) + QLatin1Char(' ') + UiText("Modules"));
  }
  ShowTableInfo();
  SyncMLTablesCombo();
  if (ActivePage() == tMLPage::Electrical) StoreVarElectrical();
  ShowGeneral();
  PaintStringsTree();
  if (ActivePage() == tMLPage::Shadings3D) StoreVarShadings3D();
  else fIVShadingForm.reset();  // the module's window belongs to the Shadings 3D page
  if (ActivePage() == tMLPage::IVCurve) StoreVarIVCurves();
  fPlotIVMode->setVisible(ActivePage() == tMLPage::IVCurve);
  fSwapModules->setEnabled(ActivePage() == tMLPage::Electrical);
  ButtonRow()->OkButton()->setEnabled(state > mlDefRect);
  fOpen3D->setEnabled(View3DMaker != nullptr && MLFormScene(fVariant) != nullptr);
  // The variant's summary follows the layout as it is edited, when the user wants it so.
  if (InitVar && InitVar->AutoRefreshSummary) RefreshSummaryWindow();
  RepaintTables();
  fStateA = state;
  fPageA = ActivePage();
}

void TModuleLayoutForm::ShowGeneral() {
  const TMainArray* array = fLayout.MainArray();
  const int nArray = fLayout.NModInMainArray();
  fNModTot->setText(QString::number(nArray));
  if (array != nullptr) {
    // One sub-array: its modules in series; several: each one's, or the smallest and largest beyond four.
    QStringList series;
    int32_t strings = 0, sMin = 0, sMax = 0;
    for (int32_t i = 1; i <= array->NSubArrays(); ++i) {
      const TSubArray* sa = array->SubArray(i);
      if (sa == nullptr) continue;
      strings += sa->NStringCh;
      series << QString::number(sa->NModSerie);
      sMin = series.size() == 1 ? sa->NModSerie : std::min(sMin, sa->NModSerie);
      sMax = std::max(sMax, sa->NModSerie);
    }
    fNModSerie->setText(series.size() > 4 ? QString::number(sMin) + QStringLiteral(" to ") + QString::number(sMax)
                                          : series.join(QStringLiteral(", ")));
    fNModParall->setText(QString::number(strings));
    if (const TSubArray* eff = array->SubArray(1); eff != nullptr && eff->PVModule)
      fPVModule->setText(QString::fromStdString(eff->PVModule->Comment));
  }
  if (array != nullptr) fTotalPower->setText(QString::fromStdString(ReStrN(array->PNomPV(0, 0), 1)) + QStringLiteral(" kWp"));
  // The modules' area is the effective sub-array module's; a tile module is one with both sizes of its own.
  const TSubArray* eff = array != nullptr ? array->SubArray(1) : nullptr;
  const TPVModule* module = eff != nullptr && eff->PVModule ? eff->PVModule.get() : nullptr;
  const double moduleArea = module != nullptr ? module->ModuleArea() : 0;
  fTotalArea->setText(moduleArea > 0 ? QString::fromStdString(ReStrN(nArray * moduleArea, 1)) + QStringLiteral(" m²")
                                     : QString());
  fTileModule->setVisible(module != nullptr && module->LargApp > 0.01 && module->LongApp > 0.01);
  if (const TMLTable* t = fLayout.MLTable(1)) fModSize->setText(MLFormMetres(t->ModWidth, t->ModLength));
  const TMLInfoLine placed = MLPlacementLine(nArray, fLayout.NModDefined(0));
  fToBePositioned->setText(MLFormLineText(placed));
  MLFormColourLabel(fToBePositioned, MLFormLineColour(placed.Colour));
  const bool attribShown = PageShown(tMLPage::Electrical) || fLayout.ModLayoutGlobState >= mlBegStrings;
  fNModAssigned->setVisible(attribShown);
  if (auto* form = qobject_cast<QFormLayout*>(fNModAssigned->parentWidget()->layout()))
    if (QWidget* caption = form->labelForField(fNModAssigned)) caption->setVisible(attribShown);
  fToBeAssigned->setVisible(attribShown);
  const int nAttr = fLayout.NModAttributed(0);
  fNModAssigned->setText(QString::number(nAttr));
  const TMLInfoLine attributed = MLAttributionLine(nArray, nAttr);
  fToBeAssigned->setText(MLFormLineText(attributed));
  MLFormColourLabel(fToBeAssigned, MLFormLineColour(attributed.Colour));
}

void TModuleLayoutForm::ShowTableInfo() {
  TMLTable* sel = fLayout.MLTableSel();
  // A table holding modules has them set, and shows them once set (the flag its file keeps).
  if (sel != nullptr) {
    if (sel->ModLayoutState < mlSetModules && !sel->Modules.empty()) sel->ModLayoutState = mlSetModules;
    sel->ShowModules = sel->ModLayoutState > mlDefRect;
  }
  fTableName->setText(sel != nullptr ? QString::fromStdString(sel->TableName(1)) : QString());
  fTablePosition->setText(sel != nullptr ? QString::fromStdString(sel->TableName(4)) : QString());
  fModuleSizes->setText(sel != nullptr ? MLFormMetres(sel->ModLength, sel->ModWidth) : QString());
  // The area the modules cover, only once the table holds some.
  const bool area = sel != nullptr && !sel->Modules.empty();
  fTableArea->setVisible(area);
  if (auto* form = qobject_cast<QFormLayout*>(fTableArea->parentWidget()->layout()))
    if (QWidget* caption = form->labelForField(fTableArea)) caption->setVisible(area);
  if (area)
    fTableArea->setText(QString::fromStdString(ReStrN(sel->NModulesDef() * sel->Modules.front()->ModuleArea(), 1)) +
                        QStringLiteral(" m²"));
}

void TModuleLayoutForm::StoreVarElectrical() {
  const TMLTable* sel = fLayout.MLTableSel();
  fNbSubmodules->setText(sel != nullptr ? QString::number(sel->NDiodes) : QString());
  const TMLSubModText t = MLSubModLayoutText(sel != nullptr ? sel->SubModLayout : slNotDef);
  fSubModLayout->setText(t.Literal ? QString::fromStdString(t.Text) : UiText(t.Text));
}

void TModuleLayoutForm::DeselectAllActionExecute() {
  fLayout.ResetSelected();
  fPlot->PaintFrom = "Deselect All";
  fTablesView->Redraw();
}

void TModuleLayoutForm::RepaintTables() {
  const bool plotPage = ActivePage() != tMLPage::IVCurve;
  fTablesView->setVisible(plotPage);
  fIVView->setVisible(!plotPage);
  fSaveImage->setEnabled(plotPage);
  if (!plotPage) {
    fTablesHScroll->hide();
    fTablesVScroll->hide();
    fShowOrient->hide();  // the orientation chooses tables, which the IV page does not show
    fShowOrientLabel->hide();
    return;
  }
  fPlot->PaintFrom = "StoreVariables";
  // A change of the tables fits the drawing to them again; other refreshes keep the user's zoom.
  if (fFitPlot) fPlot->NPaint = 0;
  fFitPlot = false;
  fTablesView->Redraw();
  fZoom = MLPlotZoom(AxisX(), AxisY());
  fZoomIn->setEnabled(MLZoomInEnabled(AxisX()));
  fZoomOut->setEnabled(MLZoomOutEnabled(AxisX(), AxisY()));
  SyncTablesScrollBars();
  fShowOrient->setVisible(fLayout.NOrientEff() > 1);
  fShowOrientLabel->setVisible(fShowOrient->isVisibleTo(this));
  // Modules the orientation's inverter inputs expect against those its tables hold.
  fTablesInfo->setText(QString::fromStdString(MLTablesInfoText(
      fLayout.NOrientEff(), fLayout.NModOfOrient(fLayout.NoOrientSel), fLayout.NModDefined(fLayout.NoOrientSel))));
  fTablesInfo->setVisible(!fTablesInfo->text().isEmpty());
  // The scene's orientations may change from the 3D view while the editor is open.
  if (const TShdScene* scene = MLFormScene(fVariant);
      scene != nullptr && fShowOrient->count() != (scene->NOrient() > 1 ? std::min(scene->NOrient(), 8) : 0))
    FillShowOrientCombo();
  if (fLayout.NoOrientSel >= 1 && fLayout.NoOrientSel <= fShowOrient->count()) {
    const QSignalBlocker quiet(fShowOrient);
    fShowOrient->setCurrentIndex(fLayout.NoOrientSel - 1);
  }
}

void TModuleLayoutForm::FillShowOrientCombo() {
  const QSignalBlocker quiet(fShowOrient);
  fShowOrient->clear();
  const TShdScene* scene = MLFormScene(fVariant);
  if (scene == nullptr || scene->NOrient() <= 1) return;
  constexpr double toDeg = 57.29577951308232;
  const QString degree = QStringLiteral("°");
  for (int i = 1; i <= std::min(scene->NOrient(), TModuleLayout::kMLNOrient); ++i)
    fShowOrient->addItem(UiText("Orient_Short", toCapital) + QStringLiteral(" #") + QString::number(i) +
                             QStringLiteral(", ") + UiText("Tilt_Short") + QStringLiteral(" = ") +
                             QString::fromStdString(ReStrN(scene->OrientTilt(i) * toDeg, 1)) + degree +
                             QStringLiteral(", ") + UiText("Azimuth_Short") + QStringLiteral(" = ") +
                             QString::fromStdString(ReStrN(scene->OrientAzim(i) * toDeg, 1)) + degree,
                         i);
}

void TModuleLayoutForm::OnChangeOrientCombo(int aIndex) {
  if (aIndex < 0) return;
  const int32_t before = fLayout.NoMLTableSel;
  fLayout.NoOrientSel = aIndex + 1;
  // The selection goes back to the tables chosen before while they lie in that orientation, else to its first.
  const auto inOrient = [this](int32_t aNo) {
    const TMLTable* t = fLayout.MLTable(aNo);
    return t != nullptr && t->NoOrient3D == fLayout.NoOrientSel;
  };
  int32_t sel = before;
  for (const int32_t candidate : {fLayout.NoMLTableSelA, fLayout.NoMLTableSelAA})
    if (!inOrient(sel) && inOrient(candidate)) sel = candidate;
  if (!inOrient(sel)) sel = fLayout.FirstTableInOrient(fLayout.NoOrientSel);
  if (sel >= 1) {
    fLayout.NoMLTableSel = sel;
    fLayout.StoreDlgFromTable(sel);
    SelectTableIn3DView();
  }
  fLayout.NoMLTableSelAA = fLayout.NoMLTableSelA;
  fLayout.NoMLTableSelA = before;
  fFitPlot = true;
  StoreVariables();
}

TMLAxisWindow TModuleLayoutForm::AxisX() const {
  const TPlotAxe* a = fPlot->AxeX;
  return a != nullptr ? TMLAxisWindow{a->ValMin, a->ValMax, a->ValLow, a->ValUp} : TMLAxisWindow{};
}

TMLAxisWindow TModuleLayoutForm::AxisY() const {
  const TPlotAxe* a = fPlot->AxeY;
  return a != nullptr ? TMLAxisWindow{a->ValMin, a->ValMax, a->ValLow, a->ValUp} : TMLAxisWindow{};
}

// The window keeps its centre and is slid back inside the drawing, rather than keeping its lower end: a zoom out
// near the drawing's right or top edge would otherwise show beyond it, and a zoom in would take out of sight what
// the user was looking at. The scroll bars follow through SyncTablesScrollBars (the window of an axis from the
// zoom, a bar from its window, a window from its bar: MLAxisAtZoom, MLScrollBarOfAxis, MLAxisOfScrollBar).
void TModuleLayoutForm::ApplyZoom(double aZoom) {
  const TMLAxisWindow x = MLAxisAtZoom(AxisX(), aZoom);
  const TMLAxisWindow y = MLAxisAtZoom(AxisY(), aZoom);
  fPlot->AxeX->ValLow = x.Low;
  fPlot->AxeX->ValUp = x.Up;
  fPlot->AxeY->ValLow = y.Low;
  fPlot->AxeY->ValUp = y.Up;
  fZoom = aZoom;
  fTablesView->Redraw();
  fZoomIn->setEnabled(MLZoomInEnabled(AxisX()));
  fZoomOut->setEnabled(MLZoomOutEnabled(AxisX(), AxisY()));
  SyncTablesScrollBars();
}

void TModuleLayoutForm::SyncTablesScrollBars() {
  if (fTablesHScroll == nullptr || fPlot->AxeX == nullptr || fPlot->AxeY == nullptr) return;
  const bool plotPage = fTablesView->isVisibleTo(this);
  for (const bool vertical : {false, true}) {
    QScrollBar* bar = vertical ? fTablesVScroll : fTablesHScroll;
    const TMLScrollBar b = MLScrollBarOfAxis(vertical ? AxisY() : AxisX(), vertical);
    const QSignalBlocker quiet(bar);
    bar->setRange(0, b.Max);
    bar->setPageStep(b.LargeChange);
    bar->setSingleStep(1);
    bar->setValue(b.Position);
    bar->setVisible(plotPage && b.Visible);
  }
}

void TModuleLayoutForm::OnChangeMLTablesPlotScrollB(bool aVertical) {
  QScrollBar* bar = aVertical ? fTablesVScroll : fTablesHScroll;
  TPlotAxe* axe = aVertical ? fPlot->AxeY : fPlot->AxeX;
  if (axe == nullptr) return;
  const TMLAxisWindow w = MLAxisOfScrollBar(aVertical ? AxisY() : AxisX(), bar->value(), bar->maximum(), aVertical);
  axe->ValLow = w.Low;
  axe->ValUp = w.Up;
  fPlot->PaintFrom = "OnChangeMLTablesPlotScrollB";
  fTablesView->Redraw();
}

void TModuleLayoutForm::HideModuleLabel() {
  fModuleLabel.clear();
  if (fMouseLabelBox != nullptr) fMouseLabelBox->hide();
}

void TModuleLayoutForm::OnClickZoomAv() {
  HideModuleLabel();
  if (!fZoomIn->isEnabled()) return;
  const double z = MLZoomedIn(fZoom, AxisX());
  fPlot->PaintFrom = "OnClickZoomAv";
  if (z == fZoom) return;
  const double before = fZoom;
  ApplyZoom(z);
  // The zoom is what the two axes show at most, never more than before.
  const TMLAxisWindow x = AxisX(), y = AxisY();
  if (x.Max > 0 && y.Max > 0) fZoom = std::min({before, x.Width() / x.Max, y.Width() / y.Max});
}

void TModuleLayoutForm::OnClickZoomArr() {
  HideModuleLabel();
  const double z = MLZoomedOut(fZoom);
  if (z == fZoom || !fZoomOut->isEnabled()) {
    fZoom = z;  // with the whole drawing shown the zoom is only raised
    return;
  }
  fPlot->PaintFrom = "OnClickZoomArr";
  ApplyZoom(z);
}

void TModuleLayoutForm::wheelEvent(QWheelEvent* aEvent) {
  const QPoint at = fTablesView->mapFrom(this, aEvent->position().toPoint());
  if (!fTablesView->isVisible() || !fTablesView->rect().contains(at)) {
    TFormAnc::wheelEvent(aEvent);
    return;
  }
  if (aEvent->angleDelta().y() > 0 && fZoomIn->isEnabled()) {
    OnClickZoomAv();
    aEvent->accept();
  } else if (aEvent->angleDelta().y() < 0 && fZoomOut->isEnabled()) {
    OnClickZoomArr();
    aEvent->accept();
  } else {
    TFormAnc::wheelEvent(aEvent);
  }
}

bool TModuleLayoutForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (fStringsTree != nullptr && aWatched == fStringsTree->viewport() && aEvent->type() == QEvent::Resize) {
    fStringsTree->doItemsLayout();
    StringsTreeAfterPaint();
  }
  // The IV plot takes the same handlers: they read the pointer through the tables plot's axes, and on the IV
  // page no page rule applies, so that a press there can only pan the tables plot.
  if (aWatched == fTablesView || aWatched == fIVView) {
    switch (aEvent->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(aEvent);
        const tMLButton b = e->button() == Qt::RightButton ? tMLButton::Right
                            : e->button() == Qt::MiddleButton ? tMLButton::Middle
                                                              : tMLButton::Left;
        OnMouseDown(e->position().toPoint(), b, (e->modifiers() & Qt::ControlModifier) != 0);
        return true;
      }
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(aEvent);
        // Only the left and the right button keep a stroke going: without them the move ends it as a release.
        if (fMouseDown && (e->buttons() & (Qt::LeftButton | Qt::RightButton)) == 0)
          OnMouseUp(e->position().toPoint());
        else if (fMouseDown)
          OnMouseMove(e->position().toPoint());
        ShowModuleLabel(e->position().toPoint());
        return true;
      }
      case QEvent::MouseButtonRelease:
        if (fMouseDown) OnMouseUp(static_cast<QMouseEvent*>(aEvent)->position().toPoint());
        return true;
      default: break;
    }
  }
  return TFormAnc::eventFilter(aWatched, aEvent);
}

void TModuleLayoutForm::OnMouseDown(QPoint aAt, tMLButton aButton, bool aCtrl) {
  fTool = tMouseTool::mtNone;
  if (fPlot->AxeX == nullptr || fPlot->AxeY == nullptr || fPlot->NPaint < 1) return;
  // A focused edit is read back first, as when the user leaves it.
  if (TransferController().RestoreVariables() != 0) return;
  const double x = fPlot->AxeX->ValSujP(aAt.x()), y = fPlot->AxeY->ValSujP(aAt.y());
  fMouseDown = true;
  // The opposite faces of a dome are not inverted here and put back after: the plot inverted their module lists
  // when it drew them and leaves them so (inverting again changes nothing), so that every hit test of the press,
  // the strokes and the swap already sees the modules in the order drawn.
  TMLHit hit;
  hit.Table = fLayout.GetNoTableSel(fLayout.NoOrientSel, x, y);
  TMLTable* table = fLayout.MLTable(hit.Table);
  TModule* module = nullptr;
  int32_t polyLig = 0, polyCol = 0;  // a polygon table's place under the pointer
  double xt = 0, yt = 0;              // the pointer in the table's coordinates
  if (table != nullptr) {
    if (!aCtrl && hit.Table != fLayout.NoMLTableSel) {
      // The table pressed becomes the selected one: the box follows, and the pages show its own arrangement.
      fLayout.ResetSelected();
      (void)OnChangeMLTableSel(hit.Table, true, false);
    }
    xt = x - table->XPlotOrig;
    yt = y - table->YPlotOrig;
    hit.Module = table->GetNoModuleSel(xt, yt, true);
    if (table->IsPolyMLTable()) hit.PolyPlace = table->GetNoModExtSel(xt, yt, polyLig, polyCol);
    module = hit.Module >= 1 ? table->Module(hit.Module) : nullptr;
    if (module != nullptr) {
      hit.Suppressed = module->Suppressed;
      hit.Attributed = module->NoStringPar >= 1;
    }
  }
  TMLPress press;
  press.Page = ActivePage();
  press.Button = aButton;
  press.Ctrl = aCtrl;
  press.ModulesAvailable = table != nullptr ? fLayout.NAvailModForOrient(table->NoOrient3D) : 0;
  press.Zoom = fZoom;
  press.SwapMode = fDragModuleAttrib;
  press.StringChosen = fLayout.InvCircuits.NoStrElecSel;
  fTool = MLPressTool(press, hit);
  fPressAt = aAt;
  const auto atLeastManual = [](TMLTable& t) { t.ModLayoutState = t.MaxModLayoutState(mlSetModManual); };
  switch (fTool) {
    case tMouseTool::mtTableSel:
      table->IsSelected = true;
      if (TMLTable* sel = fLayout.MLTableSel()) sel->IsSelected = true;
      break;
    case tMouseTool::mtTabledeSel: table->IsSelected = false; break;
    case tMouseTool::mtLast:
      if (press.Page != tMLPage::Mechanical) break;
      // The right button takes a module out of the layout (its string with it); the left one puts it back,
      // while the orientation has modules left to place.
      if (aButton != tMLButton::Right && press.ModulesAvailable < 1) {
        TellExcessModules();
      } else if (module == nullptr) {
        break;
      } else if (aButton == tMLButton::Right) {
        // Its place in the string is freed with its string, for another module to take.
        module->ClearStringAttrib(true);
        module->Suppressed = true;
        atLeastManual(*table);
      } else if (module->Suppressed && press.ModulesAvailable >= 1) {
        module->Suppressed = false;
        atLeastManual(*table);
      }
      break;
    case tMouseTool::mtDelPolyModule:
      // A polygon table is filled by hand: the right button takes the module away, string and all.
      if (module == nullptr) break;
      (void)RemoveStringValues(hit.Table, hit.Module);
      table->DeleteModule(hit.Module);
      atLeastManual(*table);
      break;
    case tMouseTool::mtSetPolyModule:
      if (table->CreateModule(xt, yt) != nullptr) atLeastManual(*table);
      break;
    case tMouseTool::mtSetAttrib:
      // A stroke begun on a module that has its string hides the pointer, which would cover the modules it
      // passes over.
      if (hit.Attributed && aButton != tMLButton::Right) fTablesView->setCursor(Qt::BlankCursor);
      // With a string chosen the module pressed takes it (or the refusal is told); the stroke goes on from there.
      if (module != nullptr && fLayout.InvCircuits.NoStrElecSel >= 1) (void)SetStringValues(hit.Table, hit.Module);
      break;
    case tMouseTool::mtRemAttrib: (void)RemoveStringValues(hit.Table, hit.Module); break;
    case tMouseTool::mtMoveAttrib:
      fModuleBegAttr = module;
      fTablesView->setCursor(Qt::DragMoveCursor);
      break;
    case tMouseTool::mtPaintCurves: UpdateIVShadingsForm(hit.Table, hit.Module); break;
    case tMouseTool::mtSceneDragging:
      fPanLowX = fPlot->AxeX->ValLow;
      fPanLowY = fPlot->AxeY->ValLow;
      fTablesView->setCursor(Qt::SizeAllCursor);
      break;
    default: break;
  }
  UpdateView3DModules();
  StoreVariables();
}

void TModuleLayoutForm::ShowModuleLabel(QPoint aAt) {
  int32_t table = 0, module = 0;
  ModuleUnder(aAt, table, module);
  if (table < 1) {
    fLabelTable = fLabelModule = 0;
    HideModuleLabel();
    return;
  }
  // Off the modules, or on the module already labelled, the label stays as it is.
  const TMLTable* t = fLayout.MLTable(table);
  const TModule* m = module >= 1 ? fLayout.MLTable(table)->Module(module) : nullptr;
  if (m == nullptr || (table == fLabelTable && module == fLabelModule)) return;
  fLabelTable = table;
  fLabelModule = module;
  const QString place = m->Suppressed ? UiText("SuppressedModule")
                                      : UiText("ModuleRowXXColYY")
                                            .replace(QStringLiteral("{1}"), QString::number(m->NoModLig))
                                            .replace(QStringLiteral("{2}"), QString::number(m->NoModCol));
  fModuleLabel = QString::fromStdString(t->Comment) + QLatin1Char('\n') + place + QLatin1Char('\n') +
                 (m->NoStringPar >= 1 ? GetInverterMPPTStringLabel(*m) : UiText("NotAttributed"));
  fMouseLabelBox->setText(fModuleLabel);
  // Qt's pixels are already the screen's logical ones: the label's own size, grown when its lines need more.
  const QSize hint = fMouseLabelBox->sizeHint();
  fMouseLabel.SetSize(std::max(fMouseLabel.fWidth, hint.width()), std::max(fMouseLabel.fHeight, hint.height()));
  const TPixRect r = fMouseLabel.PlaceFor(aAt.x(), aAt.y(), TPixRect{0, 0, fTablesView->width(), fTablesView->height()});
  fMouseLabelBox->setGeometry(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  fMouseLabelBox->show();
  fMouseLabelBox->raise();
}

QString TModuleLayoutForm::GetInverterMPPTStringLabel(const TModule& aModule) const {
  const TInvCircuit* input = fLayout.InvCircuit(aModule.NoInvCircuitPar);
  return (input != nullptr ? InvMPPTTitle(*input) : QString()) + UiText("String", toCapital) + QLatin1Char(' ') +
         QString::number(aModule.NoStringPar);
}

void TModuleLayoutForm::TellExcessModules() {
  // Nothing is left to place: the press says so only when more modules are placed than the array holds.
  TShdScene* scene = MLFormScene(fVariant);
  if (scene == nullptr) return;
  TMLShdSceneLink link(*scene);
  const tErrorRec r = link.VerifMLConstruction(fLayout, tErrOptions{eoParam3}, ecNone);
  if (r.ErrCode == efMLC_ExcessModulesPositioned)
    TellUser(UiText("Information", toCapital),
             QString::fromStdString(r.EMessage) + QStringLiteral("\n\n") + QString::fromStdString(r.EAdvice));
}

void TModuleLayoutForm::OnMouseMove(QPoint aAt) {
  if (fTool == tMouseTool::mtTableSel || fTool == tMouseTool::mtTabledeSel) {
    // A stroke begun with Ctrl gathers (left button) or lets go of (right button) every table it passes over.
    int32_t table = 0, module = 0;
    ModuleUnder(aAt, table, module);
    TMLTable* t = fLayout.MLTable(table);
    const bool select = fTool == tMouseTool::mtTableSel;
    if (t == nullptr || t->IsSelected == select) return;
    t->IsSelected = select;
    fPlot->PaintFrom = select ? "OnMouseMove, mtTableSel" : "OnMouseMove, mtTableDeSel";
    fTablesView->Redraw();
    return;
  }
  if (fTool == tMouseTool::mtSetAttrib || fTool == tMouseTool::mtRemAttrib) {
    // A stroke: every module passed over takes the chosen string, or loses its own.
    int32_t table = 0, module = 0;
    ModuleUnder(aAt, table, module);
    // The modules passed over are not labelled: the one under the pointer counts as labelled already.
    HideModuleLabel();
    fLabelTable = table;
    fLabelModule = module;
    if (table >= 1)
      WriteLogMsg("lNoTableSel = " + std::to_string(table) + ", lNoModuleSel = " + std::to_string(module) +
                      ", Tool = " + std::to_string(static_cast<int>(fTool)),
                  "TModuleLayoutForm", "OnMouseDown 1", ltDev);
    if (module < 1) return;
    const bool changed = fTool == tMouseTool::mtSetAttrib ? fLayout.InvCircuits.NoStrElecSel >= 1 && SetStringValues(table, module)
                                                           : RemoveStringValues(table, module);
    if (changed) StoreVariables();
    return;
  }
  if (fTool != tMouseTool::mtSceneDragging || fPlot->AxeX == nullptr || fPlot->AxeY == nullptr) return;
  HideModuleLabel();
  // The window follows the pointer: a pixel difference is the same length wherever the window lies.
  for (int axis = 0; axis < 2; ++axis) {
    TPlotAxe& a = axis == 0 ? *fPlot->AxeX : *fPlot->AxeY;
    const int p0 = axis == 0 ? fPressAt.x() : fPressAt.y(), p = axis == 0 ? aAt.x() : aAt.y();
    const double span = a.ValUp - a.ValLow;
    a.ValLow = MLPannedLow(axis == 0 ? fPanLowX : fPanLowY, a.ValSujP(p) - a.ValSujP(p0), a.ValMax);
    a.ValUp = a.ValLow + span;
  }
  // A crowded orientation pans as its tables' outlines only; the modules come back at the release.
  if (fLayout.NModDefined(fLayout.NoOrientSel) > kMLPanFullDrawMaxModules) fPlot->PaintModules = false;
  fPlot->PaintFrom = "OnMouseMove, mtSceneDragging";
  fTablesView->Redraw();
  SyncTablesScrollBars();
}

void TModuleLayoutForm::OnMouseUp(QPoint aAt) {
  fMouseDown = false;
  if (fTool == tMouseTool::mtMoveAttrib && fModuleBegAttr != nullptr) {
    int32_t table = 0, module = 0;
    ModuleUnder(aAt, table, module);
    TMLTable* t = fLayout.MLTable(table);
    TModule* end = t != nullptr && module >= 1 ? t->Module(module) : nullptr;
    // A release on the start module, on a free place or beside the tables changes nothing; so does a refused
    // swap.
    if (end != nullptr && end != fModuleBegAttr && !end->Suppressed) (void)MLSwapStrings(*fModuleBegAttr, *end);
  }
  fModuleBegAttr = nullptr;
  fTool = tMouseTool::mtNone;
  fPlot->NoPointDrag = 0;
  // Whatever the stroke did, the drawing (modules included again), the strings tree and the 3D view show it.
  fPlot->PaintModules = true;
  StoreVariables();
  fTablesView->setCursor(Qt::ArrowCursor);
  UpdateView3DModules();
}

void TModuleLayoutForm::ModuleUnder(QPoint aAt, int32_t& aNoTable, int32_t& aNoModule) const {
  aNoTable = 0;
  aNoModule = 0;
  if (fPlot->AxeX == nullptr || fPlot->AxeY == nullptr || fPlot->NPaint < 1) return;
  const double x = fPlot->AxeX->ValSujP(aAt.x()), y = fPlot->AxeY->ValSujP(aAt.y());
  aNoTable = fLayout.GetNoTableSel(fLayout.NoOrientSel, x, y);
  if (TMLTable* t = fLayout.MLTable(aNoTable))
    aNoModule = t->GetNoModuleSel(x - t->XPlotOrig, y - t->YPlotOrig, true);
}

void TModuleLayoutForm::TellUser(const QString& aCaption, const QString& aText) {
  if (Tell) {
    Tell(aCaption, aText);
    return;
  }
  // Before the window shows (the checks of Execute) the box stands over the window it is opened from.
  UiMessages().Tell(isVisible() ? this : parentWidget(), aText, aCaption, mtWarning);
}

bool TModuleLayoutForm::SetStringValues(int32_t aNoTable, int32_t aNoModule, int32_t aNoStringGlob) {
  const TMLAttribResult r = MLAttributeModule(fLayout, aNoTable, aNoModule, aNoStringGlob);
  const QString caption = UiText("Warning");
  switch (r.Outcome) {
    case tMLAttribOutcome::Attributed: return true;
    case tMLAttribOutcome::Nothing: return false;
    case tMLAttribOutcome::InOtherString:
      TellUser(caption, UiText("AlreadyAttributedToStringXX").replace(QStringLiteral("{1}"), QString::number(r.Other)));
      return false;
    case tMLAttribOutcome::OrientationMismatch:
      TellUser(caption, UiText("TheSelectedStringBelongs") + QLatin1Char(' ') + QString::number(r.StringOrient) +
                            QLatin1Char('\n') + UiText("ItCannotBeAttributed") + QLatin1Char(' ') +
                            QString::number(r.TableOrient));
      return false;
    case tMLAttribOutcome::StringComplete:
      BeepIfEnabled();
      TellUser(caption, UiText("AllModulesAreAttributed") + QStringLiteral(" ! "));
      return false;
  }
  return false;
}

bool TModuleLayoutForm::RemoveStringValues(int32_t aNoTable, int32_t aNoModule) {
  return MLRemoveAttribution(fLayout, aNoTable, aNoModule);
}

void TModuleLayoutForm::OnClickDragModuleAttrib() {
  fDragModuleAttrib = !fDragModuleAttrib;
  fSwapModules->setChecked(fDragModuleAttrib);
  fTablesView->setCursor(fDragModuleAttrib ? Qt::DragMoveCursor : Qt::ArrowCursor);
  // A swap moves strings that are there: no string is chosen meanwhile.
  fLayout.InvCircuits.NoStrElecSel = 0;
  fLayout.InvCircuits.NoSubAElecSel = 0;
  StoreVariables();
}

void TModuleLayoutForm::OnClickAutoAttribution() {
  // The options start from those the user chose at the last attribution and go back into the preferences when
  // the editor closes.
  if (!fLayout.StringsAttrib) fLayout.StringsAttrib = std::make_unique<TStringsAttrib>(fLayout, InitVar.get());
  QPoint at = pos() + QPoint(width(), 100);
  if (fStringsAttribForm != nullptr) {
    at = fStringsAttribForm->pos();
    delete fStringsAttribForm;
  }
  fStringsAttribForm = new TMLStringsAttribForm(this, fLayout, *fLayout.StringsAttrib, at);
  fStringsAttribForm->OnChanged = [this] { StoreVariables(); };
  (void)fStringsAttribForm->ExecuteMDI();
}

bool TModuleLayoutForm::SavePicture(const QString& aFile) {
  const QString ext = QFileInfo(aFile).suffix().toLower();
  const char* format = ext == QLatin1String("png")                                 ? "PNG"
                       : ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") ? "JPEG"
                       : ext == QLatin1String("bmp")                                 ? "BMP"
                                                                                     : nullptr;
  if (format == nullptr) return false;
  QImage picture(fTablesView->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  fTablesView->render(&painter);
  painter.end();
  return picture.save(aFile, format);
}

void TModuleLayoutForm::OnClickSavePictureBtn() {
  if (TransferController().RestoreVariables() != 0) return;
  // The name gets its extension here, after the dialog: an existing file is asked about under that name, and a
  // No opens the dialog again.
  for (;;) {
    TCustomSaveDialogVista dlg(this);
    dlg.Title = UiText("PerspSavePictureTo");
    dlg.DefaultFolder = QDir::homePath();
    dlg.FileTypes = UiText("BmpFile") + QStringLiteral(" (*.bmp);;") + UiText("JpgFile") + QStringLiteral(" (*.jpg);;") +
                    UiText("PngFile") + QStringLiteral(" (*.png)");
    dlg.OverwritePrompt = false;
    if (!dlg.Execute()) break;
    const QString file = QString::fromStdString(MLPictureFileName(dlg.FileName.toStdString(), dlg.FileTypeIndex + 1));
    if (QFileInfo::exists(file) && !AskUser(UiText("Warning", toCapital), UiText("ShdFileExistsOverwrite"))) continue;
    if (SavePicture(file)) {
      if (Tell)
        Tell(UiText("Information", toCapital), UiText("PerspFileSavedOK"));
      else
        UiMessages().Tell(this, UiText("PerspFileSavedOK"), UiText("Information", toCapital));
    } else {
      TellUser(UiText("Error"), UiText("UiPictureNotWritten").replace(QStringLiteral("{1}"), file));
    }
    break;
  }
  StoreVariables();
}

void TModuleLayoutForm::OnClickSetModules(tMLFillScope aScope) {
  fFitPlot = true;
  if (TransferController().RestoreVariables() != 0) return;
  // Refilling tables whose strings are defined may move modules out of their strings: the user says so first.
  const bool refill = fLayout.GetModLayoutGlobState(false) < mlDefStrings ||
                      AskUser(UiText("Warning"), UiText("TheRearrangementOfModules") + QStringLiteral(". \n") +
                                                     UiText("DoYouReallyWantToDoThat", toCapital));
  tErrorRec rec;
  if (refill) {
    // Tables of different module orientations may keep their own, or all take the one on the page.
    bool keepOwn = false;
    if (aScope != tMLFillScope::Selection &&
        !fLayout.AllModOrientIdentical(aScope == tMLFillScope::All ? 0 : fLayout.NoOrientSel))
      keepOwn = AskUser(UiText("Information"),
                        UiText("ModuleOrientNotIdentical") + QLatin1Char('\n') + UiText("DoYouWantKeepSpec"));
    const tModuleOrient pageOrient = fLayout.ModOrientDlg;
    // The page's tables are filled with the spacings, orientation and filling chosen on it; a table smaller than
    // one module gets none, and the first such table is named at the end.
    for (int32_t i = 1; i <= fLayout.NMLTables(); ++i) {
      TMLTable* t = fLayout.MLTable(i);
      if (t == nullptr || !SetModulesConcerns(aScope, *t, i)) continue;
      if (const TSubArray* sa = fLayout.MainArray() != nullptr ? fLayout.MainArray()->SubArrayById(t->NoSubArrayPar)
                                                                : nullptr)
        WriteLogMsg("NoMLTable = " + std::to_string(i) + ", NoSubArray = " + std::to_string(t->NoSubArrayPar) +
                        ", PVModSize = " + sa->GetPVModSizeStr(),
                    "TModuleLayoutForm", "OnClickSetModules", ltDev);
      t->ModLayoutState = mlDefRect;
      fLayout.ModOrientDlg = keepOwn && t->ModOrient != moUndef ? t->ModOrient : pageOrient;
      fLayout.RestoreTableFromDlg(i);
      // Only the room for one module matters before the fill: the other checks are of modules already placed.
      const tErrorRec size = t->VerifTableHoldsAModule();
      rec.KeepFirstError(size);
      if (size.ErrCode == efMLF_TableSizesLTModule) {
        if (rec.EContext.empty()) rec.EContext = t->Comment;
        continue;
      }
      rec.KeepFirstError(t->FillModules(false));
      if (rec.ErrCode != ecNone && rec.EContext.empty()) rec.EContext = t->Comment;
      t->ShowModules = true;
    }
    fLayout.ModOrientDlg = pageOrient;
    // The refill is an edit of the layout on its own, whatever OK finds later: the results go and the project is
    // to be saved. A refill the user declined changed nothing, so the results stay valid then.
    fLayout.SetSimulParEdited();
  }
  if (rec.HasErrorOrWarning())
    TellUser(UiText("Error"), UiText("Table_Modules", toCapital) + QStringLiteral(" \"") +
                                  QString::fromStdString(rec.EContext) + QStringLiteral("\" :\n\n") +
                                  QString::fromStdString(rec.EMessage) + QLatin1Char('\n') +
                                  QString::fromStdString(rec.EAdvice));
  StoreVariables();
  UpdateView3DModules();
}

bool TModuleLayoutForm::SetModulesConcerns(tMLFillScope aScope, const TMLTable& aTable, int32_t aNo) const {
  // The orientation page fills the tables by the orientation they count in, the other face of a dome included.
  if (aScope == tMLFillScope::Orientation) return aTable.NoOrientEff() == fLayout.NoOrientSel;
  return FillConcerns(aScope, aTable, aNo);
}

void TModuleLayoutForm::OnClickSupprModules(tMLFillScope aScope) {
  bool emptied = false;
  for (int32_t i = 1; i <= fLayout.NMLTables(); ++i)
    if (TMLTable* t = fLayout.MLTable(i); t != nullptr && FillConcerns(aScope, *t, i)) {
      // The inputs hold the modules themselves: their places go before the modules do.
      t->ForgetModulesInCircuits();
      emptied = emptied || !t->Modules.empty();
      t->Modules.clear();
    }
  // The refresh computes the emptied tables' states again.
  if (!emptied) return;
  fFitPlot = true;
  StoreVariables();
}

void TModuleLayoutForm::OnClickMatchTablesToModulesAll() {
  fFitPlot = true;
  // Each table shrinks to the block of its modules; a change above 2 cm leaves the scene's field to update.
  for (int32_t i = 1; i <= fLayout.NMLTables(); ++i)
    if (TMLTable* t = fLayout.MLTable(i)) {
      const tErrorRec r = t->AdjustTableToModules(false);
      if (r.RValue > 0.02) fIs3DModified = true;
    }
  StoreVariables();
}

void TModuleLayoutForm::OnClickMatchTablesToModulesSel() {
  fFitPlot = true;
  // The tables chosen (the selected one with those gathered by Ctrl), or the only one: each shrinks to its
  // modules, the other face of a dome with it; a change above 2 cm leaves the scene's field to update.
  const bool single = fLayout.NMLTables() == 1;
  for (int32_t i = 1; i <= fLayout.NMLTables(); ++i) {
    TMLTable* t = fLayout.MLTable(i);
    if (t == nullptr || !(single || t->IsSelected || i == fLayout.NoMLTableSel)) continue;
    if (t->AdjustTableToModules(false).RValue > 0.02) fIs3DModified = true;
    if (TMLTable* other = fLayout.MLTable(t->NoMLTableAss()); other != nullptr && other != t)
      (void)other->AdjustTableToModules(false);
  }
  StoreVariables();
}

void TModuleLayoutForm::OnTableEdit(tMLFillScope aScope, int aWhich) {
  fFitPlot = true;
  if (TransferController().RestoreVariables() != 0) return;
  const int32_t fct = std::clamp(aWhich, 0, 3) + 1;
  // A row or column goes to every table of the scene object, so that its sheds stay alike: the all-tables and
  // orientation buttons change each object once, the selection button each chosen table's object once the user
  // agrees. Polygon tables keep their outline.
  std::vector<int32_t> handled;
  for (int32_t i = 1; i <= fLayout.NMLTables(); ++i) {
    const TMLTable* t = fLayout.MLTable(i);
    if (t == nullptr) continue;
    const int32_t object = t->NoField3DCreated;
    if (object > 0 && std::find(handled.begin(), handled.end(), object) != handled.end()) continue;
    if (aScope != tMLFillScope::Selection && object > 0) handled.push_back(object);
    const bool concerned = aScope == tMLFillScope::Selection
                               ? (t->IsSelected || i == fLayout.NoMLTableSel) && fLayout.ExtendToObjectMessage(i)
                               : SetModulesConcerns(aScope, *t, i);
    if (concerned && !t->IsPolyMLTable()) fLayout.ExtendToObjectExecute(i, fct);
  }
  StoreVariables();
}

const TModuleLayout& TModuleLayoutForm::LayoutAtOpening() const { return *fLayoutCopy->AtOpen(); }

std::string TModuleLayoutForm::StringChecksText(const TModuleLayout& aAtOpen) {
  // The strings as attributed in the edited layout and in the copy from the opening: what a Cancel throws away.
  // The check updates the states it reads: it runs on copies, so that the log leaves both layouts as they are.
  const auto check = [this](const TModuleLayout& aLayout) {
    TModuleLayout copy(&fVariant);
    copy.CopyInst(aLayout);
    return copy.VerifStrAttributed(tErrOptions::FromBits(128), ecNone).EMessage;
  };
  return "ModuleLayout.VerifStrAttributed   = " + check(fLayout) + "\r\n" +
         "ModuleLayoutIN.VerifStrAttributed = " + check(aAtOpen);
}

void TModuleLayoutForm::LogStringChecks(const char* aWhen) {
  const TModuleLayout* atOpen = fLayoutCopy->AtOpen();
  if (atOpen == nullptr) return;
  WriteLogMsg(std::string(aWhen) + " CopyInst\r\n" + StringChecksText(*atOpen), "TModuleLayoutForm", "FormCloseQuery",
              ltDev);
}

void TModuleLayoutForm::reject() {
  QApplication::restoreOverrideCursor();
  LogStringChecks("Before");
  TFormAnc::reject();
}

void TModuleLayoutForm::ModelGivenBack() {
  LogStringChecks("After");
  // The layout and the scene, edited in place, came back whole; the selection is not part of the copy.
  fLayout.NoMLTableSel = fLayoutCopy->AtOpen()->NoMLTableSel;
  fLayout.NoOrientSel = fLayoutCopy->AtOpen()->NoOrientSel;
  if (fView3D) {
    fView3D->ShowView(false);
    fView3D->UpdateModulesFromModuleLayout();
  }
}

void TModuleLayoutForm::OnAccepted() {
  // The simulation flag is not the editor's, and the linear shading mode only chooses what the editor shows (the
  // simulation always takes the exact areas): both are left out of the comparison that invalidates the results.
  uint32_t mask = ~((1u << TModuleLayout::kBitSimulation) | (1u << TModuleLayout::kBitLinShadings));
  const uint32_t differs = fLayout.IsEqual(*fLayoutCopy->AtOpen(), mask, true);
  fChanged = differs != 0;
  if (fChanged) fLayout.SetSimulParEdited();
  // The user's choice of the fast mode over a layout that had the exact one is kept, and saved with the project;
  // the exact mode the opening set is no choice of the user's.
  if (!fLayout.UsesLinShadings() && fLayoutCopy->AtOpen()->UsesLinShadings()) fLayout.SetObjectEdited();
  {
    // What OK compared, for the developer: the differences from the opening and the tables against the scene's.
    TShdScene* scene = MLFormScene(fVariant);
    const tErrorRec match = scene != nullptr
                                ? TMLShdSceneLink(*scene).VerifMLTableMatch3DTables(fLayout, tErrOptions{eoFinal}, nullptr)
                                : tErrorRec{};
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", differs);
    WriteLogMsg(std::string("Canclose: NeedsSaving = ") + (fLayout.NeedsSaving() ? "True" : "False") +
                    ", HasValidResults = " + (fLayout.HasValidResults() ? "True" : "False") + "\r\nlMLModified = " +
                    hex + "  (null <=> NeedsSaving=False)\r\nlErrorRec (VerifMLTableMatch3DTables) = " + match.EMessage,
                "TModuleLayoutForm", "CanClose ML", ltDev);
  }
  UpdateSceneOnOk(differs);
  fLayout.ModLayoutGlobState = fLayout.GetModLayoutGlobState(false);
  if (fLayout.ModLayoutGlobState >= mlDefStrings)
    fLayout.SetFileImage(true);
  else if (fLayout.ModLayoutGlobState != mlNone)
    fLayout.SetWarning(true);
  if (fView3D) {
    fView3D->ShowView(false);
    fView3D->UpdateModulesFromModuleLayout();
  }
}

TMLView3DMaker& TModuleLayoutForm::RegisteredView3DMaker() {
  static TMLView3DMaker maker;
  return maker;
}

void TModuleLayoutForm::OnClickOpen3DScene() {
  TShdScene* scene = MLFormScene(fVariant);
  if (scene == nullptr || !View3DMaker) return;
  const bool stringsDefined = fLayout.ModLayoutGlobState >= mlDefStrings;
  if (fView3D) {
    if (fView3D->IsShown()) {
      fView3D->ShowView(false);
      return;
    }
    fView3D->ShowView(true);
  } else {
    fView3D = View3DMaker(*this, *scene);
    if (!fView3D) return;
    fView3D->OnFaceSelected = [this](int32_t aNoObjCreated, int32_t aElement, bool aTwoFaced) {
      OnFaceSelectedIn3DView(aNoObjCreated, aElement, aTwoFaced);
    };
    fView3D->ShowView(true);
    SelectTableIn3DView();
  }
  fView3D->ShowModulesStrings(stringsDefined);
  fView3D->UpdateModulesFromModuleLayout();
}

void TModuleLayoutForm::SelectTableIn3DView() {
  const TMLTable* sel = fLayout.MLTableSel();
  if (!fView3D || sel == nullptr) return;
  fView3D->SelectPVFace(sel->NoField3D, MLFaceIndexOfTable(sel->NoShed3D, sel->NoTrackerFace));
}

void TModuleLayoutForm::OnFaceSelectedIn3DView(int32_t aNoObjCreated, int32_t aElement, bool aTwoFacedTracker) {
  const TMLFaceOfTable face = MLTableOfFace(aElement, aTwoFacedTracker);
  if (TMLTable* t = fLayout.MLTableByPar3DCreated(aNoObjCreated, face.NoShed, face.TrackerFace))
    fLayout.NoMLTableSel = OnChangeMLTableSel(t->NoMLTable, true, true);
  StoreVariables();
}

void TModuleLayoutForm::OnClickErase() {
  QApplication::restoreOverrideCursor();
  // Every module of every table goes at once: asked first.
  if (!AskUser(UiText("Warning", toCapital),
               UiText("UiMLEraseAsk").replace(QStringLiteral("{1}"), QString::number(fLayout.NMLTables()))))
    return;
  fFitPlot = true;
  if (TShdScene* scene = MLFormScene(fVariant)) {
    scene->FindOrientInFields(false);
    TMLShdSceneLink link(*scene);
    if (TShdScene* atOpen = fSceneCopy->Kept())
      for (const TShdField* f : atOpen->ObjectsList.Fields())
        (void)link.UpdateMLTableFromShdScene(fLayout, f->NoObjCreated, 0, 0);
  }
  for (int32_t i = 1; i <= fLayout.NMLTables(); ++i)
    if (TMLTable* t = fLayout.MLTable(i)) {
      t->ClearShades();
      t->ClearModulesAttrib();
      t->SubModCorners.clear();
      t->Modules.clear();
    }
  for (const auto& c : fLayout.InvCircuits) c->ClearAttributions();
  fLayout.ModLayoutGlobState = fLayout.GetModLayoutGlobState(true);
  if (fLayout.IsEqual(*fLayoutCopy->AtOpen(), ~0u, true) != 0) fLayout.SetSimulParEdited();
  if (TMainArray* array = fVariant.GetMainArray()) array->SetReplacebyTwinHalfCells(false);
  // The detailed electrical calculation the user chose stays chosen: it cannot run on tables without modules, and
  // is used again once they are laid and attributed (the variant's check stops a run until then). Said now.
  if (const TShdScene* scene = MLFormScene(fVariant);
      scene != nullptr && (scene->SimulShadings & ShadingsModeBit(foModLayout)) != 0)
    TellUser(UiText("Information", toCapital), UiText("UiMLEraseKeepsElectrical"));
  StoreVariables();
  UpdateView3DModules();
  ButtonRow()->OkButton()->setEnabled(true);
}

void TModuleLayoutForm::resizeEvent(QResizeEvent* aEvent) {
  TFormAnc::resizeEvent(aEvent);
  if (!FormReady() || fPlot == nullptr || fIVPlot == nullptr || fResyncing) return;
  // The axes, scroll bars and zoom buttons follow the new size; the drawings are not fitted afresh, as the window
  // also resizes itself when its scroll bars come and go, which would throw the user's zoom away at each step.
  fResyncing = true;
  StoreVariables();
  fResyncing = false;
}

void TModuleLayoutForm::showEvent(QShowEvent* aEvent) {
  TFormAnc::showEvent(aEvent);
  if (fOpeningChecked) return;
  fOpeningChecked = true;
  // After the dialog's own first refresh, queued before this one.
  QPointer<TModuleLayoutForm> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self) self->RunOpeningChecks();
  });
}

bool TModuleLayoutForm::AskUser(const QString& aCaption, const QString& aText) {
  if (Ask) return Ask(aCaption, aText);
  return UiMessages().Ask(isVisible() ? this : parentWidget(), aText, aCaption);
}

int TModuleLayoutForm::Execute() {
  // The copy of the opening is the layout as it stands now.
  WriteLogMsg("ModuleLayout.MLTables.Count = " + std::to_string(fLayout.NMLTables()) + "\r\n" + StringChecksText(fLayout),
              "TModuleLayoutForm", "Execute", ltDev);
  // The variant's and the scene's checks run before the window shows rather than once it has: a refused layout is
  // told without an editor opening and closing at once behind the message; what is given back is what Cancel gives.
  if (!CheckBeforeOpening()) {
    // Nothing was opened: the state the opening lowered goes back as it was.
    fLayout.ModLayoutGlobState = fLayoutCopy->AtOpen()->ModLayoutGlobState;
    return mrCancel;
  }
  fCheckedBeforeOpening = true;
  return TFormAnc::Execute();
}

bool TModuleLayoutForm::CheckBeforeOpening() {
  // Without a scene the editor places the array's modules on one table of its own: nothing to check against.
  TShdScene* scene = MLFormScene(fVariant);
  if (scene == nullptr) return true;
  const auto twoLines = [](const tErrorRec& aRec, const std::string& aSecond) {
    return QString::fromStdString(aRec.EMessage) + QStringLiteral("\n\n") + QString::fromStdString(aSecond);
  };
  // A layout the variant refuses leaves the simulation without it: inactive, the scene's option off. It is given
  // back so when the window has opened (a window shown without Execute), else it is so at once.
  const auto dropLayout = [this, scene] {
    TModuleLayout* layout = isVisible() ? fLayoutCopy->Kept() : &fLayout;
    TShdScene* kept = isVisible() ? fSceneCopy->Kept() : scene;
    layout->SetInactive(true);
    if (kept != nullptr) kept->RemoveModLayoutShading();
  };
  TVCalculCheckSource source(fVariant);
  TVariantChecks checks(source);
  const tErrorRec variant = checks.VerifModuleLayout(tErrOptions{eoSpecial}, ecNone);
  TMainArray* array = fVariant.GetMainArray();
  if (variant.ErrCode == ewMLA_ShingleModules && array != nullptr && !array->ReplacebyTwinHalfCells()) {
    if (!AskUser(UiText("Info"), twoLines(variant, variant.EAdvice))) {
      dropLayout();
      return false;
    }
    array->SetReplacebyTwinHalfCells(true);
  } else if (variant.HasFatalError()) {
    TellUser(UiText("Error"), twoLines(variant, variant.EAdvice));
    dropLayout();
    return false;
  }
  // The scene itself: without a field, or one the simulation cannot take, there is nothing to lay modules on.
  TMLShdSceneLink link(*scene);
  tErrorRec built = link.VerifMLConstruction(fLayout, tErrOptions{eoParam1}, ecNone);
  switch (built.ErrCode) {
    case efMLC_Scene3DNotDefined:
    case efMLC_Scene3DNotAttached:
    case efMLC_Scene3DFatalError:
      built.EContext = GetErrorMessage(eiMLC_ValidScene3DRequired);
      [[fallthrough]];
    case efMLC_MLImpossibleWithPartial:
      TellUser(UiText("Error"), twoLines(built, built.EContext));
      return false;
    default: return true;
  }
}

void TModuleLayoutForm::RunOpeningChecks() {
  TShdScene* scene = MLFormScene(fVariant);
  if (scene == nullptr) return;
  const auto twoLines = [](const tErrorRec& aRec, const std::string& aSecond) {
    return QString::fromStdString(aRec.EMessage) + QStringLiteral("\n\n") + QString::fromStdString(aSecond);
  };
  // A window shown without Execute has not been checked yet.
  bool abandon = !fCheckedBeforeOpening && !CheckBeforeOpening();
  TMLShdSceneLink link(*scene);
  tErrorRec built;
  if (!abandon) {
    built = link.VerifMLConstruction(fLayout, tErrOptions{eoParam2}, ecNone);
    switch (built.ErrCode) {
      case efMLT_MLParamsNotDef:
      case efMLT_3DTableWithoutMLTable:
      case efMLT_3DTablesWithoutMLTable:
      case efMLT_MLTableWithout3DTable:
      case efMLF_MLTable_NE_3DTable:
        built.EContext = GetErrorMessage(eiMLF_AskUpdateSubFields);
        if (AskUser(UiText("Warning"), twoLines(built, built.EContext)))
          OnClickGetMLTablesFrom3D();
        else
          abandon = true;
        break;
      case ewMLC_Scene3DWarnings:
        if (!AskUser(UiText("Warning"), twoLines(built, GetErrorMessage(eiMLC_Achieve3DScene)) + QStringLiteral("\n\n") +
                                            UiText("DoYouWantProceedMLdef") + QStringLiteral(" ? ")))
          abandon = true;
        break;
      default: break;
    }
  }
  // A scene field without its table, or a table without its field: the user is told it once more.
  if (!abandon && (built.ErrCode == efMLT_3DTableWithoutMLTable || built.ErrCode == efMLT_MLTableWithout3DTable))
    TellUser(UiText("Warning"), twoLines(built, built.EContext));
  if (abandon) {
    reject();
    return;
  }
  (void)link.VerifAll3DTables_Attributed(fLayout, true);
  (void)link.VerifAllSubFields_Attributed(fLayout, true);
  // Tables made or dropped: the box is filled again on table 1, and the editor opens on the page and the inner
  // page the state now calls for.
  FillMLTablesComboB(1);
  (void)OnChangeMLTableSel(1, true, true);
  const tModLayoutState state = fLayout.GetModLayoutGlobState(false);
  const TMLPagesShown shown = MLPagesShown(state);
  SetPageShown(tMLPage::Electrical, shown.Electrical);
  SetPageShown(tMLPage::Shadings3D, shown.Shadings3D);
  SetPageShown(tMLPage::IVCurve, shown.IVCurve);
  {
    const QSignalBlocker quiet(fPages);
    fPages->setCurrentWidget(Page(MLOpeningPage(state)));
  }
  fPageA = ActivePage();
  if (fSetModulesPages->indexOf(FillPage(tMLFillScope::All)) >= 0) {
    const QSignalBlocker quiet(fSetModulesPages);
    fSetModulesPages->setCurrentWidget(FillPage(tMLFillScope::All));
  }
  fFitPlot = true;
  StoreVariables();
}

void TModuleLayoutForm::OnClickGetMLTablesFrom3D() {
  TShdScene* scene = MLFormScene(fVariant);
  if (scene == nullptr) return;
  TMLShdSceneLink link(*scene);
  if (link.VerifAll3DTables_Attributed(fLayout, false).HasNoErrorOrWarning()) {
    TellUser(UiText("Information"), UiText("OK") + QStringLiteral(". ") + UiText("All3DSubfieldsHaveCorr") +
                                         QStringLiteral(" ! "));
    return;
  }
  const tErrorRec rebuilt = link.UpDateMLTablesFromShdScene(fLayout, "OnClickGetMLTablesFrom3D");
  for (int32_t i = 1; i <= fLayout.NMLTables(); ++i)
    if (TMLTable* t = fLayout.MLTable(i)) {
      t->ForgetModulesInCircuits();
      t->Modules.clear();
    }
  if (rebuilt.HasNoErrorOrWarning()) {
    const tErrorRec made = link.VerifAll3DTables_Attributed(fLayout, true);
    if (made.HasErrorOrWarning())
      TellUser(UiText("Error"), QString::fromStdString(made.EMessage) + QLatin1Char('\n') +
                                    QString::fromStdString(made.EContext));
    (void)fLayout.UpdateMLTablesFromSubArrays();
  }
  fLayout.NoMLTableSel = 1;
  fLayout.StoreDlgFromTable(1);
  fFitPlot = true;
  // The inputs may be new objects: the IV plot takes its own again, the tree its titles.
  FillInvCircuitsComboB();
  fIVPlot->InvCircuit = fLayout.InvCircuit(fInvCircuits->currentData().toInt());
  FillStringsTree();
  StoreVariables();
}

void TModuleLayoutForm::OnClickOverview() {
  if (TransferController().RestoreVariables() != 0) return;
  StoreVariables();
  ShowSummaryWindow(this);
}

void TModuleLayoutForm::OnClickPrint() {
  if (TransferController().RestoreVariables() != 0) return;
  // The print pages are defined, and previewed, in their own dialog; its result changes nothing here.
  {
    // The strings tree is not drawn while the print dialog is open, whichever way the dialog ends.
    fDisableRepaint = true;
    fStringsTree->setUpdatesEnabled(false);
    struct TRepaintAgain {
      TModuleLayoutForm& Form;
      ~TRepaintAgain() {
        Form.fDisableRepaint = false;
        Form.fStringsTree->setUpdatesEnabled(true);
      }
    } again{*this};
    TModuleLayoutPrintForm print(this, fVariant);
    try {
      (void)print.Execute();
    } catch (const std::exception& e) {
      ReportError(std::string("ModuleLayoutPrintForm: ") + e.what(), "ModuleLayoutForm", "OpenReportAction");
      throw;
    }
  }
  // The dialog placed the tables as the report does: the drawing is fitted to them again.
  fFitPlot = true;
  StoreVariables();
}

void TModuleLayoutForm::UpdateIVShadingsForm(int32_t aNoMLTable, int32_t aNoModule) {
  TShadedModuleCase shown = ShadedModuleCaseFromLayout(fVariant, aNoMLTable, aNoModule);
  if (!shown.Error.empty()) {
    TellUser(UiText("Error"), QString::fromStdString(shown.Error));
    return;
  }
  // A module no input holds: said first, then the window shows it with nothing drawn.
  if (!shown.NotInCircuit.empty()) TellUser(UiText("Error"), QString::fromStdString(shown.NotInCircuit));
  QPoint at = pos() + QPoint(frameGeometry().width(), 100);
  if (fIVShadingForm) at = fIVShadingForm->pos();
  fIVShadingForm.reset();
  fIVShadingForm = std::make_unique<TPVModule_IVShadingForm>(this, std::move(shown));
  fIVShadingForm->PosX = fIVShadingForm->PosY = 0;  // placed here, where the last one stood
  const QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect s = screen->geometry();
    int left = 0, top = 0;
    ShadedModuleFormPlace(at.x() - s.left(), at.y() - s.top(), fIVShadingForm->frameGeometry().width(),
                          fIVShadingForm->frameGeometry().height(), s.width(), s.height(), left, top);
    at = QPoint(left + s.left(), top + s.top());
  }
  fIVShadingForm->move(at);
  (void)fIVShadingForm->Execute();
  if (fIVShadingForm) fIVShadingForm->StoreVariables();
}

bool TModuleLayoutForm::OnChangePage(tMLPage aFrom, tMLPage aTo, tMLPage& aBack) {
  aBack = aFrom;
  if (aFrom == aTo) return true;
  if (aFrom == tMLPage::Mechanical) {
    // Modules that do not fit their tables keep the user on the mechanical page.
    const tErrorRec fit = fLayout.VerifModulesMatchMLTables();
    if (fit.HasErrorOrWarning()) {
      QString text = QString::fromStdString(fit.EMessage);
      if (!fit.EContext.empty()) text = QString::fromStdString(fit.EContext) + QStringLiteral(":\n") + text;
      if (!fit.EAdvice.empty()) text += QStringLiteral("\n\n") + QString::fromStdString(fit.EAdvice);
      TellUser(UiText("Warning", toCapital), text);
      return false;
    }
  }
  if (aFrom == tMLPage::Electrical) {
    // Leaving the strings defined: the layout is ready for its shades.
    if (fLayout.ModLayoutGlobState < mlDefShades) fLayout.ModLayoutGlobState = mlDefShades;
    fLayout.ModLayoutGlobState = fLayout.GetModLayoutGlobState(false);
    size_t shades = 0;
    for (int32_t i = 1; i <= fLayout.NMLTables(); ++i)
      if (const TMLTable* t = fLayout.MLTable(i)) shades += t->Shades.size();
    if (fLayout.ModLayoutGlobState >= mlDefStrings && shades > 0) {
      for (int32_t i = 1; i <= fLayout.NMLTables(); ++i)
        if (TMLTable* t = fLayout.MLTable(i); t != nullptr && t->ModLayoutState <= mlDefShades) t->ModLayoutState = mlDefShades;
      fLayout.ModLayoutGlobState = fLayout.GetModLayoutGlobState(false);
    }
    fLayout.InvCircuits.NoStrElecSel = 0;
    fLayout.InvCircuits.NoModElecSel = 0;
    fLayout.InvCircuits.NoSubAElecSel = 0;
  }
  if (aTo == tMLPage::Shadings3D) {
    // The scene's tables should be the layout's: offered an update, or back to the electrical page.
    if (TShdScene* scene = MLFormScene(fVariant)) {
      TMLShdSceneLink link(*scene);
      if (link.VerifMLTableMatch3DTables(fLayout, tErrOptions{eoFinal}, nullptr).HasErrorOrWarning()) {
        if (AskUser(UiText("Warning", toCapital), QString::fromStdString(GetErrorMessage(efMLF_3DTable_NE_MLTable)) +
                                                      QStringLiteral("\n\n") +
                                                      QString::fromStdString(GetErrorMessage(eiMLF_AskUpdate3DScene))))
          (void)link.UpdateShdSceneFromMLTables(fLayout);
        else {
          aBack = tMLPage::Electrical;
          return false;
        }
      }
    }
  }
  return true;
}

void TModuleLayoutForm::UpdateSceneOnOk(uint32_t aDiffers) {
  TShdScene* scene = MLFormScene(fVariant);
  if (scene == nullptr) return;
  TMLShdSceneLink link(*scene);
  const auto update = [this, &link] {
    const tErrorRec r = link.UpdateShdSceneFromMLTables(fLayout);
    if (r.HasErrorOrWarning())
      TellUser(UiText("Warning"), QString::fromStdString(r.EMessage) + QStringLiteral("\n\n") +
                                      QString::fromStdString(GetErrorMessage(eiMLF_3DSCeneNotUpdated)));
  };
  constexpr uint32_t kPolyModules = (1u << 27) | (1u << 28);
  const bool mismatch = link.VerifMLTableMatch3DTables(fLayout, tErrOptions{eoFinal}, nullptr).HasErrorOrWarning();
  if (fIs3DModified || MLAsksSceneUpdate(aDiffers) || mismatch) {
    const QString text = QString::fromStdString(GetErrorMessage(efMLF_3DTable_NE_MLTable)) + QLatin1Char('\n') +
                         QString::fromStdString(GetErrorMessage(eiMLF_3DTable_NE_MLTable)) + QStringLiteral("\n\n") +
                         QString::fromStdString(GetErrorMessage(eiMLF_AskUpdate3DScene));
    if (AskUser(UiText("Warning"), text))
      update();
    else if (const TShdScene* atOpen = fSceneCopy->AtOpen())
      scene->CopyInst(*atOpen);
  } else if ((fLayout.GetModLayoutGlobState(false) >= mlDefStrings && fLayoutCopy->AtOpen()->ModLayoutGlobState < mlDefStrings) ||
             (aDiffers & kPolyModules) != 0) {
    // The strings just defined, or a polygon's modules moved: the scene takes them without asking.
    update();
  }
}

void TModuleLayoutForm::UpdateView3DModules() {
  if (fView3D) fView3D->UpdateModulesFromModuleLayout();
}


QString TModuleLayoutForm::InvMPPTTitle(const TInvCircuit& aInput) const {
  QString title = UiText("Inverter");
  if (!title.isEmpty()) title[0] = title[0].toUpper();
  title += QStringLiteral(" #") + QString::number(aInput.NoInvInSystem) + QStringLiteral(", ");
  // The MPPT input is named where the input's own sub-array uses its inverters' inputs separately.
  const TMainArray* array = fLayout.MainArray();
  const TSubArray* sa = array != nullptr ? array->SubArrayById(aInput.NoSubArrayPar) : nullptr;
  if (sa != nullptr && sa->UsesMultiMPPT())
    title += UiText("MPPT") + QStringLiteral(" #") + QString::number(aInput.NoInvMPPT) + QStringLiteral(", ");
  return title;
}

QString TModuleLayoutForm::StringsTreeInvTitle(const TNodeData& aNodeData) const {
  return aNodeData.InvCircuit != nullptr ? StringsInvFullTitle(*aNodeData.InvCircuit, aNodeData.NoOrient) : QString();
}

QString TModuleLayoutForm::StringsInvFullTitle(const TInvCircuit& aInput, int32_t aNoOrient) const {
  QString title = InvMPPTTitle(aInput);
  const TMainArray* array = fLayout.MainArray();
  if (const TSubArray* sa = array != nullptr ? array->SubArrayById(aInput.NoSubArrayPar) : nullptr)
    title += QString::fromStdString(sa->Comment);
  if (fLayout.NOrientEff() <= 1) return title;
  if (aInput.CircOptimizType != opSolarEdge) {
    title += aInput.IsSubArrayMixed ? QStringLiteral(", Orient. #1 and #2")
                                    : QStringLiteral(", Orient #") + QString::number(aNoOrient);
    return title;
  }
  // An inverter with power optimizers shows its strings' inputs as one: each of their orientations is named
  // once they differ.
  std::vector<int32_t> orients;
  for (int32_t k = 0; k < std::max<int32_t>(aInput.NStringsInvSE, 1); ++k)
    if (const TInvCircuit* c = fLayout.InvCircuit(aInput.NoInvCircuit + k)) orients.push_back(c->NoOrientChPar);
  if (orients.empty()) orients.push_back(aInput.NoOrientChPar);
  title += QStringLiteral(", Orient. #") + QString::number(orients.front());
  if (std::any_of(orients.begin(), orients.end(), [&](int32_t o) { return o != orients.front(); }))
    for (size_t k = 1; k < orients.size(); ++k) title += QStringLiteral(", #") + QString::number(orients[k]);
  return title;
}

const TSubArray* TModuleLayoutForm::StringsTreeSubArray(const TInvCircuit& aInput) const {
  const TMainArray* array = fLayout.MainArray();
  return array != nullptr ? array->SubArrayById(aInput.NoSubArrayPar) : nullptr;
}

void TModuleLayoutForm::FillStringsTree() {
  fStringsTree->clear();
  QTreeWidgetItem* root = nullptr;
  for (size_t i = 0; i < fLayout.InvCircuits.size(); ++i) {
    const TInvCircuit& c = *fLayout.InvCircuits[i];
    WriteLogMsg(DisplayStr(c, 2), "TModuleLayoutForm", "FillStringsTree", ltDev);
    // The inputs of an inverter with power optimizers are shown as that one inverter. Such an input before any
    // inverter's row gets a row of its own: its strings would otherwise have no row to hang from and not show.
    if (c.CircOptimizType != opSolarEdge || c.NoInvMPPT <= 1 || root == nullptr) {
      WriteLogMsg(DisplayStr(c, 1), "TModuleLayoutForm", "FillStringsTree", ltDev);
      root = new QTreeWidgetItem(fStringsTree);
      root->setData(0, kMLTreeInputRole, static_cast<int>(i + 1));
      root->setData(0, kMLTreeStringRole, 0);
      root->setFirstColumnSpanned(true);  // the input's title runs over the counts' column
      WriteLogMsg(MLStringsTreeNode(c, StringsTreeSubArray(c), 0).DisplayStr(1), "TModuleLayoutForm",
                  "FillStringsTree", ltDev);
    }
    for (int32_t s = c.NoStringBeg; s <= c.NoStringEnd(); ++s) {
      WriteLogMsg("InvCircuit.NoCircuit = " + std::to_string(c.NoInvCircuit) +
                      ", NoOrientChPar = " + std::to_string(c.NoOrientChPar) + ", NoStringBeg = " +
                      std::to_string(c.NoStringBeg) + ", NoStringEnd = " + std::to_string(c.NoStringEnd()) +
                      ", lNoStr = " + std::to_string(s),
                  "TModuleLayoutForm", "FillStringsTree", ltTst);
      auto* node = new QTreeWidgetItem(root);
      node->setData(0, kMLTreeInputRole, static_cast<int>(i + 1));
      node->setData(0, kMLTreeStringRole, s);
      WriteLogMsg(MLStringsTreeNode(c, StringsTreeSubArray(c), s).DisplayStr(1), "TModuleLayoutForm",
                  "FillStringsTree", ltDev);
    }
    root->setExpanded(true);
  }
  PaintStringsTree();
}

void TModuleLayoutForm::PaintStringsTree() {
  const int32_t orientShown = fLayout.NoOrientSel;
  for (int r = 0; r < fStringsTree->topLevelItemCount(); ++r) {
    QTreeWidgetItem* root = fStringsTree->topLevelItem(r);
    const TInvCircuit* input = fLayout.InvCircuit(root->data(0, kMLTreeInputRole).toInt());
    if (input == nullptr) continue;
    root->setText(0, StringsTreeInvTitle(MLStringsTreeNode(*input, StringsTreeSubArray(*input), 0)));
    // A flagged input is filled with the highlight; an input of another orientation is greyed.
    const bool otherOrient = input->NoOrientChPar != orientShown && !(input->IsInvMixed && (orientShown == 1 || orientShown == 2));
    root->setBackground(0, input->InvCSelected ? palette().highlight() : QBrush());
    root->setForeground(0, input->InvCSelected ? palette().highlightedText()
                                               : QBrush(otherOrient ? Qt::gray : Qt::black));
    for (int k = 0; k < root->childCount(); ++k) {
      QTreeWidgetItem* node = root->child(k);
      const TInvCircuit* c = fLayout.InvCircuit(node->data(0, kMLTreeInputRole).toInt());
      if (c == nullptr) continue;
      const int32_t s = node->data(0, kMLTreeStringRole).toInt();
      const int32_t inInput = s - c->NoStringBeg + 1;
      const bool faded = c->NoOrientEff(inInput) != orientShown;
      node->setText(0, QStringLiteral("S") + QString::number(s));
      const int attributed = c->NModInString - c->NModNotAttributed(inInput);
      node->setText(1, QString::number(attributed) + QStringLiteral(" / ") + QString::number(c->NModInString));
      node->setToolTip(1, node->text(1));
      node->setData(1, kMLTreeModulesRole, c->NModInString);
      node->setData(1, kMLTreeAttributedRole, attributed);
      QByteArray places(std::max(c->NModInString, 0), '0');
      for (int32_t k = 1; k <= c->NModInString; ++k)
        if (c->ModuleInv(inInput, k) != nullptr) places[k - 1] = '1';
      node->setData(1, kMLTreePlacesRole, places);
      node->setData(1, kMLTreeColourRole, MLTreeColour(StringNumberColor(s, faded)));
      node->setData(1, kMLTreeFadedRole, faded);
      node->setData(1, kMLTreeStringRole, s);
      // The chosen string is filled with its colour, the colour the drawing gives its modules.
      const QBrush fill = s == fLayout.InvCircuits.NoStrElecSel ? QBrush(MLTreeColour(StringNumberColor(s, false))) : QBrush();
      for (int col = 0; col < 2; ++col) {
        node->setBackground(col, fill);
        node->setForeground(col, QBrush(faded ? Qt::gray : Qt::black));
      }
    }
  }
  // The squares' rows follow the tree's width.
  fStringsTree->doItemsLayout();
  StringsTreeAfterPaint();
}

void TModuleLayoutForm::StringsTreeAfterPaint() {
  if (fStringsTreeHeader == nullptr) return;
  QTreeWidget& tree = *fStringsTree;
  // The first row fully shown: a string's names its input over the tree's top (an input's own row shown whole
  // names itself).
  QTreeWidgetItem* top = tree.itemAt(QPoint(2, 2));
  if (top != nullptr && tree.visualItemRect(top).top() < 0) top = tree.itemBelow(top);
  const bool aString = top != nullptr && top->parent() != nullptr;
  // Nothing to name when everything fits.
  QTreeWidgetItem* last = tree.topLevelItemCount() > 0 ? tree.topLevelItem(tree.topLevelItemCount() - 1) : nullptr;
  while (last != nullptr && last->isExpanded() && last->childCount() > 0) last = last->child(last->childCount() - 1);
  const bool fits = last == nullptr || tree.visualItemRect(last).top() < tree.viewport()->height() - 22;
  const bool shown = aString && !fits;
  if (shown) fStringsTreeHeaderLabel->setText(top->parent()->text(0));
  const QRect area = tree.viewport()->geometry();
  fStringsTreeHeader->setGeometry(area.left(), area.top(), shown ? tree.width() - 22 : tree.width() - 3, 18);
  fStringsTreeHeader->setVisible(shown);
  if (shown) fStringsTreeHeader->raise();
}

void TModuleLayoutForm::StringsTreeNodeClick(QTreeWidgetItem* aItem) {
  fTablesView->setCursor(Qt::ArrowCursor);
  const int32_t s = aItem != nullptr ? aItem->data(0, kMLTreeStringRole).toInt() : 0;
  TInvCircuit* input = aItem != nullptr ? fLayout.InvCircuit(aItem->data(0, kMLTreeInputRole).toInt()) : nullptr;
  if (aItem != nullptr && s == 0 && input != nullptr) {
    input->InvCSelected = !input->InvCSelected;
  } else if (s >= 1 && s != fLayout.InvCircuits.NoStrElecSel && input != nullptr) {
    fLayout.InvCircuits.NoStrElecSel = s;
    const TMainArray* array = fLayout.MainArray();
    const TSubArray* sa = array != nullptr ? array->SubArrayById(input->NoSubArrayPar) : nullptr;
    fLayout.InvCircuits.NoSubAElecSel = sa != nullptr ? sa->NoSubArray() : 0;
  } else {
    // A second click on the chosen string lets it go.
    fLayout.InvCircuits.NoStrElecSel = 0;
    fLayout.InvCircuits.NoSubAElecSel = 0;
    if (aItem != nullptr) aItem->setSelected(false);
  }
  fDragModuleAttrib = false;
  fSwapModules->setChecked(false);
  StoreVariables();
}

void TModuleLayoutForm::StringsTreeDblClick() {
  fTablesView->setCursor(Qt::ArrowCursor);
  // Each double click goes on to the next table holding modules of the chosen string.
  const int32_t t = fLayout.InvCircuits.NoStrElecSel >= 1 ? fLayout.GetTableContainingAString(fLayout.InvCircuits.NoStrElecSel, fLayout.NoMLTableSel) : 0;
  // Through the selection routine, so a table in another orientation gets its drawing fitted afresh.
  if (t != 0 && t != fLayout.NoMLTableSel) fLayout.NoMLTableSel = OnChangeMLTableSel(t, true, true);
  fDragModuleAttrib = false;
  fSwapModules->setChecked(false);
  StoreVariables();
}

}  // namespace tarvik::ui
