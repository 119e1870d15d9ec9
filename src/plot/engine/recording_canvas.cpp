/*
 * Captures drawing calls as a list of primitives and plays such a list back onto another canvas.
 * Each drawing method goes through Add, which copies the current pen, brush, font and text
 * settings into a new entry of Items, and then fills in its own points, text or image. Lookups
 * walk the same list in drawing order. ReplayRecording restores an entry's settings before it
 * issues the call, and clip changes are entries too, so the order of Items must be kept.
 */
#include "plot/engine/recording_canvas.h"

#include <algorithm>

namespace tarvik {

// The reference points into Items and may dangle after the next Add, so callers fill the entry at
// once.
TRecordedPrimitive& TRecordingCanvas::Add(TRecordedKind kind) {
  TRecordedPrimitive& p = Items.emplace_back();
  p.Kind = kind;
  p.Pen = Pen;
  p.Brush = Brush;
  p.Font = Font;
  p.FontDpi = FontDpi;
  p.TransparentText = TransparentText;
  p.TextBackColor = TextBackColor;
  return p;
}

void TRecordingCanvas::Line(TPixPoint a, TPixPoint b) { Add(TRecordedKind::rkLine).Points = {a, b}; }

void TRecordingCanvas::Polyline(std::span<const TPixPoint> points) {
  Add(TRecordedKind::rkPolyline).Points.assign(points.begin(), points.end());
}

void TRecordingCanvas::Polygon(std::span<const TPixPoint> points) {
  Add(TRecordedKind::rkPolygon).Points.assign(points.begin(), points.end());
}

void TRecordingCanvas::FillRect(int x1, int y1, int x2, int y2) {
  Add(TRecordedKind::rkFillRect).Points = {{x1, y1}, {x2, y2}};
}

void TRecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  Add(TRecordedKind::rkEllipse).Points = {{x1, y1}, {x2, y2}};
}

void TRecordingCanvas::SetPixel(int x, int y, TPlotColor color) {
  TRecordedPrimitive& p = Add(TRecordedKind::rkPixel);
  p.Points = {{x, y}};
  p.PixelColor = color;
}

void TRecordingCanvas::TextOut(int x, int y, std::string_view text, int angleDeg) {
  TRecordedPrimitive& p = Add(TRecordedKind::rkText);
  p.Points = {{x, y}};
  // Copied, because the viewed characters may be gone when the list is replayed.
  p.Text = std::string(text);
  p.Angle = angleDeg;
}

TTextSize TRecordingCanvas::TextExtent(std::string_view text) {
  if (fMeasure != nullptr) {
    // The measuring canvas takes over this canvas's font and resolution first, and keeps them
    // afterwards.
    fMeasure->Font = Font;
    fMeasure->FontDpi = FontDpi;
    return fMeasure->TextExtent(text);
  }
  const int h = FontPixelHeight(Font.Size, FontDpi);
  int chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;  // one per UTF-8 character
  // With h = 20, three characters measure {30, 20}; the lower bound gives each character a width
  // of at least one pixel.
  return {chars * std::max(h / 2, 1), h};
}

void TRecordingCanvas::DrawImage(int x1, int y1, int x2, int y2, const TPlotImage& image) {
  TRecordedPrimitive& p = Add(TRecordedKind::rkImage);
  p.Points = {{x1, y1}, {x2, y2}};
  // The recording holds its own copy of the image, so the caller may change or release the
  // original before the replay.
  p.Image = std::make_shared<const TPlotImage>(image);
}

void TRecordingCanvas::SetClip(int x1, int y1, int x2, int y2) {
  Add(TRecordedKind::rkClip).Points = {{x1, y1}, {x2, y2}};
}

void TRecordingCanvas::ClearClip() { Add(TRecordedKind::rkClearClip); }

// The pointers lead into Items: recording another primitive or clearing the list can invalidate
// them.
std::vector<const TRecordedPrimitive*> TRecordingCanvas::OfKind(TRecordedKind kind) const {
  std::vector<const TRecordedPrimitive*> r;
  for (const TRecordedPrimitive& p : Items)
    if (p.Kind == kind) r.push_back(&p);
  return r;
}

std::vector<std::string> TRecordingCanvas::Texts() const {
  std::vector<std::string> r;
  for (const TRecordedPrimitive& p : Items)
    if (p.Kind == TRecordedKind::rkText) r.push_back(p.Text);
  return r;
}

// Exact comparison; the first match in drawing order, or null. The pointer lives no longer than
// those of OfKind.
const TRecordedPrimitive* TRecordingCanvas::FindText(std::string_view text) const {
  for (const TRecordedPrimitive& p : Items)
    if (p.Kind == TRecordedKind::rkText && p.Text == text) return &p;
  return nullptr;
}

void ReplayRecording(const TRecordingCanvas& aRecording, TPlotCanvas& t) {
  t.FontDpi = aRecording.FontDpi;
  for (const TRecordedPrimitive& it : aRecording.Items) {
    t.Pen = it.Pen;
    t.Brush = it.Brush;
    t.Font = it.Font;
    t.FontDpi = it.FontDpi;
    t.TransparentText = it.TransparentText;
    t.TextBackColor = it.TextBackColor;
    const auto& p = it.Points;
    switch (it.Kind) {
      // The fixed indexes rely on what the recording methods store: two points for lines,
      // rectangles, ellipses, images and clips, one for pixels and texts. An entry put into Items
      // by hand must keep to that.
      case TRecordedKind::rkLine: t.Line(p[0], p[1]); break;
      case TRecordedKind::rkPolyline: t.Polyline(p); break;
      case TRecordedKind::rkPolygon: t.Polygon(p); break;
      case TRecordedKind::rkFillRect: t.FillRect(p[0].X, p[0].Y, p[1].X, p[1].Y); break;
      case TRecordedKind::rkEllipse: t.Ellipse(p[0].X, p[0].Y, p[1].X, p[1].Y); break;
      case TRecordedKind::rkPixel: t.SetPixel(p[0].X, p[0].Y, it.PixelColor); break;
      case TRecordedKind::rkText: t.TextOut(p[0].X, p[0].Y, it.Text, it.Angle); break;
      case TRecordedKind::rkImage:
        if (it.Image) t.DrawImage(p[0].X, p[0].Y, p[1].X, p[1].Y, *it.Image);
        break;
      case TRecordedKind::rkClip: t.SetClip(p[0].X, p[0].Y, p[1].X, p[1].Y); break;
      case TRecordedKind::rkClearClip: t.ClearClip(); break;
    }
  }
}

}  // namespace tarvik
