// Values of a simulation variable by number, period and display unit, and derived values computed from the other
// variables of the list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

constexpr TDate kJan1{23, 1, 1, 0, 0, 0};
constexpr TDate kJan2End{23, 1, 2, 23, 0, 0};

std::unique_ptr<TVarSimul> TwoDayVar(TVarIdent id) {
  auto v = std::make_unique<TVarSimul>(nullptr, nullptr, id);
  v->StandardInit(kJan1, kJan2End);
  return v;
}

TEST(VarValues, HourlyIrradiationInDisplayUnits) {
  auto v = TwoDayVar(viGlobHor);
  v->ValHorSingle[0] = 3.6f;  // MJ/m2 over the hour
  // An hour at 1000 W/m2 is 3.6 MJ/m2 = 1 kWh/m2.
  EXPECT_NEAR(v->ValueN(1, vaHour), 3.6, 1e-6);
  EXPECT_NEAR(v->ValueN(1, vaHour, uiMJ_m2), 3.6, 1e-6);
  EXPECT_NEAR(v->ValueN(1, vaHour, uikWh_m2), 1.0, 1e-6);
  EXPECT_NEAR(v->ValueN(1, vaHour, uiW_m2), 1000.0, 1e-3);
  // A month of 360 MJ/m2 in January: 100 kWh/m2, or 100/31 kWh/m2 per day.
  v->ValMonth[0] = 360.0;
  EXPECT_NEAR(v->ValueN(1, vaMonth, uikWh_m2), 100.0, 1e-9);
  EXPECT_NEAR(v->ValueN(1, vaMonth, uikWh_m2_d), 100.0 / 31.0, 1e-9);
  // Units per day take the days of the value's calendar month, and of the year for the yearly value.
  auto feb = std::make_unique<TVarSimul>(nullptr, nullptr, viGlobHor);
  feb->StandardInit(TDate{23, 2, 1, 0, 0, 0}, TDate{23, 2, 2, 23, 0, 0});
  feb->ValMonth[0] = 280.0;
  feb->ValMonth[13] = 3650.0;
  EXPECT_NEAR(feb->ValueN(1, vaMonth, uikWh_m2_d), 280.0 / 3.6 / 28.0, 1e-9);
  EXPECT_NEAR(feb->ValueN(0, vaMonth, uikWh_m2_d), 3650.0 / 3.6 / 365.0, 1e-9);
}

TEST(VarValues, NumbersOutsideThePeriodGiveTheDefault) {
  auto v = TwoDayVar(viGlobHor);
  v->ValMonth[13] = 777.0;
  EXPECT_DOUBLE_EQ(v->ValueN(0, vaMonth), 777.0);  // month 0 is the year
  EXPECT_DOUBLE_EQ(v->ValueN(49, vaHour), 0.0);
  EXPECT_DOUBLE_EQ(v->ValueN(-3, vaHour), 0.0);
  auto f = TwoDayVar(viF_Aux1);  // a factor: default 1
  EXPECT_DOUBLE_EQ(f->ValueN(49, vaHour), 1.0);
  EXPECT_DOUBLE_EQ(f->ValueN(0, vaHour), 1.0);
}

TEST(VarValues, WordsScaleBetweenTheRange) {
  auto v = TwoDayVar(viT_Amb);
  v->ValMonth[13] = 12.5;
  v->SetWordMode();
  v->ValHMin = -10.0;
  v->ValHMax = 40.0;
  v->ValHorWord[0] = 65535;
  v->ValHorWord[1] = 0;
  v->ValHorWord[2] = 32768;
  EXPECT_DOUBLE_EQ(v->ValueN(1, vaHour), 40.0);
  EXPECT_DOUBLE_EQ(v->ValueN(2, vaHour), -10.0);
  EXPECT_NEAR(v->ValueN(3, vaHour), -10.0 + 50.0 * 32768 / 65535, 1e-12);
  EXPECT_DOUBLE_EQ(v->ValueN(5, vaYear), 12.5);  // any yearly number reads the year
  EXPECT_DOUBLE_EQ(v->ValueN(8761, vaHour), 0.0);
}

TEST(VarValues, RunningValueForEveryHourInSimulationStorage) {
  auto v = std::make_unique<TVarSimul>(nullptr, nullptr, viE_Grid);
  v->StandardInit(kJan1, kJan2End);
  v->InitSimulData(smSimul, vaHour);
  v->SetValHSim(12.0);
  EXPECT_DOUBLE_EQ(v->ValueN(1, vaHour), 12.0);
  EXPECT_DOUBLE_EQ(v->ValueN(40, vaHour), 12.0);
}

