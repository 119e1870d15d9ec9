#pragma once
// A report page kept as a display list: every primitive drawn on it is recorded with the pen, brush and font it was
// drawn with, so that a page can be written again later (a table of contents filled in after the sections, page
// numbers added once the count is known) and replayed onto any canvas (a PDF page, a picture, a test record).
// Texts are measured by a measuring canvas shared by the pages of a document: the fonts of the device the pages
// are meant for, or fixed metrics when none is given (every character half the pixel height wide).
#include <memory>
#include <string>
#include <vector>

#include "plot/engine/canvas.h"

namespace tarvik {

enum class TPageItemKind : uint8_t { pkLine, pkPolyline, pkPolygon, pkFillRect, pkEllipse, pkPixel, pkText, pkImage,
                                     pkClip, pkClearClip };

struct TPageItem {
  TPageItemKind Kind = TPageItemKind::pkLine;
  std::vector<TPixPoint> Points;  // line ends, vertices, or the two corners of rectangles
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

class TPageCanvas final : public TPlotCanvas {
 public:
  // aMeasure measures texts (not owned; null: fixed metrics).
  TPageCanvas(int width, int height, TPlotCanvas* aMeasure);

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

  void Resize(int width, int height) { fWidth = width, fHeight = height; }
  const std::vector<TPageItem>& Items() const { return fItems; }
  // The texts written on the page, in order.
  std::vector<std::string> Texts() const;
  const TPageItem* FindText(std::string_view text) const;

 private:
  TPageItem& Add(TPageItemKind kind);
  std::vector<TPageItem> fItems;
  TPlotCanvas* fMeasure;
  int fWidth;
  int fHeight;
};

// Draws a page's items onto another canvas, in order, each with its own pen, brush and font.
void ReplayPage(const TPageCanvas& aPage, TPlotCanvas& aTarget);

}  // namespace tarvik
