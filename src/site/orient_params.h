#pragma once
// The orientation record of collector planes: field kind, plane or tracker geometry, limits, rows, options and
// the instantaneous orientation at the current sun position. It is the value every model that needs "how is the
// plane turned" receives (transposition, meteo files with plane measurements, shading tables, tools), so it sits
// with the site, below the meteo data and the project that builds it from a collector plane.
//
// Angles in radians (degree values use the program's 0.01745329 rad per degree), lengths in metres, azimuths
// from the equator, positive toward the west. The record owns no memory and is copied by value.
#include <cstdint>
#include <limits>
#include <string>

#include "util/tags/enum_codes.h"
#include "util/tags/tagged_object.h"

namespace tarvik {

// Radians per degree of the stored and compared angles (the program's rounded constant) and its pi/2.
inline constexpr double kOrDeg = 0.01745329;
inline constexpr double kOrHalfPi = 1.57079633;

// What the title and the description of an orientation show, taken from a record or from a collector plane.
struct TOrientTextData {
  TFieldType Kind = ftFixedPlane;
  double Tilt = 0, Azim = 0;                   // current plane
  double SeasonAzim = 0, SummerTilt = 0, WinterTilt = 0, WinterAzim = 0;
  int32_t WinterMonths = 0;
  int SgnLat = 1;
  double AxisTilt = 0, AxisAzim = 0, PhiMin = 0, PhiMax = 0, TiltMin = 0, TiltMax = 0, AzimMin = 0, AzimMax = 0;
  double VertPlaneTilt = 0;
  int NSheds = 0, NOrient = 1, NoOrientSel = 1;
  double Pitch = 0, Width = 0, TopBand = 0, BottomBand = 0, Band1 = 0, Band2 = 0;
  double FixedTilt = 0, FixedAzim = 0;          // the fixed plane's stored orientation
  const double* MultiTilts = nullptr;          // 1..NOrient, collector plane only
  const double* MultiAzims = nullptr;
  bool Backtracking = false;
  double LimitProfileAngle = 0;
  bool IsPlane = false;                        // the collector plane's description (NOrient line)
  // A two-axis tracker of concentrating modules: their full and null acceptance angles (degrees).
  bool Concentrating = false;
  double FullAcceptAngle = 0, NullAcceptAngle = 0;
};
// One-line title (option bits: 0 horizontal and sheds texts, 1 main title, 2 details, 4 winter months).
std::string OrientTitle(const TOrientTextData& aData, int aOpt);
// Technical description for logs (option bit 1: the general description).
std::string OrientDescription(const TOrientTextData& aData, int aOption);

struct TOrientParams {
  TFieldType fFieldType = ftFixedPlane;
  double Tilt = 0, Azim = 0, FieldAzim = 0;
  double SummerTilt = 0, WinterTilt = 0;
  int32_t WinterMonths = 0;
  int16_t NSheds = 0;
  double Pitch = 0, CollectorWidth = 0, TopBandWidth = 0, BottomBandWidth = 0, LeftBandWidth = 0,
         RightBandWidth = 0;
  bool UsesElectricalEffect = false;
  int16_t NModInWidth = 0;
  double CellWidth = 0;
  tModuleOrient ModuleOrient = moUndef;
  double PitchSlope = 0;
  double MinPhi = 0, MaxPhi = 0, AxisTilt = 0, CentralGap = 0, AxisAzim = 0;
  double MinAzim = 0, MaxAzim = 0, MinTilt = 0, MaxTilt = 0;
  double FrameMinPhi = 0, FrameMaxPhi = 0, FrameTilt = 0, FrameMinTilt = 0, FrameMaxTilt = 0, FrameAzim = 0;
  bool UsesBacktracking = false, UsesIrradOptim = false, UsesWindStow = false;
  double WindStowTresh = 0;  // m/s
  double WindStowPos = 0;    // degrees (unlike the other angles)
  // Instantaneous orientation, written by the tracking laws.
  double InstTilt = 0, InstAzim = 0, InstPhi = 0;
  double InstFramePhi = 0, InstModulesTilt = 0, InstFrameTilt = 0, InstModulesPhi = 0;
  bool InstBacktrackingApplied = false, InstPhiLimitActive = false;
  double DefaultTilt = 0;  // tilt of a tracker plane while the sun is down

  // A new record: a fixed plane with its defaults.
  TOrientParams() { Initialize(); }
  void Initialize();
  TFieldType FieldType() const { return fFieldType; }
  // Stores the kind; a new kind takes its defaults, the same kind changes nothing.
  void SetFieldType(TFieldType aKind);
  void SetDefaultValues();

