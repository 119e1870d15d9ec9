// The rules of the Shadings 3D and IV pages that decide without a window.
#include <tuple>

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

}  // namespace
}  // namespace tarvik::ui
