/*
 * Runs the window in which the orientations of a shading scene are found, edited, analysed and
 * compared with the system's. The trees are views rebuilt from fScene; their items carry numbers,
 * not pointers, and commands look the objects up again from them. A command that alters the scene
 * calls Changing, edits, calls Changed, then refills trees and updates the action states, mostly
 * with a Refresh before that. fCurrent is the orientation that the analysis, the plot and the
 * details page work on, with 0 for none. fFilling is raised while code itself fills a tree or
 * turns a page, so that the signal handlers ignore it.
 */
#include "ui/shading/dialogs/orientations_def_form.h"
#include "ui/shading/dialogs/object_selection_form.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "plot/shading/orientations_plot.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "site/orient_params.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/editor/shd_object_icons.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// What a tree item stands for. It decides how kNoRole is read: an orientation's number for
// nkOrientation, a field's creation number for nkField.
enum tNodeKind : int { nkOrientation = 0, nkField = 1, nkSubArray = 2 };
// kKindRole and kNoRole are set on column 0 alone, whichever column is clicked; kKeyRole is set
// per column and holds the unformatted number the cell sorts by.
constexpr int kKindRole = Qt::UserRole + 1, kNoRole = Qt::UserRole + 2, kKeyRole = Qt::UserRole + 3;


// The disc for a match status, picked by the icon name OrientMatchIcon gives; a name that is
// neither the green nor the orange one falls back to red.
QIcon StatusIcon(tOrientMatch aMatch) {
  static const auto make = [](const QColor& c) {
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(c);
    g.setPen(c.darker());
    g.drawEllipse(1, 1, 10, 10);
    return QIcon(p);
  };
  // Function statics are painted at the first call, when the application object exists; QPixmap
  // needs it, so these could not be namespace constants. Later calls share the same three icons.
  static const QIcon red = make(QColorOfBgr(kOrientRed)), orange = make(QColorOfBgr(kOrientOrange)), green = make(QColorOfBgr(kOrientGreen));
  const std::string icon = OrientMatchIcon(aMatch);
  return icon == "StatusGreenOn" ? green : icon == "StatusOrangeOn" ? orange : red;
}

// The trees' pictures by name: "Orientation" (a tilted panel under the sun) beside every orientation, "SubArray"
// (a block of modules) beside the system's sub-arrays; the match status is the disc StatusIcon draws.
QIcon TreeIcon(const char* aName) {
  // Both pictures are drawn on a transparent 16 by 16 pixmap, so the coordinates below have to
  // stay between 0 and 16.
  static const auto draw = [](bool aOrientation) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor panel(40, 70, 150), edge(20, 35, 80);
    g.setPen(edge);
    g.setBrush(panel);
    if (aOrientation) {
      // A leaning parallelogram: the lower edge runs from x 1 to 10 at y 14, the upper one from x
      // 5 to 14 at y 7, which leaves the top right corner for the sun.
      const QPointF corners[] = {{1, 14}, {10, 14}, {14, 7}, {5, 7}};
      g.drawPolygon(corners, 4);
      g.setBrush(QColor(250, 200, 40));
      g.setPen(QColor(200, 140, 0));
      g.drawEllipse(QRectF(10, 0.5, 5, 5));
    } else {
      // Two rows of three cells. The last one starts at x = 1 + 5 * 2 = 11 and y = 3 + 5.5 = 8.5
      // and ends at 15 and 13, still inside the pixmap.
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) g.drawRect(QRectF(1 + 5 * c, 3 + 5.5 * r, 4, 4.5));
    }
    return QIcon(p);
  };
  static const QIcon orientation = draw(true), subArray = draw(false);
  // The string_view compares the characters; comparing the two char pointers would depend on where
  // the literals are stored. A name other than "SubArray" gets the orientation picture.
  return std::string_view(aName) == "SubArray" ? subArray : orientation;
}

// Rows sorted by their values (numbers as numbers), names by the locale's order.
class TOrientItem final : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Column 0 compares the shown texts, the others the numbers under kKeyRole, so 9 comes before 10
  // although "10" comes before "9" as text. A numeric column whose kKeyRole is not filled reads as
  // 0 throughout and would not sort.
  bool operator<(const QTreeWidgetItem& aOther) const override {
    // An item outside a tree has no sort column and is compared by its name.
    const int col = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
    if (col == 0) return QString::localeAwareCompare(text(0), aOther.text(0)) < 0;
    const double a = data(col, kKeyRole).toDouble(), b = aOther.data(col, kKeyRole).toDouble();
    // Values closer than 1e-9 count as equal, so rounding noise in computed angles and areas does
    // not decide the order of rows that show the same figure.
    return a < b - 1e-9;
  }
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The scene holds its angles in radians; this factor is for the places that format degrees by hand
// instead of through DegUnitStr.
constexpr double kDegPerRad = 180.0 / M_PI;

}  // namespace

