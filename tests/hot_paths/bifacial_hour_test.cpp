// A grid-connected hour with bifacial modules on unlimited sheds or trackers (the ground's beam and diffuse, the
// ground's reflection to both sides summed over the ground points, the rear sky diffuse and beam, the rear mismatch)
// allocates nothing once the run is initialised.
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
#include "project/bifacial/bifacial.h"
#include "project/orientation/coll_plane.h"
#include "project/system/system.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"

namespace tarvik {
namespace {

void BifacialHourAllocatesNothing(bool aTrackers) {
  test::TJuneDays owner;
  TMeteo meteo;
  test::SetJuneMeteo(meteo, owner);
  TGeoSite site;
  test::SetGreensboro(site);
  TPlanCapteurs plane;
  // Unlimited rows 2 m wide, 5 m apart: sheds tilted 25 deg, or trackers on horizontal N-S axes.
  plane.FieldType = aTrackers ? ftUnlimTracking : ftSheds;
  plane.SetDefaultValues();
  plane.InclPlR = aTrackers ? 0 : 0.4363;
  plane.InclMin = -1.0472;
  plane.InclMax = 1.0472;
  plane.NSheds = 0;
  plane.Pitch = 5;
  plane.LargCapt = 2;
  plane.LargHaut = plane.LargBas = 0;
  TMainArray array;
  ASSERT_NO_FATAL_FAILURE(test::AddDemoSubArray(array, 13, 3, 2, [](TSubArray& sa) {
    sa.PMismMPP = 2;
    sa.RSCablageCh = 300;
    // The resistance as given, not a loss percentage.
    sa.SetCalculBit(sa_bits::kWiringLossPC, false);
    sa.SetCalculBit(sa_bits::kWiringLDefault, false);
    sa.PVModule->SetCalculBit(kPVMBiFacial, true);
    sa.PVModule->BiFacialityFactor = 0.7;
  }));
  array.SetCalculBit(ma_bits::kBiFacial, true);
  auto bifi = std::make_unique<TBiFacial>(&array);
  bifi->fBifacialModelKind = aTrackers ? bmTrackers2D : bmSheds2D;
  bifi->CreateModels();
  array.BiFacial = std::move(bifi);
  TSysteme systeme;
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
  double eGrid = 0, rear = 0;
  for (uint8_t h = 0; h < 24; ++h) {
    list.DateSim = TDate{23, 6, 2, h, 0, 0};
    (void)run.ExecuteSimulationStep(sim);
    eGrid += list.GetValHSim(viE_Grid);
    rear += list.GetValHSim(viGlobBak);
  }
  EXPECT_EQ(testing_alloc::AllocationsOfThisThread() - before, 0);
  EXPECT_GT(eGrid, 10.0);  // MJ: the day produced
  EXPECT_GT(rear, 0.1);  // MJ/m2: the rear side received the day's light
}

TEST(BifacialHour, ABifacialHourAllocatesNothing) {
  BifacialHourAllocatesNothing(false);
  BifacialHourAllocatesNothing(true);
}

}  // namespace
}  // namespace tarvik
