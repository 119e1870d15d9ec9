/*
 * Calculations on field values for the dialogs, with no widget involved. Most functions only read
 * the field; KeepRectModuleCounts and the two RestoreGapTrimmedSizes change the one passed first.
 * KeepRectModuleCounts needs a TModuleGeometry taken by ModuleGeometryOf before the dialog changes
 * the module, its orientation or a gap. Lengths are in metres.
 */
#include "ui/shading/fields/fields_rules.h"

#include <algorithm>
#include <cmath>

#include "shading/fields/dome_field.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/fields/shed_field.h"

namespace tarvik::ui {

namespace {
bool IsDome(const TShdShedField& aField) { return dynamic_cast<const TShdDomeField*>(&aField) != nullptr; }
}  // namespace

// Rows 2 m wide at a pitch of 5 m give 40 %, a dome 80 %. The negated test also turns a NaN pitch
// into none.
std::optional<double> ShedsGcrPercent(const TShdShedField& aField) {
  if (!(aField.PitchNS > 1e-9)) return std::nullopt;
  return aField.LargShed * (IsDome(aField) ? 200.0 : 100.0) / aField.PitchNS;
}

// The sign of the slope doesn't matter: 0.02 and -0.02 both show it, 0.01 doesn't.
bool ShowsRealOrientation(double aBaseSlope) { return std::fabs(aBaseSlope) >= kRealOrientationSlope; }

double ShedsTotalArea(const TShdShedField& aField) {
  const double a = aField.SurfActive();
  return IsDome(aField) ? 2.0 * a : a;
}

int ShedsModulesPerRow(const TShdShedField& aField) {
  const int m = aField.NModInHeight * aField.NModInLength;
  return IsDome(aField) ? 2 * m : m;
}

TModuleGeometry ModuleGeometryOf(const TShdField& aField) {
  return {aField.PVModSizeStr, aField.ModuleOrient, aField.ModSpacingX, aField.ModSpacingY};
}

namespace {
// Must write the same members that ModuleGeometryOf reads, or the swap in KeepRectModuleCounts
// would leave a mix of old and new.
void PutGeometry(TShdField& bField, const TModuleGeometry& aGeom) {
  bField.PVModSizeStr = aGeom.SizeStr;
  bField.ModuleOrient = aGeom.Orient;
  bField.ModSpacingX = aGeom.SpacingX;
  bField.ModSpacingY = aGeom.SpacingY;
}
}  // namespace

// bField must already hold the new geometry on entry; it holds it again on return.
void KeepRectModuleCounts(TShdRectField& bField, const TModuleGeometry& aBefore) {
  constexpr double kTol = 0.03;
  const TModuleGeometry now = ModuleGeometryOf(bField);
  for (int i = 1; i <= bField.NTablesInArray; ++i) {
    // The old geometry goes in just for counting, and the new one returns before the sizes are
    // set. Swapping per rectangle keeps each count on the old module.
    PutGeometry(bField, aBefore);
    const int nl = std::max(1, bField.GetNModInLength(i, kTol));
    const int nh = std::max(1, bField.GetNModInHeight(i, kTol));
    PutGeometry(bField, now);
    // n modules have n - 1 gaps, hence one gap taken off: 10 modules of 1.00 m with 0.02 m gaps
    // make 10.18 m.
    bField.SetSensitiveLength(nl * (bField.ModLengthInTable() + bField.ModSpacingX) - bField.ModSpacingX, i, kTol);
    bField.SetSensitiveHeight(nh * (bField.ModHeightInTable() + bField.ModSpacingY) - bField.ModSpacingY, i, kTol);
    if (i == bField.NoRectEdited) {
      bField.NModInLength = int16_t(nl);
      bField.NModInHeight = int16_t(nh);
    }
  }
}

void RestoreGapTrimmedSizes(TShdRectField& bField, const TShdRectField& aRef) {
  if (bField.NTablesInArray != aRef.NTablesInArray) return;
  // With a reference of 2.00 m, 1.98 m is restored; 1.96 m is a real change and stays.
  const auto trimmed = [](double aRef, double aNow) { return std::fabs(aRef - aNow - 0.02) <= 0.01; };
  // A negative count is raised to 0 before the cast, which would otherwise make it huge.
  for (size_t i = 0; i < size_t(std::max<int16_t>(bField.NTablesInArray, 0)); ++i) {
    if (i < bField.LargA.size() && i < aRef.LargA.size() && trimmed(aRef.LargA[i], bField.LargA[i]))
      bField.LargA[i] = aRef.LargA[i];
    if (i < bField.LongA.size() && i < aRef.LongA.size() && trimmed(aRef.LongA[i], bField.LongA[i]))
      bField.LongA[i] = aRef.LongA[i];
  }
}

// Length and height are tested separately, so one may be restored without the other.
void RestoreGapTrimmedSizes(TShdTableField& bField, const TShdTableField& aRef) {
  const auto trimmed = [](double aRef, double aNow) { return std::fabs(aRef - (aNow + 0.02)) < 0.01; };
  if (trimmed(aRef.LargShed, bField.LargShed)) bField.LargShed = aRef.LargShed;
  if (trimmed(aRef.LongShed, bField.LongShed)) bField.LongShed = aRef.LongShed;
}

// Three trackers at a 5 m pitch, front gap 1 m, bars 0.1 m and no side bands give 10 + 1 + 0.2 =
// 11.2 m, or 12.2 m for ftTrackFrameEW. A tracker count below 1 is taken as 1, so the pitch term
// is never negative through it.
double TrackerFrameAlongContent(const TShdTrackerField& f) {
  const bool ew = f.FieldType() == ftTrackFrameEW;
  const double pitch = ew ? f.PitchEW : f.PitchNS;
  const double front = ew ? 2.0 * f.PitchDeb : f.PitchDeb;
  return (std::max<int>(f.NTablesInArray, 1) - 1) * pitch + front + 2.0 * f.FrameThick + f.GetInactiveLeft() +
         f.GetInactiveRight();
}

double TrackerFrameAcrossContent(const TShdTrackerField& f) {
  return 2.0 * f.FrameThick + f.GetInactiveBottom() + f.GetInactiveUp();
}

double PartitionCount(double aCount) { return std::isfinite(aCount) ? aCount : 1.0; }

// 2.5 gets two decimals; 2.98 gets none, being close enough to 3.
int PartitionCountDecimals(double aCount) {
  const double frac = aCount - std::floor(aCount);
  return frac > 0.03 && frac < 0.97 ? 2 : 0;
}

TPolyModuleGrid PolyModuleGridFor(const TShdPolyField& aField) {
  TPolyModuleGrid g;
  const double w = aField.ModuleCellWidth() + aField.ModSpacingX, h = aField.ModuleCellHeight() + aField.ModSpacingY;
  // Leaves before the divisions by the steps below, and before P(1) is read from an empty polygon.
  if (!(aField.ModuleCellWidth() > 0) || !(aField.ModuleCellHeight() > 0) || aField.Sommets2D.Count() == 0) return g;
  double x0 = aField.Sommets2D.P(1)->X, x1 = x0, y0 = aField.Sommets2D.P(1)->Y, y1 = y0;
  for (const auto& p : aField.Sommets2D.Points()) {
    x0 = std::min(x0, p.X), x1 = std::max(x1, p.X);
    y0 = std::min(y0, p.Y), y1 = std::max(y1, p.Y);
  }
  // On whole cells from the origin of the module places, so that the lines fall between the modules.
  g.XStep = w;
  g.YStep = h;
  // For a 1.02 m step and a polygon from 2.5 to 7 m, the grid runs from 0 to 9.18 m: cells 2 to 7,
  // widened by two each way.
  g.XMin = (std::floor(x0 / w) - 2) * w;
  g.XMax = (std::ceil(x1 / w) + 2) * w;
  g.YMin = (std::floor(y0 / h) - 2) * h;
  g.YMax = (std::ceil(y1 / h) + 2) * h;
  return g;
}

}  // namespace tarvik::ui
