// Texts, clipped lines, dashed curves, frame clipping, shapes and point symbols of the plot base, checked on the
// recording canvas (fixed font: a size-10 style is 8 points, 11 pixels high, 5 pixels per character).
#include <gtest/gtest.h>

#include "plot/engine/geometry_plot.h"
#include "plot_fixture.h"

namespace tarvik::test {
namespace {

using PlotDrawing = PlotTest;

std::vector<TPixPoint> AllLinePoints(const TRecordingCanvas& c) {
  std::vector<TPixPoint> r;
  for (const auto& p : c.Items)
    if (p.Kind == TRecordedKind::rkLine || p.Kind == TRecordedKind::rkPolyline)
      r.insert(r.end(), p.Points.begin(), p.Points.end());
  return r;
}

TEST_F(PlotDrawing, TextAnchoredByStyle) {
  Make();
  TStyleText st;
  st.X = 50, st.Y = 30;  // pixel (189, 367)
  struct Case {
    int posHor, posVer, dir;
    TPixPoint at;
  };
  // "ABCD": W = 20, H = 11. Centred: 10 left and 5 up (H div 2); bottom-anchored: 2 x (H div 2) = 10 up;
  // upwards text: H div 2 left and W div 2 down.
  const Case cases[] = {{1, 1, 0, {179, 362}}, {0, 0, 0, {189, 357}}, {2, 2, 0, {169, 367}}, {1, 1, 90, {184, 377}}};
  for (const Case& c : cases) {
    canvas->Clear();
    st.PosHor = c.posHor, st.PosVer = c.posVer, st.Dir = c.dir;
    plot->TextOutmm(0, 0, "ABCD", st);
    ASSERT_EQ(canvas->Items.size(), 1u);
    EXPECT_EQ(canvas->Items[0].Points[0], c.at) << c.posHor << c.posVer << c.dir;
    EXPECT_EQ(canvas->Items[0].Angle, c.dir);
  }
  canvas->Clear();
  st.PosHor = st.PosVer = 1, st.Dir = 0;
  plot->TextOutmm(-5, 20, "ABCD", st);  // a non-positive X takes the style's
  EXPECT_EQ(canvas->Items[0].Points[0].X, 179);
  canvas->Clear();
  plot->TextOutmm(10, 10, "", st);
  EXPECT_TRUE(canvas->Items.empty());
}

TEST_F(PlotDrawing, LinesClippedToPage) {
  Make();
  plot->LigneObj(-10, 50, 10, 50);
  ASSERT_EQ(canvas->Items.size(), 1u);
  EXPECT_EQ(canvas->Items[0].Points[0], (TPixPoint{0, 291}));
  EXPECT_EQ(canvas->Items[0].Points[1], (TPixPoint{38, 291}));
  canvas->Clear();
  plot->LigneObj(-20, 10, -5, 80);  // wholly left of the page
  EXPECT_TRUE(canvas->Items.empty());
}

TEST_F(PlotDrawing, DashPatternContinuesAcrossCalls) {
  Make();
  const TLineFmtRec dotted = plot->GetLineFmtRec(TLineFmt::lfDottedS);
  EXPECT_NEAR(dotted.Trait[0], 0.5292, 1e-12);
  EXPECT_NEAR(dotted.Trait[1], 0.5292, 1e-12);
  // 10 pieces of 0.5292 mm: 5 dashes.
  const double x1[2] = {10, 10 + 10 * 0.5292}, y1[2] = {50, 50};
  plot->DrawCurve(std::span<const double>(x1), std::span<const double>(y1), 2, true, dotted, 1, 0);
  const auto lines = canvas->OfKind(TRecordedKind::rkLine);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]->Points[0].X, 38);  // 10 mm
  EXPECT_EQ(lines[0]->Points[1].X, 40);  // 10.5292 mm
  // 1.5 dash lengths, then a second call given the phase: it starts with the rest of the gap.
  canvas->Clear();
  const double x2[2] = {10, 10 + 1.5 * 0.5292};
  plot->DrawCurve(std::span<const double>(x2), std::span<const double>(y1), 2, true, dotted, 1, 0);
  const double phase = plot->LinePos;
  EXPECT_NEAR(phase, 1.5 * 0.5292, 1e-4);
  canvas->Clear();
  const double x3[2] = {20, 20 + 2 * 0.5292};
  plot->DrawCurve(std::span<const double>(x3), std::span<const double>(y1), 2, true, dotted, 1, phase);
  const auto cont = canvas->OfKind(TRecordedKind::rkLine);
  ASSERT_FALSE(cont.empty());
  EXPECT_EQ(cont[0]->Points[0].X, RoundEven((20 + 0.5 * 0.5292) / 0.2646));
  EXPECT_EQ(cont[0]->Points[1].X, RoundEven((20 + 1.5 * 0.5292) / 0.2646));
}

