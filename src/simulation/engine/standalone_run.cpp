// The stand-alone system on a variant's run: the run's own system copy (battery, generator) and controller
// copies, the battery pack set to its initial state, and each hour the battery temperature and load handed to the
// stand-alone step with the run's PV chain behind it.
#include <algorithm>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/environment/params.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/needs/user_needs.h"
#include "project/system/system.h"
#include "simulation/engine/kind_runs.h"
#include "simulation/engine/standalone/battery_pack_setup.h"
#include "simulation/engine/standalone/standalone_step.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_simul_list.h"
#include "util/core/log.h"

namespace tarvik {

namespace {

class TStandAloneRun : public TSystemKindRun, public TStandAloneArrayChain {
 public:
  explicit TStandAloneRun(TVariantRun& aRun) : R(aRun) {}

  tErrorRec Init() {
    tErrorRec rec;
    const TRunObjects& o = R.O;
    if (o.Systeme == nullptr) {
      rec.SetError(efSIM_InitSimulData, {}, "system", "the variant has none");
      return rec;
    }
    Sys = std::make_unique<TSysteme>();
    Sys->CopyInst(*o.Systeme);
    // A battery starts at the state of charge of the hidden parameters (60 % by default), new or as worn as set.
    Sys->SOCInit = GlobalParams().GetVal(pi_SOCInit, 60.0) / 100.0;
    Sys->SOCLast = Sys->SOCInit;
    Pack = BatteryPackOf(*Sys);
    // A worn pack is replaced through the variant's system, whose results then keep the replacement.
    Pack.Systeme = o.Systeme;
    if (Pack.Batterie == nullptr) {
      rec.SetError(efSIM_InitSimulData, {}, "battery", "the stand-alone system has none");
      return rec;
    }
    // Until its first discharge the battery's charge is counted against its slow-discharge capacity.
    Pack.Batterie->CapacityMode = cmLastDischAver;
    // A database line without the slow-discharge capacity falls back to the ten-hour one.
    const TBattery& b = *Pack.Batterie;
    Pack.Batterie->LastDischCapacity = b.CapNomC100 > 1e-9 ? b.CapNomC100 : b.CapNomC10;
    const int n = R.NSubArrays();
    Subs.resize(static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k) {
      const TSubArray* sa = o.Array != nullptr ? o.Array->SubArray(k) : nullptr;
      if (sa == nullptr || sa->Controller == nullptr) {
        rec.SetError(efSIM_InitSimulData, {}, "sub-array " + std::to_string(k), "no charge controller");
        return rec;
      }
      // The run's own controller, of the sub-array controller's class: its switching status changes hour by hour.
      std::unique_ptr<TTaggedObject> copy = sa->Controller->NewInstance();
      auto* c = dynamic_cast<TSAController*>(copy.get());
      if (c == nullptr) {
        rec.SetError(efSIM_InitSimulData, {}, "sub-array " + std::to_string(k), "no charge controller");
        return rec;
      }
      copy.release();
      Controllers.emplace_back(c);
      c->CopyInst(*sa->Controller);
      c->SetParentObj(sa->Controller->GetParentObj());
      // Its thresholds are read on the run's own battery.
      if (c->HasAssocBattery()) c->BatterieReg = Pack.Batterie;
      TSubArraySim& sim = R.Sub(k);
      // The converter model works on the run's own controller.
      sim.Model.Controller = c->Converter.get();
      Arrays.push_back(std::make_unique<TRunArrayModel>(sim));
      TStandAloneSubArray& s = Subs[static_cast<size_t>(k - 1)];
      s.Controller = c;
      s.Array = Arrays.back().get();
      s.NInverter = std::max(sa->NInverter, 1);
      s.NoOrientation = sim.Tracking ? 0 : sim.NoOrientation;
      s.PNomPV = sim.PNomPVkW;
    }
    // The log keeps the charging, load and back-up thresholds the run starts with, for the whole string of cells.
    if (TSAController* c = Subs.front().Controller; c != nullptr && c->BatterieReg != nullptr) {
      const int32_t nCells = Pack.NBattSerie * c->BatterieReg->NCellSerieTot();
      for (int32_t bit : {16, 32, 64}) {
        const std::string text = c->DisplayStr(bit, nCells, Pack.Batterie->BattTempRef, 0, 0);
        if (!text.empty()) WriteLogMsg(text, "TSAController", "DisplayStr", ltNorm);
      }
    }
    Step = std::make_unique<TStandAloneStep>(*o.VarList, Pack, std::span<TStandAloneSubArray>(Subs), this, stBattery);
    Step->BindVariables();
    PasHor = o.Meteo != nullptr && o.Meteo->PasHor > 0 ? o.Meteo->PasHor : 1.0;
    return rec;
  }

  tErrorRec Hour() {
    const TVarSimulList& L = *R.O.VarList;
    TStandAloneHour h;
    h.Date = L.DateSim;
    h.T_Amb = R.V.H(viT_Amb);
    h.TempBatt = Sys->TempBatterie(h.T_Amb, h.Date.Month);
    h.E_Load = R.O.UserNeeds != nullptr ? R.O.UserNeeds->NeedsHour(h.Date) * PasHor : 0.0;
    h.GlobIncThresh = R.GlobIncThresh;
    return Step->CalculStandAloneSystem(h);
  }

  // ---- The PV chain of the run ----
  void PrepareOrientation(int aNoOrient, tErrorRec& bRec) override {
    bRec.KeepFirstError(R.PrepareOrientation(aNoOrient));
  }
  double GlobInc() const override { return R.S.GlobInc; }
  void CalculArray(int aNoSubArray, TStandAloneSubArray& bSub) override {
    RunSubArrayChain(R, aNoSubArray, bSub.NoOrientation, bSub);
    if (bSub.Controller != nullptr && bSub.Controller->HasConverter()) {
      // The converter model takes its count of converters as one byte: a larger count computed as 255 would be
      // another system's result, so the hour fails with a range error, logged and passed on by the sub-array's step.
      if (bSub.NInverter > 255)
        throw std::out_of_range("NInverter = " + std::to_string(bSub.NInverter) +
                                ": more than 255 converters cannot be handed to the converter model");
      bSub.PArrMPPInv = bSub.PArrMPP;
      bSub.PArrayInv = bSub.PArray;
      bSub.UArrayInv = bSub.UArray;
      bSub.IArrayInv = bSub.IArray;
      bSub.POutConv = RunConverter(R, aNoSubArray, bSub.NInverter, 1, bSub);
    }
  }

  TVariantRun& R;
  std::unique_ptr<TSysteme> Sys;
  TBatteryPack Pack;
  std::vector<std::unique_ptr<TSAController>> Controllers;
  std::vector<std::unique_ptr<TRunArrayModel>> Arrays;
  std::vector<TStandAloneSubArray> Subs;
  std::unique_ptr<TStandAloneStep> Step;
  double PasHor = 1.0;
};

}  // namespace

tErrorRec InitStandAloneRun(TVariantRun& aRun) {
  aRun.KindRun.reset();
  auto run = std::make_unique<TStandAloneRun>(aRun);
  tErrorRec rec = run->Init();
  if (rec.HasNoFatalError()) aRun.KindRun = std::move(run);
  return rec;
}

tErrorRec StandAloneRunStep(TVariantRun& aRun) {
  auto* run = static_cast<TStandAloneRun*>(aRun.KindRun.get());
  return run != nullptr ? run->Hour() : tErrorRec{};
}

}  // namespace tarvik
