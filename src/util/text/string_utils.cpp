/*
 * Trims, cuts, pads, replaces, recases and compares texts through free functions; the only state
 * kept here is the case-mapping locale, opened at first use. Where whole characters matter, the
 * code goes through DecodeUtf8, which returns a code point and moves the byte index past it; the
 * simpler deletions and searches compare single bytes. The UTF-8 blank trims are written once as
 * views, and the string versions copy the view they return. Upper- and lower-casing share MapCase,
 * and ReplaceFirstText and SameStrOpt compare without case through UpperCaseStr, while the Ascii
 * comparisons fold byte by byte without copying. A returned view points into the caller's text and
 * must not outlive it.
 */
#include "util/text/string_utils.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "util/core/log.h"
#include "util/text/encoding.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr std::string_view kNbsp = "\xC2\xA0";

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
char AsciiUpper(char c) { return IsAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Length of the blank at the start (1 space, 2 non-breaking space) or 0.
size_t BlankAt(std::string_view text, size_t i) {
  if (i >= text.size()) return 0;
  if (text[i] == ' ') return 1;
  // Near the end substr returns fewer than two bytes, which never equal the pair, so no separate
  // bound check is needed.
  if (text.substr(i, 2) == kNbsp) return 2;
  return 0;
}

// The cast matters where char is signed: byte 160 then reads as -96 and would never equal 160.
bool IsBlankA(char c) { return c == ' ' || static_cast<unsigned char>(c) == 160; }

// The UTF-8 locale used for Unicode case mapping; null when the system has none (ASCII mapping is used then).
locale_t CaseLocale() {
  // A function-local static is initialised once, even with several threads calling, so both locale
  // names are tried a single time and a null result is remembered too. The locale is kept until
  // the process ends.
  static const locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!l) l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
    return l;
  }();
  return loc;
}

// Maps one code point to one code point, so a letter whose capital form is two letters, such as
// "ß", cannot expand. ASCII is settled first and needs no locale.
char32_t UpperCode(char32_t c) {
  if (c < 0x80) return static_cast<char32_t>(AsciiUpper(static_cast<char>(c)));
  if (const locale_t loc = CaseLocale()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc));
  // Without a locale only Latin-1 letters are mapped, whose two cases lie 0x20 apart: "é" (E9)
  // becomes "É" (C9). F7 is the division sign and has no case; "ÿ" (FF) is left out because its
  // capital lies outside Latin-1.
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  return c;
}

char32_t LowerCode(char32_t c) {
  if (c < 0x80) return static_cast<char32_t>(AsciiLower(static_cast<char>(c)));
  if (const locale_t loc = CaseLocale()) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc));
  // Mirror of the range in UpperCode: "É" (C9) becomes "é" (E9), and D7, the multiplication sign,
  // stays as it is.
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  return c;
}

// Runs fn over each code point and encodes the result again, so the output may differ from the
// input in byte length. Callers must not carry byte positions from one to the other.
template <class Fn>
std::string MapCase(std::string_view text, Fn fn) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(fn(b));
      ++i;
      continue;
    }
    const size_t start = i;
    const char32_t c = DecodeUtf8(text, i);
    // A broken sequence comes back as U+FFFD after a step of one byte, whereas a real U+FFFD in
    // the text takes three bytes. The step length is what tells them apart.
    if (c == 0xFFFD && i - start == 1) {
      out += text[start];  // a stray byte is kept as it is
      continue;
    }
    AppendUtf8(out, fn(c));
  }
  return out;
}

// Upper-cases the character at byte index i of out (in place, the text may change length).
void UpperCharAt(std::string& out, size_t i) {
  if (i >= out.size()) return;
  const auto b = static_cast<unsigned char>(out[i]);
  if (b < 0x80) {
    out[i] = AsciiUpper(out[i]);
    return;
  }
  size_t j = i;
  const char32_t c = DecodeUtf8(out, j);
  // A stray byte is left alone here too, as in MapCase; otherwise it would be overwritten by an
  // encoded character.
  if (c == 0xFFFD && j - i == 1) return;
  std::string repl;
  AppendUtf8(repl, UpperCode(c));
  out.replace(i, j - i, repl);
}

}  // namespace

