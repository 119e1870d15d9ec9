// The grid-connected hour on a small array of the demo's 400 W modules and 5 kW inverters, over synthetic clear
// days at Greensboro: the energy balances close, a diffuse-only hour on a horizontal plane matches the figures
// worked out by hand, identical inputs computed once give the same energies as computed one by one, the weights of
// unequal inputs add up to one, an absurd wiring resistance gives no negative energy, self-consumption splits the
// hour's energy as the load asks, an off system, the auxiliaries and a monthly power factor book the grid side of
// the hour as worked out by hand (also for an hour under 1 MJ), and the DC-grid array sits on its supply line, or
// gives finite values on a line without a nominal voltage. The spectral corrections (the
// array's model on air mass and precipitable water, an amorphous module's on air mass and clearness) book the losses
// worked out by hand for an hour, the nominal energy follows the modules' reference power, and a concentrator uses
// the beam and its share of the diffuse through its acceptance. The report's result blocks carry the run's yield
// and performance ratio. An input wired with fewer strings than the others delivers its share; the array losses come
// from their options (mismatch, LID, light soaking, the mounting's thermal factor); a tracker lies at its stow
// position in a strong wind, and flat under an overcast sky when it seeks the most irradiance; clipping sub-module optimizers hold the string voltage.
#include "simulation/engine/variant_run.h"

#include <gtest/gtest.h>

#include "kind_run_fixture.h"
#include "simulation/engine/hourly_recording_run.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "base/objects/commercial.h"
#include "base/objects/obj_pv.h"
#include "project/array/main_array.h"
#include "project/losses/ageing.h"
#include "project/array/sub_array.h"
#include "project/array/wire_sections.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/system/system.h"
#include "project/system/system_links.h"
#include "project/losses/spectral_correction.h"
#include "project/vendor/array_parts.h"
#include "util/text/number_format.h"
#include "simulation/engine/simulation.h"
#include "simulation/output/result_report.h"
#include "project/variant_checks/energy_balances.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/irradiance_models.h"
#include "site/sun_position.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

using kind_run_test::AddGridSubArray;
using kind_run_test::kDeg;
using kind_run_test::kWm2;
using kind_run_test::TDays;

// A few June days (2023) at Greensboro from the 20th: a bell of global from 6:00 to 18:00, aDiffuseShare of it
// diffuse (1: all of it), no wind.
struct TJuneDays : kind_run_test::TWeather {
  TJuneDays(int aDays, double aPeak, double aDiffuseShare, double aTAmb)
      : TWeather(TDate{23, 6, 20, 0, 0, 0}, aDays, aPeak, aDiffuseShare, aTAmb, 0.0) {}
};

// A sub-array of the demo's modules and inverters added to aArray: 13 modules in series, aStrings strings over
// aInverters inverters, no losses unless a test sets them.
TSubArray* AddDemoSubArray(TMainArray& aArray, int aStrings, int aInverters) {
  return AddGridSubArray(aArray, aStrings, aInverters);
}

// An array of one sub-array (AddDemoSubArray).
struct TArrayCase {
  TMainArray Array;
  TSubArray* Sub = nullptr;
  TArrayCase(int aStrings, int aInverters) {
    Sub = AddDemoSubArray(Array, aStrings, aInverters);
    Array.KTh = 29;
    Array.KThVent = 0;
  }
};

// One run of a case over the weather's days (aOptimized: identical inputs computed once).
struct TRunCase : kind_run_test::TRunOf<> {
  TRunCase(kind_run_test::TWeather& aWeather, TMainArray& aArray, double aTilt, tSystemType aKind = stGrid,
           bool aOptimized = false)
      : TRunOf(aWeather.Meteo, aArray, aTilt, aKind,
               [aOptimized](TRunOf&, TRunObjects& o) { o.OptimizedSimul = aOptimized; }) {}
};

// The nominal energy less every array loss is the energy at the array's maximum power point.
void ExpectChainCloses(TRunCase& r) {
  const double nom = r.Total(viEArrNom);
  ASSERT_GT(nom, 0);
  double losses = 0;
  for (TVarIdent v : kArrayLossVarIdents)
    if (v != viEArrNom) losses += r.Total(v);
  EXPECT_NEAR(nom - losses, r.Total(viEArrMPP), 1e-4 * nom);
}

// The five energy balances of a run close on its results (those of its system kind: the array's three alone on a DC
// grid). The list's owner here is no variant, so its derived factors are those of flat modules, and so is the check.
void ExpectBalancesClose(TRunCase& r, const TArrayCase& a) {
  TResultCheckContext ctx;
  ctx.SimulationDone = true;
  ctx.SystemType = r.Run->O.SystemKind;
  ctx.HasChampMixed = a.Array.HasChampMixed();
  ctx.PNomPV = a.Sub->PNomPV(0, 0);
  ctx.PNomRef = a.Sub->PNomRef();
  ctx.ModulesArea = a.Sub->ModulesArea(0);
  ctx.Version = TVersion{8, 2, 0};
  const tErrorRec balances = VerifSimulBalances(*r.List, ctx);
  EXPECT_TRUE(balances.HasNoErrorOrWarning()) << balances.EMessage << "\n" << balances.EAdvice;
}

// A run over its days: the loss chain and the five balances close.
void ExpectChainAndBalancesClose(TRunCase& r, const TArrayCase& a) {
  ExpectChainCloses(r);
  ExpectBalancesClose(r, a);
}

TEST(GridRun, EnergyBalancesCloseAndTheGridGetsTheInvertersOutputLessItsLosses) {
  TJuneDays w(3, 900, 0.3, 22);
  TArrayCase a(2, 2);
  a.Sub->PMismMPP = 2;
  a.Sub->LIDLoss = 1.5;
  a.Sub->PQualityModP = -0.4;
  a.Sub->RSCablageCh = 413.6;
  a.Array.SoilingLoss = 0.02;
  TRunCase r(w, a.Array, 30);
  r.Simulate();
  const double nom = r.Total(viEArrNom);
  ASSERT_GT(nom, 0);
  ExpectChainCloses(r);
  const double out = r.Total(viEOutInv);
  EXPECT_NEAR(r.Total(viE_Grid),
              out - r.Total(viAux_Lss) - r.Total(viEACOhmL) - r.Total(viEMVTrfL) - r.Total(viEMVOhmL) -
                  r.Total(viEHVTrfL) - r.Total(viEHVOhmL),
              1e-6 * out);
  // Each loss took its share: mismatch about 2 % of what reached it, LID 1.5 %, soiling 2 % of the plane's.
  EXPECT_NEAR(r.Total(viMisLoss) / nom, 0.02, 0.004);
  EXPECT_NEAR(r.Total(viLIDLoss) / nom, 0.015, 0.003);
  const double soiling = r.Total(viSlgBLss) + r.Total(viSlgCLss) + r.Total(viSlgDLss) + r.Total(viSlgALss);
  EXPECT_NEAR(soiling, 0.02 * r.Total(viGlobIAM), 1e-3 * r.Total(viGlobIAM));
  // The modules get what the incidence angle left less the soiling, taken once: 98 % of it.
  EXPECT_NEAR(r.Total(viGlobEff), r.Total(viGlobIAM) - soiling, 1e-9 * r.Total(viGlobIAM));
  EXPECT_NEAR(r.Total(viGlobEff), 0.98 * r.Total(viGlobIAM), 1e-9 * r.Total(viGlobIAM));
  ExpectBalancesClose(r, a);
}

// The AC wires from the inverters (400 V three-phase) to the grid: 50 m of 16 mm2 copper for the whole array, or
// 20 m of 6 mm2 from each of the two inverters. At 18.8 mOhm mm2/m a wire is 58.75 mOhm, or 62.67 mOhm; three
// wires carrying I = P / (400 V x sqrt 3) lose 3 R I2 = R P2 / 400 V2, each inverter's wire with half the power
// R (P / 2)2 / 400 V2, the two R P2 / (2 x 400 V2). The grid gets the inverters' output less that loss, hour by hour.
TEST(GridRun, TheACWiresLoseRTimesTheSquareOfTheCurrent) {
  struct TCase {
    const char* Name;
    bool ByInverter;
    double Section, Length, Wires;  // mm2, m, wires sharing the power
  };
  const TCase cases[] = {{"whole array", false, 16, 50, 1}, {"per inverter", true, 6, 20, 2}};
  TJuneDays w(1, 900, 0.3, 22);
  for (const TCase& c : cases) {
    for (const int hour : {9, 12}) {
      SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(hour));
      TArrayCase a(2, 2);
      a.Array.SetResACDefined(true);
      a.Array.SetResACByInverter(c.ByInverter);
      int32_t& section = c.ByInverter ? a.Sub->ACWireNoSect : a.Array.ACWireNoSect;
      double& length = c.ByInverter ? a.Sub->ACWireLength : a.Array.ACWireLength;
      section = WireNoSectionSup(c.Section);
      length = c.Length;
      TRunCase r(w, a.Array, 30);
      TSimulation sim(*r.Run);
      ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoFatalError());
      r.List->DateSim = TDate{23, 6, 20, static_cast<uint8_t>(hour), 0, 0};
      (void)r.Run->ExecuteSimulationStep(sim);
      const THourVars& v = r.Run->V;
      const double pOut = v.H(viEOutInv) / kWm2;  // W
      ASSERT_GT(pOut, 2000.0);
      const double rOhm = c.Length * 0.0188 / c.Section;
      const double lossW = rOhm * pOut * pOut / (c.Wires * 400.0 * 400.0);
      EXPECT_NEAR(v.H(viEACOhmL) / kWm2, lossW, 1e-6 * lossW);
      EXPECT_NEAR(v.H(viE_Grid), v.H(viEOutInv) - lossW * kWm2, 1e-9 * v.H(viEOutInv));
    }
  }
}

// A diffuse-only sky on a horizontal plane: no beam, so no incidence-angle choice, and the plane gets the horizontal
// global. 26 modules of 400 W give 10.4 kW at 1000 W/m2: at 800 W/m2 the nominal power is 8.32 kW. The module
// heats to about Ta + 0.9 x 800 x (1 - 0.19) / 29 = Ta + 20.1 K; at -0.36 %/K that costs about 5.4 %, and the low
// light about 1 %: the array gives 91 to 96 % of the nominal. The inverters work near 4 kW each, where the
// efficiency curve gives 97.9 to 98.2 %.
TEST(GridRun, DiffuseHourOnAHorizontalPlaneMatchesTheHandFigures) {
  TJuneDays w(1, 800, 1.0, 20);
  TArrayCase a(2, 2);
  TRunCase r(w, a.Array, 0);
  r.Simulate();
  // The day of a bell up to 800 W/m2 at noon: its sums carry the ratios of its hours.
  const double inc = r.Total(viGlobInc);
  EXPECT_NEAR(inc, r.Total(viGlobHor), 0.01 * inc);
  const double nom = r.Total(viEArrNom);
  EXPECT_NEAR(nom, 10.4e3 * r.Total(viGlobEff) / 1000, 1e-3 * nom);
  const double mpp = r.Total(viEArrMPP);
  EXPECT_GT(mpp / nom, 0.90);
  EXPECT_LT(mpp / nom, 0.975);
  EXPECT_GT(r.Total(viEOutInv) / mpp, 0.965);
  EXPECT_LT(r.Total(viEOutInv) / mpp, 0.985);
}

TEST(GridRun, ModuleTemperatureOfTheNoonHourFollowsTheThermalBalance) {
  TJuneDays w(1, 800, 1.0, 20);
  TArrayCase a(2, 2);
  TRunCase r(w, a.Array, 0);
  TSimulation sim(*r.Run);
  ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
  r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
  ASSERT_TRUE(r.Run->ExecuteSimulationStep(sim).HasNoErrorOrWarning());
  const double g = r.List->GetValHSim(viGlobEff) / kWm2;
  EXPECT_NEAR(g, 800 * std::sin(M_PI * 6.5 / 13), 5);
  EXPECT_NEAR(r.List->GetValHSim(viTArray), 20 + 0.9 * g * (1 - 0.19) / 29, 1.5);
  EXPECT_NEAR(r.Run->S.FracSysTot, 1.0, 1e-9);
}

// An ambient temperature outside the plausible band is reported and replaced by 25 degC; the hour is then a
// meteo-only hour: the system does not run on it and produces nothing, the next hour produces again.
TEST(GridRun, AnHourWithACorrectedTemperatureIsAMeteoOnlyHour) {
  TJuneDays w(1, 800, 0.3, 20);
  w.Meteo.VarMeteo->VarSimulByIdent(viT_Amb)->SetValHorSingle(13, 70.0);  // 12:00
  TArrayCase a(2, 2);
  TRunCase r(w, a.Array, 30);
  TSimulation sim(*r.Run);
  ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
  r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
  const tErrorRec rec = r.Run->ExecuteSimulationStep(sim);
  EXPECT_EQ(rec.ErrCode, ewSIM_InvalidTemper);
  EXPECT_DOUBLE_EQ(r.List->GetValHSim(viT_Amb), 25.0);
  for (TVarIdent v : {viGlobInc, viEArray, viE_Grid}) EXPECT_EQ(r.List->GetValHSim(v), 0.0) << VarIdentToStr(v);
  r.List->DateSim = TDate{23, 6, 20, 13, 0, 0};
  ASSERT_TRUE(r.Run->ExecuteSimulationStep(sim).HasNoErrorOrWarning());
  EXPECT_GT(r.List->GetValHSim(viE_Grid) / kWm2, 4000.0);  // W over the hour, of 10.4 kWp near 800 W/m2
}

TEST(GridRun, IdenticalInputsComputedOnceGiveTheSameEnergies) {
  TJuneDays w(2, 950, 0.25, 25);
  TArrayCase one(10, 5), grouped(10, 5);
  TRunCase r1(w, one.Array, 25, stGrid, false), r2(w, grouped.Array, 25, stGrid, true);
  r1.Simulate();
  r2.Simulate();
  const TSubArraySim& s = r2.Run->Sub(1);
  ASSERT_EQ(s.Inputs.size(), 5u);
  EXPECT_EQ(s.Inputs[0].NIdentical, 5);
  for (size_t k = 1; k < 5; ++k) EXPECT_TRUE(s.Inputs[k].Covered);
  for (TVarIdent v : {viEArrNom, viEArrMPP, viEArray, viEOutInv, viE_Grid, viIL_Pmax, viGlobEff})
    EXPECT_NEAR(r2.Total(v), r1.Total(v), 1e-9 * std::fabs(r1.Total(v)) + 1e-9) << VarIdentToStr(v);
}

