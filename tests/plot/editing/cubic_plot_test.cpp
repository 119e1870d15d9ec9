// The editable profile plot acting as a user: points dragged within their limits, inserted and deleted with the
// right button, the point rows and their scroll bar following the dragged point, and the warning at the largest
// number of points.
#include "plot/editing/cubic_plot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plot/engine/mouse_label.h"
#include "plot/engine/plot_axis.h"
#include "plot/engine/recording_canvas.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/math/profile.h"

namespace tarvik {
namespace {

// Answers the boxes as a user of the program's windows would, with the answers given in turn, and keeps what they said.
class TBoxAnswers : public THeadlessUiBridge {
 public:
  explicit TBoxAnswers(std::vector<int> aAnswers) : fAnswers(std::move(aAnswers)), fContext(RuntimeEnv().RunContext) {
    RuntimeEnv().RunContext = rcGUI;
    SetUiBridge(this);
  }
  ~TBoxAnswers() override {
    SetUiBridge(nullptr);
    RuntimeEnv().RunContext = fContext;
  }
  int MessageBox(const std::string& text, const std::string& caption, uint16_t style) override {
    Shown.push_back(caption + "|" + text + "|" + std::to_string(style));
    const size_t k = Shown.size() - 1;
    return k < fAnswers.size() ? fAnswers[k] : kIdOK;
  }
  std::vector<std::string> Shown;

 private:
  std::vector<int> fAnswers;
  TRunContext fContext;
};

class CubicPlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fSaved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
  }
  void TearDown() override { PlotSettings() = fSaved; }
  // n points at x = 0, 20/(n-1), ... 20, y = x / 20; the plot drawn once on the canvas.
  void Make(int n) {
    profile = std::make_unique<TProfile>(3, n);
    for (int i = 0; i < n; ++i) profile->AddPoint(20.0 * i / (n - 1), i / (n - 1.0));
    ASSERT_TRUE(profile->Compile(129));
    plot = std::make_unique<TCubicPlot>(tPlotMode::pmBitMap, "Profile", 50, profile.get());
    plot->PlotOptions = kCubicDrawCurve | kCubicDrawPoints | kCubicDragPoints | kCubicRightButtonEdits;
    plot->SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot->Paint();
  }
  int PX(double x) const { return plot->AxeX->ValPixS(x, false); }
  int PY(double y) const { return plot->AxeY->ValPixS(y, false); }
  double X(int i) const { return profile->Pts[static_cast<size_t>(i - 1)].X; }
  double Y(int i) const { return profile->Pts[static_cast<size_t>(i - 1)].Y; }
  // Press on point i, move to data (x, y), release.
  void Drag(int i, double x, double y) {
    plot->OnButtonDown(tMouseButton::mbLeft, PX(X(i)), PY(plot->YPl[1][static_cast<size_t>(i - 1)]));
    plot->OnMouseMove(PX(x), PY(y));
    plot->OnButtonUp();
  }

  TRecordingCanvas canvas{800, 600};
  std::unique_ptr<TProfile> profile;
  std::unique_ptr<TCubicPlot> plot;
  TPlotSettings fSaved;
};

// In a window of its own the plot's title is the window's caption; a picture has no window to name.
TEST_F(CubicPlotTest, TheTitleNamesTheWindow) {
  TProfile p(3, 3);
  EXPECT_EQ(TCubicPlot(tPlotMode::pmForm, "IAM profile", 50, &p).FormCaption, "IAM profile");
  EXPECT_TRUE(TCubicPlot(tPlotMode::pmBitMap, "IAM profile", 50, &p).FormCaption.empty());
}

