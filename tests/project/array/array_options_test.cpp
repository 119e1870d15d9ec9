// Array-wide options and totals: mounting kinds and U-factors, the NOCT equivalent, soiling, bifaciality,
// string numbering, wiring in parallel, modules per orientation and the component types.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "array_fakes.h"
#include "common/shipped_texts.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

using testing::AddModuleSubArray;
using testing::MakeModule;

// The cases bracket the tolerances: with no wind term a constant factor of 29.04 still counts as
// free mounting and 29.06 no longer does, and at 29 a wind factor of 0.06 is enough to rule it
// out. A pair that matches neither kind leaves both flags off.
TEST(ArrayOptions, MountingKindFromUFactors) {
  const struct {
    double uc, uv;
    bool free, semi;
  } cases[] = {{29, 0, true, false}, {29.04, 0, true, false}, {29.06, 0, false, false},
               {20, 0, false, true}, {29, 0.06, false, false}};
  for (const auto& c : cases) {
    TMainArray a;
    // Set beforehand so that the last check of the loop shows a kind left from before being
    // cleared, not just never set.
    a.SetCalculBit(ma_bits::kMountDomes, true);
    a.KTh = c.uc;
    a.KThVent = c.uv;
    a.SetDefaults_UFactors();
    EXPECT_EQ(a.CalculBit(ma_bits::kMountFree), c.free) << c.uc << " " << c.uv;
    EXPECT_EQ(a.CalculBit(ma_bits::kMountSemi), c.semi) << c.uc << " " << c.uv;
    EXPECT_FALSE(a.CalculBit(ma_bits::kMountInsulated));
    EXPECT_FALSE(a.CalculBit(ma_bits::kMountDomes));
  }
  TMainArray a;
  // The opposite direction: the mounting flag decides the factors. The wind factor starts at 3 so
  // that its return to 0 is a visible effect of the call.
  a.SetCalculBit(ma_bits::kMountInsulated, true);
  a.KThVent = 3;
  a.SetUFactors_Defaults(false);
  EXPECT_DOUBLE_EQ(a.KTh, 15);
  EXPECT_DOUBLE_EQ(a.KThVent, 0);
}

TEST(ArrayOptions, NOCTEquivalentOfTheUFactors) {
  TMainArray a;
  a.Alpha = 0.9;
  // NOCT conditions are 800 W/m2 and 20 degC ambient, so with Alpha 0.9 the module absorbs 720
  // W/m2.
  EXPECT_NEAR(a.NOCTFromUFactor(29, 0), 20 + 720.0 / 29, 1e-9);  // 44.83 degC
  // NOCT of a loaded 400 W module of 2 m2: 400 x 0.8 / 2 = 160 W/m2 leave as electricity.
  TSubArray* sa = a.SubArrayEff();
  sa->PVModule = MakeModule("M", 400);
  sa->PVModule->LargApp = 1;
  sa->PVModule->LongApp = 2;
  // The electrical share below is per m2, so the later figures hold only if the area really is 2
  // m2.
  ASSERT_NEAR(sa->PVModule->ModuleAreaEff(), 2, 1e-9);
  // Loaded, the heat to shed falls from 720 to 720 - 160 = 560 W/m2.
  a.SetCalculBit(ma_bits::kNOCTLoaded, true);
  const double noct = a.NOCTFromUFactor(29, 0);
  EXPECT_NEAR(noct, 20 + 560.0 / 29, 1e-9);  // 39.31 degC
  a.KThVent = 4;
  // The inverse has to subtract the same electrical share, 560 / (39.31 - 20) = 29. It also
  // changes the array: the wind factor of 4 set above is reset to 0.
  EXPECT_NEAR(a.UFactorFromNOCT(noct), 29, 1e-9);
  EXPECT_DOUBLE_EQ(a.KThVent, 0);
}

