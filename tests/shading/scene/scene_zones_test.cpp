// Zones of tables: numbering, filling a rectangle with rows, emptying and deleting, refused settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "project/orientation/coll_plane.h"
#include "shading/fields/tracker_field.h"
#include "shading/ground/ground_object.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

constexpr double kZtDeg = 0.01745329;

// A rectangular zone, 10.2 m along the rows and 6 m across, with the default 4 m x 2 m sample at 30 degrees.
TShdZone& RectZone(TShdScene& s) {
  TShdZone& z = s.AddZone(0);
  z.Poly = {{0, 0, 0}, {10.2f, 0, 0}, {10.2f, 6, 0}, {0, 6, 0}};
  z.SampleField = std::make_unique<TShdTableField>();
  z.SampleField->LongShed = 4.0;
  z.SampleField->LargShed = 2.0;
  z.SampleField->DInclin = 30 * kZtDeg;
  z.Pitch = 4.0;
  z.TablesSpacing = 0.2;
  return z;
}

TEST(SceneZones, NumbersAndNames) {
  TShdScene s;
  ASSERT_FALSE(s.NeedsSaving());
  TShdZone& first = s.AddZone(0);
  // A zone drawn is an edit the user must be asked to save.
  EXPECT_TRUE(s.NeedsSaving());
  EXPECT_EQ(first.Num, 1);
  EXPECT_EQ(first.Comment, "Zone #1");
  s.AddZone(5);
  EXPECT_EQ(s.AddZone(0).Num, 6);
  TShdZone& mask = s.AddZoneMask(0);
  EXPECT_EQ(mask.Num, 1);
  EXPECT_EQ(mask.Comment, "Mask #1");
  EXPECT_TRUE(mask.IsMask);
}

TEST(SceneZones, RectangleFilledWithTwoRowsOfTwoTables) {
  struct Case {
    uint8_t align;
    double firstX;  // origin of the first table of a row, m
  } const cases[] = {{0, 4.0}, {2, 4.95}, {1, 5.9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.align));
    TShdScene s;
    TShdZone& z = RectZone(s);
    z.AlignModules = c.align;
    ASSERT_TRUE(s.FillZone(&z).IsEmpty());
    ASSERT_EQ(s.ObjectsList.Count(), 4);
    EXPECT_EQ(z.Objects().size(), 4u);
    ASSERT_EQ(z.Rows.size(), 2u);
    const TShdObject& t1 = *s.ObjectsList.Items()[0];
    const TShdObject& t2 = *s.ObjectsList.Items()[1];
    const TShdObject& t3 = *s.ObjectsList.Items()[2];
    // The first band whose table's footprint (2 cos 30 = 1.732 m deep) lies inside: 1.8 m, the next one pitch on.
    EXPECT_NEAR(t1.DOrigine.Y, 1.8, 1e-9);
    EXPECT_NEAR(t3.DOrigine.Y, 5.8, 1e-9);
    EXPECT_NEAR(t1.DOrigine.X, c.firstX, 1e-6);
    EXPECT_NEAR(t2.DOrigine.X - t1.DOrigine.X, 4.2, 1e-6);
    EXPECT_NEAR(t1.DInclin, 30 * kZtDeg, 1e-12);
  }
}

TEST(SceneZones, TrackingZoneLaysTiltedAxisTrackers) {
  TShdScene s;
  TShdZone& z = RectZone(s);
  z.IsTracking = true;
  ASSERT_TRUE(s.FillZone(&z).IsEmpty());
  // The rows run along the trackers' axes, across the zone: 6 m wide, one 4 m table each; flat tables 2 m deep,
  // the first band at 2 m, then 6 and 10 m (within 10.2 m): three trackers.
  ASSERT_EQ(s.ObjectsList.Count(), 3);
  EXPECT_EQ(z.Azimut, 0.0);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto* t = dynamic_cast<const TShdTrackerField*>(s.ObjectsList.Items()[size_t(i)].get());
    ASSERT_NE(t, nullptr);
    // Tilted-axis trackers; on flat ground their axis is level, which makes them horizontal N-S axis trackers.
    EXPECT_EQ(t->FieldType(), ftTrackHorizNSAxis);
    EXPECT_EQ(t->NoObjCreated, i + 1);
    EXPECT_EQ(t->Comment, T("Tracker") + " #" + std::to_string(i + 1) + ", Zone #1");
    EXPECT_NE(std::find(t->Groupes.begin(), t->Groupes.end(), &z), t->Groupes.end());
    // Built in 3D, so that it casts and takes shades before the view is rebuilt.
    EXPECT_GT(t->NFaces(), 0);
  }
  EXPECT_EQ(z.Objects().size(), 3u);
}

