/*
 * Runs a dialog that shares an inverter's nominal power among its MPPT inputs, with a page for
 * each of four cases. OnExecute shows and binds the pages that apply to the sub-array the dialog
 * was opened for. From then on a changed binding, a tree action or a page change ends in
 * RefreshAll, which lets the page in front adjust its variables, shows them in the controls and
 * updates the circuit. The configuration tree and the sub-array list are two models over one
 * TSharingTreeController, rebuilt after each change. Edits go straight into the variant, of which
 * the constructor keeps a whole copy, and CanClose refuses OK while a sharing check reports an
 * error or a warning.
 */
#include "ui/components/powersharing/inv_mppt_adjust_form.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/objects/commercial.h"
#include "components/converters/grid_inverter.h"
#include "plot/array/mixed_inv_distrib_plot.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_operation/power_sharing.h"
#include "project/array_report/power_sharing_state.h"
#include "project/circuit/circuit_builder.h"
#include "project/losses/power_sharing.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/common/model_image.h"
#include "ui/components/powersharing/sharing_tree_controller.h"
#include "ui/components/powersharing/sharing_tree_model.h"
#include "ui/framework/circuit_window.h"
#include "ui/framework/filter_tree.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// The mixed orientations page's bindings: the second orientation's share (track bar) and the strings of each.
constexpr int kMixedSharePercentId = 403, kMixedStrings1Id = 4031, kMixedStrings2Id = 4032;

constexpr int kPowerSharingHelpTopic = 673;
constexpr int kPowerSharingKeyHelpTopic = 652;
// Background of the warning labels on the two pages that show a check result.
const QColor kSharingPanelColor(222, 232, 248);
const QColor kSharingInfoColor(0, 0, 205);
// The two orientation colours mean the same on both orientation pages: the first for orientation
// #1, the second for #2.
const QColor kSharingOrient1Color(0, 0, 160);
const QColor kSharingOrient2Color(128, 0, 255);

QString SharingCap(const char* aKey) { return UiText(aKey, toCapital); }

// "Inverter <model>" over "in the sub-array <name>": the two value labels under their captions (aPrefix names
// them: <aPrefix>InverterLabel and <aPrefix>InverterVLabel, <aPrefix>SubArrayLabel and <aPrefix>SubArrayVLabel).
QGridLayout* SharingNamesGrid(QWidget* aParent, const QString& aPrefix, QLabel* aInverterV, QLabel* aSubArrayV) {
  // The caller places the grid; the captions stay empty here and get their text from
  // SetTextLanguage.
  auto* g = new QGridLayout;
  const std::pair<const char*, QLabel*> rows[] = {{"Inverter", aInverterV}, {"SubArray", aSubArrayV}};
  for (int r = 0; r < 2; ++r) {
    auto* caption = new QLabel(aParent);
    // SetTextLanguage finds the caption by this composed name: the prefix "Mixed" and the row
    // "Inverter" give "MixedInverterLabel". A new prefix or row needs its own entry in the list
    // there.
    caption->setObjectName(aPrefix + QLatin1String(rows[r].first) + QStringLiteral("Label"));
    rows[r].second->setObjectName(aPrefix + QLatin1String(rows[r].first) + QStringLiteral("VLabel"));
    QFont bold = rows[r].second->font();
    bold.setBold(true);
    rows[r].second->setFont(bold);
    g->addWidget(caption, r, 0);
    g->addWidget(rows[r].second, r, 1);
  }
  g->setColumnStretch(1, 1);
  return g;
}

// Works on a copy of the label's own palette and changes the text colour alone, so a background
// colour set earlier, as on the warning labels, is kept.
void SharingLabelColor(QLabel* aLabel, const QColor& aColor) {
  QPalette p = aLabel->palette();
  p.setColor(QPalette::WindowText, aColor);
  aLabel->setPalette(p);
}

// Halves to the even neighbour, as the track bar's percentage is taken.
int SharingRound(double aValue) { return static_cast<int>(std::nearbyint(aValue)); }

}  // namespace

// The order of the steps matters. The whole copy is taken before a page can change the array, the
// controller exists before BuildPNomPage hands it to the tree models, and the signals are
// connected after the pages are in place. The variant must have a main array, as it is
// dereferenced here. Binding waits for OnExecute.
TInvMPPTAdjustForm::TInvMPPTAdjustForm(QWidget* aParent, TVCalcul& aVariant, int aNoSubArray,
                                       TCircuitBuilder* aCircuitBuilder)
    : TFormAnc(aParent, QStringLiteral("InvMPPTAdjustForm")),
      fVariant(aVariant),
      fNoSubArray(aNoSubArray),
      fCircuitBuilder(aCircuitBuilder) {
  setObjectName(QStringLiteral("InvMPPTAdjustForm"));
  setMinimumSize(900, 630);
  SetHelpScreen(kPowerSharingHelpTopic);
  // Taken before this dialog can open the circuit window itself; OnFormReady needs to know whether
  // it was open already.
  fCircuitWasOpen = CircuitWindowVisible();
  // The whole variant, before any page touches it (the multi-orientation rows limit orientation numbers as
  // they are built): the trees and actions change the array otherwise than through bindings.
  fVariantCopy = &KeepWholeCopy(fVariant, [this] { return std::make_unique<TVCalcul>(fVariant.Projet); });
  TakeWholeCopies();
  // The controller works on the variant's own array, not on a copy, so tree actions take effect at
  // once and Cancel relies on the whole copy.
  fController = std::make_unique<TSharingTreeController>(*MainArray());

  auto* top = new QVBoxLayout(this);
  auto* infoRow = new QHBoxLayout;
  auto* info = new QVBoxLayout;
  for (QLabel*& l : fInfoGen) {
    l = new QLabel(this);
    l->setWordWrap(true);
    SharingLabelColor(l, QColor(128, 0, 0));
    info->addWidget(l);
  }
  fInfoGen[0]->setObjectName(QStringLiteral("InfoGen1Label"));
  fInfoGen[1]->setObjectName(QStringLiteral("InfoGen2Label"));
  fInfoGen[2]->setObjectName(QStringLiteral("InfoGen3Label"));
  infoRow->addLayout(info, 1);
  // The help on power sharing as a whole, beside the explanations of the page in front.
  infoRow->addWidget(ComponentHelpButton(this, *this, kPowerSharingHelpTopic, "GenPowerSharingHelpBtn"), 0,
                     Qt::AlignTop);
  top->addLayout(infoRow);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl"));
  top->addWidget(fPages, 1);
  BuildPNomPage();
  BuildOrientPage();
  BuildMixedPage();
  BuildSuppressPage();
  auto* buttons = new QHBoxLayout;
  fCircuitBtn = new QPushButton(this);
  fCircuitBtn->setObjectName(QStringLiteral("CircuitBtn"));
  // The one circuit window of the system's dialogs, on this dialog's builder while it is open.
  fCircuitBtn->setEnabled(fCircuitBuilder != nullptr);
  // The diagram's window may change the circuit's data, so the page and the button are brought up
  // to date afterwards.
  connect(fCircuitBtn, &QPushButton::clicked, this, [this] {
    if (fCircuitBuilder == nullptr) return;
    ShowCircuitWindow(this, *fCircuitBuilder);
    RefreshAll();
  });
  buttons->addWidget(fCircuitBtn);
  buttons->addStretch(1);
  AddButtonRow(buttons, brOKCancel);
  top->addLayout(buttons);
  // Connected after the four pages are added, because adding the first tab already changes the
  // current page. The fInRefresh test keeps OnExecute's own page choices from starting a refresh
  // before every page is bound.
  connect(fPages, &QTabWidget::currentChanged, this, [this](int) {
    if (fInRefresh || !FormReady()) return;
    // The tree page is built anew each time it comes to the front, as another page may have
    // changed the sub-arrays meanwhile.
    if (fPages->currentWidget() == fPNomTab) DefVarPnomSharing();
    RefreshAll();
  });
  TransferController().OnVariableChanged = [this] { RefreshAll(); };
}

TInvMPPTAdjustForm::~TInvMPPTAdjustForm() {
  // The circuit window goes back to the opener before this one, or goes when this one made it. Released also when
  // it was open before: the window then stays, over its earlier opener again (this dialog may have opened it
  // anew on its builder, and it stood over this dialog).
  ReleaseCircuitWindow(this);
  // The trees' models point at the controller: they go first.
  if (fSharingTree != nullptr) fSharingTree->setModel(nullptr);
  if (fSubArrayTree != nullptr) fSubArrayTree->setModel(nullptr);
  // Both models were made without a parent, so no Qt object frees them.
  delete fSharingModel;
  delete fSubArrayModel;
  fSharingModel = fSubArrayModel = nullptr;
  // The picture is a child widget and outlives the plot, which is a member and goes before the
  // base class deletes the children. Detaching it here leaves no pointer to a freed plot.
  if (fMixedImage != nullptr) fMixedImage->SetPlot(nullptr);
}

// Asked of the variant at each call and not kept, since the variant can be given back whole while
// the dialog exists.
TMainArray* TInvMPPTAdjustForm::MainArray() const { return fVariant.GetMainArray(); }

// Sub-arrays are numbered from 1. Number 3 in an array of two gives null, as does 0 or a variant
// without an array; OnExecute then hides the four pages and RefreshAll does nothing.
TSubArray* TInvMPPTAdjustForm::SubArrayIN() const {
  TMainArray* a = MainArray();
  return a != nullptr && fNoSubArray >= 1 && fNoSubArray <= a->NSubArrays() ? a->SubArray(fNoSubArray) : nullptr;
}

// ---- Building the pages ----

