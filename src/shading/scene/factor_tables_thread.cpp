#include "shading/scene/factor_tables_thread.h"

#include "shading/scene/shd_scene.h"
#include "util/core/texts.h"

namespace tarvik {

TFactorTablesCalcThread::TFactorTablesCalcThread(TShdScene& aScene, bool aMultiThreaded)
    : fScene(aScene), fMultiThreaded(aMultiThreaded) {}

TFactorTablesCalcThread::~TFactorTablesCalcThread() { WaitFor(); }

void TFactorTablesCalcThread::Execute() {
  TTarvikThread::Execute();
  // The scene tells its progress to the thread's handlers (on the main thread) for the time of the computation.
  fScene.ProgressEvent = TProgressEvent::Make(this, &fScene, [this](double f, const std::string& message) {
    return UpdateProgress(f, message);
  });
  TShdTablesRun run;
  run.Aborted = [&] { return Aborted() || Terminated(); };
  // Every kind, not only the scene's modes: the dialog shows the module strings' and thin objects' tables beside
  // the linear ones, whatever the simulation will use. The former tables are not freed first: they stay unless
  // every point of the new ones was computed (see CalculTablesOmbrageMultiThread).
  try {
    fSucceeded = fMultiThreaded ? fScene.CalculTablesOmbrageMultiThread(kShdTableKinds, run)
                                : fScene.CalculTablesOmbrage(kShdTableKinds, run);
  } catch (...) {
    fScene.ProgressEvent = {};
    throw;
  }
  fScene.ProgressEvent = {};
}

}  // namespace tarvik
