// Rows of sheds and trackers of the older untagged files, built byte by byte with 6-byte reals: the table's part
// from 6.3.3 on, the shed's steps (with the table's sizes before 6.3.3), the tracker's axis and frame figures from
// 4.2.2 on and its tracking plane's own record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/legacy_bytes.h"
#include "shading/fields/poly_field.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/shed_field.h"
#include "shading/fields/tracker_field.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

namespace lb = tarvik_testing::legacy;

constexpr double kFlDeg = 0.01745329251994;

std::string FlReals(std::initializer_list<double> values) {
  std::string s;
  for (double v : values) s += lb::Real48(v);
  return s;
}

// The shading object's record: counts (elements nElements, creation number 5), colours, placement at the origin,
// then the module definition of files after 6.1.7.
std::string ObjectRecord(const TVersion& v, int nElements) {
  std::string s = "0;" + std::to_string(nElements) + ";5\r\n" + lb::LE32(0x0000FF);
  if (!v.IsOlderThan(3, 4, 0)) s += lb::LE32(0x00FF00) + lb::LE32(0xFF0000);
  s += FlReals({0, 0, 0, 0, 0}) + lb::U8(0) + lb::CLN();
  if (v.IsNewerThan(6, 1, 7))
    s += "\r\n" + FlReals({0.02, 0.02}) + lb::LE16(0) + lb::LE16(0) + lb::U8(0) + lb::LE16(0) + lb::U8(0) + lb::CLN();
  return s;
}

