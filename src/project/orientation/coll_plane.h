#pragma once
// The collector plane of a variant (TPlanCapteurs, a stored object of kind pvCollPlane): one fixed plane, up to 8
// fixed orientations, a seasonal tilt, rows of sheds or sun shields, or one of twelve tracker geometries with
// limits, backtracking, irradiance-optimised tracking and wind stow. It stores itself in the variant file, gives
// its orientation for every hour (the tracking laws of site/tracking_laws.h on its own fields), the mutual
// shading of its rows, clear-sky irradiance and the diffuse integral over its view.
//
// The variant, PV array and shading scene are built elsewhere: the plane reaches them through TCollPlaneOwner,
// whose defaults are the answers without a variant.
//
// Angles in radians (degree values with the program's 0.01745329), lengths in metres, azimuths from the equator,
// positive toward the west.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "site/orient_calc.h"
#include "site/orient_params.h"
#include "site/tracking_laws.h"
#include "util/tags/enum_codes.h"
#include "util/text/date_type.h"

namespace tarvik {

class TGeoSite;
class TSunGeom;
class THorizon;
class TPlanCapteurs;

// What the plane asks of the variant that owns it. The defaults answer for a plane without a variant.
class TCollPlaneOwner {
 public:
  virtual ~TCollPlaneOwner() = default;
  // The project's site, which the plane then uses (none: the plane's own).
  virtual const TGeoSite* ProjectSite() const { return nullptr; }
  // The PV module of the main array concentrates the light.
  virtual bool IsConcentrating() const { return false; }
  // The full and null acceptance angles (degrees) of that module, false when unknown.
  virtual bool AcceptAngles(double& /*bFull*/, double& /*bNull*/) const { return false; }
  // Cell width of the variant's modules, m (0: unknown).
  virtual double GetCellWidth() const { return 0.0; }
  // Horizon-and-shading loss fractions on diffuse and albedo of the plane's current orientation (the optimised
  // tracking subtracts diffuse * fd and albedo * fa): 0 without a variant.
  virtual void DiffuseFactors(const TPlanCapteurs& /*aPlane*/, double& bFd, double& bFa) const { bFd = bFa = 0; }
  // The transposition of the simulation is Perez (else Hay).
  virtual bool PerezUsedInSimul() const { return true; }
  // The objects the plane's parent links answer: the variant itself, its simulation meteo, its PV array and its
  // near-shading scene (none without a variant). The plane's layer sits below the variant and the scene, so it
  // reaches them through its owner rather than by walking and casting its parent chain.
  virtual const TObjPV* OwnerVariant() const { return nullptr; }
  virtual const TObjPV* OwnerMeteo() const { return nullptr; }
  virtual const TObjPV* OwnerArray() const { return nullptr; }
  virtual const TObjPV* OwnerScene() const { return nullptr; }

  // ---- The near-shading scene of the variant (answers without a scene) ----
  // The azimuth offset (rad) of the scene's tracker field: true when the scene's linear shading mode is used and
  // its first PV field is a tracker field.
  virtual bool SceneTrackerAzimuth(double& bDAzimut) const {
    bDAzimut = 0;
    return false;
  }
  // The plane of the scene's reference tracker field (the one backtracking follows when it is automatic): its
  // pitch, width and inactive bands; false when the scene has no such field.
  virtual bool SceneTrackerRefPlane(double& /*bPitch*/, double& /*bWidth*/, double& /*bBandTop*/,
                                    double& /*bBandBottom*/) const {
    return false;
  }
  // The trackers' axes of the scene differ and the plane holds their average.
  virtual bool IsTiltedAxisAverage() const { return false; }
  // The rows as the scene measures them, for the report. Flag bits of the measures: 0 the scene's tables agree
  // closely, 1 an average of different arrays, 4 not available, 6 (inactive band) wider than 0.011 m.
  virtual int GetNTables() const { return 0; }
  virtual double GetPitch(int /*aNoOrient*/, int /*aOpt*/, uint32_t& bFlags) const { return NotAvailable(bFlags); }
  virtual double GetWidth(uint32_t& bFlags) const { return NotAvailable(bFlags); }
  virtual double GetGCR(int /*aOpt*/, uint32_t& bFlags) const { return NotAvailable(bFlags); }
  virtual double GetInactivebands(int /*aSide*/, uint32_t& bFlags) const { return NotAvailable(bFlags); }
  // aOpt 0 the positive side, 1 the negative side (rad).
  virtual double GetLimitAngle(int /*aOpt*/, uint32_t& bFlags) const { return NotAvailable(bFlags); }
  // The option set of the plane's meteo data (TMetOptSet), false without meteo.
  virtual bool MeteoOptions(uint32_t& bOptions) const {
    bOptions = 0;
    return false;
  }

