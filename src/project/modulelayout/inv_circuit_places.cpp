// The places of an inverter input: which module of which table sits at each place of its strings, and the
// arithmetic between places, strings and optimizer inputs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/module_layout.h"
#include "util/core/log.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

const TSubArray* TInvCircuit::SubArrayPar() const {
  const TMainArray* a = ModuleLayout != nullptr ? ModuleLayout->MainArray() : nullptr;
  return a != nullptr ? a->SubArrayById(NoSubArrayPar) : nullptr;
}

bool TInvCircuit::IsSubArrayParMixed() const {
  const TSubArray* sa = SubArrayPar();
  return sa != nullptr && sa->IsMixedOrientation();
}

int32_t TInvCircuit::NoModInString(int32_t aNoModInInv) const {
  return NModInString > 0 ? (aNoModInInv - 1) % NModInString + 1 : 0;
}

int32_t TInvCircuit::NCellSubModule() const {
  if (!fShd || fShd->NCelS <= 0) return 0;
  return fShd->NCelS * std::max<int32_t>(fShd->NCelP, 1) / NSubMod();
}

int32_t TInvCircuit::NoTable(int32_t aNoModInInv) const {
  if (aNoModInInv < 1 || aNoModInInv > static_cast<int32_t>(fSlots.size())) return 0;
  const TModule* m = fSlots[static_cast<size_t>(aNoModInInv - 1)];
  return m != nullptr && m->Table != nullptr ? m->Table->NoMLTable : 0;
}

int32_t TInvCircuit::NoModuleInMLTable(int32_t aNoModInInv) const {
  // A read outside the places is a caller's fault, reported as the range error it is (NoTable answers 0 there:
  // its callers ask whether a place holds a module before they read which).
  if (aNoModInInv < 1 || aNoModInInv > static_cast<int32_t>(fSlots.size()))
    throw std::out_of_range("Range check error: NoModuleInMLTable place " + std::to_string(aNoModInInv) +
                            " outside 1.." + std::to_string(fSlots.size()));
  const TModule* m = fSlots[static_cast<size_t>(aNoModInInv - 1)];
  return m != nullptr ? m->NoModule : 0;
}

int32_t TInvCircuit::NoModuleInInvC(int32_t aNoModInMLTable, int32_t aNoMLTable) const {
  for (size_t k = 0; k < fSlots.size(); ++k) {
    const TModule* m = fSlots[k];
    if (m != nullptr && m->Table != nullptr && m->Table->NoMLTable == aNoMLTable && m->NoModule == aNoModInMLTable)
      return static_cast<int32_t>(k) + 1;
  }
  return 0;
}

int32_t TInvCircuit::NoModuleInString(int32_t aNoModInMLTable, int32_t aNoMLTable) const {
  return NoModInString(NoModuleInInvC(aNoModInMLTable, aNoMLTable));
}

int32_t TInvCircuit::NoStringInInvC(int32_t aNoModInMLTable, int32_t aNoMLTable) const {
  return NModInString > 0 ? (NoModuleInInvC(aNoModInMLTable, aNoMLTable) - 1) / NModInString + 1 : 0;
}

int32_t TInvCircuit::NoMLTableAttr(int32_t aNoStrInInvC, int32_t aNoModInStr) const {
  if (aNoStrInInvC < 1 || aNoModInStr < 1 || aNoModInStr > NModInString) return 0;
  return NoTable((aNoStrInInvC - 1) * NModInString + aNoModInStr);
}

int32_t TInvCircuit::NextNoMLTable(int32_t aNoOrder) const {
  if (ModuleLayout == nullptr) return 0;
  int32_t n = 0;
  for (int32_t t = 1; t <= ModuleLayout->NMLTables(); ++t) {
    const TMLTable* table = ModuleLayout->MLTable(t);
    bool carries = false;
    for (int32_t g = NoStringBeg; g <= NoStringEnd() && !carries; ++g) carries = table->HasNStrings(g) > 0;
    if (carries && ++n == aNoOrder) return t;
  }
  return 0;
}

void TInvCircuit::ClearModulesAttrib() {
  if (ModuleLayout == nullptr) return;
  for (int32_t t = 1; t <= ModuleLayout->NMLTables(); ++t)
    for (const auto& m : ModuleLayout->MLTable(t)->Modules)
      if (std::find(fSlots.begin(), fSlots.end(), m.get()) != fSlots.end()) m->ClearStringAttrib(false);
  ClearAttributions();
}

