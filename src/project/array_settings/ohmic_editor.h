#pragma once
// What the ohmic losses page of the detailed losses dialog computes, without a window: the DC wiring loss of a
// sub-array given as a resistance or as a fraction at STC (and its copy to the other sub-arrays), the voltage drop
// of an AC line, and the transformer's data-sheet values, the generic fractions derived from them and the check of
// its nominal power against the inverters and the grid limit.
#include <cstdint>
#include <string>

#include "project/array_operation/ac_circuit.h"
#include "util/tags/enum_codes.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TMainArray;
class TSubArray;

// ---- DC wiring of one sub-array ----

// The control whose change started the DC step (None: a plain refresh).
enum class tOhmicDCSender : uint8_t { None, UsesCalc, Default, Resistance, Fraction };

// Which DC controls the page enables after the step.
struct TOhmicDCState {
  bool ResistanceEnabled = true;
  bool FractionEnabled = false;
  bool DefaultEnabled = false;
  bool UsesCalcEnabled = false;
};

// The DC step on sub-array bSub: the flags follow the control touched and the resistance and the fraction follow
// each other (one is typed, the other derived through the sub-array's load resistance at STC).
TOhmicDCState OhmicDCStep(TSubArray& bSub, tOhmicDCSender aSender);

// After the detailed wiring computation was confirmed: its global resistance becomes the sub-array's loss when it
// is above 0.1 mOhm (true); a smaller one changes nothing (false).
bool TakeDetailedWiring(TSubArray& bSub);

// The DC loss of aFrom given to every other sub-array of bArray: the same fraction at STC converted with each
// target's own operating point (a target without one keeps its resistance), the default flag, the diode drop and
// a copy of the detailed wiring; each target keeps its own way of giving the loss (resistance or fraction).
void CopyOhmicToOthers(TMainArray& bArray, const TSubArray& aFrom);

// ---- AC lines ----

enum class tACLine : uint8_t { LV, MV, HV };

// One AC line at the reference power as the page shows it: the power, voltage and current it carries (one
// inverter's for a line per inverter, one transformer's for the MV line of several), the smallest admissible
// section, its loss fraction and its voltage drop. Warning: 483 for a section under the smallest admissible one,
// 484 for an MV or HV section more than five steps above it, else 0.
struct TACLineFigures {
  tConvertOut Phase = coNone;
  double P = 0, V = 0, I = 0, LossFrac = 0, Drop = 0;
  int32_t SMin = 0;
  int32_t Warning = 0;
};

// The line's section fitted to its current, then its figures. No section yet takes the smallest admissible one; a
// far too small one (from a file) is raised: on the LV line to one step under the smallest, which the warning
// then shows, on the MV and HV lines to the smallest itself. bSub: the sub-array shown, whose inverters' own LV
// line is meant when the array's LV line is given per inverter, and whose own MV transformer's line when it has
// one. No figures for a line that does not exist (MV without transformer, HV without HV transformer).
TACLineFigures ACLineStep(TMainArray& bArray, TSubArray* bSub, tACLine aLine);
// The AC output voltage of aSub's inverter (0 without one): below 1 V no AC line can be evaluated.
double ACInverterOutputVoltage(const TSubArray* aSub);
// The smallest admissible section of the line, the array left as it is (0 for a line that does not exist).
int32_t ACLineSMin(const TMainArray& aArray, const TSubArray* aSub, tACLine aLine);

// The length that gives the line the loss fraction aFrac at the reference power, written into the line's owner
// (the array, or bSub for its own lines) and returned.
double SetACLineLossFrac(TMainArray& bArray, TSubArray* bSub, tACLine aLine, double aFrac);

// The LV line gathered from the inverters' own lines into one for the whole system (their mean length, the
// smallest section for the total current), or dispatched to every inverter (the whole system's length, each
// sub-array's smallest section for one inverter's current).
void GatherACLines(TMainArray& bArray);
void DispatchACLines(TMainArray& bArray);
// The LV line of aFrom's inverters given to bTo's: the same section, and the same length or (aByLossFrac) the
// length with which bTo's inverters lose the same fraction as aFrom's.
void CopyACLineToSubArray(TMainArray& bArray, const TSubArray& aFrom, TSubArray& bTo, bool aByLossFrac);