TEST(ArrayOptions, SoilingBifacialityAndEmptyArrays) {
  TMainArray a;
  a.SetMonthlySoiling(true);
  // Months are indexed from 1 to 12. July's zero still counts as a month, so the yearly mean
  // divides by 12 and not by 11.
  for (size_t m = 1; m <= 12; ++m) a.SoilingLossM[m] = m == 7 ? 0 : 0.02;
  EXPECT_NEAR(a.YearSoilingLoss(), 11 * 0.02 / 12, 1e-12);
  EXPECT_TRUE(a.IsMPPT());  // all of none
  EXPECT_FALSE(a.HasSolarEdge());
  EXPECT_EQ(a.NInverterTotI(), 0);
  EXPECT_DOUBLE_EQ(a.RSCablageGlob(false), 10);  // no conductance: 1 / 0.1

  TMainArray b;
  TSubArray* bif = AddModuleSubArray(b, "Bi", 400, 10, 1);
  AddModuleSubArray(b, "Mono", 400, 10, 1);
  // kPVMBiFacial is a bit number, not a mask, hence the shift.
  bif->PVModule->Calcul |= 1u << kPVMBiFacial;
  bif->PVModule->BiFacialityFactor = 0.7;
  EXPECT_EQ(b.BifacialityFactorAver(), 0);  // not a bifacial system
  b.SetCalculBit(ma_bits::kBiFacial, true);
  // Both sub-arrays have the same power and the monofacial one counts as 0: (0.7 + 0) / 2.
  EXPECT_NEAR(b.BifacialityFactorAver(), 0.35, 1e-12);
  EXPECT_FALSE(b.AllSubArraysBiFacial());
}

TEST(ArrayTotals, StringNumbersAcrossTheArray) {
  TMainArray a;
  TSubArray* s1 = AddModuleSubArray(a, "A", 300, 10, 10);
  TSubArray* s2 = AddModuleSubArray(a, "A", 300, 10, 6);
  // Strings are numbered through the whole array from 1, so the second sub-array starts after the
  // ten of the first.
  EXPECT_EQ(a.NoStringBeg(2, 1), 11);
  s1->NStringCh = 12;
  s1->NInverter = 3;  // 4 strings each
  // Two inverters of 4 strings come before the third: 2 x 4 + 1 = 9.
  EXPECT_EQ(a.NoStringBeg(1, 3), 9);
  EXPECT_EQ(a.NStringTot(), 18);
  // The first sub-array now holds strings 1 to 12, so 13 is the first one of the second.
  EXPECT_EQ(a.SubArrayByString(13), s2);
}

TEST(ArrayTotals, ModulesPerOrientationAndWiringInParallel) {
  TMainArray a;
  TSubArray* mixed = AddModuleSubArray(a, "A", 300, 20, 10);
  mixed->SetMixedOrientation(true);
  // Of the 10 strings of 20 modules, 4 go to orientation 1 (80 modules) and the other 6 to
  // orientation 2 (120).
  mixed->NStrOrient1 = 4;
  TSubArray* east = AddModuleSubArray(a, "A", 300, 10, 2);
  east->NoOrientation = 3;
  const auto n = a.NModulesByOrient();
  // Entry 0 is the total of all orientations, 200 + 20; the orientations themselves start at entry
  // 1.
  EXPECT_EQ(n[0], 220);
  EXPECT_EQ(n[1], 80);
  EXPECT_EQ(n[2], 120);
  EXPECT_EQ(n[3], 20);
  EXPECT_EQ(a.NModuleTot(2), 120);
  EXPECT_EQ(a.NModuleTot(1), 80);
  mixed->RSCablageCh = 100;
  east->RSCablageCh = 300;
  EXPECT_NEAR(a.RSCablageGlob(false), 75, 1e-9);  // 1 / (1/100 + 1/300)
  EXPECT_NEAR(a.RSCablageGlobal(), 75, 1e-9);
}

