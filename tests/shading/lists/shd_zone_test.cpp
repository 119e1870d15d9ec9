/*
 * Checks a shading zone's text form, its table membership, its masked shape and its edits. The
 * text tests write a zone to an in-memory string and read it into a second zone, so a value has to
 * survive both directions. The membership tests first fill a scene with numbered fields, because
 * the zone and its rows refer to tables by creation number. The mask tests compare areas and
 * contour orientation instead of vertex lists, which leaves the order of vertices and triangles
 * free.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "shading/lists/shd_zone.h"
#include "shading_list_fixtures.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

std::string WriteZone(TShdZone& z) {
  auto out = TDOSStr::FromString("", dosCreate);
  z.Write(*out);
  return out->TakeText();
}

tErrorRec ReadZone(TShdZone& z, const std::string& text) {
  auto in = TDOSStr::FromString(text, dosRead);
  return z.Read(*in);
}

TVertexArray ZoneSquare(float x0, float y0, float x1, float y1) { return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}; }

// Signed area seen from above.
double ZoneSignedArea(const TVertexArray& p) {
  // Shoelace sum, with the modulo closing the outline from the last vertex to the first.
  // Counterclockwise is positive: the square from 45 to 55 on both axes gives -225 + 275 + 275 -
  // 225 = 100.
  double a = 0;
  for (size_t k = 0; k < p.size(); ++k) {
    const TVector3f u = p[k], v = p[(k + 1) % p.size()];
    a += 0.5 * (double(u.x) * v.y - double(v.x) * u.y);
  }
  return a;
}

// Reads each array as a flat list of triangles, three vertices at a time. Absolute areas are
// added, so triangle orientation does not matter and a hole that was filled would raise the total.
double ZoneTessArea(const std::vector<TVertexArray>& tess) {
  double a = 0;
  for (const auto& t : tess) {
    for (size_t k = 0; k + 2 < t.size(); k += 3) a += std::fabs(ZoneSignedArea({t[k], t[k + 1], t[k + 2]}));
  }
  return a;
}

TEST(ShdZone, Defaults) {
  TShdZone z(nullptr, 4);
  EXPECT_EQ(z.Comment, "Zone #4");
  EXPECT_EQ(z.ObjPVType, pvShdFieldZone);
  EXPECT_DOUBLE_EQ(z.SampleField->LongShed, 4.0);
  EXPECT_DOUBLE_EQ(z.SampleField->DInclin, 0.5235987);
  // Type 7 shows that a value beyond the listed types still gets the lasso icon.
  struct {
    uint8_t type;
    const char* icon;
  } icons[] = {{0, "PolyZone"}, {1, "RectZone"}, {2, "LassoZone"}, {7, "LassoZone"}};
  for (const auto& c : icons) {
    z.ZoneType = c.type;
    EXPECT_EQ(z.GetIconName(), c.icon) << int(c.type);
  }
}

TEST(ShdZone, AzimuthInFileAndInMemory) {
  // Reading brings 270 to 270 - 360 = -90 but leaves 180 alone. Writing the zone read back has to
  // give 270 again, so the wrap stays out of the file.
  struct Case {
    double file, memory;
  } cases[] = {{270, -90}, {180, 180}, {45, 45}};
  for (const Case& c : cases) {
    TShdZone z;
    z.Azimut = c.file;
    TShdZone back;
    ASSERT_TRUE(ReadZone(back, WriteZone(z)).HasNoFatalError());
    EXPECT_DOUBLE_EQ(back.Azimut, c.memory) << c.file;
    EXPECT_NE(WriteZone(back).find("  Azimut=" + std::to_string(int(c.file)) + ".0\r\n"), std::string::npos) << c.file;
  }
}

TEST(ShdZone, OlderSampleTableTags) {
  // Here the sample table's sizes stand directly among the zone's tags. They must land in
  // SampleField, the tilt turned from degrees to radians (25 gives about 0.436), and the next
  // writing must use the nested table object instead.
  const std::string text =
      "PVObject_=pvShdFieldZone\r\n  Flags=$00000000\r\n  Num=3\r\n  Tilt=25\r\n  TableWidth=1.5\r\n"
      "  TableLength=6\r\nEnd of PVObject pvShdFieldZone\r\n";
  TShdZone z;
  ASSERT_TRUE(ReadZone(z, text).HasNoFatalError());
  EXPECT_NEAR(z.SampleField->DInclin, 25 * 0.0174533, 1e-4);
  EXPECT_DOUBLE_EQ(z.SampleField->LargShed, 1.5);
  EXPECT_DOUBLE_EQ(z.SampleField->LongShed, 6.0);
  const std::string written = WriteZone(z);
  EXPECT_NE(written.find("PVObject_TableField=pvShdArrayTable"), std::string::npos);
  EXPECT_EQ(written.find(" Tilt="), std::string::npos);
}

TEST(ShdZone, RoundTripWithRowsAndTables) {
  TShdScene scene;
  for (int k = 1; k <= 4; ++k) scene.AddObject(shading_test::PlainField(k));
  TShdZone z(&scene, 2);
  z.Poly = ZoneSquare(0, 0, 30, 20);
  z.Azimut = -30;
  z.Pitch = 0;
  z.IsTracking = true;
  z.SampleField->LongShed = 5.5;
  for (int r = 0; r < 2; ++r) {
    auto row = std::make_unique<TShdZoneRow>();
    row->XY[0] = 1.5;
    row->XY[1] = 3.0 * r;
    // Columns maps a column number to a table's creation number: the first row holds tables 1 and
    // 2, the second 3 and 4.
    row->Columns = {{1, 1 + 2 * r}, {2, 2 + 2 * r}};
    z.Rows.push_back(std::move(row));
  }
  for (int k = 1; k <= 4; ++k) z.AddObject(k);
  const std::string text = WriteZone(z);
  TShdZone back(&scene);
  ASSERT_TRUE(ReadZone(back, text).HasNoFatalError()) << text;
  EXPECT_EQ(back.IsEqual(z), 0u) << text;
  ASSERT_EQ(back.Rows.size(), 2u);
  EXPECT_EQ(back.Row(1)->Columns.at(2), 4);
  EXPECT_DOUBLE_EQ(back.Pitch, 0.0) << "a zero pitch is written, not replaced by the default";
  EXPECT_EQ(back.Fields().size(), 4u);
}

TEST(ShdZone, RemovingATableLeavesItsRow) {
  TShdScene scene;
  for (int k = 1; k <= 6; ++k) scene.AddObject(shading_test::PlainField(k));
  TShdZone z(&scene);
  for (int r = 0; r < 2; ++r) {
    auto row = std::make_unique<TShdZoneRow>();
    for (int c = 1; c <= 3; ++c) row->Columns[c] = 3 * r + c;
    z.Rows.push_back(std::move(row));
  }
  // Filling the rows does not replace this step: the zone's own membership is built by AddObject,
  // and removal must then undo the index, the row entry and the object's group link together.
  for (int k = 1; k <= 6; ++k) z.AddObject(k);
  z.RemoveObject(6, true);  // row 2, column 3
  EXPECT_EQ(z.Row(1)->Columns.count(3), 0u);
  EXPECT_EQ(z.Row(0)->Columns.size(), 3u);
  EXPECT_EQ(z.Indices.size(), 5u);
  EXPECT_TRUE(scene.ObjectsList.ShdObjectByCreated(6)->Groupes.empty());
  z.Clear();
  EXPECT_TRUE(z.Row(0)->Columns.empty()) << "clearing the zone empties its rows as well";
}

TEST(ShdZone, MasksKeepHolesAsHoles) {
  TShdZone zone;
  zone.Poly = ZoneSquare(0, 0, 100, 100);
  TShdZone hole, all, band;
  hole.Poly = ZoneSquare(45, 45, 55, 55);
  all.Poly = ZoneSquare(-1, -1, 101, 101);
  band.Poly = ZoneSquare(40, -10, 60, 110);

  zone.ApplyMasks({});
  ASSERT_EQ(zone.FinalShape.size(), 1u);
  EXPECT_NEAR(ZoneTessArea(zone.FinalShapeTess), 10000, 1e-3);

  // The hole takes 10 x 10 from 10000, leaving 9900.
  zone.ApplyMasks({&hole, &zone});  // a zone is never subtracted from itself
  ASSERT_EQ(zone.FinalShape.size(), 2u) << "the outer contour and the hole";
  EXPECT_LT(ZoneSignedArea(zone.FinalShape[0]) * ZoneSignedArea(zone.FinalShape[1]), 0) << "opposite orientations";
  EXPECT_NEAR(ZoneTessArea(zone.FinalShapeTess), 9900, 1e-2) << "the hole is not filled";

  zone.ApplyMasks({&all});
  EXPECT_TRUE(zone.FinalShape.empty());
  EXPECT_TRUE(zone.FinalShapeTess.empty());

  // Masks apply to Poly afresh on each call, so the empty result before this does not carry over.
  // The band removes 20 x 100, leaving 8000, and overshoots the zone at both ends to cut it right
  // through.
  zone.ApplyMasks({&band});
  EXPECT_EQ(zone.FinalShape.size(), 2u) << "cut in two";
  EXPECT_NEAR(ZoneTessArea(zone.FinalShapeTess), 8000, 1e-2);

  // A triangular zone without masks is its own triangulation.
  TShdZone triangle;
  triangle.Poly = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
  triangle.ApplyMasks({});
  EXPECT_NEAR(ZoneTessArea(triangle.FinalShapeTess), 5000, 1e-3);
}

TEST(ShdZone, RotateFollowsTheScenesHemisphere) {
  TShdScene south(-1);
  TShdZone z(&south);
  z.Poly = {{1, 0, 0}};
  int told = 0;
  z.OnStructureChange.push_back([&told](TShdZone&) { ++told; });
  z.Rotate(0.5);
  // Turned by -0.5 about Z (clockwise seen from above for a positive angle): (cos 0.5, sin 0.5).
  EXPECT_NEAR(z.Poly[0].x, std::cos(0.5), 1e-6);
  EXPECT_NEAR(z.Poly[0].y, std::sin(0.5), 1e-6);
  EXPECT_EQ(told, 1);
  // The polygon has one vertex, so indices 3 and -1 are refused and must not notify. Inserting at
  // index 1, just past the end, is accepted and raises the count to 2.
  EXPECT_FALSE(z.DragVertexTo(3, 0, 0));
  EXPECT_FALSE(z.DeleteVertex(-1));
  EXPECT_TRUE(z.InsertVertexAt({2, 2, 0}, 1));
  EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace tarvik
