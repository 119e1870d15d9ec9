/*
 * Distributes the strings of the Huawei sub-arrays over inverters of at most four inputs, with one
 * or two strings per input. Strings are derived from the sub-arrays and refer to sub-arrays and
 * inverters by number, while inverters refer to strings by number, so each look-up goes through
 * the owning list and yields null when the target is gone. A full rebuild runs
 * CreateHWStringsList, SortHWStringsList and CreateHWInverterList in that order; UpDateSubArrays
 * then carries the resulting counts back to the sub-arrays. The limits come from lines of the
 * rules file, found by inverter and optimizer model, and VerifHWInverters checks the finished
 * attribution against them.
 */
#include "project/vendor/huawei.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "base/objects/tag_list_objects.h"
#include "project/vendor/rules_file.h"
#include "project/vendor/solar_edge.h"
#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tags_real.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Stands in for a model name when a string's sub-array, inverter or optimizer is absent. Two
// strings without an inverter therefore compare as the same model.
const std::string kNotDefined = "Not defined";

// Ignores case and outer spaces, so " abc-10" and "ABC-10 " are one model. Spaces inside a name
// still count.
bool SameModel(std::string_view a, std::string_view b) { return UpperCaseStr(TrimSpaces(a)) == UpperCaseStr(TrimSpaces(b)); }

// The string arrays are indexed directly by the input number, so slot 0 stays unused and an input
// outside 1 to 4 must be stopped before it reaches them.
bool InRange(int32_t aNoMPPT) { return aNoMPPT >= 1 && aNoMPPT <= 4; }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// ---- THWString ----

void THWString::CopyInst(const THWString* aSource, THWInverterList* aList) {
  // A null source leaves this string untouched, its list included. THWInverter::CopyInst differs
  // here: it takes over the new list even then.
  if (aSource == nullptr) return;
  List = aList;
  StringID = aSource->StringID;
  SubArrayID = aSource->SubArrayID;
  NoStringInSub = aSource->NoStringInSub;
  InverterID = aSource->InverterID;
}

// Looked up by number at each call, since no pointer to the sub-array is kept. After a sub-array
// is removed, its strings return null here instead of pointing at a dead object.
TVendorSubArray* THWString::SubArray() const {
  if (List == nullptr || List->MainArray == nullptr) return nullptr;
  return List->MainArray->SubArrayById(SubArrayID);
}

std::string THWString::InverterModel() const {
  const TVendorSubArray* sa = SubArray();
  return sa != nullptr && sa->HasInverter() ? sa->InverterModel() : kNotDefined;
}

std::string THWString::OptimizerModel() const {
  const TVendorSubArray* sa = SubArray();
  return sa != nullptr && sa->HasOptimizer() ? sa->OptimizerModel() : kNotDefined;
}

// One above the highest number in the list, so gaps are not refilled: with strings 1, 2 and 5 the
// next is 6. Without a list the result is 1.
int32_t THWString::GetNextID() const {
  int32_t m = 0;
  if (List != nullptr)
    for (const auto& s : List->HWStringsList) m = std::max(m, s->StringID);
  return m + 1;
}

int32_t THWString::NOptSerie() const {
  const TVendorSubArray* sa = SubArray();
  return sa != nullptr ? sa->NOptSerie() : 0;
}

double THWString::PNomPV_Str() const {
  const TVendorSubArray* sa = SubArray();
  if (sa == nullptr || !sa->HasModule()) return 0.0;
  // Module power in W times the optimizers in series times the modules on an optimizer input,
  // given in kW. With 400 W modules, 20 optimizers and 2 x 1 modules per input: 400 * 20 * 2 * 1 /
  // 1000 = 16 kW.
  return sa->ModulePNom() * sa->NOptSerie() * sa->OptIN_NModSerie() * sa->OptIN_NModParall() / 1000.0;
}

// The power of the whole inverter of the string's sub-array, not the string's share of it; that
// share is THWInverter::PNomACPerString.
double THWString::PNomInv() const {
  const TVendorSubArray* sa = SubArray();
  return sa != nullptr && sa->HasInverter() ? sa->InverterPNomConv() : 0.0;
}

// Returns -1 when the string is not attributed, which differs from 0, an existing inverter with no
// input in use.
int32_t THWString::NMPPTInInv() const {
  const THWInverter* inv = List != nullptr ? List->HWInverterByID(InverterID) : nullptr;
  return inv != nullptr ? inv->NMPPTUsed() : -1;
}

// First and second strings are both searched, so two strings on one input give the same number. -1
// means no inverter, or an inverter that does not list this string.
int32_t THWString::NoMPPTInInv() const {
  const THWInverter* inv = List != nullptr ? List->HWInverterByID(InverterID) : nullptr;
  if (inv == nullptr) return -1;
  for (int32_t i = 1; i <= 4; ++i)
    if (inv->HWStringsID[static_cast<size_t>(i)] == StringID || inv->HWStrings2ID[static_cast<size_t>(i)] == StringID)
      return i;
  return -1;
}

// ---- THWInverter ----

void THWInverter::ReadTagField(std::string& text) {
  // The saved form is the model, four first-string numbers, then four second-string numbers,
  // separated by commas. "M,1,2,0,0,5,0,0,0," puts strings 1 and 5 on input 1 and string 2 on
  // input 2. A model name containing a comma would shift the numbers that follow.
  int cursor = 0;
  auto next = [&] { return ExtractField(text, cursor, ','); };
  InverterModel = next();
  // Clearing both arrays first makes inputs missing from a short text empty, rather than leaving
  // them with what the object held before.
  HWStringsID.fill(0);
  HWStrings2ID.fill(0);
  auto number = [](const std::string& f) -> int32_t {
    const std::string t = TrimSpaces(f);
    if (t.empty()) return 0;
    const double v = ValR(t);
    // The bound keeps the conversion inside the 32-bit range, where an overflowing cast would be
    // undefined. Infinite, NaN or too large numbers become 0, that is, no string.
    return std::isfinite(v) && std::fabs(v) < 2.1e9 ? static_cast<int32_t>(v) : 0;
  };
  for (int32_t i = 1; i <= 4; ++i) HWStringsID[static_cast<size_t>(i)] = number(next());
  // Files written before second strings existed stop after the fourth number.
  if (cursor < static_cast<int>(text.size()))
    for (int32_t i = 1; i <= 4; ++i) HWStrings2ID[static_cast<size_t>(i)] = number(next());
  // The whole text is used up here, so nothing is left over for the caller to parse.
  text.clear();
}

// Must keep the field order that ReadTagField expects. The inverter's number is not part of the
// text; NewHWInverter gives it again from the position in the list.
std::string THWInverter::WriteTagField() {
  std::string s = InverterModel + ",";
  for (int32_t i = 1; i <= 4; ++i) s += std::to_string(HWStringsID[static_cast<size_t>(i)]) + ",";
  for (int32_t i = 1; i <= 4; ++i) s += std::to_string(HWStrings2ID[static_cast<size_t>(i)]) + ",";
  return s;
}

// The string numbers are copied as they are, so the target list must hold strings with the same
// numbers, as THWInverterList::CopyInst ensures by copying the strings too.
void THWInverter::CopyInst(const THWInverter* aSource, THWInverterList* aList) {
  List = aList;
  if (aSource == nullptr) return;
  NoInverter = aSource->NoInverter;
  InverterID = aSource->InverterID;
  InverterModel = aSource->InverterModel;
  OptimizerModel = aSource->OptimizerModel;
  HWStringsID = aSource->HWStringsID;
  HWStrings2ID = aSource->HWStrings2ID;
}

// Any aNoStr other than 1 selects the second string. Null covers an input out of range, an empty
// input and a number that no longer exists in the strings list.
THWString* THWInverter::HWString(int32_t aNoMPPT, int32_t aNoStr) const {
  if (!InRange(aNoMPPT) || List == nullptr) return nullptr;
  const int32_t id = aNoStr == 1 ? HWStringsID[static_cast<size_t>(aNoMPPT)] : HWStrings2ID[static_cast<size_t>(aNoMPPT)];
  return id > 0 ? List->HWStringByID(id) : nullptr;
}

int32_t THWInverter::GetNextID() const {
  int32_t m = 0;
  if (List != nullptr)
    for (int32_t k = 1; k <= List->NInverters(); ++k) m = std::max(m, List->HWInverter(k)->InverterID);
  return m + 1;
}

// An input counts when its first string exists and that string's sub-array still exists. A number
// left behind by a removed sub-array is therefore not counted.
int32_t THWInverter::NMPPTUsed() const {
  int32_t n = 0;
  for (int32_t i = 1; i <= 4; ++i)
    if (SubArrayID(i) > 0) ++n;
  return n;
}

