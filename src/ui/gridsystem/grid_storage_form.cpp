/*
 * Runs the modal dialog that edits a variant's grid storage: strategy, battery pack, converters
 * and grid outages. The constructor keeps copies for Cancel and builds the pages, OnExecute binds
 * the controls to the fields of the system, the storage and its outages, and from then on Refresh
 * is the one cycle that each change goes through. Handlers name the control that set them off with
 * SetActualSender and call Refresh, which picks the visible pages, adjusts fields, runs the checks
 * and sets the OK button. CanClose compares with the kept copies and flags what changed; it may
 * drop the storage object, after which fStorage is null.
 */
#include "ui/gridsystem/grid_storage_form.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/databases/component_lists.h"
#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "base/environment/workspace.h"
#include "base/objects/commercial.h"
#include "components/storage/battery.h"
#include "project/array/main_array.h"
#include "project/array_yield/clear_day.h"
#include "project/needs/user_needs.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/system/unavailability.h"
#include "plot/storage/unavailability_plot.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "project/variant_checks/variant_checks.h"
#include "plot/viewers/text_file_viewer.h"
#include "simvars/hourly_params.h"
#include "ui/components/common/component_plot_pane.h"
#include "ui/components/storage/battery_form.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/enum_combo.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/screen_fit.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/grid_storage_rules.h"
#include "ui/gridsystem/system_widgets.h"
#include "util/core/runtime_env.h"
#include "ui/gridsystem/grid_system_lists.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/gridsystem/battery_temp_form.h"
#include "util/text/dates.h"
#include "ui/userneeds/hourly_params_form.h"
#include "ui/userneeds/user_needs_form.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/files/path_utils.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

// The colour number holds red in its low byte and blue in its high one, the reverse of the
// "#rrggbb" a style sheet wants. 0xCD0000 therefore becomes "#0000cd", a blue.
QString GsWarningColor(const tErrorRec& aRec) {
  const uint32_t c = GetErrorColor(aRec.ErrCode, 0xCD0000);
  return QStringLiteral("#%1%2%3")
      .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// The 'f' format never switches to an exponent, so large energies stay readable: 123456.7 with no
// decimals gives "123457".
QString GsNum(double aValue, int aDecimals) { return QString::number(aValue, 'f', aDecimals); }

// The variant owns the storage. One is made here when it has none, which is why the form notes
// beforehand whether there was one: OK without a strategy and Cancel both need to know.
TGridStorage* GsStorageOf(TVCalcul& bVariant) {
  if (!bVariant.GridStorage) bVariant.GridStorage = std::make_unique<TGridStorage>(&bVariant);
  return bVariant.GridStorage.get();
}

// Any value without a case, gsNoStorage included, takes the text for no storage.
const char* GsStrategyKey(tGridStorageStrategy aStrategy) {
  switch (aStrategy) {
    case gsSelfConsumption: return "Selfconsumption";
    case gsPeakShaving: return "PeakShaving";
    case gsWeakGrid: return "WeakGridIslanding";
    default: return "NoStorage";
  }
}

// dsImmediate and any value without a case read as discharging as soon as power is needed, in line
// with the fallback that OnExecute and RefreshPeakShaving apply to the field itself.
const char* GsDischKey(tDischargingStrategy aStrategy) {
  switch (aStrategy) {
    case dsAfterSunset: return "AfterSunset";
    case dsMinHour: return "FromASpecifiedHour";
    case dsMinMaxHour: return "DuringSpecifiedPeriod";
    default: return "AsSoonAsPowerIsNeeded";
  }
}

// Control numbers of the three strategy pages are a base plus an offset, and the page's slot in
// fPageCtl is (base - 200) / 100: 200 gives 0, 300 gives 1, 400 gives 2. Self-consumption, peak
// shaving and weak grid stand in that order throughout.
constexpr int kGsPageBases[3] = {200, 300, 400};

}  // namespace

// The variant must have a system, which is dereferenced here at once; the static Execute tests for
// it. fHadStorage is set in the initialiser list, before the body makes a storage, so it still
// tells what the variant came with.
TGridStorageForm::TGridStorageForm(QWidget* aParent, TVCalcul& bVariant)
    : TFormAnc(aParent, QStringLiteral("GridStorageForm")),
      fVariant(bVariant),
      fSys(*bVariant.Systeme),
      fHadStorage(bVariant.GridStorage != nullptr) {
  // What Cancel gives back is kept before the dialog makes or sets anything: the whole objects the dialog edits,
  // not the whole variant (the notes typed beside it in the summary window belong to the variant and stay).
  fSysCopy = &KeepWholeCopy(fSys);
  // The needs and the storage may both be null here. fStorage is first set to what the variant
  // holds, so that the copies are taken of that state, and only afterwards to the storage made on
  // demand.
  fNeeds = bVariant.UserNeeds.get();
  fNeedsCopy = &KeepWholeCopy(fNeeds);
  fStorage = bVariant.GridStorage.get();
  fStorageCopy = &KeepWholeCopy(fStorage);
  TakeWholeCopies();
  // From here until the dialog closes fStorage is not null. CanClose and ModelGivenBack are the
  // two places that set it back to null.
  fStorage = GsStorageOf(bVariant);
  // OnExecute and the availability and weak grid refreshes dereference the outages without a test,
  // so a storage that came without them gets an empty set now.
  if (!fStorage->GridUnavail) fStorage->GridUnavail = std::make_unique<TUnavailability>(fStorage);
  SetHelpScreen(kGridStorageHelpTopic);
  SetCaption(this, "GridWithStorage");
  auto* layout = new QVBoxLayout(this);

  auto* kind = new QGroupBox(this);
  kind->setObjectName(QStringLiteral("SystemKindGroupB"));
  auto* kindRow = new QHBoxLayout(kind);
  fStrategy = new QComboBox(kind);
  fStrategy->setObjectName(QStringLiteral("StrategyComboB"));
  kindRow->addWidget(fStrategy, 1);
  fNeedsBtn = new QPushButton(kind);
  fNeedsBtn->setObjectName(QStringLiteral("SelfConsumptionBtn"));
  SetCaption(fNeedsBtn, {"Selfconsumption", toCapital});
  kindRow->addWidget(fNeedsBtn);
  auto* strategyHelp = new QPushButton(QStringLiteral("?"), kind);
  strategyHelp->setObjectName(QStringLiteral("StrategyHelpBtn"));
  strategyHelp->setMaximumWidth(32);
  kindRow->addWidget(strategyHelp);
  layout->addWidget(kind);
  connect(fNeedsBtn, &QPushButton::clicked, this, [this] { OnUserNeeds(); });
  connect(strategyHelp, &QPushButton::clicked, this, [this] { OnStrategyHelp(); });

  fWarning = new QLabel(this);
  fWarning->setObjectName(QStringLiteral("WarningLabel"));
  fWarning->setWordWrap(true);
  fWarning->setStyleSheet(QStringLiteral("background-color: #DEE8F8; padding: 4px;"));
  layout->addWidget(fWarning);

  fTabs = new QTabWidget(this);
  fTabs->setObjectName(QStringLiteral("PageControl"));
  const char* pageKeys[6] = {"NoStorageDefined", "StoragePack", "Selfconsumption", "PeakShaving", "WeakGridIslanding",
                             "GridUnavailability"};
  const char* pageNames[6] = {"NoStorageTab", "StoragePackTab", "SelfConsumptionTab", "PeakShavingTab", "WeakGridTab",
                              "GridAvailabilityTab"};
  // The loop index is used as a tPage value and the other way round, so the keys, the names and
  // the tabs must keep the order of that enumeration. ActivePage and ShowPage rely on it through
  // plain casts.
  for (int i = 0; i < 6; ++i) {
    fPages[i] = new QWidget(fTabs);
    fPages[i]->setObjectName(QLatin1String(pageNames[i]));
    fTabs->addTab(fPages[i], QString());
    // The tabs of no storage, peak shaving and weak grid read their texts as they are written.
    const bool asWritten = i == pgNoStorage || i == pgPeakShaving || i == pgWeakGrid;
    SetTabCaption(fTabs, i, {pageKeys[i], asWritten ? 0u : toCapital});
  }
  auto* noStorage = new QVBoxLayout(fPages[pgNoStorage]);
  auto* noStorageLabel = new QLabel(fPages[pgNoStorage]);
  SetCaption(noStorageLabel, {"GridWithoutStorage", toCapital});
  noStorage->addWidget(noStorageLabel);
  noStorage->addStretch(1);
  BuildPackPage(fPages[pgPack]);
  BuildStrategyPage(fPages[pgSelfConsumption], 200);
  BuildStrategyPage(fPages[pgPeakShaving], 300);
  BuildStrategyPage(fPages[pgWeakGrid], 400);
  BuildAvailabilityPage(fPages[pgAvailability]);
  layout->addWidget(fTabs, 1);
  WatchPageControl(fTabs);
  // Only a tab chosen by the user gets here. ShowPage and the tab hiding in Refresh block the
  // signals, and FormReady holds back those sent while the form is being built.
  connect(fTabs, &QTabWidget::currentChanged, this, [this] {
    if (FormReady()) {
      OnChangePage();
      TransferController().SetActualSender(fTabs->currentWidget());
      Refresh();
    }
  });

  AddButtonRow(layout, brOKCancel | brHelp);
  // The overview is that of a grid-connected system.
  ButtonRow()
      ->AddButton(QStringLiteral("SystemOverviewBtn"), {"SystemOverview", toCapital}, [this] { OnOverview(); })
      ->setVisible(fSys.SystemType == stGrid || fSys.SystemType == stDCGrid);
  ButtonRow()->Button(brOK)->setObjectName(QStringLiteral("OKBtn"));

  // The three choosers are members held as functions and called through them, so a caller can put
  // its own in place of the windows. An empty path means that nothing was chosen, and the handler
  // then leaves everything as it was.
  ChooseUnavailFile = [this]() -> QString {
    TCustomOpenDialogVista d(this);
    d.Title = UiText("GridUnavailabilityHourlyFile");
    d.DefaultFolder = QString::fromStdString(UserHourlyParamsDir());
    // The file the outages were read from, when there is one.
    const THourlyParams* hp = fStorage != nullptr && Unavail() != nullptr ? Unavail()->HourlyParams.get() : nullptr;
    // The name proposed is that of the file the outages came from, else a pattern for CSV files.
    d.FileName = hp != nullptr && !hp->FileName.empty() ? QString::fromStdString(hp->FileName) : QStringLiteral("*.CSV");
    d.FileTypes = UiText("ParameterFiles") + QStringLiteral(" (*.CSV *.csv)");
    return d.Execute() ? d.FileName : QString();
  };
  // The choice window starts from a copy of the system's battery, so nothing done there touches
  // the system. Any result but OK gives null, which TakeBattery takes as no choice.
  ChooseBattery = [this]() -> std::unique_ptr<TObjPV> {
    int no = 0;
    std::unique_ptr<TObjPV> chosen;
    if (fSys.Batterie) {
      chosen = std::unique_ptr<TObjPV>(static_cast<TObjPV*>(fSys.Batterie->NewInstance().release()));
      chosen->CopyInst(*fSys.Batterie);
    }
    const int r = ChoixObjetPV(this, pvBattery, kChoiceReturnsObject | kChoiceOKBtn | kChoiceCancelBtn, no, chosen);
    return r == mrOk ? std::move(chosen) : nullptr;
  };
  // The proposed name comes from OnExport, which passes the outages' own file name. An empty
  // answer stops the export.
  ChooseExportFile = [this](const QString& aProposed) -> QString {
    TCustomSaveDialogVista d(this);
    d.DefaultFolder = QString::fromStdString(UserHourlyParamsDir());
    d.FileName = aProposed;
    d.FileTypes = UiText("ParameterFiles") + QStringLiteral(" (*.CSV *.csv)");
    d.DefaultExtension = QStringLiteral("CSV");
    return d.Execute() ? d.FileName : QString();
  };
}

// The pane lets go of the plot before the plot goes.
TGridStorageForm::~TGridStorageForm() {
  if (fUnavPane != nullptr) fUnavPane->SetPlot(nullptr);
}

// bChanged is cleared first, so it is false on each way out but OK with a change. The two flags
// are read after the run, while the form still exists, because CanClose is what sets them. A
// variant without a system counts as cancelled.
int TGridStorageForm::Execute(QWidget* aParent, TVCalcul& bVariant, bool* bChanged) {
  if (bChanged != nullptr) *bChanged = false;
  if (!bVariant.Systeme) return mrCancel;
  TGridStorageForm form(aParent, bVariant);
  const int result = form.Execute();
  if (bChanged != nullptr) *bChanged = result == mrOk && (form.fSysChanged || form.fStorageChanged);
  return result;
}

// None once OK has dropped a storage without strategy.
TUnavailability* TGridStorageForm::Unavail() const { return fStorage != nullptr ? fStorage->Unavail() : nullptr; }

// Finds a label by its object name, null when no child bears it. The names given while the pack
// page is built are therefore part of the form's contract.
QLabel* TGridStorageForm::PackValue(const char* aName) const { return findChild<QLabel*>(QLatin1String(aName)); }

bool TGridStorageForm::PageShown(tPage aPage) const { return fTabs->isTabVisible(static_cast<int>(aPage)); }

// Only four modes have a button. The modes that say how the periods came about, such as
// udReadFile, give null.
QRadioButton* TGridStorageForm::DefModeButton(tUnavDefMode aMode) const {
  switch (aMode) {
    case udRandom: return fModeButtons[0];
    case udFile: return fModeButtons[1];
    case udGraph: return fModeButtons[2];
    case udPeriods: return fModeButtons[3];
    default: return nullptr;
  }
}

namespace {
// Calls aOnClick when the mouse is pressed on aWidget's own area.
class TGsClickHelp : public QObject {
 public:
  // The filter is made a child of the widget it watches, so it is deleted with the widget and
  // nobody has to keep a pointer to it.
  TGsClickHelp(QWidget* aWidget, std::function<void()> aOnClick) : QObject(aWidget), fOnClick(std::move(aOnClick)) {
    aWidget->installEventFilter(this);
  }
  // Returning false passes the press on, so the widget still handles it as usual after the help
  // has been opened.
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::MouseButtonPress && aWatched == parent() && fOnClick) fOnClick();
    return false;
  }

 private:
  std::function<void()> fOnClick;
};
}  // namespace

// ---- Building ----

