/*
 * Holds the prices sellers ask for components, keyed by component file name, and moves them
 * between memory and a tagged text file. A thread's first GetInstance reads the default file, or
 * writes an empty one if there is none. ReadFile passes the text to ReadText, which hands the list
 * to its tag element, which lets each price read its own block; writing follows the same path
 * back. Unknown tags of the header and of a price are kept and written again. Each thread has its
 * own copy, so a change reaches others only through WriteFile and a new read.
 */
#include "project/economics/price_list.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "base/environment/env_manager.h"
#include "base/objects/commercial.h"
#include "base/objects/obj_pv.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pumping/pump.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "project/economics/currencies.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "project/economics/eco_block_tags.h"
#include "util/core/runtime_env.h"
#include "util/files/read_limits.h"
#include "util/core/var_type.h"
#include "util/text/number_parse.h"
#include "util/files/dos_str.h"
#include "util/text/date_parse.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr std::string_view kPricesFile = "Prices.pri";
// These markers are both written and compared as whole trimmed lines: a changed spelling would
// make stored price lists unreadable.
constexpr std::string_view kPricesBegin = "PVObject_=pvPrices";
constexpr std::string_view kPricesEnd = "End of PVObject pvPrices";
constexpr std::string_view kSellerBegin = "PVObject_=pvSellerPrice";
constexpr std::string_view kSellerEnd = "End of PVObject pvSellerPrice";
constexpr std::string_view kListEnd = "End of PriceList";

std::string PriceText(double v) { return EcoRealText(v, 2); }

// Hour and minute are left out, so two prices of the same day count as equally dated in IsEqual.
bool SameDay(const TDate& a, const TDate& b) { return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day; }

// One line as tag name and value (the text after the first "=", trimmed).
void PriceSplit(const std::string& l, std::string& name, std::string& value) {
  // Without "=" the whole line becomes the name and the value is empty, which is how an end line
  // is recognised by its name. Only the first "=" splits: "Comments=a=b" gives the value "a=b".
  const size_t eq = l.find('=');
  name = TrimSpaces(l.substr(0, eq));
  value = eq == std::string::npos ? std::string() : TrimSpaces(l.substr(eq + 1));
}

// The object kind a line of the list names ("PVObject_=pvSellerPrice" and the like); pvNone for any other line.
tObjPVType PriceLineKind(const std::string& name, const std::string& value) {
  // The value of ComponentNameF is a file name, which could happen to spell an object kind, so
  // that tag is never taken for the head of an object.
  if (value.empty() || name == "ComponentNameF") return pvNone;
  std::string v = value;
  // The letters of the "pv" prefix go one after the other: "pvSellerPrice" is looked up as
  // "SellerPrice", and a value without the prefix is looked up as it stands.
  if (!v.empty() && v[0] == 'p') v.erase(0, 1);
  if (!v.empty() && v[0] == 'v') v.erase(0, 1);
  return StrToObjPVType(v);
}

// Two answers in one call: false means a known tag whose value does not read, while true with
// bKnown false means a tag that is not a seller's, whose line the caller keeps.
bool ReadSellerTag(TSellerPrice& p, const std::string& name, const std::string& value, bool& bKnown) {
  bKnown = true;
  auto real = [&](double& v) { return EcoParseReal(value, v); };
  auto small = [&](int16_t& v) {
    int32_t x = 0;
    // The range is tested before the narrowing: 40000 is refused as unreadable, where the cast
    // would turn it into another number.
    if (!EcoParseInt(value, x) || x < -32768 || x > 32767) return false;
    v = static_cast<int16_t>(x);
    return true;
  };
  if (name == "ComponentNameF") p.ComponentNameF = value;
  else if (name == "ComponentType") {
    const tObjPVType k = StrToObjPVType(value.rfind("pv", 0) == 0 ? value.substr(2) : value);
    // An unknown kind is an error, since pvNone would silently lose it at the next save. An empty
    // value and "pvNone" itself are accepted.
    if (k == pvNone && !value.empty() && value != "pvNone") return false;
    p.ComponentType = k;
  } else if (name == "SellerNameF") p.SellerNameF = value;
  else if (name == "IsCurrent") {
    const std::string u = UpperCaseStr(value);
    if (u != "TRUE" && u != "FALSE") return false;
    p.IsCurrent = u == "TRUE";
  } else if (name == "PriceDate") {
    // A date that names no real moment (an hour of 103) is kept as no date: written back, it would be the
    // invalid-date message instead of a date, and the next reading would lose it anyway.
    const TDate d = ValDate(value, 1);
    p.PriceDate = TDateValid(d) ? d : kDefaultDate;
  }
  else if (name == "Comments") p.Comments.push_back(value);
  else if (name == "CurrencyCode") p.CurrencyCode = value;
  else if (name == "UnitPrice") return real(p.UnitPrice);
  else if (name == "Quantity1") return small(p.Quantity1);
  else if (name == "Quantity1UnitPrice") return real(p.Quantity1UnitPrice);
  else if (name == "Quantity2") return small(p.Quantity2);
  else if (name == "Quantity2UnitPrice") return real(p.Quantity2UnitPrice);
  else if (name == "Quantity3") return small(p.Quantity3);
  else if (name == "Quantity3UnitPrice") return real(p.Quantity3UnitPrice);
  else bKnown = false;
  return true;
}

