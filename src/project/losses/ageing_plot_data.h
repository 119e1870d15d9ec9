#pragma once
// The values of the ageing plot: per year the basic degradation and the degradation with the growing mismatch,
// the module warranty (its points and its staircase), the scale of the Y axis, and the point of the simulated
// year. Kind 1 shows the remaining performance (100 - loss, %), kind 2 the loss (%).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tarvik {

class TAgeing;

struct TAgeingPlotData {
  std::vector<double> Years;
  std::vector<double> Basic;         // "BasicDegradation"
  std::vector<double> WithMismatch;  // "WithAnnualIncreasingMismatch"; empty without mismatch curve
  std::vector<std::pair<double, double>> WarrantyLinear;  // bit 0 of CurveWarranty, kind 1 only
  std::vector<std::pair<double, double>> WarrantySteps;   // bit 1 of CurveWarranty, kind 1 only
  double YMin = 0, YMax = 0;
  // The simulated year's point (x = year - 0.5) and its loss; HasYear false without a year.
  bool HasYear = false;
  double YearX = 0, YearY = 0, YearLoss = 0;
  // The year's texts stand left of the point from year 20 on.
  bool TextsLeft = false;
};

TAgeingPlotData AgeingPlotValues(const TAgeing& aAgeing, int32_t aNoYear);

}  // namespace tarvik
