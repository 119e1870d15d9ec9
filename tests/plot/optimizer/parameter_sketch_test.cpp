// The pictures of the optimisation tool's parameters: where the rows of a pitch picture stand (the whole range at
// one scale, or broken when a table would shrink under 5 mm), the compass turned for the hemisphere, a GCR range
// turned into the pitches of its tables, a tilt range given backwards.
#include "plot/optimizer/parameter_sketch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plot/engine/recording_canvas.h"

namespace tarvik {
namespace {

constexpr double kDeg = 0.017453292519943295;

TEST(ParameterSketch, RowsOfAPitchRangeAtOneScaleOrBroken) {
  // 4 m to 40 m of 2 m tables at 30 degrees in 60 mm: at one scale the tables would be 2.9 mm long, so the picture
  // keeps the smallest pitch to scale (54 mm / (4 + 2 x 2 cos 30) = 7.235 mm a metre) and breaks before the third.
  TPitchSketchLayout l = PitchSketchLayout(60, 40, 4, 40, 2, 30 * kDeg);
  EXPECT_NEAR(l.Scale, 54.0 / (4 + 4 * std::cos(30 * kDeg)), 1e-9);
  EXPECT_NEAR(l.X1, 28.94, 0.01);
  EXPECT_NEAR(l.X2, 60 - 2 * l.Scale * std::cos(30 * kDeg), 1e-9);
  EXPECT_NEAR(l.X2, 47.47, 0.01);
  EXPECT_FALSE(l.BreakBefore1);
  EXPECT_TRUE(l.BreakBefore2);
  // 2 m to 4 m of 1 m flat tables: one scale, 60 mm / (4 + 1) m = 12 mm a metre; 10 mm of height cap it at
  // 10 / max(1 x sin 0, 1) = 10 mm a metre (a flat table counts a rise of 1 m).
  l = PitchSketchLayout(60, 40, 2, 4, 1, 0);
  EXPECT_DOUBLE_EQ(l.Scale, 12);
  EXPECT_DOUBLE_EQ(l.X1, 24);
  EXPECT_DOUBLE_EQ(l.X2, 48);
  EXPECT_FALSE(l.BreakBefore1 || l.BreakBefore2);
  EXPECT_DOUBLE_EQ(PitchSketchLayout(60, 10, 2, 4, 1, 0).Scale, 10);
  // Neither pitch fits a 5 mm table: a break before both.
  l = PitchSketchLayout(30, 40, 50, 400, 1, 0);
  EXPECT_TRUE(l.BreakBefore1 && l.BreakBefore2);
  EXPECT_DOUBLE_EQ(l.X1, l.X2 / 2);
}

TEST(ParameterSketch, CompassFacesTheEquatorInBothHemispheres) {
  struct Case {
    int SgnLat;
    double Nominal, From, To;  // degrees
  } const cases[] = {{1, -90, -150, -60}, {-1, -90, -120, -30}};
  for (const Case& c : cases) {
    const TAzimSketchAngles a = AzimSketchAngles(0, 60, -30, c.SgnLat);
    EXPECT_NEAR(a.Nominal / kDeg, c.Nominal, 1e-3) << c.SgnLat;  // azimuth 0 points down: to the equator
    EXPECT_NEAR(a.From / kDeg, c.From, 1e-3) << c.SgnLat;
    EXPECT_NEAR(a.To / kDeg, c.To, 1e-3) << c.SgnLat;
  }
  // Drawn: "N" above "S" in the north, below it in the south (pixels grow downwards).
  for (int sgn : {1, -1}) {
    TRecordingCanvas canvas(400, 300);
    TParameterSketch s(tPlotMode::pmBitMap, 5, 5, 5, 5);
    s.SetCanvas(&canvas, tPlotMode::pmBitMap);
    s.SgnLat = sgn;
    s.Show(TSketchKind::skAzimuth, {-30, 60, 4, true}, 0);
    s.Paint();
    const TRecordedPrimitive* n = canvas.FindText("N");
    const TRecordedPrimitive* south = canvas.FindText("S");
    ASSERT_TRUE(n != nullptr && south != nullptr) << sgn;
    EXPECT_EQ(n->Points.front().Y < south->Points.front().Y, sgn > 0) << sgn;
  }
}

TEST(ParameterSketch, GCRRangeGivesThePitchesOfItsTablesAndRangesMayComeBackwards) {
  // 30 % to 60 % of a 2 m table: pitches of 2 / 0.6 = 3.33 m (second table) and 2 / 0.3 = 6.67 m (third).
  TRecordingCanvas canvas(900, 500);
  TParameterSketch s(tPlotMode::pmBitMap, 5, 5, 5, 5);
  s.SetCanvas(&canvas, tPlotMode::pmBitMap);
  s.Show(TSketchKind::skGCR, {30, 60, 4, true}, 5, 5, 25 * kDeg, 2);
  s.Paint();
  const TPitchSketchLayout& l = s.LastPitchLayout();
  ASSERT_FALSE(l.BreakBefore1 || l.BreakBefore2);
  EXPECT_NEAR(l.X1 / l.Scale, 2 / 0.6, 1e-9);
  EXPECT_NEAR(l.X2 / l.Scale, 2 / 0.3, 1e-9);
  // A tracker's tables are drawn at 10 degrees whatever the nominal tilt: the same pitches, another scale.
  s.SketchType = TSketchType::sktTracker;
  s.Paint();
  EXPECT_NEAR(s.LastPitchLayout().X1 / s.LastPitchLayout().Scale, 2 / 0.6, 1e-9);

  // A tilt range typed from 40 down to 10 draws the same lines as 10 to 40.
  const auto lines = [](double aMin, double aMax) {
    TRecordingCanvas c(400, 300);
    TParameterSketch t(tPlotMode::pmBitMap, 5, 5, 5, 5);
    t.SetCanvas(&c, tPlotMode::pmBitMap);
    t.Show(TSketchKind::skTilt, {aMin, aMax, 4, true}, 20 * kDeg);
    t.Paint();
    std::vector<std::vector<TPixPoint>> out;
    for (const TRecordedPrimitive& p : c.Items)
      if (p.Kind == TRecordedKind::rkLine || p.Kind == TRecordedKind::rkPolyline) out.push_back(p.Points);
    return out;
  };
  const auto forward = lines(10, 40), backward = lines(40, 10);
  // The range's figures with 3 significant digits: a minimum of 0 reads "0", not a row of zeros.
  {
    TRecordingCanvas c(400, 300);
    TParameterSketch t(tPlotMode::pmBitMap, 5, 5, 5, 5);
    t.SetCanvas(&c, tPlotMode::pmBitMap);
    t.Show(TSketchKind::skPitch, {0.5, 12.25, 4, true}, 4.5, 4.5, 0, 2);
    t.Paint();
    EXPECT_NE(c.FindText("0.5" + TUnits::UName(uim)), nullptr);
    EXPECT_NE(c.FindText("12.3" + TUnits::UName(uim)), nullptr);
    EXPECT_NE(c.FindText("4.5" + TUnits::UName(uim)), nullptr);
  }
  ASSERT_FALSE(forward.empty());
  // The value block holds the same two texts in the other order, so the drawing keeps its width.
  EXPECT_EQ(forward, backward);
}

}  // namespace

// The margins as millimetres, fractions and edges of the drawing area, each kept in step with the others; the
// frame drawn around that area with the drawing's right limit.
TEST(ParameterSketch, MarginsReadAndWrittenEveryWayAndTheFrameDrawn) {
  TRecordingCanvas canvas(400, 300);
  TParameterSketch s(tPlotMode::pmBitMap, 5, 5, 5, 5);
  s.SetCanvas(&canvas, tPlotMode::pmBitMap);
  s.Paint();
  ASSERT_GT(s.PageX, 0);
  ASSERT_GT(s.PageY, 0);
  EXPECT_NEAR(s.MrgTop(), 5, 1e-9);
  EXPECT_NEAR(s.FracMrgLeft(), 5 / s.PageX, 1e-12);
  s.SetFracMrgBottom(0.25);
  EXPECT_NEAR(s.AbsMrgBottom(), s.PageY / 4, 1e-9);
  EXPECT_NEAR(s.MrgBottom(), s.PageY / 4, 1e-9);
  s.SetAbsMrgRight(s.PageX - 12);
  EXPECT_NEAR(s.MrgRight(), 12, 1e-9);
  s.SetAbsMrgTop(s.PageY - 7);
  EXPECT_NEAR(s.MrgTop(), 7, 1e-9);
  s.SetMrgLeft(9);
  EXPECT_NEAR(s.AbsMrgLeft(), 9, 1e-9);
  canvas.Clear();
  s.PicLimit = s.AbsMrgRight() - 20;
  s.DrawFrame();
  EXPECT_EQ(canvas.OfKind(TRecordedKind::rkLine).size(), 5u);
}

}  // namespace tarvik
