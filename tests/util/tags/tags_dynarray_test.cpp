/*
 * Checks the integer and real dynamic array tags on their own, without a tag list. Write turns one
 * tag into text with LF line ends, and Read hands such a text back to a tag, which fetches its
 * continuation lines from the stream itself. Real arrays have a decimal form and a coded form,
 * where a header with count and scale precedes signed base 62 numbers. A fixture with a recording
 * UI bridge catches the warnings of coded reads, and the last test covers comparison.
 */
#include "util/tags/tags_dynarray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

TTagFlags Flags(std::initializer_list<TTagFlag> flags) {
  TTagFlags f;
  for (TTagFlag flag : flags) f.Include(flag);
  return f;
}

// Calls the tag directly, so the result is exactly its own lines. An empty result means that the
// tag wrote nothing, not even its name.
std::string Write(TTagElem& tag) {
  auto stream = TDOSStr::FromString("", dosCreate);
  stream->CarF1 = 0;  // LF line ends
  stream->CarF2 = u'\n';
  tag.WriteTag(*stream);
  return stream->TakeText();
}

// Reads a block as the tag list does: the first line's value in Field, the element reads the rest itself.
tErrorRec Read(TTagElem& tag, const std::string& text) {
  auto stream = TDOSStr::FromString(text);
  const std::string first = stream->ReadLn();
  const size_t eq = first.find('=');
  // A line without "=" is a bare tag name and gives an empty Field. The name in front of "=" is
  // not checked here.
  tag.Field = eq == std::string::npos ? std::string() : first.substr(eq + 1);
  return tag.ReadTag(*stream);
}

// ---- Integer arrays ----

TEST(IntegerDynArrayTag, ValueTextsBothWays) {
  struct Case {
    std::vector<int32_t> values;
    bool semicolon;
    const char* text;
  };
  const Case cases[] = {
      {{1, 2, 3}, false, "Ids=1,2,3,\n"},
      {{1, 2, 3}, true, "Ids=1;2;3;\n"},
      {{-7}, false, "Ids=-7,\n"},
      {{-9999, 0}, false, "Ids=-9999,0,\n"},  // the undefined value keeps its number
      {{}, false, "Ids\n"},  // the tag name alone
  };
  for (const Case& c : cases) {
    // The tag takes a pointer to a changeable vector, so the constant case is copied.
    std::vector<int32_t> values = c.values;
    const TTagFlags flags = c.semicolon ? Flags({tfDelimitSemicolon}) : TTagFlags{};
    TTagIntegerDynArray tag("Ids", &values, 0, flags);
    EXPECT_EQ(Write(tag), c.text);
    // Starts longer than any case, so the read has to replace the old contents and shrink the
    // array, down to nothing for the bare name.
    std::vector<int32_t> back{99, 98, 97, 96};
    TTagIntegerDynArray reader("Ids", &back, 0, flags);
    EXPECT_TRUE(Read(reader, c.text).IsEmpty()) << c.text;
    EXPECT_EQ(back, c.values) << c.text;
  }
}

TEST(IntegerDynArrayTag, ReadingSpecialValueTexts) {
  struct Case {
    const char* text;
    std::vector<int32_t> expected;
  };
  // A final separator closes the last element and does not add an empty one, so "1,,3," has three
  // elements.
  const Case cases[] = {
      {"Ids=1,,3,", {1, 0, 3}},     // an empty piece is an element
      {"Ids=1,2,3,end", {1, 2, 3}}, // a final ",end" is dropped
      {"Ids=4,5", {4, 5}},          // no final comma
  };
  for (const Case& c : cases) {
    std::vector<int32_t> back;
    TTagIntegerDynArray reader("Ids", &back, 0);
    Read(reader, c.text);
    EXPECT_EQ(back, c.expected) << c.text;
  }
}

