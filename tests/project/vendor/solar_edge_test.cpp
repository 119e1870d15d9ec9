// SolarEdge architecture: rules file, stored inverters, string distribution, feedback and checks.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../../common/temp_folder.h"
#include "project/vendor/huawei.h"
#include "project/vendor/rules_checks.h"
#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "project/vendor/solar_edge.h"
#include "shading/shading_log_capture.h"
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

// A rules section of 50 lines: two categories, then filler lines of a third.
std::string RulesText(const std::string& head) {
  std::string t = "# comment\nus_1phase;ignored;All;1;1;;;;;\n" + head;
  for (int k = 0; k < 50; ++k) t += (k == 0 ? "ROW_3phase" : "") + std::string(";SE27.6K;P850;14;30;1;2;11250;13500;\n");
  return t + "END\nROW_1phase;after the end;All;;;;;;;\n";
}

const std::string kTwoBlocks =
    "US_1phase;SE3000A-US;P370, p505;8;25;1;2;5250;5700;REM_3\n"
    ";SE3000A-US;All;9;20;1;2;;;\n"
    "ROW_1phase_H;SE5000H;P404;;12;1;2;5700;6000;REM_5\n"
    ";SE5000H;S440;;;1;2;;;  REM_5\n";

TEST(SolarEdgeRules, SectionAndBlocks) {
  test::TTempFolder dir;
  TSEInverterList l;
  const tErrorRec rec = l.ReadSolarEdgeRulesFrom(WriteFile(dir, "r.csv", RulesText(kTwoBlocks)));
  EXPECT_TRUE(rec.HasNoErrorOrWarning()) << rec.EMessage;
  ASSERT_EQ(l.SolarEdgeRules.size(), 54u);  // from the first "US" line to "END", both excluded of the others
  EXPECT_EQ(l.SolarEdgeRules.front().rfind("US_1phase", 0), 0u);
  struct TCase {
    TSolarEdgeInvKind kind;
    const char* optimizer;
    int32_t line;
  };
  const TCase cases[] = {
      {siUS_1phase, "P505 W", 1},      {siUS_1phase, "P370 W", 1},  {siUS_1phase, "S1200 W", 2},
      {siROW_1phase_H, "S440", 4},     {siROW_1phase_H, "P850", 0},  // the next block's lines do not count
      {siROW_3phase, "P850 W", 5},     {siNone, "P850", 0},          {siROW_1phase, "P404", 0},
  };
  for (const TCase& c : cases) EXPECT_EQ(l.SENoLineData(c.kind, c.optimizer), c.line) << c.optimizer;
  EXPECT_EQ(l.SEInverterKind("se5000h"), siROW_1phase_H);
  EXPECT_EQ(l.SEInverterKind("SE27.6K"), siROW_3phase);
  EXPECT_EQ(l.SEInverterKind("SE9999"), siNone);
}

TEST(SolarEdgeRules, ShortFileIsKeptAndNotReadAgain) {
  test::TTempFolder dir;
  TSEInverterList l;
  EXPECT_EQ(l.ReadSolarEdgeRulesFrom(WriteFile(dir, "r.csv", "US_1phase;A;All;;;;;;;\nEND\n")).ErrCode,
            efIOF_ErrorReadingFile);
  EXPECT_EQ(l.SolarEdgeRules.size(), 1u);
  EXPECT_TRUE(l.ReadSolarEdgeRules().HasNoErrorOrWarning());  // lines held: nothing read
  EXPECT_EQ(l.SEInverterKind("A"), siUS_1phase);
}

TEST(SolarEdgeRules, MissingFileIsNotReadAtEveryLookUp) {
  test::TTempFolder dir;
  TSEInverterList l;
  // A file that cannot be opened leaves the rules undefined (blocking), not a generic I/O failure.
  const tErrorRec rec = l.ReadSolarEdgeRulesFrom(dir.File("missing.csv"));
  EXPECT_EQ(rec.ErrCode, ebSAO_SERulesNotDefined);
  EXPECT_TRUE(rec.HasFatalError());
  EXPECT_EQ(l.SEInverterKind("SE5K"), siNone);
  EXPECT_EQ(l.SENoLineData(siROW_3phase, "P404"), 0);
  EXPECT_TRUE(l.SolarEdgeRules.empty());
}