void TGridStorageForm::BuildStrategyPage(QWidget* aPage, int aBase) {
  // One builder serves three pages. aBase picks the slot for the controls, the prefix of the
  // object names and the rows that differ: 200 shows the user's load and injection, 300 the grid
  // limit and discharging hours, 400 the second discharge threshold and the outages.
  TStrategyControls& c = fPageCtl[(aBase - 200) / 100];
  // The prefix goes into almost every object name of the page. SetTextLanguage looks up captions
  // by these names, so a renamed label would silently keep no text.
  const QString p = aBase == 200 ? QStringLiteral("SC_") : aBase == 300 ? QStringLiteral("PS_") : QStringLiteral("WG_");
  // Two columns, so that the page fits a small screen: the thresholds and conditions, then the converters.
  auto* page = new QVBoxLayout(aPage);
  auto* columns = new QHBoxLayout;
  page->addLayout(columns);
  auto* layout = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(layout, 1);
  columns->addLayout(right, 1);
  auto* soc = new QGroupBox(aPage);
  SetCaption(soc, {"BatterySOCThresholds", toCapital});
  auto* socGrid = new QGridLayout(soc);
  const QString off = QStringLiteral("  (OFF)");
  c.ChargingOff = AddEditRow(socGrid, 0, {"MaximumCharging", toCapital, off}, TRowUnit::Text(QStringLiteral("%")),
                             p + QStringLiteral("ChargingOffEdit"));
  c.DischargingOff = AddEditRow(socGrid, 1, {"MinimumDischarging", toCapital, off}, TRowUnit::Text(QStringLiteral("%")),
                                p + QStringLiteral("DischargingOffEdit"));
  if (aBase == 400) {
    // The threshold for the user's own consumption: the same caption as the one above, told apart by the line
    // under it.
    fMinDischInternal = AddEditRow(socGrid, 2, {"MinimumDischarging", toCapital, off}, TRowUnit::Text(QStringLiteral("%")),
                                   QStringLiteral("WG_MinDischInternalEdit"));
    auto* internal2 = new QLabel(soc);
    internal2->setObjectName(QStringLiteral("WG_MinDischInternal2Label"));
    SetCaption(internal2, "ForInternalConsumption");
    socGrid->addWidget(internal2, 3, 0, 1, 3);
  }
  // Each threshold and efficiency tells by its box whether it is its default, and a click puts that back.
  const auto defaultBox = [this](QGridLayout* aGrid, int aRow, const QLineEdit* aEdit) {
    // The box takes its name from the edit: "SC_ChargingOffEdit" loses its last four characters
    // and becomes "SC_ChargingOffCheckB". The edit must already exist and have a name ending in
    // "Edit", so this runs after AddEditRow.
    auto* b = new QCheckBox(aGrid->parentWidget());
    QString name = aEdit->objectName();
    name.chop(4);  // "Edit"
    b->setObjectName(name + QStringLiteral("CheckB"));
    SetCaption(b, {"Default", toCapital});
    aGrid->addWidget(b, aRow, 3);
    return b;
  };
  c.ChargingOffDefault = defaultBox(socGrid, 0, c.ChargingOff);
  c.DischargingOffDefault = defaultBox(socGrid, 1, c.DischargingOff);
  if (aBase == 400) fMinDischInternalDefault = defaultBox(socGrid, 2, fMinDischInternal);
  layout->addWidget(soc);

  auto* oper = new QGroupBox(aPage);
  SetCaption(oper, {"OperatingConditions", toCapital});
  auto* operGrid = new QGridLayout(oper);
  int row = 0;
  if (aBase != 300) {
    // When the battery charges and when it feeds the user, as the strategy runs it.
    const auto condition = [&](const char* aName, const TTextKey& aCaption, const char* aValueName,
                               const TTextKey& aValue) {
      // Without a name the first column stays empty and the value becomes a further line under the
      // condition before it. Each call takes one row of the grid, so the order of the calls is the
      // order on screen.
      if (aName != nullptr) {
        auto* l = new QLabel(oper);
        l->setObjectName(p + QLatin1String(aName));
        SetCaption(l, aCaption);
        operGrid->addWidget(l, row, 0);
      }
      auto* v = new QLabel(oper);
      v->setObjectName(p + QLatin1String(aValueName));
      v->setWordWrap(true);
      SetCaption(v, aValue);
      operGrid->addWidget(v, row++, 1, 1, 3);
    };
    condition("ChargingCondLabel", {"Charging", toCapital, QStringLiteral(":")}, "ChargingCondVLabel", "WhenExcessSolarAvail");
    if (aBase == 200) {
      // This label has no caption of its own yet; SetTextLanguage finds it by name and writes it.
      condition(nullptr, {}, "ChargingCondILabel", {});
      condition("DischCondLabel", {"Discharging", toCapital, QStringLiteral(":")}, "DischCondVLabel", "AsSoonAsUserNeedsPower");
      condition(nullptr, {}, "DischCondILabel", "SC_DischCondI");
    } else {
      condition("DischCondLabel", {"Discharging", toCapital, QStringLiteral(":")}, "DischCondV1Label", {"WhenGridNotAvailable", 0, QStringLiteral(":")});
      condition(nullptr, {}, "DischCondV2Label", "FeedsUserToMinSOC");
      condition(nullptr, {}, "DischCondV3Label", {"WhenGridAvailable", 0, QStringLiteral(":")});
      condition(nullptr, {}, "DischCondV4Label", "FeedsUserToSelfCSOC");
    }
    // Peak shaving gets no such box, and so BindStrategyPage tests the pointer before binding it.
    c.AllowsInject = new QCheckBox(oper);
    c.AllowsInject->setObjectName(p + QStringLiteral("AllowsGridInjectCheckB"));
    SetCaption(c.AllowsInject, aBase == 200 ? TTextKey("AllowsSolarInjToGrid", toCapital) : TTextKey("AllowsSolarInjToGrid"));
    operGrid->addWidget(c.AllowsInject, row++, 0, 1, 3);
  } else {
    fGridLimit = AddEditRow(operGrid, row++, "GridPowerLimit", uikW, QStringLiteral("PS_GridLimitEdit"));
    fDischStrategy = AddRow(operGrid, row++, {"Discharging", toCapital, QStringLiteral(":")}, new QComboBox(oper), {},
                            QStringLiteral("PS_DischargingComboB"));
    fDischHmin = AddEditRow(operGrid, row++, "DischargeAllowedFrom", "Hour_Short", QStringLiteral("PS_DiscAllowedHminEdit"));
    fDischHmax = AddEditRow(operGrid, row++, "To", "Hour_Short", QStringLiteral("PS_DiscAllowedHmaxEdit"));
  }
  layout->addWidget(oper);

  // What the array (and the user's load, for the strategies that feed it) stands for beside the storage's powers.
  // The captions are made of two texts (SetTextLanguage).
  auto* infoGrid = new QGridLayout;
  infoGrid->setVerticalSpacing(2);
  const auto infoRow = [&](int aRow, const char* aName) {
    // The value label is renamed once AddRow has placed it, so the pair ends up as, for instance,
    // "SC_MaxPVArrayPowerLabel" for the caption and "SC_MaxPVArrayPowerVLabel" for the value.
    // SetTextLanguage searches for the first of the two.
    auto* v = AddRow(infoGrid, aRow, TTextKey(), new QLabel(aPage), TRowUnit::Later(), p + QLatin1String(aName));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* caption = new QLabel(aPage);
    caption->setObjectName(p + QLatin1String(aName) + QStringLiteral("Label"));
    infoGrid->addWidget(caption, aRow, 0);
    v->setObjectName(p + QLatin1String(aName) + QStringLiteral("VLabel"));
    return v;
  };
  c.PNomPV = infoRow(0, "MaxPVArrayPower");
  c.PMaxAC = infoRow(1, "MaxPowerCD");
  // The peak shaving page shows the energy above the limit where the others show the user's
  // powers. ShowInfo skips a null label, so one ShowPageInfo can serve all three pages.
  if (aBase == 300) {
    fOverEnergy = infoRow(2, "OverEnergyDay");
  } else {
    c.MaxUser = infoRow(2, "MaxUserPower");
    c.AverUser = infoRow(3, "AverUserPower");
  }
  layout->addLayout(infoGrid);

  // The charger and the inverter of the battery: the most power through it (or the default) and its efficiencies.
  const auto converterGroup = [&](const TTextKey& aTitle, const char* aPowerKey, const QString& aPower,
                                  const QString& aEffic, const TTextKey& aEuroKey, QLineEdit*& bPower,
                                  QCheckBox*& bDefault, QLineEdit*& bMaxEffic, QLineEdit*& bEuroEffic,
                                  QCheckBox*& bMaxEfficDefault, QCheckBox*& bEuroEfficDefault) {
    // The six edits and boxes come back through references into the page's slot, so the same lines
    // build the charger and the inverter. The default boxes are made after the edits whose names
    // they take.
    auto* group = new QGroupBox(aPage);
    SetCaption(group, aTitle);
    auto* grid = new QGridLayout(group);
    bPower = AddEditRow(grid, 0, aPowerKey, uikW, p + aPower + QStringLiteral("Edit"));
    bDefault = new QCheckBox(group);
    bDefault->setObjectName(p + aPower + QStringLiteral("CheckB"));
    SetCaption(bDefault, {"Default", toCapital});
    grid->addWidget(bDefault, 0, 3);
    bMaxEffic = AddEditRow(grid, 1, "MaximumEfficiency", TRowUnit::Text(QStringLiteral("%")),
                           p + aEffic + QStringLiteral("MaxEfficEdit"));
    bEuroEffic = AddEditRow(grid, 2, aEuroKey, TRowUnit::Text(QStringLiteral("%")),
                            p + aEffic + QStringLiteral("EuroEfficEdit"));
    bMaxEfficDefault = defaultBox(grid, 1, bMaxEffic);
    bEuroEfficDefault = defaultBox(grid, 2, bEuroEffic);
    // Within the first call bPower refers to c.MaxCharge itself, so the comparison holds for the
    // charger; in the second it refers to c.MaxDisch. The note thus appears once, under the
    // charging power of peak shaving.
    if (aBase == 300 && bPower == c.MaxCharge) {
      // Peak shaving charges from what the array gives above the grid limit.
      auto* info = new QLabel(group);
      info->setObjectName(QStringLiteral("PS_MaxChargingInfoLabel"));
      info->setWordWrap(true);
      SetCaption(info, {"PS_MaxChargingI", 0, QStringLiteral(".")});
      grid->addWidget(info, 3, 0, 1, 4);
    }
    right->addWidget(group);
  };
  converterGroup("BatteryInputCharger", "MaxChargingPower", QStringLiteral("MaxChargingPower"),
                 QStringLiteral("Chg"), {"EUROEfficiency", toCapital}, c.MaxCharge, c.MaxChargeDefault,
                 c.ChrgMaxEffic, c.ChrgEuroEffic, c.ChrgMaxEfficDefault, c.ChrgEuroEfficDefault);
  converterGroup(aBase == 300 ? "BatteryToGridInverter" : "BatteryToLoad", "MaxDisChargingPower",
                 QStringLiteral("MaxDischPower"), QStringLiteral("Inv"), "EUROEfficiency", c.MaxDisch,
                 c.MaxDischDefault, c.InvMaxEffic, c.InvEuroEffic, c.InvMaxEfficDefault, c.InvEuroEfficDefault);
  right->addStretch(1);
  layout->addStretch(1);

  // How long the converters take to fill and to empty the pack.
  auto* times = new QGridLayout;
  // The two durations are labels only. ShowTimes fills them from the stored energy and the powers
  // on each refresh of the page.
  times->setVerticalSpacing(2);
  const auto timeRow = [&](int aRow, const char* aName, const char* aKey) {
    auto* v = AddRow(times, aRow, {}, new QLabel(aPage), TRowUnit("Hours"), p + QLatin1String(aName) + QStringLiteral("VLabel"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* caption = new QLabel(aPage);
    caption->setObjectName(p + QLatin1String(aName) + QStringLiteral("Label"));
    SetCaption(caption, TTextKey("", 0, QStringLiteral("=> ") + UiText(aKey)));
    times->addWidget(caption, aRow, 0);
    return v;
  };
  c.ChargeTime = timeRow(0, "ChargingTime", "FullChargeDuration");
  c.DischTime = timeRow(1, "DischTime", "FullDischargeDuration");
  times->setColumnStretch(3, 1);
  page->addLayout(times);
  if (aBase == 400) {
    // The grid's unavailability periods in their own group, under the times.
    auto* unavail = new QGroupBox(aPage);
    unavail->setObjectName(QStringLiteral("WG_GrisUnavailGroupB"));
    SetCaption(unavail, {"GridUnavailability", toCapital});
    auto* unavailLayout = new QVBoxLayout(unavail);
    // Built empty: RefreshWeakGrid writes the count and the total duration, or a request to define
    // the outages.
    fWeakGridPeriods = new QLabel(unavail);
    fWeakGridPeriods->setObjectName(QStringLiteral("WG_NbPeriodsVLabel"));
    unavailLayout->addWidget(fWeakGridPeriods);
    page->addWidget(unavail);
  }
  page->addStretch(1);
}

// Only creates and places the widgets; OnExecute binds them and RefreshPack fills them. The grid
// rows are given as numbers and not in building order: the battery is in row 0, the counts and
// wear in 1 to 4, the database list in 5 and 6 and the category in 7.
void TGridStorageForm::BuildPackPage(QWidget* aPage) {
  auto* layout = new QVBoxLayout(aPage);
  auto* group = new QGroupBox(aPage);
  SetCaption(group, "SpecifyTheBatterySet");
  auto* grid = new QGridLayout(group);
  fBattery = new QLabel(group);
  fBattery->setObjectName(QStringLiteral("BatterieLabel"));
  fBattery->setWordWrap(true);
  grid->addWidget(fBattery, 0, 0, 1, 3);
  auto* choose = new QPushButton(group);
  choose->setObjectName(QStringLiteral("BatterieChooseBtn"));
  SetCaption(choose, {"Select", toCapital});
  grid->addWidget(choose, 0, 3);
  fOpenBattery = new QPushButton(group);
  fOpenBattery->setObjectName(QStringLiteral("BatterieOpenBtn"));
  SetCaption(fOpenBattery, {"Open", toCapital});
  grid->addWidget(fOpenBattery, 0, 4);
  connect(choose, &QPushButton::clicked, this, [this] { OnChooseBattery(); });
  connect(fOpenBattery, &QPushButton::clicked, this, [this] { OnOpenBattery(); });
  // The database's batteries, in the page: technology, sort key, manufacturer and model.
  auto* listRow = new QHBoxLayout;
  fBattTechno = new QComboBox(group);
  fBattTechno->setObjectName(QStringLiteral("BattTechnoComboB"));
  for (TBattMainTechno t : {baAllTechno, baLithium, baLeadAcid})
    fBattTechno->addItem(QString::fromStdString(BattMainTechnoText(t)), static_cast<int>(t));
  listRow->addWidget(fBattTechno);
  auto* sortLabel = new QLabel(group);
  SetCaption(sortLabel, {"SortBatteriesBy", toCapital});
  listRow->addWidget(sortLabel);
  fBattSort = new QButtonGroup(group);
  // The button ids 1, 2 and 3 for voltage, capacity and manufacturer are handed to the list as its
  // sort option, so the order of the pairs below must not change without it.
  int sortKey = 1;
  for (const auto& [key, name] : {std::pair{"Voltage", "BattVoltageRadioB"}, std::pair{"Capacity", "BattCapacityRadioB"},
                                  std::pair{"Manufacturer", "BattManufRadioB"}}) {
    auto* b = new QRadioButton(group);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, {key, toCapital});
    fBattSort->addButton(b, sortKey++);
    listRow->addWidget(b);
  }
  listRow->addStretch(1);
  grid->addLayout(listRow, 5, 0, 1, 5);
  fBattManuf = new QComboBox(group);
  fBattManuf->setObjectName(QStringLiteral("BatManufComboB"));
  grid->addWidget(fBattManuf, 6, 0, 1, 2);
  fBattCombo = new QComboBox(group);
  fBattCombo->setObjectName(QStringLiteral("BatterieComboB"));
  fBattCombo->setMinimumContentsLength(36);
  fBattCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  grid->addWidget(fBattCombo, 6, 2, 1, 3);
  // The activated signal is sent for a choice by the user and not when the program fills the combo
  // or moves its index. Setting the list up again therefore never loads a battery by itself.
  connect(fBattCombo, &QComboBox::activated, this, [this](int aRow) { OnBatteryRow(aRow); });
  connect(fBattManuf, &QComboBox::activated, this, [this](int aRow) {
    if (!fBatteries) return;
    fBatteries->ChooseManufacturer(aRow);
    TakeListBattery();
  });
  connect(fBattTechno, &QComboBox::activated, this, [this](int aRow) { OnBatteryTechno(aRow); });
  // Sorting changes the list only. It is set up again on the system's battery, so the selection
  // stays on the same battery although its row has moved.
  connect(fBattSort, &QButtonGroup::idClicked, this, [this](int aKey) {
    if (!fBatteries || fBatteries->List() == nullptr) return;
    fBatteries->List()->TriOption = aKey;
    fBatteries->List()->SetTriOption(0, 0);
    fBatteries->SetupOn(fSys.Batterie.get());
  });
  fNSerie = AddEditRow(grid, 1, {"BatteriesInSeries", toCapital}, {}, QStringLiteral("NBattSerieEdit"));
  fNSerieDefault = new QCheckBox(group);
  fNSerieDefault->setObjectName(QStringLiteral("NBattSerieCheckB"));
  SetCaption(fNSerieDefault, {"Default", toCapital});
  grid->addWidget(fNSerieDefault, 1, 3);
  fNParall = AddEditRow(grid, 2, {"BatteriesInParallel", toCapital}, {}, QStringLiteral("NBattParallEdit"));
  fNParallDefault = new QCheckBox(group);
  fNParallDefault->setObjectName(QStringLiteral("NBattParallCheckB"));
  SetCaption(fNParallDefault, {"Default", toCapital});
  grid->addWidget(fNParallDefault, 2, 3);
  fSOWCycles = AddEditRow(grid, 3, {"InitialSOW_NbCycles", toCapital}, TRowUnit::Text(QStringLiteral("%")),
                          QStringLiteral("InitialSOWCyclesEdit"));
  fSOWStatic = AddEditRow(grid, 4, {"InitialSOW_Static", toCapital}, TRowUnit::Text(QStringLiteral("%")),
                          QStringLiteral("InitialSOWStaticEdit"));
  layout->addWidget(group);
  // A universal battery is defined by the pack's own voltage and capacity.
  fUnivGroup = new QGroupBox(aPage);
  fUnivGroup->setObjectName(QStringLiteral("UnivBattGroupB"));
  SetCaption(fUnivGroup, {"UniversalBatteryPack", toCapital});
  auto* ug = new QGridLayout(fUnivGroup);
  auto* univInfo = new QLabel(fUnivGroup);
  univInfo->setObjectName(QStringLiteral("UnivBattInfoLabel"));
  univInfo->setWordWrap(true);
  SetCaption(univInfo, {"YouHaveChosenUnivBattery", toCapital});
  ug->addWidget(univInfo, 0, 0, 1, 4);
  fUnivVoltage = AddEditRow(ug, 1, {"NominalPackVoltage", toCapital}, uiV, QStringLiteral("UnivBattVoltageEdit"), 6);
  fUnivCapacity = AddEditRow(ug, 2, {"NominalPackCapacity", toCapital}, uiAh, QStringLiteral("UnivBattCapacityEdit"), 6);
  // The pack to size follows the strategy: its help is the strategy's.
  auto* univHelp = new QPushButton(QStringLiteral("?"), fUnivGroup);
  univHelp->setObjectName(QStringLiteral("UnivBatterypackHelpBtn"));
  univHelp->setMaximumWidth(32);
  ug->addWidget(univHelp, 1, 3, Qt::AlignRight);
  connect(univHelp, &QPushButton::clicked, this, [this] { OnStrategyHelp(); });
  // Hidden until RefreshPack finds that the chosen battery is a universal one.
  fUnivGroup->hide();
  layout->addWidget(fUnivGroup);
  auto* temp = new QGroupBox(aPage);
  SetCaption(temp, "OperatingBatteryTemp");
  auto* tempGrid = new QGridLayout(temp);
  fTempMode = AddRow(tempGrid, 0, "TemperMode", new QComboBox(temp), {}, QStringLiteral("TempModeComboB"));
  fMonthlyTemp = new QPushButton(temp);
  fMonthlyTemp->setObjectName(QStringLiteral("MonthlyTempBtn"));
  SetCaption(fMonthlyTemp, {"MonthlyValues", toCapital});
  tempGrid->addWidget(fMonthlyTemp, 0, 3);
  connect(fMonthlyTemp, &QPushButton::clicked, this, [this] { OnMonthlyTemperatures(); });
  fFixedTemp = AddEditRow(tempGrid, 1, {"FixedTemperature", toCapital}, uiDegC, QStringLiteral("FixedTempEdit"));
  fTempInfo = new QLabel(temp);
  fTempInfo->setObjectName(QStringLiteral("OperTempInfoLabel"));
  fTempInfo->setWordWrap(true);
  tempGrid->addWidget(fTempInfo, 2, 0, 1, 4);
  layout->addWidget(temp);
  fCategory = new QLabel(group);
  fCategory->setObjectName(QStringLiteral("BattMainCategoryLabel"));
  grid->addWidget(fCategory, 7, 0, 1, 5);
  // The pack's figures, a caption and a value each, beside what the pack stands for in the system.
  auto* packBox = new QWidget(aPage);
  packBox->setObjectName(QStringLiteral("PackFiguresPanel"));
  auto* pg = new QGridLayout(packBox);
  pg->setVerticalSpacing(2);
  int packRow = 0;
  // Adds one line of the figures and moves packRow on. It returns the unit's label, or null for a
  // figure without unit, and hands out the caption only when asked, for captions rewritten later
  // such as the depth of discharge.
  const auto packLine = [&](const char* aName, const TTextKey& aCaption, QLabel*& bValue, QLabel** bCaption,
                            const TRowUnit& aUnit) {
    auto* c = new QLabel(packBox);
    c->setObjectName(QLatin1String(aName) + QStringLiteral("Label"));
    if (!aCaption.Empty()) SetCaption(c, aCaption);
    if (bCaption != nullptr) *bCaption = c;
    bValue = new QLabel(packBox);
    bValue->setObjectName(QLatin1String(aName) + QStringLiteral("VLabel"));
    bValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pg->addWidget(c, packRow, 0);
    pg->addWidget(bValue, packRow, 1);
    QLabel* u = nullptr;
    if (aUnit.HasLabel()) {
      u = new QLabel(packBox);
      u->setObjectName(QLatin1String(aName) + QStringLiteral("ULabel"));
      u->setText(aUnit.Text());
      pg->addWidget(u, packRow, 2);
    }
    ++packRow;
    return u;
  };
  // An empty key leaves the caption to the next statement. RefreshPack later replaces this text by
  // the plural of what the battery is.
  packLine("NBatteries", {}, fNBatteries, &fNBatteriesCap, {});
  fNBatteriesCap->setText(UiText("NumberOfBatteries", toCapital));
  packLine("NElememts", {"NumberOfElements", toCapital}, fNElements, &fNElementsCap, {});
  packLine("BattPackVolt", {"BatteryPackVoltage", toCapital}, fPackVolt, nullptr, uiV);
  QLabel* capacityCaption = nullptr;
  packLine("Capacity", {}, fCapacity, &capacityCaption, uiAh);
  capacityCaption->setText(UiText("GlobalCapacity", toCapital) + QStringLiteral(" (C10)"));
  packLine("StoredEnergy", {}, fStored, &fStoredCap, uikWh);
  fStoredCap->setText(UiText("StoredEnergy", toCapital) + QStringLiteral(" (80% DOD)"));
  packLine("BattWeight", {"TotalWeight", toCapital}, fWeight, nullptr, uikg);
  packLine("NbCycles", {}, fNbCycles, &fNbCyclesCap, {});
  // The unit is kept because RefreshPack switches this figure between kWh and MWh.
  fLifeUnit = packLine("TotalStoredEnergy", {"TotalStoredEnLife", toCapital}, fLifeEnergy, nullptr, TRowUnit::Later());
  pg->setRowStretch(packRow, 1);
  auto* infoRow = new QHBoxLayout;
  infoRow->addWidget(packBox, 1);
  // Returns the layout; the group box itself is reached again through its parentWidget, as done
  // for the two information groups below.
  const auto infoGroup = [&](const char* aName, const char* aKey) {
    auto* g = new QGroupBox(aPage);
    g->setObjectName(QLatin1String(aName));
    SetCaption(g, {aKey, toCapital});
    auto* gl = new QGridLayout(g);
    gl->setVerticalSpacing(2);
    infoRow->addWidget(g, 1);
    return gl;
  };
  // A figure of the system: hours, or the unit the figure is shown in, written with it.
  const auto row = [this](QGridLayout* aGrid, int aRow, const char* aKey, const char* aName, bool aHours) {
    TInfoRow r;
    // Rows in hours have a fixed unit. For the others the unit label starts open and is written
    // with the figure, since the rules choose the unit along with the value.
    r.Value = AddRow(aGrid, aRow, {aKey, toCapital}, new QLabel(aGrid->parentWidget()),
                     aHours ? TRowUnit("Hours") : TRowUnit::Later(), QLatin1String(aName));
    r.Value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r.Unit = RowUnit(r.Value);
    return r;
  };
  const auto title = [](QGridLayout* aGrid, int aRow) {
    auto* t = new QLabel(aGrid->parentWidget());
    t->setText(UiText("ThisBatteryPackRepresents", toCapital) + QStringLiteral(" :"));
    aGrid->addWidget(t, aRow, 0, 1, 3);
  };
  QGridLayout* si = infoGroup("SystemInfoGroupB", "SystemInformation");
  fSystemInfo = qobject_cast<QGroupBox*>(si->parentWidget());
  fInfoPNom = row(si, 0, "PVarrayPnom", "PVArrayPNomVLabel", false);
  fInfoProd = row(si, 1, "PVArrayDailyProd", "PVArrayprodVLabel", false);
  fInfoMaxLoad = row(si, 2, "MaximumUsersPower", "MaxLoadVLabel", false);
  fInfoNeeds = row(si, 3, "AverageDailyUserNeeds", "AverUserNeedsVLabel", false);
  title(si, 4);
  fInfoCharge = row(si, 5, "ChargingTimeFullSun", "ChargingTimeVLabel", true);
  fInfoDischAver = row(si, 6, "DischargingAverLoad", "DischAverageLoadVLabel", true);
  fInfoDischMax = row(si, 7, "DischargingMaxLoad", "DischMaximumLoadVLabel", true);
  QGridLayout* ps = infoGroup("SP_PSSystemInfoGroupB", "PeakShavingSystemInfo");
  fPeakInfo = qobject_cast<QGroupBox*>(ps->parentWidget());
  fPeakPNom = row(ps, 0, "PVarrayPnom", "SP_PVArrayPNomVLabel", false);
  fPeakProd = row(ps, 1, "PVArrayDailyProd", "SP_PVArrayProdVLabel", false);
  title(ps, 2);
  fPeakChargePower = row(ps, 3, "ChargingPowerByMaxIrradiance", "SP_MaxChrgPowerVLabel", false);
  fPeakChargeTime = row(ps, 4, "ChargingTimeFullSun", "SP_ChrgTimeFullSunVLabel", true);
  fPeakDischPower = row(ps, 5, "SpecifiedDischargingConverter", "SP_DischConvPowerVLabel", false);
  fPeakDischTime = row(ps, 6, "DischargingTimeWithThisPower", "SP_DischTimeConvVLabel", true);
  // All three stay hidden until a refresh knows the battery and the strategy: RefreshPack decides
  // on the category, RefreshSystemInfo on which of the two groups is shown.
  fCategory->hide();
  fSystemInfo->hide();
  fPeakInfo->hide();
  layout->addLayout(infoRow);
  layout->addStretch(1);
}

// Builds every view of the outages at once: random parameters, period rows, file and graph.
// RefreshAvailability then shows those that belong to the chosen view, so a view change only hides
// and shows widgets.
void TGridStorageForm::BuildAvailabilityPage(QWidget* aPage) {
  auto* layout = new QVBoxLayout(aPage);
  auto* modes = new QGroupBox(aPage);
  modes->setObjectName(QStringLiteral("GA_InputModeGroupB"));
  SetCaption(modes, {"InputMode", toCapital});
  auto* modeRow = new QHBoxLayout(modes);
  auto* group = new QButtonGroup(modes);
  const char* keys[4] = {"DefinedAsRandomPeriods", "DefinedFromFile", "ShowGraph", "ShowPeriods"};
  const char* names[4] = {"GA_DefAsRandomRadioB", "GA_DefFromFileRadioB", "GA_ShowGraphRadioB", "GA_ShowPeriodsRadioB"};
  // The four arrays run side by side, and DefModeButton returns the buttons by these same
  // positions. The button ids are the enumeration values themselves, which lets the binding turn a
  // checked button into a mode.
  const tUnavDefMode values[4] = {udRandom, udFile, udGraph, udPeriods};
  for (int i = 0; i < 4; ++i) {
    fModeButtons[i] = new QRadioButton(modes);
    fModeButtons[i]->setObjectName(QLatin1String(names[i]));
    SetCaption(fModeButtons[i], {keys[i], toCapital});
    group->addButton(fModeButtons[i], static_cast<int>(values[i]));
    modeRow->addWidget(fModeButtons[i]);
  }
  // The button group has no member of its own. It is left on the box as a property, from which
  // OnExecute takes it again to bind the radio buttons.
  modes->setProperty("buttons", QVariant::fromValue(static_cast<QObject*>(group)));
  layout->addWidget(modes);
  // The definition on the left, what it gives on the right.
  auto* columns = new QHBoxLayout;
  layout->addLayout(columns, 1);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);

  fRandomGroup = new QGroupBox(aPage);
  fRandomGroup->setObjectName(QStringLiteral("GA_UnavParamsGroupB"));
  SetCaption(fRandomGroup, "RandomUnavParams");
  auto* rg = new QGridLayout(fRandomGroup);
  // The pointers returned by these rows are not kept. OnExecute and RefreshAvailability find the
  // edits again by these exact names, so a name must be changed in all places together.
  AddEditRow(rg, 0, "UnavTimeFraction", TRowUnit::Text(QStringLiteral("%")), QStringLiteral("GA_UnavTimeFracEdit"));
  fHoursLabel = new QLabel(fRandomGroup);
  fHoursLabel->setObjectName(QStringLiteral("GA_UnavTimeFracILabel"));
  rg->addWidget(fHoursLabel, 0, 3);
  AddEditRow(rg, 1, "NumberPeriods", {}, QStringLiteral("GA_NbPeriodsEdit"));
  AddEditRow(rg, 2, "MinimumDuration", "Hours", QStringLiteral("GA_MinDurationEdit"));
  AddEditRow(rg, 3, "MaximumDuration", "Hours", QStringLiteral("GA_MaxDurationEdit"));
  AddEditRow(rg, 4, "RandomInitialization", {}, QStringLiteral("GA_RandomInitEdit"));
  // What the seed does, under its edit: 0 draws another series each time, any other value the same one.
  fSeedInfo = new QLabel(fRandomGroup);
  fSeedInfo->setObjectName(QStringLiteral("GA_RandomInitILabel"));
  fSeedInfo->setWordWrap(true);
  rg->addWidget(fSeedInfo, 6, 0, 1, 4);
  rg->addWidget(HelpButton(fRandomGroup, "GA_RandomHelpBtn", kUnavRandomHelpTopic), 5, 0, Qt::AlignLeft);
  // A click on the group itself (not on its controls) opens the same help.
  new TGsClickHelp(fRandomGroup, [this] { WHelp(kUnavRandomHelpTopic); });
  fSetRandom = new QPushButton(fRandomGroup);
  fSetRandom->setObjectName(QStringLiteral("GA_SetRandomBtn"));
  SetCaption(fSetRandom, "SetRandom");
  rg->addWidget(fSetRandom, 5, 1);
  fExport = new QPushButton(fRandomGroup);
  fExport->setObjectName(QStringLiteral("GA_ExportAsFileBtn"));
  SetCaption(fExport, {"ExportAsFile", toCapital});
  rg->addWidget(fExport, 5, 2, 1, 2);
  connect(fSetRandom, &QPushButton::clicked, this, [this] { OnSetRandom(); });
  connect(fExport, &QPushButton::clicked, this, [this] { OnExport(); });
  left->addWidget(fRandomGroup);

  // The period view: eight rows of periods, edited in place.
  fRowsGroup = new QGroupBox(aPage);
  fRowsGroup->setObjectName(QStringLiteral("GA_UnavPeriodsGroupB"));
  SetCaption(fRowsGroup, "UnavPeriods");
  auto* rows = new QGridLayout(fRowsGroup);
  rows->setVerticalSpacing(2);
  // The headings over each column of rows.
  for (int c : {0, 4}) {
    int k = 0;
    for (const TTextKey& key : {TTextKey("NoPeriod", toCapital), TTextKey("BeginningDateHour", toCapital),
                                TTextKey("Duration", toCapital)}) {
      auto* h = new QLabel(fRowsGroup);
      if (c == 0) h->setObjectName(QLatin1String(k == 0 ? "GA_NoPeriodLabel" : k == 1 ? "GA_BegDateLabel" : "GA_DurationLabel"));
      SetCaption(h, key);
      rows->addWidget(h, 0, c + k++);
    }
  }
  for (int i = 0; i < 8; ++i) {
    fRowNumber[i] = new QLabel(fRowsGroup);
    fRowNumber[i]->setObjectName(QStringLiteral("GA_NoPeriod%1Label").arg(i + 1));
    fRowBegin[i] = new QDateEdit(fRowsGroup);
    fRowBegin[i]->setObjectName(QStringLiteral("GA_BegDate%1Picker").arg(i + 1));
    fRowBegin[i]->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    fRowHour[i] = new QTimeEdit(fRowsGroup);
    fRowHour[i]->setObjectName(QStringLiteral("GA_BegHour%1Picker").arg(i + 1));
    fRowHour[i]->setDisplayFormat(QStringLiteral("HH:mm"));
    fRowDuration[i] = NewEdit(QStringLiteral("GA_Duration%1Edit").arg(i + 1), 5, fRowsGroup);
    auto* unit = new QLabel(fRowsGroup);
    SetCaption(unit, "Hours");
    // Two columns of four rows, so that the page fits a small screen; the date and its hour side by side.
    const int r = 1 + i % 4, c = (i / 4) * 4;
    auto* begin = new QHBoxLayout;
    begin->setSpacing(2);
    begin->addWidget(fRowBegin[i]);
    begin->addWidget(fRowHour[i]);
    rows->addWidget(fRowNumber[i], r, c);
    rows->addLayout(begin, r, c + 1);
    rows->addWidget(fRowDuration[i], r, c + 2);
    rows->addWidget(unit, r, c + 3);
    // The three editors of a row share one handler, which reads the whole row again. The index is
    // captured by value, since the loop variable is gone when the signal comes.
    connect(fRowBegin[i], &QDateTimeEdit::editingFinished, this, [this, i] { OnPeriodRowEdited(i); });
    connect(fRowHour[i], &QDateTimeEdit::editingFinished, this, [this, i] { OnPeriodRowEdited(i); });
    connect(fRowDuration[i], &QLineEdit::editingFinished, this, [this, i] { OnPeriodRowEdited(i); });
  }
  // The bar stands in column 8, beside both blocks, and spans the four lines. Moving it refills
  // the rows and does not start a refresh cycle.
  fRowsScroll = new QScrollBar(Qt::Vertical, fRowsGroup);
  fRowsScroll->setObjectName(QStringLiteral("GA_UnavPeriodsScrollB"));
  rows->addWidget(fRowsScroll, 1, 8, 4, 1);
  connect(fRowsScroll, &QScrollBar::valueChanged, this, [this] { FillPeriodRows(); });
  fRowsGroup->hide();
  layout->addWidget(fRowsGroup);

  fFileGroup = new QGroupBox(aPage);
  fFileGroup->setObjectName(QStringLiteral("GA_FileChoiceGroupB"));
  SetCaption(fFileGroup, "FileChoice");
  auto* fg = new QGridLayout(fFileGroup);
  fPathName = AddRow(fg, 0, {"Path", toCapital | toColonAfter}, new QLabel(fFileGroup), {},
                     QStringLiteral("GA_PathNameVLabel"));
  fFileName = AddRow(fg, 1, {"File", toCapital | toColonAfter}, new QLabel(fFileGroup), {},
                     QStringLiteral("GA_FileNameVLabel"));
  fBrowse = new QPushButton(fFileGroup);
  fBrowse->setObjectName(QStringLiteral("GA_FileChooseBtn"));
  SetCaption(fBrowse, {"Browse", toCapital});
  fFileDate =
      AddRow(fg, 2, {"Date", toCapital | toColonAfter}, new QLabel(fFileGroup), {}, QStringLiteral("GAFileDateVLabel"));
  fg->addWidget(fBrowse, 3, 1);
  fg->addWidget(HelpButton(fFileGroup, "GA_FileHelpBtn", kUnavFileHelpTopic), 3, 0, Qt::AlignLeft);
  connect(fBrowse, &QPushButton::clicked, this, [this] { OnChooseFile(); });
  // The file as it was read, so that the user sees what its columns hold.
  auto* source = new QGroupBox(fFileGroup);
  source->setObjectName(QStringLiteral("GA_ASCIISourceGroupB"));
  SetCaption(source, "ASCIISourceFile");
  auto* sl = new QVBoxLayout(source);
  auto* sg = new QGridLayout;
  fFileImage = new TPlotView(source);
  fFileImage->setObjectName(QStringLiteral("GA_ASCIIFileImage"));
  fFileImage->setMinimumSize(240, 120);
  fFileScrollV = new QScrollBar(Qt::Vertical, source);
  fFileScrollV->setObjectName(QStringLiteral("GA_FileVerticalScrollB"));
  fFileScrollH = new QScrollBar(Qt::Horizontal, source);
  fFileScrollH->setObjectName(QStringLiteral("GA_FileHorizontalScrollB"));
  for (QScrollBar* bar : {fFileScrollV, fFileScrollH}) {
    // With one position only the bars have nothing to scroll until a file is read into the view.
    bar->setRange(1, 1);
    // A move of the file's bars is a change the dialog shows again.
    connect(bar, &QScrollBar::sliderReleased, this, [this, bar] {
      TransferController().SetActualSender(bar);
      Refresh();
    });
  }
  sg->addWidget(fFileImage, 0, 0);
  sg->addWidget(fFileScrollV, 0, 1);
  sg->addWidget(fFileScrollH, 1, 0);
  sl->addLayout(sg);
  fg->addWidget(source, 4, 0, 1, 3);
  left->addWidget(fFileGroup);
  left->addStretch(1);

  fOverlap = new QLabel(aPage);
  fOverlap->setObjectName(QStringLiteral("GA_OverlapErrLabel"));
  right->addWidget(fOverlap);

  auto* results = new QGroupBox(aPage);
  results->setObjectName(QStringLiteral("GA_MainResultsGroupB"));
  SetCaption(results, {"MainResults", toCapital});
  auto* res = new QGridLayout(results);
  const char* resKeys[6] = {"NumberPeriods", "TotalDuration", "TotalDuration", "AverDuration", "MinDuration",
                            "MaxDuration"};
  const char* resNames[6] = {"GA_NBPeriodsResVLabel", "GA_DurationResVHLabel", "GA_DurationResVDLabel",
                             "GA_AverDurationResVLabel", "GA_MinDurationResVLabel", "GA_MaxDurationResVLabel"};
  // The total duration takes two rows, hours and then days. The second has no caption, so the two
  // read as one figure given twice.
  for (int i = 0; i < 6; ++i)
    fResults[i] = AddRow(res, i, i == 2 ? TTextKey() : TTextKey(resKeys[i]), new QLabel(results), {},
                         QLatin1String(resNames[i]));
  right->addWidget(results);
  // The form owns the plot and the pane gets a bare pointer to it, so the plot has to be made
  // first. The destructor takes the pointer out of the pane again before the plot is destroyed.
  fUnavPlot = std::make_unique<TUnavailabilityPlot>(tPlotMode::pmBitMap, nullptr);
  fUnavPane = new TComponentPlotPane(aPage, fUnavPlot.get());
  fUnavPane->setObjectName(QStringLiteral("GA_GridUnavPlotImage"));
  // It takes the room there is (its own wish would make the dialog too tall for a small screen).
  fUnavPane->setMinimumSize(360, 240);
  fUnavPane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  fUnavPane->hide();  // the graph view shows it
  // In the place of the definition, which the graph view hides.
  left->insertWidget(left->count() - 1, fUnavPane, 1);
  right->addStretch(1);
}

