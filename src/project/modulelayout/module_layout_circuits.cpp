// The layout's inverter circuits, derived from the PV array: one per string of the SolarEdge inverters, one per
// used MPPT input of the Huawei inverters, then one per MPPT input of every other sub-array with an inverter; the
// modules' string attributions registered in them again, the attribution check, the mapping of global string
// numbers to sub-arrays, and the shades of the whole layout.
//
// A circuit's number is its position in the list: the modules find their circuit by it. Strings of a vendor list
// whose sub-array is missing therefore take no number, and the numbers of each list follow those before it.
#include <algorithm>
#include <cmath>

#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/ml_display.h"
#include "project/modulelayout/module_layout.h"
#include "project/modulelayout/strings_attrib.h"
#include "project/vendor/huawei.h"
#include "project/vendor/solar_edge.h"
#include "util/core/log.h"
#include "util/text/string_utils.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "util/core/error_messages.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {

const TSubArray* MLCircSubArrayOf(const TMainArray& aArray, int32_t aNoString, int32_t* bFirstString = nullptr) {
  int32_t sum = 0;
  for (int32_t i = 1; i <= aArray.NSubArrays(); ++i) {
    const TSubArray* sa = aArray.SubArray(i);
    if (aNoString <= sum + sa->NStringCh) {
      if (bFirstString != nullptr) *bFirstString = sum + 1;
      return sa;
    }
    sum += sa->NStringCh;
  }
  return nullptr;
}

int32_t MLCircModelNo(const std::vector<std::string>& aModels, const TSubArray& aSubArray) {
  const std::string model = UpperCaseStr(TrimSpaces(aSubArray.NomFInverter));
  return static_cast<int32_t>(std::find(aModels.begin(), aModels.end(), model) - aModels.begin() + 1);
}

// The fields a circuit takes from its sub-array whatever the kind of array.
void MLCircFromSubArray(TInvCircuit& bCirc, const TSubArray& aSubArray) {
  bCirc.NoSubArrayPar = aSubArray.SubArrayID;
  bCirc.CircOptimizType = aSubArray.UsesOptimizer() ? aSubArray.OptimizerType : opNone;
  bCirc.NOptSerieInv = aSubArray.UsesOptimizer()
                           ? aSubArray.NOptSerie * (aSubArray.OptimizerType == opAmptStr ? 2 : 1)
                           : 0;
  // The optimizers' grouping of the modules.
  const bool opt = aSubArray.UsesOptimizer() && aSubArray.OptimizerType != opMaxim;
  const int32_t nParall = std::max<int32_t>(aSubArray.OptIN_NModParall, 1);
  bCirc.NModINOpt = opt ? std::max<int32_t>(aSubArray.OptIN_NModSerie, 1) * nParall : 1;
  bCirc.OptInputMods.clear();
  if (opt && aSubArray.OptimizerType == opAmptStr) {
    // A string optimizer stores both its inputs' counts in one number: each input (A, then B, of each optimizer
    // of the string) takes its own modules, and the string is as long as their sum.
    int32_t sum = 0;
    for (int32_t p = 1; p <= bCirc.NOptSerieInv; ++p) {
      const int32_t j = p <= 6 ? (p + 1) / 2 : p;
      const int32_t input = p <= 6 && p % 2 == 0 ? kOptINSecondInput : kOptINFirstInput;
      bCirc.OptInputMods.push_back(std::max<int32_t>(aSubArray.OptIN_NModSerieEff(j, input), 0) * nParall);
      sum += bCirc.OptInputMods.back();
    }
    bCirc.NModINOpt = bCirc.OptInputMods.empty() ? 1 : bCirc.NModInOptimizer(0);
    if (sum > 0) bCirc.SetStringLength(sum);
  }
  bCirc.TakeSubArrayComponents(aSubArray);
}

}  // namespace