TEST(ArrayTotals, CellsAreaOnlyWhenEverySubArrayHasCells) {
  TMainArray a;
  TSubArray* s1 = AddModuleSubArray(a, "A", 300, 10, 1);
  s1->PVModule->CellAreaSpec = 244;  // cm2
  s1->PVModule->NCelS = 60;
  s1->PVModule->NCelP = 1;
  EXPECT_NEAR(a.CellsArea(), 244.0 * 60 * 10 / 10000, 1e-9);
  // One sub-array without cell data turns the whole area to 0 rather than leaving a partial sum of
  // 14.64 m2.
  AddModuleSubArray(a, "B", 300, 10, 1);  // no cell data
  EXPECT_EQ(a.CellsArea(), 0);
}

// The mean cell dimension weighs each module's by its sub-array's nominal power: 3 kWp of 156 mm cells and 6 kWp of
// 182 mm cells give (0.156 x 3 + 0.182 x 6) / 9 = 0.17333 m; modules without cell data count for nothing.
TEST(ArrayTotals, CellWidthIsThePowerWeightedMeanOfTheModulesCells) {
  TMainArray a;
  EXPECT_EQ(a.GetCellWidth(), 0);
  const auto cells = [](TSubArray& s, double aWidth, double aLength, int32_t aNCells, double aCell) {
    TPVModule& m = *s.PVModule;
    m.Commercial->Largeur = aWidth;
    m.Commercial->Hauteur = aLength;
    m.NCelS = aNCells;
    m.NCelP = 1;
    m.NDiode = 3;
    m.SubModLayout = slInLength;
    m.CellWidthSpec = m.CellHeightSpec = aCell;
  };
  // This sub-array stays in the array for the final mean. If its 3 kWp entered the divisor, the
  // result would be 1.56 / 12 = 0.13 m instead of 0.17333 m.
  AddModuleSubArray(a, "Plain", 300, 10, 1);  // no cell data
  EXPECT_EQ(a.GetCellWidth(), 0);
  cells(*AddModuleSubArray(a, "M2", 300, 10, 1), 1.0, 1.6, 60, 0.156);
  cells(*AddModuleSubArray(a, "M10", 400, 15, 1), 1.134, 1.722, 54, 0.182);
  // Checks that the fixture yields the intended cell dimension, so that a failure below points to
  // the weighting.
  ASSERT_NEAR(a.SubArray(3)->PVModule->CellHeight(moUndef), 0.182, 1e-12);
  EXPECT_NEAR(a.GetCellWidth(), (0.156 * 3 + 0.182 * 6) / 9, 1e-12);
}

TEST(ArrayTypes, DistinctModulesSizesAndOptimizers) {
  TMainArray a;
  AddModuleSubArray(a, "A", 300, 10, 1);
  AddModuleSubArray(a, "A", 300, 10, 1);
  TSubArray* third = AddModuleSubArray(a, "B", 300, 10, 1);
  EXPECT_EQ(a.NModuleType(), 2);
  const auto list = a.CreatModuleTypesList(false);
  ASSERT_EQ(list.Items.size(), 2u);
  // Without copies the items are the sub-arrays' own modules, the first of each type in array
  // order, so such a list must not outlive the array.
  EXPECT_EQ(list.Items[0], a.SubArray(1)->PVModule.get());
  EXPECT_EQ(list.Items[1], third->PVModule.get());
  EXPECT_TRUE(list.Owned.empty());
  EXPECT_EQ(a.CreatModuleTypesList(true).Owned.size(), 2u);

  // Sizes: model names compared without case and outer blanks, dimensions to half a millimetre.
  TMainArray s;
  TSubArray* s1 = AddModuleSubArray(s, "A", 300, 1, 1);
  TSubArray* s2 = AddModuleSubArray(s, "a ", 300, 1, 1);
  s1->PVModule->LargApp = 1.000;
  // 0.4 mm apart, within the tolerance; the 10 mm added to the length further down makes a second
  // size.
  s2->PVModule->LargApp = 1.0004;
  s1->PVModule->LongApp = s2->PVModule->LongApp = 1.7;
  EXPECT_EQ(s.SetModSizeList(), 1);
  s2->PVModule->LongApp = 1.71;
  EXPECT_EQ(s.SetModSizeList(), 2);

  TMainArray o;
  for (const char* model : {"P401", "P401", "P401"}) {
    TSubArray* sa = AddModuleSubArray(o, "A", 300, 1, 1);
    sa->SetSolarEdge(true);
    sa->OptimizerType = opSolarEdge;
    sa->Optimizer = std::make_unique<TOptimizer>();
    sa->Optimizer->Commercial->Model = model;
  }
  EXPECT_EQ(o.GetDCConverters().size(), 1u);
  o.SubArray(2)->Optimizer->Commercial->Model = "P500";
  // The models now run P401, P500, P401 and three entries are expected, not two: a model that
  // returns after a different one is listed again.
  EXPECT_EQ(o.GetDCConverters().size(), 3u);
}