TEST(IntegerDynArrayTag, LongArrayContinuesAndReadsBack) {
  std::vector<int32_t> values;
  // Six digits and a separator make 7 characters a value, about 1050 in all, which has to be split
  // over several lines.
  for (int i = 0; i < 150; ++i) values.push_back(100000 + i);
  for (bool semicolon : {false, true}) {
    const TTagFlags flags = semicolon ? Flags({tfDelimitSemicolon}) : TTagFlags{};
    TTagIntegerDynArray tag("Ids", &values, 4, flags);
    const std::string text = Write(tag);
    EXPECT_NE(text.find("\n    Ids_contd="), std::string::npos);
    EXPECT_NE(text.find("contd,\n"), std::string::npos);  // the token is "contd," with either separator
    std::vector<int32_t> back;
    TTagIntegerDynArray reader("Ids", &back, 4, flags);
    EXPECT_TRUE(Read(reader, text).IsEmpty());
    EXPECT_EQ(back, values);
    // Writing the array just read must give the same text again, line breaks included.
    EXPECT_EQ(Write(reader), text);
  }
}

TEST(IntegerDynArrayTag, WrongContinuationNameIsReportedAndValuesKept) {
  std::vector<int32_t> back;
  TTagIntegerDynArray reader("Ids", &back, 0);
  const tErrorRec rec = Read(reader, "Ids=1,2,contd,\nOther_contd=3,4,\n");
  EXPECT_EQ(rec.ErrCode, efIOE_UnexpectedTag);
  EXPECT_EQ(back, (std::vector<int32_t>{1, 2, 3, 4}));
  // The foreign name on the continuation line must not replace the tag's own.
  EXPECT_EQ(reader.TagName, "Ids");
}

TEST(IntegerDynArrayTag, OwnVariable) {
  // Without a variable the tag writes its bare name, as for an empty array.
  TTagIntegerDynArray tag("Ids", nullptr, 0);
  EXPECT_EQ(Write(tag), "Ids\n");
  tag.CreateVar();
  ASSERT_NE(tag.GetVar(), nullptr);
  // The array made by CreateVar is reached through GetVar; VarAdr stays null, so code that looks
  // at VarAdr alone would miss it.
  EXPECT_EQ(tag.VarAdr, nullptr);
  Read(tag, "Ids=5,6,");
  EXPECT_EQ(*static_cast<std::vector<int32_t>*>(tag.GetVar()), (std::vector<int32_t>{5, 6}));
  // Values come in through ReadTag for this class; SetVar just returns an error.
  EXPECT_EQ(tag.SetVar().ErrCode, efIOF_Unimpl_SetVar);
}

// ---- Real arrays, decimal form ----

TEST(RealDynArrayTag, DecimalFormats) {
  struct Case {
    std::vector<double> values;
    TTagFlags flags;
    int nDec;
    double mult;
    const char* text;
  };
  // The multiplier applies on writing, so 0.5 with 1000 gives 500.0. Condensed form drops trailing
  // zeros, and the platform form does not pad to the two decimals asked for.
  const Case cases[] = {
      {{1.5, 2.25, 3}, {}, 2, 1.0, "R=1.50,2.25,3.00,\n"},
      {{1.5, 2.25, 3}, Flags({tfRealCondensed}), 2, 1.0, "R=1.5,2.25,3,\n"},
      {{0.5, 1}, {}, 1, 1000.0, "R=500.0,1000.0,\n"},
      {{0.5235987755982988}, Flags({tfAngle}), 1, 1.0, "R=30.0,\n"},  // 30.0000043 degrees
      {{0.1, 2.5}, Flags({tfPlatformFloatToStr}), 2, 1.0, "R=0.1,2.5,\n"},
  };
  for (const Case& c : cases) {
    std::vector<double> values = c.values;
    TTagRealDynArray tag("R", &values, 0, c.flags, c.nDec, 4, c.mult);
    EXPECT_EQ(Write(tag), c.text);
  }
}

