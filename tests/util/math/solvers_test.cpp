#include "util/math/solvers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "util/core/global_vars.h"

namespace tarvik {
namespace {

class Solvers : public ::testing::Test {
 protected:
  void SetUp() override {
    TGlobalVars& g = ThreadGlobalVars();
    saved = g.MathErrMessage;
    g.MathErrMessage = 0;  // no developer reports during the tests
    g.MathErrInd = 0;
    g.MathErrorRec.Clear();
  }
  void TearDown() override {
    TGlobalVars& g = ThreadGlobalVars();
    g.MathErrMessage = saved;
    g.MathErrInd = 0;
    g.MathErrorRec.Clear();
  }
  static uint32_t Ind() { return ThreadGlobalVars().MathErrInd; }
  static TErrorCode Code() { return ThreadGlobalVars().MathErrorRec.ErrCode; }
  uint32_t saved = 0;
};

double Square(double x) { return x * x; }

TEST_F(Solvers, FInverseSecanteBracketAndOutcomes) {
  EXPECT_NEAR(FInverseSecante(2, 0, 2, 1e-9, 100, Square), std::sqrt(2.0), 1e-9);
  EXPECT_EQ(Code(), ecNone);
  EXPECT_EQ(Ind(), 0u);
  EXPECT_GT(NIterAff(), 1);

  // No sign change: the nearer end (|f(2) - 2| < |f(3) - 2|).
  EXPECT_EQ(FInverseSecante(2, 2, 3, 1e-9, 100, Square, "test"), 2.0);
  EXPECT_EQ(Code(), efMAT_NoZerosInLimits);
  EXPECT_NE(Ind() & (1u << 3), 0u);
  EXPECT_NE(ThreadGlobalVars().MathErrorRec.EContext.find("called from test"), std::string::npos);
  EXPECT_NE(ThreadGlobalVars().MathErrorRec.EAdvice.find("Searched Y value = 2.0000"), std::string::npos);

  // A zero exactly at the lower limit: found at once, but the best residue is never updated.
  ThreadGlobalVars().MathErrInd = 0;
  EXPECT_EQ(FInverseSecante(4, 2, 5, 1e-6, 50, Square), 2.0);
  EXPECT_EQ(Code(), efMAT_MaxIterWithoutConv);
  EXPECT_NE(Ind() & (1u << 4), 0u);
  EXPECT_EQ(NIterAff(), 50);

  // A decreasing function and a lambda with captured state.
  int calls = 0;
  auto cosine = [&calls](double x) {
    ++calls;
    return std::cos(x);
  };
  // The bracket is given up once the product of its end residues is within 1e-9: a few 1e-9 in x remain.
  EXPECT_NEAR(FInverseSecante(0.5, 0, 3, 1e-12, 200, cosine), std::acos(0.5), 1e-8);
  EXPECT_GT(calls, 2);
}

TEST_F(Solvers, FInverseSecanteStopsOnNaN) {
  auto broken = [](double x) { return x < 0.5 ? -1.0 : (x < 0.9 ? std::nan("") : 1.0); };
  const double x = FInverseSecante(0, 0, 1, 1e-9, 100, broken);
  EXPECT_EQ(Code(), efMAT_MaxIterWithoutConv);
  EXPECT_EQ(NIterAff(), 100);
  EXPECT_EQ(x, 0.0);  // the midpoint's value is not a number: no best value was found
}

TEST_F(Solvers, FInverseSecanteB) {
  // f(x) = x, Y = 5 on [0, 1]: the scan goes one step beyond the upper limit.
  auto identity = [](double x) { return x; };
  EXPECT_NEAR(FInverseSecanteB(5, 0, 1, 1e-9, 11, identity), 1.1, 1e-12);
  EXPECT_EQ(Code(), efMAT_NoZerosInLimits);
  EXPECT_EQ(NIterAff(), kNIterNoZero);
  EXPECT_EQ(ThreadGlobalVars().NIterAff, kNIterNoZero);  // among the thread's math error state

  ThreadGlobalVars().MathErrInd = 0;
  EXPECT_NEAR(FInverseSecanteB(2, 0, 2, 1e-10, 100, Square), std::sqrt(2.0), 1e-9);
  EXPECT_EQ(Code(), ecNone);
  // Both limits above the value: the scan finds the first crossing (x^3 - x = 0.3 near -0.34).
  auto cubic = [](double x) { return x * x * x - x; };
  const double r = FInverseSecanteB(0.3, -0.5, 4.0, 1e-10, 50, cubic);
  EXPECT_NEAR(cubic(r), 0.3, 1e-9);
  EXPECT_GT(r, -0.4);
  EXPECT_LT(r, -0.3);
  EXPECT_EQ(Code(), ecNone);
  // nMax below 2 is taken as 2 instead of dividing by zero.
  EXPECT_TRUE(std::isfinite(FInverseSecanteB(5, 0, 1, 1e-9, 1, identity)));
}

TEST_F(Solvers, FInverseGauss) {
  // The first step lands on the answer, the second has length 0.
  auto line = [](double x) { return 2 * x + 1; };
  EXPECT_DOUBLE_EQ(FInverseGauss(5, 0, 1, 1e-6, 50, line), 2.0);
  EXPECT_EQ(Ind() & 2u, 0u);
  EXPECT_NEAR(FInverseGauss(2, 1, 0.1, 1e-12, 50, Square), std::sqrt(2.0), 1e-9);
  // Iteration limit reached: bit 1.
  FInverseGauss(2, 10, 1, 1e-12, 2, Square);
  EXPECT_NE(Ind() & 2u, 0u);
}

// A function that answers NaN (a model fitted on nonsense values) after a first good step moved neither of the
// search's counters, and the search never ended. It now stops after its rounds, with the failure bit. A bad first
// answer ended the search at once with 0 and no failure bit, as if 0 were the answer.
TEST_F(Solvers, FInverseGaussEndsWhateverTheFunctionAnswers) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct TCase {
    int FirstBad, LastBad;  // the calls (1-based) that answer the bad value; the others answer x
  };
  for (const TCase c : {TCase{3, 1000}, TCase{1, 1}, TCase{1, 1000}}) {
    for (double bad : {nan, inf}) {
      SCOPED_TRACE(testing::Message() << bad << " from call " << c.FirstBad << " to " << c.LastBad);
      ThreadGlobalVars().MathErrInd = 0;
      int calls = 0;
      auto f = [&](double x) {
        ++calls;
        return calls >= c.FirstBad && calls <= c.LastBad ? bad : x;
      };
      FInverseGauss(2, 0, 0.1, 1e-9, 30, f);
      EXPECT_LE(calls, 2 * 30 + 1);
      EXPECT_NE(Ind() & 2u, 0u);
    }
  }
}

TEST_F(Solvers, FMinimize) {
  auto bowl = [](double x) { return (x - 0.3) * (x - 0.3); };
  EXPECT_NEAR(FMinimize(0, 1, 1e-6, bowl), 0.3, 1e-6);
  EXPECT_EQ(Ind() & (1u << 6), 0u);
  EXPECT_EQ(FMinimize(0.4, 0.4, 1e-6, bowl), 0.4);
  EXPECT_NEAR(FMinimize(1, 0, 1e-6, bowl), 0.3, 1e-6);  // limits in the wrong order
  // Not a parabola: converges on the minimum of cosh(x - 1.7).
  auto c = [](double x) { return std::cosh(x - 1.7); };
  EXPECT_NEAR(FMinimize(-3, 5, 1e-8, c), 1.7, 1e-5);
  // A tolerance that is never met: ten rounds, bit 6.
  auto abs = [](double x) { return std::fabs(x - 0.123456); };
  FMinimize(0, 1, 0.0, abs);
  EXPECT_NE(Ind() & (1u << 6), 0u);
}

TEST_F(Solvers, FXYMinimize) {
  double x = 0, y = 0, f = 0;
  FXYMinimize(-5, 5, 1e-7, -5, 5, 1e-7, x, y, f,
              [](double a, double b) { return (a - 1) * (a - 1) + (b + 2) * (b + 2) + 0.5 * a * b + 3; });
  // Gradient zero: 2(a - 1) + b/2 = 0, 2(b + 2) + a/2 = 0 -> a = 24/15, b = -36/15.
  EXPECT_NEAR(x, 1.6, 1e-5);
  EXPECT_NEAR(y, -2.4, 1e-5);
  EXPECT_NEAR(f, (0.6 * 0.6) + (0.4 * 0.4) + 0.5 * 1.6 * -2.4 + 3, 1e-9);
  EXPECT_NEAR(ThreadGlobalVars().XGlob, x, 1e-4);
  EXPECT_NEAR(ThreadGlobalVars().YGlob, y, 1e-4);
}

TEST_F(Solvers, ParabolicExtremes) {
  double xm = 0;
  const std::vector<double> a{1, 3, 2};
  EXPECT_DOUBLE_EQ(MaxParabolic(a, 0, 1, 3, xm), 73.0 / 24.0);
  EXPECT_DOUBLE_EQ(xm, 7.0 / 6.0);
  const std::vector<double> b{5, 1, 0};
  EXPECT_EQ(MaxParabolic(b, 0, 1, 3, xm), 5.0);
  EXPECT_EQ(xm, 0.0);
  const std::vector<double> low{-200000, -300000};
  EXPECT_EQ(MaxParabolic(low, 2, 1, 2, xm), -200000.0);
  EXPECT_EQ(xm, 2.0);
  const std::vector<double> c{4, 1, 2, 5};
  EXPECT_DOUBLE_EQ(MinParabolic(c, 10, 2, 4, xm), 0.875);  // a2 = 1/2, a1 = -1/2, offset 1/2
  EXPECT_DOUBLE_EQ(xm, 12.5);
}

}  // namespace
}  // namespace tarvik
