/*
 * Carries out the plot canvas calls on a QPainter that the caller owns. The pen, brush and font
 * are plain canvas state: a drawing call that needs them translates them to Qt just before it
 * draws, so changing them between calls costs nothing and no call relies on what the last one left
 * on the painter. The clip is the exception, staying on the painter until it is replaced or
 * cleared.
 */
#include "plot/qt/qpainter_canvas.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QVector>
#include <map>
#include <tuple>

namespace tarvik {

namespace {
// Red is in the lowest byte, as in $BBGGRR: 0x0000FF gives red 255, green 0, blue 0. Bits above
// the 24th are dropped.
QColor QColorOf(TPlotColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

Qt::BrushStyle QBrushStyleOf(TBrushStyle s) {
  switch (s) {
    case TBrushStyle::bsSolid: return Qt::SolidPattern;
    case TBrushStyle::bsClear: return Qt::NoBrush;
    case TBrushStyle::bsHorizontal: return Qt::HorPattern;
    case TBrushStyle::bsVertical: return Qt::VerPattern;
    case TBrushStyle::bsFDiagonal: return Qt::FDiagPattern;
    case TBrushStyle::bsBDiagonal: return Qt::BDiagPattern;
    case TBrushStyle::bsCross: return Qt::CrossPattern;
    case TBrushStyle::bsDiagCross: return Qt::DiagCrossPattern;
  }
  return Qt::SolidPattern;
}
}  // namespace

// Keeps the Qt types out of the header, along with what is worth reusing between calls.
struct TQPainterCanvas::TImpl {
  // Fonts are built once per name, pixel size and weight: a plot writes hundreds of labels in a few fonts.
  std::map<std::tuple<std::string, int, bool, bool>, QFont> Fonts;
  // Holds the points of one call only; the next FillBuffer overwrites them.
  QVector<QPoint> Buffer;

  // The key holds the pixel height, not the font size, so one font at two resolutions gets two
  // entries. It is at least 1 because Qt refuses a pixel size of 0. The reference stays valid as
  // fonts are added, since map nodes do not move.
  const QFont& FontOf(const TCanvasFont& f, int dpi) {
    const int px = std::max(FontPixelHeight(f.Size, dpi), 1);
    auto key = std::make_tuple(f.Name, px, f.Bold, f.Italic);
    auto it = Fonts.find(key);
    if (it == Fonts.end()) {
      QFont q(QString::fromStdString(f.Name));
      q.setPixelSize(px);
      q.setBold(f.Bold);
      q.setItalic(f.Italic);
      it = Fonts.emplace(key, q).first;
    }
    return it->second;
  }
  void FillBuffer(std::span<const TPixPoint> pts) {
    Buffer.resize(static_cast<qsizetype>(pts.size()));
    for (size_t i = 0; i < pts.size(); ++i) Buffer[static_cast<qsizetype>(i)] = QPoint(pts[i].X, pts[i].Y);
  }
};

TQPainterCanvas::TQPainterCanvas(QPainter& painter, int width, int height)
    : fImpl(std::make_unique<TImpl>()), fPainter(painter), fWidth(width), fHeight(height) {}

// Defined here because unique_ptr can delete TImpl only where the type is complete.
TQPainterCanvas::~TQPainterCanvas() = default;

namespace {
void ApplyPen(QPainter& p, const TCanvasPen& pen) {
  if (pen.Style == TPenStyle::psClear) {
    p.setPen(Qt::NoPen);
    return;
  }
  QPen q(QColorOf(pen.Color));
  // Qt treats width 0 as a special cosmetic pen, so thin pens are raised to 1.
  q.setWidth(std::max(pen.Width, 1));
  // A flat cap ends the line at its end point; Qt's default square cap would lengthen it by half
  // the pen's width.
  q.setCapStyle(Qt::FlatCap);
  q.setJoinStyle(Qt::MiterJoin);
  p.setPen(q);
}
void ApplyBrush(QPainter& p, const TCanvasBrush& b) { p.setBrush(QBrush(QColorOf(b.Color), QBrushStyleOf(b.Style))); }
}  // namespace

void TQPainterCanvas::Line(TPixPoint a, TPixPoint b) {
  ApplyPen(fPainter, Pen);
  fPainter.drawLine(a.X, a.Y, b.X, b.Y);
}

void TQPainterCanvas::Polyline(std::span<const TPixPoint> points) {
  if (points.size() < 2) return;
  ApplyPen(fPainter, Pen);
  fImpl->FillBuffer(points);
  fPainter.drawPolyline(fImpl->Buffer.constData(), static_cast<int>(fImpl->Buffer.size()));
}

// Qt joins the last point to the first, so the caller need not repeat it.
void TQPainterCanvas::Polygon(std::span<const TPixPoint> points) {
  if (points.size() < 2) return;
  ApplyPen(fPainter, Pen);
  ApplyBrush(fPainter, Brush);
  fImpl->FillBuffer(points);
  fPainter.drawPolygon(fImpl->Buffer.constData(), static_cast<int>(fImpl->Buffer.size()));
}

// The right and bottom edges are left out, whichever order the corners come in. QRect includes
// both its corners, hence the -1: x from 10 to 20 fills pixels 10 to 19, and equal edges fill
// nothing.
void TQPainterCanvas::FillRect(int x1, int y1, int x2, int y2) {
  if (Brush.Style == TBrushStyle::bsClear) return;
  const QRect r = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
  fPainter.fillRect(r, QBrush(QColorOf(Brush.Color), QBrushStyleOf(Brush.Style)));
}

void TQPainterCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  ApplyPen(fPainter, Pen);
  ApplyBrush(fPainter, Brush);
  // No -1 here, unlike FillRect: 10 and 20 give a rectangle 11 pixels wide.
  fPainter.drawEllipse(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))));
}