// A common object tag into t; bKnown false for any other name, false returned for a value that does not read.
bool ReadObjTag(TPriceObjTags& t, const std::string& name, const std::string& value, bool& bKnown) {
  bKnown = true;
  if (name == "Comment") t.Comment = value;
  else if (name == "Version") t.Version = TVersion::FromString(value);
  else if (name == "ParObj1") return EcoParseInt(value, t.ParObj1);
  else if (name == "ParObj2") return EcoParseInt(value, t.ParObj2);
  else if (name == "Flags") {
    // Flags are read in two notations: "$1F" as hexadecimal and "31" as decimal give the same
    // bits. A negative decimal keeps its bit pattern, so -1 sets all 32.
    if (!value.empty() && value[0] == '$') {
      t.Flags = static_cast<uint32_t>(ValHex64(value));
      return true;
    }
    int32_t x = 0;
    if (!EcoParseInt(value, x)) return false;
    t.Flags = static_cast<uint32_t>(x);
  } else {
    bKnown = false;
  }
  return true;
}

// The version written is the running program's, not the one read into the tags. Zero parameters
// are left out, while Flags is written even when 0. The result is the sum of what the WriteLn
// calls return.
int WriteObjTags(TDOSStr& S, const TPriceObjTags& t, int indent) {
  const std::string in(static_cast<size_t>(indent), ' ');
  int n = 0;
  if (!t.Comment.empty()) n += S.WriteLn(in + "Comment=" + t.Comment);
  n += S.WriteLn(in + "Version=" + RuntimeVersion().ToString());
  if (t.ParObj1 != 0) n += S.WriteLn(in + "ParObj1=" + std::to_string(t.ParObj1));
  if (t.ParObj2 != 0) n += S.WriteLn(in + "ParObj2=" + std::to_string(t.ParObj2));
  return n + S.WriteLn(in + "Flags=" + HexStrLW(t.Flags, 0));
}

}  // namespace

// ---- TSellerPrice ----

TSellerPrice::TSellerPrice() : PriceDate(GetTDateNow()) {}

// Empties the texts, prices and quantities; the component type, the price date and the object tags
// stay as they were.
void TSellerPrice::ReinitValues() {
  ComponentNameF.clear();
  SellerNameF.clear();
  Comments.clear();
  CurrencyCode.clear();
  IsCurrent = false;
  UnitPrice = Quantity1UnitPrice = Quantity2UnitPrice = Quantity3UnitPrice = 0;
  Quantity1 = Quantity2 = Quantity3 = 0;
}

void TSellerPrice::CopyInst(const TSellerPrice& a) {
  if (&a == this) return;
  *this = a;
}

// Returns a mask of the differences, so 0 means equal, the opposite of what a test on the bare
// result suggests. A different UnitPrice (bit 3) and different Comments (bit 12) give 8 + 4096 =
// 4104. Object tags and kept lines are not compared.
uint32_t TSellerPrice::IsEqual(const TSellerPrice& r) const {
  uint32_t b = 0;
  auto bit = [&b](int n, bool differs) {
    if (differs) b |= 1u << n;
  };
  bit(0, ComponentNameF != r.ComponentNameF);
  bit(1, ComponentType != r.ComponentType);
  bit(2, SellerNameF != r.SellerNameF);
  bit(3, UnitPrice != r.UnitPrice);
  bit(4, Quantity1 != r.Quantity1);
  bit(5, Quantity2 != r.Quantity2);
  bit(6, Quantity3 != r.Quantity3);
  bit(7, Quantity1UnitPrice != r.Quantity1UnitPrice);
  bit(8, Quantity2UnitPrice != r.Quantity2UnitPrice);
  bit(9, Quantity3UnitPrice != r.Quantity3UnitPrice);
  bit(10, IsCurrent != r.IsCurrent);
  bit(11, !SameDay(PriceDate, r.PriceDate));
  bit(12, Comments != r.Comments);
  return b;
}

