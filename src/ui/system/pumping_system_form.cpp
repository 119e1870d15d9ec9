#include "ui/system/pumping_system_form.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <cstdio>

#include <QCheckBox>
#include <QStringList>
#include <QSignalBlocker>
#include <QColor>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QButtonGroup>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "components/converters/converter.h"
#include "base/objects/commercial.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/sub_array_sizing.h"
#include "project/array_settings/controller_settings.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "project/project/project.h"
#include "project/system/component_files.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "plot/results/array_iv_plot.h"
#include "simulation/engine/variant_source.h"
#include "tools/presizing/dimens_pump.h"
#include "ui/components/pump/pump_form.h"
#include "ui/components/pumpcontroller/pump_controller_form.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/grid_system_lists.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/gridsystem/system_widgets.h"
#include "ui/system/pumping_rules.h"
#include "ui/system/system_form_texts.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/tags/enum_labels.h"
#include "base/environment/init_var.h"
#include "base/databases/component_lists.h"
#include "base/databases/database_lists.h"
#include "components/storage/battery.h"

namespace tarvik::ui {

namespace {

QString PmpLine(const QString& aCaption, const QString& aValue) { return aCaption + QStringLiteral(": ") + aValue; }

// A power in W up to 1000 W (one decimal), else in kW (two decimals below 10 kW, one above).
QString PumpPowerText(double aW) {
  if (aW <= 1000) return QString::number(aW, 'f', 1) + QStringLiteral(" W");
  return QString::number(aW / 1000, 'f', aW < 10000 ? 2 : 1) + QStringLiteral(" kW");
}

// The sub-array page's two columns (the module; the pump's information and its controller) stand side by side on a
// laptop's screen of 1366 x 768 at 125 %: its combos show the start of their rows, their lists the rows whole.
constexpr int kPumpingComboChars = 15;

void NarrowProductCombo(QComboBox* aCombo) {
  aCombo->setMinimumContentsLength(kPumpingComboChars);
  aCombo->view()->setTextElideMode(Qt::ElideNone);
  aCombo->view()->setMinimumWidth(QFontMetrics(aCombo->font()).averageCharWidth() * 64);
}

// A suggested power in the unit both suggestions share (W or kW), its unit aUnit ("W", "Wp") and a suffix.
QString SuggestedText(double aW, bool aKilo, const char* aUnit, const QString& aSuffix = {}) {
  return QString::fromStdString(SuggestedPowerValue(aW, aKilo)) + QLatin1Char(' ') +
         (aKilo ? QStringLiteral("k") : QString()) + QLatin1String(aUnit) + aSuffix;
}

const TUnits& Units() {
  static const TUnits kDefault;
  return GlobalUnits ? *GlobalUnits : kDefault;
}

// A value held in the model's unit (bar, m³/h, W) shown in the display unit of its kind.
QString InUnit(double aValue, double aMult, int aNDec, const std::string& aUnit) {
  return QString::number(aMult > 0 ? aValue / aMult : aValue, 'f', std::max(aNDec, 0)) + QLatin1Char(' ') +
         QString::fromStdString(aUnit);
}

// The label of a control mode.
const char* ControlModeKey(tTypeRegulPmp aMode) {
  switch (aMode) {
    case rpDirectCpl: return "DirectCoupling";
    case rpBooster: return "DirectWithBooster";
    case rpCascade: return "DirectPumpsCascading";
    case rpReconfig: return "ArrayReconfiguration";
    case rpMPPT_DCConv: return "MPPT_DCconverter";
    case rpDC_DCConv: return "FixedVDC_DCconverter";
    case rpMPPT_ACInv: return "MPPT_ACinverter";
    case rpDC_ACInv: return "FixedVDC_ACInverter";
    default: return "ToBeDefined";
  }
}

}  // namespace

TSystemPumpingForm::TSystemPumpingForm(QWidget* aParent, TVCalcul& bVariant)
    : TSystemDialogBase(aParent, QStringLiteral("SystemPumpingForm"), bVariant) {
  SetHelpScreen(kPumpingHelpTopic);
  SetCaption(this, "PumpingSystemDefinition");
  auto* layout = new QVBoxLayout(this);

  BuildInfoPages();
  layout->addWidget(fInfoPages);

  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("SystemPageControl"));
  auto* pumpPage = new QWidget(fPages);
  auto* arrayPage = new QWidget(fPages);
  auto* batteryPage = new QWidget(fPages);
  batteryPage->setObjectName(QStringLiteral("BatteryTab"));
  fPages->addTab(pumpPage, QString());
  fPages->addTab(arrayPage, QString());
  fPages->addTab(batteryPage, QString());
  SetTabCaption(fPages, ppPump, {"PumpDefinition", toCapital});
  SetTabCaption(fPages, ppSubArray, {"SubArrayDesign", toCapital});
  SetTabCaption(fPages, ppBattery, {"BatteryAndBackUp", toCapital});
  fPages->setTabVisible(ppBattery, false);
  // No schema page: it would stay hidden, and the pumping layout's sketch has no picture among the program's images
  // to put on it.
  BuildBatteryPage(batteryPage);
  layout->addWidget(fPages, 1);
  connect(fPages, &QTabWidget::currentChanged, this, [this] {
    TransferController().SetActualSender(fPages);
    Refresh();
  });

  BuildPumpPage(pumpPage);
  BuildSubArrayPage(arrayPage);

  AddSystemButtons(layout);
  resize(1100, 720);

  KeepArrayAndSystemWhole();

  OpenComponent = [this](TObjPV& aComponent) -> int {
    if (auto* p = dynamic_cast<TPump*>(&aComponent)) return TPumpForm::Run(this, *p, 1);
    if (auto* m = dynamic_cast<TPVModule*>(&aComponent)) return TPVModuleForm::Run(this, *m, 1);
    if (auto* c = dynamic_cast<TPmpController*>(&aComponent)) return TPumpControllerForm::Run(this, *c, &fVariant);
    return mrCancel;
  };
}

TSystemPumpingForm::~TSystemPumpingForm() {
  // The pre-sizing borrowed the variant's horizon: it gives it back before it goes.
  if (fPreSizing) fPreSizing->Meteo.SetSharedHorizon(nullptr);
}

void TSystemPumpingForm::BuildInfoPages() {
  fInfoPages = new QTabWidget(this);
  fInfoPages->setObjectName(QStringLiteral("InfoPageControl"));
  auto* waterPage = new QWidget(fInfoPages);
  waterPage->setObjectName(QStringLiteral("WaterNeedsTab"));
  auto* presizing = NewTintedBox(fInfoPages, "PresizingPanel", "#FFF0F0", {"PreSizingSuggestions", toCapital});
  auto* summaryPage = new QWidget(fInfoPages);
  summaryPage->setObjectName(QStringLiteral("SystemSummaryTab"));
  {
    // Four columns (needs, battery pack, array, controller), each of captions beside their value labels: the page
    // stays as low as the suggestions' panel, which sets the dialog's height.
    auto* sg = new QGridLayout(summaryPage);
    const struct {
      const char* Key;
      int Values;
    } columns[4][4] = {{{"UsersNeeds", 1}, {"AverPower", 1}, {"DailyEnergy", 1}, {"NightRatio", 1}},
                       {{"BatteryPack", 1}, {"Capacity", 1}, {"StoredEnergy", 1}, {"Autonomy", 1}},
                       {{"NomPower", 1}, {"AvDailyEnergy", 1}, {"PNomPV_PLoad", 1}, {nullptr, 0}},
                       {{"Controller", 2}, {"Thresholds", 2}, {"PnomRatio", 1}, {nullptr, 0}}};
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 4; ++r) {
        const auto& row = columns[c][r];
        if (row.Key == nullptr) continue;
        auto* caption = new QLabel(summaryPage);
        caption->setObjectName(QLatin1String(row.Key) + QStringLiteral("SumLabel"));
        SetCaption(caption, {row.Key, toCapital});
        sg->addWidget(caption, r, 3 * c);
        auto* values = new QHBoxLayout;
        for (int v = 0; v < row.Values; ++v) {
          auto* value = new QLabel(summaryPage);
          value->setObjectName(QLatin1String(row.Key) + QStringLiteral("SumV") + QString::number(v + 1) +
                               QStringLiteral("Label"));
          values->addWidget(value);
          fSummaryValues.push_back(value);
        }
        sg->addLayout(values, r, 3 * c + 1);
      }
    }
  }
  fInfoPages->addTab(waterPage, QString());
  fInfoPages->addTab(presizing, QString());
  fInfoPages->addTab(summaryPage, QString());
  SetTabCaption(fInfoPages, ipWaterNeeds, {"HydraulicCircuitWaterNeeds", toCapital});
  SetTabCaption(fInfoPages, ipPresizing, {"PreSizingSuggestions", toCapital});
  SetTabCaption(fInfoPages, ipSummary, {"SystemSummary", toCapital});
  fInfoPages->setTabVisible(ipWaterNeeds, false);
  fInfoPages->setTabVisible(ipSummary, false);
  fInfoPages->setCurrentIndex(ipPresizing);
  auto* pg = new QGridLayout(presizing);
  fMissing = AddEditRow(pg, 0, "AcceptedMissing", TRowUnit::Text(QStringLiteral("%")),
                        QStringLiteral("AcceptedMissingEdit"), 4);
  fAutonomy = AddEditRow(pg, 1, "RequestedAutonomy", "Days", QStringLiteral("ReqAutonomyEdit"), 4);
  AddHelpButton(pg, 0, 3, "HelpSizingBtn", kPumpingSizingHelpTopic);
  fPresizing = new QLabel(presizing);
  fPresizing->setObjectName(QStringLiteral("PresizingLabel"));
  pg->addWidget(fPresizing, 0, 4, 3, 1);
  pg->setColumnStretch(4, 1);
}

