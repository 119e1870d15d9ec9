/*
 * Checks how enumeration values, arrays and sets of them are turned into tag lines and read back
 * through TTagEnum, TTagEnumArray and TTagEnumSet. A tag holds the address of a test variable;
 * WriteAll sends a list of tags to an in-memory stream and ReadAll fills variables from such a
 * text. Some tests skip the stream: they put the text into Field and call SetVar or ReadTag
 * directly, so a single value's parsing and error code can be checked alone.
 */
#include "util/tags/tags_enum.h"

#include <gtest/gtest.h>

#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/text/units.h"

namespace tarvik {

TARVIK_ENUM(TTestPumpKind, "tp", "", tpNone, tpCentrifugal, tpDisplacement)
TARVIK_ENUM(TTestVarIdent, "vi", "", viNone, viBeamHor, viGlobTrp)
TARVIK_ENUM16(TTestWide, "tw", "", twNone, twOne, twTwo)

namespace {

std::string WriteAll(TTagList& list) {
  auto out = TDOSStr::FromString("", dosCreate);
  list.WriteTagList(*out);
  return out->Text();
}
tErrorRec ReadAll(TTagList& list, const std::string& text) {
  auto in = TDOSStr::FromString(text, dosRead);
  return list.ReadTagList(*in);
}

TEST(TagsEnum, ValueWrittenWithoutPrefix) {
  TTestPumpKind kind = tpCentrifugal, none = tpNone;
  TTagList w;
  w.AddNew<TTagEnum>("PumpType", &kind, 2);
  w.AddNew<TTagEnum>("Spare", &none, 2);
  // A variable at the first enumeration value writes no line, which is why Spare is absent below;
  // this option forces the line out.
  w.AddNew<TTagEnum>("First", &none, 2, kTagOptEnumWriteFirst);
  w.AddNew<TTagEnum>("Full", &kind, 2, kTagOptEnumWithPrefix);
  const std::string text = WriteAll(w);
  EXPECT_NE(text.find("  PumpType=Centrifugal\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Spare"), std::string::npos);
  EXPECT_NE(text.find("  First=None\r\n"), std::string::npos);
  EXPECT_NE(text.find("  Full=tpCentrifugal\r\n"), std::string::npos);
}

TEST(TagsEnum, ValueReadByNameWithOrWithoutPrefix) {
  TTestPumpKind kind = tpDisplacement;
  TTagEnum tag("PumpType", &kind, 0);
  for (const char* text : {"Centrifugal", "tpCentrifugal", "centrifugal"}) {
    // Starting from a different value in each round shows that SetVar stored the result, not that
    // the previous round left it there.
    kind = tpDisplacement;
    tag.Field = text;
    EXPECT_TRUE(tag.SetVar().IsEmpty()) << text;
    EXPECT_EQ(kind, tpCentrifugal) << text;
  }
  // An unknown name does more than report an error: it also overwrites the variable with the first
  // enumeration value.
  tag.Field = "Turbine";
  EXPECT_EQ(tag.SetVar().ErrCode, efIOE_UnrecognizedEnum);
  EXPECT_EQ(kind, tpNone);
  kind = tpDisplacement;
  tag.Field = "";  // the prefix alone is no value name
  EXPECT_EQ(tag.SetVar().ErrCode, efIOE_UnrecognizedEnum);
  EXPECT_EQ(kind, tpNone);

  TTestVarIdent var = viNone;
  TTagEnum old("Var", &var, 0);
  old.Field = "BeamH";  // a former name
  EXPECT_TRUE(old.SetVar().IsEmpty());
  EXPECT_EQ(var, viBeamHor);
  // Blanks at the edges and letter case are ignored, but a mere beginning such as "Beam" finds
  // nothing and gives an empty text.
  EXPECT_EQ(LegacyEnumName(" beamh "), "BeamHor");
  EXPECT_EQ(LegacyEnumName("Beam"), "");

  TTestWide wide = twNone;
  TTagEnum wtag("W", &wide, 0);
  EXPECT_EQ(wtag.GetVarSize(), 2u);
  wtag.Field = "Two";
  wtag.SetVar();
  EXPECT_EQ(wide, twTwo);
}

TEST(TagsEnum, CompareValues) {
  TTestPumpKind a = tpCentrifugal, b = tpDisplacement;
  TTagEnum ta("PumpType", &a, 0), tb("PumpType", &b, 0);
  tErrorRec rec = ta.CompareVal(tb);
  EXPECT_EQ(rec.ErrCode, eiTAG_TagValuesDiffer);
  // The tags read their variables at the time of the comparison, so changing b is enough and tb
  // need not be rebuilt.
  b = tpCentrifugal;
  EXPECT_TRUE(ta.CompareVal(tb).IsEmpty());
  // The same tag name does not make two tags comparable: a different tag class gives an error code
  // of its own.
  tUnitIdent units[1] = {uiW};
  TTagEnumArray other("PumpType", units, 0, 0, 1);
  EXPECT_EQ(ta.CompareVal(other).ErrCode, efTAG_TagWithWrongType);
}

TEST(TagsEnum, ArrayOfUnitsWithFullNamesEvenWhenGivenAPrefix) {
  tUnitIdent units[4] = {uiW, uikW, uiMW, uiW};
  TTagList w;
  // The "ui" prefix has no effect on the written array: names stay whole, and the reader below
  // manages without being given it.
  w.AddNew<TTagEnumArray>("Units", units, 0, 0, 4, "ui");
  const std::string text = WriteAll(w);
  EXPECT_NE(text.find("Units=uiW,uikW,uiMW,uiW,\r\n"), std::string::npos) << text;
  tUnitIdent back[4] = {};
  TTagList r;
  r.AddNew<TTagEnumArray>("Units", back, 0, 0, 4);
  EXPECT_FALSE(ReadAll(r, text).HasErrorOrWarning());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(back[i], units[i]);
}

TEST(TagsEnum, LongArrayContinues) {
  tUnitIdent units[60];
  // The 60 elements run through 24 consecutive units, so element 24 is uigCO2 again and element 59
  // is the unit 11 places after it.
  for (int i = 0; i < 60; ++i) units[i] = static_cast<tUnitIdent>(uigCO2 + i % 24);
  TTagList w;
  w.AddNew<TTagEnumArray>("Units", units, 2, 0, 60);
  const std::string text = WriteAll(w);
  EXPECT_NE(text.find("contd,\r\n  Units_contd="), std::string::npos) << text;
  // Here e - p is the line's length without its ending; the 2 added counts CR and LF, so the limit
  // of 300 includes them.
  for (size_t p = 0, e; (e = text.find("\r\n", p)) != std::string::npos; p = e + 2) EXPECT_LE(e - p + 2, 300u);
  tUnitIdent back[60] = {};
  TTagList r;
  r.AddNew<TTagEnumArray>("Units", back, 2, 0, 60);
  EXPECT_FALSE(ReadAll(r, text).HasErrorOrWarning());
  for (int i = 0; i < 60; ++i) EXPECT_EQ(back[i], units[i]) << i;
}

TEST(TagsEnum, SetWrittenByMembersAndReadOnlyWhenUnderstood) {
  // A set is a bit mask in which the enumerator's own value is the bit position.
  uint32_t mask = (1u << tpCentrifugal) | (1u << tpDisplacement);
  TTagList w;
  w.AddNew<TTagEnumSet>("Kinds", &mask, 0, EnumTypeInfo<TTestPumpKind>());
  EXPECT_NE(WriteAll(w).find("Kinds=tpCentrifugal,tpDisplacement,\r\n"), std::string::npos);

  uint32_t empty = 0;
  TTagList w2;
  w2.AddNew<TTagEnumSet>("Kinds", &empty, 0, EnumTypeInfo<TTestPumpKind>());
  // An empty set still writes its bare name, without "=", unlike a single enumeration at its first
  // value.
  EXPECT_NE(WriteAll(w2).find("Kinds\r\n"), std::string::npos);

  uint32_t back = 0;
  TTagEnumSet tag("Kinds", &back, 0, EnumTypeInfo<TTestPumpKind>());
  tag.Field = "tpDisplacement, tpNone,";
  auto in = TDOSStr::FromString("", dosRead);
  EXPECT_TRUE(tag.ReadTag(*in).IsEmpty());
  EXPECT_EQ(back, (1u << tpDisplacement) | (1u << tpNone));
  // A set is taken whole or not at all: tpCentrifugal is valid, yet it is not stored because
  // Turbine follows it.
  tag.Field = "tpCentrifugal,Turbine,";
  EXPECT_EQ(tag.ReadTag(*in).ErrCode, efIOE_UnrecognizedEnum);
  EXPECT_EQ(back, (1u << tpDisplacement) | (1u << tpNone));  // unchanged

  // The units need more room than a uint32_t mask, so their set lives in a 256-bit bitset passed
  // through the same constructor.
  std::bitset<256> bits;
  bits.set(uikWh);
  bits.set(uiHz);
  TTagList w3;
  w3.AddNew<TTagEnumSet>("UnitSet", &bits, 0, EnumTypeInfo<tUnitIdent>());
  std::bitset<256> bitsBack;
  TTagList r3;
  r3.AddNew<TTagEnumSet>("UnitSet", &bitsBack, 0, EnumTypeInfo<tUnitIdent>());
  EXPECT_FALSE(ReadAll(r3, WriteAll(w3)).HasErrorOrWarning());
  EXPECT_EQ(bitsBack, bits);
}

TEST(TagsEnum, UnitDescriptions) {
  EXPECT_EQ(EnumTypeInfo<tUnitIdent>().Count(), kUnitCount);
  EXPECT_EQ(EnumName(uikWh_m2_d), "uikWh_m2_d");
  EXPECT_EQ(EnumFromCode<tVarAcc>("Month", "va", vaNone), vaMonth);
  EXPECT_EQ(EnumName(tUnitVarType::vtVolPmp), "vtVolPmp");
}

}  // namespace
}  // namespace tarvik
