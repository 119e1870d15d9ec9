#include "plot/engine/plot_base.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "util/core/log.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {
constexpr double kDegRad = 0.01745329;

int PixOfQuotient(double q) {
  if (!(std::fabs(q) < 2147483000.0)) return INT_MAX;  // beyond the integer range (or NaN)
  return RoundEven(q);
}
}  // namespace

TPlot::TPlot(tPlotMode aPlotMode, bool aDisplayErrors) : PlotMode(aPlotMode), DisplayErrors(aDisplayErrors) {
  InitColors();
  DimPixX = DimPixY = PlotSettings().ScreenPixDim;
}

TPlot::~TPlot() = default;

void TPlot::SetCanvas(TPlotCanvas* aCanvas, tPlotMode aPlotMode) {
  PlotMode = aPlotMode;
  Canvas = aCanvas;
  InitDimPlot();
}

void TPlot::InitDimPlot() {
  const TPlotSettings& st = PlotSettings();
  if (PlotMode == tPlotMode::pmPrint && PrintP != nullptr) {
    ColorFondPlot = kClWhite;
    DimPixX = DimPixY = PrintP->DimPixPr;
    XPMax = std::min(PrintP->DXPixPage, RoundEven(PageX / DimPixX));
    YPMax = std::min(PrintP->DYPixPage, RoundEven(PageY / DimPixY));
  } else {
    DimPixX = DimPixY = HighDPI ? st.ScreenPixDim / Scaling : st.ScreenPixDim;
    XPOrig = YPOrig = 0;
    switch (PlotMode) {
      case tPlotMode::pmForm:
        ColorFondPlot = st.PlotBackColor;
        XPMax = Canvas ? Canvas->Width() : 640;
        YPMax = Canvas ? Canvas->Height() : 480;
        break;
      case tPlotMode::pmImage:
      case tPlotMode::pmPrevDraw:
        ColorFondPlot = st.PlotBackColor;
        if (Canvas) XPMax = Canvas->Width(), YPMax = Canvas->Height();
        break;
      case tPlotMode::pmBitMap:
      case tPlotMode::pmPreview:
        ColorFondPlot = kClWhite;
        if (Canvas) XPMax = Canvas->Width(), YPMax = Canvas->Height();
        break;
      default:
        break;
    }
  }
  PageX = XPMax * DimPixX;
  PageY = YPMax * DimPixY;
  MargeX = std::max(0.08 * PageX, 15.0);
  MargeY = std::max(0.06 * PageY, 12.0);
  CadreX = 0.96 * PageX - MargeX;
  CadreY = 0.91 * PageY - MargeY;
  if (PageY - CadreY - MargeY < 12) CadreY = PageY - MargeY - 12;
  CentreX = PageX / 2;
  CentreY = (MargeY + CadreY) / 2 + 2;
  RayonPolar = 0.95 * std::min(PageX / 2, CentreY);
  if (!fAxeX) {
    fAxeX = std::make_unique<TPlotAxe>(this, tAxeType::atHoriz);
    fAxeY = std::make_unique<TPlotAxe>(this, tAxeType::atVert);
    fAxeZ = std::make_unique<TPlotAxe>(this, tAxeType::atVert);
    AxeX = fAxeX.get();
    AxeY = fAxeY.get();
    AxeZ = fAxeZ.get();
    AxeX->AxeP = AxeY;
    AxeY->AxeP = AxeX;
  }
  AxeX->SetCadre();
  AxeY->SetCadre();
  if (Canvas && (PlotMode != tPlotMode::pmPrint || PrintON)) Canvas->TransparentText = true;
  LineFmtCustom = LineFmtRecFor(TLineFmt::lfSingle, DimPixX, st.ScreenPixDim, LineFmtCustom);
}

void TPlot::CopyInst(const TPlot* s) {
  if (s == nullptr || s == this) return;
  fPageMem = s->fPageMem;
  PlotMode = s->PlotMode;
  Canvas = s->Canvas;
  PrintP = s->PrintP;
  AspectRatio = s->AspectRatio;
  AspectRatioMode = s->AspectRatioMode;
  AxesPolar = s->AxesPolar;
  OptionMenu = s->OptionMenu;
  ErrorRec = s->ErrorRec;
  TextTitW = s->TextTitW, TextTit1 = s->TextTit1, TextTit2 = s->TextTit2, TextTitC = s->TextTitC, TextG = s->TextG;
  Tit1 = s->Tit1, Tit2 = s->Tit2;
  PosTitCX = s->PosTitCX, PosTitCY = s->PosTitCY;
  ColorPlot = s->ColorPlot;
  StylesLignes = s->StylesLignes;
  LinePos = s->LinePos;
  ColorFondPlot = s->ColorFondPlot, ColorFondText = s->ColorFondText;
  ClearFond = s->ClearFond, RecordTexts = s->RecordTexts;
  XPMaxEcr = s->XPMaxEcr, YPMaxEcr = s->YPMaxEcr, XPMax = s->XPMax, YPMax = s->YPMax;
  DimPixX = s->DimPixX, DimPixY = s->DimPixY, PageX = s->PageX, PageY = s->PageY;
  CadreX = s->CadreX, CadreY = s->CadreY, MargeX = s->MargeX, MargeY = s->MargeY;
  CentreX = s->CentreX, CentreY = s->CentreY, RayonPolar = s->RayonPolar;
  XPOrig = s->XPOrig, YPOrig = s->YPOrig, Scaling = s->Scaling;
  ChoixAutoEnable = s->ChoixAutoEnable, ClipAxes = s->ClipAxes, LineFmtCustom = s->LineFmtCustom;
  ErrPlot = s->ErrPlot, NPaint = s->NPaint, PrintON = s->PrintON, PrtTypePosX = s->PrtTypePosX;
  PrtTitle = s->PrtTitle, DisplayErrors = s->DisplayErrors, HighDPI = s->HighDPI;
}

