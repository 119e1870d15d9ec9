#include "ui/system/standalone_system_form.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>
#include <utility>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QKeyEvent>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/databases/component_lists.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/environment/params.h"
#include "components/converters/converter.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_checks/stand_alone_checks.h"
#include "project/array_checks/sub_array_sizing.h"
#include "project/array_report/array_texts.h"
#include "project/array_yield/irradiance_histogram.h"
#include "project/orientation/coll_plane.h"
#include "project/array_settings/controller_settings.h"
#include "project/needs/user_needs.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/variant_source.h"
#include "tools/presizing/dimens_isole.h"
#include "ui/components/controller/regul_threshold_form.h"
#include "ui/components/controller/sa_controller_form.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/components/storage/battery_form.h"
#include "ui/components/storage/generator_form.h"
#include "ui/framework/button_row.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/grid_system_lists.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/gridsystem/system_schema_form.h"
#include "ui/gridsystem/system_widgets.h"
#include "ui/presizing/sa_presizing_form.h"
#include "ui/gridsystem/battery_temp_form.h"
#include "ui/system/standalone_rules.h"
#include "ui/system/system_form_texts.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/path_utils.h"
#include "util/tags/units_display.h"
#include "util/text/string_utils.h"
#include "util/core/object_utils.h"
#include "util/text/number_format.h"
#include "util/tags/enum_labels.h"

namespace tarvik::ui {

namespace {

// The universal controller's files, by operating mode (1 MPPT, 2 DC-DC, 3 direct coupling).
const char* UniversalControllerFile(int aMode) {
  switch (aMode) {
    case 1: return "Universal_Controller_LA_MPPT.RLT";
    case 2: return "Universal_Controller_LA_DCDC.RLT";
    default: return "Universal_Controller_LA_Direct.RLT";
  }
}

// The sub-array's controller described for the log (the option bits of TSAController::DisplayStr: 3 its flags and
// thresholds, 256 its reference thresholds); empty without a controller.
std::string ControllerLogText(TSubArray& aSub, int32_t aOpt) {
  auto* c = dynamic_cast<TSAController*>(aSub.Controller.get());
  return c != nullptr ? c->DisplayStr(aOpt, 0, 0, 0, 0) : std::string();
}

constexpr const char* kControllerLogClass = "SystemeBattForm";

// The universal controller of a mode: a controller of the program whose converter the array and the battery set
// (SetParamConverter, SetSystem_to_Controller), under the mode's file name.
std::unique_ptr<TSAController> NewUniversalController(int aMode) {
  auto c = std::make_unique<TSAController>();
  c->NomF = UniversalControllerFile(aMode);
  c->SetBit(kRegBitUniversal, true);
  c->SetMPPT(aMode == 1);
  c->SetDCDC(aMode == 2);
  if (aMode == 1 || aMode == 2) {
    c->Converter = std::make_unique<TConverter>(c.get());
    c->Converter->ModeOper = aMode == 1 ? cvMPPT : cvDCDC;
  } else {
    c->Converter.reset();
  }
  return c;
}

// The lists' technology of a battery: lithium, lead-acid, or all for another one (and for none).
TBattMainTechno MainTechnoOf(const TBattery* aBattery) {
  if (aBattery == nullptr) return baAllTechno;
  if (IsLithium(aBattery->BattTechnol)) return baLithium;
  return IsLeadAcid(aBattery->BattTechnol) ? baLeadAcid : baAllTechno;
}

bool ValidModule(const TSubArray& aSub) {
  return aSub.PVModule != nullptr && !aSub.NomFPann.empty() && aSub.PVModule->IsValidModel();
}

// A power shown in W below 2 kW, else in kW with 2 decimals below 10, 1 below 100, none above.
QString PowerText(double aKW) {
  if (aKW < 2) return QString::number(aKW * 1000, 'f', 0) + QStringLiteral(" W");
  return QString::number(aKW, 'f', aKW < 10 ? 2 : aKW < 100 ? 1 : 0) + QStringLiteral(" kW");
}

// The pack's stored energy is counted down to the controller's discharge threshold (else the lowest state of
// charge the program allows): its depth of discharge says so.
QString StoredEnergyCaption(const TSysteme& aSys) {
  return UiText("StoredEnergy", toCapital | toSpaceAfter) + QLatin1Char('(') +
         QString::fromStdString(ReStr(aSys.DODEff(1) * 100, 0, 0)) + QStringLiteral("% DOD)");
}

// Energies with the decimals of the daily energy: 2 below 5 kWh, 1 below 20, none above.
int EnergyDecimals(double aKWh) { return aKWh < 5 ? 2 : aKWh < 20 ? 1 : 0; }

QString Line(const QString& aCaption, const QString& aValue) { return aCaption + QStringLiteral(": ") + aValue; }

// A sub-array's node of the list: its name; the module's file with the modules in series and the strings as they
// are; the controller's file with the number of controllers.
void SetSubArrayNodeTexts(QTreeWidgetItem& bNode, const TSubArray& aSub) {
  bNode.setText(0, QString::fromStdString(aSub.Comment));
  if (QTreeWidgetItem* m = bNode.child(0)) {
    m->setText(0, QString::fromStdString(aSub.NomFPann));
    m->setText(1, QString::number(aSub.NModSerie));
    m->setText(2, QString::number(aSub.NStringCh));
  }
  if (QTreeWidgetItem* c = bNode.child(1)) {
    c->setText(0, QString::fromStdString(aSub.NomFController));
    c->setText(1, QString::number(aSub.NInverter));
    c->setText(2, QStringLiteral("0"));
  }
}

}  // namespace

TSystemeBattForm::TSystemeBattForm(QWidget* aParent, TVCalcul& bVariant)
    : TSystemDialogBase(aParent, QStringLiteral("SystemeBattForm"), bVariant) {
  SetHelpScreen(kStandaloneHelpTopic);
  SetCaption(this, "StandAloneSystemDef");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  layout->addLayout(top);

  auto* presizing = NewTintedBox(this, "PresizingPanel", "#FFF0F0", {"Presizing", toCapital});
  auto* pg = new QGridLayout(presizing);
  fLOL = AddEditRow(pg, 0, "EnterAcceptedLOL", TRowUnit::Text(QStringLiteral("%")), QStringLiteral("EnterLOLEdit"), 5);
  fAutonomy = AddEditRow(pg, 1, "RequestedAutonomy", "Day_s", QStringLiteral("ReqAutonomyEdit"), 5);
  fVoltage = AddEditRow(pg, 2, "Battery_User_Voltage", uiV, QStringLiteral("BatteryVoltageEdit"), 5);
  AddHelpButton(pg, 0, 3, "HelpLOLBtn", kStandaloneLOLHelpTopic);
  AddHelpButton(pg, 1, 3, "AutonomyHelpBtn", kStandaloneAutonomyHelpTopic);
  AddHelpButton(pg, 2, 3, "BatteryVoltageHelpBtn", kStandaloneVoltageHelpTopic);
  fPresizing = new QLabel(presizing);
  fPresizing->setObjectName(QStringLiteral("PresizingLabel"));
  pg->addWidget(fPresizing, 3, 0, 1, 4);
  fNeedsWarning = new QLabel(presizing);
  fNeedsWarning->setObjectName(QStringLiteral("PresizingErrorLabel"));
  fNeedsWarning->setWordWrap(true);
  fNeedsWarning->setStyleSheet(QStringLiteral("color: #CD0000;"));
  pg->addWidget(fNeedsWarning, 4, 0, 1, 4);
  auto* detailed = new QPushButton(presizing);
  detailed->setObjectName(QStringLiteral("DetailedPresizingBtn"));
  SetCaption(detailed, {"DetailedPreSizing", toCapital});
  pg->addWidget(detailed, 5, 0, 1, 4);
  connect(detailed, &QPushButton::clicked, this, [this, detailed] {
    // The detailed sizing works on this dialog's pre-sizing; accepted, the system takes its conditions and the
    // power met in 99 % of the years, and the panel shows them.
    if (TransferController().RestoreVariables() != 0 || !fPreSizing) return;
    if (TSAPresizingForm::Execute(this, *fPreSizing) != mrOk) return;
    fSys.PreSizingLOL = fPreSizing->RequiredLOL;
    fSys.PreSizingNJours = fPreSizing->NJourStock;
    fSys.PreSizingUBattery = fPreSizing->UBatterie;
    fSys.PreSizingCapacity = fPreSizing->CBatteries;
    fSys.PreSizingPNomPV = fPreSizing->PNomPV_P99;
    TransferController().SetActualSender(detailed);
    Refresh();
  });
  top->addWidget(presizing, 1);

  // The summary panel's title is an own text: the dialog's captions name its lines, not the panel.
  auto* summary = NewTintedBox(this, "SystemSummaryPanel", "#DEE8F8", {"UiStandaloneSummary", toCapital});
  auto* sl = new QVBoxLayout(summary);
  fSummary = new QLabel(summary);
  fSummary->setObjectName(QStringLiteral("SystemSummaryLabel"));
  sl->addWidget(fSummary);
  top->addWidget(summary, 1);

  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("DesignPageControl"));
  auto* storage = new QWidget(fPages);
  auto* subArray = new QWidget(fPages);
  auto* backUp = new QWidget(fPages);
  auto* schema = new QWidget(fPages);
  fPages->addTab(storage, QString());
  fPages->addTab(subArray, QString());
  fPages->addTab(backUp, QString());
  fPages->addTab(schema, QString());
  SetTabCaption(fPages, spStorage, {"Storage", toCapital});
  SetTabCaption(fPages, spSubArray, {"SubArrayDesign", toCapital});
  SetTabCaption(fPages, spBackUp, {"BackUp", toCapital});
  SetTabCaption(fPages, spSchema, {"SimplifiedSketch", toCapital});
  BuildStoragePage(storage);
  BuildSubArrayPage(subArray);
  BuildBackUpPage(backUp);
  auto* sk = new QVBoxLayout(schema);
  auto* sketch = new QLabel(schema);
  sketch->setObjectName(QStringLiteral("SchemaLabel"));
  SetCaption(sketch, "TypicalLayoutSASystem");
  sketch->setWordWrap(true);
  sk->addWidget(sketch);
  // The layout drawn: the array, its controller, the battery, the users' loads and the back-up generator (a picture
  // of the program's images, without words).
  auto* picture = new QLabel(schema);
  picture->setObjectName(QStringLiteral("SchemaImage"));
  picture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  picture->setPixmap(QPixmap(TSystemSchemaForm::SchemaPicturePath(QStringLiteral("SysIsole.BMP"))));
  sk->addWidget(picture, 1);
  // The order in which a stand-alone system is designed, one step per page (the step titles, SetTextLanguage).
  auto* procedure = new QGroupBox(schema);
  procedure->setObjectName(QStringLiteral("ProcedureGroupB"));
  SetCaption(procedure, {"Procedure", toCapital});
  auto* pl = new QGridLayout(procedure);
  auto* proc0 = new QLabel(procedure);
  proc0->setObjectName(QStringLiteral("Proc0Label"));
  proc0->setWordWrap(true);
  SetCaption(proc0, "Proc0_Meteo_Needs");
  pl->addWidget(proc0, 0, 0, 1, 2);
  const char* steps[4] = {"Proc1_Presizing", "Proc2_Storage", "Proc3_PVArray", "Proc4_Genset"};
  for (int i = 0; i < 4; ++i) {
    auto* title = new QLabel(procedure);
    title->setObjectName(QStringLiteral("ProcStep%1Label").arg(i + 1));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    pl->addWidget(title, i + 1, 0, Qt::AlignTop);
    auto* text = new QLabel(procedure);
    text->setObjectName(QStringLiteral("Proc%1Label").arg(i + 1));
    text->setWordWrap(true);
    SetCaption(text, steps[i]);
    pl->addWidget(text, i + 1, 1);
  }
  pl->setColumnStretch(1, 1);
  sk->addWidget(procedure);
  layout->addWidget(fPages, 1);
  fPages->tabBar()->installEventFilter(this);
  connect(fPages, &QTabWidget::currentChanged, this, [this](int aPage) {
    if (aPage == fPageShown) return;
    if (fPageShown == spStorage && aPage != spStorage) OnLeaveStoragePage();
    // The controllers listed are those that charge the battery chosen, unless the list shows all technologies.
    if (aPage == spSubArray && fSys.Batterie != nullptr && fControllers != nullptr && fControllers->List() != nullptr &&
        fControllers->List()->BattTechnoFilter() != baAllTechno)
      FilterControllersByBattery();
    fPageShown = aPage;
    // The page shown decides what the refresh recomputes; a page change reads nothing back.
    TransferController().SetActualSender(fPages);
    Refresh();
  });

  AddSystemButtons(layout);
  resize(1180, 720);

  KeepArrayAndSystemWhole();

  OpenComponent = [this](TObjPV& aComponent) -> int {
    if (auto* b = dynamic_cast<TBattery*>(&aComponent)) return TBatteryForm::Run(this, *b, 1);
    if (auto* m = dynamic_cast<TPVModule*>(&aComponent)) return TPVModuleForm::Run(this, *m, 1);
    if (auto* c = dynamic_cast<TSAController*>(&aComponent)) {
      // Beside this dialog, so that the system stays in sight while its controller is edited.
      TSAControllerForm dlg(this);
      dlg.PosX = frameGeometry().left() + frameGeometry().width() + 5;
      dlg.PosY = frameGeometry().top();
      return dlg.Execute(&fVariant, c);
    }
    if (auto* g = dynamic_cast<TGenerator*>(&aComponent)) return TGeneratorForm::Run(this, *g);
    return mrCancel;
  };
}