int32_t TInvCircuit::SetModuleIndex() {
  // The strings' length and optimizers are the sub-array's (a two-input string optimizer's inputs in series). The
  // string count needs no step of its own: the last string is reckoned from the first and the count.
  if (const TSubArray* sa = SubArrayPar()) {
    NOptSerieInv = sa->UsesOptimizer() ? sa->NOptSerie * (sa->OptimizerType == opAmptStr ? 2 : 1) : 0;
    // A two-input string optimizer's string is as long as its inputs' modules together, as the builders made it.
    const int32_t nMod = !OptInputMods.empty() && sa->OptimizerType == opAmptStr
                             ? std::max<int32_t>(NModInString, 0)
                             : std::max<int32_t>(sa->NModSerie, 0);
    NModInString = nMod;
  }
  // The places sized to the strings, every one set anew: a place no module claims any more must not keep a module
  // that may be gone.
  fSlots.assign(static_cast<size_t>(std::max(NModTotal(), 0)), nullptr);
  if (ModuleLayout != nullptr && NModInString > 0) {
    std::vector<int32_t> filled(static_cast<size_t>(std::max(NStringsInv, 0)), 0);
    for (int32_t t = 1; t <= ModuleLayout->NMLTables(); ++t)
      for (const auto& m : ModuleLayout->MLTable(t)->Modules) {
        const int32_t s = NoStrInInv(m->NoStringPar);
        // A suppressed module keeps its string in the file but feeds no input.
        if (m->NoStringPar <= 0 || m->Suppressed || s < 1 || s > NStringsInv) continue;
        int32_t& n = filled[static_cast<size_t>(s - 1)];
        // A module beyond a full string is left out: it must not spill over into the next string's places.
        if (n >= NModInString) continue;
        fSlots[static_cast<size_t>((s - 1) * NModInString + n)] = m.get();
        m->NoModInString = ++n;
        m->NoInvCircuitPar = NoInvCircuit;
      }
  }
  return NModTotal() - NModAttributed();
}

int32_t TInvCircuit::NoOptimizerInStr(int32_t aNoModInInv) const {
  const int32_t o = NoOptimizerInInv(aNoModInInv);
  return o > 0 && NOptSerieInv > 0 ? (o - 1) % NOptSerieInv + 1 : 0;
}

void TInvCircuit::CreatesModulesIN(int32_t aNoModInInv) {
  ClearModulesIn();
  const int32_t noTable = NoTable(aNoModInInv);
  TMLTable* table = ModuleLayout != nullptr && noTable > 0 ? ModuleLayout->MLTable(noTable) : nullptr;
  if (table == nullptr) return;
  (void)RegistersShadedSubModules();
  const int32_t m = NoModuleInMLTable(aNoModInInv);
  auto copyOf = [&](const TModule& aSource) {
    auto c = std::make_unique<TModule>(table);
    c->CopyFrom(aSource);
    ModulesIN.push_back(std::move(c));
  };
  // The input's grouping is the sub-array's, taken when the input was built (NModINOpt: its modules in series
  // times in parallel at an optimizer input).
  if (CircOptimizType != opNone && CircOptimizType != opMaxim && CircOptimizType < opLast && NModINOpt != 1) {
    const int32_t o = NoOptimizerInInv(aNoModInInv);
    for (int32_t i = NoModBegOptimizer(o); i <= NoModEndOptimizer(o); ++i)
      if (i >= 1 && i <= static_cast<int32_t>(fSlots.size()) && fSlots[static_cast<size_t>(i - 1)] != nullptr)
        copyOf(*fSlots[static_cast<size_t>(i - 1)]);
  } else if (m >= 1 && m <= static_cast<int32_t>(table->Modules.size())) {
    copyOf(*table->Modules[static_cast<size_t>(m - 1)]);
  }
}

namespace {
std::string IcpR(double aValue, int aDec) {
  char b[48];
  std::snprintf(b, sizeof b, "%.*f", aDec, aValue);
  return b;
}
}  // namespace

