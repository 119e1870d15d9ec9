// The schematic symbols of the wiring drawings (boxes, switches, inverter, battery, diode signs), drawn as
// polylines in page millimetres by TPlot::Symbole.
#include <cmath>
#include <vector>

#include "plot/engine/plot_base.h"

namespace tarvik {

namespace {
using TPath = std::vector<TPlot::RealXY>;
}

// Builds the symbol unturned around (xc, yc) as outlines (main, second), a filled area, leads and
// dots, turns all of these about the centre according to opt, then paints them: filled area,
// nested symbols, leads, outlines, dots. With obj false, positions and sizes come in axis values
// and are converted first, which needs both axes. A typeS without a case draws nothing.
void TPlot::Symbole(int typeS, int opt, TLineFmt fmt1, TLineFmt fmt2, bool obj, double xc, double yc, double x2,
                    double y2, double larg, double haut, double l1, double h1, double l2, double h2, TPlotColor color1,
                    TPlotColor color2) {
  if (!Canvas) return;
  if (!obj) {
    if (!AxeX || !AxeY) return;
    // Positions go through the axis, while lengths are only divided by its scale: with a scale of
    // 2, a width of 10 becomes 5.
    xc = AxeX->ValObj(xc), yc = AxeY->ValObj(yc), x2 = AxeX->ValObj(x2), y2 = AxeY->ValObj(y2);
    larg /= AxeX->Scale, l1 /= AxeX->Scale, l2 /= AxeX->Scale;
    haut /= AxeY->Scale, h1 /= AxeY->Scale, h2 /= AxeY->Scale;
  }
  // Centre and second point on whole pixels.
  xc = XObjP(XPix(xc)), yc = YObjP(YPix(yc)), x2 = XObjP(XPix(x2)), y2 = YObjP(YPix(y2));
  const double L = larg, H = haut;
  const double left = xc - L / 2, right = xc + L / 2, bottom = yc - H / 2, top = yc + H / 2;
  TPath main, second, filled;
  std::vector<TPath> leads;
  std::vector<RealXY> dots;
  // The first corner is repeated at the end, since an open polyline would lack the fourth side.
  const TPath box = {{left, bottom}, {right, bottom}, {right, top}, {left, top}, {left, bottom}};
  switch (typeS) {
    case 1: main = {{xc, yc}, {x2, y2}}; break;
    case 2: main = {{xc, yc}, {x2, yc}, {x2, y2}, {xc, y2}, {xc, yc}}; break;
    case 3: case 11: case 13: main = box; break;
    // The filled triangle is the half of the box below its rising diagonal.
    case 12: main = box, filled = {{left, bottom}, {right, bottom}, {right, top}}; break;
    // The filled triangle hangs from the top edge, its tip L / 2 below it.
    case 14: main = box, filled = {{right, top}, {left, top}, {xc, top - L / 2}}; break;
    case 4:
    case 15: {
      // The tip stays one RefPixelSize below the top, where type 15 adds its bar.
      const double apex = top - PlotSettings().RefPixelSize;
      main = {{xc, apex}, {left, bottom}, {right, bottom}, {xc, apex}};
      if (typeS == 15) filled = main, second = {{left, top}, {right, top}};
      break;
    }
    case 16: main = {{left, top}, {right, top}}, second = main; break;
    case 31: main = {{left, top}, {right, top}}, second = {{left, bottom}, {right, bottom}}; break;
    case 8:
      // One full sine period in 18 steps: i = 1 lies at xc - L / 2, i = 10 at the centre, i = 19
      // at xc + L / 2. The minus sign puts the crest in the left half and the trough in the right.
      for (int i = 1; i <= 19; ++i) {
        const double x = xc + (i - 10) * L / 18;
        main.push_back({x, yc - (H / 2) * std::sin((x - xc) * M_PI / (L / 2))});
      }
      break;
    // The blade leans to the left by H / 2, so its slant follows the height and not the width;
    // type 22 mirrors it. Both dots stay on the centre line.
    case 21: main = {{xc - H / 2, top}, {xc, bottom}}, dots = {{xc, bottom}, {xc, top}}; break;
    case 22: main = {{xc + H / 2, top}, {xc, bottom}}, dots = {{xc, bottom}, {xc, top}}; break;
    case 27:
      // A box in perspective, with l1 and h1 as the offset of its rear edges. One stroke goes
      // round the front, then along the right side and the lid back to the front's top left
      // corner; second adds the one edge still lacking, from the front's top right corner to the
      // rear.
      main = {{right, bottom}, {right, top},          {left, top},          {left, bottom},      {right, bottom},
              {right + l1, bottom + h1}, {right + l1, top + h1}, {left + l1, top + h1}, {left, top}};
      second = {{right, top}, {right + l1, top + h1}};
      break;
    case 28: main = box; break;
    case 29: main = box, second = {{left, bottom}, {right, top}}; break;
    default: return;
  }
  // Only these types read h1 and h2 as lead lengths above and below the body, and a length of zero
  // or less gives no lead. Type 27 lies outside the range because it uses the same arguments for
  // its depth and terminals.
  if (typeS >= 11 && typeS <= 25) {
    if (h1 > 0) leads.push_back({{xc, top}, {xc, top + h1}});
    if (h2 > 0) leads.push_back({{xc, bottom}, {xc, bottom - h2}});
  }
  // Orientation: the last of bits 0 (quarter clockwise), 2 (quarter counter-clockwise), 3 (half turn) applies.
  auto turn = [&](RealXY p) -> RealXY {
    // A point 5 above the centre has dx = 0, dy = 5: bit 0 takes it 5 to the right, bit 2 takes it
    // 5 to the left, bit 3 takes it 5 below.
    const double dx = p.X - xc, dy = p.Y - yc;
    if (opt & 8) return {xc - dx, yc - dy};
    if (opt & 4) return {xc - dy, yc + dx};
    if (opt & 1) return {xc + dy, yc - dx};
    return p;
  };
  auto turnAll = [&](TPath& path) {
    for (RealXY& p : path) p = turn(p);
  };
  turnAll(main), turnAll(second), turnAll(filled), turnAll(dots);
  for (TPath& l : leads) turnAll(l);
  auto draw = [this](const TPath& path, TLineFmt fmt) {
    // Paths that the symbol's case left empty are skipped here.
    if (path.size() < 2) return;
    std::vector<double> x, y;
    for (const RealXY& p : path) x.push_back(p.X), y.push_back(p.Y);
    DrawCurve(std::span<const double>(x), std::span<const double>(y), static_cast<int>(x.size()), true,
              GetLineFmtRec(fmt), 1, 0);
  };
  TCanvasSaver save(Canvas);
  if (!filled.empty()) {
    std::vector<TPixPoint> pts;
    for (const RealXY& p : filled) pts.push_back({XPix(p.X, true), YPix(p.Y, true)});
    TCanvasSaver fill(Canvas);
    Canvas->Brush = {color1, TBrushStyle::bsSolid};
    RunFlush();
    Canvas->Polygon(pts);
  }
  // The composite signs call Symbole again, with obj true because the coordinates are already
  // converted. The nested types 1, 2, 8 and 31 nest nothing themselves, so the recursion ends
  // after one level.
  if (typeS == 27) {
    // Two red terminals on the lid.
    for (double xt : {left + l1 / 2 + l2, right + l1 / 2 - l2})
      Symbole(2, 0, TLineFmt::lfTriple, TLineFmt::lfTriple, true, xt - 0.3, top + h1 / 2, xt + 0.3, top + h1 / 2 + h2,
              0, 0, 0, 0, 0, 0, 0x0000FF, 0x0000FF);
  } else if (typeS == 28) {
    // Six plates, alternately long and short.
    for (int k = 1; k <= 6; ++k) {
      // With L = 10 and H = 16 the plates lie 2, 4 and so on to 12 below the top; the odd ones are
      // 6 wide in color1, the even ones 4 wide in color2.
      const bool longPlate = k % 2 == 1;
      const double w = (longPlate ? 0.6 : 0.4) * L, y = top - k * H / 8;
      Symbole(1, 0, longPlate ? TLineFmt::lfDouble : TLineFmt::lfTriple, TLineFmt::lfNone, true, xc - w / 2, y,
              xc + w / 2, y, 0, 0, 0, 0, 0, 0, longPlate ? color1 : color2, color2);
    }
  } else if (typeS == 29) {
    // Two parallel bars go above the box's diagonal and two sine waves below it, all in black
    // whatever color1 and color2 are.
    Symbole(31, 0, TLineFmt::lfDouble, TLineFmt::lfDouble, true, xc - 0.15 * L, yc + 0.2 * H, 0, 0, 0.3 * L, 0.1 * H,
            0, 0, 0, 0, kClBlack, kClBlack);
    Symbole(8, 0, fmt2, fmt2, true, xc + 0.2 * L, yc - 0.3 * H, 0, 0, 0.45 * L, 0.15 * H, 0, 0, 0, 0, kClBlack,
            kClBlack);
    Symbole(8, 0, fmt2, fmt2, true, xc + 0.2 * L, yc - 0.2 * H, 0, 0, 0.45 * L, 0.15 * H, 0, 0, 0, 0, kClBlack,
            kClBlack);
  }
  Canvas->Pen.Color = Canvas->Font.Color = Canvas->Brush.Color = color2;
  for (const TPath& l : leads) draw(l, fmt2);
  Canvas->Pen.Color = Canvas->Font.Color = Canvas->Brush.Color = color1;
  draw(main, fmt1);
  draw(second, fmt1);
  for (const RealXY& d : dots) DrawDotObj(1, 1, d.X, d.Y, 0.9, 0, 0, 0, 0, 0);
}

}  // namespace tarvik
