// Huawei strings, inverters, rules and checks; Sungrow rules.
#include <gtest/gtest.h>

#include <fstream>

#include "../../common/temp_folder.h"
#include "project/vendor/huawei.h"
#include "project/vendor/rules_checks.h"
#include "project/vendor/sungrow_rules.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "project/project_fakes.h"
#include "vendor_fakes.h"

namespace tarvik {
namespace {

using test::TFakeVendorArray;
using test::TFakeVendorSA;

std::string WriteFile(const test::TTempFolder& dir, const std::string& name, const std::string& text) {
  std::ofstream(dir.File(name)) << text;
  return dir.File(name);
}

// The program's texts for the message checks; the global texts are left as they were found.
struct TTextsLoaded {
  bool own = GlobalTexts == nullptr;
  TTextsLoaded() {
    if (!own) return;
    GlobalTexts = std::make_unique<TTexts>();
    EXPECT_EQ(GlobalTexts->ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  }
  ~TTextsLoaded() {
    if (own) GlobalTexts.reset();
  }
};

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
  EXPECT_DOUBLE_EQ(l.MaxVoltagePerString("SUN2000-10KTL-M1", "SUN2000-450W-P2"), 600);
  EXPECT_DOUBLE_EQ(l.MaxVoltagePerString("SUN2000-10KTL-M1", "MERC-1300W"), 1080);
  EXPECT_EQ(l.MaxVoltagePerString("SUN2000-10KTL-M1", "Other"), 0.0);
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
  // By components: their commercial models; an absent optimizer has no kind, an absent inverter no model.
  const TRulesComponent inv{"SUN2000-10KTL-M1", "Huawei Technologies", 2}, opt{"SUN2000-450W-P2", "Huawei", 0};
  EXPECT_EQ(l.GetLine(&inv, &opt), l.GetLine("SUN2000-10KTL-M1", "SUN2000-450W-P2"));
  EXPECT_NE(l.GetLine(&inv, &opt), "");
  EXPECT_EQ(l.GetLine(&inv, nullptr), "");
  EXPECT_EQ(l.GetLine(nullptr, &opt), "");
}

// A missing rules file: every look-up answers no line, and tries the file again, so that the rules are found
// once the file is there.
TEST(HuaweiRules, AMissingFileIsTriedAgainByEachLookUp) {
  test::TTempFolder dir;
  const std::string saved = RuntimeEnv().DataROPath;
  RuntimeEnv().DataROPath = dir.Dir();
  THWInverterList l;
  EXPECT_EQ(l.isAllowed("SUN2000-10KTL-M1", "SUN2000-450W-P2"), 1);
  WriteFile(dir, THWInverterList::kFileName, HuaweiRules(kHead));
  EXPECT_EQ(l.isAllowed("SUN2000-10KTL-M1", "SUN2000-450W-P2"), 2);
  RuntimeEnv().DataROPath = saved;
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

// The array-wide number of an input's first string: the 2 strings of "A" and the 3 of the plain sub-array come
// first, then those of "B" input by input, each input's first and second string; inverter 1 takes string 1 and 2
// of "A" on input 1, then inputs 2 and 3 take two strings of "B" each, inverter 2 two inputs of two more.
TEST_F(THuaweiFixture, FirstStringOfAnInputInTheArraysNumbering) {
  AddHW("A", 2);
  a.Add("plain").NStr = 3;
  a.SAs.back()->Opt = false;
  AddHW("B", 8);
  l.CreateHWStringsList();
  ASSERT_EQ(l.NStrings(), 10);
  // As the automatic attribution places them: B's strings 1 and 2 first on inputs 2 and 3, 3 and 4 second.
  THWInverter& i1 = *l.AddInverter();
  i1.HWStringsID[1] = 1;
  i1.HWStrings2ID[1] = 2;
  i1.HWStringsID[2] = 3;
  i1.HWStrings2ID[2] = 5;
  i1.HWStringsID[3] = 4;
  i1.HWStrings2ID[3] = 6;
  THWInverter& i2 = *l.AddInverter();
  i2.HWStringsID[1] = 7;
  i2.HWStrings2ID[1] = 9;
  i2.HWStringsID[2] = 8;
  i2.HWStrings2ID[2] = 10;
  l.UpdateNoInverters();
  const struct {
    int32_t Inverter, Input, Expected;
  } cases[] = {{1, 1, 1}, {1, 2, 6}, {1, 3, 8}, {1, 4, 0}, {2, 1, 10}, {2, 2, 12}, {2, 3, 0}, {3, 1, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(l.NoStringInMainArray(c.Inverter, c.Input), c.Expected) << c.Inverter << "/" << c.Input;
}

// Optimizers counted by their kind: 10 in series on 3 "SUN" strings and 2 "MERC" strings. The AC power of a string
// is its input's share of the inverter: 10 kW x 4 kW / 12 kW = 3.333 kW for each string of the three on one inverter.
// The log's description: three 4 kW strings of sub-array "A" (ID 10) on one 10 kW inverter, input 1 taking strings
// 1 and 3, input 2 string 2: 12 kW / 10 kW = 1.20; before the inverters are made the strings are not attributed.
// Columns of fixed width, strings (bit 0) and inverters (bit 1).
TEST_F(THuaweiFixture, TheDescriptionNamesEachInverterAndString) {
  Rules();
  AddHW("A", 3).PConv = 10;
  l.CreateHWStringsList();
  EXPECT_EQ(l.DisplayStr(0), "Huawei optimizer management\r\n");
  // Per string: sub-array ID, optimizers in series, number in its sub-array, inverter ID, the inverter's inputs
  // used and the input holding it (-1: none yet).
  const std::string strings = l.DisplayStr(1);
  EXPECT_NE(strings.find("StringsList, count = 3\r\n"), std::string::npos) << strings;
  EXPECT_NE(strings.find("\r\n   2    2  SUN2000-10KTL-M1"), std::string::npos) << strings;
  EXPECT_NE(strings.find("    10    10     2    -1    -1    -1\r\n"), std::string::npos) << strings;
  l.SortHWStringsList();
  l.CreateHWInverterList();
  const std::string s = l.DisplayStr(3);
  EXPECT_NE(s.find("InvertersList, count = 1\r\n"), std::string::npos) << s;
  // Inverter 1: first strings 1 and 2, string 3 second on input 1, both inputs of sub-array 10 (its strings 1
  // and 2 first), 12 kW / 10 kW.
  EXPECT_NE(s.find("\r\n   1    1 SUN2000-10KTL-M1"), std::string::npos) << s;
  EXPECT_NE(s.find("   1   2   0   0|   3   0   0   0|  10  10   0   0|   1   2   0   0|   1.20\r\n"), std::string::npos)
      << s;
  EXPECT_NE(s.find("    10    10     3     1     2     1\r\n"), std::string::npos) << s;
  // Bit 1 alone: the inverters without the strings.
  EXPECT_EQ(l.DisplayStr(2).find("StringsList"), std::string::npos);
  EXPECT_NE(l.DisplayStr(2).find("InvertersList"), std::string::npos);
}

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

// A second Huawei sub-array "B" beside "A" in the check cases (no strings: absent).
struct TSecondSA {
  int32_t strings = 0;
  int32_t inputs = 1;
  int32_t nOpt = 10;
  double modP = 400;
  const char* inverter = "SUN2000-10KTL-M1";
};

TEST_F(THuaweiFixture, Checks) {
  const TTextsLoaded texts;
  Rules();
  struct TCase {
    const char* name;
    // First strings of inputs 1 to 4, then second strings of inputs 1 to 4; the ids number A's strings first.
    std::vector<std::array<int32_t, 8>> inverters;
    int32_t declaredStrings;
    double pConv;
    TErrorCode expected;
    tErrorSeverity severity;
    int32_t inputs = 2;  // inputs declared by A
    const char* optimizer = "SUN2000-450W-P2";
    TSecondSA b = {};
    bool oldDefinition = false;
    uint32_t options = 0;
    const char* advice = "";
    const char* message = nullptr;  // checked when given
  };
  // Strings of 4 kW on a 10 kW inverter unless said otherwise. The rules give the DC/AC ratio 0.6 to 1.2 for two
  // "SUN" inputs and 0.7 to 1.3 for three, up to 1.4 for three "MERC" inputs (no lower limit).
  const TCase cases[] = {
      {"no inverter", {}, 2, 10, efSAO_HWStringNotDef, esFatal},
      {"consistent", {{1, 2, 0, 0, 0}}, 2, 10, ecNone, esNone},
      {"missing string", {{1, 9, 0, 0, 0}}, 2, 10, efSAO_HWStringNotExists, esFatal},
      {"string twice", {{1, 2, 0, 0, 0}, {2, 0, 0, 0, 0}}, 2, 10, efSAO_HWStringsDoubled, esFatal, 2,
       "SUN2000-450W-P2", {}, false, 0, "Please open the \"strings attribution\" and reinitialize the inverter list."},
      {"declared strings differ", {{1, 0, 0, 0, 0}}, 2, 10, efSAO_SENStrSA_NE_NStrInv, esFatal, 1},
      {"ratio above the limit", {{1, 2, 0, 0, 3}}, 3, 9, efSAO_HWPnomRatio_GT_Max, esFatal, 2, "SUN2000-450W-P2", {},
       false, 0, "Try to use shorter strings for using more MPPT inputs"},
      {"ratio below the limit", {{1, 2, 0, 0, 0}}, 2, 20, ewSAO_HWPnomRatio_LT_Min, esWarning},
      // "MERC" optimizers: one string per input, exactly.
      {.name = "MERC, strings as inputs", .inverters = {{1, 2, 3, 0}}, .declaredStrings = 3, .pConv = 10,
       .expected = ecNone, .severity = esNone, .inputs = 3, .optimizer = "MERC-1300W"},
      {.name = "MERC, more strings than inputs", .inverters = {{1, 2, 3, 0}}, .declaredStrings = 3, .pConv = 10,
       .expected = efSAO_HWNStrNENMPPT, .severity = esFatal, .inputs = 2, .optimizer = "MERC-1300W",
       .message = "Huawei: the number of MPPT inputs is not equal to the number of strings ()"},
      {.name = "MERC, fewer strings than inputs, other sub-array", .inverters = {{2, 3, 0, 0}, {1, 0, 0, 0}},
       .declaredStrings = 1, .pConv = 10, .expected = efSAO_HWNStrNENMPPT, .severity = esFatal, .inputs = 1,
       .optimizer = "MERC-1300W", .b = {.strings = 2, .inputs = 3},
       .message = "Huawei: the number of MPPT inputs is not equal to the number of strings (, sub-array \"B\")"},
      // "SUN" optimizers: at most two strings per input; 16 kW on 15 kW stays within the ratio of two inputs.
      {.name = "SUN, two strings per input", .inverters = {{1, 2, 0, 0, 3, 4}}, .declaredStrings = 4, .pConv = 15,
       .expected = ecNone, .severity = esNone},
      {.name = "SUN, five strings on two inputs", .inverters = {{1, 2, 0, 0, 3, 4}}, .declaredStrings = 5,
       .pConv = 15, .expected = efSAO_HWNStrGT2MPPT, .severity = esFatal,
       .message = "Huawei: the number of strings is greater than twice the number of MPPT inputs ()"},
      {.name = "SUN, three strings on one input, other sub-array", .inverters = {{1, 2, 0, 0}, {3, 0, 0, 0}},
       .declaredStrings = 2, .pConv = 10, .expected = efSAO_HWNStrGT2MPPT, .severity = esFatal,
       .b = {.strings = 3, .inputs = 1}, .message = "Huawei: the number of strings is greater than twice the number of MPPT inputs (, sub-array \"B\")"},
      // Every input's sub-array must use the inverter's model, compared without case and outer spaces.
      {.name = "same model spelt otherwise", .inverters = {{1, 2, 3, 0}}, .declaredStrings = 2, .pConv = 10,
       .expected = ecNone, .severity = esNone, .b = {.strings = 1, .inverter = " sun2000-10ktl-m1 "}},
      {.name = "another model on input 3", .inverters = {{1, 2, 3, 0}}, .declaredStrings = 2, .pConv = 10,
       .expected = efSAO_HWInvalidInverter, .severity = esFatal, .b = {.strings = 1, .inverter = "SUN2000-8KTL-M1"},
       .message = "Sub-array \"B\" has another inverter 1"},
      {.name = "another model on two inverters: the last is named", .inverters = {{1, 3, 0, 0}, {2, 4, 0, 0}},
       .declaredStrings = 2, .pConv = 10, .expected = efSAO_HWInvalidInverter, .severity = esFatal,
       .b = {.strings = 2, .inputs = 2, .inverter = "SUN2000-8KTL-M1"},
       .message = "Sub-array \"B\" has another inverter 2"},
      // Inputs declared against inputs attributed: A's two strings share input 1.
      {.name = "inputs differ", .inverters = {{1, 0, 0, 0, 2}}, .declaredStrings = 2, .pConv = 10,
       .expected = efSAO_SENMPPTSA_NE_NMPPTInv, .severity = esFatal},
      {.name = "inputs differ, dialog", .inverters = {{1, 0, 0, 0, 2}}, .declaredStrings = 2, .pConv = 10,
       .expected = efSAO_SENMPPTSA_NE_NMPPTInv, .severity = esFatal, .options = 2,
       .advice = "Open the strings configuration tool. "},
      {.name = "inputs differ, dialog and reinitialisation", .inverters = {{1, 0, 0, 0, 2}}, .declaredStrings = 2,
       .pConv = 10, .expected = efSAO_SENMPPTSA_NE_NMPPTInv, .severity = esFatal, .options = 2 | 4096,
       .advice = "Reinitialize the inverter list. "},
      {.name = "inputs differ on both sub-arrays", .inverters = {{1, 0, 0, 0, 2}, {3, 0, 0, 0, 4}},
       .declaredStrings = 2, .pConv = 10, .expected = efSAO_SENMPPTSA_NE_NMPPTInv, .severity = esFatal,
       .b = {.strings = 2, .inputs = 2},
       .message = "Sub-arrays A, B: the number of MPPT inputs of the inverter list is not equal to the sub-array's. "},
      // String powers on one inverter: 4 kW beside 15 x 399 W = 5.985 kW or 15 x 401 W = 6.015 kW.
      {.name = "string powers 1.985 kW apart", .inverters = {{1, 2, 0, 0}}, .declaredStrings = 1, .pConv = 10,
       .expected = ecNone, .severity = esNone, .inputs = 1, .b = {.strings = 1, .nOpt = 15, .modP = 399}},
      {.name = "string powers 2.015 kW apart", .inverters = {{1, 2, 0, 0}}, .declaredStrings = 1, .pConv = 10,
       .expected = efSAO_HWStringPowerDiff, .severity = esFatal, .inputs = 1,
       .b = {.strings = 1, .nOpt = 15, .modP = 401}, .message = "Huawei inverter 1: the string powers differ by more than 2000 W"},
      // An old definition turns errors and warnings into one information; the lower ratio is looked at after.
      {.name = "old definition, consistent", .inverters = {{1, 2, 0, 0, 0}}, .declaredStrings = 2, .pConv = 10,
       .expected = ecNone, .severity = esNone, .oldDefinition = true},
      {.name = "old definition, string powers apart", .inverters = {{1, 2, 0, 0}}, .declaredStrings = 1,
       .pConv = 10, .expected = eiSAO_IsOldHuawei, .severity = esInfo, .inputs = 1,
       .b = {.strings = 1, .nOpt = 15, .modP = 401}, .oldDefinition = true, .message = "This variant uses an old Huawei configuration"},
      // The string left (4 kW on 5 kW, one input) is within 0.5 to 1.4.
      {.name = "old definition, missing string", .inverters = {{1, 9, 0, 0, 0}}, .declaredStrings = 2, .pConv = 5,
       .expected = eiSAO_IsOldHuawei, .severity = esInfo, .oldDefinition = true},
      {.name = "old definition, ratio below the limit", .inverters = {{1, 2, 0, 0, 0}}, .declaredStrings = 2,
       .pConv = 20, .expected = ewSAO_HWPnomRatio_LT_Min, .severity = esWarning, .oldDefinition = true},
  };
  for (const TCase& c : cases) {
    TFakeVendorArray arr;
    arr.OldHW = c.oldDefinition;
    THWInverterList list(&arr);
    list.HWRulesListLines = l.HWRulesListLines;
    auto addSA = [&](const char* name, int32_t strings, int32_t inputs, const char* inverter) -> TFakeVendorSA& {
      TFakeVendorSA& sa = arr.Add(name);
      sa.InvModel = inverter;
      sa.InvManuf = "Huawei";
      sa.OptModel = c.optimizer;
      sa.OptKind = opHuawei;
      sa.NStr = strings;
      sa.NMPPT = inputs;
      sa.PConv = c.pConv;
      return sa;
    };
    addSA("A", c.declaredStrings, c.inputs, "SUN2000-10KTL-M1");
    if (c.b.strings > 0) {
      TFakeVendorSA& b = addSA("B", c.b.strings, c.b.inputs, c.b.inverter);
      b.NOpt = c.b.nOpt;
      b.ModP = c.b.modP;
    }
    list.CreateHWStringsList();
    for (const auto& ids : c.inverters) {
      THWInverter& inv = *list.AddInverter();
      inv.NoInverter = inv.InverterID = list.NInverters();
      inv.InverterModel = "SUN2000-10KTL-M1";
      for (size_t i = 1; i <= 4; ++i) {
        inv.HWStringsID[i] = ids[i - 1];
        inv.HWStrings2ID[i] = ids[i + 3];
      }
    }
    list.SetIDHWInverterList();
    const tErrorRec rec = list.VerifHWInverters(c.options);
    EXPECT_EQ(rec.ErrCode, c.expected) << c.name;
    EXPECT_EQ(rec.GetSeverity(), c.severity) << c.name;
    EXPECT_EQ(rec.EAdvice, c.advice) << c.name;
    if (c.message != nullptr) {
      EXPECT_EQ(rec.EMessage, c.message) << c.name;
    }
  }
}

// Which sub-arrays the dialog offers for an inverter's input: same inverter model (case and spaces aside) and a
// rules line for the pair; with the limits, 4 to 25 optimizers a string ("SUN" line) or 6 to 50 ("MERC" line) and
// at most 10000 W (13000 W) a string.
TEST_F(THuaweiFixture, SubArraysSuitedToAnInverter) {
  Rules();
  THWInverter& inv = *l.AddInverter();
  inv.InverterModel = "SUN2000-10KTL-M1";
  struct TCase {
    const char* name;
    const char* invModel;
    const char* optModel;
    int32_t nOpt;
    double modP;
    bool hasInverter, suited, suitedWithLimits;
  };
  const TCase cases[] = {
      {"same model", "SUN2000-10KTL-M1", "SUN2000-450W-P2", 10, 400, true, true, true},
      {"case and spaces", "  sun2000-10ktl-m1 ", "SUN2000-450W-P2", 10, 400, true, true, true},
      {"other inverter model", "SUN2000-20KTL-M1", "SUN2000-450W-P2", 10, 400, true, false, false},
      {"no inverter", "SUN2000-10KTL-M1", "SUN2000-450W-P2", 10, 400, false, false, false},
      {"optimizer without rules", "SUN2000-10KTL-M1", "Other", 10, 400, true, false, false},
      {"26 optimizers", "SUN2000-10KTL-M1", "SUN2000-450W-P2", 26, 300, true, true, false},
      {"3 optimizers", "SUN2000-10KTL-M1", "SUN2000-450W-P2", 3, 400, true, true, false},
      {"11000 W string", "SUN2000-10KTL-M1", "SUN2000-450W-P2", 10, 1100, true, true, false},
      {"MERC line, 12000 W", "SUN2000-10KTL-M1", "MERC-1300W", 10, 1200, true, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeVendorSA sa;
    sa.InvModel = c.invModel;
    sa.Inv = c.hasInverter;
    sa.OptModel = c.optModel;
    sa.OptKind = opHuawei;
    sa.NOpt = c.nOpt;
    sa.ModP = c.modP;
    EXPECT_EQ(inv.IsSubArraySuited(&sa, false), c.suited);
    EXPECT_EQ(inv.IsSubArraySuited(&sa, true), c.suitedWithLimits);
  }
  EXPECT_FALSE(inv.IsSubArraySuited(nullptr, false));
}

// A second string on an input of a 10 kW inverter with two 4 kW "SUN" strings: the inputs the rules allow (2),
// the second strings already on earlier inputs and this one make the strings counted against the DC/AC limit.
TEST_F(THuaweiFixture, SecondStringWithinTheRatioLimit) {
  Rules();
  AddHW("A", 3).PConv = 10;
  l.CreateHWStringsList();
  THWInverter& inv = *l.AddInverter();
  inv.NoInverter = inv.InverterID = 1;
  inv.InverterModel = "SUN2000-10KTL-M1";
  inv.HWStringsID[1] = 1;
  inv.HWStringsID[2] = 2;
  l.SetIDHWInverterList();
  struct TCase {
    int32_t input, secondOnInput1;
    double limit;
    bool allowed;
  };
  const TCase cases[] = {
      {1, 0, 1.2, true},   // 3 strings: 12 kW on 10 kW
      {1, 0, 1.19, false},
      {2, 0, 1.2, true},
      {2, 3, 1.2, false},  // 4 strings: 1.6
      {2, 3, 1.6, true},
      {3, 0, 9.0, false},  // no string on input 3
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.input << " " << c.secondOnInput1 << " " << c.limit);
    inv.HWStrings2ID[1] = c.secondOnInput1;
    l.PNomRatioLim = c.limit;
    EXPECT_EQ(inv.Allows2ndString(c.input), c.allowed);
  }
  // The strings by input: none outside 1 to 4; any string number but 1 asks for the second string.
  inv.HWStrings2ID[1] = 3;
  EXPECT_EQ(inv.HWString(0, 1), nullptr);
  EXPECT_EQ(inv.HWString(5, 1), nullptr);
  ASSERT_NE(inv.HWString(1, 7), nullptr);
  EXPECT_EQ(inv.HWString(1, 7)->StringID, 3);
  // Each string's share of the 10 kW: 4 of the 12 kW of strings.
  EXPECT_NEAR(inv.PNomACPerString(2), 10.0 * 4 / 12, 1e-9);
  EXPECT_EQ(inv.PNomACPerString(3), 0.0);
  // Optimizers other than "SUN" (upper case) take no second string.
  inv.HWStrings2ID[1] = 0;
  l.PNomRatioLim = 9;
  for (const char* model : {"MERC-1300W", "sun2000-450W-P2"}) {
    a.SAs[0]->OptModel = model;
    EXPECT_FALSE(inv.Allows2ndString(1)) << model;
  }
}

// The strings of an inverter against the rules of its pair: first the power of a string, then its optimizers; the
// message names the limit passed and where.
TEST_F(THuaweiFixture, InverterInputsAgainstTheRules) {
  testing::ShippedTexts texts;
  Rules();
  struct TCase {
    double modP;
    int32_t nOpt;
    TErrorCode expected;
    const char* inMessage;
  };
  const TCase cases[] = {
      {400, 10, ecNone, ""},
      {1100, 10, efSAO_SEStringPowerHigh, "11000 W greater than the maximum 10000 W"},
      {1100, 30, efSAO_SEStringPowerHigh, "33000 W"},  // the power is checked first
      {300, 30, efSAO_NOpt_GT_NOptMax, "25"},          // 9000 W, but more than 25 optimizers
      {400, 3, efSAO_NOpt_LT_NOptMin, "4"},            // fewer than 4
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.modP << " " << c.nOpt);
    TFakeVendorArray arr;
    THWInverterList list(&arr);
    list.HWRulesListLines = l.HWRulesListLines;
    TFakeVendorSA& sa = arr.Add("Roof");
    sa.InvModel = "SUN2000-10KTL-M1";
    sa.OptModel = "SUN2000-450W-P2";
    sa.OptKind = opHuawei;
    sa.ModP = c.modP;
    sa.NOpt = c.nOpt;
    list.CreateHWStringsList();
    THWInverter& inv = *list.AddInverter();
    inv.NoInverter = inv.InverterID = 1;
    inv.InverterModel = "SUN2000-10KTL-M1";
    inv.HWStringsID[1] = 1;
    list.SetIDHWInverterList();
    const tErrorRec rec = inv.VerifInvInputs();
    EXPECT_EQ(rec.ErrCode, c.expected);
    EXPECT_NE(rec.EMessage.find(c.inMessage), std::string::npos) << rec.EMessage;
    if (c.expected != ecNone) {
      EXPECT_NE((rec.EMessage + rec.EContext).find("Roof"), std::string::npos) << rec.EMessage;
    }
  }
}

// One sub-array against the attribution, as the definition dialog shows it: 3 strings attributed on 2 inputs.
TEST_F(THuaweiFixture, SubArrayAgainstTheAttribution) {
  testing::ShippedTexts texts;
  Rules();
  TFakeVendorSA& sa = AddHW("A", 3);
  sa.NMPPT = 2;
  l.CreateHWStringsList();
  l.SortHWStringsList();
  l.CreateHWInverterList();
  ASSERT_EQ(l.NStrAttribPerSubarray(10), 3);
  struct TCase {
    const char* name;
    int32_t declaredStrings, declaredInputs;
    bool hasInverter;
    tOptimizerType kind;
    TErrorCode expected;
    const char* message;
  } const cases[] = {
      {"matching", 3, 2, true, opHuawei, eiGEN_Info, "OK"},
      {"one string in excess", 2, 2, true, opHuawei, ewGEN_Warn, "1 strings in excess"},
      {"two strings unused", 5, 2, true, opHuawei, ewGEN_Warn, "2 unused strings"},
      {"inputs differ", 3, 1, true, opHuawei, ewGEN_Warn, "Nb MPPT not matching"},
      {"no inverter", 3, 2, false, opHuawei, efGEN_Err, "Undefined inverter"},
      {"not Huawei", 3, 2, true, opSolarEdge, eiGEN_Info, "Not a Huawei architecture"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    sa.NStr = c.declaredStrings;
    sa.NMPPT = c.declaredInputs;
    sa.Inv = c.hasInverter;
    sa.OptKind = c.kind;
    const tErrorRec rec = l.CheckMatchWithSubArrays(1);
    EXPECT_EQ(rec.ErrCode, c.expected);
    EXPECT_NE(rec.EMessage.find(c.message), std::string::npos) << rec.EMessage;
  }
  EXPECT_EQ(l.CheckMatchWithSubArrays(2).ErrCode, efGEN_Err) << "no such sub-array";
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

// After editing, strings still attributed beyond what the sub-arrays declare are dropped from the end of the list,
// each with an error naming the sub-array of the dropped string; the strings are then not renumbered.
TEST_F(THuaweiFixture, CleaningDropsStringsBeyondTheSubArrays) {
  const TTextsLoaded texts;
  struct TCase {
    const char* name;
    int32_t declaredA, declaredB;  // after the edit; both start with 2 strings, all attributed
    TErrorCode expected;
    tErrorSeverity severity;
    const char* message;
    int32_t left;
  };
  const TCase cases[] = {
      {"nothing beyond", 2, 2, ecNone, esNone, "", 4},
      {"one string fewer in the last sub-array", 2, 1, efSAO_NoAssignedString, esFatal,
       "No string assigned in sub-array 20", 3},
      // The string dropped is the last of the list, whichever sub-array lost one.
      {"one string fewer in the first sub-array", 1, 2, efSAO_NoAssignedString, esFatal,
       "No string assigned in sub-array 20", 3},
      {"two strings fewer", 1, 1, efSAO_NoAssignedString, esFatal, "No string assigned in sub-array 20", 2},
  };
  for (const TCase& c : cases) {
    TFakeVendorArray arr;
    THWInverterList list(&arr);
    TFakeVendorSA& sa = arr.Add("A");
    TFakeVendorSA& sb = arr.Add("B");
    for (TFakeVendorSA* s : {&sa, &sb}) {
      s->InvModel = "SUN2000-10KTL-M1";
      s->OptKind = opHuawei;
      s->OptModel = "SUN2000-450W-P2";
      s->NStr = 2;
    }
    list.CreateHWStringsList();
    THWInverter& inv = *list.AddInverter();
    inv.HWStringsID = {0, 1, 2, 3, 4};
    list.SetIDHWInverterList();
    sa.NStr = c.declaredA;
    sb.NStr = c.declaredB;
    const tErrorRec rec = list.CleanHWStringsList();
    EXPECT_EQ(rec.ErrCode, c.expected) << c.name;
    EXPECT_EQ(rec.GetSeverity(), c.severity) << c.name;
    EXPECT_EQ(rec.EMessage, c.message) << c.name;
    ASSERT_EQ(list.NStrings(), c.left) << c.name;
    EXPECT_EQ(list.StringAt(c.left)->SubArrayID, c.left > 2 ? 20 : 10) << c.name;
  }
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
  EXPECT_DOUBLE_EQ(l.MaxVoltagePerString(&inv, &opt), 600);
  EXPECT_EQ(l.NOptMaxPerString(&inv, &opt), 25);
  EXPECT_FALSE(l.isInvExisting(&inv));
  EXPECT_TRUE(l.isInvExisting(&exact));
  EXPECT_EQ(TSGInverterList::NStrMaxPerInverter(&inv, &opt), 2);
  EXPECT_EQ(TSGInverterList::NStrMinPerInverter(&inv, &opt), 1);
  // Model texts alone find no line, even those of an allowed pair.
  EXPECT_EQ(l.GetLine(std::string("SG5.0RS-S"), std::string("SP600S")), "");
  const TRulesComponent none{"SH5.0RT", "Sungrow", 1};
  EXPECT_EQ(l.isAllowed(&none, &opt), 1);
  EXPECT_EQ(l.MaxVoltagePerString(&none, &opt), 0.0);
  TSGInverterList shipped;
  EXPECT_TRUE(shipped.ReadCSVFileFrom(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Sungrow_Rules.csv")
                  .HasNoErrorOrWarning());
}

TEST(SungrowRules, AMissingFileIsTriedAgainByEachLookUp) {
  test::TTempFolder dir;
  const std::string saved = RuntimeEnv().DataROPath;
  RuntimeEnv().DataROPath = dir.Dir();
  TSGInverterList l;
  const TRulesComponent inv{"SG5.0RS", "Sungrow", 1}, opt{"SP600", "", 0};
  EXPECT_EQ(l.isAllowed(&inv, &opt), 1);
  EXPECT_EQ(l.MaxPowerPerString(&inv, &opt), 0);
  // The file appears: the next look-up finds it.
  WriteFile(dir, TSGInverterList::kFileName, SungrowRules());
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
      {"Huawei", "SUN9999-FILLER", {}, true, ""},  // a rules model, but not under the rules' manufacturer
      // After the vendors' runs: not checked.
      {"Other", "Z", {}, true, ""},
      {"Huawei Technologies", "SUN2000-99KTL", {"Allows Optimizer MERC-1300W"}, true, ""},
      {"Sungrow Power Supply", "SG9.0RS", {"Allows Optimizer SP600S"}, true, ""},
  };
  TSGInverterList sg;
  sg.ReadCSVFileFrom(WriteFile(dir, "s.csv", SungrowRules()));
  const TRulesCheckReport s = CheckSungrowRules(sg, catalogue);
  // The Sungrow lines are looked up among the Sungrow inverters: SG5.0RS is found, SH10RT is not.
  EXPECT_NE(s.LinesReport.find("lNoLine =  1: SG5.0RS"), std::string::npos) << s.LinesReport;
  EXPECT_NE(s.LinesReport.find("SH10RT"), std::string::npos);
  EXPECT_EQ(s.LinesReport.find("SUN2000"), std::string::npos);
  // Every loaded Sungrow inverter with an "Allow" remark is listed; one the rules do not name says so.
  EXPECT_NE(s.RemarksReport.find("Inverter SG6.0RS" + std::string(28, ' ') +
                                 "Remarks = Remark = Allows Optimizer SP600S doesn't exist in the Sungrow Rules\r\n"),
            std::string::npos)
      << s.RemarksReport;
  EXPECT_NE(s.RemarksReport.find("Inverter SG5.0RS" + std::string(28, ' ') +
                                 "Remarks = Remark = Allows Optimizer SP600S\r\n"),
            std::string::npos)
      << s.RemarksReport;
  THWInverterList hw;
  hw.ReadHWRulesFrom(WriteFile(dir, "h.csv", HuaweiRules(kHead)));
  const TRulesCheckReport h = CheckHuaweiRules(hw, catalogue);
  // The rules name "SUN2000-10KTL", which the catalogue holds only as a longer model.
  EXPECT_NE(h.LinesReport.find("lField = SUN2000-10KTL                 Inverter not found"), std::string::npos)
      << h.LinesReport;
  EXPECT_NE(h.RemarksReport.find("SUN2000-50KTL"), std::string::npos) << h.RemarksReport;
  EXPECT_EQ(h.RemarksReport.find("SUN2000-10KTL-M1"), std::string::npos);
  EXPECT_NE(h.LinesReport.find("lField = SUN9999-FILLER                Inverter not found in GInverterList"),
            std::string::npos)
      << h.LinesReport;
  EXPECT_EQ(h.RemarksReport.find("SUN2000-99KTL"), std::string::npos) << h.RemarksReport;
  EXPECT_EQ(s.RemarksReport.find("SG9.0RS"), std::string::npos) << s.RemarksReport;
}

// A rules file the check reads itself and finds cut short is reported as the read's error and checked no further:
// its few lines would make every inverter look unregistered.
TEST(RulesChecks, AShortRulesFileStopsTheCheck) {
  const TTextsLoaded texts;
  test::TTempFolder dir;
  const std::string saved = RuntimeEnv().DataROPath;
  RuntimeEnv().DataROPath = dir.Dir();
  WriteFile(dir, THWInverterList::kFileName, "SUN2000-10KTL;2;3;4;25;1;2;10000;600;0;0;0;0;0;0;0;0\n");
  WriteFile(dir, TSGInverterList::kFileName, "SG5.0RS;SP600S;6;25;7.5;600\n");
  const std::vector<TCatalogueInverter> catalogue = {
      {"Huawei Technologies", "SUN2000-50KTL", {"Allows Optimizer MERC-1300W"}, true, ""},
      {"Sungrow Power Supply", "SG6.0RS", {"Allows Optimizer SP600S"}, true, ""},
  };
  THWInverterList hw;
  TSGInverterList sg;
  for (const TRulesCheckReport& r : {CheckHuaweiRules(hw, catalogue), CheckSungrowRules(sg, catalogue)}) {
    EXPECT_EQ(r.Result.ErrCode, efIOF_ErrorReadingFile);
    EXPECT_NE(r.Result.EMessage.find("only 1 lines read"), std::string::npos) << r.Result.EMessage;
    EXPECT_TRUE(r.LinesReport.empty()) << r.LinesReport;
    EXPECT_TRUE(r.RemarksReport.empty()) << r.RemarksReport;
  }
  RuntimeEnv().DataROPath = saved;
}

}  // namespace
}  // namespace tarvik
