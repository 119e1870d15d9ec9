/*
 * Lets the user choose which tracker, and which of its tables, represents the others, and shows
 * that choice in a list and as colours in the scene. The working choice is fPick; fMode mirrors
 * its mode as an integer for the radio buttons. Every change, whether from a control, a click in
 * the list or a selection in the scene, updates fPick and then calls Refresh, which rebuilds the
 * table numbers, finds the masking trackers and recolours list and scene. The scene's stored
 * choice is read by ShowWindow and written by CanClose.
 */
#include "ui/shading/dialogs/partial_system_form.h"

#include <algorithm>

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/png_image_list.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/dialogs/tracker_list.h"
#include "ui/shading/editor/shd_object_icons.h"
#include "util/text/numeric.h"

namespace tarvik::ui {

namespace {

// The choice column holds only an icon, so code that needs its state compares the row's number
// with fPick.NoRefField.
enum tPSColumn : int { pscSel = 0, pscNo, pscName, pscCount };
// The number given to the object at creation, kept on column 0 of each row. It identifies the
// tracker whatever the sort order or the name.
constexpr int kPSNoRole = Qt::UserRole + 1;

// The central tracker is the program's choice, not the user's: its colours are shown lighter (luminance 200 of
// 240).
QColor Lighter(uint32_t aBgr) { return QColorOfBgr(ColorWithLuminance(aBgr, 200)); }

class TPSItem final : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Numbers are compared as integers, so 9 comes before 10, which a text comparison would reverse.
  // Names follow the user's locale. In the choice column no row is less than another, so sorting
  // by it sets no order.
  bool operator<(const QTreeWidgetItem& aOther) const override {
    const int col = treeWidget() != nullptr ? treeWidget()->sortColumn() : pscName;
    if (col == pscNo) return data(0, kPSNoRole).toInt() < aOther.data(0, kPSNoRole).toInt();
    if (col == pscName) return QString::localeAwareCompare(text(pscName), aOther.text(pscName)) < 0;
    return false;
  }
};

// Padded to three characters: 7 becomes two blanks and 7.
QString TableNo(int aNo) { return QString::number(aNo).rightJustified(3, QLatin1Char(' ')); }

}  // namespace