 protected:
  static double NotAvailable(uint32_t& bFlags) {
    bFlags = 1u << 4;
    return 0.0;
  }
};

// Calcul bits of the plane.
inline constexpr uint32_t kPCFixedFromScene = 1u << 7;
inline constexpr uint32_t kPCTrackingFromScene = 1u << 8;
inline constexpr uint32_t kPCSixExtraReals = 1u << 9;
inline constexpr uint32_t kPCBacktracking = 1u << 10;
inline constexpr uint32_t kPCIrradOptim = 1u << 11;
inline constexpr uint32_t kPCShedsElec = 1u << 12;
inline constexpr uint32_t kPCPerezInOldVariant = 1u << 13;
inline constexpr uint32_t kPCOwnsSite = 1u << 16;

// Kind sets: trackers, and the kinds that may backtrack (not the two-axis tracker).
inline constexpr uint32_t kTrackingKinds = 0x1FF0;
inline constexpr uint32_t kBacktrackingKinds = 0x1AF0;
inline bool KindIn(uint32_t aSet, TFieldType aKind) { return aKind < 32 && ((aSet >> aKind) & 1u) != 0; }

class TPlanCapteurs : public TObjPV {
 public:
  TPlanCapteurs();
  ~TPlanCapteurs() override;
  TPlanCapteurs(const TPlanCapteurs&) = delete;
  TPlanCapteurs& operator=(const TPlanCapteurs&) = delete;

  std::string_view ClassName() const override { return "TPlanCapteurs"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TPlanCapteurs>(); }

  // ---- Stored object ----
  void SetTagList(int aOptions) override;
  int Write(TDOSStr& aStream) override;
  tErrorRec ReadBody(TDOSStr& aStream) override;
  tErrorRec ReadLegacyBody(TDOSStr& aStream) override;
  // Bit 0 of aOptions: a blank (horizontal, no rows) plane.
  void InitInst(int aOptions = 0) override;
  void CopyInst(const TObjPV& aSource) override;
  uint32_t IsEqual(const TObjPV& aRef, uint32_t aCalculMask = 0xFFFFFFFFu, bool aCompareComment = true) const override;
  // Modifications the user made (coarse tolerances, masked by kind), and those that change the geometry.
  uint32_t GetModif(const TPlanCapteurs& aOther) const;
  uint32_t GetModifSignif(const TPlanCapteurs& aOther) const;
  // Whether the trackers of a near-shading scene (described by aScene) agree with this plane: the difference
  // bits that matter to the scene, and in bErrorStr the translated explanation of the first disagreement (empty
  // when the result is 0). aDAzimut1 and aDAzimut2 are axis azimuths (rad) measured in the scene, or kNoAzimuth.
  static constexpr double kNoAzimuth = -9999;
  uint32_t CompareParams(const TPlanCapteurs& aScene, double aDAzimut1, double aDAzimut2, std::string& bErrorStr,
                         uint32_t aCalculMask) const;
  void CopyParamsTrack(const TPlanCapteurs& aSource);
  // Normalisation after reading or reading files of older versions (the version given, else the object's).
  void NormaliseAfterRead(const TVersion& aVersion);

