// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the summary and notes window on
// the demo variant's system summary, as the dashboard shows it, and on its notes card; the grid system dialog on
// the demo variant, and with a second sub-array presized from a planned power.
#include <QAction>
#include <QLineEdit>
#include <QString>
#include <QTextEdit>

#include "project/variant/vcalcul.h"
#include "ui/gridsystem/grid_system_form.h"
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
  bTable.push_back({QStringLiteral("grid_system"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Main.Session().Variant() == nullptr) return false;
                      TSystemegridForm dlg(&env.Main, *env.Main.Session().Variant());
                      return ScreenshotGrab(dlg, file);
                    }});
  // A second sub-array, a copy of the roof, presized for 10 kWp (the demo is not saved).
  bTable.push_back({QStringLiteral("grid_system_presizing"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Main.Session().Variant() == nullptr) return false;
                      TSystemegridForm dlg(&env.Main, *env.Main.Session().Variant());
                      dlg.show();
                      dlg.AddAction()->trigger();
                      if (auto* power = dlg.findChild<QLineEdit*>(QStringLiteral("PlannedPowerEdit"))) {
                        power->setText(QStringLiteral("10"));
                        dlg.TransferController().ControlExit(power);
                      }
                      return ScreenshotGrab(dlg, file);
                    }});
  // The variant's notes card with a line of notes (the demo is not saved).
  bTable.push_back({QStringLiteral("summary_notes"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TSummaryForm::ShowVariantNotes(env.Main.ProjectForm());
                      TSummaryForm* f = TSummaryForm::Instance();
                      if (f == nullptr) return false;
                      f->VariantNotesEdit()->setHtml(QStringLiteral("<b>Site visit</b><ul><li>Roof survey done in May"
                                                                    "</li><li>See https://example.org/roof</li></ul>"));
                      return ScreenshotGrab(*f, file);
                    }});
}

}  // namespace tarvik::ui
