#include <gtest/gtest.h>

#include <cmath>

#include "shading/fields/dome_field.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "shading/tools/table_field_edit.h"
#include "tool_camera.h"

namespace tarvik {
namespace {

constexpr double kTfeDeg = M_PI / 180;

template <class Field>
void MakeTable(Field& s) {
  s.LongShed = 6;
  s.LargShed = 2;
  s.DInclin = 25 * kTfeDeg;
  s.DAzimut = 20 * kTfeDeg;
  s.DOrigine.X = 3;
  s.DOrigine.Y = -4;
  s.PitchNS = 5;
  s.ConstruitObjet3D();
}

TEST(TableFieldEdit, HandleCornerByOrigin) {
  TShdShedField s;
  const int expected[] = {-1, 2, 2, 3, 1, 1, 0, 2, -1, -1};
  for (int t = 0; t < 10; ++t) {
    s.TypeOrigine = static_cast<uint8_t>(t);
    EXPECT_EQ(TableFieldHandleVertex(s), expected[t]) << "TypeOrigine " << t;
  }
  s.TypeOrigine = 0;
  MakeTable(s);
  EXPECT_FALSE(TableFieldResizeTo(s, s.VerticesAbsolute()[2]));
  EXPECT_DOUBLE_EQ(s.LargShed, 2);
}

TEST(TableFieldEdit, ShedTableHigherByHalfAMetreWidensThePitchAsMuch) {
  for (uint8_t origin : {1, 3, 4, 6}) {
    TShdShedField s;
    s.TypeOrigine = origin;
    MakeTable(s);
    const int h = TableFieldHandleVertex(s);
    const TVertexArray v = s.VerticesAbsolute();
    // The handle dropped where it stands changes nothing.
    ASSERT_TRUE(TableFieldResizeTo(s, v[h]));
    EXPECT_NEAR(s.LongShed, 6, 1e-4) << int(origin);
    EXPECT_NEAR(s.LargShed, 2, 1e-4) << int(origin);
    // The handle's neighbours on the outer frame: across the table's width, and beside it along its length.
    const int across = (h == 0 || h == 2) ? (h == 2 ? 1 : 3) : (h == 1 ? 2 : 0);
    const int beside = (h == 0 || h == 2) ? (h == 2 ? 3 : 1) : (h == 1 ? 0 : 2);
    ASSERT_TRUE(TableFieldResizeTo(s, ToolTestAlong(v[across], v[h], VectorLength3f(v[h] - v[across]) + 0.5)));
    EXPECT_NEAR(s.LargShed, 2.5, 1e-4) << int(origin);
    EXPECT_NEAR(s.LongShed, 6, 1e-4) << int(origin);
    EXPECT_NEAR(s.PitchNS, 5.5, 1e-4) << int(origin);
    s.ConstruitObjet3D();
    const TVertexArray w = s.VerticesAbsolute();
    ASSERT_TRUE(TableFieldResizeTo(s, ToolTestAlong(w[beside], w[h], VectorLength3f(w[h] - w[beside]) + 1)));
    EXPECT_NEAR(s.LongShed, 7, 1e-4) << int(origin);
    EXPECT_NEAR(s.PitchNS, 5.5, 1e-4) << int(origin);
  }
}

TEST(TableFieldEdit, DomeDoublesThePitchChangeAndSizesStayPositive) {
  TShdDomeField d;
  MakeTable(d);
  const TVertexArray v = d.VerticesAbsolute();
  ASSERT_TRUE(TableFieldResizeTo(d, ToolTestAlong(v[1], v[2], VectorLength3f(v[2] - v[1]) + 0.5)));
  EXPECT_NEAR(d.PitchNS, 6, 1e-4);
  // Past the origin corner: 0.1 m each way, never negative.
  TShdShedField s;
  MakeTable(s);
  const TVertexArray w = s.VerticesAbsolute();
  ASSERT_TRUE(TableFieldResizeTo(s, w[0] + (w[0] - w[2])));
  EXPECT_NEAR(s.LongShed, 0.1, 1e-9);
  EXPECT_NEAR(s.LargShed, 0.1, 1e-9);
}

// A tracker's table made larger both ways: the row pitch of its kind grows with it (the east-west pitch of the axis
// trackers, by the height or the length; the north-south one of the frame rows, by the height), and a frame keeps
// its margins around the table.
TEST(TableFieldEdit, TrackerTableLargerMovesThePitchOfItsKind) {
  enum TGrows { gNone, gHeight, gLength };
  struct Case {
    TFieldType Kind;
    TGrows PitchNS, PitchEW;
    bool Frame;
  };
  for (const Case& k : {Case{ftTrackHorizNSAxis, gNone, gHeight, false}, Case{ftTrackTiltedAxis, gNone, gHeight, false},
                        Case{ftTrackVertAxis, gNone, gLength, false}, Case{ftTrackTwoAxis, gNone, gLength, false},
                        Case{ftTrackFrameNS, gHeight, gNone, true}, Case{ftTrackFrameEW, gHeight, gNone, true}}) {
    SCOPED_TRACE(int(k.Kind));
    TShdTrackerField t;
    ASSERT_NE(t.MutableTrackingPlane(), nullptr);
    t.MutableTrackingPlane()->FieldType = k.Kind;
    t.TypeOrigine = 1;
    MakeTable(t);
    t.PitchEW = 6;
    const double pitchNS = t.PitchNS, frameLong = t.FrameLong, frameLarg = t.FrameLarg;
    const double b = t.GetSensitiveLength(1), c = t.GetSensitiveHeight(1);
    const TVertexArray v = t.VerticesAbsolute();
    // The far corner pulled 0.5 m across the table and 1 m along it.
    const TVector3f across = (v[2] - v[1]) * static_cast<float>(0.5 / VectorLength3f(v[2] - v[1]));
    const TVector3f along = (v[2] - v[3]) * static_cast<float>(1 / VectorLength3f(v[2] - v[3]));
    ASSERT_TRUE(TableFieldResizeTo(t, v[2] + across + along));
    const double dL = t.GetSensitiveLength(1) - b, dH = t.GetSensitiveHeight(1) - c;
    ASSERT_GT(dL, 0.1);
    ASSERT_GT(dH, 0.1);
    auto grown = [&](TGrows g) { return g == gHeight ? dH : g == gLength ? dL : 0.0; };
    EXPECT_NEAR(t.PitchNS - pitchNS, grown(k.PitchNS), 1e-4);
    EXPECT_NEAR(t.PitchEW - 6, grown(k.PitchEW), 1e-4);
    EXPECT_NEAR(t.FrameLong - frameLong, k.Frame ? dH : 0.0, 1e-4);
    EXPECT_NEAR(t.FrameLarg - frameLarg, k.Frame ? dL : 0.0, 1e-4);
  }
}

TEST(TableFieldEdit, DraggedByThePointerOnTheTablesPlane) {
  TShdShedField s;
  MakeTable(s);
  TViewCamera cam = ToolTestTopCamera();
  cam.SceneScale = 10;  // 48 pixels a metre
  const TVertexArray v = s.VerticesAbsolute();
  const TVector3f target = ToolTestAlong(v[1], v[2], VectorLength3f(v[2] - v[1]) + 0.5);
  const TToolMouse m = ToolMouseAt(cam, target);
  ASSERT_TRUE(TableFieldDragTo(s, cam, m.X, m.Y));
  EXPECT_NEAR(s.LargShed, 2.5, 0.05);
  EXPECT_NEAR(s.LongShed, 6, 0.05);
}

}  // namespace
}  // namespace tarvik
