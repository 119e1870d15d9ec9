/*
 * Sizes the effective sub-array of a variant that feeds a DC grid. The entries are bound straight
 * to the variant's system and sub-array, so they act on the model while the dialog is open.
 * AjusteArray works out the series and string counts, and Refresh recomputes the figures and
 * warnings from the model after a change. Sizing, choosing or opening a module first calls
 * RestoreVariables and stops when it returns nonzero. On closing with OK, the model is compared
 * with the copies taken in the constructor to tell whether anything changed.
 */
#include "ui/gridsystem/dc_grid_form.h"

#include <QButtonGroup>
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
#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/system/dc_grid_sizing.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/framework/button_row.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/typed_bindings.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/grid_system_rules.h"
#include "ui/gridsystem/system_schema_form.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// The colour number holds red in its low byte and blue in its third, while a style sheet wants
// #RRGGBB, so the bytes are written lowest first. For example, 0xCD0000 gives 00, 00, cd and so
// "#0000cd", a blue. Each byte is padded to two digits; without that a zero byte would shorten the
// text and spoil the colour.
QString DcGridColor(const tErrorRec& aRec) {
  const uint32_t c = GetErrorColor(aRec.ErrCode, 0xCD0000);
  return QStringLiteral("#%1%2%3")
      .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// The sub-array keeps ownership. The pointer is stale once PVModule is reset, as OnChooseModule
// does, so fetch it again instead of keeping it.
TPVModule* DcGridModule(TSubArray& aSub) { return aSub.PVModule.get(); }

// Stricter than having a module file: the model must also pass its own check. Refresh uses the
// difference between the two to show the invalid-module warning.
bool DcGridValidModule(TSubArray& aSub) {
  const TPVModule* m = DcGridModule(aSub);
  return m != nullptr && !aSub.NomFPann.empty() && m->IsValidModel();
}

}  // namespace