// The one-pass read of a year's hours must give exactly what the per-hour accessors give, in every storage, in units
// whose factor depends on the month's days (per month), across a leap day.
TEST(VarValues, HourValuesInOnePassAreTheValuesAndDatesByNumber) {
  const TDate from{24, 1, 30, 0, 0, 0}, to{24, 3, 2, 23, 0, 0};  // 33 days over 29 February
  auto single = std::make_unique<TVarSimul>(nullptr, nullptr, viGlobHor);
  single->StandardInit(from, to);
  for (size_t k = 0; k < single->ValHorSingle.size(); ++k) single->ValHorSingle[k] = 0.01f * static_cast<float>(k % 97);
  auto word = std::make_unique<TVarSimul>(nullptr, nullptr, viT_Amb);
  word->StandardInit(from, to);
  word->SetWordMode();
  word->ValHMin = -5.0;
  word->ValHMax = 35.0;
  for (size_t k = 0; k < word->ValHorWord.size(); ++k) word->ValHorWord[k] = static_cast<uint16_t>(k * 611 % 65536);
  auto running = std::make_unique<TVarSimul>(nullptr, nullptr, viE_Grid);
  running->StandardInit(from, to);
  running->InitSimulData(smSimul, vaHour);
  running->SetValHSim(7.5);
  ASSERT_EQ(single->NValHor, 33 * 24);
  for (TVarSimul* v : {single.get(), word.get(), running.get()}) {
    for (const tUnitIdent unit : {uiNone, uikWh_m2, uikWh_m2_d, uiW_m2, uikWh_m2_m}) {
      std::vector<double> values;
      std::vector<TDate> dates;
      v->HourValues(unit, values, &dates);
      ASSERT_EQ(values.size(), static_cast<size_t>(v->NValHor));
      ASSERT_EQ(dates.size(), values.size());
      // Without the dates asked for, the month factors are found all the same.
      std::vector<double> undated;
      v->HourValues(unit, undated);
      ASSERT_EQ(undated, values) << v->VarIdent << " unit " << unit;
      for (int h = 1; h <= v->NValHor; ++h) {
        ASSERT_EQ(values[h - 1], v->ValueN(h, vaHour, unit)) << v->VarIdent << " unit " << unit << " hour " << h;
        ASSERT_EQ(dates[h - 1], v->DateN(h, vaHour)) << h;
      }
    }
  }
  std::vector<double> values;
  single->HourValues(uiNone, values);
  EXPECT_EQ(values.size(), static_cast<size_t>(33 * 24));
  std::vector<TDate> dates;
  single->HourValues(uiNone, values, &dates);
  EXPECT_EQ(dates[30 * 24 + 5], (TDate{24, 2, 29, 5, 0, 0}));  // 30 days after 30 January, 5 h
  EXPECT_EQ(dates.back(), to);
}

TEST(VarValues, HourDatesFromAnyStartAreTheCountedHours) {
  // A start outside the calendar (30 February) keeps the arithmetic of each count from the start. Over more than a
  // year: the ends of months, of a leap February and of the years.
  for (const TDate first : {TDate{23, 12, 31, 20, 0, 0}, TDate{99, 12, 31, 23, 30, 0}, TDate{23, 2, 30, 22, 0, 0},
                            TDate{24, 2, 28, 7, 15, 0}}) {
    constexpr int kHours = 9000;
    std::vector<TDate> dates(kHours);
    FillHourDates(first, dates);
    for (int k = 0; k < kHours; ++k) {
      TDate d = first;
      TDateAddHours(d, k);
      ASSERT_EQ(dates[static_cast<size_t>(k)], d) << k;
    }
  }
}

TEST(VarValues, NumbersAndDatesOfThePeriod) {
  auto v = TwoDayVar(viGlobHor);
  EXPECT_EQ(v->NoValD(TDate{22, 12, 31, 0, 0, 0}, vaHour), 1);  // before the start: the first value
  EXPECT_EQ(v->NoValD(TDate{23, 1, 2, 5, 0, 0}, vaHour), 30);
  EXPECT_EQ(v->NoValD(TDate{23, 1, 2, 5, 0, 0}, vaDay), 2);
  EXPECT_EQ(v->NoValD(TDate{25, 6, 1, 0, 0, 0}, vaMonth), 12);
  EXPECT_EQ(v->DateN(30, vaHour), (TDate{23, 1, 2, 5, 0, 0}));
  EXPECT_EQ(v->GetNEntries(vaHour), 48);
  EXPECT_EQ(v->GetNEntries(vaYear), 1);
  for (float& x : v->ValHorSingle) x = -2.0f;
  EXPECT_DOUBLE_EQ(v->GetMaxVal(vaHour), 0.0);  // never below 0
}

// ---- derived values ----

class TTwoDayMeteo : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return kJan1; }
  TDate PeriodEnd() const override { return kJan2End; }
};