void TInvMPPTAdjustForm::BuildPNomPage() {
  // Builds the page with the two trees, their tool bars and popup menus. The models, the trees and
  // the actions depend on each other in that order: a tree needs its model before its selection
  // can be watched, and the menus reuse the tool bar's actions.
  fPNomTab = new QWidget(fPages);
  fPNomTab->setObjectName(QStringLiteral("PNomSharingTab"));
  auto* l = new QVBoxLayout(fPNomTab);
  fInfoPowerSharing = new QLabel(fPNomTab);
  fInfoPowerSharing->setWordWrap(true);
  l->addWidget(fInfoPowerSharing);
  auto* row = new QHBoxLayout;
  fPowerSharingUse = new QCheckBox(fPNomTab);
  fPowerSharingUse->setObjectName(QStringLiteral("PowerSharingUseCheckB"));
  row->addWidget(fPowerSharingUse);
  fWarningLabel = new QLabel(fPNomTab);
  fWarningLabel->setObjectName(QStringLiteral("WarningLabel"));
  fWarningLabel->setWordWrap(true);
  // Without this the background colour OnExecute puts into the palette would not be painted.
  fWarningLabel->setAutoFillBackground(true);
  row->addWidget(fWarningLabel, 1);
  row->addWidget(ComponentHelpButton(fPNomTab, *this, kPowerSharingHelpTopic, "PowerSharingHelpBtn"));
  l->addLayout(row);
  fPNomPanel = new QWidget(fPNomTab);
  fPNomPanel->setObjectName(QStringLiteral("PNomSharingPanel"));
  auto* panel = new QHBoxLayout(fPNomPanel);
  panel->setContentsMargins(0, 0, 0, 0);
  auto* split = new QSplitter(Qt::Horizontal, fPNomPanel);
  panel->addWidget(split);
  l->addWidget(fPNomPanel, 1);

  // The flag tells the two uses of the class apart: true for the configurations, which can be
  // edited, false for the list of sub-arrays to drag from. Both read the same controller, so a
  // change made through one has to rebuild both.
  fSharingModel = new TSharingTreeModel(*fController, true, nullptr);
  fSubArrayModel = new TSharingTreeModel(*fController, false, nullptr);
  // Gives both trees the same set-up: a tool bar above, dragging and dropping in either direction,
  // whole rows and multiple selection. The tree and its bar are returned as a pair because the
  // caller fills the bar with different actions.
  const auto makeTree = [this](QGroupBox* aGroup, TSharingTreeModel* aModel, const char* aName) {
    auto* gl = new QVBoxLayout(aGroup);
    auto* bar = new QToolBar(aGroup);
    gl->addWidget(bar);
    auto* tree = new TMultiEditTreeView(aGroup);
    tree->setObjectName(QLatin1String(aName));
    tree->setModel(aModel);
    tree->setDragEnabled(true);
    tree->setAcceptDrops(true);
    tree->setDropIndicatorShown(true);
    tree->setDragDropMode(QAbstractItemView::DragDrop);
    tree->setDefaultDropAction(Qt::CopyAction);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A drop counts only on a row; the empty space below the rows takes none. This replaces the
    // view's own choice of dropping between two rows, which would have no meaning here as a place
    // in the configuration.
    tree->OnDragDetermineDropMode = [](const QPoint&, const QModelIndex& aNode, const QRect&, TDropMode& bMode) {
      bMode = aNode.isValid() ? dmOnNode : dmNowhere;
    };
    gl->addWidget(tree, 1);
    // Runs after a drop or an edited cell has changed the model. One model's change can alter the
    // other's rows, so both are rebuilt before the page is refreshed.
    aModel->OnModelChanged = [this] { RebuildTrees(); RefreshAll(); };
    return std::pair{tree, bar};
  };
  fConfigGroup = new QGroupBox(split);
  fConfigGroup->setObjectName(QStringLiteral("InverterConfigGroupB"));
  auto [sharingTree, sharingBar] = makeTree(fConfigGroup, fSharingModel, "SharingGroupTree");
  fSharingTree = sharingTree;
  fSharingTree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::DoubleClicked);
  // Columns 2 and 3 are the nominal power per MPPT and its percentage, counted from 0 in the
  // headings that SetTextLanguage sets. Inserting a column before them means changing these
  // numbers too.
  fSharingTree->SetEditableColumns({2, 3}, false);
  fListGroup = new QGroupBox(split);
  fListGroup->setObjectName(QStringLiteral("SubArrayListGroupB"));
  auto [listTree, listBar] = makeTree(fListGroup, fSubArrayModel, "SubArrayTree");
  fSubArrayTree = listTree;
  // The list serves for dragging and reading only.
  fSubArrayTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);

  // Makes an action, names it, puts it on the bar and connects it to its slot. The slot hangs on
  // triggered, which setChecked does not raise, so UpdateSharingGroupActions can set the automatic
  // action's check mark without running OnAutoPnom.
  const auto act = [this](QToolBar* aBar, QAction*& bAction, const char* aName, auto aSlot) {
    bAction = new QAction(this);
    bAction->setObjectName(QLatin1String(aName));
    aBar->addAction(bAction);
    connect(bAction, &QAction::triggered, this, aSlot);
  };
  act(sharingBar, fExpandAction, "SharingGroupExpandAllAction", [this] { fSharingTree->expandAll(); });
  act(sharingBar, fCollapseAction, "SharingGroupCollapseAllAction", [this] { fSharingTree->collapseAll(); });
  act(sharingBar, fAddAction, "SharingGroupAddAction", [this] { OnAdd(); });
  act(sharingBar, fDeleteAction, "SharingGroupDeleteAction", [this] { OnDelete(); });
  act(sharingBar, fMoveUpAction, "SharingGroupMoveUpAction", [this] { OnMove(true); });
  act(sharingBar, fMoveDownAction, "SharingGroupMoveDownAction", [this] { OnMove(false); });
  act(sharingBar, fEqAction, "SharingGroupEqPnomAction", [this] { OnEqualize(); });
  act(sharingBar, fResetAction, "SharingGroupResetPnomAction", [this] { OnResetPnom(); });
  act(sharingBar, fAutoAction, "SharingGroupAutoPnomAction", [this] { OnAutoPnom(); });
  fAutoAction->setCheckable(true);
  // The actions' pictures: the platform's standard icons of the same meaning (expand, collapse, add, recycle, up,
  // down, the measured data of equal powers, erase; checked or not for the automatic ratios).
  const std::pair<QAction*, QStyle::StandardPixmap> icons[] = {
      {fExpandAction, QStyle::SP_ToolBarVerticalExtensionButton}, {fCollapseAction, QStyle::SP_TitleBarShadeButton},
      {fAddAction, QStyle::SP_FileDialogNewFolder},               {fDeleteAction, QStyle::SP_TrashIcon},
      {fMoveUpAction, QStyle::SP_ArrowUp},                        {fMoveDownAction, QStyle::SP_ArrowDown},
      {fEqAction, QStyle::SP_FileDialogDetailedView},             {fResetAction, QStyle::SP_DialogResetButton}};
  for (const auto& [action, pixmap] : icons) action->setIcon(style()->standardIcon(pixmap));
  // Listens to toggled and not to triggered, so that the picture also follows a check mark set by
  // the program.
  connect(fAutoAction, &QAction::toggled, this, [this](bool aOn) { ShowAutoActionState(aOn); });
  // An action starts unchecked and raises no signal for it, hence this first call for the picture.
  ShowAutoActionState(false);
  // The automatic action shows its caption beside its picture.
  if (auto* b = qobject_cast<QToolButton*>(sharingBar->widgetForAction(fAutoAction)))
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  fDeleteAction->setShortcut(QKeySequence::Delete);
  fDeleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // These two never depend on a selection, so UpdateSharingGroupActions leaves them alone.
  act(listBar, fListExpandAction, "SubArrayExpandAllAction", [this] { fSubArrayTree->expandAll(); });
  act(listBar, fListCollapseAction, "SubArrayCollapseAllAction", [this] { fSubArrayTree->collapseAll(); });
  // The view creates its selection model in setModel, so this connection has to come after
  // makeTree. Setting another model later would need it made again.
  connect(fSharingTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateSharingGroupActions(); });
  // The popup menus: every action of the configuration tree but the automatic one, the list's two.
  const auto separator = [this] {
    // A new separator for each call, because a menu holds the same action only once.
    auto* s = new QAction(this);
    s->setSeparator(true);
    return s;
  };
  // A right click ends a running edit and acts on the row under the pointer: a row not selected becomes the
  // selection (none on an empty place).
  const auto popup = [this](TMultiEditTreeView* aTree, bool aConfigs, QList<QAction*> aActions) {
    aTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(aTree, &QWidget::customContextMenuRequested, this, [this, aTree, aConfigs, aActions](const QPoint& aAt) {
      // The running edit is ended before the selection moves; its text is dropped, not written.
      CancelTreeEdit(aTree);
      const QModelIndex node = aTree->indexAt(aAt);
      QItemSelectionModel* sel = aTree->selectionModel();
      // A click on a row that is already selected keeps the whole selection, so a menu command can
      // act on several rows.
      if (!node.isValid() || !sel->isSelected(node)) {
        sel->clearSelection();
        if (node.isValid())
          sel->setCurrentIndex(node, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Brings the actions in line with the new selection before the menu shows them; the list's
        // two actions need no such step.
        if (aConfigs) UpdateSharingGroupActions();
      }
      // The menu only borrows the actions. They belong to the form and outlive this local menu,
      // whose exec returns once it is closed.
      QMenu menu(this);
      menu.addActions(aActions);
      // For a scrolling view the position comes in the viewport's coordinates, so it is mapped
      // from the viewport and not from the tree, whose origin lies above the header.
      menu.exec(aTree->viewport()->mapToGlobal(aAt));
    });
  };
  popup(fSharingTree, true,
        {fExpandAction, fCollapseAction, separator(), fAddAction, fDeleteAction, fMoveUpAction, fMoveDownAction,
         separator(), fEqAction, fResetAction});
  popup(fSubArrayTree, false, {fListExpandAction, fListCollapseAction});
  fSharingTree->EditOnClick = true;
  // Tabs are added without a caption; SetTextLanguage fills it in, finding the tab by its page and
  // not by a fixed index.
  fPages->addTab(fPNomTab, QString());
}