void TInvCircuit::TakeSubArrayComponents(const TSubArray& aSubArray) {
  if (aSubArray.PVModule) SetPVModule(*aSubArray.PVModule);
  InvVmppNom = aSubArray.Inverter && aSubArray.Inverter->Converter && aSubArray.Inverter->Converter->VmppNom > 0
                   ? aSubArray.Inverter->Converter->VmppNom
                   : 0;
  OptIMaxOut = aSubArray.Optimizer && aSubArray.Optimizer->Converter && aSubArray.Optimizer->Converter->IMaxAC > 0
                   ? aSubArray.Optimizer->Converter->IMaxAC
                   : 0;
  // The optimizer whose output curves the strings are made of.
  const bool opt = aSubArray.UsesOptimizer() && aSubArray.OptimizerType != opMaxim;
  if (opt && fShd)
    fShd->OptimizerLink = {aSubArray.Optimizer.get(), aSubArray.OptimizerType,
                           std::max<int32_t>(aSubArray.OptIN_NModParall, 1),
                           std::max<int32_t>(aSubArray.OptIN_NModSerie, 1)};
}

TInvCircuit* TModuleLayout::InvCircuit(int32_t aNoInvCirc) const { return InvCircuits.InvCircuit(aNoInvCirc); }

int32_t TModuleLayout::NoInvCircuitBySubArrayId(int32_t aNoSubArrayId, int32_t aNoMPPT) const {
  const int32_t want = std::max(aNoMPPT, 1);
  int32_t seen = 0;
  for (size_t i = 0; i < InvCircuits.size(); ++i)
    if (InvCircuits[i]->NoSubArrayPar == aNoSubArrayId && ++seen == want) return static_cast<int32_t>(i) + 1;
  WriteLogMsg("No InvCircuit found for aNoSubArray = " + std::to_string(aNoSubArrayId) + ", aNoMPPT = " +
                  std::to_string(aNoMPPT) + ", InvCircuits.Count = " + std::to_string(InvCircuits.size()),
              "TModuleLayout", "NoInvCircuitBySubArrayId", ltDev);
  return 0;
}

int32_t TModuleLayout::NoInvCircuitByInverter(int32_t aNoInverter, int32_t aNoMPPT) const {
  for (size_t i = 0; i < InvCircuits.size(); ++i)
    if (InvCircuits[i]->NoInvInSystem == aNoInverter && InvCircuits[i]->NoInvMPPT == aNoMPPT)
      return static_cast<int32_t>(i) + 1;
  return 0;
}

int32_t TModuleLayout::NoSubArray_FromString(int32_t aNoString) const {
  const TMainArray* a = MainArray();
  if (a == nullptr) return 0;
  int32_t sum = 0;
  for (int32_t i = 1; i <= a->NSubArrays(); ++i) {
    sum += a->SubArray(i)->NStringCh;
    if (aNoString <= sum) return i;
  }
  return 0;
}

TSubArray* TModuleLayout::SubArray_FromString(int32_t aNoString) const {
  const TMainArray* a = MainArray();
  const int32_t i = aNoString >= 1 ? NoSubArray_FromString(aNoString) : 0;
  return a != nullptr && i >= 1 && i <= a->NSubArrays() ? a->SubArray(i) : nullptr;
}

int32_t TModuleLayout::NoInvCircuitByModule(int32_t aNoMLTable, int32_t aNoModSubF) const {
  for (size_t i = 0; i < InvCircuits.size(); ++i)
    if (InvCircuits[i]->NoModuleInInvC(aNoModSubF, aNoMLTable) > 0) return static_cast<int32_t>(i) + 1;
  return 0;
}

int32_t TModuleLayout::NModSerieString(int32_t aNoString) const {
  const TMainArray* a = MainArray();
  const TSubArray* sa = a != nullptr ? MLCircSubArrayOf(*a, aNoString) : nullptr;
  return sa != nullptr ? sa->NModSerie : 0;
}

int32_t TModuleLayout::NoOrientSubArray(int32_t aNoString) const {
  const TMainArray* a = MainArray();
  int32_t first = 1;
  const TSubArray* sa = a != nullptr ? MLCircSubArrayOf(*a, aNoString, &first) : nullptr;
  if (sa == nullptr) return 0;
  if (sa->IsMixedOrientation() && aNoString - first + 1 > sa->NStrOrient1) return sa->NoOrientation + 1;
  return sa->NoOrientation;
}

int32_t TModuleLayout::NPlacesUnattributed() const {
  int32_t n = 0;
  for (const auto& c : InvCircuits) n += c->NPlaces() - c->NModAttributed();
  return n;
}

