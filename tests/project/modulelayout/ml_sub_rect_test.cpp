// Areas of a table: their outline placed by their corner code within a table of 10 x 4 m (hand figures in
// metres), triangles by the corner of their right angle, the comparison bits, the copy, the stored form read back
// and their description.
#include "project/modulelayout/ml_sub_rect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "project/modulelayout/ml_display.h"
#include "project/modulelayout/ml_table.h"
#include "project/modulelayout/module_layout.h"
#include "util/core/version_number.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

using TMlsrPts = std::vector<std::pair<double, double>>;

TMlsrPts MlsrVertices(const TPoly2D& aPoly) {
  TMlsrPts v;
  for (const TPoint2D& p : aPoly.Points()) v.emplace_back(p.X, p.Y);
  return v;
}

void MlsrExpectVertices(const TPoly2D& aPoly, const TMlsrPts& aWant) {
  const TMlsrPts got = MlsrVertices(aPoly);
  ASSERT_EQ(got.size(), aWant.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].first, aWant[i].first, 1e-12) << "vertex " << i + 1;
    EXPECT_NEAR(got[i].second, aWant[i].second, 1e-12) << "vertex " << i + 1;
  }
}

struct TMlsrTable {
  TMLTable Table;
  TMlsrTable() {
    Table.MainWidth = 10;
    Table.MainHeight = 4;
  }
};

