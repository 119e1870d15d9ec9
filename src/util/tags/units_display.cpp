/*
 * Decides how a value is shown, keeping a factor, a number of decimals and a unit name in a
 * tUnitsAff record that ValueStr and UnitsAffFormat apply. The record is filled either from the
 * size of a value, by thresholds, or from the current units in GlobalUnits. One chosen for a
 * single value can format others too, so a series can share one unit. ForceUnit works on a record
 * that is already filled: it finds the present unit by its name and multiplies the existing
 * factor.
 */
#include "util/tags/units_display.h"

#include <algorithm>
#include <cmath>

#include "util/core/ui_bridge.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Widths and decimals are bytes of the number formatter. One outside 0..255 is brought to the nearest end rather
// than raised as a range error: a display text is no reason to stop the program, and no field is wider than 255.
uint8_t ByteArg(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// The units of the families ForceUnit can switch between, with their family (0 energy, 1 apparent energy,
// 2 apparent power) and their position in it (0 kilo, 1 mega, 2 giga).
struct TForceFamilyUnit {
  tUnitIdent Unit;
  int Family;
  int Step;
};
// Step serves as an index into the 3 x 3 tables of ForceUnit, so it must stay within 0..2.
constexpr TForceFamilyUnit kForceUnits[] = {
    {uikWh, 0, 0},  {uiMWh, 0, 1},  {uiGWh, 0, 2}, {uikVAh, 1, 0}, {uiMVAh, 1, 1},
    {uiGVAh, 1, 2}, {uikVA, 2, 0}, {uiMVA, 2, 1},
};

// The family unit whose name the record shows: the untranslated name or the display name of the language in use.
const TForceFamilyUnit* FamilyUnitByName(const std::string& name) {
  // The record stores only a name, no identifier, so the unit has to be found again by text. An
  // unlisted name gives a null pointer, which ForceUnit treats as not convertible.
  for (const TForceFamilyUnit& f : kForceUnits)
    if (name == TUnits::FixedName(f.Unit) || name == TUnits::UName(f.Unit)) return &f;
  return nullptr;
}
const TForceFamilyUnit* FamilyUnit(tUnitIdent u) {
  for (const TForceFamilyUnit& f : kForceUnits)
    if (f.Unit == u) return &f;
  return nullptr;
}

void DeveloperWarning(const std::string& text, const std::string& title) { ShowWarning(text, title); }

}  // namespace

tUnitsAff tUnitsAff::New(tUnitIdent aUnitIdent, double aMult, int32_t aNDec) {
  tUnitsAff r;
  r.Mult = aMult;
  r.NDec = aNDec;
  r.UName = TUnits::UName(aUnitIdent);
  return r;
}

std::string tUnitsAff::ValueStr(double aValue, int aNCar) const {
  return ReStr(aValue * Mult, ByteArg(aNCar), ByteArg(NDec));
}

std::string tUnitsAff::Value_UStr(double aValue, int aNCar) const { return ValueStr(aValue, aNCar) + " " + UName; }

bool tUnitsAff::ForceUnit(tUnitIdent aUnit) {
  NDec = 2;
  const TForceFamilyUnit* from = FamilyUnitByName(UName);
  const TForceFamilyUnit* to = FamilyUnit(aUnit);
  // Only within one family; the apparent powers stop at MVA.
  if (from && to && from->Family == to->Family) {
    // Rows are the present step, columns the wanted one. From kWh to MWh the factor is 0.001: a
    // record with Mult 1 showing 2500 kWh then shows 2.5 MWh. Multiplying keeps any scaling
    // already in Mult.
    static constexpr double kFactor[3][3] = {{1, 0.001, 0.000001}, {1000, 1, 0.001}, {1000000, 1000, 1}};
    // Decimals for the same pairs: kilo to giga takes 3 as the numbers get small, while going down
    // to a smaller unit takes 0.
    static constexpr int kNDec[3][3] = {{2, 2, 3}, {0, 2, 2}, {0, 0, 2}};
    Mult *= kFactor[from->Step][to->Step];
    NDec = kNDec[from->Step][to->Step];
    // The new name is also what the next ForceUnit call starts from.
    UName = TUnits::UName(aUnit);
    return true;
  }
  // An argument of 0 keeps the table of scalings out of the warning text.
  DeveloperWarning("The value  aUnit = " + TUnits::UName(aUnit) + " cannot be forced in  tUnitsAff\r\n\n" +
                       "Actual TUnitsAff = " + DisplayStr(0),
                   "Error in tUnitsAff.ForceUnit");
  return false;
}

void tUnitsAff::ForcekW() { UName = ReplaceFirstText(UName, "VA", "W"); }

void tUnitsAff::ForcekVA() { UName = ReplaceFirstText(UName, "W", "VA"); }

std::string tUnitsAff::DisplayStr(double aValue) const {
  std::string s = "UnitsAff.Mult = " + ReStr(Mult, 0, 3) + ", NDec = " + IntStr(NDec, 0) + ", UName = " + UName;
  if (aValue > 1) {
    const double values[5] = {aValue / 2, aValue, 10 * aValue, 100 * aValue, 1000 * aValue};
    s += "\r\n\nValues  ";
    for (double v : values) s += ReStr(v, 14, 3);
    s += "\r\nReferences\r\n";
    // One row per base value, one column per multiple of aValue. Each cell is scaled by itself
    // with a fresh record, so units can differ within a row.
    for (double b : {20.0, 50.0, 100.0, 200.0, 1000.0, 2000.0, 10000.0, 100000.0}) {
      s += ReStr(b, 6, 0) + "  ";
      for (double v : values) {
        tUnitsAff scratch;
        UnitsAffAuto(scratch, v, uikWh, b);
        s += scratch.Value_UStr(v, 10);
      }
      s += "\r\n";
    }
  }
  return s;
}

