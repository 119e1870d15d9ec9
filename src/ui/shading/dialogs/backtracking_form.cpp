/*
 * Lets the user set the backtracking of a scene's trackers: automatically, by typed geometry, or
 * from a reference tracker picked in the table or in the view. FillTrackerFieldsTree computes the
 * rows into fRows, and the tree items refer back to them by index. Choices go into fPlane, then
 * Refresh settles the mode, copies the reference's geometry, runs the check and recolours.
 * BTNoTrackers[1] carries the mode: -1 automatic, 0 typed values, otherwise the number of the
 * reference field, with its neighbour in [2]. On OK, CanClose hands changed settings to the
 * trackers' own planes and resets the shading tables; done restores the trackers' colours.
 */
#include "ui/shading/dialogs/backtracking_form.h"
#include "ui/shading/dialogs/tracker_list.h"

#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/button_row.h"
#include "ui/framework/png_image_list.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/shading/dialogs/partial_system_rules.h"
#include "ui/shading/editor/shd_object_icons.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"

namespace tarvik::ui {

namespace {

const QColor kMainColour(0, 127, 0);       // the reference tracker
const QColor kSecondaryColour(255, 102, 0);  // its neighbour
const QColor kHighGCRColour(158, 14, 64);  // trackers the reference does not protect

// Rows sorted by their values (numbers as numbers), the texts only shown.
class TBTItem final : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // The number behind a cell decides, not its text: 9.5 sorts before 12.0, though "12.00" comes
  // before "9.50" as text. The names hold no such number and are compared as the locale orders
  // them. The choice column has none either, so its rows compare equal.
  bool operator<(const QTreeWidgetItem& aOther) const override {
    const int col = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
    const QVariant a = data(col, Qt::UserRole), b = aOther.data(col, Qt::UserRole);
    if (col == btcName) return QString::localeAwareCompare(text(col), aOther.text(col)) < 0;
    return a.toDouble() < b.toDouble();
  }
};

QString BacktrackNum(double aValue, int aDec) { return QString::number(aValue, 'f', aDec); }

}  // namespace

