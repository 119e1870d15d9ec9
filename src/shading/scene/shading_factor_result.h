#pragma once
// The result of one shading computation at one sun position: per orientation (index 0 the whole scene, 1 to 8 the
// scene's orientations) the PV area, its shaded parts (linear, by module strings, with thin objects) and fractions,
// and whether the sun lies behind the plane, with, when asked for, the shades of the fields. Results live in memory
// only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shading/objects/face.h"
#include "util/text/date_type.h"

namespace tarvik {

class TGeoSite;
struct TOrientParams;

using TOrientRealArray = std::array<double, 9>;
// The shades of every field of a scene, in the order of its fields: per field, the shades of each of its faces.
using TSceneShades = std::vector<std::vector<TFaceShades>>;

struct TShadingFactorResult {
  double SunH = 0.0;   // radians
  double SunAz = 0.0;  // radians, from the equator, positive toward the west
  int32_t NoHeight = 0;
  int32_t NoAzimuth = 0;
  TOrientRealArray PVAreas{}, LinAreas{}, LinFactors{}, ModAreas{}, ModFactors{}, ThinAreas{}, ThinFactors{};
  std::array<bool, 9> BehindPlane{};
  // The module layout's electrical shading at this sun position: the plane's global, diffuse and albedo
  // irradiances (W/m²), module temperature and incidence cosine per orientation, which the layout's inputs are
  // computed for, their summed powers without shading, with the area-proportional and with the electrical shading
  // (W; index 0 all orientations), and the linear and electrical shading factors.
  TOrientRealArray FGlobPl_OL{}, FDiffPl_OL{}, FAlbPl_OL{}, FTempMod_OL{}, FCosInc_OL{};
  TOrientRealArray PmppGlEff{}, PmppShdLin{}, PmppShaded{}, MLFactors{};
  // The moment of the result (the default date when it stands for a sun position only) and its place in a day's
  // list (from 1).
  TDate FDate = kDefaultDate;
  int32_t IndexInList = 0;
  // The fields' shades, shared by the copies of a result (never copied shade by shade); none unless asked for.
  std::shared_ptr<const TSceneShades> Shades;

  void InitInst() {
    SunH = SunAz = 0.0;
    PVAreas = LinAreas = LinFactors = ModAreas = ModFactors = ThinAreas = ThinFactors = TOrientRealArray{};
    FGlobPl_OL = FDiffPl_OL = FAlbPl_OL = FTempMod_OL = FCosInc_OL = TOrientRealArray{};
    PmppGlEff = PmppShdLin = PmppShaded = MLFactors = TOrientRealArray{};
    BehindPlane = {};
    FDate = kDefaultDate;
    Shades.reset();
  }
  // A copy of another result's values, its shades shared; the grid cell (NoHeight, NoAzimuth) and the place in a
  // day's list (IndexInList) are this result's own and stay.
  void CopyInst(const TShadingFactorResult& aSource) {
    if (&aSource == this) return;
    const int32_t noHeight = NoHeight, noAzimuth = NoAzimuth, index = IndexInList;
    *this = aSource;
    NoHeight = noHeight;
    NoAzimuth = noAzimuth;
    IndexInList = index;
  }
  // The moment of the result, and the sun of that moment at the site; without a usable site the sun stays. The
  // site is the caller's (the scene's variant or project): this layer knows no current project.
  void SetDate(const TDate& aDate, const TGeoSite* aSite);
  // The clear-sky irradiances of orientation aNoOrient (0 to 8; another index changes nothing) for a plane at
  // aDate: the plane first turned as its kind turns (trackers to the sun, a seasonal plane to its season), then
  // its global, diffuse and albedo (W/m2), the module temperature they give (25 + 0.03 G, degrees C) and the
  // cosine of the incidence. The result takes the date and its sun.
  void SetGlobPlane_ClearSky(const TOrientParams& aOrient, const TDate& aDate, int aNoOrient, const TGeoSite& aSite);
  // The result as text for the log, one block per option bit: 0 the date, 1 the irradiances and the sun, 2 the
  // fields' shade counts, 3 the areas and fractions, 4 the module layout's powers and factors.
  std::string DisplayStr(int aOptions) const;
};

}  // namespace tarvik