// The order of construction matters: the actions come before the panels, because ActionButton
// finds them by name, and fOverview before BuildLeftPages, which uses it as parent. The signals
// are connected last, once both trees and both pages exist.
TOrientationsDefForm::TOrientationsDefForm(QWidget* aParent, TShdScene& bScene)
    : TFormAnc(aParent, QStringLiteral("OrientationsDefForm")), fScene(bScene) {
  SetPrefSection(QStringLiteral("OrientationsDefForm"));  // keeps its window between openings
  setObjectName(QStringLiteral("OrientationsDefForm"));
  SetHelpScreen(kOrientationsHelpTopic);
  SetCaption(this, "ShdOrientDialog");
  auto* layout = new QVBoxLayout(this);

  auto* info = new QGroupBox(this);
  info->setObjectName(QStringLiteral("GeneralInfoGroupB"));
  SetCaption(info, {"GeneralInfo", toCapital});
  auto* il = new QVBoxLayout(info);
  fStatus = new QLabel(info);
  fStatus->setObjectName(QStringLiteral("StatusLabel"));
  fStatus->setWordWrap(true);
  il->addWidget(fStatus);
  layout->addWidget(info);

  // The actions, shared by the buttons, the tool buttons and the menus.
  NewAction("IdentifyOrientationsAction", "ShdOrientIdentifyOrientations", [this] { IdentifyOrientations(); });
  NewAction("AddOrientationAction", "ShdOrientAddOrientation", [this] { AddOrientation(); });
  NewAction("DeleteOrientationAction", "Delete", [this] { DeleteOrientations(); });
  NewAction("ClearOrientationAction", "Clear", [this] { ClearOrientations(); });
  NewAction("OrientAddFromCustomSelectionAction", "ShdOrientAddFromCustomSel", [this] { AddFieldsFromSelection(); });
  NewAction("ClearFieldOrientAction", "ShdOrientRemoveFromOrient", [this] { RemoveFromOrientation(); });
  NewAction("SetAsRefFieldAction", "ShdOrientSetRefField", [this] { SetAsReferenceField(); });
  NewAction("UpdateVariantOrientAction", "ShdOrientUpdateVariant", [this] { UpdateVariantOrientations(); });

  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(fPages, 1);

  // ---- Overview: the analysis or the system on the left, the panels on the right ----
  fOverview = new QWidget(fPages);
  // This page has to stay at index 0 and the details at index 1: the page handler, SelectedFields,
  // UpdateActionsState and the commands test the bare index.
  fOverview->setObjectName(QStringLiteral("OverviewTab"));
  auto* ol = new QHBoxLayout(fOverview);
  ol->addWidget(BuildLeftPages(), 3);

  // Created without a parent; the scroll area takes ownership in setWidget below.
  auto* right = new QWidget;
  right->setObjectName(QStringLiteral("RightCPG"));
  auto* rl = new QVBoxLayout(right);
  rl->setContentsMargins(0, 0, 0, 0);
  rl->addWidget(BuildIdentifyPanel());
  rl->addWidget(BuildOrientationsPanel());
  rl->addWidget(BuildSystemMatchPanel());
  rl->addWidget(BuildAnalysisPanel());
  rl->addStretch(1);
  auto* scroll = new QScrollArea(fOverview);
  scroll->setObjectName(QStringLiteral("RightScroll"));
  // Lets the column of panels follow the width of the scroll area; otherwise it would keep its own
  // size hint.
  scroll->setWidgetResizable(true);
  scroll->setWidget(right);
  scroll->setMinimumWidth(380);
  ol->addWidget(scroll, 2);
  fPages->addTab(fOverview, QString());
  SetTabCaption(fPages, 0, {"Overview", toCapital});

  // ---- Details: the fields of the current orientation ----
  BuildDetailsPage();

  AddButtonRow(layout, brClose | brHelp);

  // Both trees share the two handlers, which tell orientations from fields by the kind stored in
  // the items.
  for (QTreeWidget* t : {fShadingsTree, fFieldsTree}) {
    connect(t, &QTreeWidget::itemSelectionChanged, this, [this, t] { OnTreeSelection(t); });
    connect(t, &QTreeWidget::customContextMenuRequested, this, [this, t](const QPoint& aAt) { OnContextMenu(t, aAt); });
  }
  connect(fShadingsTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* aItem, int) {
    if (aItem != nullptr && aItem->data(0, kKindRole).toInt() == nkOrientation) OpenDetails(aItem->data(0, kNoRole).toInt());
  });
  connect(fPages, &QTabWidget::currentChanged, this, [this](int aIndex) {
    // Code that turns the page under fFilling looks after the contents itself; without this test
    // the tree would be filled twice, and UpdateActionsState, which may turn the page, would be
    // entered again from within.
    if (fFilling) return;
    if (aIndex == 0) {
      FillShadingsTree();
    } else {
      FillFieldsTree();
    }
    UpdateActionsState();
  });
  resize(1120, 660);
  // The fields are chosen in the scene's object table, the others left out of it.
  ChooseFields = [this](const std::vector<TShdField*>& aCandidates) {
    // This default can be replaced, since ChooseFields is a plain callable: AddFieldsFromSelection
    // needs just a list of fields back and does not care where it comes from.
    TShdObjectSelectionForm dlg(this, fScene, true);
    dlg.DisplayColumns = dcId | dcOrient;
    dlg.EnableChildSelection = true;
    dlg.EnableDomePairSelection = false;
    // The table works by exclusion, so each scene object that is not a candidate is put on the
    // excluded list, objects that are not fields included.
    for (const auto& o : fScene.Objects())
      if (std::find(aCandidates.begin(), aCandidates.end(), o.get()) == aCandidates.end()) dlg.ExcludedObjects.push_back(o.get());
    // The hook receives the dialog fully set up but not yet run, the last moment at which a caller
    // can adjust it or prepare a selection.
    if (OnChooseFields) OnChooseFields(dlg);
    std::vector<TShdField*> chosen;
    // Cancelling returns the empty list, which AddFieldsFromSelection takes as nothing to do.
    if (dlg.Execute() != mrOk) return chosen;
    // The dialog returns general scene objects; the cast keeps the fields and drops the rest.
    for (TShdObject* o : dlg.SelectedObjects)
      if (auto* f = dynamic_cast<TShdField*>(o)) chosen.push_back(f);
    return chosen;
  };
}

// A text button bound to an action. Through setDefaultAction it follows the action's caption,
// tooltip and enabled state, so UpdateActionsState has no buttons to handle. The action must
// already exist under aAction.
QToolButton* TOrientationsDefForm::ActionButton(QWidget* aParent, const char* aAction) {
  auto* b = new QToolButton(aParent);
  b->setDefaultAction(Action(aAction));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The name is derived from the action's: "AddOrientationAction" gives "AddOrientationBtn".
  b->setObjectName(QString::fromLatin1(aAction).replace(QStringLiteral("Action"), QStringLiteral("Btn")));
  return b;
}

// Builds the plot page at index 0 and the system page at index 1. The panels' headers switch
// between them by widget, through fAnalysisTab and fSystemTab.
QTabWidget* TOrientationsDefForm::BuildLeftPages() {
  fLeftPages = new QTabWidget(fOverview);
  fLeftPages->setObjectName(QStringLiteral("LeftPartPageControl"));
  fAnalysisTab = new QWidget(fLeftPages);
  fAnalysisTab->setObjectName(QStringLiteral("AnalysisTab"));
  auto* al = new QVBoxLayout(fAnalysisTab);
  auto* typeRow = new QGridLayout;
  fPlotCombo = AddRow(typeRow, 0, "ShdOrientPlotType", new QComboBox(fAnalysisTab), {}, QStringLiteral("PlotTypeComboB"));
  al->addLayout(typeRow);
  // The form owns the plot and the view gets a bare pointer to it, hence the detaching in the
  // destructor.
  fPlot = std::make_unique<TShdOrientationsPlot>(fScene);
  fPlotView = new TPlotView(fAnalysisTab, fPlot.get());
  fPlotView->setObjectName(QStringLiteral("PlotImage"));
  fPlotView->setMinimumSize(320, 240);
  al->addWidget(fPlotView, 1);
  fLeftPages->addTab(fAnalysisTab, QString());
  SetTabCaption(fLeftPages, 0, {"Analysis", toCapital});
  fSystemTab = new QWidget(fLeftPages);
  fSystemTab->setObjectName(QStringLiteral("SystemTab"));
  auto* sl = new QVBoxLayout(fSystemTab);
  // A plain tree widget: the system's arrays and orientations, shown read only; nothing in it is filtered by value
  // or edited in place, so the shared tree's filters and editors have nothing to act on.
  fSystemTree = new QTreeWidget(fSystemTab);
  fSystemTree->setObjectName(QStringLiteral("SystemTree"));
  // Column 0 keeps an empty header and no text; FillSystemTree writes columns 1 to 5.
  fSystemTree->setColumnCount(6);
  sl->addWidget(fSystemTree);
  fLeftPages->addTab(fSystemTab, QString());
  SetTabCaption(fLeftPages, 1, {"SystemDetails", toCapital});
  return fLeftPages;
}