void TSystemPumpingForm::BuildPumpPage(QWidget* aPage) {
  auto* pv = new QVBoxLayout(aPage);
  auto* pumpBox = NewTintedBox(aPage, "PumpBox", "#DEE8F8", {"SelectAPumpModel", toCapital});
  auto* bg = new QGridLayout(pumpBox);
  fPumpRow = AddComponentRow(bg, 0, "PumpManufComboB", "PumpComboB", "PumpOpenBtn");
  connect(fPumpRow.Product, &QComboBox::activated, this, [this](int aRow) { OnPumpRow(aRow); });
  connect(fPumpRow.Manuf, &QComboBox::activated, this, [this](int aRow) {
    if (TransferController().RestoreVariables() != 0 || !fPumps) return;
    fPumps->ChooseManufacturer(aRow);
    SetPumpColours();
    if (fPumps->List() != nullptr && fPumps->List()->NoObjet > 0) OnPumpRow(fPumps->RowOf(fPumps->List()->NoObjet));
    else Refresh();
  });
  connect(fPumpRow.Open, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0 || !fSys.Pump) return;
    OnOpen(fSys.Pump.get(), fSys.NomFPump, fSys);
  });
  fNSerie = AddEditRow(bg, 1, "PumpsInSeries", {}, QStringLiteral("NPumpSerieEdit"), 3);
  fSerieDefault = AddDefaultBox(bg, 1, 3, "NPumpSerieCheckB");
  fNParall = AddEditRow(bg, 2, "PumpsInParallel", {}, QStringLiteral("NPumpParallEdit"), 3);
  fParallDefault = AddDefaultBox(bg, 2, 3, "NPumpParallCheckB");
  AddHelpButton(bg, 2, 4, "PumpsHelpBtn", kPumpingPumpsHelpTopic);
  // The pack's operating point in its own box, shown for more than one pump.
  fPackBox = new QGroupBox(pumpBox);
  fPackBox->setObjectName(QStringLiteral("PumpsPackOperBox"));
  SetCaption(fPackBox, {"PumpsPackOper", toCapital});
  auto* packLayout = new QVBoxLayout(fPackBox);
  fPackFigures = new QLabel(fPackBox);
  fPackFigures->setObjectName(QStringLiteral("PumpsPackFiguresLabel"));
  packLayout->addWidget(fPackFigures);
  bg->addWidget(fPackBox, 3, 0, 1, 5);
  auto* pumpFiguresCaption = new QLabel(pumpBox);
  pumpFiguresCaption->setObjectName(QStringLiteral("PumpCharactLabel"));
  SetCaption(pumpFiguresCaption, {"PumpCharacteristics", toCapital});
  bg->addWidget(pumpFiguresCaption, 4, 0, 1, 3);
  fPumpFigures = new QLabel(pumpBox);
  fPumpFigures->setObjectName(QStringLiteral("PumpFiguresLabel"));
  bg->addWidget(fPumpFigures, 5, 0, 1, 5);
  fIVMatch = new QPushButton(pumpBox);
  fIVMatch->setObjectName(QStringLiteral("IVMatchPlotBtn"));
  SetCaption(fIVMatch, {"IV_MatchingTool", toCapital});
  connect(fIVMatch, &QPushButton::clicked, this, [this] { OnIVMatchPlot(); });
  bg->addWidget(fIVMatch, 4, 3);
  pv->addWidget(pumpBox);

  auto* unitsRow = new QHBoxLayout;
  auto* unitsBox = new QGroupBox(aPage);
  unitsBox->setObjectName(QStringLiteral("UnitsBox"));
  SetCaption(unitsBox, {"UnitsForProject", toCapital});
  auto* ug = new QGridLayout(unitsBox);
  const struct {
    const char* Key;
    const char* Name;
  } unitRows[4] = {{"Flowrate", "FlowrUnitsComboB"}, {"Head", "HeadUnitsComboB"}, {"Power", "PowerUnitsComboB"},
                   {"Energy", "EnergyUnitsComboB"}};
  for (int i = 0; i < 4; ++i)
    AddRow(ug, i, {unitRows[i].Key, toCapital}, new QComboBox(unitsBox), {}, QLatin1String(unitRows[i].Name));
  unitsRow->addWidget(unitsBox);
  auto* toolBox = new QGroupBox(aPage);
  toolBox->setObjectName(QStringLiteral("HydroToolBox"));
  SetCaption(toolBox, {"HydroEnergyCalcTool", toCapital});
  auto* tg = new QGridLayout(toolBox);
  auto* toolHint = new QLabel(toolBox);
  SetCaption(toolHint, "YouCanTypeHereAnyValues");
  tg->addWidget(toolHint, 0, 0, 1, 3);
  const char* toolKeys[3] = {"Flowrate", "Head", "HydraulicPower"};
  const char* toolNames[3] = {"HydroE_FlowREdit", "HydroE_HeadEdit", "HydroE_PowerEdit"};
  QLineEdit* toolEdits[3] = {};
  for (int i = 0; i < 3; ++i) {
    // The units follow the project's flow and head units, written when the tool is filled.
    toolEdits[i] = AddRow(tg, i + 1, {toolKeys[i], toCapital}, NewEdit(QLatin1String(toolNames[i]), 6),
                          TRowUnit::Later(), QLatin1String(toolNames[i]));
    fToolUnits[i] = RowUnit(toolEdits[i]);
  }
  fToolFlow = toolEdits[0];
  fToolHead = toolEdits[1];
  fToolPower = toolEdits[2];
  unitsRow->addWidget(toolBox);
  pv->addLayout(unitsRow);
  fPumpWarning = AddWarningLabel(pv, aPage, "PumpWarningLabel");
  pv->addStretch(1);
}

void TSystemPumpingForm::BuildSubArrayPage(QWidget* aPage) {
  auto* av = new QHBoxLayout(aPage);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  av->addLayout(left, 1);
  av->addLayout(right, 1);
  left->addWidget(BuildModuleBox(aPage));
  right->addWidget(BuildControllerBox(aPage));
  auto* infoBox = NewTintedBox(aPage, "SystemInfoBox", "#DEE8F8", {"SystemInformation", toCapital});
  auto* ib = new QVBoxLayout(infoBox);
  fSystemInfo = new QLabel(infoBox);
  fSystemInfo->setObjectName(QStringLiteral("SystemInfoLabel"));
  ib->addWidget(fSystemInfo);
  right->insertWidget(0, infoBox);
  fArrayWarning = AddWarningLabel(right, aPage, "ArrayWarningLabel");
  right->addStretch(1);
  left->addStretch(1);
}

QGroupBox* TSystemPumpingForm::BuildModuleBox(QWidget* aPage) {
  auto* moduleBox = NewTintedBox(aPage, "ModuleBox", "#DEE8F8", {"SelectThePVModule", toCapital});
  auto* mg = new QGridLayout(moduleBox);
  NewSizingButtons(moduleBox);
  fPlanned = AddEditRow(mg, 0, {"EnterPlannedPower", toCapital}, uikWp, QStringLiteral("PlannedPowerEdit"), 7);
  fArea = AddEditRow(mg, 1, "OrAvailableArea", uim2, QStringLiteral("AvailableAreaEdit"), 7);
  PlaceSizingButtons(mg, 0);
  // Kept hidden, as the dialog never offers them: the sizing's display and the pre-sizing's help.
  for (const auto& [name, key] : {std::pair{"ShowSizingBtn", "ShowSizing"}, std::pair{"PresizingHelpBtn", "PresizingHelp"}}) {
    auto* b = new QPushButton(moduleBox);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, {key, toCapital});
    mg->addWidget(b, 2, 0);
    b->hide();
  }
  connect(fNoSizingRadio, &QRadioButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0) return;
    TransferController().SetActualSender(fNoSizingRadio);
    Refresh();
  });
  connect(fResize, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0) return;
    Adjust(kPumpingOnResize);
    TransferController().SetActualSender(fResize);
    Refresh();
  });
  fModuleRow = AddComponentRow(mg, 3, "ModManufComboB", "ModuleComboB", "ModuleOpenBtn", "ModuleAvailComboB");
  NarrowProductCombo(fModuleRow.Product);
  connect(fModuleRow.Product, &QComboBox::activated, this, [this](int aRow) { OnModuleRow(aRow); });
  // Another maker or availability: the module the list then shows is the sub-array's, as for the pumps.
  const auto moduleListed = [this] {
    SetModuleColours();
    // A current element the combo does not list (filtered out) is no module shown: none is chosen (row -1).
    OnModuleRow(fModules->List() != nullptr && fModules->List()->NoObjet > 0 ? fModules->RowOf(fModules->List()->NoObjet) : -1);
  };
  connect(fModuleRow.Manuf, &QComboBox::activated, this, [this, moduleListed](int aRow) {
    if (TransferController().RestoreVariables() != 0 || !fModules) return;
    fModules->ChooseManufacturer(aRow);
    moduleListed();
  });
  connect(fModuleRow.Avail, &QComboBox::activated, this, [this, moduleListed](int aRow) {
    if (TransferController().RestoreVariables() != 0 || !fModules) return;
    fModules->ChooseAvailability(aRow);
    moduleListed();
  });
  connect(fModuleRow.Open, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0 || !fSub->PVModule) return;
    OnOpen(fSub->PVModule.get(), fSub->NomFPann, *fSub);
  });
  fModuleWarning = new QLabel(moduleBox);
  fModuleWarning->setObjectName(QStringLiteral("ModuleWarningLabel"));
  fModuleWarning->setStyleSheet(QStringLiteral("color: #CD0000;"));
  mg->addWidget(fModuleWarning, 5, 0, 1, 5);
  auto* counts = new QLabel(moduleBox);
  counts->setObjectName(QStringLiteral("NumberOfModAndStringsLabel"));
  SetCaption(counts, {"NumberOfModAndStrings", toCapital});
  mg->addWidget(counts, 6, 0, 1, 4);
  // Heads the controller's ranges beside the counts.
  fShouldBe = new QLabel(moduleBox);
  fShouldBe->setObjectName(QStringLiteral("ShouldBeLabel"));
  SetCaption(fShouldBe, {"ShouldBe", toCapital | toColonAfter});
  mg->addWidget(fShouldBe, 6, 4);
  AddModuleCountRows(mg, 7, 5);
  // What the controller allows, beside the counts.
  fSerieRange = new QLabel(moduleBox);
  fSerieRange->setObjectName(QStringLiteral("NModSerieRangeLabel"));
  mg->addWidget(fSerieRange, 7, 4);
  fStringsRange = new QLabel(moduleBox);
  fStringsRange->setObjectName(QStringLiteral("NModParallRangeLabel"));
  mg->addWidget(fStringsRange, 8, 4);
  fArrayFigures = new QLabel(moduleBox);
  fArrayFigures->setObjectName(QStringLiteral("ArrayFiguresLabel"));
  // Across the whole box: the figures' lines do not widen the columns of the rows above.
  mg->addWidget(fArrayFigures, 9, 0, 1, 5);
  fIVMatchArray = new QPushButton(moduleBox);
  fIVMatchArray->setObjectName(QStringLiteral("PumpIVMatchingBtn"));
  SetCaption(fIVMatchArray, {"IV_MatchingTool", toCapital});
  connect(fIVMatchArray, &QPushButton::clicked, this, [this] { OnIVMatchPlot(); });
  mg->addWidget(fIVMatchArray, 10, 3);
  return moduleBox;
}

