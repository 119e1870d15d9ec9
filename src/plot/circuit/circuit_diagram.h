#pragma once
// The single-line diagram of a system circuit, in millimetres of the printed sheet with Y upwards: the strings at
// the left, the injection point at the right. Each node draws its symbol with its label below it and the cables
// from its children, which stand in a column to its left, stacked downwards 4 mm apart and centred on it. The
// diagram is scaled down (never up) to fit the sheet's frame with 15 mm free on each side, below a title and
// above the legend of component identifiers.
#include <string>
#include <vector>

#include "plot/engine/canvas.h"
#include "project/circuit/circuit_builder.h"
#include "project/circuit/system_circuit.h"

namespace tarvik {

struct TDiagramBox {
  double Top = 0, Right = 0, Width = 0, Height = 0;
  double Bottom() const { return Top - Height; }
  double Left() const { return Right - Width; }
  double CenterX() const { return Right - Width / 2; }
  // The smallest box holding both.
  TDiagramBox United(const TDiagramBox& aOther) const;
};

// Sheet sizes in mm: short and long side; portrait gives the short side as width.
double PaperShortSide(tPaperFormat aFormat);
double PaperLongSide(tPaperFormat aFormat);
double PaperWidth(tPaperFormat aFormat, tPaperOrient aOrient);
double PaperHeight(tPaperFormat aFormat, tPaperOrient aOrient);
// The area inside the sheet's inner frame: 8 mm in from each edge.
inline double PaperDrawWidth(double aWidth) { return aWidth - 16; }
inline double PaperDrawHeight(double aHeight) { return aHeight - 16; }
// The scale that fits a diagram box on the sheet, never above 1.
double DiagramFitScale(const TDiagramBox& aBox, double aDrawWidth, double aDrawHeight, double aTitleHeight,
                       double aLegendHeight);
// The pixel size of the printed sheet at 160 pixels per inch.
TTextSize DiagramPrintSize(tPaperFormat aFormat, tPaperOrient aOrient);

inline constexpr double kMmPerPoint = 0.35277777777777775;

class TCircuitDiagram {
 public:
  // Lays out the builder's tree (call UpdateCircuit first); the builder must outlive the diagram.
  explicit TCircuitDiagram(const TCircuitBuilder& aBuilder);

  // The layout of every node: its origin (middle of its output side) and the box of its subtree, in mm of the
  // unscaled diagram whose root output is at (0, 0).
  struct TPlacedNode {
    const TCircuitNode* Node = nullptr;
    int32_t Parent = -1;  // index in Nodes
    double X = 0, Y = 0;
    double SymbolWidth = 7, SymbolHeight = 7;
    std::string Label;
  };
  const std::vector<TPlacedNode>& Nodes() const { return fNodes; }
  const TDiagramBox& Box() const { return fBox; }
  double Scale() const { return fScale; }
  double SheetWidth() const { return fSheetWidth; }
  double SheetHeight() const { return fSheetHeight; }
  // Where a point of the unscaled diagram lands on the sheet (mm from the sheet's lower left corner).
  double SheetX(double aX) const { return aX * fScale + fShiftX; }
  double SheetY(double aY) const { return aY * fScale + fShiftY; }
  // A diagram fitted at a scale above 0.3 can be shown; the report prints it in any case.
  bool PrintingAllowed() const { return fScale > 0.3; }

  // Draws the sheet on a canvas of aPxPerMm pixels per millimetre (Y turned downwards).
  void Draw(TPlotCanvas& aCanvas, double aPxPerMm) const;

  std::string Title;
  std::vector<std::pair<std::string, std::string>> Legend;  // identifier, full name and total

 private:
  double LayOut(int32_t aIndex, double aX, double aY, bool aStartAtTop, TDiagramBox& aBox);
  std::vector<TPlacedNode> fNodes;
  TDiagramBox fBox;
  double fScale = 1, fShiftX = 0, fShiftY = 0, fSheetWidth = 210, fSheetHeight = 297;
  double fTitleHeight = 0, fLegendHeight = 0;
  tPaperFormat fFormat = pfA4;
  tPaperOrient fOrient = poPortrait;
};

}  // namespace tarvik
