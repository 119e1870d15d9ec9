/*
 * Distributes the strings of SolarEdge sub-arrays over inverters, sizes strings by the vendor
 * rules and global parameters, and checks the result. A TSEInverterList owns its inverters, and
 * each inverter is a list of sub-array numbers, one entry per connected string; numbering starts
 * at 1. FillSEInvInputList builds the list from the sub-arrays, UpdateSubArraysFromInverters
 * carries the list back into them, and VerifSEInverters compares the two. Inverters reach the
 * sub-arrays through a pointer to their list, which has to follow when inverters are copied or
 * moved. The rules are read from file at construction or on first use and then kept.
 */
#include "project/vendor/solar_edge.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "base/databases/database_list.h"
#include "base/databases/database_lists.h"
#include "base/environment/params.h"
#include "base/objects/sort_object.h"
#include "base/objects/tag_list_objects.h"
#include "project/vendor/rules_file.h"
#include "util/core/error_messages.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/core/system_folders.h"
#include "util/core/texts.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tags_real.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Inverter files are compared by this key, so a difference in case or in surrounding blanks does
// not split one inverter file into two kinds.
std::string FileKey(std::string_view aName) { return UpperCaseStr(TrimSpaces(aName)); }

// These categories share one overload limit in SEPNomRatioMax. SENOptSerieMin has its own list for
// the reference voltage, so a category added here does not change the minimum optimizer count.
bool IsHCategory(TSolarEdgeInvKind k) {
  return k == siUS_1phase_H || k == siUS_1phase_HHP || k == siJP_1phase_H || k == siROW_1phase_H;
}

}  // namespace

// ---- TSEInverterInputs ----

TSEInverterInputs::TSEInverterInputs(TSEInverterList* aParent, int32_t aNoInputID, int32_t aNoSubArray)
    : ParentList(aParent), NoInvInputsID(aNoInputID), NoSubArrayRef(aNoSubArray) {}

// Null while the inverter belongs to no list; the look-ups below then answer with an empty text or
// 0.
TVendorArray* TSEInverterInputs::MainArray() const { return ParentList != nullptr ? ParentList->MainArray : nullptr; }

// The first field is the reference sub-array, the others are the strings: "2,1,1,3," gives
// reference 2 and the strings 1, 1, 3. The text is emptied at the end, including whatever follows
// a field that ended the list.
void TSEInverterInputs::ReadTagField(std::string& text) {
  int cursor = 0;
  auto number = [](const std::string& f, bool& isNumber) -> int32_t {
    const std::string t = TrimSpaces(f);
    // At most nine characters are taken, sign included, so the largest value, 999999999, fits an
    // int32_t.
    isNumber = !t.empty() && t.find_first_not_of("+-0123456789") == std::string::npos && t.size() < 10;
    return isNumber ? static_cast<int32_t>(std::stol(t)) : 0;
  };
  bool ok = false;
  NoSubArrayRef = number(ExtractField(text, cursor, ','), ok);
  NoSAStringsList.clear();
  while (cursor < static_cast<int>(text.size())) {
    const int32_t v = number(ExtractField(text, cursor, ','), ok);
    // A field that is not a number ends the list; a 0 or a negative number names no sub-array and is skipped,
    // so that the strings after it are kept.
    if (!ok) break;
    if (v > 0) NoSAStringsList.push_back(v);
  }
  text.clear();
}

// Writes the form ReadTagField expects, with a comma after each number: reference 2 with strings
// on sub-arrays 1 and 3 gives "2,1,3,".
std::string TSEInverterInputs::WriteTagField() {
  std::string s = std::to_string(NoSubArrayRef) + ",";
  for (int32_t v : NoSAStringsList) s += std::to_string(v) + ",";
  return s;
}

// A string number outside 1 to NStrings() gives 0, which names no sub-array, so callers need no
// range check of their own.
int32_t TSEInverterInputs::NoSubArrayParS(int32_t aNoString) const {
  return aNoString >= 1 && aNoString <= NStrings() ? NoSAStringsList[static_cast<size_t>(aNoString - 1)] : 0;
}

std::string TSEInverterInputs::SubArrayName(int32_t aNoStr) const {
  const TVendorArray* a = MainArray();
  const TVendorSubArray* sa = a != nullptr ? a->SubArray(NoSubArrayParS(aNoStr)) : nullptr;
  return sa != nullptr ? sa->Comment() : std::string();
}

int32_t TSEInverterInputs::NInputsOnSA(int32_t aNoSubArray) const {
  return static_cast<int32_t>(std::count(NoSAStringsList.begin(), NoSAStringsList.end(), aNoSubArray));
}

// An inverter without strings counts as homogeneous: all_of then never calls the lambda, so
// front() is not touched on an empty list.
bool TSEInverterInputs::IsHomogeneous() const {
  return std::all_of(NoSAStringsList.begin(), NoSAStringsList.end(), [&](int32_t v) { return v == NoSAStringsList.front(); });
}

// Needs only the reference sub-array, while the model and the power below also require
// HasInverter. The file name can thus be compared even where no inverter is present.
std::string TSEInverterInputs::NomFInverter() const {
  const TVendorArray* a = MainArray();
  const TVendorSubArray* sa = a != nullptr ? a->SubArray(NoSubArrayRef) : nullptr;
  return sa != nullptr ? sa->NomFInverter() : std::string();
}

std::string TSEInverterInputs::InverterModel() const {
  const TVendorArray* a = MainArray();
  const TVendorSubArray* sa = a != nullptr ? a->SubArray(NoSubArrayRef) : nullptr;
  return sa != nullptr && sa->HasInverter() ? sa->InverterModel() : std::string();
}

double TSEInverterInputs::PNomInverter() const {
  const TVendorArray* a = MainArray();
  const TVendorSubArray* sa = a != nullptr ? a->SubArray(NoSubArrayRef) : nullptr;
  return sa != nullptr && sa->HasInverter() ? sa->InverterPNomConv() : 0.0;
}

// Returns 0 for equal, otherwise a code for the first difference. The order of the strings
// matters, so 1,2 differs from 2,1; the reference sub-array is not compared. FillSEInvKindList
// groups inverters by this result.
uint32_t TSEInverterInputs::isEqual(const TSEInverterInputs* o) const {
  if (o == nullptr) return 1u;
  if (NStrings() != o->NStrings()) return 2u;
  return NoSAStringsList == o->NoSAStringsList ? 0u : 4u;
}

// Returns the first offending sub-array number itself. VerifSEInverters tells the cases apart by
// range: a number above NSubArrays() names a missing sub-array, one within the range a sub-array
// whose inverter file differs from that of the reference.
int32_t TSEInverterInputs::HasInvalidSubArray() const {
  const TVendorArray* a = MainArray();
  const int32_t n = a != nullptr ? a->NSubArrays() : 0;
  const std::string ref = FileKey(NomFInverter());
  for (int32_t v : NoSAStringsList) {
    if (v < 1 || v > n) return v;
    const TVendorSubArray* sa = a->SubArray(v);
    if (sa == nullptr || FileKey(sa->NomFInverter()) != ref) return v;
  }
  return 0;
}

// The result is in W: optimizers in series times the reference power behind one optimizer. With 20
// optimizers, each fed by two 400 W modules in series, it is 20 * 800 = 16000 W.
double TSEInverterInputs::PRefString(int32_t aNoStr, tPRefSizingMode aMode) const {
  const int32_t no = NoSubArrayParS(aNoStr);
  const TVendorArray* a = MainArray();
  const TVendorSubArray* sa = a != nullptr ? a->SubArray(no) : nullptr;
  if (sa == nullptr || ParentList == nullptr) return 0.0;
  return sa->NOptSerie() * ParentList->SEPNomOptRef(no, aMode);
}

// The string powers are in W and the sum is returned in kW, the unit of PNomInverter, so that
// PNomRatio can divide the two directly.
double TSEInverterInputs::PRefInverter(tPRefSizingMode aMode) const {
  double p = 0;
  for (int32_t k = 1; k <= NStrings(); ++k) p += PRefString(k, aMode);
  return p / 1000.0;
}

// An inverter power of 0.1 kW or less gives 0, which here means that no ratio is known, and avoids
// a division by zero.
double TSEInverterInputs::PNomRatio(tPRefSizingMode aMode) const {
  const double pn = PNomInverter();
  return pn > 0.1 ? PRefInverter(aMode) / pn : 0.0;
}

