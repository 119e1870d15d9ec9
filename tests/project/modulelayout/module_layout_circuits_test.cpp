// The layout's inverter circuits derived from the array's vendor lists and sub-arrays: one per SolarEdge string,
// one per used Huawei input, then one per input of the plain sub-arrays, every circuit numbered by its place in
// the list (the modules find their circuit by that number), with the inverter and input numbers of the system.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array/array_links.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/module_layout.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "project/vendor/array_parts.h"
#include "project/vendor/huawei.h"
#include "project/vendor/solar_edge.h"

namespace tarvik {
namespace {

enum class TMLCKind { Plain, SolarEdge, Huawei };

// A sub-array of nStr strings of 10 modules on one single-input inverter (the variant's first sub-array, then
// new ones), of a vendor's optimizers when asked.
TSubArray& MLCSubArray(TVCalcul& v, TMLCKind aKind, int32_t nStr) {
  TMainArray& a = *v.GetMainArray();
  TSubArray* sa = a.SubArray(1);
  if (!sa->NomFInverter.empty()) {
    auto fresh = std::make_unique<TSubArray>(&a);
    sa = fresh.get();
    a.AddSubArray(std::move(fresh));
  }
  sa->NomFInverter = aKind == TMLCKind::Plain ? "Plain.OND" : aKind == TMLCKind::Huawei ? "Huawei.OND" : "SE.OND";
  sa->PVModule = std::make_unique<TPVModule>();
  sa->PVModule->SetParentObj(sa);
  sa->Inverter = std::make_unique<TGridInverter>();
  sa->Inverter->SetParentObj(sa);
  sa->NModSerie = 10;
  sa->NStringCh = nStr;
  sa->NInverter = 1;
  sa->NoOrientation = 1;
  if (aKind != TMLCKind::Plain) {
    sa->SetSolarEdge(true);  // the optimizer bit, whichever vendor
    sa->OptimizerType = aKind == TMLCKind::Huawei ? opHuawei : opSolarEdge;
    sa->Optimizer = std::make_unique<TOptimizer>();
    sa->Optimizer->Commercial->Model = aKind == TMLCKind::Huawei ? "SUN2000-450W-P" : "P401";
  }
  return *sa;
}

struct TMLCExpected {
  int32_t stringBeg, nStrings, inverter, input, subArrayNo;
};

void MLCExpectCircuits(const TVCalcul& v, const std::vector<TMLCExpected>& aExpected) {
  const TModuleLayout& l = *v.ModuleLayout;
  ASSERT_EQ(l.InvCircuits.size(), aExpected.size());
  for (size_t k = 0; k < aExpected.size(); ++k) {
    SCOPED_TRACE("circuit " + std::to_string(k + 1));
    const TInvCircuit& c = *l.InvCircuits[k];
    const TMLCExpected& e = aExpected[k];
    EXPECT_EQ(c.NoInvCircuit, static_cast<int32_t>(k) + 1);
    EXPECT_EQ(l.InvCircuit(c.NoInvCircuit), &c);
    EXPECT_EQ(c.NoStringBeg, e.stringBeg);
    EXPECT_EQ(c.NStringsInv, e.nStrings);
    EXPECT_EQ(c.NoInvInSystem, e.inverter);
    EXPECT_EQ(c.NoInvMPPT, e.input);
    EXPECT_EQ(c.NoSubArrayPar, v.GetMainArray()->SubArray(e.subArrayNo)->SubArrayID);
  }
}

// One table whose module k is attributed to global string strings[k].
void MLCTableOnStrings(TModuleLayout& l, const std::vector<int32_t>& aStrings) {
  TMLTable& t = l.AddMLTable(0);
  t.ModLength = 1.7;
  t.ModWidth = 1.0;
  t.MainWidth = static_cast<double>(aStrings.size()) * 1.72;
  t.MainHeight = 1.0;
  t.ModSpacingX = 0.02;
  t.FillModules();
  ASSERT_EQ(t.Modules.size(), aStrings.size());
  for (size_t k = 0; k < aStrings.size(); ++k) t.Modules[k]->NoStringPar = aStrings[k];
}

class ModuleLayoutCircuits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterArrayParts(); }
};

