/*
 * Gives an orientation record its defaults, kind-aware access, comparison, texts and tagged
 * storage, and adds angle formulas for the sun and for tilted planes. The field kind decides which
 * members mean something: a new kind loads its defaults, and getters, difference masks, texts and
 * written tags switch on it. Texts take two steps: TextData copies the record into a plain value,
 * from which OrientTitle and OrientDescription build their strings. Writing first builds a tag
 * list bound to the record's own members, then streams it. The record holds its angles in radians;
 * the texts convert them to degrees.
 */
#include "site/orient_params.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "site/tracker_rules.h"
#include "util/math/math_angles.h"
#include "util/tags/enum_labels.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/text/numeric.h"
#include "util/text/number_format.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
// What a getter returns when the quantity does not exist for the record's kind. NaN compares
// unequal even to itself, so callers have to test it with std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDeg = kOrDeg;
// The tolerance is absolute and the same for radians, metres and counts. A NaN on either side
// makes the comparison false, so it counts as no difference.
bool Differs(double a, double b) { return std::fabs(a - b) > 1e-9; }
}  // namespace

void TOrientParams::Initialize() {
  // Whatever the defaults leave alone is zero (false, moUndef), as in a new record.
  static_assert(std::is_trivially_copyable_v<TOrientParams>);
  // The raw fill also covers padding. A member with a constructor of its own, such as a string,
  // would be corrupted by it; the assertion stops the build in that case.
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  SetFieldType(ftFixedPlane);
  // SetFieldType returns early when the kind already matches, so this call guarantees the defaults
  // whatever numeric value ftFixedPlane has after the zero fill.
  SetDefaultValues();
}

// Changing the kind overwrites the common fields and those of the new kind with defaults, so set
// the kind first and the values afterwards. Setting the same kind again keeps the current values.
void TOrientParams::SetFieldType(TFieldType aKind) {
  if (aKind == fFieldType) return;
  fFieldType = aKind;
  SetDefaultValues();
}

// Works in two layers: common values for all kinds, then the kind's own, which may override them.
// Nothing is cleared here, so members used only by a former kind keep their old values after a
// change of kind.
void TOrientParams::SetDefaultValues() {
  Tilt = 20 * kDeg;
  Azim = 0;
  AxisTilt = 0;
  DefaultTilt = 30 * kDeg;
  FieldAzim = 0;
  InstBacktrackingApplied = false;
  InstAzim = 0;
  InstTilt = 20 * kDeg;
  // Shared by the horizontal and the tilted single-axis kinds, which differ only in the axis tilt;
  // it replaces the zero set in the common part.
  const auto singleAxis = [this](double axisTilt) {
    MinPhi = -60 * kDeg;
    MaxPhi = 60 * kDeg;
    AxisTilt = axisTilt;
    CentralGap = 0;
    AxisAzim = 0;
    UsesBacktracking = UsesIrradOptim = UsesWindStow = false;
    WindStowTresh = 12.0;
    WindStowPos = 0;
  };
  // The row count depends on the kind, while pitch and width are common: 3.0 m collectors every
  // 6.6 m, a ground cover ratio of about 0.45.
  const auto rows = [this](int16_t n) {
    NSheds = n;
    Pitch = 6.6;
    CollectorWidth = 3.0;
  };
  switch (fFieldType) {
    case ftSeasonalTilt:
      SummerTilt = 20 * kDeg;
      WinterTilt = 50 * kDeg;
      // One bit per month, bit 0 for January, as OrientTitle decodes it. 3591 is
      // 2048+1024+512+4+2+1, so bits 0, 1, 2, 9, 10 and 11: January to March and October to
      // December.
      WinterMonths = 3591;
      break;
    case ftUnlimTracking:
      rows(10);
      LeftBandWidth = RightBandWidth = 0.02;
      UsesElectricalEffect = false;
      NModInWidth = 3;
      CellWidth = 0.156;
      ModuleOrient = moUndef;
      AxisAzim = 0;
      MinPhi = -60 * kDeg;
      MaxPhi = 60 * kDeg;
      UsesBacktracking = UsesIrradOptim = false;
      break;
    case ftTrackHorizNSAxis: singleAxis(0); break;
    case ftTrackTiltedAxis: singleAxis(10 * kDeg); break;
    case ftTrackHorizAxis:
      AxisAzim = 0;
      MinTilt = -30 * kDeg;
      MaxTilt = 80 * kDeg;
      PitchSlope = 0;
      UsesBacktracking = false;
      // The plane starts at the middle of its range, (-30 + 80) / 2 = 25 degrees, in place of the
      // common 20. This has to follow the two limits it is computed from.
      Tilt = (MinTilt + MaxTilt) / 2;
      break;
    case ftTrackVertAxis:
      // For this kind InstTilt is the constant tilt of the turning plane, not a momentary
      // position; GetPlaneTilt and SetPlaneTilt work on it.
      InstTilt = 30 * kDeg;
      MinAzim = -120 * kDeg;
      MaxAzim = 120 * kDeg;
      Azim = (MinAzim + MaxAzim) / 2;
      break;
    case ftTrackSunShield:
      AxisAzim = 0;
      MinTilt = 5 * kDeg;
      MaxTilt = 80 * kDeg;
      UsesBacktracking = false;
      Tilt = (MinTilt + MaxTilt) / 2;
      break;
    case ftTrackTwoAxis:
      MinAzim = -120 * kDeg;
      MaxAzim = 120 * kDeg;
      MinTilt = 0;
      MaxTilt = 80 * kDeg;
      UsesBacktracking = false;
      Tilt = (MinTilt + MaxTilt) / 2;
      Azim = (MinAzim + MaxAzim) / 2;
      break;
    case ftTrackFrameNS:
      MinTilt = 10 * kDeg;
      MaxTilt = 80 * kDeg;
      FrameMinPhi = -60 * kDeg;
      FrameMaxPhi = 60 * kDeg;
      FrameTilt = 0;
      FrameAzim = 0;
      UsesBacktracking = false;
      break;
    case ftTrackFrameEW:
      MinPhi = -60 * kDeg;
      MaxPhi = 60 * kDeg;
      FrameMinTilt = 10 * kDeg;
      FrameMaxTilt = 80 * kDeg;
      FrameAzim = 0;
      UsesBacktracking = false;
      break;
    case ftSheds:
      rows(5);
      TopBandWidth = BottomBandWidth = 0.02;
      UsesElectricalEffect = false;
      NModInWidth = 3;
      CellWidth = 0.156;
      ModuleOrient = moUndef;
      break;
    case ftSunShields:
      rows(5);
      TopBandWidth = BottomBandWidth = 0.02;
      break;
    default: break;
  }
}

