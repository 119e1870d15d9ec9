#pragma once
// The bifacial parameters of a variant's PV array (TBiFacial, the array's "Bifacial" block): which
// two-dimensional model computes the rear side, the ground albedo (yearly or monthly), the bifaciality, rear
// shading and rear mismatch factors and the transparent share of the rows. It owns its model (sheds or trackers,
// bifacial_model.h) and the rear diffuse factors derived from it, and computes each hour the irradiance reaching
// the ground, the rear and (by reflection) the front, from the sun and the hour's irradiance components.
//
// A simulation works on its own copy (each parallel run owns one): SimulInitialize once, then CalculBifacial
// every hour, which allocates nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/objects/obj_pv.h"
#include "project/array/array_links.h"
#include "project/bifacial/bifacial_model.h"
#include "util/math/profile.h"
#include "util/text/date_type.h"

namespace tarvik {

class TVCalcul;
class TGeoSite;
class TMeteo;
class TPlanCapteurs;
class TMainArray;

// Bit of the option word (Calcul) that gives the albedo month by month.
inline constexpr int kBifiAlbedoMonthBit = 4;

// What the hour gives the rear-side calculation (W/m2 and radians).
struct TBifacialHourIn {
  double HSol = 0, AzSol = 0;
  double PhiAng = 0;       // the trackers' rotation of the hour
  double GlobH = 0;        // global horizontal
  double DiffH = 0;        // isotropic diffuse horizontal
  double BeamH = 0;        // beam horizontal with the circumsolar
  double GlobEff = 0;      // front effective irradiance
  double DifITrp = 0, HBndTrp = 0, AlbTrp = 0;  // isotropic diffuse, horizon band, albedo on the plane
  int Month = 1;           // 1..12
  TDate Date{};            // the hour (named by the diagnostic trace)
  double InclPlR = 0, AzPlR = 0;  // the plane's orientation of the hour
  double PlaneAzimAxe = 0;        // the plane's tracker axis azimuth
  bool HasPlane = false;
  int NRows = 100;                // the plane's rows (100 when unknown)
};

// The hour's rear-side quantities (W/m2; the two factors as they are).
struct TBifacialHourOut {
  double GlobEff = 0;  // front effective with the ground reflection on the front
  double GlobGnd = 0, ReflLss = 0, BkVFLss = 0, DifSBak = 0, BmIncBk = 0, BmSFBak = 0, BIAMFBk = 0, BeamBak = 0,
         BackShd = 0, GlobBak = 0, ReflFrt = 0, ReflBck = 0;
  double GlobEffTot = 0;  // the result: front effective + bifaciality x rear
};

class TBiFacial : public TObjPV, public TBifacialModel {
 public:
  explicit TBiFacial(TObjPV* aParentObj = nullptr);
  ~TBiFacial() override;
  TBiFacial(const TBiFacial&) = delete;
  TBiFacial& operator=(const TBiFacial&) = delete;

  std::string_view ClassName() const override { return "TBiFacial"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int aOptions) override;
  // Both models are made before the fields are read, so that either block can be read; the one the kind does
  // not use is dropped after.
  tErrorRec ReadBody(TDOSStr& aStream) override;
  void InitInst(int aOptions = 0) override;
  void CopyInst(const TObjPV& aSource) override;
  // Bit 1 not a bifacial object, 2 kinds, 3 albedo, 4 rear shading, 7 mismatch, 8 bifaciality,
  // 9 transparency, 10 origin; the model's bits (16 and up) for the kind's model.
  uint32_t IsEqual(const TObjPV& aRef, uint32_t aCalculMask = 0xFFFFFFFFu,
                   bool aCompareComment = true) const override;

  // ---- TBifacialModel ----
  tBifacialModelKind BifacialModelKind() const override { return fBifacialModelKind; }
  double BiFacialityFactor() const override { return fBiFacialityFactor; }
  tErrorRec VerifBiFacial(tErrOptions aOptions, TErrorCode aErrCodeBeg) const override;
  TBiFacialRows* ShedModel() override { return GetBifiModel(); }
  double GetGroundAlbedoYear() const override;
  void SetGroundAlbedoYear(double aGroundAlbedo) override { SetGroundAlbedoYear(aGroundAlbedo, false); }
  bool UsesAlbedoMonth() const override { return (Calcul & (1u << kBifiAlbedoMonthBit)) != 0; }
  void RefreshFromSystem() override;

  void SetGroundAlbedoYear(double aGroundAlbedo, bool aUpdateMonths);
  void SetUsesAlbedoMonth(bool aValue);
  double GroundAlbedoEff(int aMonth) const;
  tErrorRec isSuitedModel(tBifacialModelKind aBifacialModelKind);
  // The unit checks of the suitability check, on the variant's pitch and width queries (false without a variant):
  // a pitch is defined; the pitches agree (status 0, 1 or 2); the widths, inactive bands included, agree; the
  // ground is flat.
  bool CheckPitchIn3DForBiFacial() const;
  bool CheckPitchForBiFacial() const;
  bool CheckWidthForBiFacial() const;
  bool CheckGroundForBiFacial() const;
  bool isTracking() const { return fBifacialModelKind == bmTrackers2D || fBifacialModelKind == bmTracking3D; }

