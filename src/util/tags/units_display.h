#pragma once
// Display scaling: how one value is shown — the factor that turns a value in its base unit into the number shown,
// the decimals and the unit name — chosen from the size of the value (stepping kWh to MWh to GWh, W to kW to MW
// with a factor 0.001 per step), from the current units of GlobalUnits, or by forcing another unit of the family.
#include <string>

#include "util/text/units.h"

namespace tarvik {

struct tUnitsAff {
  double Mult = 1.0;  // value in the base unit x Mult = number shown
  int32_t NDec = 0;   // decimals shown
  std::string UName;  // display name of the unit shown

  static tUnitsAff New(tUnitIdent aUnitIdent, double aMult, int32_t aNDec);
  // ReStr(aValue x Mult, aNCar, NDec); widths and decimals are limited to 0..255.
  std::string ValueStr(double aValue, int aNCar) const;
  // ValueStr, a space, UName.
  std::string Value_UStr(double aValue, int aNCar) const;
  // Shows the values in another unit of the same family (kWh/MWh/GWh, kVAh/MVAh/GVAh, kVA/MVA). NDec becomes 2;
  // a pair outside the family leaves Mult and UName, raises a developer warning and answers false.
  bool ForceUnit(tUnitIdent aUnit);
  // The first "VA" of UName (case ignored) becomes "W", and the reverse.
  void ForcekW();
  void ForcekVA();
  // Debugging text of the record; for aValue > 1 also a table of automatic scalings around aValue.
  std::string DisplayStr(double aValue) const;
};

// UName empty, Mult 1, NDec 3.
void UnitsAffDefault(tUnitsAff& aUnitsAff);
// Decimals 2, 1, 0 below t1, t2, t3; above, with t4 > 0, the next larger unit (Mult 0.001) with decimals 2, 1, 0
// below t4, t5, t6 (each of those near 0 becomes 1000 x t1, t2, t3), and above that the unit after it. The
// thresholds are compared with the value in the base unit.
void UnitsAffByThresholds(tUnitsAff& aUnitsAff, double aValue, tUnitIdent aUnit, double t1, double t2, double t3,
                          double t4, double t5, double t6);
// Thresholds b, 10b, 100b, 10000b, 100000b, 1000000b.
void UnitsAffAuto(tUnitsAff& aUnitsAff, double aValue, tUnitIdent aUnit, double aBase);
// Below t0: the unit itself, Mult 1, NDec 3; else UnitsAffByThresholds.
void UnitsAffByFourThresholds(tUnitsAff& aUnitsAff, double aValue, tUnitIdent aUnit, double t0, double t1, double t2,
                              double t3, double t4, double t5, double t6);
// ReStr(aValue x Mult, 0, NDec), with a space and UName when WithUnit.
std::string UnitsAffFormat(double aValue, const tUnitsAff& aUnitsAff, bool WithUnit);
std::string ValueStrByThresholds(double aValue, tUnitIdent aUnit, double t1, double t2, double t3, bool WithUnit);
// The current flow-rate / head display of GlobalUnits.
void UnitsAffFlowR(tUnitsAff& aUnitsAff);
void UnitsAffHead(tUnitsAff& aUnitsAff);

}  // namespace tarvik
