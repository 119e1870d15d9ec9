#pragma once
// Physical units: the catalogue of units (tUnitIdent) with its table of multipliers, old numbers, kinds and period
// types; the display names; and GlobalUnits, the one object that holds the user's preferred and current display
// units and answers every question about units (multiplier for a display period, unit of another period, unit to
// show for a kind, units offered in a chooser, decimals).
//
// Values are held internally in the unit whose multiplier is 1: energy in MJ, irradiation in MJ/m2, hourly power
// in MJ per hour (an instantaneous power in W), voltage in V, current in A, temperature in degrees C ...
// A shown number is the internal value divided by the display unit's multiplier.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "util/core/texts.h"
#include "util/text/enum_info.h"

namespace tarvik {

enum tUnitIdent : uint8_t {
#define TARVIK_UNIT(ident, mult, oldNo, kind, periodType, fixedName) ident,
#include "util/text/units.def"
#undef TARVIK_UNIT
};
inline constexpr int kUnitCount = static_cast<int>(uiLast) + 1;

// The kind of a quantity. Scoped because the storage kinds of tag variables (tVarType) use the same "vt" prefix
// and share one name (vtAngle); write tUnitVarType::vtEnergy, or `using enum tUnitVarType;` inside a function.
#define TARVIK_UNIT_VAR_TYPES(X)                                                                                    \
  X(vtUndef) X(vtGroup) X(vtFlags) X(vtNbDays) X(vtNbHours) X(vtPriceKWh) X(vtEnergy) X(vtEnerPF) X(vtIrrad)        \
  X(vtTemper) X(vtWindVel) X(vtVoltage) X(vtCurrent) X(vtPower) X(vtPowerPF) X(vtFlowR) X(vtHead) X(vtLength)       \
  X(vtArea) X(vtAngle) X(vtCapacity) X(vtDischRate) X(vtLiqVol) X(vtWaterVol) X(vtFuelVol) X(vtVolPmp) X(vtFactor) \
  X(vtEffic) X(vtZIrrad) X(vtYFactor) X(vtEmission) X(vtEco)

enum class tUnitVarType : uint8_t {
#define TARVIK_X(name) name,
  TARVIK_UNIT_VAR_TYPES(TARVIK_X)
#undef TARVIK_X
};

// The accumulation period of a value.
enum tVarAcc : uint8_t { vaNone, vaHour, vaDay, vaMonth, vaYear, vaInst, vaMinute };
inline constexpr int kVarAccCount = 7;

// The period type of a unit: per hour, day, month, year; a total (utGlob); instantaneous; extensive (not a flow).
enum tUnitType : uint8_t { utUndef, utHour, utDay, utMonth, utYear, utGlob, utInst, utExt };

enum tUnitChoice : uint8_t { ucCurrent, ucPref };
enum tUnitSize : uint8_t { usUndef, usUnits, usKilo, usMega };

using TUnitIdentSet = std::vector<tUnitIdent>;

// Number of the unit-chooser lists and of places in each.
inline constexpr int kUnitComboLists = 24;
inline constexpr int kUnitComboPlaces = 8;

// The items of a unit chooser (combo box or radio group), as the user interface layer shows them: one text and
// one unit per item, and the selected index (-1: none).
struct TUnitChooser {
  std::vector<std::string> Items;
  std::vector<tUnitIdent> ItemUnits;
  int ItemIndex = -1;
};

// Where SetUnitPref reads a stored preference: the preferences file seen as sections of keys.
class TUnitPrefSource {
 public:
  virtual ~TUnitPrefSource() = default;
  // The text of the key, empty when absent.
  virtual std::string ReadString(std::string_view section, std::string_view key) const = 0;
};

class TUnits {
 public:
  // Current display units.
  tUnitIdent EnergyUnit = uikWh;
  tUnitIdent PowerUnit = uikW;
  tUnitIdent IrradUnit = uiW_m2;
  tUnitIdent HeadUnit = uimeterW;
  tUnitIdent FlowRUnit = uim3_h;
  tUnitIdent VolPmpUnit = uim3_day;
  tUnitIdent BatDischRateUnit = uiDisch_Hours;
  // Preferences. Energy and irradiance stand for a family: uikWh / uiW_m2 for kWh-based, uiMJ / uiMJ_m2_h MJ-based.
  tUnitIdent EnergyUnitPref = uikWh;
  tUnitIdent IrradUnitPref = uiW_m2;
  tUnitIdent HeadUnitPref = uimeterW;
  tUnitIdent FlowRUnitPref = uim3_h;
  tUnitIdent VolPmpUnitPref = uim3_day;
  tUnitIdent BatDischRateUnitPref = uiDisch_Hours;
  int32_t EnergyNDec = 0;  // decimals of energies in the loss diagram (SetLossDiagramUnits)
  int32_t PCNDec = 1;      // decimals of percentages
  tVarAcc VarDisp = vaHour;  // period of the values on display

