/*
 * Lays out a table as column and row boundaries in pixels, then sends titles, frame lines and cell
 * texts through one painting path, either to a drawing or out as separated text. Layout comes
 * first: sizes and titles are set, SetupStandard builds the boundaries, and SetupCadres may then
 * fit them to the width. Paint and the derived cell writing follow, and WriteON decides in
 * TextCell and TextOutTab whether a text is drawn or exported. The export calls set WriteON, run
 * PaintFichier and return to drawing mode. Date paging only moves DateDebTab and paints again,
 * while an image copy temporarily rescales the same geometry.
 */
#include "util/tables/cell_table.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "util/core/log.h"
#include "util/core/object_utils.h"
#include "util/core/ui_bridge.h"
#include "util/files/clipboard_str.h"
#include "util/files/dos_str.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"

namespace tarvik {

namespace {

// Guards gMetrics, the one state here shared by all tables; both accessors copy the whole struct
// under it, so a reader cannot get the scale of one setting with the pixel size of another.
std::mutex gMetricsLock;
TTableScreenMetrics gMetrics;

// Col and Lig return references, so the answer for an index outside the arrays must be an object
// that outlives the call.
const TCellule kZeroCell{};

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "é" takes two bytes and
// counts as 1. Malformed text still gives a count.
int CodePoints(std::string_view text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void SetTableScreenMetrics(const TTableScreenMetrics& metrics) {
  std::lock_guard lock(gMetricsLock);
  gMetrics = metrics;
}

TTableScreenMetrics TableScreenMetrics() {
  std::lock_guard lock(gMetricsLock);
  return gMetrics;
}

// ---- TFixedWidthTextMeasure ----

int TFixedWidthTextMeasure::CharWidth() const { return std::max(1, Round32(fSize * CharWidthFactor)); }

int TFixedWidthTextMeasure::TextWidth(std::string_view text) const { return CodePoints(text) * CharWidth(); }

// The text is not looked at, so an empty text or one holding line breaks still measures as one
// line.
int TFixedWidthTextMeasure::TextHeight(std::string_view) const {
  return std::max(1, Round32(fSize * LineHeightFactor));
}

// ---- TTableau ----

TTableau::TTableau(tTablMode aTablMode, std::string aTitFiche, int AWidth, int AHeight) {
  // The scale is copied once here: a later SetTableScreenMetrics does not change EchellePr of an
  // existing table, while InitDimTab reads the pixel size afresh on each call.
  const TTableScreenMetrics metrics = TableScreenMetrics();
  EchellePr = metrics.Scale;
  DateMaxW = ThreadGlobalVars().DateMax;
  SetTabMode(aTablMode, AWidth, AHeight);
  if (aTablMode == tmForm) {
    WClient = AWidth > 0 ? AWidth : 640;
    HClient = AHeight > 0 ? AHeight : 480;
    Caption = std::move(aTitFiche);
  } else if (aTablMode == tmPrint) {
    WClient = AWidth;
    HClient = AHeight;
  }
  // A first size in mm at 96 dots per inch. For tmPrint it is also an input: InitDimTab derives
  // the page's pixel count from PageX and PageY, so they must be set before that call.
  PageX = AWidth * kTablePageFactor;
  PageY = AHeight * kTablePageFactor;
  // Leaves 20 pixels, which is 10 on each side with the default XT of 10: a 640 pixel client gives
  // a 620 pixel table.
  WT = WClient - 20;
}

TTableau::~TTableau() = default;

// The default sizes of -1 mean "not given" and leave WClient and HClient alone. Pixel sizes and
// XPMax, YPMax are not updated here; InitDimTab does that and has to come after.
void TTableau::SetTabMode(tTablMode ATablMode, int aClientWidth, int aClientHeight) {
  TablMode = ATablMode;
  // Images and bitmaps take the client size of the target; a dialog keeps its own until told otherwise.
  if ((ATablMode == tmImage || ATablMode == tmBitMap) && aClientWidth >= 0 && aClientHeight >= 0) {
    WClient = aClientWidth;
    HClient = aClientHeight;
  }
  // The image a table draws into is its drawing, the canvas of that image its metrics.
  if (ATablMode == tmImage)
    WriteLogMsg("Parent (TImage) = " + PointerToStr(Drawing) + ", Canvas = " + PointerToStr(fMeasure), "TTableau",
                "SetTabMode", ltDev);
}

void TTableau::InitDimTab() {
  const double scaling = Scaling > 0 ? Scaling : 1.0;
  // A higher scaling means smaller pixels: at Scaling 2 a screen pixel of 0.2646 mm becomes 0.1323
  // mm. A scaling of zero or below counts as 1, which keeps the divisions below defined.
  DimPixX = DimPixY = TableScreenMetrics().PixDim / scaling;
  if (TablMode == tmPrint) {
    int w = Round32(PageX / DimPixX);
    int h = Round32(PageY / DimPixY);
    // A known page size in printer pixels is an upper limit only; it never enlarges the zone
    // computed from the mm size.
    if (PagePixW > 0) w = std::min(w, PagePixW);
    if (PagePixH > 0) h = std::min(h, PagePixH);
    XPMax = ToSmallIntSat(w);
    YPMax = ToSmallIntSat(h);
  } else {
    XPMax = ToSmallIntSat(WClient);
    YPMax = ToSmallIntSat(HClient);
  }
  // Computed back from the whole, saturated pixel counts, so that the mm size and the pixel size
  // describe the same zone even after a limit applied.
  PageX = XPMax * DimPixX;
  PageY = YPMax * DimPixY;
}

// Works field by field, so a new field of the class has to be added here too. Fields of a derived
// class are left to that class.
void TTableau::CopyInst(const TTableau* aRefTable) {
  if (aRefTable == nullptr || aRefTable == this) return;
  const TTableau& r = *aRefTable;
  Caption = r.Caption;
  TablMode = r.TablMode;
  TitTab1 = r.TitTab1;
  TitTab2 = r.TitTab2;
  PageX = r.PageX;
  PageY = r.PageY;
  Scaling = r.Scaling;
  DimPixX = r.DimPixX;
  DimPixY = r.DimPixY;
  XPMax = r.XPMax;
  YPMax = r.YPMax;
  XClient = r.XClient;
  YClient = r.YClient;
  WClient = r.WClient;
  HClient = r.HClient;
  XT = r.XT;
  YT = r.YT;
  WT = r.WT;
  HT = r.HT;
  Interligne = r.Interligne;
  FontSizeStd = r.FontSizeStd;
  std::copy(std::begin(r.XP), std::end(r.XP), std::begin(XP));
  std::copy(std::begin(r.YP), std::end(r.YP), std::begin(YP));
  NCol = r.NCol;
  NLig = r.NLig;
  Colonne = r.Colonne;
  Ligne = r.Ligne;
  CellRect = r.CellRect;
  CarAlign = r.CarAlign;
  ColorTitre = r.ColorTitre;
  ColorCell = r.ColorCell;
  ColorClient = r.ColorClient;
  InvRect = r.InvRect;
  InvHRect = r.InvHRect;
  VarStepTab = r.VarStepTab;
  StepValueTab = r.StepValueTab;
  DateDebTab = r.DateDebTab;
  DateDebRange = r.DateDebRange;
  DateFinRange = r.DateFinRange;
  ColDebRange = r.ColDebRange;
  ScrollBar = r.ScrollBar;
  HScrollBar = r.HScrollBar;
  MonthButtons = r.MonthButtons;
  PrintON = r.PrintON;
  NPaint = r.NPaint;
  EchellePr = r.EchellePr;
  DimPixPrEff = r.DimPixPrEff;
  NLigPage = r.NLigPage;
  NPages = r.NPages;
  WriteON = r.WriteON;
  WriteOpt = r.WriteOpt;
  NomFTab = r.NomFTab;
  CheminTab = r.CheminTab;
  CommTab1 = r.CommTab1;
  CommTab2 = r.CommTab2;
  FichierTab = r.FichierTab;
  ClipBTab = r.ClipBTab;
  TabString = r.TabString;
  DateMinW = r.DateMinW;
  DateMaxW = r.DateMaxW;
  DateDebW = r.DateDebW;
  DateFinW = r.DateFinW;
  Separateur = r.Separateur;
  NoLigA = r.NoLigA;
  NoColA = r.NoColA;
  ClearFond = r.ClearFond;
  PrtTypePosX = r.PrtTypePosX;
  PrtTitle = r.PrtTitle;
  fPrintTitle = r.fPrintTitle;
  PagePixW = r.PagePixW;
  PagePixH = r.PagePixH;
  Drawing = r.Drawing;
  // The default measure is a member of the other table. Pointing at it would leave this table with
  // a dangling pointer once the other is destroyed, so this table uses its own measure, which
  // takes over the font and factors on the next line. An outside measure is shared.
  fMeasure = r.fMeasure == &r.fOwnMeasure ? &fOwnMeasure : r.fMeasure;
  fOwnMeasure = r.fOwnMeasure;
}

void TTableau::SetTextMeasure(TTextMeasure* aMeasure) { fMeasure = aMeasure != nullptr ? aMeasure : &fOwnMeasure; }

// ---- Geometry ----

int TTableau::FontSizeT(int FSize) const { return Round32(FSize * 0.75 * Scaling); }

void TTableau::SetNCol(int aNCol) {
  NCol = std::max(0, aNCol);
  // Two more than NCol: the unused index 0 and the closing boundary NCol + 1, so 3 columns need 5
  // entries. Boundaries that remain keep their values; a negative count becomes 0.
  Colonne.resize(static_cast<size_t>(NCol) + 2);
}

void TTableau::SetNLig(int aNLig) {
  NLig = std::max(0, aNLig);
  Ligne.resize(static_cast<size_t>(NLig) + 2);
}

// Index 0 counts as outside too. The reference points into Colonne and is no longer valid after a
// resize, for example by SetNCol.
const TCellule& TTableau::Col(int k) const {
  return k >= 1 && k < static_cast<int>(Colonne.size()) ? Colonne[static_cast<size_t>(k)] : kZeroCell;
}

const TCellule& TTableau::Lig(int k) const {
  return k >= 1 && k < static_cast<int>(Ligne.size()) ? Ligne[static_cast<size_t>(k)] : kZeroCell;
}

void TTableau::SetupStandard() {
  // A negative YT means "not placed yet" and becomes 5 pixels at scale 1. Each title then pushes
  // YT down by 1.5 line heights: with Interligne 16 and two titles, 5 becomes 29 and then 53. As
  // YT keeps that value, another call with titles moves the table down again.
  if (YT < 0) YT = Round32(EchellePr * 5);
  if (!TitTab1.empty()) {
    // The middle of the table, since Paint writes the titles centred on this x.
    XP[1] = WT / 2 + XT;
    YP[1] = YT;
    YT += Round32(Interligne * 1.5);
  }
  if (!TitTab2.empty()) {
    XP[2] = WT / 2 + XT;
    YP[2] = YT;
    YT += Round32(Interligne * 1.5);
  }
  // Entry 20 holds the right and bottom margins that SetupCadres adds to the client size, not a
  // text position.
  XP[20] = XT;
  YP[20] = Round32(EchellePr * 10);

  // Derived tables may assign NCol directly; this brings the array to the matching size before the
  // loop indexes it. SetNLig does the same for the rows below.
  SetNCol(NCol);
  for (int k = 1; k <= NCol + 1; ++k) {
    TCellule& c = Colonne[static_cast<size_t>(k)];
    c = TCellule{};
    // Integer division: 100 pixels over 3 columns gives 33 each and a table 99 wide. The closing
    // boundary has no width, only a frame line.
    c.Dimension = (k <= NCol && NCol > 0) ? WT / NCol : 0;
    c.PosText = 3;
    c.Cadre = 1;
    c.Debut = YT;
  }
  SetNLig(NLig);
  HT = 0;
  // Taken from the summed widths rather than WT, so the row lines end exactly at the last column
  // line. The columns must therefore be sized first.
  const int right = XCadre(NCol + 1);
  for (int k = 1; k <= NLig + 1; ++k) {
    TCellule& l = Ligne[static_cast<size_t>(k)];
    l = TCellule{};
    l.Debut = XT;
    l.Fin = right;
    // The first row is the taller heading, framed above and, through boundary 2, below; the other
    // rows have no lines between them. The closing boundary is 1 pixel high for its own line. With
    // Interligne 16 and 13 rows, HT is 20 + 12 x 16 + 1 = 213.
    if (k == 1) {
      l.Dimension = Round32(Interligne * 1.25);
      l.PosText = 3;
      l.Cadre = 1;
    } else {
      l.Dimension = Interligne;
      l.PosText = 0;
      l.Cadre = k == 2 ? 1 : 0;
    }
    if (k == NLig + 1) {
      l.Dimension = 1;
      l.Cadre = 1;
    }
    HT += l.Dimension;
  }
  // The column lines can only be ended now that the row loop has added up HT.
  for (int k = 1; k <= NCol + 1; ++k) Colonne[static_cast<size_t>(k)].Fin = YT + HT;
}

// Opt is tested by value: 2 fits the table, 4 sizes the client, 6 does both. Fitting comes first
// because the client size uses the WT and HT it produces.
void TTableau::SetupCadres(int Opt) {
  if (Opt & 2) {
    int64_t s = 0;
    for (size_t k = 1; k < Colonne.size(); ++k) s += Colonne[k].Dimension;
    HT = 0;
    for (size_t k = 1; k < Ligne.size(); ++k) HT += Ligne[k].Dimension;
    // A table without any width has nothing to stretch (and no ratio to stretch it by).
    if (s > 0) {
      const double ratio = static_cast<double>(WT) / static_cast<double>(s);
      int sum = 0;
      for (size_t k = 1; k < Colonne.size(); ++k) {
        Colonne[k].Dimension = Round32(Colonne[k].Dimension * ratio);
        sum += Colonne[k].Dimension;
      }
      // WT becomes the sum of the rounded widths, so lines and columns meet. Three columns of 10
      // fitted to 100 get 33 each, and WT ends as 99.
      WT = sum;
    }
    for (size_t k = 1; k < Ligne.size(); ++k) {
      Ligne[k].Debut = XT;
      Ligne[k].Fin = XT + WT;
    }
    for (size_t k = 1; k < Colonne.size(); ++k) {
      Colonne[k].Debut = YT;
      Colonne[k].Fin = YT + HT;
    }
  }
  // An image has its size given by its target, so the table must not change it.
  if ((Opt & 4) && TablMode != tmImage) {
    WClient = XT + WT + XP[20];
    HClient = YT + HT + YP[20];
    PageX = WClient * kTablePageFactor;
    PageY = HClient * kTablePageFactor;
  }
}

// Adds the widths of the columns before NoCol to XT, so NoCol 1 or less gives XT and NCol + 1 the
// right edge. Numbers past the array stop at its end. XClient is not included; callers that need
// canvas coordinates add it.
int TTableau::XCadre(int NoCol) const {
  int x = XT;
  const int last = std::min(NoCol - 1, static_cast<int>(Colonne.size()) - 1);
  for (int k = 1; k <= last; ++k) x += Colonne[static_cast<size_t>(k)].Dimension;
  return x;
}

int TTableau::YCadre(int NoLig) const {
  int y = YT;
  const int last = std::min(NoLig - 1, static_cast<int>(Ligne.size()) - 1);
  for (int k = 1; k <= last; ++k) y += Ligne[static_cast<size_t>(k)].Dimension;
  return y;
}

// Leaves the inside of the cell in CellRect, clear of the frame line at its left and top. With XT
// 10, a first column 100 wide and a 1 pixel frame, Left is 11 and Right is 110, where the next
// boundary begins.
void TTableau::IntCellule(int NoCol, int NoLig) {
  CellRect.Left = XClient + XCadre(NoCol) + Col(NoCol).Cadre;
  CellRect.Right = XClient + XCadre(NoCol + 1);
  CellRect.Top = YClient + YCadre(NoLig) + Lig(NoLig).Cadre;
  CellRect.Bottom = YClient + YCadre(NoLig + 1);
}

int TTableau::NoLigClicked(int, int Y) const {
  const int y = Y - YClient;
  if (y < YT) return 0;
  // A point on a boundary belongs to the row that starts there: with YT 5 and a first row 20 high,
  // y = 24 gives row 1 and y = 25 row 2. NoColClicked treats columns the same way.
  for (int k = 1; k <= NLig; ++k)
    if (y < YCadre(k + 1)) return k;
  return NLig + 1;
}

int TTableau::NoColClicked(int X, int) const {
  const int x = X - XClient;
  if (x < XT) return 0;
  for (int k = 1; k <= NCol; ++k)
    if (x < XCadre(k + 1)) return k;
  return NCol + 1;
}

// ---- Painting ----

void TTableau::ClearClient(TColor Color) {
  if (Drawing == nullptr) return;
  Drawing->FillRect(TTableRect{XClient, YClient + 1, XClient + WClient, YClient + HClient + 1}, Color);
}

void TTableau::Paint() {
  ++NPaint;
  if (ClearFond) ClearClient(ColorClient);
  // FontSizeStd is in pixels and FontSizeT turns it into points: the default 10 gives a title of
  // 12 pixels, which is 9 points at Scaling 1. The measure must have the font before TextOutTab
  // centres the title by its width.
  fMeasure->SetFont(FontSizeT(Round32(FontSizeStd * 1.2)), true);
  if (!TitTab1.empty()) TextOutTab(1, 1, XP[1], YP[1], TitTab1);
  if (!TitTab2.empty()) TextOutTab(1, 1, XP[2], YP[2], TitTab2);
  fMeasure->SetFont(FontSizeT(FontSizeStd), false);
  // Titles have gone out through TextOutTab in any mode, but frame lines have no counterpart in
  // text. The normal font is already set for the cells a derived Paint writes next.
  if (WriteON != kTabDraw) return;

  int x = XClient + XT;
  for (size_t k = 1; k < Colonne.size(); ++k) {
    TCellule& c = Colonne[k];
    // Reset before the cells are written, so that TextCell gathers the widest text of this
    // painting alone. This happens without a drawing as well.
    c.MaxWidth = 0;
    if (Drawing != nullptr)
      for (int i = 1; i <= c.Cadre; ++i) Drawing->Line(x + i - 1, YClient + c.Debut, x + i - 1, YClient + c.Fin);
    x += c.Dimension;
  }
  int y = YClient + YT;
  for (size_t k = 1; k < Ligne.size(); ++k) {
    const TCellule& l = Ligne[k];
    if (Drawing != nullptr)
      for (int i = 1; i <= l.Cadre; ++i) Drawing->Line(XClient + l.Debut, y + i - 1, XClient + l.Fin, y + i - 1);
    y += l.Dimension;
  }
}

// Rows are numbered from 1, so NoLigA 0 makes the first cell count as the start of a new row.
void TTableau::BeginExport() {
  NoLigA = 0;
  NoColA = 0;
  fExportLine.clear();
  fExportRowOpen = false;
}

// Only file and clipboard modes write here; string mode appends directly to TabString. Without a
// stream the text is dropped silently.
void TTableau::EmitLine(const std::string& text, bool lineEnd) {
  if (WriteON == kTabFile) {
    if (FichierTab == nullptr) return;
    if (lineEnd)
      FichierTab->WriteLn(text);
    else if (!text.empty())
      FichierTab->WriteStr(text);
  } else if (WriteON == kTabClipboard || WriteON == kTabClipboard2) {
    if (ClipBTab == nullptr) return;
    if (lineEnd)
      ClipBTab->WriteLn(text);
    else
      ClipBTab->WriteStr(text);
  }
}

void TTableau::FlushExportLine() {
  // An open row of cells still lacks its line end and gets one; free text left by WriteF 2 is
  // written without.
  if (fExportRowOpen) {
    EmitLine(fExportLine, true);
  } else if (!fExportLine.empty()) {
    EmitLine(fExportLine, false);
  }
  fExportLine.clear();
  fExportRowOpen = false;
}

// Cells of a row must come in rising column order, as skipped columns are filled with separators
// on the way. Writing "A" in column 1 and "B" in column 3 with ";" gives "A;;B;". A cell for an
// earlier column would simply be appended at the end.
void TTableau::ExportCell(std::string_view Text, int NoCol, int NoLig) {
  if (WriteON == kTabString) {
    // String mode puts the line end before each row, so a first row without a title also begins
    // with one.
    if (NoLig != NoLigA) {
      TabString += "\r\n";
      NoColA = 0;
    }
    while (NoColA < NoCol - 1 && NoColA < NCol) {
      TabString += Separateur;
      ++NoColA;
    }
    TabString += Text;
    TabString += Separateur;
  } else {
    // The second test matters when free text has closed the row: a further cell with the same row
    // number must still start a new line.
    if (NoLig != NoLigA || !fExportRowOpen) {
      // The row before is complete; free text written without line end starts the new row.
      if (fExportRowOpen) {
        EmitLine(fExportLine, true);
        fExportLine.clear();
      }
      fExportRowOpen = true;
      NoColA = 0;
    }
    while (NoColA < NoCol - 1 && NoColA < NCol) {
      fExportLine += Separateur;
      ++NoColA;
    }
    fExportLine += Text;
    fExportLine += Separateur;
  }
  NoLigA = NoLig;
  NoColA = NoCol;
}

void TTableau::TextCell(std::string_view Text, int NoCol, int NoLig, int aPosText, bool aHighlight) {
  // Exports leave before any measuring, so they change neither CellRect nor MaxWidth.
  if (WriteON != kTabDraw) {
    ExportCell(Text, NoCol, NoLig);
    return;
  }
  IntCellule(NoCol, NoLig);
  const int w = fMeasure->TextWidth(Text);
  const int h = fMeasure->TextHeight(Text);
  if (NoCol >= 1 && NoCol < static_cast<int>(Colonne.size())) {
    TCellule& c = Colonne[static_cast<size_t>(NoCol)];
    c.MaxWidth = std::max(c.MaxWidth, w);
  }
  const int p = aPosText == kColumnPosText ? Col(NoCol).PosText : aPosText;
  const TTableRect& r = CellRect;
  int x;
  // With Left 11, Right 110 and a text 30 wide, p = 3 starts it at 14, p = -3 at 110 - 30 - 3 =
  // 77, and p = 0 at 11 + 69 / 2 = 45.
  if (p >= 1)
    x = r.Left + p;
  else if (p < 0)
    x = r.Right - w + p;
  else
    x = r.Left + (r.Right - r.Left - w) / 2;  // C++ division truncates towards zero
  // Shifts the text left by the width of what precedes the alignment character, so that this
  // character lands on x in each row. With '.' and 6 pixel characters, "12.5" moves by 12 and
  // "3.25" by 6. The column's PosText must leave room for this, because the drawing below never
  // starts left of the cell.
  if (CarAlign != '\0') {
    const size_t k = Text.find(CarAlign);
    if (k != std::string_view::npos && k >= 1) x -= fMeasure->TextWidth(Text.substr(0, k));
  }
  const int q = Lig(NoLig).PosText;
  int y;
  if (q >= 1)
    y = r.Top + q;
  else if (q < 0)
    y = r.Bottom - h + q;
  else
    y = r.Top + (r.Bottom - r.Top - h) / 2;
  // Comes after the measuring on purpose: a table without a drawing still gets its MaxWidth
  // values.
  if (Drawing == nullptr) return;
  // When printing, a white cell is left unfilled; any other colour is filled first, since the text
  // itself is drawn transparent.
  if (!(PrintON && ColorCell == kTableDefaultColor)) Drawing->FillRect(r, ColorCell);
  Drawing->TextOut(std::max(x, r.Left), std::max(y, r.Top), Text, aHighlight, kTableHighlightColor);
}

void TTableau::TextOutTab(int PosH, int WriteF, int X, int Y, std::string_view Texte) {
  if (WriteON == kTabDraw) {
    if (Drawing == nullptr) return;
    int x = X + XClient;
    const int w = fMeasure->TextWidth(Texte);
    if (PosH == 1)
      x -= w / 2;
    else if (PosH == 2)
      x -= w;
    Drawing->TextOut(x, Y + YClient, Texte, false, kTableDefaultColor);
    return;
  }
  // Any other WriteF marks a text that is drawn but left out of exports.
  if (WriteF != 1 && WriteF != 2) return;
  std::string text(Texte);
  text += Separateur;
  if (WriteON == kTabString) {
    TabString += text;
    if (WriteF == 1) TabString += "\r\n";
    return;
  }
  // A row of cells in progress is complete before a free text.
  if (fExportRowOpen) {
    EmitLine(fExportLine, true);
    fExportLine.clear();
    fExportRowOpen = false;
  }
  // With WriteF 2 the text stays pending and the next row of cells continues its line: "Total"
  // followed by a cell "5" in column 1 gives "Total;5;".
  fExportLine += text;
  if (WriteF == 1) {
    EmitLine(fExportLine, true);
    fExportLine.clear();
  }
}

void TTableau::PaintFichier() {
  // Has to precede the comment lines and Paint, so that a line left over from an earlier export
  // cannot run into this one.
  if (WriteON != kTabDraw) BeginExport();
  if (WriteON == kTabFile || WriteON == kTabClipboard || WriteON == kTabClipboard2) {
    if (!CommTab1.empty()) EmitLine(CommTab1 + Separateur, true);
    if (!CommTab2.empty()) EmitLine(CommTab2 + Separateur, true);
  }
  Paint();
  if (WriteON != kTabDraw) FlushExportLine();
}

void TTableau::CopyToClipBoard(char aSepar) {
  auto stream = std::make_unique<TClipBStr>(1, 2048);
  ClipBTab = stream.get();
  Separateur = std::string(1, aSepar);
  // A caller that has already chosen kTabClipboard2 keeps it; only drawing mode is replaced.
  if (WriteON == kTabDraw) WriteON = kTabClipboard;
  TGlobalVars& gv = ThreadGlobalVars();
  // DecCarW belongs to the whole thread, not to this table, so it is put back on both the normal
  // and the exception path.
  const bool savedDecCarW = gv.DecCarW;
  gv.DecCarW = true;
  try {
    PaintFichier();
  } catch (...) {
    gv.DecCarW = savedDecCarW;
    WriteON = kTabDraw;
    ClipBTab = nullptr;
    throw;
  }
  gv.DecCarW = savedDecCarW;
  WriteON = kTabDraw;
  stream.reset();  // puts the text on the clipboard
  ClipBTab = nullptr;
  // Needs WriteON back at kTabDraw, otherwise this would export again instead of drawing.
  Paint();
}

std::string TTableau::CopyToString(char aSepar) {
  TabString.clear();
  // Stays set after the call, as in the other exports; later text exports that do not choose a
  // separator use it.
  Separateur = std::string(1, aSepar != '\0' ? aSepar : GetSeparCar());
  if (WriteON == kTabDraw) WriteON = kTabString;
  try {
    PaintFichier();
  } catch (...) {
    WriteON = kTabDraw;
    throw;
  }
  WriteON = kTabDraw;
  return TabString;
}

int16_t TTableau::CopyToFile(const std::string& aFileName, char aSepar) {
  TDOSStr stream(aFileName, dosCreate);
  // Returns before the table is touched, so a file that cannot be opened leaves mode and separator
  // unchanged.
  if (stream.IOError != 0) return stream.IOError;
  FichierTab = &stream;
  Separateur = std::string(1, aSepar != '\0' ? aSepar : GetSeparCar());
  WriteON = kTabFile;
  try {
    PaintFichier();
  } catch (...) {
    WriteON = kTabDraw;
    // The stream is a local object; FichierTab must not keep pointing at it once this method is
    // left, by whichever path.
    FichierTab = nullptr;
    stream.Abandon();
    throw;
  }
  WriteON = kTabDraw;
  FichierTab = nullptr;
  if (stream.IOError != 0) {
    // Read before Abandon, so that the caller gets the error of the writing itself.
    const int16_t error = stream.IOError;
    stream.Abandon();
    return error;
  }
  stream.Close();
  // Read again because closing can fail too, even when all the writing succeeded.
  return stream.IOError;
}

// ---- Paging ----

int TTableau::AddUnits(TDate& date, int n) const {
  // The step kind sets the unit: minutes for vaNone, hours or days for the others. Any other kind
  // leaves the date unchanged and returns 0. UnitDiff must cover the same kinds, as SetRangeDate
  // converts with both.
  switch (VarStepTab) {
    case vaNone:
      TDateAddMinutes(date, n);
      return 1;
    case vaHour:
      TDateAddHours(date, n);
      return 1;
    case vaDay:
      TDateAddDays(date, n);
      return 1;
    default:
      return 0;
  }
}

int TTableau::UnitDiff(const TDate& a, const TDate& b) const {
  switch (VarStepTab) {
    case vaNone:
      return TDateMinuteDiff(a, b);
    case vaHour:
      return TDateHourDiff(a, b);
    case vaDay:
      return TDateDayDiff(a, b);
    default:
      return 0;
  }
}

void TTableau::SetScrollBar(int Esp, int Larg, int LigDeb, int LigFin) {
  // Placement uses XT, WT, YT and HT, so this belongs after the layout is final. SetHScrollBar has
  // the same need.
  if (PrintON || !ScrollBar.Attached) return;
  ScrollBar.Left = XT + WT + Esp;
  ScrollBar.Width = Round32(Larg * EchellePr);
  ScrollBar.Top = YCadre(LigDeb);
  ScrollBar.Height = YCadre(LigFin + 1) - YCadre(LigDeb);
  ScrollBar.Visible = true;
  InvRect = TTableRect{XT + 1, YCadre(LigDeb) + 1, XT + WT - 2, YT + HT - 2};
}

void TTableau::SetHScrollBar(int Esp, int Larg, int ColDeb, int ColFin) {
  if (PrintON || !HScrollBar.Attached) return;
  HScrollBar.Left = XCadre(ColDeb);
  HScrollBar.Width = XCadre(ColFin + 1) - HScrollBar.Left;
  HScrollBar.Top = YT + HT + Esp;
  HScrollBar.Height = Round32(Larg * EchellePr);
  HScrollBar.Visible = true;
  InvHRect = TTableRect{HScrollBar.Left + 1, YT + 1, HScrollBar.Left + HScrollBar.Width - 1, YT + HT - 2};
}

void TTableau::SetRangeDate(int Mois) {
  if (PrintON || !ScrollBar.Attached) return;
  if (VarStepTab != vaNone && VarStepTab != vaHour && VarStepTab != vaDay) return;
  const int step = std::max(1, StepValueTab);
  TDate d = DateDebTab;
  // Set before the month changes: the 31st carried into a shorter month would not be a valid date.
  d.Day = 1;
  if (VarStepTab == vaNone) {
    d.Hour = 0;
    d.Minute = 0;
    d.Second = 0;
  } else if (VarStepTab == vaHour) {
    d.Hour = 0;
  }
  TDate fin = d;
  // A month from 1 to 12 gives that month as the range; any other value gives the whole year of
  // DateDebTab.
  if (Mois >= 1 && Mois <= 12) {
    d.Month = static_cast<uint8_t>(Mois);
    fin = d;
    TDateAddMonths(fin, 1);
  } else {
    d.Month = 1;
    fin = d;
    TDateAddMonths(fin, 12);
  }
  DateDebRange = d;
  // The last start date from which the NLig - 2 steps of a page just reach the end of the period.
  // For January by single days with 13 rows, February 1 less 11 days is January 21, so Max becomes
  // 20.
  AddUnits(fin, -step * (NLig - 2));
  DateFinRange = fin;
  ScrollBar.Min = 0;
  ScrollBar.Max = std::max(0, UnitDiff(DateFinRange, DateDebRange) / step);
  // DateDebTab may lie outside the range or between two steps; the bar shows the nearest limit or
  // the step reached, and the date itself is not changed.
  ScrollBar.Position = std::clamp(UnitDiff(DateDebTab, DateDebRange) / step, ScrollBar.Min, ScrollBar.Max);
  ScrollBar.SmallChange = 1;
  // One less than the steps of a page, so paging keeps one row in common.
  ScrollBar.LargeChange = std::max(1, NLig - 3);
  // With fine steps a page click moves by a time span instead: at step 1, 30 minutes or one day.
  if (step <= 2) {
    if (VarStepTab == vaNone) ScrollBar.LargeChange = 30;
    if (VarStepTab == vaHour) ScrollBar.LargeChange = 24;
  }
}

void TTableau::OnChangeScrollBar() {
  TDate d = DateDebRange;
  // The reverse of the position worked out in SetRangeDate, counted from DateDebRange: from
  // January 1 by steps of 2 days, position 5 gives January 11.
  AddUnits(d, ScrollBar.Position * StepValueTab);
  DateDebTab = d;
  Paint();
}

void TTableau::OnChangeHScrollBar() {
  // Paint of this class does not read ColDebRange; a derived Paint has to start its columns from
  // it.
  ColDebRange = HScrollBar.Position;
  Paint();
}

void TTableau::OnClickNextMonth() {
  // The date moves first, because SetRangeDate takes the year from it: from December this leads to
  // January of the next year. Without an attached bar the date still moves and only the range
  // stays.
  TDateAddMonths(DateDebTab, 1);
  SetRangeDate(DateDebTab.Month);
  Paint();
}

void TTableau::OnClickPrecMonth() {
  TDateAddMonths(DateDebTab, -1);
  SetRangeDate(DateDebTab.Month);
  Paint();
}

// ---- Image copy and report ----

void TTableau::ScaleGeometry(double aFactor) {
  // Each value is rounded by itself, so sums can drift: at factor 1.25 three columns of 33 become
  // 41 each, 123 together, while a WT of 99 becomes 124.
  auto sc = [aFactor](int& v) { v = Round32(v * aFactor); };
  for (std::vector<TCellule>* cells : {&Colonne, &Ligne})
    for (TCellule& c : *cells) {
      sc(c.Dimension);
      sc(c.PosText);
      sc(c.Cadre);
      sc(c.Debut);
      sc(c.Fin);
    }
  sc(XT);
  sc(YT);
  sc(WT);
  sc(HT);
  sc(Interligne);
  for (int k = 1; k <= 19; ++k) {
    sc(XP[k]);
    sc(YP[k]);
  }
}

TTableGeometry TTableau::SaveGeometry() const {
  TTableGeometry g;
  g.TablMode = TablMode;
  g.EchellePr = EchellePr;
  g.PageX = PageX;
  g.PageY = PageY;
  g.Scaling = Scaling;
  g.XClient = XClient;
  g.YClient = YClient;
  g.WClient = WClient;
  g.HClient = HClient;
  g.XT = XT;
  g.YT = YT;
  g.WT = WT;
  g.HT = HT;
  g.Interligne = Interligne;
  g.FontSizeStd = FontSizeStd;
  std::copy(std::begin(XP), std::end(XP), std::begin(g.XP));
  std::copy(std::begin(YP), std::end(YP), std::begin(g.YP));
  // Whole copies of the boundaries, frame and MaxWidth included. NCol and NLig are not part of the
  // geometry, so they must not change between saving and restoring.
  g.Colonne = Colonne;
  g.Ligne = Ligne;
  return g;
}

void TTableau::RestoreGeometry(const TTableGeometry& g) {
  TablMode = g.TablMode;
  EchellePr = g.EchellePr;
  PageX = g.PageX;
  PageY = g.PageY;
  Scaling = g.Scaling;
  XClient = g.XClient;
  YClient = g.YClient;
  WClient = g.WClient;
  HClient = g.HClient;
  XT = g.XT;
  YT = g.YT;
  WT = g.WT;
  HT = g.HT;
  Interligne = g.Interligne;
  FontSizeStd = g.FontSizeStd;
  std::copy(std::begin(g.XP), std::end(g.XP), std::begin(XP));
  std::copy(std::begin(g.YP), std::end(g.YP), std::begin(YP));
  Colonne = g.Colonne;
  Ligne = g.Ligne;
}

void TTableau::ImageCopySize(int aWidth, int aHeight, int& aImageW, int& aImageH) const {
  // The requested size is in screen pixels and is scaled here, while the boundaries must already
  // be scaled by ScaleGeometry. At Scaling 2 a width of 800 gives 1600; if the row lines end at
  // 1250 and XT is 20, it narrows to 1270.
  aImageW = Round32(aWidth * Scaling);
  aImageH = Round32(aHeight * Scaling);
  // Narrowed to the table plus a margin of XT (the frame extents hold the table's far edges).
  if (Ligne.size() >= 3 && XT + Ligne[2].Fin < aImageW) aImageW = XT + Ligne[2].Fin;
  if (Colonne.size() >= 3 && XT + Colonne[2].Fin < aImageH) aImageH = XT + Colonne[2].Fin;
}

bool TTableau::CopyClipbImage(int aWidth, int aHeight, int aDPI, TTableImageTarget& aTarget) {
  if (aDPI <= 0) return false;
  // The geometry is put back from a copy rather than divided back: at resolutions below the screen's the division
  // would not give the former pixels again.
  const TTableGeometry saved = SaveGeometry();
  // The seams are not part of the saved geometry and are kept separately; those of the target
  // serve only for this one painting.
  TTableDrawing* const savedDrawing = Drawing;
  TTextMeasure* const savedMeasure = fMeasure;
  Scaling = aDPI / 96.0;
  ScaleGeometry(Scaling);
  int w = 0, h = 0;
  ImageCopySize(aWidth, aHeight, w, h);
  TTableDrawing* drawing = nullptr;
  TTextMeasure* measure = nullptr;
  // A refusal does not return at once: the geometry is already scaled, so the restoring below has
  // to run in either case.
  bool ok = aTarget.BeginImage(w, h, drawing, measure);
  if (ok) {
    Drawing = drawing;
    SetTextMeasure(measure);
    SetTabMode(tmImage, w, h);
    InitDimTab();
    Paint();
    ok = aTarget.EndImage();
  }
  RestoreGeometry(saved);
  Drawing = savedDrawing;
  fMeasure = savedMeasure;
  Scaling = 1;
  // Pixel size and drawing zone are not in the saved geometry, so they are worked out again for
  // the former target before the table is painted.
  InitDimTab();
  Paint();
  return ok;
}

double TTableau::PrintScaling(double aScale, double aPageWidth, double aMargeG, double aMargeD, double aPageX) {
  if (aScale > 0) return aScale;
  if (aPageX <= 0) return 1;  // a table without width cannot be fitted
  // A negative scale is a share of the printable width: with -1, a 210 mm page, margins of 10 and
  // a table of 95 mm, the result is 190 / 95 = 2; with -0.5 it is 1.
  return -aScale * (aPageWidth - aMargeG - aMargeD) / aPageX;
}

double TTableau::PrintPlaceX(int aTypePosX, double aPageWidth, double aWidthMm, double aXPos) {
  // For a table 100 wide on a page of 210, case 2 starts at 55 and case 3 with aXPos 20 at 90;
  // with aXPos 120, case 5 starts at 70 and case 6 at 20.
  switch (aTypePosX) {
    case 2:
      return (aPageWidth - aWidthMm) * 0.5;
    case 3:
      return aPageWidth - aWidthMm - aXPos;
    case 5:
      return aXPos - aWidthMm / 2;
    case 6:
      return aXPos - aWidthMm;
    default:
      return aXPos;
  }
}

// ---- Diagnostics ----

void TTableau::InvalidateTab() { ShowWarning("Invalidatetab à réimplémenter", "TTableau"); }

std::string TTableau::DisplayStr(int aOptions) const {
  auto i = [](int v) { return IntStr(v); };
  auto r = [](double v) { return ReStr(v, 0, 4); };
  std::string s;
  // The two bits are independent: 1 gives counts and scaling, 2 the positions and sizes, 3 both,
  // and with neither bit the result is empty.
  if (aOptions & 1) {
    s += "NCol    = " + i(NCol) + ",     NLig  = " + i(NLig) + "\r\n";
    s += "Interline = " + i(Interligne) + ", FontSizeStd= " + i(FontSizeStd) +
         " pixels, Interline zone without frames\r\n";
    s += "PageX   = " + r(PageX) + ", PageY   = " + r(PageY) + " mm, client zone in mm VGA\r\n";
    s += "DimPixX = " + r(DimPixX) + ", DimPixY = " + r(DimPixY) + " mm, pixels size, actual\r\n";
    s += "XPMax   = " + i(XPMax) + ", YPMax   = " + i(YPMax) + " pixels client zone\r\n";
    s += "Scaling = " + r(Scaling) + "scaling factor  VGA => Printer\r\n";
  }
  if (aOptions & 2) {
    s += "XClient = " + i(XClient) + ", YClient = " + i(YClient) + " pixels, origin in client zone\r\n";
    s += "WClient = " + i(WClient) + ", HClient = " + i(HClient) + " pixels, sets size of the form or BitMap\r\n";
    s += "XT      = " + i(XT) + ", YT      = " + i(YT) + " pixels, position table in the client zone\r\n";
    s += "WT      = " + i(WT) + ", HT      = " + i(HT) + " pixels, sizes table in the client zone\r\n";
  }
  return s;
}

}  // namespace tarvik