// ---- Bindings ----

void TGridStorageForm::BindStrategyPage(int aBase) {
  // All three pages are bound to the same storage fields, each with its own control numbers.
  // OnChangePage keeps only those of the page in front enabled.
  TTransferController& t = TransferController();
  TGridStorage& s = *fStorage;
  TStrategyControls& c = fPageCtl[(aBase - 200) / 100];
  const TTransferControlOptions clip = tcoForceMinMaxNoMsg;
  const TParams& hidden = GlobalParams();
  // The fields hold fractions and the edits show per cent: 0.95 is shown as 95. The limits are in
  // the unit shown, so a typed 99 is brought back to 98, stored as 0.98, without a message.
  auto* chOff = t.AddRecReal(aBase + kGsChargingOff, {.NCar = 6, .NDec = 0, .Min = 2, .Max = 98, .Mult = 100, .Options = clip},
                             s.SOCChDecl, c.ChargingOff);
  // The same default as a new storage's.
  t.SetDefault(chOff, c.ChargingOffDefault, hidden.GetVal(pi_SOCGridStChOff, 0.95));
  auto* dischOff = t.AddRecReal(aBase + kGsDischargingOff,
                                {.NCar = 6, .NDec = 0, .Min = 2, .Max = 98, .Mult = 100, .Options = clip}, s.SOCDischDecl,
                                c.DischargingOff);
  t.SetDefault(dischOff, c.DischargingOffDefault, hidden.GetVal(pi_SOCGridStDiscChOff, 0.2));
  // "SC_ChargingOffEdit" gives the arrows the name "SC_ChargingOffUpDown". The byte array behind
  // constData lives until the end of this statement, so the pointer is good for the call alone.
  AttachCountUpDown(t, chOff, (c.ChargingOff->objectName().chopped(4) + QStringLiteral("UpDown")).toLatin1().constData());
  AttachCountUpDown(t, dischOff, (c.DischargingOff->objectName().chopped(4) + QStringLiteral("UpDown")).toLatin1().constData());
  // The bit says that injection is forbidden while the box says that it is allowed, hence the
  // inversion: a ticked box means a cleared bit.
  if (c.AllowsInject != nullptr) t.AddRecBit(aBase + kGsAllowsInject, kSysBitNoGridInjection, fSys.Calcul, c.AllowsInject, tcoInvert);
  auto* charge = t.AddRecReal(aBase + kGsMaxCharge, {.NCar = 8, .NDec = 1}, s.PMaxCharge, c.MaxCharge);
  // This default is only the starting one. It depends on the battery, the array or the load, and
  // the refresh methods set it again whenever it may have moved.
  t.SetDefault(charge, c.MaxChargeDefault, s.PMaxChargeDefault(1));
  const double maxEffic = hidden.GetVal(pi_MaxEfficDefault, 97), euroEffic = hidden.GetVal(pi_EuroEfficDefault, 95);
  // A converter's maximum and European efficiencies: the same limits and defaults for the charger and the inverter.
  auto efficPair = [&](int aMaxId, double& aMax, QLineEdit* aMaxEdit, QCheckBox* aMaxDefault, int aEuroId,
                       double& aEuro, QLineEdit* aEuroEdit, QCheckBox* aEuroDefault) {
    // The two upper limits differ, 99.6 for the maximum efficiency and 99.5 for the European one.
    // Values outside are brought to the nearest limit, as for the thresholds.
    t.SetDefault(t.AddRecReal(aBase + aMaxId, {.NCar = 6, .NDec = 1, .Min = 80, .Max = 99.6, .Options = clip}, aMax,
                              aMaxEdit),
                 aMaxDefault, maxEffic);
    t.SetDefault(t.AddRecReal(aBase + aEuroId, {.NCar = 6, .NDec = 1, .Min = 80, .Max = 99.5, .Options = clip}, aEuro,
                              aEuroEdit),
                 aEuroDefault, euroEffic);
  };
  efficPair(kGsChrgMaxEffic, s.BattChrgMaxEffic, c.ChrgMaxEffic, c.ChrgMaxEfficDefault, kGsChrgEuroEffic,
            s.BattChrgEuroEffic, c.ChrgEuroEffic, c.ChrgEuroEfficDefault);
  auto* disch = t.AddRecReal(aBase + kGsMaxDisch, {.NCar = 8, .NDec = 1}, s.PMaxDisch, c.MaxDisch);
  t.SetDefault(disch, c.MaxDischDefault, s.PMaxDischDefault(1));
  efficPair(kGsInvMaxEffic, s.BattInvBMaxEffic, c.InvMaxEffic, c.InvMaxEfficDefault, kGsInvEuroEffic,
            s.BattInvBEuroEffic, c.InvEuroEffic, c.InvEuroEfficDefault);
}