// Builds the controls without any values: OnExecute links them to the plane and fills the table,
// SetTextLanguage writes the captions that depend on the kind of tracker.
TBacktrackingForm::TBacktrackingForm(QWidget* aParent, TShdScene& bScene)
    : TFormAnc(aParent, QStringLiteral("BacktrackingForm")), fScene(bScene) {
  setObjectName(QStringLiteral("BacktrackingForm"));
  // The plane belongs to the scene and may be null, hence the tests before its use. The dialog
  // edits it in place; the copy kept on the next line is what CanClose compares with to tell
  // whether anything changed.
  fPlane = fScene.EnIncid_PlanCapteurs();
  fPlaneCopy = &KeepWholeCopy(fPlane);
  SetHelpScreen(kBacktrackingHelpTopic);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  layout->addLayout(top);

  auto* special = new QGroupBox(this);
  special->setObjectName(QStringLiteral("SpecialGroupB"));
  SetCaption(special, {"SpecialBehaviors", toCapital});
  auto* sl = new QVBoxLayout(special);
  fBTCheck = new QCheckBox(special);
  fBTCheck->setObjectName(QStringLiteral("BackTrackingCheckB"));
  SetCaption(fBTCheck, {"Backtracking", toCapital});
  sl->addWidget(fBTCheck);
  for (const char* key : {"TheBacktrackingCalculationIsBasedOnTheInteraction___",
                          "Backtracking_YouHaveToSpecifyAPairOfTrackers___"}) {
    auto* info = new QLabel(special);
    info->setWordWrap(true);
    SetCaption(info, {key, toCapital});
    sl->addWidget(info);
  }
  fModeLabel = new QLabel(special);
  fModeLabel->setObjectName(QStringLiteral("BTModeLabel"));
  sl->addWidget(fModeLabel);
  auto* help = new QPushButton(special);
  help->setObjectName(QStringLiteral("BTHelpBtn"));
  SetCaption(help, {"UiHelp", toCapital});
  connect(help, &QPushButton::clicked, this, [this] { WHelp(kBacktrackingHelpTopic); });
  sl->addWidget(help, 0, Qt::AlignLeft);
  top->addWidget(special, 1);

  auto* params = new QGroupBox(this);
  params->setObjectName(QStringLiteral("TrackersParamsGroupB"));
  SetCaption(params, {"RefBTParam", toCapital});
  fParamsBox = params;
  auto* pl = new QVBoxLayout(params);
  fAutoCheck = new QCheckBox(params);
  fAutoCheck->setObjectName(QStringLiteral("AutoBTCheckB"));
  SetCaption(fAutoCheck, {"Automatic", toCapital});
  pl->addWidget(fAutoCheck);
  auto* grid = new QGridLayout;
  fPitch = AddEditRow(grid, 0, {"Pitch", toCapital}, TRowUnit(uim), QStringLiteral("TrackersPitchVEdit"), 6);
  fWidth = AddEditRow(grid, 1, {"CollectorWidth", toCapital}, TRowUnit(uim), QStringLiteral("TrackersWidthVEdit"), 6);
  fLeftBand = AddEditRow(grid, 2, {"LeftInactiveBand", toCapital}, TRowUnit(uim),
                         QStringLiteral("TrackersLeftBandVEdit"), 6);
  fRightBand = AddEditRow(grid, 3, {"RightInactiveBand", toCapital}, TRowUnit(uim),
                          QStringLiteral("TrackersRightBandVEdit"), 6);
  // Kept apart because the wording of these two captions depends on the plane's field type;
  // SetTextLanguage sets them.
  fLeftBandLabel = RowCaption(fLeftBand);
  fRightBandLabel = RowCaption(fRightBand);
  fGCR = AddRow(grid, 4, {"GCR_Frame", toCapital}, new QLabel(params), TRowUnit(), QStringLiteral("TrackersGCRVLabel"));
  auto* gcrHelp = new QPushButton(params);
  gcrHelp->setObjectName(QStringLiteral("GCRHelpBtn"));
  gcrHelp->setText(QStringLiteral("?"));
  connect(gcrHelp, &QPushButton::clicked, this, [this] { WHelp(kBacktrackingGCRHelpTopic); });
  grid->addWidget(gcrHelp, 4, 2);
  pl->addLayout(grid);
  top->addWidget(params);

  auto* colours = new QGroupBox(this);
  colours->setObjectName(QStringLiteral("ColorGroupB"));
  SetCaption(colours, {"Color", toCapital});
  auto* cl = new QVBoxLayout(colours);
  const std::pair<const char*, QColor> legend[] = {
      {"Main", kMainColour}, {"Secondary", kSecondaryColour}, {"HighGCR", kHighGCRColour}};
  for (const auto& [key, colour] : legend) {
    auto* l = new QLabel(colours);
    // The key plus "CLabel" ("MainCLabel") is the name under which SetTextLanguage finds the label
    // again to write its text; the two must be built alike.
    l->setObjectName(QLatin1String(key) + QStringLiteral("CLabel"));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    cl->addWidget(l);
  }
  cl->addStretch(1);
  top->addWidget(colours);

  fWarning = AddTrackerInfoPanel(this, layout, QStringLiteral("WarningLabel"));
  // The callback works on fTree, which is made further down, so the filter must stay untouched
  // until then. After narrowing the rows it takes the view's selection again as reference, if its
  // row is still shown; before the form is ready it stops at the narrowing.
  fFilter = AddTrackerNameFilter(*this, layout, fFilterBox, [this] {
    UpdateVisibility();
    if (!FormReady()) return;
    SelectTracker(SelectedInView ? SelectedInView() : nullptr);
    Refresh();
  });

  // A plain tree widget: its rows are narrowed by the name filter above, and a click in the choice column picks the
  // reference field; no cell is edited in place or filtered by value.
  fTree = new QTreeWidget(this);
  fTree->setObjectName(QStringLiteral("TrackerFieldsTree"));
  fTree->setRootIsDecorated(false);
  fTree->setColumnCount(btcCount);
  fTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  fTree->setSortingEnabled(true);
  fTree->setMinimumHeight(160);
  connect(fTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i, int c) { OnItemClicked(i, c); });
  layout->addWidget(fTree, 1);

  AddButtonRow(layout, brOKCancel | brHelp);
  fExportBtn = ButtonRow()->AddButton(QStringLiteral("ExportBtn"), {"Export", toCapital}, [this] { OnExport(); });
}

