#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "shading/fields/dome_field.h"
#include "shading/fields/poly_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

constexpr double kFieldDeg = 0.01745329;

TEST(DomeField, NewFieldAndItsPitch) {
  TShdDomeField d;
  EXPECT_EQ(d.ObjPVType, pvShdArrayDome);
  EXPECT_NEAR(d.DInclin, 10 * kFieldDeg, 1e-7);
  EXPECT_NEAR(d.DAzimut, 1.5707961, 1e-9);
  EXPECT_EQ(d.NTablesInArray, 3);
  EXPECT_EQ(d.LongShed, 5.0);
  EXPECT_EQ(d.LargShed, 2.0);
  EXPECT_DOUBLE_EQ(d.TopSpacing, 0.2);
  EXPECT_DOUBLE_EQ(d.GetPitch(0, 0).R, 2.5);
  EXPECT_DOUBLE_EQ(d.SurfActive(), 30.0);
  TShdShedField shed;
  EXPECT_EQ(d.IsEqual(shed), 1u);
}

// A main field and its back faces in one scene: the back faces copy the main field and meet it at the ridge, their
// upper edges 0.2 m apart at the same height, their lower edges farther apart by twice a table's depth.
TEST(DomeField, BackFacesMeetTheMainFieldAtTheRidge) {
  TShdScene scene;
  auto& main = static_cast<TShdDomeField&>(scene.AddObject(std::make_unique<TShdDomeField>()));
  auto& back = static_cast<TShdDomeField&>(scene.AddObject(std::make_unique<TShdDomeField>()));
  ASSERT_NE(main.NoObjCreated, back.NoObjCreated);
  main.DInclin = 15 * kFieldDeg;
  main.PVModSizeStr = "M;1.000;2.000";
  main.ModSpacingX = main.ModSpacingY = 0;
  main.ModuleOrient = moPortrait;
  main.SetMainField(back);
  main.ConstruitObjet3D();
  back.ConstruitObjet3D();
  EXPECT_EQ(back.GetPairField(), &main);
  EXPECT_EQ(main.GetPairField(), &back);
  EXPECT_FALSE(back.IsMainField());
  EXPECT_NEAR(back.DInclin, 15 * kFieldDeg, 1e-9);
  EXPECT_EQ(back.NoObjCreated, 2);
  ASSERT_EQ(back.NVertices(), main.NVertices());
  const double depth = (2.0 + 0.04) * std::cos(15 * kFieldDeg);  // outer width of a table, frame included
  for (int t = 0; t < main.NTablesInArray; ++t) {
    const TVector3f m3 = main.Vertices()[size_t(8 * t + 2)], b3 = back.Vertices()[size_t(8 * t + 2)];
    const TVector3f m1 = main.Vertices()[size_t(8 * t)], b1 = back.Vertices()[size_t(8 * t)];
    EXPECT_NEAR(std::fabs(m3.y - b3.y), 0.2, 1e-4) << t;
    EXPECT_NEAR(m3.z, b3.z, 1e-5) << t;
    EXPECT_NEAR(std::fabs(m1.y - b1.y), 0.2 + 2 * depth, 1e-4) << t;
  }
  // The back faces look the other way; only the main field counts the modules of both rows.
  EXPECT_NEAR(back.PlaneAzim(), 1.5707961 - 3.14159265358979, 1e-6);
  const double na = back.Faces()[0]->NormalVect.y, ma = main.Faces()[0]->NormalVect.y;
  EXPECT_LT(na * ma, 0) << "normals on opposite sides";
  EXPECT_EQ(main.NModInField(), 5 * 1 * 3 * 2) << "5 x 1 portrait modules of 1 m x 2 m on a 5 m x 2 m table, 3 tables, 2 rows";
  EXPECT_EQ(back.NModInField(), 0);
  // Editing the main field: a temporary partner follows it, and the stored pair comes back after.
  main.StartEdition();
  EXPECT_NE(main.GetPairField(), &back);
  main.EndEdition();
  EXPECT_EQ(main.GetPairField(), &back);
}

