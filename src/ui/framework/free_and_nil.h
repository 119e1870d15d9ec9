#pragma once
// FreeAndNilObj for the toolkit's widgets: a window is released through the toolkit's deferred deletion, so that a
// window freed from one of its own handlers, or with events still queued for it (a paint, a close, a timer), is
// destroyed only once those are handled and never used after its destruction. Any other widget is deleted at once,
// as util's FreeAndNilObj deletes every other object. The variable is null at once in both cases.
#include <concepts>

#include <QWidget>

#include "util/core/object_utils.h"

namespace tarvik {

template <class TObj>
  requires std::derived_from<TObj, QWidget>
void FreeAndNilObj(TObj*& object) {
  TObj* held = object;
  object = nullptr;
  if (held == nullptr) return;
  if (held->isWindow())
    held->deleteLater();
  else
    delete held;
}

}  // namespace tarvik
