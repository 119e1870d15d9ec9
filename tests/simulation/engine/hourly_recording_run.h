#pragma once
// The run of a variant as the engine drives it, with a hook called once each hour after the hour's accumulation,
// when every variable of the run holds that hour's value: the tests that follow a year hour by hour record or
// digest them there.
#include <functional>
#include <utility>

#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_simul_list.h"

namespace tarvik::test {

class THourlyRecordingRun final : public TSimulVariant {
 public:
  THourlyRecordingRun(TVariantRun& aRun, std::function<void(TVarSimulList&)> aOnHour)
      : fRun(aRun), fOnHour(std::move(aOnHour)) {}
  TVarSimulList& VarList() override { return fRun.VarList(); }
  TDate DateDebS() const override { return fRun.DateDebS(); }
  TDate DateFinS() const override { return fRun.DateFinS(); }
  void SetDateFinS(const TDate& aDate) override { fRun.SetDateFinS(aDate); }
  TErrorList& ErrorList() override { return fRun.ErrorList(); }
  bool IsBatchModeActivated() const override { return fRun.IsBatchModeActivated(); }
  std::string Comment() const override { return fRun.Comment(); }
  tErrorRec SimulInitialisations(TSimulation& aRun) override { return fRun.SimulInitialisations(aRun); }
  tErrorRec ExecuteSimulationStep(TSimulation& aRun) override { return fRun.ExecuteSimulationStep(aRun); }
  TSimulFichWriter* OutputFile() override { return fRun.OutputFile(); }
  uint8_t OutputStep() const override { return fRun.OutputStep(); }
  tErrorRec HourlyOutputs() override {
    tErrorRec r = fRun.HourlyOutputs();
    fOnHour(fRun.VarList());
    ++Hours;
    return r;
  }
  void ClosingSteps(bool aAborted) override { fRun.ClosingSteps(aAborted); }
  void SetSimDuration(uint64_t aMilliseconds) override { fRun.SetSimDuration(aMilliseconds); }
  void AccumSimulErrors() override { fRun.AccumSimulErrors(); }
  void SetSimulationSuccessful() override { fRun.SetSimulationSuccessful(); }
  void SetSimulationAborted() override { fRun.SetSimulationAborted(); }
  bool HasValidResults() const override { return fRun.HasValidResults(); }

  int Hours = 0;

 private:
  TVariantRun& fRun;
  std::function<void(TVarSimulList&)> fOnHour;
};

}  // namespace tarvik::test