// The initializers dereference the system and the main array without a check, and the later
// methods do the same with fSub. The caller must therefore make sure that all three exist, as the
// Execute taking a variant does.
TSystemegridDCForm::TSystemegridDCForm(QWidget* aParent, TVCalcul& bVariant)
    : TFormAnc(aParent, QStringLiteral("SystemegridDCForm")),
      fVariant(bVariant),
      fSys(*bVariant.Systeme),
      fArray(*bVariant.GetMainArray()),
      fSub(bVariant.GetMainArray()->SubArrayEff()) {
  SetHelpScreen(kDcGridHelpTopic);
  SetCaption(this, "UiDCGridSystemTitle");
  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  layout->addLayout(columns);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);

  auto* presizing = new QGroupBox(this);
  SetCaption(presizing, {"PresizingHelp", toCapital});
  auto* pg = new QGridLayout(presizing);
  fPlanned = AddEditRow(pg, 0, {"EnterPlannedPower", toCapital}, uikWp, QStringLiteral("PrePowerEdit"));
  left->addWidget(presizing);

  auto* dcGrid = new QGroupBox(this);
  SetCaption(dcGrid, {"DCGridCharacteristics", toCapital});
  auto* dg = new QGridLayout(dcGrid);
  AddEditRow(dg, 0, {"MainPowerSupplyNominalVoltage", toCapital}, uiV, QStringLiteral("VoltageNomEdit"));
  AddEditRow(dg, 1, {"MaximumSafetyVoltageAtThePVarr_", toCapital}, uiV, QStringLiteral("VoltageMaxEdit"));
  AddEditRow(dg, 2, {"LigLoss", toCapital}, uimOhm, QStringLiteral("PV_UserResistEdit"));
  AddEditRow(dg, 3, {"PowerSupplyToUserLineResistanceIncl_", toCapital}, uimOhm,
             QStringLiteral("Supply_UserResEdit"));
  fLoss = AddRow(dg, 4, "UiDCGridLineLoss", new QLabel(dcGrid), TRowUnit::Text(QStringLiteral("%")),
                 QStringLiteral("LossLabel"));
  auto* regul = new QGroupBox(dcGrid);
  regul->setObjectName(QStringLiteral("GroupBox1"));
  SetCaption(regul, {"RegulationBehaviourAtVmax", toCapital});

  auto* rg = new QVBoxLayout(regul);
  // The index ties a button's caption and object name to the value bound in OnExecute, so both
  // arrays must keep the same order. The names do not follow the captions word for word:
  // StringsCutRadioB carries the CutModulesSerie text.
  const char* keys[3] = {"GeneralCut", "CutModuleStrings", "CutModulesSerie"};
  const char* names[3] = {"GeneralCutRadioB", "ParallCutRadioB", "StringsCutRadioB"};
  for (int i = 0; i < 3; ++i) {
    fRegul[i] = new QRadioButton(regul);
    fRegul[i]->setObjectName(QLatin1String(names[i]));
    SetCaption(fRegul[i], {keys[i], toCapital});
    rg->addWidget(fRegul[i]);
  }

  auto* cutHelp = new QPushButton(QStringLiteral("?"), regul);
  cutHelp->setObjectName(QStringLiteral("HelpCutBtn"));
  cutHelp->setMaximumWidth(32);
  rg->addWidget(cutHelp);
  connect(cutHelp, &QPushButton::clicked, this, [this] { WHelp(kDcGridCutHelpTopic); });
  dg->addWidget(regul, 5, 0, 1, 3);
  left->addWidget(dcGrid);
  left->addStretch(1);

  auto* module = new QGroupBox(this);
  module->setObjectName(QStringLiteral("ModuleGroupB"));
  // Its title is made of two texts (SetTextLanguage).
  auto* mg = new QGridLayout(module);
  fModule = new QLabel(module);
  fModule->setObjectName(QStringLiteral("ModuleLabel"));
  fModule->setWordWrap(true);
  mg->addWidget(fModule, 0, 0, 1, 2);
  auto* choose = new QPushButton(module);
  choose->setObjectName(QStringLiteral("ModuleChooseBtn"));
  SetCaption(choose, {"Select", toCapital});
  mg->addWidget(choose, 0, 2);
  fOpenModule = new QPushButton(module);
  fOpenModule->setObjectName(QStringLiteral("ModuleOpenBtn"));
  SetCaption(fOpenModule, {"Open", toCapital});
  mg->addWidget(fOpenModule, 0, 3);
  // The module is chosen in the database's choice window, with its makers, availabilities and sorts: the dialog
  // sizes one module kind and has no room for the grid dialog's three lists beside its figures.
  connect(choose, &QPushButton::clicked, this, [this] { OnChooseModule(); });
  connect(fOpenModule, &QPushButton::clicked, this, [this] { OnOpenModule(); });
  fModuleWarning = new QLabel(module);
  fModuleWarning->setObjectName(QStringLiteral("ModuleWarningLabel"));
  fModuleWarning->setStyleSheet(QStringLiteral("color: #CD0000;"));
  mg->addWidget(fModuleWarning, 1, 0, 1, 4);
  fNeeded = AddRow(mg, 2, {"ApproxNeededModules", toCapital}, new QLabel(module), {}, QStringLiteral("ModNeededVLabel"));
  // The module's sizing voltages under their one caption.
  fModuleFigures = AddRow(mg, 3, {"SizingVoltage", toSpaceColonAfter}, new QLabel(module), {},
                          QStringLiteral("ModuleFiguresLabel"));
  if (QLabel* oper = RowCaption(fModuleFigures)) oper->setObjectName(QStringLiteral("ModOperLabel"));
  right->addWidget(module);

  auto* design = new QGroupBox(this);
  SetCaption(design, {"PVArrayDesign", toCapital});
  auto* ag = new QGridLayout(design);
  fNSerie = AddEditRow(ag, 0, {"ModulesInSeries", toCapital}, {}, QStringLiteral("NModSerieEdit"));
  fSerieDefault = new QCheckBox(design);
  fSerieDefault->setObjectName(QStringLiteral("NModSerieCheckB"));
  SetCaption(fSerieDefault, {"Automatic", toCapital});
  ag->addWidget(fSerieDefault, 0, 3);
  // The strings: "number of modules" ... "in parallel" around the edit (SetTextLanguage).
  fNStrings = AddEditRow(ag, 1, TTextKey(), TRowUnit("inParallel"), QStringLiteral("NModParallEdit"));
  // This label takes the caption column of the strings row, whose own key is left empty, because
  // its text needs a parameter that a plain caption key does not carry.
  auto* stringsCaption = new QLabel(design);
  stringsCaption->setObjectName(QStringLiteral("Label3"));
  ag->addWidget(stringsCaption, 1, 0);
  fStringsDefault = new QCheckBox(design);
  fStringsDefault->setObjectName(QStringLiteral("NModParallCheckB"));
  SetCaption(fStringsDefault, {"Automatic", toCapital});
  ag->addWidget(fStringsDefault, 1, 3);
  auto* size = new QPushButton(design);
  size->setObjectName(QStringLiteral("ArraySpeedB"));
  SetCaption(size, "UiDCGridSizeArray");
  ag->addWidget(size, 2, 1);
  // The entries still in the edits are taken over first, so the sizing works with the planned
  // power and voltage on screen. It overwrites both counts, even those typed by hand.
  connect(size, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0) return;
    AjusteArray();
    Refresh();
  });
  fArrayOper = new QLabel(design);
  fArrayOper->setObjectName(QStringLiteral("ArrayOperVLabel"));
  SetCaption(fArrayOper, {"OperatingConditions", toCapital});
  ag->addWidget(fArrayOper, 3, 0, 1, 4);
  fFigures = new QLabel(design);
  fFigures->setObjectName(QStringLiteral("ArrayFiguresLabel"));
  ag->addWidget(fFigures, 4, 0, 1, 4);
  right->addWidget(design);
  right->addStretch(1);

  fWarning = new QLabel(this);
  fWarning->setObjectName(QStringLiteral("WarningLabel"));
  fWarning->setWordWrap(true);
  layout->addWidget(fWarning);
  AddButtonRow(layout, brOKCancel | brHelp);
  ButtonRow()->AddButton(QStringLiteral("SchemaBtn"), {"Sketch", toCapital},
                         [this] { TSystemSchemaForm::ShowSchema(this, QStringLiteral("SysResDC.BMP")); });

  // Cancel gives back all the dialog changes, from before opening makes the system a DC grid: the array with its
  // module, and the system with the DC grid's figures.
  fArrayCopy = &KeepWholeCopy(fArray);
  fSysCopy = &KeepWholeCopy(fSys);
  TakeWholeCopies();

  // Held in a member that can be replaced, so OnChooseModule depends only on getting an object or
  // null. Ownership passes to the caller; on any result but mrOk the function returns null and a
  // chosen object is destroyed here.
  ChooseModule = [this]() -> std::unique_ptr<TObjPV> {
    int no = 0;
    std::unique_ptr<TObjPV> chosen;
    const int r = ChoixObjetPV(this, pvModule, kChoiceReturnsObject | kChoiceOKBtn | kChoiceCancelBtn, no, chosen);
    return r == mrOk ? std::move(chosen) : nullptr;
  };
}

