#pragma once
// What a component dialog does with the component's prices, without a window: the price shown (the current
// seller's), the copy of the component's prices taken at opening, the program's currency at opening, and the
// operations of the commercial page (another seller, a seller removed, another currency). Every change acts on the
// program's price list at once; Cancel puts the component's prices and the program's currency back as they were.
#include <string>
#include <vector>

#include "base/objects/obj_pv_types.h"
#include "project/economics/price_list.h"

namespace tarvik {
class TCurrencies;
}

namespace tarvik::ui {

class TComponentPricing {
 public:
  // Takes the component's prices (aComponentNameF, a kind aKind) from aPrices and the program's currency from
  // aCurrencies, both remembered for Cancel; the displayed price is the current seller's (empty without one).
  // Neither list is owned; both outlive the pricing.
  void Open(TPricingSingleton& aPrices, TCurrencies& aCurrencies, const std::string& aComponentNameF, tObjPVType aKind);

  // The current seller's price into DisplayedSellerPrice, or an empty price when there is none.
  void Refresh();
  // The displayed price written back into the list (replacing that seller's); nothing without a seller.
  void WriteDisplayed();
  // The seller aSellerNameF becomes the current one and its price the displayed one.
  void SelectSeller(const std::string& aSellerNameF);
  // The displayed seller's price removed; the first remaining one becomes current.
  void RemoveDisplayed();
  bool HasDisplayedSeller() const { return !DisplayedSellerPrice.SellerNameF.empty(); }

  // The currency the commercial page opens on: the current seller's, else the program's current one.
  std::string OpeningCurrencyCode() const;
  // Currency number aCurrencyNb taken as the program's current one; the current seller's four prices converted by
  // rate(new) / rate(old) and given its code. False (nothing changed) when that currency has no valid rate.
  bool ChangeCurrency(int aCurrencyNb);
  // After the program's currency changed (its ChangeFactor the rate of the new one over the old): the current
  // seller's four prices converted by it and given the new code; the factor set back to 1.
  void ConvertToCurrentCurrency();

  // The component's prices differ from those at opening (a price added, removed or edited, another current one).
  bool PricesChanged() const;
  // Cancel: the component's prices as at opening (no entry when it had none); the program's currency stays the
  // one last chosen.
  void RestoreAtOpening();

  const std::string& ComponentNameF() const { return fComponentNameF; }
  const std::vector<TSellerPrice>& PricesAtOpening() const { return fPricesIN; }
  TSellerPrice DisplayedSellerPrice;

 private:
  TPricingSingleton* fPrices = nullptr;
  TCurrencies* fCurrencies = nullptr;
  std::string fComponentNameF;
  tObjPVType fKind = pvNone;
  std::vector<TSellerPrice> fPricesIN;
};

}  // namespace tarvik::ui
