// Component types of the array: distinct module and inverter models, technologies, manufacturers and module
// sizes, modules per orientation, optimizers, module weight, the PV-to-inverter power ratio, and the kinds of
// sub-arrays (same module and inverter) with the texts of the AC wiring grouped by wire section.
#include <algorithm>
#include <climits>
#include <cmath>

#include "base/objects/commercial.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/wire_sections.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
// Counts different keys, compared exactly. aHas runs before aKey on each sub-array, so a key
// function may dereference whatever its aHas has tested for.
template <class T, class Key>
int32_t CountDistinct(const TOwnedObjList<TSubArray>& aList, T aHas, Key aKey) {
  std::vector<std::string> seen;
  for (const auto& sa : aList) {
    if (!aHas(*sa)) continue;
    const std::string k = aKey(*sa);
    if (std::find(seen.begin(), seen.end(), k) == seen.end()) seen.push_back(k);
  }
  return static_cast<int32_t>(seen.size());
}

// The name held by the loaded module wins over the one stored in the sub-array, which serves when
// no module is loaded or its name is empty.
std::string ModuleFile(const TSubArray& s) { return s.PVModule && !s.PVModule->NomF.empty() ? s.PVModule->NomF : s.NomFPann; }
std::string InverterFile(const TSubArray& s) {
  return s.Inverter && !s.Inverter->NomF.empty() ? s.Inverter->NomF : s.NomFInverter;
}
// An inverter without commercial data gives an empty model, which the callers then treat as a
// model like the others.
std::string InverterModel(const TSubArray& s) {
  return s.Inverter && s.Inverter->Commercial ? s.Inverter->Commercial->Model : std::string();
}
// Kinds compare field by field (module file, inverter file), without case or outer blanks.
bool SameKindText(const std::string& a, const std::string& b) {
  return SameStrOpt(NthField(a, 1, ';'), NthField(b, 1, ';'), 7) && SameStrOpt(NthField(a, 2, ';'), NthField(b, 2, ';'), 7);
}
bool SameModelText(const std::string& a, const std::string& b) { return SameStrOpt(a, b, 7); }
}  // namespace

// Counts only sub-arrays whose module is loaded; a stored file name alone is not enough.
int32_t TMainArray::NModuleType() const {
  return CountDistinct(fSubArrays, [](const TSubArray& s) { return s.PVModule != nullptr; }, ModuleFile);
}

// Technologies are told apart by their label, so two that share a label count as one.
int32_t TMainArray::NModuleTech() const {
  return CountDistinct(
      fSubArrays, [](const TSubArray& s) { return s.PVModule != nullptr; },
      [](const TSubArray& s) { return std::string(PVModuleTechnolLabel(s.PVModule->Technol)); });
}

// Modules without commercial data are passed over, but an empty manufacturer name counts as one
// manufacturer.
int32_t TMainArray::NManufModuleType() const {
  return CountDistinct(
      fSubArrays, [](const TSubArray& s) { return s.PVModule && s.PVModule->Commercial; },
      [](const TSubArray& s) { return s.PVModule->Commercial->Manufacturer; });
}

int32_t TMainArray::NInverterType() const {
  return CountDistinct(fSubArrays, [](const TSubArray& s) { return s.Inverter != nullptr; }, InverterFile);
}

// One entry for each different module file, taken from the first sub-array that uses it. With
// ACopy the list owns its copies in Owned; without it, Items points at the sub-arrays' own
// modules, so a change made through it reaches the sub-array and the pointers must not outlive it.
TComponentTypeList<TPVModule> TMainArray::CreatModuleTypesList(bool ACopy) const {
  TComponentTypeList<TPVModule> list;
  std::vector<std::string> seen;
  for (const auto& sa : fSubArrays) {
    if (!sa->PVModule) continue;
    const std::string k = ModuleFile(*sa);
    if (std::find(seen.begin(), seen.end(), k) != seen.end()) continue;
    seen.push_back(k);
    if (ACopy) {
      auto copy = std::make_unique<TPVModule>();
      copy->CopyInst(*sa->PVModule);
      // The raw pointer is taken before the move, which leaves the local owner empty.
      list.Items.push_back(copy.get());
      list.Owned.push_back(std::move(copy));
    } else {
      list.Items.push_back(sa->PVModule.get());
    }
  }
  return list;
}

