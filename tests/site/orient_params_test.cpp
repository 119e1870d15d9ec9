#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "site/orient_calc.h"
#include "site/orient_params.h"
#include "site/horizon.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

constexpr double kD = kOrDeg;

std::string WriteBlock(TOrientParams& o) {
  TOrientParamsRW rw(&o);
  auto st = TDOSStr::FromString({}, dosCreate);
  rw.Write(*st);
  return st->TakeText();
}

tErrorRec ReadBlock(const std::string& text, TOrientParams& o) {
  TOrientParamsRW rw(&o);
  auto st = TDOSStr::FromString(text);
  return rw.Read(*st);
}

TEST(OrientParams, DefaultsByKindAndTheKindSetter) {
  TOrientParams o;
  EXPECT_EQ(o.FieldType(), ftFixedPlane);
  EXPECT_NEAR(o.InstTilt, 20 * kD, 1e-12);
  EXPECT_NEAR(o.DefaultTilt, 30 * kD, 1e-12);
  EXPECT_FALSE(o.UsesElectricalEffect);
  o.SetFieldType(ftTrackHorizAxis);
  EXPECT_NEAR(o.Tilt, 25 * kD, 1e-12);
  EXPECT_NEAR(o.MinTilt, -30 * kD, 1e-12);
  EXPECT_NEAR(o.MaxTilt, 80 * kD, 1e-12);
  o.Tilt = 0.1;
  o.SetFieldType(ftTrackHorizAxis);  // the same kind changes nothing
  EXPECT_EQ(o.Tilt, 0.1);
  o.SetFieldType(ftTrackTiltedAxis);
  EXPECT_NEAR(o.AxisTilt, 10 * kD, 1e-12);
  EXPECT_EQ(o.WindStowTresh, 12.0);
  o.SetFieldType(ftSeasonalTilt);
  EXPECT_EQ(o.WinterMonths, 3591);
}

TEST(OrientParams, AccessorsAnswerOnlyForTheirKinds) {
  TOrientParams o;
  o.SetFieldType(ftTrackHorizNSAxis);
  EXPECT_NEAR(o.GetTrackPhiMin(), -60 * kD, 1e-12);
  o.SetAxisTilt(0.3);
  EXPECT_EQ(o.AxisTilt, 0.0);
  o.SetFieldType(ftTrackHorizAxis);
  EXPECT_TRUE(std::isnan(o.GetTrackPhiMin()));
  EXPECT_EQ(o.GetAxisTilt(), 0.0);
  o.SetFieldType(ftTrackFrameEW);
  o.SetTrackTiltMin(0.2);
  EXPECT_EQ(o.FrameMinTilt, 0.2);
  o.SetFieldType(ftTrackFrameNS);
  EXPECT_NEAR(o.GetTrackPhiMax(), 60 * kD, 1e-12);
  o.SetFieldType(ftTrackVertAxis);
  EXPECT_NEAR(o.GetPlaneTilt(), 30 * kD, 1e-12);
  EXPECT_FALSE(o.SupportsBacktracking());
}

TEST(OrientParams, WidthsGroundCoverAndLimitProfileAngle) {
  TOrientParams o;
  o.SetFieldType(ftSheds);
  EXPECT_NEAR(o.GCR(false), 3.0 / 6.6, 1e-12);
  o.Pitch = 0.005;
  EXPECT_EQ(o.GCR(false), 0.0);
  o.Pitch = 6.6;
  o.InstTilt = 0;
  EXPECT_EQ(o.AngPrfLimSheds(6.6, false), 0.0);
  o.InstTilt = 20 * kD;
  EXPECT_NEAR(o.AngPrfLimSheds(6.6, false),
              std::atan(3.02 * std::sin(20 * kD) / (6.6 - 3.02 * std::cos(20 * kD))), 1e-12);
  // The pitch of a wanted limit angle brings that angle back.
  const double pitch = o.Pitch_AngPrfLim(15 * kD);
  EXPECT_NEAR(o.AngPrfLimSheds(pitch, false), 15 * kD, 1e-3);
  // Nearly flat rows: no solver, width x (1 + cos).
  o.InstTilt = 0.5 * kD;
  EXPECT_NEAR(o.Pitch_AngPrfLim(15 * kD), o.ShedWidth() * (1 + std::cos(15 * kD)), 1e-12);
  TOrientParams t;
  t.SetFieldType(ftTrackHorizAxis);
  EXPECT_EQ(t.GCR(false), 0.0);
}

