/*
 * Checks how a quantity (value, uncertainty, unit) is turned into text and back, converted between
 * units of one kind, compared, and stored through its tag element. The tests build on each other
 * in layers: plain number texts come first, then ToString and FromString, then conversion and
 * comparison, then the element that writes the stored form as a line. The decimal settings of the
 * thread, the language and GlobalTexts are shared state, so a test that changes them has to leave
 * them fit for the next one.
 */
#include "util/tags/physical_quant.h"

#include <gtest/gtest.h>

#include <cmath>

#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

// The default precision is 15 significant digits. 123456789012345 has exactly 15 integer digits
// and is written in full, while 1e15 needs 16 and goes to the exponent form. On the small side
// 0.00001 is still decimal and 0.000001 becomes 1E-6.
TEST(PhysicalQuantText, GeneralNumberForm) {
  struct Case {
    double x;
    const char* text;
  } cases[] = {
      {0, "0"},         {12.5, "12.5"},       {-2.5, "-2.5"},         {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},         {100, "100"},           {0.00001, "0.00001"},
      {0.000001, "1E-6"},                     {1.5e20, "1.5E20"},     {123456789012345, "123456789012345"},
      {1e15, "1E15"},   {-3.25e-7, "-3.25E-7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GeneralFloatStr(c.x), c.text);
    double back = 0;
    ASSERT_TRUE(TryReadFloat(c.text, back)) << c.text;
    // The tolerance is relative, so for x = 0 it is zero and the value must come back exactly.
    EXPECT_NEAR(back, c.x, 1e-15 * std::fabs(c.x)) << c.text;  // 15 significant digits
  }
  double v = 0;
  EXPECT_TRUE(TryReadFloat("+1e-05", v));
  EXPECT_DOUBLE_EQ(v, 1e-5);
  // With 4 digits, 1234.567 fits as 1235, but 12345.6 has five integer digits and becomes 1.235E4.
  // Zeros after the point are not significant, so 0.000123456 keeps its digits 1235.
  EXPECT_EQ(GeneralFloatStr(1234.567, 4), "1235");
  EXPECT_EQ(GeneralFloatStr(12345.6, 4), "1.235E4");
  EXPECT_EQ(GeneralFloatStr(0.000123456, 4), "0.0001235");
  // The reader takes the whole text or nothing: a decimal comma, trailing letters, doubled signs
  // and even a leading blank are refused, so blanks must be removed before the call.
  for (const char* bad : {"", "1,5", "12a", "--1", "+-1", "1.2.3", " 1"}) EXPECT_FALSE(TryReadFloat(bad, v)) << bad;
}

TEST(PhysicalQuantText, ToStringShowsUncertaintyOnlyWhenSignificant) {
  EXPECT_EQ(TPhysicalQuant(0, 0.5, uikWh).ToString(), "0 kWh");
  EXPECT_EQ(TPhysicalQuant(100, 0.00001, uikWh).ToString(), "100 kWh");  // ratio 1e-7
  EXPECT_EQ(TPhysicalQuant(100, 0.5, uikWh).ToString(), "100 ±0.5 kWh");
  // The blank before the unit is written even when there is no unit text.
  EXPECT_EQ(TPhysicalQuant(12.5, uiNone).ToString(), "12.5 ");
  // One decimal is asked for: the value gets one and the uncertainty three.
  EXPECT_EQ(TPhysicalQuant(12.5, 0.2, uikWh).ToString(0, 1), "12.5 ±0.200 kWh");
}

TEST(PhysicalQuantText, FixedWidthFormUsesPointWhateverTheThreadSetting) {
  TGlobalVars& gv = ThreadGlobalVars();
  const bool savedW = gv.DecCarW;
  const char savedC = gv.DecCar;
  gv.DecCarW = true;
  // A comma here must not reach the text, because FromString refuses "1,5 m" and a stored quantity
  // could no longer be read.
  gv.DecCar = ',';
  EXPECT_EQ(TPhysicalQuant(2.5, uim).ToString(6, 2), "  2.50 m");
  EXPECT_TRUE(gv.DecCarW);  // restored
  gv.DecCarW = savedW;
  gv.DecCar = savedC;
}

TEST(PhysicalQuantText, FromStringForms) {
  // The same q goes through all the steps, and whatever a text does not give stays from the step
  // before. The order therefore matters: the 0.5 expected for "4 0.1 m" is the uncertainty read
  // from "100 ±0.5 kWh".
  TPhysicalQuant q(7, 0.7, uiV);
  EXPECT_TRUE(q.FromString("12.5").IsEmpty());
  EXPECT_EQ(q, TPhysicalQuant(12.5, 0.7, uiV));  // the value only
  EXPECT_TRUE(q.FromString("3 mm").IsEmpty());
  EXPECT_EQ(q, TPhysicalQuant(3, 0.7, uimm));
  EXPECT_TRUE(q.FromString("100 ±0.5 kWh").IsEmpty());
  EXPECT_EQ(q, TPhysicalQuant(100, 0.5, uikWh));
  EXPECT_TRUE(q.FromString("4 0.1 m").IsEmpty());  // no "±": not an uncertainty
  EXPECT_EQ(q, TPhysicalQuant(4, 0.5, uim));
  EXPECT_TRUE(q.FromString("5 parsecs").IsEmpty());  // unknown unit: kept
  EXPECT_EQ(q, TPhysicalQuant(5, 0.5, uim));
  EXPECT_TRUE(q.FromString("6 mOhm").IsEmpty());
  EXPECT_EQ(q.UnitId, uimOhm);
  EXPECT_TRUE(q.FromString("6 W_m2").IsEmpty());  // unit identifier form
  EXPECT_EQ(q.UnitId, uiW_m2);
  EXPECT_TRUE(q.FromString(" 8 kWh ").IsEmpty());  // surrounding blanks
  EXPECT_EQ(q, TPhysicalQuant(8, 0.5, uikWh));
  // The literal is split because a hexadecimal escape takes in all the hexadecimal digits that
  // follow: without the break, the 0 of 0.25 would belong to the escape.
  EXPECT_TRUE(q.FromString("7 \xB1" "0.25 kWh").IsEmpty());  // Latin-1 sign
  EXPECT_EQ(q, TPhysicalQuant(7, 0.25, uikWh));
}

TEST(PhysicalQuantText, UnreadableNumberIsAnErrorAndChangesNothing) {
  TPhysicalQuant q(1, 0.1, uim);
  tErrorRec rec = q.FromString("abc kWh");
  EXPECT_EQ(rec.ErrCode, efGEN_InvalidNumberFormat);
  EXPECT_EQ(q, TPhysicalQuant(1, 0.1, uim));
  // The value 2 is readable here, yet q keeps its 1: nothing may be assigned until both the number
  // and the uncertainty have been read.
  rec = q.FromString("2 ±x kWh");
  EXPECT_EQ(rec.ErrCode, efGEN_InvalidNumberFormat);
  EXPECT_EQ(q, TPhysicalQuant(1, 0.1, uim));
  EXPECT_EQ(q.FromString("1,5 m").ErrCode, efGEN_InvalidNumberFormat);
}

TEST(PhysicalQuantText, RoundTripEveryNamedUnit) {
  for (int i = uiFactor; i < uiLast; ++i) {
    const auto u = static_cast<tUnitIdent>(i);
    // 0.25 on 1234.5678 is a ratio of about 2e-4, which ToString still has to show, or the
    // uncertainty could not come back.
    const TPhysicalQuant q(-1234.5678, 0.25, u);
    TPhysicalQuant back;
    ASSERT_TRUE(back.FromString(q.ToString()).IsEmpty()) << q.ToString();
    // "mA" is the fixed name of two units: it reads as the later one.
    EXPECT_EQ(back, TPhysicalQuant(q.Value, q.Uncert, u == uimA ? uimA_v2 : u)) << q.ToString();
  }
}

// When the units are of different kinds ConvertTo returns the quantity as it was, old unit
// included, so a caller has to look at UnitId to know whether it was converted. For temperatures
// the offset applies to the value alone: 0 ±0.5 °C gives 32 ±0.9 °F.
TEST(PhysicalQuantConvert, UnitsOfOneKind) {
  struct Case {
    TPhysicalQuant from;
    tUnitIdent to;
    TPhysicalQuant expected;
  } cases[] = {
      {{2500, 100, uiW}, uikW, {2.5, 0.1, uikW}},
      {{1, uikm}, uim, {1000, uim}},
      {{5, uiNone}, uim, {5, uim}},                     // no unit: same number
      {{5, uim}, uiV, {5, uim}},                        // other kind: unchanged
      {{5, uim}, uiNone, {5, uim}},
      {{1, uikWh}, uiMJ, {3.6, uiMJ}},                  // 1 kWh = 3.6 MJ
      {{1, uikWp}, uiW, {1000, uiW}},                   // peak and hourly powers on one base
      {{1, uiMVA}, uikW, {1000, uikW}},                 // apparent power taken as 1 kVA = 1 kW
      {{36, uikm_h}, uim_s, {10, uim_s}},
      {{1, uimOhmmm2_m}, uiOhmm, {1e-9, uiOhmm}},
      {{1, uiOhm}, uikg, {1, uiOhm}},                   // resistance is no mass
      {{0, 0.5, uiDegC}, uiDegF, {32, 0.9, uiDegF}},   // 0 C = 32 F; a difference of 0.5 K = 0.9 F
      {{212, uiDegF}, uiDegC, {100, uiDegC}},
      {{-40, uiDegC}, uiDegF, {-40, uiDegF}},
  };
  for (const Case& c : cases) {
    const TPhysicalQuant r = c.from.ConvertTo(c.to);
    EXPECT_EQ(r.UnitId, c.expected.UnitId) << c.from.ToString();
    EXPECT_NEAR(r.Value, c.expected.Value, 1e-9 * std::max(1.0, std::fabs(c.expected.Value))) << c.from.ToString();
    EXPECT_NEAR(r.Uncert, c.expected.Uncert, 1e-12) << c.from.ToString();
  }
}

// Same compares number and unit as they stand, with a small relative slack; Equiv brings both to
// one unit first and accepts a difference covered by the uncertainty.
TEST(PhysicalQuantConvert, SameAndEquivalent) {
  const TPhysicalQuant km(1, uikm), m(1000, uim);
  EXPECT_FALSE(SamePhysicalQuant(km, m));
  EXPECT_TRUE(EquivPhysicalQuant(km, m));
  EXPECT_TRUE(SamePhysicalQuant(TPhysicalQuant(1, uim), TPhysicalQuant(1.0000001, uim)));
  EXPECT_FALSE(SamePhysicalQuant(TPhysicalQuant(1, uim), TPhysicalQuant(1.001, uim)));
  // 1040 cm is 10.4 m, within 0.5 of 10; 1060 cm is 10.6 m and falls outside.
  EXPECT_TRUE(EquivPhysicalQuant(TPhysicalQuant(10, 0.5, uim), TPhysicalQuant(1040, 0, uicm)));
  EXPECT_FALSE(EquivPhysicalQuant(TPhysicalQuant(10, 0.5, uim), TPhysicalQuant(1060, 0, uicm)));
  EXPECT_FALSE(EquivPhysicalQuant(TPhysicalQuant(1, uim), TPhysicalQuant(1, uiV)));
}

TEST(PhysicalQuantConvert, Lookups) {
  EXPECT_EQ(TUnitTypes::GetInstance().at(uikWh), tUnitVarType::vtEnergy);
  // The factor counts in MJ, in line with 1 kWh = 3.6 MJ in the conversion table above.
  EXPECT_DOUBLE_EQ(TUnitMultipliers::GetInstance().at(uikWh), 3.6);
  EXPECT_FALSE(TUnitTypes::GetInstance().contains(uiNone));
  EXPECT_EQ(TUnitNames::GetInstance().at("mA"), uimA_v2);  // the later of two units with one name
  EXPECT_EQ(&TUnitNames::GetInstance(), &TUnitNames::GetInstance());
}

TEST(PhysicalQuantConvert, EditTexts) {
  std::string value, unit;
  // The edit text has four significant digits, so 1234.567 that goes out and comes back unchanged
  // by the user has become 1235.
  PhysQuantToEditTexts(TPhysicalQuant(1234.567, uikW), value, unit);
  EXPECT_EQ(value, "1235");
  EXPECT_EQ(unit, "kW");
  TPhysicalQuant q;
  EXPECT_TRUE(PhysQuantFromEditTexts(" 2.5 ", "kW", q).IsEmpty());
  EXPECT_EQ(q, TPhysicalQuant(2.5, uikW));
  // q still holds kW from the step before, so this shows the unit being cleared, where FromString
  // would keep the old one for a word it does not know.
  EXPECT_TRUE(PhysQuantFromEditTexts("2.5", "no unit", q).IsEmpty());
  EXPECT_EQ(q, TPhysicalQuant(2.5, uiNone));
  EXPECT_EQ(PhysQuantFromEditTexts("x", "kW", q).ErrCode, efGEN_InvalidNumberFormat);
}

// A text table whose French unit names differ from the English ones (one with a blank in it).
class TranslatedUnits : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalTexts = std::make_unique<TTexts>();
    // A row holds the kind, the key, the English text and the French text, in this order.
    GlobalTexts->ReadText(
        "u;UnitIdent_mOhm;mOhm;mΩ\n"
        "u;UnitIdent_mOhm_m;mOhm/m;mΩ par m\n"
        "u;UnitIdent_kWh;kWh;kWh\n");
    savedLanguage_ = RuntimeEnv().Language;
  }
  // The language is put back, but GlobalTexts is left null: a test that needs texts has to build
  // its own table.
  void TearDown() override {
    RuntimeEnv().Language = savedLanguage_;
    GlobalTexts.reset();
  }
  tLanguage savedLanguage_ = lgEnglish;
};

