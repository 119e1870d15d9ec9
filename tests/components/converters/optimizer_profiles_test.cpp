#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "components/converters/optimizer.h"
#include "components/converters/sub_array_view.h"
#include "components/pv_module/pv_module.h"
#include "components/test_modules.h"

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
  o.Converter->VOutMax = 70;        // 35 V for one input, below the curve's open-circuit voltage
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

// Sub-module curves of a module of 3 sub-modules with the curve above: one sub-module gives I = Isc g -
// I0 (exp(3 V / a) - 1) up to about Voc / 3; configuration 1 (shaded cells) gives half the current.
double SubModuleI(double v, double g, double currentFactor) {
  const double isc = kIsc * g / 1000 * currentFactor;
  return isc - kIsc / std::expm1(kVoc / kA) * std::expm1(3 * v / kA);
}

class TTestShdCurves : public TShdSubModuleCurves {
 public:
  TTestShdCurves() {
    for (auto& p : profiles_) p.RAZTableC(60);
  }
  int32_t Npoints() const override { return 60; }
  void CreatesProfiles(int32_t aUseMode) override { lastUseMode = aUseMode; }
  tErrorRec SetShdSubModule_IVProfile(double aGBeam, double, double, double, int32_t aNSubMod,
                                      int32_t aConfig) override {
    lastNSubMod = aNSubMod;
    Fill(aConfig, aGBeam, aConfig == 0 ? 1.0 : 0.5);
    return {};
  }
  TProfile* ShdSubModule_IVProfile(int32_t aIndex) override {
    return aIndex >= 0 && aIndex < kNShdSubModuleProfiles ? &profiles_[static_cast<size_t>(aIndex)] : nullptr;
  }
  void Fill(int32_t aConfig, double g, double currentFactor) {
    TProfile& p = profiles_[static_cast<size_t>(aConfig)];
    p.RAZTableC(60);
    p.AddPoint(-2, 10.3 * currentFactor);
    p.AddPoint(-0.7, 10.1 * currentFactor);
    p.AddPoint(0, SubModuleI(0, g, currentFactor));
    // Up to the open-circuit voltage of the configuration, found by the sampled sign change.
    double voc = kVoc / 3;
    while (SubModuleI(voc, g, currentFactor) < 0) voc -= 1e-4;
    for (int k = 1; k <= 56; ++k) {
      const double v = voc * k / 56;
      p.AddPoint(v, std::max(0.0, SubModuleI(v, g, currentFactor)));
    }
    p.Compile(kPrfOptSortUnique | kPrfOptNoLog);
  }
  int32_t lastUseMode = -1, lastNSubMod = 0;

 private:
  TProfile profiles_[kNShdSubModuleProfiles];
};

// Maximum power of the analytic sub-module curve by a fine scan.
double SubModulePmax(double g, double currentFactor, double* vAt = nullptr) {
  double best = 0;
  for (double v = 0; v < kVoc / 3; v += 1e-4) {
    const double p = v * SubModuleI(v, g, currentFactor);
    if (p > best) {
      best = p;
      if (vAt != nullptr) *vAt = v;
    }
  }
  return best;
}

// A Maxim sub-module optimizer: Io 15 A, current-limit slope -10 mA/V (as stored, already x 3), no clipping.
class MaximSubModule : public ::testing::Test {
 protected:
  void SetUp() override {
    opt.OptimizType = opMaxim;
    opt.NSubModMaxim = 3;
    opt.SetCalculBit(kOptBitBuckOnly, true);
    opt.Converter->IMaxAC = 15;
    opt.Converter->ILimSlope = -10;
    opt.Converter->VLimSlope = -20000;
    opt.Converter->VOutMax = 15;
    module.NDiode = 3;
    opt.SetPVModule(&module, true);
    opt.SetShdCurves(&shd);
    shd.Fill(0, 1000, 1.0);
    shd.Fill(1, 1000, 0.5);
  }
  TPVModule module;
  TTestShdCurves shd;
  TOptimizer opt;
  TProfile out{1, 60};
};

