#pragma once
// A year-long variable list and a PV chain of fixed irradiance for the stand-alone step: an array of 10 A
// short-circuit current at 1000 W/m2 and 44 V open circuit, and, when asked, a converter of fixed output.
#include <algorithm>
#include <cmath>

#include "project/system/system_links.h"
#include "simulation/engine/standalone/standalone_step.h"
#include "simulation/engine/standalone/system_var_groups.h"
#include "simvars/var_context.h"
#include "simvars/var_simul_list.h"

namespace tarvik::standalone_test {

class TYearOwner : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
};

// An array of 10 A short-circuit current at 1000 W/m2 and 44 V open circuit, its current falling near Voc.
class TLinearArray : public TSystemArrayModel {
 public:
  bool IsValidModel() const override { return true; }
  double CurrentAt(double aV, double aG, double, double, int) const override {
    if (aG <= 1) return 0;
    return std::max(0.0, 10.0 * aG / 1000.0 * (1.0 - std::pow(aV / 44.0, 12)));
  }
  double PMaxAt(double aG, double aT, double aS, double& bV, double& bI) const override {
    double best = 0;
    for (double v = 0; v < 44; v += 0.01) {
      const double p = v * CurrentAt(v, aG, aT, aS, 0);
      if (p > best) {
        best = p;
        bV = v;
        bI = p / v;
      }
    }
    return best;
  }
  double VocAt(double, double, double) const override { return 44.0; }
};

// The PV chain: a fixed irradiance; with a converter a fixed output.
class TFixedChain : public TStandAloneArrayChain {
 public:
  explicit TFixedChain(TVarSimulList& l) : list(l) {}
  void PrepareOrientation(int, tErrorRec&) override { list.SetValHSim(viGlobInc, G * 0.0036); }
  double GlobInc() const override { return G * 0.0036; }
  void CalculArray(int, TStandAloneSubArray& s) override {
    s.GlobEff = s.GlobEff_Loss = s.GlobEffBF = G;
    s.T_Array = 25;
    double v = 0, i = 0;
    s.PArrMPP = array.PMaxAt(G, 25, 1, v, i);
    s.PArrNom = s.PArrMPP;
    s.PArray = s.PArrMPP;
    s.UArray = v;
    s.IArray = i;
    list.SetValHSim(viEArrMPP, s.PArrMPP * 0.0036);
    if (POutConv > 0) {
      s.PArrMPPInv = s.PArrayInv = s.PArrMPP;
      s.UArrayInv = v;
      s.IArrayInv = i;
      s.PInAvail = s.PArrMPP;
      s.POutConv = POutConv;
    }
  }
  TVarSimulList& list;
  TLinearArray array;
  double G = 0;
  double POutConv = 0;
};

// The variables of a stand-alone run.
inline void AddStandAloneVariables(TVarSimulList& list) {
  for (const TVarIdentSet* set : {&sysvars::IncidentVarIdents(), &sysvars::OpticalVarIdents(),
                                  &sysvars::ArrayLossVarIdents(), &sysvars::ArrayOutputVarIdents(),
                                  &sysvars::BatteryVarIdents()})
    for (TVarIdent id : *set) list.CreateAndAddVarSimul(id, vaHour, vsSimul, smSimul);
  for (TVarIdent id : {viE_Load, viIBSelf, viEUnused, viSOWCycl, viSOWStat, viSOC_Beg, viSOC_End, viUBatCh,
                       viUBatDis})
    list.CreateAndAddVarSimul(id, vaHour, vsSimul, smSimul);
  list.InitSimulData(smSimul);
}

}  // namespace tarvik::standalone_test