// Builds the frame only. The rows depend on the sub-arrays that share the inverter's type, so
// DefVarOrientPnomSharing adds them when the dialog opens.
void TInvMPPTAdjustForm::BuildOrientPage() {
  fOrientTab = new QWidget(fPages);
  fOrientTab->setObjectName(QStringLiteral("OrientSharingTab"));
  auto* l = new QVBoxLayout(fOrientTab);
  fOrientInfo1 = new QLabel(fOrientTab);
  fOrientInfo2 = new QLabel(fOrientTab);
  for (QLabel* i : {fOrientInfo1, fOrientInfo2}) {
    i->setWordWrap(true);
    l->addWidget(i);
  }
  fOrientUse = new QCheckBox(fOrientTab);
  fOrientUse->setObjectName(QStringLiteral("OrientUseCheckB"));
  l->addWidget(fOrientUse);
  fOrientWarning = new QLabel(fOrientTab);
  fOrientWarning->setObjectName(QStringLiteral("OrientWarningLabel"));
  fOrientWarning->setWordWrap(true);
  fOrientWarning->setAutoFillBackground(true);
  QPalette p = fOrientWarning->palette();
  p.setColor(QPalette::Window, kSharingPanelColor);
  fOrientWarning->setPalette(p);
  l->addWidget(fOrientWarning);
  fOrientGroup = new QGroupBox(fOrientTab);
  fOrientGroup->setObjectName(QStringLiteral("OrientGroupB"));
  auto* gl = new QVBoxLayout(fOrientGroup);
  auto* invRow = new QHBoxLayout;
  auto* invCaption = new QLabel(fOrientGroup);
  invCaption->setObjectName(QStringLiteral("OrientInverterLabel"));
  invRow->addWidget(invCaption);
  fOrientInvName = new QLabel(fOrientGroup);
  fOrientInvName->setObjectName(QStringLiteral("OrientInvNameLabel"));
  invRow->addWidget(fOrientInvName, 1);
  gl->addLayout(invRow);
  fOrientRows = new QWidget(fOrientGroup);
  fOrientRows->setObjectName(QStringLiteral("OrientPanel"));
  // The rows' column titles; the rows come under them.
  auto* rowsGrid = new QGridLayout(fOrientRows);
  const char* const titles[] = {"OrientSubArrayLabel", "OrientMPPTLabel", "OrientTitleLabel"};
  // The titles take grid row 0, which is why the first sub-array goes to grid row 1. The share
  // check box in the fourth column has no title.
  for (int c = 0; c < 3; ++c) {
    auto* t = new QLabel(fOrientRows);
    t->setObjectName(QLatin1String(titles[c]));
    rowsGrid->addWidget(t, 0, c);
  }
  gl->addWidget(fOrientRows);
  gl->addStretch(1);
  l->addWidget(fOrientGroup, 1);
  fPages->addTab(fOrientTab, QString());
}

// The picture of the distribution stands on the left, the controls on the right. The split between
// two orientations can be set in four ways: either string count, the slider or the 50 % button;
// StoreVarMixedOrientSharing keeps the first three in step.
void TInvMPPTAdjustForm::BuildMixedPage() {
  fMixedTab = new QWidget(fPages);
  fMixedTab->setObjectName(QStringLiteral("MixedOrientSharingTab"));
  auto* l = new QHBoxLayout(fMixedTab);
  fMixedImage = new TPVModelImage(fMixedTab);
  fMixedImage->setObjectName(QStringLiteral("MixedOrientImage"));
  l->addWidget(fMixedImage, 1);
  auto* right = new QVBoxLayout;
  l->addLayout(right);
  auto* edits = new QGroupBox(fMixedTab);
  edits->setObjectName(QStringLiteral("MixedOrientEditGroupB"));
  auto* el = new QGridLayout(edits);
  fMixed1Desc = new QLabel(edits);
  fMixed2Desc = new QLabel(edits);
  fMixed1Edit = new QLineEdit(edits);
  fMixed1Edit->setObjectName(QStringLiteral("MixedOrient1Edit"));
  fMixed2Edit = new QLineEdit(edits);
  fMixed2Edit->setObjectName(QStringLiteral("MixedOrient2Edit"));
  fMixTrack = new QSlider(Qt::Horizontal, edits);
  fMixTrack->setObjectName(QStringLiteral("MixNStringOrientTrackB"));
  // The slider holds a percentage, not a number of strings: the share of the strings in the second
  // orientation.
  fMixTrack->setRange(0, 100);
  fMixTrack->setTickInterval(5);
  fMixTrack->setTickPosition(QSlider::TicksBelow);
  // The two buttons lie side by side, so the up button points right and stands on the right, and
  // the down button points left. The references hand them to members, as DefVarMixedOrientSharing
  // attaches them to the bindings later.
  const auto upDown = [edits](QToolButton*& bUp, QToolButton*& bDown, const char* aName) {
    bUp = new QToolButton(edits);
    bUp->setArrowType(Qt::RightArrow);
    bUp->setObjectName(QLatin1String(aName) + QStringLiteral("Up"));
    bDown = new QToolButton(edits);
    bDown->setArrowType(Qt::LeftArrow);
    bDown->setObjectName(QLatin1String(aName) + QStringLiteral("Down"));
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(bDown);
    row->addWidget(bUp);
    return row;
  };
  el->addWidget(fMixed1Desc, 0, 0);
  el->addWidget(fMixed1Edit, 1, 0);
  el->addLayout(upDown(fMixed1Up, fMixed1Down, "MixedOrient1UpDown"), 2, 0);
  el->addWidget(fMixTrack, 1, 1);
  el->addWidget(fMixed2Desc, 0, 2);
  el->addWidget(fMixed2Edit, 1, 2);
  el->addLayout(upDown(fMixed2Up, fMixed2Down, "MixedOrient2UpDown"), 2, 2);
  right->addWidget(edits);
  fMixedMultiGroup = new QGroupBox(fMixedTab);
  fMixedMultiGroup->setObjectName(QStringLiteral("MixedOrientMultiInvGroupB"));
  auto* ml = new QVBoxLayout(fMixedMultiGroup);
  fMixedInverterV = new QLabel(fMixedMultiGroup);
  fMixedSubArrayV = new QLabel(fMixedMultiGroup);
  fOneInvRadio = new QRadioButton(fMixedMultiGroup);
  fOneInvRadio->setObjectName(QStringLiteral("OneInvMixedRadioB"));
  fAllInvRadio = new QRadioButton(fMixedMultiGroup);
  fAllInvRadio->setObjectName(QStringLiteral("AllInvMixedRadioB"));
  ml->addLayout(SharingNamesGrid(fMixedMultiGroup, QStringLiteral("Mixed"), fMixedInverterV, fMixedSubArrayV));
  for (QWidget* w : std::initializer_list<QWidget*>{fOneInvRadio, fAllInvRadio}) ml->addWidget(w);
  right->addWidget(fMixedMultiGroup);
  // This group and the one for several inverters take turns: StoreVarMixedOrientSharing shows
  // exactly one of them.
  fMixedOneGroup = new QGroupBox(fMixedTab);
  fMixedOneGroup->setObjectName(QStringLiteral("MixedOrientOneInvGroupB"));
  auto* ol = new QVBoxLayout(fMixedOneGroup);
  fMixedOneInfo1 = new QLabel(fMixedOneGroup);
  fMixedOneInfo2 = new QLabel(fMixedOneGroup);
  for (QLabel* i : {fMixedOneInfo1, fMixedOneInfo2}) {
    i->setWordWrap(true);
    ol->addWidget(i);
  }
  right->addWidget(fMixedOneGroup);
  fDistribGroup = new QGroupBox(fMixedTab);
  fDistribGroup->setObjectName(QStringLiteral("MixNStringsDistribGroupB"));
  auto* dl = new QGridLayout(fDistribGroup);
  fMix1Label = new QLabel(fDistribGroup);
  fMix2Label = new QLabel(fDistribGroup);
  fMix1VLabel = new QLabel(fDistribGroup);
  fMix1VLabel->setObjectName(QStringLiteral("MixNStringsOrient1VLabel"));
  fMix2VLabel = new QLabel(fDistribGroup);
  fMix2VLabel->setObjectName(QStringLiteral("MixNStringsOrient2VLabel"));
  fSet50Btn = new QPushButton(fDistribGroup);
  fSet50Btn->setObjectName(QStringLiteral("MixedOrientSet50PCBtn"));
  // Otherwise Return typed in one of the string fields could press this button in a dialog and
  // overwrite the number just entered.
  fSet50Btn->setAutoDefault(false);
  dl->addWidget(fMix1Label, 0, 0);
  dl->addWidget(fMix1VLabel, 0, 1);
  dl->addWidget(fMix2Label, 1, 0);
  dl->addWidget(fMix2VLabel, 1, 1);
  dl->addWidget(fSet50Btn, 2, 1);
  right->addWidget(fDistribGroup);
  right->addStretch(1);
  connect(fSet50Btn, &QPushButton::clicked, this, [this] { OnSet50PC(); });
  fPages->addTab(fMixedTab, QString());
}

