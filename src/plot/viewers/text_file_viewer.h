#pragma once
// A user's text data file shown on a plot canvas: header lines on a coloured band, data lines in columns,
// optional line numbers, column separators with numbers and labels, scrolled by two scroll bars (their ranges
// and positions are held here; the window's bars follow them).
#include <string>
#include <vector>

#include "plot/engine/plot_base.h"
#include "util/text/date_type.h"

namespace tarvik {

class TShowFile : public TPlot {
 public:
  TShowFile(const std::string& aFileName, const std::string& aPathName);

  // The viewer of another window taken over: its plot settings, file, counters, scroll positions, lines, column
  // widths and labels (nothing for a null source).
  void CopyInst(const TPlot* aSource) override;
  // The viewer moved to another canvas (another window's image): drawn there with transparent text, its sizes and
  // scroll ranges taken again.
  void ReAssignImage(TPlotCanvas* aCanvas);
  // Reads the file (lines trimmed and cleaned, comments counted, separator detected on data lines 5 to 30).
  tErrorRec ReadFile(int aNLigMax);
  void InitSizes();
  void Paint() override;
  // The display form of line aNoLine: data lines in columns.
  std::string SetColumns(int aNoLine, const std::string& aLine);
  void PaintSeparColumns();

  std::string FileName, PathName;
  TDate FileDate = kDefaultDate;
  std::vector<std::string> Lines;
  TScrollRange ScrollV, ScrollH;
  int NLigMax = 90000;
  int NLigRead = 0;
  int NLigShown = 0;
  int NoLigBeg = 1;
  int FirstDataLine = 0;
  int NCommentLines = 0;
  int Interline = 13;
  int FontWidth = 7;
  char Separ = '\0';
  char CommentChar = '#';
  int NoCharBeg = 1;
  int NCharShown = 0;
  int NCharLigMax = 0;
  int NSpaceAdd = 1;
  bool ShowNoLine = true;
  std::vector<int> ColWidths;
  std::vector<std::string> ColLabel;
};

}  // namespace tarvik
