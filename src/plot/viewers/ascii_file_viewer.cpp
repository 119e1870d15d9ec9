/*
 * Shows a text file line by line and, with a format attached, lays its fields out in columns with
 * numbered boundaries and labels. Paint reads only as far into the file as it needs, turns each
 * line into padded columns, then draws the boundaries over them. The column widths live in the
 * attached format: drawing widens them, the mouse handlers split, move or merge them, and the next
 * paint shows the result. The mouse handlers convert pixels to characters with the left offset and
 * character width left by the last paint.
 */
#include "plot/viewers/ascii_file_viewer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "plot/engine/canvas_helpers.h"
#include "simvars/var_ident.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/tags/enum_labels.h"

namespace tarvik {

namespace {
constexpr int kLineLimit = 800;
constexpr TPlotColor kYellowBack = 0x80FFFF;
constexpr TPlotColor kGreenBack = 0x80FF80;
constexpr TPlotColor kFuchsia = 0xFF00FF;
constexpr TPlotColor kRed = 0x0000FF;
constexpr TPlotColor kBlue = 0xFF0000;

// Strips the quotes of a line that starts with one: a doubled quote becomes a single one and the
// text after the closing quote is kept, so "a""b"c gives a"bc. Without a closing quote, everything
// after the first is returned.
std::string Unquote(const std::string& s) {
  if (s.empty() || s[0] != '"') return s;
  std::string r;
  size_t i = 1;
  for (; i < s.size(); ++i) {
    if (s[i] == '"') {
      if (i + 1 < s.size() && s[i + 1] == '"') {
        r.push_back('"');
        ++i;
        continue;
      }
      break;
    }
    r.push_back(s[i]);
  }
  if (i + 1 < s.size()) r.append(s, i + 1, std::string::npos);
  return r;
}

std::string Pad(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), ' '); }
}  // namespace

TDisplayFileView::TDisplayFileView(const std::string& fileName, TMeteoFormat* format)
    : TDisplayFileView(std::make_unique<TDOSStr>(fileName, dosRead, false, kLineLimit, true), format) {
  FileName = fileName;
}

TDisplayFileView::TDisplayFileView(std::unique_ptr<TDOSStr> stream, TMeteoFormat* format)
    : TPlot(tPlotMode::pmImage, false), MeteoFormat(format), BufStr(std::move(stream)) {
  if (MeteoFormat) MeteoFormat->DisplayFile = this;
}

std::unique_ptr<TDisplayFileView> TDisplayFileView::FromText(const std::string& text, TMeteoFormat* format) {
  return std::unique_ptr<TDisplayFileView>(new TDisplayFileView(TDOSStr::FromString(text), format));
}

TDisplayFileView::~TDisplayFileView() {
  // Cleared only while the format still points here, since a later view may have registered itself
  // with the same format.
  if (MeteoFormat && MeteoFormat->DisplayFile == this) MeteoFormat->DisplayFile = nullptr;
}

// Appends lines until ligMax are held or the file ends, then sets the scroll range. Lines already
// read stay, so a call with a smaller number reads nothing, and the result is the total held.
int TDisplayFileView::ReadLignes(int ligMax) {
  std::string line;
  while (static_cast<int>(Lignes.size()) < ligMax && BufStr && BufStr->IOError != 2) {
    if (!BufStr->ReadLine(line)) {
      FileFullyRead = true;
      break;
    }
    // The question returns at each long line while the answer is yes; any other answer silences it
    // for the later ones. The line is kept and reading goes on either way.
    if (mrRep == kIdYes && static_cast<int>(line.size()) >= kLineLimit) {
      const std::string shortName = std::filesystem::path(FileName).filename().string();
      mrRep = MessageBoxSafe(T("FileXXLineYYmoreThanZZcar", {shortName, std::to_string(Lignes.size() + 1),
                                                                std::to_string(kLineLimit)}),
                              T("Warning"), kMbYesNo | kMbIconQuestion);
    }
    Lignes.push_back(line);
  }
  if (!BufStr || BufStr->IOError == 2) FileFullyRead = true;
  const int n = static_cast<int>(Lignes.size());
  ScrollMin = 1;
  ScrollLargeChange = NLigAff;
  if (n > NLigAff) {
    if (FileFullyRead) {
      ScrollMax = n - NLigAff + 1;
    } else {
      // The total is estimated from the share of the file read so far. With 200 lines read, 40
      // shown and a fifth of the file behind, the maximum is 161 * 5 = 805. The lower bound of 1
      // avoids a division by zero.
      const double read = std::max<double>(static_cast<double>(BufStr->Position()), 1);
      ScrollMax = static_cast<int>(std::lround((n - NLigAff + 1) * static_cast<double>(BufStr->Size()) / read));
    }
  }
  if (ScrollRangeSet) ScrollRangeSet();
  return n;
}

