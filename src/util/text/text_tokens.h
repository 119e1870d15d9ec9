#pragma once
// Tokens picked out of free text (a number in a line of an outside file, the first word of a comment), base-36
// and base-62 digits and the compact base-62 date code, numbered names of copies ("Name (2)"), and cutting of
// texts into lines for labels, plots and printed pages. Positions are 1-based byte positions; a "character" is
// one byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/text/date_type.h"

namespace tarvik {

// ---- tokens ----

// The first run of number characters ("+", "-", "." and digits; a space right after a "-" continues the run:
// "x - 3" gives "- 3"), with its position and length; "", 0 and 0 when the text holds no number character.
std::string ExtractNumberRun(std::string_view text, int& position, int& length);
// From start (at least 1): the first number character and the "." and digits that follow it directly.
std::string NumberStrFrom(std::string_view text, int start);
// From position (at least 1): skips the characters not of the class, then returns the run of class characters
// (at most 50). Classes: 'N' ASCII letters and digits, 'B' ASCII letters, 'F' ASCII letters and bytes 128..151;
// any other letter matches nothing. position becomes that of the character that ended the run, the length + 1
// at the end of the text, or the position after the 50th character.
std::string ExtractClassRun(std::string_view text, int& position, char classLetter);

// ---- digits and compact codes ----

// Base-36 value ("0"-"9", "A"-"Z" or "a"-"z" as 10..35); 0 for any other character.
int CharToDigit36(char32_t c);
// Base-62 value ("0"-"9", "A"-"Z" 10..35, "a"-"z" 36..61); 0 for any other character.
int CharToDigit62(char32_t c);
// The base-62 digit of a value; "0" above 61.
char Digit62ToChar(uint8_t value);
// The single-byte character of a code; '\0' for a code of 256 or more.
char ToAnsiChar(uint32_t code);
// "+" and the year byte's digit (years up to 61) or "-" and the digit of 100 - year, then month and day, then the
// hour, minute and second as far as they are not all zero: 4 to 7 characters.
std::string DateCode62(const TDate& date);

// ---- names of copies ----

// "Site" gives "Site (2)", "Site (2)" gives "Site (3)" (after "9" comes ":"); the name is first cut to
// maxLength bytes (0..255) and a new suffix replaces its last four bytes.
std::string NextCopyName(std::string_view name, int maxLength);
// A name not yet used in the list: the name itself, or the name with the number after the highest " (n)" among
// the lines that begin with it. skipLine (1-based) is ignored in the list; suffixes of three digits or more are not
// recognised. Conversion messages are silenced.
std::string UniqueNameInList(std::string_view name, const std::vector<std::string>& list, int skipLine,
                             int maxLength);

// ---- cutting into lines ----

// The first line of the text in width characters, cut after a space (option bit 0) or a "-" (bit 1) when possible,
// hard otherwise; bit 8 removes trailing blanks. cutLength receives the characters taken, 0 when the whole text
// fits. Widths count characters, not bytes, as the lines of a printed page do. The printed report writes a text on
// two lines with option 1 (TPrint::TextOut2LignesPrLn).
std::string CutLine(std::string_view text, int options, int width, int& cutLength);
// The next line after the cutLength characters already taken; "" when cutLength is 0.
std::string NextCutLine(std::string_view text, int options, int width, int& cutLength);
// The first (part 1) or second (part 2) half of the text cut at a space (the first space in practice); a text
// without a space is returned whole. The plots that write a label on two lines keep the cuts their pictures have
// always had (the loss diagram at the blank nearest the label's middle, the sun-path chart at the first blank past
// it), so none of them cuts through this routine.
std::string SplitAtSpace(std::string_view text, int part);
// The text with breakText inserted after the last space or break character of every width bytes, so that a
// word-wrapping label can wrap a long path. Widths below 2 leave the text unchanged.
std::string InsertLineBreaks(std::string_view text, int width, std::string_view breakText,
                             std::string_view breakChars);

}  // namespace tarvik