bool TOrientParams::SupportsBacktracking() const {
  switch (fFieldType) {
    case ftUnlimTracking:
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
    case ftTrackHorizAxis:
    case ftTrackSunShield:
    case ftTrackTwoAxis:
    case ftTrackFrameNS:
    case ftTrackFrameEW: return true;
    default: return false;
  }
}

// Says whether a kind has tilt limits, not where they are stored: ftTrackFrameEW keeps its own in
// FrameMinTilt and FrameMaxTilt, which the accessors below sort out.
bool KindHasTrackTilt(TFieldType aKind) {
  switch (aKind) {
    case ftTrackHorizAxis:
    case ftTrackSunShield:
    case ftTrackTwoAxis:
    case ftTrackFrameNS:
    case ftTrackFrameEW: return true;
    default: return false;
  }
}

bool KindHasTrackAzim(TFieldType aKind) { return aKind == ftTrackVertAxis || aKind == ftTrackTwoAxis; }

// The same holds for rotation limits: ftTrackFrameNS qualifies, but its limits are in FrameMinPhi
// and FrameMaxPhi instead of MinPhi and MaxPhi.
bool KindHasTrackPhi(TFieldType aKind) {
  switch (aKind) {
    case ftUnlimTracking:
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
    case ftTrackFrameNS:
    case ftTrackFrameEW: return true;
    default: return false;
  }
}

// Kinds with a horizontal axis answer 0 whatever is stored, so a leftover value from another kind
// cannot show through. Kinds for which an axis tilt has no meaning give NaN.
double KindAxisTilt(TFieldType aKind, double aStored) {
  switch (aKind) {
    case ftTrackHorizNSAxis:
    case ftTrackHorizAxis:
    case ftTrackSunShield: return 0;
    case ftTrackTiltedAxis: return aStored;
    default: return kNaN;
  }
}

// Returns the value to store rather than storing it, so the caller assigns the result. The two
// horizontal-axis kinds force 0, the tilted axis accepts the new value, and other kinds keep what
// they had.
double KindSetAxisTilt(TFieldType aKind, double aStored, double aValue) {
  if (aKind == ftTrackHorizNSAxis || aKind == ftTrackHorizAxis) return 0;
  if (aKind == ftTrackTiltedAxis) return aValue;
  return aStored;
}

bool TOrientParams::HasTrackTilt() const { return KindHasTrackTilt(fFieldType); }
bool TOrientParams::HasTrackPhi() const { return KindHasTrackPhi(fFieldType); }

double TOrientParams::GetPlaneTilt() const { return fFieldType == ftTrackVertAxis ? InstTilt : kNaN; }
// Silently ignored for other kinds, where InstTilt is a position and must not be changed through
// this setter.
void TOrientParams::SetPlaneTilt(double aValue) {
  if (fFieldType == ftTrackVertAxis) InstTilt = aValue;
}

double TOrientParams::GetAxisTilt() const { return KindAxisTilt(fFieldType, AxisTilt); }
void TOrientParams::SetAxisTilt(double aValue) { AxisTilt = KindSetAxisTilt(fFieldType, AxisTilt, aValue); }

double TOrientParams::GetTrackAzimMin() const { return HasTrackAzim() ? MinAzim : kNaN; }
double TOrientParams::GetTrackAzimMax() const { return HasTrackAzim() ? MaxAzim : kNaN; }
// The setters of the tracking limits do nothing when the kind lacks that motion, and they do not
// check that the minimum stays below the maximum.
void TOrientParams::SetTrackAzimMin(double aValue) {
  if (HasTrackAzim()) MinAzim = aValue;
}
void TOrientParams::SetTrackAzimMax(double aValue) {
  if (HasTrackAzim()) MaxAzim = aValue;
}

double TOrientParams::GetTrackTiltMin() const {
  // Has to come before the general test: HasTrackTilt is also true for ftTrackFrameEW and would
  // lead to MinTilt, which this kind does not use.
  if (fFieldType == ftTrackFrameEW) return FrameMinTilt;
  return HasTrackTilt() ? MinTilt : kNaN;
}
double TOrientParams::GetTrackTiltMax() const {
  if (fFieldType == ftTrackFrameEW) return FrameMaxTilt;
  return HasTrackTilt() ? MaxTilt : kNaN;
}
void TOrientParams::SetTrackTiltMin(double aValue) {
  // Mirrors the getter's choice of member, so that a value set here is the one read back.
  if (fFieldType == ftTrackFrameEW)
    FrameMinTilt = aValue;
  else if (HasTrackTilt())
    MinTilt = aValue;
}
void TOrientParams::SetTrackTiltMax(double aValue) {
  if (fFieldType == ftTrackFrameEW)
    FrameMaxTilt = aValue;
  else if (HasTrackTilt())
    MaxTilt = aValue;
}