  // ---- Defaults and normalisation ----
  void SetDefaultValues();
  void UpdateVariables();
  static void CheckHorizNSAxisFieldType(TFieldType& bFieldType, double aInclAxe);
  double AzimPlAff(int aNoOrient) const;

  // ---- Owner, site ----
  void SetOwner(const TCollPlaneOwner* aOwner) { fOwner = aOwner; }
  const TCollPlaneOwner* Owner() const { return fOwner; }
  // The parent links: the variant, its simulation meteo, its PV array and its near-shading scene (for a plane
  // of a tracker field of a scene, that scene). None without them; without owner and parent, VCalcul,
  // ChampPVAss and OmbrageAss say so in the log.
  const TObjPV* VCalcul() const;
  const TObjPV* MeteoAss() const;
  const TObjPV* ChampPVAss() const;
  const TObjPV* OmbrageAss() const;
  // The site: the project's when the owner gives one, else the plane's (a copy it owns, or a reference).
  const TGeoSite* Site() const;
  void SetSiteRef(const TGeoSite* aSite);
  void SetOwnedSite(const TGeoSite& aSite);
  int SgnLat() const;

  // ---- Predicates ----
  bool IsMultiOrient() const { return FieldType == ftMultiOrient; }
  // A failure of the owner's look-up of the array (here and in ChampPVAss) is traced in debug mode and thrown on.
  bool IsConcentrating() const;
  bool IsTracking() const { return KindIn(kTrackingKinds, FieldType); }
  bool IsBacktracking() const { return KindIn(kBacktrackingKinds, FieldType) && (Calcul & kPCBacktracking) != 0; }
  void SetBacktracking(bool aValue) { aValue ? Calcul |= kPCBacktracking : Calcul &= ~kPCBacktracking; }
  bool UsesIrradOptTracking() const { return KindIn(kBacktrackingKinds, FieldType) && (Calcul & kPCIrradOptim) != 0; }
  bool UsesWindStowTracking() const {
    return (FieldType == ftTrackHorizNSAxis || FieldType == ftTrackTiltedAxis) && UsesWindStow;
  }
  // Whether backtracking has its trackers: chosen by the user, or automatic with a reference tracker field in the
  // scene, whose pitch and widths the plane then takes when aDefPitch.
  bool Is3DBacktrackingDefined(bool aDefPitch);
  bool UsesShedsElecShadings() const {
    return (FieldType == ftUnlimTracking || FieldType == ftSheds || FieldType == ftSunShields) &&
           (Calcul & kPCShedsElec) != 0;
  }
  bool IsPartialShadingPertinent() const;

  // ---- Orientations ----
  int NoOrientMulti(double aTilt, double aAzim) const;
  int NoOrientSeason(const TDate& aDate) const;
  int NoOrientDouble() const;
  int InsertOrient(int aNoOrient);
  int DeleteOrient(int aNoOrient);
  void ToOrientParams(int aNoOrient, TOrientParams& bOrient) const;
  void FromOrientParams(const TOrientParams& aOrient, int aNoOrient);

