#pragma once
// The three views of the transposition factors of a site for the period of the selected months (table 13 of
// TMeteoTransp, made by AddFTMensuels): the factors by tilt and azimuth with the tracking planes below, the
// iso-factor curves over azimuth and tilt, and the monthly factors of a few orientations.
#include <array>

#include "meteo/meteo_transp.h"
#include "plot/engine/curve_plot.h"
#include "util/tables/cell_table.h"

namespace tarvik {

class TMeteoTranspTab : public TTableau {
 public:
  // Sets FTMax and the tilt of the period's maximum (MaxTilt of the work orientation) of the object.
  TMeteoTranspTab(TMeteoTransp& aTransp, tTablMode aTablMode, int aWidth, int aHeight);
  void SetupCadres(int Opt) override;
  void Paint() override;

  TMeteoTransp& Transp;
  // Top of the tracking block (below the grid), left of its labels and of its values, in client pixels.
  int BlockY = 0, BlockLabelX = 0, BlockValueX = 0;
};

class TMeteoTranspMensTab : public TTableau {
 public:
  TMeteoTranspMensTab(TMeteoTransp& aTransp, tTablMode aTablMode, int aWidth, int aHeight);
  void SetupCadres(int Opt) override;
  void Paint() override;
  // The value shown for month n (13: the period) at a tilt and azimuth (degrees) or a special factor (1..5).
  double Value(int n, double aTilt, double aAzim, int aSpecial) const;

  TMeteoTransp& Transp;
  std::array<double, 7> Inclin{0, 0, 15, 30, 45, 60, 90};        // 1..6
  std::array<double, 8> Azimut{0, 0, 30, 60, 90, 120, 150, 180};  // 1..7
  int NInclin = 6;
  int NAzimut = 4;
  // 1 the factor at +azimuth, 2 the mean of -azimuth and +azimuth, 3 their ratio.
  int OptFT = 2;
};

class TMeteoTranspPlot : public TPlotCourbe {
 public:
  explicit TMeteoTranspPlot(TMeteoTransp& aTransp, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;

  TMeteoTransp& Transp;
  // Number of curve pieces drawn for each iso-level of the last paint (1..14).
  std::array<int, 15> PiecesOfLevel{};
};

}  // namespace tarvik