bool TSellerPrice::ArePricesValid() const {
  if (UnitPrice == 0 && Quantity1UnitPrice == 0 && Quantity2UnitPrice == 0 && Quantity3UnitPrice == 0) return false;
  const std::pair<int16_t, double> t[] = {
      {Quantity1, Quantity1UnitPrice}, {Quantity2, Quantity2UnitPrice}, {Quantity3, Quantity3UnitPrice}};
  for (const auto& [q, p] : t) {
    // A quantity and its price go together: either one without the other makes the whole price
    // invalid.
    if ((p == 0 && q > 0) || (p > 0 && q == 0)) return false;
    // From 2 pieces on, a quantity price may not exceed the unit price: with a unit price of 100,
    // 10 pieces at 90 pass and 10 at 110 fail. Without a unit price there is nothing to compare
    // with.
    if (UnitPrice > 0 && q > 1 && p > UnitPrice) return false;
  }
  return true;
}

tErrorRec TSellerPrice::Read(TDOSStr& S) {
  tErrorRec rec;
  std::string line, name, value;
  // Consumes the first line that is not blank, the block's begin line, without checking it. The
  // caller must therefore have set the text back to that line; otherwise the price's first tag
  // would be swallowed.
  while (S.ReadLine(line) && TrimSpaces(line).empty()) {
  }
  while (S.ReadLine(line)) {
    const std::string t = TrimSpaces(line);
    if (t.empty()) continue;
    if (t == kSellerEnd) break;
    PriceSplit(t, name, value);
    bool known = false;
    // Object tags are tried first and seller tags only for a name they do not know. "Comment" thus
    // goes to the object tags and "Comments" to the price's own list.
    if (!ReadObjTag(ObjTags, name, value, known) || (!known && !ReadSellerTag(*this, name, value, known))) {
      rec.SetError(efIOF_ReadError, {}, name, value);
      rec.EMessage += " (line " + std::to_string(S.NoLigne) + ")";
      return rec;
    }
    // Kept trimmed, since Write puts its own indent in front.
    if (!known) KeptLines.push_back(t);
  }
  return rec;
}

int TSellerPrice::Write(TDOSStr& S, int aIndent) const {
  const std::string in(static_cast<size_t>(aIndent), ' '), in2(static_cast<size_t>(aIndent + 2), ' ');
  int n = S.WriteLn(in + std::string(kSellerBegin));
  n += WriteObjTags(S, ObjTags, aIndent + 2);
  for (const std::string& k : KeptLines) n += S.WriteLn(in2 + k);
  auto line = [&](std::string_view name, const std::string& v) {
    // An empty text is not written at all; the missing tag leaves the field at its default when
    // read back.
    if (!v.empty()) n += S.WriteLn(in2 + std::string(name) + "=" + v);
  };
  // A price that is not a finite number (a currency change that overflowed) is not stored: it reads back as 0,
  // where its text ("inf") would make the whole list unreadable.
  // Nor is one whose text is zero: it reads back as no price at all, and would be written "0.00" only once.
  auto real = [&](std::string_view name, double v) {
    if (!std::isfinite(v)) return;
    const std::string text = PriceText(v);
    if (!EcoTextIsZero(text)) line(name, text);
  };
  auto small = [&](std::string_view name, int16_t v) {
    if (v != 0) line(name, std::to_string(v));
  };
  line("ComponentNameF", ComponentNameF);
  if (ComponentType != pvNone) line("ComponentType", "pv" + std::string(ObjPVTypeToStr(ComponentType)));
  line("SellerNameF", SellerNameF);
  line("IsCurrent", IsCurrent ? "True" : "False");
  // A date is left out when it is the default day at 0:00 or when its month is impossible. ReadTag
  // starts each price with the default date, so a missing tag reads back as no date.
  const bool noDate = SameDay(PriceDate, kDefaultDate) && PriceDate.Hour == 0 && PriceDate.Minute == 0;
  if (!noDate && PriceDate.Month >= 1 && PriceDate.Month <= 12)
    line("PriceDate", DateStr(PriceDate, "dd/mm/yy hh:nn"));
  // One tag per comment, in order, and not through the helper above: an empty comment keeps its
  // place in the list.
  for (const std::string& c : Comments) n += S.WriteLn(in2 + "Comments=" + c);
  line("CurrencyCode", CurrencyCode);
  real("UnitPrice", UnitPrice);
  small("Quantity1", Quantity1);
  real("Quantity1UnitPrice", Quantity1UnitPrice);
  small("Quantity2", Quantity2);
  real("Quantity2UnitPrice", Quantity2UnitPrice);
  small("Quantity3", Quantity3);
  real("Quantity3UnitPrice", Quantity3UnitPrice);
  return n + S.WriteLn(in + std::string(kSellerEnd));
}

// ---- the price list's tag ----

TTagObjPriceDictionary::TTagObjPriceDictionary(std::string aTagName, TPriceList* aPriceList, int32_t aIndent,
                                               TPricingSingleton* aParent)
    : TTagElem(std::move(aTagName), aPriceList, aIndent, 0), fParent(aParent) {
  VarType = vtPricingDictionary;
  ReadObj = true;
}

