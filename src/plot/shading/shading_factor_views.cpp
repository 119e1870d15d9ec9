#include "plot/shading/shading_factor_views.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "project/project/project.h"
#include "shading/scene/shd_scene.h"
#include "site/geo_site.h"
#include "site/orient_params.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"
#include "util/text/units.h"

namespace tarvik {

namespace shading_factor_views_detail {

const TShdFactorTable* TableOf(const TShdScene& s, int noOrient, tFOCalcul kind) {
  if (noOrient < 1 || noOrient > 8) return nullptr;
  const auto& lin = s.TableOmbrLin[size_t(noOrient)];
  const auto& mod = s.TableOmbrMod[size_t(noOrient)];
  if (kind == foModules && mod) return mod.get();
  return lin.get();
}

// The cells behind the plane on a light blue ($BBGGRR); the drawn table colours backgrounds, not texts.
constexpr TColor kBehindColor = 0xFFE0C0;
// The electrical loss's curve and line in orange (red 255, green 128).
constexpr TPlotColor kElecLossColor = 0x0080FF;

// "Project   <the open project's file>,    <the scene's comment>"; without an open project, the comment alone.
std::string TableTitle(const TShdScene& aScene) {
  const std::string project = CurrentProjectFileName();
  return T("Project_") + "   " + (project.empty() ? std::string() : project + ",    ") + aScene.Comment;
}

}  // namespace shading_factor_views_detail

TShdFactorTableTab::TShdFactorTableTab(tTablMode aTablMode, int aWidth, int aHeight, int aNoOrient,
                                       tFOCalcul aFOCalculTab, const TShdScene& aScene)
    : TTableau(aTablMode, shading_factor_views_detail::TableTitle(aScene), aWidth, aHeight),
      Ombrage(aScene),
      FOCalculTab(aFOCalculTab),
      NoOrientTab(aNoOrient) {
  SizeOn(aScene.TableOmbrLin[1].get());
}

void TShdFactorTableTab::SizeOn(const TShdFactorTable* first) {
  const int h = first ? std::max(1, int(first->NBinH)) : 10;
  const int a = first ? std::max(1, int(first->NBinAz)) : 19;
  SetNLig(h + 2);
  SetNCol(a + 1);
  const double s = TableScreenMetrics().Scale;
  const int c = int(std::lround(43 * s));
  Interligne = int(std::lround(20 * s));
  XT = int(std::lround(5 * s));
  WT = c * NCol;
  NomFTab = "ShadingFactorTable.CSV";
  SetupCadres(7);
}

void TShdFactorTableTab::SetupCadres(int Opt) {
  if (Opt & 1) {
    SetupStandard();
    YT = int(std::lround(1.5 * Interligne)) + (TablMode == tmForm ? 85 : 0);
    Ligne[1].Cadre = 0;
    Ligne[2].Cadre = 1;
    Colonne[1].Cadre = 1;
    Colonne[0].Dimension += int(std::lround(15 * EchellePr));
    // The client reaches a line and a half below the table: room for the diffuse and albedo line drawn there.
    XP[20] = XT;
    YP[20] = int(std::lround(1.5 * Interligne));
  }
  TTableau::SetupCadres(Opt);
  if (Opt & 1) {
    XP[1] = XT + WT / 2;
    YP[1] = YT - int(std::lround(1.3 * Interligne));
    XP[2] = XT + WT / 2;
    YP[2] = YT + HT + int(std::lround(0.3 * Interligne));
  }
}

void TShdFactorTableTab::ShowTable(const TShdFactorTable& aTable) {
  fShown = std::make_unique<TShdFactorTable>();
  fNoTable = false;
  fShown->CopyInst(aTable);
  FOCalculTab = aTable.FOCalcul;
  NoOrientTab = aTable.NoOrientPC;
  SizeOn(fShown.get());
}

void TShdFactorTableTab::ShowNoTable() {
  fShown.reset();
  fNoTable = true;
}

const TShdFactorTable* TShdFactorTableTab::Table() const {
  if (fNoTable) return nullptr;
  if (fShown) return fShown.get();
  return shading_factor_views_detail::TableOf(Ombrage, NoOrientTab, FOCalculTab);
}

// A failure while drawing is logged with the view it came from, then goes on to the caller.
void TShdFactorTableTab::Paint() try {
  using namespace shading_factor_views_detail;
  TitTab1 = T("ShadingFactorTable") + " ";
  if (FOCalculTab == foLinear) TitTab1 += T("Linear") + ", ";
  else if (FOCalculTab == foModules) TitTab1 += T("AccordingToStrings") + ", ";
  TitTab1 += T("ForTheBeamComponent") + ", " + T("Orient_Short") + " #" + std::to_string(NoOrientTab);
  TTableau::Paint();
  const TShdFactorTable* t = Table();
  const bool grid = t && t->NBinAz >= 1 && t->NBinH >= 1;
  const std::string deg = TUnits::UName(uiDeg);
  // Row by row, so that an export holds the table as it is drawn.
  TextCell(T("Azimuth"), 1, 1, -1);
  for (int a = 1; grid && a <= t->NBinAz && a + 1 <= NCol; ++a)
    TextCell(ReStr(t->AzDeb + (a - 1) * t->AzBin, 4, 0) + deg, a + 1, 1);
  TextCell(T("Height"), 1, 2, 1);
  if (!grid) return;
  for (int noH = t->NBinH; noH >= 1; --noH) {
    const int row = t->NBinH - noH + 3;
    if (row > NLig) continue;
    TextCell(ReStr(t->GetSunHeight(noH) / 0.01745329, 3, 0) + deg, 1, row);
    for (int a = 1; a <= t->NBinAz && a + 1 <= NCol; ++a) {
      // One mark for every cell whose sun is behind the plane, as the command line writes it: the value carried
      // into the first of them for the interpolation is no factor.
      const double v = t->Element(a, noH);
      const bool behind = t->ShowsBehind(a, noH);
      ColorCell = behind ? kBehindColor : kTableDefaultColor;
      if (behind) TextCell(T("Behind_name"), a + 1, row);
      else if (v > -1.0) TextCell(ReStr(v, 0, 3), a + 1, row);
    }
  }
  ColorCell = kTableDefaultColor;
  // The sky and ground integrals mean nothing for trackers, whose plane follows the sun.
  if (t->IsFullyDefined() && Ombrage.IsTracking() == 0) {
    std::string line = T("ShadingFactorDiffuse") + ":  " + ReStr(t->CalculFODiffus(), 0, 3) + "  " +
                       T("AndForAlbedo") + ":  " + ReStr(t->CalculFOAlbedo(), 0, 3);
    // A table of a tracking orientation record says which plane its integrals were taken on.
    TOrientParams orient;
    const bool hasOrient =
        t->UsesOrient() ? (orient = t->Orient(), true) : Ombrage.HostTableOrient(t->NoOrientPC, *t, orient);
    if (hasOrient && orient.IsTracking())
      line += "  (" + T("Tilt_VShort") + ": " + ReStr(t->InclPTable / 0.01745329, 0, 1) + "\xC2\xB0,  " +
              T("Azimuth_Short") + ": " + ReStr(t->AzimPTable / 0.01745329, 0, 1) + "\xC2\xB0)";
    // Black and bold, a fifth larger than the cells, as the title is drawn.
    Measure().SetFont(FontSizeT(Round32(FontSizeStd * 1.2)), true);
    TextOutTab(1, 1, XP[2], YP[2], line);
    Measure().SetFont(FontSizeT(FontSizeStd), false);
  }
} catch (const std::exception& e) {
  WriteLogMsg(e.what(), "TShdFactorTableTab", "Paint", ltErr);
  throw;
}

TShdFactorDayPlot::TShdFactorDayPlot(tPlotMode aPlotMode, const TDayShadingFactors& aShadingFactors,
                                     const TShdScene& aScene, const TGeoSite* aSite)
    : TPlotCourbe(aPlotMode), ShadingFactors(aShadingFactors), FOmbrage(aScene),
      Site(aSite != nullptr ? aSite : aScene.SceneSite()), DayModes(aScene.ShadingsMode) {}

TShdDayPlotMaker ShdFactorDayPlotMaker(tPlotMode aPlotMode, TPlotCanvas* aCanvas, const TGeoSite* aSite) {
  return [aPlotMode, aCanvas, aSite](const TShdScene& aScene,
                                     const TDayShadingFactors& aDay) -> std::unique_ptr<TShdDayPlotView> {
    auto plot = std::make_unique<TShdFactorDayPlot>(aPlotMode, aDay, aScene, aSite);
    if (aCanvas != nullptr) plot->SetCanvas(aCanvas, aPlotMode);
    return plot;
  };
}

void TShdFactorDayPlot::Paint() {
  MargeX = 5;
  MargeY = 5;
  TPlotCourbe::Paint();
  if (!Canvas || !AxeX || !AxeY) return;
  const auto& results = ShadingFactors.Results;
  const bool layout = (DayModes & ShadingsModeBit(foModLayout)) != 0;
  const bool modules = layout || (DayModes & ShadingsModeBit(foModules)) != 0;
  const int n = int(results.size());
  NPlotVal[1] = NPlotVal[2] = n;
  ResInterne = 1;
  GetMemVal(1);
  GetMemVal(2);
  for (int j = 0; j < n; ++j) {
    const TShadingFactorResult& r = results[size_t(j)];
    const float x = float(r.FDate.Hour + r.FDate.Minute / 60.0);
    XPl[1][size_t(j)] = XPl[2][size_t(j)] = x;
    YPl[1][size_t(j)] = float(r.LinFactors[0]);
    // The electrical loss: the module layout's part comes on top of the linear loss, whereas the loss by module
    // strings already holds it.
    YPl[2][size_t(j)] = float(layout ? r.LinFactors[0] + r.MLFactors[0] : r.ModFactors[0]);
  }
  AxeX->SetAxe = 0;
  AxeY->SetAxe = 0;
  AxeX->ValMin = AxeX->ValLow = ShadingFactors.StartHour();
  AxeX->ValMax = AxeX->ValUp = std::max(ShadingFactors.EndHour(), ShadingFactors.StartHour() + 1.0);
  AxeX->MainDiv = 2;
  AxeY->ValMin = AxeY->ValLow = 0.0;
  AxeY->ValMax = AxeY->ValUp = 1.0;
  AxeY->MainDiv = 0.2;
  AxeX->Title = T("Hour", toCapital);
  AxeY->Title = T("ShadingLoss", toCapital);
  Tit1 = T("ShadingLossClearDay") + ": ";
  const double loss = Site != nullptr ? ShadingFactors.PerteOmbrageClearDay(foLinear, FOmbrage, *Site) : 0.0;
  Tit2 = T("BeamLinearLoss") + " " + ReStr(100.0 * loss, 0, 1) + " %";
  NCurves = modules ? 2 : 1;
  DrawFrame(3, true, true, true, true, false);
  if (n == 0) return;
  DrawValues(1, tCurveType::ctCurve, TLineFmt::lfDouble, 0, 0x000000);
  if (!modules) return;
  DrawValues(2, tCurveType::ctCurve, TLineFmt::lfDouble, 0, shading_factor_views_detail::kElecLossColor);
  const double elec =
      Site != nullptr ? ShadingFactors.PerteOmbrageClearDay(layout ? foModLayout : foModules, FOmbrage, *Site) : 0.0;
  TStyleText style = TextTit2;
  style.Y -= 4;
  style.Gras = false;
  style.Color = shading_factor_views_detail::kElecLossColor;
  TextOutmm(style.X, style.Y, T("ElectricalLoss") + " " + ReStr(100.0 * elec, 0, 1) + " %", style);
}

}  // namespace tarvik