// Tests in turn the strongest string against its power limit, the spread of optimizer counts
// between strings, and the power ratio of the whole inverter. A finding stops the later tests, so
// the record holds the first one.
tErrorRec TSEInverterInputs::VerifSEInverter() const {
  tErrorRec rec;
  if (ParentList == nullptr) return rec;
  TSEInverterList& list = *ParentList;
  const TVendorArray* a = MainArray();
  const int32_t spread = static_cast<int32_t>(std::lround(GlobalParams().GetVal(pi_SEDiffNOptSerie, 5)));
  double pMax = 0;
  // The minimum starts above any count expected in a string, so the first sub-array found replaces
  // it.
  int32_t saMax = 0, nOptMin = 1000, nOptMax = 0;
  for (int32_t k = 1; k <= NStrings(); ++k) {
    const double p = PRefString(k, pfNone);
    // The comparison is strict, so among equally strong strings the first one decides which
    // sub-array is checked and named in the message.
    if (p > pMax) {
      pMax = p;
      saMax = NoSubArrayParS(k);
    }
    if (const TVendorSubArray* sa = a != nullptr ? a->SubArray(NoSubArrayParS(k)) : nullptr) {
      nOptMin = std::min(nOptMin, sa->NOptSerie());
      nOptMax = std::max(nOptMax, sa->NOptSerie());
    }
  }
  // saMax stays 0 when no string has a reference power. Both string tests are then skipped, but
  // the ratio test below still runs.
  const TVendorSubArray* saM = a != nullptr && saMax > 0 ? a->SubArray(saMax) : nullptr;
  if (saM != nullptr) {
    const double lim = list.SEPMaxPerString(saMax, 0);
    // A limit of practically 0 means that neither the rules nor the optimizers gave one, so the
    // string power is not judged.
    if (lim > 1e-9 && pMax > lim)
      rec.SetError(efSAO_SEStringPowerHigh, {}, saM->Comment(), ReStr(pMax, 0, 0) + " W", ReStr(lim, 0, 0) + " W");
    const std::string col10 = list.SEFieldData(saMax, 10);
    // Applies where column 10 of the rules contains REM_3 and at least two strings are connected.
    // With a spread of 5, strings of 25 and 18 optimizers are reported, since they differ by 7; 25
    // and 20 pass.
    if (rec.HasNoErrorOrWarning() && NStrings() >= 2 && RulesContains(col10, "REM_3") && nOptMax - nOptMin > spread)
      rec.SetError(efSAO_SEStringNOptDiff, {}, std::to_string(NoInvInputsID), std::to_string(spread));
  }
  if (rec.HasNoErrorOrWarning()) {
    // The limit comes from the reference sub-array, although the strings may belong to several;
    // they are meant to share its inverter file, which HasInvalidSubArray tests.
    const double lim = list.SEPNomRatioMax(NoSubArrayRef);
    if (PNomRatio(pfNone) > lim)
      rec.SetError(efSAO_SEPowerRatioMax, {}, std::to_string(NoInvInputsID), ReStr(lim, 0, 2));
  }
  return rec;
}

// Bit 0 of aOptions adds the inverter model, bit 1 the sub-array number of each string, padded to
// three places so that lines align.
std::string TSEInverterInputs::DisplayStr(int32_t aOptions) const {
  std::string s;
  if ((aOptions & 1) != 0) {
    const std::string m = InverterModel();
    if (!m.empty()) s += m + ", ";
  }
  if ((aOptions & 2) != 0) {
    if (NStrings() == 0) s += "No input";
    else {
      s += "Inputs SubArrays = ";
      for (int32_t v : NoSAStringsList) s += PadLeft(std::to_string(v), 3);
    }
  }
  return s;
}

// ---- TSEInverterList: life cycle ----

TSEInverterList::TSEInverterList(TVendorArray* aParent, bool aReadRules) : MainArray(aParent) {
  NStringMax = static_cast<int32_t>(std::lround(GlobalParams().GetVal(pi_SENbStringsMax, 10)));
  if (aReadRules) {
    // A failed read is only logged: the list is still built and works without rules, its rule
    // look-ups answering with siNone, 0 or an empty text.
    const tErrorRec rec = ReadSolarEdgeRules();
    if (rec.HasErrorOrWarning())
      WriteLogMsg("Error while reading SolarEdge rules: " + rec.EMessage, "TSEInverterList", "Create", ltErr);
  }
}

TSEInverterList::~TSEInverterList() = default;

std::unique_ptr<TTaggedObject> TSEInverterList::NewInstance() const { return std::make_unique<TSEInverterList>(); }

// The tags hold the addresses of the fields, so these must stay in place as long as the tag list
// is in use.
void TSEInverterList::SetTagList(int aOptions) {
  TTaggedObject::SetTagList(aOptions);
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  l.AddNew<TTagInteger>("NStringMax", &NStringMax, ind);
  l.AddNew<TTagInteger>("NManualModif", &NManualModif, ind);
  l.AddNew<TTagReal>("PNomRatioLim", &PNomRatioLim, ind, 0, 3, 4);
  l.AddNew<TTagListObjects>("SEInvInputsList", &SEInvInputsList, ind, 0, toSEInverter, this);
}

// Inverters are created anew rather than shared, so that their ParentList points to this list and
// their look-ups go to aMainArray. The source must be another list, because this one is cleared
// before the copy.
void TSEInverterList::CopyInst(const TSEInverterList& s, TVendorArray* aMainArray) {
  MainArray = aMainArray;
  NStringMax = s.NStringMax;
  NManualModif = s.NManualModif;
  PNomRatioLim = s.PNomRatioLim;
  ClearList();
  for (int32_t k = 1; k <= s.NSEInverter(); ++k) {
    TSEInverterInputs* inv = AppendInverter(s.SEInverterInputs(k)->NoSubArrayRef);
    inv->NoSAStringsList = s.SEInverterInputs(k)->NoSAStringsList;
  }
  SolarEdgeRules = s.SolarEdgeRules;
}

// The result is a set of bits, one per kind of difference, and 0 means equal. The inverters are
// compared one by one only when both lists have the same number; the rules lines are not compared.
uint32_t TSEInverterList::isEqual(const TSEInverterList* o) const {
  if (o == nullptr) return 1u;
  uint32_t d = 0;
  if (NSEInverter() != o->NSEInverter()) d |= 2u;
  else
    for (int32_t k = 1; k <= NSEInverter(); ++k)
      if (SEInverterInputs(k)->isEqual(o->SEInverterInputs(k)) != 0) d |= 4u;
  if (NStringMax != o->NStringMax) d |= 16u;
  if (NManualModif != o->NManualModif) d |= 32u;
  // Ratio limits up to 0.05 apart count as equal: 1.30 and 1.34 do, 1.30 and 1.40 do not.
  if (std::fabs(PNomRatioLim - o->PNomRatioLim) > 0.05) d |= 64u;
  return d;
}

// The list keeps ownership. The pointer survives the insertion of other inverters, since the
// elements are held by unique pointers, but not the deletion of its own inverter.
TSEInverterInputs* TSEInverterList::SEInverterInputs(int32_t aNo) const {
  if (aNo < 1 || aNo > NSEInverter()) return nullptr;
  return static_cast<TSEInverterInputs*>(SEInvInputsList[static_cast<size_t>(aNo - 1)].get());
}

// The number is computed before the element is added, so it equals the position the inverter gets.
TSEInverterInputs* TSEInverterList::AppendInverter(int32_t aNoSubArrayRef) {
  SEInvInputsList.push_back(std::make_unique<TSEInverterInputs>(this, NSEInverter() + 1, aNoSubArrayRef));
  return SEInverterInputs(NSEInverter());
}

// Restores the rule that NoInvInputsID equals the position in the list, which insertion and
// deletion break for the inverters behind the change. FillSEInvInputList and the messages use that
// number as an index.
void TSEInverterList::Renumber() {
  for (int32_t k = 1; k <= NSEInverter(); ++k) {
    SEInverterInputs(k)->NoInvInputsID = k;
    SEInverterInputs(k)->ParentList = this;
  }
}

// Inserts an empty inverter at aNoInv and shifts the later ones up. It takes the reference of the
// inverter it displaces, or of the last one when appended: with 3 inverters, a request for 9
// becomes position 4 with the reference of inverter 3.
void TSEInverterList::CreateInverter(int32_t aNoInv) {
  if (aNoInv <= 0) return;
  const int32_t pos = std::clamp(aNoInv, 1, NSEInverter() + 1);
  // An empty list takes the first sub-array as reference.
  const int32_t ref = NSEInverter() == 0 ? 1 : SEInverterInputs(std::min(pos, NSEInverter()))->NoSubArrayRef;
  SEInvInputsList.insert(SEInvInputsList.begin() + (pos - 1), std::make_unique<TSEInverterInputs>(this, pos, ref));
  Renumber();
}

void TSEInverterList::DeleteInverter(int32_t aNoInv) {
  if (aNoInv < 1 || aNoInv > NSEInverter()) return;
  SEInvInputsList.erase(SEInvInputsList.begin() + (aNoInv - 1));
  Renumber();
}

void TSEInverterList::DeleteEmptyInverters() {
  // Runs downward because a deletion moves the later inverters down by one; an upward loop would
  // skip the one that slides into the gap.
  for (int32_t k = NSEInverter(); k >= 1; --k)
    if (SEInverterInputs(k)->NStrings() == 0) {
      WriteLogMsg("Inverter lNoInv = " + std::to_string(k) + " empty, suppressed", "TSEInverterList",
                  "DeleteEmptyInverters", ltErr);
      DeleteInverter(k);
    }
}

