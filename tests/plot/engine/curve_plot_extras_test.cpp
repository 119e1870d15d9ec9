// The day scroll range, the compass rose and the diagnostic text of the curve plot.
#include <gtest/gtest.h>

#include "plot_fixture.h"
#include "util/text/dates.h"

namespace tarvik::test {
namespace {

using CurvePlotExtras = PlotTest;

TEST_F(CurvePlotExtras, DayScrollRange) {
  Make();
  TScrollRange bar;
  bar.Max = 400;
  plot->JoursScrollB = &bar;
  plot->DateDebD = MakeTDate(90, 1, 1, 0, 0, 0);
  plot->DateFinD = MakeTDate(90, 12, 31, 0, 0, 0);
  plot->SetJoursScrollB();  // not a window plot: nothing
  EXPECT_EQ(bar.Min, 1);
  plot->PlotMode = tPlotMode::pmForm;
  plot->NJoursPl = 10;
  plot->SetJoursScrollB();
  EXPECT_EQ(bar.Min, 1);
  EXPECT_EQ(bar.Max, 1 + 364 - 10 + 1);
  EXPECT_EQ(bar.LargeChange, 10);
  EXPECT_TRUE(bar.Visible);
  plot->NJoursPl = 365;
  plot->SetJoursScrollB();
  EXPECT_EQ(bar.LargeChange, 7);
}

TEST_F(CurvePlotExtras, CompassRose) {
  Make();
  plot->DrawCompass(80, 60, 20, 0, 0);
  EXPECT_EQ(canvas->OfKind(TRecordedKind::rkPolygon).size(), 8u);  // two halves of four arrows
  EXPECT_EQ(canvas->OfKind(TRecordedKind::rkText).size(), 4u);
  // The east arrow's tip lies aSize to the right of the centre.
  bool tip = false;
  for (const auto* p : canvas->OfKind(TRecordedKind::rkPolygon))
    for (const TPixPoint& q : p->Points) tip |= q == TPixPoint{plot->XPix(100), plot->YPix(60)};
  EXPECT_TRUE(tip);
}

TEST_F(CurvePlotExtras, DisplayStr) {
  Make();
  plot->NPlotVal[2] = 2;
  plot->GetMemVal(2);
  plot->XPl[2] = {1, 2};
  plot->YPl[2] = {3, 4};
  plot->TitC[2] = "c";
  EXPECT_EQ(plot->DisplayStr(3, 2, 0),
            "Courbe no 2, NVal = 2, TitC = c\r\nNoP = 1, X = 1.000, Y = 3.000, X*Y = 3.000\r\n"
            "NoP = 2, X = 2.000, Y = 4.000, X*Y = 8.000");
  EXPECT_EQ(plot->DisplayStr(0, 2, 0), "");
}

}  // namespace
}  // namespace tarvik::test
