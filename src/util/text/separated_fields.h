#pragma once
// Lines of fields separated by one character (";" by default; also ",", tab, space, line feed, carriage return).
// Fields are numbered from 1. A cursor is a 1-based byte position; 0 stands for the start of the text; after a
// field is taken it stands just past the separator that closed it.
// Conventions: a separator at the very end closes the last field and opens none ("a;b;" has two fields); one at
// the very beginning opens an empty first field; an empty text has one empty field; with the space as separator
// a run of spaces separates once; with the line feed as separator carriage returns are removed from the fields;
// there is no quoting.
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// The separator for written lists: the thread's CSVCar, or ";" when written numbers use CSVCar as decimal char.
char GetSeparCar();
// The most likely separator of a line; expectedDecCommas commas are discounted as decimal commas.
char DetectSeparator(std::string_view text, int expectedDecCommas = 0);

// The next field from the cursor; the cursor is advanced.
std::string ExtractField(std::string_view text, int& cursor, char separ = ';');
// The same without copying; carriage returns are NOT removed (use ExtractField for line-feed separators).
std::string_view ExtractFieldView(std::string_view text, int& cursor, char separ = ';');
// The twin for single-byte texts (the rules do not depend on the encoding).
std::string ExtractFieldA(std::string_view text, int& cursor, char separ = ';');

// Field n (empty when there are fewer than n fields or n < 1).
std::string NthField(std::string_view text, int n, char separ = ';');
// The number of fields (at least 1).
int FieldCount(std::string_view text, char separ = ';');
// The text with field n replaced by the value (missing fields added empty).
std::string SetNthField(std::string_view text, std::string_view value, int n, char separ = ';');
// The text without field n and one separator.
std::string DelNthField(std::string_view text, int n, char separ = ';');
// The list is cleared and receives every field in order (exactly FieldCount lines); nothing when list is null.
void SplitToStringList(std::vector<std::string>* list, std::string_view text, char separ = ';');
// Every field, as a new list.
std::vector<std::string> SplitFields(std::string_view text, char separ = ';');
// The next line from the cursor (line-feed separator, carriage returns removed).
std::string ExtractLine(std::string_view text, int& cursor);
// Every line of a written text: lines end with a line feed, one carriage return before it is dropped, a last line
// without its line feed is kept; an empty text has no line (unlike SplitFields, which always gives one field).
std::vector<std::string> SplitLines(std::string_view text);

// Every ";" and carriage return replaced by ",", every line feed by a space.
std::string SeparsToComma(std::string_view text);
// Every separator replaced by its substitute (tab by space, "," by ";", ";" by ","; any other separator removed);
// the substitute used is returned in substitute ('\0' when removed).
std::string ReplaceSeparCarEx(std::string_view text, char separ, char& substitute);
std::string ReplaceSeparCar(std::string_view text, char separ);

// "." or ",": the decimal character the text most likely uses.
char GetDecCar(std::string_view text);
// Position (1-based) of the n-th occurrence of part in text; 0 when there are fewer.
int NthPos(std::string_view part, std::string_view text, int n);
// Each comma standing where a decimal point could stand becomes ".".
std::string DecimalCommaToPoint(std::string_view text, bool blanksAllowed);

}  // namespace tarvik
