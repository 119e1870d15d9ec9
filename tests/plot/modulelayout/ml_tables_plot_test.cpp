// The module layout's plan on the recording canvas: the tables' outlines and the modules' rectangles where their
// plot positions and the fill rules put them (hand figures in metres), equal scales on both axes, the axis
// maxima 5 % (at least 2 m) beyond the largest edges, a print page's selection and window, the masks outside the
// frame with the axes drawn again over them, the shaded view, the colours of string numbers, and the compass: its
// place and its first arrow turned by the orientation's azimuth (hand figures in mm), its letters the other way
// round south of the equator, a tracker's azimuth from its field and axis, the scene left as it was.
#include "plot/modulelayout/ml_tables_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "plot/engine/recording_canvas.h"
#include "project/modulelayout/ml_sub_rect.h"
#include "project/modulelayout/module_layout.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

constexpr TPlotColor kMltLime = 0x00FF00, kMltLightGrey = 0xE2E2E2;

// A table of landscape modules 1.65 x 1.0 m, 0.02 m apart, centred: on 10.5 x 2.2 m six columns (a block of
// 10.0 m from x 0.25) and two rows (2.02 m from y 0.09).
TMLTable& MltTable(TModuleLayout& l, double aX, double aY, double aW, double aH, int32_t aOrient, const char* aName) {
  TMLTable& t = l.AddMLTable(1);
  t.Comment = aName;
  t.FieldObjType = pvShdArrayShed;
  t.NoOrient3D = aOrient;
  t.ModOrient = moLandScape;
  t.ModLength = 1.65;
  t.ModWidth = 1.0;
  t.MainWidth = aW;
  t.MainHeight = aH;
  t.XPlotOrig = aX;
  t.YPlotOrig = aY;
  t.FillModules();
  int32_t s = 0;
  for (const auto& m : t.Modules) m->NoStringPar = ++s;
  return t;
}

struct TMltView {
  TRecordingCanvas Canvas{1200, 700};
  TModuleLayout Layout;
  TMLTablesPlot Plot{tPlotMode::pmBitMap, &Layout};
  TMltView() {
    Layout.NoMLTableSel = 0;
    Layout.ShowNames = 1;  // the tables named by their comments
    Plot.SetCanvas(&Canvas, tPlotMode::pmBitMap);
  }
  void Paint() {
    Canvas.Clear();
    Plot.NPaint = 0;
    Plot.Paint();
  }
  int Px(double x) const { return Plot.AxeX->ValPixS(x, false); }
  int Py(double y) const { return Plot.AxeY->ValPixS(y, false); }
  // The closed outlines in lime (five points, the first repeated).
  std::vector<const TRecordedPrimitive*> Outlines() const {
    std::vector<const TRecordedPrimitive*> r;
    for (const TRecordedPrimitive* p : Canvas.OfKind(TRecordedKind::rkPolyline))
      if (p->Pen.Color == kMltLime && p->Points.size() == 5 && p->Points.front() == p->Points.back()) r.push_back(p);
    return r;
  }
  std::vector<const TRecordedPrimitive*> FilledOf(TPlotColor aBrush) const {
    std::vector<const TRecordedPrimitive*> r;
    for (const TRecordedPrimitive* p : Canvas.OfKind(TRecordedKind::rkPolygon))
      if (p->Brush.Color == aBrush) r.push_back(p);
    return r;
  }
};

// A module drawn in its string's colour (strings 1 to 12 here).
bool MltIsModule(const TRecordedPrimitive& p) {
  if (p.Kind != TRecordedKind::rkPolygon || p.Pen.Color != kClBlack || p.Points.size() != 4) return false;
  for (int32_t s = 1; s <= 12; ++s)
    if (p.Brush.Color == StringNumberColor(s, false)) return true;
  return false;
}

bool MltIsMask(const TRecordedPrimitive& p) {
  return p.Kind == TRecordedKind::rkFillRect && p.Brush.Color == kClWhite;
}

// Where the four masks around the frame begin: the first four white rectangles in a row (the compass follows).
size_t MltMasksBegin(const std::vector<TRecordedPrimitive>& items) {
  for (size_t i = 0; i + 4 <= items.size(); ++i)
    if (MltIsMask(items[i]) && MltIsMask(items[i + 1]) && MltIsMask(items[i + 2]) && MltIsMask(items[i + 3])) return i;
  return items.size();
}

