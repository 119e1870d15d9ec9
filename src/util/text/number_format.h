#pragma once
// Numbers as text, the writing side of the number conventions: right-aligned fixed-width fields, a per-call
// count of decimals rounded half away from zero, the undefined value -9999 and NaN shown as the thread's
// NA_Val_Use asks, the thread's decimal character, a "*" in front of a cut number, hexadecimal ("$"),
// base-2 and base-62 forms, significant digits and compact forms, and debug texts of bytes.
// Every routine only reads the calling thread's TGlobalVars; all are reentrant.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// ---- Integer and Boolean texts ----

// "+" when x >= 0, else "-".
std::string SignStr(double x);
// " True" or "False"; a width above 5 puts width-5 spaces in front; width 0 counts as 6.
std::string BoolStr(bool b, uint8_t width = 0);
// "Y" or "N".
std::string YNStr(bool b);
// Right-aligned decimal text in width characters ("*" in front of a cut text); width 0 gives the plain text.
// -9999 follows NA_Val_Use bits 0 (blanks) and 1 (the "N_A" text, unpadded).
std::string IntStr(int32_t value, uint8_t width = 0, bool blankZero = false, bool zeroPad = false);
// Decimal text; with digits > 0 a longer text keeps its last digits characters, the first becoming "*".
std::string IntStrDigits(int64_t value, uint8_t digits = 0);
// Base-2 text of the low bitCount bits, most significant first, optionally grouped by 4 and by 8.
std::string BinStr(uint64_t value, int bitCount, bool groupBy4 = false, bool groupBy8 = false);
// Base-2 text of the low byteCount bytes (1..4; above 4 counts as 4, 0 gives ""), optionally spaced by byte.
std::string BinStrI(int32_t value, uint8_t byteCount = 4, bool byteSpaces = false);

// Hexadecimal text "$" + upper-case digits. digits 0: automatic width (2, 4, 8, 12 or 16 digits);
// digits 1: two digits without "$"; otherwise the digit count, limited to 2..maxDigits. A value that does not
// fit gives "*" characters. The typed forms extend their argument to 64 bits and give the type's maxDigits.
std::string HexStr(int64_t value, uint8_t digits, uint8_t maxDigits);
std::string HexStr64(int64_t value, uint8_t digits = 0);
std::string HexStrI(int32_t value, uint8_t digits = 0);
std::string HexStrL(int32_t value, uint8_t digits = 0);
std::string HexStrLW(uint32_t value, uint8_t digits = 0);
std::string HexStrSI(int16_t value, uint8_t digits = 0);
std::string HexStrW(uint16_t value, uint8_t digits = 0);
std::string HexStrShI(int8_t value, uint8_t digits = 0);
std::string HexStrB(uint8_t value, uint8_t digits = 0);

// Sign ("+" for >= 0, "-") and base-62 digits ("0"-"9", "A"-"Z", "a"-"z") of the magnitude: 0 gives "+0".
std::string IntToBase62(int32_t value);
// Inverse of IntToBase62: the first character is always the sign ("-" negative, anything else positive);
// 0 for an empty text, an overflow or a result outside the 32-bit range. Unknown digits count as 0.
int32_t Base62ToInt(std::string_view text);
// The signed token ("+" or "-" and everything up to the next sign) at the 1-based position, which moves
// past it; "" and the position moved by one when no sign stands there. Position 0 counts as 1.
std::string ExtractSignedNumber(std::string_view text, int& position);
// word, followed by suffix when count > 1.
std::string PluralSuffix(int64_t count, std::string_view word, std::string_view suffix = "s");

// ---- Real texts ----

// Rounds ax (> 0) half away from zero to `decimals` decimals (negative: tens, hundreds...) on its shortest
// decimal text, so that 2.675, stored as 2.67499999..., goes up as it reads. digits (room for 32) receives the
// significant digits, nd their count (0 when the value rounds to 0), pointPos how many stand before the decimal
// point. False, with the digits unrounded, when the text has no more than `decimals` decimals.
bool RoundShortestDecimal(double ax, int decimals, char* digits, int& nd, int& pointPos);

// The real in a right-aligned field of width characters (width 0: no fixed width, leading blanks removed),
// decimals rounded half away from zero. Zero (below 1e-9) gives blanks with blankZero or NA_Val_Use bit 3;
// infinity gives "INF"; -9999, NaN and -999900 (an undefined percentage) follow NA_Val_Use bits 0 (blanks)
// and 1 (the "N_A" text, bit 1 winning), else "".
// A text too long for the field loses decimals; still too long, it is written in exponent form, right-aligned (cut
// behind a "*", its leading digits would show another number).
// With DecCarW the thread's DecCar replaces "."; plusSign puts "+" before a value above 1e-9;
// thousands groups by three with the thread's ThousandCar (none when it is '\0').
std::string ReStr(double x, uint8_t width, uint8_t decimals, bool blankZero = false, bool plusSign = false,
                  bool thousands = false);
