#pragma once
// What the battery, the charge controller and the back-up generator read of the objects that own them: the
// system (battery counts, its battery and generator, the back-up flag, its array), the calculation variant
// (array, system, user needs) and the user needs (largest load current). The PV array and its sub-arrays are
// seen through their one view (TArrayView, TSubArrayView). The project classes implement these narrow interfaces; the components never see them. A
// component without such an owner answers with its own data (currents from its battery, one string, one
// controller).
#include <cstdint>

#include "components/converters/sub_array_view.h"
#include "components/storage/generator.h"

namespace tarvik {

class TBattery;
class TGenerator;
class TObjPV;

class TStorageSystemView {
 public:
  virtual ~TStorageSystemView() = default;
  // Batteries in series and strings in parallel.
  virtual int16_t NBattSerie() const = 0;
  virtual int16_t NBattParall() const = 0;
  virtual TBattery* Batterie() const = 0;
  // The back-up generator, null when none.
  virtual TGenerator* Generatrice() const { return nullptr; }
  // The system's back-up flag is on and it has a generator.
  virtual bool UsesBackUp() const { return false; }
  // The power (kW) the system draws from its back-up generator: the effective power the system is given, within
  // the generator's nominal power; the nominal power where none is given. 0 without a generator.
  virtual double BackUpPowerkW() const { return Generatrice() != nullptr ? Generatrice()->PNomGen : 0.0; }
  virtual const TArrayView* MainArray() const { return nullptr; }
};

class TUserNeedsView {
 public:
  virtual ~TUserNeedsView() = default;
  // Largest load current (A) at the battery's nominal voltage: 0 at 0.1 V or less, else PLoadMax (kW) x 1000 / V.
  virtual double ILoadMax(double aVNomBatt) const = 0;
};

class TStorageVariantView {
 public:
  virtual ~TStorageVariantView() = default;
  virtual const TArrayView* MainArray() const = 0;
  virtual const TStorageSystemView* Systeme() const = 0;
  // Null when the variant has no user needs.
  virtual const TUserNeedsView* UserNeeds() const { return nullptr; }
  // Sign of the site's latitude (1 in the northern hemisphere).
  virtual int SgnLat() const { return 1; }
};

// The views of an owner object. The project's variant and system cannot be the views themselves (members of the
// same names hold other things there), so the project layer registers finders that give the adapters the
// variant owns; an owner that is the view itself (a test's owner, for one) is found by its type.
using TStorageVariantViewFinder = const TStorageVariantView* (*)(const TObjPV* aOwner);
using TStorageSystemViewFinder = const TStorageSystemView* (*)(const TObjPV* aOwner);
// Set once at start-up, before any run: the finders are read by every thread.
void SetStorageViewFinders(TStorageVariantViewFinder aVariant, TStorageSystemViewFinder aSystem);
// Null for a null owner or one that has no such view.
const TStorageVariantView* StorageVariantViewOf(const TObjPV* aOwner);
const TStorageSystemView* StorageSystemViewOf(const TObjPV* aOwner);

}  // namespace tarvik
