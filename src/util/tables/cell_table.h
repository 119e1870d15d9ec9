#pragma once
// The program's own table drawn cell by cell: columns and rows with their sizes, frame lines and text placements,
// two titles, the paging of tables that step through dates, and the output target. The same painting code also
// exports the table as separated text (to a file, the clipboard or a string).
//
// This is the table model only. Texts are measured through TTextMeasure (a fixed-width headless measure by
// default); drawing goes through the optional TTableDrawing seam, which the drawing layer implements over its
// canvas (screen dialog, image, bitmap, report page). Without one, painting lays out and measures the cells and
// draws nothing, so the model, the widths and every export work without any screen.
//
// Printing into the report: the report's printable interface belongs to the report layer, which a table here may
// not include; TTablePrint (report/document/table_print.h) makes any table a printable object of the report.
//
// Derived tables set their sizes, call SetupStandard and SetupCadres, and write their cells in their own Paint
// through TextCell. Columns and rows are numbered from 1; Colonne[k] and Ligne[k] are the boundaries that start
// column (row) k, k = 1 .. NCol + 1 (NLig + 1); index 0 is not used.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/global_vars.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TDOSStr;
class TClipBStr;

// ---- Text metrics ----

// The font and text metrics of the surface a table is laid out for. Sizes are in points, metrics in pixels.
class TTextMeasure {
 public:
  virtual ~TTextMeasure() = default;
  virtual void SetFont(int size, bool bold) = 0;
  virtual int FontSize() const = 0;
  virtual bool FontBold() const = 0;
  virtual int TextWidth(std::string_view text) const = 0;
  virtual int TextHeight(std::string_view text) const = 0;
};

// Headless metrics: every character (UTF-8 code point) is Round(size x CharWidthFactor) pixels wide (at least 1),
// bold or not; a line of text is Round(size x LineHeightFactor) pixels high (96 dots per inch: 4/3 pixel per
// point, plus the line gap). An 8-point font gives 6-pixel characters and 13-pixel lines.
class TFixedWidthTextMeasure : public TTextMeasure {
 public:
  explicit TFixedWidthTextMeasure(int size = 8) : fSize(size) {}
  void SetFont(int size, bool bold) override {
    fSize = size;
    fBold = bold;
  }
  int FontSize() const override { return fSize; }
  bool FontBold() const override { return fBold; }
  int TextWidth(std::string_view text) const override;
  int TextHeight(std::string_view text) const override;
  int CharWidth() const;

  double CharWidthFactor = 0.75;
  double LineHeightFactor = 1.6;

 private:
  int fSize;
  bool fBold = false;
};

// ---- Drawing seam ----

struct TTableRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TTableRect&) const = default;
};

inline constexpr TColor kTableDefaultColor = 0x00FFFFFF;    // white: the default table colour
inline constexpr TColor kTableHighlightColor = 0x0000FFFF;  // yellow ($00BBGGRR)
inline constexpr TColor kTableLineColor = 0x00000000;       // black frame lines

// What a canvas does for a table, in the pixels of the current target. Implemented by the drawing layer.
class TTableDrawing {
 public:
  virtual ~TTableDrawing() = default;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual void FillRect(const TTableRect& rect, TColor color) = 0;
  // A text with its top-left corner at (x, y); opaque: on a background of that colour, else transparent.
  virtual void TextOut(int x, int y, std::string_view text, bool opaque, TColor background) = 0;
};

// ---- Table model ----

// Output target.
enum tTablMode : uint8_t { tmForm, tmImage, tmBitMap, tmPrint };

// Output mode of Paint (WriteON).
inline constexpr uint8_t kTabDraw = 0;
inline constexpr uint8_t kTabFile = 1;
inline constexpr uint8_t kTabClipboard = 2;
inline constexpr uint8_t kTabClipboard2 = 3;
inline constexpr uint8_t kTabString = 4;

// The text placement value of TextCell that stands for the column's own PosText.
inline constexpr int kColumnPosText = 1000;
// Millimetres per screen pixel at the reference resolution (96 dots per inch).
inline constexpr double kTablePageFactor = 0.2646;

// One column boundary or row boundary.
struct TCellule {
  int Dimension = 0;  // width of the column (height of the row) that starts here, pixels
  int PosText = 0;    // >= 1 offset from the left (top); < 0 offset from the right (bottom); 0 centred
  int Cadre = 0;      // thickness of the frame line at this boundary (0: none)
  int Debut = 0;      // start of that frame line (y for a column boundary, x for a row boundary)
  int Fin = 0;        // end of that frame line
  int MaxWidth = 0;   // widest text written in this column since the last Paint
  bool operator==(const TCellule&) const = default;
};

// The model of a scroll bar that the dialog gives to the table: placement and range. The dialog shows it and
// calls OnChangeScrollBar / OnChangeHScrollBar after the user moved it (Position set).
struct TTableScrollBar {
  bool Attached = false;  // the dialog gives this bar
  bool Visible = false;
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int Min = 0, Max = 0, Position = 0, SmallChange = 1, LargeChange = 1;
};