// Only builds the controls; OnExecute binds them to variables, and SetTextLanguage fills the
// legend texts and the list headers.
TPartialSystemForm::TPartialSystemForm(QWidget* aParent, TShdScene& bScene)
    : TFormAnc(aParent, QStringLiteral("PartialSystemForm")), fScene(bScene) {
  setObjectName(QStringLiteral("PartialSystemForm"));
  SetHelpScreen(kPartialSystemHelpTopic);
  SetCaption(this, {"TrackersDiffuseShadingDefinition", toCapital});
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  auto* partial = new QGroupBox(this);
  partial->setObjectName(QStringLiteral("PartialSystemGroupB"));
  SetCaption(partial, {"PartialSystem", toCapital});
  auto* pl = new QVBoxLayout(partial);
  for (const char* key : {"PartialSystem_MainDescription", "PartialSystem_SubDescription"}) {
    auto* l = new QLabel(partial);
    l->setWordWrap(true);
    SetCaption(l, {key, toCapital});
    pl->addWidget(l);
  }
  auto* help = new QPushButton(partial);
  help->setObjectName(QStringLiteral("PartialSystemHelpBtn"));
  SetCaption(help, {"UiHelp", toCapital});
  connect(help, &QPushButton::clicked, this, [this] { WHelp(kPartialSystemHelpTopic); });
  pl->addWidget(help, 0, Qt::AlignLeft);
  top->addWidget(partial, 1);
  auto* colours = new QGroupBox(this);
  colours->setObjectName(QStringLiteral("ColorGroupB"));
  SetCaption(colours, {"Color", toCapital});
  auto* cl = new QGridLayout(colours);
  // The order is tied to the row tests below: row 0 is the reference tracker, row 1 the masks.
  const std::pair<const char*, uint32_t> legend[] = {{"ShadedTracker", kPartialRefColour},
                                                     {"ShadingMask", kPartialMaskColour}};
  int row = 0;
  for (const auto& [key, colour] : legend) {
    (void)key;
    auto* mark = new QLabel(QString(QChar(0x25A0)), colours);
    mark->setObjectName(row == 0 ? QStringLiteral("MainCLabel") : QStringLiteral("MaskCLabel"));
    QPalette p = mark->palette();
    p.setColor(QPalette::WindowText, QColorOfBgr(colour));
    mark->setPalette(p);
    cl->addWidget(mark, row, 0);
    auto* text = new QLabel(colours);  // ": " and the key's text, set with the window's texts
    // SetTextLanguage finds these labels by name, so a name changed here must change there too.
    text->setObjectName(row == 0 ? QStringLiteral("MainLabel") : QStringLiteral("MaskLabel"));
    cl->addWidget(text, row, 1);
    ++row;
  }
  cl->setRowStretch(row, 1);
  top->addWidget(colours);
  layout->addLayout(top);

  auto* middle = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* options = new QGroupBox(this);
  options->setObjectName(QStringLiteral("OptionsGroupB"));
  SetCaption(options, {"Options", toCapital});
  auto* ol = new QVBoxLayout(options);
  // The position in both arrays is also the value of tPartialSystemMode that the button stands
  // for, since OnExecute binds button i to value i and casts it back. A new mode must keep the
  // three in step.
  const char* names[] = {"AutomaticRadioB", "AllTrackersRadioB", "CentralTrackerRadioB", "CustomTrackerRadioB"};
  const char* keys[] = {"Automatic", "AllTrackers", "CentralTracker", "CustomTracker"};
  for (int i = 0; i < 4; ++i) {
    fRadios[i] = new QRadioButton(options);
    fRadios[i]->setObjectName(QString::fromLatin1(names[i]));
    SetCaption(fRadios[i], {keys[i], toCapital});
    ol->addWidget(fRadios[i]);
  }
  auto* sub = new QGridLayout;
  fSubField = AddRow(sub, 0, {"SubFieldNo", toCapital}, new QComboBox(options), {}, QStringLiteral("SubFieldNoComboB"));
  ol->addLayout(sub);
  left->addWidget(options);
  fWarning = AddTrackerInfoPanel(this, left, QStringLiteral("WarningLabel"));
  left->addStretch(1);
  middle->addLayout(left);
  auto* right = new QVBoxLayout;
  fFilter = AddTrackerNameFilter(*this, right, fFilterBox, [this] { UpdateVisibility(); });
  // A plain tree widget: its rows are narrowed by the name filter above, and a click in the choice column picks the
  // reference field; no cell is edited in place or filtered by value.
  fTree = new QTreeWidget(this);
  fTree->setObjectName(QStringLiteral("TrackerFieldsTree"));
  fTree->setRootIsDecorated(false);
  fTree->setColumnCount(pscCount);
  fTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  fTree->setSortingEnabled(true);
  fTree->sortByColumn(pscName, Qt::AscendingOrder);
  fTree->setMinimumSize(360, 200);
  connect(fTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i, int c) { OnItemClicked(i, c); });
  right->addWidget(fTree, 1);
  middle->addLayout(right, 1);
  layout->addLayout(middle, 1);

  AddButtonRow(layout, brOKCancel | brHelp);
  fExportBtn = ButtonRow()->AddButton(QStringLiteral("ExportBtn"), {"Export", toCapital},
                                      [this] { CopyTrackerTable(this, ExportText()); });
  resize(900, 520);
}

TPartialSystemForm::~TPartialSystemForm() = default;

