/*
 * Writes geometry tags to text in memory and reads text back through a tag list, checking the
 * exact layout and the values recovered. The tags work on objects passed by pointer, so each test
 * keeps the object and inspects it after the read. An empty error record means success; malformed
 * text must give a non-empty one.
 */
#include "geometry/tags_geometry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"

namespace tarvik {
namespace {

std::string Written(TTagElem& e) {
  auto s = TDOSStr::FromString({}, dosCreate);
  e.WriteTag(*s);
  return s->TakeText();
}

tErrorRec ReadThrough(std::unique_ptr<TTagElem> e, const std::string& text) {
  TTagList list;
  // The list takes ownership of the tag; the object the tag fills belongs to the caller and
  // outlives both.
  list.Add(std::move(e));
  auto s = TDOSStr::FromString(text + "EndTags\r\n");
  return list.ReadTagList(*s);
}

TEST(TagGeometry, Point3DAndVertexLines) {
  TPoint3D p(1.5, -2, 0.125);
  TTagPoint3D tp("Origin", &p, 2, 2);
  // 0.125 is an exact tie in binary: 0.13 pins rounding it up, where half-to-even would give 0.12.
  EXPECT_EQ(Written(tp), "  Origin=1.50,-2.00,0.13\r\n");

  TPoint3D back;
  EXPECT_TRUE(ReadThrough(std::make_unique<TTagPoint3D>("Origin", &back, 0), "Origin=1.5,-2,0.125\r\n").IsEmpty());
  EXPECT_DOUBLE_EQ(back.Y, -2.0);
  EXPECT_DOUBLE_EQ(back.Z, 0.125);
  EXPECT_FALSE(ReadThrough(std::make_unique<TTagPoint3D>("Origin", &back, 0), "Origin=1.5,abc,1\r\n").IsEmpty());
  // Y held -2 from the previous read, so 0 shows that the bad field overwrites the old value.
  EXPECT_EQ(back.Y, 0.0);

  TVector3f v{};
  EXPECT_TRUE(ReadThrough(std::make_unique<TTagVertex>("V", &v, 0), "V=3,4,5\r\n").IsEmpty());
  EXPECT_FLOAT_EQ(v.z, 5.0f);
}

TEST(TagGeometry, VertexArrayBlock) {
  TVertexArray a{{0, 0, 0}, {1, 0, 2.5f}};
  TTagVertexArray t("Face", &a, 2, 1);
  const std::string text = Written(t);
  EXPECT_EQ(text,
            "  Face=2 Point3D\r\n"
            "    Point_1=0.0,0.0,0.0\r\n"
            "    Point_2=1.0,0.0,2.5\r\n"
            "  End of TPoly3D\r\n");
  TVertexArray empty;
  TTagVertexArray te("Face", &empty, 2, 1);
  EXPECT_EQ(Written(te), "");

  TVertexArray back{{9, 9, 9}};
  EXPECT_TRUE(ReadThrough(std::make_unique<TTagVertexArray>("Face", &back, 2, 1), text).IsEmpty());
  EXPECT_TRUE(SameVertexSet(back, a, 1e-6));
  // A block cut before its closing line is an error, not a silent success.
  EXPECT_FALSE(ReadThrough(std::make_unique<TTagVertexArray>("Face", &back, 2, 1),
                           "Face=2 Point3D\r\n  Point_1=0,0,0\r\n")
                   .IsEmpty());
}

TEST(TagGeometry, Poly2DBlockRoundTrip) {
  TPoly2D poly;
  poly.AddXY(0, 0);
  poly.AddXY(4, 0);
  poly.AddXY(4, 3.25);
  TTagPoly2D t("Sommets2D", &poly, 0, 0, 3);
  const std::string text = Written(t);
  EXPECT_EQ(text,
            "Sommets2D=3 Point2D\r\n"
            "  Status\r\n"
            "  Point_1=0.000,0.000\r\n"
            "  Point_2=4.000,0.000\r\n"
            "  Point_3=4.000,3.250\r\n"
            "End of TPoly2D\r\n");
  TPoly2D back;
  EXPECT_TRUE(ReadThrough(std::make_unique<TTagPoly2D>("Sommets2D", &back, 0, 0, 3), text).IsEmpty());
  EXPECT_TRUE(back.Equal(poly, 1e-12));
  // A right triangle with legs 4 and 3.25: 4 * 3.25 / 2 = 6.5.
  EXPECT_DOUBLE_EQ(back.Surface(true), 6.5);
}

}  // namespace
}  // namespace tarvik
