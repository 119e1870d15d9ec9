/*
 * Edits a battery charge controller directly on the caller's object, with a copy taken at opening
 * that can restore it. Prepare chooses the controller and, if needed, lends it a battery;
 * OnExecute then fills in derived currents and thresholds before binding the pages. While the
 * dialog is open, StoreVariables is the central refresh: it applies cross-page effects and then
 * stores the active page. CanClose validates, compares a working copy with the opening state and
 * decides between restoring, saving and copying back. The lent battery belongs to the dialog, so
 * the controller's pointer to it must be put back before the dialog goes.
 */
#include "ui/components/controller/sa_controller_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "base/databases/database_lists.h"
#include "base/objects/commercial.h"
#include "base/objects/obj_pv_types.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "components/storage/storage_views.h"
#include "plot/content/curve_set_plot.h"
#include "ui/components/common/component_save_flow.h"
#include "ui/components/common/component_texts.h"
#include "ui/components/common/effic_profile_editor.h"
#include "ui/components/common/effic_profile_widget.h"
#include "ui/components/pvmodule/voltage_optimise_session.h"
#include "ui/components/common/save_component_form.h"
#include "ui/components/controller/controller_rules.h"
#include "ui/components/controller/regul_threshold_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/files/clipboard_str.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

TSAControllerForm::TSAControllerForm(QWidget* aParent) : TComponentForm(aParent, QStringLiteral("SAControllerForm")) {
  setObjectName(QStringLiteral("SAControllerForm"));
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(fPages, 1);
  for (QWidget* p : {BuildGeneralPage(), BuildThresholdsPage(), BuildMPPTPage(), BuildEfficiencyPage(),
                     BuildSecondPage(), BuildCommercialPage()})
    fPages->addTab(p, p->objectName());
  WatchPageControl(fPages);
  // Connected only after the pages are added, because QTabWidget already emits currentChanged when
  // its first tab is inserted, and OnChangePageControl must not run on a half-built form.
  connect(fPages, &QTabWidget::currentChanged, this, [this] { OnChangePageControl(); });
  AddComponentBar(layout,
                  {{tComponentButton::Paste, [this] { OnClickPaste(); }, "PasteFromClipboardFileOrExcel"},
                   {tComponentButton::Copy, [this] { OnClickExport(); }, "CopyToClipboardFileOrExcel"},
                   {tComponentButton::Print, [this] { OnClickPrint(); }}},
                  false);
  fPaste = BarButton(tComponentButton::Paste);
  resize(880, 640);
  // The pages rewrite the controller's technology, thresholds and converter at once: Cancel gives it back whole.
  fAtOpen = &KeepComponentCopy(ControllerDLG);
}

// The body runs before the member BatteryDlg is destroyed, so the controller is not left pointing
// at a deleted battery. After done() has released it already, the call changes nothing.
TSAControllerForm::~TSAControllerForm() { ReleaseDialogBattery(); }

// Returns 0 when Prepare refuses to open, otherwise the result of the modal loop.
int TSAControllerForm::Run(QWidget* aParent, const TObjPV* aVCalcul, TSAController* aController) {
  TSAControllerForm dlg(aParent);
  return dlg.Execute(aVCalcul, aController);
}

