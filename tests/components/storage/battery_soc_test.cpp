// The SOC step (capacity modes, coulombic efficiency, discharge memory, limits), the threshold searches, and the
// self-discharge, wear and gassing laws, against hand calculations.
#include <cmath>

#include <gtest/gtest.h>

#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "storage_fakes.h"

namespace tarvik {
namespace {

using storage_test::FakeArray;
using storage_test::FakeSubArray;
using storage_test::FakeSystem;

TEST(BatterySOCStep, ChargeAndDischargeCounting) {
  TBattery b;
  b.CapacityMode = cmUndef;
  // 10 A for 1 h of which 1 A gasses, 97 % coulombic efficiency, 100 Ah: 0.5 + 0.97 x 9 / 100.
  EXPECT_NEAR(b.GetSOCNextCell(0.5, 10, 20, 1, 1, false), 0.5873, 1e-12);
  EXPECT_NEAR(b.GetSOCNextCell(0.5, -10, 20, 0, 1, false), 0.4, 1e-12);
  EXPECT_NEAR(b.GetSOCNextCell(0.1, -30, 20, 0, 1, true), 0.001, 1e-12);
  EXPECT_NEAR(b.GetSOCNextCell(0.9, 40, 20, 0, 1, true), 0.999, 1e-12);
  // A current of 0.5 mA is no step: SOC and discharge memory stay.
  const TBattDischMemory before = b.DischMemory();
  EXPECT_DOUBLE_EQ(b.GetSOCNextCell(0.42, 0.0005, 20, 0, 1, false), 0.42);
  EXPECT_EQ(b.LastDischON, before.LastDischON);
  EXPECT_DOUBLE_EQ(b.LastDischCapacity, before.LastDischCapacity);
}

TEST(BatterySOCStep, ChargeBalanceOverACycle) {
  // (Ah in - gassing) x EfficI - Ah out = dSOC x C, in mode cmUndef (C = C10).
  TBattery b;
  b.CapacityMode = cmUndef;
  double soc = 0.6;
  for (int h = 0; h < 3; ++h) soc = b.GetSOCNextCell(soc, 8, 25, 1, 1, false);
  for (int h = 0; h < 4; ++h) soc = b.GetSOCNextCell(soc, -5, 25, 0, 1.25, false);
  const double ahIn = 3 * 8, gassing = 3 * 1, ahOut = 4 * 5 * 1.25;
  EXPECT_NEAR((soc - 0.6) * 100, (ahIn - gassing) * 0.97 - ahOut, 1e-9);
}

// A capacity profile through 0.95 at 6.667 h (15 A on 100 Ah) and 1.10 at 20 h (5 A).
void SetTwoRateProfile(TBattery& b) {
  TProfile& p = *b.Capa_DischRate;
  p.RAZTableC(6);
  const double pts[6][2] = {{5, 0.9}, {100.0 / 15, 0.95}, {10, 1.0}, {20, 1.10}, {72, 1.4}, {200, 1.48}};
  for (const auto& xy : pts) p.AddPoint(xy[0], xy[1]);
  ASSERT_TRUE(p.Compile(137));
}

TEST(BatterySOCStep, DischargeMemoryAveragesTheCapacity) {
  TBattery b;
  SetTwoRateProfile(b);
  b.CapacityMode = cmLastDischAver;
  ASSERT_NEAR(b.CapacityEffCell(-5, 20), 110, 1e-9);
  ASSERT_NEAR(b.CapacityEffCell(-15, 20), 95, 1e-9);
  double soc = b.GetSOCNextCell(0.9, -5, 20, 0, 1, false);
  EXPECT_NEAR(soc, 0.9 - 5.0 / 110, 1e-12);
  soc = b.GetSOCNextCell(soc, -15, 20, 0, 1, false);
  EXPECT_NEAR(soc, 0.9 - 5.0 / 110 - 15.0 / 95, 1e-12);
  EXPECT_NEAR(b.LastDischCapacity, (110 * 5 + 95 * 15) / 20.0, 1e-12);  // 98.75 Ah
  EXPECT_TRUE(b.LastDischON);
  // The following charge is counted against that capacity.
  const double after = b.GetSOCNextCell(soc, 10, 20, 0, 1, false);
  EXPECT_NEAR(after, soc + 0.97 * 10 / 98.75, 1e-12);
  EXPECT_FALSE(b.LastDischON);
  // A new discharge starts a new memory.
  (void)b.GetSOCNextCell(after, -15, 20, 0, 1, false);
  EXPECT_NEAR(b.LastDischCapacity, 95, 1e-12);
}

TEST(BatterySOCStep, CategoryUnitStepKeepsTheBatteryMode) {
  TBattery b;
  b.Category = bcBatteryModule;
  b.NCellSerie = 6;
  b.NCellParall = 2;
  b.CapacityMode = cmUndef;
  // 20 A on two cells in parallel is 10 A per cell, in the max mode: the larger of the memory (100 Ah) and the
  // capacity at 10 A (100 Ah).
  EXPECT_NEAR(b.GetSOCNextGlob(cmCapaEff, 0.5, 20, 20, 0, 1, false), 0.5 + 0.97 * 10 / 100, 1e-12);
  EXPECT_EQ(b.CapacityMode, cmUndef);
}

// A battery in a system whose only sub-array has a controller running on SOC thresholds.
struct ControlledBattery {
  FakeSystem system;
  FakeArray array;
  FakeSubArray subArray;
  TSAController controller;
  TBattery battery;
  ControlledBattery() {
    array.SubArrays = {&subArray};
    system.Array = &array;
    subArray.Controller = &controller;
    subArray.System = &system;
    battery.SetParentObj(&system);
    controller.SetBit(kRegBitUsesSOC, true);
    controller.SOCChDecl = 0.9;
    controller.SOCDechDecl = 0.2;
    battery.CapacityMode = cmLastDischAver;
  }
};

TEST(BatterySOCSearch, NoControllerNoAnswer) {
  TBattery b;
  const TBattSearchResult r = b.GetCurrentForSOC(1, 0.5, 1, 10, 20);
  EXPECT_DOUBLE_EQ(r.X, 0);
  EXPECT_DOUBLE_EQ(r.Y, 0);
  const TBattSearchResult d = b.DurationToSOCLimits(1, 0.5, 10, 20, 0);
  EXPECT_DOUBLE_EQ(d.X, 0);
  EXPECT_DOUBLE_EQ(d.Y, 0.5);
}

TEST(BatterySOCSearch, CurrentAndDurationReachTheThreshold) {
  ControlledBattery cb;
  TBattery& b = cb.battery;
  // Charging from 0.85 toward 0.9 within one hour with up to 20 A.
  const TBattSearchResult r = b.GetCurrentForSOC(1, 0.85, 1, 20, 20);
  EXPECT_NEAR(r.Y, 0.9, 1e-3);
  EXPECT_GT(r.X, 0);
  EXPECT_LT(r.X, 20);
  // 10 A from 0.85: 0.05 x 100 / 9.7 = 0.515 h.
  const TBattSearchResult d = b.DurationToSOCLimits(1, 0.85, 10, 20, 0);
  EXPECT_NEAR(d.Y, 0.9, 1e-3);
  EXPECT_NEAR(d.X, 0.05 * 100 / 9.7, 2e-2);
  // Out of reach: the search ends with a current close to the one offered.
  const TBattSearchResult far = b.GetCurrentForSOC(1, 0.3, 1, 5, 20);
  EXPECT_NEAR(far.X, 5, 1e-3);
  // No current, far from the limit: a duration close to 0 after all passes.
  const TBattSearchResult none = b.DurationToSOCLimits(1, 0.5, 0, 20, 0);
  EXPECT_LT(none.X, 1e-5);
}

TEST(BatterySOCSearch, SearchesLeaveTheDischargeMemoryAlone) {
  // Each trial of a search is a step that never happens: the memory must only follow the steps taken.
  ControlledBattery cb;
  TBattery& b = cb.battery;
  (void)b.GetSOCNextCell(0.6, -5, 20, 0, 1, false);
  const TBattDischMemory before = b.DischMemory();
  (void)b.GetCurrentForSOC(1, 0.3, 1, -40, 20);
  (void)b.DurationToSOCLimits(1, 0.3, -40, 20, 0);
  (void)b.GetCurrentForSOC_Old(1, 0.3, -40, 20, 0, 1);
  const TBattDischMemory after = b.DischMemory();
  EXPECT_DOUBLE_EQ(after.LastDischCapacity, before.LastDischCapacity);
  EXPECT_DOUBLE_EQ(after.LastDischIaver, before.LastDischIaver);
  EXPECT_EQ(after.LastDischON, before.LastDischON);
}

// ---- Self-discharge, wear, gassing ----

TEST(BatteryAgeing, SelfDischarge) {
  TBattery b;
  EXPECT_NEAR(b.ISelfDischarge(25), 0.008, 1e-12);
  EXPECT_NEAR(b.ISelfDischarge(35), 0.016, 1e-12);
  for (double t : {5.0, 20.0, 30.0})
    EXPECT_NEAR(b.SelfDischFromMonthFrac(b.SelfDischMonthFrac(t), t), b.ISelfDischRef, 1e-12) << t;
  EXPECT_NEAR(b.SelfDischMonthFrac(25), 0.008 * 720 / (100 * b.RelCapa_Temperature(25)), 1e-12);
  EXPECT_GE(b.SOC_SelfDischOneHour(0.0, 45), 0.0);
  EXPECT_LE(b.SOC_SelfDischOneHour(1.5, 25), 1.0);
  b.LastDischCapacity = 80;
  EXPECT_NEAR(b.SOC_SelfDischOneHour(0.5, 25), 0.5 - 0.008 / 80, 1e-12);
}

TEST(BatteryAgeing, CycleAndStaticWear) {
  TBattery b;
  struct CycleCase {
    double beg, end, expected;
  } cycles[] = {
      {0.9, 0.7, 1.0 / 4400},  // mean depth 0.2: 4400 cycles
      {0.7, 0.9, 0},           // charging costs nothing
      {1.0, 0.97, 0},          // mean depth 0.015 below 0.02
  };
  for (const CycleCase& c : cycles) EXPECT_NEAR(b.CycleWear(c.beg, c.end), c.expected, 1e-12) << c.beg;
  // A cycle life given by two points only is read from them as well: 4000 cycles at depth 0.2.
  b.NbCycleMax->RAZTableC(b.NbCycleMax->NPtsMax);
  b.NbCycleMax->AddPoint(0.2, 4000);
  b.NbCycleMax->AddPoint(1.0, 800);
  (void)b.NbCycleMax->Compile(3);
  EXPECT_NEAR(b.CycleWear(0.9, 0.7), 1.0 / 4000, 1e-12);
  // With no profile at all there is no figure of cycle life: no wear, not an infinite one.
  b.NbCycleMax->RAZTableC(b.NbCycleMax->NPtsMax);
  EXPECT_EQ(b.CycleWear(0.9, 0.7), 0);

  // Five years at 20 °C: a year is a fifth of the life; the rate doubles every 10 °C above 25 °C.
  struct StaticCase {
    double temp, expected;
  } statics[] = {
      {20, 0.2}, {10, 0.2}, {20.5, 0.2}, {22, 0.2}, {25, 0.2}, {35, 0.2 * std::exp(0.693)}, {45, 0.2 * std::exp(1.386)},
  };
  for (const StaticCase& c : statics) EXPECT_NEAR(b.StaticWear(8760, c.temp), c.expected, 1e-3) << c.temp;
  // Never lower just above 20 °C than at 20 °C.
  EXPECT_GE(b.StaticWear(8760, 20.01), b.StaticWear(8760, 20));
}

TEST(BatteryAgeing, CycleLifeModel) {
  EXPECT_NEAR(TBattery::NBCycle_Model(0.4, 0.8, 1000, 0), 2000, 1e-9);
  EXPECT_NEAR(TBattery::NBCycle_Model(0.4, 0.8, 1000, 10), 0.8 * 1000 * 1.04 / 0.4, 1e-9);  // 2080
  EXPECT_NEAR(TBattery::NBCycle_Model(0.005, 0.8, 1000, 10), 1000, 1e-9);
  TBattery b;
  b.SetProfil_NBCycle(0.8, 1000, 0);
  EXPECT_EQ(b.NbCycleMax->NPtsEff, 5);
  EXPECT_NEAR(b.NbCycleMax->P(1).Y, 4000, 1e-9);
  EXPECT_NEAR(b.NbCycleMax->P(5).Y, 800, 1e-9);
}

TEST(BatteryAgeing, GassingAndEnergy) {
  TBattery b;
  // 1 A for an hour electrolyses 3600 / (2 x 96440) mol of water.
  EXPECT_NEAR(b.GassingMass(1, 25), 3600.0 / 192880 * 0.018016, 1e-9);
  b.VolH2Recomb = 10;
  EXPECT_DOUBLE_EQ(b.GassingMass(1, 25), 0);
  EXPECT_DOUBLE_EQ(b.SpecificEnergy(1), 0);
  EXPECT_DOUBLE_EQ(b.SpecificWeight(1), 0);
  // 100 Ah at the 20 h rate (1.096 C10 on the default profile) x 2 V.
  b.Commercial->Weight = 10;
  const double e = b.StoredEnergy(1, 20);
  EXPECT_GT(e, 0.2);
  EXPECT_NEAR(b.SpecificEnergy(1), e * 1000 / 10, 1e-9);
  EXPECT_NEAR(b.SpecificWeight(1), 10 / e, 1e-9);
}

}  // namespace
}  // namespace tarvik
