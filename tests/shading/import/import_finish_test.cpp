#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shading/ground/ground_object.h"
#include "shading/import/model_import.h"
#include "shading/objects/face.h"
#include "shading/objects/shd_field.h"

namespace tarvik {
namespace {

std::unique_ptr<TShdGenericObject> Quad(const std::string& material, TVector3f a, TVector3f b, TVector3f c,
                                        TVector3f d) {
  auto o = std::make_unique<TShdGenericObject>();
  o->MaterialName = material;
  o->Comment = material;
  o->Source = tObjectSource::osPVCollada;
  const int i0 = o->AddVertex(a), i1 = o->AddVertex(b), i2 = o->AddVertex(c), i3 = o->AddVertex(d);
  o->AddFace(NewFace(o.get(), {i0, i1, i2, i3}));
  o->SetAbsoluteVertices();
  return o;
}

TEST(ImportFinish, ScaleOriginPVAndGround) {
  TImportedObjects objects;
  objects.push_back(Quad("Wall", {4, 2, 0}, {6, 2, 0}, {6, 2, 3}, {4, 2, 3}));
  objects.push_back(Quad("Soil", {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}));
  objects.push_back(Quad("PV", {0, 5, 1}, {2, 5, 1}, {2, 6, 2}, {0, 6, 2}));
  objects.push_back(Quad("Soil", {3, 0, 0}, {4, 0, 0}, {4, 1, 0}, {3, 1, 0}));
  auto flagged = Quad("Other", {0, 9, 1}, {2, 9, 1}, {2, 10, 2}, {0, 10, 2});
  flagged->IsPV = true;  // from the PV extension: a field whatever its material
  objects.push_back(std::move(flagged));
  TImportFinishSettings s;
  s.Scale = 2.0;
  s.PVMaterials = {"PV"};
  s.GroundMaterials = {"Soil", "PV"};  // PV wins over ground
  TShdObjectList out;
  ASSERT_TRUE(FinishImport(objects, s, {}, out));
  EXPECT_TRUE(objects.empty());
  int walls = 0, fields = 0, grounds = 0;
  for (const auto& o : out.Items()) {
    if (o->Comment == "Wall") {
      ++walls;
      // Origin at the first vertex, scaled; local vertices relative to it.
      EXPECT_DOUBLE_EQ(o->DOrigine.X, 8.0);
      EXPECT_DOUBLE_EQ(o->DOrigine.Y, 4.0);
      EXPECT_FLOAT_EQ(o->Vertices()[2].x, 4.0f);
      EXPECT_FLOAT_EQ(o->Vertices()[2].z, 6.0f);
      EXPECT_NEAR(o->Faces()[0]->Area, 2.0 * 3.0 * 4.0, 1e-6);
    } else if (dynamic_cast<const TShdField*>(o.get())) {
      ++fields;
    } else if (auto* g = dynamic_cast<const TShdGroundObject*>(o.get())) {
      ++grounds;
      EXPECT_EQ(g->Source, tObjectSource::osTarvik);
      EXPECT_EQ(g->NFaces(), 4);  // two squares of two triangles each
    }
  }
  EXPECT_EQ(walls, 1);
  EXPECT_EQ(fields, 2);
  EXPECT_EQ(grounds, 1);
  EXPECT_EQ(out.Count(), 4);
}

TEST(ImportFinish, HalfTurnAndAbort) {
  TImportedObjects objects;
  objects.push_back(Quad("Wall", {4, 2, 0}, {6, 2, 0}, {6, 2, 3}, {4, 2, 3}));
  objects.push_back(Quad("Wall2", {1, 1, 0}, {2, 1, 0}, {2, 1, 1}, {1, 1, 1}));
  TImportFinishSettings s;
  s.Apply180Rotation = true;
  TShdObjectList out;
  int calls = 0;
  // Stops before the second object: the first is finished and turned, the second stays with the caller.
  std::vector<std::string> stages;
  EXPECT_FALSE(FinishImport(objects, s, [&](double, const std::string& stage) {
    stages.push_back(stage);
    return ++calls > 1;
  }, out));
  // Each stage counts the object among all.
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_TRUE(stages[0].ends_with(" ... (1/2)")) << stages[0];
  EXPECT_TRUE(stages[1].ends_with(" ... (2/2)")) << stages[1];
  ASSERT_EQ(out.Count(), 1);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0]->Comment, "Wall2");
  const TShdObject& w = *out.Items()[0];
  EXPECT_DOUBLE_EQ(w.DOrigine.X, -4.0);
  EXPECT_DOUBLE_EQ(w.DOrigine.Y, -2.0);
  EXPECT_NEAR(std::fabs(w.DAzimut), M_PI, 1e-9);
  // Turned about the vertical axis through the scene origin: the far corner (6, 2, 3) is now at (-6, -2, 3).
  const TVector3f far = w.VerticesAbsolute()[2];
  EXPECT_NEAR(far.x, -6.0f, 1e-5);
  EXPECT_NEAR(far.y, -2.0f, 1e-5);
  EXPECT_NEAR(far.z, 3.0f, 1e-5);
}

}  // namespace
}  // namespace tarvik
