// The first sizing of a new table without a scene: the whole selected sub-array in one block per shed, its columns
// added while the block is taller than the plane's aspect allows, against hand figures; the default names.
#include <gtest/gtest.h>

#include <memory>

#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"

namespace tarvik {
namespace {

// A variant whose sub-array holds nSerie x nStrings modules of 1.65 x 1.0 m, on a plane of the given kind.
std::unique_ptr<TVCalcul> MLInitVariant(int32_t nSerie, int32_t nStrings, TFieldType aPlane, int16_t aNSheds) {
  auto v = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TSubArray& sa = *v->GetMainArray()->SubArray(1);
  sa.PVModule = std::make_unique<TPVModule>();
  sa.PVModule->LongApp = 1.65;
  sa.PVModule->LargApp = 1.0;
  sa.PVModule->SetParentObj(&sa);
  sa.NModSerie = nSerie;
  sa.NStringCh = nStrings;
  EXPECT_NE(v->GetPlanCapteurs(), nullptr);
  if (v->GetPlanCapteurs() != nullptr) {
    v->GetPlanCapteurs()->FieldType = aPlane;
    v->GetPlanCapteurs()->NSheds = aNSheds;
  }
  return v;
}

TEST(MLTableInit, WholeSubArrayInOneBlockWithoutScene) {
  struct Case {
    int32_t serie, strings;
    TFieldType plane;
    int16_t sheds;
    int32_t lines, columns, nSheds3D;
    double width, height;
    const char* comment;
  };
  // 60 modules on a fixed plane (limit 1.5): rows / (columns x 1.65) is 36.4, 9.09, 4.04, 2.27, then 1.45 for
  // 5 columns of 12 rows; Trunc(5 x 1.69 - 0.04 + 1.01) = 9 and Trunc(12 x 1.04 - 0.04 + 1.01) = 13 m.
  // 3 sheds (limit 12): 20 modules a shed, 20 / 1.65 = 12.1 is too tall, 10 / 3.3 = 3.03 is not: 2 x 10;
  // 1.69 x 2 - 0.04 + 1.01 = 4.35, 1.04 x 10 - 0.04 + 1.01 = 11.37. 7 modules: 7 / 1.65 = 4.24, then 2 columns of
  // 4 rows (4 / 3.3 = 1.21): the seventh module needs the fourth row. A tracker plane keeps the fixed limit.
  for (const Case c : {Case{20, 3, ftFixedPlane, 0, 12, 5, 1, 9, 13, "Area of SubField #1"},
                       Case{20, 3, ftSheds, 3, 10, 2, 3, 4, 11, "Area of Shed #1"},
                       Case{7, 1, ftFixedPlane, 0, 4, 2, 1, 4, 5, "Area of SubField #1"},
                       Case{7, 1, ftTrackHorizNSAxis, 0, 4, 2, 1, 4, 5, "Area of Tracker #1"}}) {
    SCOPED_TRACE(c.comment);
    auto v = MLInitVariant(c.serie, c.strings, c.plane, c.sheds);
    TMLTable& t = v->ModuleLayout->AddMLTable(0);
    t.ModSpacingX = t.ModSpacingY = 0.04;
    t.InitInstSF(1);
    EXPECT_EQ(t.NLigMod, c.lines);
    EXPECT_EQ(t.NColMod, c.columns);
    EXPECT_EQ(t.NSheds3D, c.nSheds3D);
    EXPECT_GE(t.NLigMod * t.NColMod * t.NSheds3D, c.serie * c.strings);
    EXPECT_EQ(t.ModOrient, moLandScape);
    EXPECT_DOUBLE_EQ(t.MainWidth, c.width);
    EXPECT_DOUBLE_EQ(t.MainHeight, c.height);
    EXPECT_EQ(t.Comment, c.comment);
  }
}

// A new table holds no module sizes yet: it is sized with the selected sub-array's module, not with the stand-in
// sizes of a table without module. 20 modules of 2.0 x 1.0 m, spacing 0.04, fixed plane (limit 1.5): rows /
// (columns x 2.0) is 10, 2.5, then 7 / 6 = 1.17 for 3 columns of 7 rows; Trunc(3 x 2.04 - 0.04 + 1.01) = 7 and
// Trunc(7 x 1.04 - 0.04 + 1.01) = 8 m (the 1.65 m stand-in would give 6 m). A table that has sizes keeps them.
TEST(MLTableInit, NewTableTakesTheSubArraysModule) {
  auto v = MLInitVariant(20, 1, ftFixedPlane, 0);
  TSubArray& sa = *v->GetMainArray()->SubArray(1);
  sa.PVModule->LongApp = 2.0;
  TMLTable& t = v->ModuleLayout->AddMLTable(0);
  t.ModLength = t.ModWidth = 0;
  t.ModSpacingX = t.ModSpacingY = 0.04;
  t.InitInstSF(1);
  EXPECT_DOUBLE_EQ(t.ModLength, 2.0);
  EXPECT_DOUBLE_EQ(t.ModWidth, 1.0);
  EXPECT_EQ(t.NColMod, 3);
  EXPECT_EQ(t.NLigMod, 7);
  EXPECT_DOUBLE_EQ(t.MainWidth, 7);
  EXPECT_DOUBLE_EQ(t.MainHeight, 8);

  TMLTable& own = v->ModuleLayout->AddMLTable(0);
  own.ModLength = 1.0;
  own.ModWidth = 0.5;
  own.ModSpacingX = own.ModSpacingY = 0;
  own.InitInstSF(1);
  EXPECT_DOUBLE_EQ(own.ModLength, 1.0) << "sizes of its own are kept";
  EXPECT_DOUBLE_EQ(own.ModWidth, 0.5);
}

TEST(MLTableInit, OtherTablesOnlyNamedAndNothingWithoutSubArray) {
  auto v = MLInitVariant(20, 3, ftSunShields, 4);
  (void)v->ModuleLayout->AddMLTable(0);
  TMLTable& second = v->ModuleLayout->AddMLTable(0);
  second.MainWidth = 7;
  second.InitInstSF(2);
  EXPECT_EQ(second.Comment, "Area of Sun-shield #2");
  EXPECT_DOUBLE_EQ(second.MainWidth, 7);
  EXPECT_EQ(second.NLigMod, 0);
  // A table without a layout (so without sub-array) is left as it stands.
  TMLTable alone;
  alone.Comment = "Mine";
  alone.InitInstSF(1);
  EXPECT_EQ(alone.Comment, "Mine");
  EXPECT_DOUBLE_EQ(alone.MainWidth, 10);
}

// The table's sub-array taken again from the string of its first module, the change named; once right, silent.
TEST(MLTableInit, SubArrayRepairedFromTheFirstModulesString) {
  auto v = MLInitVariant(3, 2, ftFixedPlane, 0);
  TSubArray& sa = *v->GetMainArray()->SubArray(1);
  sa.PVModule->NDiode = 2;
  TMLTable& t = v->ModuleLayout->AddMLTable(sa.SubArrayID + 40);
  t.ModLength = 1.65;
  t.ModWidth = 1.0;
  t.MainWidth = 5.03;
  t.MainHeight = 2.04;
  (void)t.FillModules();
  ASSERT_FALSE(t.Modules.empty());
  t.Modules[0]->NoStringPar = 2;
  const tErrorRec rec = t.UpdateSubArrayPar();
  EXPECT_EQ(rec.ErrCode, efGEN_Err);
  EXPECT_NE(rec.EMessage.find("Table #  1, NoString = 2, NoSubArrayPar, OLD = " + std::to_string(sa.SubArrayID + 40) +
                              ", NEW = " + std::to_string(sa.SubArrayID)),
            std::string::npos)
      << rec.EMessage;
  EXPECT_EQ(t.NoSubArrayPar, sa.SubArrayID);
  EXPECT_EQ(t.NDiodes, 2);
  EXPECT_TRUE(t.UpdateSubArrayPar().HasNoErrorOrWarning());
}

// A table whose modules are the array's count is adjusted to its modules, also when the table is somewhat larger
// than its block (the editor opens its electrical page from this state right after the modules are set); one
// module suppressed, the array's modules are no longer all placed.
TEST(MLTableState, AdjustedOnceEveryModuleOfTheArrayIsPlaced) {
  auto v = MLInitVariant(3, 2, ftFixedPlane, 0);
  const TSubArray& sa = *v->GetMainArray()->SubArray(1);
  TMLTable& t = v->ModuleLayout->AddMLTable(sa.SubArrayID);
  t.NoOrient3D = 1;
  t.FieldObjType = pvShdArrayTable;
  t.ModLength = 1.65;
  t.ModWidth = 1.0;
  t.ModSpacingX = t.ModSpacingY = 0.04;
  t.MainWidth = 5.03;
  t.MainHeight = 2.04;
  (void)t.FillModules();
  ASSERT_EQ(t.Modules.size(), 6u);
  ASSERT_EQ(v->GetMainArray()->NModuleTot(1), 6);
  EXPECT_EQ(t.UpDateModLayoutState(), mlAdjustToMod);
  t.MainWidth += 1;
  EXPECT_EQ(t.UpDateModLayoutState(), mlAdjustToMod);
  t.Modules[0]->Suppressed = true;
  EXPECT_EQ(t.UpDateModLayoutState(), mlSetModules);
  // Every module suppressed: none is left to attribute, so the table counts as strung.
  for (const auto& m : t.Modules) m->Suppressed = true;
  EXPECT_EQ(t.UpDateModLayoutState(), mlDefStrings);
}

}  // namespace
}  // namespace tarvik