void TPartialSystemForm::OnExecute() {
  TTransferController& c = TransferController();
  // Four bindings share fMode, one per button, each with its own identifier from kPartialModeId up
  // to kPartialModeId + 3.
  for (int i = 0; i < 4; ++i) c.AddRecInt(kPartialModeId + i, i, fMode, fRadios[i]);
  c.AddRecInt(kPartialSubFieldId, fPick.NoSubField, fSubField);
  c.OnVariableChanged = [this] {
    // Refresh refills the controls itself; without this test, a change reported meanwhile would
    // start it again from within.
    if (fInRefresh) return;
    fPick.Mode = static_cast<tPartialSystemMode>(fMode);
    // Any of the four identifiers may be the one that changed, so all are asked. A change of table
    // alone skips the block below and keeps the reference tracker.
    const bool modeChanged = ControlIDChanged(kPartialModeId) || ControlIDChanged(kPartialModeId + 1) ||
                             ControlIDChanged(kPartialModeId + 2) || ControlIDChanged(kPartialModeId + 3);
    if (modeChanged) {
      // The custom mode also starts from the central tracker, which gives the user a valid
      // reference to move away from.
      if (TrackerMode()) {
        SetCentralTracker();
      } else {
        // The modes without a tracker are held in the reference number itself; ShowWindow decodes
        // them with the reverse function.
        fPick.NoRefField = PartialSystemModeToNoRefField(fPick.Mode);
        fPick.NoSubField = 1;
      }
    }
    Refresh();
  };
}

void TPartialSystemForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  if (auto* l = findChild<QLabel*>(QStringLiteral("MainLabel"))) l->setText(QStringLiteral(": ") + UiText("ShadedTracker", toCapital));
  if (auto* l = findChild<QLabel*>(QStringLiteral("MaskLabel"))) l->setText(QStringLiteral(": ") + UiText("ShadingMask", toCapital));
  fTree->setHeaderLabels({UiText("Select_short", toCapital), QStringLiteral("#"), UiText("FieldName", toCapital)});
}

// True when NoRefField designates an actual tracker rather than a mode.
bool TPartialSystemForm::TrackerMode() const {
  return fPick.Mode == tPartialSystemMode::psmUserCentral || fPick.Mode == tPartialSystemMode::psmUserCustom;
}

// Reloads the choice from the scene at each call, so a choice not stored by CanClose is dropped.
void TPartialSystemForm::ShowWindow() {
  fPick.NoRefField = fScene.PartialOmbrageNoRefField;
  // Table numbers start at 1; a stored 0 is read as the first table.
  fPick.NoSubField = std::max(1, fScene.PartialOmbrageNoSubField);
  fPick.Mode = PartialSystemNoRefFieldToMode(fPick.NoRefField);
  // The central tracker is worked out again instead of trusting the stored number, as the scene
  // may have changed since.
  if (fPick.Mode == tPartialSystemMode::psmUserCentral) SetCentralTracker();
  fMode = static_cast<int>(fPick.Mode);
  fFilter->clear();
  if (fFillTreeNeeded || TrackersChanged() || fTree->topLevelItemCount() == 0) {
    FillTree();
    // Has to follow FillTree, because RefItem searches the rows: a stored tracker that is gone
    // from the scene is replaced by the central one.
    if (TrackerMode() && RefItem() == nullptr) SetCentralTracker();
  }
  if (!isVisible()) ExecuteMDI();
  raise();
  Refresh();
}

// CentralTrackerPick answers a whole choice, mode included, so fMode is copied back from it to
// keep the two equal.
void TPartialSystemForm::SetCentralTracker() {
  const tPartialSystemMode mode = fPick.Mode;
  fPick = CentralTrackerPick(fScene, mode);
  fMode = static_cast<int>(fPick.Mode);
}

// Compares with the signature taken at the last filling, which avoids rebuilding the list when the
// trackers are the same.
bool TPartialSystemForm::TrackersChanged() const { return TrackersSignature(fScene) != fTrackersStr; }

void TPartialSystemForm::FillTree() {
  // With sorting on, rows could move while their texts are being set. Turning it on again below
  // sorts them once.
  fTree->setSortingEnabled(false);
  fTree->clear();
  for (const auto& o : fScene.Objects()) {
    // Empty entries and objects of other types get no row.
    if (!o || o->ObjPVType != pvShdArrayTracking) continue;
    auto* item = new TPSItem(fTree);
    item->setData(0, kPSNoRole, o->NoObjCreated);
    item->setText(pscNo, QString::number(o->NoObjCreated));
    item->setText(pscName, QString::fromStdString(o->Comment));
    item->setIcon(pscName, ShdObjectIcon(o->GetIconName()));
  }
  fTrackersStr = TrackersSignature(fScene);
  fFillTreeNeeded = false;
  fTree->setSortingEnabled(true);
  // New rows start visible, so the current name filter has to be applied again.
  UpdateVisibility();
  for (int c = 0; c < pscCount; ++c) fTree->resizeColumnToContents(c);
}

