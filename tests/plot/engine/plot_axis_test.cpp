// Automatic scales, time and polar axes, and the conversions of the plot axes.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "plot_fixture.h"
#include "util/text/dates.h"

namespace tarvik::test {
namespace {

using PlotAxis = PlotTest;

// Channel 1 holding the given x values (and y = x), the X axis graded from them.
tErrorRec ScaleX(TPlotCourbe& p, std::initializer_list<float> xs, tAxeType type = tAxeType::atHoriz) {
  p.NPlotVal[1] = static_cast<int>(xs.size());
  p.GetMemVal(1);
  int i = 0;
  for (float x : xs) p.XPl[1][i] = x, p.YPl[1][i] = x, ++i;
  p.AxeX->SetAxeType(type);
  p.AxeX->SetAxe = kSetAxeAll;
  return p.AxeX->SetAxeValues();
}

struct LinearCase {
  std::initializer_list<float> data;
  double low, up, mainDiv;
  int nSubDiv;
};

TEST_F(PlotAxis, LinearAutoscale) {
  Make();
  // 7.3 / 4 = 1.825 gives a step of 1; 50.2 / 4 = 12.55 gives 10 and Trunc(-0.32 - 0.999999) x 10 = -10.
  const LinearCase cases[] = {{{0.f, 7.3f}, 0, 8, 1, 2}, {{-3.2f, 47.f}, -10, 50, 10, 2}, {{0.f, 0.9f}, 0, 1, 0.2, 2},
                              {{100.f, 260.f}, 100, 260, 20, 2}, {{-47.f, -3.2f}, -50, 0, 10, 2}};
  for (const LinearCase& c : cases) {
    ScaleX(*plot, c.data);
    EXPECT_NEAR(plot->AxeX->ValLow, c.low, 1e-9);
    EXPECT_NEAR(plot->AxeX->ValUp, c.up, 1e-9);
    EXPECT_NEAR(plot->AxeX->MainDiv, c.mainDiv, 1e-12);
    EXPECT_EQ(plot->AxeX->NSubDiv, c.nSubDiv);
  }
}

TEST_F(PlotAxis, NiceSteps) {
  EXPECT_DOUBLE_EQ(NiceStepFromList(1.825, 2, 5, 10, 0), 1);
  EXPECT_DOUBLE_EQ(NiceStepFromList(12.55, 2, 5, 10, 0), 10);
  EXPECT_DOUBLE_EQ(NiceStepFromList(0.06, 2, 5, 10, 0), 0.05);
  EXPECT_DOUBLE_EQ(NiceStepFromList(300, 2, 5, 10, 0), 200);
}

TEST_F(PlotAxis, EmptyRangesAreReportedAndReplaced) {
  Make();
  tErrorRec e = ScaleX(*plot, {5.f, 5.f, 5.f});
  EXPECT_EQ(e.ErrCode, efPLT_NoDataForAxis);
  EXPECT_NEAR(plot->AxeX->ValMax, 6, 1e-9);
  plot->NPlotVal[1] = 0;
  plot->AxeX->SetAxe = kSetAxeAll;
  e = plot->AxeX->SetAxeValues();
  EXPECT_EQ(e.ErrCode, efPLT_NoDataForAxis);  // no value at all: 0 .. 1
  EXPECT_NEAR(plot->AxeX->ValMin, 0, 1e-9);
  EXPECT_NEAR(plot->AxeX->ValMax, 1, 1e-9);
  EXPECT_GT(plot->AxeX->Scale, 0);
}

TEST_F(PlotAxis, ExtensionNeverCrossesZero) {
  Make();
  plot->AxeX->ValExtMin = 0.1;
  plot->AxeX->ValExtMax = 0.1;
  ScaleX(*plot, {0.f, 10.f});
  EXPECT_NEAR(plot->AxeX->ValMin, 0, 1e-12);
  EXPECT_NEAR(plot->AxeX->ValMax, 11, 1e-6);
}

TEST_F(PlotAxis, LogarithmicAutoscale) {
  Make();
  ScaleX(*plot, {3.f, 450.f}, tAxeType::atLogHor);
  EXPECT_NEAR(plot->AxeX->ValLow, 1, 1e-12);
  EXPECT_NEAR(plot->AxeX->ValUp, 500, 1e-9);  // 1000 halved: 500 > 450, 200 is not
  EXPECT_NEAR(plot->AxeX->MainDiv, 3, 1e-12);
  EXPECT_EQ(plot->AxeX->NDivMin, 10);
  EXPECT_NEAR(plot->AxeX->ValObj(1), plot->AxeX->ObjLow, 1e-9);
  EXPECT_NEAR(plot->AxeX->ValObj(500), plot->AxeX->ObjUp, 1e-9);
}

TEST_F(PlotAxis, LogarithmicWithZeroBecomesLinear) {
  Make();
  const tErrorRec e = ScaleX(*plot, {0.f, 450.f}, tAxeType::atLogHor);
  EXPECT_EQ(e.ErrCode, efPLT_LogAxesNegValues);
  EXPECT_EQ(plot->AxeX->AxeType(), tAxeType::atHoriz);
}

// A minimum below 1 keeps a positive lower bound (a zero bound would stop the decades from advancing), and the
// axis can be drawn.
TEST_F(PlotAxis, LogarithmicBelowOneKeepsPositiveBound) {
  Make();
  ScaleX(*plot, {0.05f, 30.f}, tAxeType::atLogHor);
  EXPECT_NEAR(plot->AxeX->ValLow, 0.01, 1e-12);
  EXPECT_NEAR(plot->AxeX->ValUp, 50, 1e-9);
  plot->AxeX->Draw(tAxeDraw::adBottom, tGradSide::gsTop, tLabelSide::lsBottom, false);
  EXPECT_FALSE(canvas->Texts().empty());
  EXPECT_NE(canvas->FindText("0.01"), nullptr);
  EXPECT_NE(canvas->FindText("10"), nullptr);
}

TEST_F(PlotAxis, ValSujInvertsValObj) {
  Make();
  for (tAxeType t : {tAxeType::atHoriz, tAxeType::atLogHor}) {
    ScaleX(*plot, {2.f, 730.f}, t);
    for (double v : {2.0, 17.5, 100.0, 730.0}) EXPECT_NEAR(plot->AxeX->ValSuj(plot->AxeX->ValObj(v)), v, 1e-9 * v);
    EXPECT_NEAR(plot->AxeX->ValObj(plot->AxeX->ValLow), plot->AxeX->ObjLow, 1e-9);
    EXPECT_NEAR(plot->AxeX->ValObj(plot->AxeX->ValUp), plot->AxeX->ObjUp, 1e-9);
  }
}

TEST_F(PlotAxis, TimeAxes) {
  Make();
  TPlotAxe& a = *plot->AxeX;
  // 96 hours become a day axis of 4 days with a step of 1 day.
  a.SetAxeTime(tAxeType::atHours, MakeTDate(90, 3, 1, 0, 0, 0), MakeTDate(90, 3, 5, 0, 0, 0), true);
  EXPECT_EQ(a.AxeType(), tAxeType::atDays);
  EXPECT_NEAR(a.ValMin, 0, 1e-12);
  EXPECT_NEAR(a.ValMax, 4, 1e-12);
  EXPECT_NEAR(a.MainDiv, 1, 1e-12);
  EXPECT_NEAR(a.ValLow, 0, 1e-12);
  EXPECT_NEAR(a.ValUp, 4, 1e-12);
  EXPECT_EQ(a.DateUp, MakeTDate(90, 3, 5, 0, 0, 0));
  EXPECT_EQ(a.SetAxe, 0);
  // Ten days on an hour axis: 240 / 8 = 30 hours, above every entry, gives 24.
  a.SetAxeTime(tAxeType::atHours, MakeTDate(90, 3, 1, 0, 0, 0), MakeTDate(90, 3, 11, 0, 0, 0), false);
  EXPECT_EQ(a.AxeType(), tAxeType::atHours);
  EXPECT_NEAR(a.MainDiv, 24, 1e-12);
  // A year becomes a month axis.
  a.SetAxeTime(tAxeType::atHours, MakeTDate(90, 1, 1, 0, 0, 0), MakeTDate(90, 12, 31, 23, 0, 0), true);
  EXPECT_EQ(a.AxeType(), tAxeType::atMonths);
  EXPECT_NEAR(a.ValUp, 12, 1e-12);
}

TEST_F(PlotAxis, PolarConversions) {
  Make();
  TPlotAxe& phi = *plot->AxeX;
  TPlotAxe& rad = *plot->AxeY;
  phi.SetAxeType(tAxeType::atPhi);
  rad.SetAxeType(tAxeType::atRadial);
  phi.SetCadre();
  rad.SetCadre();
  rad.ValLow = 0, rad.ValUp = 90, phi.MainDiv = 30;
  EXPECT_NEAR(rad.ValObjPolar(45, 90), plot->CentreY, 1e-12);  // the upper radial value is the centre
  EXPECT_NEAR(phi.ValObjPolar(0, 0), plot->CentreX + phi.RadPolar, 1e-9);
  EXPECT_NEAR(rad.ValObjPolar(90, 0), plot->CentreY + rad.RadPolar, 1e-6);
  // A dot given in the axes' values lands where its angle and radius put it, not at the page's corner.
  for (auto [a, r] : {std::pair{0.0, 0.0}, std::pair{90.0, 45.0}}) {
    canvas->Clear();
    plot->DrawDotSuj(11, 1, a, r, 2, 0xFF);
    const auto dots = canvas->OfKind(TRecordedKind::rkEllipse);
    ASSERT_EQ(dots.size(), 1u);
    const TPixPoint& p0 = dots[0]->Points[0];
    const TPixPoint& p1 = dots[0]->Points[1];
    EXPECT_NEAR((p0.X + p1.X) / 2.0, plot->XPix(phi.ValObjPolar(a, r)), 1.5) << a;
    EXPECT_NEAR((p0.Y + p1.Y) / 2.0, plot->YPix(rad.ValObjPolar(a, r)), 1.5) << a;
  }
}

}  // namespace
}  // namespace tarvik::test