// ---- padding -------------------------------------------------------------------------------------------------

std::string Spaces(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

// The missing width is counted in characters, not bytes: "é" is two bytes but one character, so a
// width of 3 adds two spaces. A longer text comes back whole; only the FixLength functions cut.
std::string PadRight(std::string_view text, int n) {
  std::string out(text);
  const size_t len = Utf8Length(text);
  if (n > 0 && len < static_cast<size_t>(n)) out.append(static_cast<size_t>(n) - len, ' ');
  return out;
}

std::string PadLeft(std::string_view text, int n) {
  const size_t len = Utf8Length(text);
  if (n <= 0 || len >= static_cast<size_t>(n)) return std::string(text);
  std::string out(static_cast<size_t>(n) - len, ' ');
  out += text;
  return out;
}

// A width of 0 or less means no fixed width and returns the text unchanged, not an empty one.
// Utf8PrefixBytes turns the character count into a byte length, so the cut falls between
// characters.
std::string FixLengthLeft(std::string_view text, int n) {
  if (n <= 0) return std::string(text);
  if (Utf8Length(text) < static_cast<size_t>(n)) return PadRight(text, n);
  return std::string(text.substr(0, Utf8PrefixBytes(text, static_cast<size_t>(n))));
}

// Only the padding side differs from FixLengthLeft. A text that is too long still keeps its first
// n characters: "12345" at width 3 gives "123", not "345".
std::string FixLengthRight(std::string_view text, int n) {
  if (n <= 0) return std::string(text);
  if (Utf8Length(text) < static_cast<size_t>(n)) return PadLeft(text, n);
  return std::string(text.substr(0, Utf8PrefixBytes(text, static_cast<size_t>(n))));
}

// ---- trimming ------------------------------------------------------------------------------------------------

// The two trims test the bytes in place (a blank is a space or the two bytes of a non-breaking space): every line of
// every file read goes through them, most with a few leading blanks.
std::string_view TrimRightSpacesView(std::string_view text) {
  size_t end = text.size();
  while (end > 0) {
    if (text[end - 1] == ' ')
      --end;
    else if (end >= 2 && text[end - 1] == kNbsp[1] && text[end - 2] == kNbsp[0])
      end -= 2;
    else
      break;
  }
  return text.substr(0, end);
}

// Both bytes of the non-breaking space must be tested together. Either one alone can belong to
// another character: "à" is C3 A0 and "©" is C2 A9.
std::string_view TrimLeftSpacesView(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    if (text[start] == ' ')
      ++start;
    else if (start + 1 < text.size() && text[start] == kNbsp[0] && text[start + 1] == kNbsp[1])
      start += 2;
    else
      break;
  }
  return text.substr(start);
}

std::string_view TrimSpacesView(std::string_view text) { return TrimRightSpacesView(TrimLeftSpacesView(text)); }

std::string TrimRightSpaces(std::string_view text) { return std::string(TrimRightSpacesView(text)); }
std::string TrimLeftSpaces(std::string_view text) { return std::string(TrimLeftSpacesView(text)); }
std::string TrimSpaces(std::string_view text) { return std::string(TrimSpacesView(text)); }

// The sign is split off so that blanks behind it can go as well: " - 5 " gives "-5" and "+ 5"
// gives "5". Nothing checks that the rest is a number, and a lone "+" gives an empty text.
std::string TrimNumberText(std::string_view text) {
  std::string_view t = TrimSpacesView(text);
  std::string out;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    if (t[0] == '-') out += '-';
    out += TrimLeftSpacesView(t.substr(1));
    return out;
  }
  return std::string(t);
}

