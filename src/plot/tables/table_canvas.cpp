/*
 * Lets a cell table measure and draw itself on a plot canvas, and prints a table by turning it for
 * a moment into one laid out in page pixels. The adapter passes each table call on to the canvas
 * it refers to. Printing saves the table's geometry, drawing and metrics, multiplies the screen
 * layout by one factor, paints, reads the new page position and then puts the saved state back, so
 * its order matters from end to end.
 */
#include "plot/tables/table_canvas.h"

#include <cmath>

#include "plot/engine/plot_styles.h"
#include "util/tables/report_table.h"

namespace tarvik {

TTableCanvas::TTableCanvas(TPlotCanvas& aCanvas, std::string aFontName) : fCanvas(aCanvas) {
  fCanvas.Font.Name = std::move(aFontName);
  fCanvas.Font.Color = kClBlack;
}

void TTableCanvas::SetFont(int size, bool bold) {
  // A size that comes out as 0 or below is raised to one point.
  fCanvas.Font.Size = std::max(size, 1);
  fCanvas.Font.Bold = bold;
}

void TTableCanvas::Line(int x1, int y1, int x2, int y2) {
  fCanvas.Pen = TCanvasPen{kClBlack, 1, TPenStyle::psSolid};
  fCanvas.Line({x1, y1}, {x2, y2});
}

void TTableCanvas::FillRect(const TTableRect& r, TColor color) {
  const TCanvasBrush saved = fCanvas.Brush;
  fCanvas.Brush = TCanvasBrush{static_cast<TPlotColor>(color), TBrushStyle::bsSolid};
  fCanvas.FillRect(r.Left, r.Top, r.Right, r.Bottom);
  fCanvas.Brush = saved;
}

void TTableCanvas::TextOut(int x, int y, std::string_view text, bool opaque, TColor background) {
  if (text.empty()) return;
  fCanvas.Font.Color = kClBlack;
  fCanvas.TransparentText = !opaque;
  fCanvas.TextBackColor = static_cast<TPlotColor>(background);
  fCanvas.TextOut(x, y, text, 0);
  // Put back to transparent, so an opaque text does not carry its background over to what is
  // written next.
  fCanvas.TransparentText = true;
}

void AttachTableCanvas(TTableau& t, TTableCanvas& d) {
  t.SetTabMode(tmBitMap, d.Canvas().Width(), d.Canvas().Height());
  t.Drawing = &d;
  t.SetTextMeasure(&d);
  // Comes last, once the target size and the metrics of this canvas are in place.
  t.InitDimTab();
}

void PrintTable(TTableau& t, const std::string& aTitle, double aScale, int aTypePosX, TPrintPage& p) {
  t.Scaling = TTableau::PrintScaling(aScale, p.DXmmPage, p.MargeG, p.MargeD, t.PageX);
  t.PrtTypePosX = aTypePosX;
  t.PrtTitle = aTitle;
  PrintTable(t, p);
}

void PrintTable(TTableau& t, TPrintPage& p) {
  if (p.Canvas == nullptr || p.DimPixPr <= 0) return;
  auto* dyn = dynamic_cast<TDynamicReportTable*>(&t);
  // A table whose layout is stale is laid out on its screen geometry first: the print rescales that layout.
  if (dyn != nullptr && dyn->NeedFormat()) dyn->Format();
  // The scale is a divisor below, so it must be above 0 from here on.
  if (t.Scaling <= 0) t.Scaling = 1;

  const TTableGeometry saved = t.SaveGeometry();
  TTableDrawing* const savedDrawing = t.Drawing;
  TTextMeasure* const savedMeasure = &t.Measure();
  const int savedFontSize = savedMeasure->FontSize();
  const bool savedBold = savedMeasure->FontBold();

  // Taken before the adapter is built, because its constructor already changes the font's name and
  // colour.
  const TCanvasFont savedFont = p.Canvas->Font;
  TTableCanvas page(*p.Canvas);
  t.TablMode = tmPrint;
  t.Drawing = &page;
  t.SetTextMeasure(&page);
  t.PrintON = true;

  // Millimetres of table per page pixel. With pixels of 0.1 mm and a scale of 0.5 this is 0.2, so
  // a 100 mm table takes 500 pixels, which are 50 mm on the page.
  t.DimPixPrEff = p.DimPixPr / t.Scaling;
  t.WClient = RoundEven(t.PageX / t.DimPixPrEff);
  t.HClient = RoundEven(t.PageY / t.DimPixPrEff);
  t.EchellePr = kTablePageFactor / t.DimPixPrEff;

  const double widthMm = t.WClient * p.DimPixPr;
  p.XPos = TTableau::PrintPlaceX(t.PrtTypePosX, p.DXmmPage, widthMm, p.XPos);
  t.XClient = RoundEven(p.XPos / p.DimPixPr);
  t.YClient = RoundEven(p.YPos / p.DimPixPr);

  if (!t.PrtTitle.empty()) {
    page.SetFont(t.FontSizeT(RoundEven(t.FontSizeStd * 1.3)), true);
    const int w = page.TextWidth(t.PrtTitle);
    page.TextOut(t.XClient + t.WClient / 2 - (w + 1) / 2, t.YClient, t.PrtTitle, false, kTableDefaultColor);
    // The title's 8 mm shrink with the table, in millimetres here and in pixels on the next line:
    // at scale 0.5, 4 mm.
    p.YPos += 8 * t.Scaling;
    t.YClient += RoundEven(8 / t.DimPixPrEff);
  }

  // The whole geometry in the page's pixels.
  const double e = t.EchellePr;
  auto rd = [e](int v) { return RoundEven(v * e); };
  t.XT = rd(t.XT);
  t.YT = rd(t.YT);
  t.WT = rd(t.WT);
  t.HT = rd(t.HT);
  t.Interligne = static_cast<int>(std::trunc(t.Interligne * e));
  for (std::vector<TCellule>* cells : {&t.Colonne, &t.Ligne})
    for (TCellule& c : *cells) {
      c.PosText = rd(c.PosText);
      c.Debut = rd(c.Debut);
      c.Fin = rd(c.Fin);
      c.Dimension = static_cast<int>(std::trunc(c.Dimension * e));
      c.Cadre = std::max(c.Cadre, 0);
      c.MaxWidth = 0;
    }
  for (int k = 1; k <= 20; ++k) {
    t.XP[k] = rd(t.XP[k]);
    t.YP[k] = rd(t.YP[k]);
  }
  if (t.Ligne.size() > 1) t.Ligne.back().Dimension = 0;
  // The frame extents and the client size are refitted on the printed widths (the frame lines run from the
  // table's own top and left edges again).
  t.SetupCadres(6);

  t.ClearFond = false;
  t.Paint();
  t.ClearFond = true;
  // Read before the geometry is restored: until then the client position and height are in page
  // pixels.
  p.YPos = (t.YClient + t.HClient) * p.DimPixPr;
  t.PrintON = false;

  p.Canvas->Font = savedFont;
  t.RestoreGeometry(saved);
  t.Drawing = savedDrawing;
  t.SetTextMeasure(savedMeasure);
  // The old metrics object gets its own size and weight back, as they were before the print.
  savedMeasure->SetFont(savedFontSize, savedBold);
  if (dyn == nullptr) t.SetupCadres(6);
}

}  // namespace tarvik
