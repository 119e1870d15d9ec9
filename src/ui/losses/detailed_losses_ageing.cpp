// The ageing page of the detailed losses dialog: the array's ageing model (the modules' mean degradation and the
// mismatch growing between modules that degrade each at its own rate, drawn by Monte-Carlo), the degradation the
// simulation of one year of operation uses, the module warranty, and the plot of all of them over the years.
// From the ageing tool the page edits the tool's own model, alone.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/environment/params.h"
#include "plot/array/ageing_plot.h"
#include "plot/content/curve_set_plot.h"
#include "project/array/main_array.h"
#include "project/losses/ageing.h"
#include "project/system/system.h"
#include "project/vendor/array_parts.h"
#include "ui/framework/object_choice_form.h"
#include "ui/components/common/model_image.h"
#include "ui/framework/captioned_widgets.h"
#include "ui/framework/form_rows.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/losses/detailed_losses_form.h"

namespace tarvik::ui {

namespace {
QLabel* AgValue(QWidget* aParent, const char* aObjectName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QString::fromLatin1(aObjectName));
  l->setMinimumWidth(50);
  return l;
}
QLabel* AgCaption(TFormAnc& aForm, QWidget* aParent, const TTextKey& aKey) {
  auto* l = new QLabel(aParent);
  aForm.SetCaption(l, aKey);
  return l;
}
QString AgPercent(double aValue) { return QString::number(aValue, 'f', 2) + QStringLiteral(" %"); }
// The Monte-Carlo mismatch is read in the middle of these years of operation.
constexpr std::array<int, 5> kAgMCYears{5, 10, 15, 20, 25};
// The array's Calcul2 bit that puts the ageing plot on the report.
constexpr uint8_t kAgeingPlotOnReport = 21;
}  // namespace