TEST_F(MaximSubModule, LimitsOfTheModule) {
  // Without clipping the upper limit is the open-circuit voltage: 3 x Voc / 3 = 40 V for the module.
  EXPECT_NEAR(opt.MaximVoptLimits(3, 1000, 25, 1), kVoc, 0.01);
  EXPECT_EQ(shd.lastUseMode, 0);
  EXPECT_EQ(shd.lastNSubMod, 3);
  EXPECT_DOUBLE_EQ(opt.MaximVoptLimits(4, 1000, 25, 1), 0);
  EXPECT_DOUBLE_EQ(opt.MaximVoptLimits(0, *shd.ShdSubModule_IVProfile(0)), 0);
  // Mode 2 without clipping: the maximum power voltage.
  double vmp = 0;
  const double pmp = SubModulePmax(1000, 1.0, &vmp);
  EXPECT_NEAR(opt.MaximVoptLimits(2, *shd.ShdSubModule_IVProfile(0)), vmp, 0.1);
  // Mode 1: where P meets I = 15 - 0.03 V (the slope once more x 3): -0.03 V^2 + 15 V - P = 0, lower root.
  const double e = (15 - std::sqrt(225 - 4 * 0.03 * pmp)) / 0.06;
  EXPECT_NEAR(opt.MaximVoptLimits(1, *shd.ShdSubModule_IVProfile(0)), e, 0.01 * e);
  // The current limit below the maximum power current: no lower limit.
  opt.Converter->IMaxAC = 5;
  EXPECT_DOUBLE_EQ(opt.MaximVoptLimits(1, *shd.ShdSubModule_IVProfile(0)), 0);
}

TEST_F(MaximSubModule, ProfileFromTheShadedConfiguration) {
  for (const int32_t nShd : {0, 1, 4}) {
    const double factor = nShd == 0 ? 1.0 : 0.5;
    double vmp = 0;
    const double pmp = SubModulePmax(1000, factor, &vmp);
    const tErrorRec r = opt.SetMaxim_IVProfile(nShd, 30, nullptr, out);
    EXPECT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
    EXPECT_NEAR(opt.Plateau.Pmpp, pmp, 0.01 * pmp) << nShd;
    EXPECT_NEAR(opt.Plateau.VNom, vmp, 0.2) << nShd;
    EXPECT_DOUBLE_EQ(opt.Plateau.VMax, 0);  // no clipping
    // Reverse segment with the reverse current asked (no lower bound), then Io at 0 V.
    EXPECT_NEAR(out.P(1).Y, 30, 1e-12);
    EXPECT_NEAR(out.P(3).X, 0, 1e-12);
    EXPECT_NEAR(out.P(3).Y, 15, 1e-12);
    // Constant power from the current limit to the maximum power point, never above the input maximum.
    const double e = opt.Plateau.Vmin;
    int32_t onPlateau = 0;
    for (int32_t i = 4; i <= out.NPtsEff; ++i)
      if (out.P(i).X >= e - 1e-9 && out.P(i).X < vmp - 0.05) {
        ++onPlateau;
        EXPECT_NEAR(out.P(i).X * out.P(i).Y, opt.Plateau.Pmpp, 1e-9) << i;
      }
    EXPECT_GE(onPlateau, 2);
    // Between its points the plateau is drawn by chords of the hyperbola.
    for (double v = e; v < vmp - 0.05; v += 0.5) EXPECT_NEAR(out.Interpole(v) * v, opt.Plateau.Pmpp, 1e-3 * pmp) << v;
    EXPECT_LE(SampledPmax(out), pmp * 1.001);
    // The input's tail up to its open-circuit voltage remains.
    TProfile& in = *shd.ShdSubModule_IVProfile(nShd == 0 ? 0 : 1);
    for (double v = vmp + 0.5; v < in.P(in.NPtsEff).X - 0.3; v += 0.5)
      EXPECT_NEAR(out.Interpole(v), in.Interpole(v), 1e-9) << v;
  }
}

