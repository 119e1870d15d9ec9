// A grid-connected hour (meteo, transposition, optical chain, module operating point, array losses, inverters, AC
// side) allocates nothing once the run is initialised, with or without a grid limit (estimates of the array's power,
// allowed powers, the limitation's share of the overload), and with the spectral corrections of an amorphous module
// and of the array's own model (air mass, clearness and precipitable water of the hour).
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
#include "project/system/system.h"
#include "project/vendor/array_parts.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"

namespace tarvik {
namespace {

void GridHourAllocatesNothing(double aLimitkW, bool aSpectral = false) {
  if (aSpectral) RegisterArrayParts();
  test::TJuneDays owner;
  TMeteo meteo;
  test::SetJuneMeteo(meteo, owner);
  TVarSimulList& mv = *meteo.VarMeteo;
  if (aSpectral) {
    TVarSimul* w = mv.CreateAndAddVarSimul(viPrecWat, vaHour, vsMeas, smSingle);
    for (int h = 1; h <= mv.VarSimulByIdent(viGlobHor)->NValHor; ++h) w->SetValHorSingle(h, 0.01);
  }
  TGeoSite site;
  test::SetGreensboro(site);
  TPlanCapteurs plane;
  test::SetFixedPlane30(plane);
  TMainArray array;
  ASSERT_NO_FATAL_FAILURE(test::AddDemoSubArray(array, 13, 3, 2, [&](TSubArray& sa) {
    sa.PMismMPP = 2;
    sa.RSCablageCh = 300;
    // The resistance as given, not a loss percentage.
    sa.SetCalculBit(sa_bits::kWiringLossPC, false);
    sa.SetCalculBit(sa_bits::kWiringLDefault, false);
    if (aSpectral) {
      sa.PVModule->Technol = mtasiH_Single;
      sa.PVModule->SetCalculBit(kPVMSpectralCorr, true);
    }
  }));
  if (aSpectral) {
    array.SetFSSpectralCorr(true);
    array.SetUseDefaultCoeffs(true);
  }
  TSysteme systeme;
  if (aLimitkW > 0) {
    systeme.SetBit(kSysBitPowerLimGrid, true);
    systeme.PLimGrid = aLimitkW;
  }
  TVarSimulList list(&owner);
  test::SetJuneRunVariables(list, owner);
  TRunObjects o = test::JuneRunObjects(list, meteo, site, plane, array, systeme, owner);
  TVariantRun run(o);
  TSimulation sim(run);
  ASSERT_TRUE(run.SimulInitialisations(sim).HasNoErrorOrWarning());
  // A first day sets up whatever the models keep from hour to hour.
  for (uint8_t h = 0; h < 24; ++h) {
    list.DateSim = TDate{23, 6, 1, h, 0, 0};
    (void)run.ExecuteSimulationStep(sim);
  }
  const long before = testing_alloc::AllocationsOfThisThread();
  double eGrid = 0, spectral = 0;
  for (uint8_t h = 0; h < 24; ++h) {
    list.DateSim = TDate{23, 6, 2, h, 0, 0};
    (void)run.ExecuteSimulationStep(sim);
    eGrid += list.GetValHSim(viE_Grid);
    spectral += std::fabs(list.GetValHSim(viSpctCor));
  }
  EXPECT_EQ(testing_alloc::AllocationsOfThisThread() - before, 0);
  EXPECT_GT(eGrid, 10.0);  // MJ: the day produced
  if (aSpectral) {
    EXPECT_GT(spectral, 0.01);
  }
}

TEST(GridHour, AGridConnectedHourAllocatesNothing) {
  GridHourAllocatesNothing(0);
  // 15.6 kWp on 10 kW of inverters under a 4 kW limit: the limitation works in every day hour.
  GridHourAllocatesNothing(4);
  GridHourAllocatesNothing(0, true);
}

}  // namespace
}  // namespace tarvik