// The first string is the condition for the second: an input holding just a second string counts
// as empty.
int32_t THWInverter::NStrPerMPPT(int32_t aNoMPPT) const {
  if (!InRange(aNoMPPT) || HWStringsID[static_cast<size_t>(aNoMPPT)] <= 0) return 0;
  return HWStrings2ID[static_cast<size_t>(aNoMPPT)] > 0 ? 2 : 1;
}

// The second string of an input is taken to have the power of the first. With 10 kW strings, two
// on input 1 and one on input 2, the result is 10 * 2 + 10 * 1 = 30 kW.
double THWInverter::PNomPV() const {
  double p = 0;
  for (int32_t i = 1; i <= 4; ++i)
    if (const THWString* s = HWString(i, 1)) p += s->PNomPV_Str() * NStrPerMPPT(i);
  return p;
}

// Read through the first string of input 1, so an inverter whose input 1 is empty has a power of 0
// even if other inputs are in use. CleanInverters closes such gaps.
double THWInverter::PNomACInv() const {
  const THWString* s = HWString(1, 1);
  return s != nullptr ? s->PNomInv() : 0.0;
}

// Shares the inverter's AC power among its strings in proportion to their PV power: a 10 kW string
// out of 30 kW on a 24 kW inverter gets 24 * 10 / 30 = 8 kW. The test on the total avoids dividing
// by zero.
double THWInverter::PNomACPerString(int32_t aNoMPPT) const {
  const THWString* s = HWString(aNoMPPT, 1);
  const double p = PNomPV();
  if (s == nullptr || p <= 1e-12) return 0.0;
  return PNomACInv() * s->PNomPV_Str() / p;
}

// PV power over AC power; 30 kW on 24 kW gives 1.25. An inverter without known AC power gives 0,
// which passes any upper limit.
double THWInverter::PNomRatio() const {
  const double ac = PNomACInv();
  return ac > 1e-9 ? PNomPV() / ac : 0.0;
}

// The test above 0 keeps empty inputs, whose SubArrayID is 0, from matching a request for
// sub-array 0.
bool THWInverter::HasSubArray(int32_t aSubArrayID) const {
  for (int32_t i = 1; i <= 4; ++i)
    if (SubArrayID(i) > 0 && SubArrayID(i) == aSubArrayID) return true;
  return false;
}

// Despite its name, aNoStr is an input number from 1 to 4. The sub-array is that of the input's
// first string, and the methods below inherit this reading.
TVendorSubArray* THWInverter::SubArray(int32_t aNoStr) const {
  const THWString* s = HWString(aNoStr, 1);
  return s != nullptr ? s->SubArray() : nullptr;
}

int32_t THWInverter::SubArrayID(int32_t aNoStr) const {
  const TVendorSubArray* sa = SubArray(aNoStr);
  return sa != nullptr ? sa->SubArrayID() : 0;
}

int32_t THWInverter::SubArrayNo(int32_t aNoStr) const {
  const TVendorSubArray* sa = SubArray(aNoStr);
  if (sa == nullptr || List == nullptr || List->MainArray == nullptr) return 0;
  return List->MainArray->NoSubArrayById(sa->SubArrayID());
}

std::string THWInverter::SAOptimizModel(int32_t aNoStr) const {
  const TVendorSubArray* sa = SubArray(aNoStr);
  return sa != nullptr && sa->HasOptimizer() ? sa->OptimizerModel() : std::string();
}

// Tells whether a second string fits on the input, assuming the first strings fill the rules'
// maximum of inputs and further second strings are given in input order.
bool THWInverter::Allows2ndString(int32_t aNoMPPT) const {
  const THWString* s = HWString(aNoMPPT, 1);
  if (s == nullptr || !s->IsSUN2000() || List == nullptr) return false;
  // The strings to expect are the maximum of first strings, this one, and the second strings on
  // earlier inputs. With 2 inputs, 10 kW strings, a 24 kW inverter and a limit of 1.4, input 1
  // gives 3 strings and 1.25, allowed; input 2, once input 1 is doubled, gives 4 and 1.67,
  // refused.
  int32_t n = List->NMPPTMaxPerInverter(InverterModel, s->OptimizerModel()) + 1;
  for (int32_t i = 1; i < aNoMPPT; ++i)
    if (HWStrings2ID[static_cast<size_t>(i)] > 0) ++n;
  const double ac = PNomACInv();
  // Without known AC power the ratio is made huge, so that the second string is refused rather
  // than let through by a division by zero.
  const double ratio = ac > 1e-9 ? s->PNomPV_Str() * n / ac : 1e9;
  const bool ok = List->PNomRatioLim >= ratio;
  WriteLogMsg("Inverter " + std::to_string(InverterID) + ", input " + std::to_string(aNoMPPT) + ", NStr = " +
                  std::to_string(n) + ", PNomRatio = " + ReStr(ratio, 0, 3) + ", PNomRatioLim = " +
                  ReStr(List->PNomRatioLim, 0, 3) + (ok ? ": allowed" : ": refused"),
              "THWInverter", "Allows2ndString", ltDev);
  return ok;
}

// Without aLimits only the models and the rules' approval of the pair decide. With it, the number
// of optimizers in series and the power of one string must also lie within the rules.
bool THWInverter::IsSubArraySuited(const TVendorSubArray* aSubArray, bool aLimits) const {
  if (aSubArray == nullptr || !aSubArray->HasInverter() || List == nullptr) return false;
  if (!SameModel(aSubArray->InverterModel(), InverterModel)) return false;
  if (List->isAllowed(aSubArray) != 2) return false;
  if (!aLimits) return true;
  if (!aSubArray->HasOptimizer()) return false;
  const std::string opt = aSubArray->OptimizerModel();
  const int32_t n = aSubArray->NOptSerie();
  if (n < List->NOptMinPerString(InverterModel, opt) || n > List->NOptMaxPerString(InverterModel, opt)) return false;
  // One string's power (W) against the string limit of the rules.
  const double pString = aSubArray->ModulePNom() * n * aSubArray->OptIN_NModSerie() * aSubArray->OptIN_NModParall();
  const double maxP = List->MaxPowerPerString(InverterModel, opt);
  // A power limit of 0 is read as no limit.
  return maxP <= 1e-9 || pString <= maxP;
}

// Two passes, so that a string power too high on any input is reported before a wrong number of
// optimizers on another. The first finding ends the check, and second strings are not looked at
// separately.
tErrorRec THWInverter::VerifInvInputs() const {
  tErrorRec rec;
  if (List == nullptr) return rec;
  for (int32_t i = 1; i <= 4; ++i) {
    const THWString* s = HWString(i, 1);
    if (s == nullptr) continue;
    const double maxP = List->MaxPowerPerString(InverterModel, SAOptimizModel(i));
    // PNomPV_Str is in kW and the limit of the rules in W, hence the factor.
    const double p = s->PNomPV_Str() * 1000;
    if (p > maxP) {
      const TVendorSubArray* sa = s->SubArray();
      rec.SetError(efSAO_SEStringPowerHigh, {}, sa ? sa->Comment() : std::string(), ReStr(p, 0, 0) + " W",
                   ReStr(maxP, 0, 0) + " W");
      return rec;
    }
  }
  // The optimizers per string against the limits of the rules.
  for (int32_t i = 1; i <= 4; ++i) {
    const THWString* s = HWString(i, 1);
    if (s == nullptr) continue;
    const std::string opt = SAOptimizModel(i);
    const int32_t n = s->NOptSerie(), lo = List->NOptMinPerString(InverterModel, opt),
                  hi = List->NOptMaxPerString(InverterModel, opt);
    // A maximum of 0 means there is no range to check against. With limits of 6 to 24, 5
    // optimizers are reported against 6 and 25 against 24.
    if (hi > 0 && (n < lo || n > hi)) {
      // The message states the limit passed; the sub-array it concerns goes in the context.
      if (n > hi)
        rec.SetError(efSAO_NOpt_GT_NOptMax, {}, std::to_string(hi));
      else
        rec.SetError(efSAO_NOpt_LT_NOptMin, {}, std::to_string(lo));
      if (const TVendorSubArray* sa = s->SubArray()) rec.EContext = T("SubArrayXX", {sa->Comment()});
      return rec;
    }
  }
  return rec;
}

// ---- THWInverterList ----