// The back faces of a pair on a base sloping 5 degrees face the other way (90 + 180 degrees) turned by the slope
// as they see it, -5 degrees: by atan2(sin(-5) cos 15, sin 15) = -18.02 degrees, so -108.02 degrees, as their built
// table says; the main field faces 90 + 18.02 degrees.
TEST(DomeField, BackFacesOnASlopedBase) {
  TShdScene scene;
  auto& main = static_cast<TShdDomeField&>(scene.AddObject(std::make_unique<TShdDomeField>()));
  auto& back = static_cast<TShdDomeField&>(scene.AddObject(std::make_unique<TShdDomeField>()));
  main.DInclin = 15 * kFieldDeg;
  main.BaseSlope = 5 * kFieldDeg;
  main.SetMainField(back);
  main.ConstruitObjet3D();
  back.ConstruitObjet3D();
  const double expected = -90 - std::atan2(std::sin(5 * kFieldDeg) * std::cos(15 * kFieldDeg),
                                           std::sin(15 * kFieldDeg)) / kFieldDeg;
  EXPECT_NEAR(expected, -108.02, 0.01);
  EXPECT_NEAR(back.PlaneAzim() / kFieldDeg, expected, 1e-3);
  // The upward normal of the back faces' first active area (points 5, 6, 7).
  const auto& v = back.VerticesAbsolute();
  const TVector3f u = v[5] - v[4], w = v[6] - v[4];
  double nx = double(u.y) * w.z - double(u.z) * w.y, ny = double(u.z) * w.x - double(u.x) * w.z;
  if (double(u.x) * w.y - double(u.y) * w.x < 0) nx = -nx, ny = -ny;
  EXPECT_NEAR(std::atan2(nx, ny) / kFieldDeg, expected, 1e-3);
  EXPECT_NEAR(main.PlaneAzim() / kFieldDeg, 90 + std::atan2(std::sin(5 * kFieldDeg) * std::cos(15 * kFieldDeg),
                                                           std::sin(15 * kFieldDeg)) / kFieldDeg, 1e-3);
}

TEST(DomeField, StoredFormAndAPairThatIsMissing) {
  TShdDomeField d;
  d.TopSpacing = 0;
  d.ConstruitObjet3D();
  auto out = TDOSStr::FromString("", dosCreate);
  d.Write(*out);
  const std::string text = out->TakeText();
  EXPECT_NE(text.find("TopSpacing=0.000"), std::string::npos) << text;
  TShdDomeField back;
  auto in = TDOSStr::FromString(text, dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoErrorOrWarning()) << text;
  EXPECT_EQ(back.IsEqual(d), 0u);
  EXPECT_EQ(back.NVertices(), 24) << "built alone as a shed field";
  TShdDomeField c;
  c.CopyInst(d);
  EXPECT_EQ(c.IsEqual(d), 0u);
  c.TopSpacing = 0.5;
  EXPECT_EQ(c.IsEqual(d), 1u << 10);
}

