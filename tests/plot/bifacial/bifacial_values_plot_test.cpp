// The bifacial values plot against hand figures: the beam's share of the ground between sheds is
// 1 - |W cos t + W sin t / tan a| / P (0 below the limit angle), between trackers turned square to the sun
// 1 - W / (P sin a); the position curves sample the model across the pitch; the trackers' rotation comes back.
#include "plot/bifacial/bifacial_values_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "plot/bifacial/bifacial_month_plot.h"
#include "plot/bifacial/bifacial_param_plot.h"
#include "plot/engine/recording_canvas.h"
#include "project/bifacial/bifacial.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

constexpr double kBvtD = 3.141592653589793 / 180;

void BvtRows(TBiFacial& b, tBifacialModelKind aKind) {
  b.fBifacialModelKind = aKind;
  b.GroundAlbedo = 0.25;
  b.CreateModels();
  TOrientParams& o = b.GetBifiModel()->OrientParams();
  o.Pitch = 5;
  o.CollectorWidth = 2;
  o.TopBandWidth = o.BottomBandWidth = o.LeftBandWidth = o.RightBandWidth = 0;
  if (aKind == bmSheds2D) {
    o.InstTilt = o.Tilt = 25 * kBvtD;
  } else {
    o.MinPhi = -60 * kBvtD, o.MaxPhi = 60 * kBvtD;
    o.UsesBacktracking = false;
  }
  b.GetBifiModel()->HeightGr = 1.5;
  b.SimulInitialize(false, false, false);
}

TEST(BiFacialValPlot, BeamShareOfTheGroundByHand) {
  for (tBifacialModelKind kind : {bmSheds2D, bmTrackers2D}) {
    TBiFacial b;
    BvtRows(b, kind);
    TRecordingCanvas canvas(800, 500);
    TBiFacialValPlot p(b);
    p.SetCanvas(&canvas, tPlotMode::pmBitMap);
    p.PlotKind = TBiFacialPlotKind::bpBeamFracOnGround;
    p.ShowBeamFrac = true;
    b.GetBifiModel()->OrientParams().InstPhi = 0.123;
    p.Paint();
    ASSERT_EQ(p.NPlotVal[1], 40);
    int checked = 0;
    for (int i = 0; i < 40; ++i) {
      const double x = p.XPl[1][static_cast<size_t>(i)], y = p.YPl[1][static_cast<size_t>(i)];
      if (kind == bmSheds2D) {
        // x is the profile angle in degrees.
        if (x < 2 || x > 178) continue;
        const double t = 25 * kBvtD, a = x * kBvtD;
        const double expected = std::clamp(1 - std::fabs(2 * std::cos(t) + 2 * std::sin(t) / std::tan(a)) / 5, 0.0, 1.0);
        EXPECT_NEAR(y, expected, 1e-5) << "sheds " << x;
      } else {
        // x is the trackers' angle (90 - a); within the 60 deg limits the tables face the sun.
        if (std::fabs(x) > 59) continue;
        const double a = (90 - x) * kBvtD;
        EXPECT_NEAR(y, std::max(0.0, 1 - 2 / (5 * std::sin(a))), 1e-5) << "trackers " << x;
      }
      ++checked;
    }
    EXPECT_GT(checked, 20);
    EXPECT_NEAR(b.GetBifiModel()->OrientParams().InstPhi, 0.123, 1e-12);  // the rotation comes back
    EXPECT_EQ(p.NPlotVal[2], kind == bmTrackers2D ? 40 : 0);
  }
}