TEST_F(CubicPlotTest, DraggedPointsStayWithinTheirLimits) {
  Make(5);  // x = 0, 5, 10, 15, 20
  plot->XMinP = -1;
  plot->DXMin = 1;
  plot->XMaxP = 21;
  Drag(1, -3, 0.2);
  EXPECT_NEAR(X(1), 0.0, 1e-12);  // XMinP + DXMin
  EXPECT_NEAR(Y(1), 0.2, 0.01);   // y follows the mouse
  Drag(3, 17, 0.5);
  EXPECT_NEAR(X(3), 14.0, 1e-12);  // one unit before its neighbour at 15
  EXPECT_TRUE(plot->Modified);
  // The drag read-out names the point's coordinates.
  plot->XValMLabel = "x";
  plot->YValMLabel = "y";
  EXPECT_EQ(plot->MouseLabel, nullptr);
  plot->OnButtonDown(tMouseButton::mbLeft, PX(X(2)), PY(Y(2)));
  ASSERT_EQ(plot->LastMouseLabel.size(), 2u);
  EXPECT_EQ(plot->LastMouseLabel[1].substr(0, 2), "x=");
  // Shown from the press on: 70 x 32 pixels, 4 right of the mouse and 4 above it.
  ASSERT_NE(plot->MouseLabel, nullptr);
  EXPECT_TRUE(plot->MouseLabel->Saved);
  const TPixRect r = plot->MouseLabel->ParentRect;
  EXPECT_EQ(r.Left, PX(X(2)) + 4);
  EXPECT_EQ(r.Bottom, PY(Y(2)) - 4);
  EXPECT_EQ(r.Right - r.Left, 70);
  EXPECT_EQ(r.Bottom - r.Top, 32);
  plot->OnButtonUp();
  EXPECT_EQ(plot->NoPointDrag, 0);
  EXPECT_FALSE(plot->ButtonDown);
  EXPECT_EQ(plot->MouseLabel, nullptr);
  // A selected point outside the profile is told to the developer with the profile's text, and nothing moves.
  plot->NoPointDrag = 9;
  plot->OnMouseMove(PX(7), PY(0.5));
  EXPECT_EQ(plot->LastDevWarning, "NoPointDrag = 9\r\nProfil = " + profile->DisplayStr(0, 1, 3, 1, 1));
  EXPECT_NEAR(X(5), 20, 1e-12);
  plot->NoPointDrag = 0;
}

TEST_F(CubicPlotTest, AClickAloneChangesNothing) {
  Make(5);
  // Pressed a pixel off the point (within the grab) and released: the point stays where it was.
  plot->OnButtonDown(tMouseButton::mbLeft, PX(X(2)) + 1, PY(Y(2)) - 1);
  EXPECT_EQ(plot->NoPointDrag, 2);
  plot->OnButtonUp();
  EXPECT_EQ(X(2), 5.0);
  EXPECT_EQ(Y(2), 0.25);
  EXPECT_FALSE(plot->Modified);
  // The window's echo of the press, a move at the press pixel, is no edit either.
  plot->OnButtonDown(tMouseButton::mbLeft, PX(X(2)) + 1, PY(Y(2)) - 1);
  EXPECT_TRUE(plot->ButtonDown);
  plot->OnMouseMove(PX(X(2)) + 1, PY(Y(2)) - 1);
  EXPECT_EQ(X(2), 5.0);
  EXPECT_FALSE(plot->Modified);
  plot->OnMouseMove(PX(6.5), PY(0.3));
  EXPECT_TRUE(plot->Modified);
  plot->OnButtonUp();
  // With a display factor the point stays under the mouse: the profile takes the mouse's y back through it.
  plot->MultY = 100;
  plot->AxeY->ValUp = 120;
  plot->AxeY->SetValScale();
  plot->Paint();
  Drag(4, 15, 50);
  EXPECT_NEAR(Y(4), 0.5, 0.01);
}

TEST_F(CubicPlotTest, RightButtonInsertsAndDeletes) {
  Make(4);  // x = 0, 6.67, 13.33, 20
  // A right click away from the points inserts one on the 0.1 grid, dragged at once.
  plot->OnButtonDown(tMouseButton::mbRight, PX(12.34), PY(0.567));
  ASSERT_EQ(profile->NPtsEff, 5);
  EXPECT_NEAR(X(3), 12.3, 0.051);
  EXPECT_NEAR(Y(3), 0.6, 0.051);
  EXPECT_EQ(plot->NoPointDrag, 3);  // its place after sorting
  EXPECT_TRUE(plot->ButtonDown);
  EXPECT_TRUE(plot->Modified);
  plot->OnButtonUp();
  // A right click on a point deletes it.
  plot->OnButtonDown(tMouseButton::mbRight, PX(X(3)), PY(Y(3)));
  EXPECT_EQ(profile->NPtsEff, 4);
  EXPECT_NEAR(X(3), 40.0 / 3, 1e-9);
  EXPECT_FALSE(plot->DeleteMode);
  // Down to three points, then no further.
  plot->OnButtonDown(tMouseButton::mbRight, PX(X(2)), PY(Y(2)));
  ASSERT_EQ(profile->NPtsEff, 3);
  plot->OnButtonDown(tMouseButton::mbRight, PX(X(2)), PY(Y(2)));
  EXPECT_EQ(profile->NPtsEff, 3);
  // An armed deletion on three points stays armed and removes nothing.
  plot->OnClickDelete();
  plot->OnButtonDown(tMouseButton::mbLeft, PX(X(2)), PY(Y(2)));
  EXPECT_EQ(profile->NPtsEff, 3);
  EXPECT_TRUE(plot->DeleteMode);
}