int32_t TModuleLayout::NPlacesTotal() const {
  int32_t n = 0;
  for (const auto& c : InvCircuits) n += c->NPlaces();
  return n;
}

tErrorRec TModuleLayout::DefInvCircuits_FromMainArray() {
  tErrorRec rec;
  FreeAllInvCircuits();
  InvModelsList.clear();
  TMainArray* a = MainArray();
  if (a == nullptr) return rec;
  for (int32_t p = 1; p <= a->NSubArrays(); ++p) {
    const std::string name = UpperCaseStr(TrimSpaces(a->SubArray(p)->NomFInverter));
    if (std::find(InvModelsList.begin(), InvModelsList.end(), name) == InvModelsList.end())
      InvModelsList.push_back(name);
  }
  const bool tracking = a->IsTracking();
  int32_t c = 0, i = 0;
  // The vendors' inverter lists give their own circuits first; the numbers of circuits and inverters go on after
  // them.
  if (a->HasSolarEdge() && a->SEInverterList && a->SEInverterList->SEList() != nullptr) {
    rec.KeepFirstError(DefInvCircuits_FromSEInverterList());
    c = static_cast<int32_t>(InvCircuits.size());
    i = a->SEInverterList->SEList()->NSEInverter();
  }
  if (a->HasHuawei(3) > 0 && a->HWInverterList && a->HWInverterList->HWList() != nullptr) {
    rec.KeepFirstError(DefInvCircuits_FromHWInverterList());
    c = static_cast<int32_t>(InvCircuits.size());
    // The Huawei inverters are numbered after the SolarEdge ones (as their circuits are): the count goes on from
    // them, it does not start again.
    i += a->HWInverterList->HWList()->NInverters();
  }
  for (int32_t p = 1; p <= a->NSubArrays(); ++p) {
    TSubArray* sa = a->SubArray(p);
    // The sub-arrays of the vendors' lists have no circuit of their own, with or without a list.
    if (sa->IsSolarEdge() || (sa->UsesOptimizer() && sa->OptimizerType == opHuawei)) continue;
    // A second plain sub-array keeps the mode a vendor list and the first one gave.
    if (InvCircuits.InvCircMode == icNone) InvCircuits.InvCircMode = icBySubArray;
    else if (InvCircuits.InvCircMode == icByInverter) InvCircuits.InvCircMode = icByMixed;
    if (!sa->Inverter) continue;
    const bool multi = sa->UsesMultiMPPT();
    const int32_t nbMPPT = std::max<int32_t>(sa->Inverter->NbMPPT, 1);
    const int32_t m = multi ? nbMPPT : 1;
    int32_t j = 0, k = 0;
    const int32_t modelNo = MLCircModelNo(InvModelsList, *sa);
    // A group of a master and its slaves is one input: the sub-array's strings are shared among the groups, as the
    // simulation shares them, not among the inverters.
    const bool masterSlave = sa->IsMasterSlave(true);
    const bool byInput = multi || masterSlave;
    int32_t msBeg = a->NoStringBeg(p, 1);
    for (int32_t l = 1; l <= sa->NMPPTInputs(); ++l) {
      if (m == 1 || l % m == 1) {
        ++j;
        k = 1;
      } else {
        ++k;
      }
      if (nbMPPT == 1 || !multi || k % nbMPPT == 1) ++i;
      const int32_t n = sa->NStringPerInverter(l, byInput, isAlternate);
      const int32_t beg = masterSlave ? msBeg : a->NoStringBeg(p, l);
      msBeg += std::max(n, 0);
      // An input without strings takes no circuit number.
      if (n <= 0) continue;
      auto circ = std::make_unique<TInvCircuit>(beg, n, sa->NModSerie);
      circ->ModuleLayout = this;
      circ->NoInvCircuit = ++c;
      circ->NoOrientChPar = tracking ? 0 : sa->NoOrientation;
      circ->NoInvModel = modelNo;
      circ->NoInvSubArray = j;
      circ->NoInvMPPT = k;
      circ->NoInvInSystem = i;
      circ->NoStringMix = n;
      circ->IsInvMixed = false;
      if (sa->IsMixedOrientation()) {
        circ->IsSubArrayMixed = true;
        const int32_t h = sa->NStringPerInverterOrient(l, sa->NoOrientation, byInput, isAlternate);
        if (h >= n) {
          circ->NoStringMix = n;
        } else if (h > 0) {
          circ->NoStringMix = h;
          circ->IsInvMixed = true;
        } else {
          circ->NoStringMix = 0;
        }
      }
      MLCircFromSubArray(*circ, *sa);
      WriteLogMsg("NoInvCirc = " + std::to_string(c) + ", NoStringBeg = " + std::to_string(circ->NoStringBeg) +
                      ", NoStringEnd = " + std::to_string(circ->NoStringEnd()) +
                      ", NoSubArrayPar = " + std::to_string(circ->NoSubArrayPar) +
                      ", NoOrientChPar = " + std::to_string(circ->NoOrientChPar) +
                      ", NModSerie = " + std::to_string(circ->NModInString),
                  "TModuleLayout", "DefInvCircuits_FromMainArray", ltDev);
      InvCircuits.push_back(std::move(circ));
    }
  }
  rec.KeepFirstError(DispatchModulesAttrib());
  if (GetModLayoutGlobState(false) > mlBegStrings) ModLayoutGlobState = mlDefInverters;
  WriteLogMsg(tarvik::DisplayStr(InvCircuits, 1 << 4) + tarvik::DisplayStr(TMLTables{*this}, 1 << 18, 0),
              "TModuleLayout", "DefInvCircuits_FromMainArray", ltDev);
  return rec;
}

