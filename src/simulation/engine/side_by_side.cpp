#include "simulation/engine/side_by_side.h"

#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define TARVIK_THREAD_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TARVIK_THREAD_CHECKER 1
#endif
#endif

namespace tarvik {

void RunSideBySide(int aThreads, const std::function<void()>& aOthers, const std::function<void()>& aCaller) {
  const int threads = std::clamp(aThreads, 1, 256);
  if (threads == 1) {
    aCaller();
    return;
  }
#ifdef TARVIK_THREAD_CHECKER
  std::vector<std::thread> pool;
  for (int t = 1; t < threads; ++t) pool.emplace_back(aOthers);
  aCaller();
  for (std::thread& t : pool) t.join();
#else
  // The arena holds the others; the calling thread keeps its own slot and joins them only to wait.
  tbb::task_arena arena(threads);
  tbb::task_group group;
  for (int t = 1; t < threads; ++t) arena.enqueue(group.defer([&aOthers] { aOthers(); }));
  aCaller();
  arena.execute([&] { group.wait(); });
#endif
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

#undef TARVIK_THREAD_CHECKER
