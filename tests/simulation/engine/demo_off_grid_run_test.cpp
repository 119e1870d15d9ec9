// The demo data a first run reads where it lies: the typical year shipped as the meteo file the demo projects
// name, and the stand-alone and pumping demo projects, written by the code and read back here, then simulated over
// that year with their components found beside them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/environment/app_version.h"
#include "base/objects/obj_pv_types.h"
#include "components/component_registry.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "project/array/sub_array.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/system/system.h"
#include "common/temp_folder.h"
#include "meteo/import/import_conf.h"
#include "meteo/meteo.h"
#include "project/project/demo_off_grid.h"
#include "project/project/demo_project.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo";

std::string FileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Set TARVIK_WRITE_DEMO_PROJECT=1 to (re)write the shipped files.
bool Rewrite() { return std::getenv("TARVIK_WRITE_DEMO_PROJECT") != nullptr; }

TEST(DemoData, ShippedMeteoIsTheImportedTypicalYear) {
  test::TTempFolder dir;
  TMeteoImportConf conf;
  conf.SetSourceType(tSourceTypeMet::stUSTMY2);
  conf.OutDir = dir.Dir();
  ASSERT_TRUE(conf.SetNomFSource((kDemo / "Meteo/723170TYA.CSV").string()).HasNoFatalError());
  conf.SetCustomTargetFileName(kDemoMeteoFile);
  conf.SetDefaultFileNames();
  conf.TransferSiteDlgToSiteMet();
  ASSERT_TRUE(conf.GenerateMeteo(true).HasNoFatalError());
  ASSERT_EQ(conf.WrittenFiles.size(), 1u);
  const fs::path shipped = kDemo / "Meteo" / kDemoMeteoFile;
  if (Rewrite()) fs::copy_file(conf.WrittenFiles[0], shipped, fs::copy_options::overwrite_existing);
  // The hours the program reads, compared one by one (the file's texts may be worded differently over time).
  TMeteo imported, read;
  ASSERT_EQ(imported.ReadObjet(conf.WrittenFiles[0]), 0);
  ASSERT_EQ(read.ReadObjet(shipped.string()), 0) << read.LastReadError.EMessage;
  ASSERT_TRUE(imported.VarMeteo && read.VarMeteo);
  EXPECT_NEAR(read.SiteMet.Latitude, imported.SiteMet.Latitude, 1e-9);
  EXPECT_NEAR(read.SiteMet.Longitude, imported.SiteMet.Longitude, 1e-9);
  EXPECT_DOUBLE_EQ(read.SiteMet.TimeZone, imported.SiteMet.TimeZone);
  TVarSimulList& a = *imported.VarMeteo;
  TVarSimulList& b = *read.VarMeteo;
  ASSERT_EQ(b.NValHour(), 8760);
  ASSERT_EQ(b.NValHour(), a.NValHour());
  for (TVarIdent v : {viGlobHor, viDiffHor, viT_Amb, viWindVel}) {
    ASSERT_TRUE(a.Contains(v) && b.Contains(v)) << VarIdentName(v);
    TVarSimul& va = *a.VarSimulByIdent(v);
    TVarSimul& vb = *b.VarSimulByIdent(v);
    int differ = 0;
    for (int h = 1; h <= a.NValHour(); ++h) differ += va.ValueN(h, vaHour) != vb.ValueN(h, vaHour);
    EXPECT_EQ(differ, 0) << VarIdentName(v);
  }
}

TEST(DemoOffGrid, ShippedFilesAreWhatTheCodeWrites) {
  const TVersion saved = RuntimeVersion();
  SetRuntimeVersion(kAppVersion);
  // The writers read the demo module from the read-only data, for the wiring it gives.
  const std::string savedRO = RuntimeEnv().DataROPath;
  RuntimeEnv().DataROPath = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/";
  if (Rewrite()) {
    ASSERT_TRUE(WriteOffGridDemoProjects(kDemo.string(), (kDemo / "Projects").string() + "/").HasNoFatalError());
    fs::create_directories(kDemo / "RegulPmp");
    ASSERT_TRUE(WriteDemoPumpController((kDemo / "RegulPmp").string() + "/").HasNoFatalError());
  }
  test::TTempFolder dir;
  const std::string out = dir.Dir() + "/";
  ASSERT_TRUE(WriteOffGridDemoProjects(kDemo.string(), out).HasNoFatalError());
  ASSERT_TRUE(WriteDemoPumpController(out).HasNoFatalError());
  SetRuntimeVersion(saved);
  RuntimeEnv().DataROPath = savedRO;
  for (const char* f : {"Greensboro_StandAlone.PRJ", "Greensboro_StandAlone.VC0", "Greensboro_Pumping.PRJ",
                        "Greensboro_Pumping.VC0"})
    EXPECT_EQ(FileText(fs::path(out) / f), FileText(kDemo / "Projects" / f)) << f;
  EXPECT_EQ(FileText(fs::path(out) / kDemoPumpControllerFile), FileText(kDemo / "RegulPmp" / kDemoPumpControllerFile));

  // Read back as the demo reads them: the system kind and the plane of each first variant.
  for (const auto& [file, kind] : {std::pair{kDemoStandAloneProjectFile, stBattery},
                                   std::pair{kDemoPumpingProjectFile, stPumping}}) {
    TDemoProjectSummary s;
    const tErrorRec rec = ReadDemoProject((kDemo / "Projects" / file).string(), s);
    ASSERT_TRUE(rec.HasNoFatalError()) << file << ": " << rec.EMessage;
    EXPECT_EQ(s.Variants, 1) << file;
    EXPECT_EQ(s.SystemKind, kind) << file;
    EXPECT_EQ(s.MeteoFile, kDemoMeteoFile) << file;
    EXPECT_DOUBLE_EQ(s.PlaneTiltDeg, kDemoPlaneTiltDeg) << file;
  }
}

