// The hour-definition clock acting as a user: clicks and drags select and clear cells, clicks outside the rings
// do nothing, the total counts each ring as a part of an hour, and the cells are drawn where the clock puts them.
#include "plot/editing/hour_def_plot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plot/engine/plot_axis.h"
#include "plot/engine/recording_canvas.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

class HourDefPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
  }
  void TearDown() override { PlotSettings() = fSaved; }
  // The pixel of a data point.
  int PX(double x) const { return plot.AxeX->ValPixS(x, false); }
  int PY(double y) const { return plot.AxeY->ValPixS(y, false); }
  // A press and release at a data point.
  bool Click(tMouseButton b, double x, double y) {
    const bool changed = plot.OnMouseDown(b, PX(x), PY(y));
    plot.OnMouseUp();
    return changed;
  }
  size_t Polygons() const { return canvas.OfKind(TRecordedKind::rkPolygon).size(); }

  TRecordingCanvas canvas{600, 600};
  THourDefPlot plot{tPlotMode::pmBitMap, true};
  TPlotSettings fSaved;
};

TEST_F(HourDefPlotTest, HoursAndRingsOfDataPoints) {
  struct Case {
    double x, y;
    int hour, ring;
  };
  const Case cases[] = {
      {0.0, -1.1, 0, 1},  // straight down: hour 0, inner ring
      {-1.3, 0.0, 6, 2},  // left: hour 6, outer ring
      {0.0, 1.05, 12, 1},
      {1.25, 0.0, 18, 2},
      {0.5, 0.0, 18, 0},  // inside the centre disc
      {0.0, -1.5, 0, 0},  // outside the outer circle
      // Half past one: 1.5 h clockwise from the bottom, towards the left.
      {-1.1 * std::sin(1.5 * M_PI / 12), -1.1 * std::cos(1.5 * M_PI / 12), 1, 1},
      // The last quarter of the day, between the right and the bottom (angles past 3/2 pi from the right): half
      // past 18, 22 and 23 h are in their own hours, not the next one.
      {1.1 * std::cos(1.5 * M_PI - 18.5 * M_PI / 12), 1.1 * std::sin(1.5 * M_PI - 18.5 * M_PI / 12), 18, 1},
      {1.1 * std::cos(1.5 * M_PI - 22.5 * M_PI / 12), 1.1 * std::sin(1.5 * M_PI - 22.5 * M_PI / 12), 22, 1},
      {1.1 * std::cos(1.5 * M_PI - 23.5 * M_PI / 12), 1.1 * std::sin(1.5 * M_PI - 23.5 * M_PI / 12), 23, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plot.NoHour(c.x, c.y), c.hour) << c.x << "," << c.y;
    EXPECT_EQ(plot.NoValPH(c.x, c.y), c.ring) << c.x << "," << c.y;
  }
}

TEST_F(HourDefPlotTest, ClicksSelectAndClearCells) {
  EXPECT_TRUE(Click(tMouseButton::mbLeft, 0.0, -1.1));
  EXPECT_TRUE(plot.IsSelected(1, 0));
  EXPECT_TRUE(Click(tMouseButton::mbLeft, -1.3, 0.0));
  EXPECT_TRUE(plot.IsSelected(2, 6));
  // A left click on a selected cell, a right click on a clear one, the centre and the outside change nothing.
  EXPECT_FALSE(Click(tMouseButton::mbLeft, 0.0, -1.1));
  EXPECT_FALSE(Click(tMouseButton::mbRight, 0.0, 1.1));
  EXPECT_FALSE(Click(tMouseButton::mbLeft, 0.1, 0.2));
  EXPECT_FALSE(Click(tMouseButton::mbLeft, 0.0, 1.6));
  EXPECT_FALSE(Click(tMouseButton::mbMiddle, 0.0, 1.1));
  EXPECT_EQ(plot.HoursDef[1], 1u);
  EXPECT_EQ(plot.HoursDef[2], 1u << 6);
  EXPECT_TRUE(Click(tMouseButton::mbRight, 0.0, -1.1));
  EXPECT_EQ(plot.HoursDef[1], 0u);
  // A move without a button held does nothing.
  EXPECT_FALSE(plot.OnMouseMove(PX(0.0), PY(1.1)));
}

