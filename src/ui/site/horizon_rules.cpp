/*
 * Edits a horizon line in place for a list of rows and a diagram. Rows map to points through
 * fFirstRow, and each edit copies the line, changes the copy and gives it back through SetLine,
 * which sorts it. Point numbers can therefore change with an edit and must be looked up again. The
 * azimuth window functions are static and convert between a scroll position and axis bounds.
 */
#include "ui/site/horizon_rules.h"

#include <algorithm>
#include <cmath>

#include "plot/solar/azimuth_height_plot.h"
#include "site/sun_position.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {
// The line is held in the program's own degree, the one its file keeps it with: a line typed here and the same
// line read back are then the same radians, and a project simulates alike before and after it is reopened (pi / 180
// here left the reopened one a few parts in a billion away, enough to move a rounded yearly figure now and then).
constexpr double kHesDeg = kRadPerDeg;
// Rounds to tenths, halves away from zero: 12.34 gives 12.3.
double HesRound01(double aDeg) { return std::round(aDeg * 10.0) / 10.0; }
std::vector<THorizonPoint> HesFlatLine() {
  return {{-90 * kHesDeg, 0}, {0, 0}, {90 * kHesDeg, 0}, {180 * kHesDeg, 0}};
}
}  // namespace

THorizonEditSession::THorizonEditSession(THorizon& aHorizon) : fHorizon(aHorizon) {
  if (NPoints() < kMinPoints) fHorizon.SetLine(HesFlatLine());
}

void THorizonEditSession::SetFirstRow(int aPoint) { fFirstRow = std::clamp(aPoint, 1, ScrollMax()); }

int THorizonEditSession::PointOfRow(int aRow) const {
  if (aRow < 1 || aRow > RowsShown()) return 0;
  // With fFirstRow at 5, row 3 shows point 7.
  const int k = aRow + fFirstRow - 1;
  return k <= NPoints() ? k : 0;
}

double THorizonEditSession::RowAzimuth(int aRow) const {
  const int k = PointOfRow(aRow);
  return k > 0 ? fHorizon.HorizonLine()[static_cast<size_t>(k - 1)].Azimuth : 0.0;
}

double THorizonEditSession::RowHeight(int aRow) const {
  const int k = PointOfRow(aRow);
  return k > 0 ? fHorizon.HorizonLine()[static_cast<size_t>(k - 1)].Height : 0.0;
}

// aPoint is not checked here; callers pass a number from PointOfRow that is above 0. Radians are
// turned into degrees for rounding and limiting, then back.
void THorizonEditSession::SetPoint(int aPoint, double aAzimuth, double aHeight) {
  std::vector<THorizonPoint> line = fHorizon.HorizonLine();
  double az = std::clamp(HesRound01(aAzimuth / kHesDeg), -180.0, 180.0);
  if (az <= -180.0) az = 180.0;  // -180 is +180, as for an inserted point
  const double h = std::clamp(HesRound01(aHeight / kHesDeg), 0.0, 90.0);
  line[static_cast<size_t>(aPoint - 1)] = {az * kHesDeg, h * kHesDeg};
  // Calcul is put back after SetLine, so editing a point leaves it as it was.
  const unsigned calcul = fHorizon.Calcul;
  fHorizon.SetLine(std::move(line));
  fHorizon.Calcul = calcul;
}

void THorizonEditSession::SetRowAzimuth(int aRow, double aAzimuth) {
  const int k = PointOfRow(aRow);
  if (k > 0) SetPoint(k, aAzimuth, fHorizon.HorizonLine()[static_cast<size_t>(k - 1)].Height);
}

void THorizonEditSession::SetRowHeight(int aRow, double aHeight) {
  const int k = PointOfRow(aRow);
  if (k > 0) SetPoint(k, fHorizon.HorizonLine()[static_cast<size_t>(k - 1)].Azimuth, aHeight);
}

void THorizonEditSession::ShowPoint(int aPoint) {
  if (!ScrollVisible()) {
    fFirstRow = 1;
    return;
  }
  // Scrolls no further than needed: from first row 1, point 20 gives first row 5, showing 5 to 20.
  if (aPoint < fFirstRow)
    SetFirstRow(aPoint);
  else if (aPoint > fFirstRow + kRows - 1)
    SetFirstRow(aPoint - (kRows - 1));
}

