#include "util/math/profile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "util/core/error_messages.h"
#include "util/core/global_vars.h"
#include "util/core/version_number.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

// A profile of the given points in use (and slots, when more).
struct TP : TProfile {
  TP(int mode, std::initializer_list<std::pair<double, double>> pts, int32_t slots = 0)
      : TProfile(mode, slots > 0 ? slots : static_cast<int32_t>(pts.size())) {
    int32_t i = 0;
    for (auto [x, y] : pts) {
      Pts[static_cast<size_t>(i)].X = x;
      Pts[static_cast<size_t>(i)].Y = y;
      ++i;
    }
    NPtsEff = i;
  }
};

// ---- Compilation and interpolation ----

TEST(ProfileInterpole, LinearModeExamples) {
  TP p(1, {{0, 1}, {1, 3}, {2, 2}});
  ASSERT_TRUE(p.Compile(0));
  struct Case {
    double x;
    int opt;
    double y;
  };
  for (const Case& c : std::vector<Case>{{0.5, 0, 2}, {-1, 0, 1}, {-1, 1, -1}, {3, 1, 1}, {3, 0, 2}, {1, 0, 3},
                                          {2, 0, 2}, {0, 0, 1}, {1.5, 0, 2.5}})
    EXPECT_DOUBLE_EQ(p.Interpole(c.x, c.opt), c.y) << "x=" << c.x << " opt=" << c.opt;
}

TEST(ProfileInterpole, CubicModeFirstPieceIsParabolaThroughThreePoints) {
  TP p(3, {{0, 1}, {1, 3}, {2, 2}});
  ASSERT_TRUE(p.Compile(0));
  // y = 1 + 3.5 x - 1.5 x^2 on the first piece, slope 2 below the first point.
  EXPECT_DOUBLE_EQ(p.P(1).A, 2);
  EXPECT_DOUBLE_EQ(p.P(1).B, -1.5);
  EXPECT_DOUBLE_EQ(p.P(1).C, 3.5);
  // Piece before the last: parabola through its neighbours (0, 1) and (2, 2): 3 + 0.5 t - 1.5 t^2.
  EXPECT_DOUBLE_EQ(p.P(2).A, 0);
  EXPECT_DOUBLE_EQ(p.P(2).B, -1.5);
  EXPECT_DOUBLE_EQ(p.P(2).C, 0.5);
  EXPECT_DOUBLE_EQ(p.P(3).C, -1);
  EXPECT_DOUBLE_EQ(p.Interpole(0.5, 0), 2.375);
  EXPECT_DOUBLE_EQ(p.Interpole(1, 0), 3);
  EXPECT_DOUBLE_EQ(p.Interpole(1.5, 0), 3 + 0.25 - 1.5 * 0.25);
  EXPECT_DOUBLE_EQ(p.Interpole(-1, 1), -1);  // first segment's slope 2
  EXPECT_DOUBLE_EQ(p.Interpole(3, 1), 1);    // last segment's slope -1
}

TEST(ProfileInterpole, InteriorPiecesAreTheCubicThroughFourPoints) {
  // Points on y = x^3: the interior pieces reproduce the cubic exactly.
  TP p(3, {{0, 0}, {1, 1}, {2, 8}, {3, 27}, {4, 64}});
  ASSERT_TRUE(p.Compile(kPrfOptSortUnique));
  EXPECT_NEAR(p.P(2).A, 1, 1e-12);
  EXPECT_NEAR(p.P(2).B, 3, 1e-12);
  EXPECT_NEAR(p.P(2).C, 3, 1e-12);
  EXPECT_NEAR(p.P(3).A, 1, 1e-12);
  EXPECT_NEAR(p.P(3).B, 6, 1e-12);
  EXPECT_NEAR(p.P(3).C, 12, 1e-12);
  EXPECT_NEAR(p.Interpole(1.5), 3.375, 1e-12);
  EXPECT_NEAR(p.Interpole(2.5), 15.625, 1e-12);
  // The piece of (0,0),(1,1),(2,1),(3,0) at point 2: 1 + 0.5 t - 0.5 t^2.
  TP q(3, {{0, 0}, {1, 1}, {2, 1}, {3, 0}});
  ASSERT_TRUE(q.Compile(0));
  EXPECT_NEAR(q.P(2).A, 0, 1e-12);
  EXPECT_NEAR(q.P(2).B, -0.5, 1e-12);
  EXPECT_NEAR(q.P(2).C, 0.5, 1e-12);
  EXPECT_NEAR(q.Interpole(1.5), 1.125, 1e-12);
}

TEST(ProfileInterpole, PointAbscissaGivesItsOrdinateInEveryMode) {
  for (int mode : {1, 3}) {
    TP p(mode, {{0, 1}, {1, 4}, {2.5, 2}, {4, 7}, {5, 6}});
    ASSERT_TRUE(p.Compile(0));
    for (int i = 1; i <= p.NPtsEff; ++i) EXPECT_DOUBLE_EQ(p.Interpole(p.P(i).X, 1), p.P(i).Y) << mode << " " << i;
  }
}

TEST(ProfileInterpole, TwoPointsAndTooFewPoints) {
  TP two(3, {{1, 2}, {3, 6}});
  ASSERT_TRUE(two.Compile(0));
  EXPECT_DOUBLE_EQ(two.P(1).A, 2);
  EXPECT_DOUBLE_EQ(two.P(1).C, 2);
  EXPECT_DOUBLE_EQ(two.Interpole(2), 4);
  EXPECT_DOUBLE_EQ(two.Interpole(5, 1), 10);

  TP one(3, {{1, 2}});
  EXPECT_EQ(one.Interpole(1.5, 1), 0);
  int32_t no = 7, n = 9;
  EXPECT_EQ(one.InterpoleInv(2, 1e-6, no, n), 0);
  EXPECT_EQ(no, 7);
  EXPECT_EQ(n, 9);
}

TEST(ProfileCompile, SinglePointBecomesFlatPair) {
  TP p(3, {{2, 5}}, 1);
  ASSERT_TRUE(p.Compile(kPrfOptDuplicateSingle));
  EXPECT_EQ(p.NPtsEff, 2);
  EXPECT_DOUBLE_EQ(p.P(2).X, 10);
  EXPECT_DOUBLE_EQ(p.P(2).Y, 5);
  EXPECT_DOUBLE_EQ(p.Interpole(0), 5);
  EXPECT_DOUBLE_EQ(p.Interpole(6), 5);
}