// The automatic identification: its tolerance, the zones and Identify.
QWidget* TOrientationsDefForm::BuildIdentifyPanel() {
  // Built without a parent: Panel puts the content under its own widget at the end. The other
  // panel builders do the same.
  auto* c = new QWidget;
  auto* cl = new QVBoxLayout(c);
  auto* g = new QGridLayout;
  // The edit and the check box are only laid out here; OnExecute ties them to the scene's
  // tolerance and zone option.
  fTolerance = AddEditRow(g, 0, {"Tolerance", toCapital}, TRowUnit(uiDeg), QStringLiteral("AngleToleranceEdit"), 6);
  cl->addLayout(g);
  fUseZones = new QCheckBox(c);
  fUseZones->setObjectName(QStringLiteral("IdentifyWithZonesCheckB"));
  SetCaption(fUseZones, {"ShdIdentifyOrientWithZones", toCapital});
  cl->addWidget(fUseZones);
  auto* row = new QHBoxLayout;
  row->addWidget(ActionButton(c, "IdentifyOrientationsAction"));
  auto* help = new QPushButton(c);
  help->setObjectName(QStringLiteral("IdentHelpBtn"));
  SetCaption(help, {"UiHelp", toCapital});
  connect(help, &QPushButton::clicked, this, [this] { WHelp(kOrientIdentifyHelpTopic); });
  row->addWidget(help);
  row->addStretch(1);
  cl->addLayout(row);
  return Panel("AutoIdentCP", "ShdOrientAutoIdentification", c, true);
}

// The orientations' list and its tools.
QWidget* TOrientationsDefForm::BuildOrientationsPanel() {
  auto* c = new QWidget;
  auto* cl = new QVBoxLayout(c);
  auto* bar = new QHBoxLayout;
  bar->addWidget(ActionButton(c, "AddOrientationAction"));
  bar->addWidget(ActionButton(c, "DeleteOrientationAction"));
  bar->addStretch(1);
  cl->addLayout(bar);
  // A plain tree widget: the orientations are chosen and changed through the bar above and the menu, never edited
  // in place or filtered by value.
  fShadingsTree = new QTreeWidget(c);
  fShadingsTree->setObjectName(QStringLiteral("ShadingsTree"));
  // Status disc, name with number of fields, azimuth, tilt and area, in the order in which
  // FillShadingsTree and SetTextLanguage write them.
  fShadingsTree->setColumnCount(5);
  fShadingsTree->setRootIsDecorated(false);
  // Several orientations may be chosen, for Delete and Clear; the details need exactly one.
  fShadingsTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Needed for the tree to emit customContextMenuRequested, which the constructor connects to
  // OnContextMenu.
  fShadingsTree->setContextMenuPolicy(Qt::CustomContextMenu);
  fShadingsTree->setMinimumHeight(110);
  cl->addWidget(fShadingsTree);
  return Panel("OrientationsCP", "Orientations", c, true);
}

// How the variant's orientations match the scene's.
QWidget* TOrientationsDefForm::BuildSystemMatchPanel() {
  auto* c = new QWidget;
  auto* cl = new QVBoxLayout(c);
  fMatchEdit = new QTextEdit(c);
  fMatchEdit->setObjectName(QStringLiteral("SystemMatchEdit"));
  fMatchEdit->setReadOnly(true);
  fMatchEdit->setMinimumHeight(70);
  cl->addWidget(fMatchEdit);
  cl->addWidget(ActionButton(c, "UpdateVariantOrientAction"), 0, Qt::AlignLeft);
  // Starts folded. Unfolding it brings the system page forward and refreshes the match, see Panel.
  return Panel("SystemMatchCP", "ShdOrientSystemMatch", c, false);
}

