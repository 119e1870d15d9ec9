/*
 * Answers the simulation variables' questions about a system by reading the TSysteme at each call,
 * with nothing cached. The battery and generator views look the component up again on every call
 * and fall back on their base class's neutral value when it is absent. TSystemVarContext hands out
 * those views, or null while the component is missing, and forwards the remaining questions to the
 * system itself.
 */
#include "project/system/system_var_context.h"

#include <algorithm>

#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "project/system/system.h"

namespace tarvik {

namespace {

// The cast gives null both for an empty slot and for a component of another class, so callers need
// one test for the two cases.
const TBattery* BatteryOf(const TSysteme& s) { return dynamic_cast<const TBattery*>(s.Batterie.get()); }
const TGenerator* GeneratorOf(const TSysteme& s) { return dynamic_cast<const TGenerator*>(s.Generatrice.get()); }

}  // namespace

// ---- Battery ----
// Batterie() hands this view out only while a battery is loaded; a battery removed afterwards answers with the
// neutral values of a list without a system.

double TSystemBatteryVarContext::BattTempRef() const {
  const TBattery* b = BatteryOf(fSystem);
  return b != nullptr ? b->BattTempRef : TBatteryContext::BattTempRef();
}

double TSystemBatteryVarContext::EfficI() const {
  const TBattery* b = BatteryOf(fSystem);
  return b != nullptr ? b->EfficI : TBatteryContext::EfficI();
}

// The arguments go unchanged to either branch, so with no battery the base class still decides
// from the same current and temperature.
double TSystemBatteryVarContext::CapacityEffGlob(int aOpt, double aIBattGlob, double aTBatt) const {
  const TBattery* b = BatteryOf(fSystem);
  return b != nullptr ? b->CapacityEffGlob(aOpt, aIBattGlob, aTBatt)
                      : TBatteryContext::CapacityEffGlob(aOpt, aIBattGlob, aTBatt);
}

double TSystemBatteryVarContext::GassingMass(double aIGassing, double aTBatt) const {
  const TBattery* b = BatteryOf(fSystem);
  return b != nullptr ? b->GassingMass(aIGassing, aTBatt) : TBatteryContext::GassingMass(aIGassing, aTBatt);
}

double TSystemBatteryVarContext::IChargeBalance(double SOCDeb, double SOCFin, double IBMoy, double TBatt,
                                                double aDuree) const {
  const TBattery* b = BatteryOf(fSystem);
  return b != nullptr ? b->IChargeBalance(SOCDeb, SOCFin, IBMoy, TBatt, aDuree)
                      : TBatteryContext::IChargeBalance(SOCDeb, SOCFin, IBMoy, TBatt, aDuree);
}

int TSystemBatteryVarContext::MultCurrent(bool aModeAff) const {
  const TBattery* b = BatteryOf(fSystem);
  return b != nullptr ? b->MultCurrent(aModeAff) : TBatteryContext::MultCurrent(aModeAff);
}

// ---- Generator ----

double TSystemGeneratorVarContext::PNomGen() const {
  const TGenerator* g = GeneratorOf(fSystem);
  return g != nullptr ? g->PNomGen : TGeneratorContext::PNomGen();
}

double TSystemGeneratorVarContext::CFuelHor() const {
  const TGenerator* g = GeneratorOf(fSystem);
  return g != nullptr ? g->CFuelHor : TGeneratorContext::CFuelHor();
}

// ---- System ----

tSystemType TSystemVarContext::SystemType() const { return fSystem.SystemType; }

// The pack's counts divide currents and capacities: never below one.
int TSystemVarContext::NBattSerie() const { return std::max<int>(fSystem.NBattSerie, 1); }
// A stored count of 0 comes out as 1, while a count of 3 stays 3.
int TSystemVarContext::NBattParall() const { return std::max<int>(fSystem.NBattParall, 1); }

// The pointer leads to a member of this context, not to the battery: the caller must not delete
// it, and it stays valid when the battery is replaced. Null tells the caller that no battery is
// loaded at the moment of the call.
const TBatteryContext* TSystemVarContext::Batterie() const {
  return BatteryOf(fSystem) != nullptr ? &fBattery : nullptr;
}

const TGeneratorContext* TSystemVarContext::Generatrice() const {
  return GeneratorOf(fSystem) != nullptr ? &fGenerator : nullptr;
}

double TSystemVarContext::TempBatterie(double aTAmb, int aNoMois) const {
  return fSystem.TempBatterie(aTAmb, aNoMois);
}

bool TSystemVarContext::usesGridStorage() const { return fSystem.usesGridStorage(); }
bool TSystemVarContext::IsNoGridInjection() const { return fSystem.IsNoGridInjection(); }
bool TSystemVarContext::UsesBackUp() const { return fSystem.UsesBackUp(); }

}  // namespace tarvik