// Binds every control to its field, then starts the first cycle by hand. The bindings keep
// references to the fields of the system, the storage and its outages, so these objects must
// outlive the dialog's run. OnVariableChanged is set only after all bindings exist, so that none
// of them can start a Refresh on half-bound controls.
void TGridStorageForm::OnExecute() {
  TTransferController& t = TransferController();
  TGridStorage& s = *fStorage;
  TUnavailability& u = *Unavail();
  const TTransferControlOptions clip = tcoForceMinMaxNoMsg;
  // The list offers every strategy from gsNoStorage to gsWeakGrid, and Refresh handles exactly
  // that range when it picks the page.
  FillEnumCombo<tGridStorageStrategy>(fStrategy, gsNoStorage, gsWeakGrid,
                                      [](tGridStorageStrategy g) { return T(GsStrategyKey(g)); });
  AddRecEnumT<tGridStorageStrategy>(t, kGsStrategyId, [&s] { return s.Strategy; },
                                    [&s](tGridStorageStrategy g) { s.Strategy = g; }, fStrategy);
  SetupBatteryList();
  // Pack: the counts run to 2000 and are read whole (four characters).
  auto* nSerie = t.AddRecSmallInt(kGsNBattSerieId, 4, 1, 2000, fSys.NBattSerie, fNSerie, clip);
  auto* nParall = t.AddRecSmallInt(kGsNBattParallId, 4, 1, 2000, fSys.NBattParall, fNParall, clip);
  // In BatteryDefaults, case 8 is asked for the batteries in series and case 9 for those in
  // parallel, here and in each refresh of the pack page.
  t.SetDefault(nSerie, fNSerieDefault, s.BatteryDefaults(8, 0).I);
  t.SetDefault(nParall, fNParallDefault, s.BatteryDefaults(9, 0).I);
  auto* sowCycles = t.AddRecReal(kGsSOWCyclesId, {.NCar = 6, .NDec = 1, .Min = 1, .Max = 100, .Mult = 100, .Options = clip},
                                 fSys.SOWCyclesBeg, fSOWCycles);
  auto* sowStatic = t.AddRecReal(kGsSOWStaticId, {.NCar = 6, .NDec = 1, .Min = 1, .Max = 100, .Mult = 100, .Options = clip},
                                 fSys.SOWStaticBeg, fSOWStatic);
  AttachCountUpDown(t, nSerie, "NBattSerieUpDown");
  AttachCountUpDown(t, nParall, "NBattParallUpDown");
  AttachCountUpDown(t, sowCycles, "InitialSOWCyclesUpDown");
  AttachCountUpDown(t, sowStatic, "InitialSOWStaticUpDown");
  t.AddRecReal(kGsUnivVoltageId, {.NCar = 6, .NDec = 1}, fSys.BattVoltage_Syst, fUnivVoltage);
  t.AddRecReal(kGsUnivCapacityId, {.NCar = 6, .NDec = 1}, fSys.BattCapacity_Syst, fUnivCapacity);
  // The order of these texts matters: the field is the choice's number, and RefreshPack shows the
  // fixed temperature for 1 and 4 and the monthly button for 2.
  for (const char* k : {"Fixed_tempered_local", "MonthlySpecValues", "ExternalAmbientTemp", "AverageTAmbAndFixed"})
    fTempMode->addItem(UiText(k, toCapital));
  t.AddRecSmallInt(kGsTempModeId, fSys.TypeTempBatt, fTempMode);
  t.AddRecReal(kGsFixedTempId, {.NCar = 4, .NDec = 0, .Min = -20, .Max = 60}, fSys.TempBattRef, fFixedTemp);

  // Without a main array the nominal power counts as zero, which also closes the grid limit field
  // below. The value is read once and serves every page for the whole run.
  fPNomPV = fVariant.GetMainArray() != nullptr ? fVariant.GetMainArray()->PNomPV(0, 0) : 0.0;
  for (int base : kGsPageBases) BindStrategyPage(base);
  // A charging power that is not a number or infinite would pass through the comparisons further
  // on, so it is replaced by the default before the first refresh.
  if (!std::isfinite(s.PMaxCharge)) s.PMaxCharge = s.PMaxChargeDefault(1);
  // The threshold for the user's own consumption exists on the weak grid page alone. It has a
  // number outside the page bases, so OnChangePage does not switch it.
  auto* minDischInternal =
      t.AddRecReal(kGsMinDischInternalId, {.NCar = 6, .NDec = 0, .Min = 2, .Max = 98, .Mult = 100, .Options = clip},
                   s.SOCDischSelf, fMinDischInternal);
  t.SetDefault(minDischInternal, fMinDischInternalDefault, GlobalParams().GetVal(pi_SOCGridStDischInt, 0.3));
  AttachCountUpDown(t, minDischInternal, "WG_MinDischInternalUpDown");
  // The grid limit runs up to 0.8 x the array's power; without an array power it has none to run to.
  const TGridLimitRange limit = GridLimitRange(fPNomPV);
  t.AddRecReal(kGsGridLimitId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = limit.Enabled ? limit.Max : 1e-9, .Options = clip},
               fSys.PLimGrid, fGridLimit);
  // Without an array power the field is closed and its hint says why. With 100 kW of array power
  // the field accepts a limit of up to 80 kW.
  fGridLimit->setEnabled(limit.Enabled);
  if (!limit.Enabled) fGridLimit->setToolTip(UiText("UiGridLimitNoArrayPower"));
  for (tDischargingStrategy d : {dsImmediate, dsAfterSunset, dsMinHour, dsMinMaxHour})
    fDischStrategy->addItem(UiText(GsDischKey(d)), static_cast<int>(d));
  // A storage that never had a discharging strategy (none chosen yet, "No storage") shows the first of the list,
  // which the strategies that discharge start from: a value the list has not would keep OK from closing, its
  // page hidden.
  t.AddRecEnum(kGsDischStrategyId,
               [&s] {
                 // Only what the combo shows is corrected here. The field keeps its value until
                 // the user chooses or a refresh of a strategy page sets it.
                 const tDischargingStrategy d = s.DischStrategy;
                 return static_cast<int>(d == dsImmediate || d == dsAfterSunset || d == dsMinHour || d == dsMinMaxHour
                                             ? d
                                             : dsImmediate);
               },
               [&s](int v) { s.DischStrategy = static_cast<tDischargingStrategy>(v); }, fDischStrategy);
  // Discharging may begin from 5 to 23 h and end from 0 to 23 h, so an end past midnight can be
  // entered.
  t.AddRecInt(kGsDischHminId, 5, 23, s.HourBegDisch, fDischHmin, clip);
  t.AddRecInt(kGsDischHmaxId, 0, 23, s.HourEndDisch, fDischHmax, clip);

  // Availability: the display mode, then the random parameters.
  auto* modeGroup =
      qobject_cast<QButtonGroup*>(fModeButtons[0]->parentWidget()->property("buttons").value<QObject*>());
  AddRecRadioEnumT<tUnavDefMode>(t, kGsDefModeAffId, [this] { return fDefModeAff; },
                                 [this](tUnavDefMode m) { fDefModeAff = m; }, fModeButtons[0]->parentWidget(),
                                 modeGroup);
  t.AddRecReal(kGsTimeFracId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 99, .Mult = 100, .Options = clip}, u.TimeFraction,
               Named<QLineEdit>(QStringLiteral("GA_UnavTimeFracEdit")));
  auto* nbPeriods =
      t.AddRecInt(kGsNbPeriodsId, 1, 365, u.NbPeriods, Named<QLineEdit>(QStringLiteral("GA_NbPeriodsEdit")), clip);
  auto* minDur = t.AddRecInt(kGsMinDurId, 1, 100, u.MinDuration, Named<QLineEdit>(QStringLiteral("GA_MinDurationEdit")), clip);
  auto* maxDur = t.AddRecInt(kGsMaxDurId, 1, 500, u.MaxDuration, Named<QLineEdit>(QStringLiteral("GA_MaxDurationEdit")), clip);
  AttachCountUpDown(t, nbPeriods, "GA_NbPeriodsUpDown");
  AttachCountUpDown(t, minDur, "GA_MinDurationUpDown");
  AttachCountUpDown(t, maxDur, "GA_MaxDurationUpDown");
  t.AddRecInt(kGsRandomInitId, 0, 0, u.RandomInit, Named<QLineEdit>(QStringLiteral("GA_RandomInitEdit")));
  // Reading a file, resizing and the file view all look at the hourly parameters. They are made
  // here when missing, so the file view has an object to show even before any file was chosen.
  if (!u.HourlyParams) {
    u.HourlyParams = std::make_unique<THourlyParams>(&u, viGrdUnav);
    u.HourlyParams->ColTitle = "GrdUnav";
    u.HourlyParams->ColTitle2 = "factor";
  }
  // fDefModeAff is the view on screen and u.DefMode how the periods came about; the two are
  // separate, and changing the view does not touch the data. Outages that already exist open on
  // their graph, none open on the random parameters.
  fDefModeAff = (u.DefMode == udRandom || u.DefMode == udReadFile || u.DefMode == udReadMem) ? udGraph : udRandom;

  // The user's load kind has to be remembered, because Refresh sets it to ltUnlimited for
  // strategies that do not feed the user and needs the original when one of the others is chosen
  // again.
  if (fVariant.UserNeeds) fLoadTypeIn = fVariant.UserNeeds->LoadType;
  // Each flag holds until its page has had its first turn. fIsNewDialog ends with the first
  // Refresh, fIsNewBattPack when the pack page is opened, and the other two when their page has
  // put the default powers in place.
  fIsNewDialog = !fVariant.usesGridStorage();
  fIsNewBattPack = fIsNewDialog || s.Strategy == gsNoStorage;
  fIsNewPeakShaving = s.Strategy != gsPeakShaving;
  fIsNewWeakGrid = s.Strategy != gsWeakGrid;
  t.OnVariableChanged = [this] { Refresh(); };
  OnChangePage();
  Refresh();
}

