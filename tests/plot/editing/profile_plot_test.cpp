// A profile shown as a plot of its own: the power maximum of a current-voltage curve in the subtitle, the axis
// titles its options ask for, and its points drawn into a channel of another plot.
#include "plot/editing/profile_plot.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "common/shipped_texts.h"
#include "plot/engine/plot_fixture.h"
#include "util/math/profile.h"
#include "util/text/units.h"

namespace tarvik::test {
namespace {

// Current against voltage through the given points (linear pieces).
std::unique_ptr<TProfile> IVCurve(std::initializer_list<std::pair<double, double>> aPoints) {
  auto p = std::make_unique<TProfile>(1, 0);
  for (auto [v, i] : aPoints) p->AddPoint(v, i);
  EXPECT_TRUE(p->Compile(129));
  return p;
}

TEST(ProfilePlot, TitlesTellThePowerMaximumAndTheAxes) {
  TShippedTexts texts;
  // The axis titles are the translated words as they stand (lower case), with their units.
  const std::string volt = "voltage [" + TUnits::UName(uiV) + "]";
  // One hump: P = V x I is 0, 90, 80, 0 W, largest at 10 V. Two humps: 10, 20, 30, 20, 15, 30, 42, 20, 5 W, the
  // first maximum from the low end 30 W at 3 V, from the high end 42 W at 7 V.
  const auto oneHump = {std::pair{0.0, 10.0}, {10.0, 9.0}, {20.0, 4.0}, {25.0, 0.0}};
  const auto twoHumps = {std::pair{1.0, 10.0}, {2.0, 10.0}, {3.0, 10.0}, {4.0, 5.0}, {5.0, 3.0},
                         {6.0, 5.0},           {7.0, 6.0},  {8.0, 2.5},  {9.0, 5.0 / 9.0}};
  struct TCase {
    const char* Name;
    std::initializer_list<std::pair<double, double>> Points;
    int32_t Options;
    std::string Tit2, AxeX, AxeY;
  };
  const TCase cases[] = {
      {"no option", oneHump, 0, "sub", "", ""},
      {"current", oneHump, 4, "sub", volt, "current [" + TUnits::UName(uiA) + "]"},
      {"power wins over current", oneHump, 4 | 8, "sub", volt, "power [W]"},
      {"first maximum", oneHump, 8 | 64, "Pmax = 90.0 W at 10.0 V", volt, "power [" + TUnits::UName(uiW) + "]"},
      {"one maximum from both ends", oneHump, 128, "First maximum: Pmax = 90.0 W at 10.0 V", "", ""},
      {"two maxima", twoHumps, 128,
       "First maximum: Pmax = 30.0 W at 3.0 V  -  other maximum: Pmax = 42.0 W at 7.0 V", "", ""},
  };
  for (const TCase& k : cases) {
    auto profile = IVCurve(k.Points);
    auto plot = MakeProfilePlot(*profile, k.Options, "Module", "sub");
    EXPECT_EQ(plot->Profil, profile.get()) << k.Name;
    EXPECT_EQ(plot->Tit1, "Module") << k.Name;
    EXPECT_EQ(plot->Tit2, k.Tit2) << k.Name;
    EXPECT_EQ(plot->AxeXTitle, k.AxeX) << k.Name;
    EXPECT_EQ(plot->AxeYTitle, k.AxeY) << k.Name;
    EXPECT_EQ(plot->PlotOptions, static_cast<uint32_t>(k.Options)) << k.Name;
    EXPECT_EQ(plot->MultY, 1.0) << k.Name;
    EXPECT_EQ(plot->RayonPt, 0.8) << k.Name;
    EXPECT_EQ(plot->ColorPoint, 0x0080FFu) << k.Name;
    EXPECT_EQ(plot->PlotMode, tPlotMode::pmForm) << k.Name;
  }
}

using ProfilePoints = PlotTest;

TEST_F(ProfilePoints, TheProfilesPointsGoToTheChannelAsSeparatePoints) {
  Make();
  FixAxes(0, 30, 0, 12);
  auto profile = IVCurve({{0.0, 10.0}, {10.0, 9.0}, {20.0, 4.0}, {25.0, 0.0}});
  profile->SetCapacity(6);  // slots beyond the points in use are not drawn
  for (auto [v, i] : {std::pair{0.0, 10.0}, {10.0, 9.0}, {20.0, 4.0}, {25.0, 0.0}}) profile->AddPoint(v, i);
  PlotTableC(*profile, plot.get(), 2, 0x0000FF);
  EXPECT_EQ(plot->NPlotVal[2], 4);
  EXPECT_EQ(plot->XPl[2][2], 20.0f);
  EXPECT_EQ(plot->YPl[2][2], 4.0f);
  EXPECT_EQ(plot->RayonPt, 0.7);
  EXPECT_TRUE(canvas->OfKind(TRecordedKind::rkPolyline).empty());  // no line between the points
  const auto dots = canvas->OfKind(TRecordedKind::rkEllipse);
  ASSERT_EQ(dots.size(), 4u);
  for (const auto* d : dots) EXPECT_EQ(d->Pen.Color, 0x0000FFu);
  // No plot, or a channel the plot has not: nothing.
  PlotTableC(*profile, nullptr, 2, 0);
  PlotTableC(*profile, plot.get(), 6, 0);
  EXPECT_EQ(canvas->OfKind(TRecordedKind::rkEllipse).size(), 4u);
}

}  // namespace
}  // namespace tarvik::test
