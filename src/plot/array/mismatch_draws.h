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

#include <functional>

#include "components/content/report_content.h"
#include "plot/content/curve_set_plot.h"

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

// "Show graph" in the plot window: one new configuration summed unit by unit, then its result. The plot holds what
// it draws as content; a paint draws it again and computes nothing, so the summation runs from the window's
// button (PaintIVSums) and the result is put in place by its continue button (PaintIVResult): a paint asked by
// the system (a resize, an uncovering) neither starts a new configuration nor skips the summation's last picture.
class TMismatchPlot : public TCurveSetPlot {
 public:
  // In the plot window; the study's unit curve made at its conditions, the summation's axes and titles in place.
  explicit TMismatchPlot(TMismatch& bMismatch);
  TMismatch& Mismatch;  // the tool's study, not owned
  // 0 while a configuration is being summed; above 0 once summed (its result may be shown).
  int CalculEff = 0;
  bool IsPainting = false;  // re-entry guard of Paint
  // The window's look at the user's input after each unit: true once the user stopped (Escape, a close).
  std::function<bool()> Interrupted;
  // After each unit: the window may draw the units summed so far.
  std::function<void()> UnitAdded;
  void Paint() override;
  // A new random configuration summed: each string unit by unit (each unit's string so far drawn on channel 2),
  // then put in parallel; once stopped, no further unit nor string (the string under way is still put in
  // parallel). The resultant MPP then taken. False when stopped, or when a summation is already running.
  bool PaintIVSums();
  // The summed configuration's result against identical units and the envelopes; nothing while summing.
  void PaintIVResult();
  bool Summing() const { return fSumming; }

 private:
  bool fSumming = false;
};

// "Show histogram": the statistics of the configurations drawn so far. New configurations are added by AddDraws
// (the window's button), never by a paint, so repainting shows the same numbers again.
class TMismatchHisto : public TCurveSetPlot {
 public:
  TMismatchHisto(TMismatch& bMismatch, TMismatchStats& bStats);
  TMismatch& Mismatch;  // not owned
  // The statistics the study has gathered, not owned: they outlive the window, as the study's own do.
  TMismatchStats& Stats;
  // 20 more configurations (by default) added to the statistics, the picture made again.
  void AddDraws(int aDraws = 20);
  void Paint() override;
};

}  // namespace tarvik