TEST(FieldLegacy, ShedRowsBeforeAndAfterTheTablePart) {
  struct Case {
    const char* version;
    TVersion v;
    std::string body;
    double slope;  // the pitch slope a file of that version holds
  };
  // 6.5.0: the table's seven reals and origin byte, then the three steps. 4.4.0: sizes and steps together, with
  // the pitch slope (after 4.1.2) and the base slope (after 3.4.1). 4.1.0: no pitch slope.
  const Case cases[] = {
      {"6.50", {6, 5, 0}, FlReals({40, 2, 0.5, 0.25, 0.5, 0.25, 0}) + lb::U8(2) + FlReals({5, 0, 0.125}), 0.125},
      {"4.40", {4, 4, 0}, FlReals({40, 2, 0.5, 0.25, 0.5, 0.25, 5, 0, 0.125, 0}) + lb::U8(2), 0.125},
      {"4.10", {4, 1, 0}, FlReals({40, 2, 0.5, 0.25, 0.5, 0.25, 5, 0, 0}) + lb::U8(2), 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string bytes =
        lb::Header("ShdArrayShed", "Old rows", c.version) + ObjectRecord(c.v, 8) + c.body + "next\r\n";
    TShdShedField f;
    auto in = TDOSStr::FromBytes(bytes);
    ASSERT_TRUE(f.Read(*in).HasNoFatalError());
    EXPECT_EQ(in->IOError, 0);
    EXPECT_EQ(in->ReadLn(), "next") << "the whole record read, nothing more";
    EXPECT_EQ(f.NTablesInArray, 4) << "two elements a table";
    EXPECT_DOUBLE_EQ(f.LongShed, 40);
    EXPECT_DOUBLE_EQ(f.LargShed, 2);
    EXPECT_DOUBLE_EQ(f.Cadre[1], 0.25);
    EXPECT_DOUBLE_EQ(f.PitchNS, 5);
    EXPECT_DOUBLE_EQ(f.PitchSlope, c.slope);
    EXPECT_EQ(f.TypeOrigine, 2);
    EXPECT_EQ(f.NVertices(), 32) << "the rows are built on reading";
  }
}

// The plane's record: its kind code (4, a tilted axis), eight angles, the rows block of trackers from 5.1.0, the
// record end.
std::string PlaneRecord(const TVersion& v, double azimAxe) {
  std::string s = lb::LE16(4) + FlReals({0, 0, 0, 0, 0, 0, 0, azimAxe});
  if (!v.IsOlderThan(5, 1, 0)) s += lb::LE16(3) + lb::LE16(2) + std::string(8 * 6, '\0');
  return s + lb::CLN();
}

TEST(FieldLegacy, TrackerRowsWithTheirPlane) {
  // 6.5.0: three N-S trackers (nine elements) 6 m apart stored with an axis azimuth of 10 degrees in the plane:
  // the azimuth moves into the row's own (10 degrees), the pitches are measured along the turned rows
  // (PitchNS 0 - 6 sin 10 = -1.042, PitchEW 6 cos 10 = 5.909) and a tilted axis of no tilt is a horizontal one.
  const TVersion v{6, 5, 0};
  const std::string tail = FlReals({3, 10, 0, 0, 0, 0, 0}) + lb::U8(2) + FlReals({0, 6, 0}) +
                           FlReals({1.5, 2.5, 0, 0, 0, 0}) + lb::CLN() + PlaneRecord(v, 10 * kFlDeg);
  TShdTrackerField t;
  auto in = TDOSStr::FromBytes(lb::Header("ShdArrayTracking", "Old trackers", "6.50") + ObjectRecord(v, 9) + tail +
                               "next\r\n");
  ASSERT_TRUE(t.Read(*in).HasNoFatalError());
  EXPECT_EQ(in->IOError, 0);
  EXPECT_EQ(in->ReadLn(), "next");
  EXPECT_EQ(t.NTablesInArray, 3);
  EXPECT_NEAR(t.PitchNS, -1.042, 1e-3);
  EXPECT_NEAR(t.PitchEW, 5.909, 1e-3);
  EXPECT_NEAR(t.DAzimut, 10 * kFlDeg, 1e-9);
  EXPECT_EQ(t.PlanSuiv->AzimAxe, 0.0);
  EXPECT_EQ(t.PlanSuiv->FieldType, ftTrackHorizNSAxis);
  EXPECT_DOUBLE_EQ(t.AxisPosX, 1.5);
  EXPECT_DOUBLE_EQ(t.AxisPosY, 2.5);
  EXPECT_EQ(t.AxisOrig, 2) << "older files take the origin type for the axis";
  EXPECT_FALSE(t.GetModifBit(kTrkModifCreated)) << "read from an untagged file";
  EXPECT_EQ(t.NVertices(), 30);
  // 4.1.0: no axis figures, and two elements a table (six here: three trackers).
  const TVersion old{4, 1, 0};
  const std::string oldTail = FlReals({3, 10, 0, 0, 0, 0, 0, 6, 0}) + lb::U8(2) + PlaneRecord(old, 0);
  TShdTrackerField o;
  auto in2 = TDOSStr::FromBytes(lb::Header("ShdArrayTracking", "Older", "4.10") + ObjectRecord(old, 6) + oldTail +
                                "next\r\n");
  ASSERT_TRUE(o.Read(*in2).HasNoFatalError());
  EXPECT_EQ(in2->ReadLn(), "next");
  EXPECT_EQ(o.NTablesInArray, 3);
  EXPECT_DOUBLE_EQ(o.PitchEW, 6);
  EXPECT_EQ(o.AxisPosX, 0.0);
  // Cut short inside the plane's record: an error, never a crash or a record read from the wrong place.
  const std::string full = lb::Header("ShdArrayTracking", "Cut", "6.50") + ObjectRecord(v, 9) + tail;
  TShdTrackerField cut;
  auto in3 = TDOSStr::FromBytes(full.substr(0, full.size() - 20));
  const tErrorRec r = cut.Read(*in3);
  EXPECT_TRUE(r.GetSeverity() >= esSerious || in3->IOError != 0);
}

// A module's record of the older form: its name, sizes and origin, kind and flags, colour, then its attribution and,
// after 6.1.7, its row and column.
std::string ModuleRecord(double x, double y, bool suppressed, int string, int lig, int col) {
  std::string s = "Module\r\n" + FlReals({1.7, 1.0, x, y, 0}) + lb::U8(2) + lb::U8(0) + lb::U8(0) + lb::U8(0) +
                  lb::U8(0) + lb::U8(suppressed ? 1 : 0) + lb::U8(0) + lb::U8(0);
  for (int i = 0; i < 5; ++i) s += lb::LE32(0);
  s += lb::LE32(0xFFFFFF) + lb::CLN();
  for (int v : {0, 0, string, 0, 0, 0, 0, 0}) s += lb::LE32(v);
  return s + lb::CLN() + lb::LE32(lig) + lb::LE32(col) + lb::CLN();
}

// A rectangular field of two rectangles in the older untagged form: the origin type on a text line, then the
// lengths, widths and reference points, one real each per rectangle; the faces are built on reading.
TEST(FieldLegacy, RectanglesOfAnOlderFile) {
  const TVersion v{6, 5, 0};
  const std::string body = "4\r\n" + FlReals({10, 6}) + FlReals({5, 2}) + FlReals({0, 12}) + FlReals({0, 1});
  TShdRectField f;
  auto in = TDOSStr::FromBytes(lb::Header("ShdArrayRect", "Old rectangles", "6.50") + ObjectRecord(v, 2) + body +
                               "next\r\n");
  ASSERT_TRUE(f.Read(*in).HasNoFatalError());
  EXPECT_EQ(in->IOError, 0);
  EXPECT_EQ(in->ReadLn(), "next") << "the whole record read, nothing more";
  EXPECT_EQ(f.NTablesInArray, 2);
  EXPECT_EQ(f.TypeOrigine, 4);
  ASSERT_EQ(f.LongA.size(), 2u);
  EXPECT_DOUBLE_EQ(f.LongA[1], 6);
  EXPECT_DOUBLE_EQ(f.LargA[0], 5);
  EXPECT_DOUBLE_EQ(f.XOrig[1], 12);
  EXPECT_DOUBLE_EQ(f.YOrig[1], 1);
  EXPECT_NEAR(f.SurfActive(), 10 * 5 + 6 * 2, 1e-6) << "both rectangles built";
  // A count the rest of the record cannot hold: an error, nothing read past it.
  TShdRectField bad;
  auto in2 = TDOSStr::FromBytes(lb::Header("ShdArrayRect", "Bad", "6.50") + ObjectRecord(v, 5000) + body);
  EXPECT_TRUE(bad.Read(*in2).GetSeverity() >= esSerious);
}

TEST(FieldLegacy, PolygonWithItsModules) {
  // The square of 4 m: its vertices, then (after 6.1.7) margin 0.25, padding 0.5 and two modules.
  std::string square = lb::LE32(4) + FlReals({0, 0, 4, 0, 4, 4, 0, 4}) + lb::CLN();
  const TVersion v{6, 5, 0};
  const std::string tail = square + FlReals({0.25, 0.5, 2}) + ModuleRecord(0, 0, false, 3, 1, 1) +
                           ModuleRecord(2.22, 1.02, true, 0, 2, 2);
  TShdPolyField f;
  auto in = TDOSStr::FromBytes(lb::Header("ShdArrayPoly", "Old polygon", "6.50") + ObjectRecord(v, 2) + tail + "next\r\n");
  ASSERT_TRUE(f.Read(*in).HasNoFatalError());
  EXPECT_EQ(in->IOError, 0);
  EXPECT_EQ(in->ReadLn(), "next") << "the whole record read, nothing more";
  EXPECT_EQ(f.Sommets2D.Count(), 4);
  EXPECT_DOUBLE_EQ(f.SurfActive(), 16.0);
  EXPECT_DOUBLE_EQ(f.CellMargin, 0.25);
  EXPECT_DOUBLE_EQ(f.RowPadding, 0.5);
  ASSERT_EQ(f.ModulesList().size(), 2u);
  EXPECT_EQ(f.ModulesList()[0]->NoStringPar, 3);
  EXPECT_NEAR(f.ModulesList()[1]->OrigX, 2.22, 1e-9);
  EXPECT_NEAR(f.ModulesList()[1]->OrigY, 1.02, 1e-9);
  EXPECT_EQ(f.ModulesList()[1]->NoModLig, 2);
  EXPECT_TRUE(f.ModulesList()[1]->Suppressed);
  EXPECT_EQ(f.NModInField(), 1);
  EXPECT_EQ(f.NFaces(), 1) << "the face built on reading";
  // 6.1.0: the polygon only; the margin and padding keep their defaults.
  const TVersion old{6, 1, 0};
  TShdPolyField o;
  auto in2 = TDOSStr::FromBytes(lb::Header("ShdArrayPoly", "Older", "6.10") + ObjectRecord(old, 2) + square + "next\r\n");
  ASSERT_TRUE(o.Read(*in2).HasNoFatalError());
  EXPECT_EQ(in2->ReadLn(), "next");
  EXPECT_DOUBLE_EQ(o.CellMargin, 0.15);
  EXPECT_DOUBLE_EQ(o.RowPadding, 0.0);
  EXPECT_TRUE(o.ModulesList().empty());
  EXPECT_DOUBLE_EQ(o.SurfActive(), 16.0);
  // A module count the rest cannot hold: an error, nothing allocated for it.
  TShdPolyField bad;
  auto in3 = TDOSStr::FromBytes(lb::Header("ShdArrayPoly", "Bad", "6.50") + ObjectRecord(v, 2) + square +
                                FlReals({0.25, 0.5, 1e9}));
  EXPECT_TRUE(bad.Read(*in3).GetSeverity() >= esSerious);
  EXPECT_TRUE(bad.ModulesList().empty());
}

}  // namespace
}  // namespace tarvik
