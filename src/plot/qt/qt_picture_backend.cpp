// The QPainter back end of picture files: images (PNG, BMP, JPEG) through QImage, SVG drawings through
// QSvgGenerator, PDF pages through QPdfWriter. Built into the loadable picture module, and linked directly into the
// programs that test and measure the pictures.
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QRegion>
#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "plot/qt/picture_backend.h"
#include "plot/qt/qpainter_canvas.h"

namespace tarvik {

namespace {

// Qt wants a runtime folder and warns on standard error when none is set (as on a headless server or in a
// container). The offscreen platform gets one of its own: <temp>/tarvik-runtime-<uid>, created 0700 and used only
// when it is a real folder of this user that nobody else can enter (a name under the shared temp folder could
// have been made by someone else first).
void SetPrivateRuntimeFolder() {
  if (std::getenv("XDG_RUNTIME_DIR") != nullptr) return;
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) return;
  const uid_t uid = ::geteuid();
  const std::string dir = (temp / ("tarvik-runtime-" + std::to_string(uid))).string();
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return;
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid) return;
  if ((st.st_mode & 0777) != 0700 && ::chmod(dir.c_str(), 0700) != 0) return;
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 0);
}

// Fonts need a GUI application object; a headless program gets one on the offscreen platform.
void EnsureGuiApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (const char* platform = std::getenv("QT_QPA_PLATFORM");
      platform != nullptr && std::string_view(platform) == "offscreen")
    SetPrivateRuntimeFolder();
  static int argc = 1;
  static char name[] = "tarvik";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

// The painter and the canvas on it, begun on a paint device that the subclass owns.
class TPainterDevice : public TPictureDevice {
 public:
  TPlotCanvas& Canvas() override { return *fCanvas; }
  bool End() override {
    fCanvas.reset();
    return fPainter.isActive() && fPainter.end();
  }
  // Each device ends the painting in its own destructor: the painter must not outlive the paint device, which is a
  // member of the subclass and so is destroyed first.
  void Stop() {
    fCanvas.reset();
    if (fPainter.isActive()) fPainter.end();
  }
  bool Write() override { return true; }
  void Pixels(TPlotImage& out) const override { out = TPlotImage{}; }

 protected:
  bool Begin(QPaintDevice* aDevice, const TPictureRequest& r) {
    if (!fPainter.begin(aDevice)) return false;
    if (r.Antialias) fPainter.setRenderHint(QPainter::Antialiasing, true);
    if (r.TextAntialias) fPainter.setRenderHint(QPainter::TextAntialiasing, true);
    fCanvas = std::make_unique<TQPainterCanvas>(fPainter, r.Width, r.Height);
    return true;
  }

  QPainter fPainter;
  std::unique_ptr<TQPainterCanvas> fCanvas;
};

class TImageDevice final : public TPainterDevice {
 public:
  ~TImageDevice() override { Stop(); }
  bool Open(const TPictureRequest& r) {
    fFileName = r.FileName;
    fKind = r.Format == TPictureFormat::pfBmp ? "BMP" : r.Format == TPictureFormat::pfJpeg ? "JPEG" : "PNG";
    fImage = QImage(r.Width, r.Height, QImage::Format_RGB32);
    if (fImage.isNull()) return false;
    fImage.fill(Qt::white);
    return Begin(&fImage, r);
  }
  bool Write() override {
    if (fFileName.empty()) return false;
    const QImage image = fCrop.isValid() ? Cropped() : fImage;
    return image.save(QString::fromStdString(fFileName), fKind);
  }
  void CropTo(const TPixRect& aRect) override {
    fCrop = aRect.Empty() ? QRect() : QRect(aRect.Left, aRect.Top, aRect.Right - aRect.Left, aRect.Bottom - aRect.Top);
  }
  void Pixels(TPlotImage& out) const override {
    out.Width = fImage.width();
    out.Height = fImage.height();
    out.Pixels.resize(static_cast<size_t>(out.Width) * static_cast<size_t>(out.Height));
    for (int r = 0; r < out.Height; ++r) {
      const auto* line = reinterpret_cast<const QRgb*>(fImage.constScanLine(r));
      for (int c = 0; c < out.Width; ++c)
        out.Pixels[static_cast<size_t>(r) * out.Width + c] =
            static_cast<TPlotColor>(qRed(line[c]) | (qGreen(line[c]) << 8) | (qBlue(line[c]) << 16));
    }
  }

 private:
  // The part kept; where it lies past the picture (a cut widened to its least width) it is white, as the page.
  QImage Cropped() const {
    QImage out = fImage.copy(fCrop);
    const QRect inside = fCrop.intersected(fImage.rect()).translated(-fCrop.topLeft());
    if (inside != out.rect()) {
      QPainter painter(&out);
      for (const QRect& r : QRegion(out.rect()).subtracted(QRegion(inside))) painter.fillRect(r, Qt::white);
    }
    return out;
  }

