// The hourly result plot over a small list of hand-made variables (2023): the legends' figures against hand
// values (an energy's mean daily total, a temperature's mean of its non-zero hours, a monthly plot's yearly
// value), the axes and channels of left and right variables, the month-long plot of 28 to 31 days, and when the
// clear-sky references are offered and drawn.
#include "plot/results/hourly_result_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "plot/engine/recording_canvas.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

class HourlyResultPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
    // Every hour gives 2 kWh (7.2 MJ stored); the array is at 10 degrees from 7 to 18 h and 0 otherwise; the
    // horizontal irradiance is 100 W/m2 at every hour (0.36 MJ/m2).
    Add(viE_Grid, vmAccum, [](int) { return 7.2; });
    Add(viTArray, vmAver, [](int h) { const int hour = (h - 1) % 24; return hour >= 7 && hour <= 18 ? 10.0 : 0.0; });
    Add(viGlobHor, vmAccum, [](int) { return 0.36; });
    Add(viGlobInc, vmAccum, [](int) { return 0.36; });
    Choice.DateDebH = kBegin;
  }
  void TearDown() override { PlotSettings() = fSaved; }
  template <class F>
  void Add(TVarIdent aVar, tVarMode aMode, F aValue, TVarSimulList* aList = nullptr) {
    auto v = std::make_unique<TVarSimul>(nullptr, nullptr, aVar);
    v->StandardInit(kBegin, kEnd);
    v->VarMode = aMode;
    for (int h = 1; h <= v->NValHor; ++h) v->SetValHorSingle(h, aValue(h));
    v->AccumAllData();
    (aList != nullptr ? *aList : List).Add(std::move(v));
  }
  std::unique_ptr<TResultPlotHor> Painted(TVarSimulList& aList, const TOrientParams* aPlane = nullptr) {
    auto p = std::make_unique<TResultPlotHor>(aList, Choice, kBegin, kEnd, &Site, aPlane, "test", tPlotMode::pmForm);
    p->SetCanvas(&Canvas, tPlotMode::pmForm);
    p->Paint();
    return p;
  }

  static constexpr TDate kBegin{23, 1, 1, 0, 0, 0}, kEnd{23, 12, 31, 23, 0, 0};
  TVarSimulList List;
  THourlyPlotChoice Choice;
  TGeoSite Site;
  TRecordingCanvas Canvas{1000, 600};

 private:
  TPlotSettings fSaved;
};

TEST_F(HourlyResultPlotTest, LegendsGiveTheDailyTotalTheMeanOfNonZeroHoursAndTheYearlyValue) {
  const std::string perDay = TUnits::UName(TUnits::UnitDay(uikWh));
  const std::string degC = TUnits::UName(TUnits::UnitDay(uiDegC));
  const struct {
    const char* Name;
    tVarAcc Step;
    int Days;
    TVarIdent Var;
    std::string Figure;
  } cases[] = {
      // 24 h x 2 kWh a day, whatever the number of days: no "Aver.= " for an accumulated variable.
      {"energy over three days", vaHour, 3, viE_Grid, ",  48.00 " + perDay},
      {"energy by days", vaDay, 10, viE_Grid, ",  48.00 " + perDay},
      // Twelve hours at 10 degrees: the night's zeros do not count.
      {"temperature over a day", vaHour, 1, viTArray, ",  Aver.= 10.00 " + degC},
      // 8760 h x 2 kWh.
      {"energy by months", vaMonth, 1, viE_Grid, ",  " + ReStrSignif(17520, 0, 4, 4) + " " +
                                                     TUnits::UName(TUnits::UnitGlob(uikWh))},
  };
  for (const auto& c : cases) {
    Choice.TypeValH = c.Step;
    Choice.NJoursPlotH = c.Days;
    Choice.ValHorAffG = {c.Var};
    Choice.ValMensAffG = {c.Var};
    const auto plot = Painted(List);
    ASSERT_EQ(plot->NVarCurves(), 1) << c.Name;
    const std::string& legend = plot->Legend[1];
    EXPECT_NE(legend.find(c.Figure), std::string::npos) << c.Name << ": " << legend;
    if (c.Step != vaMonth) {
      EXPECT_EQ(legend.find("Aver.= ") != std::string::npos, c.Var == viTArray) << c.Name;
    }
  }
}