void TPlot::Paint() {
  ++NPaint;
  RecordTexts = false;
  if (Canvas) {
    Canvas->Font.Color = kClBlack;
    Canvas->Brush.Color = kClBlack;
    Canvas->Pen.Color = kClBlack;
    Canvas->TransparentText = true;
  }
}

void TPlot::ClearClient(TPlotColor aColor) {
  if (!Canvas) return;
  TCanvasSaver save(Canvas);
  Canvas->Brush = {aColor, TBrushStyle::bsSolid};
  Canvas->FillRect(XPOrig, YPOrig, XPOrig + XPMax + 1, YPOrig + YPMax + 1);
}

int TPlot::XPix(double x, bool limits) const {
  const int q = PixOfQuotient(x / DimPixX);
  long long p = q == INT_MAX ? INT_MAX : static_cast<long long>(XPOrig) + q;
  if (limits) p = std::clamp<long long>(p, XPOrig, XPOrig + XPMax);
  return static_cast<int>(std::clamp<long long>(p, INT_MIN, INT_MAX));
}

int TPlot::YPix(double y, bool limits) const {
  const int q = PixOfQuotient(y / DimPixY);
  long long p = q == INT_MAX ? INT_MAX : static_cast<long long>(YPOrig) + YPMax - q;
  if (limits) p = std::clamp<long long>(p, YPOrig, YPOrig + YPMax);
  return static_cast<int>(std::clamp<long long>(p, INT_MIN, INT_MAX));
}

TPlot::RealXY TPlot::Rotation(double x0, double y0, double x, double y, double phi) {
  const double c = std::cos(phi), s = std::sin(phi);
  return {x0 + c * (x - x0) - s * (y - y0), y0 + s * (x - x0) + c * (y - y0)};
}

int TPlot::FontSizeP(int fSize) const {
  const double ref = PlotSettings().RefPixelSize;
  if (HighDPI) return std::max(3, RoundEven(fSize * ref / 0.3529 * Scaling));
  if (PrintON) return PrintP == nullptr ? 1 : std::max(3, RoundEven(fSize * ref / 0.3529));
  return RoundEven(fSize * 0.75);
}

// ---- styles and colours ----

TLineFmtRec TPlot::GetLineFmtRec(TLineFmt f) const {
  return LineFmtRecFor(f, DimPixX, PlotSettings().ScreenPixDim, LineFmtCustom);
}

TPlotColor TPlot::ColorPlotPr(int canal, int palette) const {
  canal = std::clamp(canal, 0, 5);
  palette = std::clamp(palette, 1, 5);
  if (PrintingWithoutColors()) {
    if (fBlackInPrint[canal]) return kClBlack;
    palette = 4;
  }
  return ColorPlot[canal][palette];
}

// In black-and-white prints the channels differ by their line style and are drawn in black. The black holds for
// this print only: writing it into the shared palette 4 would outlive the print, and every later grey-level
// drawing of that channel would come out black.
int TPlot::StylesLignesPr(int canal, int defaut) const {
  if (!PrintingWithoutColors()) return defaut;
  canal = std::clamp(canal, 0, 5);
  fBlackInPrint[canal] = true;
  return StylesLignes[canal];
}

TLineFmt TPlot::LineFmt_Pr(int aChannel, TLineFmt aDefault) const {
  if (!PrintingWithoutColors()) return aDefault;
  const int no = GetNoLineFmt(aDefault);
  if (no < 0) return aDefault;
  return GetLineFmt(StylesLignesPr(aChannel, no));
}

// ---- texts ----

void TPlot::TextOutmm(double x, double y, const std::string& aText, const TStyleText& st, bool aHighlight) {
  if (aText.empty() || !Canvas) return;
  if (x <= 0) x = st.X;
  if (y <= 0) y = st.Y;
  int xp = XPix(x, true), yp = YPix(y, true);
  TCanvasSaver save(Canvas);
  Canvas->Font.Name = st.Font;
  Canvas->Font.Size = FontSizeP(st.Size);
  if (st.Color != -1) Canvas->Font.Color = static_cast<TPlotColor>(st.Color);
  Canvas->Font.Bold = st.Gras;
  Canvas->Font.Italic = st.Italic;
  const TTextSize ext = Canvas->TextExtent(aText);
  const int dx = (ext.Width / 2) * st.PosHor;
  const int dy = (2 - st.PosVer) * (ext.Height / 2);
  const int c = RoundEven(1000 * std::cos(st.Dir * kDegRad));
  const int s = RoundEven(1000 * std::sin(st.Dir * kDegRad));
  xp -= (dx * c + dy * s) / 1000;
  yp += (dx * s - dy * c) / 1000;
  if (aHighlight) {
    Canvas->TransparentText = false;
    Canvas->TextBackColor = 0x00FFFF;
  } else if (ColorFondText == 1) {
    Canvas->TransparentText = true;
  } else {
    Canvas->TransparentText = false;
    Canvas->TextBackColor = static_cast<TPlotColor>(ColorFondText);
  }
  Canvas->TextOut(xp, yp, aText, st.Dir);
}

int TPlot::LargTextPix(const std::string& aText, const TStyleText& st, int& haut) {
  haut = 0;
  if (!Canvas) return 0;
  TCanvasSaver save(Canvas);
  Canvas->Font.Name = st.Font;
  Canvas->Font.Size = FontSizeP(st.Size);
  const TTextSize ext = Canvas->TextExtent(aText);
  haut = ext.Height;
  return ext.Width;
}

