// The battery dialog's plots on the recording canvas, on their channel data: which curves the mouse edits, a
// cycle-life point dragged between its neighbours and within 0..1 of depth, the drag read-out, and the charge and
// discharge plot's starting settings.
#include "plot/storage/battery_plots.h"

#include <gtest/gtest.h>

#include <cmath>

#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "plot/engine/plot_axis.h"
#include "plot/engine/recording_canvas.h"
#include "util/math/profile.h"

namespace tarvik {
namespace {

class BatteryPlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
    b.BattTechnol = btPb_Open_Tub;
    b.SetDefaultParameters(0);
    b.SetProfil_NBCycle(0.8, 1000, 0);  // 4000, 2000, 1333, 1000, 800 at 0.2 ... 1.0
    plot = std::make_unique<TBatteryParamsPlot>(b, tPlotMode::pmBitMap);
    plot->SetCanvas(&canvas, tPlotMode::pmBitMap);
  }
  void TearDown() override { PlotSettings() = fSaved; }
  void Show(tBattPlotKind aKind) {
    plot->PlotKind = aKind;
    plot->Paint();
  }
  int PX(double x) const { return plot->AxeX->ValPixS(x, false); }
  int PY(double y) const { return plot->AxeY->ValPixS(y, false); }
  const TProfilePoint& P(int i) const { return b.NbCycleMax->P(i); }

  TPlotSettings fSaved;
  TBattery b;
  TRecordingCanvas canvas{800, 600};
  std::unique_ptr<TBatteryParamsPlot> plot;
};

TEST_F(BatteryPlotsTest, OnlyTheBatterysOwnProfilesAreEdited) {
  const struct {
    tBattPlotKind Kind;
    bool Editable;
  } kinds[] = {{bkVoc_SOC, false},         {bkCapa_DischRateH, true}, {bkCapa_Temperature, true},
               {bkResInt_SOC_EOC, false},  {bkGassing_SOC, false},    {bkMaxVGass_Rate, false},
               {bkNbCycle_DOD, true},      {bkSelfDisch_Temp, false}, {bkResInt_Temp, false}};
  for (const auto& k : kinds) {
    Show(k.Kind);
    EXPECT_EQ(plot->EditedProfile() != nullptr, k.Editable) << int(k.Kind);
    // A press on the plot's middle never starts a drag where nothing is edited.
    if (!k.Editable) {
      EXPECT_FALSE(plot->OnButtonDown(400, 300)) << int(k.Kind);
      EXPECT_FALSE(plot->ButtonDown);
    }
  }
  // The capacity against the rate is the profile of one element, relative: not edited in absolute values.
  plot->Options.ShowAbsValues = true;
  Show(bkCapa_DischRateH);
  EXPECT_EQ(plot->EditedProfile(), nullptr);
}

TEST_F(BatteryPlotsTest, ACycleLifePointIsDraggedBetweenItsNeighbours) {
  Show(bkNbCycle_DOD);
  // The drawn points are the profile's, in channel 3.
  ASSERT_EQ(plot->NPlotVal[3], 5);
  EXPECT_NEAR(plot->YPl[3][1], 2000, 1e-3);
  // A press away from every point grabs nothing.
  EXPECT_FALSE(plot->OnButtonDown(PX(0.5), PY(3500)));
  // Point 3 (0.6, 1333) up to 2500 cycles.
  ASSERT_TRUE(plot->OnButtonDown(PX(0.6), PY(P(3).Y)));
  EXPECT_EQ(plot->NoPointDrag, 3);
  ASSERT_TRUE(plot->OnMouseMove(PX(0.6), PY(2500)));
  const double perPixel = std::abs(plot->AxeY->ValSujP(PY(2500)) - plot->AxeY->ValSujP(PY(2500) + 1));
  EXPECT_NEAR(P(3).Y, 2500, perPixel);
  const std::vector<std::string> lines = plot->MouseLabelLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("DOD = ", 0), 0u);
  // Far to the left it stops 0.01 short of point 2 (0.4); the neighbours do not move.
  ASSERT_TRUE(plot->OnMouseMove(PX(0.2), PY(2500)));
  EXPECT_NEAR(P(3).X, 0.41, 1e-9);
  EXPECT_NEAR(P(2).X, 0.4, 1e-12);
  EXPECT_NEAR(P(2).Y, 2000, 1e-9);
  plot->OnButtonUp();
  EXPECT_FALSE(plot->ButtonDown);
  EXPECT_TRUE(plot->MouseLabelLines().empty());
  // The last point cannot go past a depth of 1.
  Show(bkNbCycle_DOD);
  ASSERT_TRUE(plot->OnButtonDown(PX(1.0), PY(P(5).Y)));
  (void)plot->OnMouseMove(PX(1.0) + 200, PY(P(5).Y));
  EXPECT_LE(P(5).X, 1.0 + 1e-9);
  plot->OnButtonUp();
}