  // --- The unit table (reentrant) ---
  // Multiplier of the unit (internal value = value in the unit x multiplier), with its old number, kind and
  // period type. A unit without a row gives 1, 0, vtUndef, utUndef.
  static double Properties(tUnitIdent aUnitIdent, int32_t& OldNo, tUnitVarType& vType, tUnitType& UType);
  static double Multiplier(tUnitIdent aUnitIdent);
  static tUnitVarType Kind(tUnitIdent aUnitIdent);
  static tUnitType UType(tUnitIdent aUnitIdent);
  static int32_t OldNoByUnit(tUnitIdent aUnitIdent);
  // Offset of the unit's zero in the internal unit: internal = value x multiplier + offset. Only absolute
  // temperatures in degrees F have one (the multiplier alone is right for temperature differences).
  static double UnitOffset(tUnitIdent aUnitIdent);
  // The untranslated name of the unit: the form of unit names in stored files (no blank in it).
  static std::string_view FixedName(tUnitIdent aUnitIdent);
  // The display name: the translated text of "UnitIdent_" + UnitIdentStr(unit), the fixed name when the text
  // table has none; empty for uiNone and uiLast; with Brackets "[" + name + "]" (never around an empty name).
  static std::string UName(tUnitIdent aUnitIdent, bool Brackets = false);
  static tUnitIdent UnitByOldNo(int32_t aOldNo);
  static tUnitIdent UnitInternal(tUnitVarType aVarType, tVarAcc aVarAcc);
  // The aOrd-th unit (1-based, below 1 counts as 1) of a kind, uiNone when there are fewer.
  static tUnitIdent NextUnitByVType(tUnitVarType aVarType, int aOrd);

  // Period counterparts: the unit unchanged when it has none.
  static tUnitIdent UnitHour(tUnitIdent u);
  static tUnitIdent UnitDay(tUnitIdent u);
  static tUnitIdent UnitMonth(tUnitIdent u);
  static tUnitIdent UnitYear(tUnitIdent u);
  static tUnitIdent UnitGlob(tUnitIdent u);
  static tUnitIdent UnitVAcc(tUnitIdent u, tVarAcc aVarAcc);
  tUnitIdent UnitFlowR_FromVolPmp(tUnitIdent u) const;

  // --- Multipliers for a display period (display value = internal value / result; never 0) ---
  // Reads the day counts of the calling thread's settings.
  static double Mult(tUnitIdent aUnitIdent, tVarAcc aVarAcc, int aNoMois, double aTotal);
  // Factor from the unit to kWh or kW.
  static double MultKW(tUnitIdent aUnitIdent, tVarAcc aVarAcc, int aNoMois, double aTotal);

  // The unit to show for a kind and period.
  tUnitIdent UnitByVType(tUnitVarType aVarType, tVarAcc aVarAcc, tUnitType aUnitType, tUnitChoice aUnitChoice,
                         tUnitSize aUnitSize) const;

  // --- Unit choosers ---
  // Number of the list of UnitComboLists for a kind and period (0 = none; vtUndef: aNoLig).
  static int SetNoType(tUnitVarType aVarType, tVarAcc aVarAcc, int aNoLig);
  // The units of that list; empty for a list number outside 1..24.
  static TUnitIdentSet GetComboUnits(tUnitVarType aVarType, tVarAcc aVarAcc, int aNoLig);
  // Whether the unit is offered for the kind and period; never for uiNone nor for a kind without a list.
  static bool IsValidUnit(tUnitIdent aUnit, tUnitVarType aVarType, tVarAcc aVarAcc);
  // Fills (aLabels) or renumbers the given choosers with list SetNoType(...) and selects the unit; returns it.
  static tUnitIdent SetCombo(TUnitChooser* aCombo, TUnitChooser* aRadioGroup, tUnitVarType aVarType,
                             tVarAcc aVarAcc, tUnitIdent aUnitIN, int aNoLig, bool aLabels);
  static tUnitIdent UnitFromCombo(const TUnitChooser* aCombo);

