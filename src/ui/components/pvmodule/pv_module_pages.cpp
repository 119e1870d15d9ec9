// The PV module dialog's pages in the order of their tabs. A new page is one line here (its header included above),
// and a free window that follows the module (the optimisation view) is given to the dialog at the end.
#include "ui/components/pvmodule/basic_page.h"
#include "ui/components/pvmodule/commercial_page.h"
#include "ui/components/pvmodule/model_tabs.h"
#include "ui/components/pvmodule/plot_page.h"
#include "ui/components/pvmodule/pv_module_form.h"
#include "ui/components/pvmodule/size_page.h"

namespace tarvik::ui {

void CreatePVModulePages(TPVModuleForm& aForm, std::vector<TPVModulePage*>& bPages) {
  bPages.push_back(new TPVModuleBasicPage(aForm));
  bPages.push_back(new TPVModuleSizePage(aForm));
  bPages.push_back(new TPVModelParamsTab(aForm));
  bPages.push_back(new TPVAdditionalDataTab(aForm));
  bPages.push_back(new TPVModuleCommercialPage(aForm));
  bPages.push_back(new TPVModulePlotPage(aForm));
  aForm.OnShowOptimize = [](TPVModuleForm& aF) {
    if (auto* t = aF.FindPage<TPVModelParamsTab>()) t->OpenOptimizeView();
  };
}

}  // namespace tarvik::ui