void UnitsAffDefault(tUnitsAff& aUnitsAff) {
  aUnitsAff.UName.clear();
  aUnitsAff.Mult = 1.0;
  aUnitsAff.NDec = 3;
}

void UnitsAffByThresholds(tUnitsAff& aUnitsAff, double aValue, tUnitIdent aUnit, double t1, double t2, double t3,
                          double t4, double t5, double t6) {
  // These values hold when aValue reaches t3 and no larger unit is allowed or available.
  aUnitsAff.NDec = 0;
  aUnitsAff.Mult = 1;
  tUnitIdent unit = aUnit;
  if (aValue < t1) {
    aUnitsAff.NDec = 2;
  } else if (aValue < t2) {
    aUnitsAff.NDec = 1;
  } else if (aValue < t3) {
    aUnitsAff.NDec = 0;
  } else if (t4 > 0 && NextLargerUnit(unit) != uiNone) {
    unit = NextLargerUnit(unit);
    aUnitsAff.Mult = 0.001;
    // Thresholds left at 0 follow from the first three. The factor is 1000 because aValue stays in
    // the base unit while the number shown is a thousandth of it.
    if (std::fabs(t4) < 1e-9) t4 = 1000 * t1;
    if (std::fabs(t5) < 1e-9) t5 = 1000 * t2;
    if (std::fabs(t6) < 1e-9) t6 = 1000 * t3;
    if (aValue < t4) {
      aUnitsAff.NDec = 2;
    } else if (aValue < t5) {
      aUnitsAff.NDec = 1;
    } else if (aValue < t6) {
      aUnitsAff.NDec = 0;
    } else if (NextLargerUnit(unit) != uiNone) {
      // The second step brings Mult to 0.000001. If there is no further unit, the first step
      // stays, with 0 decimals.
      unit = NextLargerUnit(unit);
      aUnitsAff.Mult *= 0.001;
      aUnitsAff.NDec = aValue < 1000 * t4 ? 2 : aValue < 1000 * t5 ? 1 : 0;
    }
  }
  aUnitsAff.UName = TUnits::UName(unit);
}

void UnitsAffAuto(tUnitsAff& aUnitsAff, double aValue, tUnitIdent aUnit, double aBase) {
  // With aBase 20 the limits are 20, 200, 2000, 200000, 2000000 and 20000000. In kWh, 150 gets one
  // decimal, 5000 is shown as 5.00 MWh, and 50000000 passes the last limit and is shown as 50.00
  // GWh.
  UnitsAffByThresholds(aUnitsAff, aValue, aUnit, aBase, 10 * aBase, 100 * aBase, 10000 * aBase, 100000 * aBase,
                       1000000 * aBase);
}

void UnitsAffByFourThresholds(tUnitsAff& aUnitsAff, double aValue, tUnitIdent aUnit, double t0, double t1, double t2,
                              double t3, double t4, double t5, double t6) {
  if (aValue < t0) {
    aUnitsAff.UName = TUnits::UName(aUnit);
    aUnitsAff.Mult = 1;
    aUnitsAff.NDec = 3;
  } else {
    UnitsAffByThresholds(aUnitsAff, aValue, aUnit, t1, t2, t3, t4, t5, t6);
  }
}

std::string UnitsAffFormat(double aValue, const tUnitsAff& aUnitsAff, bool WithUnit) {
  std::string s = ReStr(aValue * aUnitsAff.Mult, 0, ByteArg(aUnitsAff.NDec));
  if (WithUnit) s += " " + aUnitsAff.UName;
  return s;
}

std::string ValueStrByThresholds(double aValue, tUnitIdent aUnit, double t1, double t2, double t3, bool WithUnit) {
  tUnitsAff r;
  // A t4 of 0 switches off the step to a larger unit, so only the decimals depend on the value.
  UnitsAffByThresholds(r, aValue, aUnit, t1, t2, t3, 0, 0, 0);
  return UnitsAffFormat(aValue, r, WithUnit);
}

// The record multiplies the internal value while the units' multipliers divide it: the factor is 1 / MultF.
void UnitsAffFlowR(tUnitsAff& aUnitsAff) {
  // Without GlobalUnits a default TUnits is used. The conditional yields a temporary, which the
  // reference keeps alive until the function ends.
  const TUnits& u = GlobalUnits ? *GlobalUnits : TUnits();
  aUnitsAff.Mult = 1.0 / u.MultF();
  aUnitsAff.NDec = u.NDecF(2);
  aUnitsAff.UName = u.UNameF(false);
}

void UnitsAffHead(tUnitsAff& aUnitsAff) {
  const TUnits& u = GlobalUnits ? *GlobalUnits : TUnits();
  // Inverted for the same reason as the flow factor: the record multiplies where the units divide.
  aUnitsAff.Mult = 1.0 / u.MultH();
  aUnitsAff.NDec = u.NDecH(2);
  aUnitsAff.UName = u.UNameH(false);
}

}  // namespace tarvik
