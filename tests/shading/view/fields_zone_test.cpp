#include <gtest/gtest.h>

#include "shading/lists/shd_zone.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/fields_zone_node.h"

namespace tarvik {
namespace {

struct FieldsZoneFixture : ::testing::Test {
  TShdScene Scene;
  TGLShdScene Nodes;
  TGLFieldsZone* Add(TShdZone& z) {
    return static_cast<TGLFieldsZone*>(Nodes.AddChild(std::make_unique<TGLFieldsZone>(&Nodes, &z, &Scene)));
  }
  static const TDrawBatch* Find(const TNodeDrawList& l, TDrawPrimitive p) {
    for (const TDrawBatch& b : l.Batches)
      if (b.Primitive == p) return &b;
    return nullptr;
  }
  static int Count(const TNodeDrawList& l, TDrawPrimitive p) {
    int n = 0;
    for (const TDrawBatch& b : l.Batches) n += b.Primitive == p;
    return n;
  }
};

TEST_F(FieldsZoneFixture, HandlesOnTheEditableCorners) {
  TShdZone& rect = Scene.AddZone(1);
  rect.ZoneType = 1;
  rect.Poly = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}};
  TGLFieldsZone* r = Add(rect);
  ASSERT_EQ(r->ScreenVertices().size(), 2u);
  EXPECT_EQ(r->ScreenVertices()[0].Index(), 0);
  EXPECT_EQ(r->ScreenVertices()[1].Index(), 2);
  TShdZone& poly = Scene.AddZone(2);
  poly.ZoneType = 0;
  poly.Poly = {{20, 0, 0}, {30, 0, 0}, {30, 5, 0}, {25, 8, 0}, {20, 5, 0}};
  TGLFieldsZone* p = Add(poly);
  ASSERT_EQ(p->ScreenVertices().size(), 5u);
  // The same count keeps the handles and their selection; another count makes them again.
  p->ScreenVertices()[3].Select();
  poly.Poly[3].y = 9;
  p->Build();
  EXPECT_TRUE(p->ScreenVertices()[3].Selected());
  poly.Poly.insert(poly.Poly.begin() + 2, {31, 2, 0});
  p->Build();
  ASSERT_EQ(p->ScreenVertices().size(), 6u);
  EXPECT_FALSE(p->ScreenVertices()[3].Selected());
  EXPECT_EQ(PickRegistry().IdOf(p, 7), -1);
  EXPECT_GE(PickRegistry().IdOf(p, 6), 0);
  // A handle follows its corner through the moves of the corners' array.
  poly.Poly.reserve(poly.Poly.capacity() + 50);
  ASSERT_NE(p->ScreenVertices()[2].GetVertex(), nullptr);
  EXPECT_FLOAT_EQ(p->ScreenVertices()[2].GetVertex()->x, 31);
}

TEST_F(FieldsZoneFixture, FillOutlineAndHandlesBySelection) {
  TShdZone& z = Scene.AddZone(1);
  z.Poly = {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {0, 5, 0}};
  TGLFieldsZone* n = Add(z);
  TNodeDrawList l;
  n->BuildList({}, l);
  const TDrawBatch* fill = Find(l, TDrawPrimitive::dpTriangles);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->Data.size(), 6u);
  EXPECT_FLOAT_EQ(fill->Data[0].Color.w, 0.05f);
  EXPECT_TRUE(fill->Blend && fill->OnTop);
  const TDrawBatch* outline = Find(l, TDrawPrimitive::dpLines);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->Data.size(), 8u);
  EXPECT_TRUE(outline->Dashed);
  EXPECT_EQ(Count(l, TDrawPrimitive::dpPoints), 0);  // no handles while not selected
  EXPECT_FLOAT_EQ(n->LabelColor().w, 1);
  n->Select();
  l = {};
  n->BuildList({}, l);
  // Each handle a 10-pixel red dot over a 12-pixel white rim.
  ASSERT_EQ(Count(l, TDrawPrimitive::dpPoints), 8);
  for (const TDrawBatch& b : l.Batches)
    if (b.Primitive == TDrawPrimitive::dpPoints) {
      const bool rim = b.Data[0].Color.y == 1;
      EXPECT_EQ(b.Size, rim ? 12 : 10);
      EXPECT_EQ(b.Data[0].Color.x, 1);
      EXPECT_TRUE(b.OnTop);
    }
  EXPECT_FLOAT_EQ(Find(l, TDrawPrimitive::dpLines)->Data[0].Color.x, 1);  // red outline
  EXPECT_FLOAT_EQ(n->LabelColor().w, 0);
  // A pick pass: every handle in the colour of its sub-index, no blending.
  TNodeRenderInfo pick;
  pick.Picking = true;
  l = {};
  n->BuildList(pick, l);
  EXPECT_FALSE(Find(l, TDrawPrimitive::dpTriangles)->Blend);
  int k = 0;
  for (const TDrawBatch& b : l.Batches)
    if (b.Primitive == TDrawPrimitive::dpPoints) {
      const TVector4f c = PickIdToColor(PickRegistry().IdOf(n, ++k));
      EXPECT_FLOAT_EQ(b.Data[0].Color.x, c.x);
      EXPECT_FLOAT_EQ(b.Data[0].Color.y, c.y);
    }
  EXPECT_EQ(k, 4);
  float x = 0, y = 0;
  TViewCamera cam;
  cam.Orthogonal = true;
  cam.Position = {5, 2.5f, 50};
  cam.Target = {5, 2.5f, 0};
  cam.Up = {0, 1, 0};
  ASSERT_TRUE(n->LabelPosition(cam, x, y));
  EXPECT_FLOAT_EQ(x, cam.Width / 2.0f);
  EXPECT_FLOAT_EQ(y, cam.Height / 2.0f);
  // The node's box is the zone's corners', not a node's (which has no faces).
  const TAABB box = n->AxisAlignedBoundingBoxAbsolute(true, true);
  EXPECT_FLOAT_EQ(box.Min.x, 0);
  EXPECT_FLOAT_EQ(box.Max.x, 10);
  EXPECT_FLOAT_EQ(box.Max.y, 5);
}