QWidget* TDetailedLossesForm::BuildAgeing() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("AgeingTab"));
  auto* h = new QHBoxLayout(page);
  auto* v = new QVBoxLayout;
  h->addLayout(v);

  // What the simulation of one year uses.
  auto* use = NewCaptioned<QGroupBox>(*this, page, "AgeingUseInSimulGroupB", "ParametersInSimul");
  fAgeingUseGroup = use;
  auto* ug = new QGridLayout(use);
  fAgeingUsed = NewCaptioned<QCheckBox>(*this, use, "AgeingUsesCheckB", "UsesDegradInSimul");
  ug->addWidget(fAgeingUsed, 0, 0, 1, 3);
  fAgeingSimulPanel = new QWidget(use);
  auto* sg = new QGridLayout(fAgeingSimulPanel);
  sg->setContentsMargins(0, 0, 0, 0);
  auto* usesLabel = AgCaption(*this, fAgeingSimulPanel, "UsesInSimulation");
  usesLabel->setObjectName(QStringLiteral("AgeingUsesInSimulLabel"));
  sg->addWidget(usesLabel, 0, 0, 1, 5);
  fAgeingYear = AddEditRow(sg, 1, "SimulationForYearNo", {}, "AgeingNbYearEdit", 4);
  fAgeingFactor = AddEditRow(sg, 2, "GlobalDegradFactor", TRowUnit::Text(QStringLiteral("%")), "AgeingFactorEdit", 6);
  fAgeingMism = AddEditRow(sg, 3, "MismatchDegradFactor", TRowUnit::Text(QStringLiteral("%")), "AgeingMismatchEdit", 6);
  fAgeingFactorDef = NewCaptioned<QCheckBox>(*this, fAgeingSimulPanel, "AgeingFactorCheckB", {"Default", toCapital});
  sg->addWidget(fAgeingFactorDef, 2, 3);
  fAgeingMismDef = NewCaptioned<QCheckBox>(*this, fAgeingSimulPanel, "AgeingMismatchCheckB", {"Default", toCapital});
  sg->addWidget(fAgeingMismDef, 3, 3);
  // What each factor stands for: the modules' own degradation, the mismatch from the model's calculation.
  auto* individual = AgCaption(*this, fAgeingSimulPanel, "IndividualPVModules");
  individual->setObjectName(QStringLiteral("AgeingIndividualLabel"));
  sg->addWidget(individual, 2, 4);
  auto* modelCalc = AgCaption(*this, fAgeingSimulPanel, "Model_Calc");
  modelCalc->setObjectName(QStringLiteral("AgeingModelCalcLabel"));
  sg->addWidget(modelCalc, 3, 4);
  fAgeingReport = NewCaptioned<QCheckBox>(*this, fAgeingSimulPanel, "AgeingShowReportCheckB", "ShowPlotOnReport");
  sg->addWidget(fAgeingReport, 4, 0, 1, 3);
  ug->addWidget(fAgeingSimulPanel, 1, 0, 1, 3);
  v->addWidget(use);
  // From the ageing tool: the year shown and its losses.
  auto* tool = NewCaptioned<QGroupBox>(*this, page, "AgeingValuesInSimulGroupB", "DegradValuesInSimul");
  fAgeingToolGroup = tool;
  auto* tg = new QGridLayout(tool);
  fToolYear = AddEditRow(tg, 0, "SimulationForYearNo", {}, "AgingToolNoYearEdit", 4);
  const char* toolKeys[3] = {"ModulesDegradation", "MismatchDegradation", "GlobalDegradation"};
  const char* toolNames[3] = {"AgingToolModulesVLabel", "AgingToolMismatchVLabel", "AgingToolTotalDegrVLabel"};
  for (int i = 0; i < 3; ++i) {
    fToolLoss[static_cast<size_t>(i)] =
        AddRow(tg, 1 + i, toolKeys[i], AgValue(tool, toolNames[i]), {}, QLatin1String(toolNames[i]));
  }
  auto* shows = AgCaption(*this, tool, "ShowsAgingValuesInSimul");
  shows->setObjectName(QStringLiteral("AgingToolShowsLabel"));
  tg->addWidget(shows, 4, 0, 1, 3);
  v->addWidget(tool);

  // The modules' ageing.
  auto* params = NewCaptioned<QGroupBox>(*this, page, "AgeingParamsGroupB", "PVModuleAgeingParam");
  fAgeingParamsGroup = params;
  auto* pg = new QGridLayout(params);
  fDegrad = AddEditRow(pg, 0, "AverDegradFactor", TRowUnit::Text(QStringLiteral("%/year")), "AgeingDegradAverEdit", 6);
  fIscRMS = AddEditRow(pg, 1, "ImpRMSdispersion", TRowUnit::Text(QStringLiteral("%/year")), "AgeingISCRMSEdit", 6);
  fVocRMS = AddEditRow(pg, 2, "VmpRMSdispersion", TRowUnit::Text(QStringLiteral("%/year")), "AgeingVocRMSEdit", 6);
  fDegradDef = NewCaptioned<QCheckBox>(*this, params, "AgeingDegradAverCheckB", {"Default", toCapital});
  pg->addWidget(fDegradDef, 0, 3);
  fIscRMSDef = NewCaptioned<QCheckBox>(*this, params, "AgeingISCRMSCheckB", {"Default", toCapital});
  pg->addWidget(fIscRMSDef, 1, 3);
  fVocRMSDef = NewCaptioned<QCheckBox>(*this, params, "AgeingVocRMSCheckB", {"Default", toCapital});
  pg->addWidget(fVocRMSDef, 2, 3);
  pg->addWidget(PageHelpButton(params, "DegradationHelpBtn", kLossPageHelpTopics[lpAgeing]), 0, 4);
  v->addWidget(params);

  // The Monte-Carlo statistics of the mismatch.
  auto* mc = NewCaptioned<QGroupBox>(*this, page, "AgeingMCStoregroupB", "MonteCarloCalculation");
  fAgeingMCGroup = mc;
  auto* mg = new QGridLayout(mc);
  const auto valueRow = [&](int aRow, const TTextKey& aKey, const char* aName) {
    return AddRow(mg, aRow, aKey, AgValue(mc, aName), {}, QLatin1String(aName));
  };
  // The array's mean strings the draws are made on.
  auto* usedFor = AgCaption(*this, mc, "UsedForThisEval");
  usedFor->setObjectName(QStringLiteral("AgeingUsedForEvalLabel"));
  mg->addWidget(usedFor, 0, 0);
  auto* subArray = AgCaption(*this, mc, {"SubArray", toCapital});
  subArray->setObjectName(QStringLiteral("AgeingSubArrayLabel"));
  mg->addWidget(subArray, 0, 1);
  fNSerieLabel = valueRow(1, TTextKey("ModulesInSeries", toCapital), "AgeingNModSerieVLabel");
  fNStringsLabel = valueRow(2, TTextKey("StringsinParallel", toCapital), "AgeingNStringsVLabel");
  fMCTrials = valueRow(3, "Trials", "AgeingNbTrialsVLabel");
  fAddStat = NewCaptioned<QPushButton>(*this, mc, "AgeingAddStatBtn", "AddStatistics");
  connect(fAddStat, &QPushButton::clicked, this, [this] { OnAgeingAddStat(); });
  mg->addWidget(fAddStat, 3, 2);
  // How the simulation uses the draws and the warranty: one help for both groups.
  mg->addWidget(PageHelpButton(mc, "AgeingMCHelpBtn", kDegradUseHelpTopic), 0, 2);
  fMCYear = valueRow(4, "RandomEvaluation", "AgeingRandomEvalVLabel");
  fMCAver = valueRow(5, "AverMismatchLoss", "AgeingMismAverVLabel");
  fMCRMS = valueRow(6, "MismatchLossRMS", "AgeingMismRMSVLabel");
  auto* at = new QHBoxLayout;
  for (size_t i = 0; i < fMCAt.size(); ++i) {
    auto* col = new QVBoxLayout;
    col->addWidget(new QLabel(QString::number(kAgMCYears[i]), mc), 0, Qt::AlignHCenter);
    fMCAt[i] = AgValue(mc, "AgeingMCValueLabel");
    fMCAt[i]->setObjectName(QStringLiteral("AgeingMC%1VLabel").arg(i + 1));
    col->addWidget(fMCAt[i], 0, Qt::AlignHCenter);
    at->addLayout(col);
  }
  // The years above, the mismatch drawn at each below.
  auto* atCaptions = new QVBoxLayout;
  atCaptions->addWidget(AgCaption(*this, mc, TTextKey("Years", toCapital)));
  auto* mcValues = AgCaption(*this, mc, "MonteCarloValues");
  mcValues->setObjectName(QStringLiteral("AgeingMCValuesLabel"));
  atCaptions->addWidget(mcValues);
  mg->addLayout(atCaptions, 7, 0);
  mg->addLayout(at, 7, 1, 1, 3);
  fKeepMC = NewCaptioned<QCheckBox>(*this, mc, "AgeingMCKeepCheckB", "KeepsMismatchValues");
  mg->addWidget(fKeepMC, 8, 0, 1, 4);
  // Reading and saving a model belong to the group: greyed with it while the degradation is off.
  auto* store = AgCaption(*this, mc, "StoreMCValues");
  store->setObjectName(QStringLiteral("AgeingStoreMCLabel"));
  mg->addWidget(store, 9, 0, 1, 4);
  auto* read = NewCaptioned<QPushButton>(*this, mc, "AgeingReadModelBtn", "ReadModel");
  fAgeingReadBtn = read;
  connect(read, &QPushButton::clicked, this, [this] { OnReadAgeingModel(); });
  auto* save = NewCaptioned<QPushButton>(*this, mc, "AgeingSaveModelBtn", "SaveAsModel");
  connect(save, &QPushButton::clicked, this, [this] { OnSaveAgeingModel(); });
  auto* saveRow = new QHBoxLayout;
  saveRow->addWidget(read);
  saveRow->addWidget(save);
  saveRow->addStretch(1);
  mg->addLayout(saveRow, 10, 0, 1, 4);
  v->addWidget(mc);
  v->addStretch(1);

  // The plot, its kind, and the module warranty beside it.
  auto* right = new QVBoxLayout;
  h->addLayout(right, 1);
  fAgeingImage = new TPVModelImage(page);
  fAgeingImage->setObjectName(QStringLiteral("AgeingImage"));
  right->addWidget(fAgeingImage, 1);
  auto* kind = new QHBoxLayout;
  fPlotEffic = NewCaptioned<QRadioButton>(*this, page, "AgeingEfficRadioB", {"Efficiencies", toCapital});
  fPlotLosses = NewCaptioned<QRadioButton>(*this, page, "AgeingLossesRadioB", {"Losses", toCapital});
  kind->addWidget(fPlotEffic);
  kind->addWidget(fPlotLosses);
  kind->addStretch(1);
  right->addLayout(kind);
  auto* warr = NewCaptioned<QGroupBox>(*this, page, "AgeingModuleWarrantyGroupB", "ModuleWarranty");
  fAgeingWarrGroup = warr;
  auto* wg = new QGridLayout(warr);
  auto* info = AgCaption(*this, warr, "AgeingWarrantyInfo3");
  info->setObjectName(QStringLiteral("AgeingWarrantyInfoLabel"));
  info->setWordWrap(true);
  wg->addWidget(info, 5, 0, 1, 6);
  auto* yearCaption = AgCaption(*this, warr, {"Year_fem", toCapital});
  yearCaption->setObjectName(QStringLiteral("ModYearLabel"));
  auto* warrCaption = AgCaption(*this, warr, {"Warranty", toCapital});
  warrCaption->setObjectName(QStringLiteral("ModWarrantyLabel"));
  wg->addWidget(yearCaption, 0, 0);
  wg->addWidget(warrCaption, 1, 0);
  // The warranties' unit, "% Pnom": texted with the page's other joined captions.
  auto* warrUnit = new QLabel(warr);
  warrUnit->setObjectName(QStringLiteral("ModWarrantyUnitLabel"));
  wg->addWidget(warrUnit, 1, 5);
  auto* firstYear = new QLabel(QStringLiteral("0"), warr);
  wg->addWidget(firstYear, 0, 1);
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      fWarrYear[i - 1] = NewEdit(QStringLiteral("ModYear%1Edit").arg(i + 1), 4, warr);
      wg->addWidget(fWarrYear[i - 1], 0, 1 + i);
    }
    fWarranty[i] = NewEdit(QStringLiteral("ModWarranty%1Edit").arg(i + 1), 5, warr);
    wg->addWidget(fWarranty[i], 1, 1 + i);
  }
  // Points 2 and 3 may sit on the line between their neighbours.
  wg->addWidget(AgCaption(*this, warr, "LinearInterpol"), 2, 0);
  for (int i = 0; i < 2; ++i) {
    auto* b = new QCheckBox(warr);
    b->setObjectName(QStringLiteral("ModWarranty%1CheckB").arg(i + 2));
    connect(b, &QCheckBox::clicked, this, [this, i] { OnWarrantyInterp(i); });
    fWarrInterp[static_cast<size_t>(i)] = b;
    wg->addWidget(b, 2, 2 + i);
  }
  auto* slopeCaption = AgCaption(*this, warr, {"Average_Name", toCapital});
  slopeCaption->setObjectName(QStringLiteral("ModWarrAverLabel"));
  fWarrSlope = new QLabel(warr);
  fWarrSlope->setObjectName(QStringLiteral("ModWarrAverVLabel"));
  wg->addWidget(slopeCaption, 3, 0);
  wg->addWidget(fWarrSlope, 3, 1, 1, 4);
  auto* draw = new QHBoxLayout;
  draw->addWidget(AgCaption(*this, warr, "Draw"));
  fWarrCurve = NewCaptioned<QCheckBox>(*this, warr, "AgeingDrawCurveCheckB", "Curve");
  fWarrSteps = NewCaptioned<QCheckBox>(*this, warr, "AgeingDrawStepsCheckB", "Steps");
  draw->addWidget(fWarrCurve);
  draw->addWidget(fWarrSteps);
  draw->addStretch(1);
  draw->addWidget(PageHelpButton(warr, "AgeingWarrantyHelpBtn", kDegradUseHelpTopic));
  wg->addLayout(draw, 4, 0, 1, 5);
  right->addWidget(warr);
  return page;
}