TEST(RealDynArrayTag, DecimalReadBack) {
  std::vector<double> back;
  TTagRealDynArray reader("R", &back, 0, Flags({tfAngle}), 1, 4, 1.0);
  Read(reader, "R=30,90,");
  ASSERT_EQ(back.size(), 2u);
  // The expected value uses the shortened degree factor of the tag, not pi / 180, as the
  // difference would fail a comparison this strict.
  EXPECT_DOUBLE_EQ(back[0], 30 * 0.01745329);
  EXPECT_DOUBLE_EQ(back[1], 90 * 0.01745329);

  // Reading divides by the multiplier: 500 / 1000 = 0.5. The three readers share one array, so
  // each has to replace what the last one left.
  TTagRealDynArray scaled("R", &back, 0, {}, 1, 4, 1000.0);
  Read(scaled, "R=500,1000,");
  EXPECT_EQ(back, (std::vector<double>{0.5, 1.0}));

  TTagRealDynArray empty("R", &back, 0, {}, 1, 4, 1.0);
  EXPECT_TRUE(Read(empty, "R").IsEmpty());
  EXPECT_TRUE(back.empty());
}

// ---- Real arrays, coded form ----

TEST(RealDynArrayTag, CodedExample) {
  // The header gives the count 3 and the scale 30000; the values follow as scaled whole numbers in
  // base 62. 0.1 becomes 3000 = 48 * 62 + 24, written +mO; 0.25 becomes 7500, written +1wy; -0.05
  // becomes -1500, written -OC.
  std::vector<double> values{0.1, 0.25, -0.05};
  TTagRealDynArray tag("R", &values, 0, Flags({tfACoded}), 2, 4, 1.0);
  // m = 0.25, x = 4 - log10(0.25) = 4.602, g = 4, fraction above log10(3): the scale is about 3e4.
  EXPECT_EQ(Write(tag), "R=3+30000+mO+1wy-OC\n");
  EXPECT_NEAR(tag.fACodedMult, 30000.0, 0.001);

  std::vector<double> back;
  TTagRealDynArray reader("R", &back, 0, Flags({tfACoded}), 2, 4, 1.0);
  EXPECT_TRUE(Read(reader, "R=3+30000+mO+1wy-OC").IsEmpty());
  ASSERT_EQ(back.size(), 3u);
  // One step of the scale is the most a value may be off after rounding.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(back[i], values[i], 1.0 / 30000);
  // The reader takes its scale from the header, not from its own constructor arguments.
  EXPECT_DOUBLE_EQ(reader.fACodedMult, 30000.0);
}

// A sign with no digit after it (left at the end of a line, or doubled) is no value: the array keeps its three.
TEST(RealDynArrayTag, CodedStraySignsCarryNoValue) {
  for (const char* text : {"R=3+30000+mO+1wy-OC", "R=3+30000+mO+1wy-OC+", "R=3+30000+mO++1wy-OC",
                           "R=3+30000++mO+1wy--OC", "R=+3+30000+mO+1wy-OC"}) {
    std::vector<double> back;
    TTagRealDynArray reader("R", &back, 0, Flags({tfACoded}), 2, 4, 1.0);
    EXPECT_TRUE(Read(reader, text).IsEmpty()) << text;
    // The stray signs must not shift the header either: in the last text a sign stands before the
    // count itself.
    ASSERT_EQ(back.size(), 3u) << text;
    EXPECT_NEAR(back[0], 0.1, 1.0 / 30000) << text;
    EXPECT_NEAR(back[1], 0.25, 1.0 / 30000) << text;
    EXPECT_NEAR(back[2], -0.05, 1.0 / 30000) << text;
  }
}

TEST(RealDynArrayTag, CodedNothingToWrite) {
  // The scale is derived from the logarithm of the largest value, and neither an array of zeros
  // nor an empty one offers a value to take it from.
  for (const std::vector<double>& values : {std::vector<double>{0, 0}, std::vector<double>{}}) {
    std::vector<double> v = values;
    TTagRealDynArray tag("R", &v, 0, Flags({tfACoded}), 2, 4, 1.0);
    EXPECT_EQ(Write(tag), "");
  }
}

TEST(RealDynArrayTag, CodedEmptyValueText) {
  std::vector<double> back{1, 2};
  TTagRealDynArray reader("R", &back, 0, Flags({tfACoded}), 2, 4, 1.0);
  // Unlike the decimal form, where a bare name is a normal empty array, the coded form reports it.
  // The array is emptied in both cases.
  EXPECT_EQ(Read(reader, "R").ErrCode, ewIOF_EmptyTag);
  EXPECT_TRUE(back.empty());
}