// Runs when the kept copies are given back. The storage pointer is cleared with the object, so
// that Unavail and a late Refresh find null and not a deleted storage.
void TGridStorageForm::ModelGivenBack() {
  // A storage made by this opening goes again.
  if (!fHadStorage) {
    fVariant.GridStorage.reset();
    fStorage = nullptr;
  }
}

// ---- Refresh cycle ----

QWidget* TGridStorageForm::Sender() const { return const_cast<TGridStorageForm*>(this)->TransferController().ActualSender(); }

TGridStorageForm::tPage TGridStorageForm::ActivePage() const { return static_cast<tPage>(fTabs->currentIndex()); }

// Changes the tab without the signal, so the handler does not start a second Refresh inside the
// running one. The caller has to call OnChangePage itself, as Refresh does.
void TGridStorageForm::ShowPage(tPage aPage) {
  const QSignalBlocker blocker(fTabs);
  fTabs->setCurrentIndex(static_cast<int>(aPage));
}

// Enables the storage controls of the page in front and disables their twins on the other two. The
// three sets share the same fields, so only one set at a time may stand for them. On a page that
// is not a strategy's, active is 0 and all of them are disabled.
void TGridStorageForm::OnChangePage() {
  TTransferController& t = TransferController();
  const int active = ActivePage() == pgSelfConsumption ? 200 : ActivePage() == pgPeakShaving ? 300
                     : ActivePage() == pgWeakGrid      ? 400
                                                       : 0;
  // The test for null is needed: peak shaving has no injection box, so the number 300 +
  // kGsAllowsInject was never bound.
  for (int base : kGsPageBases)
    for (int off : {kGsChargingOff, kGsDischargingOff, kGsAllowsInject, kGsMaxCharge, kGsChrgMaxEffic, kGsChrgEuroEffic,
                    kGsMaxDisch, kGsInvMaxEffic, kGsInvEuroEffic})
      if (TTransferControl* c = t.GetTransferControl(base + off)) c->SetEnabled(base == active);
  if (ActivePage() == pgPack) fIsNewBattPack = false;
}

// One full cycle after a change. The order counts: visible pages, user needs, choice of the page,
// power defaults, the page's own refresh, then the checks, which must see the fields as the
// earlier steps leave them. Handlers set the actual sender first, because several steps ask which
// control started the cycle.
void TGridStorageForm::Refresh() {
  // The cycle is logged on entry and exit with the control that set it off.
  const std::string sender = Sender() != nullptr ? Sender()->objectName().toStdString() : std::string("nil");
  WriteLogMsg("IN, Sender = " + sender, "TGridStorageForm", "StoreVariables", ltNorm);
  // The destructor writes the closing log line, so it is written on the early return too. The
  // sender is read again at that point and may differ from the one logged on entry.
  struct TOutLog {
    const TGridStorageForm* Form;
    ~TOutLog() {
      const QWidget* w = Form->Sender();
      WriteLogMsg("OUT, Sender = " + (w != nullptr ? w->objectName().toStdString() : std::string("nil")),
                  "TGridStorageForm", "StoreVariables", ltNorm);
    }
  } outLog{this};
  // Nothing is left to show once the storage is gone, which happens when OK drops it or Cancel
  // removes the one made at opening.
  if (fStorage == nullptr) return;
  TGridStorage& s = *fStorage;
  const TGridStoragePages pages = GridStoragePagesFor(s.Strategy);
  const bool shown[6] = {pages.NoStorage, pages.Pack, pages.SelfConsumption, pages.PeakShaving, pages.WeakGrid,
                         pages.Availability};
  {
    const QSignalBlocker blocker(fTabs);
    for (int i = 0; i < 6; ++i) fTabs->setTabVisible(i, shown[i]);
  }
  // The checks form a chain: user needs, then outages, then the storage. The storage check further
  // down runs only when nothing was found before it, so the first finding is the one shown.
  fCheck = tErrorRec();
  TVCalculCheckSource source(fVariant);
  TVariantChecks checks(source);
  // Self-consumption and weak grid are the two strategies that feed the user, so only they show
  // the needs button and have the load tested.
  const bool needs = s.Strategy == gsSelfConsumption || s.Strategy == gsWeakGrid;
  fNeedsBtn->setVisible(needs);
  if (fVariant.UserNeeds) {
    if (needs) {
      // The user's load is back before the needs are tested: coming from a strategy without it, the test would
      // otherwise find no load and say so until the next change.
      fVariant.UserNeeds->LoadType = fLoadTypeIn;
      fCheck = checks.VerifUserNeeds(eoDialog, ecNone);
      if (const std::optional<tStatusPicture> picture = NeedsButtonPicture(fCheck.EState))
        ShowStatus(fNeedsBtn, *picture);
      fNeedsBtn->setToolTip(QString::fromStdString(fCheck.EMessage));
    } else {
      // These strategies see no user load.
      fVariant.UserNeeds->LoadType = ltUnlimited;
    }
  }
  // The page is chosen for the user in two cases only, a new dialog and a change of strategy. In
  // any other cycle the tab in front stays, or the user would be thrown off the page being edited.
  if (fIsNewDialog || Sender() == fStrategy) {
    tPage page = s.Strategy == gsSelfConsumption ? pgSelfConsumption
                 : s.Strategy == gsPeakShaving   ? pgPeakShaving
                 : s.Strategy == gsWeakGrid      ? pgWeakGrid
                                                 : pgNoStorage;
    const auto* batt = dynamic_cast<const TBattery*>(fSys.Batterie.get());
    // A battery counts as chosen only with both the object and a file name: OnBatteryTechno clears
    // the name and leaves the object in place.
    if (needs && (batt == nullptr || fSys.NomFBattery.empty())) page = pgPack;
    ShowPage(page);
    OnChangePage();
    // From here the cycle belongs to the tab and no longer to the strategy list, so later steps
    // that ask for the sender do not act on the list.
    TransferController().SetActualSender(fTabs->currentWidget());
  }
  // A change of strategy can hide the tab in front. The first tab still shown is taken, and the
  // controls are switched over to it.
  if (!fTabs->isTabVisible(fTabs->currentIndex())) {
    for (int i = 0; i < 6; ++i)
      if (shown[i]) {
        ShowPage(static_cast<tPage>(i));
        break;
      }
    OnChangePage();
  }
  // Has to come before the page's own refresh: it compares the powers with the former defaults,
  // which the page methods overwrite with SetDefault.
  FollowPowerDefaults();
  // A new dialog's first cycle only chooses its page: the page shows itself at the next change.
  if (!fIsNewDialog) switch (ActivePage()) {
      case pgPack: RefreshPack(); break;
      case pgSelfConsumption: RefreshSelfConsumption(); break;
      case pgPeakShaving: RefreshPeakShaving(); break;
      case pgWeakGrid: RefreshWeakGrid(); break;
      case pgAvailability: RefreshAvailability(); break;
      default: break;
    }
  // On the availability page the outages' check replaces the result for the user needs, so the
  // message concerns what is on screen.
  if (ActivePage() == pgAvailability && Unavail() != nullptr) fCheck = Unavail()->VerifUnavail(eoDialog, fDefModeAff);
  if (!fCheck.HasErrorOrWarning() && s.Strategy != gsNoStorage && s.PMaxCharge > 0.1 && s.PMaxDisch > 0.1)
    (void)s.Transfer_To_Controllers();
  if (!fCheck.HasErrorOrWarning()) {
    // "No storage" is a strategy chosen: the dialog's call to choose one is no fault of it (the check's note
    // that the variant has no storage, not shown).
    tErrOptions o = s.Strategy == gsNoStorage ? tErrOptions{} : tErrOptions{eoDialog};
    // Tells the check that the pack page has not been opened yet. The flag ends once OnChangePage
    // sees that page.
    if (fIsNewBattPack) o.Include(eoParam1);
    fCheck = checks.VerifGridStorage(o, ecNone);
  }
  const bool problem = fCheck.HasErrorOrWarning();
  fWarning->setVisible(problem);
  QString text = QString::fromStdString(fCheck.EMessage);
  if (!fCheck.EAdvice.empty()) text += QLatin1Char('\n') + QString::fromStdString(fCheck.EAdvice);
  fWarning->setText(text);
  fWarning->setStyleSheet(QStringLiteral("background-color: #DEE8F8; padding: 4px; color: %1;").arg(GsWarningColor(fCheck)));
  // A storage of the user's load on valid user needs may close: the closing check tells what is left.
  const bool validNeeds = needs && fVariant.UserNeeds != nullptr && fVariant.UserNeeds->IsValidUserneeds();
  // The OK button follows a rule that takes the check and the validity of the needs, so a finding
  // does not close it in every case. CanClose then asks about what is left.
  ButtonRow()->OkButton()->setEnabled(GridStorageOkAllowed(fCheck, validNeeds));
  ButtonRow()->OkButton()->setToolTip(problem ? text : QString());
  // The summary window, when set to follow, is redrawn after the checks, so it shows the same
  // state as this dialog.
  if (InitVar && InitVar->AutoRefreshSummary) TSummaryForm::Refresh();
  // Stands after every step that may change a bound field, since the pages' refreshes write
  // powers, strategies and counts into the model.
  TransferController().StoreVariables();
  fIsNewDialog = false;
}

void TGridStorageForm::FollowPowerDefaults() {
  // A charging or discharging power that followed its former default follows the new one, whatever the page shown
  // (the pack, its battery or the needs changed): the defaults stay one set that passes the storage's checks.
  TGridStorage& s = *fStorage;
  TTransferController& t = TransferController();
  // Peak shaving and no storage give 0 and return: the powers of peak shaving are handled in its
  // own refresh, where they follow the grid limit.
  const int base = s.Strategy == gsSelfConsumption ? 200 : s.Strategy == gsWeakGrid ? 400 : 0;
  if (base == 0) return;
  const size_t page = base == 200 ? 0 : 2;
  if (TTransferControl* ch = t.GetTransferControl(base + kGsMaxCharge)) {
    const double def = s.PMaxChargeDefault(1);
    // The former default is still held by the control and must be read before SetDefault replaces
    // it. Example: a power of 50 with a former default of 50 moves to a new default of 60, while a
    // typed 45 stays 45.
    s.PMaxCharge = StoragePowerFollowingDefault(s.PMaxCharge, ch->DefaultVal(), def);
    t.SetDefault(ch, fPageCtl[page].MaxChargeDefault, def);
  }
  // Only self-consumption lets its discharging power follow here. The weak grid page sets its own
  // in RefreshWeakGrid.
  if (TTransferControl* di = t.GetTransferControl(base + kGsMaxDisch); di != nullptr && base == 200) {
    const double def = s.PMaxDischDefault(1);
    s.PMaxDisch = StoragePowerFollowingDefault(s.PMaxDisch, di->DefaultVal(), def);
    t.SetDefault(di, fPageCtl[page].MaxDischDefault, def);
  }
}

// Puts the storage in the state this strategy runs with: charging whenever the array has power to
// spare, discharging at once. The two strategy fields are written at each refresh, so values left
// by peak shaving do not survive.
void TGridStorageForm::RefreshSelfConsumption() {
  TGridStorage& s = *fStorage;
  TTransferController& t = TransferController();
  const double chDef = s.PMaxChargeDefault(1), diDef = s.PMaxDischDefault(1);
  t.SetDefault(t.GetTransferControl(200 + kGsMaxCharge), fPageCtl[0].MaxChargeDefault, chDef);
  // A power under 0.1 counts as not set and takes the default; anything larger stays as typed.
  s.PMaxCharge = StoragePowerOrDefault(s.PMaxCharge, chDef, 0.1);
  t.SetDefault(t.GetTransferControl(200 + kGsMaxDisch), fPageCtl[0].MaxDischDefault, diDef);
  s.PMaxDisch = StoragePowerOrDefault(s.PMaxDisch, diDef, 0.1);
  s.ChargingStrategy = csPVAvailable;
  s.DischStrategy = dsImmediate;
  // A grid limit too small to mean anything switches the limitation off, so a zero limit does not
  // cut the whole injection.
  if (fSys.PLimGrid < 0.1) fSys.SetBit(kSysBitPowerLimGrid, false);
  const double e = fSys.Batterie ? fSys.ENomBatt(2) : 0.0;
  ShowTimes(fPageCtl[0], e);
  ShowLoadPageInfo(fPageCtl[0]);
}

// Duration is energy over power: 100 kWh at 25 kW gives "4.0" hours. Without stored energy, or
// with a power of 0.1 or less, the text for not available stands there and no division is made.
void TGridStorageForm::ShowTimes(const TStrategyControls& aPage, double aStoredKWh) {
  const TGridStorage& s = *fStorage;
  aPage.ChargeTime->setText(aStoredKWh > 0 && s.PMaxCharge > 0.1 ? GsNum(aStoredKWh / s.PMaxCharge, 1) : UiText("N_A", toCapital));
  aPage.DischTime->setText(aStoredKWh > 0 && s.PMaxDisch > 0.1 ? GsNum(aStoredKWh / s.PMaxDisch, 1) : UiText("N_A", toCapital));
}

// Keeps the fields of peak shaving consistent: charging above the threshold, a discharging
// strategy from the list, the grid limitation on. It also works out the energy above the limit for
// the page's information lines.
void TGridStorageForm::RefreshPeakShaving() {
  TGridStorage& s = *fStorage;
  TTransferController& t = TransferController();
  s.ChargingStrategy = csPVaboveThresh;
  if (s.DischStrategy != dsImmediate && s.DischStrategy != dsAfterSunset && s.DischStrategy != dsMinHour &&
      s.DischStrategy != dsMinMaxHour)
    s.DischStrategy = dsImmediate;
  // The combo's hint tells its current choice whole, which the narrow combo may cut.
  const int chosen = fDischStrategy->findData(static_cast<int>(s.DischStrategy));
  fDischStrategy->setToolTip(chosen >= 0 ? fDischStrategy->itemText(chosen) : QString());
  // The first hour belongs to both strategies with hours, the second only to the one with a
  // period, so one or two rows appear under the combo.
  SetRowVisible(fDischHmin, s.DischStrategy == dsMinHour || s.DischStrategy == dsMinMaxHour);
  SetRowVisible(fDischHmax, s.DischStrategy == dsMinMaxHour);
  // The first time this strategy is shown, powers left from another strategy are replaced by its
  // own defaults. The flag then goes down, so later edits by the user stay.
  if (s.Strategy != gsNoStorage && fIsNewPeakShaving) {
    s.PMaxCharge = s.PMaxChargeDefault(1);
    s.PMaxDisch = s.PMaxDischDefault(1);
    fIsNewPeakShaving = false;
  }
  TTransferControl* ch = t.GetTransferControl(300 + kGsMaxCharge);
  TTransferControl* di = t.GetTransferControl(300 + kGsMaxDisch);
  const double chDef = s.PMaxChargeDefault(1), diDef = s.PMaxDischDefault(1);
  // The powers follow their defaults only when the grid limit was what changed. DefaultVal still
  // holds the former default here; the SetDefault calls below replace it, so they must stay after
  // this block.
  if (Sender() == fGridLimit) {
    // A power that followed the former default follows the new one.
    s.PMaxCharge = StoragePowerFollowingDefault(s.PMaxCharge, ch->DefaultVal(), chDef);
    s.PMaxDisch = StoragePowerFollowingDefault(s.PMaxDisch, di->DefaultVal(), diDef);
  }
  t.SetDefault(ch, fPageCtl[1].MaxChargeDefault, chDef);
  t.SetDefault(di, fPageCtl[1].MaxDischDefault, diDef);
  // Peak shaving works through the grid limit, so the limitation bit is always on here and the one
  // for limiting injection off.
  fSys.SetBit(kSysBitPowerLimGrid, true);
  fSys.SetBit(kSysBitLimGridInjection, false);
  const double e = fSys.Batterie ? fSys.ENomBatt(2) : 0.0;
  ShowTimes(fPageCtl[1], e);
  // The clear day's energy above the grid limit: what the pack can take from the peak.
  TMainArray* array = fVariant.GetMainArray();
  // The clear day's calculation is kept and repeated only when the limit is no longer the one it
  // was made for.
  if (array != nullptr && !(fExcessLimit == fSys.PLimGrid)) {
    fExcessKWh = Overload_ClearDay(*array, fSys.PLimGrid, csSummer);
    fExcessLimit = fSys.PLimGrid;
  }
  const TStrategyPageInfo info = PeakShavingPageInfo(fPNomPV, ClearSkyPeak(), array != nullptr ? fExcessKWh : 0);
  ShowPageInfo(fPageCtl[1], info);
  ShowInfo(fOverEnergy, info.ExcessEnergy);
}

