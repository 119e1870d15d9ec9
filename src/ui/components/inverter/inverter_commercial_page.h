#pragma once
// The grid inverter dialog's "Commercial" page: the shared commercial block of the component dialogs (comment,
// availability, sellers, prices, currency), the price per kW written only for an inverter with a nominal power.
#include "ui/components/inverter/grid_inverter_page.h"

namespace tarvik::ui {

class TComponentCommercialBlock;

inline constexpr int kInvCommFirstId = 501;
inline constexpr int kInvCommercialHelp = 82;
inline constexpr int kInvPricesHelp = 492;

class TGridInverterCommercialPage : public TGridInverterPage {
 public:
  explicit TGridInverterCommercialPage(TGridInverterForm& aForm);

  QString Caption() const override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  int HelpTopic() const override { return kInvCommercialHelp; }

  TComponentCommercialBlock& Block() const { return *fBlock; }

 private:
  TComponentCommercialBlock* fBlock = nullptr;
};

}  // namespace tarvik::ui
