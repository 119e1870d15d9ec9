#pragma once
// A canvas that draws nothing and keeps every primitive with the pen, brush and font it was drawn with: a display
// list that can be replayed onto any canvas later (report pages written again once their page count is known) and
// checked in tests. Texts are measured by a measuring canvas when one is given (the fonts of the device the list is
// meant for), else with fixed metrics (every character half the pixel height wide), so that text placement can be
// worked out by hand.
#include <memory>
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
  int FontDpi = 600;
  bool TransparentText = true;
  TPlotColor TextBackColor = kClWhite;
  TPlotColor PixelColor = 0;
  std::shared_ptr<const TPlotImage> Image;
};

class TRecordingCanvas final : public TPlotCanvas {
 public:
  // aMeasure measures texts (not owned; null: fixed metrics).
  TRecordingCanvas(int width, int height, TPlotCanvas* aMeasure = nullptr)
      : fMeasure(aMeasure), fWidth(width), fHeight(height) {}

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
  void Resize(int width, int height) { fWidth = width, fHeight = height; }

 private:
  TRecordedPrimitive& Add(TRecordedKind kind);
  TPlotCanvas* fMeasure;
  int fWidth;
  int fHeight;
};

// Draws the recorded primitives onto another canvas, in order, each with its own pen, brush and font.
void ReplayRecording(const TRecordingCanvas& aRecording, TPlotCanvas& aTarget);

}  // namespace tarvik
