// A year of a grid-connected variant like the demo's (26 modules of 400 W on two 5 kW inverters at Greensboro,
// tilt 30 degrees) on a smooth synthetic year of weather: the whole run (meteo, transposition, optical chain, module
// operating point, losses, inverters, AC side, accumulation), the frame without the system step and the same with
// four such sub-arrays, on objects made here (bench_tools times the demo's variants with their preparation, and the
// batch command's lines).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "components/component_registry.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "simulation/engine/pumping/system_model_adapters.h"
#include "simulation/engine/run_vars.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"

#ifndef TARVIK_BENCH_DATA_DIR
#define TARVIK_BENCH_DATA_DIR "data"
#endif

namespace tarvik {
namespace {

constexpr double kDeg = std::numbers::pi / 180;

class TYearOwner : public TVarOwnerContext {
 public:
  explicit TYearOwner(tSystemType aKind) : fKind(aKind) {}
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
  tSystemType SystemType() const override { return fKind; }

 private:
  tSystemType fKind;
};

// Everything a year of the demo variant reads, built once and shared by the benchmarks.
struct TDemoYear {
  TMeteo Meteo;
  TMeteo Dark;  // the same year without irradiance: every hour costs what a night hour does
  TGeoSite Site;
  TPlanCapteurs Plane;
  TMainArray Array;
  TMainArray Array4;  // four such sub-arrays side by side, for the cost of one more sub-array
  TSysteme Systeme;
  TSysteme LimitedSysteme;  // a grid limit of 25 kW, below the 40 kW of Array4's inverters
  bool Ok = true;

  TDemoYear() {
    LimitedSysteme.SetBit(kSysBitPowerLimGrid, true);
    LimitedSysteme.PLimGrid = 25;
    FillYear(Meteo, 1.0);
    FillYear(Dark, 0.0);
    Site.Latitude = 36.1 * kDeg;
    Site.Longitude = -79.95 * kDeg;
    Site.TimeZone = -5;
    Plane.FieldType = ftFixedPlane;
    Plane.InclPlR = 30 * kDeg;
    Ok = AddSubArray(Array);
    Array.KTh = 29;
    Array.SoilingLoss = 0.02;
    for (int i = 0; i < 4 && Ok; ++i) Ok = AddSubArray(Array4);
    Array4.KTh = 29;
    Array4.SoilingLoss = 0.02;
  }

  // The demo's synthetic year, its irradiance scaled by aIrrad (0: a year of night hours, the temperatures kept).
  static void FillYear(TMeteo& bMeteo, double aIrrad) {
    bMeteo.DateDebF = TDate{23, 1, 1, 0, 0, 0};
    bMeteo.DateFinF = TDate{23, 12, 31, 23, 0, 0};
    bMeteo.NewVarMeteo();
    TVarSimulList& mv = *bMeteo.VarMeteo;
    for (TVarIdent v : {viGlobHor, viDiffHor, viT_Amb, viWindVel})
      if (!mv.Contains(v)) mv.CreateAndAddVarSimul(v, vaHour, vsMeas, smSingle);
    for (int h = 0; h < 8760; ++h) {
      const double day = h / 24, hod = h % 24;
      const double season = 0.65 + 0.35 * std::sin(2 * std::numbers::pi * (day - 80) / 365);
      const double len = 10 + 4 * season;  // hours of daylight
      const double x = (hod + 0.5 - (12.8 - len / 2)) / len;
      const double g = x > 0 && x < 1 ? 950 * season * std::sin(std::numbers::pi * x) * (0.75 + 0.25 * std::cos(day * 1.7))
                                      : 0.0;
      mv.VarSimulByIdent(viGlobHor)->SetValHorSingle(h + 1, g * 0.0036 * aIrrad);
      mv.VarSimulByIdent(viDiffHor)->SetValHorSingle(h + 1, 0.35 * g * 0.0036 * aIrrad);
      mv.VarSimulByIdent(viT_Amb)->SetValHorSingle(h + 1, 2 + 22 * season + 0.004 * g);
      mv.VarSimulByIdent(viWindVel)->SetValHorSingle(h + 1, 2.5);
    }
  }