tErrorRec TModuleLayout::DefInvCircuits_FromSEInverterList() {
  tErrorRec rec;
  TMainArray* a = MainArray();
  const TSEInverterList* se = a != nullptr && a->SEInverterList ? a->SEInverterList->SEList() : nullptr;
  if (se == nullptr) return rec;
  InvCircuits.InvCircMode = icByInverter;
  const bool tracking = a->IsTracking();
  for (int32_t e = 1; e <= se->NSEInverter(); ++e) {
    const TSEInverterInputs* inv = se->SEInverterInputs(e);
    if (inv == nullptr) continue;
    for (int32_t s = 1; s <= inv->NStrings(); ++s) {
      const int32_t pos = inv->NoSubArrayParS(s);
      const TSubArray* sa = pos >= 1 && pos <= a->NSubArrays() ? a->SubArray(pos) : nullptr;
      if (sa == nullptr) {
        WriteLogMsg("SolarEdge inverter " + std::to_string(e) + ", string " + std::to_string(s) +
                        ": no sub-array #" + std::to_string(pos) + ", no circuit",
                    "TModuleLayout", "DefInvCircuits_FromSEInverterList", ltDev);
        continue;
      }
      auto circ = std::make_unique<TInvCircuit>(se->NoStringInMainArray(e, s), 1, sa->NModSerie);
      circ->ModuleLayout = this;
      circ->NoInvCircuit = static_cast<int32_t>(InvCircuits.size()) + 1;
      MLCircFromSubArray(*circ, *sa);
      circ->NoOrientChPar = tracking ? 0 : sa->NoOrientation;
      circ->NoInvModel = MLCircModelNo(InvModelsList, *sa);
      circ->NoInvInSystem = e;
      circ->NoInvSubArray = s;
      circ->NoInvMPPT = s;
      circ->NStringsInvSE = inv->NStrings();
      circ->NoStringMix = circ->NoStringBeg;
      // The places of the string from the modules that name it (the dispatch of the whole layout follows).
      circ->SetModuleIndex();
      WriteLogMsg("Inverter " + std::to_string(e) + ", string " + std::to_string(s) + ", NoSubArrayPar = " +
                      std::to_string(circ->NoSubArrayPar) + ", NoInvInSystem = " + std::to_string(e) +
                      ", NoStringBeg = " + std::to_string(circ->NoStringBeg) +
                      ", NoOrientChPar = " + std::to_string(circ->NoOrientChPar),
                  "TModuleLayout", "DefInvCircuits_FromSEInverterList", ltDev);
      InvCircuits.push_back(std::move(circ));
    }
  }
  WriteLogMsg("SolarEdge circuits: " + std::to_string(InvCircuits.size()) + "\r\n" +
                  tarvik::DisplayStr(InvCircuits, 1 << 4),
              "TModuleLayout", "DefInvCircuits_FromSEInverterList", ltDev);
  return rec;
}

