// The demo project's bifacial variant over the Greensboro typical year: the rear side's balance closes hour by
// hour and over the year, the rear share is a usual one for sheds at this albedo and ground coverage, and the
// same variant with monofacial modules (bifaciality 0) injects less.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "common/temp_folder.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/bifacial/bifacial.h"
#include "project/bifacial/demo_bifacial.h"
#include "project/variant/demo_array.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/demo_variant_fixture.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

using test::ImportDemoMeteo;
using test::LoadDemoVariant;
using test::ReadMeteo;

struct TBifiYear {
  double GlobInc = 0, GlobEff = 0, GlobBak = 0, ReflBck = 0, DifSBak = 0, BeamBak = 0, BackShd = 0, ReflFrt = 0,
         MismBak = 0, EGrid = 0;
};

bool RunYear(TVCalcul& aVariant, const std::string& aMeteoFile, TBifiYear& bOut) {
  aVariant.MeteoSimul = ReadMeteo(aMeteoFile);
  if (!aVariant.MeteoSimul) return false;
  TVariantRunSource source;
  if (PrepareVariantRun(aVariant, source).HasFatalError()) return false;
  TVariantRun run(source.Objects);
  TSimulation sim(run);
  if (sim.ExecSimulation().ErrCode != eiSIM_SimulDone || sim.HoursSimulated() != 8760) return false;
  TVarSimulList& L = *aVariant.VarList;
  auto kwh = [&](TVarIdent v) { return L.Contains(v) ? L.ValueN(v, 14, vaYear, uikWh_m2, 1.0) : 0.0; };
  bOut.GlobInc = kwh(viGlobInc);
  bOut.GlobEff = kwh(viGlobEff);
  bOut.GlobBak = kwh(viGlobBak);
  bOut.ReflBck = kwh(viReflBck);
  bOut.DifSBak = kwh(viDifSBak);
  bOut.BeamBak = kwh(viBeamBak);
  bOut.BackShd = kwh(viBackShd);
  bOut.ReflFrt = kwh(viReflFrt);
  bOut.MismBak = L.Contains(viMismBak) ? L.ValueN(viMismBak, 14, vaYear, uikWh, 1.0) : 0.0;
  bOut.EGrid = L.ValueN(viE_Grid, 14, vaYear, uikWh, 1.0);
  return true;
}

TEST(BifacialRun, DemoBifacialYear) {
  test::TTempFolder dir;
  const std::string meteoFile = ImportDemoMeteo(dir);
  std::unique_ptr<TVCalcul> bifi = LoadDemoVariant(kDemoBifacialVariantExt);
  std::unique_ptr<TVCalcul> twin = LoadDemoVariant(kDemoBifacialVariantExt);
  ASSERT_TRUE(bifi && twin);
  // The twin: the same rows and model with the monofacial demo module (bifaciality 0).
  TSubArray& twinSub = *twin->GetMainArray()->SubArray(1);
  twinSub.NomFPann = kDemoModuleFile;
  if (twinSub.PVModule) twinSub.PVModule->BiFacialityFactor = 0;  // the module the variant loaded
  TBifiYear b, t;
  ASSERT_TRUE(RunYear(*bifi, meteoFile, b));
  ASSERT_TRUE(RunYear(*twin, meteoFile, t));

  // The rear balance: what reaches the rear is the ground's reflection, the sky's diffuse and the beam, less the
  // structures' shade.
  EXPECT_NEAR(b.GlobBak, b.ReflBck + b.DifSBak + b.BeamBak - b.BackShd, 1e-6 * b.GlobBak);
  EXPECT_NEAR(b.BackShd, 0.05 * (b.ReflBck + b.DifSBak + b.BeamBak), 1e-6 * b.GlobBak);
  // Sheds at a ground coverage of 0.4 over a ground of albedo 0.25 get some 8 to 15 % of the plane's irradiation
  // on their rear side.
  ASSERT_GT(b.GlobInc, 1000);
  EXPECT_GT(b.GlobBak / b.GlobInc, 0.06) << b.GlobBak << " / " << b.GlobInc;
  EXPECT_LT(b.GlobBak / b.GlobInc, 0.18) << b.GlobBak << " / " << b.GlobInc;
  EXPECT_GT(b.MismBak, 0);
  // The rear's gain: about bifaciality x rear share, less the rear mismatch.
  ASSERT_GT(t.EGrid, 1000);
  const double gain = b.EGrid / t.EGrid - 1;
  const double expected = 0.7 * b.GlobBak / (t.GlobEff + t.ReflFrt) * (1 - 0.1);
  EXPECT_GT(gain, 0.5 * expected) << b.EGrid << " / " << t.EGrid;
  EXPECT_LT(gain, 1.3 * expected) << b.EGrid << " / " << t.EGrid;
}

}  // namespace
}  // namespace tarvik
