// The site dialog offscreen: the refresh after a typed change (a latitude left, as the user leaves the edit): the
// entry read back, both notations brought in step, the checks, buttons, caption and warning, the sources on offer,
// then every binding shown again. No file and no web request: the map is a page of the benchmark's own that does
// nothing, and the coverage services are never asked (no service dialogs installed, coordinates cached).
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "site/geo_site.h"
#include "bench_ui_app.h"
#include "ui/shell/app_startup.h"
#include "ui/site/site_form.h"
#include "ui/site/site_map.h"

namespace {

class TBenchMapPage : public tarvik::ui::TMapPage {
 public:
  explicit TBenchMapPage(QWidget* aParent) : fView(new QWidget(aParent)) {}
  QWidget* View() override { return fView; }
  void Load(double, double) override {}
  tarvik::ui::tMapState State() const override { return tarvik::ui::msReady; }
  void SetValue(const QString& aId, const QString& aValue) override { fValues[aId] = aValue; }

 private:
  QWidget* fView;
};

void BM_SiteRefreshAfterTypedLatitude(benchmark::State& state) {
  tarvik_bench::EnsureBenchUiApp();
  tarvik::ui::SetMapPageFactory([](QWidget* aParent) { return std::make_unique<TBenchMapPage>(aParent); });
  tarvik::TGeoSite site;
  site.SiteName = "Geneva";
  site.Country = "Switzerland";
  site.Region = tarvik::rnEurope;
  site.Latitude = 46.2 * 0.017453292519943295;
  site.Longitude = 6.15 * 0.017453292519943295;
  site.Altitude = 400;
  site.TimeZone = 1;
  site.SourceValM = "typed";
  for (int m = 1; m <= 12; ++m) {
    site.GlobalM[static_cast<size_t>(m)] = 100 + 20 * m;
    site.TempM[static_cast<size_t>(m)] = m;
  }
  site.SetSiteOption(tarvik::lgoGlobMDef, true);
  site.SetSiteOption(tarvik::lgoTempMDef, true);
  tarvik::ui::TGeoSiteForm dlg(nullptr);
  dlg.Ask = [](const QString&, const QString&, int) { return 7; };
  dlg.Prepare(site, 0, tarvik::kSiteFormChooser);
  dlg.show();
  while (!dlg.FormReady()) QApplication::processEvents();
  auto* lat = dlg.findChild<QLineEdit*>(QStringLiteral("LatitEdit"));
  int i = 0;
  for (auto _ : state) {
    lat->setText(i++ % 2 == 0 ? QStringLiteral("46.2100") : QStringLiteral("46.2000"));
    dlg.TransferController().ControlExit(lat);
  }
  dlg.reject();
  tarvik::ui::SetMapPageFactory({});
}
BENCHMARK(BM_SiteRefreshAfterTypedLatitude)->Unit(benchmark::kMicrosecond);

}  // namespace
