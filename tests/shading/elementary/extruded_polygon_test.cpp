#include "shading/elementary/extruded_polygon.h"

#include <gtest/gtest.h>

#include "util/files/dos_str.h"

namespace tarvik {
namespace {

TEST(ShdExtrudedPolygon, SquareOutlineRaised) {
  TShdExtrudedPolygon e;
  EXPECT_EQ(e.ObjPVType, pvShdExtrudedPolygon);
  EXPECT_EQ(e.Height, 0.0);
  EXPECT_EQ(e.NVertices(), 0) << "nothing until an outline is set";
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 3.0}, {0.0, 3.0}}) e.PolyPoints.AddXY(x, y);
  e.Height = 2.5;
  e.ConstruitObjet3D();
  ASSERT_EQ(e.NVertices(), 8);
  ASSERT_EQ(e.NFaces(), 6);
  EXPECT_EQ(e.Faces()[4]->Indices, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(e.Faces()[5]->Indices, (std::vector<int32_t>{4, 5, 6, 7}));
  EXPECT_EQ(e.Faces()[3]->Indices, (std::vector<int32_t>{3, 0, 4, 7})) << "closing side";
  double area = 0;
  for (const auto& f : e.Faces()) area += f->Area;
  EXPECT_NEAR(area, 2 * 12 + 2.5 * 14, 1e-4) << "bottom, top and four sides";
  EXPECT_FLOAT_EQ(e.Vertices()[6].z, 2.5f);
  // A flat extrusion is still built; an empty outline gives nothing.
  e.Height = 0;
  e.ConstruitObjet3D();
  EXPECT_EQ(e.NFaces(), 6);
  e.PolyPoints.FreeAll();
  e.ConstruitObjet3D();
  EXPECT_EQ(e.NVertices(), 0);
  EXPECT_EQ(e.NFaces(), 0);
}

TEST(ShdExtrudedPolygon, StoredFormRoundTrip) {
  TShdExtrudedPolygon e;
  for (auto [x, y] : {std::pair{0.0, 0.0}, {5.0, 0.0}, {5.0, 2.0}, {2.0, 4.5}, {0.0, 2.0}}) e.PolyPoints.AddXY(x, y);
  e.Height = 3.25;
  e.DOrigine = {4, 2, 0.01};
  e.DAzimut = 0.5;
  e.ConstruitObjet3D();
  auto out = TDOSStr::FromString("", dosCreate);
  e.Write(*out);
  const std::string text = out->TakeText();
  EXPECT_NE(text.find("Height=3.250"), std::string::npos) << text;
  TShdExtrudedPolygon back;
  back.Height = 9;  // whatever the reader held before
  auto in = TDOSStr::FromString(text, dosRead);
  EXPECT_TRUE(back.Read(*in).IsEmpty());
  EXPECT_EQ(back.IsEqual(e), 0u) << text;
  EXPECT_EQ(back.NFaces(), 7) << "rebuilt after reading";
  TShdExtrudedPolygon copy;
  copy.CopyInst(e);
  EXPECT_EQ(copy.IsEqual(e), 0u);
  copy.PolyPoints.P(4)->Y = 5;
  EXPECT_NE(copy.IsEqual(e) & (1u << 9), 0u);
  EXPECT_EQ(e.PolyPoints.P(4)->Y, 4.5) << "the copy owns its outline";
}

}  // namespace
}  // namespace tarvik