THWInverterList::THWInverterList(TVendorArray* aParent) : MainArray(aParent) {
  // The global parameter only provides the start value; CopyInst and a tag read from a file
  // replace it with the design's own limit.
  PNomRatioLim = GlobalParams().GetVal(pi_HuaweiPNomRatioLim, 1.4);
}

THWInverterList::~THWInverterList() = default;

std::unique_ptr<TTaggedObject> THWInverterList::NewInstance() const { return std::make_unique<THWInverterList>(); }

void THWInverterList::SetTagList(int aOptions) {
  TTaggedObject::SetTagList(aOptions);
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  l.AddNew<TTagInteger>("NManualModif", &NManualModif, ind);
  l.AddNew<TTagReal>("PNomRatioLim", &PNomRatioLim, ind, 0, 3, 4, 1.0);
  // The strings list has no tag of its own. The inverters' texts hold string numbers only, and the
  // strings themselves have to be derived again from the sub-arrays.
  l.AddNew<TTagListObjects>("HWInvInputsList", &HWInvList, ind, 0, toHWInverter, this);
}

int THWInverterList::Write(TDOSStr& S) {
  // Renumbers the strings just before saving, so that the saved numbers are the ones
  // CreateHWStringsList assigns when it rebuilds the list from the same sub-arrays. Without this
  // step, numbers from an edited list could point to other strings.
  ReCreateHWStringsList();
  return TTaggedObject::Write(S);
}

// The source must be another list: ClearAll runs before the copying and would empty a list copied
// onto itself. The copied strings keep their sub-array numbers, which are resolved in aMainArray
// from then on.
void THWInverterList::CopyInst(const THWInverterList& aSource, TVendorArray* aMainArray) {
  MainArray = aMainArray;
  NManualModif = aSource.NManualModif;
  // The limit is part of the design: a copy (a parallel run, a dialog's working copy) keeps it.
  PNomRatioLim = aSource.PNomRatioLim;
  HWRulesListLines = aSource.HWRulesListLines;
  ClearAll();
  for (const auto& s : aSource.HWStringsList) {
    auto c = std::make_unique<THWString>(this);
    c->CopyInst(s.get(), this);
    HWStringsList.push_back(std::move(c));
  }
  for (int32_t k = 1; k <= aSource.NInverters(); ++k) {
    auto c = std::make_unique<THWInverter>(this);
    c->CopyInst(aSource.HWInverter(k), this);
    HWInvList.push_back(std::move(c));
  }
}

// Returns 0 for equal lists, otherwise a set of bits telling what differs; 24 means that both
// inverter numbers (8) and models (16) differ. Inverters are compared by position, and strings by
// count only.
uint32_t THWInverterList::isEqual(const THWInverterList* o) const {
  if (o == nullptr) return 1u;
  uint32_t d = 0;
  if (NStrings() != o->NStrings()) d |= 2u;
  // Leaves at once, because the pairwise comparison below would run past the end of the shorter
  // list.
  if (NInverters() != o->NInverters()) return d | 4u;
  for (int32_t k = 1; k <= NInverters(); ++k) {
    const THWInverter &a = *HWInverter(k), &b = *o->HWInverter(k);
    if (a.InverterID != b.InverterID) d |= 8u;
    if (a.InverterModel != b.InverterModel) d |= 16u;
    if (a.HWStringsID != b.HWStringsID) d |= 32u;
    if (a.HWStrings2ID != b.HWStrings2ID) d |= 64u;
  }
  return d;
}

// Takes a position from 1 to the count, not a string number; the two part ways as soon as the list
// is sorted. HWStringByID looks up by number.
THWString* THWInverterList::StringAt(int32_t aIndex) const {
  return aIndex >= 1 && aIndex <= NStrings() ? HWStringsList[static_cast<size_t>(aIndex - 1)].get() : nullptr;
}

THWInverter* THWInverterList::HWInverter(int32_t aIndex) const {
  if (aIndex < 1 || aIndex > NInverters()) return nullptr;
  return static_cast<THWInverter*>(HWInvList[static_cast<size_t>(aIndex - 1)].get());
}

// The list keeps ownership and the returned pointer lasts until the inverter is removed. Number
// and model are left for the caller to set.
THWInverter* THWInverterList::AddInverter() {
  auto inv = std::make_unique<THWInverter>(this);
  THWInverter* raw = inv.get();
  HWInvList.push_back(std::move(inv));
  return raw;
}

// Builds one unattributed string for each declared string of the Huawei sub-arrays. Two sub-arrays
// with 3 and 2 strings give numbers 1 to 3 and 4 to 5. The old strings are destroyed, so pointers
// to them become invalid, and the inverters keep their former string numbers.
tErrorRec THWInverterList::CreateHWStringsList() {
  ClearHWStringsList();
  if (MainArray == nullptr) return {};
  for (int32_t k = 1; k <= MainArray->NSubArrays(); ++k) {
    TVendorSubArray* sa = MainArray->SubArray(k);
    if (sa == nullptr || !sa->IsHuawei()) continue;
    for (int32_t n = 1; n <= sa->NStringCh(); ++n) {
      auto s = std::make_unique<THWString>(this);
      s->StringID = NStrings() + 1;
      s->SubArrayID = sa->SubArrayID();
      s->NoStringInSub = n;
      // -1 marks a string as free. CreateHWInverterList accepts exactly this value in its
      // candidates.
      s->InverterID = -1;
      HWStringsList.push_back(std::move(s));
    }
    sa->SetMultiMPPT(false);
  }
  WriteLogMsg(DisplayStr(1), "THWInverterList", "CreateHWStringsList", ltDev);
  return {};
}

// Brings strings that can share an inverter next to each other, the largest inverters first. Only
// positions change; the string numbers stay, so references from inverters remain valid.
tErrorRec THWInverterList::SortHWStringsList() {
  auto& l = HWStringsList;
  if (l.size() < 2) return {};
  // The stable sort keeps strings of equal inverter power in sub-array order, which makes the
  // resulting inverters reproducible.
  std::stable_sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a->PNomInv() > b->PNomInv(); });
  // Within a group of equal inverter power, the strings of one inverter model are brought together.
  for (int pass = 0; pass < 1000; ++pass) {
    bool moved = false;
    std::string group = UpperCaseStr(TrimSpaces(l[0]->InverterModel()));
    for (size_t k = 1; k < l.size(); ++k) {
      const std::string model = UpperCaseStr(TrimSpaces(l[k]->InverterModel()));
      // A drop in power of more than 1 % opens a new group. Smaller differences count as equal
      // power.
      if (l[k - 1]->PNomInv() > 1.01 * l[k]->PNomInv()) {
        group = model;
        continue;
      }
      if (model.find(group) != std::string::npos) continue;
      for (size_t j = k + 1; j < l.size(); ++j)
        if (UpperCaseStr(TrimSpaces(l[j]->InverterModel())).find(group) != std::string::npos) {
          std::swap(l[k], l[j]);
          moved = true;
          break;
        }
    }
    if (!moved) break;
  }
  WriteLogMsg("After Inverter ordering\r\n" + DisplayStr(1), "THWInverterList", "SortHWStringsList OUT", ltDev);
  return {};
}

