/*
 * Works out the sizes, colours, wire styles, texts, control states and camera values for the
 * circuit tree and the printable diagram; it draws nothing and keeps no state of its own. A node
 * is first reduced to a row kind, and height, colour, symbol and texts follow from that kind.
 * Horizontal geometry is chained from right to left: the root row yields a LeftInputWire, which is
 * passed in as the parent's wire for the rows below it, so a parent has to be computed before its
 * children. The last functions turn zoom and scroll positions into camera coordinates and a scale.
 */
#include "ui/gridsystem/circuit_form_rules.h"

#include <algorithm>
#include <cmath>

#include "project/circuit/circuit_builder.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

// Null and any kind not listed give rkUnrecognized. The text functions below rely on this: they
// dereference the node only in cases that a null node cannot reach.
TCircuitRowKind CircuitRowKind(const TCircuitNode* aNode) {
  if (aNode == nullptr) return TCircuitRowKind::rkUnrecognized;
  switch (aNode->Kind()) {
    case TCircuitNodeKind::ckInjectionPoint:
      return TCircuitRowKind::rkInjectionPoint;
    case TCircuitNodeKind::ckTransformer:
      return TCircuitRowKind::rkTransformer;
    case TCircuitNodeKind::ckInverter:
      return TCircuitRowKind::rkInverter;
    case TCircuitNodeKind::ckMPPT:
      return TCircuitRowKind::rkMPPT;
    case TCircuitNodeKind::ckString:
      return TCircuitRowKind::rkString;
    case TCircuitNodeKind::ckCombinerBox:
      return TCircuitRowKind::rkCombinerBox;
    default:
      return TCircuitRowKind::rkUnrecognized;
  }
}

int CircuitRowHeight(TCircuitRowKind aKind) {
  return aKind == TCircuitRowKind::rkTransformer || aKind == TCircuitRowKind::rkInverter ? 36 : 24;
}

TRgb CircuitRowTextColor(TCircuitRowKind aKind) {
  switch (aKind) {
    case TCircuitRowKind::rkInjectionPoint:
      return {255, 0, 0};
    case TCircuitRowKind::rkTransformer:
      return {0, 255, 255};
    case TCircuitRowKind::rkInverter:
      return {51, 204, 56};
    case TCircuitRowKind::rkMPPT:
      return {255, 140, 0};
    case TCircuitRowKind::rkString:
      return {129, 167, 228};
    case TCircuitRowKind::rkCombinerBox:
      return {195, 195, 195};
    default:
      return {128, 128, 128};
  }
}

// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4. The
// value must fit an int.
int RoundEven(double aValue) { return static_cast<int>(std::nearbyint(aValue)); }

namespace {
// Symbol width and height as a share of the row's height.
void SymbolSize(TCircuitRowKind aKind, int h, double& bWidth, double& bHeight) {
  // This share stays in force for kinds without a case of their own.
  double side = 0.9 * h;
  switch (aKind) {
    case TCircuitRowKind::rkInjectionPoint:
      side = 0.6 * h;
      break;
    case TCircuitRowKind::rkTransformer:
      side = 0.8 * h;
      break;
    case TCircuitRowKind::rkInverter:
    case TCircuitRowKind::rkMPPT:
      side = 0.7 * h;
      break;
    case TCircuitRowKind::rkCombinerBox:
      side = 0.6 * h;
      break;
    case TCircuitRowKind::rkString:
      // A string is the one symbol that is not square, so it returns before the shared assignment:
      // a height of 24 gives 72 by 15.6.
      bWidth = 3 * h;
      bHeight = 0.65 * h;
      return;
    default:
      break;
  }
  bWidth = bHeight = side;
}
}  // namespace

