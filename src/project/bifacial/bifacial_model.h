#pragma once
// The two-dimensional geometry of the rear side of bifacial rows: an unlimited field of identical rows seen in the
// vertical cross-section perpendicular to them, either fixed sheds (TBiFacialShedModel) or single-axis trackers
// turning about horizontal axes (TBiFacialTrackerModel, the same operations on its rotation).
//
// Cross-section: x grows from the front of the rows toward their back; a direction is its profile angle a (0 the
// horizontal toward the front, pi/2 the zenith, pi the horizontal toward the back), unit vector (-cos a, sin a).
// Sheds: row k has its lower edge at x = k P, HeightGr above the ground, its upper edge at k P + W cos t, W sin t
// higher. Trackers: row k turns about an axis at x = k P, HeightGr above the ground, its edges at
// k P -/+ (W/2) cos phi, heights HeightGr +/- (W/2) sin phi.
//
// The model samples one pitch of ground with points (TGroundPoint), each holding the share of the sky diffuse it
// receives and the share of its reflected light that reaches the rear and the front faces (cosine-weighted sky
// integrals of the visibility of rows from the point, weighted by the glass's incidence-angle modifier). These
// integrals are the costly part: they run at an initialisation whose geometry moved (IsModifParams), never in the
// hour. The hour sums over the points through the model's per-hour tables (THourSums): one pass per pitch of
// prefix sums, no allocation, no trigonometry per point.
//
// A model is used by one thread at a time: the integrals move its working position XPosShed and, for trackers,
// its instantaneous angles. A simulation works on its own copy.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "components/pv_module/iam.h"
#include "util/core/bit_sets.h"
#include "project/array/array_links.h"
#include "site/orient_params.h"
#include "util/math/math_angles.h"
#include "util/math/profile.h"
#include "util/tags/enum_codes.h"
#include "util/text/enum_info.h"

namespace tarvik {

class TBiFacial;
class TVCalcul;
class TGeoSite;

// Where the model's geometric parameters came from (stored by value name without "bo").
TARVIK_ENUM(tParamsOrigin, "bo", "", boNone, boEdited, boNoShadings, boUnlimSheds, boRegularSheds)

inline constexpr double kBifiDeg = 0.01745329;     // degrees to radians, as the stored angles use it
inline constexpr double kBifiHalfPi = 1.57079633;  // right angle of the cross-section's profile angles
inline constexpr double kBifiUndef = -9999;

// A position across the rows brought into the pitch [0, aPitch) (aX itself for a pitch of 1e-9 m or less): the
// values of std::fmod followed by adding the pitch to a negative remainder, to the last bit (fmod's remainder is
// exact, and so is the reduction here), without fmod's cost in the hour's loop over the ground points.
double BifiWrapToPitch(double aX, double aPitch);

// One sampling point of the ground within one pitch.
class TGroundPoint {
 public:
  TGroundPoint() = default;
  TGroundPoint(const TGroundPoint& aSource) { CopyInst(&aSource); }
  TGroundPoint& operator=(const TGroundPoint& aSource) {
    if (this != &aSource) CopyInst(&aSource);
    return *this;
  }
  // Values at a tracker angle (rad): the profiles interpolated for a tracking point, the single values otherwise.
  double DiffuseAcceptance(double aPhi) const;
  double ViewfactorBack(double aPhi) const;
  double ViewfactorFront(double aPhi) const;
  void CopyInst(const TGroundPoint* aGroundPoint);
  std::string DisplayStr(int aOption, double aPhi) const;