TEST(SceneZones, TablesStandOnTheGroundLookedUpByCell) {
  // A terrain 1.5 m up under the zone: every table's lower edge sits at 1.5 m plus the 0.05 m ground margin. The
  // ground's faces are found by cell during the fill, and the cells are dropped after it.
  TShdScene s;
  auto ground = std::make_unique<TShdGroundObject>();
  {
    TShdGroundObject grid;
    ASSERT_TRUE(grid.Generate(20, 20, 10, 10));
    for (const TVector3f& v : grid.Vertices()) ground->AddVertex(v.x - 5, v.y - 5, 1.5, true);
    for (const auto& f : grid.Faces()) ground->AddFace(TFaceKind::fkGround, f->Indices, -1, -1, false);
    ground->ConstruitObjet3D();
  }
  const auto& terrain = static_cast<const TShdGroundObject&>(s.AddObject(std::move(ground)));
  TShdZone& z = RectZone(s);
  bool hashed = false;
  ASSERT_TRUE(s.FillZone(&z, [&](double, const std::string&) {
                 hashed = hashed || terrain.HasSpaceHash();
                 return false;
               }).IsEmpty());
  EXPECT_TRUE(hashed);
  EXPECT_FALSE(terrain.HasSpaceHash());
  ASSERT_EQ(z.Objects().size(), 4u);
  for (const TShdObject* t : z.Objects()) EXPECT_NEAR(t->DOrigine.Z, 1.55, 1e-4);
}

TEST(SceneZones, ClearDeletesTheTablesDeleteKeepsThem) {
  TShdScene s;
  TShdZone& z = RectZone(s);
  ASSERT_TRUE(s.FillZone(&z).IsEmpty());
  // A second fill lays the same tables again, not more.
  ASSERT_TRUE(s.FillZone(&z).IsEmpty());
  EXPECT_EQ(s.ObjectsList.Count(), 4);
  // The scene's listeners (the 3D view) hear of each table the emptying deletes.
  int heard = 0;
  s.OnObjectDeleted.push_back([&](TShdObject&) { ++heard; });
  s.ClearZone(&z);
  EXPECT_EQ(heard, 4);
  EXPECT_EQ(s.ObjectsList.Count(), 0);
  EXPECT_TRUE(z.Rows.empty());
  ASSERT_TRUE(s.FillZone(&z).IsEmpty());
  s.DeleteZone(&z);
  EXPECT_TRUE(s.Zones.empty());
  EXPECT_EQ(s.ObjectsList.Count(), 4);
}