// Keeps the list in step when a sub-array is removed: its strings are dropped and higher sub-array
// numbers move down by one. Deleting sub-array 2 turns the strings 1,2,3 into 1,2, where the last
// entry now means the former sub-array 3.
void TSEInverterList::DeleteSubArray(int32_t aNoSubArray) {
  bool emptied = false;
  for (int32_t k = 1; k <= NSEInverter(); ++k) {
    TSEInverterInputs& inv = *SEInverterInputs(k);
    auto& l = inv.NoSAStringsList;
    // Backward, so that an erased entry does not make the loop skip its neighbour.
    for (int32_t i = static_cast<int32_t>(l.size()) - 1; i >= 0; --i) {
      if (l[static_cast<size_t>(i)] == aNoSubArray) l.erase(l.begin() + i);
      else if (l[static_cast<size_t>(i)] > aNoSubArray) --l[static_cast<size_t>(i)];
    }
    if (l.empty()) {
      inv.NoSubArrayRef = 0;
      emptied = true;
    } else if (inv.NoSubArrayRef == aNoSubArray) {
      // The entries are already renumbered here, so the first one is valid as the new reference
      // without a further shift.
      inv.NoSubArrayRef = l.front();
    } else if (inv.NoSubArrayRef > aNoSubArray) {
      --inv.NoSubArrayRef;
    }
  }
  // One emptied inverter is enough to rebuild the whole distribution, which also replaces any
  // assignment made by hand on the other inverters.
  if (emptied) FillSEInvInputList();
}

// ---- Totals ----

double TSEInverterList::PNomInvTot() const {
  double p = 0;
  for (int32_t k = 1; k <= NSEInverter(); ++k) p += SEInverterInputs(k)->PNomInverter();
  return p;
}

// Divides the PV power of the main array by the power of the listed inverters; 0 means that no
// ratio can be formed, for instance while the list is empty.
double TSEInverterList::PNomRatioAver() const {
  const double inv = PNomInvTot();
  return inv > 0.1 && MainArray != nullptr ? MainArray->PNomPV() / inv : 0.0;
}

int32_t TSEInverterList::SENInverter(const std::string& aNomFInverter) const {
  int32_t n = 0;
  for (int32_t k = 1; k <= NSEInverter(); ++k)
    if (FileKey(SEInverterInputs(k)->NomFInverter()) == FileKey(aNomFInverter)) ++n;
  return n;
}

double TSEInverterList::SEPNomPV(const std::string& aNomFInverter) const {
  double p = 0;
  for (int32_t k = 1; MainArray != nullptr && k <= MainArray->NSubArrays(); ++k)
    if (const TVendorSubArray* sa = SA(k); sa != nullptr && FileKey(sa->NomFInverter()) == FileKey(aNomFInverter))
      p += sa->PNomPV();
  return p;
}

int32_t TSEInverterList::SENOptParall(const std::string& aNomFInverter) const {
  int32_t n = 0;
  for (int32_t k = 1; MainArray != nullptr && k <= MainArray->NSubArrays(); ++k)
    if (const TVendorSubArray* sa = SA(k); sa != nullptr && FileKey(sa->NomFInverter()) == FileKey(aNomFInverter))
      n += sa->NStringCh();
  return n;
}

// Counts whole inverters: one that is shared by two sub-arrays counts fully for both.
// NInvEffOnSubArray gives the fractional share instead.
int32_t TSEInverterList::NInvConcOnSubArray(int32_t aNoSubArray) const {
  int32_t n = 0;
  for (int32_t k = 1; k <= NSEInverter(); ++k)
    if (SEInverterInputs(k)->HasSubArray(aNoSubArray)) ++n;
  return n;
}

int32_t TSEInverterList::NStringsDefOneSubArray(int32_t aNoSubArray) const {
  int32_t n = 0;
  for (int32_t k = 1; k <= NSEInverter(); ++k) n += SEInverterInputs(k)->NInputsOnSA(aNoSubArray);
  return n;
}

// A sub-array is shared when at least one of its inverters also carries strings of another
// sub-array.
bool TSEInverterList::IsSubArrayShared(int32_t aNoSubArray) const {
  for (int32_t k = 1; k <= NSEInverter(); ++k)
    if (SEInverterInputs(k)->HasSubArray(aNoSubArray) && !SEInverterInputs(k)->IsHomogeneous()) return true;
  return false;
}

// The strings of a sub-array are numbered in inverter order, so a running count finds the
// inverter. With 2 strings on inverter 1 and 3 on inverter 2, string 4 lies on inverter 2. The
// answer is 0 for a string that is connected nowhere.
int32_t TSEInverterList::SENoInverter(int32_t aNoSubArray, int32_t aNoString) const {
  int32_t n = 0;
  for (int32_t k = 1; k <= NSEInverter(); ++k) {
    n += SEInverterInputs(k)->NInputsOnSA(aNoSubArray);
    if (aNoString >= 1 && n >= aNoString) return k;
  }
  return 0;
}

// Each string takes the fraction of its inverter that it fills: two strings on an inverter with
// three strings add 2/3. Strings of the sub-array that have no inverter add nothing.
double TSEInverterList::NInvEffOnSubArray(int32_t aNoSubArray) const {
  const TVendorSubArray* sa = SA(aNoSubArray);
  if (sa == nullptr) return 0.0;
  double n = 0;
  for (int32_t s = 1; s <= sa->NStringCh(); ++s) {
    const int32_t inv = SENoInverter(aNoSubArray, s);
    if (inv > 0 && SEInverterInputs(inv)->NStrings() > 0) n += 1.0 / SEInverterInputs(inv)->NStrings();
  }
  return n;
}

int32_t TSEInverterList::NStringsOnInverter(int32_t aNoInverter) const {
  const TSEInverterInputs* inv = SEInverterInputs(aNoInverter);
  if (inv == nullptr) return 0;
  return static_cast<int32_t>(std::count_if(inv->NoSAStringsList.begin(), inv->NoSAStringsList.end(), [](int32_t v) { return v > 0; }));
}

// The answer is at least 1, even for a list without inverters.
int32_t TSEInverterList::NStringsOnInvMax() const {
  int32_t n = 1;
  for (int32_t k = 1; k <= NSEInverter(); ++k) n = std::max(n, NStringsOnInverter(k));
  return n;
}

// Strings are numbered through the main array by sub-array, then by inverter, then by input. If
// sub-array 1 has 4 strings, inverter 1 carries one string of sub-array 2, and inverter 2 has the
// inputs 1,2, then input 2 of inverter 2 is string 1 + 4 + 1 = 6. aNoString must name an existing
// input.
int32_t TSEInverterList::NoStringInMainArray(int32_t aNoInverter, int32_t aNoString) const {
  const TSEInverterInputs* inv = SEInverterInputs(aNoInverter);
  if (inv == nullptr) return 0;
  const int32_t sa = inv->NoSubArrayParS(aNoString);
  int32_t n = 1;
  for (int32_t k = 1; k < sa; ++k)
    if (const TVendorSubArray* s = SA(k)) n += s->NStringCh();
  for (int32_t k = 1; k < aNoInverter; ++k) n += SEInverterInputs(k)->NInputsOnSA(sa);
  for (int32_t i = 1; i < aNoString; ++i)
    if (inv->NoSubArrayParS(i) == sa) ++n;
  return n;
}

// ---- Rules ----

tErrorRec TSEInverterList::ReadSolarEdgeRules() {
  tErrorRec rec;
  // Rules already held are kept, so a later change of the file is not noticed by this list.
  if (!SolarEdgeRules.empty()) return rec;
  return ReadSolarEdgeRulesFrom(RulesFilePath(kFileName));
}

tErrorRec TSEInverterList::ReadSolarEdgeRulesFrom(const std::string& aPath) {
  tErrorRec rec;
  // A rules file that cannot be opened leaves the rules undefined, which blocks the SolarEdge architecture with
  // its own message; a failure while reading an opened file is an input/output error.
  if (!std::ifstream(aPath, std::ios::binary)) {
    rec.SetError(ebSAO_SERulesNotDefined);
    fReadFailed = true;
    return rec;
  }
  // The lines are collected apart and moved over after the read, so a failed read leaves the rules
  // already held as they were.
  std::vector<std::string> lines;
  bool keeping = false;
  rec = ReadRulesLines(aPath, [&](const std::string& l) {
    // Keeping starts at the first line that begins with "US" and stops at one that begins with
    // "END"; headings before and notes after are dropped, and the END line itself is not kept.
    // Both prefixes are case-sensitive.
    if (l.compare(0, 2, "US") == 0) keeping = true;
    else if (l.compare(0, 3, "END") == 0) keeping = false;
    if (keeping) lines.push_back(l);
  });
  fReadFailed = rec.NotEmpty();
  if (rec.NotEmpty()) return rec;
  SolarEdgeRules = std::move(lines);
  // The rules of all inverter categories fill more than 50 lines: fewer mean a cut or damaged copy, whose lines
  // are kept (they may still name the models in use) but reported.
  if (SolarEdgeRules.size() < 50)
    rec.SetError(efIOF_ErrorReadingFile, {}, kFileName, "only " + std::to_string(SolarEdgeRules.size()) + " lines read");
  return rec;
}

std::string TSEInverterList::SEInverterName(int32_t aNoSubArray) const {
  const TVendorSubArray* sa = SA(aNoSubArray);
  return sa != nullptr && sa->HasInverter() ? sa->InverterModel() : std::string();
}

double TSEInverterList::SEInverterPower(int32_t aNoSubArray) const {
  const TVendorSubArray* sa = SA(aNoSubArray);
  return sa != nullptr && sa->HasInverter() ? sa->InverterPNomConv() : 0.0;
}

