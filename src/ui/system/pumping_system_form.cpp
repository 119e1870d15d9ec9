#include "ui/system/pumping_system_form.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "components/converters/converter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_settings/controller_settings.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/variant_source.h"
#include "tools/presizing/dimens_pump.h"
#include "ui/components/pump/pump_form.h"
#include "ui/components/pumpcontroller/pump_controller_form.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/framework/button_row.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/summary_form.h"
#include "ui/system/system_form_texts.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

QString PmpLine(const QString& aCaption, const QString& aValue) { return aCaption + QStringLiteral(": ") + aValue; }

// A power in W up to 1000 W (one decimal), else in kW (two decimals below 10 kW, one above).
QString PumpPowerText(double aW) {
  if (aW <= 1000) return QString::number(aW, 'f', 1) + QStringLiteral(" W");
  return QString::number(aW / 1000, 'f', aW < 10000 ? 2 : 1) + QStringLiteral(" kW");
}

// Pump and PV powers of the suggestions: in W below 1500 W, else in kW (one decimal below 100 kW).
QString SuggestedText(double aW, const char* aUnit) {
  if (aW < 1500) return QString::number(aW, 'f', 0) + QLatin1Char(' ') + QLatin1String(aUnit);
  return QString::number(aW / 1000, 'f', aW < 100000 ? 1 : 0) + QStringLiteral(" k") + QLatin1String(aUnit);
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
    : TFormAnc(aParent, QStringLiteral("SystemPumpingForm")),
      fVariant(bVariant),
      fSys(*bVariant.Systeme),
      fArray(*bVariant.GetMainArray()),
      fSub(bVariant.GetMainArray()->SubArrayEff()) {
  SetHelpScreen(kPumpingHelpTopic);
  SetCaption(this, "UiPumpingTitle");
  auto* layout = new QVBoxLayout(this);

  auto* presizing = new QGroupBox(this);
  presizing->setObjectName(QStringLiteral("PresizingPanel"));
  presizing->setStyleSheet(QStringLiteral("QGroupBox#PresizingPanel { background-color: #FFF0F0; }"));
  SetCaption(presizing, {"UiPumpingPresizing", toCapital});
  auto* pg = new QGridLayout(presizing);
  fMissing = AddEditRow(pg, 0, "UiPumpingAcceptedMissing", TRowUnit::Text(QStringLiteral("%")),
                        QStringLiteral("AcceptedMissingEdit"), 4);
  fAutonomy = AddEditRow(pg, 1, "UiStandaloneAutonomy", "UiStandaloneDays", QStringLiteral("ReqAutonomyEdit"), 4);
  auto* sizingHelp = new QPushButton(QStringLiteral("?"), presizing);
  sizingHelp->setObjectName(QStringLiteral("HelpSizingBtn"));
  sizingHelp->setMaximumWidth(28);
  connect(sizingHelp, &QPushButton::clicked, this, [this] { WHelp(kPumpingSizingHelpTopic); });
  pg->addWidget(sizingHelp, 0, 3);
  fPresizing = new QLabel(presizing);
  fPresizing->setObjectName(QStringLiteral("PresizingLabel"));
  pg->addWidget(fPresizing, 0, 4, 3, 1);
  pg->setColumnStretch(4, 1);
  layout->addWidget(presizing);

  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("SystemPageControl"));
  auto* pumpPage = new QWidget(fPages);
  auto* arrayPage = new QWidget(fPages);
  fPages->addTab(pumpPage, QString());
  fPages->addTab(arrayPage, QString());
  SetTabCaption(fPages, ppPump, {"UiPumpingPumpPage", toCapital});
  SetTabCaption(fPages, ppSubArray, {"UiStandaloneSubArrayPage", toCapital});
  layout->addWidget(fPages, 1);
  connect(fPages, &QTabWidget::currentChanged, this, [this] {
    TransferController().SetActualSender(fPages);
    Refresh();
  });

  // The pump page.
  auto* pv = new QVBoxLayout(pumpPage);
  auto* pumpBox = new QGroupBox(pumpPage);
  SetCaption(pumpBox, {"UiPumpingPump", toCapital});
  auto* bg = new QGridLayout(pumpBox);
  fPump = new QLabel(pumpBox);
  fPump->setObjectName(QStringLiteral("PumpLabel"));
  bg->addWidget(fPump, 0, 0, 1, 2);
  auto* choosePump = new QPushButton(pumpBox);
  choosePump->setObjectName(QStringLiteral("PumpChooseBtn"));
  SetCaption(choosePump, {"Select", toCapital});
  bg->addWidget(choosePump, 0, 2);
  fOpenPump = new QPushButton(pumpBox);
  fOpenPump->setObjectName(QStringLiteral("PumpOpenBtn"));
  SetCaption(fOpenPump, {"Open", toCapital});
  bg->addWidget(fOpenPump, 0, 3);
  connect(choosePump, &QPushButton::clicked, this, [this] { OnChoosePump(); });
  connect(fOpenPump, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0 || !fSys.Pump) return;
    OnOpen(fSys.Pump.get(), fSys.NomFPump, fSys);
  });
  fNSerie = AddEditRow(bg, 1, "UiPumpingPumpsSerie", {}, QStringLiteral("NPumpSerieEdit"), 3);
  fSerieDefault = new QCheckBox(pumpBox);
  fSerieDefault->setObjectName(QStringLiteral("NPumpSerieCheckB"));
  SetCaption(fSerieDefault, {"Automatic", toCapital});
  bg->addWidget(fSerieDefault, 1, 3);
  fNParall = AddEditRow(bg, 2, "UiPumpingPumpsParall", {}, QStringLiteral("NPumpParallEdit"), 3);
  fParallDefault = new QCheckBox(pumpBox);
  fParallDefault->setObjectName(QStringLiteral("NPumpParallCheckB"));
  SetCaption(fParallDefault, {"Automatic", toCapital});
  bg->addWidget(fParallDefault, 2, 3);
  auto* pumpsHelp = new QPushButton(QStringLiteral("?"), pumpBox);
  pumpsHelp->setObjectName(QStringLiteral("PumpsHelpBtn"));
  pumpsHelp->setMaximumWidth(28);
  connect(pumpsHelp, &QPushButton::clicked, this, [this] { WHelp(kPumpingPumpsHelpTopic); });
  bg->addWidget(pumpsHelp, 2, 4);
  fPumpFigures = new QLabel(pumpBox);
  fPumpFigures->setObjectName(QStringLiteral("PumpFiguresLabel"));
  bg->addWidget(fPumpFigures, 3, 0, 1, 5);
  pv->addWidget(pumpBox);
  fPumpWarning = new QLabel(pumpPage);
  fPumpWarning->setObjectName(QStringLiteral("PumpWarningLabel"));
  fPumpWarning->setWordWrap(true);
  pv->addWidget(fPumpWarning);
  pv->addStretch(1);

  // The sub-array page.
  auto* av = new QHBoxLayout(arrayPage);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  av->addLayout(left, 1);
  av->addLayout(right, 1);
  auto* moduleBox = new QGroupBox(arrayPage);
  SetCaption(moduleBox, {"PVModule", toCapital});
  auto* mg = new QGridLayout(moduleBox);
  fPlanned = AddEditRow(mg, 0, {"EnterPlannedPower", toCapital}, uikWp, QStringLiteral("PlannedPowerEdit"), 7);
  fModule = new QLabel(moduleBox);
  fModule->setObjectName(QStringLiteral("ModuleLabel"));
  fModule->setWordWrap(true);
  mg->addWidget(fModule, 1, 0, 1, 2);
  auto* chooseModule = new QPushButton(moduleBox);
  chooseModule->setObjectName(QStringLiteral("ModuleChooseBtn"));
  SetCaption(chooseModule, {"Select", toCapital});
  mg->addWidget(chooseModule, 1, 2);
  fOpenModule = new QPushButton(moduleBox);
  fOpenModule->setObjectName(QStringLiteral("ModuleOpenBtn"));
  SetCaption(fOpenModule, {"Open", toCapital});
  mg->addWidget(fOpenModule, 1, 3);
  connect(chooseModule, &QPushButton::clicked, this, [this] { OnChooseModule(); });
  connect(fOpenModule, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0 || !fSub->PVModule) return;
    OnOpen(fSub->PVModule.get(), fSub->NomFPann, *fSub);
  });
  fNModSerie = AddEditRow(mg, 2, "UiStandaloneModInSeries", {}, QStringLiteral("NModSerieEdit"), 5);
  fModSerieDefault = new QCheckBox(moduleBox);
  fModSerieDefault->setObjectName(QStringLiteral("NModSerieCheckB"));
  SetCaption(fModSerieDefault, {"Automatic", toCapital});
  mg->addWidget(fModSerieDefault, 2, 3);
  fNStrings = AddEditRow(mg, 3, "UiStandaloneStrings", {}, QStringLiteral("NModParallEdit"), 5);
  fStringsDefault = new QCheckBox(moduleBox);
  fStringsDefault->setObjectName(QStringLiteral("NModParallCheckB"));
  SetCaption(fStringsDefault, {"Automatic", toCapital});
  mg->addWidget(fStringsDefault, 3, 3);
  auto* resizeBtn = new QPushButton(moduleBox);
  resizeBtn->setObjectName(QStringLiteral("ResizeBtn"));
  SetCaption(resizeBtn, "UiStandaloneResize");
  mg->addWidget(resizeBtn, 4, 1);
  connect(resizeBtn, &QPushButton::clicked, this, [this, resizeBtn] {
    if (TransferController().RestoreVariables() != 0) return;
    Adjust(kPumpingOnResize);
    TransferController().SetActualSender(resizeBtn);
    Refresh();
  });
  fArrayFigures = new QLabel(moduleBox);
  fArrayFigures->setObjectName(QStringLiteral("ArrayFiguresLabel"));
  mg->addWidget(fArrayFigures, 5, 0, 1, 4);
  left->addWidget(moduleBox);
  auto* ctrlBox = new QGroupBox(arrayPage);
  ctrlBox->setObjectName(QStringLiteral("ControllerBox"));
  ctrlBox->setStyleSheet(QStringLiteral("QGroupBox#ControllerBox { background-color: #ECFFF0; }"));
  SetCaption(ctrlBox, {"UiPumpingController", toCapital});
  auto* cg = new QGridLayout(ctrlBox);
  fMode = AddRow(cg, 0, "UiPumpingControlMode", new QComboBox(ctrlBox), {}, QStringLiteral("ControlModeComboB"));
  fMode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fMode->setMinimumContentsLength(26);
  // The user's choice only: the program's own selection of the item fires nothing.
  connect(fMode, &QComboBox::activated, this, [this](int aIndex) { OnChangeControlMode(fMode->itemData(aIndex).toInt()); });
  auto* modeHelp = new QPushButton(QStringLiteral("?"), ctrlBox);
  modeHelp->setObjectName(QStringLiteral("ControlModeHelpBtn"));
  modeHelp->setMaximumWidth(28);
  connect(modeHelp, &QPushButton::clicked, this,
          [this] { WHelp(ControlModeHelpTopic(static_cast<tTypeRegulPmp>(fModeApplied))); });
  cg->addWidget(modeHelp, 0, 3);
  fController = new QLabel(ctrlBox);
  fController->setObjectName(QStringLiteral("ControllerLabel"));
  fController->setWordWrap(true);
  cg->addWidget(fController, 1, 0, 1, 2);
  fOpenController = new QPushButton(ctrlBox);
  fOpenController->setObjectName(QStringLiteral("ControllerBtn"));
  SetCaption(fOpenController, {"Open", toCapital});
  cg->addWidget(fOpenController, 1, 2);
  auto* controlHelp = new QPushButton(QStringLiteral("?"), ctrlBox);
  controlHelp->setObjectName(QStringLiteral("ControlHelpBtn"));
  controlHelp->setMaximumWidth(28);
  connect(controlHelp, &QPushButton::clicked, this, [this] { WHelp(kPumpingControlHelpTopic); });
  cg->addWidget(controlHelp, 1, 3);
  connect(fOpenController, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0 || !fSub->Controller) return;
    OnOpen(fSub->Controller.get(), fSub->NomFController, *fSub);
  });
  right->addWidget(ctrlBox);
  fArrayWarning = new QLabel(arrayPage);
  fArrayWarning->setObjectName(QStringLiteral("ArrayWarningLabel"));
  fArrayWarning->setWordWrap(true);
  right->addWidget(fArrayWarning);
  right->addStretch(1);
  left->addStretch(1);

  AddButtonRow(layout, brOKCancel | brHelp);
  ButtonRow()->AddButton(QStringLiteral("SystemOverviewBtn"), {"SystemOverview", toCapital}, [this] {
    if (TransferController().RestoreVariables() != 0) return;
    Refresh();
    TSummaryForm::ShowSummary(this);
  });
  resize(1000, 640);

  // Cancel gives back the array and the system whole, as they were before opening made the system a pumping one
  // and read its components.
  KeepWholeCopy(fArray);
  KeepWholeCopy(fSys);
  TakeWholeCopies();

  ChooseComponent = [this](int aKind) -> std::unique_ptr<TObjPV> {
    int no = 0;
    std::unique_ptr<TObjPV> chosen;
    const int r = ChoixObjetPV(this, static_cast<tObjPVType>(aKind), kChoiceReturnsObject | kChoiceOKBtn | kChoiceCancelBtn,
                               no, chosen);
    return r == mrOk ? std::move(chosen) : nullptr;
  };
  OpenComponent = [this](TObjPV& aComponent) -> int {
    if (auto* p = dynamic_cast<TPump*>(&aComponent)) return TPumpForm::Run(this, *p, 1);
    if (auto* m = dynamic_cast<TPVModule*>(&aComponent)) return TPVModuleForm::Run(this, *m, 1);
    if (auto* c = dynamic_cast<TPmpController*>(&aComponent)) return TPumpControllerForm::Run(this, *c, &fVariant);
    return mrCancel;
  };
}