TEST_F(ModuleLayoutCircuits, SolarEdgeStringsThenPlainInputsNumberedByPlace) {
  TVCalcul v(std::make_shared<TProjet>(false));
  MLCSubArray(v, TMLCKind::SolarEdge, 3);
  MLCSubArray(v, TMLCKind::SolarEdge, 2);
  MLCSubArray(v, TMLCKind::Plain, 2);
  TMainArray& a = *v.GetMainArray();
  a.SEInverterList = CreateArrayPart(apSEInverterList, &a);
  ASSERT_NE(a.SEInverterList, nullptr);
  TSEInverterList& se = *a.SEInverterList->SEList();
  // Inverter 1: two strings of sub-array 1 and one of sub-array 2; inverter 2: sub-array 1, a string naming a
  // sub-array the array lacks, sub-array 2.
  se.AppendInverter(1)->NoSAStringsList = {1, 1, 2};
  se.AppendInverter(1)->NoSAStringsList = {1, 9, 2};
  ASSERT_TRUE(v.ModuleLayout->DefInvCircuits_FromMainArray().HasNoErrorOrWarning());
  // Global strings: sub-array 1 holds 1 to 3, sub-array 2 holds 4 and 5, sub-array 3 holds 6 and 7.
  MLCExpectCircuits(v, {{1, 1, 1, 1, 1},
                        {2, 1, 1, 2, 1},
                        {4, 1, 1, 3, 2},
                        {3, 1, 2, 1, 1},
                        {5, 1, 2, 3, 2},
                        {6, 2, 3, 1, 3}});
  EXPECT_EQ(v.ModuleLayout->InvCircuits.InvCircMode, icByMixed);
  EXPECT_EQ(v.ModuleLayout->InvCircuits[0]->NStringsInvSE, 3);
  EXPECT_EQ(v.ModuleLayout->InvCircuits[0]->CircOptimizType, opSolarEdge);
  EXPECT_EQ(v.ModuleLayout->InvCircuits[5]->CircOptimizType, opNone);

  // The modules of the string after the missing one find its circuit, the plain ones theirs.
  MLCTableOnStrings(*v.ModuleLayout, {5, 5, 6, 7});
  ASSERT_TRUE(v.ModuleLayout->DispatchModulesAttrib().HasNoErrorOrWarning());
  const TMLTable& t = *v.ModuleLayout->MLTable(1);
  for (const auto& m : t.Modules) {
    const TInvCircuit* c = v.ModuleLayout->InvCircuit(m->NoInvCircuitPar);
    ASSERT_NE(c, nullptr) << m->NoModule;
    EXPECT_TRUE(c->HoldsModule(*m, m->NoStringPar)) << m->NoModule;
  }
  EXPECT_EQ(t.Modules[0]->NoInvCircuitPar, 5);
  EXPECT_EQ(t.Modules[2]->NoInvCircuitPar, 6);
  // The input holding a module, and the sub-array of a global string.
  EXPECT_EQ(v.ModuleLayout->NoInvCircuitByModule(1, t.Modules[2]->NoModule), 6);
  EXPECT_EQ(v.ModuleLayout->NoInvCircuitByModule(2, t.Modules[2]->NoModule), 0);
  EXPECT_EQ(v.ModuleLayout->SubArray_FromString(5), a.SubArray(2));
  EXPECT_EQ(v.ModuleLayout->SubArray_FromString(6), a.SubArray(3));
  EXPECT_EQ(v.ModuleLayout->SubArray_FromString(0), nullptr);
  EXPECT_EQ(v.ModuleLayout->SubArray_FromString(8), nullptr);
  EXPECT_EQ(v.ModuleLayout->VerifStrAttributed({}, efMLS_ModulesInExcess).ErrCode, ecNone);

  // The SolarEdge sub-arrays alone: inverter mode; without the list they have no circuit at all.
  a.SubArray(3)->SetSolarEdge(true);
  a.SubArray(3)->OptimizerType = opSolarEdge;
  (void)v.ModuleLayout->DefInvCircuits_FromMainArray();
  EXPECT_EQ(v.ModuleLayout->InvCircuits.InvCircMode, icByInverter);
  EXPECT_EQ(v.ModuleLayout->InvCircuits.size(), 5u);
  a.SEInverterList.reset();
  (void)v.ModuleLayout->DefInvCircuits_FromMainArray();
  EXPECT_TRUE(v.ModuleLayout->InvCircuits.empty());
}