// The element itself must release an owned list, because the delete needs the type TPriceList.
TTagObjPriceDictionary::~TTagObjPriceDictionary() { DestroyVar(); }

void TTagObjPriceDictionary::CreateVar() {
  // An element bound to someone else's list does nothing here: only an owned list may be destroyed
  // and replaced.
  if (!VarOwn) return;
  DestroyOwnVar<TPriceList>();
  VarAdr = new TPriceList();
  // Set again after the destroy, so that DestroyVar frees the new list whatever DestroyOwnVar left
  // in the flag.
  VarOwn = true;
}

void TTagObjPriceDictionary::DestroyVar() {
  if (VarOwn) DestroyOwnVar<TPriceList>();
}

int TTagObjPriceDictionary::WriteTag(TDOSStr& S) {
  const TPriceList* list = Var<TPriceList>();
  // An empty list writes neither head nor end line, and the file then holds just the header tags.
  if (list == nullptr || list->empty()) return 0;
  const std::string in(static_cast<size_t>(std::max(NSPIndent, 0) + 2), ' ');
  // The number counts component names, not prices: two components with three sellers each give "2
  // components" and six blocks. ReadTag does not use it.
  int n = S.WriteLn(in + TagName + "=" + std::to_string(list->size()) + " components");
  for (const auto& [name, prices] : *list)
    for (const TSellerPrice& p : prices) n += p.Write(S, NSPIndent + 4);
  // The name is changed for the end line and put back afterwards. It is cut at the first comma,
  // exactly as ReadTag builds the line it looks for.
  const std::string tag = TagName;
  TagName = "End of " + tag.substr(0, tag.find(','));
  Field.clear();
  n += S.WriteLn(in + TagName);
  TagName = tag;
  return n;
}

tErrorRec TTagObjPriceDictionary::ReadTag(TDOSStr& S) {
  tErrorRec rec;
  ++NRead;
  TPriceList* list = Var<TPriceList>();
  if (list == nullptr) {
    rec.SetError(efIOF_ListNotCreated, {}, TagName);
    return rec;
  }
  // Reading replaces the list and does not add to it, so a second read cannot double the prices.
  TPricingSingleton::ClearPriceList(list);
  const std::string tag = TagName;
  const std::string endLine = "End of " + tag.substr(0, tag.find(','));
  int32_t runStart = -1;  // line of the first of the unexpected lines in a row
  std::string line, name, value;
  while (!S.EndFile()) {
    // Position and line number are taken before the line is read, because going back needs both:
    // Seek moves the text, and NoLigne keeps the line numbers in error messages right.
    const int64_t pos = S.Position();
    const int32_t lineNo = S.NoLigne;
    if (!S.ReadLine(line)) break;
    const std::string t = TrimSpaces(line);
    if (t.empty()) continue;
    PriceSplit(t, name, value);
    if (name == endLine) break;
    const tObjPVType kind = PriceLineKind(name, value);
    if (kind == pvNone) {
      if (runStart < 0) {
        runStart = S.NoLigne;
      } else if (S.NoLigne - runStart > 4) {
        rec.SetError(ewIOE_UnexpectedObjPV, {}, TagBitOn(TagOptions, 17) ? "Shd..." : "VarIDent", value);
        S.Seek(pos);
        S.NoLigne = lineNo;
        break;
      }
      continue;
    }
    runStart = -1;
    // Of an object of another kind only the head line is passed over here; its content then counts
    // as unexpected lines.
    if (kind != pvSellerPrice) continue;
    // The begin line has already been read to learn its kind, so the text goes back to it: the
    // price's Read consumes it itself.
    S.Seek(pos);
    S.NoLigne = lineNo;
    TSellerPrice p;
    // A price stored without a date stays without one (and is written so again): the day it is read is not the
    // day it was priced, and it would change at every reading.
    p.PriceDate = kDefaultDate;
    const tErrorRec r = p.Read(S);
    // A price that reads badly, even with a warning, stops the list; the prices read before it
    // stay in.
    if (r.HasErrorOrWarning()) {
      rec = r;
      rec.EContext = "Reading PV Object SellerPrice";
      break;
    }
    // Every price of a named component is kept, even when its files cannot be read now (a save loses nothing).
    if (!p.ComponentNameF.empty()) (*list)[p.ComponentNameF].push_back(std::move(p));
  }
  TagName = tag;
  return rec;
}

// ---- TPricingSingleton ----