TSystemPumpingForm::~TSystemPumpingForm() = default;

int TSystemPumpingForm::Execute(QWidget* aParent, TVCalcul& bVariant) {
  if (!bVariant.Systeme || bVariant.GetMainArray() == nullptr || bVariant.GetMainArray()->SubArrayEff() == nullptr)
    return mrCancel;
  TSystemPumpingForm form(aParent, bVariant);
  return form.Execute();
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
  t.AddRecReal(kPmpMissingId, {.NCar = 4, .NDec = 1, .Min = 0, .Max = 50}, fPreSizing->RequiredLOL, fMissing);
  t.AddRecReal(kPmpAutonomyId, {.NCar = 4, .NDec = 1, .Min = 1, .Max = 50}, fPreSizing->NJourStock, fAutonomy);
  t.AddRecSmallInt(kPmpNSerieId, 3, 1, 200, fSys.NPumpsESerie, fNSerie);
  t.AddRecSmallInt(kPmpNParallId, 3, 1, 200, fSys.NPumpsEParall, fNParall);
  t.AddRecReal(kPmpPlannedPowerId, {.NCar = 7, .NDec = 1, .Options = tcoForceMinMaxNoMsg}, fSub->PNomSizing, fPlanned);
  t.AddRecInt(kPmpNModSerieId, 1, 1000, fSub->NModSerie, fNModSerie);
  t.AddRecInt(kPmpNStringsId, 1, 2000, fSub->NStringCh, fNStrings);
  // The first adjustment sets the counts only after a run whose results the user has not saved yet; else the
  // proposals only.
  Adjust(fSys.NeedsSaving() && fSys.HasValidResults() ? kPumpingAll : paPreSizing);
  t.OnVariableChanged = [this] { Refresh(); };
  fPages->blockSignals(true);
  fPages->setCurrentIndex(fSys.Pump ? ppSubArray : ppPump);
  fPages->blockSignals(false);
  t.ClearActualSender();
  Refresh();
  fArrayPrepared = std::make_unique<TMainArray>();
  fArrayPrepared->CopyInst(fArray);
  fSysPrepared = std::make_unique<TSysteme>();
  fSysPrepared->CopyInst(fSys);
}

void TSystemPumpingForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("UiPumpingTitle") + QStringLiteral(", ") + UiText("Variant", toCapital) + QStringLiteral("  \"") +
                 QString::fromStdString(fVariant.Comment) + QLatin1Char('"'));
}

void TSystemPumpingForm::Adjust(uint32_t aOption) {
  const std::string text = PumpSystemAdjust(fVariant, *fPreSizing, aOption, fDefaults);
  if (aOption & paPreSizing) fSizingRemark = text;
}

void TSystemPumpingForm::Refresh() {
  TTransferController& t = TransferController();
  ShowPresizing();
  if (fPages->currentIndex() == ppPump) ShowPumpPage();
  else ShowSubArrayPage();
  t.SetDefault(t.GetTransferControl(kPmpNSerieId), fSerieDefault, fDefaults.NPumpsSerie);
  t.SetDefault(t.GetTransferControl(kPmpNParallId), fParallDefault, fDefaults.NPumpsParall);
  t.SetDefault(t.GetTransferControl(kPmpNModSerieId), fModSerieDefault, fDefaults.NModSerie);
  t.SetDefault(t.GetTransferControl(kPmpNStringsId), fStringsDefault, fDefaults.NStringCh);
  t.StoreVariables();
}

void TSystemPumpingForm::ShowPresizing() {
  QWidget* s = TransferController().ActualSender();
  if (s == fMissing || s == fAutonomy) Adjust(paPreSizing);
  const TWaterUse* water = fPreSizing->WaterUse.get();
  const double daily = water != nullptr ? water->FlowValAn() / 365 : 0.0;
  // bar to m of water for the display: the heads are held in bar.
  const double mPerBar = 1 / 0.0980665;
  const double hydro = fSys.PowerHydro((fSys.HeadMinSyst + fSys.PreSizingHeadMax) * 0.5, daily / 5);
  fPresizing->setText(
      PmpLine(UiText("UiPumpingHeadMin"), QString::number(fSys.HeadMinSyst * mPerBar, 'f', 1) + QStringLiteral(" m")) +
      QStringLiteral("   ") +
      PmpLine(UiText("UiPumpingHeadMax"), QString::number(fSys.PreSizingHeadMax * mPerBar, 'f', 1) + QStringLiteral(" m")) +
      QLatin1Char('\n') + PmpLine(UiText("UiPumpingDailyVolume"), QString::number(daily, 'f', 1) + QStringLiteral(" m³/day")) +
      QStringLiteral("   ") +
      PmpLine(UiText("UiPumpingHydroPower"), QString::number(hydro, 'f', 0) + QStringLiteral(" W (") +
                                                 UiText("UiPumpingVeryApprox") + QLatin1Char(')')) +
      QLatin1Char('\n') +
      PmpLine(UiText("UiPumpingTank"), QString::number(fSys.PreSizingTankVolume, 'f', fSys.PreSizingTankVolume < 10 ? 1 : 0) +
                                           QStringLiteral(" m³")) +
      QLatin1Char('\n') + PmpLine(UiText("UiPumpingPumpPower"), SuggestedText(fSys.PreSizingPNomPompe, "W")) +
      QStringLiteral("   ") + PmpLine(UiText("UiStandaloneSuggestedPower"), SuggestedText(fSys.PreSizingPPNomPV, "Wp")));
}

