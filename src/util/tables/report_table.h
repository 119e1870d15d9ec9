#pragma once
// The general table of the report and of the result dialogs: the caller fills a header table and a content table
// of texts; the table sizes its columns from the widths of their texts, fits as many columns as its width allows
// and wraps the other columns into further bands below, each band repeating the first column (the row labels)
// when asked. A second content table can be given for comparison: the cells that differ from it are highlighted.
//
// Bands: with N = NMaxCol() columns per band, the first band shows the data columns 0 .. N - 1. With the first
// column repeated, every later band shows the labels in its first column and the next N - 1 data columns beside
// them; otherwise every later band shows the next N data columns. Each band holds all header lines followed by all
// content lines.
//
// Exports: a string export (CopyToString) writes the drawn layout row by row (bands one below the other); file and
// clipboard exports write each table line as one line with every data column, whatever the bands.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/tables/cell_table.h"
#include "util/text/string_table.h"

namespace tarvik {

class TDynamicReportTable : public TTableau {
 public:
  TDynamicReportTable(tTablMode aTablMode, int aNFieldLin, int aNFieldCol, int aWidth, int aHeight);
  ~TDynamicReportTable() override;

  // Header texts, by column and line from 0.
  void SetHeaderEntry(int aColumnID, int aLineID, std::string_view aEntry);
  void SetHeaderLine(int aLineID, const std::vector<std::string>& aLine);
  void SetCompleteHeader(const TStringTable& aStringTable);
  // Content texts (the table grows as needed).
  void SetEntry(int aColumnID, int aLineID, std::string_view aEntry);
  void SetLine(int aLineID, const std::vector<std::string>& aLine);
  void SetColumn(int aColumnID, const std::vector<std::string>& aColumn);
  // The content becomes a copy of aStringTable; a given comparison table is copied too (none: no comparison).
  void SetCompleteTable(const TStringTable& aStringTable, const TStringTable* aComparedStringTable = nullptr);

  bool RepeatFirstCol() const { return fRepeatFirstCol; }
  void SetRepeatFirstCol(bool aValue);
  // All data columns one width; the first column too (only together with the first flag).
  void SetWidthMode(bool aAllColSame, bool aFirstColSame);

  // Computes the layout: font, natural column widths, columns per band, rows, widths fitted to WT.
  void Format();
  void Paint() override;

  // Band and table column (from 1) of data column c (from 0).
  void CellOfColumn(int c, int& aBand, int& aTableCol) const;
  // Number of bands for the present data columns and columns per band.
  int NBands() const;

  int NMaxCol() const { return fNMaxCol; }
  int NFieldLin() const { return fNFieldLin; }
  int NFieldCol() const { return fNFieldCol; }
  int FontSize() const { return fFontSize; }
  bool NeedFormat() const { return fNeedFormat; }
  bool WidthAllColSame() const { return fWidthAllColSame; }
  bool WidthFirstColSame() const { return fWidthFirstColSame; }
  const TStringTable& HeaderTable() const { return fHeaderStringTable; }
  const TStringTable& ContentTable() const { return fContentStringTable; }
  const TStringTable* ComparedTable() const { return fComparedContentStringTable.get(); }
  // Whether a content cell differs from the comparison table (its line label missing there, or another value).
  bool IsHighlighted(int aColumnID, int aLineID) const;

  // Format keeps the present geometry (texts are measured, columns and rows not recomputed).
  bool KeepFormat = false;
  // Content lines (from 0) with a frame line above them in every band, beside the frames of the header.
  std::vector<int> FramedLines;
  // A frame line between the header lines (else above the first header line and the first content line only).
  bool FrameBetweenHeaderLines = true;
  // Text place in each table column (from 0): a positive offset from the left, a negative one from the right, 0
  // (or a column not given) centred.
  std::vector<int> ColumnPosText;

 private:
  int HeaderLines() const { return fHeaderStringTable.NLines(); }
  void PaintExportLines();

  int Bkp_FontSize = 0;
  int fFontSize = 0;
  int fNMaxCol = 0;
  int fNFieldLin = 0;
  int fNFieldCol = 0;
  TStringTable fHeaderStringTable;
  TStringTable fContentStringTable;
  std::unique_ptr<TStringTable> fComparedContentStringTable;
  bool fRepeatFirstCol = true;
  bool fWidthAllColSame = true;
  bool fWidthFirstColSame = false;
  bool fNeedFormat = true;
};

}  // namespace tarvik