// Works as CreatModuleTypesList does, with the same rules of ownership, but for inverters and with
// an optional filter on power sharing.
TComponentTypeList<TGridInverter> TMainArray::InverterTypes(bool ACopy, bool aPowerSharing) const {
  TComponentTypeList<TGridInverter> list;
  std::vector<std::string> seen;
  for (const auto& sa : fSubArrays) {
    // The filter comes before the name is noted as seen, so an inverter refused for one sub-array
    // can still be listed through a later one that allows sharing.
    if (!sa->Inverter || (aPowerSharing && !sa->AllowsPNomSharing(true))) continue;
    const std::string k = InverterFile(*sa);
    if (std::find(seen.begin(), seen.end(), k) != seen.end()) continue;
    seen.push_back(k);
    if (ACopy) {
      auto copy = std::make_unique<TGridInverter>();
      copy->CopyInst(*sa->Inverter);
      list.Items.push_back(copy.get());
      list.Owned.push_back(std::move(copy));
    } else {
      list.Items.push_back(sa->Inverter.get());
    }
  }
  return list;
}

// Rebuilds the list in place and returns its size. It goes by the stored file name, loaded or not,
// so sub-arrays without a module name together add one empty entry; the result can therefore
// differ from NModuleType.
int32_t TMainArray::SetModuleList() {
  if (!fModuleList) fModuleList = std::make_unique<std::vector<std::string>>();
  fModuleList->clear();
  for (const auto& sa : fSubArrays)
    if (std::find(fModuleList->begin(), fModuleList->end(), sa->NomFPann) == fModuleList->end())
      fModuleList->push_back(sa->NomFPann);
  return static_cast<int32_t>(fModuleList->size());
}

// As SetModuleList, by the stored inverter names, including an empty one.
int32_t TMainArray::SetInverterList() {
  if (!fInverterList) fInverterList = std::make_unique<std::vector<std::string>>();
  fInverterList->clear();
  for (const auto& sa : fSubArrays)
    if (std::find(fInverterList->begin(), fInverterList->end(), sa->NomFInverter) == fInverterList->end())
      fInverterList->push_back(sa->NomFInverter);
  return static_cast<int32_t>(fInverterList->size());
}

int32_t TMainArray::SetModSizeList() {
  if (!fModSizeList) fModSizeList = std::make_unique<std::vector<std::string>>();
  fModSizeList->clear();
  for (const auto& sa : fSubArrays) {
    const std::string size = sa->GetPVModSizeStr();
    if (size.empty()) continue;
    // Sizes are compared by the sub-array's own test, not as text, so two spellings it holds equal
    // give one entry, in the form met first.
    const bool known = std::any_of(fModSizeList->begin(), fModSizeList->end(),
                                   [&](const std::string& e) { return sa->IsEqualModSize(3, e); });
    if (!known) fModSizeList->push_back(size);
  }
  return static_cast<int32_t>(fModSizeList->size());
}

