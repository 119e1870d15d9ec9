#include "simulation/engine/run_vars.h"

#include <cmath>
#include <cstdint>

#include "simulation/variables/var_simul.h"
#include "simulation/variables/var_simul_list.h"

namespace tarvik {

namespace {

bool HoldsValues(const TVarSimul& v) { return v.VarStore == vsSimul || v.VarStore == vsMeas; }

int64_t Bits(double x) { return static_cast<int64_t>(std::llround(x)); }

}  // namespace

void TVarGroup::Bind(TVarSimulList& aList, std::span<const TVarIdent> aIdents) {
  fVars.clear();
  fWeighted.clear();
  fFlags.clear();
  fSummed.clear();
  for (TVarIdent id : aIdents)
    if (TVarSimul* v = aList.VarSimulByIdent(id); v != nullptr && HoldsValues(*v)) {
      fVars.push_back(v);
      switch (v->VarModeSs) {
        case vmAver: fWeighted.push_back(v); break;
        case vmFlags: fFlags.push_back(v); break;
        // Energies, currents and every quantity without a weighting rule add up.
        default: fSummed.push_back(v); break;
      }
    }
}

void TVarGroup::Clear(int aOption) const {
  if (aOption & 1)
    for (TVarSimul* v : fVars) v->ValHSim = 0.0;
  if (aOption & 2)
    for (TVarSimul* v : fVars) v->ValASim = 0.0;
  if (aOption & 4)
    for (TVarSimul* v : fVars) v->ValBSim = 0.0;
}

// Each variable is in one of the three lists and its sum reads only its own values, so clearing the hour value as
// it is added gives what clearing them all afterwards would, in one walk.
template <bool Reset>
static void AccumLists(double aFrac, const std::vector<TVarSimul*>& aWeighted, const std::vector<TVarSimul*>& aFlags,
                       const std::vector<TVarSimul*>& aSummed) {
  for (TVarSimul* v : aWeighted) {
    v->ValASim += aFrac * v->ValHSim;
    if constexpr (Reset) v->ValHSim = 0.0;
  }
  for (TVarSimul* v : aFlags) {
    v->ValASim = static_cast<double>(Bits(v->ValASim) | Bits(v->ValHSim));
    if constexpr (Reset) v->ValHSim = 0.0;
  }
  for (TVarSimul* v : aSummed) {
    v->ValASim += v->ValHSim;
    if constexpr (Reset) v->ValHSim = 0.0;
  }
}

void TVarGroup::AccumHA(double aFrac, bool aReset) const {
  if (aReset)
    AccumLists<true>(aFrac, fWeighted, fFlags, fSummed);
  else
    AccumLists<false>(aFrac, fWeighted, fFlags, fSummed);
}

void TVarGroup::TransferAH() const {
  for (TVarSimul* v : fVars) {
    v->ValHSim = v->ValASim;
    v->ValASim = 0.0;
  }
}

THourVars::THourVars() {
  for (size_t i = 0; i < fH.size(); ++i) fH[i] = &fScratch[i];
}

void THourVars::Bind(TVarSimulList& aList) {
  for (size_t i = 0; i < fH.size(); ++i) {
    fVar[i] = nullptr;
    fH[i] = &fScratch[i];
  }
  for (TVarSimul* v : aList) {
    if (v == nullptr || !HoldsValues(*v)) continue;
    const size_t i = v->VarIdent;
    if (i == 0 || i >= fH.size()) continue;
    fVar[i] = v;
    fH[i] = &v->ValHSim;
  }
  Incident.Bind(aList, kIncidentVarIdents);
  Optical.Bind(aList, kOpticalVarIdents);
  ArrayLoss.Bind(aList, kArrayLossVarIdents);
  ArrayOutput.Bind(aList, kArrayOutputVarIdents);
  InverterGrid.Bind(aList, kInverterGridVarIdents);
  StartHour();
}

double THourVars::A(TVarIdent v) const { return fVar[v] != nullptr ? fVar[v]->ValASim : 0.0; }

void THourVars::AddA(TVarIdent v, double x) {
  if (fVar[v] != nullptr) fVar[v]->ValASim += x;
}

}  // namespace tarvik