// Builds the page for inverters with a main and a secondary input: one check box that leaves the
// secondary input unused, with its explanation.
void TInvMPPTAdjustForm::BuildSuppressPage() {
  fSuppressTab = new QWidget(fPages);
  fSuppressTab->setObjectName(QStringLiteral("SuppressSecInputTab"));
  auto* l = new QVBoxLayout(fSuppressTab);
  fUnbalGroup = new QGroupBox(fSuppressTab);
  fUnbalGroup->setObjectName(QStringLiteral("UnbalancedGroupB"));
  auto* gl = new QVBoxLayout(fUnbalGroup);
  fUnbalInverterV = new QLabel(fUnbalGroup);
  fUnbalSubArrayV = new QLabel(fUnbalGroup);
  fSecondaryNotUsed = new QCheckBox(fUnbalGroup);
  fSecondaryNotUsed->setObjectName(QStringLiteral("SecundaryNotUsedCheckB"));
  fInfoUnbal = new QLabel(fUnbalGroup);
  fInfoUnbal->setWordWrap(true);
  gl->addLayout(SharingNamesGrid(fUnbalGroup, QStringLiteral("Unbal"), fUnbalInverterV, fUnbalSubArrayV));
  for (QWidget* w : std::initializer_list<QWidget*>{fSecondaryNotUsed, fInfoUnbal}) gl->addWidget(w);
  l->addWidget(fUnbalGroup);
  l->addStretch(1);
  fPages->addTab(fSuppressTab, QString());
}

// ---- Opening ----

void TInvMPPTAdjustForm::OnExecute() {
  // Without a sub-array the four conditions below are false and no page is bound, so the DefVar
  // methods for the single pages may count on having one.
  TSubArray* sa = SubArrayIN();
  QPalette p = fWarningLabel->palette();
  p.setColor(QPalette::Window, kSharingPanelColor);
  fWarningLabel->setPalette(p);
  // Kept as it was at opening: OrientCheck verifies the sharing for this inverter type.
  fNomFInverterIN = sa != nullptr ? sa->NomFInverter : std::string();
  const bool pnom = sa != nullptr && sa->AllowsPNomSharing(true);
  const bool orient = sa != nullptr && sa->AllowsOrientPNomSharing();
  const bool mixed = sa != nullptr && sa->AllowsMixedOrDailySharing(true);
  const bool suppress = sa != nullptr && sa->AllowsSuppressSecondaryInput();
  // The tabs are hidden and not removed, so their pages stay children of the form and the pointers
  // to them remain valid.
  fPages->setTabVisible(fPages->indexOf(fPNomTab), pnom);
  fPages->setTabVisible(fPages->indexOf(fOrientTab), orient);
  fPages->setTabVisible(fPages->indexOf(fMixedTab), mixed);
  fPages->setTabVisible(fPages->indexOf(fSuppressTab), suppress);
  // Page choices made below raise currentChanged, whose handler returns while this is set. A
  // refresh in between would meet pages that have no bindings yet.
  fInRefresh = true;
  // Each page that applies is bound; the last one that wants to be shown first wins.
  if (pnom) {
    DefVarPnomSharing();
    // This page comes to the front only when its sharing is already in use; the mixed and the
    // secondary input pages do so whenever they apply. With a mixed orientation and power sharing
    // in use, the mixed page is therefore the one shown.
    if (MainArray()->UsesPNomSharing()) fPages->setCurrentWidget(fPNomTab);
  }
  if (orient) {
    DefVarOrientPnomSharing();
    if (MainArray()->UsesOrientPNomSharing()) fPages->setCurrentWidget(fOrientTab);
  }
  if (mixed) {
    DefVarMixedOrientSharing();
    fPages->setCurrentWidget(fMixedTab);
  }
  if (suppress) {
    DefVarSuppressSecInput();
    fPages->setCurrentWidget(fSuppressTab);
  }
  // Has to be released before RefreshAll, which returns at once while it is set.
  fInRefresh = false;
  // With no page that applies the first visible one (or none) stays: the information lines say nothing then.
  RefreshAll();
}

void TInvMPPTAdjustForm::showEvent(QShowEvent* aEvent) {
  // Read before the base class handles the event, so that only the first showing of the form
  // queues the step.
  const bool first = !FormReady();
  TFormAnc::showEvent(aEvent);
  // Queued behind the framework's ready step, which the show event queues too.
  if (first) QTimer::singleShot(0, this, [this] { OnFormReady(); });
}

void TInvMPPTAdjustForm::OnFormReady() {
  // A circuit window that was closed at opening needs nothing here; the diagram button opens it on
  // demand.
  if (fCircuitWasOpen) ReEnableCircuitWindowOver(this);
}

// The timer is not restarted by later resizes: events at 0, 0.3 and 0.9 s give one redraw at 1 s.
// A resize on another page, or before the plot exists, starts none.
void TInvMPPTAdjustForm::resizeEvent(QResizeEvent* aEvent) {
  TFormAnc::resizeEvent(aEvent);
  // One redraw for a series of resizes, a second after the first.
  if (fPages->currentWidget() != fMixedTab || !fMixedPlot || fResizePlotTimer != nullptr) return;
  fResizePlotTimer = new QTimer(this);
  fResizePlotTimer->setSingleShot(true);
  fResizePlotTimer->setInterval(1000);
  connect(fResizePlotTimer, &QTimer::timeout, this, &TInvMPPTAdjustForm::OnResizePlotTimer);
  fResizePlotTimer->start();
}

// The user may have changed pages during the second of waiting, so page and plot are tested again
// before the redraw.
void TInvMPPTAdjustForm::OnResizePlotTimer() {
  if (fResizePlotTimer == nullptr) return;
  fResizePlotTimer->stop();
  if (fPages->currentWidget() == fMixedTab && fMixedPlot) {
    fMixedImage->SetPlot(fMixedPlot.get());  // painted at the picture's new size
  }
  // Deleted later and not at once, because this method runs inside the timer's own signal. The
  // null pointer lets the next resize start a new timer.
  fResizePlotTimer->deleteLater();
  fResizePlotTimer = nullptr;
}

// Brings everything that points into the array up to date after the variant was given back. The
// controller comes first, since the models read from it. Without a copy from the opening there was
// nothing to give back.
void TInvMPPTAdjustForm::ModelGivenBack() {
  const TVCalcul* atOpen = fVariantCopy->AtOpen();
  if (atOpen == nullptr) return;
  // The variant given back whole (the framework's copy) made new sub-arrays: nothing of this dialog may keep the ones it freed. The controller takes the
  // array again, the trees drop their rows and the circuit follows the array given back.
  fController->Build();
  // The rows describe the former sub-arrays. They are removed and not rebuilt.
  if (fSharingModel != nullptr) fSharingModel->removeRows(0, fSharingModel->rowCount());
  if (fSubArrayModel != nullptr) fSubArrayModel->removeRows(0, fSubArrayModel->rowCount());
  // The plot keeps a plain pointer to its sub-array, so it is given the new one of the same
  // number.
  if (fMixedPlot) fMixedPlot->SubArrayPlt = SubArrayIN();
  if (fCircuitBuilder != nullptr) {
    TErrorList errors;
    fCircuitBuilder->UpdateCircuit(errors);
  }
  // With exactly two sub-arrays, the second one's string count and orientation kind go to the
  // developers' log, as they were at opening and as they are now.
  if (fVariant.GetMainArray() != nullptr && fVariant.GetMainArray()->NSubArrays() == 2 && atOpen->GetMainArray()) {
    const TSubArray& in = *atOpen->GetMainArray()->SubArray(2);
    const TSubArray& now = *fVariant.GetMainArray()->SubArray(2);
    // The leading space brings "True" to the five characters of "False", so the logged values line
    // up.
    const auto flag = [](bool aOn) { return std::string(aOn ? " True" : "False"); };
    WriteLogMsg("VCalculIN.NStringCh = " + std::to_string(in.NStringCh) + ", VCalcul.NStringCh = " +
                    std::to_string(now.NStringCh) + "\nVCalculIN.IsMixedOrientation = " +
                    flag(in.IsMixedOrientation()) + ", VCalcul.IsMixedOrientation = " + flag(now.IsMixedOrientation()),
                "TInvMPPTAdjustForm", "FormCloseQuery", ltDev);
  }
}

// ---- Power sharing page ----

void TInvMPPTAdjustForm::DefVarPnomSharing() {
  // This method runs at opening and again each time the page comes to the front, but the check box
  // may be bound only once: the test finds the existing control 400 and skips it.
  if (TransferController().GetTransferControl(400) == nullptr) {
    TMainArray* a = MainArray();
    TransferController().AddTransferControl(std::make_unique<TTransferControlCheckBox>(
        400, fPowerSharingUse, [a] { return a->UsesPNomSharing(); }, [a](bool v) { a->SetPNomSharing(v); }));
  }
  // The controller groups the sub-arrays into types and configurations first; the trees are then
  // built from that result.
  fController->Build();
  RebuildTrees();
}

// The one way both trees follow the controller. Rows are made anew and start collapsed, so they
// are expanded before the columns are fitted; otherwise the widths would leave out the nested
// rows. Node pointers and indexes taken before the call no longer apply afterwards.
void TInvMPPTAdjustForm::RebuildTrees() {
  fSharingModel->Rebuild();
  fSubArrayModel->Rebuild();
  fSharingTree->expandAll();
  fSubArrayTree->expandAll();
  for (TMultiEditTreeView* t : {fSharingTree, fSubArrayTree})
    for (int c = 0; c < t->model()->columnCount(); ++c) t->resizeColumnToContents(c);
  // Sets the column headings of the rebuilt models again, along with the dialog's other texts.
  SetTextLanguage();
  // The former selection went with the rows, so the actions are enabled anew for what is selected
  // now.
  UpdateSharingGroupActions();
}

// Takes column 0 alone, so that a selected row counts once and not once per column.
std::vector<QModelIndex> TInvMPPTAdjustForm::SelectedNodes() const {
  std::vector<QModelIndex> r;
  for (const QModelIndex& i : fSharingTree->selectionModel()->selectedRows(0)) r.push_back(i);
  return r;
}

