// Grid storage hour by hour: two summer days of a 5 kW-peak array with a 4.8 kWh ideal battery (48 V, 100 Ah)
// behind a 2 kW charger and battery inverter, under each strategy. Every hour must balance (what comes in equals
// what goes out within 0.01 kWh), and the charge the battery holds at the end must be what went in minus what came
// out: with an ideal battery that is an independent account of the SOC the storage carried hour to hour.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "components/converters/converter.h"
#include "project/needs/user_needs.h"
#include "project/project_fakes.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/system/unavailability.h"
#include "simvars/var_simul_list.h"
#include "util/files/dos_str.h"
#include "util/math/profile.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using testing::FakeVariant;
using testing::IdealBattery;

const TVarIdent kVars[] = {viE_Grid, viT_Amb,   viEBatCh,  viEBatDis, viCapaEff, viU_Batt,  viChargON, viDischON,
                           viCL_Chrg, viCL_InvB, viE_Avail, viEAvailB, viEUnused, viCL_Over, viE_Miss,  viT_LOL,
                           viE_User,  viEFrGrid, viSOCmean, viSOC_Beg, viSOC_End, viSOWCycl, viSOWStat};

// PV output (kW) of an hour: a 5 kW half sine from 6:00 to 18:00.
double PV(int hour) { return hour > 6 && hour < 18 ? 5.0 * std::sin(std::numbers::pi * (hour - 6) / 12.0) : 0.0; }

struct StorageRun {
  explicit StorageRun(tGridStorageStrategy strategy) : sys(&variant), storage(&variant) {
    variant.system = &sys;
    variant.storage = &storage;
    variant.load = [](const TDate& d) { return d.Hour >= 7 && d.Hour <= 22 ? 1.2 : 0.4; };
    sys.SystemType = stGrid;
    sys.SetBit(kSysBitGridStorage, true);
    sys.Batterie = std::make_unique<TObjPV>(pvBattery);
    sys.NomFBattery = "Ideal.BTR";
    auto battery = std::make_unique<IdealBattery>();
    batt = battery.get();
    sys.SetBatteryModel(std::move(battery));
    sys.NBattSerie = 4;
    sys.NBattParall = 1;
    sys.SOCEnd = 0.5;
    storage.Strategy = strategy;
    storage.PMaxCharge = 2;
    storage.PMaxDisch = 2;
    storage.Transfer_To_Controllers();
    storage.CheckChargingStrategy();
    for (TVarIdent v : kVars) list.AddVariable(v);
  }

  // One hour: the array's energy at the injection point is in E_Grid before the storage step.
  void Hour(const TDate& d, double pv) {
    for (TVarIdent v : kVars) list.SetValHSim(v, 0.0);
    list.DateSim = d;
    list.SetValHSim(viE_Grid, pv * 3.6);
    list.SetValHSim(viT_Amb, 25);
    switch (storage.Strategy) {
      case gsSelfConsumption: storage.Simul_SelfConsumption(list); break;
      case gsPeakShaving: storage.Simul_PeakShaving(list); break;
      case gsWeakGrid: storage.Simul_Weakgrid(list); break;
      default: break;
    }
    if (!storage.Simul_CheckBalances(list)) {
      balanced = false;
      failed += DateStr(d, "dd/mm hh:nn") + " " + storage.fMode + ";";
      for (TVarIdent v : kVars) failed += " " + std::to_string(list.GetValHSim(v) / 3.6);
      failed += "\n";
    }
    charged += (list.GetValHSim(viEBatCh) - list.GetValHSim(viEBatDis)) / 3.6;
  }

  double Get(TVarIdent v) const { return list.GetValHSim(v) / 3.6; }

  // Runs two days; check() sees each hour.
  void Days(const std::function<void(const StorageRun&, const TDate&, double)>& check) {
    TDate d = MakeTDate(1990, 6, 1, 0, 0, 0);
    for (int h = 0; h < 48; ++h, TDateAddHours(d, 1)) {
      Hour(d, PV(d.Hour));
      check(*this, d, PV(d.Hour));
    }
  }