// The vendor list's builder places each new input's modules from their strings itself, whoever calls it; the
// rebuild takes the string length and the optimizers in series from the sub-array as it is now.
TEST_F(ModuleLayoutCircuits, AVendorListsInputsHoldTheirModulesAsTheyAreBuilt) {
  TVCalcul v(std::make_shared<TProjet>(false));
  TSubArray& sa = MLCSubArray(v, TMLCKind::SolarEdge, 2);
  TMainArray& a = *v.GetMainArray();
  a.SEInverterList = CreateArrayPart(apSEInverterList, &a);
  ASSERT_NE(a.SEInverterList, nullptr);
  a.SEInverterList->SEList()->AppendInverter(1)->NoSAStringsList = {1, 1};
  MLCTableOnStrings(*v.ModuleLayout, {1, 2, 2, 0});
  ASSERT_TRUE(v.ModuleLayout->DefInvCircuits_FromSEInverterList().HasNoErrorOrWarning());
  ASSERT_EQ(v.ModuleLayout->InvCircuits.size(), 2u);
  const TMLTable& t = *v.ModuleLayout->MLTable(1);
  TInvCircuit& second = *v.ModuleLayout->InvCircuits[1];
  EXPECT_TRUE(v.ModuleLayout->InvCircuits[0]->HoldsModule(*t.Modules[0], 1));
  EXPECT_TRUE(second.HoldsModule(*t.Modules[2], 2));
  EXPECT_EQ(t.Modules[1]->NoInvCircuitPar, 2);
  EXPECT_EQ(second.NModNotAttributed(0), 10 - 2);
  EXPECT_EQ(second.NModNotAttributed(-1), 10 - 2) << "a string number of 0 or less counts the whole input";

  sa.NModSerie = 4;
  sa.NOptSerie = 2;
  EXPECT_EQ(second.SetModuleIndex(), 4 - 2);
  EXPECT_EQ(second.NModInString, 4);
  EXPECT_EQ(second.NPlaces(), 4);
  EXPECT_EQ(second.NOptSerieInv, 2);
}

TEST_F(ModuleLayoutCircuits, HuaweiInputsFollowTheSolarEdgeStrings) {
  TVCalcul v(std::make_shared<TProjet>(false));
  MLCSubArray(v, TMLCKind::SolarEdge, 1);
  TSubArray& hwSa = MLCSubArray(v, TMLCKind::Huawei, 4);
  MLCSubArray(v, TMLCKind::Plain, 1);
  TMainArray& a = *v.GetMainArray();
  a.SEInverterList = CreateArrayPart(apSEInverterList, &a);
  a.HWInverterList = CreateArrayPart(apHWInverterList, &a);
  ASSERT_TRUE(a.SEInverterList && a.HWInverterList);
  a.SEInverterList->SEList()->AppendInverter(1)->NoSAStringsList = {1};
  THWInverterList& hw = *a.HWInverterList->HWList();
  for (int32_t n = 1; n <= 4; ++n) {
    auto s = std::make_unique<THWString>(&hw);
    s->StringID = n;
    s->SubArrayID = hwSa.SubArrayID;
    s->NoStringInSub = n;
    hw.HWStringsList.push_back(std::move(s));
  }
  // Inverter 1: strings 1 and 2 on input 1, string 3 on input 3; inverter 2: string 4 on input 2.
  THWInverter& i1 = *hw.AddInverter();
  i1.HWStringsID[1] = 1;
  i1.HWStrings2ID[1] = 2;
  i1.HWStringsID[3] = 3;
  hw.AddInverter()->HWStringsID[2] = 4;
  ASSERT_GT(a.HasHuawei(3), 0);
  ASSERT_TRUE(v.ModuleLayout->DefInvCircuits_FromMainArray().HasNoErrorOrWarning());
  // Global strings: the SolarEdge string 1, the Huawei ones 2 to 5, the plain one 6. The Huawei circuits and
  // inverters are numbered on from the SolarEdge ones, the plain inverter after them.
  MLCExpectCircuits(v, {{1, 1, 1, 1, 1}, {2, 2, 2, 1, 2}, {4, 1, 2, 3, 2}, {5, 1, 3, 2, 2}, {6, 1, 4, 1, 3}});
  EXPECT_EQ(v.ModuleLayout->InvCircuits[1]->NoInvSubArray, 1);
  EXPECT_EQ(v.ModuleLayout->InvCircuits[1]->CircOptimizType, opHuawei);
  EXPECT_EQ(v.ModuleLayout->InvCircuits.InvCircMode, icByMixed);
}