// Gives the inverter types that the selection touches, without repeats: two configurations and a
// sub-array of type 0 yield just 0. OnAdd relies on this to add one configuration per type. The
// numbers are indexes into the controller's Types().
std::vector<int> TInvMPPTAdjustForm::SelectedTypes() const {
  std::vector<int> types;
  for (const QModelIndex& i : SelectedNodes())
    if (const TSharingNodeObject* n = TSharingTreeModel::NodeOf(i))
      if (std::find(types.begin(), types.end(), n->Type) == types.end()) types.push_back(n->Type);
  return types;
}

// Decides from the selection which actions make sense. Adding and deleting need just one selected
// type that permits it, while moving needs a single row that is a configuration.
void TInvMPPTAdjustForm::UpdateSharingGroupActions() {
  bool add = false, del = false;
  for (const int t : SelectedTypes()) {
    const TSharingInverterType& type = fController->Types()[static_cast<size_t>(t)];
    // A type may have as many configurations as NConfig says: with NSlots 2 and NConfig 3 one more
    // can be added, with 3 and 3 none. Deleting needs at least one to exist.
    add = add || type.NSlots < type.NConfig;
    del = del || type.NSlots > 0;
  }
  const std::vector<QModelIndex> sel = SelectedNodes();
  const TSharingNodeObject* first = sel.size() == 1 ? TSharingTreeModel::NodeOf(sel[0]) : nullptr;
  const bool oneConfig = first != nullptr && first->NodeType == tSharingNodeType::tntSharingGroup;
  const bool autoEq = fController->AutoEqual();
  fAddAction->setEnabled(add);
  fDeleteAction->setEnabled(del);
  fMoveUpAction->setEnabled(oneConfig);
  fMoveDownAction->setEnabled(oneConfig);
  // While the ratios are kept equal automatically, equalizing or resetting them by hand would be
  // undone, so both are disabled.
  fEqAction->setEnabled(!autoEq);
  fResetAction->setEnabled(!autoEq);
  // Shows the controller's own state, whatever a click did to the check mark; toggled then updates
  // the picture.
  fAutoAction->setChecked(autoEq);
}

// The selected types are collected before the first addition and the trees rebuilt after the last,
// so the loop does not depend on rows that change under it.
void TInvMPPTAdjustForm::OnAdd() {
  for (const int t : SelectedTypes()) fController->AddConfig(t);
  RebuildTrees();
  RefreshAll();
}

void TInvMPPTAdjustForm::OnDelete() {
  // From the last selected to the first: sub-arrays leave, configurations and whole types go.
  std::vector<const TSharingNodeObject*> nodes;
  for (const QModelIndex& i : SelectedNodes())
    if (const TSharingNodeObject* n = TSharingTreeModel::NodeOf(i)) nodes.push_back(n);
  // Pairs of type and configuration number, set aside because deleting one at once would renumber
  // those still waiting.
  std::vector<std::pair<int, int>> configs;
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    const TSharingNodeObject& n = **it;
    if (n.NodeType == tSharingNodeType::tntSubArray) fController->RemoveSubArray(n.SubArray, true);
    else if (n.NodeType == tSharingNodeType::tntInverter) fController->DeleteAllConfigs(n.Type);
    else configs.emplace_back(n.Type, n.ConfigNo);
  }
  // Configurations from the highest number down, so that the numbers still name the same ones.
  std::sort(configs.begin(), configs.end(), [](auto a, auto b) { return a > b; });
  // With configurations 1 and 3 selected, 3 goes first and 1 still names the same one. In the
  // other order the former 3 would have become 2.
  for (const auto& [t, c] : configs) fController->DeleteConfig(t, c);
  RebuildTrees();
  RefreshAll();
}

// Moves one configuration a place up or down and keeps it selected, so that the action can be
// repeated without another click. Any other selection changes nothing.
void TInvMPPTAdjustForm::OnMove(bool aUp) {
  const std::vector<QModelIndex> sel = SelectedNodes();
  if (sel.size() == 1)
    if (const TSharingNodeObject* n = TSharingTreeModel::NodeOf(sel[0]);
        n != nullptr && n->NodeType == tSharingNodeType::tntSharingGroup) {
      // The number the configuration will have after the move: 3 becomes 2 going up and 4 going
      // down. It is worked out beforehand because the node does not survive the rebuild.
      const int type = n->Type, to = aUp ? n->ConfigNo - 1 : n->ConfigNo + 1;
      // A refused move, such as one beyond the ends, leaves the trees and the selection as they
      // are.
      if (fController->MoveConfig(type, n->ConfigNo, aUp)) {
        RebuildTrees();
        // The old index went with the old rows, so the moved configuration is looked up by its
        // type and new number.
        const QModelIndex moved = fSharingModel->FindNode(tSharingNodeType::tntSharingGroup, type, to, 0);
        fSharingTree->selectionModel()->select(moved, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      }
    }
  RefreshAll();
  UpdateSharingGroupActions();
}

// An empty selection means every type. Otherwise each selected row names its target: an inverter
// its whole type, a configuration or a sub-array its configuration.
void TInvMPPTAdjustForm::OnEqualize() {
  const std::vector<QModelIndex> sel = SelectedNodes();
  if (sel.empty()) {
    // Configurations are numbered from 1, so 0 is free to stand for the whole type.
    for (size_t t = 0; t < fController->Types().size(); ++t) fController->Equalize(static_cast<int>(t), 0);
  } else {
    for (const QModelIndex& i : sel)
      if (const TSharingNodeObject* n = TSharingTreeModel::NodeOf(i))
        fController->Equalize(n->Type, n->NodeType == tSharingNodeType::tntInverter ? 0 : n->ConfigNo);
  }
  RebuildTrees();
  RefreshAll();
}

// Turns the selection into a list of sub-arrays and resets them in one call. The scope follows the
// rows as in OnEqualize: nothing selected means all, an inverter all its configurations, and a
// sub-array every member of its configuration, not itself alone.
void TInvMPPTAdjustForm::OnResetPnom() {
  std::vector<int32_t> subs;
  // Skips members already listed: selecting an inverter together with one of its configurations
  // would otherwise name the same sub-arrays twice.
  const auto addConfig = [&](int aType, int aConfig) {
    for (const int32_t m : fController->ConfigMembers(aType, aConfig))
      if (std::find(subs.begin(), subs.end(), m) == subs.end()) subs.push_back(m);
  };
  std::vector<QModelIndex> sel = SelectedNodes();
  if (sel.empty())
    for (size_t t = 0; t < fController->Types().size(); ++t)
      for (int c = 1; c <= fController->Types()[t].NSlots; ++c) addConfig(static_cast<int>(t), c);
  for (const QModelIndex& i : sel)
    if (const TSharingNodeObject* n = TSharingTreeModel::NodeOf(i)) {
      // NSlots is the count of configurations and also the highest number, so the loop runs from 1
      // up to and including it.
      if (n->NodeType == tSharingNodeType::tntInverter)
        for (int c = 1; c <= fController->Types()[static_cast<size_t>(n->Type)].NSlots; ++c) addConfig(n->Type, c);
      else addConfig(n->Type, n->ConfigNo);
    }
  fController->ResetPnom(subs);
  RebuildTrees();
  RefreshAll();
}

// The controller holds the mode. The click has already turned the check mark, and RebuildTrees
// sets it again from the controller, so the two agree.
void TInvMPPTAdjustForm::OnAutoPnom() {
  fController->ToggleAutoEqual();
  RebuildTrees();
  RefreshAll();
}

// Shared by the page's warning and by CanClose, so the message shown and the reason for refusing
// OK come from the same check. An empty record means nothing to check: sharing off, no sub-array,
// or an unbalanced inverter, which has its own page.
tErrorRec TInvMPPTAdjustForm::SharingCheck() const {
  const TSubArray* sa = SubArrayIN();
  if (!MainArray()->UsesPNomSharing() || sa == nullptr || sa->UsesUnbalancedMPPT()) return {};
  return fController->Sharing().Verify();
}

void TInvMPPTAdjustForm::StoreVarPnomSharing() {
  fInfoGen[0]->setText(UiText("SpecPNomSharingAssoc"));
  fInfoGen[1]->setText(UiText("TarvikDBDoesntHoldAllLimits") + QStringLiteral(" ! "));
  fInfoGen[2]->setText(UiText("SpecDerives_CheckCompatibility") + QStringLiteral(". "));
  // The check box lies outside this panel and stays usable, so that sharing can be turned on
  // again.
  fPNomPanel->setEnabled(MainArray()->UsesPNomSharing());
  // The trees are rebuilt only when the use of sharing has just changed. Doing it at each refresh
  // would cost the user the selection every time.
  if (const bool off = !MainArray()->UsesPNomSharing(); fSharingModel->Disabled != off) {
    fSharingModel->Disabled = fSubArrayModel->Disabled = off;
    RebuildTrees();
  }
  // The explanations above are set in any case; the state below has a meaning only when the array
  // allows the sharing.
  if (!MainArray()->AllowsPNomSharing()) return;
  const tErrorRec rec = SharingCheck();
  QFont f = fWarningLabel->font();
  if (rec.IsEmpty()) {
    const TSharingState st = PNomSharingState(*MainArray(), -1);
    // The state's number chooses the text colour: 3 blue, 4 and 6 green, 5 orange. Other states
    // keep the colour the label had.
    switch (st.I) {
      case 3: SharingLabelColor(fWarningLabel, kSharingInfoColor); break;
      case 4:
      case 6: SharingLabelColor(fWarningLabel, QColor(0, 128, 0)); break;
      case 5: SharingLabelColor(fWarningLabel, QColor(255, 128, 0)); break;
      default: break;
    }
    f.setBold(true);
    fWarningLabel->setAlignment(Qt::AlignCenter);
    fWarningLabel->setText(QString::fromStdString(st.S));
  } else {
    // A message from the check is longer than a state, so it is set left aligned and in normal
    // weight, in the colour of its severity.
    SharingLabelColor(fWarningLabel, ComponentSeverityColor(rec));
    f.setBold(false);
    fWarningLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fWarningLabel->setText(QString::fromStdString(rec.EMessage));
  }
  // The font was changed on a copy and takes effect only here, for either branch.
  fWarningLabel->setFont(f);
}

// ---- Multi-orientation page ----

void TInvMPPTAdjustForm::DefVarOrientPnomSharing() {
  // Binds the page's main check box and adds one row for each multi-MPPT sub-array on the same
  // inverter type. It also finds the two orientations that can share, which OrientCheck needs. The
  // rows are added without removing earlier ones, so the method is meant to run once, from
  // OnExecute.
  TMainArray* a = MainArray();
  TSubArray* in = SubArrayIN();
  TransferController().AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      300, fOrientUse, [a] { return a->UsesOrientPNomSharing(); }, [a](bool v) { a->SetOrientPNomSharing(v); }));
  if (in != nullptr && in->Inverter)
    fOrientInvName->setText(QString::fromStdString(in->Inverter->Commercial ? in->Inverter->Commercial->Model : "") +
                            QStringLiteral(" (") +
                            QString::fromStdString(T("WithXXMPPTInputs", {std::to_string(in->Inverter->NbMPPT)})) +
                            QStringLiteral(")"));
  // Zero means not found; real orientation numbers start at 1.
  fNoOrient1 = fNoOrient2 = 0;
  const int n = a->NSubArrays();
  // Counts the digits of the highest row index, n - 1, so that the rows' control ids get enough
  // room. Up to 10 sub-arrays need one digit, 11 need two.
  int digits = 1;
  for (int v = n - 1; v >= 10; v /= 10) ++digits;
  int base = 310;
  // Each further digit multiplies the base by 10: 310 to 319 for up to 10 rows, 3100 to 3199 for
  // up to 100. The ids thus keep beginning with 31 and stay clear of the other pages' bindings.
  for (int d = 1; d < digits; ++d) base *= 10;
  auto* grid = static_cast<QGridLayout*>(fOrientRows->layout());
  const TPlanCapteurs* plane = in != nullptr ? in->PlanCaptParent() : nullptr;
  int row = 0;
  for (int i = 1; i <= n; ++i) {
    TSubArray* sa = a->SubArray(i);
    // A skipped sub-array uses no row, so i and row drift apart: i names the sub-array, row the
    // place in the grid and the control id.
    if (in == nullptr || !SameInverterType(sa->NomFInverter, in->NomFInverter) || !sa->UsesMultiMPPT()) continue;
    QColor color(255, 128, 0);
    // The opening sub-array's orientation becomes #1 and the first different one #2. With
    // orientation 2 at opening and rows of 2, 5 and 7, they are coloured blue, violet and orange;
    // the last takes no part in the pair.
    if (sa->NoOrientation == in->NoOrientation) {
      fNoOrient1 = sa->NoOrientation;
      color = kSharingOrient1Color;
    } else if (fNoOrient2 == 0 || fNoOrient2 == sa->NoOrientation) {
      fNoOrient2 = sa->NoOrientation;
      color = kSharingOrient2Color;
    }
    // Written back to the sub-array, not only used here: 0 becomes 1 and 9 becomes 8. The limited
    // number then serves as index into the plane's tilts and azimuths.
    sa->NoOrientation = static_cast<int16_t>(std::clamp<int>(sa->NoOrientation, 1, 8));
    const int o = sa->NoOrientation;
    const double tilt = plane != nullptr ? plane->InclPlMulti[static_cast<size_t>(o)] : 0;
    const double azim = plane != nullptr ? plane->AzimPlMulti[static_cast<size_t>(o)] : 0;
    // Object names count from 1, so the first row's check box is OrientShare1CheckB.
    const int k = row + 1;
    auto* name = new QLabel(QString::fromStdString(sa->Comment), fOrientRows);
    name->setObjectName(QStringLiteral("OrientSubArrName%1Label").arg(k));
    auto* mppt = new QLabel(QString::number(sa->NInvMPPT) + QLatin1Char(' ') + UiText("MPPT"), fOrientRows);
    mppt->setObjectName(QStringLiteral("OrientNMPPT%1Label").arg(k));
    const QString deg = ComponentUnit(uiDeg);
    // The plane holds its angles in radians; 0.5236 is shown as 30 degrees.
    auto* def = new QLabel(UiText("Tilt") + QLatin1Char(' ') + QString::number(SharingRound(tilt * 180 / M_PI)) + deg +
                               QStringLiteral(", ") + UiText("Azimuth") + QLatin1Char(' ') +
                               QString::number(SharingRound(azim * 180 / M_PI)) + deg,
                           fOrientRows);
    def->setObjectName(QStringLiteral("OrientDef%1Label").arg(k));
    auto* share = new QCheckBox(UiText("ShareMPPTwith"), fOrientRows);
    share->setObjectName(QStringLiteral("OrientShare%1CheckB").arg(k));
    for (QLabel* lbl : {name, mppt, def}) SharingLabelColor(lbl, color);
    QPalette sp = share->palette();
    sp.setColor(QPalette::WindowText, color);
    share->setPalette(sp);
    grid->addWidget(name, row + 1, 0);
    grid->addWidget(mppt, row + 1, 1);
    grid->addWidget(def, row + 1, 2);
    grid->addWidget(share, row + 1, 3);
    // The bindings keep the sub-array's number and look it up at each call, rather than a pointer
    // that would not survive an exchange of the sub-arrays.
    const int no = i;
    TransferController().AddTransferControl(std::make_unique<TTransferControlCheckBox>(
        base + row, share, [a, no] { return a->SubArray(no)->UsesOrientPNomSharing(); },
        [a, no](bool v) { a->SubArray(no)->SetOrientPNomSharing(v); }));
    ++row;
  }
}