QGroupBox* TSystemPumpingForm::BuildControllerBox(QWidget* aPage) {
  auto* ctrlBox = NewTintedBox(aPage, "ControllerBox", "#ECFFF0", {"SelectControlMode", toCapital});
  auto* cg = new QGridLayout(ctrlBox);
  fMode = AddRow(cg, 0, {"ControlMode", toCapital}, new QComboBox(ctrlBox), {}, QStringLiteral("ControlModeComboB"));
  fMode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fMode->setMinimumContentsLength(kPumpingComboChars);
  // The user's choice only: the program's own selection of the item fires nothing.
  connect(fMode, &QComboBox::activated, this, [this](int aIndex) { OnChangeControlMode(fMode->itemData(aIndex).toInt()); });
  // The mode's own topic: the one applied when the button is pressed.
  auto* modeHelp = new QPushButton(QStringLiteral("?"), ctrlBox);
  modeHelp->setObjectName(QStringLiteral("ControlModeHelpBtn"));
  modeHelp->setMaximumWidth(28);
  connect(modeHelp, &QPushButton::clicked, this,
          [this] { WHelp(ControlModeHelpTopic(static_cast<tTypeRegulPmp>(fModeApplied))); });
  cg->addWidget(modeHelp, 0, 3);
  fUniversal = new QCheckBox(ctrlBox);
  fUniversal->setObjectName(QStringLiteral("UniversalContrCheckB"));
  SetCaption(fUniversal, {"UniversalController", toCapital});
  cg->addWidget(fUniversal, 1, 0, 1, 2);
  AddHelpButton(cg, 1, 3, "ControlHelpBtn", kPumpingControlHelpTopic);
  fControllerRow = AddComponentRow(cg, 2, "ControllerManufComboB", "ControllerComboB", "ControllerBtn");
  NarrowProductCombo(fControllerRow.Product);
  connect(fControllerRow.Product, &QComboBox::activated, this, [this](int aRow) { OnChangeController(aRow, true); });
  connect(fControllerRow.Manuf, &QComboBox::activated, this, [this](int aRow) {
    if (TransferController().RestoreVariables() != 0 || !fControllers) return;
    fControllers->ChooseManufacturer(aRow);
    OnChangeController(-1, false);
    TransferController().SetActualSender(fControllerRow.Manuf);
    Refresh();
  });
  connect(fControllerRow.Open, &QPushButton::clicked, this, [this] {
    auto* c = dynamic_cast<TPmpController*>(fSub->Controller.get());
    if (TransferController().RestoreVariables() != 0 || c == nullptr) return;
    // The dialog shows the controller as the system drives it.
    SetSystem_to_PmpController(*fSub, *c);
    OnOpen(c, fSub->NomFController, *fSub);
  });
  fController = new QLabel(ctrlBox);
  fController->setObjectName(QStringLiteral("ControllerLabel"));
  fController->setWordWrap(true);
  cg->addWidget(fController, 3, 0, 1, 4);
  fNController = AddEditRow(cg, 4, "NumberOfControllers", {}, QStringLiteral("NControllerEdit"), 4);
  fUnivInfo = new QLabel(ctrlBox);
  fUnivInfo->setObjectName(QStringLiteral("UnivControllerInfoLabel"));
  fUnivInfo->setWordWrap(true);
  fUnivInfo->setStyleSheet(QStringLiteral("color: #0000A0;"));
  SetCaption(fUnivInfo, {"UniversalOperParams", toPointAfter});
  cg->addWidget(fUnivInfo, 5, 0, 1, 4);
  return ctrlBox;
}

int TSystemPumpingForm::Execute(QWidget* aParent, TVCalcul& bVariant, bool* bChanged) {
  if (bChanged != nullptr) *bChanged = false;
  if (!bVariant.Systeme || bVariant.GetMainArray() == nullptr || bVariant.GetMainArray()->SubArrayEff() == nullptr)
    return mrCancel;
  TSystemPumpingForm form(aParent, bVariant);
  const int result = form.Execute();
  if (bChanged != nullptr) *bChanged = result == mrOk && form.Changed();
  return result;
}

void TSystemPumpingForm::OnExecute() {
  TTransferController& t = TransferController();
  fSys.SystemType = stPumping;
  const std::string folder = fVariant.Projet ? fVariant.Projet->CheminS : std::string();
  (void)ReadArrayComponents(fArray, folder);
  (void)ReadStandAloneComponents(fVariant, &fArray, stPumping, folder);
  if (fSub->PVModule) fSub->PVModule->SetParentObj(fSub);
  // The pump controller the sub-array works with: a new one when it names none.
  if (!fSub->Controller) {
    auto c = std::make_unique<TPmpController>();
    c->SetParentObj(fSub);
    fSub->Controller = std::move(c);
  }
  if (const auto* c = dynamic_cast<const TPmpController*>(fSub->Controller.get())) fModeApplied = c->TypeRegulPmp;
  fPreSizing = std::make_unique<TDimensPump>();
  fSizingRemark = SetupPumpingPresizing(fVariant, *fPreSizing);
  // The shared lists, on the system's pump and the sub-array's module, coloured for this system.
  fPumps = std::make_unique<TGridComponentChoice>(pvPump, fPumpRow.Manuf, fPumpRow.Product);
  fModules = std::make_unique<TGridComponentChoice>(pvModule, fModuleRow.Manuf, fModuleRow.Product, fModuleRow.Avail);
  fPumps->SetupOn(fSys.Pump.get());
  fModules->SetupOn(fSub->PVModule.get());
  SetPumpColours();
  SetModuleColours();
  // The pump controllers' list is made by its first user; it lists the controllers of the mode applied.
  (void)CreateDatabaseListOfType(nullptr, pvRegulPumping, true, false);
  fControllers = std::make_unique<TGridComponentChoice>(pvRegulPumping, fControllerRow.Manuf, fControllerRow.Product);
  fControllers->SetColumns({std::begin(kPumpingControllerColumns), std::end(kPumpingControllerColumns)});

  AttachUpDown(t.AddRecReal(kPmpMissingId, {.NCar = 4, .NDec = 1, .Min = 0, .Max = 50}, fPreSizing->RequiredLOL, fMissing),
               "AcceptedMissingUpDown");
  AttachUpDown(t.AddRecReal(kPmpAutonomyId, {.NCar = 4, .NDec = 1, .Min = 1, .Max = 50}, fPreSizing->NJourStock, fAutonomy),
               "ReqAutonomyUpDown");
  AttachUpDown(t.AddRecSmallInt(kPmpNSerieId, 3, 1, 200, fSys.NPumpsESerie, fNSerie), "NPumpSerieUpDown");
  // An emptied count is a wrong one, not the former value kept unseen.
  AttachUpDown(t.AddRecSmallInt(kPmpNParallId, 3, 1, 200, fSys.NPumpsEParall, fNParall, tcoNoEmpty), "NPumpParallUpDown");
  // The display units of the project: the water needs' own at opening, given back to them by OK.
  if (GlobalUnits) {
    TUnits& u = *GlobalUnits;
    if (const TWaterUse* w = fVariant.UserNeeds ? fVariant.UserNeeds->WaterUse.get() : nullptr) {
      u.VolPmpUnit = w->UnitVolPmp;
      u.FlowRUnit = w->UnitFlowR;
      u.HeadUnit = w->UnitHead;
    }
    const struct {
      int Id;
      tUnitIdent* Var;
      const char* Name;
      tUnitVarType Kind;
      tVarAcc Acc;
    } units[4] = {{kPmpFlowUnitId, &u.FlowRUnit, "FlowrUnitsComboB", tUnitVarType::vtFlowR, vaHour},
                  {kPmpHeadUnitId, &u.HeadUnit, "HeadUnitsComboB", tUnitVarType::vtHead, vaMonth},
                  {kPmpPowerUnitId, &u.PowerUnit, "PowerUnitsComboB", tUnitVarType::vtPower, vaNone},
                  {kPmpEnergyUnitId, &u.EnergyUnit, "EnergyUnitsComboB", tUnitVarType::vtEnergy, vaMonth}};
    for (const auto& r : units) {
      QComboBox* combo = Named<QComboBox>(QLatin1String(r.Name));
      // The energies are totals: the box shows the unit of totals of the user's energy unit, which may hold the
      // power chosen for hourly values; it is written only when the user chooses another.
      TComboBoxAdaptor<tUnitIdent>* a = r.Var == &u.EnergyUnit
                                            ? t.AddRecAdaptor<tUnitIdent>(
                                                  r.Id, [&u] { return u.EnergyUnitOfTotals(); },
                                                  [&u](tUnitIdent aUnit) { u.EnergyUnit = aUnit; }, combo)
                                            : t.AddRecAdaptor<tUnitIdent>(r.Id, *r.Var, combo);
      a->Clear();
      for (tUnitIdent unit : TUnits::GetComboUnits(r.Kind, r.Acc, 0)) a->AddEntry(ComponentUnit(unit), unit);
    }
  }
  // The tool opens on the pumps' largest flow on the system's head curve, the head there and their power.
  fFlowRTool = fSys.PumpsFMax(-1);
  fHeadTool = fSys.HeadTot(fFlowRTool, 0, false);
  fPHydroTool = TSysteme::PowerHydro(fHeadTool, fFlowRTool);
  t.AddRecReal(kPmpToolFlowId, {.NCar = 6, .NDec = 1}, fFlowRTool, fToolFlow);
  t.AddRecReal(kPmpToolHeadId, {.NCar = 6, .NDec = 1}, fHeadTool, fToolHead);
  t.AddRecReal(kPmpToolPowerId, {.NCar = 6, .NDec = 1}, fPHydroTool, fToolPower);
  BindSizing(kPmpPlannedPowerId, kPmpAreaId, kPmpPlannedRadioId, kPmpAreaRadioId);
  BindModuleCounts(kPmpNModSerieId, 1000, kPmpNStringsId, 2000);
  t.AddRecBit(kPmpUniversalId, sa_bits::kUniversalController, fSub->Calcul2, fUniversal);
  AttachUpDown(t.AddRecInt(kPmpNControllerId, 1, 100, fSub->NInverter, fNController), "NControllerUpDown");
  BindBatteryCounts(kPmpNBattSerieId, kPmpNBattParallId, 3, 100, 20);
  SetupBatteryList();
  // The mode the sub-array's controller works in, its controller selected in the list of the mode.
  OnChangeControlMode(fModeApplied, false);
  // The first adjustment sets the counts only after a run whose results the user has not saved yet; else the
  // proposals only.
  Adjust(fSys.NeedsSaving() && fSys.HasValidResults() ? kPumpingAll : paPreSizing);
  t.OnVariableChanged = [this] { Refresh(); };
  fPages->blockSignals(true);
  fPages->setCurrentIndex(fSys.Pump ? ppSubArray : ppPump);
  fPages->blockSignals(false);
  t.ClearActualSender();
  Refresh();
  KeepPrepared();
}

