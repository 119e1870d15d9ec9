/*
 * Groups the array's sub-arrays by inverter file and serves the two sharing trees: their cell
 * texts, their drag and drop rules and their edits. Build derives the types, their member numbers
 * and their slot counts from the array, and the other methods work on that list. Which
 * configuration a sub-array belongs to is stored only as an id in the sub-array itself, while the
 * number of configurations shown lives here in NSlots, so the two must change together.
 * Configuration numbers start at 1 and ids at 0, with -1 for a sub-array taken out of its
 * configuration. Build has to run again once sub-arrays or their inverters have changed.
 */
#include "ui/components/powersharing/sharing_tree_controller.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/losses/power_sharing.h"
#include "project/variant_checks/sharing_view.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/units.h"

namespace tarvik::ui {

// Reads a number out of a cell that may still carry its unit: "12,5 kW" is reduced to "12.5" and
// gives 12.5. Text that leaves no characters, or no valid number, gives nullopt, which SetCell
// takes as a refusal.
std::optional<double> ParseSharingCell(std::string_view aText) {
  std::string kept;
  for (const char c : aText) {
    if ((c >= '0' && c <= '9') || c == '$' || c == '.' || c == '-') kept += c;
    else if (c == ',') kept += '.';
  }
  if (kept.empty() || !ValRFormat(kept)) return std::nullopt;
  const double v = ValRAlt(kept);
  if (std::isnan(v)) return std::nullopt;
  return v;
}

TSharingTreeController::TSharingTreeController(TMainArray& aArray) : fArray(aArray) { Build(); }

TSharingTreeController::~TSharingTreeController() = default;

void TSharingTreeController::Build() {
  // The views hold the sub-arrays by reference: taken again, since the array may have been given back whole.
  fSharing.reset();
  // fSharing is built over the Refs of these views, which is why it is dropped before they are
  // replaced and made again after them.
  fViews = std::make_unique<TArraySharingViews>(fArray);
  fSharing = std::make_unique<TPowerSharing>(fViews->Refs);
  fTypes.clear();
  const int32_t n = fArray.NSubArrays();
  for (int32_t i = 1; i <= n; ++i) {
    const TSubArray& sa = *fArray.SubArray(i);
    // Two different tests are at work: this one decides whether the sub-array's inverter gets a
    // type at all, the one with false further down whether the sub-array becomes a member. A type
    // can therefore exist without members; it then has no inputs and no slots.
    if (sa.NomFInverter.empty() || !sa.AllowsPNomSharing(true)) continue;
    auto it = std::find_if(fTypes.begin(), fTypes.end(),
                           [&](const TSharingInverterType& t) { return t.NomF == sa.NomFInverter; });
    if (it == fTypes.end()) {
      TSharingInverterType t;
      t.NomF = sa.NomFInverter;
      t.Model = sa.Inverter && sa.Inverter->Commercial ? sa.Inverter->Commercial->Model : sa.NomFInverter;
      // Kept at 1 or more, since NbMPPT divides the input counts here and in ConfigCell.
      t.NbMPPT = sa.Inverter ? std::max(sa.Inverter->NbMPPT, 1) : 1;
      t.PNomConv = sa.Inverter && sa.Inverter->Converter ? sa.Inverter->Converter->PNomConv : 0;
      fTypes.push_back(t);
      it = std::prev(fTypes.end());
    }
    if (sa.AllowsPNomSharing(false)) it->Members.push_back(i);
  }
  std::stable_sort(fTypes.begin(), fTypes.end(),
                   [](const TSharingInverterType& a, const TSharingInverterType& b) { return a.Model < b.Model; });
  for (TSharingInverterType& t : fTypes) {
    // Comes before the ids are read, so that maxId and the slot count rest on the ids as this call
    // leaves them.
    fSharing->ReIndexConfigId(t.NomF);
    int32_t inputs = 0, maxId = -1;
    for (const int32_t m : t.Members) {
      inputs += SubArray(m)->NInvMPPT;
      maxId = std::max(maxId, SubArray(m)->PNomSharingConfigId());
    }
    // Whole inverters the members' inputs can fill, rounded down: inputs of 3, 1, 2 and 2 on an
    // inverter of four give 8 / 4 = 2 configurations at most. With ids 0 and 1 in use, maxId + 1 =
    // 2 slots are shown.
    t.NConfig = inputs / t.NbMPPT;
    // A type without a whole inverter shows nothing; ids beyond its inverters are not shown either.
    t.NSlots = t.NConfig <= 0 ? 0 : std::min(maxId + 1, t.NConfig);
    // The list takes sub-arrays by model name and without asking whether they allow sharing, so it
    // can hold some that are not in Members. TypeOf gives -1 for those, and the drop tests refuse
    // them.
    for (int32_t i = 1; i <= n; ++i) {
      const TSubArray& sa = *fArray.SubArray(i);
      const std::string model = sa.Inverter && sa.Inverter->Commercial ? sa.Inverter->Commercial->Model : sa.NomFInverter;
      if (!sa.NomFInverter.empty() && model == t.Model) t.ListMembers.push_back(i);
    }
    // The list shows its sub-arrays by their identifiers, as the configurations do.
    std::stable_sort(t.ListMembers.begin(), t.ListMembers.end(),
                     [&](int32_t a, int32_t b) { return SubArray(a)->SubArrayID < SubArray(b)->SubArrayID; });
  }
}

TSubArray* TSharingTreeController::SubArray(int32_t aNo) const {
  return aNo >= 1 && aNo <= fArray.NSubArrays() ? fArray.SubArray(aNo) : nullptr;
}

int32_t TSharingTreeController::TypeOf(int32_t aNoSubArray) const {
  for (size_t t = 0; t < fTypes.size(); ++t)
    if (std::find(fTypes[t].Members.begin(), fTypes[t].Members.end(), aNoSubArray) != fTypes[t].Members.end())
      return static_cast<int32_t>(t);
  return -1;
}

// Returns the configuration number, or 0 when the sub-array is in no type, has no id, or has an id
// beyond the slots shown.
int32_t TSharingTreeController::ConfigOf(int32_t aNoSubArray) const {
  const int32_t t = TypeOf(aNoSubArray);
  if (t < 0) return 0;
  const int32_t id = SubArray(aNoSubArray)->PNomSharingConfigId();
  return id >= 0 && id < fTypes[t].NSlots ? id + 1 : 0;
}

// Number 0 selects the members whose id is -1, those in no configuration.
std::vector<int32_t> TSharingTreeController::ConfigMembers(int32_t aType, int32_t aConfigNo) const {
  std::vector<int32_t> r;
  if (aType < 0 || aType >= static_cast<int32_t>(fTypes.size())) return r;
  for (const int32_t m : fTypes[aType].Members)
    if (SubArray(m)->PNomSharingConfigId() == aConfigNo - 1) r.push_back(m);
  std::stable_sort(r.begin(), r.end(),
                   [&](int32_t a, int32_t b) { return SubArray(a)->SubArrayID < SubArray(b)->SubArrayID; });
  return r;
}

bool TSharingTreeController::AutoEqual() const { return fArray.IsAutoEqualPnom(); }

void TSharingTreeController::SetId(int32_t aNoSubArray, int32_t aId) {
  fSharing->SetInverterConfigId(*fViews->Refs[static_cast<size_t>(aNoSubArray - 1)], aId);
}

// Takes one configuration out and closes the gap, so the ids stay contiguous. Removing number 2 of
// three: id 1 becomes -1, id 2 becomes 1, and NSlots goes from 3 to 2. Numbers above the removed
// one are shifted, so a caller holding such a number must lower it.
void TSharingTreeController::RemoveSlot(int32_t aType, int32_t aConfigNo) {
  TSharingInverterType& t = fTypes[aType];
  for (const int32_t m : t.Members) {
    TSubArray* sa = SubArray(m);
    const int32_t id = sa->PNomSharingConfigId();
    if (id == aConfigNo - 1) SetId(m, -1);
    else if (id > aConfigNo - 1) SetId(m, id - 1);
  }
  t.NSlots = std::max(t.NSlots - 1, 0);
}

// Number 0 stands for a drop that asks for a new configuration: it answers the number that one
// would get, or 0 when the inverters are used up. Nothing is created here; AddConfig does that
// once the drop is accepted.
int32_t TSharingTreeController::DropTarget(int32_t aType, int32_t aConfigNo) const {
  if (aType < 0 || aType >= static_cast<int32_t>(fTypes.size())) return 0;
  const TSharingInverterType& t = fTypes[aType];
  if (aConfigNo == 0) return t.NSlots < t.NConfig ? t.NSlots + 1 : 0;
  return aConfigNo <= t.NSlots ? aConfigNo : 0;
}

bool TSharingTreeController::CanDropOnConfig(const std::vector<int32_t>& aSubArrays, int32_t aSourceType,
                                             bool aFromList, int32_t aType, int32_t aConfigNo) const {
  const int32_t target = DropTarget(aType, aConfigNo);
  if (target == 0 || aSubArrays.empty() || aSourceType != aType) return false;
  const TSharingInverterType& t = fTypes[aType];
  for (const int32_t m : aSubArrays) {
    if (std::find(t.Members.begin(), t.Members.end(), m) == t.Members.end()) return false;
    const int32_t cur = ConfigOf(m);
    // From the list, only sub-arrays still without a configuration are accepted; from the
    // configuration tree, only those that sit in another configuration than the target. One unfit
    // sub-array refuses the whole drop.
    if (aFromList ? cur != 0 : cur == target || cur == 0) return false;
  }
  return true;
}

bool TSharingTreeController::DropOnConfig(const std::vector<int32_t>& aSubArrays, int32_t aSourceType,
                                          bool aFromList, int32_t aType, int32_t aConfigNo) {
  if (!CanDropOnConfig(aSubArrays, aSourceType, aFromList, aType, aConfigNo)) return false;
  int32_t target = aConfigNo == 0 ? AddConfig(aType) : aConfigNo;
  if (target == 0) return false;
  for (const int32_t m : aSubArrays) {
    // Read afresh for each sub-array, because a slot removed in an earlier pass may have
    // renumbered the configurations.
    const int32_t former = ConfigOf(m);
    SetId(m, target - 1);
    if (former > 0 && ConfigMembers(aType, former).empty()) {
      RemoveSlot(aType, former);
      // Moving the only sub-array of configuration 1 to configuration 3 removes slot 1, and the
      // target is from then on number 2.
      if (former < target) --target;
    } else if (former > 0 && AutoEqual()) {
      Equalize(aType, former);
    }
  }
  // The target is equalized once, after the last arrival, when its number and its members are
  // final.
  if (AutoEqual()) Equalize(aType, target);
  return true;
}

bool TSharingTreeController::CanDropOnList(const std::vector<int32_t>& aSubArrays, int32_t aSourceType,
                                           bool aFromList, int32_t aType) const {
  if (aFromList || aSubArrays.empty() || aSourceType != aType) return false;
  for (const int32_t m : aSubArrays)
    if (TypeOf(m) != aType || ConfigOf(m) == 0) return false;
  return true;
}

bool TSharingTreeController::DropOnList(const std::vector<int32_t>& aSubArrays, int32_t aSourceType,
                                        bool aFromList, int32_t aType) {
  if (!CanDropOnList(aSubArrays, aSourceType, aFromList, aType)) return false;
  for (const int32_t m : aSubArrays) RemoveSubArray(m, true);
  return true;
}

// Only raises the slot count; no sub-array carries the new id yet. An empty last configuration
// therefore exists in NSlots alone, and the next Build, which counts from the ids, no longer shows
// it.
int32_t TSharingTreeController::AddConfig(int32_t aType) {
  if (aType < 0 || aType >= static_cast<int32_t>(fTypes.size())) return 0;
  TSharingInverterType& t = fTypes[aType];
  if (t.NSlots + 1 > t.NConfig) return 0;
  return ++t.NSlots;
}

void TSharingTreeController::DeleteConfig(int32_t aType, int32_t aConfigNo) {
  if (aType < 0 || aType >= static_cast<int32_t>(fTypes.size())) return;
  if (aConfigNo < 1 || aConfigNo > fTypes[aType].NSlots) return;
  RemoveSlot(aType, aConfigNo);
}

// Works from the last slot down, so no remaining configuration has to be renumbered on the way.
void TSharingTreeController::DeleteAllConfigs(int32_t aType) {
  if (aType < 0 || aType >= static_cast<int32_t>(fTypes.size())) return;
  while (fTypes[aType].NSlots > 0) RemoveSlot(aType, fTypes[aType].NSlots);
}

// The emptied configuration stays as an empty slot unless aDeleteEmptied is set. With automatic
// equalizing on, the sub-arrays left behind share the power anew.
void TSharingTreeController::RemoveSubArray(int32_t aNoSubArray, bool aDeleteEmptied) {
  const int32_t t = TypeOf(aNoSubArray), former = ConfigOf(aNoSubArray);
  if (t < 0 || former == 0) return;
  SetId(aNoSubArray, -1);
  const size_t left = ConfigMembers(t, former).size();
  if (left == 0 && aDeleteEmptied) RemoveSlot(t, former);
  else if (left >= 1 && AutoEqual()) Equalize(t, former);
}

bool TSharingTreeController::MoveConfig(int32_t aType, int32_t aConfigNo, bool aUp) {
  if (aType < 0 || aType >= static_cast<int32_t>(fTypes.size())) return false;
  const int32_t other = aUp ? aConfigNo - 1 : aConfigNo + 1;
  if (aConfigNo < 1 || aConfigNo > fTypes[aType].NSlots || other < 1 || other > fTypes[aType].NSlots) return false;
  // Both member lists are taken before any id changes; otherwise the sub-arrays just moved would
  // be found again in the other configuration and sent back.
  const std::vector<int32_t> a = ConfigMembers(aType, aConfigNo), b = ConfigMembers(aType, other);
  for (const int32_t m : a) SetId(m, other - 1);
  for (const int32_t m : b) SetId(m, aConfigNo - 1);
  return true;
}

void TSharingTreeController::Equalize(int32_t aType, int32_t aConfigNo) {
  if (aType < 0 || aType >= static_cast<int32_t>(fTypes.size())) return;
  fSharing->SetEqualPnom(fTypes[aType].NomF, aConfigNo - 1);
}

void TSharingTreeController::ResetPnom(const std::vector<int32_t>& aSubArrays) {
  for (const int32_t m : aSubArrays) {
    TSubArray* sa = SubArray(m);
    if (sa == nullptr || !sa->Inverter || !sa->Inverter->Converter) continue;
    const double p = sa->Inverter->Converter->PNomConv;
    // A 50 kW inverter with four inputs gives 12.5 kW per input; a sub-array that does not use the
    // multi-MPPT feature gets the full 50 kW.
    sa->PNomAC_InMPPT = sa->UsesMultiMPPT() ? p / std::max(sa->Inverter->NbMPPT, 1) : p;
  }
}

// Switching off leaves the powers as they stand and makes the power cells editable again, see
// CellEditable.
void TSharingTreeController::ToggleAutoEqual() {
  fArray.SetAutoEqualPnom(!fArray.IsAutoEqualPnom());
  if (fArray.IsAutoEqualPnom())
    for (size_t t = 0; t < fTypes.size(); ++t) Equalize(static_cast<int32_t>(t), 0);
}

// Runs from the highest number down: a removal shifts only configurations already checked, so none
// is skipped.
void TSharingTreeController::CleanUp() {
  for (size_t t = 0; t < fTypes.size(); ++t)
    for (int32_t n = fTypes[t].NSlots; n >= 1; --n)
      if (ConfigMembers(static_cast<int32_t>(t), n).empty()) RemoveSlot(static_cast<int32_t>(t), n);
}

// Only the power and its percentage can be typed in, and only for a sub-array in a shown
// configuration while automatic equalizing is off.
bool TSharingTreeController::CellEditable(int32_t aNoSubArray, int aColumn) const {
  return (aColumn == 2 || aColumn == 3) && !AutoEqual() && ConfigOf(aNoSubArray) > 0;
}

bool TSharingTreeController::SetCell(int32_t aNoSubArray, int aColumn, std::string_view aText) {
  if (!CellEditable(aNoSubArray, aColumn)) return false;
  const std::optional<double> v = ParseSharingCell(aText);
  if (!v) return false;
  TSubArray* sa = SubArray(aNoSubArray);
  // Column 3 is shown in percent but stored as a fraction: "45 %" is passed on as 0.45.
  if (aColumn == 2) sa->SetPnomAC_InMPPT(*v);
  else sa->SetPnomAC_Fraction(*v / 100);
  return true;
}

int32_t TSharingTreeController::CountMPPT(int32_t aType, int32_t aConfigNo) const {
  int32_t c = 0;
  for (const int32_t m : ConfigMembers(aType, aConfigNo)) c += SubArray(m)->NInvMPPT;
  return c;
}

std::string TSharingTreeController::InverterCell(int32_t aType, int aColumn) const {
  if (aType < 0 || aType >= static_cast<int32_t>(fTypes.size())) return {};
  const TSharingInverterType& t = fTypes[aType];
  if (aColumn == 0) return t.Model;
  if (aColumn == 1) return std::to_string(t.NbMPPT) + " " + T("MPPT_inv", toCapital);
  return {};
}

std::string TSharingTreeController::ConfigCell(int32_t aType, int32_t aConfigNo, int aColumn) const {
  if (aType < 0 || aType >= static_cast<int32_t>(fTypes.size())) return {};
  if (aColumn == 0) return T("Configuration", toCapital) + " " + std::to_string(aConfigNo);
  if (aColumn != 1) return {};
  const int32_t c = CountMPPT(aType, aConfigNo);
  if (c <= 0) return {};
  const int32_t nb = fTypes[aType].NbMPPT;
  // Inverters are rounded up here, unlike in Build: 5 inputs on an inverter of four read as 2
  // inverters.
  return std::to_string(c) + " (" + std::to_string((c + nb - 1) / nb) + " " + T("Inv_short", toCapital) + ")";
}

std::string TSharingTreeController::SubArrayCell(int32_t aNoSubArray, int aColumn, bool aConfigTree) const {
  const TSubArray* sa = SubArray(aNoSubArray);
  if (sa == nullptr) return {};
  switch (aColumn) {
    case 0: return sa->Comment;
    case 1: return std::to_string(sa->NInvMPPT);
    default: break;
  }
  // The list stops at the name and the number of inputs; the power columns belong to the
  // configuration tree.
  if (!aConfigTree) return {};
  switch (aColumn) {
    case 2: return ReStrN(sa->PNomAC_InMPPT, 3) + " " + TUnits::UName(uikW);
    case 3: return PercentStr(100 * sa->GetPnomAC_Fraction(), 0, 2);  // the sign placed as the language wants
    case 4: return sa->PNomPVStr();
    case 5: return ReStrN(sa->PNomRatio(), 2);
    default: return {};
  }
}

// An unknown type gives a default error record; otherwise the sharing model judges the
// configuration by inverter file and id.
tErrorRec TSharingTreeController::VerifyConfig(int32_t aType, int32_t aConfigNo) const {
  if (aType < 0 || aType >= static_cast<int32_t>(fTypes.size())) return {};
  return fSharing->VerifyConfId(fTypes[aType].NomF, aConfigNo - 1);
}

}  // namespace tarvik::ui