// Verifies sharing between two orientations. The record stays empty when this sharing is off or
// the opening found just one orientation, as there is then no second partner to compare with.
tErrorRec TInvMPPTAdjustForm::OrientCheck() const {
  tErrorRec rec;
  const TMainArray* a = MainArray();
  if (!a->UsesOrientPNomSharing() || fNoOrient1 == 0 || fNoOrient2 == 0) return rec;
  std::vector<TPowerSharingEntry> entries;
  std::vector<std::string> models;
  models.reserve(static_cast<size_t>(a->NSubArrays()));
  // Gathers all model names first, with an empty one where there is no inverter or no commercial
  // part, so that index i - 1 belongs to sub-array i.
  for (int i = 1; i <= a->NSubArrays(); ++i) {
    const TSubArray* sa = a->SubArray(i);
    models.push_back(sa->Inverter && sa->Inverter->Commercial ? sa->Inverter->Commercial->Model : std::string());
  }
  // Every sub-array gets an entry, also those of other inverters, so the entries stay in the
  // array's order.
  for (int i = 1; i <= a->NSubArrays(); ++i) {
    const TSubArray* sa = a->SubArray(i);
    TPowerSharingEntry e;
    e.NomFInverter = sa->NomFInverter;
    e.InverterModel = models[static_cast<size_t>(i - 1)];
    e.HasInverter = sa->Inverter != nullptr;
    e.UsesMultiMPPT = sa->UsesMultiMPPT();
    e.IsSolarEdge = sa->IsSolarEdgeInv();
    e.UsesOrientSharing = sa->UsesOrientPNomSharing();
    e.NoOrientation = sa->NoOrientation;
    e.NInverter = sa->NInverter;
    e.NInvMPPT = sa->NInvMPPT;
    e.PNomAC_InMPPT = sa->PNomAC_InMPPT;
    e.PNomConv = sa->PNomConvInv();
    // A sub-array without inverter counts as having one input.
    e.NbMPPT = sa->Inverter ? sa->Inverter->NbMPPT : 1;
    entries.push_back(e);
  }
  // Fills rec with what it finds; the inverter type given is the one the dialog was opened on.
  VerifPNomSharing(entries, {}, fNomFInverterIN, 0, rec);
  return rec;
}

void TInvMPPTAdjustForm::StoreVarOrientPnomSharing() {
  fInfoGen[0]->setText(UiText("DoubleOrientPowerSharing") + QStringLiteral(". "));
  fInfoGen[1]->setText(UiText("DoubleOrientPNomAdjust") + QStringLiteral(". "));
  // The lines at the top are common to all pages, so an unused one is emptied; otherwise the
  // former page's text would remain.
  fInfoGen[2]->clear();
  const tErrorRec rec = OrientCheck();
  SharingLabelColor(fOrientWarning, ComponentSeverityColor(rec));
  fOrientWarning->setText(QString::fromStdString(rec.EMessage));
}

// ---- Mixed orientation page ----

int TInvMPPTAdjustForm::StringsM() const {
  // The most strings one orientation may take while the other keeps at least one: 9 of 10. With
  // one string, or no sub-array, the result is still 1, so the fields' range from 1 to m never
  // turns round.
  const TSubArray* sa = SubArrayIN();
  return std::max(1, (sa != nullptr ? sa->NStringCh : 1) - 1);
}

