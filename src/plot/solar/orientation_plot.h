#pragma once
// The orientation optimisation plot: the yearly (or seasonal) transposition factor against the plane's azimuth
// (kind 1) or tilt (2), or the sheds' tilt at constant pitch (3) or constant limit angle (4) with the rows' mutual
// shading and its electrical effect, with the current orientation and its loss against the optimum. It owns its
// monthly transposition tool, which computes the profiles at 8 orientations; the curves interpolate them.
#include "meteo/meteo_mens.h"
#include "plot/engine/curve_plot.h"

namespace tarvik {

class TOrientationPlot : public TPlotCourbe {
 public:
  TOrientationPlot(tPlotMode aPlotMode, int aType, const TOrientParams& aOrient, const TGeoSite& aSite);
  void Paint() override;
  // Copies the orientation; nothing is computed.
  void SetOrient(const TOrientParams& aOrient) { fOrient = aOrient; }
  // The factor of the current orientation (the season's), with the irradiations and the loss against the
  // optimum (never positive); 0 without a valid site.
  double ActualFT();
  // The loss as a user reads it, percent below the optimum: ActualLoss (0 or negative) turned positive, and 0
  // where the plane lies at the optimum (never "-0.0").
  double LossBelowOptimumPct() const { return ActualLoss < 0 ? -ActualLoss : 0.0; }

  TOrientParams fOrient;
  int TypePlot = 1;
  bool ShowLabel = true;
  int NPtsPlot = 50;
  double GIncHoriz = 0, GIncCapt = 0, ActualLoss = 0;
  double ActualTilt = -1000, ActualAzim = -1000;  // degrees; below -999 no current point
  bool CalculFT = true;
  bool ValidSite = false;
  TMeteoMens MeteoMens;
  // The shading loss of the current point (kinds 3 and 4), percent.
  double ShadingLossPct = 0;
};

}  // namespace tarvik
