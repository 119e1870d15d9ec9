#include "simulation/engine/standalone/var_group.h"

#include <cstdint>

#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/core/ui_bridge.h"

namespace tarvik {

namespace {
int64_t RoundToInt(double x) { return static_cast<int64_t>(x >= 0 ? x + 0.5 : x - 0.5); }
}  // namespace

TSysVarGroup::TSysVarGroup(TVarSimulList& aList, const TVarIdentSet& aSet) {
  fVars.reserve(aSet.size());
  for (TVarIdent id : aSet) {
    TVarSimul* v = aList.VarSimulByIdent(id);
    if (v == nullptr) continue;
    bool dup = false;
    for (const TVarSimul* w : fVars) dup = dup || w == v;
    if (!dup) fVars.push_back(v);
  }
  fModeSsWarned.assign(fVars.size(), false);
}

void TSysVarGroup::Raz(int aOption) const {
  for (TVarSimul* v : fVars) {
    if (aOption & 1) v->ValHSim() = 0.0;
    if (aOption & 2) v->ValASim() = 0.0;
    if (aOption & 4) v->ValBSim() = 0.0;
  }
}

void TSysVarGroup::TransferH_B() const {
  for (TVarSimul* v : fVars) {
    v->ValBSim() = v->ValHSim();
    v->ValHSim() = 0.0;
  }
}

void TSysVarGroup::TransferA_H() const {
  for (TVarSimul* v : fVars) {
    v->ValHSim() = v->ValASim();
    v->ValASim() = 0.0;
  }
}

void TSysVarGroup::AccumH_A(double aFrac, bool aRazH) const {
  for (size_t i = 0; i < fVars.size(); ++i) {
    TVarSimul* v = fVars[i];
    switch (v->VarModeSs) {
      case vmAccum: v->ValASim() += v->ValHSim(); break;
      case vmAver: v->ValASim() += aFrac * v->ValHSim(); break;
      case vmFlags: v->ValASim() = static_cast<double>(RoundToInt(v->ValASim()) | RoundToInt(v->ValHSim())); break;
      default:
        if (!fModeSsWarned[i]) {
          fModeSsWarned[i] = true;
          ShowWarning("Variable " + VarIdentToStr(v->VarIdent) +
                          "\r\nAccumulation mode VarModeSs (for accum. between subArrays) not defined ! ",
                      "TVarSimulList.AccumuleValH_ASimul");
        }
        break;
    }
    if (aRazH) v->ValHSim() = 0.0;
  }
}

void TSysVarGroup::AccumB_H(double aInterv) const {
  for (TVarSimul* v : fVars) v->AccumuleValB_HSimul(aInterv);
}

}  // namespace tarvik