TEST_F(HourlyResultPlotTest, RightVariablesComeAfterTheLeftOnesAndAMissingOneTakesNoChannel) {
  Choice.TypeValH = vaDay;
  Choice.NJoursPlotH = 5;
  Choice.ValHorAffG = {viE_Grid, viE_Avail, viGlobHor};  // the list has no E_Avail
  Choice.ValHorAffD = {viTArray};
  const auto plot = Painted(List);
  ASSERT_EQ(plot->NVarCurves(), 3);
  EXPECT_EQ(plot->VarSimulP[3]->VarIdent, viTArray);
  EXPECT_EQ(plot->CurveAxis[3], 2);
  EXPECT_EQ(plot->CurveAxis[2], 1);
  EXPECT_EQ(plot->CurveType[1], tCurveType::ctHisto);  // daily values as bars
  EXPECT_EQ(plot->DrawnValues[1], 5);
  // The temperature axis keeps its own range; the energy axis starts at zero.
  EXPECT_EQ(plot->AxeY->ValMin, 0);
}

// The right axis is drawn whenever the first right slot holds a variable, even one whose values never vary, and
// only then.
TEST_F(HourlyResultPlotTest, TheRightAxisFollowsTheFirstRightSlot) {
  Add(viT_Amb, vmAver, [](int) { return 0.0; });
  Choice.ValHorAffG = {viE_Grid};
  using TSlots = decltype(Choice.ValHorAffD);
  for (const auto& [right, on] : {std::pair{TSlots{viNone}, false}, std::pair{TSlots{viT_Amb}, true},
                                  std::pair{TSlots{viNone, viT_Amb}, false}}) {
    Choice.ValHorAffD = right;
    const auto plot = Painted(List);
    EXPECT_EQ(plot->HasAxeZ, on) << on;
  }
}

// The frame is centred with margins of at least 20 mm across and 12 mm down, on a wide page and on a narrow one.
TEST_F(HourlyResultPlotTest, TheFrameIsCentredWithItsLeastMargins) {
  Choice.ValHorAffG = {viE_Grid};
  for (const auto& [w, h] : {std::pair{1000, 600}, std::pair{200, 600}}) {
    TRecordingCanvas canvas{w, h};
    auto p = std::make_unique<TResultPlotHor>(List, Choice, kBegin, kEnd, &Site, nullptr, "test", tPlotMode::pmForm);
    p->SetCanvas(&canvas, tPlotMode::pmForm);
    p->InitDimPlot();  // the layout as a paint starts from it (the legends may lower the frame's bottom after)
    EXPECT_DOUBLE_EQ(p->MargeX, std::max(0.08 * p->PageX, 20.0)) << w;
    EXPECT_DOUBLE_EQ(p->MargeY, std::max(0.06 * p->PageY, 12.0)) << w;
    EXPECT_DOUBLE_EQ(p->CadreX, p->PageX - 2 * p->MargeX) << w;
    EXPECT_DOUBLE_EQ(p->CadreY, p->PageY - 2 * p->MargeY) << w;
  }
}

TEST_F(HourlyResultPlotTest, ThirtyDaysFromFebruaryCoverExactlyTheMonth) {
  Choice.TypeValH = vaDay;
  Choice.NJoursPlotH = 30;
  Choice.DateDebH = TDate{23, 2, 1, 0, 0, 0};
  Choice.ValHorAffG = {viE_Grid};
  auto plot = Painted(List);
  EXPECT_EQ(Choice.NJoursPlotH, 28);
  EXPECT_EQ(plot->DrawnValues[1], 28);
  // Hourly values moved a month on, then back: each month's own length, values and time axis alike.
  Choice.TypeValH = vaHour;
  plot = Painted(List);
  const struct {
    bool Next;
    int Month, Days;
  } moves[] = {{true, 3, 31}, {true, 4, 30}, {false, 3, 31}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.Month);
    if (m.Next) plot->OnClickNextMonth();
    else plot->OnClickPreviousMonth();
    EXPECT_EQ(plot->DateBegP.Month, m.Month);
    EXPECT_EQ(Choice.NJoursPlotH, m.Days);
    EXPECT_NEAR(plot->DrawnValues[1], 24 * m.Days, 1);  // the window's last half-hour point may fall outside
    EXPECT_EQ(TDateDayDiff(plot->DateEndP, plot->DateBegP), m.Days - 1);
  }
}

