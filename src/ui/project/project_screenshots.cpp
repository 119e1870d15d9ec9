// The project folder's windows in the screenshot table: the dashboard, the plane dialog and the results window on
// its pages, all over the demo project.
#include <QTabWidget>

#include "ui/project/plane_dialog.h"
#include "ui/project/results_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshot_table.h"

namespace tarvik::ui {

namespace {

// The results window on one of its pages, after a run of the demo variant.
TScreenshotDraw ResultsPage(int aPage) {
  return [aPage](TScreenshotEnv& env, const QString& file) {
    if (!env.OpenDemo() || !env.Main.Session().Simulate({}).HasNoFatalError()) return false;
    TResultsForm dlg(&env.Main, env.Main.Session());
    dlg.Pages()->setCurrentIndex(aPage);
    return ScreenshotGrab(dlg, file);
  };
}

}  // namespace

void AddProjectScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("project"), [](TScreenshotEnv& env, const QString& file) {
                      return env.OpenDemo() && ScreenshotGrab(env.Main, file);
                    }});
  bTable.push_back({QStringLiteral("plane"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TPlaneDialog dlg(&env.Main, *env.Main.Session().Variant());
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("results"), ResultsPage(0)});
  bTable.push_back({QStringLiteral("loss_diagram"), ResultsPage(1)});
  bTable.push_back({QStringLiteral("normalised"), ResultsPage(2)});
  bTable.push_back({QStringLiteral("performance_ratio"), ResultsPage(3)});
}

}  // namespace tarvik::ui
