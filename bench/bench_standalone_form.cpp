// The stand-alone system dialog on the stand-alone demo variant, one core: the autonomy typed in its pre-sizing
// box, read back, and the dialog's refresh cycle run over it (the pre-sizing's battery and array proposals, the
// sub-array's figures and checks, the summary): what the user waits for after each typed value (aim 20 ms).
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include "project/variant/vcalcul.h"
#include "ui/shell/main_window.h"
#include "ui/system/standalone_system_form.h"
#include "bench_ui_app.h"

namespace {

using namespace tarvik;

// The dialog's refresh, which the framework runs after every value read back.
class TBenchStandaloneForm : public ui::TSystemeBattForm {
 public:
  using TSystemeBattForm::TSystemeBattForm;
  void RefreshNow() { Refresh(); }
};

void BM_StandaloneDialogRefreshAfterTypedAutonomy(benchmark::State& state) {
  tarvik_bench::EnsureBenchUiApp();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarvik_bench_standalone_form";
  std::filesystem::create_directories(dir);
  ui::TMainWindow main(QString::fromStdString(dir.string()));
  main.OpenProject(QString::fromStdString(
      (std::filesystem::path(TARVIK_BENCH_DATA_DIR) / "DataRO" / "Demo" / "Projects" / "Greensboro_StandAlone.PRJ").string()));
  TBenchStandaloneForm dlg(&main, *main.Session().Variant());
  dlg.show();
  while (!dlg.FormReady()) QApplication::processEvents();
  auto* autonomy = dlg.findChild<QLineEdit*>(QStringLiteral("ReqAutonomyEdit"));
  if (autonomy == nullptr) {
    state.SkipWithError("no autonomy edit");
    return;
  }
  int days = 3;
  for (auto _ : state) {
    days = days == 3 ? 4 : 3;
    autonomy->setText(QString::number(days));
    dlg.TransferController().RestoreVariables();
    dlg.RefreshNow();
    benchmark::DoNotOptimize(dlg.PresizingLabel()->text());
  }
  dlg.reject();
}
BENCHMARK(BM_StandaloneDialogRefreshAfterTypedAutonomy)->Unit(benchmark::kMillisecond);

}  // namespace

