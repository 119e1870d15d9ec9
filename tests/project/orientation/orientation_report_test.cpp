// The collector plane's report section with a variant and its shading scene (through the plane's owner), the
// orientations taken from the scene, and the lazily computed diffuse distribution plot.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "meteo/meteo.h"
#include "project/orientation/orientation_report.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/units.h"

namespace tarvik {
namespace {

constexpr double kD = 0.01745329;

// A variant whose scene measures the rows as told.
class SceneOwner : public TCollPlaneOwner {
 public:
  int GetNTables() const override { return nTables; }
  double GetPitch(int, int, uint32_t& f) const override { return (f = pitchFlags, 5.0); }
  double GetWidth(uint32_t& f) const override { return (f = 0, 2.0); }
  double GetGCR(int, uint32_t& f) const override { return (f = 0, 0.4); }
  double GetInactivebands(int, uint32_t& f) const override { return (f = 0, 0.0); }
  double GetLimitAngle(int aOpt, uint32_t& f) const override { return (f = 0, aOpt == 0 ? lPlus : lMinus); }
  bool MeteoOptions(uint32_t& o) const override { return (o = metOptions, hasMeteo); }
  bool SceneTrackerAzimuth(double& d) const override { return (d = trackerAzim, hasTrackerField); }
  int nTables = 20;
  uint32_t pitchFlags = 0;
  double lPlus = 50 * kD, lMinus = -40 * kD;
  bool hasMeteo = false;
  uint32_t metOptions = 0;
  bool hasTrackerField = false;
  double trackerAzim = 0;
};

const TPrintOptions kDetails{TPrintOption::proPCShedTrackDetails};

TEST(OrientationReport, TrackerConfigurationFromTheScene) {
  struct Case {
    int nTables;
    bool withOwner;
    bool noScene, sizes;
  };
  const Case cases[] = {{20, true, false, true}, {0, true, true, false}, {1, true, false, false}, {20, false, false, false}};
  for (const Case& c : cases) {
    SceneOwner owner;
    owner.nTables = c.nTables;
    TPlanCapteurs p;
    p.FieldType = ftTrackHorizNSAxis;
    p.SetDefaultValues();
    if (c.withOwner) p.SetOwner(&owner);
    const TReportBlockContent s = OrientationReportSection(p, kDetails);
    const TReportBlockContent* cfg = s.Find("TPlanCapteursShedTrackDetails");
    EXPECT_EQ(cfg != nullptr, c.withOwner) << c.nTables;
    if (cfg == nullptr) continue;
    EXPECT_EQ(cfg->FindLine(T("No3DSceneDef", toCapital)) != nullptr, c.noScene);
    EXPECT_EQ(s.Find("TPlanCapteursTrackerSizes") != nullptr, c.sizes);
  }
}

TEST(OrientationReport, RotationLimitsAndLimitAngles) {
  struct Case {
    double phiMin, phiMax, lMinus, lPlus;
    std::string limits, angles;
  };
  const Case cases[] = {
      {-60, 60, -40, 50, "-/+ 60.0", "-40.0 / +50.0"},
      {-50, 60, -50, 40, "-50.0 / 60.0", "-/+ 40.0"},  // a negative sum shows the positive side only
  };
  for (const Case& c : cases) {
    SceneOwner owner;
    owner.lMinus = c.lMinus * kD;
    owner.lPlus = c.lPlus * kD;
    TPlanCapteurs p;
    p.FieldType = ftTrackHorizNSAxis;
    p.SetDefaultValues();
    p.AzimMin = c.phiMin * kD;
    p.AzimMax = c.phiMax * kD;
    p.SetOwner(&owner);
    const TReportBlockContent s = OrientationReportSection(p, kDetails);
    const TReportLine* lim = s.FindLine(T("PhiMinMax", toCapital));
    ASSERT_NE(lim, nullptr);
    EXPECT_EQ(lim->Value, c.limits);
    const TReportBlockContent* la = s.Find("TPlanCapteursLimitAngle");
    ASSERT_NE(la, nullptr);
    ASSERT_FALSE(la->Lines.empty());
    EXPECT_EQ(la->Lines[0].Value, c.angles);
    const TReportLine* gcr = s.FindLine(T("GroundCovRatio") + " (GCR)");
    ASSERT_NE(gcr, nullptr);
    EXPECT_EQ(gcr->Value, "40.0");
  }
}

// A two-axis tracker of concentrating modules: its acceptance angles in the section's angle form (at most one
// decimal, no trailing zero) with the degree unit.
TEST(OrientationReport, ConcentratorAcceptanceAngles) {
  struct Concentrating : SceneOwner {
    bool IsConcentrating() const override { return true; }
    bool AcceptAngles(double& bFull, double& bNull) const override { return (bFull = 2.0, bNull = 1.64, true); }
  } owner;
  TPlanCapteurs p;
  p.FieldType = ftTrackTwoAxis;
  p.SetDefaultValues();
  p.SetOwner(&owner);
  const TReportBlockContent s = OrientationReportSection(p, TPrintOptions{TPrintOption::proPCOrientation});
  const TReportBlockContent* o = s.Find("TPlanCapteursOrientation");
  ASSERT_NE(o, nullptr);
  const auto* line = o->FindLine(T("AcceptAngle_Short"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Value, "2 /Lim 1.6");
  EXPECT_EQ(line->Unit, TUnits::UName(uiDeg));
}

TEST(OrientationReport, DiffuseModelOfTheMeteo) {
  struct Case {
    uint32_t options;
    std::string text;
  };
  const Case cases[] = {
      {0, "Erbs"},
      {MetOpts({meoDNIMeasured, meoDiffHorMeas}), T("DNIImported", toCapital)},
      {MetOpt(meoDiffHorMeas), T("Imported_masc", toCapital)},
      {MetOpt(meoSynthetic), "Perez, Meteonorm"},
      {MetOpts({meoUndef_3, meoSynthetic}), "Erbs, " + T("MonthlyRenorm")},
  };
  for (const Case& c : cases) {
    SceneOwner owner;
    owner.hasMeteo = true;
    owner.metOptions = c.options;
    TPlanCapteurs p;
    p.SetOwner(&owner);
    const TReportBlockContent s = OrientationReportSection(p, TPrintOptions{TPrintOption::proPCModels});
    const TReportLine* l = s.FindLine(T("Diffuse", toCapital));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Value, c.text);
  }
  // Without a variant: no transposition and no diffuse line.
  TPlanCapteurs p;
  EXPECT_EQ(OrientationReportSection(p, TPrintOptions{TPrintOption::proPCModels}).FindLine(T("Transposition", toCapital)),
            nullptr);
}

TEST(OrientationReport, OrientationsFromTheScene) {
  SceneOwner owner;
  TPlanCapteurs scene;
  scene.FieldType = ftTrackTiltedAxis;
  scene.SetDefaultValues();
  scene.SetBacktracking(true);
  TPlanCapteurs p;
  p.SetOwner(&owner);
  EXPECT_TRUE(p.SetTrackingOrientations(scene, 10 * kD, 15 * kD));
  EXPECT_EQ(p.FieldType, ftTrackTiltedAxis);
  EXPECT_DOUBLE_EQ(p.InclAxe, 15 * kD);
  EXPECT_DOUBLE_EQ(p.AzimAxe, 10 * kD);
  EXPECT_DOUBLE_EQ(p.InclPlRDefault, 15 * kD);
  EXPECT_TRUE(p.IsBacktracking());
  EXPECT_NE(p.Calcul & kPCTrackingFromScene, 0u);
  EXPECT_EQ(p.Owner(), &owner);
  // The same scene again changes nothing.
  EXPECT_FALSE(p.SetTrackingOrientations(scene, 10 * kD, 15 * kD));
  EXPECT_EQ(p.Calcul & kPCTrackingFromScene, 0u);
  // A vertical-axis tracker takes the scene's tilt as its plane tilt.
  scene.FieldType = ftTrackVertAxis;
  p.SetTrackingOrientations(scene, 0, 30 * kD);
  EXPECT_DOUBLE_EQ(p.InclMin, 30 * kD);
  // The azimuth offset of the scene's tracker field, 0 without one.
  EXPECT_EQ(p.SetAzimShdObject(), 0.0);
  owner.hasTrackerField = true;
  owner.trackerAzim = 3 * kD;
  EXPECT_DOUBLE_EQ(p.SetAzimShdObject(), 3 * kD);
}

TEST(OrientationReport, DiffuseDistributionComputedOncePerTilt) {
  TOrientParams o;
  o.InstTilt = 30 * kD;
  TDiffuseDistribPlot plot(o);
  const TCurveSetContent a = plot.Paint();
  EXPECT_EQ(a.BarWidth, 0.6);  // each class's bar over its middle 60 %
  plot.Paint();
  EXPECT_EQ(plot.Computations(), 1);
  // Switching to the albedo without a reset keeps the sky values under the albedo title.
  plot.DistribMode = 2;
  const TCurveSetContent b = plot.Paint();
  EXPECT_EQ(plot.Computations(), 1);
  EXPECT_EQ(b.TitleLines[0], T("AlbedoFromGroundLevel", toCapital));
  EXPECT_EQ(b.Channels[0].Points[3].Y, a.Channels[0].Points[3].Y);
  plot.Reset();
  plot.Paint();
  EXPECT_EQ(plot.Computations(), 2);
  // A plane of 2 degrees sees no ground.
  plot.Orient.InstTilt = 2 * kD;
  const TCurveSetContent flat = plot.Paint();
  for (const TContentPoint& pt : flat.Channels[0].Points) EXPECT_EQ(pt.Y, 0.0);
}

// Titles of a plane in the interface language: the parts each option adds.
TEST(OrientationReport, PlaneTitles) {
  const std::string deg = TUnits::UName(uiDeg);
  TPlanCapteurs fixed;
  fixed.FieldType = ftFixedPlane;
  fixed.InclPlR = 0;
  EXPECT_EQ(fixed.TitrePlan(0), "");
  EXPECT_EQ(fixed.TitrePlan(1), T("HorizontalPlane"));
  fixed.InclPlR = 30 * kD;
  const std::string t = fixed.TitrePlan(0);
  EXPECT_EQ(t.rfind(T("FixedPlane", toCapital), 0), 0u) << t;
  EXPECT_NE(t.find("30" + deg), std::string::npos) << t;
  EXPECT_NE(t.find("0" + deg), std::string::npos) << t;

  TPlanCapteurs seasonal;
  seasonal.FieldType = ftSeasonalTilt;
  seasonal.WinterMonths = 0b111000000111;  // October to March
  const std::string north = seasonal.TitrePlan(18);
  const std::string months = MonthName(10, 4, true) + "-" + MonthName(11, 4, true) + "-" + MonthName(12, 4, true) +
                             "-" + MonthName(1, 4, true) + "-" + MonthName(2, 4, true) + "-" + MonthName(3, 4, true);
  EXPECT_EQ(north.substr(north.size() - months.size()), months) << north;
  seasonal.WinterMonths = 0;
  EXPECT_EQ(seasonal.TitrePlan(18).back(), ';');

  TPlanCapteurs ns;
  ns.FieldType = ftTrackHorizNSAxis;
  ns.SetDefaultValues();
  EXPECT_EQ(ns.TitrePlan(2), "");
  EXPECT_EQ(ns.TitrePlan(6).rfind(", ", 0), 0u);
  TPlanCapteurs twoAxes;
  twoAxes.FieldType = ftTrackTwoAxis;
  EXPECT_EQ(twoAxes.TitrePlan(2), T("TrackingPlaneTwoAxes"));
}

}  // namespace
}  // namespace tarvik