void TSystemPumpingForm::StoreVarSummary() {
  for (QLabel* l : fSummaryValues) l->clear();
}

void TSystemPumpingForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  if (fResize != nullptr) fResize->setToolTip(UiText("PerformsResizingPVarray"));
  // The buffer's cycles and life energy at half its depth (the texts hold the blank before their argument).
  if (fBattCyclesLabel != nullptr) fBattCyclesLabel->setText(QString::fromStdString(T("NbCyclesAtXX", {"50% DOD"}, toCapital)));
  if (fBattLifeEnergyLabel != nullptr)
    fBattLifeEnergyLabel->setText(QString::fromStdString(T("TotalStoredEnergyAtXX", {"(50% DOD)"}, toCapital)));
  // The comment set apart by two blanks in all, as in every title that names a variant: the word's own trailing
  // blank on top of them made three.
  setWindowTitle(UiText("PumpingSystemDefinition", toCommaAfter) + UiText("Variant", toCapital) +
                 QStringLiteral("  \"") + QString::fromStdString(fVariant.Comment) + QLatin1Char('"'));
}

void TSystemPumpingForm::Adjust(uint32_t aOption) {
  const std::string text = PumpSystemAdjust(fVariant, *fPreSizing, aOption, fDefaults);
  if (aOption & paPreSizing) fSizingRemark = text;
}

void TSystemPumpingForm::Refresh() {
  TTransferController& t = TransferController();
  if (fInfoPages->currentIndex() == ipSummary) StoreVarSummary();
  ShowPresizing();
  // The battery page stays hidden whatever the stored mode: no buffered mode is offered, and the buffer is only
  // kept bound (its counts and their proposals) for the variants that hold one.
  if (fPages->currentIndex() == ppBattery) {
    const QSignalBlocker block(fPages);
    fPages->setCurrentIndex(ppSubArray);
  }
  fPages->setTabVisible(ppBattery, false);
  if (fPages->currentIndex() == ppPump) ShowPumpPage();
  else ShowSubArrayPage();
  t.SetDefault(t.GetTransferControl(kPmpNSerieId), fSerieDefault, fDefaults.NPumpsSerie);
  t.SetDefault(t.GetTransferControl(kPmpNParallId), fParallDefault, fDefaults.NPumpsParall);
  ShowModuleCountDefaults(fDefaults.NModSerie, fDefaults.NStringCh);
  ShowBatteryCountDefaults(fBatteryDefaults.NBattSerie, fBatteryDefaults.NBattParall);
  // The summary beside the dialog follows each change, when the user wants it so.
  if (InitVar && InitVar->AutoRefreshSummary) TSummaryForm::Refresh();
  t.StoreVariables();
}

void TSystemPumpingForm::ShowPresizing() {
  QWidget* s = TransferController().ActualSender();
  if (s == fMissing || s == fAutonomy) Adjust(paPreSizing);
  const TWaterUse* water = fPreSizing->WaterUse.get();
  const double daily = water != nullptr ? water->FlowValAn() / 365 : 0.0;
  const double hydro = fSys.PowerHydro((fSys.HeadMinSyst + fSys.PreSizingHeadMax) * 0.5, daily / 5);
  // The heads (held in bar) and the daily volume (m³) in the project's display units.
  const TUnits& un = Units();
  const bool kilo = SuggestionsInKilo(fSys.PreSizingPPNomPV);
  fPresizing->setText(
      UiText("AverageDailyNeeds", toCapital | toSpaceColonAfter) + QLatin1Char('\n') +
      PmpLine(UiText("HeadMin"), InUnit(fSys.HeadMinSyst, un.MultH(), un.NDecH(2), un.UNameH(false))) +
      QStringLiteral("   ") +
      PmpLine(UiText("HeadMax"), InUnit(fSys.PreSizingHeadMax, un.MultH(), un.NDecH(2), un.UNameH(false))) +
      QLatin1Char('\n') +
      PmpLine(UiText("Volume", toCapital), InUnit(daily, un.MultVD(), un.NDecV(1), un.UNameV(false, true))) +
      QStringLiteral("   ") +
      PmpLine(UiText("HydraulicPower"), QString::number(hydro, 'f', 0) + QStringLiteral(" W (") +
                                                 UiText("VeryApproximative") + QLatin1Char(')')) +
      QLatin1Char('\n') +
      PmpLine(UiText("SuggestedTankVolume"), QString::number(fSys.PreSizingTankVolume, 'f', fSys.PreSizingTankVolume < 10 ? 1 : 0) +
                                           QStringLiteral(" m³")) +
      QLatin1Char('\n') + PmpLine(UiText("SuggestedPumpPower"), SuggestedText(fSys.PreSizingPNomPompe, kilo, "W")) +
      QStringLiteral("   ") +
      PmpLine(UiText("SuggestedPVpower"),
              SuggestedText(fSys.PreSizingPPNomPV, kilo, "Wp", QStringLiteral(" (") + UiText("Nom_Short") + QLatin1Char(')'))));
}