double TOrientParams::GetTrackPhiMin() const {
  // Tested first because HasTrackPhi is true for this kind as well and would select MinPhi.
  if (fFieldType == ftTrackFrameNS) return FrameMinPhi;
  return HasTrackPhi() ? MinPhi : kNaN;
}
double TOrientParams::GetTrackPhiMax() const {
  if (fFieldType == ftTrackFrameNS) return FrameMaxPhi;
  return HasTrackPhi() ? MaxPhi : kNaN;
}
void TOrientParams::SetTrackPhiMin(double aValue) {
  if (fFieldType == ftTrackFrameNS)
    FrameMinPhi = aValue;
  else if (HasTrackPhi())
    MinPhi = aValue;
}
void TOrientParams::SetTrackPhiMax(double aValue) {
  if (fFieldType == ftTrackFrameNS)
    FrameMaxPhi = aValue;
  else if (HasTrackPhi())
    MaxPhi = aValue;
}

// With aInactive, sheds count only their top band and sun shields only their bottom band, while
// unlimited trackers count both sides. With the defaults that gives 3.02, 3.02 and 3.04 m.
// ShedWidth, by contrast, adds both bands for the row kinds.
double TOrientParams::GetWidth(bool aInactive) const {
  switch (fFieldType) {
    case ftUnlimTracking: return CollectorWidth + (aInactive ? LeftBandWidth + RightBandWidth : 0);
    case ftSheds: return CollectorWidth + (aInactive ? TopBandWidth : 0);
    case ftSunShields: return CollectorWidth + (aInactive ? BottomBandWidth : 0);
    default: return 0;
  }
}

// With aInactive, aWidth includes the inactive bands and they are taken off before storing, the
// inverse of GetWidth for the row kinds: 3.02 m on default sheds stores 3.00. The bands must
// therefore be set before the width.
void TOrientParams::SetWidth(double aWidth, bool aInactive) {
  CollectorWidth = aWidth;
  if (!aInactive) return;
  switch (fFieldType) {
    case ftUnlimTracking: CollectorWidth -= LeftBandWidth + RightBandWidth; break;
    case ftSheds: CollectorWidth -= TopBandWidth; break;
    case ftSunShields: CollectorWidth -= BottomBandWidth; break;
    case ftTrackHorizAxis:
      // Trackers take the bands off only while backtracking is in use; otherwise the given width
      // is stored as it is.
      if (UsesBacktracking) CollectorWidth -= TopBandWidth;
      break;
    case ftTrackSunShield:
      if (UsesBacktracking) CollectorWidth -= BottomBandWidth;
      break;
    default:
      if (UsesBacktracking) CollectorWidth -= TopBandWidth + BottomBandWidth;
      break;
  }
}

// Full width of a row including the inactive bands on both sides, used for the pitch calculation.
// Kinds without a case here give 0.
double TOrientParams::ShedWidth() const {
  switch (fFieldType) {
    case ftUnlimTracking:
    case ftTrackTwoAxis: return CollectorWidth + LeftBandWidth + RightBandWidth;
    case ftTrackHorizAxis:
    case ftSheds:
    case ftSunShields: return CollectorWidth + TopBandWidth + BottomBandWidth;
    default: return 0;
  }
}

double TOrientParams::GCR(bool aInactive) const {
  const bool rows = fFieldType == ftUnlimTracking || fFieldType == ftSheds || fFieldType == ftSunShields;
  // The lower bound on the pitch avoids a division by zero on an unset record. With the defaults
  // the ratio is 3.0 / 6.6 = 0.455, or 3.02 / 6.6 = 0.458 for sheds with the inactive band.
  return rows && Pitch > 0.01 ? GetWidth(aInactive) / Pitch : 0.0;
}

// The pitch is a separate argument, so a caller can try a spacing without changing the record.
double TOrientParams::AngPrfLimSheds(double aPitch, bool aLowBand) const {
  return ShedLimitProfileAngle(TOrientCalc::ShedGeomOf(*this), aPitch, aLowBand);
}

// The opposite question to AngPrfLimSheds: the pitch that goes with a wanted limit angle, computed
// with the row width including both bands.
double TOrientParams::Pitch_AngPrfLim(double aAngLimR) const {
  return ShedPitchForLimitAngle(TOrientCalc::ShedGeomOf(*this), ShedWidth(), aAngLimR);
}

