#pragma once
// The tracking laws of collector planes, written once on a small state record that both the collector plane
// object (project area) and the orientation record (TOrientCalc) map their own fields onto. The record's twin
// differs in a few points (band sides, latitude sign, no frame consistency check); the flag RecordForm selects
// them.
//
// Laws (angles in radians, azimuths from the equator, positive toward the west):
//  A  unlimited rows of horizontal-axis trackers: rotation in the profile plane, backtracking on the rows;
//  B  single tracker about an inclined (or horizontal N-S) axis, with backtracking;
//  C  horizontal axis, fixed azimuth, the tilt follows the profile angle (with ground slope);
//  D  vertical axis: the azimuth follows the sun, fixed tilt;
//  E  tracking sun shields;
//  F  two axes: the plane faces the sun;
//  G  frame on an inclined N-S axis carrying tilting modules;
//  H  frame on a horizontal E-W axis carrying rotating modules.
#include <cstdint>

#include "util/tags/enum_codes.h"

namespace tarvik {

struct TTrackGeom {
  TFieldType Kind = ftFixedPlane;
  bool RecordForm = false;
  double SgnLat = 1;  // -1 in the southern hemisphere: the laws that need a right-handed frame use it
  // Geometry and limits (their meaning by kind is that of the collector plane's fields).
  double InclAxe = 0, AzimAxe = 0, AzimShdObject = 0;
  double InclMin = 0, InclMax = 0, AzimMin = 0, AzimMax = 0;
  int32_t NSheds = 0;
  double Pitch = 0, LargCapt = 0, LargHaut = 0, LargBas = 0, PitchSlope = 0;
  bool Backtracking = false;
  double InclPlRDefault = 0;
  // Record form of law H: the stored frame tilt decides the vertical-axis case of the inner law B.
  double RecordFrameTilt = 0;
  // Outputs.
  double InclPlR = 0, AzPlR = 0, PhiAxe = 0, PhiOper = 0, InclModR = 0, InclFrR = 0, AzFrR = 0;
  bool IsBackTrackingActive = false, IsPhiLimitActive = false;
  // Law G: the plane recomputed another way disagreed by more than 0.5 degree (plane form only).
  bool FrameCheckFailed = false;
  double FrameCheckTilt = 0, FrameCheckAzim = 0;
};

// Law A on a profile angle measured from azimuth AzimAxe - pi/2; returns the rotation (> 0 toward
// AzimAxe + pi/2). aLimits applies the rotation limits InclMin..InclMax.
double LawUnlimTracker(TTrackGeom& g, double aAngPrf, bool aLimits);
// Profile angle of the sun in the rotation plane of a tracker of axis azimuth AzimAxe.
double ProfileAngleTrk(const TTrackGeom& g, double aHSol, double aAzSol);
// Law B; returns the rotation about the axis and sets InclPlR, AzPlR.
double LawInclinedAxis(TTrackGeom& g, double aHSol, double aAzSol);
// Plane of an inclined-axis tracker turned by aPhi; returns the tilt.
double InclinedAxisPlane(TTrackGeom& g, double aPhi);
double LawHorizAxis(TTrackGeom& g, double aHSol, double aAzSol);      // C, returns the tilt
double LawVertAxis(TTrackGeom& g, double aHSol, double aAzSol);       // D, returns the azimuth
double LawSunShield(TTrackGeom& g, double aHSol, double aAzSol);      // E, returns the tilt
double LawTwoAxes(TTrackGeom& g, double aHSol, double aAzSol);        // F, returns the tilt
double LawFrameNS(TTrackGeom& g, double aHSol, double aAzSol);        // G, returns the module tilt
double LawFrameEW(TTrackGeom& g, double aHSol, double aAzSol);        // H, returns the frame tilt
// Plane of an N-S frame (respectively E-W frame) for a frame rotation and a module angle: tilt and azimuth.
double FrameNSPlane(const TTrackGeom& g, double aPhiFrame, double aPhiTracker, double& bIncl, double& bAzim);
double FrameEWPlane(const TTrackGeom& g, double aPhiFrame, double aPhiTracker, double& bIncl, double& bAzim);
// The law of the kind for a sun position (kinds ftUnlimTracking to ftTrackFrameEW; nothing for others). The
// unlimited tracker turns with its limits.
void RunTrackingLaw(TTrackGeom& g, double aHSol, double aAzSol);

// Rows of sheds, shields or unlimited trackers and their mutual shading.
struct TShedGeom {
  TFieldType Kind = ftSheds;
  double Tilt = 0, Azim = 0, Phi = 0;  // current plane tilt and azimuth, rotation of an unlimited tracker
  double LargCapt = 0, LargHaut = 0, LargBas = 0, Pitch = 0;
  int32_t NSheds = 0;
  int32_t NStringLarg = 0;  // strings across the width (0: not given, taken from the width)
  double LargCell = 0;
};
// Sun profile angle below which the rows shade each other, at a pitch.
double ShedLimitProfileAngle(const TShedGeom& s, double aPitch, bool aLowBand);
// Shaded fraction of the rows (0..1) for a sun position, or for a profile angle when aProfileAngle > 1e-9;
// with aCalculElec, the electrical effect by strings across the width. The first row is never shaded.
// bNStringLarg receives the number of strings used (the default from the width when none was given).
double ShedShadedFraction(const TShedGeom& s, double aHSol, double aAzSol, double aProfileAngle, bool aCalculElec,
                          int32_t* bNStringLarg = nullptr);

}  // namespace tarvik
