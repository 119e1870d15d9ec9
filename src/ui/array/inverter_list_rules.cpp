/*
 * Works out the status lines that the inverter list dialogs show for their sub-arrays and applies
 * their edits to the inverter lists. The Huawei edits keep two records in step: an inverter's
 * slots hold string identifiers, and a string holds the identifier of the inverter that uses it,
 * or -1 when it is free. An edit therefore has to change both sides. Inverters and string places
 * are numbered from 1 while the lists behind them are indexed from 0; the MPPT slots are indexed
 * directly from 1 to 4.
 */
#include "ui/array/inverter_list_rules.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/environment/params.h"
#include "project/vendor/huawei.h"
#include "project/vendor/solar_edge.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {

// Callers pass slot values without checking them: an identifier for which the list finds no string
// changes nothing.
void InvListRelease(THWInverterList& bList, int32_t aStringID) {
  if (THWString* s = bList.HWStringByID(aStringID)) s->InverterID = -1;
}

}  // namespace

TInvListStatus SESubArrayStatus(const TSEInverterList& aList, int32_t aNoSubArray) {
  const TVendorSubArray* sa = aList.MainArray != nullptr ? aList.MainArray->SubArray(aNoSubArray) : nullptr;
  TInvListStatus st;
  if (sa == nullptr || !sa->IsSolarEdge()) {
    st.Text = T("NotSolarEdge");
    return st;
  }
  // Set before the tests because the two branches for a matching sub-array write the text alone;
  // the orange branches replace the whole status.
  st.Bold = true;
  // Strings are judged before inverters, so an inverter difference shows only when the string
  // counts agree. With 12 strings defined for a sub-array of 10, d is 2 and the text says 2 in
  // excess; with 7, d is -3 and the text says 3 unused.
  const int32_t d = aList.NStringsDefOneSubArray(aNoSubArray) - sa->NStringCh();
  const int32_t e = aList.NInvConcOnSubArray(aNoSubArray) - sa->NInverter();
  if (d > 0) st = {T("XXStringsInExcess", {std::to_string(d)}), kInvListOrange, true};
  else if (d < 0) st = {T("XXUnusedStrings", {std::to_string(-d)}), kInvListOrange, true};
  else if (e != 0) st = {T("NInvNoMatch"), kInvListOrange, true};
  else if (sa->NInverter() > 0 && aList.MainArray->IsOldSolarEdge()) st.Text = T("NotSignificant");
  else if (sa->NInverter() > 0) st.Text = T("OK");
  else st = {T("NoInverterInput"), kInvListOrange, true};
  return st;
}

TInvListStatus HWSubArrayStatus(THWInverterList& aList, int32_t aNoSubArray) {
  const tErrorRec rec = aList.CheckMatchWithSubArrays(aNoSubArray);
  const TVendorSubArray* sa = aList.MainArray != nullptr ? aList.MainArray->SubArray(aNoSubArray) : nullptr;
  TInvListStatus st{rec.EMessage, kInvListGreen, sa != nullptr && sa->IsHuawei()};
  if (rec.HasFatalError()) st.Rgb = kInvListRed;
  else if (rec.HasWarning()) st.Rgb = kInvListOrange;
  return st;
}

double SEEntryRatioLim(double aRatioLim, double aRatioMax) {
  // With a largest value of 1.5, an entry of 0.8 or 1.8 gives 1.5 and an entry of 1.2 stays.
  return aRatioLim < 1 || aRatioMax < aRatioLim ? aRatioMax : aRatioLim;
}

int32_t SEStringsMax(const TSEInverterList& aList) {
  const auto n = static_cast<int32_t>(std::lround(GlobalParams().GetVal(pi_SENbStringsMax, 10)));
  return aList.HasHighPowerInv(200) ? 2 * n : n;
}

void SESetString(TSEInverterInputs& bInput, int32_t aNoString, int32_t aNoSubArray) {
  auto& l = bInput.NoSAStringsList;
  if (aNoString < 1) return;
  // From the places {3, 5}, setting place 2 to 0 gives {3, 0}; setting place 7 to 4 then gives {3,
  // 0, 4}, since a new entry goes to the next place and leaves no gap.
  if (aNoString <= static_cast<int32_t>(l.size())) l[static_cast<size_t>(aNoString - 1)] = aNoSubArray;
  else if (aNoSubArray != 0) l.push_back(aNoSubArray);
}