void TSystemPumpingForm::ShowPumpPage() {
  QWidget* s = TransferController().ActualSender();
  if (s == fNSerie || s == fNParall || s == fSerieDefault || s == fParallDefault) Adjust(kPumpingOnPumpCounts);
  fSys.NPumpsWParall = static_cast<int16_t>(fSys.NPumpsESerie * fSys.NPumpsEParall);
  fPackBox->setVisible(fSys.NPumpsWParall > 1);
  TellIfNotListed(fPumps.get(), fSys.NomFPump, "ThePump");
  auto* pump = dynamic_cast<TPump*>(fSys.Pump.get());
  const bool valid = pump != nullptr && pump->isModelValid();
  fPumpRow.Open->setEnabled(pump != nullptr);
  // A pump whose model is not valid: its Open button shows the warning picture, to be checked there.
  fPumpRow.Open->setIcon(pump != nullptr && !valid ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
  for (QWidget* w : {static_cast<QWidget*>(fNSerie), static_cast<QWidget*>(fNParall),
                     static_cast<QWidget*>(fSerieDefault), static_cast<QWidget*>(fParallDefault)})
    w->setEnabled(valid);
  const TUnits& un = Units();
  if (valid) {
    // The pack's operating point fed by the sub-array's own curve at 1000 W/m² and 50 °C: the variant's system
    // alone has no array to meet; a pump whose point the array alone does not fix has none to show.
    double flow = 0, p = 0, u = 0, i = 0;
    (void)PumpsRunPointOnArray(fArray, fSys, 1000, 50, flow, p, u, i);
    const bool point = p > 1e-9;
    const QString na = UiText("N_A", toCapital);
    const double pNom[3] = {pump->PNom_HMin, pump->PNom_HNom, pump->PNom_HMax};
    const double heads[3] = {pump->Head_Min, pump->Head_Nom, pump->Head_Max};
    const double flows[3] = {pump->FlowR_HMin, pump->FlowR_HNom, pump->FlowR_HMax};
    QStringList headRow, flowRow, powerRow, efficRow;
    for (int k = 0; k < 3; ++k) {
      headRow << QString::number(heads[k] / un.MultH(), 'f', un.NDecH(1));
      flowRow << QString::number(flows[k] / un.MultF(), 'f', un.NDecF(1));
      powerRow << QString::number(pNom[k], 'f', 0);
      efficRow << QString::number(pump->Effic_FromP_H(pNom[k], heads[k]) * 100, 'f', 1);
    }
    const QString sep = QStringLiteral(" / ");
    fPackFigures->setText(
        PmpLine(UiText("PumpsTotalPower"), point ? PumpPowerText(p) : na) + QStringLiteral("   ") +
        PmpLine(UiText("NominalVoltage", toCapital), point ? QString::number(u, 'f', 0) + QStringLiteral(" V") : na) +
        QStringLiteral("   ") +
        PmpLine(UiText("NominalCurrent", toCapital), point ? QString::number(i, 'f', i < 10 ? 2 : 1) + QStringLiteral(" A") : na));
    fPumpFigures->setText(
        PmpLine(UiText("FlowrateAtPmax") + QStringLiteral(" (") + UiText("AllPumpFlowsParallel") + QLatin1Char(')'), InUnit(fSys.PumpsFMax(-1), un.MultF(), un.NDecF(1), un.UNameF(false))) +
        QLatin1Char('\n') +
        PmpLine(UiText("PumpTechnology", toCapital), QString::fromStdString(PumpTypeText(pump->PumpType))) +
        QStringLiteral("   ") + PmpLine(UiText("Motor", toCapital), QString::fromStdString(MotorTypeText(pump->MotorType))) +
        QLatin1Char('\n') +
        PmpLine(UiText("MaximalPower"), QString::number(pump->PMax_Abs * fSys.NPumpsWParall, 'f', 0) + QStringLiteral(" W")) +
        QStringLiteral("   ") +
        PmpLine(UiText("Voltage", toCapital), QString::number(pump->UElecNom(), 'f', 0) + QStringLiteral(" V")) +
        QStringLiteral("   ") +
        PmpLine(UiText("MaxCurrent", toCapital), QString::number(pump->IElecNom() * fSys.NPumpsEParall, 'f', 1) +
                                                   QStringLiteral(" A")) +
        QLatin1Char('\n') +
        PmpLine(UiText("HeadMinNomMax", toCapital), headRow.join(sep) + QLatin1Char(' ') + QString::fromStdString(un.UNameH(false))) +
        QLatin1Char('\n') +
        PmpLine(UiText("CorrespFlowrate", toCapital), flowRow.join(sep) + QLatin1Char(' ') + QString::fromStdString(un.UNameF(false))) +
        QLatin1Char('\n') + PmpLine(UiText("CorrespPower", toCapital), powerRow.join(sep) + QStringLiteral(" W")) +
        QLatin1Char('\n') + PmpLine(UiText("Efficiency", toCapital), efficRow.join(sep) + QStringLiteral(" %")));
  } else {
    const QString na = UiText("N_A", toCapital);
    fPackFigures->setText(PmpLine(UiText("PumpsTotalPower"), na) + QStringLiteral("   ") +
                          PmpLine(UiText("NominalVoltage", toCapital), na) + QStringLiteral("   ") +
                          PmpLine(UiText("NominalCurrent", toCapital), na));
    fPumpFigures->clear();
  }
  fIVMatch->setVisible(IVMatchOffered());
  ShowHydroTool();
  // The pump's own group first; when it says nothing of weight, the whole pumping check.
  tErrorRec check = fVariant.VerifPumpingSystem({eoDialog, eoParam1}, ecNone);
  if (check.GetSeverity() < esWellDef) check = fVariant.VerifPumpingSystem({}, ecNone);
  ShowCheck(fPumpWarning, QString::fromStdString(check.EMessage), check, "#DEE8F8");
}

bool TSystemPumpingForm::IVMatchOffered() const {
  // The curves meet only for a pump with current-voltage curves in a direct mode, fed by a valid module.
  const auto* pump = dynamic_cast<const TPump*>(fSys.Pump.get());
  const bool direct = fModeApplied == rpDirectCpl || fModeApplied == rpBooster || fModeApplied == rpCascade ||
                      fModeApplied == rpReconfig;
  return pump != nullptr && !TrimSpaces(fSys.NomFPump).empty() && pump->isModelValid() && pump->IsI_UDefined(false) &&
         direct && fSub->PVModule != nullptr && !TrimSpaces(fSub->NomFPann).empty() && fSub->PVModule->IsValidModel();
}

void TSystemPumpingForm::ShowHydroTool() {
  const TUnits& un = Units();
  QWidget* s = TransferController().ActualSender();
  if (s == fToolFlow || s == fToolHead) fPHydroTool = TSysteme::PowerHydro(fHeadTool, fFlowRTool);
  // A flow from a power needs a head to lift it to: none at no head.
  if (s == fToolPower && fHeadTool > 1e-9) fFlowRTool = TSysteme::FlowR_fromH_Phydro(fPHydroTool, fHeadTool);
  TTransferController& t = TransferController();
  const struct {
    int Id;
    double Mult;
    int NDec;
    std::string Unit;
  } rows[3] = {{kPmpToolFlowId, un.MultF(), un.NDecF(1), un.UNameF(false)},
               {kPmpToolHeadId, un.MultH(), un.NDecH(2), un.UNameH(false)},
               {kPmpToolPowerId, un.MultPW(), un.NDecP(3), un.UName(un.PowerUnit, false)}};
  for (int k = 0; k < 3; ++k) {
    if (auto* c = dynamic_cast<TTransferControlEdit*>(t.GetTransferControl(rows[k].Id)))
      c->SetParams(6, static_cast<uint8_t>(std::clamp(rows[k].NDec, 0, 6)), 0, 0, rows[k].Mult > 0 ? 1 / rows[k].Mult : 1);
    fToolUnits[k]->setText(QString::fromStdString(rows[k].Unit));
  }
}

void TSystemPumpingForm::ShowSubArrayPage() {
  QWidget* s = TransferController().ActualSender();
  // The converter's parameters follow the pumps and their counts now, so that the ranges below are those of this
  // display and not the previous one's.
  if (auto* c = dynamic_cast<TPmpController*>(fSub->Controller.get()); c != nullptr && c->Converter)
    (void)SetParamPmpConverter(*fSub, *c);
  // The sizing help: the control left decides the sizing, "no sizing" clears both.
  if (s == fNoSizingRadio) {
    fSub->SetCalculBit(sa_bits::kPlannedPower, false);
    fSub->SetCalculBit(sa_bits::kPlannedArea, false);
  } else if (s == fPlannedRadio || s == fPlanned) {
    fSub->SetCalculBit(sa_bits::kPlannedPower, true);
    fSub->SetCalculBit(sa_bits::kPlannedArea, false);
  } else if (s == fAreaRadio || s == fArea) {
    fSub->SetCalculBit(sa_bits::kPlannedPower, false);
    fSub->SetCalculBit(sa_bits::kPlannedArea, true);
  }
  const bool onPower = fSub->UsesPlannedPower(), onArea = !onPower && fSub->UsesPlannedArea();
  if (onPower) fSub->SetCalculBit(sa_bits::kPlannedArea, false);
  {
    const QSignalBlocker block(fNoSizingRadio);
    fNoSizingRadio->setChecked(!onPower && !onArea);
  }
  fPlanned->setStyleSheet(onPower ? QStringLiteral("color: blue;") : QStringLiteral("color: grey;"));
  fArea->setStyleSheet(onArea ? QStringLiteral("color: #0000A0;") : QStringLiteral("color: grey;"));
  fResize->setVisible(onPower || onArea);
  if (s == fModuleRow.Product) fSub->SetPresizing();
  // A planned power far from the suggestion (outside 0.4 to 2.5 times) takes the suggestion.
  PlannedPowerFromSuggestion(*fSub, fSys);

  TellIfNotListed(fModules.get(), fSub->NomFPann, "ThePVModule");
  const bool hasModule = fSub->PVModule != nullptr && !TrimSpaces(fSub->NomFPann).empty();
  const bool valid = hasModule && fSub->PVModule->IsValidModel();
  fModuleRow.Open->setEnabled(valid);
  fModuleWarning->setVisible(hasModule && !valid);
  fModuleWarning->setText(UiText("InvalidPVModule", toCapital | toSpaceColonAfter) + QLatin1Char('\n') +
                          UiText("PleaseCheckItsParameters"));
  FillControlModes();
  ShowController();
  ShowArrayFigures(valid, onPower || onArea);
  fIVMatchArray->setVisible(IVMatchOffered());
  ShowArrayRequirements(valid, onPower || onArea);
  // The first check of weight (fatal or blocking) of the module just chosen, the array and controller, the whole
  // system, the hydraulic circuit; else the first warning of the first three. The module's own group runs first on
  // a module choice: the array and controller group does not look at the module's fitness, so an unsuited module
  // would otherwise be told only behind the whole system's first finding.
  const tErrorRec checks[4] = {
      s == fModuleRow.Product ? fVariant.VerifPumpingSystem({eoDialog, eoParam4}, ecNone) : tErrorRec{},
      fVariant.VerifPumpingSystem({eoDialog, eoParam2, eoParam3}, ecNone),
      fVariant.VerifPumpingSystem({eoDialog}, ecNone), fSys.VerifHydroCircuit({}, ecNone)};
  tErrorRec shown;
  for (const tErrorRec& c : checks)
    if (c.GetSeverity() == esFatal || c.GetSeverity() == esBlocking) {
      shown = c;
      break;
    }
  if (shown.EMessage.empty())
    for (int k = 0; k < 3; ++k)
      if (checks[k].GetSeverity() == esWarning) {
        shown = checks[k];
        break;
      }
  ShowCheck(fArrayWarning, QString::fromStdString(shown.EMessage), shown, "#DEE8F8");
  WriteLogMsg("OUT, NomFPann = " + fSub->NomFPann, "TSystemPumpingForm", "StoreVarSubArray", ltNorm);
}

void TSystemPumpingForm::ShowArrayFigures(bool aValidModule, bool aSized) {
  const QString na = UiText("N_A", toCapital);
  const TPVModule::TProjectDesign design = *fSub->ProjectDesign();
  const auto deg = [](double aT) { return QString::number(aT, 'f', 0) + QStringLiteral(" °C"); };
  const auto labelAt = [&deg](const char* aKey, double aT) {
    return UiText(aKey) + QStringLiteral(" (") + deg(aT) + QLatin1Char(')');
  };
  // Currents and powers with one decimal below 100, none from 100.
  const auto figure = [](double aV) { return QString::number(aV, 'f', std::fabs(aV) < 100 ? 1 : 0); };
  if (!aValidModule) {
    fArrayFigures->setText(PmpLine(UiText("ApproxNeededModules", toCapital), na) + QLatin1Char('\n') +
                           PmpLine(UiText("Vmpp"), na) + QStringLiteral("   ") + PmpLine(UiText("Voc"), na));
    return;
  }
  TPVModule& m = *fSub->PVModule;
  // The voltage the modules in series are sized on: the converter's nominal MPP voltage, else the pumps' own
  // (taken first: the sizing inputs leave the module at other conditions).
  const TSizingInputs in = SizingInputsOf(*fSub);
  const auto* pump = dynamic_cast<const TPump*>(fSys.Pump.get());
  const double vSizing = in.HasConverter && in.VmppNom > 0 ? in.VmppNom
                         : pump != nullptr           ? pump->UElecNom() * std::max(1, static_cast<int>(fSys.NPumpsESerie))
                                                     : 0.0;
  const QString sizing = vSizing > 0 ? UiText("SizingVoltage", toCapital | toSpaceColonAfter) + QLatin1Char(' ') +
                                           QString::number(vSizing, 'f', 0) + QStringLiteral(" V\n")
                                     : QString();
  m.MiseAJourPMax(TPVModule::G_STC(), TPVModule::T_STC(), &design);
  const double isc = m.CaractI(TPVModule::G_STC(), TPVModule::T_STC(), 0, 1, 1e-6);
  const double vocMin = m.Voc_TMin(design.DesignTempMin, &design);
  const int series = fSub->NModSerie, strings = fSub->NStringCh, modules = fSub->NModuleTot(0);
  // The maximum power point at the operating temperature, which sets IMax and PMax of the module.
  (void)m.PMaxPV(TPVModule::G_STC(), design.TempOper, 1, 1e-5);
  const QString sep = QStringLiteral("   ");
  const QString moduleLine =
      PmpLine(labelAt("Vmpp", design.TempOperMax), QString::number(m.VMppTMax, 'f', 1) + QStringLiteral(" V")) + sep +
      PmpLine(labelAt("Voc", design.DesignTempMin), QString::number(vocMin, 'f', 1) + QStringLiteral(" V"));
  const QString needed = aSized ? QString::number(NModuleSizing(SizingInputsOf(*fSub))) : na;
  const QString arrayVoltages =
      PmpLine(labelAt("Vmpp", design.TempOperMax), QString::number(m.VMppTMax * series, 'f', 0) + QStringLiteral(" V")) +
      sep +
      PmpLine(labelAt("Vmpp", design.TempOperMin), QString::number(m.VmppTMin * series, 'f', 0) + QStringLiteral(" V")) +
      sep + PmpLine(labelAt("Voc", design.DesignTempMin), QString::number(vocMin * series, 'f', 0) + QStringLiteral(" V"));
  const QString currents = PmpLine(UiText("Impp"), figure(strings * m.IMax) + QStringLiteral(" A")) + sep +
                           PmpLine(UiText("Isc"), figure(strings * isc) + QStringLiteral(" A")) + sep +
                           PmpLine(UiText("IscAtStc"), figure(strings * isc) + QStringLiteral(" A"));
  // The project's own operating temperature, not "AtMaxIrradAnd50C": a project working at another temperature
  // would be told a power at 50 °C it is not.
  const QString conditions = QStringLiteral("(") +
                             QString::fromStdString(T("AtXX", {ReStr(TPVModule::G_STC(), 0, 0) + " W/m²"})) +
                             QLatin1Char(' ') + UiText("And") + QLatin1Char(' ') + deg(design.TempOper) +
                             QLatin1Char(')');
  fArrayFigures->setText(
      moduleLine + QLatin1Char('\n') + PmpLine(UiText("ApproxNeededModules", toCapital), needed) + QLatin1Char('\n') +
      sizing + UiText("PVArrayDesign", toCapital) + QLatin1Char('\n') + arrayVoltages + QLatin1Char('\n') +
      UiText("OperatingConditions", toCapital) + QLatin1Char('\n') +
      PmpLine(UiText("PlaneIrradiance", toCapital), QString::number(TPVModule::G_STC(), 'f', 0) + QStringLiteral(" W/m²")) +
      QLatin1Char('\n') + currents + QLatin1Char('\n') +
      PmpLine(UiText("MaxOperatingPower"), figure(modules * m.PMax / 1000) + QStringLiteral(" kW ") + conditions) +
      QLatin1Char('\n') +
      PmpLine(UiText("ArrayNomPower", toCapital) + QStringLiteral(" (STC)"), figure(fSub->PNomPV(0, 0)) + QStringLiteral(" kWp")) + sep +
      PmpLine(UiText("NbModules", toCapital), QString::number(modules)) + sep +
      PmpLine(UiText("Area", toCapital), QString::number(fSub->ModulesArea(0), 'f', 0) + QStringLiteral(" m²")));
}

void TSystemPumpingForm::ShowArrayRequirements(bool aValidModule, bool aSized) {
  const TUnits& un = Units();
  // The pumps the array feeds.
  if (const auto* pump = dynamic_cast<const TPump*>(fSys.Pump.get())) {
    const int n = fSys.NPumpsWParall;
    fSystemInfo->setText(
        PmpLine(UiText("ChosenPump", toCapital), QString::fromStdString(pump->Commercial ? pump->Commercial->Model : pump->NomF)) +
        QLatin1Char('\n') + PmpLine(UiText("Technology", toCapital), QString::fromStdString(PumpTypeText(pump->PumpType))) +
        QLatin1Char('\n') +
        PmpLine(UiText("MaxPower", toCapital), QString::number(pump->PMax_Abs * n, 'f', 0) + QStringLiteral(" W")) +
        QLatin1Char('\n') +
        PmpLine(UiText("Head", toCapital), QString::number(pump->Head_Min / un.MultH(), 'f', un.NDecH(2)) +
                                               QStringLiteral(" - ") + InUnit(pump->Head_Max, un.MultH(), un.NDecH(2), un.UNameH(false))) +
        QLatin1Char('\n') +
        PmpLine(UiText("Flowrate", toCapital), QString::number(n * pump->FlowR_HMin / un.MultF(), 'f', un.NDecF(2)) +
                                                   QStringLiteral(" - ") +
                                                   InUnit(n * pump->FlowR_HMax, un.MultF(), un.NDecF(2), un.UNameF(false))));
  } else {
    fSystemInfo->clear();
  }
  // The ranges a chosen controller allows (a universal one follows the array, unless the pump converts itself).
  // The controller's own ranges are what the counts' defaults propose: its nominal count in series, and the most
  // strings.
  const bool shown = aValidModule && ControllerRangeDefaults(*fSub, fSys, fDefaults);
  // A universal controller on a pump with its own converter: the ranges are the pump converter's, set again.
  if (const auto* pump = dynamic_cast<const TPump*>(fSys.Pump.get());
      shown && fSub->UsesUniversalController() && pump != nullptr && (pump->IntegrPCU == cvMPPT || pump->IntegrPCU == cvDCDC))
    if (auto* c = dynamic_cast<TPmpController*>(fSub->Controller.get()); c != nullptr && c->Converter)
      (void)SetParamPmpConverter(*fSub, *c);
  fSerieRange->setVisible(shown);
  fShouldBe->setVisible(shown);
  fStringsRange->setVisible(false);
  // The counts' defaults are the controller's own ranges: without them there is nothing to propose.
  fModSerieDefault->setVisible(shown);
  fStringsDefault->setVisible(shown);
  if (!shown) return;
  const TSizingInputs in = SizingInputsOf(*fSub);
  const TCountRange series = SeriesRange(NModSerieMin(in), NModSerieMax(in, 255), fSub->NModSerie);
  const auto rangeText = [](const TCountRange& r) {
    return r.Only ? UiText("OnlyPossibility", toSpaceAfter) + QString::number(r.Max)
                  : QString::fromStdString(T("BetweenXAndY", {std::to_string(r.Min), std::to_string(r.Max)}));
  };
  fSerieRange->setText(rangeText(series));
  fSerieRange->setStyleSheet(QStringLiteral("color: %1;").arg(StyleColour(series.Colour)));
  const TCountRange strings =
      StringsRange(NModParallMin(in), NModParallMax(*fSub), aSized, fSub->NModSerie, series.Min, series.Max);
  fStringsRange->setVisible(strings.Shown);
  if (strings.Shown) fStringsRange->setText(rangeText(strings));
}

void TSystemPumpingForm::FillControlModes() {
  // Rebuilt at every display, not only after another pump or another number in parallel: the list is short, and
  // so it also takes the texts of a language switched meanwhile.
  const auto* pump = dynamic_cast<const TPump*>(fSys.Pump.get());
  const bool ac = pump != nullptr && pump->MotorType >= mtACMono;
  fMode->clear();
  for (tTypeRegulPmp m : OfferedControlModes(ac, fSys.NPumpsEParall))
    fMode->addItem(UiText(ControlModeKey(m), toCapital), static_cast<int>(m));
  fMode->setCurrentIndex(fMode->findData(fModeApplied));
  ColourModes();
}

void TSystemPumpingForm::ColourModes() {
  // Each mode on the colour of how it fits the pump and the counts.
  const auto* pump = dynamic_cast<const TPump*>(fSys.Pump.get());
  for (int r = 0; r < fMode->count(); ++r) {
    const uint32_t c = ControlModeColour(static_cast<tTypeRegulPmp>(fMode->itemData(r).toInt()), pump,
                                         fSys.NPumpsESerie * fSys.NPumpsEParall, fSys.NPumpsEParall, fSub->NModSerie);
    fMode->setItemData(r, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), Qt::BackgroundRole);
  }
}

