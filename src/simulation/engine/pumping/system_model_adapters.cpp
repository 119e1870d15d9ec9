/*
 * Lets the system's calculations use a concrete pump or battery through the abstract operating
 * models, by thin adapters that forward each call and translate a few codes and outputs. The
 * adapters hold references, so values are read live from the component and the setters change it
 * directly. A registration function installs one factory per kind of component; a factory returns
 * null for an object of another class.
 */
#include "simulation/engine/pumping/system_model_adapters.h"

#include <memory>

#include "components/pumping/pump.h"
#include "components/storage/battery.h"
#include "project/system/system_links.h"

namespace tarvik {

namespace {

// The pump's operating model writes working fields of the pump: the adapter, like the pump, serves one thread.
class TPumpModelOfPump : public TSystemPumpModel {
 public:
  // The pump is not copied: it must outlive the adapter, and later changes to it show through at
  // once.
  explicit TPumpModelOfPump(TPump& p) : fP(p) {}
  double Head_Min() const override { return fP.Head_Min; }
  double Head_Nom() const override { return fP.Head_Nom; }
  double Head_Max() const override { return fP.Head_Max; }
  double FlowR_HMin() const override { return fP.FlowR_HMin; }
  double FlowR_HNom() const override { return fP.FlowR_HNom; }
  double FlowR_HMax() const override { return fP.FlowR_HMax; }
  double PNom_HMax() const override { return fP.PNom_HMax; }
  // Fixes the branch argument to true; callers that need the other branch use
  // FlowR_fromP_HOnBranch.
  double FlowR_fromP_H(double aP, double aH) const override { return fP.FlowR_fromP_H(aP, aH, true); }
  double FlowR_fromP_HOnBranch(double aP, double aH, bool aPos) const override {
    return fP.FlowR_fromP_H(aP, aH, aPos);
  }
  bool isModelValid() const override { return fP.isModelValid(); }
  bool IsI_UDefined() const override { return fP.IsI_UDefined(false); }
  // These codes are the indices of the table in PumpKindOf of the pumping step, so both must
  // change together. A kind not listed gives 0, read there as cvNone.
  int IntegrPCU() const override {
    switch (fP.IntegrPCU) {
      case cvMPPT: return 1;
      case cvDCDC: return 2;
      case cvDirect: return 3;
      default: return 0;
    }
  }
  double UNom_Conv() const override { return fP.UNom_Conv; }
  double UNom_Oper() const override { return fP.UNom_Oper; }
  double UMax_Abs() const override { return fP.UMax_Abs; }
  double IMax_Abs() const override { return fP.IMax_Abs; }
  double PMax_Abs() const override { return fP.PMax_Abs; }
  double Current_fromU_H(double aU, double aH, bool aPos) const override { return fP.Current_fromU_H(aU, aH, aPos); }
  double Current_fromP_H(double aP, double aH, bool aPos) const override { return fP.Current_fromP_H(aP, aH, aPos); }
  double Voltage_FromF_H(double aF, double aH) const override { return fP.Voltage_FromF_H(aF, aH); }
  double Current_FromF_H(double aF, double aH) const override { return fP.Current_FromF_H(aF, aH); }
  double PElec_fromF_H(double aF, double aH, bool aPos) const override { return fP.PElec_fromF_H(aF, aH, aPos); }
  double Head_fromP_F(double aP, double aF, bool aPos) const override { return fP.Head_fromP_F(aP, aF, aPos); }
  double UElecSeuil(double aH) const override { return fP.UElecSeuil(aH); }
  double IElecSeuil(double aH, bool aRunning) const override { return fP.IElecSeuil(aH, aRunning); }
  double PElecSeuil(double aH, bool aRunning) const override { return fP.PElecSeuil(aH, aRunning); }
  double PElecMax(double aH, bool aV, bool aI) const override { return fP.PElecMax(aH, aV, aI); }
  double UElecMax(double aH) const override { return fP.UElecMax(aH); }
  double IElecMax(double aH) const override { return fP.IElecMax(aH); }