TBacktrackingForm::~TBacktrackingForm() = default;

// Runs the dialog modally on a scene. bChanged may be null; otherwise it is true only when the
// user left with OK and a setting differs from the one at opening, so OK without an edit reports
// false.
int TBacktrackingForm::Execute(QWidget* aParent, TShdScene& bScene, bool* bChanged) {
  TBacktrackingForm dlg(aParent, bScene);
  const int r = dlg.Execute();
  if (bChanged != nullptr) *bChanged = r == mrOk && dlg.Changed();
  return r;
}

// Writes the texts that the constructor could not fix. The mode line and the check's message are
// composed in Refresh, which is why a form already open is refreshed at the end.
void TBacktrackingForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("BacktrackingManagement", toCapital));
  // A horizontal E-W axis and a sun shield have their bands above and below the axis, the others on its sides.
  const bool upDown = fPlane != nullptr && (fPlane->FieldType == ftTrackHorizAxis || fPlane->FieldType == ftTrackSunShield);
  if (fLeftBandLabel != nullptr) fLeftBandLabel->setText(UiText(upDown ? "TopInactiveBand" : "LeftInactiveBand", toCapital));
  if (fRightBandLabel != nullptr)
    fRightBandLabel->setText(UiText(upDown ? "BottomInactiveBand" : "RightInactiveBand", toCapital));
  // The colour legend: each swatch and the trackers it marks.
  for (const char* key : {"Main", "Secondary", "HighGCR"})
    if (auto* l = findChild<QLabel*>(QLatin1String(key) + QStringLiteral("CLabel")))
      l->setText(QString(QChar(0x25A0)) + QStringLiteral(" : ") + UiText(key, toCapital));
  // One label a column, in the order of the btc constants; a column added or moved there needs its
  // label moved here.
  fTree->setHeaderLabels({UiText("Select_short", toCapital), QStringLiteral("#"), UiText("FieldName", toCapital),
                          UiText("Minimum_Short", toCapital) + QLatin1Char(' ') + UiText("Pitch_Short"),
                          UiText("Gcr", toCapital), QStringLiteral("# ") + UiText("Neighbor", toCapital),
                          UiText("Altitude", toCapital)});
  if (FormReady()) Refresh();
}

// Links the plane's values to the controls, then makes the table and the first display. Without a
// plane no control is linked, but the table is still filled.
void TBacktrackingForm::OnExecute() {
  // Both numbers are tested, since a reference whose neighbour stands in its own array has -1 in
  // [2] as well: [12, -1] is a chosen reference, [-1, -1] is automatic.
  fAutoBT = fPlane != nullptr && fPlane->BTNoTrackers[1] == -1 && fPlane->BTNoTrackers[2] == -1;
  TTransferController& c = TransferController();
  if (fPlane != nullptr) {
    c.AddRecBit(kBTCheckId, 10, fPlane->Calcul, fBTCheck);
    // Typed as they are: the check below says what is wrong with them.
    const TEditFormat f{.NCar = 6, .NDec = 2};
    c.AddRecReal(kBTPitchId, f, fPlane->Pitch, fPitch);
    c.AddRecReal(kBTWidthId, f, fPlane->LargCapt, fWidth);
    c.AddRecReal(kBTLeftBandId, f, fPlane->LargHaut, fLeftBand);
    c.AddRecReal(kBTRightBandId, f, fPlane->LargBas, fRightBand);
    // The ratio is a fraction, shown in percent with one decimal: 0.4 gives "40.0 %". It is
    // computed from the plane on each call, not stored.
    c.AddRecLabel(
        kBTGCRId, [this] { return fPlane != nullptr ? ReStr(fPlane->GetGCR(true) * 100.0, 0, 1) + " %" : std::string(); },
        fGCR);
    c.AddRecBoolean(kBTAutoId, fAutoBT, fAutoCheck);
  }
  c.OnVariableChanged = [this] {
    // Refresh sets this flag while it works, so a change reported during its own update of the
    // controls does not start it again.
    if (fInRefresh) return;
    // Ticking the automatic box drops any reference, so that ReferenceRow finds none, and has the
    // scene work out the geometry. Unticking needs nothing here: Refresh then turns the numbers
    // into 0, the typed values, when the table has rows.
    if (TransferController().ActualSender() == fAutoCheck && fAutoBT && fPlane != nullptr) {
      fPlane->BTNoTrackers[1] = fPlane->BTNoTrackers[2] = -1;
      fScene.SetBackTrackingParams(*fPlane);
    }
    Refresh();
  };
  // The pitches are measured afresh: the scene may have moved since they were last listed.
  fScene.ObjectsList.ClearPitchLists();
  if (fPlane != nullptr && fAutoBT) fScene.SetBackTrackingParams(*fPlane);
  FillTrackerFieldsTree();
  Refresh();
}