TEST_F(HourDefPlotTest, DraggingAcrossHoursSelectsEachCell) {
  // Hours 8 to 11 of the inner ring: from the middle of hour 8 round to the middle of hour 11, every 0.25 h.
  auto at = [](double h) {
    const double a = -M_PI / 2 - h * M_PI / 12;  // clockwise from the bottom
    return std::pair{1.1 * std::cos(a), 1.1 * std::sin(a)};
  };
  auto [x0, y0] = at(8.5);
  ASSERT_TRUE(plot.OnMouseDown(tMouseButton::mbLeft, PX(x0), PY(y0)));
  for (double h = 8.75; h <= 11.5; h += 0.25) {
    auto [x, y] = at(h);
    plot.OnMouseMove(PX(x), PY(y));
  }
  plot.OnMouseUp();
  EXPECT_EQ(plot.HoursDef[1], 0xFu << 8);
  // Released: moving on changes nothing.
  auto [x, y] = at(14.5);
  EXPECT_FALSE(plot.OnMouseMove(PX(x), PY(y)));
}

TEST_F(HourDefPlotTest, TotalCountsPartsOfHours) {
  plot.HoursDef[1] = 0b111;
  EXPECT_DOUBLE_EQ(plot.NHoursDef(), 1.5);  // two rings: half an hour each
  plot.HoursDef[2] = 0b1;
  EXPECT_DOUBLE_EQ(plot.NHoursDef(), 2.0);
  plot.NValPerHour = 1;
  EXPECT_DOUBLE_EQ(plot.NHoursDef(), 3.0);  // the second ring no longer counts
  plot.NValPerHour = 2;
  plot.HoursDef[2] = 0;
  canvas.Items.clear();
  plot.Paint();
  EXPECT_NE(canvas.FindText(T("Total") + " 1.5 H"), nullptr);
  for (int h : {0, 3, 6, 9, 12, 15, 18, 21})
    EXPECT_NE(canvas.FindText(std::to_string(h) + T("HourShort", toCapital)), nullptr) << h;
}

TEST_F(HourDefPlotTest, CellsDrawnInTheirColoursAndPlaces) {
  plot.HoursDef[1] = 1u << 12;
  canvas.Items.clear();
  plot.Paint();
  const auto polys = canvas.OfKind(TRecordedKind::rkPolygon);
  ASSERT_EQ(polys.size(), 48u);  // two rings of 24 cells
  int selected = 0;
  for (const TRecordedPrimitive* p : polys) {
    if (p->Brush.Color != plot.ColorSel) {
      EXPECT_EQ(p->Brush.Color, plot.ColorUnsel);
      continue;
    }
    ++selected;
    // The cell of hour 12 lies at the top, between the inner circle and the next one, straddling x = 0 from its
    // left (hour 12 starts at the top and runs clockwise, to the right).
    ASSERT_EQ(p->Points.size(), 4u);
    for (const TPixPoint& q : p->Points) {
      const double x = plot.AxeX->ValSujP(q.X), y = plot.AxeY->ValSujP(q.Y);
      EXPECT_GT(y, 0.95);
      EXPECT_LT(y, 1.25);
      EXPECT_GE(x, -0.02);
      EXPECT_LT(x, 0.35);
    }
  }
  EXPECT_EQ(selected, 1);
  // The clock is round: equal scales on both axes.
  EXPECT_NEAR(plot.AxeX->ValPixS(1.4, false) - plot.AxeX->ValPixS(0, false),
              plot.AxeY->ValPixS(0, false) - plot.AxeY->ValPixS(1.4, false), 1.5);
  // Four rings of 0.1 change the geometry and the count of cells.
  plot.NValPerHour = 4;
  plot.RadiusInc = 0.1;
  canvas.Items.clear();
  plot.Paint();
  EXPECT_EQ(Polygons(), 96u);
  EXPECT_EQ(plot.NoValPH(0, 1.35), 4);
}

}  // namespace
}  // namespace tarvik
