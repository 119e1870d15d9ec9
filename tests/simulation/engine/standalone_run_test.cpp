// Whole runs of a stand-alone variant: the demo's 48 V OPzS battery (24 cells of 2 V, 500 Ah), its PWM charge
// controller and household load, on sunny or dark days. The energy balances close, the load is supplied or
// missing, the battery's charge follows the currents that went through it, and a run leaves the variant's own
// battery and controller as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "components/converters/converter.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "kind_run_fixture.h"
#include "project/variant_checks/energy_balances.h"
#include "simulation/output/result_report.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

using namespace kind_run_test;

TResultCheckContext Context(const TStandAloneCase& aCase) {
  TResultCheckContext c;
  c.SimulationDone = true;
  c.SystemType = stBattery;
  c.PNomPV = aCase.Array.PNomPV(0, 0);
  c.PNomRef = aCase.Array.SubArray(1)->PNomRef();
  c.ModulesArea = aCase.Array.SubArray(1)->ModulesArea(0);
  c.Version = TVersion{8, 2, 0};
  return c;
}

void ExpectDone(const tErrorRec& aRec, TKindRun& aRun) {
  EXPECT_EQ(aRec.ErrCode, eiSIM_SimulDone);
  EXPECT_TRUE(aRun.Run->ErrorList().HasNoFatalError()) << aRun.Run->ErrorList().DispMessages(27, 5);
}

TEST(StandAloneRun, SunnyFortnightSuppliesTheLoadAndTheBalancesClose) {
  TStandAloneCase c(3);
  ASSERT_NE(c.Needs, nullptr);
  ASSERT_NE(c.Systeme.Batterie, nullptr);
  ASSERT_NE(c.Array.SubArray(1)->Controller, nullptr);
  TWeather w(6, 14, 900, 22);
  TKindRun r(w, c.Array, c.Systeme, c.Needs.get(), 30);
  ExpectDone(r.Simulate(), r);
  const double load = r.Total(viE_Load);
  // The household: 6 lamps of 8 W, 60 W, a 40 W fridge day and night and 8 W of stand-by: above 1 kWh a day.
  EXPECT_GT(load / 3.6 / 14, 1.0);
  EXPECT_LT(load / 3.6 / 14, 3.0);
  // 2.4 kWp for a load of about 1.5 kWh a day in June: nothing is missing and the rest is unused or stored.
  EXPECT_NEAR(r.Total(viE_User), load, 0.002 * load);
  EXPECT_NEAR(r.Total(viE_Miss), 0.0, 0.002 * load);
  EXPECT_GT(r.Total(viEUnused), 0.0);
  // The battery voltage stays around its 48 V nominal.
  EXPECT_GT(r.Sum(viU_Batt), 46.0);
  EXPECT_LT(r.Sum(viU_Batt), 60.0);
  // The array on the battery delivers at most what its maximum power point would give.
  EXPECT_LE(r.Total(viEArray), r.Total(viEArrMPP) * 1.001);
  const tErrorRec b = VerifSimulBalances(*r.List, Context(c));
  EXPECT_TRUE(b.HasNoErrorOrWarning()) << b.EMessage << "\n" << b.EAdvice;
}

TEST(StandAloneRun, DarkDaysDrainTheBatteryUntilTheControllerCutsTheLoad) {
  TStandAloneCase c(1);
  TWeather w(12, 20, 0, 20);
  TKindRun r(w, c.Array, c.Systeme, c.Needs.get(), 30);
  ExpectDone(r.Simulate(), r);
  const double load = r.Total(viE_Load);
  const double user = r.Total(viE_User);
  // Needs = supplied + missing, and some is missing: 24 kWh of battery from 60 % down to its disconnection
  // threshold cannot carry 20 days of load.
  EXPECT_NEAR(r.Total(viE_Miss), load - user, 1e-6 * load);
  EXPECT_GT(r.Total(viE_Miss), 0.05 * load);
  EXPECT_GT(r.Total(viT_LOL), 0.0);
  EXPECT_NEAR(r.Total(viEArray), 0.0, 1e-9);
  // Without any charge, what the user got came out of the battery.
  EXPECT_NEAR(r.Total(viEBatDis), user, 0.02 * user);
  const tErrorRec b = ESASystemBalance(*r.List, Context(c), 0);
  EXPECT_TRUE(b.HasNoErrorOrWarning()) << b.EMessage << "\n" << b.EAdvice;
}

