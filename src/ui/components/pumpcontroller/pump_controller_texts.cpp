// The pump controller dialog's fixed texts in the interface language. The Input page's caption and input voltage
// label, the protection information and the cascade units follow the state and are set by the refreshes.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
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

// The caption, the device category and the cascade's two groups take a first capital: their texts are stored
// lower-case for use inside sentences, and standing alone as captions they would be the dialog's only ones
// without it.
constexpr TComponentText kPCTexts[] = {
    {"TypeRegulLabel", "DeviceCategory", toCapital},
    {"ModelLabel", "Model_comp", toCapital},
    {"ManufacturerLabel", "Manufacturer", toCapital},
    {"FileLabel", "FileName", toCapital},
    {"DataSourceLabel", "DataSource_Short", toCapital},
    {"TechnologyLabel", "Technology", toCapital},
    {"DataDisplayLabel", "DataDisplay", toCapital},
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
    {"CompPMaxGroup", "BehaviourAtNomPower", 0},
    {"CompPMaxLimRadioB", "PowerLimitation", toCapital},
    {"CompPMaxCutRadioB", "Cut", toCapital},
    {"CompVMaxGroup", "BehaviourAtVmin_Vmax", 0},
    {"CompVMaxLimRadioB", "Limitation", toCapital},
    {"CompVMaxCutRadioB", "Cut", toCapital},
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
    {"CascStrategyGroupB", "CommandStrategy", toCapital},
    {"CascThresholdsGroupB", "ThresholdValues", toCapital},
    {"NCascPumpLabel", "NbOfThresholds", 0},
    {"ReconfigGroupB", "ArrayReconfiguration", 0},
    {"BatteryGroupB", "BatteryBuffTrheshold", toCapital},
    {"ReconfigInfo1Label", "ReconfigInfo1", 0},
    {"ReconfigOptimBtn", "Optimization", toCapital},
    {"ReconfigInfo2Label", "ReconfigInfo2", toPointAfter},
    {"ReconfigInfo3Label", "ReconfigInfo3", toPointAfter},
    {"BattBuffInfo1Label", "BatteryBuffInfo1", toCapital},
    {"BattBuffInfo2Label", "BatteryBuffInfo2", toPointAfter},
    {"BattBuffInfo3Label", "BatteryBuffInfo3", toPointAfter},
    {"MainSwichInfoLabel", "NotUsedInTheSimulation", toBrackets},
    {"MaxTempInfoLabel", "NotUsedInTheSimulation", toBrackets},
    {"DescrMPPTLabel", "Description", toCapital},
    {"DescrEfficLabel", "Description", toCapital},
    {"DescrBattLabel", "Description", toCapital},
    {"DescrCommerciallabel", "Description", toCapital},
    {"TempDefautLabel", "Default", toCapital},
    {"MPPTInputGroupB", "InputSideDCPVfield", 0},
    {"PumpDefLabel", "PumpDef", 0},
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
    {"ChargThrGroupB", "Thresholds", toCapital},
    {"DischThrGroupB", "Thresholds", toCapital},
    {"BattTempGroupB", "BatteryTempCompens", 0},
    {"BattTempTypeLabel", "Type", toCapital},
    {"BattPackGroupB", "AssocBattPackVoltage", 0},
    {"SecondVoltCheckB", "Switchable2ndVoltage", 0},
    {"BattTechnolLabel", "BatteryTechnol", 0},
    {"AutomaticGroupB", "AutomaticProfile", toCapital},
    {"BuildProfileCheckB", "BuildProfile", 0},
    {"DescrBackupLabel", "Description", toCapital},
    {"BackUpManagGroupB", "BackUpGenManagement", 0},
    {"BackUpCheck", "BackUpGenCommand", 0},
    {"BkUpThresholdGroupBox", "ChargingThresholds", 0},
};

}  // namespace