TEST(ProfileCompile, ErrorCodesAndMessages) {
  struct Case {
    std::vector<std::pair<double, double>> pts;
    int32_t opt;
    TErrorCode code;
  };
  const std::vector<Case> cases = {
      {{{0, 0}, {0, 0}, {0, 0}}, 0, efMAT_Prf_AllValuesNull},
      {{{0, 1}, {0, 2}}, 0, efMAT_Prf_AllXValuesNull},
      {{{1, 0}, {2, 0}}, 0, efMAT_Prf_AllYValuesNull},
      {{{1, 0}, {2, 0}}, kPrfOptAllowNullY, ecNone},
      {{{1, 1}, {1 + 5e-9, 2}}, 0, efMAT_XValuesIdentical},
      {{{1, 1}, {1 + 5e-9, 2}}, kPrfOptElimDoubleX, efMAT_LessThanTwoPoints},
      {{{1, 1}, {3, 2}, {2, 3}}, 0, efMAT_XseqNotMonotonous},
      {{{1, 1}, {3, 2}, {2, 3}}, kPrfOptSort, ecNone},
      // Evenly spaced, but falling: out of order unless sorted.
      {{{3, 1}, {2, 2}, {1, 3}}, 0, efMAT_XseqNotMonotonous},
      {{{3, 1}, {2, 2}, {1, 3}}, kPrfOptSort, ecNone},
      // Trailing empty slots: trimmed with any of bits 0 to 3, else the X sequence fails.
      {{{1, 1}, {2, 2}, {0, 0}, {0, 0}}, kPrfOptElimDoubleX, ecNone},
      {{{1, 1}, {2, 2}, {0, 0}, {0, 0}}, 0, efMAT_XseqNotMonotonous},
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    TProfile p(3, static_cast<int32_t>(cases[k].pts.size()));
    for (size_t i = 0; i < cases[k].pts.size(); ++i) {
      p.Pts[i].X = cases[k].pts[i].first;
      p.Pts[i].Y = cases[k].pts[i].second;
    }
    tErrorRec rec = p.CompileE(cases[k].opt, "PV");
    EXPECT_EQ(rec.ErrCode, cases[k].code) << "case " << k;
  }
  TP p(1, {{1, 1}, {1 + 5e-9, 2}});
  tErrorRec rec = p.CompileE(0, "PV");
  EXPECT_EQ(rec.EMessage, "Profile PV: Value #1: X values identical.");
  EXPECT_EQ(rec.EContext, GetErrorMessage(eiMat_InvalidCubicProf));
  EXPECT_FALSE(p.Compile(kPrfOptNoLog));
  EXPECT_EQ(p.LastCompile, kPrfOptNoLog);
}

TEST(ProfileCompile, NullPointRemovalAndRepairs) {
  TP p(1, {{0, 0}, {1, 1}, {0, 0}, {2, 3}, {3, 4}});
  ASSERT_TRUE(p.Compile(kPrfOptSort + kPrfOptElimNullXY + kPrfOptElimDoubleX));
  EXPECT_EQ(p.NPtsEff, 3);
  EXPECT_DOUBLE_EQ(p.P(1).X, 1);
  // An IV curve's short-circuit point (null X, current 9) and an empty slot (0, 0) among its points: each removal
  // bit takes the null points it names, and only those.
  struct Case {
    int32_t opt;
    int32_t nPts;
    double firstX, firstY;
  };
  for (const Case& c : std::vector<Case>{{kPrfOptElimNullXY, 4, 0, 9},
                                         {kPrfOptElimNullXNotFirst, 4, 0, 9},
                                         {kPrfOptElimNullX, 3, 1, 8}}) {
    TP iv(3, {{0, 9}, {1, 8}, {0, 0}, {2, 5}, {3, 0}});
    ASSERT_TRUE(iv.Compile(c.opt)) << c.opt;
    EXPECT_EQ(iv.NPtsEff, c.nPts) << c.opt;
    EXPECT_EQ(iv.P(1).X, c.firstX) << c.opt;
    EXPECT_EQ(iv.P(1).Y, c.firstY) << c.opt;
    EXPECT_EQ(iv.P(c.nPts - 1).X, 2) << c.opt;
  }
  // Y made non-increasing from the end; X repaired one step further.
  TP q(1, {{0, 1}, {1, 5}, {1, 3}, {4, 4}});
  q.CompileE(kPrfOptYNonIncreasing + kPrfOptRepairX);
  EXPECT_DOUBLE_EQ(q.P(3).X, 2);
  EXPECT_DOUBLE_EQ(q.P(1).Y, 5);
  EXPECT_DOUBLE_EQ(q.P(3).Y, 4);
}

TEST(ProfileCompile, MonotonyGuardStraightensOvershootingPieces) {
  // The first parabola through (0,0),(1,0),(2,1) dips below 0 on [0, 1]; its chord is flat.
  TP p(3, {{0, 0}, {1, 0}, {2, 1}, {3, 1}});
  ASSERT_TRUE(p.Compile(0));
  EXPECT_DOUBLE_EQ(p.Interpole(0.5), -0.125);
  ASSERT_TRUE(p.Compile(kPrfOptMonotonyGuard));
  EXPECT_DOUBLE_EQ(p.Interpole(0.5), 0);
  EXPECT_DOUBLE_EQ(p.P(1).A, 0);
}

TEST(ProfileCompile, CurrentVoltageChecks) {
  TP p(1, {{0, 5}, {10, 4}, {20, 2}});
  tErrorRec rec = p.CompileE(kPrfOptIVCheckEndCur, "M");
  EXPECT_EQ(rec.ErrCode, ewMAT_IVLastPointNotNull);
  EXPECT_EQ(rec.EMessage, "I/V profile M: Last point with current not null");
  EXPECT_NE(rec.EContext.find("NoP="), std::string::npos);
  EXPECT_FALSE(p.Compile(kPrfOptIVCheckEndCur | kPrfOptNoLog));
  TP q(1, {{0, 5}, {10, 6}, {20, 0}});
  EXPECT_EQ(q.CompileE(kPrfOptCheckYDecr).ErrCode, ewMAT_YNotMonotonousDecr);
  TP r(1, {{0, 5}, {10, 4}, {20, 0}});
  EXPECT_EQ(r.CompileE(kPrfOptCheckYDecr | kPrfOptIVCheckEndCur | kPrfOptIVCheckEndSlope).ErrCode, ecNone);
}