  bool isTracking = false;
  double X = 0, Y = 0;
  double fDiffuseAccept = 0, fViewFactBack = 0, fViewFactFront = 0;
  std::unique_ptr<TProfile> pDiffuseAccept, pViewFactBack, pViewFactFront;
};

// The geometry a model's derived values were computed for.
struct TLastParamsRec {
  double rInclPlR = 0, rAzPlR = 0, rPhiOper = 0, rAzimAxe = 0, rLargShed = 0, rPitch = 0, rHeightGr = 0;
  // The trackers' rotation limits, over which their profiles are sampled.
  double rMinPhi = 0, rMaxPhi = 0;
};

// What a model's initialisation depends on: the rows' geometry and rotation range, the working angles it starts
// from, the ground points' count and the glass's incidence mode, every real compared bit for bit.
struct TBiFacialInitKey {
  std::array<double, 14> Reals{};
  int FieldType = 0, NPoints = 0, IAMMode = 0;
  bool operator==(const TBiFacialInitKey& aOther) const;
};

// What an initialisation leaves: the ground points, the rear diffuse and ground diffuse factors, and the working
// fields of the model as the integrals left them (the hours start from them).
struct TBiFacialInitValue {
  std::vector<TGroundPoint> GroundPoints;
  double RearDiffuseFact = kBifiUndef, DiffOnGroundFracAver = 0;
  TProfile RearDiffuseFactVal{3, 7}, DiffOnGroundFracVal{3, 7};
  double InstTilt = 0, InstAzim = 0, InstPhi = 0, XPosShed = 0, SkyIntTilt = 0, SkyIntAzim = 0;
  Vecteur SkyIntNormPlane{0, 0, 1};
  tIAMMode IAMMode = imNone;
};

class TBiFacialShedModel : public TObjPV, public TBiFacialRows {
 public:
  explicit TBiFacialShedModel(TObjPV* aParentObj = nullptr);
  ~TBiFacialShedModel() override;
  TBiFacialShedModel(const TBiFacialShedModel&) = delete;
  TBiFacialShedModel& operator=(const TBiFacialShedModel&) = delete;

  std::string_view ClassName() const override { return "TBiFacialShedModel"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int aOptions) override;
  tErrorRec Read(TDOSStr& aStream) override;
  void InitInst(int aOptions = 0) override;
  void CopyInst(const TObjPV& aSource) override;
  // Bit 0 the base comparison; 16 not a model; 17 height, 18 tilt, 19 azimuth, 20 pitch, 21 width, 22 height of
  // the sheds, 23 limit profile angle.
  uint32_t IsEqual(const TObjPV& aRef, uint32_t aCalculMask = 0xFFFFFFFFu,
                   bool aCompareComment = true) const override;

  // ---- Geometry from the system ----
  virtual tErrorRec SetShedsFromSystem(bool aUpdate);
  virtual void TransferSystemToOper();
  virtual void TransferOperToSystem();
  bool ParamsModified() const;
  // The variant's scene holds fields; and the pitch (orientation 1, the bifacial tolerance) and width (bands
  // included) of its rows when both are regular enough for the two-dimensional model.
  static bool SceneHasFields(const TVCalcul* aVariant);
  static bool SceneRows(const TVCalcul& aVariant, RealI& bPitch, RealI& bWidth);
  TOrientParams& OrientParams() { return fOrient; }
  const TOrientParams& OrientParams() const { return fOrient; }
  TBiFacial* BiFacialParent() const;
  bool IsShedsKind() const { return fOrient.FieldType() == ftSheds; }
  bool IsTrackersKind() const { return fOrient.FieldType() == ftUnlimTracking; }

  // ---- Change detection ----
  static TLastParamsRec InitLastParams();
  TLastParamsRec SetLastParams() const;
  // Bits 0 tilt, 1 azimuth, 2 tracker angle, 3 axis azimuth, 4 width, 5 pitch, 6 height, and for trackers 7 and 8
  // the rotation limits; the instantaneous angles of a tracker (0, 1, 2) and the tracker angles of sheds (2, 3)
  // are masked. 0: the stored results hold.
  int IsModifParams(const TLastParamsRec& aLastParamRec) const;
  std::string DisplayParamRec(const TLastParamsRec& aLastParamRec) const;

  // ---- Cross-section tests ----
  double ProjectToShedLevel(double aXPosShed, double aAngPrf) const;
  bool IsSkyVisible(double aXPosShed, double aAngPrf) const;
  bool IsBackVisible(double aXPosShed, double aAngPrf) const;
  bool IsFrontVisible(double aXPosShed, double aAngPrf) const;
  // Profile angle of a direction in the model's cross-section (0 for other field types).
  double ProfileAngleOf(double aHSol, double aAzSol) const;
  bool IsSkyVisibleHA(double aHSol, double aAzSol) const { return IsSkyVisible(XPosShed, ProfileAngleOf(aHSol, aAzSol)); }
  bool IsBackVisibleHA(double aHSol, double aAzSol) const { return IsBackVisible(XPosShed, ProfileAngleOf(aHSol, aAzSol)); }
  bool IsFrontVisibleHA(double aHSol, double aAzSol) const {
    return IsFrontVisible(XPosShed, ProfileAngleOf(aHSol, aAzSol));
  }
  double IsBackVisibleIAM(double aHSol, double aAzSol) const;
  double IsFrontVisibleIAM(double aHSol, double aAzSol) const;
  // The rear face's sky as a horizontal receiver counts it: in the vertical plane of azimuth aAzimSun (on the side
  // the plane faces), the height below which a point aXPos along the width (from its lower edge) sees the sky
  // between the rows; 0 on the other side. Summed with a horizontal receiver's weights this gives the rear face's
  // own sky view factor between the rows (the 2D form (1 - cos(t - e)) / 2, e the next row's top edge height).
  double ViewAngleRearSheds(double aXPos, double aTiltShed, double aAzimShed, double aAzimSun) const;

