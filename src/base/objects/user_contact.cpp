#include "base/objects/user_contact.h"

#include "base/environment/init_var.h"

namespace tarvik {

namespace {

// A settings value is one line: the remark's line ends and backslashes travel as escapes.
std::string EscapeUserLines(const std::string& aText) {
  std::string out;
  out.reserve(aText.size());
  for (size_t i = 0; i < aText.size(); ++i) {
    const char c = aText[i];
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r') {
      if (i + 1 < aText.size() && aText[i + 1] == '\n') ++i;
      out += "\\n";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeUserLines(const std::string& aText) {
  std::string out;
  out.reserve(aText.size());
  for (size_t i = 0; i < aText.size(); ++i) {
    if (aText[i] == '\\' && i + 1 < aText.size() && (aText[i + 1] == 'n' || aText[i + 1] == '\\')) {
      out += aText[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      out += aText[i];
    }
  }
  return out;
}

}  // namespace

void GetUserContact(const TInitVar* aVar, TContact& c) {
  if (aVar == nullptr) {
    c.CopyInst(TClient());
    return;
  }
  c.Comment = aVar->UserCompany;
  c.Person = aVar->UserName;
  c.Address = aVar->UserAddress;
  c.Address2 = aVar->UserAddress2;
  c.City = aVar->UserCity;
  c.Zipcode = aVar->UserZipcode;
  c.Country = aVar->UserCountry;
  c.Telephone = aVar->UserTelephone;
  c.FAX = aVar->UserFAX;
  c.E_mail = aVar->UserEmail;
  c.URL_Addr = aVar->UserWebURL;
  c.FiscalId = aVar->UserFiscalID;
  c.Remark = UnescapeUserLines(aVar->UserRemark);
  c.Logo = aVar->UserLogo;
}

void SetUserContact(TInitVar& bVar, const TContact& aContact) {
  bVar.UserCompany = aContact.Comment;
  bVar.UserName = aContact.Person;
  bVar.UserAddress = aContact.Address;
  bVar.UserAddress2 = aContact.Address2;
  bVar.UserCity = aContact.City;
  bVar.UserZipcode = aContact.Zipcode;
  bVar.UserCountry = aContact.Country;
  bVar.UserTelephone = aContact.Telephone;
  bVar.UserFAX = aContact.FAX;
  bVar.UserEmail = aContact.E_mail;
  bVar.UserWebURL = aContact.URL_Addr;
  bVar.UserFiscalID = aContact.FiscalId;
  bVar.UserRemark = EscapeUserLines(aContact.Remark);
  bVar.UserLogo = aContact.Logo;
}

}  // namespace tarvik
