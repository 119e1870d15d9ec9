// The DC converter dialog's fixed texts in the interface language. Texts that depend on the device (the kind
// panels' information, the ratios, the study's rows) are set by the page refreshes and replace these.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <utility>

#include "components/converters/optimizer.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/common/effic_profile_widget.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/dcconverter/dc_converter_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

// Shorthand for the capital option in the table below. The third column holds this, toColonAfter,
// or 0 for no option. They are option bits and can be joined with |, as SetTextLanguage does for
// the side captions.
constexpr tTextOptions kCap = toCapital;

// A row is an object name, a text key and the options of the text. The names are those of widgets
// of several kinds, so a renamed widget needs its row renamed too, and the compiler does not
// notice a mismatch. For SEPBoxMaxPowerLabel, TigoMaxPowerLabel, TigoMaxAbsVoltageLabel and
// TigoMaxInCurrentLabel the row gives a first text only: SetTextLanguage writes a longer one over
// it.
constexpr TComponentText kDCCTexts[] = {
    {"ModelLabel", "Model_Comp", kCap},
    {"ManufacturerLabel", "Manufacturer", kCap},
    {"FileLabel", "FileName", kCap},
    {"DataSourceLabel", "DataSource_Short", kCap},
    {"SEPBoxMaxPowerLabel", "MaximumPower", 0},
    {"SEPBoxVMinMPPTLabel", "MinimumMPPVoltage", kCap},
    {"SEPBoxVMaxMPPTLabel", "MaximumMPPVoltage", kCap},
    {"SEPBoxVMaxAbsLabel", "MaximumVocVoltage", kCap},
    {"SEPBoxIInMaxLabel", "MaximumInputCurrent", kCap},
    {"SEPBoxINbInputsLabel", "NumberOfInputs", kCap},
    {"SEPBoxVOutMinLabel", "MinimumOutputVoltage", 0},
    {"SEPBoxVOutMaxLabel", "MaximumOutputVoltage", 0},
    {"SEPBoxIOutMaxLabel", "MaximumOutputCurrent", 0},
    {"SEEffGroupB", "Efficiency", kCap},
    {"SEEfficiencyInfoLabel", "3ProfilesAccToBoostRatio", 0},
    {"SEBoostRatioLabel", "BoostRatio", 0},
    {"SEMaxEfficLabel", "MaximumEfficiency", 0},
    {"SEEUROEfficLabel", "EUROEfficiency", 0},
    {"SEBoostRatioLabel", "BoostRatio", 0},
    {"SEModifInfoLabel", "ParamsFixedByManuf", 0},
    {"AmptInfo2Label", "ParamsFixedByManuf", 0},
    {"AmptInputGroupB", "InputSide", 0},
    {"AmptOutputGroupB", "OutputSide", 0},
    {"AmptStringInfoLabel", "DualStringOptimizerPerOpt", toColonAfter},
    {"AmptMinMPPVoltageLabel", "MinimumMPPVoltage", kCap},
    {"AmptMaxMPPVoltageLabel", "MaximumMPPVoltage", kCap},
    {"AmptMaxInCurrentLabel", "MaximumInputCurrent", kCap},
    {"AmptMaxPowerLabel", "MaximumOutputPower", kCap},
    {"AmptMaxAbsVoltageLabel", "MaximumAbsolutePVVoltage", 0},
    {"AmptPowerThreshLabel", "PowerThreshold", 0},
    {"AmptMaxOutVoltageLabel", "MaximumOutputVoltage", 0},
    {"AmptMaxOutCurrentLabel", "MaximumOutputCurrent", 0},
    {"AmptVoltLimitSlopeLabel", "LimitingVoltageSlope", 0},
    {"AmptCurrLimitSlopeLabel", "LimitingCurrentSlope", 0},
    {"AmptEfficGroupB", "Efficiency", kCap},
    {"AmptEffMaxLabel", "MaximumEfficiency", 0},
    {"AmptEffEurLabel", "EUROEfficiency", 0},
    {"TigoInfo2Label", "ParamsFixedByManuf", 0},
    {"TigoOutputGroupB", "OutputSide", 0},
    {"TigoPerModuleLabel", "ValuesPerInput", toColonAfter},
    {"TigoMaxPowerLabel", "MaximumPower", 0},
    {"TigoMinMPPVoltageLabel", "MinimumMPPVoltage", kCap},
    {"TigoMaxMPPVoltageLabel", "MaximumMPPVoltage", kCap},
    {"TigoPowerThreshLabel", "PowerThreshold", kCap},
    {"TigoNbInputsLabel", "NumberOfInputs", kCap},
    {"TigoMaxAbsVoltageLabel", "MaximumPVVoltage", kCap},
    {"TigoMaxInCurrentLabel", "MaximumInputCurrent", kCap},
    {"TigoMaxOutVoltageLabel", "MaximumOutputVoltage", 0},
    {"TigoMaxOutCurrentLabel", "MaximumOutputCurrent", 0},
    {"TigoClippedVoltageLabel", "ClippedToAFixedVoltage", 0},
    {"TigoEfficiencyGroupB", "Efficiency", kCap},
    {"TigoEfficiencyInfoLabel", "3ProfilesAccToBoostRatio", 0},
    {"TigoBoostRatioLabel", "BoostRatio", 0},
    {"TigoMaxEfficLabel", "MaximumEfficiency", 0},
    {"TigoEuroEfficLabel", "EUROEfficiency", 0},
    {"MaximInfoLabel", "MaximBuckOnlyEachSubMod", 0},
    {"MaximInfo2Label", "ParamsFixedByManuf", 0},
    {"MaximInputGroupB", "InputSide", 0},
    {"MaximOutputGroupB", "OutputSide", 0},
    {"MaximVmppMinLabel", "MinimumMPPVoltage", kCap},
    {"MaximVmppMaxLabel", "MaximumMPPVoltage", kCap},
    {"MaximInCurrentLabel", "MaximumInputCurrent", kCap},
    {"MaximPThreshLabel", "PowerThreshold", kCap},
    {"MaximPOutLabel", "MaximumOutputPower", kCap},
    {"MaximVMaxAbsLabel", "MaximumAbsolutePVVoltage", 0},
    {"MaximVOutMaxLabel", "MaximumOutputVoltage", 0},
    {"MaximIOutMaxLabel", "MaximumOutputCurrent", 0},
    {"MaximVoltLimSlopeLabel", "LimitingVoltageSlope", 0},
    {"MaximCurrLimSlopeLabel", "LimitingCurrentSlope", 0},
    {"MaximEfficiencyGroupB", "Efficiency", kCap},
    {"MaximEfficInfoLabel", "AutomaticEfficProfile", 0},
    {"MaximMaxEfficLabel", "MaximumEfficiency", 0},
    {"MaximEuroEfficLabel", "EUROEfficiency", 0},
    {"INInfoLabel", "ModulesConnToInputOpt", 0},
    {"InputModuleGroupB", "InputPVModule", 0},
    {"InputModNameLabel", "Model_comp", kCap},
    {"NbCellsSeriesLabel", "NbCellsInSeries", 0},
    {"InputNbModGroupB", "InputConnexions", 0},
    {"NbModSeriesLabel", "NbModulesInSeries", kCap},
    {"NbModParallLabel", "NbModulesInParall", kCap},
    {"MaximSubstrINGroupB", "MaximSubmoduleOptimizer", 0},
    {"MaximInInfo1Label", "MaximControlsOneSubMod", 0},
    {"MaximInInfo2Label", "3OptimizersInOnePVModule", 0},
    {"PlotKindGroupB", "Kind", kCap},
    {"IVCurveradioB", "IVCurve", 0},
    {"PVCurveRadioB", "PVCurve", 0},
    {"MismatchGroupB", "MismatchType", 0},
    {"CurrentMismatchRadioB", "CurrentMismatch", 0},
    {"PartialShadingsRadioB", "PartialShadings", 0},
    {"CurrentMismatchGroupB", "MismatchSpecification", 0},
    {"MainModulePLabel", "MainModule", 0},
    {"SecModulePLabel", "2ndModule", 0},
    {"ThrdModulePLabel", "3rdModule", 0},
    {"FourModulePLabel", "4thModule", 0},
    {"PartialShadingsGroupB", "Series", kCap},
    {"GlobalLabel", "Global", kCap},
    {"DiffuseLabel", "Diffuse", kCap},
    {"ShadedSubModGroupB", "ShadedSubmodules", 0},
    {"AMPTOptA1Label", "=A1", 0},
    {"AMPTOptA2Label", "=A2", 0},
    {"AMPTOptB1Label", "=B1", 0},
    {"AMPTOptB2Label", "=B2", 0},
    {"SEPlotKindGroupB", "Kind", kCap},
    {"SEIVcurveRadioB", "IVCurve", 0},
    {"SEPVcurveRadioB", "PVCurve", 0},
    {"SESizingGroupB", "StringSizing", 0},
    {"SEInvPowerLabel", "StringSizing", 0},
    {"SEInputVoltageLabel", "InverterInput", kCap},
    {"SEFixedVoltageLabel", "FixedVoltage", kCap},
    {"IMDescriptionLabel", "Description", kCap},
    {"IVDescriptionLabel", "Description", kCap},
    {"SEDescriptionLabel", "Description", kCap},
    {"EffDescriptionLabel", "Description", kCap},
    {"SizeDescriptionLabel", "Description", kCap},
    {"CommDescriptionLabel", "Description", kCap},
    {"SEOverloadAccLabel", "AcceptedOverload", 0},
    {"SENOptimizerLabel", "NbPowerOptimizers", 0},
    {"SEOperConditionsGroupB", "OperatingConditions", 0},
    {"SEIrradianceLabel", "Irradiance", kCap},
    {"AutomaticGroupB", "AutomaticProfile", 0},
    {"MaxEfficLabel", "MaxEfficiency", 0},
    {"EuroEfficLabel", "EUROEfficiency", 0},
    {"SEOverloadRealLabel", "RealOverload", 0},
    {"TechnologyGroupB", "TechnologySpecificities", 0},
    {"RemarksLabel", "Remarks", kCap},
    // Filled by the refreshes from the device and its module; empty until then.
    {"MaximInfo3Label", "=", 0},
    {"OrigDatabaseLabel", "=", 0},
    {"AvailabilityLabel", "=", 0},
    {"IMSpecificitiesLabel", "=", 0},
    {"ModuleVmaxLabel", "=", 0},
    {"ModuleVmppLabel", "=", 0},
    {"IVSpecificitiesLabel", "=", 0},
    {"SESpecificitiesLabel", "=", 0},
    {"ShdNbModulesOptLabel", "=", 0},
};

}  // namespace