// The pixel box of a primitive's points.
struct TMltBox {
  int X0, Y0, X1, Y1;
};
TMltBox MltBoxOf(const TRecordedPrimitive& p) {
  TMltBox b{p.Points[0].X, p.Points[0].Y, p.Points[0].X, p.Points[0].Y};
  for (const TPixPoint& q : p.Points) {
    b.X0 = std::min(b.X0, q.X), b.X1 = std::max(b.X1, q.X);
    b.Y0 = std::min(b.Y0, q.Y), b.Y1 = std::max(b.Y1, q.Y);
  }
  return b;
}

TEST(MLTablesPlot, TablesAndModulesWhereTheirPositionsPutThem) {
  TMltView v;
  MltTable(v.Layout, 1, 1, 10.5, 2.2, 1, "Row A");
  MltTable(v.Layout, 2, 5, 6.0, 2.2, 1, "Row B");
  MltTable(v.Layout, 40, 40, 6.0, 2.2, 2, "Other orientation");
  v.Paint();
  // Largest edges 11.5 m and 7.2 m: maxima 11.5 + 2 and 7.2 + 2 (5 % is below the 2 m minimum).
  EXPECT_NEAR(v.Plot.AxeX->ValMax, 13.5, 1e-9);
  EXPECT_NEAR(v.Plot.AxeY->ValMax, 9.2, 1e-9);
  // Equal scales: 10 m are as many pixels across as up.
  EXPECT_LE(std::abs(v.Plot.AxeX->DiffPixS(10) - v.Plot.AxeY->DiffPixS(10)), 1);
  // Two outlines (the other orientation's table is not drawn), one pixel outside the table's rectangle.
  const auto outlines = v.Outlines();
  ASSERT_EQ(outlines.size(), 2u);
  const struct {
    double X0, Y0, X1, Y1;
  } tables[] = {{1, 1, 11.5, 3.2}, {2, 5, 8, 7.2}};
  for (size_t i = 0; i < 2; ++i) {
    const TMltBox b = MltBoxOf(*outlines[i]);
    EXPECT_LE(std::abs(b.X0 - v.Px(tables[i].X0)), 2) << i;
    EXPECT_LE(std::abs(b.X1 - v.Px(tables[i].X1)), 2) << i;
    EXPECT_LE(std::abs(b.Y0 - v.Py(tables[i].Y1)), 2) << i;  // pixels run downwards
    EXPECT_LE(std::abs(b.Y1 - v.Py(tables[i].Y0)), 2) << i;
  }
  // Row A's module of row 2, column 3 (string 9): from x 1 + 0.25 + 2 x 1.67 = 4.59, y 1 + 0.09 + 1.02 = 2.11,
  // 1.65 x 1.0 m, filled in string 9's colour.
  const auto m9 = v.FilledOf(StringNumberColor(9, false));
  ASSERT_FALSE(m9.empty());
  const TMltBox b = MltBoxOf(*m9.front());
  EXPECT_LE(std::abs(b.X0 - v.Px(4.59)), 1);
  EXPECT_LE(std::abs(b.X1 - v.Px(6.24)), 1);
  EXPECT_LE(std::abs(b.Y1 - v.Py(2.11)), 1);
  EXPECT_LE(std::abs(b.Y0 - v.Py(3.11)), 1);
  // 12 + 6 modules (Row B: three columns of 1.65 m in 6 m), none of the other orientation; their labels.
  const size_t masks = MltMasksBegin(v.Canvas.Items);
  ASSERT_LT(masks, v.Canvas.Items.size());
  const size_t modules = static_cast<size_t>(
      std::count_if(v.Canvas.Items.begin(), v.Canvas.Items.begin() + static_cast<std::ptrdiff_t>(masks), MltIsModule));
  EXPECT_EQ(modules, 18u);
  EXPECT_NE(v.Canvas.FindText("Row A"), nullptr);
  EXPECT_NE(v.Canvas.FindText("Row B"), nullptr);
  EXPECT_EQ(v.Canvas.FindText("Other orientation"), nullptr);
  // Row A's name 2.5 mm above the middle of its top edge.
  const TRecordedPrimitive* name = v.Canvas.FindText("Row A");
  const TTextSize ext = v.Canvas.TextExtent("Row A");
  EXPECT_LE(std::abs(name->Points[0].X + ext.Width / 2 - v.Px(6.25)), 2);
  EXPECT_LT(name->Points[0].Y, v.Py(3.2));
  // Outlines only: no module is drawn.
  v.Plot.PaintModules = false;
  v.Paint();
  EXPECT_EQ(v.Outlines().size(), 2u);
  EXPECT_TRUE(v.FilledOf(StringNumberColor(9, false)).empty());
}