// One hook shared by all instances, returned by reference so that it can be assigned.
// FillTrackerFieldsTree calls it with the progress window just before the computation starts; an
// empty one is skipped.
std::function<void(TThreadProgressForm&)>& TBacktrackingForm::WhileComputing() {
  static std::function<void(TThreadProgressForm&)> hook;
  return hook;
}

// Makes the rows and the tree anew and marks them as up to date with the scene. The callers clear
// the scene's pitch lists first, otherwise distances measured before a move could be taken again.
void TBacktrackingForm::FillTrackerFieldsTree() {
  fFillTreeNeeded = false;
  // The state the rows are made from; TrackersChanged compares the scene with it later.
  fTrackersStr = TrackersSignature(fScene);
  const auto fields = SceneTrackerFields(fScene);
  // Every tracker against its neighbours: long for a large plant, computed under the progress window.
  const bool threads = InitVar == nullptr || InitVar->EnableMultiThreading;
  std::vector<TBacktrackingRow> rows;
  TThreadProgressForm progress(this, UiText("CompBacktracking", toCapital));
  if (WhileComputing()) WhileComputing()(progress);
  progress.Run(
      [&](TProgressSink& aSink) {
        rows = ComputeBacktrackingRows(fields, threads, [&aSink](double aFraction) {
          aSink.Update(aFraction, PercentStr(100.0 * aFraction, 0, 0));
        });
        return true;
      },
      false);
  fRows = std::move(rows);
  fIsPitchDiff = BacktrackingPitchesDiffer(fRows);
  // With sorting on, an item could change place while its cells are being written. It is turned on
  // again once the table is complete, with the highest ratio first.
  fTree->setSortingEnabled(false);
  fTree->clear();
  for (size_t i = 0; i < fRows.size(); ++i) {
    const TBacktrackingRow& r = fRows[i];
    auto* item = new TBTItem(fTree);
    // The item's index in fRows. Sorting changes the order of the items but not of fRows, so a row
    // must be looked up by this index and never by its place in the tree; fRows may not be
    // replaced without filling the tree again.
    item->setData(0, Qt::UserRole + 1, int(i));
    for (int col = btcNo; col < btcCount; ++col) item->setText(col, CellText(r, col));
    if (const TShdObject* o = fScene.ObjectsList.ShdObjectByCreated(r.NoObjCreated))
      item->setIcon(btcName, ShdObjectIcon(o->GetIconName()));
    // The bare numbers that operator< sorts by, beside the texts set above.
    item->setData(btcNo, Qt::UserRole, r.NoObjCreated);
    item->setData(btcPitch, Qt::UserRole, r.MinPitch);
    item->setData(btcGCR, Qt::UserRole, r.GCR());
    item->setData(btcNeighbour, Qt::UserRole, r.Neighbour);
    item->setData(btcAltitude, Qt::UserRole, r.Altitude);
    // A field without neighbour cannot be the reference.
    if (r.Disabled()) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
  }
  fTree->setSortingEnabled(true);
  fTree->sortByColumn(btcGCR, Qt::DescendingOrder);
  UpdateVisibility();
}