// Works out the clear day once per dialog and then returns the kept peak. It also sets
// fClearDayKWh, so RefreshSystemInfo calls it for that value alone. Without an array nothing is
// computed and the flag stays down, so a later call tries again.
double TGridStorageForm::ClearSkyPeak() {
  TMainArray* array = fVariant.GetMainArray();
  if (!fClearDayDone && array != nullptr) {
    // The clear day turns the variant's plane to each orientation and puts it back.
    fClearDayKWh = ProdAC_ClearDay(*array, csSummer);
    TDate when{};
    double globP = 0;
    fPMaxACClearSky = PMaxAC_ClearSky(*array, globP, when);
    fClearDayDone = true;
  }
  return fPMaxACClearSky;
}

// The value and its unit are written together, because the rules may change the unit with the size
// of the figure. A null label is a line that the page does not have.
void TGridStorageForm::ShowInfo(QLabel* aValue, const TStorageShown& aShown) {
  if (aValue == nullptr) return;
  aValue->setText(QString::fromStdString(aShown.Value));
  if (QLabel* unit = RowUnit(aValue)) unit->setText(QString::fromStdString(aShown.Unit));
}

void TGridStorageForm::ShowPageInfo(const TStrategyControls& aPage, const TStrategyPageInfo& aInfo) {
  ShowInfo(aPage.PNomPV, aInfo.PNomPV);
  ShowInfo(aPage.PMaxAC, aInfo.PMaxACClearSky);
  ShowInfo(aPage.MaxUser, aInfo.MaxUserPower);
  ShowInfo(aPage.AverUser, aInfo.AverUserPower);
}

// An unlimited load is no load to show: the powers passed are then zero, with a flag that says so
// and the text to put in their place.
void TGridStorageForm::ShowLoadPageInfo(const TStrategyControls& aPage) {
  const TUserNeeds* needs = fVariant.UserNeeds.get();
  const bool loads = needs != nullptr && needs->LoadType != ltUnlimited;
  ShowPageInfo(aPage, LoadStrategyPageInfo(fPNomPV, ClearSkyPeak(), loads, loads ? needs->PLoadMax() : 0,
                                           loads ? needs->PLoadAver() : 0, UiText("N_A").toStdString()));
}

// Sets the fields that a weak grid runs with and takes both grid limitation bits off, so a limit
// set earlier for peak shaving no longer acts. The outages are only read here; they are edited on
// their own page.
void TGridStorageForm::RefreshWeakGrid() {
  TGridStorage& s = *fStorage;
  TTransferController& t = TransferController();
  s.ChargingStrategy = csPVAvailable;
  s.DischStrategy = dsImmediate;
  const TUnavailability& u = *Unavail();
  // Outages are defined when they were drawn, read from a file or held in memory. Any other mode
  // shows the request to define them.
  const bool defined = u.DefMode == udRandom || u.DefMode == udReadFile || u.DefMode == udReadMem;
  // The same count serves hours and days: 36 hours are shown as 36 hours (1.5 days).
  const int hours = u.NHoursUnavail(-1);
  // The periods and their durations on one line of one label, the words as the availability page's results have
  // them: the page keeps a single summary under its button.
  fWeakGridPeriods->setText(defined ? UiText("NumberPeriods") + QStringLiteral(": %1   ").arg(u.PeriodCount()) +
                                          UiText("TotalDuration") +
                                          QStringLiteral(": %1 hours  (%2 days)").arg(hours).arg(GsNum(hours / 24.0, 1))
                                    : UiText("DefineGridUnavail"));
  const double chDef = s.PMaxChargeDefault(1);
  t.SetDefault(t.GetTransferControl(400 + kGsMaxCharge), fPageCtl[2].MaxChargeDefault, chDef);
  s.PMaxCharge = StoragePowerOrDefault(s.PMaxCharge, chDef, 0.5);
  if (s.Strategy == gsWeakGrid && fVariant.UserNeeds && fVariant.UserNeeds->LoadType != ltUnlimited) {
    const double diDef = s.PMaxDischDefault(1);
    t.SetDefault(t.GetTransferControl(400 + kGsMaxDisch), fPageCtl[2].MaxDischDefault, diDef);
    // Written as a negated comparison so that a power that is not a number takes the default as
    // well. The flag does the same once for a power brought over from another strategy.
    if (fIsNewWeakGrid || !(s.PMaxDisch >= 0.1)) {
      s.PMaxDisch = diDef;
      fIsNewWeakGrid = false;
    }
  }
  const double e = fSys.Batterie ? fSys.ENomBatt(2) : 0.0;
  ShowTimes(fPageCtl[2], e);
  fSys.SetBit(kSysBitPowerLimGrid, false);
  fSys.SetBit(kSysBitLimGridInjection, false);
  fSys.LimGrSeparLoss = false;
  ShowLoadPageInfo(fPageCtl[2]);
}

// Shows the battery and the figures of the pack, and keeps the counts and the universal pack's
// values in step with what was edited. Much of it depends on the flag has, which is true only for
// a battery object that also has a file name.
void TGridStorageForm::RefreshPack() {
  TTransferController& t = TransferController();
  TListeComposants* list = fBatteries ? fBatteries->List() : nullptr;
  // The system names a battery the list does not show: the list says it is not available. The list names only an
  // element it holds; a file it holds not (gone from the database) is named by its file name.
  if (list != nullptr && !fSys.NomFBattery.empty() && fBattCombo->currentIndex() < 0) {
    // The list's own number is used when it has one, else the file is searched for. Only a number
    // above zero can be passed to the list's message; otherwise the text is put together from the
    // file name.
    const int no = list->NoObjet > 0 ? list->NoObjet : list->NoObjetFich(fSys.NomFBattery);
    if (no > 0)
      list->MessageNotAvailable(no, false);
    else
      Tell(UiText("TheBattery", toCapital) + QStringLiteral(" \"") + QString::fromStdString(fSys.NomFBattery) +
               QStringLiteral("\"\n") + UiText("ComponentNotAvailable"),
           mtWarning);
  }
  const auto* batt = dynamic_cast<const TBattery*>(fSys.Batterie.get());
  const bool has = batt != nullptr && !fSys.NomFBattery.empty();
  fBattery->setText(has ? QString::fromStdString((batt->Commercial ? batt->Commercial->Manuf_Model() + "  " : std::string()) + "(" +
                                               fSys.NomFBattery + ")")
                        : UiText("ChooseBatteryModel"));
  fOpenBattery->setEnabled(has);
  // The battery's state on its button: none chosen, its own check's error, or fine. Graded by the battery's own
  // check at each refresh of its page, the button shows the battery's state now, where a kept "was in error" flag
  // would keep the red of an error the user has since mended.
  if (!has) {
    ShowStatus(fOpenBattery, tStatusPicture::GreenOff);
  } else {
    const tErrorRec r = const_cast<TBattery*>(batt)->VerifBattery(tErrOptions{eoDialog}, ecNone);
    ShowStatus(fOpenBattery, StatusPictureOf(r, false), r.HasNoErrorOrWarning() ? QString() : QString::fromStdString(r.EMessage));
  }
  // Peak shaving under a grid limit below 1 kW needs no pack sizing.
  const bool counts = has && !(fStorage->Strategy == gsPeakShaving && fSys.PLimGrid < 1);
  // A control with its arrows is enabled with them; its caption too.
  const auto enable = [this](QWidget* aControl, bool aOn) {
    // A control with arrows sits in a box named after it, "NBattSerieEditBox" for
    // "NBattSerieEdit". That box is enabled in its stead, so the arrows are switched too; a
    // control without such a box is switched directly.
    QWidget* p = aControl->parentWidget();
    (p != nullptr && p->objectName() == aControl->objectName() + QStringLiteral("Box") ? p : aControl)->setEnabled(aOn);
    if (QLabel* c = RowCaption(aControl)) c->setEnabled(aOn);
  };
  for (QWidget* w : {static_cast<QWidget*>(fNSerie), static_cast<QWidget*>(fNParall),
                     static_cast<QWidget*>(fNSerieDefault), static_cast<QWidget*>(fNParallDefault)})
    enable(w, counts);
  // The pack's wear is that of a battery chosen.
  enable(fSOWCycles, has);
  enable(fSOWStatic, has);
  // With the counts closed, the pack is brought back to a single battery, so a count the user can
  // no longer edit does not stay behind.
  if (has && !counts) fSys.NBattSerie = fSys.NBattParall = 1;
  fUnivGroup->setVisible(has && fSys.usesUniversalBattery());
  fUnivGroup->setEnabled(has);
  if (has && batt->IsUniversal()) {
    // The universal pack takes the voltage and capacity typed, and follows the counts typed.
    QWidget* sender = t.ActualSender();
    // The values typed are applied when one of the two fields changed, or when no control started
    // the cycle.
    if (sender == nullptr || sender == fUnivVoltage || sender == fUnivCapacity) fSys.SetSystem_To_UniversalBattery(2);
    // A changed count goes the other way and sets the voltage: cells of 3.2 V, 16 in series in the
    // battery and 2 batteries in series give 3.2 * 16 * 2 = 102.4 V. The capacity below follows
    // the parallel count in the same manner.
    if (sender == fNSerie) fSys.BattVoltage_Syst = batt->VNomCell * batt->NCellSerie * fSys.NBattSerie;
    if (sender == fNParall) fSys.BattCapacity_Syst = batt->CapNomC10 * batt->NCellParall * fSys.NBattParall;
  }
  if (has && !batt->IsUniversal())
    WriteLogMsg("VPack = " + ReStr(fSys.NBattSerie * batt->VNomBattery(), 0, 1) + " V, NBattSerie = " +
                    std::to_string(fSys.NBattSerie) + " (default " + std::to_string(fStorage->BatteryDefaults(8, 0).I) +
                    "), NBattParall = " + std::to_string(fSys.NBattParall) + " (default " +
                    std::to_string(fStorage->BatteryDefaults(9, 0).I) + ")",
                "TGridStorageForm", "StoreVarStorage", ltDev);
  for (QLabel* l : {fNBatteriesCap, fNBatteries, fNElementsCap, fNElements})
    l->setVisible(has && !batt->IsUniversal());
  if (has) {
    const double e = fSys.ENomBatt(2);
    // Every total in this block is this number of batteries times a figure of one battery, or of
    // its cells for the elements.
    const int n = fSys.NBattSerie * fSys.NBattParall;
    const double dod = fSys.DODEff(2);
    const double cycles = batt->NbCycles(0.5);
    const TPackLife life = PackLifeText(n, batt->LifeTotalEnergy(0.5));
    // A battery that is not just a battery (a cell, a module, a rack...) says what it is.
    const std::string category = batt->MainCategoryStr(0);
    fCategory->setVisible(!batt->IsUniversal() && !SameStrOpt(category, T("Battery"), 7));
    fCategory->setText(UiText("TheSelectedbatteryIs", toCapital) + QLatin1Char(' ') + QString::fromStdString(category));
    fNBatteriesCap->setText(QString::fromStdString(T("NumberOfXX", {batt->MainCategoryStr(1)}, toCapital)));
    ShowCountCaptions();
    // The defaults depend on the battery and the strategy, so they are set again before the boxes
    // beside the counts are next shown.
    t.SetDefault(t.GetTransferControl(kGsNBattSerieId), fNSerieDefault, fStorage->BatteryDefaults(8, 0).I);
    t.SetDefault(t.GetTransferControl(kGsNBattParallId), fNParallDefault, fStorage->BatteryDefaults(9, 0).I);
    // The whole default sizing behind these counts, for the developer's log; a battery never saved has none.
    if (!batt->IsNewObj()) (void)fStorage->BatteryDefaults(10, 0);
    fNBatteries->setText(QString::number(n));
    fNElements->setText(QString::number(n * batt->NCellSerie * batt->NCellParall));
    fPackVolt->setText(GsNum(fSys.VNomBatt(), 0));
    fCapacity->setText(GsNum(fSys.CNomBatt(), 0));
    // The caption names the depth used for the figure beside it: 0.8 is written as "(80% DOD)".
    fStoredCap->setText(UiText("StoredEnergy", toCapital) + QStringLiteral(" (") + GsNum(100 * dod, 0) +
                        QStringLiteral("% DOD)"));
    fStored->setText(QString::fromStdString(ReStrSignif(e, 0, 3, 1)));
    fWeight->setText(GsNum(batt->Commercial ? n * batt->Commercial->Weight : 0.0, 0));
    fNbCyclesCap->setText(QString::fromStdString(T("NbCyclesAtXX", {AddPercentSign("50") + " DOD"}, toCapital)));
    fNbCycles->setText(GsNum(cycles, 0));
    // Above 50000 kWh the figure goes to MWh with one decimal: 60000 is shown as 60.0 MWh, while
    // 40000 stays 40000 kWh. The unit label is written with it.
    const bool mwh = life.KWh > 50000;
    fLifeEnergy->setText(GsNum(mwh ? life.KWh / 1000 : life.KWh, mwh ? 1 : 0));
    fLifeUnit->setText(QString::fromStdString(TUnits::UName(mwh ? uiMWh : uikWh)));
    RefreshSystemInfo(e);
  } else {
    // Without a battery all figures are emptied, so that those of a battery dropped from the
    // system do not stay on screen.
    for (QLabel* l : {fNBatteries, fNElements, fPackVolt, fCapacity, fStored, fWeight, fNbCycles, fLifeEnergy, fLifeUnit})
      l->clear();
    fCategory->hide();
    fSystemInfo->hide();
    fPeakInfo->hide();
  }
  SetRowVisible(fFixedTemp, fSys.TypeTempBatt == 1 || fSys.TypeTempBatt == 4);
  fMonthlyTemp->setVisible(fSys.TypeTempBatt == 2);
}

// Rewrites the captions of the two counts with the plural of what the battery is. SetTextLanguage
// calls it too, since a language change sets the plain captions again.
void TGridStorageForm::ShowCountCaptions() {
  // The counts are of what the battery is: cells, modules, racks...
  const auto* batt = dynamic_cast<const TBattery*>(fSys.Batterie.get());
  if (batt == nullptr || fSys.NomFBattery.empty()) return;
  const QString plural = QString::fromStdString(batt->MainCategoryStr(1));
  const auto countCaption = [&](QWidget* aEdit, const char* aKey) {
    QLabel* c = RowCaption(aEdit);
    if (c == nullptr) return;
    // Turkish puts the noun last, the other languages first. The first letter is raised
    // afterwards, because either part can open the caption.
    QString text = CurrentLanguage() == lgTurkish ? UiText(aKey) + QLatin1Char(' ') + plural
                                                  : plural + QLatin1Char(' ') + UiText(aKey);
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    c->setText(text);
  };
  countCaption(fNSerie, "inSeries");
  countCaption(fNParall, "inParallel");
}

// Shows one of two groups, by strategy: load and charging times for the strategies that feed the
// user, powers around the grid limit for peak shaving. Without a strategy both stay hidden and
// nothing is computed.
void TGridStorageForm::RefreshSystemInfo(double aStoredKWh) {
  const tGridStorageStrategy strategy = fStorage->Strategy;
  const bool general = strategy == gsSelfConsumption || strategy == gsWeakGrid;
  const bool peak = strategy == gsPeakShaving;
  fSystemInfo->setVisible(general);
  fPeakInfo->setVisible(peak);
  if (!general && !peak) return;
  TMainArray* array = fVariant.GetMainArray();
  // Called for the fields it sets, the clear day's energy and peak power, which both branches
  // below read.
  if (array != nullptr) (void)ClearSkyPeak();
  const std::string na = UiText("N_A", toCapital).toStdString();
  const auto show = [](const TInfoRow& aRow, const TStorageShown& aValue) {
    aRow.Value->setText(QString::fromStdString(aValue.Value));
    aRow.Unit->setText(QString::fromStdString(aValue.Unit));
  };
  const auto hours = [](const TInfoRow& aRow, const std::string& aValue) { aRow.Value->setText(QString::fromStdString(aValue)); };
  if (general) {
    const TUserNeeds* needs = fVariant.UserNeeds.get();
    // Needs that are not valid count as absent: their powers are passed as zero and the text for
    // not available is passed along.
    const bool valid = needs != nullptr && needs->IsValidUserneeds();
    const TStorageSystemInfo i = StorageSystemInfo(aStoredKWh, fPNomPV, fClearDayKWh, valid, valid ? needs->PLoadMax() : 0,
                                                   valid ? needs->PLoadAver() : 0, na);
    show(fInfoPNom, i.PNomPV);
    show(fInfoProd, i.ClearDayProd);
    show(fInfoMaxLoad, i.MaxLoad);
    show(fInfoNeeds, i.AverDailyNeeds);
    hours(fInfoCharge, i.ChargingTime);
    hours(fInfoDischAver, i.DischAverLoad);
    hours(fInfoDischMax, i.DischMaxLoad);
  } else {
    const TPeakShavingInfo i =
        PeakShavingInfo(aStoredKWh, fPNomPV, fClearDayKWh, fPMaxACClearSky, fSys.PLimGrid, fStorage->PMaxDisch, na);
    show(fPeakPNom, i.PNomPV);
    show(fPeakProd, i.ClearDayProd);
    show(fPeakChargePower, i.ChargePower);
    hours(fPeakChargeTime, i.ChargeTime);
    show(fPeakDischPower, i.DischPower);
    hours(fPeakDischTime, i.DischTime);
  }
}

