#pragma once
// What the DC converter (power optimizer) dialog computes, without the window: the kind groups the dialog's
// panels follow, the module counts of a dual-string optimizer as the sub-array stores them, the operating powers
// of the output study, the choice of optimizers in series, the totals it shows, and the ratio texts of the
// efficiency profiles guarded against an unset reference.
#include <array>
#include <cstdint>

#include "util/tags/enum_codes.h"

namespace tarvik {

// The four families of optimizers the dialog shows a panel for (none for opNone).
enum class TOptimizerGroup : uint8_t { None, SolarEdge, Ampt, TigoLike, Maxim };
TOptimizerGroup OptimizerGroupOf(tOptimizerType aKind);

// A dual-string optimizer keeps both strings of one optimizer in the sub-array's count as A + 50 x B (A modules
// in series on converter A, B on converter B).
inline constexpr int32_t kDualStringFactor = 50;
// The sub-array's stored count once converter aNoConv (1: A, 2: B) holds aCount modules in series, the other
// converter keeping what aStored holds; for any other kind the count itself.
int32_t OptimizerStoredNModSerie(tOptimizerType aKind, int32_t aStored, int aNoConv, int32_t aCount);

// The operating powers (W) of the best to the worst module of the output study at opening: the module's nominal
// power, then 20, 40 and 60 W less.
std::array<double, 4> OptimizerOperPowersDefault(double aPNomW);
// The powers of a Maxim study made non-increasing from the first on.
void OptimizerOperPowersNonIncreasing(std::array<double, 4>& bPOper);
// The optimizers in series the output study offers besides one: four for an output of at most 200 V, else two.
int OptimizerSeriesChoice(double aVOutMax);
// The total power (W) of the modules of the output study: aA modules per optimizer (aB on converter B of a
// dual-string optimizer), aNSeries optimizers in series (1, 2 or 4).
double OptimizerOutputTotal(tOptimizerType aKind, int32_t aA, int32_t aB, int aNSeries,
                            const std::array<double, 4>& aPOper);

// 100 / aVNomEff (a voltage ratio shown as a boost or buck percentage); false when the ratio is not positive
// (an unset or damaged reference), where the page shows nothing instead of an infinite or negative ratio.
bool OptimizerRatioPercent(double aVNomEff, double& bPercent);

}  // namespace tarvik