TSystemeBattForm::~TSystemeBattForm() {
  // The pre-sizing borrowed the variant's household uses and horizon: it gives them back before it goes.
  if (fPreSizing) {
    fPreSizing->LendHouseHoldUses(nullptr);
    fPreSizing->Meteo.SetSharedHorizon(nullptr);
  }
}

int TSystemeBattForm::Execute(QWidget* aParent, TVCalcul& bVariant, bool* bChanged) {
  if (bChanged != nullptr) *bChanged = false;
  if (!bVariant.Systeme || bVariant.GetMainArray() == nullptr || bVariant.GetMainArray()->SubArrayEff() == nullptr)
    return mrCancel;
  TSystemeBattForm form(aParent, bVariant);
  const int result = form.Execute();
  if (bChanged != nullptr) *bChanged = result == mrOk && form.Changed();
  return result;
}

void TSystemeBattForm::BuildStoragePage(QWidget* aPage) {
  auto* v = new QVBoxLayout(aPage);
  auto* battery = new QGroupBox(aPage);
  SetCaption(battery, {"SpecifyBatterySet", toCapital});
  auto* bg = new QGridLayout(battery);
  fBattTechno = new QComboBox(battery);
  fBattTechno->setObjectName(QStringLiteral("BattTechnoComboB"));
  bg->addWidget(fBattTechno, 0, 0);
  fBattSort = AddBatterySortRow(bg, 0, 1, battery);
  fBatteryRow = AddComponentRow(bg, 1, "BatManufComboB", "BatterieComboB", "BatterieOpenBtn");
  connect(fBattTechno, &QComboBox::activated, this, [this](int aRow) { OnBatteryTechno(aRow); });
  connect(fBatteryRow.Product, &QComboBox::activated, this, [this](int aRow) { OnBatteryRow(aRow); });
  connect(fBatteryRow.Manuf, &QComboBox::activated, this, [this](int aRow) {
    if (TransferController().RestoreVariables() != 0 || !fBatteries) return;
    fBatteries->ChooseManufacturer(aRow);
    OnBatteryRow(fBatteries->List() != nullptr ? fBatteries->RowOf(fBatteries->List()->NoObjet) : -1);
  });
  connect(fBattSort, &QButtonGroup::idClicked, this, [this](int aKey) {
    if (!fBatteries || fBatteries->List() == nullptr) return;
    fBatteries->List()->TriOption = aKey;
    fBatteries->List()->SetTriOption(0, 0);
    fBatteries->SetupOn(fSys.Batterie.get());
  });
  connect(fBatteryRow.Open, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0 || !fSys.Batterie) return;
    OnOpen(fSys.Batterie.get(), fSys.NomFBattery, fSys);
  });
  AddBatteryCountRows(bg, 2, 6);
  AddEditRow(bg, 4, {"InitialSOW_NbCycles", toCapital}, TRowUnit::Text(QStringLiteral("%")),
             QStringLiteral("InitialSOWCyclesEdit"), 6);
  AddEditRow(bg, 5, {"InitialSOW_Static", toCapital}, TRowUnit::Text(QStringLiteral("%")),
             QStringLiteral("InitialSOWStaticEdit"), 6);
  fStorageFigures = new QLabel(battery);
  fStorageFigures->setObjectName(QStringLiteral("StorageFiguresLabel"));
  bg->addWidget(fStorageFigures, 2, 5, 5, 1);
  bg->setColumnStretch(5, 1);
  fBattCategory = new QLabel(battery);
  fBattCategory->setObjectName(QStringLiteral("BattCategoryLabel"));
  bg->addWidget(fBattCategory, 6, 0, 1, 5);
  v->addWidget(battery);

  // A universal battery is defined by the pack's voltage and capacity.
  fUnivBox = new QGroupBox(aPage);
  fUnivBox->setObjectName(QStringLiteral("UniversalBatteryBox"));
  SetCaption(fUnivBox, {"UniversalBatteryPack", toCapital});
  auto* ug = new QGridLayout(fUnivBox);
  fUnivVoltage = AddEditRow(ug, 0, {"NominalPackVoltage", toCapital}, uiV, QStringLiteral("UnivBattVoltageEdit"), 6);
  fUnivCapacity = AddEditRow(ug, 1, {"NominalPackCapacity", toCapital}, uiAh, QStringLiteral("UnivBattCapacityEdit"), 6);
  auto* univNote = new QLabel(fUnivBox);
  univNote->setObjectName(QStringLiteral("UnivBattInfoLabel"));
  univNote->setWordWrap(true);
  SetCaption(univNote, "ChosenUniversalBattery");
  ug->addWidget(univNote, 2, 0, 1, 4);
  v->addWidget(fUnivBox);

  auto* temp = new QGroupBox(aPage);
  SetCaption(temp, {"OperatingBatteryTemp", toCapital});
  auto* tg = new QGridLayout(temp);
  fTempMode = AddRow(tg, 0, {"TemperMode", toCapital}, new QComboBox(temp), {}, QStringLiteral("TempModeComboB"));
  fTempMode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  fTempRef = AddEditRow(tg, 1, {"FixedTemperature", toCapital}, uiDegC, QStringLiteral("FixedTempEdit"), 4);
  fMonthlyTemp = new QPushButton(temp);
  fMonthlyTemp->setObjectName(QStringLiteral("MonthlyTempBtn"));
  SetCaption(fMonthlyTemp, {"MonthlyValues", toCapital});
  tg->addWidget(fMonthlyTemp, 0, 3);
  connect(fMonthlyTemp, &QPushButton::clicked, this, [this] { OnMonthlyTemperatures(); });
  fTempInfo = new QLabel(temp);
  fTempInfo->setObjectName(QStringLiteral("BattTempInfoLabel"));
  fTempInfo->setWordWrap(true);
  tg->addWidget(fTempInfo, 2, 0, 1, 4);
  v->addWidget(temp);

  fStorageWarning = AddWarningLabel(v, aPage, "StorageWarningLabel");
  v->addStretch(1);
}

void TSystemeBattForm::BuildSubArrayPage(QWidget* aPage) {
  auto* columns = new QHBoxLayout(aPage);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  left->addWidget(BuildSizingBox(aPage));
  left->addWidget(BuildModuleBox(aPage));
  right->addWidget(BuildControllerBox(aPage));
  right->addWidget(BuildArrayBox(aPage));
  fArrayWarning = AddWarningLabel(left, aPage, "SubArrayWarningLabel");
  left->addStretch(1);
  right->addStretch(1);
  BuildSubArrayTree(aPage);
}

QGroupBox* TSystemeBattForm::BuildSizingBox(QWidget* aPage) {
  auto* sizing = new QGroupBox(aPage);
  SetCaption(sizing, {"SubArrayNameOrient", toCapital});
  auto* sg = new QGridLayout(sizing);
  fName = AddEditRow(sg, 0, {"Name", toCapital}, {}, QStringLiteral("SubArrayNameEdit"), 20);
  NewSizingButtons(sizing);
  // The orientation the sub-array sees: its order among several, the plane's kind, the orientation chosen on a
  // plane of several, the tilt and azimuth.
  auto* orient = new QHBoxLayout;
  fOrder = new QLabel(sizing);
  fOrder->setObjectName(QStringLiteral("OrderVLabel"));
  orient->addWidget(fOrder);
  fFieldKind = new QLabel(sizing);
  fFieldKind->setObjectName(QStringLiteral("OrientVLabel"));
  orient->addWidget(fFieldKind);
  fOrient = new QComboBox(sizing);
  fOrient->setObjectName(QStringLiteral("OrientComboB"));
  orient->addWidget(fOrient);
  fTilt = new QLabel(sizing);
  fTilt->setObjectName(QStringLiteral("TiltVLabel"));
  orient->addWidget(fTilt);
  fAzim = new QLabel(sizing);
  fAzim->setObjectName(QStringLiteral("AzimutVLabel"));
  orient->addWidget(fAzim);
  orient->addStretch(1);
  sg->addLayout(orient, 1, 0, 1, 4);
  // Its unit is the dialog's to write: kWp, or Wp once the pre-sizing's suggestion (in Wp) is put there.
  fPlanned = AddRow(sg, 2, {"EnterPlannedPower", toCapital}, NewEdit(QStringLiteral("PlannedPowerEdit"), 7),
                    TRowUnit::Later(), QStringLiteral("PlannedPowerEdit"));
  fArea = AddRow(sg, 3, "OrAvailableArea", NewEdit(QStringLiteral("AvailableAreaEdit"), 7), uim2,
                 QStringLiteral("AvailableAreaEdit"));
  PlaceSizingButtons(sg, 2);
  // Kept hidden, as the dialog never offers them: the sizing's display and the pre-sizing's help.
  for (const auto& [name, key] : {std::pair{"ShowSizingBtn", "ShowSizing"}, std::pair{"PresizingHelpBtn", "PresizingHelp"}}) {
    auto* b = new QPushButton(sizing);
    b->setObjectName(QLatin1String(name));
    SetCaption(b, {key, toCapital});
    sg->addWidget(b, 4, 0);
    b->hide();
  }
  connect(fNoSizingRadio, &QRadioButton::clicked, this, [this] {
    fSub->SetCalculBit(sa_bits::kPlannedPower, false);
    fSub->SetCalculBit(sa_bits::kPlannedArea, false);
    TransferController().SetActualSender(fNoSizingRadio);
    Refresh();
  });
  connect(fResize, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0) return;
    if (fSub->UsesPlannedPower() || fSub->UsesPlannedArea()) {
      Adjust(kStandaloneOnController);
      WriteLogMsg("NModSerie = " + IntStr(fSub->NModSerie), kControllerLogClass, "OnClickResize", ltNorm);
    }
    TransferController().SetActualSender(fResize);
    Refresh();
  });
  return sizing;
}

QGroupBox* TSystemeBattForm::BuildModuleBox(QWidget* aPage) {
  auto* module = new QGroupBox(aPage);
  SetCaption(module, {"SelectThePVModule", toCapital});
  auto* mg = new QGridLayout(module);
  fModuleRow = AddComponentRow(mg, 0, "ModManufComboB", "ModuleComboB", "ModuleOpenBtn", "ModuleAvailComboB");
  fModule = new QLabel(module);
  fModule->setObjectName(QStringLiteral("ModuleLabel"));
  fModule->setWordWrap(true);
  mg->addWidget(fModule, 1, 1, 1, 3);
  mg->setColumnStretch(1, 1);
  // The module's model: the program's own, or the Sandia model for a module that brings one.
  const TModelUsedChoice model = BuildModelUsedGroup(*this, module);
  fModelGroup = model.Group;
  fModelChoice = model.Choice;
  SetCaption(fModelGroup->findChild<QRadioButton*>(QStringLiteral("StandardModelRadioB")), {"TarvikModel", toCapital});
  mg->addWidget(fModelGroup, 2, 0, 1, 4);
  fModuleFigures = new QLabel(module);
  fModuleFigures->setObjectName(QStringLiteral("ModuleFiguresLabel"));
  mg->addWidget(fModuleFigures, 3, 0, 1, 4);
  // The module list sorted by power or by technology.
  auto* sortRow = new QHBoxLayout;
  auto* sortBy = new QLabel(module);
  SetCaption(sortBy, {"SortModules", toCapital});
  sortRow->addWidget(sortBy);
  fModSort = new QButtonGroup(module);
  const char* sortKeys[2] = {"Power", "Technology"};
  const char* sortNames[2] = {"ModPowerRadioB", "ModTechnolRadioB"};
  for (int k = 0; k < 2; ++k) {
    auto* r = new QRadioButton(module);
    r->setObjectName(QLatin1String(sortNames[k]));
    SetCaption(r, {sortKeys[k], toCapital});
    fModSort->addButton(r, k + 1);
    sortRow->addWidget(r);
  }
  sortRow->addStretch(1);
  mg->addLayout(sortRow, 4, 0, 1, 4);
  connect(fModSort, &QButtonGroup::idClicked, this, [this](int aKey) {
    if (!fModules || fModules->List() == nullptr) return;
    fModules->List()->TriOption = aKey;
    fModules->List()->SetTriOption(0, 0);
    fModules->SetupOn(fSub->PVModule.get());
  });
  connect(fModuleRow.Product, &QComboBox::activated, this, [this](int aRow) { OnModuleRow(aRow); });
  connect(fModuleRow.Manuf, &QComboBox::activated, this, [this](int aRow) {
    if (TransferController().RestoreVariables() != 0 || !fModules) return;
    fModules->ChooseManufacturer(aRow);
    Refresh();
  });
  connect(fModuleRow.Avail, &QComboBox::activated, this, [this](int aRow) {
    if (TransferController().RestoreVariables() != 0 || !fModules) return;
    fModules->ChooseAvailability(aRow);
    Refresh();
  });
  connect(fModuleRow.Open, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0 || !fSub->PVModule) return;
    OnOpen(fSub->PVModule.get(), fSub->NomFPann, *fSub);
  });
  return module;
}