TEST(ProfileCompile, CompilePointHermitePiece) {
  TP p(3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  ASSERT_TRUE(p.Compile(0));
  // From (1, 1) with slope 0 to (2, 2) with slope 3: t^3 on [0, 1].
  EXPECT_FALSE(p.CompilePoint(2, 4, 0, 3));
  EXPECT_DOUBLE_EQ(p.P(2).A, 1);
  EXPECT_DOUBLE_EQ(p.P(2).B, 0);
  EXPECT_DOUBLE_EQ(p.P(2).C, 0);
  EXPECT_DOUBLE_EQ(p.Interpole(1.5), 1.125);
}

TEST(ProfileCompile, CompilePointHermiteOnAShortPieceStillJoinsItsEnds) {
  // A piece 1 mm wide, from (1, 1) with slope 0 to (1.001, 1.002) with slope 6: the cubic 1 + 2e6 t^3. Its 4 x 4
  // system by determinants has the determinant h^4 = 1e-12, which the solver takes as singular (a flat piece).
  TP p(3, {{0, 0}, {1, 1}, {1.001, 1.002}, {2, 3}});
  ASSERT_TRUE(p.Compile(0));
  EXPECT_FALSE(p.CompilePoint(2, 4, 0, 6));
  EXPECT_NEAR(p.P(2).A, 2e6, 1e-3);
  EXPECT_NEAR(p.P(2).B, 0, 1e-6);
  EXPECT_NEAR(p.P(2).C, 0, 1e-12);
  EXPECT_NEAR(p.Interpole(1.0005), 1 + 2e6 * 0.0005 * 0.0005 * 0.0005, 1e-12);
  EXPECT_NEAR(p.Interpole(1.001 - 1e-9), 1.002, 1e-8);
}

// ---- Inverse interpolation ----

TEST(ProfileInverse, EnumeratesIntersections) {
  TP p(1, {{0, 0}, {1, 2}, {2, 0}});
  ASSERT_TRUE(p.Compile(0));
  int32_t no = 0, n = 0;
  EXPECT_DOUBLE_EQ(p.InterpoleInv(1, 1e-6, no, n), 0.5);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(no, 2);
  EXPECT_DOUBLE_EQ(p.InterpoleInv(1, 1e-6, no, n), 1.5);
  EXPECT_EQ(no, 3);
  EXPECT_EQ(p.InterpoleInv(1, 1e-6, no, n), 0);
  EXPECT_EQ(n, 2);
  EXPECT_DOUBLE_EQ(p.InterpoleInvLast(1, 1e-6), 1.5);
  // A value equal to a point's Y gives that point's X.
  EXPECT_DOUBLE_EQ(p.InterpoleInv(2, 1e-6), 1);
  // Beyond the ends.
  TP r(1, {{0, 1}, {1, 3}});
  ASSERT_TRUE(r.Compile(0));
  EXPECT_DOUBLE_EQ(r.InterpoleInv(5, 1e-6), 2);
  EXPECT_DOUBLE_EQ(r.InterpoleInv(-1, 1e-6), -1);
}

TEST(ProfileInverse, CubicRoundTrips) {
  TP p(3, {{0, 0}, {1, 0.8}, {2, 1.9}, {3, 2.5}, {4, 3.6}, {6, 4.0}});
  ASSERT_TRUE(p.Compile(kPrfOptSortUnique | kPrfOptMonotonyGuard));
  for (double x : {0.1, 0.7, 1.3, 2.2, 2.9, 3.5, 4.4, 5.8}) {
    const double y = p.Interpole(x);
    EXPECT_NEAR(p.InterpoleInv(y, 1e-9), x, 1e-7) << x;
  }
  EXPECT_EQ(ThreadGlobalVars().MathErrInd & 4u, 0u);
}

// The first intersection as the walk over every point finds it, kept here as the oracle of the ordered search:
// the same tests in the same order, the same Newton steps and bisection on the bracketing piece (a search that
// does not converge gives 0).
double FirstInverseByScan(const TProfile& p, double aYV, double aEpsi) {
  const int32_t n = p.NPtsEff;
  if (n < 2) return 0;
  constexpr double kNul = 1e-9;
  enum { none, exact, before, interval, beyond } sel = none;
  int32_t at = 0;
  double d = aYV - p.P(1).Y;
  if (std::fabs(d) < aEpsi) sel = exact, at = 1;
  const double s = p.Mode == 1 ? p.P(1).C : p.Mode == 3 ? p.P(1).A : 1000;
  if (d * s < -kNul) sel = before;
  if (std::fabs(d) < kNul) d = s < 0 ? 1e-8 : -1e-8;
  for (int32_t i = 2; i <= n; ++i) {
    const double d2 = aYV - p.P(i).Y;
    if (sel == none) {
      if (std::fabs(d2) < aEpsi || (d * d2 < 0 && !(d * d2 < -kNul)))
        sel = exact, at = i;
      else if (d * d2 < -kNul)
        sel = interval, at = i - 1;
    }
    d = d2;
  }
  if (sel == none && d * p.P(n).C > 0) sel = beyond;
  const TProfilePoint& p1 = p.P(1);
  const TProfilePoint& pn = p.P(n);
  switch (sel) {
    case none:
      return 0;
    case exact:
      return p.P(at).X;
    case before:
      return (p.Mode == 1 || p.Mode == 3) && std::fabs(s) > kNul ? p1.X + (aYV - p1.Y) / s : 0;
    case beyond:
      return std::fabs(pn.C) > kNul ? pn.X + (aYV - pn.Y) / pn.C : 0;
    case interval:
      break;
  }
  const TProfilePoint& pj = p.P(at);
  const double width = p.P(at + 1).X - pj.X;
  double t = width / 2, t0 = t;
  int nIter = 0;
  do {
    t0 = t;
    const double g = at == 1 ? 2 * pj.B * t0 + pj.C : (3 * pj.A * t0 + 2 * pj.B) * t0 + pj.C;
    if (std::fabs(g) < kNul) {
      if (std::fabs(pj.C) < kNul) return 0;
      t = t0 = (aYV - pj.Y) / pj.C;
    } else {
      t = t0 + (aYV - p.Interpole(pj.X + t0, 1)) / g;
    }
    ++nIter;
  } while (!(std::fabs(t0 - t) < aEpsi || nIter > 30));
  if (nIter >= 30) {
    double lo = 0, hi = width, dlo = aYV - pj.Y, dm = 0;
    int nb = 0;
    do {
      const double m = (lo + hi) / 2;
      dm = aYV - p.Interpole(pj.X + m, 1);
      if (dlo * dm < 0) {
        hi = m;
      } else {
        lo = m;
        dlo = dm;
      }
      ++nb;
    } while (!(std::fabs(dm) < aEpsi || std::fabs(lo - hi) < aEpsi || nb > 30));
    t = hi;
    if (nb > 30 && std::fabs(lo - hi) > 1000 * aEpsi) return 0;
  }
  return pj.X + t;
}

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// The ordered search gives the walk's answer to the last bit on curves of each order, with flat stretches, points
// of equal Y, a single step, at every point's Y, between them, within and just beyond the tolerance of a point, at
// and beyond the ends; the plain first-intersection form too.
TEST(ProfileInverse, OrderedSearchGivesTheScansAnswer) {
  struct Case {
    const char* name;
    int mode;
    std::vector<std::pair<double, double>> pts;
    int32_t order;  // YOrderExact, by hand
  };
  // A module's IV curve: I = 9 - 1e-9 (exp(V / 2.2) - 1), 40 points up to its open circuit near 45.6 V.
  std::vector<std::pair<double, double>> iv;
  for (int k = 0; k < 40; ++k) {
    const double v = 45.6 * k / 39;
    iv.emplace_back(v, 9 - 1e-9 * (std::exp(v / 2.2) - 1));
  }
  const std::vector<Case> cases = {
      {"falling, linear", 1, {{0, 9}, {1, 8.5}, {2, 7}, {3, 4}, {4, 0}}, -1},
      {"falling, cubic", 3, {{0, 9}, {1, 8.5}, {2, 7}, {3, 4}, {4, 0}}, -1},
      {"rising, linear", 1, {{-2, -1}, {0, 0}, {1, 0.5}, {3, 2}, {4, 6}, {7, 6.5}}, 1},
      {"rising, cubic", 3, {{-2, -1}, {0, 0}, {1, 0.5}, {3, 2}, {4, 6}, {7, 6.5}}, 1},
      {"falling with flat stretches", 1, {{0, 5}, {1, 5}, {2, 5}, {3, 3}, {4, 3}, {5, 3}, {6, 1}, {7, 1}}, -1},
      {"rising with flat stretches", 1, {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 4}, {6, 4}}, 1},
      {"rising, cubic, flat ends", 3, {{0, 2}, {1, 2}, {2, 3}, {3, 4}, {4, 4}, {5, 4}}, 1},
      {"flat", 1, {{0, 3}, {1, 3}, {2, 3}, {3, 3}}, -1},
      {"two points", 1, {{0, 4}, {2, 1}}, -1},
      {"a step of 1e-12", 1, {{0, 1}, {1, 1}, {2, 1 - 1e-12}, {3, 1 - 1e-12}, {4, 0}}, -1},
      {"rise and fall (scanned)", 1, {{0, 0}, {1, 2}, {2, 3}, {3, 1}, {4, 2}}, 0},
      {"IV curve, linear", 1, iv, -1},
      {"IV curve, cubic", 3, iv, -1},
  };
  for (const Case& c : cases) {
    TProfile p(c.mode, static_cast<int32_t>(c.pts.size()));
    for (size_t i = 0; i < c.pts.size(); ++i) {
      p.Pts[i].X = c.pts[i].first;
      p.Pts[i].Y = c.pts[i].second;
    }
    p.NPtsEff = static_cast<int32_t>(c.pts.size());
    ASSERT_TRUE(p.Compile(kPrfOptNoLog)) << c.name;
    const int32_t order = p.YOrderExact();
    EXPECT_EQ(order, c.order) << c.name;
    for (const double eps : {1e-4, 1e-5, 1e-9, 0.0}) {
      std::vector<double> ys = {-1e3, 1e3, 0};
      for (int32_t i = 1; i <= p.NPtsEff; ++i) {
        const double y = p.P(i).Y;
        for (const double dy : {0.0, 0.5, -0.5, 0.999, -0.999, 1.0, -1.0, 1.5, -1.5, 1e3, -1e3})
          ys.push_back(y + dy * eps);
        ys.push_back(y + 1e-10);
        ys.push_back(y - 1e-10);
        ys.push_back(y + 0.37);
        ys.push_back(y - 0.37);
        if (i < p.NPtsEff) ys.push_back((y + p.P(i + 1).Y) / 2);
      }
      for (const double y : ys) {
        const double want = FirstInverseByScan(p, y, eps);
        const double ordered = p.InterpoleInvOrdered(y, eps, order);
        const double plain = p.InterpoleInv(y, eps);
        EXPECT_TRUE(SameBits(ordered, want))
            << c.name << ", y " << y << ", eps " << eps << ": " << ordered << " against " << want;
        EXPECT_TRUE(SameBits(plain, want))
            << c.name << ", y " << y << ", eps " << eps << ": " << plain << " against " << want;
      }
    }
  }
}