void TSystemPumpingForm::OnChangeControlMode(int aMode, bool aByUser) {
  if (aByUser && TransferController().RestoreVariables() != 0) return;
  const auto mode = static_cast<tTypeRegulPmp>(aMode);
  if (mode != fModeApplied) {
    const tErrorRec check = fSys.VerifPmpControlChoice(mode, tErrOptions::FromBits(2), ecNone);
    if (check.ErrCode != ecNone) {
      const bool fatal = check.GetSeverity() == esFatal;
      // Titled by its weight: a refusal is an error, a warning a warning, anything else no title of its own; these
      // two titles stay in English in every language.
      const QString title = fatal                                 ? QStringLiteral("Error")
                            : check.GetSeverity() == esWarning ? QStringLiteral("Warning")
                                                                : QString();
      UiMessages().Tell(this, QString::fromStdString(check.EMessage), title, mtWarning);
      // A fatal answer keeps the mode the sub-array works with.
      if (fatal) {
        fMode->setCurrentIndex(fMode->findData(fModeApplied));
        return;
      }
    }
  }
  const bool mppt = mode == rpMPPT_DCConv || mode == rpMPPT_Batt || mode == rpMPPT_ACInv || mode == rpMPPT_Batt_ACInv;
  const bool fixed = mode == rpDC_DCConv || mode == rpDC_Cascade || mode == rpDC_ACInv || mode == rpDC_Batt_ACInv;
  // The converter flags follow a mode applied anew: the same mode chosen again, or the stored mode applied at
  // opening, keeps them as they are.
  const bool wasUniversal = fSub->UsesUniversalController();
  if (mode != fModeApplied) {
    for (int b : {sa_bits::kMPPTConverter, sa_bits::kDCDCConverter, sa_bits::kAdjustableController,
                  sa_bits::kUniversalController, 13, 14, 15})
      fSub->SetCalcul2Bit(b, false);
    fSys.SetBit(kSysBitBattery, false);
    if (mppt) {
      fSub->SetCalcul2Bit(sa_bits::kMPPTConverter, true);
      fSub->SetCalcul2Bit(14, true);
      fSub->SetCalcul2Bit(15, true);
    }
    if (fixed) {
      fSub->SetCalcul2Bit(sa_bits::kDCDCConverter, true);
      fSub->SetCalcul2Bit(13, true);
    }
    if (mode == rpBatteryBuff || mode == rpMPPT_Batt) fSys.SetBit(kSysBitBattery, true);
  } else if (!aByUser) {
    // Stored variants (the demo's among them) hold the universal mark beside a controller they name: at opening
    // the mark is taken off, so that the controller named is the one shown and simulated.
    fSub->SetCalcul2Bit(sa_bits::kUniversalController, false);
  }
  const int former = fModeApplied;
  fModeApplied = mode;
  // The controllers of the mode in the list. Chosen by the user, or for a controller never saved, the mode's
  // universal controller; at opening the sub-array's own controller, selected in the list. The same mode chosen
  // again keeps the controller of that mode the user chose.
  auto* controller = dynamic_cast<TPmpController*>(fSub->Controller.get());
  // A blank controller is reviewed all the same: the same mode chosen again then gives it the mode's universal
  // controller, where one is in the database, in place of a controller defined by nothing.
  if (aByUser && mode == former && controller != nullptr && !controller->IsNewObj() && controller->TypeRegulPmp == mode) {
    AdjustBatteryBuffer();
    TransferController().SetActualSender(fMode);
    Refresh();
    return;
  }
  const bool universal = aByUser || WorksWithUniversalController(*fSub, mode);
  // A sub-array that named a controller of the database while it worked as a universal one (its parameters then
  // follow the array): shown as the controller named, it takes that controller's own parameters, those its file
  // holds and the saved variant reads back, and not the array's it kept from the universal use.
  if (!aByUser && wasUniversal && !universal && controller != nullptr && !TrimSpaces(fSub->NomFController).empty()) {
    std::unique_ptr<TObjPV> own;
    const std::string folder = fVariant.Projet ? fVariant.Projet->CheminS : std::string();
    if (ReadComponentFile(pvRegulPumping, fSub->NomFController, folder, own).HasNoFatalError())
      if (auto* named = dynamic_cast<TPmpController*>(own.get()); named != nullptr && named->TypeRegulPmp == mode) {
        own.release();
        named->SetParentObj(fSub);
        fSub->Controller.reset(named);
        controller = named;
      }
  }
  const bool listed = fControllers && fControllers->List() != nullptr && mode != rpNone;
  if (listed && universal) {
    SetUniversalPmpController(aByUser);
    // The list's current controller then becomes the sub-array's: the universal one, or the mode's first where the
    // database lacks it. At opening a universal controller found is the one just loaded: taking it again would
    // flag an unchanged variant as edited.
    if (aByUser || fSub->Controller == nullptr || fSub->Controller->IsNewObj()) OnChangeController(-1, false);
  } else if (listed)
    // At opening the sub-array keeps the controller copy its variant stored, only shown in the list: reading the
    // database's file of that name over it would lose what the user set on this variant's controller in its
    // dialog without saving it to the database, and would flag an unchanged variant as edited at OK.
    ListControllersOfMode(controller);
  if (!listed || (!universal && fControllerRow.Product->count() == 0)) {
    // No mode yet, or no controller of the mode in the list: none to offer, the sub-array's a blank one, defined
    // by nothing.
    {
      const QSignalBlocker block(fControllerRow.Product);
      fControllerRow.Product->clear();
    }
    auto blank = std::make_unique<TPmpController>();
    blank->SetParentObj(fSub);
    fSub->Controller = std::move(blank);
    fSub->NomFController.clear();
  }
  const TObjPV* now = fSub->Controller.get();
  if (mode != rpNone && (now == nullptr || now->IsNewObj()))
    UiMessages().Tell(this,
                      UiText("NoSuitableControllerInDB", toPointAfter) + QStringLiteral("\r\n\n") +
                          UiText("ChangeControlMode", toExclamAfter),
                      UiText("Warning", toCapital), mtWarning);
  AdjustBatteryBuffer();
  if (!aByUser) return;
  TransferController().SetActualSender(fMode);
  Refresh();
}

