/*
 * Keeps a table of strings column by column, so a line is the same index taken across the columns.
 * Line access relies on all columns having equal length, and the editing methods preserve this by
 * padding with empty strings through AddEmptyColumnsUpTo and GrowLinesTo. Reads outside the table
 * give empty results, while the setters enlarge it for indexes past the end and ignore negative
 * ones. Searches return the first matching index or -1, and replacements return the number of
 * occurrences found.
 */
#include "util/text/string_table.h"

#include <algorithm>

#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Without blanks and control characters at both ends.
std::string_view TrimControls(std::string_view s) {
  // The comparison is done on unsigned bytes; with a signed char the bytes of accented UTF-8
  // letters would be negative and be trimmed too. A blank text shrinks to an empty view.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

int Search(const std::vector<std::string>& entries, std::string_view text, bool exact) {
  if (exact) {
    // Exact means the whole entry, blanks included, with case ignored. Unlike the partial search,
    // an empty text is a valid search here and finds the first empty entry.
    const std::string wanted = LowerCaseStr(text);
    for (size_t i = 0; i < entries.size(); ++i)
      if (LowerCaseStr(entries[i]) == wanted) return static_cast<int>(i);
    return -1;
  }
  const std::string wanted = LowerCaseStr(TrimControls(text));
  // A search for nothing (an empty or blank text) finds nothing: every entry "contains" the empty text, and taking
  // the first entry for it would report a hit the user never asked for.
  if (wanted.empty()) return -1;
  for (size_t i = 0; i < entries.size(); ++i)
    if (LowerCaseStr(TrimControls(entries[i])).find(wanted) != std::string::npos) return static_cast<int>(i);
  return -1;
}

}  // namespace

int CountOccurrences(std::string_view aSubString, std::string_view aText) {
  // An empty substring would never advance the position, and the loop below would not end.
  if (aSubString.empty()) return 0;
  int n = 0;
  // Continues after the whole hit, so hits do not overlap: "aa" occurs once in "aaa".
  for (size_t pos = aText.find(aSubString); pos != std::string_view::npos;
       pos = aText.find(aSubString, pos + aSubString.size()))
    ++n;
  return n;
}

TStringTable::TStringTable(int aNColumns, int aNLines) {
  // Lines exist only inside columns, so without columns the requested line count is lost. A
  // negative line count is taken as 0.
  if (aNColumns > 0) fColumns.assign(static_cast<size_t>(aNColumns), TColumn(static_cast<size_t>(std::max(aNLines, 0))));
}

void TStringTable::AddEmptyColumnsUpTo(int n) {
  // New columns start with as many empty entries as the table has lines, which keeps the lengths
  // equal.
  const size_t lines = static_cast<size_t>(NLines());
  while (NColumns() < n) fColumns.emplace_back(lines);
}

void TStringTable::GrowLinesTo(int n) {
  for (TColumn& c : fColumns)
    if (static_cast<int>(c.size()) < n) c.resize(static_cast<size_t>(n));
}

void TStringTable::AddColumn(const std::vector<std::string>& aNewColumn) {
  // Taken before the column joins the table. Whichever side is shorter is then padded: a
  // three-entry column added to a two-line table gives the older columns one empty entry.
  const int n = std::max(static_cast<int>(aNewColumn.size()), NLines());
  fColumns.push_back(aNewColumn);
  GrowLinesTo(n);
}

void TStringTable::AddLine(const std::vector<std::string>& aNewLine) {
  AddEmptyColumnsUpTo(std::max(static_cast<int>(aNewLine.size()), NColumns()));
  // Columns beyond the end of a short line still receive an empty entry; skipping them would leave
  // them one line short.
  for (size_t i = 0; i < fColumns.size(); ++i) fColumns[i].push_back(i < aNewLine.size() ? aNewLine[i] : std::string());
}

bool TStringTable::InsertColumn(int aIndex, const std::vector<std::string>& aNewColumn) {
  if (aIndex < 0) return false;
  const int n = std::max(static_cast<int>(aNewColumn.size()), NLines());
  // An index past the last column is clamped, so the column is appended.
  fColumns.insert(fColumns.begin() + std::min(aIndex, NColumns()), aNewColumn);
  GrowLinesTo(n);
  return true;
}

