// The places of an inverter input: which module of which table sits at each place of its strings, and the
// arithmetic between places, strings and optimizer inputs.
#include <algorithm>
#include <memory>
#include <vector>

#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/modulelayout/inv_circuit.h"
#include "project/modulelayout/module_layout.h"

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
  if (aNoModInInv < 1 || aNoModInInv > static_cast<int32_t>(fSlots.size())) return 0;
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
  // Every place is set anew: a place no module claims any more must not keep a module that may be gone.
  ClearAttributions();
  if (ModuleLayout != nullptr && NModInString > 0) {
    std::vector<int32_t> filled(static_cast<size_t>(std::max(NStringsInv, 0)), 0);
    for (int32_t t = 1; t <= ModuleLayout->NMLTables(); ++t)
      for (const auto& m : ModuleLayout->MLTable(t)->Modules) {
        const int32_t s = NoStrInInv(m->NoStringPar);
        if (m->NoStringPar <= 0 || s < 1 || s > NStringsInv) continue;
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

}  // namespace tarvik
