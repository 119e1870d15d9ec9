#pragma once
// Transposition factors of a site: the ratio of the irradiation received by a plane to the horizontal global
// irradiation, as a table over plane azimuth and tilt for each month, with five further factors for tracking
// planes. Accumulation computes them hour by hour from an hourly meteo file; AddFTMensuels sums a chosen set of
// months into the period table (index 13) that the views show. Stored as a ".TFT" object file (kind
// pvMeteoTransp).
//
// Units: factors are ratios; GlobalA and the site's monthly GlobalM / DiffusM in MJ/m2 once computed; table axes
// in degrees (X azimuth, Y tilt).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "site/orient_params.h"
#include "base/objects/obj_pv.h"
#include "simvars/var_context.h"
#include "site/geo_site.h"
#include "util/math/table2d.h"

namespace tarvik {

class TMeteo;
class THorizon;
class TVarSimul;

// Index of the special (tracking) factors, second dimension of ValSpeciales.
inline constexpr int kTranspTwoAxes = 1;       // normal to the sun beam
inline constexpr int kTranspHorizAxisEW = 2;   // horizontal east-west axis
inline constexpr int kTranspNSAxisLatM10 = 3;  // north-south axis tilted at |latitude| - 10 degrees
inline constexpr int kTranspNSAxisLat = 4;     // north-south axis tilted at |latitude|
inline constexpr int kTranspNSAxisHoriz = 5;   // horizontal north-south axis
inline constexpr int kTranspPeriod = 13;       // the period of the selected months

class TMeteoTransp : public TObjPV {
 public:
  explicit TMeteoTransp(TObjPV* parent = nullptr);
  ~TMeteoTransp() override;

  std::string_view ClassName() const override { return "TMeteoTransp"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  // The common tags, then the source names, the site, the yearly global, the resolution, the twelve monthly
  // tables and special values, and the horizon (bit 0 of aOptions or bit 2 of Calcul).
  void SetTagList(int aOptions) override;
  // After reading: all months selected, TypeAff 1, the object the image of its file.
  tErrorRec ReadBody(TDOSStr& S) override;
  // A file written before the tags: the source's name and comment, the yearly global, the resolution, the site,
  // the twelve monthly tables (each logged), their special values and, with bit 2 of Calcul, the horizon.
  tErrorRec ReadLegacyBody(TDOSStr& S) override;

  // The factor of month Mois (1..13; 13 the period): a special one for aSpecial 1..5, else interpolated at tilt
  // Incl and azimuth Azim (degrees); 1 when the table does not exist. Mois outside 1..13: std::out_of_range.
  double FacteurTransp(int Mois, int aSpecial, double Incl, double Azim) const;
  // Computes every monthly table from Meteo (its GlobHor and DiffHor); false when the user aborted, the table then
  // left exactly as it was (its former factors and Calcul, or none). The sun and the split of its sky are computed
  // once an hour for all the planes of the grid.
  bool Accumulation();
  // The same from two hourly variables of horizontal global and diffuse (MJ/m2 per hour) whose values number
  // hours from their DateDebut; the site is aSite. The work of Accumulation, reachable without a meteo object.
  bool AccumulationFromVars(const TGeoSite& aSite, TVarSimul* aGlobHor, TVarSimul* aDiffHor, int aTimeShift,
                            bool aUsesPerez);
  // The progress of Accumulation when set (a worker thread reports through it): the fraction of the days done
  // and the day's date; false stops the run. Unset, the shared progress window shows it.
  std::function<bool(double aFraction, const std::string& aText)> Progress;
  // Sums the selected months (MoisAff), weighted by their horizontal global, into table 13 and the period's
  // special values.
  void AddFTMensuels();
  // The period's largest factor and its tilt (FTMax, and MaxTilt of the work orientation in degrees); the
  // azimuth of the maximum in aAzimMax.
  double PeriodMaximum(double& aAzimMax);
  // The factors of the iso-factor curves of the period (ValCourbes 1..14) from FTMax.
  void SetIsoLevels();

  std::string TitreGeneral() const;
  // The period's title; sets TypeAff.
  std::string TitrePeriode_Global();
  std::string DisplayStr(int aOptions) const;
  TOrientParams* Orient() { return &fOrientParams; }
  // The far horizon's line, when a horizon object is held.
  THorizon* HorizonLine() const;
  // Number of tilt and azimuth steps, first azimuth and steps (degrees) of a resolution; false for an unknown one.
  static bool GridOfResol(int aTypeResol, int& aNTilt, int& aNAzim, double& aAzimFirst, double& aAzimStep,
                          double& aTiltStep);

  TOrientParams fOrientParams;
  TGeoSite fGeoSite;
  std::unique_ptr<TMeteo> Meteo;     // not stored
  std::unique_ptr<TObjPV> Horizon;   // kind pvHorizon
  std::string NomMeteoHor;
  std::string MeteoComment;
  double GlobalA = 0;
  uint8_t TypeResol = 2;
  std::array<std::unique_ptr<TInterpole2D>, 14> TableTranspos;  // 1..13
  std::array<std::array<double, 6>, 14> ValSpeciales{};          // [1..13][1..5]
  uint8_t TypeAff = 1;
  std::array<bool, 13> MoisAff{};     // 1..12
  std::array<double, 15> ValCourbes{};  // 1..14
  double FTMax = 0;
};

bool RegisterMeteoTranspClass();

}  // namespace tarvik