// A shipped demo project's first variant, its components found beside it, simulated over the shipped year.
struct TDemoYear {
  std::shared_ptr<TProjet> Project = std::make_shared<TProjet>(false);
  std::unique_ptr<TVCalcul> Variant;
  TVariantRunSource Source;
  // aChange alters the variant as the user's dialogs would before the run (another component chosen...).
  explicit TDemoYear(const char* aFile, const std::function<void(TVCalcul&)>& aChange = {}) {
    Project->LoadMeteoOnRead = false;
    TDOSStr in((kDemo / "Projects" / aFile).string(), dosRead);
    const tErrorRec read = Project->Read(in);
    if (read.HasFatalError()) {
      ADD_FAILURE() << aFile << ": " << read.EMessage;
      return;
    }
    Project->CheminS = (kDemo / "Projects").string() + "/";
    Project->NomF = aFile;
    const tErrorRec load = TVCalcul::LoadVariant("VC0", Project, Variant);
    if (!Variant || load.HasFatalError()) {
      ADD_FAILURE() << aFile << ": " << load.EMessage;
      Variant.reset();
      return;
    }
    auto meteo = std::make_unique<TMeteo>();
    EXPECT_EQ(meteo->ReadObjet((kDemo / "Meteo" / Project->NomFMeteo).string()), 0) << aFile;
    Variant->MeteoSimul = std::move(meteo);
    if (aChange) aChange(*Variant);
    if (::testing::Test::HasFatalFailure()) {
      Variant.reset();
      return;
    }
    const tErrorRec prep = PrepareVariantRun(*Variant, Source);
    if (prep.HasFatalError()) {
      ADD_FAILURE() << aFile << ": " << prep.EMessage;
      Variant.reset();
      return;
    }
    TVariantRun run(Source.Objects);
    TSimulation sim(run);
    EXPECT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone) << aFile;
    EXPECT_EQ(sim.HoursSimulated(), 8760) << aFile;
  }
  double Year(TVarIdent v, tUnitIdent aUnit) {
    TVarSimulList& L = *Variant->VarList;
    return L.Contains(v) ? L.ValueN(v, 14, vaYear, aUnit, 1.0) : 0.0;
  }
};

TEST(DemoOffGrid, StandAloneHouseholdOverTheYear) {
  TDemoYear y(kDemoStandAloneProjectFile);
  ASSERT_TRUE(y.Variant);
  // The household's day: 6 lamps of 8 W from 19:00 to 24:00 (240 Wh), 60 W of TV and computer for the first half
  // of the hours 15:00 to 21:00 (180 Wh), a fridge of 40 W all day (960 Wh), 4 W of stand-by around the clock
  // (96 Wh; its count of 2 says it runs on week-ends too): 1476 Wh, 538.74 kWh a year.
  const double load = y.Year(viE_Load, uikWh), user = y.Year(viE_User, uikWh), miss = y.Year(viE_Miss, uikWh);
  EXPECT_NEAR(load, 1.476 * 365, 0.05);
  EXPECT_NEAR(user + miss, load, 1e-3 * load);
  // Nothing is missing: the 24 kWh of the battery carry the household through the dull winter days.
  EXPECT_NEAR(miss, 0.0, 1e-6);
}