void TDisplayFileView::InitChamps(int aNCarNom) {
  if (!MeteoFormat) return;
  for (int i = 1; i <= kMaxFixedFields; ++i) MeteoFormat->LargChamps[i] = static_cast<uint16_t>(aNCarNom);
  // With the count at 0, the next drawing counts the fields again from the lines it shows.
  MeteoFormat->NChampsAff = 0;
  ModifChamps = false;
}

std::string TDisplayFileView::SetDebLigne(const std::string& line) const {
  if (NoCarDeb >= static_cast<int>(line.size())) return {};
  return line.substr(static_cast<size_t>(std::max(NoCarDeb - 1, 0)));
}

// Cuts a line at the separator and right-aligns each field in its column: "12.5" in a width of 6
// gets two blanks in front, and a longer field is cut to the width. Widens columns on the way,
// which is why it is not const.
std::string TDisplayFileView::SetTabLigne(const std::string& raw, int noLigData) {
  const std::string line = Unquote(raw);
  if (!MeteoFormat || MeteoFormat->Separ == 0) return line;
  TMeteoFormat& f = *MeteoFormat;
  const char sep = static_cast<char>(f.Separ);
  const bool comment = CarComm != '\0' && !line.empty() && line[0] == CarComm;
  std::string out;
  size_t pos = 0;
  // At most as many fields as the format holds widths for: the array has no room for an 81st.
  for (int k = 1; k <= kMaxFixedFields && pos <= line.size(); ++k) {
    const size_t end = std::min(line.find(sep, pos), line.size());
    const std::string field = line.substr(pos, end - pos);
    const bool last = end >= line.size();
    if (k > f.NChampsAff) f.NChampsAff = static_cast<uint16_t>(k);
    const int len = static_cast<int>(field.size());
    if (noLigData >= -3 && len >= f.LargChamps[k] && len <= 20) {
      f.LargChamps[k] = static_cast<uint16_t>(len + 1);
      ModifChamps = true;
    }
    const int w = f.LargChamps[k];
    // Left unpadded and uncut: comment lines, the last field of a line with no more than two, and
    // a long first or second field well above the data.
    const bool asIs = (k <= 2 && last) || comment || (k <= 2 && noLigData < 0 && len >= w);
    if (asIs) out += field;
    else out += Pad(w - std::min(len, w)) + field.substr(0, static_cast<size_t>(w));
    if (last) break;
    // May equal the line's length after a closing separator; the loop then takes one more, empty
    // field, so "a;b;" has three.
    pos = end + 1;
  }
  return out;
}

void TDisplayFileView::DrawLines() {
  TPlotCanvas& c = *Canvas;
  for (int i = NoLigDeb; i <= NoLigDeb + NLigAff - 1; ++i) {
    // The first line starts one row down, leaving the top row to the field numbers and labels.
    const int y = (i - NoLigDeb + 1) * Interligne;
    if (AffNoLigne) {
      std::string num = std::to_string(i);
      num = Pad(5 - static_cast<int>(num.size())) + num;
      c.Font.Color = kBlue;
      c.TransparentText = true;
      c.TextOut(0, y, num + ": ", 0);
      XL = c.TextWidth(num + ":");
    } else {
      XL = 0;
    }
    const int nLigDeb = MeteoFormat ? MeteoFormat->NLigDeb : 0;
    const std::string line = i >= 1 && i <= static_cast<int>(Lignes.size()) ? Lignes[i - 1] : std::string();
    std::string text = i >= 1 ? SetTabLigne(line, i - nLigDeb + 2) : std::string();
    // The empty test must stand before the look at the first character.
    const bool highlight = i <= nLigDeb || line.empty() || (CarComm != '\0' && line[0] == CarComm);
    fLongest = std::max(fLongest, text.size());
    c.Font.Color = kClBlack;
    if (highlight) {
      // Padded to the longest text met so far, so that the yellow backgrounds join into an even
      // band.
      text += Pad(static_cast<int>(fLongest) - static_cast<int>(text.size()));
      c.TransparentText = false;
      c.TextBackColor = kYellowBack;
    } else {
      c.TransparentText = true;
    }
    const std::string shown = SetDebLigne(text);
    if (!shown.empty()) c.TextOut(XL, y, shown, 0);
    c.TransparentText = true;
  }
}

