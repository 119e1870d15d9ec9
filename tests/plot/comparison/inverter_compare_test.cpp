// Measured inverter behaviour against an inverter's model, figures by hand: a linear profile of 95 % from 1 kW on,
// two inverters, the hours that count, the statistics (the efficiency only above the threshold), the drag of the
// profile's points held between their neighbours, and the fit on at most 8000 hours.
#include "plot/comparison/inverter_compare.h"

#include <gtest/gtest.h>

#include "base/objects/obj_pv.h"
#include "components/converters/converter.h"
#include "common/linear_inverter.h"
#include "util/core/texts.h"
#include "plot/engine/plot_axis.h"
#include "plot/engine/recording_canvas.h"
#include "util/math/profile.h"

namespace tarvik {
namespace {

// One hour of p W on each of n inverters, in MJ.
double MJ(double p, int n = 2) { return p * n * 0.0036; }

struct InverterCompareFixture : ::testing::Test {
  TObjPV owner{pvGInverter, nullptr};
  TConverter conv{&owner};
  TEffOnduleurPlot plot{tPlotMode::pmBitMap, 5};
  void SetUp() override {
    // 0 at 20 W, 950 W at 1 kW, 1900 W at 2 kW: 95 % from 1 kW on.
    ASSERT_TRUE(test::MakeLinearConverter(conv));
    plot.Converter = &conv;
    plot.NInverter = 2;
    plot.Mult = 3.6;  // kWh
  }
};

TEST_F(InverterCompareFixture, TheHoursThatCountAndTheStatistics) {
  // 1500 W each at 90 % measured against the model's 95 %; an hour without output; an hour of 10 W in all; an hour
  // of 15 W each (below the 20 W threshold: the model gives 0) with 7.5 W out.
  plot.EArr = {MJ(1500), MJ(1000), 10 * 0.0036, MJ(15)};
  plot.EOut = {MJ(1350), 0, 5 * 0.0036, MJ(7.5)};
  plot.Compute();
  ASSERT_EQ(plot.NPlotVal[1], 2);
  // x: kWh of both inverters in the hour; y: measured - model efficiency.
  EXPECT_NEAR(plot.XPl[1][0], 3.0, 1e-6);
  EXPECT_NEAR(plot.YPl[1][0], 90 - 95, 1e-4);
  EXPECT_NEAR(plot.YPl[1][1], 50 - 0, 1e-4);
  EXPECT_EQ(plot.Stats.NEff, 1);
  EXPECT_NEAR(plot.Stats.EffMean, -5, 1e-9);
  // Output errors: (2.7 - 2.85) kWh and 0.015 kWh: mean -0.0675, spread 0.0825.
  ASSERT_EQ(plot.Stats.NOut, 2);
  EXPECT_NEAR(plot.Stats.OutMean, -0.0675, 1e-9);
  EXPECT_NEAR(plot.Stats.OutSigma, 0.0825, 1e-9);
  // The text block: the inverters and their name, then the two differences (2 decimals).
  plot.InverterTitle = "Lin 2 kW";
  const std::vector<std::string> lines = plot.StatLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "2 " + T("Inverters") + "  Lin 2 kW");
  EXPECT_EQ(lines[1], T("ErrorMbeRmse", {T("Efficiency"), "-5.00", "0.00"}, toCapital));
  EXPECT_EQ(lines[2], T("ErrorMbeRmse", {"EOut " + T("Inv_short"), "-0.07", "0.08"}, toCapital) + " kWh");
  // Measured output alone (type 2): the hour's output in kWh, no statistics.
  plot.TypePlot = 2;
  plot.Compute();
  EXPECT_NEAR(plot.YPl[1][0], 2.7, 1e-6);
  EXPECT_EQ(plot.Stats.NOut, 0);
}

TEST_F(InverterCompareFixture, ADraggedPointIsHeldBetweenItsNeighboursAndChangesTheModel) {
  plot.TypePlot = 4;
  struct TCase {
    int No;
    double X, Y;        // display: kWh of both inverters
    double In, Out;     // W of one inverter, held
  };
  for (const TCase& c : {TCase{3, 5.0, 6.0, 2501, 2501},    // the last: 1 W above the pointer, output at most its input
                         TCase{3, 1.0, 0.5, 1001, 250},     // input above the point before
                         TCase{2, 1.6, 1.8, 800, 800},      // between its neighbours: under the pointer
                         TCase{2, 3.0, 1.8, 1000, 900},     // input below the point after (1001 - 1)
                         TCase{1, 1.8, 1.5, 899, 0.8 * 900}}) {  // the first: 1 W below the pointer, output at most 0.8 x the second's
    ASSERT_TRUE(plot.DragPoint(c.No, c.X, c.Y)) << c.No;
    EXPECT_NEAR(conv.ProfilPIO->P(c.No).X, c.In, 1e-9) << c.No << " " << c.X;
    EXPECT_NEAR(conv.ProfilPIO->P(c.No).Y, c.Out, 1e-9) << c.No << " " << c.X;
  }
  EXPECT_TRUE(plot.Modified);
  // The model follows the profile: 1000.5 W each, between (1000, 900) and (1001, 250).
  EXPECT_NEAR(conv.POutBrute(1000.5, clLim, 0, 0), 575, 1e-6);
  EXPECT_FALSE(plot.DragPoint(4, 1, 1));
}

TEST_F(InverterCompareFixture, TheFitTakesAtMost8000HoursAndKeepsTheProfileSound) {
  plot.EArr.clear();
  plot.EOut.clear();
  for (int i = 0; i < 9000; ++i) {
    const double p = 100 + (i % 19) * 100.0;
    plot.EArr.push_back(MJ(p));
    plot.EOut.push_back(MJ(0.9 * p));
  }
  EXPECT_EQ(plot.AdjustInverter(), 8000);
  EXPECT_TRUE(plot.Modified);
  const TProfile& p = *conv.ProfilPIO;
  for (int k = 1; k <= p.NPtsEff; ++k) EXPECT_LE(p.P(k).Y, p.P(k).X) << k;
  EXPECT_LE(p.P(1).Y, 0.8 * p.P(2).Y);
  // 90 % measured everywhere: the model fitted in five passes gives it back at 1 kW within 1.5 %.
  EXPECT_NEAR(conv.POutBrute(1000, clLim, 0, 0), 900, 13.5);
}

TEST_F(InverterCompareFixture, TheNominalPointIsWhereTheModelGivesTheNominalOutput) {
  for (const int type : {3, 4}) {
    plot.TypePlot = type;
    double x = 0, y = 0;
    ASSERT_TRUE(plot.NominalPoint(x, y)) << type;
    // 2 kW out of each of the two inverters; the input that gives it, back through the model.
    EXPECT_NEAR(conv.POutBrute(plot.PInNom, clLim, 0, 0), 2000, 1e-3);
    EXPECT_NEAR(x, plot.PInNom * 2 / 1000, 1e-9);
    EXPECT_NEAR(y, type == 4 ? 4.0 : 2000 * 100 / plot.PInNom, 1e-9) << type;
  }
  plot.TypePlot = 5;
  double x = 0, y = 0;
  EXPECT_FALSE(plot.NominalPoint(x, y));
}

TEST_F(InverterCompareFixture, ThePaintPlacesTheNominalTextTheStatisticsAndKeepsAScaleSetByHand) {
  // 80 % at 100 W each up to 99 % at 2 kW: the model's 95 % plateau lies inside the efficiency scale.
  for (double p = 100; p <= 2000; p += 100) {
    plot.EArr.push_back(MJ(p));
    plot.EOut.push_back(MJ((0.8 + 0.19 * p / 2000) * p));
  }
  TRecordingCanvas canvas(800, 500);
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  struct TCase {
    int Type;
    bool Right;  // the statistics at the top right
  };
  int bx = -1, by = -1;
  for (const TCase c : {TCase{3, true}, TCase{4, false}, TCase{5, true}}) {
    canvas.Items.clear();
    plot.TypePlot = c.Type;
    plot.OnStatBlockPlaced = [&](int aX, int aY) { bx = aX, by = aY; };
    plot.Paint();
    // The error graph's Y axis names the difference, the others the quantity.
    EXPECT_EQ(plot.AxeY->Title.starts_with(T("InvCompPlotYAxis3")), c.Type == 5) << c.Type;
    EXPECT_TRUE(plot.AxeY->Title.ends_with(c.Type == 4 ? "  " + plot.UnitName : std::string("  %"))) << c.Type;
    EXPECT_EQ(plot.AxeX->Title, T("InvCompPlotXAxis") + "  " + plot.UnitName);
    // The hours' points are small dots, the profile's a little larger.
    for (const TRecordedPrimitive* e : canvas.OfKind(TRecordedKind::rkEllipse)) {
      const double mm = (e->Points[1].X - e->Points[0].X) * plot.DimPixX;
      EXPECT_LE(mm, (e->Pen.Color == kClBlack ? 2 * 0.7 : 2 * 0.8) + 2 * plot.DimPixX) << c.Type;
    }
    const std::string first = plot.StatLines().back();
    const TRecordedPrimitive* stat = nullptr;
    const TRecordedPrimitive* pnom = nullptr;
    for (const TRecordedPrimitive* t : canvas.OfKind(TRecordedKind::rkText)) {
      if (t->Text == first) stat = t;
      if (t->Text == T("PNom")) pnom = t;
    }
    ASSERT_NE(stat, nullptr) << c.Type;
    const int midX = plot.XPix(plot.MargeX + plot.CadreX / 2);
    EXPECT_EQ(stat->Points[0].X > midX, c.Right) << c.Type;
    // In the frame's upper half, and the button's place below its last line.
    EXPECT_LT(stat->Points[0].Y, plot.YPix(plot.MargeY + plot.CadreY / 2)) << c.Type;
    EXPECT_EQ(bx, stat->Points[0].X) << c.Type;
    EXPECT_GT(by, stat->Points[0].Y) << c.Type;
    // The nominal point is named 4 mm above itself on the model graphs only.
    double nx = 0, ny = 0;
    if (plot.NominalPoint(nx, ny)) {
      ASSERT_NE(pnom, nullptr) << c.Type;
      const int dotY = plot.YPix(plot.AxeY->ValObj(ny));
      EXPECT_LT(pnom->Points[0].Y, dotY - static_cast<int>(3 / plot.DimPixY)) << c.Type;
    } else {
      EXPECT_EQ(pnom, nullptr) << c.Type;
    }
  }
  // An X scale set by hand outlives a change of type; Y scales itself again for the new quantity.
  plot.AxeX->SetAxe = 0;
  plot.AxeX->ValMin = 0;
  plot.AxeX->ValMax = 10;
  plot.AxeY->SetAxe = 0;
  plot.AxeY->ValMin = -50;
  plot.AxeY->ValMax = 50;
  plot.TypePlot = 4;
  plot.Paint();
  EXPECT_EQ(plot.AxeX->ValMax, 10);
  EXPECT_EQ(plot.AxeY->SetAxe, kSetAxeAll);
  EXPECT_GT(plot.AxeY->ValMax, 3.0);  // the outputs, up to about 4 kWh
  EXPECT_LT(plot.AxeY->ValMax, 10.0);
  // Printing leaves the button where it is.
  bool called = false;
  plot.OnStatBlockPlaced = [&](int, int) { called = true; };
  plot.PrintON = true;
  plot.Paint();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tarvik
