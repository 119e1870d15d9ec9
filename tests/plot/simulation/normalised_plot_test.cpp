// The normalised yields of a grid variant over a calendar year, by hand: 150 kWh/m2 a month on the plane, 10 kWp,
// 1350 kWh out of the array and 1300 kWh into the grid each month.
#include "plot/simulation/normalised_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "common/shipped_texts.h"
#include "plot/engine/recording_canvas.h"
#include "simvars/var_context.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

class TYear2023 : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
};

class NormalisedPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
    // Each month, in kWh (kWh/m2); the year in the 14th place.
    auto set = [this](TVarIdent v, double aMonth) {
      TVarSimul* var = list.CreateAndAddVarSimul(v, vaMonth, vsSimul, smSingle);
      for (int m = 1; m <= 12; ++m) var->SetValMonth(m, aMonth * 3.6);
      var->SetValMonth(14, 12 * aMonth * 3.6);
    };
    set(viGlobInc, 150);
    set(viEArray, 1350);
    set(viE_Grid, 1300);
    in.SystemKind = stGrid;
    in.PNomkWp = 10;
    in.DateDebS = owner.PeriodBegin();
    in.DateFinS = owner.PeriodEnd();
  }
  void TearDown() override { PlotSettings() = fSaved; }
  TYear2023 owner;
  TVarSimulList list{&owner};
  TNormalisedInputs in;
  TRecordingCanvas canvas{1000, 700};

 private:
  TPlotSettings fSaved;
};

TEST_F(NormalisedPlotTest, YieldsPerKWpAndADay) {
  TVarNormaliseePlot p(list, in, 2, true);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  ASSERT_EQ(p.NParam, 3);  // a grid system shows no unused energy
  ASSERT_EQ(p.NPlotVal[1], 12);
  // January (31 days): Yf = 1300 / 31 / 10, Ya = 1350 / 31 / 10, Yr = 150 / 31.
  EXPECT_NEAR(p.YPl[1][0], 1300.0 / 310, 1e-4);
  EXPECT_NEAR(p.YPl[2][0], 1350.0 / 310, 1e-4);
  EXPECT_NEAR(p.YPl[3][0], 150.0 / 31, 1e-4);
  // February has 28 days.
  EXPECT_NEAR(p.YPl[1][1], 1300.0 / 280, 1e-4);
  // Bars in the middle of their months.
  EXPECT_NEAR(p.XPl[1][1] - p.XPl[1][0], 1, 1e-6);
  // The four legend values add up to the mean daily Yr of the year: 1800 / 365.
  const double sum = p.LegendValues[1] + p.LegendValues[2] + p.LegendValues[3] + p.LegendValues[4];
  EXPECT_NEAR(sum, 1800.0 / 365, 1e-9);
  EXPECT_NEAR(p.LegendValues[1], 15600.0 / 3650, 1e-9);
  EXPECT_FALSE(p.Tit1.empty());
  EXPECT_EQ(p.fHelpScreen, 701);  // the topic of the window that shows it
}

// The legend is written at the top of the frame: at every size the plot is drawn at (a screen, a page, half a
// page, the results window's small panes of about 580 x 165 pixels, their frame about 11 mm high once titled), the
// highest bar stays under its lowest line and the title above its highest.
TEST_F(NormalisedPlotTest, BarsStayUnderTheLegendAtAnySize) {
  for (const int type : {1, 2, 3, 4})
    for (const auto& [w, h] : {std::pair{1000, 700}, std::pair{1600, 700}, std::pair{800, 450}, std::pair{500, 280},
                               std::pair{580, 165}, std::pair{580, 200}}) {
      if (type > 2 && h > 250) continue;  // the loss factors and the PR keep their fixed axes on larger pages
      TRecordingCanvas c{w, h};
      TVarNormaliseePlot p(list, in, type, true);
      p.SetCanvas(&c, tPlotMode::pmBitMap);
      p.Paint();
      int legendBottom = -1, legendTop = h, titleY = -1;
      for (const TRecordedPrimitive* r : c.OfKind(TRecordedKind::rkText)) {
        if (r->Text == p.Tit1) titleY = r->Points[0].Y;
        for (const char* start : {"Yr", "Yf", "Ls", "Lc", "PR"})
          if (r->Text.starts_with(start)) {
            legendBottom = std::max(legendBottom, r->Points[0].Y);
            legendTop = std::min(legendTop, r->Points[0].Y);
          }
      }
      ASSERT_GE(legendBottom, 0) << type << ": " << w << "x" << h;
      int barsTop = h;
      for (const TRecordedPrimitive* r : c.OfKind(TRecordedKind::rkPolygon))
        for (const TPixPoint& q : r->Points) barsTop = std::min(barsTop, q.Y);
      EXPECT_GT(barsTop, legendBottom) << type << ": " << w << "x" << h;
      ASSERT_GE(titleY, 0) << type;
      EXPECT_GT(legendTop, titleY + 8) << type << ": " << w << "x" << h;  // clear of the title's line
    }
}