  // ---- Sky integral, ground points, view factors ----
  // Midpoint sum over the sky hemisphere (NHSol height bands, NAzSol azimuth sectors). Option 0: sky view factor
  // of the plane; 5 sky seen from the ground point at XPosShed; 6 (7) rear (front) faces seen from it; 8 sky seen
  // by the rear face at XPosShed along its width.
  double IntegraleDiffus(int aOption, int NHSol, int NAzSol);
  double GroundDiffuseAcceptance(double aXPosShed, double aPhiOper);
  double ViewFactorBack(double aXPosShed, double aPhi);
  double ViewFactorFront(double aXPosShed, double aPhi);
  double ViewFactorBackGlobal(double aPhi) const;
  double ViewFactorFrontGlobal(double aPhi) const;
  double ViewFactorBackAverage(double aXPosShed1, double aXPosShed2, double aPhi);
  double ViewFactorFrontAverage(double aXPosShed1, double aXPosShed2, double aPhi);
  double DiffuseOnBackFactor(double aXPosShed, double aPhi);
  int ChooseNGroundPoints(bool aSimul) const;
  void CalculGroundPoints(bool aSimul);
  void CalculDiffOnGroundFractionSheds();
  // Ground-reflected light that one point sends to the rear (front) faces, W/m2 of collector times the points'
  // count / (pitch / width); the parent sums them.
  double GlobalBackFromPoint(double aAngprofile, double aPhi, double aGlobH, double aDiffH, double aModuleTransmFactor,
                             double aGroundAlbedo, const TGroundPoint* aGroundPoint);
  double GlobalFrontFromPoint(double aAngprofile, double aPhi, double aGlobH, double aDiffH,
                              double aModuleTransmFactor, double aGroundAlbedo, const TGroundPoint* aGroundPoint);
  // Share of one pitch of ground lit by the beam of profile angle aAngPrf; the lit strip's limits.
  double BeamOnGroundLimits(double aAngPrf, double& bLim1, double& bLim2) const;
  double BeamOnGroundFraction(double aAngPrf) const {
    double l1 = 0, l2 = 0;
    return BeamOnGroundLimits(aAngPrf, l1, l2);
  }
  double DiffOnGroundFraction(double aPhi) const;
  double GlobOnGroundFraction(double aAngPrf, double aPhiOper, double aBeam, double aDiffuse) const;
  // The clear day of aDate at aSite on the rows: the day's share of the horizontal beam that reaches one pitch of
  // ground (steps at minutes 0 and 30 of each hour), and of the horizontal global with the sky diffuse the ground
  // sees at the current rotation (minutes 0, 15, 30, 45), each step weighing with the site's clear sky
  // (GlobalCielClairHor, turbidity aLinke or the site's rule outside the accepted range). Trackers are turned to
  // each step's sun and given back as they were. 0 without a site.
  double BeamOnGroundCSDayFraction(const TGeoSite* aSite, const TDate& aDate, double aLinke = -1);
  double GlobOnGroundCSDayFraction(const TGeoSite* aSite, const TDate& aDate, double aLinke = -1);
  double CalculRearDiffuseFactor(tIAMMode aIAMMode, double aXPosShed);
  void CalculRearDiffuseFactors();

  // The sun's profile angle against the rows' azimuth (ProfileAngle of InstAzim) and the incidence angle on the
  // front face (AngInc of InstTilt, InstAzim), kept for the last sun and plane asked: an hour's stages ask the
  // same ones several times. The values are those of the computations they stand for. Kept in the model, like the
  // rotation the hour sets: a model belongs to one run (each run computes on its own copy).
  double SunProfileAngle(double aHSol, double aAzSol) const;
  // The same against the trackers' rotation plane (ProfileAngle of AxisAzim - pi/2), kept apart.
  double TrackerSunProfileAngle(double aHSol, double aAzSol) const;
  double FrontIncidence(double aHSol, double aAzSol) const;

