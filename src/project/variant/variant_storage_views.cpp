/*
 * Adapters that let the storage components question a variant, its system and its user needs, and
 * let the system question the pump controller. RegisterVariantStorageViews hands over two finders;
 * each casts an owner object to the type it knows and returns the matching adapter of that
 * variant, or null. The adapters hold only references, so the variant must outlive them. What they
 * return by pointer belongs to the variant's own objects, so it should not be kept across an edit
 * of the variant.
 */
#include "project/variant/variant_storage_views.h"

#include "components/pumping/pump_controller.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/storage_views.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/needs/user_needs.h"
#include "project/system/system.h"
#include "project/system/system_links.h"
#include "project/variant/vcalcul.h"

namespace tarvik {

// Named, not anonymous: the variant's set holds them.
namespace storage_adapters {

// Without a system the battery counts fall back to 1, which leaves a product or a quotient
// unchanged.
class TSystemAdapter final : public TStorageSystemView {
 public:
  explicit TSystemAdapter(const TVCalcul& aVariant) : fV(aVariant) {}
  int16_t NBattSerie() const override { return fV.Systeme ? fV.Systeme->NBattSerie : 1; }
  int16_t NBattParall() const override { return fV.Systeme ? fV.Systeme->NBattParall : 1; }
  // The cast gives null both for an empty slot and for a component of another class, so callers
  // have one case to test.
  TBattery* Batterie() const override {
    return fV.Systeme ? dynamic_cast<TBattery*>(fV.Systeme->Batterie.get()) : nullptr;
  }
  TGenerator* Generatrice() const override {
    return fV.Systeme ? dynamic_cast<TGenerator*>(fV.Systeme->Generatrice.get()) : nullptr;
  }
  bool UsesBackUp() const override { return fV.Systeme && fV.Systeme->UsesBackUp() && Generatrice() != nullptr; }
  // The effective power counts only from 0.1 up to the nominal power; outside that range the
  // nominal power is used. With PNomGen = 5, an effective 3 gives 3, while 0.05 or 7 gives 5.
  double BackUpPowerkW() const override {
    const TGenerator* g = Generatrice();
    if (g == nullptr) return 0.0;
    const double effective = fV.Systeme->PEffBackUp;
    return effective >= 0.1 && effective <= g->PNomGen ? effective : g->PNomGen;
  }
  const TArrayView* MainArray() const override { return fV.GetMainArray(); }

 private:
  const TVCalcul& fV;
};

class TNeedsAdapter final : public TUserNeedsView {
 public:
  explicit TNeedsAdapter(const TVCalcul& aVariant) : fV(aVariant) {}
  double ILoadMax(double aVNomBatt) const override { return fV.UserNeeds ? fV.UserNeeds->ILoadMax(aVNomBatt) : 0.0; }

 private:
  const TVCalcul& fV;
};

// The system and needs adapters exist even when the variant has no such object, so null is
// returned here to let a reader see the absence rather than take fallback values for real ones.
class TVariantAdapter final : public TStorageVariantView {
 public:
  TVariantAdapter(const TVCalcul& aVariant, const TSystemAdapter& aSystem, const TNeedsAdapter& aNeeds)
      : fV(aVariant), fSystem(aSystem), fNeeds(aNeeds) {}
  const TArrayView* MainArray() const override { return fV.GetMainArray(); }
  const TStorageSystemView* Systeme() const override { return fV.Systeme ? &fSystem : nullptr; }
  const TUserNeedsView* UserNeeds() const override { return fV.UserNeeds ? &fNeeds : nullptr; }
  int SgnLat() const override { return fV.SgnLat(); }

 private:
  const TVCalcul& fV;
  const TSystemAdapter& fSystem;
  const TNeedsAdapter& fNeeds;
};

// The variant's pump controller (its first sub-array's, as the pumping simulation takes it) as the system reads it.
class TPumpControllerAdapter final : public TSystemPumpController {
 public:
  explicit TPumpControllerAdapter(const TVCalcul& aVariant) : fV(aVariant) {}
  // Looked up again at each call, as the sub-array or its controller may have been replaced.
  // Sub-arrays are numbered from 1.
  TPmpController* Controller() const {
    const TMainArray* a = fV.GetMainArray();
    const TSubArray* first = a != nullptr && a->NSubArrays() >= 1 ? a->SubArray(1) : nullptr;
    return first != nullptr ? dynamic_cast<TPmpController*>(first->Controller.get()) : nullptr;
  }
  tTypeRegulPmp TypeRegulPmp() const override { return Controller() ? Controller()->TypeRegulPmp : rpNone; }
  double GEffThresh() const override { return Controller() ? Controller()->GEffThresh : 0.0; }
  // This acts on the variant's own controller, not on a copy, although the variant is held as
  // const.
  int32_t SetStatus(double aVBatt, double aTBatt, double aSOC, bool aBackUpPriority) override {
    TPmpController* c = Controller();
    return c != nullptr ? c->SetStatus(aVBatt, aTBatt, aSOC, aBackUpPriority) : 0;
  }
  bool IsUniversal() const override { return Controller() != nullptr && Controller()->IsUniversal(); }
  const TCommercial* Commercial() const override { return Controller() ? Controller()->Commercial.get() : nullptr; }

 private:
  const TVCalcul& fV;
};

}  // namespace storage_adapters

namespace {

// A null owner is accepted: the cast of a null pointer is null.
const TStorageVariantView* VariantViewOf(const TObjPV* aOwner) {
  const auto* v = dynamic_cast<const TVCalcul*>(aOwner);
  return v != nullptr ? &v->StorageViews().Variant() : nullptr;
}

// Only the system a variant holds: a copy set elsewhere (a plot's, a sizing's) has no variant to answer for it.
const TStorageSystemView* SystemViewOf(const TObjPV* aOwner) {
  const auto* s = dynamic_cast<const TSysteme*>(aOwner);
  const auto* v = s != nullptr ? dynamic_cast<const TVCalcul*>(s->GetParentObj()) : nullptr;
  return v != nullptr && v->Systeme.get() == s ? &v->StorageViews().System() : nullptr;
}

}  // namespace

// Variant keeps references to System and Needs, so they are declared, and hence built, before it.
// The set stays at one heap address, which keeps those references and the pointers handed out
// valid.
struct TVariantStorageViews::TImpl {
  explicit TImpl(const TVCalcul& aVariant) : System(aVariant), Needs(aVariant), Variant(aVariant, System, Needs),
        PumpController(aVariant) {}
  storage_adapters::TSystemAdapter System;
  storage_adapters::TNeedsAdapter Needs;
  storage_adapters::TVariantAdapter Variant;
  storage_adapters::TPumpControllerAdapter PumpController;
};

TVariantStorageViews::TVariantStorageViews(const TVCalcul& aVariant) : fImpl(std::make_unique<TImpl>(aVariant)) {}
TVariantStorageViews::~TVariantStorageViews() = default;
const TStorageVariantView& TVariantStorageViews::Variant() const { return fImpl->Variant; }
const TStorageSystemView& TVariantStorageViews::System() const { return fImpl->System; }
// The test is made at the call only. A caller that keeps the adapter after the controller has gone
// gets its fallbacks: rpNone, 0 or null.
TSystemPumpController* TVariantStorageViews::PumpController() const {
  return fImpl->PumpController.Controller() != nullptr ? &fImpl->PumpController : nullptr;
}

void RegisterVariantStorageViews() { SetStorageViewFinders(&VariantViewOf, &SystemViewOf); }

}  // namespace tarvik
