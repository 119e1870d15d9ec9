#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "shading/elementary/elem_object.h"
#include "shading/elementary/elem_shape_builder.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

std::unique_ptr<TShdElemObject> Built(tObjetElemType kind, std::initializer_list<std::pair<int, double>> changes = {}) {
  auto o = std::make_unique<TShdElemObject>();
  o->SetKind(kind);
  for (const auto& [i, v] : changes) o->Param[size_t(i)] = v;
  o->ConstruitObjet3D();
  return o;
}

double MaxZ(const TShdObject& o) {
  double z = -1e300;
  for (const auto& v : o.Vertices()) z = std::max(z, double(v.z));
  return z;
}

// Every kind, at its initial parameters: finite vertices, faces naming existing vertices, each face flat (all its
// vertices within a millimetre of the plane through its first three non-aligned ones) and of positive area.
TEST(ShdElemStructures, EveryKindBuildsFlatFacesOnItsOwnVertices) {
  for (int k = oeNone + 1; k < oeLast; ++k) {
    const auto kind = tObjetElemType(k);
    auto o = Built(kind);
    const std::string name = ObjetElemTypeName(kind);
    ASSERT_GT(o->NFaces(), 0) << name;
    for (const auto& v : o->Vertices()) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << name;
    for (const auto& f : o->Faces()) {
      for (int32_t i : f->Indices) ASSERT_TRUE(i >= 0 && i < o->NVertices()) << name;
      // Newell normal of the polygon.
      double nx = 0, ny = 0, nz = 0;
      const auto& V = o->Vertices();
      const size_t n = f->Indices.size();
      for (size_t i = 0; i < n; ++i) {
        const auto& a = V[size_t(f->Indices[i])];
        const auto& b = V[size_t(f->Indices[(i + 1) % n])];
        nx += (double(a.y) - b.y) * (double(a.z) + b.z);
        ny += (double(a.z) - b.z) * (double(a.x) + b.x);
        nz += (double(a.x) - b.x) * (double(a.y) + b.y);
      }
      const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
      EXPECT_GT(len, 1e-9) << name << ": a face of no area";
      if (len <= 1e-9) continue;
      const auto& p0 = V[size_t(f->Indices[0])];
      for (int32_t i : f->Indices) {
        const auto& p = V[size_t(i)];
        const double d = ((p.x - p0.x) * nx + (p.y - p0.y) * ny + (p.z - p0.z) * nz) / len;
        EXPECT_NEAR(d, 0.0, 1e-3) << name << ": face not flat";
      }
    }
  }
}

TEST(ShdElemStructures, Tree) {
  auto tree = Built(oeTree);  // heights 3, 3, 2, 2; crown 4, trunk 0.5
  EXPECT_EQ(tree->NVertices(), 33);
  EXPECT_EQ(tree->NFaces(), 32);
  EXPECT_NEAR(MaxZ(*tree), 10.0, 1e-6);
  EXPECT_NEAR(tree->Vertices()[0].x, 0.25, 1e-6) << "trunk radius";
  EXPECT_NEAR(tree->Vertices()[16].x, 2.0, 1e-6) << "crown radius";
  EXPECT_NEAR(tree->Vertices()[16].z, 4.0, 1e-6) << "crown starts above trunk and lower part";
  // The eight trunk faces take the second colour, the crown the surface colour.
  const auto red = [](uint32_t c) { return float(c & 0xFF) / 255.0f; };
  EXPECT_NEAR(tree->Faces()[0]->RealisticColor.x, red(tree->ColorBord), 1e-6);
  EXPECT_NEAR(tree->Faces()[7]->RealisticColor.x, red(tree->ColorBord), 1e-6);
  EXPECT_NEAR(tree->Faces()[8]->RealisticColor.y, float((tree->ColorSurf >> 8) & 0xFF) / 255.0f, 1e-6);
}

TEST(ShdElemStructures, CableHangsAsACatenary) {
  auto cable = Built(oeCable);  // 10 m, dip 1, thickness 0.2, 6 segments, no slope
  EXPECT_EQ(cable->NVertices(), 42);
  EXPECT_EQ(cable->NFaces(), 36);
  EXPECT_TRUE(cable->GetThinObject());
  const auto& v = cable->Vertices();
  EXPECT_NEAR(v[0].x, -5, 1e-6);
  EXPECT_NEAR(v[0].z, 0, 1e-6) << "ends at the height of the origin";
  EXPECT_NEAR(v[36].z, 0, 1e-5);
  EXPECT_NEAR(v[18].x, 0, 1e-6);
  EXPECT_NEAR(v[18].z, -1, 1e-5) << "the middle hangs by the dip";
  // A catenary, not a parabola: at a quarter span y = c (cosh(x/b) - cosh 1) / (cosh 1 - 1) with b = 5, x = 2.5.
  auto c4 = Built(oeCable, {{4, 4}});
  const double ch1 = std::cosh(1.0), expect = (std::cosh(0.5) - ch1) / (ch1 - 1);
  EXPECT_NEAR(c4->Vertices()[18].z, expect, 1e-5);
  EXPECT_NEAR(ElemCatenary(2.5, 5, 1), expect, 1e-9);
  EXPECT_EQ(ElemCatenary(1, 0, 1), 0.0);
  EXPECT_EQ(Built(oeCable, {{4, 1}})->NVertices(), 18) << "never fewer than 2 segments";
  // A slope of 30 degrees turns the cable about y: its +x end goes down by 5 sin 30.
  auto sloped = Built(oeCable, {{5, 30}});
  EXPECT_NEAR(sloped->Vertices()[36].z, -2.5, 1e-3);
  EXPECT_NEAR(sloped->Vertices()[36].x, 5 * std::cos(30 * 0.01745329), 1e-3);
}

