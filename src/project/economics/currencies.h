#pragma once
// The currencies with their exchange rates: one list for the program, stored in "Currency.dat" (the user's copy
// in the "Other" folder of the user data, the default one in the read-only data folder). Rates are relative to
// the reference currency: Rate is the number of units of a currency worth one unit of the reference, so an amount
// in A is worth amount x Rate(B) / Rate(A) in B. Currency numbers are positions in the list from 1; 0 is none.
//
// The rates are updated from a web service (one GET "latest" with the reference code and an access key, answering
// a JSON object whose member "rates" maps codes to numbers) through the program's HTTP interface; the address and
// the key are settings, and the key is never written to a log or an error message.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/objects/obj_pv_types.h"
#include "util/core/error_rec.h"

namespace tarvik {

class IHttpClient;

struct TCurrency {
  TCurrency() = default;
  TCurrency(std::string aName, std::string aCode) : CurrencyName(std::move(aName)), CurrencyCode(std::move(aCode)) {}
  std::string CurrencyName;
  std::string CurrencyCode;
  double Rate = 1.0;
  double PreviousRate = 0.0;  // before the last update; never stored
};

struct TCurrencyRateService {
  std::string BaseAddress;  // e.g. "https://rates.example.org/api"
  std::string AccessKey;
};
// The service of the user's preferences: "CurrencyRatesAddress" and "CurrencyRatesAPIKey" of the section "API"
// (both empty without preferences: no update is attempted).
TCurrencyRateService CurrencyRateServiceSettings();

class TCurrencies {
 public:
  // The list read from the user's file or the default one; when neither reads, the one-currency Euro list, and
  // the reading's error is returned. An unexpected failure gives efEnvInitializingCurrencies with its message.
  static tErrorRec Init(TCurrencies& bCurrencies, const std::string& aUserOtherDir, const std::string& aDataRODir);
  // Reads the user's file when its first line (";" removed) is "CURRENCY_RATES_V2"; an invalid user file is set
  // aside as "Currency.dat.bad" (reported in the log) and the default file is read.
  tErrorRec Read(const std::string& aUserOtherDir, const std::string& aDataRODir);
  // The file's text; reading it back gives the same list (valid currencies only; line 2 counts all).
  tErrorRec ReadText(const std::string& aText, const std::string& aFileName);
  std::string FileText() const;
  // Writes the user's file (replaced whole, never left half-written); nothing below three currencies.
  tErrorRec Write(const std::string& aUserOtherDir);
  // 0 when the service answered with rates, 1 otherwise (unreachable, error answer, no "rates" object): then no
  // rate changes.
  int UpdateRates(IHttpClient& aClient, const TCurrencyRateService& aService);

  int Count() const { return static_cast<int>(Items.size()); }
  std::string CurrencyName(int aCurrencyNb) const;
  std::string CurrencyCode(int aCurrencyNb) const;
  double Rate(int aCurrencyNb) const;
  double PreviousRate(int aCurrencyNb) const;
  int IdCurrencyNb(std::string_view aCurrencyCode) const;
  bool Valid(int aCurrencyNb) const;
  void DeleteCurrency(int aCurrencyNb);
  void SetCurrentCurrency(std::string_view aSelectCurrencyCode);
  // Takes currency aCurrencyNb as the current one; false (nothing changed, ChangeFactor 1) when it is not valid.
  bool ChangeCurrency(int aCurrencyNb);
  // An amount in one currency given in another, by their codes; false (bAmount unchanged) when either is unknown
  // or has no rate.
  bool Convert(double& bAmount, std::string_view aFromCode, std::string_view aToCode) const;
  void ClearAndFree() { Items.clear(); }

  // Selects the folder of the default file (the read-only data folder itself).
  tObjPVType ObjPVType = pvCurrency;
  std::vector<TCurrency> Items;
  std::string NameF;
  int RefCurrencyNb = 0, RefCurrencyNbA = 0, CurrentCurrencyNb = 0, CurrentCurrencyNbA = 0;
  double EUROFactor = 0, ChangeFactor = 0;

 private:
  // Read's work; bPath follows the file being read, for the report of an unexpected failure.
  tErrorRec ReadFrom(const std::string& aUserFile, const std::string& aUserOtherDir, const std::string& aDataRODir,
                     std::string& bPath);
};

// The program's list. Dialogs and workers share it: hold the lock while reading or changing it.
TCurrencies& ProgramCurrencies();
std::mutex& ProgramCurrenciesLock();

}  // namespace tarvik