TEST(SolarEdgeRules, ShippedFileFollowsTheLayout) {
  TSEInverterList l;
  const tErrorRec rec = l.ReadSolarEdgeRulesFrom(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/SolarEdge_Rules.csv");
  EXPECT_TRUE(rec.HasNoErrorOrWarning()) << rec.EMessage;
  EXPECT_EQ(l.SEInverterKind("SE27.6K"), siROW_3phase);
  EXPECT_GT(l.SENoLineData(siROW_3phase, "P850 W"), 0);
}

struct TSEFixture : ::testing::Test {
  test::TTempFolder dir;
  TFakeVendorArray a;
  TSEInverterList l{&a};
  void Rules() { l.ReadSolarEdgeRulesFrom(WriteFile(dir, "r.csv", RulesText(kTwoBlocks))); }
};

TEST_F(TSEFixture, StringLimitsFromTheRules) {
  Rules();
  TFakeVendorSA& sa = a.Add("A");
  sa.InvModel = "SE5000H";
  sa.OptModel = "S440";
  struct TCase {
    double modP;
    int32_t expected;
  };
  // Column 10 "REM_5" (here after spaces: not exactly the key) gives way to the voltage rule.
  EXPECT_EQ(l.SENOptSerieMin(1), 380 / 60 + 3);
  sa.OptModel = "P404";
  for (const TCase& c : {TCase{450, 24}, TCase{399.9, 29}, TCase{560, 22}}) {
    sa.ModP = c.modP;
    EXPECT_EQ(l.SENOptSerieMin(1), c.expected) << c.modP;
  }
  sa.InvModel = "SE3000A-US";
  sa.OptModel = "X";  // the "All" line: column 4 = 9
  EXPECT_EQ(l.SENOptSerieMin(1), 9);
  // A 208 V inverter needs at least 8.
  sa.InvModel = "SE-none";
  sa.VmppNom = 400;
  sa.OptVOut = 85;
  sa.VOutConv = 208;
  EXPECT_EQ(l.SENOptSerieMin(1), 8);
}

TEST_F(TSEFixture, LargestOptimizersPerString) {
  Rules();
  TFakeVendorSA& sa = a.Add("A");
  sa.InvModel = "SE3000A-US";
  sa.OptModel = "P370";  // line 1: string limit 5700 W, no column 5 limit below 25
  sa.ModP = 400;
  sa.PConv = 50;  // the AC power does not limit
  EXPECT_EQ(l.SENOptSerieMax(1, false), 14);  // 5700 / 400
  sa.PConv = 5;  // 5 kW x 1.35 / 400 W = 16: 14 stays
  EXPECT_EQ(l.SENOptSerieMax(1, false), 14);
  sa.OptModel = "S1200";  // line 2: no string power, column 5 = 20
  sa.PConv = 2;           // 2 kW x 1.35 / 400 W = 6
  EXPECT_EQ(l.SENOptSerieMax(1, false), 6);
}

TEST_F(TSEFixture, RatioLimitByCategoryAndPower) {
  Rules();
  TFakeVendorSA& sa = a.Add("A");
  struct TCase {
    const char* model;
    double power;
    double expected;
  };
  const TCase cases[] = {{"SE27.6K", 27.6, 1.75}, {"SE27.6K", 25, 1.35}, {"SE5000H", 5, 1.55}, {"unknown", 30, 1.75}};
  for (const TCase& c : cases) {
    sa.InvModel = c.model;
    sa.PConv = c.power;
    EXPECT_NEAR(l.SEPNomRatioMax(1), c.expected, 1e-12) << c.model;
  }
  EXPECT_NEAR(l.SEPNomRatioMax(0), 1.75, 1e-12);
}

// A high-power inverter on some sub-array; the last inverter holding a single string after a given inverter and
// sub-array.
TEST_F(TSEFixture, HighPowerInverterAndSingleStringInverters) {
  a.Add("A").PConv = 5;
  a.Add("B").PConv = 27.6;
  EXPECT_TRUE(l.HasHighPowerInv(20));
  EXPECT_FALSE(l.HasHighPowerInv(27.6));
  a.SAs[1]->Inv = false;
  EXPECT_FALSE(l.HasHighPowerInv(20));
  struct TInv {
    int32_t subArray, strings;
  } const invs[] = {{1, 1}, {2, 2}, {2, 1}, {1, 1}};
  for (const TInv& i : invs) l.AppendInverter(i.subArray)->NoSAStringsList.assign(static_cast<size_t>(i.strings), i.subArray);
  EXPECT_EQ(l.NextInvAlone(0, 0), 4);
  EXPECT_EQ(l.NextInvAlone(0, 1), 3);   // only sub-array 2: inverter 3 holds one string, inverter 2 two
  EXPECT_EQ(l.NextInvAlone(3, 0), 4);
  EXPECT_EQ(l.NextInvAlone(3, 1), 0);
  EXPECT_EQ(l.NextInvAlone(4, 0), 0);
}

// The powers a string is sized with: one module's reference power by sizing mode (the operating maximum falls back
// on the clear-sky power when the array has no power distribution; the configured mode is the clear-sky one), the
// rules' string power for no optimizer count, and the older optimizers sized by their sub-array's own count.
TEST_F(TSEFixture, StringPowersAndOlderOptimizers) {
  Rules();
  TFakeVendorSA& sa = a.Add("A");
  sa.InvModel = "SE3000A-US";
  sa.OptModel = "P370";  // line 1: 5250 W a string, at most 5700 W
  sa.ModP = 400;
  sa.ClearSky = 430;
  sa.NOpt = 10;
  const struct {
    tPRefSizingMode mode;
    double w;
  } refs[] = {{pfPNomSTC, 400}, {pfPMaxClearSky, 430}, {pfPMaxHisto, 430}, {pfNone, 430}};
  for (const auto& r : refs) EXPECT_DOUBLE_EQ(l.SEPNomPVRef(1, r.mode), r.w) << static_cast<int>(r.mode);
  EXPECT_DOUBLE_EQ(l.SEPNomPerString(1, 0), 5250);
  EXPECT_DOUBLE_EQ(l.SEPNomPerString(1, 12), 12 * 430);
  EXPECT_DOUBLE_EQ(l.SEPMaxPerString(1, 0), 5700);
  EXPECT_DOUBLE_EQ(l.SEPMaxPerString(1, 14), 14 * 430);
  EXPECT_TRUE(l.IsValidAssoc(1));
  sa.OptModel = "S1200";  // line 2: no string power
  EXPECT_FALSE(l.IsValidAssoc(1));
  EXPECT_DOUBLE_EQ(l.SEPNomPerString(1, 12), 12 * 430);
  struct TCase {
    const char* model;
    bool old;
  } const models[] = {{"OP250-LV", true}, {"PB250-AOB", true}, {"op250-LV", false}, {"P370", false}, {"O", false}};
  for (const TCase& c : models) {
    sa.OptModel = c.model;
    EXPECT_EQ(l.SEIsOptOld_BFV6_64(1), c.old) << c.model;
    // An older optimizer's string is its sub-array's own count of optimizers, whatever count is asked.
    if (c.old) {
      EXPECT_DOUBLE_EQ(l.SEPNomPerString(1, 3), 10 * 430) << c.model;
    }
  }
  sa.Opt = false;
  EXPECT_FALSE(l.SEIsOptOld_BFV6_64(1));
  EXPECT_FALSE(l.SEIsOptOld_BFV6_64(2)) << "no such sub-array";
  const struct {
    const char* inverter;
    const char* optimizer;
    bool allowed;
  } pairs[] = {{"SE3000A-US", "P370", true}, {"SE3000A-US", "S1200", true}, {"SE5000H", "P850", false},
               {"SE9999", "P370", false}};
  for (const auto& p : pairs) {
    EXPECT_EQ(l.SEIsInvAllowed(p.inverter, p.optimizer), p.allowed) << p.inverter << " " << p.optimizer;
    // The same by the category of the sub-array's own inverter.
    sa.InvModel = p.inverter;
    EXPECT_EQ(l.SEIsOptAllowed(1, p.optimizer), p.allowed) << p.inverter << " " << p.optimizer;
  }
}

TEST(SolarEdgeInverter, StoredValue) {
  struct TCase {
    const char* text;
    int32_t ref;
    std::vector<int32_t> strings;
  };
  // A 0 or a negative number names no sub-array: it is skipped, and the strings after it stay.
  const TCase cases[] = {{"5,", 5, {}}, {"3,1,1,2,", 3, {1, 1, 2}}, {"5,2,0,3,", 5, {2, 3}}, {"5,2,-1,3,", 5, {2, 3}},
                         {"5,2,x,3,", 5, {2}}};
  for (const TCase& c : cases) {
    TSEInverterInputs inv;
    std::string t = c.text;
    inv.ReadTagField(t);
    EXPECT_EQ(inv.NoSubArrayRef, c.ref) << c.text;
    EXPECT_EQ(inv.NoSAStringsList, c.strings) << c.text;
  }
  TSEInverterInputs inv;
  inv.NoSubArrayRef = 3;
  inv.NoSAStringsList = {1, 1, 2};
  EXPECT_EQ(inv.WriteTagField(), "3,1,1,2,");
}

TEST_F(TSEFixture, StoredListRoundTrip) {
  RegisterVendorListElements();
  a.Add("A");
  a.Add("B");
  l.PNomRatioLim = 1.3;
  l.AppendInverter(1)->NoSAStringsList = {1, 1, 2};
  l.AppendInverter(2)->NoSAStringsList = {2};
  auto out = TDOSStr::FromString("", dosCreate);
  l.Write(*out);
  const std::string text = out->Text();
  EXPECT_NE(text.find("SEInvInputsList, list of=2 TSEInverterInputs"), std::string::npos) << text;
  EXPECT_NE(text.find("SEInverter_1=1,1,1,2,"), std::string::npos) << text;
  TSEInverterList r(&a);
  auto in = TDOSStr::FromString(text);
  r.Read(*in);
  EXPECT_EQ(r.isEqual(&l), 0u);
  r.PNomRatioLim = 1.36;
  EXPECT_EQ(r.isEqual(&l), 64u);
}

TEST_F(TSEFixture, ListEditing) {
  for (const char* n : {"A", "B", "C"}) a.Add(n);
  l.AppendInverter(1)->NoSAStringsList = {1, 3};
  l.AppendInverter(2)->NoSAStringsList = {2, 3};
  l.AppendInverter(3)->NoSAStringsList = {3, 3};
  l.CreateInverter(7);
  ASSERT_EQ(l.NSEInverter(), 4);
  EXPECT_EQ(l.SEInverterInputs(4)->NoSubArrayRef, 3);
  l.CreateInverter(2);
  EXPECT_EQ(l.SEInverterInputs(2)->NoSubArrayRef, 2);
  EXPECT_EQ(l.SEInverterInputs(3)->NoSAStringsList, (std::vector<int32_t>{2, 3}));
  {
    // Each removal is kept in the log as an error, from the last inverter to the first, also outside debug mode.
    test::TTempFolder logDir;
    SetGlobalLog(std::make_unique<TLogFile>(logDir.Dir(), 16, 20, 5, 5));
    l.DeleteEmptyInverters();
    std::stringstream log;
    log << std::ifstream(GlobalLogFileName()).rdbuf();
    CloseGlobalLog();
    const std::string text = log.str();
    const size_t last = text.find("Inverter lNoInv = 5 empty, suppressed"), first = text.find("Inverter lNoInv = 2 empty, suppressed");
    ASSERT_NE(last, std::string::npos) << text;
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_LT(last, first);
  }
  ASSERT_EQ(l.NSEInverter(), 3);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(l.SEInverterInputs(k)->NoInvInputsID, k);
  EXPECT_EQ(l.NoStringInMainArray(2, 2), 1 + a.SAs[0]->NStr + a.SAs[1]->NStr + 1);
}

// The totals of the list by sub-array and by inverter file. Sub-arrays A and B (5 kW inverters SE5K.OND, strings of
// 10 x 400 W) and C (a 10 kW SE10K.OND); inverters 1 and 2 on A's model, 3 on C's.
TEST_F(TSEFixture, ListTotals) {
  TFakeVendorSA& sa = a.Add("A");
  sa.NStr = 3;
  a.Add("B").NStr = 2;
  TFakeVendorSA& c = a.Add("C");
  c.File = "SE10K.OND";
  c.PConv = 10;
  c.NStr = 2;
  EXPECT_EQ(l.PNomRatioAver(), 0.0) << "no inverter";
  EXPECT_EQ(l.NStringsOnInvMax(), 1);
  l.AppendInverter(1)->NoSAStringsList = {1, 1, 2};
  l.AppendInverter(2)->NoSAStringsList = {1, 2, 0};
  l.AppendInverter(3)->NoSAStringsList = {3, 3};
  // 28 kWp of modules on 5 + 5 + 10 kW.
  EXPECT_DOUBLE_EQ(l.PNomInvTot(), 20.0);
  EXPECT_DOUBLE_EQ(l.PNomRatioAver(), 28.0 / 20.0);
  EXPECT_EQ(l.SENInverter("SE5K.OND"), 2);
  EXPECT_EQ(l.SENInverter("se10k.ond"), 1);
  EXPECT_DOUBLE_EQ(l.SEPNomPV("SE5K.OND"), 20.0);
  EXPECT_EQ(l.SENOptParall("SE5K.OND"), 5);
  const struct {
    int32_t subArray, inverters, strings;
  } bySubArray[] = {{1, 2, 3}, {2, 2, 2}, {3, 1, 2}, {4, 0, 0}};
  for (const auto& b : bySubArray) {
    EXPECT_EQ(l.NInvConcOnSubArray(b.subArray), b.inverters) << b.subArray;
    EXPECT_EQ(l.NStringsDefOneSubArray(b.subArray), b.strings) << b.subArray;
  }
  const int32_t byInverter[] = {0, 3, 2, 2, 0};  // positions 0 to 4: out of range gives 0; an empty place is none
  for (int32_t k = 0; k <= 4; ++k) EXPECT_EQ(l.NStringsOnInverter(k), byInverter[k]) << k;
  EXPECT_EQ(l.NStringsOnInvMax(), 3);
  // Deleting renumbers the inverters after it; positions out of range are ignored.
  for (int32_t no : {0, 4}) l.DeleteInverter(no);
  ASSERT_EQ(l.NSEInverter(), 3);
  l.DeleteInverter(1);
  ASSERT_EQ(l.NSEInverter(), 2);
  EXPECT_EQ(l.SEInverterInputs(1)->NoSAStringsList, (std::vector<int32_t>{1, 2, 0}));
  EXPECT_EQ(l.SEInverterInputs(1)->NoInvInputsID, 1);
  EXPECT_EQ(l.SEInverterInputs(2)->NoInvInputsID, 2);
  EXPECT_DOUBLE_EQ(l.PNomRatioAver(), 28.0 / 15.0);
}

TEST_F(TSEFixture, EffectiveInvertersOfASubArray) {
  TFakeVendorSA& sa = a.Add("A");
  a.Add("B");
  sa.NStr = 3;
  l.AppendInverter(1)->NoSAStringsList = {1, 1};
  l.AppendInverter(1)->NoSAStringsList = {1, 2, 2, 2};
  EXPECT_NEAR(l.NInvEffOnSubArray(1), 1.25, 1e-12);
  EXPECT_TRUE(l.IsSubArrayShared(1));
  EXPECT_EQ(l.SENoInverter(1, 3), 2);
}

// ---- Distribution of the strings ----

struct TFillCase {
  std::vector<std::pair<int32_t, int32_t>> subArrays;  // strings, inverters
  int32_t nStringMax;
  double pConv;
  int32_t nOpt;
  std::vector<std::vector<int32_t>> expected;
};

TEST_F(TSEFixture, Fill) {
  // Strings of 10 x 400 W (4 kW) on 100 kW inverters never reach the ratio limit; strings of 12 x 400 W on a
  // 10 kW inverter (limit 1.35) refuse a third string.
  const TFillCase cases[] = {
      {{{10, 3}}, 4, 100, 10, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1}}},
      {{{10, 3}}, 10, 100, 10, {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}},
      {{{3, 1}, {3, 1}}, 4, 100, 10, {{1, 1, 1, 2}, {2, 2}}},
      {{{6, 1}}, 10, 10, 12, {{1, 1}, {1, 1}, {1, 1}}},
  };
  for (const TFillCase& c : cases) {
    TFakeVendorArray arr;
    for (auto [s, i] : c.subArrays) {
      TFakeVendorSA& sa = arr.Add("S");
      sa.NStr = s;
      sa.NInv = i;
      sa.PConv = c.pConv;
      sa.NOpt = c.nOpt;
      sa.File = "SE.OND";
    }
    TSEInverterList list(&arr);
    list.NStringMax = c.nStringMax;
    list.NManualModif = 3;
    list.FillSEInvInputList();
    ASSERT_EQ(list.NSEInverter(), static_cast<int32_t>(c.expected.size()));
    for (int32_t k = 1; k <= list.NSEInverter(); ++k)
      EXPECT_EQ(list.SEInverterInputs(k)->NoSAStringsList, c.expected[static_cast<size_t>(k - 1)]);
    EXPECT_EQ(list.NManualModif, 0);
    EXPECT_NEAR(list.PNomRatioLim, c.pConv > 25 ? 1.75 : 1.35, 1e-12);
  }
}