tErrorRec TModuleLayout::DefInvCircuits_FromHWInverterList() {
  tErrorRec rec;
  TMainArray* a = MainArray();
  THWInverterList* hw = a != nullptr && a->HWInverterList ? a->HWInverterList->HWList() : nullptr;
  if (hw == nullptr) return rec;
  InvCircuits.InvCircMode = icByInverter;
  const bool tracking = a->IsTracking();
  const size_t before = InvCircuits.size();
  // The Huawei inverters are numbered in the system after the SolarEdge ones.
  const int32_t invBase = a->HasSolarEdge() && a->SEInverterList && a->SEInverterList->SEList() != nullptr
                              ? a->SEInverterList->SEList()->NSEInverter()
                              : 0;
  WriteLogMsg(hw->DisplayStr(3), "TModuleLayout", "DefInvCircuits_FromHWInverterList", ltDev);
  for (int32_t e = 1; e <= hw->NInverters(); ++e) {
    const THWInverter* inv = hw->HWInverter(e);
    if (inv == nullptr) continue;
    for (int32_t p = 1; p <= 4; ++p) {
      const THWString* first = inv->HWString(p, 1);
      if (first == nullptr) continue;
      WriteLogMsg("Inverter " + std::to_string(e) + ", MPPT input " + std::to_string(p) + ": first string " +
                      std::to_string(first->StringID) + ", SubArrayID = " + std::to_string(inv->SubArrayID(p)) +
                      ", strings on the input = " + std::to_string(inv->NStrPerMPPT(p)),
                  "TModuleLayout", "DefInvCircuits_FromHWInverterList", ltDev);
      TSubArray* sa = a->SubArrayById(inv->SubArrayID(p));
      if (sa == nullptr) continue;
      // The array's strings are numbered input by input: an input's second string is the one after its first,
      // whichever string of the sub-array the attribution put there.
      const int32_t beg = hw->NoStringInMainArray(e, p);
      const int32_t nStr = inv->NStrPerMPPT(p) == 2 || inv->HWString(p, 2) != nullptr ? 2 : 1;
      auto circ = std::make_unique<TInvCircuit>(beg, nStr, sa->NModSerie);
      circ->ModuleLayout = this;
      circ->NoInvCircuit = static_cast<int32_t>(InvCircuits.size()) + 1;
      MLCircFromSubArray(*circ, *sa);
      // A mixed sub-array's strings beyond its first orientation's lie on the next orientation.
      circ->NoOrientChPar = tracking ? 0
                            : sa->IsMixedOrientation() && first->NoStringInSub > sa->NStrOrient1 ? sa->NoOrientation + 1
                                                                                                  : sa->NoOrientation;
      circ->NoInvModel = MLCircModelNo(InvModelsList, *sa);
      circ->NoInvInSystem = invBase + e;
      circ->NoInvSubArray = first->NoStringInSub;
      circ->NoInvMPPT = p;
      circ->NStringsInvSE = hw->NMPPTUsedPerInverter(sa->SubArrayID);
      // Both strings of an input lie on the orientation taken from its first string: the mixed limit is the
      // input's last string.
      circ->NoStringMix = circ->NoStringEnd();
      // The places of the input's strings from the modules that name them (the dispatch of the whole layout follows).
      circ->SetModuleIndex();
      WriteLogMsg("Inverter " + std::to_string(e) + ", MPPT " + std::to_string(p) + ": NoInvCirc = " +
                      std::to_string(circ->NoInvCircuit) + ", NoStringBeg = " + std::to_string(beg) +
                      ", NoStringEnd = " + std::to_string(circ->NoStringEnd()) +
                      ", NoSubArrayPar = " + std::to_string(circ->NoSubArrayPar),
                  "TModuleLayout", "DefInvCircuits_FromHWInverterList", ltTst);
      InvCircuits.push_back(std::move(circ));
    }
  }
  WriteLogMsg("Huawei circuits: " + std::to_string(InvCircuits.size() - before) + "\r\n" +
                  tarvik::DisplayStr(InvCircuits, 1 << 4),
              "TModuleLayout", "DefInvCircuits_FromHWInverterList", ltDev);
  return rec;
}

