/*
 * Filters a set of identifiers once against the run's list, then hands the result to the list's
 * own buffer operations.
 */
#include "simulation/engine/standalone/var_group.h"

#include "simvars/var_simul_list.h"

namespace tarvik {

TSysVarGroup::TSysVarGroup(TVarSimulList& aList, const TVarIdentSet& aSet) : fList(&aList) {
  fIdents.reserve(aSet.size());
  // Keeps the set's order. A variable added to the list later stays out until the group is built
  // again.
  for (TVarIdent id : aSet)
    if (aList.Contains(id) && !VarIdentInSet(id, fIdents)) fIdents.push_back(id);
}

void TSysVarGroup::Raz(int aOption) const {
  // A default-constructed group has no list, and its operations do nothing.
  if (fList != nullptr) fList->RAZValH_Simul(aOption, fIdents);
}

void TSysVarGroup::TransferH_B() const {
  if (fList != nullptr) fList->TransferValH_BSimul(fIdents);
}

void TSysVarGroup::TransferA_H() const {
  if (fList != nullptr) fList->TransferValA_HSimul(fIdents);
}

void TSysVarGroup::AccumH_A(double aFrac, bool aRazH) const {
  if (fList != nullptr) fList->AccumuleValH_ASimul(fIdents, aFrac, aRazH);
}

void TSysVarGroup::AccumB_H(double aInterv) const {
  if (fList != nullptr) fList->AccumuleValB_HSimul(fIdents, aInterv);
}

}  // namespace tarvik