TEST(OrientParams, ComparisonByKindAndInstantaneousFields) {
  TOrientParams a, b;
  a.SetFieldType(ftTrackHorizAxis);
  b.SetFieldType(ftTrackHorizAxis);
  b.InstTilt += 0.1;
  EXPECT_EQ(a.IsEqual(b, false), 0u);
  EXPECT_EQ(a.IsEqual(b, true), 1u << 5);
  a.SetFieldType(ftTrackVertAxis);
  b.SetFieldType(ftTrackVertAxis);
  b.InstTilt += 0.1;
  EXPECT_EQ(a.IsEqual(b, false), 1u << 1);
  b.SetFieldType(ftSheds);
  EXPECT_EQ(a.IsEqual(b, true), 1u);
}

TEST(OrientParams, TaggedBlockByKind) {
  TOrientParams flat;
  flat.SetFieldType(ftHorizontal);
  EXPECT_EQ(WriteBlock(flat), "End of TOrientParams\r\n");

  TOrientParams sheds;
  sheds.SetFieldType(ftSheds);
  const std::string text = WriteBlock(sheds);
  const char* order[] = {"FieldType=Sheds", "NSheds=5",   "Pitch=6.600",          "CollectorWidth=3.000",
                         "TopBandWidth=0.020", "BottomBandWidth=0.020", "UsesElectricalEffect", "NModInWidth=3",
                         "CellWidth=0.156", "End of TOrientParams"};
  size_t at = 0;
  for (const char* tag : order) {
    const size_t p = text.find(tag, at);
    ASSERT_NE(p, std::string::npos) << tag << " in\n" << text;
    at = p;
  }
  EXPECT_EQ(text.find("Tilt="), std::string::npos);
  EXPECT_EQ(text.find("ModuleOrient"), std::string::npos);

  TOrientParams tr;
  tr.SetFieldType(ftTrackHorizNSAxis);
  tr.AxisAzim = 10 * kD;
  tr.NSheds = 10;
  tr.UsesWindStow = true;
  const std::string t2 = WriteBlock(tr);
  EXPECT_NE(t2.find("AxisAzim=0.175"), std::string::npos) << t2;  // radians in the file
  EXPECT_NE(t2.find("AxisTilt=0.0"), std::string::npos);
  EXPECT_NE(t2.find("NSheds=10"), std::string::npos);
  TOrientParams back;
  ASSERT_TRUE(ReadBlock(t2, back).IsEmpty());
  EXPECT_EQ(back.FieldType(), ftTrackHorizNSAxis);
  EXPECT_NEAR(back.AxisAzim, 0.175, 1e-12);
  EXPECT_EQ(back.NSheds, 10);
  EXPECT_TRUE(back.UsesWindStow);
  EXPECT_NEAR(back.MinPhi, -60 * kD, 1e-6);
  // Reading the kind keeps the fields the block lacks: an empty block leaves the reader's record as it was.
  TOrientParams keep;
  keep.SetFieldType(ftSunShields);
  keep.Pitch = 9;
  ASSERT_FALSE(ReadBlock("End of TOrientParams\r\n", keep).HasFatalError());
  EXPECT_EQ(keep.FieldType(), ftSunShields);
  EXPECT_EQ(keep.Pitch, 9.0);
}