void TSystemPumpingForm::ListControllersOfMode(TObjPV* aShown) {
  if (!fControllers || fControllers->List() == nullptr) return;
  TListeComposants& list = *fControllers->List();
  if (aShown == nullptr) list.NoObjet = 0;
  fControllers->SetupOn(aShown);
  // The set-up sorts the list for every mode: the mode's filter is put back for what the user lists next.
  list.SetListeTriee(1, fModeApplied);
  list.FillProductsCombo();
  list.SetComboFromNoObjet(list.NoObjet);
  fControllers->Mirror();
}

void TSystemPumpingForm::SetUniversalPmpController(bool aEdited) {
  const auto mode = static_cast<tTypeRegulPmp>(fModeApplied);
  // The universal controller of each mode is a line of the program's controller database, found by its file
  // name; its parameters follow the system at each run. A database without it leaves a blank controller.
  std::unique_ptr<TObjPV> obj;
  TListeComposants* list = fControllers ? fControllers->List() : nullptr;
  const std::string name = GetUniversalNameFromTypeRegulPmp(mode);
  if (const int no = list != nullptr && !name.empty() ? list->NoObjetFich(name) : 0; no > 0) {
    list->NoObjet = no;
    (void)fControllers->LoadCurrent(obj);
  }
  auto* c = dynamic_cast<TPmpController*>(obj.get());
  if (c != nullptr) {
    obj.release();
    fSub->Controller.reset(c);
  } else {
    fSub->Controller = std::make_unique<TPmpController>();
  }
  fSub->Controller->SetParentObj(fSub);
  fSub->NomFController = fSub->Controller->IsNewObj() ? std::string() : fSub->Controller->NomF;
  fSub->RAZModifBit(11);
  fSub->SetCalcul2Bit(sa_bits::kUniversalController, true);
  if (aEdited) fSub->SetSimulParEdited();
  // The list shows it under its maker; without it, the controllers of the mode the database has.
  ListControllersOfMode(c);
}

void TSystemPumpingForm::OnChangeController(int aRow, bool aByUser) {
  if (aByUser && TransferController().RestoreVariables() != 0) return;
  if (!fControllers || fControllers->List() == nullptr) return;
  // No row given: the list's current controller, else its first.
  int no = 0;
  if (fControllerRow.Product->count() > 0) {
    no = aRow >= 0 ? fControllers->ChooseProduct(aRow) : fControllers->List()->NoObjet;
    if (no <= 0) no = fControllers->ChooseProduct(0);
    if (no <= 0) return;
  } else {
    // No controller left in the list (a maker without one of the mode): the former one goes. A blank one takes its
    // place, as for a mode without controllers, since the pages and checks read the controller's parameters.
    if (fSub->Controller == nullptr || !fSub->Controller->IsNewObj() || !fSub->NomFController.empty()) {
      auto blank = std::make_unique<TPmpController>();
      blank->SetParentObj(fSub);
      fSub->Controller = std::move(blank);
      fSub->NomFController.clear();
      fSub->SetSimulParEdited();
    }
    if (!aByUser) return;
    TransferController().SetActualSender(fControllerRow.Product);
    Refresh();
    return;
  }
  std::unique_ptr<TObjPV> obj;
  (void)fControllers->LoadCurrent(obj);
  auto* c = dynamic_cast<TPmpController*>(obj.get());
  if (c == nullptr) return;
  obj.release();
  fSub->Controller.reset(c);
  c->SetParentObj(fSub);
  if (InitVar) InitVar->LastRegulPmp = no;
  fSub->NomFController = c->NomF.empty() ? fControllers->List()->GetNomFByFileNo(no) : c->NomF;
  fSub->SetSimulParEdited();
  if (!aByUser) return;
  TransferController().SetActualSender(fControllerRow.Product);
  Refresh();
}

void TSystemPumpingForm::ShowController() {
  const bool universal = fSub->UsesUniversalController();
  // Ticked: the universal controller of the mode; unticked, the list's controllers are offered.
  if (TransferController().ActualSender() == fUniversal && universal) SetUniversalPmpController();
  fControllerRow.Product->setEnabled(!universal);
  fControllerRow.Manuf->setEnabled(!universal);
  const bool hasController = fSub->Controller != nullptr;
  fControllerRow.Open->setEnabled(hasController && !fSub->Controller->IsNewObj());
  fUnivInfo->setVisible(universal);
  fController->setText(hasController && !TrimSpaces(fSub->NomFController).empty()
                           ? QString::fromStdString(fSub->NomFController)
                           // A controller not saved yet has no file name to show: this own text says so.
                           : UiText("UiPumpingNewController"));
  // Several controllers only for the converters and inverters chosen in the database; one a pump when the system
  // says so.
  const bool several = !universal && (fModeApplied == rpMPPT_DCConv || fModeApplied == rpDC_DCConv ||
                                      fModeApplied == rpMPPT_ACInv || fModeApplied == rpDC_ACInv);
  SetRowVisible(fNController, several);
  if (several) {
    fNController->setEnabled(!fSys.UsesOneControllerPerPump());
    if (fSys.UsesOneControllerPerPump()) fSub->NInverter = fSys.NPumpsEParall;
  } else {
    fSub->NInverter = 1;
    fSys.SetBit(kSysBitOneCtrlPerPump, false);
  }
}

void TSystemPumpingForm::AdjustBatteryBuffer() {
  const auto* battery = dynamic_cast<const TBattery*>(fSys.Batterie.get());
  const auto* pump = dynamic_cast<const TPump*>(fSys.Pump.get());
  if (battery == nullptr || pump == nullptr) return;
  fBatteryDefaults = BatteryPackAdjust(pump->UElecNom(), fSys.NPumpsESerie, pump->IElecNom(), fSys.NPumpsEParall,
                                       battery->VNomCell * battery->NCellSerie, battery->CapNomC10, fBatteryDefaults);
}

void TSystemPumpingForm::BuildBatteryPage(QWidget* aPage) {
  // The page is never shown: its battery list and counts hold the buffer the variant may name, bound as the
  // other counts are, so that OK and Cancel keep it as it was stored.
  auto* v = new QVBoxLayout(aPage);
  auto* box = NewTintedBox(aPage, "BatteryBox", "#DEE8F8", {"SpecifyTheBatterySet", toCapital});
  auto* bg = new QGridLayout(box);
  fBatteryRow = AddComponentRow(bg, 0, "BatteriesManufComboB", "BatteriesComboB", "BatteryOpenBtn");
  fBattSort = AddBatterySortRow(bg, 1, 0, box);
  connect(fBattSort, &QButtonGroup::idClicked, this, [this](int aKey) {
    if (!fBatteries || fBatteries->List() == nullptr) return;
    fBatteries->List()->TriOption = aKey;
    fBatteries->List()->SetTriOption(0, 0);
    fBatteries->SetupOn(TrimSpaces(fSys.NomFBattery).empty() ? nullptr : fSys.Batterie.get());
  });
  AddBatteryCountRows(bg, 2, 3);
  // The pack's figures, captioned as on the stand-alone dialog's storage page (the page stays hidden).
  auto* packFigures = new QVBoxLayout;
  const auto caption = [&](const QString& aName, const TTextKey& aKey) {
    auto* l = new QLabel(box);
    l->setObjectName(aName);
    SetCaption(l, aKey);
    packFigures->addWidget(l);
  };
  for (const char* key : {"NumberOfBatteries", "NumberOfElements", "BatteryPackVoltage", "GlobalCapacity",
                          "TotalWeight", "TotalStoredEnergyDuringLife"})
    caption(QLatin1String(key) + QStringLiteral("Label"), {key, toCapital});
  bg->addLayout(packFigures, 4, 0, 1, 4);
  fBattCyclesLabel = new QLabel(box);
  fBattCyclesLabel->setObjectName(QStringLiteral("NbCyclesAtLabel"));
  packFigures->addWidget(fBattCyclesLabel);
  fBattLifeEnergyLabel = new QLabel(box);
  fBattLifeEnergyLabel->setObjectName(QStringLiteral("TotalStoredEnergyAtLabel"));
  packFigures->addWidget(fBattLifeEnergyLabel);
  v->addWidget(box);
  // The back-up generator a buffered system may name: kept listed on it, its box hidden.
  fGensetBox = NewTintedBox(aPage, "GensetBox", "#DEE8F8", {"BackUpGenerator", toCapital});
  auto* gg = new QGridLayout(fGensetBox);
  auto* usesGenset = new QCheckBox(fGensetBox);
  usesGenset->setObjectName(QStringLiteral("UsesGensetCheckB"));
  usesGenset->setEnabled(false);
  SetCaption(usesGenset, "UsesBackUpGenset");
  gg->addWidget(usesGenset, 0, 0, 1, 3);
  fGensetRow = AddComponentRow(gg, 1, "GensetManufComboB", "GensetComboB", "GensetBtn");
  auto* ctrlCurrent = new QLabel(fGensetBox);
  ctrlCurrent->setObjectName(QStringLiteral("ControllerMaxCurrLabel"));
  SetCaption(ctrlCurrent, {"ControllerMaxCurr", toCapital});
  gg->addWidget(ctrlCurrent, 2, 0, 1, 3);
  // The generator's figures, captioned as on the stand-alone dialog's back-up page (the box stays hidden).
  auto* gensetFigures = new QHBoxLayout;
  for (const char* key : {"NominalPower", "BatteryVoltage", "ChargingCurrent", "FullLoadCapability", "EffectiveOperating"}) {
    auto* l = new QLabel(fGensetBox);
    l->setObjectName(QLatin1String(key) + QStringLiteral("Label"));
    SetCaption(l, {key, toCapital});
    gensetFigures->addWidget(l);
  }
  gg->addLayout(gensetFigures, 3, 0, 1, 3);
  fGensetBox->hide();
  v->addWidget(fGensetBox);
  v->addStretch(1);
}

