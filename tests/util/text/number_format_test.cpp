#include "util/text/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <thread>

#include "util/core/global_vars.h"
#include "util/text/numeric.h"

namespace tarvik {
namespace {

class NumberFormat : public ::testing::Test {
 protected:
  void SetUp() override { ResetThreadGlobalVars(); }
  void TearDown() override { ResetThreadGlobalVars(); }
  TGlobalVars& gv = ThreadGlobalVars();
};

struct ReStrCase {
  double x;
  int width, decimals;
  const char* expected;
};

TEST_F(NumberFormat, ReStrFieldsAndRounding) {
  const ReStrCase cases[] = {
      {3.14159, 8, 2, "    3.14"},
      {3.14159, 0, 2, "3.14"},
      {2.5, 0, 0, "3"},          // half away from zero
      {-2.5, 0, 0, "-3"},
      {0.125, 0, 2, "0.13"},
      {2.675, 0, 2, "2.68"},     // as written, although stored as 2.67499999...
      {1.005, 0, 2, "1.01"},
      {-0.001, 0, 2, "0.00"},    // no "-0.00"
      {9.999, 0, 2, "10.00"},    // carry into a new digit
      {0.0004, 0, 3, "0.000"},
      {0.0005, 0, 3, "0.001"},
      {123456.789, 6, 2, "123456"},  // decimals dropped first
      {1234567.8, 5, 1, "1e+06"},    // then the exponent form, never the leading digits cut
      {1e308, 0, 0, "1e+308"},       // a free field is 20 characters
      {-1e306, 0, 1, "-1.0e+306"},
      {-1.5e25, 12, 2, "   -1.50e+25"},
      {0, 6, 2, "  0.00"},
      {1e15, 0, 0, "1000000000000000"},
      {-42.0, 6, 1, " -42.0"},
      {5.0, 0, 25, "5.000000000000000000"},  // 20 decimals, then cut to the 20 characters of a free field
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReStr(c.x, static_cast<uint8_t>(c.width), static_cast<uint8_t>(c.decimals)), c.expected)
        << c.x << " w" << c.width << " d" << c.decimals;
}

// Wide fields: stored field widths go up to 255 characters, so the padding must stay inside the buffer, with or
// without a sign, and the largest values keep all their digits.
TEST_F(NumberFormat, ReStrWideFieldsStayInsideTheBuffer) {
  for (int width : {100, 150, 254, 255}) {
    const std::string t = ReStr(3.14, static_cast<uint8_t>(width), 2, false, true);
    ASSERT_EQ(t.size(), static_cast<size_t>(width) + 1) << width;  // the plus sign comes in front of the field
    EXPECT_EQ(t.front(), '+') << width;
    EXPECT_EQ(t.substr(t.size() - 5), " 3.14") << width;
    EXPECT_EQ(ReStr(-2.0, static_cast<uint8_t>(width), 1), std::string(width - 4, ' ') + "-2.0");
  }
  gv.ThousandCar = ',';
  const std::string huge = ReStr(-std::numeric_limits<double>::max(), 255, 20, false, false, true);
  ASSERT_EQ(huge.size(), 255u);
  EXPECT_EQ(huge.substr(huge.find_first_not_of(' ')), "-1.797693134862316e+308");  // 432 characters do not fit
  const std::string p600 = ReStr(std::ldexp(1.0, 600), 255, 0);  // 2^600 = 4.1495...e180: 181 digits
  EXPECT_EQ(p600.find_first_not_of(' '), 255u - 181u);
  EXPECT_EQ(p600.substr(255 - 181, 5), "41495");
}

// Every text agrees with the value rounded half away from zero on its decimal reading (RoundToDec), printed
// with exactly that many decimals: fast scaled rounding and exact digit rounding must never differ.
TEST_F(NumberFormat, ReStrAgreesWithDecimalRounding) {
  uint64_t s = 12345;
  char buf[64];
  for (int i = 0; i < 20000; ++i) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    const int dec = static_cast<int>(s >> 60) % 7;
    const double mag = std::pow(10.0, static_cast<int>((s >> 40) % 12) - 4);
    // Values on exact halves of the last kept decimal, and arbitrary ones.
    double x = (i % 2 == 0) ? (std::floor(static_cast<double>(s >> 20 & 0xFFFFF)) + 0.5) / std::pow(10.0, dec)
                            : static_cast<double>(s >> 11) / 9007199254740992.0 * mag;
    if (s & 1) x = -x;
    const double r = RoundToDec(x, dec);
    auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(r), std::chars_format::fixed, dec).ptr;
    std::string expected(buf, end);
    if (r < 0 && expected.find_first_not_of("0.") != std::string::npos) expected.insert(0, "-");
    ASSERT_EQ(ReStr(x, 0, static_cast<uint8_t>(dec)), expected) << x << " dec " << dec;
  }
}