// The averages used for the transposition and the deviations from them.
QWidget* TOrientationsDefForm::BuildAnalysisPanel() {
  auto* c = new QWidget;
  auto* cl = new QVBoxLayout(c);
  auto* av = new QGroupBox(c);
  av->setObjectName(QStringLiteral("AveragesGroupB"));
  SetCaption(av, "ShdOrientAverUsedForTransp");
  auto* ag = new QGridLayout(av);
  // One line of the analysis: a caption and a right-aligned value label. Refresh writes the figure
  // later, so the label starts empty.
  const auto value = [this](QGridLayout* aGrid, int aRow, const TTextKey& aKey, const char* aName) {
    auto* l = AddRow(aGrid, aRow, aKey, new QLabel, {}, QString::fromLatin1(aName));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  fTiltAv = value(ag, 0, {"PlaneTilt", toCapital}, "PlaneTiltVLabel");
  fAzimAv = value(ag, 1, {"PlaneAzimut", toCapital}, "PlaneAzimVLabel");
  fTiltRMS = value(ag, 2, {"Tilt", toCapital, " RMS"}, "RMSTiltVLabel");
  fAzimRMS = value(ag, 3, {"Azimuth", toCapital, " RMS"}, "RMSAzimVLabel");
  cl->addWidget(av);
  auto* dev = new QGroupBox(c);
  dev->setObjectName(QStringLiteral("DeviationGroupB"));
  SetCaption(dev, "ShdOrientAngularDevVsAvg");
  auto* dg = new QGridLayout(dev);
  fDevAv = value(dg, 0, "ShdOrientAverageDeviation", "AverageDeviationVLabel");
  fDevMax = value(dg, 1, "ShdOrientMaxDeviation", "MaxDeviationVLabel");
  fSlopeAv = value(dg, 2, "ShdOrientBaseslopeAverage", "BaseSlopeAvVLabel");
  fAzimVsSlope = value(dg, 3, "ShdOrientAzimDeviation", "AzimVsBaseSlopeVLabel");
  auto* unit = new QLabel(dev);
  // SetTextLanguage finds this label by its object name, since no member points to it; the two
  // names must stay the same.
  unit->setObjectName(QStringLiteral("BaseSlopeUnitLabel"));
  // "* base slope": the mark of the base-slope figures, texted with the window.
  dg->addWidget(unit, 4, 0, 1, 3);
  cl->addWidget(dev);
  return Panel("AnalysisCP", "Analysis", c, true);
}

// The page that lists the fields of fCurrent. It is built at once but its tab stays hidden until a
// single orientation is selected or OpenDetails is called.
void TOrientationsDefForm::BuildDetailsPage() {
  fDetails = new QWidget(fPages);
  fDetails->setObjectName(QStringLiteral("OrientDetailsTab"));
  auto* dl = new QVBoxLayout(fDetails);
  auto* bar = new QHBoxLayout;
  bar->addWidget(ActionButton(fDetails, "ClearOrientationAction"));
  bar->addWidget(ActionButton(fDetails, "OrientAddFromCustomSelectionAction"));
  bar->addStretch(1);
  dl->addLayout(bar);
  // A plain tree widget: the fields are chosen (several at once) for the bar's commands and sorted by a header
  // click; none is edited in place or filtered by value.
  fFieldsTree = new QTreeWidget(fDetails);
  fFieldsTree->setObjectName(QStringLiteral("FieldsTree"));
  fFieldsTree->setColumnCount(9);
  fFieldsTree->setRootIsDecorated(false);
  fFieldsTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fFieldsTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  fFieldsTree->setContextMenuPolicy(Qt::CustomContextMenu);
  // Header clicks sort through TOrientItem's comparison. FillFieldsTree switches this off while it
  // adds rows.
  fFieldsTree->setSortingEnabled(true);
  fFieldsTree->sortByColumn(0, Qt::AscendingOrder);
  dl->addWidget(fFieldsTree, 1);
  fPages->addTab(fDetails, QString());
  SetTabCaption(fPages, 1, {"Details", toCapital});
  fPages->setTabVisible(1, false);
}

// The view is a child widget, deleted by the QWidget base after this class's members, fPlot among
// them, are gone. Detaching the plot first keeps the view from holding a pointer to a destroyed
// object.
TOrientationsDefForm::~TOrientationsDefForm() { fPlotView->SetPlot(nullptr); }

// Creates an action owned by the form and keeps it in fActions, where Action finds it by name and
// SetTextLanguage renews its tooltip.
QAction* TOrientationsDefForm::NewAction(const char* aName, const char* aKey, std::function<void()> aRun) {
  auto* a = new QAction(this);
  a->setObjectName(QString::fromLatin1(aName));
  SetCaption(a, {aKey, toCapital});
  connect(a, &QAction::triggered, this, [run = std::move(aRun)] { run(); });
  fActions.push_back(a);
  return a;
}

// Finds an action by its object name, null when there is none. The callers use the result without
// a test, so a name passed here must match one registered in the constructor, letter for letter.
QAction* TOrientationsDefForm::Action(const char* aName) const {
  for (QAction* a : fActions)
    if (a->objectName() == QLatin1String(aName)) return a;
  return nullptr;
}

// Wraps a content widget under a clickable header that folds and unfolds it. The content becomes a
// child of the panel, and the header is named after it: "OrientationsCP" gives
// "OrientationsCPHead", the name IdentifyOrientations looks up to unfold the list.
QWidget* TOrientationsDefForm::Panel(const char* aName, const char* aKey, QWidget* aContent, bool aExpanded) {
  auto* panel = new QWidget;
  panel->setObjectName(QString::fromLatin1(aName));
  auto* l = new QVBoxLayout(panel);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  auto* head = new QToolButton(panel);
  head->setObjectName(QString::fromLatin1(aName) + QStringLiteral("Head"));
  head->setCheckable(true);
  head->setChecked(aExpanded);
  head->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  head->setArrowType(aExpanded ? Qt::DownArrow : Qt::RightArrow);
  head->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QFont bold = head->font();
  bold.setBold(true);
  head->setFont(bold);
  SetCaption(head, {aKey, toCapital});
  l->addWidget(head);
  aContent->setParent(panel);
  // Must follow setParent, which hides a widget when it moves it to a new parent.
  aContent->setVisible(aExpanded);
  l->addWidget(aContent);
  // Worked out now and captured as flags, because aName is a bare pointer that need not outlive
  // this call.
  const bool match = std::string_view(aName) == "SystemMatchCP", analysis = std::string_view(aName) == "AnalysisCP";
  connect(head, &QToolButton::toggled, this, [this, head, aContent, match, analysis](bool aOn) {
    head->setArrowType(aOn ? Qt::DownArrow : Qt::RightArrow);
    aContent->setVisible(aOn);
    // Folding a panel leaves the left page as it is; just unfolding moves it.
    if (!aOn) return;
    // Opening the match shows the system beside it; opening the analysis, the plot.
    if (match) {
      fLeftPages->setCurrentWidget(fSystemTab);
      // Brings the match lines up to date at the moment they become visible.
      Refresh();
    } else if (analysis) {
      fLeftPages->setCurrentWidget(fAnalysisTab);
    }
  });
  return panel;
}

void TOrientationsDefForm::OnExecute() {
  TTransferController& c = TransferController();
  // The tolerance goes through a getter and a setter on the scene, with an entry range of 0 to 90
  // and one decimal.
  c.AddRecAngle(kOrientToleranceId, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 90.0},
                [this] { return fScene.OrientTolerance; }, [this](double v) { fScene.OrientTolerance = v; }, fTolerance);
  c.AddRecBoolean(kOrientUseZonesId, fScene.OrientUseZones, fUseZones);
  c.AddRecInt(kOrientPlotTypeId, fPlotType, fPlotCombo);
  // Of the three controls, only the plot type acts at once. A changed tolerance or zone option
  // waits for Identify, so that editing it does not regroup the fields.
  c.OnVariableChanged = [this] {
    if (ControlIDChanged(kOrientPlotTypeId)) Refresh();
  };
}

void TOrientationsDefForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // The labels must keep the order of the columns in FillShadingsTree. The status column has no
  // title, so its meaning goes into a tooltip.
  fShadingsTree->setHeaderLabels({QString(), UiText("Name", toCapital), UiText("Azimuth", toCapital),
                                  UiText("Tilt", toCapital), UiText("Area", toCapital)});
  fShadingsTree->headerItem()->setToolTip(0, UiText("Status", toCapital));
  fFieldsTree->setHeaderLabels({UiText("Name", toCapital), UiText("ShdOrientNominalAzimuthShort", toCapital),
                                UiText("ShdOrientNominalTiltShort", toCapital), UiText("ShdOrientBaseslope", toCapital),
                                UiText("Azimuth", toCapital), UiText("Tilt_Short", toCapital),
                                UiText("ShdOrientDeviation", toCapital), UiText("Area", toCapital),
                                UiText("NbOfModules", toCapital)});
  fFieldsTree->headerItem()->setToolTip(1, UiText("ShdOrientNominalAzimuth", toCapital));
  fFieldsTree->headerItem()->setToolTip(2, UiText("ShdOrientNominalTilt", toCapital));
  fSystemTree->setHeaderLabels({QString(), UiText("Name", toCapital), UiText("Azimuth", toCapital),
                                UiText("Tilt", toCapital), UiText("Modules", toCapital), UiText("Area", toCapital)});
  // The captions were renewed by the base call above; the tooltips are copied from them and so
  // have to come after it.
  for (QAction* a : fActions) a->setToolTip(a->text());
  if (auto* unit = findChild<QLabel*>(QStringLiteral("BaseSlopeUnitLabel")))
    unit->setText(QStringLiteral("* ") + UiText("ShdOrientBaseslope"));
  // The plot's list: the base-slope modes only for rows of tables.
  const int keep = fPlotType;
  {
    // Emptying and refilling the list changes its current index; blocked, this is not taken for a
    // choice by the user.
    const QSignalBlocker block(fPlotCombo);
    fPlotCombo->clear();
    const auto& fields = fScene.ObjectsList.Fields();
    // The first field decides for the whole scene: if it is a table, four modes are offered,
    // otherwise two, also when there are no fields.
    const bool tables = !fields.empty() && dynamic_cast<const TShdTableField*>(fields.front()) != nullptr;
    const char* modes[] = {"ShdOrientPlotMode1", "ShdOrientPlotMode2", "ShdOrientPlotMode3", "ShdOrientPlotMode4"};
    for (int m = 0; m < (tables ? 4 : 2); ++m) fPlotCombo->addItem(UiText(modes[m]));
  }
  // Plot types count from 1. With two modes left, a kept 4 becomes 2 and an unset 0 becomes 1; the
  // list has at least two entries, so the range is valid.
  fPlotType = std::clamp(keep, 1, fPlotCombo->count());
  // This may run before the form is set up; the trees and the analysis are then left to
  // ShowWindow.
  if (FormReady()) {
    FillShadingsTree();
    FillSystemTree();
    if (fPages->currentIndex() == 1) FillFieldsTree();
    Refresh();
  }
}

