#pragma once
// Monthly transposition: from a site's monthly global (and diffuse) horizontal irradiation, the beam and diffuse
// irradiation that reaches a collector plane month by month, in five stages:
//   1 horizontal, 2 after the horizon, 3 after the transposition onto the plane (diffuse then includes the
//   ground-reflected part), 4 after the rows' mutual shading (sheds or sun shields), 5 after the IAM.
// Each month is one representative clear day (the 15th) in solar time, whose beam and diffuse profile is scaled
// to the month's beam and diffuse totals; the stages apply instant by instant along that day.
//
// Irradiation in MJ/m2 (W/m2 summed over the steps, times the step in hours, times 0.0036); angles in radians.
// The tool owns its site copy; the horizon is the caller's (never freed here) unless the tool read or was given
// one of its own (OwnsHorizon).
//
// It is a stored object (kind pvMeteoMonth): after the common fields its site ("LieuGeogr"), its eight effect
// switches ("CalculType") and, when the horizon switch is on, its horizon ("Horizon"). The orientation, the season,
// the display choices and the results are not stored: the callers set them each time. Older untagged files hold an
// old collector plane (read through the object factory, its flags kept), the site, six switch bytes and the
// horizon when its switch is on.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/objects/obj_pv.h"
#include "site/geo_site.h"
#include "site/orient_params.h"
#include "util/math/profile.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class THorizon;

// Incidence angle modifier of the ASHRAE form: 1 - b0 (1/cos(theta) - 1), limited to [0, 1]; 1 at normal
// incidence (theta <= 0), 0 beyond 1.49 rad.
double IAMAshrae(double aB0, double aTheta);

// Fraction (0..1) of the sun time between two solar hours of one day (limited to sunrise and sunset) during which
// the sun is below the horizon line; 0 without sun time in the interval.
double FracSousHorizon(const THorizon& aHorizon, const TGeoSite& aSite, int aFullYear, int aMonth, int aDay,
                       double aHourFrom, double aHourTo);

class TMeteoMens : public TObjPV {
 public:
  static constexpr int kNStages = 5;
  // Positions 0..11 the months, 12 the year.
  using TStageSums = std::array<double, 13>;

  explicit TMeteoMens(TObjPV* aParent = nullptr);
  ~TMeteoMens() override;
  TMeteoMens(const TMeteoMens&) = delete;
  TMeteoMens& operator=(const TMeteoMens&) = delete;

