#include <gtest/gtest.h>

#include <cmath>

#include "shading/fields/rect_field.h"
#include "shading/shading_fixtures.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

// A rectangular field of one rectangle, not new, with modules of 1.000 m x 1.700 m spaced 0.02 m.
void OneRect(TShdRectField& f, double length, double width, const std::string& module = "M;1.000;1.700",
             double spacing = 0.02) {
  f.RAZNewObj();
  f.LongA = {length};
  f.LargA = {width};
  f.PVModSizeStr = module;
  f.ModSpacingX = f.ModSpacingY = spacing;
}

TEST(FieldModules, CountsAndSizesFromTheModuleText) {
  TShdRectField f;
  OneRect(f, 10.0, 2.02);
  EXPECT_DOUBLE_EQ(f.ModLength(), 1.7);
  EXPECT_DOUBLE_EQ(f.ModWidth(), 1.0);
  // (10.00 + 0.03 + 0.02) / (1.700 + 0.02) = 5.84: 5 modules along in landscape, (10.05) / 1.02 = 9.85 in portrait.
  f.ModuleOrient = moLandScape;
  EXPECT_EQ(f.GetNModInLength(1, 0.03), 5);
  EXPECT_EQ(f.GetNModInHeight(1, 0.03), 2);
  EXPECT_NEAR(f.GetLengthFromModules(1), 8.58, 1e-9) << "5 x 1.72 - 0.02, the rectangle's own count";
  f.ModuleOrient = moPortrait;
  EXPECT_EQ(f.GetNModInLength(1, 0.03), 9);
  f.ModuleOrient = moUndef;
  EXPECT_EQ(f.GetNModInLength(1, 0.03), 0);
  EXPECT_EQ(f.GetLengthFromModules(1), 0.0);
  EXPECT_EQ(f.GetNModInLength(2, 0.03), 0) << "no rectangle 2";
  f.PVModSizeStr.clear();
  f.ModuleOrient = moLandScape;
  EXPECT_EQ(f.ModLength(), 0.0);
  EXPECT_EQ(f.GetNModInLength(1, 0.03), 0);
  EXPECT_FALSE(f.CheckDefByModules(7, 1, 0.03));
  f.PVModSizeStr = "M;x;y";  // not numbers: no module size, no division
  EXPECT_EQ(f.GetNModInLength(1, 0.03), 0);
}

TEST(FieldModules, SameModuleSize) {
  TShdRectField f;
  f.PVModSizeStr = "A;1.000;1.700";
  EXPECT_TRUE(f.IsEqualModSize(1, "B;1.0004;1.7004"));
  EXPECT_FALSE(f.IsEqualModSize(3, "B;1.0004;1.7004")) << "another model";
  EXPECT_TRUE(f.IsEqualModSize(3, " a ;1.0004;1.7004"));
  EXPECT_FALSE(f.IsEqualModSize(1, "B;1.001;1.700"));
  EXPECT_FALSE(f.IsEqualModSize(1, ""));
}

TEST(FieldModules, FitOfATableToWholeModules) {
  struct Case {
    const char* name;
    double length, width;
    std::string module;
    double spacing;
    int option;
    bool fits;
    tModuleOrient orient;
    int nl, nh;
    double lengthAfter;
  } cases[] = {
      // 10 m: residue 10 - 5 x 1.72 + 0.02 = 1.42 in landscape, 10 - 9 x 1.02 + 0.02 = 0.84 in portrait.
      {"10 m fits neither way", 10.0, 2.02, "M;1.000;1.700", 0.02, 3, false, moLandScape, 5, 2, 10.0},
      {"8.58 m: residue 0", 8.58, 2.02, "M;1.000;1.700", 0.02, 7, true, moLandScape, 5, 2, 8.58},
      // A residue of 0.02 fits, and the setter keeps a change smaller than the tolerance.
      {"8.60 m kept", 8.60, 2.02, "M;1.000;1.700", 0.02, 7, true, moLandScape, 5, 2, 8.60},
      // 4 m x 2 m holds 2 x 2 modules of 2 m x 1 m in landscape and 4 x 1 in portrait: portrait wins.
      {"both ways: portrait", 4.0, 2.0, "M;1.000;2.000", 0.0, 7, true, moPortrait, 4, 1, 4.0},
      {"orientation not chosen", 4.0, 2.0, "M;1.000;2.000", 0.0, 6, true, moLandScape, 2, 2, 4.0},
  };
  for (const auto& c : cases) {
    TShdRectField f;
  OneRect(f, c.length, c.width, c.module, c.spacing);
    f.ModuleOrient = moLandScape;
    EXPECT_EQ(f.CheckDefByModules(c.option, 0, 0.03), c.fits) << c.name;
    EXPECT_EQ(f.ModuleOrient, c.orient) << c.name;
    EXPECT_EQ(f.NModInLength, c.nl) << c.name;
    EXPECT_EQ(f.NModInHeight, c.nh) << c.name;
    EXPECT_NEAR(f.LongA[0], c.lengthAfter, 1e-9) << c.name;
    if (c.option & 4) {
      EXPECT_EQ(f.IsDefByModules(), c.fits) << c.name;
    }
  }
  // A second rectangle that does not fit: false, not defined by modules, nothing resized.
  TShdRectField two;
  OneRect(two, 8.60, 2.02);
  two.SetDefByModules(true);
  two.SetRectangles(2);
  two.LongA[1] = 10.0;
  EXPECT_FALSE(two.CheckDefByModules(7, 0, 0.03));
  EXPECT_FALSE(two.IsDefByModules());
  EXPECT_EQ(two.LongA[0], 8.60);
  EXPECT_EQ(two.LongA[1], 10.0);
  // A new field takes the default counts of its kind (4 x 2 for rectangles) only with option 16.
  TShdRectField fresh;
  fresh.PVModSizeStr = "M;1.000;1.700";
  EXPECT_FALSE(fresh.CheckDefByModules(7, 0, 0.03));
  EXPECT_EQ(fresh.NModInLength, 3);
  EXPECT_TRUE(fresh.CheckDefByModules(16, 0, 0.03));
  EXPECT_EQ(fresh.NModInLength, 4);
  EXPECT_EQ(fresh.NModInHeight, 2);
  EXPECT_TRUE(fresh.IsDefByModules());
}

