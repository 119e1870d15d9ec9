#pragma once
// The runs of an optimisation scan: each step is a simulation of its own copy of the variant with the step's
// parameter values applied, spread over a oneTBB arena; the results do not depend on the number of threads.
#include <functional>
#include <string>
#include <vector>

#include "tools/scans/optimization_scan.h"
#include "util/core/error_list.h"

namespace tarvik {

class TVCalcul;

// The active parameters of aSet that aVariant does not have (a tilt on a tracker, a height without a bifacial
// model): one clear error naming the first, or an empty record.
tErrorRec CheckScanParameters(const TVCalcul& aVariant, const TParameterSet& aSet);

struct TScanRunOptions {
  int Threads = 1;
  std::function<bool()> AbortRequested;       // polled once an hour from the running simulations
  std::function<void(size_t, size_t)> StepDone;  // under a lock: steps done, their count
  // Under a lock, from the running steps: a step (from 0) started, and its progress 0..1 (ScanStepProgress).
  std::function<void(size_t)> StepStarted;
  std::function<void(size_t, double)> StepProgress;
};

// The part of a step a simulation's report stands for: its stage (by the stage's message) sets the step's
// sub-range (initialisation 0..0.2, shading factor tables 0..0.1, diffuse integrals 0.1..0.2, the hourly run
// 0.2..1; another message keeps the last one), and aFraction runs within it.
struct TScanStepStage {
  double Offset = 0, Target = 0;
};
double ScanStepProgress(double aFraction, const std::string& aMessage, TScanStepStage& bStage);

struct TScanRunResult {
  tErrorRec Result;                     // efGEN_Abort after an abort; else the first fatal error of a step
  std::vector<TErrorList> StepErrors;   // one per step
};

// Simulates every step of bSteps on a copy of aVariant (only read) and stores in each step the yearly values of
// aVars in their units. A step that fails keeps no result (its fields stay empty in the results file).
TScanRunResult RunScanSteps(const TVCalcul& aVariant, std::vector<TOptiScanStep>& bSteps,
                            const std::vector<TVarSpec>& aVars, const TScanRunOptions& aOptions);

}  // namespace tarvik
