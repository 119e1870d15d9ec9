#pragma once
// What the project settings dialog edits, held apart from the project: the values the checks and the simulation
// read from the project (its monthly albedo, design temperatures, check limits, transposition of the circumsolar
// part and the reference of the AC losses), whether a set of them is sound, and whether a change makes the last
// run's results those of other settings. No toolkit.
#include <array>
#include <string>

#include "util/tags/enum_codes.h"

namespace tarvik {
class TProjet;
}

namespace tarvik::ui {

struct TProjectSettingsValues {
  std::array<double, 13> Albedo{};  // 1..12
  double DesignTempMin = 0, TempOperMin = 0, TempOper = 0, TempOperMax = 0;  // °C
  double LimOverloadLoss = 0;                                                // %
  double DiscrOrientDiff = 0, SpreadMaxDiff = 0;                              // °
  double MaxSystem_ShdRatio = 0;
  double SiteMeteoMaxDistForList = 0;  // km
  tTranspositionAlgorithm TranspositionAlgorithm = trCircSolSeparate;
  tACLossesRef ACLossesRef = lrSTC;

  static TProjectSettingsValues Of(const TProjet& aProject);
  bool operator==(const TProjectSettingsValues&) const = default;
};

// The text key of what is wrong with the design temperatures ("" when they are sound): from the lowest design
// temperature to the highest operating one each is at least the one before it.
std::string ProjectTemperaturesFault(const TProjectSettingsValues& aValues);

// Whether going from aBefore to aAfter changes what a run computes (the albedo, the transposition, the AC losses'
// reference), not only what the checks tell.
bool ProjectSettingsChangeTheRun(const TProjectSettingsValues& aBefore, const TProjectSettingsValues& aAfter);

}  // namespace tarvik::ui
