// The monthly meteo dialog offscreen, with every effect on (a far horizon, the sheds' mutual shading and the IAM):
// what Table and Graph recompute at each press, the check and the tool's year made into the table's text or the
// graph's picture, as the shared windows show them.
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include "bench_ui_app.h"
#include "plot/solar/meteo_mens_views.h"
#include "site/horizon.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/tabl_form.h"
#include "ui/meteo/meteo_mens_form.h"
#include "util/tables/cell_table.h"

namespace {

using tarvik::ui::TMeteoMensForm;

constexpr double kBmmfDeg = 0.017453292519943295;

struct TBenchMeteoMens {
  TBenchMeteoMens() {
    tarvik_bench::EnsureBenchUiApp();
    Site.SiteName = "Greensboro";
    Site.Latitude = 36.1 * kBmmfDeg;
    Site.Longitude = -79.95 * kBmmfDeg;
    Site.TimeZone = -5;
    Site.HLeg = false;
    const double glob[13] = {0, 269, 309, 474, 584, 629, 675, 679, 627, 478, 401, 263, 250};
    for (int m = 1; m <= 12; ++m) Site.GlobalM[static_cast<size_t>(m)] = glob[m];
    Site.SetSiteOption(tarvik::lgoGlobMDef, true);
    Dlg = std::make_unique<TMeteoMensForm>(nullptr, &Site);
    Dlg->TellError = [](const QString&) {};
    Dlg->show();
    while (!Dlg->FormReady()) QApplication::processEvents();
    for (QCheckBox* box : {Dlg->HorizonCheck, Dlg->ShedCheck, Dlg->IAMCheck}) box->click();
    Dlg->Horizon()->Horizon.SetLine({{-3.0, 10 * kBmmfDeg}, {0.0, 4 * kBmmfDeg}, {3.0, 10 * kBmmfDeg}});
    // The sheds' tab visited and left, five variables chosen.
    Dlg->PageControl->setCurrentWidget(Dlg->ShedTab);
    Dlg->PageControl->setCurrentWidget(Dlg->GeneralTab);
    for (int row : {1, 3, 4, 6, 21}) Dlg->ParamListBox->item(row - 1)->setSelected(true);
  }
  tarvik::TGeoSite Site;
  std::unique_ptr<TMeteoMensForm> Dlg;
};

void BM_MeteoMensTableRecompute(benchmark::State& state) {
  TBenchMeteoMens b;
  size_t chars = 0;
  b.Dlg->RunTablWindow = [&chars](tarvik::ui::TTablForm& aForm) { chars = aForm.Tableau->CopyToString(';').size(); };
  for (auto _ : state) {
    b.Dlg->OnClickTable();
    benchmark::DoNotOptimize(chars);
  }
  if (chars == 0) state.SkipWithError("no table made");
}
BENCHMARK(BM_MeteoMensTableRecompute)->Unit(benchmark::kMillisecond);

void BM_MeteoMensGraphRecompute(benchmark::State& state) {
  TBenchMeteoMens b;
  bool drawn = false;
  b.Dlg->RunPlotWindow = [&drawn](tarvik::ui::TPlotForm& aForm) {
    aForm.PrepareShow();
    drawn = !aForm.View()->Render(800, 600).isNull();
  };
  for (auto _ : state) {
    b.Dlg->OnClickGraph();
    benchmark::DoNotOptimize(drawn);
  }
  if (!drawn) state.SkipWithError("no graph drawn");
}
BENCHMARK(BM_MeteoMensGraphRecompute)->Unit(benchmark::kMillisecond);

}  // namespace