// x in fixed notation with `decimals` decimals (limited to 0..20), "." as decimal point whatever the thread's
// settings: the form of data texts and of files read back by programs. Every finite value is written whole
// (the largest double has 309 digits), so that the text reads back as the value; a text of zeros has no "-".
// NaN gives "NaN", the infinities "INF" and "-INF".
std::string FixedPointText(double x, int decimals);
// ReStr(x, 0, decimals) with thousands separators.
std::string ReStrN(double x, uint8_t decimals);
// An object's address as developers' traces show it (which copy a trace speaks of).
std::string PointerStr(const void* aObject);
// ReStr with the decimals that give about signifDigits significant digits (at most maxDecimals).
std::string ReStrSignif(double x, uint8_t width, uint8_t signifDigits, uint8_t maxDecimals);
// ReStr(x, 0, decimals) without blanks, leading "+", trailing zero decimals or trailing decimal character.
std::string ReStrCompact(double x, uint8_t decimals, bool blankZero = false);
// Angle in radians shown in degrees (divided by kRadPerDeg).
std::string DegStr(double angleRad, uint8_t width, uint8_t decimals);
std::string DegStrCompact(double angleRad, uint8_t decimals);
// DegStr, a space and the degree unit's display name.
std::string DegStrUnit(double angleRad, uint8_t width, uint8_t decimals);
// Number of decimals (0..maxDecimals) that shows x with about signifDigits significant digits.
int SignifDecimals(double x, int signifDigits, int maxDecimals, bool wholeAsZero = false);
// Factor that turns the values into whole numbers of about signifDigits significant digits (100 when empty).
double SignifScaleFactor(std::span<const double> values, int signifDigits);
// The same rule computed with the given base-10 logarithm and power of ten: stored coded arrays were scaled
// with other arithmetic than Log10/Power10 and must get the very same scale to carry the same header.
double SignifScaleFactor(std::span<const double> values, int signifDigits, double (*log10Fn)(double),
                         double (*power10Fn)(double));
// The rule for a largest magnitude m: 0 when m < 1e-9; else with x = signifDigits - log10Fn(m) and g = x
// truncated, power10Fn(g + log3) when the fraction of x exceeds log3 (about 3 x 10^g), else power10Fn(g).
double SignifScaleForMagnitude(double m, int signifDigits, double (*log10Fn)(double), double (*power10Fn)(double),
                               double log3);
// A power or energy value given in kW (kWh) with its unit scaled to its magnitude ("800 W", "12.30 kW"...).
// kind mod 10: 1 power, 2 peak power, 3 energy, 4 energy per day, 5 AC power, 6 apparent power; kind 0 gives
// the kW unit alone; kind mod 100 of 3 or 4 divides the value by 3600. scaleClass picks the thresholds.
std::string EnergyPowerStr(int kind, int scaleClass, double value, bool withValue = true, bool withUnit = true);

// Radians per degree used by every degree display and reading (deliberately this rounded constant).
inline constexpr double kRadPerDeg = 0.01745329;

// ---- Texts of arrays and lists ----

std::string IntArrayStr(std::span<const int32_t> values, uint8_t width);
// "List.count = 0" when empty.
std::string IntListStr(const std::vector<int32_t>& values, uint8_t width);
// For the first count values: ReStr(value, width, decimals) followed by separ; "" when count <= 0.
// A count beyond the array stops at its end.
std::string SingleArrayStr(std::span<const float> values, int count, uint8_t width, uint8_t decimals, char separ);
std::string RealArrayStr(std::span<const double> values, int count, uint8_t width, uint8_t decimals, char separ);
std::string RealOpenArrayStr(std::span<const double> values, int count, uint8_t width, uint8_t decimals,
                             char separ);
std::string RealOpenArrayStr2(std::span<const double> values, int count, uint8_t width, uint8_t decimals,
                              char separ);
std::string RealDynArrayStr(const std::vector<double>& values, int count, uint8_t width, uint8_t decimals,
                            char separ);
// "<count> elements", a line break, then the values with a line break after every valuesPerLine values.
std::string RealListStr(const std::vector<double>& values, uint8_t width, uint8_t decimals, int valuesPerLine,
                        char separ);
// "Count=<n>", then the lines from 1-based first (count lines), each on a new line, optionally numbered,
// cut to maxChars characters.
std::string StringsStr(const std::vector<std::string>& lines, int first, int count, int maxChars, bool numbered);
std::vector<double> NewRealList(int count);
std::vector<int32_t> CopyIntArray(const std::vector<int32_t>& values);

// ---- Debug texts of bytes ----

// The character itself when printable, else "#" and its decimal code (followed by "," with addComma);
// with codesFrom128 the codes from 128 are written as "#" codes too.
std::string CharDebugStr(char c, bool addComma = false, bool codesFrom128 = false);
// Up to 1000 bytes: mode 1 characters ("#nn" for codes up to 32), 2 the same each followed by a space,
// 3 decimal codes, 4 hexadecimal codes; another mode gives "Opt undefined".
std::string BytesDebugStr(int mode, int count, const void* buffer);
// Lines "Car<pos>: <BytesDebugStr of the next bytesPerLine bytes>" joined by line breaks.
std::string BytesDebugLines(int mode, int count, int bytesPerLine, const void* buffer);
// Dump with a "Pos<pos>: " header every 16 bytes. Option bits: 0 a space after each value, 1 codes from 128
// as "#" codes, 2 decimal values, 3 hexadecimal values (else characters).
std::string BytesDumpStr(const void* buffer, int count, uint32_t options);
// The eight bytes of the real in hexadecimal.
std::string RealBytesStr(double x);
// Reference count and size of the text's storage, then its bytes in hexadecimal.
std::string StrHeaderDebugStr(const std::string& text);
// The bits of each byte from bit 0 upward as " 1"/" 0" (at most 1000 bytes), two spaces after each byte,
// a line break after every fourth byte; stops after bitCount bits.
std::string BitsStr(const void* buffer, int bitCount);

}  // namespace tarvik
