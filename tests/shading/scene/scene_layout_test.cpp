// The scene's layout figures from its fields' parameters and the number of sheds.
#include <gtest/gtest.h>

#include "base/environment/params.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"

namespace tarvik {
namespace {

std::unique_ptr<TShdShedField> LayoutRows(double width, double pitch) {
  auto f = std::make_unique<TShdShedField>();
  f->NTablesInArray = 3;
  f->LongShed = 10.0;
  f->LargShed = width;
  f->PitchNS = pitch;
  f->DInclin = 0.4;
  f->ConstruitObjet3D();
  return f;
}

// Rows 2 m wide every 5 m, and a second field of rows 20 m to the east with its own pitch and length, grouped into
// the scene's orientations.
void AddTwoRowFields(TShdScene& s, double pitch2, double length2) {
  s.AddObject(LayoutRows(2.0, 5.0));
  auto second = LayoutRows(2.0, pitch2);
  second->LongShed = length2;
  second->DOrigine.X = 20.0;
  second->ConstruitObjet3D();
  s.AddObject(std::move(second));
  s.FindOrientInFields(true);
}

TEST(SceneLayout, CoverRatioFromTheFields) {
  struct Case {
    double pitch, expected;
  } const cases[] = {{5.0, 0.4}, {0.5, 2.0}};
  for (const Case& c : cases) {
    TShdScene s;
    s.AddObject(LayoutRows(2.0, c.pitch));
    EXPECT_NEAR(s.CalculGCR(1), c.expected, 1e-12) << c.pitch;
  }
  // The whole scene: the rows' widths over their pitches, weighted by length and count.
  TShdScene s;
  s.AddObject(LayoutRows(2.0, 5.0));
  s.AddObject(LayoutRows(2.0, 4.0));
  EXPECT_NEAR(s.CalculGCR(0), (2.0 * 2) / (5.0 + 4.0), 1e-12);
  TShdScene building;
  building.AddObject(shading_test::Box({0, 0, 0}, {5, 5, 3}));
  EXPECT_DOUBLE_EQ(building.CalculGCR(0), 1.0);
}

// A row of trackers covers the ground by its width across the rotation over the spacing between axes: 2 m tables
// 5 m apart cover 0.4 whatever the row's length along the axes (a N-S axis runs along the table's width, 40 m).
TEST(SceneLayout, CoverRatioOfTrackersAcrossTheirRotation) {
  struct Case {
    const char* name;
    TFieldType kind;
    double longShed, largShed, pitchNS, pitchEW;
  } const cases[] = {
      {"N-S axis", ftTrackHorizNSAxis, 2.0, 40.0, 0.0, 5.0},
      {"tilted axis", ftTrackTiltedAxis, 2.0, 40.0, 0.0, 5.0},
      {"E-W axis", ftTrackHorizAxis, 40.0, 2.0, 5.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = std::make_unique<TShdTrackerField>();
    t->PlanSuiv->FieldType = c.kind;
    t->SetDefaultValues();
    t->LongShed = c.longShed;
    t->LargShed = c.largShed;
    t->PitchNS = c.pitchNS;
    t->PitchEW = c.pitchEW;
    t->ConstruitObjet3D();
    TShdScene s;
    s.AddObject(std::move(t));
    EXPECT_NEAR(s.CalculGCR(1), 0.4, 1e-12);
    EXPECT_NEAR(s.CalculGCR(0), 0.4, 1e-12);
  }
}

// A frame tracker's tables cover its frame: their active area over the frame's width times length.
TEST(SceneLayout, CoverRatioOfAFrameTrackerIsItsTablesOverItsFrame) {
  for (const TFieldType kind : {ftTrackFrameNS, ftTrackFrameEW}) {
    SCOPED_TRACE(static_cast<int>(kind));
    auto t = std::make_unique<TShdTrackerField>();
    t->PlanSuiv->FieldType = kind;
    t->SetDefaultValues();
    t->ConstruitObjet3D();
    const double expected = t->SurfActive() / (t->FrameLarg * t->FrameLong);
    ASSERT_GT(expected, 0.05);
    ASSERT_LT(expected, 1.0);
    TShdScene s;
    s.AddObject(std::move(t));
    EXPECT_NEAR(s.CalculGCR(1), expected, 1e-12);
    EXPECT_NEAR(s.CalculGCR(0), expected, 1e-12);
  }
}

// The mean pitch of the rows, each row weighted by its area, and the verdict on its spread (RMS below 0.001 m: none;
// below t: bit 0, below 4 t: bit 1, else bit 2; t 0.05 m, 0.1 m with option 2). Two fields of three rows each:
// equal areas give the plain mean and an RMS of half the difference; a field three times as long weighs three
// times, 0.25 x 5 + 0.75 x 6 = 5.75 with an RMS of sqrt(0.25 x 0.75) = 0.433, the shorter field kept although it
// lies beyond the first cut.
TEST(SceneLayout, MeanPitchOfTheRows) {
  struct Case {
    double pitch2, length2;
    int option;
    double mean;
    int verdict;
  } const cases[] = {
      {5.0, 10.0, 0, 5.0, 0},      {5.06, 10.0, 0, 5.03, 1 << 0}, {5.16, 10.0, 0, 5.08, 1 << 1},
      {5.16, 10.0, 2, 5.08, 1 << 0}, {6.0, 10.0, 0, 5.5, 1 << 2},  {6.0, 30.0, 0, 5.75, 1 << 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch2);
    SCOPED_TRACE(c.length2);
    TShdScene s;
    AddTwoRowFields(s, c.pitch2, c.length2);
    const RealI p = s.GetPitch(1, c.option);
    EXPECT_NEAR(p.R, c.mean, 1e-9);
    EXPECT_EQ(p.I, c.verdict);
  }
  // A single row has no pitch to a row of its own: the list is empty.
  TShdScene single;
  auto one = LayoutRows(2.0, 5.0);
  one->NTablesInArray = 1;
  one->ConstruitObjet3D();
  single.AddObject(std::move(one));
  single.FindOrientInFields(true);
  const RealI none = single.GetPitch(1, 0);
  EXPECT_EQ(none.R, -1.0);
  EXPECT_EQ(none.I, -1);
}

// The spread tolerances and the trimmed share come from the program's table. Rows 5 m apart beside rows 5.06 m
// apart (RMS 0.03 m) pass below the rows' and the trackers' 0.05 m and fall in the second band at 0.02 m; 5.16 m
// (RMS 0.08 m) passes below the bifacial 0.1 m, not below 0.05 m. Rows at 6 m three times as long (mean 5.75 m):
// allowed to leave out 60 % of the pitches, the first cut drops the 5 m rows and the mean is 6 m alone.
TEST(SceneLayout, MeanPitchTolerancesFromTheProgramTable) {
  struct Case {
    TParamIdent param;
    double value;
    int option;
    double pitch2, length2;
    double shippedMean, changedMean;
    int shippedVerdict, changedVerdict;
  } const cases[] = {
      {pi_ShdPitchRMSLim, 0.02, 0, 5.06, 10, 5.03, 5.03, 1 << 0, 1 << 1},
      {pi_ShdPitchRMSLimTrack, 0.02, 1, 5.06, 10, 5.03, 5.03, 1 << 0, 1 << 1},
      {pi_PitchBiFiRMSLim, 0.05, 2, 5.16, 10, 5.08, 5.08, 1 << 0, 1 << 1},
      {pi_ShdPitchCutMaxShare, 60, 0, 6.0, 30, 5.75, 6.0, 1 << 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(TParams::GetId(c.param));
    TShdScene s;
    AddTwoRowFields(s, c.pitch2, c.length2);
    RealI p = s.GetPitch(1, c.option);
    EXPECT_NEAR(p.R, c.shippedMean, 1e-9);
    EXPECT_EQ(p.I, c.shippedVerdict);
    const shading_test::ParamsScope scope(c.param, c.value);
    p = s.GetPitch(1, c.option);
    EXPECT_NEAR(p.R, c.changedMean, 1e-9);
    EXPECT_EQ(p.I, c.changedVerdict);
  }
}

// Rows of single tables have a pitch as sheds do: three tables 2 m wide, 10 m long, one behind the other every
// 5 m, give 5 m, all alike; scenes without a row behind another (one table, a rectangle) give -1, as an empty list.
TEST(SceneLayout, MeanPitchOfRowsOfTables) {
  TShdScene tables;
  for (int i = 0; i < 3; ++i) {
    auto t = std::make_unique<TShdTableField>();
    t->LongShed = 10;
    t->LargShed = 2;
    t->DInclin = 0.4;
    t->DOrigine = {0, 5.0 * i, 0};
    t->ConstruitObjet3D();
    tables.AddObject(std::move(t));
  }
  tables.FindOrientInFields(true);
  const RealI p = tables.GetPitch(1, 0);
  EXPECT_NEAR(p.R, 5.0, 1e-4);
  EXPECT_EQ(p.I, 0);
  TShdScene one;
  auto t = std::make_unique<TShdTableField>();
  t->LongShed = 10;
  t->LargShed = 2;
  t->ConstruitObjet3D();
  one.AddObject(std::move(t));
  one.AddObject(std::make_unique<TShdRectField>());
  one.FindOrientInFields(true);
  const RealI none = one.GetPitch(1, 0);
  EXPECT_EQ(none.R, -1.0);
  EXPECT_EQ(none.I, -1);
}

TEST(SceneLayout, NumberOfSheds) {
  TShdScene table;
  auto t = std::make_unique<TShdTableField>();
  t->LongShed = 4;
  t->LargShed = 2;
  t->ConstruitObjet3D();
  table.AddObject(std::move(t));
  EXPECT_EQ(table.SetNSheds(5).ErrCode, ewBTM_ParameterUnchanged);
  TShdScene s;
  s.AddObject(LayoutRows(2.0, 5.0));
  EXPECT_EQ(s.SetNSheds(0).ErrCode, ewBTM_ParameterUnchanged);
  s.SurfActivePCCalc[0] = 12.0;
  EXPECT_EQ(s.SetNSheds(5).ErrCode, eiBTM_ParameterWasSet);
  EXPECT_LT(s.SurfActivePCCalc[0], 0.0) << "the areas by the plane's orientations are computed again";
  EXPECT_EQ(dynamic_cast<const TShdField&>(*s.ObjectsList.Items()[0]).NTablesInArray, 5);
  EXPECT_TRUE((s.Calcul >> shd_scene_bits::kRebuild) & 1u) << "the next build frees the tables";
}

}  // namespace
}  // namespace tarvik
