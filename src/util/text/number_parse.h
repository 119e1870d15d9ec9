#pragma once
// Numbers from text, the reading side of the number conventions. Quotes and blanks around a number are
// ignored, a sign may stand apart from its digits, "." is the decimal point (a comma too while the thread's
// DecCarTR is set), thousands separators are dropped, a trailing "%" divides by 100, and "N/A" (or the
// translated "N_A" text) gives the undefined value -9999.
//
// No reader raises or fails loudly: a bad text gives 0 (NaN for ValRAlt, false for ValRFormat) and ORs its
// error code into the calling thread's ErrStr (a 1-based position of the first unreadable character, 10 out
// of range, 1 hexadecimal without "$", 9 hexadecimal too long). Callers clear ErrStr before a series of
// reads and test it afterwards. While ValErrMessage bits 0-1 are set, the first error of a series (ErrStr
// was 0 before it) is also reported through the message interface; later ones of the same series are not,
// so a corrupt file never floods the user.
//
// threadSepar: drop the thread's ThousandCar instead of the system's thousands separator.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

// The system's thousands separator, dropped by the readers unless they are asked for the thread's ThousandCar.
// "'" until the environment sets the one of the user's locale. Set once at start-up, before workers start.
char SystemThousandSeparator();
void SetSystemThousandSeparator(char separator);

// The text, blanks trimmed and upper-cased, equals "TRUE".
bool StrIsTrue(std::string_view text);

uint8_t ValByte(std::string_view text);
uint16_t ValWord(std::string_view text, bool threadSepar = false);
// The low 32 bits of a 64-bit reading, without range test ("-1" gives 4294967295).
uint32_t ValLongWord(std::string_view text, bool threadSepar = false);
// -9999 for "N/A", the "N_A" text, and an empty text while NA_Val_Use bit 5 is set.
int16_t ValInt(std::string_view text, bool threadSepar = false);
// As ValInt, for single-byte texts.
int16_t ValIntA(std::string_view text, bool threadSepar = false);
int32_t ValLongInt(std::string_view text, bool threadSepar = false);
// "$" and up to eight hexadecimal digits; eight digits read as a two's-complement value ("$FFFFFFFF" = -1).
int32_t ValHex(std::string_view text);
// Same text, as a value 0..4294967295.
int64_t ValHex64(std::string_view text);

// Real; -9999 for "N/A", the "N_A" text, "NAN", "NaN", and an empty text while NA_Val_Use bit 4 is set.
double ValR(std::string_view text, bool threadSepar = false);
// Single-precision real (no "%"), -9999 for the not-available texts.
float ValS(std::string_view text, bool threadSepar = false);
// As ValR without "%", NaN for the not-available texts and on error.
double ValRAlt(std::string_view text, bool threadSepar = false);
// Whether the text reads as a real; no value, no error code, no report.
bool ValRFormat(std::string_view text, bool threadSepar = false);

// The n-th integer of a text line ("12-15" holds two numbers); 0 when there is none.
int32_t ValLinStr(std::string_view text, int n);
// The n-th real of a text; -9999 when there is none.
double ValRLinStr(std::string_view text, int n);
// Reads up to n reals separated by separ (detected when '\0') with the decimal character decCar (detected
// when '\0') into values[0..]. Result: number read; -1 for an empty array, -2 when the array is shorter than n,
// -3 for an empty text. Conversion messages are silenced for the list.
int ValRList(std::string_view text, int n, std::span<double> values, char separ = '\0', char decCar = '\0');
// Reads pairs (x separ1 y separ2 ...) or two rows (x row separ2 y row) into xs and ys. separ1 and separ2 are
// detected when '\0' and given back. Result: number of pairs (values of the second row); -1 for an empty
// array, -3 for an empty text.
int ValRList2(std::string_view text, std::span<double> xs, std::span<double> ys, char& separ1, char& separ2,
              char decCar = '\0');

// Edit-field readers. Option bits: 0 clip an out-of-range value to [minimum, maximum] (logged), otherwise an
// out-of-range value sets ErrStr to 10; bit 1 drop the thread's ThousandCar. minimum >= maximum: no limits.
// ErrStr is cleared first; the message (when ValErrMessage asks) is shown once per call.
inline constexpr int kEditClip = 1;
inline constexpr int kEditThreadSepar = 2;
double ValREdit(std::string_view text, double minimum, double maximum, int options = 0);
float ValSEdit(std::string_view text, float minimum, float maximum, int options = 0);
uint8_t ValBEdit(std::string_view text, double minimum, double maximum, int options = 0);
uint16_t ValWEdit(std::string_view text, double minimum, double maximum, int options = 0);
int16_t ValSIEdit(std::string_view text, double minimum, double maximum, int options = 0);
int32_t ValIEdit(std::string_view text, double minimum, double maximum, int options = 0);

// Builds "Conversion error of string  \"<text>\"  => <typeWord>[ <extra>]" and, while ValErrMessage bits 0-1
// are set, shows it (OK, information icon); the answer, or 1 when nothing is shown. The readers call it only
// for the first error of a series (see above).
int ConversionError(std::string_view typeWord, std::string_view text, std::string_view extra = {});

}  // namespace tarvik