std::string TrimRightSpacesA(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && IsBlankA(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}

std::string TrimLeftSpacesA(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && IsBlankA(text[start])) ++start;
  return std::string(text.substr(start));
}

// Same steps as TrimNumberText, on single-byte text. It must not be given UTF-8, where byte A0 may
// be the second half of a letter and would be trimmed away.
std::string TrimNumberTextA(std::string_view text) {
  std::string t = TrimRightSpacesA(TrimLeftSpacesA(text));
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    std::string rest = TrimLeftSpacesA(std::string_view(t).substr(1));
    return t[0] == '-' ? "-" + rest : rest;
  }
  return t;
}

std::string RemoveAllSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (size_t n = BlankAt(text, i)) {
      i += n;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Walks back one whole character at a time. Membership is tested on the code point, so a character
// above 255 ends the trim, while "é" (E9) matches a set holding code 233.
std::string TrimRightCharSet(std::string_view text, const TWCharSet& set) {
  size_t end = text.size();
  while (end > 0) {
    const size_t start = Utf8LastCharStart(text.substr(0, end));
    // DecodeUtf8 advances the index it is given, so a copy is passed and start stays usable as the
    // new end.
    size_t j = start;
    if (!set.Contains(DecodeUtf8(text, j))) break;
    end = start;
  }
  return std::string(text.substr(0, end));
}

// ---- deleting ------------------------------------------------------------------------------------------------

std::string DelLastChar(std::string_view text) { return std::string(text.substr(0, Utf8LastCharStart(text))); }

// Counts bytes, unlike DelLastChar, so n has to cover whole sequences if the text may hold
// multi-byte characters. Zero or less deletes nothing, and n at or beyond the length gives an
// empty text.
std::string DelLastChars(std::string_view text, int n) {
  if (n <= 0) return std::string(text);
  if (static_cast<size_t>(n) >= text.size()) return {};
  return std::string(text.substr(0, text.size() - static_cast<size_t>(n)));
}

std::string DelFirstChars(std::string_view text, int n) {
  if (n <= 0) return std::string(text);
  if (static_cast<size_t>(n) >= text.size()) return {};
  return std::string(text.substr(static_cast<size_t>(n)));
}

// A position outside 1 to the text length deletes nothing. A count running past the end is cut
// short by erase: ("abcdef", 2, 3) gives "aef" and ("abcdef", 5, 9) gives "abcd".
std::string DeleteStr(std::string_view text, int position, int count) {
  std::string out(text);
  if (position < 1 || static_cast<size_t>(position) > text.size() || count <= 0) return out;
  out.erase(static_cast<size_t>(position) - 1, static_cast<size_t>(count));
  return out;
}

// Removes the first occurrence only, compared exactly; later ones stay.
std::string DelSubStr(std::string_view text, std::string_view part) {
  std::string out(text);
  if (part.empty()) return out;
  if (const size_t p = out.find(part); p != std::string::npos) out.erase(p, part.size());
  return out;
}

// Takes off at most one line end. The order follows "\r\n" read from the back, so "a\r\n", "a\n"
// and "a\r" each give "a", while "a\n\n" keeps its first "\n".
std::string DelTrailingCRLF(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return std::string(text);
}

std::string DelLeadingChar(std::string_view text, char c) {
  if (!text.empty() && text.front() == c) text.remove_prefix(1);
  return std::string(text);
}

std::string DelTrailingChar(std::string_view text, char c) {
  if (!text.empty() && text.back() == c) text.remove_suffix(1);
  return std::string(text);
}

std::string DelLeadingChars(std::string_view text, char c) {
  while (!text.empty() && text.front() == c) text.remove_prefix(1);
  return std::string(text);
}

std::string DelTrailingChars(std::string_view text, char c) {
  while (!text.empty() && text.back() == c) text.remove_suffix(1);
  return std::string(text);
}

// A trailing run shrinks to a single character: "ab;;;" gives "ab;", and "ab;" stays as it is. A
// text made up only of that character gives an empty text, even when it holds just one.
std::string DelDoubledTrailingChar(std::string_view text, char c) {
  while (text.size() >= 2 && text.back() == c && text[text.size() - 2] == c) text.remove_suffix(1);
  if (text.size() == 1 && text[0] == c) return {};
  return std::string(text);
}

std::string DelChar(std::string_view text, char c) {
  std::string out;
  out.reserve(text.size());
  for (char x : text)
    if (x != c) out += x;
  return out;
}

std::string DelCharSet(std::string_view text, const TWCharSet& set) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    // The original bytes are copied, not an encoding of the decoded character, so a broken byte
    // passes through unchanged.
    if (!set.Contains(DecodeUtf8(text, i))) out.append(text.substr(start, i - start));
  }
  return out;
}

