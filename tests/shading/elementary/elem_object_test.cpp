#include "shading/elementary/elem_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "util/files/dos_str.h"

namespace tarvik {
namespace {

double FacesArea(const TShdObject& o) {
  double s = 0;
  for (const auto& f : o.Faces()) s += f->Area;
  return s;
}

TEST(ShdElemObject, NewObject) {
  TShdElemObject o;
  EXPECT_EQ(o.ObjPVType, pvShdElemObject);
  EXPECT_EQ(o.ObjetElemType, oeNone);
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(o.Param[size_t(i)], 1.0) << i;
  EXPECT_TRUE(o.Comment.empty());
  EXPECT_EQ(o.NVertices(), 0);
  EXPECT_EQ(o.NParams(), 10) << "no kind yet";
  o.SetKind(oeHouse);
  EXPECT_EQ(o.NParams(), 6);
  EXPECT_EQ(o.ColorSurf, 0xB3E4FFu);
  EXPECT_EQ(o.ColorBord, 0x02409Bu);
  o.SetKind(oeCable);
  EXPECT_TRUE(o.GetThinObject());
  o.SetKind(oeTriangle);
  EXPECT_FALSE(o.IsThin()) << "a triangle cannot be thin";
}

TEST(ShdElemObject, ShapesByHand) {
  struct Case {
    const char* name;
    tObjetElemType kind;
    std::vector<double> params;
    int vertices, faces;
    double area;
  };
  const double t30 = std::tan(30 * 0.01745329);
  const Case cases[] = {
      {"3-4-5 triangle", oeTriangle, {3, 4, 5, 0}, 3, 1, 6.0},
      {"rectangle 2 x 3", oeRectangle, {2, 3, 40}, 4, 1, 6.0},
      {"trapeze 3/2 x 1", oeTrapeze, {3, 2, 1, 0.5, 0}, 4, 1, 2.5},
      {"box 2 x 3 x 4", oeParallelepipede, {2, 3, 4}, 8, 6, 2 * (6 + 8 + 12)},
      {"pyramid 1 x 2, no base", oeSquarePyramid, {1, 2}, 5, 4, 4 * 0.5 * std::sqrt(4.25)},
      {"triangular prism 3-4-5 x 2", oeTriangularprism, {3, 4, 5, 2}, 6, 5, 2 * 6 + 2 * 12},
      {"hexagonal prism, no bottom", oeHexagonalPrism, {2, 1}, 12, 7, 6 * 1 + 1.5 * std::sqrt(3.0)},
      {"sector 180, 8 segments", oePseudoCircleSector, {1, 180, 8, 0}, 10, 1, 8 * 0.5 * std::sin(std::numbers::pi / 8)},
      {"portion of cylinder 180, 9", oePortionCylinder, {1, 180, 9, 1}, 20, 9, 9 * 2 * std::sin(std::numbers::pi / 18)},
      // A fractional count: 4 points a ring, 3 panels, every index inside the object.
      {"portion of cylinder 2.5 segments", oePortionCylinder, {1, 90, 2.5, 1}, 8, 3, -1},
      {"four-sided roof", oeFour_sided_Roof, {8, 12, 8, 30}, 7, 4, -1},
      {"house", oeHouse, {8, 12, 5, 30, 0.5, 0.5}, 16, 6, -1},
      {"asymmetric house", oeAsymHouse, {8, 12, 5, 30, 45, 0.5}, 10, 6, -1},
      {"two-sided roof with gables", oeTwo_Sided_Roof_Gables, {8, 12, 30, 0, 0}, 6, 4, 2 * 12 * 4 / std::cos(30 * 0.01745329) + 2 * 4 * 4 * t30},
      {"mansard", oeMansard, {1.5, 1.5, 45, 30}, 8, 5, -1},
      {"chimney", oePrism_Chimney, {1, 1, 1, 30}, 8, 6, -1},
  };
  for (const auto& c : cases) {
    TShdElemObject o;
    o.SetKind(c.kind);
    for (size_t i = 0; i < c.params.size(); ++i) o.Param[i + 1] = c.params[i];
    o.ConstruitObjet3D();
    EXPECT_EQ(o.NVertices(), c.vertices) << c.name;
    EXPECT_EQ(o.NFaces(), c.faces) << c.name;
    if (c.area >= 0) {
      EXPECT_NEAR(FacesArea(o), c.area, 1e-4) << c.name;
    }
    for (const auto& f : o.Faces())
      for (int32_t i : f->Indices) EXPECT_TRUE(i >= 0 && i < o.NVertices()) << c.name;
  }
}

TEST(ShdElemObject, WorkedExamples) {
  TShdElemObject tri;
  tri.SetKind(oeTriangle);
  tri.Param[1] = 3, tri.Param[2] = 4, tri.Param[3] = 5, tri.Param[4] = 0;
  tri.ConstruitObjet3D();
  EXPECT_NEAR(tri.Vertices()[2].x, -3, 1e-6);
  EXPECT_NEAR(tri.Vertices()[2].y, -4, 1e-6);
  tri.Param[4] = 90;
  tri.ConstruitObjet3D();
  EXPECT_NEAR(tri.Vertices()[1].x, 0, 1e-4);
  EXPECT_NEAR(tri.Vertices()[1].y, 3, 1e-4) << "turned clockwise seen from above";
  tri.Param[1] = 10, tri.Param[2] = 3, tri.Param[3] = 4;
  tri.ConstruitObjet3D();
  EXPECT_DOUBLE_EQ(tri.Param[2], 6.4) << "the impossible side is corrected and kept";
  TShdElemObject house;
  house.SetKind(oeHouse);  // 8 x 12 x 5, tilt 30, eaves 0.5
  EXPECT_NEAR(house.Vertices()[8].z, 7.309, 1e-3) << "ridge";
  EXPECT_NEAR(house.Vertices()[10].z, 4.711, 1e-3) << "eaves";
  TShdElemObject roof;
  roof.SetKind(oeTwo_Sided_Roof_Gables);
  EXPECT_NEAR(roof.Vertices()[0].x, 4, 1e-6);
  EXPECT_NEAR(roof.Vertices()[2].x, -4, 1e-6);
  EXPECT_EQ(roof.Param[1], 8.0);
  TShdElemObject mansard;
  mansard.SetKind(oeMansard);
  mansard.Param[4] = 2;
  mansard.ConstruitObjet3D();
  EXPECT_EQ(mansard.Param[4], 5.0);
  TShdElemObject poly;
  poly.SetKind(oeRegularPolygon);
  poly.Param[2] = 6.4;
  poly.ConstruitObjet3D();
  EXPECT_EQ(poly.NVertices(), 6);
}

TEST(ShdElemObject, ShapesWithoutAValueLeaveNoGeometry) {
  // A triangle with a side of 0 divides by zero; a root of a negative number: no vertex that is not a number.
  TShdElemObject tri;
  tri.SetKind(oeTriangle);
  tri.Param[1] = 0;
  tri.ConstruitObjet3D();
  EXPECT_EQ(tri.NVertices(), 0);
  TShdElemObject sector;
  sector.SetKind(oePseudoCircleSector);
  sector.Param[3] = 0;
  sector.ConstruitObjet3D();
  for (const auto& v : sector.Vertices()) EXPECT_TRUE(std::isfinite(v.x));
  TShdElemObject box;
  box.SetKind(oeParallelepipede);
  box.Param[1] = -2;
  box.ConstruitObjet3D();
  for (const auto& v : box.Vertices()) EXPECT_TRUE(std::isfinite(v.x));
}

TEST(ShdElemObject, StoredFormRoundTrip) {
  TShdElemObject house;
  house.SetKind(oeHouse);
  house.DOrigine = {4, 2, 0.01};
  house.DAzimut = 0.5;
  auto out = TDOSStr::FromString("", dosCreate);
  house.Write(*out);
  const std::string text = out->TakeText();
  EXPECT_NE(text.find("  ObjetElemType=oeHouse\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  Params=8.000,12.000,5.000,30.000,0.500,0.500,"), std::string::npos) << text;
  TShdElemObject back;
  auto in = TDOSStr::FromString(text, dosRead);
  EXPECT_TRUE(back.Read(*in).IsEmpty());
  EXPECT_EQ(back.IsEqual(house), 0u);
  EXPECT_EQ(back.NFaces(), 6) << "built after reading";
  // Angles out of range come back into it through the stored degree factor.
  TShdElemObject tri;
  tri.SetKind(oeTriangle);
  tri.Param[4] = 270;
  auto o2 = TDOSStr::FromString("", dosCreate);
  tri.Write(*o2);
  TShdElemObject tri2;
  auto i2 = TDOSStr::FromString(o2->TakeText(), dosRead);
  tri2.Read(*i2);
  EXPECT_NEAR(tri2.Param[4], -90.00005, 2e-5);
  // Two houses whose tilts differ by 0.0005 compare equal on the parameters; by 0.002 they differ.
  TShdElemObject h2;
  h2.CopyInst(house);
  h2.Param[4] += 0.0005;
  EXPECT_EQ(h2.IsEqual(house) & (1u << 9), 0u);
  h2.Param[4] += 0.0015;
  EXPECT_NE(h2.IsEqual(house) & (1u << 9), 0u);
}

// The heights the kinds report against the shapes they build (the z extent of the vertices, for kinds whose height is
// the whole shape's), and the dimensions the other kinds lack.
TEST(ShdElemObject, DimensionsMatchTheBuiltShape) {
  const tObjetElemType kinds[] = {oeParallelepipede, oeSquarePyramid,     oeTriangularprism,   oeHexagonalPrism,
                                  oeOctogonalPrism,  oePortionCylinder,   oeTree,              oeHandrail1Crossbar,
                                  oeHandrail2Crossbar, oeElectricPylon};
  for (tObjetElemType k : kinds) {
    SCOPED_TRACE(int(k));
    TShdElemObject o;
    o.SetKind(k);
    o.ConstruitObjet3D();
    ASSERT_GT(o.NVertices(), 0);
    float lo = 1e9f, hi = -1e9f;
    for (const auto& v : o.Vertices()) {
      lo = std::min(lo, v.z);
      hi = std::max(hi, v.z);
    }
    EXPECT_NEAR(o.GetHeight(), hi - lo, 1e-4);
  }
  // A box of Param 1 by 2 by 3: width along one side, length along the other.
  TShdElemObject box;
  box.SetKind(oeParallelepipede);
  box.Param[1] = 2;
  box.Param[2] = 5;
  box.Param[3] = 3;
  EXPECT_EQ(box.GetWidth(), 2);
  EXPECT_EQ(box.GetLength(), 5);
  EXPECT_TRUE(std::isnan(box.GetDiameter()));
  TShdElemObject tri;
  tri.SetKind(oeTriangle);
  EXPECT_FALSE(tri.HasLength() || tri.HasWidth() || tri.HasHeight() || tri.HasDiameter());
  EXPECT_TRUE(std::isnan(tri.GetHeight()));
}

TEST(ShdElemObject, DimensionSetters) {
  struct Case {
    tObjetElemType kind;
    void (TShdElemObject::*set)(double);
    double value;
    int param;          // the parameter that changes (0: none)
    double paramValue;  // its new value
  };
  const Case cases[] = {
      {oePortionCylinder, &TShdElemObject::SetDiameter, 6, 1, 3},  // held as the radius
      {oeHexagonalPrism, &TShdElemObject::SetDiameter, 6, 1, 6},
      {oeCable, &TShdElemObject::SetDiameter, 0.3, 3, 0.3},         // the thickness
      {oeCable, &TShdElemObject::SetLength, 2, 2, 2},              // the dip, not the span
      {oeParallelepipede, &TShdElemObject::SetHeight, 7, 3, 7},
      {oeTriangle, &TShdElemObject::SetHeight, 7, 0, 0},           // no height: nothing
      {oeRectangle, &TShdElemObject::SetDiameter, 7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    TShdElemObject o;
    o.SetKind(c.kind);
    o.SetModified(false);
    const auto before = o.Param;
    (o.*c.set)(c.value);
    auto want = before;
    if (c.param) want[size_t(c.param)] = c.paramValue;
    EXPECT_EQ(o.Param, want);
    EXPECT_EQ(o.GetModified(), c.param != 0);
  }
  // The same value again marks nothing.
  TShdElemObject box;
  box.SetKind(oeParallelepipede);
  box.SetModified(false);
  box.SetHeight(box.GetHeight());
  EXPECT_FALSE(box.GetModified());
  // A tree 10 m high made 15 m keeps its proportions: each height parameter times 1.5.
  TShdElemObject tree;
  tree.SetKind(oeTree);
  const double h[4] = {3, 3, 2, 2};
  for (size_t k = 0; k < 4; ++k) tree.Param[k + 1] = h[k];
  tree.SetHeight(15);
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(tree.Param[k + 1], 1.5 * h[k], 1e-12) << k;
  EXPECT_NEAR(tree.GetHeight(), 15, 1e-12);
}

}  // namespace
}  // namespace tarvik
