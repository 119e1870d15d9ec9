// The rules of the Shadings 3D and IV pages that decide without a window.
#include <tuple>

#include <vector>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tarvik::ui