// Element 0 holds the whole array, the others one orientation each. A sub-array whose orientation
// lies outside 1..cNOrientMax still counts in element 0, so the other elements need not add up to
// it.
std::array<int32_t, cNOrientMax + 1> TMainArray::NModulesByOrient() const {
  std::array<int64_t, cNOrientMax + 1> n{};
  for (const auto& sa : fSubArrays) {
    // The product of the two counts is formed in 64 bits and held to the 32-bit range only at the
    // end, so large counts cannot overflow on the way.
    const int64_t all = static_cast<int64_t>(sa->NModSerie) * sa->NStringCh;
    n[0] += all;
    if (sa->IsMixedOrientation()) {
      // With 20 modules in series, 10 strings and NStrOrient1 4, the first part takes 80 modules
      // and the second the remaining 120.
      const int64_t first = static_cast<int64_t>(sa->NModSerie) * sa->NStrOrient1;
      n[1] += first;
      n[2] += all - first;
    } else if (sa->NoOrientation >= 1 && sa->NoOrientation <= cNOrientMax) {
      n[static_cast<size_t>(sa->NoOrientation)] += all;
    }
  }
  std::array<int32_t, cNOrientMax + 1> r{};
  for (size_t i = 0; i < n.size(); ++i) r[i] = static_cast<int32_t>(std::clamp<int64_t>(n[i], INT32_MIN, INT32_MAX));
  return r;
}

// Gives one converter per sub-array that has one, cut down to a single entry only when all models
// agree: models A, A give one entry, but A, A, B give three. The pointers stay owned by the
// sub-arrays.
std::vector<TOptimizer*> TMainArray::GetDCConverters() const {
  std::vector<TOptimizer*> list;
  for (const auto& sa : fSubArrays)
    if (sa->UsesOptimizer() && sa->Optimizer) list.push_back(sa->Optimizer.get());
  const auto model = [](const TOptimizer* o) { return o->Commercial ? o->Commercial->Model : std::string(); };
  if (list.size() >= 2 &&
      std::all_of(list.begin(), list.end(), [&](const TOptimizer* o) { return model(o) == model(list.front()); }))
    list.resize(1);
  return list;
}

// Compares each sub-array with the first one. The layout can only be single when the model is too.
// A null aSubArrays means this array itself, and an empty collection leaves both results true, as
// the loop finds nothing against them.
void TMainArray::CheckSingleDCConvModelLayout(bool& SingleDCConvModel, bool& SingleDCConvLayout,
                                              const ISubArrayCollection* aSubArrays) const {
  const ISubArrayCollection& c = aSubArrays != nullptr ? *aSubArrays : *this;
  SingleDCConvModel = true;
  SingleDCConvLayout = true;
  const TSubArray* first = c.NSubArrays() > 0 ? c.SubArray(1) : nullptr;
  const TOptimizer* ref = first != nullptr ? first->Optimizer.get() : nullptr;
  const auto model = [](const TOptimizer* o) { return o->Commercial ? o->Commercial->Model : std::string(); };
  for (int32_t i = 1; i <= c.NSubArrays(); ++i) {
    const TSubArray* sa = c.SubArray(i);
    // A single sub-array without an optimizer is enough to deny both, even if all the others
    // agree.
    if (sa == nullptr || !sa->UsesOptimizer() || !sa->Optimizer || ref == nullptr) {
      SingleDCConvModel = false;
      SingleDCConvLayout = false;
      return;
    }
    SingleDCConvModel = model(sa->Optimizer.get()) == model(ref);
    SingleDCConvLayout = SingleDCConvLayout && SingleDCConvModel && sa->Optimizer->NModINSerie == ref->NModINSerie &&
                         sa->Optimizer->NModINParall == ref->NModINParall;
    // The layout has already been set to false by the line above when the models differ, so
    // leaving here is consistent.
    if (!SingleDCConvModel) return;
  }
}

// Modules without commercial data add no weight, so the total can be lower than that of all
// modules.
double TMainArray::GetTotalModuleWeight() const {
  double w = 0;
  for (const auto& sa : fSubArrays)
    if (sa->PVModule && sa->PVModule->Commercial) w += sa->PVModule->Commercial->Weight * sa->NModuleTot(0);
  return w;
}

// Nominal PV power over nominal AC power, such as 120 / 100 = 1.2; without inverter power the
// result is 0 rather than a division by zero.
double TMainArray::PNomRatio() const {
  const double ac = PNomInvAC();
  return ac > 1e-9 ? PNomPV(0, 0) / ac : 0;
}

