// The user's regrouping of circuit nodes: merge, split, regroup into chosen groups, the selection's mean cable, the
// menu a selection offers; and on a built circuit, the check still finds the tree in step with its sub-array.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../array/array_fakes.h"
#include "components/converters/grid_inverter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/circuit/circuit_builder.h"
#include "project/circuit/circuit_grouping.h"
#include "project/system/system.h"

namespace tarvik {
namespace {

TStringNode* AddString(TCircuitNode& aParent, int32_t aCount, int32_t aSubArray, double aLength = 0) {
  auto s = std::make_unique<TStringNode>(aCount);
  s->SubArrayId = aSubArray;
  s->SubArrayName = "Roof " + std::to_string(aSubArray);
  if (aLength > 0) {
    TCable c;
    c.SetLength(aLength);
    s->SetCable(c);
  }
  TStringNode* raw = s.get();
  aParent.AddChild(std::move(s));
  return raw;
}

std::vector<int32_t> Counts(const TCircuitNode& aParent) {
  std::vector<int32_t> out;
  for (const auto& c : aParent.Children()) out.push_back(c->NElements);
  return out;
}

TEST(CircuitGrouping, MergeSumsCountsAndDropsTheOthers) {
  TMPPTNode mppt;
  TStringNode* a = AddString(mppt, 2, 1, 10);
  TStringNode* b = AddString(mppt, 3, 1, 20);
  TStringNode* c = AddString(mppt, 4, 1);
  AddString(mppt, 5, 1);  // not selected
  ASSERT_TRUE(CircuitGroupingMenu({a, b, c}).Group);
  EXPECT_EQ(MergeNodes(mppt, {a, b, c}), a);
  EXPECT_EQ(Counts(mppt), (std::vector<int32_t>{9, 5}));
  EXPECT_DOUBLE_EQ(a->Cable().Length(), 10);  // the target keeps its own cable
}

TEST(CircuitGrouping, MenuFollowsKindSubArrayAndStructure) {
  TCircuitNode* none = nullptr;
  TInjectionPointNode root;
  auto inv1 = std::make_unique<TInverterNode>(1);
  auto inv2 = std::make_unique<TInverterNode>(3);
  auto inv3 = std::make_unique<TInverterNode>(1);
  AddString(*inv1, 4, 1);
  AddString(*inv2, 4, 1);
  AddString(*inv3, 5, 1);  // other strings below: not the same structure
  TMPPTNode mppt;
  TStringNode* s1 = AddString(mppt, 1, 1);
  TStringNode* s1b = AddString(mppt, 1, 1);
  TStringNode* s2 = AddString(mppt, 2, 2);
  const struct {
    const char* what;
    std::vector<const TCircuitNode*> sel;
    bool group, ungroup, custom;
  } cases[] = {
      {"two strings of one sub-array", {s1, s1b}, true, false, true},
      {"strings of two sub-arrays", {s1, s2}, false, false, true},
      {"one string row of 2", {s2}, false, true, true},
      {"one single string", {s1}, false, false, false},
      {"inverters of one structure", {inv1.get(), inv2.get()}, true, false, false},
      {"inverters of two structures", {inv1.get(), inv3.get()}, false, false, false},
      {"a row of 3 inverters", {inv2.get()}, false, true, false},
      {"the injection point", {&root}, false, false, false},
      {"nothing", {}, false, false, false},
      {"a row without node", {none}, false, false, false},
  };
  for (const auto& c : cases) {
    const TCircuitGroupingMenu m = CircuitGroupingMenu(c.sel);
    EXPECT_EQ(m.Group, c.group) << c.what;
    EXPECT_EQ(m.Ungroup, c.ungroup) << c.what;
    EXPECT_EQ(m.GroupCustom, c.custom) << c.what;
  }
}

TEST(CircuitGrouping, MeanCableWeighsResistanceByStrings) {
  // 2 strings on 100 mΩ and 1 on 200 mΩ: (2 x 100 + 200) / 3 = 133.33 mΩ. On one standard wire the resistance goes
  // with the length, so the mean is reached at 4/3 of the first length.
  TCable metre;
  metre.SetLength(1);
  const double ohmPerMetre = metre.Resistance();  // the default wire
  ASSERT_GT(ohmPerMetre, 0);
  TMPPTNode mppt;
  TStringNode* a = AddString(mppt, 2, 1, 0.1 / ohmPerMetre);
  TStringNode* b = AddString(mppt, 1, 1, 0.2 / ohmPerMetre);
  const TCable c100 = a->Cable();
  TStringNode* bare = AddString(mppt, 4, 1);  // no cable: not counted
  const TCable mean = MeanStringsCable({a, b, bare});
  EXPECT_NEAR(mean.Resistance() * 1000, 133.333, 0.001);
  EXPECT_FALSE(mean.CustomResistance());
  EXPECT_NEAR(mean.Length(), c100.Length() * 4 / 3, 1e-9);

  // Cables told only by their resistance: the mean is a resistance too.
  TCable r1, r2;
  r1.SetResistance(0.1);
  r2.SetResistance(0.2);
  a->SetCable(r1);
  b->SetCable(r2);
  const TCable custom = MeanStringsCable({a, b});
  EXPECT_TRUE(custom.CustomResistance());
  EXPECT_NEAR(custom.Resistance() * 1000, 133.333, 0.001);

  // No cable at all: a new cable.
  EXPECT_DOUBLE_EQ(MeanStringsCable({bare}).Length(), 0);
  EXPECT_FALSE(MeanStringsCable({bare}).CustomResistance());
}

TEST(CircuitGrouping, RegroupSplitsTheSelectedStrings) {
  const struct {
    std::vector<int32_t> selected;
    int32_t groups;
    std::vector<int32_t> rows;
  } cases[] = {
      {{4, 6}, 3, {3, 3, 4}},       // 10 into 3
      {{2, 3}, 5, {1, 1, 1, 1, 1}},  // ungroup: one string per row
      {{10}, 2, {5, 5}},
      {{3}, 9, {1, 1, 1}},  // never more groups than strings
  };
  for (const auto& c : cases) {
    TMPPTNode mppt;
    TStringNode* kept = AddString(mppt, 7, 2);
    std::vector<TCircuitNode*> sel;
    for (int32_t n : c.selected) sel.push_back(AddString(mppt, n, 1, 10));
    const TElementGrouping g(SelectedStringsCount({sel.begin(), sel.end()}), c.groups);
    const auto made = RegroupStrings(mppt, sel, g);
    std::vector<int32_t> rows = Counts(mppt);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(mppt.GetFirstChild(), kept);
    rows.erase(rows.begin());
    EXPECT_EQ(rows, c.rows) << c.groups << " groups";
    EXPECT_EQ(made.size(), c.rows.size());
    for (const TCircuitNode* n : made) {
      EXPECT_EQ(n->SubArrayId, 1);
      EXPECT_EQ(n->SubArrayName, "Roof 1");
      EXPECT_NEAR(n->Cable().Length(), 10, 1e-9);
    }
  }
}

TEST(CircuitGrouping, RegroupKeepsRowsOfOtherKinds) {
  TInverterNode inv;
  TStringNode* s = AddString(inv, 4, 1);
  auto m = std::make_unique<TMPPTNode>(1);
  TCircuitNode* mppt = m.get();
  inv.AddChild(std::move(m));
  RegroupStrings(inv, {s, mppt}, TElementGrouping(4, 2));
  ASSERT_EQ(inv.NChildren(), 3);
  EXPECT_EQ(inv.GetFirstChild(), mppt);
}

// A built circuit: split and merged again, the tree still matches the sub-array it comes from.
TEST(CircuitGrouping, SplitKeepsTheCircuitInStepWithItsSubArray) {
  testing::FakeArrayVariant v;
  v.System = std::make_unique<TSysteme>();
  v.System->SystemType = stGrid;
  TMainArray array(&v);
  TSubArray* sa = testing::AddModuleSubArray(array, "M400", 400, 20, 24);
  sa->Inverter = std::make_unique<TGridInverter>();
  sa->Inverter->NbMPPT = 2;
  sa->Inverter->SetMultiMPPT(true);
  sa->SetMultiMPPT(true);
  sa->NInverter = 3;
  sa->NInvMPPT = 6;
  TCircuitBuilder b(&array);
  TErrorList e;
  b.UpdateCircuit(e);
  TCircuitNode* base = b.GetBaseNode();
  ASSERT_NE(base, nullptr);
  TCircuitNode* invRow = base->GetFirstChild();
  ASSERT_EQ(invRow->Kind(), TCircuitNodeKind::ckInverter);
  ASSERT_EQ(invRow->NElements, 3);
  TCircuitNode* parent = b.GetParentNode(invRow);
  const auto inverters = SplitNode(*parent, *invRow);
  ASSERT_EQ(inverters.size(), 3u);
  for (TCircuitNode* inv : inverters) {
    EXPECT_EQ(inv->NElements, 1);
    ASSERT_EQ(inv->NChildren(), 1);
    EXPECT_EQ(inv->GetFirstChild()->NElements, 2);  // the two MPPT inputs of each inverter
  }
  const auto inputs = SplitNode(*inverters[0], *inverters[0]->GetFirstChild());
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0]->GetFirstChild()->NElements, 4);  // 24 strings on 6 inputs
  TErrorList check;
  b.VerifCircuit(check);
  EXPECT_EQ(check.Count(), 0) << (check.Count() ? check[0].EMessage : "");
  MergeNodes(*parent, {inverters[1], inverters[2]});
  TErrorList again;
  b.VerifCircuit(again);
  EXPECT_EQ(again.Count(), 0) << (again.Count() ? again[0].EMessage : "");
}

}  // namespace
}  // namespace tarvik