// The run keeps working state from hour to hour (the hour's characteristic, the allowed AC powers, the chain shared
// by the inputs): an hour must come out the same whatever was stepped before it. Two inputs of 10.4 kWp on 5 kW
// inverters: the noon hours are limited along the characteristic, the morning hour is not; each is stepped alone
// after the initialisations, and again in a run that steps a limited hour, a night hour and the others in turn.
// The module's solves start from the last hour's (a start, not a result: the same point to rounding), so the hour
// must come out the same to 1e-9; state left over from another hour moves it by far more.
TEST(GridRun, AnHourDoesNotHangOnTheHoursSteppedBeforeIt) {
  TJuneDays w(1, 950, 0.3, 25);
  const TVarIdent vars[] = {viEArrMPP, viEArray, viUArray, viIArray, viIL_Pmax, viEOutInv, viE_Grid, viTArray};
  auto stepHours = [&](std::initializer_list<int> aHours, int aKept, std::vector<double>& bValues) {
    TArrayCase a(4, 2);
    TRunCase r(w, a.Array, 30);
    TSimulation sim(*r.Run);
    ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
    ASSERT_EQ(r.Run->Sub(1).Inputs.size(), 2u);
    for (int hour : aHours) {
      r.List->DateSim = TDate{23, 6, 20, static_cast<uint8_t>(hour), 0, 0};
      (void)r.Run->ExecuteSimulationStep(sim);
      if (hour == aKept)
        for (TVarIdent v : vars) bValues.push_back(r.List->GetValHSim(v));
      r.List->RAZValSimul(r.List->DateSim);
    }
  };
  for (int hour : {13, 8, 14}) {
    std::vector<double> alone, after;
    stepHours({hour}, hour, alone);
    stepHours({12, 3, 11, 13, 8, 2, 14}, hour, after);
    ASSERT_EQ(alone.size(), std::size(vars));
    ASSERT_EQ(after.size(), std::size(vars));
    if (hour == 13) {
      EXPECT_GT(alone[4], 0) << "the noon hour is limited";
    }
    for (size_t k = 0; k < alone.size(); ++k)
      EXPECT_NEAR(after[k], alone[k], 1e-9 * std::fabs(alone[k]) + 1e-12) << "hour " << hour << ", "
                                                                            << VarIdentToStr(vars[k]);
  }
}

// A grid hour without light takes the night step; every input's full chain in those hours (and the allowed powers
// computed every hour) must give every variable of every hour to the last bit, the sun hours after nights
// included: the night step leaves the hour state (the characteristic, the allowed powers) as the full chain does.
TEST(GridRun, TheNightStepLeavesEveryHourAsTheFullStep) {
  struct TCase {
    const char* Name;
    bool Identical;  // two sub-arrays, the first's identical inputs computed once
    bool Optimizers, Off, Aux;
    double LimitkW;  // the grid limit (0: none)
  };
  const TCase cases[] = {
      {"two sub-arrays, identical inputs computed once", true, false, false, false, 0},
      {"optimizers", false, true, false, false, 0},
      {"off from a night into the morning, auxiliaries", true, false, true, true, 0},
      {"a grid limit that lowers the allowed powers at noon", true, false, false, false, 12},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TJuneDays w(3, 950, 0.3, 20);
    std::vector<std::vector<uint64_t>> hours[2];
    double nightLoss[2] = {0, 0};
    for (int full = 0; full < 2; ++full) {
      TMainArray array;
      array.KTh = 29;
      array.KThVent = 0;
      TSubArray* first = AddDemoSubArray(array, 4, 2);
      if (c.Optimizers) kind_run_test::AddFlatOptimizers(*first, opTigo, 0.5);
      if (c.Identical) AddDemoSubArray(array, 3, 2);
      kind_run_test::TRunOf<> r(w.Meteo, array, 30, stGrid, [&](kind_run_test::TRunOf<>&, TRunObjects& o) {
        o.OptimizedSimul = c.Identical;
        o.FullNightSteps = full == 1;
      });
      if (c.Off) {
        r.Systeme.UnavNbPeriods = 1;
        r.Systeme.UnavTotDuration = 1;
        r.Systeme.UnavBegDateTime[1] = TDate{23, 6, 21, 2, 0, 0};
        r.Systeme.UnavDuration[1] = 10;
      }
      if (c.LimitkW > 0) {
        r.Systeme.SetBit(kSysBitPowerLimGrid, true);
        r.Systeme.PLimGrid = c.LimitkW;
        r.Systeme.LimGrSeparLoss = true;
      }
      if (c.Aux) {
        r.Systeme.SetBit(kSysBitAuxiliaries, true);
        r.Systeme.AuxPower_Const = 40;
        r.Systeme.AuxPower_CThresh = 1;
        r.Systeme.AuxPower_Night = 8;
      }
      test::THourlyRecordingRun recording(*r.Run, [&](TVarSimulList& aList) {
        std::vector<uint64_t> values;
        for (TVarSimul* v : aList) values.push_back(std::bit_cast<uint64_t>(v->GetValHSim()));
        hours[full].push_back(std::move(values));
      });
      TSimulation sim(recording);
      ASSERT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone);
      nightLoss[full] = r.Total(viIL_Nigh);
      if (c.LimitkW > 0) {
        EXPECT_GT(r.Total(viEGrdLim), 0) << "the limit is reached";
      }
    }
    // The inverters consume at night: the night step has something to book.
    EXPECT_GT(nightLoss[0], 0);
    ASSERT_EQ(hours[0].size(), 72u);
    ASSERT_EQ(hours[1].size(), hours[0].size());
    for (size_t h = 0; h < hours[0].size(); ++h)
      EXPECT_EQ(hours[0][h], hours[1][h]) << "hour " << h;
  }
}

// 3 strings toward the south-east and 5 toward the south-west on one inverter: each part runs on its own plane,
// the combined characteristic costs a (small, never negative) mixing loss, and the energies still balance.
TEST(GridRun, AnInputOnTwoOrientationsBalancesWithItsMixingLoss) {
  TJuneDays w(2, 900, 0.3, 22);
  TArrayCase a(8, 1);
  a.Sub->NStrOrient1 = 3;
  a.Sub->SetMixedOrientation(true);
  TRunCase r(w, a.Array, 30);
  const double tilts[] = {30 * kDeg, 30 * kDeg}, azims[] = {-45 * kDeg, 45 * kDeg};
  ASSERT_TRUE(r.Plane.SetFixedMultiOrientations(tilts, azims, 2));
  TSimulation sim(*r.Run);
  ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
  const TInputSim& in = r.Run->Sub(1).Inputs[0];
  ASSERT_EQ(in.NStrings, 8);
  ASSERT_EQ(in.NStrOrient1, 3);
  r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
  (void)r.Run->ExecuteSimulationStep(sim);
  EXPECT_NEAR(r.Run->S.FracSysTot, 1.0, 1e-9);
  double losses = 0;
  for (TVarIdent v : kArrayLossVarIdents)
    if (v != viEArrNom) losses += r.List->GetValHSim(v);
  const double nom = r.List->GetValHSim(viEArrNom);
  ASSERT_GT(nom, 0);
  EXPECT_GE(r.List->GetValHSim(viMixLoss), 0);
  EXPECT_LT(r.List->GetValHSim(viMixLoss), 0.02 * nom);
  EXPECT_NEAR(nom - losses, r.List->GetValHSim(viEArrMPP), 2e-3 * nom);

  // Over the days the loss chain and the balances close with the mixing loss among the array's losses.
  TArrayCase b(8, 1);
  b.Sub->NStrOrient1 = 3;
  b.Sub->SetMixedOrientation(true);
  TRunCase whole(w, b.Array, 30);
  ASSERT_TRUE(whole.Plane.SetFixedMultiOrientations(tilts, azims, 2));
  whole.Simulate();
  EXPECT_GT(whole.Total(viMixLoss), 0.0);
  ExpectChainAndBalancesClose(whole, b);
}

// The same input with both parts on one plane: the two characteristics are the same curve scaled by their strings,
// so the combined maximum power is the sum of the parts' and nothing is lost to mixing.
TEST(GridRun, AnInputOnTwoAlikeOrientationsLosesNothingToMixing) {
  TJuneDays w(1, 900, 0.3, 22);
  TArrayCase a(8, 1);
  a.Sub->NStrOrient1 = 3;
  a.Sub->SetMixedOrientation(true);
  TRunCase r(w, a.Array, 30);
  const double tilts[] = {30 * kDeg, 30 * kDeg}, azims[] = {20 * kDeg, 20 * kDeg};
  ASSERT_TRUE(r.Plane.SetFixedMultiOrientations(tilts, azims, 2));
  TSimulation sim(*r.Run);
  ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
  r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
  (void)r.Run->ExecuteSimulationStep(sim);
  const double nom = r.List->GetValHSim(viEArrNom);
  ASSERT_GT(nom, 0);
  EXPECT_NEAR(r.List->GetValHSim(viMixLoss), 0.0, 1e-3 * nom);
  EXPECT_NEAR(r.Run->S.FracSysTot, 1.0, 1e-9);
}

// One input's losses from its maximum power point, each booked as the power it takes (times the identical inputs
// it stands for), the input's own energy once.
TEST(GridRun, ArrayLossesOfOneInputAreBookedStepByStep) {
  struct TCase {
    const char* Name;
    double Mismatch, LightSoaking, PIn;
    int NIdentical;
    double POut;        // W
    TVarIdent Var;
    double Booked;      // W
  };
  const TCase cases[] = {
      {"mismatch 2 % of 1000 W, two inputs", 2, 0, 1000, 2, 980, viMisLoss, 40},
      {"light soaking 1 % is a gain", 0, 1, 1000, 1, 1010, viLigSoak, -10},
      {"half a watt is nothing", 2, 0, 0.5, 1, 0, viMisLoss, 0},
  };
  for (const TCase& c : cases) {
    TJuneDays w(1, 900, 0.3, 20);
    TArrayCase a(2, 2);
    TRunCase r(w, a.Array, 30);
    TSimulation sim(*r.Run);
    ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
    r.Run->Sub(1).MismatchLoss = c.Mismatch;
    r.Run->Sub(1).LightSoaking = c.LightSoaking;
    r.Run->S.GlobInc = 800 * kWm2;
    r.Run->S.GlobEffBF = r.Run->S.GlobEff = 780;
    double pMpp = c.PIn, p = c.PIn, u = 500, i = c.PIn / 500;
    r.Run->CalculSubArrLoss(1, 1, c.NIdentical, 1, pMpp, p, u, i);
    EXPECT_NEAR(p, c.POut, 1e-6) << c.Name;
    EXPECT_NEAR(r.Run->V.H(c.Var), c.Booked * kWm2, 1e-9) << c.Name;
    EXPECT_NEAR(r.Run->V.H(viEArrMPP), c.POut * kWm2, 1e-9) << c.Name;
    if (c.POut > 0) {
      EXPECT_NEAR(u * i, p, 1e-6) << c.Name;
    }
  }
}

// An ageing array in its 5th year, compounded 0.4 %/year: (1 - 0.996^5) x 100 = 1.9841 % at year 5, and the middle
// of the year lies 9/10 of the way: 1.7857 % of the nominal energy goes as degradation loss. A mismatch curve of
// 1 % at year 5 adds 0.9 % to the modules' mismatch (0 here otherwise). Against the same array new, the array's
// energy is about 1 - (1 - 0.017857) x (1 - 0.009) = 2.67 % lower.
TEST(GridRun, AgeingArrayLosesTheDegradationOfItsYear) {
  RegisterArrayParts();
  TJuneDays w(2, 900, 0.3, 22);
  TArrayCase a(2, 2);
  a.Array.SetDegradation(true);
  a.Array.NoYearSimul = 5;
  std::unique_ptr<TObjPV> obj;
  ASSERT_EQ(CreateObjPVOfType(pvAgeing, obj).ErrCode, ecNone);
  auto& ageing = dynamic_cast<TAgeing&>(*obj);
  ageing.ProgressMode = 2;
  ageing.ModuleDegradFactor = 0.4;
  (void)ageing.CreateAlldata(1);
  ageing.AgeingLossAver = std::make_unique<TProfile>(3, 7);
  for (int k = 0; k <= 6; ++k) ageing.AgeingLossAver->AddPoint(5.0 * k, 0.2 * 5 * k);
  a.Array.Ageing = std::move(obj);
  ASSERT_TRUE(PrepareArrayDegradation(a.Array).HasNoFatalError());
  EXPECT_TRUE(a.Array.UsesDegradation());
  EXPECT_NEAR(a.Array.DegradLossFactor, 1.7857, 1e-3);
  EXPECT_NEAR(a.Array.DegradMismFactor, 0.9, 1e-9);
  ASSERT_TRUE(a.Sub->PVModuleDegrad);
  EXPECT_EQ(a.Sub->PVModule->Vmp, a.Sub->PVModuleOrig->Vmp);  // the sub-array's own module stays new

  TRunCase r(w, a.Array, 30);
  r.Simulate();
  const double nom = r.Total(viEArrNom);
  ASSERT_GT(nom, 0);
  EXPECT_NEAR(r.Total(viDegrLss) / nom, 0.017857, 5e-4);
  double losses = 0;
  for (TVarIdent v : kArrayLossVarIdents)
    if (v != viEArrNom) losses += r.Total(v);
  EXPECT_NEAR(nom - losses, r.Total(viEArrMPP), 1e-4 * nom);
  EXPECT_NEAR(r.Total(viMisLoss) / nom, 0.009, 0.002);
  TArrayCase fresh(2, 2);
  TRunCase r0(w, fresh.Array, 30);
  r0.Simulate();
  EXPECT_NEAR(r0.Total(viDegrLss), 0, 1e-12);
  EXPECT_NEAR(1 - r.Total(viEArrMPP) / r0.Total(viEArrMPP), 0.0267, 0.003);
}

