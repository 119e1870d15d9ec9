/*
 * Stateless helpers that turn plain figures into a colour, a series constraint or a text; none
 * depends on another or on call order.
 */
#include "ui/system/standalone_rules.h"

#include <cstdio>

namespace tarvik::ui {

uint32_t OverloadLossColour(double aLossPc, double aHighPc, double aLowPc) {
  if (aLossPc > aHighPc) return kSaTextRed;
  if (aLossPc > aLowPc) return kSaTextOrange;
  return kSaTextGreen;
}

tSeriesNeed SeriesNeedOf(bool aUniversal, int aMode) {
  const bool converter = aMode == 1 || aMode == 2;
  if (aUniversal && converter) return tSeriesNeed::NoConstraint;
  // Only MPPT has a window here: a chosen DC-DC controller (mode 2) falls through to the nominal
  // count.
  if (!aUniversal && aMode == 1) return tSeriesNeed::Window;
  return tSeriesNeed::Nominal;
}

std::string ControllersPowerText(double aPNomConvKW, int aNControllers) {
  const double p = aPNomConvKW * aNControllers;
  char buf[48];
  // The unit follows one controller, not the total: four of 0.5 kW give "2000 W", two of 1 kW give
  // "2.00 kW".
  if (aPNomConvKW < 1)
    std::snprintf(buf, sizeof buf, "%.0f W", p * 1000);
  else
    std::snprintf(buf, sizeof buf, "%.*f kW", p < 10 ? 2 : p < 100 ? 1 : 0, p);
  return buf;
}

}  // namespace tarvik::ui
