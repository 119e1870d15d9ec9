// The result and tool blocks of older binary variant files, turned into the tagged blocks the variant keeps. Each
// fixture is built byte by byte from the older layouts; each converted block is checked the way a tagged file
// would give it back (written, then read again as a kept block) and by the values of its tags.
#include "project/variant/legacy_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../common/legacy_bytes.h"
#include "base/objects/obj_pv.h"
#include "util/files/dos_str.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

using namespace tarvik_testing::legacy;

// Passed to each reader as the indentation of the block's first and last lines. The expected texts
// below spell it out as two leading spaces, so a change here means changing them too.
constexpr int kIndent = 2;  // the variant's own tags

// The block as a tagged file holds it: written between two of the variant's tags, then read back as a kept block
// must give the same lines and leave the next tag in place.
void ExpectReadsBackAsWritten(const TOpaqueBlock& aBlock) {
  // The two neighbour tags stand at the same indentation as the block's own header line, so Read
  // has to find the block's end by itself and must not swallow NextTag.
  auto out = TDOSStr::FromString({}, dosCreate);
  out->WriteLn("  Before=1");
  aBlock.Write(*out);
  out->WriteLn("  NextTag=1");
  // The first ReadLn drops the Before line. The loop then looks ahead with ReadNextLn and consumes
  // blank lines only, so Read starts on the block's header line; EndFile stops it when nothing
  // follows.
  auto in = TDOSStr::FromString(out->Text());
  (void)in->ReadLn();
  while (in->ReadNextLn().empty() && !in->EndFile()) (void)in->ReadLn();
  TOpaqueBlock back;
  EXPECT_TRUE(back.Read(*in).IsEmpty());
  // Only the lines are compared. BlankBefore is not part of this check, so tests that depend on it
  // look at it themselves.
  EXPECT_EQ(back.Lines, aBlock.Lines);
  EXPECT_EQ(in->ReadLn(), "  NextTag=1");
}

// A missing tag is a non-fatal failure that names the tag, so the remaining checks of the test
// still run. The value is trimmed, which keeps the comparisons independent of padding around it.
std::string Tag(const TOpaqueBlock& b, std::string_view name) {
  std::string v;
  EXPECT_TRUE(b.FindTag(name, &v)) << name;
  return TrimSpaces(v);
}
std::string Joined(const TOpaqueBlock& b) {
  std::string s;
  for (const std::string& l : b.Lines) s += l + "\n";
  return s;
}
double RealTag(const TOpaqueBlock& b, std::string_view name) { return ValR(Tag(b, name)); }
// Fields count from 1, so Nth(hours, 8) is the value of the hour from 7 to 8. Each field is
// trimmed before it is turned into a number.
double Nth(const std::string& list, int n) { return ValR(TrimSpaces(NthField(list, n, ','))); }

// Each value takes the six bytes of a 48-bit real, so 32 prices fill 192 bytes. Values such as
// 0.125 or 1.25 have short binary forms and survive this format exactly, which is what allows
// EXPECT_DOUBLE_EQ on them later.
std::string Reals(std::initializer_list<double> v) {
  std::string s;
  for (double x : v) s += Real48(x);
  return s;
}

// ---- Economic evaluation ----------------------------------------------------------------------------------------

std::string EcoHead(int priceKind, const std::string& currency) {
  // The head has fixed-width texts: a currency of up to 5 characters and five labels of up to 30.
  // The empty labels keep their place, so "Engineering" must come back as Label5 and not as
  // Label3. Price kind 2 reads back as ByPiece, 1 as Global.
  std::string s = U8(priceKind) + U8(0) + ShortStr(currency, 5);
  for (const char* l : {"Cables", "", "", "Transport", "Engineering"}) s += ShortStr(l, 30);
  return s + U8(0);
}

