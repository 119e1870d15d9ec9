// A grid-connected hour with the optical stages a project may ask for allocates nothing once the run is initialised:
// a far horizon (the sun sampled over the hour), rows of sheds with their electrical effect on the strings, the
// albedo of the month, the altitude correction and Hay's sky with the circumsolar counted in the diffuse; and the
// same behind a near-shading scene of rows whose module strings are shaded, read from its tables.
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
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/horizon.h"

namespace tarvik {
namespace {

constexpr double kDeg = 0.017453292519943295;

TEST(OpticalHour, AnHourBehindAHorizonOnRowsOfShedsAllocatesNothing) {
  for (bool withScene : {false, true}) {
    SCOPED_TRACE(withScene ? "with a scene" : "rows of the plane");
    test::TJuneDays owner;
    TMeteo meteo;
    test::SetJuneMeteo(meteo, owner);
    TGeoSite site;
    test::SetGreensboro(site);
    TPlanCapteurs plane;
    test::SetFixedPlane30(plane);
    // Rows facing east: the morning sun comes in low over the row in front.
    plane.FieldType = ftSheds;
    plane.AzPlR = -90 * kDeg;
    plane.LargCapt = 2;
    plane.Pitch = 2.5;
    plane.NStringLarg = 2;
    plane.LargCell = 0.16;
    plane.Calcul |= kPCShedsElec;
    THorizon horizon;
    horizon.SetLine(
        {{-179 * kDeg, 40 * kDeg}, {-0.5 * kDeg, 40 * kDeg}, {0.5 * kDeg, 5 * kDeg}, {179 * kDeg, 5 * kDeg}});
    horizon.Calcul = 1;
    TMainArray array;
    ASSERT_NO_FATAL_FAILURE(test::AddDemoSubArray(array, 13, 3, 2));
    TSysteme systeme;
    TVarSimulList list(&owner);
    test::SetJuneRunVariables(list, owner);
    TRunObjects o = test::JuneRunObjects(list, meteo, site, plane, array, systeme, owner);
    o.Horizon = &horizon;
    o.UsesPerez = false;
    o.TranspositionAlgorithm = trCircSolWithDiff;
    o.UsesMonthlyAlbedo = true;
    o.MonthlyAlbedo.fill(0.3);
    o.AltitudeCorrection = true;
    o.CorrAltitude.fill(1.02);
    o.CorrAltTemp = -0.0055;
    o.AltitudeDiff = 200;
    // Four rows of the scene facing east, 2 m wide at 2.5 m, in strings 1 m across the row.
    TVCalcul v(std::make_shared<TProjet>(false));
    v.SetBit(kVCBitBatchUsed, true);
    if (withScene) {
      v.fLegacyEnIncidente->PlanCapteurs->InclPlR = plane.InclPlR;
      v.fLegacyEnIncidente->PlanCapteurs->AzPlR = plane.AzPlR;
      v.ShdScene = std::make_unique<TShdScene>();
      auto* scene = static_cast<TShdScene*>(v.ShdScene.get());
      scene->SetParentObj(&v);
      auto rows = std::make_unique<TShdShedField>();
      rows->NTablesInArray = 4;
      rows->LongShed = 20.0;
      rows->LargShed = 2.0;
      rows->Cadre = {0, 0, 0, 0};
      rows->DInclin = 30 * kDeg;
      rows->DAzimut = -90 * kDeg;
      rows->PitchNS = 2.5;
      rows->DefModules = foModules;
      rows->DXStrMod = 2.0;
      rows->DYStrMod = 1.0;
      rows->ConstruitObjet3D();
      scene->AddObject(std::move(rows));
      scene->FindOrientInFields(true);
      scene->SetSimulShadings(true, true);
      ASSERT_TRUE(scene->CalculTablesOmbrageMultiThread(kShdTableKinds, {2, {}, {}}));
      o.Variant = &v;
    }
    TVariantRun run(o);
    TSimulation sim(run);
    ASSERT_TRUE(run.SimulInitialisations(sim).HasNoErrorOrWarning());
    for (uint8_t h = 0; h < 24; ++h) {
      list.DateSim = TDate{23, 6, 1, h, 0, 0};
      (void)run.ExecuteSimulationStep(sim);
    }
    const long before = testing_alloc::AllocationsOfThisThread();
    double eGrid = 0, horizonLoss = 0, shading = 0, scene3D = 0;
    for (uint8_t h = 0; h < 24; ++h) {
      list.DateSim = TDate{23, 6, 2, h, 0, 0};
      (void)run.ExecuteSimulationStep(sim);
      eGrid += list.GetValHSim(viE_Grid);
      horizonLoss += list.GetValHSim(viHrzBLss);
      shading += run.S.FactOmbreShed;
      scene3D += run.S.FactOmbreLin3D;
    }
    EXPECT_EQ(testing_alloc::AllocationsOfThisThread() - before, 0);
    EXPECT_GT(eGrid, 10.0);  // MJ: the day produced
    EXPECT_GT(horizonLoss, 0.0);
    EXPECT_GT(shading, 0.0);
    if (withScene) {
      EXPECT_GT(scene3D, 0.0);
    }
  }
}

}  // namespace
}  // namespace tarvik
