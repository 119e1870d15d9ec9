// Point editing of a profile with the limits of the IAM plot: drags kept 1 degree from the neighbours and within
// 0..90 degrees, deletion never below 3 points, insertion up to 9, each edit recompiling the profile.
#include <gtest/gtest.h>

#include "components/content/profile_edit_rules.h"
#include "components/pv_module/iam_plot_data.h"
#include "util/math/profile.h"

namespace tarvik {
namespace {

class ProfileEditRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const double xs[] = {0, 30, 50, 60, 70, 75, 80, 85, 90};
    const double ys[] = {1, 0.999, 0.987, 0.962, 0.892, 0.816, 0.681, 0.440, 0};
    p.RAZTableC(9);
    for (int k = 0; k < 9; ++k) p.AddPoint(xs[k], ys[k]);
    ASSERT_TRUE(p.Compile(45453));
  }
  TProfile p{3, 9};
  const TProfileEditLimits lim = IAMPlotEditLimits();
};

TEST_F(ProfileEditRulesTest, DragKeepsTheLeastDistanceAndTheBounds) {
  struct Case {
    int noP;
    double x, kept;
  };
  const Case cases[] = {
      {3, 75, 59},    // beyond the next point (60): 1 degree before it
      {3, 10, 31},    // before the previous one (30)
      {3, 55, 55},    // free
      {1, -5, 0},     // first point: not below 0
      {9, 100, 90},   // last point: not above 90
      {9, 84.5, 86},  // last point: 1 degree after 85
  };
  for (const Case& c : cases) {
    SetUp();
    const TProfileEditResult r = ProfileDragPoint(p, c.noP, c.x, 0.5, lim);
    EXPECT_TRUE(r.Modified);
    EXPECT_DOUBLE_EQ(r.X, c.kept) << c.noP << " " << c.x;
    EXPECT_DOUBLE_EQ(p.P(c.noP).X, c.kept);
    // Recompiled: the curve goes through the moved point.
    EXPECT_NEAR(p.Interpole(c.kept), 0.5, 1e-9);
  }
}

TEST_F(ProfileEditRulesTest, DragBetweenTooCloseNeighboursKeepsTheAbscissa) {
  // 75 and 80 squeezed to within 2 degrees of each other around point 6.
  p.P(5).X = 74.5;
  p.P(7).X = 75.5;
  p.Compile(45453);
  const TProfileEditResult r = ProfileDragPoint(p, 6, 78, 0.8, lim);
  EXPECT_DOUBLE_EQ(r.X, 75);
  EXPECT_DOUBLE_EQ(p.P(6).Y, 0.8);
  EXPECT_FALSE(ProfileDragPoint(p, 10, 50, 0.5, lim).Modified);
  EXPECT_FALSE(ProfileDragPoint(p, 0, 50, 0.5, lim).Modified);
}

TEST_F(ProfileEditRulesTest, InsertUpToNinePointsAndNotOntoAnotherPoint) {
  EXPECT_FALSE(ProfileInsertPoint(p, 40, 0.99, lim).Modified);  // already 9 points
  ASSERT_TRUE(ProfileDeletePoint(p, 3, lim).Modified);           // 50 degrees removed
  EXPECT_EQ(p.NPtsEff, 8);
  EXPECT_DOUBLE_EQ(p.P(3).X, 60);
  EXPECT_FALSE(ProfileInsertPoint(p, 60.5, 0.9, lim).Modified);  // within 1 degree of 60
  EXPECT_FALSE(ProfileInsertPoint(p, 95, 0.0, lim).Modified);    // beyond 90
  const TProfileEditResult r = ProfileInsertPoint(p, 40, 0.99, lim);
  ASSERT_TRUE(r.Modified);
  EXPECT_EQ(r.NoPoint, 3);
  EXPECT_EQ(p.NPtsEff, 9);
  EXPECT_DOUBLE_EQ(p.P(2).X, 30);
  EXPECT_DOUBLE_EQ(p.P(3).X, 40);
  EXPECT_DOUBLE_EQ(p.P(4).X, 60);
  EXPECT_NEAR(p.Interpole(40), 0.99, 1e-9);
}

TEST_F(ProfileEditRulesTest, DeleteNeverBelowThreePoints) {
  while (p.NPtsEff > 3) ASSERT_TRUE(ProfileDeletePoint(p, 2, lim).Modified);
  EXPECT_FALSE(ProfileDeletePoint(p, 2, lim).Modified);
  EXPECT_EQ(p.NPtsEff, 3);
  EXPECT_DOUBLE_EQ(p.P(1).X, 0);
  EXPECT_DOUBLE_EQ(p.P(2).X, 85);
  EXPECT_DOUBLE_EQ(p.P(3).X, 90);
  // The right button deletes the point under it, inserts elsewhere.
  EXPECT_FALSE(ProfileRightClick(p, 2, 40, 0.9, lim).Modified);
  EXPECT_TRUE(ProfileRightClick(p, 0, 40, 0.9, lim).Modified);
  EXPECT_EQ(p.NPtsEff, 4);
  EXPECT_TRUE(ProfileRightClick(p, 2, 0, 0, lim).Modified);
  EXPECT_EQ(p.NPtsEff, 3);
}

}  // namespace
}  // namespace tarvik