TEST(RealDynArrayTag, CodedLongArrayContinues) {
  std::vector<double> values;
  for (int i = 0; i < 200; ++i) values.push_back(std::sin(i) * 50);
  TTagRealDynArray tag("R", &values, 2, Flags({tfACoded}), 2, 4, 1.0);
  const std::string text = Write(tag);
  // The coded form marks a continued line with "+contd+", between signs like a value, where the
  // decimal form has "contd,".
  EXPECT_NE(text.find("+contd+\n  R_contd="), std::string::npos) << text;
  std::vector<double> back;
  TTagRealDynArray reader("R", &back, 2, Flags({tfACoded}), 2, 4, 1.0);
  EXPECT_TRUE(Read(reader, text).IsEmpty());
  ASSERT_EQ(back.size(), values.size());
  // The values reach up to 50, and a thousandth of that is allowed, whatever the size of the
  // single value.
  for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(back[i], values[i], 50.0 / 1000) << i;
}

// A coding factor other than 1 is carried exactly enough to read the values back: with two significant digits
// 1/3.6 would come back as 0.28, every value 0.8 % off.
TEST(RealDynArrayTag, CodedFactorReadsBackAccurately) {
  std::vector<double> values{36000, 72000, 360000};
  TTagRealDynArray tag("R", &values, 0, Flags({tfACoded}), 2, 4, 1 / 3.6);
  const std::string text = Write(tag);
  std::vector<double> back;
  TTagRealDynArray reader("R", &back, 0, Flags({tfACoded}), 2, 4, 1 / 3.6);
  // The final line end is cut off, so the coded text ends with its last value.
  Read(reader, text.substr(0, text.size() - 1));
  ASSERT_EQ(back.size(), 3u);
  // The tolerance of 0.1 % is well below the 0.8 % error of a factor cut to two digits, so such a
  // factor would fail here.
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(back[i], values[i], values[i] * 1e-3) << text;
}

// The developer warnings of a coded read, shown as boxes (debug mode); a failing conversion box raises.
class CodedReadUi : public THeadlessUiBridge {
 public:
  // The exception leaves before the box is recorded, so a failing conversion box does not appear
  // in shown.
  int MessageBox(const std::string& text, const std::string& caption, uint16_t) override {
    if (text.starts_with("Conversion error")) throw std::runtime_error("box failed");
    shown.push_back(caption + ": " + text);
    return kIdOK;
  }
  std::vector<std::string> shown;
};

class CodedReadReports : public ::testing::Test {
 protected:
  // Boxes are wanted here, so the context is set to GUI with debug on, and warnings cancelled
  // earlier are made to show again. The bridge is set last, when the state it depends on is ready.
  void SetUp() override {
    ResetThreadGlobalVars();
    saved = RuntimeEnv();
    RuntimeEnv().RunContext = rcGUI;
    RuntimeEnv().Debug = true;
    ResetCancelledWarnings();
    MarkMainThread();
    SetUiBridge(&ui);
  }
  void TearDown() override {
    // The bridge points to a member of the fixture and has to be detached before that member is
    // destroyed. Then the two settings changed in SetUp are put back, so that later tests run as
    // before.
    SetUiBridge(nullptr);
    RuntimeEnv().RunContext = saved.RunContext;
    RuntimeEnv().Debug = saved.Debug;
    ResetThreadGlobalVars();
  }
  CodedReadUi ui;
  TRuntimeEnv saved;
};

TEST_F(CodedReadReports, AContinuationLineWithoutCodesEndsTheArrayAndIsReported) {
  std::vector<double> back;
  TTagRealDynArray reader("R", &back, 0, Flags({tfACoded}), 2, 4, 1.0);
  // The continuation line holds codes but no sign, and signs are what separates values. Reading
  // stops there with the one value of the first line, although the header announced three.
  Read(reader, "R=3+30000+mO+contd+\n  R_contd=mO 1wy");
  EXPECT_EQ(ui.shown, (std::vector<std::string>{"TTagRealDynArray.ReadItemStrs: Field has no delimiters (@)"}));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NEAR(back[0], 0.1, 1.0 / 30000);
}