// Rows are hidden, not removed, so RefItem and the colouring still reach them. Names are lowered
// before the search, which therefore needs a filter text in lower case.
void TPartialSystemForm::UpdateVisibility() {
  const QString f = TrackerNameFilter(fFilter);
  for (int i = 0; i < fTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = fTree->topLevelItem(i);
    item->setHidden(!f.isEmpty() && !item->text(pscName).toLower().contains(f));
  }
}

// Searches row by row because sorting changes positions. Answers null when no listed tracker has
// the reference number, as after its deletion.
QTreeWidgetItem* TPartialSystemForm::RefItem() const {
  for (int i = 0; i < fTree->topLevelItemCount(); ++i)
    if (fTree->topLevelItem(i)->data(0, kPSNoRole).toInt() == fPick.NoRefField) return fTree->topLevelItem(i);
  return nullptr;
}

// Brings list, table numbers and scene colours in line with fPick. The order counts: the table
// number is clamped before the masks are sought with it, and the masks are known before anything
// is coloured. It does not choose another reference; callers do that first.
void TPartialSystemForm::Refresh() {
  fInRefresh = true;
  const bool trackerMode = TrackerMode();
  const bool custom = fPick.Mode == tPartialSystemMode::psmUserCustom;
  fSubField->setEnabled(custom);
  fFilterBox->setEnabled(trackerMode);
  // The filter box is disabled outside the tracker modes, so a text left in it would hide rows
  // with no way to bring them back.
  if (!trackerMode && !fFilter->text().isEmpty()) fFilter->clear();
  fTree->setEnabled(trackerMode);
  fExportBtn->setEnabled(trackerMode);

  // Stays null when the number designates no object or one of another class; there is then one
  // table and no mask.
  auto* tracker = trackerMode ? dynamic_cast<TShdTrackerField*>(fScene.ObjectsList.ShdObjectByCreated(fPick.NoRefField))
                              : nullptr;
  const int tables = tracker != nullptr ? std::max<int>(1, tracker->NTablesInArray) : 1;
  // A table kept from a larger tracker is brought back into range: 5 on a tracker of 3 tables
  // becomes 3.
  fPick.NoSubField = std::clamp(fPick.NoSubField, 1, tables);
  {
    // Clearing and refilling a combo box changes its current entry, which would otherwise be
    // signalled as a choice by the user.
    const QSignalBlocker block(fSubField);
    fSubField->clear();
    for (int k = 1; k <= tables; ++k) fSubField->addItem(TableNo(k));
  }
  fMasking.clear();
  if (tracker != nullptr) fMasking = MaskingObjects(fScene, *tracker, fPick.NoSubField);
  if (QTreeWidgetItem* ref = RefItem(); ref != nullptr && trackerMode) fTree->scrollToItem(ref, QAbstractItemView::PositionAtCenter);

  // The list: the representative and its masks in their colours, a pick only in the custom mode.
  const bool lighter = fPick.Mode == tPartialSystemMode::psmUserCentral;
  for (int i = 0; i < fTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = fTree->topLevelItem(i);
    const int no = item->data(0, kPSNoRole).toInt();
    const bool isRef = no == fPick.NoRefField;
    const bool isMask = std::find(fMasking.begin(), fMasking.end(), no) != fMasking.end();
    // Rows can be used only in the custom mode; in the central mode they show the result.
    item->setDisabled(!custom);
    item->setIcon(pscSel, Icons16().IconOfName(isRef ? QStringLiteral("Checked") : QStringLiteral("Unchecked")));
    QFont f = item->font(pscName);
    f.setBold(trackerMode && (isRef || isMask));
    QColor c = fTree->palette().color(QPalette::Text);
    if (trackerMode && (isRef || isMask)) {
      // The reference colour wins should a tracker be both reference and mask.
      const uint32_t bgr = isRef ? kPartialRefColour : kPartialMaskColour;
      c = lighter ? Lighter(bgr) : QColorOfBgr(bgr);
    }
    // Starts after the choice column, which has no text to colour.
    for (int col = pscNo; col < pscCount; ++col) {
      item->setFont(col, f);
      item->setForeground(col, c);
    }
  }
  // The last argument is true outside the tracker modes, the same value that done passes to give
  // the trackers their own colours back.
  ColourPartialSystem(fScene, fPick.NoRefField, fMasking, !trackerMode);
  if (ColoursChanged) ColoursChanged();
  fMode = static_cast<int>(fPick.Mode);
  // Comes after the combo box has its entries again, so that the table number has one to select,
  // and before fInRefresh is released, so that OnVariableChanged ignores it.
  TransferController().StoreVariables();
  fInRefresh = false;
}

