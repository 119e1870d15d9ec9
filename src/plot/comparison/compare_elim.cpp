/*
 * Turns the limits of two criteria into per-point elimination flags held in the plot's own dates,
 * so no separate list of removed points exists. CriteriaOfPlot decodes the plot's mask and limits
 * into criteria, and ApplyEliminations flags the points and writes the kinds back into the same
 * mask, which the next decoding reads. Limits and thresholds are taken from the plot, so they must
 * be set there before applying.
 */
#include "plot/comparison/compare_elim.h"

#include <algorithm>

#include "plot/comparison/compare_plot.h"

namespace tarvik {

namespace {

// The smallest simulated value a ratio divides by: a near-zero hour must not throw a point to infinity.
constexpr double kRatioFloor = 0.1;
constexpr uint16_t kMaskEliminationsSet = 1u << 7;
// The mask without the kind bits of both criteria.
constexpr uint16_t kMaskWithoutKinds = 0xE1E1;
constexpr uint8_t kAutomaticFlags = 0x03;

}  // namespace

bool HasAuxiliaryValues(const TComparePlot& aPlot) { return !aPlot.XPl[3].empty() && aPlot.NPlotVal[3] > 0; }

// An hourly plot with auxiliary values gives 1, 2, 3, 4, 5, 6; a daily one without them gives 1,
// 2, 3, 10.
std::vector<int> ComparisonTypesOffered(const TComparePlot& aPlot) {
  std::vector<int> t = {1, 2, 3};
  if (aPlot.VarAccComp == vaHour) t.push_back(4);
  if (HasAuxiliaryValues(aPlot)) {
    t.push_back(5);
    t.push_back(6);
  }
  if (aPlot.VarAccComp != vaHour) t.push_back(10);
  return t;
}

uint8_t CriterionFlagBit(int aKind) {
  switch (aKind) {
    case 1: return 1u << 5;
    case 2: return 1u << 6;
    case 3: return 1u << 7;
    case 4: return 1u << 4;
    default: return 0;
  }
}

int CriterionFromMask(uint16_t aMask, int aNo) {
  // With mask 0x0804, bit 2 gives kind 2 for the first criterion and bit 11 gives kind 3 for the
  // second.
  const int base = aNo == 2 ? 8 : 0;
  for (int k = 1; k <= 4; ++k)
    if ((aMask & (1u << (base + k))) != 0) return k;
  return 0;
}

std::array<TElimCriterion, 2> CriteriaOfPlot(const TComparePlot& aPlot) {
  std::array<TElimCriterion, 2> c{};
  for (size_t i = 0; i < 2; ++i) {
    c[i].Kind = CriterionFromMask(aPlot.MaskElim, static_cast<int>(i) + 1);
    c[i].MinOn = aPlot.ElimMin[i] != 0;
    c[i].MaxOn = aPlot.ElimMax[i] != 0;
    c[i].ThresholdOn = aPlot.ElimSeuil[i] != 0;
  }
  return c;
}

void ApplyEliminations(TComparePlot& bPlot, const std::array<TElimCriterion, 2>& aCriteria) {
  const size_t n = std::min({bPlot.DatesPl.size(), bPlot.XPl[5].size(), bPlot.YPl[5].size()});
  uint8_t cleared = 0;
  // Both kinds are cleared before either criterion is tested: two criteria of the same kind share
  // one bit, and clearing inside the loop below would erase the first one's results.
  for (const TElimCriterion& c : aCriteria) cleared |= CriterionFlagBit(c.Kind);
  for (size_t i = 0; i < n; ++i) bPlot.DatesPl[i].Second &= static_cast<uint8_t>(~cleared);
  for (size_t k = 0; k < 2; ++k) {
    const TElimCriterion& c = aCriteria[k];
    const uint8_t bit = CriterionFlagBit(c.Kind);
    if (bit == 0) continue;
    for (size_t i = 0; i < n; ++i) {
      const double sim = bPlot.XPl[5][i], mes = bPlot.YPl[5][i];
      if (c.ThresholdOn && !(sim > bPlot.ElimSeuil[k])) continue;
      double e = mes;
      switch (c.Kind) {
        case 2: e = sim; break;
        case 3: e = mes - sim; break;
        // Measured 5 over simulated 0.02 gives 50, not 250.
        case 4: e = mes / std::max(sim, kRatioFloor); break;
        default: break;
      }
      // A value equal to a limit stays in.
      if ((c.MinOn && e < bPlot.ElimMin[k]) || (c.MaxOn && e > bPlot.ElimMax[k])) bPlot.DatesPl[i].Second |= bit;
    }
  }
  uint16_t mask = bPlot.MaskElim & kMaskWithoutKinds;
  if (aCriteria[0].Kind > 0) mask |= static_cast<uint16_t>(1u << aCriteria[0].Kind);
  if (aCriteria[1].Kind > 0) mask |= static_cast<uint16_t>(1u << (8 + aCriteria[1].Kind));
  bPlot.MaskElim = mask | kMaskEliminationsSet;
  bPlot.ModifStat = 2;
}

void RestoreAllEliminations(TComparePlot& bPlot) {
  for (TDate& d : bPlot.DatesPl) d.Second &= kAutomaticFlags;
  bPlot.MaskElim = kMaskEliminationsSet;
  bPlot.ModifStat = 2;
}

}  // namespace tarvik
