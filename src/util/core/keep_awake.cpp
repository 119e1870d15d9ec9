/*
 * Counts the live requests in an atomic and calls the hook only when the count goes from 0 to 1 or
 * from 1 to 0, under the mutex that also guards its replacement.
 */
#include "util/core/keep_awake.h"

#include <atomic>
#include <mutex>

#include "util/core/log.h"

namespace tarvik {

namespace {

std::atomic<int> gKeepAwakeCount{0};
std::mutex gKeepAwakeHookMutex;
std::function<bool(bool)> gKeepAwakeHook;

void CallKeepAwakeHook(bool aAwake) {
  // With no hook set the request counts as taken, so nothing is logged.
  bool taken = true;
  {
    std::lock_guard lock(gKeepAwakeHookMutex);
    if (gKeepAwakeHook) taken = gKeepAwakeHook(aAwake);
  }
  if (aAwake && !taken) WriteLogMsg("Can not disable computer hibernation", "TSimulation", "ExecSimulation", ltErr);
}

}  // namespace

TKeepAwake::TKeepAwake() {
  if (gKeepAwakeCount.fetch_add(1) == 0) CallKeepAwakeHook(true);
}

TKeepAwake::~TKeepAwake() {
  if (gKeepAwakeCount.fetch_sub(1) == 1) CallKeepAwakeHook(false);
}

int TKeepAwake::Active() { return gKeepAwakeCount.load(); }

void TKeepAwake::SetPlatformHook(std::function<bool(bool)> aHook) {
  std::lock_guard lock(gKeepAwakeHookMutex);
  gKeepAwakeHook = std::move(aHook);
}

}  // namespace tarvik
