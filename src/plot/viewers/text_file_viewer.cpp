/*
 * Reads a text data file into Lines, sorts out its header, separator and longest line, and draws
 * the part in view on a canvas. ReadFile fills the counters that InitSizes turns into rows,
 * characters and scroll ranges for the current canvas. Paint repeats InitSizes, takes the scroll
 * positions, and passes each visible line through SetColumns, which also widens ColWidths.
 * PaintSeparColumns must come after that, since it places its borders by those widths.
 */
#include "plot/viewers/text_file_viewer.h"

#include <algorithm>
#include <filesystem>

#include "util/files/buf_str.h"
#include "util/files/file_ops.h"
#include "util/text/separated_fields.h"

namespace tarvik {

namespace {
bool IsSeparChar(char c, char separ) { return c == separ; }

int LengthWithout(const std::string& s, char separ) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [separ](char c) { return !IsSeparChar(c, separ); }));
}

// Strips spaces only: a leading tab stays and still marks an empty first field. A line of spaces
// becomes empty.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}
}  // namespace

// Always in pmImage, on the canvas the window hands over by ReAssignImage; the scroll bars are the ranges held in
// ScrollV and ScrollH, which the window's own bars follow, so the viewer is made without a surface or bars.
TShowFile::TShowFile(const std::string& aFileName, const std::string& aPathName)
    : TPlot(tPlotMode::pmImage, true), FileName(aFileName), PathName(aPathName) {}

// The type test comes before the base copy, so a source of another type changes nothing at all. A
// field added to the class must be added here too, or the new window keeps its default.
void TShowFile::CopyInst(const TPlot* aSource) {
  const auto* s = dynamic_cast<const TShowFile*>(aSource);
  if (s == nullptr) return;
  TPlot::CopyInst(aSource);
  FileName = s->FileName;
  PathName = s->PathName;
  FileDate = s->FileDate;
  ScrollV = s->ScrollV;
  ScrollH = s->ScrollH;
  NLigMax = s->NLigMax;
  NLigRead = s->NLigRead;
  NLigShown = s->NLigShown;
  NoLigBeg = s->NoLigBeg;
  FirstDataLine = s->FirstDataLine;
  NCommentLines = s->NCommentLines;
  Interline = s->Interline;
  FontWidth = s->FontWidth;
  Separ = s->Separ;
  CommentChar = s->CommentChar;
  NoCharBeg = s->NoCharBeg;
  NCharShown = s->NCharShown;
  NCharLigMax = s->NCharLigMax;
  NSpaceAdd = s->NSpaceAdd;
  ShowNoLine = s->ShowNoLine;
  Lines = s->Lines;
  ColWidths = s->ColWidths;
  ColLabel = s->ColLabel;
}

// The sizes are taken after the canvas is set because the font is measured on it. With a null
// canvas InitSizes returns at once and the old sizes stay.
void TShowFile::ReAssignImage(TPlotCanvas* aCanvas) {
  SetCanvas(aCanvas, tPlotMode::pmImage);
  if (Canvas != nullptr) Canvas->TransparentText = true;
  InitSizes();
}