double TPlot::LargTextmm(const std::string& t, const TStyleText& st) {
  int h = 0;
  return LargTextPix(t, st, h) * DimPixX;
}

double TPlot::HautTextmm(const std::string& t, const TStyleText& st) {
  int h = 0;
  LargTextPix(t, st, h);
  return h * DimPixY;
}

double TPlot::LeftTextmm(const std::string& t, const TStyleText& st) {
  const double w = LargTextmm(t, st);
  return st.PosHor == 0 ? st.X : st.PosHor == 1 ? st.X - w / 2 : st.X - w;
}

double TPlot::RightTextmm(const std::string& t, const TStyleText& st) {
  const double w = LargTextmm(t, st);
  return st.PosHor == 0 ? st.X + w : st.PosHor == 1 ? st.X + w / 2 : st.X;
}

// Shortened word by word, then character by character (whole UTF-8 characters), until it fits nP pixels.
std::string TPlot::SetTextExtPl(const std::string& aText, int nP, const TStyleText& st) {
  std::string t = aText;
  int h = 0;
  while (!t.empty() && LargTextPix(t, st, h) > nP) {
    const size_t sp = t.find_last_of(' ');
    if (sp != std::string::npos && sp > 0) {
      t.erase(sp);
      while (!t.empty() && t.back() == ' ') t.pop_back();
    } else {
      size_t n = t.size() - 1;
      while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
      t.erase(n);
    }
  }
  return t;
}

// ---- lines ----

void TPlot::Line(int x1, int y1, int x2, int y2) {
  RunFlush();
  if (Canvas) Canvas->Line({x1, y1}, {x2, y2});
}

void TPlot::RunAdd(TPixPoint a, TPixPoint b) {
  if (!fRun.empty() && fRun.back() == a) {
    if (!(b == a)) fRun.push_back(b);
    return;
  }
  RunFlush();
  fRun.push_back(a);
  fRun.push_back(b);
}

void TPlot::RunFlush() {
  if (fRun.size() >= 2 && Canvas) {
    if (fRun.size() == 2)
      Canvas->Line(fRun[0], fRun[1]);
    else
      Canvas->Polyline(fRun);
  }
  fRun.clear();
}

void TPlot::LigneObjRun(double x1, double y1, double x2, double y2) {
  // Clipped to the page, one edge after the other: left, right, bottom, top.
  for (int edge = 0; edge < 4; ++edge) {
    const bool onX = edge < 2;
    const double lim = edge == 0 || edge == 2 ? 0.0 : (onX ? PageX : PageY);
    const bool below = edge == 0 || edge == 2;
    double& a1 = onX ? x1 : y1;
    double& a2 = onX ? x2 : y2;
    double& b1 = onX ? y1 : x1;
    double& b2 = onX ? y2 : x2;
    auto beyond = [&](double v) { return below ? v < lim : v > lim; };
    const bool o1 = beyond(a1), o2 = beyond(a2);
    if (o1 && o2) return;
    if (!o1 && !o2) continue;
    if (std::fabs(a2 - a1) < 1e-9) continue;  // parallel to the edge
    const double t = (lim - a1) / (a2 - a1);
    const double b = b1 + t * (b2 - b1);
    if (o1) a1 = lim, b1 = b;
    else a2 = lim, b2 = b;
  }
  RunAdd({XPix(x1), YPix(y1)}, {XPix(x2), YPix(y2)});
}

void TPlot::LigneObj(double x1, double y1, double x2, double y2) {
  LigneObjRun(x1, y1, x2, y2);
  RunFlush();
}

void TPlot::LigneSuj(double x1, double y1, double x2, double y2) {
  if (!AxeX || !AxeY) return;
  LigneObj(AxeX->ValObj(x1), AxeY->ValObj(y1), AxeX->ValObj(x2), AxeY->ValObj(y2));
}

void TPlot::LigneObjRad(double x1, double y1, double phi, double r) {
  LigneObj(x1, y1, x1 + r * std::cos(phi), y1 + r * std::sin(phi));
}

void TPlot::Polygonmm(std::span<const double> x, std::span<const double> y) {
  if (x.size() != y.size() || x.empty() || !Canvas) return;
  std::vector<TPixPoint> pts(x.size());
  for (size_t i = 0; i < x.size(); ++i) pts[i] = {XPix(x[i], true), YPix(y[i], true)};
  RunFlush();
  Canvas->Polygon(pts);
}

void TPlot::DrawCurve(std::span<const float> aXC, std::span<const float> aYC, int aNVal, bool aObj,
                      const TLineFmtRec& rec, int64_t aColor, double aLinePos) {
  const int n = std::clamp(aNVal, 0, static_cast<int>(std::min(aXC.size(), aYC.size())));
  std::vector<double> x(aXC.begin(), aXC.begin() + n), y(aYC.begin(), aYC.begin() + n);
  DrawCurve(x, y, n, aObj, rec, aColor, aLinePos);
}