TEST(ProfileInverse, DeferredCompileCrossesAsTheFullOne) {
  // Of a curve compiled for one search, the pieces are computed as the search reads them: every intersection, its
  // count and the next number must be those of the curve compiled in full, to the last bit. The slots start with
  // stale coefficients (a scratch curve reused from hour to hour) so that a piece left uncomputed shows.
  constexpr int32_t kPower =
      kPrfOptNoLog | kPrfOptMonotonyGuard | kPrfOptKeepNPtsEff | kPrfOptElimNullXY | kPrfOptElimDoubleX;
  struct Case {
    const char* name;
    int mode;
    int32_t opt;
    std::vector<std::pair<double, double>> pts;
  };
  // The power of a module's IV curve, I = 9 - 1e-9 (exp(V / 2.2) - 1), from 0 V (a null point, removed) to
  // beyond its open circuit.
  std::vector<std::pair<double, double>> power;
  for (int k = 0; k < 60; ++k) {
    const double v = 46.0 * k / 59;
    power.emplace_back(v, v * (9 - 1e-9 * (std::exp(v / 2.2) - 1)));
  }
  std::vector<std::pair<double, double>> parabola;
  for (int k = 0; k <= 10; ++k) parabola.emplace_back(k, k * (10.0 - k));
  const std::vector<Case> cases = {
      {"module power", 3, kPower, power},
      {"parabola", 3, kPower, parabola},
      {"guarded dips and waves", 3, kPower, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 3}, {5, 0.5}, {6, 2}, {7, 2}}},
      {"sharp knee", 3, kPrfOptNoLog, {{0, 0}, {1, 0.1}, {2, 0.2}, {2.1, 5}, {3, 5.2}, {4, 5.1}, {5, 0}}},
      {"linear mode", 1, kPower, parabola},
      {"straight first points", 3, kPower | kPrfOptLinearPoint1 | kPrfOptLinearPoint2, parabola},
  };
  auto load = [](const Case& c) {
    auto p = std::make_unique<TProfile>(c.mode, static_cast<int32_t>(c.pts.size()));
    for (size_t i = 0; i < c.pts.size(); ++i) p->Pts[i] = {c.pts[i].first, c.pts[i].second, 1e3, -1e3, 7e2};
    p->NPtsEff = static_cast<int32_t>(c.pts.size());
    return p;
  };
  for (const Case& c : cases) {
    auto full = load(c);
    const tErrorRec fullRec = full->CompileE(c.opt);
    ASSERT_EQ(load(c)->CompileDeferred(c.opt).ErrCode, fullRec.ErrCode) << c.name;
    std::vector<double> ys = {-1e3, 1e3, 0};
    for (int32_t i = 1; i <= full->NPtsEff; ++i) {
      const double y = full->P(i).Y;
      for (const double dy : {0.0, 1e-10, -1e-10, 2e-5, -2e-5, 0.37, -0.37}) ys.push_back(y + dy);
      if (i < full->NPtsEff) ys.push_back((y + full->P(i + 1).Y) / 2);
    }
    for (const double y : ys)
      for (const int32_t no : {1, 2, 3}) {
        auto deferred = load(c);
        (void)deferred->CompileDeferred(c.opt);
        int32_t noFull = no, nFull = 0, noDef = no, nDef = 0;
        const double want = full->InterpoleInv(y, 1e-4, noFull, nFull);
        const double got = deferred->InterpoleInv(y, 1e-4, noDef, nDef);
        EXPECT_TRUE(SameBits(got, want)) << c.name << ", y " << y << ", no " << no << ": " << got << " against "
                                         << want;
        EXPECT_EQ(nDef, nFull) << c.name << ", y " << y;
        EXPECT_EQ(noDef, noFull) << c.name << ", y " << y;
      }
  }
  // By hand: the parabola 10 x - x^2 is rebuilt exactly by its pieces; it meets 16 at 2 and 8, 21 at 3 and 7.
  const Case& par = cases[1];
  for (const auto& [y, x1, x2] : std::vector<std::tuple<double, double, double>>{{16, 2, 8}, {21, 3, 7},
                                                                                 {9, 1, 9}, {24.75, 4.5, 5.5}}) {
    auto p = load(par);
    (void)p->CompileDeferred(par.opt);
    int32_t no = 1, n = 0;
    EXPECT_NEAR(p->InterpoleInv(y, 1e-9, no, n), x1, 1e-9) << y;
    EXPECT_EQ(n, 2) << y;
    EXPECT_NEAR(p->InterpoleInv(y, 1e-9, no, n), x2, 1e-9) << y;
  }
}