// Opens an inverter for the first string without one, then fills it from the later strings: first
// one per input, then second strings where allowed. The strings must come fresh from
// CreateHWStringsList, because a string still carrying an old inverter number is never picked as a
// candidate.
tErrorRec THWInverterList::CreateHWInverterList() {
  ClearHWInvList();
  for (size_t k = 0; k < HWStringsList.size(); ++k) {
    THWString& s = *HWStringsList[k];
    // Strings already placed by an earlier turn of this loop are passed over.
    if (HWInverterByID(s.InverterID) != nullptr) continue;
    s.InverterID = -1;
    THWInverter& inv = *AddInverter();
    inv.NoInverter = inv.InverterID = NInverters();
    inv.InverterModel = s.InverterModel();
    inv.OptimizerModel = s.OptimizerModel();
    // The starting string takes input 1 without any ratio test, so even a string too strong for
    // the limit gets an inverter. VerifHWInverters reports that case later.
    inv.HWStringsID[1] = s.StringID;
    s.InverterID = inv.InverterID;
    const int32_t nMax = NMPPTMaxPerInverter(inv.InverterModel, inv.OptimizerModel);
    int32_t j = 1, kk = 1;
    const TVendorSubArray* sa = s.SubArray();
    // The limit is taken for the maximum number of inputs, clamped to the 1 to 4 for which the
    // rules have ratios.
    const double limit = DC_AC_RatioMax(sa ? sa->InverterModel() : std::string(), sa ? sa->OptimizerModel() : std::string(),
                                        std::clamp(nMax, 1, 4));
    for (size_t t = k + 1; t < HWStringsList.size(); ++t) {
      THWString& c = *HWStringsList[t];
      // Strings may share an inverter when they are free, use the same inverter model and differ
      // by at most 2 kW from the first string. VerifHWInverters applies the same spread of 2 kW.
      if (c.InverterID != -1 || !SameModel(c.InverterModel(), s.InverterModel()) ||
          std::fabs(c.PNomPV_Str() - s.PNomPV_Str()) > 2.0)
        continue;
      ++j;
      // The ratio as it would be with the candidate added. The floor of 1 avoids dividing by zero
      // for an inverter without power.
      const double ratio = (inv.PNomPV() + c.PNomPV_Str()) / std::max(inv.PNomACInv(), 1.0);
      // While first strings are being placed, j advances for a refused candidate too, so an input
      // can stay empty; CleanInverters closes such gaps.
      if (j <= nMax) {
        if (j <= 4 && ratio < limit) {
          inv.HWStringsID[static_cast<size_t>(j)] = c.StringID;
          c.InverterID = inv.InverterID;
        }
        continue;
      }
      // Second strings go to inputs 1, 2 and so on. With 2 inputs, a 30 kW inverter, a limit of
      // 1.4 and four 10 kW strings, the third gives 30 / 30 = 1.0 and joins input 1, the fourth
      // gives 40 / 30 = 1.33 and joins input 2; a fifth finds kk = 3 above 2 and ends this
      // inverter.
      if (!s.IsSUN2000() || kk > nMax || kk > 4 || ratio > limit) break;
      inv.HWStrings2ID[static_cast<size_t>(kk)] = c.StringID;
      c.InverterID = inv.InverterID;
      ++kk;
    }
  }
  WriteLogMsg("Inverter creation\r\n" + DisplayStr(3), "THWInverterList", "CreateHWInverterList", ltDev);
  return {};
}

// Restores the link from strings to inverters out of the inverters' string numbers, renumbering
// the inverters by position. The strings must be unattributed beforehand, since a positive
// inverter number is taken as a second reference to the same string.
tErrorRec THWInverterList::SetIDHWInverterList() {
  tErrorRec rec;
  for (int32_t k = 1; k <= NInverters(); ++k) {
    THWInverter& inv = *HWInverter(k);
    inv.NoInverter = inv.InverterID = k;
    const THWString* s1 = inv.HWString(1, 1);
    inv.OptimizerModel = s1 != nullptr ? s1->OptimizerModel() : std::string();
    for (int32_t i = 1; i <= 4; ++i)
      for (int32_t n : {1, 2}) {
        THWString* s = inv.HWString(i, n);
        if (s == nullptr) continue;
        if (s->InverterID > 0) {
          rec.SetError(efGEN_Err, {}, "HWString #" + std::to_string(s->StringID) + "referenced twice in the inverters");
          // The string stays with the inverter that claimed it first; the loop goes on so that the
          // remaining strings still get their inverter.
          continue;
        }
        s->InverterID = inv.InverterID;
      }
  }
  return rec;
}

// Renews the strings from the sub-arrays while keeping the attribution. A string is recognized by
// its sub-array and its number within it, which survive the renumbering: if the second string of a
// sub-array goes from number 5 to 4, the inverter's 5 becomes 4.
void THWInverterList::ReCreateHWStringsList() {
  std::vector<std::unique_ptr<THWString>> kept;
  for (const auto& s : HWStringsList) {
    // Copies are needed because CreateHWStringsList destroys the originals, and with them the old
    // numbers and inverters.
    auto c = std::make_unique<THWString>(this);
    c->CopyInst(s.get(), this);
    kept.push_back(std::move(c));
  }
  CreateHWStringsList();
  SortHWStringsList();
  for (int32_t k = 1; k <= NInverters(); ++k) {
    THWInverter& inv = *HWInverter(k);
    for (int32_t i = 1; i <= 4; ++i)
      for (int32_t* id : {&inv.HWStringsID[static_cast<size_t>(i)], &inv.HWStrings2ID[static_cast<size_t>(i)]}) {
        if (*id <= 0) continue;
        const THWString* old = nullptr;
        // The old number is searched among the copies, never in the new list, where the same
        // number may already belong to another string.
        for (const auto& c : kept)
          if (c->StringID == *id) old = c.get();
        if (old == nullptr) {
          WriteLogMsg("HWStringsID[lNoStrID] = " + std::to_string(*id) + " not fount in the data",
                      "THWInverterList", "ReCreateHWStringsList", ltErr);
          continue;
        }
        const int32_t oldSA = old->SubArrayID, oldNo = old->NoStringInSub, oldInv = old->InverterID;
        for (const auto& n : HWStringsList)
          if (n->SubArrayID == oldSA && n->NoStringInSub == oldNo) {
            *id = n->StringID;
            // The rebuilt strings start unattributed, so the former inverter number has to be
            // handed over here.
            n->InverterID = oldInv;
          }
      }
  }
}

// Removes strings without an inverter, then any beyond the number the sub-arrays declare. Call it
// after the attribution: on a fresh list, where no string has an inverter yet, it would remove
// everything.
tErrorRec THWInverterList::CleanHWStringsList() {
  tErrorRec rec;
  int32_t total = 0;
  if (MainArray != nullptr)
    for (int32_t k = 1; k <= MainArray->NSubArrays(); ++k)
      if (const TVendorSubArray* sa = MainArray->SubArray(k); sa != nullptr && sa->IsHuawei()) total += sa->NStringCh();
  WriteLogMsg("lNStrTot = " + std::to_string(total) + "  from subArrays\r\nHWStringsList.Count = " +
                  std::to_string(NStrings()) + "\r\n" + DisplayStr(3),
              "THWInverterList", "CleanHWStrings IN", ltDev);
  std::erase_if(HWStringsList, [](const auto& s) { return s->InverterID <= 0; });
  WriteLogMsg("After suppressing strings not assigned to inverter\r\n" + DisplayStr(3), "THWInverterList",
              "CleanHWStrings B", ltDev);
  while (NStrings() > total) {
    rec.SetError(efSAO_NoAssignedString, {}, std::to_string(HWStringsList.back()->SubArrayID));
    WriteLogMsg(rec.EMessage + "\r\n" + DisplayStr(3), "THWInverterList", "CleanHWStrings C", ltErr);
    HWStringsList.pop_back();
    WriteLogMsg("After exceeding strings suppression (should never arise ?\?\?) \r\n" + DisplayStr(3),
                "THWInverterList", "CleanHWStrings D", ltDev);
  }
  // Strings are numbered again within their sub-array, in list order, to close the holes left by
  // removals: remaining numbers 1 and 3 become 1 and 2. After an excess was reported the numbers
  // are left alone.
  if (rec.HasNoErrorOrWarning()) {
    std::vector<std::pair<int32_t, int32_t>> counts;
    for (auto& s : HWStringsList) {
      auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == s->SubArrayID; });
      if (it == counts.end()) {
        counts.emplace_back(s->SubArrayID, 0);
        it = counts.end() - 1;
      }
      s->NoStringInSub = ++it->second;
    }
  }
  WriteLogMsg("After clean, error = " + rec.EMessage + "\r\n" + DisplayStr(3), "THWInverterList", "CleanHWStrings OUT",
              ltDev);
  return rec;
}

// Moves used inputs down over empty ones, an input's two strings together: first strings 5, 0, 7,
// 0 become 5, 7, 0, 0. This matters because the AC power and the optimizer used for the ratio
// limits are read from input 1.
tErrorRec THWInverterList::CleanInverters() {
  for (int32_t k = 1; k <= NInverters(); ++k) {
    THWInverter& inv = *HWInverter(k);
    bool moved = true;
    while (moved) {
      moved = false;
      for (size_t i = 1; i <= 3; ++i)
        if (inv.HWStringsID[i] == 0 && inv.HWStringsID[i + 1] > 0) {
          inv.HWStringsID[i] = inv.HWStringsID[i + 1];
          inv.HWStrings2ID[i] = inv.HWStrings2ID[i + 1];
          inv.HWStringsID[i + 1] = 0;
          inv.HWStrings2ID[i + 1] = 0;
          moved = true;
        }
    }
  }
  return {};
}

