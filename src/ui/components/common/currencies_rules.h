#pragma once
// What the currencies dialog decides without a window: a new reference currency (every rate, and every previous
// rate, rescaled so that the reference is worth 1), the check before the list is kept (the reference and the
// current currency must be complete, any other incomplete one is dropped), and the factors the callers convert
// their amounts by.
#include "project/economics/currencies.h"

namespace tarvik::ui {

// Makes currency aNewRef the reference: each rate times Rate(old reference) / Rate(new one). The same reference, or
// a number of no currency, changes nothing.
void ChangeReferenceCurrency(TCurrencies& bList, int aNewRef);

enum class tCurrencyListCheck { Ok, ReferenceIncomplete, CurrentIncomplete };
// The check of the list before it is kept: the reference first, then the current currency. Only when both are
// complete are the other incomplete currencies dropped (the numbers of the reference and the current one follow).
tCurrencyListCheck CheckAndDropIncomplete(TCurrencies& bList);

// After the edits: the current and reference numbers within the list, ChangeFactor the current currency's rate
// over aRateAtOpen (its rate when the dialog opened), EUROFactor its rate over the first currency's (both 1 when
// the first currency has no rate).
void SetFactorsAfterEdit(TCurrencies& bList, double aRateAtOpen);

}  // namespace tarvik::ui