  // ---- Rear beam (the caller sets the trackers' instantaneous angles for the sun) ----
  double ShadingFactorBackSide(double aHSol, double aAzSol) const;
  double BeamIAMFactorBack(double aHSol, double aAzSol) const;
  double BeamIncOnBack(double aHSol, double aAzSol, double aBeamH) const;
  double BeamEffOnBack(double aHSol, double aAzSol, double aBeamH) const {
    return BeamIncOnBack(aHSol, aAzSol, aBeamH) * ShadingFactorBackSide(aHSol, aAzSol) * BeamIAMFactorBack(aHSol, aAzSol);
  }

  // ---- The hour's sums over the ground points (sheds; trackers interpolate their points) ----
  // Sum over the ground points of GlobalBackFromPoint (and of GlobalFrontFromPoint) for one hour, without
  // allocation. The sheds read prefix sums built by PrepareHourSums; the trackers walk their points.
  void SumReflectedFromPoints(double aAngPrf, double aPhi, double aGlobH, double aDiffH, double aModuleTransmFactor,
                              double aGroundAlbedo, double& bBack, double& bFront) const;
  void PrepareHourSums(double aModuleTransmFactor);
  // The key of an initialisation of this model (aSimul: the simulation's count of ground points), and the
  // model's share of a kept initialisation: saved after the computation, put back in place of it.
  TBiFacialInitKey InitKey(bool aSimul) const;
  void SaveInit(TBiFacialInitValue& bValue) const;
  void RestoreInit(const TBiFacialInitValue& aValue);

  // The developer's text (empty outside debug mode): bit 16 the geometry, 17 the system's values, 20 a table of
  // the rear diffuse factor over tilts (sheds) or rotations (trackers).
  virtual std::string DisplayStr(int aOption) const;
  std::string RearDiffuseTable() const;
  std::string DisplayStrGroundP(int aOption) const;

  // fOrient, ShedPitchSyst, ShedWidthSyst and HeightGr come from TBiFacialRows.
  double InclPlRSyst = 0, AzPlRSyst = 0;
  double ShedHeightSyst = 0;
  int16_t NShedSyst = 10;
  double ProfileAngleSyst = 0;
  double XPosShed = 0;
  TLastParamsRec LastYearHourlyPar, LastSimulInitPar;
  std::vector<TGroundPoint> GroundPoints;
  double DiffOnGroundFracAver = 0;
  TProfile DiffOnGroundFracVal{3, 7};
  std::unique_ptr<TIAM> IAMSheds;
  bool SkyIntegralLog = false;
  std::vector<std::vector<double>> SkyIntegralTable;
  double SkyIntTilt = 0, SkyIntAzim = 0;
  Vecteur SkyIntNormPlane{0, 0, 1};

 protected:
  // Whether the beam of profile angle aAngPrf reaches ground position aX (through the rows' gaps), for the
  // rotation aPhi of a tracker; the cheap form of IsSkyVisible for many points of one hour.
  struct TSkyWindow {
    double Shift = 0;  // x' = wrap(x - Shift) is the position at the rows' lower-edge level
    double Lo = 0, Hi = 0;  // visible for Lo <= x' <= Hi (within [0, P))
    bool Exact = false;     // grazing directions: test each point with IsSkyVisible
  };
  TSkyWindow SkyWindow(double aAngPrf) const;
  bool InWindow(const TSkyWindow& aWindow, double aX, double aAngPrf) const;
  void SetIAMMode(tIAMMode aMode) const;
  // The incidence-angle factor of a sky direction on the rear (front) faces, whether they are seen or not.
  double BackIAMOf(double aHSol, double aAzSol) const;
  double FrontIAMOf(double aHSol, double aAzSol) const;
  // The ground points' integrals (options 5 to 7) by a table of the sky's directions made once per working
  // geometry: what a direction gives that does not depend on the point (weight, profile angle, the projection's
  // offset, incidence factor) is computed once for every point of the pitch; each point then only projects and
  // tests the rows' edges, with the arithmetic of the direct form. Used while the ground points are computed.
  struct TSkyCell {
    double W = 0, A = 0, Q = 0, Iam = 0;
    bool Flat = false;  // |tan a| <= 1e-9: the point is not projected
    bool Pre = false;   // the face's own angle condition (options 6 and 7)
  };
  struct TSkyTable {
    int Option = 0, NH = 0, NAz = 0;
    double Tilt = 0, Azim = 0, Phi = 0;
    int IAMMode = 0;
    std::vector<TSkyCell> Cells;
  };
  double GroundIntegralTabled(int aOption, int NHSol, int NAzSol);
  const TSkyTable& SkyTableFor(int aOption, int NHSol, int NAzSol);
  std::vector<TSkyTable> fSkyTables;
  bool fTabledGround = false;
  // Prefix sums over the ground points (sheds), built once per geometry.
  std::vector<double> fCumBack, fCumFront;
  double fDiffBackSum = 0, fDiffFrontSum = 0;  // sum of (d + T (1 - d)) * view factor
  double fPreparedTransm = -1;
  // The trackers' three profiles of every point side by side (point k, profile j = 0 acceptance, 1 rear, 2 front:
  // the compiled points from (3 k + j) fTrkNPts on), built once per geometry when all of them share their X (the
  // sampled rotations): the hour finds the rotation's piece once for every point instead of once per profile.
  std::vector<TProfilePoint> fTrkPts;
  // The same coefficients by piece, then profile, then coefficient (Y, A, B, C), then point: the three values of
  // every point at one rotation computed in loops over consecutive points, which the compiler runs two at a time.
  std::vector<double> fTrkByPiece;
  int32_t fTrkNPts = 0;
  int fTrkMode = 0;
  void PrepareTrackerTable();
  // TanSafe of an angle, the cosine and sine of InstTilt, and the rows' limit profile angle at their pitch (lower
  // band not counted), each kept for the last arguments or geometry.
  double TanOf(double aAngle) const;
  void TiltTrig(double& bCos, double& bSin) const;
  double LimitProfileAngle() const;