void TDisplayFileView::Paint() {
  if (!Canvas) return;
  TCanvasSaver save(Canvas);
  ClearClient(kClWhite);
  TPlot::Paint();
  // Reads one line beyond the last visible one. If the file ends too early, the view moves back to
  // fill the window: 30 lines, 20 shown and a start at 25 give a start at 11.
  if (static_cast<int>(Lignes.size()) < NoLigDeb + NLigAff - 1) {
    ReadLignes(NoLigDeb + NLigAff);
    if (static_cast<int>(Lignes.size()) < NoLigDeb + NLigAff - 1)
      NoLigDeb = std::max(static_cast<int>(Lignes.size()) - NLigAff + 1, 1);  // a short file starts at line 1
  }
  TPlotCanvas& c = *Canvas;
  c.Font = TCanvasFont{};
  c.Font.Name = "Courier New";
  c.Font.Size = 8;
  // The font has a fixed pitch, so a blank's width stands for every character. It is at least 1
  // because the mouse handlers divide by it.
  FontLarg = std::max(c.TextWidth(" "), 1);
  ModifChamps = false;
  DrawLines();
  if (ModifChamps) {
    // Widths grew while the lines were drawn: draw them again in the final columns.
    ClearClient(kClWhite);
    ModifChamps = false;
    DrawLines();
  }
  if (!MeteoFormat) return;
  TMeteoFormat& f = *MeteoFormat;
  // Field boundaries, numbered above the lines.
  int x = XL - (NoCarDeb - 1) * FontLarg;
  const int nFields = std::min<int>(f.NChampsAff, kMaxFixedFields);
  // Boundary j is the left edge of field j, so n fields need n + 1 of them and each number names
  // the field on its left. The grabbed one, the right edge of field NoChClick, is red.
  for (int j = 1; j <= nFields + 1; ++j) {
    c.Pen = {j == NoChClick + 1 ? kRed : kFuchsia, 1, TPenStyle::psSolid};
    if (x >= XL) c.Line({x, 0}, {x, YPMax});
    if (x > XL + 6) {
      std::string num = std::to_string(j - 1);
      if (num.size() < 2) num.insert(0, 1, ' ');
      c.Font.Color = kFuchsia;
      c.TextOut(x - 2 * FontLarg - 1, 0, num, 0);
    }
    if (j <= kMaxFixedFields) x += FontLarg * f.LargChamps[j];
  }
  // Labels of the fields: none for a format without entries yet.
  if (f.NVarAscii() <= 0) return;
  // The pixel at the middle of field d, scrolling included. With widths 5 and 8, 7-pixel
  // characters and no offset, field 2 gives 35 + 28 = 63.
  auto fieldMiddle = [&](int d) {
    int a = XL - (NoCarDeb - 1) * FontLarg;
    for (int k = 1; k < d && k <= kMaxFixedFields; ++k) a += FontLarg * f.LargChamps[k];
    return a + FontLarg * f.LargChamps[std::min(d, kMaxFixedFields)] / 2;
  };
  auto label = [&](int d, const std::string& text) {
    if (d <= 0 || d > kMaxFixedFields || text.empty()) return;
    const int m = fieldMiddle(d);
    // A label whose field has scrolled under or past the left edge is left out.
    if (m <= XL + 20) return;
    c.Font.Color = kFuchsia;
    c.TransparentText = false;
    c.TextBackColor = kGreenBack;
    TextOutCenter(c, m, 0, text);
    c.TransparentText = true;
  };
  if (f.ObjPVType == pvLoad) {
    label(f.NoFieldDate[1], "Load");
  } else if (f.ObjPVType == pvMeteoFormat || f.ObjPVType == pvDataMeasFmt) {
    if (f.DatesMode == dmReadOnFile)
      for (int k = 1; k <= 5; ++k) label(f.NoFieldDate[k], DateFieldText(f.DateFields[k], true));
    // Consecutive entries that combine their fields are numbered 1, 2, ... in their run.
    int running = 0;
    for (int i = 1; i <= f.NVarAscii(); ++i) {
      const TVarASCII& v = f.VarAscii(i);
      std::string text = VarAcronym(v.VarIdent);
      running = v.fOperator > 0 ? running + 1 : 0;
      if (running > 0) text += " " + std::to_string(running);
      label(v.NoField, text);
    }
  }
}