bool TSEInverterList::HasHighPowerInv(double aPower) const {
  if (MainArray == nullptr) return false;
  for (int32_t i = 1; i <= MainArray->NSubArrays(); ++i)
    if (SEInverterPower(i) > aPower) return true;
  return false;
}

// The loop runs on after a match, so the result is the last inverter that has a higher number, a
// higher reference sub-array and exactly one string; 0 means there is none.
int32_t TSEInverterList::NextInvAlone(int32_t aNoInvDeb, int32_t aNoSubArray) const {
  int32_t found = 0;
  for (int32_t k = 1; k <= NSEInverter(); ++k) {
    const TSEInverterInputs* inv = SEInverterInputs(k);
    if (inv != nullptr && inv->NoInvInputsID > aNoInvDeb && inv->NoSubArrayRef > aNoSubArray && inv->NStrings() == 1)
      found = k;
  }
  return found;
}

// Looks the model up in column 2, where the whole name must match apart from case and surrounding
// blanks. An empty or unknown name gives siNone, which the rule look-ups treat as having no rules.
TSolarEdgeInvKind TSEInverterList::SEInverterKind(const std::string& aInvName) {
  const std::string name = UpperCaseStr(TrimSpaces(aInvName));
  if (name.empty()) return siNone;
  if (SolarEdgeRules.empty()) {
    // A file that failed is tried once, not at every look-up while no line is held: the grid dialog asks the
    // category of every sub-array at each change and the checks at every sub-array, and each try would open the
    // file again and raise its warning again (a box in debug mode). An explicit ReadSolarEdgeRules tries again.
    if (fReadFailed) return siNone;
    const tErrorRec rec = ReadSolarEdgeRules();
    if (rec.HasErrorOrWarning()) {
      ShowWarning("Error when reading the  SolarEdgeRules.CSV file:\r\n" + rec.EMessage,
                  "TSEInverterList.SEInverterKind");
      return siNone;
    }
  }
  // A category stands in column 1 of the line that opens its block; lines with an empty column 1
  // belong to the last category seen. The order of the lines in the file is therefore part of the
  // data.
  TSolarEdgeInvKind current = siNone;
  for (const std::string& l : SolarEdgeRules) {
    const std::string c1 = TrimSpaces(RulesField(l, 1));
    if (!c1.empty()) current = StrToSolarEdgeInvKind(c1);
    if (UpperCaseStr(TrimSpaces(RulesField(l, 2))) == name) return current;
  }
  return siNone;
}

TSolarEdgeInvKind TSEInverterList::SEInverterKind(int32_t aNoSubArray) { return SEInverterKind(SEInverterName(aNoSubArray)); }

// Finds the rules line for a category and an optimizer, numbered from 1, or 0 when there is none.
// The first matching line in the block wins, so special optimizers have to stand above a general
// line.
int32_t TSEInverterList::SENoLineData(TSolarEdgeInvKind aKind, const std::string& aOptModel) {
  if (aKind == siNone) return 0;
  // As for the category: a read that reports a fault answers nothing in that call, even when a short file left
  // lines that later calls use.
  if (SolarEdgeRules.empty() && (fReadFailed || ReadSolarEdgeRules().HasErrorOrWarning())) return 0;
  const std::string kindText = UpperCaseStr(SolarEdgeInvKindStr(aKind));
  const int32_t n = static_cast<int32_t>(SolarEdgeRules.size());
  int32_t beg = 0;
  for (int32_t k = 1; k <= n && beg == 0; ++k)
    if (UpperCaseStr(TrimSpaces(RulesField(SolarEdgeRules[static_cast<size_t>(k - 1)], 1))) == kindText) beg = k;
  if (beg == 0) return 0;
  const std::string opt = UpperCaseStr(TrimSpaces(aOptModel));
  for (int32_t k = beg; k <= n; ++k) {
    const std::string& l = SolarEdgeRules[static_cast<size_t>(k - 1)];
    // The next filled column 1 opens another category and ends the search; the opening line of the
    // block itself is exempt, as it carries its own category.
    if (k > beg && !TrimSpaces(RulesField(l, 1)).empty()) break;
    const std::string keys = RulesField(l, 3);
    // A line without keys is passed over, so it does not match even an empty optimizer model.
    if (TrimSpaces(keys).empty()) continue;
    int cursor = 0;
    while (cursor <= static_cast<int>(keys.size())) {
      const std::string key = UpperCaseStr(TrimSpaces(ExtractField(keys, cursor, ',')));
      // Column 3 may list several keys, and it is enough that one is part of the model: the key P8
      // matches P850. ALL matches any model, while an empty key between commas matches only an
      // empty model.
      if (key == "ALL" || (key.empty() ? opt.empty() : opt.find(key) != std::string::npos)) return k;
      if (cursor >= static_cast<int>(keys.size())) break;
    }
  }
  return 0;
}

// An empty result can mean no category, no optimizer, no matching line or an empty column. Callers
// treat these alike, as the absence of a rule, and fall back on derived values.
std::string TSEInverterList::SEFieldData(int32_t aNoSubArray, int32_t aNoCol) {
  const TSolarEdgeInvKind kind = SEInverterKind(aNoSubArray);
  const TVendorSubArray* sa = SA(aNoSubArray);
  if (kind == siNone || sa == nullptr || !sa->HasOptimizer()) return {};
  const int32_t line = SENoLineData(kind, sa->OptimizerModel());
  return line > 0 ? RulesField(SolarEdgeRules[static_cast<size_t>(line - 1)], aNoCol) : std::string();
}

// Tells the models whose string power SEPNomPerString takes from the sub-array rather than from
// the rules. The prefixes are compared case-sensitively and untrimmed.
bool TSEInverterList::SEIsOptOld_BFV6_64(int32_t aNoSubArray) const {
  const TVendorSubArray* sa = SA(aNoSubArray);
  if (sa == nullptr || !sa->HasOptimizer()) return false;
  const std::string m = sa->OptimizerModel();
  return m.compare(0, 2, "OP") == 0 || m.compare(0, 5, "PB250") == 0;
}

// Returns the highest allowed ratio of PV power to inverter power: an overload of 35 percent gives
// 1.35. Sub-array 0 asks for the largest limit among the sub-arrays, which FillSEInvInputList uses
// as the upper bound of PNomRatioLim.
double TSEInverterList::SEPNomRatioMax(int32_t aNoSubArray) {
  const TParams& p = GlobalParams();
  if (aNoSubArray == 0) {
    double m = 0;
    for (int32_t k = 1; MainArray != nullptr && k <= MainArray->NSubArrays(); ++k) m = std::max(m, SEPNomRatioMax(k));
    return m;
  }
  double overload;
  // The category is tested first, so an inverter of these categories keeps its own overload
  // whatever its power. For the others exactly 25 kW still falls under the lower power class.
  if (IsHCategory(SEInverterKind(aNoSubArray))) overload = p.GetVal(pi_SEInvPNomOverHDWave, 55);
  else if (SEInverterPower(aNoSubArray) > 25) overload = p.GetVal(pi_SEInvPNomGT25_Overload, 75);
  else overload = p.GetVal(pi_SEInvPNomLT25_Overload, 35);
  return 1 + overload / 100;
}

// A parameter outside 1 to 3 gives pfNone, for which SEPNomPVRef falls through to the nominal
// module power.
tPRefSizingMode TSEInverterList::PRefSizingMode() {
  const long m = std::lround(GlobalParams().GetVal(pi_SESizingMode, 3));
  return m >= 1 && m <= 3 ? static_cast<tPRefSizingMode>(m) : pfNone;
}

// Gives the power of one module in W on which the sizing is based; pfNone stands for the mode set
// in the parameters.
double TSEInverterList::SEPNomPVRef(int32_t aNoSubArray, tPRefSizingMode aMode) const {
  if (aMode == pfNone) aMode = PRefSizingMode();
  const TVendorSubArray* sa = SA(aNoSubArray);
  if (sa == nullptr || !sa->HasModule()) return 0.0;
  switch (aMode) {
    case pfPMaxHisto: {
      // The operating maximum is converted from kW to W. A result of 1 W or less counts as not
      // available, and the clear-sky maximum takes its place.
      const double w = sa->PArrayOperMax(GlobalParams().GetVal(pi_SEPOperTailRatio, 5)) * 1000.0;
      return w > 1 ? w : sa->PMaxModule_ClearSky();
    }
    case pfPMaxClearSky: return sa->PMaxModule_ClearSky();
    default: return sa->ModulePNom();
  }
}

// The power that feeds one optimizer: a 400 W module with two in series and one in parallel gives
// 800 W.
double TSEInverterList::SEPNomOptRef(int32_t aNoSubArray, tPRefSizingMode aMode) const {
  const TVendorSubArray* sa = SA(aNoSubArray);
  if (sa == nullptr) return 0.0;
  return SEPNomPVRef(aNoSubArray, aMode) * sa->OptIN_NModSerie() * sa->OptIN_NModParall();
}

