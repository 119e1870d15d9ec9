#pragma once
// What the elimination tools of a comparison plot do to it, without a window: the graph kinds a plot offers, the
// two elimination criteria read from and written into its mask, the points flagged by the criteria's limits, and
// every elimination given back at once.
//
// A criterion's kind: 0 none, 1 limits on the measured value, 2 on the simulated value, 3 on measured - simulated,
// 4 on measured / simulated (the simulated value taken as at least 0.1). Each kind flags its points with a bit of
// their own in the sixth byte of their dates: bit 5, 6, 7 for kinds 1 to 3, and bit 4 for the ratio (the one bit
// of the eliminations' byte no other tool uses), so that the stored flags say which criterion took a point out.
#include <array>
#include <cstdint>
#include <vector>

namespace tarvik {

class TComparePlot;

struct TElimCriterion {
  int Kind = 0;  // 0..4, see above
  bool MinOn = false, MaxOn = false, ThresholdOn = false;
};

// The graph kinds offered for the plot, in the order shown: 1 measured against simulated, 2 difference against
// time, 3 ratio against time, 4 difference against the solar hour (hourly points only), 5 and 6 the difference and
// the ratio against an auxiliary value (only when the plot holds one in channel 3), 10 the bars of both series
// (daily and monthly points only).
std::vector<int> ComparisonTypesOffered(const TComparePlot& aPlot);
bool HasAuxiliaryValues(const TComparePlot& aPlot);

// The flag bit of a criterion kind (1..4); 0 for none.
uint8_t CriterionFlagBit(int aKind);
// Criterion aNo (1 or 2) as the mask records it: the first of its kind bits set (bits 1..4 for the first, 9..12 for
// the second); 0 when none.
int CriterionFromMask(uint16_t aMask, int aNo);
// The criteria as a dialog opens them: kinds from the mask, each limit applied where the plot's limit is not 0.
std::array<TElimCriterion, 2> CriteriaOfPlot(const TComparePlot& aPlot);

// Apply: the flags of the kinds chosen are first cleared on every point, then set again on the points outside the
// applied limits (ElimMin, ElimMax of the plot; with the threshold, only points whose simulated value is above
// ElimSeuil are tested); the mask records the kinds and that eliminations were set (bit 7), and the statistics are
// asked again. Flags set by a kind no longer chosen stay till RestoreAllEliminations.
void ApplyEliminations(TComparePlot& bPlot, const std::array<TElimCriterion, 2>& aCriteria);
// Every point keeps only its automatic flags (bits 0 and 1); the mask keeps only bit 7.
void RestoreAllEliminations(TComparePlot& bPlot);

}  // namespace tarvik
