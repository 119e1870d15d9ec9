#pragma once
// The worker thread of a simulation: runs one variant's simulation (or, for a variant in batch mode, its whole
// batch) so that the user interface stays responsive. The run reports once per hour; the thread passes at most one
// report per synchronisation interval to the main thread (100 ms in the program) and hands the last answer back,
// so that an abort asked on the main thread stops the run after its current hour.
//
// The ageing tool runs one such thread per simulated year and sees the progress of the whole sequence.
//
// A run that throws ends the thread with Failed() set (the base class catches and logs it); the keep-awake request
// of the run is withdrawn all the same.
#include <functional>
#include <memory>
#include <string>

#include "simulation/engine/simulation.h"
#include "util/core/worker_thread.h"

namespace tarvik {

class TSimulationHandling : public TTarvikThread {
 public:
  // aVariant must outlive the thread. aBatch, when given and the variant is in batch mode, runs the whole batch
  // on this thread (its runs report through BatchSimulProgress).
  using TBatchRun = std::function<void(TSimulationHandling&)>;
  TSimulationHandling(TSimulVariant& aVariant, bool aIsAgeingSim, TBatchRun aBatch = {});
  ~TSimulationHandling() override;

  // The i-th simulation of n of an ageing sequence: aNoOfSim = n, aRemainingSteps = n - i.
  void SetAgingParams(int aNoOfSim, int aRemainingSteps, std::string aProgress);

  // The line of a batch under way: aNoOfSim lines, aRemainingSteps after it.
  void SetBatchPosition(int aNoOfSim, int aRemainingSteps) {
    fNoOfSim = aNoOfSim;
    fRemainingSteps = aRemainingSteps;
  }

  // Progress of one run of a sequence: the run fraction becomes the thread's first fraction, the sequence fraction
  // (n - remaining - 1 + f2) / n its second.
  TProgressState AgeingSimulProgress(double aProgressFraction, double aProgressFraction2, const std::string& aMessage,
                                     const std::string& aMessage2);
  TProgressState BatchSimulProgress(double aProgressFraction, double aProgressFraction2, const std::string& aMessage,
                                    const std::string& aMessage2);
  // Progress of the shading tables computed before a batch's lines: the table fraction is the thread's own, the
  // sequence has not begun (0); the stage, then the table computation's caption.
  TProgressState ShdTableProgress(double aFraction, const std::string& aMessage);
  // The sequence fraction of a run fraction.
  double SequenceFraction(double aRunFraction) const;

  // Result of the last run (eiSIM_SimulDone, efSIM_SimulAborted); empty when none ran to its end.
  const tErrorRec& LastResult() const { return fLastResult; }

 protected:
  void Execute() override;

 private:
  TProgressState SequenceProgress(double f2, const std::string& m1, const std::string& m2);

  TSimulVariant& fVariant;
  bool fIsAgeingSim;
  TBatchRun fBatch;
  int fNoOfSim = 1;
  int fRemainingSteps = 0;
  std::string fSimProgress;
  tErrorRec fLastResult;
};

}  // namespace tarvik