// With aNOptSerie 0 it asks for the nominal string power of the rules, column 8; with a count it
// computes the power of that many optimizers. For 0 without a usable rule the answer is 0, so
// callers must expect it.
double TSEInverterList::SEPNomPerString(int32_t aNoSubArray, int32_t aNOptSerie) {
  const TVendorSubArray* sa = SA(aNoSubArray);
  // Here the optimizer count of the sub-array applies, whatever aNOptSerie says, and the rules are
  // not consulted.
  if (SEIsOptOld_BFV6_64(aNoSubArray)) return sa != nullptr ? sa->NOptSerie() * SEPNomOptRef(aNoSubArray, pfNone) : 0.0;
  if (aNOptSerie == 0) {
    const std::string c8 = TrimSpaces(SEFieldData(aNoSubArray, 8));
    // The extracted field is itself read as a line with a single field, hence column 1.
    const double v = c8.empty() ? 0.0 : RulesFieldReal(c8, 1);
    if (v > 0) return v;
  }
  return aNOptSerie * SEPNomOptRef(aNoSubArray, pfNone);
}

// The maximum of column 9 never lowers the result below the nominal power: with 15000 W in the
// rules and 20 optimizers of 800 W the answer is 16000 W.
double TSEInverterList::SEPMaxPerString(int32_t aNoSubArray, int32_t aNOptSerie) {
  const std::string c9 = TrimSpaces(SEFieldData(aNoSubArray, 9));
  return std::max(SEPNomPerString(aNoSubArray, aNOptSerie), c9.empty() ? 0.0 : RulesFieldReal(c9, 1));
}

// Takes column 4 of the rules, lets a remark in column 10 replace it, and derives a count from the
// voltages when neither gives one.
int32_t TSEInverterList::SENOptSerieMin(int32_t aNoSubArray) {
  const std::string c4 = TrimSpaces(SEFieldData(aNoSubArray, 4));
  int32_t n = c4.empty() ? 0 : RulesFieldInt(c4, 1);
  const TVendorSubArray* sa = SA(aNoSubArray);
  if (SEFieldData(aNoSubArray, 10) == "REM_5" && sa != nullptr && sa->HasModule()) {
    const double p = sa->ModulePNom();
    // Stronger modules need fewer optimizers, and each bound belongs to the higher class: 399 W
    // gives 29, while 400 W gives 27.
    n = p < 400 ? 29 : p < 450 ? 27 : p < 550 ? 24 : 22;
  }
  // The count is the inverter voltage divided by the highest optimizer output, cut to an integer,
  // plus 3: 350 V over 60 V gives 5 + 3 = 8, and 380 V gives 6 + 3 = 9. Single-phase categories
  // use a fixed voltage instead of the inverter's own value.
  if (n == 0 && sa != nullptr) {
    const TSolarEdgeInvKind kind = SEInverterKind(aNoSubArray);
    double vRef = sa->InverterVmppNom();
    if (kind == siUS_1phase || kind == siJP_1phase || kind == siROW_1phase) vRef = 350;
    if (kind == siUS_1phase_H || kind == siJP_1phase_H || kind == siROW_1phase_H) vRef = 380;
    const double vOut = sa->OptimizerVOutMax();
    // Without an optimizer voltage there is no count to derive.
    n = vOut > 1e-9 ? static_cast<int32_t>(vRef / vOut) + 3 : 3;
    // Inverters with an output within 5 V of 208 V get at least 8, but only where the count was
    // derived and not read from the rules.
    if (std::fabs(sa->InverterVOutConv() - 208) <= 5) n = std::max(n, 8);
  }
  return n;
}

// Starts at 50 and is lowered in turn by the string power limit, the allowed overload of the
// inverter and column 5 of the rules, so the tightest limit wins. A sub-array that is no complete
// SolarEdge configuration gets 1.
int32_t TSEInverterList::SENOptSerieMax(int32_t aNoSubArray, bool aPNomAC_Predef) {
  const TVendorSubArray* sa = SA(aNoSubArray);
  if (sa == nullptr || !sa->HasInverter() || !sa->HasOptimizer() || !sa->IsSolarEdge()) return 1;
  const double p1 = SEPNomOptRef(aNoSubArray, pfNone), ps = SEPMaxPerString(aNoSubArray, 0);
  int32_t n = 50;
  if (p1 > 0.01 && ps > 1) {
    // Cut down, as a part of an optimizer cannot be used: 15000 W over 800 W gives 18. A quotient
    // below 1 or above 49 leaves the starting value.
    const int32_t q = static_cast<int32_t>(ps / p1);
    if (q >= 1 && q <= 49) n = q;
  }
  double ac = sa->InverterPNomConv() * 1000;
  // A sub-array's own share of the inverter power replaces the full power, provided it is set and
  // more than 1 W smaller.
  if (aPNomAC_Predef && sa->PNomAC_InMPPT() * 1000 > 1 && sa->PNomAC_InMPPT() * 1000 < ac - 1) ac = sa->PNomAC_InMPPT() * 1000;
  if (p1 > 0.01) {
    // One string may not exceed what the inverter accepts: 10 kW at a ratio of 1.35 with 800 W per
    // optimizer gives 13500 / 800, cut to 16.
    const int32_t q = static_cast<int32_t>(ac * SEPNomRatioMax(aNoSubArray) / p1);
    if (q > 0 && q < n) n = q;
  }
  const std::string c5 = TrimSpaces(SEFieldData(aNoSubArray, 5));
  const int32_t c = c5.empty() ? 0 : RulesFieldInt(c5, 1);
  if (c > 0 && c < n) n = c;
  return n;
}

// ---- Fill and feedback ----

void TSEInverterList::SetNStringMax() {
  // The limit holds for all inverters of the list, so it follows the sub-array that needs the
  // most: at least 3, or twice the nominal number of strings, so that a nominal 2 gives 4.
  NStringMax = 3;
  for (int32_t k = 1; MainArray != nullptr && k <= MainArray->NSubArrays(); ++k) {
    const TVendorSubArray* sa = SA(k);
    if (sa == nullptr || !sa->HasInverter()) continue;
    const double p = SEPNomPerString(k, 0);
    const int32_t nom = sa->SENStringNomPerInverter(p);
    NStringMax = std::max(NStringMax, 2 * nom);
    WriteLogMsg("SubArray=" + std::to_string(k) + ", PNomPerString = " + ReStr(p / 1000, 7, 2) +
                    " kW, PNomConv = " + ReStr(sa->InverterPNomConv(), 7, 1) + " kW, lNStrNom = " +
                    PadLeft(std::to_string(nom), 2) + ", NStringMax = " + PadLeft(std::to_string(NStringMax), 2),
                "TSEInverterList", "SetNStringMax", ltNorm);
  }
}

// Returns the number of strings after the addition, or 0 when the string was refused and the
// inverter is unchanged.
int32_t TSEInverterList::TryAddString(int32_t aNoInv, int32_t aNoSubArray) {
  TSEInverterInputs* inv = SEInverterInputs(aNoInv);
  if (inv == nullptr || inv->NStrings() >= NStringMax) return 0;
  inv->NoSAStringsList.push_back(aNoSubArray);
  // The first string stays even if it exceeds the ratio; otherwise a string too strong for the
  // limit could be placed on no inverter, and the fill would open empty ones until its pass limit.
  if (inv->NStrings() == 1) return 1;
  // The string is added before the test because PNomRatio works on the connected strings, and it
  // is taken off again above the limit. The stricter of the list's limit and that of the reference
  // sub-array counts.
  const double lim = std::min(PNomRatioLim, SEPNomRatioMax(inv->NoSubArrayRef));
  if (inv->PNomRatio(PRefSizingMode()) > lim) {
    inv->NoSAStringsList.pop_back();
    return 0;
  }
  return inv->NStrings();
}

