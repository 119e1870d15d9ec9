#pragma once
// A picture drawn in the window's own image (the loss diagram's clipboard images) without its white margins, cut as
// every picture of the program is cut (TrimBitmapMargins), here on the toolkit's image without a copy into a bitmap.
#include <algorithm>

#include <QImage>
#include <QPainter>
#include <QRect>

#include "util/core/object_utils.h"

namespace tarvik::ui {

// The picture without its white margins, both sides cut alike, its resolution kept; the picture itself when no cut
// applies (one less than 800 pixels high, one drawn up to its edges). Widened to the least width the cut keeps, what
// lies past the picture's right edge is white.
inline QImage WithoutWhiteMargins(const QImage& aPicture) {
  const QImage rgb = aPicture.convertToFormat(QImage::Format_RGB32);
  const TTrimArea area = TrimBitmapMarginsArea(
      rgb.width(), rgb.height(),
      [&rgb](int y, int x0, int n) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y)) + x0;
        return std::all_of(line, line + n, [](QRgb c) { return (c & 0xFFFFFFu) == 0xFFFFFFu; });
      },
      true);
  if (area.Empty()) return aPicture;
  QImage cut = rgb.copy(QRect(area.Left, 0, area.Width, area.Height));
  const int inside = std::max(rgb.width() - area.Left, 0);
  if (inside < area.Width) QPainter(&cut).fillRect(inside, 0, area.Width - inside, area.Height, Qt::white);
  cut.setDotsPerMeterX(aPicture.dotsPerMeterX());
  cut.setDotsPerMeterY(aPicture.dotsPerMeterY());
  return cut;
}

}  // namespace tarvik::ui
