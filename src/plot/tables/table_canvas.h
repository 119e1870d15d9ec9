#pragma once
// A cell table drawn on a plot canvas. The table measures its texts and draws through the same object, so the
// font the table chooses (size in points, bold) is the font its texts are measured and written in.
#include <string>

#include "plot/engine/canvas.h"
#include "plot/engine/plot_base.h"
#include "util/tables/cell_table.h"

namespace tarvik {

class TTableCanvas final : public TTableDrawing, public TTextMeasure {
 public:
  explicit TTableCanvas(TPlotCanvas& aCanvas, std::string aFontName = "Arial");

  // TTextMeasure: the canvas font (points; the canvas's FontDpi turns them into pixels).
  void SetFont(int size, bool bold) override;
  int FontSize() const override { return fCanvas.Font.Size; }
  bool FontBold() const override { return fCanvas.Font.Bold; }
  int TextWidth(std::string_view text) const override { return fCanvas.TextWidth(text); }
  int TextHeight(std::string_view text) const override { return fCanvas.TextExtent(text).Height; }

  // TTableDrawing: black frame lines one pixel wide, solid fills, black texts.
  void Line(int x1, int y1, int x2, int y2) override;
  void FillRect(const TTableRect& rect, TColor color) override;
  void TextOut(int x, int y, std::string_view text, bool opaque, TColor background) override;

  TPlotCanvas& Canvas() const { return fCanvas; }

 private:
  TPlotCanvas& fCanvas;
};

// Binds a table to a canvas for screen drawing (bitmap target of the canvas's size): its drawing and metrics
// come from aDrawing, which must outlive the binding.
void AttachTableCanvas(TTableau& aTable, TTableCanvas& aDrawing);

// Draws the table on the report page at the page's current position (XPos, YPos in mm) and moves YPos just below
// it. aTitle (when not empty) is written centred above the table. aScale above 0 is the table's scale; 0 or below
// fits the table to the printable width, times |aScale|. aTypePosX places it: 2 centred on the page, 3 right
// aligned with the margin XPos, 5 centred on XPos, 6 ending at XPos, any other value starting at XPos. The
// table's geometry, target, drawing and metrics are the same afterwards; Scaling keeps the print scale.
void PrintTable(TTableau& aTable, const std::string& aTitle, double aScale, int aTypePosX, TPrintPage& aPage);
// The same with the table's own PrtTitle, Scaling and PrtTypePosX.
void PrintTable(TTableau& aTable, TPrintPage& aPage);

}  // namespace tarvik