// Two inverters whose inputs each take a second string, as the automatic attribution places the sub-array's 8
// strings: input 1 its strings 1 and 3, input 2 its strings 2 and 4, and so on. Each input's circuit takes the
// next two strings of the array, none of them shared with another circuit.
TEST_F(ModuleLayoutCircuits, HuaweiInputsWithSecondStringsTakeTheirOwnStrings) {
  TVCalcul v(std::make_shared<TProjet>(false));
  TSubArray& hwSa = MLCSubArray(v, TMLCKind::Huawei, 8);
  TMainArray& a = *v.GetMainArray();
  a.HWInverterList = CreateArrayPart(apHWInverterList, &a);
  ASSERT_TRUE(a.HWInverterList);
  THWInverterList& hw = *a.HWInverterList->HWList();
  for (int32_t n = 1; n <= 8; ++n) {
    auto s = std::make_unique<THWString>(&hw);
    s->StringID = n;
    s->SubArrayID = hwSa.SubArrayID;
    s->NoStringInSub = n;
    hw.HWStringsList.push_back(std::move(s));
  }
  for (int32_t e = 0; e < 2; ++e) {
    THWInverter& inv = *hw.AddInverter();
    for (int32_t p = 1; p <= 2; ++p) {
      inv.HWStringsID[static_cast<size_t>(p)] = 4 * e + p;
      inv.HWStrings2ID[static_cast<size_t>(p)] = 4 * e + p + 2;
    }
  }
  hw.UpdateNoInverters();
  ASSERT_TRUE(v.ModuleLayout->DefInvCircuits_FromMainArray().HasNoErrorOrWarning());
  MLCExpectCircuits(v, {{1, 2, 1, 1, 1}, {3, 2, 1, 2, 1}, {5, 2, 2, 1, 1}, {7, 2, 2, 2, 1}});
}

// Two-input string optimizers: each input, A then B, takes its own count of modules, and the string is their sum;
// places are grouped input by input along the string, and from string to string.
TEST_F(ModuleLayoutCircuits, StringOptimizerInputsTakeTheirOwnModules) {
  TVCalcul v(std::make_shared<TProjet>(false));
  TSubArray& sa = MLCSubArray(v, TMLCKind::Plain, 2);
  sa.SetSolarEdge(true);
  sa.OptimizerType = opAmptStr;
  sa.Optimizer = std::make_unique<TOptimizer>();
  sa.Optimizer->OptimizType = opAmptStr;
  sa.NOptSerie = 1;
  sa.OptIN_NModSerie = 50 * 6 + 4;  // input A 4 modules, input B 6
  ASSERT_TRUE(v.ModuleLayout->DefInvCircuits_FromMainArray().HasNoErrorOrWarning());
  ASSERT_EQ(v.ModuleLayout->InvCircuits.size(), 1u);
  const TInvCircuit& c = *v.ModuleLayout->InvCircuits[0];
  EXPECT_EQ(c.NOptSerie(), 2);
  EXPECT_EQ(c.NModInString, 10);
  EXPECT_EQ(c.NPlaces(), 20);
  struct TCase {
    int32_t opt, nMods, beg, end;
  };
  for (const TCase& e : {TCase{0, 6, 0, 0}, TCase{1, 4, 1, 4}, TCase{2, 6, 5, 10}, TCase{3, 4, 11, 14},
                         TCase{4, 6, 15, 20}}) {
    SCOPED_TRACE("input " + std::to_string(e.opt));
    EXPECT_EQ(c.NModInOptimizer(e.opt), e.nMods);
    if (e.opt == 0) continue;
    EXPECT_EQ(c.NoModBegOptimizer(e.opt), e.beg);
    EXPECT_EQ(c.NoModEndOptimizer(e.opt), e.end);
  }
  for (const auto& [place, input] : std::vector<std::pair<int32_t, int32_t>>{
           {0, 0}, {1, 1}, {4, 1}, {5, 2}, {10, 2}, {11, 3}, {15, 4}, {20, 4}, {21, 0}})
    EXPECT_EQ(c.NoOptimizerInInv(place), input) << place;
}

