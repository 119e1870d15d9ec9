#pragma once
// What the monthly-meteo-on-a-plane dialog decides besides the computation: how its effect boxes hold together,
// which rows of the variable list may be chosen, and the first missing input before a graph, table or report.
#include <array>
#include <string>
#include <vector>

namespace tarvik {

// The effect switches of the monthly tool, by their place in its TypeCalcul array.
enum tMeteoMensEffect : int { mmeHorizon = 2, mmeTranspos = 3, mmeSheds = 4, mmeSunShields = 5, mmeIAM = 6 };
using TMeteoMensEffects = std::array<bool, 9>;  // 1..8

// The user ticks (aOn) or unticks an effect. The shadings are computed on the tilted plane: while sheds or sun
// shields are on, the transposition cannot be unticked, and ticking either shading ticks it. Sheds and sun shields
// are two kinds of one field: ticking one unticks the other.
void MeteoMensSetEffect(TMeteoMensEffects& bEffects, int aEffect, bool aOn);

// The rows of the variable list, 1..36; a heading ("*** Factors on ...") is never chosen.
inline constexpr int kMeteoMensListRows = 36;
inline constexpr int kMeteoMensMaxSelect = 10;
bool MeteoMensRowIsHeading(int aRow);
// The user selects (aOn) or deselects row aRow: refused (false, nothing changed) for a heading and for an eleventh
// row; the chosen rows in list order in bList.
bool MeteoMensSelectRow(std::array<bool, kMeteoMensListRows + 1>& bSelection, int aRow, bool aOn);
std::vector<int> MeteoMensSelectList(const std::array<bool, kMeteoMensListRows + 1>& aSelection);

// The inputs a graph, table or report needs, checked in this order: 1 the site has no monthly global, 2 the
// horizon is ticked without a line, 3 sheds ticked and their tab never left, 4 sun shields likewise, 5 no variable
// chosen. Messages lists the text key of every failing check said (the first of 1..4, then 5); State is the last.
struct TMeteoMensInputs {
  bool SiteGlobDefined = false;
  bool HorizonDefined = false;
  bool ShedDefined = false;
  bool SunShieldDefined = false;
  int NSelect = 0;
};
struct TMeteoMensCheck {
  int State = 0;  // 0: the computation may run
  std::vector<std::string> Messages;
};
TMeteoMensCheck MeteoMensCheckInputs(const TMeteoMensEffects& aEffects, const TMeteoMensInputs& aInputs);

}  // namespace tarvik
