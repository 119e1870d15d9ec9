#include "plot/circuit/circuit_diagram.h"

#include <algorithm>
#include <cmath>

#include "project/array/main_array.h"

namespace tarvik {

namespace {
constexpr double kDiagChildrenDX = 40;     // from a node's input side to its children's outputs
constexpr double kDiagChildGap = 4;        // between the subtrees of two children
constexpr double kDiagLabelPt = 10;        // main labels
constexpr double kDiagLabelGap = 1.0583333333333331;  // 3 points between a symbol and its label
constexpr double kDiagTitlePt = 14;
constexpr double kDiagLegendRow = 4.5;

// Text extent estimate in mm: half the height per character, as the sheet's fonts give on average.
double DiagTextWidth(const std::string& s, double pt) { return 0.5 * pt * kMmPerPoint * static_cast<double>(s.size()); }
}  // namespace

TDiagramBox TDiagramBox::United(const TDiagramBox& o) const {
  const double top = std::max(Top, o.Top), right = std::max(Right, o.Right);
  const double bottom = std::min(Bottom(), o.Bottom()), left = std::min(Left(), o.Left());
  return {top, right, right - left, top - bottom};
}

double PaperShortSide(tPaperFormat f) {
  switch (f) {
    case pfA3: return 297;
    case pfA2: return 420;
    case pfA1: return 594;
    case pfUSLetter: return 216;
    case pfUSLegal: return 216;
    default: return 210;
  }
}
double PaperLongSide(tPaperFormat f) {
  switch (f) {
    case pfA3: return 420;
    case pfA2: return 594;
    case pfA1: return 841;
    case pfUSLetter: return 279;
    case pfUSLegal: return 356;
    default: return 297;
  }
}
double PaperWidth(tPaperFormat f, tPaperOrient o) { return o == poPortrait ? PaperShortSide(f) : PaperLongSide(f); }
double PaperHeight(tPaperFormat f, tPaperOrient o) { return o == poPortrait ? PaperLongSide(f) : PaperShortSide(f); }

double DiagramFitScale(const TDiagramBox& b, double dw, double dh, double titleH, double legendH) {
  double s = 1;
  if (b.Width > 0) s = std::min(s, (dw - 30) / b.Width);
  if (b.Height > 0) s = std::min(s, (dh - 30 - titleH - legendH) / b.Height);
  return s;
}

TTextSize DiagramPrintSize(tPaperFormat f, tPaperOrient o) {
  constexpr double kPxPerMm = 160.0 / 25.4;
  return {static_cast<int>(std::trunc(PaperWidth(f, o) * kPxPerMm)),
          static_cast<int>(std::trunc(PaperHeight(f, o) * kPxPerMm))};
}

TCircuitDiagram::TCircuitDiagram(const TCircuitBuilder& b) {
  if (const TSystemCircuit* c = b.Circuit()) {
    fFormat = c->PaperFormat;
    fOrient = c->PaperOrient;
  }
  fSheetWidth = PaperWidth(fFormat, fOrient);
  fSheetHeight = PaperHeight(fFormat, fOrient);
  const TComponentNameManager& names = b.ComponentNames();
  for (const std::string& id : names.Inverters())
    Legend.push_back({id, names.GetInverterName(id) + " (" + std::to_string(names.GetNTotInverter(id)) + ")"});
  for (const std::string& id : names.PVStrings())
    Legend.push_back({id, names.GetPVStringName(id) + " (" + std::to_string(names.GetNTotString(id)) + ")"});
  const bool legend = b.Circuit() == nullptr || b.Circuit()->ShowLegend;
  if (!legend) Legend.clear();
  fLegendHeight = Legend.empty() ? 0 : kDiagLegendRow * static_cast<double>(Legend.size() + 1);
  fTitleHeight = kDiagTitlePt * kMmPerPoint;
  Title = "Single-line diagram";
  const TCircuitNode* base = b.GetBaseNode();
  if (base == nullptr) return;
  // The nodes in depth-first order, so that a subtree is a run of indices.
  std::vector<std::pair<const TCircuitNode*, int32_t>> stack{{base, -1}};
  while (!stack.empty()) {
    auto [n, parent] = stack.back();
    stack.pop_back();
    TPlacedNode p;
    p.Node = n;
    p.Parent = parent;
    if (n->Kind() == TCircuitNodeKind::ckInjectionPoint) p.SymbolWidth = p.SymbolHeight = 10;
    p.Label = CircuitNodeLabel(b, *n);
    if (n->NElements > 1) p.Label = std::to_string(n->NElements) + " x " + p.Label;
    fNodes.push_back(std::move(p));
    const int32_t me = static_cast<int32_t>(fNodes.size()) - 1;
    for (auto it = n->Children().rbegin(); it != n->Children().rend(); ++it) stack.push_back({it->get(), me});
  }
  LayOut(0, 0, 0, false, fBox);
  fScale = DiagramFitScale(fBox, PaperDrawWidth(fSheetWidth), PaperDrawHeight(fSheetHeight), fTitleHeight,
                           fLegendHeight);
  // The diagram is centred across the sheet, and between the legend and the title down the sheet.
  fShiftX = fSheetWidth / 2 - fBox.CenterX() * fScale;
  const double low = fBox.Bottom() * fScale - 15 - fLegendHeight, high = fBox.Top * fScale + 15 + fTitleHeight + 5;
  fShiftY = fSheetHeight / 2 - (low + high) / 2;
}

// Places node aIndex with its output at (aX, aY) (its symbol's top at aY when aStartAtTop) and its subtree;
// returns the index after its subtree.
double TCircuitDiagram::LayOut(int32_t i, double x, double y, bool startAtTop, TDiagramBox& box) {
  TPlacedNode& me = fNodes[static_cast<size_t>(i)];
  if (startAtTop) y -= me.SymbolHeight / 2;
  me.X = x;
  me.Y = y;
  const double labelH = kDiagLabelPt * kMmPerPoint;
  const double labelW = DiagTextWidth(me.Label, kDiagLabelPt);
  TDiagramBox P{y + me.SymbolHeight / 2, x, me.SymbolWidth, me.SymbolHeight + kDiagLabelGap + labelH};
  if (labelW > P.Width) P = P.United({P.Top, x - me.SymbolWidth / 2 + labelW / 2, labelW, P.Height});
  const double cx = x - me.SymbolWidth - kDiagChildrenDX;
  size_t next = static_cast<size_t>(i) + 1;
  bool any = false, top = false;
  TDiagramBox C;
  std::vector<size_t> kids;
  while (next < fNodes.size() && fNodes[next].Parent == i) {
    kids.push_back(next);
    TDiagramBox K;
    const double cy = any ? C.Bottom() - kDiagChildGap : y;
    const size_t after = static_cast<size_t>(LayOut(static_cast<int32_t>(next), cx, cy, top, K));
    C = any ? C.United(K) : K;
    any = top = true;
    next = after;
  }
  if (any) {
    // The children centred on the node.
    const double ymax = fNodes[kids.front()].Y, ymin = fNodes[kids.back()].Y;
    const double dy = y - (ymax + ymin) / 2;
    for (size_t k = static_cast<size_t>(i) + 1; k < next; ++k) fNodes[k].Y += dy;
    C.Top += dy;
    P = P.United(C);
  }
  box = P;
  return static_cast<double>(next);
}

void TCircuitDiagram::Draw(TPlotCanvas& cv, double k) const {
  auto px = [&](double mm) { return static_cast<int>(std::lround(mm * k)); };
  auto pt = [&](double xs, double ys) { return TPixPoint{px(xs), px(fSheetHeight - ys)}; };
  const TCanvasPen savePen = cv.Pen;
  const TCanvasFont saveFont = cv.Font;
  cv.Pen = TCanvasPen{kClBlack, std::max(1, px(0.25)), TPenStyle::psSolid};
  // The sheet's frames: the outer one 5 mm in, the inner one 3 mm further.
  for (double m : {5.0, 8.0}) {
    const std::vector<TPixPoint> r{pt(m, m), pt(fSheetWidth - m, m), pt(fSheetWidth - m, fSheetHeight - m),
                                   pt(m, fSheetHeight - m), pt(m, m)};
    cv.Polyline(r);
  }
  cv.Font.Size = static_cast<int>(kDiagTitlePt);
  cv.Font.Bold = true;
  const TTextSize ts = cv.TextExtent(Title);
  const TPixPoint tp = pt(fSheetWidth / 2, fSheetHeight - 8 - 5);
  cv.TextOut(tp.X - ts.Width / 2, tp.Y, Title, 0);
  cv.Font.Bold = false;
  const double s = fScale;
  cv.Font.Size = std::max(1, static_cast<int>(std::lround(kDiagLabelPt * s)));
  for (const TPlacedNode& n : fNodes) {
    const double x = SheetX(n.X), y = SheetY(n.Y), w = n.SymbolWidth * s, h = n.SymbolHeight * s;
    // The symbol: a box with the kind's mark.
    const std::vector<TPixPoint> r{pt(x - w, y - h / 2), pt(x, y - h / 2), pt(x, y + h / 2), pt(x - w, y + h / 2),
                                   pt(x - w, y - h / 2)};
    cv.Polyline(r);
    if (n.Node->Kind() == TCircuitNodeKind::ckInverter) cv.Line(pt(x - w, y - h / 2), pt(x, y + h / 2));
    const TTextSize ls = cv.TextExtent(n.Label);
    const TPixPoint lp = pt(x - w / 2, y - h / 2 - kDiagLabelGap * s);
    cv.TextOut(lp.X - ls.Width / 2, lp.Y, n.Label, 0);
    if (n.Parent >= 0) {
      // The cable: across to the parent's column, up or down, then into the parent's input side.
      const TPlacedNode& p = fNodes[static_cast<size_t>(n.Parent)];
      const double xin = SheetX(p.X) - p.SymbolWidth * s, yin = SheetY(p.Y);
      const double xr = xin - 10 * s;
      cv.Pen.Width = std::max(1, px(n.Node->CableDefined() ? 0.5 : 0.35));
      const std::vector<TPixPoint> c{pt(x, y), pt(xr, y), pt(xr, yin), pt(xin, yin)};
      cv.Polyline(c);
      cv.Pen.Width = std::max(1, px(0.25));
    }
  }
  if (!Legend.empty()) {
    cv.Font.Size = 8;
    double y = 8 + fLegendHeight - kDiagLegendRow;
    for (const auto& [id, name] : Legend) {
      const TPixPoint a = pt(8 + 3, y);
      cv.TextOut(a.X, a.Y, id + ": " + name, 0);
      y -= kDiagLegendRow;
    }
    cv.Line(pt(8, 8 + fLegendHeight), pt(fSheetWidth - 8, 8 + fLegendHeight));
  }
  cv.Pen = savePen;
  cv.Font = saveFont;
}

}  // namespace tarvik
