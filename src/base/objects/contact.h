#pragma once
// Contacts: the sellers (manufacturers and retailers, kind pvAddress, ".REV" files) and the clients (kind
// pvClient, ".CLT" files) of the workspace. Comment holds the company or institution name; Calcul the seller's
// category bits (4 manufacturer, 5 retailer, 7 personal contact) and component bits (8 PV modules, 9 inverters,
// 10 batteries, 11 regulators, 12 pumps, 14 gen sets).
#include <cstdint>
#include <string>

#include "base/objects/obj_pv.h"

namespace tarvik {

class TContact : public TObjPV {
 public:
  explicit TContact(tObjPVType kind = pvAddress, TObjPV* parent = nullptr);
  std::string_view ClassName() const override { return "TContact"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int options) override;
  void InitInst(int options = 0) override;
  void CopyInst(const TObjPV& source) override;
  // IsEqual(contact) when ref is a contact, else every field bit.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // The older untagged form after its version line: from 2.9.0 four lines, the last of them the country, then
  // five lines, the last of them the remark (";" removed from both); nothing before 2.9.0.
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;

  // Bit i set when field i differs (trimmed texts): 0 Comment, 1 Person, 2 Address, 3 Address2, 4 City,
  // 5 Zipcode, 6 Country, 7 Telephone, 8 FAX, 9 E_mail, 10 URL_Addr, 11 FiscalId, 12 Remark, 13 Logo. Calcul is
  // not compared. Against an empty contact it tells which fields a contact holds.
  uint32_t IsEqual(const TContact& other) const;
  // Shown in a list filtered by selOption: the contact shares a category bit (4..7) and a component bit
  // (8..14) with it, or has no category bit, or no component bit.
  bool MatchesSelection(uint32_t selOption) const;

  std::string Person;
  std::string Address;
  std::string Address2;
  std::string City;
  std::string Zipcode;
  std::string Country;
  std::string Telephone;
  std::string FAX;
  std::string E_mail;
  std::string URL_Addr;
  std::string FiscalId;
  std::string Remark;  // may hold several lines
  std::string Logo;    // image file name, bare (in the data folder's "UserImages") or with its folder
};

class TSeller : public TContact {
 public:
  explicit TSeller(TObjPV* parent = nullptr) : TContact(pvAddress, parent) {}
  std::string_view ClassName() const override { return "TSeller"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
};

class TClient : public TContact {
 public:
  explicit TClient(TObjPV* parent = nullptr) : TContact(pvClient, parent) {}
  std::string_view ClassName() const override { return "TClient"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
};

// Registers both classes with the object factory.
bool RegisterContactClasses();

}  // namespace tarvik
