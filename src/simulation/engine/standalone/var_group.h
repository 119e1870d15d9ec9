#pragma once
// A group of the run's variables for the operations a system step does on whole groups every hour: clearing
// buffers, moving the hourly values to and from the sub-array and interval buffers, accumulating between sub-arrays
// by each variable's rule and combining two intervals of an hour. Each is the list's own operation, given the
// group's identifiers: those of the set that the list holds, each once (a split hour is combined once per variable).
#include "simvars/var_ident.h"

namespace tarvik {

class TVarSimulList;

class TSysVarGroup {
 public:
  TSysVarGroup() = default;
  TSysVarGroup(TVarSimulList& aList, const TVarIdentSet& aSet);

  // Bits of aOption: 1 the hourly values, 2 buffer A, 4 buffer B.
  void Raz(int aOption) const;
  // Hourly values to buffer B, cleared.
  void TransferH_B() const;
  // Buffer A to the hourly values, A cleared.
  void TransferA_H() const;
  // Hourly values into buffer A by each variable's rule between sub-arrays (summed, weighted by aFrac, or'ed as
  // flags); the hourly values cleared with aRazH. A variable without such a rule keeps its A, with the developer
  // warning told once per variable (a fault of its definition, the same every hour).
  void AccumH_A(double aFrac, bool aRazH) const;
  // Combines the first interval (B) with the second (H) into H, aInterv being the first one's share.
  void AccumB_H(double aInterv) const;

 private:
  TVarSimulList* fList = nullptr;
  TVarIdentSet fIdents;
};

}  // namespace tarvik
