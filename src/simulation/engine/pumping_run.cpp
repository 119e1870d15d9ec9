// The pumping system on a variant's run: the run's own copy of the system (pumps, tank, battery), of the pump
// controller and of the selected sub-array's curve; the tank starts half full, the pumps stopped; each hour the
// water drawn and the battery temperature go to the pumping step with the run's PV chain and converters behind it.
#include <algorithm>
#include <memory>

#include "base/environment/params.h"
#include "components/converters/converter.h"
#include "components/pumping/pump_controller.h"
#include "components/storage/battery.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/needs/user_needs.h"
#include "project/system/system.h"
#include "simulation/engine/kind_runs.h"
#include "simulation/engine/pumping/pumping_step.h"
#include "simulation/engine/standalone/battery_pack_setup.h"
#include "simulation/engine/variant_run.h"
#include "simvars/var_simul_list.h"
#include "util/core/ui_bridge.h"

namespace tarvik {

namespace {

// The parent of the run's system copy: the system asks it for the array that feeds its pumps (the run's own curve
// of the selected sub-array) and for the variant's water needs.
class TRunSystemLinks : public TObjPV, public TSystemVariantLinks {
 public:
  TRunSystemLinks(const TSystemArrayModel& aArray, TSystemVariantLinks* aVariant) : fArray(aArray), fVariant(aVariant) {}
  const TSystemArrayModel* PumpArray() const override { return &fArray; }
  bool HasWaterNeeds() const override { return fVariant != nullptr && fVariant->HasWaterNeeds(); }
  double WaterFlowAn() const override { return fVariant != nullptr ? fVariant->WaterFlowAn() : 0.0; }
  double WaterHeadMois(int aMonth) const override { return fVariant != nullptr ? fVariant->WaterHeadMois(aMonth) : 0.0; }
  int EffectiveSubArrayNModSerie() const override {
    return fVariant != nullptr ? fVariant->EffectiveSubArrayNModSerie() : 0;
  }
  int EffectiveSubArrayNStringChEff() const override {
    return fVariant != nullptr ? fVariant->EffectiveSubArrayNStringChEff() : 0;
  }

 private:
  const TSystemArrayModel& fArray;
  TSystemVariantLinks* fVariant;
};

class TPumpingRun : public TSystemKindRun, public TPumpingArrayChain {
 public:
  explicit TPumpingRun(TVariantRun& aRun) : R(aRun) {}

  tErrorRec Init() {
    tErrorRec rec;
    const TRunObjects& o = R.O;
    if (o.Systeme == nullptr || o.Array == nullptr || R.NSubArrays() < 1) {
      rec.SetError(efSIM_InitSimulData, {}, "system", "the pumping variant has no system or no PV array");
      return rec;
    }
    // The selected sub-array feeds the pumps; its controller is the pump controller.
    NoSub = std::clamp<int>(o.Array->NoSubArrayEff(), 1, R.NSubArrays());
    const TSubArray* sa = o.Array->SubArray(NoSub);
    const auto* ctrl = sa != nullptr ? dynamic_cast<const TPmpController*>(sa->Controller.get()) : nullptr;
    if (ctrl == nullptr) {
      rec.SetError(efSIM_InitSimulData, {}, "sub-array " + std::to_string(NoSub), "no pump controller");
      return rec;
    }
    Controller = std::make_unique<TPmpController>();
    Controller->CopyInst(*ctrl);
    Controller->SetParentObj(ctrl->GetParentObj());
    // The regulation kind decides whether the converter works at the maximum power point or at a fixed voltage;
    // a converter given by its efficiencies only gets its efficiency curve from them.
    Controller->SetConverterFromType(Controller->TypeRegulPmp);
    if (Controller->Converter != nullptr && Controller->Converter->ProfilPIO == nullptr)
      (void)Controller->Converter->SetAutoProfile(0, false);
    TSubArraySim& sim = R.Sub(NoSub);
    sim.Model.Controller = Controller->Converter.get();
    Array = std::make_unique<TRunArrayModel>(sim);
    Links = std::make_unique<TRunSystemLinks>(*Array, VariantLinksOf(o.Systeme));
    Sys = std::make_unique<TSysteme>(Links.get());
    Sys->CopyInst(*o.Systeme);
    Sys->SetParentObj(Links.get());
    if (Sys->Pump == nullptr && Sys->PumpModel() == nullptr) {
      rec.SetError(efSIM_InitSimulData, {}, "pump", "the pumping system has none");
      return rec;
    }
    // The tank starts half full and the pumps stopped; a pressurised tank keeps the water of its lowest pressure.
    Sys->TankWStored = 0.5 * Sys->TankVolume;
    Sys->PumpRunning = false;
    Sys->FlowR = 0;
    Sub.Controller = Controller.get();
    Sub.Array = Array.get();
    Sub.NInverter = std::clamp(sa->NInverter, 1, 255);
    Sub.NoOrientation = 1;
    Sub.PNomPV = sim.PNomPVkW;
    Step = std::make_unique<TPumpingStep>(*o.VarList, *Sys, *Controller, Sub, this);
    Step->TankVolMin = Sys->PmpSystLayout == plPressuris ? Sys->TankVolPr(Sys->PressurizMin) : 0.0;
    Step->NModSerie = std::max(sim.Model.NModSerie, 1);
    Step->NStringCh = std::max(sim.NStringCh, 1);
    if (!Sys->UsesBattery()) Sys->Batterie.reset();
    if (Sys->Batterie != nullptr) {
      Sys->SOCInit = GlobalParams().GetVal(pi_SOCInit, 60.0) / 100.0;
      Pack = BatteryPackOf(*Sys);
      // A worn pack is replaced through the variant's system, whose results then keep the replacement.
      Pack.Systeme = o.Systeme;
      if (Pack.Batterie != nullptr) {
        Pack.Batterie->CapacityMode = cmLastDischAver;
        // A database line without the slow-discharge capacity falls back to the ten-hour one.
        const TBattery& b = *Pack.Batterie;
        Pack.Batterie->LastDischCapacity = b.CapNomC100 > 1e-9 ? b.CapNomC100 : b.CapNomC10;
        if (Controller->TypeRegulPmp == rpBatteryBuff) Step->SetBattery(Pack);
      }
      // The thresholds the controller derives from its own battery, for the developer to compare with the pack's.
      if (Controller->HasAssocBattery() && Controller->BatterieReg != nullptr) {
        const int32_t n = Sys->NBattSerie * Controller->BatterieReg->NCellSerie;
        std::string text;
        for (const int32_t opt : {16, 32, 64}) {
          const std::string d = Controller->TSAController::DisplayStr(opt, n, Sys->TempBattRef, 0, 0);
          if (!d.empty()) text += (text.empty() ? "" : "\r\n") + d;
        }
        if (!text.empty()) (void)ShowWarning(text, "TSimulation.SimulInitialisations");
      }
    }
    Step->BindVariables();
    PNomArray = o.Array->PNomPV(0, 0);
    return rec;
  }

