#pragma once
// Plain routines on texts: padding, trimming, deleting and extracting parts, counting, replacing, case and
// option-driven comparison. Texts are UTF-8; positions are 1-based byte positions and a "character" argument is
// one byte (an ASCII character in practice). Blanks are the space and the non-breaking space (U+00A0, the two
// bytes C2 A0 in UTF-8; byte 160 in the single-byte "A" twins, which work on code-page-1252 texts).
// Widths of padding and fixed-length fields count characters (code points), so columns line up and a cut never
// splits a multi-byte character. Every routine returns a new text and leaves its arguments unchanged.
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// A set of single-byte characters (codes 0 to 255); a character above 255 never belongs to a set.
class TWCharSet {
 public:
  TWCharSet() = default;
  // The set of the bytes of chars (ASCII characters, or codes 128-255 written as single bytes).
  TWCharSet(std::string_view chars) { Add(chars); }  // NOLINT: implicit, so a literal can be passed
  TWCharSet(const char* chars) : TWCharSet(std::string_view(chars)) {}  // NOLINT
  TWCharSet& Add(std::string_view chars) {
    for (unsigned char c : chars) fBits.set(c);
    return *this;
  }
  TWCharSet& AddRange(unsigned first, unsigned last) {
    for (unsigned c = first; c <= last && c < 256; ++c) fBits.set(c);
    return *this;
  }
  bool Contains(uint32_t code) const { return code < 256 && fBits.test(code); }

 private:
  std::bitset<256> fBits;
};

// Padding and fixed width (widths in characters).
std::string Spaces(int n);
std::string PadRight(std::string_view text, int n);
std::string PadLeft(std::string_view text, int n);
std::string FixLengthLeft(std::string_view text, int n);
std::string FixLengthRight(std::string_view text, int n);

// Trimming; blanks include the non-breaking space.
std::string TrimRightSpaces(std::string_view text);
std::string TrimLeftSpaces(std::string_view text);
std::string TrimSpaces(std::string_view text);
// Views of the same trims, without copying.
std::string_view TrimRightSpacesView(std::string_view text);
std::string_view TrimLeftSpacesView(std::string_view text);
std::string_view TrimSpacesView(std::string_view text);
// Leading and trailing blanks removed, blanks after a leading sign removed, a leading "+" removed.
std::string TrimNumberText(std::string_view text);
std::string RemoveAllSpaces(std::string_view text);
std::string TrimRightCharSet(std::string_view text, const TWCharSet& set);
// Single-byte (code page 1252) twins: the non-breaking space is byte 160.
std::string TrimRightSpacesA(std::string_view text);
std::string TrimLeftSpacesA(std::string_view text);
std::string TrimNumberTextA(std::string_view text);

// Deleting.
std::string DelLastChar(std::string_view text);  // removes the last character (a whole UTF-8 sequence)
std::string DelLastChars(std::string_view text, int n);
std::string DelFirstChars(std::string_view text, int n);
std::string DeleteStr(std::string_view text, int position, int count);
std::string DelSubStr(std::string_view text, std::string_view part);
std::string DelTrailingCRLF(std::string_view text);
std::string DelLeadingChar(std::string_view text, char c);
std::string DelTrailingChar(std::string_view text, char c);
std::string DelLeadingChars(std::string_view text, char c);
std::string DelTrailingChars(std::string_view text, char c);
std::string DelDoubledTrailingChar(std::string_view text, char c);
std::string DelChar(std::string_view text, char c);
std::string DelCharSet(std::string_view text, const TWCharSet& set);
std::string DelUpToChar(std::string_view text, char c);
std::string DelFromLastChar(std::string_view text, char c);
// A quoted field undone: outer quotes removed, every run of quote characters inside shrunk to one.
std::string DelQuotes(std::string_view text, char quote);

// Extracting.
std::string LeftChars(std::string_view text, int n);
std::string RightChars(std::string_view text, int n);
char StrLastChar(std::string_view text);  // '\0' for an empty text
std::string StrBetweenChars(std::string_view text, char first, char last);
std::string InsertedText(std::string_view longer, std::string_view shorter);

// Counting and testing.
int CountChar(std::string_view text, char c);
int CountCharsInSet(std::string_view text);  // number of decimal digits
int CountLetters(std::string_view text, bool extended);
bool HasCharInSet(std::string_view text, const TWCharSet& set);
bool HasDigit(std::string_view text);
int FirstCharInSetPos(std::string_view text);  // position of the first decimal digit, 0 when none
// The first character neither a digit nor in the set, as a code point; 0 when there is none.
char32_t FirstInvalidChar(std::string_view text, const TWCharSet& set);
// Option bits: 0 digits, 1 ".", 2 ",", 3 "-" in the first position only.
bool CheckNumberChars(std::string_view text, int options);

// Replacing and inserting.
std::string ReplaceChar(std::string_view text, char oldChar, char newChar);
std::string ReplaceCharByStr(std::string_view text, char c, std::string_view part);
// The first occurrence of the first n characters of oldText (all when n = 0), compared without regard to case,
// loses the length of oldText and receives newText.
std::string ReplaceFirstText(std::string_view text, std::string_view oldText, std::string_view newText,
                             uint8_t n = 0);
std::string InsertOrReplaceStr(std::string_view text, std::string_view part, int position, bool insert);
std::string SpaceBeforeCapitals(std::string_view text);
// Replaces every occurrence of a part (a plain helper used by several readers).
std::string ReplaceAll(std::string_view text, std::string_view oldPart, std::string_view newPart);

// Case.
std::string UpperCaseStr(std::string_view text);  // Unicode upper-casing
std::string LowerCaseStr(std::string_view text);  // Unicode lower-casing
std::string CapitalizeStr(std::string_view text, bool allWords = false);
// ASCII "A"-"Z" lowered; bit 0 raises a first letter, bit 1 letters after a space, bit 2 letters after a "-".
std::string LowerCaseOpt(std::string_view text, int options);

// Comparing. SameStrOpt options: bit 0 ignore case, 1 trailing blanks, 2 leading blanks, 3 first occurs within
// second, 4 second begins with first, 5 all spaces removed. 7: case and surrounding blanks ignored; 0: exact.
inline constexpr uint8_t soIgnoreCase = 1, soTrimRight = 2, soTrimLeft = 4, soContained = 8, soStartsWith = 16,
                         soNoSpaces = 32;
bool SameStrOpt(std::string_view first, std::string_view second, uint8_t options);
bool SameTextTrimmed(std::string_view first, std::string_view second);
// Same length and the same characters, ASCII letters compared without regard to case; nothing trimmed or copied.
bool SameTextAscii(std::string_view first, std::string_view second);
// text begins with prefix, ASCII letters compared without regard to case; nothing trimmed or copied.
bool StartsTextAscii(std::string_view text, std::string_view prefix);
int IndexOfStrOpt(std::string_view text, const std::vector<std::string>& list, uint8_t options);
bool SameStringLists(const std::vector<std::string>* first, const std::vector<std::string>* second);
// The lines one after another, each but the last followed by '\n' (no line end after the last).
std::string JoinLines(const std::vector<std::string>& lines);

// Copies a list of lines with their attached objects (any container with value semantics) when both exist and
// differ; the target is replaced.
template <class TList>
void CopyStringsObjects(const TList* source, TList* target) {
  if (source && target && source != target) *target = *source;
}
template <class TList>
void CopyStringListObjects(const TList* source, TList* target) {
  CopyStringsObjects(source, target);
}

}  // namespace tarvik