// Makes the attribution the reference and overwrites the sub-arrays' numbers of strings, inputs
// and inverters with what the list holds. A Huawei sub-array absent from the inverters ends up
// with 0 for all three.
tErrorRec THWInverterList::UpDateSubArrays() {
  tErrorRec rec = CleanInverters();
  if (MainArray == nullptr) return rec;
  for (int32_t k = 1; k <= MainArray->NSubArrays(); ++k) {
    TVendorSubArray* sa = MainArray->SubArray(k);
    if (sa == nullptr || sa->OptimizerType() != opHuawei) continue;
    const int32_t id = sa->SubArrayID();
    sa->SetNStringCh(NStrAttribPerSubarray(id));
    sa->SetNInvMPPT(NMPPTDefOneSubArray(id));
    sa->SetNInverter(NInvConcInSubArray(id));
  }
  return rec;
}

// Updates the displayed position only. InverterID must not change here, because the strings refer
// to it.
void THWInverterList::UpdateNoInverters() {
  for (int32_t k = 1; k <= NInverters(); ++k) HWInverter(k)->NoInverter = k;
}

// ---- Look-ups ----

THWString* THWInverterList::HWStringByID(int32_t aID) const {
  // 0 and -1 are markers for no string, so they never match an entry.
  if (aID <= 0) return nullptr;
  for (const auto& s : HWStringsList)
    if (s->StringID == aID) return s.get();
  return nullptr;
}

THWString* THWInverterList::HWStringBySubA_InvID(int32_t aSubArrID, int32_t aInvID) const {
  for (const auto& s : HWStringsList)
    if (s->SubArrayID == aSubArrID && s->InverterID == aInvID) return s.get();
  return nullptr;
}

// Returns a free string of the sub-array, adding one if there is none. The caller has to set its
// InverterID, otherwise the next call returns the same string again.
THWString* THWInverterList::NextStringAvailable(int32_t aSubArrayID) {
  for (const auto& s : HWStringsList)
    if (s->SubArrayID == aSubArrayID && s->InverterID <= 0) return s.get();
  auto s = std::make_unique<THWString>(this);
  // The number is taken before the string joins the list, from those already there. NoStringInSub
  // is not set here; CleanHWStringsList numbers it later.
  s->StringID = s->GetNextID();
  s->SubArrayID = aSubArrayID;
  s->InverterID = -1;
  HWStringsList.push_back(std::move(s));
  return HWStringsList.back().get();
}

THWInverter* THWInverterList::HWInverterByID(int32_t aID) const {
  for (int32_t k = 1; k <= NInverters(); ++k)
    if (HWInverter(k)->InverterID == aID) return HWInverter(k);
  return nullptr;
}

// Looks at first strings only, so the number of a second string gives null. Pass a positive
// number: 0 would match the first inverter that has an empty input.
THWInverter* THWInverterList::HWInverterByStringID(int32_t aHWStringID) const {
  for (int32_t k = 1; k <= NInverters(); ++k)
    for (size_t i = 1; i <= 4; ++i)
      if (HWInverter(k)->HWStringsID[i] == aHWStringID) return HWInverter(k);
  return nullptr;
}

// Numbers the sub-array's inputs in list order across inverters. If it holds inputs 1 and 2 of the
// first inverter and input 1 of the second, its third input yields the second inverter with
// bNoMPPTInv = 1. bNoMPPTInv is 0 when nothing is found.
THWInverter* THWInverterList::HWInverterBySubArray_MPPT(int32_t aSubArrayID, int32_t aNoMPPTInSA,
                                                         int32_t& bNoMPPTInv) const {
  bNoMPPTInv = 0;
  int32_t n = 0;
  for (int32_t k = 1; k <= NInverters(); ++k)
    for (int32_t i = 1; i <= 4; ++i) {
      const THWString* s = HWInverter(k)->HWString(i, 1);
      if (s == nullptr || s->SubArrayID != aSubArrayID) continue;
      if (++n == aNoMPPTInSA) {
        bNoMPPTInv = i;
        return HWInverter(k);
      }
    }
  return nullptr;
}

// Searches by the string's number within its sub-array, on first and second strings alike, so it
// depends on NoStringInSub being up to date.
THWInverter* THWInverterList::HWInverterBySubArray_Str(int32_t aSubArrayID, int32_t aNoStrInSA,
                                                        int32_t& bNoMPPTInv) const {
  bNoMPPTInv = 0;
  for (int32_t k = 1; k <= NInverters(); ++k)
    for (int32_t i = 1; i <= 4; ++i)
      for (int32_t n : {1, 2}) {
        const THWString* s = HWInverter(k)->HWString(i, n);
        if (s != nullptr && s->SubArrayID == aSubArrayID && s->NoStringInSub == aNoStrInSA) {
          bNoMPPTInv = i;
          return HWInverter(k);
        }
      }
  return nullptr;
}

// Counts inputs by the sub-array number stored in the first string, whether or not that sub-array
// still exists. NMPPTDefOneSubArray counts an input only if the sub-array can be found.
int32_t THWInverterList::NMPPTPerSubArray(int32_t aSubArrayID) const {
  int32_t n = 0;
  for (int32_t k = 1; k <= NInverters(); ++k)
    for (int32_t i = 1; i <= 4; ++i)
      if (const THWString* s = HWInverter(k)->HWString(i, 1); s != nullptr && s->SubArrayID == aSubArrayID) ++n;
  return n;
}

int32_t THWInverterList::NMPPTDefOneSubArray(int32_t aSubArrayID) const {
  int32_t n = 0;
  for (int32_t k = 1; k <= NInverters(); ++k)
    for (int32_t i = 1; i <= 4; ++i)
      if (HWInverter(k)->SubArrayID(i) > 0 && HWInverter(k)->SubArrayID(i) == aSubArrayID) ++n;
  return n;
}

// Judged by the inverter that holds the sub-array's string number 1; when that string is not
// attributed, 2 inputs are assumed.
int32_t THWInverterList::NMPPTUsedPerInverter(int32_t aSubArrayID) const {
  int32_t input = 0;
  const THWInverter* inv = HWInverterBySubArray_Str(aSubArrayID, 1, input);
  return inv != nullptr ? inv->NMPPTUsed() : 2;
}

// A second string is credited to the sub-array of the input's first string. Two inputs, one of
// them doubled, give 3 strings.
int32_t THWInverterList::NStrAttribPerSubarray(int32_t aSubArrayID) const {
  int32_t n = 0;
  for (int32_t k = 1; k <= NInverters(); ++k)
    for (int32_t i = 1; i <= 4; ++i)
      if (const THWString* s = HWInverter(k)->HWString(i, 1); s != nullptr && s->SubArrayID == aSubArrayID)
        n += HWInverter(k)->NStrPerMPPT(i);
  return n;
}

int32_t THWInverterList::NStringsDefOneSubArray(int32_t aSubArrayID) const {
  return static_cast<int32_t>(
      std::count_if(HWStringsList.begin(), HWStringsList.end(), [&](const auto& s) { return s->SubArrayID == aSubArrayID; }));
}

// Counts an inverter fully even when it is shared with other sub-arrays; NInvTotPerSubArray gives
// the fractional count.
int32_t THWInverterList::NInvConcInSubArray(int32_t aSubArrayID) const {
  int32_t n = 0;
  for (int32_t k = 1; k <= NInverters(); ++k)
    if (HWInverter(k)->HasSubArray(aSubArrayID)) ++n;
  return n;
}

// Divides a shared inverter by its occupied inputs: a sub-array with 3 of 4 adds 0.75 and one with
// the remaining input adds 0.25, so that the sub-arrays' sums add up to the inverters in use.
double THWInverterList::NInvTotPerSubArray(int32_t aSubArrayID) const {
  double t = 0;
  for (int32_t k = 1; k <= NInverters(); ++k) {
    int32_t j = 0, i = 0;
    for (int32_t m = 1; m <= 4; ++m) {
      const THWString* s = HWInverter(k)->HWString(m, 1);
      if (s == nullptr) continue;
      (s->SubArrayID == aSubArrayID ? j : i) += 1;
    }
    if (j >= 1) t += static_cast<double>(j) / (i + j);
  }
  return t;
}

// Returns a position in the list from 1, not a string number, and 0 when there is none.
int32_t THWInverterList::NoFirstStringWithSAID(int32_t aSubArrayID) const {
  if (aSubArrayID <= 0) return 0;
  for (int32_t k = 1; k <= NStrings(); ++k)
    if (StringAt(k)->SubArrayID == aSubArrayID) return k;
  return 0;
}

int32_t THWInverterList::NoFreeStringWithSAID(int32_t aSubArrayID) const {
  if (aSubArrayID <= 0) return 0;
  for (int32_t k = 1; k <= NStrings(); ++k)
    if (StringAt(k)->SubArrayID == aSubArrayID && StringAt(k)->InverterID == 0) return k;
  return 0;
}