TEST_F(NormalisedPlotTest, LossFactorsReachOneAndThePerformanceRatio) {
  TVarNormaliseePlot f(list, in, 3, false);
  f.SetCanvas(&canvas, tPlotMode::pmBitMap);
  f.Paint();
  // With three channels the top of every bar is the reference energy: 1.
  for (int m = 0; m < 12; ++m) EXPECT_NEAR(f.YPl[3][static_cast<size_t>(m)], 1, 1e-6) << m;
  EXPECT_NEAR(f.YPl[1][0], 1300.0 / 1500, 1e-5);
  EXPECT_TRUE(f.Tit1.empty());  // no title of its own on a report page
  // The PR of each month and of the year: 1300 / (150 x 10).
  TVarNormaliseePlot pr(list, in, 4, true);
  pr.SetCanvas(&canvas, tPlotMode::pmBitMap);
  pr.Paint();
  EXPECT_EQ(pr.NParam, 1);
  EXPECT_NEAR(pr.YPl[1][5], 1300.0 / 1500, 1e-5);
  EXPECT_NE(pr.TitC[1].find("0.867"), std::string::npos) << pr.TitC[1];
  EXPECT_DOUBLE_EQ(pr.AxeY->ValUp, 1.2);
}

// The performance ratio's axis ends just above its bars in the results window's small panes (about 580 x 165 and
// 580 x 200 pixels) and on a page: 1 for a PR of 0.87, a step of 0.2 more for a ratio beyond 1 (the bars still
// inside the frame), and on a page never below its usual 1.2.
TEST_F(NormalisedPlotTest, PerformanceRatioAxisEndsJustAboveTheBars) {
  EXPECT_DOUBLE_EQ(PRAxisTop(0.867), 1.0);
  EXPECT_DOUBLE_EQ(PRAxisTop(1.0), 1.0);
  EXPECT_NEAR(PRAxisTop(1.05), 1.2, 1e-12);
  EXPECT_NEAR(PRAxisTop(1.2), 1.2, 1e-12);
  const struct {
    double GridPerMonth;  // kWh into the grid a month, against 1500 of reference: PR = value / 1500
    int W, H;
    double Top;
  } cases[] = {
      {1300, 580, 165, 1.0}, {1300, 580, 200, 1.0}, {1600, 580, 200, 1.2},
      {1300, 1000, 700, 1.2}, {2000, 1000, 700, 1.4},
  };
  for (const auto& c : cases) {
    TVarSimul* grid = list.VarSimulByIdent(viE_Grid);
    ASSERT_NE(grid, nullptr);
    for (int m = 1; m <= 12; ++m) grid->SetValMonth(m, c.GridPerMonth * 3.6);
    TRecordingCanvas r{c.W, c.H};
    TVarNormaliseePlot pr(list, in, 4, true);
    pr.SetCanvas(&r, tPlotMode::pmBitMap);
    pr.Paint();
    const std::string at = std::to_string(c.GridPerMonth) + " at " + std::to_string(c.W) + "x" + std::to_string(c.H);
    EXPECT_NEAR(pr.AxeY->ValUp, c.Top, 1e-9) << at;
    // Every bar's top inside the frame.
    const int frameTop = pr.YPix(pr.MargeY + pr.CadreY);
    for (const TRecordedPrimitive* q : r.OfKind(TRecordedKind::rkPolygon))
      for (const TPixPoint& v : q->Points) EXPECT_GE(v.Y, frameTop - 1) << at;
  }
}

