// This folder's windows in the screenshot table: the simulation dialog on the demo variant, as the dashboard's
// Simulation button opens it, the hourly values dialog on the same variant with its headings open, and the
// variants' management of the demo project, the choice of a variant to compare with, and the export of the
// yearly results; the measured-data tools window.
#include <QString>

#include "project/variant/vcalcul.h"
#include "ui/framework/result_var_selector.h"
#include "ui/framework/screenshot_table.h"
#include "ui/session/project_session.h"
#include "ui/simulation/hourly_values_form.h"
#include "ui/simulation/measured_tools_form.h"
#include "ui/simulation/simulation_form.h"
#include "ui/simulation/simulation_rules.h"
#include "ui/simulation/variant_manage_form.h"
#include "ui/simulation/variant_selection_form.h"
#include "ui/simulation/result_export_form.h"
#include <filesystem>
#include "project/project/variant_files.h"

namespace tarvik::ui {

void AddSimulationScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("measured_tools"), [](TScreenshotEnv& env, const QString& file) {
                      TMeasuredToolsForm dlg(&env.Main);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("simulation"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TSimulationForm dlg(env.ProjectForm(), *env.Variant());
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("hourly_values"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TVCalcul& variant = *env.Variant();
                      PrepareVariantForSimulation(variant);
                      THourlyValuesForm dlg(env.ProjectForm(), variant);
                      dlg.show();
                      dlg.Selector().ExpandAll();
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("variant_management"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      // Shown as for a project of the user's (the demo's own folder is read-only data).
                      TVariantManageForm dlg(env.ProjectForm(), env.ProjectPath(), kVariantCalc,
                                             std::string(), std::string());
                      dlg.SelectRow(1);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("variant_selection"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      const std::string project = env.ProjectPath();
                      TVCalculSelectionForm dlg(env.ProjectForm(),
                                                {std::filesystem::path(project).parent_path().string()}, stGrid,
                                                project, true);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("result_export"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TResultExportForm dlg(env.ProjectForm(), *env.Variant(), uikWh);
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
