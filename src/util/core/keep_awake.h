#pragma once
// A request that keeps the machine awake while it lives (one per long computation: a simulation run, a computation
// of the shading factor tables). The platform hook, when set, is told when the first request starts and the last
// one ends; a refused request is logged, and the computation goes on.
#include <functional>

namespace tarvik {

class TKeepAwake {
 public:
  TKeepAwake();
  ~TKeepAwake();
  TKeepAwake(const TKeepAwake&) = delete;
  TKeepAwake& operator=(const TKeepAwake&) = delete;
  // Requests in force now.
  static int Active();
  // Hook(true) when the machine must stay awake, Hook(false) when it may sleep again; the hook answers whether the
  // system took the request. Set once at start-up.
  static void SetPlatformHook(std::function<bool(bool)> aHook);
};

}  // namespace tarvik