TEST_F(BatteryPlotsTest, TheCurvesStartAtC10Over100_20And5Hours) {
  b.CapNomC10 = 200;
  b.BattTempRef = 25;
  TBatteryPlot curves(b, tPlotMode::pmBitMap);
  EXPECT_EQ(curves.CBattPlot, (std::array<double, 3>{100, 20, 5}));
  EXPECT_EQ(curves.IBattPlot, (std::array<double, 3>{2, 10, 40}));
  EXPECT_EQ(curves.TBattPlot, (std::array<double, 3>{25, 25, 25}));
  EXPECT_EQ(curves.TRefPlot, 25);
  EXPECT_EQ(curves.SOCForFullModel, 0.5);
  // Drawn: one charge and one discharge curve per current, with the open-circuit curve.
  curves.SetCanvas(&canvas, tPlotMode::pmBitMap);
  curves.Paint();
  EXPECT_GE(curves.Content.Channels.size(), 7u);
  curves.IPlotBox = {true, false, false};
  curves.Paint();
  EXPECT_LT(curves.Content.Channels.size(), 7u);
}

// A range set with the scale buttons stays over repaints while nothing the limits follow changes; a new temperature
// (or capacity, cell count, display mode, diagram) gives the computed range back. The SOC diagram has no buttons.
TEST_F(BatteryPlotsTest, TheCurvesKeepTheirScaledRangeUntilASettingChanges) {
  TBatteryPlot curves(b, tPlotMode::pmBitMap);
  curves.SetCanvas(&canvas, tPlotMode::pmBitMap);
  curves.PlotKind = bkChargeDisch_SOC;
  curves.Paint();
  EXPECT_EQ(curves.ScaleUpDownBits, 0);
  curves.PlotKind = bkChargeVoltage_Ah;
  curves.Paint();
  EXPECT_EQ(curves.ScaleUpDownBits, 3);
  const double up = curves.AxeY->ValUp;
  curves.AxeY->ValUp = up + 1.0;  // a step of the scale button
  curves.Paint();
  EXPECT_NEAR(curves.AxeY->ValUp, up + 1.0, 1e-9);
  curves.IBattPlot[0] *= 2;  // the currents are not among them
  curves.Paint();
  EXPECT_NEAR(curves.AxeY->ValUp, up + 1.0, 1e-9);
  curves.TBattPlot[0] += 5;
  curves.Paint();
  EXPECT_LT(curves.AxeY->ValUp, up + 0.5);
}

// The controller plot keeps a scaled voltage range over its repaints while the thresholds change, and takes the
// battery's range again when the battery's display mode changes.
TEST_F(BatteryPlotsTest, TheThresholdPlotKeepsItsRangeUntilTheDisplayModeChanges) {
  TSAController c;
  c.SetAssociatedBattery(&b);
  c.SetVEffFromSOCThresholds(&b, 10, -10, 10, 20);
  TControlPlotSettings s;
  s.ICharge = 10;
  TBattControlPlot p(tPlotMode::pmBitMap, "thresholds", &b, &c, s);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  const double up = p.AxeY->ValUp;
  p.AxeY->ValUp = up + 1.0;  // a step of the scale button
  s.IDischarge = -10;
  p.Paint();
  EXPECT_NEAR(p.AxeY->ValUp, up + 1.0, 1e-9);
  b.BattModeAff = b.BattModeAff == bmByElement ? bmWholeBatt : bmByElement;
  p.Paint();
  EXPECT_GT(std::fabs(p.AxeY->ValUp - (up + 1.0)), 0.5);
  EXPECT_EQ(p.BattModeAffA, b.BattModeAff);
}

