// The kind and parameters of the older untagged files, built byte by byte: 16-bit shape codes and 6-byte reals
// before 4.5.0, a short-code line from 4.5.0, 20 reals from 6.4.0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/legacy_bytes.h"
#include "shading/elementary/elem_object.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

using tarvik_testing::legacy::Real48;

std::string Reals(std::initializer_list<double> values, size_t count) {
  std::string s;
  size_t n = 0;
  for (double v : values) s += Real48(v), ++n;
  for (; n < count; ++n) s += Real48(0);
  return s;
}

const auto Code16 = tarvik_testing::legacy::LE16;
const std::string kEnd = tarvik_testing::legacy::CLN();

TEST(ShdElemLegacy, VersionGates) {
  struct Case {
    const char* name;
    TVersion version;
    std::string bytes;
    tObjetElemType kind;
    std::vector<double> params;  // Param[1] ... as read
  };
  const Case cases[] = {
      {"4.4: raw code 21 is a tree", {4, 4, 0}, Code16(21) + Reals({3, 3, 2, 2, 4, 0.5}, 6) + kEnd, oeTree,
       {3, 3, 2, 2, 4, 0.5}},
      {"2.9: code 13 is today's 23, a two-sided roof without gable angles", {2, 9, 0},
       Code16(13) + Reals({8, 12, 30, 20, 10}, 5) + kEnd, oeTwo_Sided_Roof_Gables, {8, 12, 30, 0, 0}},
      {"2.9: code 14 is today's 25, a chimney", {2, 9, 0}, Code16(14) + Reals({1, 2, 3, 40, 0}, 5) + kEnd,
       oePrism_Chimney, {1, 2, 3, 40}},
      {"2.9: code 12 is today's 22", {2, 9, 0}, Code16(12) + Reals({8, 12, 30, 5, 5}, 5) + kEnd, oeRoof_Like_Diedre,
       {8, 12, 30, 0, 0}},
      {"4.0: gable angles still dropped", {4, 0, 0}, Code16(23) + Reals({8, 12, 30, 20, 10, 0}, 6) + kEnd,
       oeTwo_Sided_Roof_Gables, {8, 12, 30, 0, 0}},
      {"4.1: gable angles kept", {4, 1, 0}, Code16(23) + Reals({8, 12, 30, 20, 10, 0}, 6) + kEnd,
       oeTwo_Sided_Roof_Gables, {8, 12, 30, 20, 10}},
      {"3.0: code 12 is a pyramid", {3, 0, 0}, Code16(12) + Reals({2, 3}, 6) + kEnd, oeSquarePyramid, {2, 3}},
      {"4.5: short code line, spaces removed, 8 reals", {4, 5, 0},
       " Hou se \r\n" + Reals({8, 12, 5, 30, 0.5, 0.5, 7, 7}, 8) + kEnd, oeHouse, {8, 12, 5, 30, 0.5, 0.5, 7, 7}},
      {"6.4: 20 reals, the rotation brought into range", {6, 4, 0}, "Triangle\r\n" + Reals({3, 4, 5, 270}, 20) + kEnd,
       oeTriangle, {3, 4, 5, -90.00005}},
      {"6.3: pseudo-circle aperture of -90 read as 270", {6, 3, 0},
       "PseudoCircleSector\r\n" + Reals({1, -90, 8, 0}, 8) + kEnd, oePseudoCircleSector, {1, 270.00005, 8, 0}},
  };
  for (const auto& c : cases) {
    TShdElemObject o;
    // What follows the parameters must still be there: the record end was consumed, nothing more.
    auto in = TDOSStr::FromBytes(c.bytes + "next\r\n");
    o.ReadPositionalParams(*in, c.version);
    EXPECT_EQ(in->IOError, 0) << c.name;
    EXPECT_EQ(in->ReadLn(), "next") << c.name;
    EXPECT_EQ(o.ObjetElemType, c.kind) << c.name;
    for (size_t i = 0; i < c.params.size(); ++i) EXPECT_NEAR(o.Param[i + 1], c.params[i], 2e-5) << c.name << " P" << i + 1;
    EXPECT_GT(o.NFaces(), 0) << c.name << ": built after reading";
  }
}

TEST(ShdElemLegacy, ShortOrUnknownInputGivesNoCrash) {
  // A file cut in the middle of the reals: the missing ones read as 0 and the shape has no geometry rather than
  // vertices that are not numbers. An unknown code gives no kind and no faces.
  TShdElemObject cut;
  auto in = TDOSStr::FromBytes("Triangle\r\n" + Real48(3));
  cut.ReadPositionalParams(*in, {6, 4, 0});
  EXPECT_EQ(cut.ObjetElemType, oeTriangle);
  for (const auto& v : cut.Vertices()) EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
  TShdElemObject unknown;
  auto in2 = TDOSStr::FromBytes(Code16(99) + Reals({1}, 6) + kEnd);
  unknown.ReadPositionalParams(*in2, {4, 0, 0});
  EXPECT_EQ(unknown.ObjetElemType, oeNone);
  EXPECT_EQ(unknown.NFaces(), 0);
}

}  // namespace
}  // namespace tarvik
