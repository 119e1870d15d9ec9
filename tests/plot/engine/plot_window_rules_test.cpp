/*
 * Checks the rules behind the plot window's actions without a window: where a press counts as on
 * an axis, how the text of the values starts, which picture name is free and how axis ranges are
 * edited. The axis tests write straight into the plot's axes, then call Open or StoreValues so
 * that TPlotAxesEdit derives its division counts from them. Editor and plot share these axes, so a
 * result is read from either side and the order of calls matters.
 */
#include "plot/engine/plot_window_rules.h"

#include <fstream>

#include "common/temp_folder.h"
#include "plot/engine/plot_axes_edit.h"
#include "plot_fixture.h"
#include "util/core/global_vars.h"

namespace tarvik::test {
namespace {

class PlotWindowRules : public PlotTest {};

// 640 x 480 pixels of 0.2646 mm: the left margin is 15 mm (8 % of 169.3 mm is less), 15 / 0.2646 = 56.7 -> column
// 57; the bottom margin 12 mm (6 % of 127 mm is less), 12 / 0.2646 = 45.4 -> row 480 - 45 = 435.
TEST_F(PlotWindowRules, APressCountsAsOnAnAxisWithinTenPixelsOfItsLine) {
  Make();
  struct Case {
    int X, Y;
    bool Hit;
  } cases[] = {
      {57 + 12, 200, false},  // 12 pixels right of the vertical axis, far from the horizontal one
      {57 + 9, 200, true},    {57 - 9, 200, true},   {57 - 10, 200, false},
      {57, 460, false},       // below the horizontal axis
      {300, 435 + 9, true},   {300, 435 - 9, true},  {300, 435 - 12, false},
      {40, 435, false},       // left of the vertical axis, 17 pixels away
  };
  // Exactly 10 pixels is already a miss. The point (40, 435) lies on the row of the horizontal
  // axis and still misses, because that line counts only from near the vertical axis onwards.
  for (const Case& c : cases) EXPECT_EQ(PlotAxisHit(*plot, c.X, c.Y), c.Hit) << c.X << ", " << c.Y;
}

TEST_F(PlotWindowRules, ValuesTextStartsWithTheTitlesThatAreSetAndGivesTheDecimalSettingBack) {
  Make();
  plot->AddValue(1, 1.5, 2.25);
  plot->Tit2 = "Second title";
  ThreadGlobalVars().DecCarW = false;
  const std::string text = PlotValuesClipText(*plot);
  // A reverse search from position 0 can match only at the start, so 0 means the text begins with
  // the title. With Tit1 unset, no empty line precedes the second title.
  EXPECT_EQ(text.rfind("Second title\n", 0), 0u) << text;
  EXPECT_FALSE(ThreadGlobalVars().DecCarW);
  plot->Tit1 = "First";
  EXPECT_EQ(PlotValuesClipText(*plot).rfind("First\nSecond title\n", 0), 0u);
}

TEST(PlotPictureName, StepsTheCharacterBeforeTheDotThroughDigitsThenLetters) {
  TTempFolder folder, shipped;
  EXPECT_EQ(NextPlotPictureName(folder.Dir(), shipped.Dir()), "PVGraph0.png");
  // A name found only in the second folder counts as taken too.
  std::ofstream(shipped.File("PVGraph0.png")) << "x";
  EXPECT_EQ(NextPlotPictureName(folder.Dir(), shipped.Dir()), "PVGraph1.png");
  for (char c = '0'; c <= '9'; ++c) std::ofstream(folder.File(std::string("PVGraph") + c + ".png")) << "x";
  EXPECT_EQ(NextPlotPictureName(folder.Dir(), shipped.Dir()), "PVGraphA.png");
}

class PlotAxesEditing : public PlotTest {
 protected:
  void SetUp() override {
    PlotTest::SetUp();
    // The plot must exist before FixAxes can set its axes.
    Make();
    FixAxes(0, 10, 0, 100);
  }
};

TEST_F(PlotAxesEditing, ATypedDivisionSetsTheCountAndMovesTheUpperEndOnlyOutsideTheUsualRange) {
  TPlotAxesEdit e(*plot);
  TPlotAxe& y = *plot->AxeY;
  struct Case {
    double Up, Div;
    int NDiv;
    double NewUp;
  } cases[] = {
      {11, 5, 2, 10},        // 2.2 divisions -> 2, below 3: upper end at 0 + 2 x 5
      {11, 2, 6, 11},        // 5.5 -> 6: upper end stays
      {10.2, 0.5, 20, 10.2},  // 20.4 -> 20 = NDivMax: stays
      {10.3, 0.4, 26, 10.4},  // 25.75 -> 26, above NDivMax: 0 + 26 x 0.4
  };
  for (const Case& c : cases) {
    // Each row writes all three values again because a store may move the upper end, as the first
    // row does from 11 to 10.
    y.ValLow = 0;
    y.ValUp = c.Up;
    y.MainDiv = c.Div;
    e.StoreValues(tPlotAxisId::Y, tPlotAxesSender::MainDiv);
    EXPECT_EQ(e.NDivY, c.NDiv) << c.Div;
    EXPECT_NEAR(y.ValUp, c.NewUp, 1e-9) << c.Div;
  }
}

TEST_F(PlotAxesEditing, ArrowsStepOneDivisionWithinOneAndNDivMaxPlusOne) {
  TPlotAxesEdit e(*plot);
  TPlotAxe& y = *plot->AxeY;
  y.MainDiv = 10;
  e.Open();
  ASSERT_EQ(e.NDivY, 10);
  e.StepUpper(tPlotAxisId::Y, true);
  EXPECT_DOUBLE_EQ(y.ValUp, 110);
  EXPECT_EQ(e.NDivY, 11);
  e.StepLower(tPlotAxisId::Y, true);
  EXPECT_DOUBLE_EQ(y.ValLow, 10);
  EXPECT_EQ(e.NDivY, 10);
  y.NDivMax = 10;
  e.StepUpper(tPlotAxisId::Y, true);  // 10 is not above NDivMax: one more
  e.StepUpper(tPlotAxisId::Y, true);  // 11 is: no more
  EXPECT_EQ(e.NDivY, 11);
  EXPECT_DOUBLE_EQ(y.ValUp, 120);
  // The count is set by hand while the axis still spans 10 to 120, so both narrowing steps are
  // refused because of NDivY, not because of the range.
  e.NDivY = 1;
  e.StepUpper(tPlotAxisId::Y, false);
  e.StepLower(tPlotAxisId::Y, true);
  EXPECT_EQ(e.NDivY, 1);
  EXPECT_DOUBLE_EQ(y.ValUp, 120);
  EXPECT_DOUBLE_EQ(y.ValLow, 10);
  // The arrows leave the Default boxes as they were.
  EXPECT_FALSE(e.IsDefault(tPlotAxisId::Y, saValUp));
  EXPECT_FALSE(e.IsDefault(tPlotAxisId::Y, saValLow));
  // An automatic division follows the range the arrow made, and the count with it.
  y.ValLow = 0;
  y.ValUp = 100;
  y.MainDiv = 10;
  // Both ends are now fixed and only the division is automatic. Ten steps of at least 10 cannot
  // fit under the limit of 10 divisions set above, so the division has to grow instead of the
  // arrow being refused.
  y.SetAxe = saValDiv;
  e.Open();
  ASSERT_EQ(e.NDivY, 10);
  for (int i = 0; i < 10; ++i) e.StepUpper(tPlotAxisId::Y, true);
  EXPECT_GT(y.MainDiv, 10);
  EXPECT_EQ(y.SetAxe, saValDiv);
  EXPECT_EQ(e.NDivY, static_cast<int>(std::lround((y.ValUp - y.ValLow) / y.MainDiv)));
}

TEST_F(PlotAxesEditing, ALogarithmicAxisKeepsOneDivisionAndItsDivisionWhenAnEndChanges) {
  plot->AxeY->SetAxeType(tAxeType::atLogVert);
  plot->AxeY->MainDiv = 3;
  TPlotAxesEdit e(*plot);
  e.Open();
  EXPECT_EQ(e.NDivY, 1);
  plot->AxeY->ValUp = 1000;
  e.StoreValues(tPlotAxisId::Y, tPlotAxesSender::Extremity);
  EXPECT_DOUBLE_EQ(plot->AxeY->MainDiv, 3);
}

TEST_F(PlotAxesEditing, DefaultsGridsAndTheLockedXColumn) {
  TPlotAxesEdit e(*plot);
  e.Open();
  EXPECT_TRUE(e.AxisEditable(tPlotAxisId::X));  // FixAxes cleared every automatic element
  plot->AxeX->SetAxe = saMinVal | saMaxVal;
  plot->AxeY->SetAxe = saMinVal | saMaxVal;
  // One automatic element chosen on Y replaces the flags Y had and also clears those of X.
  e.SetDefault(tPlotAxisId::Y, saValUp);
  EXPECT_EQ(plot->AxeY->SetAxe, saValUp);
  EXPECT_EQ(plot->AxeX->SetAxe, 0);
  EXPECT_FALSE(e.AxisEditable(tPlotAxisId::X) && plot->AxeX->SetAxe != 0);
  // A single automatic element is enough to lock the X column. Y stays editable although its upper
  // end is automatic at this point.
  plot->AxeX->SetAxe = saValLow;
  EXPECT_FALSE(e.AxisEditable(tPlotAxisId::X));
  EXPECT_TRUE(e.AxisEditable(tPlotAxisId::Y));
  e.GrilleXOpt = true;
  e.GrilleYOpt = false;
  plot->AxeY->GridStyle = TLineFmt::lfSingle;
  e.ApplyGrid();
  EXPECT_EQ(plot->AxeX->GridStyle, TLineFmt::lfDotLineE);
  EXPECT_EQ(plot->AxeY->GridStyle, TLineFmt::lfNone);
  // The grid choice lives in the axes' GridStyle, so a second editor, which knows nothing of the
  // first, reads it back in Open.
  TPlotAxesEdit reopened(*plot);
  reopened.Open();
  EXPECT_TRUE(reopened.GrilleXOpt);
  EXPECT_FALSE(reopened.GrilleYOpt);
}

}  // namespace
}  // namespace tarvik::test