TEST(ProfileInverse, YOrderExactCountsEveryBit) {
  // The tolerant order test forgives a rise of 1e-12; the exact one, which the bisection relies on, does not.
  TP p(1, {{0, 3}, {1, 2}, {2, 2 + 1e-12}, {3, 1}});
  EXPECT_EQ(p.IsYMonotonous(), -1);
  EXPECT_EQ(p.YOrderExact(), 0);
  TP q(1, {{0, 1}, {1, std::nan("")}, {2, 3}});
  EXPECT_EQ(q.YOrderExact(), 0);
}

// ---- Analysis ----

TEST(ProfileInverse, DeferredCompileGivesTheFullOnesMaximumProductAndPieces) {
  // A module curve compiled for its maximum only: the maximum's search computes the pieces it reads, and the
  // answer is the full compile's to the last bit; completing the curve then gives every slot the full compile's.
  // Stale coefficients in the slots show a piece left uncomputed.
  constexpr int32_t kIV = kPrfOptElimDoubleX | kPrfOptElimNullXY | kPrfOptIVCheckEndCur | kPrfOptIVCheckEndSlope;
  auto curve = [](int n, double vMax, auto current) {
    std::vector<std::pair<double, double>> pts;
    for (int k = 0; k < n; ++k) {
      const double v = vMax * k / (n - 1);
      pts.emplace_back(v, current(v));
    }
    return pts;
  };
  const auto module = [](double v) { return std::max(0.0, 9 - 1e-9 * (std::exp(v / 2.2) - 1)); };
  const auto line = [](double v) { return 10 - v; };
  const struct {
    const char* name;
    std::vector<std::pair<double, double>> pts;
  } cases[] = {
      {"module, 60 points", curve(60, 46.5, module)},
      {"module, 7 points", curve(7, 46.5, module)},
      {"line", curve(11, 10, line)},
      // Points spaced unevenly about the maximum: the refinement walks beyond the pieces next to the best point.
      {"uneven", {{0, 10}, {3, 7}, {4.9, 5.1}, {5.05, 4.95}, {9, 1}, {9.5, 0.5}, {10, 0}}},
  };
  auto load = [](const auto& pts) {
    auto p = std::make_unique<TProfile>(3, static_cast<int32_t>(pts.size()));
    for (size_t i = 0; i < pts.size(); ++i) p->Pts[i] = {pts[i].first, pts[i].second, 1e3, -1e3, 7e2};
    p->NPtsEff = static_cast<int32_t>(pts.size());
    return p;
  };
  for (const auto& c : cases) {
    const auto fullOwn = load(c.pts), deferredOwn = load(c.pts);
    TProfile &full = *fullOwn, &deferred = *deferredOwn;
    const tErrorRec fullRec = full.CompileE(kIV);
    ASSERT_EQ(deferred.CompileDeferred(kIV).ErrCode, fullRec.ErrCode) << c.name;
    double xFull = 0, yFull = 0, xDef = 0, yDef = 0;
    const double pFull = full.MaximumProduit(1e-4, xFull, yFull, 0, 0.995, 0.98);
    const double pDef = deferred.MaximumProduit(1e-4, xDef, yDef, 0, 0.995, 0.98);
    EXPECT_TRUE(SameBits(pDef, pFull)) << c.name << ": " << pDef << " against " << pFull;
    EXPECT_TRUE(SameBits(xDef, xFull)) << c.name;
    EXPECT_TRUE(SameBits(yDef, yFull)) << c.name;
    deferred.CompleteDeferred();
    ASSERT_EQ(deferred.NPtsEff, full.NPtsEff) << c.name;
    for (int32_t i = 1; i <= full.NPtsEff; ++i) EXPECT_EQ(deferred.P(i), full.P(i)) << c.name << ", point " << i;
  }
  // By hand: on the line I = 10 - V the power V (10 - V) is largest at 5 V, 25 W.
  const auto p = load(cases[2].pts);
  (void)p->CompileDeferred(kIV);
  double x = 0, y = 0;
  EXPECT_NEAR(p->MaximumProduit(1e-4, x, y, 0, 0.995, 0.98), 25, 1e-9);
  EXPECT_NEAR(x, 5, 1e-6);
  EXPECT_NEAR(y, 5, 1e-6);
}