TEST_F(PlotDrawing, CurveColourAndWidth) {
  Make();
  canvas->Pen.Color = 0x123456;
  const double x[2] = {10, 20}, y[2] = {10, 10};
  plot->DrawCurve(std::span<const double>(x), std::span<const double>(y), 2, true,
                  plot->GetLineFmtRec(TLineFmt::lfDouble), 1, 0);
  plot->DrawCurve(std::span<const double>(x), std::span<const double>(y), 2, true,
                  plot->GetLineFmtRec(TLineFmt::lfSingle), 0, 0);
  ASSERT_EQ(canvas->Items.size(), 2u);
  EXPECT_EQ(canvas->Items[0].Pen.Color, 0x123456u);  // colour value 1 keeps the pen
  EXPECT_EQ(canvas->Items[0].Pen.Width, 2);
  EXPECT_EQ(canvas->Items[1].Pen.Color, 0u);
  EXPECT_EQ(canvas->Pen.Color, 0x123456u);  // restored
}

TEST_F(PlotDrawing, CurvesClippedToFrame) {
  Make();
  FixAxes(0, 10, 0, 10);
  plot->ClipAxes = 15;
  const double x[3] = {1, 5, 9}, y[3] = {5, 15, 5};  // leaves through the top and comes back
  plot->DrawCurve(std::span<const double>(x), std::span<const double>(y), 3, false,
                  plot->GetLineFmtRec(TLineFmt::lfSingle), 1, 0);
  const int top = plot->AxeY->ValPixS(10, false);
  const auto pts = AllLinePoints(*canvas);
  ASSERT_EQ(pts.size(), 4u);  // two separate pieces
  for (const TPixPoint& p : pts) EXPECT_GE(p.Y, top);
  EXPECT_EQ(pts[1], (TPixPoint{plot->AxeX->ValPixS(3, false), top}));  // cut where y = 10
  // One segment across both sides is cut at the left side only (10.4 lies beyond the frame, within the page).
  canvas->Clear();
  const double xs[2] = {-5, 10.4}, ys[2] = {5, 5};
  plot->DrawCurve(std::span<const double>(xs), std::span<const double>(ys), 2, false,
                  plot->GetLineFmtRec(TLineFmt::lfSingle), 1, 0);
  const auto seg = AllLinePoints(*canvas);
  ASSERT_EQ(seg.size(), 2u);
  EXPECT_EQ(seg[0].X, plot->AxeX->ValPixS(0, false));
  EXPECT_EQ(seg[1].X, plot->AxeX->ValPixS(10.4, false));
}

// A long solid channel is one polyline, not a line call per point.
TEST_F(PlotDrawing, SolidCurveIsOnePolyline) {
  Make(1600, 1000);
  FixAxes(0, 8760, -1, 1);
  std::vector<double> x(8760), y(8760);
  for (int i = 0; i < 8760; ++i) x[i] = i, y[i] = std::sin(i / 100.0);
  plot->DrawCurve(std::span<const double>(x), std::span<const double>(y), 8760, false,
                  plot->GetLineFmtRec(TLineFmt::lfSingle), 1, 0);
  EXPECT_EQ(canvas->Items.size(), 1u);
  EXPECT_EQ(canvas->Items[0].Kind, TRecordedKind::rkPolyline);
}

TEST_F(PlotDrawing, ArcPointCounts) {
  Make();
  EXPECT_EQ(plot->Arc(0, 80, 60, 20, 10, 0, 360), 37);
  const auto poly = canvas->OfKind(TRecordedKind::rkPolyline);
  ASSERT_EQ(poly.size(), 1u);
  EXPECT_EQ(poly[0]->Points.front(), poly[0]->Points.back());  // the last point meets the first
  canvas->Clear();
  EXPECT_EQ(plot->Arc(7, 80, 60, 20, 1, 0, 90), 92);  // 91 on the arc and the centre
  ASSERT_EQ(canvas->OfKind(TRecordedKind::rkPolygon).size(), 1u);
  EXPECT_EQ(canvas->OfKind(TRecordedKind::rkPolygon)[0]->Points.size(), 92u);
  // Two turns at one degree would need 721 points: the resolution is coarsened to the 370 the routine holds.
  canvas->Clear();
  EXPECT_EQ(plot->Arc(0, 80, 60, 20, 1, 0, 720), 370);
  EXPECT_EQ(plot->Arc(3, 80, 60, 20, 0.1, 0, 720), 370);
}