// Shows the widgets of the chosen view and the results of the outages held. m is the view and
// u.DefMode the origin of the periods; conditions that combine them decide what may be edited,
// exported or listed.
void TGridStorageForm::RefreshAvailability() {
  TUnavailability& u = *Unavail();
  const tUnavDefMode m = fDefModeAff;
  const bool periodsExist = u.DefMode == udRandom || u.DefMode == udReadFile || u.DefMode == udReadMem;
  // The random view shows its parameters and, under them, the periods drawn; the period view shows only these.
  const bool listShown = m == udNone || m == udRandom || m == udPeriods;
  fRandomGroup->setVisible(m == udRandom || m == udNone);
  fFileGroup->setVisible(m == udFile);
  fExport->setVisible(m == udRandom || (m == udGraph && u.DefMode == udRandom));
  fExport->setEnabled(u.DefMode == udRandom);
  fModeButtons[2]->setEnabled(periodsExist);
  // Periods read from a file have a view of their own; drawn ones are listed in the random view.
  fModeButtons[3]->setVisible((u.DefMode == udReadFile || u.DefMode == udReadMem) && m != udRandom);
  fModeButtons[3]->setEnabled(periodsExist);
  if (m == udNone || m == udRandom) {
    // The three parameters and the time fraction depend on each other. A new fraction or a new
    // duration works out the number of periods again, and a new number works out the longest
    // duration, so the field just typed is the one kept.
    const int h = UnavTargetHours(u.TimeFraction);
    const TUnavHoursShown shownHours = UnavHoursShown(h);
    fHoursLabel->setText(GsNum(shownHours.Value, shownHours.Decimals) + QLatin1Char(' ') +
                         UiText(shownHours.Days ? "Days" : "Hours"));
    QWidget* sender = Sender();
    const auto edit = [this](const char* aName) { return Named<QLineEdit>(QLatin1String(aName)); };
    if (sender == edit("GA_MaxDurationEdit") || sender == edit("GA_MinDurationEdit") || sender == edit("GA_UnavTimeFracEdit"))
      u.NbPeriods = UnavPeriodsForHours(h, u.MinDuration, u.MaxDuration);
    else if (sender == edit("GA_NbPeriodsEdit"))
      u.MaxDuration = UnavMaxDurationForPeriods(h, u.NbPeriods, u.MinDuration);
  }
  // Drawing needs a time fraction above zero and is not offered in the list of periods read from a
  // file.
  fSetRandom->setEnabled(m != udPeriods && u.TimeFraction > 0.0001);
  fRowsGroup->setVisible(listShown);
  fOverlap->setVisible(listShown);
  if (listShown) {
    // Only drawn periods are edited in their rows; those read from a file stay as the file gives them.
    for (int i = 0; i < 8; ++i) {
      fRowBegin[i]->setReadOnly(m == udPeriods);
      fRowHour[i]->setReadOnly(m == udPeriods);
      fRowDuration[i]->setReadOnly(m == udPeriods);
    }
    FillPeriodRows();
    fOverlap->setText(QString::fromStdString(u.CheckOverlappings()));
  }
  fUnavPane->setVisible(m == udGraph);
  if (m == udGraph) {
    // Drawn periods are written into the hourly values the plot reads.
    if (u.DefMode == udRandom && !u.IsValidHourlyVal()) u.TransferPeriodsToVarsimul();
    // The plot reads the outages through this pointer, so it is set before the pane is told to
    // draw.
    fUnavPlot->Unavail = &u;
    fUnavPane->Invalidate();
  }
  if (m == udFile && u.HourlyParams) {
    const THourlyParams& hp = *u.HourlyParams;
    fPathName->setText(QString::fromStdString(hp.PathName));
    fFileName->setText(QString::fromStdString(hp.FileName));
    fFileDate->setText(hp.FileName.empty() ? QString() : QString::fromStdString(DateStr(hp.FileDate, "dd/mm/yy hh:nn")));
    // Reads the file into the view only if it is not the one already shown, so repeated refreshes
    // do not read it again.
    ShowUnavailFile();
    fFileImage->Invalidate();
  }
  // Without a period the averages and extremes have no meaning, so every result shows the text for
  // not available and is greyed.
  const bool any = u.PeriodCount() > 0;
  const int hours = u.NHoursUnavail(-1);
  const QString na = UiText("N_A", toCapital);
  fResults[0]->setText(any ? QString::number(u.PeriodCount()) : na);
  fResults[1]->setText(any ? QStringLiteral("%1 hours").arg(hours) : na);
  fResults[2]->setText(any ? GsNum(hours / 24.0, 1) + QStringLiteral(" days") : na);
  fResults[3]->setText(any ? GsNum(u.NHoursUnavAver(), 1) + QStringLiteral(" h") : na);
  fResults[4]->setText(any ? QStringLiteral("%1 h").arg(u.NHoursUnavMin()) : na);
  fResults[5]->setText(any ? QStringLiteral("%1 h").arg(u.NHoursUnavMax()) : na);
  for (QLabel* r : fResults) r->setEnabled(any);
}

// Fills the eight rows from the periods, starting at the scroll bar's position. It also runs from
// the bar's own signal, so the range is set without an event.
void TGridStorageForm::FillPeriodRows() {
  const TUnavailability& u = *Unavail();
  const int n = u.PeriodCount();
  fRowsScroll->setVisible(n > 8);
  // With 12 periods the bar runs from 1 to 5, and at 5 the rows show periods 5 to 12. With eight
  // or fewer it has the one position 1 and is hidden.
  ScrollBarSetMinMaxNoEvent(fRowsScroll, 1, std::max(1, n - 7));
  const int first = fRowsScroll->value();
  for (int i = 0; i < 8; ++i) {
    const int k = first + i;
    const bool shown = k <= n;
    for (QWidget* w : {static_cast<QWidget*>(fRowNumber[i]), static_cast<QWidget*>(fRowBegin[i]),
                       static_cast<QWidget*>(fRowHour[i]), static_cast<QWidget*>(fRowDuration[i])})
      w->setVisible(shown);
    if (!shown) continue;
    const TUnavPeriod p = u.GetPeriod(k);
    fRowNumber[i]->setText(QString::number(k));
    const TDate& d = p.DateBeg;
    // The stored year has two digits and turns at 80: 25 gives 1900 + 100 + 25 = 2025, while 85
    // gives 1985.
    const QDateTime when(QDate(1900 + (d.Year < 80 ? 100 + d.Year : d.Year), d.Month, d.Day), QTime(d.Hour, d.Minute));
    // The values are set without events, so filling the rows is not taken for an edit.
    DatePickerSetDateTimeNoEvent(fRowBegin[i], when);
    DatePickerSetDateTimeNoEvent(fRowHour[i], when);
    EditSetTextNoEvent(fRowDuration[i], QString::number(p.Duration));
  }
}

// A row goes back into its period as soon as it is edited, and into the hourly values the plot and the simulation
// read: an edit held back until one of the random parameters changed too would be lost at the next refresh, which
// fills the rows again from the periods. A duration that is no positive whole number is not taken.
void TGridStorageForm::OnPeriodRowEdited(int aRow) {
  TUnavailability& u = *Unavail();
  // Rows show in the list view as well, where the periods come from a file; only those of the
  // random view may be written back.
  if (fDefModeAff != udRandom) return;
  // Periods are numbered from 1 and so is the bar: with the bar at 3, the row of index 2 is period
  // 5. The range test covers rows beyond the last period.
  const int k = fRowsScroll->value() + aRow;
  if (k < 1 || k > u.PeriodCount()) return;
  TUnavPeriod p = u.GetPeriod(k);
  const QDate day = fRowBegin[aRow]->date();
  const QTime hour = fRowHour[aRow]->time();
  // The year is cut to two digits, 2025 to 25, the form that FillPeriodRows reads back. Seconds
  // are set to 0 before the comparison with the period's own beginning.
  const TDate begin{static_cast<uint8_t>(day.year() % 100), static_cast<uint8_t>(day.month()),
                    static_cast<uint8_t>(day.day()), static_cast<uint8_t>(hour.hour()),
                    static_cast<uint8_t>(hour.minute()), 0};
  bool ok = false;
  const int duration = fRowDuration[aRow]->text().trimmed().toInt(&ok);
  // A duration that is no whole number of hours, or none, leaves the period's.
  const bool changed = !(begin == p.DateBeg) || (ok && duration > 0 && duration != p.Duration);
  // Leaving a field also ends its editing, so most calls bring no change and must not start a
  // refresh cycle.
  if (!changed) return;
  p.DateBeg = begin;
  if (ok && duration > 0) p.Duration = duration;
  // The period is stored first, since the hourly values are built from the periods; the refresh
  // then draws both.
  u.SetPeriod(k, p);
  u.TransferPeriodsToVarsimul();
  TransferController().SetActualSender(fRowBegin[aRow]);
  Refresh();
}

// ---- Buttons ----

void TGridStorageForm::OnUserNeeds() {
  if (!fVariant.UserNeeds) return;
  {
    // The block closes the needs window and destroys it before the refresh below.
    TUserNeedsForm form(this);
    form.Execute(*fVariant.UserNeeds);
  }
  // The needs window may have changed the load kind. Unless the new one is remembered, the next
  // Refresh would put back the kind known from opening.
  fLoadTypeIn = fVariant.UserNeeds->LoadType;
  TransferController().SetActualSender(fNeedsBtn);
  Refresh();
}

// The fields are read into the model first, and a value that is refused stops the handler. The
// other buttons that act on the model start the same way.
void TGridStorageForm::OnChooseBattery() {
  if (TransferController().RestoreVariables() != 0) return;
  TakeBattery(ChooseBattery ? ChooseBattery() : nullptr);
  // Done also when nothing was chosen, so that the list stands on the system's battery in either
  // case.
  if (fBatteries) fBatteries->SetupOn(fSys.Batterie.get());
}

// The battery list of the page: set up on the system's battery when the dialog opens; the user's row loaded.
void TGridStorageForm::SetupBatteryList() {
  // The list's filters and options are all set before SetupOn, which fills the combos by them.
  // OnExecute calls this once.
  fBatteries = std::make_unique<TGridComponentChoice>(pvBattery, fBattManuf, fBattCombo);
  auto* list = dynamic_cast<TListeBatteries*>(fBatteries->List());
  if (list == nullptr) return;
  // The technology filter starts from the battery in the system, so that battery is in the list
  // shown; without one, or with another technology, all are listed.
  TBattMainTechno techno = baAllTechno;
  if (const auto* b = dynamic_cast<const TBattery*>(fSys.Batterie.get())) {
    if (IsLithium(b->BattTechnol)) techno = baLithium;
    else if (IsLeadAcid(b->BattTechnol)) techno = baLeadAcid;
  }
  list->BattTechnoSelected = techno;
  list->OnChangeMainTechno();
  if (fSys.NomFBattery.empty()) list->NoObjet = 0;
  // The system's battery is listed even when its model is no longer produced.
  list->ForceAvailModel = fSys.NomFBattery;
  list->TriOption = 1;
  list->NewObjIN = true;
  list->YearMode = ymAll;
  list->SetUpMode = 4;
  fBatteries->SetupOn(fSys.Batterie.get());
  const QSignalBlocker block(fBattTechno);
  fBattTechno->setCurrentIndex(fBattTechno->findData(static_cast<int>(techno)));
  // The sort option is a number from 1 to 3, the ids of the radio buttons; the clamp keeps the
  // lookup within them.
  if (QAbstractButton* b = fBattSort->button(std::clamp(list->TriOption, 1, 3))) b->setChecked(true);
}

// A row that stands for no battery, such as a heading, gives no number above zero and changes
// nothing.
void TGridStorageForm::OnBatteryRow(int aRow) {
  if (!fBatteries || TransferController().RestoreVariables() != 0) return;
  if (fBatteries->ChooseProduct(aRow) <= 0) return;
  TakeListBattery();
}

// Changes the list's technology filter and takes the battery that the list then stands on.
void TGridStorageForm::OnBatteryTechno(int aRow) {
  auto* list = fBatteries ? dynamic_cast<TListeBatteries*>(fBatteries->List()) : nullptr;
  if (list == nullptr || aRow < 0) return;
  const auto techno = static_cast<TBattMainTechno>(fBattTechno->itemData(aRow).toInt());
  list->BattTechnoSelected = techno;
  if (InitVar) InitVar->LastBatTechno = techno;
  list->OnChangeMainTechno();
  fBatteries->Mirror();
  // No battery of the technology left chosen: the system has none.
  if (list->NoObjet == 0) {
    // Only the name is cleared and the battery object remains. This is why the other methods test
    // the file name before they treat a battery as chosen.
    fSys.NomFBattery.clear();
    TransferController().SetActualSender(fBattTechno);
    Refresh();
    return;
  }
  TakeListBattery();
}

// Loads the battery the list stands on and hands it to TakeBattery. Without a selection it only
// refreshes, so the page shows the true state.
void TGridStorageForm::TakeListBattery() {
  TListeComposants* list = fBatteries ? fBatteries->List() : nullptr;
  if (list == nullptr || list->NoObjet <= 0) {
    Refresh();
    return;
  }
  // The battery already in the system is not read again: its counts and settings stay.
  if (SameStrOpt(NomFichSansExt(list->GetNomFByFileNo(list->NoObjet)), NomFichSansExt(fSys.NomFBattery), soIgnoreCase) && fSys.Batterie) {
    Refresh();
    return;
  }
  // The number is remembered as the last battery used, for the next time a battery is chosen.
  if (InitVar) InitVar->LastBatt = list->NoObjet;
  std::unique_ptr<TObjPV> obj;
  (void)fBatteries->LoadCurrent(obj);
  TakeBattery(std::move(obj));
}

// Takes over the chosen object. Null, or an object that is not a battery, leaves the system as it
// was, and the object is destroyed on return.
void TGridStorageForm::TakeBattery(std::unique_ptr<TObjPV> aChosen) {
  std::unique_ptr<TObjPV> chosen = std::move(aChosen);
  auto* battery = dynamic_cast<TBattery*>(chosen.get());
  if (battery == nullptr) return;
  // The old voltages have to be read before the old battery is replaced. Without a battery both
  // are zero, which marks the first choice below.
  const double v0 = fSys.Batterie ? static_cast<const TBattery&>(*fSys.Batterie).VNomBattery() : 0.0;
  const double vPack0 = v0 * fSys.NBattSerie;
  const double v1 = battery->VNomBattery();
  // Ownership passes from chosen to the system here. Nothing between the two statements may
  // return, or the battery would be lost.
  chosen.release();
  fSys.Batterie.reset(battery);
  battery->SetParentObj(&fSys);
  fSys.NomFBattery = battery->NomF;
  fSys.RAZModifBit(9);
  // Batteries of 5 V or less, single cells for instance, keep the counts that the system has.
  if (v1 > 5) {
    // A first battery takes the default pack; another of a much other voltage too; else the user's counts stay.
    const TGridStorage::TIntegerXY d = fSys.NBattSerie == 1 && fSys.NBattParall == 1
                                           ? fStorage->SetNBattDefaults(53, 0)
                                           : fStorage->SetNBattDefaults(8, vPack0);
    // The first test also guards the division. From 48 V to 400 V the ratio is 8.3 and the default
    // counts are taken; from 48 V to 51.2 V it is 1.07 and the user's counts stay.
    if (v0 <= 0 || v1 / v0 > 2.5 || v1 / v0 < 0.4) {
      fSys.NBattSerie = static_cast<int16_t>(d.I1);
      fSys.NBattParall = static_cast<int16_t>(d.I2);
    }
  }
  // Comes after the counts are settled, since the universal battery is fitted to the system's own
  // voltage and capacity.
  if (battery->IsUniversal()) fSys.SetSystem_To_UniversalBattery(2);
  WriteLogMsg("NBattSerie = " + std::to_string(fSys.NBattSerie) + " (default " +
                  std::to_string(fStorage->BatteryDefaults(8, 0).I) + "), NBattParall = " +
                  std::to_string(fSys.NBattParall) + " (default " + std::to_string(fStorage->BatteryDefaults(9, 0).I) + ")",
              "TGridStorageForm", "OnChangeBattery", ltDev);
  TransferController().SetActualSender(fBattery);
  Refresh();
}

