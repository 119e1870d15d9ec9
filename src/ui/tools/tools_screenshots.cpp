// This folder's windows in the screenshot table: the batch simulation dialog on the demo variant, on its page of
// parameter files and on its page of parameters, the optimisation tool with a scan of the tilt defined, and its
// second page on a scan of tilt and azimuth simulated for the picture.
#include <memory>

#include <QString>
#include <QComboBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include "base/environment/workspace.h"
#include "project/variant/vcalcul.h"
#include "tools/scans/scan_list.h"
#include "tools/scans/scan_runs.h"
#include "ui/framework/screenshot_table.h"
#include "ui/session/project_session.h"
#include "project/project/project.h"
#include "tools/ageing/aging_file.h"
#include "tools/ageing/aging_runs.h"
#include "ui/tools/ageing_form.h"
#include "ui/tools/ageing_rules.h"
#include "ui/tools/batch_simul_form.h"
#include "ui/tools/sheds_bench_form.h"
#include "tools/shedsbench/tests_shd_elec_sheds.h"
#include "ui/tools/optimization_form.h"
#include "ui/tools/optimization_rules.h"
#include "ui/site/sheds_drawing_form.h"
#include "site/orient_params.h"

namespace tarvik::ui {

void AddToolsScreenshots(TScreenshotTable& bTable) {
  // The sheds drawing on rows 5 m apart, 2 m wide, tilted 25 degrees, and on sun shields alike.
  for (const auto& [name, kind] : {std::pair{"sheds_drawing", ftSheds}, std::pair{"sun_shields_drawing", ftSunShields}})
    bTable.push_back({QString::fromLatin1(name), [k = kind](TScreenshotEnv& env, const QString& file) {
                        TOrientParams o;
                        o.SetFieldType(k);
                        o.Pitch = 5;
                        o.CollectorWidth = 2;
                        o.TopBandWidth = 0.2;
                        o.BottomBandWidth = 0.1;
                        o.InstTilt = 25 * 0.017453292519943295;
                        TDessinShedForm dlg(&env.Main, o, nullptr);
                        dlg.show();
                        return ScreenshotGrab(dlg, file);
                      }});
  for (const auto& [name, page] : {std::pair{"batch", 0}, std::pair{"batch_parameters", 1}})
    bTable.push_back({QString::fromLatin1(name), [pg = page](TScreenshotEnv& env, const QString& file) {
                        if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                        TBatchSimulForm dlg(env.ProjectForm(), *env.Variant());
                        dlg.show();
                        dlg.findChild<QTabWidget*>(QStringLiteral("GeneralPageControl"))->setCurrentIndex(pg);
                        return ScreenshotGrab(dlg, file);
                      }});
  bTable.push_back({QStringLiteral("optimization"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TOptimizationToolForm dlg(env.ProjectForm(), *env.Variant());
                      dlg.show();
                      // A scan over the tilt as a user starts one.
                      if (auto* row = dlg.findChild<QComboBox*>(QStringLiteral("Par1ComboB")); row && row->count() > 1) {
                        row->setCurrentIndex(1);
                        emit row->activated(1);
                      }
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("optimization_viewer"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TVCalcul& variant = *env.Variant();
                      QTemporaryDir folder;
                      if (!folder.isValid()) return false;
                      // A real scan, small enough to simulate for the picture: 4 tilts by 3 azimuths.
                      TOptimizationScan scan("Tilt and azimuth");
                      scan.ParameterSet.Definition(piTilt) = {10, 40, 4, true};
                      scan.ParameterSet.Definition(piAzimuth) = {-30, 30, 3, true};
                      if (scan.ParameterSet.GetParameterList(scan.Results).HasFatalError()) return false;
                      TScanRunOptions o;
                      o.Threads = 3;
                      if (RunScanSteps(variant, scan.Results, ScanResultVars(), o).Result.HasFatalError()) return false;
                      scan.HasResults = true;
                      if (scan.SaveResults(folder.path().toStdString()).HasFatalError()) return false;
                      variant.OptimizationScans = WriteScanList({scan}, 2);
                      TOptimizationToolForm dlg(env.ProjectForm(), variant, folder.path().toStdString());
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
  // The sheds test bench as it opens on the demo data, before any case.
  bTable.push_back({QStringLiteral("sheds_bench"), [](TScreenshotEnv& env, const QString& file) {
                      auto bench = std::make_unique<TTests_ShdElecSheds>();
                      if (ShdTestsBenchOnDemo(*bench, {}).HasFatalError()) return false;
                      TShedsBenchForm dlg(&env.Main, std::move(bench), {});
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
  // The ageing study of the demo variant over 10 years, every 3 years, computed for the picture.
  bTable.push_back({QStringLiteral("ageing"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TVCalcul& variant = *env.Variant();
                      TAgingTool tool;
                      BuildAgingSeries(tool, variant.Projet ? variant.Projet->NomFMeteo : std::string(), {10, 3});
                      TAgingRunOptions o;
                      o.Threads = 3;
                      if (RunAgingStudy(variant, tool, o).Result.HasFatalError()) return false;
                      variant.AgingTool = WriteAgingToolBlock(tool, 2);
                      TAgingToolForm dlg(env.ProjectForm(), variant);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
  // The same study's parameters: the tree of the meteo files and the years of operation.
  bTable.push_back({QStringLiteral("ageing_meteo"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TVCalcul& variant = *env.Variant();
                      TAgingToolForm dlg(env.ProjectForm(), variant);
                      dlg.show();
                      return ScreenshotGrab(dlg, file);
                    }});
}

}  // namespace tarvik::ui