tErrorRec TShowFile::ReadFile(int aNLigMax) {
  tErrorRec res;
  if (aNLigMax > 0) NLigMax = aNLigMax;
  const std::string path = (std::filesystem::path(PathName) / FileName).string();
  TBufStr s(path, dosRead, 1500, 200, false, true);
  if (s.IOError == 5) {
    res.SetError(efIMP_FileAccessDenied, {}, path);
    return res;
  }
  if (s.IOError != 0) {
    res.SetError(efIOF_Generic_IOError, {}, path);
    return res;
  }
  // A warning stops the reading as an error does. Up to here nothing read earlier has been
  // cleared, so after a failed open or check the former lines are still shown.
  res = s.CheckASCIIFile(1500);
  if (res.HasErrorOrWarning()) return res;
  Lines.clear();
  FirstDataLine = NCommentLines = NCharLigMax = 0;
  std::string sample, line;
  int nData = 0;
  while (s.Readln(line)) {
    if (aNLigMax >= 1 && static_cast<int>(Lines.size()) >= aNLigMax) break;
    line = Trim(line);
    // Shortens a run of one separator at the line's end to a single one: "a;b;;;" becomes "a;b;".
    // Commas and tabs left at the end are removed altogether further down; a semicolon stays.
    for (char sep : {',', ';', '\t'})
      while (line.size() >= 2 && line[line.size() - 1] == sep && line[line.size() - 2] == sep) line.pop_back();
    std::string bare = line;
    bare.erase(std::remove_if(bare.begin(), bare.end(), [](char c) { return c == '\t' || c == ' ' || c == ',' || c == ';'; }),
               bare.end());
    // Tested while the quotes are still in the line: in a quoted header such as "#Site" the
    // comment character is the second one. A line of nothing but separators counts as a comment
    // too.
    const bool comment = line.empty() || line[0] == CommentChar || (line.size() > 1 && line[1] == CommentChar) ||
                         bare.empty();
    line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
    while (!line.empty() && line.back() == ',') line.pop_back();
    while (!line.empty() && line.back() == '\t') line.pop_back();
    // Counts only the comments ahead of the first data line, so three header lines give
    // NCommentLines 3 and FirstDataLine 4. Comment lines further down are laid out in columns like
    // data.
    if (comment && FirstDataLine == 0) ++NCommentLines;
    if (!comment && FirstDataLine == 0) FirstDataLine = static_cast<int>(Lines.size()) + 1;
    if (FirstDataLine > 0) NCharLigMax = std::max(NCharLigMax, static_cast<int>(line.size()));
    if (!comment) ++nData;
    if (!comment && nData >= 5 && nData <= 30) sample += line + "\n";
    Lines.push_back(line);
  }
  if (!sample.empty()) {
    // With fewer than five data lines there is no sample, and Separ keeps its value, as it does
    // when no separator is detected.
    const char sep = DetectSeparator(sample);
    if (sep != '\0') Separ = sep;
  }
  NLigRead = static_cast<int>(Lines.size());
  FileDate = GetFileDate(path);
  // Both errors are set after Lines has been replaced, so the viewer then holds the new content,
  // not the former one.
  if (NLigRead == 0) {
    res.SetError(efIOF_EmptyFile, {}, path);
  } else if (FirstDataLine == 0) {
    res.SetError(efIOF_NoDataExceptComm, {}, path);
  } else {
    for (const std::string& l : Lines)
      if (static_cast<int>(l.size()) > NCharLigMax) NCharLigMax = std::max(NCharLigMax, LengthWithout(l, Separ));
  }
  if (Canvas) InitSizes();
  return res;
}

void TShowFile::InitSizes() {
  if (!Canvas || Lines.empty()) return;
  InitDimPlot();
  // Example: a height of 400 with an Interline of 13 gives 30.77, rounded to 31, less one: 30
  // rows.
  NLigShown = RoundEven(static_cast<double>(YPMax) / Interline) - 1;
  ScrollV.Min = 1;
  // A scroll bar's large change and maximum stay at 1 at least: a view of one line or an empty width would
  // otherwise give the window's bar a step of 0.
  ScrollV.LargeChange = std::max(NLigShown - 1, 1);
  // With 100 lines and 30 rows the maximum is 72; from there the rows run from 72 to 101, so the
  // last line is in view with one row to spare.
  if (NLigRead > NLigShown) ScrollV.Max = NLigRead - NLigShown + 2;
  if (Separ != '\0') {
    NCharLigMax = 0;
    for (size_t i = static_cast<size_t>(NCommentLines); i < Lines.size(); ++i)
      NCharLigMax = std::max(NCharLigMax, LengthWithout(Lines[i], Separ));
  }
  // "Courier New" of fixed pitch; a canvas without it substitutes its nearest fixed-pitch font itself, so no
  // "Arial" fallback is chosen here (it would break the columns).
  Canvas->Font = TCanvasFont{};
  Canvas->Font.Name = "Courier New";
  Canvas->Font.Size = 8;
  // At least 1, because the next line divides by it. Paint must use the same font, or the column
  // borders no longer match the text.
  FontWidth = std::max(Canvas->TextWidth(" "), 1);
  // The 5 characters are the line number's four digits and its colon. On a very narrow canvas the
  // result can be negative, which Paint allows for.
  NCharShown = RoundEven(static_cast<double>(XPMax) / FontWidth) - (ShowNoLine ? 5 : 0);
  ScrollH.Min = 1;
  ScrollH.Max = std::max(NCharLigMax, 1);
  ScrollH.LargeChange = std::max(NCharShown - 1, 1);
}

// Not a pure conversion: with a separator, ColWidths grows as wider fields are met, so the result
// depends on the lines already passed. Header lines come back unchanged.
std::string TShowFile::SetColumns(int aNoLine, const std::string& aLine) {
  if (aNoLine <= NCommentLines) return aLine;
  std::string out;
  size_t pos = 0;
  int col = 0;
  while (pos < aLine.size()) {
    if (Separ != '\0') {
      // Several spaces in a row separate only once; otherwise each extra space would open an empty
      // column.
      if (Separ == ' ')
        while (pos < aLine.size() && aLine[pos] == ' ') ++pos;
      size_t end = aLine.find(Separ, pos);
      if (end == std::string::npos) end = aLine.size();
      const std::string field = aLine.substr(pos, end - pos);
      const int need = static_cast<int>(field.size()) + NSpaceAdd;
      if (col >= static_cast<int>(ColWidths.size())) ColWidths.push_back(need);  // a new column
      else ColWidths[col] = std::max(ColWidths[col], need);
      // With a width of 7, "12.5" gets three spaces in front. The width is never below the field's
      // length, so the count can't be negative.
      out += std::string(static_cast<size_t>(ColWidths[col] - static_cast<int>(field.size())), ' ') + field;
      pos = end + 1;
    } else {
      // Fixed columns: a line with more fields than widths shows its rest unchanged (no width is read beyond
      // the list).
      if (col >= static_cast<int>(ColWidths.size())) {
        out += aLine.substr(pos);
        break;
      }
      // A negative width would become a huge size_t, hence the 0. Widths of 0 can't loop forever:
      // col rises on each pass until the branch above ends the loop.
      const size_t w = static_cast<size_t>(std::max(ColWidths[col], 0));
      out += aLine.substr(pos, w);
      pos += w + static_cast<size_t>(NSpaceAdd);
    }
    ++col;
  }
  return out;
}

