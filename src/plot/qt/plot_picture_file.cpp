/*
 * Draws a plot as a picture, either into a file whose extension selects the format or into pixels
 * for the caller. Both entry points check their arguments, fetch the back end, ask the plot for
 * the size in device pixels and share one helper that opens the device, draws and ends it. Only an
 * ended drawing is cropped, written or read back. Failures come back in the error record.
 */
#include "plot/qt/plot_picture_file.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "plot/engine/canvas_helpers.h"

namespace tarvik {

namespace {

std::string Extension(const std::string& fileName) {
  const size_t slash = fileName.find_last_of("/\\");
  const size_t dot = fileName.find_last_of('.');
  // A dot before the last slash belongs to a folder: in "out.d/plot" the dot is at 3 and the slash
  // at 5, so there is no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string e = fileName.substr(dot + 1);
  // The unsigned char matters: tolower is undefined for the negative values that non-ASCII bytes
  // have where char is signed.
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e;
}

// The plot drawn on a new picture of the back end and ended; false when the device could not be made or ended.
bool DrawPlot(TPlot& plot, const TPictureRequest& request, int aDPI, std::unique_ptr<TPictureDevice>& device,
              TPictureBackend& backend) {
  device = backend.Open(request);
  if (!device) return false;
  plot.RenderPicture(device->Canvas(), aDPI);
  return device->End();
}

}  // namespace

TPictureFormat PictureFormatOfName(const std::string& fileName) {
  const std::string e = Extension(fileName);
  if (e == "png") return TPictureFormat::pfPng;
  if (e == "bmp") return TPictureFormat::pfBmp;
  if (e == "jpg" || e == "jpeg") return TPictureFormat::pfJpeg;
  if (e == "svg") return TPictureFormat::pfSvg;
  if (e == "pdf") return TPictureFormat::pfPdf;
  return TPictureFormat::pfUnknown;
}

tErrorRec SavePlotPicture(TPlot& plot, const std::string& fileName, int aWidth, int aHeight, int aDPI) {
  tErrorRec err;
  const TPictureFormat fmt = PictureFormatOfName(fileName);
  // An extension outside the list is reported: writing nothing in silence would look like a success.
  if (fmt == TPictureFormat::pfUnknown) {
    err.SetError(efIOF_FileNameExtError, {}, ".png, .bmp, .jpg, .svg, .pdf");
    return err;
  }
  // A plot being printed draws on the printer's page: it makes no picture meanwhile.
  if (plot.PlotMode == tPlotMode::pmPrint) return err;
  if (aWidth <= 0 || aHeight <= 0 || aDPI <= 0) {
    err.SetError(efIOF_ErrorWritingFile, {}, fileName, "size");
    return err;
  }
  // Fetched only after the checks, so a refused request never loads the picture module.
  std::string why;
  TPictureBackend* backend = PictureBackend(why);
  if (backend == nullptr) {
    err.SetError(efIOF_ErrorWritingFile, {}, fileName, why);
    return err;
  }
  const TTextSize size = plot.PictureSize(aWidth, aHeight, aDPI);
  TPictureRequest request;
  request.Format = fmt;
  request.FileName = fileName;
  request.Width = size.Width;
  request.Height = size.Height;
  request.Dpi = aDPI;
  request.Title = plot.PrtTitle;
  const bool image = fmt == TPictureFormat::pfPng || fmt == TPictureFormat::pfBmp || fmt == TPictureFormat::pfJpeg;
  request.Antialias = fmt != TPictureFormat::pfSvg;
  request.TextAntialias = image;
  std::unique_ptr<TPictureDevice> device;
  // Leaving here destroys the device, which removes its temporary, if it has one, and keeps the
  // earlier file.
  if (!DrawPlot(plot, request, aDPI, device, *backend)) {
    err.SetError(efIOF_ErrorWritingFile, {}, fileName, {});
    return err;
  }
  // The trim rectangle is found from the finished pixels and must be set before Write(), which
  // does the cutting.
  if (image && plot.CropsPictureToContent()) {
    TPlotImage pixels;
    device->Pixels(pixels);
    device->CropTo(PictureTrimRect(pixels, true));
  }
  // For SVG and PDF this only reports whether the file was put in place at End().
  if (!device->Write()) err.SetError(efIOF_ErrorWritingFile, {}, fileName, {});
  return err;
}

// The output is emptied first, so each early return leaves an empty image; during printing that
// comes without an error.
tErrorRec RenderPlotImage(TPlot& plot, int aWidth, int aHeight, int aDPI, TPlotImage& out) {
  tErrorRec err;
  out = TPlotImage{};
  if (plot.PlotMode == tPlotMode::pmPrint) return err;
  if (aWidth <= 0 || aHeight <= 0 || aDPI <= 0) {
    err.SetError(efIOF_ErrorWritingFile, {}, "clipboard", "size");
    return err;
  }
  std::string why;
  TPictureBackend* backend = PictureBackend(why);
  if (backend == nullptr) {
    err.SetError(efIOF_ErrorWritingFile, {}, "clipboard", why);
    return err;
  }
  const TTextSize size = plot.PictureSize(aWidth, aHeight, aDPI);
  // With FileName left empty the back end makes no temporary and no file.
  TPictureRequest request;
  request.Width = size.Width;
  request.Height = size.Height;
  request.Dpi = aDPI;
  std::unique_ptr<TPictureDevice> device;
  if (!DrawPlot(plot, request, aDPI, device, *backend)) {
    err.SetError(efIOF_ErrorWritingFile, {}, "clipboard", "size");
    return err;
  }
  device->Pixels(out);
  // Nothing is written here, so the pixels themselves are cut instead of calling CropTo().
  if (plot.CropsPictureToContent()) CropPlotImage(out, PictureTrimRect(out, true));
  return err;
}

}  // namespace tarvik
