#pragma once
// An hourly tariff imported from a user's CSV file (the hourly parameter file with a "Price per kWh" column and the
// currency of its prices on the unit line), in the currency of the evaluation that takes it.
//
// The file's reader knows currencies only through the list installed for it; the list is installed here for the
// one reading and taken away after it (also when the reading throws), so that no reader ever sees a list that has
// gone. The list given is a copy the caller owns: the program's list may change under another lock meanwhile.
#include <string>
#include <string_view>

#include "simvars/hourly_params.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TCurrencies;

// The currencies a tariff file's prices are converted with, into the evaluation's currency: the list's own when
// the evaluation's currency is in it with a rate; otherwise the evaluation's currency alone, by a factor of 1, so
// that a file in any other currency is refused rather than converted by a rate nobody knows.
class TTariffCurrencies final : public TCurrencyRates {
 public:
  TTariffCurrencies(const TCurrencies& aList, std::string_view aTargetCode);
  int IdCurrencyNb(std::string_view aCode) const override;
  double Rate(int aCurrencyNb) const override;
  int CurrentCurrencyNb() const override;

 private:
  const TCurrencies& fList;
  std::string fTarget;
  int fTargetNb = 0;  // 0: the target is not in the list with a rate
};

// Reads bParams's file (its name and folder set) with the prices in aTargetCode. The error record is the reader's:
// an error or a warning means the values are not to be taken.
tErrorRec ReadTariffFile(THourlyParams& bParams, const TCurrencies& aList, std::string_view aTargetCode);
// The same from a file's text (what the file view holds).
tErrorRec ReadTariffText(THourlyParams& bParams, std::string_view aText, const TCurrencies& aList,
                         std::string_view aTargetCode);

}  // namespace tarvik
