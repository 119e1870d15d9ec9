#pragma once
// A dialog that shows pages of the PV module dialog over a module and refreshes them as the module dialog does:
// the pages register their bindings when it opens, and each accepted change (and each page change) refreshes the
// shown page and the controls. It keeps a copy of the module taken at opening, given back on Cancel, since the
// pages also change the module otherwise than through their bindings (defaults, fits, points placed with the mouse).
// It serves the command line's pictures and the tests until the PV module dialog frame carries these pages.
#include <vector>

#include "ui/framework/form_anc.h"

class QTabWidget;

namespace tarvik {
class TPVModule;
}

namespace tarvik::ui {

class TPVModuleSubPage;

class TPVModulePageHost : public TFormAnc {
 public:
  TPVModulePageHost(QWidget* aParent, TPVModule& aModule);
  ~TPVModulePageHost() override;
  TPVModule& Module() const { return fModule; }
  // Adds a page (owned by the host's tabs) under the text of aTitleKey, texted again with the language; call before
  // Execute / show.
  void AddPage(TPVModuleSubPage* aPage, const char* aTitleKey);
  // The same under a fixed title.
  void AddPage(TPVModuleSubPage* aPage, const QString& aTitle);
  TPVModuleSubPage* CurrentPage() const;
  QTabWidget* Pages() const { return fPages; }
  // The refresh: the shown page from the module, then every control.
  void StoreVariables();
  QAbstractButton* OkButton() const;
  QAbstractButton* CancelButton() const;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void showEvent(QShowEvent* aEvent) override;

 private:
  TPVModule& fModule;
  QTabWidget* fPages = nullptr;
  std::vector<TPVModuleSubPage*> fList;
  std::vector<const char*> fTitleKeys;
  bool fInRefresh = false;
};

}  // namespace tarvik::ui