 private:
  // Being a reference, it lets the const methods above call functions that modify the pump.
  TPump& fP;
};

// Presents a battery as the block that the system repeats in series and in parallel. Voltage and
// cell count use the same multiplier, so they stay consistent with each other.
class TBatteryModelOfBattery : public TSystemBatteryModel {
 public:
  explicit TBatteryModelOfBattery(TBattery& b) : fB(b) {}
  // The block the system repeats is the unit of the battery's category, the one whose voltage VBattBlock gives
  // and whose capacity CNomBatt counts: a file of single cells that also states a string of them (blocks in
  // series) must not count that string a second time over the system's own number in series.
  double VNomBattery() const override { return fB.VNomCell * fB.MultVoltage(false); }
  int NCellSerieTot() const override { return fB.MultVoltage(false); }
  double VNomCell() const override { return fB.VNomCell; }
  double CapNomC10() const override { return fB.CapNomC10; }
  int NCellParallTot() const override { return fB.MultCurrent(false); }
  // Same factor as NCellParallTot, but without the conversion to a whole number.
  double MultCurrent() const override { return fB.MultCurrent(false); }
  int BattTechnol() const override { return static_cast<int>(fB.BattTechnol); }
  bool IsUniversal() const override { return fB.IsUniversal(); }
  double VBattBlock(double aIBatt, double aTBatt, double aSOC, double& bIEffL, double& bDVGass,
                    double& bIGass) const override {
    // The battery returns its secondary results in one structure; they are copied to the three
    // output arguments, which are therefore set on every call.
    TBattVoltOutputs o;
    const double v = fB.VBattBlock(aIBatt, aTBatt, aSOC, &o);
    bIEffL = o.IEfficLoss;
    bDVGass = o.DVGass;
    bIGass = o.IGass;
    return v;
  }
  double GetSOCNextGlob(double aSOCBeg, double aIBatt, double aTBatt, double aIGass, double aDuration) override {
    // Uses the capacity mode held by the battery at the time of the call, so a SetCapacityMode
    // made before it affects the result.
    return fB.GetSOCNextGlob(fB.CapacityMode, aSOCBeg, aIBatt, aTBatt, aIGass, aDuration, true);
  }
  double CapacityEffGlob(double aIBatt, double aTBatt) const override { return fB.CapacityEffGlob(0, aIBatt, aTBatt); }
  double StoredEnergy(double aSOCSpan, double aCurrentRate) const override {
    return fB.StoredEnergy(aSOCSpan, aCurrentRate);
  }
  double LastDischCapacity() const override { return fB.LastDischCapacity; }
  double CapNomC100() const override { return fB.CapNomC100; }
  // This setter and the two below write into the battery itself, so everything else that uses the
  // same object sees the new value.
  void SetCapacityMode(TCapacityMode aMode) override { fB.CapacityMode = aMode; }
  void SetLastDischCapacity(double aValue) override { fB.LastDischCapacity = aValue; }
  void SetSOC(double aSOC) override { fB.SOC = aSOC; }
  double CycleWear(double aSOCBeg, double aSOCEnd) const override { return fB.CycleWear(aSOCBeg, aSOCEnd); }
  double StaticWear(double aHours, double aTBatt) const override { return fB.StaticWear(aHours, aTBatt); }

 private:
  // Not owned; the battery must live at least as long as the adapter.
  TBattery& fB;
};

}  // namespace

// Has to run before the system can obtain these adapters through the registered factories. The
// factories capture nothing, so they do not depend on the lifetime of any object here.
void RegisterSystemModelAdapters() {
  RegisterPumpModelAdapter([](TObjPV& o) -> std::unique_ptr<TSystemPumpModel> {
    // The cast checks the actual class: an object that is not a TPump yields a null model instead
    // of an adapter on the wrong type.
    auto* p = dynamic_cast<TPump*>(&o);
    return p != nullptr ? std::make_unique<TPumpModelOfPump>(*p) : nullptr;
  });
  RegisterBatteryModelAdapter([](TObjPV& o) -> std::unique_ptr<TSystemBatteryModel> {
    auto* b = dynamic_cast<TBattery*>(&o);
    return b != nullptr ? std::make_unique<TBatteryModelOfBattery>(*b) : nullptr;
  });
}

}  // namespace tarvik