TEST_F(HourlyResultPlotTest, ClearSkyCurvesFollowTheIrradianceShownAndTheVariantsList) {
  Choice.TypeValH = vaHour;
  Choice.NJoursPlotH = 3;
  Choice.DateDebH = TDate{23, 6, 20, 0, 0, 0};
  // Five variables: the references come on top of them, they take no variable's place.
  Add(viT_Amb, vmAver, [](int) { return 20.0; });
  Choice.ValHorAffG = {viGlobHor, viE_Grid, viTArray, viGlobInc, viT_Amb};
  auto plot = Painted(List);
  EXPECT_TRUE(plot->ClearSkyOffered());
  EXPECT_EQ(plot->NVarCurves(), 5);
  // A horizontal and a plane curve a day; the plane's is none without a plane.
  ASSERT_EQ(plot->ClearSkyDrawn.size(), 3u);
  for (size_t d = 0; d < 3; ++d) {
    const auto& c = plot->ClearSkyDrawn[d];
    EXPECT_EQ(c.Kind, 2);
    EXPECT_EQ(c.NPoints, 30);
    EXPECT_EQ(TDateDayDiff(c.Day, Choice.DateDebH), static_cast<int>(d));
    // The legend on the first day only, with that day's total.
    EXPECT_EQ(c.Legend.empty(), d > 0) << c.Legend;
  }
  const auto& first = plot->ClearSkyDrawn[0];
  EXPECT_EQ(first.Legend, T("HorizGlobal", toCapital) + " " + T("ClearSkyModel", toCapital) + "  " +
                              ReStr(first.Total, 0, 2) + " " + TUnits::UName(TUnits::UnitDay(uiW_m2)));
  // The site's own clear-day profile (other instants, another sum) gives the same irradiation within 2 %.
  TGeoSite site;
  site.CopyInst(Site);
  double diffuse = 0;
  const double byProfile = site.GlobalCielClairJour(Choice.DateDebH, 12, diffuse, 0) / 3.6;
  EXPECT_NEAR(first.Total, byProfile, 0.02 * byProfile);
  EXPECT_GT(first.Total, 5.0);  // a clear midsummer day on the horizontal
  EXPECT_LT(first.Total, 12.0);
  // In MJ/m2 the same day reads 3.6 times as much, under the daily unit.
  Choice.UnitsHR = uiMJ_m2_h;
  const auto inMJ = Painted(List);
  ASSERT_FALSE(inMJ->ClearSkyDrawn.empty());
  EXPECT_NEAR(inMJ->ClearSkyDrawn[0].Total, 3.6 * first.Total, 1e-9);
  EXPECT_NE(inMJ->ClearSkyDrawn[0].Legend.find(TUnits::UName(TUnits::UnitDay(uiMJ_m2_h))), std::string::npos);
  Choice.UnitsHR = uiW_m2;
  // The toggle takes them away.
  plot->OnClickClearSky();
  EXPECT_TRUE(plot->ClearSkyDrawn.empty());
  // The effective irradiance on the right axis draws the plane's curve there, the plot's first day labelled.
  TOrientParams plane;
  plane.Tilt = 30 * 3.14159265358979 / 180;
  Add(viGlobEff, vmAccum, [](int) { return 0.36; });
  Choice.NJoursPlotH = 1;
  Choice.ValHorAffG = {viE_Grid};
  Choice.ValHorAffD = {viGlobEff};
  plot = Painted(List, &plane);
  ASSERT_EQ(plot->ClearSkyDrawn.size(), 1u);
  EXPECT_EQ(plot->ClearSkyDrawn[0].Kind, 17);
  EXPECT_EQ(plot->ClearSkyDrawn[0].Legend.rfind(T("GlobInc_Short", toCapital) + " ", 0), 0u);
  EXPECT_GT(plot->ClearSkyDrawn[0].Total, 3.0);
  Choice.ValHorAffD = {};
  // Daily values: offered, never drawn.
  Choice.TypeValH = vaDay;
  Choice.ValHorAffG = {viGlobHor};
  plot = Painted(List);
  EXPECT_TRUE(plot->ClearSkyOffered());
  EXPECT_TRUE(plot->ClearSkyDrawn.empty());
  // A list without the horizontal or effective irradiance offers none, even for the plane's irradiance.
  TVarSimulList noGlobHor;
  Add(viGlobInc, vmAccum, [](int) { return 0.36; }, &noGlobHor);
  Choice.TypeValH = vaHour;
  Choice.ValHorAffG = {viGlobInc};
  plot = Painted(noGlobHor, &plane);
  EXPECT_FALSE(plot->ClearSkyOffered());
  EXPECT_TRUE(plot->ClearSkyDrawn.empty());
}

}  // namespace
}  // namespace tarvik
