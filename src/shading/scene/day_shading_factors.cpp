#include "shading/scene/day_shading_factors.h"

#include <cmath>

#include "shading/scene/shd_scene.h"
#include "site/geo_site.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "util/text/dates.h"

namespace tarvik {

namespace day_shading_factors_detail {

constexpr double kTwoDegrees = 0.03490658;

}  // namespace day_shading_factors_detail

void TDayShadingFactors::SetDay(const TDate& aDay, const TGeoSite& aSite) {
  using day_shading_factors_detail::kTwoDegrees;
  fDay = aDay;
  fDay.Hour = fDay.Minute = fDay.Second = 0;
  if (!aSite.IsValid()) return;
  TSunGeom sun(aSite, fDay);
  const int year = FullYear(fDay.Year);
  sun.SetDateHour(year, fDay.Month, fDay.Day, 12.0);
  fStartHour = std::trunc(sun.HSunrise / fHourStep) * fHourStep;
  fEndHour = (std::trunc(sun.HSunset / fHourStep) + 1.0) * fHourStep;
  // Each end moves at least one step before noon, then on while the sun stays below 2 degrees.
  double h = 0.0;
  while (h < kTwoDegrees && fStartHour < 12.0) {
    fStartHour += fHourStep;
    sun.SetDateHour(year, fDay.Month, fDay.Day, fStartHour);
    h = sun.HSolR;
  }
  h = 0.0;
  while (h < kTwoDegrees && fEndHour > 12.0) {
    fEndHour -= fHourStep;
    sun.SetDateHour(year, fDay.Month, fDay.Day, fEndHour);
    h = sun.HSolR;
  }
  fNHourStep = int(std::lround((fEndHour - fStartHour) / fHourStep)) + 1;
  if (fNHourStep < 1) fNHourStep = 1;
}

TDate TDayShadingFactors::DateOfStep(int aStep) const {
  const int s = std::clamp(aStep, 1, std::max(1, fNHourStep));
  return TDateSetHourDec(fDay, fStartHour + fHourStep * (s - 1));
}

int TDayShadingFactors::StepOfDate(const TDate& aDate) const {
  return int(std::lround((aDate.Hour + aDate.Minute / 60.0 - fStartHour) / fHourStep)) + 1;
}

const TShadingFactorResult* TShadingFactorsList::GetFactorByDate(const TDate& aDate) const {
  for (const auto& r : Results)
    if (r.FDate == aDate) return &r;
  return nullptr;
}

const TShadingFactorResult* TShadingFactorsList::GetFactorBySunHAz(double aH, double aAz) const {
  for (const auto& r : Results)
    if (std::fabs(r.SunH - aH) <= 1e-4 && std::fabs(r.SunAz - aAz) <= 1e-4) return &r;
  return nullptr;
}

// The site comes from the caller (the scene's variant or project): this layer knows no current project.
double TDayShadingFactors::PerteOmbrageClearDay(tFOCalcul aKind, const TShdScene& aScene,
                                                const TGeoSite& aSite) const {
  if (!aSite.IsValid()) return 0.0;
  const TShdField* firstField = nullptr;
  for (const auto& o : aScene.ObjectsList.Items())
    if ((firstField = dynamic_cast<const TShdField*>(o.get())) != nullptr) break;
  if (!firstField) return 0.0;
  const TShdField& first = *firstField;
  double sumG = 0.0, sumLoss = 0.0, loss = 0.0;
  for (const auto& r : Results) {
    // A tracker's plane as it stands at the step's sun; a fixed field's plane as built (PlaneTilt), not its
    // nominal DInclin: on a sloping base or with averaged orientations the nominal tilt is not the plane the
    // fractions were computed on.
    const bool tracker = first.ObjPVType == pvShdArrayTracking;
    TOrientParams o;
    o.Tilt = o.InstTilt = tracker ? first.InclPlan(r.SunH, r.SunAz) : first.PlaneTilt();
    o.Azim = o.InstAzim = tracker ? first.AzimPlan(r.SunH, r.SunAz) : first.PlaneAzim();
    double d = 0.0, a = 0.0, ext = 0.0;
    const double g = TOrientCalc::GlobalCielClair(o, aSite, r.FDate, d, a, ext);
    // A step without a defined irradiance (sun at the horizon) would make the whole day's loss undefined.
    if (!std::isfinite(g)) continue;
    // Another kind keeps the loss of the step before (0 before the first).
    if (aKind == foLinear) loss = (g - d - a) * r.LinFactors[0];
    else if (aKind == foModules) loss = (g - d - a) * r.ModFactors[0];
    else if (aKind == foThinObject) loss = (g - d - a) * r.ThinFactors[0];
    else if (aKind == foModLayout) loss = (g - d - a) * r.MLFactors[0];
    sumG += g;
    sumLoss += loss;
  }
  return sumG > 1e-9 ? sumLoss / sumG : 0.0;
}

}  // namespace tarvik
