#pragma once
// The shading factor tables of a scene computed on a worker thread, for the table dialog: the progress goes to the
// thread's handlers (on the main thread), an abort they answer or a terminate request stops the computation, and
// the scene keeps its former tables unless every point was computed.
#include "util/core/worker_thread.h"

namespace tarvik {

class TShdScene;

class TFactorTablesCalcThread : public TTarvikThread {
 public:
  // The scene is not owned and must outlive the thread; aMultiThreaded spreads the grid points over every core.
  TFactorTablesCalcThread(TShdScene& aScene, bool aMultiThreaded);
  ~TFactorTablesCalcThread() override;
  // The tables were computed and took the former ones' place.
  bool Succeeded() const { return fSucceeded.load(); }

 protected:
  void Execute() override;

 private:
  TShdScene& fScene;
  bool fMultiThreaded;
  std::atomic<bool> fSucceeded{false};
};

}  // namespace tarvik