// Discards the present list and builds a new one. Sub-arrays are grouped by inverter file, because
// an inverter takes strings of one file only. For each group, inverters are opened one after
// another, and each goes round the sub-arrays in a ring, taking a quota of strings from each until
// it is full or no string is left.
void TSEInverterList::FillSEInvInputList() {
  const uint64_t started = TickCount64();
  SetReferenceTick(started);
  ClearList();
  // An old configuration keeps an empty list; VerifSEInverters reports it with a message of its
  // own.
  if (MainArray != nullptr && MainArray->IsOldSolarEdge()) {
    NManualModif = 0;
    return;
  }
  const int32_t nSA = MainArray != nullptr ? MainArray->NSubArrays() : 0;
  {
    const TVendorSubArray* first = SA(1);
    WriteLogMsg("*** IN, NStringMax = " + std::to_string(NStringMax) + ", PNomRatioLim = " + ReStr(PNomRatioLim, 0, 3) +
                    "\r\nNoSubArray(1) = " + (first != nullptr ? first->Comment() : std::string("none")) +
                    (first != nullptr ? ", NInverter = " + std::to_string(first->NInverter()) +
                                            ", NStringCh = " + std::to_string(first->NStringCh())
                                      : std::string()),
                "TMainArray", "FillSEInvList IN", ltNorm);
  }
  // Per sub-array (1-based) the inverters and strings left; per kind (one inverter file) the strings left.
  std::vector<int32_t> lNInverter(static_cast<size_t>(nSA + 1), 0), lNStrings(static_cast<size_t>(nSA + 1), 0);
  std::vector<std::string> kinds;
  std::vector<std::vector<int32_t>> lNStrInv;
  bool valid = nSA > 0;
  for (int32_t p = 1; p <= nSA && valid; ++p) {
    TVendorSubArray* sa = SA(p);
    if (sa == nullptr || TrimSpaces(sa->NomFInverter()).empty() || !sa->HasInverter() || sa->InverterModel().empty()) {
      // One sub-array without a usable inverter stops the distribution for the whole system, and
      // the list stays empty rather than partly filled.
      valid = false;
      break;
    }
    // An inverter needs at least one string, so a surplus of inverters is cut in the sub-array
    // itself: 3 strings with 5 inverters become 3 inverters.
    if (sa->NStringCh() < sa->NInverter()) sa->SetNInverter(sa->NStringCh());
    lNInverter[static_cast<size_t>(p)] = sa->NInverter();
    lNStrings[static_cast<size_t>(p)] = sa->NStringCh();
    const std::string key = FileKey(sa->NomFInverter());
    auto it = std::find(kinds.begin(), kinds.end(), key);
    if (it == kinds.end()) {
      kinds.push_back(key);
      lNStrInv.emplace_back(static_cast<size_t>(nSA + 1), 0);
      it = kinds.end() - 1;
    }
    // Sub-arrays of other inverter files keep 0 in this row, so the ring below passes over them
    // without a further test.
    lNStrInv[static_cast<size_t>(it - kinds.begin())][static_cast<size_t>(p)] = sa->NStringCh();
    WriteLogMsg("Filling lNoSubArray = " + std::to_string(p) + ", lSubArray = " + sa->Comment() +
                    "\r\nlSubArray.NInverter = " + std::to_string(sa->NInverter()) +
                    ", lSubArray.NStingCh = " + std::to_string(sa->NStringCh()),
                "TSEInverterList", "FillSEInvInputList", ltDev);
  }
  if (valid) {
    int32_t lNStrTot = 0;
    for (int32_t p = 1; p <= nSA; ++p) lNStrTot += lNStrings[static_cast<size_t>(p)];
    if (NStringMax == 0) NStringMax = 3;
    const double ratioMax = SEPNomRatioMax(0);
    // A limit below 0.1 counts as not set and takes the highest allowed ratio; a larger one is cut
    // to it. The adjusted value stays in the list for later fills.
    if (PNomRatioLim < 0.1 || PNomRatioLim > ratioMax) PNomRatioLim = ratioMax;
    {
      int32_t nInv = 0, nStr = 0;
      std::string invs, strs;
      for (int32_t p = 1; p <= nSA; ++p) {
        const size_t k = static_cast<size_t>(p);
        if (p <= 8) {
          nInv += lNInverter[k];
          nStr += lNStrings[k];
        }
        invs += PadLeft(std::to_string(lNInverter[k]), 4);
        strs += PadLeft(std::to_string(lNStrings[k]), 4);
      }
      WriteLogMsg("*** Loop on lSubArray.Inverters, NInverter = " + std::to_string(nInv) + ", NStrings = " +
                      std::to_string(nStr) + " Total\r\nlNInverter = " + invs + " in each subArray\r\nlNStrings  = " +
                      strs + " in each subArray\r\nConstraints NStringMax = " + std::to_string(NStringMax) +
                      ", PNomRatioLim = " + ReStr(PNomRatioLim, 0, 3) + ", PNomRatioMax = " + ReStr(ratioMax, 0, 3),
                  "TMainArray", "FillSEInvList B", ltDev);
    }
    // The developer trace of the distribution: a table per sub-array, written only while the trace switch is on.
    const auto table = [nSA](const std::vector<int32_t>& aValues) {
      std::string t;
      for (int32_t p = 1; p <= nSA; ++p) t += PadLeft(std::to_string(aValues[static_cast<size_t>(p)]), 4);
      return t;
    };
    const auto tables = [&](size_t aKind) {
      return "\r\nlNInverter = " + table(lNInverter) + "\r\nlNStrings  = " + table(lNStrings) +
             "\r\nlNStrInv   = " + table(lNStrInv[aKind]);
    };
    if (DetailTrace) {
      std::string t = "Registered: " + std::to_string(kinds.size()) + " inverter kinds: ";
      for (size_t kind = 0; kind < kinds.size(); ++kind)
        t += "\r\n" + PadLeft(kinds[kind], 25) + ", Nstrings in each Sub-array lNStrInv = " + table(lNStrInv[kind]);
      WriteLogMsg(t, "TMainArray", "FillSEInvList A", ltDev);
    }
    // One counter serves all kinds and also counts ring steps that place nothing. At more than ten
    // times the number of strings the loops end, so strings that cannot be placed do not cause an
    // endless loop.
    int32_t nPass = 0;
    for (size_t kind = 0; kind < kinds.size(); ++kind) {
      std::vector<int32_t>& left = lNStrInv[kind];
      auto stringsLeft = [&] {
        int32_t s = 0;
        for (int32_t p = 1; p <= nSA; ++p) s += left[static_cast<size_t>(p)];
        return s;
      };
      int32_t lastStart = 0;
      while (stringsLeft() > 0 && nPass <= 10 * lNStrTot) {
        // The new inverter starts at the first sub-array that still has strings of this kind,
        // which becomes its reference.
        int32_t start = 0;
        for (int32_t p = 1; p <= nSA && start == 0; ++p)
          if (left[static_cast<size_t>(p)] != 0) start = p;
        const TVendorSubArray* ssa = SA(start);
        if (ssa != nullptr && ssa->HasInverter() && ssa->NStringCh() >= ssa->NInverter() && ssa->IsSolarEdge()) {
          TSEInverterInputs* inv = AppendInverter(start);
          const int32_t noInv = inv->NoInvInputsID;
          lastStart = start;
          if (DetailTrace)
            WriteLogMsg("In Loop one inverter +" + ElapsedSecStr(started, 3) + " sec, lNoInvKind = " +
                            std::to_string(kind + 1) + " " + kinds[kind] + ", " + ssa->InverterModel() +
                            ", lNoSubArray = " + std::to_string(start) + ", lNoInv = " + std::to_string(noInv) +
                            "\r\nlNStrInv   = " + table(left),
                        "TMainArray", "FillSEInvList C", ltDev);
          bool full = false;
          int32_t q = start;
          int32_t quota = 1;  // the strings one sub-array gives this inverter; the log tells the last one used
          do {
            if (SA(q) != nullptr && left[static_cast<size_t>(q)] > 0) {
              const int32_t ninv = lNInverter[static_cast<size_t>(q)];
              // The strings left are divided by the inverters left and rounded up, which spreads
              // them evenly: 7 strings on 3 inverters give 3, then 4 on 2 give 2, then 2 on 1 give
              // 2. Once the planned inverters are used up, strings go one at a time.
              quota = ninv > 0 ? (lNStrings[static_cast<size_t>(q)] - 1) / ninv + 1 : 1;
              int32_t taken = 0;
              for (int32_t t = 0; t < quota && left[static_cast<size_t>(q)] > 0; ++t) {
                // A refused string marks the inverter as full before the counters are touched, so
                // the string stays available for the next inverter.
                if (TryAddString(noInv, q) < 1) {
                  full = true;
                  break;
                }
                --lNStrings[static_cast<size_t>(q)];
                --left[static_cast<size_t>(q)];
                ++taken;
                if (DetailTrace)
                  WriteLogMsg("Add string from NoSubArray " + std::to_string(q) + ", lNStrIN = " +
                                  std::to_string(quota) + "\r\n" + inv->DisplayStr(0) + tables(kind),
                              "TMainArray", "FillSEInvList D", ltDev);
                if (inv->NStrings() >= NStringMax) {
                  full = true;
                  break;
                }
              }
              // An inverter that took no string from this sub-array does not use up one of its
              // planned inverters.
              if (taken > 0) --lNInverter[static_cast<size_t>(q)];
              if (DetailTrace)
                WriteLogMsg("Out for  lNoSubArray2 = " + std::to_string(q) + ": concerned strings lNStrIN = " +
                                std::to_string(quota) + ", Inverter lIsUsed = " + BoolStr(taken > 0) +
                                ", lIsFull = " + BoolStr(full) + tables(kind),
                            "TMainArray", "FillSEInvList E", ltDev);
            }
            // The ring wraps to sub-array 1, so an inverter with room left can come back to its
            // first sub-array for more strings.
            q = q >= nSA ? 1 : q + 1;
            ++nPass;
            WriteLogMsg("Out Repeat Fills one inverter,  lNoInv = " + std::to_string(noInv) + "\r\nlNoSubArray2 = " +
                            std::to_string(q) + ", NString = " + std::to_string(inv->NStrings()) +
                            "\r\n, lNStrIN=" + std::to_string(quota) +
                            ", lIsFull = " + BoolStr(full) + ", lNStrLeft = " + std::to_string(stringsLeft()) +
                            ", lNPass = " + std::to_string(nPass),
                        "TMainArray", "FillSEInvList F", ltDev);
          } while (!full && stringsLeft() > 0 && nPass <= 10 * lNStrTot);
          if (DetailTrace)
            WriteLogMsg("Out Loop one inverter, lNoInv = " + std::to_string(noInv) + ", lIsFull = " + BoolStr(full) +
                            ", lNStrLeft = " + std::to_string(stringsLeft()) + ", NPass = " + std::to_string(nPass) +
                            ", lNStrTot = " + std::to_string(lNStrTot),
                        "TMainArray", "FillSEInvList G", ltDev);
        } else if (start > 0) {
          // Strings of a sub-array outside the architecture get no inverter.
          left[static_cast<size_t>(start)] = 0;
        }
        ++nPass;
      }
      if (DetailTrace)
        WriteLogMsg("OUT of loop lNoInvKind = " + std::to_string(kind + 1) + "\r\nlNoSubArray = " +
                        std::to_string(lastStart) + ", NInverter in this subArray = " +
                        std::to_string(lastStart > 0 ? lNInverter[static_cast<size_t>(lastStart)] : 0),
                    "TMainArray", "FillSEInvList  H", ltDev);
    }
    WriteLogMsg("*** OUT FillSEInv " + ElapsedSecStr(started, 3) + " sec\r\n" + DisplayStr(2, 0, std::string()),
                "TMainArray", "FillSEInvList OUT", ltNorm);
  }
  // The new list has not been checked yet; without this, VerifSEInverters would skip its tests on
  // the strength of an earlier pass.
  SEInvListChecked = false;
  NManualModif = 0;
}

