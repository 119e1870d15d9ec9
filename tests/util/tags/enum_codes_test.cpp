/*
 * Checks how enumerations become text and come back: the descriptor built from a declaration, the
 * generic lookups on it, and the code writers and readers of individual types. A value's code is
 * usually its name without the type prefix, and the readers turn such a code back into the value
 * or into a fallback. Two small enumerations declared here exercise the registration macros,
 * former names included; the remaining cases use the types of the header. The tests share no state
 * and can run in any order.
 */
#include "util/tags/enum_codes.h"

#include <gtest/gtest.h>

#include <string>

#include "util/core/texts.h"

namespace tarvik {

// An enumeration of a later subsystem registers itself in one line, former names included.
TARVIK_ENUM(tEnumTestKind, "tk", "tkOldFirst=tkFirst, tkVeryOld=tkSecond", tkNone, tkFirst, tkSecond, tkLast)
TARVIK_ENUM16(tEnumTestWide, "tw", "", twNone, twOne)

namespace {

TEST(EnumInfo, NamesComeFromTheDeclaration) {
  const TEnumTypeInfo& info = EnumTypeInfo<tEnumTestKind>();
  EXPECT_EQ(info.TypeName(), "tEnumTestKind");
  EXPECT_EQ(info.Prefix(), "tk");
  ASSERT_EQ(info.Count(), 4);
  EXPECT_EQ(info.Name(tkSecond), "tkSecond");
  // With four values the ordinals run from 0 to 3, so 4 and -1 lie just outside; both must give an
  // empty name, not a read out of range.
  EXPECT_EQ(info.Name(4), "");
  EXPECT_EQ(info.Name(-1), "");
  EXPECT_EQ(sizeof(tEnumTestWide), 2u);
  EXPECT_EQ(EnumName(twOne), "twOne");
}

TEST(EnumInfo, LookupIgnoresCaseAndMapsFormerNames) {
  const TEnumTypeInfo& info = EnumTypeInfo<tEnumTestKind>();
  EXPECT_EQ(info.Ordinal("TKSECOND"), 2);
  // The former name is found in the list of the declaration, "tkOldFirst=tkFirst", and yields the
  // ordinal of the present name, 1.
  EXPECT_EQ(info.Ordinal("tkoldfirst"), 1);
  // The false argument leaves former names out, so even the exact old spelling is unknown.
  EXPECT_EQ(info.Ordinal("tkOldFirst", false), -1);
  EXPECT_EQ(info.Ordinal("Second"), -1);
  // The prefix is put before the code, "tk" + "VeryOld", and the result is a former name of
  // tkSecond. The last argument is what an unknown code returns.
  EXPECT_EQ(EnumFromCode<tEnumTestKind>("VeryOld", "tk", tkNone), tkSecond);
  EXPECT_EQ(EnumFromCode<tEnumTestKind>("Unknown", "tk", tkLast), tkLast);
  EXPECT_EQ(EnumCodeStr(tkFirst), "First");
  // Values in the braces are written as an empty code, which is how a type can leave its "none"
  // and closing values blank.
  EXPECT_EQ(EnumCodeStr(tkNone, {tkNone, tkLast}), "");
}

// Ordinals are stored in files: check a few against the published declaration order.
TEST(EnumCodes, OrdinalsOfTheDeclaredTypes) {
  // A closing value such as ptLast moves when a value is inserted or removed anywhere before it;
  // the ones in the middle help to locate the shift.
  EXPECT_EQ(ptLast, 8);
  EXPECT_EQ(vtLast, 52);
  EXPECT_EQ(vtEnumerated, 33);
  EXPECT_EQ(invLoanCharges, 51);
  EXPECT_EQ(dfLast, 25);
  EXPECT_EQ(siSE_Universal, 32);
  EXPECT_EQ(ymFromLast, 23);
  EXPECT_EQ(fmLefToRightCont, 1);
  EXPECT_EQ(toLoan, 14);
  EXPECT_EQ(toLast, 15);
  EXPECT_EQ(EnumTypeInfo<tLanguage>().Count(), 13);
  EXPECT_EQ(EnumTypeInfo<tVarType>().Name(vtWEnumerated), "vtWEnumerated");
  EXPECT_EQ(EnumTypeInfo<tInvestmentCostIdent>().Prefix(), "inv");
}

// The exceptions matter most here: skNone is written "None" where other types leave it blank,
// ftHorizontal is blank although it is a real value, and font names get spaces for underscores
// while pump models keep theirs.
TEST(EnumCodes, ValueToCode) {
  const struct {
    std::string got;
    const char* expected;
  } cases[] = {
      {PumpTypeStr(ptCentrifugal), "Centrifugal"},
      {PumpTypeStr(ptNone), ""},
      {PumpTypeStr(ptLast), ""},
      {FieldTypeStr(ftHorizontal), ""},
      {FieldTypeStr(ftTrackTwoAxis), "TrackTwoAxis"},
      {FontStr(fnMS_Sans_Serif), "MS Sans Serif"},
      {FontStr(fnNone), ""},
      {FontStr(fnTahoma), "Tahoma"},
      {PumpModelStr(pmdNone), ""},
      {PumpModelStr(pmFH_IUCurves), "FH_IUCurves"},
      {ConvOperModeStr(cmNormal), "Normal"},
      {LanguageStr(lgFrench), "French"},
      {LanguageStr(lgNone), ""},
      {VarTypeStr(vtRealDynArray), "RealDynArray"},
      {BattCategoryStr(bcRack), "Rack"},
      {MonthStr(moDecember), "December"},
      {YearModeStr(ymFrom2018), "From2018"},
      {SystemKindStr(skNone), "None"},
      {TaggedObjectTypeStr(toNone), ""},
      {TaggedObjectTypeStr(toChampZoneRow), "ChampZoneRow"},
      {TaggedObjectTypeStr(toLoan), "Loan"},
  };
  // One side is a std::string, so the contents are compared and not the pointers.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(EnumCodes, CodeToValue) {
  EXPECT_EQ(StrToPumpType("Centrifugal"), ptCentrifugal);
  EXPECT_EQ(StrToPumpType("centrifugal"), ptCentrifugal);
  EXPECT_EQ(StrToPumpType(""), ptNone);
  EXPECT_EQ(StrToPumpType("Turbine"), ptNone);
  // Mirrors the writer, which gives an empty code for ftHorizontal: here blank means a real value
  // and not a missing one.
  EXPECT_EQ(StrToFieldType(""), ftHorizontal);
  EXPECT_EQ(StrToFieldType(FieldTypeStr(ftSheds)), ftSheds);
  EXPECT_EQ(StrToBattTechnol("Li LFP"), btLi_LFP);
  EXPECT_EQ(StrToBattTechnol("Pb Sealed Gel"), btPb_Sealed_Gel);
  // This code does not resemble the value's name, so it needs a mapping of its own beside the
  // general lookup.
  EXPECT_EQ(StrToFillingMode("Diagonal"), fmLefToRightCont);
  EXPECT_EQ(StrToFillingMode("BackAndForth"), fmBackAndForth);
  EXPECT_EQ(StrToPmpSystLayout("Lake"), plLake);
  EXPECT_EQ(StrToPmpSystLayout("x"), plsNone);
  EXPECT_EQ(StrToLanguage("custom"), lgCustom);
  EXPECT_EQ(StrToLanguage("Klingon"), lgNone);
  // Free wordings are accepted: "NF" leads to the LF value and "HF" to the HF one, whatever the
  // rest of the text.
  EXPECT_EQ(StrToInvTransfo("NF-Trafo"), itLFTransfo);
  EXPECT_EQ(StrToInvTransfo("Transfo"), itTransfo);
  EXPECT_EQ(StrToInvTransfo("HF trafo"), itHFTransfo);
  EXPECT_EQ(StrToInvTransfo("hf"), itNone);  // the keywords are case-sensitive
  EXPECT_EQ(StrToInvTransfo(""), itNone);
}

// Every code routine reads back what the writer gave, for every value of its type.
template <class E>
void ExpectRoundTrip(std::string (*toCode)(E), E (*fromCode)(std::string_view)) {
  const TEnumTypeInfo& info = EnumTypeInfo<E>();
  for (int i = 0; i < info.Count(); ++i) {
    const E v = static_cast<E>(i);
    const std::string code = toCode(v);
    // Several values may share the empty code, as ptNone and ptLast do, and a reader can return
    // only one of them; blank codes are therefore left out of the check.
    if (!code.empty()) {
      EXPECT_EQ(fromCode(code), v) << info.TypeName() << " " << code;
    }
  }
}

// The type is deduced from both functions, so a writer paired with the reader of another type does
// not compile.
TEST(EnumCodes, WrittenCodesReadBack) {
  ExpectRoundTrip(PumpTypeStr, StrToPumpType);
  ExpectRoundTrip(BattTechnolStr, StrToBattTechnol);
  ExpectRoundTrip(DateFmtTypeStr, StrToDateFmtType);
  ExpectRoundTrip(RegTechnolStr, StrToRegTechnol);
  ExpectRoundTrip(YearModeStr, StrToYearMode);
  ExpectRoundTrip(SolarEdgeInvKindStr, StrToSolarEdgeInvKind);
  ExpectRoundTrip(InvTransfoStr, StrToInvTransfo);
  ExpectRoundTrip(LanguageStr, StrToLanguage);
}

TEST(EnumCodes, FormerNamesOfConverterDisplay) {
  // The fallback caNone differs from the expected value, so a failed lookup cannot pass unnoticed.
  EXPECT_EQ(EnumFromName("caEfficiencyf_PIn", caNone), caEfficf_PIn);
  EXPECT_EQ(EnumFromName("CAEFFICIENCYF_POUT", caNone), caEfficf_POut);
}

TEST(EnumCodes, OtherCodeRoutines) {
  EXPECT_EQ(BoolToYN(true), "Y");
  EXPECT_EQ(BoolToYN(false), "N");
  EXPECT_EQ(YesNoStr(ynNA), "");
  EXPECT_EQ(YesNoStr(ynYes), "Yes");
  EXPECT_EQ(StrToYesNo("yes"), ynYes);
  EXPECT_EQ(StrToYesNo("no"), ynNo);
  EXPECT_EQ(StrToYesNo(""), ynNA);
  EXPECT_EQ(SystemTypeLetter(stBattery), 'B');
  EXPECT_EQ(SystemTypeLetter(stNone), '*');

  // Each member takes its own bit, so sets are joined with a bitwise or.
  const TShdTestsSpecSet set = ShdTestsSpecBit(spChimney) | ShdTestsSpecBit(spJanuary);
  // The second argument selects the part to list: 0 gives the whole set separated by commas, 1
  // only Chimney, 2 only January.
  EXPECT_EQ(ShdTestsSpecSetStr(set, 0), "Chimney,January");
  EXPECT_EQ(ShdTestsSpecSetStr(set, 1), "Chimney");
  EXPECT_EQ(ShdTestsSpecSetStr(set, 2), "January");
  EXPECT_EQ(ShdTestsSpecSetStr(0, 0), "");

  // Detailed technologies are reduced to their basic family; a value with no simpler form, such as
  // rtUndef, comes back unchanged.
  EXPECT_EQ(SimplifiedRegTechnol(rtuP_SerRelay), rtSeries);
  EXPECT_EQ(SimplifiedRegTechnol(rtuP_ShuntTrans), rtShunt);
  EXPECT_EQ(SimplifiedRegTechnol(rtMPPT_Conv), rtMPPT);
  EXPECT_EQ(SimplifiedRegTechnol(rtUndef), rtUndef);
}

}  // namespace
}  // namespace tarvik