// Cuts at the first c and drops it too, whereas DelFromLastChar cuts at the last one: with '.' the
// text "a.b.c" gives "b.c" here and "a.b" there. Both return the whole text when c does not occur.
std::string DelUpToChar(std::string_view text, char c) {
  const size_t p = text.find(c);
  return p == std::string_view::npos ? std::string(text) : std::string(text.substr(p + 1));
}

std::string DelFromLastChar(std::string_view text, char c) {
  const size_t p = text.rfind(c);
  return p == std::string_view::npos ? std::string(text) : std::string(text.substr(0, p));
}

std::string DelQuotes(std::string_view text, char quote) {
  // Kept because text is narrowed below; the log must show the field as it was received.
  const std::string_view input = text;
  try {
    // The two outer quotes are removed independently, so a field with only one of them loses that
    // one. For example, "a""b" in its outer quotes becomes a""b here and then a"b in the loop.
    if (!text.empty() && text.front() == quote) text.remove_prefix(1);
    if (!text.empty() && text.back() == quote) text.remove_suffix(1);
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
      if (c == quote && !out.empty() && out.back() == quote) continue;  // a run of quotes shrinks to one
      out += c;
    }
    return out;
  } catch (const std::exception& e) {
    // Only the memory can fail here (a field of a damaged file may be huge): the log keeps what was being read.
    WriteLogMsg("Exception message: " + std::string(e.what()), "Util.VarD", "DelQuotes", ltErr);
    WriteLogMsg("Str=" + std::string(input), "Util.VarD", "DelQuotes", ltErr);
    WriteLogMsg("HexStr=" + StrHeaderDebugStr(std::string(input)), "Util.VarD", "DelQuotes", ltErr);
    WriteLogMsg(std::string("Car=") + quote, "Util.VarD", "DelQuotes", ltErr);
    // The caller receives a std::runtime_error with the same message; the type of the first
    // exception is not passed on.
    throw std::runtime_error(e.what());
  }
}

// ---- extracting ----------------------------------------------------------------------------------------------

std::string LeftChars(std::string_view text, int n) {
  // A negative n means the whole text here, while RightChars answers a negative n with an empty
  // text. The n of both counts bytes.
  if (n < 0 || static_cast<size_t>(n) >= text.size()) return std::string(text);
  return std::string(text.substr(0, static_cast<size_t>(n)));
}

std::string RightChars(std::string_view text, int n) {
  if (n <= 0) return {};
  if (static_cast<size_t>(n) >= text.size()) return std::string(text);
  return std::string(text.substr(text.size() - static_cast<size_t>(n)));
}

char StrLastChar(std::string_view text) { return text.empty() ? '\0' : text.back(); }

std::string StrBetweenChars(std::string_view text, char first, char last) {
  const size_t p1 = text.find(first);
  if (p1 == std::string_view::npos) return {};
  // The last character is looked for from the start, the first one's place excepted (so that both being the same
  // finds the next one): a closing character before the opening one gives nothing, «a)b(c)d» no "c".
  size_t p2 = text.find(last);
  if (p2 == p1) p2 = text.find(last, p1 + 1);
  // At least one character must lie between the two: "()" has p2 = p1 + 1 and gives nothing, "(a)"
  // has p2 = p1 + 2 and gives "a". The same test rejects a closing character found before the
  // opening one.
  if (p2 == std::string_view::npos || p2 < p1 + 2) return {};
  return std::string(text.substr(p1 + 1, p2 - p1 - 1));
}

