// The single-line diagram in millimetres: boxes, text heights, the fitting scale and the printed size worked out by
// hand; the layout of small circuits; and what the recording canvas receives: each node kind's symbol, the dashed
// frame of grouped MPPT inputs, the labels, the grid references and the title block.
#include "plot/circuit/circuit_diagram.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <memory>

#include "../../project/array/array_fakes.h"
#include "components/converters/grid_inverter.h"
#include "plot/engine/recording_canvas.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/system/system.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

constexpr double kPx = 4;  // pixels per mm of the recording canvas

TEST(CircuitDiagram, BoxesTextsFitScaleAndPrintedSize) {
  // The union of (top 10, height 5) with (top 20, height 2) spans Y from 5 to 20; the undefined box is ignored.
  TDiagramBox u{10, 3, 2, 5};
  u.Union({20, 1, 1, 2});
  EXPECT_DOUBLE_EQ(u.Top, 20);
  EXPECT_DOUBLE_EQ(u.Bottom(), 5);
  EXPECT_DOUBLE_EQ(u.Left(), 0);
  u.Union(TDiagramBox::Undefined());
  EXPECT_DOUBLE_EQ(u.Height, 15);
  TDiagramBox v;
  v.Union({20, 1, 1, 2});
  EXPECT_DOUBLE_EQ(v.Top, 20);
  // A border of 1 on a 10 x 4 box: 12 x 6, top and right 1 mm further out.
  TDiagramBox b{4, 10, 10, 4};
  b.AddBorder(1);
  EXPECT_DOUBLE_EQ(b.Width, 12);
  EXPECT_DOUBLE_EQ(b.Height, 6);
  EXPECT_DOUBLE_EQ(b.Top, 5);
  EXPECT_DOUBLE_EQ(b.Right, 11);
  // Placed by an edge or its middle, its extents kept.
  const struct {
    const char* What;
    void (TDiagramBox::*Set)(double);
    double At, Top, Right;
  } placings[] = {{"bottom", &TDiagramBox::SetBottom, 2, 8, 11},
                  {"left", &TDiagramBox::SetLeft, -1, 8, 11},
                  {"centre across", &TDiagramBox::SetCenterX, 0, 8, 6},
                  {"centre up and down", &TDiagramBox::SetCenterY, 0, 3, 6}};
  for (const auto& c : placings) {
    (b.*c.Set)(c.At);
    EXPECT_DOUBLE_EQ(b.Top, c.Top) << c.What;
    EXPECT_DOUBLE_EQ(b.Right, c.Right) << c.What;
    EXPECT_DOUBLE_EQ(b.Width, 12) << c.What;
    EXPECT_DOUBLE_EQ(b.Height, 6) << c.What;
  }
  // A portrait A4 sheet at (100, -50): its draw area 194 x 281, its inner frame 8 mm in, its middle.
  TDiagramPaper paper{pfA4, poPortrait, 100, -50};
  const struct {
    const char* What;
    double Value, Expected;
  } sheet[] = {{"draw width", paper.DrawWidth(), 194},    {"draw height", paper.DrawHeight(), 281},
               {"left border", paper.LeftBorder(), 108},  {"right border", paper.RightBorder(), 302},
               {"bottom border", paper.BottomBorder(), -42}, {"top border", paper.TopBorder(), 239},
               {"centre across", paper.CenterX(), 205},   {"centre up and down", paper.CenterY(), 98.5}};
  for (const auto& c : sheet) EXPECT_DOUBLE_EQ(c.Value, c.Expected) << c.What;
  paper.SetCenterY(0);
  EXPECT_DOUBLE_EQ(paper.Y, -148.5);
  EXPECT_DOUBLE_EQ((TDiagramPaper{pfA4, poNone}.Width()), 297);
  // A 12-point line is 1.4 x 12 points = 5.92667 mm high; with one line break (2 + 0.2) x 1.4 x 12 points.
  TDiagramText t;
  t.Size = 12;
  t.Text = "x";
  EXPECT_NEAR(t.HeightMm(), 5.9266666666, 1e-9);
  t.Text = "x\ny";
  EXPECT_NEAR(t.HeightMm(), 2.2 * 1.4 * 12 * 0.35277777777777775, 1e-12);
  // A 300 mm wide box on a portrait A4 sheet (draw width 210 - 16 = 194 mm): (194 - 30) / 300 = 0.5467.
  const TDiagramBox wide{50, 0, 300, 100};
  EXPECT_NEAR(DiagramFitScale(wide, PaperDrawWidth(210), PaperDrawHeight(297), 5, 10), 164.0 / 300, 1e-12);
  // A small circuit is never enlarged; a tall one is limited by the height: (281 - 30 - 5 - 10) / 500.
  EXPECT_DOUBLE_EQ(DiagramFitScale({10, 0, 50, 20}, 194, 281, 5, 10), 1.0);
  EXPECT_NEAR(DiagramFitScale({0, 0, 100, 500}, 194, 281, 5, 10), 236.0 / 500, 1e-12);
  // A4 landscape at 160 pixels per inch: trunc(297 x 6.2992) by trunc(210 x 6.2992).
  const TTextSize s = DiagramPrintSize(pfA4, poLandscape);
  EXPECT_EQ(s.Width, 1870);
  EXPECT_EQ(s.Height, 1322);
  EXPECT_DOUBLE_EQ(PaperWidth(pfA4, poNone), 297);
  EXPECT_DOUBLE_EQ(PaperWidth(pfA3, poPortrait), 297);
  EXPECT_DOUBLE_EQ(PaperHeight(pfUSLegal, poPortrait), 356);
}