  FakeVariant variant;
  TSysteme sys;
  TGridStorage storage;
  IdealBattery* batt = nullptr;
  TVarSimulList list;
  bool balanced = true;
  std::string failed;  // the hours whose balances did not hold
  double charged = 0;  // kWh into the battery minus kWh out of it
};

constexpr double kPackKWh = 48 * 100 / 1000.0;

TEST(GridStorage, SelfConsumptionBalancesEveryHour) {
  StorageRun run(gsSelfConsumption);
  double fromGrid = 0, toGrid = 0;
  run.Days([&](const StorageRun& r, const TDate&, double pv) {
    EXPECT_GE(r.Get(viE_Grid), -1e-9);
    EXPECT_GE(r.sys.SOCEnd, r.storage.SOCDischDecl - 0.002);
    EXPECT_LE(r.sys.SOCEnd, r.storage.SOCChDecl + 0.002);
    // Charging and discharging never exceed the converters' 2 kW.
    EXPECT_LE(r.Get(viEBatCh), 2.0 + 1e-9);
    EXPECT_LE(r.Get(viEBatDis), 2.0 + 0.2);
    if (pv == 0) {
      EXPECT_NEAR(r.Get(viEBatCh), 0.0, 1e-12);
    }
    fromGrid += r.Get(viEFrGrid);
    toGrid += r.Get(viE_Grid);
  });
  EXPECT_TRUE(run.balanced) << run.failed;
  EXPECT_EQ(run.storage.NBalanceErrors, 0);
  EXPECT_NEAR((run.sys.SOCEnd - 0.5) * kPackKWh, run.charged, 1e-6);
  // The battery worked: it reached full charge on the first day and served the night.
  EXPECT_GT(run.storage.fE_UserT, 0);
  EXPECT_LT(fromGrid, 48 * 1.2);
  EXPECT_GT(toGrid, 0);
}

// A charger of a flat 97 % efficiency: its loss at an output P is P / 0.97 - P.
void FlatCharger(TConverter& aConv) {
  TProfile* p = aConv.NewOwnProfile();
  p->Mode = 1;
  p->RAZTableC(2);
  p->AddPoint(0, 0);
  p->AddPoint(10000, 0.97 * 10000);
  p->Compile(kPrfOptSortUnique | kPrfOptKeepNPtsEff);
}

TEST(GridStorage, ChargingRoomAskedAheadOfTheHour) {
  // The 4.8 kWh pack (4 x 12 V x 100 Ah) behind its 2 kW charger: what the battery can take in the coming hour is
  // what it still holds room for up to 95 %, at most 2 kW, plus what the charger loses delivering it.
  StorageRun run(gsSelfConsumption);
  FlatCharger(*run.storage.BattCharger);
  struct Case {
    const char* what;
    double socBeg, availkW, loadkW, expected;
  };
  const Case cases[] = {
      // 45 % of 4.8 kWh = 2.16 kWh of room: the charger's 2 kW, and 2 / 0.97 - 2 lost.
      {"room beyond the charger", 0.5, 5, 1, 2 / 0.97},
      // 15 % of 4.8 kWh = 0.72 kWh.
      {"room below the charger", 0.8, 5, 1, 0.72 / 0.97},
      {"full within the margin", 0.946, 5, 1, 0},
      {"no surplus", 0.5, 1, 1.2, 0},
  };
  const TDate d = MakeTDate(1990, 6, 1, 11, 0, 0);
  for (const Case& c : cases) {
    run.storage.isNextDay = true;
    run.storage.BattVar.SOCBeg = 0.33;
    EXPECT_NEAR(run.storage.PossibleChargekW(d, c.socBeg, c.availkW, c.loadkW), c.expected, 1e-9) << c.what;
    // Asked ahead of the hour, the storage's state is left as it was.
    EXPECT_TRUE(run.storage.isNextDay) << c.what;
    EXPECT_EQ(run.storage.BattVar.SOCBeg, 0.33) << c.what;
    EXPECT_EQ(run.sys.SOCEnd, 0.5) << c.what;
  }
  // The hour itself charges what the question foresaw: 2 kW into the battery from the SOC of 50 %.
  run.Hour(d, 5);
  EXPECT_NEAR(run.Get(viEBatCh), 2, 1e-9);
  EXPECT_NEAR(run.Get(viCL_Chrg), 2 / 0.97 - 2, 1e-9);
}