QGroupBox* TSystemeBattForm::BuildControllerBox(QWidget* aPage) {
  auto* controller = NewTintedBox(aPage, "ControllerBox", "#ECFFF0", {"SelectControlMode", toCapital});
  fControllerBox = controller;
  auto* cg = new QGridLayout(controller);
  fUniversal = new QCheckBox(controller);
  fUniversal->setObjectName(QStringLiteral("DefaultRegCheckB"));
  SetCaption(fUniversal, {"UniversalController", toCapital});
  cg->addWidget(fUniversal, 0, 0, 1, 2);
  AddHelpButton(cg, 0, 3, "ControlHelpBtn", kStandaloneControlHelpTopic);
  fModeBox = new QGroupBox(controller);
  SetCaption(fModeBox, {"ControllerOperMode", toCapital});
  auto* mb = new QVBoxLayout(fModeBox);
  const char* modeKeys[3] = {"DirectCoupling", "MPPTconverter", "DCDCConverter"};
  const char* modeNames[3] = {"FixedVoltageRadioB", "MPPTOperRadioB", "DCDCOperRadioB"};
  for (int i = 0; i < 3; ++i) {
    fModeRadio[i] = new QRadioButton(fModeBox);
    fModeRadio[i]->setObjectName(QLatin1String(modeNames[i]));
    SetCaption(fModeRadio[i], {modeKeys[i], toCapital});
    mb->addWidget(fModeRadio[i]);
  }
  cg->addWidget(fModeBox, 1, 0, 1, 4);
  fControllerRow = AddComponentRow(cg, 2, "ControllerManufComboB", "ControllerComboB", "ControllerBtn");
  fController = new QLabel(controller);
  fController->setObjectName(QStringLiteral("ControllerLabel"));
  fController->setWordWrap(true);
  cg->addWidget(fController, 4, 0, 1, 4);
  connect(fControllerRow.Manuf, &QComboBox::activated, this, [this](int aRow) { OnControllerManufacturer(aRow); });
  connect(fControllerRow.Product, &QComboBox::activated, this, [this](int aRow) { OnControllerRow(aRow); });
  connect(fControllerRow.Open, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0 || !fSub->Controller) return;
    WriteLogMsg("Before opening\r\n" + ControllerLogText(*fSub, 3), kControllerLogClass, "OnClickOpenController",
                ltDev);
    SetSystem_to_Controller(*fSub, ControllerList());
    // A universal controller opened as the chosen one becomes an ordinary controller: its parameters are the
    // user's from now on, no longer the system's.
    if (!fSub->UsesUniversalController() && fSub->Controller->IsUniversal()) {
      UiMessages().Tell(this, UiText("GenericRegulatorInfo"), QStringLiteral("Info"));
      fSub->Controller->SetBit(kRegBitUniversal, false);
    }
    const auto* c = dynamic_cast<const TSAController*>(fSub->Controller.get());
    const double vBefore = c != nullptr && c->Converter ? c->Converter->VMppMin : 0.0;
    const int r = OnOpen(fSub->Controller.get(), fSub->NomFController, *fSub);
    WriteLogMsg("Out of dialog  SAControllerForm, mrRep = " + IntStr(r) + "\r\n" + ControllerLogText(*fSub, 3) +
                    "\r\n" + SubArrayDisplayStr(*fSub, 1u << 12),
                kControllerLogClass, "OnClickOpenController", ltNorm);
    if (r == mrOk || r == 13 || r == 14) {
      // Flag 16: the DC-DC converter's fixed operating voltage was changed in the controller's own dialog.
      c = dynamic_cast<const TSAController*>(fSub->Controller.get());
      const TConverter* k = c != nullptr && c->HasConverter() ? c->Converter.get() : nullptr;
      fSys.RAZModifBit(16);
      if (k != nullptr && k->ModeOper == cvDCDC && std::fabs(k->VMppMin - vBefore) > 0.1) fSys.SetModifBit(16);
    }
    SetController_to_System(*fSub);
    WriteLogMsg("After SetController_to_System", kControllerLogClass, "OnClickOpenController", ltDev);
    WriteLogMsg("After opening\r\n" + ControllerLogText(*fSub, 3), kControllerLogClass, "OnClickOpenController",
                ltDev);
  });
  fNController = AddEditRow(cg, 3, "NumberOfControllers", {}, QStringLiteral("NControllerEdit"), 6);
  fControllerDefault = AddDefaultBox(cg, 3, 3, "NControllerCheckB");
  // The controller's thresholds study: kept, though the dialog does not offer it (the controller's own dialog
  // does).
  fThresholds = new QPushButton(controller);
  fThresholds->setObjectName(QStringLiteral("ControlThresholdsBtn"));
  SetCaption(fThresholds, "ShowControllerThresh");
  fThresholds->hide();
  connect(fThresholds, &QPushButton::clicked, this, [this] { OnControllerThresholds(); });
  cg->addWidget(fThresholds, 5, 0, 1, 2);
  // The universal controller takes its parameters from the system: the user is told so in place of its count.
  fUniversalInfo = new QLabel(controller);
  fUniversalInfo->setObjectName(QStringLiteral("UniversalInfoLabel"));
  fUniversalInfo->setWordWrap(true);
  cg->addWidget(fUniversalInfo, 6, 0, 1, 4);
  // The direct coupling's own parameters, kept with their captions though the dialog never shows them (the
  // controller's dialog is where they are set).
  auto* direct = new QGroupBox(controller);
  direct->setObjectName(QStringLiteral("DirectCouplingParamsPanel"));
  SetCaption(direct, {"OperatingMode", toCapital});
  auto* dl = new QVBoxLayout(direct);
  for (const char* key : {"MaxChargingDischCur", "MaxPVInputCurrent", "NomBatteryVoltage", "LoadMaximumCurrent",
                          "ReChargingVoltage"}) {
    auto* l = new QLabel(direct);
    l->setObjectName(QLatin1String(key) + QStringLiteral("Label"));
    SetCaption(l, {key, toCapital});
    dl->addWidget(l);
  }
  cg->addWidget(direct, 7, 0, 1, 4);
  direct->hide();
  return controller;
}

QGroupBox* TSystemeBattForm::BuildArrayBox(QWidget* aPage) {
  auto* design = new QGroupBox(aPage);
  SetCaption(design, {"PVArray", toCapital});
  auto* dg = new QGridLayout(design);
  auto* counts = new QLabel(design);
  counts->setObjectName(QStringLiteral("NumberOfModAndStringsLabel"));
  SetCaption(counts, {"NumberOfModAndStrings", toCapital});
  dg->addWidget(counts, 0, 0, 1, 5);
  AddModuleCountRows(dg, 1, 6);
  // What the controller holds the counts to.
  fSerieNeed = new QLabel(design);
  fSerieNeed->setObjectName(QStringLiteral("NModSerieNeedLabel"));
  dg->addWidget(fSerieNeed, 1, 4);
  fStringsNeed = new QLabel(design);
  fStringsNeed->setObjectName(QStringLiteral("NModParallNeedLabel"));
  dg->addWidget(fStringsNeed, 2, 4);
  fOverload = new QLabel(design);
  fOverload->setObjectName(QStringLiteral("OverloadLabel"));
  dg->addWidget(fOverload, 4, 0, 1, 5);
  fArrayFigures = new QLabel(design);
  fArrayFigures->setObjectName(QStringLiteral("ArrayFiguresLabel"));
  dg->addWidget(fArrayFigures, 3, 0, 1, 4);
  // The plane irradiance and the currents it gives, in maroon under the voltages.
  fArrayCurrents = new QLabel(design);
  fArrayCurrents->setObjectName(QStringLiteral("ArrayCurrentsLabel"));
  fArrayCurrents->setStyleSheet(QStringLiteral("color: maroon;"));
  dg->addWidget(fArrayCurrents, 5, 0, 1, 5);
  return design;
}

void TSystemeBattForm::BuildSubArrayTree(QWidget* aPage) {
  // The sub-arrays' list of the grid dialog, hidden: the user works on the selected sub-array only.
  auto* treePanel = new QWidget(aPage);
  treePanel->setObjectName(QStringLiteral("SubFieldTreeViewPanel"));
  auto* tl = new QVBoxLayout(treePanel);
  auto* treeTitle = new QLabel(treePanel);
  SetCaption(treeTitle, {"ListOfSubArrays", toCapital});
  tl->addWidget(treeTitle);
  // A plain tree widget: the sub-arrays, chosen one at a time and shown read only; no value in it is filtered or
  // edited in place.
  fTree = new QTreeWidget(treePanel);
  fTree->setObjectName(QStringLiteral("SubFieldTreeView"));
  fTree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("#Mod #Inv"), QStringLiteral("#String #MPPT")});
  fTree->header()->setMinimumSectionSize(50);
  fTree->setColumnWidth(0, 230);
  tl->addWidget(fTree);
  treePanel->hide();
}

void TSystemeBattForm::BuildBackUpPage(QWidget* aPage) {
  auto* v = new QVBoxLayout(aPage);
  auto* box = new QGroupBox(aPage);
  SetCaption(box, {"BackUpGenerator", toCapital});
  auto* g = new QGridLayout(box);
  fUsesGenset = new QCheckBox(box);
  fUsesGenset->setObjectName(QStringLiteral("UsesGensetCheckB"));
  SetCaption(fUsesGenset, "UsesBackUpGenset");
  g->addWidget(fUsesGenset, 0, 0, 1, 3);
  fGensetRow = AddComponentRow(g, 1, "GensetManufComboB", "GensetComboB", "GensetBtn");
  connect(fGensetRow.Product, &QComboBox::activated, this, [this](int aRow) { OnGensetRow(aRow); });
  connect(fGensetRow.Manuf, &QComboBox::activated, this, [this](int aRow) {
    if (TransferController().RestoreVariables() != 0 || !fGensets) return;
    fGensets->ChooseManufacturer(aRow);
    Refresh();
  });
  connect(fGensetRow.Open, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0 || !fSys.Generatrice) return;
    OnOpen(fSys.Generatrice.get(), fSys.NomFGenset, fSys);
  });
  // The edit holds the generator's effective power itself: "EffectiveOperating" names the charging current at it.
  fGensetPower = AddEditRow(g, 2, "UiStandaloneGensetPower", uikW, QStringLiteral("GensetPowerEdit"), 6);
  fBackUpFigures = new QLabel(box);
  fBackUpFigures->setObjectName(QStringLiteral("BackUpFiguresLabel"));
  g->addWidget(fBackUpFigures, 3, 0, 1, 4);
  v->addWidget(box);
  // The wind turbine's and the small hydraulic's contributions: boxes kept hidden, as the simulation offers
  // neither to a stand-alone system.
  for (const auto& [name, key, check] : {std::tuple{"WindTurbineGroupB", "WindTurbineContrib", "UsesAWindTurbine"},
                                         std::tuple{"SmallHydroGroupB", "SmallHydroContrib", "UsesSmallHydro"}}) {
    auto* other = new QGroupBox(aPage);
    other->setObjectName(QLatin1String(name));
    SetCaption(other, {key, toCapital});
    auto* ol = new QVBoxLayout(other);
    auto* uses = new QCheckBox(other);
    uses->setObjectName(QLatin1String(check) + QStringLiteral("CheckB"));
    SetCaption(uses, check);
    ol->addWidget(uses);
    v->addWidget(other);
    other->hide();
  }
  fBackUpWarning = AddWarningLabel(v, aPage, "BackUpWarningLabel");
  v->addStretch(1);
}