TEST(CircuitDiagram, TitleTextsOfProjectAndVariant) {
  struct Case {
    const char *Comment, *Project;
  } cases[] = {
      {"", "Farm"},                       // no comment: the project file's name
      {"Farm 2.5 MW", "Farm 2.5 MW"},     // a dot in a comment is no extension
      {"/data/projects/Old.PRJ", "Old"},  // a comment naming a file: its bare name
  };
  for (const Case& c : cases) {
    TCircuitTitleBlock tb;
    SetCircuitTitleTexts(tb, "/p/Farm.PRJ", c.Comment, "/p/Farm.vc3", "East roof", MakeTDate(2026, 3, 5, 0, 0, 0));
    EXPECT_EQ(tb.Project, c.Project) << c.Comment;
    EXPECT_EQ(tb.Variant, "VC3 : East roof");
    EXPECT_EQ(tb.Date, "05/03/26");
  }
}

// A main array whose circuit is the tree given (not rebuilt from the sub-arrays).
struct HandTree {
  testing::FakeArrayVariant V;
  std::unique_ptr<TMainArray> A;
  std::unique_ptr<TCircuitBuilder> B;
  explicit HandTree(std::unique_ptr<TCircuitNode> aRoot) {
    RegisterSystemCircuitClass();
    A = std::make_unique<TMainArray>(&V);
    static_cast<TSystemCircuit*>(A->SystemCircuit.get())->InitBaseNode(std::move(aRoot));
    B = std::make_unique<TCircuitBuilder>(A.get());
  }
};

template <class N, class P>
N* Add(P* aParent, int32_t aCount = 1) {
  auto child = std::make_unique<N>(aCount);
  N* c = child.get();
  aParent->AddChild(std::move(child));
  return c;
}

// The primitives of a kind lying wholly in the sheet's rectangle (mm), a pixel of slack; texts by their corner.
std::vector<const TRecordedPrimitive*> InSheetRect(const TRecordingCanvas& cv, const TCircuitDiagram& d,
                                                   TRecordedKind kind, double left, double right, double bottom,
                                                   double top) {
  std::vector<const TRecordedPrimitive*> out;
  const double H = d.SheetHeight();
  for (const TRecordedPrimitive* p : cv.OfKind(kind)) {
    bool in = true;
    for (const TPixPoint& q : p->Points) {
      in = in && q.X >= left * kPx - 1.5 && q.X <= right * kPx + 1.5 && q.Y >= (H - top) * kPx - 1.5 &&
           q.Y <= (H - bottom) * kPx + 1.5;
      if (kind == TRecordedKind::rkText) break;
    }
    if (in) out.push_back(p);
  }
  return out;
}

TEST(CircuitDiagram, SymbolOfEachNodeKind) {
  auto root = std::make_unique<TInjectionPointNode>();
  auto* tr = Add<TTransformerNode>(root.get(), 2);
  auto* cb = Add<TCombinerBoxNode>(tr);
  auto* inv = Add<TInverterNode>(cb, 2);
  Add<TStringNode>(inv);
  HandTree h(std::move(root));
  TCircuitDiagram d(*h.B);
  ASSERT_EQ(d.Nodes().size(), 5u);
  TRecordingCanvas cv(static_cast<int>(d.SheetWidth() * kPx), static_cast<int>(d.SheetHeight() * kPx));
  d.Draw(cv, kPx);
  // Per kind, in the symbol's own box (the symbols of a node of several components stand 1.2 mm apart down and
  // to the left): filled outlines, open lines, circles, dashes and texts.
  struct Case {
    size_t Node;
    double Top, Width, Height;
    size_t Polygons, Polylines, Ellipses, MinDashes;
    std::vector<std::string> Texts;
  } cases[] = {
      {0, 5, 10, 15, 0, 2, 0, 0, {"kWh"}},                       // the meter: its box and the line it reads
      {1, 5, 16.2, 11.2, 0, 0, 8, 0, {}},                        // two transformers of two windings each
      {2, 3.5, 7, 7, 0, 1, 0, 0, {}},                            // the combiner box
      {3, 5, 11.2, 11.2, 2, 2, 0, 0, {"DC", "AC", "DC", "AC"}},  // two inverters: square, diagonal, DC and AC
      {4, 4, 50, 8, 2, 2, 0, 5, {}},                             // the string: two modules, the ones between dashed
  };
  for (const Case& c : cases) {
    const auto& n = d.Nodes()[c.Node];
    const double l = d.SheetX(n.X - c.Width), r = d.SheetX(n.X), t = d.SheetY(n.Y + c.Top),
                 bt = d.SheetY(n.Y + c.Top - c.Height);
    SCOPED_TRACE(std::string(n.Node->GetName()));
    EXPECT_EQ(InSheetRect(cv, d, TRecordedKind::rkPolygon, l, r, bt, t).size(), c.Polygons);
    EXPECT_EQ(InSheetRect(cv, d, TRecordedKind::rkPolyline, l, r, bt, t).size(), c.Polylines);
    EXPECT_EQ(InSheetRect(cv, d, TRecordedKind::rkEllipse, l, r, bt, t).size(), c.Ellipses);
    EXPECT_GE(InSheetRect(cv, d, TRecordedKind::rkLine, l, r, bt, t).size(), c.MinDashes);
    std::vector<std::string> texts;
    for (const TRecordedPrimitive* p : InSheetRect(cv, d, TRecordedKind::rkText, l, r, bt, t)) texts.push_back(p->Text);
    std::erase(texts, n.MainLabel);  // the label's corner may reach into the box
    EXPECT_EQ(texts, c.Texts);
  }
  // Two transformers draw two symbols, five inverters three.
  EXPECT_EQ(d.Nodes()[1].NSymbols, 2);
  inv->NElements = 5;
  EXPECT_EQ(TCircuitDiagram(*h.B).Nodes()[3].NSymbols, 3);
  // Main labels of the kinds that name themselves.
  EXPECT_EQ(d.Nodes()[0].MainLabel, T("InjectionPoint", toCapital));
  EXPECT_EQ(d.Nodes()[1].MainLabel, T("MVTransformer", toCapital));
  EXPECT_EQ(d.Nodes()[2].MainLabel, T("Combiner", toCapital));
  EXPECT_EQ(d.Nodes()[3].MainLabel, "2 " + T("Inverter", toCapital));  // no identifier known: the kind's word
  EXPECT_NE(cv.FindText(T("InjectionPoint", toCapital)), nullptr);
}