TEST(GridStorage, PeakShavingKeepsTheGridLimit) {
  StorageRun run(gsPeakShaving);
  run.sys.SetBit(kSysBitPowerLimGrid, true);
  run.sys.PLimGrid = 3;
  run.variant.selfConsumption = false;
  run.Days([&](const StorageRun& r, const TDate&, double pv) {
    // Whatever the array gives, the grid receives at most the limit; a charge limited by the charger is a loss.
    EXPECT_LE(r.Get(viE_Grid), 3.0 + 1e-9);
    if (pv > 3 && r.Get(viChargON) > 0) {
      EXPECT_NEAR(r.Get(viE_Grid), 3.0, 1e-9);
    }
  });
  EXPECT_TRUE(run.balanced) << run.failed;
  EXPECT_NEAR((run.sys.SOCEnd - 0.5) * kPackKWh, run.charged, 1e-6);
}

// An undefined discharging power imposes no limit: the energies stay numbers.
TEST(GridStorage, PeakShavingWithUndefinedPowers) {
  StorageRun run(gsPeakShaving);
  run.sys.SetBit(kSysBitPowerLimGrid, true);
  run.sys.PLimGrid = 3;
  run.variant.selfConsumption = false;
  run.storage.PMaxDisch = std::numeric_limits<double>::quiet_NaN();
  run.storage.PMaxCharge = std::numeric_limits<double>::quiet_NaN();
  run.Days([&](const StorageRun& r, const TDate&, double) {
    for (TVarIdent v : kVars) EXPECT_FALSE(std::isnan(r.list.GetValHSim(v))) << static_cast<int>(v);
    EXPECT_LE(r.Get(viE_Grid), 3.0 + 1e-9);
  });
  EXPECT_TRUE(run.balanced) << run.failed;
}

// Weak grid: the grid is down on the first evening from 19:00 to 23:00. Nothing is exchanged with the grid then,
// the battery serves the load down to its lower threshold, and while the grid is there it keeps half its charge.
TEST(GridStorage, WeakGridServesTheOutages) {
  StorageRun run(gsWeakGrid);
  auto unavail = std::make_unique<TUnavailability>(&run.storage);
  unavail->DefMode = udRandom;
  TUnavPeriod p;
  p.DateBeg = MakeTDate(1990, 6, 1, 19, 0, 0);
  p.Duration = 5;
  unavail->Periods.push_back(p);
  unavail->TransferPeriodsToVarsimul();
  run.storage.GridUnavail = std::move(unavail);
  run.sys.SOCEnd = 0.9;
  double served = 0;
  run.Days([&](const StorageRun& r, const TDate& d, double) {
    const bool down = d.Day == 1 && d.Hour >= 19 && d.Hour <= 23;
    if (down) {
      served += r.Get(viEBatDis);
      EXPECT_NEAR(r.Get(viE_Grid), 0.0, 1e-12) << d.Hour;
      EXPECT_NEAR(r.Get(viEFrGrid), 0.0, 1e-12) << d.Hour;
    } else {
      EXPECT_NEAR(r.Get(viE_Miss), 0.0, 1e-12) << d.Day << " " << d.Hour;
      if (r.list.GetValHSim(viDischON) > 0) {
        EXPECT_GE(r.sys.SOCEnd, r.storage.SOCDischSelf - 0.002) << d.Day << " " << d.Hour;
      }
    }
  });
  EXPECT_TRUE(run.balanced) << run.failed;
  EXPECT_GT(served, 1.0);
  EXPECT_NEAR((run.sys.SOCEnd - 0.9) * kPackKWh, run.charged, 1e-6);
}

