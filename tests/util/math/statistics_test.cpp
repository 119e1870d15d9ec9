#include "util/math/statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "common/developer_boxes.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/math/linear_systems.h"

namespace tarvik {
namespace {

class Statistics : public ::testing::Test {
 protected:
  void SetUp() override {
    TGlobalVars& g = ThreadGlobalVars();
    saved = g.MathErrMessage;
    g.MathErrMessage = 0;
    g.MathErrInd = 0;
  }
  void TearDown() override {
    ThreadGlobalVars().MathErrMessage = saved;
    ThreadGlobalVars().MathErrInd = 0;
  }
  uint32_t saved = 0;
};

TEST_F(Statistics, AverageObject) {
  TAverage a;
  a.Accum(1, 1);
  a.Accum(3, 1);
  EXPECT_DOUBLE_EQ(a.Average(), 2.0);
  EXPECT_DOUBLE_EQ(a.RMS(), 1.0);
  EXPECT_DOUBLE_EQ(a.RMS_wr0(), std::sqrt(5.0));
  EXPECT_EQ(a.DisplayStr(1), "Average calculation: NAccess = 2, average = 2.000, RMS = 1.000, RMS_wr0 = 2.236");
  EXPECT_EQ(a.DisplayStr(0), "");

  TAverage b;
  b.Accum(-1, 1);
  b.Accum(1, 1);
  EXPECT_EQ(b.Average(), 0.0);
  EXPECT_EQ(b.RMS(), 0.0);  // the weighted sum of x is 0
  b.AccumNotNull(0.0, 5);
  EXPECT_EQ(b.NAccess, 2);

  TAverage w;
  w.Accum(10, 3);
  w.Accum(20, 1);
  EXPECT_DOUBLE_EQ(w.Average(), 12.5);
  EXPECT_NEAR(w.RMS(), std::sqrt(175.0 - 156.25), 1e-12);  // E[x^2] - mean^2

  TAverage angle;
  angle.Accum(7.0, 1);
  EXPECT_NEAR(angle.Results(0).Aver, 7.0 - 2 * std::numbers::pi, 1e-12);
  EXPECT_EQ(angle.Results(-1).Aver, 7.0);
  const TAverResult r = angle.Results(-1);
  EXPECT_EQ(r.NAccess, 1);
  EXPECT_EQ(r.ValMin, -9999.0);
  EXPECT_EQ(r.ValMax, -9999.0);
  angle.Init();
  EXPECT_EQ(angle.NAccess, 0);
  EXPECT_EQ(angle.Average(), 0.0);
}

TEST_F(Statistics, AverageWithCuts) {
  TAverage a(true);
  for (double x : {10.0, 10.2, 9.8, 10.1, 9.9, 10.0, 10.0, 9.9, 10.1, 30.0}) a.Accum(x, 1);
  TAverage kept;
  const double av = a.Aver_With_Cuts(2.0, 50.0, &kept);
  EXPECT_NEAR(av, 10.0, 1e-12);
  EXPECT_EQ(kept.NAccess, 9);
  ASSERT_EQ(a.ElimList.size(), 10u);
  EXPECT_TRUE(a.ElimList[9]);
  EXPECT_FALSE(a.ElimList[0]);

  TAverage noLists;
  noLists.Accum(1, 1);
  EXPECT_EQ(noLists.Aver_With_Cuts(2, 50, &kept), 0.0);
  TAverage empty(true);
  EXPECT_EQ(empty.Aver_With_Cuts(2, 50, &kept), 0.0);
  EXPECT_EQ(a.Aver_With_Cuts(2, 50, nullptr), 0.0);
}

TEST_F(Statistics, AveragingChannels) {
  MoyenneInit(0);
  MoyenneAcc(2, 1, 1);
  MoyenneAcc(2, 3, 1);
  MoyenneAcc(6, 100, 1);  // illegal channel: nothing added anywhere
  double av = 0, sig = 0;
  int32_t n = 0;
  MoyenneRes(2, av, sig, n);
  EXPECT_DOUBLE_EQ(av, 2.0);
  EXPECT_DOUBLE_EQ(sig, 1.0);
  EXPECT_EQ(n, 2);
  EXPECT_DOUBLE_EQ(MoyenneRes(2), std::sqrt(5.0));
  MoyenneRes(3, av, sig, n);  // empty channel: zeros and a warning
  EXPECT_EQ(av, 0.0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(MoyenneRes(3), 0.0);
  MoyenneRes(9, av, sig, n);
  EXPECT_EQ(n, 0);
  MoyenneInit(2);
  EXPECT_EQ(ThreadGlobalVars().SNMoy[2], 0);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(ThreadGlobalVars().SWMoy[static_cast<size_t>(k)], 0.0);
}

TEST_F(Statistics, LinearRegression) {
  TRegLinResult r;
  RegLin(0, 0, 0, 0, r);
  const double exact[][2] = {{0, 1}, {1, 3}, {2, 5}};
  for (const auto& p : exact) RegLin(1, p[0], p[1], 1, r);
  RegLin(2, 0, 0, 0, r);
  EXPECT_NEAR(r.Y0, 1.0, 1e-12);
  EXPECT_NEAR(r.Slope, 2.0, 1e-12);
  EXPECT_NEAR(r.Correl, 1.0, 1e-12);
  EXPECT_EQ(r.SigYX, 0.0);

  // Noisy data: (0,0), (1,2), (2,1), (3,3). Sums: Sx 6, Sy 6, Sxx 14, Syy 14, Sxy 13.
  RegLin(0, 0, 0, 0, r);
  const double noisy[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}};
  for (const auto& p : noisy) RegLin(1, p[0], p[1], 1, r);
  RegLin(2, 0, 0, 0, r);
  EXPECT_NEAR(r.Slope, 0.8, 1e-12);  // (4*13 - 36) / (4*14 - 36)
  EXPECT_NEAR(r.Y0, 0.3, 1e-12);
  // Residuals -0.3, 0.9, -0.9, 0.3: s^2 = 1.8 / 2.
  EXPECT_NEAR(r.SigYX, std::sqrt(0.9), 1e-12);
  EXPECT_NEAR(r.Correl, 16.0 / std::sqrt(20.0 * 20.0), 1e-12);
  EXPECT_NEAR(r.SigP, std::sqrt(0.9 * 4 / 20.0), 1e-12);
  EXPECT_NEAR(r.SigY0, std::sqrt(0.9 * 14 / 20.0), 1e-12);

  // Two points: line given, deviations 0, bit 8 recorded.
  RegLin(0, 0, 0, 0, r);
  RegLin(1, 0, 1, 1, r);
  RegLin(1, 2, 2, 1, r);
  RegLin(2, 0, 0, 0, r);
  EXPECT_NEAR(r.Slope, 0.5, 1e-12);
  EXPECT_EQ(r.SigYX, 0.0);
  EXPECT_NE(ThreadGlobalVars().MathErrInd & (1u << 8), 0u);
  // One abscissa only: singular, record left as it was, bit 7.
  RegLin(0, 0, 0, 0, r);
  RegLin(1, 1, 1, 1, r);
  RegLin(1, 1, 2, 1, r);
  RegLin(2, 0, 0, 0, r);
  EXPECT_EQ(r.Slope, 0.0);
  EXPECT_NE(ThreadGlobalVars().MathErrInd & (1u << 7), 0u);
}

TEST_F(Statistics, RegressionWithCuts) {
  std::vector<float> x, y;
  for (int i = 0; i < 20; ++i) {
    x.push_back(static_cast<float>(i));
    y.push_back(static_cast<float>(2 * i + 1 + ((i % 2) ? 0.1 : -0.1)));
  }
  y[7] = 60.0f;  // one outlier
  TRegLinResult r;
  EXPECT_EQ(RegLin_With_Cuts(x, y, 20, 3.0, r), 19);
  EXPECT_NEAR(r.Slope, 2.0, 0.02);
  EXPECT_NEAR(r.Y0, 1.0, 0.2);
  // Exact data: the first pass fits exactly and the passes stop (no division by a zero deviation).
  std::vector<float> ye;
  for (int i = 0; i < 20; ++i) ye.push_back(static_cast<float>(3 * i - 2));
  EXPECT_EQ(RegLin_With_Cuts(x, ye, 20, 3.0, r), 20);
  EXPECT_NEAR(r.Slope, 3.0, 1e-9);
}

TEST_F(Statistics, NormalDistribution) {
  EXPECT_EQ(GaussDensity(7, 0, 1), 0.0);
  EXPECT_EQ(GaussDensity(0, 0, 2), 0.3989422811384793);
  EXPECT_EQ(GaussDensity(1, 1, 1e-6), 0.0);
  // The constant 0.3989422811384793 is 1 / sqrt(2 pi) to about 2e-9 (relative).
  EXPECT_NEAR(GaussDensity(1, 0, 1), 0.24197072451914337, 1e-9);
  EXPECT_EQ(NormalCDF(0), 0.5);
  // Published values of the normal distribution; the approximation is good to 2.5e-4.
  EXPECT_NEAR(NormalCDF(1.0), 0.841344746, 2.5e-4);
  EXPECT_NEAR(NormalCDF(-1.959964), 0.025, 2.5e-4);
  EXPECT_NEAR(NormalCDF(2.326348), 0.99, 2.5e-4);
  EXPECT_NEAR(SigmaFromPxx(50), 0.0, 1e-5);
  EXPECT_NEAR(SigmaFromPxx(90), 1.281552, 2e-3);
  EXPECT_NEAR(SigmaFromPxx(10), -1.281552, 2e-3);
  EXPECT_EQ(ThreadGlobalVars().MathErrMessage, 0u);  // restored (the fixture set 0)
}

TEST_F(Statistics, GaussDistribValues) {
  std::vector<double> v;
  GaussDistribValues(11, 2.0, 3.0, &v);
  ASSERT_EQ(v.size(), 11u);
  EXPECT_EQ(v[5], 0.0);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(v[i], -v[10 - i]);
    EXPECT_LT(v[i], v[i + 1]);
  }
  EXPECT_LE(v[10], 1.05 * 6.0);
  EXPECT_GT(v[10], 2.0);
  GaussDistribValues(0, 1, 3, &v);
  EXPECT_TRUE(v.empty());
  GaussDistribValues(5, 1, 3, nullptr);  // nothing happens
}

TEST_F(Statistics, RandomGaussOnFixedSeed) {
  SeedThreadRandom(12345);
  const int n = 200000;
  double s = 0, s2 = 0;
  for (int i = 0; i < n; ++i) {
    const double g = RandomGauss(3.0, 2.0);
    s += g;
    s2 += g * g;
  }
  const double mean = s / n, var = s2 / n - mean * mean;
  // Bounds of about 5 standard errors: 2 / sqrt(n) for the mean, 4 sqrt(2 / n) for the variance.
  EXPECT_NEAR(mean, 3.0, 5 * 2.0 / std::sqrt(n));
  EXPECT_NEAR(var, 4.0, 5 * 4.0 * std::sqrt(2.0 / n));

  // Same seed, same draws, whatever the thread; threads do not disturb each other.
  SeedThreadRandom(7);
  const double a1 = RandomGauss(0, 1), a2 = RandomGauss(0, 1);
  double b1 = 0, b2 = 0;
  std::thread t([&] {
    SeedThreadRandom(7);
    b1 = RandomGauss(0, 1);
    b2 = RandomGauss(0, 1);
  });
  t.join();
  EXPECT_EQ(a1, b1);
  EXPECT_EQ(a2, b2);

  for (int i = 0; i < 1000; ++i) {
    const double u = RandomUniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

TEST_F(Statistics, RandomGaussLimAndHisto) {
  SeedThreadRandom(99);
  for (int i = 0; i < 200; ++i) {
    const double r = RandomGaussLim(10, 1, -1, 1);
    // At most 11 draws: a value outside is possible but rare (0.317^11).
    EXPECT_NEAR(r, 10, 6);
  }
  EXPECT_EQ(RandomGaussLim(4, 0, -1, 1), 4.0);

  const std::vector<double> h{1, 1, 2};
  EXPECT_EQ(RandomHisto(0, h, 0, 0, 1, 3), 4.0);
  EXPECT_EQ(ThreadGlobalVars().TotalI, 4.0);
  // Bin frequencies follow the weights 1:1:2 (option 1 gives the bin start).
  int counts[3] = {0, 0, 0};
  const int n = 40000;
  for (int i = 0; i < n; ++i) {
    const double x = RandomHisto(1, h, 0, 0, 1, 3);
    ASSERT_TRUE(x == 0.0 || x == 1.0 || x == 2.0);
    ++counts[static_cast<int>(x)];
  }
  EXPECT_NEAR(counts[0] / double(n), 0.25, 0.015);
  EXPECT_NEAR(counts[2] / double(n), 0.5, 0.015);
  for (int i = 0; i < 100; ++i) {
    const double c = RandomHisto(2, h, 4, 10, 2, 3);
    EXPECT_TRUE(c == 11.0 || c == 13.0 || c == 15.0);  // bin centres
    const double s = RandomHisto(3, h, 4, 10, 2, 3);
    EXPECT_GE(s, 10.0);
    EXPECT_LE(s, 16.0);
  }
  EXPECT_EQ(RandomHisto(7, h, 4, 10, 2, 3), 0.0);
}

TEST_F(Statistics, AnnuityFactor) {
  EXPECT_DOUBLE_EQ(AnnuityFactor(0, 20), 0.05);
  EXPECT_NEAR(AnnuityFactor(5, 0), 1.05, 1e-12);
  // Published capital recovery factor at 5 % over 20 years: 0.0802426.
  EXPECT_NEAR(AnnuityFactor(5, 20), 0.0802426, 1e-7);
}

// The developer warnings of the averaging channels, the regression, the histogram draw and the 3 x 3 system keep
// the routines' own words.
TEST(MathWarnings, AveragingRegressionHistogramAndSystemsTellInTheirOwnWords) {
  test::TDeveloperBoxes bridge;
  MoyenneAcc(6, 1, 1);
  MoyenneInit(2);
  double average = 0, sigma = 0;
  int32_t count = 0;
  MoyenneRes(2, average, sigma, count);
  TRegLinResult r;
  RegLin(0, 0, 0, 0, r);
  RegLin(1, 1, 1, 1, r);
  RegLin(2, 0, 0, 0, r);
  (void)RandomHisto(1, {1, 1}, 0, 0, 0, 2);
  TLinSys3 singular{};
  double det = 0, x1 = 0, x2 = 0, x3 = 0;
  LinSys3D(singular, det, x1, x2, x3);
  bridge.End();
  const auto has = [&](const std::string& aText) {
    return std::find(bridge.shown.begin(), bridge.shown.end(), aText) != bridge.shown.end();
  };
  EXPECT_TRUE(has("MoyenneAcc.MoyennAcc: Canal illégal ")) << ::testing::PrintToString(bridge.shown);
  EXPECT_TRUE(has("MoyenneRes: Canal  2 : poids nul !"));
  EXPECT_TRUE(has("Erreur RegLin.RegLin:  Dénominateur nul ! "));
  // A total of 0 stands for the thread's last histogram total: only the bin width is sure here.
  EXPECT_TRUE(std::any_of(bridge.shown.begin(), bridge.shown.end(), [](const std::string& aText) {
    return aText.rfind("RandomHisto: Appel Illégal, XBin=0.00 Total=", 0) == 0;
  }));
  EXPECT_TRUE(has("Système lin. 3D.Système lin. 3D:  Déterminant nul ! "));
}

}  // namespace
}  // namespace tarvik
