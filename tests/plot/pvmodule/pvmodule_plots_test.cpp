// The IAM tool's plots and the shaded-module curve plot: the comparison laws leave the IAM as it was and each show
// their legend, the law is written only without comparisons, the points are editable in the user-defined law only
// and a drag moves the profile; the beam plot gives the meteo's plane back and repaints from its cache; an unshaded
// layout module's shaded maximum is its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "common/test_paths.h"
#include "components/converters/converter.h"
#include "components/converters/optimizer.h"
#include "components/iv_shading/iv_shading_fixture.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/iam_year_table.h"
#include "meteo/meteo.h"
#include "plot/engine/recording_canvas.h"
#include "plot/pvmodule/iam_tool_plots.h"
#include "plot/pvmodule/shaded_module_plots.h"
#include "shading/shading_log_capture.h"

namespace tarvik {
namespace {

int PVModPlotLegends(const TCurveSetContent& c) {
  int n = 0;
  for (const TContentChannel& ch : c.Channels) n += ch.Title.empty() ? 0 : 1;
  return n;
}

TEST(PVModulePlots, IAMToolComparisonsLeaveTheIAMAndShowTheirLegends) {
  TIAM iam;
  iam.IAMMode = imAshrae;
  iam.B0_IAM = 0.05;
  iam.InitProfil();
  const std::string before = IAMFingerprint(iam);
  bool editable = true;
  TCurveSetContent c = IAMToolPlotContent(iam, {}, false, editable);
  EXPECT_FALSE(editable);
  EXPECT_EQ(c.Texts.size(), 2u);  // the law and its b0
  EXPECT_EQ(c.Channel(1), nullptr);  // no points drawn on a law
  // The loss plots' abscissa: the plane's tilt, titled by its name alone.
  EXPECT_EQ(IAMDiffusePlotContent(iam, 3).AxisX.Title, T("PlaneTilt", toCapital));
  TIAMToolComparisons cmp;
  cmp.DrawSandia = cmp.DrawAshrae1 = cmp.DrawAshrae2 = true;
  c = IAMToolPlotContent(iam, cmp, false, editable);
  EXPECT_EQ(PVModPlotLegends(c), 3);
  EXPECT_TRUE(c.Texts.empty());
  EXPECT_EQ(IAMFingerprint(iam), before);
  // The ASHRAE comparison at b0 0.04: 0.96 at 60 degrees.
  const TContentChannel* a2 = c.Channel(7);
  ASSERT_NE(a2, nullptr);
  bool found = false;
  for (const TContentPoint& p : a2->Points)
    if (std::fabs(p.X - 90.0 * 40 / 59) < 1e-9) {
      found = true;
      EXPECT_NEAR(p.Y, 1 - 0.04 * (1 / std::cos(p.X * 0.017453292519943295) - 1), 1e-6);
    }
  EXPECT_TRUE(found);

  iam.IAMMode = imFresnelSmooth;
  iam.InitProfil();
  c = IAMToolPlotContent(iam, {}, false, editable);
  EXPECT_FALSE(editable);
  ASSERT_NE(c.Channel(1), nullptr);
  EXPECT_EQ(c.Channel(1)->Color, 0xFF0080u);  // violet: fixed points
  iam.IAMMode = imUserProfile;
  c = IAMToolPlotContent(iam, {}, false, editable);
  EXPECT_TRUE(editable);
  EXPECT_EQ(c.Channel(1)->Color, 0x0000FFu);  // red: movable
}

TEST(PVModulePlots, IAMToolPointDraggedChangesTheProfile) {
  TIAM iam;
  iam.IAMMode = imAshrae;
  iam.InitProfil();
  iam.IAMMode = imUserProfile;
  TRecordingCanvas canvas(640, 480);
  TIAMToolPlot plot(iam);
  plot.SetCanvas(&canvas, tPlotMode::pmImage);
  plot.Paint();
  ASSERT_TRUE(plot.Editable());
  const TProfilePoint p60 = iam.IAMProfile->P(4);  // 60 degrees
  ASSERT_NEAR(p60.X, 60, 1e-9);
  plot.OnButtonDown(false, plot.AxeX->ValPixS(p60.X, false), plot.AxeY->ValPixS(p60.Y, false));
  EXPECT_TRUE(plot.OnMouseMove(plot.AxeX->ValPixS(60, false), plot.AxeY->ValPixS(0.80, false)));
  plot.OnButtonUp();
  EXPECT_NEAR(iam.IAMProfile->P(4).Y, 0.80, 0.01);
  // The tool's layout: margins of 9 mm (widened by the engine as far as its graduations need), the frame's far
  // edges at 9 + page - 16 mm across and 9 + page - 18 mm up; the diffuse plot alike.
  const auto laidOut = [](const TCurveSetPlot& aPlot) {
    EXPECT_NEAR(aPlot.MargeX, 9, 1.5);
    EXPECT_NEAR(aPlot.MargeY, 9, 1.5);
    EXPECT_NEAR(aPlot.MargeX + aPlot.CadreX, aPlot.PageX - 7, 1e-6);
    EXPECT_NEAR(aPlot.MargeY + aPlot.CadreY, aPlot.PageY - 9, 1e-6);
  };
  laidOut(plot);
  TIAMDiffusePlot diffuse(iam);
  diffuse.SetCanvas(&canvas, tPlotMode::pmImage);
  diffuse.Paint();
  laidOut(diffuse);
}

// The IAM curve's page: the comparisons' legend starts 20 mm above the bottom margin, a point dragged to -1 degree
// stays seen left of the frame (the curves are cut at the right and top only), and the law is written at 14 pt.
TEST(PVModulePlots, IAMToolLegendClipAndLawText) {
  TIAM iam;
  iam.IAMMode = imAshrae;
  iam.InitProfil();
  iam.IAMMode = imUserProfile;
  iam.IAMProfile->P(1).X = -1;
  TRecordingCanvas canvas(640, 480);
  TIAMToolPlot plot(iam);
  plot.Comparisons.DrawSandia = true;
  plot.SetCanvas(&canvas, tPlotMode::pmImage);
  plot.Paint();
  const TRecordedPrimitive* legend = canvas.FindText(T("SandiaModel", toCapital));
  ASSERT_NE(legend, nullptr);
  ASSERT_FALSE(legend->Points.empty());
  const double pixPerMm = std::fabs(plot.YPix(0) - plot.YPix(10)) / 10.0;
  EXPECT_NEAR(legend->Points[0].Y, plot.YPix(plot.MargeY + 20), 3 * pixPerMm);
  const int frameLeft = plot.XPix(plot.MargeX, true);
  bool leftOfFrame = false;
  for (const TRecordedPrimitive* e : canvas.OfKind(TRecordedKind::rkEllipse))
    for (const TPixPoint& q : e->Points) leftOfFrame = leftOfFrame || q.X < frameLeft;
  EXPECT_TRUE(leftOfFrame);

  TIAM law;
  law.IAMMode = imAshrae;
  law.InitProfil();
  bool editable = false;
  for (const TContentText& t : IAMToolPlotContent(law, {}, false, editable).Texts) EXPECT_EQ(t.SizePt, 14) << t.Text;
}

TEST(PVModulePlots, BeamPlotGivesThePlaneBackAndRepaintsFromTheCache) {
  std::unique_ptr<TMeteo> meteo;
  ASSERT_FALSE(TMeteo::LoadMeteo(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Meteo/Greensboro_USA_TMY3.MET",
                                 meteo)
                   .HasFatalError());
  meteo->InclPlan = 0.6;
  meteo->AzimPlan = 0.2;
  TIAM iam;
  iam.IAMMode = imAshrae;
  TIAMYearCache cache;
  TRecordingCanvas canvas(640, 480);
  TIAMBeamPlot plot(iam, meteo.get(), 1, &cache);
  plot.Azimuth = 0.2;
  plot.SetCanvas(&canvas, tPlotMode::pmImage);
  plot.Paint();
  EXPECT_EQ(cache.Passes(), 10);
  plot.Paint();
  EXPECT_EQ(cache.Passes(), 10);  // a repaint runs no year
  EXPECT_DOUBLE_EQ(meteo->InclPlan, 0.6);
  EXPECT_DOUBLE_EQ(meteo->AzimPlan, 0.2);
  ASSERT_NE(plot.Content.Channel(1), nullptr);
  EXPECT_EQ(plot.Content.Channel(1)->Points.size(), 10u);
}

// The module's drawing: a shadow reaching past the module is cut to the drawing's outline and filled in light grey
// under the module and its sub-modules; a shadow of two points is no area.
TEST(PVModulePlots, TheModuleDrawingFillsItsShadowsCutToTheOutline) {
  TShadedModulePlot plot;
  plot.Drawing.Modules = {{0, 0, 1, 1.6}};
  plot.Drawing.SubModules = {{0, 0, 1, 0.8}, {0, 0.8, 1, 1.6}};
  plot.Drawing.Shades = {{{-1, -1}, {0.5, -1}, {0.5, 0.4}, {-1, 0.4}}, {{0, 0}, {1, 1}}};
  TRecordingCanvas canvas(400, 400);
  plot.SetCanvas(&canvas, tPlotMode::pmImage);
  plot.Paint();
  ASSERT_EQ(plot.Content.Areas.size(), 1u);
  const TContentArea& a = plot.Content.Areas[0];
  EXPECT_EQ(a.Color, 0xE2E2E2u);
  double xMin = 1e9, yMin = 1e9, xMax = -1e9, yMax = -1e9;
  for (const TContentPoint& q : a.Points) {
    xMin = std::min(xMin, q.X), yMin = std::min(yMin, q.Y), xMax = std::max(xMax, q.X), yMax = std::max(yMax, q.Y);
  }
  // The outline is the module with a 15 mm margin.
  EXPECT_NEAR(xMin, -0.015, 1e-4);
  EXPECT_NEAR(yMin, -0.015, 1e-4);
  EXPECT_NEAR(xMax, 0.5, 1e-4);
  EXPECT_NEAR(yMax, 0.4, 1e-4);
  // Drawn filled, before the module's outline.
  const auto polygons = canvas.OfKind(TRecordedKind::rkPolygon);
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0]->Brush.Color, 0xE2E2E2u);
  EXPECT_EQ(plot.Content.Channels.size(), 3u);
  // The module fills the image on 3 mm margins, in a frame without axes: no graduation label, no title.
  EXPECT_DOUBLE_EQ(plot.MargeX, 3);
  EXPECT_DOUBLE_EQ(plot.MargeY, 3);
  EXPECT_DOUBLE_EQ(plot.CadreX, plot.PageX - 6);
  EXPECT_DOUBLE_EQ(plot.CadreY, plot.PageY - 6);
  EXPECT_TRUE(canvas.OfKind(TRecordedKind::rkText).empty());
  // Two modules side by side: one outline round both with a 20 mm margin, the square axes centred on it.
  TShadedModulePlot group;
  group.Drawing.Modules = {{0, 0, 1, 1.6}, {1.02, 0, 2.02, 1.6}};
  TRecordingCanvas canvas2(400, 400);
  group.SetCanvas(&canvas2, tPlotMode::pmImage);
  group.Paint();
  size_t outlines = 0;
  for (const TContentChannel& ch : group.Content.Channels) outlines += ch.Number == 1 ? 1 : 0;
  EXPECT_EQ(outlines, 1u);
  const TContentChannel* outline = group.Content.Channel(1);
  ASSERT_NE(outline, nullptr);
  ASSERT_EQ(outline->Points.size(), 5u);
  EXPECT_NEAR(outline->Points[0].X, -0.02, 1e-9);
  EXPECT_NEAR(outline->Points[0].Y, -0.02, 1e-9);
  EXPECT_NEAR(outline->Points[2].X, 2.04, 1e-9);
  EXPECT_NEAR(outline->Points[2].Y, 1.62, 1e-9);
  EXPECT_NEAR(group.Content.AxisX.ValMax - group.Content.AxisX.ValMin, 2.06, 1e-9);
  EXPECT_NEAR(group.Content.AxisY.ValMax - group.Content.AxisY.ValMin, 2.06, 1e-9);
  EXPECT_NEAR(group.Content.AxisY.ValMin + group.Content.AxisY.ValMax, 1.6, 1e-9);  // centred on the height
}

