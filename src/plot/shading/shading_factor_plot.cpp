#include "plot/shading/shading_factor_plot.h"

#include <cmath>
#include <span>

#include "project/orientation/coll_plane.h"
#include "shading/scene/shd_scene.h"
#include "shading/tables/shd_factor_table.h"
#include "util/core/texts.h"
#include "util/math/table2d.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace shading_factor_plot_detail {

constexpr double kIsoDeg = 0.01745329;

// The line of each level: the finer the loss, the finer the dots.
constexpr std::array<TLineFmt, 5> kLevelFormats{TLineFmt::lfDottedSDbl, TLineFmt::lfDottedHDbl,
                                                TLineFmt::lfDotLineSDbl, TLineFmt::lfMixtSDbl,
                                                TLineFmt::lfMixtLDbl};

}  // namespace shading_factor_plot_detail

TOrientParams TShdFactorPlot::OrientOf(const TShdScene& aScene, int aNoOrient) {
  TOrientParams o;
  if (aNoOrient < 1) return o;
  if (const TPlanCapteurs* plane = aScene.EnIncid_PlanCapteurs()) {
    plane->ToOrientParams(aNoOrient, o);
    return o;
  }
  // A scene of its own (a ".SHD" file): the plane its fields form for that orientation.
  if (aNoOrient <= aScene.NOrient_Shd && aNoOrient <= 8) {
    o.Tilt = o.InstTilt = aScene.OrientTiltRef[size_t(aNoOrient)];
    o.Azim = o.InstAzim = aScene.OrientAzimRef[size_t(aNoOrient)];
  }
  return o;
}

TShdFactorPlot::TShdFactorPlot(tPlotMode aPlotMode, const std::string& aTitle, int aNoOrient, tFOCalcul aFOCalcul,
                               const TShdScene& aScene)
    : TAzimuthHeightPlot(aPlotMode, aTitle, 60, kIsoShadingOptions, OrientOf(aScene, aNoOrient), aScene.SceneSite(),
                         nullptr),
      Ombrage(aScene),
      FOCalculPl(aFOCalcul),
      NoOrientPl(aNoOrient) {
  // The plot engine knows no help screens: the window showing the diagram sets its help topic.
  Tit2 = T("BeamShadingFactor");
  if (aFOCalcul == foLinear) Tit2 += " (" + T("LinearCalculation") + ") ";
  else if (aFOCalcul == foModules) Tit2 += " (" + T("AccordingToStrings") + ") ";
  Tit2 += ": " + T("IsoShadingsCurves");
}

const TShdFactorTable* TShdFactorPlot::Table() const {
  if (NoOrientPl < 1 || NoOrientPl > 8) return nullptr;
  const auto& lin = Ombrage.TableOmbrLin[size_t(NoOrientPl)];
  const auto& mod = Ombrage.TableOmbrMod[size_t(NoOrientPl)];
  if (FOCalculPl == foModules && mod) return mod.get();
  return lin.get();
}

std::vector<std::pair<double, double>> TShdFactorPlot::IsoCurve(double aLevelPct) const {
  using namespace shading_factor_plot_detail;
  std::vector<std::pair<double, double>> curve;
  const TShdFactorTable* t = Table();
  if (t == nullptr || !(aLevelPct > 0) || AxeX == nullptr) return curve;
  // The curves read the grid clamped across the azimuths, and find only the crossings inside it along the height.
  TInterpole2D grid;
  grid.CopyInst(t->SFTable.get());
  grid.ExtX = kI2DClamp;
  grid.ExtY = 0;
  const double low = AxeX->ValLow, high = AxeX->ValUp, z = aLevelPct / 100.0;
  const int n = std::max(NPas, 2);
  for (int i = 1; i <= n; ++i) {
    const double a = low + (i - 1) * (high - low) / (n - 1);
    int32_t no = 0, count = 0;
    double h = grid.InterpoleInvY(a, z, no, count);
    // Several crossings along the column: the highest one bounds the shaded part of the sky.
    if (count > 1) {
      no = count;
      int32_t again = 0;
      h = grid.InterpoleInvY(a, z, no, again);
    }
    const double limit = HSolLimPlan(a * kIsoDeg) / kIsoDeg;
    // Near the plane's limit the table reads the cells behind the plane: no curve there.
    if (limit > 1e-9 && h < limit + 3) continue;
    curve.emplace_back(a, h);
  }
  return curve;
}

void TShdFactorPlot::Paint() {
  using namespace shading_factor_plot_detail;
  if (NoOrientPl > 0) {
    // The plane's limits follow the orientation as it is now; the titles stay those of the diagram.
    const std::string keep = Tit2;
    SetOrient(OrientOf(Ombrage, NoOrientPl));
    Tit2 = keep;
  }
  for (auto& c : Curves) c.clear();
  DiffuseLine.clear();
  AlbedoLine.clear();
  TAzimuthHeightPlot::Paint();
  if (Canvas == nullptr || AxeX == nullptr || AxeY == nullptr) return;
  const bool polar = AxesPolar;
  TextTitC.X = MargeX + (polar ? 5.0 : 3.0);
  TextTitC.Y = MargeY + CadreY - 3;
  TextTitC.PosHor = 1;
  if (NoOrientPl <= 0 || Table() == nullptr) return;
  const uint8_t clip = ClipAxes;
  ClipAxes = polar ? 0 : 15;
  for (size_t k = 0; k < IsoOmbrage.size(); ++k) {
    const double level = IsoOmbrage[k];
    if (!(level > 0)) continue;
    Curves[k] = IsoCurve(level);
    const std::vector<std::pair<double, double>>& pts = Curves[k];
    std::vector<double> x, y;
    for (const auto& [a, h] : pts) {
      x.push_back(polar ? PageXOf(a, h) : a);
      y.push_back(polar ? PageYOf(a, h) : h);
    }
    const TLineFmtRec rec = GetLineFmtRec(kLevelFormats[k]);
    if (x.size() >= 2) {
      TCanvasSaver save(Canvas);
      Canvas->Pen = {kClBlack, std::max(rec.WidthPix, 1), TPenStyle::psSolid};
      DrawCurve(std::span<const double>(x), std::span<const double>(y), int(x.size()), polar, rec, kClBlack,
                LinePos);
    }
    TitC[1] = T("ShadingLoss") + ": " + ReStr(level, 0, 0) + " %";
    DrawLabel(1, tCurveType::ctCurve, kLevelFormats[k], 0, kClBlack);
    TitC[1].clear();
  }
  ClipAxes = clip;
  // The sky and ground integrals mean nothing for trackers, whose plane follows the sun.
  if (Ombrage.IsTracking() != 0) return;
  const TShdFactorTable& t = *Table();
  DiffuseLine = T("AttenuationForDiffuse") + ": " + ReStr(t.CalculFODiffus(), 0, 3);
  AlbedoLine = T("AndAlbedo") + ": " + ReStr(t.CalculFOAlbedo(), 0, 3);
  TStyleText style = TextG;
  style.Size = 12;
  style.PosHor = polar ? 0 : 1;
  // The two lines read as one sentence, the albedo's under the diffuse's: inside the frame under its top edge (the
  // titles stand above it), or at the bottom left of the polar diagram.
  const double x0 = polar ? 5.0 : MargeX + CadreX / 2, y0 = polar ? 8.0 : MargeY + CadreY - 4;
  TextOutmm(x0, y0, DiffuseLine, style);
  TextOutmm(x0, y0 - 4, AlbedoLine, style);
}

}  // namespace tarvik
