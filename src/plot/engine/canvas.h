#pragma once
// The drawing surface of the plot engine: pixels, X to the right and Y downwards. The engine sets the pen, brush
// and font state and calls the primitives; a canvas draws them on its device (an image, an SVG or PDF page, or a
// record for tests). No toolkit type appears here, so the engine stays plain C++.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

using TPlotColor = uint32_t;  // $00BBGGRR
inline constexpr TPlotColor kClBlack = 0x000000;
inline constexpr TPlotColor kClWhite = 0xFFFFFF;

struct TPixPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPixPoint&) const = default;
};

// A rectangle of canvas pixels: Left and Top inside, Right and Bottom just past it. An empty rectangle (no width or
// no height) meets nothing and takes the other's place in a union.
struct TPixRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TPixRect&) const = default;
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  bool Intersects(const TPixRect& o) const {
    return !Empty() && !o.Empty() && Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
  }
  void Unite(const TPixRect& o) {
    if (o.Empty()) return;
    if (Empty()) {
      *this = o;
      return;
    }
    Left = std::min(Left, o.Left), Top = std::min(Top, o.Top);
    Right = std::max(Right, o.Right), Bottom = std::max(Bottom, o.Bottom);
  }
};

enum class TPenStyle : uint8_t { psSolid, psClear };
// Fill styles of bars and shapes (solid, none, then the hatchings).
enum class TBrushStyle : uint8_t {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};

struct TCanvasPen {
  TPlotColor Color = kClBlack;
  int Width = 1;  // pixels
  TPenStyle Style = TPenStyle::psSolid;
  bool operator==(const TCanvasPen&) const = default;
};

struct TCanvasBrush {
  TPlotColor Color = kClWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
  bool operator==(const TCanvasBrush&) const = default;
};

// Size in typographic points; the canvas's FontDpi turns it into pixels.
struct TCanvasFont {
  std::string Name = "Arial";
  int Size = 8;
  bool Bold = false;
  bool Italic = false;
  TPlotColor Color = kClBlack;
  bool operator==(const TCanvasFont&) const = default;
};

struct TTextSize {
  int Width = 0;
  int Height = 0;
};

// An RGB picture handed to DrawImage: Width x Height pixels, rows from the top, $00BBGGRR values.
struct TPlotImage {
  int Width = 0;
  int Height = 0;
  std::vector<TPlotColor> Pixels;
};

class TPlotCanvas {
 public:
  virtual ~TPlotCanvas() = default;

  // State read by the primitives; the engine saves and restores what it changes.
  TCanvasPen Pen;
  TCanvasBrush Brush;
  TCanvasFont Font;
  bool TransparentText = true;       // text written without background
  TPlotColor TextBackColor = kClWhite;  // background of opaque texts
  int FontDpi = 96;                     // pixels per inch that turn font points into pixels

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // A pen line from the first pixel to the second (the last pixel included).
  virtual void Line(TPixPoint a, TPixPoint b) = 0;
  // Open polyline with the pen.
  virtual void Polyline(std::span<const TPixPoint> points) = 0;
  // Closed polygon: filled with the brush, outlined with the pen.
  virtual void Polygon(std::span<const TPixPoint> points) = 0;
  // The rectangle from (x1, y1) up to, not including, (x2, y2) filled with the brush, no outline.
  virtual void FillRect(int x1, int y1, int x2, int y2) = 0;
  // Ellipse in the box (x1, y1)..(x2, y2): brush fill, pen outline.
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  virtual void SetPixel(int x, int y, TPlotColor color) = 0;
  // Text whose unrotated upper-left corner is (x, y), turned by angleDeg counter-clockwise around that corner,
  // in the current font; opaque on TextBackColor unless TransparentText.
  virtual void TextOut(int x, int y, std::string_view text, int angleDeg) = 0;
  // Extent of a text in the current font, unrotated.
  virtual TTextSize TextExtent(std::string_view text) = 0;
  // The width of a text in the current font, as every writer of the engine measures it: a non-empty text that
  // measures 0 (a font the device cannot find or draw) is logged with the font's size, so that a text missing
  // from a plot or a table can be traced.
  int TextWidth(std::string_view text);
  // Picture stretched into the rectangle (x1, y1)..(x2, y2).
  virtual void DrawImage(int x1, int y1, int x2, int y2, const TPlotImage& image) = 0;
  // Later primitives are clipped to the rectangle; ClearClip lifts it.
  virtual void SetClip(int x1, int y1, int x2, int y2) = 0;
  virtual void ClearClip() = 0;
};

// Every canvas of the engine measures its text widths through the checked TextWidth above.
using TCanvasChecked = TPlotCanvas;

// Pixel height of a canvas font size in points at dpi pixels per inch.
inline int FontPixelHeight(int size, int dpi = 96) { return (size * dpi + 36) / 72; }

}  // namespace tarvik
