// Shading objects of the older untagged files, built byte by byte: the base object's record at each version gate
// (colours from 3.4.0, the module definition after 6.1.7), an elementary shape and a building of two parts, with
// 6-byte reals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/legacy_bytes.h"
#include "shading/building/building_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/elementary/extruded_polygon.h"
#include "shading/objects/shd_field.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

namespace lb = tarvik_testing::legacy;

std::string Reals(std::initializer_list<double> values) {
  std::string s;
  for (double v : values) s += lb::Real48(v);
  return s;
}

// The base object's record after its header: counts line, own vertices (with Calcul bit 1), colours, placement,
// then the module definition of files after 6.1.7.
std::string BaseRecord(const TVersion& v, bool ownGeometry, int noCreated) {
  std::string s = (ownGeometry ? "4;1;" : "0;0;") + std::to_string(noCreated) + "\r\n";
  if (ownGeometry) {
    // A 3-4-5 right triangle: area 6. The triangle table: one group of four, its last three the vertex indices.
    s += lb::LE16(3) + Reals({0, 0, 0, 4, 0, 0, 0, 3, 0});
    s += lb::LE16(0) + lb::LE16(0) + lb::LE16(1) + lb::LE16(2) + lb::CLN();
  }
  s += lb::LE32(0x0000FF);
  if (!v.IsOlderThan(3, 4, 0)) s += lb::LE32(0x00FF00) + lb::LE32(0xFF0000);
  s += Reals({10, 20, 1.5, 0.5, 0.25}) + lb::U8(0) + lb::CLN();
  if (v.IsNewerThan(6, 1, 7)) {
    s += "Module 400;1.134;1.722\r\n" + Reals({0.02, 0.03}) + lb::LE16(2) + lb::LE16(12) + lb::U8(0) + lb::LE16(0) +
         lb::U8(2) + lb::CLN();
  }
  return s;
}

