#include "shading/scene/factor_tables_thread.h"

#include "shading/scene/shd_scene.h"
#include "util/core/texts.h"

namespace tarvik {

TFactorTablesCalcThread::TFactorTablesCalcThread(TShdScene& aScene, bool aMultiThreaded)
    : fScene(aScene), fMultiThreaded(aMultiThreaded) {}

TFactorTablesCalcThread::~TFactorTablesCalcThread() { WaitFor(); }

void TFactorTablesCalcThread::Execute() {
  TShdTablesRun run;
  run.ProgressText = [&](double f, const std::string& message) { (void)UpdateProgress(f, message); };
  run.Aborted = [&] { return Aborted() || Terminated(); };
  // Every kind, so that the dialog shows the module strings' and thin objects' tables beside the linear ones.
  fSucceeded = fMultiThreaded ? fScene.CalculTablesOmbrageMultiThread(kShdTableKinds, run)
                              : fScene.CalculTablesOmbrage(kShdTableKinds, run);
}

}  // namespace tarvik
