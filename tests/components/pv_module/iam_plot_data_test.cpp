// What the IAM plot shows for each kind of law, its comparison curves, and that showing them leaves the IAM as
// it was.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "components/pv_module/iam.h"
#include "components/pv_module/iam_plot_data.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

constexpr double kDeg = 0.01745329;

// ASHRAE law by hand: 1 - b0 (1 / cos(theta) - 1).
double Ashrae(double b0, double deg) { return 1.0 - b0 * (1.0 / std::cos(deg * kDeg) - 1.0); }

void SetUserProfile(TIAM& iam) {
  iam.IAMMode = imUserProfile;
  const double xs[] = {0, 30, 50, 60, 70, 75, 80, 85, 90};
  const double ys[] = {1, 0.999, 0.987, 0.962, 0.892, 0.816, 0.681, 0.440, 0};
  TProfile& p = *iam.IAMProfile;
  p.RAZTableC(9);
  for (int k = 0; k < 9; ++k) p.AddPoint(xs[k], ys[k]);
  p.Compile(45453);
}

class IAMPlotDataTest : public ::testing::Test {
 protected:
  // A text table with the one text whose argument the tests read; the former table is put back afterwards.
  void SetUp() override {
    saved = std::move(GlobalTexts);
    GlobalTexts = std::make_unique<TTexts>();
    GlobalTexts->ReadText("//test\nIAM;ASHRAEWithBoXX;ASHRAE with b0 = {1};;;;;;;;;\n");
  }
  void TearDown() override { GlobalTexts = std::move(saved); }
  std::unique_ptr<TTexts> saved;
};

TEST_F(IAMPlotDataTest, AshraeLawShowsSixtyFactorsAndNoEditablePoints) {
  TIAM iam;
  iam.IAMMode = imAshrae;
  iam.B0_IAM = 0.05;
  const TIAMPlotContent c = IAMPlotContent(iam, {false, false, false}, false);
  EXPECT_FALSE(c.UsesProfile);
  EXPECT_FALSE(c.Editable);
  EXPECT_EQ(c.PlotOptions, (1 << 10) | (1 << 0));
  EXPECT_EQ(c.Plot.Channel(1), nullptr);
  const TContentChannel* ch = c.Plot.Channel(2);
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->Title, "ASHRAE with b0 = 0.05");
  ASSERT_EQ(ch->Points.size(), 60u);
  for (int i : {0, 20, 40, 55}) {
    const double x = i * 90.0 / 59.0;
    EXPECT_DOUBLE_EQ(ch->Points[static_cast<size_t>(i)].X, x);
    EXPECT_NEAR(ch->Points[static_cast<size_t>(i)].Y, std::max(0.0, Ashrae(0.05, x)), 1e-9) << i;
  }
  // Beyond about 87 degrees the law goes negative: the factor is held at 0.
  EXPECT_DOUBLE_EQ(ch->Points[58].Y, 0.0);
  // Fixed axes 0..90 by 10 and 0..1.1 by 0.1, the dotted line at 1.
  EXPECT_TRUE(c.Plot.AxisX.Fixed);
  EXPECT_DOUBLE_EQ(c.Plot.AxisX.ValMax, 90);
  EXPECT_DOUBLE_EQ(c.Plot.AxisX.MainDiv, 10);
  EXPECT_DOUBLE_EQ(c.Plot.AxisY.ValMax, 1.1);
  EXPECT_DOUBLE_EQ(c.Plot.AxisY.MainDiv, 0.1);
  EXPECT_TRUE(c.Plot.AxisY.Title.empty());
  ASSERT_EQ(c.Plot.Straights.size(), 1u);
  EXPECT_DOUBLE_EQ(c.Plot.Straights[0].Intercept, 1.0);
  EXPECT_DOUBLE_EQ(c.Plot.Straights[0].Slope, 0.0);

  iam.B0_IAM = 0.1;
  EXPECT_EQ(IAMPlotContent(iam, {false, false, false}, false).Plot.Channel(2)->Title, "ASHRAE with b0 = 0.1");
}