void TSystemPumpingForm::ShowPumpPage() {
  QWidget* s = TransferController().ActualSender();
  if (s == fNSerie || s == fNParall || s == fSerieDefault || s == fParallDefault) Adjust(kPumpingOnPumpCounts);
  fSys.NPumpsWParall = static_cast<int16_t>(fSys.NPumpsESerie * fSys.NPumpsEParall);
  auto* pump = dynamic_cast<TPump*>(fSys.Pump.get());
  const bool valid = pump != nullptr && pump->isModelValid();
  fPump->setText(pump != nullptr && !fSys.NomFPump.empty() ? QString::fromStdString(fSys.NomFPump)
                                                           : UiText("UiPumpingChoosePump"));
  fOpenPump->setEnabled(pump != nullptr);
  for (QWidget* w : {static_cast<QWidget*>(fNSerie), static_cast<QWidget*>(fNParall),
                     static_cast<QWidget*>(fSerieDefault), static_cast<QWidget*>(fParallDefault)})
    w->setEnabled(valid);
  if (valid) {
    double flow = 0, p = 0, u = 0, i = 0;
    (void)fSys.PumpRunPoint_Htot(1000, 50, 1, 0, flow, p, u, i);
    fPumpFigures->setText(
        PmpLine(UiText("UiPumpingOperPower"), PumpPowerText(p)) + QStringLiteral("   ") +
        PmpLine(UiText("UiPumpingOperVoltage"), QString::number(u, 'f', 0) + QStringLiteral(" V")) + QStringLiteral("   ") +
        PmpLine(UiText("UiPumpingOperCurrent"), QString::number(i, 'f', i < 10 ? 2 : 1) + QStringLiteral(" A")) +
        QLatin1Char('\n') +
        PmpLine(UiText("UiPumpingFlowAtPMax"), QString::number(fSys.PumpsFMax(-1), 'f', 1) + QStringLiteral(" m³/h")) +
        QLatin1Char('\n') +
        PmpLine(UiText("UiPumpingMaxPower"), QString::number(pump->PMax_Abs * fSys.NPumpsWParall, 'f', 0) + QStringLiteral(" W")) +
        QStringLiteral("   ") +
        PmpLine(UiText("UiPumpingVoltage"), QString::number(pump->UElecNom(), 'f', 0) + QStringLiteral(" V")) +
        QStringLiteral("   ") +
        PmpLine(UiText("UiPumpingMaxCurrent"), QString::number(pump->IElecNom() * fSys.NPumpsEParall, 'f', 1) +
                                                   QStringLiteral(" A")));
  } else {
    fPumpFigures->setText(PmpLine(UiText("UiPumpingOperPower"), UiText("UiStandaloneNA")));
  }
  // The pump's own group first; when it says nothing of weight, the whole pumping check.
  const tErrOptions pumpGroup = tErrOptions::FromBits(4098);
  tErrorRec check = fVariant.VerifSystem({eoDialog}, ecNone);
  if (check.GetSeverity() < esWellDef) check = fVariant.VerifSystem(pumpGroup, ecNone);
  const QString text = QString::fromStdString(check.EMessage);
  fPumpWarning->setText(text);
  fPumpWarning->setVisible(!text.isEmpty());
  fPumpWarning->setStyleSheet(QStringLiteral("background-color: #F8E8DE; padding: 4px; color: %1;").arg(SystemCheckColor(check)));
}

