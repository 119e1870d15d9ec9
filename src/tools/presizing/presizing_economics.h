#pragma once
// The gross economic evaluation of a pre-sized system (no tax, no subsidy): the investment split into a few items,
// the yearly cost (loan annuities and maintenance) and the cost of the energy or of the water. Orders of
// magnitude only. Prices are held in the program's first currency; aCurrencyFactor (the display currency's rate
// over the first one's) turns every cost into the display currency.
#include <string>

namespace tarvik {

class TDimensGrid;
class TDimensIsole;
class TDimensPump;

struct TPresizingCosts {
  // Items: modules, supports (grid), inverter and wiring (grid), battery (stand-alone), controller (stand-alone
  // and pumping), pump (pumping), transport and mounting.
  double Module = 0, Supports = 0, Inverter = 0, Battery = 0, Controller = 0, Pump = 0, Transport = 0;
  double Investment = 0, Annuities = 0, Maintenance = 0, YearlyCost = 0;
  double EnergyCost = 0, WaterCost = 0;  // per kWh, per m3
  double ScaledPNom = 0;                 // the power the less than linear items grow with (kW grid, W others)
  // Annuities over the investment (0 without investment).
  double AnnuityFactor() const { return Investment > 1e-9 ? Annuities / Investment : 0.0; }
  // A choice or a duration outside its range: nothing further was computed, and the model was not written.
  std::string Error;
  // The last step done before the error (the grid computation's steps 1..10), for the developer's report.
  int PosErr = 0;
};

// The module price per Wp and the inverter cost of the grid model from their size classes, unless the user typed
// the module price (bit 14 of the model's Calcul word, set by aUserPrice): then neither changes.
void DeriveGridPrices(TDimensGrid& bModel, bool aUserPrice = false);
// Each writes Investment and EnergyCost (and WaterCost) into the model unless an error is returned.
TPresizingCosts CalculEconomiqueGrid(TDimensGrid& bModel, double aCurrencyFactor = 1.0);
// aPNomPV: the required power of the stand-alone system (W).
TPresizingCosts CalculEconomiqueIsole(TDimensIsole& bModel, double aPNomPV, double aCurrencyFactor = 1.0);
// At the model's fPNomPV.
TPresizingCosts CalculEconomiquePump(TDimensPump& bModel, double aCurrencyFactor = 1.0);

// The loan annuity factor: the duration to the nearest whole year, at least 1; false for a duration that is not a
// number or lies beyond 65535 years.
bool PresizingAnnuityFactor(double aRatePct, double aYears, double& bFactor);

}  // namespace tarvik
