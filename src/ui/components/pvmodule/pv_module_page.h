#pragma once
// One page (tab) of the PV module dialog. A page builds its widgets in its constructor (objectName of every control
// the model reacts to as the dialog names it: "ModIscEdit", "RShuntEdit" ...), registers its bindings in DefVar
// (once, when the dialog opens), shows the module in StoreVar (while it is the current page, at every refresh of the
// dialog) and sets its texts in SetTextLanguage. The page list is in pv_module_pages.cpp.
//
// After a value the user changed, the dialog asks every page OnVariableChangedFirst (a page that handles the
// control alone, as the model page does with the resistances, answers true and the dialog stops there), then runs
// the common reactions (defaults, full model, check), then every page's OnVariableChanged.
#include <QString>
#include <QWidget>

namespace tarvik {
class TPVModule;
}

namespace tarvik::ui {

class TPVModuleForm;
class TTransferController;

class TPVModulePage : public QWidget {
 public:
  // aName: the page's object name ("BasicTab", "SizeTab", "ModelParamTab", "AdditionalDataTab", "CommercialTab",
  // "PlotTab"), by which the dialog and the other pages find it.
  TPVModulePage(TPVModuleForm& aForm, const QString& aName);

  TPVModuleForm& Form;
  TPVModule& Module() const;
  TTransferController& Controller() const;

  // The tab's caption (in SetTextLanguage's language).
  virtual QString Caption() const = 0;
  virtual void DefVar() {}
  virtual void StoreVar() {}
  virtual void SetTextLanguage() {}
  virtual bool OnVariableChangedFirst() { return false; }
  virtual void OnVariableChanged() {}
  // The page has just become the current one (before the dialog's refresh).
  virtual void OnEnter() {}
  // Whether the user may leave the page now (every entry was read back validly); a page that refuses says why.
  virtual bool MayLeave() { return true; }
  // The help topic F1 opens on this page.
  virtual int HelpTopic() const { return 0; }
  // After every refresh of the dialog, whichever page shows (a free window following the module).
  virtual void AfterRefresh() {}
  // After a module line was pasted into the module: the page's own fields taken from it again.
  virtual void AfterPaste() {}
  // OK, once every entry is valid and before the module is compared with its copy: the page's finishing touches.
  virtual void OnClose() {}
  // Whether this page is the dialog's current one.
  bool IsActive() const;
};

}  // namespace tarvik::ui
