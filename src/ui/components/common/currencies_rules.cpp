/*
 * Works in place on the list it is given. Currency numbers run from 1 while Items is indexed from
 * 0, so each access subtracts one. The three functions share nothing but the list's reference and
 * current numbers, which must follow every erased item.
 */
#include "ui/components/common/currencies_rules.h"

#include <algorithm>

namespace tarvik::ui {

void ChangeReferenceCurrency(TCurrencies& bList, int aNewRef) {
  if (aNewRef < 1 || aNewRef > bList.Count()) return;
  bList.RefCurrencyNbA = bList.RefCurrencyNb;
  if (aNewRef == bList.RefCurrencyNb) return;
  const double newRate = bList.Rate(aNewRef);
  if (newRate <= 0.0) return;  // a currency without a rate cannot carry the others
  // Taken before RefCurrencyNb moves: with the old reference at 1 and the new one at 0.8, f is
  // 1.25 and a rate of 2 becomes 2.5.
  const double f = bList.Rate(bList.RefCurrencyNb) / newRate;
  bList.RefCurrencyNb = aNewRef;
  for (TCurrency& c : bList.Items) {
    c.Rate *= f;
    c.PreviousRate *= f;
  }
  // Set outright, since the product above may miss 1 by rounding.
  bList.Items[static_cast<size_t>(aNewRef - 1)].Rate = 1.0;
}

tCurrencyListCheck CheckAndDropIncomplete(TCurrencies& bList) {
  if (!bList.Valid(bList.RefCurrencyNb)) return tCurrencyListCheck::ReferenceIncomplete;
  if (bList.CurrentCurrencyNb >= 1 && bList.CurrentCurrencyNb <= bList.Count() && !bList.Valid(bList.CurrentCurrencyNb))
    return tCurrencyListCheck::CurrentIncomplete;
  // Runs backwards so that an erasure shifts only items already checked.
  for (int n = bList.Count(); n >= 1; --n) {
    if (bList.Valid(n)) continue;
    bList.Items.erase(bList.Items.begin() + (n - 1));
    for (int* x : {&bList.RefCurrencyNb, &bList.RefCurrencyNbA, &bList.CurrentCurrencyNb})
      if (*x > n) --*x;
  }
  return tCurrencyListCheck::Ok;
}

void SetFactorsAfterEdit(TCurrencies& bList, double aRateAtOpen) {
  const int c = bList.CurrentCurrencyNb;
  bList.CurrentCurrencyNb = std::clamp(c, 1, std::max(bList.Count(), 1));
  bList.RefCurrencyNb = std::clamp(bList.RefCurrencyNb, 1, std::max(bList.Count(), 1));
  bList.CurrentCurrencyNbA = c;
  if (bList.Rate(1) > 1e-9) {
    const double rate = bList.Rate(bList.CurrentCurrencyNb);
    // A rate of 1.2 now against 1.0 at opening gives 1.2.
    bList.ChangeFactor = aRateAtOpen > 0.0 ? rate / aRateAtOpen : 1.0;
    bList.EUROFactor = rate / bList.Rate(1);
  } else {
    bList.ChangeFactor = 1.0;
    bList.EUROFactor = 1.0;
  }
}

}  // namespace tarvik::ui
