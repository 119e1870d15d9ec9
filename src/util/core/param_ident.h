#pragma once
// Identifiers of the hidden model parameters and their fixed description (number, category, built-in default,
// accepted range, decimals, unit, caption). The values themselves are kept by the environment layer (TParams).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tarvik {

// Parameter categories; the number is the bit of the category in a category set (TParamTitleSet).
enum TParamTitle : uint8_t {
  pt_None,
  pt_Meteo,
  pt_PVModules,
  pt_Converter,
  pt_Batteries,
  pt_Pumps,
  pt_Controllers,
  pt_SystemDesign,
  pt_GenSystemVerif,
  pt_GridSystemVerif,
  pt_StandAloneSystemVerif,
  pt_PumpingSystemVerif,
  pt_Simulation,
  pt_CarbonBalance,
  pt_GridPreSiz,
  pt_BattPreSiz,
  pt_PumpPreSiz,
  pt_PreSizeCosts,
  pt_Last,
};

// A set of categories: bit n holds category n.
using TParamTitleSet = uint32_t;
constexpr TParamTitleSet ParamTitleBit(TParamTitle title) { return TParamTitleSet{1} << title; }

// The category's name without "pt_" ("Meteo"); its display text is the text of "ParamCat_" + that name.
std::string_view ParamTitleName(TParamTitle title);
std::string ParamTitleTextKey(TParamTitle title);

enum TParamIdent : int16_t {
  pi_None = 0,
#define TARVIK_PARAM_IDENT(name, number, ...) name = number,
#include "util/core/param_ident.def"
#undef TARVIK_PARAM_IDENT
};

// The fixed description of one parameter.
struct TParamInfo {
  TParamIdent Ident;
  std::string_view Name;  // "pi_TimeShiftMax"
  TParamTitle Category;
  double DefaultVal;  // NaN when the callers' own defaults apply (HasDefault false)
  double MinVal;
  double MaxVal;
  int MinDecimals;
  int MaxDecimals;
  std::string_view UnitCaption;
  std::string_view Caption;
  bool HasDefault() const { return DefaultVal == DefaultVal; }
};

// Every parameter, in display order (by category, then by name).
std::span<const TParamInfo> ParamInfos();
// The description of a parameter; nullptr for a number without a parameter.
const TParamInfo* FindParamInfo(TParamIdent ident);
const TParamInfo* FindParamInfo(int number);

// The identifier's name ("pi_TimeShiftMax"); empty for a number without a parameter.
std::string_view ParamIdentName(TParamIdent ident);
// The identifier of a name, with or without its "pi_" prefix, case ignored; nothing for an unknown name.
std::optional<TParamIdent> ParamIdentFromName(std::string_view name);
// Whether the number names a listed parameter.
bool IsKnownParamIdent(int number);

}  // namespace tarvik
