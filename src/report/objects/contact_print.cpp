#include "report/objects/contact_print.h"

#include <initializer_list>
#include <memory>

#include "base/objects/contact.h"
#include "report/document/print_block.h"

namespace tarvik {

TPrintOptions TContactPrint::GetPrintOptions() const {
  return {TPrintOption::proAddrCompanyName, TPrintOption::proAddrName,  TPrintOption::proAddrBothLines,
          TPrintOption::proAddrCity,        TPrintOption::proAddrCountry, TPrintOption::proAddrPhone,
          TPrintOption::proAddrEmail,       TPrintOption::proAddrURL,   TPrintOption::proAddrFiscalID};
}

std::string TContactPrint::GetPrintTitle() const { return fContact.Comment; }

void TContactPrint::Print(TPrint& aPrint, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) {
  std::unique_ptr<TPrintBlock> own;
  if (aParentBlock == nullptr) {
    // Printed for itself, as the report's objects are: on a page of its own.
    aPrint.AddPage("Contact", fContact.Comment, true);
    own = std::make_unique<TPrintBlock>(aPrint, "Contact", fContact.Comment);
    own->SetChildNColumns(1);
    aParentBlock = own.get();
  }
  TPrintBlock& b = *aParentBlock;
  const TContact& c = fContact;
  // Printed for itself with nothing chosen (a report that offers no choice): every line, as the other objects.
  const TPrintOptions opt = own && aOpt.Empty() ? GetPrintOptions() : aOpt;
  const bool labelled = opt.Has(TPrintOption::proContact);
  const bool filledOnly = opt.Has(TPrintOption::proAddrPrintFilledOnly);
  // One line of option o: plain lines hold the texts given one per line; a labelled line holds them joined.
  const auto line = [&](TPrintOption o, std::initializer_list<std::string> texts, const char* join) {
    if (!opt.Has(o)) return;
    if (!labelled) {
      for (const std::string& t : texts)
        if (!t.empty()) b.AddLine(t);
      return;
    }
    std::string value;
    for (const std::string& t : texts) {
      if (t.empty()) continue;
      if (!value.empty()) value += join;
      value += t;
    }
    if (value.empty() && filledOnly) return;
    b.AddLine(PrintOptionText(o), value, "");
  };
  line(TPrintOption::proAddrCompanyName, {c.Comment}, "");
  line(TPrintOption::proAddrName, {c.Person}, "");
  line(TPrintOption::proAddrBothLines, {c.Address, c.Address2}, " ");
  // Post code and city make one line in either form.
  line(TPrintOption::proAddrCity, {c.Zipcode.empty() ? c.City : c.City.empty() ? c.Zipcode : c.Zipcode + " " + c.City}, "");
  line(TPrintOption::proAddrCountry, {c.Country}, "");
  line(TPrintOption::proAddrPhone, {c.Telephone, c.FAX}, " / ");
  line(TPrintOption::proAddrEmail, {c.E_mail}, "");
  line(TPrintOption::proAddrURL, {c.URL_Addr}, "");
  line(TPrintOption::proAddrFiscalID, {c.FiscalId}, "");
  if (own) own->Print();
}

}  // namespace tarvik
