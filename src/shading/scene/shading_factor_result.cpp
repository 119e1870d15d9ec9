// The result of one sun position: its moment and sun at the site, the clear-sky irradiances of each orientation
// that the module layout's electrical shading is computed for, and its text for the log.
#include <cmath>

#include "shading/scene/shading_factor_result.h"
#include "site/geo_site.h"
#include "site/orient_calc.h"
#include "site/orient_params.h"
#include "site/sun_position.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

void TShadingFactorResult::SetDate(const TDate& aDate, const TGeoSite* aSite) {
  FDate = aDate;
  if (aSite == nullptr || !aSite->IsValid()) return;
  const TSunGeom sun(*aSite, aDate);
  SunH = sun.HSolR;
  SunAz = sun.AzSolR;
}

void TShadingFactorResult::SetGlobPlane_ClearSky(const TOrientParams& aOrient, const TDate& aDate, int aNoOrient,
                                                 const TGeoSite& aSite) {
  if (aNoOrient < 0 || aNoOrient > 8 || !aSite.IsValid()) return;
  SetDate(aDate, &aSite);
  // The plane as it stands at this moment: trackers turned to the sun, a seasonal plane at its season's tilt.
  TOrientParams o = aOrient;
  double tilt = o.InstTilt, azim = o.InstAzim;
  TOrientCalc::GetPlaneOrient(o, FDate, tilt, azim, SunH, SunAz, aSite.SgnLat());
  o.InstTilt = tilt;
  o.InstAzim = azim;
  const auto i = static_cast<size_t>(aNoOrient);
  double diff = 0.0, alb = 0.0, ext = 0.0;
  FGlobPl_OL[i] = TOrientCalc::GlobalCielClair(o, aSite, FDate, diff, alb, ext);
  FDiffPl_OL[i] = diff;
  FAlbPl_OL[i] = alb;
  FTempMod_OL[i] = FGlobPl_OL[i] * 0.03 + 25.0;
  FCosInc_OL[i] = std::cos(SunAz - azim) * std::cos(SunH) * std::sin(tilt) + std::sin(SunH) * std::cos(tilt);
}

std::string TShadingFactorResult::DisplayStr(int aOptions) const {
  const std::string nl = "\r\n";
  auto row = [](const TOrientRealArray& a, uint8_t width, uint8_t decimals, double scale, const std::string& unit) {
    std::string s;
    for (double v : a) s += ReStr(v * scale, width, decimals) + unit;
    return s;
  };
  auto bit = [&](int b) { return ((aOptions >> b) & 1) != 0; };
  std::string s;
  auto add = [&](const std::string& line) { s += (s.empty() ? "" : nl) + line; };
  if (bit(0)) add("TShadingFactorResult properties for " + DateStr(FDate, "dd/mm/yy hh:nn"));
  if (bit(1)) {
    add("FGlobPl_OL = " + row(FGlobPl_OL, 8, 1, 1.0, ""));
    add("FDiffPl_OL = " + row(FDiffPl_OL, 8, 1, 1.0, ""));
    add("FTempMod_OL =" + row(FTempMod_OL, 8, 1, 1.0, ""));
    // A cosine, shown as one (as an angle in degrees it would read as nonsense).
    add("CosInc_OL =  " + row(FCosInc_OL, 8, 3, 1.0, ""));
    add("SunHeight = " + DegStr(SunH, 0, 1) + ", SunAz = " + DegStr(SunAz, 0, 1));
    // The shades are named by whether the result holds any, which is what tells two results apart in a log.
    std::string shades = "Shades = " + std::string(Shades ? "held" : "none");
    if (Shades && !Shades->empty()) shades += ",   Shades.Count = " + std::to_string(Shades->size());
    add(shades);
  }
  if (bit(2)) {
    const size_t n = Shades ? Shades->size() : 0;
    add("Shades for " + std::to_string(n) + " fields");
    for (size_t k = 0; k < n; ++k)
      add("NoField =" + ReStr(double(k + 1), 3, 0) + ", NShades =" + ReStr(double((*Shades)[k].size()), 2, 0));
  }
  if (bit(3)) {
    add("Shading calculations results ");
    add("PVAreas =   " + row(PVAreas, 8, 1, 1.0, ""));
    add("LinAreas =  " + row(LinAreas, 8, 1, 1.0, ""));
    add("ModAreas =  " + row(ModAreas, 8, 1, 1.0, ""));
    add("LinFactors =  " + row(LinFactors, 6, 2, 100.0, " %"));
    add("ModFactors =  " + row(ModFactors, 6, 2, 100.0, " %"));
  }
  if (bit(4)) {
    add("ModuleLayout results");
    add("PmppGlEff = " + row(PmppGlEff, 8, 1, 1.0, ""));
    add("PmppShdLin =" + row(PmppShdLin, 8, 1, 1.0, ""));
    add("PmppShaded =" + row(PmppShaded, 8, 1, 1.0, ""));
    add("MLFactors =   " + row(MLFactors, 8, 2, 100.0, " %"));
  }
  return s;
}

}  // namespace tarvik