TEST(OrientParams, TitlesAndDescriptions) {
  TOrientParams o;
  o.InstTilt = 0;
  EXPECT_EQ(o.Title(0), "");
  EXPECT_EQ(o.Title(1), T("HorizontalPlane"));
  o.InstTilt = 30 * kD;
  const std::string fixed = o.Title(0);
  EXPECT_EQ(fixed.rfind(T("FixedPlane", toCapital), 0), 0u) << fixed;
  EXPECT_NE(fixed.find("30°"), std::string::npos) << fixed;
  EXPECT_NE(fixed.find("0°"), std::string::npos) << fixed;
  // A northern winter from October to March is one run; in the south the months go from January.
  TOrientParams s;
  s.SetFieldType(ftSeasonalTilt);
  const auto m = [](int k) { return MonthName(k, 4, true); };
  const std::string north = s.Title(18, 1), south = s.Title(18, -1);
  EXPECT_NE(north.find(";" + m(10) + "-" + m(11) + "-" + m(12) + "-" + m(1) + "-" + m(2) + "-" + m(3)), std::string::npos)
      << north;
  EXPECT_NE(south.find(";" + m(1) + "-" + m(2) + "-" + m(3) + "-" + m(10) + "-" + m(11) + "-" + m(12)), std::string::npos)
      << south;
  EXPECT_NE(north.back(), '-');
  s.WinterMonths = 0;
  EXPECT_EQ(s.Title(18).back(), ';');
  TOrientParams ns;
  ns.SetFieldType(ftTrackHorizNSAxis);
  EXPECT_EQ(ns.Title(2), "");
  EXPECT_EQ(ns.Title(6).rfind(", ", 0), 0u);
  EXPECT_EQ(ns.DisplayStr(0), "");
  EXPECT_NE(ns.DisplayStr(2).find("No Backtracking"), std::string::npos);
  // A vertical-axis tracker's rotation runs between its phi limits.
  TOrientParams va;
  va.SetFieldType(ftTrackVertAxis);
  va.MinPhi = -60 * kD;
  va.MaxPhi = 70 * kD;
  va.MinAzim = -10 * kD;
  va.MaxAzim = 10 * kD;
  const std::string vert = va.Title(6);
  EXPECT_NE(vert.find("-60°"), std::string::npos) << vert;
  EXPECT_NE(vert.find("70°"), std::string::npos) << vert;
  EXPECT_EQ(vert.find("-10°"), std::string::npos) << vert;
  // A two-axis tracker of concentrating modules tells so, with their acceptance angles.
  TOrientTextData two;
  two.Kind = ftTrackTwoAxis;
  two.Concentrating = true;
  two.FullAcceptAngle = 1.0;
  two.NullAcceptAngle = 2.5;
  const std::string conc = OrientTitle(two, 2);
  EXPECT_NE(conc.find(T("Concentration")), std::string::npos) << conc;
  EXPECT_NE(conc.find("1.0° /Lim 2.5°"), std::string::npos) << conc;
  two.Concentrating = false;
  EXPECT_EQ(OrientTitle(two, 2), T("TrackingPlaneTwoAxes"));
}

TEST(DiffuseIntegral, IsotropicSkyViewAndAttenuations) {
  // The sky view factor of a plane tilted b is (1 + cos b) / 2.
  for (double tiltDeg : {0.0, 30.0, 60.0, 90.0}) {
    TOrientParams o;
    o.InstTilt = tiltDeg * kD;
    EXPECT_NEAR(TOrientCalc::IntegraleDiffus(o, 0, 30, 48), (1 + std::cos(tiltDeg * kD)) / 2, 0.01) << tiltDeg;
    EXPECT_EQ(TOrientCalc::IntegraleDiffus(o, 10, 20, 30), 1.0);
  }
  TOrientParams flat;
  flat.InstTilt = 0;
  EXPECT_EQ(TOrientCalc::IntegraleDiffus(flat, 12, 20, 30), 1.0);  // a flat plane sees no ground
  TOrientParams o;
  o.InstTilt = 30 * kD;
  EXPECT_EQ(TOrientCalc::IntegraleDiffus(o, 1, 20, 30), 1.0);  // no IAM given
  EXPECT_EQ(TOrientCalc::IntegraleDiffus(o, 4, 20, 30), 1.0);  // no horizon given
  // An IAM of cos(incidence) on every cell: the integral of cos^2 over cos, 2/3 for a flat plane.
  TFctObjet3Var iam{nullptr, [](void*, double c, double, double) { return c; }};
  TOrientParams h0;
  h0.InstTilt = 0;
  EXPECT_NEAR(TOrientCalc::IntegraleDiffus(h0, 1, 60, 60, iam), 2.0 / 3.0, 0.005);
  // A horizon higher than the whole sky seen.
  THorizon wall;
  wall.SetLine({{-3.1, 1.56}, {0, 1.56}, {3.1, 1.56}});
  EXPECT_NEAR(TOrientCalc::IntegraleDiffus(o, 4, 20, 30, {}, &wall), 0.0, 1e-12);
  // Sheds shade the sky near the horizon in front of them.
  TOrientParams sheds;
  sheds.SetFieldType(ftSheds);
  sheds.InstTilt = 30 * kD;
  const double f = TOrientCalc::IntegraleDiffus(sheds, 2, 18, 30);
  EXPECT_GT(f, 0.8);
  EXPECT_LT(f, 1.0);
}