// With no diagram chosen only the frame is drawn: the axes and main title of the diagram shown before stay, the
// second title is cleared and no curve is left.
TEST_F(BatteryPlotsTest, NoDiagramKeepsTheLastAxesAndTitle) {
  for (tBattPlotKind none : {bkNone, bkChargeDisch_SOC}) {
    Show(bkCapa_Temperature);
    const double x0 = plot->AxeX->ValLow, x1 = plot->AxeX->ValUp, y0 = plot->AxeY->ValLow, y1 = plot->AxeY->ValUp;
    const std::string tx = plot->AxeX->Title, ty = plot->AxeY->Title, t1 = plot->Tit1;
    ASSERT_FALSE(t1.empty());
    plot->Tit2 = "left over";
    Show(none);
    EXPECT_DOUBLE_EQ(plot->AxeX->ValLow, x0) << int(none);
    EXPECT_DOUBLE_EQ(plot->AxeX->ValUp, x1);
    EXPECT_DOUBLE_EQ(plot->AxeY->ValLow, y0);
    EXPECT_DOUBLE_EQ(plot->AxeY->ValUp, y1);
    EXPECT_EQ(plot->AxeX->Title, tx);
    EXPECT_EQ(plot->AxeY->Title, ty);
    EXPECT_EQ(plot->Tit1, t1);
    EXPECT_EQ(plot->Tit2, "");
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(plot->NPlotVal[i], 0) << i;
  }
}

// The reference lines reach the graded axes' bounds, not the data's: a vertical line stands on the frame's bottom,
// a horizontal one starts at its left edge, and the violet limits run across the whole frame; the lithium
// temperature labels end under the frame's top. The hours axis is fixed at 0 to 200 h.
TEST_F(BatteryPlotsTest, ReferenceLinesReachTheFrame) {
  TBattery li;
  li.BattTechnol = btLi_NCA;
  li.SetDefaultParameters(0);
  li.TempMinCharge = 0;
  li.TempMinDisch = -10;
  TBatteryParamsPlot liPlot(li, tPlotMode::pmBitMap);
  liPlot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  const struct {
    TBatteryParamsPlot* plot;
    tBattPlotKind kind;
  } cases[] = {{plot.get(), bkCapa_DischRateH}, {plot.get(), bkCapa_DischRateA}, {plot.get(), bkCapa_Temperature},
               {plot.get(), bkSelfDisch_Temp}, {plot.get(), bkResInt_Temp},   {&liPlot, bkCapa_Temperature},
               {&liPlot, bkResInt_Temp},       {&liPlot, bkVoc_SOC}};
  for (const auto& c : cases) {
    TBatteryParamsPlot& p = *c.plot;
    p.PlotKind = c.kind;
    p.Paint();
    const TPlotAxe &x = *p.AxeX, &y = *p.AxeY;
    int segments = 0;
    for (const TContentChannel& ch : p.Content.Channels) {
      if (ch.Number < 10 || ch.Points.size() != 2) continue;
      ++segments;
      const TContentPoint a = ch.Points[0], e = ch.Points[1];
      const bool violet = ch.Color == 0xFF0080u;
      if (a.X == e.X) {
        EXPECT_DOUBLE_EQ(std::min(a.Y, e.Y), y.ValLow) << int(c.kind) << " vertical at " << a.X;
        if (violet) {
          EXPECT_DOUBLE_EQ(std::max(a.Y, e.Y), y.ValUp) << int(c.kind);
        }
      } else {
        EXPECT_DOUBLE_EQ(std::min(a.X, e.X), x.ValLow) << int(c.kind) << " horizontal at " << a.Y;
        if (violet) {
          EXPECT_DOUBLE_EQ(std::max(a.X, e.X), x.ValUp) << int(c.kind);
        }
      }
    }
    EXPECT_GT(segments, 0) << int(c.kind);
    if (&p == &liPlot && c.kind == bkCapa_Temperature) {
      ASSERT_EQ(p.Content.Texts.size(), 2u);
      for (const TContentText& t : p.Content.Texts) EXPECT_DOUBLE_EQ(t.At.Y, y.ValUp) << t.Text;
    }
  }
  Show(bkCapa_DischRateH);
  EXPECT_DOUBLE_EQ(plot->AxeX->ValLow, 0);
  EXPECT_DOUBLE_EQ(plot->AxeX->ValUp, 200);
  ASSERT_FALSE(plot->Content.Texts.empty());
  EXPECT_DOUBLE_EQ(plot->Content.Texts[0].At.X, 100) << "the C10 label centred in the frame";
}