bool TModuleLayout::SetStringAttrib(TModule& bModule, int32_t aNoStringPar) {
  for (const auto& c : InvCircuits) {
    if (aNoStringPar < c->NoStringBeg || aNoStringPar > c->NoStringEnd()) continue;
    if (c->HoldsModule(bModule, aNoStringPar)) return true;
    const int32_t place = c->FirstFreePlace(aNoStringPar);
    if (place == 0 || !c->AttributeModule(bModule, aNoStringPar, place)) return false;
    bModule.NoInvCircuitPar = c->NoInvCircuit;
    return true;
  }
  return false;
}

void TModuleLayout::AdoptSubArrayOfStrings(TMLTable& bTable) const {
  int32_t s = 0;
  for (const auto& m : bTable.Modules) {
    const TInvCircuit* c = InvCircuit(m->NoInvCircuitPar);
    if (c != nullptr && c->NoSubArrayPar != 0) {
      s = c->NoSubArrayPar;
      break;
    }
  }
  const TMainArray* array = MainArray();
  if (s <= 0 || s == bTable.NoSubArrayPar || array == nullptr) return;
  const TSubArray* a = array->SubArrayById(s);
  const TSubArray* b = array->SubArrayById(bTable.NoSubArrayPar);
  if (a == nullptr || b == nullptr) return;
  // The strings say where the modules are wired: a table named for another sub-array of the same orientation
  // and module takes theirs (a mixed sub-array's second orientation counts as that orientation).
  const bool sameOrient = a->NoOrientation == b->NoOrientation || (a->IsMixedOrientation() && a->NoOrientation == 2);
  if (sameOrient && a->IsEqualModSize(3, b->GetPVModSizeStr())) bTable.NoSubArrayPar = s;
}

tErrorRec TModuleLayout::DispatchModulesAttrib() {
  tErrorRec rec;
  for (const auto& c : InvCircuits) c->ClearAttributions();
  for (const auto& o : MLTables) {
    auto* t = static_cast<TMLTable*>(o.get());
    for (const auto& m : t->Modules) {
      m->NoInvCircuitPar = 0;
      // A suppressed module keeps its string in the file but feeds no input.
      if (m->NoStringPar <= 0 || m->Suppressed) continue;
      // The stored attribution is placed again as it is, not through the module's own attribution (which checks
      // the string's orientation against the table's and clears the string of a module whose string is full): a
      // table read before the scene gives its orientation would lose every stored string, and a full string keeps
      // its modules' numbers so that the attribution check reports them instead of dropping them unseen.
      if (!SetStringAttrib(*m, m->NoStringPar)) {
        tErrorRec r;
        r.SetError(efMLS_StringNotWellAttrib, {}, std::to_string(m->NoStringPar));
        rec.KeepFirstError(r);
        WriteLogMsg("NoTable = " + std::to_string(t->NoMLTable) + ", lNoModule = " + std::to_string(m->NoModule) +
                        ", NoStringPar = " + std::to_string(m->NoStringPar) +
                        ", NoInvCircuitPar = " + std::to_string(m->NoInvCircuitPar) + ", Error = " + r.EMessage,
                    "TModuleLayout", "DispatchModulesAttrib", ltDev);
      }
    }
    AdoptSubArrayOfStrings(*t);
    t->UpDateModLayoutState();
  }
  rec.IValue = NPlacesUnattributed();
  return rec;
}

int32_t TModuleLayout::CleanModulesAttributions() {
  if (InvCircuits.empty()) return NModDefined(0);
  int32_t n = 0;
  for (const auto& o : MLTables)
    for (const auto& m : static_cast<TMLTable*>(o.get())->Modules) {
      if (m->NoStringPar <= 0 || m->Suppressed) continue;
      bool held = false;
      for (const auto& c : InvCircuits) held = held || c->HoldsModule(*m, m->NoStringPar);
      if (!held) {
        m->NoStringPar = 0;
        m->NoInvCircuitPar = 0;
        ++n;
      }
    }
  return n;
}