// Numbers a string across the whole array. If the first sub-array declares 3 strings, and the
// second has two strings on input 1 and one on input 2 of inverter 1, then inverter 1, input 2
// gives 1 + 3 + 2 = 6. The result is 0 for an empty input.
int32_t THWInverterList::NoStringInMainArray(int32_t aNoInverter, int32_t aNoMPPT) const {
  const THWInverter* inv = HWInverter(aNoInverter);
  const THWString* first = inv != nullptr ? inv->HWString(aNoMPPT, 1) : nullptr;
  if (first == nullptr || MainArray == nullptr) return 0;
  const int32_t id = first->SubArrayID;
  int32_t n = 1;
  for (int32_t k = 1; k < MainArray->NoSubArrayById(id); ++k)
    if (const TVendorSubArray* sa = MainArray->SubArray(k)) n += sa->NStringCh();
  // Then the sub-array's strings, first and second, on the inputs before this one: every input of the inverters
  // before it in the list (whose order NoInverter follows), then its own inputs before aNoMPPT. An input's two
  // strings so take two numbers, and the next input starts after both.
  const auto onInputs = [id](const THWInverter& aInv, int32_t aInputs) {
    int32_t c = 0;
    for (int32_t i = 1; i <= aInputs; ++i)
      for (int32_t j = 1; j <= 2; ++j)
        if (const THWString* s = aInv.HWString(i, j); s != nullptr && s->SubArrayID == id) ++c;
    return c;
  };
  for (int32_t k = 1; k < aNoInverter; ++k) n += onInputs(*HWInverter(k), 4);
  return n + onInputs(*inv, aNoMPPT - 1);
}

double THWInverterList::PNomPVTotSubArray(int32_t aSubArrayID) const {
  double p = 0;
  for (const auto& s : HWStringsList)
    if (s->SubArrayID == aSubArrayID) p += s->PNomPV_Str();
  return p;
}

double THWInverterList::PNomACTotSubArray(int32_t aSubArrayID) const {
  // Before any inverter is defined, the power follows from the inputs the sub-array declares: 3
  // inputs on a 20 kW inverter with 2 inputs count as 20 * 3 / 2 = 30 kW.
  if (NInverters() == 0) {
    const TVendorSubArray* sa = MainArray != nullptr ? MainArray->SubArrayById(aSubArrayID) : nullptr;
    if (sa == nullptr || !sa->HasInverter() || sa->InverterNbMPPT() <= 0) return 0.0;
    return sa->InverterPNomConv() * sa->NInvMPPT() / sa->InverterNbMPPT();
  }
  double p = 0;
  for (int32_t k = 1; k <= NInverters(); ++k)
    for (int32_t i = 1; i <= 4; ++i) {
      const THWInverter& inv = *HWInverter(k);
      const THWString* s = inv.HWString(i, 1);
      if (s == nullptr || s->SubArrayID != aSubArrayID) continue;
      p += inv.PNomACPerString(i);
      // A second string of the same sub-array receives the same share as the first, in line with
      // PNomPV, which gives both the same power.
      if (const THWString* s2 = inv.HWString(i, 2); s2 != nullptr && s2->SubArrayID == aSubArrayID)
        p += inv.PNomACPerString(i);
    }
  return p;
}

// ---- Rules ----

tErrorRec THWInverterList::ReadHWRules() { return ReadHWRulesFrom(RulesFilePath(kFileName)); }

// Keeps the lines beginning with "SUN" and drops the rest. If the file cannot be read, the rules
// already loaded stay in place; a file with fewer than 30 such lines replaces them but is reported
// as an error.
tErrorRec THWInverterList::ReadHWRulesFrom(const std::string& aPath) {
  std::vector<std::string> lines;
  tErrorRec rec = ReadRulesLines(aPath, [&](const std::string& l) {
    if (l.compare(0, 3, "SUN") == 0) lines.push_back(l);
  });
  if (rec.NotEmpty()) return rec;
  HWRulesListLines = std::move(lines);
  if (HWRulesListLines.size() < 30)
    rec.SetError(efIOF_ErrorReadingFile, {}, kFileName, "only " + std::to_string(HWRulesListLines.size()) + " lines read");
  return rec;
}

// Gives the optimizer's kind as one bit, to be tested against the mask in field 3 of a rules line.
// A 450 or 600 model is 1 with "P2" in its name and 2 without; an 1100 or 1300 model is 4. 0
// matches no line.
int32_t THWInverterList::OptKindCode(const std::string& aOptimizerModel) {
  if (RulesContains(aOptimizerModel, "450") || RulesContains(aOptimizerModel, "600"))
    return RulesContains(aOptimizerModel, "P2") ? 1 : 2;
  if (RulesContains(aOptimizerModel, "1100") || RulesContains(aOptimizerModel, "1300")) return 4;
  return 0;
}

std::string THWInverterList::GetLine(const std::string& aInverterModel, const std::string& aOptimizerModel) {
  // Without lines the file is read again, so that a rules file installed meanwhile is found.
  if (HWRulesListLines.empty() && ReadHWRules().HasErrorOrWarning()) return {};
  const int32_t code = OptKindCode(aOptimizerModel);
  // The first matching line wins, so the order of the rules file matters. The inverter model has
  // to contain field 1 of the line, and the kinds must overlap: a mask of 6 accepts codes 2 and 4
  // but not 1.
  for (const std::string& l : HWRulesListLines)
    if (RulesContains(aInverterModel, RulesField(l, 1)) && (RulesFieldInt(l, 3) & code & 7) != 0) return l;
  return {};
}

// The inverter and the optimizer come as their commercial identity: the vendor lists see components through
// TRulesComponent only, never the component classes, which the array objects own.
std::string THWInverterList::GetLine(const TRulesComponent* aInverter, const TRulesComponent* aOptimizer) {
  // A missing component becomes an empty model name, which for the optimizer gives kind 0 and
  // therefore no line.
  return GetLine(aInverter ? aInverter->Model : std::string(), aOptimizer ? aOptimizer->Model : std::string());
}

std::string THWInverterList::GetLine(const TVendorSubArray* aSubArray) {
  if (aSubArray == nullptr) return {};
  return GetLine(aSubArray->HasInverter() ? aSubArray->InverterModel() : std::string(),
                 aSubArray->HasOptimizer() ? aSubArray->OptimizerModel() : std::string());
}

// 1 means that no rule covers the pair, 2 that it is allowed. The overload for a sub-array adds 0
// when the inverter or the optimizer is still undefined, so callers must compare with 2 rather
// than test for non-zero.
int32_t THWInverterList::isAllowed(const std::string& aInverterModel, const std::string& aOptimizerModel) {
  return GetLine(aInverterModel, aOptimizerModel).empty() ? 1 : 2;
}

int32_t THWInverterList::isAllowed(const TVendorSubArray* aSubArray) {
  if (aSubArray == nullptr || !aSubArray->HasInverter() || !aSubArray->HasOptimizer()) return 0;
  return isAllowed(aSubArray->InverterModel(), aSubArray->OptimizerModel());
}

// These readers search the rules line again at each call, and the last argument is the number of
// the field in that line.
int32_t THWInverterList::NOptMinPerString(const std::string& i, const std::string& o) {
  return RulesFieldInt(GetLine(i, o), 4);
}
int32_t THWInverterList::NOptMaxPerString(const std::string& i, const std::string& o) {
  return RulesFieldInt(GetLine(i, o), 5);
}
int32_t THWInverterList::NMPPTMinPerInverter(const std::string& i, const std::string& o) {
  return RulesFieldInt(GetLine(i, o), 6);
}
// The 2 and 7 are field numbers, not limits: for optimizers with "SUN" in their name the number of
// inputs is read from field 2 of the line, for others from field 7.
int32_t THWInverterList::NMPPTMaxPerInverter(const std::string& i, const std::string& o) {
  return RulesFieldInt(GetLine(i, o), RulesContains(o, "SUN") ? 2 : 7);
}
double THWInverterList::MaxPowerPerString(const std::string& i, const std::string& o) {
  return RulesFieldReal(GetLine(i, o), 8);
}
double THWInverterList::MaxVoltagePerString(const std::string& i, const std::string& o) {
  return RulesFieldReal(GetLine(i, o), 9);
}

