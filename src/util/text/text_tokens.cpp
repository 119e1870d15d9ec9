/*
 * Cuts, scans and numbers text without keeping state of its own. The token scanners take 1-based
 * positions, convert them to 0-based indexes inside and hand 1-based ones back, so one call can
 * resume where another ended. The naming functions shorten names through LeftBytes and read or
 * write a suffix such as " (2)". CutLine and NextCutLine count UTF-8 characters, while
 * SplitAtSpace and InsertLineBreaks count bytes. UniqueNameInList changes a per-thread message
 * setting during its scan and puts it back.
 */
#include "util/text/text_tokens.h"

#include <algorithm>
#include <cstdlib>

#include "util/core/global_vars.h"
#include "util/text/encoding.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsNumberChar(char c) { return IsDigit(c) || c == '+' || c == '-' || c == '.'; }
inline bool IsNumberContinuation(char c) { return IsDigit(c) || c == '.'; }
inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The unsigned copy is needed for 'F': where char is signed, byte 0x90 is negative and would fail
// the test against 128.
bool InClass(char c, char classLetter) {
  const auto u = static_cast<unsigned char>(c);
  switch (classLetter) {
    case 'N':
      return IsAsciiLetter(c) || IsDigit(c);
    case 'B':
      return IsAsciiLetter(c);
    case 'F':
      return IsAsciiLetter(c) || (u >= 128 && u <= 151);
    default:
      return false;
  }
}

// The first n bytes of a text, shortened so that no UTF-8 sequence is split; a negative n counts as 0.
std::string_view LeftBytes(std::string_view text, int n) {
  if (n <= 0) return {};
  if (static_cast<size_t>(n) >= text.size()) return text;
  // text[k] is the first byte left out. If it continues a sequence, k moves back to the lead byte,
  // which is dropped too: "aé" is 61 C3 A9, so n = 2 gives only "a".
  size_t k = static_cast<size_t>(n);
  while (k > 0 && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) --k;
  return text.substr(0, k);
}

// The number of a " (n)" suffix within the last four bytes of the text; 0 when there is none.
int SuffixNumber(std::string_view text) {
  if (text.size() < 4) return 0;
  const std::string inner = StrBetweenChars(text.substr(text.size() - 4), '(', ')');
  if (inner.empty()) return 0;
  return ValInt(inner);
}

}  // namespace

// ---------------------------------------------------------------- tokens

std::string ExtractNumberRun(std::string_view text, int& position, int& length) {
  size_t i = 0;
  while (i < text.size() && !IsNumberChar(text[i])) ++i;
  if (i == text.size()) {
    position = length = 0;
    return {};
  }
  // Signs continue the run as well as open it, so "1-2+3" is one token. In "T = -2.5 C" the run is
  // "-2.5", at position 5 with length 4.
  size_t e = i + 1;
  while (e < text.size() && (IsNumberChar(text[e]) || (text[e] == ' ' && text[e - 1] == '-'))) ++e;
  position = static_cast<int>(i) + 1;
  length = static_cast<int>(e - i);
  return std::string(text.substr(i, e - i));
}

std::string NumberStrFrom(std::string_view text, int start) {
  size_t i = static_cast<size_t>(std::max(start, 1)) - 1;
  while (i < text.size() && !IsNumberChar(text[i])) ++i;
  if (i >= text.size()) return {};
  // A sign may open this token but not continue it: "12-5" gives "12" from position 1 and "-5"
  // from position 3.
  size_t e = i + 1;
  while (e < text.size() && IsNumberContinuation(text[e])) ++e;
  return std::string(text.substr(i, e - i));
}

std::string ExtractClassRun(std::string_view text, int& position, char classLetter) {
  size_t i = static_cast<size_t>(std::max(position, 1)) - 1;
  while (i < text.size() && !InClass(text[i], classLetter)) ++i;
  // The updated position lets a caller walk the text: with class 'B', "ab, cd" gives "ab" and
  // position 3, then "cd" and position 7, then an empty string with position still 7.
  const size_t start = i;
  while (i < text.size() && i - start < 50 && InClass(text[i], classLetter)) ++i;
  position = static_cast<int>(std::min(i, text.size())) + 1;
  if (start >= text.size()) return {};
  return std::string(text.substr(start, i - start));
}