// Before a run: an array without an ageing object stops using degradation; an ageing object without its curves
// gets them (linear 0.4 %/year: 0.4 x 4.5 = 1.8 % in the middle of year 5).
TEST(GridRun, DegradationPreparedBeforeTheRun) {
  RegisterArrayParts();
  TArrayCase none(1, 1);
  none.Array.SetDegradation(true);
  ASSERT_TRUE(PrepareArrayDegradation(none.Array).HasNoFatalError());
  EXPECT_FALSE(none.Array.UsesDegradation());
  EXPECT_FALSE(none.Sub->PVModuleDegrad);

  TArrayCase a(1, 1);
  a.Array.SetDegradation(true);
  a.Array.NoYearSimul = 5;
  std::unique_ptr<TObjPV> obj;
  ASSERT_EQ(CreateObjPVOfType(pvAgeing, obj).ErrCode, ecNone);
  auto& ageing = dynamic_cast<TAgeing&>(*obj);
  ageing.ModuleDegradFactor = 0.4;
  ageing.ModulesRMSYearISC = ageing.ModulesRMSYearVoc = 0;
  a.Array.Ageing = std::move(obj);
  ASSERT_TRUE(PrepareArrayDegradation(a.Array).HasNoFatalError());
  EXPECT_TRUE(ageing.IsValidAgeing());
  EXPECT_TRUE(a.Array.UsesDegradation());
  EXPECT_NEAR(a.Array.DegradLossFactor, 1.8, 1e-9);
  EXPECT_EQ(ageing.NSerieM, 13);  // the array's own design
  EXPECT_GT(ageing.NCurvesRandom, 0);
  EXPECT_TRUE(a.Sub->PVModuleDegrad);
}

// What the degradation of a sub-array's module finds and lets pass is kept for the run's messages: a module whose
// current coefficient is far above what modules have (0.3 %/K of its Isc against the 0.2 % allowed) degrades with
// that warning, and the run goes on with its degraded module.
TEST(GridRun, ADegradedModulesWarningIsKeptForTheRun) {
  RegisterArrayParts();
  TArrayCase a(1, 1);
  a.Array.SetDegradation(true);
  a.Array.NoYearSimul = 5;
  std::unique_ptr<TObjPV> obj;
  ASSERT_EQ(CreateObjPVOfType(pvAgeing, obj).ErrCode, ecNone);
  auto& ageing = dynamic_cast<TAgeing&>(*obj);
  ageing.ModuleDegradFactor = 0.4;
  ageing.ModulesRMSYearISC = ageing.ModulesRMSYearVoc = 0;
  a.Array.Ageing = std::move(obj);
  TPVModule& m = *a.Sub->PVModule;
  m.MuISC = 3 * m.ISC;  // mA/K: 0.3 %/K
  std::vector<tErrorRec> findings;
  const tErrorRec rec = PrepareArrayDegradation(a.Array, &findings);
  ASSERT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  EXPECT_TRUE(a.Sub->PVModuleDegrad);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].ErrCode, ewPAN_muISC_TooHigh);
  EXPECT_FALSE(findings[0].HasFatalError());
}

// An ageing model whose random mismatch curves the file does not keep (drawn in the session with more statistics
// than a first drawing makes): read back, its curves are drawn again before the run, but the mismatch factor of the
// simulated year stays the one saved, so that a save without an edit writes it again and the run gives the same
// year; the modules' own degradation (no random part) follows the model. The session's own run used that saved
// factor already (a factor to more decimals made the reopened variant's year one hundredth of a kWh off).
TEST(GridRun, AMismatchFactorSavedIsKeptWhenItsCurvesAreDrawnAgain) {
  RegisterArrayParts();
  TArrayCase a(2, 2);
  a.Array.SetDegradation(true);
  a.Array.NoYearSimul = 5;
  std::unique_ptr<TObjPV> obj;
  ASSERT_EQ(CreateObjPVOfType(pvAgeing, obj).ErrCode, ecNone);
  auto& ageing = dynamic_cast<TAgeing&>(*obj);
  ageing.ModuleDegradFactor = 0.6;
  a.Array.Ageing = std::move(obj);
  UpdateFromMainArray(ageing, &a.Array);
  (void)ageing.CreateAlldata(3);
  (void)ageing.CreateAlldata(4);  // "Add statistics"
  a.Array.SetNoYearSimul(5);
  // The session's run uses the factor the file keeps: written with the file's decimals, it reads back the same.
  const double session = a.Array.DegradMismFactor;
  const double saved = std::stod(ReStr(session, 0, TMainArray::kDegradMismDecimals));
  ASSERT_GT(saved, 0.0);
  EXPECT_EQ(session, saved);
  // The model read back without its curves, the factors as the file holds them.
  ageing.AgeingLossPure.reset();
  ageing.AgeingLossAver.reset();
  ageing.AgeingLossSigma.reset();
  ageing.NCurvesRandom = 0;
  a.Array.DegradMismFactor = saved;
  a.Array.DegradLossFactor = 0;
  ASSERT_TRUE(PrepareArrayDegradation(a.Array).HasNoFatalError());
  EXPECT_TRUE(ageing.IsValidAgeing());
  EXPECT_DOUBLE_EQ(a.Array.DegradMismFactor, saved);
  EXPECT_NEAR(a.Array.DegradLossFactor, 0.6 * 4.5, 1e-9);
}

// A run works with its own copy of the aged module and frees the sub-array's new and aged copies as it closes: the
// sub-array keeps its new module, and the same array prepared and run again gives the same year. Linear 0.4 %/year
// in the middle of year 5: the aged module gives 1 - 0.4 x 4.5 % = 0.982 of the new one's power at 1000 W/m2, 25 degC.
TEST(GridRun, RunLeavesTheSubArrayItsNewModule) {
  RegisterArrayParts();
  TJuneDays w(2, 900, 0.3, 22);
  TArrayCase a(1, 1);
  a.Array.SetDegradation(true);
  a.Array.NoYearSimul = 5;
  std::unique_ptr<TObjPV> obj;
  ASSERT_EQ(CreateObjPVOfType(pvAgeing, obj).ErrCode, ecNone);
  auto& ageing = dynamic_cast<TAgeing&>(*obj);
  ageing.ModuleDegradFactor = 0.4;
  ageing.ModulesRMSYearISC = ageing.ModulesRMSYearVoc = 0;
  a.Array.Ageing = std::move(obj);
  const TPVModule& module = *a.Sub->PVModule;
  const double isc = module.ISC, imp = module.Imp, vmp = module.Vmp, voc = module.Voc, rs = module.Rserie;
  const double pNew = module.MppPoint(1000, 25, 1.0, 1e-5).P;
  double yield[2] = {0, 0}, degr[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(PrepareArrayDegradation(a.Array).HasNoFatalError());
    ASSERT_TRUE(a.Sub->PVModuleDegrad);
    EXPECT_NEAR(a.Sub->PVModuleDegrad->MppPoint(1000, 25, 1.0, 1e-5).P / pNew, 0.982, 2e-3);
    TRunCase r(w, a.Array, 30);
    r.Run->O.AgedArray = &a.Array;
    r.Simulate();
    yield[k] = r.Total(viEArrMPP);
    degr[k] = r.Total(viDegrLss);
    EXPECT_NEAR(degr[k] / r.Total(viEArrNom), 0.018, 5e-4) << k;
    EXPECT_FALSE(a.Sub->PVModuleOrig) << k;
    EXPECT_FALSE(a.Sub->PVModuleDegrad) << k;
    ASSERT_EQ(a.Sub->PVModule.get(), &module);
    EXPECT_EQ(module.ISC, isc);
    EXPECT_EQ(module.Imp, imp);
    EXPECT_EQ(module.Vmp, vmp);
    EXPECT_EQ(module.Voc, voc);
    EXPECT_EQ(module.Rserie, rs);
    EXPECT_EQ(module.MppPoint(1000, 25, 1.0, 1e-5).P, pNew);
  }
  EXPECT_GT(yield[0], 0);
  EXPECT_EQ(yield[1], yield[0]);
  EXPECT_EQ(degr[1], degr[0]);
}

// The grid step merges an inverter input's record (its module, shading and losses) with the inverter's output
// record: the input's error stays unless the output's is more severe, and the output's warning shows when the input
// had none.
TEST(GridRun, InputModelErrorStaysBeforeTheOutputModelsRecord) {
  struct TCase {
    const char* Name;
    TErrorCode Input, Output, Kept;
  };
  const TCase cases[] = {
      {"input warning, output warning", ewMAT_IVLastPointNotNull, ewSIM_VMppGTVmppMax, ewMAT_IVLastPointNotNull},
      {"input fatal, output warning", efSIM_InvalidMeteo, ewSIM_VMppLTVmppmin, efSIM_InvalidMeteo},
      {"input warning, output silent", ewMAT_IVLastPointNotNull, ecNone, ewMAT_IVLastPointNotNull},
      {"input silent, output warning", ecNone, ewSIM_PmppLTPThresh, ewSIM_PmppLTPThresh},
      {"input warning, output fatal", ewMAT_IVLastPointNotNull, efSIM_InvalidMeteo, efSIM_InvalidMeteo},
  };
  for (const TCase& c : cases) {
    tErrorRec rec;
    tErrorRec input;
    if (c.Input != ecNone) input.SetError(c.Input, {}, "input");
    rec.KeepFirstError(input);
    tErrorRec output;
    if (c.Output != ecNone) output.SetError(c.Output, {}, "output");
    output.RValue = 1234.5;  // the output power travels in the same record
    rec.KeepFirstError(output);
    EXPECT_EQ(rec.ErrCode, c.Kept) << c.Name;
    if (c.Kept == c.Input && c.Input != ecNone) {
      EXPECT_EQ(rec.EMessage, input.EMessage) << c.Name;
    }
  }
}

// The effective irradiance without the linear shading puts the beam back only while some of it is left.
TEST(GridRun, IrradianceWithoutLinearShadingRestoresTheBeam) {
  TJuneDays w(1, 900, 0.3, 20);
  TArrayCase a(2, 2);
  TRunCase r(w, a.Array, 30);
  TSimulation sim(*r.Run);
  ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
  TChainState& s = r.Run->S;
  s.GlobInc = 800 * kWm2;
  s.BeamInc = 500 * kWm2;
  s.DiffInc = 280 * kWm2;
  s.AlbInc = 20 * kWm2;
  r.Run->CalculEffectiveIrrad(1, 1);
  // No shading: the restored value is the effective one.
  EXPECT_NEAR(s.GlobEff_WtShd, s.GlobEff, 1e-9);
  EXPECT_NEAR(s.GlobEff, s.BeamEff + s.CircEff + s.DiffEff + s.AlbEff, 1e-9);
  // Soiling 0, IAM of the module on the beam only: diffuse and albedo pass whole without the variant's factors.
  EXPECT_NEAR(s.DiffEff, 280, 1e-9);
  EXPECT_LE(s.BeamEff, 500);
  // Below the threshold nothing is left, and the array temperature is the ambient's.
  s.GlobInc = 5 * kWm2;
  r.Run->CalculEffectiveIrrad(1, 1);
  EXPECT_EQ(s.GlobEff, 0.0);
  EXPECT_EQ(s.GlobEff_Loss, 0.0);
  EXPECT_EQ(r.Run->V.H(viTArray), r.Run->V.H(viT_Amb));
}

// 10 strings on 3 inverters: 4, 3 and 3 strings as the sub-array shares them (weights 0.4, 0.3 and 0.3), or 4, 4 and
// 2 as a hand wiring could give them (0.4, 0.4 and 0.2, the two 4-string inputs computed once for both). Either way
// the weights cover the system once and the hour's nominal energy is the whole array's: 10 x 13 x 400 W = 52 kW at
// 1000 W/m2.
TEST(GridRun, WeightsOfUnequalInputsAddUpToOne) {
  struct TCase {
    const char* Name;
    bool Rewire;  // 4/4/2 instead of the shared 4/3/3
  };
  const TCase cases[] = {{"4/3/3", false}, {"4/4/2", true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TJuneDays w(1, 900, 0.3, 20);
    TArrayCase a(10, 3);
    TRunCase r(w, a.Array, 30, stGrid, true);
    TSimulation sim(*r.Run);
    ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
    TSubArraySim& s = r.Run->Sub(1);
    ASSERT_EQ(s.Inputs.size(), 3u);
    if (c.Rewire) {
      s.Inputs[0] = TInputSim{};
      s.Inputs[0].NStrings = 4;
      s.Inputs[0].NIdentical = 2;
      s.Inputs[1] = TInputSim{};
      s.Inputs[1].NStrings = 4;
      s.Inputs[1].Covered = true;
      s.Inputs[2] = TInputSim{};
      s.Inputs[2].NStrings = 2;
    }
    int sum = 0;
    for (const TInputSim& in : s.Inputs) sum += in.NStrings;
    EXPECT_EQ(sum, 10);
    r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
    ASSERT_TRUE(r.Run->ExecuteSimulationStep(sim).HasNoErrorOrWarning());
    EXPECT_NEAR(r.Run->S.FracSysTot, 1.0, 1e-9);
    const double gEff = r.List->GetValHSim(viGlobEff) / kWm2;
    ASSERT_GT(gEff, 500);
    EXPECT_NEAR(r.List->GetValHSim(viEArrNom) / kWm2, 52.0 * gEff, 1e-3 * 52.0 * gEff);
  }
}

// The same 10 strings at noon under a weak sun, where no inverter reaches its 5 kW: wired 4/4/2 by hand, the input of
// 2 strings (fewer than the sub-array's inputs were set for) is allowed its power like the others. The inverters
// then put out what they put out for 4/3/3, within what the efficiency of differently loaded inverters changes, and
// clip nothing; the input of 2 strings gives a fifth of the DC power, at the efficiency of the others.
TEST(GridRun, AnInputWiredWithFewerStringsDeliversItsShare) {
  double out[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k == 0 ? "4/3/3" : "4/4/2");
    TJuneDays w(1, 200, 0.3, 20);
    TArrayCase a(10, 3);
    TRunCase r(w, a.Array, 30, stGrid, false);
    TSimulation sim(*r.Run);
    ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
    TSubArraySim& s = r.Run->Sub(1);
    ASSERT_EQ(s.Inputs.size(), 3u);
    if (k == 1)
      for (int j = 0; j < 3; ++j) s.Inputs[static_cast<size_t>(j)].NStrings = j < 2 ? 4 : 2;
    r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
    ASSERT_TRUE(r.Run->ExecuteSimulationStep(sim).HasNoErrorOrWarning());
    const double eArray = r.List->GetValHSim(viEArray);
    out[k] = r.List->GetValHSim(viEOutInv);
    ASSERT_GT(eArray, 0);
    EXPECT_NEAR(r.List->GetValHSim(viIL_Pmax), 0.0, 1e-9);
    // The last input computed is the smallest: its output over its DC power is the inverters' efficiency.
    const double pIn = s.Hour.PArrayInv;
    EXPECT_NEAR(pIn * kWm2 / eArray, k == 0 ? 0.3 : 0.2, 0.01);
    EXPECT_NEAR(s.POutInv / pIn, out[k] / eArray, 0.01);
  }
  EXPECT_NEAR(out[1], out[0], 0.01 * out[0]);
}