void TSystemPumpingForm::ShowSubArrayPage() {
  const bool hasModule = fSub->PVModule != nullptr && !fSub->NomFPann.empty();
  const bool valid = hasModule && fSub->PVModule->IsValidModel();
  fModule->setText(hasModule ? QString::fromStdString(fSub->NomFPann) : UiText("UiStandaloneChooseModule"));
  fOpenModule->setEnabled(hasModule);
  FillControlModes();
  const bool hasController = fSub->Controller != nullptr;
  fController->setText(hasController && !TrimSpaces(fSub->NomFController).empty()
                           ? QString::fromStdString(fSub->NomFController)
                           : UiText("UiPumpingNewController"));
  fOpenController->setEnabled(hasController);
  if (valid) {
    TPVModule& m = *fSub->PVModule;
    m.MiseAJourPMax(1000, 25, fSub->ProjectDesign());
    fArrayFigures->setText(
        PmpLine(UiText("UiStandaloneNModules"), QString::number(fSub->NModuleTot(0))) + QStringLiteral("   ") +
        PmpLine(UiText("UiStandaloneArrayNomPower"),
                QString::fromStdString(ReStrSignif(fSub->PNomPV(0, 0), 0, 3, 3)) + QStringLiteral(" kWp")) +
        QLatin1Char('\n') +
        QStringLiteral("Vmpp: %1 V   Impp: %2 A")
            .arg(QString::number(m.VMppOper * fSub->NModSerie, 'f', 0),
                 QString::fromStdString(ReStrSignif(m.IMppOper * fSub->NStringCh, 0, 3, 3))));
  } else {
    fArrayFigures->clear();
  }
  const tErrorRec check = fVariant.VerifSystem({eoDialog}, ecNone);
  const QString text = QString::fromStdString(check.EMessage);
  fArrayWarning->setText(text);
  fArrayWarning->setVisible(!text.isEmpty());
  fArrayWarning->setStyleSheet(QStringLiteral("background-color: #F8E8DE; padding: 4px; color: %1;").arg(SystemCheckColor(check)));
}