TEST_F(TranslatedUnits, FilesWrittenInOneLanguageReadInAnother) {
  RuntimeEnv().Language = lgFrench;
  const TPhysicalQuant q(12, 0.5, uimOhm);
  EXPECT_EQ(q.UnitString(), "mΩ");
  EXPECT_EQ(q.DisplayString(), "12 ±0.5 mΩ");
  const std::string stored = q.ToString();
  EXPECT_EQ(stored, "12 ±0.5 mOhm");  // the stored form does not depend on the language
  RuntimeEnv().Language = lgEnglish;
  TPhysicalQuant back;
  ASSERT_TRUE(back.FromString(stored).IsEmpty());
  EXPECT_EQ(back, q);
  // Texts that carry a French display name (typed in or written by a former version) still read in French.
  RuntimeEnv().Language = lgFrench;
  EXPECT_TRUE(back.FromString("3 mΩ").IsEmpty());
  EXPECT_EQ(back.UnitId, uimOhm);
  // The unit name runs to the end of the text, blanks included. Stopping at the first blank would
  // leave "mΩ" and give uimOhm instead of uimOhm_m.
  EXPECT_TRUE(back.FromString("4 ±0.1 mΩ par m").IsEmpty());
  EXPECT_EQ(back, TPhysicalQuant(4, 0.1, uimOhm_m));
  EXPECT_TRUE(back.FromString("5 mΩ par m").IsEmpty());
  EXPECT_EQ(back.UnitId, uimOhm_m);
}

