#pragma once
// The component price list: for each component file the prices its sellers ask (a price per piece, up to three
// quantity thresholds with their own prices, a currency, a date, comments), one seller being the current one,
// whose price the economic evaluation uses. The list lives in "Prices.pri" in the administration folder; each
// thread has its own instance, read from the file on its first use (no lock: nothing is shared but the file, and
// only the main thread's dialogs write it).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/objects/obj_pv_types.h"
#include "util/core/error_rec.h"
#include "util/core/version_number.h"
#include "util/tags/tag_elem.h"
#include "util/text/date_type.h"

namespace tarvik {

class TCommercial;
class TCurrencies;
class TDOSStr;
class TObjPV;
class TPricingSingleton;

// The common tags of a stored object, written first in its block: "Comment" (when not empty), "Version" (read
// from the file; the running program's is written), "ParObj1", "ParObj2" (when not 0) and "Flags".
struct TPriceObjTags {
  std::string Comment;
  TVersion Version{};
  int32_t ParObj1 = 0, ParObj2 = 0;
  uint32_t Flags = 0;
  bool operator==(const TPriceObjTags& o) const {
    return Comment == o.Comment && Version.ToString() == o.Version.ToString() && ParObj1 == o.ParObj1 &&
           ParObj2 == o.ParObj2 && Flags == o.Flags;
  }
};

// The commercial data of a component (module, inverter, optimizer, battery, controller, generator, pump); null for
// other objects.
const TCommercial* ComponentCommercial(const TObjPV* aComponent);

enum class tQuantityPriceType : uint8_t { quantityNone, unitPrice, quantity1Price, quantity2Price, quantity3Price };

class TSellerPrice {
 public:
  TSellerPrice();

  // Names, comments and currency emptied, not current, prices and thresholds 0; the kind and date stay.
  void ReinitValues();
  void CopyInst(const TSellerPrice& aSource);
  // 0 when equal, else the bits of the fields that differ: 0 component, 1 kind, 2 seller, 3 unit price,
  // 4..6 thresholds, 7..9 threshold prices, 10 current, 11 date (by calendar day), 12 comments.
  uint32_t IsEqual(const TSellerPrice& aRef) const;
  // A price at least, each threshold with both its quantity and its price, no threshold dearer than one piece.
  bool ArePricesValid() const;

  std::string ComponentNameF;
  tObjPVType ComponentType = pvNone;
  std::string SellerNameF;
  bool IsCurrent = false;
  TDate PriceDate{};
  std::vector<std::string> Comments;
  std::string CurrencyCode;
  double UnitPrice = 0;
  int16_t Quantity1 = 0;
  double Quantity1UnitPrice = 0;
  int16_t Quantity2 = 0;
  double Quantity2UnitPrice = 0;
  int16_t Quantity3 = 0;
  double Quantity3UnitPrice = 0;
  TPriceObjTags ObjTags;
  // Lines of the object this reader does not know, written back in their order after the common tags.
  std::vector<std::string> KeptLines;

  // The object from its begin line "PVObject_=pvSellerPrice" (taken whatever it says) up to its end line or the
  // end of the stream; a value that does not read is an error naming its tag and line.
  tErrorRec Read(TDOSStr& S);
  // The object with its begin line at aIndent and its tags two spaces deeper. Returns the bytes written.
  int Write(TDOSStr& S, int aIndent) const;

  // ---- look-ups of the seller and the component, read from their files on first use ----
  // The seller's display name (its contact's name); empty when it has no file or the file cannot be read, in
  // which case the next call tries again.
  std::string SellerName() const;
  // The component read from ComponentNameF as a ComponentType object; null for pvNone or a file that cannot be
  // read.
  const TObjPV* Component() const;
  // The manufacturer and model of the component's commercial data; empty without them.
  std::string Manufacturer() const;
  std::string Model() const;
  // The chosen price per size of the component: per watt of a module or a generator, per kW of an inverter, per
  // kWh a battery stores over its life at half depth of discharge; empty for other kinds or no component.
  std::string EnergyCost(tQuantityPriceType aQuantityPriceType) const;
  // Takes the seller and the component aSource has read already, each where both prices name the same file (and
  // kind): a copy just made from aSource, or another seller's price of the same component. A list of thousands of
  // prices would otherwise read each file again for each of them.
  void ShareReadsOf(const TSellerPrice& aSource) const;

