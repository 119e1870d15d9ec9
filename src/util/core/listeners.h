#pragma once
// Listener lists: an object tells others about a change by calling every listener of a list it keeps. Two entries
// are the same listener when both the object and the code are the same.
#include <algorithm>
#include <vector>

#include "util/core/method_ref.h"

namespace tarvik {

using TListener = TMethodRef<void(void* sender)>;
using TSingleEvent = TMethodRef<void(void* sender)>;
using TListenerList = std::vector<TListener>;

// Appends the listener unless the list already holds it (an empty listener is not added).
inline void AddListener(TListenerList& list, const TListener& listener) {
  if (!listener) return;
  if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

// Removes the listener when the list holds it. The list may be null.
inline void RemoveListener(TListenerList* list, const TListener& listener) {
  if (list == nullptr) return;
  auto it = std::find(list->begin(), list->end(), listener);
  if (it != list->end()) list->erase(it);
}

// Calls every listener with the sender, in list order. The list is copied first, so a listener may add or remove
// listeners (itself included) while being called: every listener of the list as it was is called once.
inline void NotifyListeners(const TListenerList* list, void* sender) {
  if (list == nullptr || list->empty()) return;
  const TListenerList copy = *list;
  for (const auto& listener : copy)
    if (listener) listener(sender);
}

}  // namespace tarvik