void TSystemeBattForm::OnExecute() {
  // Which variant object the dialog works on, for a log read after a wrong result.
  const std::string variantText = PointerToStr(&fVariant) + "  " + fVariant.NomF;
  WriteLogMsg("In, VCalcul = " + variantText, "SystemeBattForm", "OnExecute", ltNorm);
  TTransferController& t = TransferController();
  fSys.SystemType = stBattery;
  fSys.SetBit(kSysBitBattery, true);
  // The dashboard's variant names its stand-alone components without always holding them: read what is
  // missing, so that the sizing starts from the chosen battery and not from the defaults of none.
  const std::string folder = fVariant.Projet ? fVariant.Projet->CheminS : std::string();
  (void)ReadArrayComponents(fArray, folder);
  (void)ReadStandAloneComponents(fVariant, &fArray, stBattery, folder);
  if (fVariant.Projet) {
    fTRefVoc = fVariant.Projet->DesignTempMin;
    fTRefMin = fVariant.Projet->TempOperMin;
    fTRefOper = fVariant.Projet->TempOper;
    fTRefMax = fVariant.Projet->TempOperMax;
  }
  if (fSub->PVModule) fSub->PVModule->SetParentObj(fSub);
  // The irradiance histograms of the plane's orientations, which the array's overload figures read; the plane's
  // own tilt and azimuth stay as they were.
  if (TPlanCapteurs* plane = fVariant.GetPlanCapteurs()) {
    const double tilt = plane->InclPlR, azim = plane->AzPlR;
    (void)FillGlobPHistos(fArray, false);
    plane->InclPlR = tilt;
    plane->AzPlR = azim;
  }
  fLoadNightRatio = fVariant.UserNeeds ? fVariant.UserNeeds->NightRatio() : 0.0;
  fPreSizing = std::make_unique<TDimensIsole>();
  if (fVariant.UserNeeds) fNeedsCheck = SetupStandalonePresizing(fVariant, *fPreSizing);
  fNeedsWarning->setVisible(fNeedsCheck.HasErrorOrWarning());
  fNeedsWarning->setText(QString::fromStdString(fNeedsCheck.EMessage));
  // Needs with an error or a warning give the detailed sizing nothing to search a power for.
  Named<QPushButton>(QStringLiteral("DetailedPresizingBtn"))
      ->setVisible(fVariant.UserNeeds && !fNeedsCheck.HasErrorOrWarning());

  // The controller: a named controller that is not universal is the user's choice; none named, or a universal
  // one, the universal controller in its mode.
  const bool named = !TrimSpaces(fSub->NomFController).empty();
  if (fSub->UsesMPPTConverter())
    fMode = 1;
  else if (fSub->UsesDCDCConverter())
    fMode = 2;
  else
    fMode = named ? 3 : 0;
  fSub->SetCalcul2Bit(sa_bits::kUniversalController, !named || (fSub->Controller && fSub->Controller->IsUniversal()));

  const TTransferControlOptions clip = tcoForceMinMaxNoMsg;
  AttachUpDown(t.AddRecReal(kSaLOLId, {.NCar = 5, .NDec = 1, .Min = 0, .Max = 50}, fPreSizing->RequiredLOL, fLOL),
               "EnterLOLUpDown");
  AttachUpDown(t.AddRecReal(kSaAutonomyId, {.NCar = 5, .NDec = 1, .Min = 1, .Max = 50}, fPreSizing->NJourStock, fAutonomy),
               "ReqAutonomyUpDown");
  // The battery voltage steps by 12 V, the size of a battery block.
  AttachUpDown(t.AddRecReal(kSaVoltageId, {.NCar = 5, .NDec = 0, .Min = 2, .Max = 1200}, fPreSizing->UBatterie, fVoltage),
               "BatteryVoltageUpDown", 12);
  BindBatteryCounts(kSaNBattSerieId, kSaNBattParallId, 6, 1000, 5000);
  t.AddRecReal(kSaUnivVoltageId, {.NCar = 6, .NDec = 1}, fSys.BattVoltage_Syst, fUnivVoltage);
  t.AddRecReal(kSaUnivCapacityId, {.NCar = 6, .NDec = 1}, fSys.BattCapacity_Syst, fUnivCapacity);
  AttachUpDown(t.AddRecReal(kSaSOWCyclesId, {.NCar = 6, .NDec = 1, .Min = 1, .Max = 100, .Mult = 100}, fSys.SOWCyclesBeg,
                            Named<QLineEdit>(QStringLiteral("InitialSOWCyclesEdit"))),
               "InitialSOWCyclesUpDown");
  AttachUpDown(t.AddRecReal(kSaSOWStaticId, {.NCar = 6, .NDec = 1, .Min = 1, .Max = 100, .Mult = 100}, fSys.SOWStaticBeg,
                            Named<QLineEdit>(QStringLiteral("InitialSOWStaticEdit"))),
               "InitialSOWStaticUpDown");
  for (const char* key : {"Fixed_tempered_local", "MonthlySpecValues", "ExternalAmbientTemp", "AverageTAmbAndFixed"})
    fTempMode->addItem(UiText(key, toCapital));
  t.AddRecSmallInt(kSaTempModeId, fSys.TypeTempBatt, fTempMode);
  t.AddRecReal(kSaTempRefId, {.NCar = 4, .NDec = 0, .Min = -20, .Max = 60}, fSys.TempBattRef, fTempRef);
  t.AddRecString(kSaNameId, 20, fSub->Comment, fName);
  // The orientation of a plane of several: one item per orientation, the item's index the number less one.
  if (const TPlanCapteurs* plane = fVariant.GetPlanCapteurs(); plane != nullptr && plane->IsMultiOrient()) {
    for (int n = 1; n <= std::max<int>(plane->NOrient, 1); ++n)
      fOrient->addItem(UiText("Orientation", toCapital) + QStringLiteral(" #") + QString::number(n), n);
    fSub->NoOrientation = static_cast<int16_t>(std::clamp<int>(fSub->NoOrientation, 1, fOrient->count()));
    t.AddRecSmallInt(kSaOrientId, fSub->NoOrientation, fOrient);
  }
  BindSizing(kSaPlannedPowerId, kSaAreaId, kSaPlannedRadioId, kSaAreaRadioId);
  // The two sizing radios stay without captions: they stand beside the rows of the planned power and the area,
  // which carry them.
  AddRecRadioButtonVar<int>(t, kSaModeDirectId, 3, fMode, fModeRadio[0]);
  AddRecRadioButtonVar<int>(t, kSaModeMPPTId, 1, fMode, fModeRadio[1]);
  AddRecRadioButtonVar<int>(t, kSaModeDCDCId, 2, fMode, fModeRadio[2]);
  t.AddRecBit(kSaUniversalId, sa_bits::kUniversalController, fSub->Calcul2, fUniversal);
  AttachUpDown(t.AddRecInt(kSaNControllerId, 1, 200, fSub->NInverter, fNController), "NControllerUpDown");
  BindModuleCounts(kSaNModSerieId, 200, kSaNStringsId, 5000);
  // The Sandia model: the sub-array's choice, offered for a module that brings it.
  t.AddRecRadioGroup(
      kSaModelId, [this] { return fSub != nullptr && fSub->UsesSandiaModel() ? 1 : 0; },
      [this](int v) {
        if (fSub != nullptr) fSub->SetCalculBit(sa_bits::kSandiaModel, v == 1);
      },
      fModelGroup, fModelChoice);
  t.AddRecBit(kSaUsesGensetId, kSysBitBackUp, fSys.Calcul, fUsesGenset);
  t.AddRecReal(kSaGensetPowerId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 0, .Options = clip}, fSys.PEffBackUp,
               fGensetPower);

  SetupLists();
  BindSubArray(fSub->NoSubArray());
  fPreProdPV = fVariant.PreCalculProduction(3, 0);
  FillSubArrayTree();
  Adjust(kStandaloneAtOpening);
  t.OnVariableChanged = [this] { Refresh(); };
  fPages->blockSignals(true);
  fPages->setCurrentIndex(fSys.GetModifBit(15) || TrimSpaces(fSys.NomFBattery).empty() ? spStorage : spSubArray);
  fPageShown = fPages->currentIndex();
  fPages->blockSignals(false);
  t.ClearActualSender();
  Refresh();
  KeepPrepared();
  WriteLogMsg("OUT: VCalcul = " + variantText, "SystemeBattForm", "OnExecute", ltNorm);
}

void TSystemeBattForm::ShowSubArrayCaption() {
  // The page of the sub-array is named after it.
  if (fSub != nullptr && !fSub->Comment.empty()) fPages->setTabText(spSubArray, QString::fromStdString(fSub->Comment));
  // In maroon: the page is the sub-array's, named by the user.
  fPages->tabBar()->setTabTextColor(spSubArray, QColor(128, 0, 0));
}

void TSystemeBattForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  if (fResize != nullptr) fResize->setToolTip(UiText("PerformsResizingPVarray"));
  if (fControllerRow.Product != nullptr) fControllerRow.Product->setToolTip(UiText("ControllersShownAccTechnol"));
  ShowSubArrayCaption();
  ShowPlannedPowerUnit();
  fUniversalInfo->setText(UiText("OperParamsController") + QLatin1Char('\n') + UiText("OperParamsWillBeAdj"));
  const char* stepKeys[4] = {"Presizing", "Storage", "PVArrayDesign", "BackUp"};
  for (int i = 0; i < 4; ++i)
    if (auto* title = findChild<QLabel*>(QStringLiteral("ProcStep%1Label").arg(i + 1)))
      title->setText(QStringLiteral("%1. - ").arg(i + 1) + UiText(stepKeys[i], toCapital));
  // The comment set apart by two blanks in all, as in every title that names a variant: the word's own trailing
  // blank on top of them made three.
  setWindowTitle(UiText("StandAloneSystemDef", toCommaAfter) + UiText("Variant", toCapital) +
                 QStringLiteral("  \"") + QString::fromStdString(fVariant.Comment) + QLatin1Char('"'));
}

void TSystemeBattForm::ShowPlannedPowerUnit() {
  if (QLabel* unit = fPlanned != nullptr ? RowUnit(fPlanned) : nullptr) unit->setText(QString::fromStdString(fPlannedInWp ? UName_Wp() : UName_kWp()));
}

void TSystemeBattForm::Adjust(uint32_t aOption) { StandaloneAdjust(fVariant, *fPreSizing, aOption, fDefaults); }

int TSystemeBattForm::ModeOfController() const {
  const TSAController* c = fSub->Controller.get();
  if (c == nullptr || TrimSpaces(fSub->NomFController).empty()) return 0;
  if (!c->Converter || !c->HasConverter()) return 3;
  return c->Converter->ModeOper == cvDCDC ? 2 : 1;
}

TListeComposants* TSystemeBattForm::ControllerList() const { return fControllers ? fControllers->List() : nullptr; }

std::unique_ptr<TSAController> TSystemeBattForm::UniversalControllerOfList(int aMode) {
  // The universal controller of each mode is a line of the program's controller database, found by its file
  // name; made here only when the database lacks it, with the same name, so that the variant names it alike.
  TListeComposants* list = fControllers ? fControllers->List() : nullptr;
  const std::string name = UniversalControllerFile(aMode);
  std::unique_ptr<TObjPV> obj;
  if (const int no = list != nullptr ? list->NoObjetFich(name) : 0; no > 0) {
    list->NoObjet = no;
    (void)fControllers->LoadCurrent(obj);
  }
  if (auto* c = dynamic_cast<TSAController*>(obj.get()); c != nullptr && c->IsUniversal()) {
    obj.release();
    std::unique_ptr<TSAController> loaded(c);
    // The list shows it under its maker, the manufacturers' "Generic" entry.
    fControllers->SetupOn(loaded.get());
    return loaded;
  }
  return NewUniversalController(aMode);
}

void TSystemeBattForm::ApplyUniversalMode() {
  // The universal controller of the mode chosen, one controller, the sub-array's converter flags from the mode.
  if (fMode == 3 && fSys.Batterie && IsLithium(static_cast<const TBattery&>(*fSys.Batterie).BattTechnol)) fMode = 1;
  fSub->Controller = UniversalControllerOfList(fMode);
  fSub->Controller->SetParentObj(fSub);
  fSub->NomFController = fSub->Controller->NomF;
  fSub->NInverter = 1;
  fSub->SetCalcul2Bit(sa_bits::kMPPTConverter, fMode == 1);
  fSub->SetCalcul2Bit(sa_bits::kDCDCConverter, fMode == 2);
  fSub->SetCalcul2Bit(sa_bits::kAdjustableController, true);
  SetSystem_to_Controller(*fSub, ControllerList());
  SetParamConverter(*fSub);
  fArray.SetSimulParEdited();
  Adjust(kStandaloneOnController);
}

// The controller's converter around the cycle: the one the sizing adjusts.
void TSystemeBattForm::LogController(const char* aWhen) const {
  const TSAController* ctl = fSub != nullptr ? fSub->Controller.get() : nullptr;
  if (ctl == nullptr || ctl->Converter == nullptr) return;
  WriteLogMsg(std::string(aWhen) + "  Storevariables: Controller.IsUniversal = " + BoolStr(ctl->IsUniversal()) +
                  ", Converter.PNomConv = " + ReStr(ctl->Converter->PNomConv, 0, 2),
              "SystemeBattForm", "StoreVariables", ltNorm);
}

void TSystemeBattForm::Refresh() {
  TTransferController& t = TransferController();
  LogController("IN");
  WriteLogMsg("Generatrice = " + PointerToStr(fSys.Generatrice.get()), "SystemeBattForm", "StoreVariables SA", ltDev);
  ShowPresizing();
  ShowSystemSummary();
  switch (fPages->currentIndex()) {
    case spStorage: ShowStoragePage(); break;
    case spSubArray: ShowSubArrayPage(); break;
    case spBackUp: ShowBackUpPage(); break;
    default: break;
  }
  ShowBatteryCountDefaults(fDefaults.NBattSerie, fDefaults.NBattParall);
  t.SetDefault(t.GetTransferControl(kSaNControllerId), fControllerDefault, fDefaults.NControllers);
  ShowModuleCountDefaults(fDefaults.NModSerie, fDefaults.NStringCh);
  // The summary beside the dialog follows each change, when the user wants it so.
  if (InitVar && InitVar->AutoRefreshSummary) TSummaryForm::Refresh();
  t.StoreVariables();
  RefreshSelectedSubArrayNode();
  LogController("OUT");
}

void TSystemeBattForm::ShowOrientation() {
  const TPlanCapteurs* plane = fVariant.GetPlanCapteurs();
  fOrder->setVisible(fArray.NSubArrays() > 1);
  fOrder->setText(Line(UiText("Order", toCapital), QStringLiteral("#") + QString::number(fSub->NoSubArray())));
  fFieldKind->setVisible(plane != nullptr);
  if (plane == nullptr) {
    fOrient->hide();
    fTilt->hide();
    fAzim->hide();
    return;
  }
  constexpr double kDeg = 180.0 / 3.14159265358979323846;
  fFieldKind->setText(Line(UiText("Orient_Short", toCapital), QString::fromStdString(FieldTypeText(plane->FieldType))));
  const bool multi = plane->IsMultiOrient();
  fOrient->setVisible(multi);
  // A plane that follows the sun has no tilt and azimuth of its own to show.
  const bool angles = plane->FieldType == ftFixedPlane || multi || plane->FieldType == ftSeasonalTilt ||
                      plane->FieldType == ftSheds || plane->FieldType == ftSunShields;
  fTilt->setVisible(angles);
  fAzim->setVisible(angles);
  double tilt = plane->InclPlR, azim = plane->AzPlR;
  if (multi) {
    const auto n = static_cast<size_t>(std::clamp<int>(fSub->NoOrientation, 1, cNOrientMax));
    tilt = plane->InclPlMulti[n];
    azim = plane->AzimPlMulti[n];
  }
  const QString deg = QStringLiteral("°");
  fTilt->setText(UiText("Tilt", toCapital) + QStringLiteral(": ") + QString::number(tilt * kDeg, 'f', 0) + deg);
  fAzim->setText(UiText("Azimuth", toCapital) + QStringLiteral(": ") + QString::number(azim * kDeg, 'f', 0) + deg);
  // Tilted by the seasons: the summer and the winter tilts, on the summer's azimuth.
  if (plane->FieldType == ftSeasonalTilt) {
    fTilt->setText(UiText("Tilt", toCapital) + QStringLiteral(": ") + UiText("Summer_Short", toCapital) +
                   QStringLiteral(": ") + QString::number(plane->InclPlMulti[1] * kDeg, 'f', 0) + QLatin1Char('/') +
                   UiText("Winter_Short", toCapital) + QStringLiteral(": ") +
                   QString::number(plane->InclPlMulti[2] * kDeg, 'f', 0) + deg);
    fAzim->setText(UiText("Azimuth", toCapital) + QStringLiteral(": ") +
                   QString::number(plane->AzimPlMulti[1] * kDeg, 'f', 0) + deg);
  }
}