// A press within 2 pixels of a boundary grabs it. One more than two characters inside a field
// splits that field there, and one as far beyond the last field adds a new one. Presses in between
// do nothing.
void TDisplayFileView::OnButtonDown(int x, int) {
  if (!MeteoFormat || NoActiveTab != 1 || MeteoFormat->TypeSepar != 6) return;
  TMeteoFormat& f = *MeteoFormat;
  NoChClick = 0;
  int a = XL - (NoCarDeb - 1) * FontLarg;
  int c = 0, b = 0;
  const int n = std::min<int>(f.NChampsAff, kMaxFixedFields);
  for (int i = 1; i <= n; ++i) {
    const int d = a + FontLarg * f.LargChamps[i];
    if (std::abs(x - d) < 3) {
      NoChClick = i;
      XChClick = d;
      return;
    }
    if (x > a + 2 * FontLarg && x <= d - 2 * FontLarg) {
      c = i;
      b = (x - a) / FontLarg;
      XChClick = a + b * FontLarg;
    }
    a = d;
  }
  if (c == 0 && x > a + 2 * FontLarg) {
    c = n + 1;
    b = (x - a) / FontLarg;
    XChClick = a + b * FontLarg;
  }
  // No more than 80 fields: a further split or addition is refused (there is no width to write it into).
  if (c == 0 || f.NChampsAff >= kMaxFixedFields) return;
  ++f.NChampsAff;
  if (c == n + 1) {
    f.LargChamps[c] = static_cast<uint16_t>(b);
    if (c + 1 <= kMaxFixedFields) f.LargChamps[c + 1] = 500;  // the rest of the line
  } else {
    // Runs from the end down, so each width is copied before it is overwritten.
    for (int k = kMaxFixedFields; k > c + 1; --k) f.LargChamps[k] = f.LargChamps[k - 1];
    // Needs the old width, so it comes before the left part is stored: a field of 12 split at 5
    // becomes 5 and 7.
    f.LargChamps[c + 1] = static_cast<uint16_t>(f.LargChamps[c] - b);
    f.LargChamps[c] = static_cast<uint16_t>(b);
  }
  // The new boundary counts as grabbed, so the same press can go on dragging it.
  NoChClick = c;
  Paint();
}

void TDisplayFileView::OnMouseMove(int x, int) {
  if (!MeteoFormat || NoActiveTab != 1 || MeteoFormat->TypeSepar != 6) return;
  // The last index is refused because the move also changes the field after it.
  if (NoChClick <= 0 || NoChClick >= kMaxFixedFields || Changing) return;
  TMeteoFormat& f = *MeteoFormat;
  // Whole characters only; the rest counts towards the next move, as XChClick advances by dx
  // characters and not to x. With 7-pixel characters, 17 pixels move the boundary by 2 and leave
  // 3.
  const int dx = (x - XChClick) / FontLarg;
  if (dx == 0) return;
  Changing = true;
  const int k = NoChClick;
  // Both fields keep at least one character, and their sum is unchanged, so the boundaries further
  // right stay put.
  if (-static_cast<int>(f.LargChamps[k]) < dx && dx < static_cast<int>(f.LargChamps[k + 1])) {
    f.LargChamps[k] = static_cast<uint16_t>(f.LargChamps[k] + dx);
    f.LargChamps[k + 1] = static_cast<uint16_t>(f.LargChamps[k + 1] - dx);
    XChClick += dx * FontLarg;
  } else {
    // Dragged onto a neighbouring boundary, the two fields merge: the later widths close up by one
    // place and the drag ends.
    f.LargChamps[k] = static_cast<uint16_t>(f.LargChamps[k] + f.LargChamps[k + 1]);
    for (int j = k + 1; j < kMaxFixedFields; ++j) f.LargChamps[j] = f.LargChamps[j + 1];
    f.LargChamps[kMaxFixedFields] = 0;
    if (f.NChampsAff > 0) --f.NChampsAff;
    NoChClick = 0;
  }
  Paint();
  Changing = false;
}

void TDisplayFileView::OnButtonUp(int, int) { NoChClick = 0; }

// Makes sure the heading and 20 lines after it are held, if the file has them. The answer is 0
// whatever was read.
int TDisplayFileView::CheckFichLoad() {
  const int need = (MeteoFormat ? MeteoFormat->NLigDeb : 0) + 20;
  // The sample is read before the user has said what its fields hold: a conversion on the way would put up a box
  // for every line. The thread's switch is put back as it was.
  struct TSilence {
    TGlobalVars& gv = ThreadGlobalVars();
    // Initialised before the constructor's body sets the switch to 0, so it holds the caller's
    // value; the destructor restores it even if the reading throws.
    const int32_t saved = gv.ValErrMessage;
    TSilence() { gv.ValErrMessage = 0; }
    ~TSilence() { gv.ValErrMessage = saved; }
  } silence;
  if (static_cast<int>(Lignes.size()) < need) ReadLignes(need);
  return 0;
}

}  // namespace tarvik
