/*
 * Copies a system's storage data into a TBatteryPack, replacing counts below 1 by 1 so that later
 * divisions by them hold.
 */
#include "simulation/engine/standalone/battery_pack_setup.h"

#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "project/system/system.h"

namespace tarvik {

TBatteryPack BatteryPackOf(TSysteme& aSysteme) {
  TBatteryPack p;
  p.Batterie = dynamic_cast<TBattery*>(aSysteme.Batterie.get());
  p.Generatrice = dynamic_cast<TGenerator*>(aSysteme.Generatrice.get());
  // The back-up counts only with a generator object behind it.
  p.UsesBackUp = aSysteme.UsesBackUp() && p.Generatrice != nullptr;
  p.NBattSerie = aSysteme.NBattSerie > 0 ? aSysteme.NBattSerie : 1;
  p.NBattParall = aSysteme.NBattParall > 0 ? aSysteme.NBattParall : 1;
  // Without an effective back-up power the generator gives its nominal power.
  p.PEffBackUp = aSysteme.PEffBackUp > 1e-9 ? aSysteme.PEffBackUp : (p.Generatrice ? p.Generatrice->PNomGen : 0.0);
  p.SOWCycles = aSysteme.SOWCyclesBeg;
  p.SOWStatic = aSysteme.SOWStaticBeg;
  // This writes to the system's own battery object, so a call during a run would reset its charge.
  if (p.Batterie != nullptr) p.Batterie->SOC = aSysteme.SOCInit;
  return p;
}

}  // namespace tarvik
