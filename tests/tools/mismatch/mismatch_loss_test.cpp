// The electrical side of the mismatch study against an independent sum of the strings: each string's curve from
// the module model's voltage at a fine grid of currents, the group's power maximised over a fine grid of voltages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "mismatch_fixture.h"

namespace tarvik {
namespace {

using test::AddMismSubArray;

// Maximum power of strings of aNSer modules in parallel, each with its series resistance (mΩ), at (aG, aT); with
// aMeanCurrent the current is divided by the number of strings (the mean string of the group).
// aTemps, when given, holds each string's own temperature (°C) in place of aT.
double MismOraclePmax(const TPVModule& aModule, int aNSer, const std::vector<double>& aResMilli, double aG, double aT,
                      bool aMeanCurrent = false, const std::vector<double>& aTemps = {}) {
  const int nI = 4000;
  double isc = 0;
  for (size_t k = 0; k < aResMilli.size(); ++k)
    isc = std::max(isc, aModule.CaractI(aG, k < aTemps.size() ? aTemps[k] : aT, 0, 1.0, 1e-9));
  std::vector<std::vector<double>> volts(aResMilli.size());
  for (size_t k = 0; k < aResMilli.size(); ++k) {
    const double t = k < aTemps.size() ? aTemps[k] : aT;
    const double iscK = aModule.CaractI(aG, t, 0, 1.0, 1e-9);
    volts[k].resize(nI + 1);
    for (int j = 0; j <= nI; ++j) {
      // Beyond its own short-circuit current a string holds its voltage at 0 (it carries no more).
      const double i = std::min(isc * j / nI, iscK);
      volts[k][j] = aNSer * aModule.CaractV(aG, t, i, 1.0, 1e-9) - i * aResMilli[k] / 1000;
    }
  }
  // A string's current at voltage v: its voltage falls as the current rises.
  auto current = [&](size_t k, double v) {
    const std::vector<double>& vs = volts[k];
    if (v >= vs[0]) return 0.0;
    if (v <= vs[nI]) return isc;
    int lo = 0, hi = nI;
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      (vs[mid] > v ? lo : hi) = mid;
    }
    const double f = (vs[lo] - v) / (vs[lo] - vs[hi]);
    return isc * (lo + f) / nI;
  };
  double vMax = 0;
  for (const auto& vs : volts) vMax = std::max(vMax, vs[0]);
  double best = 0;
  const int nV = 20000;
  for (int j = 1; j < nV; ++j) {
    const double v = vMax * j / nV;
    double i = 0;
    for (size_t k = 0; k < volts.size(); ++k) i += current(k, v);
    if (aMeanCurrent) i /= static_cast<double>(volts.size());
    best = std::max(best, v * i);
  }
  return best;
}

// The curves of the study have 100 points in linear interpolation: a string's current read between two points of
// its curve lies on the chord, below the curve, and the mismatch sum is read that way while its reference is not.
// Hence a bias of a few hundredths of a percent (equal strings included), the precision the comparisons allow.
constexpr double kMismCurvePrecision = 0.05;

// Loss of the group against the same number of strings that all carry the mean resistance, %.
double MismOracleLoss(const TPVModule& aModule, int aNSer, const std::vector<double>& aRes, double aG, double aT) {
  double mean = 0;
  for (const double r : aRes) mean += r / static_cast<double>(aRes.size());
  const double pm = MismOraclePmax(aModule, aNSer, aRes, aG, aT);
  const double pa = MismOraclePmax(aModule, aNSer, std::vector<double>(aRes.size(), mean), aG, aT);
  return (pa - pm) * 100 / pa;
}

// One inverter at the plan's origin and strings along the top of its box: a string of length L has wire L.
struct TMismLossPlan {
  TMainArray Array;
  std::unique_ptr<TMismatchStrings> Study;
  explicit TMismLossPlan(int aNStrings, int aNSer = 10) {
    AddMismSubArray(Array, aNSer, aNStrings, 1);
    Study = std::make_unique<TMismatchStrings>(&Array);
    Study->GetParamsFromSubArray(1);
    Study->ConstructArray();
    Study->ConstructInverters(imGrouped, 0, -1.8);
  }
  void SetResistances(const std::vector<double>& aResMilli) { test::SetMismStringResistances(*Study, aResMilli); }
};

TEST(MismatchLoss, WiringLossOfAnInputAgainstTheIndependentSum) {
  const struct {
    std::vector<double> res;  // mΩ
    double glob;
  } cases[] = {
      {{0, 4000}, 1000},
      {{0, 2000, 4000}, 1000},
      {{500, 500, 6500, 500}, 1000},
      {{0, 8000}, 400},
  };
  for (const auto& c : cases) {
    TMismLossPlan plan(static_cast<int>(c.res.size()));
    plan.SetResistances(c.res);
    TMismatchStrings& s = *plan.Study;
    const double loss = s.CalculMismatchLoss(1, c.glob);
    const double expected = MismOracleLoss(*s.PVmodule, 10, c.res, c.glob, 25);
    EXPECT_GT(expected, 0.3) << c.res.size() << " strings at " << c.glob;
    EXPECT_NEAR(loss, expected, std::max(0.1 * expected, kMismCurvePrecision))
        << c.res.size() << " strings at " << c.glob << ": oracle " << expected;
  }
}

TEST(MismatchLoss, EqualStringsAndSingleStringsLoseNothing) {
  TMismLossPlan plan(3);
  plan.SetResistances({800, 800, 800});
  EXPECT_NEAR(plan.Study->CalculMismatchLoss(1, 1000), 0, kMismCurvePrecision);
  // The reference group's ohmic loss: 0.8 Ω at about 9.7 A on about 412 V, near 1.9 %.
  const double ohmic = plan.Study->GetAverageLoss(1);
  EXPECT_NEAR(ohmic, 0.8 * 9.71 / 412 * 100, 0.2);
  // One string: no mismatch, and the mismatch curve is left as it was.
  TMismLossPlan one(1);
  one.SetResistances({1500});
  one.Study->SetIVArrayCurves(1);
  const TProfilePoints before = one.Study->MismatchIVCurve->Pts;
  EXPECT_EQ(one.Study->CalculMismatchLoss(1, 800), 0);
  EXPECT_EQ(one.Study->MismatchIVCurve->Pts, before);
}

TEST(MismatchLoss, OhmicLossOfTheReferenceGroup) {
  // The reference group's strings all carry the mean resistance: its loss against strings without resistance,
  // against the independent sum. One string of 1.5 Ω loses about 1.5 x 9.7 A on 412 V, near 3.5 %; the strings of
  // a specified spread carry none.
  const struct {
    const char* name;
    std::vector<double> res;  // mΩ of the input's strings
    TMismMode mode;
    int nDistrib;
    double mean;  // mΩ
  } cases[] = {
      {"one string", {1500}, mmRWiring, 0, 1500},
      {"three strings", {400, 800, 1200}, mmRWiring, 0, 800},
      {"spread of 5 on an input of 2", {300, 300}, mmVSquareDistrib, 5, 0},
  };
  for (const auto& c : cases) {
    TMismLossPlan plan(static_cast<int>(c.res.size()));
    plan.SetResistances(c.res);
    TMismatchStrings& s = *plan.Study;
    s.MismatchMode = c.mode;
    s.NStringDistrib = c.nDistrib;
    s.SetStringsMismDistribution();
    s.CalculMismatchLoss(1, 1000);
    const double pFree = MismOraclePmax(*s.PVmodule, 10, {0}, 1000, 25);
    const double expected = (pFree - MismOraclePmax(*s.PVmodule, 10, {c.mean}, 1000, 25)) * 100 / pFree;
    EXPECT_NEAR(s.GetAverageLoss(1), expected, std::max(0.05 * expected, kMismCurvePrecision))
        << c.name << ": oracle " << expected;
  }
  TMismLossPlan one(1);
  one.SetResistances({1500});
  one.Study->CalculMismatchLoss(1, 1000);
  EXPECT_NEAR(one.Study->GetAverageLoss(1), 1.5 * 9.71 / 412 * 100, 0.3);
}

TEST(MismatchLoss, EachInputComparedWithItsOwnStrings) {
  // Two inputs in a column from (0, -1.8): the second one's box top at -2.16 m, so its strings along y = 0 carry
  // 2 x 2.16 m of wire more: 4.32 x 4.7 = 20.304 mΩ. Input 1 has two equal strings, input 2 0 and 4000 mΩ.
  TMainArray array;
  AddMismSubArray(array, 10, 4, 2);
  TMismatchStrings s(&array);
  s.GetParamsFromSubArray(1);
  s.ConstructArray();
  s.ConstructInverters(imGrouped, 0, -1.8);
  test::SetMismStringResistances(s, {0, 0, 0, 4000});
  ASSERT_NEAR(s.ModuleString(4)->Resistance(2), 4020.304, 1e-6);
  s.NoInvSel = 1;
  const double loss = s.CalculMismatchLoss(2, 1000);
  const double expected = MismOracleLoss(*s.PVmodule, 10, {20.304, 4020.304}, 1000, 25);
  EXPECT_GT(expected, 0.3);
  EXPECT_NEAR(loss, expected, std::max(0.1 * expected, kMismCurvePrecision)) << "oracle " << expected;
  EXPECT_NEAR(s.CalculMismatchLoss(1, 1000), 0, kMismCurvePrecision);
}

TEST(MismatchLoss, StringsCurvesOfAnInput) {
  // 3 strings on 2 inputs: input 1 has 1 string, input 2 the strings 2 and 3 of 300 and 900 mΩ.
  TMainArray array;
  AddMismSubArray(array, 10, 3, 2);
  TMismatchStrings s(&array);
  s.GetParamsFromSubArray(1);
  s.ConstructArray();
  s.ConstructInverters(imGrouped, 0, -1.8);
  test::SetMismStringResistances(s, {0, 300 - 20.304, 900 - 20.304});
  s.SetIVStringsCurve(2);
  double v = 0, i = 0;
  const double pa = s.GetPmpp(s.AverageIVCurve.get(), v, i);
  const double p1 = s.GetPmpp(s.String1IVCurve.get(), v, i), p2 = s.GetPmpp(s.String2IVCurve.get(), v, i);
  const double o0 = MismOraclePmax(*s.PVmodule, 10, {0}, 1000, 25);
  EXPECT_NEAR(pa, o0, 0.002 * o0);
  EXPECT_NEAR(p1, MismOraclePmax(*s.PVmodule, 10, {900}, 1000, 25), 0.002 * o0);
  EXPECT_NEAR(p2, MismOraclePmax(*s.PVmodule, 10, {300}, 1000, 25), 0.002 * o0);
  // More inputs than strings leave input 1 of 1 string on 2 inputs without any: its curves are of the string
  // without resistance (not of the smallest resistance's start value of 10 Ω).
  TMainArray few;
  AddMismSubArray(few, 10, 1, 2);
  TMismatchStrings f(&few);
  f.GetParamsFromSubArray(1);
  f.ConstructArray();
  f.ConstructInverters(imGrouped, 0, 0);
  ASSERT_EQ(f.NStringsInv(1), 0);
  f.SetIVStringsCurve(1);
  EXPECT_NEAR(f.GetPmpp(f.String2IVCurve.get(), v, i), f.GetPmpp(f.AverageIVCurve.get(), v, i), 1e-9);
  EXPECT_NEAR(f.GetPmpp(f.String1IVCurve.get(), v, i), f.GetPmpp(f.AverageIVCurve.get(), v, i), 1e-9);
}

TEST(MismatchLoss, DeviationsOfTheSpecifiedDistributions) {
  TMainArray array;
  AddMismSubArray(array, 10, 4, 1);
  TMismatchStrings s(&array);
  s.GetParamsFromSubArray(1);
  // 10 modules of Vmp 30 V and Imp 8 A: 2 % of 300 V at 8 A is 6 V / 8 A = 750 mΩ.
  s.PVmodule->Vmp = 30;
  s.PVmodule->Imp = 8;
  EXPECT_NEAR(s.ResFromVoltageDrop(-2), -750, 1e-9);
  EXPECT_NEAR(s.ResFromVoltageDrop(2), 750, 1e-9);
  const struct {
    TMismMode mode;
    int n;
    double width;
    std::vector<double> expected;
  } cases[] = {
      {mmVSquareDistrib, 5, 2, {-2, -1, 0, 1, 2}},
      {mmVSquareDistrib, 2, 1.5, {-1.5, 1.5}},
      {mmVSquareDistrib, 1, 2, {0}},  // one string stands at the mean
      {mmVSquareDistrib, 0, 2, {}},
  };
  for (const auto& c : cases) {
    s.MismatchMode = c.mode;
    s.NStringDistrib = c.n;
    s.VoltDistribWidth = c.width;
    s.SetStringsMismDistribution();
    ASSERT_EQ(s.StringsMismList->size(), c.expected.size()) << c.n;
    for (size_t k = 0; k < c.expected.size(); ++k) EXPECT_NEAR((*s.StringsMismList)[k], c.expected[k], 1e-12) << c.n;
  }
  // The Gaussian one: symmetric about 0, 0 in the middle of an odd count, the outermost beyond one width and within
  // the truncation of 3 widths.
  s.MismatchMode = mmGaussianDistrib;
  s.NStringDistrib = 21;
  s.VoltDistribWidth = 2;
  s.SetStringsMismDistribution();
  const std::vector<double>& g = *s.StringsMismList;
  ASSERT_EQ(g.size(), 21u);
  EXPECT_NEAR(g[10], 0, 1e-12);
  for (size_t k = 0; k < 10; ++k) EXPECT_NEAR(g[k], -g[20 - k], 1e-9) << k;
  EXPECT_GT(g[20], 2);
  EXPECT_LE(g[20], 3 * 2);
  // Another mode leaves the list as it was.
  s.MismatchMode = mmTArray;
  s.NStringDistrib = 3;
  s.SetStringsMismDistribution();
  EXPECT_EQ(s.StringsMismList->size(), 21u);
}

TEST(MismatchLoss, DistributionLossStaysOnTheStudiedSubArray) {
  TMainArray array;
  AddMismSubArray(array, 10, 3, 1);
  AddMismSubArray(array, 12, 8, 2);
  TMismatchStrings s(&array);
  s.GetParamsFromSubArray(2);
  ASSERT_EQ(array.NoSubArrayEff(), 2);
  s.MismatchMode = mmRWiring;
  s.NStringDistrib = 7;
  s.VoltDistribWidth = 1.0;
  s.NSigma = 2.5;
  const double loss = s.GetMismatchLossExt(mmVSquareDistrib, 1, 5, 1000, 2, 3);
  // The array's selection and the study's sub-array are untouched; the study's own settings are given back.
  EXPECT_EQ(array.NoSubArrayEff(), 2);
  EXPECT_EQ(s.NModSerieMism, 12);
  EXPECT_EQ(s.NStringsChMism, 8);
  EXPECT_EQ(s.MismatchMode, mmRWiring);
  EXPECT_EQ(s.NStringDistrib, 7);
  EXPECT_EQ(s.VoltDistribWidth, 1.0);
  EXPECT_EQ(s.NSigma, 2.5);
  // 5 strings of 12 modules spread -2 .. 2 % of their voltage: resistances of -2 .. 2 % of Vmp / Imp.
  std::vector<double> res;
  for (const double d : {-2.0, -1.0, 0.0, 1.0, 2.0}) res.push_back(12 * 41.2 * d / 100 * 1000 / 9.71);
  const double expected = MismOracleLoss(*s.PVmodule, 12, res, 1000, 25);
  EXPECT_NEAR(loss, expected, std::max(0.1 * expected, kMismCurvePrecision)) << "oracle " << expected;
  // A wider spread loses more.
  EXPECT_GT(s.GetMismatchLossExt(mmVSquareDistrib, 1, 5, 1000, 4, 3), loss);
  // The loss curves against the spread's width, which a paint of their graph asks for, stay there too.
  EXPECT_EQ(s.GetParamCurve(mmGaussianDistrib, 1, 8)->NPtsEff, 12);
  EXPECT_EQ(array.NoSubArrayEff(), 2);
  EXPECT_EQ(s.NModSerieMism, 12);
}

TEST(MismatchLoss, DistributionReferenceIsTheListedStrings) {
  // The reference group is the strings of the deviation list: none before the list is made, and the 5 listed
  // (-2 .. 2 % of 10 modules' voltage) when more are asked for without making it again.
  TMainArray array;
  AddMismSubArray(array, 10, 3, 1);
  TMismatchStrings s(&array);
  s.GetParamsFromSubArray(1);
  s.MismatchMode = mmVSquareDistrib;
  s.NStringDistrib = 5;
  s.VoltDistribWidth = 2;
  EXPECT_EQ(s.CalculMismatchLoss(1, 1000), 0);
  s.SetStringsMismDistribution();
  s.NStringDistrib = 8;
  std::vector<double> res;
  for (const double d : {-2.0, -1.0, 0.0, 1.0, 2.0}) res.push_back(10 * 41.2 * d / 100 * 1000 / 9.71);
  const double expected = MismOracleLoss(*s.PVmodule, 10, res, 1000, 25);
  EXPECT_NEAR(s.CalculMismatchLoss(1, 1000), expected, std::max(0.1 * expected, kMismCurvePrecision))
      << "oracle " << expected;
}

TEST(MismatchLoss, ParametricCurves) {
  TMismLossPlan plan(2);
  plan.SetResistances({0, 8000});
  TMismatchStrings& s = *plan.Study;
  const std::unique_ptr<TProfile> byGlob = s.GetParamCurve(mmRWiring, 1, 0);
  ASSERT_EQ(byGlob->NPtsEff, 6);
  const double xs[] = {0, 200, 400, 600, 800, 1000};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(byGlob->Pts[static_cast<size_t>(k)].X, xs[k], 1e-12) << k;
  EXPECT_NEAR(byGlob->Pts[5].Y, s.CalculMismatchLoss(1, 1000), 1e-9);
  const double at400 = MismOracleLoss(*s.PVmodule, 10, {0, 8000}, 400, 25);
  EXPECT_NEAR(byGlob->Pts[2].Y, at400, std::max(0.1 * at400, kMismCurvePrecision)) << "oracle " << at400;
  const std::unique_ptr<TProfile> byWidth = s.GetParamCurve(mmVSquareDistrib, 1, 10);
  ASSERT_EQ(byWidth->NPtsEff, 12);
  EXPECT_NEAR(byWidth->Pts[11].X, 5.5, 1e-12);
  for (int k = 2; k < 12; ++k)
    EXPECT_GT(byWidth->Pts[static_cast<size_t>(k)].Y, byWidth->Pts[static_cast<size_t>(k - 1)].Y) << k;
  // Any other mode: an empty curve.
  EXPECT_EQ(s.GetParamCurve(mmTArray, 1, 10)->NPtsEff, 0);
}

TEST(MismatchLoss, WiringPrincipleCase) {
  TMismLossPlan plan(2);
  TMismatchStrings& s = *plan.Study;
  s.PrincipleMode = mmRWiring;
  // 20 m against the reference string's own 20 m: two equal strings.
  s.PrincWirelength = 20;
  s.SetIVPrincipleCurve();
  double v = 0, i = 0;
  const double p1 = s.GetPmpp(s.String1IVCurve.get(), v, i), p2 = s.GetPmpp(s.String2IVCurve.get(), v, i);
  const double pm = s.GetPmpp(s.MismatchIVCurve.get(), v, i);
  EXPECT_NEAR(p1, p2, 1e-9);
  EXPECT_NEAR(((p1 + p2) / 2 - pm) * 100 / pm, 0, 1e-6);
  // The loss against the wire length: the first point is a 0 m string against the 20 m one of 2.5 mm2 copper
  // (20 x 18.8 / 2.5 = 150.4 mΩ), relative to the pair's mean power.
  s.SetPrincParamCurve();
  ASSERT_EQ(s.MismParamCurve->NPtsEff, 10);
  EXPECT_EQ(s.PrincWirelength, 20);
  EXPECT_NEAR(s.MismParamCurve->Pts[0].X, 0, 1e-12);
  EXPECT_NEAR(s.MismParamCurve->Pts[9].X, 1000, 1e-9);
  const double o1 = MismOraclePmax(*s.PVmodule, 10, {150.4}, 1000, 40);
  const double o2 = MismOraclePmax(*s.PVmodule, 10, {0}, 1000, 40);
  const double om = MismOraclePmax(*s.PVmodule, 10, {150.4, 0}, 1000, 40, true);
  const double expected = ((o1 + o2) / 2 - om) * 100 / om;
  EXPECT_NEAR(s.MismParamCurve->Pts[0].Y, expected, kMismCurvePrecision) << "oracle " << expected;
  // At 1000 m, 1000 x 7.52 = 7520 mΩ against 150.4 mΩ.
  const double f1 = MismOraclePmax(*s.PVmodule, 10, {7520}, 1000, 40);
  const double fm = MismOraclePmax(*s.PVmodule, 10, {7520, 150.4}, 1000, 40, true);
  const double far = ((f1 + o1) / 2 - fm) * 100 / fm;
  EXPECT_NEAR(s.MismParamCurve->Pts[9].Y, far, std::max(0.1 * far, kMismCurvePrecision)) << "oracle " << far;
  // At 1000 m (1.5 Ω more) the loss is larger.
  EXPECT_GT(s.MismParamCurve->Pts[9].Y, s.MismParamCurve->Pts[1].Y);
}

TEST(MismatchLoss, TemperaturePrincipleCase) {
  // Two strings of 10 modules at 40 and 50 °C in parallel, each pair's mean current at the common voltage; the
  // loss is relative to the pair's power.
  TMismLossPlan plan(2);
  TMismatchStrings& s = *plan.Study;
  s.PrincipleMode = mmTArray;
  s.PrincArrayTempDiff = 10;
  s.SetIVPrincipleCurve();
  double v1 = 0, v2 = 0, vm = 0, i = 0;
  const double p1 = s.GetPmpp(s.String1IVCurve.get(), v1, i);
  const double p2 = s.GetPmpp(s.String2IVCurve.get(), v2, i);
  const double pm = s.GetPmpp(s.MismatchIVCurve.get(), vm, i);
  const double o1 = MismOraclePmax(*s.PVmodule, 10, {0}, 1000, 40), o2 = MismOraclePmax(*s.PVmodule, 10, {0}, 1000, 50);
  const double om = MismOraclePmax(*s.PVmodule, 10, {0, 0}, 1000, 0, true, {40, 50});
  EXPECT_NEAR(p1, o1, 0.002 * o1);
  EXPECT_NEAR(p2, o2, 0.002 * o1);
  EXPECT_NEAR(pm, om, 0.002 * o1);
  const double expected = ((o1 + o2) / 2 - om) * 100 / om;
  EXPECT_GT(expected, 0.05);
  // The loss against the voltage difference: the first point none, the last near 20 %.
  s.SetPrincParamCurve();
  EXPECT_EQ(s.PrincArrayTempDiff, 10);
  ASSERT_EQ(s.MismParamCurve->NPtsEff, 10);
  EXPECT_NEAR(s.MismParamCurve->Pts[0].X, 0, 0.05);
  EXPECT_NEAR(s.MismParamCurve->Pts[0].Y, 0, kMismCurvePrecision);
  EXPECT_NEAR(s.MismParamCurve->Pts[9].X, 20, 2);
  for (int k = 1; k < 10; ++k)
    EXPECT_GT(s.MismParamCurve->Pts[static_cast<size_t>(k)].Y, s.MismParamCurve->Pts[static_cast<size_t>(k - 1)].Y)
        << k;
  // Back at 10 °C the principle loss of the pair is the oracle's.
  s.SetIVPrincipleCurve();
  const double pm2 = s.GetPmpp(s.MismatchIVCurve.get(), vm, i);
  const double p1b = s.GetPmpp(s.String1IVCurve.get(), v1, i), p2b = s.GetPmpp(s.String2IVCurve.get(), v2, i);
  EXPECT_NEAR(((p1b + p2b) / 2 - pm2) * 100 / pm2, expected, std::max(0.1 * expected, kMismCurvePrecision))
      << "oracle " << expected;
}

TEST(MismatchLoss, WeakerModulePrincipleCaseSumsInSeries) {
  TMismLossPlan plan(2);
  TMismatchStrings& s = *plan.Study;
  s.PrincipleMode = mmCurrent;
  s.PrincCurrentDiff = 20;
  s.SetIVPrincipleCurve();
  double v1 = 0, v2 = 0, vm = 0, i = 0;
  const double p1 = s.GetPmpp(s.String1IVCurve.get(), v1, i);
  const double p2 = s.GetPmpp(s.String2IVCurve.get(), v2, i);
  const double pm = s.GetPmpp(s.MismatchIVCurve.get(), vm, i);
  // One module at 1000 W/m² and one at 800 W/m² in series: less than the two maxima together, more than twice
  // the weaker one (its bypass diode is not reached at the maximum of the pair).
  EXPECT_LT(pm, p1 + p2);
  EXPECT_GT(pm, 2 * p2 * 0.98);
  // The open-circuit voltage of the pair is the sum of theirs.
  const double voc1 = s.PVmodule->CaractV(1000, 40, 0, 1.0, 1e-9), voc2 = s.PVmodule->CaractV(800, 40, 0, 1.0, 1e-9);
  EXPECT_NEAR(s.MismatchIVCurve->PointXMax(), voc1 + voc2, 0.02 * (voc1 + voc2));
}

TEST(MismatchLoss, WeakerModuleOfAStringIsBypassed) {
  // Nine modules at 1000 W/m² and one at 800 W/m² in series, 40 °C: at the string's current of 9 lit modules the
  // weaker one's bypass diode carries the difference, so the string keeps nearly the nine modules' power (a diode
  // drop under 1 V at about 9.7 A costs some 10 W of about 3.4 kW); carrying the weaker module's current instead
  // would give only some 10 x 0.8 modules.
  TMismLossPlan plan(2);
  TMismatchStrings& s = *plan.Study;
  s.PrincipleMode = mmCurrStr;
  s.PrincCurrentDiff = 20;
  s.SetIVPrincipleCurve();
  double v = 0, i = 0;
  const double p1 = s.GetPmpp(s.String1IVCurve.get(), v, i);
  const double p2 = s.GetPmpp(s.String2IVCurve.get(), v, i);
  const double pm = s.GetPmpp(s.MismatchIVCurve.get(), v, i);
  const double pMod = MismOraclePmax(*s.PVmodule, 1, {0}, 1000, 40);
  EXPECT_NEAR(p1, 9 * pMod, 0.002 * 9 * pMod);
  EXPECT_LT(pm, p1 + p2);
  EXPECT_GT(pm, 0.985 * p1);
  const double voc1 = s.PVmodule->CaractV(1000, 40, 0, 1.0, 1e-9), voc2 = s.PVmodule->CaractV(800, 40, 0, 1.0, 1e-9);
  EXPECT_NEAR(s.MismatchIVCurve->PointXMax(), 9 * voc1 + voc2, 0.02 * (9 * voc1 + voc2));
}

}  // namespace
}  // namespace tarvik