double THWInverterList::DC_AC_RatioMin(const std::string& i, const std::string& o, int32_t aNMPPT) {
  // The rules give limits for 1 to 4 inputs only: an inverter with no input used has none.
  if (aNMPPT < 1 || aNMPPT > 4) return 0.0;
  // The lower limits for 1 to 4 inputs stand in fields 10 to 13; 2 inputs read field 11.
  return RulesFieldReal(GetLine(i, o), aNMPPT + 9);
}

// The upper limits for 1 to 4 inputs stand in fields 14 to 17, so 2 inputs read field 15. A value
// of 0 there, or a number of inputs out of range, falls back to the design's PNomRatioLim.
double THWInverterList::DC_AC_RatioMax(const std::string& i, const std::string& o, int32_t aNMPPT) {
  const std::string line = GetLine(i, o);
  // A pair without a rule gets a ratio so high that it hardly restricts anything.
  if (line.empty()) return 10.0;
  if (aNMPPT < 1 || aNMPPT > 4) return PNomRatioLim;
  const double v = RulesFieldReal(line, aNMPPT + 13);
  return v == 0.0 ? PNomRatioLim : v;
}

// ---- Checks ----

tErrorRec THWInverterList::CheckDoubleStringAttr() const {
  tErrorRec rec;
  std::vector<int32_t> ids;
  for (int32_t k = 1; k <= NInverters(); ++k)
    for (size_t i = 1; i <= 4; ++i) {
      if (HWInverter(k)->HWStringsID[i] > 0) ids.push_back(HWInverter(k)->HWStringsID[i]);
      if (HWInverter(k)->HWStrings2ID[i] > 0) ids.push_back(HWInverter(k)->HWStrings2ID[i]);
    }
  std::sort(ids.begin(), ids.end());
  int32_t n = 0;
  for (size_t k = 1; k < ids.size(); ++k)
    if (ids[k] == ids[k - 1]) ++n;
  if (n == 0) return rec;
  rec.SetError(efSAO_HWStringsDoubled, {}, n == 1 ? std::string("One string") : std::to_string(n) + " strings");
  rec.EMessage = (n == 1 ? std::string("One string") : std::to_string(n) + " strings") + " strings doubled in the inverters list";
  rec.EAdvice = "Please open the \"strings attribution\" and reinitialize the inverter list.";
  return rec;
}

// Runs the checks from the most basic to the finest and stops at the first error or warning,
// because later checks rely on strings and sub-arrays that exist. aOptions only affects how a
// finding is presented.
tErrorRec THWInverterList::VerifHWInverters(uint32_t aOptions) {
  tErrorRec rec;
  const int32_t nSA = MainArray != nullptr ? MainArray->NSubArrays() : 0;
  TVendorSubArray* sel = MainArray != nullptr ? MainArray->SubArray(MainArray->SubArrayEffNo()) : nullptr;
  auto ok = [&] { return rec.HasNoErrorOrWarning(); };
  auto saText = [&](const TVendorSubArray* sa) {
    // The selected sub-array is not named in the message; any other is, so that the user knows
    // where to look.
    return sa == sel ? std::string() : ", " + T("SubArray") + " " + Quoted(sa->Comment());
  };
  auto isHuaweiPrefix = [](const TVendorSubArray* sa, const char* prefix) {
    return sa->IsHuawei() && sa->HasOptimizer() && sa->OptimizerModel().compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
  };
  // 1 to 3: the list and its strings exist.
  if (NInverters() == 0) rec.SetError(efSAO_HWStringNotDef);
  for (int32_t k = 1; ok() && k <= NInverters(); ++k)
    for (int32_t i = 1; i <= 4; ++i) {
      const THWInverter& inv = *HWInverter(k);
      if (inv.HWStringsID[static_cast<size_t>(i)] > 0 && HWStringByID(inv.HWStringsID[static_cast<size_t>(i)]) == nullptr) {
        rec.SetError(efSAO_HWStringNotExists, {}, std::to_string(i), std::to_string(inv.NoInverter));
        break;
      }
    }
  for (int32_t k = 1; ok() && k <= NInverters(); ++k)
    for (int32_t i = 1; i <= 4; ++i) {
      const THWInverter& inv = *HWInverter(k);
      // The string exists but its sub-array does not, as the check before has already settled the
      // string itself.
      if (inv.HWStringsID[static_cast<size_t>(i)] > 0 && inv.SubArrayID(i) == 0) {
        rec.SetError(efSAO_SESubArrayNotExists, {}, std::to_string(i), std::to_string(inv.NoInverter));
        break;
      }
    }
  if (ok()) rec = CheckDoubleStringAttr();
  // 5 to 7: strings against inputs.
  if (ok() && sel != nullptr && sel->IsHuawei() && sel->NStringCh() < sel->NInvMPPT())
    rec.SetError(efSAG_NbStrings_LT_NbMPPT, tErrOptions::FromBits(aOptions));
  for (int32_t k = 1; ok() && k <= nSA; ++k) {
    const TVendorSubArray* sa = MainArray->SubArray(k);
    // With "MERC" optimizers an input takes exactly one string, so the two counts must agree; the
    // "SUN" check below allows up to two strings per input.
    if (sa != nullptr && isHuaweiPrefix(sa, "MERC") && sa->NStringCh() != sa->NInvMPPT())
      rec.SetError(efSAO_HWNStrNENMPPT, {}, saText(sa));
  }
  for (int32_t k = 1; ok() && k <= nSA; ++k) {
    const TVendorSubArray* sa = MainArray->SubArray(k);
    if (sa != nullptr && isHuaweiPrefix(sa, "SUN") && sa->NStringCh() > 2 * sa->NInvMPPT())
      rec.SetError(efSAO_HWNStrGT2MPPT, {}, saText(sa));
  }
  // 8: every input's sub-array uses the inverter's model (the last finding stays).
  if (ok()) {
    tErrorRec found;
    for (int32_t k = 1; k <= NInverters(); ++k) {
      const THWInverter& inv = *HWInverter(k);
      for (int32_t i = 1; i <= 4; ++i) {
        const TVendorSubArray* sa = inv.SubArray(i);
        if (sa != nullptr && !SameModel(sa->InverterModel(), inv.InverterModel)) {
          found.SetError(efSAO_HWInvalidInverter, {}, Quoted(sa->Comment()), std::to_string(inv.NoInverter));
          break;
        }
      }
    }
    if (found.NotEmpty()) rec = found;
  }
  // 9 and 10: declared strings and inputs against the attribution.
  auto listCheck = [&](auto differs, TErrorCode code) {
    if (!ok()) return;
    std::string list;
    for (int32_t k = 1; k <= nSA; ++k) {
      const TVendorSubArray* sa = MainArray->SubArray(k);
      // No further names are added once the text has reached 30 characters, which keeps the
      // message short.
      if (sa != nullptr && sa->IsHuawei() && differs(*sa) && list.size() < 30) list += sa->Comment() + ", ";
    }
    // Cuts the trailing comma and space.
    if (list.size() >= 2) list.resize(list.size() - 2);
    if (list.empty()) return;
    rec.SetError(code, {}, list);
    if ((aOptions & 2u) != 0) rec.EAdvice = GetErrorMessage(eiSAO_OpenStringsConfigBtn);
    // Comes second, so this advice prevails when both option bits are set.
    if ((aOptions & 4096u) != 0) rec.EAdvice = GetErrorMessage(eiSAO_UpdateSubArrays);
  };
  listCheck([&](const TVendorSubArray& sa) { return NStrAttribPerSubarray(sa.SubArrayID()) != sa.NStringCh(); },
            efSAO_SENStrSA_NE_NStrInv);
  listCheck([&](const TVendorSubArray& sa) { return NMPPTPerSubArray(sa.SubArrayID()) != sa.NInvMPPT(); },
            efSAO_SENMPPTSA_NE_NMPPTInv);
  // 11: a Huawei sub-array with optimizers but without inverter attributed (the last one stays).
  if (ok()) {
    for (int32_t k = 1; k <= nSA; ++k) {
      const TVendorSubArray* sa = MainArray->SubArray(k);
      if (sa != nullptr && sa->HasInverter() && RulesContains(sa->InverterManufacturer(), "Huawei") &&
          sa->HasOptimizer() && sa->NInverter() == 0) {
        rec.SetError(efSAO_SubArray_WO_SEInv, {}, Quoted(sa->Comment()));
        rec.EAdvice = GetErrorMessage(eiSAO_SupprSubArray);
      }
    }
  }
  // 12 and 13: ratio and power spread of each inverter.
  for (int32_t k = 1; ok() && k <= NInverters(); ++k) {
    const THWInverter& inv = *HWInverter(k);
    const int32_t n = inv.NMPPTUsed();
    const double mx = DC_AC_RatioMax(inv.InverterModel, inv.SAOptimizModel(1), n);
    // Inverter by inverter, the ratio is held against the limit for the inputs in use. With 2
    // inputs, 45 kW on 30 kW gives 1.5, which exceeds a limit of 1.4.
    if (mx > 1e-9 && inv.PNomRatio() > mx) {
      rec.SetError(efSAO_HWPnomRatio_GT_Max, {}, std::to_string(inv.NoInverter), std::to_string(n),
                   ReStr(inv.PNomRatio(), 0, 3), ReStr(mx, 0, 2));
      rec.EAdvice = "Try to use shorter strings for using more MPPT inputs";
    }
  }
  for (int32_t k = 1; ok() && k <= NInverters(); ++k) {
    const THWInverter& inv = *HWInverter(k);
    // The start values are the reverse of any real power, so an inverter without strings leaves hi
    // below lo and raises nothing.
    double lo = 1e308, hi = -1e308;
    for (int32_t i = 1; i <= 4; ++i)
      if (const THWString* s = inv.HWString(i, 1)) {
        lo = std::min(lo, s->PNomPV_Str());
        hi = std::max(hi, s->PNomPV_Str());
      }
    if (hi > lo + 2.0) rec.SetError(efSAO_HWStringPowerDiff, {}, std::to_string(inv.NoInverter));
  }
  // For an array marked as old Huawei, any error or warning found so far is replaced by an
  // information. The low-ratio warning below is raised afterwards and so is not replaced.
  if (rec.HasErrorOrWarning() && MainArray != nullptr && MainArray->IsOldHuawei()) {
    rec = tErrorRec{};
    rec.SetError(eiSAO_IsOldHuawei);
  }
  for (int32_t k = 1; ok() && k <= NInverters(); ++k) {
    const THWInverter& inv = *HWInverter(k);
    const int32_t n = inv.NMPPTUsed();
    const double mn = DC_AC_RatioMin(inv.InverterModel, inv.SAOptimizModel(1), n);
    if (mn > 1e-9 && inv.PNomRatio() < mn)
      rec.SetError(ewSAO_HWPnomRatio_LT_Min, {}, std::to_string(inv.NoInverter), std::to_string(n),
                   ReStr(inv.PNomRatio(), 0, 3), ReStr(mn, 0, 2));
  }
  return rec;
}