// The text of a cell: a ratio of 0.423 reads "42.3 %", a pitch of 6.5 reads "6.50". A field
// without neighbour shows INF as its pitch and N_A as its neighbour.
QString TBacktrackingForm::CellText(const TBacktrackingRow& aRow, int aColumn) const {
  switch (aColumn) {
    case btcNo: return QString::number(aRow.NoObjCreated);
    case btcName: return QString::fromStdString(aRow.Name);
    case btcPitch: return aRow.Disabled() ? QStringLiteral("INF") : BacktrackNum(aRow.MinPitch, 2);
    case btcGCR: return std::isfinite(aRow.GCR()) ? BacktrackNum(aRow.GCR() * 100.0, 1) + QStringLiteral(" %") : QStringLiteral("INF");
    case btcNeighbour:
      if (aRow.Disabled()) return UiText("N_A");
      // Here -1 is not a mode: the nearest neighbour is a tracker of the same field, so the cell
      // gives the field's number of trackers in place of a neighbour's number.
      if (aRow.Neighbour == -1)
        return UiText("Array1", toCapital) + QStringLiteral(" (") + QString::number(aRow.NTrackers) + QLatin1Char(' ') +
               UiText("Trackers") + QLatin1Char(')');
      return QString::number(aRow.Neighbour);
    case btcAltitude: return BacktrackNum(aRow.Altitude, 2);
    default: return {};
  }
}

QString TBacktrackingForm::FilterText() const { return TrackerNameFilter(fFilter); }

// Hides the rows whose name does not contain the filter's text; an empty filter shows them all.
// The name is put in lower case here, so the filter must come in lower case too. Hidden rows stay
// in fRows and still count in the check.
void TBacktrackingForm::UpdateVisibility() {
  const QString f = FilterText();
  for (int i = 0; i < fTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = fTree->topLevelItem(i);
    item->setHidden(!f.isEmpty() && !item->text(btcName).toLower().contains(f));
  }
}

// The row of the field chosen as reference, or null in automatic and typed mode, or when that
// field is no longer in the table or has no neighbour. Finding one also switches the automatic
// mode off, so Refresh must call this before it reads fAutoBT.
const TBacktrackingRow* TBacktrackingForm::ReferenceRow() {
  if (fPlane == nullptr) return nullptr;
  for (const TBacktrackingRow& r : fRows)
    if (r.NoObjCreated == fPlane->BTNoTrackers[1] && !r.Disabled()) {
      fAutoBT = false;
      return &r;
    }
  return nullptr;
}