 private:
  // A copy starts without the objects read (they are read again on demand).
  struct TReadCache {
    std::shared_ptr<TObjPV> Obj;
    TReadCache() = default;
    TReadCache(const TReadCache&) {}
    TReadCache& operator=(const TReadCache&) { return *this; }
  };
  mutable TReadCache fComponent, fSeller;
};

// One entry of the seller choice: the text shown and the seller's file.
struct TSellerEntry {
  std::string Text;
  std::string SellerNameF;
};

// Component file name -> its sellers' prices, in order; a component has an entry only while it has a price.
using TPriceList = std::map<std::string, std::vector<TSellerPrice>>;

class TPricingSingleton {
 public:
  // The calling thread's instance, read from aFile (default: "Prices.pri" of the administration folder) on the
  // thread's first call. A missing file is created with the empty list (never one that exists); reading and
  // creation errors are kept in LastReadError.
  static TPricingSingleton& GetInstance();
  static void DestroyInstance();
  static std::string DefaultFileName();

  const std::vector<TSellerPrice>* GetComponentPrices(const std::string& aComponentNameF) const;
  // The component's prices become copies of the given ones (nothing for an empty name or list).
  void SetComponentPrices(const std::string& aComponentNameF, const std::vector<TSellerPrice>& aPrices);
  const TSellerPrice* CurrentSellerPrice(const std::string& aComponentNameF) const;
  // Adds a seller's price, or replaces that seller's when aReplaceIfExist; false when nothing changed. A price
  // that is current, or the first of its component, makes its seller the current one.
  bool SetSellerPrice(const TSellerPrice& aPrice, bool aReplaceIfExist);
  void SetCurrentSeller(const std::string& aComponentNameF, const std::string& aSellerNameF);
  void ChangeCurrentSellerCurrency(const std::string& aComponentNameF, const std::string& aCurrencyCode,
                                   double aChangeFactor);
  void DeleteSellerPrice(const TSellerPrice& aPrice);
  // The current seller's price of one piece for aQuantity pieces (the cheapest threshold reached), converted
  // into aCurrencyCode with the rates of aCurrencies (the program's list when null; an unknown code has rate 1).
  double ComponentPrice(const std::string& aComponentNameF, double aQuantity, const std::string& aCurrencyCode,
                        const TCurrencies* aCurrencies = nullptr) const;
  // Threshold prices above the price of one piece are lowered to it, for every seller of the component.
  void CheckComponentPrices(const std::string& aComponentNameF);
  // The component's sellers in list order, as a seller list shows them (display name, file).
  std::vector<TSellerEntry> SellerEntries(const std::string& aComponentNameF) const;

  TPriceList PriceListCopy() const { return PriceList; }
  // Releases every component's prices and empties the list (none: nothing).
  static void ClearPriceList(TPriceList* aPriceList) {
    if (aPriceList != nullptr) aPriceList->clear();
  }
  void SetPriceList(const TPriceList& aList) {
    ClearPriceList(&PriceList);
    PriceList = aList;
  }
  static bool ArePriceListEqual(const TPriceList& a, const TPriceList& b);

  // The stored form ("PVObject_=pvPrices", the common tags, the "PriceList" tag read and written by
  // TTagObjPriceDictionary, "End of PVObject pvPrices").
  tErrorRec ReadText(std::string_view aText);
  std::string WriteText() const;
  tErrorRec ReadFile(const std::string& aFileName);
  // Replaced whole (never half-written).
  tErrorRec WriteFile(const std::string& aFileName) const;

  TPriceList PriceList;
  TPriceObjTags ObjTags;
  std::vector<std::string> KeptLines;  // the object's own lines not read here
  tErrorRec LastReadError;
};

// The tag "PriceList" bound to a price list: the count of components ("<n> components"), each seller's price as
// a nested object two levels deeper, component after component, then "End of PriceList". An empty or missing
// list writes nothing.
class TTagObjPriceDictionary : public TTagElem {
 public:
  TTagObjPriceDictionary(std::string aTagName, TPriceList* aPriceList, int32_t aIndent, TPricingSingleton* aParent);
  ~TTagObjPriceDictionary() override;
  std::string_view ClassName() const override { return "TTagObjPriceDictionary"; }
  int WriteTag(TDOSStr& S) override;
  // After the "PriceList" line: the list emptied, then the prices up to "End of PriceList" or the end of the
  // stream. No list: efIOF_ListNotCreated. Lines naming no object are passed over, five in a row at most (the
  // sixth: ewIOE_UnexpectedObjPV, the stream put back before it); a price that does not read ends the list with
  // its error. Every price of a named component is kept, whether or not its files can be read now, so that a
  // save of the list loses nothing.
  tErrorRec ReadTag(TDOSStr& S) override;
  uint32_t GetVarSize() const override { return 8; }
  // An own empty list when the element owns its variable; DestroyVar frees an own list.
  void CreateVar() override;
  void DestroyVar() override;

  TPricingSingleton* fParent;
};

}  // namespace tarvik
