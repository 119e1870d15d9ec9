#pragma once
// What the orientation record (TOrientParams) and the collector plane of the project area share beside the
// tracking laws, written once here: which of a tracker's own fields each field kind has (each object keeps the
// values in fields of its own), the rotation at which backtracking starts, and the pitch of rows that gives a wanted
// limit profile angle.
#include "site/tracking_laws.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

// A tilt range (the frame's for the E-W frame), an azimuth range, a rotation range about the axis (the frame's for
// the N-S frame).
bool KindHasTrackTilt(TFieldType aKind);
bool KindHasTrackAzim(TFieldType aKind);
bool KindHasTrackPhi(TFieldType aKind);
// The axis tilt a kind shows: the stored one for the tilted axis, 0 for the horizontal axes and the shields, NaN
// for the kinds without an axis.
double KindAxisTilt(TFieldType aKind, double aStored);
// The axis tilt a kind stores when set to aValue: the tilted axis takes it, the horizontal axes keep 0, the other
// kinds keep what they had.
double KindSetAxisTilt(TFieldType aKind, double aStored, double aValue);

// Rotation of unlimited rows at which backtracking starts toward one side (bisection to 0.1 degree, without the
// limits), searched with backtracking on whatever g.Backtracking says; g keeps the law's state of the last step.
double BacktrackingLimitRotation(TTrackGeom& g, bool aPositive);
// The pitch whose limit profile angle (upper band) is aAngLimR for rows of total width aWidth: aWidth x
// (1 + cos aAngLimR) for rows flatter than one degree, 20 widths when the search does not converge.
double ShedPitchForLimitAngle(const TShedGeom& s, double aWidth, double aAngLimR);

}  // namespace tarvik
