// The spread of the field planes: the deviation histogram and the plane scatters, on scenes of rows of tables
// whose planes are known by construction.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "plot/engine/recording_canvas.h"
#include "plot/shading/orientations_plot.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/demo_roofs_scene.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {
namespace {

constexpr double kDeg = M_PI / 180.0;

void AddTable(TShdScene& bScene, double aTiltDeg, double aAzimDeg, double aX, double aSlopeDeg = 0) {
  auto t = std::make_unique<TShdTableField>(&bScene);
  t->LongShed = 4;
  t->LargShed = 2;
  t->Cadre = {0, 0, 0, 0};
  t->DInclin = aTiltDeg * kDeg;
  t->DAzimut = aAzimDeg * kDeg;
  t->BaseSlope = aSlopeDeg * kDeg;
  t->DOrigine = TPoint3D(aX, 0, 0);
  t->ConstruitObjet3D();
  bScene.AddObject(std::move(t));
}

TEST(ShdOrientationsPlot, IdenticalPlanesFillTheFirstOfTenBinsAndOnePointWidened) {
  TShdScene scene;
  for (int i = 0; i < 3; ++i) AddTable(scene, 25, 0, 6.0 * i);
  scene.FindOrientInFields(true);
  scene.RecomputeOrientations(false);
  ASSERT_EQ(scene.NOrient_Shd, 1);

  const TCurveSetContent h = ShdOrientationsContent(scene, tShdOrientPlotMode::opDeviationHisto, 1);
  ASSERT_EQ(h.Channels.size(), 1u);
  const auto& bins = h.Channels[0].Points;
  ASSERT_EQ(bins.size(), 10u) << "ten bins are kept even when empty";
  EXPECT_DOUBLE_EQ(bins[0].Y, 3);
  EXPECT_NEAR(bins[9].X, 1.8, 1e-12);
  for (size_t k = 1; k < bins.size(); ++k) EXPECT_EQ(bins[k].Y, 0) << k;

  const TCurveSetContent s = ShdOrientationsContent(scene, tShdOrientPlotMode::opAzimTilt, 1);
  ASSERT_EQ(s.Channels.size(), 1u);
  ASSERT_EQ(s.Channels[0].Points.size(), 3u);
  EXPECT_NEAR(s.Channels[0].Points[0].Y, 25, 1e-6);
  // One point: both axes opened by 0.9 degree on each side (the engine opens the tilt axis 5 % lower still).
  EXPECT_NEAR(s.AxisX.ValMin, -0.9, 1e-6);
  EXPECT_NEAR(s.AxisX.ValMax, 0.9, 1e-6);
  EXPECT_NEAR(s.AxisY.ValMax, 25.9, 1e-6);
  EXPECT_NEAR(s.AxisY.ValMin, 24.1, 1e-6);
  EXPECT_DOUBLE_EQ(s.AxisY.ExtMin, 0.05);
}

TEST(ShdOrientationsPlot, DeviationsBinnedByFifthsOfADegreeAndTwelveDegreesLeftOut) {
  TShdScene scene;
  // Tilts of 10, 11 and 40 degrees facing the equator, one orientation: about their mean plane (near 20 degrees)
  // the first two deviate by about 10 degrees and are binned by fifths of a degree; the third, near 20 degrees
  // away, lies beyond the 60 bins and is not counted.
  AddTable(scene, 10, 0, 0);
  AddTable(scene, 11, 0, 6);
  AddTable(scene, 40, 0, 12);
  scene.OrientTolerance = 45 * kDeg;
  scene.FindOrientInFields(true);
  scene.RecomputeOrientations(false);
  ASSERT_EQ(scene.NOrient_Shd, 1);
  const double mean = scene.OrientTilt(1) / kDeg;
  const TCurveSetContent h = ShdOrientationsContent(scene, tShdOrientPlotMode::opDeviationHisto, 1);
  ASSERT_EQ(h.Channels.size(), 1u);
  double counted = 0;
  for (const auto& p : h.Channels[0].Points) counted += p.Y;
  // Same azimuth: the angle between the planes is the difference of tilts.
  const double devs[] = {std::fabs(10 - mean), std::fabs(11 - mean), std::fabs(40 - mean)};
  int inRange = 0;
  for (double d : devs) {
    if (d >= 12) continue;
    ++inRange;
    const auto k = static_cast<size_t>(std::floor(d / 0.2));
    ASSERT_LT(k, h.Channels[0].Points.size());
    EXPECT_GE(h.Channels[0].Points[k].Y, 1) << "deviation " << d;
  }
  EXPECT_EQ(inRange, 2);
  EXPECT_EQ(counted, inRange);
}

TEST(ShdOrientationsPlot, EmptyFilterDrawsNothingAndAveragingIsGivenBack) {
  TShdScene scene;
  BuildDemoRoofsScene(scene);
  scene.FindOrientInFields(true);
  scene.RecomputeOrientations(false);
  for (auto mode : {tShdOrientPlotMode::opDeviationHisto, tShdOrientPlotMode::opAzimTilt})
    EXPECT_TRUE(ShdOrientationsContent(scene, mode, 7).Channels.empty()) << "orientation 7 holds no field";
  // Painted, the page holds the title alone: no frame, axis or grid line.
  TShdOrientationsPlot plot(scene);
  plot.NoOrient = 7;
  TRecordingCanvas canvas(1600, 1000);
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  EXPECT_TRUE(canvas.OfKind(TRecordedKind::rkLine).empty());
  EXPECT_TRUE(canvas.OfKind(TRecordedKind::rkPolyline).empty());
  EXPECT_EQ(canvas.Texts(), std::vector<std::string>{plot.Content.TitleLines.at(0)});
  scene.EnableOrientAverage();
  const bool on = scene.UsesOrientAverage();
  (void)ShdOrientationsContent(scene, tShdOrientPlotMode::opAzimTilt, 0);
  EXPECT_EQ(scene.UsesOrientAverage(), on);
  // Base-slope modes: the rows of tables with their slope across.
  TShdScene sloped;
  AddTable(sloped, 20, 0, 0, 3);
  AddTable(sloped, 20, 0, 6, 5);
  sloped.FindOrientInFields(true);
  const TCurveSetContent s = ShdOrientationsContent(sloped, tShdOrientPlotMode::opSlopeTilt, 0);
  ASSERT_EQ(s.Channels.size(), 1u);
  ASSERT_EQ(s.Channels[0].Points.size(), 2u);
  EXPECT_NEAR(s.Channels[0].Points[0].X, 3, 1e-9);
  EXPECT_NEAR(s.Channels[0].Points[1].X, 5, 1e-9);
  EXPECT_EQ(s.Channels[0].PointRadiusMm, 0.7);
}

}  // namespace
}  // namespace tarvik