class PVModPlotLit : public TShdModuleView {
 public:
  uint64_t SubModShadeState() const override { return 0; }
  int32_t NCornerShaded(int32_t aSub) const override { return aSub == Shaded ? 4 : 0; }
  int32_t Shaded = 0;
};

TEST(PVModulePlots, ShadedModuleCurvesGiveTheMaxima) {
  TPVModuleShd shd;
  ASSERT_TRUE(iv_testing::MakeDemoShd(shd));
  PVModPlotLit lit;
  TShadedPlotInput in;
  in.Shd = &shd;
  in.Modules = {&lit};
  in.NSubModules = shd.NDiode;
  in.GlobPrf = 800;
  in.DiffPrf = 150;
  in.TempPrf = 45;
  for (tShdPlotIVMode mode : {tShdPlotIVMode::pmIVDetailed, tShdPlotIVMode::pmPVDetailed, tShdPlotIVMode::pmPVSimple}) {
    in.Mode = mode;
    TShadedPlotResult r;
    const TCurveSetContent c = ShadedModuleIVContent(in, r);
    EXPECT_GT(r.Pmpp, 100);
    EXPECT_DOUBLE_EQ(r.PmppShaded, r.Pmpp);
    // The axes at the module's own ends: -2 V to Voc + 5 %, 0 to Isc or Pmpp + 10 %.
    EXPECT_DOUBLE_EQ(c.AxisX.ValMin, -2);
    EXPECT_DOUBLE_EQ(c.AxisX.ValMax, shd.VocPrf * 1.05);
    EXPECT_DOUBLE_EQ(c.AxisY.ValMin, 0);
    EXPECT_DOUBLE_EQ(c.AxisY.ValMax, (mode == tShdPlotIVMode::pmIVDetailed ? shd.IscPrf : shd.PmppPrf) * 1.1);
    // The simple curve shows no sub-module steps.
    EXPECT_EQ(c.Channel(2) == nullptr, mode == tShdPlotIVMode::pmPVSimple);
  }
  lit.Shaded = 2;
  in.Mode = tShdPlotIVMode::pmIVDetailed;
  TShadedPlotResult r;
  const TCurveSetContent c = ShadedModuleIVContent(in, r);
  EXPECT_LT(r.PmppShaded, 0.8 * r.Pmpp);
  bool label = false;
  for (const TContentText& t : c.Texts)
    if (t.Text.find(" = ") != std::string::npos && t.Color == 0) {
      label = true;
      EXPECT_DOUBLE_EQ(t.OffsetXmm, 1.5);  // right of the shaded maximum
    }
  EXPECT_TRUE(label);
  // Sub-module optimizers: the sums of the sub-modules still drawn, single lines, under their outputs in series.
  TOptimizer maxim;
  maxim.OptimizType = opMaxim;
  maxim.NSubModMaxim = shd.NDiode;
  maxim.SetCalculBit(kOptBitBuckOnly, true);
  maxim.Converter->IMaxAC = 15;
  maxim.Converter->ILimSlope = -10;
  maxim.SetPVModule(&shd, true);
  maxim.SetShdCurves(&shd.Curves());
  TShadedPlotInput withMaxim = in;
  withMaxim.Optimizer = &maxim;
  TShadedPlotResult rm;
  const TCurveSetContent cm = ShadedModuleIVContent(withMaxim, rm);
  int sums = 0, outputs = 0;
  for (const TContentChannel& ch : cm.Channels)
    if (ch.Number == 2) (ch.Line == TContentLine::clSingle ? sums : outputs) += 1;
  EXPECT_EQ(sums, in.NSubModules);
  EXPECT_GT(outputs, 0);
  // The shaded curve is drawn shifted by what the plot gives (0.3 mm of each axis), in I/V mode only; its maximum
  // is the unshifted curve's.
  TShadedPlotInput shifted = in;
  shifted.ShiftV = 0.5;
  shifted.ShiftI = 0.1;
  for (tShdPlotIVMode mode : {tShdPlotIVMode::pmIVDetailed, tShdPlotIVMode::pmPVSimple}) {
    in.Mode = shifted.Mode = mode;
    TShadedPlotResult r0, r1;
    const TCurveSetContent c0 = ShadedModuleIVContent(in, r0), c1 = ShadedModuleIVContent(shifted, r1);
    EXPECT_DOUBLE_EQ(r1.PmppShaded, r0.PmppShaded);
    // The shaded module's curve is channel 3.
    const TContentChannel *s0 = c0.Channel(3), *s1 = c1.Channel(3);
    ASSERT_TRUE(s0 != nullptr && s1 != nullptr);
    ASSERT_EQ(s1->Points.size(), s0->Points.size());
    ASSERT_FALSE(s0->Points.empty());
    const bool iv = mode == tShdPlotIVMode::pmIVDetailed;
    for (size_t k = 0; k < s0->Points.size(); k += s0->Points.size() / 4 + 1) {
      EXPECT_NEAR(s1->Points[k].X - s0->Points[k].X, iv ? 0.5 : 0, 1e-9) << k;
      if (iv) {
        EXPECT_NEAR(s1->Points[k].Y - s0->Points[k].Y, 0.1, 1e-9) << k;
      }
    }
  }
}

