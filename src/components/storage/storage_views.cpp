/*
 * Finds the storage view of an owner object, first by checking whether the owner is that view
 * itself, then through a registered finder; with no finder registered, the second step gives null.
 */
#include "components/storage/storage_views.h"

#include <atomic>

namespace tarvik {

namespace {

std::atomic<TStorageVariantViewFinder> gVariantFinder{nullptr};
std::atomic<TStorageSystemViewFinder> gSystemFinder{nullptr};

}  // namespace

void SetStorageViewFinders(TStorageVariantViewFinder aVariant, TStorageSystemViewFinder aSystem) {
  // The two stores are separate, so a concurrent reader could see one finder replaced and the
  // other not.
  gVariantFinder.store(aVariant);
  gSystemFinder.store(aSystem);
}

const TStorageVariantView* StorageVariantViewOf(const TObjPV* aOwner) {
  if (aOwner == nullptr) return nullptr;
  if (const auto* v = dynamic_cast<const TStorageVariantView*>(aOwner)) return v;
  const TStorageVariantViewFinder f = gVariantFinder.load();
  return f != nullptr ? f(aOwner) : nullptr;
}

const TStorageSystemView* StorageSystemViewOf(const TObjPV* aOwner) {
  if (aOwner == nullptr) return nullptr;
  if (const auto* s = dynamic_cast<const TStorageSystemView*>(aOwner)) return s;
  const TStorageSystemViewFinder f = gSystemFinder.load();
  return f != nullptr ? f(aOwner) : nullptr;
}

}  // namespace tarvik