  // ---- Tracker limits and accessors ----
  double GetTrackTiltMin() const;
  double GetTrackTiltMax() const;
  void SetTrackTiltMin(double aValue);
  void SetTrackTiltMax(double aValue);
  double GetTrackAzimMin() const;
  double GetTrackAzimMax() const;
  void SetTrackAzimMin(double aValue);
  void SetTrackAzimMax(double aValue);
  double GetTrackPhiMin() const;
  double GetTrackPhiMax() const;
  void SetTrackPhiMin(double aValue);
  void SetTrackPhiMax(double aValue);
  double GetPlaneTilt() const;
  void SetPlaneTilt(double aValue);
  double GetAxisTilt() const;
  void SetAxisTilt(double aValue);
  double GetTilt() const;
  bool HasPlaneTilt() const { return FieldType == ftTrackVertAxis; }
  bool HasAxisTilt() const { return FieldType == ftTrackTiltedAxis; }
  bool HasBackTracking() const { return KindIn(kBacktrackingKinds, FieldType); }
  // Whether the kind has the limit that a batch parameter (a tParIdent: piTrackTiltMin .. piTrackPhiMax) names.
  bool HasStrokeAngle(int aAngleIdent) const;
  // Limit by option: 1, 2 the first pair, 3, 4 the second (NaN where the kind has none).
  double GetTrackLimAngle(int aOption) const;
  void GetTrackLimAngleBounds(int aOption, double& bMin, double& bMax, double aMult) const;
  void GetTrackTiltAxisBounds(double& bMin, double& bMax, double aMult) const;
  void GetTrackAzimAxisBounds(double& bMin, double& bMax, double aMult) const;
  double GetDefaultCellWidth() const;
  // Orientations taken from the near-shading scene; true when the plane changed.
  bool SetFixedSingleOrientation(double aTilt, double aAzim);
  bool SetFixedMultiOrientations(const double* aTilts, const double* aAzims, int aNOrient);
  // Takes the tracker definition of the scene (aPlanSuiv) with the axis azimuth and tilt measured there (the
  // plane tilt of a vertical-axis tracker); the owner, site and flags stay the plane's, backtracking follows the
  // scene's. True (and flag 8 set) when the plane changed.
  bool SetTrackingOrientations(const TPlanCapteurs& aPlanSuiv, double aDAzimut, double aDInclin);
  // AzimShdObject from the owner's scene (0 without a tracker field); returns the value stored.
  double SetAzimShdObject();

  // ---- Sun on the plane (the sun object's current position) ----
  // The sun comes with the call: no site keeps a last computed sun position, so the angles are always those of
  // the caller's date, and there is no case of angles not yet computed to warn about (nor angles of an earlier
  // date used after such a warning).
  double SinHSolI(const TSunGeom& aSun) const;
  double AngIncidence(const TSunGeom& aSun) const;
  // The same for a sun given by its height and azimuth (radians).
  double AngIncidenceSun(double aHSol, double aAzSol) const;
  double HSolLimPlan(double aAzimR, int aNoOrient) const;
  double ProfileAngleInv(double aPrfAngleLim, double aAzSol) const;
  double ProfileAngleTrk(double aHSol, double aAzSol) const;
  double AngBetaEW(const TSunGeom& aSun) const;
  double AngGammaEW(const TSunGeom& aSun) const;
  double AngDiffHeteroFields() const;
  // Hours (the site's time base) at which the sun comes onto and leaves the front of the current plane on a
  // day, and the time between them. A side where the sun never reaches the front falls back to noon; where it
  // is never behind the plane, to the sunrise or sunset on the horizontal.
  double DayDurationOnPlane(const TDate& aDate, double& bHSunrisePl, double& bHSunsetPl) const;
  double HSunrisePlan(const TDate& aDate) const;
  double HSunsetPlan(const TDate& aDate) const;

