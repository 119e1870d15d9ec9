#include "util/text/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

class NumberParse : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetThreadGlobalVars();
    gv.ValErrMessage = 0;
  }
  void TearDown() override { ResetThreadGlobalVars(); }
  TGlobalVars& gv = ThreadGlobalVars();
};

struct RealCase {
  const char* text;
  double expected;
  int errStr;
};

TEST_F(NumberParse, ValRConventions) {
  const RealCase cases[] = {
      {"12.5", 12.5, 0},
      {"  \"-3.25\" ", -3.25, 0},  // quotes and blanks around
      {" - 3.5 ", -3.5, 0},        // sign apart from its digits
      {"+ 12", 12, 0},
      {"\xC2\xA0" "7\xC2\xA0", 7, 0},  // non-breaking spaces
      {".5", 0.5, 0},
      {"-.5", -0.5, 0},
      {"5.", 5, 0},
      {"1.5E3", 1500, 0},
      {"1.1E-2", 0.011, 0},  // read as one number: the double nearest to 0.011
      {"2.5e2", 250, 0},
      {"12.5%", 0.125, 0},
      {"50%%", 0.5, 0},
      {"1'234.5", 1234.5, 0},  // the system thousands separator
      {"1.2.", 0, 2},          // a point inside and at the end: position of the first point
      {"12a", 0, 3},
      {"1,5", 0, 2},  // a comma is no decimal point unless asked
      {"-", 0, 2},
      {"abc", 0, 1},
      {"", 0, 0},
      {"N/A", -9999, 0},
      {"NAN", -9999, 0},
      {"NaN", -9999, 0},
      {"inf", 0, 1},
  };
  for (const auto& c : cases) {
    gv.ErrStr = 0;
    EXPECT_DOUBLE_EQ(ValR(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(gv.ErrStr, c.errStr) << '"' << c.text << '"';
  }
}

TEST_F(NumberParse, ValRDecimalCommaAndThreadSeparator) {
  gv.DecCarTR = true;
  gv.ThousandCar = ' ';
  EXPECT_DOUBLE_EQ(ValR("  \"1 234,5\"  ", true), 1234.5);
  EXPECT_DOUBLE_EQ(ValR("12,5%"), 0.125);
  EXPECT_DOUBLE_EQ(ValR("-,5"), -0.5);
  // A comma that is the thread's thousands separator stays one.
  gv.ThousandCar = ',';
  EXPECT_DOUBLE_EQ(ValR("1,234", true), 1234);
  // Without the flag a comma thousands separator becomes a point, never dropped.
  SetSystemThousandSeparator(',');
  gv.ErrStr = 0;
  EXPECT_DOUBLE_EQ(ValR("1,5"), 1.5);
  SetSystemThousandSeparator('\'');
  EXPECT_EQ(gv.ErrStr, 0);
}

TEST_F(NumberParse, EmptyAndNotAvailable) {
  EXPECT_EQ(ValR(""), 0);
  EXPECT_EQ(ValInt(""), 0);
  gv.NA_Val_Use = 16;
  EXPECT_EQ(ValR("  "), -9999);
  EXPECT_EQ(ValInt(""), 0);
  gv.NA_Val_Use = 32;
  EXPECT_EQ(ValR(""), 0);
  EXPECT_EQ(ValInt(""), -9999);
  EXPECT_EQ(ValLongInt(""), -9999);
  EXPECT_EQ(ValWord(""), 0);  // only the signed readers know the undefined value
  EXPECT_EQ(ValInt("N/A"), -9999);
  EXPECT_TRUE(std::isnan(ValRAlt("N/A")));
  EXPECT_EQ(ValS("N/A"), -9999.0f);
  EXPECT_EQ(gv.ErrStr, 0);
}

TEST_F(NumberParse, OtherRealReaders) {
  EXPECT_FLOAT_EQ(ValS("1.5E3"), 1500.0f);
  EXPECT_EQ(ValS("2%"), 0.0f);  // no percentage for singles
  EXPECT_EQ(gv.ErrStr, 2);
  gv.ErrStr = 0;
  EXPECT_TRUE(std::isnan(ValRAlt("x")));
  EXPECT_EQ(gv.ErrStr, 1);
  gv.ErrStr = 0;
  EXPECT_TRUE(ValRFormat("12.5"));
  EXPECT_TRUE(ValRFormat("1.5E99x"));  // the exponent part is not examined
  EXPECT_FALSE(ValRFormat(""));
  EXPECT_FALSE(ValRFormat("N/A"));
  EXPECT_FALSE(ValRFormat("1.2."));
  EXPECT_FALSE(ValRFormat("12a"));
  EXPECT_EQ(gv.ErrStr, 0);  // a test, not a reading
  EXPECT_TRUE(StrIsTrue("  true "));
  EXPECT_TRUE(StrIsTrue("TRUE"));
  EXPECT_FALSE(StrIsTrue("truex"));
}

struct IntCase {
  int64_t (*read)(std::string_view);
  const char* text;
  int64_t expected;
  int errStr;
};

TEST_F(NumberParse, IntegerReaders) {
  auto byte = [](std::string_view t) -> int64_t { return ValByte(t); };
  auto word = [](std::string_view t) -> int64_t { return ValWord(t); };
  auto lword = [](std::string_view t) -> int64_t { return ValLongWord(t); };
  auto int16 = [](std::string_view t) -> int64_t { return ValInt(t); };
  auto int32 = [](std::string_view t) -> int64_t { return ValLongInt(t); };
  auto hex = [](std::string_view t) -> int64_t { return ValHex(t); };
  auto hex64 = [](std::string_view t) -> int64_t { return ValHex64(t); };
  const IntCase cases[] = {
      {byte, "255", 255, 0},
      {byte, "256", 0, 10},
      {byte, " \"12\" ", 12, 0},
      {word, "65535", 65535, 0},
      {word, "-1", 0, 10},
      {lword, "-1", 4294967295, 0},
      {int16, "40000", 0, 10},
      {int16, "-32768", -32768, 0},
      {int16, " - 12", -12, 0},
      {int16, "1'000", 1000, 0},
      {int16, "12x", 0, 3},
      {int16, "1.5", 0, 2},
      {int32, "2147483647", 2147483647, 0},
      {int32, "2147483648", 0, 10},
      {int32, "99999999999999999999", 0, 10},
      {hex, "$FF", 255, 0},
      {hex, "FF", 0, 1},
      {hex, "$FFFFFFFF", -1, 0},
      {hex, "$ff", 255, 0},
      {hex, "$1G", 0, 3},
      {hex, "$123456789", 0, 9},
      {hex, "", 0, 0},
      {hex64, "$FFFFFFFF", 4294967295, 0},
  };
  for (const auto& c : cases) {
    gv.ErrStr = 0;
    EXPECT_EQ(c.read(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(gv.ErrStr, c.errStr) << '"' << c.text << '"';
  }
  gv.ThousandCar = ' ';
  EXPECT_EQ(ValLongInt("1 000 000", true), 1000000);
}

TEST_F(NumberParse, NumbersInsideTexts) {
  EXPECT_EQ(ValLinStr("Year: 1990-1991, file 3", 2), 1991);
  EXPECT_EQ(ValLinStr("Year: 1990-1991, file 3", 3), 3);
  EXPECT_EQ(ValLinStr("Year: 1990-1991, file 3", 4), 0);
  EXPECT_EQ(ValLinStr("T = - 5", 1), -5);
  EXPECT_EQ(ValLinStr("no digits", 1), 0);
  EXPECT_DOUBLE_EQ(ValRLinStr("T = - 12.5 C", 1), -12.5);
  EXPECT_DOUBLE_EQ(ValRLinStr("a 1.5 b 2.5", 2), 2.5);
  EXPECT_DOUBLE_EQ(ValRLinStr("12-15", 1), 12);
  EXPECT_DOUBLE_EQ(ValRLinStr("", 1), -9999);
  EXPECT_DOUBLE_EQ(ValRLinStr("abc", 1), -9999);
}

TEST_F(NumberParse, ListsOfReals) {
  std::vector<double> v(5, 7.0);
  EXPECT_EQ(ValRList("Values: 1;2;3", 5, v), 3);
  EXPECT_EQ(v, (std::vector<double>{1, 2, 3, 0, 0}));
  std::vector<double> small(3);
  EXPECT_EQ(ValRList("1;2;3", 5, small), -2);
  EXPECT_EQ(ValRList("1;2;3", 1, std::span<double>()), -1);
  EXPECT_EQ(ValRList("", 2, small), -3);
  EXPECT_EQ(ValRList("1,5 2,5 3,5", 3, small, ' ', ','), 3);
  EXPECT_EQ(small, (std::vector<double>{1.5, 2.5, 3.5}));
  EXPECT_EQ(ValRList("1,2,3", 3, small, ',', ','), 3);  // separator wins over the decimal comma
  EXPECT_EQ(small, (std::vector<double>{1, 2, 3}));

  std::vector<double> x(4), y(4);
  char s1 = '\0', s2 = '\0';
  // The comma separates x from y: it is never turned into a decimal point.
  EXPECT_EQ(ValRList2("1,10;2,20;3,30", x, y, s1, s2), 3);
  EXPECT_EQ(s1, ',');
  EXPECT_EQ(s2, ';');
  EXPECT_EQ(x[2], 3);
  EXPECT_EQ(y[2], 30);
  s1 = s2 = '\0';
  EXPECT_EQ(ValRList2("1;2;3\n10;20;30", x, y, s1, s2), 3);  // two rows
  EXPECT_EQ(x[1], 2);
  EXPECT_EQ(y[1], 20);
}

TEST_F(NumberParse, EditFields) {
  EXPECT_EQ(ValREdit("150", 0, 100, kEditClip), 100);
  EXPECT_EQ(gv.ErrStr, 0);
  EXPECT_EQ(ValREdit("150", 0, 100), 150);
  EXPECT_EQ(gv.ErrStr, 10);
  EXPECT_EQ(ValREdit("100.0000000001", 0, 100), 100.0000000001);  // within the tolerance
  EXPECT_EQ(gv.ErrStr, 0);
  EXPECT_EQ(ValREdit("150", 100, 0), 150);  // no limits
  EXPECT_EQ(gv.ErrStr, 0);
  EXPECT_EQ(ValREdit("x", 0, 100), 0);
  EXPECT_EQ(gv.ErrStr, 1);
  EXPECT_EQ(ValIEdit("2.5", 0, 10), 2);  // halves to even
  EXPECT_EQ(ValBEdit("300", 0, 1000), 255);  // kept within the result type
  EXPECT_FLOAT_EQ(ValSEdit("-5", 0, 10, kEditClip), 0.0f);
  gv.ValErrMessage = 1;
  ValREdit("x", 0, 1);
  EXPECT_EQ(gv.ValErrMessage, 1);  // restored
}

// Counts the boxes that reach the user interface.
class CountingUi : public THeadlessUiBridge {
 public:
  int MessageBox(const std::string& text, const std::string&, uint16_t) override {
    ++boxes;
    last = text;
    return kIdOK;
  }
  int boxes = 0;
  std::string last;
};

class NumberParseMessages : public NumberParse {
 protected:
  void SetUp() override {
    NumberParse::SetUp();
    savedContext = RuntimeEnv().RunContext;
    RuntimeEnv().RunContext = rcGUI;
    MarkMainThread();
    SetUiBridge(&ui);
  }
  void TearDown() override {
    SetUiBridge(nullptr);
    RuntimeEnv().RunContext = savedContext;
    NumberParse::TearDown();
  }
  CountingUi ui;
  TRunContext savedContext{};
};

TEST_F(NumberParseMessages, OneMessagePerSeriesOfReads) {
  gv.ValErrMessage = 1;
  gv.ErrStr = 0;
  for (const char* bad : {"1x", "2y", "3z", "x"}) ValR(bad);
  EXPECT_EQ(ui.boxes, 1);  // a corrupt series raises one box, not one per value
  EXPECT_EQ(ui.last, "Conversion error of string  \"1x\"  => Real");
  EXPECT_EQ(gv.ErrStr, 2 | 1);  // codes ORed: positions 2, 2, 2, 1
  gv.ErrStr = 0;                // the caller starts a new series
  ValInt("q");
  EXPECT_EQ(ui.boxes, 2);
  gv.ErrStr = 0;
  gv.ValErrMessage = 0;
  ValR("bad");
  EXPECT_EQ(ui.boxes, 2);
  EXPECT_EQ(ConversionError("Real", "x", "more"), 1);  // silenced: nothing shown
}

TEST_F(NumberParseMessages, ListsAndEditFieldsSilenceOrGroupMessages) {
  gv.ValErrMessage = 1;
  std::vector<double> v(3);
  ValRList("a;b;c", 3, v);
  EXPECT_EQ(ui.boxes, 0);
  ValREdit("150", 0, 100);
  EXPECT_EQ(ui.boxes, 1);  // the range message
  ValREdit("1x", 0, 100);
  EXPECT_EQ(ui.boxes, 2);  // one conversion message for the field
}

// The box of the first conversion error fails; the boxes after it (the developer warning) are kept.
class FailingBoxUi : public THeadlessUiBridge {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint16_t) override {
    if (!failed) {
      failed = true;
      throw std::runtime_error("box failed");
    }
    shown.push_back(caption + ": " + text);
    return kIdOK;
  }
  bool failed = false;
  std::vector<std::string> shown;
};

TEST_F(NumberParseMessages, AFailureInsideALineReadIsReportedAndPassedOn) {
  FailingBoxUi failing;
  SetUiBridge(&failing);
  const bool savedDebug = RuntimeEnv().Debug;
  RuntimeEnv().Debug = true;  // the developer warning is a box
  ResetCancelledWarnings();
  gv.ValErrMessage = 1;
  gv.ErrStr = 0;
  // Too large for a 32-bit integer: its conversion message is the box that fails.
  EXPECT_THROW(ValLinStr("Year 99999999999", 1), std::runtime_error);
  RuntimeEnv().Debug = savedDebug;
  EXPECT_EQ(failing.shown, (std::vector<std::string>{"Unit Util.VarD.ValLinStr: box failed"}));
}

TEST_F(NumberParse, ErrorCodesArePerThread) {
  gv.ErrStr = 0;
  int16_t workerErr = 0;
  std::thread worker([&] {
    ValR("1x");
    workerErr = ThreadGlobalVars().ErrStr;
  });
  worker.join();
  EXPECT_EQ(workerErr, 2);
  EXPECT_EQ(gv.ErrStr, 0);
}

}  // namespace
}  // namespace tarvik
