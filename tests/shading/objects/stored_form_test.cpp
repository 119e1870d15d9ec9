/*
 * Runs shading objects through their stored text in memory, with no file on disk. One group of
 * tests writes an object and searches the text or reads it back into a second object; the other
 * feeds hand-made texts to the reader and checks the faces and the error record. WriteText and
 * ReadText wrap the stream, and StoredObject puts the header and the end line around a body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <new>

#include "shading/shading_fixtures.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

std::string WriteText(TShdObject& o) {
  auto s = TDOSStr::FromString("", dosCreate);
  o.Write(*s);
  return s->TakeText();
}

tErrorRec ReadText(TShdObject& o, const std::string& text) {
  auto s = TDOSStr::FromString(text, dosRead);
  return o.Read(*s);
}

// A stored plain object with the given version and body lines.
std::string StoredObject(const std::string& version, const std::string& body) {
  // The end line follows the body directly, so a body that isn't empty has to bring its own
  // indentation and a closing CRLF.
  return "PVObject_=pvShdObject\r\n  Version=" + version + "\r\n  Flags=$02200006\r\n" + body +
         "End of PVObject pvShdObject\r\n";
}

// Five points, so the valid face indices are 0 to 4 (Point_1 is index 0); 7 and 9 in the cases
// below name no vertex.
const char* kFourPoints =
    "  Sommets=5 Point3D\r\n    Point_1=0,0,0\r\n    Point_2=1,0,0\r\n    Point_3=1,1,0\r\n    Point_4=0,1,0\r\n"
    "    Point_5=0,2,0\r\n  End of TPoly3D\r\n";

TEST(ShdStoredForm, WhatIsWritten) {
  auto plain = shading_test::Box({0, 0, 0}, {1, 1, 1});
  plain->ColorTechn = 0;
  plain->DAzimut = 0.5;
  const std::string t = WriteText(*plain);
  EXPECT_EQ(t.find("Sommets"), std::string::npos) << "without Calcul bit 1 the geometry is not stored";
  EXPECT_EQ(t.find("Faces"), std::string::npos);
  EXPECT_EQ(t.find("ColorTechn"), std::string::npos) << "a black colour is not written";
  EXPECT_NE(t.find("  ColorSurf=$0000C0FF\r\n"), std::string::npos) << "colours in eight digits";
  // The shortest form of older files reads back the same.
  for (const char* text : {"$FF", "$000000FF"}) {
    // A fresh object for each text, so a colour read from the first can't pass for the second.
    TShdObject back;
    ASSERT_TRUE(ReadText(back, StoredObject("8.0.0", std::string("  ColorTechn=") + text + "\r\n")).HasNoFatalError());
    EXPECT_EQ(back.ColorTechn, 255u) << text;
  }
  EXPECT_NE(t.find("  DAzimut=28.6\r\n"), std::string::npos) << "0.5 rad in degrees, one decimal";
  EXPECT_NE(t.find("  DInclin=0.0\r\n"), std::string::npos) << "written also when 0";
  EXPECT_NE(t.find("  Source=osTarvik\r\n"), std::string::npos) << "the whole value name";

  // A triangle and a quadrilateral: NElements 2, NPElements 9, Faces -1, a, b, c, -1, d, e, f, g.
  TShdObject mesh;
  // This bit makes Write store vertices and faces; the box above, without it, got neither.
  mesh.Calcul |= 1u << kShdOwnGeometryBit;
  for (const TVector3f v : {TVector3f{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}})
    mesh.AddVertex(v);
  mesh.AddFace(TFaceKind::fkBasic, {0, 1, 2});
  mesh.AddFace(TFaceKind::fkBasic, {3, 4, 5, 6});
  const std::string m = WriteText(mesh);
  EXPECT_NE(m.find("  NElements=2\r\n"), std::string::npos);
  // One -1 per face plus its indices: (1 + 3) + (1 + 4) = 9. The list also ends with a comma.
  EXPECT_NE(m.find("  NPElements=9\r\n"), std::string::npos);
  EXPECT_NE(m.find("  Faces=-1,0,1,2,-1,3,4,5,6,\r\n"), std::string::npos) << m;
}

TEST(ShdStoredForm, RoundTripIsEqual) {
  auto box = shading_test::Box({-1, 0.5f, 0}, {2, 3, 4.25f});
  // Without its own geometry in the text, the object read back would have no faces or vertices to
  // compare.
  box->Calcul |= 1u << kShdOwnGeometryBit;
  box->Comment = "Shed";
  box->DOrigine = {4, 2, 0.01};
  box->DAzimut = 0.5;
  // 0.1 rad is 5.73 degrees, stored as 5.7, so it comes back about 0.03 degrees smaller.
  box->DInclin = 0.1;
  box->ColorTechn = 0x123456;
  box->NoObjCreated = 14;
  box->Source = osSketchupDAE;
  box->StructureChanged();
  const std::string text = WriteText(*box);
  TShdObject back;
  const tErrorRec rec = ReadText(back, text);
  // Stricter than HasNoFatalError: not even a minor message may be left after reading a text that
  // Write produced.
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  // Angles come back through degrees with one decimal (28.6 deg is 0.499164 rad): within IsEqual's 0.1 deg.
  EXPECT_EQ(back.IsEqual(*box), 0u) << text;
  EXPECT_NEAR(back.DAzimut, 28.6 * 0.01745329, 1e-9);
  ASSERT_EQ(back.NFaces(), 6);
  double area = 0;
  for (const auto& f : back.Faces()) area += f->Area;
  // The box measures 3 x 2.5 x 4.25, and each pair of opposite faces counts twice: 61.75 in all.
  EXPECT_NEAR(area, 2 * (3 * 2.5 + 3 * 4.25 + 2.5 * 4.25), 1e-4);
  // The tolerance is wide because of the rounded angles: 0.0005 rad lost on the tilt moves a point
  // 3 m from the axis by about 1.5 mm.
  EXPECT_NEAR(back.VerticesAbsolute()[7].z, box->VerticesAbsolute()[7].z, 2e-3);
}

TEST(ShdStoredForm, FacesFromTheStoredList) {
  struct Case {
    const char* name;
    std::string version, faces;
    std::vector<std::vector<int32_t>> expected;
  };
  // In the list form -1 opens a face, and one left with fewer than three distinct valid indices is
  // dropped. In the older table the leading 9 of each group is not a vertex; a count of 1000 over
  // a table of four values still gives just one triangle.
  const Case cases[] = {
      {"a two-point face is dropped", "7.0.0", "  Faces=-1,0,1,-1,2,3,4,\r\n", {{2, 3, 4}}},
      {"no -1: no face", "7.0.0", "  Faces=0,1,2,\r\n", {}},
      {"values before the first -1 are ignored", "7.0.0", "  Faces=4,-1,0,1,2,3,\r\n", {{0, 1, 2, 3}}},
      {"repeated index kept once", "7.0.0", "  Faces=-1,0,1,1,2,\r\n", {{0, 1, 2}}},
      {"a face naming a missing vertex is skipped", "7.0.0", "  Faces=-1,0,1,9,-1,1,2,3,\r\n", {{1, 2, 3}}},
      {"negative index skipped", "7.0.0", "  Faces=-1,0,-7,2,\r\n", {}},
      // Before 6.6.0 the old triangle table holds the faces: groups of 4, the last three the vertices.
      {"6.5: the old triangles, not Faces", "6.5.0",
       "  NElements=2\r\n  Elements=9,0,1,2,9,2,3,4,\r\n  Faces=-1,0,1,2,3,\r\n", {{0, 1, 2}, {2, 3, 4}}},
      {"6.5: a triangle naming a missing vertex skipped", "6.5.0", "  NElements=2\r\n  Elements=9,0,1,7,9,2,3,4,\r\n",
       {{2, 3, 4}}},
      {"6.5: a count beyond the table is bounded", "6.5.0", "  NElements=1000\r\n  Elements=9,0,1,2,\r\n", {{0, 1, 2}}},
  };
  for (const auto& c : cases) {
    TShdObject o;
    const tErrorRec rec = ReadText(o, StoredObject(c.version, kFourPoints + c.faces));
    // Skipped faces may leave a message, so only a fatal error fails the case.
    EXPECT_FALSE(rec.HasFatalError()) << c.name << ": " << rec.EMessage;
    ASSERT_EQ(o.NVertices(), 5) << c.name;
    // Has to stop the test on a mismatch, since the loop below indexes Faces() by the expected
    // count.
    ASSERT_EQ(o.NFaces(), int(c.expected.size())) << c.name;
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(o.Faces()[i]->Indices, c.expected[i]) << c.name;
  }
}

TEST(ShdStoredForm, BadTextsAreErrorsNotCrashes) {
  struct Case {
    std::string body;
    bool error;  // the reader reports it (the others are read as far as they go)
  };
  // The point counts promise more than the text holds, and the second doesn't fit in 32 bits. A
  // bad number or name in a single field is reported, while a bad entry inside the face list is
  // not.
  const Case cases[] = {
      {"  Sommets=3 Point3D\r\n    Point_1=0,0,0\r\n  End of TPoly3D\r\n  Faces=-1,0,1,2,\r\n", false},
      {"  Sommets=99999999999 Point3D\r\n  End of TPoly3D\r\n", false},
      {"  DAzimut=abc\r\n", true},
      {"  Source=osNowhere\r\n", true},
      {std::string(kFourPoints) + "  Faces=-1,x,2,3,\r\n", false},
  };
  for (const auto& c : cases) {
    TShdObject o;
    const tErrorRec rec = ReadText(o, StoredObject("7.0.0", c.body));
    EXPECT_EQ(!rec.IsEmpty(), c.error) << c.body;
    // Whether or not an error was reported, what stays in the object must be usable: no NaN in x,
    // and no face index outside the vertices.
    for (const auto& v : o.Vertices()) EXPECT_FALSE(std::isnan(v.x)) << c.body;
    for (const auto& f : o.Faces())
      for (int32_t i : f->Indices) EXPECT_TRUE(i >= 0 && i < o.NVertices()) << c.body;
  }
}

// Fails after the whole walk, like a memory failure at the last face.
class TShdObjectFailingFaceRebuild : public TShdObject {
 public:
  // The base version runs first, so both faces already exist when the exception leaves; its return
  // value is never delivered.
  int RebuildFacesFromStoredForm() override {
    TShdObject::RebuildFacesFromStoredForm();
    throw std::bad_alloc();
  }
};

TEST(ShdStoredForm, LibraryFailureWhileRebuildingFacesIsASystemError) {
  TShdObjectFailingFaceRebuild o;
  tErrorRec rec;
  // Read must turn the exception into an error record. If it escaped, rec would say nothing, so
  // the test stops here.
  ASSERT_NO_THROW(rec = ReadText(o, StoredObject("7.0.0", std::string(kFourPoints) + "  Faces=-1,0,1,2,-1,2,3,4,\r\n")));
  EXPECT_EQ(rec.ErrCode, egGEN_SystemException);
  EXPECT_EQ(o.NFaces(), 2) << "the faces built before the failure stay";
}

}  // namespace
}  // namespace tarvik