// Version 5.0.0, grid, two sub-arrays: the 32 prices, the per-sub-array prices and the tariffs.
std::string GridEcoRecord() {
  std::string s = EcoHead(2, "\x80");  // the euro sign of code page 1252
  // The position alone gives a price its meaning: the 1st is the module price, the 3rd the
  // inverter price, the 5th the settings price. The diverse prices start at the 12th, so 150 in
  // place 13 is their second value and 80 in place 16 their fifth. One value too many or too few
  // shifts everything after it.
  s += Reals({250, 40, 1200, 0, 150, 0, 0, 0, 0, 0, 999, 0, 150, 0, 0, 80, 0, 500, 120, 0, 0, 0, 0, 0, 0, 0,
              30, 1.25, 0.0625, 20, 0.5, 5});
  // Four groups of eight reals. The groups always have room for eight sub-arrays, whatever number
  // the system uses, so the unused places must be filled with zeros for the tariffs to start at
  // the right byte.
  s += Reals({240, 260, 0, 0, 0, 0, 0, 0}) + Reals({1, 1, 0, 0, 0, 0, 0, 0}) + Reals({1100, 1300, 0, 0, 0, 0, 0, 0}) +
       Reals({1, 1, 0, 0, 0, 0, 0, 0});
  s += Bytes({1, 1, 0, 1, 0, 0, 0, 0});
  // One class byte per hour: hours 0 to 6 get class 1, 7 to 19 class 2 and 20 to 23 class 3. The
  // 8th and the 24th value therefore read back as 2 and 3.
  for (int h = 0; h < 24; ++h) s += U8(h < 7 ? 1 : h < 20 ? 2 : 3);
  // One season byte per month: April to September are 1, the other months 2. Month 4 is the first
  // of season 1, and month 12 is back in season 2.
  for (int m = 1; m <= 12; ++m) s += U8(m >= 4 && m <= 9 ? 1 : 2);
  // The first three bytes come back as YearDebWR, NYearsReq and WarrantyDuration. They differ from
  // the 30 and 20 that a new evaluation has for the last two, so a field left at its default would
  // show.
  s += Bytes({10, 25, 15, 0});
  // The first six reals are the tariffs, three classes for each of two seasons: season 2, class 3
  // is value (2 - 1) * 3 + 3 = 6, here 0.75. The ninth, 100, is the connexion tax.
  s += Reals({0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.125, 0.25, 100, 0.25, 0.5, 0.125, 0.375, 0, 0, 0});
  return s + CLN();
}

TEST(LegacyEcoBlock, GridRecordWithTariffsAndSubArrayPrices) {
  const std::string bytes = GridEcoRecord() + "NEXT";
  auto S = TDOSStr::FromBytes(bytes);
  TOpaqueBlock b;
  // The three arguments choose the layout: version 5.0.0 gives 32 prices, two sub-arrays add the
  // per-sub-array groups, and a grid system adds the tariffs. The record itself does not say which
  // parts it holds, so a wrong argument misreads the bytes that follow.
  ASSERT_TRUE(ReadLegacyEcoEvaluationAsBlock(*S, TVersion(5, 0, 0), stGrid, 2, kIndent, b).IsEmpty());
  EXPECT_EQ(S->IOError, 0);
  EXPECT_EQ(S->ReadTest(4), "NEXT");
  // The block of pre-tag files: the class named in the header, closed by its own end line.
  ASSERT_GE(b.Lines.size(), 3u);
  EXPECT_EQ(b.Lines.front(), "  EconomicEval=TEvalEconomique");
  EXPECT_EQ(b.Lines.back(), "  End of TEvalEconomique");
  EXPECT_EQ(b.BlankBefore, 1);
  ExpectReadsBackAsWritten(b);

  EXPECT_EQ(Tag(b, "PriceKind"), "ByPiece");
  EXPECT_EQ(Tag(b, "Currency"), "EUR");
  EXPECT_EQ(Tag(b, "Label1"), "Cables");
  EXPECT_EQ(Tag(b, "Label5"), "Engineering");
  EXPECT_DOUBLE_EQ(RealTag(b, "ModulePrice"), 250);
  EXPECT_DOUBLE_EQ(RealTag(b, "InverterPrice"), 1200);
  EXPECT_DOUBLE_EQ(RealTag(b, "SettingsPrice"), 150);
  EXPECT_FALSE(b.FindTag("ControllerPrice"));  // 0 is not written
  const std::string divers = Tag(b, "DiversePrice");
  EXPECT_DOUBLE_EQ(Nth(divers, 2), 150);
  EXPECT_DOUBLE_EQ(Nth(divers, 5), 80);
  EXPECT_DOUBLE_EQ(RealTag(b, "Incentive"), 500);
  EXPECT_DOUBLE_EQ(RealTag(b, "YearlyMaintenance"), 120);
  EXPECT_DOUBLE_EQ(RealTag(b, "YearlyTaxes"), 30);
  EXPECT_DOUBLE_EQ(RealTag(b, "FuelPrice"), 1.25);
  // With three decimals 0.0625 becomes 0.062 or 0.063; the tolerance of 0.001 accepts either
  // rounding.
  EXPECT_NEAR(RealTag(b, "InvestTaxRate"), 0.0625, 0.001);  // three decimals
  EXPECT_DOUBLE_EQ(RealTag(b, "PayingOffDuration"), 20);
  EXPECT_DOUBLE_EQ(RealTag(b, "InterestRate"), 0.5);
  EXPECT_DOUBLE_EQ(RealTag(b, "PumpLifeTime"), 5);
  EXPECT_TRUE(SameTextAscii(Tag(b, "TarifDefined"), "True"));
  EXPECT_TRUE(SameTextAscii(Tag(b, "TarifHourly"), "False"));
  EXPECT_TRUE(SameTextAscii(Tag(b, "TarifPeak"), "True"));
  const std::string hours = Tag(b, "TarifHour");
  EXPECT_DOUBLE_EQ(Nth(hours, 1), 1);
  EXPECT_DOUBLE_EQ(Nth(hours, 8), 2);
  EXPECT_DOUBLE_EQ(Nth(hours, 24), 3);
  EXPECT_DOUBLE_EQ(Nth(Tag(b, "TarifMonth"), 4), 1);
  EXPECT_DOUBLE_EQ(Nth(Tag(b, "TarifMonth"), 12), 2);
  const std::string values = Tag(b, "TarifValues");
  EXPECT_DOUBLE_EQ(Nth(values, 2), 0.25);  // summer class 2
  EXPECT_DOUBLE_EQ(Nth(values, 6), 0.75);  // winter class 3
  EXPECT_DOUBLE_EQ(Nth(Tag(b, "TarifConsumption"), 2), 0.25);
  EXPECT_EQ(Tag(b, "YearDebWR"), "10");
  EXPECT_EQ(Tag(b, "NYearsReq"), "25");
  EXPECT_EQ(Tag(b, "WarrantyDuration"), "15");
  EXPECT_DOUBLE_EQ(RealTag(b, "ConnexionTax"), 100);
  EXPECT_DOUBLE_EQ(RealTag(b, "SaleDrop_AfterWarr"), 0.5);
  // One value per sub-array.
  const std::string modules = Tag(b, "PVModulePriceSubF");
  // The record holds eight places, but the list is cut to the two sub-arrays passed in, so the
  // third field is empty and not 0.
  EXPECT_DOUBLE_EQ(Nth(modules, 1), 240);
  EXPECT_DOUBLE_EQ(Nth(modules, 2), 260);
  EXPECT_EQ(NthField(modules, 3, ','), "");
  EXPECT_DOUBLE_EQ(Nth(Tag(b, "InverterPriceSubF"), 2), 1300);
}

