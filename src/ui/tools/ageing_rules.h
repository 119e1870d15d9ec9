#pragma once
// What the ageing dialog decides without a window: the years of operation it offers (how many, every how many
// years, the invariants between them), the years a series simulates, the run list built from them, and whether
// the study is ready to run.
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"  // the tool holds its degradation model by value
#include "tools/ageing/aging_tool.h"
#include "util/core/error_rec.h"

namespace tarvik::ui {

inline constexpr int kAgingMaxYears = 45;
inline constexpr int kAgingMaxGap = 10;

struct TAgingYears {
  int NYears = 25;
  int Gap = 5;
  int FirstYear = 1;  // the first year of operation; first year + number of years - 1 stays within 45
};
// The number of years within 1..45, the first year lowered until the last year is within 45, the gap then brought
// within 1..number.
void SetAgingNYears(TAgingYears& bYears, int aNYears);
// The gap within 1..10, the number of years raised to it when below, the first year then lowered as above.
void SetAgingGap(TAgingYears& bYears, int aGap);
// The first year within 1..(45 - number of years + 1).
void SetAgingFirstYear(TAgingYears& bYears, int aFirstYear);

// The years of operation a series simulates: 1, 1 + gap, ... and the last year, each once (10 every 5: 1, 6, 10;
// every year: 1 .. N). Empty for a number or a gap below 1.
std::vector<int> AgingSimulatedYears(int aNYears, int aGap);

// The run list of one series on one meteo file, its first year the project's own run; the years of
// aSaveVariantYears save their aged variant beside the project's.
void BuildAgingSeries(TAgingTool& bTool, const std::string& aMeteoName, const TAgingYears& aYears,
                      const std::vector<int>& aSaveVariantYears = {});

// The readiness of the study: the first rule failing gives the record's code and message (efAGE_ codes stop the
// run; eiAGE_ParamChanged: results exist for other parameters; eiSIM_ ready or done). aOffered: the runs offered
// with the user's choices; aComputed: the study's run list and its results.
tErrorRec VerifReadyForSimul(bool aDegradationDefined, const std::vector<TSimulSpec>& aOffered,
                             const TAgingYears& aYears, const TAgingTool& aComputed);

// The name of a series of the computed runs, as the series' box says it: its meteo file's name, or for a
// multi-year series its name without year and its first and last years ("Town: 2001 to 2005").
std::string AgingSerieName(const TAgingTool& aComputed, uint32_t aSerie);

}  // namespace tarvik::ui
