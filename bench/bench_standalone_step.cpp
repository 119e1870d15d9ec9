// A year of stand-alone hours (24 V pack, one sub-array, an evening load): the array directly on the battery, whose
// operating voltage is found on the array's I-V curve every interval, and the array behind an MPPT converter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "project/system/system_links.h"
#include "simulation/engine/standalone/standalone_step.h"
#include "simulation/engine/standalone/system_var_groups.h"
#include "simvars/var_context.h"
#include "simvars/var_simul_list.h"

namespace {

using namespace tarvik;

// The period runs from 1 January 00:00 to 31 December 23:00 of a 365-day year, the same 8760 hours
// that RunYear steps through.
class TYearOwner : public TVarOwnerContext {
 public:
  bool IsMeteo() const override { return true; }
  bool HasPeriod() const override { return true; }
  TDate PeriodBegin() const override { return TDate{23, 1, 1, 0, 0, 0}; }
  TDate PeriodEnd() const override { return TDate{23, 12, 31, 23, 0, 0}; }
};

class TArray : public TSystemArrayModel {
 public:
  bool IsValidModel() const override { return true; }
  // The twelfth power keeps the current nearly flat until close to 44 V: at 1000 W/m² and 36 V it
  // is 12 * (1 - 0.09) = 10.9 A. Above 44 V the bracket turns negative, and the clamp holds the
  // current at 0.
  double CurrentAt(double aV, double aG, double, double, int) const override {
    return aG <= 1 ? 0 : std::max(0.0, 12.0 * aG / 1000.0 * (1.0 - std::pow(aV / 44.0, 12)));
  }
  // A fixed 36 V stands for the maximum power point, close to the curve's true peak (about 35.5
  // V), so no search is timed here. At 1000 W/m² it gives about 393 W.
  double PMaxAt(double aG, double, double, double& bV, double& bI) const override {
    bV = 36;
    bI = CurrentAt(36, aG, 0, 0, 0);
    return bV * bI;
  }
  // Must stay the voltage at which CurrentAt reaches zero.
  double VocAt(double, double, double) const override { return 44; }
};

class TChain : public TStandAloneArrayChain {
 public:
  explicit TChain(TVarSimulList& l) : list(l) {}
  void PrepareOrientation(int, tErrorRec&) override { list.SetValHSim(viGlobInc, G * 0.0036); }
  double GlobInc() const override { return G * 0.0036; }
  void CalculArray(int, TStandAloneSubArray& s) override {
    s.GlobEff = s.GlobEff_Loss = G;
    s.T_Array = 25;
    // PMaxAt also fills UArray and IArray by reference; the two lines below read PArrMPP, so they
    // have to follow.
    s.PArrMPP = s.PArray = array.PMaxAt(G, 25, 1, s.UArray, s.IArray);
    s.PArrayInv = s.PArrMPP;
    s.POutConv = 0.95 * s.PArrMPP;
  }
  TVarSimulList& list;
  TArray array;
  // Set by RunYear before each step; every method of the chain reads it.
  double G = 0;
};

void RunYear(benchmark::State& state, bool aConverter) {
  TYearOwner owner;
  TVarSimulList list{&owner};
  for (const TVarIdentSet* set : {&sysvars::IncidentVarIdents(), &sysvars::OpticalVarIdents(),
                                  &sysvars::ArrayLossVarIdents(), &sysvars::ArrayOutputVarIdents(),
                                  &sysvars::BatteryVarIdents()})
    for (TVarIdent id : *set) list.CreateAndAddVarSimul(id, vaHour, vsSimul, smSimul);
  for (TVarIdent id : {viE_Load, viIBSelf, viEUnused, viSOWCycl, viSOWStat, viSOC_Beg, viSOC_End})
    list.CreateAndAddVarSimul(id, vaHour, vsSimul, smSimul);
  list.InitSimulData(smSimul);
  TBattery batt;
  batt.Category = bcBatteryModule;
  batt.NCellSerie = 6;
  batt.CapNomC10 = 200;
  TSAController ctrl;
  ctrl.SetBit(kRegBitUsesSOC, true);
  ctrl.SOCChDecl = 0.95;
  ctrl.SOCChEncl = 0.9;
  ctrl.SOCDechDecl = 0.3;
  ctrl.SOCDechEncl = 0.5;
  ctrl.SetMPPT(aConverter);
  TBatteryPack pack;
  pack.Batterie = &batt;
  // Two modules of 6 cells in series make 12 cells, the 24 V pack.
  pack.NBattSerie = 2;
  TStandAloneSubArray sub[1];
  sub[0].Controller = &ctrl;
  TChain chain(list);
  sub[0].Array = &chain.array;
  TStandAloneStep step(list, pack, sub, &chain);
  TStandAloneHour hour;
  for (auto _ : state) {
    // The hours change the battery and the relays, so each iteration puts both back; otherwise a
    // year would start from the end of the previous one.
    batt.SOC = 0.7;
    ctrl.Status.ChampPVON = ctrl.Status.DechargeON = true;
    // Only Hour moves afterwards: the date stays 1 January, and the season enters through G alone.
    hour.Date = TDate{23, 1, 1, 0, 0, 0};
    for (int h = 0; h < 8760; ++h) {
      const int hod = h % 24;
      // Swings between 0.2 and 1.0, with its peak about day 171.
      const double season = 0.6 + 0.4 * std::sin((h / 24.0 - 80) / 365 * 2 * 3.14159265358979);
      // Daylight lasts from 6 to 18 with the peak at 12; the clamp turns the negative night half
      // of the sine into 0.
      chain.G = 1000 * season * std::max(0.0, std::sin((hod - 6) / 12.0 * 3.14159265358979));
      hour.Date.Hour = hod;
      hour.E_Load = hod >= 18 ? 0.5 : 0.1;
      step.CalculStandAloneSystem(hour);
    }
    benchmark::DoNotOptimize(batt.SOC);
  }
}

void BM_StandAloneYearDirect(benchmark::State& state) { RunYear(state, false); }
void BM_StandAloneYearMPPT(benchmark::State& state) { RunYear(state, true); }
BENCHMARK(BM_StandAloneYearDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandAloneYearMPPT)->Unit(benchmark::kMillisecond);

}  // namespace
