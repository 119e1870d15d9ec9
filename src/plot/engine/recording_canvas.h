#pragma once
// A canvas that draws nothing and keeps every primitive with the pen, brush and font it was drawn with, for tests
// and for checking what a plot draws. Its font has fixed metrics (every character half the pixel height wide),
// so that text placement can be worked out by hand.
#include <string>
#include <vector>

#include "plot/engine/canvas.h"

namespace tarvik {

enum class TRecordedKind : uint8_t { rkLine, rkPolyline, rkPolygon, rkFillRect, rkEllipse, rkPixel, rkText, rkImage,
                                     rkClip, rkClearClip };

struct TRecordedPrimitive {
  TRecordedKind Kind = TRecordedKind::rkLine;
  std::vector<TPixPoint> Points;  // line ends, polyline or polygon vertices, the two corners of rectangles
  std::string Text;
  int Angle = 0;
  TCanvasPen Pen;
  TCanvasBrush Brush;
  TCanvasFont Font;
  bool TransparentText = true;
  TPlotColor TextBackColor = kClWhite;
  TPlotColor PixelColor = 0;
};

class TRecordingCanvas final : public TPlotCanvas {
 public:
  TRecordingCanvas(int width, int height) : fWidth(width), fHeight(height) {}

  int Width() const override { return fWidth; }
  int Height() const override { return fHeight; }
  void Line(TPixPoint a, TPixPoint b) override;
  void Polyline(std::span<const TPixPoint> points) override;
  void Polygon(std::span<const TPixPoint> points) override;
  void FillRect(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void SetPixel(int x, int y, TPlotColor color) override;
  void TextOut(int x, int y, std::string_view text, int angleDeg) override;
  TTextSize TextExtent(std::string_view text) override;
  void DrawImage(int x1, int y1, int x2, int y2, const TPlotImage& image) override;
  void SetClip(int x1, int y1, int x2, int y2) override;
  void ClearClip() override;

  std::vector<TRecordedPrimitive> Items;

  // The recorded primitives of one kind, and the texts written, in order.
  std::vector<const TRecordedPrimitive*> OfKind(TRecordedKind kind) const;
  std::vector<std::string> Texts() const;
  const TRecordedPrimitive* FindText(std::string_view text) const;
  void Clear() { Items.clear(); }

 private:
  TRecordedPrimitive& Add(TRecordedKind kind);
  int fWidth;
  int fHeight;
};

}  // namespace tarvik
