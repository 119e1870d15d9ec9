/*
 * Reads and edits separated text, and guesses which separator or decimal character a text uses.
 * ExtractFieldView is the common walker: it returns a view of one field and moves a 1-based
 * cursor, and the counting, splitting and setting functions call it until the cursor passes the
 * length, so they agree on where fields begin. DelNthField and SplitLines search for the separator
 * themselves. The guessing functions count characters or look at their neighbours, and GetDecCar
 * falls back on the C locale when the text gives no verdict.
 */
#include "util/text/separated_fields.h"

#include <algorithm>
#include <clocale>

#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Compares ranges instead of calling isdigit, which is undefined for negative char values such as
// UTF-8 bytes.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The locale's decimal separator; "." when the system gives none.
char LocaleDecimalChar() {
  const lconv* lc = std::localeconv();
  if (lc && lc->decimal_point && (lc->decimal_point[0] == ',' || lc->decimal_point[0] == '.'))
    return lc->decimal_point[0];
  return '.';
}

}  // namespace

char GetSeparCar() {
  const TGlobalVars& g = ThreadGlobalVars();
  // With CSVCar and DecCar both "," and DecCarW set, "1,5" in a list would split in two, hence
  // ";".
  if (g.DecCarW && g.CSVCar == g.DecCar) return ';';
  return g.CSVCar;
}

char DetectSeparator(std::string_view text, int expectedDecCommas) {
  int semi = 0, comma = 0, tab = 0, lf = 0, cr = 0, space = 0;
  for (char c : text) {
    switch (c) {
      case ';': ++semi; break;
      case ',': ++comma; break;
      case '\t': ++tab; break;
      case '\n': ++lf; break;
      case '\r': ++cr; break;
      case ' ': ++space; break;
      default: break;
    }
  }
  // For "1,5;2,5;3,5" there are three commas and two semicolons: with expectedDecCommas 0 the
  // answer is ",", with 3 the commas drop to 0 and it is ";".
  comma = std::max(0, comma - expectedDecCommas);
  const int m1 = std::max({semi, comma, tab, lf, cr});  // without the spaces
  const int m = std::max(m1, space);
  // The order of these tests settles ties, and a text without any candidate gives ";" because all
  // counts are 0.
  if (m == semi) return ';';
  if (m == tab) return '\t';
  if (m == cr) return '\r';
  if (m == lf) return '\n';
  if (m == comma) return ',';
  // Reached only when spaces outnumber each other candidate. Spaces win only if nothing else
  // occurs: "a b c;d e" has three spaces and one semicolon, and gives ";".
  if (m1 == 0) return ' ';
  if (m1 == semi) return ';';
  if (m1 == tab) return '\t';
  if (m1 == cr) return '\r';
  if (m1 == lf) return '\n';
  return ',';
}

std::string_view ExtractFieldView(std::string_view text, int& cursor, char separ) {
  const int len = static_cast<int>(text.size());
  if (cursor <= 0) cursor = 1;
  // i is 1-based like the cursor, so the character looked at is text[i - 1]. In "a;b;" the first
  // call stops at i = 2 and leaves the cursor at 3; the second stops at 4 and leaves 5, past the
  // length, so callers' loops end without a third field.
  int i = cursor;
  if (separ == ' ') {
    while (i < len && text[i - 1] == ' ') ++i;
    // The field starts after the skipped spaces, so "a   b" gives "a" and then "b".
    cursor = i;
  }
  while (i <= len && text[i - 1] != separ) ++i;
  std::string_view result;
  if (i > cursor) result = text.substr(static_cast<size_t>(cursor - 1), static_cast<size_t>(i - cursor));
  cursor = i + 1;
  return result;
}

std::string ExtractField(std::string_view text, int& cursor, char separ) {
  std::string result(ExtractFieldView(text, cursor, separ));
  // Removes carriage returns anywhere in the field, not just the one before the line feed.
  if (separ == '\n') std::erase(result, '\r');
  return result;
}

std::string ExtractFieldA(std::string_view text, int& cursor, char separ) { return ExtractField(text, cursor, separ); }

std::string NthField(std::string_view text, int n, char separ) {
  if (n < 1) return {};
  int cursor = 0, k = 0;
  const int len = static_cast<int>(text.size());
  while (cursor <= len) {
    std::string_view f = ExtractFieldView(text, cursor, separ);
    if (++k == n) {
      std::string result(f);
      if (separ == '\n') std::erase(result, '\r');
      return result;
    }
  }
  return {};
}

int FieldCount(std::string_view text, char separ) {
  int cursor = 0, k = 0;
  const int len = static_cast<int>(text.size());
  // The cursor starts at 0, so even an empty text passes once and counts as one field.
  while (cursor <= len) {
    ExtractFieldView(text, cursor, separ);
    ++k;
  }
  return k;
}

std::string SetNthField(std::string_view text, std::string_view value, int n, char separ) {
  std::string result;
  int k = 0;
  if (!text.empty()) {
    int cursor = 0;
    const int len = static_cast<int>(text.size());
    while (cursor <= len) {
      std::string_view f = ExtractFieldView(text, cursor, separ);
      ++k;
      result += k == n ? value : f;
      result += separ;
    }
  }
  // Pads up to field n. Setting field 4 of "a;b" to "x" goes from "a;b;" to "a;b;;x;", and the
  // last separator is then dropped because the text did not end with one. An empty text keeps it:
  // field 1 gives "x;".
  while (k < n) {
    ++k;
    if (k == n) result += value;
    result += separ;
  }
  if (!text.empty() && text.back() != separ && !result.empty()) result.pop_back();
  return result;
}