TEST(ProfileAnalysis, MaximumAndMinimum) {
  double x = 0, y = 0;
  TP p(1, {{0, 1}, {1, 3}, {2, 2}});
  ASSERT_TRUE(p.Compile(0));
  EXPECT_EQ(p.Maximum(x, y, 1), 1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 3);
  TP first(1, {{0, 5}, {1, 3}, {2, 2}});
  ASSERT_TRUE(first.Compile(0));
  EXPECT_EQ(first.Maximum(x, y, 0), 2);
  EXPECT_EQ(y, 5);

  TP c(3, {{0, 0}, {1, 1}, {2, 1}, {3, 0}});
  ASSERT_TRUE(c.Compile(0));
  EXPECT_EQ(c.Maximum(x, y, 0), 1);
  EXPECT_NEAR(x, 1.5, 1e-12);
  EXPECT_NEAR(y, 1.125, 1e-12);

  // A linear profile searches on its cubic form and is restored.
  TP l(1, {{0, 0}, {1, 1}, {2, 1}, {3, 0}});
  ASSERT_TRUE(l.Compile(0));
  const TProfilePoints before = l.Pts;
  EXPECT_EQ(l.Maximum(x, y, 0), 1);
  EXPECT_NEAR(x, 1.5, 1e-12);
  EXPECT_NEAR(y, 1.125, 1e-12);
  EXPECT_EQ(l.Mode, 1);
  EXPECT_EQ(l.Pts, before);

  TP m(3, {{0, 0}, {1, -1}, {2, -1}, {3, 0}});
  ASSERT_TRUE(m.Compile(0));
  EXPECT_EQ(m.Minimum(x, y, 0), 1);
  EXPECT_NEAR(x, 1.5, 1e-12);
  EXPECT_NEAR(y, -1.125, 1e-12);
  EXPECT_EQ(m.Minimum_old(x, y, 0), 1);
  EXPECT_NEAR(x, 1.5, 1e-12);
  EXPECT_NEAR(y, -1.125, 1e-12);
  EXPECT_DOUBLE_EQ(m.P(2).Y, -1);
}

TEST(ProfileAnalysis, MaxInRange) {
  TP p(1, {{0, 0}, {1, 2}, {2, 0}});
  ASSERT_TRUE(p.Compile(0));
  double x = 0, y = 0;
  EXPECT_EQ(p.MaxInRange(0.5, 1.5, x, y, 1), 1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(p.MaxInRange(1.5, 0.5, x, y, 1), 0);
  // A range on the falling side gives its left end.
  EXPECT_EQ(p.MaxInRange(1.2, 1.8, x, y, 1), 2);
  EXPECT_DOUBLE_EQ(x, 1.2);
  EXPECT_DOUBLE_EQ(y, 1.6);
}

TEST(ProfileAnalysis, MaximumProduit) {
  double x = 0, y = 0;
  TP p(1, {{0, 10}, {10, 9}, {20, 4}, {25, 0}});
  ASSERT_TRUE(p.Compile(0));
  EXPECT_DOUBLE_EQ(p.MaximumProduit(1e-4, x, y, 0, 0.995, 0.98), 90);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 9);
  // Powers 5, 10, 6, 4, 6, 12, 3: a low-X hump at X = 2, a high-X hump at X = 6.
  TP h(1, {{1, 5}, {2, 5}, {3, 2}, {4, 1}, {5, 1.2}, {6, 2}, {7, 3.0 / 7}});
  ASSERT_TRUE(h.Compile(0));
  EXPECT_DOUBLE_EQ(h.MaximumProduit(1e-4, x, y, 5, 0.995, 0.98), 10);
  EXPECT_EQ(x, 2);
  EXPECT_DOUBLE_EQ(h.MaximumProduit(1e-4, x, y, 6, 0.995, 0.98), 12);
  EXPECT_EQ(x, 6);
  EXPECT_DOUBLE_EQ(h.MaximumProduit(1e-4, x, y, 0, 0.995, 0.98), 12);
  EXPECT_EQ(h.MaximumProduit(1e-4, x, y, 4, 0.995, 0.98), 0);
  // The plateau's ends (buck optimizers): the left end is where the power falls below 98 % of the largest, the
  // right end also where it drops by 0.5 % twice in a row.
  struct PlateauCase {
    int mode;
    std::initializer_list<std::pair<double, double>> pts;
    double x, p;
  };
  const PlateauCase plateau[] = {
      // Powers 50, 60, 99, 100: 99 is within 2 % of the peak, so the plateau starts at X = 3.
      {15, {{1, 50}, {2, 30}, {3, 33}, {4, 25}}, 3, 99},
      {15, {{1, 90}, {2, 50}}, 0, 0},  // the peak in slot 1: no left end
      // Powers 80, 100, 99.8, 50, 10: the right end at X = 3; mode 18 then moves to the larger currents before it.
      {17, {{1, 80}, {2, 50}, {3, 99.8 / 3}, {4, 12.5}, {5, 2}}, 3, 99.8},
      {18, {{1, 80}, {2, 50}, {3, 99.8 / 3}, {4, 12.5}, {5, 2}}, 1, 80},
  };
  for (const PlateauCase& c : plateau) {
    TP pl(1, c.pts);
    ASSERT_TRUE(pl.Compile(0));
    EXPECT_NEAR(pl.MaximumProduit(1e-4, x, y, c.mode, 0.995, 0.98), c.p, 1e-9) << c.mode;
    EXPECT_DOUBLE_EQ(x, c.x) << c.mode;
  }
  // Cubic grid refinement of P = x (10 - x): maximum 25 at x = 5.
  TP c(3, {{0, 10}, {2, 8}, {4, 6}, {6, 4}, {8, 2}, {10, 0}});
  ASSERT_TRUE(c.Compile(0));
  EXPECT_NEAR(c.MaximumProduit(1e-6, x, y, 0, 0.995, 0.98), 25, 1e-3);
  EXPECT_NEAR(x, 5, 0.05);
}