// Data texts in fixed notation: a value of any size is written whole and reads back as itself; a text of zeros
// carries no sign; what is no number says so.
TEST_F(NumberFormat, FixedPointTextOfAnySize) {
  const double kMax = std::numeric_limits<double>::max();
  struct TCase {
    double x;
    int decimals;
  };
  for (const TCase& c : {TCase{1e308, 2}, TCase{-kMax, 20}, TCase{1e40, 4}, TCase{-1e44, 4}, TCase{3.4e38, 30}}) {
    const std::string text = FixedPointText(c.x, c.decimals);
    const size_t point = text.find('.');
    ASSERT_NE(point, std::string::npos) << text;
    EXPECT_EQ(text.size() - point - 1, static_cast<size_t>(std::min(c.decimals, 20))) << c.x;
    // Sign, then every digit of the whole part: 10^e has e + 1 digits.
    const size_t digits = static_cast<size_t>(std::floor(std::log10(std::fabs(c.x)))) + 1;
    EXPECT_EQ(point, digits + (c.x < 0 ? 1 : 0)) << c.x;
    EXPECT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << c.x;
    double back = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(r.ptr, text.data() + text.size()) << c.x;
    EXPECT_EQ(back, c.x) << text;
  }
  EXPECT_EQ(FixedPointText(-0.001, 2), "0.00");
  EXPECT_EQ(FixedPointText(-0.0, 0), "0");
  EXPECT_EQ(FixedPointText(-1.25, 1), "-1.2");  // the binary value's own rounding, as the C++ library gives it
  EXPECT_EQ(FixedPointText(std::nan(""), 2), "NaN");
  EXPECT_EQ(FixedPointText(-std::numeric_limits<double>::infinity(), 2), "-INF");
}

TEST_F(NumberFormat, ReStrZeroUndefinedNaNAndInfinity) {
  EXPECT_EQ(ReStr(0, 6, 2, true), "      ");
  EXPECT_EQ(ReStr(1e-10, 6, 2, true), "      ");
  gv.NA_Val_Use = 8;
  EXPECT_EQ(ReStr(0, 6, 2), "      ");

  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double undef : {-9999.0, -9999.000000001, nan, -999900.0}) {
    gv.NA_Val_Use = 0;
    EXPECT_EQ(ReStr(undef, 6, 1), "");
    gv.NA_Val_Use = 1;
    EXPECT_EQ(ReStr(undef, 6, 1), "      ");
    gv.NA_Val_Use = 2;
    EXPECT_EQ(ReStr(undef, 6, 1), "N/A   ");
    gv.NA_Val_Use = 3;
    EXPECT_EQ(ReStr(undef, 6, 1), "N/A   ");
    EXPECT_EQ(ReStr(undef, 2, 1), "N/");
  }
  gv.NA_Val_Use = 0;
  EXPECT_EQ(ReStr(-9998.9, 0, 1), "-9998.9");  // not within 1e-8 of -9999

  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ReStr(inf, 6, 2), "INF   ");
  EXPECT_EQ(ReStr(-inf, 6, 2), "INF   ");
  EXPECT_EQ(ReStr(inf, 0, 2), "INF");
  EXPECT_EQ(ReStr(inf, 2, 2), "IN");
}

