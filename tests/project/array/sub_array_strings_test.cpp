// Strings over inverters and MPPT inputs: distributions by sequence, inputs with fewer and more strings, the
// two orientations of a mixed sub-array, grouping of inputs into inverters, and the counts of inputs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "array_fakes.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "util/core/log.h"

namespace tarvik {
namespace {

using testing::FakeArrayVariant;

// Unit numbers passed to NStringPerInverter start at 1, so element k - 1 of the result belongs to
// unit k. Returning the whole row lets a test check the order of the units as well as the sum.
std::vector<int32_t> Distribution(const TSubArray& sa, int32_t aUnits, tInvStrSequence aSeq) {
  std::vector<int32_t> d;
  for (int32_t k = 1; k <= aUnits; ++k) d.push_back(sa.NStringPerInverter(k, false, aSeq));
  return d;
}

// aPNom is the power of the whole inverter, not of one of its aNbMPPT inputs.
std::unique_ptr<TGridInverter> MultiMPPTInverter(int32_t aNbMPPT, double aPNom) {
  auto inv = std::make_unique<TGridInverter>();
  inv->NbMPPT = aNbMPPT;
  inv->SetMultiMPPT(true);
  inv->Converter->PNomConv = aPNom;
  return inv;
}

TEST(SubArrayStrings, DistributionOverUnitsBySequence) {
  // 12 strings on 5 units are 2 each with 2 left over: two units take 3 and three take 2. The
  // sequence only decides where the larger units stand. isAlternate starts with the rarer kind: 12
  // strings begin with a 3, whereas 13 strings (three units of 3, two of 2) begin with a 2. With
  // fewer strings than units the smaller kind is 0, and isNone gives 0 everywhere.
  const struct {
    int32_t units, strings;
    tInvStrSequence seq;
    std::vector<int32_t> expected;
  } cases[] = {
      {5, 12, isAlternate, {3, 2, 3, 2, 2}}, {5, 12, isMoreFirst, {3, 3, 2, 2, 2}},
      {5, 12, isLessFirst, {2, 2, 2, 3, 3}}, {5, 12, isNone, {0, 0, 0, 0, 0}},
      {5, 13, isAlternate, {2, 3, 2, 3, 3}}, {5, 3, isAlternate, {0, 1, 0, 1, 1}},
      {5, 10, isAlternate, {2, 2, 2, 2, 2}}, {5, 10, isLessFirst, {2, 2, 2, 2, 2}},
  };
  for (const auto& c : cases) {
    TSubArray sa;
    sa.NInverter = c.units;
    sa.NStringCh = c.strings;
    EXPECT_EQ(Distribution(sa, c.units, c.seq), c.expected) << c.strings << " strings, sequence " << c.seq;
  }
}

TEST(SubArrayStrings, InputsWithFewerAndMoreStrings) {
  TSubArray sa;
  sa.NInverter = 5;
  sa.NStringCh = 10;
  int32_t n = 0;
  // The return value is the number of inputs in the group; n receives the strings on each of them.
  EXPECT_EQ(sa.NMPPT_WithMinStr(n), 5);
  EXPECT_EQ(n, 2);
  // An even split leaves the larger group empty, but n is still set to one more than the smaller
  // count, so a caller must look at the returned 0 before using n.
  EXPECT_EQ(sa.NMPPT_WithMaxStr(n), 0);
  EXPECT_EQ(n, 3);
  sa.NStringCh = 12;
  // 3 inputs x 2 strings + 2 inputs x 3 strings = 12.
  EXPECT_EQ(sa.NMPPT_WithMinStr(n), 3);
  EXPECT_EQ(sa.NMPPT_WithMaxStr(n), 2);
  EXPECT_EQ(n, 3);
  // With no inverter the call falls back to one input with one string, although NStringCh is still
  // 12.
  sa.NInverter = 0;
  EXPECT_EQ(sa.NMPPT_WithMinStr(n), 1);
  EXPECT_EQ(n, 1);
}

TEST(SubArrayStrings, InputCountsOfTheArchitectures) {
  TSubArray sa;
  sa.Inverter = std::make_unique<TGridInverter>();
  sa.Inverter->MasterSlave = msMasterSlave;
  sa.NInvSlave = 1;
  // One master and one slave form a pair, so the count is NInverter / 2: 5 / 2 = 2.5 gives 2,
  // while 7 / 2 = 3.5 gives 4.
  const struct {
    int32_t nInverter, expected;
  } masterSlave[] = {{5, 2}, {7, 4}, {6, 3}};  // halves go to the even neighbour
  for (const auto& c : masterSlave) {
    sa.NInverter = c.nInverter;
    EXPECT_EQ(sa.NMPPTInputs(), c.expected) << c.nInverter;
  }
  // With the SolarEdge architecture each string counts as an input: 9 strings give 9, whatever the
  // 2 inverters.
  TSubArray se;
  se.SetSolarEdge(true);
  se.OptimizerType = opSolarEdge;
  se.NInverter = 2;
  se.NStringCh = 9;
  EXPECT_EQ(se.NMPPTInputs(), 9);

  TSubArray multi;
  multi.Inverter = MultiMPPTInverter(3, 30);
  multi.SetMultiMPPT(true);
  // For a multi-input sub-array NInvMPPT holds the count of inputs, and NInverter does not enter
  // the result. 7 inputs at 3 per inverter make 2.33 inverters, which NInverterTotI rounds up to
  // 3; 6 inputs fill exactly 2.
  multi.NInvMPPT = 7;
  multi.NInverter = 3;
  EXPECT_TRUE(multi.UsesMultiMPPT());
  EXPECT_EQ(multi.NMPPTInputs(), 7);
  EXPECT_NEAR(multi.NInverterTot(), 7.0 / 3, 1e-12);
  EXPECT_EQ(multi.NInverterTotI(), 3);
  multi.NInvMPPT = 6;
  EXPECT_EQ(multi.NInverterTotI(), 2);
  TSubArray one;
  EXPECT_EQ(one.NInverterTotI(), 1);
}

TEST(SubArrayStrings, TwoOrientationsInOneSubArray) {
  FakeArrayVariant v;
  TMainArray a(&v);
  TSubArray* sa = a.SubArrayEff();
  sa->NInverter = 4;
  sa->NStringCh = 10;  // units of 3, 2, 3, 2 strings
  sa->SetMixedOrientation(true);
  sa->NoOrientation = 1;
  // Without the all-inverters option, orientation 1 fills the units in order, and the value for a
  // unit is what is still to be placed on reaching it, not capped at the unit's own strings: 6,
  // then 6 - 3 = 3, then 3 - 2 = 1, then 0. In that case unit 3 holds 1 string of the first
  // orientation and 2 of the other, which NoOrientInverter reports as 11. With the option, the 5
  // strings are spread over all four units as 2, 1, 1, 1.
  const struct {
    int32_t nStrOrient1;
    bool allInverters;
    std::vector<int32_t> firstOrientation, orientation;
  } cases[] = {
      {5, false, {5, 2, 0, 0}, {1, 1, 2, 2}},
      {6, false, {6, 3, 1, 0}, {1, 1, 11, 2}},
      {5, true, {2, 1, 1, 1}, {}},
  };
  for (const auto& c : cases) {
    sa->NStrOrient1 = c.nStrOrient1;
    sa->SetMixedOrient_AllInverters(c.allInverters);
    std::vector<int32_t> first, orient;
    for (int32_t k = 1; k <= 4; ++k) {
      first.push_back(sa->NStringPerInverterOrient(k, 1, false, isAlternate));
      orient.push_back(sa->NoOrientInverter(k));
    }
    EXPECT_EQ(first, c.firstOrientation) << c.nStrOrient1;
    // An empty expected row means that the orientation numbers are not checked for that case.
    if (!c.orientation.empty()) {
      EXPECT_EQ(orient, c.orientation) << c.nStrOrient1;
    }
  }
  // Once the sub-array is no longer mixed, its own orientation takes all 3 strings of unit 1 and
  // the other gets 0, even though NStrOrient1 is still set.
  sa->SetMixedOrientation(false);
  EXPECT_EQ(sa->NStringPerInverterOrient(1, 1, false, isAlternate), 3);
  EXPECT_EQ(sa->NStringPerInverterOrient(1, 2, false, isAlternate), 0);
}

TEST(SubArrayStrings, SelfTestOfTheDistributions) {
  namespace fs = std::filesystem;
  FakeArrayVariant v;
  TMainArray a(&v);
  TSubArray* sa = a.SubArrayEff();
  sa->NInverter = 2;
  sa->NStringCh = 5;
  sa->NStrOrient1 = 2;
  sa->NoOrientation = 1;
  // The process id keeps test processes running at the same time out of each other's folder; a
  // folder left by an earlier run is removed first, since its logs would add to the line count
  // below.
  const fs::path dir = fs::temp_directory_path() / ("tarvik_strings_log_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir.string() + "/", 16, 20, 5, 5));
  // Both distributions keep their sums over every random layout.
  EXPECT_EQ(sa->TestNStrOrientPerInverter(12345), 0);
  // The log is closed before it is read back, so that the files on disk are complete.
  CloseGlobalLog();
  std::string log;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    log.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::remove_all(dir);
  // The return value of 0 alone would not show that any layout was tried; counting the
  // zero-difference lines shows that 100 were.
  size_t lines = 0;
  for (size_t p = log.find("Diff NStringCh = 0, Diff NStrOrient1 = 0"); p != std::string::npos;
       p = log.find("Diff NStringCh = 0, Diff NStrOrient1 = 0", p + 1))
    ++lines;
  EXPECT_EQ(lines, 100u);
  // The sub-array's own layout is back, orientation options included.
  EXPECT_EQ(sa->NInverter, 2);
  EXPECT_EQ(sa->NStringCh, 5);
  EXPECT_EQ(sa->NStrOrient1, 2);
  EXPECT_FALSE(sa->IsMixedOrientation());
  EXPECT_FALSE(sa->UsesMixedOrient_AllInverters());
}

// The result describes up to two kinds of inverter (NInv1, NInv2) and, for each, how many inputs
// carry NStr1 or NStr2 strings. For 6 inputs with 9 strings, three inputs have 1 string and three
// have 2. At 4 inputs per inverter, one inverter takes 2 + 2 inputs (6 strings) and a second takes
// the remaining 1 + 1 (3 strings).
TEST(SubArrayStrings, GroupingOfInputsIntoInverters) {
  const struct {
    int32_t inputs, perInverter, strings;
    TSubArray::TMPPTConfigurations expected;
  } cases[] = {
      {6, 4, 9, {1, 2, 1, 1, 2, 2, 1, 1, 0, 0}},
      {8, 4, 12, {1, 2, 2, 0, 2, 2, 0, 0, 0, 0}},
      {3, 4, 7, {2, 3, 1, 0, 2, 1, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    TSubArray sa;
    sa.Inverter = MultiMPPTInverter(c.perInverter, 10);
    sa.SetMultiMPPT(true);
    sa.NInvMPPT = c.inputs;
    sa.NStringCh = c.strings;
    const auto g = sa.GroupStringsAndMPPT();
    const auto& e = c.expected;
    EXPECT_EQ(std::vector<int32_t>({g.NStr1, g.NStr2, g.NInv1, g.NInv2, g.NMPPT11, g.NMPPT12, g.NMPPT21, g.NMPPT22}),
              std::vector<int32_t>({e.NStr1, e.NStr2, e.NInv1, e.NInv2, e.NMPPT11, e.NMPPT12, e.NMPPT21, e.NMPPT22}))
        << c.inputs << " inputs, " << c.strings << " strings";
    // Every input and every larger input is placed.
    EXPECT_EQ(g.NInv1 * (g.NMPPT11 + g.NMPPT12) + g.NInv2 * (g.NMPPT21 + g.NMPPT22), c.inputs);
    // These sums are independent of the expected table, so they also catch a wrong row there.
    EXPECT_EQ(g.NInv1 * (g.NStr1 * g.NMPPT11 + g.NStr2 * g.NMPPT12) + g.NInv2 * (g.NStr1 * g.NMPPT21 + g.NStr2 * g.NMPPT22),
              c.strings);
  }
}

TEST(SubArrayStrings, EveryInverterMustBeDefined) {
  TMainArray a;
  TSubArray* first = a.SubArrayEff();
  first->NomFInverter = "A.OND";
  first->Inverter = std::make_unique<TGridInverter>();
  auto second = std::make_unique<TSubArray>(&a);
  second->Comment = "West";
  second->NomFInverter = "B.OND";  // named but not loaded
  a.AddSubArray(std::move(second));
  // The check is called on the first sub-array, whose inverter is loaded, yet it reports the
  // second one: it covers the whole array.
  const tErrorRec rec = first->AllInvertersDefined();
  EXPECT_EQ(rec.ErrCode, efSAG_OneInvNotDefined);
  // Sub-arrays are numbered from 1. The array owns the second one since the move above, so it has
  // to be fetched from there.
  a.SubArray(2)->Inverter = std::make_unique<TGridInverter>();
  EXPECT_FALSE(first->AllInvertersDefined().NotEmpty());
  // The two inverter file names differ, so each sub-array gets its own model number, in the order
  // of the sub-arrays.
  EXPECT_EQ(a.SubArray(2)->NoInverterModel(), 2);
  EXPECT_EQ(first->NoInverterModel(), 1);
}

}  // namespace
}  // namespace tarvik
