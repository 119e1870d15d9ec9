// The module a field identifies among its system's module types, the counts of that module on a table or a
// rectangle by orientation, and a table's orientation found again from its corners.
#include <gtest/gtest.h>

#include <memory>

#include "base/objects/commercial.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/rect_field.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"

namespace tarvik {
namespace {

constexpr double kImDeg = 0.017453292519943295;

// A variant with two module types: "A" of 1.000 x 1.700 m (catalogue 1.002 x 1.704 m) and "B" of 1.100 x 2.000 m.
std::unique_ptr<TVCalcul> ImVariant() {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TMainArray& a = *v->GetMainArray();
  struct Type {
    const char* model;
    double width, length, catWidth, catLength;
  } const types[] = {{"A", 1.0, 1.7, 1.002, 1.704}, {"B", 1.1, 2.0, 1.1, 2.0}};
  for (int i = 1; i <= 2; ++i) {
    if (i > a.NSubArrays()) a.AddSubArray(std::make_unique<TSubArray>(&a));
    TSubArray& sa = *a.SubArray(i);
    const Type& t = types[i - 1];
    sa.PVModule = std::make_unique<TPVModule>();
    sa.PVModule->NomF = std::string(t.model) + ".PAN";
    sa.PVModule->LargApp = t.width;
    sa.PVModule->LongApp = t.length;
    sa.PVModule->Commercial = std::make_unique<TCommercial>(sa.PVModule.get());
    sa.PVModule->Commercial->Model = t.model;
    sa.PVModule->Commercial->Largeur = t.catWidth;
    sa.PVModule->Commercial->Hauteur = t.catLength;
    sa.PVModule->SetParentObj(&sa);
  }
  v->CreateShdScene();
  return v;
}

TPVModule* ImModule(TVCalcul& v, int noSubArray) { return v.GetMainArray()->SubArray(noSubArray)->PVModule.get(); }

TEST(FieldIdentifiedModule, FoundByTextThenSizeThenFirst) {
  struct Case {
    const char* name;
    const char* text;
    int subArray;            // whose module is found
    const char* textAfter;   // rewritten from the module's catalogue size
  } const cases[] = {
      {"the whole text", "B;1.100;2.000", 2, "B;1.100;2.000"},
      {"effective size of A, catalogue text", "A;1.000;1.700", 1, "A;1.002;1.704"},
      {"B's size under another model", "X;1.100;2.000", 2, "B;1.100;2.000"},
      {"no text", "", 1, "A;1.002;1.704"},
      {"an unknown size", "Z;3.000;3.000", 1, "A;1.002;1.704"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto v = ImVariant();
    auto& s = *dynamic_cast<TShdScene*>(v->ShdScene.get());
    auto t = std::make_unique<TShdTableField>();
    t->PVModSizeStr = c.text;
    auto& f = dynamic_cast<TShdField&>(s.AddObject(std::move(t)));
    f.IdentifyPVModule();
    EXPECT_EQ(f.PVModuleF, ImModule(*v, c.subArray));
    EXPECT_EQ(f.PVModSizeStr, c.textAfter);
    // Found once: a later text does not change it.
    f.PVModSizeStr = "B;1.100;2.000";
    f.IdentifyPVModule();
    EXPECT_EQ(f.PVModuleF, ImModule(*v, c.subArray));
  }
  // Outside a system nothing is found and the text stays.
  TShdTableField alone;
  alone.PVModSizeStr = "B;1.100;2.000";
  alone.IdentifyPVModule();
  EXPECT_EQ(alone.PVModuleF, nullptr);
  EXPECT_EQ(alone.PVModSizeStr, "B;1.100;2.000");
}

TEST(FieldIdentifiedModule, CopyIdentifiesItsOwn) {
  // The module belongs to the source's array: a copy for another variant must not keep a pointer into it.
  auto v1 = ImVariant();
  auto& s1 = *dynamic_cast<TShdScene*>(v1->ShdScene.get());
  auto& f1 = dynamic_cast<TShdField&>(s1.AddObject(std::make_unique<TShdTableField>()));
  f1.PVModSizeStr = "B;1.100;2.000";
  f1.IdentifyPVModule();
  ASSERT_EQ(f1.PVModuleF, ImModule(*v1, 2));
  auto v2 = ImVariant();
  auto& s2 = *dynamic_cast<TShdScene*>(v2->ShdScene.get());
  auto copy = std::make_unique<TShdTableField>();
  copy->CopyInst(f1);
  EXPECT_EQ(copy->PVModuleF, nullptr);
  EXPECT_EQ(copy->PVModSizeStr, f1.PVModSizeStr);
  auto& f2 = dynamic_cast<TShdField&>(s2.AddObject(std::move(copy)));
  v1.reset();
  f2.IdentifyPVModule();
  EXPECT_EQ(f2.PVModuleF, ImModule(*v2, 2));
}

TEST(FieldIdentifiedModule, ModulesOfTheIdentifiedTypeByOrientation) {
  // Module A: 1.000 x 1.700 m, spacing 0.02 m; a table or rectangle is allowed 0.01 m more. Counts by hand:
  // floor((L + 0.01) / (d + 0.02)) along, the same across with the other dimension.
  struct Case {
    double length, width;
    int landLength, landWidth, portLength, portWidth;
    tModuleOrient best;
  } const cases[] = {
      // 10 m: 10.01/1.72 = 5.8 in landscape, 10.01/1.02 = 9.8 in portrait; 2 m: 2.01/1.02 = 1.97, 2.01/1.72 = 1.17.
      {10.0, 2.0, 5, 1, 9, 1, moPortrait},
      // 8.58 m is 5 landscape modules with their 4 gaps, but the count takes a gap per module: 8.59/1.72 = 4.99.
      {8.58, 3.42, 4, 3, 8, 1, moLandScape},
      // Equal counts keep landscape: 1.72 -> 1 x 1, 1.02 x 1.72 -> portrait 1 x 1 too.
      {1.72, 1.72, 1, 1, 1, 1, moLandScape},
  };
  auto v = ImVariant();
  auto& s = *dynamic_cast<TShdScene*>(v->ShdScene.get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    auto t = std::make_unique<TShdTableField>();
    t->LongShed = c.length;
    t->LargShed = c.width;
    t->ModSpacingX = t->ModSpacingY = 0.02;
    t->PVModSizeStr = "A;1.000;1.700";
    auto& table = dynamic_cast<TShdTableField&>(s.AddObject(std::move(t)));
    EXPECT_EQ(table.NModulesInTable(moLandScape), 0) << "nothing before the module is identified";
    table.IdentifyPVModule();
    EXPECT_EQ(table.NModulesInLength(moLandScape), c.landLength);
    EXPECT_EQ(table.NModulesInWidth(moLandScape), c.landWidth);
    EXPECT_EQ(table.NModulesInLength(moPortrait), c.portLength);
    EXPECT_EQ(table.NModulesInWidth(moPortrait), c.portWidth);
    EXPECT_EQ(table.NModulesInTable(moPortrait), c.portLength * c.portWidth);
    EXPECT_EQ(table.NModulesInTable(moUndef), 0);
    EXPECT_EQ(table.SetBestOrient(), c.best);
    // The same rectangle gives the same counts.
    auto r = std::make_unique<TShdRectField>();
    r->LongA = {3.0, c.length};
    r->LargA = {3.0, c.width};
    r->NoRectEdited = 2;
    r->ModSpacingX = r->ModSpacingY = 0.02;
    r->PVModSizeStr = "A;1.000;1.700";
    auto& rect = dynamic_cast<TShdRectField&>(s.AddObject(std::move(r)));
    const tModuleOrient before = rect.ModuleOrient;
    rect.IdentifyPVModule();
    EXPECT_EQ(rect.NModulesInLengthOld(moLandScape), c.landLength);
    EXPECT_EQ(rect.NModulesInWidthOld(moPortrait), c.portWidth);
    EXPECT_EQ(rect.NModulesInTable(moLandScape), c.landLength * c.landWidth);
    EXPECT_EQ(rect.SetBestOrient(), c.best);
    EXPECT_EQ(rect.ModuleOrient, before) << "the best orientation is only answered";
    rect.NoRectEdited = 3;
    EXPECT_EQ(rect.NModulesInTable(moLandScape), 0) << "no such rectangle";
  }
}

TEST(FieldIdentifiedModule, RectanglesDescribed) {
  TShdRectField r;
  r.Comment = "Roof";
  r.SetRectangles(2);
  EXPECT_EQ(r.DisplayRectanglesStr(1),
            "Comment = Roof, NElemChamp = 2\r\n"
            "XOrig = 0.0, YOrig = 0.0, LongA = 10.0, LargA = 5.0\r\n"
            "XOrig = 1.0, YOrig = 6.0, LongA = 10.0, LargA = 5.0\r\n");
}

TEST(FieldIdentifiedModule, TableOrientationFoundFromItsCorners) {
  // A table built at a tilt, azimuth and base slope gives them back from its corners alone.
  struct Case {
    double tiltDeg, azimDeg, slopeDeg;
  } const cases[] = {{20, 0, 0}, {30, 30, 0}, {25, -45, 0}, {15, 10, 5}, {0, 20, 0}, {35, 120, -4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tiltDeg << " " << c.azimDeg << " " << c.slopeDeg);
    TShdTableField t;
    t.LongShed = 6.0;
    t.LargShed = 2.0;
    t.DInclin = c.tiltDeg * kImDeg;
    t.DAzimut = c.azimDeg * kImDeg;
    t.BaseSlope = c.slopeDeg * kImDeg;
    t.ConstruitObjet3D();
    t.DInclin = t.DAzimut = t.BaseSlope = 0.7;
    t.FindNominalOrient(1);
    EXPECT_NEAR(t.DInclin / kImDeg, c.tiltDeg, 0.01);
    EXPECT_NEAR(t.DAzimut / kImDeg, c.azimDeg, 0.01);
    EXPECT_NEAR(t.BaseSlope / kImDeg, c.slopeDeg, 0.01);
  }
}

}  // namespace
}  // namespace tarvik
