/*
 * Writes texts by alignment, fits them to a width, and changes a plot canvas's font, pen and brush
 * for a drawing step and back again. Pen and brush settings are kept on small stacks in the
 * calling thread's global variables, one stack per property, so a saving call and its restoring
 * call have to pair up on the same thread and in reverse order. SetCanvasColors keeps a single set
 * of colours instead of a stack. DrawBox shows the pattern of set, draw and restore.
 * PictureTrimRect finds the part of a picture to keep, and CropPlotImage cuts the picture to such
 * a rectangle.
 */
#include "plot/engine/canvas_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/environment/env_manager.h"
#include "util/core/global_vars.h"
#include "util/core/object_utils.h"

namespace tarvik {

namespace {

// The count is also the index of the newest entry, so entries lie in slots 1 to 5, slot 0 stays
// unused and the array needs at least six elements. From an empty stack the first save raises the
// count to 1 and writes slot 1.
template <typename T, size_t N>
void Push(std::array<T, N>& stack, uint8_t& count, T value) {
  if (count < 5) ++count;
  stack[count] = value;  // a sixth save overwrites the fifth entry
}

// Takes back the newest entry. On an empty stack it returns false and does not touch value, so
// callers read value only after a true result.
template <typename T, size_t N>
bool Pop(std::array<T, N>& stack, uint8_t& count, T& value) {
  if (count == 0) return false;
  value = stack[count];
  --count;
  return true;
}

int TextWidthOf(TPlotCanvas& c, std::string_view text) { return GetTextWidth(&c, text); }

}  // namespace

void TextOutLeft(TPlotCanvas& c, int x, int y, std::string_view text) {
  if (!text.empty()) c.TextOut(x, y, text, 0);
}

// A text 31 pixels wide at x = 100 starts at 100 - 16 = 84: an odd width rounds the shift up.
void TextOutCenter(TPlotCanvas& c, int x, int y, std::string_view text) {
  if (text.empty()) return;
  c.TextOut(std::max(x - (TextWidthOf(c, text) + 1) / 2, 0), y, text, 0);
}

void TextOutRight(TPlotCanvas& c, int x, int y, std::string_view text) {
  if (text.empty()) return;
  c.TextOut(std::max(x - TextWidthOf(c, text), 0), y, text, 0);
}

void TextOutAligned(TPlotCanvas& c, int alignment, int x, int y, std::string_view text) {
  switch (alignment) {
    case 0: TextOutLeft(c, x, y, text); break;
    case 1: TextOutCenter(c, x, y, text); break;
    case 2: TextOutRight(c, x, y, text); break;
    default: break;
  }
}

// Measures with the canvas's current font, so the font must be set before. A text 30 wide and 12
// high with alignment 2 at (100, 50) gives Left 70, Right 101, Top 50 and Bottom 62.
void TextRectAligned(TPlotCanvas& c, int x, int y, int alignment, std::string_view text, TPixRect& r) {
  const TTextSize ext = c.TextExtent(text);
  if (alignment == 0) r.Left = x;
  else if (alignment == 1) r.Left = x - (ext.Width + 1) / 2;
  else if (alignment == 2) r.Left = x - ext.Width;
  r.Right = r.Left + ext.Width + 1;
  r.Top = y;
  r.Bottom = y + ext.Height;
}

void SetTextRect(TPlotCanvas& c, int x, int y, int alignment, std::string_view text, std::unique_ptr<TPixRect>& rect) {
  if (text.empty()) {
    rect.reset();
    return;
  }
  if (!rect) rect = std::make_unique<TPixRect>();
  TextRectAligned(c, x, y, alignment, text, *rect);
}

TPixRect RectUnion(const TPixRect& a, const TPixRect& b) {
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

void RectUnionAlloc(const TPixRect* a, const TPixRect* b, std::unique_ptr<TPixRect>& result) {
  if (!a && !b) {
    result.reset();
    return;
  }
  // The result is worked out in a local copy before the target is written, so a or b may point to
  // the rectangle that result already holds.
  const TPixRect r = a && b ? RectUnion(*a, *b) : a ? *a : *b;
  if (!result) result = std::make_unique<TPixRect>();
  *result = r;
}

// The fifth point repeats the first, which closes the outline for Polyline; DrawBox passes just
// the first four to Polygon.
void RectPoints(int x1, int y1, int x2, int y2, TPixPoint (&p)[5]) {
  p[0] = {x1, y1};
  p[1] = {x2, y1};
  p[2] = {x2, y2};
  p[3] = {x1, y2};
  p[4] = {x1, y1};
}

int GetTextWidth(TPlotCanvas* c, std::string_view text) {
  return c != nullptr ? c->TextWidth(text) : TEnvManager::GetTextWidth(text);
}

// Whole UTF-8 characters are removed, so that a cut never splits one. The text is measured with the font of the
// canvas it is drawn on: the environment's measure is a table for one default font, and would cut a text drawn in
// another size too early or too late.
std::string FitTextToWidth(TPlotCanvas& c, std::string_view text, int side, int width) {
  std::string t(text);
  // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx).
  auto chars = [](const std::string& s) {
    int n = 0;
    for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
    return n;
  };
  bool fromEnd = true;  // side 0 alternates, beginning with the end
  // One character stays even when it alone is wider than the width.
  while (TextWidthOf(c, t) > width && chars(t) > 1) {
    const bool end = side == -1 ? false : side == 0 ? fromEnd : true;
    if (end) {
      size_t n = t.size() - 1;
      while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
      t.erase(n);
    } else {
      size_t n = 1;
      while (n < t.size() && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) ++n;
      t.erase(0, n);
    }
    if (side == 0) fromEnd = !fromEnd;
  }
  // Cutting may leave the text short, so padding follows it. It stops at the first width not below
  // the target: 44 pixels padded with 4-pixel spaces towards 50 end at 52. For side 0, fromEnd
  // carries on from the cutting, so after a single cut at the end the first space goes in front.
  int guard = 0;
  while (TextWidthOf(c, t) < width && static_cast<long long>(width) * 100 > static_cast<long long>(t.size()) &&
         ++guard < 100000) {
    const bool end = side == -1 ? false : side == 0 ? fromEnd : true;
    if (end) t.push_back(' ');
    else t.insert(t.begin(), ' ');
    if (side == 0) fromEnd = !fromEnd;
    if (TextWidthOf(c, " ") <= 0) break;  // a font without width for spaces cannot pad
  }
  return t;
}

void SetCanvasFont(TPlotCanvas& c, int size, bool bold, bool italic, int64_t color) {
  if (size == -1) c.Font.Size = 8;
  else if (size != -2) c.Font.Size = size;
  if (color == -1) c.Font.Color = kClBlack;
  else if (color != -2) c.Font.Color = static_cast<TPlotColor>(color);
  c.Font.Bold = bold;
  c.Font.Italic = italic;
}

// Colour, width and style are handled apart, each with its own stack, so one call may restore one
// of them and set another. A restore on an empty stack leaves that property as it is.
void SetCanvasPen(TPlotCanvas* c, int64_t color, int64_t width, int64_t style) {
  if (!c) return;
  TGlobalVars& g = ThreadGlobalVars();
  if (color == kCanvasRestore) {
    TColor v;
    if (Pop(g.SetPenColorA, g.SetPenNoColorA, v)) c->Pen.Color = v;
  } else if (color != kCanvasKeep) {
    Push(g.SetPenColorA, g.SetPenNoColorA, static_cast<TColor>(c->Pen.Color));
    c->Pen.Color = static_cast<TPlotColor>(color);
  }
  if (width == kCanvasRestore) {
    int32_t v;
    if (Pop(g.SetPenWidthA, g.SetPenNoWidthA, v)) c->Pen.Width = v;
  } else if (width != kCanvasKeep) {
    Push(g.SetPenWidthA, g.SetPenNoWidthA, static_cast<int32_t>(c->Pen.Width));
    c->Pen.Width = static_cast<int>(width);
  }
  if (style == kCanvasRestore) {
    uint8_t v;
    if (Pop(g.SetPenStyleA, g.SetPenNoStyleA, v)) c->Pen.Style = static_cast<TPenStyle>(v);
  } else if (style != kCanvasKeep) {
    Push(g.SetPenStyleA, g.SetPenNoStyleA, static_cast<uint8_t>(c->Pen.Style));
    // The canvas draws solid lines or none: a style it has not (dashes, dots) cannot be set as such and is no line.
    c->Pen.Style = style == 0 ? TPenStyle::psSolid : TPenStyle::psClear;
  }
}

// The style has its own codes: -1 and -2 merely lie outside 0 to 7 and change nothing, while the
// colour follows the common convention.
void SetCanvasBrush(TPlotCanvas* c, int64_t color, int style) {
  if (!c) return;
  TGlobalVars& g = ThreadGlobalVars();
  if (color == kCanvasRestore) {
    TColor v;
    if (Pop(g.SetBrushColorA, g.SetBrushNoColorA, v)) c->Brush.Color = v;
  } else if (color != kCanvasKeep) {
    Push(g.SetBrushColorA, g.SetBrushNoColorA, static_cast<TColor>(c->Brush.Color));
    c->Brush.Color = static_cast<TPlotColor>(color);
  }
  if (style == 255) {
    uint32_t v;
    if (Pop(g.SetBrushStyleA, g.SetBrushNoStyleA, v) && v < 8) c->Brush.Style = static_cast<TBrushStyle>(v);
  } else if (style >= 0 && style <= 7) {
    Push(g.SetBrushStyleA, g.SetBrushNoStyleA, static_cast<uint32_t>(c->Brush.Style));
    c->Brush.Style = static_cast<TBrushStyle>(style);
  }
}

// There is one saved set, so a second colour call before the -1 call replaces the saved colours
// with those the first call had set.
void SetCanvasColors(TPlotCanvas* c, int64_t color) {
  if (!c) return;
  TGlobalVars& g = ThreadGlobalVars();
  if (color == -1) {
    c->Font.Color = g.SetColorColorAF;
    c->Brush.Color = g.SetColorColorAB;
    c->Pen.Color = g.SetColorColorAP;
  } else {
    g.SetColorColorAF = c->Font.Color;
    g.SetColorColorAB = c->Brush.Color;
    g.SetColorColorAP = c->Pen.Color;
    c->Font.Color = c->Brush.Color = c->Pen.Color = static_cast<TPlotColor>(color);
  }
  c->TransparentText = true;
}

// Pen colour, width and style must be real values, neither -1 nor -2: the opening call then pushes
// one entry on each pen stack, and the closing call takes that same entry back.
void DrawBox(TPlotCanvas& c, int x1, int y1, int x2, int y2, int penStyle, int penWidth, int64_t penColor,
             int64_t brushColor) {
  SetCanvasPen(&c, penColor, penWidth, penStyle);
  TPixPoint p[5];
  RectPoints(x1, y1, x2, y2, p);
  if (brushColor == -1) {
    c.Polyline(p);
  } else {
    SetCanvasBrush(&c, brushColor, 0);
    c.Polygon(std::span<const TPixPoint>(p, 4));
    SetCanvasBrush(&c, -1, 255);
  }
  SetCanvasPen(&c, -1, -1, -1);
}

void InitLogFont(TLogFont& bFont) {
  // Starting from a fresh record also clears the face name and style flags of a reused font.
  bFont = TLogFont{};
  bFont.Height = 16;
  bFont.Width = 8;
  bFont.Weight = 400;
  bFont.PitchAndFamily = 16;
}

TLogFont SelectRotatedFont(TPlotCanvas& c, std::string_view aFaceName, int aHeight, bool aBold, bool aItalic,
                           int aAngleDeg, TCanvasFont& bPrevious) {
  TLogFont f;
  InitLogFont(f);
  f.FaceName = std::string(aFaceName);
  f.Height = aHeight;
  f.Width = static_cast<int>(std::lround(aHeight * 0.4));
  f.Escapement = aAngleDeg * 10;
  if (aItalic) f.Italic = 1;
  if (aBold) f.Weight = 700;
  // The former font is copied before the first field changes.
  bPrevious = c.Font;
  c.Font.Name = f.FaceName;
  // The pixel height in points at the canvas's resolution (FontPixelHeight's inverse, to the nearest point).
  const int dpi = c.FontDpi > 0 ? c.FontDpi : 96;
  // A height of 16 pixels at 96 dpi gives 16 x 72 / 96 = 12 points. The sign is dropped for this
  // size, while f.Height keeps it.
  c.Font.Size = static_cast<int>(std::lround(std::abs(aHeight) * 72.0 / dpi));
  c.Font.Bold = aBold;
  c.Font.Italic = aItalic;
  return f;
}

// ---- Pictures without their white margins ----

TPixRect PictureTrimRect(const TPlotImage& aImage, bool aSymmetric) {
  const int w = aImage.Width, h = aImage.Height;
  // A pixel buffer too short for the stated size also gives an empty rectangle, so the test below
  // can count on w x h pixels being there.
  if (w <= 0 || h <= 0 || aImage.Pixels.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return {};
  const TTrimArea area = TrimBitmapMarginsArea(
      w, h,
      [&aImage, w](int y, int x0, int n) {
        const auto first = aImage.Pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * w + x0);
        // The colour alone: a picture's pixels may carry an opaque alpha byte.
        return std::all_of(first, first + n, [](TPlotColor c) { return (c & 0xFFFFFFu) == kClWhite; });
      },
      aSymmetric);
  if (area.Empty()) return {};
  return {area.Left, 0, area.Left + area.Width, area.Height};
}

void CropPlotImage(TPlotImage& bImage, const TPixRect& aRect) {
  if (aRect.Empty() || bImage.Pixels.size() < static_cast<size_t>(bImage.Width) * static_cast<size_t>(bImage.Height))
    return;
  const int w = aRect.Right - aRect.Left, h = aRect.Bottom - aRect.Top;
  std::vector<TPlotColor> kept(static_cast<size_t>(w) * static_cast<size_t>(h), kClWhite);
  const int x0 = std::max(aRect.Left, 0), x1 = std::min(aRect.Right, bImage.Width);
  for (int y = std::max(aRect.Top, 0); y < std::min(aRect.Bottom, bImage.Height); ++y) {
    if (x1 <= x0) break;
    // With Left -10, Right 50 and a picture 100 wide, source columns 0 to 49 land in columns 10 to
    // 59 of a row 60 wide, and columns 0 to 9 stay white.
    std::copy(bImage.Pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * bImage.Width + x0),
              bImage.Pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * bImage.Width + x1),
              kept.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y - aRect.Top) * w + (x0 - aRect.Left)));
  }
  // The size changes only after the copy, because the old width is the row stride of the source.
  bImage.Width = w;
  bImage.Height = h;
  bImage.Pixels = std::move(kept);
}

}  // namespace tarvik
