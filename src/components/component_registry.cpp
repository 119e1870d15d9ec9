#include "components/component_registry.h"

#include <mutex>

#include "base/databases/component_lists.h"
#include "base/databases/database_list.h"
#include "base/objects/commercial.h"
#include "base/objects/sort_object.h"
#include "components/converters/converter.h"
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

// The sort keys a component list takes from a loaded object of its kind, beyond the commercial data each answers.
const TCommercial* ModuleKeys(const TObjPV& aObj, TSortObject& k) {
  const auto* m = dynamic_cast<const TPVModule*>(&aObj);
  if (m == nullptr) return nullptr;
  k.Technol = m->Technol;
  k.PNom = m->PNom;
  k.VNom = m->Vmp;
  return m->Commercial.get();
}

const TCommercial* InverterKeys(const TObjPV& aObj, TSortObject& k) {
  const auto* inv = dynamic_cast<const TGridInverter*>(&aObj);
  if (inv == nullptr) return nullptr;
  const bool f50 = inv->GetBit(kInvBit50Hz), f60 = inv->GetBit(kInvBit60Hz);
  if (f50 && f60) k.FreqStr = "50/60Hz";
  else if (f50) k.FreqStr = "50 Hz";
  else if (f60) k.FreqStr = "60 Hz";
  if (const TConverter* c = inv->Converter.get()) {
    k.PNom = c->PNomConv;
    k.Vmin = c->VMppMin;
    k.Vmax = c->VMPPMax;
    k.ModeOper = c->ModeOper;
  }
  return inv->Commercial.get();
}

const TCommercial* BatteryKeys(const TObjPV& aObj, TSortObject& k) {
  const auto* b = dynamic_cast<const TBattery*>(&aObj);
  if (b == nullptr) return nullptr;
  k.NCellSerie = b->NCellSerie;
  k.NCellParall = b->NCellParall;
  k.NBlockSerie = b->NBlockSerie;
  k.NBlockParall = b->NBlockParall;
  k.VNom = b->VNomCell * b->NCellSerie * b->NBlockSerie;
  k.CapaNom = b->CapNomC10 * b->NCellParall * b->NBlockParall;
  k.BattTechnol = b->BattTechnol;
  k.Category = b->Category;
  return b->Commercial.get();
}

const TCommercial* ControllerKeys(const TObjPV& aObj, TSortObject& k) {
  const auto* r = dynamic_cast<const TSAController*>(&aObj);
  if (r == nullptr) return nullptr;
  k.RegTechnol = r->RegTechnol;
  if (r->Converter) k.PNom = r->Converter->PNomConv;
  k.Vmin = r->VNomAssocBatt[0];
  k.Vmax = r->VNomAssocBatt[1];
  k.IMax = r->IMax_ChargeSpec;
  k.IMaxOut = r->IMax_DischSpec;
  k.ControlsLABattery = r->Bit(kRegBitLABattery);
  k.ControlsLIBattery = r->Bit(kRegBitLIBattery);
  return r->Commercial.get();
}

const TCommercial* GeneratorKeys(const TObjPV& aObj, TSortObject&) {
  const auto* g = dynamic_cast<const TGenerator*>(&aObj);
  return g != nullptr ? g->Commercial.get() : nullptr;
}

const TCommercial* PumpKeys(const TObjPV& aObj, TSortObject& k) {
  const auto* p = dynamic_cast<const TPump*>(&aObj);
  if (p == nullptr) return nullptr;
  k.PNom = p->PMax_Abs;
  k.HeadMin = p->Head_Min;
  k.HeadMax = p->Head_Max;
  k.PumpType = p->PumpType;
  k.MotorType = p->MotorType;
  k.PumpLayout = p->PumpLayout;
  return p->Commercial.get();
}

const TCommercial* PumpControllerKeys(const TObjPV& aObj, TSortObject& k) {
  const auto* r = dynamic_cast<const TPmpController*>(&aObj);
  if (r == nullptr) return nullptr;
  k.TypeRegulPmp = r->TypeRegulPmp;
  return r->Commercial.get();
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
    SetComponentKeysFiller(pvModule, &ModuleKeys);
    SetComponentKeysFiller(pvGInverter, &InverterKeys);
    SetComponentKeysFiller(pvBattery, &BatteryKeys);
    SetComponentKeysFiller(pvRegulator, &ControllerKeys);
    SetComponentKeysFiller(pvGenerator, &GeneratorKeys);
    SetComponentKeysFiller(pvPump, &PumpKeys);
    SetComponentKeysFiller(pvRegulPumping, &PumpControllerKeys);
  });
}

}  // namespace tarvik