void TSystemeBattForm::ShowArrayNeeds(bool aValidModule, bool aUniversal) {
  fModuleFigures->setVisible(aValidModule);
  fSerieNeed->setVisible(aValidModule);
  fStringsNeed->setVisible(aValidModule);
  fOverload->hide();
  if (!aValidModule) return;
  TPVModule& m = *fSub->PVModule;
  m.MiseAJourPMax(TPVModule::G_STC(), TPVModule::T_STC(), fSub->ProjectDesign());
  const auto at = [](const QString& aName, double aT) {
    return aName + QStringLiteral(" (") + QString::number(aT, 'f', 0) + QStringLiteral("°C)");
  };
  const TSizingInputs in = StandaloneSizingInputs(*fSub, fSys.Batterie ? fSys.VNomBatt() : 0.0);
  // The module's voltages at the design temperatures, and how many the planned power or area takes.
  QString module = Line(at(UiText("Vmpp", toCapital), fTRefMax), QString::number(m.VMppTMax, 'f', 1) + QStringLiteral(" V")) +
                   QStringLiteral("   ") +
                   Line(at(UiText("Voc", toCapital), fTRefVoc),
                        QString::number(m.Voc_TMin(fTRefVoc, fSub->ProjectDesign()), 'f', 1) + QStringLiteral(" V"));
  const bool onPower = fSub->UsesPlannedPower() && fSub->PNomSizing > 0.1;
  const bool onArea = fSub->UsesPlannedArea() && fSub->AreaSizing > 0.1;
  if (onPower || onArea)
    module += QLatin1Char('\n') + (onPower ? UiText("ApproxNeededModules") + QStringLiteral(": ")
                                           : UiText("MaximumNbOfModules") + QStringLiteral(": ")) +
              QString::number(NModuleSizing(in));
  if (in.VBatteryNom > 0)
    module += QLatin1Char('\n') + Line(UiText("SizingVoltage", toCapital), QString::number(in.VBatteryNom, 'f', 0) + QStringLiteral(" V"));
  fModuleFigures->setText(module);
  // What the controller holds the modules in series to, and the strings.
  const int mode = aUniversal ? fMode : ModeOfController();
  const QString shouldBe = UiText("ShouldBe") + QStringLiteral(": ");
  const auto between = [](int aMin, int aMax) {
    return QString::fromStdString(T("BetweenXAndY", {std::to_string(aMin), std::to_string(aMax)}));
  };
  switch (SeriesNeedOf(aUniversal, mode)) {
    case tSeriesNeed::NoConstraint: fSerieNeed->setText(shouldBe + UiText("NoConstraint", toCapital)); break;
    case tSeriesNeed::Window: fSerieNeed->setText(shouldBe + between(NModSerieMin(in), NModSerieMax(in, 255))); break;
    case tSeriesNeed::Nominal:
      // One blank before the word (its option), not two, as every composed text of the program.
      fSerieNeed->setText(shouldBe + QString::number(NModSerieNom(in)) + UiText("ModNominal", toSpaceBefore));
      break;
  }
  fStringsNeed->setText(shouldBe + between(NModParallMin(in), NModParallMax(*fSub)));
  // The modules in series typed: the strings' default is the most the sizing takes; a converter that follows
  // the array keeps the count typed as its own.
  if (TransferController().ActualSender() == fNModSerie) {
    fDefaults.NStringCh = NModParallMax(*fSub);
    if (SeriesNeedOf(aUniversal, mode) == tSeriesNeed::NoConstraint) fDefaults.NModSerie = fSub->NModSerie;
  }
  // The energy a chosen converter clips, against the project's limits.
  const auto* c = dynamic_cast<const TSAController*>(fSub->Controller.get());
  if (aUniversal || c == nullptr || !c->Converter || !c->HasConverter()) return;
  const double loss = fSub->ELossOverLoad(fSub->NModuleTot(0), fSub->PNomInvAC(), uiPCent);
  const uint32_t colour = OverloadLossColour(loss, ProjectParamVal(fVariant.Projet.get(), pi_OverloadHigh, 2),
                                             GlobalParams().GetVal(pi_OverloadLow, 0.2));
  fOverload->setText(Line(UiText("OverloadLoss", toCapital), QString::number(loss, 'f', 1) + QStringLiteral(" %")) +
                     QStringLiteral("   ") + Line(UiText("PnomRatio"), QString::number(fSub->PNomRatio(), 'f', 2)));
  fOverload->setStyleSheet(QStringLiteral("color: %1;").arg(StyleColour(colour)));
  fOverload->show();
}

void TSystemeBattForm::FillSubArrayTree() {
  fTree->clear();
  for (int i = 1; i <= fArray.NSubArrays(); ++i) {
    auto* node = new QTreeWidgetItem(fTree);
    node->setData(0, Qt::UserRole, i);
    new QTreeWidgetItem(node);  // the module
    if (fSys.SystemType == stBattery) new QTreeWidgetItem(node);  // the controller
    SetSubArrayNodeTexts(*node, *fArray.SubArray(i));
    if (fSub != nullptr && i == fSub->NoSubArray()) fTree->setCurrentItem(node);
  }
  fTree->expandAll();
}

void TSystemeBattForm::RefreshSelectedSubArrayNode() {
  if (fSub == nullptr) return;
  QTreeWidgetItem* node = fTree->currentItem();
  const int no = node != nullptr ? node->data(0, Qt::UserRole).toInt() : 0;
  if (no == fSub->NoSubArray()) {
    SetSubArrayNodeTexts(*node, *fSub);
  } else if (no >= 1 && no <= fArray.NSubArrays()) {
    // The node selected names another sub-array: the dialog works on that one now.
    BindSubArray(no);
    FillSubArrayTree();
  } else {
    FillSubArrayTree();
  }
}

void TSystemeBattForm::BindSubArray(int aNo) {
  fArray.SelectSubArray(aNo);
  TSubArray* sub = fArray.SubArrayEff();
  if (sub == nullptr) return;
  fSub = sub;
  TTransferController& t = TransferController();
  const auto move = [&t](int aId, auto& bVar) {
    if (TTransferControl* c = t.GetTransferControl(aId)) c->SetVar(bVar);
  };
  move(kSaPlannedPowerId, sub->PNomSizing);
  move(kSaAreaId, sub->AreaSizing);
  move(kSaPlannedRadioId, sub->Calcul);
  move(kSaAreaRadioId, sub->Calcul);
  move(kSaNameId, sub->Comment);
  move(kSaOrientId, sub->NoOrientation);
  move(kSaUniversalId, sub->Calcul2);
  move(kSaNControllerId, sub->NInverter);
  move(kSaNModSerieId, sub->NModSerie);
  move(kSaNStringsId, sub->NStringCh);
  // The model choice (230, 231) reads the selected sub-array through its getter: nothing to move.
  if (auto* list = fModules ? dynamic_cast<TListeComposants*>(fModules->List()) : nullptr) {
    list->ForceAvailModel = sub->NomFPann;
    fModules->SetupOn(sub->PVModule.get());
  }
  if (sub->PVModule != nullptr && sub->PVModule->IsValidModel())
    sub->PNomRatio_Histo = SetPNomRatio_Histo(*sub, GlobalParams().GetVal(pi_OverloadLow, 0.2));
}

void TSystemeBattForm::OnControllerThresholds() {
  // The study works on a copy of the sub-array's controller; without one there is nothing to study.
  auto* c = dynamic_cast<TSAController*>(fSub->Controller.get());
  if (c == nullptr || TransferController().RestoreVariables() != 0) return;
  TRegulThresholdForm form(this);
  (void)form.Execute(&fVariant, c);
  // The thresholds the sub-array's controller now holds, for the log.
  WriteLogMsg(SubArrayDisplayStr(*fSub, 1u << 12), "TSystemeBattForm", "OnControllerThresholds", ltDev);
  TransferController().SetActualSender(fThresholds);
  Refresh();
}

void TSystemeBattForm::ShowPresizing() {
  // The loss-of-load, autonomy and voltage sizings simulate ten years of the system.
  const TBusyCursor busy;
  QWidget* s = TransferController().ActualSender();
  const bool lol = s == fLOL || s == fAutonomy;
  if (lol) Adjust(kStandaloneOnLOL);
  else if (s == fVoltage) Adjust(kStandaloneOnVoltage);
  else if (s == fNBattSerie || s == fBattSerieDefault) Adjust(kStandaloneOnBattSerie);
  // The suggested power in Wp, its decimals by its size.
  tUnitsAff wp;
  UnitsAffByThresholds(wp, fSys.PreSizingPNomPV, uiWp, 20, 200, 2000, 0, 0, 0);
  if (fArray.NSubArrays() == 1 && lol) {
    fSub->PNomSizing = fSys.PreSizingPNomPV / 1000;
    // The planned power is the suggestion now, and shown as the suggestion is: in Wp, with its decimals.
    if (auto* edit = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kSaPlannedPowerId)))
      edit->SetParams(7, wp.NDec, 0, 0, 1000);
    fPlannedInWp = true;
    ShowPlannedPowerUnit();
    if (fSub->PVModule && fSub->PVModule->PNom > 0)
      fSub->AreaSizing = fSub->PVModule->ModuleAreaEff() * std::floor(fSys.PreSizingPNomPV / fSub->PVModule->PNom + 0.99);
  }
  const double pv = fSys.PreSizingPNomPV;
  fPresizing->setText(
      Line(UiText("AvDailyNeeds"),
           QString::fromStdString(ReStrSignif(fPreSizing->PMoyUtile * 24 / 1000, 0, 3, 3)) + QStringLiteral(" kWh/day")) +
      QLatin1Char('\n') +
      Line(UiText("SuggestedCapacity"), QString::number(fSys.PreSizingCapacity, 'f', 0) + QStringLiteral(" Ah")) +
      QLatin1Char('\n') +
      Line(UiText("SuggestedPVpower"),
           QString::number(pv * wp.Mult, 'f', wp.NDec) + QLatin1Char(' ') + QString::fromStdString(wp.UName) +
               QStringLiteral(" (") + UiText("Nom_short") + QLatin1Char(')')));
}

void TSystemeBattForm::ShowSystemSummary() {
  QStringList lines;
  const TUserNeeds* needs = fVariant.UserNeeds.get();
  const double p = needs != nullptr ? needs->NeedsYear() / 31536 : 0.0;  // MJ a year to kW
  const double e = p * 24;
  if (needs != nullptr) lines << Line(UiText("UsersNeeds_Short2"), QString::fromStdString(needs->ShortTitleStr()));
  lines << Line(UiText("AverPower", toCapital), PowerText(p))
        << Line(UiText("DailyEnergy_Short", toCapital), QString::number(e, 'f', EnergyDecimals(e)) + QStringLiteral(" kWh"))
        << Line(UiText("NightRatio"), QString::number(fLoadNightRatio * 100, 'f', 1) + QStringLiteral(" %"));
  const auto* batt = dynamic_cast<const TBattery*>(fSys.Batterie.get());
  lines << Line(UiText("BatteryPack", toCapital), QStringLiteral("%1 %2, %3 V")
                                                     .arg(fSys.NBattParall)
                                                     .arg(UiText("inParallel"))
                                                     .arg(fSys.VNomBatt(), 0, 'f', 0));
  // Without a battery the capacity is empty; the stored energy and the autonomy are then nil.
  lines << Line(UiText("Capacity", toCapital),
                batt != nullptr ? QString::number(fSys.NBattParall * batt->CapacityEffGlob(1, kBattNaN, kBattNaN), 'f', 0) +
                                      QStringLiteral(" Ah")
                                : QString());
  const double stored = batt != nullptr ? fSys.ENomBatt(1) : 0.0;
  lines << Line(StoredEnergyCaption(fSys), QString::number(stored, 'f', EnergyDecimals(e)) + QStringLiteral(" kWh"));
  // Days of autonomy: nothing to divide by without needs.
  lines << Line(UiText("Autonomy"),
                e > 0.001 ? QString::number(stored / e, 'f', 1) + QLatin1Char(' ') + UiText("Day_Short")
                          : UiText("N_A"));
  // The array: its strings of modules, or its number of sub-arrays.
  lines << Line(UiText("PVArray", toCapital),
                QString::fromStdString(fArray.NSubArrays() == 1
                                           ? T("XXStringsOfYYModules", {std::to_string(fSub->NStringCh),
                                                                        std::to_string(fSub->NModSerie)})
                                           : T("XXSubArrays", {std::to_string(fArray.NSubArrays())})));
  const double pnom = fSub->PNomPV(0, 0);
  lines << Line(UiText("NomPower", toCapital), PowerText(pnom).replace(QStringLiteral("W"), QStringLiteral("Wp")));
  const double pvDaily = fPreProdPV / 365;
  lines << Line(UiText("AvDailyEnergy"), QString::number(pvDaily, 'f', EnergyDecimals(e)) + QStringLiteral(" kWh"));
  // The array's power over the load's, an own caption: "PnomRatio" is the array's power over its converter's.
  if (p > 1e-9) lines << Line(UiText("UiStandalonePVOverLoad"), QString::number(pnom / p, 'f', 1));
  const bool universal = fSub->UsesUniversalController();
  const int mode = universal ? fMode : ModeOfController();
  const auto* ctrl = dynamic_cast<const TSAController*>(fSub->Controller.get());
  if (ctrl != nullptr) {
    const char* keys[4] = {"", "MPPTconverter", "DCDCConverter", "DirectCoupling"};
    const char* universalKeys[4] = {"UniversalController", "UniversalMPPT", "UniversalDCDC", "UniversalDirectCoupling"};
    const QString c = universal ? UiText(universalKeys[mode], toCapital)
                                : mode > 0 ? UiText(keys[mode], toCapital) : QString();
    lines << Line(UiText("Controller", toCapital), c);
    // The controllers' power; a controller without converter has none, and says its PV current instead.
    const double pc = ctrl->Converter && ctrl->HasConverter() ? fSub->NInverter * ctrl->Converter->PNomConv : 0.0;
    if (pc > 1e-9) lines << Line(UiText("ControllerPower"), PowerText(pc));
    lines << Line(UiText("Thresholds", toCapital),
                  UiText(ctrl->UsesSOCThresholds() ? "AccToSoc" : "AccToVoltages"));
    lines << (pc > 1e-9 ? Line(QStringLiteral("PV/PConv"), QString::number(pnom / pc, 'f', 2))
                        : Line(UiText("MaxPVCurrent", toCapital),
                               QString::number(fSub->NInverter * ctrl->IMax_ChargeSpec, 'f', 0) + QStringLiteral(" A")));
  }
  fSummary->setText(lines.join(QLatin1Char('\n')));
}

