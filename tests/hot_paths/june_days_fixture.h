#pragma once
// Three clear June days at Greensboro on a plane tilted 30 degrees: the period, weather, site and plane that the
// hot-path runs of a grid-connected hour share, with the demo's module and 5 kW inverter and the run's objects.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/system/system.h"
#include "simulation/engine/variant_run.h"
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

// The weather of the three days as a meteo object holds it.
inline void SetJuneMeteo(TMeteo& bMeteo, const TJuneDays& aDays) {
  bMeteo.DateDebF = aDays.PeriodBegin();
  bMeteo.DateFinF = aDays.PeriodEnd();
  bMeteo.NewVarMeteo();
  FillJuneDays(*bMeteo.VarMeteo);
}

// A sub-array of the demo module and 5 kW inverter, aNSerie modules a string, aNString strings on aNInverter
// inverters; aSetUp changes it further before it joins the array. Fails the test when a component cannot be read.
inline void AddDemoSubArray(TMainArray& bArray, int aNSerie, int aNString, int aNInverter,
                            const std::function<void(TSubArray&)>& aSetUp = {}) {
  auto sa = std::make_unique<TSubArray>(&bArray);
  sa->PVModule = std::make_unique<TPVModule>();
  sa->Inverter = std::make_unique<TGridInverter>();
  const std::string demo = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/";
  ASSERT_EQ(sa->PVModule->ReadObjet(demo + "PVModules/Tarvik_TarvikDemo400M.pan"), 0);
  ASSERT_EQ(sa->Inverter->ReadObjet(demo + "Inverters/Generic_Grid_5kW.OND"), 0);
  sa->NModSerie = aNSerie;
  sa->NStringCh = aNString;
  sa->NInverter = aNInverter;
  sa->SetComponentsParentObj();
  if (aSetUp) aSetUp(*sa);
  bArray.AddSubArray(std::move(sa));
}

// The variables of a grid run over the three days.
inline void SetJuneRunVariables(TVarSimulList& bList, TJuneDays& aDays) {
  bList.DateBeg = aDays.PeriodBegin();
  bList.DateEnd = aDays.PeriodEnd();
  CreateRunVariables(bList, &aDays, stGrid);
}

// The objects of a run of the three days.
inline TRunObjects JuneRunObjects(TVarSimulList& aList, TMeteo& aMeteo, TGeoSite& aSite, TPlanCapteurs& aPlane,
                                  TMainArray& aArray, TSysteme& aSysteme, const TJuneDays& aDays) {
  TRunObjects o;
  o.VarList = &aList;
  o.Meteo = &aMeteo;
  o.Site = &aSite;
  o.Plane = &aPlane;
  o.Array = &aArray;
  o.Systeme = &aSysteme;
  o.DateDebS = aDays.PeriodBegin();
  o.DateFinS = aDays.PeriodEnd();
  return o;
}

}  // namespace tarvik::test