void TDetailedLossesForm::BindAgeing() {
  TTransferController& c = TransferController();
  const TTransferControlOptions force = tcoForceMinMaxNoMsg;
  // The array's flags and the model's values (the model is looked up at each use: Cancel replaces it).
  c.AddRecBit(kLossAgeingUsedId, static_cast<uint8_t>(ma_bits::kDegradation), fArray.Calcul2, fAgeingUsed);
  c.AddRecInt(kLossAgeingYearId, 1, 40, fArray.NoYearSimul, fAgeingYear, force);
  c.AddRecInt(kLossAgeingToolYearId, 1, 40, fAgingToolNoYear, fToolYear, force);
  // The default of the global factor (1 %) goes through the model as a typed one does: the average factor follows.
  c.SetDefault(c.AddRecReal(kLossAgeingFactorId, {.NCar = 5, .NDec = 2, .Min = 0.01, .Max = 40, .Options = force},
                            fArray.DegradLossFactor, fAgeingFactor),
               fAgeingFactorDef, 1);
  c.SetDefault(c.AddRecReal(kLossAgeingMismId, {.NCar = 5, .NDec = 2, .Min = 0, .Max = 40, .Options = force},
                            fArray.DegradMismFactor, fAgeingMism),
               fAgeingMismDef, 1);
  c.AddRecBit(kLossAgeingReportId, kAgeingPlotOnReport, fArray.Calcul2, fAgeingReport);
  auto* degrad = c.AddRecReal(kLossAgeingDegradId, {.NCar = 5, .NDec = 2, .Min = 0, .Max = 3, .Options = force},
                              [this] { return Ag().ModuleDegradFactor; },
                              [this](double aV) { Ag().ModuleDegradFactor = aV; }, fDegrad);
  c.SetDefault(degrad, fDegradDef, GlobalParams().GetVal(pi_ModuleDegradFactor, 0.4));
  // The dispersions redraw the Monte-Carlo statistics when set, unless the user keeps them (the busy cursor meanwhile).
  const TTransferControlOptions redraw = force | tcoHourGlass;
  auto* isc = c.AddRecReal(kLossAgeingIscRMSId, {.NCar = 5, .NDec = 2, .Min = 0, .Max = 2, .Options = redraw},
                           [this] { return Ag().GetModulesRMSYearISC(); },
                           [this](double aV) { Ag().SetModulesRMSYearISC(aV); }, fIscRMS);
  auto* voc = c.AddRecReal(kLossAgeingVocRMSId, {.NCar = 5, .NDec = 2, .Min = 0, .Max = 2, .Options = redraw},
                           [this] { return Ag().GetModulesRMSYearVoc(); },
                           [this](double aV) { Ag().SetModulesRMSYearVoc(aV); }, fVocRMS);
  const bool optimizers = fArray.UsesOptimizer();
  const double nPerInput = optimizers ? fArray.OptIN_NModSerieAver() : 0;
  c.SetDefault(isc, fIscRMSDef,
               AgeingDispersionDefault(GlobalParams().GetVal(pi_ModuleDegradISC_RMS, 0.4), optimizers, nPerInput));
  // The Voc dispersion's share with optimizers is taken of its own parameter, as without them: the Isc parameter
  // there would let a changed Voc parameter go unheard only when optimizers are used.
  c.SetDefault(voc, fVocRMSDef,
               AgeingDispersionDefault(GlobalParams().GetVal(pi_ModuleDegradVoc_RMS, 0.4), optimizers, nPerInput));
  if (optimizers)
    for (QWidget* w : {static_cast<QWidget*>(fIscRMS), static_cast<QWidget*>(fVocRMS),
                       static_cast<QWidget*>(fIscRMSDef), static_cast<QWidget*>(fVocRMSDef)})
      w->setToolTip(UiText("AgeingOptimizersHint"));
  for (int k = 0; k < 2; ++k)
    c.AddTransferControl(std::make_unique<TTransferControlRadioButton>(
        k == 0 ? kLossAgeingEfficId : kLossAgeingLossesId, k == 0 ? fPlotEffic : fPlotLosses, k + 1,
        [this] { return static_cast<long long>(Ag().PlotKind); },
        [this](long long aKind) { Ag().PlotKind = static_cast<int32_t>(aKind); }));
  for (int k = 0; k < 2; ++k)
    c.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
        k == 0 ? kLossWarrCurveId : kLossWarrStepsId, k == 0 ? fWarrCurve : fWarrSteps,
        [this, k] { return (Ag().CurveWarranty & (1 << k)) != 0; },
        [this, k](bool aOn) { Ag().CurveWarranty = aOn ? Ag().CurveWarranty | (1 << k) : Ag().CurveWarranty & ~(1 << k); }));
  for (int i = 0; i < 3; ++i)
    c.AddRecReal(kLossWarrYear2Id + i, {.NCar = 3, .NDec = 0, .Min = 1, .Max = 40, .Options = force},
                 [this, i] { return double(Ag().ModuleYearWarr[static_cast<size_t>(i) + 2]); },
                 [this, i](double aV) { Ag().ModuleYearWarr[static_cast<size_t>(i) + 2] = int32_t(std::lround(aV)); },
                 fWarrYear[i]);
  for (int i = 0; i < 4; ++i)
    c.AddRecReal(kLossWarranty1Id + i, {.NCar = 5, .NDec = 1, .Min = 50, .Max = 100, .Options = force},
                 [this, i] { return Ag().ModuleWarranty[static_cast<size_t>(i) + 1]; },
                 [this, i](double aV) { Ag().ModuleWarranty[static_cast<size_t>(i) + 1] = aV; }, fWarranty[i]);
  c.AddTransferControl(std::make_unique<TTransferControlCheckBox>(
      kLossAgeingKeepMCId, fKeepMC, [this] { return Ag().KeepMCValues; },
      [this](bool aOn) { Ag().KeepMCValues = aOn; }));
  fAgeingUseGroup->setVisible(fToolAgeing == nullptr);
  fAgeingToolGroup->setVisible(fToolAgeing != nullptr);
}

