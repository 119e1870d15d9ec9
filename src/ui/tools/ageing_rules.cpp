/*
 * Keeps the settings of an ageing study within their limits, turns them into the run list of one
 * meteo series, and judges whether the study can run. The three setters change a TAgingYears in
 * place and keep two rules between its numbers: the gap is not above the number of years, and the
 * last year of operation stays within kAgingMaxYears. BuildAgingSeries copies those numbers into
 * the tool with the runs, and VerifReadyForSimul later compares them with the current choices to
 * tell whether existing results still answer them.
 */
#include "ui/tools/ageing_rules.h"

#include <algorithm>

#include "tools/ageing/aging_choice.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

// With 40 years and a first year of 10 the study would end in year 49, so the first year comes
// down to 6, which ends it in year 45.
void SetAgingNYears(TAgingYears& bYears, int aNYears) {
  bYears.NYears = std::clamp(aNYears, 1, kAgingMaxYears);
  // The first year comes down until the last year of operation is within the limit: lowering it only while the
  // gap and the first year passed the limit would leave a study of 45 years from year 5 ending in year 49.
  while (bYears.FirstYear > 1 && bYears.NYears + bYears.FirstYear - 1 > kAgingMaxYears) --bYears.FirstYear;
  bYears.Gap = std::clamp(bYears.Gap, 1, bYears.NYears);
}

void SetAgingGap(TAgingYears& bYears, int aGap) {
  bYears.Gap = std::clamp(aGap, 1, kAgingMaxGap);
  bYears.NYears = std::clamp(std::max(bYears.NYears, bYears.Gap), 1, kAgingMaxYears);
  while (bYears.FirstYear > 1 && bYears.NYears + bYears.FirstYear - 1 > kAgingMaxYears) --bYears.FirstYear;
}

void SetAgingFirstYear(TAgingYears& bYears, int aFirstYear) {
  // The upper bound relies on a number of years already within 1..45, as std::clamp needs its
  // bounds in order: 25 years allow a first year of 1 to 21.
  bYears.FirstYear = std::clamp(aFirstYear, 1, kAgingMaxYears - bYears.NYears + 1);
}

std::vector<int> AgingSimulatedYears(int aNYears, int aGap) { return AgingYearsOfOperation(aNYears, aGap); }

void BuildAgingSeries(TAgingTool& bTool, const std::string& aMeteoName, const TAgingYears& aYears,
                      const std::vector<int>& aSaveVariantYears) {
  bTool.fSimulSpecList.clear();
  for (const int y : AgingSimulatedYears(aYears.NYears, aYears.Gap)) {
    TSimulSpec s;
    // Taken before the run is added, so the numbers start at 1.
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
  bTool.fFirstYear = aYears.FirstYear;
  bTool.fNYearsSimul = aYears.NYears;
  bTool.fGapYearSimul = aYears.Gap;
}

tErrorRec VerifReadyForSimul(bool aDegradationDefined, const std::vector<TSimulSpec>& aOffered,
                             const TAgingYears& aYears, const TAgingTool& aComputed) {
  tErrorRec r;
  // Each rule only while no error or warning is held, so the first failing one gives the message.
  const auto rule = [&r](bool aFails, TErrorCode aCode) {
    if (r.HasNoErrorOrWarning() && aFails) r.SetError(aCode);
  };
  const uint32_t series = AgingNSeriesChosen(aOffered);
  const bool single = AgingSingleChosen(aOffered);
  rule(!aDegradationDefined, efAGE_DefineDegradParams);
  rule(series == 0, efAGE_ChooseASerie);
  rule(series > 2, efAGE_NserieGT2);
  rule(single && aYears.NYears < 2, efAGE_DefineNYears);
  rule(single && aYears.NYears < aYears.Gap, efAGE_GapGTNYears);
  const bool results = aComputed.HasValidResults();
  rule(results && AgingChoiceDiffers(aOffered, aComputed.fSimulSpecList, aYears.NYears, aYears.Gap,
                                     aComputed.fNYearsSimul, aComputed.fGapYearSimul) != 0,
       eiAGE_ParamChanged);
  // Still empty here means that no rule above has set a code, so these two messages cannot hide a
  // failure.
  if (r.IsEmpty()) r.SetError(results ? eiSIM_SimulDone_ValidResults : eiSIM_ReadyForSimulation);
  return r;
}

std::string AgingSerieName(const TAgingTool& aComputed, uint32_t aSerie) {
  const TSimulSpec* first = nullptr;
  const TSimulSpec* last = nullptr;
  for (const TSimulSpec& s : aComputed.fSimulSpecList)
    if (s.fSerieID == aSerie) {
      if (first == nullptr) first = &s;
      last = &s;
    }
  if (first == nullptr) return {};
  if (!first->fMultYear) return first->MeteoName(1 | 2).S;
  const std::string name = TrimSpaces(first->MeteoName(1 | 2 | 4).S);
  return name + ": " + std::to_string(first->MeteoName(1).I) + " " + T("To") + " " +
         std::to_string(last->MeteoName(1).I);
}

}  // namespace tarvik::ui
