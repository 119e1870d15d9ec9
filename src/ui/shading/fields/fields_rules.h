#pragma once
// What the PV-field dialogs show that depends on the field's values alone (no window): the ground cover ratio of
// rows, when the nominal orientation differs enough from the real one to say so, the areas and module counts as
// the sheds dialog lists them.
#include <optional>
#include <string>

#include "util/tags/enum_codes.h"

namespace tarvik {
class TShdField;
class TShdPolyField;
class TShdRectField;
class TShdShedField;
class TShdTableField;
class TShdTrackerField;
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

// ---- Rectangular fields ----

// What decides the module count of a size: the module text, its orientation and the gaps between modules.
struct TModuleGeometry {
  std::string SizeStr;
  tModuleOrient Orient = moLandScape;
  double SpacingX = 0.0;
  double SpacingY = 0.0;
};
TModuleGeometry ModuleGeometryOf(const TShdField& aField);

// After the module, its orientation or a gap changed: every rectangle keeps the whole modules it held under
// aBefore (at least one each way) and takes the size they make now; the edited rectangle's counts follow. A size
// within 3 cm of the present one is left as it is.
void KeepRectModuleCounts(TShdRectField& bField, const TModuleGeometry& aBefore);

// When the dialog closes, a rectangle whose height (or length) ended 2 cm below the reference's (within 1 cm) takes
// the reference's back: one module gap too few, which the fit to whole modules leaves behind. Only when both hold
// as many rectangles.
void RestoreGapTrimmedSizes(TShdRectField& bField, const TShdRectField& aRef);

// The same for one table of a field of tables (its sensitive length and height).
void RestoreGapTrimmedSizes(TShdTableField& bField, const TShdTableField& aRef);

// ---- Polygonal fields ----

// The grid of the module places drawn while modules are placed with the mouse, in the field's own plane (the
// polygon's coordinates, m): one cell a module and its gaps, over the polygon and two cells around it. None
// (steps 0) without a module size.
struct TPolyModuleGrid {
  double XMin = 0, XMax = 0, XStep = 0, YMin = 0, YMax = 0, YStep = 0;
};
TPolyModuleGrid PolyModuleGridFor(const TShdPolyField& aField);

// ---- Trackers on a frame ----

// Along the rows, what a frame carries besides one tracker's sensitive height: the rows' pitches (N - 1 of them),
// the front gap (twice for a frame across the rows), both frame bars and the trackers' side bands. Across the rows:
// both bars and the bottom and top bands, besides the sensitive length.
double TrackerFrameAlongContent(const TShdTrackerField& aField);
double TrackerFrameAcrossContent(const TShdTrackerField& aField);

// ---- Partition into module strings ----

// A count of string rectangles as the page shows it: a count that is no number (a rectangle of no size) is 1.
double PartitionCount(double aCount);
// Its decimals: 2 when its fraction lies strictly between 0.03 and 0.97, else none.
int PartitionCountDecimals(double aCount);

}  // namespace tarvik::ui