void HWChooseSubArray(THWInverterList& bList, THWInverter& bInv, int32_t aNoMPPT, int32_t aSubArrayID) {
  if (aNoMPPT < 1 || aNoMPPT > 4) return;
  const auto c = static_cast<size_t>(aNoMPPT);
  // The strings are freed before the slots are reset, because the slots hold the identifiers
  // needed to find them.
  InvListRelease(bList, bInv.HWStringsID[c]);
  InvListRelease(bList, bInv.HWStrings2ID[c]);
  // The second string was just freed: keeping its reference would let two inputs claim it.
  bInv.HWStrings2ID[c] = 0;
  bInv.HWStringsID[c] = 0;
  const TVendorSubArray* sa = bList.MainArray != nullptr && aSubArrayID > 0 ? bList.MainArray->SubArrayById(aSubArrayID)
                                                                            : nullptr;
  if (sa == nullptr) return;
  // The input's own strings are free by now, so choosing the same sub-array again can reuse one of
  // them instead of making another.
  THWString* s = bList.HWStringBySubA_InvID(aSubArrayID, -1);
  if (s == nullptr) {
    auto made = std::make_unique<THWString>(&bList);
    made->StringID = made->GetNextID();
    made->SubArrayID = aSubArrayID;
    made->NoStringInSub = sa->NStringCh() + 1;
    bList.HWStringsList.push_back(std::move(made));
    s = bList.HWStringsList.back().get();
  }
  s->InverterID = bInv.InverterID;
  bInv.HWStringsID[c] = s->StringID;
}

void HWSetStringsOnInput(THWInverterList& bList, THWInverter& bInv, int32_t aNoMPPT, int32_t aCount) {
  if (aNoMPPT < 1 || aNoMPPT > 4) return;
  const auto c = static_cast<size_t>(aNoMPPT);
  THWString* first = bInv.HWString(aNoMPPT, 1);
  THWString* second = bInv.HWString(aNoMPPT, 2);
  // A count of 2 on an input without a first string changes nothing, as that string tells which
  // sub-array to draw from.
  if (aCount <= 1 && second != nullptr) {
    second->InverterID = -1;
    bInv.HWStrings2ID[c] = 0;
  } else if (aCount >= 2 && first != nullptr && second == nullptr) {
    THWString* s = bList.NextStringAvailable(first->SubArrayID);
    s->InverterID = bInv.InverterID;
    bInv.HWStrings2ID[c] = s->StringID;
  }
}

THWInverter* HWInsertCopy(THWInverterList& bList, int32_t aNoInverter) {
  const THWInverter* src = bList.HWInverter(aNoInverter);
  if (src == nullptr) return nullptr;
  auto copy = std::make_unique<THWInverter>(&bList);
  copy->CopyInst(src, &bList);
  copy->InverterID = src->GetNextID();
  // The copy takes the model, not the strings: sharing either string with the original would attribute it twice.
  copy->HWStringsID.fill(-1);
  copy->HWStrings2ID.fill(-1);
  THWInverter* raw = copy.get();
  // The number counted from 1 is also the index just after the original: a copy of inverter 2, at
  // index 1, goes in at index 2.
  bList.HWInvList.insert(bList.HWInvList.begin() + aNoInverter, std::move(copy));
  bList.UpdateNoInverters();
  return raw;
}

bool HWDeleteInverter(THWInverterList& bList, int32_t aNoInverter) {
  THWInverter* inv = bList.HWInverter(aNoInverter);
  if (inv == nullptr) return false;
  // The strings are freed first: erasing the list entry destroys the inverter that holds their
  // identifiers.
  for (int32_t c = 1; c <= 4; ++c) {
    InvListRelease(bList, inv->HWStringsID[static_cast<size_t>(c)]);
    InvListRelease(bList, inv->HWStrings2ID[static_cast<size_t>(c)]);
  }
  bList.HWInvList.erase(bList.HWInvList.begin() + (aNoInverter - 1));
  bList.UpdateNoInverters();
  return true;
}

}  // namespace tarvik::ui