// The power is in kW and the unit follows its size: 0.35 is shown as 350 Wp, while values from 1
// upwards are shown in kWp, with less detail from 100 on.
std::string TMainArray::PNomPVStr() const {
  const double p = PNomPV(0, 0);
  if (p < 1) return ReStrN(p * 1000, 0) + " " + T("Wp");
  if (p < 100) return ReStrN(p, 1) + " " + T("kWp");
  return ReStrN(p, 0) + " " + T("kWp");
}

void TMainArray::SetAutoEqualPnom(bool aValue) {
  if (IsAutoEqualPnom() != aValue) SetCalculBit(ma_bits::kAutoEqualPnom, aValue);
}

// ---- Kinds of sub-arrays ----

std::string TSubArray::KindText() const { return NomFPann + ";" + NomFInverter; }

// Lists the kinds in the order in which they first occur, with the first spelling met. The
// position in this list, counted from 1, is the kind number that NSubArrInKind and NoSubArrInKind
// take, so the same list must be passed to both.
std::vector<std::string> TMainArray::SubArrayKindList() const {
  std::vector<std::string> kinds;
  for (const auto& sa : fSubArrays) {
    const std::string k = sa->KindText();
    if (std::none_of(kinds.begin(), kinds.end(), [&](const std::string& e) { return SameKindText(e, k); }))
      kinds.push_back(k);
  }
  std::string log = "SubArrayKindList = \r\n";
  for (size_t i = 0; i < kinds.size(); ++i) log += "SubArrayKind #" + std::to_string(i + 1) + ": " + kinds[i] + "\r\n";
  WriteLogMsg(log, "TMainArray", "SubArrayKindList", ltNorm);
  return kinds;
}

// The pointers remain owned by the array and hold only as long as its sub-arrays are kept.
std::vector<TSubArray*> TMainArray::SubArraysInKind(const std::string& aSubKind) const {
  std::vector<TSubArray*> list;
  for (const auto& sa : fSubArrays)
    if (SameKindText(sa->KindText(), aSubKind)) list.push_back(sa.get());
  return list;
}

// Kind numbers start at 1; a null list or a number outside it gives 0, the same as a kind that no
// sub-array has any more.
int32_t TMainArray::NSubArrInKind(const std::vector<std::string>* aSubArrKind, int32_t aNoSubKind) const {
  if (aSubArrKind == nullptr || aNoSubKind < 1 || aNoSubKind > static_cast<int32_t>(aSubArrKind->size())) return 0;
  return static_cast<int32_t>(SubArraysInKind((*aSubArrKind)[static_cast<size_t>(aNoSubKind - 1)]).size());
}

// Returns the number of the sub-array that follows the first aNoSubDeb matches. If a kind occurs
// in sub-arrays 2, 4 and 5, then 0 gives 2, 1 gives 4 and 3 gives 0. Raising aNoSubDeb by one
// walks through the kind until 0 ends it.
int32_t TMainArray::NoSubArrInKind(const std::vector<std::string>* aSubArrKind, int32_t aNoSubKind,
                                   int32_t aNoSubDeb) const {
  if (aSubArrKind == nullptr || aNoSubKind < 1 || aNoSubKind > static_cast<int32_t>(aSubArrKind->size())) return 0;
  const std::string& kind = (*aSubArrKind)[static_cast<size_t>(aNoSubKind - 1)];
  int32_t count = 0;
  for (int32_t i = 1; i <= NSubArrays(); ++i) {
    if (!SameKindText(SubArray(i)->KindText(), kind)) continue;
    if (++count > aNoSubDeb) return i;
  }
  return 0;
}

// ---- AC wiring texts ----

std::vector<int32_t> TMainArray::ACWireNoSectList() const {
  // Section numbers appear once each, in the order of the sub-arrays and not sorted.
  std::vector<int32_t> list;
  for (const auto& sa : fSubArrays)
    if (std::find(list.begin(), list.end(), sa->ACWireNoSect) == list.end()) list.push_back(sa->ACWireNoSect);
  std::string log = "ACWireNoSectList = ";
  for (int32_t n : list) log += IntStr(n, 5);
  WriteLogMsg(log, "TMainArray", "ACWireNoSectList", ltNorm);
  return list;
}