// The transformer's output voltage and the cables' lengths are details: right of the transformer's output as its
// quantity reads (kV above 1000 V), and gone with the detailed labels.
TEST(CircuitDiagram, VoltageAndCableLengthAreDetails) {
  const struct {
    double Volts;
    bool Details;
    const char* Voltage;  // the transformer's extra label; null for none
    bool Length;
  } cases[] = {
      {20000, true, "20 kV", true}, {400, true, "400 V", true}, {1000, true, "1000 V", true},
      {20000, false, nullptr, false}, {0, true, nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Volts) + (c.Details ? " with details" : " without details"));
    auto root = std::make_unique<TInjectionPointNode>();
    auto* tr = Add<TTransformerNode>(root.get());
    tr->OutputVoltage = c.Volts;
    TCable cable;
    cable.SetLength(30);
    tr->SetCable(cable);
    HandTree h(std::move(root));
    TDiagramDisplay show;
    show.ShowDetailedLabels = c.Details;
    TCircuitDiagram d(*h.B, show);
    const auto& labels = d.Nodes()[1].Labels;
    std::vector<std::string> texts;
    for (const TDiagramText& t : labels) texts.push_back(t.Text);
    const bool hasLength = std::ranges::find(texts, "30.0 m") != texts.end();
    EXPECT_EQ(hasLength, c.Length);
    std::erase(texts, "30.0 m");
    std::erase(texts, d.Nodes()[1].MainLabel);
    if (c.Voltage == nullptr) {
      EXPECT_TRUE(texts.empty()) << texts.front();
    } else {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0], c.Voltage);
    }
  }
}