void TPlot::DrawCurve(std::span<const double> aXC, std::span<const double> aYC, int aNVal, bool aObj,
                      const TLineFmtRec& rec, int64_t aColor, double aLinePos) {
  // A count beyond the arrays is cut to them rather than read past their end.
  const int n = std::clamp(aNVal, 0, static_cast<int>(std::min(aXC.size(), aYC.size())));
  if (!aObj && (!AxeX || !AxeY)) return;
  double c[5] = {0, 0, 0, 0, 0};
  for (int k = 1; k <= 4; ++k) c[k] = c[k - 1] + rec.Trait[k - 1];
  const bool solid = rec.Trait[0] == 0;
  const int nPieces = rec.Trait[2] == 0 ? 2 : 4;
  const double period = c[nPieces];
  LinePos = aLinePos;
  TCanvasSaver save(Canvas);
  if (Canvas) {
    if (aColor != 1) Canvas->Pen.Color = static_cast<TPlotColor>(aColor);
    Canvas->Pen.Width = std::max(rec.WidthPix, 1);
    Canvas->Pen.Style = TPenStyle::psSolid;
  }
  RunFlush();
  const double xl = AxeX ? AxeX->ObjLow : 0, xu = AxeX ? AxeX->ObjUp : 0;
  const double yl = AxeY ? AxeY->ObjLow : 0, yu = AxeY ? AxeY->ObjUp : 0;
  double px = 0, py = 0;
  for (int i = 0; i < n; ++i) {
    const double qx = aObj ? aXC[i] : AxeX->ValObj(aXC[i]);
    const double qy = aObj ? aYC[i] : AxeY->ValObj(aYC[i]);
    if (i == 0) {
      px = qx, py = qy;
      continue;
    }
    double x1 = px, y1 = py, x2 = qx, y2 = qy;
    px = qx, py = qy;
    bool skip = false;
    if (ClipAxes != 0 && AxeX && AxeY) {
      // Horizontal direction: left side first, the right side only when the left neither skipped nor cut.
      bool cut = false;
      auto clipX = [&](double lim, bool low) {
        const bool o1 = low ? x1 <= lim : x1 >= lim, o2 = low ? x2 <= lim : x2 >= lim;
        if (o1 && o2) { skip = true; return; }
        const bool s1 = low ? x1 < lim : x1 > lim, s2 = low ? x2 < lim : x2 > lim;
        if (s1 != s2) {
          const double yc = y1 + (lim - x1) * (y2 - y1) / (x2 - x1);
          if (s1) x1 = lim, y1 = yc;
          else x2 = lim, y2 = yc;
          cut = true;
        }
      };
      auto clipY = [&](double lim, bool low) {
        const bool o1 = low ? y1 <= lim : y1 >= lim, o2 = low ? y2 <= lim : y2 >= lim;
        if (o1 && o2) { skip = true; return; }
        const bool s1 = low ? y1 < lim : y1 > lim, s2 = low ? y2 < lim : y2 > lim;
        if (s1 != s2) {
          const double xc = x1 + (lim - y1) * (x2 - x1) / (y2 - y1);
          if (s1) y1 = lim, x1 = xc;
          else y2 = lim, x2 = xc;
          cut = true;
        }
      };
      if (ClipAxes & 1) clipX(xl, true);
      if (!skip && !cut && (ClipAxes & 2)) clipX(xu, false);
      cut = false;
      if (!skip && (ClipAxes & 4)) clipY(yl, true);
      if (!skip && !cut && (ClipAxes & 8)) clipY(yu, false);
    }
    if (skip) continue;
    if (solid) {
      LigneObjRun(x1, y1, x2, y2);
      continue;
    }
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) continue;
    const bool walkX = std::fabs(dy) <= std::fabs(dx);
    const double w1 = walkX ? x1 : y1, w2 = walkX ? x2 : y2;
    const double o1 = walkX ? y1 : x1;
    const double slope = walkX ? dy / dx : dx / dy;
    const double q = 1.0 / std::sqrt(slope * slope + 1);
    const double dir = w2 >= w1 ? 1.0 : -1.0;
    double ws = w1;
    int guard = 0;
    while ((dir > 0 ? ws < w2 : ws > w2) && ++guard < 10000000) {
      while (LinePos >= period) LinePos -= period;
      int k = 1;
      while (k < nPieces && !(LinePos < c[k])) ++k;
      double we = ws + dir * (c[k] - LinePos) * q;
      if (dir > 0 ? we > w2 : we < w2) we = w2;
      const double os = o1 + (ws - w1) * slope, oe = o1 + (we - w1) * slope;
      // Dashes are drawn; slivers left at a segment's end by the phase's small guard step are not.
      if (k % 2 == 1 && std::fabs(we - ws) / q > 1e-3) {
        if (walkX) LigneObjRun(ws, os, we, oe);
        else LigneObjRun(os, ws, oe, we);
      }
      LinePos += std::fabs(we - ws) / q + 1e-5;
      ws = we;
    }
  }
  RunFlush();
}

bool TPlot::ClipAxesPoint(int xp, int yp) const {
  if (ClipAxes == 0) return true;
  if ((ClipAxes & 1) && xp < XPix(MargeX, true)) return false;
  if ((ClipAxes & 2) && xp > XPix(MargeX + CadreX, true)) return false;
  if ((ClipAxes & 4) && yp > YPix(MargeY, true)) return false;
  if ((ClipAxes & 8) && yp < YPix(MargeY + CadreY, true)) return false;
  return true;
}

// ---- shapes ----

void TPlot::Cercle(int xc, int yc, double r) {
  if (!Canvas) return;
  const int h = RoundEven(r / DimPixX);
  RunFlush();
  Canvas->Ellipse(xc - h, yc - h, xc + h, yc + h);
}

void TPlot::Ellipse(double xc, double yc, double ah, double av) {
  if (!Canvas || !AxeX || !AxeY) return;
  RunFlush();
  Canvas->Ellipse(AxeX->ValPixO(xc - ah, true), AxeY->ValPixO(yc + av, true), AxeX->ValPixO(xc + ah, true),
                  AxeY->ValPixO(yc - av, true));
}

// At most 370 points: a finer resolution than that is coarsened to fit instead of overrunning the point array.
int TPlot::Arc(int opt, double xc, double yc, double rayon, double resol, double angMin, double angMax) {
  const double span = std::fabs(angMax - angMin);
  const bool withCentre = (opt & 3) != 0 && !(std::fabs(angMin) < 1e-9 && std::fabs(angMax) < 1e-9);
  const int nMax = withCentre ? 368 : 369;
  const int n = std::clamp(RoundEven(span / std::max(resol, 1.0)), 1, nMax);
  std::vector<double> x, y;
  x.reserve(n + 2), y.reserve(n + 2);
  for (int j = 0; j <= n; ++j) {
    const double a = (angMin + j * span / n) * kDegRad;
    x.push_back(xc + rayon * std::cos(a));
    y.push_back(yc + rayon * std::sin(a));
  }
  if (withCentre) x.push_back(xc), y.push_back(yc);
  if ((opt & 3) == 3 && (opt & 4)) {
    Polygonmm(x, y);
  } else {
    DrawCurve(std::span<const double>(x), std::span<const double>(y), static_cast<int>(x.size()), true,
              GetLineFmtRec(TLineFmt::lfSingle), 1, 0);
  }
  return static_cast<int>(x.size());
}

void TPlot::Rectangle(int x0, int y0, int width, int height) {
  if (!Canvas) return;
  const int a = Canvas->Pen.Width;
  const int x2 = std::min(x0 + width - a + 1, XPMax), y2 = std::min(y0 + height - a + 1, YPMax);
  RunFlush();
  const TPixPoint pts[5] = {{x0, y0}, {x2, y0}, {x2, y2}, {x0, y2}, {x0, y0}};
  Canvas->Polyline(pts);
}

void TPlot::Rectanglemm(double xmm, double ymm, double width, double height) {
  Rectangle(RoundEven(xmm / DimPixX), YPMax - RoundEven(ymm / DimPixY), RoundEven(width / DimPixX),
            -RoundEven(height / DimPixY));
}

void TPlot::FillRectmm(double xmm, double ymm, double width, double height) {
  if (!Canvas) return;
  RunFlush();
  Canvas->FillRect(RoundEven(xmm / DimPixX), YPMax - RoundEven((ymm + height) / DimPixY),
                   RoundEven((xmm + width) / DimPixX), YPMax - RoundEven(ymm / DimPixY));
}

void TPlot::FillRectSuj(double x0s, double y0s, double width, double height, TPlotColor color, int retrait) {
  if (!Canvas || !AxeX || !AxeY) return;
  const int x0 = AxeX->ValPixS(x0s, true), y0 = AxeY->ValPixS(y0s, true);
  const int x1 = x0 + RoundEven(width / (AxeX->Scale * AxeX->DimPix));
  const int y1 = y0 - RoundEven(height / (AxeY->Scale * AxeY->DimPix));
  TCanvasSaver save(Canvas);
  Canvas->Brush.Color = color;
  RunFlush();
  Canvas->FillRect(std::min(x0 + retrait, x1), std::min(y1, y0 - retrait), std::max(x0 + retrait, x1),
                   std::max(y1, y0 - retrait));
}

void TPlot::DrawRectangle(double x0s, double y0s, double width, double height, TPlotColor pen, TPlotColor brush) {
  if (!Canvas || !AxeX || !AxeY) return;
  TCanvasSaver save(Canvas);
  FillRectSuj(x0s, y0s, width, height, brush, 0);
  Canvas->Pen.Color = pen;
  Rectanglemm(AxeX->ValObj(x0s), AxeY->ValObj(y0s), width / AxeX->Scale, height / AxeY->Scale);
}

void TPlot::DrawPolyColor(std::span<const double> aX, std::span<const double> aY, TPlotColor pen, TPlotColor brush) {
  if (!Canvas || !AxeX || !AxeY || aX.size() != aY.size() || aX.empty()) return;
  std::vector<TPixPoint> pts(aX.size());
  for (size_t i = 0; i < aX.size(); ++i) pts[i] = {AxeX->ValPixO(aX[i], false), AxeY->ValPixO(aY[i], false)};
  TCanvasSaver save(Canvas);
  RunFlush();
  Canvas->Brush.Color = brush;
  Canvas->Polygon(pts);
  Canvas->Pen.Color = pen;
  Canvas->Polyline(pts);
}

