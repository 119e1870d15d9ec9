#pragma once
// The share every page of the PV module dialog has: a widget over the dialog's working module and the dialog's
// binding controller. The dialog calls DefVar once when it opens (the page registers its bindings), StoreVar at each
// refresh while the page is shown (the page fills its labels and plots from the module, and reacts to the control
// that caused the refresh, ActualSender of the controller), and SetTextLanguage at each language change. A page that
// changes the module otherwise than through a binding asks the dialog to refresh through Refresh.
#include <functional>

#include <QWidget>

namespace tarvik {
class TPVModule;
}

namespace tarvik::ui {

class TTransferController;

class TPVModuleSubPage : public QWidget {
 public:
  TPVModuleSubPage(QWidget* aParent, TPVModule& aModule, TTransferController& aController)
      : QWidget(aParent), fModule(aModule), fController(aController) {}
  virtual void DefVar() = 0;
  virtual void StoreVar() = 0;
  virtual void SetTextLanguage() = 0;
  // Called by the dialog when the page is entered (after the controls read back).
  virtual void OnEnter() {}
  // Whether the page may be left (a question may keep the user on it).
  virtual bool MayLeave() { return true; }
  TPVModule& Module() const { return fModule; }
  TTransferController& Controller() const { return fController; }
  // The dialog's refresh (StoreVariables); set by the dialog.
  std::function<void()> Refresh;

 protected:
  void AskRefresh() {
    if (Refresh) Refresh();
  }
  TPVModule& fModule;
  TTransferController& fController;
};

}  // namespace tarvik::ui
