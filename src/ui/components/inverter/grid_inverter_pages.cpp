// The grid inverter dialog's pages in the order of their tabs. A new page is one line here (its header above).
#include "ui/components/inverter/add_param_page.h"
#include "ui/components/inverter/efficiency_page.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/inverter/inverter_commercial_page.h"
#include "ui/components/inverter/main_param_page.h"
#include "ui/components/inverter/out_param_page.h"
#include "ui/components/inverter/sizes_page.h"

namespace tarvik::ui {

void CreateGridInverterPages(TGridInverterForm& aForm, std::vector<TGridInverterPage*>& bPages) {
  bPages.push_back(new TGridInverterMainPage(aForm));
  bPages.push_back(new TGridInverterEfficiencyPage(aForm));
  bPages.push_back(new TGridInverterAddParamsPage(aForm));
  bPages.push_back(new TGridInverterOutParamsPage(aForm));
  bPages.push_back(new TGridInverterSizesPage(aForm));
  bPages.push_back(new TGridInverterCommercialPage(aForm));
}

}  // namespace tarvik::ui