// Only a click in the choice column of the custom mode picks a tracker. Clicking the current
// reference changes nothing and so keeps its table; another tracker starts again at table 1.
void TPartialSystemForm::OnItemClicked(QTreeWidgetItem* aItem, int aColumn) {
  if (aItem == nullptr || fPick.Mode != tPartialSystemMode::psmUserCustom || aColumn != pscSel) return;
  const int no = aItem->data(0, kPSNoRole).toInt();
  if (no == fPick.NoRefField) return;
  fPick.NoRefField = no;
  fPick.NoSubField = 1;
  Refresh();
}

// Masks are sought again because they can change with a tracker's position. A hidden window needs
// nothing, as ShowWindow refreshes.
void TPartialSystemForm::OnObjectMoved() {
  if (isVisible()) Refresh();
}

void TPartialSystemForm::OnObjectSelected(TShdTrackerField* aSelected) {
  // Noted even while the window is hidden, so that the next ShowWindow refills the list.
  if (TrackersChanged()) fFillTreeNeeded = true;
  if (!isVisible()) return;
  // The list is refilled before the search below, otherwise a tracker just added would not be
  // found.
  if (fFillTreeNeeded) {
    FillTree();
    if (RefItem() == nullptr) SetCentralTracker();
  }
  fTree->clearSelection();
  // In the other modes a selection in the scene leaves the reference as it is. A null aSelected
  // only clears the list's selection.
  if (fPick.Mode == tPartialSystemMode::psmUserCustom && aSelected != nullptr) {
    for (int i = 0; i < fTree->topLevelItemCount(); ++i)
      if (QTreeWidgetItem* item = fTree->topLevelItem(i); item->data(0, kPSNoRole).toInt() == aSelected->NoObjCreated) {
        item->setSelected(true);
        if (aSelected->NoObjCreated != fPick.NoRefField) {
          fPick.NoRefField = aSelected->NoObjCreated;
          fPick.NoSubField = 1;
        }
      }
  }
  Refresh();
}

// The first column shows an icon without text, so the function passed here supplies Yes or No for
// each row instead.
QString TPartialSystemForm::ExportText() const {
  return TrackerTableText(fTree, [this](int aRow) {
    return UiText(fTree->topLevelItem(aRow)->data(0, kPSNoRole).toInt() == fPick.NoRefField ? "Yes" : "No", toCapital);
  });
}

// The only place where the choice reaches the scene's stored values; until then only the colours
// there have changed. The mode is taken from fMode, which the radio buttons write.
int TPartialSystemForm::CanClose() {
  fPick.Mode = static_cast<tPartialSystemMode>(fMode);
  StorePartialSystem(fScene, fPick);
  return mrOk;
}

void TPartialSystemForm::done(int aResult) {
  // Whatever the way out, the trackers show their own colours again.
  ColourPartialSystem(fScene, 0, {}, true);
  // Told before the base class ends the dialog, so that the restored colours are reported while
  // the window still exists.
  if (ColoursChanged) ColoursChanged();
  TFormAnc::done(aResult);
}

}  // namespace tarvik::ui