// An area of 3 x 1 m (12 x 1 m: wider than the table) at an origin, placed by its code.
TEST(MLSubRect, OutlinePlacedByItsCornerCode) {
  struct Case {
    const char* name;
    double width;
    bool triangle;
    uint8_t pos, tri;
    double x0, y0;
    TMlsrPts want;
  };
  const Case cases[] = {
      {"free, kept inside", 3, false, 0, 0, 8, -1, {{7, 0}, {10, 0}, {10, 1}, {7, 1}}},
      {"bottom left", 3, false, 1, 0, 5, 2, {{0, 0}, {3, 0}, {3, 1}, {0, 1}}},
      {"bottom right", 3, false, 2, 0, 5, 2, {{7, 0}, {10, 0}, {10, 1}, {7, 1}}},
      {"top right", 3, false, 3, 0, 5, 2, {{7, 3}, {10, 3}, {10, 4}, {7, 4}}},
      {"top left", 3, false, 4, 0, 5, 2, {{0, 3}, {3, 3}, {3, 4}, {0, 4}}},
      // Wider than the table: no range to keep x in, y still kept within [0, 3].
      {"free, too wide", 12, false, 0, 0, -1, 3.5, {{-1, 3}, {11, 3}, {11, 4}, {-1, 4}}},
      {"triangle bottom left", 3, true, 1, 1, 5, 2, {{0, 0}, {3, 0}, {0, 1}}},
      {"triangle code 0 is 1", 3, true, 2, 0, 5, 2, {{7, 0}, {10, 0}, {7, 1}}},
      {"triangle bottom right", 3, true, 4, 2, 5, 2, {{0, 3}, {3, 3}, {3, 4}}},
      // Its right angle at the top right: the triangle lies left of its origin, which stays within [3, 10].
      {"triangle top right at the corner", 3, true, 3, 3, 5, 2, {{10, 3}, {10, 4}, {7, 4}}},
      {"triangle top right, free", 3, true, 0, 3, 1, 5, {{3, 3}, {3, 4}, {0, 4}}},
      {"triangle top left, free", 3, true, 0, 4, 2, 1, {{2, 1}, {5, 2}, {2, 2}}},
      {"triangle of no known corner", 3, true, 0, 7, 2, 1, {{2, 1}, {2, 1}, {2, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMlsrTable t;
    TSubRect r(&t.Table);
    r.RectWidth = c.width;
    r.RectHeight = 1;
    r.IsTriangle = c.triangle;
    r.PosCode = c.pos;
    r.TriangleCode = c.tri;
    r.OrigX = c.x0;
    r.OrigY = c.y0;
    r.ConstruitRect();
    MlsrExpectVertices(r.Sommets, c.want);
    MlsrExpectVertices(r.SommetsLayout, c.want);
    EXPECT_NEAR(r.OrigX, c.want[0].first, 1e-12);
    EXPECT_NEAR(r.OrigY, c.want[0].second, 1e-12);
    // A triangle is free once placed, its corner code set.
    if (c.triangle) {
      EXPECT_EQ(r.PosCode, 0);
      EXPECT_EQ(r.TriangleCode, c.tri == 0 ? 1 : c.tri);
    }
  }
  // A module's rectangle is not placed by the code, nor is an area without a table.
  TMlsrTable t;
  for (TMLTable* table : {&t.Table, static_cast<TMLTable*>(nullptr)}) {
    TSubRect r(table, table != nullptr ? TSubRect::kKindModule : TSubRect::kKindArea);
    r.RectWidth = 3, r.RectHeight = 1, r.PosCode = 3, r.OrigX = 1, r.OrigY = 0.5;
    r.ConstruitRect();
    MlsrExpectVertices(r.Sommets, {{1, 0.5}, {4, 0.5}, {4, 1.5}, {1, 1.5}});
    EXPECT_DOUBLE_EQ(r.RectangleArea(), 3.0);
  }
}

// "Roof window", 3 x 1 m, active, at the bottom right of its table.
void MlsrArea(TSubRect& r) {
  r.Name = "Roof window";
  r.RectWidth = 3;
  r.RectHeight = 1;
  r.PosCode = 2;
  r.ActiveArea = true;
  r.ConstruitRect();
}

TEST(MLSubRect, ComparisonBitsAndCopy) {
  TMlsrTable t;
  TSubRect ref(&t.Table);
  MlsrArea(ref);
  struct Case {
    const char* name;
    void (*change)(TSubRect&);
    uint32_t bits;
  };
  const Case cases[] = {
      {"name, blanks around ignored", [](TSubRect& r) { r.Name = "  Roof window "; }, 0},
      {"name", [](TSubRect& r) { r.Name = "Chimney"; }, 1u << 0},
      {"colour", [](TSubRect& r) { r.ColorMod = 0x00FF00; }, 1u << 1},
      {"kind", [](TSubRect& r) { r.Kind = TSubRect::kKindModule; }, 1u << 2},
      {"suppressed", [](TSubRect& r) { r.Suppressed = true; }, 1u << 3},
      {"width", [](TSubRect& r) { r.RectWidth += 0.002; }, 1u << 4},
      {"width within 1 mm", [](TSubRect& r) { r.RectWidth += 0.0009; }, 0},
      {"height", [](TSubRect& r) { r.RectHeight = 2; }, 1u << 5},
      {"origin x", [](TSubRect& r) { r.OrigX = 1; }, 1u << 6},
      {"origin y", [](TSubRect& r) { r.OrigY = 1; }, 1u << 7},
      {"active", [](TSubRect& r) { r.ActiveArea = false; }, 1u << 12},
      {"triangle", [](TSubRect& r) { r.IsTriangle = true; }, 1u << 13},
      {"corner code", [](TSubRect& r) { r.PosCode = 1; }, 1u << 14},
      {"triangle code", [](TSubRect& r) { r.TriangleCode = 2; }, 1u << 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSubRect r(nullptr);
    r.CopyInst(&ref, &t.Table);
    EXPECT_EQ(r.ParentMLTable, &t.Table);
    EXPECT_EQ(r.IsEqual(ref), 0u);
    MlsrExpectVertices(r.Sommets, MlsrVertices(ref.Sommets));
    c.change(r);
    EXPECT_EQ(r.IsEqual(ref), c.bits);
  }
  // Between two modules the area's own fields are not compared.
  TSubRect a(&t.Table, TSubRect::kKindModule), b(&t.Table, TSubRect::kKindModule);
  b.ActiveArea = b.IsTriangle = true;
  b.PosCode = b.TriangleCode = 3;
  EXPECT_EQ(a.IsEqual(b), 0u);
  // Nothing to copy from.
  a.CopyInst(nullptr, nullptr);
  EXPECT_EQ(a.ParentMLTable, &t.Table);
}

TEST(MLSubRect, StoredFormReadBack) {
  TMlsrTable t;
  for (const uint32_t colour : {0xFFFFFFu, 0x3A4884u}) {
    SCOPED_TRACE(colour);
    TSubRect r(&t.Table);
    MlsrArea(r);
    r.ColorMod = colour;
    r.IsTriangle = true;
    r.TriangleCode = 4;
    r.ConstruitRect();
    auto out = TDOSStr::FromString({}, dosCreate);
    r.Write(*out);
    const std::string text = out->TakeText();
    EXPECT_NE(text.find("Name=Roof window\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Kind=1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("TriangleCode=4\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("W_L_Orig=3.000,1.000,7.000,0.000,"), std::string::npos) << text;
    EXPECT_NE(text.find("End of TSubRect"), std::string::npos) << text;
    EXPECT_EQ(text.find("ColorMod") != std::string::npos, colour != 0xFFFFFFu) << text;
    // Read into an area of another table of the same size: the same fields, its outline built again.
    TMlsrTable other;
    TSubRect back(&other.Table);
    auto in = TDOSStr::FromString(text);
    ASSERT_TRUE(back.Read(*in).HasNoFatalError());
    EXPECT_EQ(back.IsEqual(r), 0u);
    MlsrExpectVertices(back.Sommets, {{7, 0}, {10, 1}, {7, 1}});
  }
  // A module's block leaves the area's own fields out.
  TSubRect m(&t.Table, TSubRect::kKindModule);
  auto out = TDOSStr::FromString({}, dosCreate);
  m.Write(*out);
  const std::string text = out->TakeText();
  EXPECT_NE(text.find("Kind=2\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("PosCode"), std::string::npos) << text;
}

// A table's modules written as their count (a real) and each module's tagged block, read back in that order.
TEST(MLSubRect, ModulesWrittenAsTheirCountAndTaggedBlocks) {
  TMlsrTable t;
  TModules list(nullptr, &t.Table);
  for (int k = 0; k < 2; ++k) {
    auto m = std::make_unique<TModule>(&t.Table);
    m->Name = k == 0 ? "Row=1, Col=1" : "Row=1, Col=2";
    m->RectWidth = 1.7;
    m->RectHeight = 1.0;
    m->OrigX = 1.8 * k;
    m->OrigY = 0.25;
    m->Suppressed = k == 1;
    m->ColorMod = k == 1 ? 0x3A4884u : 0xFFFFFFu;
    list.push_back(std::move(m));
  }
  auto out = TDOSStr::FromString({}, dosCreate);
  EXPECT_GT(list.Write(*out), 0);
  const std::string text = out->TakeText();
  auto in = TDOSStr::FromString(text);
  EXPECT_EQ(in->ReadReal(), 2.0);
  for (const auto& m : list) {
    SCOPED_TRACE(m->Name);
    TModule back(&t.Table);
    ASSERT_TRUE(back.Read(*in).HasNoFatalError());
    EXPECT_EQ(back.Kind, TSubRect::kKindModule);
    EXPECT_EQ(back.Name, m->Name);
    EXPECT_DOUBLE_EQ(back.RectWidth, 1.7);
    EXPECT_EQ(back.IsEqual(*m), 0u);
  }
  EXPECT_TRUE(in->EndFile());
  // The list of a table of a current file reads itself back: the count, then the modules numbered in their order.
  t.Table.SetVersion(TVersion(7, 4, 0));
  TModules again(nullptr, &t.Table);
  auto in2 = TDOSStr::FromString(text);
  ASSERT_TRUE(again.Read(*in2).HasNoErrorOrWarning());
  ASSERT_EQ(again.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(again[k]->NoModule, static_cast<int32_t>(k) + 1);
    EXPECT_EQ(again[k]->Name, list[k]->Name);
    EXPECT_EQ(again[k]->IsEqual(*list[k]), 0u) << k;
  }
  EXPECT_TRUE(in2->EndFile());
}

// The rectangle's record of older untagged files: name line, five reals, kind, two flags, two codes, suppressed,
// two bytes and five integers ignored, the colour, the line end.
void MlsrOldRect(TDOSStr& aOut, const std::string& aName, double aW, double aH, double aX, double aY, uint8_t aKind,
                 uint8_t aPosCode, bool aSuppressed, int32_t aColour) {
  aOut.WriteLn(aName);
  for (double r : {aW, aH, aX, aY, 0.0}) aOut.WriteReal(r);
  aOut.WriteByte(aKind);
  aOut.WriteBool(true);
  aOut.WriteBool(false);
  aOut.WriteByte(aPosCode);
  aOut.WriteByte(0);
  aOut.WriteBool(aSuppressed);
  aOut.WriteByte(7);
  aOut.WriteByte(7);
  for (int k = 0; k < 5; ++k) aOut.WriteInteger(99);
  aOut.WriteInteger(aColour);
  aOut.WriteCLN();
}

// A module's record: the rectangle's, eight integers (string third, inverter circuit fifth), the line end, and
// for tables after 6.1.7 its row and column on a line of their own.
void MlsrOldModule(TDOSStr& aOut, const std::string& aName, int32_t aString, int32_t aCircuit, bool aSuppressed,
                   int32_t aLig, int32_t aCol) {
  MlsrOldRect(aOut, aName, 1.7, 1.0, 0.5, 0.25, TSubRect::kKindModule, 0, aSuppressed, 0xFFFFFF);
  for (int32_t v : {5, 5, aString, 5, aCircuit, 5, 5, 5}) aOut.WriteInteger(v);
  aOut.WriteCLN();
  if (aLig > 0) {
    aOut.WriteInteger(aLig);
    aOut.WriteInteger(aCol);
    aOut.WriteCLN();
  }
}

// Older files: an area of a table read from an untagged file takes its record and its place; the module list
// reads its count (a real) and its modules' records, the place only after 6.1.7; the table's own older record
// reads its modules the same way.
TEST(MLSubRect, OlderUntaggedRecords) {
  TMlsrTable t;
  t.Table.UsesTags = false;
  t.Table.SetVersion(TVersion(6, 2, 0));
  auto out = TDOSStr::FromString({}, dosCreate);
  // At the bottom-right corner (PosCode 2) whatever origin was stored.
  MlsrOldRect(*out, "Skylight", 3, 1, 20, 3, TSubRect::kKindArea, 2, false, 0x3A4884);
  out->WriteReal(2.0);
  MlsrOldModule(*out, "Row=1, Col=1", 4, 2, false, 1, 1);
  MlsrOldModule(*out, "Row=1, Col=2", 0, 0, true, 1, 2);
  auto in = TDOSStr::FromString(out->TakeText());
  TSubRect area(&t.Table);
  ASSERT_TRUE(area.Read(*in).HasNoErrorOrWarning());
  EXPECT_EQ(area.Name, "Skylight");
  EXPECT_EQ(area.Kind, TSubRect::kKindArea);
  EXPECT_TRUE(area.ActiveArea);
  EXPECT_EQ(area.ColorMod, 0x3A4884u);
  MlsrExpectVertices(area.Sommets, {{7, 0}, {10, 0}, {10, 1}, {7, 1}});
  TModules list(nullptr, &t.Table);
  ASSERT_TRUE(list.Read(*in).HasNoErrorOrWarning());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->NoModule, 1);
  EXPECT_EQ(list[0]->Kind, TSubRect::kKindModule);
  EXPECT_EQ(list[0]->Name, "Row=1, Col=1");
  EXPECT_EQ(list[0]->NoStringPar, 4);
  EXPECT_EQ(list[0]->NoInvCircuitPar, 2);
  EXPECT_FALSE(list[0]->Suppressed);
  EXPECT_EQ(list[1]->NoModule, 2);
  EXPECT_EQ(list[1]->NoModCol, 2);
  EXPECT_TRUE(list[1]->Suppressed);
  EXPECT_TRUE(in->EndFile());

  // A table of 6.1.5: no count was stored, the list reads nothing; a module has no place line.
  t.Table.SetVersion(TVersion(6, 1, 5));
  auto old = TDOSStr::FromString({}, dosCreate);
  MlsrOldModule(*old, "M", 3, 1, false, 0, 0);
  auto oldIn = TDOSStr::FromString(old->TakeText());
  TModules none(nullptr, &t.Table);
  ASSERT_TRUE(none.Read(*oldIn).IsEmpty());
  EXPECT_TRUE(none.empty());
  TModule m(&t.Table);
  ASSERT_TRUE(m.Read(*oldIn).IsEmpty());
  EXPECT_EQ(m.NoStringPar, 3);
  EXPECT_EQ(m.NoModLig, 0);
  EXPECT_TRUE(oldIn->EndFile());

  // A count the rest of the stream cannot hold is a damaged file.
  t.Table.SetVersion(TVersion(6, 2, 0));
  auto big = TDOSStr::FromString({}, dosCreate);
  big->WriteReal(1e6);
  auto bigIn = TDOSStr::FromString(big->TakeText());
  EXPECT_EQ(list.Read(*bigIn).ErrCode, efIOF_ReadError);
  EXPECT_EQ(list.size(), 2u);
}

// A table's older record (version 6.2.0, 2 x 1 modules): its modules come by their own records, with their
// places, strings and names.
TEST(MLSubRect, OlderTableRecordReadsItsModules) {
  auto out = TDOSStr::FromString({}, dosCreate);
  for (int32_t v : {3, 1, 1, 1, 2, 640, 480, 1, 1, 7}) out->WriteInteger(v);
  out->WriteBool(true);   // ShowModules
  out->WriteBool(true);   // ShowSubMod
  out->WriteByte(1);      // landscape
  out->WriteByte(3);      // diodes
  out->WriteBool(false);
  out->WriteBool(false);  // thin film
  out->WriteByte(2);
  out->WriteByte(2);
  out->WriteBool(true);   // ShowNoString
  out->WriteByte(0);
  out->WriteByte(1);      // orientation
  for (int k = 0; k < 5; ++k) out->WriteByte(0);
  out->WriteCLN();
  for (double r : {3.42, 1.0, 0.02, 0.02, 0.0, 0.0, 0.0, 0.0}) out->WriteReal(r);
  out->WriteCLN();
  out->WriteLn("x;2;0;SetModules");
  MlsrOldModule(*out, "Row=1, Col=1", 1, 0, false, 1, 1);
  MlsrOldModule(*out, "Row=1, Col=2", 2, 0, false, 1, 2);
  TMLTable t;
  t.SetVersion(TVersion(6, 2, 0));
  auto in = TDOSStr::FromString(out->TakeText());
  ASSERT_TRUE(t.ReadLegacyBody(*in).HasNoFatalError());
  EXPECT_EQ(t.NoMLTable, 3);
  EXPECT_NEAR(t.MainWidth, 3.42, 1e-9);
  ASSERT_EQ(t.Modules.size(), 2u);
  EXPECT_EQ(t.Modules[1]->NoModule, 2);
  EXPECT_EQ(t.Modules[1]->NoModCol, 2);
  EXPECT_EQ(t.Modules[1]->NoStringPar, 2);
  EXPECT_EQ(t.Modules[1]->Name, "Row=1, Col=2");
  EXPECT_EQ(t.Modules[1]->Table, &t);
}

TEST(MLSubRect, Description) {
  TMlsrTable t;
  TSubRect r(&t.Table);
  MlsrArea(r);
  struct Case {
    int32_t opt;
    const char* want;
  };
  const Case cases[] = {
      {1, "Roof window"},
      {1 | 2 | 4, "Roof window\r\nKind = 1, Kind = 1"},
      {16, "\r\nWidth = 3.000, Length = 1.000\r\nOrigX = 7.000, OrigY = 0.000"},
      {32, "\r\n4 points:\nPoint_1: X = 7.000, Y = 0.000\nPoint_2: X = 10.000, Y = 0.000\nPoint_3: X = 10.000, Y = 1.000\n"
           "Point_4: X = 7.000, Y = 1.000"},
      {8 | 64 | 1024, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayStr(r, c.opt), c.want) << c.opt;
  // A module's rectangle gives the size it takes in its table, whatever it last stored.
  t.Table.ModLength = 1.7;
  t.Table.ModWidth = 1.0;
  t.Table.ModOrient = moPortrait;
  TModule m(&t.Table);
  m.RectWidth = 9;
  EXPECT_TRUE(DisplayStr(static_cast<const TSubRect&>(m), 16).starts_with("\r\nWidth = 1.000, Length = 1.700\r\n"))
      << DisplayStr(static_cast<const TSubRect&>(m), 16);
}

// A list of areas: numbered from 1, its copy belonging to the table given with the source's layout, deleting
// outside the list changes nothing.
TEST(MLSubRects, ListNumberingCopyAndDeleting) {
  TModuleLayout layout;
  TMLTable from, to;
  TSubRects l(&layout);
  for (const char* name : {"a", "b", "c"}) {
    auto r = std::make_unique<TSubRect>(&from);
    r->Name = name;
    r->RectWidth = 2;
    l.push_back(std::move(r));
  }
  EXPECT_EQ(l.SubRect(0), nullptr);
  ASSERT_NE(l.SubRect(3), nullptr);
  EXPECT_EQ(l.SubRect(3)->Name, "c");
  EXPECT_EQ(l.SubRect(4), nullptr);
  TSubRects c;
  c.CopyInst(l, &to);
  EXPECT_EQ(c.ModuleLayout, &layout);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c.SubRect(2)->Name, "b");
  EXPECT_EQ(c.SubRect(2)->ParentMLTable, &to);
  EXPECT_EQ(c.SubRect(2)->IsEqual(*l.SubRect(2)), 0u);
  l.DeleteModule(4);
  EXPECT_EQ(l.size(), 3u);
  l.DeleteModule(1);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l.SubRect(1)->Name, "b");
  l.FreeAll();
  EXPECT_TRUE(l.empty());
}

}  // namespace
}  // namespace tarvik
