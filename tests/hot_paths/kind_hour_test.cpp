// A stand-alone hour (battery voltage search, controller switching, wear) and a pumping hour (converter, pump on
// the system's head curve, tank) of a whole run allocate nothing once the run is initialised.
#include <gtest/gtest.h>

#include "hot_paths/allocation_counter.h"
#include "simulation/engine/kind_run_fixture.h"

namespace tarvik {
namespace {

using namespace kind_run_test;

// The allocations of the days after the first (which sets up what the models keep from hour to hour).
long AllocationsOfLaterDays(TKindRun& aRun, TWeather& aWeather, TVarIdent aProduct, double& bProduct) {
  TSimulation sim(*aRun.Run);
  EXPECT_TRUE(aRun.Run->SimulInitialisations(sim).HasNoFatalError());
  TVarSimulList& L = *aRun.List;
  long before = 0;
  bProduct = 0;
  for (L.DateSim = aWeather.Meteo.DateDebF; CompareTDate(L.DateSim, aWeather.Meteo.DateFinF, 4) <= 0;
       TDateAddHours(L.DateSim, 1)) {
    if (L.DateSim.Day == 2 && L.DateSim.Hour == 0) before = testing_alloc::AllocationsOfThisThread();
    (void)aRun.Run->ExecuteSimulationStep(sim);
    if (L.DateSim.Day >= 2) bProduct += L.GetValHSim(aProduct);
    L.RAZValSimul(kDefaultDate);
  }
  return testing_alloc::AllocationsOfThisThread() - before;
}

TEST(KindHour, StandAloneAndPumpingHoursAllocateNothing) {
  {
    TStandAloneCase c(2);
    TWeather w(6, 3, 900, 22);
    TKindRun r(w, c.Array, c.Systeme, c.Needs.get(), 30);
    double charged = 0;
    EXPECT_EQ(AllocationsOfLaterDays(r, w, viEBatCh, charged), 0);
    EXPECT_GT(charged, 0.0);
  }
  {
    TPumpingCase c;
    c.Systeme.TankVolume = 1000;  // never full: an hour with a warning keeps its record in the run's list
    TWeather w(6, 3, 900, 22);
    TKindRun r(w, c.Array, c.Systeme, c.Needs.get(), 20);
    double pumped = 0;
    EXPECT_EQ(AllocationsOfLaterDays(r, w, viWPumped, pumped), 0);
    EXPECT_GT(pumped, 0.0);
  }
}

}  // namespace
}  // namespace tarvik
