#pragma once
// Texts the near-shading windows share: an angle of the collector plane as they show it.
#include <QString>

#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

// An angle (radians) in whole degrees with the degree sign.
inline QString ShdDegText(double aRad) { return QString::fromStdString(DegStr(aRad, 0, 0) + UName_Deg()); }

}  // namespace tarvik::ui