// The performance-ratio plot of the report's predefined graphs shows the ratios the results stored, not those of the
// energies (0.867 here): a month without sun shows none, and the legend gives the run's stored figures.
TEST_F(NormalisedPlotTest, StoredRatiosOfThePerformanceRatioPlot) {
  const auto store = [this](TVarIdent v, double aMonth, double aYear) {
    TVarSimul* var = list.CreateAndAddVarSimul(v, vaMonth, vsSimul, smSingle);
    for (int m = 1; m <= 12; ++m) var->SetValMonth(m, aMonth);
    var->SetValMonth(14, aYear);
  };
  store(viPR, 0.8, 0.81);
  store(viSolFrac, 0.6, 0.65);
  list.VarSimulByIdent(viGlobInc)->SetValMonth(7, 0);
  struct TCase {
    tSystemType Kind;
    int NParam;
    double Second;  // channel 2 of a month with sun
    const char* Legend1;
    const char* Legend2;  // empty: not looked for
  };
  for (const TCase& c : {TCase{stGrid, 1, 0, "0.810", ""}, TCase{stBattery, 2, 0.6, "0.810", "0.650"}}) {
    in.SystemKind = c.Kind;
    TPerformanceRatioPlot pr(list, in, true);
    pr.SetCanvas(&canvas, tPlotMode::pmBitMap);
    const TPlotCourbe* told = nullptr;
    pr.OnPaintEvent = [&told](TPlotCourbe& aPlot) { told = &aPlot; };
    pr.Paint();
    EXPECT_EQ(told, &pr);
    ASSERT_EQ(pr.NParam, c.NParam) << c.Kind;
    EXPECT_EQ(pr.fSystemType, c.Kind);
    EXPECT_DOUBLE_EQ(pr.fPNomArray, 10);
    EXPECT_EQ(pr.fHelpScreen, 701);
    EXPECT_NEAR(pr.YPl[1][3], 0.8, 1e-6) << c.Kind;
    EXPECT_NEAR(pr.YPl[1][6], 0, 1e-9) << c.Kind;  // July without sun
    if (c.NParam == 2) {
      EXPECT_NEAR(pr.YPl[2][3], c.Second, 1e-6) << c.Kind;
      EXPECT_NEAR(pr.YPl[2][6], 0, 1e-9) << c.Kind;
    }
    EXPECT_NE(pr.TitC[1].find(c.Legend1), std::string::npos) << pr.TitC[1];
    if (*c.Legend2 != '\0') {
      EXPECT_NE(pr.TitC[2].find(c.Legend2), std::string::npos) << pr.TitC[2];
    }
  }
}

TEST_F(NormalisedPlotTest, WeatherCorrectedPRBesideThePR) {
  // The reference energy corrected for the array temperature: 1300 kWh into the grid against 1400 kWh expected.
  TVarSimul* aux = list.CreateAndAddVarSimul(viPRTAux, vaMonth, vsSimul, smSingle);
  for (int m = 1; m <= 12; ++m) aux->SetValMonth(m, 1400 * 3.6);
  in.CorrectedPR = true;
  TVarNormaliseePlot pr(list, in, 4, true);
  pr.SetCanvas(&canvas, tPlotMode::pmBitMap);
  pr.Paint();
  ASSERT_EQ(pr.NParam, 2);
  EXPECT_NEAR(pr.YPl[2][3], 1300.0 / 1400, 1e-5);
  EXPECT_NEAR(pr.YPl[1][3], 1300.0 / 1500, 1e-5);
}

