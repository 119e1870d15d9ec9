/*
 * Keeps one opener per tool, indexed by the enum's value.
 */
#include "ui/framework/tool_openers.h"

#include <array>
#include <cstddef>
#include <utility>

namespace tarvik::ui {

namespace {

std::array<TToolOpener, kToolCount>& ToolOpeners() {
  // Built at first use, so registering works even from another file's static initialisation.
  static std::array<TToolOpener, kToolCount> openers;
  return openers;
}

}  // namespace

void RegisterToolOpener(TToolKind aKind, TToolOpener aOpener) {
  ToolOpeners()[static_cast<size_t>(aKind)] = std::move(aOpener);
}

bool HasToolOpener(TToolKind aKind) { return static_cast<bool>(ToolOpeners()[static_cast<size_t>(aKind)]); }

// Refers to the slot itself: a later registration shows through it.
const TToolOpener& ToolOpener(TToolKind aKind) { return ToolOpeners()[static_cast<size_t>(aKind)]; }

}  // namespace tarvik::ui
