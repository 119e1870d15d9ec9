#include "plot/circuit/circuit_diagram.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <numbers>

#include "project/array/main_array.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "util/core/system_folders.h"
#include "util/core/texts.h"
#include "util/text/units.h"

namespace tarvik {

namespace {
constexpr double kChildGap = 4;  // between the subtrees of two children
constexpr double kMainLabelPt = 10, kDetailedLabelPt = 8, kTitlePt = 24, kGridPt = 6, kInfoPt = 10;
constexpr double kMainLabelGap = 1.0583333333333331;      // 3 points between a symbol and its main label
constexpr double kDetailedLabelGap = 0.8466666666666666;  // 2.4 points between the main and the detailed label
constexpr double kSymbolStep = 1.2;     // offset of each further symbol of a node of several components
constexpr double kTitleRowHeight = 30;  // logo, project and variant, author and date
// Line widths: the printed image is 160 pixels per inch, symbols and cables drawn 2 pixels wide (3 for a cable
// that is defined), the sheet's frames 1 pixel.
constexpr double kPixelMm = 25.4 / 160;
constexpr double kSymbolLineMm = 2 * kPixelMm, kCableLineMm = 3 * kPixelMm, kFrameLineMm = kPixelMm;
// Stipple patterns, one bit per printed pixel from the lowest: the MPPT group's frame and the modules between the
// two drawn of a string.
constexpr uint16_t kMPPTFramePattern = 0xCF3C, kStringPattern = 0xF0F0;
// The layout's boxes when shown ($00BBGGRR): labels blue, a node with its labels red, a subtree dark green.
constexpr TPlotColor kDebugLabelColor = 0xFF0000, kDebugNodeColor = 0x0000FF, kDebugSubtreeColor = 0x008000;

std::string Capital(std::string_view aKey) { return T(aKey, toCapital); }

int LineCount(const std::string& s) { return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

std::vector<std::string_view> CircuitSplitLines(std::string_view s) {
  std::vector<std::string_view> lines;
  size_t from = 0;
  for (size_t at; (at = s.find('\n', from)) != std::string_view::npos; from = at + 1) {
    std::string_view l = s.substr(from, at - from);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.push_back(l);
  }
  lines.push_back(s.substr(from));
  return lines;
}

size_t Utf8Length(std::string_view s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// What a node kind's symbol takes (its right edge on the node's output side, X = 0) and how its children and
// cables stand against it.
struct TSymbolMetrics {
  double Top = 3.5, Width = 7, Height = 7;
  double DXCableIn = 7;            // incoming cables end this far left of the output side
  double Down = 3.5;               // the node's drop when it hangs from the Y it is given rather than centred on it
  double ChildrenDX = 40;          // from the input side to the children's output sides
  double FanMin = 5, FanMax = 15;  // range of the vertical cable runs left of the input side
  double CableSpread = 7;          // height over which the cable entries spread
};

bool HasMPPTChildren(const TCircuitNode& n) {
  const TCircuitNode* c = n.GetFirstChild();
  return c != nullptr && c->Kind() == TCircuitNodeKind::ckMPPT;
}

int32_t SymbolCount(const TCircuitNode& n) {
  const int32_t e = n.NElements;
  switch (n.Kind()) {
    case TCircuitNodeKind::ckTransformer:
      return e == 2 || e == 3 ? e : 1;
    case TCircuitNodeKind::ckInverter:
    case TCircuitNodeKind::ckMPPT:
    case TCircuitNodeKind::ckString:
      return e == 1 || e == 2 ? e : 3;
    default:
      return 1;
  }
}

TSymbolMetrics SymbolMetrics(const TCircuitNode& n, int32_t k, TIPSymbol ip) {
  TSymbolMetrics m;
  const double more = (k - 1) * kSymbolStep;
  switch (n.Kind()) {
    case TCircuitNodeKind::ckInjectionPoint:
      // The meter: 10 wide, 5 above and 10 below its output; the arrows 10 long, 5 or 10 high.
      if (ip == ipsArrow) m = {2.5, 10, 5, 10, 2.5, 40, 5, 15, 5};
      else if (ip == ipsStandard) m = {5, 10, 10, 10, 2.5, 40, 5, 15, 10};
      else m = {5, 10, 15, 10, 2.5, 40, 5, 15, 15};
      break;
    case TCircuitNodeKind::ckTransformer:
      m = {5, more + 15, more + 10, 15, 5, 40, 5, 15, 10};
      break;
    case TCircuitNodeKind::ckInverter:
      m = {5, more + 10, more + 10, 10, 5, 40, 5, 15, 10};
      // The MPPT inputs sit on the inverter's input side.
      if (HasMPPTChildren(n)) m.ChildrenDX = 0, m.FanMin = 0, m.FanMax = 0;
      break;
    case TCircuitNodeKind::ckMPPT:
      m = {0.5, 2, more + 1, 2, 0.5, 40, 5, 15, 1};
      break;
    case TCircuitNodeKind::ckString:
      m = {4, more + 50, more + 8, 15, 4, 40, 5, 15, 8};
      break;
    default:
      break;
  }
  return m;
}

std::string FormatNumber(const char* aFormat, double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, aFormat, v);
  return buf;
}

std::string MainLabel(const TCircuitNode& n, const TComponentNameManager& names, bool withPower) {
  switch (n.Kind()) {
    case TCircuitNodeKind::ckInjectionPoint:
      return Capital("InjectionPoint");
    case TCircuitNodeKind::ckTransformer:
      return Capital(static_cast<const TTransformerNode&>(n).IsHVTransformer ? "HVTransformer" : "MVTransformer");
    case TCircuitNodeKind::ckInverter: {
      std::string s = names.GetInverterShortId(n.SubArrayId);
      if (s.empty()) s = Capital("Inverter");
      if (n.NElements > 1) s = std::to_string(n.NElements) + (names.NInverterTypes() < 2 ? " " : " x ") + s;
      // The power in kVA belongs to the details, with its unit ("8 Inverter (40 kVA)").
      const double kva = names.GetInverterPnom(&n).Value * n.NElements;
      // An inverter without a known power shows none rather than "(0 kVA)".
      if (withPower && kva > 0) s += " (" + FormatNumber("%.0f", kva) + " " + TUnits::UName(uikVA) + ")";
      return s;
    }
    case TCircuitNodeKind::ckMPPT:
      return {};
    case TCircuitNodeKind::ckString: {
      std::string s = names.GetPVStringName(names.GetPVStringShortId(n.SubArrayId));
      if (n.NElements > 1) s += "\n" + std::to_string(n.NElements) + " " + Capital("Strings");
      return s;
    }
    case TCircuitNodeKind::ckCombinerBox:
      return Capital("Combiner") + (n.NElements > 1 ? " x " + std::to_string(n.NElements) : std::string());
    case TCircuitNodeKind::ckEmpty:
      return Capital("Node");
  }
  return {};
}

std::string DetailedLabel(const TCircuitNode& n) {
  if (n.Kind() != TCircuitNodeKind::ckInverter || !HasMPPTChildren(n)) return {};
  const int32_t k = static_cast<const TInverterNode&>(n).NMPPTs();
  return k > 1 ? "(" + std::to_string(k) + " MPPT)" : std::string();
}

// The transformer's output voltage as its quantity reads: in kV above 1000 V ("20 kV", "400 V").
std::string VoltageText(double v) {
  return v > 1000 ? TPhysicalQuant(v / 1000, uikV).ToString() : TPhysicalQuant(v, uiV).ToString();
}

// A text placed as the sheet's texts are: its position lifted by a quarter of a point per point of size, so that
// its glyphs stand on the line it is given.
TDiagramText NewText(double x, double y, std::string text, double size, TDiagramLayout layout, TDiagramAlign align) {
  TDiagramText t;
  t.Text = std::move(text);
  t.X = x;
  t.Y = y + size * 0.08819444444444444;
  t.Size = size;
  t.Layout = layout;
  t.Align = align;
  return t;
}
}  // namespace

// ---- boxes, sheets, texts ----

void TDiagramBox::Union(const TDiagramBox& o) {
  if (o.IsUndefined()) return;
  if (IsUndefined()) {
    *this = o;
    return;
  }
  const double top = std::max(Top, o.Top), right = std::max(Right, o.Right);
  const double bottom = std::min(Bottom(), o.Bottom()), left = std::min(Left(), o.Left());
  *this = {top, right, right - left, top - bottom};
}

void TDiagramBox::AddBorder(double b) {
  Width += 2 * b, Height += 2 * b;
  Top += b, Right += b;
}

double PaperShortSide(tPaperFormat f) {
  switch (f) {
    case pfA3:
      return 297;
    case pfA2:
      return 420;
    case pfA1:
      return 594;
    case pfUSLetter:
      return 216;
    case pfUSLegal:
      return 216;
    default:
      return 210;
  }
}
double PaperLongSide(tPaperFormat f) {
  switch (f) {
    case pfA3:
      return 420;
    case pfA2:
      return 594;
    case pfA1:
      return 841;
    case pfUSLetter:
      return 279;
    case pfUSLegal:
      return 356;
    default:
      return 297;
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

double TDiagramText::HeightMm() const {
  const int n = LineCount(Text);
  return (n + (n - 1) * 0.2) * 1.4 * Size * kMmPerPoint;
}

double TDiagramText::WidthMm() const {
  size_t w = 0;
  for (std::string_view l : CircuitSplitLines(Text)) w = std::max(w, Utf8Length(l));
  return 0.5 * Size * kMmPerPoint * static_cast<double>(w);
}

TDiagramBox TDiagramText::Box() const {
  const double w = WidthMm(), h = HeightMm();
  const double top = Layout == TDiagramLayout::dlTop ? Y : Layout == TDiagramLayout::dlCenter ? Y + h / 2 : Y + h;
  const double right = Align == TDiagramAlign::daLeft ? X + w : Align == TDiagramAlign::daRight ? X : X + w / 2;
  return {top, right, w, h};
}

void SetCircuitTitleTexts(TCircuitTitleBlock& b, std::string_view aProjectFile, std::string_view aProjectComment,
                          std::string_view aVariantFile, std::string_view aVariantComment, const TDate& aDate) {
  namespace fs = std::filesystem;
  const std::string comment(aProjectComment);
  // A comment is taken as a file name only when it names a folder: a dot in a plain title ("Farm v1.2") is no
  // extension to cut. Without a comment the project file's name fills the cell rather than leaving it empty.
  if (comment.empty())
    b.Project = fs::path(std::string(aProjectFile)).stem().string();
  else if (comment.find_first_of("/\\") != std::string::npos)
    b.Project = fs::path(comment).stem().string();
  else
    b.Project = comment;
  std::string ext = fs::path(std::string(aVariantFile)).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  b.Variant = ext.empty() ? std::string(aVariantComment) : ext + " : " + std::string(aVariantComment);
  // Day first unless the user's short dates put the month first.
  b.Date = DateStr(aDate, "dd/mm/yy", FormatHasMonthFirst(GetLocaleShortDateFormat()));
}

void SetCircuitTitleTexts(TCircuitTitleBlock& b, const TCircuitBuilder& aBuilder, const TDate& aDate) {
  const TMainArray* array = aBuilder.MainArray();
  const auto* v = array != nullptr ? dynamic_cast<const TVCalcul*>(array->GetParentObj()) : nullptr;
  if (v == nullptr) {
    b.Date = DateStr(aDate, "dd/mm/yy", FormatHasMonthFirst(GetLocaleShortDateFormat()));
    return;
  }
  // The project file shares the variant file's name; its comment is read from it when the variant holds none.
  const std::string projectFile = std::filesystem::path(v->NomF).stem().string() + ".PRJ";
  const std::string comment = v->Projet != nullptr ? v->Projet->Comment : v->GetProjectComment();
  SetCircuitTitleTexts(b, projectFile, comment, v->NomF, v->Comment, aDate);
}

// ---- drawing on the canvas ----

// Turns sheet millimetres into the canvas's pixels and draws the diagram's primitives: lines of a width in mm,
// filled outlines, stippled lines whose pattern runs in printed pixels, and texts by alignment and layout.
class TDiagramPainter {
 public:
  TDiagramPainter(TPlotCanvas& c, double k, int ox, int oy, double sheetHeight)
      : fCv(c), fK(k), fOX(ox), fOY(oy), fH(sheetHeight) {}
  TPixPoint Pt(double x, double y) const {
    return {fOX + static_cast<int>(std::lround(x * fK)), fOY + static_cast<int>(std::lround((fH - y) * fK))};
  }
  void Pen(double mm, TPlotColor aColor = kClBlack) {
    fCv.Pen = TCanvasPen{aColor, std::max(1, static_cast<int>(std::lround(mm * fK))), TPenStyle::psSolid};
  }
  // The fill of filled rectangles and circles.
  TPlotColor Fill = kClWhite;
  // A box's outline (sheet mm: left, right, bottom, top) in a colour, 2 printed pixels wide; the pen is kept.
  void BoxLoop(double l, double r, double bt, double t, TPlotColor aColor) {
    const TCanvasPen pen = fCv.Pen;
    Pen(2 * kPixelMm, aColor);
    Polyline({{r, t}, {l, t}, {l, bt}, {r, bt}, {r, t}});
    fCv.Pen = pen;
  }
  void Polyline(std::initializer_list<std::pair<double, double>> pts) {
    fPts.clear();
    for (auto [x, y] : pts) fPts.push_back(Pt(x, y));
    fCv.Polyline(fPts);
  }
  void Polyline(const std::vector<std::pair<double, double>>& pts) {
    fPts.clear();
    for (auto [x, y] : pts) fPts.push_back(Pt(x, y));
    fCv.Polyline(fPts);
  }
  // A rectangle filled white and outlined with the pen (outline false: filled only).
  void Rect(double top, double bottom, double left, double right, bool filled, bool outline = true) {
    fPts = {Pt(right, top), Pt(left, top), Pt(left, bottom), Pt(right, bottom)};
    if (filled) {
      fCv.Brush = TCanvasBrush{Fill, TBrushStyle::bsSolid};
      const TCanvasPen pen = fCv.Pen;
      if (!outline) fCv.Pen.Style = TPenStyle::psClear;
      fCv.Polygon(fPts);
      fCv.Pen = pen;
      return;
    }
    fPts.push_back(fPts.front());
    fCv.Polyline(fPts);
  }
  // A closed outline, filled black or left empty.
  void Polygon(std::initializer_list<std::pair<double, double>> pts, bool filled) {
    fPts.clear();
    for (auto [x, y] : pts) fPts.push_back(Pt(x, y));
    fCv.Brush = TCanvasBrush{kClBlack, filled ? TBrushStyle::bsSolid : TBrushStyle::bsClear};
    fCv.Polygon(fPts);
  }
  void Circle(double cx, double cy, double r, bool fill) {
    const TPixPoint a = Pt(cx - r, cy + r), b = Pt(cx + r, cy - r);
    const TCanvasPen pen = fCv.Pen;
    fCv.Brush = TCanvasBrush{Fill, fill ? TBrushStyle::bsSolid : TBrushStyle::bsClear};
    if (fill) fCv.Pen.Style = TPenStyle::psClear;
    fCv.Ellipse(a.X, a.Y, b.X, b.Y);
    fCv.Pen = pen;
  }
  // The pattern's bits, lowest first, each one printed pixel long, set for drawn and clear for blank; the pattern
  // runs on along the whole polyline.
  void Stippled(const std::vector<std::pair<double, double>>& pts, uint16_t pattern) {
    int bit = 0;
    double carried = 0;  // mm already run in the current bit
    for (size_t i = 1; i < pts.size(); ++i) {
      const auto [x0, y0] = pts[i - 1];
      const auto [x1, y1] = pts[i];
      const double len = std::hypot(x1 - x0, y1 - y0);
      double at = 0;
      double onFrom = -1;
      while (at < len) {
        const double step = std::min(kPixelMm - carried, len - at);
        const bool on = (pattern >> bit) & 1;
        if (on && onFrom < 0) onFrom = at;
        if (!on && onFrom >= 0) {
          Dash(x0, y0, x1, y1, len, onFrom, at);
          onFrom = -1;
        }
        at += step;
        carried += step;
        if (carried >= kPixelMm - 1e-12) carried = 0, bit = (bit + 1) % 16;
      }
      if (onFrom >= 0) Dash(x0, y0, x1, y1, len, onFrom, len);
    }
  }
  // A text at sheet millimetres, its size in points times aScale.
  void Text(const TDiagramText& t, double x, double y, double aScale) {
    fCv.Font.Size = static_cast<int>(std::lround(t.Size));
    fCv.Font.Bold = t.Bold;
    fCv.Font.Color = kClBlack;
    fCv.FontDpi = std::max(1, static_cast<int>(std::lround(fK * 25.4 * aScale * t.Size / fCv.Font.Size)));
    const std::vector<std::string_view> lines = CircuitSplitLines(t.Text);
    const int lineH = fCv.TextExtent("Ag").Height;
    const double pitch = 1.2 * lineH;
    const double blockH = lineH + pitch * static_cast<double>(lines.size() - 1);
    const TPixPoint p = Pt(x, y);
    double top = p.Y;
    if (t.Layout == TDiagramLayout::dlCenter) top -= blockH / 2;
    if (t.Layout == TDiagramLayout::dlBottom) top -= blockH;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      const int w = fCv.TextWidth(lines[i]);
      const int left = t.Align == TDiagramAlign::daLeft    ? p.X
                       : t.Align == TDiagramAlign::daRight ? p.X - w
                                                           : p.X - w / 2;
      fCv.TextOut(left, static_cast<int>(std::lround(top + pitch * static_cast<double>(i))), lines[i], 0);
    }
  }
  double TextWidthMm(const std::string& s, double size) {
    fCv.Font.Size = static_cast<int>(std::lround(size));
    fCv.Font.Bold = false;
    fCv.FontDpi = std::max(1, static_cast<int>(std::lround(fK * 25.4 * size / fCv.Font.Size)));
    return fCv.TextWidth(s) / fK;
  }
  void Image(double top, double bottom, double left, double right, const TPlotImage& img) {
    const TPixPoint a = Pt(left, top), b = Pt(right, bottom);
    fCv.DrawImage(a.X, a.Y, b.X, b.Y, img);
  }

 private:
  void Dash(double x0, double y0, double x1, double y1, double len, double from, double to) {
    const double ux = (x1 - x0) / len, uy = (y1 - y0) / len;
    fCv.Line(Pt(x0 + ux * from, y0 + uy * from), Pt(x0 + ux * to, y0 + uy * to));
  }
  TPlotCanvas& fCv;
  double fK;
  int fOX, fOY;
  double fH;
  std::vector<TPixPoint> fPts;
};

// ---- layout ----

TCircuitDiagram::TCircuitDiagram(const TCircuitBuilder& b, const TDiagramDisplay& aDisplay)
    : fNames(&b.ComponentNames()),
      fCenterChildren(aDisplay.CenterChildren),
      fShowBoxes(aDisplay.ShowBoundingBoxes),
      fShowDetailed(aDisplay.ShowDetailedLabels),
      fLineFactor(aDisplay.LineWidthFactor),
      fBackground(aDisplay.BackgroundColor),
      fInverterSymbol(aDisplay.InverterSymbol),
      fIPSymbol(aDisplay.IPSymbol) {
  tPaperFormat format = pfA4;
  tPaperOrient orient = poPortrait;
  if (const TSystemCircuit* c = b.Circuit()) {
    format = c->PaperFormat;
    orient = c->PaperOrient;
    fLegend = c->ShowLegend;
  }
  fPaper = {format, orient};
  fSheetWidth = fPaper.Width();
  fSheetHeight = fPaper.Height();
  Title = Capital("SingleLineDiagram");
  fTitleHeight = NewText(0, 0, Title, kTitlePt, TDiagramLayout::dlTop, TDiagramAlign::daCenter).HeightMm();
  if (fLegend) LayOutLegend();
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
    p.NSymbols = SymbolCount(*n);
    // The holder of unplaced branches draws nothing of its own; the branches below it are drawn all the same: a
    // circuit holding them is never offered as a diagram (it is not valid), and shown they tell what is left out.
    p.Hidden = n->Kind() == TCircuitNodeKind::ckEmpty;
    if (!p.Hidden) {
      if (aDisplay.ShowMainLabels) p.MainLabel = MainLabel(*n, *fNames, aDisplay.ShowDetailedLabels);
      if (aDisplay.ShowDetailedLabels) p.DetailedLabel = DetailedLabel(*n);
    }
    fNodes.push_back(std::move(p));
    const int32_t me = static_cast<int32_t>(fNodes.size()) - 1;
    for (auto it = n->Children().rbegin(); it != n->Children().rend(); ++it) stack.push_back({it->get(), me});
  }
  for (int32_t i = static_cast<int32_t>(fNodes.size()) - 1; i >= 0; --i) {
    TPlacedNode& n = fNodes[static_cast<size_t>(i)];
    if (n.End == 0) n.End = i + 1;
    if (n.Parent >= 0) {
      int32_t& e = fNodes[static_cast<size_t>(n.Parent)].End;
      e = std::max(e, n.End);
    }
  }
  fBox = PositionNodes(0, 0, 0, false);
  // The length of each defined cable above it, right of the child's output: a detail, as the ratings are.
  for (TPlacedNode& n : fNodes) {
    if (!fShowDetailed) break;
    const TCable& c = n.Node->Cable();
    if (n.Parent < 0 || n.Hidden || !n.Node->OutputCablePossible() || !n.Node->CableDefined()) continue;
    if (c.CustomResistance() || std::abs(c.Length()) < 1e-6) continue;
    n.Labels.push_back(NewText(2, 0, FormatNumber("%.1f m", c.Length()), kDetailedLabelPt, TDiagramLayout::dlBottom,
                               TDiagramAlign::daLeft));
  }
  fScale = DiagramFitScale(fBox, fPaper.DrawWidth(), fPaper.DrawHeight(), fTitleHeight, LegendHeight());
  // The sheet is centred across the scaled diagram, and up and down on the span from 15 mm below it (and the
  // title block) to 15 mm, the title and 5 mm above it; the diagram lands on the sheet where the sheet was put.
  fPaper.X = fBox.CenterX() * fScale - fPaper.Width() / 2;
  const double low = fBox.Bottom() * fScale - 15 - LegendHeight(), high = fBox.Top * fScale + 15 + fTitleHeight + 5;
  fPaper.SetCenterY((low + high) / 2);
  fShiftX = -fPaper.X;
  fShiftY = -fPaper.Y;
}

std::unique_ptr<TCircuitDiagram> TCircuitDiagram::Build(TCircuitBuilder& aBuilder, const TDiagramDisplay& aDisplay) {
  TErrorList dropped;
  aBuilder.UpdateCircuit(dropped);
  return std::make_unique<TCircuitDiagram>(aBuilder, aDisplay);
}

void TCircuitDiagram::ShiftChildren(int32_t i, double dy) {
  const TPlacedNode& me = fNodes[static_cast<size_t>(i)];
  for (int32_t k = i + 1; k < me.End; ++k) fNodes[static_cast<size_t>(k)].Y += dy;
  // The MPPT group's frame is held from the node, around its children.
  fNodes[static_cast<size_t>(i)].Frame.Top += dy;
}

// Places node i with its output at (x, y) (its symbol hanging from y when aStartAtTop) and its children in a column
// to its left; returns the box of the node, its labels and its subtree.
TDiagramBox TCircuitDiagram::PositionNodes(int32_t i, double x, double y, bool startAtTop) {
  TPlacedNode& me = fNodes[static_cast<size_t>(i)];
  const TSymbolMetrics m = SymbolMetrics(*me.Node, me.NSymbols, fIPSymbol);
  me.Labels.clear();
  me.DebugBoxes.clear();
  me.Frame = TDiagramBox::Undefined();
  const auto debugBox = [this, &me](const TDiagramBox& aBox, TPlotColor aColor, bool aSubtree = false) {
    if (fShowBoxes && !aBox.IsUndefined()) me.DebugBoxes.push_back({aBox, aColor, aSubtree});
  };
  TDiagramBox P;
  if (!me.Hidden) {
    if (startAtTop) y -= m.Down;
    me.DXCableIn = m.DXCableIn;
    P = {m.Top, 0, m.Width, m.Height};
    if (!me.MainLabel.empty()) {
      me.Labels.push_back(NewText(P.CenterX(), P.Bottom() - kMainLabelGap, me.MainLabel, kMainLabelPt,
                                  TDiagramLayout::dlTop, TDiagramAlign::daCenter));
      P.Union(me.Labels.back().Box());
      debugBox(me.Labels.back().Box(), kDebugLabelColor);
    }
    if (!me.DetailedLabel.empty()) {
      me.Labels.push_back(NewText(P.CenterX(), P.Bottom() - kDetailedLabelGap, me.DetailedLabel, kDetailedLabelPt,
                                  TDiagramLayout::dlTop, TDiagramAlign::daCenter));
      P.Union(me.Labels.back().Box());
      debugBox(me.Labels.back().Box(), kDebugLabelColor);
    }
    debugBox(P, kDebugNodeColor);
    if (me.Node->Kind() == TCircuitNodeKind::ckTransformer) {
      const double v = static_cast<const TTransformerNode*>(me.Node)->OutputVoltage;
      // Right of the output side, outside the node's box; a detail, shown with the detailed labels.
      if (v > 0 && fShowDetailed)
        me.Labels.push_back(
            NewText(2, -2, VoltageText(v), kDetailedLabelPt, TDiagramLayout::dlTop, TDiagramAlign::daLeft));
    }
  }
  me.X = x;
  me.Y = y;
  const double h0 = m.Height;
  // Children: a column left of the input side, each subtree hanging 4 mm below the one above.
  const double cx = x - me.DXCableIn - m.ChildrenDX;
  double cy = y;
  bool top = false;
  TDiagramBox C;
  std::vector<int32_t> kids;
  for (int32_t k = i + 1; k < me.End; k = fNodes[static_cast<size_t>(k)].End) {
    kids.push_back(k);
    TDiagramBox K = PositionNodes(k, cx, cy, top);
    if (!C.IsUndefined() && K.Top > C.Bottom() - kChildGap) {
      const double d = K.Top - (C.Bottom() - kChildGap);
      for (int32_t j = k; j < fNodes[static_cast<size_t>(k)].End; ++j) fNodes[static_cast<size_t>(j)].Y -= d;
      K.Top -= d;
    }
    C.Union(K);
    if (!C.IsUndefined()) cy = C.Bottom() - kChildGap;
    top = true;
  }
  TPlacedNode& self = fNodes[static_cast<size_t>(i)];  // the children's calls did not move the vector
  if (fCenterChildren && kids.size() > 1 && !HasMPPTChildren(*self.Node)) {
    // The column of children centred on the node: its first and last child as far above as below.
    const double c = (fNodes[static_cast<size_t>(kids.front())].Y + fNodes[static_cast<size_t>(kids.back())].Y) / 2 - y;
    C.Top -= c;
    ShiftChildren(i, -c);
  }
  if (!kids.empty() && HasMPPTChildren(*self.Node)) {
    // Grouped inputs are centred on the node and squeezed into 30 % of its symbol's height, their own children
    // staying where they are.
    double ymax = -std::numeric_limits<double>::max(), ymin = std::numeric_limits<double>::max();
    for (int32_t k : kids) {
      const double ry = fNodes[static_cast<size_t>(k)].Y - y;
      ymax = std::max(ymax, ry), ymin = std::min(ymin, ry);
    }
    const double c = (ymax + ymin) / 2;
    C.Top -= c;
    ShiftChildren(i, -c);
    if (ymax - ymin > 0.001) {
      const double f = h0 / (ymax - ymin) * 0.3;
      for (int32_t k : kids) {
        TPlacedNode& kn = fNodes[static_cast<size_t>(k)];
        const double newY = y + (kn.Y - y) * f;
        kn.Frame.Top -= newY - kn.Y;  // its frame stays around its children
        for (TPlacedNode::TDebugBox& b : kn.DebugBoxes)
          if (b.Subtree) b.Box.Top -= newY - kn.Y;
        kn.Y = newY;
      }
    }
  }
  if (!fCenterChildren && !kids.empty()) {
    // A column that no child starts on the node's line (an even count of squeezed inputs) is moved so that the
    // nearest child above the line comes onto it and runs its cable straight in; the column's box stays.
    double a = std::numeric_limits<double>::max(), b = -std::numeric_limits<double>::max();
    for (int32_t k : kids) {
      const double ry = fNodes[static_cast<size_t>(k)].Y - y;
      if (ry >= 0) a = std::min(a, ry);
      else b = std::max(b, ry);
    }
    ShiftChildren(i, a > std::abs(b) ? b : a);
  }
  // The cable entries on the input side, spread over most of the symbol's height.
  const int32_t n = static_cast<int32_t>(kids.size());
  self.VCableStep = n < 2 ? 0 : std::min(1.0, m.CableSpread * 0.8 / (n - 1));
  self.VCableTop = n < 2 ? 0 : self.VCableStep * (n - 1) / 2;
  if (self.Node->Kind() == TCircuitNodeKind::ckMPPT && (n > 1 || self.Node->NElements > 1) && !C.IsUndefined()) {
    TDiagramBox f = C;
    f.AddBorder(5);
    C = f;
    f.Move(-x, -self.Y);  // held relative to the node
    self.Frame = f;
    self.FrameLabel = std::to_string(self.Node->NElements) + " " + Capital("MPPT");
  }
  if (!P.IsUndefined()) P.Move(x, self.Y);
  P.Union(C);
  if (fShowBoxes && !P.IsUndefined()) {
    TDiagramBox rel = P;  // held from the node, as its frame
    rel.Move(-x, -self.Y);
    self.DebugBoxes.push_back({rel, kDebugSubtreeColor, true});
  }
  return P;
}

void TCircuitDiagram::LayOutLegend() {
  const TComponentNameManager& N = *fNames;
  Legend.clear();
  Separators.clear();
  fLegendTexts.clear();
  // Each group's identifiers with their names (the totals are the report's component table's). Every row keeps a
  // text of its own: a name that reads like another row's identifier once its blanks are left out would otherwise
  // take that identifier's place and hide it.
  std::vector<std::vector<TLegendRow>> groups(3);
  for (const std::string& id : N.PVModules())
    groups[0].push_back({id, N.GetPVModuleName(id)});
  for (const std::string& id : N.Inverters())
    groups[1].push_back({id, N.GetInverterName(id)});
  for (const std::string& id : N.PVStrings())
    groups[2].push_back({id, N.GetPVStringName(id)});
  // The identifier column, then the name column beside it, group by group from the block's top.
  double y = 0, w1 = 0, w2 = 0;
  std::vector<double> starts;
  for (size_t g = 0; g < groups.size(); ++g) {
    starts.push_back(y);
    for (const TLegendRow& r : groups[g]) {
      const TDiagramText t = NewText(4, y - 2, r.Id, kInfoPt, TDiagramLayout::dlTop, TDiagramAlign::daLeft);
      w1 = std::max(w1, t.WidthMm());
      y -= t.HeightMm() + 2;
      fLegendTexts.push_back(t);
    }
    if (g < 2) {
      y -= 2;
      Separators.push_back(y);
    }
  }
  for (size_t g = 0; g < groups.size(); ++g) {
    y = starts[g];
    for (const TLegendRow& r : groups[g]) {
      Legend.push_back(r);
      const TDiagramText t = NewText(0, y - 2, r.Name, kInfoPt, TDiagramLayout::dlTop, TDiagramAlign::daLeft);
      w2 = std::max(w2, t.WidthMm());
      y -= t.HeightMm() + 2;
      fLegendTexts.push_back(t);
    }
  }
  const size_t nIds = fLegendTexts.size() / 2;
  for (size_t k = nIds; k < fLegendTexts.size(); ++k) fLegendTexts[k].X = w1 + 12;
  fInfoBoxHeight = -(y - 2);
  fInfoBoxWidth = w1 + w2 + 4 + 8;
}

// ---- drawing ----

void TCircuitDiagram::Draw(TPlotCanvas& cv, double k, int ox, int oy) const {
  const TCanvasPen savePen = cv.Pen;
  const TCanvasBrush saveBrush = cv.Brush;
  const TCanvasFont saveFont = cv.Font;
  const int saveDpi = cv.FontDpi;
  const bool saveTransparent = cv.TransparentText;
  cv.TransparentText = true;
  TDiagramPainter p(cv, k, ox, oy, fSheetHeight);
  const double W = fSheetWidth, H = fSheetHeight;
  // The sheet, its frames 5 and 8 mm in, and the ticks of the grid references between them.
  p.Pen(kFrameLineMm);
  p.Rect(H, 0, 0, W, true, false);
  p.Rect(H - 5, 5, 5, W - 5, false);
  p.Rect(H - 8, 8, 8, W - 8, false);
  const double a = (H - 10) / 13, b = (W - 10) / 9;
  for (int r = 1; r <= 12; ++r) {
    const double y = r * a + 5;
    p.Polyline({{5, y}, {8, y}});
    p.Polyline({{W - 5, y}, {W - 8, y}});
  }
  for (int c = 1; c <= 8; ++c) {
    const double x = c * b + 5;
    p.Polyline({{x, 5}, {x, 8}});
    p.Polyline({{x, H - 5}, {x, H - 8}});
  }
  // Rows numbered upwards from the bottom on both sides, columns lettered A to I along the top and the bottom.
  for (int r = 1; r <= 13; ++r) {
    const double y = r * a + 5 - a / 2;
    for (double x : {W - 6.5, 6.5})
      p.Text(NewText(x, y, std::to_string(r), kGridPt, TDiagramLayout::dlCenter, TDiagramAlign::daCenter), x, y, 1);
  }
  for (int c = 1; c <= 9; ++c) {
    const double x = c * b + 5 - b / 2;
    const std::string letter(1, static_cast<char>('A' + c - 1));
    for (double y : {H - 7.0, 6.0})
      p.Text(NewText(x, y, letter, kGridPt, TDiagramLayout::dlCenter, TDiagramAlign::daCenter), x, y, 1);
  }
  // The title, hanging 5 mm below the inner frame.
  TDiagramText title = NewText(W / 2, fPaper.DYTopBorder() - 5, Title, kTitlePt, TDiagramLayout::dlTop, TDiagramAlign::daCenter);
  p.Text(title, title.X, title.Y, 1);
  p.Fill = fBackground;  // the symbols' and the labels' backgrounds
  for (const TPlacedNode& n : fNodes) DrawNode(p, n);
  for (int32_t i = 0; i < static_cast<int32_t>(fNodes.size()); ++i) DrawCables(p, i);
  // Labels last, so that no cable runs over them.
  for (const TPlacedNode& n : fNodes)
    for (const TDiagramText& t : n.Labels) {
      p.Text(t, SheetX(n.X + t.X), SheetY(n.Y + t.Y), fScale);
      if (!fShowBoxes) continue;
      const TDiagramBox b = t.Box();
      p.BoxLoop(SheetX(n.X + b.Left()), SheetX(n.X + b.Right), SheetY(n.Y + b.Bottom()), SheetY(n.Y + b.Top),
                kDebugLabelColor);
    }
  for (const TPlacedNode& n : fNodes) {
    if (n.Frame.IsUndefined()) continue;
    // The label sits on the frame's top edge, the line blanked behind it.
    TDiagramText t = NewText(n.Frame.Right - 8, n.Frame.Top, n.FrameLabel, kDetailedLabelPt, TDiagramLayout::dlCenter,
                             TDiagramAlign::daRight);
    t.Y = n.Frame.Top;
    // As wide as the device draws it, 1 mm more on each side.
    const double w = p.TextWidthMm(t.Text, t.Size) * fScale, h = t.HeightMm() * fScale;
    const double xr = SheetX(n.X + t.X), yc = SheetY(n.Y + t.Y);
    p.Rect(yc + h / 2 + fScale, yc - h / 2 - fScale, xr - w - fScale, xr + fScale, true, false);
    p.Pen(kFrameLineMm);
    p.Text(t, SheetX(n.X + t.X), SheetY(n.Y + t.Y), fScale);
  }
  p.Fill = kClWhite;
  for (const TPlacedNode& n : fNodes)
    for (const TPlacedNode::TDebugBox& b : n.DebugBoxes)
      p.BoxLoop(SheetX(n.X + b.Box.Left()), SheetX(n.X + b.Box.Right), SheetY(n.Y + b.Box.Bottom()),
                SheetY(n.Y + b.Box.Top), b.Color);
  if (fLegend) DrawLegend(p);
  cv.Pen = savePen;
  cv.Brush = saveBrush;
  cv.Font = saveFont;
  cv.FontDpi = saveDpi;
  cv.TransparentText = saveTransparent;
}

void TCircuitDiagram::DrawNode(TDiagramPainter& p, const TPlacedNode& n) const {
  if (n.Hidden) return;
  const double s = fScale;
  // Node millimetres (relative to its origin) to sheet millimetres.
  auto X = [&](double dx) { return SheetX(n.X + dx); };
  auto Y = [&](double dy) { return SheetY(n.Y + dy); };
  p.Pen(kSymbolLineMm * fLineFactor);
  auto text = [&](double dx, double dy, const char* str, TDiagramAlign al, TDiagramLayout lay) {
    TDiagramText t;
    t.Text = str;
    t.Size = 7;
    t.Align = al;
    t.Layout = lay;
    p.Text(t, X(dx), Y(dy), s);
    if (fShowBoxes) {  // the text's own box, for laying out by eye
      t.X = dx, t.Y = dy;
      const TDiagramBox b = t.Box();
      p.BoxLoop(X(b.Left()), X(b.Right), Y(b.Bottom()), Y(b.Top), kDebugLabelColor);
    }
  };
  switch (n.Node->Kind()) {
    case TCircuitNodeKind::ckInjectionPoint:
      if (fIPSymbol == ipsArrow) {
        // An arrow into the grid: a filled wedge 10 long and 5 high, or an outlined one 10 high.
        p.Polygon({{X(0), Y(0)}, {X(-10), Y(2.5)}, {X(-10), Y(-2.5)}}, true);
        break;
      }
      if (fIPSymbol == ipsStandard) {
        p.Polygon({{X(0), Y(0)}, {X(-10), Y(5)}, {X(-10), Y(-5)}}, false);
        break;
      }
      // The grid's meter: a box on the line of the injection, its reading in kWh below the line.
      p.Polyline({{X(0), Y(5)}, {X(-10), Y(5)}, {X(-10), Y(-10)}, {X(0), Y(-10)}, {X(0), Y(5)}});
      p.Polyline({{X(0), Y(0)}, {X(-10), Y(0)}});
      text(-5, -0.5, TUnits::UName(uikWh).c_str(), TDiagramAlign::daCenter, TDiagramLayout::dlTop);
      break;
    case TCircuitNodeKind::ckTransformer:
      // Two overlapping windings, each of several transformers drawn behind the first.
      for (int32_t k = n.NSymbols - 1; k >= 0; --k) {
        const double dx = -1.5 * k, dy = -0.5 * k;
        p.Circle(X(dx - 5), Y(dy), 5 * s, true);
        p.Circle(X(dx - 10), Y(dy), 5 * s, true);
        p.Circle(X(dx - 5), Y(dy), 5 * s, false);
        p.Circle(X(dx - 10), Y(dy), 5 * s, false);
      }
      break;
    case TCircuitNodeKind::ckInverter:
      // A square split by its diagonal, DC written in the upper left half and AC in the lower right one.
      for (int32_t k = n.NSymbols - 1; k >= 0; --k) {
        const double x = -kSymbolStep * k, y = -kSymbolStep * k;
        p.Rect(Y(y + 5), Y(y - 5), X(x - 10), X(x), true);
        p.Polyline({{X(x - 10), Y(y - 5)}, {X(x), Y(y + 5)}});
        if (fInverterSymbol == isText) {
          text(x - 9, y + 4, "DC", TDiagramAlign::daLeft, TDiagramLayout::dlTop);
          text(x - 1, y - 4, "AC", TDiagramAlign::daRight, TDiagramLayout::dlBottom);
          continue;
        }
        // Drawn signs: direct current (a line over a dashed one, or over a second line in the old form) in the
        // upper left half, alternating current (one sine period, two in the old form) in the lower right one.
        p.Polyline({{X(x - 9), Y(y + 3)}, {X(x - 6.5), Y(y + 3)}});
        if (fInverterSymbol == isStandard)
          for (double d = 0; d < 3; ++d) p.Polyline({{X(x - 9 + d), Y(y + 2)}, {X(x - 8.5 + d), Y(y + 2)}});
        else
          p.Polyline({{X(x - 9), Y(y + 2)}, {X(x - 6.5), Y(y + 2)}});
        for (int strip = 0; strip < (fInverterSymbol == isStandard ? 1 : 2); ++strip) {
          std::vector<std::pair<double, double>> sine;
          for (int j = 0; j <= 20; ++j) {
            const double a = 2 * std::numbers::pi * j / 20;
            sine.emplace_back(X(x - 3.5 + 2.5 * j / 20), Y(y - 3 + strip + 0.5 * std::sin(a)));
          }
          p.Polyline(sine);
        }
      }
      break;
    case TCircuitNodeKind::ckMPPT:
      for (int32_t k = n.NSymbols - 1; k >= 0; --k) {
        const double y = -kSymbolStep * k;
        p.Rect(Y(y + 0.5), Y(y - 0.5), X(-2), X(0), true);
      }
      break;
    case TCircuitNodeKind::ckString:
      // The first and the last module of the string, the modules between them dashed.
      for (int32_t k = n.NSymbols - 1; k >= 0; --k) {
        const double x = -kSymbolStep * k, y = -kSymbolStep * k;
        for (double mx : {x, x - 35}) {
          p.Rect(Y(y + 4), Y(y - 4), X(mx - 15), X(mx), true);
          p.Polyline({{X(mx - 15), Y(y - 4)}, {X(mx - 7), Y(y)}, {X(mx - 15), Y(y + 4)}});
        }
        p.Stippled({{X(x - 35), Y(y)}, {X(x - 15), Y(y)}}, kStringPattern);
      }
      break;
    case TCircuitNodeKind::ckCombinerBox:
    case TCircuitNodeKind::ckEmpty:
      p.Polyline({{X(0), Y(3.5)}, {X(-7), Y(3.5)}, {X(-7), Y(-3.5)}, {X(0), Y(-3.5)}, {X(0), Y(3.5)}});
      break;
  }
  if (!n.Frame.IsUndefined()) {
    const TDiagramBox& f = n.Frame;
    p.Pen(kSymbolLineMm);  // the group's frame keeps its own width
    p.Stippled({{X(f.Right), Y(f.Top)},
                {X(f.Left()), Y(f.Top)},
                {X(f.Left()), Y(f.Bottom())},
                {X(f.Right), Y(f.Bottom())},
                {X(f.Right), Y(f.Top)}},
               kMPPTFramePattern);
  }
}

// The cables from the children to the node's input side: each runs right from the child's output, then up or down
// in a fan of vertical runs left of the input side (the nearest child's the furthest right), then into its entry.
void TCircuitDiagram::DrawCables(TDiagramPainter& p, int32_t i) const {
  const TPlacedNode& me = fNodes[static_cast<size_t>(i)];
  const TSymbolMetrics m = SymbolMetrics(*me.Node, me.NSymbols, fIPSymbol);
  // Each child above the node's line, below it, or the first one on it (further ones on it count as above).
  enum : uint8_t { kUpper, kLower, kMiddle, kNone };
  std::vector<std::pair<int32_t, uint8_t>> kids;
  size_t nUpper = 0, nLower = 0;
  bool middle = false;
  for (int32_t k = i + 1; k < me.End; k = fNodes[static_cast<size_t>(k)].End) {
    const TPlacedNode& c = fNodes[static_cast<size_t>(k)];
    const double cy = c.Y - me.Y;
    uint8_t side = kNone;
    if (!c.Hidden) side = cy > 0.1 ? kUpper : cy < -0.1 ? kLower : !middle ? kMiddle : kUpper;
    middle = middle || side == kMiddle;
    nUpper += side == kUpper;
    nLower += side == kLower;
    kids.push_back({k, side});
  }
  const size_t mx = std::max(nUpper, nLower);
  const double step = mx == 0 ? 0 : (m.FanMax - m.FanMin) / static_cast<double>(mx);
  const int32_t N = static_cast<int32_t>(kids.size());
  int32_t iu = 0, jl = 0;
  for (auto [k, side] : kids) {
    if (side == kNone) continue;
    const TPlacedNode& c = fNodes[static_cast<size_t>(k)];
    const double cx = c.X - me.X, cy = c.Y - me.Y;
    double offset;
    int32_t entry;
    if (side == kMiddle) {
      offset = -cx - me.DXCableIn;
      entry = static_cast<int32_t>(nUpper);
    } else if (side == kLower) {
      offset = m.FanMax - jl * step;
      entry = N - static_cast<int32_t>(nLower) + jl;
      ++jl;
    } else {
      offset = m.FanMax - (static_cast<double>(nUpper) - iu - 1) * step;
      entry = iu;
      ++iu;
    }
    const double xr = -me.DXCableIn - offset, ye = me.VCableTop - entry * me.VCableStep;
    p.Pen((c.Node->OutputCablePossible() && c.Node->CableDefined() ? kCableLineMm : kSymbolLineMm) * fLineFactor);
    auto X = [&](double dx) { return SheetX(me.X + dx); };
    auto Y = [&](double dy) { return SheetY(me.Y + dy); };
    p.Polyline({{X(cx), Y(cy)}, {X(xr), Y(cy)}, {X(xr), Y(ye)}, {X(-me.DXCableIn), Y(ye)}});
  }
}

// The title block on the inner frame's bottom edge, across the frame: the table of identifiers at the right, and
// below it the row of the logo, the project over the variant, and the author over the date.
void TCircuitDiagram::DrawLegend(TDiagramPainter& p) const {
  // As wide as the inner frame, its block ending on the frame's bottom edge.
  const double W = fPaper.RightBorder() - fPaper.LeftBorder(), C2 = 0.45 * W, C1 = (W - C2) / 2;
  const double ox = fPaper.LeftBorder() - fPaper.X, oy = fPaper.BottomBorder() - fPaper.Y + LegendHeight();
  const double B = -fInfoBoxHeight;
  auto X = [&](double x) { return ox + x; };
  auto Y = [&](double y) { return oy + y; };
  // The columns as wide as the device's font draws them (the layout only needs the block's height).
  const size_t nIds = fLegendTexts.size() / 2;
  double w1 = 0, w2 = 0;
  for (size_t k = 0; k < fLegendTexts.size(); ++k)
    (k < nIds ? w1 : w2) = std::max(k < nIds ? w1 : w2, p.TextWidthMm(fLegendTexts[k].Text, kInfoPt));
  const double boxWidth = fLegendTexts.empty() ? fInfoBoxWidth : w1 + w2 + 4 + 8;
  p.Pen(kFrameLineMm);
  const double boxLeft = W - boxWidth - 4;
  p.Rect(Y(0), Y(B), X(boxLeft), X(W), false);
  for (double s : Separators) p.Polyline({{X(boxLeft), Y(s)}, {X(W), Y(s)}});
  p.Rect(Y(B), Y(B - 30), X(0), X(C1), false);
  p.Rect(Y(B), Y(B - 15), X(C1), X(C1 + C2), false);
  p.Rect(Y(B - 15), Y(B - 30), X(C1), X(C1 + C2), false);
  p.Rect(Y(B), Y(B - 15), X(C1 + C2), X(W), false);
  p.Rect(Y(B - 15), Y(B - 30), X(C1 + C2), X(W), false);
  for (size_t k = 0; k < fLegendTexts.size(); ++k) {
    const TDiagramText& t = fLegendTexts[k];
    p.Text(t, X(boxLeft + (k < nIds ? t.X : w1 + 12)), Y(t.Y), 1);
  }
  // A text in a cell: cut into two lines that fit the column less 4 mm (what does not fit is lost), the two lines
  // around the cell's middle; the first ends at a blank where one lets it ("near shadi / ngs" split a word).
  auto cell = [&](const std::string& text, double size, double x, double yMid, double column) {
    if (text.empty()) return;
    // The longest beginning of s that fits the column, found by halving (a comment of thousands of characters is
    // measured a dozen times, not once a character).
    const auto fit = [&](const std::string& s) {
      std::vector<size_t> ends;  // the byte end of each character
      for (size_t i = 0; i < s.size();) {
        for (++i; i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;) ++i;
        ends.push_back(i);
      }
      size_t lo = 0, hi = ends.size();  // lo characters fit; more than hi do not
      while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (p.TextWidthMm(s.substr(0, ends[mid - 1]), size) > column - 4) hi = mid - 1;
        else lo = mid;
      }
      return lo == 0 ? std::string() : s.substr(0, ends[lo - 1]);
    };
    std::string l1 = fit(text), l2;
    if (l1.size() < text.size() && text[l1.size()] != ' ')
      if (const size_t blank = l1.rfind(' '); blank != std::string::npos && blank > 0) l1.resize(blank);
    const size_t next = text.find_first_not_of(' ', l1.size());
    l2 = next == std::string::npos ? std::string() : fit(text.substr(next));
    if (l1.empty()) return;
    const bool two = !l2.empty();
    TDiagramText t1 = NewText(x, two ? yMid + 2 : yMid, l1, size, TDiagramLayout::dlCenter, TDiagramAlign::daCenter);
    p.Text(t1, X(t1.X), Y(t1.Y), 1);
    if (two) {
      TDiagramText t2 = NewText(x, yMid - 4, l2, size, TDiagramLayout::dlCenter, TDiagramAlign::daCenter);
      p.Text(t2, X(t2.X), Y(t2.Y), 1);
    }
  };
  const TCircuitTitleBlock& tb = TitleBlock;
  if (tb.Logo != nullptr && tb.Logo->Width > 0 && tb.Logo->Height > 0 && tb.LogoPlaceholder.empty()) {
    // The logo as printed at 160 pixels per inch: 100 pixels narrower than its cell (taken at the sheet's width
    // over the block's) and at most 150 pixels high, its proportions kept; its middle at half the cell's right
    // edge from the sheet's left and 22 mm above the sheet's bottom.
    constexpr double kPx = 160 / 25.4;
    const double r = static_cast<double>(tb.Logo->Width) / tb.Logo->Height;
    const double w = std::min(std::trunc(C1 / W * fSheetWidth * kPx) - 100, r * 300 / 2) / kPx, h = w / r;
    const double cx = (C1 + 8) / W * fSheetWidth / 2 - ox, cy = 22 - oy;
    if (w > 0) p.Image(Y(cy + h / 2), Y(cy - h / 2), X(cx - w / 2), X(cx + w / 2), *tb.Logo);
  } else {
    cell(tb.LogoPlaceholder, 12, C1 / 2, B - 15, C1);
  }
  cell(tb.Project, 12, C1 + C2 / 2, B - 7.5, C2);
  cell(tb.Variant, 10, C1 + C2 / 2, B - 22.5, C2);
  cell(tb.Author, 12, C1 + C2 + C1 / 2, B - 7.5, C1);
  cell(tb.Date, 12, C1 + C2 + C1 / 2, B - 22.5, C1);
}

}  // namespace tarvik
