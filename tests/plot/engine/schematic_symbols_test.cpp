// Schematic symbols: outlines, leads, fills and the turns of the orientation bits.
#include <gtest/gtest.h>

#include "plot_fixture.h"

namespace tarvik::test {
namespace {

using SchematicSymbols = PlotTest;

TEST_F(SchematicSymbols, BoxWithLeads) {
  Make();
  plot->Symbole(11, 0, TLineFmt::lfSingle, TLineFmt::lfSingle, true, 50, 50, 0, 0, 10, 6, 0, 4, 0, 3, 0xFF, 0xFF00);
  const auto lines = canvas->OfKind(TRecordedKind::rkLine);
  ASSERT_EQ(lines.size(), 2u);  // the two leads, drawn in the second colour
  EXPECT_EQ(lines[0]->Pen.Color, 0xFF00u);
  const double yc = plot->YObjP(plot->YPix(50));
  EXPECT_EQ(lines[0]->Points[1].Y, plot->YPix(yc + 3 + 4));  // from the top up by H1
  const auto box = canvas->OfKind(TRecordedKind::rkPolyline);
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(box[0]->Points.size(), 5u);
  EXPECT_EQ(box[0]->Pen.Color, 0xFFu);
}

// A switch turned a quarter clockwise: its lower contact moves from below the centre to its left.
TEST_F(SchematicSymbols, SwitchTurnedQuarterClockwise) {
  Make();
  plot->Symbole(21, 1, TLineFmt::lfSingle, TLineFmt::lfSingle, true, 50, 50, 0, 0, 10, 8, 0, 0, 0, 0, 0, 0);
  const auto dots = canvas->OfKind(TRecordedKind::rkEllipse);
  ASSERT_EQ(dots.size(), 2u);
  const int cx = (dots[0]->Points[0].X + dots[0]->Points[1].X) / 2;
  const int cy = (dots[0]->Points[0].Y + dots[0]->Points[1].Y) / 2;
  const double xc = plot->XObjP(plot->XPix(50)), yc = plot->YObjP(plot->YPix(50));
  EXPECT_NEAR(cx, plot->XPix(xc - 4), 1);
  EXPECT_NEAR(cy, plot->YPix(yc), 1);
}

TEST_F(SchematicSymbols, FilledTriangleAndUnknownKind) {
  Make();
  plot->Symbole(12, 0, TLineFmt::lfSingle, TLineFmt::lfSingle, true, 50, 50, 0, 0, 10, 6, 0, 0, 0, 0, 0x00FF00, 0);
  const auto fills = canvas->OfKind(TRecordedKind::rkPolygon);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0]->Brush.Color, 0x00FF00u);
  canvas->Clear();
  plot->Symbole(99, 0, TLineFmt::lfSingle, TLineFmt::lfSingle, true, 50, 50, 0, 0, 10, 6, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(canvas->Items.empty());
}

}  // namespace
}  // namespace tarvik::test
