#pragma once
// Pictures of a plot: PNG, BMP and JPEG images, SVG drawings and PDF pages, chosen by the file's extension.
#include <string>

#include "plot/engine/plot_base.h"
#include "plot/qt/picture_backend.h"
#include "util/core/error_rec.h"

namespace tarvik {

// The format of a file name's extension, compared without regard to case.
TPictureFormat PictureFormatOfName(const std::string& fileName);

// The plot's ToFile and ToClipboard live here, beside the picture module, rather than on TPlot: the drawing layer
// knows no picture format, and the clipboard belongs to the window, which puts RenderPlotImage's pixels on it.
// Beyond PNG, BMP and JPEG, SVG and PDF are written for the report's vector pictures.
// Writes the plot, as aWidth x aHeight screen pixels rendered at aDPI (96: that size), to the file. An unknown
// extension, a file that cannot be written or a picture module that cannot be loaded is an error (nothing is
// written). Without a display the pictures are drawn on the offscreen platform.
tErrorRec SavePlotPicture(TPlot& plot, const std::string& fileName, int aWidth, int aHeight, int aDPI);

// The same picture as pixels (for an image clipboard): aWidth x aHeight screen pixels rendered at aDPI.
tErrorRec RenderPlotImage(TPlot& plot, int aWidth, int aHeight, int aDPI, TPlotImage& out);

}  // namespace tarvik
