#pragma once
#include <thread>

#include "util/core/global_vars.h"

namespace tarvik {

// The calling thread's settings taken before a parallel computation hands out its work: each worker takes a copy
// of them (copied from the live settings inside a task, it would race with the caller, which joins the work and
// writes its own as it runs); the caller keeps its own.
class TCallerSettings {
 public:
  TCallerSettings() : fCaller(std::this_thread::get_id()) { fSettings.CopyInst(ThreadGlobalVars()); }
  // On a worker: its settings become the caller's, and true. On the caller: nothing, and false.
  bool TakeInWorker() const {
    if (std::this_thread::get_id() == fCaller) return false;
    ThreadGlobalVars().CopyInst(fSettings);
    return true;
  }

 private:
  TGlobalVars fSettings;
  const std::thread::id fCaller;
};

}  // namespace tarvik
