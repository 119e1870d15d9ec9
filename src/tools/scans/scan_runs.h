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
};

struct TScanRunResult {
  tErrorRec Result;                     // efGEN_Abort after an abort; else the first fatal error of a step
  std::vector<TErrorList> StepErrors;   // one per step
};

// Simulates every step of bSteps on a copy of aVariant (only read) and stores in each step the yearly values of
// aVars in their units. A step that fails keeps no result (its fields stay empty in the results file).
TScanRunResult RunScanSteps(const TVCalcul& aVariant, std::vector<TOptiScanStep>& bSteps,
                            const std::vector<TVarSpec>& aVars, const TScanRunOptions& aOptions);

}  // namespace tarvik
