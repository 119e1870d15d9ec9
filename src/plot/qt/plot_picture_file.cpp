#include "plot/qt/plot_picture_file.h"

#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "plot/qt/qpainter_canvas.h"

namespace tarvik {

// Fonts need a GUI application object; a headless program gets one on the offscreen platform.
void EnsureGuiApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "tarvik";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

namespace {

std::string Extension(const std::string& fileName) {
  const size_t slash = fileName.find_last_of("/\\");
  const size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string e = fileName.substr(dot + 1);
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return e;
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
  if (aWidth <= 0 || aHeight <= 0 || aDPI <= 0 || plot.PlotMode == tPlotMode::pmPrint) {
    err.SetError(efIOF_ErrorWritingFile, {}, fileName, "size");
    return err;
  }
  EnsureGuiApplication();
  const TTextSize size = plot.PictureSize(aWidth, aHeight, aDPI);
  const QString qName = QString::fromStdString(fileName);
  bool ok = false;
  switch (fmt) {
    case TPictureFormat::pfPng:
    case TPictureFormat::pfBmp:
    case TPictureFormat::pfJpeg: {
      QImage image(size.Width, size.Height, QImage::Format_RGB32);
      if (image.isNull()) break;
      image.fill(Qt::white);
      {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        TQPainterCanvas canvas(painter, size.Width, size.Height);
        plot.RenderPicture(canvas, aDPI);
      }
      const char* kind = fmt == TPictureFormat::pfPng ? "PNG" : fmt == TPictureFormat::pfBmp ? "BMP" : "JPEG";
      ok = image.save(qName, kind);
      break;
    }
    case TPictureFormat::pfSvg: {
      QSvgGenerator gen;
      gen.setFileName(qName);
      gen.setSize(QSize(size.Width, size.Height));
      gen.setViewBox(QRect(0, 0, size.Width, size.Height));
      gen.setResolution(aDPI);
      gen.setTitle(QString::fromStdString(plot.PrtTitle));
      QPainter painter;
      if (!painter.begin(&gen)) break;
      TQPainterCanvas canvas(painter, size.Width, size.Height);
      canvas.FontDpi = 96;
      plot.RenderPicture(canvas, aDPI);
      ok = painter.end();
      break;
    }
    case TPictureFormat::pfPdf: {
      QPdfWriter writer(qName);
      writer.setResolution(aDPI);
      const double mmW = size.Width * 25.4 / aDPI, mmH = size.Height * 25.4 / aDPI;
      writer.setPageSize(QPageSize(QSizeF(mmW, mmH), QPageSize::Millimeter));
      writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      writer.setCreator("Tarvik");
      QPainter painter;
      if (!painter.begin(&writer)) break;
      painter.setRenderHint(QPainter::Antialiasing, true);
      TQPainterCanvas canvas(painter, size.Width, size.Height);
      plot.RenderPicture(canvas, aDPI);
      ok = painter.end();
      break;
    }
    case TPictureFormat::pfUnknown:
      break;
  }
  if (!ok) err.SetError(efIOF_ErrorWritingFile, {}, fileName, {});
  return err;
}


tErrorRec RenderPlotImage(TPlot& plot, int aWidth, int aHeight, int aDPI, TPlotImage& out) {
  tErrorRec err;
  out = TPlotImage{};
  if (aWidth <= 0 || aHeight <= 0 || aDPI <= 0 || plot.PlotMode == tPlotMode::pmPrint) {
    err.SetError(efIOF_ErrorWritingFile, {}, "clipboard", "size");
    return err;
  }
  EnsureGuiApplication();
  const TTextSize size = plot.PictureSize(aWidth, aHeight, aDPI);
  QImage image(size.Width, size.Height, QImage::Format_RGB32);
  if (image.isNull()) {
    err.SetError(efIOF_ErrorWritingFile, {}, "clipboard", "size");
    return err;
  }
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    TQPainterCanvas canvas(painter, size.Width, size.Height);
    plot.RenderPicture(canvas, aDPI);
  }
  out.Width = size.Width;
  out.Height = size.Height;
  out.Pixels.resize(static_cast<size_t>(size.Width) * static_cast<size_t>(size.Height));
  for (int r = 0; r < size.Height; ++r) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(r));
    for (int c = 0; c < size.Width; ++c)
      out.Pixels[static_cast<size_t>(r) * size.Width + c] =
          static_cast<TPlotColor>(qRed(line[c]) | (qGreen(line[c]) << 8) | (qBlue(line[c]) << 16));
  }
  return err;
}

}  // namespace tarvik
