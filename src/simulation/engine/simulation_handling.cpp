/*
 * Runs a simulation on the worker thread: Execute takes either the batch callback or a single
 * TSimulation, whose progress reports come back through the handler chosen there. The ageing and
 * batch handlers drop the first fraction they are given and pass the run's own fraction to
 * SequenceProgress, which adds the share of the whole sequence. SetAgingParams or SetBatchPosition
 * must therefore be called before the run whose progress they place.
 */
#include "simulation/engine/simulation_handling.h"

#include "util/core/texts.h"

namespace tarvik {

TSimulationHandling::TSimulationHandling(TSimulVariant& aVariant, bool aIsAgeingSim, TBatchRun aBatch)
    : fVariant(aVariant), fIsAgeingSim(aIsAgeingSim), fBatch(std::move(aBatch)) {}

TSimulationHandling::~TSimulationHandling() {
  // The body must not run on a half-destroyed object.
  if (!Finished()) {
    Terminate();
    WaitFor();
  }
}

void TSimulationHandling::SetAgingParams(int aNoOfSim, int aRemainingSteps, std::string aProgress) {
  fNoOfSim = aNoOfSim;
  fRemainingSteps = aRemainingSteps;
  fSimProgress = std::move(aProgress);
}

// Counts the finished runs plus the current one's part: with 10 runs, 7 still to come and this one
// half done, (10 - 7 - 1 + 0.5) / 10 gives 0.25. Without a run count the run fraction itself is
// returned, which avoids a division by zero.
double TSimulationHandling::SequenceFraction(double aRunFraction) const {
  if (fNoOfSim <= 0) return aRunFraction;
  return (fNoOfSim - fRemainingSteps - 1 + aRunFraction) / fNoOfSim;
}

TProgressState TSimulationHandling::SequenceProgress(double f2, const std::string& m1, const std::string& m2) {
  // The base stores the values, passes them to the main thread once per interval, and terminates the thread at
  // the first abort answer; the run then stops after its current hour.
  return UpdateDoubleProgress(f2, SequenceFraction(f2), m1, m2);
}

TProgressState TSimulationHandling::ShdTableProgress(double aFraction, const std::string& aMessage) {
  return UpdateDoubleProgress(aFraction, 0.0, aMessage, T("CompShdFactTable"));
}

TProgressState TSimulationHandling::AgeingSimulProgress(double, double aProgressFraction2, const std::string& aMessage,
                                                        const std::string& aMessage2) {
  return SequenceProgress(aProgressFraction2, aMessage, aMessage2 + " - " + fSimProgress);
}

TProgressState TSimulationHandling::BatchSimulProgress(double, double aProgressFraction2, const std::string& aMessage,
                                                       const std::string& aMessage2) {
  return SequenceProgress(aProgressFraction2, aMessage, aMessage2);
}

void TSimulationHandling::Execute() {
  if (Terminated()) return;
  if (fVariant.IsBatchModeActivated() && fBatch) {
    fBatch(*this);
  } else {
    TSimulation run(fVariant);
    if (fIsAgeingSim)
      run.SetDoubleProgressHandler(TDoubleProgressEvent(this, &TSimulationHandling::AgeingSimulProgress));
    else
      run.SetDoubleProgressHandler(TDoubleProgressEvent(static_cast<TTarvikThread*>(this),
                                                        &TTarvikThread::UpdateDoubleProgress));
    // A batch leaves fLastResult as it was; only a single run stores its result here.
    fLastResult = run.ExecSimulation({});
  }
  Terminate();
}

}  // namespace tarvik
