#pragma once
// The objects of one report and the options offered for each: the option list (TPrtObjOptList) holds the
// printable objects in a numbered table and one entry per offered option (its code, its object or none for a
// global option, the option it is nested under, enabled, shown as a radio button). The report prints its objects
// in the table's order, which is that of a hash table keyed by the objects' numbers (see ObjectOrder).
#include <cstdint>
#include <string>
#include <vector>

#include "components/content/report_content.h"

namespace tarvik {

class TPrint;
class TPrintBlock;

// What can go into a report.
class IPrintable {
 public:
  virtual ~IPrintable() = default;
  virtual TPrintOptions GetPrintOptions() const = 0;
  virtual std::string GetPrintTitle() const = 0;
  // Prints the object into the report with the enabled options; aParentBlock is null when the report asks.
  virtual void Print(TPrint& aPrint, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) = 0;
  // Whether the object is a calculation variant's report (a copy of a report's options may swap one for another).
  virtual bool IsCalculVariant() const { return false; }
};

struct TPrtObjOpt {
  int ObjId = -1;  // key of the object in the list's table; -1 for a global option
  TPrintOption ParentOption = TPrintOption::proUndefined;
  TPrintOption PrintOption = TPrintOption::proUndefined;
  std::string CustomName;
  int CustomParamID = 0;
  bool Enabled = false;
  bool IsRadioBtn = false;
  bool operator==(const TPrtObjOpt&) const = default;
};

// The caption of an option code in the option trees and the contact blocks: the text of its key (two keys joined
// by "/"), upper-cased first unless the text is taken as it stands; empty for a code without caption.
std::string PrintOptionText(TPrintOption aOption);

// The enumeration order of the object keys 0 .. aCount - 1: slots of a table with linear probing, 4 slots at the
// first insertion and doubled before an insertion once it holds cap/2 + cap/4 keys, a key's home slot being its
// 32-bit FNV-1a hash (four little-endian bytes) plus one, masked to 31 bits, modulo the capacity.
std::vector<int> ObjectOrder(int aCount);
uint32_t Fnv1aOfKey(int aKey);

class TPrtObjOptList {
 public:
  void Clear();
  void AddObj(IPrintable* aObj);
  void AddObjOpt(IPrintable* aObj, TPrintOption aOpt);
  void AddObjOpts(IPrintable* aObj, const TPrintOptions& aOpts);
  void AddSetEnabledObjOpt(IPrintable* aObj, TPrintOption aOpt, bool aEnabled);
  void RemObjOpt(IPrintable* aObj, TPrintOption aOpt);
  void Add(TPrintOption aOpt, bool aEnabled);
  void AddOpts(const TPrintOptions& aOpts);
  void AddSubOption(TPrintOption aParent, TPrintOption aOpt, bool aEnabled, bool aRadioBtn);
  void AddCustOption(TPrintOption aParent, const std::string& aCustOption, bool aEnabled);
  void SetEnabledGlobOpt(TPrintOption aOpt, bool aEnabled);
  bool GetEnabledGlobOpt(TPrintOption aOpt) const;
  void SetEnabledObjOpt(IPrintable* aObj, TPrintOption aOpt, bool aEnabled);
  bool GetEnabledObjOpt(IPrintable* aObj, TPrintOption aOpt) const;
  TPrintOptions GetGlobOpts() const;
  TPrintOptions GetEnabledGlobOpts() const;
  TPrintOptions GetObjOpts(IPrintable* aObj) const;
  TPrintOptions GetEnabledObjOpts(IPrintable* aObj) const;
  TPrintOptions GetSubOptions(TPrintOption aOpt) const;
  // The held objects in table order.
  std::vector<IPrintable*> GetObjects() const;
  bool Contains(IPrintable* aObj) const { return GetObjId(aObj) >= 0; }
  bool Contains(TPrintOption aOpt) const;
  bool ContainsGlobOption(TPrintOption aOpt) const;
  bool ContainsObjOpt(IPrintable* aObj, TPrintOption aOpt) const;
  bool IsRadioBtn(IPrintable* aObj, TPrintOption aOpt, TPrintOption aParent) const;
  const std::vector<TPrtObjOpt>& Entries() const { return fEntries; }
  // The objects' keys in table order, the object of a key (null for none), and the enabled flag of every entry
  // of a key (-1: the global entries) with that code.
  std::vector<int> ObjectKeys() const { return ObjectOrder(static_cast<int>(fObjs.size())); }
  IPrintable* ObjectOfKey(int aKey) const {
    return aKey >= 0 && aKey < static_cast<int>(fObjs.size()) ? fObjs[static_cast<size_t>(aKey)] : nullptr;
  }
  void SetEnabledOptOfKey(int aKey, TPrintOption aOpt, bool aEnabled);
  // Whether this list holds everything the source holds: each of the source's objects under the same key, and for
  // each source entry an equal entry (an object entry's key held here too). What only this list holds does not
  // matter.
  bool IsEqual(const TPrtObjOptList& aSource) const;

 private:
  int GetObjId(IPrintable* aObj) const;
  int GetObjIdWithOption(TPrintOption aOpt) const;
  bool ContainsOpt(int aId, TPrintOption aOpt) const;
  std::vector<IPrintable*> fObjs;  // index = key
  std::vector<TPrtObjOpt> fEntries;
};

}  // namespace tarvik
