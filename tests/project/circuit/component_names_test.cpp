// The short names of the circuit's components: one identifier per module model, inverter model and string
// configuration, numbered in the order of the sub-arrays or the bare word when alone, with their totals.
#include "project/circuit/component_names.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../array/array_fakes.h"
#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/circuit/circuit_node.h"
#include "project/system/system.h"
#include "util/core/error_codes.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

struct NamesFixture {
  testing::FakeArrayVariant v;
  std::unique_ptr<TMainArray> a;
  NamesFixture() {
    v.System = std::make_unique<TSysteme>();
    v.System->SystemType = stGrid;
    a = std::make_unique<TMainArray>(&v);
  }
  // A sub-array of nSer x nStr modules of that model, on inverters of that model (none when empty).
  TSubArray* Add(const std::string& aModule, int nSer, int nStr, const std::string& aInverter = {},
                 int32_t aNInverter = 1, double aPNom = 50) {
    TSubArray* sa = testing::AddModuleSubArray(*a, aModule, 400, nSer, nStr);
    if (!aInverter.empty()) {
      sa->Inverter = std::make_unique<TGridInverter>();
      sa->Inverter->Commercial->Model = aInverter;
      sa->Inverter->Converter->PNomConv = aPNom;
      sa->NInverter = aNInverter;
    }
    return sa;
  }
};

std::string Word(const char* aKey, int aNumber = 0) {
  const std::string w = T(aKey, toCapital);
  return aNumber > 0 ? w + " " + std::to_string(aNumber) : w;
}

TEST(ComponentNames, ModelsStringsAndTotalsByTheSubArraysOrder) {
  NamesFixture f;
  TSubArray* a1 = f.Add("A", 20, 4, "InvX", 2, 50);
  TSubArray* b = f.Add("B", 18, 3, "InvY", 1, 20);
  TSubArray* a2 = f.Add("A", 20, 2);  // no inverter
  TSubArray* a3 = f.Add("A", 16, 1, "InvX", 1, 50);
  TComponentNameManager m;
  TErrorList e;
  m.Update(f.a.get(), e);

  EXPECT_EQ(m.NPVModuleTypes(), 2);
  EXPECT_EQ(m.GetPVModuleShortId(a1->SubArrayID), Word("PVModule", 1));
  EXPECT_EQ(m.GetPVModuleShortId(b->SubArrayID), Word("PVModule", 2));
  EXPECT_EQ(m.GetPVModuleShortId(a3->SubArrayID), Word("PVModule", 1));
  EXPECT_EQ(m.GetNTotPVModule(Word("PVModule", 1)), 20 * 4 + 20 * 2 + 16 * 1);
  EXPECT_EQ(m.GetPVModuleName(b->SubArrayID), "B");
  // Same model and series share a string configuration; other series make another.
  EXPECT_EQ(m.NStringTypes(), 3);
  EXPECT_EQ(m.GetPVStringShortId(a1->SubArrayID), m.GetPVStringShortId(a2->SubArrayID));
  EXPECT_NE(m.GetPVStringShortId(a1->SubArrayID), m.GetPVStringShortId(a3->SubArrayID));
  EXPECT_EQ(m.GetNTotString(m.GetPVStringShortId(a1->SubArrayID)), 6);
  EXPECT_EQ(m.GetPVStringName(a3->SubArrayID), "16 x A");
  // A sub-array without inverter has none of the inverter's names and no power.
  EXPECT_EQ(m.GetInverterShortId(a2->SubArrayID), "");
  EXPECT_EQ(m.GetInverterName(a2->SubArrayID), "");
  EXPECT_EQ(m.GetInverterPnom(a2->SubArrayID).Value, 0.0);
  EXPECT_EQ(m.GetInverterPnom(a2->SubArrayID).UnitId, uikVA);
  EXPECT_EQ(m.GetInverterShortId(a3->SubArrayID), Word("Inverter", 1));
  EXPECT_EQ(m.GetNTotInverter(Word("Inverter", 1)), 3);
  EXPECT_EQ(m.GetInverterPnom(b->SubArrayID).Value, 20.0);
  // Unknown identifiers and sub-arrays answer empty or zero.
  EXPECT_EQ(m.GetPVStringName("nothing"), "");
  EXPECT_EQ(m.GetNTotMPPT("nothing"), 0);
  EXPECT_EQ(m.GetInverterName(999), "");
  EXPECT_EQ(m.GetInverterPnom(static_cast<const TCircuitNode*>(nullptr)).UnitId, uikVA);

  // A new manager reports every sub-array's module as a change; the same sub-arrays again report none.
  EXPECT_GE(e.Count(), 4);
  TErrorList again;
  m.Update(f.a.get(), again);
  EXPECT_EQ(again.Count(), 0);
  b->PVModule->Commercial->Model = "C";
  m.Update(f.a.get(), again);
  EXPECT_EQ(again.Count(), 1);
}

TEST(ComponentNames, AKindAloneGoesByTheBareWord) {
  NamesFixture f;
  TSubArray* s1 = f.Add("A", 20, 4, "InvX", 1);
  TSubArray* s2 = f.Add("A", 20, 2, "InvX", 1);
  // Power sharing leaves fractions of inverters: 1.15 + 1.15 inverters are 3 whole ones.
  s1->NInverter = s2->NInverter = 1;
  TComponentNameManager m;
  TErrorList e;
  m.Update(f.a.get(), e);
  EXPECT_EQ(m.Inverters(), std::vector<std::string>{Word("Inverter")});
  EXPECT_EQ(m.PVModules(), std::vector<std::string>{Word("PVModule")});
  EXPECT_EQ(m.PVStrings(), std::vector<std::string>{Word("String")});
  EXPECT_EQ(m.GetInverterName(Word("Inverter")), "InvX");
  EXPECT_EQ(m.GetPVStringName(Word("String")), "20 x A");
  EXPECT_EQ(m.GetNTotInverter(Word("Inverter")), 2);
  EXPECT_EQ(m.GetPVModuleShortId(s2->SubArrayID), Word("PVModule"));

  // Ten string configurations list in character-code order: 1, 10, 2, ... 9.
  NamesFixture ten;
  for (int n = 1; n <= 10; ++n) ten.Add("A", 10 + n, 1);
  m.Update(ten.a.get(), e);
  const std::vector<std::string> ids = m.PVStrings();
  ASSERT_EQ(ids.size(), 10u);
  EXPECT_EQ(ids[0], Word("String", 1));
  EXPECT_EQ(ids[1], Word("String", 10));
  EXPECT_EQ(ids[2], Word("String", 2));
  m.Update(nullptr, e);
  EXPECT_EQ(m.NStringTypes(), 0);
}

}  // namespace
}  // namespace tarvik
