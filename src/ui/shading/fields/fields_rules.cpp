#include "ui/shading/fields/fields_rules.h"

#include <cmath>

#include "shading/fields/dome_field.h"
#include "shading/fields/shed_field.h"

namespace tarvik::ui {

namespace {
bool IsDome(const TShdShedField& aField) { return dynamic_cast<const TShdDomeField*>(&aField) != nullptr; }
}  // namespace

std::optional<double> ShedsGcrPercent(const TShdShedField& aField) {
  if (!(aField.PitchNS > 1e-9)) return std::nullopt;
  return aField.LargShed * (IsDome(aField) ? 200.0 : 100.0) / aField.PitchNS;
}

bool ShowsRealOrientation(double aBaseSlope) { return std::fabs(aBaseSlope) >= kRealOrientationSlope; }

double ShedsTotalArea(const TShdShedField& aField) {
  const double a = aField.SurfActive();
  return IsDome(aField) ? 2.0 * a : a;
}

int ShedsModulesPerRow(const TShdShedField& aField) {
  const int m = aField.NModInHeight * aField.NModInLength;
  return IsDome(aField) ? 2 * m : m;
}

}  // namespace tarvik::ui
