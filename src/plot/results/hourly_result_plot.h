#pragma once
// The hourly result plot of a simulated variant: up to five of its result variables against time, on the left
// and the right axis, as hourly values over some days, daily values over some days, or the monthly values of the
// whole period; each legend gives the mean daily total of an accumulated variable, the mean of the non-zero values
// of another ("Aver.= "), or the yearly value of a monthly plot. Hourly plots of a variant that knows the
// horizontal or effective irradiance draw the clear-sky irradiance of each day too (horizontal for the global
// horizontal, the collector plane's for the incident or effective one), after the curves of the axis that shows
// that irradiance: 30 instants from sunrise to sunset, in blue, the plot's first day's legend giving that day's
// clear-sky irradiation; the toggle hides and shows them.
// The plot reads the variables and the choice at each paint and writes back only the days per plot (a plot of
// 28 to 31 days covers exactly the month of its first day, at each paint and each move).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plot/simulation/var_simul_plot.h"
#include "plot/results/hourly_plot_choice.h"
#include "site/geo_site.h"
#include "site/orient_params.h"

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

  // The clear-sky references of one axis (1 left, 2 right; the axes already swapped for the right one): every day
  // of the plot gets its horizontal curve when the axis shows the global horizontal, its plane curve when it
  // shows the incident or effective irradiance.
  void PlotModeleCC(int aAxis);
  // The clear-sky curve of one day in channel 1: kind 2 the global horizontal, 17 the collector plane's global.
  // Returns the day's clear-sky irradiation (kWh/m2, MJ/m2 with the irradiance in MJ/m2 per hour); 0 for a day
  // without sunrise or without the site (or the plane, for kind 17).
  double PlotModeleCCjour(const TDate& aDay, int aKind);
  // The clear-sky curves of the last paint, in drawing order.
  struct TClearSkyDay {
    int Kind = 0;
    TDate Day;
    double Total = 0;
    int NPoints = 0;
    std::string Legend;
  };
  std::vector<TClearSkyDay> ClearSkyDrawn;

 private:
  // A plot of 28 to 31 days takes the length of its first day's month (written back to the choice).
  void TakeMonthLength();
  THourlyPlotChoice& fChoice;
  int fNVar = 0;
  bool fClearSkyOffered = false, fClearSkyShown = false;
  std::unique_ptr<TGeoSite> fSite;  // a copy: sunrise and the clear sky keep their last day in it
  std::optional<TOrientParams> fPlane;
};

}  // namespace tarvik