TEST(VarValues, DerivedFromAssociatedVariables) {
  TTwoDayMeteo owner;
  TVarSimulList list(&owner);
  TVarSimul* gh = list.CreateAndAddVarSimul(viGlobHor, vaHour, vsMeas, smSingle);
  TVarSimul* gi = list.CreateAndAddVarSimul(viGlobInc, vaHour, vsMeas, smSingle);
  TVarSimul* mpp = list.CreateAndAddVarSimul(viEArrMPP, vaHour, vsSimul, smSingle);
  TVarSimul* ufix = list.CreateAndAddVarSimul(viEArUfix, vaHour, vsSimul, smSingle);
  list.AddVariable(viFTransp);
  list.AddVariable(viMPPLoss);
  list.AddVariable(viKT);
  gh->ValHorSingle[10] = 2.0f;
  gi->ValHorSingle[10] = 2.5f;
  mpp->ValHorSingle[10] = 7.0f;
  ufix->ValHorSingle[10] = 5.5f;
  TVarSimul* ft = list.VarSimulByIdent(viFTransp);
  TVarSimul* loss = list.VarSimulByIdent(viMPPLoss);
  ASSERT_NE(ft, nullptr);
  ASSERT_NE(loss, nullptr);
  EXPECT_EQ(ft->VarStore, vsShow);
  EXPECT_DOUBLE_EQ(ft->ValueN(11, vaHour), 1.25);         // GlobInc / GlobHor
  EXPECT_DOUBLE_EQ(loss->ValueN(11, vaHour), 7.0 - 5.5);  // EArrMPP - EArUfix
  // Without a horizontal global the factor keeps its default and the clearness index is 0.
  EXPECT_DOUBLE_EQ(ft->ValueN(12, vaHour), 1.0);
  EXPECT_DOUBLE_EQ(list.VarSimulByIdent(viKT)->ValueN(12, vaHour), 0.0);
  // Reading a derived value leaves the list's system kind alone.
  EXPECT_EQ(list.SystemType, stNone);
}

// ---- a grid variant with a battery for the ratios ----

class TTestBattery : public TBatteryContext {
 public:
  // 100 Ah per unit of state of charge.
  double IChargeBalance(double SOCDeb, double SOCFin, double, double, double) const override {
    return (SOCFin - SOCDeb) * 100.0;
  }
};

class TTestArray : public TArrayContext {
 public:
  double PNomPV(int, int) const override { return 10.0; }
  double CosPhiAver(int) const override { return 0.8; }
};

class TTestSystem : public TSystemContext {
 public:
  explicit TTestSystem(tSystemType t) : fType(t) {}
  tSystemType SystemType() const override { return fType; }
  const TBatteryContext* Batterie() const override { return &fBattery; }
  tSystemType fType;
  TTestBattery fBattery;
};

class TTestVariant : public TVariantContext {
 public:
  explicit TTestVariant(tSystemType t) : fSystem(t) {}
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
  TVersion GetVersion() const override { return TVersion(7, 0, 0); }
  const TSystemContext* Systeme() const override { return &fSystem; }
  const TArrayContext* MainArray() const override { return &fArray; }
  TTestSystem fSystem;
  TTestArray fArray;
};

TVarSimul* MonthlyVar(TVarSimulList& list, TVarIdent id, double januaryValue) {
  TVarSimul* v = list.CreateAndAddVarSimul(id, vaMonth, vsSimul, smSingle);
  v->ValMonth[0] = januaryValue;
  return v;
}

TEST(VarValues, PerformanceRatioOfAGridVariant) {
  TTestVariant variant(stGrid);
  TVarSimulList list(&variant);
  list.SetSystemParams();
  ASSERT_DOUBLE_EQ(list.PNomArray, 10.0);
  MonthlyVar(list, viGlobInc, 36.0);  // 10 kWh/m2
  MonthlyVar(list, viE_Grid, 288.0);  // 80 kWh
  list.AddVariable(viPR);
  TVarSimul* pr = list.VarSimulByIdent(viPR);
  ASSERT_NE(pr, nullptr);
  // 80 kWh / (10 kWh/m2 x 10 kWp at 1 kW/m2) = 0.8.
  EXPECT_NEAR(pr->ValueN(1, vaMonth), 0.8, 1e-12);
  list.VarSimulByIdent(viE_Grid)->ValMonth[0] = 0.005;  // a useful energy of 5 kJ gives no ratio
  EXPECT_DOUBLE_EQ(pr->ValueN(1, vaMonth), 0.0);
}

