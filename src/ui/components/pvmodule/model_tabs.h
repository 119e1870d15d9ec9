#pragma once
// The model parameters and additional data pages as tabs of the PV module dialog: each tab makes its page over the
// dialog's module when the dialog opens (the module is known then), and hands the dialog's calls on to it; the
// page asks the dialog's own refresh.
#include <QPointer>

#include "ui/components/pvmodule/pv_module_page.h"

namespace tarvik::ui {

class TModelParamsPage;
class TAdditionalDataPage;
class TPVModuleSubPage;

class TPVModelTab : public TPVModulePage {
 public:
  TPVModelTab(TPVModuleForm& aForm, const QString& aName, const char* aCaptionKey, int aHelp);
  QString Caption() const override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  void OnEnter() override;
  bool MayLeave() override;
  int HelpTopic() const override { return fHelp; }
  TPVModuleSubPage* Inner() const { return fInner; }

 protected:
  virtual TPVModuleSubPage* MakePage() = 0;

 private:
  const char* fCaptionKey;
  int fHelp;
  TPVModuleSubPage* fInner = nullptr;
};

class TPanneauPVOptimizeForm;

class TPVModelParamsTab : public TPVModelTab {
 public:
  explicit TPVModelParamsTab(TPVModuleForm& aForm);
  TModelParamsPage* Page() const;
  // The optimisation view follows the dialog's refreshes while it is open.
  void AfterRefresh() override;
  TPanneauPVOptimizeForm* OpenOptimizeView();
  TPanneauPVOptimizeForm* OptimizeView() const;

 protected:
  TPVModuleSubPage* MakePage() override;

 private:
  QPointer<TPanneauPVOptimizeForm> fView;
};

class TPVAdditionalDataTab : public TPVModelTab {
 public:
  explicit TPVAdditionalDataTab(TPVModuleForm& aForm);
  TAdditionalDataPage* Page() const;

 protected:
  TPVModuleSubPage* MakePage() override;
};

}  // namespace tarvik::ui
