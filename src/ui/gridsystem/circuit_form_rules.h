#pragma once
// What the circuit window computes, without a window: the rows of its tree (kind, height, colours, texts) and the
// geometry of the single-line drawing each row paints in its cell, the enabling of the cable's controls, the
// camera and zoom of the printable diagram, and the texts of values with their units.
//
// The drawing runs right to left: the injection point at the cell's right edge, each level of children further to
// the left. A row's output wire meets its parent's input bus, so a row's geometry follows from its parent's.
// Positions are pixels of the cell; h is the row's height, mid = Round(h / 2), halves to even.
#include <cstdint>
#include <string>
#include <vector>

#include "project/circuit/circuit_node.h"
#include "project/circuit/wire.h"

namespace tarvik {
class TCircuitBuilder;
}

namespace tarvik::ui {

enum class TCircuitRowKind : uint8_t { rkInjectionPoint, rkTransformer, rkInverter, rkMPPT, rkString, rkCombinerBox,
                                       rkUnrecognized };
TCircuitRowKind CircuitRowKind(const TCircuitNode* aNode);

struct TRgb {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TRgb&) const = default;
};

// Row height in pixels and the colour of its Model text.
int CircuitRowHeight(TCircuitRowKind aKind);
TRgb CircuitRowTextColor(TCircuitRowKind aKind);
// Nearest integer, halves to even.
int RoundEven(double aValue);

struct TCircuitRowGeometry {
  int LeftSymbol = 0, RightSymbol = 0, LeftInputWire = 0, RightOutputWire = 0;
  double SymbolWidth = 0, SymbolHeight = 0;  // the symbol's size before rounding (a circle or square: both alike)
  int Mid = 0, Top = 0;                      // the row's middle and the centred symbol's top
};
// The root (injection point) against the content's right edge; every other row against its parent's input bus.
TCircuitRowGeometry CircuitRootGeometry(int aHeight, int aContentRight);
TCircuitRowGeometry CircuitRowGeometry(TCircuitRowKind aKind, int aHeight, int aParentLeftInputWire);

// A row standing for several elements draws its symbol up to three times, each copy shifted left and down.
int CircuitSymbolCopies(TCircuitRowKind aKind, int32_t aNElements);
int CircuitSymbolShift(TCircuitRowKind aKind);
// Where the input wire starts once the copies are drawn: transformers and inverters (and combiner boxes of several
// elements) move it to the leftmost copy.
int CircuitLeftSymbolAfterDraw(TCircuitRowKind aKind, int32_t aNElements, int aLeftSymbol);
// Top of copy i (strings sit one shift higher than the others).
int CircuitCopyTop(TCircuitRowKind aKind, int aTop, int aCopy);

struct TCircuitWirePen {
  TRgb Color;
  int Width = 1;
  bool Dotted = false;
  bool operator==(const TCircuitWirePen&) const = default;
};
// Maroon without current, red AC, blue DC; width 2 for a cable with a resistance; dotted when not expanded.
TCircuitWirePen CircuitWirePen(TCurrent aCurrent, bool aCableDefined, bool aExpanded);
// Font size of the cable length written above an output wire: Round((h - 2) / 2 - 4), 6 to 10.
int CircuitCableLabelFontSize(int aHeight);
// The length over an output wire ("12 m"); empty when the cable has no resistance, is a custom resistance or has
// no length.
std::string CircuitCableLengthText(const TCable& aCable);

// The row's texts: Sub-Array column and Model column.
std::string CircuitRowSubArrayText(const TCircuitNode* aNode);
std::string CircuitRowModelText(const TCircuitNode* aNode, const TCircuitBuilder* aBuilder);
// Labels drawn beside a symbol: an inverter's power ("2 x 50 kVA"), combiner boxes ("3 Combiners"), MPPT inputs
// ("4 x"), strings ("1 String", "12 strings") and the multiplicity of a string row ("3 x "; empty at 1).
std::string CircuitInverterPowerText(const TCircuitNode& aNode, const TCircuitBuilder* aBuilder);
std::string CircuitStringsText(int32_t aNStrings);
std::string CircuitMultiplicityText(const TCircuitNode& aStringNode, const TCircuitBuilder* aBuilder);

// ---- The cable's controls ----
struct TCableControls {
  bool LengthEnabled = false;
  bool StdCrossEnabled = false;  // section list and material list
  bool CrossSectionEditEnabled = false, CrossSectionEditVisible = false, CrossSectionLabelVisible = false,
       CrossSectionUnitVisible = false;
  bool ResistivityEditEnabled = false, ResistivityEditVisible = false, ResistivityLabelVisible = false;
  bool CustomResPerLengthEnabled = false;
  bool ResPerLengthEditVisible = false, ResPerLengthLabelVisible = false;
  bool ResistanceEditVisible = false, ResistanceLabelVisible = false;
};
TCableControls CableControls(const TCable& aCable);
// The entries of the section list: its value and its text ("Custom", the ISO heading, "1.5 mm²", "AWG", "0000 AWG").
struct TCrossSectionEntry {
  TStdCrossect Value;
  std::string Text;
  bool Heading = false;
};
std::vector<TCrossSectionEntry> CrossSectionEntries();

// ---- The printable diagram's camera ----
inline constexpr int kDiagramZoomMin = 10, kDiagramZoomMax = 100, kDiagramZoomStart = 17, kDiagramZoomStep = 2;
inline constexpr int kDiagramScrollMin = -100, kDiagramScrollMax = 100;
bool DiagramZoomInEnabled(int aZoom);
bool DiagramZoomOutEnabled(int aZoom);
// The zoom after a wheel turn (one step up for a positive turn, down for a negative one, within the limits).
int DiagramWheelZoom(int aZoom, int aWheelDelta);
// The point of the sheet (mm) the view is centred on, from the scroll positions, the zoom and the sheet's centre.
double DiagramCameraX(int aPos, double aPaperCenterX);
double DiagramCameraY(int aPos, int aZoom, double aPaperCenterY);
// Pixels per mm: at the start zoom the whole sheet fits the view.
double DiagramPixelsPerMm(int aZoom, int aViewWidth, int aViewHeight, double aSheetWidth, double aSheetHeight);

}  // namespace tarvik::ui
