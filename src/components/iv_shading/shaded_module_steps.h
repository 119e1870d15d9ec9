#pragma once
// The curves of one shaded module of the module layout as the shaded-module dialog explains them: its sub-modules
// (each in its shading state: 0 to 4 shaded corners) added in series step by step, the twin half-cell layouts (two
// halves in parallel behind one bypass diode), the input of an optimizer fed by several modules, the choice of the
// shaded maximum power point, and the split of the shading loss into a linear part (the shaded area, on the beam)
// and an electrical part (the rest, also on the beam). Each step is handed to a callback so that a plot draws the
// partial sums without the model knowing it.
#include <cstdint>
#include <functional>
#include <vector>

#include "components/iv_shading/pv_module_shd.h"
#include "components/iv_shading/shd_circuit_view.h"
#include "util/core/error_rec.h"
#include "util/math/profile.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

// Layouts whose sub-modules are two halves in parallel behind one diode (slTwinHalfCells4 is summed as a normal
// one).
bool ShdTwinPairs(tSubModLayout aLayout);

// Points of every curve of the dialog's plots.
inline constexpr int32_t kShdDlgNPtsIV = 80;

// A partial sum after step aStep (from 1); aLast on the last one.
using TShdStepFn = std::function<void(int32_t aStep, const TProfile& aCurve, bool aLast)>;

// Sub-modules 1 to aNSub of aModule in series: bSum (emptied first) takes the state curve of each
// (aShd.ShdSubModule_IVProfile, made by SetShdSubModules_IVProfile) in turn; aStep sees the sum after each.
tErrorRec SubModuleStatesSum(TPVModuleShd& aShd, const TShdModuleView& aModule, int32_t aNSub, TProfile& bSum,
                             const TShdStepFn& aStep);

// A twin half-cell module of aNDiode diodes added to bSum (not emptied: a run across several modules goes on):
// for each diode i, the first half's state curve (sub-module i, its points below -0.1 V dropped) in parallel with
// the second half's (sub-module i + aNDiode), the bypass diode applied to the pair, added in series. aHalfStep sees
// the sum with the first half only (sum + half i), aStep the sum after pair i.
tErrorRec TwinHalfCellsSum(TPVModuleShd& aShd, const TShdModuleView& aModule, int32_t aNDiode, TProfile& bSum,
                           const TShdStepFn& aHalfStep, const TShdStepFn& aStep);

// The input curve of one optimizer fed by the modules aModules (string order; null for a module missing or
// suppressed), aNPar strings in parallel of aModules.size() / aNPar modules each (at least 1): string k takes modules
// (k - 1) NSerie + 1 to k NSerie. bInput is emptied first; aStep sees the input with the string being built in
// parallel after each sub-module (the step counted over all strings). Twin half-cell modules are summed pair by pair
// across the whole list (one string).
tErrorRec OptimizerInputSum(TPVModuleShd& aShd, const std::vector<const TShdModuleView*>& aModules, int32_t aNPar,
                            TProfile& bInput, const TShdStepFn& aStep);
// Modules in series per optimizer string: aNModules / aNPar, at least 1.
int32_t OptimizerStringModules(int32_t aNModules, int32_t aNPar);

// How the shaded maximum is searched on a sum.
enum class tShdMppSearch {
  FromBothEnds,  // the larger of the first maximum met from low voltages and the first met from high voltages
  MaximPlateau,  // sub-module optimizers: the high-voltage end of the maximum-power plateau
  Global,        // the global maximum of V x I
};
struct TShadedMpp {
  double P = 0, V = 0, I = 0;  // W, V, A
};
// The shaded maximum power point of aSum; a power within 2 % of aPmppUnshaded is taken as aPmppUnshaded (the
// sums of a stepped curve miss the smooth maximum by that much).
TShadedMpp ShadedMpp(TProfile& aSum, tShdMppSearch aSearch, double aPmppUnshaded);

// The shading loss of a module or group: d the shaded share of the area (0 to 1), f = 1 - PmppShaded / Pmpp, and
// e the electrical loss beyond the linear one relative to the beam part c = (G - D) / G, so that
// Pmpp (1 - d c - e c) = PmppShaded; e is 0 for a module shaded whole (d within 0.01 of 1) and never negative.
// Without irradiance (G <= 0) or power (Pmpp <= 0) the factors that divide by them are 0.
struct TShadingLoss {
  double Linear = 0, Global = 0, Electrical = 0, BeamFraction = 0;
};
TShadingLoss ShadingLossFactors(double aPmpp, double aPmppShaded, double aShadedArea, double aModArea,
                                double aGlob, double aDiff);

}  // namespace tarvik
