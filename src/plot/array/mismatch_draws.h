#pragma once
// The module mismatch study of the array behaviour tool as plot content: one random configuration of the array
// (its resultant I-V curve against the curve of identical units and the envelopes of the spread, with the losses
// at the maximum power point and at 90 % of its voltage), and the statistics of many configurations (the power
// loss at the MPP and the current loss at fixed voltage, in bins of 0.5 % from 0 %).
//
// The draws come from the study's own seeded generator: the same seed gives the same statistics. Draws are added
// only by AddMismatchDraws, never by a drawing, so repainting a window shows the same numbers again.
#include <array>
#include <cstddef>
#include <cstdint>

#include "components/content/report_content.h"

namespace tarvik {

class TMismatch;

struct TMismatchStats {
  static constexpr int kBins = 12;
  static constexpr double kBinWidth = 0.5;  // %
  std::array<int, kBins> PLossBins{}, ILossBins{};
  int Draws = 0;
  double AccumPLoss = 0, AccumILoss = 0;
  double MeanPLoss() const { return Draws > 0 ? AccumPLoss / Draws : 0.0; }
  double MeanILoss() const { return Draws > 0 ? AccumILoss / Draws : 0.0; }
  void Clear() { *this = TMismatchStats{}; }
};

// The losses of the study's last configuration against identical units at the same conditions, in %: the power
// at the MPP, and the current at one fixed voltage, 90 % (the study's Vref_mppRatio) of the nominal MPP voltage,
// for both curves. A nominal value below 0.1 (W or A) divides by 0.1.
struct TMismatchLoss {
  double PNom = 0, PRes = 0;     // W
  double V90 = 0;                // V
  double INom90 = 0, IRes90 = 0;  // A at V90
  double PLossPc = 0, ILossPc = 0;
};
TMismatchLoss MismatchLosses(const TMismatch& aStudy);

// Adds aDraws fresh configurations of the study to the statistics. A loss below 0 or of 6 % and more counts in
// the draws and the averages but in no bin.
void AddMismatchDraws(TMismatch& bStudy, TMismatchStats& bStats, int aDraws = 20);

// The last configuration's curves (after GlobalPResult): 1 the resultant curve, 2 the curve of identical units,
// 3 and 4 the envelopes (2 RMS for the normal distribution, the half-width for the square one), marks on both
// MPPs and at 90 % of the MPP voltage, the losses in the text column.
TCurveSetContent MismatchResultContent(const TMismatch& aStudy);
// The statistics as two bar series: 1 the power loss, 2 the current loss, with their averages.
TCurveSetContent MismatchHistoContent(const TMismatch& aStudy, const TMismatchStats& aStats);

// The summation shown unit by unit: the axes and the first title of the result, the second title saying that the
// voltages are being summed, and no curve yet.
TCurveSetContent MismatchSumsContent(const TMismatch& aStudy);
// The curve of the string aNoParall as far as it is built (its units so far, plus the current of the strings
// already summed) added on channel 2 over the curves drawn before. Only the last kMaxMismatchSumCurves stay: an
// array of 500 x 500 units would otherwise keep a quarter of a million curves to draw.
inline constexpr size_t kMaxMismatchSumCurves = 300;
void AddMismatchSumCurve(TCurveSetContent& bContent, const TMismatch& aStudy, int32_t aNoParall);

}  // namespace tarvik