// With a second ratio the PR plot's title names it (one blank between the words) and the two legend lines write
// their values in one column, past the longer name.
TEST_F(NormalisedPlotTest, TheSecondRatioInTheTitleAndTheLegendColumn) {
  const test::TShippedTexts texts;  // the legend's names at their own widths
  TVarSimul* aux = list.CreateAndAddVarSimul(viPRTAux, vaMonth, vsSimul, smSingle);
  TVarSimul* user = list.CreateAndAddVarSimul(viE_User, vaMonth, vsSimul, smSingle);
  TVarSimul* load = list.CreateAndAddVarSimul(viE_Load, vaMonth, vsSimul, smSingle);
  for (int m = 1; m <= 12; ++m) {
    aux->SetValMonth(m, 1400 * 3.6);
    user->SetValMonth(m, 1200 * 3.6);
    load->SetValMonth(m, 1500 * 3.6);
  }
  in.CorrectedPR = true;
  const struct {
    tSystemType Kind;
    std::string Second, Line2;
  } cases[] = {
      {stGrid, "Weather corrected PR", T("TemperatureCorrectedPR")},
      {stBattery, T("SolarFractionSF"), "0.800"},
  };
  for (const auto& c : cases) {
    in.SystemKind = c.Kind;
    TVarNormaliseePlot pr(list, in, 4, true);
    pr.SetCanvas(&canvas, tPlotMode::pmBitMap);
    pr.Paint();
    ASSERT_EQ(pr.NParam, 2) << c.Second;
    EXPECT_EQ(pr.Tit1, T("PerformanceRatioPR") + " " + T("And") + " " + c.Second);
    int h = 0;
    const int sf = pr.LargTextPix(T("SF_SolarFraction") + " :  ", pr.TextTitC, h);
    const std::string name1 = pr.TitC[1].substr(0, pr.TitC[1].rfind(' ') + 1);
    EXPECT_GE(pr.LargTextPix(name1, pr.TextTitC, h), sf + 15) << pr.TitC[1];
    EXPECT_TRUE(pr.TitC[2].ends_with(c.Line2)) << pr.TitC[2];
    if (c.Kind == stBattery) {
      const std::string name2 = pr.TitC[2].substr(0, pr.TitC[2].rfind(' ') + 1);
      EXPECT_GE(pr.LargTextPix(name2, pr.TextTitC, h), sf + 15) << pr.TitC[2];
    }
  }
}

TEST_F(NormalisedPlotTest, NoIrradiationWritesNoBars) {
  TVarSimulList empty(&owner);
  TVarNormaliseePlot p(empty, in, 4, true);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  for (int m = 0; m < 12; ++m) EXPECT_EQ(p.YPl[1][static_cast<size_t>(m)], 0.0f);
  EXPECT_NE(p.TitC[1].find("0.000"), std::string::npos) << p.TitC[1];
}


