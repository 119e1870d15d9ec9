#pragma once
// The hourly result plot of a simulated variant: up to five of its result variables against time, on the left
// and the right axis, as hourly values over some days, daily values over some days, or the monthly values of the
// whole period; each legend gives the mean daily total of an accumulated variable, the mean of the non-zero values
// of another ("Aver.= "), or the yearly value of a monthly plot. Hourly plots of a variant that knows the
// horizontal or effective irradiance draw the clear-sky irradiance of each day too (horizontal for the global
// horizontal, the collector plane's for the incident or effective one); the toggle hides and shows them.
// The plot reads the variables and the choice at each paint and writes back only the days per plot (a plot of
// 28 to 31 days covers exactly its first day's month).
#include <string>

#include "plot/simulation/var_simul_plot.h"
#include "plot/results/hourly_plot_choice.h"

namespace tarvik {

class TVarSimulList;

class TResultPlotHor : public TVarSimulPlot {
 public:
  TResultPlotHor(TVarSimulList& aList, THourlyPlotChoice& bChoice, const TDate& aDateDebS, const TDate& aDateFinS,
                 const TGeoSite* aSite, const TOrientParams* aPlane, const std::string& aVariantComment,
                 tPlotMode aPlotMode = tPlotMode::pmBitMap);
  tErrorRec CalculValeurs(int aNoCurve) override;
  // The frame is centred on the page, with room for a right axis as wide as the left one.
  void InitDimPlot() override;
  void Paint() override;
  // Each vertical axis is titled by the kind of its first variable, as an hourly kind (an energy as a power),
  // with the unit the choice gives that kind.
  void SetAxisTitles() override;

  // The variables drawn (their curves come first), and whether the clear-sky curves are offered and shown.
  int NVarCurves() const { return fNVar; }
  bool ClearSkyOffered() const { return fClearSkyOffered; }
  bool ClearSkyShown() const { return fClearSkyShown; }
  void OnClickClearSky();

 private:
  THourlyPlotChoice& fChoice;
  int fNVar = 0, fNWithClearSky = 0;
  bool fClearSkyOffered = false, fClearSkyShown = false;
};

}  // namespace tarvik
