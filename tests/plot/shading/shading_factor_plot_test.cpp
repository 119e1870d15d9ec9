// The iso-shading diagram: the curves of equal loss read from a factor table, checked by hand on a table whose loss
// falls linearly with the sun's height, and the plane's limit that hides the curves near it.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/engine/recording_canvas.h"
#include "plot/shading/shading_factor_plot.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

constexpr double kIsoTestDeg = 0.01745329;

// One table 30 degrees toward the equator, its linear table of precision 1 (azimuths -180 to 180 by 20, heights 0
// to 90 by 10) holding a loss of 0.63 - 0.01 h (h the row's height in degrees), 0 from 63 degrees up.
void FillIsoScene(TShdScene& scene) {
  auto t = std::make_unique<TShdTableField>();
  t->LongShed = 10.0;
  t->LargShed = 2.0;
  t->DInclin = 30 * kIsoTestDeg;
  t->ConstruitObjet3D();
  scene.AddObject(std::move(t));
  scene.FindOrientInFields(true);
  auto table = std::make_unique<TShdFactorTable>(&scene);
  table->InitInstance(foLinear, 1, 1, 30 * kIsoTestDeg, 0.0);
  for (int h = 1; h <= table->NBinH; ++h)
    for (int a = 1; a <= table->NBinAz; ++a) table->SetFOElement(a, h, std::max(0.0, 0.63 - 0.1 * (h - 1)));
  scene.TableOmbrLin[1] = std::move(table);
}

TEST(ShadingFactorPlot, CurvesOfEqualLossAtTheHeightsOfTheTable) {
  TShdScene scene;
  FillIsoScene(scene);
  ASSERT_EQ(scene.NOrient_Shd, 1);
  TShdFactorPlot plot(tPlotMode::pmBitMap, "Iso", 1, foLinear, scene);
  TRecordingCanvas canvas(1600, 1000);
  plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
  plot.Paint();
  // At latitude 0 the azimuths run from -180 to 180 degrees in 60 steps.
  ASSERT_NEAR(plot.AxeX->ValLow, -180, 1e-9);
  ASSERT_NEAR(plot.AxeX->ValUp, 180, 1e-9);
  // The loss 0.63 - 0.01 h reaches L % at h = 63 - L degrees, whatever the azimuth, down to the row of 60 degrees
  // (3 %); above it the grid goes linearly from 3 % to the 0 of the row of 70 degrees, so that 1 % is reached at
  // 60 + 10 x 2 / 3 = 66.67 degrees. Behind a plane of 30 degrees
  // the sun is below atan(-cos(a) tan 30) at azimuth a; a point within 3 degrees above that limit is left out.
  struct Level {
    double pct, heightDeg;
  } const levels[] = {{1, 60 + 20.0 / 3}, {5, 58}, {10, 53}, {20, 43}, {40, 23}};
  for (size_t k = 0; k < 5; ++k) {
    const Level& l = levels[k];
    SCOPED_TRACE(l.pct);
    EXPECT_EQ(plot.IsoOmbrage[k], l.pct);
    size_t expected = 0;
    for (int i = 0; i < 60; ++i) {
      const double a = -180 + i * 360.0 / 59;
      const double limit = std::max(0.0, std::atan(-std::cos(a * kIsoTestDeg) * std::tan(30 * kIsoTestDeg)));
      if (l.heightDeg >= limit / kIsoTestDeg + 3) ++expected;
    }
    ASSERT_EQ(plot.Curves[k].size(), expected);
    for (const auto& [a, h] : plot.Curves[k]) EXPECT_NEAR(h, l.heightDeg, 1e-6) << "azimuth " << a;
    EXPECT_NE(canvas.FindText(T("ShadingLoss") + ": " + std::to_string(int(l.pct)) + " %"), nullptr);
  }
  // The 40 % curve at 23 degrees stops where the limit passes 20 degrees: |a| = acos(-tan 20 / tan 30) = 129.1.
  EXPECT_LT(plot.Curves[4].size(), 60u);
  for (const auto& [a, h] : plot.Curves[4]) EXPECT_LE(std::fabs(a), 129.1) << a;
  EXPECT_EQ(plot.Curves[3].size(), 60u) << "43 degrees is always 3 above a limit of at most 30";
  // A fixed plane: the table's sky and ground factors under the curves.
  EXPECT_NE(plot.DiffuseLine.find(T("AttenuationForDiffuse")), std::string::npos);
  EXPECT_NE(canvas.FindText(plot.AlbedoLine), nullptr);
  // A loss that rises, then falls with the height (rows 0 to 40 degrees: 0.1, 0.3, 0.5, 0.25, 0) reaches 20 % twice,
  // at 5 and at 30 + 10 x 0.05 / 0.25 = 32 degrees: the curve takes the higher one.
  TShdFactorTable& t = *scene.TableOmbrLin[1];
  const double rows[] = {0.1, 0.3, 0.5, 0.25, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  for (int h = 1; h <= t.NBinH; ++h)
    for (int a = 1; a <= t.NBinAz; ++a) t.SetFOElement(a, h, rows[h - 1]);
  const auto twice = plot.IsoCurve(20);
  ASSERT_FALSE(twice.empty());
  for (const auto& [a, h] : twice) EXPECT_NEAR(h, 32.0, 1e-6) << "azimuth " << a;
}

// A module table draws its own curves, but writes the sky and ground factors of the linear table: the diffuse
// light is not split into module strings.
TEST(ShadingFactorPlot, ModuleTableWritesTheLinearFactors) {
  TShdScene scene;
  FillIsoScene(scene);
  auto mod = std::make_unique<TShdFactorTable>(&scene);
  mod->CopyInst(*scene.TableOmbrLin[1]);
  mod->FOCalcul = foModules;
  for (double& v : mod->SFTable->Table) v = 0.9;
  scene.TableOmbrMod[1] = std::move(mod);
  std::string lines[2][2];
  for (tFOCalcul k : {foLinear, foModules}) {
    TShdFactorPlot plot(tPlotMode::pmBitMap, "Iso", 1, k, scene);
    TRecordingCanvas canvas(1600, 1000);
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
    lines[k == foModules][0] = plot.DiffuseLine;
    lines[k == foModules][1] = plot.AlbedoLine;
  }
  EXPECT_EQ(lines[1][0], lines[0][0]);
  EXPECT_EQ(lines[1][1], lines[0][1]);
  EXPECT_EQ(lines[0][0].find(": 0.9"), std::string::npos) << lines[0][0];
  EXPECT_NE(lines[0][0].find(": 0."), std::string::npos) << lines[0][0];
}

TEST(ShadingFactorPlot, BareSunPathsWithoutTableOrOrientation) {
  TShdScene scene;
  FillIsoScene(scene);
  // Module strings without a table of their own: the linear table is drawn.
  TShdFactorPlot modules(tPlotMode::pmBitMap, "Iso", 1, foModules, scene);
  EXPECT_EQ(modules.Table(), scene.TableOmbrLin[1].get());
  for (int orient : {0, 2}) {
    SCOPED_TRACE(orient);
    TShdFactorPlot plot(tPlotMode::pmBitMap, "Iso", orient, foLinear, scene);
    TRecordingCanvas canvas(1600, 1000);
    plot.SetCanvas(&canvas, tPlotMode::pmBitMap);
    plot.Paint();
    EXPECT_FALSE(plot.DayPaths[0].empty()) << "the sun paths are drawn";
    for (const auto& c : plot.Curves) EXPECT_TRUE(c.empty());
    EXPECT_TRUE(plot.DiffuseLine.empty());
  }
}

}  // namespace
}  // namespace tarvik
