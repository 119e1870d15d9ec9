#pragma once
// The plot canvas on a QPainter: any paint device (an image, an SVG generator, a PDF page). Qt types stay inside
// the implementation; callers see the plain canvas interface.
#include <memory>

#include "plot/engine/canvas.h"

class QPainter;

namespace tarvik {

class TQPainterCanvas final : public TPlotCanvas {
 public:
  // The painter must stay active while the canvas is used; width and height are the device's size in pixels.
  TQPainterCanvas(QPainter& painter, int width, int height);
  ~TQPainterCanvas() override;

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

 private:
  struct TImpl;
  std::unique_ptr<TImpl> fImpl;
  QPainter& fPainter;
  int fWidth;
  int fHeight;
};

}  // namespace tarvik