// Opens the system's battery itself and not a copy, so what is changed there acts on the system at
// once.
void TGridStorageForm::OnOpenBattery() {
  auto* battery = dynamic_cast<TBattery*>(fSys.Batterie.get());
  if (battery == nullptr) return;
  // Beside this dialog: its top at this dialog's top, its left 5 pixels right of this dialog's right edge (brought
  // back onto the screen as every dialog is, when that would put it off it).
  TBatteryForm dlg(this);
  const QRect mine = geometry().marginsAdded(WindowFrameMargins(*this));
  // QRect gives its right edge as the last pixel inside. A frame from 100 that is 800 wide ends at
  // 899, so 1 leads just outside and 5 more to 905.
  const QPoint at(mine.right() + 1 + 5, mine.top());
  // Both codes are read by the battery dialog's placement: above 0 or below -1000 is a real
  // position. On a screen left of or above the main one an edge can fall between, and then the
  // dialog is moved by hand.
  const auto isPlace = [](int aEdge) { return aEdge > 0 || aEdge < -1000; };
  if (isPlace(at.x()) && isPlace(at.y())) {
    dlg.PosX = at.x();
    dlg.PosY = at.y();
  } else {
    // The placement codes read 0 and -1000 to -1 as rules, not as places: such an edge is given by moving the
    // dialog, its placement then kept.
    const QRect outer = dlg.geometry().marginsAdded(WindowFrameMargins(dlg));
    dlg.move(dlg.pos() + (at - outer.topLeft()));
    dlg.PosX = dlg.PosY = 0;
  }
  const int r = dlg.Execute(*battery, 1);
  // Any other result leaves the system's file name and its edited flag alone.
  if (r == 13 || r == 14) {
    fSys.NomFBattery = battery->NomF;
    // The battery's own figures changed in place: the variant's former results no longer hold, even under the
    // same file name.
    fSys.SetSimulParEdited();
    // The list shows the file just saved, a new one included.
    if (fBatteries) fBatteries->SetupOn(fSys.Batterie.get());
  }
  TransferController().SetActualSender(fOpenBattery);
  Refresh();
}

void TGridStorageForm::OnMonthlyTemperatures() {
  // The monthly dialog edits the system in place; this dialog's Cancel gives the months back with the rest.
  TSystemeBattTempForm::Execute(this, fSys);
}

// Draws new periods from the parameters just read in, then writes them into the hourly values, so
// the plot and the simulation see the same outages as the rows.
void TGridStorageForm::OnSetRandom() {
  if (TransferController().RestoreVariables() != 0) return;
  TUnavailability& u = *Unavail();
  u.SetRandomPeriods();
  u.TransferPeriodsToVarsimul();
  TransferController().SetActualSender(fSetRandom);
  Refresh();
}

// Reads a file of outages and makes it the source of the periods. Nothing in the outages changes
// before the reading has succeeded.
void TGridStorageForm::OnChooseFile() {
  if (TransferController().RestoreVariables() != 0) return;
  TUnavailability& u = *Unavail();
  const QString chosen = ChooseUnavailFile ? ChooseUnavailFile() : QString();
  if (chosen.isEmpty()) return;
  const std::filesystem::path path(chosen.toStdString());
  // Read into a copy: a file that cannot be read leaves the outages and their mode as they were.
  auto hp = std::make_unique<THourlyParams>(&u, viGrdUnav);
  // The settings for reading a file are carried over from the former parameters. The file's
  // identity, its state and its titles are then set anew, so that nothing refers to the old file.
  if (u.HourlyParams) hp->CopyInst(u.HourlyParams.get());
  hp->DataState = 0;
  hp->StoreMode = 2;
  hp->FileName = path.filename().string();
  hp->PathName = path.parent_path().string() + std::string(1, std::filesystem::path::preferred_separator);
  hp->ParIdentH = hp->VarIdentH = viGrdUnav;
  hp->ColTitle = "GrdUnav";
  hp->ColTitle2 = "Grid unav";
  // The same call fills the view of the file, so the user sees the text also when the reading
  // fails.
  const tErrorRec rec = ReadFromFile(*hp, fFileImage, fFileScrollV, fFileScrollH, fShownFile);
  if (rec.HasNoErrorOrWarning() && fShownFile) fShownFile->ColLabel = {"", "GridUnav"};
  // A reading that reports no error but yields no hourly values is treated as a failure too.
  if (rec.HasErrorOrWarning() || !hp->ParSimulH) {
    UiMessages().Tell(this,
                      QString::fromStdString(T("ErrorWhileReadingXX", {"\"" + hp->FileName + "\""})) +
                          QStringLiteral(":\n") + QString::fromStdString(rec.EMessage),
                      UiText("Error", toCapital), mtWarning);
    return;
  }
  u.DefMode = udReadFile;
  if (!u.HourlyVal) u.HourlyVal = std::make_unique<TVarSimul>();
  // The values are copied before hp is moved on the next line, after which it is empty. The
  // periods are derived last, from the hourly values just copied.
  u.HourlyVal->CopyInst(*hp->ParSimulH);
  u.HourlyParams = std::move(hp);
  u.TransferVarsimulToPeriods();
  TransferController().SetActualSender(fBrowse);
  Refresh();
}

// Writes again the captions that are made of several texts and that the base class cannot
// translate by a single key. The tests for null let it run before the pages are built.
void TGridStorageForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // The refresh puts the periods' overlap message in its place.
  if (fOverlap != nullptr) fOverlap->setText(UiText("Overlap", toCapital));
  // Labels made of two texts each.
  if (fSeedInfo != nullptr)
    fSeedInfo->setText(UiText("RandomInitI") + QLatin1Char('\n') + UiText("RandomInitI2") + QLatin1Char('.'));
  // The figures beside the storage's powers.
  const QString info = UiText("Info") + QStringLiteral(": ");
  // Looks the label up by name and does nothing when there is none. The loop may therefore ask for
  // the user's powers on the peak shaving page, which has no such lines.
  const auto caption = [this](const QString& aName, const QString& aText) {
    if (auto* l = findChild<QLabel*>(aName)) l->setText(aText);
  };
  for (const QString& p : {QStringLiteral("SC_"), QStringLiteral("PS_"), QStringLiteral("WG_")}) {
    caption(p + QStringLiteral("MaxPVArrayPowerLabel"), info + UiText("PVarrayPnom"));
    caption(p + QStringLiteral("MaxPowerCDLabel"),
            UiText("MaxOuputPower", toCapital) + QStringLiteral(" (") + UiText("ClearSky") + QLatin1Char(')'));
    caption(p + QStringLiteral("MaxUserPowerLabel"), info + UiText("MaxUserPower"));
    caption(p + QStringLiteral("AverUserPowerLabel"), UiText("AverUserPower"));
  }
  caption(QStringLiteral("PS_OverEnergyDayLabel"), UiText("ClearDayExcessEnergy", toCapital));
  if (auto* kind = findChild<QGroupBox*>(QStringLiteral("SystemKindGroupB")))
    kind->setTitle(UiText("SystemKind", toCapital) + QStringLiteral(" - ") + UiText("StorageStrategy", toCapital));
  // The charger's Euro efficiency is an equivalent one: the charger has no Euro weighting of its own.
  for (const TStrategyControls& c : fPageCtl)
    if (QLabel* l = c.ChrgEuroEffic != nullptr ? RowCaption(c.ChrgEuroEffic) : nullptr)
      l->setText(UiText("EUROEfficiency", toCapital) + QStringLiteral(" (") + UiText("Equivalent") + QLatin1Char(')'));
  // The hour units after the discharging hours: Turkish puts no word there.
  for (const QWidget* hour : {static_cast<QWidget*>(fDischHmin), static_cast<QWidget*>(fDischHmax)})
    if (QLabel* l = hour != nullptr ? RowUnit(hour) : nullptr)
      l->setText(CurrentLanguage() == lgTurkish ? QString() : UiText("Hour_Short"));
  {
    // The translated sentence gets its full stop only when it has none, so it does not end in two.
    QString chargingInfo = UiText("SC_ChargingCondI");
    if (!chargingInfo.endsWith(QLatin1Char('.'))) chargingInfo += QStringLiteral(". ");
    caption(QStringLiteral("SC_ChargingCondILabel"), chargingInfo);
  }
  if (fNSerie != nullptr) ShowCountCaptions();
  if (fTempInfo != nullptr)
    fTempInfo->setText(UiText("TheBatteryTempAgeing", toCapital) + QLatin1Char('\n') +
                       UiText("IncreaseOf10degInfo", toCapital));
}

// The button is made with its help topic captured by value. The caller only has to place it in a
// layout.
QPushButton* TGridStorageForm::HelpButton(QWidget* aParent, const char* aName, int aTopic) {
  auto* b = new QPushButton(QStringLiteral("?"), aParent);
  b->setObjectName(QLatin1String(aName));
  b->setMaximumWidth(32);
  b->setToolTip(UiText("Help", toCapital));
  connect(b, &QPushButton::clicked, this, [this, aTopic] { WHelp(aTopic); });
  return b;
}

// Shows the file in its view without touching the outages: it reads into a local copy that is
// thrown away. Name and path are both compared, so a file of the same name from another folder is
// read again.
void TGridStorageForm::ShowUnavailFile() {
  TUnavailability* u = Unavail();
  if (u == nullptr || !u->HourlyParams || u->HourlyParams->FileName.empty()) return;
  const THourlyParams& hp = *u->HourlyParams;
  if (fShownFile && fShownFile->FileName == hp.FileName && fShownFile->PathName == hp.PathName) return;
  // The copy carries the settings for reading, so the view follows the same format as the reading
  // that gave the outages.
  THourlyParams copy(u, viGrdUnav);
  copy.CopyInst(&hp);
  // What it reads is the view's only: an error leaves the view as far as it read.
  (void)ReadFromFile(copy, fFileImage, fFileScrollV, fFileScrollH, fShownFile);
  if (fShownFile) fShownFile->ColLabel = {"", "GridUnav"};
}

// The size can change while the form is still being built, or after the storage is gone, and both
// cases end after the base class has done its part.
void TGridStorageForm::resizeEvent(QResizeEvent* aEvent) {
  TFormAnc::resizeEvent(aEvent);
  if (!FormReady() || Unavail() == nullptr || !Unavail()->HourlyParams) return;
  // Refresh writes to the controls, so what is being typed is taken into the model first; a value
  // that is refused puts the redraw off.
  if (TransferController().RestoreVariables() != 0) return;
  ShowUnavailFile();
  // Drawn again at its new size: its lines and characters shown, and the bars' ranges, follow it.
  fFileImage->Invalidate();
  Refresh();
}

// Writes the outages to a CSV file. Their own file name changes only when the writing succeeded,
// and it is then proposed for the next export.
void TGridStorageForm::OnExport() {
  if (TransferController().RestoreVariables() != 0) return;
  TUnavailability& u = *Unavail();
  const QString chosen = ChooseExportFile ? ChooseExportFile(QString::fromStdString(u.NomF)) : QString();
  if (chosen.isEmpty()) return;
  const tErrorRec rec = u.WriteToCSVFile(chosen.toStdString());
  if (rec.HasErrorOrWarning()) {
    UiMessages().Tell(this, QString::fromStdString(rec.EMessage), UiText("Error", toCapital), mtWarning);
  } else {
    const std::filesystem::path path(chosen.toStdString());
    u.NomF = path.filename().string();
    UiMessages().Tell(this, UiText("TheFile", toCapital) + QStringLiteral("  \"") + QString::fromStdString(u.NomF) + QStringLiteral("\" ") +
             UiText("HasBeenCreatedInTheDir") + QStringLiteral(" \"") +
             QString::fromStdString(path.parent_path().string()) + QStringLiteral("\"."),
         UiText("Info", toCapital), mtInformation);
  }
  TransferController().SetActualSender(fExport);
  Refresh();
}

// The typed values are read and a whole cycle is run before the summary opens, so that it shows
// the variant as it now stands.
void TGridStorageForm::OnOverview() {
  if (TransferController().RestoreVariables() != 0) return;
  Refresh();
  TSummaryForm::ShowSummary(this);
}

// The universal pack's help button uses this as well, so both buttons open the topic of the
// strategy chosen.
void TGridStorageForm::OnStrategyHelp() {
  switch (fStorage->Strategy) {
    case gsNoStorage: WHelp(669); break;
    case gsSelfConsumption: WHelp(6691); break;
    case gsPeakShaving: WHelp(6692); break;
    case gsWeakGrid: WHelp(6693); break;
    default: break;
  }
}

// ---- Closing ----

void TGridStorageForm::done(int aResult) {
  // The base class decides on the closing and may refuse it, in which case the window is still
  // visible and nothing more is done.
  TFormAnc::done(aResult);
  if (isVisible()) return;  // the closing was refused
  // CanClose may have removed the storage by now, so the log line is taken from the kept copy. A
  // storage made by this dialog has no state at opening.
  const TGridStorage* atOpen = fHadStorage && fStorageCopy != nullptr ? fStorageCopy->AtOpen() : nullptr;
  if (const TUnavailability* outages = atOpen != nullptr ? atOpen->Unavail() : nullptr)
    WriteLogMsg(outages->DisplayStr(1), "TGridStorageForm", "Close", ltDev);
}

// Decides whether OK may close, and settles what changed. A warning is only told; a fatal or
// blocking finding asks the user, and a refusal returns mrNone, which keeps the dialog open. After
// that the model is compared with the kept copies and flagged.
int TGridStorageForm::CanClose() {
  TGridStorage& s = *fStorage;
  TVCalculCheckSource source(fVariant);
  TVariantChecks checks(source);
  // The check runs again without the options that Refresh uses for the dialog, so it may report
  // something the page did not show.
  const tErrorRec check = checks.VerifGridStorage({}, ecNone);
  const tErrorSeverity sev = check.GetSeverity();
  if (sev == esWarning)
    UiMessages().Tell(this, QString::fromStdString(check.EMessage), UiText("Warning", toCapital), mtInformation);
  if (sev == esFatal || sev == esBlocking) {
    if (!UiMessages().Ask(this, QString::fromStdString(check.EMessage) + QStringLiteral("\n\n") + UiText("DoYouWantToCloseSizing"),
                          UiText("Error", toCapital)))
      return mrNone;
  }
  // Null when the variant came without a storage. A storage made here has no state to be compared
  // with and counts as changed.
  const TGridStorage* storageAtOpen = fHadStorage ? fStorageCopy->AtOpen() : nullptr;
  // The counts of a universal battery are copied into the kept system, so that they do not make it
  // count as changed in the comparison below.
  if (TSysteme* sysAtOpen = fSysCopy->Kept(); fSys.usesUniversalBattery() && sysAtOpen != nullptr) {
    sysAtOpen->NBattSerie = fSys.NBattSerie;
    sysAtOpen->NBattParall = fSys.NBattParall;
  }
  const TUserNeeds* needsAtOpen = fNeedsCopy->AtOpen();
  // Choosing no storage gives back the needs as they were, when these were valid. Refresh had set
  // the load kind to unlimited for this strategy.
  if (needsAtOpen != nullptr && fVariant.UserNeeds && needsAtOpen->IsValidUserneeds() && s.Strategy == gsNoStorage)
    fVariant.UserNeeds->CopyInst(*needsAtOpen);
  if (needsAtOpen != nullptr && fVariant.UserNeeds)
    WriteLogMsg("UserNeeds.IsEqual = " + std::to_string(fVariant.UserNeeds->IsEqual(*needsAtOpen)), "TGridStorageForm",
                "CanClose", ltDev);
  if (s.Strategy == gsNoStorage && (storageAtOpen == nullptr || storageAtOpen->Strategy == gsNoStorage)) {
    // No storage chosen over none: the variant as it was, without a storage object, and the user's needs as they
    // were too (the strategies tried on the way set their load kind).
    if (fSysCopy->AtOpen() != nullptr) fSys.CopyInst(*fSysCopy->AtOpen());
    if (needsAtOpen != nullptr && fVariant.UserNeeds) fVariant.UserNeeds->CopyInst(*needsAtOpen);
    // The storage object goes, whether it came with the variant (without a strategy) or was made at opening: a
    // storage without a strategy is no storage, and Cancel drops the one made at opening likewise.
    fVariant.GridStorage.reset();
    fStorage = nullptr;
    fSysChanged = false;
    // Only a storage object that the variant already had makes its removal a change.
    fStorageChanged = storageAtOpen != nullptr;
    return mrOk;
  }
  // In spite of its name the comparison is used as a difference: a result other than zero counts
  // as changed. Without a kept copy the system counts as unchanged.
  fSysChanged = fSysCopy->AtOpen() != nullptr && fSys.IsEqual(*fSysCopy->AtOpen(), 0xFFFFFFFFu, true) != 0;
  fStorageChanged = storageAtOpen == nullptr || s.IsEqual(*storageAtOpen, 0xFFFFFFFFu, true) != 0;
  // Flags the storage alone; the system gets its own flag at the end, once the bits have been
  // settled.
  if (fStorageChanged) s.SetSimulParEdited();
  // The system's storage bits follow the strategy also when only the storage changed: the simulation finds the
  // storage only through bit 28, so a strategy chosen on an otherwise unchanged system would never be simulated.
  if (fSysChanged || fStorageChanged) {
    const bool storage = s.Strategy != gsNoStorage;
    // The bits are compared before and after, so a system whose only change is that the storage
    // was switched on or off is flagged as edited as well.
    const uint32_t before = fSys.Calcul;
    fSys.SetBit(kSysBitGridStorage, storage);
    fSys.SetBit(kSysBitBattery, storage);
    // The box for injection is offered by the storage strategies only, so its bit is taken off
    // when there is no storage to go with it.
    if (!storage) fSys.SetBit(kSysBitNoGridInjection, false);
    fSysChanged = fSysChanged || fSys.Calcul != before;
  }
  if (fSysChanged) fSys.SetSimulParEdited();
  return mrOk;
}

}  // namespace tarvik::ui