TEST_F(IAMPlotDataTest, ComputedProfilesShowVioletPointsThatCannotBeMoved) {
  for (tIAMMode mode : {imFresnelAR, imFresnelSmooth}) {
    TIAM iam;
    iam.IAMMode = mode;
    iam.InitProfil();
    const TIAMPlotContent c = IAMPlotContent(iam, {false, false, false}, false);
    EXPECT_TRUE(c.UsesProfile);
    EXPECT_FALSE(c.Editable);
    EXPECT_EQ(c.PointColor, 0xFF0080u);
    EXPECT_EQ(c.PlotOptions, (1 << 10) | (1 << 0) | (1 << 1) | (1 << 9));
    ASSERT_NE(c.Plot.Channel(1), nullptr);
    EXPECT_EQ(c.Plot.Channel(1)->Points.size(), 9u);
    // Normal incidence: factor 1; grazing incidence: 0.
    const TContentChannel* ch = c.Plot.Channel(2);
    EXPECT_NEAR(ch->Points.front().Y, 1.0, 1e-6);
    EXPECT_NEAR(ch->Points.back().Y, 0.0, 1e-3);
  }
}

TEST_F(IAMPlotDataTest, UserProfileIsEditableUnlessTheSubArrayTakesTheModuleIAM) {
  TIAM iam;
  SetUserProfile(iam);
  TIAMPlotContent c = IAMPlotContent(iam, {false, false, false}, false);
  EXPECT_TRUE(c.Editable);
  EXPECT_EQ(c.PointColor, 0x0000FFu);
  EXPECT_EQ(c.PlotOptions, (1 << 10) | (1 << 0) | (1 << 1) | (1 << 9) | (1 << 4) | (1 << 5));
  // The effective curve passes through the profile's points (60 deg is no multiple of 90/59; 0 and 90 are).
  EXPECT_NEAR(c.Plot.Channel(2)->Points.front().Y, 1.0, 1e-9);
  EXPECT_NEAR(c.Plot.Channel(2)->Points.back().Y, 0.0, 1e-9);
  c = IAMPlotContent(iam, {false, false, false}, true);
  EXPECT_FALSE(c.Editable);
  EXPECT_EQ(c.PointColor, 0xFF0080u);
}

TEST_F(IAMPlotDataTest, ComparisonCurvesInOrderAndTheIAMLeftAsBefore) {
  TIAM iam;
  SetUserProfile(iam);
  iam.Comment = "My measured profile";
  TProfile before(3, 9);
  before.CopyInst(iam.IAMProfile.get());
  const TIAMPlotContent c = IAMPlotContent(iam, {true, true, true}, false);
  EXPECT_EQ(c.Plot.LegendLinesSkipped, 3);
  ASSERT_EQ(c.Plot.Channels.size(), 5u);
  const uint32_t colours[] = {0xFF0080, 0x0080FF, 0xFF0000};  // AR Fresnel, smooth Fresnel, ASHRAE
  for (int k = 0; k < 3; ++k) {
    const TContentChannel& ch = c.Plot.Channels[static_cast<size_t>(2 + k)];
    EXPECT_EQ(ch.Number, 3 + k);
    EXPECT_EQ(ch.Color, colours[k]);
    EXPECT_EQ(ch.Points.size(), 50u);
  }
  // The ASHRAE comparison uses the IAM's own b0 (0.05 by default) through the profile of that law.
  const TContentChannel& ash = c.Plot.Channels[4];
  EXPECT_NEAR(ash.Points[0].Y, 1.0, 1e-9);
  const double x = 20 * 90.0 / 49.0;  // 36.7 degrees
  EXPECT_NEAR(ash.Points[20].Y, Ashrae(0.05, x), 2e-3);
  // Law, points and comment as before.
  EXPECT_EQ(iam.IAMMode, imUserProfile);
  EXPECT_EQ(iam.Comment, "My measured profile");
  ASSERT_EQ(iam.IAMProfile->NPtsEff, 9);
  for (int k = 1; k <= 9; ++k) {
    EXPECT_DOUBLE_EQ(iam.IAMProfile->P(k).X, before.P(k).X);
    EXPECT_DOUBLE_EQ(iam.IAMProfile->P(k).Y, before.P(k).Y);
  }
  EXPECT_NEAR(iam.FacteurIAM(80 * kDeg), 0.681, 1e-6);
}

TEST(IAMPlotEditLimits, KeepPointsWithinZeroToNinetyDegrees) {
  const TProfileEditLimits lim = IAMPlotEditLimits();
  EXPECT_EQ(lim.NPMaxAllowed, 9);
  EXPECT_EQ(lim.NPMinAllowed, 3);
  EXPECT_DOUBLE_EQ(lim.DXMin, 1.0);
  EXPECT_DOUBLE_EQ(lim.XMinP + lim.DXMin, 0.0);
  EXPECT_DOUBLE_EQ(lim.XMaxP - lim.DXMin, 90.0);
}

}  // namespace
}  // namespace tarvik