  tErrorRec Hour() {
    const TVarSimulList& L = *R.O.VarList;
    TPumpingHour h;
    h.Date = L.DateSim;
    h.W_Used = R.O.UserNeeds != nullptr ? std::max(R.O.UserNeeds->NeedsHour(h.Date), 0.0) : 0.0;
    h.GlobIncThresh = R.GlobIncThresh;
    h.PNomArray = PNomArray;
    h.TempBatt = Sys->TempBatterie(R.V.H(viT_Amb), h.Date.Month);
    return Step->CalculSystemePompage(h);
  }

  // ---- The PV chain of the run ----
  void PrepareOrientation(int aNoOrient, tErrorRec& bRec) override {
    bRec.KeepFirstError(R.PrepareOrientation(aNoOrient));
  }
  double GlobInc() const override { return R.S.GlobInc; }
  void CalculArray(int, TStandAloneSubArray& bSub) override { RunSubArrayChain(R, NoSub, 1, bSub); }
  double POutConverter(TStandAloneSubArray& bSub, int aNConvert, int aNConvSerie) override {
    return RunConverter(R, NoSub, aNConvert, aNConvSerie, bSub);
  }
  double PInBrute(double aPOut) override {
    const TConverter* c = Controller->Converter.get();
    return c != nullptr ? c->PInBrute(aPOut, clLim, 0, 0) : aPOut;
  }
  void SetArrayWiring(int aNModSerie, int aNStrings) override {
    TSubArraySim& sim = R.Sub(NoSub);
    // An odd number of modules in series halves down; a string always keeps one module.
    sim.Model.NModSerie = std::max(aNModSerie, 1);
    sim.Hour.NStringChEff = std::max(aNStrings, 1);
    Array->SetStrings(std::max(aNStrings, 1));
  }

  TVariantRun& R;
  int NoSub = 1;
  double PNomArray = 0;
  std::unique_ptr<TPmpController> Controller;
  std::unique_ptr<TRunArrayModel> Array;
  std::unique_ptr<TRunSystemLinks> Links;
  std::unique_ptr<TSysteme> Sys;
  TBatteryPack Pack;
  TStandAloneSubArray Sub;
  std::unique_ptr<TPumpingStep> Step;
};

}  // namespace

tErrorRec InitPumpingRun(TVariantRun& aRun) {
  aRun.KindRun.reset();
  auto run = std::make_unique<TPumpingRun>(aRun);
  tErrorRec rec = run->Init();
  if (rec.HasNoFatalError()) aRun.KindRun = std::move(run);
  return rec;
}

tErrorRec PumpingRunStep(TVariantRun& aRun) {
  auto* run = static_cast<TPumpingRun*>(aRun.KindRun.get());
  return run != nullptr ? run->Hour() : tErrorRec{};
}

}  // namespace tarvik