std::string TSEInverterList::KindsDisplayStr(const std::vector<int32_t>& aFirst, const std::vector<int32_t>& aCount) {
  std::string s = "List of kinds of  inverter and associalted strings\r\nFirst inverter of each kind      = ";
  for (int32_t v : aFirst) s += PadLeft(std::to_string(v), 5) + ", ";
  s += "\r\nNumber of inverters of each kind = ";
  for (int32_t v : aCount) s += PadLeft(std::to_string(v), 5) + ", ";
  return s + "\r\n";
}

// An optimizer is allowed when SENoLineData finds a rules line for it in the category of the
// inverter. The numbers come from the caller and are only printed.
std::string TSEInverterList::AllowedOptimizersStr(const std::string& aInvName,
                                                  const std::vector<std::pair<int32_t, std::string>>& aOptimizers) {
  const TSolarEdgeInvKind kind = SEInverterKind(aInvName);
  std::string s = "Required Inverter name = " + aInvName + "\r\nCategory = " + SolarEdgeInvKindStr(kind) + "\r\n";
  if (kind == siNone) return s + "The category is not defined";
  s += "Allowed optimizers for this Inverter:\r\n";
  for (const auto& [no, model] : aOptimizers)
    if (const int32_t line = SENoLineData(kind, model); line > 0)
      s += "Optimizer no " + std::to_string(no) + ": " + FixLengthLeft(model, 20) + ", SENoLineData = " +
           std::to_string(line) + "\r\n";
  return s;
}

// Bits 0 to 2 of aOption list the strings of inverter aNoInv, or of all for 0, where bit 1 adds
// the reference power and bit 2 the ratio. Bit 4 shows the inverter of each string, bit 6 the
// optimizers allowed for aInvName, bit 8 a table of inverters and bit 9 the kinds.
std::string TSEInverterList::DisplayStr(int32_t aOption, int32_t aNoInv, const std::string& aInvName) const {
  std::string s;
  const tPRefSizingMode mode = PRefSizingMode();
  if ((aOption & 7) != 0) {
    const auto one = [&](int32_t aNo) {
      const TSEInverterInputs* d = SEInverterInputs(aNo);
      if (d == nullptr) return std::string();
      std::string t = "NoInv = " + std::to_string(aNo) + "  " + d->DisplayStr(3);
      if ((aOption & 2) != 0) t += ", PRefInv = " + ReStr(d->PRefInverter(mode), 0, 2) + " kW";
      if ((aOption & 4) != 0) t += ", PNomRatio = " + ReStr(d->PNomRatio(mode), 0, 2);
      return t;
    };
    if (aNoInv == 0) {
      s += "Contents of " + std::to_string(NSEInverter()) + " inverters\r\n";
      for (int32_t i = 1; i <= NSEInverter(); ++i) s += one(i) + "\r\n";
    } else {
      s += one(aNoInv);
    }
  }
  if ((aOption & (1 << 4)) != 0 && MainArray != nullptr) {
    s += "\r\nInverter number connected to each substring of each SubArray\r\n";
    // The count runs on from one sub-array to the next; sub-arrays without an inverter are left
    // out of it.
    int32_t inSys = 0;
    for (int32_t no = 1; no <= MainArray->NSubArrays(); ++no) {
      const TVendorSubArray* sa = SA(no);
      if (sa == nullptr || !sa->HasInverter()) continue;
      s += "SubArray #" + std::to_string(no) + ", Inv = " + sa->InverterModel() + ", NOptSerie = " +
           std::to_string(sa->NOptSerie()) + ", NStringCh = " + std::to_string(sa->NStringCh()) +
           ", PNomAC_InMPPT = " + ReStr(sa->PNomAC_InMPPT(), 0, 3) + "\r\n";
      for (int32_t k = 1; k <= sa->NStringCh(); ++k) {
        ++inSys;
        s += PadRight("  String #" + std::to_string(k), 15) + ", NoInverter =" +
             PadLeft(std::to_string(SENoInverter(no, k)), 3) + ", StrInSys =" + PadLeft(std::to_string(inSys), 3) +
             ", NInvConcOnSubArray = " + std::to_string(NInvConcOnSubArray(no)) +
             ", NInvEffOnSubArray = " + ReStr(NInvEffOnSubArray(no), 0, 2) + "\r\n";
      }
    }
  }
  if ((aOption & (1 << 6)) != 0) {
    // The SolarEdge optimizers of the database, by their number in its list.
    std::vector<std::pair<int32_t, std::string>> optimizers;
    if (const TListeObjetsPV* list = DatabaseListOfType(pvDCConverter))
      for (int32_t i = 1; i <= list->Count(); ++i)
        if (const TSortObject* o = list->SortObject(i);
            o != nullptr && UpperCaseStr(o->Manuf).find("SOLAREDGE") != std::string::npos)
          optimizers.emplace_back(i, o->Model);
    // The rules are read on their first use.
    s += const_cast<TSEInverterList*>(this)->AllowedOptimizersStr(aInvName, optimizers);
  }
  if ((aOption & (1 << 8)) != 0)
    for (int32_t i = 1; i <= NSEInverter(); ++i) {
      const TSEInverterInputs* d = SEInverterInputs(i);
      if (d == nullptr) continue;
      s += T("Inverter") + " #" + std::to_string(i) + (i < 10 ? "  " : " ") + FixLengthLeft(d->InverterModel(), 14);
      // The table has four fixed columns: missing strings leave blanks that keep the powers
      // aligned, and strings beyond the fourth are not shown.
      for (size_t k = 0; k < 4; ++k) {
        std::string name;
        if (k < d->NoSAStringsList.size())
          if (const TVendorSubArray* sa = SA(d->NoSAStringsList[k])) name = sa->Comment();
        s += " |" + FixLengthLeft(name, 16);
      }
      // The table uses the clear-sky power whatever the sizing mode in the parameters, so its
      // values can differ from those of the inverter list above.
      s += " |" + ReStr(d->PRefInverter(pfPMaxClearSky), 6, 1) + " kW " + ReStr(d->PNomRatio(pfPMaxClearSky), 5, 3) +
           "\r\n";
    }
  // Shows what the last FillSEInvKindList call left; the lists are not refreshed here.
  if ((aOption & (1 << 9)) != 0) s += KindsDisplayStr(NoSEInvKind, NSEInvKind);
  return s;
}

// Groups inverters with the same strings in the same order. The two lists run in parallel, one
// holding the first inverter of each group and the other its size: inverters 1,1 and 1,2 and 1,1
// give the first inverters 1, 2 and the sizes 2, 1. Bit 0 sorts by falling size.
void TSEInverterList::FillSEInvKindList(int32_t aOption) {
  NoSEInvKind.clear();
  NSEInvKind.clear();
  for (int32_t i = 1; i <= NSEInverter(); ++i) {
    bool found = false;
    for (size_t k = 0; k < NoSEInvKind.size() && !found; ++k)
      if (SEInverterInputs(i)->isEqual(SEInverterInputs(NoSEInvKind[k])) == 0) {
        ++NSEInvKind[k];
        found = true;
      }
    if (!found) {
      NoSEInvKind.push_back(i);
      NSEInvKind.push_back(1);
    }
  }
  if ((aOption & 1) != 0 && NoSEInvKind.size() >= 2) {
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      // Both lists are exchanged together so that they stay paired. The strict comparison keeps
      // groups of equal size in order and lets the outer loop end.
      for (size_t k = 0; k + 1 < NSEInvKind.size(); ++k)
        if (NSEInvKind[k] < NSEInvKind[k + 1]) {
          std::swap(NSEInvKind[k], NSEInvKind[k + 1]);
          std::swap(NoSEInvKind[k], NoSEInvKind[k + 1]);
          exchanged = true;
        }
    }
  }
}