  // ---- Links ----
  TVCalcul* VCalcul() const;
  TPlanCapteurs* PlanCapt() const;
  TMainArray* MainArray() const;
  const TGeoSite* SiteVC() const;
  // The model of the kind (a trackers model is a sheds model), none for other kinds.
  TBiFacialShedModel* GetBifiModel() const;
  // Makes the models that are missing (the dialog edits both).
  void CreateModels();

  // ---- The run ----
  void SimulInitialize(bool aSysParams, bool aViewFactorCalc, bool aSimul);
  // The hour; the result is bOut.GlobEffTot (W/m2).
  double CalculBifacial(const TBifacialHourIn& aIn, TBifacialHourOut& bOut);
  // The lines of the one-hour diagnostic trace: the hour's albedo, rotation (rad) and every rear-side quantity.
  static std::string HourTraceText(const TBifacialHourIn& aIn, const TBifacialHourOut& aOut, double aAlbedo,
                                   double aPhi);
  void CalculDiffOnGroundFraction();
  double DiffOnGroundFraction(double aPhi) const;
  double BeamOnGroundFraction(double aHSol, double aAzSol);
  double GlobalOnGround(double aHSol, double aAzSol, double aPhi, double aGlobH, double aDiffH);
  double DiffOnGroundFracAver() const;
  double EmissViewFactor();
  double GlobalReflBackSide(double aHSol, double aAzSol, double aPhi, double aGlobH, double aDiffH,
                            double aGroundAlbedo);
  double GlobalReflFrontSide(double aHSol, double aAzSol, double aPhi, double aGlobH, double aDiffH,
                             double aGroundAlbedo);
  double RearDiffuseFactor(double aPhi) const;
  // The rear beam, forwarded to the model (angles in radians, W/m2): its shading factor and incidence factor
  // (0 and 1 without a model), the beam on the rear before losses and after both. aPhi is not read.
  double ShadingFactorBack(double aHSol, double aAzSol) const;
  double BeamIAMFactorBack(double aHSol, double aAzSol) const;
  double BeamIncOnBack(double aHSol, double aAzSol, double aBeamH, double aPhi = 0) const;
  double BeamEffOnBack(double aHSol, double aAzSol, double aBeamH, double aPhi = 0) const;
  double AreaRatio() const;
  double BiFacialityFactor_FromArray() const;
  void RAZAccumulators();
  // The year of an hourly meteo file (its global and diffuse horizontal) on the model: the monthly sums (kWh/m2,
  // months 1..12 and the year 13) of the horizontal and plane global, the global and diffuse on the ground, the
  // rear side's sky diffuse and beam, and its ground reflection. Only when the geometry moved since the last year
  // (the trackers' angle and axis azimuth aside) or when asked; the sums are emptied first. The plane global is
  // transposed by the variant's model (Perez or Hay), by Perez outside a variant. The meteo is the caller's: the
  // dialog works on the file it shows, which need not be the project's yet.
  void CalculYearHourly(TMeteo* aMeteo, const TGeoSite* aSite, bool aRecompute);

  std::string DisplayStr(int aOptions) const;

  // The sheds model's checks of a plane that is not unlimited sheds, its message and its log entry.
  void VerifShedsForBiFacial(const TVCalcul& v, TFieldType ft, tErrorRec& rec) const;

  // ---- Fields ----
  tBifacialModelKind fBifacialModelKind = bmNotUsed;
  double GroundAlbedo = 0.3;
  std::array<double, 13> GroundAlbedoM{};  // 1..12
  double RearShdFactor = 0.05;
  double MismatchLossFactor = 0.1;
  double fBiFacialityFactor = 0;
  double ShedTransparentFrac = 0;
  tParamsOrigin ParamsOrigin = boNone;
  std::unique_ptr<TObjPV> BiFacialShedModel;     // a TBiFacialShedModel
  std::unique_ptr<TObjPV> BiFacialTrackerModel;  // a TBiFacialTrackerModel
  double RearDiffuseFact = kBifiUndef;
  // The collector plane a run works on, in place of its variant's (a run's array need not belong to a variant).
  TPlanCapteurs* PlaneOverride = nullptr;
  TProfile RearDiffuseFactVal{3, 7};
  std::array<double, 14> GlobHorMonth{}, GlobIncMonth{}, GlobGndMonth{}, DiffGndMonth{}, DiffBackMonth{},
      GlobBackMonth{};  // 1..12 months, 13 the year

 private:
  // The model's faults DiffOnGroundFraction has told (once each by this object).
  mutable bool fKindWarned = false, fProfileWarned = false;
  void AfterReadBody();
  // The hour's ground sums for a profile angle (sheds: InstAzim; trackers: axis azimuth - pi/2).
  void ReflectedBothSides(double aHSol, double aAzSol, double aPhi, double aGlobH, double aDiffH, double aAlbedo,
                          double& bBack, double& bFront);
  double ModelProfileAngle(double aHSol, double aAzSol, double& bPhi) const;
  // SiteVC's answer when neither the variant nor a project gives coordinates (see SiteVC).
  mutable std::unique_ptr<TGeoSite> fSiteNoCoord;
};

}  // namespace tarvik