TEST(RectField, NewFieldRectanglesAndSetters) {
  TShdRectField f;
  EXPECT_EQ(f.ObjPVType, pvShdArrayRect);
  EXPECT_NEAR(f.DInclin, 30 * 0.01745329, 1e-6);
  EXPECT_EQ(f.NModInLength, 3);
  EXPECT_EQ(f.ModuleOrient, moLandScape);
  EXPECT_DOUBLE_EQ(f.ModSpacingX, 0.02);
  f.SetRectangles(3);
  ASSERT_EQ(f.LongA.size(), 3u);
  EXPECT_EQ(f.LongA[1], 10.0);
  EXPECT_EQ(f.LargA[2], 5.0);
  EXPECT_EQ(f.XOrig[1], 1.0);
  EXPECT_EQ(f.YOrig[1], 6.0);
  EXPECT_EQ(f.XOrig[2], 2.0);
  EXPECT_EQ(f.YOrig[2], 12.0);
  f.XOrig[2] = 7.5;
  f.SetRectangles(1);
  EXPECT_EQ(f.NTablesInArray, 1);
  f.SetRectangles(3);
  EXPECT_EQ(f.XOrig[2], 7.5) << "a hidden rectangle comes back unchanged";
  EXPECT_NEAR(f.SurfActive(), 150.0, 1e-9);
  f.DeleteRectangle(2);
  EXPECT_EQ(f.NElements, 2);
  EXPECT_EQ(f.XOrig[1], 7.5);
  f.DeleteRectangle(5);
  EXPECT_EQ(f.NElements, 2);
  EXPECT_EQ(f.SetSensitiveLength(10.02, 1, 0.03).ErrCode, ewBTM_ParameterUnchanged);
  EXPECT_EQ(f.LongA[0], 10.0);
  EXPECT_EQ(f.SetSensitiveLength(10.05, 1, 0.03).ErrCode, eiBTM_ParameterWasSet);
  EXPECT_EQ(f.LongA[0], 10.05);
  EXPECT_EQ(f.SetSensitiveHeight(3, 9, 0.03).ErrCode, ewBTM_ParameterUnchanged);
  EXPECT_EQ(f.GetSensitiveLength(9), 0.0);
  EXPECT_EQ(f.Color(2, 0, 0), 0u);
  EXPECT_EQ(f.Color(0, 0, 0), 0xFF0000u);
  TShdTableField table;
  EXPECT_EQ(f.IsEqual(table), 1u);
  shading_test::TBareField base;
  EXPECT_EQ(base.SetSensitiveLength(1, 1, 0.03).ErrCode, ewBTM_NonPertinentParameter);
}

// Each rectangle of the field is a sub-object (the object list's column, the masks, the distances count them).
TEST(RectField, EachRectangleIsASubObject) {
  TShdRectField f;
  f.SetRectangles(3);
  EXPECT_EQ(f.NSousObjets(), 3);
  f.SetRectangles(2);
  EXPECT_EQ(f.NSousObjets(), 2);
  EXPECT_EQ(TShdTableField().NSousObjets(), 1);
  EXPECT_EQ(shading_test::Box({0, 0, 0}, {1, 1, 1})->NSousObjets(), 1);
}

