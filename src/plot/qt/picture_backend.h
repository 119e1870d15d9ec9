#pragma once
// The toolkit side of picture files, as the plot engine sees it: a back end opens a picture (an image, an SVG
// drawing or a PDF page), lends a plot canvas on it and writes it out. The QPainter back end lives in a module
// that a program loads only when it writes its first picture, so that the commands that draw nothing start without
// the toolkit's libraries. Nothing here is Qt: this header is the whole contract between the program and the module.
#include <cstdint>
#include <memory>
#include <string>

#include "plot/engine/canvas.h"

namespace tarvik {

enum class TPictureFormat : uint8_t { pfUnknown, pfPng, pfBmp, pfJpeg, pfSvg, pfPdf };

// What a picture is: its format, its file (empty for an image kept as pixels), its size in device pixels and the
// resolution written into SVG and PDF files.
struct TPictureRequest {
  TPictureFormat Format = TPictureFormat::pfPng;
  std::string FileName;
  int Width = 0;
  int Height = 0;
  int Dpi = 96;
  std::string Title;           // SVG title
  bool Antialias = true;       // shapes
  bool TextAntialias = false;  // texts of images
};

// One picture being drawn. Draw on Canvas(), then End() the drawing (false when the device failed), then Write()
// an image to its file (SVG and PDF files are complete at End()) or read its Pixels().
class TPictureDevice {
 public:
  virtual ~TPictureDevice() = default;
  virtual TPlotCanvas& Canvas() = 0;
  virtual bool End() = 0;
  virtual bool Write() = 0;
  virtual void Pixels(TPlotImage& out) const = 0;
  // An image is written cut to this part of it, white where the part lies past its edges (an empty rectangle:
  // whole); SVG and PDF drawings ignore it.
  virtual void CropTo(const TPixRect& /*aRect*/) {}
};

class TPictureBackend {
 public:
  // A new picture on a white background, or nullptr when the device cannot be made (no memory for the image,
  // a file that cannot be opened).
  virtual std::unique_ptr<TPictureDevice> Open(const TPictureRequest& aRequest) = 0;

 protected:
  ~TPictureBackend() = default;
};

// The contract's version: a module built against another one is refused rather than called.
inline constexpr int kPictureBackendVersion = 2;

// The module's file name, and its one exported entry: the back end when aVersion is the module's own, else nullptr.
inline constexpr const char* kPictureModuleName = "tarvik_pictures.so";
inline constexpr const char* kPictureEntryName = "TarvikPictureBackend";
using TPictureBackendEntry = TPictureBackend* (*)(int aVersion);

// The back end of this program: linked in (the test and benchmark programs), or loaded on first use from the
// module beside the executable, then from the installed library folder. nullptr when neither is there or the
// module cannot be loaded; aWhy then says what was tried and what failed.
TPictureBackend* PictureBackend(std::string& aWhy);

}  // namespace tarvik