TEST(MLTablesPlot, AxisMarginsAndAnEmptyLayout) {
  struct Case {
    double Width, Expected;
  } const cases[] = {{100, 105}, {10, 12}, {39, 41}, {41, 43.05}};
  for (const Case& c : cases) {
    TMltView v;
    MltTable(v.Layout, 0, 0, c.Width, 2.2, 1, "T");
    v.Paint();
    EXPECT_NEAR(v.Plot.AxeX->ValMax, c.Expected, 1e-9) << c.Width;
  }
  TMltView empty;
  empty.Paint();
  EXPECT_NEAR(empty.Plot.AxeX->ValMax, 2, 1e-9);
  EXPECT_NEAR(empty.Plot.AxeY->ValMax, 2, 1e-9);
  EXPECT_TRUE(empty.Outlines().empty());
  // The compass is still drawn: its four letters are texts.
  EXPECT_GE(empty.Canvas.OfKind(TRecordedKind::rkText).size(), 4u);
}

TEST(MLTablesPlot, PrintPageDrawsItsTablesInItsWindowWithoutShades) {
  TMltView v;
  MltTable(v.Layout, 1, 1, 10.5, 2.2, 1, "Row A");
  TMLTable& b = MltTable(v.Layout, 1, 5, 10.5, 2.2, 1, "Row B");
  TPoly2D shade;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.5, 0.0}, {10.5, 0.5}, {0.0, 0.5}}) shade.AddXY(x, y);
  b.Shades.push_back(shade);
  b.ModLayoutState = mlPlotShades;
  TMLPrintPage page;
  page.MLTablesSelected = {2};
  page.PrintWholeView = false;
  page.AxeXValLow = 2, page.AxeXValUp = 8;
  page.AxeYValLow = 0, page.AxeYValUp = 1;  // (0, 1): the whole height
  v.Layout.ActualMLPrintPage = &page;
  v.Plot.PaintFromPrintForm = true;
  v.Paint();
  ASSERT_EQ(v.Outlines().size(), 1u);
  EXPECT_EQ(v.Canvas.FindText("Row A"), nullptr);
  EXPECT_NE(v.Canvas.FindText("Row B"), nullptr);
  EXPECT_NEAR(v.Plot.AxeX->ValLow, 2, 1e-9);
  EXPECT_NEAR(v.Plot.AxeY->ValLow, 0, 1e-9);
  EXPECT_GE(v.Plot.AxeY->ValUp, 7.2 + 2 - 1e-9);
  // No shade on a print page (silver, outlined in grey); the modules are there.
  for (const TRecordedPrimitive* p : v.FilledOf(0xC0C0C0)) EXPECT_NE(p->Pen.Color, 0x808080u);
  EXPECT_FALSE(v.FilledOf(StringNumberColor(1, false)).empty());
  // The table starts left of the window: whatever lies outside the frame is painted over after the modules, then
  // the axes again.
  const auto& items = v.Canvas.Items;
  const size_t masks = MltMasksBegin(items);
  ASSERT_LT(masks, items.size());
  const auto begin = items.begin() + static_cast<std::ptrdiff_t>(masks);
  EXPECT_GT(std::count_if(items.begin(), begin, MltIsModule), 0);
  EXPECT_TRUE(std::any_of(begin + 4, items.end(), [](const TRecordedPrimitive& p) {
    return p.Kind == TRecordedKind::rkLine || p.Kind == TRecordedKind::rkPolyline;
  }));
  // The left mask covers the frame's left margin: the table's left edge (x 1 m) falls under it.
  const TRecordedPrimitive* left = nullptr;
  for (auto it = begin; it != begin + 4; ++it)
    if (it->Points[0].X == 0 && it->Points[0].Y == 0 && it->Points[1].Y == v.Plot.YPMax) left = &*it;
  ASSERT_NE(left, nullptr);
  EXPECT_GT(left->Points[1].X, v.Px(1));
}