TEST(ShdLegacy, BaseObjectAtEachVersionGate) {
  struct Case {
    const char* version;
    TVersion v;
    uint32_t surf, bord;  // the colours a file without them leaves at the defaults
  };
  const Case cases[] = {
      {"3.30", {3, 3, 0}, 49407, 0},
      {"3.40", {3, 4, 0}, 0x00FF00, 0xFF0000},
      {"6.17", {6, 1, 7}, 0x00FF00, 0xFF0000},
      {"6.20", {6, 2, 0}, 0x00FF00, 0xFF0000},
      {"6.53", {6, 5, 3}, 0x00FF00, 0xFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string bytes = lb::Header("ShdObject", "Old wall", c.version, 1u << kShdOwnGeometryBit) +
                              BaseRecord(c.v, true, 7) + "next\r\n";
    TShdObject o;
    auto in = TDOSStr::FromBytes(bytes);
    ASSERT_TRUE(o.Read(*in).HasNoFatalError());
    EXPECT_EQ(in->IOError, 0);
    EXPECT_EQ(in->ReadLn(), "next") << "the whole record read, nothing more";
    EXPECT_EQ(o.Comment, "Old wall");
    EXPECT_EQ(o.NoObjCreated, 7);
    EXPECT_EQ(o.NVertices(), 3);
    ASSERT_EQ(o.NFaces(), 1);
    EXPECT_NEAR(o.FirstFace()->Area, 6.0, 1e-4);
    EXPECT_EQ(o.ColorTechn, 0x0000FFu);
    EXPECT_EQ(o.ColorSurf, c.surf);
    EXPECT_EQ(o.ColorBord, c.bord);
    EXPECT_NEAR(o.DOrigine.X, 10, 1e-6);
    EXPECT_NEAR(o.DOrigine.Y, 20, 1e-6);
    EXPECT_NEAR(o.DOrigine.Z, 1.5, 1e-6);
    EXPECT_NEAR(o.DAzimut, 0.5, 1e-9);
    EXPECT_NEAR(o.DInclin, 0.25, 1e-9);
    EXPECT_TRUE(o.IsCastingShadows());
  }
}

// A PV field keeps its partition sizes and module definition; another object reads the same bytes and drops them.
TEST(ShdLegacy, FieldPartsOfTheRecord) {
  const TVersion v{6, 2, 0};
  std::string body = BaseRecord(v, false, 3);
  // The partition sizes come before the module definition: inserted after the placement's record end.
  const std::string placementEnd = lb::U8(0) + lb::CLN();
  body.insert(body.find(placementEnd) + placementEnd.size(), Reals({1.7, 2.0}) + lb::CLN());
  TShdTableField t;
  auto in = TDOSStr::FromBytes(lb::Header("ShdArrayTable", "Old table", "6.20", 1u << 6) + body + "next\r\n");
  ASSERT_TRUE(t.Read(*in).HasNoFatalError());
  EXPECT_EQ(in->ReadLn(), "next");
  EXPECT_NEAR(t.DXStrMod, 1.7, 1e-9);
  EXPECT_NEAR(t.DYStrMod, 2.0, 1e-9);
  EXPECT_EQ(t.PVModSizeStr, "Module 400;1.134;1.722");
  EXPECT_NEAR(t.ModSpacingX, 0.02, 1e-9);
  EXPECT_NEAR(t.ModSpacingY, 0.03, 1e-9);
  EXPECT_EQ(t.NModInHeight, 2);
  EXPECT_EQ(t.NModInLength, 12);
  EXPECT_EQ(t.ModuleOrient, moPortrait);
  TShdTableField copy;
  copy.CopyInst(t);
  EXPECT_EQ(copy.PVModSizeStr, t.PVModSizeStr) << "the module definition goes with a copy";
  EXPECT_EQ(copy.NModInHeight, 2);
  EXPECT_EQ(copy.NModInLength, 12);
  TShdObject plain;
  auto in2 = TDOSStr::FromBytes(lb::Header("ShdObject", "Old", "6.20") + BaseRecord(v, false, 3) + "next\r\n");
  ASSERT_TRUE(plain.Read(*in2).HasNoFatalError());
  EXPECT_EQ(in2->ReadLn(), "next");
}

std::string OldTree(const char* comment, int noCreated) {
  return lb::Header("ShdElemObject", comment, "4.40") + BaseRecord({4, 4, 0}, false, noCreated) + lb::LE16(21) +
         Reals({3, 3, 2, 2, 4, 0.5}) + lb::CLN();
}

TEST(ShdLegacy, ElementaryShapeAndBuilding) {
  TShdElemObject tree;
  auto in = TDOSStr::FromBytes(OldTree("Oak", 5) + "next\r\n");
  ASSERT_TRUE(tree.Read(*in).HasNoFatalError());
  EXPECT_EQ(in->ReadLn(), "next");
  EXPECT_EQ(tree.ObjetElemType, oeTree);
  EXPECT_EQ(tree.NoObjCreated, 5);
  EXPECT_NEAR(tree.GetHeight(), 10, 1e-5);
  EXPECT_GT(tree.NFaces(), 0);

  const std::string building = lb::Header("ShdBuilding", "Farm", "4.40") + BaseRecord({4, 4, 0}, false, 9) +
                               lb::LE16(2) + OldTree("Oak", 1) + OldTree("Elm", 2) + "next\r\n";
  TShdBuildingObject b;
  auto in2 = TDOSStr::FromBytes(building);
  ASSERT_TRUE(b.Read(*in2).HasNoFatalError());
  EXPECT_EQ(in2->ReadLn(), "next");
  ASSERT_EQ(b.NSousObjets(), 2);
  EXPECT_EQ(b.ObjetElem(1)->Comment, "Oak");
  EXPECT_EQ(b.ObjetElem(2)->Comment, "Elm");
  EXPECT_EQ(b.ObjetElem(2)->GetParentObj(), &b);
  EXPECT_GT(b.NFaces(), 0) << "the parts' geometry is the building's";
}

// An extruded polygon's own part: its height, then its outline (count, x y pairs, line end).
TEST(ShdLegacy, ExtrudedPolygonKeepsItsHeightAndOutline) {
  const std::string record = lb::Header("ShdExtrudedPolygon", "Wall", "6.40") + BaseRecord({6, 4, 0}, false, 3) +
                             lb::Real48(2.5) + lb::LE32(3) + Reals({0, 0, 4, 0, 4, 3}) + lb::CLN() + "next\r\n";
  TShdExtrudedPolygon p;
  auto in = TDOSStr::FromBytes(record);
  ASSERT_TRUE(p.Read(*in).HasNoFatalError());
  EXPECT_EQ(in->ReadLn(), "next");
  EXPECT_NEAR(p.Height, 2.5, 1e-9);
  ASSERT_EQ(p.PolyPoints.Count(), 3);
  EXPECT_NEAR(p.PolyPoints.Points()[2].X, 4, 1e-9);
  EXPECT_NEAR(p.PolyPoints.Points()[2].Y, 3, 1e-9);
  EXPECT_GT(p.NFaces(), 0) << "the outline raised to its height";
  // An outline cut short is a damaged file.
  TShdExtrudedPolygon cut;
  auto in2 = TDOSStr::FromBytes(record.substr(0, record.size() - 40));
  EXPECT_TRUE(cut.Read(*in2).HasFatalError());
}

// Counts the record cannot hold, and records cut short, are errors, never a crash or an allocation.
TEST(ShdLegacy, DamagedRecords) {
  const std::string head = lb::Header("ShdObject", "Bad", "6.20", 1u << kShdOwnGeometryBit);
  const std::string cases[] = {
      head + "4;1;7\r\n" + lb::LE16(30000),                                // vertices beyond the record
      head + "2000000000;1;7\r\n" + lb::LE16(1) + Reals({0, 0, 0}),          // a triangle table beyond it
      head + "4;1;7\r\n" + lb::LE16(3) + Reals({0, 0, 0}),                 // cut within the vertices
      lb::Header("ShdBuilding", "Bad", "6.20") + BaseRecord({6, 2, 0}, false, 1) + lb::LE16(3) + "garbage\r\n",
  };
  for (const auto& bytes : cases) {
    auto in = TDOSStr::FromBytes(bytes);
    std::unique_ptr<TShdObject> o;
    if (bytes.find("ShdBuilding") != std::string::npos) o = std::make_unique<TShdBuildingObject>();
    else o = std::make_unique<TShdObject>();
    EXPECT_TRUE(o->Read(*in).HasFatalError()) << bytes.size();
  }
}

}  // namespace
}  // namespace tarvik
