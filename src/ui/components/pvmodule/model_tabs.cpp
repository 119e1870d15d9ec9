/*
 * Puts a model page inside a tab of the PV module dialog and passes the dialog's calls through to
 * it. The inner page is made at the first DefVar; until then the other calls do nothing and
 * Inner() is null. A refresh asked by the page runs the dialog's StoreVariables. The model
 * parameters tab also keeps a guarded pointer to the optimisation view and passes refreshes to it
 * while it is visible.
 */
#include "ui/components/pvmodule/model_tabs.h"
#include "util/core/log.h"

#include <QVBoxLayout>

#include "ui/components/pvmodule/additional_data_page.h"
#include "ui/components/pvmodule/model_optimize_view.h"
#include "ui/components/pvmodule/model_params_page.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/framework/ui_text.h"

namespace tarvik::ui {

TPVModelTab::TPVModelTab(TPVModuleForm& aForm, const QString& aName, const char* aCaptionKey, int aHelp)
    : TPVModulePage(aForm, aName), fCaptionKey(aCaptionKey), fHelp(aHelp) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

QString TPVModelTab::Caption() const { return UiText(fCaptionKey); }

// The page is built once and reused at later calls, which only run its DefVar again. It can't be
// built in the constructor, where the derived class's MakePage is not yet reachable.
void TPVModelTab::DefVar() {
  if (fInner == nullptr) {
    fInner = MakePage();
    layout()->addWidget(fInner);
    fInner->Refresh = [this] { Form.StoreVariables(); };
    fInner->SetTextLanguage();
  }
  fInner->DefVar();
}

void TPVModelTab::StoreVar() {
  if (fInner != nullptr) fInner->StoreVar();
}

void TPVModelTab::SetTextLanguage() {
  if (fInner != nullptr) fInner->SetTextLanguage();
}

void TPVModelTab::OnEnter() {
  if (fInner != nullptr) fInner->OnEnter();
}

// A tab whose page was never made has nothing to hold the user back.
bool TPVModelTab::MayLeave() { return fInner == nullptr || fInner->MayLeave(); }

TPVModelParamsTab::TPVModelParamsTab(TPVModuleForm& aForm)
    : TPVModelTab(aForm, QStringLiteral("ModelParamTab"), "ModelParameters", kPVModuleModelHelp) {}

TModelParamsPage* TPVModelParamsTab::Page() const { return dynamic_cast<TModelParamsPage*>(Inner()); }

// fView is a QPointer, so it reads null once the view is destroyed, and a hidden view is skipped
// too.
void TPVModelParamsTab::AfterRefresh() {
  if (fView && fView->isVisible()) {
    WriteLogMsg("Avant PanneauPVOptimizeForm.Update", "TPVModuleForm", "StoreVariables", ltDev);
    fView->AfterDialogRefresh(Form.ChangeCode != 0);
  }
}

TPanneauPVOptimizeForm* TPVModelParamsTab::OpenOptimizeView() {
  fView = ShowModelOptimizeView(Form);
  return fView;
}

TPanneauPVOptimizeForm* TPVModelParamsTab::OptimizeView() const { return fView; }

TPVModuleSubPage* TPVModelParamsTab::MakePage() {
  auto* p = new TModelParamsPage(this, Module(), Controller());
  p->OnShowOptimization = [this] {
    // With no handler set on the dialog, the click is dropped.
    if (Form.OnShowOptimize) Form.OnShowOptimize(Form);
  };
  p->OnDebugPaste = [this] { Form.OnClickPaste(false); };
  return p;
}

TPVAdditionalDataTab::TPVAdditionalDataTab(TPVModuleForm& aForm)
    : TPVModelTab(aForm, QStringLiteral("AdditionalDataTab"), "AdditionalData", kPVModuleAddDataHelp) {}

TAdditionalDataPage* TPVAdditionalDataTab::Page() const { return dynamic_cast<TAdditionalDataPage*>(Inner()); }

TPVModuleSubPage* TPVAdditionalDataTab::MakePage() {
  auto* p = new TAdditionalDataPage(this, Module(), Controller());
  p->OnShowBasicData = [this] {
    if (TPVModulePage* basic = Form.PageByName(QStringLiteral("BasicTab"))) Form.SetActivePage(basic);
  };
  return p;
}

}  // namespace tarvik::ui