// Finds where the texts part, then takes characters from longer until the one at which shorter
// resumes. For "abXYc" and "abc" they part at index 2, the "c" is met again at index 4, and the
// result is "XY". Only that single character is compared, not the rest of shorter.
std::string InsertedText(std::string_view longer, std::string_view shorter) {
  if (longer.size() <= shorter.size()) return {};
  if (shorter.empty()) return std::string(longer);
  size_t p = 0;  // 0-based
  while (p < shorter.size() - 1 && longer[p] == shorter[p]) ++p;
  for (size_t i = p; i + 1 < longer.size(); ++i) {
    if (longer[i + 1] == shorter[p]) return std::string(longer.substr(p, i - p + 1));
  }
  // The next character of shorter does not come again, so the whole remainder counts as inserted.
  return std::string(longer.substr(p));
}

// ---- counting and testing ------------------------------------------------------------------------------------

int CountChar(std::string_view text, char c) { return static_cast<int>(std::count(text.begin(), text.end(), c)); }

int CountCharsInSet(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), IsAsciiDigit));
}

// Decoding first means a multi-byte character is tested once as a whole and its bytes are never
// taken for characters.
int CountLetters(std::string_view text, bool extended) {
  int n = 0;
  for (size_t i = 0; i < text.size();) {
    const char32_t c = DecodeUtf8(text, i);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (extended && c >= 128 && c <= 151)) ++n;
  }
  return n;
}

bool HasCharInSet(std::string_view text, const TWCharSet& set) {
  for (size_t i = 0; i < text.size();)
    if (set.Contains(DecodeUtf8(text, i))) return true;
  return false;
}

bool HasDigit(std::string_view text) { return std::any_of(text.begin(), text.end(), IsAsciiDigit); }

int FirstCharInSetPos(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (IsAsciiDigit(text[i])) return static_cast<int>(i + 1);
  return 0;
}

// Digits pass without being in the set, so the set need list only the extra characters: "12,5x"
// with the set ",." gives 'x'.
char32_t FirstInvalidChar(std::string_view text, const TWCharSet& set) {
  for (size_t i = 0; i < text.size();) {
    const char32_t c = DecodeUtf8(text, i);
    if (!(c >= '0' && c <= '9') && !set.Contains(c)) return c;
  }
  return 0;
}

// A character whose option bit is off fails the whole text. Options 11 (1 + 2 + 8) accept "-1.5"
// but refuse "1-5", where the sign is not first, and "1,5". An empty text passes, so a caller
// needing a number must test for that itself.
bool CheckNumberChars(std::string_view text, int options) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    bool ok = false;
    if (IsAsciiDigit(c)) ok = options & 1;
    else if (c == '.') ok = options & 2;
    else if (c == ',') ok = options & 4;
    else if (c == '-') ok = (options & 8) && i == 0;
    if (!ok) return false;
  }
  return true;
}

// ---- replacing -----------------------------------------------------------------------------------------------

std::string ReplaceChar(std::string_view text, char oldChar, char newChar) {
  std::string out(text);
  std::replace(out.begin(), out.end(), oldChar, newChar);
  return out;
}

std::string ReplaceCharByStr(std::string_view text, char c, std::string_view part) {
  std::string out;
  out.reserve(text.size());
  for (char x : text) {
    if (x == c) out += part;
    else out += x;
  }
  return out;
}