// Set on a ground 1 m high with a 0.1 m margin: the main field's origin goes to 1.1 m, level, and its back faces go
// with it, to the same origin height and base slope, told of the change; asked of the back faces, nothing moves;
// a field whose pair is missing is placed on its own.
TEST(DomeField, AutoAltitudeMovesThePairWithTheMainField) {
  enum Who { kMain, kBack, kLone };
  struct Case {
    const char* name;
    Who asked;
    bool mainMoves, backMoves;
    int backTold;
  } const cases[] = {
      {"the main field", kMain, true, true, 1},
      {"the back faces", kBack, false, false, 0},
      {"a field without its pair", kLone, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdScene scene;
    auto& main = static_cast<TShdDomeField&>(scene.AddObject(std::make_unique<TShdDomeField>()));
    auto& back = static_cast<TShdDomeField&>(scene.AddObject(std::make_unique<TShdDomeField>()));
    scene.AddObject(shading_test::Plate(-50, -50, 50, 50, 1.0f));
    main.BaseSlope = 3 * kFieldDeg;
    if (c.asked != kLone) main.SetMainField(back);
    main.ConstruitObjet3D();
    back.ConstruitObjet3D();
    if (c.asked != kLone) {
      ASSERT_NEAR(main.LowestAltitude(), back.LowestAltitude(), 1e-5) << "a pair starts level";
    }
    const double mainLow0 = main.LowestAltitude(), backLow0 = back.LowestAltitude();
    const double mainZ0 = main.DOrigine.Z, backZ0 = back.DOrigine.Z;
    int told = 0;
    back.OnStructureChange.push_back([&told](TShdObject&) { ++told; });
    TShdDomeField& asked = c.asked == kBack ? back : main;
    asked.SetAutoAltitude(0.1, tAutoAltAlignment::aaaLowest, {&main, &back});
    EXPECT_NEAR(main.LowestAltitude(), c.mainMoves ? 1.1 : mainLow0, 1e-5);
    EXPECT_NEAR(back.LowestAltitude(), c.backMoves ? 1.1 : backLow0, 1e-5);
    // The origin stands on the ground under it, raised by the margin; the level ground levels the row.
    EXPECT_NEAR(main.DOrigine.Z, c.mainMoves ? 1.1 : mainZ0, 1e-5);
    EXPECT_NEAR(back.DOrigine.Z, c.backMoves ? 1.1 : backZ0, 1e-5);
    EXPECT_NEAR(main.BaseSlope, c.mainMoves ? 0.0 : 3 * kFieldDeg, 1e-9);
    EXPECT_EQ(told, c.backTold);
    if (c.asked == kMain) {
      EXPECT_DOUBLE_EQ(back.BaseSlope, main.BaseSlope);
    }
  }
}

// The square of 10 m filled with 1.7 m x 1 m modules in landscape, spaced 0.02 m: cells of 1.72 m x 1.02 m, 5 in a
// row, 9 rows.
TEST(PolyField, FillingASquare) {
  TShdPolyField p;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}}) p.Sommets2D.AddXY(x, y);
  p.PVModSizeStr = "M;1.000;1.700";
  p.FillWithModules();
  ASSERT_EQ(p.NModInField(), 45);
  std::set<int> rows, cols;
  for (const auto& m : p.ModulesList()) rows.insert(m->NoModLig), cols.insert(m->NoModCol);
  EXPECT_EQ(*rows.begin(), 1);
  EXPECT_EQ(*rows.rbegin(), 9);
  EXPECT_EQ(*cols.begin(), 1);
  EXPECT_EQ(*cols.rbegin(), 5);
  // Rows shifted 0.5 m each: 44, the fourth row holds 4, the eighth and ninth start at column -1.
  p.RowPadding = 0.5;
  p.FillWithModules();
  ASSERT_EQ(p.NModInField(), 44);
  int row4 = 0, minCol9 = 100;
  for (const auto& m : p.ModulesList()) {
    row4 += m->NoModLig == 4;
    if (m->NoModLig == 9) minCol9 = std::min(minCol9, m->NoModCol);
    EXPECT_GE(m->OrigX, 0.0);
  }
  EXPECT_EQ(row4, 4);
  EXPECT_EQ(minCol9, -1);
  EXPECT_DOUBLE_EQ(p.SurfActive(), 100.0);
  // Without a module text, size or orientation: no module.
  p.ModuleOrient = moUndef;
  p.FillWithModules();
  EXPECT_EQ(p.NModInField(), 0);
}