tErrorRec TModuleLayout::VerifStrAttributed(tErrOptions aOptions, TErrorCode aErrCodeBeg) {
  tErrorRec r;
  r.EContext = T("ModuleLayout");
  const int32_t placed = NModDefined(0), inArray = NModInMainArray();
  if (aErrCodeBeg < efMLS_CreateModules && placed == 0) {
    r.SetError(aOptions.Contains(eoDialog) ? efMLS_CreateModules : ewMLS_CreateModules, aOptions);
    ModLayoutGlobState = mlDefRect;
  } else if (aErrCodeBeg < efMLS_SomeModulesNotCreated && placed > 0 && placed < inArray) {
    r.SetError(efMLS_SomeModulesNotCreated, aOptions, std::to_string(inArray - placed));
    ModLayoutGlobState = mlSetModules;
  } else if (aErrCodeBeg < efMLS_ModulesInExcess && placed > inArray) {
    r.SetError(efMLS_ModulesInExcess, aOptions, std::to_string(placed - inArray));
    ModLayoutGlobState = mlSetModules;
  }
  if (r.HasNoErrorOrWarning()) {
    const int32_t cleaned = CleanModulesAttributions();
    if (cleaned > 0) r.SetError(efMLS_ModulesAttrErrors, aOptions, std::to_string(cleaned));
  }
  if (r.HasNoErrorOrWarning() && !InvCircuits.empty()) {
    int32_t inCircuits = 0;
    for (const auto& c : InvCircuits) inCircuits += c->NModAttributed();
    const int32_t inTables = NModAttributed(0);
    if (inTables != inCircuits)
      r.SetError(efMLS_AttribIncoherency, aOptions, std::to_string(inTables), std::to_string(inCircuits));
  }
  return r;
}

tErrorRec TModuleLayout::InitializeFromSystem(int aOptions, TMLSceneLink* aScene) {
  const tErrorRec rec = InitializeFromSystemSteps(aOptions, aScene);
  // Whatever the result: who asked, and where table 1 and circuit 1 stand.
  const char* caller = (aOptions & 4) ? "TTests_ShdElecSheds.BuildModuleLayout"
                       : (aOptions & 2) ? "TModuleLayoutForm.OnExecute"
                       : (aOptions & 1) ? "TVCalcul.Read"
                                        : "TSimulation";
  if (!MLTables.empty() && !InvCircuits.empty())
    WriteLogMsg(std::string("Called from ") + caller + ", NoOrient3D = " + std::to_string(MLTable(1)->NoOrient3D) +
                    ", NoOrientChPar = " + std::to_string(InvCircuits[0]->NoOrientChPar) + "\r\n" +
                    tarvik::DisplayStr(*MLTable(1), 3, 1),
                "TModuleLayout", "InitializeFromSystem", ltDev);
  return rec;
}

