// Tracker rows: which tables of N-S frames can shade which, the rows' diagnostic text and the self-test of their
// construction.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {
namespace {

// A N-S frame of three tables at (x, y).
TShdTrackerField& NsFrame(TShdScene& scene, double x, double y) {
  auto t = std::make_unique<TShdTrackerField>();
  t->PlanSuiv->FieldType = ftTrackFrameNS;
  t->SetDefaultValues();
  t->NTablesInArray = 3;
  t->DOrigine = TPoint3D(x, y, 0);
  t->ConstruitObjet3D();
  return static_cast<TShdTrackerField&>(scene.AddObject(std::move(t)));
}

TEST(TrackerFrames, NorthSouthFramesShadeTheirNeighboursOnly) {
  TShdScene scene;
  TShdTrackerField& a = NsFrame(scene, 0, 40);   // the frame under test
  TShdTrackerField& inLine = NsFrame(scene, 0, 0);   // south of it, in the same line
  TShdTrackerField& next = NsFrame(scene, 10, 40);   // the next column
  TShdTrackerField& beyond = NsFrame(scene, 20, 40); // the column after
  ASSERT_LT(0.4 * a.FrameLarg, 10);
  struct Case {
    const TShdTrackerField* obstacle;
    int i, j, answer;
  };
  const Case cases[] = {
      {&inLine, 1, 3, 3},  // its first table faces the other frame's last one
      {&inLine, 1, 2, 0},
      {&inLine, 2, 3, 0},
      {&inLine, 3, 1, 0},  // the far end of this frame
      {&next, 2, 2, 3},
      {&beyond, 2, 2, 0},  // 20 m away, beyond 1.5 times the next column's 10 m
  };
  for (const Case& c : cases) EXPECT_EQ(a.CheckObjShading(c.i, c.j, c.obstacle), c.answer) << c.i << " " << c.j;
  // From the southern frame the facing tables are its last and the other's first.
  EXPECT_EQ(inLine.CheckObjShading(3, 1, &a), 3);
  EXPECT_EQ(inLine.CheckObjShading(1, 3, &a), 0);
  // Without a scene around it, a frame out of line may shade.
  TShdTrackerField alone;
  alone.PlanSuiv->FieldType = ftTrackFrameNS;
  alone.SetDefaultValues();
  alone.ConstruitObjet3D();
  EXPECT_EQ(alone.CheckObjShading(1, 1, &beyond), 3);
}

TEST(TrackerFrames, DiagnosticTextAndSelfTest) {
  TShdScene scene;
  auto row = std::make_unique<TShdTrackerField>();
  row->PlanSuiv->FieldType = ftTrackHorizNSAxis;
  row->SetDefaultValues();
  row->NTablesInArray = 2;
  row->ConstruitObjet3D();
  auto& t = static_cast<TShdTrackerField&>(scene.AddObject(std::move(row)));
  EXPECT_EQ(t.DisplayStr(0), "");
  const std::string kind = t.DisplayStr(1 << 8);
  EXPECT_NE(kind.find("TShdTrackerField: FieldType = TrackHorizNSAxis"), std::string::npos) << kind;
  EXPECT_NE(kind.find("isBackTracking = "), std::string::npos) << kind;
  EXPECT_EQ(kind.find("Frame: InclFrR"), std::string::npos) << "no frame";
  EXPECT_NE(t.DisplayStr(1 << 10).find("Tracking parameters : "), std::string::npos);
  // At rest the table lies flat: a sun 30 degrees high falls on it at 60 degrees.
  t.RAZOrientation();
  ASSERT_NEAR(t.PlaneTilt(), 0, 1e-6);
  t.HSuiv = 30 * 0.017453292519943295;
  const std::string results = t.DisplayStr(1 << 11);
  EXPECT_NE(results.find("PlaneIncid   =  60.0"), std::string::npos) << results;
  // The self-test turns the row and puts it back.
  t.RAZOrientation();
  const double tilt = t.PlaneTilt(), azim = t.DAzimut;
  const std::string test = t.TestConstruitObjet3D(7);
  EXPECT_NE(test.find("General config: Dinclin = "), std::string::npos);
  EXPECT_NE(test.find("Test tracker position externally fixed: PhiSuiv =   60.0"), std::string::npos) << test;
  EXPECT_NE(test.find("Test from sun's position, evening: HSuiv =   30.0"), std::string::npos) << test;
  EXPECT_NE(test.find("DAzimut =   10.0"), std::string::npos) << test;
  EXPECT_NEAR(t.PlaneTilt(), tilt, 1e-9);
  EXPECT_NEAR(t.DAzimut, azim, 1e-12);
  EXPECT_EQ(t.GetParentObj(), &scene);
}

}  // namespace
}  // namespace tarvik
