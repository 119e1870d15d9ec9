#pragma once
// A report page is kept as a display list: every primitive drawn on it is recorded with the pen, brush and font it
// was drawn with, so that a page can be written again later (a table of contents filled in after the sections, page
// numbers added once the count is known) and replayed onto any canvas (a PDF page, a picture, a test record).
// Texts are measured by a measuring canvas shared by the pages of a document: the fonts of the device the pages
// are meant for, or fixed metrics when none is given.
#include "plot/engine/recording_canvas.h"

namespace tarvik {

using TPageCanvas = TRecordingCanvas;
using TPageItem = TRecordedPrimitive;

// A canvas seen through: every text is drawn and measured without its control characters (DrawableText). The
// texts of a report are partly the user's (names, comments pasted from elsewhere): no font has a glyph for a
// control character, each stood as a box, and measuring a line of them had the font machinery search every font
// installed for each, seconds a line. Both the measuring of a report's texts and the device its pages are
// replayed onto are seen through it, whatever part of the report (block, plot, diagram) drew the text.
class TDrawableTextCanvas final : public TPlotCanvas {
 public:
  explicit TDrawableTextCanvas(TPlotCanvas& aTarget) : fT(aTarget) { FontDpi = aTarget.FontDpi; }
  int Width() const override { return fT.Width(); }
  int Height() const override { return fT.Height(); }
  void Line(TPixPoint a, TPixPoint b) override { Sync(), fT.Line(a, b); }
  void Polyline(std::span<const TPixPoint> p) override { Sync(), fT.Polyline(p); }
  void Polygon(std::span<const TPixPoint> p) override { Sync(), fT.Polygon(p); }
  void FillRect(int x1, int y1, int x2, int y2) override { Sync(), fT.FillRect(x1, y1, x2, y2); }
  void Ellipse(int x1, int y1, int x2, int y2) override { Sync(), fT.Ellipse(x1, y1, x2, y2); }
  void SetPixel(int x, int y, TPlotColor c) override { Sync(), fT.SetPixel(x, y, c); }
  void TextOut(int x, int y, std::string_view s, int a) override;
  TTextSize TextExtent(std::string_view s) override;
  void DrawImage(int x1, int y1, int x2, int y2, const TPlotImage& i) override { Sync(), fT.DrawImage(x1, y1, x2, y2, i); }
  void SetClip(int x1, int y1, int x2, int y2) override { Sync(), fT.SetClip(x1, y1, x2, y2); }
  void ClearClip() override { Sync(), fT.ClearClip(); }

 private:
  void Sync() {
    fT.Pen = Pen, fT.Brush = Brush, fT.Font = Font, fT.TransparentText = TransparentText;
    fT.TextBackColor = TextBackColor, fT.FontDpi = FontDpi;
  }
  TPlotCanvas& fT;
};

// The page drawn onto aTarget, its texts without their control characters.
inline void ReplayPage(const TPageCanvas& aPage, TPlotCanvas& aTarget) {
  TDrawableTextCanvas target(aTarget);
  ReplayRecording(aPage, target);
}

}  // namespace tarvik
