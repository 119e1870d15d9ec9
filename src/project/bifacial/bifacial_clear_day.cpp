#include "project/bifacial/bifacial_clear_day.h"

#include <algorithm>

#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"
#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "site/orient_calc.h"
#include "site/sun_position.h"

namespace tarvik {

namespace {

// One step of the clear day: the sun, the clear sky on the horizontal (W/m2) and the step's length (hours).
struct TClearStep {
  double HSol = 0, AzSol = 0;
  double Global = 0, Diffuse = 0;
};

// The daylight steps of the day (steps with the sun on or below the horizon are left out), each of aStepHours.
template <class F>
void ForEachClearStep(const TGeoSite& aSite, const TDate& aDay, double aLinke, int aSteps, double& bStepHours,
                      F&& aStep) {
  bStepHours = 0;
  const int year = aDay.Year < 50 ? 2000 + aDay.Year : 1900 + aDay.Year;
  TSunGeom sun(aSite, MakeTDate(aDay.Year, aDay.Month, aDay.Day, 12, 0, 0), aSite.HLeg);
  const double rise = sun.HSunrise, set = sun.HSunset;
  const int n = std::max(aSteps, 1);
  if (!(set > rise)) return;
  bStepHours = (set - rise) / n;
  for (int k = 1; k <= n; ++k) {
    sun.SetDateHour(year, aDay.Month, aDay.Day, rise + bStepHours * (k - 0.5));
    if (sun.HSolR <= 0) continue;
    const TClearSky cs = ClearSkyEsra(sun.HSolR, aSite.Altitude, aLinke, sun.SolarConst);
    aStep(TClearStep{sun.HSolR, sun.AzSolR, cs.Global, cs.Diffuse});
  }
}

}  // namespace

TClearSkyDay GlobalCielClairJour(const TGeoSite& aSite, const TDate& aDay, double aLinkeTurbidity, int aSteps) {
  TClearSkyDay d;
  double dt = 0;
  ForEachClearStep(aSite, aDay, aLinkeTurbidity, aSteps, dt, [&](const TClearStep& s) {
    d.Global += s.Global;
    d.Diffuse += s.Diffuse;
  });
  d.Global *= dt / 1000;
  d.Diffuse *= dt / 1000;
  d.Beam = d.Global - d.Diffuse;
  return d;
}

double BeamOnGroundCSDayFraction(TBiFacial& bBiFacial, const TGeoSite& aSite, const TDate& aDay,
                                 double aLinkeTurbidity) {
  TBiFacialShedModel* m = bBiFacial.GetBifiModel();
  return m != nullptr ? m->BeamOnGroundCSDayFraction(&aSite, aDay, aLinkeTurbidity) : 0;
}

double GlobOnGroundCSDayFraction(TBiFacial& bBiFacial, const TGeoSite& aSite, const TDate& aDay,
                                 double aLinkeTurbidity) {
  TBiFacialShedModel* m = bBiFacial.GetBifiModel();
  return m != nullptr ? m->GlobOnGroundCSDayFraction(&aSite, aDay, aLinkeTurbidity) : 0;
}

}  // namespace tarvik