TEST(ShdElemStructures, HandrailPosts) {
  auto h = Built(oeHandrail1Crossbar);  // 10 m, 1 m high, 0.05 thick, 5 posts
  EXPECT_EQ(h->NVertices(), 4 + 5 * 4);
  EXPECT_NEAR(h->Vertices()[4].x, 0, 1e-6) << "first post at the start";
  EXPECT_NEAR(h->Vertices()[21].x, 10, 1e-5) << "last post ends at the length";
  EXPECT_NEAR(h->Vertices()[6].z, 1 - 0.05 + 0.01, 1e-6) << "posts reach into the crossbar";
  auto spaced = Built(oeHandrail1Crossbar, {{4, 5.2}});
  EXPECT_EQ(spaced->NVertices(), 24);
  EXPECT_NEAR(spaced->Vertices()[4].x, 0.25, 1e-6) << "10 x 0.5 x 0.2 / 4";
  EXPECT_NEAR(spaced->Vertices()[21].x, 9.75, 1e-5);
  auto two = Built(oeHandrail2Crossbar);  // 10 m, 1 m, second bar at 0.6, 0.05 thick, 5 posts
  EXPECT_EQ(two->NVertices(), 8 + 5 * 4);
  for (int post = 1; post <= 5; ++post) {
    const float top = two->Vertices()[size_t(4 * (post + 1) + 2)].z;
    EXPECT_NEAR(top, post == 2 ? 0.96 : 0.94, 1e-6) << "post " << post;
  }
  EXPECT_NEAR(two->Vertices()[4].z, 0.55, 1e-6) << "second crossbar";
}

TEST(ShdElemStructures, WindTurbine) {
  auto wt = Built(oeWindTurbine);
  EXPECT_EQ(wt->NVertices(), 45);
  EXPECT_EQ(wt->NFaces(), 16);
  // Hub at the mast height plus half the nacelle's apothem (4/2 x sqrt(3)/2 / 2); the first blade points up,
  // its tip beyond the root's half-width x tan 30 and the blade length.
  const double zh = 40 + std::sqrt(3.0) / 2;
  const double tipZ = zh + 1.5 * std::tan(30 * 0.01745329) + 30;
  EXPECT_NEAR(wt->Vertices()[24].z, zh, 1e-4);
  EXPECT_NEAR(wt->Vertices()[27].z, tipZ, 1e-4);
  EXPECT_NEAR(wt->Vertices()[27].x, -0.5, 1e-4);
  EXPECT_NEAR(wt->Vertices()[24].y, 2.6, 1e-5) << "in front of the nacelle";
  // The nacelle lies along y: its ends at -P9/2 and +P9/2.
  float ymin = 1e9f, ymax = -1e9f;
  for (size_t i = 12; i < 24; ++i) ymin = std::min(ymin, wt->Vertices()[i].y), ymax = std::max(ymax, wt->Vertices()[i].y);
  EXPECT_NEAR(ymin, -2.5, 1e-5);
  EXPECT_NEAR(ymax, 2.5, 1e-5);
  // The two other blades at 120 and 240 degrees: their tips below the hub, on either side.
  EXPECT_LT(wt->Vertices()[34].z, zh);
  EXPECT_LT(wt->Vertices()[41].z, zh);
  EXPECT_LT(wt->Vertices()[34].x * wt->Vertices()[41].x, 0) << "one on each side";
  // A blades' angle of 90 turns the first blade to +x.
  auto turned = Built(oeWindTurbine, {{11, 90}});
  EXPECT_NEAR(turned->Vertices()[27].z, zh + 0.5, 1e-3);
  EXPECT_NEAR(turned->Vertices()[27].x, tipZ - zh, 1e-3);
}

