#pragma once
// What the carbon balance page decides without a window: how the system's yearly production is shown, and the
// colour that tells an energy mix whose shares do not add up to the whole.
#include <cstdint>
#include <string>

namespace tarvik::ui {

// Below 10 000 kWh in kWh without decimals, from there in MWh with one decimal.
struct TCarbonProductionText {
  std::string Text;
  bool MWh = false;
};
TCarbonProductionText CarbonProductionTextOf(double aKWh);

// The colour of the shares' sum (a platform colour value): black within 1 % of the whole, orange within 2 %, red
// beyond.
uint32_t FractionSumColour(double aSum);

}  // namespace tarvik::ui
