/*
 * Draws a plot on a canvas and lays out its page, frame, texts, axes, symbols and curves.
 * InitDimPlot sets the page, frame and pixel sizes for the current mode and makes the axes on its
 * first call; DrawFrame then scales the axes, can shrink the frame to make room for the texts, and
 * draws. Points go from data values through the axes to page millimetres, y upwards, and through
 * XPix and YPix to pixels, y downwards. Line segments gather in fRun, which is flushed before
 * other shapes so that the drawing order holds. Print and RenderPicture borrow another canvas,
 * paint, and restore the state.
 */
#include "plot/engine/plot_base.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "plot/engine/canvas_helpers.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {
constexpr double kDegRad = 0.01745329;

// The test is negated so that NaN, for which every comparison is false, also takes the INT_MAX way
// out. The limit lies a little below INT_MAX, so rounding an accepted quotient can't leave the
// range of int. XPix and YPix look for INT_MAX before they add the origin.
int PixOfQuotient(double q) {
  if (!(std::fabs(q) < 2147483000.0)) return INT_MAX;  // beyond the integer range (or NaN)
  return RoundEven(q);
}
}  // namespace

// The axes don't exist yet after construction: they are made by the first InitDimPlot, reached
// through SetCanvas, DrawFrame or Print. Methods that need axes therefore test the pointers first.
TPlot::TPlot(tPlotMode aPlotMode, bool aDisplayErrors) : PlotMode(aPlotMode), DisplayErrors(aDisplayErrors) {
  // A new plot starts the thread's count of plot errors afresh and shows its plot messages again: all in debug
  // mode, else the first ones.
  TGlobalVars& gv = ThreadGlobalVars();
  gv.NPlotErrors = 0;
  gv.PlotErrMessage = PlotSettings().DebugMode ? 0xFFFF : 12;
  InitColors();
  DimPixX = DimPixY = PlotSettings().ScreenPixDim;
}

TPlot::~TPlot() = default;

// The plot's surface (SetPlotMode's form, image, bitmap, preview or report) is the canvas the window or the
// picture hands over: the window layer turns its widget or image into a canvas, repaints it at once where a form
// would (UpDate) and scales a preview picture into its own view (PaintQuickView), so the plot holds no parent,
// bitmap or image of its own and nothing here frees one.
void TPlot::SetCanvas(TPlotCanvas* aCanvas, tPlotMode aPlotMode) {
  // The mode and the canvas must both be set before InitDimPlot, which picks the background by the
  // mode and reads the page size from the canvas. A null canvas is accepted; a form then counts as
  // 640 by 480 pixels.
  PlotMode = aPlotMode;
  Canvas = aCanvas;
  InitDimPlot();
}

// Works from pixels to millimetres: each branch fixes the pixel size and XPMax, YPMax, and the
// page, margins and frame follow from them. It overwrites margins and frame at every call, so
// changes made by a plot or by MakeFrameRoom last until the next call.
void TPlot::InitDimPlot() {
  const TPlotSettings& st = PlotSettings();
  if (PlotMode == tPlotMode::pmPrint && PrintP != nullptr) {
    ColorFondPlot = kClWhite;
    DimPixX = DimPixY = PrintP->DimPixPr;
    // For a print the wanted page size in mm is the input: it is turned into printer pixels and
    // capped at the printer's page. PageX and PageY are then recomputed below from the capped
    // counts. XPOrig and YPOrig are left alone in this branch because Print sets them itself.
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
  // Example with 640 by 480 pixels of 0.25 mm: the page is 160 by 120 mm, MargeX is max(12.8, 15)
  // = 15 and CadreX 153.6 - 15 = 138.6. MargeY is max(7.2, 12) = 12 and CadreY first 109.2 - 12 =
  // 97.2.
  MargeX = std::max(0.08 * PageX, 15.0);
  MargeY = std::max(0.06 * PageY, 12.0);
  CadreX = 0.96 * PageX - MargeX;
  CadreY = 0.91 * PageY - MargeY;
  // Keeps at least 12 mm above the frame for the titles. In the 120 mm example 10.8 mm would
  // remain, so CadreY becomes 120 - 12 - 12 = 96.
  if (PageY - CadreY - MargeY < 12) CadreY = PageY - MargeY - 12;
  CentreX = PageX / 2;
  CentreY = (MargeY + CadreY) / 2 + 2;
  RayonPolar = 0.95 * std::min(PageX / 2, CentreY);
  // The plot owns the axes through the fAxe pointers, while AxeX, AxeY and AxeZ are plain pointers
  // that SwapPlotAxes may exchange. Later calls keep the same axis objects, so settings made on
  // them survive a change of canvas or size.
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
  // The axes keep their own copy of the frame's place, so they must be told after each change of
  // margins or frame.
  AxeX->SetCadre();
  AxeY->SetCadre();
  if (Canvas && (PlotMode != tPlotMode::pmPrint || PrintON)) Canvas->TransparentText = true;
  LineFmtCustom = LineFmtRecFor(TLineFmt::lfSingle, DimPixX, st.ScreenPixDim, LineFmtCustom);
}

// The target keeps its own axes and mouse label; the scale buttons are the window's (ScaleButtons is laid out
// again by the next frame).
void TPlot::CopyInst(const TPlot* s) {
  // Copying a plot onto itself or from null does nothing. Canvas and PrintP are copied as
  // pointers, so both plots then draw on the same surface, which neither of them owns.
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
  FormCaption = s->FormCaption;
}

void TPlot::Paint() {
  ++NPaint;
  RecordTexts = false;
  // The canvas's font, brush and pen colours are kept in the thread's settings (SetCanvasColors(c, -1) gives them
  // back) and become black; texts are written without background.
  SetCanvasColors(Canvas, kClBlack);
}

// Fills one pixel beyond XPOrig + XPMax and YPOrig + YPMax, the largest places that XPix and YPix
// return with limits. The saver puts the caller's brush back.
void TPlot::ClearClient(TPlotColor aColor) {
  if (!Canvas) return;
  TCanvasSaver save(Canvas);
  Canvas->Brush = {aColor, TBrushStyle::bsSolid};
  Canvas->FillRect(XPOrig, YPOrig, XPOrig + XPMax + 1, YPOrig + YPMax + 1);
}

// Page millimetres to a canvas column. With 0.25 mm pixels and origin 0, x = 100 gives 400; with
// limits the result stays within XPOrig and XPOrig + XPMax. The sum is formed in 64 bits so that
// adding the origin can't overflow.
int TPlot::XPix(double x, bool limits) const {
  const int q = PixOfQuotient(x / DimPixX);
  long long p = q == INT_MAX ? INT_MAX : static_cast<long long>(XPOrig) + q;
  if (limits) p = std::clamp<long long>(p, XPOrig, XPOrig + XPMax);
  return static_cast<int>(std::clamp<long long>(p, INT_MIN, INT_MAX));
}

// The page's y runs upwards and the canvas's downwards, hence the subtraction from YPMax: with
// YPMax 480 and 0.25 mm pixels, y = 20 gives 480 - 80 = 400.
int TPlot::YPix(double y, bool limits) const {
  const int q = PixOfQuotient(y / DimPixY);
  long long p = q == INT_MAX ? INT_MAX : static_cast<long long>(YPOrig) + YPMax - q;
  if (limits) p = std::clamp<long long>(p, YPOrig, YPOrig + YPMax);
  return static_cast<int>(std::clamp<long long>(p, INT_MIN, INT_MAX));
}

// Turns (x, y) around (x0, y0) by phi in radians, counter-clockwise on the page with its y
// upwards: (1, 0) around the origin by a quarter turn gives (0, 1). Text directions, in contrast,
// are in degrees.
TPlot::RealXY TPlot::Rotation(double x0, double y0, double x, double y, double phi) {
  const double c = std::cos(phi), s = std::sin(phi);
  return {x0 + c * (x - x0) - s * (y - y0), y0 + s * (x - x0) + c * (y - y0)};
}

// HighDPI is tested before PrintON, so a plot with both set takes the size that includes Scaling.
// These two cases never go below 3; a print without a page gives 1. On an ordinary screen canvas
// the size is three quarters of the style's, so 12 becomes 9.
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

// Out-of-range channels and palettes are moved to the nearest valid one, 0 to 5 and 1 to 5. In a
// print without colours the asked palette is ignored: a channel already marked by StylesLignesPr
// comes out black, the others take palette 4. The line style must therefore be asked for before
// the colour.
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
  // Outside a print without colours nothing is marked and the caller's own style number comes back
  // unchanged. Print clears the marks before and after its painting.
  if (!PrintingWithoutColors()) return defaut;
  canal = std::clamp(canal, 0, 5);
  fBlackInPrint[canal] = true;
  return StylesLignes[canal];
}