// The effective sub-array's controller takes precedence over aController, which serves only when
// the variant offers none. The only refusal is a missing controller; a default battery that cannot
// be read does not stop the opening.
bool TSAControllerForm::Prepare(const TObjPV* aVCalcul, TSAController* aController) {
  VCalcul = aVCalcul;
  ControllerDLG = aController;
  // With a variant, the controller of its effective sub-array.
  if (const auto* variant = StorageVariantViewOf(aVCalcul); variant != nullptr && variant->MainArray())
    if (const TSubArrayView* sa = variant->MainArray()->SubArrayEff(); sa != nullptr && sa->SAController() != nullptr)
      ControllerDLG = sa->SAController();
  // The parameter is redirected too, so that the null test and the battery handling below concern
  // the controller really edited.
  aController = ControllerDLG;
  if (aController == nullptr) {
    MessageBoxSafe(UiText("ControllerNotDef", toCapital), UiText("Error", toCapital), kMbWarningOk);
    return false;
  }
  // The copy is taken before the dialog sets anything up: Cancel gives back the controller the caller gave.
  TakeComponentCopy();
  // Remembered before any other battery is associated, null included, because ReleaseDialogBattery
  // puts this pointer back.
  fBatteryAtOpening = aController->BatterieReg;
  // Without a variant the default battery is lent even if the controller has one of its own.
  // Ownership passes to BatteryDlg only once the object read has proved to be a TBattery;
  // otherwise the association stays as it was.
  if (VCalcul == nullptr || aController->BatterieReg == nullptr) {
    std::unique_ptr<TObjPV> obj;
    const tErrorRec rec = ReadObjetPV(pvBattery, kCtlDefaultBattery + ObjPVTypeExt(pvBattery, true), obj);
    if (rec.HasNoErrorOrWarning() && dynamic_cast<TBattery*>(obj.get()) != nullptr) {
      BatteryDlg.reset(static_cast<TBattery*>(obj.release()));
      (void)aController->SetAssociatedBattery(BatteryDlg.get());
    }
  }
  return true;
}

int TSAControllerForm::Execute(const TObjPV* aVCalcul, TSAController* aController) {
  if (!Prepare(aVCalcul, aController)) return 0;
  return TFormAnc::Execute();
}

// Acts only while the controller still points at the dialog's own battery, so an association made
// in the meantime is kept and a second call is harmless.
void TSAControllerForm::ReleaseDialogBattery() {
  if (ControllerDLG != nullptr && BatteryDlg && ControllerDLG->BatterieReg == BatteryDlg.get())
    ControllerDLG->BatterieReg = fBatteryAtOpening;
}

void TSAControllerForm::done(int aResult) {
  TComponentForm::done(aResult);
  ReleaseDialogBattery();
}

QWidget* TSAControllerForm::Page(const char* aObjectName) const { return PageNamed(fPages, aObjectName); }

QWidget* TSAControllerForm::ActivePage() const { return fPages->currentWidget(); }

bool TSAControllerForm::IsActive(const char* aObjectName) const {
  return ActivePage() != nullptr && ActivePage()->objectName() == QLatin1String(aObjectName);
}

void TSAControllerForm::SetActivePage(const char* aObjectName) {
  if (QWidget* p = Page(aObjectName)) fPages->setCurrentWidget(p);
}

// Uses the reference currents and battery temperature currently held by the controller, so
// InitializeAllVariables must have set them beforehand.
tErrorRec TSAControllerForm::CheckController(tErrOptions aOptions) const {
  TSAController& c = *ControllerDLG;
  return c.VerifController(aOptions, ecNone, nullptr, c.UsesBackUp(), c.IRef_Charging, c.IRef_Discharging,
                           c.IRef_BackUp, c.TempBEff, 0);
}

void TSAControllerForm::ShowCheck(QLabel* aLabel, const tErrorRec& aRec) {
  if (aRec.HasErrorOrWarning()) {
    aLabel->setText(QString::fromStdString(aRec.EMessage));
    const QColor col = ComponentSeverityColor(aRec);
    aLabel->setStyleSheet(QStringLiteral("color: %1").arg(col.name()));
  } else {
    aLabel->clear();
  }
}

// The blue note on universal controllers appears only when the check found nothing, so it never
// covers an error or a warning.
void TSAControllerForm::ShowPageCheck(QLabel* aLabel) {
  const tErrorRec rec = CheckController(VerifOptions);
  ShowCheck(aLabel, rec);
  if (!rec.HasErrorOrWarning() && ControllerDLG->IsUniversal()) {
    aLabel->setText(UiText("UniversalController", toCapital | toColonAfter) +
                    UiText("ValuesSetAccToSystem", toPointAfter) + QLatin1Char('\n') +
                    UiText("YouCanAdjustEffic", toPointAfter));
    aLabel->setStyleSheet(QStringLiteral("color: blue"));
  }
}

bool TSAControllerForm::ClipboardHoldsController() const {
  std::string clip;
  if (Clipboard().GetText(clip) != TClipboardAccess::Done) return false;
  // The kind is tested first, then the length of the first line against CopySize. A text without a
  // line break counts as one line, since substr then takes it whole.
  return GetClipBObjKind(clip, CopySize) == 3 &&
         static_cast<int>(clip.substr(0, clip.find_first_of("\r\n")).size()) != CopySize;
}