void TStringTable::InsertLine(int aIndex, const std::vector<std::string>& aNewLine) {
  if (aIndex < 0) return;
  AddEmptyColumnsUpTo(std::max(NColumns(), static_cast<int>(aNewLine.size())));
  // Computed once, after missing columns are added and before any column grows, so that all
  // columns shift at the same place.
  const size_t at = static_cast<size_t>(std::min(aIndex, NLines()));
  for (size_t i = 0; i < fColumns.size(); ++i)
    fColumns[i].insert(fColumns[i].begin() + static_cast<std::ptrdiff_t>(at),
                       i < aNewLine.size() ? aNewLine[i] : std::string());
}

std::vector<std::string> TStringTable::GetColumn(int aIndex) const {
  if (aIndex < 0 || aIndex >= NColumns()) return {};
  return fColumns[static_cast<size_t>(aIndex)];
}

std::vector<std::string> TStringTable::GetLine(int aIndex) const {
  std::vector<std::string> line;
  if (aIndex < 0 || aIndex >= NLines()) return line;
  line.reserve(fColumns.size());
  for (const TColumn& c : fColumns) line.push_back(c[static_cast<size_t>(aIndex)]);
  return line;
}

std::string TStringTable::GetEntry(int aColumnIndex, int aLineIndex) const {
  if (aColumnIndex < 0 || aColumnIndex >= NColumns() || aLineIndex < 0 || aLineIndex >= NLines()) return {};
  return fColumns[static_cast<size_t>(aColumnIndex)][static_cast<size_t>(aLineIndex)];
}

void TStringTable::SetEntry(int aColumnIndex, int aLineIndex, std::string_view aNewEntry) {
  if (aColumnIndex < 0 || aLineIndex < 0) return;
  AddEmptyColumnsUpTo(aColumnIndex + 1);
  if (aLineIndex >= NLines()) GrowLinesTo(aLineIndex + 1);
  fColumns[static_cast<size_t>(aColumnIndex)][static_cast<size_t>(aLineIndex)] = aNewEntry;
}

void TStringTable::SetColumn(int aColumnIndex, const std::vector<std::string>& aColumn) {
  if (aColumnIndex < 0) return;
  AddEmptyColumnsUpTo(aColumnIndex + 1);
  if (static_cast<int>(aColumn.size()) > NLines()) GrowLinesTo(static_cast<int>(aColumn.size()));
  // The copy needs a destination at least as long as aColumn, hence the growth above. Entries
  // below a shorter column keep their old text.
  std::copy(aColumn.begin(), aColumn.end(), fColumns[static_cast<size_t>(aColumnIndex)].begin());
}

void TStringTable::SetLine(int aLineIndex, const std::vector<std::string>& aLine) {
  if (aLineIndex < 0) return;
  AddEmptyColumnsUpTo(static_cast<int>(aLine.size()));
  if (aLineIndex >= NLines()) GrowLinesTo(aLineIndex + 1);
  // Columns beyond the end of aLine keep their entries on this line.
  for (size_t i = 0; i < aLine.size(); ++i) fColumns[i][static_cast<size_t>(aLineIndex)] = aLine[i];
}

void TStringTable::RemoveLine(int aLineIndex) {
  if (aLineIndex < 0 || aLineIndex >= NLines()) return;
  for (TColumn& c : fColumns) c.erase(c.begin() + aLineIndex);
}

void TStringTable::AppendTable(const TStringTable* aStringTable) {
  if (!aStringTable) return;
  // Copied first: appending a table to itself must read the lines as they were.
  const std::vector<TColumn> other = aStringTable->fColumns;
  const int otherLines = other.empty() ? 0 : static_cast<int>(other.front().size());
  AddEmptyColumnsUpTo(static_cast<int>(other.size()));
  // Computed before any column grows. Appending two columns of four lines to three columns of two
  // gives a total of 6: the first two columns receive the new entries and the third is resized
  // with four empty ones.
  const int total = NLines() + otherLines;
  for (size_t i = 0; i < fColumns.size(); ++i) {
    if (i < other.size()) fColumns[i].insert(fColumns[i].end(), other[i].begin(), other[i].end());
    else fColumns[i].resize(static_cast<size_t>(total));
  }
}

