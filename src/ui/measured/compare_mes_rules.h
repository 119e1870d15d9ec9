#pragma once
// What the measured data comparison dialog computes, without a window: the comparisons it edits (the variant's,
// checked against its measured data, with the default ones added), the conditions it offers for the system and
// the measured data, the conditions chosen as a set, the check of a title, whether a comparison just made was left
// as it came, and whether OK changes the variant and its writing there.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "project/variant/compare_mes.h"

namespace tarvik {
class TVCalculMes;
}  // namespace tarvik

namespace tarvik::ui {

using TCompareList = std::vector<std::unique_ptr<TCompareMes>>;

// Copies of the variant's comparisons, those of variables its measured data lack left out and the others held
// within the data's period, then an hourly and a daily one added for each measured variable none compares yet.
// The variant itself is left as it was.
TCompareList WorkingComparisons(TVCalculMes& aVariant);

// The condition numbers the list offers, in order: 1 to 8, 12 for a grid system, 14 for a stand-alone system
// with battery, 24 the user's condition; with an elimination mode, the heading 25 and 26 to 30 for its bits 0 to
// 4.
inline constexpr int kUserCondition = 24;
inline constexpr int kElimHeading = 25;
std::vector<int> OfferedConditions(tSystemType aKind, int aElimMode);
// The text of a condition's line.
std::string ConditionText(int aNumber);
// The set of the selected lines' numbers (bit n - 1 for n); the heading is never a condition.
uint32_t ConditionsOf(const std::vector<int>& aSelected);
bool HasCondition(uint32_t aConditions, int aNumber);

// A title is refused when it holds only spaces or is the new comparison's own title, or when another comparison
// has it already (letter case and outer spaces aside).
enum class tCompareTitle { Ok, NotMeaningful, Taken };
tCompareTitle CheckCompareTitle(const std::string& aTitle, const std::vector<std::string>& aOthers);
inline constexpr const char* kNewComparisonTitle = "New comparison data";

// Whether a comparison made by New was left as it came: the same values presence, title, flags and variable.
bool LeftAsMade(const TCompareMes& aShown, const TCompareMes& aMade);

// Whether the edited list differs from the variant's: another count, or a pair at the same place with another
// title, variable or definition.
bool ComparisonsChanged(const TCompareList& aEdited, const TVCalculMes& aVariant);
// The variant's comparisons replaced by copies of aEdited; its results reset and its simulation parameters
// flagged as edited.
void StoreComparisons(TVCalculMes& bVariant, const TCompareList& aEdited);

}  // namespace tarvik::ui
