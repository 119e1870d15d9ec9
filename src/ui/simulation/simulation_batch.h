#pragma once
// The batch of a variant run from the simulation dialog: one simulation per run line of its parameter file, in the
// batch folder, the results file written beside it, one PDF report per line when the settings ask for it. Plain
// C++: the dialog runs it on the progress window's worker, which gives the progress and the abort.
#include <functional>
#include <string>
#include <vector>

#include "simulation/engine/batch_exec.h"

namespace tarvik {
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

struct TVariantBatchRun {
  std::string Folder;        // the parameter file's folder (the workspace's batch folder when empty)
  std::string ReportFolder;  // where the lines' reports go (the workspace's data folder when empty)
  int Threads = 1;
  // The fraction of the batch done and of the line under way, with the line's text; false aborts.
  std::function<bool(double aBatchFraction, double aLineFraction, const std::string& aText)> Progress;
  std::function<bool()> AbortRequested;
};

struct TVariantBatchOutcome {
  TBatchExecResult Exec;
  std::vector<std::string> ReportsFailed;  // one text per line whose report could not be written
  int ReportsWritten = 0;
  // The batch ran and its own boxes told the user how it ended (completed, the lines that failed, aborted, the
  // parameter file's fault).
  bool Told = false;
  bool Aborted() const { return Exec.Result.ErrCode == efBTM_BatchAbortedByUser; }
};

// The variant is only read: the batch works on its own copies.
TVariantBatchOutcome RunVariantBatch(const TVCalcul& aVariant, const TVariantBatchRun& aRun);

// What the user is told afterwards beside the batch's own boxes: the reports not written; or, for a batch that
// could not start, why. Empty when the batch's boxes said it all: each outcome is told once.
std::string VariantBatchMessage(const TVariantBatchOutcome& aOutcome);

}  // namespace tarvik::ui
