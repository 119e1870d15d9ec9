#pragma once
// What the results window shows and when, without a window: the texts of its main figures, the simulated period,
// the graphs it offers for a system kind, the graph choices kept in the preferences, the pacing of its live
// redraws during a run and the sizes of its graph panels.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "simulation/output/simul_plot.h"
#include "util/tags/enum_codes.h"
#include "util/text/dates.h"

namespace tarvik {
class TAnalytics;
class TSubArray;
class TSysteme;
class TUnits;
class TVCalcul;
}

namespace tarvik::ui {

// A figure's value and unit as the window writes them.
struct TFigureText {
  std::string Value;
  std::string Unit;
};

// The system's production over the period, aEnergykWh: below 20000 kWh in whole kWh, from 20000 in MWh with three
// significant digits (at most one decimal); a period of more than 360 days says "/year" after the unit.
TFigureText ProductionText(double aEnergykWh, int aDays);
// The specific production's unit: kWh/kWp for a period of 360 days or less, kWh/kWp/year beyond.
std::string SpecificProdUnit(int aDays);
// The specific investment per Wp; empty without nominal power (no division by zero).
std::string SpecificInvestmentText(double aInstallCost, double aPNomkWp);

// The simulated period: "dd/mm to dd/mm" with the note "(generic meteo data)" when both dates are in the generic
// year 90, "dd/mm/yy to dd/mm/yy" and no note otherwise.
std::pair<std::string, std::string> SimulDatesText(const TDate& aBeg, const TDate& aEnd);
// Whole days from aBeg to aEnd.
int SimulDays(const TDate& aBeg, const TDate& aEnd);

// One row of the sub-array panel: caption, value and unit as the window writes them.
struct TPanelRow {
  std::string Caption, Value, Unit;
};
// What the system kind shows of sub-array aSub: the right column's four rows (a grid system's inverter, its unit
// power and count; the battery, its voltage and capacity; the pump, its power, the pumping layout and the pump
// control) and, for pumping, the water to lift (the needs' average head and daily water, in aUnits' head and
// pumped-volume units) in place of the module's MPP voltage and current. aRunSystem: the system of the run that
// made the results (its components read), for those the variant does not hold; may be null.
struct TSubArrayRows {
  std::array<TPanelRow, 4> Right;
  bool PumpingLeft = false;
  std::array<TPanelRow, 2> Left;  // rows 3 and 4 of the left column, pumping only
};
TSubArrayRows SubArrayRows(const TVCalcul& aVariant, const TSysteme* aRunSystem, const TSubArray& aSub,
                           const TUnits& aUnits);

// The maximum power point at standard conditions (1000 W/m2, 25 C) of the sub-array's PV module, as the panel's
// "MPP voltage" and "MPP current" rows show it under the module's name: one module's point, whatever the wiring.
// Zero without a module.
struct TModuleMpp {
  double Voltage = 0, Current = 0;
};
TModuleMpp ModuleMppAtStc(TSubArray& aSub);

// The graphs the four images may show: those of aPlots, in list order, that are predefined for the system kind.
struct TGraphOffer {
  std::string Comment;
  tPlotDefault Default = tPlotDefault::pdNone;
};
std::vector<TGraphOffer> OfferedGraphs(const TSimulPlotSet& aPlots, tSystemType aKind);
bool IsOfferedGraph(tPlotDefault aValue, tSystemType aKind);

// The preference keys of the four graph choices of a system kind ("GridPlotDef1".. ) and their defaults; no keys
// for a kind without its own.
struct TGraphPrefs {
  std::string Prefix;  // "Grid", "DCG", "Batt", "Pump"; empty: not kept
  std::array<tPlotDefault, 4> Defaults{};
};
TGraphPrefs GraphPrefsOf(tSystemType aKind);
// A stored graph value taken only within pdNone .. pdLast.
bool AcceptedGraphValue(int aValue);

// The pacing of the live redraws during a run: the first 500 ms after the start, then at most one every 200 ms,
// on the caller's clock (milliseconds).
class TLiveRedrawGate {
 public:
  void Start(int64_t aNowMs) {
    fLast = aNowMs;
    fDelay = kFirstDelayMs;
  }
  // True (and the next delay begins) when a redraw is due at aNowMs.
  bool Due(int64_t aNowMs);
  static constexpr int kFirstDelayMs = 500;
  static constexpr int kNextDelayMs = 200;

 private:
  int64_t fLast = 0;
  int fDelay = kFirstDelayMs;
};

// The array-temperature scatter graph holds a point per hour: once the window has run a simulation it is drawn
// at most every 3 s; before that every time.
class TCostlyGraphGate {
 public:
  void SimulationStarted() {
    fLast = 0;
    fDelay = 3000;
  }
  bool Due(int64_t aNowMs);

 private:
  int64_t fLast = 0;  // 0: never drawn
  int fDelay = 0;
};

// The "Recenter" sizes of the graph panels: each panel half of the panel's height less 6, each image half of its
// width less 6 (halves rounded to even).
struct TGraphSizes {
  int PanelHeight = 0;
  int ImageWidth = 0;
};
TGraphSizes RecenterSizes(int aWidth, int aHeight);

// The run in the usage statistics (nothing without a recorder): the action "AbortSimul" after an abort; else the
// action "EndSimul" with the run's duration in whole seconds (rounded) and the event "Simulation" / "Simul_End".
void RecordRunInStatistics(TAnalytics* aAnalytics, bool aAborted, uint32_t aDurationMs);

}  // namespace tarvik::ui