TSystemegridDCForm::~TSystemegridDCForm() = default;

// The flag is cleared before the checks, so a caller reads false when the dialog could not open.
// The checks cover just what the constructor and the methods dereference. A change is reported
// only together with mrOk.
int TSystemegridDCForm::Execute(QWidget* aParent, TVCalcul& bVariant, bool* bChanged) {
  if (bChanged != nullptr) *bChanged = false;
  if (!bVariant.Systeme || bVariant.GetMainArray() == nullptr || bVariant.GetMainArray()->SubArrayEff() == nullptr)
    return mrCancel;
  TSystemegridDCForm form(aParent, bVariant);
  const int result = form.Execute();
  if (bChanged != nullptr) *bChanged = result == mrOk && form.Changed();
  return result;
}

void TSystemegridDCForm::OnExecute() {
  WriteLogMsg("In, VCalcul = " + fVariant.NomF, "SystemegridDCForm", "OnExecute", ltNorm);
  TTransferController& t = TransferController();
  fSys.SystemType = stDCGrid;
  // Without a project both temperatures keep the values they already have in the form. They only
  // label the figures in Refresh and do not enter the calculations there.
  if (fVariant.Projet) {
    fTRefVoc = fVariant.Projet->DesignTempMin;
    fTRefOper = fVariant.Projet->TempOper;
  }
  const TTransferControlOptions clip = tcoForceMinMaxNoMsg;
  t.AddRecReal(kDcPlannedPowerId, {.NCar = 8, .NDec = 1, .Options = clip}, fSub->PNomSizing, fPlanned);
  t.AddRecReal(kDcVNomId, {.NCar = 6, .NDec = 0, .Min = 1, .Max = 5000, .Options = clip}, fSys.VNomAlim,
               Named<QLineEdit>(QStringLiteral("VoltageNomEdit")));
  t.AddRecReal(kDcVMaxId, {.NCar = 6, .NDec = 0, .Min = 1, .Max = 5000, .Options = clip}, fSys.VPVMax,
               Named<QLineEdit>(QStringLiteral("VoltageMaxEdit")));
  // The factor 1000 turns the stored ohms into the milliohms shown beside the edit: a stored 0.015
  // appears as 15.0. Code that reads RResPV or RResAlim directly gets ohms.
  t.AddRecReal(kDcRPVId, {.NCar = 8, .NDec = 1, .Min = 0, .Max = 10000, .Mult = 1000, .Options = clip}, fSys.RResPV,
               Named<QLineEdit>(QStringLiteral("PV_UserResistEdit")));
  t.AddRecReal(kDcRAlimId, {.NCar = 8, .NDec = 1, .Min = 0, .Max = 10000, .Mult = 1000, .Options = clip},
               fSys.RResAlim, Named<QLineEdit>(QStringLiteral("Supply_UserResEdit")));
  // Button i stores i + 1, so TypeRegul takes 1, 2 or 3 in the order of the buttons. The ids count
  // up from kDcRegulGeneralId in the same order.
  for (int i = 0; i < 3; ++i)
    AddRecRadioButtonVar<int16_t>(t, kDcRegulGeneralId + i, static_cast<int16_t>(i + 1), fSys.TypeRegul, fRegul[i]);
  t.AddRecInt(kDcNSerieId, 1, 1000, fSub->NModSerie, fNSerie);
  t.AddRecInt(kDcNStringsId, 1, 2000, fSub->NStringCh, fNStrings);
  // The automatic counts only as defaults at opening: the stored counts stay.
  if (fSub->PNomSizing > 1e-9) {
    // AjusteArray writes the counts into the sub-array as well as into the defaults, so they are
    // saved and put back around it. With 14 modules stored and 15 computed, the sub-array stays at
    // 14 and only fNSerieDefault becomes 15.
    const int32_t nSerie = fSub->NModSerie, nStrings = fSub->NStringCh;
    AjusteArray();
    fSub->NModSerie = nSerie;
    fSub->NStringCh = nStrings;
  }
  // Only the planned power and the nominal voltage size the array again. Any other entry just
  // refreshes the figures; sizing there too would overwrite a count the user has just typed.
  t.OnVariableChanged = [this] {
    QWidget* s = TransferController().ActualSender();
    if (s == fPlanned || s == Named<QLineEdit>(QStringLiteral("VoltageNomEdit"))) AjusteArray();
    Refresh();
  };
  Refresh();
}