  // --- Decimals ---
  static int NDecUnits(tUnitIdent UnitID, int aNDecBase);
  static int NDecInvUnits(tUnitIdent UnitID, int aNDecBase);

  // --- Display settings ---
  void SetLossDiagramUnits(double aEMaxkWh, tUnitIdent aUnitPrint);
  static tUnitIdent SetUnitPower(double PMaxkW, uint8_t Precision, double& aMult, uint8_t& NDec);

  // Shorthands on the current units.
  double MultEH(int aNoMois) const { return Mult(EnergyUnit, vaHour, aNoMois, 1.0); }
  double MultEM(int aNoMois) const { return Mult(EnergyUnit, vaMonth, aNoMois, 1.0); }
  double MultRH(int aNoMois) const { return Mult(IrradUnit, vaHour, aNoMois, 1.0); }
  double MultRM(int aNoMois) const { return Mult(IrradUnit, vaMonth, aNoMois, 1.0); }
  double MultF() const { return Mult(FlowRUnit, vaHour, 4, 1.0); }
  double MultH() const { return Mult(HeadUnit, vaHour, 4, 1.0); }
  double MultPM() const { return Mult(PowerUnit, vaHour, 4, 1.0); }
  double MultPW() const { return Mult(PowerUnit, vaNone, 4, 1.0); }
  double MultVD() const { return Mult(VolPmpUnit, vaDay, 4, 1.0); }
  double MultVM() const { return Mult(VolPmpUnit, vaMonth, 4, 1.0); }
  double MultVY() const { return Mult(VolPmpUnit, vaYear, 4, 1.0); }
  // A daily volume in the day twin of the pumped-volume unit (m3/month: m3/day), whatever period the unit has.
  double MultVDay() const { return Mult(UnitDay(VolPmpUnit), vaDay, 4, 1.0); }
  std::string UNameE(bool Brackets) const { return UName(EnergyUnit, Brackets); }
  std::string UNameR(bool Brackets) const { return UName(IrradUnit, Brackets); }
  std::string UNameP(bool Brackets) const { return UName(PowerUnit, Brackets); }
  std::string UNameF(bool Brackets) const { return UName(FlowRUnit, Brackets); }
  std::string UNameH(bool Brackets) const { return UName(HeadUnit, Brackets); }
  std::string UNameV(bool Brackets, bool ForceDay) const {
    return UName(ForceDay ? UnitDay(VolPmpUnit) : VolPmpUnit, Brackets);
  }
  int NDecE(int aNDecBase) const { return NDecUnits(EnergyUnit, aNDecBase); }
  // The user's energy unit as a total (kWh, MWh, GWh, MJ, GJ and their daily forms): the display unit may hold
  // the hourly form chosen for hourly values (W, kW, MJ/h), which is a power, no unit of a month's or a year's
  // energy. Its family's total unit then, else the preference's.
  tUnitIdent EnergyUnitOfTotals() const;
  int NDecR(int aNDecBase) const { return NDecUnits(IrradUnit, aNDecBase); }
  int NDecF(int aNDecBase) const { return NDecUnits(FlowRUnit, aNDecBase); }
  int NDecH(int aNDecBase) const { return NDecUnits(HeadUnit, aNDecBase); }
  int NDecP(int aNDecBase) const { return NDecUnits(PowerUnit, aNDecBase); }
  int NDecV(int aNDecBase) const { return NDecUnits(VolPmpUnit, aNDecBase); }
  int NDecVDay(int aNDecBase) const { return NDecUnits(UnitDay(VolPmpUnit), aNDecBase); }

  // Text of an energy (irradiation) in aUnitID, or in the current EnergyUnit (IrradUnit) for uiNone.
  std::string EnergyStr(double aValue, int NSign, int NDec, bool aUnitAff, tUnitIdent aUnitID = uiNone) const;
  std::string IrradStr(double aValue, int NSign, int NDec, bool aUnitAff, tUnitIdent aUnitID = uiNone) const;