TEST_F(CubicPlotTest, NoInsertionBeyondTheLargestNumberOfPoints) {
  Make(5);
  plot->NPMaxAllowed = 5;
  TBoxAnswers boxes({kIdOK});
  plot->OnButtonDown(tMouseButton::mbRight, PX(12.34), PY(0.567));
  EXPECT_EQ(profile->NPtsEff, 5);
  EXPECT_FALSE(plot->LastWarning.empty());
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0], "Warning|" + plot->LastWarning + "|48");
  EXPECT_FALSE(plot->Modified);
  // Below the limit a full profile grows its capacity and keeps its points.
  plot->NPMaxAllowed = 1000;
  ASSERT_TRUE(plot->CheckAddPoints(true));
  EXPECT_EQ(profile->NPtsMax, 15);
  EXPECT_EQ(profile->NPtsEff, 5);
  EXPECT_NEAR(X(5), 20, 1e-12);
}

// Insert and Delete told to the user first: Cancel arms nothing, OK arms the next click.
TEST_F(CubicPlotTest, ArmingAnEditAsksTheUserFirst) {
  struct TCase {
    bool Insert;
    const char* Box;
  };
  for (const TCase& c : {TCase{true, "InsertingNewPoint|PleaseClickPointInsert\r\n\nYouCanCreatePoint|65"},
                         TCase{false, "DeletingAPoint|PleaseClickPointDelete\r\n\nYouCanClickPointRightButton|65"}}) {
    SCOPED_TRACE(c.Insert);
    Make(5);
    TBoxAnswers boxes({kIdCancel, kIdOK});
    const auto arm = [&] { c.Insert ? plot->OnClickInsert(true) : plot->OnClickDelete(true); };
    const auto armed = [&] { return c.Insert ? plot->InsertMode : plot->DeleteMode; };
    arm();
    EXPECT_FALSE(armed());
    EXPECT_FALSE(plot->HandCursor);
    arm();
    EXPECT_TRUE(armed());
    EXPECT_TRUE(plot->HandCursor);
    ASSERT_EQ(boxes.Shown.size(), 2u);
    EXPECT_EQ(boxes.Shown[0], c.Box);
    // The armed click then inserts or deletes as the right button does.
    plot->OnButtonDown(tMouseButton::mbLeft, c.Insert ? PX(12.34) : PX(X(3)), c.Insert ? PY(0.567) : PY(Y(3)));
    EXPECT_EQ(profile->NPtsEff, c.Insert ? 6 : 4);
  }
}

TEST_F(CubicPlotTest, PointRowsFollowTheDraggedPoint) {
  Make(20);
  TScrollRange bar;
  plot->PScrollB = &bar;
  plot->NPEdit = 6;
  plot->PStoreVariables();
  EXPECT_TRUE(bar.Visible);
  EXPECT_EQ(bar.Max, 15);
  EXPECT_EQ(plot->RowLabel[0], " 1");
  EXPECT_TRUE(plot->RowVisible[5]);
  EXPECT_FALSE(plot->RowVisible[6]);
  // Dragging point 18 brings the rows to points 13..18.
  plot->OnButtonDown(tMouseButton::mbLeft, PX(X(18)), PY(Y(18)));
  plot->OnMouseMove(PX(X(18)), PY(0.5));
  plot->OnButtonUp();
  EXPECT_EQ(plot->NoPtDeb, 13);
  plot->PStoreVariables();
  EXPECT_EQ(plot->RowLabel[0], "13");
  EXPECT_EQ(plot->RowLabel[5], "18");
  EXPECT_NEAR(plot->YAff[5], 0.5, 0.01);
  EXPECT_EQ(bar.Position, 13);
  // An edited row goes back into its point.
  plot->XAff[0] = 12.7;
  plot->YAff[0] = 0.9;
  plot->PReStoreVariables();
  EXPECT_NEAR(X(13), 12.7, 1e-12);
  EXPECT_NEAR(Y(13), 0.9, 1e-12);
  EXPECT_FALSE(plot->ValStored);
  // A first row past the last full page is brought back to it, with or without a scroll bar.
  plot->PScrollB = nullptr;
  plot->NoPtDeb = 19;
  plot->PStoreVariables();
  EXPECT_EQ(plot->NoPtDeb, 15);
  EXPECT_EQ(plot->RowLabel[5], "20");
  // Few enough points for the rows: no scroll bar.
  Make(5);
  plot->PScrollB = &bar;
  plot->NPEdit = 6;
  plot->PStoreVariables();
  EXPECT_FALSE(bar.Visible);
  EXPECT_FALSE(plot->RowVisible[5]);
  // An armed insertion shows the row of the point to come, free.
  plot->InsertMode = true;
  plot->PStoreVariables();
  EXPECT_TRUE(plot->RowVisible[5]);
  EXPECT_EQ(plot->RowLabel[5], " 6");
  EXPECT_FALSE(plot->RowVisible[6]);
}

}  // namespace
}  // namespace tarvik
