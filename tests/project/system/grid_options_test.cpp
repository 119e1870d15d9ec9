// Grid options: power factor, auxiliaries, the grid limit hour by hour and the inverter temperature.
#include <gtest/gtest.h>

#include <cmath>

#include "project/project_fakes.h"
#include "project/system/system.h"
#include "simvars/var_simul_list.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using testing::FakeVariant;

TSubArrayInverterInfo Inverter(double pNomAC, bool pf, double tMin = 0, double tMax = 0) {
  TSubArrayInverterInfo i;
  i.HasInverter = true;
  i.PNomInvAC = pNomAC;
  i.NInverterTot = 2;
  i.HasPowerFactor = pf;
  i.TanPhiMin = tMin;
  i.TanPhiMax = tMax;
  i.AuxLoss = 10;
  i.NightLoss = 3;
  return i;
}

struct GridFixture {
  GridFixture() : sys(&variant) {
    variant.system = &sys;
    sys.SystemType = stGrid;
    sys.Calcul = 0;
    variant.inverters = {Inverter(50, true, -0.3, 0.5), Inverter(50, true, -0.6, 0.2)};
  }
  FakeVariant variant;
  TSysteme sys;
};

TEST(GridOptions, PowerFactorNeedsGridKindAndInverters) {
  GridFixture f;
  f.sys.SetBit(kSysBitPowerFactor, true);
  EXPECT_TRUE(f.sys.UsesPowerFactor());
  f.sys.SystemType = stDCGrid;
  EXPECT_FALSE(f.sys.UsesPowerFactor());
  EXPECT_DOUBLE_EQ(f.sys.CosPhi(5), 1.0);
  // Exactly 10 % of the AC power allows a power factor: not enough.
  f.sys.SystemType = stGrid;
  f.variant.inverters = {Inverter(10, true), Inverter(90, false)};
  EXPECT_NEAR(f.sys.InvPowerFactorAllowed(), 0.1, 1e-12);
  EXPECT_FALSE(f.sys.UsesPowerFactor());
}

// cos(atan(0.75)) = 0.8 (the 3-4-5 triangle).
TEST(GridOptions, CosPhiByMonth) {
  GridFixture f;
  f.sys.SetBit(kSysBitPowerFactor, true);
  f.sys.TanPhi = 0.75;
  EXPECT_NEAR(f.sys.CosPhi(0), 0.8, 1e-12);
  f.sys.SetBit(kSysBitMonthlyPF, true);
  f.sys.TanPhiM[1] = 0.75;
  struct Case {
    int month;
    double expected;
  };
  for (const Case c : {Case{1, 0.8}, Case{3, 1.0}, Case{0, 0.8}, Case{13, 1.0}, Case{-1, (0.8 + 11) / 12},
                       Case{-2, std::cos(std::atan(0.0625))}})
    EXPECT_NEAR(f.sys.CosPhi(c.month), c.expected, 1e-12) << c.month;
}

TEST(GridOptions, SignAndTanPhi) {
  GridFixture f;
  f.sys.SetBit(kSysBitPowerFactor, true);
  f.sys.TanPhi = -0.2;
  for (int m : {0, 1, 7, -1}) EXPECT_EQ(f.sys.SignPhi(m), -1);
  EXPECT_NEAR(TSysteme::GetTanPhi(0.8, 1), 0.75, 1e-12);
  EXPECT_NEAR(TSysteme::GetTanPhi(0.8, -1), -0.75, 1e-12);
  EXPECT_NEAR(TSysteme::GetTanPhi(1.2, 1), 0.0, 1e-12);
}