TEST(MLTablesPlot, ShadedViewGreysTheShadedParts) {
  TMltView v;
  TMLTable& t = MltTable(v.Layout, 1, 1, 10.5, 2.2, 1, "Row A");
  // A shade over the whole first row plus 0.5 m of the second: the first row's modules are fully shaded, the
  // second's only on a strip 0.5 - 0.09 - 1.02 ... from y 1.11 to 1.6.
  TPoly2D shade;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.5, 0.0}, {10.5, 1.6}, {0.0, 1.6}}) shade.AddXY(x, y);
  t.Shades.push_back(shade);
  t.BuildSubModulesCorners();
  t.SetShadesToModules();
  t.ModLayoutState = mlPlotShades;
  t.ShowModules = true;
  v.Layout.ModLayoutGlobState = mlShdCalculated;
  v.Paint();
  // Six whole modules grey, and six grey strips from y 1.11 to 1.6 over the second row.
  size_t whole = 0, strips = 0;
  for (const TRecordedPrimitive* p : v.FilledOf(kMltLightGrey)) {
    if (p->Pen.Color != kClBlack) continue;
    const TMltBox b = MltBoxOf(*p);
    if (std::abs(b.Y1 - v.Py(1.09)) <= 1 && std::abs(b.Y0 - v.Py(2.09)) <= 1) ++whole;
    if (std::abs(b.Y1 - v.Py(2.11)) <= 1 && std::abs(b.Y0 - v.Py(2.6)) <= 1) ++strips;
  }
  EXPECT_EQ(whole, 6u);
  EXPECT_EQ(strips, 6u);
  // The shade itself in silver, outlined in dark grey.
  const auto silver = v.FilledOf(0xC0C0C0);
  EXPECT_TRUE(std::any_of(silver.begin(), silver.end(), [](const TRecordedPrimitive* p) { return p->Pen.Color == 0x505050; }));
  EXPECT_EQ(v.Plot.NPlotVal[5], 0);
  // Selected: outlined in blue, its four vertices handed to the plot's fifth channel for the mouse (table
  // coordinates), the first vertex's dot violet-blue.
  t.NoShadeSel = 1;
  v.Paint();
  const auto selected = v.FilledOf(0xC0C0C0);
  EXPECT_TRUE(std::any_of(selected.begin(), selected.end(), [](const TRecordedPrimitive* p) { return p->Pen.Color == 0xFF0000; }));
  ASSERT_EQ(v.Plot.NPlotVal[5], 4);
  ASSERT_EQ(v.Plot.XPl[5].size(), 4u);
  EXPECT_FLOAT_EQ(v.Plot.XPl[5][1], 10.5f);
  EXPECT_FLOAT_EQ(v.Plot.YPl[5][2], 1.6f);
  const auto dots = v.Canvas.OfKind(TRecordedKind::rkEllipse);
  EXPECT_EQ(std::count_if(dots.begin(), dots.end(), [](const TRecordedPrimitive* p) { return p->Brush.Color == 0xFF0080; }), 1);
}

TEST(MLTablesPlot, StringNumberColors) {
  struct Case {
    int32_t No;
    bool Pale;
    uint32_t Color;
  } const cases[] = {{0, false, 0xFFE0C0}, {0, true, 0xFFE0C0}, {1, false, 0x3A4884}, {11, false, 0x3A4884},
                     {-3, false, 0xFF80FF}, {10, false, 0x808080}, {12, true, 0xAAAAFF}, {-10, true, 0xC0C0C0},
                     {-2147483647, false, StringNumberColor(3, false)}};
  for (const Case& c : cases) EXPECT_EQ(StringNumberColor(c.No, c.Pale), c.Color) << c.No << " " << c.Pale;
}

// A grid variant whose scene gives orientation 1 an azimuth, at a site of the given latitude, with its layout.
struct TMltVariantView {
  std::unique_ptr<TVCalcul> Variant = std::make_unique<TVCalcul>(std::make_shared<TProjet>(false));
  TShdScene* Scene = nullptr;
  TRecordingCanvas Canvas{1200, 700};
  std::unique_ptr<TMLTablesPlot> Plot;
  TMltVariantView(double aAzimDeg, double aLatDeg) {
    Variant->Projet->SitePrj.Latitude = aLatDeg * M_PI / 180;
    auto scene = std::make_unique<TShdScene>(aLatDeg < 0 ? -1 : 1);
    Scene = scene.get();
    Scene->NOrient_Shd = 1;
    Scene->OrientAzimMean[1] = aAzimDeg * M_PI / 180;
    Variant->ShdScene = std::move(scene);
    Variant->ModuleLayout = std::make_unique<TModuleLayout>(Variant.get());
    Plot = std::make_unique<TMLTablesPlot>(tPlotMode::pmBitMap, Variant->ModuleLayout.get());
    Plot->SetCanvas(&Canvas, tPlotMode::pmBitMap);
  }
  void Paint() {
    Canvas.Clear();
    Plot->NPaint = 0;
    Plot->Paint();
  }
};

