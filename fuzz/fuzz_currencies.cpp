// The currency list's readers: the file "Currency.dat" (first byte even; the file written from what was read reads
// back and writes the same text again: invalid currencies are left out of it, so the first writing may differ) or the rate service's answer (first byte odd), handed over by a client that answers every
// request with the input.
#include <cstdlib>

#include "base/environment/web_services.h"
#include "harness_common.h"
#include "project/economics/currencies.h"

using namespace tarvik;

namespace {

class TCurrencyFuzzClient : public IHttpClient {
 public:
  explicit TCurrencyFuzzClient(std::string aBody) : fBody(std::move(aBody)) {}
  tErrorRec Perform(const TWebRequest&, TWebResponse& aResponse, const TWebBodySink*) override {
    aResponse.StatusCode = 200;
    aResponse.Body = fBody.empty() ? "up" : fBody;
    return {};
  }

 private:
  std::string fBody;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(fuzz::AsText(data + 1, size - 1));
  TCurrencies list;
  if ((data[0] & 1) == 0) {
    if (list.ReadText(text, "fuzz").NotEmpty()) return 0;
    TCurrencies again, third;
    if (again.ReadText(list.FileText(), "fuzz").NotEmpty()) std::abort();
    const std::string out = again.FileText();
    if (third.ReadText(out, "fuzz").NotEmpty() || third.FileText() != out) std::abort();
    double x = 100;
    (void)again.Convert(x, again.CurrencyCode(1), again.CurrencyCode(again.Count()));
    again.DeleteCurrency(2);
    (void)again.ChangeCurrency(1);
    return 0;
  }
  list.Items = {TCurrency("Euro", "EUR"), TCurrency("US Dollar", "USD"), TCurrency("Swiss franc", "CHF")};
  list.RefCurrencyNb = 1;
  TCurrencyFuzzClient client(text);
  (void)list.UpdateRates(client, {"https://rates.invalid/api", "0123456789abcdef0123456789abcdef"});
  for (int n = 1; n <= list.Count(); ++n)
    if (!(list.Rate(n) > 0)) std::abort();
  return 0;
}