// Goes through the style number so that StylesLignesPr can replace it and mark the channel as
// black. A format without a number, shown by a negative result, is returned as it is and leaves
// the channel unmarked.
TLineFmt TPlot::LineFmt_Pr(int aChannel, TLineFmt aDefault) const {
  if (!PrintingWithoutColors()) return aDefault;
  const int no = GetNoLineFmt(aDefault);
  if (no < 0) return aDefault;
  return GetLineFmt(StylesLignesPr(aChannel, no));
}

// ---- texts ----

void TPlot::TextPlacement(double x, double y, const std::string& aText, const TStyleText& st, int& bX, int& bY,
                          TTextSize& bExt) {
  // A coordinate of 0 or less means that the style's own position is to be used, each coordinate
  // on its own. DrawFrame relies on this when it passes 0, 0 for the titles.
  if (x <= 0) x = st.X;
  if (y <= 0) y = st.Y;
  bX = XPix(x, true), bY = YPix(y, true);
  bExt = {};
  if (!Canvas) return;
  TCanvasSaver save(Canvas);
  // The font must be complete before the text is measured, as size, bold and italic all change its
  // extent. The saver drops it again on return, so TextOutmm has to set the same font once more
  // before writing.
  Canvas->Font.Name = st.Font;
  Canvas->Font.Size = FontSizeP(st.Size);
  Canvas->Font.Bold = st.Gras;
  Canvas->Font.Italic = st.Italic;
  bExt = Canvas->TextExtent(aText);
  // From the anchor to the text's upper-left corner. PosHor 0, 1, 2 puts the anchor at the left,
  // centre or right; PosVer 0, 1, 2 puts the text above, around or below it. A centred text of 40
  // by 10 pixels gives dx = 20 and dy = 5.
  const int dx = (bExt.Width / 2) * st.PosHor;
  const int dy = (2 - st.PosVer) * (bExt.Height / 2);
  // Sine and cosine are taken in whole thousandths and the offset is turned with the text. With dx
  // = 20, dy = 5 and the anchor at (200, 100), direction 0 gives (180, 95) and direction 90 gives
  // (195, 120), from where the text runs upwards.
  const int c = RoundEven(1000 * std::cos(st.Dir * kDegRad));
  const int s = RoundEven(1000 * std::sin(st.Dir * kDegRad));
  bX -= (dx * c + dy * s) / 1000;
  bY += (dx * s - dy * c) / 1000;
}

// The pixel box around a text as TextOutmm would write it, since both take their start from
// TextPlacement. A turned text gets the upright box around its four corners. Empty text or no
// canvas gives an empty rectangle.
TPixRect TPlot::TextBoxPix(double x, double y, const std::string& aText, const TStyleText& st) {
  if (aText.empty() || !Canvas) return {};
  int xp = 0, yp = 0;
  TTextSize ext;
  TextPlacement(x, y, aText, st, xp, yp, ext);
  // The corners of the text turned counter-clockwise on the screen around its upper-left corner.
  const double c = std::cos(st.Dir * kDegRad), s = std::sin(st.Dir * kDegRad);
  double x1 = xp, x2 = xp, y1 = yp, y2 = yp;
  for (auto [u, v] : {std::pair{ext.Width, 0}, std::pair{0, ext.Height}, std::pair{ext.Width, ext.Height}}) {
    const double px = xp + u * c + v * s, py = yp - u * s + v * c;
    x1 = std::min(x1, px), x2 = std::max(x2, px), y1 = std::min(y1, py), y2 = std::max(y2, py);
  }
  // Rounded outwards so that the box holds the whole text. The tolerance keeps a corner that is
  // off by a tiny calculation error from costing another pixel: 205.0000005 stays 205 instead of
  // becoming 206.
  return {static_cast<int>(std::floor(x1 + 1e-6)), static_cast<int>(std::floor(y1 + 1e-6)),
          static_cast<int>(std::ceil(x2 - 1e-6)), static_cast<int>(std::ceil(y2 - 1e-6))};
}

void TPlot::TextOutmm(double x, double y, const std::string& aText, const TStyleText& st, bool aHighlight) {
  if (aText.empty() || !Canvas) return;
  int xp = 0, yp = 0;
  TTextSize ext;
  TextPlacement(x, y, aText, st, xp, yp, ext);
  TCanvasSaver save(Canvas);
  Canvas->Font.Name = st.Font;
  Canvas->Font.Size = FontSizeP(st.Size);
  // A colour of -1 in the style keeps the font colour the canvas already has.
  if (st.Color != -1) Canvas->Font.Color = static_cast<TPlotColor>(st.Color);
  Canvas->Font.Bold = st.Gras;
  Canvas->Font.Italic = st.Italic;
  // Highlighting goes before the plot's own text background. Otherwise ColorFondText is either 1,
  // for no background, or the colour to write on.
  if (aHighlight) {
    Canvas->TransparentText = false;
    Canvas->TextBackColor = 0x00FFFF;
  } else if (ColorFondText == 1) {
    Canvas->TransparentText = true;
  } else {
    Canvas->TransparentText = false;
    Canvas->TextBackColor = static_cast<TPlotColor>(ColorFondText);
  }
  // The canvas turns the text itself (a rotated font of the screen or the file picture): there is no font to make
  // that could fail, so no failure to log and no unrotated fallback.
  Canvas->TextOut(xp, yp, aText, st.Dir);
}

// Returns the width and gives the height through haut, both in pixels and both 0 without a canvas.
// The millimetre variants below build on it, so their results follow the current canvas, its font
// size and the pixel size.
int TPlot::LargTextPix(const std::string& aText, const TStyleText& st, int& haut) {
  haut = 0;
  if (!Canvas) return 0;
  TCanvasSaver save(Canvas);
  Canvas->Font.Name = st.Font;
  Canvas->Font.Size = FontSizeP(st.Size);
  // Measured in the font it is written in: a bold title is wider than the same text in the plain font.
  Canvas->Font.Bold = st.Gras;
  Canvas->Font.Italic = st.Italic;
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

// The left end of a text at the style's own X, as RightTextmm gives the right end. For X = 100 and
// a width of 40, PosHor 1 gives 80 here and 120 there; PosHor 2 gives 60 and 100.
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
  // Each turn removes at least one byte, so the loop ends, at the latest with an empty string when
  // not even one character fits. "Mean wind speed" becomes "Mean wind", then "Mean", then "Mea".
  std::string t = aText;
  int h = 0;
  while (!t.empty() && LargTextPix(t, st, h) > nP) {
    const size_t sp = t.find_last_of(' ');
    if (sp != std::string::npos && sp > 0) {
      t.erase(sp);
      while (!t.empty() && t.back() == ' ') t.pop_back();
    } else {
      // Steps back over UTF-8 continuation bytes, which have the form 10xxxxxx, to the first byte
      // of the last character. A two-byte character such as C3 A9 is so removed whole and no
      // broken text is left behind.
      size_t n = t.size() - 1;
      while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
      t.erase(n);
    }
  }
  return t;
}

// ---- lines ----

void TPlot::Line(int x1, int y1, int x2, int y2) {
  // The waiting run is drawn first, else this line would appear beneath segments that were asked
  // for earlier.
  RunFlush();
  if (Canvas) Canvas->Line({x1, y1}, {x2, y2});
}