TEST(ShdElemStructures, ElectricPylon) {
  // 40 m, base 8, top 5, width 4, 3 arms from 20 m, arms 12 long and 2 wide, insulators 0.3 x 3, members 0.4.
  auto p = Built(oeElectricPylon);
  ASSERT_GT(p->NVertices(), 0);
  EXPECT_NEAR(MaxZ(*p), 40, 1e-5) << "the top frame and the last arm's braces end at the height";
  float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f, zmin = 1e9f;
  for (const auto& v : p->Vertices()) {
    xmin = std::min(xmin, v.x), xmax = std::max(xmax, v.x);
    ymin = std::min(ymin, v.y), ymax = std::max(ymax, v.y), zmin = std::min(zmin, v.z);
  }
  EXPECT_NEAR(xmin, -6, 1e-5) << "arm tips";
  EXPECT_NEAR(xmax, 6, 1e-5);
  EXPECT_NEAR(ymin, -2, 1e-5) << "tower width";
  EXPECT_NEAR(ymax, 2, 1e-5);
  EXPECT_NEAR(zmin, 0, 1e-6);
  // The legs taper from the base length at the ground to the top length at the top.
  EXPECT_NEAR(p->Vertices()[0].x, -4, 1e-6);
  EXPECT_NEAR(p->Vertices()[8].x, -2.5, 1e-6);
  // The first leg's base corner, then its mirrors: y made positive, x made positive, both.
  const float legs[4][2] = {{-4, -2}, {-4, 2}, {4, -2}, {4, 2}};
  for (int leg = 0; leg < 4; ++leg) {
    EXPECT_NEAR(p->Vertices()[size_t(12 * leg)].x, legs[leg][0], 1e-6) << leg;
    EXPECT_NEAR(p->Vertices()[size_t(12 * leg)].y, legs[leg][1], 1e-6) << leg;
  }
  // Arms at 20, 29 and 38: the chord's lower edge at the left tip.
  std::set<int> armZ;
  for (const auto& v : p->Vertices())
    if (std::fabs(v.x + 6) < 1e-5 && std::fabs(v.y + 0.2) < 1e-5) armZ.insert(int(std::lround(v.z * 10)));
  for (int z : {200, 290, 380}) EXPECT_TRUE(armZ.count(z)) << z / 10.0;
  for (int z : {300, 390, 400}) EXPECT_FALSE(armZ.count(z)) << z / 10.0;
  // 13 lattice sections: a brace starts at 36 m on the x face; a 14th would reach 42 m, above the height checked
  // above.
  auto hasVertex = [&](double x, double y, double z) {
    for (const auto& v : p->Vertices())
      if (std::fabs(v.x - x) < 1e-4 && std::fabs(v.y - y) < 1e-4 && std::fabs(v.z - z) < 1e-4) return true;
    return false;
  };
  EXPECT_TRUE(hasVertex(-(2.5 + 4.0 / 40 * 1.5), -2, 36));
  EXPECT_TRUE(hasVertex(-(2.5 + 4.0 / 40 * 1.5), 2, 39)) << "the 13th section's brace ends at 39";
  // Insulators hang 3 m under the tips.
  EXPECT_TRUE(hasVertex(-6, -0.15, 17));
  EXPECT_TRUE(hasVertex(6, 0.15, 35));
}

TEST(ShdElemStructures, WildCountsStayBounded) {
  for (double wild : {std::nan(""), 1e12, -5.0}) {
    EXPECT_LE(Built(oeCable, {{4, wild}})->NVertices(), 6 * 1001);
    EXPECT_LE(Built(oeHandrail1Crossbar, {{4, wild}})->NVertices(), 4 * 1001);
    auto p = Built(oeElectricPylon, {{5, wild}});
    for (const auto& v : p->Vertices()) ASSERT_TRUE(std::isfinite(v.z));
  }
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// Every kind written and read back compares equal and rebuilds the same vertices.
TEST(ShdElemStructures, EveryKindRoundTrips) {
  for (int k = oeNone + 1; k < oeLast; ++k) {
    const auto kind = tObjetElemType(k);
    const std::string name = ObjetElemTypeName(kind);
    auto o = Built(kind);
    o->Param[1] *= 1.25;  // not the initial values only
    o->DOrigine = {4, 2, 0.01};
    o->DAzimut = 0.5;
    o->ConstruitObjet3D();
    auto out = TDOSStr::FromString("", dosCreate);
    o->Write(*out);
    const std::string text = out->TakeText();
    TShdElemObject back;
    auto in = TDOSStr::FromString(text, dosRead);
    EXPECT_TRUE(back.Read(*in).IsEmpty()) << name;
    EXPECT_EQ(back.IsEqual(*o), 0u) << name << "\n" << text;
    EXPECT_EQ(back.GetThinObject(), o->GetThinObject()) << name;
    ASSERT_EQ(back.NVertices(), o->NVertices()) << name;
    for (int i = 0; i < o->NVertices(); ++i)
      ASSERT_TRUE(SameVertex(back.Vertices()[size_t(i)], o->Vertices()[size_t(i)], 2e-3)) << name << " vertex " << i;
  }
}

}  // namespace
}  // namespace tarvik