void TStringTable::PrependTable(const TStringTable* aStringTable) {
  if (!aStringTable) return;
  // Copied so that a table can be prepended to itself; inserting a vector's own range into it is
  // not allowed.
  const std::vector<TColumn> other = aStringTable->fColumns;
  const size_t otherLines = other.empty() ? 0 : other.front().size();
  AddEmptyColumnsUpTo(static_cast<int>(other.size()));
  for (size_t i = 0; i < fColumns.size(); ++i) {
    if (i < other.size()) fColumns[i].insert(fColumns[i].begin(), other[i].begin(), other[i].end());
    else fColumns[i].insert(fColumns[i].begin(), otherLines, std::string());
  }
}

bool TStringTable::ContainsValue(std::string_view aId, std::string_view aValue, int aColIdx) const {
  if (aColIdx < 0 || aColIdx >= NColumns()) return false;
  const std::string_view id = TrimControls(aId), value = TrimControls(aValue);
  // Column 0 holds the ids, and the bounds test above ensures that it exists. Id and value must
  // match on the same line, in full and with case respected, after trimming.
  const TColumn& keys = fColumns.front();
  const TColumn& values = fColumns[static_cast<size_t>(aColIdx)];
  for (size_t l = 0; l < keys.size(); ++l)
    if (TrimControls(keys[l]) == id && TrimControls(values[l]) == value) return true;
  return false;
}

int TStringTable::SearchInColumn(std::string_view aSearchString, int aColumnIndex, bool aExactMatch) const {
  if (aColumnIndex < 0 || aColumnIndex >= NColumns()) return -1;
  return Search(fColumns[static_cast<size_t>(aColumnIndex)], aSearchString, aExactMatch);
}

int TStringTable::SearchInLine(std::string_view aSearchString, int aLineIndex, bool aExactMatch) const {
  // The result is a column index. A line outside the table arrives as an empty list, so the search
  // gives -1.
  return Search(GetLine(aLineIndex), aSearchString, aExactMatch);
}

int TStringTable::ReplaceInEntry(std::string_view from, std::string_view to, int column, int line) {
  // Indexes are not checked here; callers must pass a cell that exists, as ReplaceStr ensures
  // before it calls down.
  std::string& entry = fColumns[static_cast<size_t>(column)][static_cast<size_t>(line)];
  // Counted on the old text, so occurrences that the replacement itself creates are not included.
  const int n = CountOccurrences(from, entry);
  if (n > 0) entry = ReplaceAll(entry, from, to);
  return n;
}

int TStringTable::ReplaceInColumn(std::string_view from, std::string_view to, int column) {
  int n = 0;
  for (int l = 0; l < NLines(); ++l) n += ReplaceInEntry(from, to, column, l);
  return n;
}

int TStringTable::ReplaceInLine(std::string_view from, std::string_view to, int line) {
  int n = 0;
  for (int c = 0; c < NColumns(); ++c) n += ReplaceInEntry(from, to, c, line);
  return n;
}

int TStringTable::ReplaceInTable(std::string_view from, std::string_view to) {
  int n = 0;
  for (int c = 0; c < NColumns(); ++c) n += ReplaceInColumn(from, to, c);
  return n;
}

int TStringTable::ReplaceStr(std::string_view AFromText, std::string_view AToText, int aColumnIndex, int aLineIndex) {
  if (AFromText.empty()) return 0;
  const bool columnIn = aColumnIndex >= 0 && aColumnIndex < NColumns();
  const bool lineIn = aLineIndex >= 0 && aLineIndex < NLines();
  if (aLineIndex < 0 && columnIn) return ReplaceInColumn(AFromText, AToText, aColumnIndex);
  if (aColumnIndex < 0 && lineIn) return ReplaceInLine(AFromText, AToText, aLineIndex);
  if (columnIn && lineIn) return ReplaceInEntry(AFromText, AToText, aColumnIndex, aLineIndex);
  if (aColumnIndex < 0 && aLineIndex < 0) return ReplaceInTable(AFromText, AToText);
  return 0;
}

}  // namespace tarvik