tErrorRec TModuleLayout::InitializeFromSystemSteps(int aOptions, TMLSceneLink* aScene) {
  tErrorRec rec;
  TMainArray* a = MainArray();
  if (a == nullptr) return rec;
  // The shaded IV profiles are not made on the sub-arrays' modules: each circuit makes them on its own copy of its
  // sub-array's module when the circuits are derived below (TInvCircuit::SetPVModule).
  if ((ModLayoutGlobState == mlNone || MLTables.empty()) && aScene != nullptr)
    rec = aScene->UpDateMLTablesFromShdScene(*this, "InitializeFromSys B");
  if (rec.HasNoErrorOrWarning() && aScene != nullptr) {
    rec = aScene->VerifMLConstruction(*this, tErrOptions{eoParam1}, ecNone);
    if (rec.HasErrorOrWarning() && rec.ErrCode != efMLC_Scene3DNotDefined &&
        rec.ErrCode != efMLC_MLImpossibleWithPartial && rec.ErrCode != efMLC_Scene3DFatalError) {
      (void)aScene->UpDateMLTablesFromShdScene(*this, "InitializeFromSys B2");
      rec = aScene->VerifMLConstruction(*this, tErrOptions{eoParam1}, ecNone);
      if (!MLTables.empty())
        WriteLogMsg("After the second construction check, MLTable[1].NoOrient3D = " +
                        std::to_string(MLTable(1)->NoOrient3D),
                    "TModuleLayout", "InitializeFromSystem", ltNorm);
    }
  }
  if (rec.HasErrorOrWarning()) return rec;
  // The tables take the module data of their sub-arrays.
  rec = UpdateMLTablesFromSubArrays();
  if (rec.HasErrorOrWarning()) return rec;
  if ((aOptions & 1) != 0) {
    const tErrorRec sizes = UpdateMLTablesInitialSizes(aScene);
    if (sizes.HasErrorOrWarning())
      WriteLogMsg("ModuleLayout.Read: Error when updating the table sizes\r\n" + sizes.EMessage, "TModuleLayout",
                  "InitializeFromSystem", ltDev);
  }
  rec = DefInvCircuits_FromMainArray();
  if (rec.HasErrorOrWarning()) return rec;
  rec = tErrorRec{};
  if (ModLayoutGlobState >= mlBegStrings) {
    const int32_t u = NPlacesUnattributed(), t = NPlacesTotal();
    if (u > 0 && u < t) {
      rec.SetError(efMLS_ModulesNotAttributed, {}, std::to_string(u));
      rec.EAdvice = GetErrorMessage(eiMLS_ModulesNotAttributed);
      ModLayoutGlobState = mlBegStrings;
    }
  }
  return rec;
}

tErrorRec TModuleLayout::SetStringsAttributions(tSelectMode aSelectMode) {
  tErrorRec rec;
  if (InvCircuits.empty()) rec = DefInvCircuits_FromMainArray();
  const int32_t before = NModAttributed(0);
  {
    // Fixed settings, and no preferences: the user's own choices of the attribution dialog stay as they are.
    TStringsAttrib attrib(*this, nullptr);
    attrib.ModuleRows = frRemaining;
    attrib.ModulesOrient = foHorizontal;
    attrib.ModulesOrigin = foBottomLeft;
    attrib.ModulesMode = fmLefToRightAlign;
    attrib.TablesRows = frOneRow;
    attrib.TablesOrient = foVertical;
    attrib.TablesOrigin = foBottomLeft;
    attrib.TablesMode = fmLefToRightAlign;
    rec.KeepFirstError(attrib.FillInverters(aSelectMode));
  }
  int32_t left = 0;
  for (const auto& o : MLTables) {
    auto* t = static_cast<TMLTable*>(o.get());
    left += t->NModNotAttributed();
    t->UpDateModLayoutState();
  }
  if (left > 0 && rec.HasNoErrorOrWarning()) rec.SetError(efMLS_ModulesNotAttributed, {}, std::to_string(left));
  rec.IValue = NModAttributed(0) - before;
  const tModLayoutState s = GetModLayoutGlobState(false);
  ModLayoutGlobState = s > mlBegStrings && !InvCircuits.empty() ? mlDefInverters : s;
  return rec;
}

void TModuleLayout::ClearShades() {
  ShadedAreaGlob.fill(0);
  for (const auto& o : MLTables) {
    auto* t = static_cast<TMLTable*>(o.get());
    t->ClearShades();
    t->ShadedArea3D = 0;
    if (t->ModLayoutState > mlDefInverters) t->ModLayoutState = mlDefInverters;
  }
  ModLayoutGlobState = GetModLayoutGlobState(false);
}

double TModuleLayout::SetShadesToModules() {
  ShadedAreaGlob.fill(0);
  TotalAreaGlob.fill(0);
  for (const auto& o : MLTables) {
    auto* t = static_cast<TMLTable*>(o.get());
    const double shaded = t->SetShadesToModules();
    const double total = t->NModulesDef() * t->ModLength * t->ModWidth;
    const int n = std::clamp<int32_t>(t->NoOrient3D, 0, kMLNOrient);
    ShadedAreaGlob[0] += shaded;
    TotalAreaGlob[0] += total;
    if (n > 0) {
      ShadedAreaGlob[static_cast<size_t>(n)] += shaded;
      TotalAreaGlob[static_cast<size_t>(n)] += total;
    }
  }
  return ShadedAreaGlob[0];
}

}  // namespace tarvik