TEST_F(TSEFixture, FillWithoutInverterFileOrOldDefinition) {
  TFakeVendorSA& sa = a.Add("A");
  sa.File = " ";
  l.AppendInverter(1);
  l.SEInvListChecked = true;
  l.FillSEInvInputList();
  EXPECT_EQ(l.NSEInverter(), 0);
  EXPECT_FALSE(l.SEInvListChecked);
  sa.File = "SE.OND";
  a.OldSE = true;
  l.SEInvListChecked = true;
  l.FillSEInvInputList();
  EXPECT_EQ(l.NSEInverter(), 0);
  EXPECT_TRUE(l.SEInvListChecked);
}

TEST_F(TSEFixture, FeedbackToTheSubArrays) {
  TFakeVendorSA& s1 = a.Add("A");
  TFakeVendorSA& s2 = a.Add("B");
  l.AppendInverter(1)->NoSAStringsList = {1, 1, 2};
  l.AppendInverter(2)->NoSAStringsList = {2, 2};
  l.UpdateSubArraysFromInverters();
  EXPECT_EQ(s1.NStr, 2);
  EXPECT_EQ(s1.NInv, 1);
  EXPECT_EQ(s2.NStr, 3);
  EXPECT_EQ(s2.NInv, 2);
  EXPECT_EQ(s1.NModSerieSet, 10);
}

