#include "simulation/engine/side_by_side.h"

#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/environment/env_manager.h"
#include "util/core/allowed_cores.h"
#include "util/core/global_vars.h"
#include "util/core/ui_bridge.h"
#include "util/core/race_check.h"

namespace tarvik {

void RunSideBySide(int aThreads, const std::function<void()>& aOthers, const std::function<void()>& aCaller) {
  // Never more threads than the cores the process may run on: the others would only wait their turn.
  const int threads = PoolThreads(std::clamp(aThreads, 1, 256));
  if (threads == 1) {
    aCaller();
    return;
  }
  // The arena holds the others; the calling thread keeps its own slot and joins them only to wait. The pool's
  // hand-over of a task, and the end the caller waits for, are told to the thread checker, which cannot see them
  // inside the uninstrumented library: so the checked build runs this same path.
  // The tasks are made first and handed over after: what a task reads of its own captures was written before the
  // hand-over the checker is told of.
  tbb::task_arena arena(threads);
  tbb::task_group group;
  const int end = 0;
  // A pool thread works with its own copy of the calling thread's settings (number formats, math messages), taken
  // here before the hand-over: copied from the main thread's live settings inside the task, it raced with the
  // caller's own piece, which writes them as it runs.
  TGlobalVars settings;
  settings.CopyInst(ThreadGlobalVars());
  std::vector<tbb::task_handle> tasks;
  for (int t = 1; t < threads; ++t)
    tasks.push_back(group.defer([&aOthers, &end, &settings] {
      race_check::TakeOverInTask();
      const bool worker = !IsMainThread();
      if (worker) ThreadGlobalVars().CopyInst(settings);
      {
        const TThreadRunningScope running;
        aOthers();
      }
      if (worker) TEnvManager::EndThread();
      race_check::HandOver(&end);
    }));
  race_check::HandOverToTasks();
  for (tbb::task_handle& task : tasks) arena.enqueue(std::move(task));
  {
    const TThreadRunningScope running;
    aCaller();
  }
  arena.execute([&] { group.wait(); });
  race_check::TakeOver(&end);
}

void RunPiecesSideBySide(int aThreads, size_t aCount, const std::function<void(size_t)>& aWork) {
  const int threads = std::clamp<int>(aThreads, 1, static_cast<int>(std::clamp<size_t>(aCount, 1, 256)));
  if (threads == 1) {
    for (size_t i = 0; i < aCount; ++i) aWork(i);
    return;
  }
  std::mutex m;
  size_t next = 0;
  const auto loop = [&] {
    for (;;) {
      size_t i = 0;
      {
        std::lock_guard lock(m);
        if (next >= aCount) return;
        i = next++;
      }
      aWork(i);
    }
  };
  RunSideBySide(threads, loop, loop);
}

}  // namespace tarvik