  QImage fImage;
  QRect fCrop;
  std::string fFileName;
  const char* fKind = "PNG";
};

class TSvgDevice final : public TPainterDevice {
 public:
  // The painting ended, the drawing is written and the file closed, so that what reads it next finds it whole.
  bool End() override {
    const bool painted = TPainterDevice::End();
    // The generator does not look at the results of its writes: it writes into memory, and the file takes the
    // whole drawing in one unbuffered write whose count says whether all of it went (a full disk, a limit on
    // the size of files cut it).
    const QByteArray& drawing = fDrawing.data();
    const bool whole = fFile.write(drawing) == drawing.size();
    fFile.close();
    return painted && whole && fFile.error() == QFileDevice::NoError;
  }
  ~TSvgDevice() override { Stop(); }
  bool Open(const TPictureRequest& r) {
    // The file opened here: a target that cannot be written is then a plain failure for the caller to report,
    // not a warning of the toolkit's on standard error.
    fFile.setFileName(QString::fromStdString(r.FileName));
    if (!fFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return false;
    if (!fDrawing.open(QIODevice::WriteOnly)) return false;
    fGenerator.setOutputDevice(&fDrawing);
    fGenerator.setSize(QSize(r.Width, r.Height));
    fGenerator.setViewBox(QRect(0, 0, r.Width, r.Height));
    fGenerator.setResolution(r.Dpi);
    fGenerator.setTitle(QString::fromStdString(r.Title));
    if (!Begin(&fGenerator, r)) return false;
    fCanvas->FontDpi = 96;
    return true;
  }

 private:
  QFile fFile;
  QBuffer fDrawing;  // before the generator, which writes into it up to its end
  QSvgGenerator fGenerator;
};

class TPdfDevice final : public TPainterDevice {
 public:
  // The painting ended, the file is closed, so that what reads it next finds it whole.
  bool End() override {
    const bool painted = TPainterDevice::End();
    // What the device still holds is written out before the close, which would drop a failure of that write.
    const bool flushed = fFile.flush();
    fFile.close();
    return painted && flushed && fFile.error() == QFileDevice::NoError;
  }
  explicit TPdfDevice(const TPictureRequest& r) : fFile(QString::fromStdString(r.FileName)), fWriter(&fFile) {}
  ~TPdfDevice() override { Stop(); }
  bool Open(const TPictureRequest& r) {
    // As the picture files: a target that cannot be written fails here, without the toolkit's warning.
    if (!fFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    fWriter.setResolution(r.Dpi);
    const double mmW = r.Width * 25.4 / r.Dpi, mmH = r.Height * 25.4 / r.Dpi;
    fWriter.setPageSize(QPageSize(QSizeF(mmW, mmH), QPageSize::Millimeter));
    fWriter.setPageMargins(QMarginsF(0, 0, 0, 0));
    fWriter.setCreator("Tarvik");
    return Begin(&fWriter, r);
  }

 private:
  QFile fFile;  // before the writer, which writes into it up to its end
  QPdfWriter fWriter;
};

template <class TDevice, class... TArgs>
std::unique_ptr<TPictureDevice> Opened(const TPictureRequest& r, TArgs&&... args) {
  auto d = std::make_unique<TDevice>(std::forward<TArgs>(args)...);
  if (!d->Open(r)) return nullptr;
  return d;
}

class TQtPictureBackend final : public TPictureBackend {
 public:
  std::unique_ptr<TPictureDevice> Open(const TPictureRequest& r) override {
    if (r.Width <= 0 || r.Height <= 0 || r.Dpi <= 0) return nullptr;
    EnsureGuiApplication();
    switch (r.Format) {
      case TPictureFormat::pfPng:
      case TPictureFormat::pfBmp:
      case TPictureFormat::pfJpeg:
        return Opened<TImageDevice>(r);
      case TPictureFormat::pfSvg:
        return Opened<TSvgDevice>(r);
      case TPictureFormat::pfPdf:
        return Opened<TPdfDevice>(r, r);
      case TPictureFormat::pfUnknown:
        break;
    }
    return nullptr;
  }
};

}  // namespace

}  // namespace tarvik

// The module's one exported symbol (the rest of the module is hidden): the back end, when the caller was built
// against the same contract.
extern "C" __attribute__((visibility("default"))) tarvik::TPictureBackend* TarvikPictureBackend(int aVersion) {
  static tarvik::TQtPictureBackend backend;
  return aVersion == tarvik::kPictureBackendVersion ? &backend : nullptr;
}
