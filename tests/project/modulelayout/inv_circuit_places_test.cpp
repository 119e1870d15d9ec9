// The places of an inverter input: which table's module sits at each place, the arithmetic between places and
// strings, packing a string, rebuilding the places from the modules' strings, and the counts over the inputs.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>

#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/module_layout.h"

namespace tarvik {
namespace {

// A layout of two tables (a row of 6 modules, then a row of 4 of 1 x 0.5 m) and one input of 3 strings of
// aNModSerie modules, global strings 1 to 3, not attributed.
struct PlacesFixture {
  explicit PlacesFixture(int32_t aNModSerie = 6) {
    for (const int32_t cols : {6, 4}) {
      TMLTable& t = l.AddMLTable(0);
      t.ModLength = 1.0;
      t.ModWidth = 0.5;
      t.ModSpacingX = t.ModSpacingY = 0.02;
      t.MainWidth = cols * 1.02 - 0.02;
      t.MainHeight = 0.5;
      t.FillModules();
    }
    auto c = std::make_unique<TInvCircuit>(1, 3, aNModSerie);
    c->ModuleLayout = &l;
    c->NoInvCircuit = 1;
    c->NoOrientChPar = 1;  // on the first orientation
    l.InvCircuits.push_back(std::move(c));
  }
  TInvCircuit& C() { return *l.InvCircuits[0]; }
  TModule& M(int32_t aTable, int32_t aNo) { return *l.MLTable(aTable)->Modules[static_cast<size_t>(aNo - 1)]; }
  TModuleLayout l;
};

TEST(InvCircuitPlaces, PlacesStringsAndTables) {
  PlacesFixture f(10);
  TInvCircuit& c = f.C();
  // Place 25 of strings of 10 is place 5 of string 3.
  EXPECT_EQ(c.NoModInString(25), 5);
  EXPECT_EQ(c.NoStrInInv(3), 3);
  ASSERT_TRUE(c.AttributeModule(f.M(2, 3), 3, 5));
  EXPECT_EQ(c.NoTable(25), 2);
  EXPECT_EQ(c.NoModuleInMLTable(25), 3);
  EXPECT_EQ(c.NoTable(24), 0);
  EXPECT_EQ(c.NoTable(31), 0);
  EXPECT_EQ(c.NoModuleInInvC(3, 2), 25);
  EXPECT_EQ(c.NoModuleInInvC(3, 1), 0);
  EXPECT_EQ(c.NoModuleInString(3, 2), 5);
  EXPECT_EQ(c.NoStringInInvC(3, 2), 3);
  EXPECT_EQ(c.NoMLTableAttr(3, 5), 2);
  EXPECT_EQ(c.NoMLTableAttr(3, 11), 0);
  // Only table 2 carries a string of the input.
  EXPECT_EQ(c.NextNoMLTable(1), 2);
  EXPECT_EQ(c.NextNoMLTable(2), 0);
  // The strings' whole area from the module at the first place: 30 modules of 0.5 m², none at the first place 0.
  EXPECT_DOUBLE_EQ(c.ModulesAreaC(0, 0), 0.0);
  ASSERT_TRUE(c.AttributeModule(f.M(1, 1), 1, 1));
  EXPECT_DOUBLE_EQ(c.ModulesAreaC(0, 0), 30 * 0.5);
  // Held places per string, and over the input for 0; none in a string the input does not have.
  for (const auto& [string, held] : {std::pair{0, 2}, {1, 1}, {2, 0}, {3, 1}, {4, 0}, {-1, 0}})
    EXPECT_EQ(c.NModAttributed(string), held) << string;
  EXPECT_DOUBLE_EQ(c.ModulesAreaC(2, 3), 20 * 0.5);
  // Cleared: the modules lose their strings.
  c.ClearModulesAttrib();
  EXPECT_EQ(c.NModAttributed(), 0);
  EXPECT_EQ(f.M(2, 3).NoStringPar, 0);
}

// A read outside the places, or of more than four shaded corners, is the caller's fault: a range error, not a 0
// that reads as a free place or an unshaded sub-module.
TEST(InvCircuitPlaces, ReadsOutsideTheTablesAreRangeErrors) {
  PlacesFixture f(10);
  TInvCircuit& c = f.C();
  c.RAZShadedSubModules();
  for (const int32_t place : {0, -1, 31}) EXPECT_THROW((void)c.NoModuleInMLTable(place), std::out_of_range) << place;
  EXPECT_EQ(c.NoModuleInMLTable(30), 0);
  EXPECT_THROW((void)c.NSubModShdStr(1, 5), std::out_of_range);
  EXPECT_THROW((void)c.NSubModShdInv(5), std::out_of_range);
  for (const int32_t corners : {-1, 0, 4}) {
    EXPECT_NO_THROW((void)c.NSubModShdStr(1, corners)) << corners;
    EXPECT_NO_THROW((void)c.NSubModShdInv(corners)) << corners;
  }
}

// A string held at places 1, 3 and 5 of 6 is packed to 1, 2 and 3 in the same order; 4 to 6 are free.
TEST(InvCircuitPlaces, CleanStringPacksItsModules) {
  PlacesFixture f;
  TInvCircuit& c = f.C();
  for (const auto& [no, place] : {std::pair{2, 1}, {4, 3}, {6, 5}}) ASSERT_TRUE(c.AttributeModule(f.M(1, no), 2, place));
  f.l.CleanString(2);
  for (const auto& [no, place] : {std::pair{2, 1}, {4, 2}, {6, 3}}) {
    EXPECT_EQ(c.NoModuleInInvC(no, 1), 6 + place) << no;
    EXPECT_EQ(f.M(1, no).NoModInString, place) << no;
  }
  EXPECT_EQ(c.NModNotAttributed(2), 3);
  EXPECT_EQ(c.FirstFreePlace(2), 4);
  EXPECT_TRUE(f.l.IsModuleAttrib(2, &f.M(1, 4)));
  EXPECT_FALSE(f.l.IsModuleAttrib(1, &f.M(1, 4)));
  EXPECT_FALSE(f.l.IsModuleAttrib(2, nullptr));
  EXPECT_FALSE(f.l.IsModuleAttrib(9, &f.M(1, 4)));
}

// A module taken out of its string frees its own place, with or without tidying: the modules behind it stay
// where they are (the editor shows that place free).
TEST(InvCircuitPlaces, ClearedModuleFreesItsOwnPlace) {
  for (const bool clean : {true, false}) {
    SCOPED_TRACE(clean);
    PlacesFixture f;
    TInvCircuit& c = f.C();
    for (const auto& [no, place] : {std::pair{2, 1}, {4, 3}, {6, 5}}) {
      ASSERT_TRUE(c.AttributeModule(f.M(1, no), 2, place));
      f.M(1, no).NoStringPar = 2;
    }
    f.M(1, 2).ClearStringAttrib(clean);
    EXPECT_EQ(f.M(1, 2).NoStringPar, 0);
    EXPECT_FALSE(f.l.IsModuleAttrib(2, &f.M(1, 2)));
    EXPECT_EQ(c.FirstFreePlace(2), 1);
    EXPECT_EQ(c.NoModuleInInvC(4, 1), 9);
    EXPECT_EQ(c.NoModuleInInvC(6, 1), 11);
  }
}

// The places rebuilt from the modules' strings: in the tables' order, each string from its first place; the 7th
// module given string 1 of 6 places stays out (it does not spill over into string 2).
TEST(InvCircuitPlaces, SetModuleIndexFromTheModulesStrings) {
  PlacesFixture f;
  TInvCircuit& c = f.C();
  for (int32_t k = 1; k <= 6; ++k) f.M(1, k).NoStringPar = 1;
  f.M(2, 1).NoStringPar = 1;
  f.M(2, 2).NoStringPar = 3;
  EXPECT_EQ(c.SetModuleIndex(), 18 - 7);
  for (int32_t k = 1; k <= 6; ++k) EXPECT_EQ(c.NoModuleInInvC(k, 1), k) << k;
  EXPECT_EQ(c.NoModuleInInvC(1, 2), 0);
  EXPECT_EQ(c.NModNotAttributed(2), 6);
  EXPECT_EQ(c.NoModuleInInvC(2, 2), 13);
  EXPECT_EQ(f.M(2, 2).NoInvCircuitPar, 1);
  EXPECT_EQ(f.M(2, 2).NoModInString, 1);
}

// Counts over the inputs, the next free string (-1 when all are full), and freeing the list.
TEST(InvCircuitPlaces, CountsOverTheInputs) {
  PlacesFixture f;
  auto second = std::make_unique<TInvCircuit>(4, 2, 5);
  EXPECT_EQ(second->NoOrientChPar, 0) << "a new input stands on no orientation of its own until it is built";
  second->NoOrientChPar = 2;
  second->InvCSelected = true;
  f.l.InvCircuits.push_back(std::move(second));
  EXPECT_EQ(f.l.NStringTot(0), 5);
  EXPECT_EQ(f.l.NStringTot(2), 2);
  EXPECT_EQ(f.l.NStringSel(0), 2);
  EXPECT_EQ(f.l.NStringSel(1), 0);
  EXPECT_EQ(f.l.NModuleTot(0), 18 + 10);
  EXPECT_EQ(f.l.NModuleTot(2), 10);
  EXPECT_EQ(f.l.FirstInvOrient(2), 2);
  EXPECT_EQ(f.l.FirstInvOrient(0), 1);
  EXPECT_EQ(f.l.FirstInvOrient(5), 0);
  EXPECT_EQ(f.l.NextStringFree(1, 2), 4);
  EXPECT_EQ(f.l.NextStringFree(6, 2), -1);
  f.l.InvCircuits.InvCircMode = icBySubArray;
  f.l.DeleteInvCircuit(3);
  EXPECT_EQ(f.l.InvCircuits.size(), 2u);
  f.l.DeleteInvCircuit(1);
  ASSERT_EQ(f.l.InvCircuits.size(), 1u);
  EXPECT_EQ(f.l.InvCircuits[0]->NoStringBeg, 4);
  f.l.FreeAllInvCircuits();
  EXPECT_TRUE(f.l.InvCircuits.empty());
  EXPECT_EQ(f.l.InvCircuits.InvCircMode, icNone);
}

// The modules feeding one optimizer input: with 2 modules per input, place 4 shares its input with place 3;
// without grouping the module alone.
TEST(InvCircuitPlaces, ModulesOfOneOptimizerInput) {
  PlacesFixture f;
  TInvCircuit& c = f.C();
  for (int32_t k = 1; k <= 6; ++k) ASSERT_TRUE(c.AttributeModule(f.M(1, k), 1, k));
  c.CreatesModulesIN(4);
  ASSERT_EQ(c.ModulesIN.size(), 1u);
  EXPECT_EQ(c.ModulesIN[0]->NoModule, 4);
  c.CircOptimizType = opTigo;
  c.NModINOpt = 2;
  c.NOptSerieInv = 3;
  EXPECT_EQ(c.NoOptimizerInStr(4), 2);
  c.CreatesModulesIN(4);
  ASSERT_EQ(c.ModulesIN.size(), 2u);
  EXPECT_EQ(c.ModulesIN[0]->NoModule, 3);
  EXPECT_EQ(c.ModulesIN[1]->NoModule, 4);
  c.ClearModulesIn();
  EXPECT_TRUE(c.ModulesIN.empty());
}

// Before the layout has its inputs nothing is computed and the results stay; the loss at an operating power below
// the linear estimate, as a part of the unshaded power; the comparison of shaded sub-modules is not built.
TEST(InvCircuitPlaces, ShadingWaitsForTheLayoutsInputs) {
  PlacesFixture f;
  TInvCircuit& c = f.C();
  c.PmppGlEff = 1000;
  c.PmppShdLin = 900;
  f.l.ModLayoutGlobState = mlDefStrings;
  EXPECT_TRUE(c.CalculPMaxShadings(nullptr, 0, 0).IsEmpty());
  EXPECT_DOUBLE_EQ(c.PmppGlEff, 1000);
  EXPECT_DOUBLE_EQ(c.FactShd_Glob_Elec_Oper(700), 0.2);
  EXPECT_DOUBLE_EQ(c.FactShd_Glob_Elec_Oper(950), 0.0);
  f.l.ModLayoutGlobState = mlDefInverters;
  EXPECT_TRUE(c.CalculPMaxShadings(nullptr, 0, 0).IsEmpty());
  EXPECT_DOUBLE_EQ(c.PmppGlEff, 0);
  EXPECT_DOUBLE_EQ(c.FactShd_Glob_Elec_Oper(700), 0.0);
  EXPECT_FALSE(c.IsEqualShadedSubModules(&c));
  EXPECT_TRUE(c.CheckAndLogShades(0).IsEmpty());
}

// A copied list takes the way its source was built and the editor's choices, and its inputs' places hold the
// modules of its own layout standing where the source's stood; a module of the source without a counterpart in
// the copy's tables leaves its place free. Copying from none changes nothing.
TEST(InvCircuitPlaces, ListCopyOntoAnotherLayoutsModules) {
  PlacesFixture src;
  ASSERT_TRUE(src.C().AttributeModule(src.M(1, 2), 1, 1));
  ASSERT_TRUE(src.C().AttributeModule(src.M(2, 4), 2, 1));
  src.l.InvCircuits.InvCircMode = icByMixed;
  src.l.InvCircuits.NoInvCircuitSel = 1;
  src.l.InvCircuits.NoModElecSel = 3;
  src.l.InvCircuits.NoStrElecSel = 2;
  src.l.InvCircuits.NoSubAElecSel = 7;
  PlacesFixture dst;
  // The copy's second table is shorter: the source's fourth module of it has no counterpart.
  dst.l.MLTable(2)->Modules.pop_back();
  dst.l.InvCircuits.CopyInst(&src.l.InvCircuits);
  const TInvCircuits& k = dst.l.InvCircuits;
  EXPECT_EQ(k.InvCircMode, icByMixed);
  EXPECT_EQ(k.NoInvCircuitSel, 1);
  EXPECT_EQ(k.NoModElecSel, 3);
  EXPECT_EQ(k.NoStrElecSel, 2);
  EXPECT_EQ(k.NoSubAElecSel, 7);
  ASSERT_EQ(k.size(), 1u);
  EXPECT_EQ(k[0]->ModuleLayout, &dst.l);
  EXPECT_TRUE(k.IsModuleAttrib(1, &dst.M(1, 2)));
  EXPECT_FALSE(k.IsModuleAttrib(1, &src.M(1, 2)));
  EXPECT_EQ(k[0]->NModAttributed(), 1);
  EXPECT_EQ(k.NModNotAttributed(0), 18 - 1);
  dst.l.InvCircuits.CopyInst(nullptr);
  EXPECT_EQ(dst.l.InvCircuits.size(), 1u);
  // The string range of the list: a number beyond every input belongs to none.
  EXPECT_EQ(k.InvCircuitByString(3), k[0].get());
  EXPECT_EQ(k.InvCircuitByString(4), nullptr);
  dst.l.InvCircuits.FreeAll();
  EXPECT_EQ(dst.l.InvCircuits.InvCircMode, icNone);
}

}  // namespace
}  // namespace tarvik