TEST_F(MaximSubModule, ClippingEndsAtTheSubModuleVOutMax) {
  opt.SetCalculBit(kOptBitVoltageClipping, true);
  opt.Converter->VOutMax = 11;  // below the sub-module's maximum power voltage of about 11.9 V
  const tErrorRec r = opt.SetMaxim_IVProfile(0, 30, nullptr, out);
  EXPECT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
  EXPECT_NEAR(out.P(out.NPtsEff).X, 11, 1e-9);
  EXPECT_NEAR(out.P(out.NPtsEff).Y, 0, 1e-12);
  for (int32_t i = 1; i <= out.NPtsEff; ++i) EXPECT_LE(out.P(i).X, 11 + 1e-9);
  EXPECT_GT(opt.Plateau.VMax, 0);
  EXPECT_LE(opt.Plateau.VMax, 11);
}

TEST_F(MaximSubModule, NothingWithoutAModuleOrACurve) {
  opt.SetPVModule(nullptr);
  out.RAZTableC(60);
  out.AddPoint(1, 1);
  EXPECT_TRUE(opt.SetMaxim_IVProfile(0, 30, nullptr, out).IsEmpty());
  EXPECT_EQ(out.NPtsEff, 1);  // untouched
  EXPECT_DOUBLE_EQ(opt.MaximVoptLimits(3, 1000, 25, 1), 0);
  opt.SetPVModule(&module, true);
  opt.SetShdCurves(nullptr);
  EXPECT_TRUE(opt.SetMaxim_IVProfile(0, 30, nullptr, out).IsEmpty());
  EXPECT_EQ(out.NPtsEff, 1);
}

// A made-up 400 Wp crystalline module (72 cells, 3 bypass diodes) with its one-diode model.
void FillValidModule(TPVModule& m) { testing_modules::Fill400WpModule(m); }

// The forms built from an operating power: the module curve is taken at the irradiance where one module gives
// that power, so the plateau carries the power of the modules in series at the input.
TEST(OptimizerPowerForms, BuckOnlyFromTheOperatingPower) {
  TPVModule module;
  FillValidModule(module);
  ASSERT_FALSE(module.CalculModele(false, true, false).HasFatalError());
  TOptimizer o;
  SetBuckOptimizer(o, false);
  o.Converter->IMaxAC = 15;
  o.SetPVModule(&module, true);
  TProfile out(1, 100);
  for (const int32_t ns : {1, 2}) {
    o.NModINSerie = ns;
    for (int rep = 0; rep < 2; ++rep) {  // the kept module curve gives the same answer again
      const tErrorRec r = o.SetBuckOnly_IVProfile(200, 25, 1, out);
      EXPECT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
      EXPECT_NEAR(o.Plateau.Pmpp, 200.0 * ns, 2.0 * ns) << ns;
      // The maximum power voltage of a module near 0.45 kW/m2: between 0.8 and 1 x Vmp at STC.
      EXPECT_GT(o.Plateau.VNom, 0.8 * 40.404 * ns);
      EXPECT_LT(o.Plateau.VNom, 1.0 * 40.404 * ns);
    }
  }
}

TEST(OptimizerPowerForms, MaximFromAnEvenIrradiance) {
  TPVModule module;
  FillValidModule(module);
  ASSERT_FALSE(module.CalculModele(false, true, false).HasFatalError());
  TOptimizer o;
  o.OptimizType = opMaxim;
  o.NSubModMaxim = 3;
  o.SetCalculBit(kOptBitBuckOnly, true);
  o.Converter->IMaxAC = 15;
  o.Converter->ILimSlope = -10;
  o.SetPVModule(&module, true);
  TProfile out(1, 100);
  const tErrorRec r = o.SetMaxim_IVProfile(1000, 25, 1, 0, 30, 100, out);
  EXPECT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
  // One sub-module of three: a third of the module's 400 W and of its 40.4 V.
  EXPECT_NEAR(o.Plateau.Pmpp, 400.0 / 3, 2);
  EXPECT_NEAR(o.Plateau.VNom, 40.404 / 3, 0.3);
  // Without a shaded-curve object, the module limits come from the same evenly lit curve: Voc of the module.
  EXPECT_NEAR(o.MaximVoptLimits(3, 1000, 25, 1), 49.5, 0.3);
}

}  // namespace
}  // namespace tarvik
