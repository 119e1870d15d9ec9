// The distribution plot of the report's P50/P90 page painted on the recording canvas: the percentile marks sit on
// the normal law at the energies a hand calculation gives, with their values written beside them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "plot/content/curve_set_plot.h"
#include "plot/engine/recording_canvas.h"
#include "project/project/p50_p90.h"
#include "project/project_fakes.h"
#include "simulation/output/result_report.h"

namespace tarvik {
namespace {

// The number in a mark's text ("P90 = 935.9 MWh" gives 935.9); NaN when the text is not on the canvas.
double WrittenValue(const TRecordingCanvas& c, const std::string& aPrefix) {
  for (const std::string& t : c.Texts())
    if (t.rfind(aPrefix, 0) == 0) return std::strtod(t.c_str() + aPrefix.size(), nullptr);
  return std::nan("");
}

TEST(P50P90Picture, PercentilesOnTheNormalLaw) {
  TPlotSettings saved = PlotSettings();
  PlotSettings().ScreenPixDim = 0.2646;
  // 2000 MWh simulated, 3 % and 4 % spreads: sigma 5 % = 100 MWh. P90 = 2000 - 1.2816 x 100 = 1871.8 MWh,
  // P95 = 2000 - 1.6449 x 100 = 1835.5 MWh (the distribution function's approximation keeps them within 0.3).
  testing::FakeVariant variant;
  variant.validResults = true;
  variant.usefulEnergy = 2'000'000;
  TP50_P90 p(&variant);
  p.MeteoAnnualVariab = 3;
  p.PVModelVariab = 4;
  p.InverterVariab = p.SoilingVariab = p.DegradVariab = p.CustomVariab = 0;
  p.P90Custom = 90;
  p.PxxCustom = 95;
  p.PlotKind = 1;
  TReportBlockContent page;
  PrintP50_P90(p, "", "", false, page);
  const TReportBlockContent* img = page.Find("P50plot");
  ASSERT_TRUE(img != nullptr && img->Image.has_value());

  TRecordingCanvas canvas(1200, 700);
  TCurveSetPlot plot(img->Image->Plot);
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  EXPECT_FALSE(plot.LastFrameError.HasErrorOrWarning()) << plot.LastFrameError.EMessage;
  // The curve spans P50 -+ 2.8 sigma.
  ASSERT_EQ(plot.NPlotVal[1], 60);
  EXPECT_NEAR(plot.XPl[1][0], 1720, 1e-3);
  EXPECT_NEAR(plot.XPl[1][59], 2280, 1e-3);
  // Written to the MWh.
  EXPECT_NEAR(WrittenValue(canvas, "P50 = "), 2000, 0.1);
  EXPECT_NEAR(WrittenValue(canvas, "P90 = "), 1871.8, 0.6);
  EXPECT_NEAR(WrittenValue(canvas, "P95 = "), 1835.5, 0.6);
  // The P90 mark: at 1871.8 MWh and at the density exp(-1.2816^2 / 2) / sqrt(2 pi) = 0.1755.
  const int px = plot.AxeX->ValPixS(1871.84, false), py = plot.AxeY->ValPixS(0.17550, false);
  bool found = false;
  for (const TRecordedPrimitive* r : canvas.OfKind(TRecordedKind::rkEllipse)) {
    const int cx = (r->Points[0].X + r->Points[1].X) / 2, cy = (r->Points[0].Y + r->Points[1].Y) / 2;
    found = found || (std::abs(cx - px) <= 1 && std::abs(cy - py) <= 1);
  }
  EXPECT_TRUE(found);
  PlotSettings() = saved;
}

}  // namespace
}  // namespace tarvik
