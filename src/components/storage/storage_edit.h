#pragma once
// What the battery and back-up generator dialogs compute, without any window: the generator's efficiency coupled
// to its power and fuel use, and the battery's display rules (multipliers, decimals and limits by display mode,
// the category a technology and its counts force, the categories offered for lithium, the standard cylindrical
// cells, the curve currents and durations of the Graphs page).
#include <array>
#include <optional>
#include <vector>

#include "util/tags/enum_codes.h"

namespace tarvik {

class TBattery;

// ---- Back-up generator ----
// The fuel counted at 10 kWh per litre: efficiency [%] = P [kW] x 100 / (fuel [l/h] x 10). Without fuel use the
// ratio has no meaning: -9999 (shown as undefined).
double GeneratorEfficiencyPC(double aPNomGen, double aCFuelHor);
// The fuel use (l/h) that gives aEfficPC at aPNomGen; -9999 for an efficiency of 0 or less.
double GeneratorFuelForEfficiency(double aPNomGen, double aEfficPC);
// The efficiency the dialog accepts: the fuel's whole energy at most.
inline constexpr double kGenEfficMinPC = 0.1;
inline constexpr double kGenEfficMaxPC = 100.0;

// ---- Battery: one edit's format ----
struct TBattEditFormat {
  int NDec = 1;
  double Mult = 1;
  double Min = 0, Max = 0;  // displayed units; both 0: none
};

// The open-circuit voltage at 50 % SOC, its slope over the SOC and the temperature coefficient, by display mode:
// per element in V (3 decimals, 1.3 to 4), mV and mV/°C; otherwise for the cells in series in V.
struct TBattVocFormats {
  TBattEditFormat VHalfSOC, AlphaSOC, CoeffTemp;
};
TBattVocFormats BatteryVocFormats(const TBattery& b);

// The nominal voltage and the C10 capacity of the basic page by display mode.
struct TBattBasicFormats {
  TBattEditFormat NomVoltage, Capacity;
};
TBattBasicFormats BatteryBasicFormats(const TBattery& b);

// The category the basic page gives the battery after a change: a lead-acid block is one element or a module of
// several in series, whatever the number of blocks; a lithium battery of one cell whose category is no cell kind becomes a cylindrical cell below 10 Ah
// and a pouch cell from 10 Ah, but only when a number of cells was just typed (aCountsTyped). Otherwise unchanged.
TBattCategory BatteryCategoryAfterEdit(const TBattery& b, bool aCountsTyped);
// The categories offered for a lithium battery of category aCategory (none for a container).
std::vector<TBattCategory> BatteryLiCategories(TBattCategory aCategory);
// Option of TBattery::SetDefaultParameters on a change of technology: 1 keeps the four counts (lead-acid to
// lead-acid, lithium to lithium), 0 resets them.
int BatteryTechnologyResetOption(TBattTechnol aOld, TBattTechnol aNew);

// A standard cylindrical cell: diameter and height (m) read from its name ("18650": 18 mm, 65 mm), weight (kg).
struct TBattCylCellSize {
  double Diameter = 0, Height = 0, Weight = 0;
};
std::optional<TBattCylCellSize> BatteryCylCellSize(tBattCylCell aCell);

// The Graphs page's three curves: current x duration = C10 capacity, the side typed last wins.
void BatteryCurrentsFromDurations(double aCapNomC10, const std::array<double, 3>& aDurations,
                                  std::array<double, 3>& bCurrents);
void BatteryDurationsFromCurrents(double aCapNomC10, const std::array<double, 3>& aCurrents,
                                  std::array<double, 3>& bDurations);

}  // namespace tarvik