TEST(VarValues, ReactiveEnergyIsZeroWhenTheLimitationExceedsTheOutput) {
  TTestVariant variant(stGrid);
  TVarSimulList list(&variant);
  list.SetSystemParams();
  MonthlyVar(list, viEOutInv, 100.0);
  TVarSimul* lim = MonthlyVar(list, viEGrdLim, 20.0);
  list.AddVariable(viEReGrid);
  TVarSimul* re = list.VarSimulByIdent(viEReGrid);
  // cos phi 0.8: tan phi 0.75.
  EXPECT_NEAR(re->ValueN(1, vaMonth), 80.0 * 0.75, 1e-9);
  lim->ValMonth[0] = 150.0;
  EXPECT_DOUBLE_EQ(re->ValueN(1, vaMonth), 0.0);
}

// The start state of charge comes from the list, not from an earlier call: two readings agree.
TEST(VarValues, BatteryEfficiencyDoesNotDependOnEarlierReadings) {
  TTestVariant variant(stBattery);
  TVarSimulList list(&variant);
  list.SetSystemParams();
  MonthlyVar(list, viIBatCh, 100.0);
  MonthlyVar(list, viIBatDis, 70.0);
  MonthlyVar(list, viSOC_Beg, 0.5);
  MonthlyVar(list, viSOC_End, 0.6);
  list.AddVariable(viEffBatI);
  TVarSimul* eff = list.VarSimulByIdent(viEffBatI);
  ASSERT_NE(eff, nullptr);
  // (discharge + charge of the state change) / charge = (70 + 0.1 x 100) / 100.
  const double first = eff->ValueN(1, vaMonth);
  EXPECT_NEAR(first, 0.8, 1e-12);
  EXPECT_DOUBLE_EQ(eff->ValueN(1, vaMonth), first);
  EXPECT_EQ(list.SystemType, stBattery);
}

// ---- defaults of the owner interfaces ----

TEST(VarContext, DefaultsAnswerForAMissingObject) {
  const TVarOwnerContext& none = NoOwnerContext();
  EXPECT_EQ(none.AsVariant(), nullptr);
  EXPECT_EQ(none.SystemType(), stNone);
  TVariantContext bare;
  EXPECT_EQ(bare.AsVariant(), &bare);
  EXPECT_EQ(bare.SystemType(), stNone);
  EXPECT_DOUBLE_EQ(bare.PNomArray(), 0.0);
  TSystemContext sys;
  EXPECT_NEAR(sys.GetTanPhi(0.8, 1.0), 0.75, 1e-12);
  EXPECT_NEAR(sys.GetTanPhi(1.5, -1.0), 0.0, 1e-12);  // the cosine is limited to 1
  TTestVariant variant(stGrid);
  EXPECT_EQ(OwnerContextOf(nullptr), nullptr);
  EXPECT_EQ(variant.SystemType(), stGrid);
  EXPECT_DOUBLE_EQ(variant.PNomArray(), 10.0);
}

TEST(VarContext, PlaneComputationsOfAFixedPlaneAndATwoAxisTracker) {
  TGeoSite site;
  site.Latitude = 45.0 * 3.14159265358979 / 180.0;
  site.Longitude = 6.0 * 3.14159265358979 / 180.0;
  site.TimeZone = 1.0;
  const TDate noon{23, 6, 21, 13, 0, 0};
  TOrientParams flat;
  flat.SetFieldType(ftHorizontal);
  flat.InstTilt = 0;  // the record's current tilt is what the sky is transposed on
  double dif = 0, alb = 0, ext = 0;
  const double gFlat = TOrientCalc::GlobalCielClair(flat, site, noon, dif, alb, ext);
  EXPECT_GT(gFlat, 700.0);  // clear summer noon at 45 deg N
  EXPECT_LT(gFlat, 1100.0);
  EXPECT_NEAR(alb, 0.0, 1e-9);  // a horizontal plane sees no ground

  TOrientParams tracker;
  tracker.SetFieldType(ftTrackTwoAxis);
  EXPECT_TRUE(tracker.IsTracking());
  TOrientCalc::OrientTracker(tracker, 0.6, 0.3);
  EXPECT_NEAR(CosIncidence(0.6, 0.3, tracker.InstTilt, tracker.InstAzim), 1.0, 1e-12);
  TOrientCalc::OrientTracker(tracker, 0.1, 0.3);  // a low sun: the tilt stops at its 80 deg limit
  EXPECT_NEAR(tracker.InstTilt, 80.0 * 0.01745329, 1e-9);
  // Facing the noon sun: more than the horizontal plane.
  const TSunGeom sun(site, noon, site.HLeg);
  TOrientCalc::OrientTracker(tracker, sun.HSolR, sun.AzSolR);
  EXPECT_GT(TOrientCalc::GlobalCielClair(tracker, site, noon, dif, alb, ext), gFlat * 0.99);
}

}  // namespace
}  // namespace tarvik