TEST(MLTablesPlot, CompassOfTheOrientationsAzimuth) {
  struct Case {
    double AzimDeg, LatDeg;
    const char* FirstLetter;
  } const cases[] = {{30, 46, "East_Char"}, {-45, 46, "East_Char"}, {30, -33, "West_Char"}, {0, -33, "West_Char"}};
  for (const Case& c : cases) {
    TMltVariantView v(c.AzimDeg, c.LatDeg);
    ASSERT_NE(v.Scene, nullptr);
    v.Paint();
    EXPECT_NEAR(v.Plot->CompassAzim, c.AzimDeg * M_PI / 180, 1e-12) << c.AzimDeg;
    // The rose 18 mm inside the frame's top right corner: its first arrow 11 mm long, turned by the azimuth.
    const TMLTablesPlot& p = *v.Plot;
    const double x0 = p.MargeX + p.CadreX - 18, y0 = p.MargeY + p.CadreY - 18, a = c.AzimDeg * M_PI / 180;
    std::vector<const TRecordedPrimitive*> arrows;
    for (const TRecordedPrimitive* q : v.Canvas.OfKind(TRecordedKind::rkPolygon))
      if (q->Brush.Color == kMltLightGrey) arrows.push_back(q);
    ASSERT_EQ(arrows.size(), 4u) << c.AzimDeg;
    const TPixPoint centre = arrows[0]->Points[0], tip = arrows[0]->Points[1];
    EXPECT_LE(std::abs(centre.X - v.Plot->XPix(x0, true)), 1);
    EXPECT_LE(std::abs(centre.Y - v.Plot->YPix(y0, true)), 1);
    EXPECT_LE(std::abs(tip.X - v.Plot->XPix(x0 + 11 * std::cos(a), true)), 1) << c.AzimDeg;
    EXPECT_LE(std::abs(tip.Y - v.Plot->YPix(y0 + 11 * std::sin(a), true)), 1) << c.AzimDeg;
    // South of the equator the letters go round the other way (option 16): west comes first.
    std::vector<const TRecordedPrimitive*> letters;
    for (const TRecordedPrimitive* q : v.Canvas.OfKind(TRecordedKind::rkText))
      if (q->Text == T("East_Char") || q->Text == T("West_Char") || q->Text == T("Nord_Char") ||
          q->Text == T("South_Char"))
        letters.push_back(q);
    ASSERT_EQ(letters.size(), 4u);
    EXPECT_EQ(letters[0]->Text, T(c.FirstLetter)) << c.LatDeg;
    // The paint reads the scene: its azimuth stays.
    EXPECT_EQ(v.Scene->OrientAzimMean[1], a);
  }
}

TEST(MLTablesPlot, TrackerCompassFollowsTheFieldAndItsAxis) {
  // Field azimuth 10 degrees, tracking axis azimuth 5 degrees: a horizontal N-S axis tracker shows 10 + 5 + 90,
  // a two-axis tracker 10 alone; the scene's own azimuth of orientation 1 (30) is left as it is.
  struct Case {
    TFieldType Kind;
    double CompassDeg;
  } const cases[] = {{ftTrackHorizNSAxis, 105}, {ftTrackTiltedAxis, 105}, {ftTrackFrameEW, 105}, {ftTrackTwoAxis, 10}};
  for (const Case& c : cases) {
    TMltVariantView v(30, 46);
    ASSERT_NE(v.Scene, nullptr);
    auto f = std::make_unique<TShdTrackerField>();
    f->DAzimut = 10 * M_PI / 180;
    f->PlanSuiv->FieldType = c.Kind;
    f->PlanSuiv->AzimAxe = 5 * M_PI / 180;
    v.Scene->AddObject(std::move(f));
    TMLTable& t = v.Variant->ModuleLayout->AddMLTable(0);
    t.FieldObjType = pvShdArrayTracking;
    // The field is found by its creation number; the list place the table last saw may be stale.
    t.NoField3DCreated = v.Scene->ObjectsList.ShdObject(v.Scene->ObjectsList.Count())->NoObjCreated;
    t.NoField3D = 99;
    t.NoOrient3D = 1;
    v.Paint();
    EXPECT_NEAR(v.Plot->CompassAzim, c.CompassDeg * M_PI / 180, 1e-7) << c.Kind;
    EXPECT_EQ(v.Scene->OrientAzimMean[1], 30 * M_PI / 180);
  }
}

