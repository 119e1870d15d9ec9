// The IAM tool's yearly figures on the demo's meteo year: laws checked against hand values and an independent
// Fresnel-Snell computation, the losses adding up, a flat modifier costing nothing, a dark year staying finite,
// and the cache running each year only once per key while the IAM and the meteo's plane come back unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "common/test_paths.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/iam_year_table.h"
#include "meteo/meteo.h"

namespace tarvik {
namespace {

constexpr double kIAMYTDeg = 0.017453292519943295;

std::unique_ptr<TMeteo> DemoYear() {
  std::unique_ptr<TMeteo> m;
  const std::string path = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Meteo/Greensboro_USA_TMY3.MET";
  EXPECT_FALSE(TMeteo::LoadMeteo(path, m).HasFatalError());
  return m;
}

// Reflection of one polarisation at an interface n1 -> n2 (Fresnel), the angle in the second medium by Snell.
double IAMYTReflect(bool aPerp, double aTheta, double aN1, double aN2, double& bThetaT) {
  bThetaT = std::asin(std::clamp(aN1 * std::sin(aTheta) / aN2, -1.0, 1.0));
  const double ci = std::cos(aTheta), ct = std::cos(bThetaT);
  const double r = aPerp ? (aN1 * ci - aN2 * ct) / (aN1 * ci + aN2 * ct) : (aN1 * ct - aN2 * ci) / (aN1 * ct + aN2 * ci);
  return r * r;
}

// Air / glass / EVA: the front reflection plus what the glass-EVA face sends back out through the front.
double IAMYTStack(double aTheta, double aNGlass, double aNEva) {
  double sum = 0;
  for (bool perp : {true, false}) {
    double tg = 0, te = 0, tb = 0;
    const double r1 = IAMYTReflect(perp, aTheta, 1.0, aNGlass, tg);
    const double r2 = IAMYTReflect(perp, tg, aNGlass, aNEva, te);
    const double r3 = IAMYTReflect(perp, tg, aNGlass, 1.0, tb);
    sum += r1 + (1 - r1) * r2 * (1 - r3);
  }
  return sum / 2;
}

TEST(IAMYearTable, LawsAtSixtySeventyEightyDegrees) {
  auto meteo = DemoYear();
  ASSERT_TRUE(meteo);
  TIAM iam;
  iam.IAMMode = imAshrae;
  iam.B0_IAM = 0.05;
  iam.InitProfil();
  const TIAMYearTable t = IAMYearTable(iam, *meteo, 30 * kIAMYTDeg, 0, 0.05, 0.04, false);
  // 1 - b0 (1 / cos - 1): 95.0, 90.38, 76.21 %.
  for (int k : {0, 1}) {
    const TIAMYearLine& l = t.Lines[static_cast<size_t>(k)];
    EXPECT_NEAR(l.IAM60, 95.0, 0.05) << k;
    EXPECT_NEAR(l.IAM70, 90.38, 0.05) << k;
    EXPECT_NEAR(l.IAM80, 76.21, 0.05) << k;
  }
  EXPECT_NEAR(t.Lines[2].IAM60, 96.0, 0.05);
  // Smooth glass against the Fresnel equations worked out here (60, 70, 80 degrees are points of the law's
  // profile, so no interpolation comes between).
  const double r0 = IAMYTStack(0, iam.N_Glass, iam.N_EVA);
  for (double deg : {60.0, 70.0, 80.0}) {
    const double want = (1 - IAMYTStack(deg * kIAMYTDeg, iam.N_Glass, iam.N_EVA)) / (1 - r0) * 100;
    const TIAMYearLine& l = t.Lines[3];
    const double got = deg == 60 ? l.IAM60 : deg == 70 ? l.IAM70 : l.IAM80;
    EXPECT_NEAR(got, want, 0.05) << deg;
  }
  // Without the Sandia law asked for, its line stays empty.
  EXPECT_FALSE(t.Lines[5].Defined);
  for (int k = 0; k < 5; ++k) {
    const TIAMYearLine& l = t.Lines[static_cast<size_t>(k)];
    EXPECT_TRUE(l.Defined) << k;
    EXPECT_NEAR(l.LossGlobal, l.LossBeam + l.LossDiffuse + l.LossAlbedo, 1e-9) << k;
    EXPECT_GT(l.LossGlobal, 0.5) << k;
    EXPECT_LT(l.LossGlobal, 10.0) << k;
  }
  // Stronger reflection costs more: b0 0.05 loses more than 0.04.
  EXPECT_GT(t.Lines[1].LossGlobal, t.Lines[2].LossGlobal);
  EXPECT_GT(t.GlobInc, 1000.0);
  // The IAM and the plane as they were.
  EXPECT_EQ(iam.IAMMode, imAshrae);
  EXPECT_DOUBLE_EQ(iam.B0_IAM, 0.05);
}

TEST(IAMYearTable, FlatModifierCostsNothingAndADarkYearStaysFinite) {
  auto meteo = DemoYear();
  ASSERT_TRUE(meteo);
  TIAM iam;
  iam.IAMMode = imUserProfile;
  iam.IAMProfile = std::make_unique<TProfile>(1, 9);
  for (double a : {0.0, 30.0, 50.0, 60.0, 70.0, 80.0, 89.0}) iam.IAMProfile->AddPoint(a, 1.0);
  iam.IAMProfile->Compile(1);
  const double tilt0 = meteo->InclPlan, azim0 = meteo->AzimPlan;
  const TIAMYearTable t = IAMYearTable(iam, *meteo, 20 * kIAMYTDeg, 0.3, 0.05, 0.04, true);
  EXPECT_LT(std::fabs(t.Lines[0].LossGlobal), 0.005);
  EXPECT_LT(std::fabs(t.Lines[0].LossBeam), 0.005);
  EXPECT_LT(std::fabs(t.Lines[0].LossDiffuse), 0.005);
  EXPECT_LT(std::fabs(t.Lines[0].LossAlbedo), 0.005);
  EXPECT_DOUBLE_EQ(meteo->InclPlan, tilt0);
  EXPECT_DOUBLE_EQ(meteo->AzimPlan, azim0);
  EXPECT_EQ(iam.IAMMode, imUserProfile);

  // A meteo object without hours: nothing on the plane, the percentages are taken against 1 kWh/m².
  TMeteo none;
  const TIAMYearTable dark = IAMYearTable(iam, none, 20 * kIAMYTDeg, 0, 0.05, 0.04, true);
  EXPECT_EQ(dark.GlobInc, 0.0);
  for (const TIAMYearLine& l : dark.Lines) {
    EXPECT_TRUE(std::isfinite(l.LossGlobal));
    EXPECT_TRUE(std::isfinite(l.LossBeam));
  }
}

TEST(IAMYearTable, CacheRunsEachYearOncePerKey) {
  auto meteo = DemoYear();
  ASSERT_TRUE(meteo);
  TIAM iam;
  iam.IAMMode = imAshrae;
  iam.B0_IAM = 0.05;
  TIAMYearCache cache;
  const double first = cache.Table(iam, *meteo, 0.5, 0, 0.05, 0.04, true).Lines[0].LossGlobal;
  EXPECT_EQ(cache.Passes(), kIAMYearLines);
  EXPECT_DOUBLE_EQ(cache.Table(iam, *meteo, 0.5, 0, 0.05, 0.04, true).Lines[0].LossGlobal, first);
  EXPECT_EQ(cache.Passes(), kIAMYearLines);
  iam.B0_IAM = 0.06;  // another law: computed again, and it costs more
  EXPECT_GT(cache.Table(iam, *meteo, 0.5, 0, 0.05, 0.04, true).Lines[0].LossGlobal, first);
  EXPECT_EQ(cache.Passes(), 2 * kIAMYearLines);
  const std::vector<double> beam = cache.TiltLosses(iam, *meteo, 0, false);
  ASSERT_EQ(beam.size(), 10u);
  (void)cache.TiltLosses(iam, *meteo, 0, false);
  EXPECT_EQ(cache.Passes(), 2 * kIAMYearLines + 10);
  // A vertical plane sees the sun at larger angles than a tilted one: it loses more.
  EXPECT_GT(beam[9], beam[3]);
}

// The beam distribution by incidence angle of a south plane at 30°: the classes add up to the year's beam on that
// plane (the yearly table's figure, without an IAM) within 0.1 %, each plane is computed once, and the meteo keeps its plane.
TEST(IAMYearTable, BeamDistributionSumsToTheYearlyBeamOnThePlane) {
  auto meteo = DemoYear();
  ASSERT_TRUE(meteo);
  meteo->InclPlan = 0.1;
  meteo->AzimPlan = 0.2;
  TMeteo& m = *meteo;
  std::vector<double> res(15, 0.0);
  {
    const double tilt = m.InclPlan, azim = m.AzimPlan;
    m.InclPlan = 30 * kIAMYTDeg;
    m.AzimPlan = 0;
    (void)m.YearCalculations(0, 15, &res, nullptr);
    m.InclPlan = tilt;
    m.AzimPlan = azim;
  }
  TIAMYearCache cache;
  const std::vector<double> classes = cache.Distribution(m, 30 * kIAMYTDeg, 0, false);
  ASSERT_EQ(classes.size(), 18u);
  double sum = 0;
  for (double c : classes) sum += c;
  EXPECT_GT(res[3], 100.0);
  // Within 0.1 %: the two sums do not count quite the same weakest hours (0.3 of 1348 kWh/m² here).
  EXPECT_NEAR(sum, res[3], 1e-3 * res[3]);
  EXPECT_DOUBLE_EQ(m.InclPlan, 0.1);
  EXPECT_DOUBLE_EQ(m.AzimPlan, 0.2);
  (void)cache.Distribution(m, 30 * kIAMYTDeg, 0, false);
  EXPECT_EQ(cache.Passes(), 1);
  const std::vector<double> vertical = cache.Distribution(m, 90 * kIAMYTDeg, 0, false);
  EXPECT_EQ(cache.Passes(), 2);
  // A vertical plane receives its beam at larger angles: less of it in the first 30°.
  double low30 = 0, low90 = 0;
  for (size_t k = 0; k < 6; ++k) {
    low30 += classes[k];
    low90 += vertical[k];
  }
  EXPECT_GT(low30, low90);
}

TEST(IAMYearTable, DiffuseAndAlbedoLossesAgainstTilt) {
  TIAM iam;
  iam.IAMMode = imAshrae;
  iam.B0_IAM = 0.05;
  const std::vector<double> diff = IAMDiffuseTiltLosses(iam, false);
  const std::vector<double> alb = IAMDiffuseTiltLosses(iam, true);
  ASSERT_EQ(diff.size(), 20u);
  // The albedo at 0 tilt (no ground seen) takes the second tilt's value.
  EXPECT_DOUBLE_EQ(alb[0], alb[1]);
  // A horizontal plane loses on the sky's low directions only, a vertical one on half of them at grazing angles:
  // between a few percent and the albedo's larger loss.
  EXPECT_GT(diff[0], 2.0);
  EXPECT_LT(diff[0], 10.0);
  EXPECT_GT(alb[1], diff[1]);

  // Against a fine quadrature of the plane's view (tilt b, facing azimuth 0): each direction (h, az) in front of the
  // plane weighs cos(h) cos(incidence); the sky's light is modified at its own incidence, the ground's at that of
  // the horizon point of its azimuth, since the ground sends it diffusely toward the plane.
  const auto fine = [&iam](double b, bool ground) {
    double all = 0, kept = 0;
    const int nh = 600, na = 1200;
    for (int i = 0; i < nh; ++i) {
      const double h = (ground ? -1 : 1) * (i + 0.5) * (M_PI / 2) / nh;
      for (int j = 0; j < na; ++j) {
        const double az = -M_PI + (j + 0.5) * 2 * M_PI / na;
        const double c = std::cos(az) * std::cos(h) * std::sin(b) + std::sin(h) * std::cos(b);
        if (c <= 0) continue;
        const double w = std::cos(h) * c;
        all += w;
        kept += w * iam.FacteurIAM(std::acos(ground ? std::cos(az) * std::sin(b) : c));
      }
    }
    return (1 - kept / all) * 100;
  };
  for (const size_t k : {size_t{4}, size_t{10}, size_t{19}}) {
    const double b = 90.0 * static_cast<double>(k) / 19 * kIAMYTDeg;
    // Within what the tool's grid of 30 heights x 48 azimuths leaves of the grazing directions.
    const double sky = fine(b, false), ground = fine(b, true);
    EXPECT_NEAR(diff[k], sky, 0.03 * sky) << k;
    EXPECT_NEAR(alb[k], ground, 0.03 * ground) << k;
  }
}

}  // namespace
}  // namespace tarvik
