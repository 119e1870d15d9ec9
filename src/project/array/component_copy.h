#pragma once
// A component (module, inverter, optimizer, controller) copied from memory for another owner.
#include <memory>

#include "base/objects/obj_pv.h"

namespace tarvik {

// A new object of the source's own class holding a copy of it, with aParent as parent; null for a null source.
template <class T>
std::unique_ptr<T> CopyComponent(const T* aSource, TObjPV* aParent) {
  if (aSource == nullptr) return nullptr;
  std::unique_ptr<TTaggedObject> fresh = aSource->NewInstance();
  auto* typed = dynamic_cast<T*>(fresh.get());
  if (typed == nullptr) return nullptr;
  fresh.release();
  std::unique_ptr<T> copy(typed);
  copy->CopyInst(*aSource);
  copy->SetParentObj(aParent);
  return copy;
}

}  // namespace tarvik
