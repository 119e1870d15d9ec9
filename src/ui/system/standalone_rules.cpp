#include "ui/system/standalone_rules.h"

namespace tarvik::ui {

uint32_t OverloadLossColour(double aLossPc, double aHighPc, double aLowPc) {
  if (aLossPc > aHighPc) return kSaTextRed;
  if (aLossPc > aLowPc) return kSaTextOrange;
  return kSaTextGreen;
}

tSeriesNeed SeriesNeedOf(bool aUniversal, int aMode) {
  const bool converter = aMode == 1 || aMode == 2;
  if (aUniversal && converter) return tSeriesNeed::NoConstraint;
  if (!aUniversal && aMode == 1) return tSeriesNeed::Window;
  return tSeriesNeed::Nominal;
}

}  // namespace tarvik::ui