TEST(ProfileAnalysis, MonotonyPointsAndIntegral) {
  TP flat(1, {{0, 1}, {1, 1}, {2, 1}});
  EXPECT_EQ(flat.IsYMonotonous(), -1);
  EXPECT_EQ(TP(1, {{0, 1}, {1, 2}}).IsYMonotonous(), 1);
  EXPECT_EQ(TP(1, {{0, 1}, {1, 2}, {2, 0}}).IsYMonotonous(), 0);
  // A plateau wavering in its last digits (15 A times a count, as a sum of optimizers' outputs gives it) is flat;
  // a rise of a microampere is a rise.
  EXPECT_EQ(TP(1, {{0, 45}, {1, 15}, {2, 15 + 4e-15}, {3, 15}, {4, 0}}).IsYMonotonous(), -1);
  EXPECT_EQ(TP(1, {{0, 45}, {1, 15}, {2, 15 + 1e-6}, {3, 0}}).IsYMonotonous(), 0);
  TP eq(1, {{0, 3}, {1, 2}, {2, 2}, {3, 1}});
  EXPECT_EQ(eq.IsMonotonous(-2) & 2, 2);
  EXPECT_EQ(eq.IsMonotonous(-1), 0);
  EXPECT_EQ(TP(1, {{0, 3}, {1, 2}}).IsMonotonous(-2), 4);

  TP x3(1, {{1, 0}, {2, 0}, {3, 0}});
  EXPECT_EQ(x3.NoPointX(2.5, 0), 1);
  EXPECT_EQ(x3.NoPointX(2.05, 0.1), 1);
  EXPECT_EQ(x3.NoPointX(5, 0), -1);
  EXPECT_EQ(x3.NoPointC(2.1, 0.1, 0.5), 2);
  EXPECT_EQ(x3.NoPointC(2.1, 3, 0.5), 0);

  TP lin(1, {{0, 0}, {1, 1}, {2, 2}});
  ASSERT_TRUE(lin.Compile(0));
  EXPECT_DOUBLE_EQ(lin.Integral(0, 2, 2), 2);
  TP two(1, {{0, 0}, {2, 2}});
  ASSERT_TRUE(two.Compile(0));
  EXPECT_EQ(two.Integral(0, 2, 2), 0);
  EXPECT_TRUE(lin.Equal(lin));
  for (int opt = 0; opt <= 3; ++opt) EXPECT_EQ(lin.Compare(lin, opt, 11, -1, -1), 0) << opt;
  TP shifted(1, {{0, 1}, {1, 2}, {2, 3}});
  ASSERT_TRUE(shifted.Compile(0));
  EXPECT_DOUBLE_EQ(lin.Compare(shifted, 0, 5, -1, -1), -1);
  EXPECT_FALSE(lin.Equal(shifted));
}

// ---- Editing ----

TEST(ProfileEdit, AddAndInsert) {
  TProfile p(1, 0);
  p.AddPoint(1, 1);
  EXPECT_EQ(p.NPtsMax, 10);
  for (int i = 2; i <= 11; ++i) p.AddPoint(i, i);
  EXPECT_EQ(p.NPtsMax, 20);

  TP q(1, {{1, 1}, {2, 2}, {3, 3}});
  EXPECT_EQ(q.InsertPoint(1.5, 5), 1);
  ASSERT_EQ(q.NPtsEff, 4);
  const double xs[] = {1, 1.5, 2, 3}, ys[] = {1, 5, 2, 3};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(q.Pts[static_cast<size_t>(i)].X, xs[i]);
    EXPECT_EQ(q.Pts[static_cast<size_t>(i)].Y, ys[i]);
  }
  // A null X counts as an empty slot: the new point goes before it.
  TP z(1, {{0, 1}, {1, 2}, {2, 3}});
  EXPECT_EQ(z.InsertPoint(0.5, 9), 0);
  EXPECT_EQ(z.P(1).X, 0.5);
  EXPECT_EQ(z.P(2).X, 0);
}

TEST(ProfileEdit, TrimBeginAndEnd) {
  TP a(1, {{1, 10}, {2, 20}, {3, 30}});
  EXPECT_EQ(a.ElimBegUntilX(1.5, 2), 0);
  EXPECT_EQ(a.P(1).X, 1.5);
  EXPECT_EQ(a.P(1).Y, 15);
  EXPECT_EQ(a.NPtsEff, 3);
  TP b(1, {{1, 10}, {2, 20}, {3, 30}});
  EXPECT_EQ(b.ElimBegUntilX(1.5, 0), 1);
  EXPECT_EQ(b.NPtsEff, 2);
  EXPECT_EQ(b.P(1).X, 2);
  EXPECT_EQ(b.P(2).Y, 30);
  EXPECT_EQ(b.P(3).X, 0);
  TP c(1, {{1, 10}, {2, 20}, {3, 30}});
  EXPECT_EQ(c.ElimEndFromX(2.5, 2), 2);
  EXPECT_EQ(c.NPtsEff, 3);
  EXPECT_EQ(c.P(3).X, 2.5);
  EXPECT_EQ(c.P(3).Y, 25);
  TP d(1, {{0, 0}, {1, 1}, {2, 2}});
  d.ElimPointAligne(2, 0, 0);
  EXPECT_EQ(d.NPtsEff, 2);
  EXPECT_EQ(d.P(2).X, 2);
}

TEST(ProfileEdit, CurrentVoltageClosingAndProducts) {
  TP a(1, {{0, 10}, {1, 8}, {2, 4}});
  EXPECT_EQ(a.ForceLastYNull(), -1);
  EXPECT_EQ(a.NPtsEff, 4);
  EXPECT_EQ(a.P(4).X, 3);
  EXPECT_EQ(a.P(4).Y, 0);
  EXPECT_EQ(a.P(4).C, 4);
  TP b(1, {{0, 10}, {1, 5}, {2, -5}});
  EXPECT_EQ(b.ForceLastYNull(), 0);
  EXPECT_EQ(b.P(3).X, 1.5);
  EXPECT_EQ(b.P(3).Y, 0);

  TP p(3, {{0, 5}, {10, 4.5}, {20, 3}, {25, 0}});
  ASSERT_TRUE(p.Compile(kPrfOptSortUnique));
  p.SetProduit(-1);
  EXPECT_EQ(p.P(2).Y, 45);
  p.CancelProduit(-1);
  EXPECT_DOUBLE_EQ(p.P(2).Y, 4.5);
  EXPECT_DOUBLE_EQ(p.P(3).Y, 3);
  EXPECT_EQ(p.LastCompile, kPrfOptSortUnique);

  tErrorRec rec = p.MultTableC(2, 0.5, 0);
  EXPECT_TRUE(rec.IsEmpty());
  EXPECT_EQ(p.P(2).X, 20);
  EXPECT_DOUBLE_EQ(p.P(2).Y, 2.25);
  p.AddTableC(1, 0, 0);
  EXPECT_EQ(p.P(1).X, 1);
}