void TSystemPumpingForm::FillControlModes() {
  const auto* pump = dynamic_cast<const TPump*>(fSys.Pump.get());
  const bool ac = pump != nullptr && pump->MotorType >= mtACMono;
  fMode->clear();
  for (tTypeRegulPmp m : OfferedControlModes(ac, fSys.NPumpsEParall))
    fMode->addItem(UiText(ControlModeKey(m), toCapital), static_cast<int>(m));
  fMode->setCurrentIndex(fMode->findData(fModeApplied));
}

void TSystemPumpingForm::OnChangeControlMode(int aMode) {
  if (TransferController().RestoreVariables() != 0) return;
  const auto mode = static_cast<tTypeRegulPmp>(aMode);
  if (mode != fModeApplied) {
    const tErrorRec check = fSys.VerifPmpControlChoice(mode, tErrOptions::FromBits(2), ecNone);
    if (check.ErrCode != ecNone) {
      const bool fatal = check.GetSeverity() == esFatal;
      UiMessages().Tell(this, QString::fromStdString(check.EMessage),
                        fatal ? UiText("Error", toCapital) : UiText("Warning", toCapital), mtWarning);
      // A fatal answer keeps the mode the sub-array works with.
      if (fatal) {
        fMode->setCurrentIndex(fMode->findData(fModeApplied));
        return;
      }
    }
  }
  const bool mppt = mode == rpMPPT_DCConv || mode == rpMPPT_Batt || mode == rpMPPT_ACInv || mode == rpMPPT_Batt_ACInv;
  const bool fixed = mode == rpDC_DCConv || mode == rpDC_Cascade || mode == rpDC_ACInv || mode == rpDC_Batt_ACInv;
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
  // The universal controller of the mode, whose parameters follow the system.
  auto c = std::make_unique<TPmpController>();
  c->SetParentObj(fSub);
  if (mppt || fixed) c->Converter = std::make_unique<TConverter>(c.get());
  c->SetConverterFromType(mode);
  c->TypeRegulPmp = mode;
  c->NomF = GetUniversalNameFromTypeRegulPmp(mode);
  fSub->Controller = std::move(c);
  fSub->NomFController = fSub->Controller->NomF;
  fSub->SetCalcul2Bit(sa_bits::kUniversalController, !fSub->NomFController.empty());
  fSub->SetSimulParEdited();
  fModeApplied = mode;
  TransferController().SetActualSender(fMode);
  Refresh();
}

