#include "ui/framework/object_choice_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>

#include "base/databases/component_lists.h"
#include "base/databases/component_table.h"
#include "base/databases/database_lists.h"
#include "base/databases/list_display.h"
#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "base/objects/obj_load.h"
#include "project/project/variant_files.h"
#include "site/meteo_lists.h"
#include "site/site_lists.h"
#include "ui/framework/column_list_box.h"
#include "ui/framework/recycle_bin.h"
#include "ui/framework/screen_fit.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/file_utils.h"
#include "util/tags/enum_labels.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

// The wait cursor while a list is rebuilt, given back however the rebuild ends.
struct TChoiceWaitCursor {
  TChoiceWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TChoiceWaitCursor() { QApplication::restoreOverrideCursor(); }
  TChoiceWaitCursor(const TChoiceWaitCursor&) = delete;
  TChoiceWaitCursor& operator=(const TChoiceWaitCursor&) = delete;
};

// The texts of this dialog start with a capital.
QString ChoiceFormText(std::string_view aKey, tTextOptions aOptions = toCapital) { return UiText(aKey, aOptions); }

// The help page of each kind's choice; the other kinds keep the dialog's own.
int ChoiceFormHelpTopic(tObjPVType aKind) {
  switch (aKind) {
    case pvSite: return 203;
    case pvModule: return 419;
    case pvGInverter: return 430;
    case pvBattery: return 438;
    case pvRegulator: return 84;
    case pvPump: return 570;
    case pvRegulPumping: return 584;
    case pvAddress: return 86;
    case pvClient: return 1000;
    default: return 0;
  }
}

// The sort keys of the kinds that have them. A generator list is not sorted (its files have no database line):
// sort keys would sort nothing there.
bool ChoiceFormSortKeys(tObjPVType aKind, const char*& bKey1, const char*& bKey2) {
  switch (aKind) {
    case pvModule: bKey1 = "NominalPower"; bKey2 = "Technology"; return true;
    case pvGInverter: bKey1 = "NominalPower"; bKey2 = "OperatingVoltage"; return true;
    case pvBattery: bKey1 = "NominalVoltage"; bKey2 = "Capacity"; return true;
    case pvRegulator: bKey1 = "ChargingCurrent"; bKey2 = "LoadCurrent"; return true;
    case pvPump: bKey1 = "PumpPower"; bKey2 = "PumpMaxHead"; return true;
    case pvRegulPumping: bKey1 = "Power"; bKey2 = "ControlType"; return true;
    default: return false;
  }
}

// What the site choice remembers from one call to the next (the databases tool reopens the list where the user left
// it while a site was edited): the row and the country box entry at the last New or Open, and whether to use them.
int gChoiceFormSiteIndex = 0;
int gChoiceFormCountryIndex = 0;
bool gChoiceFormKeepSiteSelection = false;

// The address list's SelOption bits and the captions of their check boxes: the categories, then the components
// a contact deals in.
struct TChoiceFormSelBit {
  int ID;  // of its binding
  int Bit;
  const char* Name;
  const char* Key;
  bool Category;
};
constexpr TChoiceFormSelBit kChoiceFormSelBits[] = {
    {111, 4, "ManufactCheckB", "Manufacturer", true},  {112, 5, "RetailerCheckB", "Retailer", true},
    {113, 7, "PersonalCheckB", "PersonalContact", true}, {114, 8, "PVModuleCheckB", "PVModules", false},
    {115, 9, "InverterCheckB", "Inverters", false},     {116, 10, "BatteryCheckB", "Batteries", false},
    {117, 11, "RegulatorCheckB", "Controllers", false}, {118, 12, "PumpsCheckB", "Pumps", false},
    {120, 14, "GenSetCheckB", "Genset", false}};

// The ids of the other bindings: the sort key (one per button, 101 to 103 for the keys 1 to 3), the battery
// technology, the search text.
constexpr int kChoiceFormSortID = 101;
// Grid inverters: the grid frequencies listed, bits 0 (50 Hz) and 1 (60 Hz) of the dialog's FreqChoice.
constexpr int kChoiceFormF50HzID = 109;
constexpr int kChoiceFormF60HzID = 110;
constexpr int kChoiceFormTechnoID = 121;
constexpr int kChoiceFormSearchID = 130;

bool ChoiceFormIsComponentKind(tObjPVType aKind) {
  return aKind == pvModule || aKind == pvGInverter || aKind == pvBattery || aKind == pvRegulator ||
         aKind == pvPump || aKind == pvRegulPumping;
}

// The progress of a database read shown in the dialog's group: the list moves the bar and shows or hides the
// group and its label. Reads run on the main thread: what changes is painted at once, no events are handled.
class TChoiceFormProgressBar final : public TProgressBarControl {
 public:
  explicit TChoiceFormProgressBar(QProgressBar* aBar) : fBar(aBar) {}
  void SetPosition(int aPosition) override { fBar->setValue(std::clamp(aPosition, 0, 100)); }

 private:
  QProgressBar* fBar;
};

class TChoiceFormProgressPart final : public TProgressGroup {
 public:
  TChoiceFormProgressPart(QWidget* aWidget, QLabel* aLabel) : fWidget(aWidget), fLabel(aLabel) {}
  void SetVisible(bool aVisible) override {
    fWidget->setVisible(aVisible);
    if (aVisible && fWidget->isVisible()) fWidget->repaint();
  }
  void SetText(const std::string& aText) override {
    if (fLabel) fLabel->setText(QString::fromStdString(aText));
  }
  // aColor is $00BBGGRR.
  void SetColor(uint32_t aColor) override {
    QPalette palette = fWidget->palette();
    palette.setColor(QPalette::Window, QColor(aColor & 0xFF, (aColor >> 8) & 0xFF, (aColor >> 16) & 0xFF));
    fWidget->setPalette(palette);
    fWidget->setAutoFillBackground(true);
  }

 private:
  QWidget* fWidget;
  QLabel* fLabel;
};

// The definition dialogs registered by their kinds.
std::map<tObjPVType, TDefinitionDialog>& ChoiceFormDefinitionDialogs() {
  static std::map<tObjPVType, TDefinitionDialog> dialogs;
  return dialogs;
}

// The preferences' last entry of a kind chosen in the databases tool; none for generators.
int32_t* ChoiceFormLastNumber(tObjPVType aKind) {
  if (!InitVar) return nullptr;
  switch (aKind) {
    case pvSite: return &InitVar->LastSite;
    case pvModule: return &InitVar->LastPVModule;
    case pvGInverter: return &InitVar->LastGridInverter;
    case pvBattery: return &InitVar->LastBatt;
    case pvRegulator: return &InitVar->LastRegul;
    case pvPump: return &InitVar->LastPump;
    case pvRegulPumping: return &InitVar->LastRegulPmp;
    case pvAddress: return &InitVar->LastSeller;
    case pvClient: return &InitVar->LastClient;
    default: return nullptr;
  }
}

// The system kinds of the project chooser, with the header texts of their groups.
struct TChoiceFormSystemKind {
  tSystemType Kind;
  const char* Key;
};
constexpr TChoiceFormSystemKind kChoiceFormSystemKinds[] = {{stGrid, "GridConnectedProjects"},
                                                            {stDCGrid, "DCGridProjects"},
                                                            {stBattery, "StandAloneProjects"},
                                                            {stPumping, "PumpingProjects"},
                                                            {stNone, "UndefinedSystemProjects"}};

}  // namespace