// The output wire has no length here, as it ends on the symbol's right edge. With height 24 and
// right edge 200 the symbol is 14.4 wide, RightSymbol is 197, LeftSymbol 183, LeftInputWire 171
// and Top 5.
TCircuitRowGeometry CircuitRootGeometry(int aHeight, int aContentRight) {
  TCircuitRowGeometry g;
  SymbolSize(TCircuitRowKind::rkInjectionPoint, aHeight, g.SymbolWidth, g.SymbolHeight);
  g.RightSymbol = g.RightOutputWire = RoundEven(aContentRight - 0.2 * g.SymbolWidth);
  g.LeftSymbol = RoundEven(g.RightSymbol - g.SymbolWidth);
  g.LeftInputWire = RoundEven(g.LeftSymbol - 0.5 * aHeight);
  g.Mid = RoundEven(aHeight / 2.0);
  g.Top = RoundEven((aHeight - g.SymbolHeight) / 2);
  return g;
}

TCircuitRowGeometry CircuitRowGeometry(TCircuitRowKind aKind, int aHeight, int aParentLeftInputWire) {
  if (aKind == TCircuitRowKind::rkInjectionPoint) {
    // An injection point below another row is drawn as the root would be, against its parent's bus.
    TCircuitRowGeometry g = CircuitRootGeometry(aHeight, aParentLeftInputWire);
    return g;
  }
  TCircuitRowGeometry g;
  SymbolSize(aKind, aHeight, g.SymbolWidth, g.SymbolHeight);
  g.RightOutputWire = aParentLeftInputWire;
  // Each edge starts from the one already rounded, so wires and symbol meet on the same pixel. An
  // inverter of height 36 below a wire at 171 gets RightSymbol 117, LeftSymbol 92 and
  // LeftInputWire 74.
  g.RightSymbol = RoundEven(g.RightOutputWire - 1.5 * aHeight);
  g.LeftSymbol = RoundEven(g.RightSymbol - g.SymbolWidth);
  g.LeftInputWire = RoundEven(g.LeftSymbol - 0.5 * aHeight);
  g.Mid = RoundEven(aHeight / 2.0);
  g.Top = RoundEven((aHeight - g.SymbolHeight) / 2);
  return g;
}

int CircuitSymbolCopies(TCircuitRowKind aKind, int32_t aNElements) {
  if (aKind == TCircuitRowKind::rkMPPT || aKind == TCircuitRowKind::rkInjectionPoint ||
      aKind == TCircuitRowKind::rkUnrecognized)
    return 1;
  // Stacked copies stop at three: 0 or 1 elements give one, 2 give two, 3 or more give three.
  return std::clamp(aNElements - 1, 0, 2) + 1;
}

int CircuitSymbolShift(TCircuitRowKind aKind) { return aKind == TCircuitRowKind::rkCombinerBox ? 3 : 4; }

// Copies of transformers, inverters and combiner boxes extend the stack to the left, so the edge
// moves by one shift for each extra copy: five inverters at 92 give 92 - 2 * 4 = 84. Strings keep
// their edge however many copies they have.
int CircuitLeftSymbolAfterDraw(TCircuitRowKind aKind, int32_t aNElements, int aLeftSymbol) {
  const int moved = aLeftSymbol - (CircuitSymbolCopies(aKind, aNElements) - 1) * CircuitSymbolShift(aKind);
  if (aKind == TCircuitRowKind::rkTransformer || aKind == TCircuitRowKind::rkInverter) return moved;
  if (aKind == TCircuitRowKind::rkCombinerBox && aNElements > 1) return moved;
  return aLeftSymbol;
}

int CircuitCopyTop(TCircuitRowKind aKind, int aTop, int aCopy) {
  const int shift = CircuitSymbolShift(aKind);
  // For strings, copy index 1 sits on aTop, which centres a stack of three; other kinds step down
  // from aTop. With aTop 10, indexes 0 to 2 give 6, 10, 14 for a string and 10, 14, 18 for an
  // inverter.
  return aKind == TCircuitRowKind::rkString ? aTop + (aCopy - 1) * shift : aTop + aCopy * shift;
}

