#pragma once
// What the pre-sizing windows decide without a window: which step is open and what its light says, read from the
// model's modification word. What the result pages compute, the command line computes with them
// (tools/presizing/presizing_runs.h).
#include <cstdint>
#include <string>

#include "tools/presizing/presizing_runs.h"
#include "util/text/units.h"

namespace tarvik {
class TDimensGrid;
class TDimensIsole;
class TDimensPump;
class TGeoSite;
class TWaterUse;
}  // namespace tarvik

namespace tarvik::ui {

// Bits of the pre-sizing model's modification word that say a step is still to be done.
inline constexpr int kPresizeSiteBit = 8;
inline constexpr int kPresizeSystemBit = 9;
inline constexpr int kPresizeNeedsBit = 10;

enum tPresizeStep { psSite, psHorizon, psNeeds, psSystem, psResults };
enum tPresizeLight { plUnlit, plGreen, plRed };

struct TPresizeStepState {
  bool Enabled = false;
  tPresizeLight Light = plUnlit;
};

// The state of a step's button for the modification word aModif; aHorizonDefined: the model has a horizon line.
TPresizeStepState PresizeStepState(uint32_t aModif, tPresizeStep aStep, bool aHorizonDefined = false);

// Whether the site's monthly global irradiations are all given (the pre-sizing works on them); month named in
// bWhy when not.
bool PresizeSiteUsable(const TGeoSite& aSite, std::string* bWhy = nullptr);

// The project name after a change of site: the first occurrence of aOldSite (whatever its case) replaced by
// aNewSite; a name without it stays as it is.
std::string PresizeRenameSite(const std::string& aName, const std::string& aOldSite, const std::string& aNewSite);

// The hub's title: the kind's caption aCaption, then the project's name in double quotes after two blanks. A name
// that already begins with the caption (as the one given by default, "<caption>  at <site>") stands alone, so that
// the title does not say the caption twice; no name, the caption alone.
std::string PresizeWindowTitle(const std::string& aCaption, const std::string& aName);

// The plane's irradiation over a season (0 the year, 1 summer April to September, 2 winter October to March),
// after the plane's monthly irradiation is computed again: its sum in kWh/m² and its ratio to the horizontal's.
struct TPresizePlaneFigures {
  double GlobPlane = 0;  // kWh/m²
  double Transposition = 0;
};
TPresizePlaneFigures PresizePlaneFigures(TDimensIsole& bModel, int aSeason);

// The detailed stand-alone sizing: the step of the battery capacity (Ah) the capacity is edited by (1 below 20,
// 5 below 100, 20 below 500, 50 below 2000, 100 from there), and the capacity brought to the nearest multiple of
// its step.
double PresizeCapacityStep(double aCapacity);
double PresizeSteppedCapacity(double aCapacity);

// How an array power (W) is shown: the unit (0 Wp, 1 kWp, 2 MWp), the factor from W and the decimals, chosen by
// the power aRef (above 2000 W kWp with 2 decimals, 1 from 10 kW, none from 100 kW; above 2 MW MWp with 2 decimals,
// 1 from 10 MW).
struct TPresizePowerShown {
  int Unit = 0;
  double Factor = 1;
  int Decimals = 0;
};
TPresizePowerShown PresizePowerShown(double aRef);

// The first input a pumping system's definition still lacks, as the key of its message; empty when complete.
const char* PresizePumpMissing(const TDimensPump& aModel);

// Seasonal water needs spread to the months: each season's flow goes to its first month (for the site's
// hemisphere: north June, September, December, March; south December, March, June, September) and the two after.
void PresizeSeasonsToMonths(TWaterUse& bWater);

// The pumping results' inputs as their page shows them: the head and the largest daily use, each in a unit that
// reads well at that scale whatever unit the needs were given in (a volume a month as a volume a day, pressures as a
// height of water: metres, or feet for psi). The water needs keep their own units.
struct TPresizePumpInputs {
  double Head = 0;     // in HeadUnit
  int HeadDecimals = 0;
  double MaxUse = 0;   // a day, in VolUnit
  int VolDecimals = 0;
  tUnitIdent HeadUnit = uimeterW;
  tUnitIdent VolUnit = uim3_day;
};
TPresizePumpInputs PresizePumpInputs(const TWaterUse& aWater);

// The result pages' views: 1 the first plot, 2 the second, 3 the monthly table, 4 the gross economic evaluation.
inline constexpr int kPsViewPlot1 = 1, kPsViewPlot2 = 2, kPsViewTable = 3, kPsViewEconomics = 4;

// The view state of a result page: the view shown, and the plot kind last shown (a plot asked for without a button
// returns to it).
struct TPresizeViewState {
  int NoPlotAff = kPsViewPlot1;
  int NoPlotAffA = kPsViewPlot1;
};

// A plot shown: aButton the plot button pressed (1 or 2), 0 when none was (the opening, a load); without a button
// the kind is the view shown (aLastPlot false: the grid page) or the plot last shown (aLastPlot true: the stand-alone
// and pumping pages), brought to 1..2. Both the view and the last plot take the kind; the kind is returned.
int PresizeShowPlot(TPresizeViewState& bState, int aButton, bool aLastPlot);

// The scale buttons the pumping page shows over its plot of kind aKind (bits of the plot frame's up-downs: 2 the Y
// axis, 4 the Z axis).
int PresizePumpScaleButtons(int aKind);

// The currency units of a result page's costs: of an amount, of a yearly cost, and of the energy or water cost.
// aKind the page's model (pvDimensGrid, pvDimensIsole, pvDimensPump); aCode the display currency's code; aYear and
// aKWh the unit names of a year and of a kWh, which only the grid page writes.
struct TPresizeCostUnits {
  std::string Amount, PerYear, PerUnit;
};
TPresizeCostUnits PresizeCostUnits(int aKind, const std::string& aCode, const std::string& aYear, const std::string& aKWh);

// The economic figures of a result page, each written in the user's number form at a field width and decimals of
// its own by page (width 0: no leading blanks).
enum class TPresizeCostFigure { Item, Investment, Yearly, UnitCost, ResultInvestment, ResultUnitCost, AnnuityFactor };
std::string PresizeCostText(int aKind, TPresizeCostFigure aFigure, double aValue);

}  // namespace tarvik::ui