TEST_F(PlotDrawing, SymbolErrorBars) {
  Make();
  canvas->Pen.Color = 0xFF;
  // Square of half side 0.885 mm: the up bar runs from its top to 5 mm above the centre.
  plot->DrawDotObj(4, 1, 50, 50, 1, 5, 0, 0, 0, 0);
  const double yc = plot->YObjP(plot->YPix(50, true));
  const auto lines = canvas->OfKind(TRecordedKind::rkLine);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->Points[0].Y, plot->YPix(yc + 0.885));
  EXPECT_EQ(lines[0]->Points[1].Y, plot->YPix(yc + 5));
  EXPECT_EQ(canvas->OfKind(TRecordedKind::rkPolyline).size(), 1u);
  canvas->Clear();
  plot->DrawDotObj(4, 1, 50, 50, 1, 0.5, 0, 0, 0, 0);  // within the square: no bar
  EXPECT_TRUE(canvas->OfKind(TRecordedKind::rkLine).empty());
  canvas->Clear();
  plot->DrawDotObj(1, 1, 50, 50, 0.1, 0, 0, 0, 0, 0);  // below half a pixel: one pixel whatever the kind
  ASSERT_EQ(canvas->Items.size(), 1u);
  EXPECT_EQ(canvas->Items[0].Kind, TRecordedKind::rkPixel);
  canvas->Clear();
  plot->DrawDotObj(11, 1, 50, 50, 2, 0, 0, 0, 0, 0);  // hollow circle
  ASSERT_EQ(canvas->OfKind(TRecordedKind::rkEllipse).size(), 1u);
  EXPECT_EQ(canvas->OfKind(TRecordedKind::rkEllipse)[0]->Brush.Style, TBrushStyle::bsClear);
}

TEST_F(PlotDrawing, ArrowHeads) {
  Make();
  plot->DrawArrow(50, 50, 0, 20, 2, TLineFmt::lfSingle, 0xFF, 8, 3);
  EXPECT_EQ(canvas->OfKind(TRecordedKind::rkPolyline).size(), 2u);  // a chevron at each end
  canvas->Clear();
  plot->DrawArrow(50, 50, 0, 20, 2, TLineFmt::lfSingle, 0xFF, 8, 0);
  EXPECT_EQ(canvas->Items.size(), 1u);  // the shaft only
}

TEST_F(PlotDrawing, LineFormats) {
  Make();
  EXPECT_EQ(plot->GetLineFmtRec(TLineFmt::lfDottedNTrp).WidthPix, 3);
  EXPECT_NEAR(plot->GetLineFmtRec(TLineFmt::lfDottedNTrp).Trait[1], 4 * 0.2646, 1e-12);
  EXPECT_EQ(plot->GetLineFmtRec(TLineFmt::lfNone), (TLineFmtRec{1, {}}));
  EXPECT_EQ(plot->GetLineFmtRec(TLineFmt::lfSixP).WidthPix, 6);
  // A 0.1 mm pixel: widths grow, dashes keep their length in mm.
  const TLineFmtRec fine = LineFmtRecFor(TLineFmt::lfSingle, 0.1, 0.2646, {});
  EXPECT_EQ(fine.WidthPix, 3);
  EXPECT_EQ(LineFmtRecFor(TLineFmt::lfSixP, 0.1, 0.2646, {}).WidthPix, 16);
  EXPECT_NEAR(LineFmtRecFor(TLineFmt::lfDottedS, 0.1, 0.2646, {}).Trait[0], 0.5292, 1e-12);
  EXPECT_EQ(LineFmtRecFor(TLineFmt::lfSingle, 0.0423, 0.2646, {}).WidthPix, 6);  // 600 dpi printer
  EXPECT_EQ(LineFmtName(TLineFmt::lfDotLineMDbl), "DotLineMDbl");
  EXPECT_EQ(LineFmtName(TLineFmt::lfNone), "");
  EXPECT_EQ(GetLineFmt(6), TLineFmt::lfDotLineL);
  EXPECT_EQ(GetLineFmt(9), TLineFmt::lfSingle);
  EXPECT_EQ(GetNoLineFmt(TLineFmt::lfCustom), 1);
  EXPECT_EQ(GetNoLineFmt(TLineFmt::lfSixP), -1);
}

