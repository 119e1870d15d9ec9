// Diffuse and albedo factors of the tracker kinds: the positions computed, the profiles over them and the hourly
// look-up, against hand figures of the positions and independent quadratures of the horizon loss.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "project/project/project.h"
#include "project/variant/en_incidente.h"
#include "project/variant/vcalcul.h"
#include "site/horizon.h"
#include "site/sun_position.h"

namespace tarvik {
namespace {

constexpr double kDeg = 0.017453292519943295;

std::unique_ptr<TVCalcul> NewVariant() { return std::make_unique<TVCalcul>(std::make_shared<TProjet>(false)); }

TPlanCapteurs& Plane(TVCalcul& v) { return *v.fLegacyEnIncidente->PlanCapteurs; }

void FlatHorizon(TVCalcul& v, double heightDeg) {
  std::vector<THorizonPoint> line;
  for (int a = -180; a < 180; a += 30) line.push_back({a * kDeg, heightDeg * kDeg});
  v.Horizon->Horizon.SetLine(line);
  v.Horizon->Horizon.Calcul = 1;  // in use, as the input checks switch on a line
}

// The horizon's sky loss is taken on cells of 3 degrees of height, each hidden whole when the horizon stands above
// its middle: a uniform horizon of that height hides the sky up to the top of the last such cell.
double GridHeight(double heightDeg) {
  const double cell = 1.5707961 / 30;
  return std::floor(heightDeg * kDeg / cell + 0.5) * cell;
}

// Share of the isotropic sky diffuse (directions above the horizontal, weighted by the cosine of incidence) of a
// plane of tilt b facing azimuth 0 that a band of constant height a hides, by a fine quadrature.
double BandLoss(double b, double a) {
  double hidden = 0, all = 0;
  const int nh = 900, na = 720;
  for (int i = 0; i < nh; ++i) {
    const double h = (i + 0.5) * (M_PI / 2) / nh;
    for (int j = 0; j < na; ++j) {
      const double az = -M_PI + (j + 0.5) * 2 * M_PI / na;
      const double c = std::cos(b) * std::sin(h) + std::sin(b) * std::cos(h) * std::cos(az);
      if (c <= 0) continue;
      const double w = std::cos(h) * c;
      all += w;
      if (h < a) hidden += w;
    }
  }
  return hidden / all;
}

// Behind a horizon the ground in front of a plane gets less light; the albedo factors through the shadings and
// through the modifier carry that loss with theirs, so that the step of the modifier never gives back the light
// the horizon took (it did: the modifier's albedo factor counted the ground as open).
TEST(VariantDiffuseTracking, TheAlbedoFactorsThroughShadingsAndModifierHoldTheHorizonsLoss) {
  for (const double height : {10.0, 20.0}) {
    auto v = NewVariant();
    TPlanCapteurs& pc = Plane(*v);
    pc.FieldType = ftFixedPlane;
    pc.InclPlR = 30 * kDeg;
    pc.AzPlR = 0;
    FlatHorizon(*v, height);
    v->CalculFacteursDiffus();
    const double horizon = v->FHrzAlbedoT[1];
    ASSERT_GT(horizon, 0.02) << height;
    EXPECT_NEAR(v->FHrz_ShdAlbedoT[1], horizon, 0.005) << height << ": no rows, the horizon's loss alone";
    EXPECT_GE(v->FHrz_Shd_IAMAlbedoT[1], horizon) << height;
    EXPECT_GE(v->FHrz_Shd_IAMAlbedoT[1], v->FIAMAlbedoT[1]) << height;
  }
}

// The optimised rotation of a tracker weighs the diffuse and albedo it gets by what the variant's horizon leaves of
// them. Under an all-diffuse sky, with the Hay model, a plane of tilt t gets D (1 + cos t) / 2 of sky diffuse and
// rho D (1 - cos t) / 2 of albedo, so flattening it from t0 to t gains D (cos t - cos t0) / 2 ((1 - fd) - rho (1 - fa))
// with the horizon losses fd and fa, and D (cos t - cos t0) / 2 (1 - rho) without a horizon.
TEST(VariantDiffuseTracking, OptimisedTrackingWeighsDiffuseAndAlbedoByTheHorizon) {
  auto v = NewVariant();
  TGeoSite& site = v->Projet->SitePrj;
  site.Latitude = 36.1 * kDeg;
  site.Longitude = -79.95 * kDeg;
  site.TimeZone = -5;
  site.HLeg = true;
  TPlanCapteurs& pc = Plane(*v);
  pc.FieldType = ftTrackHorizNSAxis;
  pc.SetDefaultValues();
  pc.Calcul |= kPCIrradOptim;
  ASSERT_EQ(pc.Owner(), v.get());
  FlatHorizon(*v, 20);
  v->CalculFacteursDiffus();
  double fd = -1, fa = -1;
  pc.Owner()->DiffuseFactors(pc, fd, fa);
  EXPECT_EQ(fd, v->FHrz_ShdDiffusT[1]);
  EXPECT_EQ(fa, v->FHrz_ShdAlbedoT[1]);
  ASSERT_GT(fd, 0.08);  // at least sin^2 of 20 degrees is hidden

  const TSunGeom sun(site, TDate{26, 6, 21, 16, 0, 0}, true);
  const double d = 200, rho = site.Albedo;
  struct Case {
    bool withVariant;
    double keptDiffuse, keptAlbedo;
  } cases[] = {{true, 1 - fd, 1 - fa}, {false, 1, 1}};
  for (const Case& c : cases) {
    pc.SetOwner(c.withVariant ? v.get() : nullptr);
    pc.SetSiteRef(&site);
    pc.OrientationPlanCapteursSun(sun, 1, pc.InclPlR, pc.AzPlR);
    const double phi0 = pc.PhiAxe;
    ASSERT_GT(phi0, 20 * kDeg);
    const double gain = pc.OptimizOrientTracker(sun, d, d, false);
    ASSERT_LT(std::fabs(pc.PhiAxe), 1 * kDeg) << c.withVariant << ": the flat plane is best";
    const double expected = d / 2 * (std::cos(pc.PhiAxe) - std::cos(phi0)) * (c.keptDiffuse - rho * c.keptAlbedo);
    EXPECT_NEAR(gain, expected, 1e-6 * d) << c.withVariant;
  }
}

TEST(VariantDiffuseTracking, UnlimitedTrackersSevenPositionsTurnedByTheirLaw) {
  auto v = NewVariant();
  TPlanCapteurs& pc = Plane(*v);
  pc.FieldType = ftUnlimTracking;
  pc.AzimAxe = 0;
  pc.InclPlR = 5 * kDeg;
  pc.AzPlR = 3 * kDeg;
  struct Case {
    double minDeg, maxDeg, stepDeg;
  } cases[] = {{-60, 60, 20}, {-1.5, 1.5, 1}, {-45, 45, 15}};
  for (const Case& c : cases) {
    pc.InclMin = c.minDeg * kDeg;
    pc.InclMax = c.maxDeg * kDeg;
    v->CalculFacteursDiffus();
    ASSERT_EQ(v->NValDiffus, 7);
    EXPECT_EQ(v->NProfilDiffus, 1);
    for (int k = 1; k <= 7; ++k) {
      const auto kk = static_cast<size_t>(k);
      const double phi = c.minDeg + c.stepDeg * (k - 1);
      const double limited = std::min(phi, c.maxDeg);
      EXPECT_NEAR(v->DiffPhi[kk] / kDeg, phi, 1e-9) << c.minDeg << " position " << k;
      EXPECT_NEAR(v->DiffInclPlR[kk] / kDeg, std::fabs(limited), 1e-5) << c.minDeg << " position " << k;
      if (std::fabs(limited) > 1e-9) {
        EXPECT_NEAR(v->DiffAzPlR[kk] / kDeg, limited < 0 ? -90 : 90, 1e-5) << c.minDeg << " position " << k;
      }
    }
    EXPECT_DOUBLE_EQ(pc.InclPlR, 5 * kDeg) << "the plane is put back";
    EXPECT_DOUBLE_EQ(pc.AzPlR, 3 * kDeg);
  }
}

TEST(VariantDiffuseTracking, UnlimitedTrackersInterpolateTheHorizonLossOverTheRotation) {
  auto v = NewVariant();
  TPlanCapteurs& pc = Plane(*v);
  pc.FieldType = ftUnlimTracking;
  pc.InclMin = -60 * kDeg;
  pc.InclMax = 60 * kDeg;
  FlatHorizon(*v, 10);
  v->CalculFacteursDiffus();
  ASSERT_EQ(v->NValDiffus, 7);
  // Flat in the middle: sin^2 of the grid's horizon height; at 60 degrees the band against an independent quadrature.
  EXPECT_NEAR(v->FHrzDiffusT[4], std::pow(std::sin(GridHeight(10)), 2), 0.002);
  EXPECT_NEAR(v->FHrzDiffusT[1], BandLoss(60 * kDeg, GridHeight(10)), 0.004);
  EXPECT_NEAR(v->FHrzDiffusT[7], v->FHrzDiffusT[1], 1e-6) << "a flat horizon is symmetric";
  // The rows' mutual shading adds to the horizon's.
  EXPECT_GT(v->FHrz_ShdDiffusT[1], v->FHrzDiffusT[1] - 0.004);

  struct Case {
    double tiltDeg, azDeg;
    double expected;
  } cases[] = {
      {60, -90, v->FHrzDiffusT[1]},                                 // a computed position
      {50, -90, (v->FHrzDiffusT[1] + v->FHrzDiffusT[2]) / 2},       // half-way between two
      {10, 90, 0.5 * v->FHrzDiffusT[4] + 0.5 * v->FHrzDiffusT[5]},  // the other side
      {75, 90, v->FHrzDiffusT[7]},                                  // beyond the last: the end value
  };
  for (const Case& c : cases) {
    v->GetFacteursDiffus(-1, c.tiltDeg * kDeg, c.azDeg * kDeg, 0, 0);
    EXPECT_NEAR(v->FHrzDiffus, c.expected, 1e-9) << c.tiltDeg << " " << c.azDeg;
  }
  // Between positions the loss is in between (a faulty nearest-position pick gives one of the ends).
  v->GetFacteursDiffus(-1, 30 * kDeg, -90 * kDeg, 0, 0);
  EXPECT_GT(v->FHrzDiffus, std::min(v->FHrzDiffusT[2], v->FHrzDiffusT[3]) + 1e-6);
  EXPECT_LT(v->FHrzDiffus, std::max(v->FHrzDiffusT[2], v->FHrzDiffusT[3]) - 1e-6);
}

// A horizon only on one side: the position computed facing it is the one read when the plane faces it.
TEST(VariantDiffuseTracking, UnlimitedTrackersReadTheSideTheyFace) {
  auto v = NewVariant();
  TPlanCapteurs& pc = Plane(*v);
  pc.FieldType = ftUnlimTracking;
  pc.InclMin = -60 * kDeg;
  pc.InclMax = 60 * kDeg;
  v->Horizon->Horizon.SetLine({{-150 * kDeg, 0}, {-90 * kDeg, 40 * kDeg}, {-30 * kDeg, 0}, {90 * kDeg, 0}});
  v->Horizon->Horizon.Calcul = 1;  // in use, as the input checks switch on a line
  v->CalculFacteursDiffus();
  ASSERT_GT(v->FHrzDiffusT[1], v->FHrzDiffusT[7] + 0.05) << "position 1 faces the horizon";
  v->GetFacteursDiffus(-1, 60 * kDeg, -90 * kDeg, 0, 0);
  EXPECT_NEAR(v->FHrzDiffus, v->FHrzDiffusT[1], 1e-9);
  v->GetFacteursDiffus(-1, 60 * kDeg, 90 * kDeg, 0, 0);
  EXPECT_NEAR(v->FHrzDiffus, v->FHrzDiffusT[7], 1e-9);
}

// Without their own shadings the other tracker kinds get one value, in a mean position.
TEST(VariantDiffuseTracking, OtherTrackersWithoutTheirShadingsUseOneMeanPosition) {
  struct Case {
    TFieldType kind;
    double tiltDeg, azDeg;
  } cases[] = {
      {ftTrackHorizAxis, 30, 10},   // (min + max) / 2 tilt, axis azimuth
      {ftTrackSunShield, 30, 10},   //
      {ftTrackTwoAxis, 30, -15},    // mean tilt, mean azimuth
      {ftTrackFrameNS, 30, 10},     // mean tilt, axis azimuth
      {ftTrackFrameEW, 30, 10},     //
      {ftTrackHorizNSAxis, 25, 0},  // the axis tilt, toward the equator
      {ftTrackTiltedAxis, 25, 0},   //
      {ftTrackVertAxis, 10, 0},     // the plane's tilt
  };
  for (const Case& c : cases) {
    auto v = NewVariant();
    TPlanCapteurs& pc = Plane(*v);
    pc.FieldType = c.kind;
    pc.InclMin = 10 * kDeg;
    pc.InclMax = 50 * kDeg;
    pc.AzimMin = -60 * kDeg;
    pc.AzimMax = 30 * kDeg;
    pc.AzimAxe = 10 * kDeg;
    pc.InclAxe = 25 * kDeg;
    FlatHorizon(*v, 10);
    v->CalculFacteursDiffus();
    ASSERT_EQ(v->NValDiffus, 1) << c.kind;
    EXPECT_EQ(v->NProfilDiffus, 0) << c.kind;
    EXPECT_NEAR(v->DiffInclPlR[1] / kDeg, c.tiltDeg, 1e-9) << c.kind;
    EXPECT_NEAR(v->DiffAzPlR[1] / kDeg, c.azDeg, 1e-9) << c.kind;
    EXPECT_NEAR(v->FHrzDiffusT[1], BandLoss(c.tiltDeg * kDeg, GridHeight(10)), 0.004) << c.kind;
    v->GetFacteursDiffus(-1, 70 * kDeg, 1.0, 0.3, 0.2);
    EXPECT_EQ(v->FHrzDiffus, v->FHrzDiffusT[1]) << c.kind;
  }
}

// Two-axis trackers with their own shadings: a grid of 4 tilts by 7 azimuths, read in two steps.
TEST(VariantDiffuseTracking, TwoAxisGridOfTwentyEightPositions) {
  auto v = NewVariant();
  TPlanCapteurs& pc = Plane(*v);
  pc.FieldType = ftTrackTwoAxis;
  pc.InclMin = 0;
  pc.InclMax = 60 * kDeg;
  pc.AzimMin = -90 * kDeg;
  pc.AzimMax = 90 * kDeg;
  v->Horizon->Horizon.SetLine({{-150 * kDeg, 0}, {-90 * kDeg, 40 * kDeg}, {-30 * kDeg, 0}, {90 * kDeg, 0}});
  v->Horizon->Horizon.Calcul = 1;  // in use, as the input checks switch on a line
  v->CalculFacteursDiffus(true);
  ASSERT_EQ(v->NValDiffus, 28);
  ASSERT_EQ(v->NProfilDiffus, 7);
  for (int k = 1; k <= 28; ++k) {
    const auto kk = static_cast<size_t>(k);
    EXPECT_NEAR(v->DiffTheta[kk] / kDeg, 20.0 * ((k - 1) % 4), 1e-9) << k;
    EXPECT_NEAR(v->DiffPhi[kk] / kDeg, -90 + 30.0 * ((k - 1) / 4), 1e-9) << k;
    EXPECT_NEAR(v->DiffInclPlR[kk], v->DiffTheta[kk], 1e-12) << k;
    EXPECT_NEAR(v->DiffAzPlR[kk], v->DiffPhi[kk], 1e-12) << k;
  }
  for (int b = 1; b <= 7; ++b) {
    EXPECT_NEAR(v->DiffProfilAzimDeg[static_cast<size_t>(b)], -90 + 30.0 * (b - 1), 1e-9);
    EXPECT_EQ(v->FHrz_DiffusProfil[static_cast<size_t>(b)]->Comment, std::to_string(-90 + 30 * (b - 1)) + ".0");
  }
  const std::string text = v->FactDiffusDisplayStr();
  EXPECT_EQ(text.rfind("Calcul Facteurs diffus, NValDiffus = 28, FieldType = TrackTwoAxis\r\nNegative azimuths", 0),
            0u);
  EXPECT_NE(text.find("\r\n\nPositive azimuths\r\nInclPlR             =   0.00,  20.00,  40.00,  60.00,   0.00,"),
            std::string::npos);
  // Entry of tilt index i (0..3) and azimuth index j (0..6).
  auto e = [&](int i, int j) { return v->FHrzDiffusT[static_cast<size_t>(4 * j + i + 1)]; };
  ASSERT_GT(e(3, 0), e(3, 6) + 0.05) << "facing the horizon loses more";
  struct Case {
    double tiltDeg, azDeg;
    double expected;
  } cases[] = {
      {40, -90, e(2, 0)},                                      // a node
      {50, -90, (e(2, 0) + e(3, 0)) / 2},                      // between two tilts
      {40, -75, (e(2, 0) + e(2, 1)) / 2},                      // between two azimuths
      {50, -75, (e(2, 0) + e(3, 0) + e(2, 1) + e(3, 1)) / 4},  // both
      {60, 120, e(3, 6)},                                      // beyond the last azimuth
  };
  for (const Case& c : cases) {
    v->GetFacteursDiffus(-1, c.tiltDeg * kDeg, c.azDeg * kDeg, 0, 0);
    EXPECT_NEAR(v->FHrzDiffus, c.expected, 1e-9) << c.tiltDeg << " " << c.azDeg;
  }
  // A flat module has no position of its own: no loss.
  v->GetFacteursDiffus(-1, 0, -90 * kDeg, 0, 0);
  EXPECT_EQ(v->FHrzDiffus, 0.0);
  EXPECT_EQ(v->FHrz_ShdDiffus, 0.0);

  v->RAZFacteursDiffus();
  EXPECT_EQ(v->NProfilDiffus, 0);
  EXPECT_EQ(v->FHrz_DiffusProfil[1], nullptr);
  v->GetFacteursDiffus(-1, 40 * kDeg, -90 * kDeg, 0, 0);
  EXPECT_EQ(v->FHrzDiffus, 0.0);
}

TEST(VariantDiffuseTracking, OldPlotVariableNumbersRenumbered) {
  auto v = NewVariant();
  struct Case {
    int major, minor, release;
    int in, out;
  } cases[] = {{3, 0, 8, 42, 41}, {3, 0, 8, 40, 42}, {3, 0, 9, 41, 43}, {3, 0, 8, 43, 44}, {3, 0, 8, 50, 51},
               {3, 0, 8, 51, 51}, {3, 0, 8, 39, 39}, {6, 0, 0, 42, 42}, {3, 1, 0, 40, 40}};
  for (const Case& c : cases) {
    v->SetVersion(TVersion{c.major, c.minor, c.release, 0});
    EXPECT_EQ(v->NoValRUpDate(c.in), c.out) << c.major << "." << c.minor << "." << c.release << " " << c.in;
  }
}

}  // namespace
}  // namespace tarvik