namespace {
// One list per thread, so its methods need no lock. Pointers and references obtained from it end
// with the thread's instance.
thread_local std::unique_ptr<TPricingSingleton> tPricingInstance;
// A pooled worker outlives its task: its copy of the list is dropped when the task ends, so that its next task
// reads the list as the user has it then.
[[maybe_unused]] const int kPriceListExitHook = TEnvManager::AddThreadExitHook(&TPricingSingleton::DestroyInstance);
}

// The file name is appended directly, so AdminPath has to end with its separator. Without an admin
// path the name is empty, and GetInstance touches no file.
std::string TPricingSingleton::DefaultFileName() {
  const std::string& admin = RuntimeEnv().AdminPath;
  return admin.empty() ? std::string() : admin + std::string(kPricesFile);
}

TPricingSingleton& TPricingSingleton::GetInstance() {
  if (!tPricingInstance) {
    tPricingInstance = std::make_unique<TPricingSingleton>();
    const std::string f = DefaultFileName();
    std::error_code ec;
    const bool exists = !f.empty() && std::filesystem::exists(f, ec);
    if (exists) {
      // A failed read still leaves a usable instance; the error waits in LastReadError for whoever
      // wants to show it.
      tPricingInstance->LastReadError = tPricingInstance->ReadFile(f);
    } else if (!f.empty() && !ec) {
      // The list the user will fill starts as a file of its own, so that the dialogs and other threads meet it;
      // two threads meeting none at once write it one after the other, and a folder that cannot be written keeps
      // the instance empty with the error kept.
      static std::mutex creating;
      const std::lock_guard<std::mutex> lock(creating);
      // Tested again under the lock: another thread may have written the file since the first
      // test, and it must not be overwritten. An error of the test itself also prevents the
      // writing.
      if (!std::filesystem::exists(f, ec) && !ec) tPricingInstance->LastReadError = tPricingInstance->WriteFile(f);
    }
  }
  return *tPricingInstance;
}

// Changes not yet written by WriteFile are lost, and references from GetInstance become invalid;
// the next call builds a new instance from the file.
void TPricingSingleton::DestroyInstance() { tPricingInstance.reset(); }

// The pointer leads into the map itself and is valid only until the component's entry is removed
// or the list is read again.
const std::vector<TSellerPrice>* TPricingSingleton::GetComponentPrices(const std::string& aName) const {
  const auto it = PriceList.find(aName);
  return it == PriceList.end() ? nullptr : &it->second;
}

void TPricingSingleton::SetComponentPrices(const std::string& aName, const std::vector<TSellerPrice>& aPrices) {
  // An empty vector is ignored and does not delete the component; removal goes through
  // DeleteSellerPrice.
  if (aName.empty() || aPrices.empty()) return;
  PriceList[aName] = aPrices;
}

const TSellerPrice* TPricingSingleton::CurrentSellerPrice(const std::string& aName) const {
  const std::vector<TSellerPrice>* l = aName.empty() ? nullptr : GetComponentPrices(aName);
  if (l == nullptr) return nullptr;
  for (const TSellerPrice& p : *l)
    if (p.IsCurrent) return &p;
  return nullptr;
}

bool TPricingSingleton::SetSellerPrice(const TSellerPrice& aPrice, bool aReplaceIfExist) {
  if (aPrice.ComponentNameF.empty()) return false;
  // Creates the component's entry if needed. No empty entry can remain: the early return below
  // happens only when the seller was found in it, and otherwise the price is added.
  std::vector<TSellerPrice>& l = PriceList[aPrice.ComponentNameF];
  const auto it = std::find_if(l.begin(), l.end(), [&](const TSellerPrice& p) { return p.SellerNameF == aPrice.SellerNameF; });
  if (it != l.end()) {
    if (!aReplaceIfExist) return false;
    it->CopyInst(aPrice);
  } else {
    l.push_back(aPrice);
  }
  // Keeps a component with prices from being without a current seller: the first price added
  // becomes current even when it says it is not. A price that says it is takes the mark from the
  // others.
  if (aPrice.IsCurrent || CurrentSellerPrice(aPrice.ComponentNameF) == nullptr)
    SetCurrentSeller(aPrice.ComponentNameF, aPrice.SellerNameF);
  return true;
}

void TPricingSingleton::SetCurrentSeller(const std::string& aName, const std::string& aSeller) {
  if (aName.empty()) return;
  const auto it = PriceList.find(aName);
  if (it == PriceList.end()) return;
  // One pass sets the right seller and clears the rest. A seller that is not in the list leaves
  // the component with none current.
  for (TSellerPrice& p : it->second) p.IsCurrent = p.SellerNameF == aSeller;
}

