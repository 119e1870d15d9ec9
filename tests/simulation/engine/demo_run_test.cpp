// The demo project's variant over the Greensboro typical year (NREL TMY3, imported as the demo does): each of the
// five energy balances closes on the run's results, the horizontal global of the year is the file's own 1566.2
// kWh/m2, and the grid gets the inverters' output less the auxiliaries and the AC circuit.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/temp_folder.h"
#include "meteo/import/import_conf.h"
#include "meteo/meteo.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "project/variant/vcalcul_check_source.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_simul_list.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

TEST(DemoRun, TheFiveBalancesCloseOverTheTypicalYear) {
  const std::filesystem::path demo = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo";
  // The typical year, imported into a scratch folder and read back like any meteo file.
  test::TTempFolder dir;
  TMeteoImportConf conf;
  conf.SetSourceType(tSourceTypeMet::stUSTMY2);
  conf.OutDir = dir.Dir();
  ASSERT_TRUE(conf.SetNomFSource((demo / "Meteo/723170TYA.CSV").string()).HasNoFatalError());
  conf.SetDefaultFileNames();
  conf.TransferSiteDlgToSiteMet();
  ASSERT_TRUE(conf.GenerateMeteo(false).HasNoFatalError());
  ASSERT_EQ(conf.WrittenFiles.size(), 1u);
  auto meteo = std::make_unique<TMeteo>();
  ASSERT_EQ(meteo->ReadObjet(conf.WrittenFiles[0]), 0);

  auto prj = std::make_shared<TProjet>(false);
  prj->LoadMeteoOnRead = false;
  TDOSStr in((demo / "Projects/Greensboro_Demo.PRJ").string(), dosRead);
  ASSERT_TRUE(prj->Read(in).HasNoFatalError());
  prj->CheminS = (demo / "Projects").string() + "/";
  prj->NomF = "Greensboro_Demo.PRJ";
  std::unique_ptr<TVCalcul> variant;
  ASSERT_TRUE(TVCalcul::LoadVariant("VC0", prj, variant).HasNoFatalError());
  variant->MeteoSimul = std::move(meteo);

  TVariantRunSource source;
  const tErrorRec prep = PrepareVariantRun(*variant, source);
  ASSERT_TRUE(prep.HasNoFatalError()) << prep.EMessage;
  TVariantRun run(source.Objects);
  TSimulation sim(run);
  ASSERT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone);
  EXPECT_EQ(sim.HoursSimulated(), 8760);
  ASSERT_TRUE(variant->HasValidResults());

  TVarSimulList& L = *variant->VarList;
  auto kWh = [&](TVarIdent v) { return L.Contains(v) ? L.ValueN(v, 14, vaYear, uikWh, 1.0) : 0.0; };
  EXPECT_NEAR(L.ValueN(viGlobHor, 14, vaYear, uikWh_m2, 1.0), 1566.2, 0.2);
  const double out = kWh(viEOutInv);
  ASSERT_GT(out, 5000.0);
  EXPECT_NEAR(kWh(viE_Grid),
              out - kWh(viAux_Lss) - kWh(viEACOhmL) - kWh(viEMVTrfL) - kWh(viEMVOhmL) - kWh(viEHVTrfL) -
                  kWh(viEHVOhmL) - kWh(viUnavLss) - kWh(viEGrdLim),
              1e-4 * out);
  // Each balance by itself, in the order the stored-results check runs them, then the check of the variant.
  TVCalculCheckSource checks(*variant);
  for (int k = 0; k < 5; ++k) {
    const tErrorRec b = checks.ResultBalance(k);
    EXPECT_TRUE(b.HasNoErrorOrWarning()) << k << ": " << b.EMessage << "\n" << b.EAdvice;
  }
  const tErrorRec all = variant->VerifSimulResults();
  EXPECT_TRUE(all.HasNoErrorOrWarning()) << all.EMessage << "\n" << all.EAdvice;
}

}  // namespace
}  // namespace tarvik
