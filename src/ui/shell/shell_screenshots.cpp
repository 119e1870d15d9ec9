// The shell's windows in the screenshot table: the home window, the preferences, the workspace, the save dialog of
// objects, the crash report, the kind of a new project, the tools window and the project chooser.
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "base/environment/init_var.h"
#include "site/meteo_lists.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/screenshot_table.h"
#include "ui/shell/crash_report_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/new_project_form.h"
#include "ui/shell/preferences_form.h"
#include "ui/shell/tools_form.h"
#include "ui/shell/workspace_form.h"

namespace tarvik::ui {

// Each entry builds its dialog on the stack over the environment's home window and grabs it
// without Execute, so no modal loop waits for a user. The grab's result is kept before reject()
// ends the dialog, and is what the entry returns: WriteScreenshot turns false into 1.
void AddShellScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("main"), [](TScreenshotEnv& env, const QString& file) {
                      return ScreenshotGrab(env.Main, file);
                    }});
  bTable.push_back({QStringLiteral("choice"), [](TScreenshotEnv& env, const QString& file) {
                      // The project chooser over the demo's projects.
                      const std::unique_ptr<TListeProjets> projects =
                          ReadProjectList(QFileInfo(env.DemoProject).absolutePath());
                      TChoixObjetPVForm dlg(&env.Main, *projects, kProjectChoiceMode);
                      const bool ok = ScreenshotGrab(dlg, file);
                      dlg.reject();
                      return ok;
                    }});
  bTable.push_back({QStringLiteral("preferences"), [](TScreenshotEnv& env, const QString& file) {
                      // The form takes references to both globals, so without either of them the
                      // picture fails here instead of dereferencing null.
                      if (!InitVar || !GlobalUnits) return false;
                      TPreferencesForm dlg(&env.Main, *InitVar, *GlobalUnits, QString());
                      const bool ok = ScreenshotGrab(dlg, file);
                      // The form works on the program's own preferences and units; ending it as
                      // Cancel does keeps the picture from leaving a change in them.
                      dlg.reject();
                      return ok;
                    }});
  bTable.push_back({QStringLiteral("save_object"), [](TScreenshotEnv& env, const QString& file) {
                      TSaveObjPVForm dlg(&env.Main);
                      // The sites are expected beside the demo project's folder:
                      // /data/Projects/Demo.PRJ gives /data/Projects/../Sites, with the two dots
                      // left in the path.
                      const QString sites = QFileInfo(env.DemoProject).absoluteDir().absoluteFilePath(
                          QStringLiteral("../Sites"));
                      dlg.Prepare(kSaveStyleCommentEditable, QStringLiteral("Site"), QString(),
                                  QStringLiteral("Greensboro, North Carolina"), sites, QStringLiteral("*.SIT"), false,
                                  QStringLiteral("Greensboro_USA.SIT"), false);
                      const bool ok = ScreenshotGrab(dlg, file);
                      dlg.reject();
                      return ok;
                    }});
  bTable.push_back({QStringLiteral("workspace"), [](TScreenshotEnv& env, const QString& file) {
                      // InitVar needs no check here: the form's Refresh takes a missing one as an
                      // empty data path and no recent workspaces.
                      TWorkspaceForm dlg(&env.Main);
                      const bool ok = ScreenshotGrab(dlg, file);
                      dlg.reject();
                      return ok;
                    }});
  bTable.push_back({QStringLiteral("crash_report"), [](TScreenshotEnv& env, const QString& file) {
                      // The message and the time are fixed samples, so the report does not change
                      // with the clock or need a real failure.
                      TCrashReportForm dlg(&env.Main, QString::fromStdString(CrashReportText(
                                                          "vector::_M_range_check: __n (which is 12) >= this->size() "
                                                          "(which is 12)",
                                                          "QPushButton", "2026-12-28T12:00:00Z")));
                      // Checked before the grab, so that the picture shows the form in that state.
                      dlg.ShowButton()->setChecked(true);
                      const bool ok = ScreenshotGrab(dlg, file);
                      dlg.reject();
                      return ok;
                    }});
  bTable.push_back({QStringLiteral("new_project"), [](TScreenshotEnv& env, const QString& file) {
                      // Without preferences the form opens on stGrid, so this picture can be drawn
                      // where the preferences one returns false.
                      TNewProjectForm dlg(&env.Main, InitVar ? InitVar->LastSystemType : stGrid);
                      const bool ok = ScreenshotGrab(dlg, file);
                      dlg.reject();
                      return ok;
                    }});
  bTable.push_back({QStringLiteral("tools"), [](TScreenshotEnv& env, const QString& file) {
                      // Tools without a registered opener come out disabled, so the picture
                      // depends on what was registered before the form took its texts.
                      TToolsForm dlg(&env.Main);
                      const bool ok = ScreenshotGrab(dlg, file);
                      dlg.reject();
                      return ok;
                    }});
}

}  // namespace tarvik::ui
