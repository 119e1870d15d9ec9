// The pump controller dialog in the screenshot table (`tarvik --screenshot NAME FILE`), on the demo pump
// controller, one row per page.
#include <memory>

#include <QApplication>

#include "components/pumping/pump_controller.h"
#include "ui/components/common/component_shots.h"
#include "ui/components/pumpcontroller/pump_controller_form.h"
#include "ui/framework/screenshot_table.h"
#include "util/core/runtime_env.h"

namespace tarvik::ui {

namespace {

// Each call makes one table row's draw function: it loads the demo controller, opens a fresh
// dialog on it and grabs the asked page. The lambda keeps only the pointer aPage and runs later,
// when the shot is drawn, so the name must outlive the table; string literals do. The controller
// is declared before the dialog that works on it, so the dialog is destroyed first.
TScreenshotDraw PumpControllerShotsPage(const char* aPage) {
  return [aPage](TScreenshotEnv& env, const QString& file) {
    auto ctl = std::make_unique<TPmpController>();
    // A nonzero result means the demo file was not read; the shot then fails before any dialog is
    // built.
    if (ctl->ReadObjet(RuntimeEnv().DataROPath + "Demo/RegulPmp/Tarvik_DemoMPPT1200W.RLP") != 0) return false;
    TPumpControllerForm dlg(&env.Main);
    dlg.Prepare(*ctl, nullptr);
    return GrabDialog(dlg, file, [&] {
      dlg.SetActivePage(aPage);
      QApplication::processEvents();
    });
  };
}

}  // namespace

void AddPumpControllerScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("pump_controller"), PumpControllerShotsPage("GeneralTab")});
  bTable.push_back({QStringLiteral("pump_controller_input"), PumpControllerShotsPage("MPPTTab")});
  bTable.push_back({QStringLiteral("pump_controller_efficiency"), PumpControllerShotsPage("EfficiencyTab")});
  bTable.push_back({QStringLiteral("pump_controller_commercial"), PumpControllerShotsPage("CommercialTab")});
}

}  // namespace tarvik::ui
