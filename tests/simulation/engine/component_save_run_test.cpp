// A project saves the components it uses to the workspace and reopens them from there: the year it simulates after
// the save and the reopening is the year it simulated before. Each case puts a component into the demo's grid
// variant as the system dialog does (a line of the component database picked from the list, or the demo's own
// file), runs the Greensboro typical year, writes the component to its file, reads it back in its place and runs
// the year again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "base/objects/obj_pv.h"
#include "components/component_registry.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "simulation/engine/demo_variant_fixture.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simulation/engine/variant_source.h"
#include "simvars/var_simul_list.h"

namespace tarvik {
namespace {

// The component of the sample database line naming aModel, as the lists read it.
std::unique_ptr<TObjPV> DatabaseComponent(tObjPVType aKind, const std::string& aModel) {
  std::ifstream in(test::DemoFolder().parent_path() / std::string(ObjPVTypeCSVDatabase(aKind)), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find(";" + aModel + ";") == std::string::npos) continue;
    std::unique_ptr<TObjPV> obj;
    if (CreateObjPVOfType(aKind, obj).HasFatalError()) return nullptr;
    const tErrorRec r = obj->GetFromString(line);
    EXPECT_TRUE(r.HasNoFatalError()) << aModel << ": " << r.EMessage;
    return obj;
  }
  ADD_FAILURE() << "no database line of " << aModel;
  return nullptr;
}

std::unique_ptr<TObjPV> DemoComponent(tObjPVType aKind, const std::string& aRelative) {
  std::unique_ptr<TObjPV> obj;
  const tErrorRec r = ReadObjetPV(aKind, (test::DemoFolder() / aRelative).string(), obj);
  EXPECT_TRUE(r.HasNoFatalError()) << aRelative << ": " << r.EMessage;
  return obj;
}

// The component written to its file in aDir and read back from there, as a reopened project reads it.
std::unique_ptr<TObjPV> SavedAndReopened(TObjPV& aObj, const test::TTempFolder& aDir) {
  const std::string name = aObj.NomF.empty() ? "Saved" + ObjPVTypeExt(aObj.ObjPVType, true) : aObj.NomF;
  const tErrorRec w = aObj.WriteObj(name, aDir.Dir());
  EXPECT_TRUE(w.HasNoFatalError()) << w.EMessage;
  std::unique_ptr<TObjPV> back;
  const tErrorRec r = ReadObjetPV(aObj.ObjPVType, (aDir.Path() / name).string(), back);
  EXPECT_TRUE(r.HasNoFatalError()) << r.EMessage;
  return back;
}

// Puts a component in the first sub-array of the grid variant, in the place its kind takes.
void PutInSubArray(TVCalcul& aVariant, std::unique_ptr<TObjPV> aObj) {
  TSubArray& sa = *aVariant.GetMainArray()->SubArray(1);
  if (auto* m = dynamic_cast<TPVModule*>(aObj.get())) {
    aObj.release();
    sa.PVModule.reset(m);
    sa.NomFPann = m->NomF;
  } else if (auto* inv = dynamic_cast<TGridInverter*>(aObj.get())) {
    aObj.release();
    sa.Inverter.reset(inv);
    sa.NomFInverter = inv->NomF;
  } else {
    FAIL() << "no place for this component in a grid sub-array";
  }
  sa.SetComponentsParentObj();
}

// The year's figures of the run that a saved component could change.
struct TYear {
  double EGrid = 0, EArrMpp = 0, TempLss = 0, EOutInv = 0;
};

TYear RunYear(TVCalcul& aVariant, const std::string& aMeteoFile) {
  TYear y;
  aVariant.MeteoSimul = test::ReadMeteo(aMeteoFile);
  if (!aVariant.MeteoSimul) {
    ADD_FAILURE() << "no meteo";
    return y;
  }
  TVariantRunSource source;
  const tErrorRec prep = PrepareVariantRun(aVariant, source);
  if (prep.HasFatalError()) {
    ADD_FAILURE() << prep.EMessage;
    return y;
  }
  TVariantRun run(source.Objects);
  TSimulation sim(run);
  EXPECT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone);
  EXPECT_EQ(sim.HoursSimulated(), 8760);
  TVarSimulList& L = *aVariant.VarList;
  auto kWh = [&](TVarIdent v) { return L.Contains(v) ? L.ValueN(v, 14, vaYear, uikWh, 1.0) : 0.0; };
  y.EGrid = kWh(viE_Grid);
  y.EArrMpp = kWh(viEArrMPP);
  y.TempLss = kWh(viTempLss);
  y.EOutInv = kWh(viEOutInv);
  return y;
}

struct TSaveCase {
  const char* Name;
  std::function<std::unique_ptr<TObjPV>()> Component;
};

TEST(ComponentSaveRun, TheYearAfterSavingAndReopeningIsTheYearBefore) {
  RegisterComponentClasses();
  test::TTempFolder dir;
  const std::string meteoFile = test::ImportDemoMeteo(dir);
  ASSERT_FALSE(meteoFile.empty());
  const TSaveCase cases[] = {
      // A module that reaches its Pmpp coefficient through the temperature coefficient of Gamma.
      {"module picked from the list", [] { return DatabaseComponent(pvModule, "Mono 400 Wp 108 half-cells"); }},
      {"module of the demo's file", [] { return DemoComponent(pvModule, "PVModules/Tarvik_TarvikDemo400M.pan"); }},
      {"inverter picked from the list", [] { return DatabaseComponent(pvGInverter, "Grid 5 kW 1 MPPT"); }},
      {"inverter of the demo's file", [] { return DemoComponent(pvGInverter, "Inverters/Generic_Grid_5kW.OND"); }},
  };
  for (const TSaveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TVCalcul> before = test::LoadDemoVariant("VC0");
    std::unique_ptr<TVCalcul> after = test::LoadDemoVariant("VC0");
    ASSERT_TRUE(before && after);
    std::unique_ptr<TObjPV> picked = c.Component();
    ASSERT_NE(picked, nullptr);
    test::TTempFolder saved;
    std::unique_ptr<TObjPV> reopened = SavedAndReopened(*picked, saved);
    ASSERT_NE(reopened, nullptr);
    PutInSubArray(*before, std::move(picked));
    PutInSubArray(*after, std::move(reopened));
    const TYear b = RunYear(*before, meteoFile);
    const TYear a = RunYear(*after, meteoFile);
    ASSERT_GT(b.EGrid, 1000.0);
    EXPECT_NEAR(a.EGrid, b.EGrid, 1e-9 * b.EGrid);
    EXPECT_NEAR(a.EArrMpp, b.EArrMpp, 1e-9 * b.EArrMpp);
    EXPECT_NEAR(a.TempLss, b.TempLss, 1e-9 * b.EArrMpp);
    EXPECT_NEAR(a.EOutInv, b.EOutInv, 1e-9 * b.EOutInv);
  }
}

}  // namespace
}  // namespace tarvik