TEST(ArrayTypes, PowerTextAndKinds) {
  const struct {
    double pnom;  // W per module, one module
    std::string expected;
  } cases[] = {{500, "500 " + T("Wp")}, {12340, "12.3 " + T("kWp")}, {250000, "250 " + T("kWp")}};
  for (const auto& c : cases) {
    TMainArray a;
    AddModuleSubArray(a, "A", c.pnom, 1, 1);
    EXPECT_EQ(a.PNomPVStr(), c.expected);
  }
  TMainArray a;
  TSubArray* s1 = AddModuleSubArray(a, "A", 300, 1, 1);
  TSubArray* s2 = AddModuleSubArray(a, "A", 300, 1, 1);
  TSubArray* s3 = AddModuleSubArray(a, "B", 300, 1, 1);
  s1->NomFInverter = "Inv.OND";
  // Case and outer blanks do not separate kinds, so this sub-array joins the first. The third has
  // the same inverter but another module and forms its own kind.
  s2->NomFInverter = " inv.ond ";
  s2->NomFPann = "a.pan";
  s3->NomFInverter = "Inv.OND";
  const std::vector<std::string> kinds = a.SubArrayKindList();
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_EQ(a.NSubArrInKind(&kinds, 1), 2);
  // Kinds are numbered from 1 but positions within a kind from 0: kind 1 holds sub-arrays 1 and 2,
  // so position 1 gives 2, and position 2 is past the end and gives 0.
  EXPECT_EQ(a.NoSubArrInKind(&kinds, 1, 1), 2);
  EXPECT_EQ(a.NoSubArrInKind(&kinds, 1, 2), 0);
  EXPECT_EQ(a.NSubArrInKind(&kinds, 3), 0);
}

// The section label of wires by inverter counts the inverters on the section, its words capitalised as labels are.
TEST(ArrayTypes, ACWireSectionLabelCountsTheInvertersOnTheSection) {
  const test::TShippedTexts texts;
  TMainArray a;
  a.SetResACByInverter(true);
  for (const int32_t n : {1, 2}) {
    TSubArray* s = AddModuleSubArray(a, "A", 300, 10, 2 * n);
    s->NomFInverter = "Inv.OND";
    s->Inverter = std::make_unique<TGridInverter>();
    s->NInverter = n;
    s->ACWireNoSect = 4;
  }
  // The inverters of both sub-arrays are added, 1 + 2 = 3; the number of sub-arrays on the section
  // would be 2.
  EXPECT_EQ(a.ACWireSectionLbl(4), "Wire section (3 Inv.)");
  a.SetResACByInverter(false);
  EXPECT_EQ(a.ACWireSectionLbl(4), "Wire section");
}

}  // namespace
}  // namespace tarvik
