// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the stand-alone system dialog
// on the demo stand-alone project's variant, on each of its pages; the pumping system dialog on the demo pumping
// project's variant, on each of its pages; the monthly battery temperatures of the stand-alone system.
#include <QDir>
#include <QFileInfo>
#include <QTabWidget>

#include "project/variant/vcalcul.h"
#include "ui/framework/screenshot_table.h"
#include "ui/gridsystem/battery_temp_form.h"
#include "ui/system/pumping_system_form.h"
#include "ui/system/standalone_system_form.h"

namespace tarvik::ui {

namespace {

// The demo's project of aFile, beside the main demo project, opened in the home window.
TVCalcul* OpenDemoProject(TScreenshotEnv& env, const char* aFile) {
  const QString path = QFileInfo(env.DemoProject).dir().filePath(QLatin1String(aFile));
  if (!env.OpenProject(path)) return nullptr;
  return env.Variant();
}

TScreenshotDraw StandalonePage(int aPage) {
  return [aPage](TScreenshotEnv& env, const QString& file) {
    TVCalcul* v = OpenDemoProject(env, "Greensboro_StandAlone.PRJ");
    if (v == nullptr || !v->Systeme || v->GetMainArray() == nullptr) return false;
    TSystemeBattForm dlg(env.ProjectForm(), *v);
    dlg.show();
    if (aPage >= 0) dlg.Pages()->setCurrentIndex(aPage);
    return ScreenshotGrab(dlg, file);
  };
}

TScreenshotDraw PumpingPage(int aPage) {
  return [aPage](TScreenshotEnv& env, const QString& file) {
    TVCalcul* v = OpenDemoProject(env, "Greensboro_Pumping.PRJ");
    if (v == nullptr || !v->Systeme || v->GetMainArray() == nullptr) return false;
    TSystemPumpingForm dlg(env.ProjectForm(), *v);
    dlg.show();
    if (aPage >= 0) dlg.Pages()->setCurrentIndex(aPage);
    return ScreenshotGrab(dlg, file);
  };
}

}  // namespace

void AddSystemScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("standalone_system"), StandalonePage(-1)});
  bTable.push_back({QStringLiteral("standalone_system_storage"), StandalonePage(spStorage)});
  bTable.push_back({QStringLiteral("standalone_system_subarray"), StandalonePage(spSubArray)});
  bTable.push_back({QStringLiteral("standalone_system_backup"), StandalonePage(spBackUp)});
  bTable.push_back({QStringLiteral("standalone_system_schema"), StandalonePage(spSchema)});
  bTable.push_back({QStringLiteral("pumping_system"), PumpingPage(-1)});
  bTable.push_back({QStringLiteral("pumping_system_pump"), PumpingPage(ppPump)});
  bTable.push_back({QStringLiteral("pumping_system_subarray"), PumpingPage(ppSubArray)});
  bTable.push_back({QStringLiteral("battery_temperature"), [](TScreenshotEnv& env, const QString& file) {
                      TVCalcul* v = OpenDemoProject(env, "Greensboro_StandAlone.PRJ");
                      if (v == nullptr || !v->Systeme) return false;
                      TSystemeBattTempForm dlg(env.ProjectForm(), *v->Systeme);
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
