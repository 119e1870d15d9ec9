// A project saves the components it uses to the workspace and reopens them from there: the year it simulates after
// the save and the reopening is the year it simulated before. Each case puts a component into a demo variant as the
// system dialog does (a line of the component database picked from the list, or the demo's own file): a module or
// an inverter into the grid variant, a battery or a controller into the stand-alone house, a pump or a pump
// controller into the village's pumping. It runs the Greensboro typical year, writes the component to its file,
// reads it back in its place and runs the year again.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "components/component_registry.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/system/system.h"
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
  auto getLine = [&in](std::string& aLine) {
    if (!std::getline(in, aLine)) return false;
    if (!aLine.empty() && aLine.back() == '\r') aLine.pop_back();
    return true;
  };
  while (getLine(line)) {
    if (line.find(";" + aModel + ";") == std::string::npos) continue;
    // A pump's record goes on over the lines of its curves.
    for (std::string more; aKind == pvPump && line.find("END") == std::string::npos && getLine(more);) line += "\n" + more;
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

// Puts a component in its place in the variant: a module or an inverter in the first sub-array, a battery or a
// pump in the system, a controller in the first sub-array.
void PutInVariant(TVCalcul& aVariant, std::unique_ptr<TObjPV> aObj) {
  TSubArray& sa = *aVariant.GetMainArray()->SubArray(1);
  TSysteme& sys = *aVariant.Systeme;
  if (auto* m = dynamic_cast<TPVModule*>(aObj.get())) {
    aObj.release();
    sa.PVModule.reset(m);
    sa.NomFPann = m->NomF;
  } else if (auto* inv = dynamic_cast<TGridInverter*>(aObj.get())) {
    aObj.release();
    sa.Inverter.reset(inv);
    sa.NomFInverter = inv->NomF;
  } else if (auto* c = dynamic_cast<TSAController*>(aObj.get())) {
    // A pump controller is a stand-alone controller of its own kind.
    aObj.release();
    c->SetParentObj(&sa);
    sa.NomFController = c->NomF;
    sa.Controller.reset(c);
  } else if (dynamic_cast<TBattery*>(aObj.get()) != nullptr) {
    aObj->SetParentObj(&sys);
    sys.NomFBattery = aObj->NomF;
    sys.Batterie = std::move(aObj);
  } else if (dynamic_cast<TPump*>(aObj.get()) != nullptr) {
    aObj->SetParentObj(&sys);
    sys.NomFPump = aObj->NomF;
    sys.Pump = std::move(aObj);
  } else {
    FAIL() << "no place for this component in the variant";
  }
  sa.SetComponentsParentObj();
}

// The year's figures of the run that a saved component could change, by the kind of system.
struct TFigure {
  TVarIdent Var;
  tUnitIdent Unit;
};
const std::vector<TFigure> kGridYear = {
    {viE_Grid, uikWh}, {viEArrMPP, uikWh}, {viTempLss, uikWh}, {viEOutInv, uikWh}};
const std::vector<TFigure> kStandAloneYear = {{viE_User, uikWh}, {viE_Miss, uikWh},  {viEArrMPP, uikWh},
                                              {viEUnused, uikWh}, {viEBatCh, uikWh}, {viEBatDis, uikWh}};
const std::vector<TFigure> kPumpingYear = {{viW_Used, uiNone}, {viW_Miss, uiNone},  {viEArrMPP, uikWh},
                                           {viEUnused, uikWh}, {viEPmpThr, uikWh}, {viEPmpOvr, uikWh}};

std::vector<double> RunYear(TVCalcul& aVariant, const std::string& aMeteoFile, const std::vector<TFigure>& aFigures) {
  std::vector<double> y(aFigures.size(), 0.0);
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
  for (size_t k = 0; k < aFigures.size(); ++k)
    if (L.Contains(aFigures[k].Var)) y[k] = L.ValueN(aFigures[k].Var, 14, vaYear, aFigures[k].Unit, 1.0);
  return y;
}

struct TSaveCase {
  const char* Name;
  // The demo project whose first variant runs, and the figures of its year.
  const char* Project;
  const std::vector<TFigure>* Year;
  std::function<std::unique_ptr<TObjPV>()> Component;
  // A component the variant needs with it, put in both runs as picked (none: empty).
  std::function<std::unique_ptr<TObjPV>()> With = {};
};

TEST(ComponentSaveRun, TheYearAfterSavingAndReopeningIsTheYearBefore) {
  RegisterComponentClasses();
  test::TTempFolder dir;
  const std::string meteoFile = test::ImportDemoMeteo(dir);
  ASSERT_FALSE(meteoFile.empty());
  const char* grid = "Greensboro_Demo.PRJ";
  const char* house = "Greensboro_StandAlone.PRJ";
  const char* village = "Greensboro_Pumping.PRJ";
  const TSaveCase cases[] = {
      // A module that reaches its Pmpp coefficient through the temperature coefficient of Gamma.
      {"module picked from the list", grid, &kGridYear,
       [] { return DatabaseComponent(pvModule, "Mono 400 Wp 108 half-cells"); }},
      {"module of the demo's file", grid, &kGridYear,
       [] { return DemoComponent(pvModule, "PVModules/Tarvik_TarvikDemo400M.pan"); }},
      {"inverter picked from the list", grid, &kGridYear, [] { return DatabaseComponent(pvGInverter, "Grid 5 kW 1 MPPT"); }},
      {"inverter of the demo's file", grid, &kGridYear,
       [] { return DemoComponent(pvGInverter, "Inverters/Generic_Grid_5kW.OND"); }},
      {"battery picked from the list", house, &kStandAloneYear,
       [] { return DatabaseComponent(pvBattery, "Lead-acid OPzS 2V 500Ah"); }},
      {"battery of the demo's file", house, &kStandAloneYear,
       [] { return DemoComponent(pvBattery, "Batteries/Tarvik_DemoOPzS2V500Ah.BTR"); }},
      {"controller picked from the list", house, &kStandAloneYear,
       [] { return DatabaseComponent(pvRegulator, "Universal controller, MPPT converter"); }},
      {"controller of the demo's file", house, &kStandAloneYear,
       [] { return DemoComponent(pvRegulator, "Regulators/Tarvik_DemoPWM48V60A.RLT"); }},
      // A deep-well pump of the list for the village's well; its AC motor needs the list's inverter for pumps.
      {"pump picked from the list", village, &kPumpingYear,
       [] { return DatabaseComponent(pvPump, "Deep well helical AC 1.5 kW"); },
       [] { return DatabaseComponent(pvRegulPumping, "SPC-Inverter 5.5 kW"); }},
      {"pump of the demo's file", village, &kPumpingYear,
       [] { return DemoComponent(pvPump, "Pumps/Demo_Centrifugal_1kW.PMP"); }},
      // A universal controller: its converter's output voltage is its own, not the battery's.
      {"pump controller picked from the list", village, &kPumpingYear,
       [] { return DatabaseComponent(pvRegulPumping, "Universal controller, MPPT DC converter"); }},
      {"pump controller of the demo's file", village, &kPumpingYear,
       [] { return DemoComponent(pvRegulPumping, "RegulPmp/Tarvik_DemoMPPT1200W.RLP"); }},
  };
  for (const TSaveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TVCalcul> before = test::LoadDemoVariant("VC0", c.Project);
    std::unique_ptr<TVCalcul> after = test::LoadDemoVariant("VC0", c.Project);
    ASSERT_TRUE(before && after);
    std::unique_ptr<TObjPV> picked = c.Component();
    ASSERT_NE(picked, nullptr);
    test::TTempFolder saved;
    std::unique_ptr<TObjPV> reopened = SavedAndReopened(*picked, saved);
    ASSERT_NE(reopened, nullptr);
    if (c.With) {
      PutInVariant(*before, c.With());
      PutInVariant(*after, c.With());
    }
    PutInVariant(*before, std::move(picked));
    PutInVariant(*after, std::move(reopened));
    const std::vector<double> b = RunYear(*before, meteoFile, *c.Year);
    const std::vector<double> a = RunYear(*after, meteoFile, *c.Year);
    // The first figure is what the system gives (energy or water): a year that ran.
    ASSERT_GT(b[0], 100.0);
    for (size_t k = 0; k < b.size(); ++k)
      EXPECT_NEAR(a[k], b[k], 1e-9 * (1.0 + std::abs(b[0]))) << VarIdentName((*c.Year)[k].Var);
  }
}

}  // namespace
}  // namespace tarvik