// An area of a table drawn by its outline: filled light grey when active, else in the plots' background, outlined
// with the triple line in lime, in violet when selected (1) or in its fill (2); with 1 and 2 two of its vertices
// marked by dots, which channel 4 keeps: the first and third of a rectangle, the second and third of a triangle
// with its right angle at the bottom left, the first and second of one with it at the top left.
TEST(MLTablesPlot, AreaOfATable) {
  TMltView v;
  MltTable(v.Layout, 1, 1, 10.5, 2.2, 1, "Row A");
  v.Paint();
  const TPlotColor savedBack = PlotSettings().PlotBackColor;
  constexpr TPlotColor kBack = 0xF0F8FF, kViolet = 0x8000FF, kRed = 0x0000FF, kBlueViolet = 0xFF0080;
  PlotSettings().PlotBackColor = kBack;
  struct Case {
    const char* name;
    int32_t opt;
    bool active, triangle;
    uint8_t tri;
    TPlotColor pen, fill;
    int dot1, dot2;  // vertices from 1, 0 without dots
    TPlotColor c1, c2;
  };
  const Case cases[] = {
      {"plain", 0, true, false, 0, kMltLime, kMltLightGrey, 0, 0, 0, 0},
      {"selected", 1, false, false, 0, kViolet, kBack, 1, 3, kRed, kBlueViolet},
      {"selection taken away", 2, true, false, 0, kMltLightGrey, kMltLightGrey, 1, 3, kMltLightGrey, kMltLightGrey},
      {"triangle, right angle bottom left", 1, true, true, 1, kViolet, kMltLightGrey, 2, 3, kRed, kBlueViolet},
      {"triangle, right angle top left", 1, false, true, 4, kViolet, kBack, 1, 2, kRed, kBlueViolet},
      {"triangle, right angle top right", 1, false, true, 3, kViolet, kBack, 1, 3, kRed, kBlueViolet},
      {"another option", 7, false, false, 0, kMltLime, kBack, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSubRect r(nullptr);
    r.RectWidth = 3, r.RectHeight = 1, r.OrigX = 4, r.OrigY = 0.5;
    r.ActiveArea = c.active;
    r.IsTriangle = c.triangle;
    r.TriangleCode = c.tri;
    r.ConstruitRect();
    v.Canvas.Clear();
    v.Plot.NPlotVal[4] = 0;
    DrawSubRect(&v.Plot, r, c.opt);
    const auto polygons = v.Canvas.OfKind(TRecordedKind::rkPolygon);
    ASSERT_EQ(polygons.size(), 1u);
    const TRecordedPrimitive& p = *polygons[0];
    EXPECT_EQ(p.Pen.Color, c.pen);
    EXPECT_EQ(p.Brush.Color, c.fill);
    EXPECT_EQ(p.Pen.Width, std::max(v.Plot.GetLineFmtRec(TLineFmt::lfTriple).WidthPix, 1));
    ASSERT_EQ(p.Points.size(), static_cast<size_t>(r.Sommets.Count()));
    for (int i = 1; i <= r.Sommets.Count(); ++i) {
      EXPECT_EQ(p.Points[i - 1].X, v.Px(r.Sommets.P(i)->X)) << i;
      EXPECT_EQ(p.Points[i - 1].Y, v.Py(r.Sommets.P(i)->Y)) << i;
    }
    const auto dots = v.Canvas.OfKind(TRecordedKind::rkEllipse);
    if (c.dot1 == 0) {
      EXPECT_TRUE(dots.empty());
      EXPECT_EQ(v.Plot.NPlotVal[4], 0);
      continue;
    }
    ASSERT_EQ(dots.size(), 2u);
    ASSERT_EQ(v.Plot.NPlotVal[4], 2);
    const int at[2] = {c.dot1, c.dot2};
    const TPlotColor colour[2] = {c.c1, c.c2};
    for (size_t k = 0; k < 2; ++k) {
      const TPoint2D& q = *r.Sommets.P(at[k]);
      EXPECT_FLOAT_EQ(v.Plot.XPl[4][k], static_cast<float>(q.X)) << k;
      EXPECT_FLOAT_EQ(v.Plot.YPl[4][k], static_cast<float>(q.Y)) << k;
      const TRecordedPrimitive& d = *dots[k];
      EXPECT_EQ(d.Pen.Color, colour[k]) << k;
      EXPECT_NEAR((d.Points[0].X + d.Points[1].X) / 2.0, v.Px(q.X), 1.0) << k;
      EXPECT_NEAR((d.Points[0].Y + d.Points[1].Y) / 2.0, v.Py(q.Y), 1.0) << k;
    }
  }
  PlotSettings().PlotBackColor = savedBack;
}

// On the editor's page of the inputs (3) only the modules of the selected input's strings are active: the others
// are filled in their strings' pale colours and outlined in grey; nothing selected, none is active; on the other
// pages every module is. Row A's strings 1 to 6 make its lower row of modules (from y 1.09), 7 to 12 its upper
// one (from y 2.11); the first input holds strings 1 to 6, the second 7 to 12.
TEST(MLTablesPlot, ModulesOfTheSelectedInputActiveOnTheInputsPage) {
  struct Case {
    int32_t page, selected;
    int strong, pale;
    double strongBottom;
  };
  for (const Case c : {Case{1, 1, 12, 0, 0}, Case{3, 1, 6, 6, 1.09}, Case{3, 2, 6, 6, 2.11}, Case{3, 0, 0, 12, 0}}) {
    SCOPED_TRACE(std::to_string(c.page) + " " + std::to_string(c.selected));
    TMltView v;
    MltTable(v.Layout, 1, 1, 10.5, 2.2, 1, "Row A");
    v.Layout.InvCircuits.push_back(std::make_unique<TInvCircuit>(1, 6, 1));
    v.Layout.InvCircuits.push_back(std::make_unique<TInvCircuit>(7, 6, 1));
    v.Layout.ActivePge = c.page;
    v.Layout.InvCircuits.NoInvCircuitSel = c.selected;
    v.Paint();
    std::vector<TPlotColor> strongColours, paleColours;
    for (int32_t s = 1; s <= 12; ++s) {
      strongColours.push_back(StringNumberColor(s, false));
      paleColours.push_back(StringNumberColor(s, true));
    }
    const auto has = [](const std::vector<TPlotColor>& a, TPlotColor x) { return std::find(a.begin(), a.end(), x) != a.end(); };
    int strong = 0, pale = 0;
    // The modules come before the masks around the frame (the compass follows them).
    const size_t masks = MltMasksBegin(v.Canvas.Items);
    ASSERT_LT(masks, v.Canvas.Items.size());
    for (size_t i = 0; i < masks; ++i) {
      const TRecordedPrimitive* p = &v.Canvas.Items[i];
      if (p->Kind != TRecordedKind::rkPolygon || p->Points.size() != 4) continue;
      if (p->Pen.Color == kClBlack && has(strongColours, p->Brush.Color)) {
        ++strong;
        if (c.strongBottom > 0) {
          EXPECT_LE(std::abs(MltBoxOf(*p).Y1 - v.Py(c.strongBottom)), 1);
        }
      } else if (p->Pen.Color == 0x808080 && has(paleColours, p->Brush.Color)) {
        ++pale;
      }
    }
    EXPECT_EQ(strong, c.strong);
    EXPECT_EQ(pale, c.pale);
  }
}

// The mouse tool's name drops its two-letter prefix; the empty tool has none.
TEST(MLTablesPlot, MouseToolNamesWithoutPrefix) {
  const std::pair<tMouseTool, const char*> cases[] = {{tMouseTool::mtNone, ""},
                                                      {tMouseTool::mtTableSel, "TableSel"},
                                                      {tMouseTool::mtSceneDragging, "SceneDragging"},
                                                      {tMouseTool::mtPaintCurves, "PaintCurves"}};
  for (const auto& [tool, name] : cases) EXPECT_EQ(MouseToolToStr(tool), name) << static_cast<int>(tool);
}

}  // namespace
}  // namespace tarvik
