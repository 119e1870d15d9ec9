#pragma once
// The iso-shading diagram: the site's sun-path diagram with, over it, the curves along which the beam shading loss
// of one orientation reaches 1, 5, 10, 20 and 40 %, read from the scene's factor table, and the table's diffuse and
// albedo factors written below (not for trackers, whose plane follows the sun).
#include <array>
#include <string>
#include <vector>

#include "plot/solar/azimuth_height_plot.h"
#include "shading/objects/shd_enums.h"

namespace tarvik {

class TShdScene;
class TShdFactorTable;

class TShdFactorPlot : public TAzimuthHeightPlot {
 public:
  // The sun-path options of the diagram: plane limit, legend, day paths, hour lines, year band (and bits 5, 6 and
  // 12, which the sun-path diagram leaves alone).
  static constexpr int kIsoShadingOptions = 462964;

  // The diagram of orientation aNoOrient (1 to 8; 0 or less: the bare sun-path diagram) of table aFOCalcul
  // (foModules falls back to the linear table when the scene has none). The plane is that orientation of the
  // scene's variant, or the scene's own orientation when it has no variant; the site is the scene's.
  TShdFactorPlot(tPlotMode aPlotMode, const std::string& aTitle, int aNoOrient, tFOCalcul aFOCalcul,
                 const TShdScene& aScene);
  void Paint() override;

  // The plane of an orientation of the scene, as the diagram takes it.
  static TOrientParams OrientOf(const TShdScene& aScene, int aNoOrient);
  // The table drawn; null when none.
  const TShdFactorTable* Table() const;
  // The curve of one level: for each of NPas azimuths (degrees, the X axis from its low to its high end) the
  // height (degrees) where the table's loss reaches aLevelPct percent, the last such height along the column;
  // points within 3 degrees above the plane's limit are left out.
  std::vector<std::pair<double, double>> IsoCurve(double aLevelPct) const;

  const TShdScene& Ombrage;
  tFOCalcul FOCalculPl;
  int NoOrientPl;
  std::array<double, 5> IsoOmbrage{1, 5, 10, 20, 40};
  int NPasOmbre = 100;
  // What the last paint drew: each level's curve (azimuth, height in degrees) and the two factor lines.
  std::array<std::vector<std::pair<double, double>>, 5> Curves;
  std::string DiffuseLine, AlbedoLine;
};

}  // namespace tarvik
