#pragma once
// The single-line diagram of a system circuit, in millimetres of the printed sheet with Y upwards: the strings at
// the left, the injection point (the grid's meter) at the right. Each node draws the symbol of its kind with a main
// and a detailed label below it, and the cables from its children, which stand in a column to its left, stacked
// downwards 4 mm apart; grouped MPPT inputs get a dashed frame. The diagram is scaled down (never up) to fit the
// sheet's frame with 15 mm free on each side, below the title and above the title block (component identifiers,
// logo, project, variant, author and date). The sheet carries its two frames and the grid references (letters
// across, numbers down) that a reader uses to point at a place of the drawing.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "plot/engine/canvas.h"
#include "project/circuit/circuit_builder.h"
#include "project/circuit/system_circuit.h"
#include "util/tags/physical_quant.h"
#include "util/text/dates.h"

namespace tarvik {

// A box by its top, right edge and extents; all four NaN is the undefined box that unions ignore.
struct TDiagramBox {
  double Top = std::numeric_limits<double>::quiet_NaN(), Right = Top, Width = Top, Height = Top;
  static TDiagramBox Undefined() { return {}; }
  bool IsUndefined() const { return std::isnan(Top) || std::isnan(Right) || std::isnan(Width) || std::isnan(Height); }
  double Bottom() const { return Top - Height; }
  double Left() const { return Right - Width; }
  double CenterX() const { return Right - Width / 2; }
  // The smallest box holding both (an undefined one is ignored).
  void Union(const TDiagramBox& aOther);
  // Grows by the border on every side.
  void AddBorder(double aBorder);
  void Move(double aDX, double aDY) { Top += aDY, Right += aDX; }
  // Places the box by one of its edges or its middle, its extents kept.
  void SetBottom(double aY) { Top = aY + Height; }
  void SetLeft(double aX) { Right = aX + Width; }
  void SetCenterX(double aX) { Right = aX + Width / 2; }
  void SetCenterY(double aY) { Top = aY + Height / 2; }
};

// Sheet sizes in mm: short and long side; portrait gives the short side as width.
double PaperShortSide(tPaperFormat aFormat);
double PaperLongSide(tPaperFormat aFormat);
double PaperWidth(tPaperFormat aFormat, tPaperOrient aOrient);
double PaperHeight(tPaperFormat aFormat, tPaperOrient aOrient);
// The area inside the sheet's inner frame: 8 mm in from each edge.
inline double PaperDrawWidth(double aWidth) { return aWidth - 16; }
inline double PaperDrawHeight(double aHeight) { return aHeight - 16; }
// The sheet as the diagram places it: its lower left corner at (X, Y) in the frame of the scaled diagram (root
// output at the origin), its frames 5 mm and 8 mm in from its edges; the inner frame's edges are the borders.
struct TDiagramPaper {
  tPaperFormat Format = pfA4;
  tPaperOrient Orient = poNone;
  double X = 0, Y = 0;
  double Width() const { return PaperWidth(Format, Orient); }
  double Height() const { return PaperHeight(Format, Orient); }
  double DrawWidth() const { return PaperDrawWidth(Width()); }
  double DrawHeight() const { return PaperDrawHeight(Height()); }
  double CenterX() const { return X + Width() / 2; }
  double CenterY() const { return Y + Height() / 2; }
  void SetCenterY(double aY) { Y = aY - Height() / 2; }
  double LeftBorder() const { return X + 5 + 3; }
  double RightBorder() const { return X + Width() - 5 - 3; }
  double BottomBorder() const { return Y + 5 + 3; }
  double DYTopBorder() const { return Height() - 5 - 3; }
  double TopBorder() const { return Y + DYTopBorder(); }
};
// The scale that fits a diagram box on the sheet, never above 1.
double DiagramFitScale(const TDiagramBox& aBox, double aDrawWidth, double aDrawHeight, double aTitleHeight,
                       double aLegendHeight);
// The pixel size of the printed sheet at 160 pixels per inch.
TTextSize DiagramPrintSize(tPaperFormat aFormat, tPaperOrient aOrient);

inline constexpr double kMmPerPoint = 0.35277777777777775;

// Text placement on the sheet: alignment of X and layout of Y.
enum class TDiagramAlign : uint8_t { daLeft, daCenter, daRight };
enum class TDiagramLayout : uint8_t { dlTop, dlCenter, dlBottom };

struct TDiagramText {
  std::string Text;  // lines split at "\n"
  double X = 0, Y = 0;
  double Size = 10;  // points
  TDiagramAlign Align = TDiagramAlign::daCenter;
  TDiagramLayout Layout = TDiagramLayout::dlTop;
  bool Bold = false;
  // Height in mm of the text's lines at its size, and an estimate of its width (the sheet's fonts average half
  // their height per character); the box by alignment and layout.
  double HeightMm() const;
  double WidthMm() const;
  TDiagramBox Box() const;
};

// What the title block shows besides the identifiers; the caller fills it (the report from its settings, the
// command line from the project).
struct TCircuitTitleBlock {
  std::string Project, Variant, Author, Date;
  std::string LogoPlaceholder;             // written in the logo cell instead of the logo (the dialog's view)
  std::shared_ptr<const TPlotImage> Logo;  // drawn in the logo cell without a placeholder, its proportions kept
};

// The title block's project and variant lines and date: the project's comment (its file name when the comment names
// a file with its folder, the project file's name when there is no comment), the variant file's extension in upper
// case, " : " and the variant's comment, and the date as dd/mm/yy.
void SetCircuitTitleTexts(TCircuitTitleBlock& bBlock, std::string_view aProjectFile, std::string_view aProjectComment,
                          std::string_view aVariantFile, std::string_view aVariantComment, const TDate& aDate);
// The same for the variant whose main array the builder's circuit belongs to (only the date without one).
void SetCircuitTitleTexts(TCircuitTitleBlock& bBlock, const TCircuitBuilder& aBuilder, const TDate& aDate);

// What a diagram shows of each node besides its symbol: its main label (component or sub-array) and its detailed
// label (counts and ratings). The report and the command line show both; the circuit window lets the user choose.
// Children may also be centred on their parent instead of hanging from it. The inverter is a square split by its
// diagonal with "DC" and "AC" (isText), "=" and "~" (isStandard) or nothing (isOld) in its halves; the injection
// point the grid's meter (ipsCounter) or an arrow into the grid, filled (ipsArrow) or empty (ipsStandard).
enum TInverterSymbol : uint8_t { isText, isStandard, isOld };
enum TIPSymbol : uint8_t { ipsArrow, ipsStandard, ipsCounter };
// For laying out by eye, the boxes of the layout may be drawn: each label's in blue, each node's (symbol and labels)
// in red and each subtree's in green. Every line of the nodes and cables may be drawn thicker or thinner by a
// factor, and the symbols and label backgrounds filled with another colour than white.
struct TDiagramDisplay {
  bool ShowMainLabels = true;
  bool ShowDetailedLabels = true;
  bool CenterChildren = false;
  TInverterSymbol InverterSymbol = isText;
  TIPSymbol IPSymbol = ipsCounter;
  bool ShowBoundingBoxes = false;
  double LineWidthFactor = 1.0;
  TPlotColor BackgroundColor = kClWhite;
};

class TCircuitDiagram {
 public:
  // Lays out the builder's tree (call UpdateCircuit first); the builder must outlive the diagram.
  explicit TCircuitDiagram(const TCircuitBuilder& aBuilder, const TDiagramDisplay& aDisplay = {});
  // The diagram of the array's circuit as it stands now: the builder's UpdateCircuit first (what it found is the
  // circuit window's to tell, not the diagram's), then the layout.
  static std::unique_ptr<TCircuitDiagram> Build(TCircuitBuilder& aBuilder, const TDiagramDisplay& aDisplay = {});

