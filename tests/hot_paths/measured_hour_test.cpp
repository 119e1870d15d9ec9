// The comparisons of a measured-data variant, fed each hour of a run, allocate nothing: their series are sized
// when the run starts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "hot_paths/allocation_counter.h"
#include "hot_paths/june_days_fixture.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/vcalcul_mes.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"

namespace tarvik {
namespace {

TEST(MeasuredHour, ComparisonsOfAnHourAllocateNothing) {
  test::TJuneDays owner;
  TVCalculMes v(std::make_shared<TProjet>(false));
  TMeteo& meteo = *v.MeteoSimul;
  meteo.DateDebF = owner.PeriodBegin();
  meteo.DateFinF = owner.PeriodEnd();
  meteo.NewVarMeteo();
  TVarSimulList& mv = *meteo.VarMeteo;
  mv.DateBeg = meteo.DateDebF;
  mv.DateEnd = meteo.DateFinF;
  test::FillJuneDays(mv);
  if (!mv.Contains(viE_Grid)) mv.CreateAndAddVarSimul(viE_Grid, vaHour, vsMeas, smSingle);
  TVarSimul* flags = mv.CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smWord);
  flags->SetFlags(24 + 13, 0, 1, vaHour);
  for (int h = 1; h <= 72; ++h) mv.VarSimulByIdent(viE_Grid)->SetValHorSingle(h, test::JuneGlobal(h) > 0 ? 0.001 : 0.0);
  v.OnLoadDataMeas();
  // Every filter of the comparisons at work: daylight, between sunrise and sunset, the special condition on the
  // measured global, the user's flags; hourly, daily and monthly series, of an energy and of a temperature.
  for (tVarAcc acc : {vaHour, vaDay, vaMonth})
    for (TVarIdent id : {viE_Grid, viT_Amb}) {
      auto c = std::make_unique<TCompareMes>();
      c->VarIdentC = id;
      c->VarAccC = acc;
      c->Conditions = 1u | (1u << 3) | (1u << 23) | (1u << 25);
      c->TypeVarCond = 1;
      c->VarIDCond = viGlobHor;
      c->CondMinMax = {0.1, 0};
      v.CompareMesList.push_back(std::move(c));
    }
  TGeoSite site;
  test::SetGreensboro(site);
  TPlanCapteurs plane;
  test::SetFixedPlane30(plane);
  TMainArray array;
  ASSERT_NO_FATAL_FAILURE(test::AddDemoSubArray(array, 13, 1, 1));
  TSysteme systeme;
  TVarSimulList list(&owner);
  test::SetJuneRunVariables(list, owner);
  TRunObjects o = test::JuneRunObjects(list, meteo, site, plane, array, systeme, owner);
  o.Measured = &v;
  TVariantRun run(o);
  TSimulation sim(run);
  ASSERT_TRUE(run.SimulInitialisations(sim).HasNoErrorOrWarning());
  for (uint8_t h = 0; h < 24; ++h) {
    list.DateSim = TDate{23, 6, 1, h, 0, 0};
    (void)run.ExecuteSimulationStep(sim);
    run.HourlyOutputs();
  }
  const long before = testing_alloc::AllocationsOfThisThread();
  for (uint8_t h = 0; h < 24; ++h) {
    list.DateSim = TDate{23, 6, 2, h, 0, 0};
    (void)run.ExecuteSimulationStep(sim);
    run.HourlyOutputs();
  }
  EXPECT_EQ(testing_alloc::AllocationsOfThisThread() - before, 0);
  // The hours were taken: 9 of light a day, the user's 12:00 of day 2 left out.
  EXPECT_EQ(v.CompareMes(1)->NValeurs, 9 + 8);
  EXPECT_EQ(v.CompareMes(3)->NValeurs, 2);
}

}  // namespace
}  // namespace tarvik
