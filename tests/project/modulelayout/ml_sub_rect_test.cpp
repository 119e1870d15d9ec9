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
      {32, "\r\nNPoints = 4\r\nP1: X = 7.000, Y = 0.000\r\nP2: X = 10.000, Y = 0.000\r\nP3: X = 10.000, Y = 1.000\r\n"
           "P4: X = 7.000, Y = 1.000"},
      {8 | 64 | 1024, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayStr(r, c.opt), c.want) << c.opt;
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
