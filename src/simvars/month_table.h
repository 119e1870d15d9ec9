#pragma once
// Monthly result tables: which simulation variables stand in the (up to ten) columns of a table of monthly and
// yearly values, for which system kinds the table is meant, and its title. One shared table object exists for
// each tMonthTableIdent; the calculation variant sets them for its context before results are shown or printed,
// and the result views copy a shared table and drop the columns whose variables the variant does not hold.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "simvars/var_ident.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TVarSimulList;

TARVIK_ENUM(tMonthTableIdent, "mt", "", mtbNone, mtG_Balances, mtD_Balances, mtB_Balances, mtP_Balances,
            mtGDBP_Meteo, mtGDBP_EffectiveEnergy, mtGDBP_OpticalFactors, mtG_SystemLoss, mtG_InverterLoss,
            mtG_EnergyUse, mtG_NormalizedCoeff, mtD_SystemLoss, mtD_EnergyUse, mtBP_PVSystemLoss, mtB_BatteryOper,
            mtB_CurrentsBal, mtB_EnergyUse, mtBD_NormalizedCoeff, mtP_PumpingLoss, mtGDPB_Custom, mtHourlyAver,
            mtbLast)
inline constexpr int kMonthTableCount = static_cast<int>(mtbLast) + 1;

// A set of system kinds: bit n stands for the tSystemType of ordinal n.
using tSystemTypes = uint8_t;
constexpr tSystemTypes SystemTypeBit(tSystemType aSystemType) {
  return static_cast<tSystemTypes>(1u << static_cast<unsigned>(aSystemType));
}
inline constexpr tSystemTypes kAllSystemKinds =
    SystemTypeBit(stGrid) | SystemTypeBit(stDCGrid) | SystemTypeBit(stBattery) | SystemTypeBit(stPumping);

inline constexpr int kMonthTableColumns = 10;

class TMonthTable {
 public:
  explicit TMonthTable(tMonthTableIdent aMonthTableIdent = mtbNone);

  // The system kinds and title key of the table (unchanged for mtbNone and mtbLast, no title for mtHourlyAver),
  // then the ten columns from aMonthTableStr (';' separated names without "vi", spaces ignored), or from the
  // built-in column text when it is empty. A name that names no variable gives an empty column. NColEff stays.
  void SetValues(std::string_view aMonthTableStr);
  // Column aNoCol (1..10) := aVarIdent when both are valid; NColEff grows to aNoCol.
  void SetColumn(int aNoCol, TVarIdent aVarident);
  // Packs the columns whose variables the list holds to the front; returns the new NColEff.
  int CleanUp(const TVarSimulList* aVarList);
  // TitleCustom of a custom table when set; otherwise the translated title key.
  std::string Title() const;
  std::string DisplayStr() const;
  // A copy of every field; nothing for null.
  void CopyInst(const TMonthTable* aMonthTable);

  // Column aNoCol (1..10); viNone outside.
  TVarIdent Column(int aNoCol) const {
    return aNoCol >= 1 && aNoCol <= kMonthTableColumns ? VarMonth[aNoCol - 1] : viNone;
  }

  tMonthTableIdent MonthTableIdent = mtbNone;
  int32_t NColEff = kMonthTableColumns;
  std::string TitleCustom;
  std::string TitleIdent;
  tSystemTypes Systems = 0;
  std::array<TVarIdent, kMonthTableColumns> VarMonth{};  // column n is VarMonth[n - 1]
};

// The built-in column text of a table ("" for the tables without columns).
std::string_view MonthTableColumnsText(tMonthTableIdent aMonthTableIdent);

// The shared table of an identifier, created with every other at first use and freed at the end of the program.
// Used from the main thread only (the variant sets them before showing results).
TMonthTable& SharedMonthTable(tMonthTableIdent aMonthTableIdent);

}  // namespace tarvik
