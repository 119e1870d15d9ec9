// The computations run side by side (ageing, optimisation) hand their work to the pool's threads: each of them
// works with its own copy of the main thread's settings, so that it writes and reads numbers as the main thread
// does, and leaves no copy behind when its part ends.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "simulation/engine/side_by_side.h"
#include "util/core/allowed_cores.h"
#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

TEST(SideBySide, EveryPoolThreadWorksWithTheMainThreadsSettings) {
  SetMainThreadGlobalVars();  // as the program's start does
  const char saved = MainGlobalVars().DecCar;
  MainGlobalVars().DecCar = ',';
  std::mutex m;
  std::vector<char> seen;
  RunSideBySide(
      4,
      [&] {
        if (IsMainThread()) return;
        std::lock_guard lock(m);
        seen.push_back(ThreadGlobalVars().DecCar);
      },
      // The caller's part waits (at most two seconds) for a pool thread to have taken one of the others: left
      // to wait in the arena, it would run them itself.
      [&] {
        for (int i = 0; i < 200; ++i) {
          {
            std::lock_guard lock(m);
            if (!seen.empty()) return;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      });
  MainGlobalVars().DecCar = saved;
  if (PoolThreads(4) > 1) {
    EXPECT_FALSE(seen.empty());
  }
  for (char c : seen) EXPECT_EQ(c, ',');
}

// Both parts of the work are marked as running a parallel task while they run, the caller's too; the caller's
// mark is gone afterwards.
TEST(SideBySide, BothPartsAreMarkedAsRunningATask) {
  std::mutex m;
  std::vector<bool> seen;
  const auto note = [&] {
    std::lock_guard lock(m);
    seen.push_back(ThreadGlobalVars().ThreadRunning);
  };
  ASSERT_FALSE(ThreadGlobalVars().ThreadRunning);
  RunSideBySide(2, note, note);
  EXPECT_FALSE(ThreadGlobalVars().ThreadRunning);
  if (PoolThreads(2) < 2) return;  // one core: the caller's part alone, no parallel task
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace tarvik