// Shows the window, or brings it to the front when it is already open, on the overview page in
// both cases. The trees are filled before Refresh, which recolours existing rows but adds none.
void TOrientationsDefForm::ShowWindow() {
  if (!isVisible()) ExecuteMDI();
  fPages->setCurrentIndex(0);
  raise();
  activateWindow();
  // Switched off while this window is shown; hideEvent switches it on again.
  if (EnableDomePairSelection) EnableDomePairSelection(false);
  if (fScene.NOrient_Shd == 0 && fScene.NFields() > 0) {
    // A scene without orientations has them found at once: there is nothing of the user's to lose.
    Changing();
    fScene.FindOrientInFields(true);
    fScene.RecomputeOrientations(false);
    Changed();
  }
  // The zone option is offered only when the scene has zones. This is tested at each showing,
  // since zones may have come or gone in between.
  fUseZones->setVisible(!fScene.Zones.empty());
  FillSystemTree();
  FillShadingsTree();
  fShownOnce = true;
  Refresh();
  UpdateActionsState();
}

// Brings the window in line with a scene altered elsewhere. It calls neither Changing nor Changed:
// the edit is not this window's, and reporting it from here could send the notice round in a
// circle.
void TOrientationsDefForm::UpdateFromScene() {
  fScene.RecomputeOrientations(false);
  FillShadingsTree();
  // The hidden details page can wait, as turning to it fills the tree.
  if (fPages->currentIndex() == 1) FillFieldsTree();
  Refresh();
  UpdateActionsState();
}

void TOrientationsDefForm::closeEvent(QCloseEvent* aEvent) {
  // Closing hides: the editor keeps the window and shows it again.
  hide();
  aEvent->accept();
}

void TOrientationsDefForm::hideEvent(QHideEvent* aEvent) {
  // Done on hiding rather than on closing, so that it also holds when the window is hidden without
  // a close event; closeEvent gets here through hide().
  if (EnableDomePairSelection) EnableDomePairSelection(true);
  TFormAnc::hideEvent(aEvent);
}

// Announces an edit while the scene still has its old state, so it must precede the first write.
// The commands call it after their early returns and questions: one that is cancelled or has
// nothing to do announces nothing.
void TOrientationsDefForm::Changing() {
  if (BeforeChange) BeforeChange();
}

// Closes an edit begun with Changing. The scene is marked as modified before the listener runs, so
// the listener already sees the mark.
void TOrientationsDefForm::Changed() {
  fScene.SetModified(true);
  if (SceneChanged) SceneChanged();
}

// ---- Trees ----

void TOrientationsDefForm::FillShadingsTree() {
  // Read before clear() below, which destroys the items and the selection with them.
  const std::vector<int> kept = SelectedOrientations();
  fFilling = true;
  fShadingsTree->clear();
  // Worked out before the rows, because their discs need the status. The same fMatch later
  // supplies the text lines in Refresh.
  fMatch = SystemMatch(fScene, fScene.MainArray(), TOrientAreaLimits::FromParams());
  // At most eight orientations are listed, the limit AddOrientation keeps too. Status is indexed
  // by the orientation number itself, not by n - 1.
  for (int n = 1; n <= std::min(fScene.NOrient_Shd, 8); ++n) {
    auto* item = new TOrientItem(fShadingsTree);
    item->setData(0, kKindRole, nkOrientation);
    item->setData(0, kNoRole, n);
    item->setIcon(0, StatusIcon(fMatch.Status[static_cast<size_t>(n)]));
    item->setIcon(1, TreeIcon("Orientation"));
    item->setText(1, Q(T("OrientationX", {std::to_string(n)}) + " (" + std::to_string(fScene.NFields(false, n)) + ")"));
    item->setText(2, Q(DegUnitStr(fScene.OrientAzim(n))));
    item->setText(3, Q(DegUnitStr(fScene.OrientTilt(n))));
    item->setText(4, Q(AreaUnitStr(fScene.SurfActive(n, false))));
    // A single selection is put back by number, a multiple one is dropped. After a deletion the
    // same number may stand for another orientation, or for none, and then nothing is selected.
    if (kept.size() == 1 && kept.front() == n) item->setSelected(true);
  }
  for (int c = 0; c < fShadingsTree->columnCount(); ++c) fShadingsTree->resizeColumnToContents(c);
  fFilling = false;
}

void TOrientationsDefForm::FillFieldsTree() {
  fFilling = true;
  // With sorting on, a row could move as soon as its sorted cell is written. Off, the rows are
  // sorted once at the end, by the column and direction the user last chose.
  fFieldsTree->setSortingEnabled(false);
  fFieldsTree->clear();
  // An fCurrent of 0 is valid here and lists the fields that belong to no orientation.
  if (fCurrent >= 0) {
    // Averaging on, every field would show the scene's averaged plane and no deviation: the columns show each
    // field's own plane, which is what the table is read for.
    const bool averaging = fScene.UsesOrientAverage();
    // Paired with EnableOrientAverage after the loop. Nothing between the two may return, or the
    // scene would be left with its averaging off.
    if (averaging) fScene.DisableOrientAverage();
    for (TShdField* f : fScene.ObjectsList.Fields()) {
      if (f == nullptr || f->GetNoOrient() != fCurrent) continue;
      auto* item = new TOrientItem(fFieldsTree);
      item->setData(0, kKindRole, nkField);
      // The creation number, not the pointer, ties the row to its field: a row that outlives its
      // field then finds nothing instead of leading to freed memory.
      item->setData(0, kNoRole, f->NoObjCreated);
      const auto* table = dynamic_cast<const TShdTableField*>(f);
      const double slope = table != nullptr ? table->BaseSlope : 0.0;
      // Writes the text shown and the number sorted by together. Column 0 does without it, since
      // names sort by their text.
      const auto cell = [item](int aCol, const QString& aText, double aKey) {
        item->setText(aCol, aText);
        item->setData(aCol, kKeyRole, aKey);
      };
      item->setText(0, Q(f->Comment));
      item->setIcon(0, ShdObjectIcon(f->GetIconName()));
      cell(1, Q(DegUnitStr(f->DAzimut)), f->DAzimut);
      cell(2, Q(DegUnitStr(f->DInclin)), f->DInclin);
      // A field without base slope shows a plain 0, not a measured 0.0.
      cell(3, table != nullptr ? Q(DegUnitStr(slope)) : Q("0 " + TUnits::UName(uiDeg)), slope);
      cell(4, Q(DegUnitStr(f->PlaneAzim())), f->PlaneAzim());
      cell(5, Q(DegUnitStr(f->PlaneTilt())), f->PlaneTilt());
      const int k = f->GetNoOrient();
      // The angle between the field's own plane and that of its orientation. A field in no
      // orientation has nothing to deviate from: its cell stays blank and sorts as 0.
      const double dev = k > 0 ? AngBetweenPlanes(f->PlaneTilt(), f->PlaneAzim(), fScene.OrientTilt(k), fScene.OrientAzim(k)) : 0.0;
      cell(6, k > 0 ? Q(DegUnitStr(dev)) : QString(), dev);
      f->CalculateAreas(0);
      cell(7, Q(AreaUnitStr(f->PVArea())), f->SurfActive());
      cell(8, QString::number(f->NModInField()), f->NModInField());
    }
    if (averaging) fScene.EnableOrientAverage();
  }
  fFieldsTree->setSortingEnabled(true);
  for (int c = 0; c < fFieldsTree->columnCount(); ++c) fFieldsTree->resizeColumnToContents(c);
  fFilling = false;
}