// The MV transformer of the whole system or one per sub-array. To the sub-arrays: each gets its own, with the
// system's line length when it has none (below 1 m) and the system's data sheet when its own gives no power (1 kVA
// or less); the system keeps none.
void MVTransfoToSubArrays(TMainArray& bArray);
// To the whole system, from the sub-array shown when it has its own: one transformer for the system, its line the
// mean of the sub-arrays' when the one shown had a line; no sub-array keeps its own.
void MVTransfoToWholeSystem(TMainArray& bArray, const TSubArray& aShown);
// Every sub-array has its own MV transformer or none, as the one shown; the number of transformers follows (at
// least one for the whole system, one per sub-array; unchanged without any); no HV transformer without an MV one.
void MVTransfosAlike(TMainArray& bArray, const TSubArray& aShown, bool aWholeSystem);
// aFrom's own MV transformer given to every other sub-array: its fractions, data sheet and default boxes; with the
// data sheets in use, each one's fractions are those of the data sheet for its own inverters (iron loss over their
// nominal AC power, copper loss times it over the nominal power squared).
void CopyMVTransfoToSubArrays(TMainArray& bArray, const TSubArray& aFrom);

// ---- Transformers ----

inline constexpr double kTrfUndefined = -9999;

// A transformer's data sheet as the page edits it (kVA, kW, fraction); kTrfUndefined when not given.
struct TTrfDatasheet {
  double NomPower = kTrfUndefined;
  double IronLoss = kTrfUndefined;
  double CopperLoss = kTrfUndefined;
  double GlobalLoss = kTrfUndefined;
  double Effic = kTrfUndefined;
};

// The data-sheet value the user typed last (None: a plain refresh).
enum class tTrfSender : uint8_t { None, NomPower, IronLoss, CopperLoss, GlobalLoss, Effic };

bool TrfDefined(double aValue);

// The values that follow the one typed (global = iron + copper, efficiency = 1 - global / nominal ...), then the
// efficiency recomputed (undefined outside 0.01 to 0.999).
void CoupleTrfDatasheet(TTrfDatasheet& bSheet, tTrfSender aSender);

// The generic values a data sheet gives at the reference power per transformer aPRef (kW): the iron loss as a
// fraction of it and in kW, and the resistive loss at that power as a fraction of it (the copper loss scales with
// the square of the load: (aPRef / nominal)²). Undefined without a reference or a nominal power.
struct TTrfGeneric {
  double IronFrac = kTrfUndefined;
  double IronkW = kTrfUndefined;
  double ResFrac = kTrfUndefined;
};
TTrfGeneric TrfGenericFromDatasheet(const TTrfDatasheet& aSheet, double aPRef);

// The data sheet's losses as shares of its nominal power (%), said beside them: only once the iron loss, the
// copper loss and the efficiency are all given, and with a nominal power to divide by.
struct TTrfSheetPercents {
  bool Shown = false;
  double Iron = 0, Copper = 0, Global = 0;
};
TTrfSheetPercents TrfSheetPercents(const TTrfDatasheet& aSheet);

// The check of a data sheet against the inverters' nominal AC power aPNomInvAC and the grid limit aPGridLim (kW per
// transformer, 0: none). Missing values are errors (470 to 472); a nominal power too small for the inverters
// (480) or the grid limit (481), or too large (482), are warnings: the simulation can still run. Power is the
// figure the message names: the power the transformer is too small for, or the transformer's own power when it is
// too large.
struct TTrfCheck {
  int32_t Code = 0;
  tErrorSeverity Severity = esNone;
  double Power = 0;
  bool Ok() const { return Code == 0; }
};
TTrfCheck CheckTrfDatasheet(const TTrfDatasheet& aSheet, double aPNomInvAC, double aPGridLim);

// A power in kW (or kVA) in the unit its magnitude asks, from the first threshold b on: decimals 2, 1, 0 below b,
// 10b, 100b, then MW (MVA) with 2, 1, 0 below 1000b, 10000b, 100000b: "850 kW", "1.10 MW" (b = 10).
std::string TrfPowerText(double aKW, bool aApparent, double aFirstThreshold = 10);

}  // namespace tarvik