// The search key may be shorter than what is removed: with text "x ABCD y", oldText "abzz",
// newText "Q" and n = 2, the key "AB" matches at byte 2, the four bytes of oldText's length go,
// and the result is "x Q y". The loop bound guarantees that those bytes exist.
std::string ReplaceFirstText(std::string_view text, std::string_view oldText, std::string_view newText, uint8_t n) {
  if (text.empty()) return {};
  const std::string_view keySource = n == 0 ? oldText : oldText.substr(0, Utf8PrefixBytes(oldText, n));
  // An empty text to replace is found nowhere, as any text that is not there: the text comes back unchanged rather
  // than with the new text put in front, which a caller replacing a missing part would not expect.
  if (keySource.empty()) return std::string(text);
  const std::string key = UpperCaseStr(keySource);
  const size_t keyChars = Utf8Length(keySource);
  // Compared character by character, so that letters whose upper case has another byte length stay aligned.
  for (size_t p = 0; p + oldText.size() <= text.size();) {
    const std::string_view candidate = text.substr(p, Utf8PrefixBytes(text.substr(p), keyChars));
    if (UpperCaseStr(candidate) == key) {
      std::string out(text);
      out.replace(p, oldText.size(), newText);
      return out;
    }
    // Called only to move p to the next character, so a candidate never starts inside a multi-byte
    // sequence.
    DecodeUtf8(text, p);
  }
  return std::string(text);
}

std::string InsertOrReplaceStr(std::string_view text, std::string_view part, int position, bool insert) {
  // Positions follow the usual string rules: one below 1 inserts at the start, one past the end appends, and in
  // replace mode such a position replaces nothing.
  std::string out(text);
  const bool inside = position >= 1 && static_cast<size_t>(position) <= out.size();
  const size_t p = position < 1 ? 0 : std::min(static_cast<size_t>(position) - 1, out.size());
  // Near the end only the remaining characters are overwritten and the text grows: replacing at
  // position 6 of "abcdef" with "XY" erases one byte and gives "abcdeXY". At position 3 the result
  // is "abXYef".
  if (!insert && inside) out.erase(p, std::min(part.size(), out.size() - p));
  out.insert(p, part);
  return out;
}

std::string SpaceBeforeCapitals(std::string_view text) {
  // A blank before each capital but a first one: a key shown as words ("SubArrayNb": "Sub Array Nb"), its acronyms
  // letter by letter as the key spells them ("ABC": "A B C").
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    // Testing bytes is enough, since every byte of a multi-byte character is 0x80 or above;
    // accented capitals therefore get no blank.
    if (i > 0 && IsAsciiUpper(text[i])) out += ' ';
    out += text[i];
  }
  return out;
}

std::string ReplaceAll(std::string_view text, std::string_view oldPart, std::string_view newPart) {
  // Needed for the loop to end: an empty part is found at every position and start would never
  // move on.
  if (oldPart.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  // The search continues in the source text behind the replaced part, so new text is not searched
  // again and may contain the old part. Matches do not overlap: "aaa" with "aa" replaced by "b"
  // gives "ba".
  for (size_t p; (p = text.find(oldPart, start)) != std::string_view::npos; start = p + oldPart.size()) {
    out.append(text.substr(start, p - start));
    out.append(newPart);
  }
  out.append(text.substr(start));
  return out;
}

// ---- case ----------------------------------------------------------------------------------------------------

std::string UpperCaseStr(std::string_view text) { return MapCase(text, UpperCode); }
std::string LowerCaseStr(std::string_view text) { return MapCase(text, LowerCode); }

// Only raises letters; the others keep their case, so "heLLO" becomes "HeLLO". Words are
// recognised by a plain space before them, not by a hyphen or a non-breaking space.
std::string CapitalizeStr(std::string_view text, bool allWords) {
  std::string out(text);
  if (out.empty()) return out;
  if (!allWords) {
    UpperCharAt(out, 0);
    return out;
  }
  // Walk backwards so that a change of byte length does not move the positions still to visit.
  for (size_t i = out.size(); i-- > 0;) {
    if (i == 0 || out[i - 1] == ' ') UpperCharAt(out, i);
  }
  return out;
}

// Everything is lowered first, then the chosen letters are raised: with options 7, "JEAN-PAUL
// DUPONT" becomes "Jean-Paul Dupont". Non-ASCII letters keep their case, and the byte length never
// changes.
std::string LowerCaseOpt(std::string_view text, int options) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  for (size_t i = 0; i < out.size(); ++i) {
    const bool raise = (i == 0 && (options & 1)) || (i > 0 && (options & 2) && out[i - 1] == ' ') ||
                       (i > 0 && (options & 4) && out[i - 1] == '-');
    if (raise) out[i] = AsciiUpper(out[i]);
  }
  return out;
}