// The kernel's polygons, segments and points drawn in the axes' units: the fill with the canvas's brush and no pen,
// the closed outline with its pen, the vertex numbers beside the corners; the canvas's pen and brush after.
TEST_F(PlotDrawing, GeometryShapes) {
  constexpr TPlotColor kClRed = 0x0000FF, kClBlue = 0xFF0000, kClGreen = 0x008000;
  Make();
  FixAxes(0, 10, 0, 10);
  TPoly2D sq;
  for (auto [x, y] : {std::pair{1.0, 1.0}, {3.0, 1.0}, {3.0, 3.0}, {1.0, 3.0}}) sq.AddXY(x, y);
  const auto px = [&](double x, double y) { return TPixPoint{plot->AxeX->ValPixS(x, false), plot->AxeY->ValPixS(y, false)}; };
  canvas->Pen.Color = kClRed;
  canvas->Brush.Color = kClBlue;
  Plot(*plot, sq, false, TLineFmt::lfSingle, false, 0, true);
  const auto fills = canvas->OfKind(TRecordedKind::rkPolygon);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]->Points, (std::vector<TPixPoint>{px(1, 1), px(3, 1), px(3, 3), px(1, 3)}));
  EXPECT_EQ(fills[0]->Pen.Style, TPenStyle::psClear);
  EXPECT_EQ(fills[0]->Brush.Color, kClBlue);
  const std::vector<TPixPoint> outline = AllLinePoints(*canvas);
  ASSERT_FALSE(outline.empty());
  EXPECT_EQ(outline.front(), px(1, 1));
  EXPECT_EQ(outline.back(), px(1, 1));  // closed
  for (const auto* l : canvas->OfKind(TRecordedKind::rkPolyline)) EXPECT_EQ(l->Pen.Color, kClRed);
  const auto numbers = canvas->OfKind(TRecordedKind::rkText);
  ASSERT_EQ(numbers.size(), 4u);
  EXPECT_EQ(numbers[2]->Text, "3");
  EXPECT_EQ(canvas->Pen.Color, kClRed);
  EXPECT_EQ(canvas->Pen.Style, TPenStyle::psSolid);

  canvas->Clear();
  Plot(*plot, sq, false, TLineFmt::lfSingle, false, 1, false);  // another motif: the outline alone
  EXPECT_TRUE(canvas->OfKind(TRecordedKind::rkPolygon).empty());

  canvas->Clear();
  FillColor(*plot, sq, kClGreen);
  ASSERT_EQ(canvas->OfKind(TRecordedKind::rkPolygon).size(), 1u);
  EXPECT_EQ(canvas->OfKind(TRecordedKind::rkPolygon)[0]->Brush.Color, kClGreen);
  EXPECT_EQ(canvas->OfKind(TRecordedKind::rkPolygon)[0]->Points[2], px(3, 3));
  EXPECT_EQ(canvas->Brush.Color, kClBlue);

  canvas->Clear();
  Plot(*plot, TSegment2D({2, 2}, {8, 5}), false, TLineFmt::lfSingle);
  const std::vector<TPixPoint> seg = AllLinePoints(*canvas);
  ASSERT_GE(seg.size(), 2u);
  EXPECT_EQ(seg.front(), px(2, 2));
  EXPECT_EQ(seg.back(), px(8, 5));

  canvas->Clear();
  Plot(*plot, TPoint2D(5, 5), false, 1.0, kClGreen, "P1");
  ASSERT_EQ(canvas->OfKind(TRecordedKind::rkText).size(), 1u);
  EXPECT_EQ(canvas->OfKind(TRecordedKind::rkText)[0]->Text, "P1");
  ASSERT_EQ(canvas->OfKind(TRecordedKind::rkEllipse).size(), 1u);
  EXPECT_EQ(canvas->OfKind(TRecordedKind::rkEllipse)[0]->Brush.Color, kClGreen);
  EXPECT_EQ(canvas->Pen.Color, kClRed);

  canvas->Clear();
  Plot(*plot, sq, false, TLineFmt::lfSingle, true, 1, false);  // a dot at each vertex
  EXPECT_EQ(canvas->OfKind(TRecordedKind::rkEllipse).size(), 4u);
}

}  // namespace
}  // namespace tarvik::test