// Lists the variant's plane and arrays on two levels. Without a plane or an array the tree is left
// empty, with just its headers.
void TOrientationsDefForm::FillSystemTree() {
  fSystemTree->clear();
  const TPlanCapteurs* plane = fScene.EnIncid_PlanCapteurs();
  const TMainArray* array = fScene.MainArray();
  if (plane == nullptr || array == nullptr) return;
  for (const TSystemTreeRow& r : SystemTreeRows(*plane, *array)) {
    auto* item = new QTreeWidgetItem(fSystemTree);
    // Starts at column 1, as column 0 carries no text in this tree; the cells use the same index
    // as the columns.
    for (int c = 1; c < 6; ++c) item->setText(c, Q(r.Cells[static_cast<size_t>(c)]));
    item->setIcon(1, TreeIcon(r.Kind == 0 ? "Orientation" : "SubArray"));
    for (const TSystemTreeRow& s : r.Children) {
      auto* child = new QTreeWidgetItem(item);
      for (int c = 1; c < 6; ++c) child->setText(c, Q(s.Cells[static_cast<size_t>(c)]));
      child->setIcon(1, TreeIcon(s.Kind == 0 ? "Orientation" : "SubArray"));
    }
    item->setExpanded(true);
  }
  for (int c = 0; c < fSystemTree->columnCount(); ++c) fSystemTree->resizeColumnToContents(c);
}

// The numbers come out in ascending order, because the list is filled from 1 upwards and is not
// sortable. AddFieldsFromSelection relies on this when it takes the first one.
std::vector<int> TOrientationsDefForm::SelectedOrientations() const {
  std::vector<int> out;
  for (int i = 0; i < fShadingsTree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = fShadingsTree->topLevelItem(i);
    if (item->isSelected()) out.push_back(item->data(0, kNoRole).toInt());
  }
  return out;
}

// Gives the selected fields in the order shown. Off the details page the result is empty, even if
// rows there are still marked, so the field commands do nothing from the overview.
std::vector<TShdField*> TOrientationsDefForm::SelectedFields() const {
  std::vector<TShdField*> out;
  if (fPages->currentIndex() != 1) return out;
  for (int i = 0; i < fFieldsTree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = fFieldsTree->topLevelItem(i);
    if (!item->isSelected()) continue;
    // A number that no longer belongs to a field is passed over.
    if (TShdField* f = fScene.ObjectsList.FieldByCreated(item->data(0, kNoRole).toInt())) out.push_back(f);
  }
  return out;
}

// Selects by number, ignoring numbers that are not listed. fFilling is not raised, so
// OnTreeSelection runs as it would for clicks: after {2, 3}, fCurrent is 3 and the fields of both
// are selected in the editor.
void TOrientationsDefForm::SelectOrientations(const std::vector<int>& aNumbers) {
  fShadingsTree->clearSelection();
  for (int i = 0; i < fShadingsTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = fShadingsTree->topLevelItem(i);
    const int n = item->data(0, kNoRole).toInt();
    if (std::find(aNumbers.begin(), aNumbers.end(), n) != aNumbers.end()) item->setSelected(true);
  }
}

// The rows are positions in the current sort order, from 0, not field numbers. A position outside
// the list gives a null item and is ignored.
void TOrientationsDefForm::SelectFieldRows(const std::vector<int>& aRows) {
  fFieldsTree->clearSelection();
  for (int r : aRows)
    if (QTreeWidgetItem* item = fFieldsTree->topLevelItem(r)) item->setSelected(true);
}

void TOrientationsDefForm::OpenDetails(int aNo) {
  // As a double click leaves it: the orientation alone selected, the one the details show.
  if (SelectedOrientations() != std::vector<int>{aNo}) SelectOrientations({aNo});
  // Set after the selection, whose handler writes fCurrent too.
  fCurrent = aNo;
  fPages->setTabVisible(1, true);
  FillFieldsTree();
  // The tree has just been filled, so the page handler is kept from filling it again.
  fFilling = true;
  fPages->setCurrentIndex(1);
  fFilling = false;
  // This counts on aNo being the one selected orientation by now; with none or several,
  // UpdateActionsState turns back to the overview.
  UpdateActionsState();
}

// Carries a selection in either tree over to the editor: its selection is emptied, then rebuilt
// from the selected rows, a field by itself and an orientation through its fields. The three
// callbacks are optional.
void TOrientationsDefForm::OnTreeSelection(QTreeWidget* aTree) {
  if (fFilling) return;
  if (ClearSelection) ClearSelection();
  // With no orientation left selected, the analysis falls back to the whole scene. A selection
  // among the fields keeps fCurrent, because the details page still shows that orientation.
  if (aTree == fShadingsTree) fCurrent = 0;
  for (int i = 0; i < aTree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = aTree->topLevelItem(i);
    if (!item->isSelected()) continue;
    if (item->data(0, kKindRole).toInt() == nkField) {
      if (TShdField* f = fScene.ObjectsList.FieldByCreated(item->data(0, kNoRole).toInt()); f != nullptr && SelectObject)
        SelectObject(*f);
      continue;
    }
    // With several selected, the last one wins for the analysis: selecting 2 and 5 marks the
    // fields of both in the editor but leaves fCurrent at 5.
    fCurrent = item->data(0, kNoRole).toInt();
    for (TShdField* f : fScene.ObjectsList.Fields())
      if (f != nullptr && f->GetNoOrient() == fCurrent && SelectObject) SelectObject(*f);
  }
  Refresh();
  UpdateActionsState();
}

// Offers the orientation menu or the field menu according to the kinds selected. An empty or mixed
// selection opens none.
void TOrientationsDefForm::OnContextMenu(QTreeWidget* aTree, const QPoint& aAt) {
  int orientations = 0, fields = 0;
  for (const QTreeWidgetItem* item : aTree->selectedItems())
    (item->data(0, kKindRole).toInt() == nkOrientation ? orientations : fields) += 1;
  QMenu menu(this);
  if (orientations > 0 && fields == 0) {
    menu.setObjectName(QStringLiteral("ShdOrientMenu"));
    Action("ClearOrientationAction")->setEnabled(true);
    menu.addAction(Action("OrientAddFromCustomSelectionAction"));
    menu.addSeparator();
    menu.addAction(Action("ClearOrientationAction"));
    menu.addAction(Action("DeleteOrientationAction"));
  } else if (fields > 0 && orientations == 0) {
    menu.setObjectName(QStringLiteral("ShdFieldMenu"));
    // A reference has to be a single field; SetAsReferenceField checks the same again.
    Action("SetAsRefFieldAction")->setEnabled(fields == 1);
    menu.addAction(Action("ClearFieldOrientAction"));
    menu.addAction(Action("SetAsRefFieldAction"));
  } else {
    return;
  }
  // For a scrolling widget the position in this signal is relative to the viewport, so the
  // viewport does the conversion, not the tree.
  menu.exec(aTree->viewport()->mapToGlobal(aAt));
}

