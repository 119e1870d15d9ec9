/*
 * Keeps one settings object per thread and an atomic pointer to the main thread's one, from which
 * workers take their copy.
 */
#include "util/core/global_vars.h"

#include <atomic>

namespace tarvik {

namespace {
thread_local TGlobalVars tlsVars;
std::atomic<TGlobalVars*> mainVars{nullptr};
}  // namespace

TGlobalVars& ThreadGlobalVars() { return tlsVars; }

TGlobalVars& MainGlobalVars() {
  TGlobalVars* m = mainVars.load(std::memory_order_acquire);
  // Until a main thread is marked, the caller gets its own settings.
  return m != nullptr ? *m : tlsVars;
}

void SetMainThreadGlobalVars() { mainVars.store(&tlsVars, std::memory_order_release); }

void InitThreadGlobalVarsFromMain() {
  TGlobalVars* m = mainVars.load(std::memory_order_acquire);
  if (m != nullptr && m != &tlsVars) tlsVars.CopyInst(*m);
}

void ResetThreadGlobalVars() { tlsVars = TGlobalVars(); }

}  // namespace tarvik