void TShowFile::Paint() {
  if (!Canvas) return;
  TCanvasSaver save(Canvas);
  // The lines and characters shown follow the canvas drawn on: a window's picture is drawn at its size of the
  // moment, on a canvas of its own each time.
  InitSizes();
  ClearClient(PlotSettings().PlotBackColor);
  TPlot::Paint();
  NoLigBeg = ScrollV.Position;
  NoCharBeg = ScrollH.Position;
  TPlotCanvas& c = *Canvas;
  c.Font = TCanvasFont{};
  c.Font.Name = "Courier New";
  c.Font.Size = 8;
  for (int i = 1; i <= NLigShown; ++i) {
    const int n = NoLigBeg + i - 1;
    if (n < 1 || n > static_cast<int>(Lines.size())) continue;
    // The first row is at twice Interline, which leaves the top free for the column numbers and
    // labels.
    const int y = (i + 1) * Interline;
    std::string text = SetColumns(n, Lines[n - 1]);
    int x = 0;
    if (ShowNoLine) {
      std::string num = std::to_string(n);
      if (num.size() < 4) num.insert(0, 4 - num.size(), '0');
      c.Font.Color = 0xFF0000;
      c.TransparentText = true;
      c.TextOut(0, y, num + ": ", 0);
      x = c.TextWidth(num + ":");
    }
    c.Font.Color = kClBlack;
    if (n <= NCommentLines) {
      // The spaces carry the opaque background beyond the end of the text, so that a short header
      // line still shows as a band.
      if (static_cast<int>(text.size()) < NCharShown) text.append(static_cast<size_t>(NCharShown) - text.size(), ' ');
      c.TransparentText = false;
      c.TextBackColor = 0x8BFFFF;
    } else {
      c.TransparentText = true;
    }
    // NoCharBeg counts from 1: 11 drops ten characters. The comparison is needed because substr
    // throws when the start lies beyond the end of the text.
    text = NoCharBeg - 1 < static_cast<int>(text.size()) ? text.substr(static_cast<size_t>(NoCharBeg - 1)) : "";
    if (static_cast<int>(text.size()) > NCharShown) text.resize(static_cast<size_t>(std::max(NCharShown, 0)));
    if (!text.empty()) c.TextOut(x, y, text, 0);
  }
  while (!ColWidths.empty() && ColWidths.back() == 0) ColWidths.pop_back();
  PaintSeparColumns();
}

void TShowFile::PaintSeparColumns() {
  if (!Canvas) return;
  TPlotCanvas& c = *Canvas;
  c.Pen.Color = c.Font.Color = c.Brush.Color = 0xFF00FF;
  int xPrev = ShowNoLine ? 5 * FontWidth : 0;
  for (size_t i = 0; i <= ColWidths.size(); ++i) {
    const int xi = i == 0 ? xPrev : xPrev + FontWidth * ColWidths[i - 1];
    const int X = xi - (NoCharBeg - 1) * FontWidth;
    c.Line({X, 0}, {X, YPMax});
    if (i >= 1) {
      std::string num = std::to_string(i);
      if (num.size() < 2) num.insert(0, 1, '0');
      // Set again for each number, because the label of the column before may have left the
      // background opaque.
      c.TransparentText = true;
      c.TextOut(X - 2 * FontWidth - 2, 0, num, 0);
      if (i - 1 < ColLabel.size() && !ColLabel[i - 1].empty()) {
        c.TransparentText = false;
        c.TextBackColor = 0x80FF80;
        const int w = c.TextWidth(ColLabel[i - 1]);
        c.TextOut(xPrev + (FontWidth * ColWidths[i - 1]) / 2 - w / 2, 0, ColLabel[i - 1], 0);
      }
    }
    xPrev = xi;
  }
  c.TransparentText = true;
  c.Pen.Color = c.Font.Color = c.Brush.Color = kClBlack;
}

}  // namespace tarvik