TChoixObjetPVForm::TChoixObjetPVForm(QWidget* aParent, TListeObjetsPV& aList, int aModeRetour, const QString& aTitle)
    : TFormAnc(aParent, QStringLiteral("ObjectChoice")), fListeObjPV(aList), fModeRetour(aModeRetour) {
  setObjectName(QStringLiteral("ComponentChoice"));
  Confirm = [this](const QString& aText) {
    return QMessageBox::question(this, ChoiceFormText("Warning"), aText) == QMessageBox::Yes;
  };
  Inform = [this](const QString& aCaption, const QString& aText) { QMessageBox::information(this, aCaption, aText); };
  RecycleDir = QString::fromStdString(UserRecycleBinDir());
  fColBox.ListBox = &fRows;
  BuildWidgets(aTitle);
  // Outer width fixed at 1180, outer height at least 700: the client area within the frame the window is given.
  const QMargins frame = ReservedFrameMargins(*this);
  setFixedWidth(1180 - frame.left() - frame.right());
  setMinimumHeight(700 - frame.top() - frame.bottom());
}

TChoixObjetPVForm::~TChoixObjetPVForm() {
  // The list outlives the dialog: it keeps no reference to the dialog's controls.
  TListeObjetsPV& l = fListeObjPV;
  // The box is the dialog's own member: the list only lets go of it.
  if (l.GetListColBox() == &fColBox) l.FreeAndNilDListColBox();
  if (l.ListBox == &fRows) l.ListBox = nullptr;
  if (l.ComboManuf == &fManuf) l.ComboManuf = nullptr;
  if (l.ComboBox2 == &fYearMode || l.ComboBox2 == &fCountry) l.ComboBox2 = nullptr;
  l.ComboBox3 = nullptr;
  l.CloseProgressBar();
}

TListeComposants* TChoixObjetPVForm::Components() const { return dynamic_cast<TListeComposants*>(&fListeObjPV); }

QCheckBox* TChoixObjetPVForm::SelOptionCheckB(int aBit) const {
  for (const auto& [bit, box] : fSelOptionBoxes)
    if (bit == aBit) return box;
  return nullptr;
}

QRadioButton* TChoixObjetPVForm::TriRadioB(int aKey) const {
  return qobject_cast<QRadioButton*>(fSortButtons->button(aKey));
}