// Sets the texts that a single caption key cannot express, after the base class has set the keyed
// ones. Widgets are found by object name, so renaming one in the constructor silently loses its
// text or hint here.
void TSystemegridDCForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("UiDCGridSystemTitle") + QStringLiteral(", ") + UiText("Variant", toCapital) +
                 QStringLiteral("  \"") + QString::fromStdString(fVariant.Comment) + QLatin1Char('"'));
  // The hints that say more than the captions.
  const auto hint = [this](const QString& aName, const QString& aText) {
    if (auto* w = findChild<QWidget*>(aName)) w->setToolTip(aText);
  };
  hint(QStringLiteral("GroupBox1"), UiText("RegulationBehaviourAtVmax", toCapital));
  hint(QStringLiteral("StringsCutRadioB"), UiText("CutModulesSerie", toCapital));
  hint(QStringLiteral("ModOperLabel"), UiText("SizingVoltage", toCapital));
  if (QLabel* supply = RowCaption(Named<QLineEdit>(QStringLiteral("Supply_UserResEdit"))))
    supply->setToolTip(UiText("InclSupplyInternalRes"));
  if (auto* module = findChild<QGroupBox*>(QStringLiteral("ModuleGroupB")))
    module->setTitle(UiText("Select", toCapital) + UiText("Modules", toSpaceBefore));
  if (auto* strings = findChild<QLabel*>(QStringLiteral("Label3")))
    strings->setText(QString::fromStdString(T("NumberOfXX", {T("Modules")}, toCapital)));
}