void TPricingSingleton::ChangeCurrentSellerCurrency(const std::string& aName, const std::string& aCode, double f) {
  if (aName.empty() || aCode.empty() || f <= 0) return;
  const TSellerPrice* cur = CurrentSellerPrice(aName);
  if (cur == nullptr) return;
  // Works on a copy, which SetSellerPrice then writes over the stored price of the same seller.
  // With f = 1.1 a unit price of 100 becomes 110; quantities and date stay.
  TSellerPrice p = *cur;
  p.UnitPrice *= f;
  p.Quantity1UnitPrice *= f;
  p.Quantity2UnitPrice *= f;
  p.Quantity3UnitPrice *= f;
  p.CurrencyCode = aCode;
  SetSellerPrice(p, true);
}

void TPricingSingleton::DeleteSellerPrice(const TSellerPrice& aPrice) {
  if (aPrice.ComponentNameF.empty() || aPrice.SellerNameF.empty()) return;
  const auto it = PriceList.find(aPrice.ComponentNameF);
  if (it == PriceList.end()) return;
  std::vector<TSellerPrice>& l = it->second;
  const auto p = std::find_if(l.begin(), l.end(), [&](const TSellerPrice& s) { return s.SellerNameF == aPrice.SellerNameF; });
  if (p == l.end()) return;
  // The stored price says whether it was current, not the given one: the price list dialog deletes its checked
  // rows through copies taken before, so after the current one goes the next copy still says "not current" while
  // the list made it current, and trusting the copy would leave the component without a current seller (priced 0).
  const bool wasCurrent = p->IsCurrent;
  const std::string component = aPrice.ComponentNameF;  // aPrice may be the stored price itself
  l.erase(p);
  if (l.empty()) {
    // A component without prices leaves the map, so that GetComponentPrices answers null and the
    // written count does not include it.
    PriceList.erase(it);
  } else if (wasCurrent) {
    SetCurrentSeller(component, l.front().SellerNameF);
  }
}

double TPricingSingleton::ComponentPrice(const std::string& aName, double aQuantity, const std::string& aCode,
                                         const TCurrencies* aCurrencies) const {
  const TSellerPrice* p = CurrentSellerPrice(aName);
  if (p == nullptr) return 0.0;
  double price = p->UnitPrice;
  // The first quantity price replaces the unit price without a comparison; the second and third
  // are taken only if they lower the result. With a unit price of 100, then 90 from 10, 80 from 50
  // and 85 from 100 pieces, 9 pieces cost 100 each and 120 cost 80.
  if (p->Quantity1 >= 1 && p->Quantity1UnitPrice > 0 && aQuantity >= p->Quantity1) price = p->Quantity1UnitPrice;
  if (p->Quantity2 >= 1 && p->Quantity2UnitPrice > 0 && aQuantity >= p->Quantity2 && price > p->Quantity2UnitPrice)
    price = p->Quantity2UnitPrice;
  if (p->Quantity3 >= 1 && p->Quantity3UnitPrice > 0 && aQuantity >= p->Quantity3 && price > p->Quantity3UnitPrice)
    price = p->Quantity3UnitPrice;
  // An unknown code (number 0) has rate 1; every currency of the list is looked up, however long it is.
  auto rate = [](const TCurrencies& c, const std::string& code) {
    const int n = c.IdCurrencyNb(code);
    const double r = n > 0 ? c.Rate(n) : 1.0;
    // A rate that is not positive counts as 1, since the seller's rate is used as a divisor.
    return r > 0 ? r : 1.0;
  };
  // Multiplied by the target's rate and divided by the seller's: 90 in a currency of rate 0.9
  // becomes 90 * 1.2 / 0.9 = 120 in one of rate 1.2.
  if (aCurrencies != nullptr) return price * rate(*aCurrencies, aCode) / rate(*aCurrencies, p->CurrencyCode);
  // The program's currencies are shared between threads, so the lock is held until the result is
  // computed. The mutex is not recursive: a caller that already holds it has to pass its own
  // aCurrencies.
  std::lock_guard<std::mutex> lock(ProgramCurrenciesLock());
  const TCurrencies& c = ProgramCurrencies();
  return price * rate(c, aCode) / rate(c, p->CurrencyCode);
}

void TPricingSingleton::CheckComponentPrices(const std::string& aName) {
  const auto it = PriceList.find(aName);
  if (it == PriceList.end()) return;
  for (TSellerPrice& p : it->second) {
    // A unit price of 0 means none was given; capping by it would wipe out the quantity prices.
    // Otherwise, with a unit price of 100, a quantity price of 110 is brought down to 100 and one
    // of 90 stays.
    if (p.UnitPrice == 0) continue;
    for (double* q : {&p.Quantity1UnitPrice, &p.Quantity2UnitPrice, &p.Quantity3UnitPrice}) *q = std::min(*q, p.UnitPrice);
  }
}