void TSystemeBattForm::ShowStoragePage() {
  TellIfNotListed(fBatteries.get(), fSys.NomFBattery, "TheBattery");
  auto* batt = dynamic_cast<TBattery*>(fSys.Batterie.get());
  const bool has = batt != nullptr && !TrimSpaces(fSys.NomFBattery).empty();
  fBatteryRow.Open->setEnabled(has);
  for (QWidget* w : {static_cast<QWidget*>(fNBattSerie), static_cast<QWidget*>(fNBattParall),
                     static_cast<QWidget*>(fBattSerieDefault), static_cast<QWidget*>(fBattParallDefault),
                     static_cast<QWidget*>(fStorageFigures)})
    w->setEnabled(has);
  for (QWidget* w : {static_cast<QWidget*>(fNBattSerie), static_cast<QWidget*>(fNBattParall)})
    if (QLabel* c = RowCaption(w)) c->setEnabled(has);
  fUnivBox->setVisible(has && fSys.usesUniversalBattery());
  if (has) {
    QWidget* s = TransferController().ActualSender();
    // The universal battery follows the pack's voltage and capacity typed.
    if (batt->IsUniversal() && (s == nullptr || s == fUnivVoltage || s == fUnivCapacity)) fSys.SetSystem_To_UniversalBattery(2);
    if (batt->IsUniversal()) {
      // The universal pack follows the counts typed.
      if (s == fNBattSerie) fSys.BattVoltage_Syst = batt->VNomCell * batt->NCellSerie * fSys.NBattSerie;
      if (s == fNBattParall) fSys.BattCapacity_Syst = batt->CapNomC10 * batt->NCellParall * fSys.NBattParall;
    }
    const int n = fSys.NBatteries();
    const double stored = fSys.ENomBatt(1);
    const double lifeKWh = n * batt->LifeTotalEnergy(0.8);
    const int elements = n * batt->NCellSerieTot() * batt->NCellParallTot();
    // The counts are of what the battery is: batteries, cells, modules, racks... ("NumberOfBatteries" would call
    // a pack of cells or racks batteries).
    const QString plural = QString::fromStdString(batt->MainCategoryStr(1));
    const auto countCaption = [&](QWidget* aEdit, const char* aKey) {
      QLabel* c = RowCaption(aEdit);
      if (c == nullptr) return;
      QString text = CurrentLanguage() == lgTurkish ? UiText(aKey) + QLatin1Char(' ') + plural
                                                    : plural + QLatin1Char(' ') + UiText(aKey);
      if (!text.isEmpty()) text[0] = text[0].toUpper();
      c->setText(text);
    };
    countCaption(fNBattSerie, "inSeries");
    countCaption(fNBattParall, "inParallel");
    fStorageFigures->setText(
        Line(QString::fromStdString(T("NumberOfXX", {plural.toStdString()}, toCapital)), QString::number(n)) +
        QLatin1Char('\n') +
        Line(UiText("NumberOfElements", toCapital), QString::number(elements)) + QLatin1Char('\n') +
        Line(UiText("BatteryPackVoltage", toCapital), QString::number(fSys.VNomBatt(), 'f', 0) + QStringLiteral(" V")) +
        QLatin1Char('\n') +
        Line(UiText("GlobalCapacity", toCapital),
             QString::number(fSys.NBattParall * batt->CapacityEffGlob(1, kBattNaN, kBattNaN), 'f', 0) + QStringLiteral(" Ah")) +
        QLatin1Char('\n') +
        Line(StoredEnergyCaption(fSys), QString::fromStdString(ReStrSignif(stored, 0, 3, 3)) + QStringLiteral(" kWh")) +
        QLatin1Char('\n') +
        Line(UiText("TotalWeight", toCapital),
             QString::number(batt->Commercial ? n * batt->Commercial->Weight : 0.0, 'f', 0) + QStringLiteral(" kg")) +
        QLatin1Char('\n') +
        Line(QString::fromStdString(T("NbCyclesAtXX", {CurrentLanguage() == lgFrench ? "80 % DOD" : "80% DOD"}, toCapital)),
             QString::number(batt->NbCycles(0.8), 'f', 0)) +
        QLatin1Char('\n') +
        Line(UiText("TotalStoredEnLife", toCapital), lifeKWh > 50000 ? QString::number(lifeKWh / 1000, 'f', 0) + QStringLiteral(" MWh")
                                                               : QString::number(lifeKWh, 'f', 0) + QStringLiteral(" kWh")));
    // The kind of storage, when it is not a plain battery.
    const QString category = QString::fromStdString(batt->MainCategoryStr(0));
    fBattCategory->setText(UiText("TheSelectedbatteryIs", toCapital) + QLatin1Char(' ') + category);
    fBattCategory->setVisible(!batt->IsUniversal() && category.compare(UiText("Battery"), Qt::CaseInsensitive) != 0);
    // A battery the check finds unfit: its Open button says why.
    const tErrorRec battCheck = batt->VerifBattery({eoDialog}, ecNone);
    const bool fatal = battCheck.HasFatalError();
    fBatteryRow.Open->setStyleSheet(fatal ? QStringLiteral("color: #CD0000;") : QString());
    fBatteryRow.Open->setToolTip(fatal ? QString::fromStdString(battCheck.EMessage) : QString());
    QString info = UiText("TheBatteryTempAgeing", toPointAfter);
    // The stored sentences end with their full stop, which the option then leaves as it is: one blank between.
    if (IsLeadAcid(batt->BattTechnol))
      info = info.trimmed() + QLatin1Char(' ') + UiText("IncreaseOf10degInfo", toPointAfter);
    fTempInfo->setText(info.trimmed());
  } else {
    fStorageFigures->clear();
    fBattCategory->hide();
    fTempInfo->clear();
  }
  fMonthlyTemp->setVisible(fSys.TypeTempBatt == 2);
  SetRowVisible(fTempRef, fSys.TypeTempBatt == 1 || fSys.TypeTempBatt == 4);
  // The battery system's finding, in its context and with its advice (a battery for an average day).
  const tErrorRec check = fVariant.VerifBatterySystem({eoDialog}, ecNone);
  QString text = QString::fromStdString(check.EMessage);
  if (!check.EContext.empty()) text = QString::fromStdString(check.EContext) + QLatin1Char('\n') + text;
  if (!text.isEmpty() && !check.EAdvice.empty()) text += QLatin1Char('\n') + QString::fromStdString(check.EAdvice);
  fStorageWarning->setText(text);
  fStorageWarning->setToolTip(text);
  fStorageWarning->setVisible(!text.isEmpty());
  fStorageWarning->setStyleSheet(QStringLiteral("background-color: #DEE8F8; padding: 4px; color: %1;")
                                     .arg(SystemCheckColor(check)));
}

