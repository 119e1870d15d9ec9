/*
 * Computes the comparison dialog's data without any widget: the list to edit, the condition rows,
 * the title check and the writing back. WorkingComparisons hands out copies that the caller owns,
 * ComparisonsChanged sets them against the variant, and StoreComparisons replaces the variant's
 * list with fresh copies. Condition n is bit n - 1 of a 32-bit set throughout.
 */
#include "ui/measured/compare_mes_rules.h"

#include <algorithm>
#include <utility>

#include "project/variant/vcalcul_mes.h"
#include "util/core/texts.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {

// The conditions' lines by number; the numbers between have none.
struct TCmpConditionLine {
  int Number;
  const char* Key;
};
// Must stay in ascending order: OfferedConditions stops at the first number above 24 and adds 26
// to 30 from the elimination mode instead.
constexpr TCmpConditionLine kCmpLines[] = {
    {1, "DAMCondHorizGlobal"},        {2, "DAMCondPlaneGlobMeas"},        {3, "DAMCondPlaneGlobTrans"},
    {4, "DAMCondCutSunriseSunset"},   {5, "DAMCondCutSunriseSunset1"},    {6, "DAMCondCutSunriseSunset2"},
    {7, "DAMCondSel11To1"},           {8, "DAMCondSel10To2"},             {12, "DAMCondInverterON"},
    {14, "DAMCondProdON"},            {24, "DAMCondTBD"},                 {26, "DAMCondIndivPointsS"},
    {27, "DAMCondIndivPointsMouse"},  {28, "DAMCondLimMeasVal"},          {29, "DAMCondLimMeasMinusSimul"},
    {30, "DAMCondLimMeasDivSimul"},
};

std::string CmpFolded(const std::string& aTitle) { return LowerCaseStr(TrimSpaces(aTitle)); }

}  // namespace

TCompareList WorkingComparisons(TVCalculMes& aVariant) {
  // The variant's own checks run on copies put in its place for the time of the call; its list comes back whole.
  std::vector<std::unique_ptr<TObjPV>> own = std::move(aVariant.CompareMesList);
  // Saved with the list and put back with it, so the checks below leave no trace in either.
  const int32_t no = aVariant.NoCompareMes;
  aVariant.CompareMesList.clear();
  for (const auto& o : own)
    if (const auto* c = dynamic_cast<const TCompareMes*>(o.get())) {
      auto copy = std::make_unique<TCompareMes>();
      copy->CopyInst(*c);
      aVariant.CompareMesList.push_back(std::move(copy));
    }
  aVariant.VerifCompareMes();
  aVariant.DefaultCompareMes();
  TCompareList work;
  for (auto& o : aVariant.CompareMesList)
    if (auto* c = dynamic_cast<TCompareMes*>(o.get())) {
      (void)o.release();
      // Ownership passes from the variant's list to the result, so putting the own list back does
      // not destroy these copies.
      work.emplace_back(c);
    }
  aVariant.CompareMesList = std::move(own);
  aVariant.NoCompareMes = no;
  return work;
}

std::vector<int> OfferedConditions(tSystemType aKind, int aElimMode) {
  std::vector<int> v;
  for (const TCmpConditionLine& l : kCmpLines) {
    if (l.Number > kUserCondition) break;
    if (l.Number == 12 && aKind != stGrid) continue;
    if (l.Number == 14 && aKind != stBattery) continue;
    v.push_back(l.Number);
  }
  if (aElimMode != 0) {
    v.push_back(kElimHeading);
    // Mode 5 has bits 0 and 2 set, so it adds the heading 25 and then conditions 26 and 28.
    for (int bit = 0; bit <= 4; ++bit)
      if ((aElimMode >> bit) & 1) v.push_back(26 + bit);
  }
  return v;
}

std::string ConditionText(int aNumber) {
  if (aNumber == kElimHeading) return "*** " + T("ElimimPointsAccToGraph") + " :";
  for (const TCmpConditionLine& l : kCmpLines)
    if (l.Number == aNumber) return T(l.Key);
  // A number without a line, such as 13, gives an empty text.
  return {};
}

uint32_t ConditionsOf(const std::vector<int>& aSelected) {
  uint32_t c = 0;
  for (const int n : aSelected)
    if (n >= 1 && n <= 32 && n != kElimHeading) c |= 1u << (n - 1);
  return c;
}

bool HasCondition(uint32_t aConditions, int aNumber) {
  return aNumber >= 1 && aNumber <= 32 && ((aConditions >> (aNumber - 1)) & 1u) != 0;
}

tCompareTitle CheckCompareTitle(const std::string& aTitle, const std::vector<std::string>& aOthers) {
  const std::string t = CmpFolded(aTitle);
  // Tested before the duplicates, so " new comparison DATA " is reported as not meaningful even if
  // another comparison has it.
  if (t.empty() || t == CmpFolded(kNewComparisonTitle)) return tCompareTitle::NotMeaningful;
  if (std::ranges::any_of(aOthers, [&t](const std::string& o) { return CmpFolded(o) == t; })) return tCompareTitle::Taken;
  return tCompareTitle::Ok;
}

// Tests bits 0 to 4 of the difference; bit 5, which ComparisonsChanged also looks at, does not
// count here.
bool LeftAsMade(const TCompareMes& aShown, const TCompareMes& aMade) { return (aShown.Compare(aMade) & 0x1Fu) == 0; }

// Goes by position, so two comparisons swapped count as a change, as do default ones added by
// WorkingComparisons when the user edited nothing.
bool ComparisonsChanged(const TCompareList& aEdited, const TVCalculMes& aVariant) {
  if (aEdited.size() != aVariant.CompareMesList.size()) return true;
  for (size_t i = 0; i < aEdited.size(); ++i) {
    const auto* v = dynamic_cast<const TCompareMes*>(aVariant.CompareMesList[i].get());
    if (v == nullptr || (aEdited[i]->Compare(*v) & ((1u << 2) | (1u << 4) | (1u << 5))) != 0) return true;
  }
  return false;
}

void StoreComparisons(TVCalculMes& bVariant, const TCompareList& aEdited) {
  bVariant.CompareMesClearAll();
  for (const auto& c : aEdited) {
    auto copy = std::make_unique<TCompareMes>();
    copy->CopyInst(*c);
    bVariant.CompareMesList.push_back(std::move(copy));
  }
  // The current number is held within the new list: 5 with three comparisons becomes 3, 0 becomes
  // 1, and an empty list gives 0.
  bVariant.NoCompareMes = std::clamp<int32_t>(bVariant.NoCompareMes, aEdited.empty() ? 0 : 1,
                                              static_cast<int32_t>(aEdited.size()));
  bVariant.RAZSimul();
  bVariant.SetSimulParEdited();
}

}  // namespace tarvik::ui
