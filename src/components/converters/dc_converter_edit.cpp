/*
 * Computes the numbers of the optimizer dialog from the arguments alone, with no state kept
 * between calls, so the functions can be called in any order.
 */
#include "components/converters/dc_converter_edit.h"

#include <algorithm>

namespace tarvik {

TOptimizerGroup OptimizerGroupOf(tOptimizerType aKind) {
  switch (aKind) {
    case opSolarEdge:
      return TOptimizerGroup::SolarEdge;
    case opAmpt:
    case opAmptStr:
      return TOptimizerGroup::Ampt;
    case opTigo:
    case opHuawei:
    case opSungrow:
      return TOptimizerGroup::TigoLike;
    case opMaxim:
      return TOptimizerGroup::Maxim;
    default:
      return TOptimizerGroup::None;
  }
}

int32_t OptimizerStoredNModSerie(tOptimizerType aKind, int32_t aStored, int aNoConv, int32_t aCount) {
  if (aKind != opAmptStr) return aCount;
  // A stored 512 holds A = 512 % 50 = 12 and B = 512 / 50 = 10; setting A to 8 gives 508. A must
  // stay below 50, or it would carry into B.
  const int32_t a = aStored % kDualStringFactor;
  const int32_t b = aStored / kDualStringFactor;
  return aNoConv == 2 ? kDualStringFactor * aCount + a : kDualStringFactor * b + aCount;
}

std::array<double, 4> OptimizerOperPowersDefault(double aPNomW) {
  return {aPNomW, aPNomW - 20, aPNomW - 40, aPNomW - 60};
}

void OptimizerOperPowersNonIncreasing(std::array<double, 4>& bPOper) {
  // Each power is capped by the already capped one before it: 300, 310, 280, 290 becomes 300, 300,
  // 280, 280.
  for (size_t i = 1; i < bPOper.size(); ++i) bPOper[i] = std::min(bPOper[i - 1], bPOper[i]);
}

int OptimizerSeriesChoice(double aVOutMax) { return aVOutMax <= 200 ? 4 : 2; }

double OptimizerOutputTotal(tOptimizerType aKind, int32_t aA, int32_t aB, int aNSeries,
                            const std::array<double, 4>& aPOper) {
  if (aKind == opAmptStr) return aA * aPOper[0] + aB * aPOper[1];
  double sum = aPOper[0] + aPOper[1];
  if (aNSeries == 4) sum += aPOper[2] + aPOper[3];
  return aA * sum;
}

bool OptimizerRatioPercent(double aVNomEff, double& bPercent) {
  bPercent = 0;
  // Written as a negated comparison so that not-a-number is refused too.
  if (!(aVNomEff > 1e-9)) return false;
  bPercent = 100 / aVNomEff;
  return true;
}

}  // namespace tarvik