  // The layout of every node, depth first (a subtree is the run of indices [index, End)): its origin (the middle
  // of its output side) in mm of the unscaled diagram whose root output is at (0, 0), the number of symbols drawn
  // one behind the other for a node of several components, the cable entries on its input side, its labels
  // (positions relative to its origin) and, for grouped MPPT inputs, the dashed frame (relative to its origin).
  struct TPlacedNode {
    const TCircuitNode* Node = nullptr;
    int32_t Parent = -1;
    int32_t End = 0;
    double X = 0, Y = 0;
    int32_t NSymbols = 1;
    bool Hidden = false;
    double DXCableIn = 0, VCableTop = 0, VCableStep = 0;
    std::string MainLabel, DetailedLabel;
    std::vector<TDiagramText> Labels;
    TDiagramBox Frame;
    std::string FrameLabel;
    // The layout's boxes when they are shown (relative to its origin); a subtree's stays around its children.
    struct TDebugBox {
      TDiagramBox Box;
      TPlotColor Color = kClBlack;
      bool Subtree = false;
    };
    std::vector<TDebugBox> DebugBoxes;
  };
  const std::vector<TPlacedNode>& Nodes() const { return fNodes; }
  const TDiagramBox& Box() const { return fBox; }
  double Scale() const { return fScale; }
  double SheetWidth() const { return fPaper.Width(); }
  double SheetHeight() const { return fPaper.Height(); }
  // The sheet placed under the scaled diagram (the inverse of the diagram's place on the sheet).
  const TDiagramPaper& Paper() const { return fPaper; }
  // The sheet's middle in the scaled diagram's frame, where a camera looking at the whole sheet stands.
  double PaperCenterX() const { return fPaper.CenterX(); }
  double PaperCenterY() const { return fPaper.CenterY(); }
  double TitleHeight() const { return fTitleHeight; }
  double LegendHeight() const { return fLegend ? fInfoBoxHeight + 30 : 0; }
  // Where a point of the unscaled diagram lands on the sheet (mm from the sheet's lower left corner).
  double SheetX(double aX) const { return aX * fScale + fShiftX; }
  double SheetY(double aY) const { return aY * fScale + fShiftY; }
  // A diagram fitted at a scale above 0.3 can be shown; the report prints it in any case.
  bool PrintingAllowed() const { return fScale > 0.3; }