// A battery without C10 capacity gives no second title: the one shown stays. Each paint leaves the battery's SOC
// at the last abscissa of the curves, full charge.
TEST_F(BatteryPlotsTest, TheThresholdPlotKeepsItsSecondTitleAndEndsAtFullCharge) {
  TSAController c;
  c.SetAssociatedBattery(&b);
  TControlPlotSettings s;
  s.ICharge = 10;
  TBattControlPlot p(tPlotMode::pmBitMap, "thresholds", &b, &c, s);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  b.SOC = 0.3;
  p.Paint();
  const std::string tit2 = p.Tit2;
  ASSERT_NE(tit2.find("Ah"), std::string::npos) << tit2;
  EXPECT_DOUBLE_EQ(b.SOC, 1);
  b.CapNomC10 = 0;
  b.SOC = 0.3;
  p.Paint();
  EXPECT_EQ(p.Tit2, tit2);
  EXPECT_DOUBLE_EQ(b.SOC, 1);
}

// The vertical axis stays where it is while a point is dragged (it would move the point from under the mouse), and
// follows the profile again once the button is up.
TEST_F(BatteryPlotsTest, TheVerticalAxisHoldsWhileAPointIsDragged) {
  Show(bkNbCycle_DOD);
  const double low = plot->AxeY->ValLow, up = plot->AxeY->ValUp;
  ASSERT_TRUE(plot->OnButtonDown(PX(P(1).X), PY(P(1).Y)));
  // The highest point brought down to 2500 cycles: the axis, up to 4000, would come down with it.
  ASSERT_TRUE(plot->OnMouseMove(PX(P(1).X), PY(2500)));
  EXPECT_LT(P(1).Y, 2600);
  EXPECT_DOUBLE_EQ(plot->AxeY->ValLow, low);
  EXPECT_DOUBLE_EQ(plot->AxeY->ValUp, up);
  plot->OnButtonUp();
  plot->Paint();
  EXPECT_LT(plot->AxeY->ValUp, up);
}

// The time diagrams read hours from 1 to hundreds on a logarithmic axis; the others are linear. Every diagram has
// its grid: dotted in the plot window, single lines in the dialog's preview and on paper.
TEST_F(BatteryPlotsTest, TheTimeDiagramsAreLogarithmicAndEveryDiagramHasItsGrid) {
  const struct {
    tBattPlotKind Kind;
    tAxeType X;
  } cases[] = {{bkChargeDisch_SOC, tAxeType::atHoriz},        {bkChargeVoltage_Ah, tAxeType::atHoriz},
               {bkChargeVoltage_Time, tAxeType::atLogHor},    {bkDisChargeVoltage_Ah, tAxeType::atHoriz},
               {bkDisChargeVoltage_Time, tAxeType::atLogHor}, {bkChargeDisch_SOC, tAxeType::atHoriz}};
  for (const tPlotMode mode : {tPlotMode::pmForm, tPlotMode::pmPreview}) {
    TBatteryPlot curves(b, mode);
    curves.SetCanvas(&canvas, mode);
    const TLineFmt grid = mode == tPlotMode::pmForm ? TLineFmt::lfDottedN : TLineFmt::lfSingle;
    for (const auto& c : cases) {
      SCOPED_TRACE(static_cast<int>(c.Kind));
      curves.PlotKind = c.Kind;
      curves.Paint();
      EXPECT_EQ(curves.AxeX->AxeType(), c.X);
      EXPECT_EQ(curves.AxeY->AxeType(), tAxeType::atVert);
      EXPECT_EQ(curves.AxeX->GridStyle, grid);
      EXPECT_EQ(curves.AxeY->GridStyle, grid);
      if (c.X == tAxeType::atLogHor) {
        EXPECT_GE(curves.AxeX->ValLow, 1.0);
      }
    }
  }
}

