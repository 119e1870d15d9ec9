#pragma once
// What the horizon editor computes, without any window: the list of 16 rows over the horizon's points and its
// scrolling, the points typed, inserted and deleted (at least 3 points, azimuths and heights kept to 0.1 degree
// within their ranges), the azimuth window of the diagram, and the diffuse and albedo factors on the horizontal and
// on the plane. The horizon is the caller's, edited in place; the dialog keeps the copy that Cancel gives back.
//
// Angles in radians in the horizon; the rows, the insertion and the azimuth window in degrees, as they are shown.
#include "site/horizon.h"

namespace tarvik::ui {

class THorizonEditSession {
 public:
  static constexpr int kRows = 16;
  static constexpr int kMinPoints = 3;

  // A horizon of fewer than 3 points gets a flat line of 4 (north, east, south, west at height 0), so that there is
  // a line to edit.
  explicit THorizonEditSession(THorizon& aHorizon);

  THorizon& Horizon() { return fHorizon; }
  const THorizon& Horizon() const { return fHorizon; }
  int NPoints() const { return static_cast<int>(fHorizon.HorizonLine().size()); }

  // ---- The list ----
  // The point of the first row (1-based), kept within 1..ScrollMax.
  int FirstRow() const { return fFirstRow; }
  void SetFirstRow(int aPoint);
  // The vertical scroll bar shows only with more than 16 points and then runs 1..NPoints - 15.
  bool ScrollVisible() const { return NPoints() > kRows; }
  int ScrollMax() const { return ScrollVisible() ? NPoints() - (kRows - 1) : 1; }
  int RowsShown() const { return NPoints() < kRows ? NPoints() : kRows; }
  // The point number (1-based) of row aRow (1..16), 0 for a row past the points.
  int PointOfRow(int aRow) const;
  double RowAzimuth(int aRow) const;  // radians, 0 for an empty row
  double RowHeight(int aRow) const;
  // A typed value of a row (radians; the dialog's limits keep them within -180..180 and 0..90 degrees), rounded to
  // 0.1 degree; the line is sorted again, so that a typed azimuth moves its point to its place.
  void SetRowAzimuth(int aRow, double aAzimuth);
  void SetRowHeight(int aRow, double aHeight);
  // Scrolls the list so that point aPoint shows.
  void ShowPoint(int aPoint);

  // ---- Inserting and deleting ----
  // A point at the azimuth and height (degrees), each rounded to 0.1 and limited to -180..180 and 0..90; a point at
  // the same azimuth (within 0.11 degree) takes the new height instead of a second one. The point's number, and the
  // list scrolled to it.
  int InsertPoint(double aAzimDeg, double aHeightDeg);
  bool CanDelete() const { return NPoints() > kMinPoints; }
  // Removes point aPoint (1-based); false (nothing changed) at 3 points or for a point that does not exist.
  bool DeletePoint(int aPoint);
  // The horizon cleared to the flat line of 4 points.
  void Clear();

  // ---- The diagram's azimuth window ----
  // The span of the diagram's azimuth axis (degrees) at a latitude (radians, as the site holds it): 360 below the
  // tropics (23.43 degrees), 240 to 53 degrees, 300 to 66 degrees, 360 beyond.
  static double AzimuthSpan(double aLatitude);
  // The scroll bar of the window shows when the span is below 359 degrees and runs 0..360 - span.
  static bool AzimuthWindowVisible(double aLatitude) { return AzimuthSpan(aLatitude) < 359; }
  static int AzimuthWindowMax(double aLatitude);
  // The bounds of the azimuth axis (degrees) for the scroll position: [position - 180, position - 180 + span], the
  // axis running the other way south of the equator (its upper bound first).
  static void AzimuthWindow(int aPosition, double aLatitude, double& bLow, double& bUp);
  // The scroll position that shows the axis as the diagram drew it.
  static int AzimuthWindowPosition(double aLow, double aUp, double aLatitude);

  // ---- The factors ----
  // The diffuse factors on the horizontal and on the plane (tilt and azimuth in radians) and the albedo factor on
  // the plane, as the horizon's model gives them (THorizon::CalculFDiffus).
  struct TFactors {
    double Horizontal = 1, PlaneDiffuse = 1, PlaneAlbedo = 1;
  };
  TFactors Factors(double aTilt, double aAzimuth) const;

 private:
  void SetPoint(int aPoint, double aAzimuth, double aHeight);

  THorizon& fHorizon;
  int fFirstRow = 1;
};

}  // namespace tarvik::ui
