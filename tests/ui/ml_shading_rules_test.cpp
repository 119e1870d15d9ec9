// The rules of the Shadings 3D and IV pages that decide without a window.
#include <tuple>

#include <vector>

#include <gtest/gtest.h>

#include "shading/scene/shading_factor_result.h"
#include "ui/modulelayout/ml_shading_rules.h"
#include "ui/modulelayout/ml_view3d.h"

namespace tarvik::ui {
namespace {

// A string node holds a square per module on a 12-pixel pitch from 30 pixels in: a tree of 327 pixels fits 24
// squares a row, so 30 modules take 2 rows, 28 pixels. Below 48 pixels no square fits: the node stays one line
// high instead of dividing by no squares at all.
TEST(MLShadingRules, StringNodeHeightBySquaresPerRow) {
  struct Case {
    int Width, Modules, PerRow, Height;
  } const cases[] = {{327, 30, 24, 28}, {327, 24, 24, 16}, {327, 25, 24, 28}, {48, 3, 1, 40},
                     {47, 30, 0, kMLTreeNodeHeight}, {20, 30, 0, kMLTreeNodeHeight}, {327, 0, 24, kMLTreeNodeHeight}};
  for (const Case& c : cases) {
    EXPECT_EQ(MLStringSquaresPerRow(c.Width), c.PerRow) << c.Width;
    EXPECT_EQ(MLStringNodeHeight(c.Width, c.Modules), c.Height) << c.Width << " " << c.Modules;
  }
}

// The diffuse part of the global: (global - beam) / global; nothing without global irradiance.
TEST(MLShadingRules, DiffuseRatioHasNoValueWithoutSun) {
  EXPECT_DOUBLE_EQ(*MLDiffuseRatioPct(800, 600), 25.0);
  EXPECT_DOUBLE_EQ(*MLDiffuseRatioPct(120, 0), 100.0);
  EXPECT_FALSE(MLDiffuseRatioPct(0, 0).has_value());
  EXPECT_FALSE(MLDiffuseRatioPct(-1, 0).has_value());
}

TEST(MLShadingRules, CurveButtonGoesThroughThreeModesAndLeavesTheOthers) {
  EXPECT_EQ(MLNextPlotIVMode(pmIVDetailed), pmIVSimple);
  EXPECT_EQ(MLNextPlotIVMode(pmIVSimple), pmPVSimple);
  EXPECT_EQ(MLNextPlotIVMode(pmPVSimple), pmIVDetailed);
  EXPECT_EQ(MLNextPlotIVMode(pmPVDetailed), pmPVDetailed);
  EXPECT_EQ(MLNextPlotIVMode(pmIVNone), pmIVNone);
  EXPECT_EQ(MLPlotIVModeKey(pmIVDetailed), "IVCurve");
  EXPECT_EQ(MLPlotIVModeKey(pmIVSimple), "PVCurve");
  EXPECT_EQ(MLPlotIVModeKey(pmPVSimple), "DetailsIV");
}

// A tracker with a central gap has two faces per tracker in the 3D view: faces 2n - 1 and 2n are tracker n's
// first and second. Other fields have a face per shed.
TEST(MLView3DRules, FacesOfTablesBothWays) {
  EXPECT_EQ(MLFaceIndexOfTable(3, 0), 3);
  EXPECT_EQ(MLFaceIndexOfTable(3, 1), 5);
  EXPECT_EQ(MLFaceIndexOfTable(3, 2), 6);
  for (const auto& [element, shed, face] : {std::tuple{5, 3, 1}, {6, 3, 2}, {1, 1, 1}, {2, 1, 2}}) {
    const TMLFaceOfTable f = MLTableOfFace(element, true);
    EXPECT_EQ(f.NoShed, shed) << element;
    EXPECT_EQ(f.TrackerFace, face) << element;
    EXPECT_EQ(MLFaceIndexOfTable(f.NoShed, f.TrackerFace), element);
  }
  EXPECT_EQ(MLTableOfFace(6, false).NoShed, 6);
  EXPECT_EQ(MLTableOfFace(6, false).TrackerFace, 0);
}

// The arrows of an inverter input box move a line up or down, over a sub-array's header, and stay where no input
// line lies that way (H: a header, I: an input).
TEST(MLInvCircuitLines, TheArrowsPassOverHeadersAndStopAtTheEnds) {
  const std::vector<bool> one = {true, false, false, false};            // H I I I
  const std::vector<bool> two = {true, false, false, true, false};      // H I I H I
  const std::vector<bool> bare = {false, false};                        // I I
  struct Case {
    const char* What;
    const std::vector<bool>* Lines;
    int From;
    bool Up;
    int To;
  } const cases[] = {
      {"first input, up: the header above stays unchosen", &one, 1, true, 1},
      {"first input, down", &one, 1, false, 2},
      {"last line, down", &one, 3, false, 3},
      {"up over the second header", &two, 4, true, 2},
      {"down over the second header", &two, 2, false, 4},
      {"no header: the first line is an input", &bare, 1, true, 0},
      {"from a header, down", &one, 0, false, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(MLInvCircuitLineStep(*c.Lines, c.From, c.Up), c.To) << c.What;
}

// An input line's three columns of 60, 70 and 180 pixels, each 1 pixel beyond its width; a header writes over the
// first two.
TEST(MLInvCircuitLines, TheColumnsFollowOneAnotherAndAHeaderSpansTheFirstTwo) {
  const auto line = MLInvLineColumns(false);
  const auto header = MLInvLineColumns(true);
  const int expected[2][3][2] = {{{0, 61}, {61, 132}, {132, 313}}, {{0, 131}, {131, 133}, {133, 314}}};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(line[static_cast<size_t>(c)].Left, expected[0][c][0]) << c;
    EXPECT_EQ(line[static_cast<size_t>(c)].Right, expected[0][c][1]) << c;
    EXPECT_EQ(header[static_cast<size_t>(c)].Left, expected[1][c][0]) << c;
    EXPECT_EQ(header[static_cast<size_t>(c)].Right, expected[1][c][1]) << c;
  }
}

// The day's plot: each step's loss of power against the unshaded power. At 10:30 the strings give 1000 W unshaded,
// 900 W with the shaded areas taken off and 750 W by their electrical model: 10 % linear, 25 % electrical. A step
// before sunrise (no power) is left out; the X axis takes the whole hours around the steps, the Y axis the next
// ten percent above the largest loss.
TEST(MLShadingRules, TheDaysPlotShowsEachStepsLinearAndElectricalLoss) {
  const auto step = [](uint8_t aHour, uint8_t aMinute, double aUnshaded, double aLinear, double aShaded) {
    TShadingFactorResult r;
    r.FDate = TDate{26, 6, 21, aHour, aMinute, 0};
    r.PmppGlEff[0] = aUnshaded;
    r.PmppShdLin[0] = aLinear;
    r.PmppShaded[0] = aShaded;
    return r;
  };
  const std::vector<TShadingFactorResult> day = {step(5, 0, 0, 0, 0), step(10, 30, 1000, 900, 750),
                                                 step(14, 15, 2000, 2000, 2000)};
  const TCurveSetContent c = MLDayShadingContent(day);
  ASSERT_EQ(c.Channels.size(), 2u);
  const TContentChannel& lin = c.Channels[0];
  const TContentChannel& elec = c.Channels[1];
  ASSERT_EQ(lin.Points.size(), 2u);
  ASSERT_EQ(elec.Points.size(), 2u);
  EXPECT_DOUBLE_EQ(lin.Points[0].X, 10.5);
  EXPECT_DOUBLE_EQ(lin.Points[0].Y, 10.0);
  EXPECT_DOUBLE_EQ(elec.Points[0].Y, 25.0);
  EXPECT_DOUBLE_EQ(elec.Points[1].X, 14.25);
  EXPECT_DOUBLE_EQ(elec.Points[1].Y, 0.0);
  EXPECT_DOUBLE_EQ(c.AxisX.ValMin, 10);
  EXPECT_DOUBLE_EQ(c.AxisX.ValMax, 15);
  EXPECT_DOUBLE_EQ(c.AxisY.ValMax, 30);
  // No step with power: nothing to draw.
  EXPECT_TRUE(MLDayShadingContent({step(4, 0, 0, 0, 0)}).Channels[0].Points.empty());
}

}  // namespace
}  // namespace tarvik::ui