void TSystemPumpingForm::OnChoosePump() {
  if (TransferController().RestoreVariables() != 0) return;
  std::unique_ptr<TObjPV> chosen = ChooseComponent ? ChooseComponent(pvPump) : nullptr;
  auto* pump = dynamic_cast<TPump*>(chosen.get());
  if (pump == nullptr) return;
  chosen.release();
  fSys.Pump.reset(pump);
  pump->SetParentObj(&fSys);
  fSys.NomFPump = pump->NomF;
  fSys.RAZModifBit(9);
  fSys.SetSimulParEdited();
  Adjust(kPumpingOnPump);
  TransferController().SetActualSender(fPump);
  Refresh();
}

void TSystemPumpingForm::OnChooseModule() {
  if (TransferController().RestoreVariables() != 0) return;
  std::unique_ptr<TObjPV> chosen = ChooseComponent ? ChooseComponent(pvModule) : nullptr;
  auto* module = dynamic_cast<TPVModule*>(chosen.get());
  if (module == nullptr) return;
  chosen.release();
  fSub->PVModule.reset(module);
  module->SetParentObj(fSub);
  fSub->NomFPann = module->NomF;
  fArray.SetSimulParEdited();
  if (module->IsValidModel()) Adjust(kPumpingOnPumpCounts);
  TransferController().SetActualSender(fModule);
  Refresh();
}

void TSystemPumpingForm::OnOpen(TObjPV* aComponent, std::string& bFileName, TObjPV& aOwner) {
  if (aComponent == nullptr || !OpenComponent) return;
  const int r = OpenComponent(*aComponent);
  if (r == 13 || r == 14) {
    bFileName = aComponent->NomF;
    aOwner.SetSimulParEdited();
  }
  TransferController().ClearActualSender();
  Refresh();
}

void TSystemPumpingForm::ModelGivenBack() {
  // The array given back holds new sub-arrays: the one the dialog showed is gone.
  fSub = nullptr;
}

int TSystemPumpingForm::CanClose() {
  fSys.PreSizingPMissing = fPreSizing->RequiredLOL;
  fSys.PreSizingPNJours = fPreSizing->NJourStock;
  if (fArray.IsEqual(*fArrayPrepared) != 0 || fSys.IsEqual(*fSysPrepared) != 0) fArray.SetSimulParEdited();
  return mrOk;
}

}  // namespace tarvik::ui