// A tool's handle: a white rim two pixels wider under its opaque dot, over everything; nothing while hidden or
// once its vertex is gone.
TEST(ScreenVertex, DrawnAsARimmedDot) {
  TVertexArray corners = {{1, 2, 3}, {4, 5, 6}};
  TGLScreenVertex h;
  h.Init(&corners, 1);
  h.SetColor({0, 0, 1, 0.2f});
  h.SetText("ignored");
  std::vector<TDrawBatch> b;
  h.DoRender(b);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].Size, 14);
  EXPECT_EQ(b[0].Data[0].Color.x, 1);
  EXPECT_EQ(b[1].Size, 12);
  EXPECT_EQ(b[1].Data[0].Color.x, 0);
  EXPECT_EQ(b[1].Data[0].Color.z, 1);
  EXPECT_EQ(b[1].Data[0].Color.w, 1);
  EXPECT_FLOAT_EQ(b[1].Data[0].Vertex.y, 5);
  EXPECT_TRUE(b[0].OnTop && b[1].OnTop);
  EXPECT_EQ(b[0].Primitive, TDrawPrimitive::dpPoints);
  h.Visible = false;
  b.clear();
  h.DoRender(b);
  EXPECT_TRUE(b.empty());
  h.Visible = true;
  corners.resize(1);
  h.DoRender(b);
  EXPECT_TRUE(b.empty()) << "the vertex gone";
}

TEST_F(FieldsZoneFixture, MaskWithoutOutlineAndZoneCutByIt) {
  TShdZone& z = Scene.AddZone(1);
  z.Poly = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  TShdZone& m = Scene.AddZoneMask(1);
  m.Poly = {{5, -1, 0}, {11, -1, 0}, {11, 11, 0}, {5, 11, 0}};
  TGLFieldsZone* zn = Add(z);
  TGLFieldsZone* mn = Add(m);
  TNodeDrawList l;
  mn->BuildList({}, l);
  EXPECT_EQ(Find(l, TDrawPrimitive::dpLines), nullptr);
  EXPECT_FLOAT_EQ(Find(l, TDrawPrimitive::dpTriangles)->Data[0].Color.w, 0.4f);
  EXPECT_EQ(mn->LabelFontSize(), 12);
  // The zone keeps its left half: its outline runs at x 5, not 10.
  l = {};
  zn->BuildList({}, l);
  float xmax = 0;
  for (const TVertexData& v : Find(l, TDrawPrimitive::dpLines)->Data) xmax = std::max(xmax, v.Vertex.x);
  EXPECT_NEAR(xmax, 5, 1e-3);
  // A zone deleted takes its node away.
  const size_t before = Nodes.Children().size();
  Scene.DeleteZone(&z);
  EXPECT_EQ(Nodes.Children().size(), before - 1);
}

}  // namespace
}  // namespace tarvik
