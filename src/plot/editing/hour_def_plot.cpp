/*
 * Draws a dial of 24 sectors and one to four rings, and turns mouse pixels into selected hours.
 * Painting sets the axis scales, fills one channel per circle with 25 vertices, then draws each
 * cell between two neighbouring circles in the colour its bit in HoursDef gives. The mouse path
 * runs the other way: a pixel becomes a data point through the axes, then an hour and a ring, and
 * a changed bit triggers a new paint. The pixel conversion therefore relies on the scales set by
 * painting.
 */
#include "plot/editing/hour_def_plot.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "plot/engine/plot_axis.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr double kHourDefPi = 3.14159265358979323846;

// The angle of vertex j (1..25) of a circle: hour 0 at the bottom, the hours clockwise.
double HourDefAngle(int j) {
  // Each hour turns 15 degrees clockwise from the bottom: j = 7 (hour 6) gives -pi, which the next
  // line turns into +pi, the left side.
  double t = -kHourDefPi / 2 - (j - 1) * 2 * kHourDefPi / 24;
  if (t <= -kHourDefPi) t += 2 * kHourDefPi;
  return t;
}

}  // namespace

THourDefPlot::THourDefPlot(tPlotMode aPlotMode, bool aShowTotalStr)
    : TPlotCourbe(aPlotMode, true), fShowTotalStr(aShowTotalStr) {
  for (int c = 1; c <= 5; ++c) NPlotVal[static_cast<size_t>(c)] = 25;
  GetMemVal(0x1F);  // channels 1..5
}

// The clamp keeps ring numbers inside HoursDef and the rings + 1 circles within the five channels,
// and NHoursDef never divides by zero.
int THourDefPlot::Rings() const { return std::clamp(NValPerHour, 1, 4); }

void THourDefPlot::InitDimPlot() {
  TPlotCourbe::InitDimPlot();
  // Margins of 5 mm on every side: the clock fills the page.
  MargeX = MargeY = 5;
  CadreX = std::max(0.0, PageX - 10);
  CadreY = std::max(0.0, PageY - 10);
  AxeX->SetCadre();
  AxeY->SetCadre();
}

void THourDefPlot::Paint() {
  TPlotCourbe::Paint();
  if (!Canvas) return;
  InitDimPlot();
  const int rings = Rings();
  const double a = RadiusBase + rings * RadiusInc;
  // Both axes centred on 0 with the same scale (data units per mm), the clock within the smaller side.
  const double scale = 2 * a / std::max(1e-9, std::min(CadreX, CadreY));
  for (TPlotAxe* ax : {AxeX, AxeY}) {
    const double half = scale * (ax == AxeX ? CadreX : CadreY) / 2;
    ax->ValMin = ax->ValLow = -half;
    ax->ValMax = ax->ValUp = half;
    ax->MainDiv = 2 * half;
    ax->NSubDiv = 1;
    ax->SetAxe = 0;
    (void)ax->SetAxeValues();
  }
  (void)DrawFrame(0, false, false, false, false, false);

  for (int i = 1; i <= rings + 1; ++i) {
    const double r = RadiusBase + (i - 1) * RadiusInc;
    for (int j = 1; j <= 25; ++j) {
      XPl[static_cast<size_t>(i)][static_cast<size_t>(j - 1)] = static_cast<float>(r * std::cos(HourDefAngle(j)));
      YPl[static_cast<size_t>(i)][static_cast<size_t>(j - 1)] = static_cast<float>(r * std::sin(HourDefAngle(j)));
    }
  }
  // Here j is the hour counted from 0; the modulo closes the circle, so sector 23 ends on the
  // vertex of hour 0.
  auto objX = [&](int c, int j) { return AxeX->ValObj(XPl[static_cast<size_t>(c)][static_cast<size_t>(j % 24)]); };
  auto objY = [&](int c, int j) { return AxeY->ValObj(YPl[static_cast<size_t>(c)][static_cast<size_t>(j % 24)]); };
  for (int i = 1; i <= rings; ++i)
    for (int h = 0; h < 24; ++h) {
      // The corners go along the inner circle and back along the outer one, so the outline does
      // not cross itself.
      const std::array<double, 4> x = {objX(i, h), objX(i, h + 1), objX(i + 1, h + 1), objX(i + 1, h)};
      const std::array<double, 4> y = {objY(i, h), objY(i, h + 1), objY(i + 1, h + 1), objY(i + 1, h)};
      DrawPolyColor(x, y, kClBlack, IsSelected(i, h) ? ColorSel : ColorUnsel);
    }
  Canvas->Brush.Color = kClWhite;

  // Hour labels around the outer circle.
  const int o = rings + 1;
  const double cx = AxeX->ValObj(0), cy = AxeY->ValObj(0);
  const std::string hs = T("HourShort", toCapital);
  struct TLabel {
    int Hour;
    double X, Y;
    int H, V;
  };
  // A label stands at the vertex where its hour begins, so 12 marks the border between sectors 11
  // and 12.
  const TLabel labels[] = {
      {12, cx, objY(o, 12) + 0.5, 1, 0},
      {15, objX(o, 15), objY(o, 15), 0, 0},
      {18, objX(o, 18) + 0.5, cy, 0, 1},
      {21, objX(o, 21) + 0.5, objY(o, 21) + 0.5, 0, 2},
      {0, cx, objY(o, 0) - 0.5, 0, 2},
      {3, objX(o, 3), objY(o, 3), 2, 2},
      {6, objX(o, 6) - 1, cy, 2, 1},
      {9, objX(o, 9) - 0.5, objY(o, 9) - 0.5, 2, 0},
  };
  for (const TLabel& l : labels) {
    TStyleText st = AxeX->GradStyle;
    st.PosHor = l.H;
    st.PosVer = l.V;
    TextOutmm(l.X, l.Y, std::to_string(l.Hour) + hs, st);
  }
  if (fShowTotalStr) {
    TStyleText st = AxeX->GradStyle;
    st.PosHor = 1;
    st.PosVer = 1;
    TextOutmm(cx, cy, T("Total") + " " + ReStrCompact(NHoursDef(), 2) + " H", st);
  }
}