// Computes both counts from the planned power, the nominal voltage and the module. Without a valid
// module it returns false before touching anything, so the old counts and defaults stay. It does
// not update the controls; callers run Refresh afterwards to show the result.
bool TSystemegridDCForm::AjusteArray() {
  if (!DcGridValidModule(*fSub)) return false;
  TPVModule& m = *DcGridModule(*fSub);
  // Must come before VMppOper is read below, as it brings the module's operating values up to date
  // for the sub-array's project settings.
  m.MiseAJourPMax(1000, 25, fSub->ProjectDesign());
  const double ratio = GlobalParams().GetVal(pi_ArrSystVnomRatio, 0.96);
  fSub->NModSerie = DcGridSeriesCount(fSys.VNomAlim, m.VMppOper, ratio);
  fNSerieDefault = fSub->NModSerie;
  // The series count has to be settled first, because the number of strings for the planned power
  // depends on how many modules each string holds.
  fSub->NStringCh = DcGridStringCount(fSub->PNomSizing, m.PNom, fSub->NModSerie);
  fNStringsDefault = fSub->NStringCh;
  // The counts the system is simulated with changed: its results are no longer its own.
  fSys.SetSimulParEdited();
  return true;
}

// Rebuilds everything shown from the model, so it can run after any change. It tells two states
// apart: hasFile, a module with a file name, and valid, where the model also passes its check. The
// module's values are read only under one of these, since m may be null.
void TSystemegridDCForm::Refresh() {
  TTransferController& t = TransferController();
  TPVModule* m = DcGridModule(*fSub);
  const bool hasFile = m != nullptr && !fSub->NomFPann.empty();
  const bool valid = DcGridValidModule(*fSub);
  fModule->setText(hasFile ? QString::fromStdString((m->Commercial ? m->Commercial->Manuf_Model() + "  " : std::string()) +
                                                    "(" + fSub->NomFPann + ")")
                           : UiText("UiDCGridChooseModule"));
  fOpenModule->setEnabled(hasFile);
  fModuleWarning->setVisible(hasFile && !valid);
  fModuleWarning->setText(UiText("InvalidPVModule", toCapital) + QLatin1Char(' ') + UiText("PleaseCheckItsParameters"));
  const int needed = hasFile ? DcGridModulesNeeded(fSub->PNomSizing, m->PNom) : 0;
  // Hands the counts last computed by AjusteArray to the Automatic boxes as their defaults. These
  // may differ from the counts in the sub-array, which can be typed by hand.
  t.SetDefault(t.GetTransferControl(kDcNSerieId), fSerieDefault, fNSerieDefault);
  t.SetDefault(t.GetTransferControl(kDcNStringsId), fStringsDefault, fNStringsDefault);
  // With no planned power there is nothing to derive a count from, so Automatic is offered only
  // when at least one module is needed.
  fSerieDefault->setEnabled(hasFile && needed > 0);
  fStringsDefault->setEnabled(hasFile && needed > 0);
  // The sizing voltages need a module file, the modules needed a planned power too, the array's values a valid
  // module.
  const auto enableRow = [this](QWidget* aValue, bool aOn) {
    aValue->setEnabled(aOn);
    if (QLabel* c = RowCaption(aValue)) c->setEnabled(aOn);
  };
  enableRow(fModuleFigures, hasFile);
  enableRow(fNeeded, hasFile && fSub->PNomSizing > 0);
  fArrayOper->setEnabled(valid);
  fFigures->setEnabled(valid);
  fNeeded->setText(hasFile ? QString::number(needed) : QString());
  // Stays 0 without a valid module, so the loss row then reads "0.0" while the other figures are
  // emptied.
  double loss = 0;
  if (valid) {
    // Repeated here, although AjusteArray does it too, because a refresh can follow a change that
    // did not size the array.
    m->MiseAJourPMax(1000, 25, fSub->ProjectDesign());
    loss = DcGridLineLossPc(fSys.RResPV, m->IMax, fSub->NStringCh, m->VMax, fSub->NModSerie);
    const QString oper = QString::number(fTRefOper, 'f', 0), voc = QString::number(fTRefVoc, 'f', 0);
    // The four texts are passed in one arg call, which fills all places in a single pass. The
    // figures below rely on this too, where %1 occurs four times and receives the operating
    // temperature each time.
    fModuleFigures->setText(QStringLiteral("Vmpp (%1 °C): %2 V   Voc (%3 °C): %4 V")
                                .arg(oper, QString::number(m->VMppOper, 'f', 1), voc, QString::number(m->VocMax, 'f', 1)));
    // Module power times the number of modules, from W to kW: 280 W with 15 in series and 10
    // strings gives 280 * 15 * 10 / 1000 = 42 kW.
    const double pOper = m->PMppOper * fSub->NModSerie * fSub->NStringCh / 1000.0;
    // Modules in series add their voltages and parallel strings add their currents. With 15 in
    // series at 30 V and 10 strings at 9 A, the label shows 450 V and 90 A.
    fFigures->setText(QStringLiteral("Vmpp (%1 °C): %2 V   Voc (%3 °C): %4 V\nImpp (%1 °C): %5 A   Isc (%1 °C): %6 A\n")
                          .arg(oper, QString::number(fSub->NModSerie * m->VMppOper, 'f', 0), voc,
                               QString::number(fSub->NModSerie * m->VocMax, 'f', 0),
                               QString::number(fSub->NStringCh * m->IMppOper, 'f', 0),
                               QString::number(fSub->NStringCh * m->IscOper, 'f', 0)) +
                      UiText("Array_sOperatingPower", toCapital) +
                      QStringLiteral(": %1 kW (%2 °C)   ").arg(QString::fromStdString(ReStrSignif(pOper, 0, 3, 3)), oper) +
                      UiText("Array_sNominalPower", toCapital) +
                      QStringLiteral(": %1 kWp   ").arg(QString::fromStdString(ReStrSignif(fSub->PNomPV(0, 0), 0, 3, 3))) +
                      UiText("NumberOfModules", toCapital) + QStringLiteral(": %1").arg(fSub->NModuleTot(0)));
  } else {
    // Without a valid module the array has no figures to show.
    fModuleFigures->clear();
    fFigures->clear();
  }
  fLoss->setText(QString::number(loss, 'f', 1));
  // Checks the whole variant, not just the entries of this dialog, and runs even without a valid
  // module. An empty message hides the label; otherwise the error code chooses the text colour.
  const tErrorRec check = fVariant.VerifSystem({}, ecNone);
  fWarning->setVisible(!check.EMessage.empty());
  fWarning->setText(QString::fromStdString(check.EMessage));
  fWarning->setStyleSheet(QStringLiteral("background-color: #DEE8F8; padding: 4px; color: %1;").arg(DcGridColor(check)));
  // Comes last, so that the controls receive the counts and defaults as they stand after this
  // refresh.
  t.StoreVariables();
}

