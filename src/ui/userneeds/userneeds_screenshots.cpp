// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the user needs dialog over the
// demo variant, given a monthly load (the demo is not saved), on its general page and on its monthly page; and
// given a probability profile, on its probability page.
#include <QTabWidget>

#include "project/needs/user_needs.h"
#include "project/variant/vcalcul.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshot_table.h"
#include "ui/userneeds/user_needs_form.h"

namespace tarvik::ui {

namespace {

// The probability page over the default distribution, shown as a user opens the page.
bool UserNeedsProbability(TScreenshotEnv& env, const QString& file) {
  if (!env.OpenDemo() || env.Main.Session().Variant() == nullptr) return false;
  TUserNeeds& n = *env.Main.Session().Variant()->UserNeeds;
  n.LoadType = ltProbability;
  n.UsesModul = umYearly;
  TUserNeedsForm dlg(&env.Main);
  dlg.SetNeeds(n);
  dlg.show();
  dlg.Pages()->setCurrentWidget(dlg.ProbabilityPage());
  return ScreenshotGrab(dlg, file);
}

TScreenshotDraw UserNeedsOnPage(bool aMonthly) {
  return [aMonthly](TScreenshotEnv& env, const QString& file) {
    if (!env.OpenDemo() || env.Main.Session().Variant() == nullptr) return false;
    TVCalcul& v = *env.Main.Session().Variant();
    TUserNeeds& n = *v.UserNeeds;
    n.LoadType = ltMonthly;
    n.ValMens.assign(15, 0.0);
    // A household's year in kWh a month, higher in winter.
    const double kWh[12] = {420, 380, 350, 300, 260, 240, 250, 260, 290, 330, 380, 430};
    for (int m = 0; m < 12; ++m) n.ValMens[static_cast<size_t>(m)] = kWh[m] * 3.6;
    TUserNeedsForm dlg(&env.Main);
    dlg.SetNeeds(n);
    if (aMonthly) {
      dlg.show();
      dlg.Pages()->setCurrentWidget(dlg.MonthlyPage());
    }
    return ScreenshotGrab(dlg, file);
  };
}

}  // namespace

void AddUserNeedsScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("user_needs"), UserNeedsOnPage(false)});
  bTable.push_back({QStringLiteral("user_needs_monthly"), UserNeedsOnPage(true)});
  bTable.push_back({QStringLiteral("user_needs_probability"), UserNeedsProbability});
}

}  // namespace tarvik::ui