 private:
  struct TBifiMemo {
    double PrfH = kBifiMemoUnset, PrfAz = 0, PrfRef = 0, Prf = 0;
    double TrkH = kBifiMemoUnset, TrkAz = 0, TrkRef = 0, Trk = 0;
    double IncH = kBifiMemoUnset, IncAz = 0, IncTilt = 0, IncAzim = 0, Inc = 0;
    double TanArg = kBifiMemoUnset, Tan = 0;
    double TrigTilt = kBifiMemoUnset, CosTilt = 1, SinTilt = 0;
    TFieldType LimKind = ftFixedPlane;
    double LimTilt = kBifiMemoUnset, LimPhi = 0, LimW = 0, LimTop = 0, LimBottom = 0, LimLeft = 0, LimRight = 0,
           LimPitch = 0, Lim = 0;
  };
  static constexpr double kBifiMemoUnset = -1e300;
  mutable TBifiMemo fMemo;
};

class TBiFacialTrackerModel : public TBiFacialShedModel {
 public:
  explicit TBiFacialTrackerModel(TObjPV* aParentObj = nullptr);
  ~TBiFacialTrackerModel() override;
  std::string_view ClassName() const override { return "TBiFacialTrackerModel"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void InitInst(int aOptions = 0) override;
  void CopyInst(const TObjPV& aSource) override;
  // The sheds' bits (18 and 19 cleared: tilt and plane azimuth do not count for trackers), 24 axis azimuth,
  // 25 and 26 rotation limits, 27 backtracking.
  uint32_t IsEqual(const TObjPV& aRef, uint32_t aCalculMask = 0xFFFFFFFFu,
                   bool aCompareComment = true) const override;
  tErrorRec SetShedsFromSystem(bool aUpdate) override;
  void TransferSystemToOper() override;
  void TransferOperToSystem() override;
  void CalculDiffOnGroundFractionTrackers();
  // The sheds' text, then with bit 24 the per-point diffuse profiles over the rotation.
  std::string DisplayStr(int aOption) const override;
  void RazAccum(int aOption);

  double AzimAxeSyst = 0, MinPhiSyst = 0, MaxPhiSyst = 0;
  bool IsBacktrSyst = false;
  std::vector<TProfile> GroundDiffuse_Phi;
};

// The initialisations of the process, kept by geometry: every run works on its own copy of the variant's
// bifacial object, and a second run of the same rows (batch lines, ageing years, scans, the dialog's plots) takes
// the kept result instead of computing the sky integrals again. Safe to use from parallel runs; the oldest
// entries go first beyond a few dozen geometries.
class TBiFacialInitCache {
 public:
  static std::shared_ptr<const TBiFacialInitValue> Find(const TBiFacialInitKey& aKey);
  static void Store(const TBiFacialInitKey& aKey, std::shared_ptr<const TBiFacialInitValue> aValue);
  static void Clear();
  static size_t Size();
  static constexpr size_t kMaxEntries = 32;
};

// Registers the bifacial object and its two models with the object factory.
void RegisterBifacialClasses();

}  // namespace tarvik