TEST_F(TSEFixture, ACPowerPerInput) {
  struct TCase {
    int32_t strings, inverters;
    double expected;
    bool warned;
  };
  // 10 kW inverters: 7 strings on 3 inverters get 10 / (7/3); fewer strings than inverters count 1 per inverter,
  // which the developer is warned of (outside debug mode: the error log).
  for (const TCase& c : {TCase{7, 3, 4.285714, false}, TCase{2, 3, 10, true}}) {
    TFakeVendorArray arr;
    TFakeVendorSA& sa = arr.Add("A");
    sa.PConv = 10;
    sa.NStr = c.strings;
    sa.NInv = c.inverters;
    TSEInverterList list(&arr);
    test::TTempFolder logDir;
    SetGlobalLog(std::make_unique<TLogFile>(logDir.Dir(), 16, 20, 5, 5));
    list.DispatchPNomAC_InMPPT();
    std::stringstream log;
    log << std::ifstream(GlobalLogFileName()).rdbuf();
    CloseGlobalLog();
    EXPECT_NEAR(sa.PAC, c.expected, 1e-6);
    EXPECT_TRUE(sa.PacComputed);
    EXPECT_EQ(log.str().find("|Err |MessageTest     |DispatchPNomAC_InMPP|Debug message: ") != std::string::npos,
              c.warned)
        << log.str();
  }
  // No inverter: nothing to divide by; the sub-array keeps its value (the check reports it).
  TFakeVendorArray arr;
  TFakeVendorSA& sa = arr.Add("A");
  sa.NInv = 0;
  sa.PAC = 2.5;
  TSEInverterList list(&arr);
  list.DispatchPNomAC_InMPPT();
  EXPECT_EQ(sa.PAC, 2.5);
  EXPECT_FALSE(sa.PacComputed);
}

