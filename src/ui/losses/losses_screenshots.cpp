// This folder's windows in the screenshot table: the detailed losses dialog on the demo variant, once on its first
// page and once on each page it shows for a grid system.
#include <utility>

#include <QString>

#include "project/array/main_array.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/screenshot_table.h"
#include "ui/losses/detailed_losses_form.h"
#include "ui/session/project_session.h"

namespace tarvik::ui {

namespace {
TScreenshotDraw LossesPage(tLossPage aPage) {
  return [aPage](TScreenshotEnv& env, const QString& file) {
    if (!env.OpenDemo() || env.Variant() == nullptr) return false;
    // The ageing page with the degradation used, so that its model and plot show.
    if (aPage == lpAgeing) env.Variant()->GetMainArray()->SetDegradation(true);
    TDetailedLossesForm dlg(&env.Main, *env.Variant());
    dlg.ShowPage(aPage);
    return ScreenshotGrab(dlg, file);
  };
}
}  // namespace

void AddLossesScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("detailed_losses"), LossesPage(lpThermal)});
  const std::pair<const char*, tLossPage> pages[] = {
      {"detailed_losses_thermal", lpThermal},         {"detailed_losses_module", lpModule},
      {"detailed_losses_soiling", lpSoiling},         {"detailed_losses_iam", lpIAM},
      {"detailed_losses_auxiliaries", lpAuxiliaries}, {"detailed_losses_ageing", lpAgeing},
      {"detailed_losses_unavailability", lpUnavailability}, {"detailed_losses_spectral", lpSpectral}};
  for (const auto& [name, page] : pages) bTable.push_back({QString::fromLatin1(name), LossesPage(page)});
}

}  // namespace tarvik::ui