// Takes the inverter list as the truth and recounts the strings and inverters of the SolarEdge
// sub-arrays from it. One that no inverter names ends with zero of both, which VerifSEInverters
// can report.
void TSEInverterList::UpdateSubArraysFromInverters() {
  // Without inverters there is nothing to count from, and going on would set the sub-arrays to
  // zero.
  if (NSEInverter() == 0 || MainArray == nullptr) return;
  const int32_t nSA = MainArray->NSubArrays();
  for (int32_t k = 1; k <= nSA; ++k)
    if (TVendorSubArray* sa = SA(k); sa != nullptr && sa->OptimizerType() == opSolarEdge) {
      sa->SetNStringCh(0);
      sa->SetNInverter(0);
      sa->SetNModSerie(sa->NModulesPerString());
    }
  for (int32_t i = 1; i <= NSEInverter(); ++i) {
    // The flags make an inverter count once for each sub-array it serves, however many strings it
    // takes there: the strings 1,1,2 add two strings and one inverter to sub-array 1, and one of
    // each to sub-array 2.
    std::vector<bool> flagged(static_cast<size_t>(nSA + 1), false);
    for (int32_t v : SEInverterInputs(i)->NoSAStringsList)
      if (v >= 1 && v <= nSA) {
        // Only the SolarEdge sub-arrays were zeroed above: a string counted on any other would be added to the
        // strings it already declares, counting them twice.
        if (TVendorSubArray* sa = SA(v); sa != nullptr && sa->OptimizerType() == opSolarEdge) sa->SetNStringCh(sa->NStringCh() + 1);
        flagged[static_cast<size_t>(v)] = true;
      }
    for (int32_t k = 1; k <= nSA; ++k)
      if (TVendorSubArray* sa = SA(k); flagged[static_cast<size_t>(k)] && sa != nullptr && sa->OptimizerType() == opSolarEdge)
        sa->SetNInverter(sa->NInverter() + 1);
  }
}

// Sets the AC power available to one string: with 6 strings on 2 inverters of 30 kW, each inverter
// has 3 strings and a string gets 10 kW. Shared sub-arrays are weighted by their PV power.
void TSEInverterList::DispatchPNomAC_InMPPT() {
  for (int32_t k = 1; MainArray != nullptr && k <= MainArray->NSubArrays(); ++k) {
    TVendorSubArray* sa = SA(k);
    if (sa == nullptr || !sa->HasInverter() || !sa->IsSolarEdge()) continue;
    // Without an inverter the strings per inverter are undefined: the check reports such a sub-array.
    if (sa->NInverter() <= 0) continue;
    const double pConv = sa->InverterPNomConv();
    double perInv = static_cast<double>(sa->NStringCh()) / sa->NInverter();
    // Fewer strings than inverters would give a string more than one inverter's power, so the
    // share is held at one string per inverter.
    if (perInv < 0.99) {
      ShowWarning("Debug message: \r\nNString per inverter = " + ReStr(perInv, 0, 2) + " !!!",
                  "TSEInverterList.DispatchPNomAC_InMPPT");
      perInv = 1;
    }
    double pac = pConv / perInv;
    if (NSEInverter() > 0 && IsSubArrayShared(k) && sa->NStringCh() > 0) {
      const std::string f = sa->NomFInverter();
      const double globalDen = pConv * SENInverter(f);
      const double global = globalDen > 1e-9 ? SEPNomPV(f) / globalDen : 0.0;
      const double attributed = pConv * NInvEffOnSubArray(k);
      const double own = attributed > 1e-9 ? sa->PNomPV() / attributed : 0.0;
      // The attributed power cancels out, which leaves the PV power per string divided by the
      // common ratio. If two strings with 20 kW and one string with 16 kW share a 30 kW inverter,
      // the ratio is 1.2; the strings get 8.33, 8.33 and 13.33 kW, together 30 kW.
      if (global > 1e-9) pac = attributed / sa->NStringCh() * own / global;
    }
    sa->SetPNomAC_InMPPT(pac);
    sa->SetSEPnomACComputed();
  }
}

// ---- Checks ----

tErrorRec TSEInverterList::VerifSEInverters(tErrOptions aOptions) {
  tErrorRec rec;
  const int32_t nSA = MainArray != nullptr ? MainArray->NSubArrays() : 0;
  auto ok = [&] { return rec.HasNoErrorOrWarning(); };
  // When both options are set, the second advice replaces the first.
  auto advice = [&] {
    if (aOptions.Contains(eoDialog)) rec.EAdvice = GetErrorMessage(eiSAO_OpenSEStringsConfigBtn);
    if (aOptions.Contains(eoParam1)) rec.EAdvice = GetErrorMessage(eiSAO_UpdateSubArrays);
  };
  const bool hasInv = NSEInverter() > 0;
  if (!SEInvListChecked) {
    for (int32_t i = 1; ok() && hasInv && i <= NSEInverter(); ++i) {
      const int32_t bad = SEInverterInputs(i)->HasInvalidSubArray();
      if (bad > nSA) rec.SetError(efSAO_SESubArrayNotExists, {}, std::to_string(bad), std::to_string(i));
    }
    for (int32_t k = 1; ok() && k <= nSA; ++k)
      if (const TVendorSubArray* sa = SA(k); sa != nullptr && sa->IsSolarEdge() && sa->NStringCh() < sa->NInverter())
        rec.SetError(efSAO_SENOptParLTNInv, {}, "\"" + sa->Comment() + "\"");
    for (int32_t i = 1; ok() && hasInv && i <= NSEInverter(); ++i) {
      const int32_t bad = SEInverterInputs(i)->HasInvalidSubArray();
      if (bad >= 1 && bad <= nSA) rec.SetError(efSAO_SEInvalidInverter, {}, std::to_string(bad), std::to_string(i));
    }
    // A list without inverters yet has no strings or inverters of its own to compare with the sub-arrays.
    auto listCheck = [&](auto differs, TErrorCode code) {
      if (!ok() || !hasInv) return;
      std::string list;
      for (int32_t k = 1; k <= nSA; ++k)
        if (const TVendorSubArray* sa = SA(k); sa != nullptr && sa->IsSolarEdge() && differs(k, *sa))
          list += (list.empty() ? "" : ", ") + sa->Comment();
      if (list.empty()) return;
      rec.SetError(code, {}, list);
      advice();
    };
    listCheck([&](int32_t k, const TVendorSubArray& sa) { return NStringsDefOneSubArray(k) != sa.NStringCh(); },
              efSAO_SENStrSA_NE_NStrInv);
    // Compares with whole inverters, shared ones included, which is the way
    // UpdateSubArraysFromInverters writes NInverter.
    listCheck([&](int32_t k, const TVendorSubArray& sa) { return NInvConcOnSubArray(k) != sa.NInverter(); },
              efSAO_SENInvSA_NE_NInvPhys);
    if (ok() && hasInv)
      for (int32_t k = 1; k <= nSA; ++k) {
        const TVendorSubArray* sa = SA(k);
        if (sa != nullptr && sa->HasInverter() && sa->InverterIsSolarEdge() &&
            sa->NInverter() == 0) {
          rec.SetError(efSAO_SubArray_WO_SEInv, {}, "\"" + sa->Comment() + "\"");
          rec.EAdvice = GetErrorMessage(eiSAO_SupprSubArray);
        }
      }
    // The record is replaced at each step, but ok() is asked before the next one, so the first
    // finding is kept.
    for (int32_t i = 1; ok() && hasInv && i <= NSEInverter(); ++i) rec = SEInverterInputs(i)->VerifSEInverter();
    const double ratio = PNomRatioAver();
    const bool replaceable = aOptions.Contains(eoParam2) &&
                             (rec.ErrCode == efSAO_SENStrSA_NE_NStrInv || rec.ErrCode == efSAO_SENInvSA_NE_NInvPhys);
    // Warns about oversized inverters, for instance a ratio of 0.6, while NStringMax is at its
    // lower values. With eoParam2 the warning may replace the two mismatches between list and
    // sub-arrays, but no other finding.
    if (hasInv && ratio > 0.01 && ratio < 0.75 && NStringMax <= 3 && (ok() || replaceable)) {
      rec = tErrorRec{};
      rec.SetError(ewSAO_SEPNomRatioLow);
      rec.EAdvice = GetErrorMessage(eiSAO_ImprovePNomRatio);
    }
    // Warnings also leave the flag unset, so they are raised again at the next call.
    if (ok()) SEInvListChecked = true;
  }
  // Stands outside the flag test, so an old configuration is reported at each call and its message
  // replaces any other finding.
  if (MainArray != nullptr && MainArray->IsOldSolarEdge()) {
    rec = tErrorRec{};
    rec.SetError(eiSAO_SEOldConfig);
    rec.EAdvice = GetErrorMessage(aOptions.Contains(eoDialog) ? eiSAO_SEOldConfig_Redef : eiSAO_SEOldConfig_Adv);
  }
  return rec;
}

// ---- Registration of the stored list elements ----

namespace {

// The position becomes the inverter number, and the reference stays 0 until ReadTagField fills it.
// A parent of another class gives a null list, with which the look-ups answer empty or 0.
std::unique_ptr<TTaggedObject> NewSEInverter(TTaggedObject* parent, int position) {
  return std::make_unique<TSEInverterInputs>(dynamic_cast<TSEInverterList*>(parent), position, 0);
}

}  // namespace

// Ties the factory to toSEInverter, the type SetTagList gives for the inverter list, and has to
// run before a stored list is read.
void RegisterSolarEdgeListElement() { RegisterListElementClass(toSEInverter, &NewSEInverter); }

}  // namespace tarvik