// A layout's inputs copied into another variant's layout keep their places' settings but work with that variant's
// own module, inverter and optimizer: its sub-array's, found by the input's sub-array identifier.
TEST_F(ModuleLayoutCircuits, ACopiedInputTakesTheComponentsOfItsOwnVariant) {
  auto optimized = [](TVCalcul& v, double aPNom, double aVmppNom, double aIMaxAC) -> TSubArray& {
    TSubArray& sa = MLCSubArray(v, TMLCKind::Plain, 2);
    sa.SetSolarEdge(true);
    sa.OptimizerType = opTigo;
    sa.Optimizer = std::make_unique<TOptimizer>();
    sa.Optimizer->OptimizType = opTigo;
    sa.NOptSerie = 10;
    sa.OptIN_NModSerie = 1;
    sa.OptIN_NModParall = 1;
    sa.PVModule->PNom = aPNom;
    sa.Inverter->Converter->VmppNom = aVmppNom;
    sa.Optimizer->Converter->IMaxAC = aIMaxAC;
    return sa;
  };
  TVCalcul src(std::make_shared<TProjet>(false)), dst(std::make_shared<TProjet>(false));
  optimized(src, 300, 600, 15);
  TSubArray& own = optimized(dst, 410, 380, 12);
  own.SubArrayID = src.GetMainArray()->SubArray(1)->SubArrayID;
  ASSERT_TRUE(src.ModuleLayout->DefInvCircuits_FromMainArray().HasNoErrorOrWarning());
  ASSERT_EQ(src.ModuleLayout->InvCircuits.size(), 1u);
  src.ModuleLayout->InvCircuits[0]->NSubModShdTot = 7;
  dst.ModuleLayout->InvCircuits.CopyInst(&src.ModuleLayout->InvCircuits);
  ASSERT_EQ(dst.ModuleLayout->InvCircuits.size(), 1u);
  TInvCircuit& c = *dst.ModuleLayout->InvCircuits[0];
  EXPECT_EQ(c.ModuleLayout, dst.ModuleLayout.get());
  EXPECT_EQ(c.SubArrayPar(), &own);
  EXPECT_EQ(c.NSubModShdTot, 7);
  EXPECT_EQ(c.CircOptimizType, opTigo);
  ASSERT_NE(c.ModuleShd(), nullptr);
  EXPECT_EQ(c.ModuleShd()->PNom, 410);
  EXPECT_EQ(c.InvVmppNom, 380);
  EXPECT_EQ(c.OptIMaxOut, 12);
  EXPECT_EQ(c.ModuleShd()->OptimizerLink.Optimizer, own.Optimizer.get());
  // A copy outside any layout has no sub-array to take them from: it keeps its own copy of the source's module.
  auto alone = TInvCircuit::CopyOf(*src.ModuleLayout->InvCircuits[0], [](const TModule* aModule) { return aModule; });
  ASSERT_NE(alone->ModuleShd(), nullptr);
  EXPECT_EQ(alone->ModuleShd()->PNom, 300);
  EXPECT_NE(alone->ModuleShd(), src.ModuleLayout->InvCircuits[0]->ModuleShd());
}

TEST_F(ModuleLayoutCircuits, MasterAndSlaveInvertersMakeOneInputOfAllTheirStrings) {
  // After a plain sub-array, six inverters working in groups of a master and two slaves: two inputs holding every
  // string of the sub-array, spread as the simulation spreads them (12: 6 and 6; 13: 7 and 6).
  TVCalcul v(std::make_shared<TProjet>(false));
  MLCSubArray(v, TMLCKind::Plain, 3);
  TSubArray& ms = MLCSubArray(v, TMLCKind::Plain, 12);
  ms.NInverter = 6;
  ms.NInvSlave = 2;
  ms.Inverter->MasterSlave = msMasterSlave;
  for (const int32_t nStr : {12, 13}) {
    SCOPED_TRACE(nStr);
    ms.NStringCh = nStr;
    ASSERT_TRUE(v.ModuleLayout->DefInvCircuits_FromMainArray().HasNoErrorOrWarning());
    const int32_t first = nStr == 12 ? 6 : 7;
    MLCExpectCircuits(v, {{1, 3, 1, 1, 1}, {4, first, 2, 1, 2}, {4 + first, nStr - first, 3, 1, 2}});
  }
}

TEST_F(ModuleLayoutCircuits, ATableWiredToAnotherSubArrayOfItsOrientationTakesItsSubArray) {
  // Two plain sub-arrays of the same module; the table names sub-array 1 but its modules are wired to strings 3
  // and 4, which are sub-array 2's. On the same orientation the table takes sub-array 2; on another it keeps its own.
  for (const int16_t orient2 : {1, 2}) {
    SCOPED_TRACE(orient2);
    TVCalcul v(std::make_shared<TProjet>(false));
    MLCSubArray(v, TMLCKind::Plain, 2);
    TSubArray& sa2 = MLCSubArray(v, TMLCKind::Plain, 2);
    sa2.NoOrientation = orient2;
    TModuleLayout& l = *v.ModuleLayout;
    MLCTableOnStrings(l, {3, 3, 4, 4});
    TMLTable& t = *l.MLTable(1);
    t.NoSubArrayPar = v.GetMainArray()->SubArray(1)->SubArrayID;
    ASSERT_TRUE(l.DefInvCircuits_FromMainArray().HasNoFatalError());
    EXPECT_EQ(t.NoSubArrayPar, v.GetMainArray()->SubArray(orient2 == 1 ? 2 : 1)->SubArrayID);
  }
}

}  // namespace
}  // namespace tarvik