// A pumping system's bars come from its normalised yields, each a day's mean: 150 kWh/m2 a month on the plane, 2 kWp,
// 1500 kWh out of the array and 120 kWh given to the pump each month. By hand: PR = 120 / (150 x 2) = 0.4 every
// month and for the year, Yf = 120 / 2 / 31 = 1.935 kWh/kWp a day in January, Yr = 1800 / 365 = 4.932 kWh/m2 a day
// over the year.
TEST(NormalisedPlotPumping, ThePerformanceRatioIsTheEnergyAtThePumpOverTheReferenceEnergy) {
  class TPumping2023 : public TYear2023 {
   public:
    tSystemType SystemType() const override { return stPumping; }
    double PNomArray() const override { return 2.0; }
  } owner;
  TVarSimulList list{&owner};
  list.PNomArray = 2.0;
  for (const auto& [v, month] : {std::pair{viGlobInc, 150.0}, std::pair{viEArray, 1500.0}, std::pair{viEArrMPP, 1500.0},
                                 std::pair{viE_PmpOp, 120.0}, std::pair{viE_PmpAv, 120.0}}) {
    TVarSimul* var = list.CreateAndAddVarSimul(v, vaMonth, vsSimul, smSingle);
    for (int m = 1; m <= 12; ++m) var->SetValMonth(m, month * 3.6);
    var->SetValMonth(14, 12 * month * 3.6);
  }
  // The hours of each month, over which the yields are a day's mean.
  TVarSimul* hours = list.CreateAndAddVarSimul(viTMeas, vaMonth, vsSimul, smSingle);
  const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) hours->SetValMonth(m, 24.0 * days[m - 1]);
  hours->SetValMonth(14, 8760);
  // The yields are the list's own, worked out from the energies at each call.
  for (TVarIdent v : {viYr, viYu, viYa, viYf}) list.CreateAndAddVarSimul(v, vaMonth, vsShow, smSingle);
  TNormalisedInputs in;
  in.SystemKind = stPumping;
  in.PNomkWp = 2;
  in.DateDebS = owner.PeriodBegin();
  in.DateFinS = owner.PeriodEnd();
  TRecordingCanvas canvas{1000, 700};
  TVarNormaliseePlot pr(list, in, 4, true);
  pr.SetCanvas(&canvas, tPlotMode::pmBitMap);
  pr.Paint();
  ASSERT_EQ(pr.NPlotVal[1], 12);
  for (int m = 0; m < 12; ++m) EXPECT_NEAR(pr.YPl[1][static_cast<size_t>(m)], 0.4, 1e-5) << m;
  EXPECT_NE(pr.TitC[1].find("0.400"), std::string::npos) << pr.TitC[1];
  TVarNormaliseePlot yields(list, in, 2, true);
  yields.SetCanvas(&canvas, tPlotMode::pmBitMap);
  yields.Paint();
  ASSERT_EQ(yields.NParam, 4);
  EXPECT_NEAR(yields.YPl[1][0], 120.0 / 2 / 31, 1e-4);
  // The four legend values add up to the year's mean daily Yr: 1800 / 365.
  double sum = 0;
  for (int c = 1; c <= 4; ++c) sum += yields.LegendValues[static_cast<size_t>(c)];
  EXPECT_NEAR(sum, 1800.0 / 365, 1e-6);
  // The system loss is named by the pump controller; measured data keep the plain name.
  const struct {
    tTypeRegulPmp Regul;
    bool Measured;
    const char* Key;
  } losses[] = {{rpDirectCpl, false, "Ls_SystemLosses_ThresholdMismatch"},
                {rpReconfig, false, "Ls_SystemLosses_ThresholdMismatch"},
                {rpBatteryBuff, false, "Ls_SystemLosses_MismatchBattery"},
                {rpMPPT_Batt, false, "Ls_SystemLosses_MismatchBattery"},
                {rpMPPT_DCConv, false, "Ls_SystemLosses_ConverterThreshold"},
                {rpMPPT_DCConv, true, "Ls_SystemLoss"}};
  for (const auto& c : losses) {
    in.PumpRegul = c.Regul;
    in.MeasuredData = c.Measured;
    TVarNormaliseePlot named(list, in, 2, true);
    named.SetCanvas(&canvas, tPlotMode::pmBitMap);
    named.Paint();
    EXPECT_EQ(named.TitC[2].rfind(T(c.Key), 0), 0u) << c.Key << ": " << named.TitC[2];
  }
}

// Measured data whose best monthly PR passes 0.98 declare too low a nominal power, one below 0.5 too high a power;
// the warning is shown once per plot.
TEST(NormalisedPlotMeasured, TheBestPerformanceRatioTellsOfAWrongNominalPower) {
  TYear2023 owner;
  const struct {
    double BestPR;
    const char* Key;
  } cases[] = {{1.02, "ArrNomPowXXLow"}, {0.45, "ArrNomPowXXHigh"}, {0.8, nullptr}};
  for (const auto& c : cases) {
    TVarSimulList list{&owner};
    list.PNomArray = 2.0;
    TVarSimul* h = list.CreateAndAddVarSimul(viGlobInc, vaMonth, vsSimul, smSingle);
    TVarSimul* e = list.CreateAndAddVarSimul(viE_Grid, vaMonth, vsSimul, smSingle);
    for (int m = 1; m <= 12; ++m) {
      h->SetValMonth(m, 150 * 3.6);
      e->SetValMonth(m, (m == 6 ? c.BestPR : c.BestPR - 0.05) * 150 * 2 * 3.6);
    }
    TNormalisedInputs in;
    in.SystemKind = stGrid;
    in.PNomkWp = 2;
    in.MeasuredData = true;
    in.DateDebS = owner.PeriodBegin();
    in.DateFinS = owner.PeriodEnd();
    TRecordingCanvas canvas{1000, 700};
    TVarNormaliseePlot pr(list, in, 4, true);
    pr.SetCanvas(&canvas, tPlotMode::pmBitMap);
    pr.Paint();
    EXPECT_NEAR(pr.PRMax, c.BestPR, 1e-6);
    const char* key = pr.NominalPowerWarningKey();
    EXPECT_EQ(key == nullptr ? std::string() : std::string(key), c.Key == nullptr ? std::string() : c.Key);
    EXPECT_EQ(pr.PRMess, c.Key != nullptr);
  }
}

}  // namespace
}  // namespace tarvik
