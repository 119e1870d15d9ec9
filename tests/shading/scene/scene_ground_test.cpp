// The ground the fields cover (their footprints widened by the scene's margin and joined) and the mean height of
// the fields above ground, against figures worked out by hand from the rows' sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kGroundDeg = 0.017453292519943295;

// Four rows 40 m x 2 m tilted 25 degrees, 5 m apart, their lower edge at height z0, on ground rising by aSlope
// from one row to the next.
std::unique_ptr<TShdShedField> GroundRows(double z0 = 0.0, double aSlope = 0.0) {
  auto f = std::make_unique<TShdShedField>();
  f->NTablesInArray = 4;
  f->LongShed = 40.0;
  f->LargShed = 2.0;
  f->Cadre = {0, 0, 0, 0};
  f->DInclin = 25 * kGroundDeg;
  f->PitchNS = 5.0;
  f->PitchSlope = aSlope;
  f->DOrigine.Z = z0;
  f->ConstruitObjet3D();
  return f;
}

std::unique_ptr<TShdTableField> GroundTable(double z, double width = 2.0, double tilt = 0.0) {
  auto f = std::make_unique<TShdTableField>();
  f->LongShed = 10.0;
  f->LargShed = width;
  f->DInclin = tilt;
  f->DOrigine.Z = z;
  f->ConstruitObjet3D();
  return f;
}