// The active surface of a polygonal field faces up whichever way its outline runs: a 10 m square drawn clockwise
// gets the normal of one drawn counter-clockwise, (0, sin 20, cos 20) = (0, 0.342, 0.940) tilted 20 deg towards
// azimuth 0 (+Y), 100 m2 either way; and the sun 60 deg high at azimuth 0 sees it from the front, unshaded.
TEST(PolyField, ActiveSurfaceFacesUpWhicheverWayTheOutlineRuns) {
  const std::pair<double, double> ccw[] = {{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}};
  for (const bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
    TShdScene scene;
    auto field = std::make_unique<TShdPolyField>();
    for (int k = 0; k < 4; ++k) {
      const auto [x, y] = ccw[clockwise ? 3 - k : k];
      field->Sommets2D.AddXY(x, y);
    }
    field->DInclin = 20 * kFieldDeg;
    field->ConstruitObjet3D();
    auto& p = static_cast<TShdPolyField&>(scene.AddObject(std::move(field)));
    p.ConstruitObjet3D();
    const TFace* pv = nullptr;
    for (const auto& f : p.Faces())
      if (f->IsPV) pv = f.get();
    ASSERT_NE(pv, nullptr);
    EXPECT_NEAR(pv->NormalVectAbsolute.x, 0.0, 1e-5);
    EXPECT_NEAR(pv->NormalVectAbsolute.y, 0.342020, 1e-5);
    EXPECT_NEAR(pv->NormalVectAbsolute.z, 0.939693, 1e-5);
    EXPECT_NEAR(pv->Area, 100.0, 1e-4);
    scene.CalculFactOmbrage(60 * kFieldDeg, 0);
    EXPECT_FALSE(scene.ShadingFactor.BehindPlane[1]);
    EXPECT_NEAR(scene.ShadingFactor.LinFactors[1], 0.0, 1e-9) << "nothing shades it";
  }
}

TEST(PolyField, AdjacencyBoundsAndFace) {
  TShdPolyField p;
  p.PVModSizeStr = "M;1.000;1.700";
  p.SyncModuleTable();
  p.AddModule(1, 1);
  EXPECT_TRUE(p.IsVertexAdjacentToPolyModules({1.7f + 0.85f, 0.5f, 0})) << "the cell to its right";
  EXPECT_FALSE(p.IsVertexAdjacentToPolyModules({2.55f, 1.5f, 0})) << "the cell beside it diagonally";
  EXPECT_TRUE(p.IsVertexAdjacentToPolyModules({0.85f, -0.5f, 0})) << "the cell below";
  // An L: the bounding box's width; half of it lies at negative x, where no module goes.
  for (auto [x, y] : {std::pair{-4.0, 0.0}, {4.0, 0.0}, {4.0, 2.0}, {0.0, 2.0}, {0.0, 6.0}, {-4.0, 6.0}})
    p.Sommets2D.AddXY(x, y);
  EXPECT_DOUBLE_EQ(p.GetSensitiveLength(3), 8.0);
  EXPECT_DOUBLE_EQ(p.GetSensitiveHeight(1), 6.0);
  EXPECT_DOUBLE_EQ(p.SurfActive(), 8 * 2 + 4 * 4);
  p.FillWithModules();
  EXPECT_EQ(p.NModInField(), 2 * 1) << "x from 0 to 4, y from 0 to 2: 2 x 1 whole cells";
  p.DInclin = 0;
  p.ConstruitObjet3D();
  ASSERT_EQ(p.NFaces(), 1);
  EXPECT_TRUE(p.Faces()[0]->IsPV);
  EXPECT_NEAR(p.Faces()[0]->Area, 32.0, 1e-4);
  // Two vertices make no face.
  TShdPolyField q;
  q.Sommets2D.AddXY(0, 0);
  q.Sommets2D.AddXY(1, 0);
  q.ConstruitObjet3D();
  EXPECT_EQ(q.NFaces(), 0);
  EXPECT_FALSE(q.SetPlanarOutline(q.Sommets2D));
}