// Enables the actions for the page and selection at hand, and keeps the details page reachable
// only while it has one orientation to show.
void TOrientationsDefForm::UpdateActionsState() {
  const bool overview = fPages->currentIndex() == 0;
  Action("AddOrientationAction")->setEnabled(fScene.NOrient_Shd < 8);
  Action("DeleteOrientationAction")->setEnabled(overview && !fShadingsTree->selectedItems().isEmpty());
  Action("ClearOrientationAction")->setEnabled(overview || fCurrent >= 0);
  Action("OrientAddFromCustomSelectionAction")->setEnabled(static_cast<bool>(ChooseFields));
  const std::vector<int> selected = SelectedOrientations();
  const bool details = selected.size() == 1;
  // Details make sense for exactly one selected orientation. When none or several are selected,
  // the overview comes back, with the page handler silenced because it would call this method
  // again.
  if (!details && !overview) {
    fFilling = true;
    fPages->setCurrentIndex(0);
    fFilling = false;
  }
  fPages->setTabVisible(1, details || fPages->currentIndex() == 1);
  // Asks for a repaint; the averages the plot draws with are set in Refresh.
  fPlotView->Invalidate();
}

// ---- The refresh ----

void TOrientationsDefForm::Refresh() {
  // The empty text also serves as a flag: if the check below leaves it empty, the global match
  // line fills it further down. Errors of the scene therefore take precedence over the match.
  fStatus->clear();
  const tErrorRec check = fScene.VerifFieldsOrientation(eoParam1, ecNone);
  QPalette pal = fStatus->palette();
  if (check.NotEmpty()) {
    fStatus->setText(Q(check.EMessage));
    pal.setColor(QPalette::WindowText, ComponentSeverityColor(check));
  }
  // The analysis of the current orientation (all fields for none).
  const int n = fCurrent;
  // The plot reads these fields when it paints, so they and the averages are set before Invalidate
  // below.
  fPlot->NoOrient = n;
  fPlot->VarAff = fPlotType;
  // These zeros are what the labels show when the orientation has no field.
  double tiltAv = 0, tiltRMS = 0, azimAv = 0, azimRMS = 0, devAv = 0, devMax = 0, slopeAv = 0, azimVsSlope = 0;
  // Tables all on one base slope (level ground) leave the regression without a denominator: its message would
  // come up at every refresh, so it stays silent here and the slope reads 0.
  TGlobalVars& gv = ThreadGlobalVars();
  const uint32_t savedMathMessages = gv.MathErrMessage;
  // Clears bit 7 (value 128) and leaves the others. The mask belongs to the thread, not to this
  // form, so the saved value is put back right after the averages.
  gv.MathErrMessage &= ~(1u << 7);
  if (fScene.NFields(false, n) > 0) {
    double mn = 0, mx = 0, rms = 0;
    // The first argument selects the quantity: 1 tilt, 2 azimuth, 3 deviation from the plane
    // passed in, 4 base slope. Call 3 needs the averages from 1 and 2, so it has to follow them.
    fScene.PlaneOrientAverage(1, n, 0, 0, tiltAv, tiltRMS, mn, mx);
    fPlot->TiltAverage = tiltAv;
    // Taken now, since mn is shared by the calls and the next one overwrites it.
    fPlot->TiltMinimal = mn;
    fScene.PlaneOrientAverage(2, n, 0, 0, azimAv, azimRMS, mn, mx);
    fPlot->AzimAverage = azimAv;
    fScene.PlaneOrientAverage(3, n, tiltAv, azimAv, devAv, rms, mn, devMax);
    fScene.PlaneOrientAverage(4, n, 0, 0, slopeAv, rms, mn, mx);
    azimVsSlope = fScene.Slope_AzimVsBaseSlope(n);
  }
  gv.MathErrMessage = savedMathMessages;
  const auto deg = [](double aRad) {
    // Radians to degrees with one decimal: 0.5236 gives 30.0 and the unit.
    return QString::number(aRad * kDegPerRad, 'f', 1) + QString::fromStdString(TUnits::UName(uiDeg));
  };
  fTiltAv->setText(deg(tiltAv));
  fTiltRMS->setText(deg(tiltRMS));
  fAzimAv->setText(deg(azimAv));
  fAzimRMS->setText(deg(azimRMS));
  fDevAv->setText(deg(devAv));
  fDevMax->setText(deg(devMax));
  fSlopeAv->setText(deg(slopeAv));
  // A slope between two angles is a plain ratio, so it gets two decimals and no unit.
  fAzimVsSlope->setText(QString::number(azimVsSlope, 'f', 2));
  fPlotView->Invalidate();

  // The system match, then the global line when the scene's own check said nothing.
  fMatch = SystemMatch(fScene, fScene.MainArray(), TOrientAreaLimits::FromParams());
  fMatchEdit->clear();
  for (const TOrientMatchLine& l : fMatch.Lines) RichEditAddText(fMatchEdit, Q(l.Text), true, QColorOfBgr(l.Color), false, 0, 8);
  if (fStatus->text().isEmpty()) {
    const TOrientMatchLine g = fMatch.Global();
    fStatus->setText(Q(g.Text));
    pal.setColor(QPalette::WindowText, QColorOfBgr(g.Color));
  }
  fStatus->setPalette(pal);
  // Recolours the discs in place instead of refilling the tree, which would disturb the selection
  // in the middle of its own handler.
  for (int i = 0; i < fShadingsTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = fShadingsTree->topLevelItem(i);
    const int k = item->data(0, kNoRole).toInt();
    // Keeps the index within the eight orientations the list can hold.
    if (k >= 1 && k <= 8) item->setIcon(0, StatusIcon(fMatch.Status[static_cast<size_t>(k)]));
  }
  // With everything matched there is nothing to transfer to the variant.
  Action("UpdateVariantOrientAction")->setEnabled(!fMatch.AllMatched);
  TransferController().StoreVariables();
}

// ---- Actions ----