  // The demo's sub-array: 2 strings of 13 modules on two 5 kW inverters.
  static bool AddSubArray(TMainArray& bArray) {
    auto sa = std::make_unique<TSubArray>(&bArray);
    sa->PVModule = std::make_unique<TPVModule>();
    sa->Inverter = std::make_unique<TGridInverter>();
    const std::string demo = std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/";
    const bool ok = sa->PVModule->ReadObjet(demo + "PVModules/Tarvik_TarvikDemo400M.pan") == 0 &&
                    sa->Inverter->ReadObjet(demo + "Inverters/Generic_Grid_5kW.OND") == 0;
    sa->NModSerie = 13;
    sa->NStringCh = 2;
    sa->NInverter = 2;
    sa->PMismMPP = 2;
    sa->LIDLoss = 1.5;
    sa->RSCablageCh = 413.6;
    // The resistance as given, not a loss percentage.
    sa->SetCalculBit(sa_bits::kWiringLossPC, false);
    sa->SetCalculBit(sa_bits::kWiringLDefault, false);
    sa->SetComponentsParentObj();
    bArray.AddSubArray(std::move(sa));
    return ok;
  }

  TRunObjects Objects(tSystemType aKind) {
    TRunObjects o;
    o.Meteo = &Meteo;
    o.Site = &Site;
    o.Plane = &Plane;
    o.Array = &Array;
    o.Systeme = &Systeme;
    o.SystemKind = aKind;
    o.DateDebS = Meteo.DateDebF;
    o.DateFinS = Meteo.DateFinF;
    return o;
  }
};

TDemoYear& Demo() {
  static TDemoYear demo;
  return demo;
}

// Arg: 1 the grid-connected run; 0 the same frame (meteo, sun, transposition, accumulation) without the system; 2
// the grid-connected run of the year without irradiance (what a night hour costs); 4
// the grid-connected run of an array of four demo sub-arrays; 5 the same under a grid limit of 25 kW (the
// sub-arrays' estimates and allowed powers every day hour). s_per_subarray: the time of the year per sub-array.
void BM_EngineDemoYear(benchmark::State& state) {
  TDemoYear& d = Demo();
  if (!d.Ok) {
    state.SkipWithError("demo components not found");
    return;
  }
  const tSystemType kind = state.range(0) >= 1 ? stGrid : stNone;
  TYearOwner owner(stGrid);
  TVarSimulList list(&owner);
  list.DateBeg = d.Meteo.DateDebF;
  list.DateEnd = d.Meteo.DateFinF;
  CreateRunVariables(list, &owner, stGrid);
  TRunObjects o = d.Objects(kind);
  if (state.range(0) >= 4) o.Array = &d.Array4;
  if (state.range(0) == 5) o.Systeme = &d.LimitedSysteme;
  if (state.range(0) == 2) o.Meteo = &d.Dark;
  o.VarList = &list;
  double eGrid = 0;
  for (auto _ : state) {
    TVariantRun run(o);
    TSimulation sim(run);
    benchmark::DoNotOptimize(sim.ExecSimulation());
    eGrid = list.ValueN(viE_Grid, 14, vaYear, uikWh, 1.0);
  }
  state.counters["E_Grid_kWh"] = eGrid;
  // The yearly figures an optimisation of the hour must keep (full precision with --benchmark_format=json).
  state.counters["GlobInc_kWh_m2"] = list.ValueN(viGlobInc, 14, vaYear, uikWh_m2, 1.0);
  state.counters["GlobEff_kWh_m2"] = list.ValueN(viGlobEff, 14, vaYear, uikWh_m2, 1.0);
  state.counters["EArrMPP_kWh"] = list.ValueN(viEArrMPP, 14, vaYear, uikWh, 1.0);
  state.counters["EArray_kWh"] = list.ValueN(viEArray, 14, vaYear, uikWh, 1.0);
  state.counters["variables"] = list.Count();
  if (kind == stGrid)
    state.counters["s_per_subarray"] = benchmark::Counter(
        o.Array->NSubArrays(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineDemoYear)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

// The demo's year with four rows of fixed sheds in front of the array: 2.0 m wide, 40 m long, 25 deg, pitch 5 m,
// facing the equator on flat ground, the beam shaded by the scene's linear table. Arg: 1 the scene's shading, 0 the
// same variant and plane without a scene (the reference the shading's cost is measured against). The tables are
// computed once before timing, as a stored scene brings them; each run still copies the scene and reads them.
// GlobShd_kWh_m2: the year's global on the plane after the near shadings (not booked without a scene).
void BM_EngineDemoYearSheds(benchmark::State& state) {
  TDemoYear& d = Demo();
  if (!d.Ok) {
    state.SkipWithError("demo components not found");
    return;
  }
  const bool withScene = state.range(0) == 1;
  TVCalcul v(std::make_shared<TProjet>(false));
  v.SetBit(kVCBitBatchUsed, true);
  auto sheds = [](TPlanCapteurs& p) {
    p.FieldType = ftFixedPlane;
    p.InclPlR = p.InclPlMulti[1] = 25 * kDeg;
  };
  TPlanCapteurs plane;
  sheds(plane);
  sheds(*v.fLegacyEnIncidente->PlanCapteurs);
  if (withScene) {
    v.ShdScene = std::make_unique<TShdScene>();
    auto* scene = static_cast<TShdScene*>(v.ShdScene.get());
    scene->SetParentObj(&v);
    auto rows = std::make_unique<TShdShedField>();
    rows->NTablesInArray = 4;
    rows->LongShed = 40.0;
    rows->LargShed = 2.0;
    rows->Cadre = {0, 0, 0, 0};
    rows->DInclin = 25 * kDeg;
    rows->PitchNS = 5.0;
    rows->ConstruitObjet3D();
    scene->AddObject(std::move(rows));
    scene->FindOrientInFields(true);
    scene->SetSimulShadings(true, false);
    if (!scene->CalculTablesOmbrageMultiThread(kShdTableKinds)) {
      state.SkipWithError("the sheds' tables could not be computed");
      return;
    }
  }
  TYearOwner owner(stGrid);
  TVarSimulList list(&owner);
  list.DateBeg = d.Meteo.DateDebF;
  list.DateEnd = d.Meteo.DateFinF;
  CreateRunVariables(list, &owner, stGrid);
  TRunObjects o = d.Objects(stGrid);
  o.Plane = &plane;
  o.Variant = &v;
  o.VarList = &list;
  for (auto _ : state) {
    TVariantRun run(o);
    TSimulation sim(run);
    benchmark::DoNotOptimize(sim.ExecSimulation());
  }
  state.counters["E_Grid_kWh"] = list.ValueN(viE_Grid, 14, vaYear, uikWh, 1.0);
  state.counters["GlobInc_kWh_m2"] = list.ValueN(viGlobInc, 14, vaYear, uikWh_m2, 1.0);
  state.counters["GlobShd_kWh_m2"] = list.ValueN(viGlobShd, 14, vaYear, uikWh_m2, 1.0);
}
BENCHMARK(BM_EngineDemoYearSheds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A stand-alone and a pumping system on the same year and site: the demo's 48 V OPzS battery with its PWM
// controller and household (6 modules), and the demo's 1 kW pump behind an MPPT converter lifting lake water 10 m
// for the demo village (4 modules). Arg 0: stand-alone, 1: pumping.
struct TKindYear {
  TMainArray Array;
  TSysteme Systeme;
  TUserNeeds Needs;
  bool Ok = true;

  template <class T>
  static std::unique_ptr<T> Read(const std::string& aRelative, bool& bOk) {
    std::unique_ptr<TObjPV> obj;
    (void)ReadObjetPV(T().ObjPVType, std::string(TARVIK_BENCH_DATA_DIR) + "/DataRO/Demo/" + aRelative, obj);
    auto* t = dynamic_cast<T*>(obj.get());
    if (t == nullptr) {
      bOk = false;
      return nullptr;
    }
    obj.release();
    return std::unique_ptr<T>(t);
  }

  explicit TKindYear(bool aPumping) {
    // The component classes and the system's view of them, as the programs register them at start-up.
    RegisterComponentClasses();
    RegisterUserNeedsClass();
    RegisterSystemModelAdapters();
    auto sa = std::make_unique<TSubArray>(&Array);
    sa->PVModule = Read<TPVModule>("PVModules/Tarvik_TarvikDemo400M.pan", Ok);
    sa->NModSerie = 2;
    sa->NStringCh = aPumping ? 2 : 3;
    sa->NInverter = 1;
    sa->SetCalculBit(sa_bits::kWiringLossPC, false);
    sa->SetCalculBit(sa_bits::kWiringLDefault, false);
    if (auto n = Read<TUserNeeds>(aPumping ? "Needs/Demo_Water_Village.LOD" : "Needs/Demo_Household.LOD", Ok))
      Needs.CopyInst(*n);
    if (aPumping) {
      auto c = std::make_unique<TPmpController>();
      c->TypeRegulPmp = rpMPPT_DCConv;
      c->Converter = std::make_unique<TConverter>(c.get());
      c->SetConverterFromType(rpMPPT_DCConv);
      c->Converter->PNomConv = 1.2;
      c->Converter->VMppMin = 40;
      c->Converter->VMPPMax = 150;
      c->Converter->PThresh = 20;
      (void)c->Converter->SetAutoProfile(0, false);
      sa->Controller = std::move(c);
      Systeme.SystemType = stPumping;
      Systeme.Pump = Read<TPump>("Pumps/Demo_Centrifugal_1kW.PMP", Ok);
      Systeme.PmpSystLayout = plLake;
      Systeme.StaticDepth = -10;
      Systeme.TankVolume = 20;
      Systeme.TankDiameter = 3;
    } else {
      auto c = Read<TSAController>("Regulators/Tarvik_DemoPWM48V60A.RLT", Ok);
      auto b = Read<TBattery>("Batteries/Tarvik_DemoOPzS2V500Ah.BTR", Ok);
      if (c && b) {
        (void)c->SetAssociatedBattery(b.get());
        if (c->SpecSOCThresholds())
          c->SetVRefFromSOCThresholds(b.get(), c->IMax_ChargeSpec, c->IMax_DischSpec, c->IMax_BackUpSpec,
                                      c->RegTempBRef);
      }
      sa->Controller = std::move(c);
      Systeme.SystemType = stBattery;
      Systeme.SetBit(kSysBitBattery, true);
      Systeme.Batterie = std::move(b);
      Systeme.NBattSerie = 24;
    }
    sa->SetComponentsParentObj();
    Array.AddSubArray(std::move(sa));
    Array.KTh = 29;
  }
};

void BM_EngineKindYear(benchmark::State& state) {
  TDemoYear& d = Demo();
  const bool pumping = state.range(0) == 1;
  static TKindYear standAlone(false), pump(true);
  TKindYear& k = pumping ? pump : standAlone;
  if (!d.Ok || !k.Ok) {
    state.SkipWithError("demo components not found");
    return;
  }
  const tSystemType kind = pumping ? stPumping : stBattery;
  TYearOwner owner(kind);
  TVarSimulList list(&owner);
  list.DateBeg = d.Meteo.DateDebF;
  list.DateEnd = d.Meteo.DateFinF;
  CreateRunVariables(list, &owner, kind);
  TRunObjects o = d.Objects(kind);
  o.Array = &k.Array;
  o.Systeme = &k.Systeme;
  o.UserNeeds = &k.Needs;
  o.VarList = &list;
  double useful = 0;
  for (auto _ : state) {
    TVariantRun run(o);
    TSimulation sim(run);
    benchmark::DoNotOptimize(sim.ExecSimulation());
    useful = list.ValueN(pumping ? viWPumped : viE_User, 14, vaYear, pumping ? uiNone : uikWh, 1.0);
  }
  state.counters[pumping ? "WPumped_m3" : "E_User_kWh"] = useful;
  state.counters["GlobInc_kWh_m2"] = list.ValueN(viGlobInc, 14, vaYear, uikWh_m2, 1.0);
  state.counters["GlobEff_kWh_m2"] = list.ValueN(viGlobEff, 14, vaYear, uikWh_m2, 1.0);
  state.counters["EArrMPP_kWh"] = list.ValueN(viEArrMPP, 14, vaYear, uikWh, 1.0);
  state.counters["EArray_kWh"] = list.ValueN(viEArray, 14, vaYear, uikWh, 1.0);
}
BENCHMARK(BM_EngineKindYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The variable groups of a grid-connected hour alone, on the run variables of a grid system: each sub-array's
// incident, loss, output and grid values added to the system's, then handed back, for a year. Arg: sub-arrays (one:
// the whole array's values pass through as they stand, as the engine lets them).
void BM_HourGroupsYear(benchmark::State& state) {
  TYearOwner owner(stGrid);
  TVarSimulList list(&owner);
  list.DateBeg = TDate{23, 1, 1, 0, 0, 0};
  list.DateEnd = TDate{23, 12, 31, 23, 0, 0};
  CreateRunVariables(list, &owner, stGrid);
  (void)list.InitSimulData(smSimul);
  THourVars v;
  v.Bind(list);
  const int subArrays = static_cast<int>(state.range(0));
  const bool passThrough = subArrays == 1 && v.ArrayGroupsPassThrough();
  const double frac = 1.0 / subArrays;
  double sum = 0;
  for (auto _ : state) {
    for (int h = 0; h < 8760; ++h) {
      v.StartHour();
      v.Incident.Clear(1 | 2 | 4);
      for (int i = 0; i < subArrays; ++i) {
        for (TVarIdent id : kArrayLossVarIdents) v.SetH(id, 0.001 * h + i);
        for (TVarIdent id : kInverterGridVarIdents) v.SetH(id, 0.002 * h + i);
        v.SetH(viGlobInc, 0.5);
        v.Incident.AccumHA(frac, false);
        if (!passThrough) v.AccumArrayGroupsHA(frac);
      }
      v.TransferGroupsAH(passThrough);
      sum += v.H(viE_Grid);
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_HourGroupsYear)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvik
