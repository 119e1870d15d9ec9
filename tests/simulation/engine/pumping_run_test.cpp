// Whole runs of a pumping variant: the demo's 1 kW centrifugal pump behind an MPPT converter, fed by four of the
// demo's 400 W modules, lifting lake water 10 m into a 20 m3 tank that the demo village draws from. The water
// balance of the tank closes hour by hour, the hydraulic energy is rho g V H of the water pumped, the pump's
// efficiency stays within what its curves give, a run leaves the variant's own system as it was, and
// the report's result blocks carry the run's water, energies and efficiencies.
#include <gtest/gtest.h>

#include <cmath>

#include "components/converters/converter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "kind_run_fixture.h"
#include "project/variant_checks/energy_balances.h"
#include "simulation/output/result_report.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

using namespace kind_run_test;

struct THourTotals {
  double Pumped = 0, Used = 0, Missing = 0, Hydro = 0, RhoGVH = 0, PumpInput = 0, TankEnd = 0;
  int HoursOutOfTank = 0;
};

// The run hour by hour, with the tank and energy checks of each hour.
THourTotals RunByHour(TKindRun& aRun, TWeather& aWeather, double aTankVolume) {
  THourTotals t;
  TSimulation sim(*aRun.Run);
  EXPECT_TRUE(aRun.Run->SimulInitialisations(sim).HasNoFatalError()) << aRun.Run->ErrorList().DispMessages(27, 5);
  TVarSimulList& L = *aRun.List;
  for (L.DateSim = aWeather.Meteo.DateDebF; CompareTDate(L.DateSim, aWeather.Meteo.DateFinF, 4) <= 0;
       TDateAddHours(L.DateSim, 1)) {
    (void)aRun.Run->ExecuteSimulationStep(sim);
    const double w = L.GetValHSim(viWPumped), h = L.GetValHSim(viH_Pump);
    t.Pumped += w;
    t.Used += L.GetValHSim(viW_Used);
    t.Missing += L.GetValHSim(viW_Miss);
    t.Hydro += L.GetValHSim(viE_Hydro);
    // rho g V H: 1000 kg/m3 x 9.81 m/s2 x V m3 x (H bar / 0.0981 bar per metre), in MJ.
    t.RhoGVH += 1000 * 9.81 * w * (h / 0.0981) / 1e6;
    t.PumpInput += L.GetValHSim(viE_PmpOp);
    t.TankEnd = L.GetValHSim(viWStored);
    if (t.TankEnd < -1e-9 || t.TankEnd > aTankVolume + 1e-9) ++t.HoursOutOfTank;
    L.RAZValSimul(kDefaultDate);
  }
  return t;
}

TEST(PumpingRun, TankWaterBalanceAndHydraulicEnergyClose) {
  TPumpingCase c;
  ASSERT_NE(c.Needs, nullptr);
  ASSERT_NE(c.Systeme.Pump, nullptr);
  TWeather w(6, 10, 900, 25);
  TKindRun r(w, c.Array, c.Systeme, c.Needs.get(), 20);
  const THourTotals t = RunByHour(r, w, c.Systeme.TankVolume);
  // The tank started half full: what it holds at the end is that, plus what was pumped, less what was drawn.
  EXPECT_NEAR(t.TankEnd, 10 + t.Pumped - t.Used, 1e-6 * (t.Pumped + 10));
  EXPECT_EQ(t.HoursOutOfTank, 0);
  // The village draws about 22 m3 a day in June (its summer season asks 30 m3/day): what it did not get is missing.
  EXPECT_GT(t.Used + t.Missing, 10 * 20.0);
  // Sunny June days at 1.6 kWp: the pump lifts several m3 an hour around noon.
  EXPECT_GT(t.Pumped, 100.0);
  EXPECT_NEAR(t.Hydro, t.RhoGVH, 1e-6 * t.RhoGVH);
  // Electrical to hydraulic: the pump's curves give 34 to 50 % from its nominal to its largest head.
  ASSERT_GT(t.PumpInput, 0.0);
  EXPECT_GT(t.Hydro / t.PumpInput, 0.15);
  EXPECT_LT(t.Hydro / t.PumpInput, 0.6);
}

TEST(PumpingRun, WholeRunAccumulatesTheHoursAndLeavesTheSystemUntouched) {
  TPumpingCase c;
  c.Systeme.TankWStored = 3;
  TWeather w(6, 5, 900, 25);
  TKindRun byHour(w, c.Array, c.Systeme, c.Needs.get(), 20);
  const THourTotals t = RunByHour(byHour, w, c.Systeme.TankVolume);
  TKindRun r(w, c.Array, c.Systeme, c.Needs.get(), 20);
  TSimulation sim(*r.Run);
  EXPECT_EQ(sim.ExecSimulation().ErrCode, eiSIM_SimulDone);
  ASSERT_GT(t.Pumped, 20.0);
  EXPECT_NEAR(r.Sum(viWPumped), t.Pumped, 1e-6 * t.Pumped);
  EXPECT_NEAR(r.Total(viE_Hydro), t.Hydro, 1e-6 * t.Hydro);
  EXPECT_NEAR(r.Sum(viW_Miss), t.Missing, 1e-6 * (t.Missing + 1));
  // The runs worked on copies: the variant's tank and pump are as they were.
  EXPECT_EQ(c.Systeme.TankWStored, 3);
  EXPECT_FALSE(c.Systeme.PumpRunning);
  // A pumping system has no system balance; the array's three close (the chain to the effective irradiance, the
  // nominal energy, the array losses).
  TResultCheckContext ctx;
  ctx.SimulationDone = true;
  ctx.SystemType = stPumping;
  ctx.PNomPV = c.Array.PNomPV(0, 0);
  ctx.PNomRef = c.Array.SubArray(1)->PNomRef();
  ctx.ModulesArea = c.Array.SubArray(1)->ModulesArea(0);
  ctx.Version = TVersion{8, 2, 0};
  ASSERT_GT(r.Total(viEArrNom), 0.0);
  const tErrorRec b = VerifSimulBalances(*r.List, ctx);
  EXPECT_TRUE(b.HasNoErrorOrWarning()) << b.EMessage << "\n" << b.EAdvice;
}

TEST(PumpingRun, NightPumpsNothingAndTheTankEmpties) {
  TPumpingCase c;
  TWeather w(6, 2, 0, 20);
  TKindRun r(w, c.Array, c.Systeme, c.Needs.get(), 20);
  const THourTotals t = RunByHour(r, w, c.Systeme.TankVolume);
  EXPECT_EQ(t.Pumped, 0.0);
  // 10 m3 in the tank for two days of about 25 m3: the tank ends empty and the rest is missing.
  EXPECT_NEAR(t.TankEnd, 0.0, 1e-9);
  EXPECT_NEAR(t.Used, 10.0, 1e-6);
  EXPECT_GT(t.Missing, 20.0);
}

// The report's pumping blocks carry the run's totals: the water pumped, the energy at the pump, the share of the
// array's MPP energy lost with the tank full, the system efficiency EP / EMPP and the pump's EH / EP, and the
// needs of the simulated days as the run met them (drawn + missing) and the missing share of them.
TEST(PumpingRun, ResultBlocksCarryTheRunsWaterAndEfficiencies) {
  TPumpingCase c;
  TWeather w(6, 10, 900, 25);
  TKindRun r(w, c.Array, c.Systeme, c.Needs.get(), 20);
  ASSERT_EQ(r.Simulate().ErrCode, eiSIM_SimulDone) << r.Run->ErrorList().DispMessages(27, 5);
  const double water = r.Sum(viWPumped);             // m3
  const double ep = r.Total(viE_PmpOp) / 3.6;        // kWh
  const double empp = r.Total(viEArrMPP) / 3.6;
  const double eh = r.Total(viE_Hydro) / 3.6;
  const double et = r.Total(viETkFull) / 3.6;
  ASSERT_GT(water, 100.0);
  ASSERT_GT(ep, 1.0);
  const double missing = r.Sum(viW_Miss);
  const double needs = r.Sum(viW_Used) + missing;
  ASSERT_GT(needs, 100.0);
  TResultReportContext ctx;
  ctx.SystemKind = stPumping;
  ctx.PNomPV = c.Array.PNomPV(0, 0);
  ASSERT_NEAR(ctx.PNomPV, 1.6, 1e-9);
  const std::string m3 = TUnits::UName(uim3), kWh = TUnits::UName(uikWh), pc = TUnits::UName(uiPCent);
  const struct {
    const char* Block;
    std::string Title;
    double Value, Tolerance;
    std::string Unit;
  } lines[] = {
      {"WaterPumped", T("WaterPumped"), water, 0.5, m3},
      {"WaterPumped", T("WaterNeeds", toCapital), needs, 0.5, m3},
      {"WaterPumped", T("MissingWater"), missing * 100 / needs, 0.05, pc},
      {"EnergyUsed", T("EnergyAtPump"), ep, 0.5, kWh},
      {"UnusedEnTankFull", T("UnusedPVEnergy"), et, 0.5, kWh},
      {"UnusedEnTankFull", T("UnusedFraction"), et * 100 / empp, 0.05, pc},
      {"Efficiencies", T("SystemEfficiency"), ep * 100 / empp, 0.05, pc},
      {"Efficiencies", T("PumpEfficiency"), eh * 100 / ep, 0.05, pc},
  };
  for (const bool mainPage : {false, true}) {
    TReportBlockContent page;
    if (mainPage)
      PrintMainResults(*r.List, ctx, page);
    else
      PrintResultSummary(*r.List, ctx, page);
    const TReportBlockContent* top = mainPage ? page.Find("SystemProduction") : &page;
    ASSERT_NE(top, nullptr);
    if (mainPage) {
      EXPECT_EQ(top->Title, T("SystemProduction"));
    }
    for (const auto& l : lines) {
      const TReportBlockContent* b = top->Find(l.Block);
      ASSERT_NE(b, nullptr) << l.Block;
      const TReportLine* line = b->FindLine(l.Title);
      ASSERT_NE(line, nullptr) << l.Title;
      EXPECT_NEAR(std::stod(line->Value), l.Value, l.Tolerance) << l.Title << " main page " << mainPage;
      EXPECT_EQ(line->Unit, l.Unit) << l.Title;
    }
    EXPECT_EQ(top->Find("WaterPumped")->Title, T("Water", toCapital));
    EXPECT_EQ(top->Find("Efficiencies")->Title, T("Efficiencies", toCapital));
  }
}

}  // namespace
}  // namespace tarvik