// Brings the plane, the check and the display into agreement; to be called after any change of the
// mode, the reference or the rows. With backtracking off it leaves the plane as it is and shows an
// empty check.
void TBacktrackingForm::Refresh() {
  fInRefresh = true;
  const bool on = fPlane != nullptr && (fPlane->Calcul & kPCBacktracking) != 0;
  const TBacktrackingRow* ref = on ? ReferenceRow() : nullptr;
  SetControlsEnabled({fParamsBox, fFilterBox, fTree, fExportBtn}, on);
  // The geometry can be typed only in manual mode: automatic values come from the scene, those of
  // a reference from its field.
  for (QLineEdit* e : {fPitch, fWidth, fLeftBand, fRightBand}) e->setReadOnly(!(on && ref == nullptr && !fAutoBT));
  fNHighGCR = 0;
  fCheck = {};
  if (on) {
    // First the mode without a reference, then the reference's numbers over it. A reference that
    // has left the table thus falls back to 0, with the last geometry kept as typed values. ref
    // points into fRows, so clearing the plane's numbers does not lose it. An empty table leaves
    // the numbers alone.
    if (!fRows.empty()) fPlane->BTNoTrackers[1] = fPlane->BTNoTrackers[2] = fAutoBT ? -1 : 0;
    if (ref != nullptr) {
      // The reference's own geometry, looked up by its number: the field may be gone since the rows were made.
      if (const auto* t = dynamic_cast<const TShdTrackerField*>(fScene.ObjectsList.ShdObjectByCreated(ref->NoObjCreated))) {
        fPlane->Pitch = ref->MinPitch;
        fPlane->LargCapt = t->LargBT();
        fPlane->LargHaut = t->Cadre1BT();
        fPlane->LargBas = t->Cadre2BT();
        fPlane->BTNoTrackers[1] = ref->NoObjCreated;
        fPlane->BTNoTrackers[2] = ref->Neighbour;
      }
    }
    // Counted after the reference's geometry is in the plane, since the plane is what the rows are
    // measured against.
    fNHighGCR = BacktrackingHighGCRTrackers(fRows, *fPlane, BacktrackingHighGCRThreshold());
    int nTrackers = 0;
    for (const TBacktrackingRow& r : fRows) nTrackers += r.NTrackers;
    fCheck = VerifBacktracking(fPlane, nTrackers, fNHighGCR, fIsPitchDiff);
  }
  QString mode = UiText("None", toCapital);
  if (on) {
    const int k = fPlane->BTNoTrackers[1];
    mode = UiText(k == -1 ? "Automatic" : k == 0 ? "Manuel" : "SelectedTracker", toCapital);
  }
  fModeLabel->setText(UiText("Mode", toCapital) + QStringLiteral(" : ") + mode);
  fModeLabel->setEnabled(on);
  QFont bold = fModeLabel->font();
  bold.setBold(on);
  fModeLabel->setFont(bold);
  const QString message = QString::fromStdString(fCheck.EMessage);
  fWarning->setText(message);
  fWarning->setToolTip(message);
  QPalette wp = fWarning->palette();
  wp.setColor(QPalette::WindowText, ComponentSeverityColor(fCheck));
  fWarning->setPalette(wp);
  UpdateColours();
  // After the plane has its final values, and still under fInRefresh, so that changes it may
  // report are ignored.
  TransferController().StoreVariables();
  fInRefresh = false;
}

// Colours the trackers in the scene and the rows of the table by the same threshold.
// ColoursChanged, when set, lets the owner follow.
void TBacktrackingForm::UpdateColours() {
  const bool on = fPlane != nullptr && (fPlane->Calcul & kPCBacktracking) != 0;
  ColourBacktrackingTrackers(fScene, fRows, on ? fPlane : nullptr, BacktrackingHighGCRThreshold(), false);
  if (ColoursChanged) ColoursChanged();
  const double planeGCR = fPlane != nullptr ? fPlane->GetGCR(true) : 0.0;
  const double thresh = BacktrackingHighGCRThreshold();
  for (int i = 0; i < fTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = fTree->topLevelItem(i);
    const TBacktrackingRow& r = fRows[size_t(item->data(0, Qt::UserRole + 1).toInt())];
    const bool isRef = fPlane != nullptr && r.NoObjCreated == fPlane->BTNoTrackers[1];
    item->setIcon(btcSel, Icons16().IconOfName(isRef ? QStringLiteral("Checked") : QStringLiteral("Unchecked")));
    QColor colour;
    // The first match wins: the reference, then its neighbour, then the fields too dense for the
    // plane. With a plane ratio of 0.40 and a threshold of 0.02, a field at 0.43 is marked and one
    // at 0.41 is not.
    if (on && isRef) colour = kMainColour;
    else if (on && r.NoObjCreated == fPlane->BTNoTrackers[2]) colour = kSecondaryColour;
    else if (on && r.GCR() > planeGCR + thresh) colour = kHighGCRColour;
    QFont f = fTree->font();
    f.setBold(colour.isValid());
    for (int col = 0; col < btcCount; ++col) {
      item->setFont(col, f);
      // An empty brush removes the colour of an earlier pass, so a row that lost its role looks
      // plain again.
      item->setForeground(col, colour.isValid() ? QBrush(colour) : QBrush());
    }
  }
}