// What follows a change on the ageing page (and its opening): the model's curves made when missing or when its
// mean degradation changed, more Monte-Carlo draws on request, the simulated year's factors, and the plot.
void TDetailedLossesForm::AgeingStep(const QWidget* aSender) {
  if (fSystem.SystemType == stBattery || fAgeingImage == nullptr) return;
  TAgeing& a = Ag();
  const bool used = fArray.UsesDegradation() || fToolAgeing != nullptr;
  for (QWidget* g : {fAgeingParamsGroup, fAgeingMCGroup, fAgeingWarrGroup, fAgeingToolGroup})
    for (QWidget* w : g->findChildren<QWidget*>()) w->setEnabled(used);
  for (QWidget* w : {fAgeingSimulPanel, static_cast<QWidget*>(fPlotEffic), static_cast<QWidget*>(fPlotLosses),
                     static_cast<QWidget*>(fAgeingImage)})
    w->setEnabled(used);
  if (!used) return;
  if (!a.AgeingLossAver || a.AgeingLossAver->NPtsEff < 1) a.CreateAlldata(3);
  if (aSender == fDegrad || aSender == nullptr) a.CreateAlldata(1);
  if (!a.KeepMCValues && aSender == fAddStat) {
    const TBusyCursor busy;  // more Monte-Carlo draws take a while
    a.CreateAlldata(4);
  }
  const int year = fToolAgeing != nullptr ? fAgingToolNoYear : fArray.NoYearSimul;
  if (fToolAgeing != nullptr) {
    const double losses[3] = {a.GetDegradLossModule(year), a.GetDegradLossMismatch(year), a.GetDegradLossTotal(year)};
    for (size_t i = 0; i < 3; ++i) fToolLoss[i]->setText(QString::number(losses[i], 'f', 1) + QStringLiteral(" %"));
  } else {
    // A typed global factor sets the mean degradation that gives it in the middle of the simulated year.
    if (aSender == fAgeingFactor) a.SetModuleDegradFactorFromFinalvalue(fArray.DegradLossFactor, year - 0.5);
    else fArray.DegradLossFactor = a.GetDegradLossModule(year);
    fArray.DegradMismFactor = a.GetDegradLossMismatch(year);
  }
  fNSerieLabel->setText(QString::number(a.NSerieM));
  fNStringsLabel->setText(QString::number(a.NParallM));
  const bool dispersions = !a.KeepMCValues || fToolAgeing != nullptr;
  for (QWidget* w : {static_cast<QWidget*>(fIscRMS), static_cast<QWidget*>(fVocRMS),
                     static_cast<QWidget*>(fIscRMSDef), static_cast<QWidget*>(fVocRMSDef)})
    w->setEnabled(dispersions);
  fMCTrials->setText(QString::number(a.NCurvesRandom));
  fMCYear->setText(QString::number(fArray.NoYearSimul) + QStringLiteral(" ") + UiText("Years"));
  const bool mc = a.AgeingLossAver && a.AgeingLossAver->NPtsEff > 0;
  fMCAver->setText(AgPercent(mc ? a.GetDegradLossMismatch(fArray.NoYearSimul) : 0.0));
  fMCRMS->setText(AgPercent(mc && a.AgeingLossSigma && a.AgeingLossSigma->NPtsEff > 0
                                ? a.AgeingLossSigma->Interpole(fArray.NoYearSimul - 0.5, 1)
                                : 0.0));
  fAddStat->setVisible(a.NCurvesRandom < TAgeing::kMaxCurves);
  for (size_t i = 0; i < fMCAt.size(); ++i)
    fMCAt[i]->setText(mc ? AgPercent(a.GetDegradLossMismatch(kAgMCYears[i])) : UiText("N_A"));
  // Points 2 and 3 of the warranty: put on the line by their box, or their box ticked when they lie on it.
  for (int i = 0; i < 2; ++i) {
    const int point = i + 2;
    const size_t p = static_cast<size_t>(point);
    QCheckBox* box = fWarrInterp[static_cast<size_t>(i)];
    if (aSender == box && box->isChecked()) a.ModuleWarranty[p] = a.ModuleWarrLinear(point);
    const bool onLine = std::fabs(a.ModuleWarranty[p] - a.ModuleWarrLinear(point)) < 0.01;
    const bool was = box->blockSignals(true);
    box->setChecked(onLine);
    box->blockSignals(was);
  }
  // The plot follows the model the page shows (Cancel may have replaced it).
  if (!fAgeingPlot) {
    fAgeingPlot = std::make_unique<TAgeingPlot>(&a);
    fAgeingImage->SetPlot(fAgeingPlot.get());
  }
  fAgeingPlot->Ageing = &a;
  fAgeingPlot->fNoYear = year;
  fAgeingPlot->Content = AgeingPlotContent(a, year);  // readable before the next paint
  fAgeingImage->Redraw();
}