// The previous-month and next-month buttons that a table of dates paged by months asks of its window: shown above
// the table, the next-month button at the table's right edge, EspX pixels between the two and EspY above the
// table. The window calls OnClickPrecMonth / OnClickNextMonth on a click.
struct TTableMonthButtons {
  bool Attached = false;
  int EspX = 0, EspY = 0;
};

// Screen facts used by every table: the screen scale factor (default EchellePr) and the screen pixel size in mm.
// Filled by the environment at start-up; without a screen 1 and 25.4 / 96 mm.
struct TTableScreenMetrics {
  double Scale = 1.0;
  double PixDim = 25.4 / 96.0;
};
void SetTableScreenMetrics(const TTableScreenMetrics& metrics);
TTableScreenMetrics TableScreenMetrics();

// What an image copy renders into: the drawing layer creates an image of the size asked (pixels), gives the drawing
// and the metrics of its canvas, and puts the finished image on the clipboard.
class TTableImageTarget {
 public:
  virtual ~TTableImageTarget() = default;
  // False when no image can be made; the copy is then abandoned.
  virtual bool BeginImage(int aWidth, int aHeight, TTableDrawing*& aDrawing, TTextMeasure*& aMeasure) = 0;
  // The image is complete: put it on the clipboard (false when that failed).
  virtual bool EndImage() = 0;
};

// The geometry of a table: what an image copy or a printing rescales and puts back afterwards.
struct TTableGeometry {
  tTablMode TablMode = tmForm;
  double EchellePr = 1, PageX = 0, PageY = 0, Scaling = 1;
  int XClient = 0, YClient = 0, WClient = 0, HClient = 0;
  int XT = 0, YT = 0, WT = 0, HT = 0, Interligne = 0, FontSizeStd = 0;
  int XP[21] = {}, YP[21] = {};
  std::vector<TCellule> Colonne, Ligne;
};

class TTableau {
 public:
  // AWidth, AHeight: the client size in pixels (tmForm: 0 takes 640 x 480, the size of a dialog not yet shown).
  TTableau(tTablMode aTablMode, std::string aTitFiche, int AWidth, int AHeight);
  virtual ~TTableau();
  TTableau(const TTableau&) = delete;
  TTableau& operator=(const TTableau&) = delete;

  // Binds the target. The client size of an image or bitmap target is given.
  void SetTabMode(tTablMode ATablMode, int aClientWidth = -1, int aClientHeight = -1);
  // Pixel size and drawing zone for the target.
  void InitDimTab();
  // Copies every value of another table (nothing when null); the measure and drawing seams and the output
  // streams are shared (never owned by the copy).
  void CopyInst(const TTableau* aRefTable);

  // Text metrics (not owned; null restores the table's own fixed-width measure) and drawing (not owned; null:
  // nothing is drawn).
  void SetTextMeasure(TTextMeasure* aMeasure);
  TTextMeasure& Measure() const { return *fMeasure; }
  TTableDrawing* Drawing = nullptr;

  // ---- Geometry
  int FontSizeT(int FSize) const;
  void SetupStandard();
  // Bit 1: widths fitted to WT in proportion, frame extents follow; bit 2: client size and page size follow.
  virtual void SetupCadres(int Opt);
  int XCadre(int NoCol) const;
  int YCadre(int NoLig) const;
  void IntCellule(int NoCol, int NoLig);
  // Row (column) under a point of the canvas: 0 above (left of) the table, at most NLig + 1 (NCol + 1).
  int NoLigClicked(int X, int Y) const;
  int NoColClicked(int X, int Y) const;
  // Sets the number of columns (rows) and sizes the boundary arrays (new boundaries zeroed).
  void SetNCol(int aNCol);
  void SetNLig(int aNLig);

  // ---- Painting and exports
  virtual void Paint();
  // Comment lines in the export modes, then Paint; the last exported line is completed.
  virtual void PaintFichier();
  void ClearClient(TColor Color);
  void TextCell(std::string_view Text, int NoCol, int NoLig, int aPosText = kColumnPosText, bool aHighlight = false);
  // PosH 0 left, 1 centred, 2 right aligned at X; WriteF (exports) 1 the text as a line, 2 without line end.
  void TextOutTab(int PosH, int WriteF, int X, int Y, std::string_view Texte);
  void CopyToClipBoard(char aSepar);
  // aSepar '\0': the thread's list separator.
  std::string CopyToString(char aSepar);
  // Writes the export to a new file (replaced atomically). Returns the file error code (0 on success).
  int16_t CopyToFile(const std::string& aFileName, char aSepar);

  // ---- Date and column paging
  void SetScrollBar(int Esp, int Larg, int LigDeb, int LigFin);
  void SetHScrollBar(int Esp, int Larg, int ColDeb, int ColFin);
  void SetRangeDate(int Mois);
  virtual void OnChangeScrollBar();
  virtual void OnChangeHScrollBar();
  void OnClickNextMonth();
  void OnClickPrecMonth();