TEST(SceneGround, GroundCoverOfARowOfSheds) {
  // Each row covers 40 m by 2 cos 25 = 1.8126 m; the gaps between rows are 5 - 1.8126 = 3.19 m, so a margin of
  // 1 m keeps the four footprints apart and a margin of 2 m joins them into one of 44 m by 15 + 1.8126 + 4 m.
  const double d = 2.0 * std::cos(25 * kGroundDeg);
  struct Case {
    double offset;
    size_t polygons;
    double area;
  } const cases[] = {
      {0.0, 4, 4 * 40.0 * d},
      {1.0, 4, 4 * 42.0 * (d + 2.0)},
      {2.0, 1, 44.0 * (15.0 + d + 4.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    TShdScene scene;
    scene.AddObject(GroundRows());
    scene.GCROffset = c.offset;
    EXPECT_NEAR(scene.GetGCR(), 320.0 / c.area, 0.005 * 320.0 / c.area) << "320 m2 of modules";
    EXPECT_EQ(scene.GroundPoly.size(), c.polygons);
    EXPECT_NEAR(scene.GetGCRGroundArea(), c.area, 0.005 * c.area);
  }
  TShdScene empty;
  EXPECT_EQ(empty.GetGCR(), 0.0) << "no ground, no ratio";
}

// The ground polygons, once made, stay through the scene's edits (they may be the user's own): only emptied are
// they made again, where the rows now stand.
TEST(SceneGround, GroundPolygonsKeptUntilMadeAgain) {
  TShdScene scene;
  scene.AddObject(GroundRows());
  scene.GCROffset = 0.0;
  scene.CalculateGroundProjection();
  const double area = scene.GetGCRGroundArea();
  auto lowestX = [&] {
    double x = 1e9;
    for (const auto& poly : scene.GroundPoly)
      for (const TVector3f& v : poly) x = std::min(x, double(v.x));
    return x;
  };
  const double x0 = lowestX();
  // Moved without an edit of the scene: the polygons are those already made.
  auto* field = scene.ObjectsList.Fields()[0];
  field->DOrigine.X += 10.0;
  field->ConstruitObjet3D();
  scene.CalculateGroundProjection();
  EXPECT_EQ(lowestX(), x0);
  // An object added, the tables dropped: edits of the scene, which leave the polygons.
  scene.AddObject(shading_test::Box({-60.0f, 30.0f, 0.0f}, {-59.6f, 30.4f, 3.0f}));
  scene.RAZTablesOmbrage(true);
  scene.CalculateGroundProjection();
  EXPECT_EQ(lowestX(), x0);
  // Emptied, they are made again where the rows now stand.
  scene.GroundPoly.clear();
  scene.CalculateGroundProjection();
  EXPECT_NEAR(lowestX(), x0 + 10.0, 0.011);
  EXPECT_NEAR(scene.GetGCRGroundArea(), area, 0.5) << "obstacles cover no ground";
}

// The ground the user drew is stored with the scene and read back as it was left, written again the same; the
// footprint made from the fields is not stored (it is made again where the fields stand).
TEST(SceneGround, ADrawnGroundIsStoredTheFootprintIsNot) {
  const auto text = [](TShdScene& aScene) {
    auto out = TDOSStr::FromString("", dosCreate);
    aScene.Write(*out);
    return out->TakeText();
  };
  const auto read = [](const std::string& aText, TShdScene& bScene) {
    auto in = TDOSStr::FromString(aText, dosRead);
    return bScene.Read(*in);
  };
  TShdScene scene;
  scene.AddObject(GroundRows());
  scene.CalculateGroundProjection();
  ASSERT_FALSE(scene.GroundPoly.empty());
  std::string written = text(scene);
  EXPECT_EQ(written.find("GroundPolygons"), std::string::npos) << "the footprint is stored";
  // A rectangle of 20 m by 10 m south of the rows, and a triangle.
  scene.GroundPoly = {{{0, -20, 0}, {20, -20, 0}, {20, -10, 0}, {0, -10, 0}}, {{30, -20, 0}, {40, -20, 0}, {35, -12.5f, 0}}};
  scene.GroundPolyDrawn = true;
  TShdScene back, again;
  ASSERT_TRUE(read(text(scene), back).HasNoFatalError());
  EXPECT_TRUE(back.GroundPolyDrawn);
  ASSERT_EQ(back.GroundPoly.size(), 2u);
  EXPECT_EQ(back.GroundPoly[1].size(), 3u);
  EXPECT_NEAR(back.GetGCRGroundArea(), 200.0 + 37.5, 0.01);
  EXPECT_EQ(back.ObjectsList.NFields(), 1);
  // Saved again, it writes what it read.
  written = text(back);
  ASSERT_TRUE(read(written, again).HasNoFatalError());
  EXPECT_EQ(again.IsEqual(back), 0u);
  EXPECT_EQ(text(again), written);
  // Another ground is another scene.
  again.GroundPoly.pop_back();
  EXPECT_NE(again.IsEqual(back), 0u);
}

// The height of a table's points, for each option bit: a table 2 m wide in a frame of 0.2 m below and 0.3 m
// above, tilted 30 degrees (z = y sin 30 from its lower outer edge).
TEST(SceneGround, HeightOfATablesPoints) {
  auto t = std::make_unique<TShdTableField>();
  t->LongShed = 10.0;
  t->LargShed = 2.0;
  t->Cadre = {0.1, 0.2, 0.1, 0.3};
  t->DInclin = 30 * kGroundDeg;
  t->DOrigine.Z = 1.0;
  t->ConstruitObjet3D();
  struct Case {
    int option;
    double z;
  } const cases[] = {
      {0, 0.0}, {1, 1.0}, {1 << 1, 1.0}, {1 << 2, 1.625}, {1 << 3, 2.25},
      {1 << 4, 1.1}, {1 << 5, 1.6}, {1 << 6, 2.1}, {(1 << 2) | (1 << 5), 1.625},
  };
  for (const Case& c : cases) EXPECT_NEAR(t->HeightGR(c.option), c.z, 1e-5) << c.option;
}

TEST(SceneGround, MeanHeightOfTheFieldsAndItsVerdict) {
  const double mid = std::sin(25 * kGroundDeg);  // the middle of a 2 m row tilted 25 degrees
  struct Case {
    const char* what;
    std::vector<double> flatTables;  // heights of flat tables of equal area
    bool rows;                       // with a row of sheds (its lower edge at 0.5 m), alone
    double slope;                    // of the rows' ground, radians
    double mean, rms;
    int verdict;
  } const cases[] = {
      // Spread above 0.2 m; the minimum more than 0.2 m below the mean, so the maximum is not looked at.
      {"1, 1, 3 m", {1, 1, 3}, false, 0, 5.0 / 3, std::sqrt(8.0 / 9), (1 << 2) | (1 << 4)},
      {"1, 1, 1, 1.5 m", {1, 1, 1, 1.5}, false, 0, 1.125, std::sqrt(0.046875), (1 << 2) | (1 << 6)},
      {"a row of sheds", {}, true, 0, 0.5 + mid, 0, 0},
      // On ground rising 5 sin 10 m from one row to the next, half the row's rise is added: 4 x 0.868 / 2.
      {"sheds on a slope", {}, true, 10 * kGroundDeg, 0.5 + mid + 2 * 5 * std::sin(10 * kGroundDeg), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TShdScene scene;
    for (double z : c.flatTables) scene.AddObject(GroundTable(z));
    if (c.rows) scene.AddObject(GroundRows(0.5, c.slope));
    double rms = 0, low = 0, high = 0;
    const RealI h = scene.GetHeightGR(rms, low, high);
    EXPECT_NEAR(h.R, c.mean, 1e-5);
    EXPECT_NEAR(rms, c.rms, 1e-5);
    EXPECT_EQ(h.I, c.verdict);
    // Asked again, the kept answer, without its statistics.
    const RealI again = scene.GetHeightGR(rms, low, high);
    EXPECT_EQ(again.R, h.R);
    EXPECT_EQ(rms, -9999.0);
    EXPECT_EQ(low, -9999.0);
  }
  // An edit of the scene drops the kept answer: a fourth table at 1 m brings the mean to 1.5 m.
  TShdScene scene;
  for (double z : {1.0, 1.0, 3.0}) scene.AddObject(GroundTable(z));
  EXPECT_NEAR(scene.GetHeightGR().R, 5.0 / 3, 1e-5);
  scene.AddObject(GroundTable(1.0));
  EXPECT_NEAR(scene.GetHeightGR().R, 1.5, 1e-5);
  // The answer and the statistics travel with a copy.
  TShdScene copy;
  copy.CopyInst(scene);
  double rms = 0, low = 0, high = 0;
  EXPECT_NEAR(copy.GetHeightGR(rms, low, high).R, 1.5, 1e-5);
  EXPECT_EQ(rms, -9999.0) << "the copy holds the kept answer";
}

// The vertex under the mouse: the nearest to the ray over the pickable objects, whatever their order.
TEST(SceneGround, VertexNearestToTheRay) {
  // A vertical ray through the origin; the boxes' nearest vertices stand 4 m and 2 m from it.
  const TVector3f start{0, 0, 100}, down{0, 0, -1};
  for (bool nearFirst : {false, true}) {
    SCOPED_TRACE(nearFirst);
    TShdScene scene;
    auto far = shading_test::Box({4, 0, 0}, {5, 1, 1});
    auto near = shading_test::Box({0, 2, 0}, {1, 3, 1});
    TShdObject* nearObj = near.get();
    if (nearFirst) {
      scene.AddObject(std::move(near));
      scene.AddObject(std::move(far));
    } else {
      scene.AddObject(std::move(far));
      scene.AddObject(std::move(near));
    }
    TVector3f v{};
    double d = 0;
    ASSERT_TRUE(scene.PickVertex(start, down, 10.0, &v, &d));
    EXPECT_NEAR(d, 2.0, 1e-6);
    EXPECT_NEAR(v.x, 0.0, 1e-6);
    EXPECT_NEAR(v.y, 2.0, 1e-6);
    nearObj->SetPickable(false);
    ASSERT_TRUE(scene.PickVertex(start, down, 10.0, &v, &d));
    EXPECT_NEAR(d, 4.0, 1e-6) << "an object that may not be picked is passed over";
    EXPECT_FALSE(scene.PickVertex(start, down, 3.0, nullptr, nullptr)) << "none nearer than 3 m";
  }
}

// The envelope of the fields: a flat table 10 m x 2 m spans 10 m and 2 m, 12 m along x + y and x - y; an obstacle
// far away does not count.
TEST(SceneGround, EnvelopeOfTheFields) {
  TShdScene scene;
  EXPECT_EQ(scene.GetChampsEnvelope(), 0.0);
  EXPECT_TRUE(scene.ChampsEnvelope.IsEmpty());
  auto t = GroundTable(0.0);
  t->DOrigine.X = 30.0;
  t->DOrigine.Y = -7.0;
  t->ConstruitObjet3D();
  scene.AddObject(std::move(t));
  scene.AddObject(shading_test::Box({-200, 300, 0}, {-199, 301, 5}));
  scene.GetChampsEnvelope();
  const TOctoR& e = scene.ChampsEnvelope;
  ASSERT_FALSE(e.IsEmpty());
  EXPECT_NEAR(e.XMax() - e.XMin(), 10.0, 1e-5);
  EXPECT_NEAR(e.YMax() - e.YMin(), 2.0, 1e-5);
  EXPECT_NEAR(e.SumMax() - e.SumMin(), 12.0, 1e-5);
  EXPECT_NEAR(e.DiffMax() - e.DiffMin(), 12.0, 1e-5);
  EXPECT_TRUE(e.XMin() >= 19.99 && e.XMax() <= 40.01) << e.XMin() << " " << e.XMax();
  EXPECT_TRUE(e.YMin() >= -9.01 && e.YMax() <= -4.99) << e.YMin() << " " << e.YMax();
}

}  // namespace
}  // namespace tarvik