// Dark days: the charge drawn from the battery is what its state of charge lost, at a capacity between its C10
// rating (500 Ah) and the 1.6 times of a lead-acid battery discharged very slowly.
TEST(StandAloneRun, StateOfChargeFollowsTheChargeDrawn) {
  TStandAloneCase c(2);
  TWeather w(12, 6, 0, 20);
  TKindRun r(w, c.Array, c.Systeme, c.Needs.get(), 30);
  TSimulation sim(*r.Run);
  ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoFatalError());
  TVarSimulList& L = *r.List;
  double ah = 0, socBeg = -1, socEnd = 0;
  for (L.DateSim = w.Meteo.DateDebF; CompareTDate(L.DateSim, w.Meteo.DateFinF, 4) <= 0; TDateAddHours(L.DateSim, 1)) {
    (void)r.Run->ExecuteSimulationStep(sim);
    if (socBeg < 0) socBeg = L.GetValHSim(viSOC_Beg);
    socEnd = L.GetValHSim(viSOC_End);
    EXPECT_NEAR(L.GetValHSim(viIBatCh), 0.0, 1e-9);
    ah += L.GetValHSim(viIBatDis);
    EXPECT_LE(socEnd, socBeg + 1e-9);
    L.RAZValSimul(kDefaultDate);
  }
  EXPECT_NEAR(socBeg, 0.6, 0.01);
  ASSERT_GT(socBeg - socEnd, 0.05);
  const double capacity = ah / (socBeg - socEnd);
  EXPECT_GT(capacity, 500 * 0.98);
  EXPECT_LT(capacity, 500 * 1.6);
}

TEST(StandAloneRun, RunLeavesTheVariantsBatteryAndControllerUntouched) {
  TStandAloneCase c(2);
  auto& batt = dynamic_cast<TBattery&>(*c.Systeme.Batterie);
  const double soc = batt.SOC;
  const TControllerStatus status = c.Array.SubArray(1)->Controller->Status;
  TWeather w(6, 3, 900, 22);
  double first = 0;
  for (int k = 0; k < 2; ++k) {
    TKindRun r(w, c.Array, c.Systeme, c.Needs.get(), 30);
    ExpectDone(r.Simulate(), r);
    // A second run of the same objects starts from the same state and gives the same year.
    if (k == 0) first = r.Total(viEBatCh);
    else EXPECT_DOUBLE_EQ(r.Total(viEBatCh), first);
  }
  EXPECT_GT(first, 0.0);
  EXPECT_EQ(batt.SOC, soc);
  EXPECT_EQ(c.Array.SubArray(1)->Controller->Status, status);
}

TEST(StandAloneRun, VariantWithoutBatteryIsRefusedBeforeTheFirstHour) {
  TStandAloneCase c(1);
  c.Systeme.Batterie.reset();
  TWeather w(6, 1, 900, 22);
  TKindRun r(w, c.Array, c.Systeme, c.Needs.get(), 30);
  TSimulation sim(*r.Run);
  const tErrorRec rec = r.Run->SimulInitialisations(sim);
  EXPECT_FALSE(rec.HasNoFatalError());
}