  // ---- Image copy and report
  // Multiplies the boundaries (all but MaxWidth), XT, YT, WT, HT, Interligne, XP[1..19] and YP[1..19] by the
  // factor, rounded.
  void ScaleGeometry(double aFactor);
  TTableGeometry SaveGeometry() const;
  void RestoreGeometry(const TTableGeometry& aGeometry);
  // Renders the table at aDPI (96: the screen) into an image of aWidth x aHeight screen pixels, narrowed to the
  // table plus a margin of XT, and puts it on the clipboard through the target. The table's geometry, target and
  // seams are then exactly as before, and it is painted again. False when no image could be made or published.
  bool CopyClipbImage(int aWidth, int aHeight, int aDPI, TTableImageTarget& aTarget);
  // The image size (pixels) of the copy at a scaling, from the scaled geometry (steps of CopyClipbImage).
  void ImageCopySize(int aWidth, int aHeight, int& aImageW, int& aImageH) const;
  // The scale of a printed table: aScale when above 0, else -aScale times the ratio of the printable width
  // (page width less the margins, mm) to the table's width PageX (mm).
  static double PrintScaling(double aScale, double aPageWidth, double aMargeG, double aMargeD, double aPageX);
  // The report's x position (mm) at which a table aWidthMm wide starts: aTypePosX 2 centred on the page, 3 right
  // aligned with the margin aXPos, 5 centred on aXPos, 6 ending at aXPos, any other value starting at aXPos.
  static double PrintPlaceX(int aTypePosX, double aPageWidth, double aWidthMm, double aXPos);
  const std::string& GetPrintTitle() const { return PrtTitle; }
  void InvalidateTab();
  std::string DisplayStr(int aOptions) const;

  // Boundary k (1-based) of the columns (rows), or a zero boundary outside the arrays.
  const TCellule& Col(int k) const;
  const TCellule& Lig(int k) const;

  // ---- Fields
  std::string Caption;  // the dialog's caption (tmForm)
  tTablMode TablMode = tmForm;
  std::string TitTab1, TitTab2;
  double PageX = 0, PageY = 0;
  double Scaling = 1;
  double DimPixX = 0, DimPixY = 0;
  int16_t XPMax = 0, YPMax = 0;
  int XClient = 0, YClient = 0;
  int WClient = 0, HClient = 0;
  int XT = 10, YT = -1;
  int WT = 0, HT = 208;
  int Interligne = 16;
  int FontSizeStd = 10;
  int XP[21] = {};  // 1..20
  int YP[21] = {};
  int NCol = 3, NLig = 13;
  std::vector<TCellule> Colonne;  // 1..NCol + 1
  std::vector<TCellule> Ligne;    // 1..NLig + 1
  TTableRect CellRect;
  char CarAlign = '\0';
  TColor ColorTitre = kTableDefaultColor, ColorCell = kTableDefaultColor, ColorClient = kTableDefaultColor;
  TTableRect InvRect, InvHRect;
  tVarAcc VarStepTab = vaNone;
  int StepValueTab = 1;
  TDate DateDebTab = kDefaultDate;
  TDate DateDebRange = kDefaultDate, DateFinRange = kDefaultDate;
  int ColDebRange = 1;
  TTableScrollBar ScrollBar, HScrollBar;
  TTableMonthButtons MonthButtons;
  bool PrintON = false;
  int NPaint = 0;
  double EchellePr = 1;
  double DimPixPrEff = 0;
  int NLigPage = 48, NPages = 1;
  uint8_t WriteON = kTabDraw;
  uint8_t WriteOpt = 0;
  std::string NomFTab = "Table0.CSV";
  std::string CheminTab;
  std::string CommTab1, CommTab2;
  TDOSStr* FichierTab = nullptr;  // mode 1: the open output stream, given by the caller (not owned)
  TClipBStr* ClipBTab = nullptr;  // modes 2, 3
  std::string TabString;          // mode 4
  TDate DateMinW = kDefaultDate, DateMaxW = kDefaultDate, DateDebW = kDefaultDate, DateFinW = kDefaultDate;
  std::string Separateur = ";";
  int NoLigA = 0, NoColA = 0;
  bool ClearFond = true;
  int PrtTypePosX = 2;
  std::string PrtTitle;
  bool fPrintTitle = false;
  // Size of the report page in printer pixels (tmPrint; 0 when unknown).
  int PagePixW = 0, PagePixH = 0;

 protected:
  // Starts an export: the line state is reset.
  void BeginExport();
  // Writes the pending exported line (file and clipboard modes).
  void FlushExportLine();

 private:
  void ExportCell(std::string_view Text, int NoCol, int NoLig);
  void EmitLine(const std::string& text, bool lineEnd);
  int AddUnits(TDate& date, int n) const;
  int UnitDiff(const TDate& a, const TDate& b) const;

  TFixedWidthTextMeasure fOwnMeasure;
  TTextMeasure* fMeasure = &fOwnMeasure;
  // File and clipboard exports: the line being built (cells of row NoLigA, or free text written without line
  // end) is written when the next line starts, so a row's cells end up on one line. The stream cannot step back
  // over a line end it wrote (its writing is a save replaced whole at the close, in UTF-16 a line end is not two
  // bytes), so the line is completed before it is written.
  std::string fExportLine;
  bool fExportRowOpen = false;
};

}  // namespace tarvik
