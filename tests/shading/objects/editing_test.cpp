#include <gtest/gtest.h>

#include "components/pv_module/pv_module.h"
#include "shading/elementary/elem_object.h"
#include "shading/faceted/generic_object.h"
#include "shading/shading_fixtures.h"

namespace tarvik {
namespace {

using shading_test::Box;
using shading_test::Plate;
using shading_test::PolygonObject;

// A view from straight above: 10 pixels per metre, the scene origin at pixel (100, 100), 400 pixels high.
class TTopViewer : public TShdViewer {
 public:
  int Height() const override { return 400; }
  TVector3f WorldToScreen(TVector3f w) const override { return {w.x * 10 + 100, w.y * 10 + 100, 0}; }
};

// A rectangle given in Y-up pixels, as the test reads it, turned into the screen's Y-down form.
TScreenRect RectUp(int x0, int y0, int x1, int y1) { return {x0, 400 - y1, x1, 400 - y0}; }

TEST(ShdEditing, SelectionRectangleAndLasso) {
  const TTopViewer viewer;
  auto plate = Plate(0, 0, 2, 1, 0);  // screen box x 100..120, y 100..110
  auto box = Box({0, 0, 0}, {2, 2, 1});
  struct Case {
    const char* name;
    const TShdObject* obj;
    TScreenRect rect;
    TSpaceContains expected;
  };
  const Case cases[] = {
      {"plate wholly inside", plate.get(), RectUp(90, 95, 130, 115), TSpaceContains::ScContainsFully},
      {"plate cut by the right side", plate.get(), RectUp(110, 95, 130, 115), TSpaceContains::ScContainsPartially},
      {"plate beside", plate.get(), RectUp(121, 95, 130, 115), TSpaceContains::ScNoOverlap},
      {"box, half of it", box.get(), RectUp(90, 90, 110, 130), TSpaceContains::ScContainsPartially},
      {"box wholly inside", box.get(), RectUp(90, 90, 130, 130), TSpaceContains::ScContainsFully},
  };
  for (const auto& c : cases) EXPECT_EQ(c.obj->TestInSelectionRect(viewer, c.rect), c.expected) << c.name;
  // Every face of the box inside a lasso: fully; a lasso of two points holds nothing.
  auto lasso = [](double x0, double y0, double x1, double y1) {
    return TIntPath{{ClipperLib::cInt(x0 * kClipScale), ClipperLib::cInt(y0 * kClipScale)},
                    {ClipperLib::cInt(x1 * kClipScale), ClipperLib::cInt(y0 * kClipScale)},
                    {ClipperLib::cInt(x1 * kClipScale), ClipperLib::cInt(y1 * kClipScale)},
                    {ClipperLib::cInt(x0 * kClipScale), ClipperLib::cInt(y1 * kClipScale)}};
  };
  EXPECT_EQ(box->TestInSelectionPath(viewer, lasso(99, 99, 121, 121)), TSpaceContains::ScContainsFully);
  TIntPath two = lasso(99, 99, 121, 121);
  two.resize(2);
  EXPECT_EQ(box->TestInSelectionPath(viewer, two), TSpaceContains::ScNoOverlap);
  TShdObject empty;
  EXPECT_EQ(empty.TestInSelectionPath(viewer, lasso(0, 0, 400, 400)), TSpaceContains::ScNoOverlap);
  EXPECT_EQ(empty.TestInSelectionRect(viewer, RectUp(0, 0, 400, 400)), TSpaceContains::ScNoOverlap);
  // A wall seen edge-on from above is a line on the screen: a lasso across its middle still catches it.
  auto wall = PolygonObject({{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}});
  EXPECT_EQ(wall->TestInSelectionPath(viewer, lasso(105, 90, 115, 110)), TSpaceContains::ScContainsPartially);
}

TEST(ShdEditing, PickVertexAndFace) {
  auto plate = Plate(0, 0, 2, 1, 0);
  TVector3f v{};
  double d = 0;
  ASSERT_TRUE(plate->PickVertex({0.9f, 0.1f, 10}, {0, 0, -1}, 1.0, v, d));
  EXPECT_FLOAT_EQ(v.x, 0);
  EXPECT_NEAR(d, std::sqrt(0.82), 1e-6);
  EXPECT_FALSE(plate->PickVertex({0.9f, 0.1f, 10}, {0, 0, -1}, 0.0, v, d)) << "strictly nearer than 0: never";
  ASSERT_TRUE(plate->PickVertex({1, 0.5f, 10}, {0, 0, -1}, 5.0, v, d));
  EXPECT_FLOAT_EQ(v.x, 0) << "four at the same distance: the first stays";
  EXPECT_FLOAT_EQ(v.y, 0);
  auto box = Box({0, 0, 0}, {1, 1, 1});
  PFace face = nullptr;
  TVector3f hit{};
  ASSERT_TRUE(box->PickFace({0.5f, 0.25f, 10}, {0, 0, -1}, face, hit, false));
  EXPECT_EQ(face, box->Faces()[1].get()) << "the top, nearest to the eye";
  EXPECT_NEAR(hit.z, 1, 1e-6);
  EXPECT_NEAR(hit.y, 0.25, 1e-6);
  PFace none = nullptr;
  EXPECT_FALSE(box->PickFace({0.5f, 0.25f, 10}, {0, 0, 1}, none, hit, false)) << "box behind the eye";
  EXPECT_FALSE(box->PickFace({0.5f, 0.25f, 10}, {0, 0, -1}, none, hit, true)) << "no PV face";
  TShdObject empty;
  EXPECT_FALSE(empty.PickFace({0, 0, 10}, {0, 0, -1}, none, hit, false));
}

TEST(ShdEditing, DistanceBetweenObjects) {
  auto a = Box({0, 0, 0}, {1, 1, 1});
  auto b = Box({2, 0, 0}, {3, 1, 1});
  auto c = Box({0.5f, 0.5f, 0.5f}, {1.5f, 1.5f, 1.5f});
  EXPECT_NEAR(a->DistanceToObj(*b), 1.0, 1e-6);
  EXPECT_EQ(a->DistanceToObj(*c), -1.0) << "faces cut through one another";
  TShdObject empty;
  EXPECT_EQ(empty.DistanceToObj(*a), 1.79e308);
}

TEST(ShdEditing, IconsAndColours) {
  TShdObject plain;
  EXPECT_EQ(plain.GetIconName(), "DefaultObject");
  TShdGenericObject generic;
  EXPECT_EQ(generic.GetIconName(), "Parallelepipede");
  EXPECT_EQ(plain.Color(3, 0, 0), 0u);
  EXPECT_EQ(plain.Color(1, 0, 0), plain.ColorSurf);
  TShdElemObject e;
  EXPECT_EQ(e.GetIconName(), "DefaultObj");
  struct Case {
    tObjetElemType kind;
    const char* icon;
  };
  for (const Case& c : {Case{oeTriangle, "Triangle"}, Case{oeHouse, "House"}, Case{oeFour_sided_Roof, "2SidedRoofGables"},
                        Case{oeMansard, "Mansard"}, Case{oeElectricPylon, "ElectricPylon"}}) {
    e.SetKind(c.kind);
    EXPECT_EQ(e.GetIconName(), c.icon) << c.icon;
  }
  e.SetKind(oeHouse);
  EXPECT_EQ(e.Color(1, 0, 5), e.ColorBord) << "roof";
  EXPECT_EQ(e.Color(1, 0, 4), e.ColorSurf) << "wall";
  EXPECT_EQ(e.Color(0, 0, 5), e.ColorTechn);
  e.SetKind(oeTree);
  EXPECT_EQ(e.Color(1, 0, 8), e.ColorBord) << "trunk";
  EXPECT_EQ(e.Color(1, 0, 9), e.ColorSurf) << "crown";
}

TEST(ShdEditing, FaceMadeAnObjectStaysInPlace) {
  auto owner = Plate(0, 0, 2, 1, 0);
  owner->DOrigine = {5, 5, 1};
  owner->DAzimut = 0.5;
  owner->DInclin = 0.3;
  owner->SetAbsoluteVertices();
  const TFace& face = *owner->FirstFace();
  const std::vector<int32_t> indicesBefore = face.Indices;
  const TVertexArray scene = face.GetVerticesAbsolute();
  auto g = TransformFaceToObject(face, 41, "Roof", tObjectSource::osPVCollada);
  EXPECT_EQ(g->NoObjCreated, 42);
  EXPECT_EQ(g->Comment, "Roof");
  EXPECT_EQ(g->Source, tObjectSource::osPVCollada);
  EXPECT_EQ(g->ColorSurf, 5263440u);
  EXPECT_EQ(g->NElements, 1);
  EXPECT_EQ(g->NPElements, 5);
  EXPECT_FALSE(g->IsNewObj());
  ASSERT_EQ(g->NFaces(), 1);
  EXPECT_TRUE(SameVertex(g->DOrigine.AsVertex(), scene[0], 1e-5));
  const TVertexArray moved = g->FirstFace()->GetVerticesAbsolute();
  ASSERT_EQ(moved.size(), scene.size());
  for (size_t i = 0; i < scene.size(); ++i) EXPECT_TRUE(SameVertex(moved[i], scene[i], 1e-4)) << i;
  EXPECT_EQ(face.Indices, indicesBefore) << "the source face is left as it was";
}

TEST(ShdEditing, FirstSelectedVertexIsTheLowestMarked101) {
  auto o = Plate(0, 0, 2, 1, 0);
  EXPECT_TRUE(SameVertex(o->GetFirstSelectedVertex(), {0, 0, 0}, 0)) << "none selected";
  o->SelectedVertices = {{3, 101.0}, {0, 100.0}, {2, 101.0}, {7, 101.0}};
  EXPECT_TRUE(SameVertex(o->GetFirstSelectedVertex(), o->Vertices()[2], 0));
  o->SelectedVertices = {{9, 101.0}};
  EXPECT_TRUE(SameVertex(o->GetFirstSelectedVertex(), {0, 0, 0}, 0)) << "an index beyond the vertices";
}

TEST(ShdEditing, ModuleNameAndDimensions) {
  EXPECT_EQ(TShdObject::GetPanneauPVNameDim(nullptr), "");
  TPVModule m;
  ASSERT_NE(m.Commercial, nullptr);
  m.Commercial->Model = "XS-400";
  m.Commercial->Largeur = 1.134;
  m.Commercial->Hauteur = 1.7226;
  EXPECT_EQ(TShdObject::GetPanneauPVNameDim(&m), "XS-400;1.134;1.723");
}

}  // namespace
}  // namespace tarvik