// Before 4.0.0 the record had 20 prices: the controller price was the settings', and a stand-alone system's
// inverter price its batteries'. No tariffs outside grid systems, no per-sub-array prices with one sub-array.
TEST(LegacyEcoBlock, OlderStandAloneRecordMovesItsPrices) {
  // The reals add up to 4 + 10 + 6 = 20. The third, 900, sits in the inverter's place and must
  // come out as BatteryPrice; the fourth, 200, sits in the controller's place and must come out as
  // SettingsPrice. The 75 closing the middle group is the battery provision.
  std::string s = EcoHead(1, "CHF");
  s += Reals({300, 50, 900, 200}) + Reals({0, 0, 0, 0, 0, 0, 0, 0, 0, 75}) + Reals({0, 1.5, 0, 10, 0, 8});
  auto S = TDOSStr::FromBytes(s + CLN());
  TOpaqueBlock b;
  ASSERT_TRUE(ReadLegacyEcoEvaluationAsBlock(*S, TVersion(3, 5, 0), stBattery, 1, kIndent, b).IsEmpty());
  // The stream must be used up exactly here: a reader that expected tariffs or 32 prices would
  // have run past the end and failed.
  EXPECT_TRUE(S->EndFile());
  ExpectReadsBackAsWritten(b);
  EXPECT_EQ(Tag(b, "PriceKind"), "Global");
  EXPECT_EQ(Tag(b, "Currency"), "CHF");
  EXPECT_DOUBLE_EQ(RealTag(b, "BatteryPrice"), 900);
  EXPECT_DOUBLE_EQ(RealTag(b, "SettingsPrice"), 200);
  EXPECT_FALSE(b.FindTag("InverterPrice"));
  EXPECT_FALSE(b.FindTag("ControllerPrice"));
  EXPECT_DOUBLE_EQ(RealTag(b, "BatteryProvis"), 75);
  EXPECT_DOUBLE_EQ(RealTag(b, "FuelPrice"), 1.5);
  EXPECT_DOUBLE_EQ(RealTag(b, "PumpLifeTime"), 8);
  for (const char* absent : {"TarifDefined", "TarifHour", "TarifValues", "PVModulePriceSubF"})
    EXPECT_FALSE(b.FindTag(absent)) << absent;
  // Fields the record does not hold keep the values of a new evaluation.
  EXPECT_EQ(Tag(b, "NYearsReq"), "30");
  EXPECT_EQ(Tag(b, "WarrantyDuration"), "20");
}

