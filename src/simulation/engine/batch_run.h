#pragma once
// Batch runs: many simulations of one array and system, each line with inputs of its own (its plane, its period,
// its options), run side by side on a pool of worker threads. The lines share the array, the components, the
// system and the meteo data, which the hourly chain only reads; each line has its own variable list, plane and run
// state. Nothing process-wide (current project, display units) is touched, so the main thread may go on while a
// batch runs.
//
// A user abort (Abort, or a progress handler answering prsAbort) stops the whole batch: the lines under way end
// after their current hour and report 1163, the lines not started are not run; the hourly file of a line aborted
// is deleted.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "simulation/engine/variant_run.h"

namespace tarvik {

struct TBatchLine {
  std::string SimIdent;        // "SIM_1" ...
  TRunObjects Objects;         // VarList and Plane are made per line when left null; OutputDef, when set, the
                               // line's own (a definition and a file no other line writes)
  TPlanCapteurs* PlaneModel = nullptr;  // copied into the line's own plane (Objects.Plane when null)
};

struct TBatchLineResult {
  std::string SimIdent;
  TErrorCode Result = ecNone;  // eiSIM_SimulDone, efSIM_SimulAborted, or the initialisations' fatal code
  std::vector<double> Values;  // the result variables over the period, in kWh, kWh/m² or their own unit
  std::string Messages;        // the line's messages, separated by ", "
  uint64_t Milliseconds = 0;
};

class TBatchRunner {
 public:
  // aResultVars: the yearly values kept per line.
  explicit TBatchRunner(std::vector<TVarIdent> aResultVars);

  // Runs every line on aThreads workers (at least 1, at most the cores the process may run on); returns one result
  // per line, in the lines' order. The progress handler, when set, is called under a lock with the fraction of
  // lines done and the line identifier; it may answer prsAbort.
  std::vector<TBatchLineResult> Run(std::vector<TBatchLine>& aLines, int aThreads);
  void Abort() { fAbort.store(true); }
  bool Aborted() const { return fAbort.load(); }
  std::function<TProgressState(double, const std::string&)> Progress;

 private:
  TBatchLineResult RunLine(TBatchLine& aLine);

  std::vector<TVarIdent> fResultVars;
  std::atomic<bool> fAbort{false};
  std::atomic<int> fDone{0};
  int fCount = 0;
  std::mutex fProgressMutex;
};

}  // namespace tarvik
