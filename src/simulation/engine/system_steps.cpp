// The steps of each system kind, one line each: a kind without a step simulates the irradiance of its plane only.
// The stand-alone and pumping steps keep a state of their own for the run (kind_runs.h), made by their
// initialisation.
#include "simulation/engine/kind_runs.h"
#include "simulation/engine/variant_run.h"

namespace tarvik {

namespace {

tErrorRec GridStep(TVariantRun& aRun) { return aRun.CalculGridSystem(); }
tErrorRec DCGridStep(TVariantRun& aRun) { return aRun.CalculDCGridSystem(); }

}  // namespace

TSystemSteps SystemStepsOf(tSystemType aKind) {
  switch (aKind) {
    case stGrid: return {nullptr, &GridStep};
    case stDCGrid: return {nullptr, &DCGridStep};
    case stBattery: return {&InitStandAloneRun, &StandAloneRunStep};
    case stPumping: return {&InitPumpingRun, &PumpingRunStep};
    default: return {nullptr, nullptr};
  }
}

}  // namespace tarvik