TEST(DemoOffGrid, PumpingVillageWaterOverTheYear) {
  TDemoYear y(kDemoPumpingProjectFile);
  ASSERT_TRUE(y.Variant);
  const double used = y.Year(viW_Used, uiNone), miss = y.Year(viW_Miss, uiNone);
  // The village's needs: 30, 22, 15 and 22 m3 a day over seasons of 92, 91, 90 and 92 days, 8136 m3 a year.
  EXPECT_NEAR(used + miss, 30 * 92 + 22 * 91 + 15 * 90 + 22 * 92, 1.0);
  EXPECT_GT(used, 0.8 * (used + miss));
}


// The component of the sample database line naming aModel, read as the lists read it.
template <class T>
std::unique_ptr<T> DatabaseComponent(tObjPVType aKind, const char* aDatabase, const char* aModel) {
  RegisterComponentClasses();
  std::ifstream in(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / aDatabase);
  std::string line, found;
  while (found.empty() && std::getline(in, line))
    if (line.find(std::string(";") + aModel + ";") != std::string::npos) found = line;
  // A pump's record goes on over its curve lines.
  while (aKind == pvPump && std::getline(in, line) && line.starts_with("PMP2_")) found += "\n" + line;
  if (found.empty()) {
    ADD_FAILURE() << aDatabase << " has no " << aModel;
    return nullptr;
  }
  std::unique_ptr<TObjPV> obj;
  if (CreateObjPVOfType(aKind, obj).HasFatalError() || dynamic_cast<T*>(obj.get()) == nullptr) {
    ADD_FAILURE() << "no component of kind " << static_cast<int>(aKind);
    return nullptr;
  }
  const tErrorRec read = obj->GetFromString(found);
  EXPECT_FALSE(read.HasErrorOrWarning()) << aModel << ": " << read.EMessage;
  return std::unique_ptr<T>(static_cast<T*>(obj.release()));
}

// The house's OPzS cells replaced by the sample database's of the same size, as the system dialog's list offers
// them: the household's year runs with them, and the 24 cells of 500 Ah carry it as the demo's do.
TEST(DemoOffGrid, TheHouseRunsOnTheDatabasesBattery) {
  TDemoYear y(kDemoStandAloneProjectFile, [](TVCalcul& v) {
    TSysteme& sys = *v.Systeme;
    auto battery = DatabaseComponent<TBattery>(pvBattery, "BatteriesDB.csv", "Lead-acid OPzS 2V 500Ah");
    ASSERT_NE(battery, nullptr);
    battery->SetParentObj(&sys);
    sys.NomFBattery = battery->NomF;
    sys.Batterie = std::move(battery);
    for (int i = 1; i <= v.GetMainArray()->NSubArrays(); ++i)
      if (TSAController* c = sys.Controller(i); c != nullptr && c->BatterieReg != nullptr)
        c->BatterieReg = static_cast<TBattery*>(sys.Batterie.get());
  });
  ASSERT_TRUE(y.Variant);
  EXPECT_EQ(y.Variant->Systeme->NomFBattery, "Generic_OPzS_500.BTR");
  const double load = y.Year(viE_Load, uikWh), user = y.Year(viE_User, uikWh), miss = y.Year(viE_Miss, uikWh);
  EXPECT_NEAR(load, 1.476 * 365, 0.05);
  EXPECT_NEAR(user + miss, load, 1e-3 * load);
  EXPECT_NEAR(miss, 0.0, 0.01 * load);
}

// The village's pump replaced by the sample database's deep-well helical pump, its AC motor driven by the
// database's MPPT inverter for pumps: the year's water is pumped.
TEST(DemoOffGrid, TheVillagePumpsWithTheDatabasesDeepWellPump) {
  TDemoYear y(kDemoPumpingProjectFile, [](TVCalcul& v) {
    TSysteme& sys = *v.Systeme;
    auto pump = DatabaseComponent<TPump>(pvPump, "PumpsDB.csv", "Deep well helical AC 1.5 kW");
    ASSERT_NE(pump, nullptr);
    EXPECT_TRUE(pump->isModelValid());
    pump->SetParentObj(&sys);
    sys.NomFPump = pump->NomF;
    sys.Pump = std::move(pump);
    TSubArray& sub = *v.GetMainArray()->SubArray(1);
    auto inverter = DatabaseComponent<TPmpController>(pvRegulPumping, "PumpControllersDB.csv", "SPC-Inverter 5.5 kW");
    ASSERT_NE(inverter, nullptr);
    inverter->SetParentObj(&sub);
    sub.NomFController = inverter->NomF;
    sub.Controller = std::move(inverter);
  });
  ASSERT_TRUE(y.Variant);
  const double used = y.Year(viW_Used, uiNone), miss = y.Year(viW_Miss, uiNone);
  EXPECT_NEAR(used + miss, 30 * 92 + 22 * 91 + 15 * 90 + 22 * 92, 1.0);
  EXPECT_GT(used, 0.2 * (used + miss));
}

}  // namespace
}  // namespace tarvik