// A lithium battery's lowest charging and discharging temperatures are named along their vertical lines, read
// upwards: one text per line, apart from the data.
TEST_F(BatteryPlotsTest, TheLowestTemperaturesAreNamedAlongTheirLines) {
  TBattery li;
  li.BattTechnol = btLi_NCA;
  li.SetDefaultParameters(0);
  li.TempMinCharge = 0;
  li.TempMinDisch = -20;
  TBatteryParamsPlot p(li, tPlotMode::pmBitMap);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  for (const tBattPlotKind kind : {bkCapa_Temperature, bkResInt_Temp}) {
    SCOPED_TRACE(static_cast<int>(kind));
    canvas.Clear();
    p.PlotKind = kind;
    p.Paint();
    std::vector<std::string> names;
    for (const TContentText& t : p.Content.Texts)
      if (t.Color == 0xFF0080) {
        EXPECT_EQ(t.Dir, 90) << t.Text;
        names.push_back(t.Text);
      }
    EXPECT_EQ(names.size(), kind == bkCapa_Temperature ? 2u : 1u);
    for (const std::string& n : names) {
      const TRecordedPrimitive* r = canvas.FindText(n);
      ASSERT_NE(r, nullptr) << n;
      EXPECT_EQ(r->Angle, 90) << n;
    }
  }
}

// The parameter plot's page: 12 mm on the left, 3 on the right, 10 below, 8 above the frame; the cycle-life axis
// never graded below 0 cycles and its legend from 30 % of the frame; the profile's points of 1 mm.
TEST_F(BatteryPlotsTest, TheParameterPlotsFrameAndCycleLifeLegend) {
  EXPECT_EQ(plot->NPtsMax, 60);
  EXPECT_TRUE(plot->ShowTechLimits);
  EXPECT_EQ(plot->Voc_DispValue, 0);
  for (const tBattPlotKind k : {bkVoc_SOC, bkNbCycle_DOD}) {
    Show(k);
    // The frame gives way on the right and at the top only as far as the labels and titles need.
    EXPECT_DOUBLE_EQ(plot->MargeX, 12) << int(k);
    EXPECT_LE(plot->CadreX, plot->PageX - 15 + 1e-9) << int(k);
    EXPECT_GT(plot->CadreX, 0.8 * (plot->PageX - 15)) << int(k);
    EXPECT_DOUBLE_EQ(plot->MargeY, 10) << int(k);
    EXPECT_LE(plot->CadreY, plot->PageY - 18 + 1e-9) << int(k);
    EXPECT_EQ(plot->AxeY->ValLowMin == 0, k == bkNbCycle_DOD) << int(k);
  }
  EXPECT_DOUBLE_EQ(plot->RayonPt, 1.0);
  EXPECT_GE(plot->AxeY->ValLow, 0);
  // The legend's first line where it was placed, before the frame moved it for fit: never left of the 30 % mark.
  EXPECT_GE(plot->TextTitC.X, plot->MargeX + 0.3 * (plot->CadreX - plot->MargeX) - 1e-9);
}

// One temperature is named in the title while the second and third curves keep within 0.5 °C of the first; the
// discharge diagrams start their legend 15 mm above the frame's foot; no curve holds more than its 80 points.
TEST_F(BatteryPlotsTest, TheCurvesTemperaturesAndLegendPlace) {
  TBatteryPlot curves(b, tPlotMode::pmBitMap);
  EXPECT_EQ(curves.NPtsMax, 80);
  const struct {
    double T2, T3;
    bool Identical;
  } cases[] = {{20.5, 19.5, true}, {20.6, 20, false}, {20, 19.4, false}};
  for (const auto& c : cases) {
    curves.TBattPlot = {20, c.T2, c.T3};
    EXPECT_EQ(curves.AreIdenticalTemp(), c.Identical) << c.T2 << " " << c.T3;
  }
  curves.TBattPlot = {20, 20, 20};
  curves.SetCanvas(&canvas, tPlotMode::pmBitMap);
  for (const tBattPlotKind k : {bkChargeVoltage_Ah, bkDisChargeVoltage_Ah, bkDisChargeVoltage_Time}) {
    curves.PlotKind = k;
    curves.Paint();
    ASSERT_FALSE(curves.Content.Channels.empty());
    for (const TContentChannel& ch : curves.Content.Channels) EXPECT_LE(ch.Points.size(), 80u);
    if (k != bkChargeVoltage_Ah) {
      // The legend's lines are written downwards from its start.
      EXPECT_NEAR(curves.TextTitC.Y + curves.NCurves * curves.TitCDY, curves.MargeY + 15, 1e-9) << int(k);
    }
  }
}

}  // namespace
}  // namespace tarvik
