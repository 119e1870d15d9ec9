#pragma once
// The plots of the solar parameter tool, curve plots of the parameter object's values:
//  - TParSolInstPlot: one parameter through the hours of a day: on the 21st of each month from June to December
//    (PlotTypePS 1, each month standing for its mirror before June), on one day (2), or the clear-sky global,
//    diffuse and IAM-reduced global of a day with their day sums (5);
//  - TParSolJourPlot: one parameter through a year, a point every third day;
//  - TParSolLatPlot: the clear-day global irradiation of a plane through a year at five latitudes, with the year;
//  - TInvTranspPlot: the inverse transposition checked: plane irradiances from 100 W/m2 taken back to the
//    horizontal and transposed again with Hay and Perez (the globals lie on the diagonal where both agree).
// The plots move the parameter object's dates (DateDeb, DateL, DateFin) and leave them changed; never its site.
#include <array>
#include <string>

#include "meteo/param_solaires.h"
#include "plot/engine/curve_plot.h"
#include "site/geo_site.h"
#include "site/orient_params.h"

namespace tarvik {

class TParSolInstPlot : public TPlotCourbe {
 public:
  explicit TParSolInstPlot(TParamSolaires& aParamSol, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;
  // Fills channel aNoPlot with parameter aNoParam through the day DateDeb (hours); EnJour its day sum (the mean
  // times the day length: Wh/m2 for an irradiance).
  void ValeursPlot(int aNoPlot, int aNoParam);
  TParamSolaires& ParamSolaires;
  double EnJour = 0;
};

class TParSolJourPlot : public TPlotCourbe {
 public:
  explicit TParSolJourPlot(TParamSolaires& aParamSol, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;
  void ValeursPlot(int aNoPlot, int aNoParam);
  TParamSolaires& ParamSolaires;
};

class TParSolLatPlot : public TPlotCourbe {
 public:
  TParSolLatPlot(double aInclPlR, double aAzPlR, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;
  TOrientParams OrientParams;
  TGeoSite GeoSite;
  int NCourbes = 5;
  std::array<double, 6> Latitude{};  // 1..5, radians
  std::array<double, 6> YearValue{};  // 1..5, kWh/m2 per year
  tUnitIdent UnitR = uikWh_m2;

 private:
  bool fComputed = false;
};

class TInvTranspPlot : public TPlotCourbe {
 public:
  explicit TInvTranspPlot(TParamSolaires& aParamSol, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;
  void ValeursPlot();
  TParamSolaires& ParamSolaires;
  int NCourbes = 4;
};

}  // namespace tarvik