// The array losses a run books come from their options, not from the values stored: 2 % of mismatch at the maximum
// power point plus the default 0.1 % between the 3 strings of an input (2.1 %, what the report shows), the default
// LID of 2 % of a crystalline module or the default light-soaking gain of 2 % of a CIS module (which has no LID),
// and the thermal factor of a semi-integrated mounting (20 W/m2K, whatever the array stores). The shared sub-array
// keeps what it stores. In the noon hour LID (or light soaking) comes before the mismatch, each a share of what
// reaches it.
TEST(GridRun, ArrayLossesComeFromTheirOptions) {
  struct TCase {
    const char* Name;
    bool CIS;
    double LID, LightSoaking;
  };
  const TCase cases[] = {{"crystalline", false, 2, 0}, {"CIS", true, 0, 2}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TJuneDays w(1, 200, 0.3, 20);
    TArrayCase a(10, 3);
    a.Sub->PMismMPP = 2;
    a.Sub->SetCalcul2Bit(sa_bits::kLIDDefault, true);
    a.Sub->SetCalcul2Bit(sa_bits::kLightSoakDefault, true);
    if (c.CIS) a.Sub->PVModule->Technol = mtCIS;
    a.Array.KTh = 29;
    a.Array.SetCalculBit(ma_bits::kMountSemi, true);
    TRunCase r(w, a.Array, 30);
    TSimulation sim(*r.Run);
    ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
    const TSubArraySim& s = r.Run->Sub(1);
    EXPECT_NEAR(a.Sub->StringMismatchDefault(), 0.1, 1e-12);
    EXPECT_NEAR(s.MismatchLoss, 2.1, 1e-12);
    EXPECT_NEAR(s.MismatchLoss, a.Sub->GetMismatch_Simul(31), 1e-12);
    EXPECT_NEAR(s.LIDLoss, c.LID, 1e-12);
    EXPECT_NEAR(s.LightSoaking, c.LightSoaking, 1e-12);
    EXPECT_EQ(a.Sub->LIDLoss, 0.0);
    EXPECT_EQ(a.Sub->LightSoaking, 0.0);
    EXPECT_EQ(a.Array.KTh, 29.0);
    r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
    ASSERT_TRUE(r.Run->ExecuteSimulationStep(sim).HasNoErrorOrWarning());
    const double mis = r.List->GetValHSim(viMisLoss), lid = r.List->GetValHSim(viLIDLoss);
    const double soak = r.List->GetValHSim(viLigSoak), mpp = r.List->GetValHSim(viEArrMPP);
    ASSERT_GT(mpp, 0);
    EXPECT_NEAR(mis / (mpp + mis), 0.021, 1e-9);
    EXPECT_NEAR(lid / (mpp + mis + lid + soak), c.LID / 100, 1e-9);
    EXPECT_NEAR(-soak / (mpp + mis + lid + soak), c.LightSoaking / 100, 1e-9);
    // The same hour with the factor 20 stored and no mounting chosen heats the modules alike.
    TJuneDays w2(1, 200, 0.3, 20);
    TArrayCase b(10, 3);
    if (c.CIS) b.Sub->PVModule->Technol = mtCIS;
    b.Array.KTh = 20;
    TRunCase r2(w2, b.Array, 30);
    TSimulation sim2(*r2.Run);
    ASSERT_TRUE(r2.Run->SimulInitialisations(sim2).HasNoErrorOrWarning());
    r2.List->DateSim = r.List->DateSim;
    ASSERT_TRUE(r2.Run->ExecuteSimulationStep(sim2).HasNoErrorOrWarning());
    EXPECT_NEAR(r.List->GetValHSim(viTArray), r2.List->GetValHSim(viTArray), 1e-9);
    EXPECT_GT(r.List->GetValHSim(viTArray), r.List->GetValHSim(viT_Amb) + 2);
  }
}

// A horizontal N-S axis tracker faces the morning sun at 9:00; in a wind above its stow threshold (15 m/s against
// 10 m/s) it lies at its stow position, here flat, and its plane then receives the horizontal global exactly.
TEST(GridRun, ATrackerInAStrongWindLiesAtItsStowPosition) {
  for (const double wind : {5.0, 15.0}) {
    SCOPED_TRACE(wind);
    TJuneDays w(1, 900, 0.3, 20);
    w.AddConstant(viWindVel, wind);
    TArrayCase a(2, 2);
    TRunCase r(w, a.Array, 0);
    r.Plane.FieldType = ftTrackHorizNSAxis;
    r.Plane.SetDefaultValues();
    r.Plane.UsesWindStow = true;
    r.Plane.WindStowTresh = 10;
    r.Plane.WindStowPos = 0;
    TSimulation sim(*r.Run);
    ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
    r.List->DateSim = TDate{23, 6, 20, 9, 0, 0};
    ASSERT_TRUE(r.Run->ExecuteSimulationStep(sim).HasNoErrorOrWarning());
    const double gHor = r.List->GetValHSim(viGlobHor), gInc = r.List->GetValHSim(viGlobInc);
    ASSERT_GT(gHor, 300 * kWm2);
    if (wind > 10)
      EXPECT_NEAR(gInc, gHor, 1e-6 * gHor);
    else
      EXPECT_GT(gInc, 1.15 * gHor);
  }
}

// Under an overcast sky (all of the global diffuse) a plane tilted by b sees about (1 + cos b) / 2 of an even sky: a
// horizontal N-S axis tracker following the sun at 9:00 gets less than the horizontal global, while the same
// tracker set to seek the most irradiance turns about flat and gets the horizontal global (within half a percent:
// the sky model's brightening near the horizon and the 1 deg steps of the search).
TEST(GridRun, ATrackerSeekingIrradianceLiesFlatUnderAnOvercastSky) {
  for (const bool optimised : {false, true}) {
    SCOPED_TRACE(optimised);
    TJuneDays w(1, 400, 1.0, 20);
    TArrayCase a(2, 2);
    TRunCase r(w, a.Array, 0);
    r.Plane.FieldType = ftTrackHorizNSAxis;
    r.Plane.SetDefaultValues();
    r.Plane.SetSiteRef(&r.Site);
    if (optimised) r.Plane.Calcul |= kPCIrradOptim;
    TSimulation sim(*r.Run);
    ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
    r.List->DateSim = TDate{23, 6, 20, 9, 0, 0};
    ASSERT_TRUE(r.Run->ExecuteSimulationStep(sim).HasNoErrorOrWarning());
    const double gHor = r.List->GetValHSim(viGlobHor), gInc = r.List->GetValHSim(viGlobInc);
    ASSERT_GT(gHor, 100 * kWm2);
    if (optimised)
      EXPECT_NEAR(gInc, gHor, 5e-3 * gHor);
    else
      EXPECT_LT(gInc, 0.97 * gHor);
  }
}

// A Maxim sub-module optimizer that clips its output voltage at 15 V, the limit falling with the power (VLimSlope
// -2000): a sub-module giving 20 W at 30 V is held at (15 + sqrt(15^2 - 4 x 20 / 2)) / 2 = 14.30 V, so that a string
// of 13 modules of 3 sub-modules works at 39 x 14.30 V with the same power; at 10 W and 12 V, below its limit of
// (15 + sqrt(225 - 20)) / 2 = 14.66 V, the voltage stays.
TEST(GridRun, ClippingSubModuleOptimizersHoldTheStringVoltage) {
  TJuneDays w(1, 900, 0.3, 20);
  TArrayCase a(2, 2);
  auto opt = std::make_unique<TOptimizer>();
  opt->OptimizType = opMaxim;
  opt->SetCalculBit(kOptBitVoltageClipping, true);
  opt->Converter->VOutMax = 15;
  opt->Converter->VLimSlope = -2000;
  opt->Converter->PNomConv = 1;
  opt->Converter->PThresh = 0;
  a.Sub->Optimizer = std::move(opt);
  a.Sub->OptimizerType = opMaxim;
  a.Sub->SetCalculBit(sa_bits::kOptimizer, true);
  TRunCase r(w, a.Array, 30);
  TSimulation sim(*r.Run);
  ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
  TSubArraySim& s = r.Run->Sub(1);
  ASSERT_TRUE(s.UsesOptimizer);
  ASSERT_EQ(s.Model.Module->NDiode, 3);
  s.LightSoaking = s.QualityLoss = s.LIDLoss = s.MismatchLoss = s.RSCablageCh = s.VDiodeSerie = 0;
  r.Run->S.GlobInc = 800 * kWm2;
  r.Run->S.GlobEffBF = 800;
  const struct {
    double PSub, VSub, VHeld;
  } cases[] = {{20, 30, (15 + std::sqrt(225.0 - 40)) / 2}, {10, 12, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.PSub);
    double p = 39 * 2 * c.PSub, u = 39 * c.VSub, i = p / u, mpp = p;
    s.Hour.VOperModified = false;
    r.Run->CalculSubArrLoss(1, 1, 1, 2, mpp, p, u, i);
    EXPECT_NEAR(u, 39 * c.VHeld, 1e-9);
    EXPECT_NEAR(p, 39 * 2 * c.PSub, 1e-9);
    EXPECT_EQ(s.Hour.VOperModified, c.VHeld < c.VSub);
  }
}

TEST(GridRun, AWiringDropBeyondTheArrayVoltageLeavesNothingNegative) {
  TJuneDays w(1, 900, 0.3, 20);
  TArrayCase a(2, 2);
  a.Sub->RSCablageCh = 1e7;  // 10 kOhm
  TRunCase r(w, a.Array, 30);
  r.Simulate();
  EXPECT_GE(r.Total(viEArrMPP), 0);
  EXPECT_GE(r.Total(viEArray), 0);
  EXPECT_LE(r.Total(viOhmLoss), r.Total(viEArrNom));
  EXPECT_TRUE(std::isfinite(r.Total(viE_Grid)));
}

// The hour's energy at the grid point against a constant load of 2 kW (7.2 MJ in the hour).
TEST(GridRun, SelfConsumptionSplitsTheHourAsTheLoadAsks) {
  struct TCase {
    double EGrid;        // MJ delivered by the AC side
    bool NoInjection;
    double Grid, FromGrid, Unused;
  };
  const TCase cases[] = {
      {10.0, false, 2.8, 0.0, 0.0},    // surplus injected
      {7.2, false, 0.0, 0.0, 0.0},     // the load takes it all
      {3.0, false, 0.0, 4.2, 0.0},     // the grid supplies the rest
      {-0.01, false, -0.01, 7.2, 0.0},  // night: the inverters' own use stays drawn from the grid
      {10.0, true, 0.0, 0.0, 2.8},     // no injection allowed: the surplus is lost
  };
  for (const TCase& c : cases) {
    TJuneDays w(1, 900, 0.3, 20);
    TArrayCase a(2, 2);
    TRunCase r(w, a.Array, 30);
    r.Needs.LoadType = ltConstant;
    r.Needs.ChargeCte = 2;
    r.Run->O.SelfConsumption = true;
    r.Systeme.SetBit(kSysBitNoGridInjection, c.NoInjection);
    TSimulation sim(*r.Run);
    ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
    r.Run->V.SetH(viE_Grid, c.EGrid);
    r.Run->CalculSelfConsumption();
    EXPECT_NEAR(r.Run->V.H(viE_Grid), c.Grid, 1e-9) << c.EGrid;
    EXPECT_NEAR(r.Run->V.H(viEFrGrid), c.FromGrid, 1e-9) << c.EGrid;
    EXPECT_NEAR(r.Run->V.H(viEUnused), c.Unused, 1e-9) << c.EGrid;
  }
}

TEST(GridRun, EachSystemKindGetsItsOwnVariables) {
  struct TCase {
    tSystemType Kind;
    TVarIdent Has, HasNot;
  };
  const TCase cases[] = {{stGrid, viE_Grid, viSOC_End}, {stBattery, viSOC_End, viE_Grid}, {stDCGrid, viEArrNom, viSOC_End}};
  for (const TCase& c : cases) {
    TDays owner(TDate{23, 1, 1, 0, 0, 0}, TDate{23, 12, 31, 23, 0, 0}, c.Kind);
    TVarSimulList list(&owner);
    CreateRunVariables(list, &owner, c.Kind);
    EXPECT_TRUE(list.Contains(c.Has)) << SystemTypeStr(c.Kind);
    EXPECT_FALSE(list.Contains(c.HasNot)) << SystemTypeStr(c.Kind);
    EXPECT_LT(list.Count(), 336);
  }
}

// ---- Spectral response, reference power and concentration ----

// The relative air mass of Kasten and Young (Applied Optics 28, 1989) for a sun height in radians, at sea level.
double KastenYoungAirMass(double aHeight) {
  return 1 / (std::sin(aHeight) + 0.50572 * std::pow(aHeight / kDeg + 6.07995, -1.6364));
}


// The array's spectral model with the published coefficients of monocrystalline silicon and 0.5 cm of precipitable
// water. In the noon hour of June 20 at Greensboro the sun stands about 77 deg high: air mass m = 1 / (sin h +
// 0.50572 (h + 6.07995)^-1.6364), about 1.026, and M = 0.85914 - 0.02088 m - 0.0058853 w + 0.12029 sqrt(m) +
// 0.026814 sqrt(w) - 0.001781 m / sqrt(w), about 0.973: the array gives M times its power, and the spectral loss
// is (1 - M) times the power before it (a little more, as the cells' efficiency falls with the irradiance).
TEST(SpectralRun, ArraysOwnModelTakesTheHoursAirMassAndWater) {
  RegisterArrayParts();
  TJuneDays w(2, 800, 0.3, 20);
  w.AddConstant(viPrecWat, 0.005);  // cm / 100
  TArrayCase a(2, 2);
  a.Array.SetFSSpectralCorr(true);
  a.Array.SetUseDefaultCoeffs(true);  // from the module's technology
  ASSERT_NE(a.Array.fSpectralCorrection, nullptr);
  ASSERT_EQ(a.Array.fSpectralCorrection->SpectralCorrection()->GetCoeffSet(), scSiMono);
  TRunCase r(w, a.Array, 30);
  TSimulation sim(*r.Run);
  ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
  r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
  ASSERT_TRUE(r.Run->ExecuteSimulationStep(sim).HasNoErrorOrWarning());
  const double m = KastenYoungAirMass(r.Run->Sun().HSolR), wat = 0.5;
  EXPECT_NEAR(m, 1.03, 0.02);
  const double bigM = 0.85914 - 0.02088 * m - 0.0058853 * wat + 0.12029 * std::sqrt(m) + 0.026814 * std::sqrt(wat) -
                      0.001781 * m / std::sqrt(wat);
  const double spct = r.List->GetValHSim(viSpctCor), mpp = r.List->GetValHSim(viEArrMPP);
  ASSERT_GT(mpp, 0);
  EXPECT_NEAR(spct / (mpp + spct), 1 - bigM, 0.05 * (1 - bigM));
  EXPECT_NEAR(r.List->GetValHSim(viPrecWat), 0.005, 1e-9);

  // Over the days the loss chain and the balances still close.
  TArrayCase b(2, 2);
  b.Array.SetFSSpectralCorr(true);
  b.Array.SetUseDefaultCoeffs(true);
  TRunCase whole(w, b.Array, 30);
  whole.Simulate();
  EXPECT_GT(whole.Total(viSpctCor), 0.015 * whole.Total(viEArrNom));
  ExpectChainAndBalancesClose(whole, b);
}

// Without precipitable water or relative humidity in the meteo data the array's model cannot run: a warning, and
// no spectral loss.
TEST(SpectralRun, ArraysOwnModelNeedsTheWaterOfTheAir) {
  RegisterArrayParts();
  TJuneDays w(1, 800, 0.3, 20);
  TArrayCase a(2, 2);
  a.Array.SetFSSpectralCorr(true);
  a.Array.SetUseDefaultCoeffs(true);
  TRunCase r(w, a.Array, 30);
  r.Simulate();
  bool warned = false;
  for (int i = 1; i <= r.Run->ErrorList().Count(); ++i)
    warned = warned || r.Run->ErrorList().GetError(i).ErrCode == ewSPC_PrecWatNotAvailable;
  EXPECT_TRUE(warned);
  EXPECT_EQ(r.Total(viSpctCor), 0.0);

  // With the relative humidity (and the temperature) the water is estimated from them: the model runs, and the run
  // says where its water came from; measured water needs no such word.
  for (const TVarIdent given : {viRelHum, viPrecWat}) {
    TJuneDays wet(1, 800, 0.3, 20);
    wet.AddConstant(given, given == viRelHum ? 0.6 : 0.005);  // a fraction; cm / 100
    TArrayCase b(2, 2);
    b.Array.SetFSSpectralCorr(true);
    b.Array.SetUseDefaultCoeffs(true);
    TRunCase run(wet, b.Array, 30);
    run.Simulate();
    bool estimated = false;
    for (int i = 1; i <= run.Run->ErrorList().Count(); ++i)
      estimated = estimated || run.Run->ErrorList().GetError(i).ErrCode == ewSPC_UseRelHum;
    EXPECT_EQ(estimated, given == viRelHum) << VarIdentName(given);
    EXPECT_GT(run.Total(viSpctCor), 0.0) << VarIdentName(given);
  }
  // The noon hour's water at 60 % and 20 C: 2.24 cm by Gueymard (1994), held in metres.
  TJuneDays wet(1, 800, 0.3, 20);
  wet.AddConstant(viRelHum, 0.6);
  TArrayCase c(2, 2);
  c.Array.SetFSSpectralCorr(true);
  c.Array.SetUseDefaultCoeffs(true);
  TRunCase noon(wet, c.Array, 30);
  TSimulation sim(*noon.Run);
  (void)noon.Run->SimulInitialisations(sim);
  noon.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
  (void)noon.Run->ExecuteSimulationStep(sim);
  EXPECT_NEAR(noon.List->GetValHSim(viPrecWat), 0.0224, 0.0005);
}

// An amorphous module's own spectral factor, from the air mass and the clearness of the hour: x = 1.719 - 0.116 k +
// 0.053 k^2 + (-0.007 - 0.064 k + 0.037 k^2) m, f(m, k) = -1.755 + 2.34 x - 0.544 x^2, referred to f(1.5, 1). The
// clearness k is the horizontal global over the clear-sky global (ESRA, Linke turbidity 3.5, extraterrestrial
// 1367 (1 + 0.033 cos(2 pi 171 / 365)) W/m2 on June 20). At a peak of 600 W/m2, k is near 0.6 and f near 1.03: a
// gain, booked as a negative loss.
TEST(SpectralRun, AmorphousModuleTakesTheHoursAirMassAndClearness) {
  TJuneDays w(1, 600, 0.3, 20);
  TArrayCase a(2, 2);
  a.Sub->PVModule->Technol = mtasiH_Single;
  a.Sub->PVModule->SetCalculBit(kPVMSpectralCorr, true);
  ASSERT_TRUE(a.Sub->UsesSpectralCorr());
  TRunCase r(w, a.Array, 30);
  TSimulation sim(*r.Run);
  ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
  r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
  ASSERT_TRUE(r.Run->ExecuteSimulationStep(sim).HasNoErrorOrWarning());
  const double h = r.Run->Sun().HSolR, m = KastenYoungAirMass(h);
  const double gcs = ClearSkyEsra(h, 0, 3.5, 1367 * (1 + 0.033 * std::cos(2 * M_PI * 171 / 365))).Global;
  const double k = r.List->GetValHSim(viGlobHor) / kWm2 / gcs;
  EXPECT_NEAR(k, 0.6, 0.1);
  auto f = [](double aM, double aK) {
    const double x = 1.719 - 0.116 * aK + 0.053 * aK * aK + (-0.007 - 0.064 * aK + 0.037 * aK * aK) * aM;
    return -1.755 + 2.34 * x - 0.544 * x * x;
  };
  const double factor = f(m, k) / f(1.5, 1.0);
  const double spct = r.List->GetValHSim(viSpctCor), mpp = r.List->GetValHSim(viEArrMPP);
  ASSERT_GT(mpp, 0);
  EXPECT_LT(spct, 0);
  EXPECT_NEAR(spct / (mpp + spct), 1 - factor, 0.05 * std::fabs(1 - factor));
}

// The Sandia model serves a sub-array that asks for it when its module defines one: a request on a module without
// Sandia data is dropped (no spectral factor then), and a module that another holder set to it is used without it
// here. The shared module keeps its own setting either way.
TEST(SpectralRun, SandiaModelOnlyWhereAskedAndDefined) {
  TJuneDays w(1, 800, 0.3, 20);
  TArrayCase asks(2, 2), set(2, 2);
  asks.Sub->SetCalculBit(sa_bits::kSandiaModel, true);
  set.Sub->PVModule->SetCalculBit(kPVMUsesSandia, true);
  TRunCase r1(w, asks.Array, 30), r2(w, set.Array, 30);
  TSimulation s1(*r1.Run), s2(*r2.Run);
  ASSERT_TRUE(r1.Run->SimulInitialisations(s1).HasNoErrorOrWarning());
  ASSERT_TRUE(r2.Run->SimulInitialisations(s2).HasNoErrorOrWarning());
  EXPECT_FALSE(r1.Run->Sub(1).Model.Module->UsesSandiaModel());
  EXPECT_FALSE(r1.Run->Sub(1).ModuleSpectral);
  EXPECT_FALSE(r2.Run->Sub(1).Model.Module->UsesSandiaModel());
  EXPECT_TRUE(set.Sub->PVModule->UsesSandiaModel());
  r1.Simulate();
  EXPECT_EQ(r1.Total(viSpctCor), 0.0);
}

// The nominal energy refers to the modules' reference power (their model's maximum power at 1000 W/m2 and 25 degC),
// not to the nominal power of their data sheet: with a data sheet 1 % above the model, the nominal energy stays the
// reference power times the effective irradiation, and the balances that check it against the reference still
// close.
TEST(SpectralRun, NominalEnergyFollowsTheReferencePowerNotTheDataSheet) {
  TJuneDays w(2, 900, 0.3, 22);
  TArrayCase a(2, 2);
  const double ref = a.Sub->PNomRef();
  a.Sub->PVModule->PNom = 1.01 * a.Sub->PVModule->MppPoint(1000, 25, 1.0, 1e-5).P;
  ASSERT_NEAR(a.Sub->PNomRef(), ref, 1e-9);
  ASSERT_GT(a.Sub->PNomPV(0, 0) / ref, 1.0095);
  TRunCase r(w, a.Array, 30);
  r.Simulate();
  // kWp times kWh/m2 of effective irradiation at 1 kW/m2: kWh (the totals are in MJ).
  EXPECT_NEAR(r.Total(viEArrNom), ref * r.Total(viGlobEff), 1e-4 * r.Total(viEArrNom));
  ExpectChainAndBalancesClose(r, a);
}

// What a system sees of its variant: one sub-array whose inverters allow a power factor.
class TPowerFactorVariant : public TObjPV, public TSystemVariantLinks {
 public:
  TPowerFactorVariant() : TObjPV(pvVCalcul) {}
  bool HasMainArray() const override { return true; }
  int NSubArrays() const override { return 1; }
  TSubArrayInverterInfo SubArrayInverter(int) const override {
    TSubArrayInverterInfo i;
    i.HasInverter = true;
    i.PNomInvAC = 10;
    i.NInverterTot = 2;
    i.HasPowerFactor = true;
    i.TanPhiMin = -1;
    i.TanPhiMax = 1;
    return i;
  }
};

// A system that injects with cos phi 0.9 every month (tan phi 0.48432) and a former TanPhi of -0.1 (leading): after
// the run its TanPhi is the year's reactive energy over its active energy, with the leading sign. A batch line,
// whose system other lines share, leaves it alone.
TEST(PowerFactorRun, YearlyTanPhiIsTheRatioOfReactiveToActiveEnergy) {
  const double tanPhi = std::tan(std::acos(0.9));
  for (bool shared : {false, true}) {
    TJuneDays w(2, 900, 0.3, 22);
    TArrayCase a(2, 2);
    TRunCase r(w, a.Array, 30);
    TPowerFactorVariant variant;
    TSysteme sys(&variant);
    sys.SystemType = stGrid;
    sys.SetBit(kSysBitPowerFactor, true);
    sys.SetBit(kSysBitMonthlyPF, true);
    sys.TanPhiM.fill(tanPhi);
    sys.TanPhi = -0.1;
    ASSERT_TRUE(sys.UsesPowerFactor());
    r.Run->O.Systeme = &sys;
    r.Run->O.SharedObjects = shared;
    r.Simulate();
    const double active = r.Total(viE_Grid), reactive = r.Total(viEReGrid);
    ASSERT_GT(active, 0);
    if (shared) {
      EXPECT_DOUBLE_EQ(sys.TanPhi, -0.1);
    } else {
      EXPECT_NEAR(reactive / active, tanPhi, 1e-3);
      // The factor comes from the year's apparent energy, the sum of the hours' (a little above the apparent energy
      // of the year's sums, as the hours' ratios spread): within a percent of the ratio.
      EXPECT_NEAR(sys.TanPhi, -reactive / active, 0.01 * reactive / active);
      const double apparent = r.Total(viEApGrid);
      EXPECT_NEAR(sys.TanPhi, -std::sqrt(apparent * apparent / (active * active) - 1), 1e-9);
    }
  }
}

// What a sub-array sees of its variant: the system whose power factor its inverters follow.
struct TSystemOfArray : TObjPV, TArrayVariantLinks {
  TSysteme* Sys = nullptr;
  TSystemOfArray() : TObjPV(pvVCalcul) {}
  TSysteme* SystemeObj() const override { return Sys; }
};

// The sub-array's own AC side in the hour, with a June cos phi of 0.9 that its inverters follow: three single-phase
// 230 V inverters make one three-phase circuit at round(230 x 1.732 / 8) x 8 = 400 V, so each inverter's wire (3
// conductors) carries I = P / (400 x sqrt 3 x 0.9 x 3) and the three lose R P^2 / (400^2 x 0.81 x 3); its own
// transformer from a 20 kVA data sheet (iron 50 W, copper 200 W at the nominal current) loses
// 50 + 200 x (P / (0.9 x 20 kVA))^2 W.
TEST(GridRun, ASubArraysOwnACSideFollowsItsPowerFactorPhasesAndTransformerDataSheet) {
  const double cosPhi = 0.9;
  TJuneDays w(1, 900, 0.3, 22);
  TArrayCase a(3, 3);
  TPowerFactorVariant variant;
  TSysteme sys(&variant);
  sys.SystemType = stGrid;
  sys.SetBit(kSysBitPowerFactor, true);
  sys.SetBit(kSysBitMonthlyPF, true);
  sys.TanPhiM.fill(std::tan(std::acos(cosPhi)));
  TSystemOfArray links;
  links.Sys = &sys;
  a.Array.SetParentObj(&links);
  TGridInverter& inv = *a.Sub->Inverter;
  inv.SetBit(kInvBitPowerFactor, true);
  inv.TanPhiMin = -1;
  inv.TanPhiMax = 1;
  inv.Converter->MonoTri = coMono;
  inv.Converter->VOutConv = 230;
  a.Array.SetResACDefined(true);
  a.Array.SetResACByInverter(true);
  a.Sub->ACWireNoSect = WireNoSectionSup(6);
  a.Sub->ACWireLength = 20;
  a.Sub->SetMVTransfoDefined(true);
  a.Array.SetMVTrfFromDataSheets(true);
  a.Sub->MVTrfDSNomPower = 20;
  a.Sub->MVTrfDSIronLoss = 0.05;
  a.Sub->MVTrfDSCopperLoss = 0.2;
  TRunCase r(w, a.Array, 30);
  r.Run->O.Systeme = &sys;
  TSimulation sim(*r.Run);
  ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoFatalError());
  r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
  (void)r.Run->ExecuteSimulationStep(sim);
  const THourVars& v = r.Run->V;
  const double pOut = v.H(viEOutInv) / kWm2;  // W
  ASSERT_GT(pOut, 5000.0);
  const double rOhm = 20 * 0.0188 / 6;
  const double wireW = rOhm * pOut * pOut / (400.0 * 400.0 * cosPhi * cosPhi * 3);
  EXPECT_NEAR(v.H(viEACOhmL) / kWm2, wireW, 1e-6 * wireW);
  const double load = pOut / 1000 / (cosPhi * 20);
  const double trfW = 50 + 200 * load * load;
  EXPECT_NEAR(v.H(viEMVTrfL) / kWm2, trfW, 1e-6 * trfW);
  a.Array.SetParentObj(nullptr);
}

// The array's own AC side in the hour, with a June cos phi of 0.9: the global wires (50 m of 16 mm2 copper, 3
// conductors at 400 V) carry I = P / (400 x sqrt 3 x 0.9) and lose R P^2 / (400^2 x 0.81); one global MV transformer
// on the inverters' 10 kW loses its iron fraction of 10 kW and its resistive fraction of 10 kW times
// (P / (0.9 x 10 kW))^2. A fraction set to 0 is no loss, not a default one.
TEST(GridRun, TheArraysOwnACSideFollowsThePowerFactorAndItsTransformerFractions) {
  struct TCase {
    const char* Name;
    double IronFrac, ResFrac;
  };
  const TCase cases[] = {{"own fractions", 0.002, 0.01}, {"no iron loss", 0, 0.01}, {"no resistive loss", 0.002, 0}};
  const double cosPhi = 0.9;
  TJuneDays w(1, 900, 0.3, 22);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TArrayCase a(2, 2);
    TPowerFactorVariant variant;
    TSysteme sys(&variant);
    sys.SystemType = stGrid;
    sys.SetBit(kSysBitPowerFactor, true);
    sys.SetBit(kSysBitMonthlyPF, true);
    sys.TanPhi = std::tan(std::acos(cosPhi));
    sys.TanPhiM.fill(sys.TanPhi);
    TSystemOfArray links;
    links.Sys = &sys;
    a.Array.SetParentObj(&links);
    TGridInverter& inv = *a.Sub->Inverter;
    inv.SetBit(kInvBitPowerFactor, true);
    inv.TanPhiMin = -1;
    inv.TanPhiMax = 1;
    a.Array.SetResACDefined(true);
    a.Array.SetResACByInverter(false);
    a.Array.ACWireNoSect = WireNoSectionSup(16);
    a.Array.ACWireLength = 50;
    a.Array.SetMVTransfoDefined(true);
    a.Array.MVNbTransfos = 1;
    a.Array.MVTrfIronLossFrac = c.IronFrac;
    a.Array.MVTrfResLossFrac = c.ResFrac;
    TRunCase r(w, a.Array, 30);
    r.Run->O.Systeme = &sys;
    TSimulation sim(*r.Run);
    ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoFatalError());
    r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
    (void)r.Run->ExecuteSimulationStep(sim);
    const THourVars& v = r.Run->V;
    const double pOut = v.H(viEOutInv) / kWm2;  // W
    ASSERT_GT(pOut, 5000.0);
    const double rOhm = 50 * 0.0188 / 16;
    const double wireW = rOhm * pOut * pOut / (400.0 * 400.0 * cosPhi * cosPhi);
    EXPECT_NEAR(v.H(viEACOhmL) / kWm2, wireW, 1e-6 * wireW);
    const double pNom = 10000;  // W, the two 5 kW inverters
    const double load = pOut / (cosPhi * pNom);
    const double trfW = c.IronFrac * pNom + c.ResFrac * pNom * load * load;
    EXPECT_NEAR(v.H(viEMVTrfL) / kWm2, trfW, 1e-6 * pNom);
    a.Array.SetParentObj(nullptr);
  }
}

