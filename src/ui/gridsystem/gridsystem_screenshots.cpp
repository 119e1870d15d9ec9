// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the summary and notes window on
// the demo variant's system summary, as the dashboard shows it.
#include <QString>

#include "ui/gridsystem/summary_form.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshot_table.h"

namespace tarvik::ui {

void AddGridSystemScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("summary"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TSummaryForm::ShowSummary(env.Main.ProjectForm());
                      TSummaryForm* f = TSummaryForm::Instance();
                      return f != nullptr && ScreenshotGrab(*f, file);
                    }});
}

}  // namespace tarvik::ui
