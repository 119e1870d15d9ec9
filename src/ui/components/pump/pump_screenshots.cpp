// The pump dialog in the screenshot table (`tarvik --screenshot NAME FILE`), on the demo pump, one row per page.
#include <memory>

#include <QApplication>

#include "components/pumping/pump.h"
#include "ui/components/common/component_shots.h"
#include "ui/components/pump/pump_form.h"
#include "ui/framework/screenshot_table.h"
#include "util/core/runtime_env.h"

namespace tarvik::ui {

namespace {

// The pump dialog on the demo pump, on page aPage; aPiston: the pump taken as a piston pump with voltage
// thresholds, which shows the thresholds page.
TScreenshotDraw PumpShotsPage(TPumpPage aPage, bool aPiston = false) {
  return [aPage, aPiston](TScreenshotEnv& env, const QString& file) {
    auto pump = std::make_unique<TPump>();
    if (pump->ReadObjet(RuntimeEnv().DataROPath + "Demo/Pumps/Demo_Centrifugal_1kW.PMP") != 0) return false;
    if (aPiston) {
      pump->PumpType = ptPiston;
      pump->SetBit(kPmpBitUThresh, true);
      pump->IStart_HMin = 12, pump->IStart_HMed = 14, pump->IStart_HMax = 16;
      pump->UThr_HMin = 20, pump->UThr_HMed = 24, pump->UThr_HMax = 28;
    }
    TPumpForm dlg(&env.Main);
    dlg.Prepare(*pump, kPumpEdit);
    return GrabDialog(dlg, file, [&] {
      dlg.SetActivePage(aPage);
      QApplication::processEvents();
    });
  };
}

}  // namespace

void AddPumpScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("pump"), PumpShotsPage(kPumpBasicTab)});
  bTable.push_back({QStringLiteral("pump_detailed"), PumpShotsPage(kPumpDetailedTab)});
  bTable.push_back({QStringLiteral("pump_curves"), PumpShotsPage(kPumpHF_PFCurveTab)});
  bTable.push_back({QStringLiteral("pump_thresholds"), PumpShotsPage(kPumpThresholdTab, true)});
  bTable.push_back({QStringLiteral("pump_sizes"), PumpShotsPage(kPumpSizesTab)});
  bTable.push_back({QStringLiteral("pump_commercial"), PumpShotsPage(kPumpCommercialTab)});
  bTable.push_back({QStringLiteral("pump_graphs"), PumpShotsPage(kPumpGraphTab)});
}

}  // namespace tarvik::ui
