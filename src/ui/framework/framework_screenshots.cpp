// The framework's windows in the screenshot table: the progress window and the object choice over components and
// sites.
#include <memory>

#include <QProgressBar>

#include "base/databases/component_lists.h"
#include "base/databases/database_lists.h"
#include "site/meteo_lists.h"
#include "ui/framework/object_choice_dialog.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshot_table.h"

namespace tarvik::ui {

void AddFrameworkScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("progress"), [](TScreenshotEnv& env, const QString& file) {
                      TThreadProgressForm dlg(&env.Main, QStringLiteral("Simulation"));
                      dlg.Sink().Update(0.4, "Simulation");
                      dlg.Bar()->setValue(400);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("component_choice"), [](TScreenshotEnv& env, const QString& file) {
                      // The PV modules of the database, made for this picture.
                      std::unique_ptr<TListeObjetsPV> list = CreateComponentList(nullptr, 10, pvModule);
                      TChoixObjetPVForm dlg(&env.Main, *list,
                                            kChoiceReturnsObject | kChoiceNewBtn | kChoiceOpenBtn | kChoiceOKBtn |
                                                kChoiceDeleteBtn | kChoiceSearch);
                      const bool ok = ScreenshotGrab(dlg, file);
                      dlg.reject();
                      return ok;
                    }});
  bTable.push_back({QStringLiteral("site_choice"), [](TScreenshotEnv& env, const QString& file) {
                      // The databases tool on the sites: the towns by country, the current site named above them.
                      TListeObjetsPV* sites = DatabaseListOfType(pvSite);
                      if (sites == nullptr) return false;
                      constexpr int kSitesTool = 327;
                      TChoixObjetPVForm dlg(&env.Main, *sites,
                                            HasDefinitionDialog(pvSite) ? kSitesTool
                                                                        : kSitesTool & ~(kChoiceNewBtn | kChoiceOpenBtn));
                      const bool ok = ScreenshotGrab(dlg, file);
                      dlg.reject();
                      return ok;
                    }});
}

}  // namespace tarvik::ui