// Replaces the sub-array's module and sizes the array for it. Leaving the choice window without a
// module, or with an object of another kind, changes nothing in the sub-array's module or counts.
void TSystemegridDCForm::OnChooseModule() {
  if (TransferController().RestoreVariables() != 0) return;
  std::unique_ptr<TObjPV> chosen = ChooseModule ? ChooseModule() : nullptr;
  auto* module = dynamic_cast<TPVModule*>(chosen.get());
  if (module == nullptr) return;
  // Released only once the cast has succeeded; until then the unique_ptr still destroys an object
  // of the wrong kind. The reset that follows destroys the previous module, so no pointer to it
  // may be used afterwards.
  chosen.release();
  fSub->PVModule.reset(module);
  module->SetParentObj(fSub);
  // The file name has to follow the module, as an empty one makes the rest of the dialog treat the
  // sub-array as having no module.
  fSub->NomFPann = module->NomF;
  fArray.SetSimulParEdited();
  AjusteArray();
  TransferController().SetActualSender(fModule);
  Refresh();
}

// Opens the module the sub-array holds, not a copy made here. The counts are not sized again
// afterwards; Refresh only recomputes the figures with the module as it now is.
void TSystemegridDCForm::OnOpenModule() {
  if (TransferController().RestoreVariables() != 0) return;
  TPVModule* m = DcGridModule(*fSub);
  if (m == nullptr) return;
  const int r = TPVModuleForm::Run(this, *m, 1);
  // These two results take over the file name, which may have changed in the module's dialog, and
  // mark the sub-array as edited. After any other result only the display is renewed.
  if (r == 13 || r == 14) {
    fSub->NomFPann = m->NomF;
    fSub->SetSimulParEdited();
  }
  Refresh();
}

