// The controller dialogs in the screenshot table (`tarvik --screenshot NAME FILE`): the stand-alone controller
// dialog on the demo controller, one row per page (an MPPT converter shows the converter pages), and the
// thresholds study.
#include <memory>

#include <QApplication>

#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "ui/components/common/component_shots.h"
#include "ui/components/controller/regul_threshold_form.h"
#include "ui/components/controller/sa_controller_form.h"
#include "ui/framework/screenshot_table.h"
#include "util/core/runtime_env.h"

namespace tarvik::ui {

namespace {

// The demo controller with the demo's 2 V lead-acid cell as its battery (the battery outlives the pictures).
std::unique_ptr<TSAController> CtlShotsDemo(bool aMPPT) {
  static TBattery battery;
  static const bool batteryRead =
      battery.ReadObjet(RuntimeEnv().DataROPath + "Demo/Batteries/Tarvik_DemoOPzS2V500Ah.BTR") == 0;
  auto c = std::make_unique<TSAController>();
  if (c->ReadObjet(RuntimeEnv().DataROPath + "Demo/Regulators/Tarvik_DemoPWM48V60A.RLT") != 0) return nullptr;
  if (batteryRead) (void)c->SetAssociatedBattery(&battery);
  c->IRef_Charging = c->IMax_ChargeSpec;
  c->IRef_Discharging = -c->IMax_DischSpec;
  c->IRef_BackUp = c->IMax_BackUpSpec;
  if (aMPPT) c->RegTechnol = rtMPPT_Conv;
  return c;
}

TScreenshotDraw CtlShotsPage(const char* aPage, bool aMPPT) {
  return [aPage, aMPPT](TScreenshotEnv& env, const QString& file) {
    auto c = CtlShotsDemo(aMPPT);
    if (!c) return false;
    TSAControllerForm dlg(&env.Main);
    if (!dlg.Prepare(nullptr, c.get())) return false;
    return GrabDialog(dlg, file, [&] {
      // The converter kind is taken on the general page, then the page shown.
      dlg.StoreVariables();
      dlg.SetActivePage(aPage);
      QApplication::processEvents();
    });
  };
}

}  // namespace

void AddControllerScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("sa_controller"), CtlShotsPage("GeneralTab", false)});
  bTable.push_back({QStringLiteral("controller_thresholds"), CtlShotsPage("ThresholdsTab", false)});
  bTable.push_back({QStringLiteral("controller_mppt"), CtlShotsPage("MPPTTab", true)});
  bTable.push_back({QStringLiteral("controller_efficiency"), CtlShotsPage("EfficiencyTab", true)});
  bTable.push_back({QStringLiteral("controller_sizes"), CtlShotsPage("SecondDataTab", false)});
  bTable.push_back({QStringLiteral("controller_commercial"), CtlShotsPage("CommercialTab", false)});
  bTable.push_back({QStringLiteral("controller_threshold_study"), [](TScreenshotEnv& env, const QString& file) {
                      auto c = CtlShotsDemo(false);
                      if (!c) return false;
                      TRegulThresholdForm dlg(&env.Main);
                      dlg.Prepare(nullptr, c.get());
                      return GrabDialog(dlg, file);
                    }});
}

}  // namespace tarvik::ui