// ---- comparing -----------------------------------------------------------------------------------------------

bool SameStrOpt(std::string_view first, std::string_view second, uint8_t options) {
  // The plain cases need no copy.
  if ((options & (soIgnoreCase | soNoSpaces)) == 0) {
    // Trimming comes before the emptiness test, so with these options a text of blanks counts as
    // empty.
    if (options & soTrimRight) first = TrimRightSpacesView(first), second = TrimRightSpacesView(second);
    if (options & soTrimLeft) first = TrimLeftSpacesView(first), second = TrimLeftSpacesView(second);
    // An empty text matches only another empty one. Without this line the contained and
    // starts-with tests would accept an empty first text against anything.
    if (first.empty() || second.empty()) return first.empty() && second.empty();
    // Tested before soStartsWith, so it decides when both bits are set.
    if (options & soContained) return second.find(first) != std::string_view::npos;
    if (options & soStartsWith) return second.starts_with(first);
    return first == second;
  }
  std::string a(first), b(second);
  if (options & soIgnoreCase) a = UpperCaseStr(a), b = UpperCaseStr(b);
  if (options & soTrimRight) a = TrimRightSpaces(a), b = TrimRightSpaces(b);
  if (options & soTrimLeft) a = TrimLeftSpaces(a), b = TrimLeftSpaces(b);
  if (options & soNoSpaces) a = RemoveAllSpaces(a), b = RemoveAllSpaces(b);
  // Only the two matching bits are passed on, so this call takes the copy-free branch and goes no
  // deeper. For " ab" and "AB C" with options 21 (1 + 4 + 16), the copies are "AB" and "AB C", and
  // the answer is true.
  return SameStrOpt(a, b, options & (soContained | soStartsWith));
}

bool SameTextTrimmed(std::string_view first, std::string_view second) {
  return SameTextAscii(TrimSpacesView(first), TrimSpacesView(second));
}

// Comparing lengths first is valid because ASCII folding never changes the byte count. Other bytes
// must be identical, so "é" and "É" differ here, while SameStrOpt with soIgnoreCase can match
// them.
bool SameTextAscii(std::string_view first, std::string_view second) {
  if (first.size() != second.size()) return false;
  for (size_t i = 0; i < first.size(); ++i)
    if (AsciiUpper(first[i]) != AsciiUpper(second[i])) return false;
  return true;
}

bool StartsTextAscii(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameTextAscii(text.substr(0, prefix.size()), prefix);
}

// The searched text is the first argument of SameStrOpt and the entry the second, so soContained
// finds an entry that contains the text, not the reverse. The first match wins.
int IndexOfStrOpt(std::string_view text, const std::vector<std::string>& list, uint8_t options) {
  for (size_t i = 0; i < list.size(); ++i)
    if (SameStrOpt(text, list[i], options)) return static_cast<int>(i);
  return -1;
}

// A null list equals nothing, not even another null. Order and case of the lines count.
bool SameStringLists(const std::vector<std::string>* first, const std::vector<std::string>* second) {
  return first && second && *first == *second;
}

// An empty list and a list of one empty line both give an empty text, so the number of lines
// cannot always be recovered from the result.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) s += '\n';
    s += lines[i];
  }
  return s;
}

}  // namespace tarvik