// ---- Opening ----

namespace {
// The controller's specified and operating currents in the log, under a head line (the universal flag told).
void CtlLogCurrents(const TSAController& c, const std::string& aHead, const char* aMethod) {
  const std::string a = " " + TUnits::UName(uiA);
  WriteLogMsg(aHead + (c.IsUniversal() ? "Y" : "N") + "\nIMax_ChargeSpec = " + ReStr(c.IMax_ChargeSpec, 7, 2) + a +
                  "\nIMax_ChargeOper = " + ReStr(c.IMax_ChargeOper, 7, 2) + a + "\nIMax_DischSpec  = " +
                  ReStr(c.IMax_DischSpec, 7, 2) + a + "\nIMax_DischOper  = " + ReStr(c.IMax_DischOper, 7, 2) + a,
              "TSAControllerForm", aMethod, ltNorm);
}
}  // namespace

// The order matters: the derived values are set and a converter exists before the pages are bound
// to them. Until fOpened is set at the end, StoreVariables only passes through to the base class.
void TSAControllerForm::OnExecute() {
  TSAController& c = *ControllerDLG;
  CommercialDlg = c.Commercial.get();
  Component = ControllerDLG;
  NWarnings = 0;
  CtlLogCurrents(c, "*** Before InitializeAllVariables isUniversal = ", "OnExecute IN");
  InitializeAllVariables();
  IRefUpdated = false;
  // A controller without a converter gets one so that the converter pages have an object to work
  // on. CanClose removes it from the working copy when the technology uses none.
  if (!c.Converter) {
    c.Converter = std::make_unique<TConverter>(&c);
    c.Converter->VMppMin = 20;
    c.Converter->VMPPMax = 80;
    c.Converter->VAbsMax = 100;
    c.SetBit(kRegBitProfilAuto, true);
    (void)c.Converter->SetAutoProfile(0, false);
  }
  TComponentForm::OnExecute();
  CtlLogCurrents(c, "*** Input ControllerDlg: isUniversal = ", "OnExecute IN");
  BindGeneralPage();
  BindThresholdsPage();
  BindMPPTPage();
  BindEfficiencyPage();
  BindSizesPage();
  BindCommercialPage();
  CtlLogCurrents(c, "OnExecteOUT: isUniversal = ", "OnExecute OUT");
  fOpened = true;
  {
    // Selecting the first page must not run OnChangePageControl, which would start a refresh in
    // the middle of the opening.
    const QSignalBlocker block(fPages);
    SetActivePage("GeneralTab");
  }
}