TEST(SceneZones, SettingsThatNeverEndAreRefused) {
  // The fill steps in whole millimetres: a pitch or a table under 1 mm once kept it on the same band (or position)
  // for ever, and sizes beyond any site overflowed its coordinates.
  struct Case {
    const char* name;
    double pitch, length, spacing;
    float far;  // x of the zone's far side, m
  } const cases[] = {{"pitch 0", 0.0, 4.0, 0.2, 10.2f},         {"negative pitch", -2.0, 4.0, 0.2, 10.2f},
                     {"pitch of 0.4 mm", 0.0004, 4.0, 0.2, 10.2f}, {"pitch of 1e20 m", 1e20, 4.0, 0.2, 10.2f},
                     {"pitch NaN", NAN, 4.0, 0.2, 10.2f},          {"table of no length", 4.0, 0.0, 0.2, 10.2f},
                     {"table of 0.4 mm", 4.0, 0.0004, 0.0, 10.2f}, {"spacing of 1e20 m", 4.0, 4.0, 1e20, 10.2f},
                     {"zone 1e20 m long", 4.0, 4.0, 0.2, 1e20f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdScene s;
    TShdZone& z = RectZone(s);
    z.Pitch = c.pitch;
    z.SampleField->LongShed = c.length;
    z.TablesSpacing = c.spacing;
    z.Poly[1].x = z.Poly[2].x = c.far;
    EXPECT_EQ(s.FillZone(&z).ErrCode, efBTM_InvalidParameterValue);
    EXPECT_EQ(s.ObjectsList.Count(), 0);
  }
  TShdScene s;
  EXPECT_TRUE(s.FillZone(nullptr).IsEmpty());
}

TEST(SceneZones, StretchesTooShortAndTablesOfTheirLength) {
  // A stretch exactly one table long gets nothing; 0.1 m longer, one table in each of the two bands.
  for (const auto& [far, tables] : {std::pair{4.0f, 0}, std::pair{4.1f, 2}}) {
    SCOPED_TRACE(far);
    TShdScene s;
    TShdZone& z = RectZone(s);
    z.Poly[1].x = z.Poly[2].x = far;
    ASSERT_TRUE(s.FillZone(&z).IsEmpty());
    EXPECT_EQ(s.ObjectsList.Count(), tables);
  }
  // With tables as long as their free part: a mask notches the zone's lower edge between 4.5 and 5.5 m, up to 1 m.
  // The first band's tables reach down to 0.068 m, so it gets one table over 0 - 4.5 m and one over 5.5 - 10.2 m;
  // the second band, above the notch, one over the whole 10.2 m. Each ends at its part's right side.
  TShdScene s;
  TShdZone& z = RectZone(s);
  z.AutoLength = true;
  TShdZone& mask = s.AddZoneMask(0);
  mask.Poly = {{4.5f, -1, 0}, {5.5f, -1, 0}, {5.5f, 1, 0}, {4.5f, 1, 0}};
  ASSERT_TRUE(s.FillZone(&z).IsEmpty());
  EXPECT_TRUE(z.FilledWithAutoLength);
  struct Laid {
    double length, x, y;
  } const laid[] = {{4.5, 4.5, 1.8}, {4.7, 10.2, 1.8}, {10.2, 10.2, 5.8}};
  ASSERT_EQ(s.ObjectsList.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& t = dynamic_cast<const TShdTableField&>(*s.ObjectsList.Items()[size_t(i)]);
    EXPECT_NEAR(t.LongShed, laid[i].length, 1e-6);
    EXPECT_NEAR(t.DOrigine.X, laid[i].x, 1e-6);
    EXPECT_NEAR(t.DOrigine.Y, laid[i].y, 1e-6);
  }
}

TEST(SceneZones, CancelledFillLeavesNothing) {
  TShdScene s;
  TShdZone& z = RectZone(s);
  int calls = 0;
  std::string firstText, lastText;
  ASSERT_TRUE(s.FillZone(&z, [&](double f, const std::string& text) {
                 if (calls == 0) firstText = text;
                 // Bands 0.1 m apart over 6 m: the 41st report is still in the first bands, under 2 %.
                 lastText = text;
                 EXPECT_LT(f, 0.02);
                 return ++calls > 40;
               }).IsEmpty());
  EXPECT_EQ(s.ObjectsList.Count(), 0);
  EXPECT_TRUE(z.Objects().empty());
  EXPECT_EQ(firstText, T("FillingZone") + " ... (" + PercentStr(0.0, 0, 0) + ")");
  EXPECT_EQ(lastText, T("FillingZone") + " ... (" + PercentStr(2.0, 0, 0) + ")");
}

}  // namespace
}  // namespace tarvik