// Gives the state of one sub-array as a message, and reports agreement as an information too, so
// the result is not empty when all is well.
tErrorRec THWInverterList::CheckMatchWithSubArrays(int32_t aNoSubArray) {
  tErrorRec rec;
  const TVendorSubArray* sa = MainArray != nullptr ? MainArray->SubArray(aNoSubArray) : nullptr;
  if (sa == nullptr || !sa->HasInverter()) {
    rec.SetError(efGEN_Err, {}, T("UndefinedInverter"));
    return rec;
  }
  if (!sa->IsHuawei()) {
    rec.SetError(eiGEN_Info, {}, T("NotHuawei", toCapital));
    return rec;
  }
  const int32_t a = NStrAttribPerSubarray(sa->SubArrayID()), b = NMPPTDefOneSubArray(sa->SubArrayID());
  // Attributed minus declared strings: 8 attributed against 6 declared gives 2 in excess, 4
  // against 6 gives 2 unused. Inputs are compared only when the strings agree.
  const int32_t d = a - sa->NStringCh();
  if (d >= 1) rec.SetError(ewGEN_Warn, {}, T("XXStringsInExcess", {std::to_string(d)}));
  else if (d < 0) rec.SetError(ewGEN_Warn, {}, T("XXUnusedStrings", {std::to_string(-d)}));
  else if (b == sa->NInvMPPT()) rec.SetError(eiGEN_Info, {}, T("OK", toCapital));
  else rec.SetError(ewGEN_Warn, {}, "Nb MPPT not matching");
  return rec;
}

}  // namespace tarvik

namespace tarvik {

namespace {

// Creates an inverter for a list being read. Its number comes from the position, because the saved
// text holds none; with a parent of another type the inverter gets no list.
std::unique_ptr<TTaggedObject> NewHWInverter(TTaggedObject* parent, int position) {
  auto inv = std::make_unique<THWInverter>(dynamic_cast<THWInverterList*>(parent));
  inv->NoInverter = inv->InverterID = position;
  return inv;
}

}  // namespace

// Has to run before a stored list of these elements is read, since the list tag creates its
// elements through the registered class.
void RegisterVendorListElements() {
  RegisterListElementClass(toHWInverter, &NewHWInverter);
  RegisterSolarEdgeListElement();
}

// aKind is a set of bits: 1 counts "SUN" models, 2 counts "MERC" models, 3 both. A sub-array with
// 20 optimizers in series and 4 strings adds 80, based on its declared strings rather than on the
// attribution.
int32_t THWInverterList::NOptimizers(int32_t aKind) const {
  int32_t n = 0;
  if (MainArray == nullptr) return n;
  for (int32_t i = 1; i <= MainArray->NSubArrays(); ++i) {
    const TVendorSubArray* sa = MainArray->SubArray(i);
    if (sa == nullptr) continue;
    const std::string model = sa->OptimizerModel();
    if (((aKind & 1) != 0 && model.rfind("SUN", 0) == 0) || ((aKind & 2) != 0 && model.rfind("MERC", 0) == 0))
      n += sa->NOptSerie() * sa->NStringCh();
  }
  return n;
}

// The AC share in kW of one string, or 0 while the string is not attributed to an inverter.
double THWInverterList::PNomPerString(int32_t aSubArrayID, int32_t aNoStrInSA) const {
  int32_t mppt = 0;
  const THWInverter* inv = HWInverterBySubArray_Str(aSubArrayID, aNoStrInSA, mppt);
  return inv != nullptr ? inv->PNomACPerString(mppt) : 0.0;
}

// Table for the log: bit 1 prints the strings, bit 2 the inverters, so 3 prints both. The order of
// the values must follow the column titles, and empty inputs show as 0.
std::string THWInverterList::DisplayStr(int32_t aOptions) const {
  const std::string eol = "\r\n";
  const auto n = [](int32_t aValue, int aWidth) { return PadLeft(std::to_string(aValue), aWidth); };
  std::string s = "Huawei optimizer management" + eol;
  if ((aOptions & 1) != 0) {
    s += "StringsList, count = " + std::to_string(NStrings()) + eol + PadRight("NoStr Ident Inverter", 37) +
         "Optimizer     SubArr NOpt  NoStr InvID NMPPT NoMPPT" + eol + Spaces(47) + "       ID   Serie inSub inLst" + eol;
    for (int32_t k = 1; k <= NStrings(); ++k) {
      const THWString& str = *StringAt(k);
      s += n(k, 4) + " " + n(str.StringID, 4) + "  " + FixLengthLeft(str.InverterModel(), 26) +
           FixLengthLeft(str.OptimizerModel(), 12) + n(str.SubArrayID, 6) + n(str.NOptSerie(), 6) +
           n(str.NoStringInSub, 6) + n(str.InverterID, 6) + n(str.NMPPTInInv(), 6) + n(str.NoMPPTInInv(), 6) + eol;
    }
  }
  if ((aOptions & 2) != 0) {
    s += "InvertersList, count = " + std::to_string(NInverters()) + eol + PadRight("NoInv Ident Inverter", 36) +
         "Optimizer     Strings idents| String2s idents|   SubArray ID  |  NoStrInSubArr |PNomRatio" + eol;
    for (int32_t k = 1; k <= NInverters(); ++k) {
      const THWInverter& inv = *HWInverter(k);
      s += n(inv.NoInverter, 4) + " " + n(inv.InverterID, 4) + " " + FixLengthLeft(inv.InverterModel, 26) +
           FixLengthLeft(inv.OptimizerModel, 12);
      for (int32_t i = 1; i <= 4; ++i) s += n(inv.HWStringsID[static_cast<size_t>(i)], 4);
      s += "|";
      for (int32_t i = 1; i <= 4; ++i) s += n(inv.HWStrings2ID[static_cast<size_t>(i)], 4);
      s += "|";
      for (int32_t i = 1; i <= 4; ++i) s += n(inv.SubArrayID(i), 4);
      s += "|";
      for (int32_t i = 1; i <= 4; ++i) {
        const THWString* first = inv.HWString(i, 1);
        s += n(first != nullptr ? first->NoStringInSub : 0, 4);
      }
      s += "|" + ReStr(inv.PNomRatio(), 7, 2) + eol;
    }
  }
  return s;
}

}  // namespace tarvik