// Recomputes what follows from the system and the battery: first the operating currents, then the
// reference currents, last the thresholds, whose conversion between voltage and state of charge
// needs those currents. StoreVariables calls it again when the lent battery changes size.
void TSAControllerForm::InitializeAllVariables() {
  TSAController& c = *ControllerDLG;
  if (c.IsUniversal()) {
    if (VCalcul != nullptr) {
      c.IMax_ChargeOper = c.IRefCharging(VCalcul, 0);
      c.IMax_DischOper = c.IRefDisCharging(VCalcul, 0);
      c.IMax_BackUpOper = c.IRefBackUp(VCalcul, 0);
      if (c.Converter) c.Converter->PNomConv = c.PNomConvRef(VCalcul);
    } else {
      // -9999 marks a current as undefined: a universal controller has no values of its own, and
      // without a variant there is no system to derive them from.
      c.IMax_ChargeOper = c.IMax_DischOper = c.IMax_BackUpOper = -9999;
    }
  } else {
    // Only the currents the controller does not control itself are replaced here; a controller
    // with load or back-up control keeps its own operating limit.
    if (!c.HasLoadControl()) c.IMax_DischOper = c.IRefDisCharging(VCalcul, 0);
    if (!c.HasBackUpControl()) c.IMax_BackUpOper = c.IRefBackUp(VCalcul, 0);
  }
  InitializeIRef_ForThresholds();
  // The thresholds are evaluated per battery pack: 60 A of charging over 3 packs in parallel
  // counts as 20 A. A count of zero or less is taken as 1, which avoids dividing by zero.
  const double n = c.NBattPackParall() > 0 ? c.NBattPackParall() : 1;
  const double iCh = c.IRef_Charging / n, iDis = c.IRef_Discharging / n, iBk = c.IRef_BackUp / n;
  if (c.IsUniversal() && c.BatterieReg != nullptr) c.RegTempBRef = c.BatterieReg->BattTempRef;
  c.TempBEff = c.RegTempBRef;
  // The specified side is the source and the other is derived: thresholds given as state of charge
  // yield the voltages, thresholds given as voltages yield the states of charge.
  if (c.SpecSOCThresholds()) {
    c.SetVEffFromSOCThresholds(c.BatterieReg, iCh, iDis, iBk, c.TempBEff);
    c.SetVRefFromSOCThresholds(c.BatterieReg, iCh, iDis, iBk, c.TempBEff);
  } else {
    // Both voltages must lie strictly inside their windows. A pair of 2.4 and 2.2 is kept, while
    // 2.1 for VChDeclRef, or a zero in either, brings in the defaults for the whole set.
    if (!(c.VChDeclRef > 2.1 && c.VChDeclRef < 2.7) || !(c.VChEnclRef > 2.0 && c.VChEnclRef < 2.5)) {
      // Out of the lead-acid window: the defaults of the battery's own technology when it is no lead-acid one.
      const TBattTechnol t = c.AssocBattTechnol();
      (void)c.SetDefaultThresholds(CtlIsLeadAcid(t) ? btPb_Sealed_Plates : t);
    }
    c.SetSOCFromVRefThresholds(c.BatterieReg, iCh, iDis, iBk, c.TempBEff);
    // The temperature correction needs no battery: the effective voltages follow even without one.
    for (int k = thChDecl; k <= thBkUpDecl; ++k) {
      // The cast relies on the threshold enumerators being consecutive from thChDecl to
      // thBkUpDecl.
      const auto ti = static_cast<TThreshIndex>(k);
      c.VEffAt(ti) = c.GetVThreshEffFromRef(c.RegTempBRef, c.VRefAt(ti));
    }
  }
}

// Charging and back-up currents are stored positive, discharging negative. These values overwrite
// what the user entered, which is why OnChangePageControl calls this only once.
void TSAControllerForm::InitializeIRef_ForThresholds() {
  TSAController& c = *ControllerDLG;
  c.HRef_Charging = 15;
  c.HRef_Discharging = 12;
  c.HRef_BackUp = 10;
  if (VCalcul == nullptr && c.IsUniversal()) {
    c.IRef_Charging = c.IRef_Discharging = c.IRef_BackUp = -9999;
  } else if (VCalcul == nullptr) {
    c.IRef_Charging = c.IMax_ChargeSpec;
    // The undefined mark is kept apart from the sign change: a limit of 30 A becomes -30 A, but
    // -9999 must not turn into a plausible-looking 9999.
    c.IRef_Discharging = c.IMax_DischSpec == -9999 ? -9999 : -c.IMax_DischSpec;
    c.IRef_BackUp = c.IMax_BackUpSpec;
  } else {
    c.IRef_Charging = c.IRefCharging(VCalcul, c.HRef_Charging);
    c.IRef_Discharging = -c.IRefDisCharging(VCalcul, c.HRef_Discharging);
    c.IRef_BackUp = c.IRefBackUp(VCalcul, c.HRef_BackUp);
  }
}

// ---- The update cycle ----

