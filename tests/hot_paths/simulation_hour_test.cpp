// One simulated hour's frame (meteo values, sun, transposition, accumulation into days, months and the year, the
// clearing of the buffers) allocates nothing once the run is set up.
#include <gtest/gtest.h>

#include <algorithm>

#include "hot_paths/allocation_counter.h"
#include "simulation/engine/meteo_hour.h"
#include "simulation/engine/simulation.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/sun_position.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

class TJuneOwner : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 6, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 6, 30, 23, 0, 0}; }
};

// The hour of the list's date: its meteo from the meteo list, the sun, a plane tilted 30 deg to the equator.
class THourVariant : public TSimulVariant {
 public:
  THourVariant() : sun(36.1 * 0.017453292519943295, -79.95 * 0.017453292519943295, -5, 270, TDate{23, 6, 1, 0, 0, 0}) {
    for (TVarIdent v : {viGlobHor, viDiffHor, viT_Amb}) {
      TVarSimul* m = meteo.CreateAndAddVarSimul(v, vaHour, vsMeas, smSingle);
      for (int h = 1; h <= m->NValHor; ++h) {
        const int hour = (h - 1) % 24;
        const double g = hour >= 9 && hour <= 17 ? (800.0 - 20.0 * (hour - 13) * (hour - 13)) * 0.0036 : 0.0;
        m->SetValHorSingle(h, v == viT_Amb ? 20.0 : v == viDiffHor ? 0.3 * g : g);
      }
    }
    for (int i = 1; i <= 336; ++i) list.AddVariable(static_cast<TVarIdent>(i));
    list.InitSimulData(smSimul);
    site.Latitude = 36.1 * 0.017453292519943295;
    site.Longitude = -79.95 * 0.017453292519943295;
    site.TimeZone = -5;
  }
  TVarSimulList& VarList() override { return list; }
  TDate DateDebS() const override { return TDate{23, 6, 1, 0, 0, 0}; }
  TDate DateFinS() const override { return TDate{23, 6, 30, 23, 0, 0}; }
  void SetDateFinS(const TDate&) override {}
  TErrorList& ErrorList() override { return errors; }
  tErrorRec SimulInitialisations(TSimulation&) override { return {}; }
  tErrorRec ExecuteSimulationStep(TSimulation&) override {
    double tArr = 0;
    tErrorRec r = ReadMeteoHour(list, meteo, sun, params, tArr);
    TIncidentHour h;
    if (r.IsEmpty()) r = PrepareOrientation(list, sun, site, TPlaneOrient{0.5236, 0}, true, 7.0, true, h);
    return r;
  }
  TJuneOwner owner;
  TVarSimulList meteo{&owner};
  TVarSimulList list{&owner};
  TErrorList errors;
  TSunGeom sun;
  TGeoSite site;
  TMeteoHourParams params;
};

TEST(SimulationHour, FrameOfAnHourAllocatesNothing) {
  THourVariant v;
  TSimulation run(v);
  TVarSimulList& L = v.list;
  L.DateSim = TDate{23, 6, 1, 0, 0, 0};
  double maxGlobInc = 0;
  auto hour = [&] {
    L.NoValHSim = TDateHourDiff(L.DateSim, L.DateBeg) + 1;
    L.NoValDSim = TDateDayDiff(L.DateSim, L.DateBeg) + 1;
    L.NoValMSim = TDateMonthDiff(L.DateSim, L.DateBeg) + 1;
    L.DayEnd = L.DateSim.Hour == 23;
    L.MonthEnd = false;
    L.SimulEnd = false;
    const tErrorRec r = v.ExecuteSimulationStep(run);
    EXPECT_TRUE(r.IsEmpty()) << r.ErrCode << " " << int(L.DateSim.Hour);
    maxGlobInc = std::max(maxGlobInc, L.GetValHSim(viGlobInc));
    run.AccumSimulStep();
    L.RAZValSimul(kDefaultDate);
    TDateAddHours(L.DateSim, 1);
  };
  for (int i = 0; i < 24; ++i) hour();  // the first day: first uses may build caches
  const long before = testing_alloc::AllocationsOfThisThread();
  for (int i = 0; i < 24; ++i) hour();  // the second day, through its day end
  EXPECT_EQ(testing_alloc::AllocationsOfThisThread() - before, 0);
  // The plane got its irradiance.
  EXPECT_GT(maxGlobInc, 1.0);
}

}  // namespace
}  // namespace tarvik