// ---------------------------------------------------------------- digits and compact codes

int CharToDigit36(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'A' && c <= U'Z') return static_cast<int>(c - U'A') + 10;
  if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a') + 10;
  return 0;
}

// Unlike base 36, case matters here: "A" is 10 and "a" is 36. An invalid character gives the same
// 0 as the digit "0".
int CharToDigit62(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'A' && c <= U'Z') return static_cast<int>(c - U'A') + 10;
  if (c >= U'a' && c <= U'z') return static_cast<int>(c - U'a') + 36;
  return 0;
}

char Digit62ToChar(uint8_t value) {
  if (value < 10) return static_cast<char>('0' + value);
  if (value < 36) return static_cast<char>('A' + value - 10);
  if (value < 62) return static_cast<char>('a' + value - 36);
  return '0';
}

char ToAnsiChar(uint32_t code) { return code < 256 ? static_cast<char>(static_cast<unsigned char>(code)) : '\0'; }

std::string DateCode62(const TDate& date) {
  std::string s;
  s.reserve(7);
  if (date.Year <= 61) {
    s += '+';
    s += Digit62ToChar(date.Year);
  } else {
    s += '-';
    s += Digit62ToChar(static_cast<uint8_t>(100 - date.Year));
  }
  s += Digit62ToChar(date.Month);
  s += Digit62ToChar(date.Day);
  // A zero field is still written when a later one is not, so each digit keeps its place. Year 24,
  // 15 March, 14:05:00 gives "+O3FE5"; 00:00:07 would end in "007".
  if (date.Hour != 0 || date.Minute != 0 || date.Second != 0) s += Digit62ToChar(date.Hour);
  if (date.Minute != 0 || date.Second != 0) s += Digit62ToChar(date.Minute);
  if (date.Second != 0) s += Digit62ToChar(date.Second);
  return s;
}

// ---------------------------------------------------------------- names of copies

std::string NextCopyName(std::string_view name, int maxLength) {
  std::string s(LeftBytes(name, maxLength));
  const size_t n = s.size();
  if (n > 2 && s[n - 3] == '(' && s[n - 1] == ')') {
    // Only the single byte between the parentheses is stepped, with no carry into a second digit.
    s[n - 2] = static_cast<char>(s[n - 2] + 1);
    return s;
  }
  // Four bytes are reserved for " (2)": with maxLength 10, "Long name" becomes "Long n (2)".
  std::string r(LeftBytes(s, maxLength - 4));
  r += " (2)";
  return r;
}

std::string UniqueNameInList(std::string_view name, const std::vector<std::string>& list, int skipLine,
                             int maxLength) {
  TGlobalVars& gv = ThreadGlobalVars();
  // Reading suffixes converts text to numbers for each matching line. The setting belongs to the
  // thread, so a return added before the restore below would leave messages off.
  const int32_t savedMessages = gv.ValErrMessage;
  gv.ValErrMessage = 0;

  std::string base = TrimRightSpaces(LeftBytes(name, maxLength));
  int c = static_cast<int>(base.size());
  const int n = SuffixNumber(base);
  if (n > 0) {
    c -= n > 9 ? 4 : 3;
    base = TrimRightSpaces(LeftBytes(base, c));
  }
  // e is the number to append, 0 meaning none. For "Site" against "Site", "Site (4)" and "Site
  // (2)" it goes 0, 1, 5, 5 and the result is "Site (5)".
  int e = n;
  for (size_t k = 0; k < list.size(); ++k) {
    if (static_cast<int>(k) + 1 == skipLine) continue;
    const std::string& line = list[k];
    if (!SameStrOpt(LeftBytes(line, c), base, 7)) continue;
    const int m = SuffixNumber(line);
    if (m >= e) e = m + 1;
  }
  gv.ValErrMessage = savedMessages;

  if (e == 0) return base;
  std::string r(LeftBytes(base, maxLength - 4));
  r += " (";
  r += std::to_string(e);
  r += ')';
  return r;
}

