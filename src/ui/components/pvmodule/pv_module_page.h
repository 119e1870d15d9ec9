#pragma once
// One page (tab) of the PV module dialog, a component page (components/common/component_pages.h) whose controls the
// model reacts to are named as the dialog names them ("ModIscEdit", "RShuntEdit" ...). The page list is in
// pv_module_pages.cpp.
//
// After a value the user changed, the dialog asks every page OnVariableChangedFirst (a page that handles the
// control alone, as the model page does with the resistances, answers true and the dialog stops there), then runs
// the common reactions (defaults, full model, check), then every page's OnVariableChanged.
#include <QString>
#include <QWidget>

#include "ui/components/common/component_pages.h"

namespace tarvik {
class TPVModule;
}

namespace tarvik::ui {

class TPVModuleForm;

class TPVModulePage : public TComponentPage {
 public:
  // aName: the page's object name ("BasicTab", "SizeTab", "ModelParamTab", "AdditionalDataTab", "CommercialTab",
  // "PlotTab"), by which the dialog and the other pages find it.
  TPVModulePage(TPVModuleForm& aForm, const QString& aName);

  TPVModuleForm& Form;
  TPVModule& Module() const;

  virtual bool OnVariableChangedFirst() { return false; }
  // Whether the user may leave the page now (every entry was read back validly); a page that refuses says why.
  virtual bool MayLeave() { return true; }
  // After every refresh of the dialog, whichever page shows (a free window following the module).
  virtual void AfterRefresh() {}
  // OK, once every entry is valid and before the module is compared with its copy: the page's finishing touches.
  virtual void OnClose() {}
};

}  // namespace tarvik::ui
