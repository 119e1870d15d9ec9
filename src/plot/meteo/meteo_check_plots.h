#pragma once
// Small plots of the checks and derived quantities of meteo data and sites: the time shift found for each month
// and the one the data apply, the clear-day index of the best clear days by season, the hourly clearness index
// against the sun height (morning and afternoon apart, with two clear-day curves), the monthly global and diffuse
// of two sites, and the yearly beam or global irradiation on the plane of the data by class of incidence angle.
#include <vector>

#include "meteo/meteo.h"
#include "plot/engine/curve_plot.h"
#include "simvars/var_ident.h"
#include "site/geo_site.h"

namespace tarvik {

class TTimeShiftPlot : public TPlotCourbe {
 public:
  TTimeShiftPlot(TMeteo& aMeteo, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void InitDimPlot() override;
  void Paint() override;
  // The symmetric Y scale for a shift of aTimeShift minutes.
  void SetAxeYValMinMaxDiv(double aTimeShift);

  TMeteo& Meteo;
  TPlotColor TimeShiftEffColor = 0x0000C000;
};

class TKtccClearDaysPlot : public TPlotCourbe {
 public:
  TKtccClearDaysPlot(TMeteo& aMeteo, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;

  TMeteo& Meteo;
  int NJoursAff = 30;
};

class TKtMorningAfternoonPlot : public TPlotCourbe {
 public:
  TKtMorningAfternoonPlot(TMeteo& aMeteo, tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;
  // The highest noon sun height at a latitude (rad), degrees: the top of the sun-height axis.
  static double SunHeightAxisMax(double aLatitude);

  TMeteo& Meteo;
};

class TSiteComparePlot : public TPlotCourbe {
 public:
  explicit TSiteComparePlot(tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void InitDimPlot() override;
  void Paint() override;
  // The four monthly channels: global of A and B, diffuse of A and B, in UnitAff.
  void CalculValeurs();
  // The factor from a monthly irradiation (MJ/m2) of month m to UnitAff.
  double MonthFactor(int aMonth) const;

  const TGeoSite* SiteA = nullptr;
  const TGeoSite* SiteB = nullptr;
  // The variables compared; the drawing shows global and diffuse whatever it holds.
  TVarIdentSet VarDisplayed{viGlobHor, viDiffHor};
  // The display unit of both sites. A site holds no display unit of its own here: the dialog that compares
  // them sets it.
  tUnitIdent UnitAff = uikWh_m2_m;
  bool PrintTitle = false;

 private:
  bool fPainting = false;
};

class TBeamDistribPlot : public TPlotCourbe {
 public:
  // aMode 1: beam, 2: global on the plane, by aNAngInc classes of incidence angle over 0..90 degrees.
  TBeamDistribPlot(TMeteo& aMeteo, int aNAngInc, int aMode, tPlotMode aPlotMode = tPlotMode::pmImage);
  void InitDimPlot() override;
  void Paint() override;

  TMeteo& Meteo;
  int Mode = 1;
  int NAngInc = 18;
  double InclPlanA = -1, AzimPlanA = 0;  // plane of the computed distribution (-1: none yet)
  // The classes are given by the owner (computed once per meteo and plane): the painting computes no year.
  bool ClassesGiven = false;
  std::vector<double> fBeamDistrib;      // kWh/m2 per class
};

}  // namespace tarvik