// Returns 0 when the records agree, otherwise a mask of what differs, so the result reads the
// other way round from the name. Bit 0 alone means different kinds, and nothing else is compared
// then. The other bits have a meaning per kind: two fixed planes differing only in azimuth give 1
// << 2 = 4. With inst, momentary positions are compared too.
uint32_t TOrientParams::IsEqual(const TOrientParams& r, bool inst) const {
  if (fFieldType != r.fFieldType) return 1u;
  uint32_t d = 0;
  // Integers also pass through here; converted to double, a difference of one is far above the
  // tolerance.
  const auto real = [&d](int bit, double a, double b) {
    if (Differs(a, b)) d |= 1u << bit;
  };
  const auto flag = [&d](int bit, bool differs) {
    if (differs) d |= 1u << bit;
  };
  switch (fFieldType) {
    case ftFixedPlane:
      real(1, Tilt, r.Tilt);
      real(2, Azim, r.Azim);
      break;
    case ftSeasonalTilt:
      real(1, Azim, r.Azim);
      real(2, SummerTilt, r.SummerTilt);
      real(3, WinterTilt, r.WinterTilt);
      real(4, WinterMonths, r.WinterMonths);
      if (inst) real(5, InstTilt, r.InstTilt);
      break;
    case ftUnlimTracking:
      real(1, AxisAzim, r.AxisAzim);
      real(2, MinPhi, r.MinPhi);
      real(3, MaxPhi, r.MaxPhi);
      real(4, NSheds, r.NSheds);
      real(5, Pitch, r.Pitch);
      real(6, CollectorWidth, r.CollectorWidth);
      real(7, LeftBandWidth, r.LeftBandWidth);
      real(8, RightBandWidth, r.RightBandWidth);
      real(9, NModInWidth, r.NModInWidth);
      real(10, CellWidth, r.CellWidth);
      flag(11, UsesBacktracking != r.UsesBacktracking);
      flag(12, UsesElectricalEffect != r.UsesElectricalEffect);
      flag(13, ModuleOrient != r.ModuleOrient);
      break;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      real(1, AxisTilt, r.AxisTilt);
      real(2, AxisAzim, r.AxisAzim);
      real(3, CentralGap, r.CentralGap);
      real(4, MinPhi, r.MinPhi);
      real(5, MaxPhi, r.MaxPhi);
      flag(6, UsesBacktracking != r.UsesBacktracking);
      flag(7, UsesIrradOptim != r.UsesIrradOptim);
      // Bit 13 stands outside the sequence because 8 to 12 belong to the momentary fields below; a
      // caller decoding the mask relies on these positions.
      flag(13, UsesWindStow != r.UsesWindStow);
      if (inst) {
        real(8, InstTilt, r.InstTilt);
        real(9, InstAzim, r.InstAzim);
        real(10, InstPhi, r.InstPhi);
        // The same field reports on bit 11 for a tilted axis and on bit 12 for a horizontal one.
        flag(fFieldType == ftTrackTiltedAxis ? 11 : 12, InstBacktrackingApplied != r.InstBacktrackingApplied);
      }
      break;
    case ftTrackHorizAxis:
    case ftTrackSunShield:
      real(1, AxisAzim, r.AxisAzim);
      real(2, MinTilt, r.MinTilt);
      real(3, MaxTilt, r.MaxTilt);
      flag(4, UsesBacktracking != r.UsesBacktracking);
      if (inst) {
        real(5, InstTilt, r.InstTilt);
        real(6, InstAzim, r.InstAzim);
      }
      break;
    case ftTrackVertAxis:
      // Compared even without inst, since for this kind InstTilt is a fixed property of the plane.
      real(1, InstTilt, r.InstTilt);
      real(2, MinAzim, r.MinAzim);
      real(3, MaxAzim, r.MaxAzim);
      if (inst) real(4, InstAzim, r.InstAzim);
      break;
    case ftTrackTwoAxis:
      real(1, MinAzim, r.MinAzim);
      real(2, MaxAzim, r.MaxAzim);
      real(3, MinTilt, r.MinTilt);
      real(4, MaxTilt, r.MaxTilt);
      flag(5, UsesBacktracking != r.UsesBacktracking);
      if (inst) {
        real(6, InstTilt, r.InstTilt);
        real(7, InstAzim, r.InstAzim);
      }
      break;
    case ftTrackFrameNS:
      real(1, FrameTilt, r.FrameTilt);
      real(2, FrameAzim, r.FrameAzim);
      real(3, MinTilt, r.MinTilt);
      real(4, MaxTilt, r.MaxTilt);
      real(5, FrameMinPhi, r.FrameMinPhi);
      real(6, FrameMaxPhi, r.FrameMaxPhi);
      flag(7, UsesBacktracking != r.UsesBacktracking);
      if (inst) {
        real(8, InstTilt, r.InstTilt);
        real(9, InstAzim, r.InstAzim);
        real(10, InstFramePhi, r.InstFramePhi);
        real(11, InstModulesTilt, r.InstModulesTilt);
      }
      break;
    case ftTrackFrameEW:
      real(1, FrameAzim, r.FrameAzim);
      real(2, FrameMinTilt, r.FrameMinTilt);
      real(3, FrameMaxTilt, r.FrameMaxTilt);
      real(4, MinPhi, r.MinPhi);
      real(5, MaxPhi, r.MaxPhi);
      flag(6, UsesBacktracking != r.UsesBacktracking);
      if (inst) {
        real(7, InstTilt, r.InstTilt);
        real(8, InstAzim, r.InstAzim);
        real(9, InstFrameTilt, r.InstFrameTilt);
        real(10, InstModulesPhi, r.InstModulesPhi);
        flag(11, InstBacktrackingApplied != r.InstBacktrackingApplied);
      }
      break;
    case ftSheds:
      real(1, Tilt, r.Tilt);
      real(2, NSheds, r.NSheds);
      real(3, Pitch, r.Pitch);
      real(4, CollectorWidth, r.CollectorWidth);
      real(5, TopBandWidth, r.TopBandWidth);
      real(6, BottomBandWidth, r.BottomBandWidth);
      flag(7, UsesElectricalEffect != r.UsesElectricalEffect);
      real(8, NModInWidth, r.NModInWidth);
      real(9, CellWidth, r.CellWidth);
      flag(10, ModuleOrient != r.ModuleOrient);
      break;
    case ftSunShields:
      real(1, Tilt, r.Tilt);
      real(2, Azim, r.Azim);
      real(3, NSheds, r.NSheds);
      real(4, Pitch, r.Pitch);
      real(5, CollectorWidth, r.CollectorWidth);
      real(6, TopBandWidth, r.TopBandWidth);
      real(7, BottomBandWidth, r.BottomBandWidth);
      break;
    default: break;
  }
  return d;
}

