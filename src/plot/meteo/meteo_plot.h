#pragma once
// The plot of a meteo data object: time curves of up to five variables over a period (hourly, daily or monthly
// values, with a left and an optional right value axis), a histogram or a cumulated histogram of one variable,
// and over hourly or daily irradiance curves the clear-sky model of the site (horizontal) or of the plane of the
// data, with its daily sum. The plot works on its own copy of the meteo object's plot parameters; the meteo
// object itself is never written.
#include <array>
#include <string>
#include <vector>

#include "meteo/meteo.h"
#include "plot/engine/curve_plot.h"
#include "util/text/units.h"

namespace tarvik {

class TMeteoPlot : public TPlotCourbe {
 public:
  // The meteo object must outlive the plot; its PlotParams are copied now.
  explicit TMeteoPlot(TMeteo& aMeteo, tPlotMode aPlotMode = tPlotMode::pmBitMap);

  // Margins of the meteo plots: max(8 %, 20 mm) and max(6 %, 12 mm) on both sides.
  void InitDimPlot() override;
  void Paint() override;
  // Computes the channels, the histogram, the titles and the axis settings from Params.
  void CalculValeurs();
  // One of the shown variables lies on the plane.
  bool VarSimulIncInVarIDAff() const;
  // Draws the clear-sky model curves (channels 4 and 5) worked out at this paint.
  void PlotModeleCC();
  // The range of the window's day scroll bar: the clear days when browsing them, else the plot engine's own.
  void SetJoursScrollB() override;

  TMeteo& Meteo;
  TMeteoPlotParams Params;
  bool ModeleCCInd = false;
  bool PrintTitle = false;  // the first title is the meteo data's general title
  // Sums (or means) of the channels of the last computation, in their sum units.
  std::array<double, 6> ChannelSum{};
  std::array<tUnitIdent, 6> ChannelUnit{}, ChannelSumUnit{};

 protected:
  // The legend and the data of the channels, with the clear-sky curves to come.
  TFrameLegend FrameLegend() override;
  void FrameObstacles(TFrameObstacles& bObstacles) override;

 private:
  // One clear-sky curve of a channel (4 or 5): a day's curve of hourly values, or the daily values of the period;
  // the legend line on the first only.
  struct TModelCurve {
    int Channel = 4;
    std::vector<float> X, Y;
    std::string Title;
    TLineFmt Format = TLineFmt::lfSingle;
    bool Drawn = true;
  };
  std::vector<TModelCurve> ModelCurves();
  bool DrawsModel() const;
  std::vector<TModelCurve> fModel;
  bool fPainting = false;
};

}  // namespace tarvik