void TChoixObjetPVForm::BuildWidgets(const QString& aTitle) {
  auto* layout = new QVBoxLayout(this);
  fTitleLabel = new QLabel(aTitle, this);
  fTitleLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon;"));
  fTitleLabel->setVisible(!aTitle.isEmpty());
  layout->addWidget(fTitleLabel);
  fMainInfoLabel = new QLabel(this);
  fMainInfoLabel->setStyleSheet(QStringLiteral("font-weight: bold; color: red;"));
  fMainInfoLabel->setAlignment(Qt::AlignCenter);
  fMainInfoLabel->hide();
  layout->addWidget(fMainInfoLabel);

  fSearchPanel = new QWidget(this);
  fSearchPanel->setObjectName(QStringLiteral("InfoPanel"));
  auto* panel = new QVBoxLayout(fSearchPanel);
  panel->setContentsMargins(0, 0, 0, 0);
  fInfoLabel = new QLabel(fSearchPanel);
  fInfoLabel->setObjectName(QStringLiteral("InfoLabel"));
  fInfoLabel->setStyleSheet(QStringLiteral("color: #0000CD; background: #DEE8F8;"));
  fInfoLabel->setWordWrap(true);
  fInfoLabel->hide();
  panel->addWidget(fInfoLabel);
  auto* search = new QHBoxLayout;
  panel->addLayout(search);
  search->addWidget(new QLabel(ChoiceFormText("Search"), fSearchPanel));
  fSearchEdit = new QLineEdit(fSearchPanel);
  fSearchEdit->setObjectName(QStringLiteral("SearchEdit"));
  fSearchEdit->setClearButtonEnabled(true);
  search->addWidget(fSearchEdit, 1);
  fCountryCombo = new QComboBox(fSearchPanel);
  fCountryCombo->setObjectName(QStringLiteral("CountryComboB"));
  fCountryCombo->setMinimumContentsLength(24);
  search->addWidget(fCountryCombo);
  layout->addWidget(fSearchPanel);

  // Addresses: the categories of contact and the components they deal in.
  fCategoryGroup = new QWidget(this);
  auto* categories = new QHBoxLayout(fCategoryGroup);
  categories->setContentsMargins(0, 0, 0, 0);
  categories->addWidget(new QLabel(ChoiceFormText("Category"), fCategoryGroup));
  fComponentGroup = new QWidget(this);
  auto* components = new QHBoxLayout(fComponentGroup);
  components->setContentsMargins(0, 0, 0, 0);
  components->addWidget(new QLabel(ChoiceFormText("Components"), fComponentGroup));
  for (const TChoiceFormSelBit& b : kChoiceFormSelBits) {
    QWidget* group = b.Category ? fCategoryGroup : fComponentGroup;
    auto* box = new QCheckBox(ChoiceFormText(b.Key), group);
    box->setObjectName(QString::fromLatin1(b.Name));
    static_cast<QHBoxLayout*>(group->layout())->addWidget(box);
    fSelOptionBoxes.emplace_back(b.Bit, box);
  }
  categories->addStretch(1);
  components->addStretch(1);
  layout->addWidget(fCategoryGroup);
  layout->addWidget(fComponentGroup);

  fSortGroup = new QWidget(this);
  auto* sort = new QHBoxLayout(fSortGroup);
  sort->setContentsMargins(0, 0, 0, 0);
  sort->addWidget(new QLabel(ChoiceFormText("SortBy"), fSortGroup));
  fSortButtons = new QButtonGroup(this);
  for (int k = 1; k <= 3; ++k) {
    auto* b = new QRadioButton(fSortGroup);
    b->setObjectName(QStringLiteral("Tri%1RadioB").arg(k));
    fSortButtons->addButton(b, k);
    sort->addWidget(b);
  }
  sort->addStretch(1);
  auto* sortRow = new QHBoxLayout;
  sortRow->addWidget(fSortGroup, 1);
  fFreqGroup = new QWidget(this);
  fFreqGroup->setObjectName(QStringLiteral("InverterFilterGroupB"));
  auto* freq = new QHBoxLayout(fFreqGroup);
  freq->setContentsMargins(0, 0, 0, 0);
  fF50HzCheckB = new QCheckBox(QStringLiteral("50 Hz"), fFreqGroup);
  fF50HzCheckB->setObjectName(QStringLiteral("F50HzCheckB"));
  fF60HzCheckB = new QCheckBox(QStringLiteral("60 Hz"), fFreqGroup);
  fF60HzCheckB->setObjectName(QStringLiteral("F60HzCheckB"));
  freq->addWidget(fF50HzCheckB);
  freq->addWidget(fF60HzCheckB);
  sortRow->addWidget(fFreqGroup);
  layout->addLayout(sortRow);

  auto* filters = new QHBoxLayout;
  fManufLabel = new QLabel(ChoiceFormText("Manufacturer"), this);
  fManufCombo = new QComboBox(this);
  fManufCombo->setObjectName(QStringLiteral("ManufComboBox"));
  fManufCombo->setMinimumContentsLength(20);
  fAvailLabel = new QLabel(ChoiceFormText("Availability"), this);
  fAvailCombo = new QComboBox(this);
  fAvailCombo->setObjectName(QStringLiteral("AvailComboB"));
  fTechnoLabel = new QLabel(ChoiceFormText("Technology"), this);
  fTechnoCombo = new QComboBox(this);
  fTechnoCombo->setObjectName(QStringLiteral("MainTechnoComboB"));
  // The project list shows the projects of one system kind only (the preferences' last one): without this box the
  // user could not reach a project of another kind from here.
  fSystemKindLabel = new QLabel(ChoiceFormText("UiSystemKind"), this);
  fSystemKindCombo = new QComboBox(this);
  fSystemKindCombo->setObjectName(QStringLiteral("SystemKindComboB"));
  for (const TChoiceFormSystemKind& k : kChoiceFormSystemKinds)
    fSystemKindCombo->addItem(ChoiceFormText(k.Key), static_cast<int>(k.Kind));
  for (QWidget* w : {static_cast<QWidget*>(fManufLabel), static_cast<QWidget*>(fManufCombo),
                     static_cast<QWidget*>(fAvailLabel), static_cast<QWidget*>(fAvailCombo),
                     static_cast<QWidget*>(fTechnoLabel), static_cast<QWidget*>(fTechnoCombo),
                     static_cast<QWidget*>(fSystemKindLabel), static_cast<QWidget*>(fSystemKindCombo)})
    filters->addWidget(w);
  filters->addStretch(1);
  layout->addLayout(filters);

  auto* progressGroup = new QGroupBox(this);
  progressGroup->setObjectName(QStringLiteral("ProgressCGroupB"));
  auto* progress = new QHBoxLayout(progressGroup);
  fProgressLabel = new QLabel(ChoiceFormText("ReadingDatabase", 0), progressGroup);
  fProgressLabel->setObjectName(QStringLiteral("ProgressCLabel"));
  fProgressBar = new QProgressBar(progressGroup);
  fProgressBar->setObjectName(QStringLiteral("ProgressCbar"));
  fProgressBar->setRange(0, 100);
  progress->addWidget(fProgressLabel);
  progress->addWidget(fProgressBar, 1);
  progressGroup->hide();
  fProgressGroup = progressGroup;
  layout->addWidget(fProgressGroup);
  fProgressBarAdapter = std::make_unique<TChoiceFormProgressBar>(fProgressBar);
  fProgressGroupAdapter = std::make_unique<TChoiceFormProgressPart>(fProgressGroup, nullptr);
  fProgressLabelAdapter = std::make_unique<TChoiceFormProgressPart>(fProgressLabel, fProgressLabel);

  fView = new TColumnListBox(this);
  fView->setObjectName(QStringLiteral("ComponentsLBox"));
  fView->SetColBox(&fColBox);
  fView->viewport()->installEventFilter(this);
  fView->installEventFilter(this);
  layout->addWidget(fView, 1);
  fDirNameLabel = new QLabel(this);
  layout->addWidget(fDirNameLabel);

  auto* buttons = new QHBoxLayout;
  // Registered captions: F9 texts them again.
  const auto button = [this](const char* aKey, tTextOptions aOptions) {
    auto* b = new QPushButton(this);
    SetCaption(b, {aKey, aOptions});
    return b;
  };
  // Its text follows the favourites mode (set where the mode changes).
  fFavoritesBtn = new QPushButton(ChoiceFormText("SetFavorites", 0), this);
  fFavoritesBtn->setToolTip(ChoiceFormText("DatabaseFavoritesHint", 0));
  fExportBtn = button("Export", toCapital);
  fExportBtn->setToolTip(ChoiceFormText("DatabaseExportHint", 0));
  fDeselectClientBtn = button("DeselectClient", toCapital);
  fDeselectClientBtn->setObjectName(QStringLiteral("DeselectClientBtn"));
  fNewBtn = button("New", toCapital);
  fDeleteBtn = button("Delete", toCapital);
  fOpenBtn = button("Open", toCapital);
  fCancelBtn = button("Cancel", toCapital);
  fOKBtn = button("OK", toCapital);
  fCloseBtn = button("Close", toCapital);
  fOKBtn->setDefault(true);
  buttons->addWidget(fFavoritesBtn);
  buttons->addWidget(fExportBtn);
  buttons->addWidget(fDeselectClientBtn);
  buttons->addStretch(1);
  for (QPushButton* b : {fNewBtn, fDeleteBtn, fOpenBtn, fCancelBtn, fOKBtn, fCloseBtn}) buttons->addWidget(b);
  layout->addLayout(buttons);

  connect(fSearchEdit, &QLineEdit::textEdited, this, [this](const QString& aText) { OnSearchEdited(aText); });
  connect(fCountryCombo, &QComboBox::activated, this, [this](int aIndex) { OnCountry(aIndex); });
  connect(fManufCombo, &QComboBox::activated, this, [this](int aIndex) { OnManufacturer(aIndex); });
  connect(fAvailCombo, &QComboBox::activated, this, [this](int aIndex) { OnAvailability(aIndex); });
  connect(fSystemKindCombo, &QComboBox::activated, this, [this](int aIndex) { OnSystemKind(aIndex); });
  connect(fView, &QTreeView::clicked, this, [this](const QModelIndex& aIndex) { OnRowClicked(aIndex.row()); });
  connect(fView, &QTreeView::doubleClicked, this, [this](const QModelIndex&) {
    if (fFavoritesON) return;
    if (OnDblClickClose) OnOK();
    else OnOpen();
  });
  connect(fView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    // The rows the user selected in the favourites mode (handed to the list when the mode is left) or for Export.
    if (!fFavoritesON && !fRows.MultiSelect) return;
    for (int r = 0; r < fRows.Count(); ++r)
      fRows.SetSelected(r, fView->selectionModel()->isRowSelected(r, QModelIndex()));
    UpdateButtons();
  });
  connect(fView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& aCurrent) {
            if (!fFavoritesON && aCurrent.isValid() && aCurrent.row() != fRows.ItemIndex) OnRowClicked(aCurrent.row());
          });
  connect(fFavoritesBtn, &QPushButton::clicked, this, [this] { OnFavorites(); });
  connect(fExportBtn, &QPushButton::clicked, this, [this] { OnExport(); });
  connect(fDeselectClientBtn, &QPushButton::clicked, this, [this] { OnDeselectClient(); });
  connect(fNewBtn, &QPushButton::clicked, this, [this] { OnNew(); });
  connect(fDeleteBtn, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(fOpenBtn, &QPushButton::clicked, this, [this] { OnOpen(); });
  connect(fOKBtn, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(fCancelBtn, &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(fCloseBtn, &QPushButton::clicked, this, [this] { OnClose(); });
  resize(1000, 600);
}

void TChoixObjetPVForm::OnExecute() {
  TListeObjetsPV& l = fListeObjPV;
  const tObjPVType kind = l.ObjPVTypeL;
  setWindowTitle(QString::fromStdString(ObjPVTypeChoiceTitle(kind, (fModeRetour & kChoiceDeleting) != 0)));
  if (const int topic = ChoiceFormHelpTopic(kind); topic != 0) SetHelpScreen(topic);

  const char* key1 = nullptr;
  const char* key2 = nullptr;
  const bool sortKeys = ChoiceFormSortKeys(kind, key1, key2);
  fSortGroup->setVisible(sortKeys);
  if (sortKeys) {
    TriRadioB(1)->setText(ChoiceFormText(key1));
    TriRadioB(2)->setText(ChoiceFormText(key2));
    TriRadioB(3)->setText(ChoiceFormText("Manufacturer"));
  }

  TListeComposants* comps = Components();
  const bool component = ChoiceFormIsComponentKind(kind) && comps != nullptr;
  for (QWidget* w : {static_cast<QWidget*>(fManufLabel), static_cast<QWidget*>(fManufCombo),
                     static_cast<QWidget*>(fAvailLabel), static_cast<QWidget*>(fAvailCombo)})
    w->setVisible(component);
  if (component) {
    l.ComboManuf = &fManuf;
    comps->FillYearModeCombo(&fYearMode, ymNone);
  }
  auto* batteries = dynamic_cast<TListeBatteries*>(&l);
  auto* regulators = dynamic_cast<TListeRegulators*>(&l);
  const bool techno = batteries != nullptr || regulators != nullptr;
  fTechnoLabel->setVisible(techno);
  fTechnoCombo->setVisible(techno);
  if (techno) {
    fTechnoLabel->setText(ChoiceFormText(batteries ? "Technology" : "BatteryControl"));
    for (TBattMainTechno t : {baAllTechno, baLithium, baLeadAcid})
      fTechnoCombo->addItem(QString::fromStdString(BattMainTechnoText(t)), static_cast<int>(t));
    const TBattMainTechno last = InitVar ? InitVar->LastBatTechno : baAllTechno;
    if (batteries) batteries->BattTechnoSelected = last;
    if (regulators) regulators->BattTechnoSelected = last;
    fTechnoCombo->setCurrentIndex(std::max(0, fTechnoCombo->findData(static_cast<int>(last))));
  }

  fSearchPanel->setVisible((fModeRetour & kChoiceSearch) != 0);
  fCountryCombo->setVisible(kind == pvSite && (fModeRetour & kChoiceSearch) != 0);
  fSystemKindLabel->setVisible(kind == pvProject);
  fSystemKindCombo->setVisible(kind == pvProject);
  fCategoryGroup->setVisible(kind == pvAddress);
  fComponentGroup->setVisible(kind == pvAddress);
  fDeselectClientBtn->hide();
  fSearchString.clear();
  fFavoritesON = false;
  fFavoritesBtn->setVisible(l.HasFavorites);
  if (l.HasFavorites && !l.FavoriteList) l.FavoriteList = std::make_unique<std::vector<std::string>>();
  fExportBtn->setVisible(kind == pvSite || kind == pvModule || kind == pvGInverter || kind == pvRegulator);
  fNewBtn->setVisible((fModeRetour & kChoiceNewBtn) != 0);
  fOpenBtn->setVisible((fModeRetour & kChoiceOpenBtn) != 0);
  fOKBtn->setVisible((fModeRetour & kChoiceOKBtn) != 0);
  fCloseBtn->setVisible((fModeRetour & kChoiceOKBtn) == 0);
  fCancelBtn->setVisible((fModeRetour & (kChoiceCancelBtn | kChoiceDeleting)) != 0);
  fDeleteBtn->setVisible((fModeRetour & kChoiceDeleteBtn) != 0);
  fSpecParam = 0;
  // Inverters of both grid frequencies are listed at first; a box cleared hides those made only for its grid.
  fFreqChoice = kind == pvGInverter ? 3 : 0;
  fFreqGroup->setVisible(kind == pvGInverter);
  if (kind == pvGInverter) fSpecParam = fFreqChoice;
  RegisterBindings(sortKeys, techno);

  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto* sites = kind == pvSite ? dynamic_cast<TListeLieuGeogr*>(&l) : nullptr;
  if (sites != nullptr) {
    l.SetListColBox(&fColBox);
    l.ComboBox2 = &fCountry;
    l.ObjetPVL.reset();
    if (InitVar && InitVar->LastSite > 0) l.NoObjet = InitVar->LastSite;
    sites->AddFilenameToList = true;
    if (l.NObjets == 0) {
      // Read once: a later choice opens on what the shared list holds.
      AttachProgress();
      TObjPV* none = nullptr;
      sites->SetupListe(none, 0, 28);
      l.CloseProgressBar();
    }
    l.AffOptions = 31;
    sites->FillCountryAndRegionCombos(gChoiceFormKeepSiteSelection, gChoiceFormCountryIndex);
    sites->OnChangeCountry();
    if (gChoiceFormKeepSiteSelection && gChoiceFormSiteIndex >= 0 && gChoiceFormSiteIndex < fRows.Count()) {
      fRows.ItemIndex = gChoiceFormSiteIndex;
      l.NoObjetListeSelect();
    }
  } else if (kind == pvAddress || kind == pvClient) {
    l.SetListColBox(&fColBox);
    if (l.SelOption == 0) l.SelOption = 0x7FF0;
    l.TriOption = 1;
    l.SetListeTriee(1, 0);
    l.SetObjetPV(l.NoObjet, {});
    fDeselectClientBtn->setVisible(kind == pvClient && (fModeRetour & kChoiceDeselectClient) != 0);
  } else if (l.IsSorted) {
    l.SetListColBox(&fColBox);
    l.TriOption = std::clamp(l.TriOption, 1, 3);
    if (kind == pvProject) {
      fSpecParam = static_cast<int>(InitVar ? InitVar->LastSystemType : stGrid);
      fSystemKindCombo->setCurrentIndex(std::max(0, fSystemKindCombo->findData(fSpecParam)));
    }
    if (l.ComboManuf != nullptr) {
      l.ObjetPVL.reset();
      if (kind == pvModule || kind == pvGInverter) AttachProgress();
      TObjPV* none = nullptr;
      l.SetupListe(none, 2, static_cast<uint8_t>(l.TriOption));
      l.CloseProgressBar();
      // A shared list may still be filtered by the frequencies of its last choice.
      if (kind == pvGInverter) l.SetTriOption(0, fSpecParam);
    } else {
      l.SetListeTriee(l.TriOption, fSpecParam);
      l.SetObjetPV(l.NoObjet, {});
    }
  } else {
    // An unsorted list (the back-up generators) shows its rows in the same columns as the others.
    l.SetListColBox(&fColBox);
    l.ListBox = &fRows;
    l.SetMask();
    l.SetListe();
    if (fRows.Count() == 0) l.FillCLBoxWithoutSorting();
  }
  // A click on the titles sorts on the column clicked (the box has noted it in NoColTri).
  l.SetListColBoxOnMouseDown([this] { OnTitleClicked(fColBox.NoColTri); });
  l.NoObjet = std::clamp(l.NoObjet, 1, std::max(1, l.NObjets));
  if (!l.IsSorted) fRows.ItemIndex = fRows.IndexOfObject(l.NoObjet);
  if (sites != nullptr && fRows.IndexOfObject(l.NoObjet) >= 0) fRows.ItemIndex = fRows.IndexOfObject(l.NoObjet);
  QApplication::restoreOverrideCursor();
  fDirNameLabel->setText(QString::fromStdString(l.Chemin));
  Refresh();
  if ((fModeRetour & kChoiceSearch) != 0) fSearchEdit->setFocus();
}

void TChoixObjetPVForm::FillCombo(QComboBox* aCombo, const TListControl& aModel) {
  const QSignalBlocker block(aCombo);
  aCombo->clear();
  for (const TListItem& i : aModel.Items) aCombo->addItem(QString::fromStdString(i.Text), i.Object);
  aCombo->setCurrentIndex(aModel.ItemIndex);
}

void TChoixObjetPVForm::FillRows() { fView->Refill(); }

void TChoixObjetPVForm::Refresh() {
  TListeObjetsPV& l = fListeObjPV;
  FillRows();
  if (fManufCombo->isVisibleTo(this)) FillCombo(fManufCombo, fManuf);
  if (fAvailCombo->isVisibleTo(this)) FillCombo(fAvailCombo, fYearMode);
  if (fCountryCombo->isVisibleTo(this)) FillCombo(fCountryCombo, fCountry);
  // The bound controls show their variables (sort key, contact boxes, technology, search text).
  TransferController().StoreVariables();
  fSearchPanel->setVisible((fModeRetour & kChoiceSearch) != 0 && !fFavoritesON);
  fMainInfoLabel->setVisible(fFavoritesON);
  if (fFavoritesON) fMainInfoLabel->setText(ChoiceFormText("PleaseChooseAddFavorites"));
  UpdateButtons();
  if (Components() != nullptr) l.YearModeToInitVar();
}

void TChoixObjetPVForm::AttachProgress() {
  fListeObjPV.SetProgressbar(fProgressBarAdapter.get(), fProgressGroupAdapter.get(), fProgressLabelAdapter.get());
  fProgressBar->setValue(0);
  fListeObjPV.InitProgressBar();
}

QString TChoixObjetPVForm::SiteInfoText() const {
  const TListeObjetsPV& l = fListeObjPV;
  const int current = InitVar ? InitVar->LastSite : 0;
  const std::string name = current >= 1 && current <= l.NObjets ? l.GetNomFByFileNo(current) : std::string();
  std::string text = name.empty() ? T("CmpSelectSite") : T("CmpCurrentSite", {name});
  const TSortObject* k = name.empty() ? nullptr : l.SortObject(current);
  if (k != nullptr && l.isOriginalBD(current)) text += " (" + T("OriginalXXDatabase", {"Tarvik"}) + ")";
  text += "\n";
  // On the dashboard OK takes the site into the project.
  const QWidget* parent = parentWidget();
  if (!name.empty() && parent != nullptr && parent->objectName() == QStringLiteral("ProjectForm"))
    text += T("CmpClickOkTransferSiteToProject");
  return QString::fromStdString(text);
}

void TChoixObjetPVForm::OnSystemKind(int aIndex) {
  TListeObjetsPV& l = fListeObjPV;
  if (l.ObjPVTypeL != pvProject || aIndex < 0) return;
  fSpecParam = fSystemKindCombo->itemData(aIndex).toInt();
  // The kind the user works on: the chooser opens on it next time.
  if (InitVar) InitVar->LastSystemType = static_cast<tSystemType>(fSpecParam);
  l.NoObjetListeSelect();
  l.SetListeTriee(l.TriOption, fSpecParam);
  l.SetObjetPV(l.NoObjet, {});
  Refresh();
}

bool TChoixObjetPVForm::EntryChosen() {
  if (fFavoritesON) return false;
  return fListeObjPV.NoObjetListeSelect() > 0;
}

void TChoixObjetPVForm::UpdateButtons() {
  TListeObjetsPV& l = fListeObjPV;
  const bool siteInfo = l.ObjPVTypeL == pvSite && (fModeRetour & kChoiceSearch) != 0;
  fInfoLabel->setVisible(siteInfo);
  if (siteInfo) fInfoLabel->setText(SiteInfoText());
  const bool chosen = EntryChosen();
  fExportBtn->setEnabled(chosen && !fFavoritesON);
  fFavoritesBtn->setEnabled(chosen || fFavoritesON);
  fNewBtn->setEnabled(!fFavoritesON);
  fOpenBtn->setEnabled(chosen && !fFavoritesON);
  const TSortObject* k = l.SortObject(l.NoObjet);
  fDeleteBtn->setEnabled(!fFavoritesON && chosen && k != nullptr && !l.isOriginalBD(l.NoObjet) &&
                         (!k->IsDataRO() || k->IsUserData()));
  fOKBtn->setEnabled(!fFavoritesON && chosen && k != nullptr && !l.GetNomFByFileNo(l.NoObjet).empty());
}

int TChoixObjetPVForm::RowOfObject(int aNoObjet) const { return fRows.IndexOfObject(aNoObjet); }

void TChoixObjetPVForm::SelectRow(int aRow) {
  fRows.ItemIndex = aRow >= 0 && aRow < fRows.Count() ? aRow : -1;
  const QSignalBlocker block(fView->selectionModel());
  if (fRows.ItemIndex < 0) {
    fView->selectionModel()->clear();
  } else {
    const QModelIndex i = fView->model()->index(fRows.ItemIndex, 0);
    fView->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    fView->scrollTo(i);
  }
}

void TChoixObjetPVForm::OnRowClicked(int aRow) {
  if (fFavoritesON) return;
  fRows.ItemIndex = aRow;
  TListeObjetsPV& l = fListeObjPV;
  l.NoObjet = l.IsSorted ? l.NoObjetListeSelect() : fRows.ObjectAt(aRow);
  if (l.ObjPVTypeL == pvSite && InitVar) {
    StoreSiteCountry();
    InitVar->LastSite = l.NoObjet;
  }
  UpdateButtons();
}

void TChoixObjetPVForm::OnManufacturer(int aIndex) {
  TListeComposants* comps = Components();
  if (comps == nullptr || fFavoritesON) return;
  fManuf.ItemIndex = aIndex;
  {
    // The products of the maker chosen are sorted again: a long list takes a moment.
    const TChoiceWaitCursor wait;
    comps->OnChangeManufacturer(false);
  }
  Refresh();
}

void TChoixObjetPVForm::OnAvailability(int aIndex) {
  TListeComposants* comps = Components();
  if (comps == nullptr || TransferController().RestoreVariables() != 0) return;
  fYearMode.ItemIndex = aIndex;
  comps->OnChangeYearMode(true, true);
  Refresh();
}

void TChoixObjetPVForm::RegisterBindings(bool aSortKeys, bool aTechno) {
  TListeObjetsPV& l = fListeObjPV;
  TTransferController& tc = TransferController();
  if (aSortKeys)
    for (int k = 1; k <= 3; ++k)
      AddRecInt(
          kChoiceFormSortID + k - 1, k, [&l] { return l.TriOption; }, [&l](int aKey) { l.TriOption = aKey; },
          TriRadioB(k));
  if (l.ObjPVTypeL == pvAddress)
    for (const TChoiceFormSelBit& b : kChoiceFormSelBits) AddRecBitCheckBox(tc, b.ID, l.SelOption, b.Bit, SelOptionCheckB(b.Bit));
  if (l.ObjPVTypeL == pvGInverter) {
    AddRecBitCheckBox(tc, kChoiceFormF50HzID, fFreqChoice, 0, fF50HzCheckB);
    AddRecBitCheckBox(tc, kChoiceFormF60HzID, fFreqChoice, 1, fF60HzCheckB);
  }
  if (aTechno) {
    auto* batteries = dynamic_cast<TListeBatteries*>(&l);
    auto* regulators = dynamic_cast<TListeRegulators*>(&l);
    AddRecComboBox(kChoiceFormTechnoID, batteries ? batteries->BattTechnoSelected : regulators->BattTechnoSelected,
                   fTechnoCombo);
  }
  if ((fModeRetour & kChoiceSearch) != 0) fSearchBinding = tc.AddRecString(kChoiceFormSearchID, 0, fSearchString, fSearchEdit);
  tc.OnVariableChanged = [this] { OnBindingChanged(); };
}

void TChoixObjetPVForm::OnBindingChanged() {
  TListeObjetsPV& l = fListeObjPV;
  TTransferController& tc = TransferController();
  bool resort = false;
  for (int k = 0; k < 3; ++k) resort = resort || tc.HasVariableChanged(kChoiceFormSortID + k);
  if (l.ObjPVTypeL == pvGInverter) {
    // The list drops the inverters of the grid left out (its special parameter: 1 50 Hz only, 2 60 Hz only).
    resort = resort || fSpecParam != fFreqChoice;
    fSpecParam = fFreqChoice;
  }
  // The shown contacts follow the boxes at once, a category as well as a component.
  for (const TChoiceFormSelBit& b : kChoiceFormSelBits) resort = resort || tc.HasVariableChanged(b.ID);
  if (resort) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    l.NoObjetListeSelect();
    l.SetListeTriee(l.TriOption, l.ObjPVTypeL == pvAddress ? 0 : fSpecParam);
    l.SetObjetPV(l.NoObjet, {});
    QApplication::restoreOverrideCursor();
  }
  if (tc.HasVariableChanged(kChoiceFormTechnoID)) {
    if (const auto* c = dynamic_cast<const TListeComposants*>(&l); c != nullptr && InitVar)
      InitVar->LastBatTechno = c->BattTechnoFilter();
    if (auto* b = dynamic_cast<TListeBatteries*>(&l)) b->OnChangeMainTechno();
    else if (auto* r = dynamic_cast<TListeRegulators*>(&l)) r->OnChangeBattTechnoControl();
  }
  Refresh();
}

void TChoixObjetPVForm::OnTitleClicked(int aNoColTri) {
  TListeObjetsPV& l = fListeObjPV;
  if (!l.IsSorted || aNoColTri <= 0) return;
  l.SetTriOption(aNoColTri, fSpecParam);
  Refresh();
}

void TChoixObjetPVForm::OnSearchEdited(const QString& aText) {
  // Through the box's binding: what the user typed, at once (the search follows every key).
  if (fSearchBinding == nullptr || !TransferController().RestoreVariable(fSearchBinding, false)) return;
  (void)aText;
  RunSearch();
  UpdateButtons();
}

void TChoixObjetPVForm::OnCountry(int aIndex) {
  auto* sites = dynamic_cast<TListeLieuGeogr*>(&fListeObjPV);
  if (sites == nullptr || fFavoritesON) return;
  fCountry.ItemIndex = aIndex;
  sites->OnChangeCountry();
  Refresh();
  SelectRow(fRows.ItemIndex);
}

void TChoixObjetPVForm::StoreSiteCountry() {
  if (!InitVar || fCountry.ItemIndex < 0 || fCountry.ItemIndex >= fCountry.Count()) return;
  const int o = fCountry.ObjectAt(fCountry.ItemIndex);
  if (o == static_cast<int>(rnCountries))
    InitVar->SetLastCountryLastRegion(fCountry.SelectedText(), rnCountries);
  else
    InitVar->SetLastCountryLastRegion(InitVar->LastCountry, static_cast<tRegion>(o));
}

void TChoixObjetPVForm::RememberSiteIndexes() {
  if (fListeObjPV.ObjPVTypeL != pvSite) return;
  gChoiceFormSiteIndex = fRows.ItemIndex;
  gChoiceFormCountryIndex = fCountry.ItemIndex;
}

void TChoixObjetPVForm::OnDeselectClient() {
  // No client at all: the project keeps none.
  TListeObjetsPV& l = fListeObjPV;
  if (fFavoritesON) return;
  l.NoObjet = -1;
  l.ObjetPVL.reset();
  done(mrOk);
}

void TChoixObjetPVForm::RunSearch() {
  TListeObjetsPV& l = fListeObjPV;
  if (auto* sites = dynamic_cast<TListeLieuGeogr*>(&l)) {
    // A town of the chosen country, or of any when the box shows all countries.
    std::string country = fCountry.ItemIndex >= 0 ? fCountry.SelectedText() : std::string();
    if (fCountry.Count() > 0 && UpperCaseStr(TrimSpaces(country)) == UpperCaseStr(TrimSpaces(fCountry.Items[0].Text)))
      country.clear();
    const int entry = sites->SiteExists(fSearchString, 0, 1, country);
    if (InitVar) InitVar->LastSite = entry;
    if (entry < 1) {
      SelectRow(-1);
    } else {
      l.NoObjet = entry;
      SelectRow(fRows.IndexOfObject(entry));
    }
    return;
  }
  const bool hasDigit = std::any_of(fSearchString.begin(), fSearchString.end(),
                                    [](char c) { return c >= '0' && c <= '9'; });
  if (l.IsSorted && !hasDigit && l.TriOption == 1 && fSortGroup->isVisibleTo(this)) {
    // A name is sought among the manufacturers: the list is sorted by them first.
    l.NoObjetListeSelect();
    l.TriOption = 3;
    l.SetTriOption(0, fSpecParam);
    Refresh();
    return;
  }
  if (fSearchString.size() < 2 && l.ObjPVTypeL != pvSite) return;
  const int line = ListGetSelItem(l, fSearchString);
  if (line > 0 && line != fRows.ItemIndex + 1) SelectRow(line - 1);
  if (line > 0) l.NoObjet = l.NoObjetListeSelect();
}

void TChoixObjetPVForm::OnRightClick(int aRow) {
  TListeObjetsPV& l = fListeObjPV;
  if (!l.IsSorted || !l.HasFavorites || fFavoritesON || l.YearMode == ymFavorite) return;
  if (aRow < 0 || aRow >= fRows.Count()) return;
  SelectRow(aRow);
  const int no = fRows.ObjectAt(aRow);
  l.NoObjet = no;
  l.ChangeFavorite(no);
  // The row shows its new state at once, without sorting again.
  const TSortObject* k = l.SortObject(no);
  const bool fav = k != nullptr && k->IsFavorite();
  const int nCol = std::max(1, fColBox.NColDef);
  QStringList fields = QString::fromStdString(fRows.Items[aRow].Text).split(QLatin1Char(';'));
  while (fields.size() > nCol) fields.removeLast();
  if (fav) fields << QString::fromStdString(ListLineColorField(kColorFavoriteLine));
  const std::string text = fields.join(QLatin1Char(';')).toStdString();
  fRows.Items[aRow].Text = text;
  if (aRow < static_cast<int>(fColBox.Items.size())) fColBox.Items[aRow].Text = text;
  l.WriteFavorites();
  Refresh();
}

void TChoixObjetPVForm::OnFavorites() {
  TListeObjetsPV& l = fListeObjPV;
  if (TransferController().RestoreVariables() != 0) return;
  if (!fFavoritesON) {
    fFavoritesON = true;
    fFavoritesBtn->setText(ChoiceFormText("CloseFavorites"));
    fFavoritesIndex = fRows.ItemIndex;
    fRows.MultiSelect = true;
    for (TListItem& i : fRows.Items) i.Selected = false;
    fView->setSelectionMode(QAbstractItemView::MultiSelection);
    l.SetFavoritesToListBox();
    if (l.YearMode == ymFavorite) {
      l.YearMode = ymAll;
      if (TListeComposants* comps = Components()) comps->OnChangeYearMode(false, true);
      l.SetListeTriee(l.TriOption, 0);
    }
  } else {
    l.SetFavoritesFromListbox();
    l.WriteFavorites();
    fRows.MultiSelect = false;
    for (TListItem& i : fRows.Items) i.Selected = false;
    fView->setSelectionMode(QAbstractItemView::SingleSelection);
    l.SetListeTriee(l.TriOption, 0);
    fRows.ItemIndex = fFavoritesIndex;
    fFavoritesBtn->setText(ChoiceFormText("SetFavorites", 0));
    fFavoritesON = false;
    l.NoObjetListeSelect();
  }
  Refresh();
}

void TChoixObjetPVForm::OnOpen() {
  TListeObjetsPV& l = fListeObjPV;
  if (fFavoritesON) return;
  RememberSiteIndexes();
  if (fRows.MultiSelect) SetMultiSelect(false);
  if (l.NoObjet == 0) return;  // nothing chosen: the dialog stays
  if ((fModeRetour & kChoiceReturnsObject) != 0) {
    LoadChosen();
  } else {
    l.ObjetPVL.reset();
  }
  done(mrOpenObject);
}

int TChoixObjetPVForm::CanClose() {
  TListeObjetsPV& l = fListeObjPV;
  if (fFavoritesON || l.NoObjet == 0) return mrNone;
  if ((fModeRetour & kChoiceReturnsObject) != 0) LoadChosen();
  if (Components() != nullptr) l.YearModeToInitVar();
  return mrOk;
}

void TChoixObjetPVForm::LoadChosen() {
  TListeObjetsPV& l = fListeObjPV;
  // A town of the sites' database is a line of it, not a file.
  if (auto* sites = dynamic_cast<TListeLieuGeogr*>(&l)) {
    // Not straight into ObjetPVL: the loader looks at it (the project-site slot) after clearing its argument.
    std::unique_ptr<TObjPV> site;
    (void)sites->LoadCurrentSite(site);
    l.ObjetPVL = std::move(site);
  } else
    (void)LoadObjPV(l, l.ObjetPVL);
}

void TChoixObjetPVForm::OnOK() { accept(); }

void TChoixObjetPVForm::OnNew() {
  TListeObjetsPV& l = fListeObjPV;
  if (fFavoritesON) return;
  RememberSiteIndexes();
  l.NoObjet = 1;
  l.ObjetPVL.reset();
  // Through the checked route: a kind that cannot be made says so in its box instead of giving no object.
  if ((fModeRetour & kChoiceReturnsObject) != 0) (void)CreateListObjPV(l, l.ObjetPVL);
  done(mrNewObject);
}

void TChoixObjetPVForm::OnCancel() {
  if ((fModeRetour & kChoiceCancelBtn) != 0) fListeObjPV.ObjetPVL.reset();
  reject();
}

void TChoixObjetPVForm::OnClose() {
  if (fFavoritesON) OnFavorites();
  if (Components() != nullptr) fListeObjPV.YearModeToInitVar();
  done(mrClose);
}

void TChoixObjetPVForm::OnDelete() {
  TListeObjetsPV& l = fListeObjPV;
  if (fFavoritesON || !fDeleteBtn->isEnabled()) return;
  const int no = l.NoObjet;
  const std::string name = l.GetNomFByFileNo(no);
  if (name.empty()) return;
  const char* key = l.ObjPVTypeL == pvProject ? "ConfirmProjectXXAndSimulDelete" : "ConfirmFileXXAndSimulDelete";
  if (Confirm && !Confirm(QString::fromStdString(T(key, {name})))) return;
  // The folder is taken before the entry leaves the list.
  const std::string file = AddChemin(l.GetCheminByFileNo(no), name);
  const int row = fRows.ItemIndex;
  // A project goes with its variants and measured-data comparisons: all of them are kept in the recycle folder
  // (never erased), the project first so that nothing is left behind a project that stays.
  std::vector<std::string> files{file};
  if (l.ObjPVTypeL == pvProject)
    for (std::string& v : ListVariantFiles(l.GetCheminByFileNo(no), name, kVariantCalc | kVariantMeas))
      files.push_back(std::move(v));
  std::string why;
  for (size_t i = 0; i < files.size(); ++i) {
    if (MoveToRecycleBin(files[i], RecycleDir.toStdString(), why)) continue;
    fMessage = QString::fromStdString(why);
    QMessageBox::warning(this, ChoiceFormText("Warning"), fMessage);
    if (i == 0) return;
    break;
  }
  l.RemoveFromList(no);
  if (TListeComposants* comps = Components()) {
    comps->SLT_CollectAndSortData(comps->TriOptionLast, 0);
    comps->SLT_ConstructLines(0);
  } else if (l.IsSorted) {
    l.SetListeTriee(l.TriOption, fSpecParam);
  } else {
    fRows.Clear();
    l.FillCLBoxWithoutSorting();
  }
  // The same place in the list: the entry that came after the deleted one.
  fRows.ItemIndex = std::min(row, fRows.Count() - 1);
  l.NoObjet = fRows.ItemIndex >= 0 ? fRows.ObjectAt(fRows.ItemIndex) : 0;
  Refresh();
}

void TChoixObjetPVForm::SetMultiSelect(bool aOn) {
  fRows.MultiSelect = aOn;
  for (int r = 0; r < fRows.Count(); ++r) fRows.Items[r].Selected = aOn && r == fRows.ItemIndex;
  fView->setSelectionMode(aOn ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TChoixObjetPVForm::OnExport() {
  TListeObjetsPV& l = fListeObjPV;
  if (fFavoritesON) return;
  // One line chosen in a single-selection list: from now on several can be chosen, which the message says.
  const bool switched = !fRows.MultiSelect;
  if (switched) SetMultiSelect(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString text;
  const int keep = l.NoObjet;
  for (int r = 0; r < fRows.Count(); ++r) {
    const bool selected = fRows.MultiSelect ? fRows.Items[r].Selected : r == fRows.ItemIndex;
    const int no = fRows.ObjectAt(r);
    if (!selected || no <= 0) continue;
    if (text.size() > 65500) {
      QApplication::restoreOverrideCursor();
      QMessageBox::warning(this, ChoiceFormText("Warning"), ChoiceFormText("ComponentExportSelTooLarge"));
      QApplication::setOverrideCursor(Qt::WaitCursor);
      break;
    }
    l.NoObjet = no;
    std::unique_ptr<TObjPV> obj;
    std::string line;
    if (LoadObjPV(l, obj).HasNoFatalError() && obj) line = obj->SetToString();
    if (line.empty()) {
      // A kind without a text form of its own: the row as the list shows it, without its colour.
      QStringList fields = QString::fromStdString(fRows.Items[r].Text).split(QLatin1Char(';'));
      while (fields.size() > std::max(1, fColBox.NColDef)) fields.removeLast();
      for (QString& f : fields) f = f.trimmed();
      line = fields.join(QLatin1Char(';')).toStdString();
    }
    text += QString::fromStdString(line) + QLatin1Char('\n');
  }
  l.NoObjet = keep;
  fExportText = text;
  QApplication::clipboard()->setText(text);
  QApplication::restoreOverrideCursor();
  // Where the lines can go: the components' workbook of the user data folder, or any text file.
  std::string kindText;
  switch (l.ObjPVTypeL) {
    case pvSite: kindText = T("TheGeographicalSite", 48); break;
    case pvModule: kindText = T("ThePVModule"); break;
    case pvGInverter: kindText = T("TheInverter"); break;
    case pvBattery: kindText = T("TheBattery"); break;
    case pvRegulator: kindText = T("TheController"); break;
    default: kindText = ObjPVTypeName(l.ObjPVTypeL); break;
  }
  const std::string userData = AddChemin(InitVar ? InitVar->DataPath : std::string(), "UserData");
  std::string info = T("FullDataOfXXCopiedInClipBoard", {kindText}) + "\r\n\n" + T("YouCanOpenExcelFile") + "  \"" +
                     userData + "\\Components.xls\"  " + T("OrAnyTextFile", 256) + T("AndPasteItAsLine") + "\r\n\n";
  if (switched) info += T("SelectSeveralComponents");
  info += T("InExcelUseDataConvert");
  if (Inform) Inform(ChoiceFormText("Information"), QString::fromStdString(info));
}

bool TChoixObjetPVForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == fView->viewport() && aEvent->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(aEvent);
    if (e->button() == Qt::RightButton) {
      const QModelIndex i = fView->indexAt(e->position().toPoint());
      if (i.isValid()) OnRightClick(i.row());
      return true;
    }
  }
  if (aWatched == fView && aEvent->type() == QEvent::KeyPress && (fModeRetour & kChoiceSearch) != 0 &&
      fSearchString.empty() && !fFavoritesON) {
    // A letter or digit typed in the list starts a search with it.
    const QString t = static_cast<QKeyEvent*>(aEvent)->text();
    if (t.size() == 1 && t[0].unicode() < 128 && t[0].isLetterOrNumber()) {
      fSearchEdit->setFocus();
      fSearchEdit->setText(t);
      fSearchEdit->setCursorPosition(1);
      OnSearchEdited(t);
      return true;
    }
  }
  return TFormAnc::eventFilter(aWatched, aEvent);
}

namespace {

// An object's address as the log and the error reports give it ("nil" for none).
std::string AddressText(const void* aObject) {
  if (aObject == nullptr) return "nil";
  char text[2 + 2 * sizeof(void*) + 1];
  std::snprintf(text, sizeof(text), "$%0*llX", static_cast<int>(2 * sizeof(void*)),
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(aObject)));
  return text;
}

}  // namespace

int ChoixObjetPV(QWidget* aOwner, tObjPVType aKind, int aModeRetour, int& bNoObjet, std::unique_ptr<TObjPV>& bObjPV,
                 const QString& aTitle, bool aDblClickClose) {
  std::unique_ptr<TListeObjetsPV> own;
  TListeObjetsPV* list = nullptr;
  try {
    list = DatabaseListKinds().Contains(aKind) ? DatabaseListOfType(aKind) : nullptr;
    if (list == nullptr && !DatabaseListKinds().Contains(aKind)) {
      if (aKind == pvProject)
        own = std::make_unique<TListeProjets>(nullptr, 10, 0);
      else
        own = ComponentKinds().Contains(aKind) ? CreateComponentList(nullptr, 10, aKind)
                                               : std::make_unique<TListeObjetsPV>(nullptr, 10, 0, aKind);
      list = own.get();
    }
    if (list != nullptr) {
      if (aKind == pvSite) list->LabelFich = 2;
      if (bObjPV && !bObjPV->IsNewObj() && bNoObjet == 0 && !bObjPV->NomF.empty())
        bNoObjet = list->NoObjetFich(bObjPV->NomF);
      list->NoObjet = bNoObjet;
    }
  } catch (const std::exception& e) {
    ReportError(std::string(e.what()) + "\nObjPVType = " + ObjPVTypeName(aKind) +
                    "\nNoObjetC = " + std::to_string(bNoObjet) + "\nObjPV = " + AddressText(bObjPV.get()),
                "Base.PVObjectChoiceF", "ChoixObjetPV");
    throw;
  }
  if (list == nullptr) {
    WriteLogMsg("aObjPVType  = " + ObjPVTypeName(aKind) + "\nListeObjetsPV = none", "ChoixObjetPV", "ChoixObjetPV",
                ltDev);
    bObjPV.reset();
    return mrCancel;
  }
  bObjPV.reset();
  int result = mrCancel;
  {
    TChoixObjetPVForm form(aOwner, *list, aModeRetour, aTitle);
    form.OnDblClickClose = aDblClickClose;
    result = form.Execute();
  }
  bObjPV = std::move(list->ObjetPVL);
  bNoObjet = list->NoObjet;
  return result;
}

void SetDefinitionDialog(tObjPVType aKind, TDefinitionDialog aDialog) {
  if (aDialog)
    ChoiceFormDefinitionDialogs()[aKind] = std::move(aDialog);
  else
    ChoiceFormDefinitionDialogs().erase(aKind);
}

bool HasDefinitionDialog(tObjPVType aKind) { return ChoiceFormDefinitionDialogs().count(aKind) != 0; }

int ChoixObjetPV_Tools(QWidget* aOwner, tObjPVType aKind, int aModeRetour, bool aDblClickClose) {
  int32_t* last = ChoiceFormLastNumber(aKind);
  int no = last != nullptr ? *last : 1;
  if (aKind == pvSite) gChoiceFormKeepSiteSelection = false;
  const auto found = ChoiceFormDefinitionDialogs().find(aKind);
  const TDefinitionDialog* dialog = found != ChoiceFormDefinitionDialogs().end() ? &found->second : nullptr;
  // Without a definition dialog Open and New would lead nowhere: the kind is browsed only.
  const int mode = dialog != nullptr ? aModeRetour : aModeRetour & ~(kChoiceNewBtn | kChoiceOpenBtn);
  const std::string kindName = ObjPVTypeName(aKind);
  std::unique_ptr<TObjPV> obj;
  int result = mrNone;
  do {
    WriteLogMsg("Avant ChoixObjetPV, ObjPVType = " + kindName + ", NoObjetPV=" + std::to_string(no) +
                    ", ObjetPV = " + AddressText(obj.get()),
                "ChoixObjetPV", "ChoixObjetPV_Tools", ltNorm);
    // The inverters' manufacturer filter around each choice: a filter lost between two choices shows in the log.
    auto logManufacturer = [&](const char* aWhen, const char* aTag) {
      if (aKind != pvGInverter) return;
      const auto* inverters = dynamic_cast<const TListeComposants*>(DatabaseListOfType(pvGInverter));
      WriteLogMsg(std::string(aWhen) + " ChoixObjetPV, ObjPVType = " + kindName +
                      ", Manufacturer =" + (inverters != nullptr ? inverters->Manufacturer : std::string()),
                  aTag, "ChoixObjetPV_Tools", ltNorm);
    };
    logManufacturer("Before", "Manuf A");
    try {
      result = ChoixObjetPV(aOwner, aKind, mode, no, obj, {}, aDblClickClose);
    } catch (const std::exception& e) {
      ReportError("Erreur dans ChoixObjetPV :" + std::string(e.what()) + "\nNoObjetPV=" + std::to_string(no) +
                      ", ObjetPV = " + AddressText(obj.get()),
                  "Base.PVObjectChoiceF", "ChoixObjetPV_Tools");
      throw;
    }
    WriteLogMsg("Apres ChoixObjetPV, IdRep = " + std::to_string(result), "ChoixObjetPV", "ChoixObjetPV_Tools", ltNorm);
    if ((result == mrOpenObject || result == mrNewObject) && dialog != nullptr) {
      const int defined = (*dialog)(aOwner, obj, result == mrNewObject);
      if (aKind == pvSite) {
        // A site dialog left without OK: the list reopens on the same town and country; after OK on the site
        // the preferences name (the site just saved).
        gChoiceFormKeepSiteSelection = defined != mrOk;
        if (defined == mrOk) {
          gChoiceFormSiteIndex = -999;
          gChoiceFormCountryIndex = -999;
          if (InitVar) no = InitVar->LastSite;
        }
      } else if (aKind != pvGenerator && aKind != pvRegulPumping) {
        if (TListeObjetsPV* list = DatabaseListOfType(aKind)) no = list->NoObjet;
      }
      if (defined == mrAbort) result = mrAbort;
    }
    if (no != 0 && last != nullptr) *last = no;
    WriteLogMsg("Sortie avant Until, idRep = " + std::to_string(result), "ChoixObjetPV", "ChoixObjetPV_Tools", ltNorm);
    logManufacturer("After", "Manuf B");
  } while (result == mrOpenObject || result == mrNewObject);
  WriteLogMsg("Apres Repeat, idRep = " + std::to_string(result), "OUT", "ChoixObjetPV_Tools", ltNorm);
  return result;
}

}  // namespace tarvik::ui
