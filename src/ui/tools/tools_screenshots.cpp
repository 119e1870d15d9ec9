// This folder's windows in the screenshot table: the batch simulation dialog on the demo variant, on its page of
// parameter files and on its page of parameters, and the optimisation tool with a scan of the tilt defined.
#include <QString>
#include <QComboBox>
#include <QTabWidget>

#include "base/environment/workspace.h"
#include "ui/project/project_form.h"
#include "ui/project/project_session.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshot_table.h"
#include "ui/tools/batch_simul_form.h"
#include "ui/tools/optimization_form.h"

namespace tarvik::ui {

void AddToolsScreenshots(TScreenshotTable& bTable) {
  for (const auto& [name, page] : {std::pair{"batch", 0}, std::pair{"batch_parameters", 1}})
    bTable.push_back({QString::fromLatin1(name), [page](TScreenshotEnv& env, const QString& file) {
                        if (!env.OpenDemo() || env.Main.Session().Variant() == nullptr) return false;
                        TBatchSimulForm dlg(env.Main.ProjectForm(), *env.Main.Session().Variant());
                        dlg.show();
                        dlg.findChild<QTabWidget*>(QStringLiteral("GeneralPageControl"))->setCurrentIndex(page);
                        return ScreenshotGrab(dlg, file);
                      }});
  bTable.push_back({QStringLiteral("optimization"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Main.Session().Variant() == nullptr) return false;
                      TOptimizationToolForm dlg(env.Main.ProjectForm(), *env.Main.Session().Variant());
                      dlg.show();
                      // A scan over the tilt as a user starts one.
                      if (auto* row = dlg.findChild<QComboBox*>(QStringLiteral("Par1ComboB")); row && row->count() > 1) {
                        row->setCurrentIndex(1);
                        emit row->activated(1);
                      }
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