TEST_F(CodedReadReports, AFailureWhileCollectingIsReportedAndPassedOn) {
  // Turns on the box for failed number conversions; the scale "3x0" then triggers it.
  ThreadGlobalVars().ValErrMessage = 1;
  std::vector<double> back;
  TTagRealDynArray reader("R", &back, 0, Flags({tfACoded}), 2, 4, 1.0);
  EXPECT_THROW(Read(reader, "R=3+3x0+mO+1wy-OC"), std::runtime_error);  // the scale's conversion box fails
  // The reader catches the exception, shows its text under its own method name and throws it on.
  // The conversion box itself is missing because it threw before being recorded.
  EXPECT_EQ(ui.shown, (std::vector<std::string>{"TTagRealDynArray.ReadItemStrs: box failed"}));
}

// Very large values give a scale far below the six decimals of the usual header text.
TEST(RealDynArrayTag, CodedTinyScaleIsNotWrittenAsZero) {
  // 4e10 gives a scale of 1e-6; 4e12 one of 1e-8, whose text must carry no exponent (the header is cut at signs).
  for (const double big : {4e10, 4e12}) {
    std::vector<double> values{big, -big / 2};
    TTagRealDynArray tag("R", &values, 0, Flags({tfACoded}), 2, 4, 1.0);
    const std::string text = Write(tag);
    const std::string header = text.substr(0, text.find('\n'));
    // The search covers the codes too, where a letter e would be a valid digit. Both cases scale
    // to about 40000 and -20000, coded as +APA and -5Ca, so an e found here can come from the
    // scale alone.
    EXPECT_EQ(header.find_first_of("eE", header.find('=')), std::string::npos) << header;
    std::vector<double> back;
    TTagRealDynArray reader("R", &back, 0, Flags({tfACoded}), 2, 4, 1.0);
    Read(reader, text.substr(0, text.size() - 1));
    ASSERT_EQ(back.size(), 2u) << text;
    EXPECT_NEAR(back[0], big, big * 1e-3) << text;
    EXPECT_NEAR(back[1], -big / 2, big * 1e-3) << text;
  }
}

// ---- Comparison ----

TEST(RealDynArrayTag, CompareVal) {
  std::vector<double> a{1, 2, 3}, b{1, 2, 3, 4};
  TTagRealDynArray ta("R", &a, 0, {}, 2, 4, 1.0), tb("R", &b, 0, {}, 2, 4, 1.0);
  tErrorRec rec = ta.CompareVal(tb);
  // Arrays of different length are reported as such, with a different error code from the one for
  // differing elements.
  EXPECT_EQ(rec.ErrCode, eiTAG_TagValuesDiffer);
  EXPECT_NE(rec.EMessage.find("Length 3"), std::string::npos);

  std::vector<double> c{1, 2, 3, 4, 5, 6}, d{1.1, 2.1, 3.1, 4.1, 5.1, 6.001};
  TTagRealDynArray tc("R", &c, 0, {}, 2, 4, 1.0), td("R", &d, 0, {}, 2, 4, 1.0);
  rec = tc.CompareVal(td);
  EXPECT_EQ(rec.ErrCode, eiTAG_TAGArraysDiffer);
  // The argument holds the expected values and the tag called holds the found ones. Three
  // differences are listed and the rest counted: 5 - 3 = 2.
  EXPECT_NE(rec.EMessage.find("Differing Values\r\nValue 0: expected 1.1 but found 1"), std::string::npos);
  EXPECT_NE(rec.EMessage.find("and 2 more values"), std::string::npos);  // 5 differ; 6.001 is within 0.01

  std::vector<double> e{1, 2, 3};
  TTagRealDynArray te("R", &e, 0, {}, 2, 4, 1.0), none("R", nullptr, 0, {}, 2, 4, 1.0);
  EXPECT_TRUE(ta.CompareVal(te).IsEmpty());
  EXPECT_EQ(ta.CompareVal(none).ErrCode, efTAG_ValuesNotAssigned);
  // This tag has no variable either, yet the result is the wrong type: the class is checked before
  // the values.
  TTagIntegerDynArray other("R", nullptr, 0);
  EXPECT_EQ(ta.CompareVal(other).ErrCode, efTAG_TagWithWrongType);
}

}  // namespace
}  // namespace tarvik