void TInvMPPTAdjustForm::DefVarMixedOrientSharing() {
  // Binds the page's controls to three plain members instead of the sub-array: both string counts
  // and the percentage. The sub-array stores the first count alone, and StoreVarMixedOrientSharing
  // derives the rest. The sub-array must exist, which OnExecute has checked.
  TSubArray* sa = SubArrayIN();
  const int m = StringsM();
  auto& c = TransferController();
  // The two radio buttons stand for one yes or no: value 0 is the mixed orientation on one
  // inverter, 1 on all of them.
  const auto bit6 = [this] { return static_cast<long long>(SubArrayIN()->UsesMixedOrient_AllInverters()); };
  const auto setBit6 = [this](long long v) { SubArrayIN()->SetMixedOrient_AllInverters(v != 0); };
  c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(401, fOneInvRadio, 0, bit6, setBit6));
  c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(402, fAllInvRadio, 1, bit6, setBit6));
  c.AddRecInt(kMixedSharePercentId, 0, 100, fNStrOrient2Dlg, fMixTrack);
  // Each click of an up-down is read back at once.
  c.AttachUpDown(c.AddRecInt(kMixedStrings1Id, 1, m, fNStrOrient1, fMixed1Edit), fMixed1Up, fMixed1Down, 1, true);
  c.AttachUpDown(c.AddRecInt(kMixedStrings2Id, 1, m, fNStrOrient2, fMixed2Edit), fMixed2Up, fMixed2Down, 1, true);
  // Starting values from the split the sub-array holds. With 10 strings, 4 of them in the first
  // orientation, the fields show 4 and 6 and the slider 60.
  fNStrOrient1 = std::clamp(sa->NStrOrient1, 1, m);
  fNStrOrient2 = std::clamp(sa->NStringCh - sa->NStrOrient1, 1, m);
  // The test keeps a sub-array without strings from dividing by zero.
  fNStrOrient2Dlg = sa->NStringCh > 0 ? SharingRound((sa->NStringCh - sa->NStrOrient1) * 100.0 / sa->NStringCh) : 0;
  fMixedInverterV->setText(QString::fromStdString(sa->Inverter && sa->Inverter->Commercial ? sa->Inverter->Commercial->Model : ""));
  fMixedSubArrayV->setText(QString::fromStdString(sa->Comment));
  // The first text has its placeholder replaced here by hand, while T fills in the azimuth,
  // converted from radians to whole degrees.
  const auto orientText = [sa](const char* aNo, bool aSecond) {
    return UiText("InOrientationXX").replace(QStringLiteral("{1}"), QLatin1String(aNo)) + QStringLiteral(" (") +
           QString::fromStdString(T("AzimutXX", {std::to_string(SharingRound(sa->PlaneAzim(aSecond) * 180 / M_PI))})) +
           QStringLiteral(")");
  };
  fMix2Label->setText(orientText("#2", true));
  SharingLabelColor(fMix2Label, kSharingOrient2Color);
  fMix1Label->setText(orientText("#1", false));
  SharingLabelColor(fMix1Label, kSharingOrient1Color);
  // The form owns the plot and the picture only points to it. Its existence also tells RefreshAll
  // and the resize handler that this page has been bound.
  fMixedPlot = std::make_unique<TMixedInvDistribPlot>(sa);
  fMixedImage->SetPlot(fMixedPlot.get());
}

void TInvMPPTAdjustForm::StoreVarMixedOrientSharing() {
  // Keeps the four figures of the split consistent at each refresh. The control changed last
  // decides, the others are worked out from it, and the first count goes into the sub-array. The
  // two string fields are looked at before the slider, since rounding lets the slider differ from
  // the exact share.
  TSubArray* sa = SubArrayIN();
  const int m = StringsM(), n = sa->NStringCh;
  fInfoGen[0]->setText(UiText("MixedOrientOneSubArray") + QStringLiteral(": "));
  fInfoGen[1]->setText(UiText("MixedOrientInvDistribution") + QStringLiteral(". "));
  fInfoGen[2]->clear();
  // The total is a real number, so it is compared with a tolerance: 1.005 counts as one inverter,
  // 1.5 does not.
  const bool one = std::fabs(sa->NInverterTot() - 1) < 0.01;
  fMixedOneGroup->setVisible(one);
  fMixedMultiGroup->setVisible(!one);
  fMixedOneInfo2->setVisible(one && sa->UsesMultiMPPT());
  // Percentage in the second orientation for a given first count: 4 of 10 strings give 60.
  const auto pct = [n](int aStr) { return n > 0 ? SharingRound((n - aStr) * 100.0 / n) : 0; };
  // The control that changed last: its binding's changed flag, or (an up-down's instant step reads back one
  // binding alone) its variable no longer in step with the split the sub-array holds.
  const int held1 = std::clamp(sa->NStrOrient1, 1, m), held2 = std::clamp(n - sa->NStrOrient1, 1, m);
  // A 3 typed for the first orientation of 10 strings makes the second 7 and the slider 70. The
  // test on the value itself catches steps for which no changed flag is set.
  if (ControlIDChanged(kMixedStrings1Id) || fNStrOrient1 != held1) {
    fNStrOrient1 = std::clamp(fNStrOrient1, 1, m);
    fNStrOrient2 = n - fNStrOrient1;
    sa->NStrOrient1 = std::clamp(fNStrOrient1, 1, m);
    fNStrOrient2Dlg = pct(sa->NStrOrient1);
  } else if (ControlIDChanged(kMixedStrings2Id) || fNStrOrient2 != held2) {
    // The same the other way round: 7 typed here gives 3 for the first orientation, the figure the
    // sub-array stores.
    fNStrOrient2 = std::clamp(fNStrOrient2, 1, m);
    fNStrOrient1 = n - fNStrOrient2;
    sa->NStrOrient1 = std::clamp(fNStrOrient1, 1, m);
    fNStrOrient2Dlg = pct(sa->NStrOrient1);
  } else if (ControlIDChanged(kMixedSharePercentId) || fNStrOrient2Dlg != pct(sa->NStrOrient1)) {
    // The percentage is turned into whole strings, and each side keeps at least one: 0 % of 10
    // strings still gives 1. Half values go to the even neighbour, so 50 % of 5 strings is 2.5 and
    // becomes 2, leaving 3. The slider keeps its own value: 33 % gives 3 of 10 strings, and it
    // stays at 33 instead of jumping to 30.
    fNStrOrient2 = std::clamp(SharingRound(n * fNStrOrient2Dlg / 100.0), 1, std::max(n - 1, 1));
    sa->NStrOrient1 = n - fNStrOrient2;
    fNStrOrient1 = sa->NStrOrient1;
  }
  const auto share = [n](int aStr) {
    return QString::number(aStr) + QLatin1Char(' ') + UiText("Strings") + QStringLiteral(" (") +
           QString::number(n > 0 ? SharingRound(100.0 * aStr / n) : 0) + QLatin1Char(' ') + ComponentUnit(uiPCent) +
           QLatin1Char(')');
  };
  fMix1VLabel->setText(share(sa->NStrOrient1));
  SharingLabelColor(fMix1VLabel, kSharingOrient1Color);
  // Taken from the sub-array and not from the edit variables, so the labels state the split that
  // is really stored.
  fMix2VLabel->setText(share(n - sa->NStrOrient1));
  SharingLabelColor(fMix2VLabel, kSharingOrient2Color);
  // The split may have changed, so the picture is drawn again with the plot it already has.
  if (fMixedPlot) fMixedImage->Redraw();
}

void TInvMPPTAdjustForm::OnSet50PC() {
  // Reads the fields first, so that an entry still being typed is dealt with before it is
  // replaced. A result other than 0 leaves the split as it is.
  if (TransferController().RestoreVariables() != 0) return;
  TSubArray* sa = SubArrayIN();
  const int n = sa->NStringCh;
  // Whole division gives the odd string to the second orientation: 9 strings become 4 and 5, and
  // the slider goes to 56.
  sa->NStrOrient1 = n / 2;
  fNStrOrient2Dlg = n > 0 ? SharingRound((n - sa->NStrOrient1) * 100.0 / n) : 0;
  // Both counts are set with the slider, because RefreshAll compares them with the sub-array's
  // split and would take a stale one for the user's latest change.
  fNStrOrient1 = sa->NStrOrient1;
  fNStrOrient2 = n - sa->NStrOrient1;
  RefreshAll();
}

// ---- Secondary input page ----

void TInvMPPTAdjustForm::DefVarSuppressSecInput() {
  TSubArray* sa = SubArrayIN();
  fUnbalInverterV->setText(QString::fromStdString(sa->Inverter && sa->Inverter->Commercial ? sa->Inverter->Commercial->Model : ""));
  fUnbalSubArrayV->setText(QString::fromStdString(sa->Comment));
  // The binding asks for the sub-array at each call and holds no pointer to it. What the box means
  // for the MPPT use is settled in CanClose.
  TransferController().AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      201, fSecondaryNotUsed, [this] { return SubArrayIN()->IsSecondaryNotUsed(); },
      [this](bool v) { SubArrayIN()->SetSecondaryNotUsed(v); }));
}

void TInvMPPTAdjustForm::StoreVarSuppressSecInput() {
  // Fixed texts only; this page has no check result to show.
  fInfoGen[0]->setText(UiText("UnbalInvHaveMainAndSecondary") + QStringLiteral(". "));
  fInfoGen[1]->setText(UiText("UnbalMPPTReqUsingBoth") + QStringLiteral(". "));
  fInfoGen[2]->setText(UiText("SuppressSecondaryInput") + QStringLiteral(". "));
  fInfoUnbal->setText(UiText("UnbalMPPT_TotalPNomOnMain") + QStringLiteral(", \n") +
                      UiText("CheckSecondaryNotMandatory") + QStringLiteral(" ! "));
}

// ---- Every refresh ----

void TInvMPPTAdjustForm::RefreshAll() {
  // Setting controls and rebuilding trees can call back into this method; the flag turns such
  // nested calls away. It also holds refreshes back while OnExecute binds the pages.
  if (fInRefresh || SubArrayIN() == nullptr) return;
  fInRefresh = true;
  QWidget* page = fPages->currentWidget();
  // Only the page in front is worked out, and only if it applies. The mixed page is recognized by
  // its plot, which exists once it has been bound.
  if (page == fPNomTab && fPages->isTabVisible(fPages->indexOf(fPNomTab))) StoreVarPnomSharing();
  else if (page == fOrientTab && fPages->isTabVisible(fPages->indexOf(fOrientTab))) StoreVarOrientPnomSharing();
  else if (page == fMixedTab && fMixedPlot) StoreVarMixedOrientSharing();
  else if (page == fSuppressTab && fPages->isTabVisible(fPages->indexOf(fSuppressTab))) StoreVarSuppressSecInput();
  // Comes after the page's own step, which may still correct variables, such as the second string
  // count after the first was typed. The controls then show the corrected values.
  TransferController().StoreVariables();
  // Last, so that the circuit is built from the settled values.
  UpdateCircuit();
  fInRefresh = false;
}

