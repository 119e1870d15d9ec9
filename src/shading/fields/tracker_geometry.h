#pragma once
// The geometry a row of trackers needs, as plain functions on the row's figures: how many points each table has, when
// the two halves of a table may be split by a central gap, the ends of the tracker axis of table 1, the move of one
// local vertex between the flat layout and the tracking position (and back), the rest position, and the ground
// coverage ratio of a row with the pitch that gives a wanted one. The tracker field builds its object with them; they
// hold no state, so the scene may call them from any thread.
//
// Local frame: that of the table and shed fields, table 1 laid flat in z = 0, x along LongShed, y along LargShed,
// then half-turned about the vertical. For the N-S and tilted axes (axis along y) the width across the axis is
// LongShed; for the E-W axis it is LargShed.

#include <array>

#include "geometry/points.h"
#include "geometry/vertex_arrays.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

// The figures of a row of tracker tables that the geometry reads (those of the field and of its tracking plane).
struct TTrackerShape {
  TFieldType Kind = ftTrackHorizNSAxis;
  double LongShed = 0;            // active length of a table, m
  double LargShed = 0;            // active width of a table, m
  std::array<double, 4> Cadre{};  // inactive bands: left, bottom, right, upper, m
  int TypeOrigine = 1;            // 1 to 7, as the table field
  int NTablesInArray = 1;
  double PitchEW = 0, PitchNS = 0;      // m
  double PitchSlope = 0;                // rad
  double CentralGap = 0;                // m, width of the strip between the two halves (N-S and tilted axes)
  bool DefinedByModules = false;        // the field's size comes from whole modules
  int NModInHeight = 0;                 // modules across a table when defined by modules
  double SurfActive = 0;                // active area of the row, m2 (frame trackers' GCR)
  double FrameLarg = 0, FrameLong = 0;  // frame trackers' frame size, m

  double Lt() const { return LongShed + Cadre[0] + Cadre[2]; }
  double Wt() const { return LargShed + Cadre[1] + Cadre[3]; }
};

// The angles of the tracking position, from the tracking plane (radians).
struct TTrackerAngles {
  double InclPlanSuiv = 0, AzimPlanSuiv = 0, PhiPlanSuiv = 0;
  double InclAxe = 0;   // axis tilt (tilted axis, N-S frame)
  double AzimAxe = 0;   // axis azimuth (tilted axis)
  double InclModR = 0;  // tilt of the tables on the N-S frame
  double InclFrR = 0;   // tilt of the E-W frame
  double AxisPosY = 0;  // distance of the E-W frame's tables from its axis, m
  double SgnLatProjet = 1;
};

// Points per table: 10 with an axis (kinds with one axis per table or row), 14 with a central gap, 8 for the two-axis
// tracker, 0 for a kind that is no tracker.
int TrackerNVerticesByTable(const TTrackerShape& s, int aNNod = -1);
// A gap needs a N-S or tilted axis, the origin on the middle line of the table's length, equal side bands and, for
// a field of modules, an even count of modules across (aNNod; -1 stands for NModInHeight).
bool TrackerIsCentralGapAllowed(const TTrackerShape& s, int aNNod);
bool TrackerIsCentralGapDefined(const TTrackerShape& s, int aNNod);
// Ends of the axis of table 1 (points 9 and 10) before the tracking turn, half-turned like the table; false for the
// kinds whose axis is not along a table edge (vertical axis, two axes, not a tracker).
bool TrackerAxisPoints(const TTrackerShape& s, double aDInclin, double aBaseSlope, TVector3f& aP9, TVector3f& aP10);
// The four corners of the central gap of table 1 (points 11 to 14: lower and upper edge of the active area at x = -g/2,
// then lower and upper at x = +g/2), half-turned like the table; false when no gap is defined.
bool TrackerCentralGapPoints(const TTrackerShape& s, std::array<TVector3f, 4>& aPts);
// The tracking angles for a position given by angles (the scene's own placing), for the kinds whose position needs no
// tracking law of the plane: E-W axis and sun shields (tilt aTiltSuiv, azimuth aPhiSuiv), vertical axis (tilt
// aInclMin, turned to aPhiSuiv), two axes (tilt aTiltSuiv, azimuth aPhiSuiv); azimuths relative to the field's
// aDAzimut, times the sign of the latitude aSgnLat. False, with a untouched,, for the other kinds.
bool TrackerDemandedAngles(TFieldType aKind, double aPhiSuiv, double aTiltSuiv, double aDAzimut, double aInclMin,
                           double aSgnLat, TTrackerAngles& a);
// Offset of table n (from 1) from table 1 in the local frame: the shed field's step, the slope taken along the
// pitch's own direction.
TVector3f TrackerTableOffset(const TTrackerShape& s, int n);
// One local vertex of table aNoShed (from 1; 0 counts as 1) from the flat layout into the tracking position. The
// vertical axis, whose pivot depends on the scene, is left to the field: it and the kinds that are no trackers keep
// the vertex unchanged.
void TrackerCoord2DToSuiv(const TTrackerShape& s, const TTrackerAngles& a, TVector3f& aVertex, int aNoShed);
// The inverse, in double precision; with aBackToShed the point comes back into the layout of its own table,
// otherwise it stays relative to table 1.
void TrackerCoordSuivTo2D(const TTrackerShape& s, const TTrackerAngles& a, TPoint3D& aP, int aNoShed, bool aBackToShed);
// The sun height at rest (the tracker's own HSuiv): 0 for the N-S and tilted axes (flat), the height facing the
// table's tilt for the E-W axis and the two-axis kind, the height facing the shields' minimum tilt; -1 degree else.
double TrackerRestHSuiv(TFieldType aKind, double aDInclin, double aInclMin);

// Ground coverage ratio of one row: the width across the axis over the pitch across the axis (never above 1), the
// frame's active share for frame trackers, 1 for the kinds without one.
double TrackerCalculGCR(const TTrackerShape& s);
// The pitches giving a ground coverage ratio aGCR (a fraction): the pitch across the axis is the width across it
// over aGCR; the vertical and two-axis kinds keep the direction of their spacing. aChanged tells whether the kind has
// such a pitch. A ratio that is not above 0 (or not a number) or, for the vertical and two-axis kinds, a spacing of
// zero length is refused with efBTM_InvalidParameterValue and the pitches are left alone.
tErrorRec TrackerPitchFromGCR(TTrackerShape& s, double aGCR, bool& aChanged);

}  // namespace tarvik
