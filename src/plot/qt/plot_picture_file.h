#pragma once
// Pictures of a plot: PNG, BMP and JPEG images, SVG drawings and PDF pages, chosen by the file's extension.
#include <string>

#include "plot/engine/plot_base.h"
#include "util/core/error_rec.h"

namespace tarvik {

enum class TPictureFormat : uint8_t { pfUnknown, pfPng, pfBmp, pfJpeg, pfSvg, pfPdf };

// The format of a file name's extension, compared without regard to case.
TPictureFormat PictureFormatOfName(const std::string& fileName);

// Writes the plot, as aWidth x aHeight screen pixels rendered at aDPI (96: that size), to the file. An unknown
// extension or a file that cannot be written is an error (nothing is written). Headless use needs
// QT_QPA_PLATFORM=offscreen when no display is set; the routine sets it itself when neither is set.
tErrorRec SavePlotPicture(TPlot& plot, const std::string& fileName, int aWidth, int aHeight, int aDPI);

// Makes sure a GUI application object exists (fonts need one); without a display it runs on the offscreen
// platform.
void EnsureGuiApplication();

// The same picture as pixels (for an image clipboard): aWidth x aHeight screen pixels rendered at aDPI.
tErrorRec RenderPlotImage(TPlot& plot, int aWidth, int aHeight, int aDPI, TPlotImage& out);

}  // namespace tarvik