// Recomputes the circuit after each refresh and decides whether the diagram button can be used.
// Without a builder the button stays disabled, as the constructor left it.
void TInvMPPTAdjustForm::UpdateCircuit() {
  if (fCircuitBuilder == nullptr) return;
  TErrorList errors;
  fCircuitBuilder->UpdateCircuit(errors);
  // The open window is told of value changes too, not only of a new structure: else it would show figures the
  // dialog no longer holds.
  CircuitWindowChanged(errors);
  // While the window shows a circuit whose structure has changed, the button and its hint are left
  // as they were.
  if (errors.HasErrorCode(eiCRC_CircuitStructureChanged) && CircuitWindowVisible()) return;
  // A circuit that cannot be drawn keeps the diagram shut; the button's hint tells what it lacks.
  const bool fatal = errors.HasFatalError();
  fCircuitBtn->setEnabled(!fatal);
  // An empty hint removes the reason shown for an earlier fatal error.
  fCircuitBtn->setToolTip(fatal ? QString::fromStdString(errors.GetHigherError(esFatal).EMessage) : QString());
}

// ---- OK and Cancel ----

int TInvMPPTAdjustForm::CanClose() {
  // Decides on OK in two stages: checks that can refuse, then steps that alter the array. A
  // refusal therefore leaves the array as the user set it.
  fLastRefusal.clear();
  tErrorRec rec = SharingCheck();
  // The orientation check runs only if the first one found nothing, so the user is told of one
  // problem at a time.
  if (rec.HasNoErrorOrWarning() && MainArray()->UsesOrientPNomSharing()) rec = OrientCheck();
  if (rec.HasErrorOrWarning()) {
    // The page shows the check too, but a refused OK says why where the user looks.
    fLastRefusal = QString::fromStdString(rec.EMessage);
    Tell(fLastRefusal, mtWarning);
    // Keeps the dialog open. Warnings refuse OK as errors do; a record of lower severity lets it
    // pass.
    return mrNone;
  }
  // Done only when the power sharing page applies to this sub-array.
  if (fPages->isTabVisible(fPages->indexOf(fPNomTab))) fController->CleanUp();
  // For an inverter with unbalanced inputs, the multi-MPPT use follows the check box: on while the
  // secondary input is used, off when it is left out.
  if (TSubArray* sa = SubArrayIN(); sa != nullptr && sa->UsesUnbalancedMPPT()) sa->SetMultiMPPT(!sa->IsSecondaryNotUsed());
  return mrOk;
}

void TInvMPPTAdjustForm::keyPressEvent(QKeyEvent* aEvent) {
  // The topic is changed before the base class sees the key, so that its handling of this key
  // finds the new one.
  SetHelpScreen(kPowerSharingKeyHelpTopic);
  TFormAnc::keyPressEvent(aEvent);
}

// ---- Texts ----

void TInvMPPTAdjustForm::CancelTreeEdit(QTreeView* aTree) {
  // The editor takes Escape as the user's cancel: its text is not written.
  QWidget* editor = QApplication::focusWidget();
  // A cell editor is a child of its tree, so the widget with the focus counts as one only when it
  // lies inside the tree and is not the tree itself. With no edit running there is nothing to
  // cancel.
  if (aTree == nullptr || editor == nullptr || editor == aTree || !aTree->isAncestorOf(editor)) return;
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Sent and not posted: the edit has ended when this returns, and the event may live on the
  // stack.
  QApplication::sendEvent(editor, &escape);
}

void TInvMPPTAdjustForm::ShowAutoActionState(bool aOn) {
  fAutoAction->setIcon(style()->standardIcon(aOn ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
}

// Sets the texts of all four pages, whichever are visible, so it needs the constructor's pages in
// place. RebuildTrees calls it too, for the headings, so it runs after each tree action and not
// only on a change of language.
void TInvMPPTAdjustForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // A cell being typed keeps its former text; both trees are drawn again in the new language.
  CancelTreeEdit(fSharingTree);
  if (fSharingTree != nullptr) fSharingTree->viewport()->update();
  if (fSubArrayTree != nullptr) fSubArrayTree->viewport()->update();
  setWindowTitle(UiText("PowerSharingBetweenMPPT"));
  // Hidden tabs get their caption as well; the index is looked up because it depends on the order
  // of building.
  fPages->setTabText(fPages->indexOf(fSuppressTab), UiText("UnbalancedInvSupprSecondary"));
  fPages->setTabText(fPages->indexOf(fPNomTab), UiText("MPPTInputPowerSharing"));
  fPages->setTabText(fPages->indexOf(fOrientTab), UiText("MultiOrientDailySharing"));
  fPages->setTabText(fPages->indexOf(fMixedTab), UiText("MixedOrientInvSharing"));
  fUnbalGroup->setTitle(UiText("InverterWithUnbalMPPT"));
  fMixedOneGroup->setTitle(SharingCap("Inverter"));
  fSecondaryNotUsed->setText(UiText("SecondaryInputNotUsed"));
  fInfoPowerSharing->setText(UiText("ModifyPNomForSharing") + QStringLiteral(". \n") + UiText("PTotaleSBPNomInverter") +
                             QStringLiteral(". \n") + UiText("PpartialSBLTAllowedPNomIN") + QStringLiteral(". \n") +
                             UiText("PowerSharingInstructions") + QStringLiteral(". "));
  fPowerSharingUse->setText(UiText("UseNomPowerSharing"));
  fConfigGroup->setTitle(SharingCap("InverterConfig"));
  fListGroup->setTitle(SharingCap("ListOfSubArrays"));
  fOrientInfo1->setText(UiText("MultiOrient_MultiMPPT"));
  fOrientInfo2->setText(UiText("MixedOrient_Info"));
  fOrientUse->setText(UiText("UsePowerSharing_MultiOrient"));
  fOrientGroup->setTitle(UiText("ComplementaryMPPTInputs"));
  // Captions that no member points to; they are found by the object names given when the pages
  // were built. A name without a label is passed over, so a misspelt one shows up only as an empty
  // caption.
  const std::pair<const char*, QString> captions[] = {
      {"OrientSubArrayLabel", SharingCap("SubArray")},   {"OrientTitleLabel", SharingCap("Orientation")},
      {"OrientMPPTLabel", SharingCap("MPPTInputs")},     {"OrientInverterLabel", SharingCap("Inverter")},
      {"UnbalInverterLabel", SharingCap("Inverter")},    {"MixedInverterLabel", SharingCap("Inverter")},
      {"UnbalSubArrayLabel", UiText("InTheSubArray")}, {"MixedSubArrayLabel", UiText("InTheSubArray")}};
  for (const auto& [name, text] : captions)
    if (auto* l = findChild<QLabel*>(QLatin1String(name))) l->setText(text);
  fMixedMultiGroup->setTitle(UiText("DistribInvInputs_Orient"));
  fOneInvRadio->setText(UiText("OneOnlyMixedInv"));
  fAllInvRadio->setText(UiText("MixDistributedOnAllInv"));
  fMixed1Desc->setText(SharingCap("Orient_Short") + QStringLiteral(" #1"));
  fMixed2Desc->setText(SharingCap("Orient_Short") + QStringLiteral(" #2"));
  fMixedOneInfo1->setText(UiText("MixedOrient_OneInvInfo"));
  // The name of the option is itself translated and put into the sentence, so it reads as the
  // option's own caption does.
  fMixedOneInfo2->setText(QString::fromStdString(T("MixedOrient_UncheckOpt", {T("UseMultiMPPT", toCapital)})));
  fDistribGroup->setTitle(UiText("StringDistribution"));
  fSet50Btn->setText(UiText("Set50PC"));
  fCircuitBtn->setText(SharingCap("SingleLineDiagram"));
  // The expand and collapse actions of both trees share their texts. The tool tip repeats the
  // text, because the tool bar shows most of these actions as pictures.
  const std::pair<QAction*, const char*> actions[] = {
      {fExpandAction, "ResultVarExpandAll"},     {fCollapseAction, "ResultVarCollapseAll"},
      {fAddAction, "AddConfiguration"},          {fDeleteAction, "RemoveConfiguration"},
      {fMoveUpAction, "MoveUpConfiguration"},    {fMoveDownAction, "MoveDownConfiguration"},
      {fEqAction, "EqualizePnomRatios"},         {fResetAction, "ResetPnomRatios"},
      {fAutoAction, "AutoEqualPnom"},            {fListExpandAction, "ResultVarExpandAll"},
      {fListCollapseAction, "ResultVarCollapseAll"}};
  for (const auto& [a, key] : actions) {
    a->setText(SharingCap(key));
    a->setToolTip(SharingCap(key));
  }
  // The order fixes the column numbers: BuildPNomPage lets columns 2 and 3 be edited, the power
  // per MPPT and the percentage.
  const QStringList configCols = {SharingCap("InverterModel") + QLatin1Char('/') + SharingCap("Configuration"),
                                  SharingCap("NbMPPT"),
                                  SharingCap("Pnom") + QLatin1Char('/') + SharingCap("MPPT"),
                                  ComponentUnit(uiPCent) + QLatin1Char(' ') + SharingCap("Pnom"),
                                  SharingCap("PVPower"),
                                  SharingCap("PnomRatio")};
  if (fSharingModel != nullptr) fSharingModel->setHorizontalHeaderLabels(configCols);
  if (fSubArrayModel != nullptr)
    fSubArrayModel->setHorizontalHeaderLabels(
        {SharingCap("Inverter") + QLatin1Char('/') + SharingCap("SubArray"), SharingCap("NbMPPT")});
}

}  // namespace tarvik::ui
