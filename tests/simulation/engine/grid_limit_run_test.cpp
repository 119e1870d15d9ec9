// The grid limitation in the run of a grid-connected variant: two sub-arrays of the demo's 400 W modules on 5 kW
// inverters, one twice as loaded as the other, under a grid limit that the array's 20 kW of inverters exceed. Each
// hour the least loaded sub-array gives up its allowed power first, the allowed powers add up to the limit, no hour
// injects more than the limit, the loss booked for the limitation is the energy the grid did not get, and the
// balances close. A variant without a limit keeps its inverters' full power. Sungrow optimizers, which hold the
// strings to what the inverter input is allowed, book their part of the limitation as well. A battery charging in
// the hour raises the inverters' limit by what it takes, and the grid still gets no more than its limit.
#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "../../common/temp_folder.h"
#include "kind_run_fixture.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project_fakes.h"
#include "project/vendor/array_parts.h"
#include "project/vendor/huawei.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "simulation/engine/simulation.h"
#include "simulation/engine/variant_run.h"
#include "project/variant_checks/energy_balances.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "util/math/profile.h"

namespace tarvik {
namespace {

using kind_run_test::AddGridSubArray;
using kind_run_test::kDeg;
using kind_run_test::kWm2;

// Three clear June days at Greensboro: a bell of global from 6:00 to 18:00 peaking at 950 W/m², a fifth diffuse.
struct TWeather : kind_run_test::TWeather {
  TWeather() : kind_run_test::TWeather(TDate{23, 6, 20, 0, 0, 0}, 3, 950, 0.2, 20, 1) {}
};

// Sub-array 1: 2 strings of 13 modules on two inverters (5.2 kWp per 5 kW inverter); sub-array 2: 4 strings on
// two inverters (10.4 kWp per inverter). No array losses.
struct TTwoLoads {
  TMainArray Array;
  TTwoLoads() {
    for (int strings : {2, 4}) AddGridSubArray(Array, strings, 2);
    Array.KTh = 29;
    Array.KThVent = 0;
  }
};

// What each hour left: the largest injection, and at the limited hours the allowed powers with the estimates.
class TWatchedRun : public TVariantRun {
 public:
  using TVariantRun::TVariantRun;
  tErrorRec HourlyOutputs() override {
    Watch();
    return {};
  }
  void Watch() {
    MaxGridkW = std::max(MaxGridkW, V.H(viE_Grid) / 3.6);
    TSubArraySim& s1 = Sub(1);
    TSubArraySim& s2 = Sub(2);
    if (Huawei) {
      // Allowed power per input, and of the whole sub-array over its inputs.
      const double l1 = s1.Hour.PNomAC_MPPTLow, l2 = s2.Hour.PNomAC_MPPTLow;
      const double n1 = static_cast<double>(s1.Inputs.size()), n2 = static_cast<double>(s2.Inputs.size());
      if (!s1.Hour.GridLimited && !s2.Hour.GridLimited) {
        if (V.H(viGlobHor) > 0) {
          FreeLow1 = std::max(FreeLow1, l1);
          FreeLow2 = std::max(FreeLow2, l2);
          // Each input's own allowed power, from the inverter input it is wired to.
          for (TSubArraySim* s : {&s1, &s2})
            for (const TInputSim& in : s->Inputs)
              InputLow.push_back(HuaweiHourInputPNomAC(in.HuaweiPNomAC, in.HuaweiMPPTUsed, s->Hour.PNomAC_InMPPT,
                                                       s->Hour.PNomAC_MPPTHigh, -1));
        }
        return;
      }
      ++LimitedHours;
      SumError = std::max(SumError, std::fabs(l1 * n1 + l2 * n2 - LimitkW * 1.002));
      if (!s2.Hour.GridLimited) {
        ++FirstOnlyHours;
        EXPECT_NEAR(l2, FreeLow2, 0.05);
      }
      return;
    }
    if (Sharing) {
      // Two inverters each: the type's 20 kW stay whole, shared in the ratio of the orientations' irradiance.
      const double p1 = s1.Hour.PNomAC_InMPPT, p2 = s2.Hour.PNomAC_InMPPT;
      ShareSumError = std::max(ShareSumError, std::fabs(2 * p1 + 2 * p2 - 20));
      (void)PrepareOrientation(1);
      const double g1 = S.GlobInc;
      (void)PrepareOrientation(2);
      const double g2 = S.GlobInc;
      if (g1 + g2 > 0.1 && g2 > 1e-6) {
        EXPECT_NEAR(p1 / p2, g1 / g2, 1e-6 * g1 / g2);
        if (g1 > 1.2 * g2) ++EastHours;
        if (g2 > 1.2 * g1) ++WestHours;
      }
      return;
    }
    if (!s1.Hour.GridLimited && !s2.Hour.GridLimited) return;
    ++LimitedHours;
    // Every input of a sub-array carries the same strings: the lower limit is every input's.
    const double l1 = s1.Hour.PNomAC_MPPTLow * 2, l2 = s2.Hour.PNomAC_MPPTLow * 2;
    // A battery below 94.5 % at the start of the hour takes what it has room for up to 95 % of its BatterykWh, at
    // most the charger's 2 kW, and the charger's flat 3 % on top.
    double charge = 0;
    if (BatterykWh > 0 && V.H(viSOC_Beg) < 0.945) {
      charge = std::min(2.0, (0.95 - V.H(viSOC_Beg)) * BatterykWh) / 0.97;
      ++ChargingHours;
      // The battery got what it had room for, within the 0.1 % of SOC its charging time is searched to.
      if (std::fabs(V.H(viEBatCh) / 3.6 - charge * 0.97) < 0.05) ++FullChargeHours;
    }
    // The inverters may deliver the limit and 0.2 % more (no AC loss, auxiliaries or load here).
    SumError = std::max(SumError, std::fabs(l1 + l2 - (LimitkW + charge) * 1.002));
    const double a1 = PreEArrMPP(1), a2 = PreEArrMPP(2);
    if (s2.Hour.GridLimited) {
      // Lowered together: both at the same load.
      ++BothHours;
      EXPECT_TRUE(s1.Hour.GridLimited);
      EXPECT_NEAR(a1 / l1, a2 / l2, 1e-3 * a2 / l2);
    } else {
      // The less loaded alone, never beyond the other's load; the other keeps its inverters' power.
      ++FirstOnlyHours;
      EXPECT_NEAR(l2, 10, 1e-9);
      EXPECT_LE(a1 / l1, a2 / l2 + 1e-4);
    }
  }
  bool Sharing = false;
  bool Huawei = false;
  double FreeLow1 = 0, FreeLow2 = 0;
  std::vector<double> InputLow;  // Huawei: each input's own allowed power at the free hours, inputs in order
  int EastHours = 0, WestHours = 0;
  double ShareSumError = 0;
  double LimitkW = 0, MaxGridkW = 0, SumError = 0;
  int LimitedHours = 0, FirstOnlyHours = 0, BothHours = 0;
  double BatterykWh = 0;  // a grid storage's battery, when the variant has one
  int ChargingHours = 0, FullChargeHours = 0;
};

// A run of the array under a grid limit of aLimitkW (none when 0), on a plane tilted 30 deg toward the equator or
// on two planes facing east and west; aSetup completes the system and the run's objects before the run.
struct TLimitSetUp {
  double BatterykWh = 0;  // a grid storage's battery, set by aSetup
  bool Huawei = false;    // set by aSetup
};
struct TLimitRun : TLimitSetUp, kind_run_test::TRunOf<TWatchedRun> {
  TLimitRun(TWeather& aWeather, TMainArray& aArray, double aLimitkW, bool aEastWest = false,
            const std::function<void(TLimitRun&, TRunObjects&)>& aSetup = {})
      : TRunOf(aWeather.Meteo, aArray, 30, stGrid, [&](TRunOf&, TRunObjects& o) {
          // A grid run without a user: no needs.
          o.UserNeeds = nullptr;
          if (aEastWest) {
            const double tilts[2] = {30 * kDeg, 30 * kDeg}, azims[2] = {-90 * kDeg, 90 * kDeg};
            Plane.SetFixedMultiOrientations(tilts, azims, 2);
          }
          if (aLimitkW > 0) {
            Systeme.SetBit(kSysBitPowerLimGrid, true);
            Systeme.PLimGrid = aLimitkW;
            Systeme.LimGrSeparLoss = true;
          }
          if (aSetup) aSetup(*this, o);
        }) {
    Run->LimitkW = aLimitkW;
    Run->Sharing = aEastWest;
    Run->BatterykWh = BatterykWh;
    Run->Huawei = Huawei;
    Simulate();
  }
};

TEST(GridLimitRun, LeastLoadedFirstAllowedPowersAtTheLimitAndTheLossIsWhatTheGridMisses) {
  TWeather w;
  TTwoLoads free;
  TLimitRun unlimited(w, free.Array, 0);
  // Without a limit nothing is lowered, and the 20 kW of inverters inject more than the coming limit.
  EXPECT_EQ(unlimited.Run->LimitedHours, 0);
  EXPECT_GT(unlimited.Run->MaxGridkW, 17);
  EXPECT_NEAR(unlimited.Total(viEGrdLim), 0, 1e-9);

  // At 16 kW, sub-array 1 (half as loaded: 0.9 against 1.8 at noon) is lowered alone, to about 6 kW, and
  // sub-array 2 keeps its 10 kW; at 12 kW, sub-array 1 goes down to sub-array 2's load (5 kW) and then both share
  // the rest at equal load.
  for (const double limit : {16.0, 12.0}) {
    SCOPED_TRACE(limit);
    TTwoLoads limited;
    TLimitRun r(w, limited.Array, limit);
    TWatchedRun& run = *r.Run;
    ASSERT_GT(run.LimitedHours, 3);
    EXPECT_GT(limit > 14 ? run.FirstOnlyHours : run.BothHours, 0);
    EXPECT_LT(run.SumError, 0.01);
    EXPECT_LE(run.MaxGridkW, limit + 1e-6);
    // The run counts its diagnosed hours itself: the system, which runs of a batch share, is left as it was.
    EXPECT_GT(run.NLogGridLimit, 0);
    EXPECT_EQ(r.Systeme.NLogGridLimit, 0);
    // The energy the grid did not get is the limitation's loss, booked apart from the inverter's overload. The loss
    // is counted at the inverters' input: the grid misses it after their efficiency (97.8 % European, 98.2 % at
    // best).
    const double lost = unlimited.Total(viE_Grid) - r.Total(viE_Grid);
    ASSERT_GT(lost, 0);
    EXPECT_GT(lost / r.Total(viEGrdLim), 0.96);
    EXPECT_LT(lost / r.Total(viEGrdLim), 0.99);
    // The inverters' own overload is what it was without the limit.
    EXPECT_NEAR(r.Total(viIL_Pmax), unlimited.Total(viIL_Pmax), 1e-3 * unlimited.Total(viIL_Pmax));
    TResultCheckContext ctx;
    ctx.SimulationDone = true;
    ctx.SystemType = stGrid;
    ctx.PNomPV = limited.Array.PNomPV(0, 0);
    ctx.PNomRef = ctx.PNomPV;
    ctx.ModulesArea = limited.Array.SubArray(1)->ModulesArea(0) + limited.Array.SubArray(2)->ModulesArea(0);
    ctx.Version = TVersion{8, 2, 0};
    const tErrorRec balances = VerifSimulBalances(*r.List, ctx);
    EXPECT_TRUE(balances.HasNoErrorOrWarning()) << balances.EMessage << "\n" << balances.EAdvice;
  }
}

// Sungrow optimizers (one per module, 600 W, a flat 99 %) on the more loaded sub-array: they, not its inverters,
// hold its strings to the allowed power, so the grid limitation's share of that overload is theirs to book.
void AddSungrowOptimizers(TSubArray& aSub) { kind_run_test::AddFlatOptimizers(aSub, opSungrow, 0.6); }

TEST(GridLimitRun, SungrowOptimizersBookTheirShareOfTheLimitation) {
  TWeather w;
  TTwoLoads free;
  AddSungrowOptimizers(*free.Array.SubArray(2));
  TLimitRun unlimited(w, free.Array, 0);
  EXPECT_EQ(unlimited.Run->LimitedHours, 0);
  EXPECT_NEAR(unlimited.Total(viEGrdLim), 0, 1e-9);
  // The optimizers clip sub-array 2's 10.4 kWp to its inverters' 10 kW at noon: an overload without any limit.
  const double overload = unlimited.Total(viIL_Pmax);
  EXPECT_GT(overload, 0);

  TTwoLoads limited;
  AddSungrowOptimizers(*limited.Array.SubArray(2));
  // At 12 kW both sub-arrays are lowered at noon: sub-array 2 below its optimizers' output.
  TLimitRun r(w, limited.Array, 12);
  ASSERT_GT(r.Run->BothHours, 0);
  EXPECT_LE(r.Run->MaxGridkW, 12 + 1e-6);
  const double lost = unlimited.Total(viE_Grid) - r.Total(viE_Grid);
  ASSERT_GT(lost, 0);
  // The whole loss is booked for the limitation, the optimizers' share included (counted before the inverters'
  // efficiency, as the inverters' own share), and the overload left is what it was without the limit.
  EXPECT_GT(lost / r.Total(viEGrdLim), 0.96);
  EXPECT_LT(lost / r.Total(viEGrdLim), 0.99);
  EXPECT_NEAR(r.Total(viIL_Pmax), overload, 2e-2 * overload);
  TResultCheckContext ctx;
  ctx.SimulationDone = true;
  ctx.SystemType = stGrid;
  ctx.PNomPV = limited.Array.PNomPV(0, 0);
  ctx.PNomRef = ctx.PNomPV;
  ctx.ModulesArea = limited.Array.SubArray(1)->ModulesArea(0) + limited.Array.SubArray(2)->ModulesArea(0);
  ctx.Version = TVersion{8, 2, 0};
  const tErrorRec balances = VerifSimulBalances(*r.List, ctx);
  EXPECT_TRUE(balances.HasNoErrorOrWarning()) << balances.EMessage << "\n" << balances.EAdvice;
}

// A 48 kWh battery (4 x 12 V x 1000 Ah, ideal) behind a 2 kW charger of a flat 97 %, for self-consumption without
// any load: it fills on the first day (from 60 %, at 2 kW an hour) and stays full afterwards.
struct TStorage {
  testing::FakeVariant Variant;
  TGridStorage Storage{&Variant};
  void Attach(TLimitRun& r, TRunObjects& o) {
    TSysteme& sys = r.Systeme;
    sys.SetParentObj(&Variant);
    Variant.system = &sys;
    Variant.storage = &Storage;
    sys.SetBit(kSysBitGridStorage, true);
    sys.Batterie = std::make_unique<TObjPV>(pvBattery);
    sys.NomFBattery = "Ideal.BTR";
    auto batt = std::make_unique<testing::IdealBattery>();
    batt->cap = 1000;
    sys.SetBatteryModel(std::move(batt));
    sys.NBattSerie = 4;
    sys.NBattParall = 1;
    Storage.Strategy = gsSelfConsumption;
    Storage.PMaxCharge = 2;
    Storage.PMaxDisch = 2;
    EXPECT_TRUE(Storage.Transfer_To_Controllers().HasNoErrorOrWarning());
    TProfile* p = Storage.BattCharger->NewOwnProfile();
    p->Mode = 1;
    p->RAZTableC(2);
    p->AddPoint(0, 0);
    p->AddPoint(10000, 0.97 * 10000);
    p->Compile(kPrfOptSortUnique | kPrfOptKeepNPtsEff);
    for (TVarIdent v : {viEBatCh, viEBatDis, viCapaEff, viU_Batt, viChargON, viDischON, viCL_Chrg, viCL_InvB,
                        viE_Avail, viEAvailB, viEUnused, viCL_Over, viE_Miss, viT_LOL, viE_User, viEFrGrid, viSOCmean,
                        viSOC_Beg, viSOC_End, viSOWCycl, viSOWStat})
      if (!r.List->Contains(v)) r.List->AddVariable(v);
    o.GridStorage = &Storage;
    r.BatterykWh = 48;
  }
};

TEST(GridLimitRun, AChargingBatteryRaisesTheInvertersLimitByWhatItTakes) {
  TWeather w;
  TTwoLoads a;
  TStorage st;
  TLimitRun r(w, a.Array, 12, false, [&](TLimitRun& run, TRunObjects& o) { st.Attach(run, o); });
  TWatchedRun& run = *r.Run;
  ASSERT_GT(run.LimitedHours, 6);
  // The first day's limited hours find the battery charging, the later days' full.
  ASSERT_GT(run.ChargingHours, 1);
  EXPECT_LT(run.ChargingHours, run.LimitedHours);
  EXPECT_LT(run.SumError, 0.01);
  EXPECT_EQ(run.FullChargeHours, run.ChargingHours);
  // The battery took its charge and the grid still got no more than its limit.
  EXPECT_GT(r.Total(viEBatCh) / 3.6, 16);
  EXPECT_LE(run.MaxGridkW, 12 + 1e-6);
  EXPECT_EQ(st.Storage.NBalanceErrors, 0);
}

// A universal battery is laid out at the start of the run for the pack asked for: 48 V and 400 Ah of 2 V lead-acid
// cells are 4 blocks of 6 cells in series and, at 250 Ah a block at most, 2 strings.
TEST(GridLimitRun, AUniversalBatteryIsLaidOutWhenTheRunStarts) {
  TWeather w;
  TTwoLoads a;
  TStorage st;
  TLimitRun r(w, a.Array, 12, false, [&](TLimitRun& run, TRunObjects& o) {
    st.Attach(run, o);
    auto* batt = dynamic_cast<testing::IdealBattery*>(run.Systeme.BatteryModel());
    ASSERT_NE(batt, nullptr);
    batt->universal = true;
    run.Systeme.BattVoltage_Syst = 48;
    run.Systeme.BattCapacity_Syst = 400;
  });
  EXPECT_EQ(r.Systeme.NBattSerie, 4);
  EXPECT_EQ(r.Systeme.NBattParall, 2);
}

// At the start of a run the storage battery counts its charge against its slow-discharge capacity (the ten-hour
// one when it states none), and a grid system that can neither store nor use its energy on site injects it all,
// whatever no-injection option it was stored with.
TEST(GridLimitRun, TheRunStartsTheBatteryOnItsSlowCapacityAndAPlainSystemInjecting) {
  struct TCase {
    bool Storage;
    double Cap100, LastDisch;  // Ah
  };
  for (const TCase& c : {TCase{true, 1200, 1200}, TCase{true, 0, 1000}, TCase{false, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.Storage) + " " + std::to_string(c.Cap100));
    TWeather w;
    TTwoLoads a;
    TStorage st;
    testing::IdealBattery* batt = nullptr;
    TLimitRun r(w, a.Array, 0, false, [&](TLimitRun& run, TRunObjects& o) {
      run.Systeme.SetBit(kSysBitNoGridInjection, true);
      if (!c.Storage) return;
      st.Attach(run, o);
      batt = dynamic_cast<testing::IdealBattery*>(run.Systeme.BatteryModel());
      ASSERT_NE(batt, nullptr);
      batt->cap100 = c.Cap100;
    });
    EXPECT_EQ(r.Systeme.IsNoGridInjection(), c.Storage);
    if (!c.Storage) continue;
    ASSERT_NE(batt, nullptr);
    EXPECT_EQ(batt->capacityMode, cmLastDischAver);
    EXPECT_DOUBLE_EQ(batt->lastDisch, c.LastDisch);
  }
}

// Huawei: two sub-arrays of the 400 W modules, one optimizer (450 W, a flat 99 %) per module, on 10 kW inverters of
// two inputs. Sub-array A has 2 strings of 13, each alone on an inverter (one input used per inverter); sub-array B
// has 4 strings, two on each input of one inverter. The inverter list is wired by hand; the rules come from a
// small file of the fixture.
struct THuaweiArray {
  test::TTempFolder Dir;
  TMainArray Array;
  THuaweiArray() {
    RegisterArrayParts();
    Array.HWInverterList = CreateArrayPart(apHWInverterList, &Array);
    int id = 1;
    for (int strings : {2, 4}) {
      auto sa = std::make_unique<TSubArray>(&Array);
      sa->PVModule = std::make_unique<TPVModule>();
      EXPECT_EQ(sa->PVModule->ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) +
                                        "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan"),
                0);
      sa->Inverter = std::make_unique<TGridInverter>();
      EXPECT_EQ(sa->Inverter->ReadObjet(std::string(TARVIK_TEST_DATA_DIR) + "/vendor/Huawei_SUN2000-10KTL-M1.OND"),
                0);
      sa->NomFPann = "Tarvik_TarvikDemo400M.pan";
      sa->NomFInverter = "Huawei_SUN2000-10KTL-M1.OND";
      sa->NModSerie = 13;
      sa->NStringCh = strings;
      sa->NInverter = strings == 2 ? 2 : 1;
      sa->SubArrayID = id++;
      kind_run_test::WithoutArrayLosses(*sa);
      kind_run_test::AddFlatOptimizers(*sa, opHuawei, 0.45);
      sa->Optimizer->OptimizType = opHuawei;
      sa->Optimizer->Commercial->Model = "SUN2000-450W-P2";
      sa->SetComponentsParentObj();
      Array.AddSubArray(std::move(sa));
    }
    Array.KTh = 29;
    Array.KThVent = 0;
    THWInverterList& hw = *Array.HWInverterList->HWList();
    std::string rules = "Inverter;NMPPT;Kinds;...\nSUN2000-10KTL-M1;2;3;4;25;1;2;10000;700;0.5;0.6;0.7;0.8;0;0;0;0\n";
    for (int k = 0; k < 30; ++k) rules += "SUN9999-FILLER;2;7;4;25;1;2;10000;600;0;0;0;0;0;0;0;0\n";
    std::ofstream(Dir.File(THWInverterList::kFileName)) << rules;
    EXPECT_TRUE(hw.ReadHWRulesFrom(Dir.File(THWInverterList::kFileName)).HasNoErrorOrWarning());
    EXPECT_TRUE(hw.CreateHWStringsList().HasNoErrorOrWarning());
    EXPECT_EQ(hw.NStrings(), 6);
    // Strings 1 and 2 are A's, 3 to 6 B's.
    auto inverter = [&](std::array<int32_t, 5> first, std::array<int32_t, 5> second) {
      THWInverter* inv = hw.AddInverter();
      inv->InverterID = hw.NInverters();
      inv->InverterModel = "SUN2000-10KTL-M1";
      inv->OptimizerModel = "SUN2000-450W-P2";
      inv->HWStringsID = first;
      inv->HWStrings2ID = second;
    };
    inverter({0, 1, 0, 0, 0}, {});
    inverter({0, 2, 0, 0, 0}, {});
    inverter({0, 3, 4, 0, 0}, {0, 5, 6, 0, 0});
    hw.UpdateNoInverters();
  }
};