// Joins segments into one polyline as long as each starts at the pixel where the last one ended.
// Comparing pixels rather than millimetres lets neighbouring points of a dense curve fall
// together: a segment that stays on the same pixel adds nothing to a run. A gap draws the old run
// and starts a new one.
void TPlot::RunAdd(TPixPoint a, TPixPoint b) {
  if (!fRun.empty() && fRun.back() == a) {
    if (!(b == a)) fRun.push_back(b);
    return;
  }
  RunFlush();
  fRun.push_back(a);
  fRun.push_back(b);
}

// Draws with the pen in force now, not with the one set when the segments were added. The run is
// emptied even without a canvas, so nothing is carried over to the next one.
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
    // The references a1, a2 stand for the coordinate across the edge and b1, b2 for the one along
    // it, so one piece of code serves all four edges and changes the end points in place. Each
    // edge works on what the earlier ones left.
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
    // For a segment from (-10, 0) to (10, 20) at the left edge, t = 10 / 20 = 0.5 and b = 10, so
    // it now starts at (0, 10). The check above prevents a division by almost nothing.
    const double t = (lim - a1) / (a2 - a1);
    const double b = b1 + t * (b2 - b1);
    if (o1) a1 = lim, b1 = b;
    else a2 = lim, b2 = b;
  }
  RunAdd({XPix(x1), YPix(y1)}, {XPix(x2), YPix(y2)});
}

// A single line in page mm: it is flushed at once, whereas LigneObjRun leaves its segment waiting
// for a neighbour.
void TPlot::LigneObj(double x1, double y1, double x2, double y2) {
  LigneObjRun(x1, y1, x2, y2);
  RunFlush();
}

void TPlot::LigneSuj(double x1, double y1, double x2, double y2) {
  if (!AxeX || !AxeY) return;
  LigneObj(AxeX->ValObj(x1), AxeY->ValObj(y1), AxeX->ValObj(x2), AxeY->ValObj(y2));
}

// The direction phi is in radians here and r in page mm.
void TPlot::LigneObjRad(double x1, double y1, double phi, double r) {
  LigneObj(x1, y1, x1 + r * std::cos(phi), y1 + r * std::sin(phi));
}

void TPlot::Polygonmm(std::span<const double> x, std::span<const double> y) {
  // Arrays of unequal length, empty arrays and a missing canvas draw nothing. The corners are held
  // within the page by the limits of XPix and YPix.
  if (x.size() != y.size() || x.empty() || !Canvas) return;
  std::vector<TPixPoint> pts(x.size());
  for (size_t i = 0; i < x.size(); ++i) pts[i] = {XPix(x[i], true), YPix(y[i], true)};
  RunFlush();
  Canvas->Polygon(pts);
}

void TPlot::DrawCurve(std::span<const float> aXC, std::span<const float> aYC, int aNVal, bool aObj,
                      const TLineFmtRec& rec, int64_t aColor, double aLinePos) {
  // The count is cut before the copy because the end iterators are formed from it; the double
  // variant repeats the check for its own callers.
  const int n = std::clamp(aNVal, 0, static_cast<int>(std::min(aXC.size(), aYC.size())));
  std::vector<double> x(aXC.begin(), aXC.begin() + n), y(aYC.begin(), aYC.begin() + n);
  DrawCurve(x, y, n, aObj, rec, aColor, aLinePos);
}

void TPlot::DrawCurve(std::span<const double> aXC, std::span<const double> aYC, int aNVal, bool aObj,
                      const TLineFmtRec& rec, int64_t aColor, double aLinePos) {
  // A count beyond the arrays is cut to them rather than read past their end.
  const int n = std::clamp(aNVal, 0, static_cast<int>(std::min(aXC.size(), aYC.size())));
  if (!aObj && (!AxeX || !AxeY)) return;
  // c holds the ends of the pattern's pieces in mm: pieces of 4, 2, 1, 2 give 4, 6, 7, 9 and a
  // period of 9. Odd pieces are dashes, even ones gaps. A third length of 0 means a pattern of one
  // dash and one gap, and a first length of 0 a solid line.
  double c[5] = {0, 0, 0, 0, 0};
  for (int k = 1; k <= 4; ++k) c[k] = c[k - 1] + rec.Trait[k - 1];
  const bool solid = rec.Trait[0] == 0;
  const int nPieces = rec.Trait[2] == 0 ? 2 : 4;
  const double period = c[nPieces];
  // The place within the pattern is kept in the member from one segment to the next, so dashes run
  // on around the curve's points instead of starting anew at each one. Skipped segments don't move
  // it on.
  LinePos = aLinePos;
  TCanvasSaver save(Canvas);
  if (Canvas) {
    // The colour value 1 keeps the canvas's current pen colour; Arc and DrawDotObj use it that
    // way.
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
    // The uncut point is remembered before clipping, since the next segment must start at the
    // curve's own point and not at the place where this one was cut. The first point draws
    // nothing, so a curve needs at least two.
    px = qx, py = qy;
    bool skip = false;
    if (ClipAxes != 0 && AxeX && AxeY) {
      // Horizontal direction: left side first, the right side only when the left neither skipped nor cut.
      bool cut = false;
      auto clipX = [&](double lim, bool low) {
        // A segment with both ends on or beyond the side is dropped, including one that runs
        // exactly along it. The cut below happens when just one end lies strictly beyond, which
        // also ensures x1 and x2 differ for the division. With the side at 15, (10, 0) to (20, 10)
        // is cut to start at (15, 5).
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
      // The vertical direction starts afresh: a cut at the left or right side must not keep the
      // upper or lower side from being tested.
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
    // The walk goes along the coordinate that changes more, which keeps the slope between -1 and 1
    // and avoids dividing by a zero difference. q turns a length on the line into a step on that
    // coordinate: for dx = 3, dy = 4 the slope is 0.75 and q = 0.8, so 1 mm of line is 0.8 mm of
    // y.
    const bool walkX = std::fabs(dy) <= std::fabs(dx);
    const double w1 = walkX ? x1 : y1, w2 = walkX ? x2 : y2;
    const double o1 = walkX ? y1 : x1;
    const double slope = walkX ? dy / dx : dx / dy;
    const double q = 1.0 / std::sqrt(slope * slope + 1);
    const double dir = w2 >= w1 ? 1.0 : -1.0;
    double ws = w1;
    // Bounds the number of pieces walked in one segment at ten million.
    int guard = 0;
    while ((dir > 0 ? ws < w2 : ws > w2) && ++guard < 10000000) {
      while (LinePos >= period) LinePos -= period;
      int k = 1;
      while (k < nPieces && !(LinePos < c[k])) ++k;
      // The current piece ends where the pattern's next boundary lies, or at the segment's end if
      // that comes first. With a dash of 4 and LinePos 3, a horizontal segment gets 1 mm more of
      // dash.
      double we = ws + dir * (c[k] - LinePos) * q;
      if (dir > 0 ? we > w2 : we < w2) we = w2;
      const double os = o1 + (ws - w1) * slope, oe = o1 + (we - w1) * slope;
      // Dashes are drawn; slivers left at a segment's end by the phase's small guard step are not.
      if (k % 2 == 1 && std::fabs(we - ws) / q > 1e-3) {
        if (walkX) LigneObjRun(ws, os, we, oe);
        else LigneObjRun(os, ws, oe, we);
      }
      // The extra 1e-5 carries the place past the boundary of the piece. Without it rounding could
      // leave LinePos just short of c[k], and the walk would go on in steps too small to get
      // anywhere.
      LinePos += std::fabs(we - ws) / q + 1e-5;
      ws = we;
    }
  }
  // The last run must go out while the curve's pen is still set; the saver gives the caller's pen
  // back when the method returns.
  RunFlush();
}

// The same four bits as in DrawCurve, 1 left, 2 right, 4 bottom, 8 top, tested against the frame
// in pixels. As pixel rows grow downwards, a point below the frame has the larger yp.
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
  // The centre is in pixels but the radius in page mm, and the horizontal pixel size is used for
  // both directions.
  if (!Canvas) return;
  const int h = RoundEven(r / DimPixX);
  RunFlush();
  Canvas->Ellipse(xc - h, yc - h, xc + h, yc + h);
}

// Centre and half axes are page mm, not data values; the axes serve for the change to pixels and
// for holding the box to their limits. The upper edge yc + av goes first because it has the
// smaller row.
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
  // The centre takes one place of the 370: 368 steps make 369 points plus the centre, while 369
  // steps make 370 points alone. A full circle at the finest resolution of 1 degree needs 360
  // steps and stays below both limits.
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
  // Bits 1 and 2 together with 4 give a filled polygon; other values draw the outline with the
  // present pen. The number of points is returned in both cases.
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
  // The pen's width is taken off so that a thick outline stays within the asked size: a width of
  // 100 ends at x0 + 100 with a pen of 1 and at x0 + 98 with a pen of 3.
  const int x2 = std::min(x0 + width - a + 1, XPMax), y2 = std::min(y0 + height - a + 1, YPMax);
  RunFlush();
  const TPixPoint pts[5] = {{x0, y0}, {x2, y0}, {x2, y2}, {x0, y2}, {x0, y0}};
  Canvas->Polyline(pts);
}