// With equal sizes, finding each name of a in b proves the names are the same. Within a component
// the order of the prices counts.
bool TPricingSingleton::ArePriceListEqual(const TPriceList& a, const TPriceList& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [name, l] : a) {
    const auto it = b.find(name);
    if (it == b.end() || it->second.size() != l.size()) return false;
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i].IsEqual(it->second[i]) != 0) return false;
  }
  return true;
}

tErrorRec TPricingSingleton::ReadText(std::string_view aText) {
  tErrorRec rec;
  // Everything held before is dropped first, even if the text then turns out not to be a price
  // list.
  PriceList.clear();
  KeptLines.clear();
  ObjTags = {};
  const std::unique_ptr<TDOSStr> S = TDOSStr::FromString(std::string(aText));
  std::string line, name, value;
  while (S->ReadLine(line) && TrimSpaces(line).empty()) {
  }
  if (TrimSpaces(line) != kPricesBegin) {
    rec.SetError(efIOF_ErrorReadingFile, {}, std::string(kPricesFile));
    rec.EContext = "the price list does not begin with " + std::string(kPricesBegin);
    return rec;
  }
  TTagObjPriceDictionary list("PriceList", &PriceList, 0, this);
  while (S->ReadLine(line)) {
    const std::string t = TrimSpaces(line);
    if (t.empty()) continue;
    if (t == kPricesEnd) break;
    PriceSplit(t, name, value);
    if (name == "PriceList") {
      list.Field = value;
      // ReadTag consumes the text up to and including the list's end line, so this loop goes on
      // with the header tags after it.
      rec = list.ReadTag(*S);
      if (rec.HasErrorOrWarning()) break;
      continue;
    }
    bool known = false;
    if (!ReadObjTag(ObjTags, name, value, known)) {
      rec.SetError(efIOF_ReadError, {}, name, value);
      rec.EContext = "Reading PV Object Prices, line " + std::to_string(S->NoLigne);
      break;
    }
    if (!known) KeptLines.push_back(t);
  }
  return rec;
}

std::string TPricingSingleton::WriteText() const {
  const std::unique_ptr<TDOSStr> S = TDOSStr::FromString("", dosCreate);
  S->WriteLn(kPricesBegin);
  WriteObjTags(*S, ObjTags, 2);
  // Kept lines are written ahead of the list, wherever they stood in the text they came from.
  for (const std::string& k : KeptLines) S->WriteLn("  " + k);
  auto& self = const_cast<TPricingSingleton&>(*this);  // the element binds the list; writing only reads it
  TTagObjPriceDictionary list("PriceList", &self.PriceList, 0, &self);
  list.WriteTag(*S);
  S->WriteLn(kPricesEnd);
  return S->Text();
}

tErrorRec TPricingSingleton::ReadFile(const std::string& aFileName) {
  // Through the bounded reader, as every stored file: a device, a pipe or a file beyond the limit is refused.
  std::string text;
  std::error_code ec;
  // A file that cannot be read is refused before ReadText is reached, so the list in memory stays
  // as it was.
  if (!std::filesystem::exists(aFileName, ec) || ReadWholeFileLimited(aFileName, text) != 0) {
    tErrorRec rec;
    rec.SetError(efIOF_ErrorReadingFile, {}, aFileName);
    rec.EFileName = aFileName;
    return rec;
  }
  tErrorRec rec = ReadText(text);
  if (rec.HasErrorOrWarning()) rec.EFileName = aFileName;
  return rec;
}

tErrorRec TPricingSingleton::WriteFile(const std::string& aFileName) const {
  // Written beside the target and renamed over it once complete, so a failed write leaves the
  // earlier list in place. The same folder keeps the rename within one file system.
  const std::string temp = aFileName + ".tmp";
  std::error_code ec;
  tErrorRec rec;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << WriteText();
    // Closed before the test, because buffered text may fail only when it is flushed. The same
    // test also catches a file that could not be opened.
    out.close();
    if (!out) {
      std::filesystem::remove(temp, ec);
      rec.SetError(efIOF_ErrorWritingFile, {}, aFileName);
      rec.EFileName = aFileName;
      return rec;
    }
  }
  std::filesystem::rename(temp, aFileName, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    rec.SetError(efIOF_ErrorWritingFile, {}, aFileName);
    rec.EFileName = aFileName;
  }
  return rec;
}

// ---- look-ups of the seller and the component ----

const TCommercial* ComponentCommercial(const TObjPV* c) {
  // The component classes hold their commercial data separately, so each one needs its own cast. A
  // new kind without a line here shows no manufacturer and no model.
  if (c == nullptr) return nullptr;
  if (auto* m = dynamic_cast<const TPVModule*>(c)) return m->Commercial.get();
  if (auto* i = dynamic_cast<const TGridInverter*>(c)) return i->Commercial.get();
  if (auto* o = dynamic_cast<const TOptimizer*>(c)) return o->Commercial.get();
  if (auto* b = dynamic_cast<const TBattery*>(c)) return b->Commercial.get();
  if (auto* r = dynamic_cast<const TSAController*>(c)) return r->Commercial.get();
  if (auto* g = dynamic_cast<const TGenerator*>(c)) return g->Commercial.get();
  if (auto* p = dynamic_cast<const TPump*>(c)) return p->Commercial.get();
  return nullptr;
}

