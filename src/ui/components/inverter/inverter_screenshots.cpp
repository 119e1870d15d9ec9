// The grid inverter dialog in the screenshot table (`tarvik --screenshot NAME FILE`), on the demo inverter, one row
// per page.
#include <memory>


#include "components/converters/grid_inverter.h"
#include "ui/components/common/component_shots.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/inverter/grid_inverter_page.h"
#include "ui/framework/screenshot_table.h"
#include "util/core/runtime_env.h"

namespace tarvik::ui {

namespace {

// The grid inverter dialog on the demo inverter, on page aPage (its tab's object name).
TScreenshotDraw InverterShotsPage(const QString& aPage) {
  return [aPage](TScreenshotEnv& env, const QString& file) {
    auto inv = std::make_unique<TGridInverter>();
    if (inv->ReadObjet(RuntimeEnv().DataROPath + "Demo/Inverters/Generic_Grid_5kW.OND") != 0) return false;
    TGridInverterForm dlg(&env.Main);
    dlg.Prepare(*inv, kGInverterEdit);
    return GrabDialog(dlg, file, [&] {
      if (TGridInverterPage* p = dlg.PageByName(aPage)) dlg.SetActivePage(p);
    });
  };
}

}  // namespace

void AddInverterScreenshots(TScreenshotTable& bTable) {
  const struct {
    const char* Name;
    const char* Page;
  } rows[] = {{"grid_inverter", "MainParamTab"},
              {"grid_inverter_efficiency", "EfficiencyTab"},
              {"grid_inverter_additional", "AddParamTab"},
              {"grid_inverter_output", "POutParamsTab"},
              {"grid_inverter_sizes", "SizesTab"},
              {"grid_inverter_commercial", "CommercialTab"}};
  for (const auto& r : rows) bTable.push_back({QLatin1String(r.Name), InverterShotsPage(QLatin1String(r.Page))});
}

}  // namespace tarvik::ui