// Works in layers whose order matters: the table, the unit labels, the two-part captions over the
// table's simple ones, the child panels, and last a refresh of the form. The refresh comes last
// because the table has just emptied the labels that depend on the device. It sets texts and
// creates no widget, so it can be called again for another language.
void TDCConverterForm::SetTextLanguage() {
  TComponentForm::SetTextLanguage();
  setWindowTitle(UiText("DefPowerOptimizer"));
  // The keys stand in the order of the pages: i is both the place in fPageList and the tab's index
  // in fPages, so a page that is added or moved needs its key at the same place. Seven keys serve
  // at most seven pages.
  const char* const tabKeys[7] = {"MainParameter", "InputModules", "OutputIVBehaviour", "StringBehavior",
                                  "EfficiencyProfile", "Sizes", "Commercial"};
  // Two tabs ask for a capital, InputModules (i = 1) and Sizes (i = 5); the others pass 0. These
  // two numbers must follow if the order of tabKeys changes.
  for (size_t i = 0; i < fPageList.size(); ++i)
    fPages->setTabText(static_cast<int>(i), UiText(tabKeys[i], i == 1 || i == 5 ? toCapital : 0));
  // Has to run before the loop over composed further down. In the other order the short texts of
  // the table would replace the captions that also name the limit.
  SetComponentTexts(*this, kDCCTexts);
  // Every unit label follows its row's unit.
  for (QLabel* l : findChildren<QLabel*>()) {
    // The unit is worked out from the object name alone, so the name given to a new unit label
    // decides what it shows. The comparisons respect case, which is why Vmpp and MPPT are both
    // tested.
    const QString n = l->objectName();
    // Captions end with Label but not with ULabel and are passed over. findChildren looks at any
    // depth below the form, so unit labels inside nested panels are reached as well.
    if (!n.endsWith(QStringLiteral("ULabel"))) continue;
    tUnitIdent unit = uiNone;
    // The first match wins, so the order of the tests counts. A name like MaximVoltLimSlopeULabel
    // contains both Slope and Volt: tested here first, it gets mA/V and not V. MaximPOutULabel
    // stops at the power test and gets W, while MaximVOutMaxULabel falls through to the last test
    // and gets V.
    if (n.contains(QStringLiteral("Slope")))
      l->setText(ComponentUnit(uimA) + QLatin1Char('/') + ComponentUnit(uiV));
    else if (n.contains(QStringLiteral("Current")) || n.contains(QStringLiteral("IInMax")) ||
             n.contains(QStringLiteral("IOutMax")))
      unit = uiA;
    else if (n.contains(QStringLiteral("Power")) || n.contains(QStringLiteral("ModuleP")) ||
             n.contains(QStringLiteral("PThresh")) || n.contains(QStringLiteral("POut")))
      unit = uiW;
    else if (n.startsWith(QStringLiteral("Global")) || n.startsWith(QStringLiteral("Diffuse")))
      unit = uiW_m2;
    else if (n.contains(QStringLiteral("Effic")))
      unit = uiPCent;
    else if (n.contains(QStringLiteral("Volt")) || n.contains(QStringLiteral("MPPT")) ||
             n.contains(QStringLiteral("Vmpp")) || n.contains(QStringLiteral("VMax")) ||
             n.contains(QStringLiteral("VOut")) || n.contains(QStringLiteral("VMin")))
      unit = uiV;
    // Not done for a slope, whose two-unit text is already written above, nor for a name that no
    // test recognises: that label keeps the text it had.
    if (unit != uiNone) l->setText(ComponentUnit(unit));
  }
  // A buck-only SolarEdge device says so in its information line.
  if (auto* l = findChild<QLabel*>(QStringLiteral("SEBasicInfoLabel")))
    l->setText(Optimizer != nullptr && Optimizer->IsBuckOnly()
                   ? QStringLiteral("This High powerr optimizer works in Buck-only mode. It amplifies the current for "
                                    "diminishing the voltage.")
                   : UiText("SolarEdgeOptimizer"));
  // findChild returns null when the form has no label of this name, so the result is tested and a
  // missing label is passed over silently.
  if (auto* l = findChild<QLabel*>(QStringLiteral("TigoInfo1Label"))) l->setText(UiText("TigoOptCurrentBoost"));
  if (auto* l = findChild<QLabel*>(QStringLiteral("AmptInfo1Label"))) l->setText(UiText("AMPTIVPowerCurve"));
  // Captions of two texts: the side and what it is, the rating and the limit it stands for.
  const QString inputSide = UiText("InputSide", toCapital | toColonAfter);
  // Captions made of two texts, which the one-key rows of kDCCTexts cannot hold. The spacing
  // between the parts is written here and is not part of the texts. A name that is also in the
  // table ends with the caption from this list.
  const std::pair<const char*, QString> composed[] = {
      {"SEInputSideGroup", inputSide + UiText("MPPTmodule")},
      {"SEOutputSideGroupB", UiText("OutputSide", toCapital | toColonAfter) + UiText("DCcurrentDriven")},
      {"TigoInputGroupB", inputSide + QLatin1Char(' ') + UiText("OnePVModule")},
      {"SEPBoxMaxPowerLabel", UiText("MaximumPower") + QStringLiteral("   ") + UiText("_STC_")},
      {"TigoMaxPowerLabel", UiText("MaximumPower") + QStringLiteral("  ") + UiText("_STC_")},
      {"TigoMaxAbsVoltageLabel", UiText("MaximumPVVoltage", toCapital) + QStringLiteral("  ") + UiText("_VocLimit_")},
      {"TigoMaxInCurrentLabel", UiText("MaximumInputCurrent", toCapital) + QStringLiteral("  ") + UiText("_ISClimit_")},
      {"TigoVocModuleLabel", QStringLiteral("= ") + UiText("PVModuleVoc")}};
  // The list does not tell whether a name is a label's or a group box's, so both lookups are made
  // and the kind that does not fit gives null. A label gets the text, a group box gets it as its
  // title.
  for (const auto& [name, text] : composed) {
    if (auto* l = findChild<QLabel*>(QLatin1String(name))) l->setText(text);
    if (auto* g = findChild<QGroupBox*>(QLatin1String(name))) g->setTitle(text);
  }
  // The module's current the optimizer's input must stand: its short-circuit current.
  if (auto* l = findChild<QLabel*>(QStringLiteral("ModuleIscLabel")))
    l->setText(UiText("MaximumCurrent") + QLatin1Char(' ') + UiText("_ISClimit_"));
  if (auto* l = findChild<QLabel*>(QStringLiteral("POperPerModuleLabel")))
    l->setText(UiText("OperatingPowerPerModule", toColonAfter));
  // These two panels are used without a test, so they must exist before the first call.
  fSizes->SetTextLanguage();
  fCommercial->SetTextLanguage();
  // The profile widget may not be there yet, hence the test. The refresh that follows waits in the
  // same way until the form is ready.
  if (fEffWidget != nullptr) fEffWidget->SetTextLanguage();
  // The labels the page refreshes write (emptied above) are written again in the new language.
  if (FormReady()) StoreVariables();
}

}  // namespace tarvik::ui
