#pragma once
// The variant and its system as the storage components read them (the battery, the charge controller and the
// back-up generator: components/storage/storage_views.h). The variant cannot be the view itself: its system, its
// array and its user needs are members of the same names. Each variant owns one set of these adapters, which
// answer from its objects at each call (nothing is copied, so they follow every edit); the finders registered at
// start-up give them for the variant and for the system it holds.
#include <memory>

namespace tarvik {

class TStorageSystemView;
class TStorageVariantView;
class TSystemPumpController;
class TVCalcul;

class TVariantStorageViews {
 public:
  explicit TVariantStorageViews(const TVCalcul& aVariant);
  ~TVariantStorageViews();
  TVariantStorageViews(const TVariantStorageViews&) = delete;
  TVariantStorageViews& operator=(const TVariantStorageViews&) = delete;

  const TStorageVariantView& Variant() const;
  const TStorageSystemView& System() const;
  // The pump controller of the variant's first sub-array as the system reads it (the pumping pre-sizing and the
  // report), or null when that sub-array has none.
  TSystemPumpController* PumpController() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> fImpl;
};

// The finders of the storage views for variants and their systems (a system outside a variant has none).
void RegisterVariantStorageViews();

}  // namespace tarvik