// Runs both before the form is ready and on each later language switch. The plain captions come
// from kPCTexts through SetComponentTexts; what follows sets the texts joined from several keys,
// which one table row with a single key cannot express. Labels are looked up by object name, and
// one that is not found is skipped silently, so renaming a widget leaves its text untouched
// without any error.
void TPumpControllerForm::SetTextLanguage() {
  TComponentForm::SetTextLanguage();
  setWindowTitle(UiText("ControllerForPumpingSyst", toCapital));
  // The keys stand in the order of fPageList, whose index is also the tab's index. A page added,
  // removed or moved there needs the same change here, and the list must not grow beyond these six
  // keys.
  const char* const tabKeys[6] = {"GeneralData",       "MPPTconverter",   "EfficiencyProfile",
                                  "BatteryManagement", "BackUpGenerator", "CommercialData"};
  // Page 1 gets two texts, the word for the input and then the converter's, and page 2 takes a
  // capital; the other pages show their text as stored. The tab of page 1 is provisional, since
  // the refresh at the end sets it again by the converter's mode.
  for (size_t i = 0; i < fPageList.size(); ++i)
    fPages->setTabText(static_cast<int>(i), i == 1 ? UiText("Input", toCapital | toSpaceAfter) + UiText(tabKeys[i])
                                                   : UiText(tabKeys[i], i == 2 ? toCapital : 0));
  // This goes before the composed texts below, so that a widget named in both places would end
  // with the composed one.
  SetComponentTexts(*this, kPCTexts);
  // The rows' captions and units are the framework's; these labels are no row's, or add to a row's caption a
  // sign of its own language.
  if (auto* e = Page("MPPTTab")->findChild<QLineEdit*>(QStringLiteral("VMPPMinEdit")))
    if (QLabel* l = RowCaption(e)) l->setText(InputVoltageCaption());
  // Two sentences are joined into one label: the first ends in a colon, the second in a full stop.
  if (auto* l = findChild<QLabel*>(QStringLiteral("BattDefaultInfoLabel")))
    l->setText(UiText("DefaultContrGeneralPurpose", toCapital | toSpaceAfter | toColonAfter) +
               UiText("NomThreshAutomatic", toPointAfter));
  // The first text, before the General page's refresh says what the control ensures, on each pump or on the whole
  // set; a language switch later leaves the refresh's text to the refresh.
  if (auto* l = findChild<QLabel*>(QStringLiteral("DirCoupled2InfoLabel")); l != nullptr && !FormReady())
    l->setText(UiText("ThisControlShouldEnsure", toCapital));
  // The next four labels pair each switching action with the voltage it happens at. Charging is
  // cut at the maximum and resumes at the minimum; discharging is cut at the minimum and resumes
  // at the recovery voltage. The same VMin text therefore stands beside ON for charging and beside
  // OFF for discharging, and the pairs must not be made alike.
  if (auto* l = findChild<QLabel*>(QStringLiteral("ChargeTriggOffLabel")))
    l->setText(UiText("TriggeringOFF") + QLatin1Char(' ') + UiText("VMax", toBrackets));
  if (auto* l = findChild<QLabel*>(QStringLiteral("ChargeTriggOnLabel")))
    l->setText(UiText("TriggeringON") + QLatin1Char(' ') + UiText("VMin", toBrackets));
  // For the discharge the low voltage is the cut-off, the reverse of its part in the charging
  // labels.
  if (auto* l = findChild<QLabel*>(QStringLiteral("DischTriggOffLabel")))
    l->setText(UiText("TriggeringOFF") + QLatin1Char(' ') + UiText("VMin", toBrackets));
  if (auto* l = findChild<QLabel*>(QStringLiteral("DischTriggOnLabel")))
    l->setText(UiText("TriggeringON") + QLatin1Char(' ') + UiText("VRecov", toBrackets));
  // The back-up generator follows the charging sense: it is switched on at the low voltage and off
  // at the stop-charging level, which has its own short text instead of VMax.
  if (auto* l = findChild<QLabel*>(QStringLiteral("VBkUpEnclLabel")))
    l->setText(UiText("TriggeringON") + QLatin1Char(' ') + UiText("VMin", toBrackets));
  if (auto* l = findChild<QLabel*>(QStringLiteral("VBkUpDeclLabel")))
    l->setText(UiText("TriggeringOFF") + QLatin1Char(' ') + UiText("StopCh_Short", toBrackets));
  // The search is by QAbstractButton, the base class of check boxes, radio buttons and push
  // buttons, so the text is set whatever kind of button bears this name.
  if (auto* b = findChild<QAbstractButton*>(QStringLiteral("MultConverterCheckB")))
    b->setText(UiText("MultipleConverter", static_cast<tTextOptions>(toCapital | toSpaceAfter)) +
               UiText("OnePerPump", toBrackets));
  if (auto* b = findChild<QAbstractButton*>(QStringLiteral("DefaultDeviceCheckB")))
    b->setText(UiText("UniversalDevice", toCapital) + QLatin1Char(' ') + UiText("DevelopmentMode", toBrackets));
  if (auto* g = findChild<QGroupBox*>(QStringLiteral("OutputSideGroupB")))
    g->setTitle(UiText("Output", static_cast<tTextOptions>(toCapital | toSpaceAfter)) + QLatin1Char(' ') +
                UiText("PumpDriving", toBrackets));
  // The first part ends in a colon and leads into the second, which closes with a full stop.
  if (auto* l = findChild<QLabel*>(QStringLiteral("DefaultRegulLabel")))
    l->setText(UiText("UniversalDevice", toColonAfter) + UiText("ValuesFixedSystem", toPointAfter));
  // These two blocks hold texts of their own that the table does not reach, so the language change
  // is handed on to them. Both pointers are used without a test and must be set before this method
  // is called.
  fCommercial->SetTextLanguage();
  fSizes->SetTextLanguage();
  // The efficiency widget may not exist at the time of the call, unlike the two blocks above,
  // hence the test.
  if (fEffWidget != nullptr) fEffWidget->SetTextLanguage();
  // The refresh puts back the texts it owns (the input page's tab by the converter's mode) in the new language.
  if (FormReady()) StoreVariables();
}

}  // namespace tarvik::ui
