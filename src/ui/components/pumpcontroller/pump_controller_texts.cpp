// The pump controller dialog's fixed texts in the interface language. The Input page's caption and input voltage
// label, the protection information and the cascade units follow the state and are set by the refreshes.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "ui/components/common/component_commercial_block.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/common/effic_profile_widget.h"
#include "ui/components/pumpcontroller/pump_controller_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

constexpr TComponentText kPCTexts[] = {
    {"TypeRegulLabel", "Type", toCapital},
    {"ModelLabel", "Model_comp", toCapital},
    {"ManufacturerLabel", "Manufacturer", toCapital},
    {"FileLabel", "FileName", toCapital},
    {"DataSourceLabel", "DataSource_Short", toCapital},
    {"TechnologyLabel", "Technology", toCapital},
    {"DataDisplayLabel", "DataDisplay", toCapital},
    {"DefaultDeviceCheckB", "UniversalDevice", toCapital},
    {"PumpProtecGroupB", "PumpProtectSystControl", toCapital},
    {"DirCoupled1InfoLabel", "DirectCouplingInfo", toCapital},
    {"PCUGeneralInfoLabel", "ControlsIntegratedInfo", toColonAfter},
    {"MainSwichCheckB", "MainSwitch_ManualControl", 0},
    {"TankLevelCheckB", "LevelSwitchTankFull", 0},
    {"InletLevelCheckB", "LevelSensorDryOperation", 0},
    {"MaxTempCheckB", "PumpTemperProtection", 0},
    {"DirCMaxPowerCheckB", "MaxPowerProtection", 0},
    {"DirCMaxVoltageCheckB", "MaxVoltageProtection", 0},
    {"DirCMaxCurrentCheckB", "MaxCurrentProtection", 0},
    {"DirCMaxPowerLabel", "Power", toCapital},
    {"DirCMaxVoltageLabel", "Voltage", toCapital},
    {"DirCMaxCurrentLabel", "Current", toCapital},
    {"LimRadioB", "Limitation", 0},
    {"CutRadioB", "Cut", 0},
    {"BoosterGroupB", "Booster", 0},
    {"BoosterInfoLabel", "BoosterInfo", 0},
    {"PCUGroupB", "PowerConditioningUnit", 0},
    {"PCUDefinedHereRadioB", "DefinedWithThisController", 0},
    {"PCUWithPumpRadioB", "SpecWithinPump", 0},
    {"CascadingGroupB", "Cascading", 0},
    {"CascadeIrradRadioB", "ByIrradianceLevels", 0},
    {"CascadePowerRadioB", "ByPumpPowerLevels", 0},
    {"NCascPumpLabel", "NbOfThresholds", 0},
    {"CascPump1Label", "PumpNo1UpTo", 0},
    {"CascPump2Label", "PumpNo2UpTo", 0},
    {"CascPump3Label", "PumpNo3UpTo", 0},
    {"ReconfigGroupB", "ArrayReconfiguration", 0},
    {"ReconfigLabel", "CommutationThreshold", 0},
    {"BatteryGroupB", "BatteryBuffTrheshold", 0},
    {"BatteryGEffLabel", "PumpingThreshold", toCapital},
    {"DescrMPPTLabel", "Description", toCapital},
    {"MPPTInputGroupB", "InputSideDCPVfield", 0},
    {"VMPPMaxLabel", "MaximumMPPVoltage", toCapital},
    {"VAbsMaxLabel", "MaximumArrayVoltage", toCapital},
    {"CurrMaxLabel", "MaximumInputCurrent", toCapital},
    {"PSeuilLabel", "PowerThreshold", toCapital},
    {"VOutNomLabel", "NominalOutputVoltage", 0},
    {"VOutMinLabel", "MinimumOutputVoltage", toCapital},
    {"VOutMaxLabel", "MaximumOutputVoltage", toCapital},
    {"PNomLabel", "NominalOutputPower", toCapital},
    {"CurrentOutLabel", "NominalOutputCurrent", toCapital},
    {"EffGroupB", "Efficiency", toCapital},
    {"EffEurLabel", "EuropeanAverageEff", toSpaceColonAfter},
    {"EffMaxLabel", "MaximumEfficiency", 0},
    {"EffMaxEurILabel", "ValuesFromEfficProfile", 0},
    {"VOptimisBtn", "InputVoltageOptimiz", 0},
    {"FullGraphBtn", "FullGraph", 0},
    {"CloseGraphBtn", "CloseGraph", 0},
    {"BattModeAffGroup", "Values", toCapital},
    {"BattModeAff1RadioB", "ByCell", toCapital},
    {"BattModeAff2RadioB", "WholeBattery", toCapital},
    {"ChargingGroupB", "Charging", toCapital},
    {"DischargingGroupB", "Discharging", toCapital},
    {"ChMaxCurrentLabel", "MaximumInputCurrent", 0},
    {"DischMaxCurrentLabel", "MaximumOutputCurrent", 0},
    {"BattTempGroupB", "BatteryTempCompens", 0},
    {"BattTempTypeLabel", "Type", toCapital},
    {"BattTempCoeffLabel", "CorrectionCoefficient", 0},
    {"BattRefTempLabel", "ReferenceTemperature", 0},
    {"BattPackGroupB", "AssocBattPackVoltage", 0},
    {"BattNomVoltLabel", "NominalBatteryVoltage", 0},
    {"SecondVoltCheckB", "Switchable2ndVoltage", 0},
    {"BattSecondVoltLabel", "Switchable2ndVoltage", 0},
    {"BattTechnolLabel", "BatteryTechnol", 0},
    {"AutomaticGroupB", "AutomaticProfile", toCapital},
    {"MaxEfficLabel", "MaxEfficiency", toCapital},
    {"EuroEfficLabel", "EUROEfficiency", toCapital},
    {"BuildProfileCheckB", "BuildProfile", 0},
    {"DescrBackupLabel", "Description", toCapital},
    {"BackUpManagGroupB", "BackUpGenManagement", 0},
    {"BackUpCheck", "BackUpGenCommand", 0},
    {"BkUpThresholdGroupBox", "ChargingThresholds", 0},
};