void TSAControllerForm::StoreVariables() {
  // fRefreshing stops recursion: a call arriving while a refresh is running, for instance from an
  // event handled during a message box, goes to the base class only.
  if (ControllerDLG == nullptr || !fOpened || fRefreshing) {
    TComponentForm::StoreVariables();
    return;
  }
  fRefreshing = true;
  TSAController& c = *ControllerDLG;
  fPaste->setVisible(VCalcul == nullptr && ClipboardHoldsController());
  // The technology decides the converter pages: taken before they are shown or hidden.
  if (IsActive("GeneralTab")) CtlApplyTechnology(c);
  const bool conv = c.HasConverter();
  const int mppt = fPages->indexOf(Page("MPPTTab")), eff = fPages->indexOf(Page("EfficiencyTab"));
  fPages->setTabVisible(mppt, conv);
  // An undefined or practically zero nominal power hides the efficiency page of a universal
  // controller only; the other converter controllers keep it.
  const bool noPower = c.Converter && (c.Converter->PNomConv == kConvUndef || c.Converter->PNomConv < 1e-9);
  fPages->setTabVisible(eff, conv && !(c.IsUniversal() && noPower));
  if (c.Converter) {
    fPages->setTabText(mppt, UiText(c.Converter->ModeOper == cvDCDC ? "DCDCConverter" : "MPPTconverter"));
    if (c.Converter->ModeOper == cvDCDC && c.Converter->VmppNom == kConvUndef) {
      // Within a variant the input voltage's default (the array's operating voltage), else 24 V.
      const TTransferControl* vmin = TransferController().GetTransferControl(kCtlVMppMinId);
      c.Converter->VmppNom = VCalcul != nullptr && vmin != nullptr && vmin->DefaultCtrl() != nullptr ? vmin->DefaultVal() : 24;
    }
  }
  if (BatteryDlg) {
    // AdjustSize changes the battery in place, so its former size is noted first. A capacity going
    // from 100 to 100.5 with the same number of cells recomputes nothing; going to 102, or any
    // change in cells, does.
    const double cap = BatteryDlg->CapNomC10;
    const int32_t cells = BatteryDlg->NCellSerie;
    BatteryDlg->AdjustSize(c.IMax_ChargeOper, 2.0);
    if (std::fabs(BatteryDlg->CapNomC10 - cap) > 1 || BatteryDlg->NCellSerie != cells) InitializeAllVariables();
  }
  // Runs only when one of the two power fields triggered the refresh. PNomConvA is read back
  // afterwards, so the form shows the power the converter really holds.
  if (c.HasConverter() && c.Converter && (SenderIs("PNomEdit") || SenderIs("ConvPowerEdit"))) {
    const double before = PNomConvA;
    c.Converter->Renormalize(PNomConvA);
    PNomConvA = c.Converter->PNomConv;
    // Another converter's power: the currents it charges and discharges with may follow, if the user says so
    // (a universal controller takes its currents from the system).
    if (const std::optional<double> scale = CtlCurrentsScale(before, PNomConvA); scale && !c.IsUniversal() &&
        MessageBoxSafe(UiText("AdjustMaxLoadCurr", toQuestionAfter), UiText("Warning", toCapital), kMbQuestionYesNo) == kIdYes)
      CtlScaleCurrents(c, *scale);
  }
  // The profile editor's bindings reach the converter through it: it follows a converter replaced by a paste.
  if (fEffEditor && c.Converter && fEffEditor->Converter() != c.Converter.get()) fEffEditor->Attach(c.Converter.get());
  // Only the page in view is stored, and before the base class takes its turn.
  if (IsActive("GeneralTab")) StoreVarGeneral();
  else if (IsActive("ThresholdsTab")) StoreVarThresholds();
  else if (IsActive("MPPTTab")) StoreVarMPPT();
  else if (IsActive("EfficiencyTab")) StoreVarEfficiency();
  else if (IsActive("SecondDataTab")) StoreVarSecond();
  else if (IsActive("CommercialTab")) StoreVarCommercialPage();
  TComponentForm::StoreVariables();
  fRefreshing = false;
}

void TSAControllerForm::OnVariableChanged() {
  TComponentForm::OnVariableChanged();
  // The profile widget keeps its edits to itself until WriteBack hands them over; CanClose does
  // the same in case OK follows directly.
  if (IsActive("EfficiencyTab") && fEffWidget != nullptr) fEffWidget->WriteBack();
}

void TSAControllerForm::OnChangePageControl() {
  NWarnings = 0;
  if (!IsActive("GeneralTab")) {
    VerifOptions.Exclude(eoAddErr1);
    VerifOptions.Exclude(eoAddErr2);
  }
  // The first visit to the thresholds page recomputes the reference currents; later visits keep
  // the values the user has entered there.
  if (IsActive("ThresholdsTab") && !IRefUpdated) {
    InitializeIRef_ForThresholds();
    IRefUpdated = true;
  }
  if (IsActive("EfficiencyTab") && fEffWidget != nullptr) fEffWidget->OnEnterPage();
  // Without this, a power field edited on the page just left would still count as the sender, and
  // StoreVariables would renormalize the converter and perhaps ask about the currents again.
  TransferController().ClearActualSender();
  if (FormReady()) StoreVariables();
}

