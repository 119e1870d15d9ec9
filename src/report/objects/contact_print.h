#pragma once
// A contact (seller, client, the user's own) printed as lines of a report block: the lines the options choose
// among proAddrName ... proAddrFiscalID, plain, or labelled with the options' captions under proContact.
#include <string>

#include "report/document/print_options.h"

namespace tarvik {

class TContact;

class TContactPrint final : public IPrintable {
 public:
  // The contact must outlive the printable form.
  explicit TContactPrint(const TContact& aContact) : fContact(aContact) {}
  // Every line, plain.
  TPrintOptions GetPrintOptions() const override;
  // The company or institution name.
  std::string GetPrintTitle() const override;
  // Into aParentBlock, or, when none is given, into a block of its own on a new page (every line when no option
  // is chosen). In the order company, person, address (two lines), post code and city, country, phone and fax,
  // e-mail, web address, fiscal identifier. Plain lines leave out what the contact does not hold; labelled lines
  // (proContact) show an empty value too, unless proAddrPrintFilledOnly.
  void Print(TPrint& aPrint, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) override;

 private:
  const TContact& fContact;
};

}  // namespace tarvik