TEST_F(NumberFormat, ReStrSignDecimalCharAndThousands) {
  EXPECT_EQ(ReStr(2.5, 0, 1, false, true), "+2.5");
  EXPECT_EQ(ReStr(0, 0, 1, false, true), "0.0");
  EXPECT_EQ(ReStr(-2.5, 0, 1, false, true), "-2.5");
  gv.DecCarW = true;
  gv.DecCar = ',';
  EXPECT_EQ(ReStr(2.5, 0, 1, false, true), "+2,5");
  gv.DecCarW = false;
  EXPECT_EQ(ReStr(2.5, 0, 1), "2.5");  // DecCar alone does not change written reals

  EXPECT_EQ(ReStrN(1234567.891, 2), "1234567.89");  // no ThousandCar: no separator
  gv.ThousandCar = ',';
  EXPECT_EQ(ReStrN(1234567.891, 2), "1,234,567.89");
  EXPECT_EQ(ReStrN(-1234.5, 1), "-1,234.5");
  EXPECT_EQ(ReStrN(999.5, 0), "1,000");
  EXPECT_EQ(ReStrN(12.0, 0), "12");
  // European convention: the "." separators stay, only the decimal point becomes ",".
  gv.ThousandCar = '.';
  gv.DecCarW = true;
  gv.DecCar = ',';
  EXPECT_EQ(ReStrN(1234567.891, 2), "1.234.567,89");
}

TEST_F(NumberFormat, FormattingSettingsArePerThread) {
  gv.DecCarW = true;
  gv.DecCar = ',';
  std::string workerText;
  std::thread worker([&] { workerText = ReStr(1.5, 0, 1); });  // a fresh thread has the defaults
  worker.join();
  EXPECT_EQ(workerText, "1.5");
  EXPECT_EQ(ReStr(1.5, 0, 1), "1,5");
}

TEST_F(NumberFormat, CompactSignificantAndDegrees) {
  EXPECT_EQ(ReStrCompact(2.50, 3), "2.5");
  EXPECT_EQ(ReStrCompact(2, 3), "2");
  EXPECT_EQ(ReStrCompact(12.5, 2), "12.5");
  EXPECT_EQ(ReStrCompact(1200, 0), "1200");
  EXPECT_EQ(ReStrCompact(-0.25, 4), "-0.25");
  gv.DecCarW = true;
  gv.DecCar = ',';
  EXPECT_EQ(ReStrCompact(12.0, 2), "12");
  gv.DecCarW = false;

  EXPECT_EQ(SignifDecimals(1.234, 3, 5), 2);
  EXPECT_EQ(SignifDecimals(123.4, 3, 5), 0);
  EXPECT_EQ(SignifDecimals(12345, 3, 5), 0);
  EXPECT_EQ(SignifDecimals(0.01234, 3, 5), 4);
  EXPECT_EQ(SignifDecimals(0, 3, 5), 5);
  EXPECT_EQ(SignifDecimals(1.234, 3, 0), 0);
  EXPECT_EQ(SignifDecimals(12.0, 3, 5, true), 0);
  // A power of ten has its digits already: exact powers, not exp(n ln 10), which puts 10^2 just above 100.
  EXPECT_EQ(SignifDecimals(100, 3, 5), 0);
  EXPECT_EQ(ReStrSignif(1.23456, 0, 3, 5), "1.23");

  EXPECT_EQ(SignifScaleFactor(std::vector<double>{}, 3), 100);
  EXPECT_EQ(SignifScaleFactor(std::vector<double>{0, 0}, 3), 0);
  // 3 digits for values up to 45: v = 3 - log10(45) = 1.35; fraction 0.35 <= log10(3) gives 10^1.
  EXPECT_DOUBLE_EQ(SignifScaleFactor(std::vector<double>{-2, 45}, 3), 10);
  // up to 2: v = 2.70, fraction 0.70 > log10(3) gives 10^(2 + log10 3) = 300.
  EXPECT_NEAR(SignifScaleFactor(std::vector<double>{0.5, 2}, 3), 300, 1e-9);
  // Values up to 100 with 4 digits: v = 4 - 2 exactly, so 10^2; a logarithm a little above 2 would give 30.
  EXPECT_DOUBLE_EQ(SignifScaleFactor(std::vector<double>{-5, 100}, 4), 100);

  EXPECT_EQ(DegStr(std::numbers::pi / 2, 0, 1), "90.0");
  EXPECT_EQ(DegStrCompact(kRadPerDeg * 45, 2), "45");
  EXPECT_EQ(DegStrUnit(kRadPerDeg * 30, 0, 0), "30 °");
}