std::string DelNthField(std::string_view text, int n, char separ) {
  if (n < 1) return std::string(text);
  size_t start = 0;
  size_t before = std::string_view::npos;  // the separator before field n
  for (int k = 1; k < n; ++k) {
    before = text.find(separ, k == 1 ? 0 : before + 1);
    if (before == std::string_view::npos) return std::string(text);
  }
  if (n > 1) start = before + 1;
  std::string result(text);
  const size_t after = text.find(separ, start);
  // One separator goes with the field: the one after it, or for the last field the one before.
  // From "a;b;c", field 2 erases "b;" and leaves "a;c"; field 3 erases ";c" and leaves "a;b".
  if (after != std::string_view::npos) {
    result.erase(start, after - start + 1);
  } else {
    result.erase(n == 1 ? 0 : before);
  }
  return result;
}

void SplitToStringList(std::vector<std::string>* list, std::string_view text, char separ) {
  if (!list) return;
  // Cleared before text is read, so text must not be a view into one of the list's own strings.
  list->clear();
  int cursor = 0;
  const int len = static_cast<int>(text.size());
  do {
    list->push_back(ExtractField(text, cursor, separ));
  } while (cursor <= len);
}

std::vector<std::string> SplitFields(std::string_view text, char separ) {
  std::vector<std::string> list;
  SplitToStringList(&list, text, separ);
  return list;
}

std::string ExtractLine(std::string_view text, int& cursor) { return ExtractField(text, cursor, '\n'); }

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::string SeparsToComma(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == ';' || c == '\r') c = ',';
    else if (c == '\n') c = ' ';
  }
  return out;
}

std::string ReplaceSeparCarEx(std::string_view text, char separ, char& substitute) {
  switch (separ) {
    case '\t': substitute = ' '; break;
    case ',': substitute = ';'; break;
    case ';': substitute = ','; break;
    default: substitute = '\0'; break;
  }
  if (substitute == '\0') return DelChar(text, separ);
  return ReplaceChar(text, separ, substitute);
}

std::string ReplaceSeparCar(std::string_view text, char separ) {
  // May stay uninitialised here, since ReplaceSeparCarEx sets it on every path before reading it.
  char substitute;
  return ReplaceSeparCarEx(text, separ, substitute);
}

int NthPos(std::string_view part, std::string_view text, int n) {
  if (n < 1 || part.empty()) return 0;
  size_t p = std::string_view::npos;
  for (int k = 0; k < n; ++k) {
    // Resumes one byte after the last hit, so overlapping occurrences count: the second "aa" in
    // "aaa" is at position 2.
    p = text.find(part, p == std::string_view::npos ? 0 : p + 1);
    if (p == std::string_view::npos) return 0;
  }
  return static_cast<int>(p + 1);
}

char GetDecCar(std::string_view text) {
  const int len = static_cast<int>(text.size());
  char result = '\0';
  // p is 1-based, so text[p - 2] and text[p] are the neighbours; the bounds keep both reads inside
  // the text.
  auto betweenDigits = [&](int p) { return p > 1 && p < len && IsDigit(text[p - 2]) && IsDigit(text[p]); };
  for (int k = 1;; ++k) {
    const int p = NthPos(".", text, k);
    if (p == 0) break;
    if (betweenDigits(p)) {
      result = '.';
      break;
    }
  }
  if (result == '\0') {
    int cursor = 0;
    while (cursor <= len && result == '\0') {
      std::string_view field = ExtractFieldView(text, cursor, ',');
      if (CheckNumberChars(field, 11)) result = '.';
      const size_t space = field.find(' ');
      // A semicolon, the word TAB or a space with text on both sides suggests that something other
      // than the comma separates the fields. This overrides the verdict from the same field's
      // number check.
      if (field.find(';') != std::string_view::npos || field.find("TAB") != std::string_view::npos ||
          (space != std::string_view::npos && space >= 1 && space + 1 < field.size()))
        result = ',';
    }
  }
  for (int k = 1;; ++k) {
    if (k > 1 && result != '\0') break;
    const int p = NthPos(",", text, k);
    if (p == 0) break;
    if (betweenDigits(p)) {
      result = ',';
      break;
    }
  }
  // Undecided: the locale's separator. A text that holds "." or "," and still gives no clue is worth a look by
  // the developer, but it is not an error for the user.
  if (result == '\0' && text.find_first_of(".,") != std::string_view::npos)
    ShowWarning("Mise au point: string indécidable \r\nStr ==" + std::string(text) + "==", "GetDecCar");
  if (result == '\0') result = LocaleDecimalChar();
  return result;
}

std::string DecimalCommaToPoint(std::string_view text, bool blanksAllowed) {
  std::string out(text);
  const size_t len = out.size();
  auto fits = [](char c) { return c == ' ' || c == '+' || c == '-' || IsDigit(c); };
  for (size_t i = 0; i < len; ++i) {
    if (out[i] != ',') continue;
    // Either end of the text counts as a fitting neighbour. "1,5" becomes "1.5", while "a,5" keeps
    // its comma; "1, 5" changes only when blanks are allowed.
    const bool beforeOk = i == 0 || fits(out[i - 1]);
    const bool afterOk = i + 1 == len || fits(out[i + 1]);
    const bool blanksOk = blanksAllowed || ((i == 0 || out[i - 1] != ' ') && (i + 1 == len || out[i + 1] != ' '));
    if (beforeOk && afterOk && blanksOk) out[i] = '.';
  }
  return out;
}

}  // namespace tarvik