// The grid side of one hour on the 10.4 kWp array: the system off for the whole day, the auxiliaries (40 W from
// 1 kW of output, 5 W per kW from 2 kW, 8 W at night) and a June power factor of tan phi = 0.3. A dim day (a 25 W/m2
// peak) gives an hour of about 0.2 kW, under 1 MJ: an off system still loses it all, and its auxiliaries stay below
// both thresholds. With tan phi = 0.3 and no auxiliaries the apparent energy is sqrt(1 + 0.09) = 1.04403 times the
// active one.
TEST(GridRun, GridSideOfTheHourBooksUnavailabilityAuxiliariesAndReactiveEnergy) {
  struct TCase {
    const char* Name;
    double Peak;  // W/m2
    int Hour;
    bool Off, Aux, PowerFactor;
  };
  const TCase cases[] = {
      {"off at noon", 900, 12, true, false, false},
      {"off in a dim hour under 1 MJ", 25, 12, true, false, false},
      {"on in a dim hour", 25, 12, false, false, false},
      {"auxiliaries at noon", 900, 12, false, true, false},
      {"auxiliaries in a dim hour", 25, 12, false, true, false},
      {"auxiliaries at night", 900, 2, false, true, false},
      {"power factor at noon", 900, 12, false, false, true},
      {"off with auxiliaries", 900, 12, true, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TJuneDays w(1, c.Peak, 0.3, 20);
    TArrayCase a(2, 2);
    TRunCase r(w, a.Array, 30);
    TSysteme& sys = r.Systeme;
    if (c.Off) {
      sys.UnavNbPeriods = 1;
      sys.UnavTotDuration = 1;
      sys.UnavBegDateTime[1] = TDate{23, 6, 20, 0, 0, 0};
      sys.UnavDuration[1] = 24;
    }
    if (c.Aux) {
      sys.SetBit(kSysBitAuxiliaries, true);
      sys.AuxPower_Const = 40;
      sys.AuxPower_CThresh = 1;
      sys.AuxPower_Pout = 5;
      sys.AuxPower_PThresh = 2;
      sys.AuxPower_Night = 8;
    }
    TPowerFactorVariant variant;
    if (c.PowerFactor) {
      sys.SetParentObj(&variant);
      sys.SystemType = stGrid;
      sys.SetBit(kSysBitPowerFactor, true);
      sys.SetBit(kSysBitMonthlyPF, true);
      sys.TanPhiM[6] = 0.3;
    }
    // The reactive and apparent energies are stored only when asked for; derived from the others otherwise.
    for (TVarIdent v : {viEReGrid, viEApGrid})
      if (!r.List->Contains(v)) r.List->CreateAndAddVarSimul(v, vaHour, vsSimul, smSingle);
    TSimulation sim(*r.Run);
    ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
    ASSERT_TRUE(r.List->Contains(viUnavLss));
    r.List->DateSim = TDate{23, 6, 20, static_cast<uint8_t>(c.Hour), 0, 0};
    (void)r.Run->ExecuteSimulationStep(sim);
    const THourVars& v = r.Run->V;
    const double out = v.H(viEOutInv);
    if (c.Hour == 12) {
      ASSERT_GT(out, 0);
      if (c.Peak < 100) EXPECT_LT(out, 1.0);  // MJ
      else EXPECT_GT(out, 20.0);
    }
    const double ac = v.H(viEACOhmL) + v.H(viEMVTrfL) + v.H(viEMVOhmL) + v.H(viEHVTrfL) + v.H(viEHVOhmL);
    if (c.Off) {
      EXPECT_DOUBLE_EQ(v.H(viUnavLss), out);
      EXPECT_EQ(v.H(viE_Grid), 0.0);
      EXPECT_EQ(v.H(viAux_Lss), 0.0);
      EXPECT_EQ(ac, 0.0);
      continue;
    }
    EXPECT_EQ(v.H(viUnavLss), 0.0);
    double aux = 0;  // MJ
    if (c.Aux && c.Hour == 2) aux = 8 * kWm2;
    else if (c.Aux && c.Peak > 100) aux = (40 + 5 * out / 3.6) * kWm2;
    EXPECT_NEAR(v.H(viAux_Lss), aux, 1e-9);
    EXPECT_NEAR(v.H(viE_Grid), out - aux - ac, 1e-9);
    if (c.PowerFactor) {
      EXPECT_NEAR(v.H(viEReGrid), 0.3 * (out - v.H(viEGrdLim)), 1e-9);
      EXPECT_NEAR(v.H(viEApGrid), 1.0440306508910550 * v.H(viE_Grid), 1e-6 * out);
    } else {
      EXPECT_EQ(v.H(viEReGrid), 0.0);
    }
  }
}

// The acceptance of a concentrator: 1 up to half its full acceptance angle, 0 from half its null angle on, linear
// between; a null angle not wider than the full one is taken 0.1 deg wider.
TEST(ConcentratorRun, AcceptanceFallsLinearlyBetweenTheHalfAngles) {
  struct TCase {
    double Inc, Full, Null;  // deg
    double Expected;
  };
  for (const TCase c : {TCase{0, 1, 2, 1}, TCase{0.5, 1, 2, 1}, TCase{0.75, 1, 2, 0.5}, TCase{0.9, 1, 2, 0.2},
                        TCase{1.0, 1, 2, 0}, TCase{30, 1, 2, 0}, TCase{0.5, 1, 1, 1},
                        // Equal angles: null 1.1 deg, half 0.55; at 0.525 deg halfway.
                        TCase{0.525, 1, 1, 0.5}, TCase{0.55, 1, 0.5, 0}})
    EXPECT_NEAR(ConcentratorAcceptance(c.Inc * kDeg, c.Full * kDeg, c.Null * kDeg), c.Expected, 1e-6)
        << c.Inc << " " << c.Full << " " << c.Null;
}

// A concentrating module that uses 20 % of the diffuse, with a full acceptance of 60 deg and a null one of 100 deg
// (wide, so that a fixed plane sees every case in a day). Its usable irradiation is the beam and a fifth of the
// diffuse; the rest of the diffuse and the albedo are its diffuse loss; the circumsolar is counted with the diffuse;
// no incidence-angle loss, but the acceptance: the focusing loss of an hour is the shaded beam times (1 - F), with F
// from the hour's incidence angle.
TEST(ConcentratorRun, UsableIrradiationAndAcceptanceOfTheHour) {
  TJuneDays w(1, 900, 0.3, 22);
  auto concentrating = [](TArrayCase& bCase) {
    TPVModule& m = *bCase.Sub->PVModule;
    m.SetCalculBit(kPVMConcentrating, true);
    m.FracDiffus = 0.2;
    m.FullAcceptAngle = 60 * kDeg;
    m.NullAcceptAngle = 100 * kDeg;
  };
  TArrayCase a(2, 2);
  concentrating(a);
  TRunCase r(w, a.Array, 30);
  TSimulation sim(*r.Run);
  ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
  int partial = 0;
  for (int hour : {7, 8, 9, 12, 16, 17}) {
    r.List->RAZValSimul(kDefaultDate);
    r.List->DateSim = TDate{23, 6, 20, static_cast<uint8_t>(hour), 0, 0};
    ASSERT_TRUE(r.Run->ExecuteSimulationStep(sim).HasNoErrorOrWarning());
    const double inc = r.List->GetValHSim(viGlobInc);
    if (inc <= 0) continue;
    const double dif = r.List->GetValHSim(viDifSInc), alb = r.List->GetValHSim(viAlb_Inc);
    EXPECT_NEAR(r.List->GetValHSim(viCircInc), 0.0, 1e-12) << hour;
    EXPECT_NEAR(r.List->GetValHSim(viDifLoss), 0.8 * dif + alb, 1e-9) << hour;
    const double usable = inc - 0.8 * dif - alb;
    EXPECT_NEAR(r.Run->S.GlobHrz, usable, 1e-9) << hour;
    EXPECT_NEAR(r.Run->S.GlobShd, usable, 1e-9) << hour;
    const double theta = r.List->GetValHSim(viAngInc) / kDeg;
    const double acc = std::clamp((theta - 50) / ((60.0 - 100.0) / 2), 0.0, 1.0);
    if (acc > 0.01 && acc < 0.99) ++partial;
    EXPECT_NEAR(r.Run->S.FConcentrAccept, acc, 1e-6) << hour;
    EXPECT_NEAR(r.List->GetValHSim(viFocLoss), usable * (1 - acc), 1e-9) << hour;
    EXPECT_NEAR(r.List->GetValHSim(viGlobIAM), usable * acc, 1e-9) << hour;
    EXPECT_NEAR(r.List->GetValHSim(viIAMBLss), 0.0, 1e-12) << hour;
  }
  EXPECT_GT(partial, 0);

  // Over the day, what reaches the cells is the incident irradiation less the diffuse and focusing losses.
  TArrayCase b(2, 2);
  concentrating(b);
  TRunCase whole(w, b.Array, 30);
  whole.Simulate();
  const double inc = whole.Total(viGlobInc);
  EXPECT_GT(whole.Total(viFocLoss), 0.01 * inc);
  EXPECT_NEAR(whole.Total(viGlobEff), inc - whole.Total(viDifLoss) - whole.Total(viFocLoss), 1e-6 * inc);
  ExpectChainAndBalancesClose(whole, b);
}

// A concentrator's utilisation factor on the beam alone: weight 1 on the beam term, 1 + 0.5 (d - 0.9) below 0.9
// kW/m2 of beam d and 1 - 0.2 (d - 0.9) above, the air-mass and temperature terms weighted 0. The noon hour's
// spectral loss is (1 - U) times the power before it.
TEST(ConcentratorRun, UtilisationFactorOfTheHoursBeam) {
  TJuneDays w(1, 900, 0.3, 22);
  TArrayCase a(2, 2);
  TPVModule& m = *a.Sub->PVModule;
  m.SetCalculBit(kPVMConcentrating, true);
  m.SetCalculBit(kPVMCPVUFactor, true);
  m.FracDiffus = 0.2;
  m.FullAcceptAngle = 60 * kDeg;
  m.NullAcceptAngle = 100 * kDeg;
  m.ConcParams = {0, 0.5, -0.2, 0.9, 1, 0, 0, 1.5, 0, 0, 0, 25, 0};
  TRunCase r(w, a.Array, 30);
  TSimulation sim(*r.Run);
  ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
  r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
  ASSERT_TRUE(r.Run->ExecuteSimulationStep(sim).HasNoErrorOrWarning());
  const double d = r.Run->S.BeamInc / kWm2 / 1000;
  ASSERT_GT(d, 0.3);
  const double u = 1 + (d - 0.9) * (d < 0.9 ? 0.5 : -0.2);
  const double spct = r.List->GetValHSim(viSpctCor), mpp = r.List->GetValHSim(viEArrMPP);
  ASSERT_GT(mpp, 0);
  EXPECT_NEAR(spct / (mpp + spct), 1 - u, 0.05 * std::fabs(1 - u) + 1e-4);
}

// SolarEdge optimizers (one per module, 600 W, a flat 99 %) on a string whose inverter is overloaded. The part of
// the optimizers' loss that belongs to the energy the inverter could not take is booked with the inverter's
// overload: what stays with the optimizers is 1 % of what they put out for the inverter to take, 1/99 of the MPP
// energy less the overload. A plain sub-array after it (no optimizers, no overload) changes nothing of that: the
// SolarEdge sub-array transfers, and its share is its own.
void AddSolarEdgeOptimizers(TSubArray& aSub) {
  // The inverter of a SolarEdge architecture: its input held at a fixed voltage by the optimizers.
  if (!aSub.Inverter->Commercial) aSub.Inverter->Commercial = std::make_unique<TCommercial>();
  aSub.Inverter->Commercial->Remarks.push_back("SolarEdge architecture");
  EXPECT_TRUE(aSub.Inverter->IsSolarEdge());
  kind_run_test::AddFlatOptimizers(aSub, opSolarEdge, 0.6);
}

TEST(GridRun, SolarEdgeOptimizersLossOnTheOverloadGoesWithTheOverload) {
  TJuneDays w(1, 900, 0.3, 22);
  double oper[2] = {}, overload[2] = {};
  for (const bool plainAfter : {false, true}) {
    SCOPED_TRACE(plainAfter);
    TArrayCase a(1, 1);  // one string of 20 modules: 8 kWp on a 5 kW inverter
    a.Sub->NModSerie = 20;
    AddSolarEdgeOptimizers(*a.Sub);
    if (plainAfter) AddDemoSubArray(a.Array, 1, 1);  // 5.2 kWp on its own inverter, never overloaded
    TRunCase r(w, a.Array, 30);
    TSimulation sim(*r.Run);
    ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
    r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
    (void)r.Run->ExecuteSimulationStep(sim);
    const THourVars& v = r.Run->V;
    overload[plainAfter] = v.H(viIL_Pmax);
    oper[plainAfter] = v.H(viOP_Oper);
    ASSERT_GT(overload[plainAfter], 1.0);  // MJ: a strong overload at noon
    if (!plainAfter) {
      EXPECT_NEAR(oper[0], (v.H(viEArrMPP) - overload[0]) / 99, 0.01 * oper[0]);
    }
    // Nothing is lost on the way: the nominal energy less every loss is the MPP energy.
    double losses = 0;
    for (TVarIdent x : kArrayLossVarIdents)
      if (x != viEArrNom) losses += v.H(x);
    EXPECT_NEAR(v.H(viEArrNom) - losses, v.H(viEArrMPP), 1e-6 * v.H(viEArrNom));
  }
  // The plain sub-array has neither optimizers nor overload: the SolarEdge sub-array books as it does alone.
  EXPECT_NEAR(oper[1], oper[0], 1e-3 * oper[0]);
  EXPECT_NEAR(overload[1], overload[0], 1e-3 * overload[0]);
  // Over the day the chain and the five balances close.
  TArrayCase b(1, 1);
  b.Sub->NModSerie = 20;
  AddSolarEdgeOptimizers(*b.Sub);
  TRunCase whole(w, b.Array, 30);
  whole.Simulate();
  ExpectChainAndBalancesClose(whole, b);
}

// The transfer needs an overload of more than 1 MJ in the hour: at 10:00, 18 modules overload the inverter by about
// 0.76 MJ and the optimizers keep their whole loss (1/99 of the MPP energy); at noon 16 modules overload it by about
// 1.08 MJ and the loss on that share goes with the overload.
TEST(GridRun, SolarEdgeTransferWaitsForAnOverloadAboveOneMJ) {
  TJuneDays w(1, 900, 0.3, 22);
  struct TCase {
    int32_t NModSerie;
    uint8_t Hour;
    bool Transferred;
  };
  for (const TCase& c : {TCase{18, 10, false}, TCase{16, 12, true}}) {
    SCOPED_TRACE(c.NModSerie);
    TArrayCase a(1, 1);
    a.Sub->NModSerie = c.NModSerie;
    AddSolarEdgeOptimizers(*a.Sub);
    TRunCase r(w, a.Array, 30);
    TSimulation sim(*r.Run);
    ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
    r.List->DateSim = TDate{23, 6, 20, c.Hour, 0, 0};
    (void)r.Run->ExecuteSimulationStep(sim);
    const THourVars& v = r.Run->V;
    ASSERT_GT(v.H(viIL_Pmax), 0.5);
    ASSERT_LT(v.H(viIL_Pmax), 1.5);
    EXPECT_EQ(v.H(viIL_Pmax) > 1.0, c.Transferred);
    const double kept = (v.H(viEArrMPP) - (c.Transferred ? v.H(viIL_Pmax) : 0.0)) / 99;
    EXPECT_NEAR(v.H(viOP_Oper), kept, 1e-3 * kept);
  }
}

// Optimizers of other makes (one per module, a flat 99 %, defined without their voltage ratings, so that their
// output characteristic cannot be drawn) on an MPPT inverter of 5 kW with 10.4 kWp behind it: at noon the
// inverter delivers its 5 kW and no more, and what it could not take is its overload.
TEST(GridRun, OptimizersOnAnOverloadedMPPTInverterStayWithinItsPower) {
  for (const tOptimizerType type : {opTigo, opMaxim}) {
    SCOPED_TRACE(OptimizerTypeStr(type));
    TJuneDays w(1, 900, 0.3, 22);
    TArrayCase a(2, 1);
    TSubArray& sub = *a.Sub;
    kind_run_test::AddFlatOptimizers(sub, type, 0.6);
    TRunCase r(w, a.Array, 30);
    TSimulation sim(*r.Run);
    ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
    r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
    (void)r.Run->ExecuteSimulationStep(sim);
    const THourVars& v = r.Run->V;
    // 5 kW for the hour, 18 MJ; what the inverter could not take is its overload (after its efficiency of about
    // 98 %, the input it took is a little above 18 MJ).
    EXPECT_NEAR(v.H(viEOutInv), 18.0, 1e-3);
    EXPECT_GT(v.H(viIL_Pmax), 0.3 * v.H(viEArrMPP));
    EXPECT_NEAR(v.H(viEArray), v.H(viEArrMPP) - v.H(viIL_Pmax), 1e-6 * v.H(viEArrMPP));
    EXPECT_GT(v.H(viEArray), 18.0);
    EXPECT_LT(v.H(viEArray), 18.0 / 0.96);
  }
}

// An unlimited load on a DC line of 600 V without line resistance: the array works at the line's voltage.
TEST(DCGridRun, TheArraySitsOnItsSupplyLine) {
  TJuneDays w(1, 900, 0.3, 20);
  TArrayCase a(2, 1);
  TRunCase r(w, a.Array, 30, stDCGrid);
  r.Systeme.VNomAlim = 500;
  r.Systeme.RResPV = 0;
  r.Systeme.RResAlim = 0;
  TSimulation sim(*r.Run);
  ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
  r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
  (void)r.Run->ExecuteSimulationStep(sim);
  EXPECT_NEAR(r.List->GetValHSim(viUArray), 500, 1.0);
  EXPECT_GT(r.List->GetValHSim(viIArray), 1.0);
  EXPECT_NEAR(r.List->GetValHSim(viEArray), 500 * r.List->GetValHSim(viIArray) * kWm2, 0.01);
  // Below the array's maximum power voltage (13 x 41 V at 25 degC) the array gives less than at its maximum.
  EXPECT_LE(r.List->GetValHSim(viEArray), r.List->GetValHSim(viEArrMPP) + 1e-9);
  // At night: nothing, and the line at its nominal voltage.
  r.List->RAZValSimul(kDefaultDate);
  r.List->DateSim = TDate{23, 6, 20, 2, 0, 0};
  (void)r.Run->ExecuteSimulationStep(sim);
  EXPECT_EQ(r.List->GetValHSim(viEArray), 0.0);
  EXPECT_EQ(r.List->GetValHSim(viArrayON), 0.0);
}

// A supply line set without a nominal voltage and a 2 kW load: the load cannot be carried, and the hour still
// gives finite, non-negative energies instead of a division by zero.
TEST(DCGridRun, ALineWithoutNominalVoltageGivesFiniteValues) {
  TJuneDays w(1, 900, 0.3, 20);
  TArrayCase a(2, 1);
  TRunCase r(w, a.Array, 30, stDCGrid);
  r.Systeme.VNomAlim = 0;
  r.Systeme.RResPV = 0.1;
  r.Systeme.RResAlim = 0.1;
  r.Systeme.VPVMax = 800;
  r.Needs.LoadType = ltConstant;
  r.Needs.ChargeCte = 2;
  TSimulation sim(*r.Run);
  ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
  r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
  (void)r.Run->ExecuteSimulationStep(sim);
  for (TVarIdent v : {viUArray, viIArray, viEArray, viE_User, viLigLoss}) {
    EXPECT_TRUE(std::isfinite(r.Run->V.H(v))) << VarIdentToStr(v);
    EXPECT_GE(r.Run->V.H(v), 0.0) << VarIdentToStr(v);
  }
}

// A DC line of 500 V whose user takes a constant 2 kW (7.2 MJ in the hour), behind 0.5 Ohm of PV line: at noon the
// array on the line could give far more, so it is regulated down to the load. The user gets the 2 kW; the array
// gives them plus the line's R I^2; what it would have given on the line is the surplus left unused (the same as the
// array gives an unlimited user on the same line), and the other sources supply nothing. At night the line supplies
// the whole load at its nominal voltage.
TEST(DCGridRun, ALimitedLoadIsServedAndTheSurplusLeftUnused) {
  TJuneDays w(1, 900, 0.3, 20);
  auto hour = [&](bool aLimited, int aHour, double& bFixed) {
    TArrayCase a(2, 1);
    TRunCase r(w, a.Array, 30, stDCGrid);
    r.Systeme.VNomAlim = 500;
    r.Systeme.RResPV = 0.5;
    r.Systeme.RResAlim = 0;
    r.Systeme.VPVMax = 800;
    if (aLimited) {
      r.Needs.LoadType = ltConstant;
      r.Needs.ChargeCte = 2;
    }
    TSimulation sim(*r.Run);
    EXPECT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
    r.List->DateSim = TDate{23, 6, 20, static_cast<uint8_t>(aHour), 0, 0};
    (void)r.Run->ExecuteSimulationStep(sim);
    const THourVars& v = r.Run->V;
    bFixed = aLimited ? v.H(viEArUfix) : v.H(viEArray);
    std::array<double, 10> out{v.H(viEArray), v.H(viE_User), v.H(viLigLoss), v.H(viUArray), v.H(viIArray),
                               v.H(viEUnused), v.H(viESupply), v.H(viE_Load), v.H(viU_User), v.H(viArrayON)};
    return out;
  };
  double fixedLimited = 0, fixedFree = 0;
  const auto [eArray, eUser, ligLoss, u, i, unused, supply, load, uUser, on] = hour(true, 12, fixedLimited);
  (void)hour(false, 12, fixedFree);
  EXPECT_NEAR(eUser, 7.2, 0.002 * 7.2);
  EXPECT_NEAR(ligLoss, 0.5 * i * i * kWm2, 1e-9);
  EXPECT_NEAR(eArray, eUser + ligLoss, 1e-9);
  EXPECT_NEAR(eArray, u * i * kWm2, 1e-9);
  EXPECT_NEAR(uUser, u - 0.5 * i, 1e-6);
  // Less power than on the line is found on the high-voltage side of the characteristic.
  EXPECT_GT(u, 500.0);
  EXPECT_NEAR(load, 7.2, 1e-9);
  EXPECT_LT(supply, 0.002 * 7.2);
  EXPECT_NEAR(fixedLimited, fixedFree, 1e-6 * fixedFree);
  ASSERT_GT(fixedFree, 2 * 7.2);
  EXPECT_NEAR(unused, fixedLimited - eArray, 1e-9);
  EXPECT_EQ(on, 1.0);

  double night = 0;
  const auto n = hour(true, 2, night);
  EXPECT_EQ(n[0], 0.0);  // no array energy
  EXPECT_NEAR(n[6], 7.2, 1e-9);  // the line supplies the whole load
  EXPECT_NEAR(n[7], 7.2, 1e-9);
  EXPECT_NEAR(n[8], 500.0, 1e-9);
  EXPECT_EQ(n[9], 0.0);
}

// The user's 2 kW over a meteo step of half an hour or a quarter is 3.6 or 1.8 MJ: the load the line supplies at
// night, and the energy the array is regulated down to at noon, are the step's share of the hourly needs.
TEST(DCGridRun, TheLoadIsTheStepsShareOfTheHourlyNeeds) {
  for (const double pasHor : {1.0, 0.5, 0.25}) {
    TJuneDays w(1, 900, 0.3, 20);
    w.Meteo.PasHor = pasHor;
    TArrayCase a(2, 1);
    TRunCase r(w, a.Array, 30, stDCGrid);
    r.Systeme.VNomAlim = 500;
    r.Systeme.RResPV = 0.5;
    r.Systeme.RResAlim = 0;
    r.Systeme.VPVMax = 800;
    r.Needs.LoadType = ltConstant;
    r.Needs.ChargeCte = 2;
    TSimulation sim(*r.Run);
    ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
    const double load = 2 * 3.6 * pasHor;
    r.List->DateSim = TDate{23, 6, 20, 2, 0, 0};
    (void)r.Run->ExecuteSimulationStep(sim);
    EXPECT_NEAR(r.Run->V.H(viE_Load), load, 1e-9) << pasHor;
    EXPECT_NEAR(r.Run->V.H(viESupply), load, 1e-9) << pasHor;
    r.List->RAZValSimul(kDefaultDate);
    r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
    (void)r.Run->ExecuteSimulationStep(sim);
    EXPECT_NEAR(r.Run->V.H(viE_User), load, 0.002 * load) << pasHor;
    EXPECT_NEAR(r.Run->V.H(viE_Load), load, 1e-9) << pasHor;
  }
}

// Over two days on the line, with an unlimited user and with one of 2 kW: the array's loss chain and its three
// balances close, and the user gets what the array gives less the PV line's loss.
TEST(DCGridRun, TheArraysBalancesCloseOverTheDays) {
  TJuneDays w(2, 900, 0.3, 20);
  for (const bool limited : {false, true}) {
    SCOPED_TRACE(limited);
    TArrayCase a(2, 1);
    TRunCase r(w, a.Array, 30, stDCGrid);
    r.Systeme.VNomAlim = 500;
    r.Systeme.RResPV = 0.5;
    r.Systeme.VPVMax = 800;
    if (limited) {
      r.Needs.LoadType = ltConstant;
      r.Needs.ChargeCte = 2;
    }
    r.Simulate();
    ExpectChainAndBalancesClose(r, a);
    const double eArray = r.Total(viEArray);
    ASSERT_GT(eArray, 0.0);
    EXPECT_NEAR(r.Total(viE_User), eArray - r.Total(viLigLoss), 1e-6 * eArray);
    EXPECT_LE(eArray, r.Total(viEArrMPP) * (1 + 1e-9));
    if (limited) {
      // 48 hours of 2 kW: 345.6 MJ, from the array or the line's other sources.
      EXPECT_NEAR(r.Total(viE_Load), 345.6, 1e-6);
      EXPECT_NEAR(r.Total(viE_User) + r.Total(viESupply), 345.6, 0.01 * 345.6);
    }
  }
}

// A month closes on its last day: January and February 2023 on a line of a constant 2 kW load (7.2 MJ every hour)
// book 744 h x 7.2 = 5356.8 MJ in January and 672 h x 7.2 = 4838.4 MJ in February, in two months.
TEST(DCGridRun, EachMonthHoldsItsOwnHours) {
  kind_run_test::TWeather w(TDate{23, 1, 1, 0, 0, 0}, 59, 0, 0.3, 5, 1);  // dark days
  TArrayCase a(2, 1);
  TRunCase r(w, a.Array, 30, stDCGrid);
  r.Systeme.VNomAlim = 500;
  r.Systeme.RResPV = 0.5;
  r.Systeme.VPVMax = 800;
  r.Needs.LoadType = ltConstant;
  r.Needs.ChargeCte = 2;
  r.Simulate();
  EXPECT_NEAR(r.List->ValueN(viE_Load, 1, vaMonth, uiMJ, 1.0), 5356.8, 1e-6);
  EXPECT_NEAR(r.List->ValueN(viE_Load, 2, vaMonth, uiMJ, 1.0), 4838.4, 1e-6);
  EXPECT_NEAR(r.Total(viE_Load), 1416 * 7.2, 1e-6);
}

// The same line with its voltage allowed only up to a few volts above the nominal: regulated down to its user's
// 2 kW, the array would push the line above its maximum. Cutting the whole array (1), a string (2) or a module of
// each string (3) follows the system's choice; the last string or the last module in series is never taken off,
// the array is cut instead. Cutting modules lowers the array's voltage until the load is served within the
// maximum. Whatever was cut, the next hour starts with the whole array again.
TEST(DCGridRun, OvervoltageCutsTheArrayAStringOrAModuleButNeverTheLast) {
  struct TCase {
    const char* Name;
    int16_t TypeRegul;
    int Strings, Series;
    double VNom, VMax, LoadkW;
    bool Cut;
  };
  const TCase cases[] = {
      {"whole array", 1, 2, 13, 500, 505, 2, true},
      {"last string", 2, 1, 13, 500, 505, 2, true},
      {"last module", 3, 2, 1, 30, 32, 0.1, true},
      {"modules in series", 3, 2, 13, 500, 505, 2, false},
  };
  TJuneDays w(1, 900, 0.3, 20);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TArrayCase a(c.Strings, 1);
    a.Sub->NModSerie = c.Series;
    TRunCase r(w, a.Array, 30, stDCGrid);
    r.Systeme.VNomAlim = c.VNom;
    r.Systeme.VPVMax = c.VMax;
    r.Systeme.RResPV = 0;
    r.Systeme.RResAlim = 0;
    r.Systeme.TypeRegul = c.TypeRegul;
    r.Needs.LoadType = ltConstant;
    r.Needs.ChargeCte = c.LoadkW;
    TSimulation sim(*r.Run);
    ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
    r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
    (void)r.Run->ExecuteSimulationStep(sim);
    const THourVars& v = r.Run->V;
    const double load = c.LoadkW * 1000 * kWm2;
    ASSERT_GT(v.H(viEArUfix), load);  // the array could serve the load: it is regulated
    if (c.Cut) {
      EXPECT_EQ(v.H(viEArray), 0.0);
      EXPECT_EQ(v.H(viIArray), 0.0);
      EXPECT_EQ(v.H(viE_User), 0.0);
      EXPECT_EQ(v.H(viArrayON), 0.0);
      EXPECT_NEAR(v.H(viESupply), load, 1e-9);
      EXPECT_NEAR(v.H(viEUnused), v.H(viEArUfix), 1e-9);
    } else {
      EXPECT_NEAR(v.H(viE_User), load, 0.002 * load);
      EXPECT_LT(v.H(viU_User), c.VMax);
      EXPECT_LT(v.H(viUArray), c.VNom * (c.Series - 1) / c.Series + 10);  // at least one module fewer
      EXPECT_EQ(v.H(viArrayON), 1.0);
    }
    EXPECT_EQ(r.Run->Sub(1).Model.NModSerie, c.Series);
    EXPECT_EQ(r.Run->Sub(1).Hour.NStringChEff, c.Strings);
  }
}