// A click in the choice column makes the row the reference; a second click on it lets it go.
// Clicking field 12 with neighbour 15 gives [12, 15]; clicking it again gives [0, 0], because
// ReferenceRow has meanwhile switched automatic off, and the values of field 12 stay in the edits
// as a start for typing.
void TBacktrackingForm::OnItemClicked(QTreeWidgetItem* aItem, int aColumn) {
  if (aItem == nullptr || aColumn != btcSel || fPlane == nullptr || !(aItem->flags() & Qt::ItemIsEnabled)) return;
  const TBacktrackingRow& r = fRows[size_t(aItem->data(0, Qt::UserRole + 1).toInt())];
  if (r.NoObjCreated != fPlane->BTNoTrackers[1]) {
    fPlane->BTNoTrackers[1] = r.NoObjCreated;
    fPlane->BTNoTrackers[2] = r.Neighbour;
  } else {
    fPlane->BTNoTrackers[1] = fPlane->BTNoTrackers[2] = fAutoBT ? -1 : 0;
  }
  Refresh();
}

// Opens the window or brings it to the front, with the filter emptied so that no tracker stays
// hidden from an earlier use. The table is made again only if the trackers moved or changed while
// the window was away.
void TBacktrackingForm::ShowWindow() {
  if (fFilter != nullptr) fFilter->clear();
  // Before the first opening the table is made as the dialog opens.
  if (ExecCount() > 0 && (fFillTreeNeeded || TrackersChanged())) {
    fScene.ObjectsList.ClearPitchLists();
    FillTrackerFieldsTree();
    if (fPlane != nullptr && fAutoBT) fScene.SetBackTrackingParams(*fPlane);
  }
  if (!isVisible()) ExecuteMDI();
  raise();
  if (FormReady()) Refresh();
}

bool TBacktrackingForm::TrackersChanged() const { return TrackersSignature(fScene) != fTrackersStr; }

void TBacktrackingForm::OnObjectMoved() {
  // Set before the early return, so that a hidden window remembers to make its table again in
  // ShowWindow; FillTrackerFieldsTree clears it.
  fFillTreeNeeded = true;
  if (!isVisible() || !FormReady()) return;
  // The pitches are measured again: the moved trackers' cached neighbours no longer hold.
  fScene.ObjectsList.ClearPitchLists();
  FillTrackerFieldsTree();
  if (fPlane != nullptr && fAutoBT) fScene.SetBackTrackingParams(*fPlane);
  SelectTracker(SelectedInView ? SelectedInView() : nullptr);
  Refresh();
}

void TBacktrackingForm::OnObjectSelected(const TShdTrackerField* aSelected) {
  // A need already noted is kept: a move that leaves the signature unchanged still has the table
  // made again.
  fFillTreeNeeded = fFillTreeNeeded || TrackersChanged();
  if (!isVisible() || !FormReady()) return;
  if (fFillTreeNeeded) {
    fScene.ObjectsList.ClearPitchLists();
    FillTrackerFieldsTree();
  }
  SelectTracker(aSelected);
  Refresh();
}

// Takes the view's selection over into the table and the plane. Null clears the selected rows but
// leaves the reference as it is, and a tracker hidden by the filter is not taken. It sets the
// numbers alone; the geometry follows in Refresh, which the callers run next.
void TBacktrackingForm::SelectTracker(const TShdTrackerField* aSelected) {
  QTreeWidgetItem* current = nullptr;
  for (int i = 0; i < fTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = fTree->topLevelItem(i);
    const TBacktrackingRow& r = fRows[size_t(item->data(0, Qt::UserRole + 1).toInt())];
    const bool mine = aSelected != nullptr && fPlane != nullptr && !item->isHidden() &&
                      r.NoObjCreated == aSelected->NoObjCreated;
    item->setSelected(mine && !r.Disabled());
    if (!mine) continue;
    // The tracker picked in the view is the reference; one without a neighbour cannot be, so the values are typed.
    fPlane->BTNoTrackers[1] = r.Disabled() ? 0 : r.NoObjCreated;
    fPlane->BTNoTrackers[2] = r.Disabled() ? 0 : r.Neighbour;
    if (!r.Disabled()) current = item;
  }
  if (current != nullptr) fTree->scrollToItem(current, QAbstractItemView::PositionAtCenter);
}

