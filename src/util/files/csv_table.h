#pragma once
// The table of separated text values through which the system reads and writes its CSV files (batch parameter
// and result files, outside meteorological files, the country list, horizon imports, simulation output).
//
// Cells are UTF-8 in memory. Written files use the table's encoding: code page 1252 (the default, no byte order
// mark) or UTF-8 with its mark. Read files are decoded by the stream (byte order mark, else UTF-8 when
// well-formed, else code page 1252) whatever Encoding says: the files read come from other programs too, UTF-8
// without a mark among them, which a fixed 1252 reading would garble, while a 1252 file reads the same either way.
// Lines of an undecoded in-memory text that are not UTF-8 count as 1252.
//
// Reading splits at every separator: quotes do not protect a separator, they are only removed around a whole
// field. Writing replaces a separator found inside a cell by "_" (in the table itself), so that what is written
// always reads back with the same number of fields.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "util/core/error_rec.h"
#include "util/files/dos_str.h"
#include "util/text/string_table.h"

namespace tarvik {

// Options of the read operations.
enum TCSVTableReadOption : uint8_t {
  csvroRemoveTrailingRows,  // trailing lines whose cells are all empty are removed
  csvroRemoveTrailingCols,  // trailing columns whose cells are all empty are removed (before the lines)
};

// A set of TCSVTableReadOption (bit n = option n).
class TCSVTableReadOptions {
 public:
  constexpr TCSVTableReadOptions() = default;
  constexpr TCSVTableReadOptions(std::initializer_list<TCSVTableReadOption> options) {
    for (TCSVTableReadOption o : options) fBits |= static_cast<uint8_t>(1u << o);
  }
  constexpr bool Contains(TCSVTableReadOption o) const { return (fBits & (1u << o)) != 0; }
  constexpr uint8_t Bits() const { return fBits; }

 private:
  uint8_t fBits = 0;
};

// Encoding of the table's files.
enum tCsvEncoding : uint8_t {
  ceCP1252,  // single-byte Windows code page 1252, no byte order mark
  ceUTF8,    // UTF-8; written with its byte order mark at the start of a file
};

class TCSVTable : public TStringTable {
 public:
  // aNColumns columns of aNLines empty cells; separator ";", code page 1252.
  explicit TCSVTable(int aNColumns = 0, int aNLines = 0) : TStringTable(aNColumns, aNLines) {}

  // The field separator; '\0' stands for none (cells are then joined with nothing between them).
  char CsvSepar() const { return fCsvSepar; }
  void SetCsvSepar(char aSepar) { fCsvSepar = aSepar; }
  tCsvEncoding Encoding() const { return fEncoding; }
  void SetEncoding(tCsvEncoding aEncoding) { fEncoding = aEncoding; }

  // Writes the whole table, lines ended by CR LF. The UTF-8 byte order mark is written only at position 0.
  // Every separator inside a cell becomes "_" in the table. Returns false when the stream reported a failure.
  bool Write(TDOSStr& aStream);
  // Creates (or empties) the file and writes the table into it. efIOF_ErrorWritingFile when it cannot be
  // opened or written.
  tErrorRec Write(const std::string& aFileName);
  // Writes the table at the end of the file (created when missing).
  tErrorRec Append(const std::string& aFileName);

  // Append lines to the table (which is not cleared first), the first aNSkipLines lines passed over.
  // From a stream: from its current position to its end; lines trimmed of blanks (not tabs); an empty stream
  // gives one empty line (which adds nothing to a table without columns).
  void Read(TDOSStr& aStream, int aNSkipLines, TCSVTableReadOptions aOptions);
  // From a file: efIOF_ErrorReadingFile (with the file name) when it cannot be opened; the table is unchanged.
  tErrorRec Read(const std::string& aFileName, int aNSkipLines, TCSVTableReadOptions aOptions);
  // From lines already in memory (UTF-8): the lines are split as they are, without trimming.
  void Read(const std::vector<std::string>& aLinesArray, int aNSkipLines, TCSVTableReadOptions aOptions);

  // Separator vote among ";", "," and tab over the rest of the stream (not rewound); the earlier candidate wins
  // a tie. efIOF_InvalidSeparator, separator unchanged, when none of them occurs.
  tErrorRec GetCsvSepar(TDOSStr& aStream);
  tErrorRec GetCsvSepar(const std::string& aFileName);

  // Reads a file of unknown layout whose data lines are numbers: the lines before the first data line are
  // header lines (returned, non-empty ones, in bHeaderLines), the separator is voted among ";", ",", space and
  // tab over the data lines, and the data lines are read into the cleared table (runs of separators counting
  // as one). With aRemEmptyCol and more than two columns, the all-empty columns are removed.
  tErrorRec AnalyseAndRead(const std::string& aFileName, std::vector<std::string>& bHeaderLines, bool aRemEmptyCol);

  // The cells of one line, each followed by the separator (the last one too).
  std::string GetLineStr(int aLineIndex) const;

 private:
  void AddSplitLine(std::string_view aLine);
  void ApplyOptions(TCSVTableReadOptions aOptions);

  char fCsvSepar = ';';
  tCsvEncoding fEncoding = ceCP1252;
};

// One separated field with its enclosing double quotes removed (a field of at least two characters that begins
// and ends with one): doubled quotes inside become one, a lone quote inside is dropped. Other fields unchanged.
std::string UnquoteCsvField(std::string_view aField);

}  // namespace tarvik
