/*
 * Checks numeric helpers against worked values: rounding steps, limits, tolerant comparison, array
 * scans, sorting, byte shifts, powers and colours. The cases run on a fixture that resets the
 * thread's global variables before and after a test, because settings and error codes such as
 * ErrMath live there. Where a helper reports through the program log, a test first opens a
 * temporary log, then makes the failing calls, and finally reads the file back to look for the
 * message text.
 */
#include "util/text/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/text/number_parse.h"

namespace tarvik {
namespace {

// A program log in a temporary folder, read back by the test.
class LogCapture {
 public:
  // The process id in the folder name keeps test processes running at the same time out of each
  // other's log. The folder has to exist before the log file is created in it.
  LogCapture() {
    dir_ = std::filesystem::temp_directory_path() / ("tarvik_numeric_log_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    SetGlobalLog(std::make_unique<TLogFile>(dir_.string() + "/", 16, 20, 5, 5));
  }
  // The log is closed before its folder is removed, so no open file is left inside. The error_code
  // overload keeps a failed removal from throwing out of the destructor.
  ~LogCapture() {
    CloseGlobalLog();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Reads the file from its start on every call while the log is still installed, so a test can
  // call it between steps.
  std::string Content() const {
    std::ifstream in(GlobalLogFileName());
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  std::filesystem::path dir_;
};

// gv is bound when the fixture is constructed, before SetUp runs, so it depends on the reset
// restoring values in place rather than replacing the object.
class Numeric : public ::testing::Test {
 protected:
  void SetUp() override { ResetThreadGlobalVars(); }
  void TearDown() override { ResetThreadGlobalVars(); }
  TGlobalVars& gv = ThreadGlobalVars();
};

TEST_F(Numeric, NiceStepsAndMultiples) {
  // The step is picked from the mantissa and scaled back: 0.37 is 3.7 × 10^-1, the next listed
  // value is 5, giving 0.5. The sign is dropped, so -1500 gives 2000. The "Below" variants go down
  // instead: 3.7 falls to 2, giving 0.2.
  EXPECT_DOUBLE_EQ(NiceStep(0.37, 0, 2, 5, 10), 0.5);
  EXPECT_DOUBLE_EQ(NiceStep(1, 0, 2, 5, 10), 1);
  EXPECT_DOUBLE_EQ(NiceStep(7.2, 0, 2, 5, 10), 10);
  EXPECT_DOUBLE_EQ(NiceStep(-1500, 0, 2, 5, 10), 2000);
  EXPECT_DOUBLE_EQ(NiceStep(0, 0, 2, 5, 10), 1);
  EXPECT_DOUBLE_EQ(NiceStepBelow(0.37, 1, 2, 5, 0), 0.2);
  EXPECT_DOUBLE_EQ(NiceStepBelow(7.2, 1, 2, 5, 0), 5);
  EXPECT_DOUBLE_EQ(NiceStepBelowLast(370, 1, 1, 2, 5), 200);
  // Zero and infinity have no mantissa: the default step instead of an endless loop.
  EXPECT_DOUBLE_EQ(NiceStepBelowLast(0, 1, 1, 2, 5), 1);
  EXPECT_DOUBLE_EQ(NiceStepBelowLast(std::numeric_limits<double>::infinity(), 1, 1, 2, 5), 1);
  EXPECT_DOUBLE_EQ(NiceStepBelow(std::numeric_limits<double>::infinity(), 1, 2, 5, 0), 1);

  EXPECT_DOUBLE_EQ(RoundToNiceStep(123.4, 10), 120);
  // The second argument is not itself the multiple: truncating 139 to tens would give 130, not
  // 120.
  EXPECT_DOUBLE_EQ(TruncToNiceStep(139, 10), 120);
  // Halves go to the even multiple, so 2.5 gives 2 but 3.5 gives 4. RoundToDec below differs: its
  // halves go away from zero.
  EXPECT_DOUBLE_EQ(RoundToMultiple(2.5, 1), 2);
  EXPECT_DOUBLE_EQ(RoundToMultiple(3.5, 1), 4);
  EXPECT_DOUBLE_EQ(RoundToMultiple(7, 5), 5);
  EXPECT_DOUBLE_EQ(NextMultiple(2, 1), 3);
  // Truncation toward zero comes first, then one step is added: -2.5 becomes -2, then -1. The
  // nearer multiple -2 is therefore skipped.
  EXPECT_DOUBLE_EQ(NextMultiple(-2.5, 1), -1);
  EXPECT_DOUBLE_EQ(TruncToMultiple(-2.5, 1), -2);
  EXPECT_DOUBLE_EQ(NextMultiple(7, 0), 7);  // no step: unchanged, no division by zero

  EXPECT_DOUBLE_EQ(RoundToDec(2.675, 2), 2.68);
  EXPECT_DOUBLE_EQ(RoundToDec(-2.5, 0), -3);
  // Negative decimals round left of the point: 1250 is 12.5 hundreds, which becomes 13.
  EXPECT_DOUBLE_EQ(RoundToDec(1250, -2), 1300);
  EXPECT_DOUBLE_EQ(RoundToDec(0.004, 2), 0);
  EXPECT_DOUBLE_EQ(RoundToDec(9.96, 1), 10);
}

TEST_F(Numeric, WrapToRange) {
  EXPECT_DOUBLE_EQ(WrapToRange(370, 0, 360), 10);
  // A value already on the upper end stays there, whereas -360, coming from outside, lands on the
  // lower end.
  EXPECT_DOUBLE_EQ(WrapToRange(360, 0, 360), 360);
  EXPECT_DOUBLE_EQ(WrapToRange(-30, 0, 360), 330);
  EXPECT_DOUBLE_EQ(WrapToRange(-360, 0, 360), 0);
  EXPECT_DOUBLE_EQ(WrapToRange(725, -180, 180), 5);
  EXPECT_NEAR(WrapToRange(1e12 + 30, 0, 360), std::fmod(1e12 + 30, 360), 1e-3);  // far values in one step
  // A range of zero or negative width has no period: the value comes back unchanged instead of looping forever.
  EXPECT_DOUBLE_EQ(WrapToRange(370, 360, 360), 370);
  EXPECT_DOUBLE_EQ(WrapToRange(370, 360, 0), 370);
  EXPECT_TRUE(std::isnan(WrapToRange(std::nan(""), 0, 360)));
}

TEST_F(Numeric, LimitsSignsAndRanges) {
  // Reversed limits expose the order of the tests: the lower one wins first, so 5 becomes 10,
  // while 15 passes it and is cut to 0. LimitR instead treats reversed limits as no limits.
  EXPECT_EQ(LimitI(5, 10, 0), 10);
  EXPECT_EQ(LimitI(15, 10, 0), 0);
  EXPECT_EQ(LimitB(300, 0, 255), 255);
  EXPECT_EQ(LimitSI(-40000, -32768, 32767), -32768);
  EXPECT_DOUBLE_EQ(LimitR(5, 10, 0), 5);
  EXPECT_DOUBLE_EQ(LimitR(-1, 0, 10), 0);
  EXPECT_EQ(SignR(0), 1);
  EXPECT_EQ(SignR(-0.1), -1);
  EXPECT_DOUBLE_EQ(RelDiff(0, 5), -9999);
  // The difference is relative to the first argument, (5 - 4) / 4. A zero there has no ratio and
  // yields the undefined value -9999.
  EXPECT_DOUBLE_EQ(RelDiff(4, 5), 0.25);
  EXPECT_DOUBLE_EQ(RelDiff(4, 3, true), 0.25);
  EXPECT_TRUE(InRangeI(5, 5, 10, 0));
  // Mode 1 leaves out the lower bound, and mode 2, in the next check, the upper one.
  EXPECT_FALSE(InRangeI(5, 5, 10, 1));
  EXPECT_FALSE(InRangeR(10, 5, 10, 2));
  EXPECT_TRUE(IntervalsOverlap(0, 10, 5, 15));
  EXPECT_FALSE(IntervalsOverlap(0, 10, 11, 15));
  EXPECT_DOUBLE_EQ(IntervalsOverlapLength(0, 10, 5, 15), 5);
  EXPECT_DOUBLE_EQ(IntervalsOverlapLength(5, 15, 0, 10), 5);
  EXPECT_DOUBLE_EQ(IntervalsOverlapLength(2, 3, 0, 10), 1);
  EXPECT_DOUBLE_EQ(IntervalsOverlapLength(0, 1, 2, 3), 0);
  // Saturation, not a plain cast: 100000 would wrap to -31072 in 16 bits.
  EXPECT_EQ(ToSmallIntSat(100000), 32767);
  EXPECT_EQ(ToByteSat(-5), 0);
  EXPECT_EQ(ToLongWordSat(1ll << 40), 4294967295u);
}

TEST_F(Numeric, UndefinedAndTolerantComparison) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(IsUndefVal(-9999.000000001));
  EXPECT_FALSE(IsUndefVal(-9999.0001));
  EXPECT_TRUE(IsInvalidReal(nan));
  EXPECT_TRUE(IsInvalidReal(-inf));
  EXPECT_TRUE(IsValidReal(0));
  // The result 1 means "different", not "greater": the first value is the smaller one here.
  EXPECT_EQ(CompareRealsTol(100, 100.5, 0.1, 0.001), 1);
  EXPECT_EQ(CompareRealsTol(100, 100.05, 0.1, 0.001), 0);
  EXPECT_EQ(CompareRealsTol(nan, nan, 0.1, 0.001), 0);
  EXPECT_EQ(CompareRealsTol(nan, 1, 0.1, 0.001), 1);
  EXPECT_EQ(CompareRealsTol(inf, inf, 0.1, 0.001), 0);
  EXPECT_EQ(CompareRealsTol(inf, -inf, 0.1, 0.001), 1);
  EXPECT_EQ(CompareRealsTol(0, 1e-30, 0, 0), 0);  // rounded to the 1e-20 place the difference vanishes
}

TEST_F(Numeric, Arrays) {
  const std::vector<double> v{0, 2, 4};
  // A count of -1 takes the whole array, and the flag leaves zeros out: 6 / 2 = 3 against 6 / 3 =
  // 2.
  EXPECT_DOUBLE_EQ(MeanRealArray(v, -1, true), 3);
  EXPECT_DOUBLE_EQ(MeanRealArray(v, -1, false), 2);
  EXPECT_DOUBLE_EQ(MeanRealArray(v, 0, false), 0);
  EXPECT_DOUBLE_EQ(MinRealArray(std::vector<double>{}, -1), 1.79e308);
  EXPECT_FLOAT_EQ(MinSingleArray(std::vector<float>{}, -1), -3.4e38f);
  EXPECT_DOUBLE_EQ(MaxRealArray(v, 2), 2);
  EXPECT_DOUBLE_EQ(SumRealArray(v, 100), 6);
  EXPECT_EQ(SumIntArray(std::vector<int32_t>{2147483647, 2147483647}, -1), 4294967294ll);
  // Index bases differ: the maximum search counts from 1 and returns 0 for none, the minimum
  // search counts from 0 and returns -1. Both keep the first of equal values.
  EXPECT_EQ(IndexOfMaxReal(std::vector<double>{1, 5, 5}, 3), 2);
  EXPECT_EQ(IndexOfMaxReal(v, 0), 0);
  EXPECT_EQ(IndexOfMinReal(std::vector<double>{3, 1, 1}), 1);
  EXPECT_EQ(IndexOfMinReal(std::vector<double>{}), -1);
  EXPECT_EQ(CountDistinctInts(std::vector<int32_t>{0, 1, 1, 2, 0}, false), 2);
  EXPECT_EQ(CountDistinctInts(std::vector<int32_t>{0, 1, 1, 2, 0}, true), 3);
  EXPECT_EQ(LastIndexNotAbove(5, std::vector<int64_t>{1, 5, 7}), 2);
  EXPECT_EQ(LastIndexNotAbove(0, std::vector<int64_t>{1, 5, 7}), 0);
  struct P {
    double X;
  };
  const std::vector<P> pts{{1}, {0}, {3}, {0}};
  // Points with X = 0 are passed over; otherwise the second point would be the answer here, and
  // the fourth in the next check.
  EXPECT_EQ(ProfilePointIndexBefore(2, pts), 1);
  EXPECT_EQ(ProfilePointIndexBefore(5, pts), 3);
  EXPECT_EQ(ProfilePointIndexBefore(0.5, pts), 0);
}

TEST_F(Numeric, SortCarriesIndex) {
  std::vector<double> v{3, 1, 2};
  std::vector<int16_t> idx{1, 2, 3};
  EXPECT_TRUE(OrdonneR(v, idx, 3));
  EXPECT_EQ(v, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(idx, (std::vector<int16_t>{2, 3, 1}));
  std::vector<double> w{5, 4, 3, 2, 1, 0, 9, 8};
  std::vector<int16_t> wi{0, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_TRUE(OrdonneR(w, wi, 6));  // only the first six
  EXPECT_EQ(w, (std::vector<double>{0, 1, 2, 3, 4, 5, 9, 8}));
  EXPECT_EQ(wi[0], 5);
  std::vector<int16_t> shortIdx{1};
  EXPECT_FALSE(OrdonneR(v, shortIdx, 3));  // reported, nothing touched
}

TEST_F(Numeric, Buffers) {
  std::vector<uint8_t> b{1, 2, 3, 4, 5};
  // Only the first 4 bytes move; 3 and 4 drop out, zeros fill the gap and the 5 stays.
  ShiftBytes(b, 4, 2);
  EXPECT_EQ(b, (std::vector<uint8_t>{0, 0, 1, 2, 5}));
  ShiftBytes(b, 4, -1);
  EXPECT_EQ(b, (std::vector<uint8_t>{0, 1, 2, 0, 5}));
  std::vector<int16_t> s{1, 2, 3, 4, 5};
  // Positions count from 1: the 2 and 3 go, the tail closes up and zeros fill the end.
  DeleteSmallInts(s, 5, 2, 2);
  EXPECT_EQ(s, (std::vector<int16_t>{1, 4, 5, 0, 0}));
  DeleteSmallInts(s, 3, 0, 10);
  EXPECT_EQ(s, (std::vector<int16_t>{0, 0, 0, 0, 0}));
}

TEST_F(Numeric, PowersAndLogs) {
  EXPECT_EQ(Power10(3), 1000);
  EXPECT_EQ(Power10(-2), 0.01);
  EXPECT_EQ(Power10(22), 1e22);
  EXPECT_EQ(Power10(-300), 1e-300);
  EXPECT_NEAR(Power10(0.5), 3.16227766016838, 1e-12);
  EXPECT_NEAR(Power(2, 10), 1024, 1e-9);
  EXPECT_NEAR(Log10(1000), 3, 1e-12);

  gv.MathErrMessage = 0;
  LogCapture log;
  gv.ErrMath = 0;
  EXPECT_EQ(Log10(0), 0);
  EXPECT_EQ(gv.ErrMath, 3);
  // Cleared again so that the next code can only come from the Power call, which rejects a
  // negative base even with a whole exponent.
  gv.ErrMath = 0;
  EXPECT_EQ(Power(-2, 2, "Caller"), 0);
  EXPECT_EQ(gv.ErrMath, 3);
  EXPECT_EQ(Round32(3e9), 0);
  EXPECT_EQ(Round32(2.5), 2);
  EXPECT_EQ(Round32(-3.5), -4);
  const std::string content = log.Content();
  EXPECT_NE(content.find("Argument X =  0.000"), std::string::npos) << content;
  EXPECT_NE(content.find("Call from Caller"), std::string::npos) << content;
  EXPECT_NE(content.find("Round overflow. Real value = 3000000000 Int64 value = 3000000000"), std::string::npos)
      << content;
}

TEST_F(Numeric, EditFieldClipIsLogged) {
  // Saved by hand because the fixture resets only the thread's variables.
  const bool savedDebug = RuntimeEnv().Debug;
  RuntimeEnv().Debug = true;  // developer entries are written in debug mode only
  {
    LogCapture log;
    gv.ValErrMessage = 0;
    EXPECT_EQ(ValREdit("150", 0, 100, kEditClip), 100);
    EXPECT_NE(log.Content().find("Read value 150.000 > Valmax = 100.000 => result clipped to limit !"),
              std::string::npos)
        << log.Content();
  }
  RuntimeEnv().Debug = savedDebug;
}

TEST_F(Numeric, Colours) {
  // Red sits in the lowest byte, so 0x0000FF in the checks below is pure red.
  EXPECT_EQ(RGBBytesToColor(1, 2, 3), 0x030201u);
  uint8_t r, g, b;
  ColorToRGBBytes(0x00336699u, r, g, b);
  EXPECT_EQ(r, 0x99);
  EXPECT_EQ(g, 0x66);
  EXPECT_EQ(b, 0x33);
  ColorToRGBBytes(0xFF000005u, r, g, b);  // a system colour: the window background, white
  EXPECT_EQ(r, 255);
  EXPECT_EQ(BlendColors(0x000000, 0xFFFFFF, 0.5), 0x808080u);  // 127.5 rounds to even 128
  EXPECT_EQ(BlendColors(0x000000, 0xFFFFFF, 2), 0xFFFFFFu);    // factor limited to 1
  EXPECT_EQ(ShadeColor(0x000000, 40), 0x282828u);
  EXPECT_EQ(ShadeColor(0x000080, -64), 0x000040u);  // f = (−64 + 128) / 128 halves the red
  // Luminance runs from 0 (black) to 240 (white); pure red lies at 120 and comes back unchanged.
  EXPECT_EQ(ColorWithLuminance(0x0000FF, 240), 0xFFFFFFu);
  EXPECT_EQ(ColorWithLuminance(0x0000FF, 0), 0x000000u);
  EXPECT_EQ(ColorWithLuminance(0x0000FF, 120), 0x0000FFu);
}

}  // namespace
}  // namespace tarvik