TEST(RectField, FacesAndModulesAroundTheCentre) {
  TShdRectField f;
  OneRect(f, 10.0, 5.0);
  f.TypeOrigine = 7;
  f.DInclin = 0;
  f.ModuleOrient = moLandScape;
  f.ConstruitObjet3D();
  ASSERT_EQ(f.NFaces(), 1);
  EXPECT_TRUE(f.Faces()[0]->IsPV);
  EXPECT_NEAR(f.Faces()[0]->Area, 50.0, 1e-4);
  // Half a turn about the vertical: x from 5 to -5 and y from 2.5 to -2.5.
  for (const auto& v : f.Vertices()) {
    EXPECT_NEAR(std::fabs(v.x), 5.0, 1e-5);
    EXPECT_NEAR(std::fabs(v.y), 2.5, 1e-5);
  }
  const auto mods = f.GetModules();
  ASSERT_EQ(mods.size(), size_t(5 * 4)) << "5 along, (5.05) / 1.02 = 4.95: 4 across";
  for (const auto& q : mods)
    for (const auto& p : q) {
      EXPECT_LE(std::fabs(p.x), 5.0 + 1e-5);
      EXPECT_LE(std::fabs(p.y), 2.5 + 1e-5);
    }
  EXPECT_EQ(f.NModInField(), 20);
  // Tilted 30 degrees: the face keeps its area, its modules theirs (1.7 m2 each).
  f.DInclin = 30 * 0.01745329;
  f.ConstruitObjet3D();
  EXPECT_NEAR(f.Faces()[0]->Area, 50.0, 1e-4);
  const TModuleQuad q = f.GetModules()[0];
  EXPECT_NEAR(VectorLength3f(CrossProduct3f(q[1] - q[0], q[3] - q[0])), 1.7, 1e-5);
  // A rectangle of no size builds no face.
  f.LargA[0] = 0;
  f.ConstruitObjet3D();
  EXPECT_EQ(f.NFaces(), 0);
}

TEST(RectField, AdjustToModules) {
  TShdRectField f;
  OneRect(f, 10.0, 2.02);
  f.SetRectangles(2);
  f.LongA[1] = 8.9;  // 5 modules fit: 8.58 m
  f.NModInLength = 3;
  f.NModInHeight = 1;
  f.AdjustToModules(0);
  EXPECT_NEAR(f.LongA[0], 3 * 1.72 - 0.02, 1e-9) << "the edited rectangle takes the field's counts";
  EXPECT_NEAR(f.LargA[0], 1.0, 1e-9);
  EXPECT_NEAR(f.LongA[1], 8.58, 1e-9);
  EXPECT_NEAR(f.LargA[1], 2.02, 1e-9);
  EXPECT_EQ(f.NFaces(), 2);
}

TEST(RectField, StoredFormReadsBackEqual) {
  TShdRectField f;
  OneRect(f, 8.58, 2.02);
  f.SetRectangles(2);
  f.TypeOrigine = 5;
  f.SetDefByModules(true);
  f.ModuleOrient = moLandScape;
  f.NModInLength = 5;
  f.NModInHeight = 2;
  f.DefModules = foModules;
  f.DXStrMod = 1.72;
  f.DYStrMod = 2.02;
  f.SetNoOrient(2);
  f.ConstruitObjet3D();
  auto out = TDOSStr::FromString("", dosCreate);
  f.Write(*out);
  const std::string text = out->TakeText();
  for (const char* tag : {"LongA=", "XOrig=", "TypeOrigine=5", "PanneauPVName=M;1.000;1.700", "NModInWidth=5",
                          "ModuleOrient=moLandScape", "DXModule=1.720"})
    EXPECT_NE(text.find(tag), std::string::npos) << tag << "\n" << text;
  TShdRectField back;
  auto in = TDOSStr::FromString(text, dosRead);
  ASSERT_TRUE(back.Read(*in).HasNoErrorOrWarning()) << text;
  EXPECT_EQ(back.IsEqual(f), 0u) << text;
  EXPECT_EQ(back.NFaces(), 2);
  TShdRectField copy;
  copy.CopyInst(f);
  EXPECT_EQ(copy.IsEqual(f), 0u);
  copy.YOrig[1] += 1;
  EXPECT_EQ(copy.IsEqual(f), 1u << 12);
  copy.SetRectangles(1);
  EXPECT_EQ(copy.IsEqual(f) & ((1u << 8) | (1u << 3)), (1u << 8) | (1u << 3));
  // An older module text with "#", a count beyond any layout and a rectangle of no size: read with error records,
  // built without it.
  std::string bad = text;
  const size_t at = bad.find("M;1.000;1.700");
  bad.replace(at, 13, "M#1.000#1.700");
  TShdRectField hash;
  auto in2 = TDOSStr::FromString(bad, dosRead);
  hash.Read(*in2);
  EXPECT_EQ(hash.PVModSizeStr, "M;1.000;1.700");
  std::string zero = text;
  const size_t la = zero.find("LargA=");
  zero.replace(la, zero.find('\n', la) - la, "LargA=2.02,0,");
  TShdRectField z;
  auto in3 = TDOSStr::FromString(zero, dosRead);
  EXPECT_FALSE(z.Read(*in3).HasNoErrorOrWarning());
  EXPECT_EQ(z.NFaces(), 1) << zero;
  // A count beyond the stored values: the arrays are brought to it, the missing rectangles build nothing.
  std::string many = text;
  const size_t ne = many.find("NElements=2");
  many.replace(ne, 11, "NElements=99999");
  TShdRectField m;
  auto in4 = TDOSStr::FromString(many, dosRead);
  EXPECT_FALSE(m.Read(*in4).HasNoErrorOrWarning());
  EXPECT_LE(m.NElements, 10000);
  EXPECT_EQ(m.NFaces(), 2);
}

}  // namespace
}  // namespace tarvik