TCircuitWirePen CircuitWirePen(TCurrent aCurrent, bool aCableDefined, bool aExpanded) {
  TCircuitWirePen p;
  p.Color = aCurrent == TCurrent::cuAC   ? TRgb{255, 0, 0}
            : aCurrent == TCurrent::cuDC ? TRgb{0, 0, 255}
                                         : TRgb{128, 0, 0};
  p.Width = aCableDefined ? 2 : 1;
  p.Dotted = !aExpanded;
  return p;
}

// Height 24 gives 7; height 36 would give 13 and is held at 10.
int CircuitCableLabelFontSize(int aHeight) { return std::clamp(RoundEven((aHeight - 2) / 2.0 - 4), 6, 10); }

std::string CircuitCableLengthText(const TCable& aCable) {
  const double r = aCable.Resistance();
  // The negated comparisons also catch NaN, so an undefined resistance or length yields an empty
  // text. A custom resistance hides the length too.
  if (!(std::abs(r) * 1000 > 0.001) || aCable.CustomResistance() || !(std::abs(aCable.Length()) > 1e-9)) return {};
  return ReStr(aCable.Length(), 0, 0) + " " + UName_m();
}

std::string CircuitRowSubArrayText(const TCircuitNode* aNode) {
  switch (CircuitRowKind(aNode)) {
    case TCircuitRowKind::rkInverter:
    case TCircuitRowKind::rkMPPT:
    case TCircuitRowKind::rkString:
      return aNode->SubArrayName;
    default:
      return {};
  }
}

std::string CircuitRowModelText(const TCircuitNode* aNode, const TCircuitBuilder* aBuilder) {
  switch (CircuitRowKind(aNode)) {
    case TCircuitRowKind::rkInverter:
      if (aBuilder == nullptr || aNode->SubArrayId <= 0) return {};
      return aBuilder->ComponentNames().GetInverterName(aNode->SubArrayId);
    case TCircuitRowKind::rkMPPT:
      if (aNode->NElements < 2) return T("OneMpptInput");
      return T("XXMpptInputs", {IntStr(aNode->NElements)});
    case TCircuitRowKind::rkString:
      if (aBuilder == nullptr || aNode->SubArrayId <= 0) return {};
      return aBuilder->ComponentNames().GetPVModuleName(aNode->SubArrayId);
    default:
      return {};
  }
}

std::string CircuitInverterPowerText(const TCircuitNode& aNode, const TCircuitBuilder* aBuilder) {
  if (aBuilder == nullptr) return {};
  const double kva = aBuilder->ComponentNames().GetInverterPnom(&aNode).Value;
  std::string s = ReStrCompact(kva, 1) + " " + UName_kVA();
  // The power is that of the name lookup, not multiplied; the count goes in front, as in "3 x".
  if (aNode.NElements >= 2) s = IntStr(aNode.NElements) + " x " + s;
  return s;
}

std::string CircuitStringsText(int32_t aNStrings) {
  // One has its own text; every other count, zero included, takes the plural.
  if (aNStrings == 1) return "1 " + T("String", toCapital);
  return T("XXStrings", {IntStr(aNStrings)}, toCapital);
}

std::string CircuitInvertersText(int32_t aNInverters) {
  if (aNInverters == 1) return "1 " + T("Inverter", toCapital);
  return T("XXInverters", {IntStr(aNInverters)}, toCapital);
}

std::string CircuitMultiplicityText(const TCircuitNode& aStringNode, const TCircuitBuilder* aBuilder) {
  if (aBuilder == nullptr || aStringNode.SubArrayId <= 0) return {};
  const int32_t r = aBuilder->GetStringMultiplicity(&aStringNode);
  // The trailing separator lets the result stand directly before another text; a multiplicity of
  // one adds nothing.
  return r > 1 ? IntStr(r) + " x " : std::string();
}