// The voltage above the maximum power point at which aStrings strings of aSeries modules give aPower (W) at the
// irradiance aG and module temperature aT, found on the module's own characteristic: from the open circuit down to
// the power, then by bisection. 0 when the power is beyond the array's maximum.
double HighSideVoltage(const TPVModule& m, double aG, double aT, int aSeries, int aStrings, double aPower) {
  const double voc = m.CaractV(aG, aT, 0, 1, 1e-5);
  auto power = [&](double v) { return aSeries * aStrings * v * m.CaractI(aG, aT, v, 1, 1e-5); };
  double lo = voc, hi = voc;
  while (lo > 0.5 * voc && power(lo) < aPower) lo -= 0.05;
  if (power(lo) < aPower) return 0;
  for (int k = 0; k < 60; ++k) {
    const double mid = (lo + hi) / 2;
    (power(mid) >= aPower ? lo : hi) = mid;
  }
  return aSeries * (lo + hi) / 2;
}

// Regulation by cutting against the modules' own characteristic. 4 strings of 13 modules serve a user of 3 kW on a
// 500 V line (no line resistances); the line's maximum is set between the voltages at which 3 and 2 strings of 13
// modules (or 4 strings of 11 and of 10 modules) give 3 kW above their maximum power point. Taking off one string
// (or one module of each string) at a time, the regulation stops at the first count under the maximum: 2 strings
// (10 modules in series), which give the user his 3 kW at their own voltage. The next hour has the whole array back.
TEST(DCGridRun, CuttingStopsAtTheFirstCountWhoseVoltageIsUnderTheMaximum) {
  struct TCase {
    const char* Name;
    int16_t TypeRegul;
    int KeptStrings, KeptSeries;  // what must be left
    int CutStrings, CutSeries;    // one step fewer cut: still above the maximum
  };
  const TCase cases[] = {{"strings", 2, 2, 13, 3, 13}, {"modules in series", 3, 4, 10, 4, 11}};
  TJuneDays w(1, 900, 0.3, 20);
  const double loadW = 3000;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto hour = [&](double aVMax, double& bG, double& bT) {
      TArrayCase a(4, 1);
      TRunCase r(w, a.Array, 30, stDCGrid);
      r.Systeme.VNomAlim = 500;
      r.Systeme.VPVMax = aVMax;
      r.Systeme.RResPV = 0;
      r.Systeme.RResAlim = 0;
      r.Systeme.TypeRegul = c.TypeRegul;
      r.Needs.LoadType = ltConstant;
      r.Needs.ChargeCte = loadW / 1000;
      TSimulation sim(*r.Run);
      EXPECT_TRUE(r.Run->SimulInitialisations(sim).HasNoErrorOrWarning());
      r.List->DateSim = TDate{23, 6, 20, 12, 0, 0};
      (void)r.Run->ExecuteSimulationStep(sim);
      bG = r.Run->S.GlobEff_Loss;
      bT = r.Run->V.H(viTArray);
      EXPECT_EQ(r.Run->Sub(1).Model.NModSerie, 13);
      EXPECT_EQ(r.Run->Sub(1).Hour.NStringChEff, 4);
      const THourVars& v = r.Run->V;
      return std::array<double, 3>{v.H(viU_User), v.H(viE_User), v.H(viArrayON)};
    };
    // The hour's irradiance and module temperature do not depend on the line: a first run without a maximum.
    double g = 0, t = 0;
    (void)hour(10000, g, t);
    ASSERT_GT(g, 500);
    TArrayCase probe(1, 1);
    const TPVModule& m = *probe.Sub->PVModule;
    const double vKept = HighSideVoltage(m, g, t, c.KeptSeries, c.KeptStrings, loadW);
    const double vCut = HighSideVoltage(m, g, t, c.CutSeries, c.CutStrings, loadW);
    ASSERT_GT(vKept, 0);
    ASSERT_GT(vCut, vKept + 4);
    const double vMax = (vKept + vCut) / 2;
    double g2 = 0, t2 = 0;
    const auto [uUser, eUser, on] = hour(vMax, g2, t2);
    EXPECT_NEAR(g2, g, 1e-9);
    EXPECT_NEAR(uUser, vKept, 0.002 * vKept);
    EXPECT_LT(uUser, vMax);
    EXPECT_NEAR(eUser, loadW * kWm2, 0.002 * loadW * kWm2);
    EXPECT_EQ(on, 1.0);
  }
}

// The report's result blocks of a grid run carry the run's own totals: the produced energy is E_Grid, the specific
// production E_Grid / PNom and the performance ratio E_Grid / (GlobInc x PNom) at 1 kW/m2, worked out here from the
// run's variables. Four days are less than a year: no "/year" on the units.
TEST(GridRun, ResultBlocksCarryTheRunsYield) {
  TJuneDays w(4, 900, 0.3, 22);
  TArrayCase a(2, 2);
  TRunCase r(w, a.Array, 30);
  r.Simulate();
  const double eGrid = r.Total(viE_Grid) / 3.6;  // kWh
  const double pNom = a.Sub->PNomPV(0, 0);       // 26 x 400 W
  ASSERT_NEAR(pNom, 10.4, 1e-9);
  const double globInc = r.List->ValueN(viGlobInc, 14, vaYear, uikWh_m2, 1.0);
  ASSERT_GT(eGrid, 100.0);
  const double prHand = eGrid / (globInc * pNom);
  // A variant owns its list and gives it the array's nominal power, on which the ratios are read; these days own it
  // here.
  r.List->PNomArray = pNom;
  EXPECT_GT(prHand, 0.7);
  EXPECT_LT(prHand, 0.95);
  TResultReportContext ctx;
  ctx.SystemKind = stGrid;
  ctx.PNomPV = pNom;
  ctx.ForcedEnergyUnit = uikWh;
  const std::string kWh = TUnits::UName(uikWh);
  const std::string specificUnit = kWh + "/" + TUnits::UName(uikWp);
  const std::string pc = TUnits::UName(uiPCent);

  TReportBlockContent summary;
  PrintResultSummary(*r.List, ctx, summary);
  const TReportBlockContent* prod = summary.Find("SummaryProdProducedEnergy");
  ASSERT_NE(prod, nullptr);
  ASSERT_FALSE(prod->Lines.empty());
  EXPECT_EQ(prod->Lines[0].Title, T("ProducedEnergy"));
  EXPECT_NEAR(std::stod(prod->Lines[0].Value), eGrid, 1e-3 * eGrid);
  EXPECT_EQ(prod->Lines[0].Unit, kWh);
  // No user's needs: nothing used on site, no used-energy line and no solar fraction.
  EXPECT_EQ(summary.FindLine(T("UsedEnergy")), nullptr);
  EXPECT_EQ(summary.FindLine(T("SolarFractionSF")), nullptr);
  const TReportLine* specific = summary.FindLine(T("SpecificProduction", toCapital));
  ASSERT_NE(specific, nullptr);
  EXPECT_NEAR(std::stod(specific->Value), eGrid / pNom, 0.5);
  EXPECT_EQ(specific->Unit, specificUnit);
  const TReportLine* pr = summary.FindLine(T("PerfRatioPR"));
  ASSERT_NE(pr, nullptr);
  EXPECT_NEAR(std::stod(pr->Value), 100 * prHand, 0.011);
  EXPECT_EQ(pr->Unit, pc);

  TReportBlockContent main;
  PrintMainResults(*r.List, ctx, main);
  const TReportBlockContent* sys = main.Find("SystemProduction");
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(sys->Title, T("SystemProduction"));
  const TReportBlockContent* produced = sys->Find("ProducedEnergy");
  const TReportBlockContent* ratios = sys->Find("ProdRatiosAndApparentEnergy");
  ASSERT_NE(produced, nullptr);
  ASSERT_NE(ratios, nullptr);
  ASSERT_EQ(produced->Lines.size(), 1u);
  EXPECT_EQ(produced->Lines[0].Title, T("ProducedEnergy"));
  EXPECT_NEAR(std::stod(produced->Lines[0].Value), eGrid, 1e-3 * eGrid);
  ASSERT_EQ(ratios->Lines.size(), 2u);
  EXPECT_EQ(ratios->Lines[0].Title, T("SpecificProduction", toCapital));
  EXPECT_EQ(ratios->Lines[0].Value, specific->Value);
  EXPECT_EQ(ratios->Lines[1].Title, T("PerfRatioPR"));
  EXPECT_EQ(ratios->Lines[1].Value, pr->Value);
}

}  // namespace
}  // namespace tarvik
