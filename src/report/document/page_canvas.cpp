#include "report/document/page_canvas.h"

namespace tarvik {

TPageCanvas::TPageCanvas(int width, int height, TPlotCanvas* aMeasure)
    : fMeasure(aMeasure), fWidth(width), fHeight(height) {}

TPageItem& TPageCanvas::Add(TPageItemKind kind) {
  TPageItem& it = fItems.emplace_back();
  it.Kind = kind;
  it.Pen = Pen;
  it.Brush = Brush;
  it.Font = Font;
  it.FontDpi = FontDpi;
  it.TransparentText = TransparentText;
  it.TextBackColor = TextBackColor;
  return it;
}

void TPageCanvas::Line(TPixPoint a, TPixPoint b) { Add(TPageItemKind::pkLine).Points = {a, b}; }
void TPageCanvas::Polyline(std::span<const TPixPoint> points) {
  Add(TPageItemKind::pkPolyline).Points.assign(points.begin(), points.end());
}
void TPageCanvas::Polygon(std::span<const TPixPoint> points) {
  Add(TPageItemKind::pkPolygon).Points.assign(points.begin(), points.end());
}
void TPageCanvas::FillRect(int x1, int y1, int x2, int y2) { Add(TPageItemKind::pkFillRect).Points = {{x1, y1}, {x2, y2}}; }
void TPageCanvas::Ellipse(int x1, int y1, int x2, int y2) { Add(TPageItemKind::pkEllipse).Points = {{x1, y1}, {x2, y2}}; }
void TPageCanvas::SetPixel(int x, int y, TPlotColor color) {
  TPageItem& it = Add(TPageItemKind::pkPixel);
  it.Points = {{x, y}};
  it.PixelColor = color;
}
void TPageCanvas::TextOut(int x, int y, std::string_view text, int angleDeg) {
  TPageItem& it = Add(TPageItemKind::pkText);
  it.Points = {{x, y}};
  it.Text = std::string(text);
  it.Angle = angleDeg;
}

TTextSize TPageCanvas::TextExtent(std::string_view text) {
  if (fMeasure != nullptr) {
    fMeasure->Font = Font;
    fMeasure->FontDpi = FontDpi;
    return fMeasure->TextExtent(text);
  }
  const int h = FontPixelHeight(Font.Size, FontDpi);
  return {static_cast<int>(text.size()) * h / 2, h};
}

void TPageCanvas::DrawImage(int x1, int y1, int x2, int y2, const TPlotImage& image) {
  TPageItem& it = Add(TPageItemKind::pkImage);
  it.Points = {{x1, y1}, {x2, y2}};
  it.Image = std::make_shared<const TPlotImage>(image);
}
void TPageCanvas::SetClip(int x1, int y1, int x2, int y2) { Add(TPageItemKind::pkClip).Points = {{x1, y1}, {x2, y2}}; }
void TPageCanvas::ClearClip() { Add(TPageItemKind::pkClearClip); }

std::vector<std::string> TPageCanvas::Texts() const {
  std::vector<std::string> r;
  for (const TPageItem& it : fItems)
    if (it.Kind == TPageItemKind::pkText) r.push_back(it.Text);
  return r;
}

const TPageItem* TPageCanvas::FindText(std::string_view text) const {
  for (const TPageItem& it : fItems)
    if (it.Kind == TPageItemKind::pkText && it.Text == text) return &it;
  return nullptr;
}

void ReplayPage(const TPageCanvas& aPage, TPlotCanvas& t) {
  t.FontDpi = aPage.FontDpi;
  for (const TPageItem& it : aPage.Items()) {
    t.Pen = it.Pen;
    t.Brush = it.Brush;
    t.Font = it.Font;
    t.FontDpi = it.FontDpi;
    t.TransparentText = it.TransparentText;
    t.TextBackColor = it.TextBackColor;
    const auto& p = it.Points;
    switch (it.Kind) {
      case TPageItemKind::pkLine: t.Line(p[0], p[1]); break;
      case TPageItemKind::pkPolyline: t.Polyline(p); break;
      case TPageItemKind::pkPolygon: t.Polygon(p); break;
      case TPageItemKind::pkFillRect: t.FillRect(p[0].X, p[0].Y, p[1].X, p[1].Y); break;
      case TPageItemKind::pkEllipse: t.Ellipse(p[0].X, p[0].Y, p[1].X, p[1].Y); break;
      case TPageItemKind::pkPixel: t.SetPixel(p[0].X, p[0].Y, it.PixelColor); break;
      case TPageItemKind::pkText: t.TextOut(p[0].X, p[0].Y, it.Text, it.Angle); break;
      case TPageItemKind::pkImage:
        if (it.Image) t.DrawImage(p[0].X, p[0].Y, p[1].X, p[1].Y, *it.Image);
        break;
      case TPageItemKind::pkClip: t.SetClip(p[0].X, p[0].Y, p[1].X, p[1].Y); break;
      case TPageItemKind::pkClearClip: t.ClearClip(); break;
    }
  }
}

}  // namespace tarvik