// Unit labels by row.
struct TPCUnit {
  const char* Name;
  tUnitIdent Unit;
};
constexpr TPCUnit kPCUnits[] = {
    {"DirCMaxPowerULabel", uiW},   {"DirCMaxVoltageULabel", uiV},  {"DirCMaxCurrentULabel", uiA},
    {"ReconfigULabel", uiW_m2},    {"BatteryGEffULabel", uiW_m2},  {"VMPPMinULabel", uiV},
    {"VMPPMaxULabel", uiV},        {"VAbsMaxULabel", uiV},         {"CurrMaxULabel", uiA},
    {"PSeuilULabel", uiW},         {"VOutNomULabel", uiV},         {"VOutMinULabel", uiV},
    {"VOutMaxULabel", uiV},        {"PNomULabel", uiW},            {"CurrentOutULabel", uiA},
    {"ChargeTriggOffULabel", uiV}, {"ChargeTriggOnULabel", uiV},   {"DischTriggOffULabel", uiV},
    {"DischTriggOnULabel", uiV},   {"ChMaxCurrentULabel", uiA},    {"DischMaxCurrentULabel", uiA},
    {"BattTempCoeffULabel", uimV_K}, {"BattRefTempULabel", uiDegC}, {"BattNomVoltULabel", uiV},
    {"BattSecondVoltULabel", uiV}, {"MaxEfficULabel", uiPCent}, {"EuroEfficULabel", uiPCent},
    {"VBkUpEnclULabel", uiV},      {"VBkUpDeclULabel", uiV}};

}  // namespace

void TPumpControllerForm::SetTextLanguage() {
  TComponentForm::SetTextLanguage();
  setWindowTitle(UiText("PumpController", toCapital));
  const char* const tabKeys[6] = {"GeneralData",       "MPPTconverter",   "EfficiencyProfile",
                                  "BatteryManagement", "BackUpGenerator", "CommercialData"};
  for (size_t i = 0; i < fPageList.size(); ++i)
    fPages->setTabText(static_cast<int>(i), UiText(tabKeys[i], i == 1 ? toCapital : 0));
  SetComponentTexts(*this, kPCTexts);
  for (const TPCUnit& u : kPCUnits)
    if (auto* l = findChild<QLabel*>(QLatin1String(u.Name))) l->setText(ComponentUnit(u.Unit));
  if (auto* l = findChild<QLabel*>(QStringLiteral("ChargeTriggOffLabel")))
    l->setText(UiText("TriggeringOFF") + QLatin1Char(' ') + UiText("VMax", toBrackets));
  if (auto* l = findChild<QLabel*>(QStringLiteral("ChargeTriggOnLabel")))
    l->setText(UiText("TriggeringON") + QLatin1Char(' ') + UiText("VMin", toBrackets));
  if (auto* l = findChild<QLabel*>(QStringLiteral("DischTriggOffLabel")))
    l->setText(UiText("TriggeringOFF") + QLatin1Char(' ') + UiText("VMin", toBrackets));
  if (auto* l = findChild<QLabel*>(QStringLiteral("DischTriggOnLabel")))
    l->setText(UiText("TriggeringON") + QLatin1Char(' ') + UiText("VRecov", toBrackets));
  if (auto* l = findChild<QLabel*>(QStringLiteral("VBkUpEnclLabel")))
    l->setText(UiText("TriggeringON") + QLatin1Char(' ') + UiText("VMin", toBrackets));
  if (auto* l = findChild<QLabel*>(QStringLiteral("VBkUpDeclLabel")))
    l->setText(UiText("TriggeringOFF") + QLatin1Char(' ') + UiText("StopCh_Short", toBrackets));
  if (auto* b = findChild<QAbstractButton*>(QStringLiteral("MultConverterCheckB")))
    b->setText(UiText("MultipleConverter", static_cast<tTextOptions>(toCapital | toSpaceAfter)) +
               UiText("OnePerPump", toBrackets));
  if (auto* l = findChild<QLabel*>(QStringLiteral("DefaultRegulLabel")))
    l->setText(UiText("UniversalDevice", toColonAfter) + UiText("ValuesFixedSystem", toPointAfter));
  fCommercial->SetTextLanguage();
  fSizes->SetTextLanguage();
  if (fEffWidget != nullptr) fEffWidget->SetTextLanguage();
}

}  // namespace tarvik::ui