TEST(GridStorage, ChargingAndDischargingThresholds) {
  StorageRun run(gsSelfConsumption);
  const TDate noon = MakeTDate(1990, 6, 1, 12, 0, 0);
  const double soc = run.storage.SOCChDecl - 0.005;
  EXPECT_FALSE(run.storage.isCharging(noon, soc, 3, 1));
  EXPECT_TRUE(run.storage.isCharging(noon, soc - 1e-6, 3, 1));
  EXPECT_FALSE(run.storage.isCharging(noon, 0.5, 1e-9, 0));  // a surplus of exactly 1e-9 kW
  EXPECT_FALSE(run.storage.isDischarging(noon, run.storage.SOCDischDecl + 0.002, run.storage.SOCDischDecl, 0, 1));
  EXPECT_TRUE(run.storage.isDischarging(noon, 0.5, run.storage.SOCDischDecl, 0, 1));
}

// Discharging window 20:00 to 6:00 across midnight: the night after a discharge goes on until 6:00.
TEST(GridStorage, DischargeWindowAcrossMidnight) {
  TGridStorage s;
  s.Strategy = gsPeakShaving;
  s.DischStrategy = dsMinMaxHour;
  s.HourBegDisch = 20;
  s.HourEndDisch = 6;
  auto at = [&s](int hour) { return s.isDischarging(MakeTDate(1990, 6, 2, hour, 0, 0), 0.8, 0.2, 0, 1); };
  EXPECT_FALSE(at(3));  // before any discharge, the part after midnight is refused
  EXPECT_TRUE(at(21));
  EXPECT_TRUE(at(3));
  EXPECT_FALSE(at(7));
  EXPECT_FALSE(at(20));  // the flag stays until a charging hour clears it
  EXPECT_TRUE(s.isCharging(MakeTDate(1990, 6, 2, 12, 0, 0), 0.5, 3, 1));
  EXPECT_TRUE(at(20));
}

TEST(GridStorage, ForcedStrategiesAndStoredBlock) {
  TGridStorage s;
  s.Strategy = gsPeakShaving;
  s.DischStrategy = dsNight;
  s.CheckChargingStrategy();
  EXPECT_EQ(s.ChargingStrategy, csPVaboveThresh);
  EXPECT_EQ(s.DischStrategy, dsNight);
  s.Strategy = gsWeakGrid;
  s.CheckChargingStrategy();
  EXPECT_EQ(s.DischStrategy, dsImmediate);
  s.PMaxCharge = 3.5;
  s.SOCDischSelf = 0.4;
  s.GridUnavail = std::make_unique<TUnavailability>(&s);
  auto out = TDOSStr::FromString("", dosCreate);
  s.Write(*out);
  const std::string t = out->Text();
  EXPECT_EQ(t.find("HourBegCharge"), std::string::npos);
  EXPECT_EQ(t.find("PMaxDisch"), std::string::npos);  // undefined
  TGridStorage r;
  auto in = TDOSStr::FromString(t);
  EXPECT_TRUE(r.Read(*in).HasNoErrorOrWarning());
  EXPECT_EQ(r.IsEqual(s), 0u);
  EXPECT_TRUE(std::isnan(r.PMaxDisch));
  EXPECT_NE(r.Unavail(), nullptr);
  TGridStorage other;
  other.CopyInst(s);
  other.HourEndDisch = 3;
  EXPECT_EQ(other.IsEqual(s), 1u << 5);
}

