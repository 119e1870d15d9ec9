#pragma once
// The normalised performance indicators of a simulated variant as monthly bars: the reference incident energy Yr
// (kind 1), the normalised productions per kWp with the system, collection and unused-energy losses stacked on
// the final yield up to Yr (kind 2), the same as fractions of the reference energy (kind 3), and the performance
// ratio with the weather-corrected PR of a grid system or the solar fraction of a stand-alone one (kind 4). All
// computed from the stored monthly energies of the results. Measured data and variants may also be shown day by
// day, one month at a time (VarAccPl vaDay): the month shown is the one of DateDebP, which the month commands move.
// Both windows open on help topic 701.
#include <functional>

#include "plot/engine/curve_plot.h"
#include "simvars/var_ident.h"
#include "util/tags/enum_codes.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TMainArray;
class TVarSimulList;

// What the plot reads of the variant or the measured data beside their results: the caller fills it from the one
// it shows (MeasuredData telling which), so that the plot depends on neither object's class.
struct TNormalisedInputs {
  tSystemType SystemKind = stGrid;
  double PNomkWp = 0;            // nominal power of the array
  bool Concentrating = false;    // the plane's irradiation is the beam normal one
  bool SelfConsumption = false;  // grid: the energy used on site counts too
  bool GridStorage = false;      // grid with self-consumption and storage: the available energy counts
  bool CorrectedPR = false;      // show the weather-corrected PR beside the PR
  bool LoadedDCGrid = false;     // a DC grid with a load: its unused energy is shown
  bool MeteoWithoutYear = true;  // reference or synthetic year: no year in the axis title
  TDate DateDebS{}, DateFinS{};  // the simulated period
  // Pumping: the controller of sub-array 1, which names the system loss of a variant; measured data's system loss
  // keeps its plain name.
  tTypeRegulPmp PumpRegul = rpNone;
  bool MeasuredData = false;
};

// The pump controller of the array's sub-array 1 (rpNone without a pump controller).
tTypeRegulPmp NormalisedPumpRegul(const TMainArray* aArray);

// Below this page height (mm) the legend is written smaller and its lines closer.
inline constexpr double kNormalisedSmallPageHeight = 60;

// The top of the performance ratio's axis for bars up to aTop: 1 for ratios up to 1, else the next step of 0.2.
double PRAxisTop(double aTop);

class TVarNormaliseePlot : public TPlotCourbe {
 public:
  // aTypePlot 1 to 4 (kinds above); the list must outlive the plot.
  TVarNormaliseePlot(TVarSimulList& aList, const TNormalisedInputs& aIn, int aTypePlot, bool aPrintTitle,
                     tPlotMode aPlotMode = tPlotMode::pmBitMap);
  void Paint() override;
  // On a small page, the top of the Y axis (in tenths) that keeps bars up to aTop under the legend; 0 otherwise.
  double SmallPageAxisTop(double aTop) const;
  // The channels, titles and legends of the months (or days) shown (called by Paint).
  virtual void CalculValues();
  // With aInit the view is first switched; then the monthly view goes daily, showing the first month of the data
  // when the window spans more than 31 days, and the daily view goes monthly over the whole data. So false
  // toggles the view.
  void ChangeTypeVal(bool aInit);

  // Called with the plot at the start of each paint, when set (a window refreshing its commands).
  std::function<void(TPlotCourbe&)> OnPaintEvent;
  int TypePlot = 2;
  int NParam = 1;
  bool PrintTitle = false;
  TDate DateDebP{}, DateFinP{};
  // vaMonth: monthly bars over a year at most; vaDay: daily bars over the month of DateDebP.
  tVarAcc VarAccPl = vaMonth;
  // Sums over the months shown (MJ/m2 and MJ), and the legend values (Yf, Ls, Lc, Lu of kinds 2 and 3).
  double SumH = 0, SumR = 0, SumEA = 0, SumE = 0, SumEL = 0;
  double SumNd = 0;  // days the bars stand for
  std::array<double, 5> LegendValues{};
  tErrorRec LastFrameError;
  // Measured data: the best PR of a period shown, and whether the nominal power's warning was shown (once per plot).
  double PRMax = 0;
  bool PRMess = false;
  // The warning the best PR calls for: "ArrNomPowXXLow" above 1.0 (days) or 0.98 (months), "ArrNomPowXXHigh"
  // below 0.5; null within, without measured data, or without a PR at all.
  const char* NominalPowerWarningKey() const;

 protected:
  // Kind 4 shows the ratios stored in the results (the performance ratio, the solar fraction and the
  // weather-corrected PR of each period and of the run) instead of computing them from the energies.
  bool StoredRatios = false;
  // The performance ratio's bars stand from zero up to their values: the legend keeps off the whole of them.
  void FrameObstacles(TFrameObstacles& bObstacles) override;

 private:
  // A period's value in the list's own unit (uiNone), or in aUnit.
  double Value(TVarIdent aVar, int aPeriod, tVarAcc aAcc = vaMonth, tUnitIdent aUnit = uiNone) const;
  // The solar fraction of a month (aPeriod 0: the whole run), given its useful energy and needs.
  double SolarFraction(int aPeriod, tVarAcc aAcc, double aE, double aEL) const;
  TVarSimulList& fList;
  TNormalisedInputs fIn;
};

// The performance ratio alone, as the results stored it period by period (viPR, viSolFrac, viPRTemp) and for the
// run: what the report's predefined performance-ratio graph shows. It lays out its window, bars and legends as kind
// 4 of the normalised plot, of which it is the stored-values variant.
class TPerformanceRatioPlot : public TVarNormaliseePlot {
 public:
  TPerformanceRatioPlot(TVarSimulList& aList, const TNormalisedInputs& aIn, bool aPrintTitle,
                        tPlotMode aPlotMode = tPlotMode::pmBitMap);
  tSystemType fSystemType = stGrid;
  double fPNomArray = 0;  // kWp
};

}  // namespace tarvik
