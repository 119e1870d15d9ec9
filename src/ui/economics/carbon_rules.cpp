/*
 * Picks unit and colour by fixed thresholds, without state.
 */
#include "ui/economics/carbon_rules.h"

#include "util/text/number_format.h"

namespace tarvik::ui {

TCarbonProductionText CarbonProductionTextOf(double aKWh) {
  // 9999 stays in kWh; 10000 becomes 10.0 in MWh.
  if (aKWh < 10000.0) return {ReStr(aKWh, 0, 0), false};
  return {ReStr(aKWh / 1000.0, 0, 1), true};
}

uint32_t FractionSumColour(double aSum) {
  // The wider band goes first: 1.03 is red, 1.015 orange.
  if (aSum > 1.02 || aSum < 0.98) return 255;    // red
  if (aSum > 1.01 || aSum < 0.99) return 33023;  // orange
  return 0;
}

}  // namespace tarvik::ui
