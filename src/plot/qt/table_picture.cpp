#include "plot/qt/table_picture.h"

#include <QImage>
#include <QPainter>
#include <memory>

#include "plot/qt/plot_picture_file.h"
#include "plot/qt/qpainter_canvas.h"
#include "plot/tables/table_canvas.h"

namespace tarvik {

namespace {

// The image the table copy paints into: a white picture of the size asked, drawn through the QPainter canvas.
class TQImageTableTarget final : public TTableImageTarget {
 public:
  bool BeginImage(int aWidth, int aHeight, TTableDrawing*& aDrawing, TTextMeasure*& aMeasure) override {
    if (aWidth <= 0 || aHeight <= 0) return false;
    Image = QImage(aWidth, aHeight, QImage::Format_RGB32);
    if (Image.isNull()) return false;
    Image.fill(Qt::white);
    fPainter = std::make_unique<QPainter>(&Image);
    fPainter->setRenderHint(QPainter::TextAntialiasing, true);
    fCanvas = std::make_unique<TQPainterCanvas>(*fPainter, aWidth, aHeight);
    fTable = std::make_unique<TTableCanvas>(*fCanvas);
    aDrawing = fTable.get();
    aMeasure = fTable.get();
    return true;
  }
  bool EndImage() override {
    fTable.reset();
    fCanvas.reset();
    const bool ok = fPainter && fPainter->end();
    fPainter.reset();
    return ok;
  }

  QImage Image;

 private:
  std::unique_ptr<QPainter> fPainter;
  std::unique_ptr<TQPainterCanvas> fCanvas;
  std::unique_ptr<TTableCanvas> fTable;
};

}  // namespace

tErrorRec RenderTableImage(TTableau& t, int aWidth, int aHeight, int aDPI, TPlotImage& out) {
  tErrorRec err;
  out = TPlotImage{};
  EnsureGuiApplication();
  TQImageTableTarget target;
  if (aWidth <= 0 || aHeight <= 0 || !t.CopyClipbImage(aWidth, aHeight, aDPI, target)) {
    err.SetError(efIOF_ErrorWritingFile, {}, "clipboard", "size");
    return err;
  }
  const QImage& image = target.Image;
  out.Width = image.width();
  out.Height = image.height();
  out.Pixels.resize(static_cast<size_t>(out.Width) * static_cast<size_t>(out.Height));
  for (int r = 0; r < out.Height; ++r) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(r));
    for (int c = 0; c < out.Width; ++c)
      out.Pixels[static_cast<size_t>(r) * out.Width + c] =
          static_cast<TPlotColor>(qRed(line[c]) | (qGreen(line[c]) << 8) | (qBlue(line[c]) << 16));
  }
  return err;
}

tErrorRec SaveTablePicture(TTableau& t, const std::string& fileName, int aWidth, int aHeight, int aDPI) {
  tErrorRec err;
  const TPictureFormat fmt = PictureFormatOfName(fileName);
  if (fmt != TPictureFormat::pfPng && fmt != TPictureFormat::pfBmp && fmt != TPictureFormat::pfJpeg) {
    err.SetError(efIOF_FileNameExtError, {}, ".png, .bmp, .jpg");
    return err;
  }
  EnsureGuiApplication();
  TQImageTableTarget target;
  if (aWidth <= 0 || aHeight <= 0 || !t.CopyClipbImage(aWidth, aHeight, aDPI, target)) {
    err.SetError(efIOF_ErrorWritingFile, {}, fileName, "size");
    return err;
  }
  const char* kind = fmt == TPictureFormat::pfPng ? "PNG" : fmt == TPictureFormat::pfBmp ? "BMP" : "JPEG";
  if (!target.Image.save(QString::fromStdString(fileName), kind)) err.SetError(efIOF_ErrorWritingFile, {}, fileName, {});
  return err;
}

}  // namespace tarvik