  // ---- Stored form
  std::string_view ClassName() const override { return "TMeteoMens"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  // Option bit 0: the reading declaration (the horizon tag is then always declared).
  void SetTagList(int aOptions) override;
  // Either form; afterwards a horizon read is the tool's own, the year is to be computed again and the optimum
  // searched again.
  tErrorRec Read(TDOSStr& aStream) override;
  tErrorRec ReadLegacyBody(TDOSStr& aStream) override;
  // The common part, the switches, the season, the rows' and IAM diffuse factors, the stage sums, the horizon (the
  // source's own one copied, a shared one shared), the optimum and its profiles and the display choices. The
  // orientation and the site are the copy's own and stay as they are.
  void CopyInst(const TObjPV& aSource) override;
  // A copy of aHorizon becomes the tool's own horizon (and Horizon points at it).
  void SetOwnHorizon(const THorizon& aHorizon);
  // Horizon is the caller's again (null: none); an own horizon is freed.
  void SetSharedHorizon(const THorizon* aHorizon);
  bool OwnsHorizon() const { return fOwnHorizon != nullptr; }

  // The owned site takes a copy of aSite (the caller's site is never written). A site without monthly diffuse (or
  // extraterrestrial) values gets them estimated at every computation from its current global, so that a result
  // never depends on an earlier one. There is no form that takes the caller's site over or shares it: the tool
  // writes those estimates into its site, which would change the caller's site data behind its back.
  void SetSite(const TGeoSite& aSite);
  TGeoSite& Site() { return fSite; }
  TOrientParams& OrientParams() { return fOrient; }

  // Prepares a computation: clears the year's completeness, the horizon's plane factors, the rows' field kind
  // and their diffuse factors, and the IAM factor on the diffuse.
  bool InitCalcul();
  // The stage sums of one month (1..12) with aNPas instants along its representative day, once after InitCalcul.
  void CalculMois(int aMois, int aNPas);
  // The attenuation the IAM sky integral takes: the IAM of B0IAM at the incidence whose cosine is aCosIAlb (aY, aZ
  // not read).
  double GetIAMFunc(double aCosIAlb, double aY, double aZ) const;
  // InitCalcul, the twelve months and the year sums. With the seasonal-tilt switch (7) only the months of the
  // period TypeMois are computed (the others are 0, so that the year is the period's sum) and the months flagged in
  // the orientation's WinterMonths take its WinterTilt, as the seasonal planes of the system do.
  void CalculAnnee(int aNPas);

  // The yearly transposition factor (global on the plane over the horizontal global, 0 without horizontal) against
  // the plane's azimuth or tilt, sampled at aNPts points (4 to 10) with 16 steps a day; its maximum (refined
  // between the samples), whose abscissa (degrees) is ProfileXMax. Options: 1 the azimuth from -90 to 90 degrees;
  // 11 the tilt from 0 to 90; 12 the tilt from 0 to 60; 13 to 16 the tilt from 0 to 60 with the rows' mutual
  // shading (the factor after it), 13 and 14 geometric, 15 and 16 electrical, 14 and 16 at the pitch that keeps
  // the limit angle AngLimFixe. Each sample takes transposition (and the horizon when one is set), without IAM.
  // The tool is left as it was: orientation, switches and stage sums.
  double CalculFTProfil(int aOpt, int aNPts);
  // The orientation of the highest yearly factor by alternating tilt (0 to 90 degrees) and azimuth (-90 to 90)
  // profiles of 7 points until the factor moves by less than 1e-4 (at most 11 passes): FTOptimum, InclOptimum,
  // AzimOptimum (radians). Kept while OptimumValid: a second call returns the same optimum without searching;
  // clear OptimumValid when the site, the horizon or the season changed. The tool is left as it was.
  double CalculFTOptimum(int aOpt);

  // ---- The value list of the plot and table
  static constexpr int kNValueRows = 36;
  // The row's text "short label;long label" (a group title begins with "***"); empty outside 1..36.
  static std::string_view ValueRowText(int aRow);
  static std::string ValueRowShort(int aRow);
  static std::string ValueRowLong(int aRow);
  // The value kind of a row: row - the count of i in 0 .. row - 1 with (i + 2) divisible by 6, so that the rows
  // "Shed" and "SunS" of a group share the stage-4 value and the group titles fall on kinds without value.
  static int NoValeurMens(int aRow);
  // Whether a month (1..12) belongs to a period: 0 every month, 1 summer (April to September in the north,
  // October to March in the south), 2 winter, 3 not one of the orientation's winter months, 4 one of them.
  bool ActiveMois(int aMois, int aOpt) const;
  // A diagnostic of the periods: the latitude, the winter months (hexadecimal) and, per month, ActiveMois for the
  // options 1 to 5 (" True" or "False" in 6 characters); logged at the developer level, and returned.
  std::string CheckActiveMois() const;
  // A diagnostic of one month (1..12) or the year (13), empty unless bit 0 of aOptions is set: per stage its global,
  // beam and diffuse (kWh/m2) and the global's change from the stage before (%).
  std::string DisplayStr(int aOptions, int aNoMonth) const;
  // The orientation's title, with ", b0 IAM = x.xx" when bit 3 of aOpt is set.
  std::string TitrePlan(int aOpt) const;
  // Cosine of the incidence on the tool's plane at hour aHeure (solar or legal time as the site's) of the day of
  // aDate; the sunrise and sunset on the plane and the day length on it (12, 12 and 0 when the sun never reaches it).
  double CosIncCB(const TDate& aDate, double aHeure) const;
  double DayDurationOnPlane(const TDate& aDate, double& bHSunrisePl, double& bHSunsetPl) const;
  // A value of a month (1..12) or of the year (13): 1..5 the global of the stage, 6..10 the beam of stage
  // TypeV - 5, 11..15 the diffuse of stage TypeV - 10, in aUnit for a month unless uiNone (MJ/m2); 17..20, 22..25,
  // 27..30 the ratio of stage k + 1 to stage k on the global, beam, diffuse; 32..35 the global of stage TypeV - 30
  // over the horizontal global; 0 for the other kinds and for ratios over nothing. A month not computed yet is
  // computed with aNPas steps (the year when 13 is asked and the year is not complete).
  double ValeurMens(int aMois, int aTypeV, int aNPas, tUnitIdent aUnit);
  // The same over the period TypeMois (sums of the active months, ratios of sums).
  double SeasonalValues(int aTypeV, int aNPas, tUnitIdent aUnit);
  // The global of a stage (1..5) at a month (1..12) or the year (13), as computed (MJ/m2).
  double GlobalMens(int aMois, int aStage) const;

  // The period of SeasonalValues (ActiveMois's options); the display unit of the views; the chosen rows.
  int TypeMois = 0;
  tUnitIdent UnitAff = uiNone;
  int NSelect = 0;
  std::array<int, 11> SelectList{};  // 1..10
  std::array<bool, kNValueRows + 1> Selection{};  // 1..36: the rows ticked in the value list

  // Beam and diffuse of a stage (1..5) at a position (0..11 months, 12 year).
  double Direct(int aStage, int aPos) const { return DirectMens[aStage - 1][aPos]; }
  double Diffus(int aStage, int aPos) const { return DiffusMens[aStage - 1][aPos]; }
  double Global(int aStage, int aPos) const { return Direct(aStage, aPos) + Diffus(aStage, aPos); }

  // Effect switches, 1-based: 2 horizon (when Horizon is set), 3 transposition onto the plane, 4 sheds' mutual
  // shading (the plane's kind becomes sheds), 5 sun shields' shading (kind sun shields), 6 IAM, 7 seasonal tilt
  // (CalculAnnee); 1 and 8 are kept for the stored form and not read here.
  std::array<bool, 9> TypeCalcul{};
  // The transposition model (false: Hay), that of the preferences when the object is made.
  bool UsesPerez = true;
  // The rows' shading is the electrical one (else the geometric shaded fraction).
  bool ShedsElectrical = false;
  double B0IAM = 0.05;
  // Not owned.
  const THorizon* Horizon = nullptr;

  double FShedDiffus = 1.0, FShedAlbedo = 1.0, FIAMDiffus = 1.0;
  // The horizon's factors on the plane's isotropic diffuse and albedo (1 without horizon).
  double FHPDiffus = 1.0, FHPAlbedo = 1.0;
  std::array<TStageSums, kNStages> DirectMens{}, DiffusMens{};
  // The profiles of CalculFTProfil: the factor (options 1 to 12), after geometric (13, 14) or electrical (15, 16)
  // shading; degrees against the factor.
  std::unique_ptr<TProfile> FTProfil, FOLProfil, FOEProfil;
  double ProfileXMax = 0;
  double FTOptimum = 0, InclOptimum = 0, AzimOptimum = 0;
  bool OptimumValid = false;
  // The rows' limit angle kept by options 14 and 16 (radians).
  double AngLimFixe = 0;

  // All twelve months are computed since the last InitCalcul (each month once: a month asked alone, December
  // among them, completes nothing but itself).
  bool YearComplete = false;
  // After a year: the plane is tilted (InstTilt above 1e-9).
  bool Tilted = false;

 private:
  std::unique_ptr<TObjPV> fOwnHorizon;  // a stored horizon, when the tool owns one
  std::unique_ptr<TObjPV> fWriteHorizon;  // during a write, the stored form of a shared horizon
  TGeoSite fSite;
  TOrientParams fOrient;
  bool fDiffusEstimated = false, fExtraEstimated = false;
  uint16_t fMonthsDone = 0;  // bit m - 1: month m computed since InitCalcul
};

// Registers the monthly transposition tool with the object factory.
bool RegisterMeteoMensClass();

}  // namespace tarvik