// An MPPT controller counted 300 times on one sub-array: the converter model takes at most 255, so an hour with sun
// fails with a range error (never computed as 255 converters); a night hour, without the converter, runs.
TEST(StandAloneRun, MoreConvertersThanTheModelTakesFailTheSunnyHour) {
  TStandAloneCase c(2);
  TSubArray& sa = *c.Array.SubArray(1);
  sa.Controller->SetMPPT(true);
  if (!sa.Controller->Converter) sa.Controller->Converter = std::make_unique<TConverter>(sa.Controller.get());
  sa.NInverter = 300;
  TWeather w(6, 1, 900, 22);
  TKindRun r(w, c.Array, c.Systeme, c.Needs.get(), 30);
  TSimulation sim(*r.Run);
  ASSERT_TRUE(r.Run->SimulInitialisations(sim).HasNoFatalError());
  r.List->DateSim = TDate{23, 6, 1, 2, 0, 0};
  EXPECT_NO_THROW((void)r.Run->ExecuteSimulationStep(sim));
  r.List->RAZValSimul(kDefaultDate);
  r.List->DateSim = TDate{23, 6, 1, 12, 0, 0};
  EXPECT_THROW((void)r.Run->ExecuteSimulationStep(sim), std::out_of_range);
}

// The report's result blocks of a stand-alone run: the useful and missing energies of the simulated fortnight
// (no "/year" suffix for less than a year) and the loss of load of a system without generator.
TEST(StandAloneRun, ResultBlocksCarryTheRunsEnergies) {
  TStandAloneCase c(1);
  TWeather w(12, 20, 0, 20);
  TKindRun r(w, c.Array, c.Systeme, c.Needs.get(), 30);
  ExpectDone(r.Simulate(), r);
  TResultReportContext ctx;
  ctx.SystemKind = stBattery;
  ctx.PNomPV = c.Array.PNomPV(0, 0);
  ctx.UsesBattery = true;
  ctx.UnlimitedLoad = false;
  TReportBlockContent summary;
  PrintResultSummary(*r.List, ctx, summary);
  const TReportLine* useful = summary.FindLine(T("UsefulEnergyFromSolar"));
  ASSERT_NE(useful, nullptr);
  // Energies below 200 kWh are shown in kWh with 2 decimals.
  EXPECT_EQ(useful->Value, ReStr(r.Total(viE_User) / 3.6, 0, 2));
  EXPECT_EQ(useful->Unit, TUnits::UName(uikWh));
  const TReportLine* missing = summary.FindLine(T("MissingEnergy"));
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->Value, ReStr((r.Total(viE_Load) - r.Total(viE_User)) / 3.6, 0, 2));
  TReportBlockContent main;
  PrintMainResults(*r.List, ctx, main);
  const TReportBlockContent* lol = main.Find("LossOfLoad");
  ASSERT_NE(lol, nullptr);
  ASSERT_EQ(lol->Lines.size(), 2u);
  EXPECT_GT(std::stod(lol->Lines[0].Value), 0.0);
  EXPECT_NE(main.Find("BatteryState"), nullptr);
  // With a battery price in the economic evaluation, the cost of a stored kWh: below 0.15 in cents.
  struct TCost {
    double Cost;
    const char* Value;
    const char* Unit;
  };
  for (const TCost k : {TCost{0.123, "12.3", "ctEUR/kWh"}, TCost{0.456, "0.46", "EUR/kWh"}}) {
    ctx.StoredEnergyCost = k.Cost;
    ctx.Currency = "EUR";
    TReportBlockContent with;
    PrintMainResults(*r.List, ctx, with);
    const TReportBlockContent* state = with.Find("BatteryState");
    ASSERT_NE(state, nullptr);
    const TReportLine* cost = state->FindLine(T("CostOfStoredEnergy"));
    ASSERT_NE(cost, nullptr) << k.Cost;
    EXPECT_EQ(cost->Value, k.Value);
    EXPECT_EQ(cost->Unit, std::string(k.Unit).replace(std::string(k.Unit).find("kWh"), 3, TUnits::UName(uikWh)));
  }
}

}  // namespace
}  // namespace tarvik
