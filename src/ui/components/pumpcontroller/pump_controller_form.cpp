#include "ui/components/pumpcontroller/pump_controller_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "plot/content/curve_set_plot.h"
#include "ui/components/pvmodule/voltage_optimise_session.h"
#include "base/databases/database_lists.h"
#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pumping/pump_controller_edit.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/common/effic_profile_editor.h"
#include "ui/components/common/effic_profile_widget.h"
#include "ui/components/common/save_component_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "util/files/clipboard_str.h"

namespace tarvik::ui {

namespace {

constexpr const char* kPCPageNames[] = {"GeneralTab",    "MPPTTab",   "EfficiencyTab",
                                        "BatteryRegTab", "BackUpTab", "CommercialTab"};

}  // namespace

TPumpControllerForm::TPumpControllerForm(QWidget* aParent)
    : TComponentDialog(aParent, QStringLiteral("PumpControllerForm")) {
  setObjectName(QStringLiteral("PumpControllerForm"));
  auto* layout = new QVBoxLayout(this);
  fPages = new QTabWidget(this);
  fPages->setObjectName(QStringLiteral("PageControl"));
  layout->addWidget(fPages, 1);
  for (const char* n : kPCPageNames) {
    auto* p = new QWidget;
    p->setObjectName(QLatin1String(n));
    fPageList.push_back(p);
    fPages->addTab(p, QString());
  }
  BuildGeneralPage();
  BuildInputPage();
  BuildEfficiencyPage();
  BuildBatteryPage();
  BuildBackUpPage();
  BuildCommercialPage();
  SetPageShown("BackUpTab", false);
  WatchPageControl(fPages);
  connect(fPages, &QTabWidget::currentChanged, this, [this] {
    // A paste's reading errors are reported on the General page only.
    if (fPages->currentWidget() != Page("GeneralTab")) {
      VerifOptions.Exclude(eoAddErr1);
      VerifOptions.Exclude(eoAddErr2);
    }
    TransferController().ClearActualSender();
    if (FormReady()) StoreVariables();
  });
  AddComponentBar(layout,
                  {{tComponentButton::Paste, [this] { OnClickPaste(); }, "PasteFromClipB_EXCEL"},
                   {tComponentButton::Copy, [this] { OnClickExport(); }, "CopyToClipB_Excel"},
                   {tComponentButton::Print, [this] { OnClickPrint(); }}},
                  false);
  fPaste = BarButton(tComponentButton::Paste);
  resize(820, 620);
  fAtOpen = &KeepComponentCopy(PmpController);
}

TPumpControllerForm::~TPumpControllerForm() {
  // The widget draws the editor's plot: it goes first.
  delete fEffWidget;
  fEffWidget = nullptr;
}

void TPumpControllerForm::Prepare(TPmpController& aController, TObjPV* aVCalcul) {
  PmpController = &aController;
  VCalcul = aVCalcul;
  // A controller without a converter gets one with its automatic profile, before the copy: having one is no edit.
  if (!aController.Converter) {
    aController.Converter = std::make_unique<TConverter>(&aController);
    (void)aController.Converter->SetAutoProfile(0, false);
  }
  // The converter's mode follows the category when the dialog applies it at opening: set before the copy, so
  // that an unchanged controller is not offered to be saved.
  aController.SetConverterFromType(aController.TypeRegulPmp);
  TakeComponentCopy();
}

QWidget* TPumpControllerForm::Page(const char* aObjectName) const {
  for (QWidget* p : fPageList)
    if (p->objectName() == QLatin1String(aObjectName)) return p;
  return nullptr;
}

void TPumpControllerForm::SetActivePage(const char* aObjectName) {
  if (QWidget* p = Page(aObjectName)) fPages->setCurrentWidget(p);
}

bool TPumpControllerForm::PageShown(const char* aObjectName) const {
  const int i = fPages->indexOf(Page(aObjectName));
  return i >= 0 && fPages->isTabVisible(i);
}

void TPumpControllerForm::SetPageShown(const char* aObjectName, bool aShown) {
  const int i = fPages->indexOf(Page(aObjectName));
  if (i >= 0) fPages->setTabVisible(i, aShown);
}

TPump* TPumpControllerForm::VariantPump() const {
  auto* v = dynamic_cast<TVCalcul*>(VCalcul);
  if (v == nullptr || !v->Systeme || v->Systeme->SystemType != stPumping) return nullptr;
  return dynamic_cast<TPump*>(v->Systeme->Pump.get());
}

TSubArray* TPumpControllerForm::VariantSubArray() const {
  auto* v = dynamic_cast<TVCalcul*>(VCalcul);
  return v != nullptr && v->GetMainArray() != nullptr ? v->GetMainArray()->SubArrayEff() : nullptr;
}

void TPumpControllerForm::PumpCounts(int32_t& bNSeries, int32_t& bNParall) const {
  bNSeries = bNParall = 1;
  auto* v = dynamic_cast<TVCalcul*>(VCalcul);
  if (v == nullptr || !v->Systeme) return;
  bNSeries = v->Systeme->NPumpsESerie;
  bNParall = v->Systeme->NPumpsEParall;
}

void TPumpControllerForm::OnExecute() {
  TPmpController& c = *PmpController;
  CommercialDlg = c.Commercial.get();
  Component = &c;
  CopySize = 0;
  TComponentForm::OnExecute();
  DefVarGeneral();
  DefVarInput();
  DefVarEfficiency();
  DefVarBattery();
  fSizes->DefVar(*c.Commercial);
  fCommercial->DefVar(*c.Commercial);
  ShowRemarks();
  BattModeAff = 2;
  {
    const QSignalBlocker block(fPages);
    SetActivePage("GeneralTab");
  }
  OnChangeTypeRegul(false);
}

void TPumpControllerForm::OnChangeTypeRegul(bool aFromControl) {
  TTransferController& t = TransferController();
  if (aFromControl && t.RestoreVariables() != 0) return;
  TPmpController& c = *PmpController;
  // A header line of the list stands for the first category under it.
  if (c.TypeRegulPmp == rpNone && fTypeCombo->currentIndex() >= 0) {
    for (int i = fTypeCombo->currentIndex() + 1; i < fTypeCombo->count(); ++i) {
      const int k = fTypeCombo->itemData(i).toInt();
      if (k > 0) {
        c.TypeRegulPmp = static_cast<tTypeRegulPmp>(k);
        break;
      }
    }
  }
  {
    const QSignalBlocker block(fPages);
    if (aFromControl) SetActivePage("GeneralTab");
  }
  c.SetConverterFromType(c.TypeRegulPmp);
  const TPmpCtlCategoryView view = PmpCtlCategoryView(c.TypeRegulPmp);
  // A cascade with both strategy bits (an old file's reading can set both) is shown cascading by pump power, the
  // display following the power bit, while the simulation asks for irradiance levels first: the strategy shown
  // is made the controller's, so that OK keeps what the user saw; Cancel gives both bits back.
  if (view.Group == TPmpCtlGroup::Cascading && c.UsesIrradCascade() && c.UsesPowerCascade())
    c.SetBit(kPmpRegBitIrradCascade, false);
  StoreVarGeneral();
  const bool input = PmpCtlShowsInputPage(c);
  SetPageShown("MPPTTab", input);
  SetPageShown("EfficiencyTab", PmpCtlShowsEfficiencyPage(c));
  SetPageShown("BatteryRegTab", view.BatteryPage);
  StoreVariables();
}

void TPumpControllerForm::StoreVariables() {
  if (PmpController == nullptr || fRefreshing || !FormReady()) {
    TComponentForm::StoreVariables();
    return;
  }
  fRefreshing = true;
  TPmpController& c = *PmpController;
  std::string clip;
  const bool clipOk = Clipboard().GetText(clip) == TClipboardAccess::Done;
  // A line the dialog wrote itself (its length is CopySize) is not offered back: it would paste the controller
  // onto itself.
  fPaste->setVisible(clipOk && GetClipBObjKind(clip, CopySize) == 5 &&
                     static_cast<int>(clip.substr(0, clip.find_first_of("\r\n")).size()) != CopySize);
  const bool universal = c.Bit(kPmpCtlBitUniversal);
  for (const char* n : {"ModelEdit", "ManufacturerEdit", "FileEdit", "TypeRegulCBox"})
    if (auto* w = findChild<QWidget*>(QLatin1String(n))) w->setEnabled(!universal);
  SetPageShown("CommercialTab", !universal);
  // No pump controller of the program commands a back-up generator yet: its page stays hidden, its texts ready.
  SetPageShown("BackUpTab", false);
  if (auto* l = Page("BackUpTab")->findChild<QLabel*>(QStringLiteral("CommentBackUpLabel")))
    l->setText(QString::fromStdString(c.Commercial->Manuf_Model()));
  // The converter's nominal power is typed on the Input page: the efficiency page follows it at each refresh.
  SetPageShown("EfficiencyTab", PmpCtlShowsEfficiencyPage(c));
  if (c.Converter) {
    fPages->setTabText(fPages->indexOf(Page("MPPTTab")),
                       UiText(c.Converter->ModeOper == cvDCDC ? "DCDCConverter" : "MPPTconverter", toCapital));
  }
  const QString name = fPages->currentWidget() != nullptr ? fPages->currentWidget()->objectName() : QString();
  if (name == QLatin1String("GeneralTab")) StoreVarGeneral();
  if (name == QLatin1String("MPPTTab")) StoreVarInput();
  if (name == QLatin1String("EfficiencyTab")) StoreVarEfficiency();
  if (name == QLatin1String("BatteryRegTab")) StoreVarBattery();
  if (name == QLatin1String("CommercialTab")) {
    if (auto* l = Page("CommercialTab")->findChild<QLabel*>(QStringLiteral("CommentCommercialLabel")))
      l->setText(QString::fromStdString(c.Commercial->Manuf_Model()));
    fCommercial->StoreVar(false);
  }
  TComponentForm::StoreVariables();
  fRefreshing = false;
}

void TPumpControllerForm::OnVariableChanged() {
  TPmpController& c = *PmpController;
  // A converter within the variant's pump is defined with the pump: its input voltages and efficiencies here are
  // not used.
  const TPump* pump = VariantPump();
  if (pump != nullptr && pump->IntegrPCU != cvNone &&
      (SenderIs("VMPPMinEdit") || SenderIs("VMPPMaxEdit") || SenderIs("VAbsMaxEdit") || SenderIs("MaxEfficEdit") ||
       SenderIs("EuroEfficEdit"))) {
    MessageBoxSafe(UiText("ConvIncludedInPump", toPointAfter) + QStringLiteral("\n\n") +
                       UiText("ConvParamInPump", toPointAfter),
                   UiText("Error", toCapital), kMbWarningOk);
    if (QWidget* focused = focusWidget()) focused->clearFocus();
  }
  if (SenderIs("TypeRegulCBox") || SenderIs("PCUDefinedHereRadioB") || SenderIs("PCUWithPumpRadioB")) {
    TComponentForm::OnVariableChanged();
    c.SetConverterFromType(c.TypeRegulPmp);
    OnChangeTypeRegul(false);
    return;
  }
  // A value typed in the profile's table goes back into its point before the refresh; the other points stay as
  // they are (a mode or unit change only shows them otherwise).
  if (fEffWidget != nullptr && fPages->currentWidget() == Page("EfficiencyTab"))
    fEffWidget->WriteBackRow(TransferController().ActualSender());
  if (SenderIs("MultConverterCheckB")) {
    TComponentForm::OnVariableChanged();
    OnClickMultipleConverter();
    return;
  }
  TComponentForm::OnVariableChanged();
}

void TPumpControllerForm::OnClickMultipleConverter() {
  TPmpController& c = *PmpController;
  if (VCalcul == nullptr || !c.Converter) return;
  int32_t ns = 1, np = 1;
  PumpCounts(ns, np);
  PmpCtlRescaleConverter(*c.Converter, c.Bit(kPmpCtlBitConvPerPump), ns, np);
}

void TPumpControllerForm::RevertComponent() {
  if (PmpController == nullptr || fAtOpen->AtOpen() == nullptr) return;
  TPmpController& c = *PmpController;
  // The copy makes a converter of its own; the bindings and the profile editor hold the one they were given, so
  // that one takes the values back and stays.
  std::unique_ptr<TConverter> kept = std::move(c.Converter);
  c.CopyInst(*fAtOpen->AtOpen());
  if (kept && c.Converter) {
    kept->CopyInst(c.Converter.get());
    kept->Parent = &c;
    c.Converter = std::move(kept);
  }
}

int TPumpControllerForm::CanClose() {
  TPmpController& c = *PmpController;
  if (!CheckDisplayedPrices()) return mrNone;
  const bool prices = PricesChanged();
  // Compared before the comment is made from the identity: that rewrite alone is no change to save.
  const bool diff = c.IsEqual(*fAtOpen->AtOpen(), 0xFFFFFFFFu, true) != 0;
  if (TCommercial* k = c.Commercial.get()) c.Comment = k->Manufacturer + "\t" + k->Model + "\t" + k->DataSource;
  const tErrorRec check = c.VerifPumpController(VerifOptions, ecNone, nullptr);
  if (check.ErrCode != ecNone) {
    MessageBoxSafe(QString::fromStdString(check.EMessage), UiText("Error"), kMbWarningOk);
    return mrNone;
  }
  if (c.Bit(kPmpCtlBitUniversal)) return mrOk;
  if (!diff && !prices) return mrOk;
  c.SetModifBit(0);
  const int rc = RunSave ? RunSave(*this, diff, prices) : SaveComponentDialog(c, this, diff, prices);
  if (rc == mrCancel) {
    reject();
    return mrNone;
  }
  if (rc == mrAbort) return mrNone;
  if (rc == mrNoToAll || rc == mrYesToAll)
    if (TListeObjetsPV* list = DatabaseListOfType(pvRegulPumping)) {
      const int k = list->AddToList(&c);
      if (k > 0) list->SetObjetPV(k, c.NomF);
    }
  return rc;
}

void TPumpControllerForm::keyPressEvent(QKeyEvent* aEvent) {
  SetHelpScreen(kPCHelp);
  TComponentForm::keyPressEvent(aEvent);
}

}  // namespace tarvik::ui
