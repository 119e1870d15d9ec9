// The steps of each system kind, one line each: a kind without a step simulates the irradiance of its plane only.
// The stand-alone and pumping steps hook in here (their initialisation and hourly step as free functions on the
// run, from their own folders).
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
    case stBattery: return {nullptr, nullptr};
    case stPumping: return {nullptr, nullptr};
    default: return {nullptr, nullptr};
  }
}

}  // namespace tarvik