void TPlot::DrawDotObj(int aTypeP, int aEpaiss, double aXC, double aYC, double aR, double aErrH, double aErrB,
                       double aErrG, double aErrD, double aLBarre) {
  if (!Canvas) return;
  RunFlush();
  Canvas->Pen.Width = std::max(aEpaiss, 1);
  const TCanvasBrush savedBrush = Canvas->Brush;
  if (aTypeP >= 0 && aTypeP <= 10) Canvas->Brush = {Canvas->Pen.Color, TBrushStyle::bsSolid};
  else if (aTypeP <= 20) Canvas->Brush.Style = TBrushStyle::bsClear;
  else if (aTypeP <= 30) Canvas->Brush = {PlotSettings().PlotBackColor, TBrushStyle::bsSolid};
  int xp = XPix(aXC, true), yp = YPix(aYC, true);
  if (DimPixX / 2 <= aR && aR < DimPixX) xp = XPix(aXC - DimPixX / 2, true), yp = YPix(aYC + DimPixY / 2, true);
  const double xc = XObjP(xp), yc = YObjP(yp);
  const int t = aR < DimPixX ? 0 : ((aTypeP % 10) + 10) % 10;
  double top = yc, bottom = yc, left = xc, right = xc;
  const TLineFmtRec single = GetLineFmtRec(TLineFmt::lfSingle);
  auto poly = [&](std::initializer_list<std::pair<double, double>> v) {
    std::vector<double> x, y;
    for (auto& p : v) x.push_back(p.first), y.push_back(p.second);
    DrawCurve(std::span<const double>(x), std::span<const double>(y), static_cast<int>(x.size()), true, single, 1, 0);
  };
  const double r = aR;
  switch (t) {
    case 0: {
      const TPlotColor col = Canvas->Pen.Color;
      if (aR <= DimPixX / 2) {
        Canvas->SetPixel(xp, yp, col);
      } else if (aR > DimPixX) {
        for (int i = -1; i <= 1; ++i)
          for (int j = -1; j <= 1; ++j) Canvas->SetPixel(xp + i, yp + j, col);
      } else {
        for (int i = 0; i <= 1; ++i)
          for (int j = 0; j <= 1; ++j) Canvas->SetPixel(xp + i, yp + j, col);
      }
      break;
    }
    case 1:
      if (ClipAxesPoint(xp, yp)) Cercle(xp, yp, r);
      top = yc + r, bottom = yc - r, left = xc - r, right = xc + r;
      break;
    case 2:
      poly({{xc, yc + 1.55 * r}, {xc - 1.34 * r, yc - 0.78 * r}, {xc + 1.34 * r, yc - 0.78 * r}, {xc, yc + 1.55 * r}});
      top = yc + 1.55 * r, bottom = yc - 0.78 * r, left = xc - 0.9 * r, right = xc + 0.9 * r;
      break;
    case 3:
      poly({{xc, yc - 1.55 * r}, {xc + 1.34 * r, yc + 0.78 * r}, {xc - 1.34 * r, yc + 0.78 * r}, {xc, yc - 1.55 * r}});
      top = yc + 0.78 * r, bottom = yc - 1.55 * r, left = xc - 0.9 * r, right = xc + 0.9 * r;
      break;
    case 4: {
      const double s = 0.885 * r;
      poly({{xc - s, yc + s}, {xc + s, yc + s}, {xc + s, yc - s}, {xc - s, yc - s}, {xc - s, yc + s}});
      top = yc + s, bottom = yc - s, left = xc - s, right = xc + s;
      break;
    }
    case 5: {
      const double d = 1.25 * r;
      poly({{xc, yc + d}, {xc + d, yc}, {xc, yc - d}, {xc - d, yc}, {xc, yc + d}});
      top = yc + d, bottom = yc - d, left = xc - d, right = xc + d;
      break;
    }
    case 6:
      poly({{xc, yc + r}, {xc, yc - r}, {xc, yc}, {xc - r, yc}, {xc + r, yc}});
      top = yc + r, bottom = yc - r, left = xc - r, right = xc + r;
      break;
    case 7: {
      const double e = 0.707 * r;
      poly({{xc - e, yc + e}, {xc + e, yc - e}, {xc, yc}, {xc - e, yc - e}, {xc + e, yc + e}});
      break;
    }
    case 8: {
      const double g1 = (-aErrB - aErrH / 2) * kDegRad, g2 = (aErrH / 2 - aErrB) * kDegRad;
      poly({{xc - r * std::cos(g1), yc + r * std::sin(g1)}, {xc, yc}, {xc - r * std::cos(g2), yc + r * std::sin(g2)}});
      aErrH = aErrB = 0;
      break;
    }
    case 9:
      Ellipse(xc, yc, aErrH, aErrB);
      aErrH = aErrB = 0;
      break;
  }
  // Error bars beyond the symbol, with their caps.
  if (yc + aErrH > top) {
    LigneObj(xc, top, xc, yc + aErrH);
    if (aLBarre > 0) LigneObj(xc - aLBarre, yc + aErrH, xc + aLBarre, yc + aErrH);
  }
  if (yc - aErrB < bottom) {
    LigneObj(xc, bottom, xc, yc - aErrB);
    if (aLBarre > 0) LigneObj(xc - aLBarre, yc - aErrB, xc + aLBarre, yc - aErrB);
  }
  if (xc - aErrG < left) {
    LigneObj(left, yc, xc - aErrG, yc);
    if (aLBarre > 0) LigneObj(xc - aErrG, yc - aLBarre, xc - aErrG, yc + aLBarre);
  }
  if (xc + aErrD > right) {
    LigneObj(right, yc, xc + aErrD, yc);
    if (aLBarre > 0) LigneObj(xc + aErrD, yc - aLBarre, xc + aErrD, yc + aLBarre);
  }
  Canvas->Brush = savedBrush;
}

void TPlot::DrawDotSuj(int aTypeP, int aEpaiss, double aXS, double aYS, double aR, TPlotColor aColor) {
  if (!Canvas || !AxeX || !AxeY) return;
  TCanvasSaver save(Canvas);
  Canvas->Font.Color = Canvas->Brush.Color = Canvas->Pen.Color = aColor;
  DrawDotObj(aTypeP, aEpaiss, AxeX->ValObj(aXS), AxeY->ValObj(aYS), aR, 0, 0, 0, 0, 0);
}

void TPlot::DrawArrow(double xO, double yO, double inclinD, double len, double rayon, TLineFmt fmt, TPlotColor color,
                      int typeExtrem, int posExtrem) {
  if (!Canvas) return;
  const double xe = xO + len * std::cos(inclinD * kDegRad), ye = yO + len * std::sin(inclinD * kDegRad);
  const double xs[2] = {xO, xe}, ys[2] = {yO, ye};
  DrawCurve(std::span<const double>(xs), std::span<const double>(ys), 2, true, GetLineFmtRec(fmt), color, 0);
  TCanvasSaver save(Canvas);
  Canvas->Pen.Color = color;
  if (posExtrem & 1) DrawDotObj(typeExtrem, 1, xO, yO, rayon, 25, inclinD + 180, 0, 0, 0);
  if (posExtrem & 2) DrawDotObj(typeExtrem, 1, xe, ye, rayon, 25, inclinD, 0, 0, 0);
}