// The sum is rounded, not its terms, so three sub-arrays with 0.5 inverter each give 1.5 and hence
// 2. The result is at least 1, even for a section that no sub-array uses.
int32_t TMainArray::NInverterOnSection(int32_t aNoSect) const {
  double n = 0;
  for (const auto& sa : fSubArrays)
    if (sa->ACWireNoSect == aNoSect) n += sa->NInverterTot();
  return std::max(static_cast<int32_t>(std::nearbyint(n)), 1);
}

std::string TMainArray::ACWireInvNames(int32_t aNoSect) const {
  // When the AC resistance is not set by inverter, the wiring belongs to the whole system and
  // aNoSect plays no part; the texts below follow the same split.
  if (!IsResACByInverter()) return T("GlobalSystem", toCapital);
  std::vector<std::string> models;
  for (const auto& sa : fSubArrays) {
    if (sa->ACWireNoSect != aNoSect || !sa->Inverter) continue;
    const std::string m = InverterModel(*sa);
    if (std::none_of(models.begin(), models.end(), [&](const std::string& e) { return SameModelText(e, m); }))
      models.push_back(m);
  }
  std::string text = T(models.size() == 1 ? "Inverter" : "Inverters", toCapital) + ": ";
  for (const std::string& m : models) text += m + ", ";
  // Cuts the last separator. Without any model the same two characters are the colon and blank
  // after the title, so the title alone remains.
  return text.substr(0, text.size() - 2);
}

std::string TMainArray::ACWireLengthLbl(int32_t aNoSect) const {
  return T(IsResACByInverter() && NInverterOnSection(aNoSect) > 1 ? "AverageWiresLength" : "WiresLength", toCapital);
}

// A mean weighted by the number of inverters: 2 inverters at 30 and 1 at 60 give 120 / 3 = 40.
// Without inverters on the section no division takes place.
std::string TMainArray::ACWireLengthAver(int32_t aNoSect) const {
  if (!IsResACByInverter()) return ReStrN(ACWireLength, 0);
  double s = 0, w = 0;
  for (const auto& sa : fSubArrays) {
    if (sa->ACWireNoSect != aNoSect) continue;
    const double n = sa->NInverterTot();
    s += sa->ACWireLength * n;
    w += n;
  }
  return w > 1e-9 ? ReStrN(s / w, 0) : ReStr(-9999, 0, 0);
}

std::string TMainArray::ACWireSectionLbl(int32_t aNoSect) const {
  if (!IsResACByInverter()) return T("WireSection_Short", toCapital);
  return T("WireSection_Short", toCapital) + " (" + std::to_string(NInverterOnSection(aNoSect)) + " " +
         T("Inv_short", toCapital) + ")";
}

std::string TMainArray::ACWireSectionVal(int32_t aNoSect) const {
  if (!IsResACByInverter())
    return std::string(MonoTriCh == coMono ? "2 x " : "3 x ") + ReStrN(WireSection(ACWireNoSect), 0);
  // One single-phase sub-array on the section is enough to show two conductors for all of it.
  const bool mono = std::any_of(fSubArrays.begin(), fSubArrays.end(), [&](const auto& sa) {
    return sa->ACWireNoSect == aNoSect && sa->MonoTriCh == coMono;
  });
  // With 4 inverters and no single-phase sub-array the text begins with 4 x 3 x, followed by the
  // wire section.
  return std::to_string(NInverterOnSection(aNoSect)) + (mono ? " x 2 x " : " x 3 x ") +
         ReStrN(WireSection(aNoSect), 0);
}

std::string TMainArray::ACWireLossFracLbl() const { return T("LossFraction", toCapital); }

}  // namespace tarvik