// A working hour counts the pack at the capacity of its last discharge (80 Ah of the 100 Ah blocks), the one the
// SOC steps use; an hour at rest at its nominal capacity.
TEST(GridStorage, AWorkingHourCountsTheLastDischargeCapacity) {
  StorageRun run(gsSelfConsumption);
  run.batt->lastDisch = 80;
  run.Hour(MakeTDate(1990, 6, 1, 12, 0, 0), 5.0);
  ASSERT_GT(run.Get(viEBatCh), 0.1);
  EXPECT_NEAR(run.list.GetValHSim(viCapaEff), 80.0, 1e-9);
  run.Hour(MakeTDate(1990, 6, 1, 3, 0, 0), 0.0);
  run.sys.SOCEnd = run.storage.SOCDischDecl;
  run.Hour(MakeTDate(1990, 6, 1, 4, 0, 0), 0.0);
  EXPECT_NEAR(run.Get(viEBatDis), 0.0, 1e-12);
  EXPECT_NEAR(run.list.GetValHSim(viCapaEff), 100.0, 1e-9);
}

// The storage's variant is its parent when that is a variant; its system and needs are the variant's.
TEST(GridStorage, ItsVariantSystemAndNeeds) {
  FakeVariant v;
  TSysteme sys(&v);
  TUserNeeds needs;
  v.system = &sys;
  v.needs = &needs;
  TGridStorage s(&v);
  EXPECT_EQ(s.VCalcul(), &v);
  EXPECT_EQ(s.Systeme(), &sys);
  EXPECT_EQ(s.UserNeeds(), &needs);
  TGridStorage ofSystem(&sys);
  EXPECT_EQ(ofSystem.VCalcul(), nullptr);
  EXPECT_EQ(ofSystem.UserNeeds(), nullptr);
  TGridStorage alone;
  EXPECT_EQ(alone.VCalcul(), nullptr);
  EXPECT_EQ(alone.Systeme(), nullptr);
}

// A weak grid's own unavailability (5 % of the year in 4 random stops of 10 to 30 hours) read back from the
// storage's block: its random definition and its stops come back whole, as its dialog shows them (read within the
// storage, its stops were lost and its dialog asked for a new draw).
TEST(GridStorage, ItsGridUnavailabilityReadBackKeepsItsRandomDefinition) {
  TGridStorage s;
  s.Strategy = gsWeakGrid;
  s.CheckChargingStrategy();
  auto u = std::make_unique<TUnavailability>(&s);
  u->DefMode = udRandom;
  u->TimeFraction = 0.05;
  u->NbPeriods = 4;
  u->MinDuration = 10;
  u->MaxDuration = 30;
  u->RandomInit = 7;
  u->SetRandomPeriods();
  ASSERT_EQ(u->Periods.size(), 4u);
  s.GridUnavail = std::move(u);
  auto out = TDOSStr::FromString("", dosCreate);
  s.Write(*out);
  const std::string t = out->Text();
  TGridStorage r;
  auto in = TDOSStr::FromString(t);
  ASSERT_TRUE(r.Read(*in).HasNoFatalError()) << t;
  ASSERT_NE(r.Unavail(), nullptr) << t;
  const TUnavailability& back = *r.Unavail();
  EXPECT_EQ(back.DefMode, udRandom);
  EXPECT_DOUBLE_EQ(back.TimeFraction, 0.05) << t;
  EXPECT_DOUBLE_EQ(back.TimeFractionA, 0.05);
  EXPECT_EQ(back.NbPeriods, 4);
  EXPECT_EQ(back.MinDuration, 10);
  EXPECT_EQ(back.MaxDuration, 30);
  EXPECT_EQ(back.RandomInit, 7);
  // Its stops are the ones drawn, and its dialog has nothing to redo.
  EXPECT_EQ(back.Periods.size(), 4u);
  EXPECT_FALSE(back.ParamsChanged());
  EXPECT_EQ(r.IsEqual(s), 0u);
}