void TPlot::ProgressBar(double xl, double dx, double yu, double dy, double ratio, const std::string& text, int wp,
                        TPlotColor colorPen, TPlotColor colorR1, TPlotColor colorRT) {
  if (!Canvas) return;
  RunFlush();
  const int left = XPix(xl), top = YPix(yu);
  const int w = RoundEven(dx / DimPixX), h = RoundEven(dy / DimPixX);
  {
    TCanvasSaver save(Canvas);
    Canvas->Pen = {colorPen, std::max(wp, 1), TPenStyle::psSolid};
    Canvas->Brush = {colorRT, TBrushStyle::bsSolid};
    Canvas->FillRect(left, top, left + w, top + h);
    const TPixPoint frame[5] = {{left, top}, {left + w, top}, {left + w, top + h}, {left, top + h}, {left, top}};
    Canvas->Polyline(frame);
    const int fr = left + RoundEven(dx * ratio / DimPixX);
    if (fr > left + wp) {
      Canvas->Brush.Color = colorR1;
      Canvas->FillRect(left + wp, top + wp, fr, top + h - 2 * wp + 1);
    }
  }
  if (!text.empty()) {
    TStyleText st;
    TextOutmm(xl + dx / 2, yu - dy / 2, text, st);
  }
}

// ---- frame ----

tErrorRec TPlot::DrawFrame(int upDown, bool axeBottom, bool axeLeft, bool axeTop, bool axeRight, bool axeSec,
                           TAspectRatioMode arMode) {
  tErrorRec res;
  if (!AxeX) InitDimPlot();
  MargeX = std::clamp(MargeX, 0.0, std::max(PageX, 0.0));
  MargeY = std::clamp(MargeY, 0.0, std::max(PageY, 0.0));
  CadreX = std::clamp(CadreX, 0.0, std::max(PageX - MargeX, 0.0));
  CadreY = std::clamp(CadreY, 0.0, std::max(PageY - MargeY, 0.0));
  if (axeBottom || axeTop) res.CombineError(AxeX->SetAxeValues());
  if (axeLeft || axeRight) res.CombineError(AxeY->SetAxeValues());
  if (axeSec) res.CombineError(AxeZ->SetAxeValues());
  if (std::fabs(AspectRatio) > 1e-9) SetAspectRatio(arMode);
  if (axeBottom) AxeX->Draw(tAxeDraw::adBottom, tGradSide::gsTop, tLabelSide::lsBottom, true);
  if (axeLeft) AxeY->Draw(tAxeDraw::adLeft, tGradSide::gsRight, tLabelSide::lsLeft, true);
  if (axeTop) AxeX->Draw(tAxeDraw::adTop, tGradSide::gsBottom, tLabelSide::lsNone, false);
  if (axeRight) AxeY->Draw(tAxeDraw::adRight, tGradSide::gsLeft, tLabelSide::lsNone, false);
  if (axeSec) AxeZ->Draw(tAxeDraw::adRight, tGradSide::gsLeft, tLabelSide::lsRight, true);
  AxeX->DrawGrid();
  AxeY->DrawGrid();
  // The buttons are the showing window's widgets: the frame only says which ones and where.
  ScaleButtons = ScaleButtonPlaces(upDown);
  TextOutmm(0, 0, Tit1, TextTit1, false);
  TextOutmm(0, 0, Tit2, TextTit2, false);
  if (res.HasFatalError() && DisplayErrors) {
    TextG.X = MargeX + CadreX / 2;
    TextG.Y = MargeY + CadreY / 2;
    TextG.PosHor = 1;
    TextG.Gras = true;
    TextG.Color = 0x0080FF;
    TextOutmm(0, 0, PlotSettings().DebugMode ? res.EMessage : T("NoData"), TextG, false);
    InitStyleText(TextG);
  }
  return res;
}

void TPlot::SetAspectRatio(TAspectRatioMode mode) {
  if (!AxeX || !AxeY || std::fabs(AxeX->Scale) < 1e-12) return;
  const double r = AxeY->Scale / AxeX->Scale;
  TPlotAxe* adj = nullptr;
  TPlotAxe* ref = nullptr;
  if (r > 1.02 * AspectRatio) adj = AxeX, ref = AxeY;
  else if (r < 0.98 * AspectRatio) adj = AxeY, ref = AxeX;
  else return;
  adj->Scale = ref->Scale;
  adj->MainDiv = ref->MainDiv;
  adj->NSubDiv = ref->NSubDiv;
  if (mode == TAspectRatioMode::arCenter) {
    const double d = adj->MainDiv / adj->Scale;
    const double nDiv = static_cast<double>(TruncZ((CadreX + 0.1 * d) / d));
    adj->ValLow = adj->MainDiv * RoundEven(((adj->ValMin + adj->ValMax) / 2 - nDiv * adj->MainDiv / 2) / adj->MainDiv);
    if (adj->ValLow < 0 && adj->ValMin >= 0) adj->ValLow = 0;
  } else {
    adj->ValLow = adj->MainDiv * RoundEven(adj->ValLow / adj->MainDiv);
    adj->Scale = ref->Scale * AspectRatio;
  }
  adj->ValUp = adj->ValLow + adj->Scale * (adj->ObjUp - adj->ObjLow);
}

