/*
 * Checks how real-valued tag elements turn doubles into text lines and back, for single values,
 * fixed arrays and growing vectors. Two helpers carry the traffic: one sends an element to a fresh
 * in-memory stream, the other hands an element to a list that parses a given text. Elements are
 * bound to a test's own variables by address, so the result of a read is looked up there after the
 * element is gone. Tests that change the thread's global settings or the process locale put them
 * back at their end, because later tests in the same process share them.
 */
#include "util/tags/tags_real.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "util/core/global_vars.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"

namespace tarvik {
namespace {

// The result is an empty string when the element writes no line at all, which is how the tests see
// a skipped value.
std::string Written(TTagElem& e) {
  auto s = TDOSStr::FromString({}, dosCreate);
  e.WriteTag(*s);
  return s->TakeText();
}

// Reads a text through a list holding the element, as an object does.
tErrorRec ReadThrough(std::unique_ptr<TTagElem> e, const std::string& text) {
  // The list takes over the element and destroys it on return; the bound variable belongs to the
  // caller and keeps what was read.
  TTagList list;
  list.Add(std::move(e));
  // The closing line is joined straight onto the text, so the text must end with its own line
  // break: "Tilt=30" without one would become "Tilt=30EndTags".
  auto s = TDOSStr::FromString(text + "EndTags\r\n");
  return list.ReadTagList(*s);
}

// The options decide both the form and whether a line appears at all: zero is dropped unless
// kTagOptWriteZero is set, and -9999 and NAN are dropped under options 0. The compact form cuts
// trailing zeros, so 1.5 at 3 decimals gives 1.5 and not 1.500. Under kTagRealAngle the variable
// holds radians and the text degrees: 0.5235987755982988 * 180 / pi = 30.0.
TEST(TagReal, ValueTexts) {
  const struct {
    double value;
    int options, nDec;
    const char* line;
  } cases[] = {
      {1.23456, 0, 2, "X=1.23\r\n"},
      {-2.5, 0, 0, "X=-3\r\n"},  // half away from zero
      {1.5, kTagRealCompact, 3, "X=1.5\r\n"},
      {0.0, 0, 2, ""},
      {0.0, kTagOptWriteZero, 1, "X=0.0\r\n"},
      {-9999.0, 0, 2, ""},
      {NAN, 0, 2, ""},
      {0.5235987755982988, kTagRealAngle, 1, "X=30.0\r\n"},
      {0.1, kTagRealGeneral, 2, "X=0.1\r\n"},
  };
  for (const auto& c : cases) {
    double v = c.value;
    TTagReal e("X", &v, 0, c.options, c.nDec);
    EXPECT_EQ(Written(e), c.line) << c.value;
  }
}

// A value read outside the element's range (in the file's units) is a fatal error naming the tag, the variable
// keeping what it held; one that is no finite number is refused as no number. The not-available mark of an element
// that writes it is no value.
TEST(TagReal, ValuesOutsideTheirRangeAreRefusedByName) {
  const struct {
    const char* Line;
    bool Refused;
  } cases[] = {{"Tilt=30", false},  {"Tilt=180", false}, {"Tilt=-90", false}, {"Tilt=nan", true},
               {"Tilt=1e308", true}, {"Tilt=-91", true},  {"Tilt=inf", true}};
  for (const auto& c : cases) {
    double v = 0.25;
    auto e = std::make_unique<TTagReal>("Tilt", &v, 0, kTagRealAngle, 1);
    // The limits are degrees like the text, not radians like the variable, and both ends belong to
    // the range: -90 and 180 pass, -91 fails.
    e->SetRange(-90, 180);
    const tErrorRec rec = ReadThrough(std::move(e), std::string(c.Line) + "\r\n");
    EXPECT_EQ(rec.HasFatalError(), c.Refused) << c.Line << ": " << rec.EMessage;
    if (c.Refused) {
      EXPECT_NE(rec.EMessage.find("Tilt"), std::string::npos) << rec.EMessage;
    }
    // The untouched variable is checked for the out-of-range code alone; rows refused under
    // another code make no claim about v.
    if (rec.ErrCode == efGEN_ValueOutOfRangeRead) {
      EXPECT_DOUBLE_EQ(v, 0.25) << c.Line;
    }
  }
  // 1e308 is a finite double, so the range must refuse it, not the number parser. The table above
  // only asks for a fatal error; this pins the code.
  double big = 0.25;
  auto e = std::make_unique<TTagReal>("Tilt", &big, 0, kTagRealAngle, 1);
  e->SetRange(-90, 180);
  EXPECT_EQ(ReadThrough(std::move(e), "Tilt=1e308\r\n").ErrCode, efGEN_ValueOutOfRangeRead);
  double u = 1;
  // -9999 lies far outside 0 to 1, yet it reads without error because this element has
  // kTagRealWriteUndef set.
  auto undef = std::make_unique<TTagReal>("Albedo", &u, 0, kTagRealWriteUndef, 2);
  undef->SetRange(0, 1);
  EXPECT_TRUE(ReadThrough(std::move(undef), "Albedo=-9999\r\n").IsEmpty());
  // Each value of an array.
  double a[3] = {1, 1, 1};
  // One bad entry fails the read, although 10 and 20 on either side of it are in range.
  auto arr = std::make_unique<TTagRealArray>("InclPlMulti", a, 0, kTagRealAngle, 3, 1);
  arr->SetRange(-90, 180);
  EXPECT_EQ(ReadThrough(std::move(arr), "InclPlMulti=10,1e308,20,\r\n").ErrCode, efGEN_ValueOutOfRangeRead);
}

TEST(TagReal, ReadingAndAngles) {
  double v = 1;
  EXPECT_TRUE(ReadThrough(std::make_unique<TTagReal>("Tilt", &v, 0, kTagRealAngle, 1), "Tilt=30\r\n").IsEmpty());
  EXPECT_NEAR(v, 0.5235987, 1e-12);
  double w = 5;
  tErrorRec rec = ReadThrough(std::make_unique<TTagReal>("Albedo", &w, 0, 0, 2), "Albedo=abc\r\n");
  EXPECT_EQ(rec.ErrCode, efGEN_InvalidNumFormatRead);
  EXPECT_EQ(ThreadGlobalVars().ErrStr, 0);
  double g = 0;
  // Trailing characters spoil the whole number: 1.5x is refused, not read as 1.5.
  rec = ReadThrough(std::make_unique<TTagReal>("G", &g, 0, kTagRealGeneral, 2), "G=1.5x\r\n");
  EXPECT_EQ(rec.ErrCode, efGEN_InvalidNumFormatRead);
}

// Undefined values written under bit 3 read back undefined, and the thread's display setting is left as it was.
TEST(TagReal, UndefinedValuesAndTheThreadSetting) {
  for (double undef : {-9999.0, static_cast<double>(NAN)}) {
    // The mark has to pass through each form unconverted; under kTagRealAngle it must not be
    // scaled between radians and degrees. A NAN comes back as -9999, not as NAN.
    for (int options : {kTagRealWriteUndef, kTagRealWriteUndef | kTagRealAngle, kTagRealWriteUndef | kTagRealGeneral}) {
      double v = undef;
      TTagReal e("U", &v, 0, options, 1);
      ThreadGlobalVars().NA_Val_Use = 0;
      std::string line = Written(e);
      EXPECT_EQ(ThreadGlobalVars().NA_Val_Use, 0);
      ASSERT_FALSE(line.empty());
      double back = 0;
      ReadThrough(std::make_unique<TTagReal>("U", &back, 0, options, 1), line);
      EXPECT_DOUBLE_EQ(back, -9999.0) << line;
    }
  }
  // Starting from 2 tells a setting that is kept from one that is merely reset to 0.
  ThreadGlobalVars().NA_Val_Use = 2;
  double v = 1;
  TTagReal e("U", &v, 0, 0, 1);
  Written(e);
  EXPECT_EQ(ThreadGlobalVars().NA_Val_Use, 2);
  ThreadGlobalVars().NA_Val_Use = 0;
}

TEST(TagReal, DecimalPointDoesNotFollowTheDisplayCharacter) {
  TGlobalVars& gv = ThreadGlobalVars();
  // A comma in the stored number would clash with the comma that separates the values of an array
  // line, as in Arr=1.50,2.25.
  gv.DecCar = ',';
  gv.DecCarW = true;
  double v = 1.5;
  TTagReal e("X", &v, 0, 0, 1);
  // These checks are EXPECT and not ASSERT, so a failure still reaches the two resets below.
  EXPECT_EQ(Written(e), "X=1.5\r\n");
  EXPECT_TRUE(gv.DecCarW);
  gv.DecCar = '.';
  gv.DecCarW = false;
}

// The desktop runs under the user's locale; the general form of a stored real still writes "." and reads back.
// Shown only where a locale with the decimal comma is installed.
TEST(TagReal, GeneralFormDoesNotFollowTheProcessLocale) {
  // setlocale returns storage that a later call may overwrite, so the name is copied before the
  // locale changes.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no locale with a decimal comma";
  double v = 1.25, back = 0;
  TTagReal e("G", &v, 0, kTagRealGeneral, 2);
  const std::string text = Written(e);
  const tErrorRec rec = ReadThrough(std::make_unique<TTagReal>("G", &back, 0, kTagRealGeneral, 2), text);
  // The locale holds for the whole process, so it is put back as soon as the writing and reading
  // are done, before any check.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(text, "G=1.25\r\n");
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(back, 1.25);
}

// Comparison allows a small difference: 100 and 100.05 count as equal although their texts at 2
// decimals differ, while 100 and 101 do not.
TEST(TagReal, CompareAndDecimalsLookup) {
  double a = 100, b = 100.05, c = 101;
  TTagReal ea("X", &a, 0, 0, 2), eb("X", &b, 0, 0, 2), ec("X", &c, 0, 0, 2);
  EXPECT_TRUE(ea.CompareVal(eb).IsEmpty());
  tErrorRec rec = ea.CompareVal(ec);
  EXPECT_EQ(rec.ErrCode, eiTAG_TagValuesDiffer);
  int32_t i = 0;
  TTagElem* wrong = new TTagInteger("X", &i, 0);
  EXPECT_EQ(ea.CompareVal(*wrong).ErrCode, efTAG_TagWithWrongType);
  delete wrong;

  TTagList list;
  list.AddNew<TTagReal>("X", &a, 0, 0, 3);
  // The element is found by the address of its variable, and its own 3 decimals win over the 9
  // passed in. The next line turns them into a step of 10^-3 = 0.001.
  EXPECT_EQ(list.GetTagNDec(&a, 9), 3);
  EXPECT_FLOAT_EQ(static_cast<float>(list.RealFromNDec(&a, 1.0)), 0.001f);
}

// A comma follows every value, the last one included. Unlike a single zero, an array of zeros is
// written in full without kTagOptWriteZero.
TEST(TagRealArray, OneLineEveryValue) {
  double v[3] = {1.5, 2.25, 3};
  TTagRealArray e("Arr", v, 0, 0, 3, 2);
  EXPECT_EQ(Written(e), "Arr=1.50,2.25,3.00,\r\n");
  double twelve[12] = {};
  TTagRealArray z("Monthly", twelve, 2, 0, 12, 1);
  EXPECT_EQ(Written(z), "  Monthly=0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,0.0,\r\n");

  // The 9s show which entries the read touched: the fourth has no text and must become 0, not stay
  // 9.
  double back[4] = {9, 9, 9, 9};
  ReadThrough(std::make_unique<TTagRealArray>("Arr", back, 0, 0, 4, 2), "Arr=1,2,3\r\n");
  EXPECT_EQ(back[2], 3);
  EXPECT_EQ(back[3], 0);  // the text ran out: the value of an empty text
}

TEST(TagRealArray, ContinuationLinesRoundTrip) {
  std::vector<double> v(100);
  // Steps of 1.25 are exact both in binary and at 3 decimals (-20, -18.75, -17.5), so the round
  // trip can be compared with EXPECT_EQ.
  for (int i = 0; i < 100; ++i) v[static_cast<size_t>(i)] = i * 1.25 - 20;
  TTagRealArray e("GlobalH", v.data(), 4, 0, 100, 3);
  std::string text = Written(e);
  EXPECT_NE(text.find("contd,\r\n    GlobalH_contd="), std::string::npos);
  // Continuation lines carry the name with _contd added; the element's own name must be unchanged
  // once writing ends.
  EXPECT_EQ(e.TagName, "GlobalH");
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    // Each line stops once it passes the limit (by at most one value).
    EXPECT_LE(end - start, kTagContdLimit + 20);
    start = end + 2;
  }
  std::vector<double> back(100);
  tErrorRec rec = ReadThrough(std::make_unique<TTagRealArray>("GlobalH", back.data(), 4, 0, 100, 3), text);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(back, v);

