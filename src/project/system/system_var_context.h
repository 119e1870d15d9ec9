#pragma once
// The system as the simulation variables see it (TSystemContext): its kind, the battery pack's layout and
// temperature, the grid-storage, injection and back-up options, and the battery and generator components
// through the variables' own narrow views. It reads the system at every call, so it follows edits and a
// component loaded or replaced after it was made. Owned by the system (TSysteme::VarContext).
#include "simvars/var_context.h"

namespace tarvik {

class TSysteme;

// The loaded battery component seen by the derived variables.
class TSystemBatteryVarContext final : public TBatteryContext {
 public:
  explicit TSystemBatteryVarContext(const TSysteme& aSystem) : fSystem(aSystem) {}
  double BattTempRef() const override;
  double EfficI() const override;
  double CapacityEffGlob(int aOpt, double aIBattGlob, double aTBatt) const override;
  double GassingMass(double aIGassing, double aTBatt) const override;
  double IChargeBalance(double SOCDeb, double SOCFin, double IBMoy, double TBatt, double aDuree) const override;
  int MultCurrent(bool aModeAff) const override;

 private:
  const TSysteme& fSystem;
};

// The loaded generator component seen by the derived variables.
class TSystemGeneratorVarContext final : public TGeneratorContext {
 public:
  explicit TSystemGeneratorVarContext(const TSysteme& aSystem) : fSystem(aSystem) {}
  double PNomGen() const override;
  double CFuelHor() const override;

 private:
  const TSysteme& fSystem;
};

class TSystemVarContext final : public TSystemContext {
 public:
  explicit TSystemVarContext(const TSysteme& aSystem) : fSystem(aSystem), fBattery(aSystem), fGenerator(aSystem) {}
  TSystemVarContext(const TSystemVarContext&) = delete;
  TSystemVarContext& operator=(const TSystemVarContext&) = delete;

  tSystemType SystemType() const override;
  int NBattSerie() const override;
  int NBattParall() const override;
  // None while the system holds no battery (or no generator) component.
  const TBatteryContext* Batterie() const override;
  const TGeneratorContext* Generatrice() const override;
  double TempBatterie(double aTAmb, int aNoMois) const override;
  bool usesGridStorage() const override;
  bool IsNoGridInjection() const override;
  bool UsesBackUp() const override;

 private:
  const TSysteme& fSystem;
  TSystemBatteryVarContext fBattery;
  TSystemGeneratorVarContext fGenerator;
};

}  // namespace tarvik