int THorizonEditSession::InsertPoint(double aAzimDeg, double aHeightDeg) {
  double az = std::clamp(HesRound01(aAzimDeg), -180.0, 180.0);
  // -180 is +180, the north, where the line closes (the line holds azimuths above -180 up to 180).
  if (az <= -180.0) az = 180.0;
  const double h = std::clamp(HesRound01(aHeightDeg), 0.0, 90.0);
  std::vector<THorizonPoint> line = fHorizon.HorizonLine();
  // The tolerance lies just above one 0.1 step, so 45.0 and 45.1 count as the same azimuth. The
  // second test closes the circle: -179.9 and 180 differ by 359.9, which is 0.1 from 360.
  const auto same = std::find_if(line.begin(), line.end(), [az](const THorizonPoint& p) {
    return std::fabs(p.Azimuth / kHesDeg - az) < 0.11 ||
           std::fabs(std::fabs(p.Azimuth / kHesDeg - az) - 360.0) < 0.11;  // -180 is +180
  });
  if (same != line.end())
    same->Height = h * kHesDeg;
  else
    line.push_back({az * kHesDeg, h * kHesDeg});
  const unsigned calcul = fHorizon.Calcul;
  fHorizon.SetLine(std::move(line));
  fHorizon.Calcul = calcul;
  // Sorting may have moved the point, so its number is searched by azimuth with the same
  // tolerance.
  const std::vector<THorizonPoint>& sorted = fHorizon.HorizonLine();
  int k = 1;
  for (size_t i = 0; i < sorted.size(); ++i) {
    const double d = std::fabs(sorted[i].Azimuth / kHesDeg - az);
    if (d < 0.11 || std::fabs(d - 360.0) < 0.11) {
      k = static_cast<int>(i) + 1;
      break;
    }
  }
  ShowPoint(k);
  return k;
}

bool THorizonEditSession::DeletePoint(int aPoint) {
  if (!CanDelete() || aPoint < 1 || aPoint > NPoints()) return false;
  std::vector<THorizonPoint> line = fHorizon.HorizonLine();
  line.erase(line.begin() + (aPoint - 1));
  const unsigned calcul = fHorizon.Calcul;
  fHorizon.SetLine(std::move(line));
  fHorizon.Calcul = calcul;
  // Fewer points lower ScrollMax: going from 20 to 19 points, a first row of 5 becomes 4.
  SetFirstRow(fFirstRow);
  return true;
}

void THorizonEditSession::Clear() {
  // Unlike the edits of single points, this does not put Calcul back after SetLine.
  fHorizon.SetLine(HesFlatLine());
  fFirstRow = 1;
}

double THorizonEditSession::AzimuthSpan(double aLatitude) { return TAzimuthHeightPlot::DXLatOf(aLatitude); }

int THorizonEditSession::AzimuthWindowMax(double aLatitude) {
  // A span of 240 leaves positions 0 to 120.
  return static_cast<int>(std::lround(360.0 - AzimuthSpan(aLatitude)));
}

void THorizonEditSession::AzimuthWindow(int aPosition, double aLatitude, double& bLow, double& bUp) {
  const double span = AzimuthSpan(aLatitude);
  const double first = aPosition - 180.0;
  // Position 60 with a span of 240 gives -120 to 120 in the north; otherwise, the equator
  // included, bUp is -120 and bLow 120.
  if (aLatitude > 0) {
    bLow = first;
    bUp = first + span;
  } else {
    bUp = first;
    bLow = first + span;
  }
}

int THorizonEditSession::AzimuthWindowPosition(double aLow, double aUp, double aLatitude) {
  // Picks the bound that AzimuthWindow derived from the position: -120 gives 60 again.
  const double first = aLatitude > 0 ? aLow : aUp;
  return std::clamp(static_cast<int>(std::lround(first + 180.0)), 0, AzimuthWindowMax(aLatitude));
}

THorizonEditSession::TFactors THorizonEditSession::Factors(double aTilt, double aAzimuth) const {
  // CalculFDiffus leaves its factors in the object, so it works on a copy and the edited horizon
  // stays unchanged.
  THorizon h = fHorizon;
  h.CalculFDiffus(aTilt, aAzimuth);
  return {h.FHHDiffus, h.FHPDiffus, h.FHPAlbedo};
}

}  // namespace tarvik::ui