TEST_F(NumberFormat, EnergyPowerScales) {
  EXPECT_EQ(EnergyPowerStr(1, 2, 0.8), "800 W");
  EXPECT_EQ(EnergyPowerStr(1, 2, 12.3), "12.30 kW");
  EXPECT_EQ(EnergyPowerStr(1, 2, 25000), "25.00 MW");
  EXPECT_EQ(EnergyPowerStr(2, 0, 50), "50 kWp");
  EXPECT_EQ(EnergyPowerStr(1, 0, -0.5), "-500.0 W");
  EXPECT_EQ(EnergyPowerStr(3, 0, 3600 * 2000000.0), "2000 GWh");  // kind 3 divides by 3600
  EXPECT_EQ(EnergyPowerStr(6, 0, 0.5), "1 kVA");  // small apparent power stays in kVA (0 decimals)
  EXPECT_EQ(EnergyPowerStr(6, 0, 2), "2.00 kVA");
  EXPECT_EQ(EnergyPowerStr(1, 2, 12.3, true, false), "12.30");
  EXPECT_EQ(EnergyPowerStr(1, 2, 12.3, false, true), "kW");
  EXPECT_EQ(EnergyPowerStr(0, 2, 12.3), "kW");
  EXPECT_EQ(EnergyPowerStr(4, 0, 3600 * 5.0), "5.0 MWh/day");
}

TEST_F(NumberFormat, IntegerTexts) {
  EXPECT_EQ(IntStr(12345, 3), "*45");
  EXPECT_EQ(IntStr(7, 3, false, true), "007");
  EXPECT_EQ(IntStr(-42, 6, false, true), "000-42");
  EXPECT_EQ(IntStr(0, 4, true), "    ");
  EXPECT_EQ(IntStr(42, 0), "42");
  EXPECT_EQ(IntStr(-2147483647 - 1, 0), "-2147483648");
  EXPECT_EQ(IntStr(-9999, 5), "-9999");
  gv.NA_Val_Use = 1;
  EXPECT_EQ(IntStr(-9999, 5), "     ");
  gv.NA_Val_Use = 3;  // blanks win for integers
  EXPECT_EQ(IntStr(-9999, 5), "     ");
  gv.NA_Val_Use = 2;
  EXPECT_EQ(IntStr(-9999, 5), "N/A");  // not padded

  EXPECT_EQ(IntStrDigits(123456, 4), "*456");
  EXPECT_EQ(IntStrDigits(-12, 0), "-12");
  EXPECT_EQ(BoolStr(true), "  True");
  EXPECT_EQ(BoolStr(false, 3), "False");
  EXPECT_EQ(BoolStr(true, 8), "    True");
  EXPECT_EQ(YNStr(false), "N");
  EXPECT_EQ(SignStr(0), "+");
  EXPECT_EQ(SignStr(-0.1), "-");
  EXPECT_EQ(PluralSuffix(2, "value", "s"), "values");
  EXPECT_EQ(PluralSuffix(1, "value", "s"), "value");
}