TEST(ProfileEdit, LimitsToLowYKeepsThePointsAboveTheLimit) {
  TP p(1, {{0, 10}, {1, 8}, {2, 4}, {3, 0}});
  ASSERT_TRUE(p.Compile(kPrfOptSortUnique));
  EXPECT_EQ(p.LimitsToLowY(5), 1);
  ASSERT_EQ(p.NPtsEff, 3);
  EXPECT_EQ(p.P(2).X, 1);
  EXPECT_EQ(p.P(2).Y, 8);
  EXPECT_DOUBLE_EQ(p.P(3).X, 1.75);
  EXPECT_DOUBLE_EQ(p.P(3).Y, 5);
  // The cut curve is compiled again: it interpolates at once, up to its new end.
  EXPECT_DOUBLE_EQ(p.Interpole(0.5), 9);
  EXPECT_DOUBLE_EQ(p.Interpole(1.75), 5);
  EXPECT_DOUBLE_EQ(p.Interpole(2.5), 5);  // beyond the end: its last value
  // A cubic curve: its pieces are those of the cut points compiled afresh.
  TP cubic(3, {{0, 10}, {1, 8}, {2, 4}, {3, 0}});
  ASSERT_TRUE(cubic.Compile(kPrfOptSortUnique));
  ASSERT_EQ(cubic.LimitsToLowY(5), 1);
  TP fresh(3, {{0, 10}, {1, 8}, {cubic.P(3).X, 5}});
  ASSERT_TRUE(fresh.Compile(kPrfOptSortUnique));
  for (double x : {0.5, 1.2, 1.6}) EXPECT_DOUBLE_EQ(cubic.Interpole(x), fresh.Interpole(x)) << x;
  TP small(1, {{0, 10}, {1, 8}});
  EXPECT_EQ(small.LimitsToLowY(5), 4);
  TP up(1, {{0, 0}, {1, 2}, {2, 6}, {3, 8}});
  ASSERT_TRUE(up.Compile(kPrfOptSortUnique));
  EXPECT_EQ(up.LimitsToLowY(4), 1);
  EXPECT_DOUBLE_EQ(up.P(1).X, 1.5);
  EXPECT_DOUBLE_EQ(up.P(1).Y, 4);
  EXPECT_TRUE(up.IsXMonotonous());
}

TEST(ProfileEdit, ReduceDevAndAjuste) {
  TP t(1, {{0, 0}, {1, 1}, {2, 0}});
  EXPECT_DOUBLE_EQ(t.DevPoint(2), 1);  // magnitude: area of the triangle
  EXPECT_EQ(t.DevPoint(1), 0);

  TProfile line(1, 10);
  for (int i = 1; i <= 10; ++i) line.AddPoint(i, 2 * i + 1);
  line.NPtsEff = 10;
  line.NPtsMax = 10;
  line.Pts.resize(10);
  EXPECT_EQ(line.ReduceNptsEff(4, 5), 5);
  EXPECT_EQ(line.NPtsMax, 5);
  EXPECT_EQ(line.NPtsEff, 5);
  EXPECT_EQ(line.P(4).X, 4);
  EXPECT_EQ(line.P(5).X, 10);

  TP fit(1, {{0, 0}, {1, 1}, {2, 4}});
  ASSERT_TRUE(fit.Compile(0));
  EXPECT_EQ(fit.Ajuste({0.5, 1.5}, {0.5, 2.5}, 2, 10, 1e-6), 0);
  EXPECT_EQ(fit.P(3).Y, 4);
  EXPECT_EQ(fit.NoPointInf(1.5), 2);
  EXPECT_EQ(fit.NoPointInf(-1), 0);
}

// ---- Database form, comparison, display ----

TEST(ProfileIO, DatabaseFormAndComparison) {
  TP p(1, {{1, 2}, {3, 4}}, 3);
  EXPECT_EQ(p.SetToString(3, 3, 1, 1), "1.000;2.000;3.000;4.000;;;");
  TProfile q(1, 3);
  int pos = 1;
  q.GetFromString("1.5;2;3;4;;;rest", pos, ';', kPrfOptElimDoubleX);
  EXPECT_EQ(q.NPtsEff, 2);
  EXPECT_EQ(q.P(1).X, 1.5);
  EXPECT_EQ(q.P(2).Y, 4);
  EXPECT_EQ(pos, 13);

  TP a(1, {{1, 2}, {3, 4}}, 3), b(1, {{1, 2}, {3, 4}}, 3);
  b.P(3).X = 7;  // beyond the points in use
  EXPECT_EQ(a.IsEqual(b, 16, 3, 3, 3, NAN, NAN), 16u);
  EXPECT_EQ(a.IsEqual(b, 32 + 4 + 2 + 1, 3, 3, 3, NAN, NAN), 0u);
  b.P(2).Y = 4.0004;
  EXPECT_EQ(a.IsEqual(b, 32, 3, 3, 3, NAN, NAN), 0u);
  EXPECT_EQ(a.IsEqual(b, 32, 3, 4, 3, NAN, NAN), 32u);
}

TEST(ProfileIO, DisplayTexts) {
  TP p(3, {{0, 3}, {1, 2}, {2, 0}});
  ASSERT_TRUE(p.Compile(0));
  const std::string s = p.DisplayStr(0, 0, 3, 1, 1);
  EXPECT_EQ(s.substr(0, s.find("\r\n")), "Mode = 3, NPtsMax = 3, NPtsEff = 3, Monotone Decr = True");
  EXPECT_NE(s.find("Maximum: kind = Lower extremity, X = 0.000, Y = 3.000"), std::string::npos);
  EXPECT_NE(s.find("NoP=  1, X=    1.000, Y=    2.000"), std::string::npos);
  EXPECT_EQ(p.DisplayPoint(1, 1), "X=0.0 Y=3.0 A=-1.0 B=-0.5 C=-0.5");
}


// The binary form's counts come from the file: a damaged one must not leave more points in use than were read.
TEST(ProfileBinary, CountsNeverExceedThePointsRead) {
  auto bytes = [](int32_t mode, int32_t nMax, int32_t nEff) {
    auto out = TDOSStr::FromString({}, dosCreate);
    out->WriteInteger(mode);
    out->WriteInteger(nMax);
    out->WriteInteger(nEff);
    return out->TakeText();
  };
  struct Case {
    int32_t Mode, NMax, NEff, WantMax, WantEff;
  };
  for (const Case c : {Case{3, 4, 2, 4, 2}, Case{3, 2, 1000000, 2, 2}, Case{3, 3, -5, 3, 0}, Case{9, 50, 70000, 0, 0}}) {
    TProfile p;
    p.SetCapacity(5);
    p.NPtsMax = p.NPtsEff = 5;
    auto in = TDOSStr::FromBytes(bytes(c.Mode, c.NMax, c.NEff));
    p.NSPIndent = 0;  // the binary form
    (void)p.Read(*in, TVersion(6, 0, 0, 0));
    EXPECT_EQ(p.NPtsMax, c.WantMax) << c.Mode << " " << c.NMax << " " << c.NEff;
    EXPECT_EQ(p.NPtsEff, c.WantEff) << c.Mode << " " << c.NMax << " " << c.NEff;
    EXPECT_LE(static_cast<size_t>(p.NPtsMax), p.Pts.size());
  }
}

}  // namespace
}  // namespace tarvik