  // --- Preferences ---
  // The preference stored under aIdentStr in section "Preferences"; the default without a file, for an unknown
  // text or for a unit not offered for the kind.
  static tUnitIdent SetUnitPref(tUnitVarType aVarType, const TUnitPrefSource* aInitFile, std::string_view aIdentStr,
                                tUnitIdent aUnitIdDefault);
  // Copies the six preferences into the current units (PowerUnit is left alone).
  void InitUnitsfromPref();
};

// Descriptions for the enumeration tags and codes (value names in ordinal order).
inline constexpr std::string_view kUnitIdentNameList =
#define TARVIK_UNIT(ident, mult, oldNo, kind, periodType, fixedName) #ident ","
#include "util/text/units.def"
#undef TARVIK_UNIT
    ;
TARVIK_ENUM_INFO(tUnitIdent, "ui", "", kUnitIdentNameList)
#define TARVIK_X(name) #name ","
inline constexpr std::string_view kUnitVarTypeNameList = TARVIK_UNIT_VAR_TYPES(TARVIK_X);
#undef TARVIK_X
TARVIK_ENUM_INFO(tUnitVarType, "vt", "", kUnitVarTypeNameList)
TARVIK_ENUM_INFO(tVarAcc, "va", "", "vaNone, vaHour, vaDay, vaMonth, vaYear, vaInst, vaMinute")

// The process's units object, created by the environment manager at start-up.
extern std::unique_ptr<TUnits> GlobalUnits;

// The unit-chooser lists, 1-based (index 0 unused); empty places are uiNone and come last.
extern const tUnitIdent UnitComboLists[kUnitComboLists + 1][kUnitComboPlaces];

// Display names of frequently named units (no brackets).
#define TARVIK_UNAME_ROUTINES(X)                                                                                  \
  X(V) X(mV) X(kV) X(kVA) X(A) X(Ah) X(mA) X(W) X(kW) X(kWac) X(Wp) X(kWp) X(Wh) X(kWh) X(MWh) X(GWh) X(W_m2)      \
  X(kWh_m2) X(Ohm) X(PCent) X(Deg) X(DegC) X(m) X(mm) X(m2) X(mm2) X(Liter) X(l_h) X(m_s) X(Units) X(Sec) X(Min) \
  X(Hour) X(Day) X(Year) X(Hz)
#define TARVIK_X(suffix) std::string UName_##suffix();
TARVIK_UNAME_ROUTINES(TARVIK_X)
#undef TARVIK_X

// The translated "Unit" with an upper-case first letter.
std::string UnitLabelText();

// Unit identifiers as text, the form of units in files and in the preferences: the value name without "ui"
// ("kWh" for uikWh); empty for uiNone and uiLast, "None" for them with WithNone.
std::string UnitIdentStr(tUnitIdent aUnit, bool WithNone = false);
// The unit whose value name is "ui" + text (case ignored); the default for an empty or unknown text.
tUnitIdent StrToUnitIdent(std::string_view aText, tUnitIdent aDefault);
// The first unit whose display name equals the text exactly, uiNone when none.
tUnitIdent UnitByName(std::string_view aText);
// The unit whose fixed (untranslated) name equals the text exactly, uiNone when none.
tUnitIdent UnitByFixedName(std::string_view aText);

std::string VarAccStr(tVarAcc aVarAcc);
tVarAcc StrToVarAcc(std::string_view aText);
std::string UnitVarTypeStr(tUnitVarType aVarType);
tUnitVarType StrToUnitVarType(std::string_view aText);
// "HourlyValues", "DailyValues", "MonthlyValues", "YearlyValue" translated; empty for the other periods.
std::string VarAccValuesText(tVarAcc aVarAcc, tTextOptions aOptions = 0);

// The unit 1000 times larger of the same family, uiNone when there is none.
tUnitIdent NextLargerUnit(tUnitIdent aUnit);
tUnitIdent ApparentEnergyUnit(tUnitIdent aEnergyUnit);
tUnitIdent ReactiveEnergyUnit(tUnitIdent aEnergyUnit);

}  // namespace tarvik
