// The rules of the SolarEdge-type and Huawei-type inverter list dialogs on a small array behind the vendor
// interfaces: the status of each sub-array, the ratio limit at entry, a string column written back, and the Huawei
// edits (a sub-array chosen on an input, the strings count of an input, a copy inserted, an inverter deleted).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../project/vendor/vendor_fakes.h"
#include "project/vendor/huawei.h"
#include "project/vendor/solar_edge.h"
#include "ui/array/inverter_list_rules.h"
#include "util/core/texts.h"

namespace tarvik::ui {
namespace {

using test::TFakeVendorArray;
using test::TFakeVendorSA;

// The program's texts for the status lines; the global texts are left as they were found.
struct TInvListTexts {
  bool own = GlobalTexts == nullptr;
  TInvListTexts() {
    if (!own) return;
    GlobalTexts = std::make_unique<TTexts>();
    EXPECT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  }
  ~TInvListTexts() {
    if (own) GlobalTexts.reset();
  }
};

TEST(InverterListRules, SolarEdgeSubArrayStatus) {
  TInvListTexts texts;
  struct TCase {
    const char* name;
    int32_t nStr, nInv;
    std::vector<std::vector<int32_t>> inputs;  // the sub-array of each string, per input
    tOptimizerType kind;
    bool inverter, oldSE;
    const char* text;
    uint32_t rgb;
    bool bold;
  };
  const TCase cases[] = {
      {"matching", 3, 1, {{1, 1, 1}}, opSolarEdge, true, false, "OK", kInvListGreen, true},
      {"one string too many", 3, 1, {{1, 1, 1, 1}}, opSolarEdge, true, false, "1 strings in excess", kInvListOrange,
       true},
      {"two strings missing", 3, 1, {{1}}, opSolarEdge, true, false, "2 unused strings", kInvListOrange, true},
      {"strings on one input of two", 2, 2, {{1, 1}}, opSolarEdge, true, false, "inverter count not matching",
       kInvListOrange, true},
      {"strings spread on two inputs", 2, 2, {{1}, {1}}, opSolarEdge, true, false, "OK", kInvListGreen, true},
      {"old definition", 3, 1, {{1, 1, 1}}, opSolarEdge, true, true, "not significant", kInvListGreen, true},
      {"no input", 0, 0, {}, opSolarEdge, true, false, "no inverter input", kInvListOrange, true},
      {"other optimizers", 3, 1, {{1, 1, 1}}, opHuawei, true, false, "not SolarEdge", kInvListGreen, false},
      {"no inverter", 3, 1, {{1, 1, 1}}, opSolarEdge, false, false, "not SolarEdge", kInvListGreen, false},
  };
  for (const TCase& c : cases) {
    TFakeVendorArray array;
    TFakeVendorSA& sa = array.Add("roof");
    sa.NStr = c.nStr;
    sa.NInv = c.nInv;
    sa.OptKind = c.kind;
    sa.Inv = c.inverter;
    array.OldSE = c.oldSE;
    TSEInverterList list(&array);
    for (const auto& strings : c.inputs) list.AppendInverter(1)->NoSAStringsList = strings;
    const TInvListStatus st = SESubArrayStatus(list, 1);
    EXPECT_EQ(st.Text, c.text) << c.name;
    EXPECT_EQ(st.Rgb, c.rgb) << c.name;
    EXPECT_EQ(st.Bold, c.bold) << c.name;
  }
}

TEST(InverterListRules, SolarEdgeEntryRatioAndStringColumns) {
  struct TRatio {
    double lim, max, kept;
  };
  for (const TRatio& r : {TRatio{0.8, 1.35, 1.35}, TRatio{1.2, 1.35, 1.2}, TRatio{1.5, 1.35, 1.35}, TRatio{1.0, 1.35, 1.0}})
    EXPECT_DOUBLE_EQ(SEEntryRatioLim(r.lim, r.max), r.kept) << r.lim;

  struct TColumn {
    int32_t place, subArray;
    std::vector<int32_t> after;
  };
  const TColumn columns[] = {
      {4, 2, {1, 1, 2}},  // beyond the end: the next free place
      {3, 2, {1, 1, 2}},
      {1, 0, {0, 1}},     // an empty place stays
      {3, 0, {1, 1}},     // nothing to append
      {2, 3, {1, 3}},
      {0, 3, {1, 1}},
  };
  for (const TColumn& c : columns) {
    TSEInverterInputs input;
    input.NoSAStringsList = {1, 1};
    SESetString(input, c.place, c.subArray);
    EXPECT_EQ(input.NoSAStringsList, c.after) << c.place << " " << c.subArray;
  }
}

// Two Huawei sub-arrays (ids 10 and 20) of 2 and 3 strings; inverter 1 holds strings 1 and 2 of the first on its
// input 1, inverter 2 string 3 (the second's first) on input 1; strings 4 and 5 of the second are free.
struct THWInvListFixture {
  TFakeVendorArray array;
  THWInverterList list{&array};
  THWInvListFixture() {
    for (int32_t n : {2, 3}) {
      TFakeVendorSA& sa = array.Add(n == 2 ? "east" : "west");
      sa.NStr = n;
      sa.OptKind = opHuawei;
      sa.OptModel = "SUN2000-450W-P2";
      sa.InvModel = "SUN2000-10KTL-M1";
    }
    const int32_t owner[] = {1, 1, 2, -1, -1};
    for (int32_t k = 1; k <= 5; ++k) {
      auto s = std::make_unique<THWString>(&list);
      s->StringID = k;
      s->SubArrayID = k <= 2 ? 10 : 20;
      s->NoStringInSub = k <= 2 ? k : k - 2;
      s->InverterID = owner[k - 1];
      list.HWStringsList.push_back(std::move(s));
    }
    for (int32_t k = 1; k <= 2; ++k) {
      THWInverter* inv = list.AddInverter();
      inv->NoInverter = inv->InverterID = k;
      inv->InverterModel = "SUN2000-10KTL-M1";
    }
    Inv(1).HWStringsID[1] = 1;
    Inv(1).HWStrings2ID[1] = 2;
    Inv(2).HWStringsID[1] = 3;
  }
  THWInverter& Inv(int32_t k) { return *list.HWInverter(k); }
  int32_t Owner(int32_t aStringID) { return list.HWStringByID(aStringID)->InverterID; }
};

TEST(InverterListRules, HuaweiSubArrayStatus) {
  TInvListTexts texts;
  THWInvListFixture f;
  TInvListStatus st = HWSubArrayStatus(f.list, 1);  // two strings on one input, one input
  // The record's message, its severity named before it.
  EXPECT_NE(st.Text.find("OK"), std::string::npos) << st.Text;
  EXPECT_EQ(st.Rgb, kInvListGreen);
  EXPECT_TRUE(st.Bold);
  st = HWSubArrayStatus(f.list, 2);  // one of three strings attributed
  EXPECT_NE(st.Text.find("2 unused strings"), std::string::npos) << st.Text;
  EXPECT_EQ(st.Rgb, kInvListOrange);
  f.array.SAs[1]->OptKind = opSolarEdge;
  st = HWSubArrayStatus(f.list, 2);
  EXPECT_EQ(st.Rgb, kInvListGreen);
  EXPECT_FALSE(st.Bold);
  f.array.SAs[1]->Inv = false;
  st = HWSubArrayStatus(f.list, 2);
  EXPECT_NE(st.Text.find("Undefined inverter"), std::string::npos) << st.Text;
  EXPECT_EQ(st.Rgb, kInvListRed);
}

TEST(InverterListRules, HuaweiSubArrayChosenOnAnInput) {
  struct TCase {
    const char* name;
    int32_t subArrayID;
    int32_t first;  // string attached as the input's first, 0 for none
  };
  const TCase cases[] = {
      {"a free string of the other sub-array", 20, 4},
      {"the same sub-array takes its freed string back", 10, 1},
      {"the empty item", 0, 0},
      {"an unknown sub-array", 99, 0},
  };
  for (const TCase& c : cases) {
    THWInvListFixture f;
    HWChooseSubArray(f.list, f.Inv(1), 1, c.subArrayID);
    EXPECT_EQ(f.Inv(1).HWStringsID[1], c.first) << c.name;
    // Both former strings are free, and the input refers to neither of them any more.
    EXPECT_EQ(f.Inv(1).HWStrings2ID[1], 0) << c.name;
    EXPECT_EQ(f.Owner(2), -1) << c.name;
    if (c.first != 1) {
      EXPECT_EQ(f.Owner(1), -1) << c.name;
    }
    if (c.first > 0) {
      EXPECT_EQ(f.Owner(c.first), 1) << c.name;
    }
    EXPECT_EQ(f.list.NStrings(), 5) << c.name;
  }
  // No free string of the first sub-array (its two strings on inverter 1): a third one is made for inverter 2.
  THWInvListFixture f;
  HWChooseSubArray(f.list, f.Inv(2), 1, 10);
  ASSERT_EQ(f.list.NStrings(), 6);
  const THWString& made = *f.list.HWStringByID(6);
  EXPECT_EQ(made.SubArrayID, 10);
  EXPECT_EQ(made.NoStringInSub, 3);
  EXPECT_EQ(made.InverterID, 2);
  EXPECT_EQ(f.Inv(2).HWStringsID[1], 6);
  EXPECT_EQ(f.Owner(3), -1);
}

TEST(InverterListRules, HuaweiStringsCountOfAnInput) {
  THWInvListFixture f;
  HWSetStringsOnInput(f.list, f.Inv(1), 1, 1);  // 2 -> 1 frees string 2
  EXPECT_EQ(f.Inv(1).HWStrings2ID[1], 0);
  EXPECT_EQ(f.Owner(2), -1);
  HWSetStringsOnInput(f.list, f.Inv(2), 1, 2);  // 1 -> 2 takes a free string of the west sub-array
  EXPECT_EQ(f.Inv(2).HWStrings2ID[1], 4);
  EXPECT_EQ(f.Owner(4), 2);
  EXPECT_EQ(f.Inv(2).NStrPerMPPT(1), 2);
  HWSetStringsOnInput(f.list, f.Inv(2), 2, 2);  // an input without a first string gets no second
  EXPECT_EQ(f.Inv(2).HWStrings2ID[2], 0);
}

TEST(InverterListRules, HuaweiCopyInsertedAndInverterDeleted) {
  THWInvListFixture f;
  f.list.AddInverter()->InverterID = 7;
  f.list.AddInverter()->InverterID = 5;
  f.list.UpdateNoInverters();
  // After the third of four: the copy is fourth, the former fourth fifth.
  THWInverter* copy = HWInsertCopy(f.list, 3);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(f.list.NInverters(), 5);
  EXPECT_EQ(f.list.HWInverter(4), copy);
  EXPECT_EQ(copy->NoInverter, 4);
  EXPECT_EQ(f.list.HWInverter(5)->InverterID, 5);
  EXPECT_EQ(f.list.HWInverter(5)->NoInverter, 5);
  EXPECT_EQ(copy->InverterID, 8);
  // A copy of the first inverter shares neither of its strings.
  copy = HWInsertCopy(f.list, 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->InverterModel, "SUN2000-10KTL-M1");
  EXPECT_EQ(copy->HWString(1, 1), nullptr);
  EXPECT_EQ(copy->HWString(1, 2), nullptr);
  EXPECT_EQ(f.list.NStrAttribPerSubarray(10), 2);
  EXPECT_EQ(HWInsertCopy(f.list, 9), nullptr);

  EXPECT_TRUE(HWDeleteInverter(f.list, 1));
  EXPECT_EQ(f.Owner(1), -1);
  EXPECT_EQ(f.Owner(2), -1);
  EXPECT_EQ(f.Owner(3), 2);
  EXPECT_EQ(f.list.HWInverter(1), copy);
  EXPECT_EQ(copy->NoInverter, 1);
  EXPECT_FALSE(HWDeleteInverter(f.list, 9));
}

}  // namespace
}  // namespace tarvik::ui