  std::string wrong = text;
  // 13 is the length of "GlobalH_contd". Only the first continuation is renamed, which is enough
  // to stop the read.
  wrong.replace(wrong.find("GlobalH_contd"), 13, "GlobalH_other");
  rec = ReadThrough(std::make_unique<TTagRealArray>("GlobalH", back.data(), 4, 0, 100, 3), wrong);
  EXPECT_EQ(rec.ErrCode, efIOE_UnexpectedTag);
}

TEST(TagRealDynArray, CodedWorkedExamples) {
  const struct {
    std::vector<double> values;
    const char* line;
  } cases[] = {{{0.1, 0.25, -0.05}, "Val=+3+29999.99964+mO+1wy-OC\r\n"}, {{0.5, 0.25}, "Val=+2+10000+1Ie+eK\r\n"}};
  for (const auto& c : cases) {
    std::vector<double> v = c.values;
    // In the coded form the text begins with the number of values, +3 or +2 here, and the sign of
    // each value also separates it from the one before.
    TTagRealNewDynArray e("Val", &v, 0, kTagRealCoded, 3, static_cast<int32_t>(v.size()), 4);
    std::string line = Written(e);
    EXPECT_EQ(line, c.line);
    std::vector<double> back;
    // The element is built with a count of 0 and an empty vector, so the size checked below comes
    // from the text.
    ReadThrough(std::make_unique<TTagRealNewDynArray>("Val", &back, 0, kTagRealCoded, 3, 0, 4), line);
    ASSERT_EQ(back.size(), c.values.size());
    for (size_t i = 0; i < back.size(); ++i) EXPECT_NEAR(back[i], c.values[i], 1.0 / 30000);
  }
}

// The same coded form read by the other real-array kind: stray signs carry no value, and a continuation line picks
// up after its token.
TEST(TagRealDynArray, CodedStraySignsAndContinuation) {
  for (const char* text : {"Val=+3+30000+mO+1wy-OC\r\n", "Val=+3+30000+mO+1wy-OC+\r\n", "Val=+3+30000+mO++1wy-OC\r\n",
                           "Val=+3+30000++mO+1wy--OC\r\n", "Val=+3+30000+mO+contd+\r\nVal_contd=+1wy-OC\r\n"}) {
    std::vector<double> back;
    ReadThrough(std::make_unique<TTagRealNewDynArray>("Val", &back, 0, kTagRealCoded, 3, 0, 4), text);
    // ASSERT ends the test on a wrong size, before the entries are indexed.
    ASSERT_EQ(back.size(), 3u) << text;
    EXPECT_NEAR(back[0], 0.1, 1.0 / 30000) << text;
    EXPECT_NEAR(back[1], 0.25, 1.0 / 30000) << text;
    EXPECT_NEAR(back[2], -0.05, 1.0 / 30000) << text;
  }
}

// A vector of zeros writes nothing, unlike the fixed array, while a vector with no entries writes
// the bare name.
TEST(TagRealDynArray, PlainFormCountsAndReserve) {
  std::vector<double> zeros(5, 0.0);
  TTagRealNewDynArray z("Z", &zeros, 0, 0, 2, 5);
  EXPECT_EQ(Written(z), "");
  std::vector<double> none;
  TTagRealNewDynArray n("Z", &none, 0, 0, 2, 0);
  EXPECT_EQ(Written(n), "Z\r\n");

  std::vector<double> back;
  int16_t count = 24;
  std::string text = "H=";
  for (int i = 1; i <= 24; ++i) text += std::to_string(i) + ",";
  // The last argument sets the size of the vector, not the count: 24 values are read, and entries
  // 24 to 8759 are filled with 0.
  ReadThrough(std::make_unique<TTagRealNewDynArray>("H", &back, 0, 0, 2, &count, 8760), text + "\r\n");
  ASSERT_EQ(back.size(), 8760u);
  EXPECT_EQ(back[23], 24);
  EXPECT_EQ(back[24], 0);

  std::vector<double> three;
  int32_t n3 = 3;
  ReadThrough(TTagRealNewDynArray::CreateV("L", &three, 0, 0, 2, &n3), "L=1,2,3\r\n");
  EXPECT_EQ(three, (std::vector<double>{1, 2, 3}));

  // An object read again keeps the values its line does not hold.
  std::vector<double> kept{7, 7, 7, 7, 7};
  ReadThrough(std::make_unique<TTagRealNewDynArray>("K", &kept, 0, 0, 2, 5), "K=1,2\r\n");
  EXPECT_EQ(kept, (std::vector<double>{1, 2, 7, 7, 7}));

  // More values than reserved are not stored beyond the array.
  std::vector<double> small;
  ReadThrough(std::make_unique<TTagRealNewDynArray>("S", &small, 0, 0, 2, 2), "S=1,2,3,4\r\n");
  EXPECT_EQ(small, (std::vector<double>{1, 2}));
}

TEST(TagRealDynArray, RoundTripWithContinuation) {
  for (int options : {0, kTagRealCoded, kTagRealAngle, kTagRealCoded | kTagRealAngle}) {
    std::vector<double> v(300);
    // The values stay within 0.7 of zero, so one absolute tolerance suits all four forms. At 4
    // plain decimals rounding costs at most 0.00005, half of the 1e-4 allowed.
    for (size_t i = 0; i < v.size(); ++i) v[i] = std::sin(static_cast<double>(i)) * 0.7;
    int32_t count = 300;
    auto e = TTagRealNewDynArray::CreateV("Profile", &v, 2, options, 4, &count);
    std::string text = Written(*e);
    EXPECT_NE(text.find("Profile_contd="), std::string::npos) << options;
    std::vector<double> back;
    int32_t count2 = 300;
    tErrorRec rec = ReadThrough(TTagRealNewDynArray::CreateV("Profile", &back, 2, options, 4, &count2), text);
    EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
    ASSERT_EQ(back.size(), v.size());
    for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(back[i], v[i], 1e-4) << options << " " << i;
    // Rounding may happen only once: writing the values just read must give the same text again.
    auto again = TTagRealNewDynArray::CreateV("Profile", &back, 2, options, 4, &count2);
    EXPECT_EQ(Written(*again), text) << options;
  }
}

// Vectors of different length get the general difference code; those of equal length get the array
// code with a list of entries.
TEST(TagRealDynArray, Compare) {
  std::vector<double> a{1, 2, 3}, b{1, 2, 3, 4};
  TTagRealNewDynArray ea("A", &a, 0, 0, 2, 3), eb("A", &b, 0, 0, 2, 4);
  tErrorRec rec = ea.CompareVal(eb);
  EXPECT_EQ(rec.ErrCode, eiTAG_TagValuesDiffer);
  std::vector<double> c{0, 0, 0, 0, 0}, d{1, 1, 1, 1, 1};
  TTagRealNewDynArray ec("C", &c, 0, 0, 2, 5), ed("C", &d, 0, 0, 2, 5);
  rec = ec.CompareVal(ed);
  EXPECT_EQ(rec.ErrCode, eiTAG_TAGArraysDiffer);
  // All five entries differ: three are listed and the other two only counted. The argument
  // supplies the expected value and the element itself the found one.
  EXPECT_NE(rec.EMessage.find("and 2 more values"), std::string::npos);
  EXPECT_NE(rec.EMessage.find("Value 0: expected 1 but found 0"), std::string::npos);
  // An element without a variable is reported through an error code, not read through its null
  // pointer.
  TTagRealNewDynArray unbound("C", nullptr, 0, 0, 2, 5);
  EXPECT_EQ(ec.CompareVal(unbound).ErrCode, efTAG_ValuesNotAssigned);
}

}  // namespace
}  // namespace tarvik