int THourDefPlot::NoHour(double aX, double aY) const {
  double alpha = 0;
  if (aX == 0 && aY == 0) alpha = 0;
  else alpha = std::atan2(aY, aX);
  if (alpha < 0) alpha += 2 * kHourDefPi;
  // Floor, not truncation: past 3/2 pi the quotient is negative, and truncating it would give the next hour.
  int h = static_cast<int>(std::floor((4.71238899 - alpha) / 0.2617993879166667));
  if (h < 0) h += 24;
  if (h >= 24) h -= 24;
  return h;
}

int THourDefPlot::NoValPH(double aX, double aY) const {
  const double r = std::hypot(aX, aY);
  if (r < RadiusBase || RadiusInc <= 0) return 0;
  // With the default radii, r = 1.25 gives ring 2; r = 1.45 gives 3, which is outside when there
  // are two rings.
  const int k = static_cast<int>(std::trunc((r - RadiusBase) / RadiusInc)) + 1;
  return k <= Rings() ? k : 0;
}

double THourDefPlot::NHoursDef() const {
  int n = 0;
  for (int i = 1; i <= Rings(); ++i) n += std::popcount(HoursDef[static_cast<size_t>(i)] & 0xFFFFFFu);
  // Three cells selected on two rings count as 1.5 hours.
  return static_cast<double>(n) / Rings();
}

bool THourDefPlot::MouseCell(int aX, int aY) {
  if (!AxeX || !AxeY || MouseState == msUp) return false;
  const double x = AxeX->ValSujP(aX), y = AxeY->ValSujP(aY);
  const int h = NoHour(x, y), k = NoValPH(x, y);
  if (k < 1) return false;
  uint32_t& bits = HoursDef[static_cast<size_t>(k)];
  const uint32_t bit = 1u << h;
  const bool selected = (bits & bit) != 0;
  // The button sets the state instead of toggling it, so dragging back over a cell changes nothing
  // and skips the repaint.
  if (MouseState == msLeft && !selected) bits |= bit;
  else if (MouseState == msRight && selected) bits &= ~bit;
  else return false;
  Paint();
  return true;
}

bool THourDefPlot::OnMouseDown(tMouseButton aButton, int aX, int aY) {
  // Any other button counts as none held, so the moves that follow change nothing.
  MouseState = aButton == tMouseButton::mbLeft    ? msLeft
               : aButton == tMouseButton::mbRight ? msRight
                                                  : msUp;
  return MouseCell(aX, aY);
}

bool THourDefPlot::OnMouseMove(int aX, int aY) { return MouseCell(aX, aY); }

}  // namespace tarvik
