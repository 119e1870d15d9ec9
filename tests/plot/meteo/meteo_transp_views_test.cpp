// The three views of the transposition factors of a period.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/engine/recording_canvas.h"
#include "plot/meteo/meteo_transp_views.h"
#include "plot/tables/table_canvas.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik::test {
namespace {

// The factor of a smooth bowl: 1.13 at tilt 35 degrees facing the equator, falling off quadratically.
double Bowl(double azim, double tilt) { return 1.13 - std::pow((tilt - 35) / 60, 2) - std::pow(azim / 150, 2); }

// A period table on the grid of resolution 1 (azimuth -90..90 by 15, tilt 0..90 by 10) for a site at latitude
// lat, with the special factors 1.4, 1.1, 1.3, 1.35 and 1.05.
void FillPeriod(TMeteoTransp& t, double latDeg) {
  t.TypeResol = 1;
  t.fGeoSite.SiteName = "Test";
  t.fGeoSite.Latitude = latDeg * 0.017453292519943295;
  int nTilt = 0, nAzim = 0;
  double az0 = 0, azStep = 0, tiltStep = 0;
  ASSERT_TRUE(TMeteoTransp::GridOfResol(1, nTilt, nAzim, az0, azStep, tiltStep));
  TInterpole2D& p = *t.TableTranspos[kTranspPeriod];
  p.InitInst(static_cast<uint8_t>(nAzim), static_cast<uint8_t>(nTilt), az0, azStep, 0, tiltStep);
  for (int row = 1; row <= nTilt; ++row)
    for (int col = 1; col <= nAzim; ++col)
      p.Table[static_cast<size_t>((row - 1) * nAzim + col - 1)] = Bowl(az0 + azStep * (col - 1), tiltStep * (row - 1));
  const double specials[6] = {0, 1.4, 1.1, 1.3, 1.35, 1.05};
  for (int i = 1; i <= 5; ++i) t.ValSpeciales[kTranspPeriod][static_cast<size_t>(i)] = specials[i];
}

class TranspViews : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = PlotSettings();
    PlotSettings().ScreenPixDim = 0.2646;
  }
  void TearDown() override { PlotSettings() = saved; }
  TPlotSettings saved;
  TRecordingCanvas canvas{800, 600};
};

// The table shows the period's factors by tilt (rows 90..0) and azimuth (columns -90..90); the maximum and its
// tilt are found at creation; the tracking lines give each special factor and its share of the fixed optimum.
TEST_F(TranspViews, FactorTable) {
  TMeteoTransp tr;
  FillPeriod(tr, 46);
  TMeteoTranspTab t(tr, tmBitMap, 800, 600);
  EXPECT_NEAR(tr.FTMax, 1.13, 1e-6);
  // The tilt of the maximum lies between the grid's tilts around it.
  EXPECT_GT(tr.fOrientParams.MaxTilt, 30 - 1e-9);
  EXPECT_LT(tr.fOrientParams.MaxTilt, 40);
  TTableCanvas drawing(canvas);
  AttachTableCanvas(t, drawing);
  t.Paint();
  EXPECT_NE(canvas.FindText(" -90°"), nullptr);
  EXPECT_NE(canvas.FindText("  90°"), nullptr);
  // Row 3 is the 90 degree tilt; column 2 the -90 degree azimuth.
  const std::string v = ReStr(Bowl(-90, 90), 4, 2);
  const TRecordedPrimitive* cell = canvas.FindText(v);
  ASSERT_NE(cell, nullptr);
  t.IntCellule(2, 3);
  EXPECT_GE(cell->Points[0].Y, t.CellRect.Top);
  EXPECT_LT(cell->Points[0].Y, t.CellRect.Bottom);
  // Two axes: 1.40, 1.40 x 100 / 1.13 = 124 %.
  EXPECT_NE(canvas.FindText(T("TFisXX_YYofFixedOptimum", {"1.40", "124"})), nullptr);
}

// A site at 5 degrees of latitude shows four tracking lines: the axis at latitude - 10 degrees is left out. The
// tilted axes are named by their rule, not by the site's figure.
TEST_F(TranspViews, TrackingLinesByLatitude) {
  std::unique_ptr<TTexts> savedTexts = std::move(GlobalTexts);
  GlobalTexts = std::make_unique<TTexts>();
  GlobalTexts->ReadText(
      "//test\nPlotMeteo;NSaxisTiltEqXX;N-S axis tilted {1}\nPlotMeteo;Lat_Short;lat.\nReport;Latitude;Latitude\n"
      "PlotMeteo;TFisXX_YYofFixedOptimum;TF = {1}, {2}% of the fixed optimum\n");
  for (auto [lat, lines] : {std::pair{46.0, 5}, std::pair{5.0, 4}}) {
    TMeteoTransp tr;
    FillPeriod(tr, lat);
    TMeteoTranspTab t(tr, tmBitMap, 800, 600);
    canvas.Clear();
    TTableCanvas drawing(canvas);
    AttachTableCanvas(t, drawing);
    t.Paint();
    int n = 0;
    const std::string tail = T("TFisXX_YYofFixedOptimum", {"X", "Y"});
    const std::string head = tail.substr(0, tail.find('X'));
    for (const TRecordedPrimitive* p : canvas.OfKind(TRecordedKind::rkText)) n += p->Text.rfind(head, 0) == 0;
    EXPECT_EQ(n, lines) << lat;
    EXPECT_EQ(canvas.FindText("N-S axis tilted lat. - 10°") != nullptr, lat > 10) << lat;
    EXPECT_NE(canvas.FindText("N-S axis tilted Latitude"), nullptr) << lat;
  }
  GlobalTexts = std::move(savedTexts);
}

