#include "components/component_registry.h"

#include <mutex>

#include "base/databases/database_list.h"
#include "components/converters/grid_inverter.h"
#include "components/pumping/pump.h"
#include "components/pumping/pump_controller.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"

namespace tarvik {
namespace {

// A module file is compared on everything the simulation or the user sees, comments aside: a user copy that only
// differs by its comment repeats the database.
uint32_t CompareModules(const TObjPV& aUser, const TObjPV& aDatabase) {
  const auto* u = dynamic_cast<const TPVModule*>(&aUser);
  const auto* d = dynamic_cast<const TPVModule*>(&aDatabase);
  if (u == nullptr || d == nullptr) return 0xFFFFFFFFu;
  return u->isEqual(*d, false);
}

uint32_t CompareInverters(const TObjPV& aUser, const TObjPV& aDatabase) {
  const auto* u = dynamic_cast<const TGridInverter*>(&aUser);
  const auto* d = dynamic_cast<const TGridInverter*>(&aDatabase);
  if (u == nullptr || d == nullptr) return 0xFFFFFFFFu;
  return u->IsEqualInv(d, false);
}

// Batteries, controllers and pumps: everything, comments included, but the file name (a user copy has its own).
uint32_t CompareBatteries(const TObjPV& aUser, const TObjPV& aDatabase) {
  return aUser.IsEqual(aDatabase, 0xFFFFFFFFu, true) & ~kBattDiffFileName;
}

uint32_t CompareControllers(const TObjPV& aUser, const TObjPV& aDatabase) {
  return aUser.IsEqual(aDatabase, 0xFFFFFFFFu, true) & ~1u;
}

uint32_t ComparePumps(const TObjPV& aUser, const TObjPV& aDatabase) {
  return aUser.IsEqual(aDatabase, 0xFFFFFFFFu, true);
}

// The converter embedded in an owner: each owning class answers for its own objects, and one hook asks them all
// (a hook per class would leave the last registered one answering for every owner).
TConverter* ConverterOfOwner(TObjPV& owner) {
  if (TConverter* c = ConverterOfGridInverter(owner)) return c;
  return ConverterOfOptimizer(owner);
}

// A universal controller's converter takes its voltages from the system it is put in: alone (a database line, a
// file not yet in a sub-array) it has none of its own to be judged on. A pump controller is a stand-alone one.
bool IsUniversalControllerOwner(const TObjPV& owner) {
  const auto* c = dynamic_cast<const TSAController*>(&owner);
  return c != nullptr && c->IsUniversal();
}

}  // namespace

void RegisterComponentClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterPVModuleClass();
    RegisterIAMClass();
    RegisterGridInverterClass();
    RegisterOptimizerClass();
    RegisterPumpClass();
    RegisterPmpControllerClass();
    SetObjPVComparer(pvModule, &CompareModules);
    SetObjPVComparer(pvGInverter, &CompareInverters);
    RegisterBatteryClass();
    RegisterSAControllerClass();
    RegisterGeneratorClass();
    SetObjPVComparer(pvBattery, &CompareBatteries);
    SetObjPVComparer(pvRegulator, &CompareControllers);
    SetObjPVComparer(pvPump, &ComparePumps);
    TConverterParentHooks hooks;
    hooks.OptimizerType = &OptimizerTypeOf;
    hooks.IsSolarEdge = &IsSolarEdgeInverter;
    hooks.IsUniversalController = &IsUniversalControllerOwner;
    hooks.ConverterOf = &ConverterOfOwner;
    InstallConverterParentHooks(hooks);
  });
}

}  // namespace tarvik