// The ground's light reaches a vertical plane through a modifier taken at the incidence of the horizon point of each
// cell's azimuth: with a modifier equal to the cosine, the integral of cos^2 az cos^2 h over cos az cos^2 h gives
// pi / 4 (a cell's own incidence would give pi / 3 / (pi / 2) = 2 / 3). A horizon of 30 degrees all around cuts the
// ground's light by sin^2 30 = 1 / 4 at every azimuth: option 14 keeps 3 / 4, and nothing when its share is 0.
TEST(DiffuseIntegral, GroundCellsAndTheHorizonsAlbedo) {
  TOrientParams v;
  v.InstTilt = 90 * kD;
  TFctObjet3Var iam{nullptr, [](void*, double c, double, double) { return c; }};
  EXPECT_NEAR(TOrientCalc::IntegraleDiffus(v, 11, 40, 60, iam), 3.14159265358979 / 4, 0.005);
  THorizon ring;
  ring.SetLine({{-90 * kD, 30 * kD}, {0, 30 * kD}, {90 * kD, 30 * kD}, {180 * kD, 30 * kD}});
  EXPECT_NEAR(ring.FracAlbedoEff(0.3), 0.75, 1e-6);
  TOrientParams o;
  o.InstTilt = 30 * kD;
  EXPECT_NEAR(TOrientCalc::IntegraleDiffus(o, 14, 20, 30, {}, &ring), 0.75, 1e-6);
  EXPECT_EQ(TOrientCalc::IntegraleDiffus(o, 14, 20, 30), 1.0);  // no horizon given
  ring.CalculFDiffus(30 * kD, 0);
  EXPECT_NEAR(ring.FHPAlbedo, 0.75, 1e-6);
  ring.FracAlbedo = 0;
  ring.CalculFDiffus(30 * kD, 0);
  EXPECT_NEAR(ring.FHPAlbedo, 1.0, 1e-12);
  THorizon flat;
  flat.CalculFDiffus(30 * kD, 0);
  EXPECT_NEAR(flat.FHPAlbedo, 1.0, 1e-12);
}

TEST(DiffuseIntegral, DistributionByIncidenceSumsToOne) {
  TOrientParams o;
  o.InstTilt = 30 * kD;
  std::vector<double> d(19, 0.0);
  TOrientCalc::DiffusDistrib_AngInc(o, 1, 40, 90, 18, d);
  double sum = 0;
  for (int k = 0; k < 18; ++k) sum += d[static_cast<size_t>(k)];
  EXPECT_NEAR(sum, 1.0, 1e-9);
  // A plane of 2 degrees sees no ground.
  o.InstTilt = 2 * kD;
  EXPECT_EQ(TOrientCalc::DiffusDistrib_AngInc(o, 2, 40, 90, 18, d), 1.0);
  for (int k = 0; k < 18; ++k) EXPECT_EQ(d[static_cast<size_t>(k)], 0.0);
}

// The distribution tells the developer its norm beside the sky view's closed form pi (1 + cos tilt) / 2, and its
// classes.
TEST(DiffuseIntegral, DistributionByIncidenceLogsItsNormAndClasses) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tarvik_distrib_log_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().TestMode = false;  // developer lines are written in debug mode, and kept out of the tests' logs
  RuntimeEnv().Debug = true;
  SetGlobalLog(std::make_unique<TLogFile>(dir.string() + "/", 16, 20, 5, 5));
  TOrientParams o;
  o.InstTilt = 2 * kD;  // no ground seen: norm 1, every class 0
  std::vector<double> d(4, 0.0);
  TOrientCalc::DiffusDistrib_AngInc(o, 2, 10, 20, 3, d);
  CloseGlobalLog();
  RuntimeEnv() = saved;
  std::string log;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::remove_all(dir);
  char closed[32];
  std::snprintf(closed, sizeof closed, "%.3f", (std::cos(2 * kD) + 1) * M_PI / 2);
  EXPECT_NE(log.find(std::string("InclPlR = 2.0, DiffusNorm =1.000, DiffusPL = 0.000, Pi * (1+CosI)/2 = ") + closed),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Distrib =  0.00  0.00  0.00 "), std::string::npos) << log;
}

}  // namespace
}  // namespace tarvik