// Monthly table with the ratio option: the tracking rows read 1.00 in every month with a factor.
TEST_F(TranspViews, MonthlyTableRatio) {
  TMeteoTransp tr;
  FillPeriod(tr, 46);
  for (int m = 1; m <= 12; ++m) {
    tr.TableTranspos[static_cast<size_t>(m)]->CopyInst(tr.TableTranspos[kTranspPeriod].get());
    tr.ValSpeciales[static_cast<size_t>(m)] = tr.ValSpeciales[kTranspPeriod];
  }
  TMeteoTranspMensTab t(tr, tmBitMap, 900, 600);
  EXPECT_EQ(t.NLig, 24);
  EXPECT_EQ(t.NCol, 15);
  t.OptFT = 3;
  for (int n = 1; n <= 13; ++n) EXPECT_DOUBLE_EQ(t.Value(n, 0, 0, kTranspTwoAxes), 1.0);
  // The bowl is symmetric in azimuth: the ratio of -30 to +30 is 1, the mean equals either side.
  EXPECT_NEAR(t.Value(1, 30, 30, 0), 1.0, 1e-9);
  t.OptFT = 2;
  EXPECT_NEAR(t.Value(13, 30, 30, 0), Bowl(30, 30), 1e-9);
  t.OptFT = 1;
  EXPECT_NEAR(t.Value(13, 0, 0, kTranspNSAxisLat), 1.35, 1e-12);
}

// The iso-factor plot: levels every 0.05 below the maximum (1.13 gives 1.10 first), curves clipped to the
// frame, and the object's period table left as it was.
TEST_F(TranspViews, IsoFactorCurves) {
  TMeteoTransp tr;
  FillPeriod(tr, 46);
  TMeteoTranspPlot p(tr);
  // Made with its titles, and naming the window that shows it.
  EXPECT_EQ(p.Tit1, tr.TitreGeneral());
  EXPECT_EQ(p.FormCaption, T("TranspositionFactorTitle"));
  p.SetCanvas(&canvas, tPlotMode::pmBitMap);
  p.Paint();
  EXPECT_NEAR(tr.ValCourbes[1], 1.10, 1e-12);
  EXPECT_NEAR(tr.ValCourbes[2], 1.05, 1e-12);
  EXPECT_GT(p.PiecesOfLevel[1], 0);
  EXPECT_EQ(tr.TableTranspos[kTranspPeriod]->ExtY, 0);
  EXPECT_NEAR(tr.TableTranspos[kTranspPeriod]->YFin, 90, 1e-12);
  // The maximum's label; a level's label gives its share of the maximum with the percent sign right after it.
  EXPECT_NE(canvas.FindText("FT = 1.13 (100 %)"), nullptr);
  int levelLabels = 0;
  for (const TRecordedPrimitive* t : canvas.OfKind(TRecordedKind::rkText))
    if (t->Text.rfind("FT = 1.0 (", 0) == 0) {
      ++levelLabels;
      EXPECT_EQ(t->Text, "FT = 1.0 (" + ReStr(100 / 1.13, 2, 0) + "%)");
    }
  EXPECT_GT(levelLabels, 0);
  // Every curve point lies within the frame's pixels, and no line joins two branches of a level: the low levels
  // leave the frame through its bottom, where their traced pieces jump to the upper branch.
  const int x0 = p.AxeX->ValPixS(-90, false), x1 = p.AxeX->ValPixS(90, false);
  const int y0 = p.AxeY->ValPixS(90, false), y1 = p.AxeY->ValPixS(0, false);
  for (const TRecordedPrimitive* l : canvas.OfKind(TRecordedKind::rkPolyline))
    for (size_t i = 0; i < l->Points.size(); ++i) {
      const TPixPoint& q = l->Points[i];
      EXPECT_GE(q.X, x0 - 1);
      EXPECT_LE(q.X, x1 + 1);
      EXPECT_GE(q.Y, y0 - 1);
      EXPECT_LE(q.Y, y1 + 1);
      if (i > 0 && q.X != l->Points[i - 1].X) {
        EXPECT_LT(std::abs(q.Y - l->Points[i - 1].Y), (y1 - y0) / 3);
      }
    }
}

}  // namespace
}  // namespace tarvik::test