tErrorRec TInvCircuit::CheckAndLogShades(uint32_t aOptions) const {
  (void)aOptions;  // one report whatever is asked
  const std::string nl = "\r\n";
  const auto I = [](int64_t v) { return std::to_string(v); };
  std::string r = "*** InvCircuit params      NoInvInSystem = " + I(NoInvInSystem) + ",  Strings " + I(NoStringBeg) +
                  " - " + I(NoStringEnd()) + ",  NStringsInv = " + I(NStringsInv);
  if (CircOptimizType == opSolarEdge) r += "  (SolarEdge: 1 string at a time !!! )";
  if (IsInvMixed || IsSubArrayMixed) r += ",  NoStringMix = " + I(NoStringMix);
  r += nl + "NModSerie = " + I(NModInString) + ",  NSubMod = " + I(NSubMod()) + ",  NModTotal = " + I(NModTotal()) + nl;
  const bool grouped = CircOptimizType == opSolarEdge || CircOptimizType == opTigo || CircOptimizType == opAmpt ||
                       CircOptimizType == opAmptStr || CircOptimizType == opHuawei || CircOptimizType == opSungrow;
  if (grouped) {
    std::string kind(EnumName(CircOptimizType));
    kind.resize(std::max<size_t>(kind.size(), 15), ' ');
    r += kind + "  NOptSerie = " + I(NOptSerieInv) + ",  NModINOpt = " + I(NModINOpt) +
         ",  NModInOptimizer(1) = " + I(NModInOptimizer(1)) + ",  NModInString = " + I(NModInString) + nl;
    if (CircOptimizType == opAmptStr)
      for (size_t i = 0; i < OptInputMods.size(); ++i) r += "  Input " + I(static_cast<int64_t>(i) + 1) + " = " + I(OptInputMods[i]) + nl;
  }
  const double modArea = fShd ? fShd->ModuleArea() : 0.0;
  const double total = ModulesAreaC(0, 0), shaded = ShadesAreaC(0, 0);
  r += "Module area = " + IcpR(modArea, 3) + " m2,  Input area = " + IcpR(total, 2) + " m2" + nl +
       "NSubModShdTot = " + I(NSubModShdTot) + "  (1 - 4 corners: " + I(NSubModShdInv(1)) + ", " + I(NSubModShdInv(2)) +
       ", " + I(NSubModShdInv(3)) + ", " + I(NSubModShdInv(4)) + "),  ShadesArea = " + IcpR(shaded, 3) + " m2 = " +
       IcpR(total > 0 ? 100 * shaded / total : 0.0, 2) + " %" + nl;
  r += "*** List of Shading states  Module.CornerShadeState" + nl;
  bool any = false;
  const int32_t nSub = NSubMod();
  for (size_t k = 0; k < fSlots.size(); ++k) {
    const TModule* m = fSlots[k];
    if (m == nullptr || m->Suppressed || m->NSubModShaded() == 0) continue;
    any = true;
    const int32_t s = static_cast<int32_t>(k) / NModInString + 1, place = static_cast<int32_t>(k) % NModInString + 1;
    for (int32_t j = 1; j <= nSub; ++j) {
      const double a = static_cast<size_t>(j) < m->ShadedAreas.size() ? m->ShadedAreas[static_cast<size_t>(j)] : 0.0;
      const double sub = modArea / std::max(nSub, 1);
      r += "  String " + I(s) + ", Module " + I(place) + ", SubMod " + I(j) + ":  " + IcpR(a, 4) + " m2 = " +
           IcpR(sub > 0 ? 100 * a / sub : 0.0, 1) + " %,  NCorners = " + I(m->NCornerShaded(j));
      if (m->Table != nullptr && static_cast<size_t>(j - 1) < m->Table->SubModNoCorners.size()) {
        const TSMCorners& c = m->Table->SubModNoCorners[static_cast<size_t>(j - 1)];
        r += "  (" + I(c.LB) + ", " + I(c.RB) + ", " + I(c.RT) + ", " + I(c.LT) + ")";
      }
      r += nl;
    }
  }
  if (!any) r += "No Module shaded" + nl;
  r += "*** Check of Modules / Optimizers Numerotation routines" + nl;
  for (int32_t k = 1; k <= static_cast<int32_t>(fSlots.size()); ++k) {
    const int32_t t = NoTable(k), m = NoModuleInMLTable(k);
    r += I(k) + "  " + I((k - 1) / std::max(NModInString, 1) + 1) + "  " + I(NoModInString(k)) + "  " + I(t) + "  " +
         I(m) + "  " + I(NoModuleInInvC(m, t)) + "  " + I(NoModuleInString(m, t)) + "  " + I(NoStringInInvC(m, t));
    if (grouped) {
      const int32_t o = NoOptimizerInInv(k);
      r += "  " + I(o) + "  " + I(NoModBegOptimizer(o)) + "  " + I(NoModEndOptimizer(o));
    }
    if (fSlots[static_cast<size_t>(k - 1)] != nullptr && fSlots[static_cast<size_t>(k - 1)]->Suppressed) r += "  Suppressed";
    r += nl;
  }
  if (std::fabs(modArea * NModTotal() - total) > 0.1)
    r = "Some errors in calculations : \r\n" + std::string("Error in ModulesArea  calculation") + nl + r;
  WriteLogMsg(r, "TInvCircuit", "CheckAndLogShades", ltDev);
  return {};
}

}  // namespace tarvik