void TPlot::Rectanglemm(double xmm, double ymm, double width, double height) {
  // (xmm, ymm) is the lower-left corner, and the height is passed as negative because the
  // rectangle grows upwards on the page. With YPMax 480 and 0.25 mm pixels, ymm = 20 and height 10
  // give row 400 and height -40, so the upper side lies at 360.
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
  // Scale is data units per mm, so dividing by Scale times DimPix gives pixels: a width of 10 at
  // 0.5 units per mm and 0.25 mm pixels is 80 pixels. retrait moves the left and lower sides
  // inwards; the min and max below keep the corners in order when a size or scale is negative.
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
  // The fill goes first so that the outline stays visible on top of it.
  FillRectSuj(x0s, y0s, width, height, brush, 0);
  Canvas->Pen.Color = pen;
  Rectanglemm(AxeX->ValObj(x0s), AxeY->ValObj(y0s), width / AxeX->Scale, height / AxeY->Scale);
}

void TPlot::DrawPolyColor(std::span<const double> aX, std::span<const double> aY, TPlotColor pen, TPlotColor brush) {
  if (!Canvas || !AxeX || !AxeY || aX.size() != aY.size() || aX.empty()) return;
  std::vector<TPixPoint> pts(aX.size());
  // The points are taken as page mm, not as data values, and aren't held to the page. The outline
  // drawn below runs through the points as given, so it closes when the last one repeats the
  // first.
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
  // The pen's width is left changed on return, while the brush is put back at the end. DrawDotSuj
  // and DrawArrow hold a saver around the call for this reason.
  Canvas->Pen.Width = std::max(aEpaiss, 1);
  const TCanvasBrush savedBrush = Canvas->Brush;
  // The type's tens choose the brush and its last digit the shape: 2, 12 and 22 are the same
  // triangle with the pen's colour, a clear brush and the plot's background. The bounds are
  // inclusive, so 10 still belongs to the first group.
  if (aTypeP >= 0 && aTypeP <= 10) Canvas->Brush = {Canvas->Pen.Color, TBrushStyle::bsSolid};
  else if (aTypeP <= 20) Canvas->Brush.Style = TBrushStyle::bsClear;
  else if (aTypeP <= 30) Canvas->Brush = {PlotSettings().PlotBackColor, TBrushStyle::bsSolid};
  int xp = XPix(aXC, true), yp = YPix(aYC, true);
  // Such a symbol is drawn as a block of 2 by 2 pixels growing right and down from xp, yp. Half a
  // pixel to the left and upwards centres the block on the point.
  if (DimPixX / 2 <= aR && aR < DimPixX) xp = XPix(aXC - DimPixX / 2, true), yp = YPix(aYC + DimPixY / 2, true);
  const double xc = XObjP(xp), yc = YObjP(yp);
  // A radius below one pixel can't show a shape and becomes a dot. Adding 10 before the second
  // remainder keeps negative types in 0 to 9, as C++ gives -3 % 10 = -3, here turned into 7.
  const int t = aR < DimPixX ? 0 : ((aTypeP % 10) + 10) % 10;
  // These are the symbol's reaches from which the error bars start, so that bars don't run through
  // it. Shapes that leave them at the centre get bars starting there.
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
      // The side bars leave at the height yc, where the triangle is narrower than at its base:
      // 1.34 * 1.55 / 2.33 is about 0.89 of the radius, hence 0.9 rather than 1.34.
      top = yc + 1.55 * r, bottom = yc - 0.78 * r, left = xc - 0.9 * r, right = xc + 0.9 * r;
      break;
    case 3:
      poly({{xc, yc - 1.55 * r}, {xc + 1.34 * r, yc + 0.78 * r}, {xc - 1.34 * r, yc + 0.78 * r}, {xc, yc - 1.55 * r}});
      top = yc + 0.78 * r, bottom = yc - 1.55 * r, left = xc - 0.9 * r, right = xc + 0.9 * r;
      break;
    case 4: {
      // With this half side the square covers (1.77 r)^2, about 3.13 r^2, close to the 3.14 r^2 of
      // a circle of the same radius. The triangles and the diamond come to about 3.12 r^2 too, so
      // a change of one factor makes that symbol look larger or smaller than its neighbours.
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
      // A plus sign in one stroke: down, back to the centre, then left and right, so that
      // DrawCurve can draw it as a single curve.
      poly({{xc, yc + r}, {xc, yc - r}, {xc, yc}, {xc - r, yc}, {xc + r, yc}});
      top = yc + r, bottom = yc - r, left = xc - r, right = xc + r;
      break;
    case 7: {
      const double e = 0.707 * r;
      poly({{xc - e, yc + e}, {xc + e, yc - e}, {xc, yc}, {xc - e, yc - e}, {xc + e, yc + e}});
      break;
    }
    case 8: {
      // Here the error arguments carry angles in degrees: aErrH is the opening of the arrow head
      // and aErrB its direction. For 25 and 0 the two strokes end at 0.976 r to the left of the
      // tip and 0.216 r above and below it. Both are then set to 0 so that no bars follow.
      const double g1 = (-aErrB - aErrH / 2) * kDegRad, g2 = (aErrH / 2 - aErrB) * kDegRad;
      poly({{xc - r * std::cos(g1), yc + r * std::sin(g1)}, {xc, yc}, {xc - r * std::cos(g2), yc + r * std::sin(g2)}});
      aErrH = aErrB = 0;
      break;
    }
    case 9:
      // For an ellipse the same arguments are its horizontal and vertical half axes in page mm;
      // they are cleared for the same reason as above.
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
  // On polar axes a point's page place takes both its angle and its radius.
  const bool polar = AxeX->AxeType() == tAxeType::atPhi;
  const double x = polar ? AxeX->ValObjPolar(aXS, aYS) : AxeX->ValObj(aXS);
  const double y = polar ? AxeY->ValObjPolar(aXS, aYS) : AxeY->ValObj(aYS);
  DrawDotObj(aTypeP, aEpaiss, x, y, aR, 0, 0, 0, 0, 0);
}

void TPlot::DrawArrow(double xO, double yO, double inclinD, double len, double rayon, TLineFmt fmt, TPlotColor color,
                      int typeExtrem, int posExtrem) {
  if (!Canvas) return;
  const double xe = xO + len * std::cos(inclinD * kDegRad), ye = yO + len * std::sin(inclinD * kDegRad);
  const double xs[2] = {xO, xe}, ys[2] = {yO, ye};
  // The shaft has its own length in page mm and its direction in degrees. Bit 1 of posExtrem puts
  // a symbol at the start, turned by 180 degrees so that it points away from the shaft, and bit 2
  // one at the end.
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
    // The filled part is measured from the left edge: dx = 50 mm at a ratio of 0.4 is 80 of 200
    // pixels with 0.25 mm pixels. It is left out when it wouldn't reach past the frame's line.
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

namespace {

constexpr double kTextGap = 1.0;   // mm between a text and what it sits beside
constexpr double kPageEdge = 1.0;  // mm kept free along the page's sides
constexpr int kButtonLong = 25, kButtonShort = 13;  // pixels of a pair of scale arrows

// A canvas that draws nothing and measures its texts on another one: the frame's trial run of its axes.
class TMeasuringCanvas final : public TPlotCanvas {
 public:
  explicit TMeasuringCanvas(TPlotCanvas& aReal) : fReal(aReal) {
    // The trial run starts with the real canvas's pen, brush and font, since DrawAxes may depend
    // on what is set there. Later changes stay in this object.
    Pen = aReal.Pen, Brush = aReal.Brush, Font = aReal.Font, FontDpi = aReal.FontDpi;
  }
  int Width() const override { return fReal.Width(); }
  int Height() const override { return fReal.Height(); }
  void Line(TPixPoint, TPixPoint) override {}
  void Polyline(std::span<const TPixPoint>) override {}
  void Polygon(std::span<const TPixPoint>) override {}
  void FillRect(int, int, int, int) override {}
  void Ellipse(int, int, int, int) override {}
  void SetPixel(int, int, TPlotColor) override {}
  void TextOut(int, int, std::string_view, int) override {}
  TTextSize TextExtent(std::string_view text) override {
    // The text must be measured by the real canvas, so this one's font and resolution are lent to
    // it for the call. The saver returns the font, and FontDpi is put back by hand.
    TCanvasSaver save(&fReal);
    fReal.Font = Font;
    const int dpi = fReal.FontDpi;
    fReal.FontDpi = FontDpi;
    const TTextSize e = fReal.TextExtent(text);
    fReal.FontDpi = dpi;
    return e;
  }
  void DrawImage(int, int, int, int, const TPlotImage&) override {}
  void SetClip(int, int, int, int) override {}
  void ClearClip() override {}

 private:
  TPlotCanvas& fReal;
};

// Spans that merely touch don't meet, because both comparisons are strict.
bool SpansMeet(double a1, double a2, double b1, double b2) { return a1 < b2 && b1 < a2; }

// Whether the segment meets the rectangle (Liang-Barsky clipping of the segment to it).
bool SegmentMeetsRect(double x1, double y1, double x2, double y2, const TObjRect& r) {
  // t0 to t1 is the part of the segment still inside the sides tested so far: p below 0 means the
  // segment enters at t, above 0 that it leaves. From (0, 0) to (10, 0) with sides at 4 and 6 this
  // leaves 0.4 to 0.6. A segment of no length passes when its point lies inside.
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  auto clip = [&](double p, double q) {
    if (std::fabs(p) < 1e-12) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  return clip(-dx, x1 - r.Left) && clip(dx, r.Right - x1) && clip(-dy, y1 - r.Bottom) && clip(dy, r.Top - y1) &&
         t0 <= t1;
}

}  // namespace

bool TPlot::ObstaclesHit(const TFrameObstacles& o, const TObjRect& r) const {
  // The answer holds for the axes' present scale: the data values are converted at each call, so
  // it must be asked again after a change of scale or frame. Obstacles marked as secondary are
  // measured on AxeZ, or on AxeY when there is none.
  if (!AxeX || !AxeY) return false;
  auto axeOf = [this](bool secondary) { return secondary && AxeZ ? AxeZ : AxeY; };
  for (const TFrameObstacles::TPath& path : o.Paths) {
    const TPlotAxe* ay = axeOf(path.Secondary);
    for (size_t i = 0; i < path.Points.size(); ++i) {
      const TDataPoint& q = path.Points[i];
      const double x2 = AxeX->ValObj(q.X), y2 = ay->ValObj(q.Y);
      // A point without a finite place, such as a gap in the data, is passed over. The point after
      // the gap is tested alone, as is the first one of a path, by making both ends of its segment
      // equal.
      if (!std::isfinite(x2) || !std::isfinite(y2)) continue;
      const TDataPoint& p = path.Points[i == 0 ? 0 : i - 1];
      double x1 = AxeX->ValObj(p.X), y1 = ay->ValObj(p.Y);
      if (!std::isfinite(x1) || !std::isfinite(y1)) x1 = x2, y1 = y2;
      if (SegmentMeetsRect(x1, y1, x2, y2, r)) return true;
    }
  }
  for (const TFrameObstacles::TBox& b : o.Boxes) {
    const TPlotAxe* ay = axeOf(b.Secondary);
    const double x1 = AxeX->ValObj(b.X1), x2 = AxeX->ValObj(b.X2), y1 = ay->ValObj(b.Y1), y2 = ay->ValObj(b.Y2);
    if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2)) continue;
    // Data corners may arrive in either order on the page, for instance on a reversed axis, so
    // they are sorted before the margin PadMm is added around them.
    const TObjRect box{std::min(x1, x2) - b.PadMm, std::min(y1, y2) - b.PadMm, std::max(x1, x2) + b.PadMm,
                       std::max(y1, y2) + b.PadMm};
    if (box.Intersects(r)) return true;
  }
  return false;
}

// The style is changed in place: st.Size may come back smaller, and the text must then be written
// with that same st, or it won't fit. An empty text, a missing canvas or a width of 0 or less
// returns the text untouched.
std::string TPlot::FitText(const std::string& aText, TStyleText& st, double aWidth) {
  if (aText.empty() || !Canvas || aWidth <= 0) return aText;
  const int least = LeastTextSize();
  while (st.Size > least && LargTextmm(aText, st) > aWidth) --st.Size;
  if (LargTextmm(aText, st) <= aWidth) return aText;
  const std::string ellipsis = "\xE2\x80\xA6";
  // The room for the words is what remains beside the ellipsis, and never less than 0. When no
  // character fits, the result is empty rather than an ellipsis alone.
  const int room = std::max(RoundEven((aWidth - LargTextmm(ellipsis, st)) / DimPixX), 0);
  std::string t = SetTextExtPl(aText, room, st);
  return t.empty() ? t : t + ellipsis;
}

// Texts aren't shrunk below this size. A print keeps 6; on other canvases the size grows from 6
// until its letters are 8 pixels high, and stops at 12 even if they are still lower.
int TPlot::LeastTextSize() const {
  constexpr int kPrintedLeast = 6, kScreenLeastPixels = 8, kLargest = 12;
  if (PrintON || Canvas == nullptr) return kPrintedLeast;
  int size = kPrintedLeast;
  while (size < kLargest && FontPixelHeight(FontSizeP(size), Canvas->FontDpi) < kScreenLeastPixels) ++size;
  return size;
}

// MakeFrameRoom and ScaleButtonPlaces both ask this, so room is reserved under the same condition
// as the buttons are placed.
bool TPlot::ButtonsShown() const {
  return PlotMode != tPlotMode::pmNone && PlotMode != tPlotMode::pmPreview && PlotMode != tPlotMode::pmPrint &&
         AxeX != nullptr;
}

// The buttons of a side sit beyond its tick labels: beside the axis title when the title leaves their two ends
// free, beyond the title otherwise.
double TPlot::ButtonBandStart(const TPlotAxe* a, int k, double lo1, double up1, double lo2, double up2) const {
  // The result is in mm outwards from the axis line and rests on the extents of the last DrawAxes
  // or MeasureAxes. The pairs lo1, up1 and lo2, up2 are where the two buttons lie along the axis;
  // callers pass 0, 0 for one not asked for. Labels 6 mm deep give 7; a title in the way that ends
  // at 12 gives 13.
  if (a == nullptr || k < 1 || k > 2) return kTextGap;
  const TPlotAxe::TDrawnExtent& d = a->Drawn[static_cast<size_t>(k)];
  double start = d.LabelDepth + kTextGap;
  if (d.HasTitle && (SpansMeet(d.TitleLow - kTextGap, d.TitleUp + kTextGap, lo1, up1) ||
                     SpansMeet(d.TitleLow - kTextGap, d.TitleUp + kTextGap, lo2, up2)))
    start = d.TitleFar + kTextGap;
  return start;
}

void TPlot::DrawAxes(bool axeBottom, bool axeLeft, bool axeTop, bool axeRight, bool axeSec) {
  // Old extents are wiped first, so a side that isn't drawn this time asks for no room. The top
  // and right copies of the main axes carry neither labels nor title; the right side's labels come
  // from AxeZ.
  for (TPlotAxe* a : {AxeX, AxeY, AxeZ})
    if (a) a->Drawn = {};
  if (axeBottom) AxeX->Draw(tAxeDraw::adBottom, tGradSide::gsTop, tLabelSide::lsBottom, true);
  if (axeLeft) AxeY->Draw(tAxeDraw::adLeft, tGradSide::gsRight, tLabelSide::lsLeft, true);
  if (axeTop) AxeX->Draw(tAxeDraw::adTop, tGradSide::gsBottom, tLabelSide::lsNone, false);
  if (axeRight) AxeY->Draw(tAxeDraw::adRight, tGradSide::gsLeft, tLabelSide::lsNone, false);
  if (axeSec && AxeZ) AxeZ->Draw(tAxeDraw::adRight, tGradSide::gsLeft, tLabelSide::lsRight, true);
}

void TPlot::MeasureAxes(bool axeBottom, bool axeLeft, bool axeTop, bool axeRight, bool axeSec) {
  // Waiting segments belong on the real canvas and are sent there before the exchange. The second
  // flush empties the trial's own segments into the measuring canvas, else they would later appear
  // in the picture. Canvas must not be null here.
  RunFlush();
  TPlotCanvas* real = Canvas;
  TMeasuringCanvas measure(*real);
  Canvas = &measure;
  DrawAxes(axeBottom, axeLeft, axeTop, axeRight, axeSec);
  RunFlush();
  Canvas = real;
}

TObjRect TPlot::LegendRect(const TFrameLegend& g, double x, double y) const {
  const double d = g.LineStep;
  const double span = (std::max(g.NLines, 1) - 1) * d;
  return g.Upward ? TObjRect{x - 0.5, y - d / 2, x + g.Width + 0.5, y + span + d / 2}
                  : TObjRect{x - 0.5, y - span - d / 2, x + g.Width + 0.5, y + d / 2};
}

bool TPlot::PlaceLegendInFrame(const TFrameLegend& g, const TFrameObstacles& o, bool aMayRaise, bool& bRaised) {
  const double L = MargeX, B = MargeY, R = MargeX + CadreX, T = MargeY + CadreY;
  const double span = (std::max(g.NLines, 1) - 1) * g.LineStep, half = g.LineStep / 2;
  // The first line's centre when the block's top (or bottom) edge is 3 mm inside the frame.
  auto firstFromTop = [&](double top) { return g.Upward ? top - half - span : top - half; };
  auto firstFromBottom = [&](double bottom) { return g.Upward ? bottom + half : bottom + half + span; };
  const double xl = L + 3.5, xr = R - 3.5 - g.Width;
  // The order is the order of preference: the plot's own place, then the corners upper left, upper
  // right, lower right and lower left. The first that lies inside the frame and hits no obstacle
  // is taken.
  const std::array<std::pair<double, double>, 5> candidates = {{
      {TextTitC.X, TextTitC.Y},  // where the plot put it
      {xl, firstFromTop(T - 3)}, {xr, firstFromTop(T - 3)}, {xr, firstFromBottom(B + 3)}, {xl, firstFromBottom(B + 3)}}};
  auto fits = [&](double x, double y) {
    const TObjRect r = LegendRect(g, x, y);
    return r.Left >= L && r.Right <= R && r.Bottom >= B && r.Top <= T && !ObstaclesHit(o, r);
  };
  for (const auto& [x, y] : candidates)
    if (fits(x, y)) {
      TextTitC.X = x, TextTitC.Y = y;
      return true;
    }
  // An automatic linear Y axis climbs by whole divisions (three at most) to free the frame's upper corners.
  if (aMayRaise && !bRaised && AxeY->AxeType() == tAxeType::atVert && (AxeY->SetAxe & saValUp) &&
      std::fabs(AxeY->MainDiv) > 1e-12) {
    const double up0 = AxeY->ValUp;
    for (int k = 1; k <= 3; ++k) {
      AxeY->ValUp = up0 + k * AxeY->MainDiv;
      // The scale must follow the new bound before the corners are tried, because ObstaclesHit
      // converts the curves with it. An upper bound of 50 with divisions of 10 is tried at 60, 70
      // and 80; if none helps, bound and scale go back.
      AxeY->SetValScale();
      for (double x : {xl, xr})
        if (fits(x, firstFromTop(T - 3))) {
          TextTitC.X = x, TextTitC.Y = firstFromTop(T - 3);
          bRaised = true;
          return true;
        }
    }
    AxeY->ValUp = up0;
    AxeY->SetValScale();
  }
  return false;
}

void TPlot::MakeFrameRoom(int upDown, bool axeBottom, bool axeLeft, bool axeTop, bool axeRight, bool axeSec) {
  if (!Canvas || !AxeX || !AxeY || AxesPolar || AxeIsPolar(AxeX->AxeType()) || AxeIsPolar(AxeY->AxeType())) return;
  axeSec = axeSec && AxeZ != nullptr;
  // The frame as it was on entry. Each pass works out the new sides from these and not from the
  // last result, so the frame is never larger than given and the passes don't add up.
  const double L0 = MargeX, B0 = MargeY, R0 = MargeX + CadreX, T0 = MargeY + CadreY;
  // Titles at the places the curve plot gives them follow the frame; a plot that placed them itself keeps them.
  const bool tit1Std = !Tit1.empty() && std::fabs(TextTit1.Y - (PageY - 4)) < 1e-6;
  const bool tit2Std = !Tit2.empty() && std::fabs(TextTit2.Y - (T0 + 2.5)) < 1e-6;
  TStyleText st1 = TextTit1, st2 = TextTit2;
  // Fitted on copies to learn the heights the titles will have; DrawFrame fits them again when it
  // writes them.
  const std::string t1 = FitText(Tit1, st1, PageX - 2 * kPageEdge), t2 = FitText(Tit2, st2, PageX - 2 * kPageEdge);
  const double h1 = tit1Std ? HautTextmm(t1, st1) : 0, h2 = tit2Std ? HautTextmm(t2, st2) : 0;
  const TFrameLegend legend = TextTitC.InitT && !LegendPlacedByPlot ? FrameLegend() : TFrameLegend{};
  TFrameObstacles obstacles;
  if (legend.NLines > 0) FrameObstacles(obstacles);
  const double legendH = legend.NLines * legend.LineStep + kTextGap;
  const bool buttons = ButtonsShown() && upDown != 0;
  const double bLongX = kButtonLong * DimPixX, bShortX = kButtonShort * DimPixX;
  const double bLongY = kButtonLong * DimPixY, bShortY = kButtonShort * DimPixY;
  const double legendX0 = TextTitC.X, legendY0 = TextTitC.Y;
  bool raised = false, above = false;
  double overT = 0, tit1Centre = PageY - 4;
  // Moving the frame changes the scale and with it the tick labels, so the room needed is measured
  // again, three times at most. The loop stops early once a pass after the first changes nothing.
  for (int pass = 0; pass < 3; ++pass) {
    MeasureAxes(axeBottom, axeLeft, axeTop, axeRight, axeSec);
    const double L = MargeX, B = MargeY, R = MargeX + CadreX, T = MargeY + CadreY;
    const TPlotAxe::TDrawnExtent& ex = AxeX->Drawn[1];
    const TPlotAxe::TDrawnExtent& ey = AxeY->Drawn[1];
    const TPlotAxe::TDrawnExtent& ez = axeSec ? AxeZ->Drawn[2] : TPlotAxe::TDrawnExtent{};
    // A side needs room for the depth of its own labels and title, and also for labels of the
    // crossing axis that reach past its corner, such as the first label of the X axis at the left.
    double needL = std::max(ey.Far(), ex.BeforeLow), needB = std::max({ex.Far(), ey.BeforeLow, ez.BeforeLow});
    double needR = std::max(ez.Far(), ex.AfterUp);
    overT = std::max(ey.AfterUp, ez.AfterUp);
    if (buttons) {
      // Bits 0x01 and 0x10 ask for the upper and lower buttons of the X axis, 0x02 and 0x20 for
      // those of the left axis, 0x04 and 0x40 for those at the right.
      if (upDown & 0x11)
        needB = std::max(needB, ButtonBandStart(AxeX, 1, (upDown & 0x10) ? L : 0, (upDown & 0x10) ? L + bLongX : 0,
                                                (upDown & 0x01) ? R - bLongX : 0, (upDown & 0x01) ? R : 0) +
                                    bShortY);
      if (upDown & 0x22)
        needL = std::max(needL, ButtonBandStart(AxeY, 1, (upDown & 0x20) ? B : 0, (upDown & 0x20) ? B + bLongY : 0,
                                                (upDown & 0x02) ? T - bLongY : 0, (upDown & 0x02) ? T : 0) +
                                    bShortX);
      if (upDown & 0x44)
        needR = std::max(needR, ButtonBandStart(axeSec ? AxeZ : AxeY, 2, (upDown & 0x40) ? B : 0,
                                                (upDown & 0x40) ? B + bLongY : 0, (upDown & 0x04) ? T - bLongY : 0,
                                                (upDown & 0x04) ? T : 0) +
                                    bShortX);
    }
    // Above the frame, from the page's top down: the main title, the second title, the legend when it found no
    // free corner, the top tick labels.
    tit1Centre = std::min(PageY - 4, PageY - kPageEdge - h1 / 2);
    const double topLimit = tit1Std ? tit1Centre - h1 / 2 - kTextGap : PageY - kPageEdge;
    double aboveT = tit2Std ? std::max(overT + kTextGap, 2.5 - h2 / 2) + h2 : overT;
    if (above) aboveT += legendH;
    const double minW = 0.3 * PageX, minH = 0.3 * PageY;
    double nL = std::max(L0, needL + kPageEdge), nR = std::min(R0, PageX - needR - kPageEdge);
    double nB = std::max(B0, needB + kPageEdge), nT = std::min(T0, topLimit - aboveT);
    // A page too small for all of it keeps a usable frame: the texts then give way equally on both sides.
    if (nR - nL < std::min(minW, R0 - L0)) {
      const double c = (nL + nR) / 2, w = std::min(minW, R0 - L0) / 2;
      nL = std::max(L0, c - w), nR = std::min(R0, c + w);
    }
    if (nT - nB < std::min(minH, T0 - B0)) {
      const double c = (nB + nT) / 2, h = std::min(minH, T0 - B0) / 2;
      nB = std::max(B0, c - h), nT = std::min(T0, c + h);
    }
    const bool moved = std::fabs(nL - L) > 1e-6 || std::fabs(nR - R) > 1e-6 || std::fabs(nB - B) > 1e-6 ||
                       std::fabs(nT - T) > 1e-6;
    if (moved) {
      MargeX = nL, CadreX = nR - nL, MargeY = nB, CadreY = nT - nB;
      for (TPlotAxe* a : {AxeX, AxeY, AxeZ})
        if (a) {
          // Each axis first takes over the new frame and then works out its scale for the changed
          // length. AxeZ is included so that secondary curves are tested at their right place.
          a->SetCadre();
          a->SetValScale();
        }
    }
    bool legendChanged = false;
    if (legend.NLines > 0) {
      // The plot's own place for the legend, carried with the frame's sides.
      if (!above) {
        TextTitC.X = legendX0 + (PosTitCX == TPosTitC::ptRight ? (MargeX + CadreX) - R0 : MargeX - L0);
        TextTitC.Y = legendY0 + (PosTitCY == TPosTitC::ptLow ? MargeY - B0 : (MargeY + CadreY) - T0);
      }
      const bool inFrame = !above && PlaceLegendInFrame(legend, obstacles, pass == 0, raised);
      // Once the legend goes above the frame it stays there for the remaining passes. Counting
      // this as a change brings on another pass, which adds legendH to the room above; a raised Y
      // axis is measured again likewise, as it may have new labels.
      if (!inFrame && !above) above = legendChanged = true;
      if (raised && pass == 0) legendChanged = true;
    }
    if (!moved && !legendChanged && pass > 0) break;
  }
  // What the plot placed by the frame follows its sides.
  const double dl = MargeX - L0, dr = R0 - (MargeX + CadreX), dt = T0 - (MargeY + CadreY);
  const double T = MargeY + CadreY;
  if (tit1Std) TextTit1.Y = tit1Centre;
  if (tit2Std) {
    TextTit2.Y = T + std::max(overT + kTextGap, 2.5 - h2 / 2) + h2 / 2 + (above ? legendH : 0);
  } else if (!Tit2.empty() && TextTit2.InitT) {
    // A second title at another place moves with the frame according to its alignment:
    // left-aligned with the left side, right-aligned with the right side, centred by the mean.
    // Sides moved in by 10 and 4 mm shift a centred title by 3.
    TextTit2.Y -= dt;
    TextTit2.X += TextTit2.PosHor == 0 ? dl : TextTit2.PosHor == 2 ? -dr : (dl - dr) / 2;
  }
  LegendAboveFrame = above;
  if (above) {
    // An upward legend starts with its lowest line just above the frame. The other kind starts
    // with its highest line, so the span of the lines is added.
    const double span = (legend.NLines - 1) * legend.LineStep;
    TextTitC.X = MargeX + 3.5;
    TextTitC.Y = legend.Upward ? T + kTextGap + legend.LineStep / 2 : T + kTextGap + span + legend.LineStep / 2;
  }
}

tErrorRec TPlot::DrawFrame(int upDown, bool axeBottom, bool axeLeft, bool axeTop, bool axeRight, bool axeSec,
                           TAspectRatioMode arMode) {
  tErrorRec res;
  if (!AxeX) InitDimPlot();
  // The margins are limited first because the frame's largest size is what they leave of the page.
  MargeX = std::clamp(MargeX, 0.0, std::max(PageX, 0.0));
  MargeY = std::clamp(MargeY, 0.0, std::max(PageY, 0.0));
  CadreX = std::clamp(CadreX, 0.0, std::max(PageX - MargeX, 0.0));
  CadreY = std::clamp(CadreY, 0.0, std::max(PageY - MargeY, 0.0));
  // The scale comes first, since the labels measured by MakeFrameRoom depend on it. An axis that
  // isn't shown keeps its old scale, and errors of the shown ones are gathered in the result.
  if (axeBottom || axeTop) res.CombineError(AxeX->SetAxeValues());
  if (axeLeft || axeRight) res.CombineError(AxeY->SetAxeValues());
  if (axeSec) res.CombineError(AxeZ->SetAxeValues());
  LegendAboveFrame = false;
  if (AutoFrameRoom) MakeFrameRoom(upDown, axeBottom, axeLeft, axeTop, axeRight, axeSec);
  // The aspect ratio is applied after the room is made, as it depends on the final scale and
  // length of both axes.
  if (std::fabs(AspectRatio) > 1e-9) SetAspectRatio(arMode);
  DrawAxes(axeBottom, axeLeft, axeTop, axeRight, axeSec);
  AxeX->DrawGrid();
  AxeY->DrawGrid();
  // The buttons are the showing window's widgets: the frame only says which ones and where.
  ScaleButtons = ScaleButtonPlaces(upDown);
  // Titles stay whole inside the page: a long one is written smaller, then shortened.
  TStyleText st1 = TextTit1, st2 = TextTit2;
  // Fitted again at the final positions; st1 and st2 are copies, so the plot's own title sizes
  // stay as set and don't shrink from one drawing to the next.
  TextOutmm(0, 0, FitText(Tit1, st1, PageX - 2 * kPageEdge), st1, false);
  TextOutmm(0, 0, FitText(Tit2, st2, PageX - 2 * kPageEdge), st2, false);
  if (res.HasFatalError() && DisplayErrors) {
    // TextG is borrowed for the message in the middle of the frame and set back to its initial
    // style afterwards.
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
  // Compares data units per mm of both axes and leaves them alone within 2 percent of the wanted
  // ratio. Otherwise one axis takes over scale and divisions from the other: for a ratio of 1,
  // with X at 0.5 and Y at 1 unit per mm, X is the one changed.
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
    // Data without negative values don't get an axis that starts below 0 through the centring.
    if (adj->ValLow < 0 && adj->ValMin >= 0) adj->ValLow = 0;
  } else {
    adj->ValLow = adj->MainDiv * RoundEven(adj->ValLow / adj->MainDiv);
    adj->Scale = ref->Scale * AspectRatio;
  }
  // The upper bound follows from the scale and the axis length and so needn't fall on a division:
  // from 0 with 1 unit per mm, an axis of 138.6 mm ends at 138.6.
  adj->ValUp = adj->ValLow + adj->Scale * (adj->ObjUp - adj->ObjLow);
}

// The index in the result is the bit number in upDown: 0, 1, 2 are the upper buttons of the X
// axis, left axis and right axis, and 4, 5, 6 the lower ones. Entries not asked for, and 3, keep
// their default. dx and dy shift the places by pixels, and the axes must have been drawn before.
std::array<TScaleButtonPlace, 7> TPlot::ScaleButtonPlaces(int upDown, int dx, int dy) const {
  std::array<TScaleButtonPlace, 7> b{};
  if (!ButtonsShown() || !AxeY) return b;
  const double L = MargeX, B = MargeY, R = MargeX + CadreX, T = MargeY + CadreY;
  const int pl = XPix(L, true), pr = XPix(R, true), pb = YPix(B, true), pt = YPix(T, true);
  const double lx = kButtonLong * DimPixX, ly = kButtonLong * DimPixY;
  auto set = [&](int bit, int w, int h, int l, int t) {
    if (upDown & (1 << bit)) b[bit] = {true, l + dx, t + dy, w, h};
  };
  // Each pair of arrows sits at its end of its axis, outside the frame and beyond the tick labels, so that it
  // covers neither a curve nor a text.
  const bool lowX = (upDown & 0x10) != 0, upX = (upDown & 0x01) != 0;
  const int xRow = pb + RoundEven(ButtonBandStart(AxeX, 1, lowX ? L : 0, lowX ? L + lx : 0, upX ? R - lx : 0,
                                                  upX ? R : 0) / DimPixY);
  set(0, kButtonLong, kButtonShort, pr - kButtonLong, xRow);
  set(4, kButtonLong, kButtonShort, pl, xRow);
  const bool lowY = (upDown & 0x20) != 0, upY = (upDown & 0x02) != 0;
  // Leftwards from the axis, so the button's own width is taken off as well to get its left edge.
  const int yCol = pl - RoundEven(ButtonBandStart(AxeY, 1, lowY ? B : 0, lowY ? B + ly : 0, upY ? T - ly : 0,
                                                  upY ? T : 0) / DimPixX) - kButtonShort;
  set(1, kButtonShort, kButtonLong, yCol, pt);
  set(5, kButtonShort, kButtonLong, yCol, pb - kButtonLong);
  const bool lowZ = (upDown & 0x40) != 0, upZ = (upDown & 0x04) != 0;
  // The buttons at the right belong to the secondary axis when it was drawn there, else to the
  // right side of AxeY.
  const TPlotAxe* right = AxeZ && AxeZ->Drawn[2].Drawn ? AxeZ : AxeY;
  const int zCol = pr + RoundEven(ButtonBandStart(right, 2, lowZ ? B : 0, lowZ ? B + ly : 0, upZ ? T - ly : 0,
                                                  upZ ? T : 0) / DimPixX);
  set(2, kButtonShort, kButtonLong, zCol, pt);
  set(6, kButtonShort, kButtonLong, zCol, pb - kButtonLong);
  return b;
}

// ---- output ----

double TPlot::PrintLeftEdge(double w, const TPrintPage& p) const {
  // On a page 200 mm wide, a plot of 100 with XPos 20 starts at 50 for type 2, centred, and at 80
  // for type 3, where XPos is the distance from the right edge. Types 5 and 6 take XPos as the
  // plot's centre and right end; others as its left end.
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
  // Mode, canvas and PrintON must be set before InitDimPlot, which takes the printer's pixel size
  // and page limits in this mode.
  PlotMode = tPlotMode::pmPrint;
  Canvas = p.Canvas;
  PrintON = true;
  fBlackInPrint.fill(false);
  InitDimPlot();
  // Computed after InitDimPlot, so that a plot cut down to the printer's page is placed by its
  // real width.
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
    // The title pushes the plot down, so YPOrig must be taken after this. The caller's page keeps
    // the new YPos; the plot's own height isn't added to it.
    p.YPos += 12 * Scaling;
  }
  XPOrig = RoundEven(x0 / p.DimPixPr);
  YPOrig = RoundEven(p.YPos / p.DimPixPr);
  ClearFond = false;
  Paint();
  ClearFond = true;
  p.Canvas->Font = oldFont;
  // Everything of the print is undone before the last InitDimPlot, which then works for the former
  // mode and canvas and computes page, frame and axes anew.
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
  // A size of 0 keeps the present one, and so does a scaling of 0. The width is set first because
  // a negative scaling uses it: it is a share of the printable width, so -0.5 on a 200 mm page
  // with margins of 10 and 10 and a plot of 120 gives 0.5 * 180 / 120 = 0.75.
  if (aPageX != 0) PageX = aPageX;
  if (aPageY != 0) PageY = aPageY;
  if (aScaling > 0) Scaling = aScaling;
  else if (aScaling < 0 && PageX > 0) Scaling = -aScaling * (p.DXmmPage - p.MargeG - p.MargeD) / PageX;
  PrtTypePosX = aTypePosX;
  PrtTitle = aTitle;
  Print(p);
}