// Flattens the record into the value the text functions read. Tilt and Azim take the momentary
// plane, while FixedTilt and FixedAzim take the defined one; the two pairs can differ.
TOrientTextData TOrientParams::TextData(int aSgnLat) const {
  TOrientTextData d;
  d.Kind = fFieldType;
  d.Tilt = InstTilt;
  d.Azim = InstAzim;
  d.SeasonAzim = Azim;
  d.SummerTilt = Tilt;
  d.WinterTilt = WinterTilt;
  // The record has a single azimuth, so both seasons receive the same one.
  d.WinterAzim = Azim;
  // A seasonal record keeps its summer tilt in SummerTilt, the field its stored block writes ("Tilt" is not stored
  // for that kind): Tilt would show a value the file never held.
  if (fFieldType == ftSeasonalTilt) d.SummerTilt = SummerTilt;
  d.WinterMonths = WinterMonths;
  d.SgnLat = aSgnLat;
  d.AxisTilt = AxisTilt;
  d.AxisAzim = AxisAzim;
  d.PhiMin = MinPhi;
  d.PhiMax = MaxPhi;
  d.TiltMin = MinTilt;
  d.TiltMax = MaxTilt;
  d.AzimMin = MinAzim;
  d.AzimMax = MaxAzim;
  d.VertPlaneTilt = MinTilt;
  d.NSheds = NSheds;
  d.Pitch = Pitch;
  d.Width = CollectorWidth;
  d.TopBand = TopBandWidth;
  d.BottomBand = BottomBandWidth;
  d.Band1 = RightBandWidth;
  d.Band2 = LeftBandWidth;
  d.FixedTilt = Tilt;
  d.FixedAzim = Azim;
  d.Backtracking = UsesBacktracking;
  // Computed for every kind, though the description prints it only for sheds and sun shields.
  d.LimitProfileAngle = AngPrfLimSheds(Pitch, false);
  return d;
}

std::string TOrientParams::Title(int aOpt, int aSgnLat) const { return OrientTitle(TextData(aSgnLat), aOpt); }

// The hemisphere sign is left at its default because OrientDescription does not read it.
std::string TOrientParams::DisplayStr(int aOption) const { return OrientDescription(TextData(), aOption); }

namespace {

// Takes radians and appends the degree unit; whole degrees by default.
std::string Ang(double rad, int decimals = 0) { return DegStr(rad, 0, static_cast<uint8_t>(decimals)) + TUnits::UName(uiDeg); }
std::string Len(double m) { return ReStr(m, 0, 2) + TUnits::UName(uim); }
// The key is looked up in the text table, whereas the value is inserted as given.
std::string Joined(std::string_view key, const std::string& value, tTextOptions opt = 0) {
  return JoinWithSepar(T(key, opt), value, ":");
}
// Puts the separator only between non-empty parts, so a first part that came out empty leaves no
// leading comma.
void Add(std::string& s, const std::string& part) {
  if (part.empty()) return;
  if (!s.empty()) s += ", ";
  s += part;
}

}  // namespace

