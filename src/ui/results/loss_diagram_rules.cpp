/*
 * Works out the render and display sizes of the loss diagram by arithmetic alone. A fit or zoom
 * sets BmpW, BmpH and Scaling and answers an event; ApplyResize later turns that event into ImgW
 * and ImgH, so events have to be applied once each and in order. The free functions step the
 * period.
 */
#include "ui/results/loss_diagram_rules.h"

#include <algorithm>
#include <cmath>

namespace tarvik::ui {

namespace {

int Round(double x) { return static_cast<int>(std::lround(x)); }
int Limit(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
double LimitScaling(double s) { return std::clamp(s, 1.0, 6.25); }

}  // namespace

// A box 600 high gives 575, one of 400 gives 500 (375 raised to the minimum), and 25 or less gives
// 0.
int LossDiagramRenderHeight(int aSH) {
  return aSH - TLossDiagramView::kMargin > 0 ? std::max(aSH - TLossDiagramView::kMargin, TLossDiagramView::kMinRenderHeight)
                                             : 0;
}

int LossDiagramRenderWidth(int aSH) { return Round(LossDiagramRenderHeight(aSH) / TLossDiagramView::kAspect); }

tLossDiagResize TLossDiagramView::DoFitHeight(int, int aSH) {
  FitWidth = false;
  FitHeight = true;
  BmpW = LossDiagramRenderWidth(aSH);
  BmpH = LossDiagramRenderHeight(aSH);
  // Scaling passes 1 only above a height of 1200: 1500 gives 1.25.
  if (BmpW > 0 && BmpH > 0) Scaling = LimitScaling(BmpH / 1200.0);
  return tLossDiagResize::FitHeight;
}

tLossDiagResize TLossDiagramView::DoFitWidth(int aSW, int) {
  FitWidth = true;
  FitHeight = false;
  BmpW = std::max(0, aSW - kMargin);
  // A box 325 wide leaves 300, whose height of 360 is too low, so the render becomes 417 x 500.
  if (BmpW > 0 && Round(BmpW * kAspect) < kMinRenderHeight) BmpW = Round(kMinRenderHeight / kAspect);
  BmpH = std::max(0, Round(BmpW * kAspect));
  if (BmpW > 0 && BmpH > 0) Scaling = LimitScaling(BmpH / 1200.0);
  return tLossDiagResize::FitWidth;
}

tLossDiagResize TLossDiagramView::DoZoomIn(int, int aSH) {
  FitWidth = FitHeight = false;
  if (BmpW > kMaxWidth - 50) return tLossDiagResize::None;
  BmpW = Limit(Round(BmpW * kZoomStep), LossDiagramRenderWidth(aSH), kMaxWidth);
  BmpH = Limit(Round(BmpH * kZoomStep), LossDiagramRenderHeight(aSH), kMaxHeight);
  // From a height of 690 at Scaling 1, three zooms give 828, 994 and 1193; only the last raises
  // Scaling, to 1.2.
  Scaling = BmpH < 1000 ? 1.0 : LimitScaling(Scaling * kZoomStep);
  return tLossDiagResize::ZoomIn;
}

tLossDiagResize TLossDiagramView::DoZoomOut(int, int aSH) {
  FitWidth = FitHeight = false;
  // For a box 600 high the limit is 500, so a render at the fitted width of 479 is not reduced.
  if (BmpW < Round(aSH / kAspect)) return tLossDiagResize::None;
  BmpW = Limit(Round(BmpW / kZoomStep), LossDiagramRenderWidth(aSH), kMaxWidth);
  BmpH = Limit(Round(BmpH / kZoomStep), LossDiagramRenderHeight(aSH), kMaxHeight);
  Scaling = BmpH < 1000 ? 1.0 : LimitScaling(Scaling / kZoomStep);
  return tLossDiagResize::ZoomOut;
}

void TLossDiagramView::ApplyResize(tLossDiagResize aEvent, int aSW, int aSH) {
  switch (aEvent) {
    case tLossDiagResize::FitHeight:
      ImgH = std::max(0, aSH - kMargin);
      ImgW = std::max(0, Round(ImgH / kAspect));
      ImgTop = 0;
      ImgLeft = Round((aSW - ImgW) / 2.0);
      break;
    case tLossDiagResize::FitWidth:
      ImgW = std::max(0, aSW - kMargin);
      ImgH = std::max(0, Round(ImgW * kAspect));
      ImgTop = ImgLeft = 0;
      break;
    case tLossDiagResize::ZoomIn:
      // Starts from the size shown, so an event applied twice would zoom twice. The lower limit
      // follows the box, without the render's minimum of 500.
      ImgW = Limit(Round(ImgW * kZoomStep), Round((aSH - kMargin) / kAspect), kMaxWidth);
      ImgH = Limit(Round(ImgH * kZoomStep), aSH - kMargin, kMaxHeight);
      break;
    case tLossDiagResize::ZoomOut:
      ImgW = Limit(Round(ImgW / kZoomStep), Round((aSH - kMargin) / kAspect), kMaxWidth);
      ImgH = Limit(Round(ImgH / kZoomStep), aSH - kMargin, kMaxHeight);
      break;
    case tLossDiagResize::None:
      break;
  }
}

int NextLossMonth(int aMonth) {
  // The year stays the year: 14 + 1 is cut to 13, which becomes 14.
  const int m = Limit(aMonth + 1, 1, 13);
  return m == 13 ? 14 : m;
}

int PrevLossMonth(int aMonth) {
  // January stays at 1, as 0 is raised to it; the year gives 13 and so stays 14.
  const int m = Limit(aMonth - 1, 1, 13);
  return m == 13 ? 14 : m;
}

int ToggleLossMonthly(int aMonth) { return aMonth == 14 ? 1 : 14; }

}  // namespace tarvik::ui
