// The bifacial parametric scan over the demo's meteo year: a ground cover ratio of 0.2 to 0.7 in 6 values sets the
// pitch to W / 0.2 ... W / 0.7 and brings it back; the ground's share of the horizontal global falls as the rows
// close up, and rows that let everything through leave it at 1; the plot draws the result across the range.
#include "plot/bifacial/bifacial_param_plot.h"

#include <gtest/gtest.h>

#include <string>

#include "common/test_paths.h"
#include "meteo/meteo.h"
#include "plot/engine/recording_canvas.h"
#include "project/bifacial/bifacial.h"
#include "shading/shading_log_capture.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "common/shipped_texts.h"

namespace tarvik {
namespace {

TEST(BiFacialParamPlot, GroundCoverRatioScan) {
  TMeteo met;
  ASSERT_EQ(met.ReadObjet(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Meteo/Greensboro_USA_TMY3.MET"), 0);
  TBiFacial b;
  b.fBifacialModelKind = bmSheds2D;
  b.GroundAlbedo = 0.25;
  b.CreateModels();
  TOrientParams& o = b.GetBifiModel()->OrientParams();
  o.Pitch = 5;
  o.CollectorWidth = 2;
  o.TopBandWidth = o.BottomBandWidth = o.LeftBandWidth = o.RightBandWidth = 0;
  o.InstTilt = o.Tilt = 25 * 0.01745329;
  b.GetBifiModel()->HeightGr = 1.5;
  TRecordingCanvas canvas(800, 500);
  TBiFacialParamPlot p(b);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.NoParamDlg = 4;
  p.ParametricCurve(&met, &met.SiteMet, TBiFacialPlotKind::bpGlobGndFactorParam, 4, b);
  ASSERT_EQ(p.ParamYearValues.NPtsEff, 6);
  EXPECT_EQ(o.Pitch, 5);  // brought back
  double previous = 2;
  for (int k = 0; k < 6; ++k) {
    const double gcr = 0.2 + 0.1 * k;
    EXPECT_NEAR(p.ParamYearValues.Pts[static_cast<size_t>(k)].X, gcr, 1e-9);
    const double share = p.ParamYearValues.Pts[static_cast<size_t>(k)].Y;
    EXPECT_LT(share, previous) << gcr;
    EXPECT_GT(share, 0.2) << gcr;
    previous = share;
  }
  // The last value's year stays in the object: the pitch of GCR 0.7.
  p.Paint();
  EXPECT_EQ(p.NPlotVal[1], 60);
  EXPECT_NEAR(p.XPl[1][0], 0.2, 1e-6);
  EXPECT_NEAR(p.YPl[1][59], p.ParamYearValues.Pts[5].Y, 1e-5);
  // Transparent rows: the ground receives the horizontal global whatever the spacing (but for hours of 5 W/m2 or
  // less, counted as dark).
  b.ShedTransparentFrac = 1;
  p.ParamsNVal[4] = 3;
  p.ParametricCurve(&met, &met.SiteMet, TBiFacialPlotKind::bpGlobGndFactorParam, 4, b);
  ASSERT_EQ(p.ParamYearValues.NPtsEff, 3);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.ParamYearValues.Pts[static_cast<size_t>(k)].Y, 1, 0.002) << k;
  // Outside 1..5: nothing.
  p.ParametricCurve(&met, &met.SiteMet, TBiFacialPlotKind::bpGlobGndFactorParam, 6, b);
  EXPECT_EQ(p.ParamYearValues.NPtsEff, 3);
}

// The first title of each kind the plot draws; a kind it does not draw is said once to the developer, on the first
// paint after the kind changed.
TEST(BiFacialParamPlot, TitlesOfTheKindsAndTheUndefinedKind) {
  test::TShippedTexts texts;
  TBiFacial b;
  b.fBifacialModelKind = bmSheds2D;
  b.CreateModels();
  TRecordingCanvas canvas(800, 500);
  TBiFacialParamPlot p(b);
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.SmallPlot = false;
  struct Case {
    TBiFacialPlotKind Kind;
    const char* Key;
  };
  for (const Case c : {Case{TBiFacialPlotKind::bpDiffuseAccept, "DiffuseAcc_PosSheds"},
                       Case{TBiFacialPlotKind::bpViewFactor, "ViewFactor_GroundPoint"},
                       Case{TBiFacialPlotKind::bpReflectedDiff, "ReflectedDiffuseOnBack"},
                       Case{TBiFacialPlotKind::bpGlobBakParam, "GlobalIrradOnRearSide"}}) {
    p.Tit1.clear();
    p.PlotKind = c.Kind;
    p.Paint();
    EXPECT_EQ(p.Tit1, T(c.Key)) << c.Key;
    EXPECT_NE(p.Tit1, c.Key) << "the key has its text";
  }
  const TRuntimeEnv saved = RuntimeEnv();
  RuntimeEnv().Debug = false;
  RuntimeEnv().TestMode = false;
  std::string text;
  {
    shading_test::TLogCapture log("bifacial_param_kind");
    p.PlotKind = TBiFacialPlotKind::bpSizing;
    p.Paint();
    p.Paint();
    text = log.Text();
  }
  RuntimeEnv() = saved;
  const std::string warning = "PlotKind = bpSizing not defined";
  const size_t at = text.find(warning);
  EXPECT_NE(at, std::string::npos) << text;
  EXPECT_EQ(text.find(warning, at + 1), std::string::npos) << "said on the first paint only";
}

}  // namespace
}  // namespace tarvik