TCableControls CableControls(const TCable& aCable) {
  const TWire& w = aCable.WireType();
  const bool cr = aCable.CustomResistance();
  // A custom total resistance outranks the two finer settings: while it is on, both flags are
  // false, so their edit fields give way to labels even if the wire still has them set.
  const bool crpl = !cr && w.CustomResPerLength();
  const bool cres = !cr && w.Material() == wmCustomResistivity;
  const bool ccs = w.StdCrosSect() == scsCustom;
  TCableControls c;
  c.LengthEnabled = !cr;
  c.StdCrossEnabled = !cr && !crpl;
  c.CrossSectionEditEnabled = !cr && !crpl;
  c.CrossSectionEditVisible = ccs;
  c.CrossSectionLabelVisible = !ccs && IsAWGStdCrossect(w.StdCrosSect());
  c.CrossSectionUnitVisible = c.CrossSectionEditVisible || c.CrossSectionLabelVisible;
  c.ResistivityEditEnabled = !cr;
  c.ResistivityEditVisible = cres;
  c.ResistivityLabelVisible = !cres;
  c.CustomResPerLengthEnabled = !cr;
  c.ResPerLengthEditVisible = crpl;
  c.ResPerLengthLabelVisible = !crpl;
  c.ResistanceEditVisible = cr;
  c.ResistanceLabelVisible = !cr;
  return c;
}

std::vector<TCrossSectionEntry> CrossSectionEntries() {
  std::vector<TCrossSectionEntry> out;
  out.push_back({scsCustom, T("Custom", toCapital), false});
  out.push_back({scsNone, "ISO 60228", true});
  // The loop steps through enumerator values, so the sizes from first to last must stay
  // consecutive and in display order; the AWG loop needs the same.
  for (int s = scsISO60228_1; s <= scsISO60228_100000; ++s)
    out.push_back({static_cast<TStdCrossect>(s), StdCrossectName(static_cast<TStdCrossect>(s)), false});
  out.push_back({scsNone, "AWG", true});
  for (int s = scsAWG_0000; s <= scsAWG_17; ++s)
    out.push_back({static_cast<TStdCrossect>(s), StdCrossectName(static_cast<TStdCrossect>(s)), false});
  return out;
}

bool DiagramZoomInEnabled(int aZoom) { return aZoom < kDiagramZoomMax; }
bool DiagramZoomOutEnabled(int aZoom) { return aZoom > kDiagramZoomMin; }

// One call moves one step whatever the size of the delta, and stays within the limits.
int DiagramWheelZoom(int aZoom, int aWheelDelta) {
  if (aWheelDelta > 0 && aZoom < kDiagramZoomMax) return aZoom + 1;
  if (aWheelDelta < 0 && aZoom > kDiagramZoomMin) return aZoom - 1;
  return aZoom;
}

namespace {
double ScrollShare(int aPos) {
  // Maps the scroll range to -0.5 at the minimum, 0 in the middle and 0.5 at the maximum.
  return static_cast<double>(aPos - kDiagramScrollMin) / (kDiagramScrollMax - kDiagramScrollMin) - 0.5;
}
}  // namespace

double DiagramCameraX(int aPos, double aPaperCenterX) { return aPaperCenterX + ScrollShare(aPos) * 100; }

double DiagramCameraY(int aPos, int aZoom, double aPaperCenterY) {
  // The sign is reversed, so a higher scroll position lowers the camera's y. Travel grows with
  // zoom: at most 50 either side of the centre at zoom 15, 100 at zoom 30.
  return aPaperCenterY - ScrollShare(aPos) * 100 * aZoom / 15.0;
}

double DiagramPixelsPerMm(int aZoom, int aViewWidth, int aViewHeight, double aSheetWidth, double aSheetHeight) {
  // An empty view or sheet gives 1, which avoids a division by zero and a zero scale from an empty
  // view.
  if (!(aSheetWidth > 0) || !(aSheetHeight > 0) || aViewWidth <= 0 || aViewHeight <= 0) return 1;
  const double fit = std::min(aViewWidth / aSheetWidth, aViewHeight / aSheetHeight);
  // At kDiagramZoomStart the whole sheet just fits. A 297 by 210 sheet in a 594 by 630 view has
  // ratios 2 and 3, so the scale is 2, and twice that zoom gives 4.
  return fit * aZoom / kDiagramZoomStart;
}

}  // namespace tarvik::ui