// aOpt is a set of bits: 2 gives the main part, 4 the details, 1 the fuller wording with row
// dimensions, and 16 the winter months of a seasonal plane. A fixed plane gets its main part even
// without bit 2.
std::string OrientTitle(const TOrientTextData& d, int aOpt) {
  std::string s;
  const bool main = (aOpt & 2) != 0 || d.Kind == ftFixedPlane;
  if (main) {
    switch (d.Kind) {
      case ftHorizontal:
        if (aOpt & 1) s = T("HorizontalPlane", toCapital);
        break;
      case ftFixedPlane:
        // A plane this flat has no meaningful azimuth, so it is named horizontal instead of
        // showing the angle pair. Without bit 1 the text stays empty.
        if (std::fabs(d.Tilt) < 1e-9) {
          if (aOpt & 1) s = T("HorizontalPlane");
        } else {
          s = T("FixedPlane", toCapital);
          Add(s, Joined("Tilts_Azimuths", Ang(d.Tilt) + "/ " + Ang(d.Azim), toCapital));
        }
        break;
      case ftMultiOrient: {
        s = Joined("FixedPlanes", std::to_string(d.NOrient) + " " + T("Orientations"));
        std::string list;
        // The arrays are indexed from 1, so they need NOrient + 1 elements. A null MultiTilts
        // leaves the list empty.
        for (int i = 1; d.MultiTilts && i <= d.NOrient; ++i) {
          if (i > 1) list += "; ";
          list += Ang(d.MultiTilts[i]) + " / " + Ang(d.MultiAzims[i]);
        }
        Add(s, JoinWithSepar(T("Tilts_Azimuths", toCapital), list, ":"));
        break;
      }
      case ftSeasonalTilt: {
        s = T("CollectorPlane_Short", toCapital);
        Add(s, Joined("Azimuth", Ang(d.SeasonAzim)));
        Add(s, T("SeasonalTiltAdjustment"));
        Add(s, Joined("SummerTilt", Ang(d.SummerTilt)));
        Add(s, Joined("Winter", Ang(d.WinterTilt)));
        if (aOpt & 16) {
          s += ";";
          std::string months;
          // Starts the list in the hemisphere's summer half so that the winter run stays in one
          // piece. With mask 3591 and a start in July the order is October to March; a start in
          // January would put January to March before October.
          const int first = d.SgnLat < 1 ? 1 : 7;
          for (int k = 0; k < 12; ++k) {
            // Wraps a 1-based month: starting from 7, k = 5 gives 12 and k = 6 gives 1.
            const int m = (first - 1 + k) % 12 + 1;
            if ((d.WinterMonths >> (m - 1)) & 1) months += MonthName(m, 4, true) + "-";
          }
          // Drops the dash after the last month; pop_back on an empty string is undefined, hence
          // the test.
          if (!months.empty()) months.pop_back();
          s += months;
        }
        break;
      }
      case ftUnlimTracking: s = T("TrackingHorizAxis"); break;
      case ftTrackTiltedAxis:
        s = T("TrackingPlaneTiltedAxis");
        Add(s, Joined("AxisTilt", Ang(d.AxisTilt)));
        Add(s, Joined("Azimuth", Ang(d.AxisAzim)));
        break;
      case ftTrackHorizAxis:
        s = T("TrackingPlaneHorizEWAxis");
        Add(s, Joined("NormalAzimutToAxis", Ang(d.AxisAzim)));
        break;
      case ftTrackVertAxis:
        s = T("TrackingPlaneVertAxis");
        Add(s, Joined("PlaneTilt_Short", Ang(d.VertPlaneTilt)));
        break;
      case ftTrackSunShield:
        s = T("TrackingSunShields");
        Add(s, Joined("FacadeOrientation", Ang(d.AxisAzim)));
        break;
      case ftTrackTwoAxis:
        s = T("TrackingPlaneTwoAxes");
        if (d.Concentrating) {
          Add(s, T("Concentration"));
          // The acceptance angles are held in degrees: each one decimal with the degree unit, as every angle here.
          const std::string deg = TUnits::UName(uiDeg);
          Add(s, Joined("AcceptAngle_Short",
                        ReStr(d.FullAcceptAngle, 0, 1) + deg + " /Lim " + ReStr(d.NullAcceptAngle, 0, 1) + deg));
        }
        break;
      case ftTrackFrameNS: s = T("TrackingTwoAxesFrameNS"); break;
      case ftTrackFrameEW: s = T("TrackingTwoAxesFrameEW"); break;
      case ftSheds:
      case ftSunShields:
        if (aOpt & 1) s = T(d.Kind == ftSheds ? "Sheds" : "SunShields", toCapital);
        // Without bit 1 the string is still empty here, and Add then starts it without a comma.
        Add(s, Joined("Tilt", Ang(d.Tilt)));
        Add(s, Joined("Azimuth", Ang(d.Azim)));
        break;
      default: break;
    }
  }
  if (aOpt & 4) {
    std::string det;
    // Unlike Add, this puts a comma before each item, the first included, since the details follow
    // the main part. With bit 4 alone the result can therefore begin with a comma.
    const auto item = [&det](const std::string& x) { det += ", " + x; };
    switch (d.Kind) {
      case ftUnlimTracking:
        item(T("SimplifiedModelUnlim"));
        // The text of "TrackerRows" starts with its word: the space keeps the count apart from it.
        item(std::to_string(d.NSheds) + " " + T("TrackerRows"));
        item(Joined("AxisAzimuth", Ang(d.AxisAzim), toCapital));
        item(T("RotationLimitations", toCapital));
        item(Joined("PhiMin", Ang(d.PhiMin), toCapital));
        item(Joined("PhiMax", Ang(d.PhiMax), toCapital));
        break;
      case ftTrackHorizNSAxis:
      case ftTrackTiltedAxis:
      case ftTrackVertAxis:
        item(T("RotationFrom") + " " + Ang(d.PhiMin) + " " + T("To") + " " + Ang(d.PhiMax));
        break;
      case ftTrackHorizAxis:
      case ftTrackSunShield: item(T("Tilt") + " " + Ang(d.TiltMin) + " " + T("To") + " " + Ang(d.TiltMax)); break;
      case ftTrackTwoAxis:
        item(JoinWithSepar(T("AzimRotation"), " " + Ang(d.AzimMin) + "/" + Ang(d.AzimMax), ":"));
        item(JoinWithSepar(T("AndTilt"), " " + Ang(d.TiltMin) + "/" + Ang(d.TiltMax), ":"));
        break;
      case ftTrackFrameNS:
        item(Joined("FrameAxisTilt", Ang(d.AxisTilt)));
        item(Joined("FrameAxisAzim", Ang(d.AxisAzim)));
        item(T("FrameRotationLimits"));
        item(Joined("MinimumPhi", Ang(d.PhiMin)));
        item(Joined("MaximumPhi", Ang(d.PhiMax)));
        item(T("TrackersTiltOnFrame"));
        item(Joined("MinimumTilt", Ang(d.TiltMin)));
        item(Joined("MaximumTilt", Ang(d.TiltMax)));
        break;
      case ftTrackFrameEW:
        item(Joined("FrameAxisAzim", Ang(d.AxisAzim)));
        item(T("FrameRotationLimits"));
        item(Joined("MinimumTilt", Ang(d.TiltMin)));
        item(Joined("MaximumTilt", Ang(d.TiltMax)));
        item(T("TrackersTiltOnFrame"));
        item(Joined("MinimumPhi", Ang(d.PhiMin)));
        item(Joined("MaximumPhi", Ang(d.PhiMax)));
        break;
      case ftSheds:
      case ftSunShields:
        if (aOpt & 1) {
          item(Joined("Pitch_Short", Len(d.Pitch), toCapital));
          item(Joined("Width", Len(d.Width)));
        }
        break;
      default: break;
    }
    if (aOpt & 1) {
      // Each row kind shows the band that GetWidth counts for it, and only when it is not
      // practically zero.
      if (d.Kind == ftSheds && d.TopBand > 1e-9) item(T("TopBand") + " " + ReStr(d.TopBand, 0, 2) + " m");
      if (d.Kind == ftSunShields && d.BottomBand > 1e-9) item(T("BottomBand") + " " + ReStr(d.BottomBand, 0, 2) + " m");
    }
    s += det;
  }
  return s;
}