TEST(CircuitDiagram, ChildrenStackedAndTheirCableEntries) {
  // A combiner box (symbol 7 mm high) with three strings: each string is 8 mm high (4 above its line) and hangs
  // 4 mm below the one above, so at 0, -12 and -24; the entries spread min(1, 7 x 0.8 / 2) = 1 mm apart from 1 mm.
  auto root = std::make_unique<TInjectionPointNode>();
  auto* cb = Add<TCombinerBoxNode>(root.get());
  TStringNode* s[3];
  for (auto*& si : s) si = Add<TStringNode>(cb);
  // A cable of 12.5 m, one given by its resistance, none.
  TCable c1, c2;
  c1.SetLength(12.5);
  c2.SetResistance(0.2);
  s[0]->SetCable(c1);
  s[1]->SetCable(c2);
  HandTree h(std::move(root));
  TCircuitDiagram d(*h.B);
  const auto& n = d.Nodes();
  ASSERT_EQ(n.size(), 5u);
  EXPECT_DOUBLE_EQ(n[1].X, -10 - 40);
  EXPECT_DOUBLE_EQ(n[2].X, -10 - 40 - 7 - 40);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(n[2 + i].Y - n[1].Y, -12.0 * i, 1e-9) << i;
  EXPECT_DOUBLE_EQ(n[1].VCableStep, 1);
  EXPECT_DOUBLE_EQ(n[1].VCableTop, 1);
  TRecordingCanvas cv(static_cast<int>(d.SheetWidth() * kPx), static_cast<int>(d.SheetHeight() * kPx));
  d.Draw(cv, kPx);
  // Each cable ends on the combiner's input side at its entry: the first string's straight, the others at 0 and -1.
  auto pt = [&](double x, double y) {
    return TPixPoint{static_cast<int>(std::lround(d.SheetX(x) * kPx)),
                     static_cast<int>(std::lround((d.SheetHeight() - d.SheetY(y)) * kPx))};
  };
  // A defined cable is drawn 3 printed pixels wide, the others 2.
  const int wide = static_cast<int>(std::lround(3 * 25.4 / 160 * kPx)),
            thin = static_cast<int>(std::lround(2 * 25.4 / 160 * kPx));
  const int widths[] = {wide, wide, thin};
  for (int i = 0; i < 3; ++i) {
    const TPixPoint end = pt(n[1].X - 7, n[1].Y + 1.0 - i);
    const TRecordedPrimitive* cable = nullptr;
    for (const TRecordedPrimitive* p : cv.OfKind(TRecordedKind::rkPolyline))
      if (p->Points.size() == 4 && p->Points.back() == end) cable = p;
    ASSERT_NE(cable, nullptr) << i;
    EXPECT_EQ(cable->Points.front(), pt(n[2 + i].X, n[2 + i].Y)) << i;
    EXPECT_EQ(cable->Pen.Width, widths[i]) << i;
  }
  // Only the cable given by its length is labelled with it, right of the string's output.
  std::vector<std::string> lengths;
  for (const std::string& t : cv.Texts())
    if (t.ends_with(" m")) lengths.push_back(t);
  EXPECT_EQ(lengths, std::vector<std::string>{"12.5 m"});
  ASSERT_EQ(n[2].Labels.size(), 1u);
  EXPECT_DOUBLE_EQ(n[2].Labels[0].X, 2);
  // Centred on their parent, the three strings stand at +12, 0 and -12; without main labels none is named.
  TDiagramDisplay centred;
  centred.CenterChildren = true;
  centred.ShowMainLabels = false;
  TCircuitDiagram dc(*h.B, centred);
  const auto& nc = dc.Nodes();
  ASSERT_EQ(nc.size(), 5u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(nc[2 + i].Y - nc[1].Y, 12.0 - 12.0 * i, 1e-9) << i;
  for (const auto& node : nc) EXPECT_TRUE(node.MainLabel.empty());
}

// The layout's boxes drawn when asked: each node's with its labels in red, each label's and each drawn text's in
// blue, each subtree's in green, the whole tree's being the diagram's box; none by default. A line factor thickens the symbols and cables,
// not the sheet's frames; the background colour fills the symbols, not the sheet.
TEST(CircuitDiagram, LayoutBoxesLineFactorAndBackground) {
  auto root = std::make_unique<TInjectionPointNode>();
  auto* cb = Add<TCombinerBoxNode>(root.get());
  for (int i = 0; i < 2; ++i) Add<TStringNode>(cb);
  HandTree h(std::move(root));
  const auto colours = [](const TRecordingCanvas& aCv, TPlotColor aColor) {
    size_t n = 0;
    for (const TRecordedPrimitive* p : aCv.OfKind(TRecordedKind::rkPolyline)) n += p->Pen.Color == aColor;
    return n;
  };
  const auto draw = [](const TCircuitDiagram& aD, TRecordingCanvas& bCv) { aD.Draw(bCv, kPx); };
  {
    TCircuitDiagram d(*h.B);
    TRecordingCanvas cv(static_cast<int>(d.SheetWidth() * kPx), static_cast<int>(d.SheetHeight() * kPx));
    draw(d, cv);
    for (const auto& n : d.Nodes()) EXPECT_TRUE(n.DebugBoxes.empty());
    for (TPlotColor c : {0xFF0000u, 0x0000FFu, 0x008000u}) EXPECT_EQ(colours(cv, c), 0u) << c;
  }
  TDiagramDisplay shown;
  shown.ShowBoundingBoxes = true;
  TCircuitDiagram d(*h.B, shown);
  TRecordingCanvas cv(static_cast<int>(d.SheetWidth() * kPx), static_cast<int>(d.SheetHeight() * kPx));
  draw(d, cv);
  // Blue: each label's box in the layout, and each text drawn on the diagram (its labels and the meter's "kWh").
  size_t labels = 0, texts = 1;
  for (const auto& n : d.Nodes()) {
    labels += !n.MainLabel.empty() + !n.DetailedLabel.empty();
    texts += n.Labels.size();
  }
  EXPECT_EQ(colours(cv, 0x0000FF), d.Nodes().size());  // red: one a node
  EXPECT_EQ(colours(cv, 0x008000), d.Nodes().size());  // green: one a subtree
  EXPECT_EQ(colours(cv, 0xFF0000), labels + texts);
  // The root's subtree is the diagram's box (the root's origin at 0, 0); an unnamed string's node box is its symbol
  // (50 mm wide, 8 high, 4 above its line), the combiner's holds its label below its symbol (7 high).
  const auto& root0 = d.Nodes()[0];
  const auto green = std::find_if(root0.DebugBoxes.begin(), root0.DebugBoxes.end(), [](const auto& b) { return b.Subtree; });
  ASSERT_NE(green, root0.DebugBoxes.end());
  EXPECT_NEAR(green->Box.Top, d.Box().Top, 1e-9);
  EXPECT_NEAR(green->Box.Right, d.Box().Right, 1e-9);
  EXPECT_NEAR(green->Box.Width, d.Box().Width, 1e-9);
  EXPECT_NEAR(green->Box.Height, d.Box().Height, 1e-9);
  const auto& str = d.Nodes()[2];
  const auto red = std::find_if(str.DebugBoxes.begin(), str.DebugBoxes.end(), [](const auto& b) { return b.Color == 0x0000FF; });
  ASSERT_NE(red, str.DebugBoxes.end());
  EXPECT_NEAR(red->Box.Top, 4, 1e-9);
  EXPECT_NEAR(red->Box.Right, 0, 1e-9);
  EXPECT_NEAR(red->Box.Width, 50, 1e-9);
  EXPECT_NEAR(red->Box.Height, 8, 1e-9);
  const auto& comb = d.Nodes()[1];
  ASSERT_FALSE(comb.MainLabel.empty());
  const auto combRed = std::find_if(comb.DebugBoxes.begin(), comb.DebugBoxes.end(), [](const auto& b) { return b.Color == 0x0000FF; });
  ASSERT_NE(combRed, comb.DebugBoxes.end());
  EXPECT_GT(combRed->Box.Height, 7 + comb.Labels.front().HeightMm());
  // Lines four times as thick and symbols filled light grey.
  TDiagramDisplay thick;
  thick.LineWidthFactor = 4;
  thick.BackgroundColor = 0xE0E0E0;
  TCircuitDiagram dt(*h.B, thick);
  TRecordingCanvas ct(static_cast<int>(dt.SheetWidth() * kPx), static_cast<int>(dt.SheetHeight() * kPx));
  draw(dt, ct);
  const int symbol = static_cast<int>(std::lround(2 * 25.4 / 160 * kPx)), frame = static_cast<int>(std::lround(25.4 / 160 * kPx));
  std::vector<int> widths1, widths4;
  for (const TRecordedPrimitive* p : cv.OfKind(TRecordedKind::rkPolyline))
    if (p->Pen.Color == kClBlack) widths1.push_back(p->Pen.Width);
  for (const TRecordedPrimitive* p : ct.OfKind(TRecordedKind::rkPolyline)) widths4.push_back(p->Pen.Width);
  const int thick4 = static_cast<int>(std::lround(4 * 2 * 25.4 / 160 * kPx));
  EXPECT_EQ(std::count(widths1.begin(), widths1.end(), thick4), 0);
  EXPECT_GE(std::count(widths4.begin(), widths4.end(), thick4), 4);  // the symbols' outlines and the cables
  EXPECT_EQ(std::count(widths4.begin(), widths4.end(), symbol), std::count(widths1.begin(), widths1.end(), symbol) - std::count(widths4.begin(), widths4.end(), thick4));
  EXPECT_GE(std::count(widths4.begin(), widths4.end(), frame), 1);  // the sheet's frames stay thin
  size_t grey = 0, white = 0;
  for (const TRecordedPrimitive* p : ct.OfKind(TRecordedKind::rkPolygon)) {
    grey += p->Brush.Color == 0xE0E0E0u;
    white += p->Brush.Color == kClWhite;
  }
  EXPECT_GE(grey, 4u);   // the two modules of each string
  EXPECT_GE(white, 1u);  // the sheet
}

TEST(CircuitDiagram, SymbolsOfTheInverterAndTheInjectionPoint) {
  auto root = std::make_unique<TInjectionPointNode>();
  Add<TStringNode>(Add<TInverterNode>(root.get()));
  HandTree h(std::move(root));
  // The standard and old inverter signs are drawn: a 21-point sine period for the alternating current (two in
  // the old form); the arrows into the grid are wedges 10 mm long, 5 mm high filled or 10 mm high outlined.
  const struct {
    TInverterSymbol inverter;
    TIPSymbol ip;
    std::vector<std::string> shown, absent;
    size_t sines;
    double wedgeHeight;
    TBrushStyle wedgeFill;
  } cases[] = {
      {isText, ipsCounter, {"DC", "AC", "kWh"}, {"=", "~"}, 0, 0, TBrushStyle::bsSolid},
      {isStandard, ipsArrow, {}, {"DC", "AC", "=", "~", "kWh"}, 1, 5, TBrushStyle::bsSolid},
      {isOld, ipsStandard, {}, {"DC", "AC", "=", "~", "kWh"}, 2, 10, TBrushStyle::bsClear},
  };
  for (const auto& c : cases) {
    TDiagramDisplay display;
    display.InverterSymbol = c.inverter;
    display.IPSymbol = c.ip;
    TCircuitDiagram d(*h.B, display);
    TRecordingCanvas cv(static_cast<int>(d.SheetWidth() * kPx), static_cast<int>(d.SheetHeight() * kPx));
    d.Draw(cv, kPx);
    const std::vector<std::string> texts = cv.Texts();
    auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    for (const std::string& t : c.shown) EXPECT_TRUE(has(t)) << int(c.inverter) << " " << t;
    for (const std::string& t : c.absent) EXPECT_FALSE(has(t)) << int(c.inverter) << " " << t;
    const auto lines = cv.OfKind(TRecordedKind::rkPolyline);
    EXPECT_EQ(static_cast<size_t>(std::ranges::count_if(lines, [](const auto* p) { return p->Points.size() == 21; })),
              c.sines);
    std::vector<const TRecordedPrimitive*> wedges;
    for (const TRecordedPrimitive* p : cv.OfKind(TRecordedKind::rkPolygon))
      if (p->Points.size() == 3) wedges.push_back(p);
    if (c.wedgeHeight == 0) continue;
    ASSERT_EQ(wedges.size(), 1u);
    const auto& w = wedges[0]->Points;
    EXPECT_NEAR((w[0].X - w[1].X) / kPx, 10, 0.3);
    EXPECT_NEAR((w[2].Y - w[1].Y) / kPx, c.wedgeHeight, 0.3);
    EXPECT_EQ(wedges[0]->Brush.Style, c.wedgeFill);
  }
}

// An even number of an inverter's inputs, squeezed about its line, is moved up so that the lower middle one stands
// on the line (its cable straight); centred on the node, the column stays about the line.
TEST(CircuitDiagram, EvenInputsOfAnInverterOneOnItsLine) {
  auto root = std::make_unique<TInjectionPointNode>();
  auto* inv = Add<TInverterNode>(root.get());
  for (int k = 0; k < 2; ++k) Add<TStringNode>(Add<TMPPTNode>(inv));
  HandTree h(std::move(root));
  for (bool centred : {false, true}) {
    TDiagramDisplay display;
    display.CenterChildren = centred;
    TCircuitDiagram d(*h.B, display);
    const auto& n = d.Nodes();
    ASSERT_EQ(n.size(), 6u);  // 0 root, 1 inverter, 2 MPPT with 3, 4 MPPT with 5
    // Squeezed into 30 % of the inverter's 10 mm: 3 mm apart.
    EXPECT_NEAR(n[2].Y - n[4].Y, 3, 1e-9);
    EXPECT_NEAR(n[4].Y - n[1].Y, centred ? -1.5 : 0, 1e-9) << centred;
  }
}

TEST(CircuitDiagram, DashedFrameAroundGroupedMPPTInputs) {
  auto root = std::make_unique<TInjectionPointNode>();
  auto* inv = Add<TInverterNode>(root.get());
  auto* m1 = Add<TMPPTNode>(inv);  // two strings: framed
  Add<TStringNode>(m1);
  Add<TStringNode>(m1);
  auto* m2 = Add<TMPPTNode>(inv);  // one input, one string: not framed
  Add<TStringNode>(m2);
  auto* m3 = Add<TMPPTNode>(inv, 2);  // two inputs: framed
  Add<TStringNode>(m3);
  HandTree h(std::move(root));
  TCircuitDiagram d(*h.B);
  const auto& n = d.Nodes();
  ASSERT_EQ(n.size(), 9u);
  // Depth first: 0 root, 1 inverter, 2 MPPT with 3 and 4, 5 MPPT with 6, 7 MPPT with 8.
  EXPECT_EQ(n[1].DetailedLabel, "(4 MPPT)");
  EXPECT_TRUE(n[5].Frame.IsUndefined());
  TRecordingCanvas cv(static_cast<int>(d.SheetWidth() * kPx), static_cast<int>(d.SheetHeight() * kPx));
  d.Draw(cv, kPx);
  for (size_t m : {size_t{2}, size_t{7}}) {
    SCOPED_TRACE(m);
    ASSERT_FALSE(n[m].Frame.IsUndefined());
    EXPECT_EQ(n[m].FrameLabel, std::to_string(n[m].Node->NElements) + " " + T("MPPT", toCapital));
    EXPECT_NE(cv.FindText(n[m].FrameLabel), nullptr);
    // The frame holds the input's strings, 5 mm clear of their symbols.
    TDiagramBox f = n[m].Frame;
    f.Move(n[m].X, n[m].Y);
    for (size_t s = m + 1; s < static_cast<size_t>(n[m].End); ++s) {
      EXPECT_LE(n[s].Y + 4 + 5, f.Top + 1e-9);
      EXPECT_GE(n[s].Y - 4 - 5, f.Bottom() - 1e-9);
      EXPECT_GE(n[s].X - 50 - 5, f.Left() - 1e-9);
    }
    // Drawn as dashes: many short lines, each on one of the frame's four edges.
    size_t onTop = 0, onEdges = 0;
    const double l = d.SheetX(f.Left()), r = d.SheetX(f.Right), t = d.SheetY(f.Top), b = d.SheetY(f.Bottom());
    for (const TRecordedPrimitive* p : InSheetRect(cv, d, TRecordedKind::rkLine, l, r, b, t)) {
      auto onEdge = [&](TPixPoint q) {
        return std::abs(q.X - l * kPx) <= 1 || std::abs(q.X - r * kPx) <= 1 ||
               std::abs(q.Y - (d.SheetHeight() - t) * kPx) <= 1 || std::abs(q.Y - (d.SheetHeight() - b) * kPx) <= 1;
      };
      if (onEdge(p->Points[0]) && onEdge(p->Points[1])) ++onEdges;
      if (std::abs(p->Points[0].Y - (d.SheetHeight() - t) * kPx) <= 1) ++onTop;
      EXPECT_LT(std::hypot(p->Points[1].X - p->Points[0].X, p->Points[1].Y - p->Points[0].Y), 1.0 * kPx);
    }
    EXPECT_GT(onTop, 5u);
    EXPECT_GT(onEdges, 20u);
  }
}

// The demo-like array: 20 strings of 20 modules on three inverters, its tree built from the sub-array.
struct ArrayTree {
  testing::FakeArrayVariant V;
  std::unique_ptr<TMainArray> A;
  std::unique_ptr<TCircuitBuilder> B;
  ArrayTree() {
    RegisterSystemCircuitClass();
    V.System = std::make_unique<TSysteme>();
    V.System->SystemType = stGrid;
    A = std::make_unique<TMainArray>(&V);
    TSubArray* sa = testing::AddModuleSubArray(*A, "M400", 400, 20, 20);
    sa->Inverter = std::make_unique<TGridInverter>();
    sa->Inverter->Commercial->Model = "Inv50";
    sa->NInverter = 3;
    B = std::make_unique<TCircuitBuilder>(A.get());
    TErrorList e;
    B->UpdateCircuit(e);
  }
};

// Built for an array whose inverters changed since its circuit was last brought up to date: the diagram shows the
// circuit refreshed, one inverter of 20 strings instead of 1 x 6 and 2 x 7.
TEST(CircuitDiagram, BuildDrawsTheCircuitBroughtUpToDate) {
  ArrayTree t;
  t.A->SubArray(1)->NInverter = 1;
  const std::unique_ptr<TCircuitDiagram> d = TCircuitDiagram::Build(*t.B);
  ASSERT_EQ(d->Nodes().size(), 3u);
  EXPECT_EQ(d->Nodes()[1].Node->Kind(), TCircuitNodeKind::ckInverter);
  EXPECT_EQ(d->Nodes()[1].Node->NElements, 1);
  EXPECT_EQ(d->Nodes()[2].Node->NElements, 20);
  // The sheet's middle, in the diagram's frame, lands on the middle of the sheet.
  EXPECT_NEAR(d->SheetX(d->PaperCenterX() / d->Scale()), d->SheetWidth() / 2, 1e-9);
  EXPECT_NEAR(d->SheetY(d->PaperCenterY() / d->Scale()), d->SheetHeight() / 2, 1e-9);
}

TEST(CircuitDiagram, LabelsGridReferencesAndTitleBlock) {
  ArrayTree t;
  TCircuitDiagram d(*t.B);
  // Injection point, two inverter groups (1 x 6 strings, 2 x 7), each with its string node.
  const auto& n = d.Nodes();
  ASSERT_EQ(n.size(), 5u);
  EXPECT_EQ(n[3].MainLabel, "2 " + T("Inverter", toCapital));
  EXPECT_EQ(n[4].MainLabel, "20 x M400\n7 " + T("Strings", toCapital));
  EXPECT_EQ(n[2].MainLabel, "20 x M400\n6 " + T("Strings", toCapital));
  // The second group hangs below the first; both stand left of the injection point.
  EXPECT_DOUBLE_EQ(n[1].X, -10 - 40);
  EXPECT_LT(n[3].Y, n[1].Y - 10);
  d.TitleBlock.Project = "Farm";
  d.TitleBlock.Variant = "VC0 : East roof";
  d.TitleBlock.Date = "05/03/26";
  const std::string author = "Photovoltaic Engineering Consultants of the Southern Piedmont Region Ltd";
  d.TitleBlock.Author = author;
  auto logo = std::make_shared<TPlotImage>();
  logo->Width = 200, logo->Height = 100, logo->Pixels.assign(200 * 100, kClBlack);
  d.TitleBlock.Logo = logo;
  TRecordingCanvas cv(static_cast<int>(d.SheetWidth() * kPx), static_cast<int>(d.SheetHeight() * kPx));
  d.Draw(cv, kPx);
  // The labels, each line on its own; the legend's identifiers with their names (the totals are the report's
  // component table's, not the diagram's).
  for (const std::string& s : {std::string("20 x M400"), "7 " + T("Strings", toCapital), "6 " + T("Strings", toCapital),
                               std::string("Farm"), std::string("VC0 : East roof"), std::string("05/03/26")})
    EXPECT_NE(cv.FindText(s), nullptr) << s;
  for (const auto& [id, name] :
       std::vector<std::pair<std::string, std::string>>{{T("PVModule", toCapital), "M400"},
                                                        {T("Inverter", toCapital), "Inv50"},
                                                        {T("String", toCapital), "20 x M400"}}) {
    EXPECT_NE(cv.FindText(id), nullptr) << id;
    EXPECT_TRUE(std::ranges::any_of(d.Legend, [&](const auto& r) { return r.Name == name; })) << name;
  }
  for (const char* total : {"M400 (400)", "Inv50 (3)", "20 x M400 (20)"}) EXPECT_EQ(cv.FindText(total), nullptr);
  EXPECT_NE(cv.FindText(T("SingleLineDiagram", toCapital)), nullptr);
  // The author's name is wider than its column (less 4 mm): it goes on two lines cut at a blank, the end that
  // still does not fit is lost.
  const double column = ((d.SheetWidth() - 16) - 0.45 * (d.SheetWidth() - 16)) / 2 - 4;
  const TRecordedPrimitive* line1 = nullptr;
  const TRecordedPrimitive* line2 = nullptr;
  for (const TRecordedPrimitive* p : cv.OfKind(TRecordedKind::rkText)) {
    if (line1 == nullptr && author.starts_with(p->Text) && p->Text.size() > 5)
      line1 = p;
    else if (line1 != nullptr && author.substr(line1->Text.size()).starts_with(" " + p->Text))
      line2 = p;
  }
  ASSERT_NE(line1, nullptr);
  ASSERT_NE(line2, nullptr) << "the second line starts after the blank that ends the first: " << line1->Text;
  EXPECT_EQ(author[line1->Text.size()], ' ') << "a word cut: " << line1->Text;
  EXPECT_LT(line1->Text.size() + line2->Text.size(), author.size());
  for (const TRecordedPrimitive* p : {line1, line2}) {
    cv.Font = p->Font;
    cv.FontDpi = p->FontDpi;
    EXPECT_LE(cv.TextExtent(p->Text).Width, column * kPx);
  }
  EXPECT_GT(line2->Points[0].Y, line1->Points[0].Y);
  // A variant's name too long for its cell is cut at a blank too, not inside a word ("near shadi / ngs").
  {
    const std::string variant = "VC1 : 4 rows of sheds 25 deg, pitch 5 m, near shadings, module layout";
    d.TitleBlock.Variant = variant;
    TRecordingCanvas named(cv.Width(), cv.Height());
    d.Draw(named, kPx);
    const TRecordedPrimitive* first = nullptr;
    for (const TRecordedPrimitive* p : named.OfKind(TRecordedKind::rkText))
      if (first == nullptr && p->Text.starts_with("VC1 : 4 rows")) first = p;
    ASSERT_NE(first, nullptr);
    ASSERT_LT(first->Text.size(), variant.size()) << "the name fits one line: the case shows nothing";
    EXPECT_EQ(variant[first->Text.size()], ' ') << "a word cut: " << first->Text;
    EXPECT_NE(named.FindText(variant.substr(first->Text.size() + 1)), nullptr) << "the rest on the second line";
    d.TitleBlock.Variant = "VC0 : East roof";
  }
  // A name of thousands of characters: each of its two lines as long as fits, one character more would not.
  {
    d.TitleBlock.Author = std::string(5000, 'w');
    TRecordingCanvas big(cv.Width(), cv.Height());
    d.Draw(big, kPx);
    std::vector<const TRecordedPrimitive*> lines;
    for (const TRecordedPrimitive* p : big.OfKind(TRecordedKind::rkText))
      if (p->Text.starts_with("www")) lines.push_back(p);
    ASSERT_EQ(lines.size(), 2u);
    for (const TRecordedPrimitive* p : lines) {
      big.Font = p->Font;
      big.FontDpi = p->FontDpi;
      EXPECT_LE(big.TextExtent(p->Text).Width, column * kPx);
      EXPECT_GT(big.TextExtent(p->Text + "w").Width, column * kPx);
    }
    d.TitleBlock.Author = author;
  }
  // The logo in its cell (the block's left third, 30 mm high on the inner frame's bottom edge) as printed at 160
  // pixels per inch: 100 pixels narrower than the cell taken at the sheet's width (A4 portrait: trunc(53.35 x
  // 210 / 194 x 6.2992) - 100 = 263 pixels, 41.75 mm), twice as wide as high as the picture is, its middle at
  // (C1 + 8) / 194 x 210 / 2 = 33.2 mm from the left and 22 mm above the bottom.
  const auto images = cv.OfKind(TRecordedKind::rkImage);
  ASSERT_EQ(images.size(), 1u);
  const auto& q = images[0]->Points;
  const double C1 = ((d.SheetWidth() - 16) - 0.45 * (d.SheetWidth() - 16)) / 2;
  EXPECT_NEAR((q[1].X - q[0].X) / kPx, 263 / (160 / 25.4), 0.6);
  EXPECT_NEAR(static_cast<double>(q[1].X - q[0].X) / (q[1].Y - q[0].Y), 2.0, 0.05);
  EXPECT_NEAR((q[0].X + q[1].X) / 2.0 / kPx, (C1 + 8) / (d.SheetWidth() - 16) * d.SheetWidth() / 2, 0.5);
  EXPECT_NEAR((q[0].Y + q[1].Y) / 2.0 / kPx, d.SheetHeight() - 22, 0.5);
  // A tall picture is held to 150 pixels high; the view's placeholder takes the logo's place.
  {
    auto tall = std::make_shared<TPlotImage>();
    tall->Width = 100, tall->Height = 400, tall->Pixels.assign(100 * 400, kClBlack);
    d.TitleBlock.Logo = tall;
    TRecordingCanvas c2(cv.Width(), cv.Height());
    d.Draw(c2, kPx);
    const auto tallImages = c2.OfKind(TRecordedKind::rkImage);
    ASSERT_EQ(tallImages.size(), 1u);
    EXPECT_NEAR((tallImages[0]->Points[1].Y - tallImages[0]->Points[0].Y) / kPx, 150 / (160 / 25.4), 0.6);
    d.TitleBlock.LogoPlaceholder = "Client logo";
    TRecordingCanvas c3(cv.Width(), cv.Height());
    d.Draw(c3, kPx);
    EXPECT_TRUE(c3.OfKind(TRecordedKind::rkImage).empty());
    EXPECT_NE(c3.FindText("Client logo"), nullptr);
    d.TitleBlock.LogoPlaceholder.clear();
    d.TitleBlock.Logo = logo;
  }
  // Grid references: rows 1 (lowest) to 13 on both sides, columns A to I along the top and the bottom, each in
  // the middle of its zone: column A's letters at 5 + b / 2 with b = (210 - 10) / 9.
  const double b = (d.SheetWidth() - 10) / 9, a = (d.SheetHeight() - 10) / 13;
  for (int c = 0; c < 9; ++c) {
    const std::string letter(1, static_cast<char>('A' + c));
    size_t count = 0;
    for (const TRecordedPrimitive* p : cv.OfKind(TRecordedKind::rkText)) {
      if (p->Text != letter) continue;
      ++count;
      cv.Font = p->Font;
      cv.FontDpi = p->FontDpi;
      EXPECT_NEAR(p->Points[0].X + cv.TextExtent(letter).Width / 2.0, (5 + b * c + b / 2) * kPx, 1.5) << letter;
    }
    EXPECT_EQ(count, 2u) << letter;
  }
  for (int r = 1; r <= 13; ++r) {
    size_t count = 0;
    for (const TRecordedPrimitive* p : cv.OfKind(TRecordedKind::rkText)) {
      if (p->Text != std::to_string(r)) continue;
      ++count;
      cv.Font = p->Font;
      cv.FontDpi = p->FontDpi;
      EXPECT_NEAR(p->Points[0].Y + cv.TextExtent(p->Text).Height / 2.0, (d.SheetHeight() - (5 + a * r - a / 2)) * kPx,
                  1.5)
          << r;
    }
    EXPECT_EQ(count, 2u) << r;
  }
}

}  // namespace
}  // namespace tarvik