// ---------------------------------------------------------------- cutting into lines

std::string CutLine(std::string_view text, int options, int width, int& cutLength) {
  const int len = static_cast<int>(Utf8Length(text));
  if (len <= width) {
    cutLength = 0;
    return std::string(text);
  }
  const bool atSpace = (options & 1) != 0, atHyphen = (options & 2) != 0;
  // The search runs back from position width, and the break character stays on this line: "alpha
  // beta gamma" with width 8 and option 1 gives "alpha " and cutLength 6.
  int cut = std::max(width, 0);
  while (cut > 0) {
    const char ch = text[Utf8PrefixBytes(text, static_cast<size_t>(cut) - 1)];  // the character at position cut
    if ((atSpace && ch == ' ') || (atHyphen && ch == '-')) break;
    --cut;
  }
  if (cut == 0) cut = std::max(width, 0);  // hard cut
  cutLength = cut;
  std::string line(text.substr(0, Utf8PrefixBytes(text, static_cast<size_t>(cut))));
  if (options & (1 << 8)) line = TrimRightSpaces(line);
  return line;
}

// cutLength is read for the offset before CutLine overwrites it. The new value counts from the
// start of the remainder, so a loop must pass on the remaining text too.
std::string NextCutLine(std::string_view text, int options, int width, int& cutLength) {
  if (cutLength <= 0) return {};
  return CutLine(text.substr(Utf8PrefixBytes(text, static_cast<size_t>(cutLength))), options, width, cutLength);
}

std::string SplitAtSpace(std::string_view text, int part) {
  if (text.find(' ') == std::string_view::npos) return std::string(text);
  const int len = static_cast<int>(text.size());
  int previous = 0;   // 1-based position of the space visited before
  int candidate = 0;  // 1-based position of the chosen space
  for (int p = 1; p <= len; ++p) {
    if (text[static_cast<size_t>(p) - 1] != ' ') continue;
    // The first space has no predecessor and is taken at once. Later spaces are compared by
    // distance from the middle, and are reached only while the wanted part is empty, as with a
    // leading space.
    if (previous == 0 || p == len / 2 || std::abs(2 * p - len) <= std::abs(2 * previous - len))
      candidate = p;
    else
      candidate = previous;
    previous = p;
    const std::string_view result = part == 1 ? text.substr(0, static_cast<size_t>(candidate) - 1)
                                              : text.substr(static_cast<size_t>(candidate));
    if (!result.empty()) return std::string(result);
  }
  return {};
}

std::string InsertLineBreaks(std::string_view text, int width, std::string_view breakText,
                             std::string_view breakChars) {
  std::string s(text);
  if (width < 2) return s;
  auto isBreak = [&](char ch) { return ch == ' ' || breakChars.find(ch) != std::string_view::npos; };
  int start = 1;
  while (true) {
    // The length is read again on each turn because insertions make the text longer.
    const int len = static_cast<int>(s.size());
    int i = start + width - 1;
    if (i >= len) break;
    int k = i;
    while (k > start + 1 && !isBreak(s[static_cast<size_t>(k) - 1])) --k;
    if (k <= start + 1) k = start + width - 1;  // nothing to break at: hard cut
    i = k;
    int next;
    // A space gets no breakText; only the window moves on.
    if (s[static_cast<size_t>(i) - 1] == ' ') {
      next = i;
    } else {
      s.insert(static_cast<size_t>(i), breakText);
      next = i + static_cast<int>(breakText.size());
    }
    // start lands on the space or the last inserted byte. The backward scan stops at start + 1, so
    // it cannot choose that byte again, and each turn advances.
    start = std::max(next, start + 1);
  }
  return s;
}

}  // namespace tarvik