// Builds a multi-line text with untranslated labels, and returns an empty string unless bit 2 is
// set. Angles have one decimal; lines are separated by CR LF.
std::string OrientDescription(const TOrientTextData& d, int aOption) {
  if (!(aOption & 2)) return {};
  const auto a = [](double v) { return DegStr(v, 0, 1); };
  std::string s = "FieldType = " + FieldTypeText(d.Kind);
  if (d.IsPlane) {
    s += ", NOrient = " + std::to_string(d.NOrient);
    if (d.Kind == ftMultiOrient) s += ", NoOrientSel = " + std::to_string(d.NoOrientSel);
  }
  s += "\r\nInclplR = " + a(d.Tilt) + ", AzPlR = " + a(d.Azim);
  switch (d.Kind) {
    case ftFixedPlane:
      s += std::string("\r\n") + (d.IsPlane ? "Tilt/AzimPlMulti[1] = " : "Tilt/Azim = ") + a(d.FixedTilt) + " / " +
           a(d.FixedAzim);
      break;
    case ftMultiOrient:
      s += "\r\nIncl/AzimPlMult = ";
      // Indexed from 1 like the title's list, with the same guard against a null array.
      for (int i = 1; d.MultiTilts && i <= d.NOrient; ++i) s += a(d.MultiTilts[i]) + " / " + a(d.MultiAzims[i]) + ",  ";
      break;
    case ftSeasonalTilt:
      s += "\r\nSummer: Tilt/Azim = " + a(d.SummerTilt) + " / " + a(d.SeasonAzim);
      s += "\r\nWinter: Tilt/Azim = " + a(d.WinterTilt) + " / " + a(d.WinterAzim);
      break;
    case ftUnlimTracking:
      s += "\r\nAzim Axis = " + a(d.AxisAzim) + "°";
      s += "\r\nPhiLeft / Right = " + a(d.PhiMin) + "° / " + a(d.PhiMax) + "°";
      s += "\r\nPitch = " + ReStr(d.Pitch, 0, 1) + ", LargCapt = " + ReStr(d.Width, 0, 1) +
           ", LargLeft  = " + ReStr(d.Band1, 0, 2) + ", LargRight = " + ReStr(d.Band2, 0, 2) + "m";
      break;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      s += "\r\nInclAxe = " + a(d.AxisTilt) + "°, Phi limits:  AzimMin = " + a(d.PhiMin) + ", AzimMax = " + a(d.PhiMax);
      break;
    case ftTrackHorizAxis: s += "\r\nPhi limits: AzimMin = " + a(d.TiltMin) + ", AzimMax = " + a(d.TiltMax); break;
    case ftSheds:
    case ftSunShields:
      s += "\r\nIncl/AzimPlMult = " + a(d.FixedTilt) + " / " + a(d.FixedAzim) + ",  , AngLim = " + a(d.LimitProfileAngle);
      s += "\r\nPitch = " + ReStr(d.Pitch, 0, 1) + ", LargCapt = " + ReStr(d.Width, 0, 1) + ", LargHaut = " +
           ReStr(d.TopBand, 0, 2) + ", LargBas = " + ReStr(d.BottomBand, 0, 2);
      break;
    default: break;
  }
  // A range test on the enumeration: the tracker kinds must stay contiguous between these two, or
  // a new kind would gain or miss this line.
  if (d.Kind >= ftUnlimTracking && d.Kind <= ftTrackFrameEW) s += d.Backtracking ? "\r\nBacktracking" : "\r\nNo Backtracking";
  return s;
}

// ---- Tagged text ----

void TOrientParamsRW::SetTagList(int aOptions) {
  // The base call comes first because the lines below work on TagList. The tags hold addresses of
  // the record's members, so the record has to outlive the use of the list.
  TTaggedObject::SetTagList(aOptions);
  TagList->EndTag = "End of TOrientParams";
  // Without a record there is nothing to bind, and the list keeps just what the base set up and
  // its end tag.
  if (OrientParams == nullptr) return;
  TOrientParams& o = *OrientParams;
  const bool rd = (aOptions & 1) != 0;
  const int k = o.fFieldType;
  // When reading, the kind is not known until its own tag has been met, so every tag is
  // registered. When writing, only the tags listed for the current kind are. The lists hold the
  // enumeration's numeric values, so reordering the kinds would silently change which fields are
  // stored.
  const auto in = [rd, k](std::initializer_list<int> kinds) {
    if (rd) return true;
    for (int x : kinds)
      if (x == k) return true;
    return false;
  };
  TTagList& L = *TagList;
  const int32_t ind = L.NSPIndent;
  // Marks the value as an angle, which the plain helper below does not; the two are not
  // interchangeable for an existing field, as stored values would then be read in another unit.
  const auto deg = [&](const char* name, double* v) {
    L.AddNew<TTagReal>(name, v, ind, kTagRealAngle | kTagOptWriteZero, 1);
  };
  const auto len = [&](const char* name, double* v) { L.AddNew<TTagReal>(name, v, ind, kTagOptWriteZero, 3); };
  // Bound directly to the member, so reading a kind does not go through SetFieldType and loads no
  // defaults; prepare the record before reading.
  L.AddNew<TTagEnum>("FieldType", &o.fFieldType, ind);
  if (in({1, 8})) deg("Tilt", &o.Tilt);
  if (in({1})) deg("Azim", &o.Azim);
  if (in({6, 10, 11, 12})) deg("FieldAzim", &o.FieldAzim);
  if (in({3})) {
    deg("SummerTilt", &o.SummerTilt);
    deg("WinterTilt", &o.WinterTilt);
    // Hexadecimal suits a month mask: the default 3591 is E07.
    L.AddNew<TTagInteger>("WinterMonths", &o.WinterMonths, ind, kTagOptHex);
  }
  if (in({4, 5, 7, 10, 13, 14})) {
    L.AddNew<TTagSmallInt>("NSheds", &o.NSheds, ind, kTagOptWriteZero);
    len("Pitch", &o.Pitch);
    len("CollectorWidth", &o.CollectorWidth);
  }
  if (in({7, 13, 14})) {
    len("TopBandWidth", &o.TopBandWidth);
    len("BottomBandWidth", &o.BottomBandWidth);
  }
  if (in({4, 5, 10})) {
    len("LeftBandWidth", &o.LeftBandWidth);
    len("RightBandWidth", &o.RightBandWidth);
  }
  if (in({4, 13})) {
    L.AddNew<TTagBool>("UsesElectricalEffect", &o.UsesElectricalEffect, ind);
    L.AddNew<TTagSmallInt>("NModInWidth", &o.NModInWidth, ind);
    len("CellWidth", &o.CellWidth);
    L.AddNew<TTagEnum>("ModuleOrient", &o.ModuleOrient, ind, kTagOptEnumWithPrefix);
  }
  if (in({7})) deg("PitchSlope", &o.PitchSlope);
  if (in({4, 5, 6, 12})) {
    deg("MinPhi", &o.MinPhi);
    deg("MaxPhi", &o.MaxPhi);
  }
  if (in({5, 6, 14})) deg("AxisTilt", &o.AxisTilt);
  if (in({5, 6})) len("CentralGap", &o.CentralGap);
  // These are stored in radians, unlike the other angles of the block.
  if (in({4, 5, 6, 7, 9})) len("AxisAzim", &o.AxisAzim);
  if (in({8, 10})) {
    len("MinAzim", &o.MinAzim);
    len("MaxAzim", &o.MaxAzim);
  }
  if (in({7, 9, 10, 11})) {
    len("MinTilt", &o.MinTilt);
    len("MaxTilt", &o.MaxTilt);
  }
  if (in({11})) {
    len("FrameMinPhi", &o.FrameMinPhi);
    len("FrameMaxPhi", &o.FrameMaxPhi);
    len("FrameTilt", &o.FrameTilt);
  }
  if (in({12})) {
    len("FrameMinTilt", &o.FrameMinTilt);
    len("FrameMaxTilt", &o.FrameMaxTilt);
  }
  if (in({11, 12})) len("FrameAzim", &o.FrameAzim);
  if (in({4, 5, 6, 7, 9, 10, 11, 12})) L.AddNew<TTagBool>("UsesBacktracking", &o.UsesBacktracking, ind);
  if (in({4, 5, 6})) L.AddNew<TTagBool>("UsesIrradOptim", &o.UsesIrradOptim, ind);
  if (in({5, 6})) {
    L.AddNew<TTagBool>("UsesWindStow", &o.UsesWindStow, ind);
    len("WindStowTresh", &o.WindStowTresh);
    len("WindStowPos", &o.WindStowPos);
  }
}