void TBacktrackingForm::done(int aResult) {
  // Whatever the way out, the trackers show their own colours again.
  ColourBacktrackingTrackers(fScene, fRows, nullptr, 0.0, true);
  if (ColoursChanged) ColoursChanged();
  // Decided before the base class closes the form, while the owner is told after it, and only for
  // an OK that changed something.
  const bool changed = aResult == mrOk && fChanged;
  TFormAnc::done(aResult);
  if (changed && SettingsChanged) SettingsChanged();
}

QString TBacktrackingForm::ExportText() const {
  if (fPlane == nullptr) return {};
  // The choice column shows an icon and has no text, so the export writes Yes or No there. aRow is
  // a place in the sorted tree, hence the way through the stored index.
  return TrackerTableText(fTree, [this](int aRow) {
    const TBacktrackingRow& r = fRows[size_t(fTree->topLevelItem(aRow)->data(0, Qt::UserRole + 1).toInt())];
    return UiText(r.NoObjCreated == fPlane->BTNoTrackers[1] ? "Yes" : "No", toCapital);
  });
}

void TBacktrackingForm::OnExport() { CopyTrackerTable(this, ExportText()); }

// Decides whether OK may close the form, and applies the settings if so; mrNone keeps it open.
// Refresh runs first so that the check and the reference's geometry match what is about to be
// accepted. With backtracking off the check is empty and cannot hold the form back.
int TBacktrackingForm::CanClose() {
  if (fPlane == nullptr) return mrOk;
  Refresh();
  // Fewer than two trackers, or trackers wider than their pitch, give no backtracking law: the simulation would run
  // on settings that cannot protect anything. The user mends them here or turns backtracking off.
  if (fCheck.HasFatalError()) {
    UiMessages().Tell(this, QString::fromStdString(fCheck.EMessage), UiText("Error", toCapital), mtError);
    return mrNone;
  }
  // Without a copy from the opening the settings count as changed. The lengths are compared
  // exactly, so the smallest edit counts.
  const TPlanCapteurs* in = fPlaneCopy->AtOpen();
  fChanged = in == nullptr || (in->Calcul & kPCBacktracking) != (fPlane->Calcul & kPCBacktracking) ||
             in->Pitch != fPlane->Pitch || in->LargCapt != fPlane->LargCapt || in->LargHaut != fPlane->LargHaut ||
             in->LargBas != fPlane->LargBas || in->BTNoTrackers[1] != fPlane->BTNoTrackers[1] ||
             in->BTNoTrackers[2] != fPlane->BTNoTrackers[2];
  // Leaving here spares the scene's shading tables, which would have to be computed again.
  if (!fChanged) return mrOk;
  fScene.SetSimulParEdited();
  // The trackers turn otherwise: the tables no longer hold.
  fScene.RAZTablesOmbrage(true);
  const bool on = (fPlane->Calcul & kPCBacktracking) != 0;
  for (TShdField* f : fScene.ObjectsList.Trackers()) {
    auto* trk = dynamic_cast<TShdTrackerField*>(f);
    if (trk == nullptr || trk->MutableTrackingPlane() == nullptr) continue;
    // Each tracker field has a plane of its own, so the settings are copied into it, also when
    // backtracking is turned off. Just the backtracking bit of Calcul is touched, in the plane and
    // in the field; the other bits are kept.
    TPlanCapteurs& own = *trk->MutableTrackingPlane();
    own.Calcul = on ? (own.Calcul | kPCBacktracking) : (own.Calcul & ~kPCBacktracking);
    own.Pitch = fPlane->Pitch;
    own.LargCapt = fPlane->LargCapt;
    own.LargHaut = fPlane->LargHaut;
    own.LargBas = fPlane->LargBas;
    own.BTNoTrackers[1] = fPlane->BTNoTrackers[1];
    own.BTNoTrackers[2] = fPlane->BTNoTrackers[2];
    const uint32_t bit = 1u << kTrkBacktrackingBit;
    trk->Calcul = on ? (trk->Calcul | bit) : (trk->Calcul & ~bit);
  }
  return mrOk;
}

}  // namespace tarvik::ui
