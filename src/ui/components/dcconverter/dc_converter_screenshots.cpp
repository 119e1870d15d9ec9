// The DC converter dialog in the screenshot table (`tarvik --screenshot NAME FILE`), on the demo variant's
// sub-array with a SolarEdge optimizer, one row per page.
#include <QApplication>

#include "components/converters/optimizer.h"
#include "project/array/sub_array.h"
#include "ui/components/common/component_shots.h"
#include "ui/components/dcconverter/dc_converter_demo.h"
#include "ui/components/dcconverter/dc_converter_form.h"
#include "ui/framework/screenshot_table.h"
#include "util/core/runtime_env.h"

namespace tarvik::ui {

namespace {

// The lambda keeps the bare pointer aPage, so callers must pass text that outlives the table; the
// rows below pass string literals. Each call builds its own demo and dialog, so one page's state
// cannot leak into the next. The demo is declared before the dialog and therefore destroyed after
// it, which matters because the dialog is given pointers into the demo's sub-array.
TScreenshotDraw DCConverterShotsPage(const char* aPage) {
  return [aPage](TScreenshotEnv& env, const QString& file) {
    TDCConverterDemo demo;
    std::string error;
    // A demo that does not load gives false before any dialog exists; the error text is dropped.
    if (!LoadDCConverterDemo(RuntimeEnv().DataROPath + "Demo/Projects", opSolarEdge, demo, error)) return false;
    TDCConverterForm dlg(&env.Main);
    dlg.Prepare(1, *demo.SubArray->Optimizer, demo.SubArray->PVModule.get(), demo.SubArray);
    return GrabDialog(dlg, file, [&] {
      dlg.SetActivePage(aPage);
      // Lets Qt deliver the events queued by the page change.
      QApplication::processEvents();
    });
  };
}

}  // namespace

void AddDCConverterScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("dc_converter"), DCConverterShotsPage("MainParamTab")});
  bTable.push_back({QStringLiteral("dc_converter_input"), DCConverterShotsPage("InputModulesTab")});
  bTable.push_back({QStringLiteral("dc_converter_output"), DCConverterShotsPage("OutputPlotTab")});
  bTable.push_back({QStringLiteral("dc_converter_strings"), DCConverterShotsPage("SolarEdgeOutTab")});
  bTable.push_back({QStringLiteral("dc_converter_efficiency"), DCConverterShotsPage("EfficiencyTab")});
}

}  // namespace tarvik::ui
