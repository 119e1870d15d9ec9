/*
 * Shows a small framed box of up to four text lines beside the mouse. The line-based calls go
 * through ShowLines, which widens the box to fit the text and stores the lines; ShowLabel then
 * places the box inside the canvas, fills and frames it and writes the text. ParentRect carries
 * the placed rectangle between these steps and is returned to the caller, who needs it to repaint
 * what the label covered.
 */
#include "plot/engine/mouse_label.h"

#include <algorithm>
#include <cmath>

#include "plot/engine/plot_base.h"
#include "plot/engine/plot_styles.h"
#include "util/text/number_format.h"

namespace tarvik {

// ScreenScale is set in the initialiser list because SetSize and the offsets already multiply by
// it. Colour 0 selects the default background, so that value cannot be asked for as a colour.
TMouseLabel::TMouseLabel(int aWidth, int aHeight, int aXOff, int aYOff, TPlotColor aColor, double aScreenScale)
    : ScreenScale(aScreenScale) {
  SetSize(aWidth, aHeight);
  XOffset = RoundEven(aXOff * ScreenScale);
  YOffset = RoundEven(aYOff * ScreenScale);
  Colorlabel = aColor == 0 ? 0xE1FFFF : aColor;
}

// The unscaled size is kept beside the pixel size so that a later widening starts from unscaled
// values and is not scaled twice. A width of 100 at scale 1.5 gives 150 pixels.
void TMouseLabel::SetSize(int aWidth, int aHeight) {
  fWidth = aWidth;
  fHeight = aHeight;
  PixWidth = RoundEven(aWidth * ScreenScale);
  PixHeight = RoundEven(aHeight * ScreenScale);
}

TPixRect TMouseLabel::PlaceFor(int x, int y, const TPixRect& clip) const {
  // The box starts to the right of and above the mouse, then is pushed back inside. With a 100 x
  // 40 box, offsets of 10, the mouse at (750, 20) and an 800 x 600 clip, it starts at 760..860 by
  // -30..10 and ends at 700..800 by 0..40.
  TPixRect r{x + XOffset, y - YOffset - PixHeight, x + XOffset + PixWidth, y - YOffset};
  auto shiftX = [&r](int d) { r.Left += d, r.Right += d; };
  auto shiftY = [&r](int d) { r.Top += d, r.Bottom += d; };
  if (r.Left < 0) shiftX(-r.Left);
  // The right edge is tested after the left, and the bottom after the top, so a box larger than
  // the clip lines up with the right or bottom edge and sticks out on the other side.
  if (r.Right > clip.Right) shiftX(clip.Right - r.Right);
  if (r.Top < 0) shiftY(-r.Top);
  if (r.Bottom > clip.Bottom) shiftY(clip.Bottom - r.Bottom);
  return r;
}

void TMouseLabel::ClearClient(TPlotCanvas& canvas) const {
  TCanvasSaver save(&canvas);
  canvas.Brush = {Colorlabel, TBrushStyle::bsSolid};
  canvas.FillRect(ParentRect.Left, ParentRect.Top, ParentRect.Right, ParentRect.Bottom);
  canvas.Pen = {kClBlack, 1, TPenStyle::psSolid};
  TPixPoint frame[5];
  // The frame runs one pixel inside Right and Bottom to stay within the filled rectangle.
  RectPoints(ParentRect.Left, ParentRect.Top, ParentRect.Right - 1, ParentRect.Bottom - 1, frame);
  canvas.Polyline(frame);
}

TPixRect TMouseLabel::ShowLabel(TPlotCanvas& canvas, int x, int y) {
  // ParentRect has to be set first: ClearClient and the text positions both read it.
  ParentRect = PlaceFor(x, y, {0, 0, canvas.Width(), canvas.Height()});
  ClearClient(canvas);
  TCanvasSaver save(&canvas);
  canvas.TransparentText = true;
  // Lines are 13 pixels apart; a single line sits at 3 instead of 2, and lines after the fourth
  // are not drawn.
  const int ys[4] = {2, 15, 28, 41};
  for (size_t i = 0; i < Lines.size() && i < 4; ++i)
    canvas.TextOut(ParentRect.Left + 5, ParentRect.Top + (Lines.size() == 1 ? 3 : ys[i]), Lines[i], 0);
  // The window keeps the pixels under the label (the canvas gives none back) and repaints them when it hides it.
  Saved = true;
  return ParentRect;
}

TPixRect TMouseLabel::ShowLines(TPlotCanvas& canvas, int x, int y, const std::vector<std::string>& lines) {
  // Nothing is drawn for an empty list, and the previous rectangle is returned.
  if (lines.empty()) return ParentRect;
  int w = fWidth;
  // The 10 extra pixels match the left text margin of 5 on both sides. The stored width is the
  // starting point, so the box grows but does not shrink from call to call: 80 with a text of 95
  // becomes 105 and stays so. The height does not follow the number of lines.
  for (const std::string& s : lines) w = std::max(w, canvas.TextWidth(s) + 10);
  SetSize(w, fHeight);
  Lines = lines;
  return ShowLabel(canvas, x, y);
}

TPixRect TMouseLabel::ShowLabel1Ligne(TPlotCanvas& canvas, int x, int y, const std::string& a1) {
  return ShowLines(canvas, x, y, {a1});
}

TPixRect TMouseLabel::ShowLabel2Ligne(TPlotCanvas& canvas, int x, int y, const std::string& a1,
                                      const std::string& a2) {
  return ShowLines(canvas, x, y, {a1, a2});
}

TPixRect TMouseLabel::ShowLabel3Ligne(TPlotCanvas& canvas, int x, int y, const std::string& a1, const std::string& a2,
                                      const std::string& a3) {
  return ShowLines(canvas, x, y, {a1, a2, a3});
}

TPixRect TMouseLabel::ShowLabel4Ligne(TPlotCanvas& canvas, int x, int y, const std::string& a1, const std::string& a2,
                                      const std::string& a3, const std::string& a4) {
  return ShowLines(canvas, x, y, {a1, a2, a3, a4});
}

TPixRect TMouseLabel::ShowLabelPoint3D(TPlotCanvas& canvas, int x, int y, int modeObserv, int nCar, int nDec,
                                       double xp, double yp, double zp) {
  // A mode outside 1 to 5 yields no lines, so ShowLines draws nothing.
  return ShowLines(canvas, x, y, Point3DLines(modeObserv, nCar, nDec, xp, yp, zp));
}

std::vector<std::string> TMouseLabel::Point3DLines(int mode, int nCar, int nDec, double xp, double yp,
                                                   double zp) const {
  const auto v = [nCar, nDec](double d) {
    // The clamp comes before the cast because uint8_t would wrap: 256 would turn into 0 and -1
    // into 255.
    return ReStr(d, static_cast<uint8_t>(std::clamp(nCar, 0, 255)), static_cast<uint8_t>(std::clamp(nDec, 0, 255)));
  };
  switch (mode) {
    case 1:
    case 2: return {"X=" + v(xp), "Y=" + v(yp), "Z=" + v(zp)};
    case 3: return {"X=" + v(xp), "Y=" + v(yp)};
    case 4: return {"X=" + v(xp), "Z=" + v(zp)};
    case 5: return {"Y=" + v(yp), "Z=" + v(zp)};
    default: return {};
  }
}

}  // namespace tarvik