TCurveSetPlot* TDetailedLossesForm::AgeingPlot() const { return fAgeingPlot.get(); }

void TDetailedLossesForm::OnAgeingAddStat() {
  if (TransferController().RestoreVariables() != 0) return;
  TransferController().SetActualSender(fAddStat);
  OnStore();
  TransferController().StoreVariables();
}

// A model file read into the page's model: its parameters and, when it kept them, its Monte-Carlo statistics;
// the array's own module and strings stay. A choice given up, or a file of another kind, changes nothing.
void TDetailedLossesForm::OnReadAgeingModel() {
  if (TransferController().RestoreVariables() != 0) return;
  std::unique_ptr<TObjPV> chosen;
  int r = 2;
  if (ChooseAgeingModel) {
    r = ChooseAgeingModel(chosen);
  } else {
    int no = 0;
    r = ChoixObjetPV(this, pvAgeing, 1, no, chosen, UiText("ReadModel"));
  }
  const auto* model = dynamic_cast<const TAgeing*>(chosen.get());
  if (r == 1 && model != nullptr) {
    TAgeing& a = Ag();
    a.CopyInst(*model);
    a.ReadFromModel = true;
    a.SetParentObj(&fArray);
    UpdateFromMainArray(a, &fArray);
    if (!a.AgeingLossAver || a.AgeingLossAver->NPtsEff < 1) a.CreateAlldata(3);
  }
  // The button as the sender: the model just read is shown as it came, not rebuilt as at opening.
  TransferController().SetActualSender(fAgeingReadBtn);
  OnStore();
  TransferController().StoreVariables();
}

void TDetailedLossesForm::OnWarrantyInterp(int aIndex) {
  if (TransferController().RestoreVariables() != 0) return;
  TransferController().SetActualSender(fWarrInterp[static_cast<size_t>(aIndex)]);
  OnStore();
  TransferController().StoreVariables();
}

}  // namespace tarvik::ui
