/*
 * Converts the prices of an hourly tariff into the evaluation's currency while the reader runs.
 * Both entry points wrap the caller's list in a TTariffCurrencies, install it through a scoped
 * object and return the reader's error record. The list is held by reference, so it must outlive
 * the reading.
 */
#include "project/economics/tariff_import.h"

#include <memory>

#include "project/economics/currencies.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The list installed for one reading; the one installed before is given back on the way out.
class TInstalledCurrencies {
 public:
  explicit TInstalledCurrencies(const TCurrencyRates& aRates) : fPrevious(HourlyParamsCurrencies()) {
    SetHourlyParamsCurrencies(&aRates);
  }
  ~TInstalledCurrencies() { SetHourlyParamsCurrencies(fPrevious); }
  TInstalledCurrencies(const TInstalledCurrencies&) = delete;
  TInstalledCurrencies& operator=(const TInstalledCurrencies&) = delete;

 private:
  const TCurrencyRates* fPrevious;
};

}  // namespace

TTariffCurrencies::TTariffCurrencies(const TCurrencies& aList, std::string_view aTargetCode)
    : fList(aList), fTarget(TrimSpaces(std::string(aTargetCode))) {
  // Number 0 means an unknown code; fTargetNb then stays 0 and puts the three overrides into
  // single-currency mode.
  const int nb = fList.IdCurrencyNb(fTarget);
  // A rate of 0 (or one too small to divide by) converts nothing.
  if (nb != 0 && fList.Rate(nb) >= 1e-9) fTargetNb = nb;
}

int TTariffCurrencies::IdCurrencyNb(std::string_view aCode) const {
  if (fTargetNb != 0) return fList.IdCurrencyNb(aCode);
  // The comparison ignores outer spaces and letter case: with the target EUR, " eur " gives 1 and
  // "USD" gives 0.
  return !fTarget.empty() && SameTextAscii(TrimSpaces(std::string(aCode)), fTarget) ? 1 : 0;
}

double TTariffCurrencies::Rate(int aCurrencyNb) const { return fTargetNb != 0 ? fList.Rate(aCurrencyNb) : 1.0; }

int TTariffCurrencies::CurrentCurrencyNb() const { return fTargetNb != 0 ? fTargetNb : 1; }

tErrorRec ReadTariffFile(THourlyParams& bParams, const TCurrencies& aList, std::string_view aTargetCode) {
  const TTariffCurrencies rates(aList, aTargetCode);
  // Declared after rates, so destroyed before it: the previous list is back before the installed
  // one goes.
  const TInstalledCurrencies installed(rates);
  return bParams.ReadFromFile();
}

tErrorRec ReadTariffText(THourlyParams& bParams, std::string_view aText, const TCurrencies& aList,
                         std::string_view aTargetCode) {
  bParams.ShowFile = std::make_unique<THourlyFileLines>();
  tErrorRec r = bParams.ShowFile->SetText(aText);
  if (r.NotEmpty()) return r;
  // Without a detected separator, bParams keeps its own.
  if (bParams.ShowFile->Separ != '\0') bParams.fCSVCar = bParams.ShowFile->Separ;
  const TTariffCurrencies rates(aList, aTargetCode);
  const TInstalledCurrencies installed(rates);
  return bParams.GetParSimulFromLines();
}

}  // namespace tarvik