void TSystemeBattForm::ShowSubArrayPage() {
  QWidget* s = TransferController().ActualSender();
  if (s == fPlanned) fSub->SetCalculBit(sa_bits::kPlannedPower, true), fSub->SetCalculBit(sa_bits::kPlannedArea, false);
  if (s == fArea) fSub->SetCalculBit(sa_bits::kPlannedArea, true), fSub->SetCalculBit(sa_bits::kPlannedPower, false);
  if (s == fName || s == nullptr) ShowSubArrayCaption();
  // Without a battery the array has nothing to be sized against: the page says where the battery is chosen, and
  // offers no controller till then.
  const tErrorRec battery = fVariant.VerifSystem({eoDialog}, ecNone);
  fControllerBox->setEnabled(battery.ErrCode != ebSYB_BatteryNotDefined);
  if (battery.ErrCode == ebSYB_BatteryNotDefined) {
    const QString text = QString::fromStdString(battery.EMessage) + QStringLiteral("\n(") + fPages->tabText(spStorage) +
                         QLatin1Char(')');
    fArrayWarning->setText(text);
    fArrayWarning->setToolTip(text);
    fArrayWarning->show();
    fArrayWarning->setStyleSheet(
        QStringLiteral("background-color: #DEE8F8; padding: 4px; color: %1;").arg(SystemCheckColor(battery)));
    return;
  }
  ShowOrientation();
  fNoSizingRadio->setChecked(!fSub->UsesPlannedPower() && !fSub->UsesPlannedArea());
  fResize->setEnabled(fSub->UsesPlannedPower() || fSub->UsesPlannedArea());
  // What the user has chosen is no longer to be chosen: the battery, the module.
  if (!TrimSpaces(fSys.NomFBattery).empty()) fSys.RAZModifBit(9);
  if (!TrimSpaces(fSub->NomFPann).empty()) fSys.RAZModifBit(10);
  TellIfNotListed(fModules.get(), fSub->NomFPann, "ThePVModule");
  TellIfNotListed(fControllers.get(), fSub->NomFController, "TheController");
  // Module
  const bool hasModule = fSub->PVModule != nullptr && !fSub->NomFPann.empty();
  const bool valid = ValidModule(*fSub);
  fModule->setText(hasModule ? QString::fromStdString(fSub->NomFPann) +
                                   (valid ? QString() : QLatin1Char('\n') + UiText("InvalidPVModule", toCapital) +
                                                            QLatin1Char(' ') + UiText("PleaseCheckItsParameters"))
                             : UiText("SelectThePVModule"));
  // A system whose module is still to choose (flag 10, till one is named) has no module's figures to offer.
  const bool moduleChosen = !fSys.GetModifBit(10);
  fModuleRow.Open->setEnabled(hasModule && moduleChosen);
  for (QWidget* w : {static_cast<QWidget*>(fModule), static_cast<QWidget*>(fModuleFigures),
                     static_cast<QWidget*>(fModelGroup)})
    w->setEnabled(moduleChosen);
  // CheckSandiaModel also forgets the Sandia choice of a module without the model.
  fModelGroup->setVisible(fSub->CheckSandiaModel());
  // Another module or other counts: the sub-array's yearly production again, for the summary.
  if (s == fModuleRow.Product || s == fModuleRow.Open || s == fNModSerie || s == fNStrings)
    fPreProdPV = fVariant.PreCalculProduction(3, 0);
  // Controller: the universal one in its mode, or one chosen.
  const bool universal = fSub->UsesUniversalController();
  const bool lithium = fSys.Batterie && IsLithium(static_cast<const TBattery&>(*fSys.Batterie).BattTechnol);
  if (universal && fMode != 0 &&
      (s == fUniversal || s == fModeRadio[0] || s == fModeRadio[1] || s == fModeRadio[2]))
    ApplyUniversalMode();
  else if (universal && (s == fNModSerie || s == fNStrings) && fSub->Controller)
    SetSystem_to_Controller(*fSub, ControllerList());
  fModeBox->setEnabled(universal);
  fModeRadio[0]->setEnabled(universal && !lithium);
  fControllerRow.Product->setEnabled(!universal);
  SetRowVisible(fNController, !universal);
  fControllerDefault->setVisible(!universal);
  fUniversalInfo->setVisible(universal);
  const bool hasController = fSub->Controller != nullptr && !TrimSpaces(fSub->NomFController).empty();
  fControllerRow.Open->setEnabled(hasController);
  // An own text where no controller is named yet: none of the dialog's captions asks for one.
  QString ctrl = hasController ? QString::fromStdString(fSub->NomFController) : UiText("UiStandaloneChooseController");
  if (hasController && !universal) {
    const int mode = ModeOfController();
    const char* keys[4] = {"", "MPPTPowerConverter", "DCFixedVoltageConv", "DirectCouplingPVBatt"};
    if (mode > 0) ctrl += QLatin1Char('\n') + UiText(keys[mode], toCapital);
    const TSAController& c = *fSub->Controller;
    if (c.Converter && c.HasConverter()) {
      // The converter's voltages: its MPP window (or the fixed voltage it holds), the most it takes.
      const TConverter& k = *c.Converter;
      const QString v = QStringLiteral(" V");
      // A database line may leave them undefined: nothing to show then.
      if (k.VMppMin > 0 && k.VAbsMax > 0)
        ctrl += QLatin1Char('\n') +
              (mode == 1 ? Line(UiText("MPPOperatingVoltage"),
                                QString::number(k.VMppMin, 'f', 0) + QLatin1Char('-') + QString::number(k.VMPPMax, 'f', 0) + v)
                         : Line(UiText("FixedOperatingVoltage"), QString::number(k.VMppMin, 'f', 0) + v)) +
              QStringLiteral("   ") + Line(UiText("InputMaximumVoltage", toCapital), QString::number(k.VAbsMax, 'f', 0) + v);
      ctrl += QLatin1Char('\n') + Line(UiText("ControllerPower"),
                                         QString::fromStdString(ControllersPowerText(k.PNomConv, fSub->NInverter)));
    }
    // The battery voltage it is built for, or its two voltages when it switches.
    if (c.VNomAssocBatt[0] > 0)
      ctrl += QLatin1Char('\n') +
              Line(UiText("AssociatedBattery"),
                   QString::number(c.VNomAssocBatt[0], 'f', 0) +
                       (c.VNomSwich && c.VNomAssocBatt[1] > 0 ? QLatin1Char('-') + QString::number(c.VNomAssocBatt[1], 'f', 0)
                                                               : QString()) +
                       QStringLiteral(" V"));
  }
  fController->setText(ctrl);
  ShowArrayNeeds(valid, universal);
  // Array
  if (valid) {
    TPVModule& m = *fSub->PVModule;
    m.MiseAJourPMax(1000, 25, fSub->ProjectDesign());
    const int bi = std::max(fSub->BiPolarFactor, 1);
    const QString tMax = QString::number(fTRefMax, 'f', 0), tMin = QString::number(fTRefMin, 'f', 0),
                  tVoc = QString::number(fTRefVoc, 'f', 0);
    const auto atT = [](const char* aKey, const QString& aT) {
      return UiText(aKey, toCapital) + QStringLiteral(" (") + aT + QStringLiteral("°C)");
    };
    const double pArray = fArray.PNomPV(0, 0) * 1000;
    // The array's power at 1000 W/m² and its operating temperature, and its short-circuit current at 1000 W/m²
    // and the project's operating temperature.
    const double pOper = m.PMppOper * fSub->NModSerie * fSub->NStringCh;
    const double iscStc = m.CaractI(TPVModule::G_STC(), fTRefOper, 0, 1, 1e-6);
    // The nominal power in Wp, kWp from 500 Wp, MWp from 500 kWp; the operating power with the same multiplier
    // and decimals, in the same unit less its "p".
    tUnitsAff wp;
    UnitsAffByThresholds(wp, pArray, uiWp, 5, 50, 500, 5000, 0, 0);
    const auto arrayPower = [&wp](double aW, bool aPeak) {
      QString unit = QString::fromStdString(wp.UName);
      if (!aPeak && unit.endsWith(QLatin1Char('p'))) unit.chop(1);
      return QString::number(aW * wp.Mult, 'f', wp.NDec) + QLatin1Char(' ') + unit;
    };
    fArrayFigures->setText(
        Line(UiText("NbModules", toCapital), QString::number(fSub->NModuleTot(0))) + QStringLiteral("   ") +
        Line(UiText("Area", toCapital), QString::number(fSub->ModulesArea(0), 'f', 0) + QStringLiteral(" m²")) +
        QLatin1Char('\n') +
        QStringLiteral("%1: %2 V   %3: %4 V   %5: %6 V\n")
            .arg(atT("Vmpp", tMax), QString::number(m.VMppTMax * fSub->NModSerie / bi, 'f', 0), atT("Vmpp", tMin),
                 QString::number(m.VmppTMin * fSub->NModSerie / bi, 'f', 0), atT("Voc", tVoc),
                 QString::number(m.Voc_TMin(fTRefVoc, fSub->ProjectDesign()) * fSub->NModSerie / bi, 'f', 0)) +
        Line(UiText("ArrayNomPower", toSpaceAfter) + QLatin1Char('(') + UiText("STC") + QLatin1Char(')'),
             arrayPower(pArray, true)) +
        QLatin1Char('\n') +
        Line(UiText("MaxOperatingPower", toCapital) + QStringLiteral(" (") + UiText("AtMaxIrradAnd50C") + QLatin1Char(')'),
             arrayPower(pOper, false)));
    fArrayCurrents->setText(
        UiText("OperatingConditions", toCapital) + QLatin1Char('\n') +
        Line(UiText("PlaneIrradiance", toCapital), QString::number(TPVModule::G_STC(), 'f', 0) + QStringLiteral(" W/m²")) +
        QLatin1Char('\n') +
        QStringLiteral("%1: %2 A   %3: %4 A   ")
            .arg(atT("Impp", tMax), QString::fromStdString(ReStrSignif(fSub->NStringCh * m.IMppTmax, 0, 3, 3)),
                 atT("Isc", tMax), QString::fromStdString(ReStrSignif(fSub->NStringCh * m.IscTMax, 0, 3, 3))) +
        Line(UiText("Isc", toCapital) + QStringLiteral(" (") + UiText("AtStc") + QLatin1Char(')'),
             QString::fromStdString(ReStrSignif(fSub->NStringCh * iscStc, 0, 3, 3)) + QStringLiteral(" A")));
  } else {
    fArrayFigures->clear();
    fArrayCurrents->clear();
  }
  // Warnings: the system's check first (a battery to choose on the Storage page), then the array against the
  // battery.
  tErrorRec check = fVariant.VerifSystem({eoDialog}, ecNone);
  if (check.EMessage.empty() && fSub->Controller) {
    const tErrOptions opts = tErrOptions::FromBits(65538);
    check = VerifSubArrayBattery(StandAloneCheckInputsOf(*fSub, opts), opts, ecNone);
  }
  QString text = QString::fromStdString(check.EMessage);
  if (!check.EContext.empty()) text += QLatin1Char('\n') + QString::fromStdString(check.EContext);
  fArrayWarning->setText(text);
  fArrayWarning->setToolTip(text);
  fArrayWarning->setVisible(!text.isEmpty());
  fArrayWarning->setStyleSheet(QStringLiteral("background-color: #DEE8F8; padding: 4px; color: %1;").arg(SystemCheckColor(check)));
}

void TSystemeBattForm::ShowBackUpPage() {
  const bool uses = fSys.GetBit(kSysBitBackUp);
  if (!uses && fSys.Generatrice) {
    // Unticked: the system runs without its generator.
    fSys.NomFGenset.clear();
    fSys.Generatrice.reset();
    if (fGensets && fGensets->List() != nullptr) {
      fGensets->List()->NoObjet = 0;
      fGensets->Mirror();
    }
  }
  fGensetRow.Product->setEnabled(uses);
  fGensetRow.Manuf->setEnabled(uses);
  const auto* gen = dynamic_cast<const TGenerator*>(fSys.Generatrice.get());
  fGensetRow.Open->setEnabled(gen != nullptr && !fSys.NomFGenset.empty());
  const double pNom = gen != nullptr ? gen->PNomGen : 0.0;
  if (pNom > 0) fSys.PEffBackUp = std::clamp(fSys.PEffBackUp, 0.0, pNom);
  // No upper limit while the generator's power is unknown.
  if (auto* c = dynamic_cast<TTransferControlEdit*>(TransferController().GetTransferControl(kSaGensetPowerId)))
    c->SetValMax(pNom);
  // The generator's figures and its effective power are there to read, and set only with a generator in use.
  const bool generator = uses && gen != nullptr;
  if (QWidget* box = fGensetPower->parentWidget(); box != nullptr && box->objectName() == fGensetPower->objectName() + QStringLiteral("Box"))
    box->setEnabled(generator);
  for (QWidget* w : {static_cast<QWidget*>(fGensetPower), static_cast<QWidget*>(RowCaption(fGensetPower)),
                     static_cast<QWidget*>(RowUnit(fGensetPower)), static_cast<QWidget*>(fBackUpFigures)})
    if (w != nullptr) w->setEnabled(generator);
  const double v = fSys.VNomBatt();
  // The charging currents divide by the pack's voltage: none below 0.1 V.
  const double iFull = v > 0.1 ? pNom * 1000 / v : 0.0, iEff = v > 0.1 ? fSys.PEffBackUp * 1000 / v : 0.0;
  // The battery's voltage heads each of the two charging blocks, at full load and at the effective power.
  const QString volts = Line(UiText("BatteryVoltage", toCapital), QString::number(v, 'f', 0) + QStringLiteral(" V"));
  const QString current = UiText("ChargingCurrent", toCapital) + QLatin1Char(' ');
  fBackUpFigures->setText(Line(UiText("NominalPower", toCapital), QString::number(pNom, 'f', 1) + QStringLiteral(" kW")) +
                          QLatin1Char('\n') + volts + QLatin1Char('\n') +
                          Line(current + UiText("FullLoadCapability"), QString::number(iFull, 'f', 1) + QStringLiteral(" A")) +
                          QLatin1Char('\n') + volts + QLatin1Char('\n') +
                          Line(current + UiText("EffectiveOperating"), QString::number(iEff, 'f', 1) + QStringLiteral(" A")));
  // Warnings: the sub-array against the battery and its generator, then the variant's battery system; only a
  // finding with a code is shown.
  const tErrOptions dialog{eoDialog};
  tErrorRec check = VerifSubArrayBattery(StandAloneCheckInputsOf(*fSub, dialog), dialog, ecNone);
  if (check.ErrCode == ecNone) check = fVariant.VerifBatterySystem({}, ecNone);
  ShowCheck(fBackUpWarning, check.ErrCode != ecNone ? QString::fromStdString(check.EMessage) : QString(), check, "#DEE8F8");
  fBackUpWarning->setVisible(check.ErrCode != ecNone);
}

void TSystemeBattForm::SetupLists() {
  // The controllers' and the generators' lists are made by their first user.
  (void)CreateDatabaseListOfType(nullptr, pvRegulator, true, false);
  (void)CreateDatabaseListOfType(nullptr, pvGenerator, true, false);
  fBatteries = std::make_unique<TGridComponentChoice>(pvBattery, fBatteryRow.Manuf, fBatteryRow.Product);
  fBatteries->SetColumns({std::begin(kStandaloneBatteryColumns), std::end(kStandaloneBatteryColumns)});
  fModules = std::make_unique<TGridComponentChoice>(pvModule, fModuleRow.Manuf, fModuleRow.Product, fModuleRow.Avail);
  fControllers = std::make_unique<TGridComponentChoice>(pvRegulator, fControllerRow.Manuf, fControllerRow.Product);
  fGensets = std::make_unique<TGridComponentChoice>(pvGenerator, fGensetRow.Manuf, fGensetRow.Product);
  // The batteries of the system's technology, sorted by voltage; the system's own battery always listed.
  const auto* battery = dynamic_cast<const TBattery*>(fSys.Batterie.get());
  SetBatteryListUp(*fBatteries, MainTechnoOf(battery), fSys.NomFBattery);
  for (int t : {static_cast<int>(baAllTechno), static_cast<int>(baLithium), static_cast<int>(baLeadAcid)}) {
    const char* keys[4] = {"", "AllTechno", "Lithium", "LeadAcid"};
    fBattTechno->addItem(UiText(keys[t], toCapital), t);
  }
  fBatteries->SetupOn(fSys.Batterie.get());
  if (auto* list = dynamic_cast<TListeBatteries*>(fBatteries->List())) {
    const QSignalBlocker block(fBattTechno);
    fBattTechno->setCurrentIndex(fBattTechno->findData(static_cast<int>(list->BattTechnoSelected)));
    if (QAbstractButton* b = fBattSort->button(std::clamp(list->TriOption, 1, 3))) b->setChecked(true);
  }
  if (fSub->PVModule && TrimSpaces(fSub->NomFPann).empty() && fModules->List() != nullptr) fModules->List()->NoObjet = 0;
  fModules->SetupOn(fSub->PVModule.get());
  if (fModules->List() != nullptr)
    if (QAbstractButton* b = fModSort->button(std::clamp(fModules->List()->TriOption, 1, 2))) b->setChecked(true);
  // The list shows the sub-array's controller, a universal one under the "Generic" maker.
  const bool named = !TrimSpaces(fSub->NomFController).empty();
  if (auto* list = dynamic_cast<TListeRegulators*>(fControllers->List()))
    if (!named) list->NoObjet = 0;
  FilterControllersByBattery();
  fControllers->SetupOn(named ? fSub->Controller.get() : nullptr);
  if (TrimSpaces(fSys.NomFGenset).empty() && fGensets->List() != nullptr) fGensets->List()->NoObjet = 0;
  fGensets->SetupOn(fSys.Generatrice.get());
  // The generators are listed by their files, without makers: no maker to choose.
  fGensetRow.Manuf->hide();
}