// Pixels for a picture of a plot shown at w by h, relative to 96 dpi and with the present scaling
// taken out: 800 by 600 at 192 dpi gives 1600 by 1200 at scaling 1, and 800 by 600 at scaling 2.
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
  // Scaling and HighDPI go before SetCanvas, whose InitDimPlot divides the pixel size by Scaling.
  // At 192 dpi pixels count half as wide, so a picture with twice the pixels covers the same
  // millimetres and keeps its layout.
  Scaling = dpi / 96.0;
  HighDPI = true;
  SetCanvas(&canvas, tPlotMode::pmBitMap);
  Paint();
  // Segments still waiting belong to the picture and must be drawn before the old canvas returns.
  RunFlush();
  Scaling = oldScaling;
  HighDPI = oldHigh;
  Canvas = oldCanvas;
  PlotMode = oldMode;
  InitDimPlot();
  // No paint on the canvas given back: the windows render the plot into a picture of their own at each repaint, so
  // nothing of theirs needs drawing again here, and the canvas given back is mostly none.
}

// One level of memory: a second push overwrites the first. PopPage restores the six numbers in the
// same order but doesn't tell the axes, which keep their frame until SetCadre is called.
void TPlot::PushPage() { fPageMem = {PageX, PageY, CadreX, CadreY, MargeX, MargeY}; }
void TPlot::PopPage() {
  PageX = fPageMem[0], PageY = fPageMem[1], CadreX = fPageMem[2], CadreY = fPageMem[3];
  MargeX = fPageMem[4], MargeY = fPageMem[5];
}

void SwapPlotAxes(TPlotAxe*& a, TPlotAxe*& b) { std::swap(a, b); }

// Exchanges the plain pointers while the plot goes on owning the same objects, so code written for
// AxeY then works on the secondary axis. A second call puts them back.
void SwapPlotAxes(TPlot& plot) { SwapPlotAxes(plot.AxeY, plot.AxeZ); }

}  // namespace tarvik