namespace {

// Reads an object file once; a failed read leaves nothing, so that the next call tries again.
const TObjPV* PriceReadOnce(std::shared_ptr<TObjPV>& bCache, tObjPVType aKind, const std::string& aFile) {
  if (bCache) return bCache.get();
  if (aKind == pvNone || aFile.empty()) return nullptr;
  std::unique_ptr<TObjPV> obj;
  // Warnings are accepted and the object is used; only a fatal error or a missing object counts as
  // a failed read.
  if (ReadObjetPV(aKind, aFile, obj).HasFatalError() || !obj) return nullptr;
  bCache = std::move(obj);
  return bCache.get();
}

}  // namespace

std::string TSellerPrice::SellerName() const {
  const TObjPV* s = PriceReadOnce(fSeller.Obj, pvAddress, SellerNameF);
  // The seller's display name is the Comment of the address object its file holds; it is empty if
  // the file does not read.
  return s != nullptr ? s->Comment : std::string();
}

const TObjPV* TSellerPrice::Component() const { return PriceReadOnce(fComponent.Obj, ComponentType, ComponentNameF); }

// Passes on objects already read, which saves reading the same files again. A slot is filled only
// while empty and only when the names match, for a component its kind too. It is const because
// just the cached reads change.
void TSellerPrice::ShareReadsOf(const TSellerPrice& aSource) const {
  if (&aSource == this) return;
  if (SellerNameF == aSource.SellerNameF && !fSeller.Obj) fSeller.Obj = aSource.fSeller.Obj;
  if (ComponentNameF == aSource.ComponentNameF && ComponentType == aSource.ComponentType && !fComponent.Obj)
    fComponent.Obj = aSource.fComponent.Obj;
}

std::string TSellerPrice::Manufacturer() const {
  const TCommercial* c = ComponentCommercial(Component());
  return c != nullptr ? c->Manufacturer : std::string();
}

std::string TSellerPrice::Model() const {
  const TCommercial* c = ComponentCommercial(Component());
  return c != nullptr ? c->Model : std::string();
}

std::string TSellerPrice::EnergyCost(tQuantityPriceType aType) const {
  double price = 0.0;
  switch (aType) {
    case tQuantityPriceType::unitPrice: price = UnitPrice; break;
    case tQuantityPriceType::quantity1Price: price = Quantity1UnitPrice; break;
    case tQuantityPriceType::quantity2Price: price = Quantity2UnitPrice; break;
    case tQuantityPriceType::quantity3Price: price = Quantity3UnitPrice; break;
    default: break;
  }
  const TObjPV* c = Component();
  if (c == nullptr) return {};
  double size = 0.0;
  uint8_t width = 0;
  std::string unit;
  if (auto* m = dynamic_cast<const TPVModule*>(c)) {
    // Price over nominal power: a module of 300 W at 150 gives 0.50 per watt.
    size = m->PNom;
    width = 5;
    unit = "/watt";
  } else if (auto* i = dynamic_cast<const TGridInverter*>(c)) {
    // An inverter without converter data has size 0 and so ends with an empty text below.
    size = i->Converter ? i->Converter->PNomConv : 0.0;
    unit = "/kW";
  } else if (auto* b = dynamic_cast<const TBattery*>(c)) {
    size = b->LifeTotalEnergy(0.5);
    unit = "/" + T("StoredKwh");
  } else if (auto* g = dynamic_cast<const TGenerator*>(c)) {
    // The generator's power is held in kW: the price per watt divides by its watts.
    size = g->PNomGen * 1000.0;
    width = 5;
    unit = "/watt";
  } else {
    return {};
  }
  // A size of 0 gives no figure rather than a division by zero.
  if (!(size > 0.0)) return {};
  return ReStr(price / size, width, 2) + " " + CurrencyCode + unit;
}

std::vector<TSellerEntry> TPricingSingleton::SellerEntries(const std::string& aComponentNameF) const {
  std::vector<TSellerEntry> r;
  const std::vector<TSellerPrice>* l = aComponentNameF.empty() ? nullptr : GetComponentPrices(aComponentNameF);
  if (l == nullptr) return r;
  // Each entry pairs the display name with the file name. The first can be empty when the seller's
  // file does not read; the second still identifies the price.
  for (const TSellerPrice& p : *l) r.push_back({p.SellerName(), p.SellerNameF});
  return r;
}

}  // namespace tarvik