// A year that injected 900 kWh with 435.89 kvarh of reactive energy has an apparent energy of 1000 kVAh: its
// TanPhi is the ratio of reactive to active, 435.89 / 900 = 0.48432, with the sign of the setting.
TEST(GridOptions, YearlyTanPhiIsTheRatioOfTheYearsReactiveToActiveEnergy) {
  const double reactive = std::sqrt(1000.0 * 1000.0 - 900.0 * 900.0);
  struct Case {
    double former;      // TanPhi before
    double tanPhiM;     // every month's setting
    double eGrid, eAp;  // kWh, kVAh
    double expected;
  };
  for (const Case c : {Case{0.3, 0.3, 900, 1000, reactive / 900}, Case{-0.2, -0.2, 900, 1000, -reactive / 900},
                       // A TanPhi never set takes the sign of the months.
                       Case{0.0, -0.5, 900, 1000, -reactive / 900}, Case{0.0, 0.5, 900, 1000, reactive / 900},
                       // cos phi limited to 0.1: tan(acos(0.1)) = sqrt(99).
                       Case{0.3, 0.3, 50, 1000, std::sqrt(99.0)}, Case{0.3, 0.3, 1000, 1000, 0.0},
                       // 1 kVAh or less: nothing to refer a factor to.
                       Case{0.3, 0.3, 0.9, 1.0, 0.3}, Case{-0.4, -0.4, 0, 0, -0.4}}) {
    GridFixture f;
    f.sys.SetBit(kSysBitPowerFactor, true);
    f.sys.SetBit(kSysBitMonthlyPF, true);
    f.sys.TanPhi = c.former;
    f.sys.TanPhiM.fill(c.tanPhiM);
    f.sys.SetYearlyTanPhi(c.eGrid, c.eAp);
    EXPECT_NEAR(f.sys.TanPhi, c.expected, 1e-9) << c.former << " " << c.eGrid << " " << c.eAp;
  }
}

TEST(GridOptions, ForcedInverterPowerBitsExcludeEachOther) {
  TSysteme s;
  s.ForcePNomInvActPower(true);
  s.ForcePNomInvAppPower(true);
  EXPECT_TRUE(s.IsForcePNomInvAppPower());
  EXPECT_FALSE(s.IsForcePNomInvActPower());
  s.ForcePNomInvActPower(true);
  s.ForcePNomInvAppPower(false);
  EXPECT_TRUE(s.IsForcePNomInvActPower());
}

TEST(GridOptions, InverterLimitsAndCheck) {
  GridFixture f;
  f.sys.SetBit(kSysBitPowerFactor, true);
  EXPECT_DOUBLE_EQ(f.sys.InvTanPhiLim(false), -0.6);
  EXPECT_DOUBLE_EQ(f.sys.InvTanPhiLim(true), 0.5);
  f.sys.TanPhi = 0.6;
  EXPECT_EQ(f.sys.VerifPowerFactor().ErrCode, eiSYA_PFLaggingLowerThanInv);
  f.sys.TanPhi = -0.5;
  EXPECT_TRUE(f.sys.VerifPowerFactor().IsEmpty());
  f.sys.SetBit(kSysBitMonthlyPF, true);
  f.sys.TanPhiM[7] = 0.9;
  EXPECT_EQ(f.sys.VerifPowerFactor().ErrCode, eiSYA_PFMonthlyNotWithinInvLim);
  // Which inverters allow a power factor: some of them, or none.
  f.variant.inverters = {Inverter(40, true), Inverter(60, false)};
  EXPECT_EQ(f.sys.VerifPowerFactor().ErrCode, eiSYA_PFNotAllowedInSomeInv);
  f.variant.inverters = {Inverter(40, false), Inverter(60, false)};
  EXPECT_EQ(f.sys.VerifPowerFactor().ErrCode, eiSYA_PFNotAllowedInAnyInv);
}

TEST(GridOptions, Auxiliaries) {
  GridFixture f;
  f.sys.SetBit(kSysBitAuxiliaries, true);
  f.sys.AuxPower_Const = 100;
  f.sys.AuxPower_CThresh = 5;
  f.sys.AuxPower_Pout = 2;
  f.sys.AuxPower_PThresh = 10;
  f.sys.AuxPower_Night = 7;
  struct Case {
    double p;
    bool night;
    double expected;
  };
  for (const Case c : {Case{4, false, 0}, Case{5, false, 100}, Case{10, false, 120}, Case{50, true, 7}})
    EXPECT_DOUBLE_EQ(f.sys.AuxiliariesLoss(c.p, c.night), c.expected) << c.p;
  EXPECT_DOUBLE_EQ(f.sys.InvAuxiliaries(1), 2 * (10 * 2));
  EXPECT_DOUBLE_EQ(f.sys.InvAuxiliaries(3), 2 * (3 * 2));
}

// A limit of 100 kVA at an average cos phi of 0.9 in June allows 90 kW.
TEST(GridOptions, ApparentGridLimit) {
  GridFixture f;
  f.sys.SetBit(kSysBitPowerFactor, true);
  f.sys.SetBit(kSysBitPMaxGridApp, true);
  f.sys.PLimGrid = 100;
  f.variant.cosPhiAver = [](int m) { return m == 6 ? 0.9 : 1.0; };
  EXPECT_NEAR(f.sys.PLimGridEff(MakeTDate(2021, 6, 15, 12, 0, 0)), 90.0, 1e-9);
  EXPECT_NEAR(f.sys.PLimGridEff(MakeTDate(2021, 1, 15, 12, 0, 0)), 100.0, 1e-9);
}