void TOrientationsDefForm::IdentifyOrientations() {
  // The two settings are settled through the transfer controller before the search, which takes
  // neither of them as an argument.
  TransferController().RestoreVariable(kOrientToleranceId, false);
  TransferController().RestoreVariable(kOrientUseZonesId, false);
  // The question comes only when there are orientations to replace. Declining leaves before
  // Changing, so the scene stays as it was.
  if (fScene.NOrient_Shd > 0) {
    const QString text = UiText("ShdOrientAutoIdentificationWarn") + QStringLiteral("\n\n") +
                         UiText("DoYouWantToContinue", toCapital);
    if (!UiMessages().Ask(this, text, UiText("ShdOrientAutoIdentification"), mtWarning)) return;
  }
  Changing();
  fScene.OrientTiltZero = true;
  // With averaging on, the fields would report the scene's averaged plane instead of their own, as
  // noted in FillFieldsTree, and could not be told apart. It therefore goes off before the search.
  fScene.DisableOrientAverage();
  fScene.FindOrientInFields(true);
  fScene.RecomputeOrientations(false);
  Changed();
  FillShadingsTree();
  // The orientations just found are shown.
  if (auto* head = findChild<QToolButton*>(QStringLiteral("OrientationsCPHead"))) head->setChecked(true);
  Refresh();
  UpdateActionsState();
}

void TOrientationsDefForm::AddOrientation() {
  // The action is greyed at eight as well; this test also covers direct calls.
  if (fScene.NOrient_Shd >= 8) return;
  Changing();
  fScene.AddOrientation();
  Changed();
  // Only the page in view is refilled; the other one is filled when the user turns to it.
  if (fPages->currentIndex() == 0) FillShadingsTree();
  else FillFieldsTree();
  UpdateActionsState();
}

void TOrientationsDefForm::DeleteOrientations() {
  std::vector<int> numbers;
  // The overview takes the selected orientations, the details page the one it shows. An fCurrent
  // of 0 means no orientation and deletes nothing.
  if (fPages->currentIndex() == 0) numbers = SelectedOrientations();
  else if (fCurrent > 0) numbers = {fCurrent};
  if (numbers.empty()) return;
  Changing();
  fScene.StoreCustomOrientations();
  // The order comes from DeletionSequence, not from the selection, since the numbers refer to the
  // list as it was before the first deletion.
  for (int n : DeletionSequence(numbers)) fScene.DeleteOrientation(n);
  // The old number may now stand for another orientation, so the refills and the analysis below
  // start from none.
  fCurrent = 0;
  Changed();
  FillShadingsTree();
  FillFieldsTree();
  Refresh();
  UpdateActionsState();
}

void TOrientationsDefForm::ClearOrientations() {
  std::vector<int> numbers;
  if (fPages->currentIndex() == 0) numbers = SelectedOrientations();
  else if (fCurrent > 0) numbers = {fCurrent};
  if (numbers.empty()) return;
  Changing();
  // Clearing empties the orientations but keeps them in the list: their fields go back to 0, the
  // number for no orientation.
  for (int n : numbers)
    for (TShdField* f : fScene.ObjectsList.Fields())
      if (f != nullptr && f->GetNoOrient() == n) f->SetNoOrient(0);
  // The active areas depend on which fields belong where, so they are reset before the
  // orientations are recomputed.
  fScene.RAZActiveSurfCalc();
  fScene.StoreCustomOrientations();
  fScene.RecomputeOrientations(false);
  Changed();
  if (fPages->currentIndex() == 0) FillShadingsTree();
  else FillFieldsTree();
  Refresh();
  UpdateActionsState();
}

void TOrientationsDefForm::AddFieldsFromSelection() {
  // The same condition under which UpdateActionsState enables the action.
  if (!ChooseFields) return;
  int target = fCurrent;
  if (fPages->currentIndex() == 0) {
    const std::vector<int> sel = SelectedOrientations();
    // With several selected, the lowest number receives the fields; with none, 0 stops the command
    // just below.
    target = sel.empty() ? 0 : sel.front();
  }
  if (target <= 0) return;
  // Only the fields in no orientation are offered.
  std::vector<TShdField*> candidates;
  for (TShdField* f : fScene.ObjectsList.Fields())
    if (f != nullptr && f->GetNoOrient() <= 0) candidates.push_back(f);
  const std::vector<TShdField*> chosen = ChooseFields(candidates);
  // An empty choice, a cancelled dialog included, ends here without touching the scene.
  if (chosen.empty()) return;
  Changing();
  for (TShdField* f : chosen) f->SetNoOrient(target);
  fScene.RAZActiveSurfCalc();
  fScene.RecomputeOrientations(false);
  fScene.StoreCustomOrientations();
  Changed();
  // The command can be started from either page, so both trees are refilled.
  FillShadingsTree();
  FillFieldsTree();
  Refresh();
  UpdateActionsState();
}

void TOrientationsDefForm::RemoveFromOrientation() {
  // Collected before the change, because refilling the tree destroys the rows the selection is
  // read from.
  const std::vector<TShdField*> fields = SelectedFields();
  if (fields.empty()) return;
  Changing();
  for (TShdField* f : fields) f->SetNoOrient(0);
  fScene.RAZActiveSurfCalc();
  fScene.RecomputeOrientations(false);
  fScene.StoreCustomOrientations();
  Changed();
  // The overview list is not refilled: this command works on the details page alone, and turning
  // back to the overview fills the list anew.
  FillFieldsTree();
  Refresh();
  UpdateActionsState();
}

void TOrientationsDefForm::SetAsReferenceField() {
  const std::vector<TShdField*> fields = SelectedFields();
  // Exactly one field can be the reference; none or several end the command without a message.
  if (fields.size() != 1) return;
  const TShdField& ref = *fields.front();
  const QString text = UiText("ShdOrientSetRefFieldWarn1") + QStringLiteral(" \"") + Q(ref.Comment) +
                       QStringLiteral("\" ") + UiText("ShdOrientSetRefFieldWarn2") + QStringLiteral("\n\n") +
                       UiText("ShdOrientSetRefFieldWarn3") + QLatin1Char(' ') +
                       QString::number(fScene.OrientTolerance * kDegPerRad, 'f', 1) + Q(TUnits::UName(uiDeg)) +
                       QStringLiteral(".\n\n") + UiText("DoYouWantToContinue", toCapital);
  // The question names the field and the tolerance in degrees, since the regrouping may move other
  // fields as well.
  if (!UiMessages().Confirm(this, text, UiText("ShdOrientSetRefField"), mtWarning)) return;
  std::vector<TShdField*> listed;
  // The candidates are the fields listed in the table, in the order shown, and not the whole
  // scene. They are gathered before the scene changes.
  for (int i = 0; i < fFieldsTree->topLevelItemCount(); ++i)
    if (TShdField* f = fScene.ObjectsList.FieldByCreated(fFieldsTree->topLevelItem(i)->data(0, kNoRole).toInt()))
      listed.push_back(f);
  Changing();
  GroupOnReferenceField(fScene, ref, listed, fCurrent);
  Changed();
  FillFieldsTree();
  Refresh();
  UpdateActionsState();
}

// Carries the scene's orientations over to the variant's plane, not the other way round. Without
// such a plane there is nothing to write to.
void TOrientationsDefForm::UpdateVariantOrientations() {
  TPlanCapteurs* plane = fScene.EnIncid_PlanCapteurs();
  if (plane == nullptr) return;
  Changing();
  fScene.Transfer_To_EnIncidente(*plane);
  Changed();
  // The system tree is read from the plane just written, and the discs from its match with the
  // scene, so both are rebuilt.
  FillSystemTree();
  FillShadingsTree();
  Refresh();
  UpdateActionsState();
}

}  // namespace tarvik::ui