TEST(BiFacialValPlot, PositionCurvesSampleThePitch) {
  TBiFacial b;
  BvtRows(b, bmSheds2D);
  TRecordingCanvas canvas(800, 500);
  TBiFacialValPlot p(b);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.PlotKind = TBiFacialPlotKind::bpViewFactor;
  p.ShowViewFactor = true;
  p.Paint();
  TBiFacialShedModel& m = *b.GetBifiModel();
  ASSERT_EQ(p.NPlotVal[2], 40);
  EXPECT_NEAR(p.XPl[2][0], p.AxeX->ValLow, 1e-6);
  EXPECT_NEAR(p.XPl[2][39], p.AxeX->ValUp, 1e-5);
  EXPECT_GE(p.AxeX->ValUp, 5 - 1e-9);
  for (int i : {0, 13, 27, 39}) {
    const double x = p.XPl[2][static_cast<size_t>(i)];
    EXPECT_NEAR(p.YPl[2][static_cast<size_t>(i)], m.ViewFactorBack(x, 0), 1e-6) << x;
    EXPECT_NEAR(p.YPl[3][static_cast<size_t>(i)], m.ViewFactorFront(x, 0), 1e-6) << x;
    // Seen from the ground, the rear faces and the front faces together are a part of the hemisphere.
    EXPECT_GT(p.YPl[2][static_cast<size_t>(i)], 0) << x;
    EXPECT_LT(p.YPl[2][static_cast<size_t>(i)] + p.YPl[3][static_cast<size_t>(i)], 1) << x;
  }
  // With the beam's share on a position axis every point is taken at angle 0, where no beam reaches the ground.
  TBiFacialValPlot q(b);
  q.SetCanvas(&canvas, tPlotMode::pmBitMap);
  q.PlotKind = TBiFacialPlotKind::bpViewFactor;
  q.ShowBeamFrac = true;
  q.Paint();
  for (int i = 0; i < 40; ++i) EXPECT_EQ(q.YPl[1][static_cast<size_t>(i)], 0) << i;
  // The diffuse acceptance's legend holds the ground's diffuse fraction.
  TBiFacialValPlot r(b);
  r.SetCanvas(&canvas, tPlotMode::pmBitMap);
  r.PlotKind = TBiFacialPlotKind::bpDiffuseAccept;
  r.ShowDiffuseAcc = true;
  r.Paint();
  EXPECT_NE(r.TitC[1].find(ReStr(100 * b.DiffOnGroundFraction(0), 5, 1)), std::string::npos) << r.TitC[1];
  // A bifacial object without a model draws nothing.
  TBiFacial none;
  TBiFacialValPlot z(none);
  z.SetCanvas(&canvas, tPlotMode::pmBitMap);
  z.ShowViewFactor = true;
  z.Paint();
  EXPECT_EQ(z.NPlotVal[2], 0);
}

// The small pictures beside the dialog's sketch write their X-axis title in the small style, the large ones in the
// plain one; a large values plot of the kinds it titles has no second title.
TEST(BiFacialValPlot, SmallPicturesWriteTheirAxisTitleSmall) {
  TBiFacial b;
  BvtRows(b, bmSheds2D);
  TRecordingCanvas canvas(400, 300);
  TBiFacialValPlot values(b);
  TBiFacialMonthPlot month(b);
  TBiFacialParamPlot param(b);
  values.PlotKind = TBiFacialPlotKind::bpViewFactor;
  month.PlotKind = TBiFacialPlotKind::bpGlobGndMonthly;
  param.PlotKind = TBiFacialPlotKind::bpGlobGndParam;
  param.NoParamDlg = 3;
  for (TPlotCourbe* p : std::initializer_list<TPlotCourbe*>{&values, &month, &param}) {
    p->SetCanvas(&canvas, tPlotMode::pmBitMap);
    for (const bool small : {true, false}) {
      if (p == &values) values.SmallPlot = small;
      else if (p == &month) month.SmallPlot = small;
      else param.SmallPlot = small;
      p->Tit2 = "left over";
      p->Paint();
      ASSERT_TRUE(p->AxeX != nullptr);
      EXPECT_EQ(p->AxeX->TitleStyle.Size, small ? kBifiSmallTitleSize : TStyleText{}.Size) << small;
    }
  }
  EXPECT_TRUE(values.Tit2.empty());
}

}  // namespace
}  // namespace tarvik
