/*
 * Renders a cell table into an in-memory image, then either hands back its pixels or saves it to a
 * file. Both entry points get the back end, wrap it in a target and pass that to the table's
 * CopyClipbImage, which paints through the drawing and measuring interfaces BeginImage supplies.
 * EndImage finishes the painting but keeps the device, so the pixels or the file are taken from it
 * afterwards.
 */
#include "plot/qt/table_picture.h"

#include <memory>

#include "plot/qt/picture_backend.h"
#include "plot/qt/plot_picture_file.h"
#include "plot/tables/table_canvas.h"

namespace tarvik {

namespace {

// The image the table copy paints into: a white picture of the size the table asks, drawn through the back end's
// canvas. The file (when named) is written separately, after the image has been ended.
class TPictureTableTarget final : public TTableImageTarget {
 public:
  TPictureTableTarget(TPictureBackend& aBackend, TPictureFormat aFormat, std::string aFileName)
      : fBackend(aBackend), fFormat(aFormat), fFileName(std::move(aFileName)) {}

  bool BeginImage(int aWidth, int aHeight, TTableDrawing*& aDrawing, TTextMeasure*& aMeasure) override {
    if (aWidth <= 0 || aHeight <= 0) return false;
    TPictureRequest request;
    request.Format = fFormat;
    request.FileName = fFileName;
    request.Width = aWidth;
    request.Height = aHeight;
    // Lines are drawn without smoothing, text with it.
    request.Antialias = false;
    request.TextAntialias = true;
    Device = fBackend.Open(request);
    if (!Device) return false;
    fTable = std::make_unique<TTableCanvas>(Device->Canvas());
    aDrawing = fTable.get();
    aMeasure = fTable.get();
    return true;
  }
  bool EndImage() override {
    // The table canvas draws on the device's canvas, which End destroys, so it has to go first.
    fTable.reset();
    return Device && Device->End();
  }

  std::unique_ptr<TPictureDevice> Device;

 private:
  TPictureBackend& fBackend;
  TPictureFormat fFormat;
  std::string fFileName;
  // Declared after Device and so destroyed before it, which keeps the canvas it refers to alive
  // when EndImage was not reached.
  std::unique_ptr<TTableCanvas> fTable;
};

}  // namespace

tErrorRec RenderTableImage(TTableau& t, int aWidth, int aHeight, int aDPI, TPlotImage& out) {
  tErrorRec err;
  // Cleared first, so that each error return leaves an empty image.
  out = TPlotImage{};
  std::string why;
  TPictureBackend* backend = PictureBackend(why);
  if (backend == nullptr) {
    err.SetError(efIOF_ErrorWritingFile, {}, "clipboard", why);
    return err;
  }
  // No file name is needed: the pixels come from memory and Write is not called.
  TPictureTableTarget target(*backend, TPictureFormat::pfPng, {});
  if (aWidth <= 0 || aHeight <= 0 || !t.CopyClipbImage(aWidth, aHeight, aDPI, target)) {
    err.SetError(efIOF_ErrorWritingFile, {}, "clipboard", "size");
    return err;
  }
  if (target.Device) target.Device->Pixels(out);
  return err;
}

tErrorRec SaveTablePicture(TTableau& t, const std::string& fileName, int aWidth, int aHeight, int aDPI) {
  tErrorRec err;
  const TPictureFormat fmt = PictureFormatOfName(fileName);
  // SVG and PDF names are refused here, before a back end is requested.
  if (fmt != TPictureFormat::pfPng && fmt != TPictureFormat::pfBmp && fmt != TPictureFormat::pfJpeg) {
    err.SetError(efIOF_FileNameExtError, {}, ".png, .bmp, .jpg");
    return err;
  }
  std::string why;
  TPictureBackend* backend = PictureBackend(why);
  if (backend == nullptr) {
    err.SetError(efIOF_ErrorWritingFile, {}, fileName, why);
    return err;
  }
  TPictureTableTarget target(*backend, fmt, fileName);
  if (aWidth <= 0 || aHeight <= 0 || !t.CopyClipbImage(aWidth, aHeight, aDPI, target)) {
    err.SetError(efIOF_ErrorWritingFile, {}, fileName, "size");
    return err;
  }
  // The image device touches the file only in Write, so a failed rendering leaves an existing file
  // as it was.
  if (!target.Device->Write()) err.SetError(efIOF_ErrorWritingFile, {}, fileName, {});
  return err;
}

}  // namespace tarvik
