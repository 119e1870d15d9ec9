// The power factor as the user types it, written through to the system's signed tan phi values. The figures are a
// 3-4-5 triangle: cos phi 0.8 is tan phi 0.75.
#include <gtest/gtest.h>

#include "project/system/power_factor.h"
#include "project/system/system.h"

namespace tarvik {
namespace {

TEST(PowerFactor, MonthKindIsReadFromTheSystemsSigns) {
  struct Case {
    double jan, rest;
    TPowerFactor::TMonthValType kind;
  };
  for (const Case c : {Case{0, 0, TPowerFactor::mvtLagging}, Case{0.2, 0.3, TPowerFactor::mvtLagging},
                       Case{-0.2, -0.3, TPowerFactor::mvtLeading}, Case{-0.2, 0.3, TPowerFactor::mvtTanPhi}}) {
    TSysteme sys;
    sys.TanPhiM[1] = c.jan;
    for (int m = 2; m <= 12; ++m) sys.TanPhiM[m] = c.rest;
    EXPECT_EQ(TPowerFactor(&sys).GetMonthlyType(), c.kind) << c.jan << " " << c.rest;
  }
  const TPowerFactor alone;
  EXPECT_EQ(alone.GetMonthlyType(), TPowerFactor::mvtLagging);
  EXPECT_DOUBLE_EQ(alone.GetCosPhi(), 1.0);
}

TEST(PowerFactor, YearlyCosPhiKeepsItsSenseAndWritesThrough) {
  TSysteme sys;
  sys.TanPhi = -0.1;
  TPowerFactor pf(&sys);
  EXPECT_FALSE(pf.GetLeadLag());
  pf.SetCosPhi(0.8);
  EXPECT_NEAR(sys.TanPhi, -0.75, 1e-12);  // stays leading
  EXPECT_NEAR(pf.GetCosPhi(), 0.8, 1e-12);
  pf.SetLeadLag(true);
  EXPECT_NEAR(sys.TanPhi, 0.75, 1e-12);
  pf.SetLeadLag(false);
  pf.SetCosPhi(1.0);  // no reactive part: reads lagging
  EXPECT_NEAR(sys.TanPhi, 0.0, 1e-12);
  EXPECT_TRUE(pf.GetLeadLag());
  pf.SetMonthly(true);
  EXPECT_TRUE(sys.UsesMonthlyPF());
  pf.SetMonthly(false);
  EXPECT_FALSE(sys.UsesMonthlyPF());
}

TEST(PowerFactor, MonthlyValuesFollowTheirKind) {
  TSysteme sys;
  TPowerFactor pf(&sys);
  pf.SetMonthlyType(TPowerFactor::mvtLeading);
  pf.SetMonthlyVal(3, 0.8);
  EXPECT_NEAR(sys.TanPhiM[3], -0.75, 1e-12);
  EXPECT_NEAR(pf.GetMonthlyVal(3), 0.8, 1e-12);
  // Lagging turns every month positive; the month still shows 0.8.
  pf.SetMonthlyType(TPowerFactor::mvtLagging);
  EXPECT_NEAR(sys.TanPhiM[3], 0.75, 1e-12);
  EXPECT_NEAR(pf.GetMonthlyVal(3), 0.8, 1e-12);
  // As tan phi the signs stay; a typed tan phi is stored as it is.
  pf.SetMonthlyType(TPowerFactor::mvtLeading);
  pf.SetMonthlyType(TPowerFactor::mvtTanPhi);
  EXPECT_NEAR(pf.GetMonthlyVal(3), -0.75, 1e-12);
  pf.SetMonthlyVal(4, 0.4);
  EXPECT_NEAR(sys.TanPhiM[4], 0.4, 1e-12);
  // None changes nothing; months outside the year read 0 and are not written.
  pf.SetMonthlyType(TPowerFactor::mvtNone);
  EXPECT_EQ(pf.GetMonthlyType(), TPowerFactor::mvtTanPhi);
  EXPECT_EQ(pf.GetMonthlyVal(0), 0.0);
  EXPECT_EQ(pf.GetMonthlyVal(13), 0.0);
  pf.SetMonthlyVal(13, 0.5);
  pf.SetMonthlyVal(0, 0.5);
  EXPECT_EQ(sys.TanPhiM[0], 0.0);
}

TEST(PowerFactor, SetFromYearlyCopiesTheYearAndItsSense) {
  TSysteme sys;
  TPowerFactor pf(&sys);
  pf.SetTanPhi(-0.3);
  pf.SetFromYearly();
  EXPECT_EQ(pf.GetMonthlyType(), TPowerFactor::mvtLeading);
  for (int m = 1; m <= 12; ++m) EXPECT_DOUBLE_EQ(sys.TanPhiM[m], -0.3);
  pf.SetTanPhi(0.0);
  pf.SetFromYearly();
  EXPECT_EQ(pf.GetMonthlyType(), TPowerFactor::mvtLagging);
}

}  // namespace
}  // namespace tarvik
