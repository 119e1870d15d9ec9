// Measured against simulated values: the statistics of the retained points by hand, the daily cuts by the sun and
// by hours, the colours of eliminated points, flags set and cleared by clicks, ratios near zero, and the plot's
// statistics lines on the recording canvas.
#include "plot/comparison/compare_plot.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plot/engine/plot_axis.h"
#include "plot/engine/recording_canvas.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/text/dates.h"

namespace tarvik {
namespace {

// n hourly points of 1 June 2023 from hour 0, measured and simulated given.
std::unique_ptr<TComparePlot> Hourly(std::initializer_list<std::pair<double, double>> aMesSim, int aMode = 1) {
  auto made = std::make_unique<TComparePlot>(tPlotMode::pmBitMap, static_cast<int>(aMesSim.size()),
                                              TComparePlot::kCompareOwnArrays, aMode, vaHour);
  TComparePlot& p = *made;
  size_t i = 0;
  for (auto [mes, sim] : aMesSim) {
    p.XPl[5][i] = static_cast<float>(sim);
    p.YPl[5][i] = static_cast<float>(mes);
    p.DatesPl[i] = TDate{23, 6, 1, static_cast<uint8_t>(i % 24), 0, 0};
    ++i;
  }
  p.NPlotVal[1] = static_cast<int>(aMesSim.size());
  return made;
}

TEST(ComparePlot, StatisticsOfTheRetainedPoints) {
  auto pMade = Hourly({{10, 11}, {12, 11}, {14, 11}, {50, 11}});
  TComparePlot& p = *pMade;
  p.DatesPl[3].Second = 0x04;  // the fourth eliminated by hand
  p.ModeStat = 7;
  p.NomUniteC = "kWh";
  p.Statistiques();
  EXPECT_EQ(p.NRetained, 3);
  EXPECT_EQ(p.NPtsElim, 1);
  EXPECT_NEAR(p.SommeMes, 12, 1e-12);
  EXPECT_NEAR(p.SommeSimul, 11, 1e-12);
  EXPECT_NEAR(p.ErrMoy, 1, 1e-12);
  EXPECT_NEAR(p.Sigma, std::sqrt(8.0 / 3), 1e-6);  // 1.633
  EXPECT_EQ(p.StatLines[4], "Meas. - Model Error  : aver. = 1, rms = 1.63 kWh");
  EXPECT_EQ(p.StatLines[5], "Meas. - Model Error  : aver. = 9.09 %, rms = 14.85 %");
  EXPECT_NE(p.StatLines[3].find("Hourly average  11 kWh"), std::string::npos) << p.StatLines[3];
  // Nothing retained: zeros, and only the count line.
  auto noneMade = Hourly({{10, 11}});
  TComparePlot& none = *noneMade;
  none.DatesPl[0].Second = 0x01;
  none.ModeStat = 7;
  none.Statistiques();
  EXPECT_EQ(none.NRetained, 0);
  EXPECT_EQ(none.ErrMoy, 0);
  EXPECT_EQ(none.StatLines[3].find("average"), std::string::npos);
  EXPECT_TRUE(none.StatLines[4].find("aver. = 0") != std::string::npos);
  EXPECT_TRUE(none.StatLines[5].empty());
  EXPECT_NE(none.LastDevWarning.find("No point retained"), std::string::npos);  // and a developer warning
  EXPECT_TRUE(p.LastDevWarning.empty());
}

// The arrays the plot allocates itself by the creation's bits (channel 1 always, channel 2 for the bars); the
// period ending at the settings' last date; the mouse label sized for an hour's date or a day's.
TEST(ComparePlot, CreationAllocatesTheAskedArraysAndSizesTheMouseLabel) {
  const struct {
    int ResInt, Mode;
    tVarAcc Acc;
    size_t Ch2, Ch5, Dates;
    int LabelWidth;
  } cases[] = {
      {TComparePlot::kCompareOwnArrays, 1, vaHour, 0, 5, 5, 90},
      {1 << 4, 10, vaDay, 5, 5, 0, 55},
      {1 << 7, 11, vaMonth, 5, 0, 5, 55},
      {0, 2, vaDay, 0, 0, 0, 55},
  };
  for (const auto& c : cases) {
    TComparePlot p(tPlotMode::pmBitMap, 5, c.ResInt, c.Mode, c.Acc);
    EXPECT_EQ(p.XPl[1].size(), 5u) << c.ResInt;
    EXPECT_EQ(p.XPl[2].size(), c.Ch2) << c.Mode;
    EXPECT_EQ(p.XPl[5].size(), c.Ch5) << c.ResInt;
    EXPECT_EQ(p.DatesPl.size(), c.Dates) << c.ResInt;
    EXPECT_EQ(p.MouseLabelWidth, c.LabelWidth) << c.Acc;
    EXPECT_EQ(p.MouseLabelHeight, 20);
    EXPECT_EQ(p.DateFinAff, ThreadGlobalVars().DateMax);
  }
}

// The owner hears of each data preparation, and when the plot goes it gets the points' flags back before it is told
// of the end (it reads the flags from the plot's dates, still there).
TEST(ComparePlot, OwnerHooksAtPreparationAndEnd) {
  std::vector<std::string> heard;
  uint8_t flagsBack = 0;
  TRecordingCanvas canvas(800, 600);
  {
    auto made = Hourly({{10, 11}, {12, 11}});
    TComparePlot& p = *made;
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.DatesPl[1].Second = 0x04;
    p.OnPrePaint = [&heard](TComparePlot&) { heard.push_back("prepare"); };
    p.DispatchElimPts = [&heard, &flagsBack, &p] {
      heard.push_back("dispatch");
      flagsBack = p.DatesPl[1].Second;
    };
    p.OnDestroy = [&heard](TComparePlot&) { heard.push_back("destroy"); };
    p.PrePaint();
    EXPECT_EQ(heard, std::vector<std::string>{"prepare"});
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"prepare", "dispatch", "destroy"}));
  EXPECT_EQ(flagsBack, 0x04);
}

