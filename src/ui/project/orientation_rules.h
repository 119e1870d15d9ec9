#pragma once
// What the orientation dialog shows for each field type of a collector plane, without any widget: the field types
// a caller may choose (those the simulation handles, fewer for the sensor plane of a meteo format), the page and
// the fields of each type, the figures derived from the rows (ground cover ratio, limit angle, the rotation at
// which backtracking starts, the rotation for a sun position), and the change of field type, which keeps the
// orientation where the new type has one and gives the rest the new type's defaults.
//
// Angles in radians, lengths in metres, azimuths from the equator, positive toward the west.
#include <cstdint>
#include <vector>

#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

namespace tarvik {
class TPlanCapteurs;
}

namespace tarvik::ui {

// Who opens the dialog: the project's variant, or the sensor plane of a meteo format (no variant).
inline constexpr int kOrientCallVariant = 1;
inline constexpr int kOrientCallMeteoSensor = 4;

// The pages of the dialog, one per family of field types.
enum class tOrientPage : int { Plane = 0, Seasonal, Multi, Rows, Tracker, Hetero };

// The fields a page shows for one field type (bits of a mask).
enum tOrientField : uint32_t {
  ofTilt = 1u << 0,          // the plane's tilt (fixed plane, sheds, sun shields)
  ofAzim = 1u << 1,          // the plane's azimuth
  ofSeason = 1u << 2,        // summer and winter tilts, winter months
  ofMulti = 1u << 3,         // the number of orientations and their tilts and azimuths
  ofPitch = 1u << 4,         // pitch and collector width
  ofTopBand = 1u << 5,       // inactive band on the top (sheds) or the left (trackers)
  ofBottomBand = 1u << 6,    // inactive band at the bottom (sheds) or the right (trackers)
  ofNRows = 1u << 7,         // number of rows
  ofLimitAngle = 1u << 8,    // the sheds' limit profile angle shown
  ofGCR = 1u << 9,           // the ground cover ratio shown
  ofAxisTilt = 1u << 10,     // the tracker axis's tilt
  ofAxisAzim = 1u << 11,     // the tracker axis's azimuth
  ofPhiLimits = 1u << 12,    // rotation limits about the axis
  ofTiltLimits = 1u << 13,   // tilt limits
  ofAzimLimits = 1u << 14,   // azimuth limits
  ofPlaneTilt = 1u << 15,    // the plane's tilt on a vertical axis
  ofBacktracking = 1u << 16, // the backtracking choice
  ofTrackingLaw = 1u << 17,  // astronomic or irradiance-optimised tracking
  ofBTLimit = 1u << 18,      // the rotation at which backtracking starts shown
  ofWindStow = 1u << 19,     // the stow position above a wind speed
};

struct TOrientLayout {
  tOrientPage Page = tOrientPage::Plane;
  uint32_t Fields = 0;
  // The drawing beside the page: 1 the plane's views, 2 the rows' cross-section, 3 the trackers' cross-section.
  int Drawing = 1;
  bool Has(tOrientField aField) const { return (Fields & aField) != 0; }
};

// The page and fields of a field type; the row fields of a tracker only with backtracking on.
TOrientLayout OrientLayoutOf(TFieldType aKind, bool aBacktracking);
TOrientLayout OrientLayoutOf(const TPlanCapteurs& aPlane);

// The field types offered, in the order of the list: every type the simulation handles for a variant's plane (the
// heterogeneous planes only when the plane already is one: they come from the near-shading scene); for the sensor
// plane of a meteo format the fixed plane and the single trackers (no rows, no several orientations).
std::vector<TFieldType> OfferedFieldTypes(int aCallKind, TFieldType aCurrent);

// Changes the plane's field type. The tilt and azimuth of a plane kind are kept by the other plane kinds (the first
// orientation of several, the summer tilt of a seasonal plane); the rows' pitch, width and bands are kept between
// kinds with rows when they are set; the tracker axis's azimuth between trackers. Everything else takes the new
// type's defaults, and the flags of the old type that the new one has not (backtracking, irradiance-optimised
// tracking, electrical shading of rows, wind stow) are cleared. The plane is then defined. The same type changes
// nothing.
void ChangeFieldType(TPlanCapteurs& bPlane, TFieldType aKind);

// Figures of the rows that the dialog shows.
struct TRowFigures {
  double GCR = 0;           // collector width over pitch, the inactive bands left out (0 without rows)
  double LimitAngle = 0;    // sheds and shields: the profile angle below which a row shades the next
  double BTStartAngle = 0;  // trackers with backtracking: the rotation at which it starts (toward the west)
};
TRowFigures RowFiguresOf(TPlanCapteurs& aPlane);

// The dialog's own checks of what was typed, before the variant's checks: rows that overlap (a pitch that is not
// more than the whole row's width), several orientations fewer than two (the entry takes 0 to 8, since the
// trackers keep no count). An empty record when both hold; the message in the interface's language.
tErrorRec OrientEntryCheck(TPlanCapteurs& aPlane);

// The rotation (rad) of a single-axis tracker for a sun height and azimuth, with its limits and backtracking; the
// plane's current position is left as it was. NaN for the other kinds.
double TrackerRotationFor(TPlanCapteurs& aPlane, double aSunHeight, double aSunAzim);

}  // namespace tarvik::ui
