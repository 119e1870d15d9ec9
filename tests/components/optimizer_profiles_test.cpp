#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "components/optimizer.h"

namespace tarvik {
namespace {

// A module curve built by hand: I = Isc - I0 (exp(V / a) - 1) with Isc 10 A, Voc 40 V, a = 2 V, sampled at 57
// voltages up to Voc, after a reverse segment of three points.
constexpr double kIsc = 10, kVoc = 40, kA = 2;
double ModuleI(double v) { return kIsc - kIsc / std::expm1(kVoc / kA) * std::expm1(v / kA); }

void BuildModuleCurve(TProfile& p) {
  p.RAZTableC(60);
  p.AddPoint(-2, 10.3);
  p.AddPoint(-0.7, 10.1);
  p.AddPoint(0, kIsc);
  for (int k = 1; k <= 57; ++k) {
    const double v = kVoc * k / 57;
    p.AddPoint(v, std::max(0.0, ModuleI(v)));
  }
  ASSERT_TRUE(p.Compile(kPrfOptSortUnique | kPrfOptNoLog));
}

// Maximum power of the sampled curve, by scanning its points.
double SampledPmax(const TProfile& p, double* vAt = nullptr) {
  double best = 0;
  for (int32_t i = 1; i <= p.NPtsEff; ++i)
    if (p.P(i).X * p.P(i).Y > best) {
      best = p.P(i).X * p.P(i).Y;
      if (vAt != nullptr) *vAt = p.P(i).X;
    }
  return best;
}

// A buck-only optimizer of the Huawei kind: derating 1 - 0.03 (1 - duty cycle); Io 15 A, current-limit slope
// -10 mA/V, voltage-limit slope -20 A/V, maximum output voltage 35 V.
void SetBuckOptimizer(TOptimizer& o, bool clipping) {
  o.OptimizType = opHuawei;
  o.SetCalculBit(kOptBitBuckOnly, true);
  o.SetCalculBit(kOptBitVoltageClipping, clipping);
  o.Converter->IMaxAC = 15;
  o.Converter->ILimSlope = -10;
  o.Converter->VLimSlope = -20000;
  o.Converter->VOutMax = 35;
}

class BuckOnlyProfile : public ::testing::Test {
 protected:
  void SetUp() override { BuildModuleCurve(in); }
  TProfile in{1, 60};
  TProfile out{1, 60};
  TOptimizer opt;
};

TEST_F(BuckOnlyProfile, ReverseSegmentCurrentLimitAndPower) {
  SetBuckOptimizer(opt, false);
  const std::vector<TProfilePoint> before(in.Pts.begin(), in.Pts.begin() + in.NPtsEff);
  const tErrorRec r = opt.SetBuckOnly_IVProfile(&in, &out);
  EXPECT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
  // The caller's curve is left as it was.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(in.Pts[i].X, before[i].X);

  // Reverse segment: 3 Io through the bypass diode, then (Vd, Io + si Vd), then (0, Io).
  const double vd = opt.VRevDiode, rd = opt.RRevDiode, i1 = 15 - 0.01 * vd;
  EXPECT_NEAR(out.P(1).X, vd - rd * (45 - i1), 1e-12);
  EXPECT_NEAR(out.P(1).Y, 45, 1e-12);
  EXPECT_NEAR(out.P(2).X, vd, 1e-12);
  EXPECT_NEAR(out.P(2).Y, i1, 1e-12);
  EXPECT_NEAR(out.P(3).X, 0, 1e-12);
  EXPECT_NEAR(out.P(3).Y, 15, 1e-12);

  // Current limit respected; output power never above the input maximum, and at least the derated one.
  double vmpIn = 0;
  const double pIn = SampledPmax(in, &vmpIn);
  for (int32_t i = 4; i <= out.NPtsEff; ++i) EXPECT_LE(out.P(i).Y, 15 - 0.01 * out.P(i).X + 1e-9) << i;
  const double pOut = SampledPmax(out);
  EXPECT_LE(pOut, pIn * (1 + 1e-9));
  EXPECT_GE(pOut, pIn * 0.97);
  // Output power on the constant-power segment: the input maximum derated by the duty cycle.
  const double v = 0.5 * (opt.Plateau.Vmin + vmpIn);
  EXPECT_NEAR(out.Interpole(v) * v, pIn * (1 - 0.03 * (1 - v / vmpIn)), 0.02 * pIn);
  EXPECT_NEAR(opt.Plateau.Pmpp, pIn, 1e-9);
  // Without clipping the tail of the input remains up to its open-circuit voltage.
  for (double x = vmpIn + 1; x < kVoc - 0.5; x += 1) EXPECT_NEAR(out.Interpole(x), in.Interpole(x), 1e-9) << x;
}

TEST_F(BuckOnlyProfile, VoltageClippingEndsAtVOutMax) {
  SetBuckOptimizer(opt, true);
  opt.SetBuckOnly_IVProfile(&in, &out);
  const TProfilePoint& last = out.P(out.NPtsEff);
  EXPECT_NEAR(last.X, 35, 1e-9);
  EXPECT_NEAR(last.Y, 0, 1e-12);
  for (int32_t i = 1; i <= out.NPtsEff; ++i) EXPECT_LE(out.P(i).X, 35 + 1e-9);
}

TEST_F(BuckOnlyProfile, LongStringRatio) {
  SetBuckOptimizer(opt, false);
  TProfile ref{1, 60};
  opt.SetBuckOnly_IVProfile(&in, &ref);
  opt.SetBuckOnly_IVProfile(&in, &out, 1.0005);
  ASSERT_EQ(out.NPtsEff, ref.NPtsEff);
  for (int32_t i = 1; i <= ref.NPtsEff; ++i) EXPECT_DOUBLE_EQ(out.P(i).Y, ref.P(i).Y);

  const std::vector<TProfilePoint> before(in.Pts.begin(), in.Pts.begin() + in.NPtsEff);
  const tErrorRec r = opt.SetBuckOnly_IVProfile(&in, &out, 1.1);
  EXPECT_TRUE(r.IsEmpty());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(in.Pts[i].X, before[i].X, 1e-9);
    EXPECT_NEAR(in.Pts[i].Y, before[i].Y, 1e-9);
  }
  // The scaled curve reaches 1.1 Voc.
  EXPECT_NEAR(out.P(out.NPtsEff).X, 1.1 * kVoc, 1e-6);
}

TEST_F(BuckOnlyProfile, InputAboveIoKeepsItsOwnStart) {
  SetBuckOptimizer(opt, false);
  opt.Converter->IMaxAC = 9;  // below the input's current at 0 V
  opt.SetBuckOnly_IVProfile(&in, &out);
  EXPECT_NEAR(out.P(1).X, -2, 1e-12);
  EXPECT_NEAR(out.P(1).Y, 10.3, 1e-12);
}

// Ampt-like limits: Io 10 A, -2 mA/V, -500 mA/V, Vo 600 V, threshold 5 W.
void SetAmptOptimizer(TOptimizer& o, tOptimizerType kind) {
  o.OptimizType = kind;
  o.Converter->IMaxAC = 10;
  o.Converter->ILimSlope = -2;
  o.Converter->VLimSlope = -500;
  o.Converter->VOutMax = 600;
  o.Converter->PNomConv = 6;
  o.Converter->PThresh = 5;
}

TEST(AmptProfile, ThresholdAndConstantPower) {
  TOptimizer o;
  SetAmptOptimizer(o, opAmpt);
  TProfile out(1, 50);
  o.Plateau.Pmpp = 77;
  EXPECT_TRUE(o.SetAMPT_IVProfile(5, 15, out).IsEmpty());
  EXPECT_EQ(out.NPtsEff, 0);
  EXPECT_DOUBLE_EQ(o.Plateau.Pmpp, 77);

  const tErrorRec r = o.SetAMPT_IVProfile(3000, 15, out);
  EXPECT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
  ASSERT_EQ(out.NPtsEff, 50);
  EXPECT_NEAR(out.P(1).Y, 30, 1e-12);  // 3 Io, above the 15 A asked
  EXPECT_NEAR(out.P(3).X, 0, 1e-12);
  EXPECT_NEAR(out.P(3).Y, 10, 1e-12);
  EXPECT_NEAR(out.P(50).X, 600, 1e-12);
  EXPECT_NEAR(out.P(50).Y, 0, 1e-12);
  for (int32_t i = 4; i <= 49; ++i) EXPECT_NEAR(out.P(i).X * out.P(i).Y, 3000, 1e-6) << i;
  // The segment runs from the current limit to the voltage limit.
  const double v1 = (10 - std::sqrt(100 - 4 * 0.002 * 3000)) / 0.004;
  EXPECT_NEAR(out.P(4).X, v1, 1e-9);
  EXPECT_NEAR(out.P(49).Y, -0.5 * (out.P(49).X - 600), 1e-6);
  EXPECT_DOUBLE_EQ(o.Plateau.Pmpp, 3000);
}

TEST(SolarEdgeProfile, PointBudget) {
  struct Case {
    int32_t n;
    int32_t plateauPoints;
  };
  for (const Case c : {Case{100, 68}, Case{20, 12}, Case{12, 4}}) {
    TOptimizer o;
    SetAmptOptimizer(o, opSolarEdge);
    TProfile out(1, c.n);
    const tErrorRec r = o.SetSolarEdge_IVProfile(3000, 15, out);
    EXPECT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
    ASSERT_EQ(out.NPtsEff, c.n);
    int32_t onPlateau = 0;
    for (int32_t i = 1; i <= out.NPtsEff; ++i)
      if (out.P(i).X >= o.Plateau.Vmin - 1e-9 && out.P(i).X <= o.Plateau.VMax + 1e-9) {
        ++onPlateau;
        EXPECT_NEAR(out.P(i).X * out.P(i).Y, 3000, 1e-6);
      }
    EXPECT_EQ(onPlateau, c.plateauPoints) << c.n;
    EXPECT_NEAR(out.P(1).X, o.VRevDiode - o.RRevDiode * (30 - 10), 1e-12);
    EXPECT_NEAR(out.P(c.n).X, 600, 1e-9);
    EXPECT_NEAR(out.P(c.n).Y, 0, 1e-12);
  }
}

TEST(AmptStringProfile, HalfVoltageAndLimits) {
  TOptimizer o;
  SetAmptOptimizer(o, opAmptStr);
  o.Converter->IMaxAC = 15;
  o.Converter->VLimSlope = -10000;  // -20 A/V for one input
  o.Converter->VOutMax = 70;  // 35 V for one input, below the curve's open-circuit voltage
  o.Converter->PNomConv = 1;
  TProfile in(1, 60), out(1, 60);
  BuildModuleCurve(in);
  const tErrorRec r = o.SetAMPTStr_IVProfile(&in, &out);
  EXPECT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
  EXPECT_NEAR(out.P(out.NPtsEff).X, 35, 1e-9);
  EXPECT_NEAR(out.P(out.NPtsEff).Y, 0, 1e-12);
  const double pIn = SampledPmax(in);
  EXPECT_LE(SampledPmax(out), pIn * (1 + 1e-9));
  for (int32_t i = 4; i <= out.NPtsEff; ++i) EXPECT_LE(out.P(i).Y, 15 - 0.004 * out.P(i).X + 1e-9) << i;
}

TEST(MaximProfile, OperatingVoltage) {
  TOptimizer o;
  o.Converter->VOutMax = 15;
  o.Converter->VLimSlope = -2000;
  EXPECT_DOUBLE_EQ(o.MaximVoptOper(100, 30), 30);
  o.SetCalculBit(kOptBitVoltageClipping, true);
  // Small power: the upper intersection of the voltage limit with P / V is close to Vo, above 10 V.
  EXPECT_DOUBLE_EQ(o.MaximVoptOper(1, 10), 10);
  // (15 + sqrt(225 - 4 * 20 / 2)) / 2
  EXPECT_NEAR(o.MaximVoptOper(20, 30), (15 + std::sqrt(225.0 - 40)) / 2, 1e-12);
}

}  // namespace
}  // namespace tarvik
