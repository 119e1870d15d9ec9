#pragma once
// The near-shading scene's factor pictures: one shading factor table as a cell table (sun azimuths across, sun
// heights down, the loss in each cell, the cells behind the plane in blue, the table's diffuse and albedo losses
// below), and the shading loss over a day's steps (the linear loss, and the loss by module strings when the scene
// computes it).

#include <memory>

#include "plot/engine/curve_plot.h"
#include "shading/objects/shd_enums.h"
#include "shading/scene/shd_day_plot_view.h"
#include "shading/tables/shd_factor_table.h"
#include "util/tables/cell_table.h"

namespace tarvik {

class TShdScene;
class TShdFactorTable;
class TDayShadingFactors;
class TGeoSite;

class TShdFactorTableTab : public TTableau {
 public:
  // The view of orientation aNoOrient's table of kind aFOCalculTab (foModules falls back to the linear table when
  // the scene has none); sized on the scene's first linear table, 19 x 10 cells without one.
  TShdFactorTableTab(tTablMode aTablMode, int aWidth, int aHeight, int aNoOrient, tFOCalcul aFOCalculTab,
                     const TShdScene& aScene);
  void SetupCadres(int Opt) override;
  void Paint() override;
  // The table shown (none: the headers only).
  const TShdFactorTable* Table() const;
  // Shows a copy of aTable (a table chosen for printing, a kind's own part) in place of the scene's, with its kind
  // and orientation.
  void ShowTable(const TShdFactorTable& aTable);
  // Shows no table at all: the headers only.
  void ShowNoTable();

  const TShdScene& Ombrage;
  tFOCalcul FOCalculTab;
  int NoOrientTab;

 private:
  // Rows and columns for the grid of that table (19 x 10 cells without one).
  void SizeOn(const TShdFactorTable* aTable);
  std::unique_ptr<TShdFactorTable> fShown;
  bool fNoTable = false;
};

class TShdFactorDayPlot : public TPlotCourbe, public TShdDayPlotView {
 public:
  // aSite: where the day's clear-sky irradiance is taken for its loss (the scene's site when none).
  TShdFactorDayPlot(tPlotMode aPlotMode, const TDayShadingFactors& aShadingFactors, const TShdScene& aScene,
                    const TGeoSite* aSite = nullptr);
  // The frame from the day's first to its last step, losses 0 to 1; channel 1 the linear loss of the whole
  // scene, channel 2 (orange) the loss by module strings when the scene's modes hold them.
  void Paint() override;

  const TDayShadingFactors& ShadingFactors;
  const TShdScene& FOmbrage;
  const TGeoSite* Site;
  // The scene's modes when the plot was made, the modes its day is computed in: the windows paint the day after
  // the scene has its own modes back (the day runs on a worker), and the electrical curve belongs to the day.
  TShadingsMode DayModes;
};

// The maker of the day plot a scene keeps through its animation (TShdAnimationRun::DayPlot): in that mode, on that
// canvas (none: painted nowhere until one is set), the day's clear-sky loss at aSite (the scene's when none). The
// scene keeps the plot until its next day or a reset of its results: the canvas and the site must last as long.
TShdDayPlotMaker ShdFactorDayPlotMaker(tPlotMode aPlotMode, TPlotCanvas* aCanvas, const TGeoSite* aSite = nullptr);

}  // namespace tarvik