TEST(PolyField, StoredFormReadsBackEqual) {
  TShdPolyField p;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {5.0, 0.0}, {2.5, 4.0}}) p.Sommets2D.AddXY(x, y);
  p.RowPadding = 0.25;
  p.ConstruitObjet3D();
  auto out = TDOSStr::FromString("", dosCreate);
  p.Write(*out);
  const std::string text = out->TakeText();
  EXPECT_NE(text.find("Sommets2D"), std::string::npos) << text;
  TShdPolyField back;
  auto in = TDOSStr::FromString(text, dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoErrorOrWarning()) << text;
  EXPECT_EQ(back.IsEqual(p), 0u) << text;
  EXPECT_EQ(back.NFaces(), 1);
  TShdPolyField c;
  c.CopyInst(p);
  EXPECT_EQ(c.IsEqual(p), 0u);
  c.Sommets2D.AddXY(0, 3);
  EXPECT_EQ(c.IsEqual(p), 1u << 10);
  // A vertex that is not a number: reported, the polygon dropped, no face and no area that is not a number.
  std::string bad = text;
  const size_t at = bad.find("Point_3=");
  bad.replace(at, bad.find('\n', at) - at, "Point_3=2.500,nan");
  TShdPolyField n;
  auto in2 = TDOSStr::FromString(bad, dosRead);
  EXPECT_FALSE(n.Read(*in2).HasNoErrorOrWarning()) << bad;
  EXPECT_EQ(n.NFaces(), 0);
  EXPECT_EQ(n.SurfActive(), 0.0);
}

// The field filled (the square of 10 m, 1.7 m x 1 m modules, rows shifted 0.5 m: 44 modules), then edited as a user
// or the layout does, written and read again: every module comes back at its place, origin, string and flag.
TEST(PolyField, EditedModulesSurviveTheStoredForm) {
  struct Case {
    const char* name;
    void (*edit)(TShdPolyField&);
    int modulesInUse;
  };
  const Case cases[] = {
      {"as filled", [](TShdPolyField&) {}, 44},
      {"two taken out", [](TShdPolyField& f) {
         auto& l = f.ModulesList();
         l.erase(l.begin() + 10);
         l.erase(l.begin());
       }, 42},
      // The layout's write-back moves the grid by the outline's corner: no module lies on the field's own places.
      {"moved by the layout", [](TShdPolyField& f) {
         for (auto& m : f.ModulesList()) m->OrigX += 1.0, m->OrigY += 0.5;
       }, 44},
      {"string and suppressed", [](TShdPolyField& f) {
         f.ModulesList()[3]->NoStringPar = 7;
         f.ModulesList()[5]->Suppressed = true;
       }, 43},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdPolyField p;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}}) p.Sommets2D.AddXY(x, y);
    p.PVModSizeStr = "M;1.000;1.700";
    p.RowPadding = 0.5;
    p.FillWithModules();
    c.edit(p);
    ASSERT_EQ(p.NModInField(), c.modulesInUse);
    auto out = TDOSStr::FromString("", dosCreate);
    p.Write(*out);
    const std::string text = out->TakeText();
    EXPECT_NE(text.find("ModuleList, list of="), std::string::npos) << text;
    TShdPolyField back;
    auto in = TDOSStr::FromString(text, dosRead);
    ASSERT_TRUE(back.Read(*in).HasNoErrorOrWarning()) << text;
    EXPECT_EQ(back.NModInField(), c.modulesInUse);
    ASSERT_EQ(back.ModulesList().size(), p.ModulesList().size());
    for (size_t i = 0; i < p.ModulesList().size(); ++i) {
      const TModule &a = *p.ModulesList()[i], &b = *back.ModulesList()[i];
      EXPECT_EQ(b.NoModLig, a.NoModLig) << i;
      EXPECT_EQ(b.NoModCol, a.NoModCol) << i;
      EXPECT_NEAR(b.OrigX, a.OrigX, 1e-4) << i;
      EXPECT_NEAR(b.OrigY, a.OrigY, 1e-4) << i;
      EXPECT_EQ(b.NoStringPar, a.NoStringPar) << i;
      EXPECT_EQ(b.Suppressed, a.Suppressed) << i;
    }
    EXPECT_EQ(back.IsEqual(p), 0u);
    EXPECT_EQ(back.GetModules().size(), size_t(c.modulesInUse));
    // A rebuild after reading keeps them where they were: the grid's origin came back with them.
    back.RebuildModules();
    EXPECT_EQ(back.IsEqual(p), 0u);
  }
}

