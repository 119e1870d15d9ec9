#pragma once
// Monthly transposition: from a site's monthly global (and diffuse) horizontal irradiation, the beam and diffuse
// irradiation that reaches a collector plane month by month, in five stages:
//   1 horizontal, 2 after the horizon, 3 after the transposition onto the plane (diffuse then includes the
//   ground-reflected part), 4 after the rows' mutual shading (sheds or sun shields), 5 after the IAM.
// Each month is one representative clear day (the 15th) in solar time, whose beam and diffuse profile is scaled
// to the month's beam and diffuse totals; the stages apply instant by instant along that day.
//
// Irradiation in MJ/m2 (W/m2 summed over the steps, times the step in hours, times 0.0036); angles in radians.
// The tool owns its site copy; the horizon is the caller's (never freed here).
#include <array>
#include <cstdint>

#include "site/geo_site.h"
#include "site/orient_params.h"

namespace tarvik {

class THorizon;

// Incidence angle modifier of the ASHRAE form: 1 - b0 (1/cos(theta) - 1), limited to [0, 1]; 1 at normal
// incidence (theta <= 0), 0 beyond 1.49 rad.
double IAMAshrae(double aB0, double aTheta);

// Fraction (0..1) of the sun time between two solar hours of one day (limited to sunrise and sunset) during which
// the sun is below the horizon line; 0 without sun time in the interval.
double FracSousHorizon(const THorizon& aHorizon, const TGeoSite& aSite, int aFullYear, int aMonth, int aDay,
                       double aHourFrom, double aHourTo);

class TMeteoMens {
 public:
  static constexpr int kNStages = 5;
  // Positions 0..11 the months, 12 the year.
  using TStageSums = std::array<double, 13>;

  TMeteoMens();

  // The owned site takes a copy of aSite (the caller's site is never written). A site without monthly diffuse (or
  // extraterrestrial) values gets them estimated at every computation from its current global, so that a result
  // never depends on an earlier one.
  void SetSite(const TGeoSite& aSite);
  TGeoSite& Site() { return fSite; }
  TOrientParams& OrientParams() { return fOrient; }

  // Prepares a computation: clears the year's completeness, the horizon's plane factors, the rows' field kind
  // and their diffuse factors, and the IAM factor on the diffuse.
  bool InitCalcul();
  // The stage sums of one month (1..12) with aNPas instants along its representative day.
  void CalculMois(int aMois, int aNPas);
  // InitCalcul, the twelve months and the year sums.
  void CalculAnnee(int aNPas);

  // Beam and diffuse of a stage (1..5) at a position (0..11 months, 12 year).
  double Direct(int aStage, int aPos) const { return DirectMens[aStage - 1][aPos]; }
  double Diffus(int aStage, int aPos) const { return DiffusMens[aStage - 1][aPos]; }
  double Global(int aStage, int aPos) const { return Direct(aStage, aPos) + Diffus(aStage, aPos); }

  // Effect switches, 1-based: 2 horizon (when Horizon is set), 3 transposition onto the plane, 4 sheds' mutual
  // shading (the plane's kind becomes sheds), 5 sun shields' shading (kind sun shields), 6 IAM; 1, 7 and 8 are
  // kept for the stored form and not read here.
  std::array<bool, 9> TypeCalcul{};
  // The transposition model (false: Hay).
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
  // All twelve months are computed (cleared by InitCalcul).
  bool YearComplete = false;
  // After a year: the plane is tilted (InstTilt above 1e-9).
  bool Tilted = false;

 private:
  TGeoSite fSite;
  TOrientParams fOrient;
  bool fDiffusEstimated = false, fExtraEstimated = false;
};

}  // namespace tarvik
