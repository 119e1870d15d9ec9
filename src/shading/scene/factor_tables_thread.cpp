#include "shading/scene/factor_tables_thread.h"

#include "shading/scene/shd_scene.h"
#include "util/core/texts.h"

namespace tarvik {

TFactorTablesCalcThread::TFactorTablesCalcThread(TShdScene& aScene, bool aMultiThreaded)
    : fScene(aScene), fMultiThreaded(aMultiThreaded) {}

TFactorTablesCalcThread::~TFactorTablesCalcThread() { WaitFor(); }

void TFactorTablesCalcThread::Execute() {
  const std::string message = T("ShadingFactorTable") + " ...";
  TShdTablesRun run;
  run.Threads = fMultiThreaded ? 0 : 1;
  run.Progress = [&](double f) { (void)UpdateProgress(f, message); };
  run.Aborted = [&] { return Aborted() || Terminated(); };
  fSucceeded = fScene.CalculTablesOmbrage(run);
}

}  // namespace tarvik