void TSAControllerForm::keyPressEvent(QKeyEvent* aEvent) {
  SetHelpScreen(IsActive("MPPTTab") || IsActive("EfficiencyTab") ? kCtlHelpConverter : kCtlHelpGeneral);
  TComponentForm::keyPressEvent(aEvent);
}

// ---- Closing ----

int TSAControllerForm::CanClose() {
  // Returning mrNone keeps the dialog open. The steps go from checks that can refuse, through the
  // comparison with the opening state, to the save and the copy back, so a refusal comes before
  // anything is saved.
  TSAController& c = *ControllerDLG;
  if (!CheckDisplayedPrices()) return mrNone;
  const bool prices = PricesChanged();
  if (IsActive("EfficiencyTab") && fEffWidget != nullptr) fEffWidget->WriteBack();
  const double n = c.NBattPackParall() > 0 ? c.NBattPackParall() : 1;
  // The back-up thresholds are checked whenever the controller drives or uses a back-up generator.
  const tErrorRec rec = c.VerifController(tErrOptions{}, ecNone, nullptr, c.UsesBackUp() || c.HasBackUpControl(),
                                          c.IRef_Charging / n, c.IRef_Discharging / n, c.IRef_BackUp / n, c.TempBEff, 0);
  // Only findings from esSerious upwards block the closing; milder warnings let OK through.
  if (rec.GetSeverity() >= esSerious) {
    MessageBoxSafe(QString::fromStdString(rec.EMessage), UiText("Error", toCapital), kMbWarningOk);
    return mrNone;
  }
  // The working copy, and the reference it is compared with (the copy at opening stays as it was, for Cancel).
  uint32_t mask = ~(1u << 6);
  // Clean-up and save preparations are made on this copy, so the edited controller is untouched
  // until the CopyInst near the end.
  TSAController work;
  work.CopyInst(c);
  // The converter and automatic profile flag given by OnExecute must not count as a user's change
  // when the technology has no converter. The flag's bit therefore leaves the comparison mask as
  // well.
  if (work.RegTechnol != rtMPPT_Conv && work.RegTechnol != rtDCDC_Conv && work.RegTechnol != rtMPPT &&
      work.RegTechnol != rtDCDC) {
    work.Converter.reset();
    work.SetMPPT(false);
    work.SetDCDC(false);
    mask &= ~(1u << kRegBitProfilAuto);
  }
  TSAController ref;
  ref.CopyInst(*fAtOpen->AtOpen());
  // Changes the reference copy only; the opening copy kept for Cancel is not touched.
  if (ref.GetVersion().IsOlderThanOrEqualTo(6, 5, 0)) ref.SetBit(kRegBitLABattery, true);
  // Values that are not to count as edits are made equal on both sides. Without load control, for
  // example, an IMax_DischSpec going from 0 to 20 produces no difference.
  ref.ParObj1 = work.ParObj1;
  ref.ParObj2 = work.ParObj2;
  if (!work.HasLoadControl()) ref.IMax_DischSpec = work.IMax_DischSpec;
  if (!work.HasBackUpControl()) ref.IMax_BackUpSpec = work.IMax_BackUpSpec;
  // Aligned in the opposite direction: the working copy takes the opening VOutConv, and this is
  // the value that a later copy back carries into the controller.
  if (work.Converter && ref.Converter) work.Converter->VOutConv = ref.Converter->VOutConv;
  const uint32_t diff = work.IsEqual(ref, mask, true);
  TCtlModifFlags f = CtlModifFlags(diff);
  if (diff != 0)
    WriteLogMsg("isEqual = " + HexStrLW(diff, 8) + "\nModifRegul = " + (f.ModifRegul ? "Y" : "N") +
                    "\nModifSyst  = " + (f.ModifSyst ? "Y" : "N") + "\nModifUniv  = " + (f.ModifUniv ? "Y" : "N"),
                "TSAControllerForm.OnClickOK", "OnClickOK", ltDev);
  // Set on the working copy only, so it reaches the edited controller only if that copy is written
  // back below.
  work.ThresholdsModified = f.Thresholds;
  // Within a variant, changed thresholds can stay in the system alone: the pages have already
  // written them into the controller. Yes additionally treats them as a change of the controller
  // itself, which leads to the save.
  if (f.ModifSyst && VCalcul != nullptr && f.Thresholds && !work.IsUniversal() &&
      MessageBoxSafe(UiText("ModifWillBeTransfSyst") + QStringLiteral("\n") + UiText("DoYouWantModifContr"),
                     UiText("Information", toCapital), kMbQuestionYesNo) == kIdYes)
    f.ModifRegul = true;
  // Without a variant there is no system to hold the change, so it becomes a change of the
  // controller.
  if (f.ModifSyst && VCalcul == nullptr) f.ModifRegul = true;
  // Nothing the user changed: the caller gets its controller exactly as it gave it (the converter, flags and
  // conditions the dialog set up to show it are no edits).
  if (diff == 0 && !prices) {
    GiveBackComponentCopy();
    return mrOk;
  }
  int r = mrOk;
  // A price change alone is enough to reach the save, but a universal controller skips it and
  // keeps r at mrOk.
  if ((f.ModifRegul || prices) && !work.IsUniversal()) {
    if (work.Commercial && fRemarks != nullptr) {
      // Cleared first so that repeated closings do not pile up lines. An empty text still yields
      // one empty remark, since split returns a single empty string.
      work.Commercial->Remarks.clear();
      for (const QString& l : fRemarks->toPlainText().split(QLatin1Char('\n'))) work.Commercial->Remarks.push_back(l.toStdString());
    }
    // The comment a saved controller carries is made of its commercial names (an older file's own comment is no
    // change of the user's: it is set only for the save).
    if (TCommercial* m = work.Commercial.get()) work.Comment = m->Manufacturer + "\t" + m->Model + "\t" + m->DataSource;
    work.SetModifVal(1);
    // RunSave, when set, takes the place of the save dialog and must return the same kind of
    // result code.
    r = RunSave ? RunSave(*this, f.ModifRegul, prices) : SaveComponentDialog(work, this, f.ModifRegul, prices);
    // Leaves before the copy back, so an aborted or cancelled save does not bring the working
    // copy's adjustments into the controller.
    if (r == mrAbort || r == mrCancel) return FinishComponentSave(*this, c, r, false);
  }
  // Any other result, such as a plain No, leaves the controller without the working copy and is
  // passed to FinishComponentSave.
  if (f.ModifRegul && (r == mrOk || r == mrNoToAll || r == mrYesToAll)) c.CopyInst(work);
  // A saved controller (not a universal one) joins the list of stored controllers.
  return r == mrOk ? mrOk : FinishComponentSave(*this, c, r, f.ModifRegul && !c.IsUniversal());
}

void TSAControllerForm::OnClickDefaultRegul() {
  // A non-zero result from RestoreVariables ends the click before anything is asked or changed.
  if (TransferController().RestoreVariables() != 0) return;
  // Any answer but Yes, closing the question included, sets the controller to universal. The
  // refresh then brings the pages into line with the flag.
  if (MessageBoxSafe(UiText("ConfirmCustomRegulator", toCapital), UiText("Warning", toCapital), kMbQuestionYesNo) !=
      kIdYes)
    ControllerDLG->SetBit(kRegBitUniversal, true);
  TransferController().ClearActualSender();
  StoreVariables();
}

void TSAControllerForm::OnClickRegulThresholds() {
  if (TransferController().RestoreVariables() != 0) return;
  if (RunThresholds) {
    (void)RunThresholds(*this);
  } else {
    // The result can be ignored: on OK the study writes the thresholds and reference currents into
    // ControllerDLG itself, and the refresh below runs in either case.
    TRegulThresholdForm dlg(this);
    (void)dlg.Execute(VCalcul, ControllerDLG);
  }
  TransferController().ClearActualSender();
  StoreVariables();
}

}  // namespace tarvik::ui