int TOrientParamsRW::Write(TDOSStr& aStream) {
  // Rebuilds the list for the kind the record has now; a list left from reading would hold the
  // tags of all kinds.
  SetTagList(0);
  return TagList->WriteTagList(aStream, 0);
}

// ---- Plane geometry of the sun ----

double ProfileAngle(double h, double az, double a) {
  // A sun on or below the horizon has no profile angle and gives 0.
  if (h <= 1e-9) return 0;
  const double c = std::cos(az - a);
  // With the sun a quarter turn from the reference azimuth the quotient would divide by almost
  // zero; its limit is a right angle.
  if (std::fabs(c) < 1e-9) return kOrHalfPi;
  double p = std::atan(std::tan(h) / c);
  // Brings the result into 0 to pi, so a sun behind the reference direction gives an obtuse angle.
  // At height 30 degrees and an azimuth difference of 120, atan(0.577 / -0.5) is -49.1 degrees,
  // which becomes 130.9; at a difference of 60 it is 49.1.
  if (p < 0) p += kPi;
  return p;
}

double ProfileAngleOfTrig(double sinH, double cosH, double c) {
  // sin h <= 1e-9 where h <= 1e-9 (below 1e-8 rad the sine is the angle to the rounding).
  if (sinH <= 1e-9) return 0;
  // Tests the azimuth cosine alone, as ProfileAngle does, so both forms switch to the right angle
  // at the same place.
  if (std::fabs(c) < 1e-9) return kOrHalfPi;
  // The arc tangent of sin h / (cos h c) taken into 0..pi: with a positive sine, the quadrant's arc tangent.
  return ArcTan2(sinH, cosH * c);
}

// Convenience form; with many sun positions on one plane, AngIncOfTiltTrig saves recomputing the
// sine and cosine of the tilt.
double AngInc(double h, double az, double tilt, double azim) {
  return AngIncOfTiltTrig(h, az, std::sin(tilt), std::cos(tilt), azim);
}

double AngIncOfTiltTrig(double h, double az, double sinTilt, double cosTilt, double azim) {
  // Scalar product of the sun's direction and the plane's normal. For height 30, tilt 20 and equal
  // azimuths it is sin 50 = 0.766, an incidence of 40 degrees. Above pi/2 the sun is behind the
  // plane; that is not cut off here.
  return ArcCos(std::cos(az - azim) * std::cos(h) * sinTilt + std::sin(h) * cosTilt, "AngInc");
}

double AngBetweenPlanes(double t1, double a1, double t2, double a2) {
  const double s = std::cos(a1) * std::sin(t1) * std::cos(a2) * std::sin(t2) +
                   std::sin(a1) * std::sin(t1) * std::sin(a2) * std::sin(t2) + std::cos(t1) * std::cos(t2);
  // For two identical planes rounding can bring the product slightly above 1, outside the arc
  // cosine's domain, hence the limit. Tilts of 20 and 50 degrees at the same azimuth give 30.
  return ArcCos(LimitR(s, -1, 1), "AngBetweenPlanes");
}

// Tilt of a plane whose base line is itself inclined by aSlope. A slope of 0 returns the tilt
// unchanged; a tilt of 20 with a slope of 10 degrees gives about 22.3. The azimuth has no
// influence.
double TiltBaseSlope(double aTilt, double /*aAzim*/, double aSlope) {
  return ArcCos(std::cos(aSlope) * std::cos(aTilt), "TiltBaseSlope");
}

// Azimuth of the same inclined plane: the slope turns it away from the base azimuth, toward the
// side given by aSign (+1 or -1). A tilt of 20 and a slope of 10 degrees turn it by about 25.5;
// without slope a tilted plane keeps its base azimuth.
double AzimBaseSlope(double aTilt, double aBaseAzim, double aSlope, int aSign) {
  return aBaseAzim + aSign * NormAngle(std::atan2(std::sin(aSlope) * std::cos(aTilt), std::sin(aTilt)), 1);
}

}  // namespace tarvik