  // ---- Tracking laws (they change the plane's current orientation fields) ----
  double PhiUnlimTracker(double aAngPrf, bool aLimits);
  double PhiUnlimTrackerS(double aHSol, double aAzimSol, bool aLimits);
  double PhiUnlimTrackerExt(double aAngPrf, bool aLimits);
  // Law A for a sun position, the plane's operating rotation and orientation given back afterwards.
  double PhiUnlimTrackerSExt(double aHSol, double aAzimSol, bool aLimits);
  double SuivAxeOblPhi(double aHSol, double aAzSol);
  double SuivAxeOblInclPhi(double aPhi);
  // Law B, then the plane's tilt, its azimuth, or the sun's incidence on it (at most a right angle).
  double SuivAxeOblIncl(double aHSol, double aAzSol);
  double SuivAxeOblAzim(double aHSol, double aAzSol);
  double SuivAxeOblIncid(double aHSol, double aAzSol);
  double SuivAxeHorPhi(double aHSol, double aAzSol);
  // Law C, then the sun's incidence on the plane (at most a right angle).
  double SuivAxeHorIncid(double aHSol, double aAzSol);
  double SuivAxeVertAzim(double aHSol, double aAzSol);
  double SuivSunShield(double aHSol, double aAzSol);
  double SuivTwoAxes(double aHSol, double aAzSol);
  double SuivTwoAxesFrameNS(double aHSol, double aAzSol);
  double SuivTwoAxesFrameEW(double aHSol, double aAzSol);
  double GetAngPlane_FrameNS(double aPhiFrame, double aPhiTracker, double& bIncl, double& bAzim) const;
  double GetAngPlane_FrameEW(double aPhiFrame, double aPhiTracker, double& bIncl, double& bAzim) const;
  // Orientation aNoOrient at a date (the site's sun, legal time when the site uses it), or for a sun already
  // placed (the hourly loop's form: no sun computed here).
  void OrientationPlanCapteurs(const TDate& aDate, int aNoOrient, double& bInclPl, double& bAzPl);
  void OrientationPlanCapteursSun(const TSunGeom& aSun, int aNoOrient, double& bInclPl, double& bAzPl);
  // Orientation of a tracker for a sun position.
  void OrientationPlanSuiveur(double aHSolR, double aAzSolR);
  // Irradiance-optimised rotation of a single-axis tracker for the hour; returns the gain (W/m2). The first form
  // transposes at the site's working date (DateMI); the hourly loop passes the sun it has already placed, so that
  // the run neither computes the sun again at each trial nor moves the site's working date, which other runs
  // may share.
  double OptimizOrientTracker(double aGlobH, double aDiffH, bool aUsesPerez);
  double OptimizOrientTracker(const TSunGeom& aSun, double aGlobH, double aDiffH, bool aUsesPerez);
  // Stow rotation (degrees) of an inclined-axis tracker; the caller decides on the wind.
  double WindStowOrientTracker(double aWindSpeed, double aWindStowPosition);

  // ---- Rows ----
  double GetWidth(bool aInactive) const;
  void SetWidth(double aWidth, bool aInactive);
  double GetGCR(bool aInactive) const;
  void SetGCR(double aGCR, bool aInactive);
  double AngPrfLimSheds(double aPitch, bool aLowBand) const;
  double Pitch_AngPrfLim(double aAngLimR) const;
  double BackTrackingLimitAngle(bool aPositive);
  std::string BTModeDescription() const;
  double AngPrfTopLeftShed(double aXPos) const;
  double AngPrfTopRightShed(double aXPos) const;
  // Shaded fraction of the rows; may store the default number of strings in the plane. These are the plane's
  // own methods: the computations on records (TOrientCalc) sit with the site, below the plane, and cannot take it.
  double FOmbreSheds(double aHSol, double aAzSol, double aProfileAngle, bool aCalculElec);
  double FOmbreShedsElec(double aHSol, double aAzSol, double aInclETC);
  double ShadedWidth(double aHSol, double aAzSol);
  TShedGeom ShedGeom() const;

  // ---- Diffuse over the view ----
  double IntegraleDiffus(uint8_t aOption, int aNHSol, int aNAzSol, const TFctObjet3Var& aFonctAtten = {},
                         const THorizon* aHorizon = nullptr);
  double FOmbreShedsDiffus(uint8_t aOpt);

  // ---- Clear sky on the plane ----
  double GlobalCielClair(const TDate& aDate, double& bDiffusCC, double& bAlbCC, double& bExtTerr) const;
  void EnsolBeauJour(const TDate& aDate, int aNPas, double& bHGlobBJ, double& bHDiffBJ, double& bHExtTerr,
                     double& bGMaxBJ, double& bLJour) const;
  double ExtraTerrJourPlan(const TDate& aDate) const;
  double GlobPMaxDay(int aNoOrient, bool aBeamNor, TDate& bDateMax);
  double GlobPMaxYear(int aNoOrient, bool aBeamNor, TDate& bDateMax);
  // The global and diffuse horizontal that go with a measured beam normal aBeamNor (W/m2) at aDate; below
  // 20 W/m2 the global is a quarter of this plane's clear-sky global. Always 0; both 0 for a sun at 2 degrees or
  // less, or without a site.
  int GetGlobDiffHor_FromDNI(const TDate& aDate, double aBeamNor, double& bGlobH, double& bDiffH) const;