TEST_F(TSEFixture, KindsOfInverters) {
  a.Add("A");
  for (auto s : {std::vector<int32_t>{1, 1}, {1, 2}, {1, 1}, {1, 2}, {1, 1}}) l.AppendInverter(1)->NoSAStringsList = s;
  l.FillSEInvKindList(1);
  EXPECT_EQ(l.NoSEInvKind, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(l.NSEInvKind, (std::vector<int32_t>{3, 2}));
  // The log text of the kinds, and of every inverter with its inputs' sub-arrays.
  EXPECT_EQ(l.DisplayStr(1 << 9, 0, {}),
            "List of kinds of  inverter and associalted strings\r\nFirst inverter of each kind      =     1,     2, "
            "\r\nNumber of inverters of each kind =     3,     2, \r\n");
  const std::string all = l.DisplayStr(1, 0, {});
  EXPECT_EQ(all.rfind("Contents of 5 inverters\r\nNoInv = 1  ", 0), 0u) << all;
  EXPECT_NE(all.find("NoInv = 2  SE5K, Inputs SubArrays =   1  2\r\n"), std::string::npos) << all;
  EXPECT_EQ(l.DisplayStr(1, 4, {}).rfind("NoInv = 4  ", 0), 0u);
  const std::string strings = l.DisplayStr(1 << 4, 0, {});
  EXPECT_NE(strings.find("SubArray #1, Inv = "), std::string::npos) << strings;
  EXPECT_NE(strings.find("  String #1    , NoInverter ="), std::string::npos) << strings;
}

// The log text of the optimizers the rules allow with an inverter: its category, then each allowed optimizer with
// its number in the database list and the rules line that allows it.
TEST_F(TSEFixture, AllowedOptimizersOfAnInverter) {
  Rules();
  const std::vector<std::pair<int32_t, std::string>> opts = {{1, "P370"}, {2, "S440"}, {3, "P404"}};
  EXPECT_EQ(l.AllowedOptimizersStr("SE5000H", opts),
            "Required Inverter name = SE5000H\r\nCategory = ROW_1phase_H\r\nAllowed optimizers for this Inverter:\r\n"
            "Optimizer no 2: S440                , SENoLineData = 4\r\n"
            "Optimizer no 3: P404                , SENoLineData = 3\r\n");
  const std::string none = l.AllowedOptimizersStr("XYZ", opts);
  EXPECT_NE(none.find("\r\nThe category is not defined"), std::string::npos) << none;
  EXPECT_EQ(none.find("Allowed optimizers"), std::string::npos) << none;
  // Through the list's log text (no database list of optimizers here: the category alone).
  EXPECT_EQ(l.DisplayStr(1 << 6, 0, "SE5000H").rfind("Required Inverter name = SE5000H\r\nCategory = ROW_1phase_H", 0),
            0u);
}

// ---- Checks ----

struct TCheckCase {
  const char* name;
  std::vector<std::vector<int32_t>> inverters;  // first value: reference sub-array
  tErrOptions options;
  bool oldDefinition;
  TErrorCode expected;
  TErrorCode advice;
  tErrorSeverity severity;
  int32_t nInvA = 1;  // inverters declared by sub-array A (2 strings)
  int32_t nInvC = 1;  // inverters of sub-array C: a SolarEdge inverter without SolarEdge optimizers
  bool seInvC = true;  // C's inverter is of the SolarEdge architecture (its maker is SolarEdge either way)
};

TEST_F(TSEFixture, ListChecks) {
  const TCheckCase cases[] = {
      {"consistent", {{1, 1, 1}, {2, 2, 2}}, {}, false, ecNone, ecNone, esNone},
      {"missing sub-array", {{1, 1, 7}, {2, 2, 2}}, {}, false, efSAO_SESubArrayNotExists, ecNone, esFatal},
      {"other inverter file", {{1, 1, 3}, {2, 2, 2}}, {}, false, efSAO_SEInvalidInverter, ecNone, esFatal},
      {"strings differ", {{1, 1}, {2, 2, 2}}, {}, false, efSAO_SENStrSA_NE_NStrInv, ecNone, esFatal},
      {"strings differ, dialog", {{1, 1}, {2, 2, 2}}, eoDialog, false, efSAO_SENStrSA_NE_NStrInv,
       eiSAO_OpenSEStringsConfigBtn, esFatal},
      {"strings differ, dialog and update", {{1, 1}, {2, 2, 2}}, {eoDialog, eoParam1}, false,
       efSAO_SENStrSA_NE_NStrInv, eiSAO_UpdateSubArrays, esFatal},
      {"old definition", {{1, 1, 1}, {2, 2, 2}}, eoDialog, true, eiSAO_SEOldConfig, eiSAO_SEOldConfig_Redef,
       esInfo},
      {"old definition, elsewhere", {{1, 1, 1}, {2, 2, 2}}, {}, true, eiSAO_SEOldConfig, eiSAO_SEOldConfig_Adv,
       esInfo},
      // Two strings cannot feed three inverters; two inverters are possible, but the list holds one.
      {"fewer strings than inverters", {{1, 1, 1}, {2, 2, 2}}, {}, false, efSAO_SENOptParLTNInv, ecNone, esFatal, 3},
      {"as many strings as inverters", {{1, 1, 1}, {2, 2, 2}}, {}, false, efSAO_SENInvSA_NE_NInvPhys, ecNone,
       esFatal, 2},
      {"strings spread over more inverters", {{1, 1}, {1, 1}, {2, 2, 2}}, {eoDialog, eoParam1}, false,
       efSAO_SENInvSA_NE_NInvPhys, eiSAO_UpdateSubArrays, esFatal},
      {"SolarEdge inverter left without inverters", {{1, 1, 1}, {2, 2, 2}}, {}, false, efSAO_SubArray_WO_SEInv,
       eiSAO_SupprSubArray, esFatal, 1, 0},
      // The maker alone does not make the architecture: only an inverter built for it needs its inverters.
      {"SolarEdge-made inverter of another architecture", {{1, 1, 1}, {2, 2, 2}}, {}, false, ecNone, ecNone, esNone,
       1, 0, false},
  };
  for (const TCheckCase& c : cases) {
    TFakeVendorArray arr;
    for (int k = 0; k < 2; ++k) {
      TFakeVendorSA& sa = arr.Add(k == 0 ? "A" : "B");
      sa.NStr = 2;
      sa.NInv = k == 0 ? c.nInvA : 1;
      sa.PConv = 10;
      sa.NOpt = 5;  // 2 kW strings: ratio 0.4 per inverter, far from the limits
    }
    TFakeVendorSA& other = arr.Add("C");
    other.File = "Other.OND";
    other.OptKind = opNone;
    other.NInv = c.nInvC;
    other.SEArchitecture = c.seInvC;
    arr.OldSE = c.oldDefinition;
    TSEInverterList list(&arr);
    list.NStringMax = 10;
    for (const auto& inv : c.inverters) list.AppendInverter(inv[0])->NoSAStringsList.assign(inv.begin() + 1, inv.end());
    const tErrorRec rec = list.VerifSEInverters(c.options);
    EXPECT_EQ(rec.ErrCode, c.expected) << c.name;
    EXPECT_EQ(rec.GetSeverity(), c.severity) << c.name;
    EXPECT_EQ(rec.EAdvice, c.advice == ecNone ? std::string() : GetErrorMessage(c.advice)) << c.name;
  }
}

// A list without inverters yet is not compared with its sub-arrays' strings and inverters.
TEST_F(TSEFixture, AListWithoutInvertersIsNotComparedWithTheSubArrays) {
  TFakeVendorArray arr;
  TFakeVendorSA& sa = arr.Add("A");
  sa.NStr = 2;
  sa.NInv = 1;
  sa.PConv = 10;
  sa.NOpt = 5;
  TSEInverterList list(&arr);
  list.NStringMax = 10;
  const tErrorRec rec = list.VerifSEInverters({});
  EXPECT_NE(rec.ErrCode, efSAO_SENStrSA_NE_NStrInv) << rec.EMessage;
  EXPECT_NE(rec.ErrCode, efSAO_SENInvSA_NE_NInvPhys) << rec.EMessage;
}

TEST_F(TSEFixture, LowArrayRatioWarning) {
  for (int32_t nStringMax : {3, 4}) {
    TFakeVendorArray arr;
    TFakeVendorSA& sa = arr.Add("A");
    sa.NStr = 2;
    sa.NInv = 1;
    sa.PConv = 10;
    sa.NOpt = 9;  // 2 x 3.6 kW on 10 kW: ratio 0.72
    TSEInverterList list(&arr);
    list.NStringMax = nStringMax;
    list.AppendInverter(1)->NoSAStringsList = {1, 1};
    const tErrorRec rec = list.VerifSEInverters({});
    EXPECT_EQ(rec.ErrCode, nStringMax == 3 ? ewSAO_SEPNomRatioLow : ecNone);
    EXPECT_EQ(list.SEInvListChecked, nStringMax != 3);
  }
}

TEST_F(TSEFixture, InverterChecks) {
  Rules();
  struct TCase {
    int32_t nOpt1, nOpt2;
    double pConv;
    TErrorCode expected;
  };
  // One inverter with a string from each of two sub-arrays of 250 W modules, on the "REM_3" line of the rules
  // (string limit 5700 W, at most 5 optimizers between the shortest and the longest string). Up to 25 kW an
  // inverter takes 1.35 times its AC power: 29 optimizers (7250 W) need 7.25 / 1.35 = 5.37 kW.
  const TCase cases[] = {
      {12, 19, 20, efSAO_SEStringNOptDiff},  // 7 more optimizers
      {12, 17, 20, ecNone},
      {18, 23, 20, efSAO_SEStringPowerHigh},  // 23 x 250 = 5750 W
      {18, 22, 20, ecNone},                   // 5500 W
      {12, 17, 5.3, efSAO_SEPowerRatioMax},   // 7.25 / 5.3 = 1.368
      {12, 17, 5.4, ecNone},                  // 1.343
  };
  for (const TCase& c : cases) {
    TFakeVendorArray arr;
    TSEInverterList list(&arr);
    list.SolarEdgeRules = l.SolarEdgeRules;
    for (int32_t n : {c.nOpt1, c.nOpt2}) {
      TFakeVendorSA& sa = arr.Add("S");
      sa.InvModel = "SE3000A-US";
      sa.OptModel = "P370";
      sa.ModP = 250;
      sa.NOpt = n;
      sa.PConv = c.pConv;
      sa.ClearSky = 250;
    }
    TSEInverterInputs* inv = list.AppendInverter(1);
    inv->NoSAStringsList = {1, 2};
    const tErrorRec rec = inv->VerifSEInverter();
    EXPECT_EQ(rec.ErrCode, c.expected) << c.nOpt1 << " " << c.nOpt2 << " " << c.pConv;
    EXPECT_EQ(rec.GetSeverity(), c.expected == ecNone ? esNone : esFatal) << c.nOpt1 << " " << c.nOpt2;
  }
}

TEST_F(TSEFixture, DeveloperCheckOfTheRules) {
  Rules();
  const std::vector<TCatalogueInverter> catalogue = {
      {"SolarEdge", "SE3000A-US", {}, true, ""},
      {"SolarEdge", "SE4000X", {}, true, ""},  // in no category
      {"Other", "SE5000H", {}, true, ""},
  };
  TRulesCheckReport r = CheckSolarEdgeRules(l, catalogue, 1);
  EXPECT_NE(r.LinesReport.find("ROW_1phase_H" + std::string(12, ' ') + "3  ROW_1phase_H"), std::string::npos)
      << r.LinesReport;
  EXPECT_TRUE(r.Result.HasNoErrorOrWarning());
  r = CheckSolarEdgeRules(l, catalogue, 2);
  EXPECT_EQ(r.Result.ErrCode, efGEN_Err);
  EXPECT_NE(r.RemarksReport.find("SE4000X"), std::string::npos);
  EXPECT_EQ(r.RemarksReport.find("SE3000A-US"), std::string::npos);
  // SE27.6K is named on 50 lines: 1 + 2 + ... + 49 repetitions; SE3000A-US on two lines: once.
  r = CheckSolarEdgeRules(l, catalogue, 8);
  EXPECT_EQ(r.Result.ErrCode, ewGEN_Warn);
  size_t n = 0;
  for (size_t at = r.RemarksReport.find("SE3000A-US"); at != std::string::npos; at = r.RemarksReport.find("SE3000A-US", at + 1)) ++n;
  EXPECT_EQ(n, 1u);
  r = CheckSolarEdgeRules(l, catalogue, 4);
  EXPECT_EQ(r.Result.ErrCode, ewGEN_Warn);
  EXPECT_NE(r.RemarksReport.find("SE27.6K"), std::string::npos);
  // The properties table: SE3000A-US's rows are those of the optimizers a line names first ("All": line 2, 9 to
  // 20 optimizers; "P370 W" is not the key "P370"); the inverter outside SolarEdge has none.
  r = CheckSolarEdgeRules(l, catalogue, 16);
  EXPECT_NE(r.LinesReport.find("SE3000A-US"), std::string::npos) << r.LinesReport;
  EXPECT_NE(r.LinesReport.find("|All      |  2|  9  20|  1   2|"), std::string::npos) << r.LinesReport;
  EXPECT_EQ(r.LinesReport.find("|P370 W   |"), std::string::npos) << r.LinesReport;
  EXPECT_EQ(r.LinesReport.find("SE5000H"), std::string::npos) << r.LinesReport;
}

// Each part of the developer check goes to the log as it runs, under its own method and level (tables at the
// normal level, the catalogue's inverters without category as an error, the rules' findings as warnings); the
// rules' models are compared only with the catalogue's entries from the first to the last SolarEdge one.
TEST_F(TSEFixture, DeveloperCheckLogsEachPartAtItsLevel) {
  Rules();
  const std::vector<TCatalogueInverter> catalogue = {
      {"Other", "SE27.6K", {}, true, ""},  // before the SolarEdge entries: not a model of the rules' range
      {"SolarEdge", "SE3000A-US", {}, true, ""},
      {"SolarEdge", "SE4000X", {}, true, ""},
  };
  shading_test::TLogCapture log("se_rules_check");
  const TRulesCheckReport r = CheckSolarEdgeRules(l, catalogue, 1 | 2 | 4 | 8 | 16);
  const std::string text = log.Text();
  EXPECT_NE(CheckSolarEdgeRules(l, catalogue, 4).RemarksReport.find("SE27.6K"), std::string::npos);
  for (const char* line : {"|Norm|TSEInverterList |CheckSolarEdgeRules1|List of categories as referenced",
                           "|Norm|TSEInverterList |CheckSolarEdgeRules |Checks that all SE inverters",
                           "|Err |TSEInverterList |CheckSolarEdgeRules |Inverters not referenced in the rules",
                           "|Warn|TSEInverterList |CheckSolarEdgeRules |Inverters in the rules, not existing",
                           "|Warn|TSEInverterList |CheckSolarEdgeRules |Redundant inverters in the rules :",
                           "|Norm|TSEInverterList |CheckSolarEdgeRules |Table of the properties",
                           "|Norm|TSEInverterList |CheckSolarEdgeRules |End checks "})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // Without an inverter database there is nothing to compare the rules with: the end line alone.
  shading_test::TLogCapture noDatabase("se_rules_check_no_db");
  const TRulesCheckReport n = CheckSolarEdgeRules(l, nullptr, 1 | 2 | 4 | 8 | 16);
  EXPECT_TRUE(n.LinesReport.empty() && n.RemarksReport.empty() && n.Result.IsEmpty());
  const std::string alone = noDatabase.Text();
  EXPECT_NE(alone.find("|Norm|TSEInverterList |CheckSolarEdgeRules |End checks "), std::string::npos) << alone;
  for (const char* part : {"List of categories", "Checks that all SE", "Table of the properties"})
    EXPECT_EQ(alone.find(part), std::string::npos) << part << "\n" << alone;
}

}  // namespace
}  // namespace tarvik