// Behind an optimizer fed by two strings of two modules, one sub-module fully shaded: the dialog's input maximum
// and output curve are those the simulation makes for the same shade configuration, and the module keeps its own
// optimizer link.
TEST(PVModulePlots, OptimizerCurvesAreTheSimulationsOnes) {
  TOptimizer opt;
  opt.OptimizType = opHuawei;
  opt.SetCalculBit(kOptBitBuckOnly, true);
  opt.Converter->IMaxAC = 30;
  opt.Converter->ILimSlope = -10;
  opt.Converter->VLimSlope = -20000;
  opt.Converter->VOutMax = 160;
  TPVModuleShd shd, sim;
  ASSERT_TRUE(iv_testing::MakeDemoShd(shd));
  ASSERT_TRUE(iv_testing::MakeDemoShd(sim));
  PVModPlotLit shaded, lit;
  shaded.Shaded = 2;
  TShadedPlotInput in;
  in.Shd = &shd;
  in.Modules = {&shaded, &lit, &lit, &lit};
  in.NSubModules = shd.NDiode;
  in.Optimizer = &opt;
  in.NPar = 2;
  in.GlobPrf = 800;
  in.DiffPrf = 150;
  in.TempPrf = 45;
  in.Mode = tShdPlotIVMode::pmPVDetailed;
  TShadedPlotResult r;
  std::string logText;
  TCurveSetContent c;
  {
    shading_test::TLogCapture log("shaded_optimizer_steps");
    c = ShadedOptimizerIVContent(in, r);
    logText = log.Text();
  }
  EXPECT_EQ(shd.OptimizerLink.Optimizer, nullptr);
  // Every sub-module step of the input is in the log: the series step with its shading state (the shaded module's
  // second sub-module, all 4 corners), then the parallel one.
  for (const char* expected : {"|Paint Curve#2       |After Addserie:  lNCShaded = 4", "lPVModule.ShdSubModule_IVProfile [lNCShaded] = ",
                               "lStrProfile = ", "lDispProfile = "})
    EXPECT_NE(logText.find(expected), std::string::npos) << expected;
  // The parallel step's profile on its own line.
  const size_t parallel = logText.find("|After AddParall:");
  ASSERT_NE(parallel, std::string::npos);
  EXPECT_TRUE(logText[parallel + 17] == '\r' || logText[parallel + 17] == '\n') << logText.substr(parallel, 60);

  sim.Npoints = kShdDlgNPtsIV;
  ASSERT_TRUE(sim.SetShdSubModules_IVProfile(800, 150, 45, 1, sim.NDiode).HasNoErrorOrWarning());
  sim.OptimizerLink = {&opt, opHuawei, 2, 2};
  TNSubModShd counts;
  counts.N[0] = 4 * sim.NDiode - 1;
  counts.N[4] = 1;
  TProfile out(1, kShdDlgNPtsIV);
  ASSERT_TRUE(sim.SetShdOptimiz_IVProfile(counts, 0b10, out).HasNoErrorOrWarning());
  TProfile input(1, 0);
  input.CopyInst(&sim.ShdOptimiz_Input());
  const double pmppUnshaded = shd.PmppPrf * 4;
  EXPECT_DOUBLE_EQ(r.PmppShaded, ShadedMpp(input, tShdMppSearch::Global, pmppUnshaded).P);
  EXPECT_LT(r.PmppShaded, 0.98 * pmppUnshaded);
  const TContentChannel* output = c.Channel(3);
  ASSERT_TRUE(output != nullptr);
  ASSERT_GT(out.NPtsEff, 2);
  EXPECT_NEAR(output->Points.back().X, out.P(out.NPtsEff).X, 1e-9);
}

}  // namespace
}  // namespace tarvik