std::array<TScaleButtonPlace, 7> TPlot::ScaleButtonPlaces(int upDown, int dx, int dy) const {
  std::array<TScaleButtonPlace, 7> b{};
  if (PlotMode == tPlotMode::pmNone || PlotMode == tPlotMode::pmPreview || PlotMode == tPlotMode::pmPrint || !AxeX)
    return b;
  auto px = [this](double o) { return AxeX->ValPixO(o, true); };
  auto py = [this](double o) { return AxeY->ValPixO(o, true); };
  // The secondary axis shares the frame; without one, its buttons sit where the left axis would put them.
  auto pz = [this, &py](double o) { return AxeZ ? AxeZ->ValPixO(o, true) : py(o); };
  auto set = [&](int bit, int w, int h, int l, int t) {
    if (upDown & (1 << bit)) b[bit] = {true, l, t, w, h};
  };
  set(0, 25, 13, px(MargeX + CadreX) + dx - 25 / 2, py(MargeY) + dy - 13 - 2);
  set(1, 13, 25, px(MargeX) + dx + 2, py(MargeY + CadreY) + dy - 25 / 2);
  set(2, 13, 25, px(MargeX + CadreX) + dx - 13 - 2, pz(MargeY + CadreY) + dy - 25 / 2);
  // The lower X button belongs to the X axis's row: it is placed on the frame's bottom, never through the
  // secondary axis.
  set(4, 25, 13, px(MargeX) + dx - 25 - 2, py(MargeY) + dy - 13 / 2);
  set(5, 13, 25, px(MargeX) + dx + 2, py(MargeY) + dy - 25 / 2);
  set(6, 13, 25, px(MargeX + CadreX) + dx - 13 - 2, py(MargeY) + dy - 25 / 2);
  return b;
}

// ---- output ----

double TPlot::PrintLeftEdge(double w, const TPrintPage& p) const {
  switch (PrtTypePosX) {
    case 2: return (p.DXmmPage - w) / 2;
    case 3: return p.DXmmPage - w - p.XPos;
    case 5: return p.XPos - w / 2;
    case 6: return p.XPos - w;
    default: return p.XPos;
  }
}

void TPlot::Print(TPrintPage& p) {
  if (!p.Canvas) return;
  PrintP = &p;
  const tPlotMode oldMode = PlotMode;
  TPlotCanvas* oldCanvas = Canvas;
  const double oldPageX = PageX, oldPageY = PageY;
  const TCanvasFont oldFont = p.Canvas->Font;
  PlotMode = tPlotMode::pmPrint;
  Canvas = p.Canvas;
  PrintON = true;
  fBlackInPrint.fill(false);
  InitDimPlot();
  const double w = XPMax * p.DimPixPr;
  const double x0 = PrintLeftEdge(w, p);
  if (!PrtTitle.empty()) {
    TCanvasSaver save(Canvas);
    Canvas->Font.Size = p.TitleFontSize;
    Canvas->Font.Bold = true;
    Canvas->Font.Color = kClBlack;
    Canvas->TransparentText = true;
    const TTextSize ext = Canvas->TextExtent(PrtTitle);
    Canvas->TextOut(RoundEven(x0 / p.DimPixPr) + XPMax / 2 - ext.Width / 2, RoundEven(p.YPos / p.DimPixPr), PrtTitle,
                    0);
    p.YPos += 12 * Scaling;
  }
  XPOrig = RoundEven(x0 / p.DimPixPr);
  YPOrig = RoundEven(p.YPos / p.DimPixPr);
  ClearFond = false;
  Paint();
  ClearFond = true;
  p.Canvas->Font = oldFont;
  PrintON = false;
  fBlackInPrint.fill(false);
  PlotMode = oldMode;
  Canvas = oldCanvas;
  PageX = oldPageX, PageY = oldPageY;
  Scaling = 1;
  PrintP = nullptr;
  XPOrig = YPOrig = 0;
  InitDimPlot();
}

void TPlot::Print(const std::string& aTitle, double aPageX, double aPageY, double aScaling, int aTypePosX,
                  TPrintPage& p) {
  if (aPageX != 0) PageX = aPageX;
  if (aPageY != 0) PageY = aPageY;
  if (aScaling > 0) Scaling = aScaling;
  else if (aScaling < 0 && PageX > 0) Scaling = -aScaling * (p.DXmmPage - p.MargeG - p.MargeD) / PageX;
  PrtTypePosX = aTypePosX;
  PrtTitle = aTitle;
  Print(p);
}

TTextSize TPlot::PictureSize(int w, int h, int dpi) const {
  const double s = dpi / 96.0;
  const double s0 = Scaling > 0 ? Scaling : 1;
  return {RoundEven(w * s / s0), RoundEven(h * s / s0)};
}

void TPlot::RenderPicture(TPlotCanvas& canvas, int dpi) {
  if (PlotMode == tPlotMode::pmPrint) return;
  const double oldScaling = Scaling;
  const bool oldHigh = HighDPI;
  TPlotCanvas* oldCanvas = Canvas;
  const tPlotMode oldMode = PlotMode;
  Scaling = dpi / 96.0;
  HighDPI = true;
  SetCanvas(&canvas, tPlotMode::pmBitMap);
  Paint();
  RunFlush();
  Scaling = oldScaling;
  HighDPI = oldHigh;
  Canvas = oldCanvas;
  PlotMode = oldMode;
  InitDimPlot();
}

void TPlot::PushPage() { fPageMem = {PageX, PageY, CadreX, CadreY, MargeX, MargeY}; }
void TPlot::PopPage() {
  PageX = fPageMem[0], PageY = fPageMem[1], CadreX = fPageMem[2], CadreY = fPageMem[3];
  MargeX = fPageMem[4], MargeY = fPageMem[5];
}

void SwapPlotAxes(TPlot& plot) { std::swap(plot.AxeY, plot.AxeZ); }

}  // namespace tarvik
