#include "ui/tools/ageing_rules.h"

#include <algorithm>

#include "tools/ageing/aging_choice.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

void SetAgingNYears(TAgingYears& bYears, int aNYears) {
  bYears.NYears = std::clamp(aNYears, 1, kAgingMaxYears);
  bYears.Gap = std::clamp(bYears.Gap, 1, bYears.NYears);
}

void SetAgingGap(TAgingYears& bYears, int aGap) {
  bYears.Gap = std::clamp(aGap, 1, kAgingMaxGap);
  bYears.NYears = std::clamp(std::max(bYears.NYears, bYears.Gap), 1, kAgingMaxYears);
}

std::vector<int> AgingSimulatedYears(int aNYears, int aGap) { return AgingYearsOfOperation(aNYears, aGap); }

void BuildAgingSeries(TAgingTool& bTool, const std::string& aMeteoName, const TAgingYears& aYears,
                      const std::vector<int>& aSaveVariantYears) {
  bTool.fSimulSpecList.clear();
  for (const int y : AgingSimulatedYears(aYears.NYears, aYears.Gap)) {
    TSimulSpec s;
    s.fSimID = static_cast<uint32_t>(bTool.fSimulSpecList.size() + 1);
    s.fSerieID = 1;
    s.fYearSim = y;
    s.fMeteoName = aMeteoName;
    s.fMeteoPrj = y == 1;
    s.fSelected = true;
    s.fSaveVCalcul = std::find(aSaveVariantYears.begin(), aSaveVariantYears.end(), y) != aSaveVariantYears.end();
    bTool.fSimulSpecList.push_back(s);
  }
  bTool.fSimCount = static_cast<uint32_t>(bTool.fSimulSpecList.size());
  bTool.fFirstYear = 1;
  bTool.fNYearsSimul = aYears.NYears;
  bTool.fGapYearSimul = aYears.Gap;
}

bool AgingSameRuns(const TAgingTool& aComputed, const std::string& aMeteoName, const TAgingYears& aYears) {
  const std::vector<int> years = AgingSimulatedYears(aYears.NYears, aYears.Gap);
  if (aComputed.fSimulSpecList.size() != years.size()) return false;
  for (size_t i = 0; i < years.size(); ++i) {
    const TSimulSpec& s = aComputed.fSimulSpecList[i];
    if (s.fYearSim != years[i] || s.fSerieID != 1 || !SameTextAscii(TrimSpaces(s.fMeteoName), TrimSpaces(aMeteoName)))
      return false;
  }
  return true;
}

TAgingReadiness AgingReadiness(bool aDegradationDefined, bool aSeriesSelected, const TAgingYears& aYears,
                               const TAgingTool& aComputed, const std::string& aMeteoName) {
  if (!aDegradationDefined) return {"DegradNotDefined", true};
  if (!aSeriesSelected) return {"ChooseASerieForSimul", true};
  if (aYears.NYears < 2) return {"DefineNumberOfYearsSim", true};
  if (aYears.NYears < aYears.Gap) return {"GapYearsLTSimulYears", true};
  if (aComputed.HasValidResults())
    return AgingSameRuns(aComputed, aMeteoName, aYears) ? TAgingReadiness{"SimulationDone", false}
                                                         : TAgingReadiness{"ModifiedParameters", false, true};
  return {"ReadyForSimulation", false};
}

}  // namespace tarvik::ui
