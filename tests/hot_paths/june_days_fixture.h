#pragma once
// Three clear June days at Greensboro on a plane tilted 30 degrees: the period, weather, site and plane that the
// hot-path runs of a grid-connected hour share.
#include <cmath>

#include "project/orientation/coll_plane.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "util/text/dates.h"

namespace tarvik::test {

class TJuneDays : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 6, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 6, 3, 23, 0, 0}; }
  tSystemType SystemType() const override { return stGrid; }
};

// The global of each hour (W/m²): a half sine from 8:00 to 16:00 that peaks near 800.
inline double JuneGlobal(int aHour) {
  const int hour = (aHour - 1) % 24;
  return hour >= 8 && hour <= 16 ? 800 * std::sin(M_PI * (hour - 7.5) / 9) : 0.0;
}

// The 72 hours' global, diffuse (30 % of the global) and ambient temperature (22 °C), as hourly energies.
inline void FillJuneDays(TVarSimulList& aMeteo) {
  for (TVarIdent v : {viGlobHor, viDiffHor, viT_Amb})
    if (!aMeteo.Contains(v)) aMeteo.CreateAndAddVarSimul(v, vaHour, vsMeas, smSingle);
  for (int h = 1; h <= 72; ++h) {
    const double g = JuneGlobal(h);
    aMeteo.VarSimulByIdent(viGlobHor)->SetValHorSingle(h, g * 0.0036);
    aMeteo.VarSimulByIdent(viDiffHor)->SetValHorSingle(h, 0.3 * g * 0.0036);
    aMeteo.VarSimulByIdent(viT_Amb)->SetValHorSingle(h, 22);
  }
}

inline void SetGreensboro(TGeoSite& aSite) {
  aSite.Latitude = 36.1 * 0.017453292519943295;
  aSite.Longitude = -79.95 * 0.017453292519943295;
  aSite.TimeZone = -5;
}

inline void SetFixedPlane30(TPlanCapteurs& aPlane) {
  aPlane.FieldType = ftFixedPlane;
  aPlane.InclPlR = 0.5236;
}

}  // namespace tarvik::test
