#pragma once
// A rectangular table of strings addressed by column and line (both from 0): the in-memory form of the CSV-like
// tables (CSV reader and writer, batch-simulation tables, report tables).
// Every operation keeps it rectangular: adding or setting beyond the edges grows it with empty entries, reads
// outside it give empty results, writes with a negative index do nothing.
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

class TStringTable {
 public:
  using TColumn = std::vector<std::string>;

  TStringTable() = default;
  // aNColumns columns (none for 0 or less) of aNLines empty entries (none for 0 or less).
  // A negative count, like a negative index of InsertColumn below, is refused rather than raised as a range error:
  // errors cross modules as values here, and an exception out of a table operation would end the reading of the
  // whole file the table is built from.
  TStringTable(int aNColumns, int aNLines);

  int NColumns() const { return static_cast<int>(fColumns.size()); }
  int NLines() const { return fColumns.empty() ? 0 : static_cast<int>(fColumns.front().size()); }

  // The columns, each as the table's own list of entries.
  auto begin() const { return fColumns.cbegin(); }
  auto end() const { return fColumns.cend(); }

  void Clear() { fColumns.clear(); }
  void AddColumn(const std::vector<std::string>& aNewColumn);
  void AddLine(const std::vector<std::string>& aNewLine);
  // Inserts at min(aIndex, NColumns); a negative index inserts nothing and answers false.
  bool InsertColumn(int aIndex, const std::vector<std::string>& aNewColumn);
  // Inserts at min(aIndex, NLines); nothing for a negative index.
  void InsertLine(int aIndex, const std::vector<std::string>& aNewLine);
  std::vector<std::string> GetColumn(int aIndex) const;
  std::vector<std::string> GetLine(int aIndex) const;
  std::string GetEntry(int aColumnIndex, int aLineIndex) const;
  void SetEntry(int aColumnIndex, int aLineIndex, std::string_view aNewEntry);
  // Sets the first entries of the column (line) from the array; the others keep their text.
  void SetColumn(int aColumnIndex, const std::vector<std::string>& aColumn);
  void SetLine(int aLineIndex, const std::vector<std::string>& aLine);
  void RemoveLine(int aLineIndex);
  // Appends (puts in front) the other table's lines; columns beyond the other's get empty entries.
  void AppendTable(const TStringTable* aStringTable);
  void PrependTable(const TStringTable* aStringTable);
  // Whether some line has aId in the first column and aValue in column aColIdx (both compared trimmed of
  // blanks and control characters, case-sensitive).
  bool ContainsValue(std::string_view aId, std::string_view aValue, int aColIdx) const;
  // Index of the first entry equal to the text (aExactMatch, case ignored) or whose trimmed text contains the
  // trimmed search text (case ignored); -1 when none or outside the table.
  int SearchInColumn(std::string_view aSearchString, int aColumnIndex, bool aExactMatch) const;
  int SearchInLine(std::string_view aSearchString, int aLineIndex, bool aExactMatch) const;
  // Replaces every occurrence (case-sensitive, left to right, not overlapping) in one entry (both indices inside
  // the table), a column (aLineIndex negative), a line (aColumnIndex negative) or the whole table (both
  // negative); the number of replacements.
  int ReplaceStr(std::string_view AFromText, std::string_view AToText, int aColumnIndex, int aLineIndex);

 private:
  void AddEmptyColumnsUpTo(int n);
  void GrowLinesTo(int n);
  int ReplaceInEntry(std::string_view from, std::string_view to, int column, int line);
  int ReplaceInColumn(std::string_view from, std::string_view to, int column);
  int ReplaceInLine(std::string_view from, std::string_view to, int line);
  int ReplaceInTable(std::string_view from, std::string_view to);

  std::vector<TColumn> fColumns;
};

// Occurrences of the substring in the text, counted left to right without overlapping; 0 for an empty substring.
int CountOccurrences(std::string_view aSubString, std::string_view aText);

}  // namespace tarvik
