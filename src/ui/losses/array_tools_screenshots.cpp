// The array tools' windows in the screenshot table (`tarvik --screenshot NAME FILE`): the array behaviour tool
// opened from the tools window on the module list (its shaded-cells, heterogeneous arrays and mismatch pages),
// and its side window on a plot of the mismatch study, the shaded-cells study and two arrays in parallel.
#include <memory>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QString>

#include <algorithm>

#include "components/iv_shading/pv_module_shd.h"
#include "components/pv_module/pv_module.h"
#include "plot/array/hetero_array_plot.h"
#include "plot/array/shaded_cell_plot.h"
#include "plot/array/submod_loss_plot.h"
#include "plot/array/mismatch_draws.h"
#include "plot/content/curve_set_plot.h"
#include "project/losses/mismatch.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/screenshot_table.h"
#include "ui/losses/array_behaviour_form.h"
#include "ui/losses/array_losses_plot_form.h"
#include "ui/losses/array_sizing_form.h"
#include "ui/framework/ui_text.h"
#include "ui/losses/side_plot_form.h"

namespace tarvik::ui {

void AddArrayToolsScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("array_behaviour"), [](TScreenshotEnv& env, const QString& file) {
                      TArrayCharactForm dlg(&env.Main, 1);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("array_behaviour_mismatch"), [](TScreenshotEnv& env, const QString& file) {
                      TArrayCharactForm dlg(&env.Main, 1);
                      dlg.Pages->setCurrentIndex(2);
                      return ScreenshotGrab(dlg, file);
                    }});
  bTable.push_back({QStringLiteral("array_behaviour_hetero"), [](TScreenshotEnv& env, const QString& file) {
                      TArrayCharactForm dlg(&env.Main, 1);
                      dlg.Pages->setCurrentIndex(1);
                      return ScreenshotGrab(dlg, file);
                    }});
  // Ten modules beside eight of the list's module on the list's first site, at noon on midsummer's day.
  bTable.push_back({QStringLiteral("side_plot_hetero"), [](TScreenshotEnv& env, const QString& file) {
                      TArrayCharactForm tool(&env.Main, 1);
                      tool.show();
                      if (tool.Module() == nullptr || tool.HETSiteCBox->count() == 0) return false;
                      tool.ChooseSite(0);
                      if (tool.Site() == nullptr) return false;
                      TPVModuleShd m1, m2;
                      m1.CopyInstShd(*tool.Module(), msArrCharact);
                      m2.CopyInstShd(*tool.Module(), msArrCharact);
                      TCaractHeteroPlot plot;
                      plot.Study.Arrays = {THeteroArray{&m1, 10, 1, 0.52, 0}, THeteroArray{&m2, 8, 1, 0.52, 0}};
                      plot.Study.Site = tool.Site();
                      plot.Study.Date = TDate{26, 6, 21, 12, 0, 0};
                      TSidePlotForm side(&env.Main, &plot, 0, 0, 720, 540);
                      side.setWindowTitle(UiText("ShadedPVModuleStudy"));
                      side.PlotIVModeBtn->show();
                      side.SidePlotTrackBar->setRange(0, 96);
                      side.SidePlotTrackBar->setValue(48);
                      side.SidePlotTrackBar->show();
                      side.SidePlot1Label->show();
                      side.SidePlot1Label->setText(UiText("TimeOfDay", toCapital) + QStringLiteral(" 12:00"));
                      return ScreenshotGrab(side, file);
                    }});
  // The bypass diodes' study of the list's module, its sub-modules taken along its length.
  bTable.push_back({QStringLiteral("side_plot_submod_loss"), [](TScreenshotEnv& env, const QString& file) {
                      TArrayCharactForm tool(&env.Main, 1);
                      tool.show();
                      if (tool.Module() == nullptr) return false;
                      TPVModuleShd shd;
                      shd.CopyInstShd(*tool.Module(), msArrCharact);
                      shd.SubModLayout = slInLength;
                      TShdFactorSubModPlot plot(&shd);
                      TSidePlotForm side(&env.Main, &plot, 0, 0, 720, 540);
                      return ScreenshotGrab(side, file);
                    }});
  // The demo variant's first sub-array, loss effect by loss effect.
  bTable.push_back({QStringLiteral("array_losses_plot"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TMainArray* array = env.Variant()->GetMainArray();
                      if (array == nullptr || array->SubArray(1) == nullptr) return false;
                      TArrayLossesPlotForm dlg(&env.Main, *array->SubArray(1));
                      return ScreenshotGrab(dlg, file);
                    }});
  // The demo variant's array against its inverter.
  bTable.push_back({QStringLiteral("array_sizing"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TMainArray* array = env.Variant()->GetMainArray();
                      if (array == nullptr) return false;
                      TArraySizingForm dlg(&env.Main, *array);
                      return ScreenshotGrab(dlg, file);
                    }});
  // One module of the list with one shaded cell and its three bypass diodes, the forced current shown.
  bTable.push_back({QStringLiteral("side_plot_shading"), [](TScreenshotEnv& env, const QString& file) {
                      TArrayCharactForm tool(&env.Main, 1);
                      tool.show();
                      if (tool.Module() == nullptr) return false;
                      TPVModuleShd shd;
                      shd.CopyInstShd(*tool.Module(), msArrCharact);
                      TCaractOmbrePlot plot(&shd);
                      plot.Study.NDiodeReq = std::max<int32_t>(tool.Module()->NDiode, 1);
                      TSidePlotForm side(&env.Main, &plot, 0, 0, 720, 540);
                      side.PlotIVModeBtn->show();
                      return ScreenshotGrab(side, file);
                    }});
  // One configuration of 10 modules in series and 4 strings with a 3 % current spread, beside the main window.
  bTable.push_back({QStringLiteral("side_plot"), [](TScreenshotEnv& env, const QString& file) {
                      TArrayCharactForm tool(&env.Main, 1);
                      tool.show();
                      TMismatch& m = tool.Mismatch();
                      if (tool.Module() == nullptr) return false;
                      m.SetPVModule(tool.Module());
                      m.NSerieM = 10;
                      m.NParallM = 4;
                      m.InitPVModuleCurves();
                      m.ISCRMS = 0.03 * m.ISCEff;
                      m.GlobalPResult(false);
                      TCurveSetPlot plot(MismatchResultContent(m), tPlotMode::pmImage);
                      TSidePlotForm side(&env.Main, &plot, 0, 0, 720, 540);
                      side.PlotIVModeBtn->show();
                      return ScreenshotGrab(side, file);
                    }});
}

}  // namespace tarvik::ui
