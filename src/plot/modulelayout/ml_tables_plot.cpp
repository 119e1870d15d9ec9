#include "plot/modulelayout/ml_tables_plot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <vector>

#include "geometry/clipping.h"
#include "project/modulelayout/ml_sub_rect.h"
#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/tracker_field.h"
#include "shading/scene/shd_scene.h"
#include "site/geo_site.h"
#include "util/core/log.h"
#include "util/text/number_format.h"

namespace tarvik {

std::string MouseToolToStr(tMouseTool aTool) {
  static constexpr const char* kNames[] = {"",           "TableSel",   "TabledeSel",    "SetPolyModule",
                                           "DelPolyModule", "SetAttrib", "RemAttrib",     "MoveAttrib",
                                           "SceneDragging", "PaintCurves", "Last"};
  const auto k = static_cast<size_t>(aTool);
  return k < std::size(kNames) ? kNames[k] : "";
}

namespace {

constexpr TPlotColor kMlpViolet = 0x8000FF, kMlpPurpleBlue = 0xFF0080;
constexpr TPlotColor kMlpLime = 0x00FF00, kMlpRed = 0x0000FF, kMlpOrange = 0x0080FF, kMlpLightGrey = 0xE2E2E2,
                     kMlpSilver = 0xC0C0C0, kMlpGrey = 0x808080, kMlpNoString = 0xFFF0E6, kMlpDarkGrey = 0x505050,
                     kMlpShadeSel = 0xFF0000;

uint32_t MlpTickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A polygon in metres of the drawing as canvas pixels.
std::vector<TPixPoint> MlpPixels(const TPlot& aPlot, const std::vector<TPoint2D>& aPts, double aDx, double aDy) {
  std::vector<TPixPoint> px;
  px.reserve(aPts.size());
  for (const TPoint2D& p : aPts) px.push_back({aPlot.AxeX->ValPixS(p.X + aDx, false), aPlot.AxeY->ValPixS(p.Y + aDy, false)});
  return px;
}

// Closed outline with the pen, without fill.
void MlpOutline(TPlotCanvas& c, const std::vector<TPixPoint>& px) {
  if (px.size() < 2) return;
  std::vector<TPixPoint> closed = px;
  closed.push_back(px.front());
  c.Polyline(closed);
}

const TShdScene* MlpScene(const TModuleLayout* aLayout) {
  const TVCalcul* v = aLayout != nullptr ? aLayout->Variant() : nullptr;
  return v != nullptr ? dynamic_cast<const TShdScene*>(v->ShdScene.get()) : nullptr;
}

// The module as the rectangle of its place in its table, rather than its stored outline (Sommets): the outline is
// rebuilt only when the module is, and the drawing follows every change of the grid at once.
std::vector<TPoint2D> MlpModuleRect(const TModule& m) {
  const TMLTable& t = *m.Table;
  const double x0 = m.GetOrigX(), y0 = m.GetOrigY(), w = t.ModWidthInTable(), h = t.ModHeightInTable();
  return {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
}

// The layout's extents count the print page's tables only while the plot paints a page: its flag follows the
// plot's for the time of a paint or a query, then takes its value back.
class MlpPrintFlag {
 public:
  MlpPrintFlag(TModuleLayout& bLayout, bool aPrint) : fLayout(bLayout), fBefore(bLayout.PaintFromPrintForm) {
    bLayout.PaintFromPrintForm = aPrint;
  }
  ~MlpPrintFlag() { fLayout.PaintFromPrintForm = fBefore; }
  MlpPrintFlag(const MlpPrintFlag&) = delete;
  MlpPrintFlag& operator=(const MlpPrintFlag&) = delete;

 private:
  TModuleLayout& fLayout;
  bool fBefore;
};

bool MlpIsTwin(tSubModLayout s) {
  return s == slTwinHalfCells || s == slTwinHalfCells4 || s == slTwinThrdCells5 || s == slTwinThrdCells6;
}

}  // namespace

TMLTablesPlot::TMLTablesPlot(tPlotMode aPlotMode, TModuleLayout* aModuleLayout)
    : TPlotCourbe(aPlotMode, true), ModuleLayout(aModuleLayout), PaintTime(MlpTickCount()) {
  for (int ch : {1, 5}) {
    NPlotVal[ch] = 20;
    XPl[ch].assign(20, 0.0f);
    YPl[ch].assign(20, 0.0f);
  }
  NPlotVal[1] = NPlotVal[5] = 0;
}

bool TMLTablesPlot::TableInOrient(const TMLTable& aTable, int32_t aNoOrient) {
  // The opposite half of a dome is drawn with its main half's orientation.
  return aTable.NoOrient3D == aNoOrient || aTable.NoOrientAss() == aNoOrient;
}

template <class F>
void TMLTablesPlot::ForEachDrawnTable(F&& aDraw) const {
  if (ModuleLayout == nullptr) return;
  const TMLPrintPage* page = ModuleLayout->ActualMLPrintPage;
  if (PaintFromPrintForm && page != nullptr) {
    for (int32_t no : page->MLTablesSelected)
      if (const TMLTable* t = ModuleLayout->MLTable(no)) aDraw(*t);
    return;
  }
  if (PaintFromPrintForm) return;  // a print page is drawn only from its page
  for (int32_t no = 1; no <= ModuleLayout->NMLTables(); ++no)
    if (const TMLTable* t = ModuleLayout->MLTable(no)) aDraw(*t);
}

double TMLTablesPlot::PlotXMaxValue(int32_t aNoOrient) const {
  if (ModuleLayout == nullptr) return 0;
  const MlpPrintFlag flag(*ModuleLayout, PaintFromPrintForm);
  return ModuleLayout->PlotXMaxValue(aNoOrient);
}

double TMLTablesPlot::PlotYMaxValue(int32_t aNoOrient) const {
  if (ModuleLayout == nullptr) return 0;
  const MlpPrintFlag flag(*ModuleLayout, PaintFromPrintForm);
  return ModuleLayout->PlotYMaxValue(aNoOrient);
}

double TMLTablesPlot::CompassAzimuth() const {
  const TShdScene* scene = MlpScene(ModuleLayout);
  if (scene == nullptr) return -9999;
  const int32_t o = std::max<int32_t>(ModuleLayout->NoOrientSel, 1);
  double azim = scene->OrientAzim(o);
  // Trackers: the compass follows the field's azimuth, turned by its axis for the single-axis kinds. The scene is
  // only read: its orientation stays as the scene computed it.
  const TMLTable* first = ModuleLayout->MLTable(1);
  if (o == 1 && first != nullptr && first->FieldObjType == pvShdArrayTracking) {
    // The table's field by its creation number: its place in the scene's list may have changed since.
    const auto* f = dynamic_cast<const TShdTrackerField*>(scene->ObjectsList.FieldByCreated(first->NoField3DCreated));
    if (f != nullptr) {
      azim = f->DAzimut;
      const TFieldType k = f->FieldType();
      if (f->PlanSuiv && (k == ftTrackHorizNSAxis || k == ftTrackTiltedAxis || k == ftTrackFrameEW))
        azim += f->PlanSuiv->AzimAxe + 1.57079633;
    }
  }
  return azim;
}

void TMLTablesPlot::MaskOutsideFrame() {
  if (Canvas == nullptr) return;
  const int left = AxeX->DiffPixO(MargeX), bottom = AxeY->DiffPixO(MargeY);
  const int right = AxeX->ValPixO(MargeX + CadreX, true), top = YPMax - AxeY->DiffPixO(MargeY + CadreY);
  TCanvasSaver save(Canvas);
  Canvas->Pen.Color = ColorFondPlot;
  Canvas->Brush = {ColorFondPlot, TBrushStyle::bsSolid};
  Canvas->FillRect(0, 0, XPMax, top);                 // above the frame
  Canvas->FillRect(right, 0, XPMax, YPMax);           // right of it
  Canvas->FillRect(0, YPMax - bottom, XPMax, YPMax);  // below it
  Canvas->FillRect(0, 0, left, YPMax);                // left of it
}

void TMLTablesPlot::DrawAxesOverMasks() {
  AxeX->Draw(tAxeDraw::adBottom, tGradSide::gsTop, tLabelSide::lsBottom, true);
  AxeY->Draw(tAxeDraw::adLeft, tGradSide::gsRight, tLabelSide::lsLeft, true);
  AxeX->Draw(tAxeDraw::adTop, tGradSide::gsBottom, tLabelSide::lsNone, false);
  AxeY->Draw(tAxeDraw::adRight, tGradSide::gsLeft, tLabelSide::lsNone, false);
}

void TMLTablesPlot::Paint() {
  if (ModuleLayout == nullptr) return;
  TModuleLayout& ml = *ModuleLayout;
  const MlpPrintFlag flag(ml, PaintFromPrintForm);
  InitDimPlot();
  TPlotCourbe::Paint();
  // The frame: 10 mm left, 5 mm right, 8 mm below, 2.4 mm above; set after the inherited paint, which in a
  // form measures the page again and would put the default margins back.
  MargeX = 10;
  MargeY = 8;
  CadreX = PageX - 1.5 * MargeX;
  CadreY = PageY - 1.3 * MargeY;
  WriteLogMsg("NPaint = " + std::to_string(NPaint) + "  " +
                  ReStrN(static_cast<double>(MlpTickCount() - PaintTime) / 1000.0, 3) + ", PaintFrom = " + PaintFrom,
              "TMLTablesPlot", "Paint IN", ltDev);
  // The whole drawing is painted anew: a mouse read-out shown over the former one is gone with it.
  if (MouseLabel) MouseLabel->HideLabel();
  // The opposite faces of domes are drawn with their modules in reversed order; a second call changes nothing.
  ml.DomesInvertModulesList(true);
  const int32_t orient = ml.NoOrientSel;
  const auto margin = [](double v) { return v + std::max(0.05 * v, 2.0); };
  if (NPaint == 1 || orient != ml.NoOrientSelA) {
    if (SetPlotOrig) SetPlotOrig(ml, orient, nullptr);
    AxeX->ValMax = margin(PlotXMaxValue(orient));
    AxeY->ValMax = margin(PlotYMaxValue(orient));
    ml.NoOrientSelA = orient;
  }
  if (PaintFrom != "OnChangeMLTablesPlotScrollB") {
    if (SetPlotOrig) SetPlotOrig(ml, orient, AxeY);
    AxeY->ValMax = margin(PlotYMaxValue(orient));
  }
  if (PlotMode != tPlotMode::pmPrint && Canvas != nullptr) {
    const TMLPrintPage* page = PaintFromPrintForm ? ml.ActualMLPrintPage : nullptr;
    AxeX->ValMin = AxeY->ValMin = 0;
    // A window that shows the whole drawing (the user has not zoomed into it) is framed on the tables again at
    // every paint: kept, the axis the proportions widened at one size of the view would be widened again at the
    // next (the editor opened on a drawing three times the tables' size, the tables in a corner).
    const auto whole = [](const TPlotAxe& a) { return a.ValLow <= a.ValMin + 1e-9 && a.ValUp >= a.ValMax - 1e-9; };
    if (NPaint == 1 || (!PaintFromPrintForm && whole(*AxeX) && whole(*AxeY))) {
      AxeX->ValLow = AxeY->ValLow = 0;
      AxeX->ValUp = AxeX->ValMax;
      AxeY->ValUp = AxeY->ValMax;
      // A page's own window; (0, 1) on an axis stands for its whole range.
      if (page != nullptr && !page->PrintWholeView) {
        if (!(page->AxeXValLow == 0 && page->AxeXValUp == 1)) AxeX->ValLow = page->AxeXValLow, AxeX->ValUp = page->AxeXValUp;
        if (!(page->AxeYValLow == 0 && page->AxeYValUp == 1)) AxeY->ValLow = page->AxeYValLow, AxeY->ValUp = page->AxeYValUp;
      }
    }
    for (TPlotAxe* a : {AxeX, AxeY}) {
      a->LDiv = -2;
      a->LSubDiv = -1;
      a->SetAxe = saValDiv | saSubDiv;
    }
    ClipAxes = 15;
    AspectRatio = 1;
    (void)DrawFrame(0, true, true, true, true, false, TAspectRatioMode::arLow);
    const tModLayoutState globState = ml.GetModLayoutGlobState(false);
    ForEachDrawnTable([&](const TMLTable& t) {
      if (!TableInOrient(t, orient)) return;
      DrawTable(*this, t, false, false);
      if (PaintFromPrintForm) {
        DrawModules(this, t, false);
        return;
      }
      if (!PaintModules) return;
      DrawModules(this, t, false);
      if (t.ModLayoutState >= mlPlotShades && !t.Shades.empty()) {
        DrawShades(this, t);
        if (t.ShowModules && globState >= mlShdCalculated) DrawModules(this, t, true);
      }
    });
    MaskOutsideFrame();
    DrawAxesOverMasks();
    CompassAzim = CompassAzimuth();
    const TVCalcul* v = ml.Variant();
    const TGeoSite* site = v != nullptr ? v->GetSiteEff() : nullptr;
    DrawCompass(MargeX + CadreX - 18, MargeY + CadreY - 18, 11, CompassAzim,
                site != nullptr && site->Latitude < 0 ? 16 : 0);
  }
  WriteLogMsg("NPaint = " + std::to_string(NPaint), "TMLTablesPlot", "Paint OUT", ltDev);
  PaintFrom.clear();
  PaintTime = MlpTickCount();
}

// ---- Tables, modules and shades ----

void DrawTable(TMLTablesPlot& aPlot, const TMLTable& aTable, bool aSelected, bool aTest) {
  (void)aSelected;  // the selection comes from the table and its layout
  TPlotCanvas* c = aPlot.Canvas;
  if (c == nullptr) return;
  const TModuleLayout* ml = aTable.Layout();
  const bool print = aPlot.PaintFromPrintForm || aPlot.PlotMode == tPlotMode::pmPrint;
  const bool mainSel = ml != nullptr && ml->NoMLTableSel == aTable.NoMLTable;
  TLineFmt fmt = TLineFmt::lfTriple;
  if (!print) fmt = mainSel ? TLineFmt::lfSixP : aTable.IsSelected ? TLineFmt::lfFourP : TLineFmt::lfTriple;
  // The outline stands just outside the modules: one pixel for the thin line, two for the thick ones.
  const double e = (fmt == TLineFmt::lfTriple ? 1 : 2) * aPlot.AxeX->DimPixSuj();
  std::vector<TPoint2D> outline;
  if (aTable.IsPolyMLTable()) {
    outline = aTable.TableSummits.Points();
    fmt = TLineFmt::lfSixP;
  } else {
    outline = {{-e, -e}, {aTable.MainWidth + e, -e}, {aTable.MainWidth + e, aTable.MainHeight + e}, {-e, aTable.MainHeight + e}};
  }
  {
    TCanvasSaver save(c);
    aPlot.RayonPt = 1;
    c->Pen.Color = print ? kMlpLime : mainSel ? kMlpRed : aTable.IsSelected ? kMlpOrange : kMlpLime;
    c->Pen.Width = std::max(aPlot.GetLineFmtRec(fmt).WidthPix, 1);
    c->Brush.Color = kMlpLightGrey;
    const std::vector<TPixPoint> px = MlpPixels(aPlot, outline, aTable.XPlotOrig, aTable.YPlotOrig);
    if (aTest) {
      c->Polygon(px);
      for (const TPixPoint& p : px) c->Ellipse(p.X - 1, p.Y - 1, p.X + 2, p.Y + 2);
    } else {
      MlpOutline(*c, px);
    }
  }
  // Only one half of a dome is named.
  const int32_t option = ml != nullptr ? ml->ShowNames : 2;
  if (option > 0 && !aTable.IsDomeMainOrient()) {
    InitStyleText(aPlot.TextG);
    aPlot.TextG.PosHor = 1;
    const double x = aPlot.AxeX->ValObj(aTable.XPlotOrig + aTable.MainWidth / 2);
    const double y = aPlot.AxeY->ValObj(aTable.YPlotOrig + aTable.MainHeight) + 2.5;
    aPlot.TextOutmm(x, y, aTable.TableName(option), aPlot.TextG);
  }
}

void DrawModules(TMLTablesPlot* aPlot, const TMLTable& aTable, bool aShaded) {
  if (aPlot == nullptr) return;
  for (const auto& m : aTable.Modules)
    if (m) DrawModule(aPlot, *m, aShaded);
}

void DrawModule(TMLTablesPlot* aPlot, const TModule& aModule, bool aShaded) {
  if (aPlot == nullptr || aPlot->Canvas == nullptr || aModule.Suppressed || aModule.Table == nullptr) return;
  TPlotCanvas& c = *aPlot->Canvas;
  const TMLTable& t = *aModule.Table;
  const TModuleLayout* ml = t.Layout();
  const auto thr = [&](int v) { return aPlot->HighDPI ? static_cast<int>(std::lround(v * aPlot->Scaling)) : v; };
  const int tDetail = thr(8), tSubMod = thr(11), tLabelPortrait = thr(22), tLabelLandscape = thr(15);
  const std::vector<TPoint2D> rect = MlpModuleRect(aModule);
  const double dx = t.XPlotOrig, dy = t.YPlotOrig;
  bool active = true;
  // The editor's page of orientations shows the selected one's tables active, its page of inputs the modules of
  // the selected input's strings.
  if (ml != nullptr && ml->ActivePge == 2) active = t.NoOrient3D == ml->NoOrientSel;
  else if (ml != nullptr && ml->ActivePge == 3) active = aModule.IsInSelectedInvCircuit();
  const TPlotColor pen = active ? kClBlack : kMlpGrey;
  const TPlotColor fill = aShaded ? kMlpLightGrey
                          : aModule.NoStringPar == 0 ? kMlpNoString
                                                     : StringNumberColor(aModule.NoStringPar, !active);
  const double wM = t.ModWidthInTable(), hM = t.ModHeightInTable();
  const int w = aPlot->AxeX->DiffPixS(wM), h = aPlot->AxeY->DiffPixS(hM);
  const bool tiny = w < tDetail && h < tDetail;
  {
    TCanvasSaver save(&c);
    c.Pen = {tiny ? fill : pen, tiny ? 0 : 1, tiny ? TPenStyle::psClear : TPenStyle::psSolid};
    c.Brush = {fill, TBrushStyle::bsSolid};
    if (!aShaded || aModule.ShadingFactorMod() > 0.99) {
      c.Polygon(MlpPixels(*aPlot, rect, dx, dy));
    } else {
      const TIntPaths subject{ToIntPath(rect)};
      for (const TPoly2D& shade : t.Shades) {
        TIntPaths out;
        if (!ClipPaths(TClipOp::Intersection, subject, {ToIntPath(shade.Points())}, out)) continue;
        for (const TIntPath& part : out) {
          const std::vector<TPoint2D> pts = FromIntPath(part);
          if (pts.size() >= 3) c.Polygon(MlpPixels(*aPlot, pts, dx, dy));
        }
      }
    }
  }
  const int32_t nd = t.NDiodes;
  if (t.ShowSubMod && nd > 1 && w > tSubMod && h > tSubMod) {
    TCanvasSaver save(&c);
    c.Pen = {pen, 1, TPenStyle::psSolid};
    const bool horizontal = (t.SubModLayout != slInWidth && t.ModOrient == moLandScape) ||
                            (t.SubModLayout == slInWidth && t.ModOrient == moPortrait);
    const double x1 = rect[0].X, y1 = rect[0].Y;
    for (int32_t i = 1; i < nd; ++i) {
      if (horizontal)
        aPlot->DrawSegment(x1 + dx, y1 + hM * i / nd + dy, x1 + wM + dx, y1 + hM * i / nd + dy, TLineFmt::lfDottedN, pen);
      else
        aPlot->DrawSegment(x1 + wM * i / nd + dx, y1 + dy, x1 + wM * i / nd + dx, y1 + hM + dy, TLineFmt::lfDottedN, pen);
    }
    if (MlpIsTwin(t.SubModLayout)) {
      if (horizontal)
        aPlot->DrawSegment(x1 + wM / 2 + dx, y1 + dy, x1 + wM / 2 + dx, y1 + hM + dy, TLineFmt::lfDottedN, pen);
      else
        aPlot->DrawSegment(x1 + dx, y1 + hM / 2 + dy, x1 + wM + dx, y1 + hM / 2 + dy, TLineFmt::lfDottedN, pen);
    }
  }
  if (aModule.NoStringPar > 0 && t.ShowNoString) {
    const bool landscape = t.ModOrient == moLandScape;
    const bool drawn = landscape ? h >= tLabelLandscape : w >= tLabelPortrait;
    if (drawn) {
      TStyleText s;
      s.PosHor = 1;
      s.PosVer = 1;
      s.Color = active ? kClBlack : kMlpDarkGrey;
      if (landscape) {
        s.Size = h > 40 ? 15 : h >= 26 ? 12 : h < 16 ? 8 : 10;
      } else {
        s.Dir = 90;
        s.Size = w >= 46 ? 15 : w > 30 ? 12 : w <= 20 ? 8 : 10;
      }
      aPlot->TextOutmm(aPlot->AxeX->ValObj(rect[0].X + wM / 2 + dx), aPlot->AxeY->ValObj(rect[0].Y + hM / 2 + dy),
                       "S " + std::to_string(aModule.NoStringPar), s);
    }
  }
  c.Pen = {kClBlack, 1, TPenStyle::psSolid};
}

void DrawShade(TMLTablesPlot* aPlot, const TMLTable& aTable, int32_t aNoShade, TPlotColor aColorF, bool aSelected,
               bool aTransp) {
  (void)aTransp;  // a shade is always drawn filled
  const TPoly2D* shade = aTable.Shade(aNoShade);
  if (aPlot == nullptr || aPlot->Canvas == nullptr || shade == nullptr) return;
  TPlotCanvas& c = *aPlot->Canvas;
  const std::vector<TPoint2D>& pts = shade->Points();
  {
    TCanvasSaver save(&c);
    c.Pen = {aSelected ? kMlpShadeSel : kMlpDarkGrey, 1, TPenStyle::psSolid};
    c.Brush = {aColorF, TBrushStyle::bsSolid};
    // The shade lies in table coordinates: it stands at the table's plot origin, moved like the table's outline.
    if (pts.size() >= 3) c.Polygon(MlpPixels(*aPlot, pts, aTable.XPlotOrig, aTable.YPlotOrig));
  }
  if (!aSelected) return;
  constexpr int kDotCircle = 1;
  for (size_t i = 0; i < pts.size(); ++i)
    aPlot->DrawDotSuj(kDotCircle, 1, pts[i].X + aTable.XPlotOrig, pts[i].Y + aTable.YPlotOrig, 1.0,
                      i == 0 ? kMlpPurpleBlue : kMlpRed);
  // The mouse edits the selected shade's vertices through the plot's fifth channel, which holds 19 points: its
  // count is that of the points it holds.
  constexpr int kChannel = 5;
  constexpr size_t kChannelPoints = 19;
  const size_t n = std::min(pts.size(), kChannelPoints);
  aPlot->XPl[kChannel].resize(n);
  aPlot->YPl[kChannel].resize(n);
  for (size_t i = 0; i < n; ++i) {
    aPlot->XPl[kChannel][i] = static_cast<float>(pts[i].X);
    aPlot->YPl[kChannel][i] = static_cast<float>(pts[i].Y);
  }
  aPlot->NPlotVal[kChannel] = static_cast<int>(n);
}

void DrawShades(TMLTablesPlot* aPlot, const TMLTable& aTable) {
  for (int32_t n = 1; n <= static_cast<int32_t>(aTable.Shades.size()); ++n)
    DrawShade(aPlot, aTable, n, kMlpSilver, n == aTable.NoShadeSel, false);
}

void DrawSubRect(TPlotCourbe* aPlot, const TSubRect& aRect, int32_t aOptSel) {
  if (aPlot == nullptr || aPlot->Canvas == nullptr || aPlot->AxeX == nullptr || aPlot->AxeY == nullptr) return;
  const std::vector<TPoint2D>& pts = aRect.Sommets.Points();
  if (pts.size() < 3) return;
  TPlotCanvas& c = *aPlot->Canvas;
  const TPlotColor fill = aRect.ActiveArea ? kMlpLightGrey : PlotSettings().PlotBackColor;
  const TPlotColor pen = aOptSel == 1 ? kMlpViolet : aOptSel == 2 ? fill : kMlpLime;
  {
    TCanvasSaver save(&c);
    c.Pen = {pen, std::max(aPlot->GetLineFmtRec(TLineFmt::lfTriple).WidthPix, 1), TPenStyle::psSolid};
    c.Brush = {fill, TBrushStyle::bsSolid};
    c.Polygon(MlpPixels(*aPlot, pts, 0, 0));
  }
  if (aOptSel != 1 && aOptSel != 2) return;
  const TPoint2D& first = pts[aRect.IsTriangle && aRect.TriangleCode == 1 ? 1 : 0];
  const TPoint2D& second = pts[aRect.IsTriangle && aRect.TriangleCode == 4 ? 1 : 2];
  constexpr int kChannel = 4;
  aPlot->XPl[kChannel] = {static_cast<float>(first.X), static_cast<float>(second.X)};
  aPlot->YPl[kChannel] = {static_cast<float>(first.Y), static_cast<float>(second.Y)};
  aPlot->NPlotVal[kChannel] = 2;
  constexpr int kDotCircle = 1;
  aPlot->DrawDotSuj(kDotCircle, 1, first.X, first.Y, 1.0, aOptSel == 1 ? kMlpRed : fill);
  aPlot->DrawDotSuj(kDotCircle, 1, second.X, second.Y, 1.0, aOptSel == 1 ? kMlpPurpleBlue : fill);
}

}  // namespace tarvik