TEST_F(NumberFormat, HexadecimalAndBinary) {
  EXPECT_EQ(HexStrI(255, 0), "$FF");
  EXPECT_EQ(HexStrI(255, 4), "$00FF");
  EXPECT_EQ(HexStrB(10, 1), "0A");
  EXPECT_EQ(HexStrI(4096, 2), "$**");
  EXPECT_EQ(HexStrI(-1, 2), "$FF");
  EXPECT_EQ(HexStr64(-1, 0), "$FFFFFFFF FFFFFFFF");
  EXPECT_EQ(HexStrI(0, 0), "$00");
  EXPECT_EQ(HexStrI(0x1234, 0), "$1234");
  EXPECT_EQ(HexStrI(0x12345, 0), "$00012345");
  EXPECT_EQ(HexStr64(0x123456789ABCll, 0), "$1234 56789ABC");
  EXPECT_EQ(HexStrLW(0xFFFFFFFFu, 0), "$FFFFFFFF");
  EXPECT_EQ(HexStrW(0xABCD, 9), "$ABCD");  // limited to the type's digits

  EXPECT_EQ(BinStr(5, 16, true, true), "0000 0000  0000 0101");
  EXPECT_EQ(BinStr(5, 4), "0101");
  EXPECT_EQ(BinStrI(0x0102, 2, true), "00000001 00000010");
  EXPECT_EQ(BinStrI(0x0102, 9, false), "00000000000000000000000100000010");
  EXPECT_EQ(BinStrI(5, 0, false), "");
}

TEST_F(NumberFormat, Base62AndSignedTokens) {
  EXPECT_EQ(IntToBase62(0), "+0");
  EXPECT_EQ(IntToBase62(-62), "-10");
  EXPECT_EQ(IntToBase62(61), "+z");
  EXPECT_EQ(Base62ToInt("+z"), 61);
  EXPECT_EQ(Base62ToInt("10"), 0);  // the "1" is the sign
  EXPECT_EQ(Base62ToInt(""), 0);
  EXPECT_EQ(Base62ToInt("-10"), -62);
  EXPECT_EQ(Base62ToInt("+zzzzzzzzzzzz"), 0);  // overflow
  for (int32_t v : {1, -1, 123456789, -2147483647 - 1, 2147483647}) EXPECT_EQ(Base62ToInt(IntToBase62(v)), v);

  int pos = 1;
  EXPECT_EQ(ExtractSignedNumber("+1a-3B", pos), "+1a");
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(ExtractSignedNumber("+1a-3B", pos), "-3B");
  EXPECT_EQ(pos, 7);
  pos = 0;
  EXPECT_EQ(ExtractSignedNumber("x+1", pos), "");
  EXPECT_EQ(pos, 2);
}

TEST_F(NumberFormat, ArrayAndDebugTexts) {
  const double values[] = {1.5, 2.25, -3};
  EXPECT_EQ(RealArrayStr(values, 2, 0, 1, ';'), "1.5;2.3;");
  EXPECT_EQ(RealArrayStr(values, 0, 0, 1, ';'), "");
  EXPECT_EQ(RealArrayStr(values, 10, 0, 0, ';'), "2;2;-3;");  // a count beyond the array stops at its end
  EXPECT_EQ(IntListStr({}, 3), "List.count = 0");
  EXPECT_EQ(IntListStr({1, 22}, 3), "  1 22");
  EXPECT_EQ(RealListStr({1, 2, 3}, 0, 0, 2, ' '), "3 elements\r\n1 2 \r\n3 ");
  EXPECT_EQ(StringsStr({"a", "b", "c"}, 2, 5, 10, true), "Count=3\r\n2 b\r\n3 c");

  EXPECT_EQ(CharDebugStr('A'), "A");
  EXPECT_EQ(CharDebugStr('\t', true), "#9,");
  EXPECT_EQ(CharDebugStr('\xE9', false, true), "#233");
  const char bytes[] = {'A', 5, ' '};
  EXPECT_EQ(BytesDebugStr(1, 3, bytes), "A#05#32");
  EXPECT_EQ(BytesDebugStr(4, 3, bytes), "41 05 20 ");
  EXPECT_EQ(BytesDebugStr(7, 3, bytes), "Opt undefined");
  EXPECT_EQ(BytesDebugLines(3, 3, 2, bytes), "Car  1: 65 5 \r\nCar  3: 32 ");
  EXPECT_EQ(RealBytesStr(1.0), "Pos  1: 00 00 00 00 00 00 F0 3F ");
  const uint8_t bits[] = {0x05};
  EXPECT_EQ(BitsStr(bits, 4), " 1 0 1 0  ");
}

}  // namespace
}  // namespace tarvik
