// The one-diode evaluations against an independent solution of the same circuit equation (bisection on the
// current to 1e-12), and the mended reverse side and fallback paths.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "components/pv_module/pv_module.h"
#include "components/test_modules.h"
#include "shading/shading_log_capture.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/math/profile.h"
#include "util/math/solvers.h"

namespace tarvik {
namespace {

// A made-up 400 Wp crystalline module (72 cells).
void FillModule(TPVModule& m) { testing_modules::Fill400WpModule(m); }

// Independent oracle: the circuit parameters computed here from the formulas of the one-diode model, then the
// current found by bisection of I = Iph - I0 exp((V + I Rs)/nVt) - (V + I Rs)/Rsh (decreasing in I).
struct TOracle {
  double Iph, I0, nVt, Rs, Rsh;
};

TOracle MakeOracle(const TPVModule& m, double g, double t) {
  const double k = 1.38e-23, q = 1.602e-19;
  const double tk = t + 273.16, tkRef = m.TRef + 273.16;
  const double n = m.Gamma + m.muGamma * (t - m.TRef);
  TOracle o;
  o.Iph = (m.IPhRef + m.MuISC * 0.001 * (t - m.TRef)) * g / m.GRef;
  double i0 = m.I0Ref * std::pow(tk / tkRef, 3) * std::exp(m.EGap() * q / (m.GammaT(n) * k) * (1 / tkRef - 1 / tk));
  i0 = std::max(i0, 0.001 * m.IoMin_pA());
  o.I0 = i0 * 1e-9;
  o.nVt = n * m.NCelS * k * tk / q;
  o.Rs = m.Rserie;
  o.Rsh = m.RShuntEff(g);
  return o;
}

double OracleCurrent(const TOracle& o, double v) {
  auto g = [&](double i) { return o.Iph - o.I0 * std::exp((v + i * o.Rs) / o.nVt) - (v + i * o.Rs) / o.Rsh - i; };
  double lo = -1000, hi = o.Iph + 1;
  for (int it = 0; it < 200 && hi - lo > 1e-13; ++it) {
    const double mid = 0.5 * (lo + hi);
    (g(mid) > 0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

class PVModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillModule(m);
    const tErrorRec r = m.CalculModele(false, true, false);
    ASSERT_FALSE(r.HasFatalError()) << r.EMessage;
    ASSERT_TRUE(m.IsValidModel());
  }
  TPVModule m;
};

TEST_F(PVModelTest, CurrentMatchesIndependentRootAcrossConditions) {
  const double conds[][2] = {{1000, 25}, {800, 45}, {400, 10}, {200, 60}, {50, -10}};
  for (const auto& c : conds) {
    const TOracle o = MakeOracle(m, c[0], c[1]);
    for (double frac : {0.05, 0.3, 0.6, 0.8, 0.9, 0.97}) {
      const double v = frac * m.Voc;
      EXPECT_NEAR(m.CaractI(c[0], c[1], v, 1, 1e-10), OracleCurrent(o, v), 1e-8)
          << "G=" << c[0] << " T=" << c[1] << " V=" << v;
    }
  }
}

TEST_F(PVModelTest, VoltageInvertsTheCurrent) {
  for (double g : {1000.0, 300.0}) {
    const TOracle o = MakeOracle(m, g, 40);
    for (double i : {0.0, 0.3 * o.Iph, 0.9 * o.Iph}) {
      const double v = m.CaractV(g, 40, i, 1, 1e-7);
      EXPECT_NEAR(OracleCurrent(o, v), i, 1e-5) << "G=" << g << " I=" << i;
    }
  }
}

TEST_F(PVModelTest, MaximumPowerPointIsTheMaximumOfTheOracleCurve) {
  for (double g : {1000.0, 600.0, 150.0}) {
    const TOracle o = MakeOracle(m, g, 30);
    // Golden-section maximum of V * I(V) on the oracle curve.
    double a = 0.5 * m.Voc, b = m.Voc;
    const double r = (std::sqrt(5.0) - 1) / 2;
    for (int it = 0; it < 100; ++it) {
      const double x1 = b - r * (b - a), x2 = a + r * (b - a);
      if (x1 * OracleCurrent(o, x1) > x2 * OracleCurrent(o, x2)) b = x2; else a = x1;
    }
    const double vRef = 0.5 * (a + b);
    const double pRef = vRef * OracleCurrent(o, vRef);
    const double p = m.PMaxPV(g, 30, 1, 1e-6);
    EXPECT_NEAR(p, pRef, 1e-4 * pRef) << "G=" << g;
    EXPECT_NEAR(m.VMax, vRef, 0.01 * vRef);
    EXPECT_DOUBLE_EQ(m.PMax, m.IMax * m.VMax);
  }
}

// The maximum power point's samples start their Newton iterations from their neighbours and may finish with a
// predicted last step: the point's current must still be the circuit's root at its voltage, far inside the
// tolerance asked, and its power the curve's maximum to the ten-sample parabola's own accuracy (about 1e-4 near
// the window's edge). At a near-zero irradiance every window looks flat and the search moves it to its limit,
// keeping four samples at each move: only the root is checked there.
TEST_F(PVModelTest, MaximumPowerPointCurrentIsTheRootAtItsVoltage) {
  struct TCase {
    double G, T;
    bool CheckPower;
  };
  const TCase cases[] = {{1000, 25, true}, {800, 65, true}, {300, -15, true}, {40, 25, true},
                         {8, 70, true},    {3, -20, true},  {1400, 75, true}, {0.002, 25, false}};
  for (const TCase& c : cases) {
    const TOracle o = MakeOracle(m, c.G, c.T);
    const TPVModule::TMppPoint mpp = m.MppPoint(c.G, c.T, 1, 1e-5);
    EXPECT_NEAR(mpp.I, OracleCurrent(o, mpp.V), 1e-7) << "G=" << c.G << " T=" << c.T;
    // And the same current as the plain evaluation, started from half the photocurrent.
    EXPECT_NEAR(mpp.I, m.CaractI(c.G, c.T, mpp.V, 1, 1e-10), 1e-7) << "G=" << c.G << " T=" << c.T;
    if (!c.CheckPower) continue;
    ASSERT_GT(mpp.V, 0) << "G=" << c.G << " T=" << c.T;
    // Golden section on the oracle curve.
    double a = 0.3 * m.Voc, b = 1.2 * m.Voc;
    const double r = (std::sqrt(5.0) - 1) / 2;
    auto pw = [&](double v) { return v * OracleCurrent(o, v); };
    for (int it = 0; it < 100; ++it) {
      const double x1 = b - r * (b - a), x2 = a + r * (b - a);
      if (pw(x1) > pw(x2)) b = x2; else a = x1;
    }
    const double pRef = pw(0.5 * (a + b));
    EXPECT_NEAR(mpp.P, pRef, 2e-4 * pRef) << "G=" << c.G << " T=" << c.T;
  }
}

// The ten-sample rule on the single-point forms: (voltage, power) of the point.
std::pair<double, double> TenSampleRuleAt(const TPVModule& mod, double g, double t, double rs, double aVocEpsi) {
  const double voc = mod.CaractV(g, t, 0, 1, aVocEpsi);
  const double dv = 0.025 * voc;
  double v0 = 0.65 * voc, vMax = 0;
  std::array<double, 10> p{};
  for (int window = 0; window < 10; ++window) {
    for (size_t k = 0; k < 10; ++k) {
      const double v = v0 + static_cast<double>(k) * dv;
      p[k] = v * mod.CaractIRs(g, t, v, 1, 1e-12, rs);
    }
    const double pm = MaxParabolic(p, v0, dv, 10, vMax);
    if (std::abs(pm - p[0]) < 1e-5)
      v0 -= 6 * dv;
    else if (std::abs(pm - p[9]) < 1e-5)
      v0 += 6 * dv;
    else
      break;
  }
  return std::pair{vMax, vMax * mod.CaractIRs(g, t, vMax, 1, 1e-12, rs)};
}
std::pair<double, double> TenSampleRule(const TPVModule& mod, double g, double t, double rs) {
  return TenSampleRuleAt(mod, g, t, rs, 1e-6);
}

// The maximum power point's rule, written out here on the single-point forms: ten power samples from 0.65 Voc in
// steps of 0.025 Voc, the parabola through the highest and its neighbours, the window moved by six steps while
// the parabola's top is within 1e-5 W of an end sample. The search computes only the samples it needs: it must
// give this rule's point (to the Newton accuracy of its samples and of its current: a few 1e-8 of the power with
// a large series resistance) on both sides of the expected sample, with the wiring's resistance, near the
// threshold irradiance and below it, when the window moves up (a cold module in weak light, Vmp above 0.86 Voc)
// and when the maximum lies below the first window (a series resistance far beyond the module's own).
TEST_F(PVModelTest, MaximumPowerPointFollowsTheTenSampleRule) {
  const auto rule = TenSampleRule;
  for (const double rs : {0.0, 0.4, 2.5, 9.0}) {
    for (const double g : {1400.0, 1000.0, 640.0, 210.0, 40.0, 7.0, 2.0, 0.02}) {
      for (const double t : {-35.0, -20.0, 25.0, 70.0}) {
        const auto [v, pw] = rule(m, g, t, rs);
        const TPVModule::TMppPoint mpp = m.MppPointRs(g, t, 1, 1e-5, rs);
        EXPECT_NEAR(mpp.V, v, 1e-6 * v + 1e-9) << "Rs+=" << rs << " G=" << g << " T=" << t;
        EXPECT_NEAR(mpp.P, pw, 5e-8 * pw + 1e-12) << "Rs+=" << rs << " G=" << g << " T=" << t;
      }
    }
  }
}

// The warm-started point is the same rule's: over the grid above, with the last solve's state carried from
// whatever condition came before (a start far from the point) and from none, the wiring's resistance included, and
// where it hands over to the scan (a flat curve in weak light, a maximum below the first window). The rule's own
// point to the accuracy the scan reaches, and so the scan's point to within both their accuracies (1e-7).
TEST_F(PVModelTest, WarmStartedMaximumPowerPointIsTheTenSampleRulesPoint) {
  TPVModule::TMppWarm carried;
  for (const double rs : {0.0, 0.4, 2.5, 9.0}) {
    for (const double g : {1400.0, 1000.0, 640.0, 210.0, 40.0, 7.0, 2.0, 0.02}) {
      for (const double t : {-35.0, -20.0, 25.0, 70.0}) {
        const auto [v, pw] = TenSampleRule(m, g, t, rs);
        const TPVModule::TMppPoint scan = m.MppPointRs(g, t, 1, 1e-5, rs);
        TPVModule::TMppWarm fresh;
        for (TPVModule::TMppWarm* w : {&carried, &fresh}) {
          const TPVModule::TMppPoint mpp = m.MppPointWarm(g, t, 1, rs, *w);
          const char* from = w == &fresh ? " cold" : " carried";
          EXPECT_NEAR(mpp.V, v, 1e-6 * v + 1e-9) << "Rs+=" << rs << " G=" << g << " T=" << t << from;
          EXPECT_NEAR(mpp.P, pw, 5e-8 * pw + 1e-12) << "Rs+=" << rs << " G=" << g << " T=" << t << from;
          EXPECT_NEAR(mpp.P, scan.P, 1e-7 * scan.P + 1e-12) << "Rs+=" << rs << " G=" << g << " T=" << t << from;
          EXPECT_NEAR(mpp.I * mpp.V, mpp.P, 1e-12 * mpp.P);
        }
      }
    }
  }
}

// Two solves side by side are the two solves one after the other, point and warm state, whether both follow the
// rule's usual case or one of them hands over to the scan (too little light, a maximum below the first window).
TEST_F(PVModelTest, WarmStartedSolvesSideBySideAreTheSolvesOneAfterTheOther) {
  const struct {
    double GA, TA, RsA, GB, TB, RsB;
  } pairs[] = {{1000, 47.3, 0, 1000, 25, 0},   {640, 70, 0.4, 210, -20, 0}, {0.02, 25, 0, 1000, 25, 0},
               {1000, 25, 9.0, 7, 70, 0},       {1400, -35, 0, 2, 25, 2.5},
               // One irradiance with two wirings: the second solve may not take the first one's resistances.
               {800, 47.3, 0.4, 800, 25, 0}};
  TPVModule::TMppWarm oneA, oneB, pairA, pairB;
  for (int round = 0; round < 2; ++round) {  // from fresh states, then from the states the first round left
    for (const auto& c : pairs) {
      const TPVModule::TMppPoint a = m.MppPointWarm(c.GA, c.TA, 1, c.RsA, oneA);
      const TPVModule::TMppPoint b = m.MppPointWarm(c.GB, c.TB, 1, c.RsB, oneB);
      TPVModule::TMppPoint pa, pb;
      m.MppPointsWarm({c.GA, c.TA, 1, c.RsA, &pairA}, {c.GB, c.TB, 1, c.RsB, &pairB}, pa, pb);
      const std::string at = "G=" + std::to_string(c.GA) + "/" + std::to_string(c.GB);
      EXPECT_EQ(pa.P, a.P) << at;
      EXPECT_EQ(pa.V, a.V) << at;
      EXPECT_EQ(pb.P, b.P) << at;
      EXPECT_EQ(pb.I, b.I) << at;
      EXPECT_EQ(pairA.OcOffset, oneA.OcOffset) << at;
      EXPECT_EQ(pairA.MpExp, oneA.MpExp) << at;
      EXPECT_EQ(pairB.OcExp, oneB.OcExp) << at;
      EXPECT_EQ(pairB.MpOffset, oneB.MpOffset) << at;
    }
  }
}

// In the rule's usual case (the module's own series resistance and a little wiring, the maximum inside the first
// window) the warm-started point is the rule's to 1e-10 of the power, the state carried from one condition to the
// next: against the rule on the single-point forms with its open circuit solved to 1e-13 V (with the scan's looser
// open circuit the grid itself moves by some 1e-7).
TEST_F(PVModelTest, WarmStartedPointIsTheRulesToATenBillionth) {
  TPVModule::TMppWarm w;
  for (const double rs : {0.0, 0.4}) {
    for (const double g : {1400.0, 1000.0, 640.0, 210.0, 40.0, 7.0}) {
      for (const double t : {-35.0, -20.0, 25.0, 47.0, 70.0}) {
        const auto [v, pw] = TenSampleRuleAt(m, g, t, rs, 1e-13);
        const TPVModule::TMppPoint mpp = m.MppPointWarm(g, t, 1, rs, w);
        EXPECT_NEAR(mpp.P, pw, 1e-10 * pw) << "Rs+=" << rs << " G=" << g << " T=" << t;
        EXPECT_NEAR(mpp.V, v, 1e-8 * v) << "Rs+=" << rs << " G=" << g << " T=" << t;
      }
    }
  }
  // The same conditions with the wiring changed between two solves of one irradiance and temperature: what the
  // state keeps of a condition holds for one added resistance only.
  TPVModule::TMppWarm byCondition;
  for (const double g : {1000.0, 210.0})
    for (const double t : {25.0, 70.0})
      for (const double rs : {0.0, 0.4}) {
        const auto [v, pw] = TenSampleRuleAt(m, g, t, rs, 1e-13);
        const TPVModule::TMppPoint mpp = m.MppPointWarm(g, t, 1, rs, byCondition);
        EXPECT_NEAR(mpp.P, pw, 1e-10 * pw) << "Rs+=" << rs << " G=" << g << " T=" << t << " after another wiring";
      }
}

// One state carried through the solves of an hour and beyond keeps what it computed for the last condition only
// while that still holds: the same irradiance at another temperature, the same irradiance and temperature with
// more wiring resistance, the same temperature at another irradiance, the same condition on another module (with
// its own series and shunt resistances) and back. Each point is its own condition's rule point.
TEST_F(PVModelTest, WarmStateCarriedAcrossConditionsAndModulesGivesEachItsOwnPoint) {
  TPVModule other;
  FillModule(other);
  other.Rserie = 0.5 * m.Rserie;
  other.Rshunt = 2.0 * m.Rshunt;
  ASSERT_FALSE(other.CalculModele(false, true, false).HasFatalError());
  ASSERT_TRUE(other.IsValidModel());
  const struct {
    const TPVModule* Mod;
    double G, T, Rs;
  } steps[] = {{&m, 800, 40, 0},       {&m, 800, 25, 0},   {&m, 800, 25, 0.4},     {&m, 300, 25, 0.4},
               {&other, 300, 25, 0.4}, {&m, 300, 25, 0.4}, {&other, 300, 60, 0.4}, {&other, 300, 60, 0}};
  TPVModule::TMppWarm w;
  for (const auto& c : steps) {
    const auto [v, pw] = TenSampleRule(*c.Mod, c.G, c.T, c.Rs);
    const TPVModule::TMppPoint mpp = c.Mod->MppPointWarm(c.G, c.T, 1, c.Rs, w);
    const std::string at = std::string(c.Mod == &m ? "module" : "other") + " G=" + std::to_string(c.G) +
                           " T=" + std::to_string(c.T) + " Rs+=" + std::to_string(c.Rs);
    EXPECT_NEAR(mpp.V, v, 1e-6 * v) << at;
    EXPECT_NEAR(mpp.P, pw, 5e-8 * pw) << at;
  }
}

// The open-circuit voltage (which places the maximum power point's samples) and the maximum power point itself
// over a grid of irradiances and temperatures, against the oracle alone: its open circuit by bisection, and the
// ten-sample rule (the highest sample of the power on 0.65 Voc + j 0.025 Voc, the parabola through it and its
// neighbours) evaluated on the oracle's curve. With tight tolerances asked, the Newton forms with their shortcuts
// (logarithms carried from one iterate to the next, a predicted last step, the samples climbed from the expected
// one) must give the same point to 1e-9. (In very weak light the plain voltage search may leave its Newton form
// for the bracketing search, whose currents are solved to 1e-6 A: its open circuit is checked from 30 W/m².)
TEST_F(PVModelTest, VoltagesAndMaximumPowerPointMatchTheOracleOverAGrid) {
  auto oracleVoltage = [](const TOracle& o, double i) {
    double lo = 0, hi = 200;  // the current decreases with the voltage
    for (int it = 0; it < 200 && hi - lo > 1e-13; ++it) {
      const double mid = 0.5 * (lo + hi);
      (OracleCurrent(o, mid) > i ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  };
  for (const double g : {5.0, 30.0, 150.0, 480.0, 1000.0, 1300.0}) {
    for (const double t : {-20.0, 10.0, 45.0, 80.0}) {
      const TOracle o = MakeOracle(m, g, t);
      const double voc = oracleVoltage(o, 0);
      if (g >= 30) {
        EXPECT_NEAR(m.CaractV(g, t, 0, 1, 1e-10), voc, 1e-9 * voc) << "G=" << g << " T=" << t;
      }
      const double dv = 0.025 * voc;
      auto power = [&](int j) {
        const double v = 0.65 * voc + j * dv;
        return v * OracleCurrent(o, v);
      };
      int best = -20;
      for (int j = -19; j <= 30; ++j)
        if (power(j) > power(best)) best = j;
      const double e = power(best - 1), f = power(best), h = power(best + 1);
      const double vRule = 0.65 * voc + best * dv - (h - e) / (2.0 * dv) / (2.0 * (e - 2.0 * f + h) / (2.0 * dv * dv));
      const double iRule = OracleCurrent(o, vRule);
      const TPVModule::TMppPoint mpp = m.MppPoint(g, t, 1, 1e-8);
      EXPECT_NEAR(mpp.V, vRule, 1e-9 * vRule) << "G=" << g << " T=" << t;
      EXPECT_NEAR(mpp.I, iRule, 1e-9 * iRule) << "G=" << g << " T=" << t;
      EXPECT_NEAR(mpp.P, vRule * iRule, 1e-9 * vRule * iRule) << "G=" << g << " T=" << t;
    }
  }
}

// With the recombination term a thin-film module's current turns negative before the open circuit at very low
// light: the power has a second, negative, local maximum high on the curve. The point found is the positive one.
TEST_F(PVModelTest, RecombinationAtLowLightKeepsThePositiveMaximum) {
  m.Technol = mtCdTe;
  m.D2MuTau = 1.4;
  ASSERT_FALSE(m.CalculModele(false, true, false).HasFatalError());
  ASSERT_TRUE(m.IsValidModel() && m.UsesRecombD2MuTau());
  for (const double t : {71.2, 74.9, 78.6}) {
    const TPVModule::TMppPoint mpp = m.MppPoint(0.01, t, 1, 1e-5);
    EXPECT_GT(mpp.P, 0) << "T=" << t;
    EXPECT_LT(mpp.V, 1.0) << "T=" << t;
  }
}

// Many points of one curve on one evaluated condition: the currents are the circuit's roots with the wiring's
// resistance added (the reverse side included), the voltages those of the single-point form within the tolerance
// and the roots of the same circuit.
TEST_F(PVModelTest, PointsOfOneCurveMatchTheSinglePointForms) {
  const double rs = 0.05;
  for (const auto& c : {std::pair{900.0, 45.0}, std::pair{120.0, 5.0}}) {
    TOracle o = MakeOracle(m, c.first, c.second);
    o.Rs += rs;
    const std::vector<double> volts = {-3.0, 0.0, 2.0, 10.0, 20.0, 30.0, 36.0, 40.0, 43.0, 45.0};
    std::vector<double> cur(volts.size());
    m.CaractIRsPoints(c.first, c.second, 1, 1e-6, rs, volts, cur);
    for (size_t k = 0; k < volts.size(); ++k) {
      const double single = m.CaractIRs(c.first, c.second, volts[k], 1, 1e-6, rs);
      if (volts[k] <= 0)
        EXPECT_DOUBLE_EQ(cur[k], single) << "V=" << volts[k];
      else
        EXPECT_NEAR(cur[k], OracleCurrent(o, volts[k]), 1e-7) << "G=" << c.first << " V=" << volts[k];
      EXPECT_NEAR(cur[k], single, 1e-7) << "G=" << c.first << " V=" << volts[k];
    }
    const std::vector<double> amps = {0.98 * o.Iph, 0.9 * o.Iph, 0.5 * o.Iph, 0.1 * o.Iph, 0.0};
    std::vector<double> v(amps.size());
    m.CaractVRsPoints(c.first, c.second, 1, 1e-5, rs, amps, v);
    for (size_t k = 0; k < amps.size(); ++k) {
      // Each started from its neighbours: the single-point form's voltage within the tolerance, the circuit's
      // root at the current asked.
      EXPECT_NEAR(v[k], m.CaractVRs(c.first, c.second, amps[k], 1, 1e-5, rs), 3e-5) << "I=" << amps[k];
      EXPECT_NEAR(OracleCurrent(o, v[k]), amps[k], 2e-4) << "G=" << c.first << " I=" << amps[k];
    }
  }
}

// The voltage search decides its side of the knee (the current at v0, about the maximum power voltage) by the
// sign of the residual: currents on both sides, and right at that current, give back their voltage.
TEST_F(PVModelTest, VoltageInvertsTheCurrentOnBothSidesOfTheKnee) {
  for (const double t : {0.0, 25.0, 70.0}) {
    const double g = 700;
    const TOracle o = MakeOracle(m, g, t);
    const double v0 = m.Vmp - (t - m.TRef) * m.muVocMod / 1000.0;
    const double iKnee = OracleCurrent(o, v0);
    for (const double i : {0.5 * iKnee, 0.999 * iKnee, iKnee, 1.001 * iKnee, 0.5 * (iKnee + o.Iph), 0.995 * o.Iph}) {
      const double v = m.CaractV(g, t, i, 1, 1e-7);
      EXPECT_NEAR(OracleCurrent(o, v), i, 1e-5) << "T=" << t << " I=" << i;
    }
  }
}

TEST_F(PVModelTest, ShortCircuitAndZeroIrradiance) {
  // Rs/Rsh: Iph = Isc (1 + Rs/Rsh) at the reference, so the short-circuit current is the datasheet Isc.
  EXPECT_NEAR(m.CaractI(1000, 25, 0, 1, 1e-6), m.ISC, 1e-9);
  EXPECT_EQ(m.CaractI(0, 25, 10, 1, 1e-6), 0.0);
  EXPECT_EQ(m.CaractI(-5, 25, 10, 1, 1e-6), 0.0);
  EXPECT_EQ(m.CaractV(0, 25, 1, 1, 1e-5), 0.0);
  // The spectral factor multiplies the irradiance.
  EXPECT_NEAR(m.CaractI(500, 25, 20, 2, 1e-9), m.CaractI(1000, 25, 20, 1, 1e-9), 1e-9);
}

TEST_F(PVModelTest, BypassDiodesBoundTheReverseVoltage) {
  const double v = m.CaractV(1000, 25, 2 * m.ISC, 1, 1e-5);
  EXPECT_GE(v, m.NDiode * m.VRevDiode - 1e-12);
}

TEST_F(PVModelTest, ReverseSideWithoutQuadraticTermIsFinite) {
  // A purely linear dark characteristic (ARev = 0) used to divide by zero.
  m.NDiode = 0;
  m.ARev = 0;
  m.BRev = 12.6;
  const double iReq = 1.2 * m.ISC;
  const double v = m.CaractV(1000, 25, iReq, 1, 1e-5);
  ASSERT_TRUE(std::isfinite(v));
  EXPECT_LT(v, 0);
  // Back through the reverse-side current: the same point.
  EXPECT_NEAR(m.CaractI(1000, 25, v, 1, 1e-6), iReq, 1e-9);
  // Hand value: Irev = -0.001 * BRev * Vc must carry the excess current 0.2 * Isc * (1 + Rs/Rsh).
  const double excess = iReq * (1 + m.Rserie / m.RShuntEff(1000)) - m.IPhRef;
  EXPECT_NEAR(v, -excess / (0.001 * 12.6) * m.NCelS, 1e-9);
  // No reverse characteristic at all: still a finite voltage.
  m.BRev = 0;
  EXPECT_TRUE(std::isfinite(m.CaractV(1000, 25, iReq, 1, 1e-5)));
}

TEST_F(PVModelTest, UnreachableToleranceFallsBackToTheBracketingSearch) {
  // A tolerance below the resolution of a double never lets the Newton iteration stop on its own.
  const TOracle o = MakeOracle(m, 700, 35);
  for (double v : {10.0, 38.0, 45.0}) EXPECT_NEAR(m.CaractI(700, 35, v, 1, 1e-30), OracleCurrent(o, v), 1e-5);
}

TEST_F(PVModelTest, SlowNewtonRunIsKeptWhenItConverges) {
  // Far beyond Voc the iteration needs many limited steps; a converged run is kept at its own accuracy.
  const TOracle o = MakeOracle(m, 1000, 25);
  for (double v : {1.3 * m.Voc, 1.5 * m.Voc, 1.8 * m.Voc}) {
    EXPECT_NEAR(m.CaractI(1000, 25, v, 1, 1e-11), OracleCurrent(o, v), 1e-8) << v;
  }
}

// The residual of the bracketing search, given the oracle's own circuit at a condition and voltage, vanishes at the
// oracle's current and grows with the current.
TEST_F(PVModelTest, CircuitResidualVanishesAtTheCurrent) {
  struct Case {
    double g, t, v;
  } cases[] = {{1000, 25, 0.0}, {1000, 25, 40.0}, {700, 35, 38.0}, {200, 10, 45.0}, {1000, 60, 1.2 * m.Voc}};
  for (const Case& c : cases) {
    const TOracle o = MakeOracle(m, c.g, c.t);
    TPVModule::TDiodeState s;
    s.VModTemp = c.v;
    s.IPhTemp = o.Iph;
    s.I0Temp = o.I0;
    s.RPEffTemp = o.Rsh;
    s.GammaKTTemp = o.nVt;
    s.RSerieTemp = o.Rs;
    const double i = OracleCurrent(o, c.v);
    EXPECT_NEAR(m.DIModule(s, i), 0.0, 1e-9) << c.g << " " << c.t << " " << c.v;
    EXPECT_GT(m.DIModule(s, i + 0.01), m.DIModule(s, i)) << c.v;
  }
}

// With the debug trace on, each Newton step of the current goes to the trace, and each pass of the search for
// the voltage of a power to the log; with it off, neither.
TEST_F(PVModelTest, EvaluationTracesUnderTheDebugSwitch) {
  class TTraceBridge : public THeadlessUiBridge {
   public:
    void DebugOutput(const std::string& text) override { Traces.push_back(text); }
    std::vector<std::string> Traces;
  } bridge;
  const TRuntimeEnv savedEnv = RuntimeEnv();
  SetUiBridge(&bridge);
  RuntimeEnv().Debug = true;
  RuntimeEnv().TestMode = false;
  const double pHalf = 0.5 * m.PMaxPV(800, 25, 1, 1e-5);
  std::string log;
  for (bool on : {false, true}) {
    SetDebugTraceOn(on);
    shading_test::TLogCapture capture("pv_model_trace");
    (void)m.CaractI(800, 25, 40, 1, 1e-6);
    (void)m.VOper_from_POper(800, 25, pHalf, true, 1, 1e-4);
    log = capture.Text();
    EXPECT_EQ(log.find("lVOper1 = ") != std::string::npos, on) << log.substr(0, 2000);
  }
  SetDebugTraceOn(false);
  SetUiBridge(nullptr);
  RuntimeEnv() = savedEnv;
  for (const char* expected : {"|VOper_from_POper", "aPOper  = ", ", lNPass  = ", ", lError  = ", ", lVOper2 = ",
                               "lIOper1 = ", ", lIOper2 = ", "lPOper1 = ", ", lPOper2 = "})
    EXPECT_NE(log.find(expected), std::string::npos) << expected;
  ASSERT_FALSE(bridge.Traces.empty());
  bool newton = false;
  for (const std::string& t : bridge.Traces)
    newton = newton || (t.find("TPVModule.CaractI: FZero=") != std::string::npos &&
                        t.find(", FDeriv=") != std::string::npos && t.find(", LastError=") != std::string::npos);
  EXPECT_TRUE(newton) << bridge.Traces.front();
}

TEST_F(PVModelTest, InvalidModelGivesZeroAndOneRecord) {
  m.SetCalculBit(kPVMValidModel, false);
  EXPECT_EQ(m.CaractI(1000, 25, 10, 1, 1e-6), 0.0);
  EXPECT_EQ(m.CaractI(1000, 25, 20, 1, 1e-6), 0.0);
  EXPECT_EQ(m.ErrorList.NError_Code(efPAN_CaractI_Invalid), 1);
  EXPECT_EQ(m.PMaxPV(1000, 25, 1, 1e-5), 0.0);
  EXPECT_EQ(m.IMax, 0.0);
}

TEST_F(PVModelTest, AVoltageTheCircuitCannotGiveIsRecordedOnceAndPassedOn) {
  // No cell in parallel: the reverse characteristic of a cell has no current to share, and the voltage is not a
  // number. The caller must see it as such, and the module's faults hold it once.
  m.NCelP = 0;
  EXPECT_FALSE(std::isfinite(m.CaractV(1000, 25, 50, 1, 1e-5)));
  EXPECT_FALSE(std::isfinite(m.CaractV(800, 25, 50, 1, 1e-5)));
  EXPECT_EQ(m.ErrorList.NError_Code(efPAN_CaractV_Exception), 1);
}

TEST_F(PVModelTest, AFailingEvaluationIsNotAddedToAListHoldingAFaultAlready) {
  tErrorRec earlier;
  earlier.SetError(efPAN_CaractI_Invalid, {}, "earlier", {});
  m.ErrorList.Add(earlier);
  m.NCelP = 0;
  EXPECT_FALSE(std::isfinite(m.CaractV(1000, 25, 50, 1, 1e-5)));
  EXPECT_EQ(m.ErrorList.NError_Code(efPAN_CaractV_Exception), 0);
  EXPECT_EQ(m.ErrorList.Count(), 1);
}

TEST_F(PVModelTest, IrradianceForAPower) {
  const double p = m.PMaxPV(537, 40, 1, 1e-5);
  EXPECT_NEAR(m.GIncidOper(p, 40, 1), 537, 537 * 5e-4);
  EXPECT_EQ(m.GIncidOper(0.5, 40, 1), 0.0);  // below 0.002 * PNom
  // Each pass corrects the irradiance by the power it gave, the pass that meets the tolerance included.
  for (const double target : {0.3 * p, p, 1.7 * p}) {
    double g = target * 1000.0 / m.PNom;
    for (int pass = 0; pass < 21; ++pass) {
      const double rel = (target - m.PMaxPV(g, 40, 1, 1e-5)) / target;
      g *= std::clamp(rel + 1.0, 0.9, 1.1);
      if (std::abs(rel) < 2e-4) break;
    }
    EXPECT_DOUBLE_EQ(m.GIncidOper(target, 40, 1), g) << target;
  }
}

TEST_F(PVModelTest, EfficiencyUsesTheModuleArea) {
  EXPECT_EQ(m.EfficPVB(0.5, 25, 1, 1e-5), 0.0);
}

TEST_F(PVModelTest, IVProfileRunsFromShortCircuitToOpenCircuit) {
  TProfile prf(3, 40);
  const tErrorRec r = m.SetIV_Profile(800, 30, 1, prf, false, false, 0, 0, "test");
  EXPECT_FALSE(r.HasFatalError()) << r.EMessage;
  ASSERT_GE(prf.NPtsEff, 30);
  const TOracle o = MakeOracle(m, 800, 30);
  EXPECT_NEAR(prf.P(1).X, 0.0, 1e-12);
  EXPECT_NEAR(prf.P(1).Y, OracleCurrent(o, 0), 1e-6);
  EXPECT_NEAR(prf.P(prf.NPtsEff).Y, 0.0, 1e-6);
  for (int i = 2; i <= prf.NPtsEff; ++i) {
    EXPECT_GT(prf.P(i).X, prf.P(i - 1).X);
    EXPECT_NEAR(prf.P(i).Y, OracleCurrent(o, prf.P(i).X), 1e-4);
  }
  // Below 1 W/m² the profile is left as it was.
  const int32_t n = prf.NPtsEff;
  EXPECT_TRUE(m.SetIV_Profile(0.5, 30, 1, prf, false, false, 0, 0, "test").IsEmpty());
  EXPECT_EQ(prf.NPtsEff, n);
}

TEST_F(PVModelTest, PowerLevelCrossesTheCurveTwiceBelowTheMPP) {
  const TOracle o = MakeOracle(m, 800, 30);
  const double pmpp = m.PMaxPV(800, 30, 1, 1e-5);
  const double vMpp = m.VMax;
  double i1, v1, i2, v2;
  // Half the MPP power: one point on the current side, one on the voltage side of the MPP.
  EXPECT_EQ(m.CaractPuiss(800, 30, 0.5 * pmpp, 1, i1, v1, i2, v2, 1), 2);
  EXPECT_LT(v1, vMpp);
  EXPECT_GT(v2, vMpp);
  for (double v : {v1, v2}) EXPECT_NEAR(v * OracleCurrent(o, v), 0.5 * pmpp, 0.02 * pmpp) << v;
  EXPECT_NEAR(i1, OracleCurrent(o, v1), 1e-5);
  EXPECT_NEAR(i2, OracleCurrent(o, v2), 1e-5);
  // Within the tolerance band (1 % of Pmpp) around the MPP: the MPP itself, once.
  EXPECT_EQ(m.CaractPuiss(800, 30, pmpp - 0.5, 1, i1, v1, i2, v2, 1), 1);
  EXPECT_NEAR(v1, vMpp, 1e-9);
  EXPECT_EQ(v1, v2);
  EXPECT_EQ(i1, i2);
  // Above the band: no point, outputs zeroed.
  EXPECT_EQ(m.CaractPuiss(800, 30, 1.05 * pmpp, 1, i1, v1, i2, v2, 1), 0);
  EXPECT_EQ(v1, 0.0);
  EXPECT_EQ(i2, 0.0);
}

TEST_F(PVModelTest, NegativePowerIsFoundOnTheReverseSide) {
  const int32_t nDiode = m.NDiode;
  double i1, v1, i2, v2;
  const int n = m.CaractPuiss(1000, 25, -50, 1, i1, v1, i2, v2, 1);
  ASSERT_GE(n, 1);
  EXPECT_LT(v1, 0);
  EXPECT_NEAR(v1 * i1, -50, 1.0);
  EXPECT_EQ(m.NDiode, nDiode);  // restored
}

TEST_F(PVModelTest, VoltageForAPowerOnEachSideOfTheMPP) {
  const TOracle o = MakeOracle(m, 600, 40);
  const double pmpp = m.PMaxPV(600, 40, 1, 1e-5);
  const double vMpp = m.VMax;
  const double p = 0.7 * pmpp;
  const double vHigh = m.VOper_from_POper(600, 40, p, true, 1, 1e-5);
  const double vLow = m.VOper_from_POper(600, 40, p, false, 1, 1e-5);
  EXPECT_GT(vHigh, vMpp);
  EXPECT_LT(vLow, vMpp);
  // Stopping rule: relative power error below 10 * epsilon.
  EXPECT_NEAR(vHigh * OracleCurrent(o, vHigh), p, 1.2e-4 * p);
  EXPECT_NEAR(vLow * OracleCurrent(o, vLow), p, 1.2e-4 * p);
  EXPECT_EQ(m.VOper_from_POper(600, 40, 1.01 * pmpp, true, 1, 1e-5), 0.0);
  EXPECT_EQ(m.VOper_from_POper(600, 40, 0, true, 1, 1e-5), 0.0);
}

TEST_F(PVModelTest, RelativeVocCoefficientIsPercentOfTheVoltagePerDegree) {
  // Central difference by hand from the model's own Voc at 24.5 and 25.5 °C: the relative figure is that
  // slope over the mean voltage, in percent.
  const double vLow = m.CaractV(1000, 24.5, 0, 1, 1e-5), vUp = m.CaractV(1000, 25.5, 0, 1, 1e-5);
  const double expected = (vUp - vLow) / (0.5 * (vUp + vLow)) * 100.0;
  EXPECT_NEAR(m.GetmuVoc_PC(1000, 25), expected, 1e-9);
  // Crystalline silicon: about -0.3 %/°C, never the quarter of it.
  EXPECT_LT(m.GetmuVoc_PC(1000, 25), -0.2);
  EXPECT_GT(m.GetmuVoc_PC(1000, 25), -0.45);
}

TEST_F(PVModelTest, SummaryUsesTheDesignTemperaturesPassed) {
  TPVModule::TProjectDesign prj;
  prj.DesignTempMin = -25;
  prj.TempOperMin = 10;
  prj.TempOper = 45;
  prj.TempOperMax = 70;
  m.MiseAJourPMax(1000, 25, &prj);
  EXPECT_DOUBLE_EQ(m.VocMax, m.CaractV(1000, -25, 0, 1, 1e-4));
  m.PMaxPV(1000, 70, 1, 1e-5);
  const double pHot = m.PMax;
  m.MiseAJourPMax(1000, 25, &prj);
  EXPECT_DOUBLE_EQ(m.PMppTMax, pHot);
  // The reference point is left in IMax, VMax, PMax; the fill factor is Pmpp / (Isc Voc) there.
  EXPECT_NEAR(m.PMax, m.Vmp * m.Imp, 0.005 * m.Vmp * m.Imp);
  EXPECT_NEAR(m.FF, m.PMax / (m.ISC * m.Voc), 1e-3);
  // Without a project: the hidden parameters' defaults (-10 °C for Voc).
  m.MiseAJourPMax(1000, 25);
  EXPECT_DOUBLE_EQ(m.VocMax, m.CaractV(1000, -10, 0, 1, 1e-4));
}

TEST(PVModelFit, NoCellsInSeriesGivesNoValidModel) {
  TPVModule m;
  FillModule(m);
  m.NCelS = 0;
  m.SetCalculBit(kPVMValidModel, true);
  const tErrorRec r = m.CalculModele(false, true, false);
  EXPECT_EQ(r.ErrCode, efPAN_NCellS_Undefined);
  EXPECT_FALSE(m.IsValidModel());
  EXPECT_TRUE(std::isfinite(m.Gamma));
  EXPECT_TRUE(std::isfinite(m.I0Ref));
}

}  // namespace
}  // namespace tarvik