TEST(ComparePlot, SpecialMenuCommandPaintsAgain) {
  TRecordingCanvas canvas(800, 600);
  auto made = Hourly({{10, 11}, {12, 11}});
  made->SetCanvas(&canvas, tPlotMode::pmBitMap);
  made->Paint();
  const int painted = made->NPaint;
  TPlotCourbe& base = *made;
  base.OnClickSpecialMenu();
  EXPECT_EQ(made->NPaint, painted + 1);
}

TEST(ComparePlot, PointRadiusByNumberOfPoints) {
  const std::pair<int, double> cases[] = {{10, 1.5}, {14, 1.5}, {15, 1.2}, {31, 1.2}, {32, 1.0},
                                          {93, 1.0}, {94, 0.8}, {369, 0.8}, {370, 0.6}, {400, 0.6}};
  for (auto [n, r] : cases) EXPECT_DOUBLE_EQ(TComparePlot::PointRadius(n), r) << n;
}

TEST(ComparePlot, DailyCutsAndPeriod) {
  TComparePlot p(tPlotMode::pmBitMap, 24, TComparePlot::kCompareOwnArrays, 1, vaHour);
  for (int h = 0; h < 24; ++h) p.DatesPl[static_cast<size_t>(h)] = TDate{23, 6, 1, static_cast<uint8_t>(h), 0, 0};
  p.SiteDay = [](const TDate&, double& rise, double& set, double& dh) {
    rise = 6.4;
    set = 18.7;
    dh = 0;
    return true;
  };
  auto kept = [&]() {
    std::vector<int> k;
    for (int i = 1; i <= 24; ++i)
      if (!p.ElimPtDate(i)) k.push_back(i - 1);
    return k;
  };
  EXPECT_EQ(kept().size(), 24u);
  p.TypeCutJour = 2;
  EXPECT_EQ(kept(), (std::vector<int>{7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
  p.TypeCutJour = 4;
  EXPECT_EQ(kept(), (std::vector<int>{9, 10, 11, 12, 13, 14, 15}));
  p.TypeCutJour = 5;
  p.HMin = 10;
  p.HMax = 12;
  EXPECT_EQ(kept(), (std::vector<int>{10, 11, 12}));
  // Without a site the sun cuts nothing.
  p.SiteDay = nullptr;
  p.TypeCutJour = 3;
  EXPECT_EQ(kept().size(), 24u);
  // The period, to the hour.
  p.TypeCutJour = 1;
  p.TypePeriode = 2;
  p.DateDebAff = TDate{23, 6, 1, 5, 0, 0};
  p.DateFinAff = TDate{23, 6, 1, 7, 0, 0};
  EXPECT_EQ(kept(), (std::vector<int>{5, 6, 7}));
}

TEST(ComparePlot, ColoursAndClicksOfEliminatedPoints) {
  auto pMade = Hourly({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
  TComparePlot& p = *pMade;
  p.DatesPl[0].Second = 0x01;
  p.DatesPl[1].Second = 0x04;
  p.DatesPl[2].Second = 0x20;
  EXPECT_EQ(p.PointColor(1), 0x00FF00u);  // automatic: green
  EXPECT_EQ(p.PointColor(2), 0x0000FFu);  // by hand: red
  EXPECT_EQ(p.PointColor(3), 0xFF0080u);  // other: the second colour
  EXPECT_EQ(p.PointColor(4), kClBlack);
  p.ElimAff = 3;
  EXPECT_EQ(p.PointColor(1), kClWhite);

  // Clicks on the drawn plot.
  const TPlotSettings saved = PlotSettings();
  PlotSettings().ScreenPixDim = 0.2646;
  TRecordingCanvas canvas(800, 600);
  p.ElimAff = 1;
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  auto click = [&](tMouseButton b, int i) {
    const bool changed = p.OnMouseDown(b, p.AxeX->ValPixS(p.XPl[1][static_cast<size_t>(i - 1)], false),
                                       p.AxeY->ValPixS(p.YPl[1][static_cast<size_t>(i - 1)], false));
    p.OnMouseUp();
    return changed;
  };
  EXPECT_FALSE(click(tMouseButton::mbLeft, 1));  // already eliminated automatically
  EXPECT_EQ(p.DatesPl[0].Second, 0x01);
  EXPECT_TRUE(click(tMouseButton::mbRight, 1));  // cleared
  EXPECT_EQ(p.DatesPl[0].Second, 0x00);
  EXPECT_TRUE(click(tMouseButton::mbLeft, 4));
  EXPECT_EQ(p.DatesPl[3].Second, 0x04);
  EXPECT_EQ(p.MaskElim & 0x81, 0x81);
  EXPECT_EQ(p.ModifStat, 1);
  // The mouse label names the point's date.
  EXPECT_EQ(p.OnMouseMove(p.AxeX->ValPixS(p.XPl[1][1], false), p.AxeY->ValPixS(p.YPl[1][1], false)), "01/06/23 01h00");
  PlotSettings() = saved;
}

TEST(ComparePlot, RatiosAndDifferencesOnTheDrawnPlot) {
  const TPlotSettings saved = PlotSettings();
  PlotSettings().ScreenPixDim = 0.2646;
  auto pMade = Hourly({{10, 11}, {12, 11}, {14, 11}, {5, 0.00001}}, 6);
  TComparePlot& p = *pMade;
  p.YPl[1][3] = 7;  // the previous value of the point whose ratio is not computed
  p.ModeStat = 3;
  p.NomUniteC = "kWh";
  TRecordingCanvas canvas(800, 600);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  EXPECT_NEAR(p.YPl[1][0], 10.0 / 11, 1e-6);
  EXPECT_FLOAT_EQ(p.YPl[1][3], 7);  // |simulated| at or below LimMod: no ratio
  EXPECT_NE(canvas.FindText(p.StatLines[4]), nullptr);
  // Differences against the simulated value.
  p.ModeAff = 5;
  canvas.Items.clear();
  p.Paint();
  EXPECT_FLOAT_EQ(p.YPl[1][2], 3);
  EXPECT_FLOAT_EQ(p.XPl[1][2], 11);
  EXPECT_NE(p.AxeY->Title.find(" - "), std::string::npos);
  PlotSettings() = saved;
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// Daily values from 1 January 2023 for 60 days: measured the day's number from 0, simulated 1.
std::unique_ptr<TComparePlot> Daily(int aMode) {
  auto p = std::make_unique<TComparePlot>(tPlotMode::pmBitMap, 60, TComparePlot::kCompareOwnArrays, aMode, vaDay);
  TDate d{23, 1, 1, 0, 0, 0};
  for (size_t i = 0; i < 60; ++i) {
    p->XPl[5][i] = 1;
    p->YPl[5][i] = static_cast<float>(i);
    p->DatesPl[i] = d;
    TDateAddDays(d, 1);
  }
  p->DateDebF = p->DatesPl[0];
  p->DateFinF = p->DatesPl[59];  // 1 March
  p->ModeStat = 1;
  return p;
}

// Differences against time over a period: the time axis runs from the last point before the period's first day to
// the last point up to its last day; from the first point when the data start later, to the last point when they
// end sooner; a period wholly before the data keeps an axis of some length.
TEST(ComparePlot, PeriodTimeAxisFollowsThePointsAroundThePeriod) {
  const TPlotSettings saved = PlotSettings();
  PlotSettings().ScreenPixDim = 0.2646;
  struct TCase {
    TDate From, To;
    TDate First, Last;  // the axis's ends
  };
  const TCase cases[] = {
      {{23, 1, 10, 0, 0, 0}, {23, 1, 20, 0, 0, 0}, {23, 1, 9, 0, 0, 0}, {23, 1, 20, 0, 0, 0}},
      {{22, 12, 1, 0, 0, 0}, {23, 1, 20, 0, 0, 0}, {23, 1, 1, 0, 0, 0}, {23, 1, 20, 0, 0, 0}},
      {{23, 2, 10, 0, 0, 0}, {23, 4, 30, 0, 0, 0}, {23, 2, 9, 0, 0, 0}, {23, 3, 1, 0, 0, 0}},
      {{22, 11, 1, 0, 0, 0}, {22, 12, 20, 0, 0, 0}, {23, 1, 1, 0, 0, 0}, {23, 1, 1, 0, 0, 0}},
  };
  for (const int mode : {2, 3})
    for (const TCase& c : cases) {
      TRecordingCanvas canvas(900, 600);
      auto p = Daily(mode);
      p->TypePeriode = 2;
      p->DateDebAff = c.From;
      p->DateFinAff = c.To;
      p->SetCanvas(&canvas, tPlotMode::pmBitMap);
      p->Paint();
      if (c.First == c.Last) {
        EXPECT_GT(p->AxeX->ValMax, p->AxeX->ValMin) << mode;
        continue;
      }
      EXPECT_NEAR(p->AxeX->ValMin, p->AxeX->ValSujDate(c.First, 1), 1e-9) << mode << " " << int(c.From.Month);
      EXPECT_NEAR(p->AxeX->ValMax, p->AxeX->ValSujDate(c.Last, 1), 1e-9) << mode << " " << int(c.From.Month);
      // Each point stands at its own date on that axis.
      EXPECT_NEAR(p->XPl[1][9], p->AxeX->ValSujDate(p->DatesPl[9], 2), 1e-6);
    }
  PlotSettings() = saved;
}

TEST(ComparePlot, BarsOfTheDaysOfAMonthAndItsNavigation) {
  const TPlotSettings saved = PlotSettings();
  PlotSettings().ScreenPixDim = 0.2646;
  TRecordingCanvas canvas(900, 600);
  auto p = Daily(10);
  p->DateDebAff = TDate{23, 2, 1, 0, 0, 0};
  p->DateFinAff = TDate{23, 2, 28, 0, 0, 0};
  p->SetCanvas(&canvas, tPlotMode::pmBitMap);
  p->Paint();
  ASSERT_EQ(p->NPlotVal[1], 28);
  ASSERT_EQ(p->NPlotVal[2], 28);
  EXPECT_FLOAT_EQ(p->YPl[1][0], 31);  // 1 February is the 32nd day
  EXPECT_FLOAT_EQ(p->YPl[2][0], 1);
  // The statistics are those of the month shown: days 31..58.
  EXPECT_EQ(p->NRetained, 28);
  EXPECT_NEAR(p->SommeMes, (31 + 58) / 2.0, 1e-9);
  // Next month: March holds one day of data; beyond it the period stays.
  p->OnClickNextMonth();
  EXPECT_EQ(p->DateDebAff.Month, 3);
  EXPECT_EQ(p->NPlotVal[1], 1);
  EXPECT_NEAR(p->SommeMes, 59, 1e-9);
  p->OnClickNextMonth();
  EXPECT_EQ(p->DateDebAff.Month, 3);
  // Back to January, and no further.
  p->OnClickPrevMonth();
  p->OnClickPrevMonth();
  EXPECT_EQ(p->DateDebAff.Month, 1);
  EXPECT_EQ(p->DateFinAff.Day, 31);
  p->OnClickPrevMonth();
  EXPECT_EQ(p->DateDebAff.Month, 1);
  EXPECT_EQ(p->DateDebAff.Year, 23);
  PlotSettings() = saved;
}

// Measured and simulated side by side, reached from the scatter graph as the graph type menu does: the series'
// legend stands clear of the statistics lines, the value axis is titled by the values and the date axis by its
// year, none by the scatter's "Simulated values".
TEST(ComparePlot, SideBySideBarsTitleTheirAxesAndKeepTheLegendOffTheStatistics) {
  const TPlotSettings saved = PlotSettings();
  PlotSettings().ScreenPixDim = 0.2646;
  TRecordingCanvas canvas(900, 600);
  auto p = Daily(1);
  p->ModeStat = 3;
  p->NomUniteC = "kWh";
  p->YearTitle = "Year  2023";
  p->DateDebAff = TDate{23, 2, 1, 0, 0, 0};
  p->DateFinAff = TDate{23, 2, 28, 0, 0, 0};
  p->SetCanvas(&canvas, tPlotMode::pmBitMap);
  p->Paint();
  EXPECT_NE(p->AxeX->Title.find(T("SimulatedValues", toCapital)), std::string::npos);
  p->ModeAff = 10;
  canvas.Clear();
  p->Paint();
  EXPECT_EQ(p->AxeX->Title, "Year  2023");
  EXPECT_EQ(p->AxeY->Title.find(" - "), std::string::npos) << p->AxeY->Title;
  EXPECT_NE(p->AxeY->Title.find("[kWh]"), std::string::npos) << p->AxeY->Title;
  // The boxes of the texts written: the legend's two and the statistics lines.
  const auto box = [&canvas](const std::string& aText) {
    const TRecordedPrimitive* t = canvas.FindText(aText);
    EXPECT_NE(t, nullptr) << aText;
    if (t == nullptr) return std::array<int, 4>{0, 0, 0, 0};
    const TTextSize e = canvas.TextExtent(aText);
    return std::array<int, 4>{t->Points[0].X, t->Points[0].Y, t->Points[0].X + e.Width, t->Points[0].Y + e.Height};
  };
  std::vector<std::string> legend = {T("MeasuredValues") + " ", T("SimulatedValues") + " "};
  std::vector<std::string> stats;
  for (const std::string& l : p->StatLines)
    if (!l.empty()) stats.push_back(l);
  ASSERT_GE(stats.size(), 2u);
  for (const std::string& l : legend)
    for (const std::string& st : stats) {
      const auto a = box(l), b = box(st);
      const bool apart = a[2] <= b[0] || b[2] <= a[0] || a[3] <= b[1] || b[3] <= a[1];
      EXPECT_TRUE(apart) << "\"" << l << "\" over \"" << st << "\"";
    }
  PlotSettings() = saved;
}

TEST(ComparePlot, MonthlyBarsShowBothSeries) {
  const TPlotSettings saved = PlotSettings();
  PlotSettings().ScreenPixDim = 0.2646;
  TRecordingCanvas canvas(900, 600);
  TComparePlot p(tPlotMode::pmBitMap, 3, TComparePlot::kCompareOwnArrays, 11, vaMonth);
  for (size_t i = 0; i < 3; ++i) {
    p.XPl[5][i] = 100;
    p.YPl[5][i] = static_cast<float>(90 + 10 * i);
    p.DatesPl[i] = TDate{23, static_cast<uint8_t>(i + 1), 1, 0, 0, 0};
  }
  p.DateDebAff = p.DatesPl[0];
  p.DateFinAff = TDate{23, 3, 31, 0, 0, 0};
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  ASSERT_EQ(p.NPlotVal[1], 3);
  ASSERT_EQ(p.NPlotVal[2], 3);
  EXPECT_FLOAT_EQ(p.YPl[1][2], 110);
  EXPECT_FLOAT_EQ(p.YPl[2][2], 100);
  // The simulated bars are drawn as well as the measured ones.
  for (int c : {1, 2}) {
    int filled = 0;
    for (TRecordedKind k : {TRecordedKind::rkFillRect, TRecordedKind::rkPolygon})
      for (const TRecordedPrimitive* r : canvas.OfKind(k)) filled += r->Brush.Color == p.ColorPlotPr(c, 1) ? 1 : 0;
    EXPECT_GE(filled, 3) << c;
  }
  // Each month's position is one further on the month axis.
  EXPECT_NEAR(p.XPl[1][1] - p.XPl[1][0], 1, 0.05);
  PlotSettings() = saved;
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// The limit lines of the elimination criteria, as the bounding box (in axis values) of the dotted pieces drawn in
// the criterion's colour; the expected boxes follow from the limits and the axes' graduated ends by hand.
TEST(ComparePlot, LimitLinesOfTheEliminationCriteria) {
  const TPlotSettings saved = PlotSettings();
  PlotSettings().ScreenPixDim = 0.2646;
  struct Box {
    double x1, y1, x2, y2;
  };
  struct Case {
    const char* name;
    int mode, noCut;
    uint16_t mask;
    uint8_t show;
    double lim, seuil;
    bool upper;
    // The expected box from the axes' ends; none: nothing drawn.
    std::function<std::optional<Box>(double xlo, double xhi, double ylo, double yhi)> box;
  };
  const Case cases[] = {
      {"horizontal", 1, 1, 1u << 1, 1, 2, 0, false, [](double xlo, double xhi, double ylo, double) {
         return std::optional<Box>({xlo, ylo + 2, xhi, ylo + 2});
       }},
      // With a threshold of 3, an upper limit's line comes down from the top of the y axis at x_lo + 3.
      {"horizontal after threshold", 1, 1, 1u << 1, 1, 5, 3, true, [](double xlo, double xhi, double ylo, double yhi) {
         return std::optional<Box>({xlo + 3, ylo + 5, xhi, yhi});
       }},
      {"vertical", 1, 1, 1u << 2, 1, 4, 0, false, [](double xlo, double, double ylo, double yhi) {
         return std::optional<Box>({xlo + 4, ylo, xlo + 4, yhi});
       }},
      // y = x + 2 from (0, 2) to the top of the frame (the axes start at 0).
      {"offset", 1, 1, 1u << 3, 1, 2, 0, false, [](double, double xhi, double, double yhi) {
         return std::optional<Box>({0, 2, std::min(xhi, yhi - 2), std::min(yhi, xhi + 2)});
       }},
      // y = 1.5 x, with a threshold of 2 led by a vertical from the bottom at x = 2 up to y = 3.
      {"ratio after threshold", 1, 1, 1u << 4, 1, 1.5, 2, false, [](double, double xhi, double ylo, double yhi) {
         return std::optional<Box>({2, ylo, std::min(xhi, yhi / 1.5), std::min(yhi, 1.5 * xhi)});
       }},
      // Criterion 2 reads its own bits (9..12) and its own display bit.
      {"second criterion", 1, 2, 1u << 10, 2, 4, 0, false, [](double xlo, double, double ylo, double yhi) {
         return std::optional<Box>({xlo + 4, ylo, xlo + 4, yhi});
       }},
      {"not shown", 1, 1, 1u << 1, 2, 2, 0, false, [](double, double, double, double) { return std::optional<Box>(); }},
      {"first criterion's bit for the second", 1, 2, 1u << 2, 2, 4, 0, false,
       [](double, double, double, double) { return std::optional<Box>(); }},
      {"differences", 2, 1, 1u << 3, 1, 1, 0, false, [](double xlo, double xhi, double ylo, double) {
         return std::optional<Box>({xlo, ylo + 1, xhi, ylo + 1});
       }},
      {"differences want bit 3", 2, 1, 1u << 4, 1, 1, 0, false,
       [](double, double, double, double) { return std::optional<Box>(); }},
      {"ratios", 3, 1, 1u << 4, 1, 0.1, 0, true, [](double xlo, double xhi, double ylo, double) {
         return std::optional<Box>({xlo, ylo + 0.1, xhi, ylo + 0.1});
       }},
      {"a limit of 0 is not drawn", 1, 1, 1u << 2, 1, 1e-10, 0, false,
       [](double, double, double, double) { return std::optional<Box>(); }},
  };
  for (const Case& c : cases) {
    auto pMade = Hourly({{1, 1}, {4, 3}, {6, 7}, {9, 8}, {10, 10}}, c.mode);
    TComparePlot& p = *pMade;
    p.DateDebAff = p.DatesPl[0];
    p.DateFinAff = p.DatesPl[4];
    p.CritereLimAff = c.show;
    p.MaskElim = c.mask;
    const auto k = static_cast<size_t>(c.noCut - 1);
    (c.upper ? p.ElimMax : p.ElimMin)[k] = c.lim;
    p.ElimSeuil[k] = c.seuil;
    TRecordingCanvas canvas(800, 600);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.Paint();
    const TPlotColor color = p.CouleurElim[c.noCut == 1 ? 1 : 2];
    std::optional<Box> got;
    for (const auto& r : canvas.Items) {
      if ((r.Kind != TRecordedKind::rkLine && r.Kind != TRecordedKind::rkPolyline) || r.Pen.Color != color) continue;
      for (const TPixPoint& q : r.Points) {
        const double x = p.AxeX->ValSujP(q.X), y = p.AxeY->ValSujP(q.Y);
        if (!got) got = Box{x, y, x, y};
        got = Box{std::min(got->x1, x), std::min(got->y1, y), std::max(got->x2, x), std::max(got->y2, y)};
      }
    }
    const std::optional<Box> want = c.box(p.AxeX->ValLow, p.AxeX->ValUp, p.AxeY->ValLow, p.AxeY->ValUp);
    EXPECT_EQ(got.has_value(), want.has_value()) << c.name;
    if (!want || !got) continue;
    // A pixel in axis values, and one more for the dots' pattern ending short of the line's end.
    const double tx = 2.5 * std::fabs(p.AxeX->ValSujP(1) - p.AxeX->ValSujP(0));
    const double ty = 2.5 * std::fabs(p.AxeY->ValSujP(1) - p.AxeY->ValSujP(0));
    EXPECT_NEAR(got->x1, want->x1, tx) << c.name;
    EXPECT_NEAR(got->x2, want->x2, tx) << c.name;
    EXPECT_NEAR(got->y1, want->y1, ty) << c.name;
    EXPECT_NEAR(got->y2, want->y2, ty) << c.name;
  }
  PlotSettings() = saved;
}

}  // namespace
}  // namespace tarvik
