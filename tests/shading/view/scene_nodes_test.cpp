#include <gtest/gtest.h>

#include <memory>

#include "shading/fields/shed_field.h"
#include "shading/ground/ground_object.h"
#include "shading/objects/face.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/shading_fixtures.h"
#include "shading/view/scene_nodes.h"
#include "shading/view/shadow_volume.h"

namespace tarvik {
namespace {

using shading_test::Box;
using shading_test::Plate;
using shading_test::PolygonObject;

// A scene of a box (number 3) and a plate (number 5), each with its node.
struct NodesFixture : ::testing::Test {
  TShdScene Scene;
  TShdObject* BoxObj = nullptr;
  TShdObject* PlateObj = nullptr;
  TGLShdScene Node;
  void SetUp() override {
    auto b = Box({0, 0, 0}, {1, 2, 3});
    b->NoObjCreated = 3;
    BoxObj = b.get();
    Scene.AddObject(std::move(b));
    auto p = Plate(5, 0, 7, 2, 0);
    p->NoObjCreated = 5;
    PlateObj = p.get();
    Scene.AddObject(std::move(p));
    Node.Build(&Scene);
  }
  TGLShdObject* Of(const TShdObject* o) const { return Node.GetObjFromParent(o); }
  static const TDrawBatch* BatchOf(const TNodeDrawList& l, TDrawPrimitive p) {
    for (const TDrawBatch& b : l.Batches)
      if (b.Primitive == p) return &b;
    return nullptr;
  }
  TNodeDrawList ListOf(const TShdObject* o, bool aPicking = false) const {
    TNodeDrawList l;
    TNodeRenderInfo info;
    info.Picking = aPicking;
    Of(o)->BuildList(info, l);
    return l;
  }
  static void ExpectColour(const TDrawBatch* b, TVector4f c, const char* what) {
    ASSERT_NE(b, nullptr) << what;
    ASSERT_FALSE(b->Data.empty()) << what;
    for (const TVertexData& v : b->Data) {
      ASSERT_FLOAT_EQ(v.Color.x, c.x) << what;
      ASSERT_FLOAT_EQ(v.Color.y, c.y) << what;
      ASSERT_FLOAT_EQ(v.Color.z, c.z) << what;
    }
  }
};

TEST_F(NodesFixture, TechnicalEdgesAndRealisticFaces) {
  ASSERT_EQ(Node.Children().size(), 2u);
  // Technical: every face's edges as segments, two points per edge: 6 faces x 4 edges x 2.
  TNodeDrawList l = ListOf(BoxObj);
  const TDrawBatch* lines = BatchOf(l, TDrawPrimitive::dpLines);
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->Data.size(), 48u);
  EXPECT_EQ(BatchOf(l, TDrawPrimitive::dpQuads), nullptr);
  ExpectColour(lines, BoxObj->Faces()[0]->TechnicalColor, "technical colour");
  // Realistic: a plain object fills its quadrilaterals, and draws no edges.
  Of(BoxObj)->SwitchToRealisticMode();
  l = ListOf(BoxObj);
  // Its faces are triangulated: two triangles each.
  const TDrawBatch* tri = BatchOf(l, TDrawPrimitive::dpTriangles);
  ASSERT_NE(tri, nullptr);
  EXPECT_EQ(tri->Data.size(), 36u);
  EXPECT_TRUE(tri->Lit);
  EXPECT_EQ(BatchOf(l, TDrawPrimitive::dpLines), nullptr);
  ExpectColour(tri, BoxObj->Faces()[0]->RealisticColor, "realistic colour");
}

TEST_F(NodesFixture, SelectionAndHighlightColours) {
  Node.SelectObject(Of(BoxObj), 0);
  Node.SelectObject(Of(PlateObj), ssShift);
  ExpectColour(BatchOf(ListOf(BoxObj), TDrawPrimitive::dpLines), {1, 0, 0, 1}, "lead red");
  ExpectColour(BatchOf(ListOf(PlateObj), TDrawPrimitive::dpLines), {1, 0, 1, 1}, "others magenta");
  Node.SelectFace(BoxObj->Faces()[1].get(), 0);
  const TNodeDrawList l = ListOf(BoxObj);
  EXPECT_FLOAT_EQ(BatchOf(l, TDrawPrimitive::dpLines)->Data[8].Color.y, 0.3f);  // face 1: salmon
  EXPECT_FLOAT_EQ(BatchOf(l, TDrawPrimitive::dpLines)->Data[0].Color.y, 0.0f);  // face 0: red
  Node.HighlightObject(Of(PlateObj));
  ExpectColour(BatchOf(ListOf(PlateObj), TDrawPrimitive::dpLines), {1, 1, 0, 1}, "highlight yellow");
  // A pick pass draws the node in its pick colour, whatever its state.
  const int id = PickRegistry().IdOf(Of(PlateObj), 0);
  ASSERT_GE(id, 0);
  ExpectColour(BatchOf(ListOf(PlateObj, true), TDrawPrimitive::dpLines), PickIdToColor(id), "pick colour");
  EXPECT_FALSE(BatchOf(ListOf(PlateObj, true), TDrawPrimitive::dpLines)->Lit);
}

TEST_F(NodesFixture, FieldsCustomColourUnderSelection) {
  auto f = std::make_unique<TShdTableField>();
  f->ConstruitObjet3D();
  f->CustomColor = 0x0000FF;  // red
  TShdField* field = f.get();
  Scene.AddObject(std::move(f));
  Node.Build(&Scene);
  Node.SelectObject(field, 0);
  TNodeDrawList l;
  Node.GetObjFromParent(field)->BuildList({}, l);
  ExpectColour(BatchOf(l, TDrawPrimitive::dpLines), {1, 0, 0, 1}, "custom colour");
  Node.HighlightObject(Node.GetObjFromParent(field));
  l = {};
  Node.GetObjFromParent(field)->BuildList({}, l);
  ExpectColour(BatchOf(l, TDrawPrimitive::dpLines), {1, 1, 0, 1}, "highlight over custom colour");
}

TEST_F(NodesFixture, SelectionByShiftStates) {
  Node.SelectObject(Of(BoxObj), 0);
  Node.SelectObject(Of(BoxObj), ssShift);  // already selected: kept
  EXPECT_EQ(Node.NSelectedObjects(), 1);
  Node.SelectObject(Of(PlateObj), ssShift);
  EXPECT_EQ(Node.SelectedObjects().front(), Of(BoxObj));
  Node.SelectObject(Of(BoxObj), ssCtrl);  // removed
  ASSERT_EQ(Node.NSelectedObjects(), 1);
  EXPECT_EQ(Node.SelectedObjects().front(), Of(PlateObj));
  EXPECT_FALSE(Of(BoxObj)->Selected());
  Node.SelectObject(Of(BoxObj), 0);  // a plain click: only it
  EXPECT_EQ(Node.NSelectedObjects(), 1);
  EXPECT_FALSE(Of(PlateObj)->Selected());
}

TEST_F(NodesFixture, SelectionTextAndRebuild) {
  Node.SelectObject(Of(BoxObj), 0);
  Node.SelectObject(Of(PlateObj), ssShift);
  Node.SelectFace(BoxObj->Faces()[0].get(), 0);
  Node.SelectFace(BoxObj->Faces()[2].get(), ssShift);
  EXPECT_EQ(Node.GetSelectionString(), "3:0,2,;5:;");
  ASSERT_EQ(Node.SelectedFaces().size(), 2u);
  EXPECT_EQ(Node.FirstSelectedFace(), BoxObj->Faces()[0].get());
  Node.SelectFace(BoxObj->Faces()[2].get(), ssShift);  // toggled off
  EXPECT_EQ(Node.GetSelectionString(), "3:0,;5:;");
  // A rebuild keeps the objects in their order, not the faces.
  Node.Rebuild();
  EXPECT_EQ(Node.GetSelectionString(), "3:;5:;");
  EXPECT_TRUE(Of(BoxObj)->Selected());
}

TEST_F(NodesFixture, AltClickSelectsTheFlatRegion) {
  // Three coplanar squares: 0 and 1 share an edge, 2 touches 1 only at a corner; 3 shares an edge but is tilted.
  auto o = std::make_unique<TShdObject>();
  auto v = [&o](float x, float y, float z) { return o->AddVertex(TVector3f{x, y, z}); };
  const int a = v(0, 0, 0), b = v(1, 0, 0), c = v(1, 1, 0), d = v(0, 1, 0), e = v(2, 0, 0), f = v(2, 1, 0);
  const int g = v(3, 1, 0), h = v(3, 2, 0), i = v(2, 2, 0), j = v(0, -1, 1), k = v(1, -1, 1);
  o->AddFace(TFaceKind::fkBasic, {a, b, c, d});
  o->AddFace(TFaceKind::fkBasic, {b, e, f, c});
  o->AddFace(TFaceKind::fkBasic, {f, g, h, i});
  o->AddFace(TFaceKind::fkBasic, {j, k, b, a});
  TShdObject* obj = o.get();
  Scene.AddObject(std::move(o));
  Node.Build(&Scene);
  Node.SelectFace(obj->Faces()[0].get(), ssAlt);
  const auto sel = Node.SelectedFaces();
  ASSERT_EQ(sel.size(), 2u);
  EXPECT_EQ(sel[0], obj->Faces()[0].get());
  EXPECT_EQ(sel[1], obj->Faces()[1].get());
}

TEST_F(NodesFixture, NodesFollowTheirObjects) {
  TGLShdObject* n = Of(PlateObj);
  Node.SelectObject(n, 0);
  n->ClearChanged();
  PlateObj->Translate(1, 0, 0);  // a structure change rebuilds the node at the new place
  EXPECT_TRUE(Of(PlateObj)->Changed());
  EXPECT_DOUBLE_EQ(Of(PlateObj)->AbsoluteMatrix()[12], 1.0);
  // The box computed once is kept until its object changes.
  const TAABB b1 = Of(BoxObj)->AxisAlignedBoundingBoxAbsolute(true, false);
  EXPECT_FLOAT_EQ(b1.Max.z, 3);
  EXPECT_NEAR(Of(BoxObj)->BoundingSphereRadius(), 0.5 * std::sqrt(14.0), 1e-6);
  // An object deleted takes its node with it, out of the selection too.
  Scene.ObjectsList.DeleteObject(PlateObj);
  EXPECT_EQ(Node.Children().size(), 1u);
  EXPECT_EQ(Node.NSelectedObjects(), 0);
  EXPECT_EQ(Node.GetSelectionString(), "");
}

TEST_F(NodesFixture, SilhouetteOfABoxLitFromAbove) {
  TGLSilhouetteParameters p;
  p.SeenFrom = {0.5f, 1, 100};
  BoxObj->SetShadowCasting(true);
  const TGLSilhouette s = GenerateSilhouette(*BoxObj, p);
  // Only the top is lit; its two triangles share their diagonal, so its four edges bound the volume.
  EXPECT_EQ(s.Indices.size(), 16u);
  EXPECT_EQ(s.CapIndices.size(), 12u);
  const size_t n = s.Vertices.size() / 2;
  ASSERT_EQ(n, 4u);
  for (size_t k = 0; k < n; ++k) {
    EXPECT_EQ(s.Vertices[k].w, 1.0f);
    EXPECT_FLOAT_EQ(s.Vertices[k].z, 3.0f);
    EXPECT_EQ(s.Vertices[n + k].w, 0.0f);
    EXPECT_LT(s.Vertices[n + k].z, 0.0f);  // away from the light
  }
  // The node's own silhouette is the object's, its vertices kept one per index.
  const TGLSilhouette ns = Of(BoxObj)->GenerateSilhouette(p);
  EXPECT_EQ(ns.Indices, s.Indices);
  const std::vector<TVector3f>& drawn = Of(BoxObj)->SilhouetteDrawData();
  ASSERT_EQ(drawn.size(), s.Indices.size());
  for (size_t k = 0; k < drawn.size(); ++k) EXPECT_FLOAT_EQ(drawn[k].z, s.Vertices[s.Indices[k]].z) << k;
  const auto finite = SilhouetteSideQuadsFinite(s, 10);
  ASSERT_EQ(finite.size(), 16u);
  EXPECT_NEAR(finite[2].z, 3 - 10 * 97 / std::sqrt(97.0 * 97 + 0.25 + 1), 0.05);
  // The caps close the volume: the top's two triangles, and the same 10 away from the light below it.
  const auto caps = SilhouetteCapsFinite(s, 10);
  ASSERT_EQ(caps.size(), 12u);
  for (size_t k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(caps[k].z, 3);
  for (size_t k = 6; k < 12; ++k) EXPECT_LT(caps[k].z, -6.9f);
  // Lit from the side (+X, level with its middle): the +X face alone, four edges.
  p.SeenFrom = {100, 1, 1.5f};
  EXPECT_EQ(GenerateSilhouette(*BoxObj, p).Indices.size(), 16u);
  BoxObj->SetShadowCasting(false);
  EXPECT_TRUE(GenerateSilhouette(*BoxObj, p).Empty());
  EXPECT_TRUE(Of(BoxObj)->GenerateSilhouette(p).Empty());
  EXPECT_TRUE(Of(BoxObj)->SilhouetteDrawData().empty()) << "the former silhouette's vertices dropped";
}

TEST_F(NodesFixture, SilhouettesCachedWhileTheLightStays) {
  BoxObj->SetShadowCasting(true);
  TGLShadowVolume v;
  TGLLightSource light;
  light.Position = {0, 0, 1000};
  v.AddLight(&light);
  v.Silhouette(*Of(BoxObj), 0);
  v.Silhouette(*Of(BoxObj), 0);
  EXPECT_EQ(v.Generated(), 1);
  light.Position = {10, 0, 1000};
  v.Silhouette(*Of(BoxObj), 0);
  EXPECT_EQ(v.Generated(), 2);
  ASSERT_GT(v.CacheSize(), 0);
  v.SetOptions(ShadowOption(TGLShadowVolumeOption::svoScissorClips));
  EXPECT_EQ(v.CacheSize(), 0) << "the cache left off is emptied";
  v.Silhouette(*Of(BoxObj), 0);
  EXPECT_EQ(v.Generated(), 3);
  v.Silhouette(*Of(BoxObj), 0);
  EXPECT_EQ(v.Generated(), 4) << "not cached";
  // The object changes its shape where the light and the node's place stay: its node is built again, and so is
  // its silhouette (the former one would cast the former shape's shadow).
  v.SetOptions(v.Options() | ShadowOption(TGLShadowVolumeOption::svoCacheSilhouettes));
  v.Silhouette(*Of(BoxObj), 0);
  const int before = v.Generated();
  Of(BoxObj)->Build();
  v.Silhouette(*Of(BoxObj), 0);
  EXPECT_EQ(v.Generated(), before + 1);
  v.Silhouette(*Of(BoxObj), 0);
  EXPECT_EQ(v.Generated(), before + 1);
}

// Each light item builds its silhouettes from its own source: a parallel light along its direction wherever it
// stands, an omni one away from its place; each keeps its own cache, and a light without source casts nothing.
TEST_F(NodesFixture, LightItemsCastFromTheirSources) {
  BoxObj->SetShadowCasting(true);
  TGLShadowVolume v;
  TGLLightSource parallel, omni;
  parallel.Position = omni.Position = {0, 0, -1000};  // below the box
  parallel.LightStyle = TGLLightStyle::lsParallel;
  parallel.SpotDirection = {0, 0, -1};  // shining down
  v.AddLight(&parallel);
  v.AddLight(&omni);
  v.AddLight(nullptr);
  auto extrudedZ = [](const TGLSilhouette& s) {
    for (const TVector4f& p : s.Vertices)
      if (p.w == 0) return p.z;
    return 0.0f;
  };
  EXPECT_LT(extrudedZ(v.Silhouette(*Of(BoxObj), 0)), 0.0f) << "down, along the parallel light";
  EXPECT_GT(extrudedZ(v.Silhouette(*Of(BoxObj), 1)), 0.0f) << "up, away from the light below";
  EXPECT_TRUE(v.Silhouette(*Of(BoxObj), 2).Empty());
  EXPECT_EQ(v.Lights[0].CacheSize(), 1);
  EXPECT_EQ(v.Lights[1].CacheSize(), 1);
  const int built = v.Generated();
  parallel.SpotDirection = {-1, 0, 0};
  v.Silhouette(*Of(BoxObj), 0);
  v.Silhouette(*Of(BoxObj), 1);
  EXPECT_EQ(v.Generated(), built + 1) << "only the light whose direction changed builds again";
  v.FlushSilhouetteCache();
  EXPECT_EQ(v.CacheSize(), 0);
  EXPECT_TRUE(v.AnyLightShines());
  parallel.Shining = omni.Shining = false;
  EXPECT_FALSE(v.AnyLightShines());
  EXPECT_EQ(DirectionTowardsLight(parallel).x, 1.0f);
  EXPECT_EQ(v.Lights[2].GetDisplayName(), "nil");
  omni.Name = "Lamp";
  v.Lights[1].EffectiveRadius = 2.5f;
  EXPECT_EQ(v.Lights[1].GetDisplayName(), "[Light] Lamp (2.5)");
}

// A light's scissor: none for the sun (no radius, no fading) unless the scene's box bounds it; the cube of its
// radius about a fading light.
TEST_F(NodesFixture, LightScissorFromItsSource) {
  TViewCamera c;
  c.Orthogonal = true;
  c.Position = {0, 0, 50};
  c.Up = {0, 1, 0};
  c.Width = 200;
  c.Height = 100;
  TGLLightSource sun;
  sun.Position = {1e6f, 0, 1e6f};
  TGLShadowVolumeLight light;
  TScissorRect r, direct;
  EXPECT_FALSE(light.SetupScissor(c, nullptr, r)) << "without source";
  light.LightSource = &sun;
  EXPECT_FALSE(light.SetupScissor(c, nullptr, r));
  const TAABB world{{0, -5, 0}, {10, 5, 2}};
  ASSERT_TRUE(light.SetupScissor(c, &world, r));
  ASSERT_TRUE(ShadowScissorRect(c, sun.Position, 0, false, &world, direct));
  EXPECT_EQ(r.X, direct.X);
  EXPECT_EQ(r.Width, direct.Width);
  TGLLightSource lamp;
  lamp.Position = {0, 0, 10};
  lamp.Attenuated = true;
  light.LightSource = &lamp;
  light.EffectiveRadius = 5;
  ASSERT_TRUE(light.SetupScissor(c, nullptr, r));
  EXPECT_NEAR(r.Width, 10, 1) << "10 m across at a pixel a metre";
  // The scene's box of the nodes drawn: what a picture lays without a node (its ground) is not in it.
  std::vector<TNodeDrawList> lists(2);
  TDrawBatch b;
  b.Data.push_back({{}, {}, {1, 2, 3}});
  b.Data.push_back({{}, {}, {-1, 0, 0}});
  lists[0].Batches.push_back(b);
  lists[1].Batches.push_back(b);
  lists[1].Model[12] = 10;  // moved 10 m along X
  TAABB box{};
  EXPECT_FALSE(ShadowWorldBox(lists, box));
  lists[1].Node = Of(BoxObj);
  ASSERT_TRUE(ShadowWorldBox(lists, box));
  EXPECT_EQ(box.Min.x, 9.0f);
  EXPECT_EQ(box.Max.x, 11.0f);
  EXPECT_EQ(box.Max.z, 3.0f);
}

TEST_F(NodesFixture, VertexSnapSkipsObjectsNotPickable) {
  // Straight down onto the box's corners above (1, 2): the plate lies far away.
  TVector3f v{};
  double d = -1;
  ASSERT_TRUE(Node.PickVertex({1, 2, 10}, {0, 0, -1}, 1.0, v, d));
  EXPECT_FLOAT_EQ(v.x, 1.0f);
  EXPECT_FLOAT_EQ(v.y, 2.0f);
  EXPECT_NEAR(d, 0.0, 1e-6);
  // The object being drawn is marked not pickable: the tools must not snap onto it.
  BoxObj->SetPickable(false);
  EXPECT_FALSE(Node.PickVertex({1, 2, 10}, {0, 0, -1}, 1.0, v, d));
  // A node showing a single object searches that object; one showing nothing finds nothing.
  TGLShdScene single;
  single.Build(BoxObj);
  EXPECT_TRUE(single.PickVertex({1, 2, 10}, {0, 0, -1}, 1.0, v, d));
  TGLShdScene empty;
  EXPECT_FALSE(empty.PickVertex({1, 2, 10}, {0, 0, -1}, 1.0, v, d));
}

// Each node registers once with the volume, ground images excepted; rebuilt or gone, the list follows.
TEST_F(NodesFixture, NodesRegisterAsOccludersOfTheirVolume) {
  TGLShadowVolume v;
  // The nodes leave the volume before it goes, however the test ends.
  struct TLeave {
    TGLShdScene& Nodes;
    ~TLeave() { Nodes.AddAsCasterTo(nullptr); }
  } leave{Node};
  Node.AddAsCasterTo(&v);
  Node.AddAsCasterTo(&v);  // again: still once each
  ASSERT_EQ(v.Occluders.size(), 3u);  // the scene node, the box and the plate
  EXPECT_GE(v.Occluders.IndexOfCaster(Of(BoxObj)), 0);
  EXPECT_EQ(Of(BoxObj)->ShadowVolume(), &v);
  const TGLShadowVolumeCaster& c = v.Occluders.Items()[static_cast<size_t>(v.Occluders.IndexOfCaster(Of(BoxObj)))];
  EXPECT_EQ(c.EffectiveRadius, 0);
  EXPECT_EQ(c.Capping, TGLShadowVolumeCapping::svcDefault);
  EXPECT_EQ(c.CastingMode, TGLShadowCastingMode::scmRecursivelyVisible);
  // A new object's node joins; a deleted one's leaves.
  auto p = Plate(20, 0, 22, 2, 0);
  TShdObject* added = p.get();
  Scene.AddObject(std::move(p));
  Node.AddShadingObject(added);
  EXPECT_EQ(v.Occluders.size(), 4u);
  Scene.ObjectsList.DeleteObject(PlateObj);
  EXPECT_EQ(v.Occluders.size(), 3u);
  // Built again on the scene: the old nodes go, the new ones register.
  Node.Build(&Scene);
  EXPECT_EQ(v.Occluders.size(), 3u);
  EXPECT_GE(v.Occluders.IndexOfCaster(Of(BoxObj)), 0);
  Node.AddAsCasterTo(nullptr);
  EXPECT_EQ(v.Occluders.size(), 0u);
  EXPECT_EQ(Of(BoxObj)->ShadowVolume(), nullptr);
}

TEST_F(NodesFixture, OccludersByModeRadiusAndCapping) {
  TGLShdObject* box = Of(BoxObj);
  // Visibility told per node: the box shown, its parent (the scene node) hidden.
  const auto boxOnly = [&](const TGLShdObject& n) { return &n == box; };
  struct Case {
    TGLShadowCastingMode Mode;
    bool Passes;
  } cases[] = {{TGLShadowCastingMode::scmAlways, true},
               {TGLShadowCastingMode::scmVisible, true},
               {TGLShadowCastingMode::scmRecursivelyVisible, false},
               {TGLShadowCastingMode::scmParentVisible, false},
               {TGLShadowCastingMode::scmParentRecursivelyVisible, false}};
  for (const Case& c : cases) EXPECT_EQ(CastingModePasses(c.Mode, *box, boxOnly), c.Passes) << int(c.Mode);
  const auto none = [](const TGLShdObject&) { return false; };
  EXPECT_TRUE(CastingModePasses(TGLShadowCastingMode::scmParentVisible, Node, none)) << "no parent";
  EXPECT_FALSE(CastingModePasses(TGLShadowCastingMode::scmVisible, *box, none));

  TGLShadowVolume v;
  const auto all = [](const TGLShdObject&) { return true; };
  TGLShadowVolumeCaster o = v.Occluders.AddCaster(box, 10);
  EXPECT_TRUE(v.OccluderTakesPart(o, {0, 0, 5}, {0, 0, 0}, all)) << "camera within its radius";
  EXPECT_FALSE(v.OccluderTakesPart(o, {0, 0, 10}, {0, 0, 0}, all)) << "not greater than the distance";
  o.EffectiveRadius = 0;
  EXPECT_TRUE(v.OccluderTakesPart(o, {0, 0, 1e6f}, {0, 0, 0}, all));
  o.Caster = nullptr;
  EXPECT_FALSE(v.OccluderTakesPart(o, {0, 0, 5}, {0, 0, 0}, all));
  // Capping: the occluder's own, or the volume's for the default.
  o.Capping = TGLShadowVolumeCapping::svcDefault;
  v.Capping = TGLShadowVolumeCapping::svcAlways;
  EXPECT_TRUE(v.OccluderCapped(o));
  v.Capping = TGLShadowVolumeCapping::svcNever;
  EXPECT_FALSE(v.OccluderCapped(o));
  o.Capping = TGLShadowVolumeCapping::svcAlways;
  EXPECT_TRUE(v.OccluderCapped(o));
  o.Capping = TGLShadowVolumeCapping::svcNever;
  v.Capping = TGLShadowVolumeCapping::svcAlways;
  EXPECT_FALSE(v.OccluderCapped(o));
}

TEST(ShadowCasters, ScissorRectangleOfALight) {
  // Looking straight down on the origin, 100 x 100 pixels.
  TViewCamera c;
  c.Orthogonal = true;
  c.Position = {0, 0, 50};
  c.Target = {0, 0, 0};
  c.Up = {0, 1, 0};
  c.Width = c.Height = 100;
  TScissorRect r;
  EXPECT_FALSE(ShadowScissorRect(c, {0, 0, 0}, 0, true, nullptr, r)) << "no radius, no box";
  // The light's cube seen from above: centred, as wide as tall.
  ASSERT_TRUE(ShadowScissorRect(c, {0, 0, 0}, 1, true, nullptr, r));
  EXPECT_NEAR(r.X + r.Width / 2.0, 50, 1);
  EXPECT_NEAR(r.Y + r.Height / 2.0, 50, 1);
  EXPECT_EQ(r.Width, r.Height);
  EXPECT_GT(r.Width, 0);
  // Not attenuated: the world box alone; the cube within the box when both.
  const TAABB world{{0, 0, 0}, {1, 1, 1}};
  TScissorRect both, alone;
  ASSERT_TRUE(ShadowScissorRect(c, {0, 0, 0}, 5, false, &world, alone));
  ASSERT_TRUE(ShadowScissorRect(c, {0, 0, 0}, 5, true, &world, both));
  EXPECT_EQ(both.X, alone.X);
  EXPECT_EQ(both.Width, alone.Width);
  EXPECT_EQ(alone.X, 50);
  EXPECT_FALSE(ShadowScissorRect(c, {0, 0, 50}, 1, true, nullptr, r)) << "the camera inside the cube";
  EXPECT_FALSE(ShadowScissorRect(c, {1e4f, 0, 0}, 1, true, nullptr, r)) << "off the window";
}

TEST(ShadowCasters, CollectionAndNames) {
  TGLShdScene a, b;
  TGLShadowVolumeCasters l;
  l.AddCaster(&a);
  l.AddCaster(&b, 2.25f);
  l.AddCaster(&a);
  EXPECT_EQ(l.IndexOfCaster(&b), 1);
  l.ComponentFreed(&a);  // every item of it
  EXPECT_EQ(l.IndexOfCaster(&a), -1);
  ASSERT_EQ(l.size(), 1u);
  l.AddCaster(&a);
  l.AddCaster(&a);
  l.RemoveCaster(&a);  // the first of them only
  EXPECT_EQ(l.size(), 2u);
  EXPECT_EQ(l.IndexOfCaster(&a), 1);
  l.RemoveCaster(&a);
  l.RemoveCaster(&a);  // none left: nothing
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l.Items()[0].GetDisplayName(false, "Box"), "[Object] Box (2.2)");
  TGLShadowVolumeCaster light;
  light.Caster = &a;
  EXPECT_EQ(light.GetDisplayName(true, "Sun"), "[Light] Sun");
  EXPECT_EQ(TGLShadowVolumeCaster{}.GetDisplayName(false, "x"), "nil");
}

TEST_F(NodesFixture, CountsOfTheSelection) {
  auto table = std::make_unique<TShdTableField>();
  table->ConstruitObjet3D();
  auto sheds = std::make_unique<TShdShedField>();
  sheds->NTablesInArray = 3;
  sheds->ConstruitObjet3D();
  TShdObject* t = table.get();
  TShdObject* sh = sheds.get();
  Scene.AddObject(std::move(table));
  Scene.AddObject(std::move(sheds));
  Node.Build(&Scene);
  Node.SelectAll();
  EXPECT_EQ(Node.NSelectedObjects(), 4);
  EXPECT_EQ(Node.NSelectedFields(), 2);
  EXPECT_EQ(Node.NSelectedTableFields(), 1);  // sheds are not counted, though they derive from tables
  EXPECT_EQ(Node.NSelectedTables(), 4);
  EXPECT_EQ(Node.NSelectedFixedTables(), 2);
  EXPECT_TRUE(Node.IsObjectSelected(sh));
  Node.SelectObject(t, ssCtrl);
  EXPECT_EQ(Node.NSelectedTableFields(), 0);
  // Highlighting by object leaves the former highlight in place; by node it moves.
  Node.HighlightObject(Node.GetObjFromParent(BoxObj));
  Node.HighlightObject(static_cast<const TShdObject*>(PlateObj));
  EXPECT_TRUE(Of(BoxObj)->Highlighted());
  EXPECT_TRUE(Of(PlateObj)->Highlighted());
  Node.HighlightObject(Of(PlateObj));
  EXPECT_FALSE(Of(BoxObj)->Highlighted());
  EXPECT_EQ(Node.HighlightedObject(), Of(PlateObj));
  EXPECT_EQ(Node.GetObjFromNoObjCreated(5), Of(PlateObj));
}

// The scene asks the view it is shown in for its selection; never a view that went, nor one showing another scene.
TEST_F(NodesFixture, TheSceneAsksTheViewShowingIt) {
  ASSERT_EQ(Scene.fSceneObjects, static_cast<TShdSceneView*>(&Node));
  Node.SelectObject(BoxObj, 0);
  EXPECT_TRUE(BoxObj->IsSelected());
  EXPECT_EQ(BoxObj->GetGLShadingObject(), Of(BoxObj));
  EXPECT_FALSE(PlateObj->IsSelected());
  {
    TGLShdScene picture;  // drawn once: the scene keeps its view
    picture.FollowObjects = false;
    picture.Build(&Scene);
    EXPECT_EQ(Scene.fSceneObjects, static_cast<TShdSceneView*>(&Node));
    TGLShdScene later;  // opened last: asked until it closes
    later.Build(&Scene);
    EXPECT_EQ(Scene.fSceneObjects, static_cast<TShdSceneView*>(&later));
    EXPECT_FALSE(BoxObj->IsSelected());
  }
  EXPECT_EQ(Scene.fSceneObjects, nullptr);
  EXPECT_FALSE(BoxObj->IsSelected());
  EXPECT_EQ(BoxObj->GetGLShadingObject(), nullptr);
  Node.Build(&Scene);
  TShdScene other;
  Node.Build(&other);
  EXPECT_EQ(Scene.fSceneObjects, nullptr);
  EXPECT_EQ(other.fSceneObjects, static_cast<TShdSceneView*>(&Node));
  Node.Build(&Scene);
  Node.Build(BoxObj);  // one object shown: no scene's view
  EXPECT_EQ(Scene.fSceneObjects, nullptr);
  // A scene destroyed under its open view: the view lets go of it and of its nodes (the sanitiser sees any use).
  TGLShdScene view;
  auto gone = std::make_unique<TShdScene>();
  gone->AddObject(Plate(0, 0, 1, 1, 0));
  view.Build(gone.get());
  view.SelectAll();
  ASSERT_EQ(view.NSelectedObjects(), 1);
  gone.reset();
  EXPECT_EQ(view.ParentOmbrage(), nullptr);
  EXPECT_EQ(view.NSelectedObjects(), 0);
  EXPECT_TRUE(view.Children().empty());
}

TEST_F(NodesFixture, ViewFacingTheSelectedFace) {
  TViewCamera c;
  c.Position = {6, 1, 40};
  c.Target = {6, 1, 0};
  EXPECT_FALSE(Node.IsViewFacingSelectedFace(c));  // no face selected
  Node.SelectFace(PlateObj->Faces()[0].get(), 0);   // facing up
  EXPECT_TRUE(Node.IsViewFacingSelectedFace(c));
  c.Position = {6, 2, 40};
  EXPECT_FALSE(Node.IsViewFacingSelectedFace(c));
}

TEST_F(NodesFixture, GroundColouredByFaceAndVertexWeights) {
  auto g = std::make_unique<TShdGroundObject>();
  ASSERT_TRUE(g->Generate(10, 10, 1, 1));  // two triangles
  TShdObject* ground = g.get();
  Scene.AddObject(std::move(g));
  Node.Build(&Scene);
  TGLShdObject* n = Node.GetObjFromParent(ground);
  ASSERT_NE(dynamic_cast<TGLGroundObject*>(n), nullptr);
  TNodeDrawList l;
  n->BuildList({}, l);
  ASSERT_EQ(l.Batches.size(), 1u);
  EXPECT_EQ(l.Batches[0].Data.size(), 12u);  // technical: three edges of each triangle
  ExpectColour(&l.Batches[0], {128 / 255.0f, 1, 128 / 255.0f, 1}, "light green");
  // Selected after another object: magenta; its selected face salmon-pink.
  Node.SelectObject(Of(BoxObj), 0);
  Node.SelectObject(n, ssShift);
  ground->Faces()[1]->IsSelected = true;
  l = {};
  n->BuildList({}, l);
  EXPECT_FLOAT_EQ(l.Batches[0].Data[0].Color.y, 0);
  EXPECT_FLOAT_EQ(l.Batches[0].Data[6].Color.y, 0.3f);
  EXPECT_FLOAT_EQ(l.Batches[0].Data[6].Color.z, 1);
  // Edited: the base colour, a weighted vertex in its weight's colour.
  ground->StartEdition();
  ground->SelectedVertices[ground->Faces()[0]->Indices[0]] = 50;
  n->SwitchToRealisticMode();
  l = {};
  n->BuildList({}, l);
  EXPECT_EQ(l.Batches[0].Data.size(), 6u);
  EXPECT_FLOAT_EQ(l.Batches[0].Data[0].Color.z, 0);  // yellow (1, 1, 0)
  EXPECT_FLOAT_EQ(l.Batches[0].Data[1].Color.z, 128 / 255.0f);
  ground->EndEdition();
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

void ClearAllChanged(TGLShdObject& aNode) {
  aNode.ClearChanged();
  for (const auto& c : aNode.Children()) ClearAllChanged(*c);
}

// A node below another: it hears what its parent is told before a calculation, and is refreshed with it.
struct TRecordingNode : TGLShdObject {
  using TGLShdObject::TGLShdObject;
  void PrepareForCalculations(double aPhi, double aTheta) override {
    Phi = aPhi;
    Theta = aTheta;
  }
  double Phi = -1, Theta = -1;
};

TEST_F(NodesFixture, ChildNodesHearTheCalculationAndTheRefresh) {
  auto* rec = static_cast<TRecordingNode*>(Of(BoxObj)->AddChild(std::make_unique<TRecordingNode>(&Node, nullptr)));
  Node.PrepareForCalculations(0.25, 1.5);
  EXPECT_DOUBLE_EQ(rec->Phi, 0.25);
  EXPECT_DOUBLE_EQ(rec->Theta, 1.5);
  ClearAllChanged(Node);
  Of(BoxObj)->ForceDisplayRefresh();
  EXPECT_TRUE(Of(BoxObj)->Changed());
  EXPECT_TRUE(rec->Changed());
  EXPECT_FALSE(Of(PlateObj)->Changed()) << "only the node asked and those below it";
}

TEST_F(NodesFixture, PickColourFromComponentsOrVector) {
  TNodeRenderInfo draw, pick;
  pick.Picking = true;
  const TGLShdObject* n = Of(BoxObj);
  const TVector4f c = n->PickableColor(draw, 0.2f, 0.4f, 0.6f, 0.5f, 0);
  EXPECT_FLOAT_EQ(c.x, 0.2f);
  EXPECT_FLOAT_EQ(c.w, 0.5f);
  const TVector4f a = n->PickableColor(pick, 0.2f, 0.4f, 0.6f, 0.5f, 0);
  const TVector4f b = n->PickableColor(pick, TVector4f{0.9f, 0.9f, 0.9f, 0.1f}, 0);
  EXPECT_EQ(PickColorToId(a), PickRegistry().IdOf(n, 0));
  EXPECT_EQ(PickColorToId(a), PickColorToId(b));
  EXPECT_FLOAT_EQ(a.w, 1.0f);
}

// The scene node follows the sun animation of the scene it was built on, once, and only while it shows it: each
// step builds every node again; a node built on another scene, or gone, no longer hears the first.
TEST_F(NodesFixture, TheNodesFollowTheSunAnimationOfTheirSceneOnly) {
  ClearAllChanged(Node);
  Scene.NotifyAnimationStep(0.5, "12:00");
  EXPECT_TRUE(Node.Changed());
  EXPECT_TRUE(Of(BoxObj)->Changed());
  EXPECT_TRUE(Of(PlateObj)->Changed());
  Node.Build(&Scene);
  EXPECT_EQ(Scene.OnAnimationStep.size(), 1u);

  int heard = 0;
  Node.AnimationStepShown = [&heard] { ++heard; };
  ClearAllChanged(Node);
  Scene.NotifyAnimationStep(0.6, "13:00");
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(Of(BoxObj)->Changed());  // the view refreshes on its own thread

  TShdScene other;
  Node.Build(&other);
  EXPECT_TRUE(Scene.OnAnimationStep.empty());
  EXPECT_EQ(other.OnAnimationStep.size(), 1u);
  {
    TGLShdScene second;
    second.Build(&other);
    EXPECT_EQ(other.OnAnimationStep.size(), 2u);
  }
  EXPECT_EQ(other.OnAnimationStep.size(), 1u);
  Node.Build(static_cast<TShdObject*>(nullptr));
  EXPECT_TRUE(other.OnAnimationStep.empty());
}

}  // namespace
}  // namespace tarvik
