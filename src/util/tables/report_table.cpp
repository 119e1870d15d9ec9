#include "util/tables/report_table.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "util/core/ui_bridge.h"
#include "util/text/numeric.h"
#include "util/text/string_utils.h"

namespace tarvik {

TDynamicReportTable::TDynamicReportTable(tTablMode aTablMode, int aNFieldLin, int aNFieldCol, int aWidth, int aHeight)
    : TTableau(aTablMode, std::string(), aWidth, aHeight) {
  fNFieldLin = std::max(0, aNFieldLin);
  fNFieldCol = std::max(0, aNFieldCol);
  Bkp_FontSize = Measure().FontSize();
  NLig = fNFieldLin + 1;
  NCol = fNFieldCol + 1;
  fNMaxCol = NCol;
  SetupStandard();
}

TDynamicReportTable::~TDynamicReportTable() { Measure().SetFont(Bkp_FontSize, Measure().FontBold()); }

void TDynamicReportTable::SetHeaderEntry(int aColumnID, int aLineID, std::string_view aEntry) {
  fHeaderStringTable.SetEntry(aColumnID, aLineID, aEntry);
  fNeedFormat = true;
}

void TDynamicReportTable::SetHeaderLine(int aLineID, const std::vector<std::string>& aLine) {
  fHeaderStringTable.SetLine(aLineID, aLine);
  fNeedFormat = true;
}

void TDynamicReportTable::SetCompleteHeader(const TStringTable& aStringTable) {
  fHeaderStringTable = aStringTable;
  fNeedFormat = true;
}

void TDynamicReportTable::SetEntry(int aColumnID, int aLineID, std::string_view aEntry) {
  fContentStringTable.SetEntry(aColumnID, aLineID, aEntry);
  fNeedFormat = true;
}

void TDynamicReportTable::SetLine(int aLineID, const std::vector<std::string>& aLine) {
  fContentStringTable.SetLine(aLineID, aLine);
  fNeedFormat = true;
}

void TDynamicReportTable::SetColumn(int aColumnID, const std::vector<std::string>& aColumn) {
  fContentStringTable.SetColumn(aColumnID, aColumn);
  fNeedFormat = true;
}

void TDynamicReportTable::SetCompleteTable(const TStringTable& aStringTable, const TStringTable* aComparedStringTable) {
  fContentStringTable = aStringTable;
  if (aComparedStringTable != nullptr)
    fComparedContentStringTable = std::make_unique<TStringTable>(*aComparedStringTable);
  fNeedFormat = true;
}

void TDynamicReportTable::SetRepeatFirstCol(bool aValue) {
  fRepeatFirstCol = aValue;
  fNeedFormat = true;
}

void TDynamicReportTable::SetWidthMode(bool aAllColSame, bool aFirstColSame) {
  fWidthAllColSame = aAllColSame;
  fWidthFirstColSame = aFirstColSame && aAllColSame;
  fNeedFormat = true;
}

// ---- Bands ----

void TDynamicReportTable::CellOfColumn(int c, int& aBand, int& aTableCol) const {
  const int n = std::max(2, fNMaxCol);
  if (fRepeatFirstCol) {
    if (c < n) {
      aBand = 0;
      aTableCol = c + 1;
    } else {
      aBand = 1 + (c - n) / (n - 1);
      aTableCol = 2 + (c - n) % (n - 1);
    }
  } else {
    aBand = c / n;
    aTableCol = c % n + 1;
  }
}

int TDynamicReportTable::NBands() const {
  if (fNFieldCol <= 0) return 1;
  int band = 0, col = 0;
  CellOfColumn(fNFieldCol - 1, band, col);
  return band + 1;
}

bool TDynamicReportTable::IsHighlighted(int aColumnID, int aLineID) const {
  if (!fComparedContentStringTable) return false;
  return !fComparedContentStringTable->ContainsValue(fContentStringTable.GetEntry(0, aLineID),
                                                     fContentStringTable.GetEntry(aColumnID, aLineID), aColumnID);
}

// ---- Layout ----

void TDynamicReportTable::Format() {
  try {
    fFontSize = FontSizeT(Round32(FontSizeStd * 1.1 * Scaling));
    Measure().SetFont(fFontSize, false);
    if (fContentStringTable.NColumns() != fNFieldCol) fNFieldCol = fContentStringTable.NColumns();
    // Lines beyond the count given at creation would overlap the next band: the band grows with them.
    fNFieldLin = std::max(fNFieldLin, fContentStringTable.NLines());

    const int nCols = fNFieldCol;
    std::vector<int> w(static_cast<size_t>(std::max(nCols, 1)), 0);
    for (int c = 0; c < nCols; ++c) {
      int wc = 0;
      for (int l = 0; l < HeaderLines(); ++l) wc = std::max(wc, Measure().TextWidth(fHeaderStringTable.GetEntry(c, l)));
      for (int l = 0; l <= fNFieldLin; ++l) wc = std::max(wc, Measure().TextWidth(fContentStringTable.GetEntry(c, l)));
      w[static_cast<size_t>(c)] = wc;
    }
    const int maxAll = *std::max_element(w.begin(), w.end());
    const int maxRest = w.size() > 1 ? *std::max_element(w.begin() + 1, w.end()) : 0;

    if (!KeepFormat) {
      // a. Columns per band.
      if (!fWidthAllColSame) {
        auto needed = [&](int n) {
          int64_t s = 0;
          for (int c = 0; c < n && c < nCols; ++c) s += w[static_cast<size_t>(c)];
          return Round32(Scaling * static_cast<double>(s + static_cast<int64_t>(n) * 2 * XT));
        };
        fNMaxCol = nCols;
        if (needed(fNMaxCol) > WT) {
          do {
            --fNMaxCol;
          } while (fNMaxCol > 2 && needed(fNMaxCol) >= WT);
        }
      } else {
        const bool firstApart = !fWidthFirstColSame && fRepeatFirstCol;
        const double first = (firstApart ? w[0] : maxAll) + 2.0 * XT;
        const double other = Scaling * ((firstApart ? maxRest : maxAll) + 2.0 * XT);
        const double fit = other > 0 ? std::floor((WT - first) / other) + 1 : 1000.0;
        fNMaxCol = static_cast<int>(std::min<double>(nCols, std::clamp(fit, -1e6, 1e6)));
      }
      fNMaxCol = std::clamp(fNMaxCol, 2, 1000);
      NCol = fNMaxCol;

      // b. Rows: every band holds the header lines and the content lines.
      const int bandLines = HeaderLines() + fNFieldLin;
      NLig = bandLines * NBands() + 1;
      SetupStandard();

      // c. Column widths: the widest text of the data columns each table column shows. A table column of a band
      // after the first shows other data columns than those of the first band: sized by the first band's alone, a
      // wider text of a later band would run over its neighbours' cells (for a table of one band each column
      // keeps the natural width of its own data column).
      std::vector<int> colW(static_cast<size_t>(NCol) + 2, 0);
      for (int c = 0; c < nCols; ++c) {
        int band = 0, col = 0;
        CellOfColumn(c, band, col);
        if (col <= NCol)
          colW[static_cast<size_t>(col)] = std::max(colW[static_cast<size_t>(col)], w[static_cast<size_t>(c)]);
      }
      for (int k = 1; k <= NCol; ++k) {
        int width;
        if (k == 1)
          width = fWidthFirstColSame ? maxAll : colW[1];
        else if (!fWidthAllColSame)
          width = colW[static_cast<size_t>(k)];
        else
          width = fWidthFirstColSame ? maxAll : maxRest;
        Colonne[static_cast<size_t>(k)].Dimension = width + 2 * XT;
      }
      for (int k = 1; k <= NCol + 1; ++k)
        Colonne[static_cast<size_t>(k)].PosText =
            k - 1 < static_cast<int>(ColumnPosText.size()) ? ColumnPosText[static_cast<size_t>(k - 1)] : 0;

      // d. Rows: a frame line above each header line and above the first content line of each band.
      for (int k = 1; k <= NLig - 1; ++k) {
        TCellule& l = Ligne[static_cast<size_t>(k)];
        l.Dimension = Interligne;
        l.PosText = 0;
        const int inBand = bandLines > 0 ? (k - 1) % bandLines : 0;
        l.Cadre = bandLines > 0 && inBand <= HeaderLines() ? 1 : 0;
        if (!FrameBetweenHeaderLines && inBand > 0 && inBand < HeaderLines()) l.Cadre = 0;
      }
      for (int b = 0; bandLines > 0 && b < NBands(); ++b)
        for (int f : FramedLines) {
          const int k = b * bandLines + HeaderLines() + f + 1;
          if (f >= 0 && f < fNFieldLin && k <= NLig - 1) Ligne[static_cast<size_t>(k)].Cadre = 1;
        }
      Ligne[static_cast<size_t>(NLig)].Dimension = 1;
      Ligne[static_cast<size_t>(NLig)].Cadre = 1;
    }
    if (static_cast<int>(Ligne.size()) < NLig + 2) SetNLig(NLig);
    Ligne[static_cast<size_t>(NLig) + 1].Dimension = 1;
    Ligne[static_cast<size_t>(NLig) + 1].Cadre = 1;
    SetupCadres(7);
    fNeedFormat = false;
  } catch (const std::exception& e) {
    ReportError(e.what(), "TDynamicReportTable", "Format");
    throw;
  }
}

// ---- Painting ----

void TDynamicReportTable::PaintExportLines() {
  ++NPaint;
  if (fContentStringTable.NColumns() != fNFieldCol) fNFieldCol = fContentStringTable.NColumns();
  const int nCols = std::max(fNFieldCol, fHeaderStringTable.NColumns());
  const int h = HeaderLines();
  for (int l = 0; l < h; ++l)
    for (int c = 0; c < nCols; ++c) TextCell(fHeaderStringTable.GetEntry(c, l), c + 1, l + 1);
  const int lines = std::max(fNFieldLin, fContentStringTable.NLines());
  for (int l = 0; l < lines; ++l)
    for (int c = 0; c < nCols; ++c) TextCell(fContentStringTable.GetEntry(c, l), c + 1, h + l + 1);
}

void TDynamicReportTable::Paint() {
  if (WriteON == kTabFile || WriteON == kTabClipboard || WriteON == kTabClipboard2) {
    PaintExportLines();
    return;
  }
  if (fNeedFormat) Format();
  TTableau::Paint();
  if (fFontSize <= 0) fFontSize = FontSizeT(Round32(FontSizeStd * 1.1 * Scaling));
  Measure().SetFont(fFontSize, false);

  struct tCell {
    int Col, Row;
    std::string_view Text;
    bool Bold, Highlight;
  };
  std::vector<tCell> cells;
  const int h = HeaderLines();
  const int bandLines = h + fNFieldLin;
  auto place = [&](int c, int rowInBand, std::string_view text, bool bold, bool highlight) {
    int band = 0, col = 0;
    CellOfColumn(c, band, col);
    cells.push_back({col, rowInBand + 1 + band * bandLines, text, bold, highlight});
  };
  for (int c = 0; c < fHeaderStringTable.NColumns(); ++c)
    for (int l = 0; l < h; ++l) place(c, l, fHeaderStringTable.begin()[c][static_cast<size_t>(l)], true, false);
  for (int c = 0; c < fContentStringTable.NColumns(); ++c)
    for (int l = 0; l < fContentStringTable.NLines() && l < fNFieldLin; ++l)
      place(c, h + l, fContentStringTable.begin()[c][static_cast<size_t>(l)], false, IsHighlighted(c, l));
  // The row labels again at the head of every later band.
  if (fRepeatFirstCol && fNFieldCol > fNMaxCol) {
    const int bands = NBands();
    for (int b = 1; b < bands; ++b) {
      for (int l = 0; l < h; ++l)
        cells.push_back({1, l + 1 + b * bandLines, fHeaderStringTable.begin()[0][static_cast<size_t>(l)], true, false});
      for (int l = 0; l < fContentStringTable.NLines() && l < fNFieldLin; ++l)
        cells.push_back({1, h + l + 1 + b * bandLines, fContentStringTable.begin()[0][static_cast<size_t>(l)], false,
                         IsHighlighted(0, l)});
    }
  }
  // A text export follows the drawn layout line by line.
  if (WriteON == kTabString)
    std::stable_sort(cells.begin(), cells.end(),
                     [](const tCell& a, const tCell& b) { return a.Row != b.Row ? a.Row < b.Row : a.Col < b.Col; });
  for (const tCell& cell : cells) {
    Measure().SetFont(fFontSize, cell.Bold);
    TextCell(cell.Text, cell.Col, cell.Row, kColumnPosText, cell.Highlight);
  }
  Measure().SetFont(fFontSize, false);
}

}  // namespace tarvik