// Module lines of the short form other writers use ("No,Lig,Col,String," and "Suppressed,"): the origin is the
// grid place. Row 2, column 3 with cells of 1.72 m x 1.02 m and rows shifted 0.5 m: x = 2 x 1.72 + 0.5 = 3.94,
// y = 1.02.
TEST(PolyField, ShortModuleLinesTakeTheirGridPlace) {
  TShdPolyField p;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}}) p.Sommets2D.AddXY(x, y);
  p.PVModSizeStr = "M;1.000;1.700";
  p.RowPadding = 0.5;
  p.SyncModuleTable();
  p.AddModule(1, 1);
  p.AddModule(1, 2);
  auto out = TDOSStr::FromString("", dosCreate);
  p.Write(*out);
  std::string text = out->TakeText();
  for (const auto& [key, line] : {std::pair{"Module_1=", "Module_1=1,2,3,4,"}, {"Module_2=", "Module_2=2,1,1,0,Suppressed,"}}) {
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, text.find('\n', at) - at, line);
  }
  TShdPolyField back;
  auto in = TDOSStr::FromString(text, dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoErrorOrWarning()) << text;
  ASSERT_EQ(back.ModulesList().size(), 2u);
  const TModule& m = *back.ModulesList()[0];
  EXPECT_NEAR(m.OrigX, 3.94, 1e-9);
  EXPECT_NEAR(m.OrigY, 1.02, 1e-9);
  EXPECT_EQ(m.NoStringPar, 4);
  EXPECT_TRUE(back.ModulesList()[1]->Suppressed);
  EXPECT_EQ(back.NModInField(), 1);
  EXPECT_EQ(back.GetModules().size(), 1u);
}

// The polygon reshaped to the envelope of its modules, and the modules placed again after a turn to portrait. The
// 45 landscape modules of the square (cells 1.72 m x 1.02 m) span 5 x 1.72 - 0.02 = 8.58 m by 9 x 1.02 - 0.02 =
// 9.16 m: 78.5928 m2. Without the top right module, its cell of 1.72 m x 1.02 m goes too: 76.8384 m2.
TEST(PolyField, ReshapedToItsModulesAndRebuilt) {
  TShdPolyField p;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}}) p.Sommets2D.AddXY(x, y);
  p.PVModSizeStr = "M;1.000;1.700";
  p.FillWithModules();
  ASSERT_EQ(p.NModInField(), 45);
  p.AdjustToModules(0);
  EXPECT_NEAR(p.SurfActive(), 78.5928, 1e-3);
  EXPECT_NEAR(p.XRight() - p.XLeft(), 8.58, 1e-3);
  EXPECT_NEAR(p.YTop() - p.YBottom(), 9.16, 1e-3);
  p.ModulesList().pop_back();
  p.AdjustToModules(0);
  EXPECT_NEAR(p.SurfActive(), 76.8384, 1e-3);
  EXPECT_EQ(p.NModInField(), 44);
  EXPECT_EQ(p.NFaces(), 1);
  // Without modules the polygon stays.
  TShdPolyField empty;
  empty.Sommets2D.Copy(p.Sommets2D);
  empty.PVModSizeStr = p.PVModSizeStr;
  empty.AdjustToModules(0);
  EXPECT_NEAR(empty.SurfActive(), 76.8384, 1e-3);
  // Portrait: row 2, column 3 at x = 2 x (1.0 + 0.02) = 2.04, y = 1.7 + 0.02 = 1.72.
  p.ModuleOrient = moPortrait;
  p.RebuildModules();
  bool found = false;
  for (const auto& m : p.ModulesList())
    if (m->NoModLig == 2 && m->NoModCol == 3) {
      found = true;
      EXPECT_NEAR(m->OrigX, 2.04, 1e-9);
      EXPECT_NEAR(m->OrigY, 1.72, 1e-9);
    }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tarvik