TEST(GridLimitRun, HuaweiInputsShareTheirInvertersByTheInputsUsed) {
  TWeather w;
  THuaweiArray free;
  const THWInverterList& hw = *free.Array.HWInverterList->HWList();
  ASSERT_EQ(hw.NMPPTUsedPerInverter(1), 1);
  ASSERT_EQ(hw.NMPPTUsedPerInverter(2), 2);
  ASSERT_EQ(free.Array.SubArray(1)->NMPPTInputs(), 2);
  ASSERT_EQ(free.Array.SubArray(2)->NMPPTInputs(), 2);
  auto huawei = [](TLimitRun& r, TRunObjects&) { r.Huawei = true; };
  TLimitRun unlimited(w, free.Array, 0, false, huawei);
  // Each input of A has a whole 10 kW inverter; each input of B half of one.
  EXPECT_NEAR(unlimited.Run->FreeLow1, 10, 0.1);
  EXPECT_NEAR(unlimited.Run->FreeLow2, 5, 0.05);
  EXPECT_EQ(unlimited.Run->LimitedHours, 0);
  // Each input's own inverter input gives it what its sub-array's share does: A's inputs are alone on their
  // inverters, B's two alike on theirs.
  const std::vector<double>& own = unlimited.Run->InputLow;
  ASSERT_GE(own.size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(own[k], k < 2 ? 10 : 5, 0.1) << "input " << k;
  EXPECT_GT(unlimited.Run->MaxGridkW, 16);

  // At 16 kW the 30 kW of inverters are lowered: A first (10.4 kWp on 20 kW, against B's 20.8 kWp on 10 kW).
  THuaweiArray limited;
  TLimitRun r(w, limited.Array, 16, false, huawei);
  TWatchedRun& run = *r.Run;
  ASSERT_GT(run.LimitedHours, 3);
  EXPECT_GT(run.FirstOnlyHours, 0);
  EXPECT_LT(run.SumError, 0.01);
  EXPECT_LE(run.MaxGridkW, 16 + 1e-6);
  const double lost = unlimited.Total(viE_Grid) - r.Total(viE_Grid);
  ASSERT_GT(lost, 0);
  EXPECT_GT(lost / r.Total(viEGrdLim), 0.95);
  EXPECT_LT(lost / r.Total(viEGrdLim), 1.0);
  TResultCheckContext ctx;
  ctx.SimulationDone = true;
  ctx.SystemType = stGrid;
  ctx.PNomPV = limited.Array.PNomPV(0, 0);
  ctx.PNomRef = ctx.PNomPV;
  ctx.ModulesArea = limited.Array.SubArray(1)->ModulesArea(0) + limited.Array.SubArray(2)->ModulesArea(0);
  ctx.Version = TVersion{8, 2, 0};
  const tErrorRec balances = VerifSimulBalances(*r.List, ctx);
  EXPECT_TRUE(balances.HasNoErrorOrWarning()) << balances.EMessage << "\n" << balances.EAdvice;
}

TEST(GridLimitRun, AnInverterTypeSharedBetweenOrientationsFollowsTheirIrradiance) {
  // East and west planes, one sub-array on each, both on the same inverter type sharing its power between
  // orientations: the morning gives the east inputs more, the afternoon the west ones, the type's total unchanged.
  TWeather w;
  TTwoLoads a;
  for (int i = 1; i <= 2; ++i) {
    TSubArray& sa = *a.Array.SubArray(i);
    sa.NStringCh = 2;
    sa.NoOrientation = i;
    sa.NInvMPPT = 2;
    sa.SetCalculBit(sa_bits::kOrientPNomSharing, true);
  }
  TLimitRun r(w, a.Array, 0, true);
  EXPECT_LT(r.Run->ShareSumError, 1e-9);
  EXPECT_GT(r.Run->EastHours, 3);
  EXPECT_GT(r.Run->WestHours, 3);
}

}  // namespace
}  // namespace tarvik
