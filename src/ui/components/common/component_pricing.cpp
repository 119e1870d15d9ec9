/*
 * Keeps a working copy of the current seller's price beside the program's price list, and a second
 * copy of the component's whole list from opening. Edits go from the working copy to the list
 * through WriteDisplayed; the operations that change the list themselves end in Refresh, which
 * reloads the working copy. Open must come first: until then the list pointers are null and the
 * operations do nothing.
 */
#include "ui/components/common/component_pricing.h"

#include "project/economics/currencies.h"

namespace tarvik::ui {

void TComponentPricing::Open(TPricingSingleton& aPrices, TCurrencies& aCurrencies, const std::string& aComponentNameF,
                             tObjPVType aKind) {
  fPrices = &aPrices;
  fCurrencies = &aCurrencies;
  fComponentNameF = aComponentNameF;
  fKind = aKind;
  // Cleared first, so that a component without prices leaves an empty copy even when Open is
  // called again.
  fPricesIN.clear();
  if (const auto* list = fPrices->GetComponentPrices(fComponentNameF)) fPricesIN = *list;
  Refresh();
}

void TComponentPricing::Refresh() {
  if (fPrices == nullptr) return;
  if (const TSellerPrice* cur = fPrices->CurrentSellerPrice(fComponentNameF)) {
    DisplayedSellerPrice.CopyInst(*cur);
    return;
  }
  // The empty price still carries the component's name and kind, so it stays tied to this
  // component.
  DisplayedSellerPrice.ReinitValues();
  DisplayedSellerPrice.ComponentNameF = fComponentNameF;
  DisplayedSellerPrice.ComponentType = fKind;
}

void TComponentPricing::WriteDisplayed() {
  if (fPrices == nullptr || !HasDisplayedSeller()) return;
  fPrices->SetSellerPrice(DisplayedSellerPrice, true);
}

void TComponentPricing::SelectSeller(const std::string& aSellerNameF) {
  if (fPrices == nullptr) return;
  fPrices->SetCurrentSeller(fComponentNameF, aSellerNameF);
  Refresh();
}

void TComponentPricing::RemoveDisplayed() {
  if (fPrices == nullptr || !HasDisplayedSeller()) return;
  fPrices->DeleteSellerPrice(DisplayedSellerPrice);
  Refresh();
}

std::string TComponentPricing::OpeningCurrencyCode() const {
  if (HasDisplayedSeller() && !DisplayedSellerPrice.CurrencyCode.empty()) return DisplayedSellerPrice.CurrencyCode;
  return fCurrencies != nullptr ? fCurrencies->CurrencyCode(fCurrencies->CurrentCurrencyNb) : std::string();
}

bool TComponentPricing::ChangeCurrency(int aCurrencyNb) {
  if (fCurrencies == nullptr || fPrices == nullptr) return false;
  // A refused currency returns before any price is touched.
  if (!fCurrencies->ChangeCurrency(aCurrencyNb)) return false;
  ConvertToCurrentCurrency();
  return true;
}

void TComponentPricing::ConvertToCurrentCurrency() {
  if (fCurrencies == nullptr || fPrices == nullptr) return;
  fPrices->ChangeCurrentSellerCurrency(fComponentNameF, fCurrencies->CurrencyCode(fCurrencies->CurrentCurrencyNb),
                                       fCurrencies->ChangeFactor);
  // The factor is used up here: with 1.1 a price of 100 becomes 110, and a second call without
  // this reset would make it 121.
  fCurrencies->ChangeFactor = 1;
  Refresh();
}

bool TComponentPricing::PricesChanged() const {
  if (fPrices == nullptr) return false;
  const auto* list = fPrices->GetComponentPrices(fComponentNameF);
  // No entry now and none at opening counts as unchanged.
  if (list == nullptr) return !fPricesIN.empty();
  // Equal sizes are needed before the loop indexes both lists by the same i.
  if (list->size() != fPricesIN.size()) return true;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].IsEqual(fPricesIN[i]) != 0) return true;
  return false;
}

void TComponentPricing::RestoreAtOpening() {
  if (fPrices == nullptr) return;
  // An empty copy means there were no prices at opening, so the entry is erased, with any seller
  // added since.
  if (fPricesIN.empty())
    fPrices->PriceList.erase(fComponentNameF);
  else
    fPrices->SetComponentPrices(fComponentNameF, fPricesIN);
  // The program's currency stays the one last chosen: the prices given back carry their own currency codes.
  Refresh();
}

}  // namespace tarvik::ui
