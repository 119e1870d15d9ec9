/*
 * Describes the units in one constant table and answers questions about them: names, factors, the
 * counterpart for another period, and the unit to show for a kind of value. Table lookups go
 * through Row, indexed by the unit's enum value, and period changes go through Lookup. A TUnits
 * object adds the preferred units and the current ones, which InitUnitsfromPref copies from the
 * preferences and SetLossDiagramUnits may then change. UnitByVType, EnergyStr and IrradStr read
 * that state, so their results depend on which of these ran last. The choosers take their units
 * from numbered lists selected by SetNoType.
 */
#include "util/text/units.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "util/core/global_vars.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

// Owns the shared settings object and is empty until one is assigned. TUnits::UName and
// TUnits::Mult need no object and work without it.
std::unique_ptr<TUnits> GlobalUnits;

namespace {

// One unit's constant data. The views point at string literals, so they stay valid for the whole
// run and can be handed out without copying.
struct TUnitRow {
  // Code that builds keys or stored names drops the two-letter prefix with substr(2), so every
  // identifier must have at least two characters.
  std::string_view Ident;  // value name, "uikWh"
  double Mult;
  int32_t OldNo;
  tUnitVarType Kind;
  tUnitType UType;
  std::string_view FixedName;
};

constexpr TUnitRow kUnitTable[] = {
#define TARVIK_UNIT(ident, mult, oldNo, kind, periodType, fixedName) \
  {#ident, mult, oldNo, tUnitVarType::kind, periodType, fixedName},
#include "util/text/units.def"
#undef TARVIK_UNIT
};
// Row uses the enum value as an index, so there must be one row per unit. This checks the count
// only; the rows must also stand in enum order.
static_assert(std::size(kUnitTable) == kUnitCount);

constexpr std::string_view kVarTypeUnitNames[] = {
#define TARVIK_X(name) #name,
    TARVIK_UNIT_VAR_TYPES(TARVIK_X)
#undef TARVIK_X
};
// Indexed by the tVarAcc value, so the order must follow the enum. A name left out would be an
// empty view, on which the substr(2) of the readers throws.
constexpr std::string_view kVarAccNames[kVarAccCount] = {"vaNone", "vaHour",   "vaDay",   "vaMonth",
                                                         "vaYear", "vaInst", "vaMinute"};

// A value beyond the table reads the uiNone row, so lookups through here stay within the array.
const TUnitRow& Row(tUnitIdent u) { return kUnitTable[u < kUnitCount ? u : uiNone]; }

bool In(tUnitIdent u, std::initializer_list<tUnitIdent> set) {
  return std::find(set.begin(), set.end(), u) != set.end();
}

// A period-counterpart table: each group of units maps to one target.
struct TCounterpart {
  std::initializer_list<tUnitIdent> From;
  tUnitIdent To;
};

// The first group containing the unit decides. A unit in no group comes back unchanged, which is
// why the period functions list only the units they change or want to make explicit.
tUnitIdent Lookup(tUnitIdent u, std::initializer_list<TCounterpart> table) {
  for (const TCounterpart& c : table)
    if (In(u, c.From)) return c.To;
  return u;
}

}  // namespace

// The row number is the list number returned by SetNoType, so rows cannot be reordered without
// changing it. Row 0 is the empty list. Units fill a row from the left without gaps, since
// SetCombo uses the place as the item index, and the first one is what SetCombo falls back to.
// Unfilled places are skipped as uiNone.
const tUnitIdent UnitComboLists[kUnitComboLists + 1][kUnitComboPlaces] = {
    {},
    {uiW, uikW, uiMW, uiMJ_h, uiGJ_h},
    {uikWh_d, uiMWh_d, uiGWh_d, uiMJ_d, uiGJ_d},
    {uikWh, uiMWh, uiGWh, uikWh_d, uiMJ, uiMJ_d, uiGJ},
    {uiW_m2, uiMJ_m2_h},
    {uiW_m2, uikWh_m2, uikWh_m2_d, uiMJ_m2, uiMJ_m2_d},
    {uikWh_m2, uikWh_m2_d, uiMJ_m2, uiMJ_m2_d},
    {uim3_h, uil_sec, uil_min, uil_h, uiGpm_UK, uiGph_UK, uiGpm_US, uiGph_US},
    {uim3_day, uim3_month, uiGalUK_d, uiGalUS_d, uiGalUK_m, uiGalUS_m},
    {uimeterW, uibar, uikPa, uifeetW, uiPSI},
    {uiW, uikW, uiMW},
    {uiW, uikW, uiMJ_h, uiPCent},
    {uiW, uikW, uikWh_d, uikWh_m, uiMWh_d, uiMWh_m, uiMJ_d, uiPCent},
    {uim3_day, uim3_month, uiGalUK_d, uiGalUS_d},
    {uikWh_m2_d, uikWh_m2_m, uiMJ_m2_d, uiMJ_m2_m, uiW_m2, uiRatio},
    {uiDisch_Amps, uiDisch_Hours},
    // Energies summed over a record: a meter's Wh too (the program's own hourly output), after the kWh the list
    // starts on.
    {uikWh, uiMWh, uiMJ, uiGJ, uiWh},
    {uikWh_m2, uiMJ_m2},
    {uiV, uikV},
    {uiA, uikA},
    {uiRatio, uiPCent, uiPMille},
    {uim, uicm, uimm, uiin, uift, uiyd},
    {uiDegC},
    {uim_s, uikm_h},
    {uiSec, uiMin, uiHour, uiDay, uiMonth, uiYear},
};

// ---------------------------------------------------------------------------------------------------------------
// The unit table

double TUnits::Properties(tUnitIdent aUnitIdent, int32_t& OldNo, tUnitVarType& vType, tUnitType& UType) {
  // Reads the whole row at once; the single getters below return the same values one at a time.
  const TUnitRow& r = Row(aUnitIdent);
  OldNo = r.OldNo;
  vType = r.Kind;
  UType = r.UType;
  return r.Mult;
}

double TUnits::Multiplier(tUnitIdent aUnitIdent) { return Row(aUnitIdent).Mult; }
tUnitVarType TUnits::Kind(tUnitIdent aUnitIdent) { return Row(aUnitIdent).Kind; }
tUnitType TUnits::UType(tUnitIdent aUnitIdent) { return Row(aUnitIdent).UType; }
int32_t TUnits::OldNoByUnit(tUnitIdent aUnitIdent) { return Row(aUnitIdent).OldNo; }

double TUnits::UnitOffset(tUnitIdent aUnitIdent) {
  // 32 degrees F is 0 degrees C: internal = F x 5/9 - 32 x 5/9.
  return aUnitIdent == uiDegF ? -32.0 * 5.0 / 9.0 : 0.0;
}

std::string_view TUnits::FixedName(tUnitIdent aUnitIdent) { return Row(aUnitIdent).FixedName; }

// A translated name wins over the fixed one. For uikWh the key is "UnitIdent_kWh". Without loaded
// texts, or without that key, the table's fixed name is used, and an empty name gets no brackets.
std::string TUnits::UName(tUnitIdent aUnitIdent, bool Brackets) {
  if (aUnitIdent == uiNone || aUnitIdent >= uiLast) return {};
  std::string name;
  if (GlobalTexts) {
    std::string key = "UnitIdent_";
    key += Row(aUnitIdent).Ident.substr(2);
    // T answers a readable form of the key for a missing text; a unit then keeps its fixed name.
    if (GlobalTexts->TextDictionary().contains(key)) name = T(key);
  }
  if (name.empty()) name = Row(aUnitIdent).FixedName;
  if (Brackets && !name.empty()) return "[" + name + "]";
  return name;
}

// Number 0 is answered before the search, so a row holding 0 is never matched by it. Units after
// uiHz are not searched, and an unknown number also gives uiNone.
tUnitIdent TUnits::UnitByOldNo(int32_t aOldNo) {
  if (aOldNo == 0) return uiNone;
  for (int i = uiNone; i <= uiHz; ++i)
    if (kUnitTable[i].OldNo == aOldNo) return static_cast<tUnitIdent>(i);
  return uiNone;
}

// The base unit of each kind, to which the table multipliers refer. For energy and irradiation
// only hour, day and month have their own unit; the other periods, the year included, use the
// plain total. An unlisted kind gives uiNone.
tUnitIdent TUnits::UnitInternal(tUnitVarType aVarType, tVarAcc aVarAcc) {
  using enum tUnitVarType;
  switch (aVarType) {
    case vtEnergy:
      return aVarAcc == vaHour ? uiMJ_h : aVarAcc == vaDay ? uiMJ_d : aVarAcc == vaMonth ? uiMJ_m : uiMJ;
    case vtIrrad:
      return aVarAcc == vaHour    ? uiMJ_m2_h
             : aVarAcc == vaDay   ? uiMJ_m2_d
             : aVarAcc == vaMonth ? uiMJ_m2_m
                                  : uiMJ_m2;
    case vtTemper: return uiDegC;
    case vtWindVel: return uim_s;
    case vtVoltage: return uiV;
    case vtCurrent: return uiA;
    case vtPower:
    case vtPowerPF: return uiW;
    case vtFlowR: return uim3_h;
    case vtHead: return uibar;
    case vtLength: return uim;
    case vtArea: return uim2;
    case vtAngle: return uiRad;
    case vtLiqVol:
    case vtFuelVol: return uiLiter;
    case vtWaterVol:
    case vtVolPmp: return uim3;
    case vtZIrrad: return uiYR;
    case vtYFactor: return uikWh_kWp_d;
    default: return uiNone;
  }
}

// Returns the aOrd-th unit of a kind in table order, treating values below 1 as 1. Counting aOrd
// up from 1 until uiNone comes back visits all units of the kind between uiFactor and uiHz.
tUnitIdent TUnits::NextUnitByVType(tUnitVarType aVarType, int aOrd) {
  int n = 0;
  const int wanted = std::max(aOrd, 1);
  for (int i = uiFactor; i <= uiHz; ++i)
    if (kUnitTable[i].Kind == aVarType && ++n == wanted) return static_cast<tUnitIdent>(i);
  return uiNone;
}

// ---------------------------------------------------------------------------------------------------------------
// Period counterparts

tUnitIdent TUnits::UnitHour(tUnitIdent u) {
  // An energy over an hour is shown as a mean power, with the prefix one step down: kWh becomes W,
  // MWh becomes kW and GWh becomes MW. In the same way uiAh and uikAh both become uiA, so the
  // original prefix cannot always be recovered.
  return Lookup(u, {{{uiMJ, uiMJ_d, uiMJ_m, uiMJ_y}, uiMJ_h},
                    {{uiGJ, uiGJ_d, uiGJ_m, uiGJ_y}, uiGJ_h},
                    {{uikWh, uikWh_d, uikWh_m, uikWh_y}, uiW},
                    {{uiMWh, uiMWh_d, uiMWh_m, uiMWh_y}, uikW},
                    {{uiGWh, uiGWh_d, uiGWh_m, uiGWh_y}, uiMW},
                    {{uiMJ_m2, uiMJ_m2_d, uiMJ_m2_m, uiMJ_m2_y}, uiMJ_m2_h},
                    {{uikWh_m2, uikWh_m2_d, uikWh_m2_m, uikWh_m2_y}, uiW_m2},
                    {{uiAh, uikAh, uiAh_d}, uiA},
                    {{uiMAh, uikAh_d}, uikA},
                    {{uim3_h, uim3_day, uim3_month, uim3_year}, uim3_h},
                    {{uiGalUK_h, uiGalUK_d, uiGalUK_m, uiGalUK}, uiGalUK_h},
                    {{uiGalUS_h, uiGalUS_d, uiGalUS_m, uiGalUS}, uiGalUS_h}});
}

tUnitIdent TUnits::UnitDay(tUnitIdent u) {
  // Takes hourly units back to energies: uiW gives uikWh_d and uikW gives uiMWh_d, the reverse of
  // the step in UnitHour.
  return Lookup(u, {{{uiMJ, uiMJ_h, uiMJ_m, uiMJ_y}, uiMJ_d},
                    {{uiGJ, uiGJ_h, uiGJ_m, uiGJ_y}, uiGJ_d},
                    {{uikWh, uikWh_m, uikWh_y, uiW}, uikWh_d},
                    {{uiMWh, uiMWh_m, uiMWh_y, uikW}, uiMWh_d},
                    {{uiMJ_m2, uiMJ_m2_h, uiMJ_m2_m, uiMJ_m2_y}, uiMJ_m2_d},
                    {{uiW_m2, uikWh_m2, uikWh_m2_m, uikWh_m2_y}, uikWh_m2_d},
                    {{uiA, uiAh, uikAh}, uiAh_d},
                    {{uikA, uiMAh}, uikAh_d},
                    {{uim3, uim3_h, uim3_month, uim3_year}, uim3_day},
                    {{uiGalUK_h, uiGalUK_m, uiGalUK}, uiGalUK_d},
                    {{uiGalUS_h, uiGalUS_m, uiGalUS}, uiGalUS_d}});
}

tUnitIdent TUnits::UnitMonth(tUnitIdent u) {
  // Currents have no monthly unit here and go to plain charges: uiA and uiAh give uikAh, uikA
  // gives uiMAh.
  return Lookup(u, {{{uiMJ, uiMJ_h, uiMJ_d, uiMJ_y}, uiMJ_m},
                    {{uiGJ, uiGJ_h, uiGJ_d, uiGJ_y}, uiGJ_m},
                    {{uikWh, uikWh_d, uikWh_y, uiW}, uikWh_m},
                    {{uiMWh, uiMWh_d, uiMWh_y, uikW}, uiMWh_m},
                    {{uiMJ_m2, uiMJ_m2_h, uiMJ_m2_d, uiMJ_m2_y}, uiMJ_m2_m},
                    {{uiW_m2, uikWh_m2, uikWh_m2_d, uikWh_m2_y}, uikWh_m2_m},
                    {{uiA, uiAh, uiAh_d}, uikAh},
                    {{uikA, uikAh_d}, uiMAh},
                    {{uim3_h, uim3_day, uim3_year}, uim3_month},
                    {{uiGalUK_h, uiGalUK_d, uiGalUK}, uiGalUK_m},
                    {{uiGalUS_h, uiGalUS_d, uiGalUS}, uiGalUS_m}});
}

tUnitIdent TUnits::UnitYear(tUnitIdent u) {
  // Gives explicit per-year units where the lists have one, such as uikWh_y. Currents and gallons
  // go to plain totals instead.
  return Lookup(u, {{{uiMJ, uiMJ_h, uiMJ_d, uiMJ_m}, uiMJ_y},
                    {{uiGJ, uiGJ_h, uiGJ_d, uiGJ_m}, uiGJ_y},
                    {{uikWh, uikWh_d, uikWh_m, uiW}, uikWh_y},
                    {{uiMWh, uiMWh_d, uiMWh_m, uikW}, uiMWh_y},
                    {{uiMJ_m2, uiMJ_m2_h, uiMJ_m2_d, uiMJ_m2_m}, uiMJ_m2_y},
                    {{uiW_m2, uikWh_m2, uikWh_m2_d, uikWh_m2_m}, uikWh_m2_y},
                    {{uim3_h, uim3_day, uim3_month}, uim3_year},
                    {{uiA, uiAh, uiAh_d}, uikAh},
                    {{uikA, uikAh_d}, uiMAh},
                    {{uiGalUK_h, uiGalUK_d, uiGalUK_m, uiGalUK}, uikGalUK},
                    {{uiGalUS_h, uiGalUS_d, uiGalUS_m, uiGalUS}, uikGalUS}});
}

tUnitIdent TUnits::UnitGlob(tUnitIdent u) {
  // Removes the period from a unit: uikWh_d, uikWh_m and uiW all give uikWh. Going through the
  // hour can change the prefix: uiAh becomes uiA in UnitHour, and uiA becomes uikAh here.
  return Lookup(u, {{{uiMJ, uiMJ_h, uiMJ_d, uiMJ_m}, uiMJ},
                    {{uiGJ, uiGJ_h, uiGJ_d, uiGJ_m}, uiGJ},
                    {{uikWh, uikWh_d, uikWh_m, uiW}, uikWh},
                    {{uiMWh, uiMWh_d, uiMWh_m, uikW}, uiMWh},
                    {{uiMJ_m2, uiMJ_m2_h, uiMJ_m2_d, uiMJ_m2_m}, uiMJ_m2},
                    {{uiW_m2, uikWh_m2, uikWh_m2_d, uikWh_m2_m}, uikWh_m2},
                    {{uiA, uiAh, uiAh_d}, uikAh},
                    {{uikA, uikAh_d}, uiMAh},
                    {{uim3, uim3_h, uim3_day, uim3_month, uim3_year}, uim3},
                    {{uiGalUK_h, uiGalUK_d, uiGalUK_m, uiGalUK}, uikGalUK},
                    {{uiGalUS_h, uiGalUS_d, uiGalUS_m, uiGalUS}, uikGalUS},
                    {{uiDisch_Amps, uiDisch_Hours}, uiDisch_Hours}});
}

// A year uses UnitGlob and not UnitYear, so yearly values are labelled kWh and not kWh per year.
// Periods without a case leave the unit alone.
tUnitIdent TUnits::UnitVAcc(tUnitIdent u, tVarAcc aVarAcc) {
  switch (aVarAcc) {
    case vaHour: return UnitHour(u);
    case vaDay: return UnitDay(u);
    case vaMonth: return UnitMonth(u);
    case vaYear: return UnitGlob(u);
    default: return u;
  }
}

// Gallon volumes give gallons per minute of the same country, whatever the preference. For other
// volumes the preferred flow unit counts only if it is one of the litre units; otherwise the flow
// is in m3/h.
tUnitIdent TUnits::UnitFlowR_FromVolPmp(tUnitIdent u) const {
  if (In(u, {uiGalUK_h, uiGalUK_d, uiGalUK_m, uiGalUK})) return uiGpm_UK;
  if (In(u, {uiGalUS_h, uiGalUS_d, uiGalUS_m, uiGalUS})) return uiGpm_US;
  if (In(FlowRUnitPref, {uil_sec, uil_min, uil_h})) return FlowRUnitPref;
  return uim3_h;
}

// ---------------------------------------------------------------------------------------------------------------
// Multipliers

double TUnits::Mult(tUnitIdent aUnitIdent, tVarAcc aVarAcc, int aNoMois, double aTotal) {
  using enum tUnitVarType;
  // The result is a divisor: shown value = internal value / Mult. It starts as the table factor
  // and is then adjusted when the period of the value (aVarAcc) differs from the period built into
  // the unit (UType).
  const TUnitRow& r = Row(aUnitIdent);
  const double m = r.Mult;
  const tUnitVarType k = r.Kind;
  const tUnitType u = r.UType;
  double result = m;

  if (aUnitIdent == uiRatio || aUnitIdent == uiPCent || aUnitIdent == uiPMille) {
    // A share is relative to aTotal. A total close to zero counts as 1, so that the later division
    // stays finite.
    result = m * (std::fabs(aTotal) < 1e-9 ? 1.0 : aTotal);
  } else if (k == vtEnergy || k == vtEnerPF || k == vtIrrad || k == vtCurrent || k == vtFlowR || k == vtLiqVol ||
             k == vtFuelVol || k == vtZIrrad || (k == vtVolPmp && aNoMois >= 0)) {
    tVarAcc period = aVarAcc;
    // The month number is settled before the day count is chosen. 0 and 13 both mean the whole
    // year, and a monthly value with either is treated as yearly.
    if (period == vaYear) aNoMois = 13;
    if (period == vaMonth && (aNoMois == 0 || aNoMois == 13)) period = vaYear;
    const TGlobalVars& gv = ThreadGlobalVars();
    double d;
    // d is the number of days in the period. 1 to 12 select a month, and -1 to -366 give the
    // number of days directly, so -10 means 10 days. Other numbers count as 30.
    if (aNoMois == 0 || aNoMois == 13)
      d = gv.NBJourAn;
    else if (aNoMois >= 1 && aNoMois <= 12)
      d = gv.NbJourMois[static_cast<size_t>(aNoMois)];
    else if (aNoMois >= -366 && aNoMois <= -1)
      d = -aNoMois;
    else
      d = 30;
    // Two cases with a table factor of 1: an hourly value of 2 in a per-day unit is divided by
    // 1/24 and shows 48, and a monthly value of 900 in a per-day unit with d = 30 is divided by 30
    // and shows 30.
    switch (period) {
      case vaHour:
        if (u == utDay) result = m / 24;
        else if (u == utMonth || u == utYear) result = m / (24 * d);
        break;
      case vaDay:
        if (u == utHour) result = 24 * m;
        else if (u == utMonth || u == utYear) result = m / d;
        break;
      case vaMonth:
        if (u == utHour) result = 24 * d * m;
        else if (u == utDay || u == utYear) result = d * m;
        break;
      case vaYear:
        if (u == utHour) result = 24 * d * m;
        else if (u == utDay) result = d * m;
        break;
      default: break;
    }
  } else if (k == vtVolPmp) {
    // Negative aNoMois: the values are daily means of month -aNoMois (13 the year).
    if (aVarAcc == vaYear) aNoMois = -13;
    // A month number beyond the year has no day count of its own: a 30-day month, as for the energies.
    const double d = aNoMois >= -13 ? ThreadGlobalVars().NbJourMois[static_cast<size_t>(-aNoMois)] : 30.0;
    // With m = 1, a daily mean of 48 shows as 48 / 24 = 2 in an hourly unit. A daily mean of 10 in
    // a monthly unit with d = 30 is divided by 1/30 and shows 300. The test on d avoids a division
    // by zero.
    if (aVarAcc == vaMonth || aVarAcc == vaYear) {
      if (u == utHour) result = 24 * m;
      else if ((u == utMonth || u == utYear) && d != 0) result = m / d;
    }
  } else if (k == vtPower && aVarAcc == vaNone) {
    // An instantaneous power is held in W; kWac and MWac are the same powers counted on the AC side, so they take
    // the factors of kW and MW (their hourly multiplier 3.6 would show 1000 W as 278 kWac).
    switch (aUnitIdent) {
      case uiW: result = 1; break;
      case uikW:
      case uikWac: result = 1000; break;
      case uiMW:
      case uiMWac: result = 1000000; break;
      default: break;
    }
  }
  // Callers divide by this result, as ValueInUnitStr does, so a zero factor is replaced by 1.
  return result == 0 ? 1.0 : result;
}

// Works in the opposite direction to Mult: the value in the unit is multiplied by the result to
// reach kW or kWh. 36 MJ x 1/3.6 is 10 kWh, and 25 percent of a total of 200 is 25 x 200 / 100 =
// 50. The period and the month are ignored, and a zero total is used as it is.
double TUnits::MultKW(tUnitIdent aUnitIdent, tVarAcc /*aVarAcc*/, int /*aNoMois*/, double aTotal) {
  switch (aUnitIdent) {
    case uiRatio: return aTotal;
    case uiPCent: return aTotal / 100;
    case uiPMille: return aTotal / 1000;
    case uiMJ:
    case uiMJ_d:
    case uiMJ_m:
    case uiMJ_m2:
    case uiMJ_m2_h:
    case uiMJ_m2_d:
    case uiMJ_m2_m:
    case uiMJ_m2_y: return 1 / 3.6;
    case uiGJ: return 1000 / 3.6;
    case uiW_m2:
    case uiW: return 0.001;
    case uiMW: return 1000;
    default: return 1;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// The unit to show

tUnitIdent TUnits::UnitByVType(tUnitVarType aVarType, tVarAcc aVarAcc, tUnitType aUnitType,
                               tUnitChoice aUnitChoice, tUnitSize aUnitSize) const {
  using enum tUnitVarType;
  // With ucCurrent the unit chosen on the object is used, and the preference steps in while that
  // is uiNone. Otherwise the unit is built from the preferred family, the period and the requested
  // size.
  const bool units = aUnitSize == usUnits;
  const bool current = aUnitChoice == ucCurrent;
  switch (aVarType) {
    case vtUndef: return uiNone;
    case vtNbDays: return uiDay;
    case vtNbHours: return uiHour;
    case vtEnergy: {
      if (current) {
        // The current unit may belong to another period than the one asked for, so it is
        // converted: with EnergyUnit at uikWh, an hourly request gives uiW and a daily one
        // uikWh_d.
        const tUnitIdent e = EnergyUnit != uiNone ? EnergyUnit : EnergyUnitPref;
        return aVarAcc == vaHour ? UnitHour(e) : aVarAcc == vaDay ? UnitDay(e) : aVarAcc == vaMonth ? UnitMonth(e)
                                                                                                   : UnitGlob(e);
      }
      // The preference only names a family: uikWh selects the kWh units, and any other value the
      // MJ and GJ units.
      const bool kWh = EnergyUnitPref == uikWh;
      switch (aVarAcc) {
        case vaHour:
          // The only place where usKilo differs from the larger size; in the other branches
          // everything except usUnits gets the larger unit.
          if (kWh) return units ? uiW : aUnitSize == usKilo ? uikW : uiMW;
          return units ? uiMJ_h : uiGJ_h;
        case vaDay:
          if (kWh) return units ? uikWh_d : uiMWh_d;
          return units ? uiMJ_d : uiGJ_d;
        // utDay asks for a monthly value as a daily mean, so the month then uses the per-day
        // units.
        case vaMonth: {
          const bool day = aUnitType == utDay;
          if (kWh) return units ? (day ? uikWh_d : uikWh_m) : (day ? uiMWh_d : uiMWh_m);
          return units ? (day ? uiMJ_d : uiMJ_m) : (day ? uiGJ_d : uiGJ_m);
        }
        default:
          if (kWh) {
            if (units) return aUnitType == utDay ? uikWh_d : aUnitType == utMonth ? uikWh_m : uikWh;
            return aUnitType == utDay ? uiMWh_d : aUnitType == utMonth ? uiMWh_m : uiMWh;
          }
          if (units) return aUnitType == utDay ? uiMJ_d : aUnitType == utMonth ? uiMJ_m : uiMJ;
          return aUnitType == utDay ? uiGJ_d : aUnitType == utMonth ? uiGJ_m : uiGJ;
      }
    }
    case vtEnerPF: {
      // The matching energy unit is found first and only its prefix is carried over; the period is
      // not kept in the result.
      const tUnitIdent e = UnitByVType(vtEnergy, aVarAcc, aUnitType, aUnitChoice, aUnitSize);
      return In(e, {uiMWh, uiMWh_d, uiMWh_m}) ? uiMVAh : uikVAh;
    }
    case vtIrrad: {
      if (current) {
        const tUnitIdent r = IrradUnit != uiNone ? IrradUnit : IrradUnitPref;
        return aVarAcc == vaHour ? UnitHour(r) : aVarAcc == vaDay ? UnitDay(r) : aVarAcc == vaMonth ? UnitMonth(r)
                                                                                                   : UnitGlob(r);
      }
      // Here uiW_m2 is the marker of the kWh family. aUnitSize has no influence on irradiation.
      const bool kWh = IrradUnitPref == uiW_m2;
      const tUnitIdent daily = kWh ? uikWh_m2_d : uiMJ_m2_d;
      const tUnitIdent monthly = kWh ? uikWh_m2_m : uiMJ_m2_m;
      switch (aVarAcc) {
        case vaHour: return kWh ? uiW_m2 : uiMJ_m2_h;
        case vaDay: return daily;
        case vaMonth: return aUnitType == utDay ? daily : monthly;
        default:
          return aUnitType == utDay ? daily : aUnitType == utMonth ? monthly : (kWh ? uikWh_m2 : uiMJ_m2);
      }
    }
    case vtCurrent:
      if (aVarAcc == vaHour) return units ? uiA : uikA;
      if (aVarAcc == vaDay || aVarAcc == vaMonth) return units ? uiAh_d : uikAh_d;
      return units ? uiAh : uikAh;
    case vtFlowR: return current && FlowRUnit != uiNone ? FlowRUnit : FlowRUnitPref;
    case vtHead: return current && HeadUnit != uiNone ? HeadUnit : HeadUnitPref;
    case vtCapacity: return uiAh;
    // The preferred discharge unit passes through UnitGlob, which turns uiDisch_Amps into
    // uiDisch_Hours. Amps therefore appear only as the current unit.
    case vtDischRate:
      return current && BatDischRateUnit != uiNone ? BatDischRateUnit : UnitGlob(BatDischRateUnitPref);
    case vtLiqVol: return uiLiter;
    case vtFuelVol: return uiLiterF;
    case vtVolPmp: {
      // A current volume unit is returned without adapting it to the period; only the preference
      // is converted. For a month, ucPref gives a per-month unit, while the other choices fall
      // back to the plain total.
      const bool haveCurrent = current && VolPmpUnit != uiNone;
      switch (aVarAcc) {
        case vaNone: return uim3;
        case vaHour: return haveCurrent ? VolPmpUnit : UnitHour(VolPmpUnitPref);
        case vaDay: return haveCurrent ? VolPmpUnit : UnitDay(VolPmpUnitPref);
        case vaMonth:
          if (aUnitChoice == ucPref) return UnitMonth(VolPmpUnitPref);
          return haveCurrent ? VolPmpUnit : UnitGlob(VolPmpUnitPref);
        default: return haveCurrent ? VolPmpUnit : UnitGlob(VolPmpUnitPref);
      }
    }
    // Kinds without a rule of their own take their first unit in table order, or uiNone if there
    // is none.
    default: return NextUnitByVType(aVarType, 1);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Unit choosers

int TUnits::SetNoType(tUnitVarType aVarType, tVarAcc aVarAcc, int aNoLig) {
  using enum tUnitVarType;
  // The results are row numbers of UnitComboLists, and 0 means no list. Energy and irradiation
  // have lists for hour, day, month and minute only, so a yearly request gives 0. aNoLig counts
  // only for vtUndef, which is the only way to reach lists 11 to 14.
  auto byPeriod = [aVarAcc](int hour, int day, int month, int minute) {
    switch (aVarAcc) {
      case vaHour: return hour;
      case vaDay: return day;
      case vaMonth: return month;
      case vaMinute: return minute;
      default: return 0;
    }
  };
  switch (aVarType) {
    case vtUndef: return aNoLig;
    case vtEnergy: return byPeriod(1, 2, 3, 16);
    case vtIrrad: return byPeriod(4, 5, 6, 17);
    case vtNbHours: return 24;
    case vtTemper: return 22;
    case vtWindVel: return 23;
    case vtVoltage: return 18;
    case vtCurrent: return 19;
    case vtPower: return 10;
    case vtFlowR: return 7;
    case vtHead: return 9;
    case vtLength: return 21;
    case vtDischRate: return 15;
    case vtVolPmp: return 8;
    case vtFactor:
    case vtEffic: return 20;
    default: return 0;
  }
}

// Keeps the order of the list and drops the unfilled places, so the first element is also
// SetCombo's fallback unit.
TUnitIdentSet TUnits::GetComboUnits(tUnitVarType aVarType, tVarAcc aVarAcc, int aNoLig) {
  TUnitIdentSet result;
  const int n = SetNoType(aVarType, aVarAcc, aNoLig);
  // A list number beyond the table is a caller's mistake: it offers nothing rather than reading past the table.
  if (n <= 0 || n > kUnitComboLists) return result;
  for (tUnitIdent u : UnitComboLists[n])
    if (u != uiNone) result.push_back(u);
  return result;
}

bool TUnits::IsValidUnit(tUnitIdent aUnit, tUnitVarType aVarType, tVarAcc aVarAcc) {
  // Unfilled places hold uiNone too, so without this test uiNone would be found in any list that
  // is not full.
  if (aUnit == uiNone) return false;
  // List number 0 is passed on purpose of the lookup by kind: vtUndef then has no list, and no
  // unit is valid for it.
  const int n = SetNoType(aVarType, aVarAcc, 0);
  // A kind without a list offers no unit: a stored preference of such a kind falls back to its default rather than
  // stopping the program on reading a list that does not exist.
  if (n <= 0 || n > kUnitComboLists) return false;
  for (tUnitIdent u : UnitComboLists[n])
    if (u == aUnit) return true;
  return false;
}

// Fills a chooser with the units of a list, selects one and returns it. Without aUnitIN the
// present selection is kept, after conversion to the period: uikWh chosen earlier becomes uiW when
// the hourly list is shown. That is why the selection is read before the items are cleared. If
// both choosers are given, the combo's selection has priority, the radio group receives the items,
// and both get the same index.
tUnitIdent TUnits::SetCombo(TUnitChooser* aCombo, TUnitChooser* aRadioGroup, tUnitVarType aVarType,
                            tVarAcc aVarAcc, tUnitIdent aUnitIN, int aNoLig, bool aLabels) {
  const int n = SetNoType(aVarType, aVarAcc, aNoLig);
  tUnitIdent u = aUnitIN;
  TUnitChooser* list = nullptr;
  // An index outside the items, such as -1 for nothing selected, counts as uiNone.
  auto selected = [](const TUnitChooser* c) {
    return c->ItemIndex >= 0 && c->ItemIndex < static_cast<int>(c->ItemUnits.size())
               ? c->ItemUnits[static_cast<size_t>(c->ItemIndex)]
               : uiNone;
  };
  if (aCombo) {
    if (u == uiNone) u = selected(aCombo);
    list = aCombo;
  }
  if (aRadioGroup) {
    if (u == uiNone) u = selected(aRadioGroup);
    list = aRadioGroup;
  }
  if (aVarAcc == vaHour) u = UnitHour(u);
  else if (aVarAcc == vaDay) u = UnitDay(u);
  else if (aVarAcc == vaMonth) u = UnitMonth(u);

  int index = -1;
  // A chooser for a kind without a list stays empty with nothing selected.
  if (list && n >= 1 && n <= kUnitComboLists) {
    // With aLabels the captions and units are rebuilt together, so they stay parallel. Without it
    // the captions are kept and only units at existing places are replaced; no item is added.
    if (aLabels) {
      list->Items.clear();
      list->ItemUnits.clear();
    }
    for (int i = 1; i <= kUnitComboPlaces; ++i) {
      const tUnitIdent w = UnitComboLists[n][i - 1];
      if (w == uiNone) continue;
      if (aLabels) {
        list->Items.push_back(UName(w));
        list->ItemUnits.push_back(w);
      } else if (static_cast<int>(list->ItemUnits.size()) >= i) {
        list->ItemUnits[static_cast<size_t>(i - 1)] = w;
      }
      if (w == u) index = i - 1;
    }
    // The wanted unit is not in this list, so the first one is selected and returned, which keeps
    // the result and the selection in agreement.
    if (index < 0) {
      index = 0;
      u = UnitComboLists[n][0];
    }
  }
  // Without a usable list the index is still -1 and clears the selection, while the converted unit
  // is returned all the same.
  if (aCombo) aCombo->ItemIndex = index;
  if (aRadioGroup) aRadioGroup->ItemIndex = index;
  return u;
}

// A null chooser or an index outside its units gives uiNone, the same answer as for an empty
// selection.
tUnitIdent TUnits::UnitFromCombo(const TUnitChooser* aCombo) {
  if (!aCombo || aCombo->ItemIndex < 0 || aCombo->ItemIndex >= static_cast<int>(aCombo->ItemUnits.size()))
    return uiNone;
  return aCombo->ItemUnits[static_cast<size_t>(aCombo->ItemIndex)];
}

// ---------------------------------------------------------------------------------------------------------------
// Decimals and display settings

int TUnits::NDecUnits(tUnitIdent UnitID, int aNDecBase) {
  // aNDecBase is the number of decimals for a unit with no shift, such as uikWh. A larger unit
  // needs more and a smaller one fewer: base 1 gives 4 for uiMWh, and for uiW 1 - 3 is raised to
  // 0.
  int delta = 0;
  if (In(UnitID, {uiGJ, uiMWh, uiMW})) delta = 3;
  else if (UnitID == uil_sec) delta = 1;
  else if (In(UnitID, {uil_min, uim3_month, uimeterW, uifeetW, uiPSI})) delta = -1;
  else if (In(UnitID, {uiPCent, uiGph_UK, uiGph_US, uim3_year, uiGalUK_d, uiGalUS_d, uikPa})) delta = -2;
  else if (In(UnitID, {uiPMille, uiW_m2, uiW, uil_h, uiGalUK_m, uiGalUS_m, uimbar})) delta = -3;
  else if (In(UnitID, {uiGalUK, uiGalUS, uimmW})) delta = -4;
  else if (UnitID == uiPa) delta = -5;
  return std::max(aNDecBase + delta, 0);
}

// Mirrors the shift around the base, for quantities with the unit in the denominator: with base 3,
// uiMWh has 6 decimals and gives 0 here, while uiW has 0 and gives 6.
int TUnits::NDecInvUnits(tUnitIdent UnitID, int aNDecBase) { return 2 * aNDecBase - NDecUnits(UnitID, aNDecBase); }

// Sets the current units and EnergyNDec on the object, so later calls of EnergyStr and IrradStr
// without an explicit unit follow this choice. aEMaxkWh, the largest energy to show, decides the
// prefix and the decimals.
void TUnits::SetLossDiagramUnits(double aEMaxkWh, tUnitIdent aUnitPrint) {
  IrradUnit = UnitGlob(IrradUnit);
  VolPmpUnit = UnitGlob(VolPmpUnit);
  if (In(aUnitPrint, {uikWh, uiMWh, uiGWh})) {
    EnergyUnit = aUnitPrint;
    // The order lets a requested unit step down twice: uiGWh with a maximum of 600 kWh becomes
    // uiMWh here and uikWh on the next line.
    if (EnergyUnit == uiGWh && aEMaxkWh < 1000000) EnergyUnit = uiMWh;
    if (EnergyUnit == uiMWh && aEMaxkWh < 1000) EnergyUnit = uikWh;
  }
  // A kWh, MWh or GWh unit already set is kept. Only another one, such as uiMJ, is replaced
  // according to the size of the maximum.
  if (!In(EnergyUnit, {uikWh, uiMWh, uiGWh}))
    EnergyUnit = aEMaxkWh > 5000000 ? uiGWh : aEMaxkWh > 50000 ? uiMWh : uikWh;
  EnergyNDec = 0;
  // f is the number of kWh in the unit, so the limits are 500 and 50 shown units. 120000 kWh in
  // MWh is 120, which gives one decimal; below 50 the second test overrides the first.
  const double f = EnergyUnit == uiGWh ? 1000000.0 : EnergyUnit == uiMWh ? 1000.0 : 1.0;
  if (aEMaxkWh < 500 * f) EnergyNDec = 1;
  if (aEMaxkWh < 50 * f) EnergyNDec = 2;
}

// aMult is the factor from kW to the returned unit: 0.8 kW gives uiW with 1000, shown as 800. The
// negated test also sends a NaN to the W branch.
tUnitIdent TUnits::SetUnitPower(double PMaxkW, uint8_t Precision, double& aMult, uint8_t& NDec) {
  tUnitIdent unit = uikW;
  aMult = 1;
  if (!(PMaxkW > 1)) {
    unit = uiW;
    aMult = 1000;
  }
  // g changes only the number from which the decimals are derived; aMult and the shown value stay
  // as they are.
  const double g = Precision == 0 ? 5.0 : Precision == 2 ? 0.2 : 1.0;
  NDec = static_cast<uint8_t>(SignifDecimals(PMaxkW * aMult * g, 3, 2, false));
  return unit;
}

namespace {
std::string ValueInUnitStr(double aValue, int NSign, int NDec, bool aUnitAff, tUnitIdent unit) {
  // The value is treated as that of month 4. A plain total such as uikWh is unaffected by this,
  // but for a per-day unit the factor includes that month's number of days.
  const double v = aValue / TUnits::Mult(unit, vaMonth, 4, 1.0);
  // Limiting first keeps the narrowing from wrapping: -1 would become 255 and 256 would become 0.
  const uint8_t nDec = static_cast<uint8_t>(std::clamp(NDec, 0, 255));
  // NSign above 0 asks for significant digits, with nDec passed along; 0 or less prints a fixed
  // number of decimals.
  std::string s = NSign <= 0 ? ReStr(v, 0, nDec)
                             : ReStrSignif(v, 0, static_cast<uint8_t>(std::min(NSign, 255)), nDec);
  if (aUnitAff) {
    s += ' ';
    s += TUnits::UName(unit);
  }
  return s;
}
}  // namespace

// Without a unit argument the current EnergyUnit is used, so the text follows InitUnitsfromPref
// and SetLossDiagramUnits. IrradStr does the same with IrradUnit.
std::string TUnits::EnergyStr(double aValue, int NSign, int NDec, bool aUnitAff, tUnitIdent aUnitID) const {
  return ValueInUnitStr(aValue, NSign, NDec, aUnitAff, aUnitID != uiNone ? aUnitID : EnergyUnit);
}

std::string TUnits::IrradStr(double aValue, int NSign, int NDec, bool aUnitAff, tUnitIdent aUnitID) const {
  return ValueInUnitStr(aValue, NSign, NDec, aUnitAff, aUnitID != uiNone ? aUnitID : IrradUnit);
}

// ---------------------------------------------------------------------------------------------------------------
// Preferences

tUnitIdent TUnits::SetUnitPref(tUnitVarType aVarType, const TUnitPrefSource* aInitFile, std::string_view aIdentStr,
                               tUnitIdent aUnitIdDefault) {
  // Without a source of preferences the default stands. A missing or unknown name also ends at the
  // default, through StrToUnitIdent.
  if (!aInitFile) return aUnitIdDefault;
  const tUnitIdent u = StrToUnitIdent(aInitFile->ReadString("Preferences", aIdentStr), aUnitIdDefault);
  if (aVarType == tUnitVarType::vtEnergy) {
    // The energy preference names a family by its total unit (uikWh or uiMJ, the two choices of the preferences
    // dialog, written back as they are); the offered hourly units stand for their family. Checking only the
    // hourly list would turn every stored MJ preference back into the kWh default.
    if (u == uikWh || u == uiMJ) return u;
    // The hourly list holds W, kW, MW, MJ/h and GJ/h. A stored "kW" therefore gives uikWh and
    // "GJ_h" gives uiMJ, while "MWh" is not in the list and gives the default.
    if (!IsValidUnit(u, aVarType, vaHour)) return aUnitIdDefault;
    return u == uiMJ_h || u == uiGJ_h ? uiMJ : uikWh;
  }
  // The hourly list is the reference for the other kinds too. For irradiation it leaves uiW_m2 and
  // uiMJ_m2_h, and UnitByVType recognises the kWh family by the first.
  return IsValidUnit(u, aVarType, vaHour) ? u : aUnitIdDefault;
}

// Tries the current unit, then its total form, then the preferred family. uiW is not in the
// monthly list but its total uikWh is; uiMW has no total in UnitGlob, so the preference decides.
tUnitIdent TUnits::EnergyUnitOfTotals() const {
  if (IsValidUnit(EnergyUnit, tUnitVarType::vtEnergy, vaMonth)) return EnergyUnit;
  if (const tUnitIdent total = UnitGlob(EnergyUnit); IsValidUnit(total, tUnitVarType::vtEnergy, vaMonth)) return total;
  return EnergyUnitPref == uiMJ ? uiMJ : uikWh;
}

// Discards the current choices, including those made by SetLossDiagramUnits. The preferences must
// be set before this runs; EnergyNDec is not reset.
void TUnits::InitUnitsfromPref() {
  IrradUnit = IrradUnitPref;
  EnergyUnit = EnergyUnitPref;
  HeadUnit = HeadUnitPref;
  FlowRUnit = FlowRUnitPref;
  VolPmpUnit = VolPmpUnitPref;
  BatDischRateUnit = BatDischRateUnitPref;
}

// ---------------------------------------------------------------------------------------------------------------
// Plain routines

#define TARVIK_X(suffix) \
  std::string UName_##suffix() { return TUnits::UName(ui##suffix); }
// Expands to one small function per listed suffix. Each looks its name up when called, so it
// follows the texts loaded at that moment.
TARVIK_UNAME_ROUTINES(TARVIK_X)
#undef TARVIK_X

std::string UnitLabelText() { return T("Unit", toCapital); }

// Gives the identifier without its prefix, "kWh" for uikWh. It does not depend on the loaded
// texts, and StrToUnitIdent reads it back, so it suits stored settings.
std::string UnitIdentStr(tUnitIdent aUnit, bool WithNone) {
  if (aUnit == uiNone || aUnit >= uiLast) return WithNone ? "None" : "";
  return std::string(Row(aUnit).Ident.substr(2));
}

tUnitIdent StrToUnitIdent(std::string_view aText, tUnitIdent aDefault) {
  // An empty or unknown name gives the caller's default and not uiNone, so a missing setting keeps
  // its preset value.
  if (aText.empty()) return aDefault;
  for (int i = uiNone; i < uiLast; ++i)
    if (SameTextAscii(kUnitTable[i].Ident.substr(2), aText)) return static_cast<tUnitIdent>(i);
  return aDefault;
}

// Compares with the displayed names, so the result depends on the loaded texts, and the first unit
// wins if two share a name. An empty text matches uiNone straight away.
tUnitIdent UnitByName(std::string_view aText) {
  for (int i = uiNone; i <= uiLast; ++i) {
    const std::string name = TUnits::UName(static_cast<tUnitIdent>(i));
    if (name == aText) return static_cast<tUnitIdent>(i);
  }
  return uiNone;
}

tUnitIdent UnitByFixedName(std::string_view aText) {
  // Without this test an empty text could match a row whose fixed name is empty. The search itself
  // ignores the loaded texts.
  if (aText.empty()) return uiNone;
  for (int i = uiNone; i < uiLast; ++i)
    if (kUnitTable[i].FixedName == aText) return static_cast<tUnitIdent>(i);
  return uiNone;
}

// Drops the prefix, so vaHour gives "Hour", which StrToVarAcc reads back. A value outside the
// table gives an empty string.
std::string VarAccStr(tVarAcc aVarAcc) {
  return aVarAcc < kVarAccCount ? std::string(kVarAccNames[aVarAcc].substr(2)) : std::string();
}

// Unknown and empty texts both give vaNone, so a caller cannot tell them from a stored "None".
tVarAcc StrToVarAcc(std::string_view aText) {
  if (aText.empty()) return vaNone;
  for (int i = 0; i < kVarAccCount; ++i)
    if (SameTextAscii(kVarAccNames[i].substr(2), aText)) return static_cast<tVarAcc>(i);
  return vaNone;
}

std::string UnitVarTypeStr(tUnitVarType aVarType) {
  // The names come from the macro list and are indexed by the enum value, so the two must keep the
  // same order. The range test covers values converted from outside numbers.
  const auto i = static_cast<size_t>(aVarType);
  return i < std::size(kVarTypeUnitNames) ? std::string(kVarTypeUnitNames[i].substr(2)) : std::string();
}

tUnitVarType StrToUnitVarType(std::string_view aText) {
  if (aText.empty()) return tUnitVarType::vtUndef;
  for (size_t i = 0; i < std::size(kVarTypeUnitNames); ++i)
    if (SameTextAscii(kVarTypeUnitNames[i].substr(2), aText)) return static_cast<tUnitVarType>(i);
  return tUnitVarType::vtUndef;
}

// Only these four periods have a heading; the others give an empty string.
std::string VarAccValuesText(tVarAcc aVarAcc, tTextOptions aOptions) {
  switch (aVarAcc) {
    case vaHour: return T("HourlyValues", aOptions);
    case vaDay: return T("DailyValues", aOptions);
    case vaMonth: return T("MonthlyValues", aOptions);
    case vaYear: return T("YearlyValue", aOptions);
    default: return {};
  }
}

// Each step is a factor of 1000, so a caller that moves up divides the value by 1000. uikWh leads
// to uiMWh and uiGWh, and uiNone then ends the chain.
tUnitIdent NextLargerUnit(tUnitIdent aUnit) {
  switch (aUnit) {
    case uikWh: return uiMWh;
    case uikWh_d: return uiMWh_d;
    case uikWh_m: return uiMWh_m;
    case uiMWh: return uiGWh;
    case uiMWh_d: return uiGWh_d;
    case uiMWh_m: return uiGWh_m;
    case uikVAh: return uiMVAh;
    case uiMVAh: return uiGVAh;
    case uiW: return uikW;
    case uikW: return uiMW;
    case uiA: return uikA;
    case uiAh: return uikAh;
    case uikAh: return uiMAh;
    case uikVA: return uiMVA;
    case uikVAR: return uiMVAR;
    case uimOhm: return uiOhm;
    case uiWp: return uikWp;
    case uikWp: return uiMWp;
    default: return uiNone;
  }
}

// Carries over the prefix of a total energy: uiMWh gives uiMVAh and uiGWh gives uiGVAh. All other
// units, uiNone included, give uikVAh; ReactiveEnergyUnit follows the same pattern.
tUnitIdent ApparentEnergyUnit(tUnitIdent aEnergyUnit) {
  return aEnergyUnit == uiMWh ? uiMVAh : aEnergyUnit == uiGWh ? uiGVAh : uikVAh;
}

tUnitIdent ReactiveEnergyUnit(tUnitIdent aEnergyUnit) {
  return aEnergyUnit == uiMWh ? uiMVARh : aEnergyUnit == uiGWh ? uiGVARh : uikVARh;
}

}  // namespace tarvik