void TSystemPumpingForm::SetupBatteryList() {
  fBatteries = std::make_unique<TGridComponentChoice>(pvBattery, fBatteryRow.Manuf, fBatteryRow.Product);
  // All the batteries of every technology and year, sorted by voltage; the system's own always listed, none
  // selected when the system names none.
  SetBatteryListUp(*fBatteries, baAllTechno, fSys.NomFBattery);
  if (fSys.Batterie) fSys.Batterie->SetParentObj(&fSys);
  fBatteries->SetupOn(TrimSpaces(fSys.NomFBattery).empty() ? nullptr : fSys.Batterie.get());
  if (fBatteries->List() != nullptr)
    if (QAbstractButton* b = fBattSort->button(std::clamp(fBatteries->List()->TriOption, 1, 3))) b->setChecked(true);
  (void)CreateDatabaseListOfType(nullptr, pvGenerator, true, false);
  fGensets = std::make_unique<TGridComponentChoice>(pvGenerator, fGensetRow.Manuf, fGensetRow.Product);
  if (fSys.Generatrice) fSys.Generatrice->SetParentObj(&fSys);
  if (TrimSpaces(fSys.NomFGenset).empty() && fGensets->List() != nullptr) fGensets->List()->NoObjet = 0;
  fGensets->SetupOn(fSys.Generatrice.get());
}

void TSystemPumpingForm::OnPumpRow(int aRow) {
  if (TransferController().RestoreVariables() != 0 || !fPumps) return;
  int no = 0;
  TPump* pump = TakeProduct<TPump>(*fPumps, aRow, fSys.Pump, fSys, fSys.NomFPump, no);
  if (pump == nullptr) return;
  if (InitVar) InitVar->LastPump = no;
  fSys.RAZModifBit(9);
  fSys.SetSimulParEdited();
  SetModuleColours();
  Adjust(kPumpingOnPump);
  TransferController().SetActualSender(fPumpRow.Product);
  // An AC pump runs on an inverter: a DC mode becomes the AC one, applied as if chosen.
  if (pump->MotorType >= mtACMono && fModeApplied <= rpMPPT_Batt) {
    OnChangeControlMode(rpMPPT_ACInv);
    return;
  }
  Refresh();
}

void TSystemPumpingForm::OnModuleRow(int aRow) {
  if (TransferController().RestoreVariables() != 0 || !fModules) return;
  const int no = aRow >= 0 ? fModules->ChooseProduct(aRow) : 0;
  if (no <= 0) {
    // No module left in the list (a maker or an availability without one): the sub-array has none.
    fSub->NomFPann.clear();
    fSub->DateFPann = kDefaultDate;
    fSub->PVModule.reset();
    TransferController().SetActualSender(fModuleRow.Product);
    Refresh();
    return;
  }
  std::unique_ptr<TObjPV> obj;
  (void)fModules->LoadCurrent(obj);
  auto* module = dynamic_cast<TPVModule*>(obj.get());
  if (module == nullptr) return;
  obj.release();
  fSub->PVModule.reset(module);
  module->SetParentObj(fSub);
  // The next choice of a module opens the list on this one.
  if (InitVar) InitVar->LastPVModule = no;
  fSub->NomFPann = module->NomF.empty() ? fModules->List()->GetNomFByFileNo(no) : module->NomF;
  fSub->DateFPann = module->DateF;
  fSys.RAZModifBit(10);
  if (module->IsValidModel()) {
    fArray.SetSimulParEdited();
    module->MiseAJourPMax(1000, 50, fSub->ProjectDesign());
    Adjust(kPumpingOnPumpCounts);
  }
  TransferController().SetActualSender(fModuleRow.Product);
  Refresh();
}

void TSystemPumpingForm::SetPumpColours() {
  if (!fPumps || fPumps->List() == nullptr) return;
  // The list's heads are in the preferred head unit; the system's in bar.
  const double prefMult = TUnits::Mult(Units().HeadUnitPref, vaHour, 4, 1.0);
  const double barPerUnit = prefMult > 0 ? prefMult : 0.0981;
  fPumps->SetFitness([this, barPerUnit](int aNo) { return PumpRowColour(fPumps->RowText(aNo), barPerUnit, fSys); });
  fPumpRow.Product->setToolTip(UiText("Pink", toCapital | toColonAfter).leftJustified(9) + QLatin1Char(' ') +
                               UiText("PumpHeadNotSufficient") + QStringLiteral("\r\n") +
                               UiText("Green", toCapital | toColonAfter).leftJustified(9) + QLatin1Char(' ') +
                               UiText("PumpHeadSufficient") + QStringLiteral("\r\n") +
                               UiText("Orange", toCapital | toColonAfter).leftJustified(9) + QLatin1Char(' ') +
                               UiText("PumpHeadOversized"));
}

void TSystemPumpingForm::SetModuleColours() {
  if (!fModules || fModules->List() == nullptr) return;
  const auto* pump = dynamic_cast<const TPump*>(fSys.Pump.get());
  const double u = pump != nullptr ? pump->UElecNom() : 0.0;
  // No pump voltage to compare with: the list stays as the list shows it.
  if (u <= 5) {
    fModules->SetFitness({});
    return;
  }
  fModules->SetFitness([this, u](int aNo) { return ModuleRowColour(fModules->RowText(aNo), u); });
}

void TSystemPumpingForm::OnIVMatchPlot() {
  if (TransferController().RestoreVariables() != 0) return;
  TPV_Pump_IV_Plot plot(fArray, tPlotMode::pmForm);
  plot.Pumps = &fSys;
  // Over the pump characteristic the label tells the head, flow, power and efficiency of the nearest point; a
  // move with a button held still scales the plot.
  TPlotForm& window = SharedPlotForm();
  window.SetHoverTracking(true);
  window.PlotMouseMoveEvent = [&plot, &window](int aX, int aY) {
    if (plot.ButtonDown) {
      plot.OnMouseMove(aX, aY);
      return;
    }
    QStringList lines;
    for (const std::string& l : plot.PumpPointLines(aX, aY)) lines << QString::fromStdString(l);
    window.ShowMouseLabel(aX, aY, lines, QSize(plot.MouseLabelWidth, plot.MouseLabelHeight),
                          QPoint(plot.MouseLabelXOffset, plot.MouseLabelYOffset));
  };
  ShowPlotForOneCall(this, plot, UiText("MatchingIV_Array_Pump", toCapital), RunPlotWindow);
  window.PlotMouseMoveEvent = nullptr;
  window.SetHoverTracking(false);
  window.HideMouseLabel();
  TransferController().ClearActualSender();
  Refresh();
}

void TSystemPumpingForm::OnOpen(TObjPV* aComponent, std::string& bFileName, TObjPV& aOwner) {
  if (aComponent == nullptr) return;
  const int r = OpenInItsDialog(*aComponent, bFileName, aOwner);
  if ((r == 13 || r == 14) && fPumps && aComponent == fSys.Pump.get()) fPumps->SetupOn(fSys.Pump.get());
  if ((r == 13 || r == 14) && fModules && aComponent == fSub->PVModule.get()) fModules->SetupOn(fSub->PVModule.get());
  if ((r == 13 || r == 14) && fControllers && aComponent == fSub->Controller.get()) fControllers->SetupOn(aComponent);
  TransferController().ClearActualSender();
  Refresh();
}

int TSystemPumpingForm::CanClose() {
  // The units chosen for the project are the water needs' own from now on.
  if (TWaterUse* w = fVariant.UserNeeds ? fVariant.UserNeeds->WaterUse.get() : nullptr; w != nullptr && GlobalUnits) {
    w->UnitVolPmp = GlobalUnits->VolPmpUnit;
    w->UnitFlowR = GlobalUnits->FlowRUnit;
    w->UnitHead = GlobalUnits->HeadUnit;
  }
  // The accepted missing water and the autonomy edited here are the system's pre-sizing conditions: kept in the
  // variant, the next opening starts the pre-sizing from them rather than losing the user's choice.
  fSys.PreSizingPMissing = fPreSizing->RequiredLOL;
  fSys.PreSizingPNJours = fPreSizing->NJourStock;
  if (GiveBackWhenUntouched()) return mrOk;
  if (ChangedSincePrepared()) {
    // The developer's note of what differs: the variant's parts this dialog edits, the array and the system.
    const uint32_t diff = DifferenceSincePrepared();
    const TMainArray* atOpen = ArrayAtOpen();
    const auto flag = [](bool aOn) { return std::string(aOn ? " True" : "False"); };
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", diff);
    ShowWarning("VCalcul.IsEqual = " + std::string(hex) + "\nMainArray.fUseSprectralCorr = " +
                    flag(fArray.UsesFSSpectralCorr()) + "\nVCalculIN : " +
                    flag(atOpen != nullptr && atOpen->UsesFSSpectralCorr()),
                "TSystemPumpingForm.CanClose");
    fArray.SetSimulParEdited();
  }
  return mrOk;
}

}  // namespace tarvik::ui