// From here on neither Refresh nor AjusteArray may run, since both dereference fSub without a
// check.
void TSystemegridDCForm::ModelGivenBack() {
  // The array given back holds new sub-arrays: the one the dialog showed is gone.
  fSub = nullptr;
}

int TSystemegridDCForm::CanClose() {
  // Each group of entries marks its own owner as edited: the regulation mode belongs to the
  // system, the two counts to the sub-array.
  if (ModifValues({kDcRegulGeneralId, kDcRegulStringsId, kDcRegulSerieId})) fSys.SetSimulParEdited();
  if (ModifValues({kDcNSerieId, kDcNStringsId})) fSub->SetSimulParEdited();
  // A DC grid the dialog was given as it stands (a new project's, the array taken over on opening) is no change.
  const TMainArray* arrayAtOpen = fArrayCopy->AtOpen();
  const TSysteme* sysAtOpen = fSysCopy->AtOpen();
  // A missing opening copy counts as a change, since nothing can then prove the model equal.
  // IsEqual returns a number here, and anything but 0 is taken as a difference. The order matters:
  // the null tests guard the two dereferences after them.
  fChanged = arrayAtOpen == nullptr || sysAtOpen == nullptr || ArrayChanged(fArray, *arrayAtOpen) ||
             fSys.IsEqual(*sysAtOpen, 0xFFFFFFFFu, true) != 0;
  return mrOk;
}

}  // namespace tarvik::ui
