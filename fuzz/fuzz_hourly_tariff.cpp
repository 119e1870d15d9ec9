// A user's hourly tariff file (CSV of dated prices with their currency on the unit line) read into an evaluation's
// currency through a currency list, as the economic dialog imports it; then the series taken by the evaluation.
#include <string>

#include "harness_common.h"
#include "project/economics/currencies.h"
#include "project/economics/eco_evaluation.h"
#include "project/economics/tariff_import.h"
#include "simvars/var_simul.h"

using namespace tarvik;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  static const TCurrencies list = [] {
    TCurrencies c;
    c.Items = {TCurrency("Euro", "EUR"), TCurrency("US Dollar", "USD"), TCurrency("Swiss Franc", "CHF")};
    c.Items[1].Rate = 1.1;
    c.Items[2].Rate = 0.95;
    c.RefCurrencyNb = c.CurrentCurrencyNb = 1;
    return c;
  }();
  THourlyParams tariff(nullptr, viTariff);
  const tErrorRec r = ReadTariffText(tariff, text, list, "EUR");
  (void)r.DisplayStr(0);
  if (!r.HasNoErrorOrWarning()) return 0;
  TEcoEvaluation e;
  e.SetTariffSeries(false, *tariff.ParSimulH);
  (void)e.ToBlock(2, false);
  return 0;
}