// Uses its own colour instead of Pen and leaves it on the painter; outlined shapes set their pen
// again before drawing.
void TQPainterCanvas::SetPixel(int x, int y, TPlotColor color) {
  fPainter.setPen(QPen(QColorOf(color), 1));
  fPainter.drawPoint(x, y);
}

// The point is the text's top left corner, and the text turns about it. Qt's positive angles run
// clockwise, so the sign is turned: 90 makes the text read upwards. Save and restore keep the
// shift and rotation from reaching later calls.
void TQPainterCanvas::TextOut(int x, int y, std::string_view text, int angleDeg) {
  const QFont& f = fImpl->FontOf(Font, FontDpi);
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  fPainter.save();
  fPainter.setFont(f);
  fPainter.translate(x, y);
  if (angleDeg != 0) fPainter.rotate(-angleDeg);
  const QFontMetrics fm(f);
  if (!TransparentText) fPainter.fillRect(QRect(0, 0, fm.horizontalAdvance(s), fm.height()), QColorOf(TextBackColor));
  fPainter.setPen(QColorOf(Font.Color));
  // drawText wants the baseline: with an ascent of 12 the text is drawn at 12, its top at 0.
  fPainter.drawText(0, fm.ascent(), s);
  fPainter.restore();
}

// Measures with the same font and metrics as TextOut, so the size matches the background box drawn
// there, before any rotation.
TTextSize TQPainterCanvas::TextExtent(std::string_view text) {
  const QFontMetrics fm(fImpl->FontOf(Font, FontDpi));
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return {fm.horizontalAdvance(s), fm.height()};
}

void TQPainterCanvas::DrawImage(int x1, int y1, int x2, int y2, const TPlotImage& image) {
  // A pixel array shorter than width times height would be read past its end, so such an image is
  // not drawn.
  if (image.Width <= 0 || image.Height <= 0 ||
      image.Pixels.size() < static_cast<size_t>(image.Width) * static_cast<size_t>(image.Height))
    return;
  QImage q(image.Width, image.Height, QImage::Format_RGB32);
  for (int r = 0; r < image.Height; ++r) {
    auto* line = reinterpret_cast<QRgb*>(q.scanLine(r));
    for (int c = 0; c < image.Width; ++c) {
      const TPlotColor v = image.Pixels[static_cast<size_t>(r) * image.Width + c];
      // Red and blue change places: the plot's colour has red lowest, QRgb has blue lowest.
      line[c] = qRgb(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    }
  }
  // The image is stretched to the rectangle, both corners included: 0 to 99 covers 100 pixels.
  fPainter.drawImage(QRect(QPoint(x1, y1), QPoint(x2, y2)), q);
}

// Replaces any earlier clip and turns clipping back on after ClearClip; the pixels at x2 and y2
// are still drawn.
void TQPainterCanvas::SetClip(int x1, int y1, int x2, int y2) {
  fPainter.setClipRect(QRect(QPoint(x1, y1), QPoint(x2, y2)));
}

void TQPainterCanvas::ClearClip() { fPainter.setClipping(false); }

}  // namespace tarvik
