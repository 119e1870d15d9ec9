// The pump's operating point and the user needs' hourly load run every simulated hour: nothing allocated once set
// up, for every pump curve model and every load kind.
#include <gtest/gtest.h>

#include <cmath>

#include "components/pumping/pump.h"
#include "components/pumping/pump_fixtures.h"
#include "hot_paths/allocation_counter.h"
#include "project/needs/user_needs.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

using testing_alloc::AllocationsOfThisThread;

template <class F>
long AllocationsOf(F&& f) {
  f();
  const long before = AllocationsOfThisThread();
  f();
  return AllocationsOfThisThread() - before;
}

TEST(HourlyRoutines, PumpPointAllocatesNothing) {
  for (void (*make)(TPump&) : {test::MakeCentrifugal, test::MakeFlowPower, test::MakeFlowHead}) {
    TPump p;
    make(p);
    ASSERT_TRUE(p.VerifPump().HasNoErrorOrWarning());
    double sum = 0;
    const long n = AllocationsOf([&] {
      for (double w : {50.0, 200.0, 450.0, 800.0, 1100.0})
        for (double h : {0.6, 1.2, 2.0, 2.4}) {
          const double q = p.FlowR_fromP_H(w, h);
          sum += q + p.PElec_fromF_H(q, h);
        }
    });
    EXPECT_EQ(n, 0) << PumpModelStr(p.PumpModel);
    EXPECT_TRUE(std::isfinite(sum));
  }
}

TEST(HourlyRoutines, NeedsHourAllocatesNothing) {
  TUserNeeds constant, profile, probability, household, water;
  constant.LoadType = ltConstant, constant.ChargeCte = 1;
  profile.LoadType = ltDailyProfile, profile.UsesModul = umWeekly;
  profile.ValHoraire.GetSeries(1).assign(25, 1.0);
  profile.ValHoraire.GetSeries(2).assign(25, 0.5);
  probability.LoadType = ltProbability;
  probability.ValHoraire.GetSeries(1).assign(15, 0.0);
  probability.ValHoraire.GetSeries(1)[4] = 100, probability.ValHoraire.GetSeries(1)[13] = 100,
  probability.ValHoraire.GetSeries(1)[14] = 0.2;
  household.LoadType = ltHouseHold;
  household.HouseHoldUses = std::make_unique<THouseHoldUses>();
  household.HouseHoldUses->HouseAppls[1]->NApp[1] = 3, household.HouseHoldUses->HouseAppls[1]->AppPower[1] = 10;
  household.HouseHoldUses->HouseAppls[1]->SetHourDefault(1);
  water.LoadType = ltWaterNeeds;
  water.WaterUse = std::make_unique<TWaterUse>();
  water.WaterUse->FlowAn = 12;
  for (TUserNeeds* u : {&constant, &profile, &probability, &household, &water}) {
    double sum = 0;
    const long n = AllocationsOf([&] {
      for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= 7; ++d)
          for (int h = 0; h < 24; ++h) sum += u->NeedsHour(MakeTDate(90, m, d, h, 0, 0));
    });
    EXPECT_EQ(n, 0) << LoadTypeStr(u->LoadType);
    EXPECT_GT(sum, 0);
  }
}

}  // namespace
}  // namespace tarvik
