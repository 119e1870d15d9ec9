// Huawei strings, inverters, rules and checks; Sungrow rules.
#include <gtest/gtest.h>

#include <fstream>

#include "../../common/temp_folder.h"
#include "project/vendor/huawei.h"
#include "project/vendor/rules_checks.h"
#include "project/vendor/sungrow_rules.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "vendor_fakes.h"

namespace tarvik {
namespace {

using test::TFakeVendorArray;
using test::TFakeVendorSA;

std::string WriteFile(const test::TTempFolder& dir, const std::string& name, const std::string& text) {
  std::ofstream(dir.File(name)) << text;
  return dir.File(name);
}

// 30 rules lines: the first ones for the cases, the rest filler.
std::string HuaweiRules(const std::string& head) {
  std::string t = "Inverter;NMPPT;Kinds;...\n" + head;
  for (int k = 0; k < 30; ++k) t += "SUN9999-FILLER;2;7;4;25;1;2;10000;600;0;0;0;0;0;0;0;0\n";
  return t;
}

const std::string kHead =
    "SUN2000-10KTL;2;3;4;25;1;2;10000;600;0.5;0.6;0.7;0.8;0;1.2;1.3;1.4\n"
    "SUN2000-10KTL;4;4;6;50;1;3;13000;1080;0;0;0;0;1.3;1.3;1.4;1.4\n";

TEST(HuaweiRules, OptimizerKinds) {
  struct TCase {
    const char* model;
    int32_t code;
  };
  const TCase cases[] = {{"SUN2000-450W-P2", 1}, {"SUN2000-600W-P", 2}, {"MERC-1300W-P", 4},
                         {"MERC-600W", 2},       {"", 0},                {"Other", 0}};
  for (const TCase& c : cases) EXPECT_EQ(THWInverterList::OptKindCode(c.model), c.code) << c.model;
}

TEST(HuaweiRules, LookUps) {
  test::TTempFolder dir;
  THWInverterList l;
  EXPECT_TRUE(l.ReadHWRulesFrom(WriteFile(dir, "h.csv", HuaweiRules(kHead))).HasNoErrorOrWarning());
  EXPECT_EQ(l.HWRulesListLines.size(), 32u);
  EXPECT_EQ(l.isAllowed("SUN2000-10KTL-M1", "SUN2000-450W-P2"), 2);
  EXPECT_EQ(l.isAllowed("SUN2000-10KTL-M1", ""), 1);  // no optimizer kind: no line
  EXPECT_EQ(l.NMPPTMaxPerInverter("SUN2000-10KTL-M1", "sun2000-450w-p2"), 2);  // column 2 for SUN optimizers
  EXPECT_EQ(l.NMPPTMaxPerInverter("SUN2000-10KTL-M1", "MERC-1300W"), 3);       // column 7 for the others
  EXPECT_EQ(l.NOptMaxPerString("SUN2000-10KTL-M1", "MERC-1300W"), 50);
  EXPECT_DOUBLE_EQ(l.MaxPowerPerString("SUN2000-10KTL-M1", "SUN2000-600W-P"), 10000);
  struct TCase {
    int32_t nMPPT;
    double min, max;
  };
  // Column 14 + n at 0 gives the list's limit; no rule for 0 inputs (the columns are those of 1 to 4 inputs).
  l.PNomRatioLim = 1.4;
  for (const TCase& c : {TCase{1, 0.5, 1.4}, TCase{2, 0.6, 1.2}, TCase{4, 0.8, 1.4}, TCase{0, 0, 1.4}, TCase{5, 0, 1.4}}) {
    EXPECT_DOUBLE_EQ(l.DC_AC_RatioMin("SUN2000-10KTL", "SUN2000-450W-P2", c.nMPPT), c.min) << c.nMPPT;
    EXPECT_DOUBLE_EQ(l.DC_AC_RatioMax("SUN2000-10KTL", "SUN2000-450W-P2", c.nMPPT), c.max) << c.nMPPT;
  }
  EXPECT_EQ(l.DC_AC_RatioMax("Other", "SUN2000-450W-P2", 2), 10);
}

TEST(HuaweiRules, MissingAndShortFiles) {
  test::TTempFolder dir;
  THWInverterList l;
  EXPECT_EQ(l.ReadHWRulesFrom(dir.File("none.csv")).ErrCode, efIOF_Generic_IOError);
  EXPECT_EQ(l.GetLine("SUN2000-10KTL", "SUN2000-450W-P2"), "");
  EXPECT_EQ(l.DC_AC_RatioMax("SUN2000-10KTL", "SUN2000-450W-P2", 2), 10);
  const tErrorRec rec = l.ReadHWRulesFrom(WriteFile(dir, "h.csv", kHead));
  EXPECT_EQ(rec.ErrCode, efIOF_ErrorReadingFile);
  EXPECT_NE(l.GetLine("SUN2000-10KTL", "SUN2000-450W-P2"), "");  // the short file's lines serve
  THWInverterList shipped;
  EXPECT_TRUE(shipped.ReadHWRulesFrom(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Huawei_Rules.csv")
                  .HasNoErrorOrWarning());
}

TEST(HuaweiInverter, StoredValue) {
  THWInverter inv;
  std::string old = "SUN2000-10KTL-M1,3,4,0,0";
  inv.ReadTagField(old);
  EXPECT_EQ(inv.InverterModel, "SUN2000-10KTL-M1");
  EXPECT_EQ(inv.HWStringsID[1], 3);
  EXPECT_EQ(inv.HWStringsID[2], 4);
  EXPECT_EQ(inv.HWStrings2ID[1], 0);
  EXPECT_EQ(inv.WriteTagField(), "SUN2000-10KTL-M1,3,4,0,0,0,0,0,0,");
  std::string full = "M,1,2,3,4,5,6,7,8,";
  inv.ReadTagField(full);
  EXPECT_EQ(inv.HWStrings2ID[4], 8);
  EXPECT_EQ(inv.NStrPerMPPT(1), 2);
  inv.HWStringsID[1] = 0;
  EXPECT_EQ(inv.NStrPerMPPT(1), 0);
  EXPECT_EQ(inv.NStrPerMPPT(5), 0);
}

struct THuaweiFixture : ::testing::Test {
  test::TTempFolder dir;
  TFakeVendorArray a;
  THWInverterList l{&a};
  TFakeVendorSA& AddHW(const std::string& name, int32_t strings, const std::string& opt = "SUN2000-450W-P2") {
    TFakeVendorSA& sa = a.Add(name);
    sa.InvModel = "SUN2000-10KTL-M1";
    sa.InvManuf = "Huawei Technologies";
    sa.OptModel = opt;
    sa.OptKind = opHuawei;
    sa.NStr = strings;
    sa.NOpt = 10;
    sa.ModP = 400;  // 4 kW strings
    sa.PConv = 10;
    sa.NbMPPT = 2;
    return sa;
  }
  void Rules() { l.ReadHWRulesFrom(WriteFile(dir, "h.csv", HuaweiRules(kHead))); }
};

TEST_F(THuaweiFixture, StringsFromTheSubArrays) {
  AddHW("A", 3);
  a.Add("not Huawei").OptKind = opSolarEdge;
  AddHW("B", 2);
  l.CreateHWStringsList();
  ASSERT_EQ(l.NStrings(), 5);
  const int32_t expected[] = {1, 2, 3, 1, 2};
  for (int32_t k = 1; k <= 5; ++k) {
    EXPECT_EQ(l.StringAt(k)->StringID, k);
    EXPECT_EQ(l.StringAt(k)->NoStringInSub, expected[k - 1]);
    EXPECT_EQ(l.StringAt(k)->InverterID, -1);
  }
  EXPECT_EQ(l.StringAt(4)->SubArrayID, 30);
  EXPECT_EQ(l.StringAt(1)->GetNextID(), 6);
}

TEST_F(THuaweiFixture, AutomaticAttribution) {
  Rules();
  AddHW("A", 3).PConv = 10;
  l.CreateHWStringsList();
  l.SortHWStringsList();
  l.CreateHWInverterList();
  // Two inputs with "SUN" optimizers: the first string opens an inverter, the second takes input 2, the third
  // becomes the second string of input 1 (12 kW on 10 kW: not above the 1.2 the rules give for two inputs).
  ASSERT_EQ(l.NInverters(), 1);
  const THWInverter& i1 = *l.HWInverter(1);
  EXPECT_EQ(i1.HWStringsID[1], 1);
  EXPECT_EQ(i1.HWStringsID[2], 2);
  EXPECT_EQ(i1.HWStrings2ID[1], 3);
  EXPECT_EQ(l.NStrAttribPerSubarray(10), 3);
  EXPECT_EQ(l.NMPPTPerSubArray(10), 2);
  EXPECT_NEAR(i1.PNomRatio(), 1.2, 1e-12);
  EXPECT_NEAR(l.PNomACTotSubArray(10), 10, 1e-9);
  // On a 9 kW inverter the third string would exceed the limit: it opens a second inverter.
  a.SAs[0]->PConv = 9;
  l.CreateHWStringsList();
  l.CreateHWInverterList();
  ASSERT_EQ(l.NInverters(), 2);
  EXPECT_EQ(l.HWInverter(1)->HWStrings2ID[1], 0);
  EXPECT_EQ(l.HWInverter(2)->HWStringsID[1], 3);
}

// Optimizers counted by their kind: 10 in series on 3 "SUN" strings and 2 "MERC" strings. The AC power of a string
// is its input's share of the inverter: 10 kW x 4 kW / 12 kW = 3.333 kW for each string of the three on one inverter.
TEST_F(THuaweiFixture, OptimizerCountAndPowerPerString) {
  Rules();
  AddHW("A", 3).PConv = 10;
  AddHW("B", 2, "MERC-1300W");
  a.Add("not Huawei").OptModel = "P404 EU";
  EXPECT_EQ(l.NOptimizers(1), 30);
  EXPECT_EQ(l.NOptimizers(2), 20);
  EXPECT_EQ(l.NOptimizers(3), 50);
  EXPECT_EQ(l.NOptimizers(0), 0);
  EXPECT_EQ(l.PNomPerString(10, 1), 0);  // no inverter yet
  a.SAs.pop_back();
  a.SAs.pop_back();
  l.CreateHWStringsList();
  l.SortHWStringsList();
  l.CreateHWInverterList();
  ASSERT_EQ(l.NInverters(), 1);
  for (int32_t s = 1; s <= 3; ++s) EXPECT_NEAR(l.PNomPerString(10, s), 10.0 * 4 / 12, 1e-9) << s;
  EXPECT_EQ(l.PNomPerString(10, 4), 0);
  EXPECT_EQ(l.PNomPerString(99, 1), 0);
}

TEST_F(THuaweiFixture, MercOptimizersTakeNoSecondString) {
  Rules();
  AddHW("A", 5, "MERC-1300W").PConv = 100;
  l.CreateHWStringsList();
  l.CreateHWInverterList();
  // Column 7: three inputs per inverter, no second strings.
  ASSERT_EQ(l.NInverters(), 2);
  EXPECT_EQ(l.HWInverter(1)->NMPPTUsed(), 3);
  for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(l.HWInverter(1)->HWStrings2ID[i], 0);
}

TEST_F(THuaweiFixture, StoredListRoundTrip) {
  RegisterVendorListElements();
  Rules();
  AddHW("A", 3).PConv = 10;
  l.CreateHWStringsList();
  l.CreateHWInverterList();
  auto out = TDOSStr::FromString("", dosCreate);
  l.Write(*out);
  const std::string text = out->Text();
  EXPECT_NE(text.find("HWInvInputsList, list of=1 THWInverter"), std::string::npos) << text;
  EXPECT_NE(text.find("HWInverter_1=SUN2000-10KTL-M1,1,2,0,0,3,0,0,0,"), std::string::npos) << text;
  THWInverterList r(&a);
  auto in = TDOSStr::FromString(text);
  r.Read(*in);
  r.CreateHWStringsList();
  r.SortHWStringsList();
  EXPECT_TRUE(r.SetIDHWInverterList().HasNoErrorOrWarning());
  EXPECT_EQ(r.isEqual(&l), 0u);
}

TEST_F(THuaweiFixture, CopyKeepsTheDesign) {
  Rules();
  AddHW("A", 3).PConv = 10;
  l.CreateHWStringsList();
  l.CreateHWInverterList();
  l.PNomRatioLim = 1.25;
  l.NManualModif = 2;
  TFakeVendorArray other;
  THWInverterList copy(&other);
  copy.CopyInst(l, &other);
  EXPECT_EQ(copy.PNomRatioLim, 1.25);
  EXPECT_EQ(copy.NManualModif, 2);
  EXPECT_EQ(copy.isEqual(&l), 0u);
  EXPECT_EQ(copy.HWInverter(1)->List, &copy);
  EXPECT_EQ(copy.HWRulesListLines.size(), l.HWRulesListLines.size());
}

TEST_F(THuaweiFixture, Checks) {
  Rules();
  struct TCase {
    const char* name;
    std::vector<std::array<int32_t, 5>> inverters;  // first strings of inputs 1 to 4, then a second string on 1
    int32_t declaredStrings;
    double pConv;
    TErrorCode expected;
  };
  // Strings of 4 kW; two inputs allow a DC/AC ratio from 0.6 to 1.2.
  const TCase cases[] = {
      {"no inverter", {}, 2, 10, efSAO_HWStringNotDef},
      {"consistent", {{1, 2, 0, 0, 0}}, 2, 10, ecNone},
      {"missing string", {{1, 9, 0, 0, 0}}, 2, 10, efSAO_HWStringNotExists},
      {"string twice", {{1, 2, 0, 0, 0}, {2, 0, 0, 0, 0}}, 2, 10, efSAO_HWStringsDoubled},
      {"declared strings differ", {{1, 0, 0, 0, 0}}, 2, 10, efSAO_SENStrSA_NE_NStrInv},
      {"ratio above the limit", {{1, 2, 0, 0, 3}}, 3, 9, efSAO_HWPnomRatio_GT_Max},
      {"ratio below the limit", {{1, 2, 0, 0, 0}}, 2, 20, ewSAO_HWPnomRatio_LT_Min},
  };
  for (const TCase& c : cases) {
    TFakeVendorArray arr;
    THWInverterList list(&arr);
    list.HWRulesListLines = l.HWRulesListLines;
    TFakeVendorSA& sa = arr.Add("A");
    sa.InvModel = "SUN2000-10KTL-M1";
    sa.InvManuf = "Huawei";
    sa.OptModel = "SUN2000-450W-P2";
    sa.OptKind = opHuawei;
    sa.NStr = c.declaredStrings;
    sa.NMPPT = 2;
    sa.PConv = c.pConv;
    list.CreateHWStringsList();
    sa.NMPPT = c.name == std::string("declared strings differ") ? 1 : 2;
    for (const auto& ids : c.inverters) {
      THWInverter& inv = *list.AddInverter();
      inv.NoInverter = inv.InverterID = list.NInverters();
      inv.InverterModel = "SUN2000-10KTL-M1";
      for (size_t i = 1; i <= 4; ++i) inv.HWStringsID[i] = ids[i - 1];
      inv.HWStrings2ID[1] = ids[4];
    }
    list.SetIDHWInverterList();
    EXPECT_EQ(list.VerifHWInverters(0).ErrCode, c.expected) << c.name;
  }
}

TEST_F(THuaweiFixture, DoubledStringsMessage) {
  THWInverter& inv = *l.AddInverter();
  inv.HWStringsID[1] = 4;
  inv.HWStrings2ID[2] = 4;
  const tErrorRec rec = l.CheckDoubleStringAttr();
  EXPECT_EQ(rec.ErrCode, efSAO_HWStringsDoubled);
  EXPECT_EQ(rec.EMessage, "One string strings doubled in the inverters list");
}

TEST_F(THuaweiFixture, CleanAndGiveBack) {
  TFakeVendorSA& sa = AddHW("A", 4);
  l.CreateHWStringsList();
  THWInverter& inv = *l.AddInverter();
  inv.NoInverter = inv.InverterID = 1;
  inv.HWStringsID = {0, 0, 1, 0, 2};
  inv.HWStrings2ID = {0, 0, 3, 0, 0};
  l.SetIDHWInverterList();
  l.UpDateSubArrays();
  EXPECT_EQ(inv.HWStringsID[1], 1);
  EXPECT_EQ(inv.HWStringsID[2], 2);
  EXPECT_EQ(inv.HWStrings2ID[1], 3);
  EXPECT_EQ(sa.NStr, 3);
  EXPECT_EQ(sa.NMPPT, 2);
  EXPECT_EQ(sa.NInv, 1);
  // The string left without inverter is removed by the cleaning.
  EXPECT_TRUE(l.CleanHWStringsList().HasNoErrorOrWarning());
  EXPECT_EQ(l.NStrings(), 3);
}

// ---- Sungrow ----

std::string SungrowRules() {
  std::string t = "Inverter;Optimizer;...\nsg5.0rs;SP600S;1;2;3;4\nSG5.0RS;SP600;6;25;6.5;600\n";
  for (int k = 0; k < 29; ++k) t += "SH10RT;SP600S;6;25;7.5;600\n";
  return t;
}

TEST(SungrowRules, LookUps) {
  test::TTempFolder dir;
  TSGInverterList l;
  EXPECT_TRUE(l.ReadCSVFileFrom(WriteFile(dir, "s.csv", SungrowRules())).HasNoErrorOrWarning());
  EXPECT_EQ(l.SGRulesListLines.size(), 30u);  // the lower-case line is not kept
  const TRulesComponent inv{"SG5.0RS-S", "Sungrow Power Supply", 2}, opt{"SP600S", "", 0};
  const TRulesComponent exact{"SG5.0RS", "Sungrow", 1}, foreign{"SG5.0RS", "Other", 1};
  EXPECT_EQ(l.isAllowed(&inv, &opt), 2);
  EXPECT_EQ(l.isAllowed(&foreign, &opt), 0);
  EXPECT_EQ(l.isAllowed(&inv, nullptr), 0);
  EXPECT_DOUBLE_EQ(l.MaxPowerPerString(&inv, &opt), 6500);
  EXPECT_EQ(l.NOptMaxPerString(&inv, &opt), 25);
  EXPECT_FALSE(l.isInvExisting(&inv));
  EXPECT_TRUE(l.isInvExisting(&exact));
  EXPECT_EQ(TSGInverterList::NStrMaxPerInverter(&inv), 2);
  const TRulesComponent none{"SH5.0RT", "Sungrow", 1};
  EXPECT_EQ(l.isAllowed(&none, &opt), 1);
  TSGInverterList shipped;
  EXPECT_TRUE(shipped.ReadCSVFileFrom(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Sungrow_Rules.csv")
                  .HasNoErrorOrWarning());
}

TEST(SungrowRules, MissingFileIsTriedOnce) {
  test::TTempFolder dir;
  const std::string saved = RuntimeEnv().DataROPath;
  RuntimeEnv().DataROPath = dir.Dir();
  TSGInverterList l;
  const TRulesComponent inv{"SG5.0RS", "Sungrow", 1}, opt{"SP600", "", 0};
  EXPECT_EQ(l.isAllowed(&inv, &opt), 1);
  EXPECT_EQ(l.MaxPowerPerString(&inv, &opt), 0);
  // The file appears: the look-ups do not go back to the disk each time, an explicit read does.
  WriteFile(dir, TSGInverterList::kFileName, SungrowRules());
  EXPECT_EQ(l.isAllowed(&inv, &opt), 1);
  EXPECT_TRUE(l.ReadCSVFile().HasNoErrorOrWarning());
  EXPECT_EQ(l.isAllowed(&inv, &opt), 2);
  RuntimeEnv().DataROPath = saved;
}

TEST(RulesChecks, CatalogueAgainstRules) {
  test::TTempFolder dir;
  const std::vector<TCatalogueInverter> catalogue = {
      {"Sungrow Power Supply", "SG5.0RS", {"Allows Optimizer SP600S"}, true, ""},
      {"Sungrow Power Supply", "SG6.0RS", {"Remark", "Allows Optimizer SP600S"}, true, ""},
      {"Huawei Technologies", "SUN2000-10KTL-M1", {"Allows Optimizer SUN2000-450W-P2"}, true, ""},
      {"Huawei Technologies", "SUN2000-50KTL", {"Allows Optimizer MERC-1300W"}, true, ""},
  };
  TSGInverterList sg;
  sg.ReadCSVFileFrom(WriteFile(dir, "s.csv", SungrowRules()));
  const TRulesCheckReport s = CheckSungrowRules(sg, catalogue);
  // The Sungrow lines are looked up among the Sungrow inverters: SG5.0RS is found, SH10RT is not.
  EXPECT_NE(s.LinesReport.find("lNoLine =  1: SG5.0RS"), std::string::npos) << s.LinesReport;
  EXPECT_NE(s.LinesReport.find("SH10RT"), std::string::npos);
  EXPECT_EQ(s.LinesReport.find("SUN2000"), std::string::npos);
  EXPECT_NE(s.RemarksReport.find("SG6.0RS"), std::string::npos);
  EXPECT_EQ(s.RemarksReport.find("SG5.0RS "), std::string::npos);
  THWInverterList hw;
  hw.ReadHWRulesFrom(WriteFile(dir, "h.csv", HuaweiRules(kHead)));
  const TRulesCheckReport h = CheckHuaweiRules(hw, catalogue);
  // The rules name "SUN2000-10KTL", which the catalogue holds only as a longer model.
  EXPECT_NE(h.LinesReport.find("lField = SUN2000-10KTL                 Inverter not found"), std::string::npos)
      << h.LinesReport;
  EXPECT_NE(h.RemarksReport.find("SUN2000-50KTL"), std::string::npos) << h.RemarksReport;
  EXPECT_EQ(h.RemarksReport.find("SUN2000-10KTL-M1"), std::string::npos);
}

}  // namespace
}  // namespace tarvik