void TSystemeBattForm::FilterControllersByBattery() {
  auto* list = fControllers ? dynamic_cast<TListeRegulators*>(fControllers->List()) : nullptr;
  const auto* battery = dynamic_cast<const TBattery*>(fSys.Batterie.get());
  if (list == nullptr) return;
  const TBattMainTechno techno = MainTechnoOf(battery);
  if (list->BattTechnoSelected == techno) return;
  list->BattTechnoSelected = techno;
  list->YearMode = ymAll;
  list->OnChangeBattTechnoControl();
  fControllers->Mirror();
}

void TSystemeBattForm::OnBatteryTechno(int aRow) {
  auto* list = fBatteries ? dynamic_cast<TListeBatteries*>(fBatteries->List()) : nullptr;
  if (list == nullptr || aRow < 0 || TransferController().RestoreVariables() != 0) return;
  list->BattTechnoSelected = static_cast<TBattMainTechno>(fBattTechno->itemData(aRow).toInt());
  if (InitVar) InitVar->LastBatTechno = list->BattTechnoSelected;
  list->OnChangeMainTechno();
  // The pack's battery stays listed, but a technology that is not its own does not choose it.
  const auto* batt = dynamic_cast<const TBattery*>(fSys.Batterie.get());
  if (list->BattTechnoSelected != baAllTechno && batt != nullptr && list->NoObjet > 0 &&
      SameStrOpt(NomFichSansExt(list->GetNomFByFileNo(list->NoObjet)), NomFichSansExt(fSys.NomFBattery), soIgnoreCase) &&
      MainTechnoOf(batt) != list->BattTechnoSelected)
    list->NoObjet = 0;
  fBatteries->Mirror();
  // No battery of that technology chosen: the system names none.
  if (list->NoObjet <= 0) {
    fSys.NomFBattery.clear();
    TransferController().SetActualSender(fBattTechno);
    Refresh();
    return;
  }
  OnBatteryRow(fBatteries->RowOf(list->NoObjet));
}

void TSystemeBattForm::OnBatteryRow(int aRow) {
  if (TransferController().RestoreVariables() != 0 || !fBatteries) return;
  const int no = fBatteries->ChooseProduct(aRow);
  if (no <= 0) {
    Refresh();
    return;
  }
  // The battery already in the system is not read again: its settings stay.
  if (fSys.Batterie && SameStrOpt(NomFichSansExt(fBatteries->List()->GetNomFByFileNo(no)), NomFichSansExt(fSys.NomFBattery), soIgnoreCase)) {
    Refresh();
    return;
  }
  std::unique_ptr<TObjPV> chosen;
  (void)fBatteries->LoadCurrent(chosen);
  auto* battery = dynamic_cast<TBattery*>(chosen.get());
  if (battery == nullptr) return;
  chosen.release();
  fSys.Batterie.reset(battery);
  battery->SetParentObj(&fSys);
  RelinkControllersToBattery();
  if (InitVar) InitVar->LastBatt = no;
  fSys.NomFBattery = battery->NomF.empty() ? fBatteries->List()->GetNomFByFileNo(no) : battery->NomF;
  fSys.RAZModifBit(9);
  fSys.SetSimulParEdited();
  if (battery->IsUniversal()) fSys.SetSystem_To_UniversalBattery(2);
  Adjust(kStandaloneOnBattery);
  TransferController().SetActualSender(fBatteryRow.Product);
  Refresh();
}

void TSystemeBattForm::OnModuleRow(int aRow) {
  if (TransferController().RestoreVariables() != 0 || !fModules) return;
  const int no = fModules->ChooseProduct(aRow);
  if (no <= 0) return;
  std::unique_ptr<TObjPV> chosen;
  const tErrorRec read = fModules->LoadCurrent(chosen);
  auto* module = dynamic_cast<TPVModule*>(chosen.get());
  // A module that cannot be read: said, and the sub-array keeps its own.
  if (module == nullptr || read.HasFatalError()) {
    UiMessages().Tell(this,
                      UiText("NotValidPVModule") + QStringLiteral(" :\n\n") + QString::fromStdString(read.EMessage) +
                          QStringLiteral("\n\n") + UiText("PleasChooseAnotherOne_Masc", toCapital),
                      UiText("Error", toCapital), mtWarning);
    fModules->SetupOn(fSub->PVModule.get());
    return;
  }
  chosen.release();
  fSub->PVModule.reset(module);
  module->SetParentObj(fSub);
  if (InitVar) InitVar->LastPVModule = no;
  fSub->NomFPann = module->NomF.empty() ? fModules->List()->GetNomFByFileNo(no) : module->NomF;
  fSys.RAZModifBit(10);
  fArray.SetSimulParEdited();
  module->MiseAJourPMax(1000, 25, fSub->ProjectDesign());
  Adjust(kStandaloneOnModule);
  TransferController().SetActualSender(fModuleRow.Product);
  Refresh();
}

void TSystemeBattForm::OnControllerManufacturer(int aRow) {
  if (TransferController().RestoreVariables() != 0 || !fControllers) return;
  fControllers->ChooseManufacturer(aRow);
  // The "_Generic" entry stands for the universal controller, in its mode; a maker for its controllers (a
  // database's own maker called "Generic" is one of them).
  const QString maker = fControllerRow.Manuf->itemText(aRow);
  const bool generic = maker.startsWith(QLatin1Char('_')) && CompareTextAllLg(maker.mid(1).toStdString(), "Generic", 71);
  fSub->SetCalcul2Bit(sa_bits::kUniversalController, generic);
  if (!generic && fControllers->List() != nullptr && fControllers->List()->NoObjet > 0) {
    OnControllerRow(fControllers->RowOf(fControllers->List()->NoObjet));
    return;
  }
  if (generic && fMode == 0) fMode = 1;
  TransferController().SetActualSender(fUniversal);
  Refresh();
}

void TSystemeBattForm::OnControllerRow(int aRow) {
  if (TransferController().RestoreVariables() != 0 || !fControllers) return;
  const int no = fControllers->ChooseProduct(aRow);
  if (no <= 0) return;
  std::unique_ptr<TObjPV> chosen;
  (void)fControllers->LoadCurrent(chosen);
  auto* c = dynamic_cast<TSAController*>(chosen.get());
  if (c == nullptr) return;
  chosen.release();
  fSub->Controller.reset(c);
  c->SetParentObj(fSub);
  // A controller chosen keeps its own thresholds: the system's, those of the controller before, are not its.
  c->ThresholdsModified = true;
  if (InitVar) InitVar->LastRegul = no;
  fSub->NomFController = c->NomF.empty() ? fControllers->List()->GetNomFByFileNo(no) : c->NomF;
  fSub->SetCalcul2Bit(sa_bits::kUniversalController, false);
  // The sub-array's converter flags follow the controller chosen.
  fMode = ModeOfController();
  fSub->SetCalcul2Bit(sa_bits::kMPPTConverter, fMode == 1);
  fSub->SetCalcul2Bit(sa_bits::kDCDCConverter, fMode == 2);
  fSub->SetCalcul2Bit(sa_bits::kAdjustableController, c->IsUniversal());
  fArray.SetSimulParEdited();
  fSys.RAZModifBit(11);
  Adjust(kStandaloneOnController);
  SetSystem_to_Controller(*fSub, ControllerList());
  TransferController().SetActualSender(fControllerRow.Product);
  Refresh();
}

void TSystemeBattForm::OnGensetRow(int aRow) {
  if (TransferController().RestoreVariables() != 0 || !fGensets) return;
  int no = 0;
  TGenerator* g = TakeProduct<TGenerator>(*fGensets, aRow, fSys.Generatrice, fSys, fSys.NomFGenset, no);
  if (g == nullptr) return;
  // The power the generator runs at: none yet, or above what the generator chosen gives, would simulate a
  // generator that delivers nothing or more than its plate says; its nominal power then.
  if (fSys.PEffBackUp < 0.1 || fSys.PEffBackUp > g->PNomGen) fSys.PEffBackUp = g->PNomGen;
  fSys.SetSimulParEdited();
  fSys.RAZModifBit(12);
  TransferController().SetActualSender(fGensetRow.Product);
  Refresh();
}

int TSystemeBattForm::OnOpen(TObjPV* aComponent, std::string& bFileName, TObjPV& aOwner) {
  if (aComponent == nullptr) return mrCancel;
  const int r = OpenInItsDialog(*aComponent, bFileName, aOwner);
  // Saved under its own name or another: the list is set up again on it.
  if (r == 13 || r == 14) {
    if (aComponent == fSys.Batterie.get()) {
      if (static_cast<TBattery*>(aComponent)->IsUniversal()) fSys.SetSystem_To_UniversalBattery(2);
      Adjust(kStandaloneOnBattery);
      if (fBatteries) fBatteries->SetupOn(aComponent);
    } else if (aComponent == fSub->PVModule.get() && fModules) {
      fModules->SetupOn(aComponent);
    } else if (aComponent == fSub->Controller.get() && fControllers) {
      // The controller saved is the one the list now offers: its reference thresholds logged around the change.
      WriteLogMsg("Before OnchangeController\r\n" + ControllerLogText(*fSub, 256), kControllerLogClass,
                  "OnClickOpenController", ltNorm);
      fControllers->SetupOn(aComponent);
      WriteLogMsg("After OnchangeController\r\n" + ControllerLogText(*fSub, 256) + "\r\nController.NomF = " +
                      fSub->Controller->NomF,
                  kControllerLogClass, "OnClickOpenController", ltNorm);
    } else if (aComponent == fSys.Generatrice.get() && fGensets) {
      fGensets->SetupOn(aComponent);
    }
  }
  if (auto* m = dynamic_cast<TPVModule*>(aComponent)) m->MiseAJourPMax(1000, 25, fSub->ProjectDesign());
  TransferController().ClearActualSender();
  Refresh();
  return r;
}

void TSystemeBattForm::OnLeaveStoragePage() {
  // A battery the first sub-array's controller cannot charge: said once, when the user leaves the battery for
  // the array, where the controller is chosen.
  TSubArray* first = fArray.NSubArrays() > 0 ? fArray.SubArray(1) : nullptr;
  if (first == nullptr || !fSys.Batterie || !first->Controller) return;
  const tErrorRec check = VerifSubArrayBattery(StandAloneCheckInputsOf(*first, {}), {}, ecNone);
  if (check.ErrCode != efSAB_CtrlDoesNotControlBatt) return;
  UiMessages().Tell(this,
                    QString::fromStdString(check.EMessage) + QLatin1Char('\n') +
                        QString::fromStdString(T("PleaseCooseAnotherOneInXX", {fPages->tabText(spSubArray).toStdString()})),
                    UiText("Error", toCapital), mtWarning);
  // The controllers listed are then those of the battery, on the sub-array's controller, whichever page is next.
  const auto* battery = dynamic_cast<const TBattery*>(fSys.Batterie.get());
  if (auto* list = fControllers ? dynamic_cast<TListeRegulators*>(fControllers->List()) : nullptr) {
    list->BattTechnoSelected = MainTechnoOf(battery);
    list->OnChangeBattTechnoControl();
    fControllers->SetupOn(first->Controller.get());
  }
}

void TSystemeBattForm::OnMonthlyTemperatures() {
  if (TransferController().RestoreVariables() != 0) return;
  // The monthly dialog edits the system in place; this dialog's Cancel gives it back with the rest.
  TSystemeBattTempForm::Execute(this, fSys);
}

void TSystemeBattForm::ModelGivenBack() {
  // The system given back holds its own battery, which the controllers tied to a battery now point at.
  TSystemDialogBase::ModelGivenBack();
  RelinkControllersToBattery();
}

void TSystemeBattForm::RelinkControllersToBattery() {
  // A controller tied to the pack keeps a pointer to the system's battery: a battery replaced (chosen here, or
  // given back by Cancel) would leave it pointing at the one freed.
  auto* battery = dynamic_cast<TBattery*>(fSys.Batterie.get());
  for (int i = 1; i <= fArray.NSubArrays(); ++i)
    if (TSAController* c = fSys.Controller(i); c != nullptr && (c->BatterieReg != nullptr || c->HasAssocBattery()))
      c->BatterieReg = battery;
}

void TSystemeBattForm::keyPressEvent(QKeyEvent* aEvent) {
  SetHelpScreen(kStandaloneKeyHelpTopic);
  TSystemDialogBase::keyPressEvent(aEvent);
}

bool TSystemeBattForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (fPages != nullptr && aWatched == fPages->tabBar() && aEvent->type() == QEvent::MouseButtonPress) {
    const int tab = fPages->tabBar()->tabAt(static_cast<QMouseEvent*>(aEvent)->position().toPoint());
    // The read-back focuses the wrong control, on the page still shown.
    if (tab >= 0 && tab != fPages->currentIndex()) {
      TransferController().SetActualSender(fPages->currentWidget());
      if (TransferController().RestoreVariables() != 0) return true;
    }
  }
  return TSystemDialogBase::eventFilter(aWatched, aEvent);
}

int TSystemeBattForm::CanClose() {
  fSys.PreSizingLOL = fPreSizing->RequiredLOL;
  fSys.PreSizingNJours = fPreSizing->NJourStock;
  fSys.PreSizingUBattery = fPreSizing->UBatterie;
  fSys.PreSizingCapacity = fPreSizing->CBatteries;
  if (GiveBackWhenUntouched()) return mrOk;
  // Against the array and the system as opening prepared them: opening alone (the components read, the
  // pre-sizing's suggestions) edits nothing of the user's.
  if (ChangedSincePrepared()) fVariant.SetSimulParEdited();
  return mrOk;
}

}  // namespace tarvik::ui