TEST(TagPhysicalQuant, OwnedVariableAndReadForm) {
  TTagPhysicalQuant tag("Resistance", nullptr, 2);
  EXPECT_EQ(tag.GetVar(), nullptr);
  tag.CreateVar();
  ASSERT_NE(tag.fPhysicalQuant, nullptr);
  EXPECT_TRUE(tag.VarOwn);
  EXPECT_EQ(*tag.fPhysicalQuant, TPhysicalQuant());
  tag.Field = "2.5 parsecs";  // a word that is no unit name: the number without unit
  EXPECT_TRUE(tag.SetVar().IsEmpty());
  EXPECT_EQ(*tag.fPhysicalQuant, TPhysicalQuant(2.5, uiNone));
  // Unlike FromString, which leaves the quantity alone on an error, SetVar puts the default
  // quantity in the variable, so the 2.5 read before is gone.
  tag.Field = "x kWh";
  EXPECT_EQ(tag.SetVar().ErrCode, efGEN_InvalidNumberFormat);
  EXPECT_EQ(*tag.fPhysicalQuant, TPhysicalQuant());
  EXPECT_EQ(tag.GetVarSize(), sizeof(TPhysicalQuant));
  tag.DestroyVar();
  EXPECT_FALSE(tag.VarOwn);
  EXPECT_EQ(tag.GetVar(), nullptr);
}

TEST(TagPhysicalQuant, WritesOneLineWithTheStoredForm) {
  TPhysicalQuant q(0.35, 0.01, uimOhm_m);
  TTagPhysicalQuant tag("Resistance", &q, 2);
  auto out = TDOSStr::FromString("", dosCreate);
  EXPECT_GT(tag.WriteTag(*out), 0);
  EXPECT_EQ(out->Text(), "  Resistance=0.35 ±0.01 mOhm/m\r\n");
  // Without unit the trailing blank is trimmed away.
  q = TPhysicalQuant(3, uiNone);
  auto out2 = TDOSStr::FromString("", dosCreate);
  tag.WriteTag(*out2);
  EXPECT_EQ(out2->Text(), "  Resistance=3\r\n");
}

}  // namespace
}  // namespace tarvik
