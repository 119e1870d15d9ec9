#pragma once
// Small drawing routines on a plot canvas: texts written by alignment and the rectangle they take, text cut or
// padded to a width, font settings, pen and brush settings that save the former value so that a later call puts
// it back (five values per setting, in the calling thread's settings), colour save and restore, boxes, and the
// logical font record of a font made at an angle. The canvas writes angled text itself (TPlotCanvas::TextOut's
// angle): a rotated font selected here sets the canvas's face, size and style, and its escapement, in tenths of a
// degree, is the angle its writer passes to TextOut.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "plot/engine/canvas.h"

namespace tarvik {

// Value convention of the setting arguments: -1 restores the saved value, -2 keeps the current one, any other
// value saves the current one and sets it.
inline constexpr int64_t kCanvasRestore = -1;
inline constexpr int64_t kCanvasKeep = -2;

void TextOutLeft(TPlotCanvas& c, int x, int y, std::string_view text);
// Starts at x - (width + 1) div 2, never left of 0.
void TextOutCenter(TPlotCanvas& c, int x, int y, std::string_view text);
// Starts at x - width, never left of 0.
void TextOutRight(TPlotCanvas& c, int x, int y, std::string_view text);
// 0 left, 1 centre, 2 right; other alignments draw nothing.
void TextOutAligned(TPlotCanvas& c, int alignment, int x, int y, std::string_view text);
// The rectangle the text takes (not limited at 0); another alignment keeps the rectangle's left.
void TextRectAligned(TPlotCanvas& c, int x, int y, int alignment, std::string_view text, TPixRect& rect);
// A non-empty text: the rectangle is created when absent and filled; an empty text releases it.
void SetTextRect(TPlotCanvas& c, int x, int y, int alignment, std::string_view text, std::unique_ptr<TPixRect>& rect);

TPixRect RectUnion(const TPixRect& a, const TPixRect& b);
void RectUnionAlloc(const TPixRect* a, const TPixRect* b, std::unique_ptr<TPixRect>& result);
void RectPoints(int x1, int y1, int x2, int y2, TPixPoint (&points)[5]);

// The text's width in pixels: the canvas's own measure when a canvas is given, else the environment's estimate
// from its table of character widths (TEnvManager::GetTextWidth). Never fails.
int GetTextWidth(TPlotCanvas* c, std::string_view text);

// The text cut or padded with spaces to widthPix: side -1 keeps the end and aligns right, 0 keeps the middle and
// centres, other sides keep the beginning and align left (widths measured on the canvas).
std::string FitTextToWidth(TPlotCanvas& c, std::string_view text, int side, int widthPix);

// size -1 gives 8, -2 keeps; colour -1 black, -2 keeps; bold and italic always set.
void SetCanvasFont(TPlotCanvas& c, int size, bool bold, bool italic, int64_t color);
// Pen and brush settings with the save stacks (brush style: 255 restores, above 7 ignored).
void SetCanvasPen(TPlotCanvas* c, int64_t color, int64_t width, int64_t style);
void SetCanvasBrush(TPlotCanvas* c, int64_t color, int style);
// Colour -1 puts back the font, brush and pen colours saved by the previous call; another colour saves them and
// sets all three. The text background becomes transparent.
void SetCanvasColors(TPlotCanvas* c, int64_t color);
// A box with corners (x1, y1) and (x2, y2): brush colour -1 the outline only, else filled in that colour.
void DrawBox(TPlotCanvas& c, int x1, int y1, int x2, int y2, int penStyle, int penWidth, int64_t penColor,
             int64_t brushColor);

// A logical font: height and width in pixels, escapement and orientation in tenths of a degree, weight 100 to 900
// (400 normal, 700 bold), the styles as 0 or 1, and the face name.
struct TLogFont {
  int Height = 0, Width = 0, Escapement = 0, Orientation = 0, Weight = 0;
  uint8_t Italic = 0, Underline = 0, StrikeOut = 0, CharSet = 0, OutPrecision = 0, ClipPrecision = 0, Quality = 0,
          PitchAndFamily = 0;
  std::string FaceName;
  bool operator==(const TLogFont&) const = default;
};
// Height 16, width 8, weight 400, pitch and family 16, every other field 0 or empty.
void InitLogFont(TLogFont& bFont);
// A font of the face and pixel height, width round(0.4 x height), escapement aAngleDeg x 10, weight 700 when
// bold, italic when asked, selected into the canvas (its face, its size in points at the canvas's FontDpi, bold
// and italic); the canvas's former font is given back in bPrevious, for the caller to put back.
TLogFont SelectRotatedFont(TPlotCanvas& c, std::string_view aFaceName, int aHeight, bool aBold, bool aItalic,
                           int aAngleDeg, TCanvasFont& bPrevious);

// The part of a picture, white its background, that TrimBitmapMargins keeps (the white margins cut, both sides
// alike with aSymmetric), as a rectangle on it from row 0: raised to the routine's least width, its right side may
// lie past the picture's. Empty when no cut applies (a picture less than 800 pixels high is never cut): the caller
// then keeps the whole picture.
TPixRect PictureTrimRect(const TPlotImage& aImage, bool aSymmetric);
// The image reduced to that rectangle, white where the rectangle lies outside it (nothing for an empty rectangle).
void CropPlotImage(TPlotImage& bImage, const TPixRect& aRect);

}  // namespace tarvik
