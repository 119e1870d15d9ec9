#pragma once
// What the PV-field dialogs show that depends on the field's values alone (no window): the ground cover ratio of
// rows, when the nominal orientation differs enough from the real one to say so, the areas and module counts as
// the sheds dialog lists them.
#include <optional>

namespace tarvik {
class TShdShedField;
}

namespace tarvik::ui {

// Below this base-line slope (just under 0.9 degrees) the nominal tilt and azimuth are the real ones as far as the
// dialog shows them with one decimal.
inline constexpr double kRealOrientationSlope = 0.015707961;

// Ground cover ratio of rows in percent: the sensitive width over the pitch, both faces of a dome counted. None for
// a pitch of 0 or less, which the pitch edit accepts but where rows stand in one another and no ratio exists.
std::optional<double> ShedsGcrPercent(const TShdShedField& aField);
// Whether the real tilt and azimuth of the modules are worth showing beside the nominal ones.
bool ShowsRealOrientation(double aBaseSlope);
// The active area of the whole field, both faces of a dome counted (m2).
double ShedsTotalArea(const TShdShedField& aField);
// Modules of one row as listed beside the row count: across x along, both faces of a dome counted.
int ShedsModulesPerRow(const TShdShedField& aField);

}  // namespace tarvik::ui