  bool SupportsBacktracking() const;
  bool HasPlaneTilt() const { return fFieldType == ftTrackVertAxis; }
  bool HasAxisTilt() const { return fFieldType == ftTrackTiltedAxis; }
  bool HasTrackTilt() const;
  bool HasTrackAzim() const { return fFieldType == ftTrackVertAxis || fFieldType == ftTrackTwoAxis; }
  bool HasTrackPhi() const;
  bool IsTracking() const { return fFieldType >= ftUnlimTracking && fFieldType <= ftTrackFrameEW; }

  // Accessors of the kind's own field: NaN (getters) or nothing (setters) for a kind without it.
  double GetPlaneTilt() const;
  void SetPlaneTilt(double aValue);
  double GetAxisTilt() const;
  void SetAxisTilt(double aValue);
  double GetTrackAzimMin() const;
  double GetTrackAzimMax() const;
  void SetTrackAzimMin(double aValue);
  void SetTrackAzimMax(double aValue);
  double GetTrackTiltMin() const;
  double GetTrackTiltMax() const;
  void SetTrackTiltMin(double aValue);
  void SetTrackTiltMax(double aValue);
  double GetTrackPhiMin() const;
  double GetTrackPhiMax() const;
  void SetTrackPhiMin(double aValue);
  void SetTrackPhiMax(double aValue);

  // Row width with or without the inactive bands (rows of sheds, shields and unlimited trackers), the full
  // width of the row, and the ground cover ratio.
  double GetWidth(bool aInactive) const;
  void SetWidth(double aWidth, bool aInactive);
  double ShedWidth() const;
  double GCR(bool aInactive) const;
  // Sun profile angle below which a row shades the next one, at a pitch (rad, in [0, pi]).
  double AngPrfLimSheds(double aPitch, bool aLowBand) const;
  double AngPrfLimShedsCB(double aPitch) const { return AngPrfLimSheds(aPitch, false); }
  // The pitch whose limit profile angle is aAngLimR; 20 row widths when the solver does not converge.
  double Pitch_AngPrfLim(double aAngLimR) const;

  // Differences as bits, 0 when equal for the kind; the instantaneous fields only with aCompareInstValues.
  uint32_t IsEqual(const TOrientParams& aRef, bool aCompareInstValues) const;

  // One line in the interface language, and a multi-line technical description (fixed English words).
  // The hemisphere is given (this layer does not know the open project), and no PV array is consulted: the
  // project's OrientTitle(record, option, main array) adds both.
  std::string Title(int aOpt = 0, int aSgnLat = 1) const;
  std::string DisplayStr(int aOption = 0) const;
  TOrientTextData TextData(int aSgnLat = 1) const;
};

// The tagged text of an orientation record, closed by "End of TOrientParams". Read mode declares every tag;
// write mode only those of the record's kind. Reading "FieldType" stores the kind without its defaults, so the
// fields absent from the block keep what the record held.
class TOrientParamsRW : public TTaggedObject {
 public:
  explicit TOrientParamsRW(TOrientParams* aOrient = nullptr) : OrientParams(aOrient) {}
  std::string_view ClassName() const override { return "TOrientParamsRW"; }
  void SetTagList(int aOptions) override;
  // The block belongs to its owner's version: no version line.
  int Write(TDOSStr& aStream) override;
  TOrientParams* OrientParams;
};

// Plane geometry of the sun (all radians).
// Profile angle of the sun in a vertical plane of azimuth aRefAzim, in [0, pi): below pi/2 on the side of the
// azimuth, above behind; 0 at or below the horizon.
double ProfileAngle(double aSunHeight, double aSunAzim, double aRefAzim);
// The same from the sun height's sine and cosine and the cosine of the sun's azimuth less the reference azimuth (an
// hourly caller that keeps them takes no trigonometric function but the arc tangent).
double ProfileAngleOfTrig(double aSinHeight, double aCosHeight, double aCosAzimDiff);
// Incidence angle (not limited to 90 degrees): note the sun first.
double AngInc(double aSunHeight, double aSunAzim, double aTilt, double aAzim);
// The same from the sine and cosine of the tilt, for callers that keep them.
double AngIncOfTiltTrig(double aSunHeight, double aSunAzim, double aSinTilt, double aCosTilt, double aAzim);
double AngBetweenPlanes(double aTilt1, double aAzim1, double aTilt2, double aAzim2);
// Plane tilted by aTilt about the slope line of a base of slope aSlope: absolute tilt and azimuth.
double TiltBaseSlope(double aTilt, double aAzim, double aSlope);
double AzimBaseSlope(double aTilt, double aBaseAzim, double aSlope, int aSign);

}  // namespace tarvik
