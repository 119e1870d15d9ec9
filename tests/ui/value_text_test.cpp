// The text of a bound number and the reading back of a typed text.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "ui/framework/value_text.h"
#include "util/core/texts.h"
#include "util/tags/tags_real.h"

namespace tarvik::ui {
namespace {

TValueFormat Percent(int aNDec = 2, double aMin = 0, double aMax = 0) {
  TValueFormat f;
  f.NDec = aNDec;
  f.Multiplier = 100;
  f.ValMin = aMin;
  f.ValMax = aMax;
  return f;
}

TEST(ValueTextTest, ShowsTheValueTimesTheMultiplierWithItsDecimals) {
  struct Case {
    double Value;
    TValueFormat Format;
    const char* Text;
  };
  TValueFormat na = Percent();
  na.NAValue = true;
  TValueFormat integer;
  integer.Kind = tValueKind::vkInteger;
  TValueFormat angle;
  angle.NDec = 1;
  angle.Multiplier = kAngleMultiplier;
  TValueFormat narrow;  // an edit of 6 characters: a wider value keeps every digit and its decimal
  narrow.NCar = 6;
  narrow.NDec = 1;
  const Case cases[] = {
      {0.123456, Percent(), "12.35"},
      {12000000.0, narrow, "12000000.0"},
      {1234567.8, narrow, "1234567.8"},
      {12.25, narrow, "12.3"},
      {0.5, Percent(0), "50"},
      {-0.0125, Percent(1), "-1.3"},
      {kNAValue, na, "N/A"},
      {NAN, na, "N/A"},
      {42, integer, "42"},
      {30.0 * kTagAngleFactor, angle, "30.0"},  // radians shown in degrees
  };
  for (const Case& c : cases) EXPECT_EQ(ValueText(c.Value, c.Format), c.Text) << c.Value;
}

// An angle typed is the angle its saved file gives back: the same radians, so that a project typed and the same
// project reopened simulate alike to the last digit (pi / 180 here left them a few parts in a billion apart).
TEST(ValueTextTest, AnAngleTypedIsTheAngleTheSavedFileGivesBack) {
  TValueFormat angle;
  angle.NDec = 1;
  angle.Multiplier = kAngleMultiplier;
  angle.ValMin = -180;
  angle.ValMax = 180;
  struct Case {
    const char* Text;
    double Degrees;
  };
  const Case cases[] = {{"25", 25}, {"10", 10}, {"-90", -90}, {"4", 4}, {"0.1", 0.1}, {"89.9", 89.9}, {"180", 180}, {"-7.5", -7.5}};
  for (const Case& c : cases) {
    double typed = 0;
    bool changed = false;
    ASSERT_TRUE(RestoreValue(c.Text, angle, typed, changed)) << c.Text;
    // The file's reader: the degrees written times the factor of stored angles.
    EXPECT_EQ(typed, c.Degrees * kTagAngleFactor) << c.Text;
  }
}

TEST(ValueTextTest, ChecksTypedTexts) {
  struct Case {
    const char* Text;
    bool Valid;
    double Shown;
  };
  const TValueFormat f = Percent(2, 2.0, 98.0);
  const Case cases[] = {
      {"12.5", true, 12.5}, {"12,5", true, 12.5}, {" 7 ", true, 7.0}, {"+3", true, 3.0}, {"2", true, 2.0},
      {"98", true, 98.0},   {"1e3", false, 0},   {"1E3", false, 0},   {"12.5.1", false, 0}, {"1-2", false, 0},
      {"abc", false, 0},    {"1.9", false, 0},   {"98.1", false, 0},  {"-", false, 0},    {"N/A", false, 0},
  };
  for (const Case& c : cases) {
    const TValueCheck r = CheckValue(c.Text, f);
    EXPECT_EQ(r.Valid, c.Valid) << c.Text;
    if (c.Valid) {
      EXPECT_DOUBLE_EQ(r.Shown, c.Shown) << c.Text;
    } else {
      EXPECT_FALSE(r.Message.empty()) << c.Text;
    }
  }
  // A number that does not read says so in the key's words alone (the edit shows what was typed); a blank inside a
  // number is one of them, not a stray character.
  for (const std::string& text : {std::string("1-2"), std::string("1 2"), std::string("12..3"), std::string("-"),
                                  std::string(400, '9')})
    EXPECT_EQ(CheckValue(text, f).Message, T("ConversionErrorOfString")) << text;
  // The limits are named in the message, with the decimals of the value.
  const std::string msg = CheckValue("99", Percent(1, 2.0, 98.0)).Message;
  EXPECT_NE(msg.find("2.0"), std::string::npos) << msg;
  EXPECT_NE(msg.find("98.0"), std::string::npos) << msg;
  // Integers refuse the decimal point.
  TValueFormat integer;
  integer.Kind = tValueKind::vkInteger;
  EXPECT_FALSE(CheckValue("1.5", integer).Valid);
  EXPECT_TRUE(CheckValue("-15", integer).Valid);
}

TEST(ValueTextTest, EmptyAndNotAvailableTexts) {
  TValueFormat f = Percent();
  EXPECT_TRUE(CheckValue("", f).Valid);
  f.NoEmpty = true;
  EXPECT_FALSE(CheckValue("  ", f).Valid);
  f.NAValue = true;
  // Whatever holds "N/A" or "NA" in any case says that there is no value.
  for (const char* t : {"N/A", "n/a", " NA ", "nan", "value n/a"}) {
    double v = 0.3;
    bool changed = false;
    EXPECT_TRUE(RestoreValue(t, f, v, changed)) << t;
    EXPECT_TRUE(changed);
    EXPECT_EQ(v, kNAValue) << t;  // the undefined value itself, not divided by the multiplier
  }
  // Without the undefined value such a text is no number at all.
  f.NAValue = false;
  double v = 0.3;
  bool changed = false;
  EXPECT_FALSE(RestoreValue("nan", f, v, changed));
  EXPECT_EQ(v, 0.3);
}

TEST(ValueTextTest, AnUnchangedTextKeepsTheHiddenDecimals) {
  const TValueFormat f = Percent(2);
  struct Case {
    const char* Text;
    bool Changed;
    double After;
  };
  const Case cases[] = {
      {"12.35", false, 0.123456},  // the text shown: the value keeps its decimals
      {"12.34", true, 0.1234},     // one hundredth off: a change
      {"12.5", true, 0.125},
      {"12,5", true, 0.125},
  };
  for (const Case& c : cases) {
    double v = 0.123456;
    bool changed = false;
    ASSERT_TRUE(RestoreValue(c.Text, f, v, changed)) << c.Text;
    EXPECT_EQ(changed, c.Changed) << c.Text;
    EXPECT_NEAR(v, c.After, 1e-12) << c.Text;
  }
  // Without "N/A" shown, -9999 is a number like any other: its untouched text writes nothing (with a multiplier
  // it would drift off -9999); a number typed over a NaN is always a change.
  {
    TValueFormat pct = Percent(1);
    double v = kNAValue;
    bool changed = true;
    ASSERT_TRUE(RestoreValue(ValueText(v, pct), pct, v, changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(v, kNAValue);
    v = NAN;
    ASSERT_TRUE(RestoreValue("5.0", pct, v, changed));
    EXPECT_TRUE(changed);
    EXPECT_DOUBLE_EQ(v, 0.05);
  }
  EXPECT_FALSE(ShownValueChanged(12.3456, 12.35, 2));
  EXPECT_TRUE(ShownValueChanged(12.3456, 12.36, 2));
  EXPECT_FALSE(ShownValueChanged(5.0, 5.004, 2));
  // A refused text leaves the value untouched.
  double v = 0.123456;
  bool changed = true;
  EXPECT_FALSE(RestoreValue("1e3", f, v, changed));
  EXPECT_FALSE(changed);
  EXPECT_EQ(v, 0.123456);
}

}  // namespace
}  // namespace tarvik::ui
