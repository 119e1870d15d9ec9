/*
 * Keeps the monthly meteo dialog's effect switches and row selection consistent, changing the
 * caller's arrays in place, and reports missing inputs as a state with text keys. The row limit is
 * counted through the selection list, which leaves headings out.
 */
#include "meteo/meteo_mens_rules.h"

namespace tarvik {

void MeteoMensSetEffect(TMeteoMensEffects& bEffects, int aEffect, bool aOn) {
  if (aEffect < 1 || aEffect > 8) return;
  if (aEffect == mmeTranspos && !aOn && (bEffects[mmeSheds] || bEffects[mmeSunShields])) return;
  bEffects[static_cast<size_t>(aEffect)] = aOn;
  // Ticking sheds while sun shields are on clears 5 and sets 3; unticking sheds later leaves 3
  // ticked.
  if ((aEffect == mmeSheds || aEffect == mmeSunShields) && aOn) {
    bEffects[aEffect == mmeSheds ? mmeSunShields : mmeSheds] = false;
    bEffects[mmeTranspos] = true;
  }
}

bool MeteoMensRowIsHeading(int aRow) { return aRow == 19 || aRow == 25 || aRow == 31; }

bool MeteoMensSelectRow(std::array<bool, kMeteoMensListRows + 1>& bSelection, int aRow, bool aOn) {
  if (aRow < 1 || aRow > kMeteoMensListRows || (aOn && MeteoMensRowIsHeading(aRow))) return false;
  // A row already on skips the limit, so choosing it again with ten rows selected still returns
  // true.
  if (aOn && !bSelection[static_cast<size_t>(aRow)] &&
      static_cast<int>(MeteoMensSelectList(bSelection).size()) >= kMeteoMensMaxSelect)
    return false;
  bSelection[static_cast<size_t>(aRow)] = aOn;
  return true;
}

std::vector<int> MeteoMensSelectList(const std::array<bool, kMeteoMensListRows + 1>& aSelection) {
  std::vector<int> out;
  for (int r = 1; r <= kMeteoMensListRows; ++r)
    if (aSelection[static_cast<size_t>(r)] && !MeteoMensRowIsHeading(r)) out.push_back(r);
  return out;
}

TMeteoMensCheck MeteoMensCheckInputs(const TMeteoMensEffects& aEffects, const TMeteoMensInputs& aInputs) {
  TMeteoMensCheck c;
  const auto fail = [&c](int aState, const char* aKey) {
    c.State = aState;
    c.Messages.emplace_back(aKey);
  };
  if (!aInputs.SiteGlobDefined) fail(1, "UndefinedSite");
  else if (aEffects[mmeHorizon] && !aInputs.HorizonDefined) fail(2, "UndefinedHorizon");
  else if (aEffects[mmeSheds] && !aInputs.ShedDefined) fail(3, "UndefinedShedParams");
  else if (aEffects[mmeSunShields] && !aInputs.SunShieldDefined) fail(4, "UndefinedSunShieldParams");
  // Tested apart from the chain above: an undefined site with NSelect 0 gives two messages and
  // State 5, not 1.
  if (aInputs.NSelect <= 0) fail(5, "PleaseChooseVarGraph");
  return c;
}

}  // namespace tarvik