// An hour with 120 kW under a 100 kW limit.
TEST(GridOptions, GridLimitationOfAnHour) {
  for (bool separ : {false, true}) {
    GridFixture f;
    f.sys.SetBit(kSysBitPowerLimGrid, true);
    f.sys.PLimGrid = 100;
    f.sys.LimGrSeparLoss = separ;
    TVarSimulList list;
    for (TVarIdent v : {viE_Grid, viEOutInv, viIL_Pmax, viEGrdLim}) list.AddVariable(v);
    list.DateSim = MakeTDate(2021, 6, 1, 12, 0, 0);
    list.SetValHSim(viE_Grid, 120 * 3.6);
    list.SetValHSim(viEOutInv, 125 * 3.6);
    list.SetValHSim(viIL_Pmax, 1 * 3.6);
    list.SetValHSim(viEGrdLim, 0);
    f.sys.CalculGridLimitation(list);
    EXPECT_NEAR(list.GetValHSim(viE_Grid) / 3.6, 100, 1e-9) << separ;
    EXPECT_NEAR(list.GetValHSim(viEGrdLim) / 3.6, 20, 1e-9) << separ;
    // A separate grid-limitation loss gives the excess back to the inverter output and its limitation loss.
    EXPECT_NEAR(list.GetValHSim(viEOutInv) / 3.6, separ ? 125 : 105, 1e-9) << separ;
    EXPECT_NEAR(list.GetValHSim(viIL_Pmax) / 3.6, separ ? 1 : 21, 1e-9) << separ;
  }
}

// An excess the array's limitation missed by more than 1 % of the limit is a developer's warning (a box in debug
// mode) for the first 51 such hours of a run only; the trace switch adds a log line an hour.
TEST(GridOptions, GridLimitationExcessIsToldForTheFirstHoursOnly) {
  GridFixture f;
  f.sys.SetBit(kSysBitPowerLimGrid, true);
  f.sys.PLimGrid = 100;
  struct TBoxes : THeadlessUiBridge {
    int MessageBox(const std::string& aText, const std::string& aCaption, uint16_t) override {
      if (aCaption == "TSysteme.CalculGridLimitation") ++Count;
      Last = aText;
      return 1;
    }
    int Count = 0;
    std::string Last;
  } boxes;
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().Debug = true;
  RuntimeEnv().RunContext = rcGUI;
  SetUiBridge(&boxes);
  for (double injected : {100.5, 120.0}) {  // 0.5 % and 20 % over the limit
    boxes.Count = 0;
    f.sys.NLogGridLimit = 0;
    for (int h = 0; h < 60; ++h) {
      TVarSimulList list;
      for (TVarIdent v : {viE_Grid, viEOutInv, viIL_Pmax, viEGrdLim}) list.AddVariable(v);
      list.DateSim = MakeTDate(2021, 6, 1, 12, 0, 0);
      list.SetValHSim(viE_Grid, injected * 3.6);
      list.SetValHSim(viEOutInv, 125 * 3.6);
      list.SetValHSim(viIL_Pmax, 1 * 3.6);
      f.sys.CalculGridLimitation(list);
    }
    EXPECT_EQ(boxes.Count, injected > 101 ? 51 : 0) << injected;
    EXPECT_EQ(f.sys.NLogGridLimit, 51) << injected;
  }
  SetUiBridge(nullptr);
  RuntimeEnv() = saved;
  EXPECT_NE(boxes.Last.find("20.00 % of the limit"), std::string::npos) << boxes.Last;
}

TEST(GridOptions, InverterTemperature) {
  TSysteme s;
  s.TempShift = 5;
  s.TempFixed = 30;
  s.TempGrad = 10;
  EXPECT_DOUBLE_EQ(s.InverterTemperature(20, 800), 20);
  s.SetBit(kSysBitInvTempFixed, true);
  EXPECT_DOUBLE_EQ(s.InverterTemperature(20, 800), 38);
  s.SetBit(kSysBitInvTempShift, true);
  EXPECT_DOUBLE_EQ(s.InverterTemperature(20, 800), 25);
}

}  // namespace
}  // namespace tarvik
