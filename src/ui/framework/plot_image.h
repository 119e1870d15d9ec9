#pragma once
// The pictures a window puts on the image clipboard, made by the plot's own picture routine (RenderPlotImage), so
// that every window copies a plot alike: the same resolution rule, the same cut to its content, the same errors.
#include <QImage>
#include <QRgb>

#include "plot/engine/canvas.h"
#include "plot/engine/plot_base.h"
#include "plot/qt/plot_picture_file.h"
#include "util/core/error_rec.h"

namespace tarvik::ui {

// Pixels of the plot engine (red in the low byte) as a toolkit image.
inline QImage QImageOfPlotImage(const TPlotImage& aImage) {
  if (aImage.Width <= 0 || aImage.Height <= 0) return {};
  QImage image(aImage.Width, aImage.Height, QImage::Format_RGB32);
  for (int y = 0; y < aImage.Height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const TPlotColor* from = aImage.Pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(aImage.Width);
    for (int x = 0; x < aImage.Width; ++x)
      line[x] = qRgb(static_cast<int>(from[x] & 0xFF), static_cast<int>((from[x] >> 8) & 0xFF),
                     static_cast<int>((from[x] >> 16) & 0xFF));
  }
  return image;
}

// The plot's picture of aWidth x aHeight screen pixels at aDpi for the clipboard; a null image when there is none
// (a plot being printed), with bError set when it could not be made.
inline QImage PlotClipboardImage(TPlot& aPlot, int aWidth, int aHeight, int aDpi, tErrorRec& bError) {
  TPlotImage pixels;
  bError = RenderPlotImage(aPlot, aWidth, aHeight, aDpi, pixels);
  return bError.HasFatalError() ? QImage() : QImageOfPlotImage(pixels);
}

}  // namespace tarvik::ui