TEST(LegacyEcoBlock, RecordEndFoundAfterAStrayByte) {
  // The end of the record's line: a byte other than "/" is taken for one byte before it.
  std::string s = EcoHead(1, "USD") + Reals({1, 2, 3, 4}) + Reals({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
                  Reals({0, 0, 0, 0, 0, 0});
  // The reader meets "x" where the record end should start, skips that single byte, then finds the
  // real end. Without this step NEXT would not be the next thing in the stream.
  auto S = TDOSStr::FromBytes(s + "x" + CLN() + "NEXT");
  TOpaqueBlock b;
  // Version 3.9.0 is still below 4.0.0, so the 20-price layout applies, and one sub-array means
  // that no per-sub-array groups follow.
  EXPECT_TRUE(ReadLegacyEcoEvaluationAsBlock(*S, TVersion(3, 9, 0), stGrid, 1, kIndent, b).IsEmpty());
  EXPECT_EQ(S->ReadTest(4), "NEXT");
  EXPECT_DOUBLE_EQ(RealTag(b, "ModulePrice"), 1);
}

// The tariffs follow the prices in grid-connected records only: a DC grid's record ends after its prices.
TEST(LegacyEcoBlock, DCGridRecordHoldsNoTariffs) {
  std::string s = EcoHead(2, "EUR") + Reals({300, 50, 900, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                             0, 0, 0, 0, 0, 1.25, 0, 20, 0, 5});
  auto S = TDOSStr::FromBytes(s + CLN() + "NEXT");
  TOpaqueBlock b;
  // With one sub-array and a DC grid, the record end comes directly after the 32 prices. Treating
  // stDCGrid like stGrid would take the record end and NEXT for tariff bytes.
  ASSERT_TRUE(ReadLegacyEcoEvaluationAsBlock(*S, TVersion(5, 0, 0), stDCGrid, 1, kIndent, b).IsEmpty());
  EXPECT_EQ(S->ReadTest(4), "NEXT");
  EXPECT_DOUBLE_EQ(RealTag(b, "InverterPrice"), 900);
  EXPECT_FALSE(b.FindTag("TarifValues"));
}

TEST(LegacyEcoBlock, CutRecordLeavesTheStreamInError) {
  const std::string full = GridEcoRecord();
  // The cuts fall in the head, in the middle of the record, and four bytes before its end, so the
  // last one checks that a record lacking only its end is refused too.
  for (size_t cut : {size_t{5}, full.size() / 2, full.size() - 4}) {
    auto S = TDOSStr::FromBytes(full.substr(0, cut));
    TOpaqueBlock b;
    const tErrorRec rec = ReadLegacyEcoEvaluationAsBlock(*S, TVersion(5, 0, 0), stGrid, 2, kIndent, b);
    // A failure is reported twice: in the returned record for the direct caller, and in the
    // stream's IOError and ErrorBuf for whoever reads on. The block stays empty, so no
    // half-converted prices can be kept.
    EXPECT_FALSE(rec.IsEmpty()) << cut;
    EXPECT_EQ(rec.ErrCode, egGEN_SystemException) << cut;
    EXPECT_EQ(rec.EContext, "TEcoLegacyEvaluation") << cut;
    EXPECT_NE(rec.EMessage.find("EconomicEval"), std::string::npos) << rec.EMessage;
    EXPECT_NE(S->IOError, 0) << cut;
    EXPECT_NE(S->ErrorBuf.find("EconomicEval"), std::string::npos) << S->ErrorBuf;
    EXPECT_TRUE(b.IsEmpty());
  }
}

// ---- Carbon balance ---------------------------------------------------------------------------------------------

TEST(LegacyCarbonBlock, FieldPairsBecomeTheObjectsTags) {
  // The body is a run of name and value pairs separated by semicolons, with nested groups between
  // a Start and an End pair. The unknown Some_Later_Field stands before Other_LCE on purpose: it
  // must be passed over as a whole pair, or 1500 would not reach its tag.
  const std::string body =
      "TCarbonBalance;Start;\r\n"
      "System_Lifetime;25;Annual_Degradation;0.005;\r\n"
      "LCE_Grid_Selection;Country_IEA;LCE_System_Selection;Detailed;\r\n"
      "LCE_Grid_Comment;Start;Line;first[separator]part;Line;second;LCE_Grid_Comment;End;\r\n"
      "Custom_LCE_Definitions;TEnergyMixSet;TEnergyMixSet;Start;Oil;700;Coal;1000;TEnergyMixSet;End;\r\n"
      "Key_CO2_Emission_Dict;Switzerland;Key_LCE_Definitions_Dict;IPCC 50 percentile;\r\n"
      "Modules_Qty;12.5;Modules_Unit;kWp;Modules_EstimateLce;True;Supports_EstimateLce;T;\r\n"
      "Inverters_Qty;3;Inverters_Unit;kWp;Some_Later_Field;5;Other_LCE;1500;\r\n"
      "TCarbonBalance;End;\r\n";
  auto S = TDOSStr::FromBytes(Header("CarbonBalance", "Balance of roof A", "5.52") + body + "NEXT");
  TOpaqueBlock b;
  ASSERT_TRUE(ReadLegacyCarbonBalanceAsBlock(*S, TVersion(5, 5, 2), kIndent, b).IsEmpty());
  EXPECT_EQ(S->IOError, 0);
  EXPECT_EQ(S->ReadTest(4), "NEXT");
  ASSERT_GE(b.Lines.size(), 3u);
  EXPECT_EQ(b.Lines.front(), "  PVObject_CarbonBalance=pvCarbonBalance");
  EXPECT_EQ(b.Lines.back(), "  End of PVObject pvCarbonBalance");
  ExpectReadsBackAsWritten(b);

  EXPECT_EQ(Tag(b, "Comment"), "Balance of roof A");
  // The header's comment becomes a tag of the block, its version does not.
  EXPECT_FALSE(b.FindTag("Version"));
  EXPECT_DOUBLE_EQ(RealTag(b, "System_Lifetime"), 25);
  EXPECT_DOUBLE_EQ(RealTag(b, "Annual_Degradation"), 0.005);
  EXPECT_EQ(Tag(b, "LCE_Grid_Selection"), "lcegridCountry");
  EXPECT_EQ(Tag(b, "LCE_System_Selection"), "lcesysDetailed");
  // The comment as a list of texts, the separator escape turned back into ";".
  const auto has = [&](const std::string& l) { return std::count(b.Lines.begin(), b.Lines.end(), l) == 1; };
  // The check compares whole lines, the six leading spaces included, and wants exactly one match,
  // so a wrong nesting level or a repeated text fails as well.
  EXPECT_TRUE(has("      Str_1=first;part")) << Joined(b);
  EXPECT_TRUE(has("      Str_2=second"));
  EXPECT_EQ(Tag(b, "Custom_LCE_Definitions"), "TEnergyMixSet");
  EXPECT_EQ(Tag(b, "Key_CO2_Emission_Dict"), "Switzerland");
  EXPECT_DOUBLE_EQ(RealTag(b, "Modules_Qty"), 12.5);
  EXPECT_EQ(Tag(b, "Modules_Unit"), "kWp");
  // Only "T" is true: a whole word is not.
  EXPECT_TRUE(SameTextAscii(Tag(b, "Modules_EstimateLce"), "False"));
  EXPECT_TRUE(SameTextAscii(Tag(b, "Supports_EstimateLce"), "True"));
  // Inverters counted in kWp are counted in kWac.
  EXPECT_EQ(Tag(b, "Inverters_Unit"), "kWac");
  EXPECT_DOUBLE_EQ(RealTag(b, "Other_LCE"), 1500);
  // The body has no such field: True is the default of a new balance.
  EXPECT_TRUE(SameTextAscii(Tag(b, "PrintInReport"), "True"));
}

TEST(LegacyCarbonBlock, BlockWithoutItsStartPairKeepsTheDefaults) {
  // The first pair is not TCarbonBalance;Start, so no field is taken from the line, yet the line
  // is consumed and NEXT is left in place. This counts as success with the defaults, a lifetime of
  // 30 for instance, and not as an error.
  auto S = TDOSStr::FromBytes(Header("CarbonBalance", "", "5.52") + "Something;Else;\r\nNEXT");
  TOpaqueBlock b;
  ASSERT_TRUE(ReadLegacyCarbonBalanceAsBlock(*S, TVersion(5, 5, 2), kIndent, b).IsEmpty());
  EXPECT_EQ(S->ReadTest(4), "NEXT");
  EXPECT_DOUBLE_EQ(RealTag(b, "System_Lifetime"), 30);
  EXPECT_EQ(Tag(b, "Key_LCE_Definitions_Dict"), "IPCC 50 percentile");
}

TEST(LegacyCarbonBlock, AnotherObjectInItsPlaceIsAnError) {
  // The body is a valid carbon balance; only the object name in the header is wrong. The header
  // alone must therefore be enough to refuse the object.
  auto S = TDOSStr::FromBytes(Header("Meteo", "", "5.52") + "TCarbonBalance;Start;TCarbonBalance;End;\r\n");
  TOpaqueBlock b;
  EXPECT_TRUE(ReadLegacyCarbonBalanceAsBlock(*S, TVersion(5, 5, 2), kIndent, b).HasFatalError());
  EXPECT_NE(S->IOError, 0);
  EXPECT_TRUE(b.IsEmpty());
}

// ---- Optimisation scans -----------------------------------------------------------------------------------------

const std::string kScanSouth =
    "/\r\n"
    "TOptimizationScan;Start;\r\n"
    "  ScanName;South roofs;\r\n"
    "  ParameterSet;TParameterSet;\r\n"
    "    TParameterSet;Start;\r\n"
    "    SpacingGCR;True;\r\n"
    "    AzimuthTurnScene;False;\r\n"
    "    ParameterDefinitions;Tilt;\r\n"
    "      TParSpec;Start;Active;True;Min;10;Max;40.5;NSteps;7;TParSpec;End;\r\n"
    "    ParameterDefinitions;Azimuth;\r\n"
    "      TParSpec;Start;Active;False;Min;-30;Max;30;NSteps;5;TParSpec;End;\r\n"
    "    TParameterSet;End;\r\n"
    "  ResultsFilename;South_Results_0000.CSV;\r\n"
    "TOptimizationScan;End;\r\n"
    "/\r\n";
// A scan with no fields at all, which shows the defaults: the title "New Scan" and a results file
// name of its own.
const std::string kScanBare = "/\r\nTOptimizationScan;Start;TOptimizationScan;End;\r\n/\r\n";

TEST(LegacyScansBlock, ScansBecomeTheStoredList) {
  // The record starts with a 32-bit count, then the scans follow, each between two "/" lines.
  auto S = TDOSStr::FromBytes(LE32(2) + kScanSouth + kScanBare + "NEXT");
  TOpaqueBlock b;
  ASSERT_TRUE(ReadLegacyOptimizationScansAsBlock(*S, TVersion(6, 5, 0), kIndent, b).IsEmpty());
  EXPECT_EQ(S->ReadTest(4), "NEXT");
  ExpectReadsBackAsWritten(b);
  // The order of the lines is that of the stored form, not of the record: the parameter
  // definitions come before the two flags although the flags come first in the input. The second
  // scan's default flags are the opposite of the first scan's, so values carried over from one
  // scan to the next would show.
  std::vector<std::string> t;
  for (const std::string& l : b.Lines) t.push_back(l);
  // The shape of a stored scan, relative to the list line (which is at the variant's indentation).
  const std::vector<std::string> shape = {
      "  OptimizationScans=Start",
      "    Title=South roofs",
      "    ParameterSet=TParameterSet",
      "      ParameterDefinitions=Start",
      "      tParIdent=piTilt",
      "      TParSpec",
      "        Active=True",
      "        Min=",
      "        Max=",
      "        NSteps=7",
      "      EndTags",
      "      EndTags",
      "      tParIdent=piAzimuth",
      "      TParSpec",
      "        Active=False",
      "        Min=",
      "        Max=",
      "        NSteps=5",
      "      EndTags",
      "      EndTags",
      "      AzimuthTurnScene=False",
      "      SpacingGCR=True",
      "    EndTags",
      "    ResultFilename=South_Results_0000.CSV",
      "  EndTags",
      "    Title=New Scan",
      "    ParameterSet=TParameterSet",
      "      ParameterDefinitions=Start",
      "      AzimuthTurnScene=True",
      "      SpacingGCR=False",
      "    EndTags",
      "    ResultFilename=New_Scan_Results_0000.CSV",
      "  EndTags",
      "  EndTags"};
  // The sizes must agree before the loop, because it indexes both lists with the same i. The
  // lambda builds the full listing only when the check fails.
  ASSERT_EQ(t.size(), shape.size()) << [&] {
    std::string all;
    for (const auto& l : t) all += l + "\n";
    return all;
  }();
  for (size_t i = 0; i < shape.size(); ++i) {
    // An entry ending in "=" is compared as a prefix, which leaves the number's format open; the
    // numbers are checked after the loop. The other lines are compared without regard to case.
    if (shape[i].back() == '=') {
      EXPECT_EQ(t[i].substr(0, shape[i].size()), shape[i]) << i;
    } else {
      EXPECT_TRUE(SameTextAscii(t[i], shape[i])) << i << ": " << t[i];
    }
  }
  EXPECT_DOUBLE_EQ(ValR(t[7].substr(shape[7].size())), 10);
  EXPECT_DOUBLE_EQ(ValR(t[8].substr(shape[8].size())), 40.5);
  EXPECT_DOUBLE_EQ(ValR(t[15].substr(shape[15].size())), -30);
}

TEST(LegacyScansBlock, NoScanGivesNoBlock) {
  // A count of 0 is valid: its four bytes are consumed, and the block stays empty instead of
  // becoming a list without scans.
  auto S = TDOSStr::FromBytes(LE32(0) + "NEXT");
  TOpaqueBlock b;
  EXPECT_TRUE(ReadLegacyOptimizationScansAsBlock(*S, TVersion(6, 5, 0), kIndent, b).IsEmpty());
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(S->ReadTest(4), "NEXT");
}

TEST(LegacyScansBlock, ImplausibleOrMissingScansAreErrors) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The last case holds two of the count's four bytes. Its length is passed explicitly because the
  // second byte is a zero, which would otherwise end the text.
  const Case cases[] = {{"count above the bound", LE32(kLegacyMaxOptimScans + 1) + kScanBare},
                        {"negative count", LE32(-1) + kScanBare},
                        {"fewer scans than counted", LE32(3) + kScanSouth + kScanBare},
                        {"count cut", std::string("\x01\x00", 2)}};
  for (const Case& c : cases) {
    auto S = TDOSStr::FromBytes(c.bytes);
    TOpaqueBlock b;
    EXPECT_TRUE(ReadLegacyOptimizationScansAsBlock(*S, TVersion(6, 5, 0), kIndent, b).HasFatalError()) << c.what;
    EXPECT_NE(S->IOError, 0) << c.what;
    EXPECT_NE(S->ErrorBuf.find("OptimizationScans"), std::string::npos) << c.what;
    EXPECT_TRUE(b.IsEmpty()) << c.what;
  }
}

// ---- Batch settings ---------------------------------------------------------------------------------------------

TEST(LegacyBatchBlock, FlagRecordOfOlderFiles) {
  // The first of the 52 bytes is the save mode. In the bytes set below, the flag of legacy index i
  // is byte i + 3: index 5 is byte 8, index 9 is byte 12.
  std::string flags(52, '\0');
  flags[0] = 3;   // save mode
  flags[8] = 1;   // legacy index 5: the site
  flags[12] = 1;  // 9: the plane tilt
  flags[13] = 1;  // 10: the plane azimuth
  const std::string bytes = "Params_Roofs.CSV\r\n" + flags + CLN() + "E_Grid;EArray;NoSuchVariable;GlobInc;\r\nNEXT";
  auto S = TDOSStr::FromBytes(bytes);
  TOpaqueBlock b;
  ASSERT_TRUE(ReadLegacyBatchSimulAsBlock(*S, TVersion(6, 2, 4), kIndent, b).IsEmpty());
  EXPECT_EQ(S->IOError, 0);
  EXPECT_EQ(S->ReadTest(4), "NEXT");
  ASSERT_GE(b.Lines.size(), 3u);
  EXPECT_EQ(b.Lines.front(), "  BatchSimul=TBatchSimul");
  EXPECT_EQ(b.BlankBefore, 1);
  ExpectReadsBackAsWritten(b);
  EXPECT_EQ(Tag(b, "ParamsFileName"), "Params_Roofs.CSV");
  EXPECT_EQ(Tag(b, "SaveMode"), "3");
  EXPECT_EQ(Tag(b, "SaveAs"), "1");
  EXPECT_TRUE(SameTextAscii(Tag(b, "SavePDFReport"), "False"));
  // The flagged parameters in identifier order, the comment last; the result variables up to the unknown one.
  EXPECT_EQ(Tag(b, "fParamIdents"), "SiteDef;FixedTilt;FixedAzim;Comment");
  const std::string results = Tag(b, "fResultIdents");
  EXPECT_NE(results.find("E_Grid"), std::string::npos) << results;
  EXPECT_NE(results.find("EArray"), std::string::npos) << results;
  EXPECT_EQ(results.find("GlobInc"), std::string::npos) << results;
}

TEST(LegacyBatchBlock, TextLinesOfLaterFiles) {
  // Here the save mode and SaveAs share one line, and the parameters are given by name. The
  // unknown "Bogus" is dropped and the names after it are kept, unlike the result variables, where
  // an unknown name ends the list.
  const std::string bytes = "Params_B.CSV\r\n2;2\r\nFixedTilt;Bogus;Comment;\r\nE_Grid;\r\n";
  auto S = TDOSStr::FromBytes(bytes);
  TOpaqueBlock b;
  ASSERT_TRUE(ReadLegacyBatchSimulAsBlock(*S, TVersion(6, 3, 0), kIndent, b).IsEmpty());
  ExpectReadsBackAsWritten(b);
  EXPECT_EQ(Tag(b, "SaveMode"), "2");
  EXPECT_EQ(Tag(b, "SaveAs"), "2");
  EXPECT_EQ(Tag(b, "fParamIdents"), "FixedTilt;Comment");
}

TEST(LegacyBatchBlock, CutSettingsAreErrors) {
  const std::string flags(52, '\0');
  // Version 6.2.4 selects the flag record, 6.3.0 the text lines. In order: flags cut at 20 of 52
  // bytes, two stray bytes where the record end belongs, the two lists missing after the modes,
  // and an empty stream.
  const std::pair<TVersion, std::string> cases[] = {{TVersion(6, 2, 4), "Params.CSV\r\n" + flags.substr(0, 20)},
                                                    {TVersion(6, 2, 4), "Params.CSV\r\n" + flags + "xx\r\nE_Grid;\r\n"},
                                                    {TVersion(6, 3, 0), "Params.CSV\r\n1;1\r\n"},
                                                    {TVersion(6, 3, 0), ""}};
  for (const auto& [version, bytes] : cases) {
    auto S = TDOSStr::FromBytes(bytes);
    TOpaqueBlock b;
    // The byte count identifies the failing case, as it differs for each of them.
    EXPECT_TRUE(ReadLegacyBatchSimulAsBlock(*S, version, kIndent, b).HasFatalError()) << bytes.size();
    EXPECT_NE(S->IOError, 0) << bytes.size();
    EXPECT_TRUE(b.IsEmpty()) << bytes.size();
  }
}

// A stream already in error is not read further.
TEST(LegacyBlocks, NothingReadAfterAnEarlierError) {
  // The bytes are a valid list of one scan, so the failure can come only from the error set
  // beforehand. Position 0 then proves that nothing was consumed.
  auto S = TDOSStr::FromBytes(LE32(1) + kScanBare);
  S->IOError = 9;
  TOpaqueBlock b;
  EXPECT_TRUE(ReadLegacyOptimizationScansAsBlock(*S, TVersion(6, 5, 0), kIndent, b).HasFatalError());
  EXPECT_EQ(S->Position(), 0);
  EXPECT_TRUE(ReadLegacyBatchSimulAsBlock(*S, TVersion(6, 5, 0), kIndent, b).HasFatalError());
  EXPECT_EQ(S->Position(), 0);
}

// The plot and output-file classes live above the variant: without them registered, the blocks cannot be read and
// the stream is left in error naming them.
TEST(LegacyBlocks, ObjectsWithoutTheirClassAreUnsupported) {
  // The unsupported path exists only while the two classes are unregistered. In a program that
  // registers either of them the test is skipped, as its expectations would not apply.
  if (IsObjPVClassRegistered(pvSimulPlot) || IsObjPVClassRegistered(pvSimulFile)) GTEST_SKIP();
  auto S = TDOSStr::FromBytes(Header("SimulPlot", "Plot", "6.00") + "TimeEvol;Day;;EArray;;kWh_d;\r\n");
  TOpaqueBlock b;
  EXPECT_TRUE(AppendLegacySimulPlotToList(*S, TVersion(6, 0, 0), kIndent, b).HasFatalError());
  EXPECT_NE(S->IOError, 0);
  EXPECT_NE(S->ErrorBuf.find("Unsupported legacy block SimulPlot"), std::string::npos) << S->ErrorBuf;
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_TRUE(ReadLegacySimulFichAsBlock(*S, TVersion(6, 0, 0), kIndent, b).HasFatalError());
  EXPECT_TRUE(b.IsEmpty());
}

}  // namespace
}  // namespace tarvik
