/*
 * Copies the user's contact data between the settings and a TContact, in both directions. Both
 * directions walk one table of member pointer pairs, so a field added there is read and written
 * alike. The remark goes through the escape functions instead, since it may span several lines.
 */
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
    // Doubling the backslash keeps a typed backslash followed by "n" apart from an escaped line
    // end when the text is read back.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r') {
      // A "\r\n" pair yields one escape, as does a lone "\r", so every line end comes back as
      // "\n".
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
    // A backslash before any other character, or at the very end, is kept as it stands. Consuming
    // both characters of a pair stops the second backslash of a doubled one from starting a new
    // escape.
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

namespace {

// The settings key of each contact field that travels as it stands (the remark is escaped apart).
struct TUserContactField {
  std::string TInitVar::*Setting;
  std::string TContact::*Field;
};
// The company name is held in the contact's Comment field.
constexpr TUserContactField kUserContactFields[] = {
    {&TInitVar::UserCompany, &TContact::Comment},     {&TInitVar::UserName, &TContact::Person},
    {&TInitVar::UserAddress, &TContact::Address},     {&TInitVar::UserAddress2, &TContact::Address2},
    {&TInitVar::UserCity, &TContact::City},           {&TInitVar::UserZipcode, &TContact::Zipcode},
    {&TInitVar::UserCountry, &TContact::Country},     {&TInitVar::UserTelephone, &TContact::Telephone},
    {&TInitVar::UserFAX, &TContact::FAX},             {&TInitVar::UserEmail, &TContact::E_mail},
    {&TInitVar::UserWebURL, &TContact::URL_Addr},     {&TInitVar::UserFiscalID, &TContact::FiscalId},
    {&TInitVar::UserLogo, &TContact::Logo},
};

}  // namespace

void GetUserContact(const TInitVar* aVar, TContact& c) {
  if (aVar == nullptr) {
    c.CopyInst(TClient());
    return;
  }
  for (const TUserContactField& f : kUserContactFields) c.*f.Field = aVar->*f.Setting;
  c.Remark = UnescapeUserLines(aVar->UserRemark);
}

void SetUserContact(TInitVar& bVar, const TContact& aContact) {
  for (const TUserContactField& f : kUserContactFields) bVar.*f.Setting = aContact.*f.Field;
  bVar.UserRemark = EscapeUserLines(aContact.Remark);
}

}  // namespace tarvik
