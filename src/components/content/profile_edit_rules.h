#pragma once
// Editing a profile point by point, as the editable profile plot lets the user do with the mouse, without any
// drawing: drag a point (kept at least DXMin from its neighbours and within the bounds), delete a point (never
// below the least count) and insert a point (up to the most allowed). Every edit that changes the profile
// recompiles it and reports the profile as modified.
#include <cstdint>

#include "util/math/profile.h"

namespace tarvik {

struct TProfileEditLimits {
  double DXMin = 0.001;      // least distance in x between neighbouring points
  double XMinP = -1e30;      // a point stays at least DXMin above this bound...
  double XMaxP = 1e30;       // ...and at least DXMin below this one
  int32_t NPMaxAllowed = 1000;  // most points insertion may reach
  int32_t NPMinAllowed = 3;     // deletion never goes below this count
  int32_t CompileOptions = 0;   // options of the recompilation (0: those of the last compilation)
};

// Outcome of one edit.
struct TProfileEditResult {
  bool Modified = false;  // the profile changed and was recompiled
  int32_t NoPoint = 0;    // the point concerned after the edit (1-based), 0 when none
  double X = 0;           // its abscissa as kept (after the limits)
};

// Moves point aNoP (1..NPtsEff) to (aX, aY); the abscissa is limited to
// [max(previous x, XMinP) + DXMin, min(next x, XMaxP) - DXMin], and kept where it was when that interval is empty.
TProfileEditResult ProfileDragPoint(TProfile& aProfile, int32_t aNoP, double aX, double aY,
                                    const TProfileEditLimits& aLimits);

// Removes point aNoP (1..NPtsEff) unless the profile would fall below NPMinAllowed points.
TProfileEditResult ProfileDeletePoint(TProfile& aProfile, int32_t aNoP, const TProfileEditLimits& aLimits);

// Inserts (aX, aY) in x order, unless the profile already holds NPMaxAllowed points, aX lies outside
// [XMinP + DXMin, XMaxP - DXMin] or within DXMin of an existing point (an insertion there would merge with it).
TProfileEditResult ProfileInsertPoint(TProfile& aProfile, double aX, double aY, const TProfileEditLimits& aLimits);

// The right mouse button: deletes point aNoPUnder (1-based, found by the plot under the mouse) when there is one,
// otherwise inserts (aX, aY).
TProfileEditResult ProfileRightClick(TProfile& aProfile, int32_t aNoPUnder, double aX, double aY,
                                     const TProfileEditLimits& aLimits);

}  // namespace tarvik