  // ---- Texts ----
  std::string TitrePlan(int aOpt) const;
  std::string DisplayStr(int aOption) const;

  // ---- Fields ----
  bool IsDefined = false;
  TFieldType FieldType = ftFixedPlane;
  double InclPlR = 0, AzPlR = 0;
  double InclMin = 0, InclMax = 0, AzimMin = 0, AzimMax = 0;
  double InclAxe = 0, AzimAxe = 0;
  int16_t NOrient = 1;
  double CentralGap = 0;
  int16_t NoOrientSel = 1;
  std::array<double, 9> InclPlMulti{};  // 1..8
  std::array<double, 9> AzimPlMulti{};  // 1..8
  int16_t NSheds = 0, NStringLarg = 0, ReserveI1 = 0, ReserveI2 = 0;
  double Pitch = 0, LargCapt = 0, LargHaut = 0, LargBas = 0, LargCell = 0;
  tModuleOrient ModuleOrient = moUndef;
  double HeightGr = 0, Reserve6 = 0;
  int32_t WinterMonths = 0;
  double PhiOper = 0, PhiAxe = 0, InclFrR = 0, AzFrR = 0, InclModR = 0;
  double InclPlRDefault = 0, AzimShdObject = 0, PitchSlopeShd = 0;
  bool IsBackTrackingActive = false, IsPhiLimitActive = false;
  std::array<int32_t, 3> BTNoTrackers{0, -1, -1};  // 1..2: -1 automatic, 0 manual, > 0 a chosen tracker
  bool UsesWindStow = false;
  double WindStowTresh = 0;  // m/s
  double WindStowPos = 0;    // degrees
  tTranspositionAlgorithm TranspositionAlgorithm = trNone;
  std::string Caller;
  // The last diffuse integration: its grid when SkyIntegralLog is set, its plane.
  bool SkyIntegralLog = false;
  std::vector<std::vector<double>> SkyIntegralTable;
  double SkyIntTilt = 0, SkyIntAzim = 0;
  // Law G's recomputation of the plane disagreed at its last call (logged).
  bool FrameCheckFailed = false;

 private:
  TTrackGeom Geom() const;
  void TakeGeom(const TTrackGeom& aGeom);
  void CopyBlock(const TPlanCapteurs& aSource);
  const TCollPlaneOwner* fOwner = nullptr;
  const TGeoSite* fSiteRef = nullptr;
  std::unique_ptr<TGeoSite> fOwnedSite;
};

// A named orientation record, and the variant's list of them.
struct TOrientGroup {
  std::string Name;
  TOrientParams Params;
  bool IsAverage = false;
  std::vector<int32_t> Fields;
  void SetDefaultName();
  uint32_t IsEqual(const TOrientGroup& aRef) const;
};
using TOrientationList = std::vector<TOrientGroup>;

// The groups of a plane's orientations, appended to bOrients (one per orientation; none for a horizontal plane).
// A function of the plane's area: TOrientCalc sits with the site, below the plane, and cannot take it.
void CreateNewOrientGroups(const TPlanCapteurs& aPC, TOrientationList& bOrients);

// The title of an orientation record in the open project (its hemisphere orders a seasonal plane's winter
// months); aMainArray, when it is a PV array of concentrating modules, gives a two-axis tracker's acceptance
// angles (those of the module of its selected sub-array).
std::string OrientTitle(const TOrientParams& aOrient, int aOpt, const TObjPV* aMainArray);

// Registers the plane's kind with the object factory.
bool RegisterCollPlaneClass();

}  // namespace tarvik