  // Draws the sheet on a canvas of aPxPerMm pixels per millimetre (Y turned downwards), its upper left corner at
  // the pixel (aOriginX, aOriginY).
  void Draw(TPlotCanvas& aCanvas, double aPxPerMm, int aOriginX = 0, int aOriginY = 0) const;

  std::string Title;
  TCircuitTitleBlock TitleBlock;
  // The identifier column and the name column of the title block's table: modules, inverters, then strings, with a
  // separator after the modules and after the inverters (the Y of each, from the block's top, in Separators).
  struct TLegendRow {
    std::string Id, Name;
  };
  std::vector<TLegendRow> Legend;
  std::vector<double> Separators;

 private:
  TDiagramBox PositionNodes(int32_t aIndex, double aX, double aY, bool aStartAtTop);
  // Moves the node's children (with their subtrees) and its MPPT frame, not the node.
  void ShiftChildren(int32_t aIndex, double aDY);
  void LayOutLegend();
  void DrawNode(class TDiagramPainter& aPainter, const TPlacedNode& aNode) const;
  void DrawCables(class TDiagramPainter& aPainter, int32_t aIndex) const;
  void DrawLegend(class TDiagramPainter& aPainter) const;

  const TComponentNameManager* fNames = nullptr;
  std::vector<TPlacedNode> fNodes;
  TDiagramBox fBox;
  double fScale = 1, fShiftX = 0, fShiftY = 0, fSheetWidth = 210, fSheetHeight = 297;
  TDiagramPaper fPaper{pfA4, poPortrait};
  double fTitleHeight = 0;
  bool fLegend = true;
  bool fCenterChildren = false;
  bool fShowBoxes = false;
  bool fShowDetailed = true;
  double fLineFactor = 1.0;
  TPlotColor fBackground = kClWhite;
  TInverterSymbol fInverterSymbol = isText;
  TIPSymbol fIPSymbol = ipsCounter;
  double fInfoBoxHeight = 6, fInfoBoxWidth = 12;
  std::vector<TDiagramText> fLegendTexts;  // identifier and name columns, from the block's upper left corner
};

}  // namespace tarvik