// Sizing defaults: 2 kW of average load in self-consumption without a battery: 0.8 x 48 kWh stored, 24 V, and
// 38.4 kWh / 24 V / 0.8 usable = 2000 Ah.
TEST(GridStorage, SizingDefaults) {
  FakeVariant v;
  TSysteme sys(&v);
  TGridStorage s(&v);
  v.system = &sys;
  v.storage = &s;
  s.Strategy = gsSelfConsumption;
  EXPECT_NEAR(s.BatteryDefaults(1, 0, 2).R, 38.4, 1e-9);
  EXPECT_NEAR(s.BatteryDefaults(2, 0, 2).R, 24, 1e-9);
  EXPECT_NEAR(s.BatteryDefaults(4, 0, 2).R, 2000, 1e-9);
  // Without a load given, the variant's mean load: 0.8 x 24 h x 1.5 kW = 28.8 kWh (the pack check of the storage
  // wants one battery to hold 5 % of it, 1.44 kWh).
  v.pLoadAver = 1.5;
  EXPECT_NEAR(s.BatteryDefaults(1, 0).R, 28.8, 1e-9);
  // Needs that do not define their load yet give no load to size with.
  v.needsValid = false;
  EXPECT_NEAR(s.BatteryDefaults(1, 0).R, 0.0, 1e-12);
  v.needsValid = true;
  struct Case {
    double load, volt;
  };
  for (const Case c : {Case{3.9, 24}, Case{4.0, 48}, Case{100, 800}, Case{0.5, 12}})
    EXPECT_NEAR(s.BatteryDefaults(2, 0, c.load).R, c.volt, 1e-9) << c.load;
  auto battery = std::make_unique<IdealBattery>();
  sys.SetBatteryModel(std::move(battery));
  EXPECT_EQ(s.BatteryDefaults(8, 400, 2).I, 33);  // 400 V of 12 V blocks
  EXPECT_EQ(s.BatteryDefaults(8, 20000, 2).I, 1000);
  // A battery only just created, not chosen yet, has no blocks to count; once read from its file it has.
  sys.Batterie = std::make_unique<TObjPV>(pvBattery);
  EXPECT_EQ(s.BatteryDefaults(8, 400, 2).I, 1);
  sys.Batterie->SetFileImage(true);
  EXPECT_EQ(s.BatteryDefaults(8, 400, 2).I, 33);
}

// Charger and discharger defaults. A pack of 4 x 2 blocks of 12 V, 100 Ah (lead-acid) gives 12 x 100 x rate / 10 W
// a block: at the charger's rate 3, 0.99 x 8 x 360 W = 2.851 kW, cut to the 0.05 kW step below (about 1 %) = 2.85;
// peak shaving discharges 1.03 x 8 x 600 W = 4.944 kW, rounded to the 0.2 kW step (about 3 %) = 5.0.
TEST(GridStorage, ChargeAndDischargePowerDefaults) {
  FakeVariant v;
  TSysteme sys(&v);
  TGridStorage s(&v);
  v.system = &sys;
  v.storage = &s;
  s.Strategy = gsPeakShaving;
  EXPECT_EQ(s.PMaxChargeDefault(2), 1.79e308);  // no battery: no limit
  EXPECT_EQ(s.PMaxDischDefault(2), 0.0);
  sys.Batterie = std::make_unique<TObjPV>(pvBattery);
  sys.Batterie->SetFileImage(true);  // a battery read from its file
  sys.SetBatteryModel(std::make_unique<IdealBattery>());
  sys.NBattSerie = 4;
  sys.NBattParall = 2;
  EXPECT_NEAR(s.PMaxChargeDefault(2), 2.85, 1e-9);
  EXPECT_NEAR(s.PMaxDischDefault(0), 5.0, 1e-9);
  // 400 V of 12 V blocks: 33 in series (bits 4 and 5 write the counts into the system); no load, one string.
  s.Strategy = gsSelfConsumption;
  const TGridStorage::TIntegerXY n = s.SetNBattDefaults(16 | 32, 400);
  EXPECT_EQ(n.I1, 33);
  EXPECT_EQ(sys.NBattSerie, 33);
  EXPECT_EQ(sys.NBattParall, 1);
}

}  // namespace
}  // namespace tarvik
